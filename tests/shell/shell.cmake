# The window tests build synthetic schools (testing/).
target_link_libraries(test_shell PRIVATE vardes_testing)
