# The generator's tests build synthetic schools (testing/) and write the
# incidents table (tables).
target_link_libraries(test_generation PRIVATE vardes_testing tables)
