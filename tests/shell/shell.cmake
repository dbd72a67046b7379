# The window tests build synthetic schools (testing/) and drive the mouse
# through QTest.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(test_shell PRIVATE vardes_testing Qt6::Test)
