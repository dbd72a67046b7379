# vardes-gen as a program: a synthetic school written by the benchmark, placed
# by a full run, moved, stopped by the limit; the data faults of a fixture;
# refused files and command lines; the help; the diagnosis of a cell.
set(escuela ${CMAKE_CURRENT_BINARY_DIR}/escuela.dat)
set(generado ${CMAKE_CURRENT_BINARY_DIR}/generado.dat)
add_test(NAME vardes_gen_school COMMAND bench_generation --write ${escuela} 300 1)
set_tests_properties(vardes_gen_school PROPERTIES FIXTURES_SETUP escuela_gen)
add_test(NAME vardes_gen_places
  COMMAND vardes-gen ${escuela} --mode PonerTodas --seed 1 --preset Prueba -o ${generado})
set_tests_properties(vardes_gen_places PROPERTIES FIXTURES_REQUIRED escuela_gen PASS_REGULAR_EXPRESSION
  "\"mode\":\"PonerTodas\",\"seed\":1,\"sessions\":300,\"placed\":300,\"unplaced\":0,.*\"finished\":true")
add_test(NAME vardes_gen_moves
  COMMAND vardes-gen ${generado} --mode MoverNoCondic --seed 2 --condition contiguity=1)
set_tests_properties(vardes_gen_moves PROPERTIES DEPENDS vardes_gen_places FIXTURES_REQUIRED escuela_gen
  PASS_REGULAR_EXPRESSION "\"mode\":\"MoverNoCondic\",\"seed\":2,\"sessions\":300,\"placed\":300,\"unplaced\":0")
add_test(NAME vardes_gen_time_limit
  COMMAND vardes-gen ${escuela} --mode PonerTodas --seed 1 --time-limit 0.00001)
set_tests_properties(vardes_gen_time_limit PROPERTIES FIXTURES_REQUIRED escuela_gen PASS_REGULAR_EXPRESSION
  "\"finished\":false,\"time_limit_reached\":true,.*\"unplaced_sessions\":\\[\\{\"session\".*\"explanation\":\"")

# The data checks stop a data set with faults and print its rows.
set(fixtures ${PROJECT_SOURCE_DIR}/tests/fixtures/datos/dat)
add_test(NAME vardes_gen_data_errors COMMAND vardes-gen ${fixtures}/actual_O.dat --mode PonerTodas --seed 1)
set_tests_properties(vardes_gen_data_errors PROPERTIES PASS_REGULAR_EXPRESSION
  "\"data_errors\":\\[\\{\"table\":\"ASIG\".*\"warnings\":\\[\\]")
add_test(NAME vardes_gen_refuses COMMAND vardes-gen ${CMAKE_CURRENT_LIST_FILE} --mode PonerTodas)
set_tests_properties(vardes_gen_refuses PROPERTIES WILL_FAIL TRUE)
add_test(NAME vardes_gen_unknown_mode COMMAND vardes-gen ${fixtures}/actual_O.dat --mode Poner)
set_tests_properties(vardes_gen_unknown_mode PROPERTIES WILL_FAIL TRUE)

# The help lists every mode and option and ends well.
add_test(NAME vardes_gen_help COMMAND vardes-gen --help)
set_tests_properties(vardes_gen_help PROPERTIES PASS_REGULAR_EXPRESSION
  "PonerTodas, PonerNoColocadas, PonerEditada, PonerDesplazadas, MoverNoCondic, MoverMarcadas, MoverEditada.*--no-warnings")

# The diagnosis of a cell on the placed school names the session and its moves.
add_test(NAME vardes_gen_diagnose
  COMMAND vardes-gen diagnose ${generado} --session 0 --day 1 --hour 1)
set_tests_properties(vardes_gen_diagnose PROPERTIES DEPENDS vardes_gen_places FIXTURES_REQUIRED escuela_gen
  PASS_REGULAR_EXPRESSION "Para poner")

# The example school delivered in data/ passes the data checks and the
# pre-generation checks, and a full run places every session.
add_test(NAME vardes_gen_example
  COMMAND vardes-gen ${PROJECT_SOURCE_DIR}/data/Ejemplo.DAT --mode PonerTodas --seed 1
          -o ${CMAKE_CURRENT_BINARY_DIR}/ejemplo_generado.dat)
set_tests_properties(vardes_gen_example PROPERTIES
  PASS_REGULAR_EXPRESSION "\"mode\":\"PonerTodas\",\"seed\":1,\"sessions\":360,\"placed\":360,\"unplaced\":0,.*\"finished\":true"
  FAIL_REGULAR_EXPRESSION "\"data_errors\":\\[\\{;\"warnings\":\\[\\{")

# A temporary folder that fills up, while the tables are made and while the
# run writes them: "no queda espacio" with the file, status 3, nothing left.
foreach(tam 64k 160k)
  add_test(NAME vardes_gen_disco_lleno_${tam}
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/disco_lleno.sh $<TARGET_FILE:vardes-gen> ${escuela}
            ${CMAKE_CURRENT_BINARY_DIR}/disco_lleno_${tam} ${tam})
  set_tests_properties(vardes_gen_disco_lleno_${tam} PROPERTIES FIXTURES_REQUIRED escuela_gen SKIP_RETURN_CODE 77)
endforeach()
