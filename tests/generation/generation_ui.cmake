# The run window's tests build synthetic schools (testing/).
if(TARGET test_generation_ui)
  target_link_libraries(test_generation_ui PRIVATE vardes_testing)
endif()
