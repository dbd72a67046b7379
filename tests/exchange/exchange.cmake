# The exchange wizards' end-to-end test starts the real Yedra transfer tool.
if(TARGET test_exchange_ui AND TARGET transvardesyedra)
  target_compile_definitions(test_exchange_ui PRIVATE TRANSVARDESYEDRA="$<TARGET_FILE:transvardesyedra>")
  add_dependencies(test_exchange_ui transvardesyedra)
endif()
