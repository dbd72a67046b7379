# The solution windows are driven by Qt Test's mouse and key events.
if(TARGET test_solution_ui)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  target_link_libraries(test_solution_ui PRIVATE Qt6::Test)
endif()
