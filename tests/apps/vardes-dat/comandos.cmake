# vardes-dat on the data-set fixtures.
set(fixtures ${PROJECT_SOURCE_DIR}/tests/fixtures/datos/dat)
add_test(NAME vardes_dat_info COMMAND vardes-dat info ${fixtures}/actual_O.dat)
set_tests_properties(vardes_dat_info PROPERTIES PASS_REGULAR_EXPRESSION
  "\"dias\":5,\"horas\":6,.*\"grupos\":1,\"profesores\":2,\"aulas\":1,\"lineas\":2,\"sesiones\":3,\"colocadas\":2")
add_test(NAME vardes_dat_resave
  COMMAND sh -c "$<TARGET_FILE:vardes-dat> resave '${fixtures}/actual_O.dat' \"$1\" && cmp '${fixtures}/actual_O.dat' \"$1\"" sh
          ${CMAKE_CURRENT_BINARY_DIR}/resave_O.dat)
add_test(NAME vardes_dat_refuses COMMAND vardes-dat info ${CMAKE_CURRENT_LIST_FILE})
set_tests_properties(vardes_dat_refuses PROPERTIES WILL_FAIL TRUE)

# A data set without a solution keeps one cleared session record: no session,
# none placed, as the program counts them.
set(sin_solucion ${CMAKE_CURRENT_BINARY_DIR}/sin_solucion.dat)
add_test(NAME vardes_dat_no_solution
  COMMAND sh -c "$<TARGET_FILE:vardes-dat> resave '${fixtures}/letra_4.dat' \"$1\" && $<TARGET_FILE:vardes-dat> info \"$1\"" sh
          ${sin_solucion})
set_tests_properties(vardes_dat_no_solution PROPERTIES PASS_REGULAR_EXPRESSION
  "\"letra\":\"O\",.*\"lineas\":1,\"sesiones\":0,\"colocadas\":0")

# Help and wrong command lines.
add_test(NAME vardes_dat_help COMMAND vardes-dat --help)
set_tests_properties(vardes_dat_help PROPERTIES PASS_REGULAR_EXPRESSION "info.*resave")
add_test(NAME vardes_dat_no_command COMMAND vardes-dat)
set_tests_properties(vardes_dat_no_command PROPERTIES WILL_FAIL TRUE)
