# The generator's tests build synthetic schools (testing/).
target_link_libraries(test_generation PRIVATE vardes_testing)
