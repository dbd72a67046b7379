# The core tests that use the synthetic school of bench/support.
target_link_libraries(test_core PRIVATE bench_support)
target_compile_definitions(test_core PRIVATE VARDES_ESCUELA_SINTETICA)
