# The generator's tests build synthetic schools (bench/support) and write the
# incidents table (tables).
target_link_libraries(test_generation PRIVATE bench_support tables)
