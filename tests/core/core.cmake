# The core tests that use the synthetic school of testing/.
target_link_libraries(test_core PRIVATE vardes_testing)
target_compile_definitions(test_core PRIVATE VARDES_ESCUELA_SINTETICA)
