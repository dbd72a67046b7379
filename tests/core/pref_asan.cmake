# The availability and preference code readers built with AddressSanitizer and
# run on random input. Only these two units are instrumented; the rest of the
# core they call comes from the core library as usual.
add_executable(test_pref_asan
  ${PROJECT_SOURCE_DIR}/core/cuadros.cpp
  ${PROJECT_SOURCE_DIR}/core/preferencias.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preferencias_fuzz_test.cpp)
target_compile_options(test_pref_asan PRIVATE -fsanitize=address -fno-omit-frame-pointer)
target_link_options(test_pref_asan PRIVATE -fsanitize=address)
target_include_directories(test_pref_asan PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(test_pref_asan PRIVATE core platform GTest::gtest GTest::gtest_main
                      vardes_warnings)
gtest_discover_tests(test_pref_asan
  TEST_PREFIX "asan."
  PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
  DISCOVERY_TIMEOUT 60)
