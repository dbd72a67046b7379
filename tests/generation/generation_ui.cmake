# The run window's tests build synthetic schools (testing/) and press keys
# through Qt Test.
if(TARGET test_generation_ui)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  target_link_libraries(test_generation_ui PRIVATE vardes_testing Qt6::Test)
endif()
