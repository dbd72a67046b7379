# The window tests build synthetic schools (bench/support).
target_link_libraries(test_shell PRIVATE bench_support)
