# The window tests build synthetic schools (testing/) and drive the mouse
# through QTest.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(test_shell PRIVATE vardes_testing Qt6::Test)

# The walk through import, generation, export and import again starts the
# real transfer tools.
if(TARGET transvardesyedra AND TARGET transvardesxadecsv)
  find_package(pugixml REQUIRED)
  target_link_libraries(test_shell PRIVATE pugixml::pugixml)
  target_compile_definitions(test_shell PRIVATE
    TRANSVARDESYEDRA="$<TARGET_FILE:transvardesyedra>"
    TRANSVARDESXADECSV="$<TARGET_FILE:transvardesxadecsv>")
  add_dependencies(test_shell transvardesyedra transvardesxadecsv nivelcan vardes-gen)
  target_compile_definitions(test_shell PRIVATE VARDES_GEN_BIN="$<TARGET_FILE:vardes-gen>")
endif()

# Two programs in one program folder: the tests start the real generator.
if(TARGET vardes)
  target_compile_definitions(test_shell PRIVATE VARDES_PROGRAMA="$<TARGET_FILE:vardes>")
  add_dependencies(test_shell vardes)
endif()

# The headless generator's commands run in the process beside the windows, so
# that one table of cases covers both roads.
if(TARGET vardes_gen_lib)
  target_link_libraries(test_shell PRIVATE vardes_gen_lib)
endif()

# A copy written by the data-set tool reopens as the school: the tests start it.
if(TARGET vardes-dat)
  target_compile_definitions(test_shell PRIVATE VARDES_DAT_BIN="$<TARGET_FILE:vardes-dat>")
  add_dependencies(test_shell vardes-dat)
endif()

# The seeded walk through the main window, which the test program and the
# walk's benchmark (bench/bench_paseo.cpp) share.
find_package(Qt6 REQUIRED COMPONENTS Test)
file(GLOB paseo_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/paseo/*.cpp)
add_library(paseo_ventana STATIC ${paseo_srcs})
target_link_libraries(paseo_ventana PUBLIC shell transfer vardes_testing test_support Qt6::Test GTest::gtest
                      PRIVATE vardes_warnings)
vardes_test_flags(paseo_ventana)
target_link_libraries(test_shell PRIVATE paseo_ventana)
