# The generator's tests build synthetic schools (bench/support).
target_link_libraries(test_generation PRIVATE bench_support)
