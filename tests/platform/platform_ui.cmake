# The grid tests type into the grid with Qt Test's key events.
if(TARGET test_platform_ui)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  target_link_libraries(test_platform_ui PRIVATE Qt6::Test)
endif()
