# The transfer tools' windows, tested offscreen, and their programs, run as
# processes with their real command lines.
if(TARGET transfer_yedra_ui AND TARGET transfer_xade_ui)
  vardes_test(test_transfer_ventanas ${CMAKE_CURRENT_SOURCE_DIR}/transfer/ventanas
    LIBS transfer_yedra_ui transfer_xade_ui test_support)
  if(TARGET test_transfer_ventanas)
    target_sources(test_transfer_ventanas PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/transfer/apoyo.cpp)
    # The screenshots also start the programs inside a window of the test.
    if(TARGET transvardesyedra AND TARGET transvardesxadecsv)
      target_compile_definitions(test_transfer_ventanas PRIVATE
        TRANSVARDESYEDRA="$<TARGET_FILE:transvardesyedra>"
        TRANSVARDESXADECSV="$<TARGET_FILE:transvardesxadecsv>")
    endif()
  endif()
endif()
if(TARGET transvardesyedra AND TARGET transvardesxadecsv)
  vardes_test(test_transfer_programas ${CMAKE_CURRENT_SOURCE_DIR}/transfer/programas LIBS transfer test_support)
  target_sources(test_transfer_programas PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/transfer/apoyo.cpp)
  target_compile_definitions(test_transfer_programas PRIVATE
    TRANSVARDESYEDRA="$<TARGET_FILE:transvardesyedra>"
    TRANSVARDESXADECSV="$<TARGET_FILE:transvardesxadecsv>")
  add_dependencies(test_transfer_programas transvardesyedra transvardesxadecsv nivelcan)
endif()

# The readers of the schools' files again, built with AddressSanitizer, on the
# refused and damaged inputs of their tests.
file(GLOB transfer_asan_srcs CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/transfer/common/*.cpp ${PROJECT_SOURCE_DIR}/transfer/yedra/*.cpp
  ${PROJECT_SOURCE_DIR}/transfer/xade/*.cpp ${PROJECT_SOURCE_DIR}/platform/*.cpp ${PROJECT_SOURCE_DIR}/platform/dbf/*.cpp)
if(TARGET transfer)
  find_package(pugixml REQUIRED)
  add_executable(test_transfer_asan ${transfer_asan_srcs}
    ${CMAKE_CURRENT_SOURCE_DIR}/support/temp_dir.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/transfer/apoyo.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/transfer/texto_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/transfer/yedra_exportar_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/transfer/xade_exportar_test.cpp)
  target_include_directories(test_transfer_asan PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(test_transfer_asan PRIVATE
    VARDES_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures" VARDES_DATA="${PROJECT_SOURCE_DIR}/data")
  target_compile_options(test_transfer_asan PRIVATE -fsanitize=address -fno-omit-frame-pointer)
  target_link_options(test_transfer_asan PRIVATE -fsanitize=address)
  target_link_libraries(test_transfer_asan PRIVATE pugixml::pugixml GTest::gtest GTest::gtest_main vardes_warnings)
  gtest_discover_tests(test_transfer_asan TEST_PREFIX "asan." DISCOVERY_TIMEOUT 60)
endif()
