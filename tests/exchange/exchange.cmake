# The exchange wizards' end-to-end test starts the real Yedra transfer tool.
if(TARGET test_exchange_ui AND TARGET transvardesyedra)
  target_compile_definitions(test_exchange_ui PRIVATE TRANSVARDESYEDRA="$<TARGET_FILE:transvardesyedra>")
  add_dependencies(test_exchange_ui transvardesyedra)
endif()
# The import of the organizer's result reads what the organizer's own export writes.
if(TARGET test_exchange AND TARGET organizer)
  # organizer_test_support is defined by tests/organizer/organizer.cmake, read after this file.
  target_link_libraries(test_exchange PRIVATE organizer_test_support)
  target_compile_definitions(test_exchange PRIVATE VARDES_CON_ORGANIZADOR=1)
endif()
# A changed week through the export and the real transfer tools to their files.
if(TARGET test_exchange AND TARGET transvardesyedra AND TARGET transvardesxadecsv)
  target_compile_definitions(test_exchange PRIVATE
    TRANSVARDESYEDRA="$<TARGET_FILE:transvardesyedra>"
    TRANSVARDESXADECSV="$<TARGET_FILE:transvardesxadecsv>")
  add_dependencies(test_exchange transvardesyedra transvardesxadecsv)
endif()
# A school's files handled every way (the writers of the pair killed at each
# system call, a seeded walk over copies, renames and restores), which the
# test program and the benchmarks bench_matar and bench_paseo_archivos share.
if(TARGET test_exchange AND TARGET vardes-gen AND TARGET vardes-dat)
  file(GLOB archivos_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/archivos/*.cpp)
  add_library(paseo_archivos STATIC ${archivos_srcs})
  target_link_libraries(paseo_archivos PUBLIC exchange setup vardes_testing test_support PRIVATE vardes_warnings)
  target_compile_definitions(paseo_archivos PRIVATE VARDES_GEN_BIN="$<TARGET_FILE:vardes-gen>"
                                                    VARDES_DAT_BIN="$<TARGET_FILE:vardes-dat>")
  add_dependencies(paseo_archivos vardes-gen vardes-dat)
  target_link_libraries(test_exchange PRIVATE paseo_archivos)
endif()
