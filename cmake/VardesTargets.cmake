# Helpers shared by every folder's build file.

# vardes_library(NAME DIR [DEPS ...]): one static library from the .cpp files of a
# folder (ui/ and render/ sub-folders excluded; they build their own libraries).
function(vardes_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/(ui|render)/")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE vardes_warnings)
endfunction()

# vardes_test(NAME DIR LIBS ...): one GoogleTest executable from the .cpp files of a
# folder under tests/, its cases registered one by one with CTest.
function(vardes_test name dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main vardes_warnings)
  # GoogleTest and the standard headers every test uses, parsed once per program.
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <string> <vector> <memory> <filesystem> <functional>)
  # g++ 12 sees std::string moves of the tests' byte-record helpers as copies
  # or reads past the small-string buffer once they are inlined (a known false alarm).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${name} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  endif()
  target_compile_definitions(${name} PRIVATE
    VARDES_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    VARDES_DATA="${PROJECT_SOURCE_DIR}/data")
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 60)
endfunction()
