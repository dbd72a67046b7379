# Every fuzz target of fuzz/, built with the normal compiler and run over its
# seed corpus by fuzz/semillas.cpp (no libFuzzer, no sanitizers unless the
# build has them): a harness that no longer builds or that fails on its own
# seeds fails the tests.
if(TARGET organizer AND TARGET transfer AND TARGET core)
  set(fuzz_dir ${PROJECT_SOURCE_DIR}/fuzz)
  set(semillas ${CMAKE_BINARY_DIR}/fuzz-semillas)
  file(MAKE_DIRECTORY ${semillas}/soluc)
  # The XADE target reads the eight files of an export in one input, cut at
  # "\n--CSV--\n" lines.
  set(xade_fixture ${PROJECT_SOURCE_DIR}/tests/fixtures/transfer/xade)
  set(xade_semilla "")
  foreach(n convocatoriasCentro gruposCentro subgruposCentro materiasHorarioOfertaCentro
            materiasHorarioOfertaXeral actividadesProfesor aulasCentro profesoresGrupoCentro)
    file(READ ${xade_fixture}/${n}.csv parte)
    if(xade_semilla)
      string(APPEND xade_semilla "\n--CSV--\n")
    endif()
    string(APPEND xade_semilla "${parte}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${xade_fixture}/${n}.csv)
  endforeach()
  file(WRITE ${semillas}/xade/exportacion "${xade_semilla}")
  # The same export whose convocatoria code ends in a blank: the tool reads its
  # groups as of no convocatoria and refuses it at the step that lists the
  # courses, which the harness must take as the end of the run.
  string(REPLACE "\"2024\"" "\"2024 \"" xade_blanco "${xade_semilla}")
  file(WRITE ${semillas}/xade/convocatoria_con_blanco "${xade_blanco}")
  file(GLOB dbf_semillas ${PROJECT_SOURCE_DIR}/data/*.DBF)
  file(GLOB idioma_semillas ${PROJECT_SOURCE_DIR}/data/*.IDI)

  # semillas_fuzz(TARGET LIBRARY SEED...): fuzz/fuzz_TARGET.cpp run over the seeds.
  function(semillas_fuzz t lib)
    add_executable(semillas_${t} ${fuzz_dir}/fuzz_${t}.cpp ${fuzz_dir}/semillas.cpp)
    target_link_libraries(semillas_${t} PRIVATE ${lib} core vardes_warnings)
    target_include_directories(semillas_${t} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_definitions(semillas_${t} PRIVATE VARDES_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
                                                      VARDES_DATA="${PROJECT_SOURCE_DIR}/data")
    add_test(NAME fuzz_semillas_${t} COMMAND semillas_${t} ${ARGN})
  endfunction()
  semillas_fuzz(archivo_datos core ${PROJECT_SOURCE_DIR}/tests/fixtures/datos/dat)
  semillas_fuzz(archivo_legado core ${PROJECT_SOURCE_DIR}/tests/fixtures/datos/legado)
  semillas_fuzz(configuracion core ${PROJECT_SOURCE_DIR}/tests/fixtures/datos/cfg)
  semillas_fuzz(dbf platform ${dbf_semillas})
  semillas_fuzz(idioma core ${idioma_semillas})
  semillas_fuzz(yedra transfer ${PROJECT_SOURCE_DIR}/tests/fixtures/transfer/yedra)
  semillas_fuzz(xade transfer ${semillas}/xade)
  semillas_fuzz(soluc transfer ${semillas}/soluc)
  semillas_fuzz(organizador organizer ${semillas}/organizador)
  # The sound table written first (a seed of its own), and the organizer's
  # sound data folder made by the benchmark, whose tables are the seeds.
  set_tests_properties(fuzz_semillas_soluc PROPERTIES ENVIRONMENT "FUZZ_SEMILLA=${semillas}/soluc/SOLUC.DBF")
  add_test(NAME fuzz_semillas_organizador_carpeta
    COMMAND sh -c "rm -rf \"$1\" \"$2\" && mkdir -p \"$2\" && \"$0\" --write \"$1\" 60 6 1 > /dev/null"
            $<TARGET_FILE:bench_organizer> ${semillas}/organizador-datos ${semillas}/organizador)
  set_tests_properties(fuzz_semillas_organizador_carpeta PROPERTIES FIXTURES_SETUP fuzz_organizador)
  set_tests_properties(fuzz_semillas_organizador PROPERTIES FIXTURES_REQUIRED fuzz_organizador
    ENVIRONMENT "FUZZ_CARPETA=${semillas}/organizador-datos;FUZZ_SEMILLAS=${semillas}/organizador")
endif()
