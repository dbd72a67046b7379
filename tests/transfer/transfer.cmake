# The transfer tools' windows, tested offscreen, and their programs, run as
# processes with their real command lines.
if(TARGET transfer_yedra_ui AND TARGET transfer_xade_ui)
  vardes_test(test_transfer_ventanas ${CMAKE_CURRENT_SOURCE_DIR}/transfer/ventanas QT
    LIBS transfer_yedra_ui transfer_xade_ui test_support)
  if(TARGET test_transfer_ventanas)
    target_sources(test_transfer_ventanas PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/transfer/apoyo.cpp)
    # The screenshots also start the programs inside a window of the test.
    if(TARGET transvardesyedra AND TARGET transvardesxadecsv)
      target_compile_definitions(test_transfer_ventanas PRIVATE
        TRANSVARDESYEDRA="$<TARGET_FILE:transvardesyedra>"
        TRANSVARDESXADECSV="$<TARGET_FILE:transvardesxadecsv>")
    endif()
  endif()
endif()
if(TARGET transvardesyedra AND TARGET transvardesxadecsv)
  vardes_test(test_transfer_programas ${CMAKE_CURRENT_SOURCE_DIR}/transfer/programas LIBS transfer test_support)
  target_sources(test_transfer_programas PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/transfer/apoyo.cpp)
  target_compile_definitions(test_transfer_programas PRIVATE
    TRANSVARDESYEDRA="$<TARGET_FILE:transvardesyedra>"
    TRANSVARDESXADECSV="$<TARGET_FILE:transvardesxadecsv>"
    BENCH_TRANSFER="$<TARGET_FILE:bench_transfer>")
  add_dependencies(test_transfer_programas transvardesyedra transvardesxadecsv nivelcan bench_transfer)
endif()
