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

# The headers every test program parses first, precompiled once for all of them:
# GoogleTest and the standard library. Qt's widget headers are left out: with
# them the header grew tenfold and a parallel build of the window tests got
# slower, not faster.
set(VARDES_TEST_PCH <gtest/gtest.h> <string> <vector> <memory> <filesystem> <functional>)

# vardes_test_pch(): the two holders of the shared precompiled header, test_pch
# and test_pch_qt; they build with a test program's flags (the window tests' with
# Qt's, which add -fPIC) and hold nothing else.
function(vardes_test_pch)
  set(vacio ${CMAKE_CURRENT_BINARY_DIR}/test_pch_vacio.cpp)
  file(CONFIGURE OUTPUT ${vacio} CONTENT "")
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  foreach(holder test_pch test_pch_qt)
    add_library(${holder} OBJECT ${vacio})
    target_link_libraries(${holder} PRIVATE GTest::gtest vardes_warnings)
    vardes_test_flags(${holder})
    target_precompile_headers(${holder} PRIVATE ${VARDES_TEST_PCH})
  endforeach()
  target_link_libraries(test_pch_qt PRIVATE Qt6::Widgets)
endfunction()

# The compile flags every test program and its precompiled header share.
function(vardes_test_flags name)
  # g++ 12 sees std::string moves of the tests' byte-record helpers as copies
  # or reads past the small-string buffer once they are inlined (a known false alarm).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${name} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  endif()
  target_compile_definitions(${name} PRIVATE
    VARDES_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    VARDES_DATA="${PROJECT_SOURCE_DIR}/data")
endfunction()

# vardes_test(NAME DIR [QT] LIBS ...): one GoogleTest executable from the .cpp files
# of a folder under tests/, its cases registered one by one with CTest. QT marks
# a program of window tests (built as Qt's are).
function(vardes_test name dir)
  cmake_parse_arguments(ARG "QT" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main vardes_warnings)
  if(ARG_QT)
    target_precompile_headers(${name} REUSE_FROM test_pch_qt)
  else()
    target_precompile_headers(${name} REUSE_FROM test_pch)
  endif()
  vardes_test_flags(${name})
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 60)
endfunction()
