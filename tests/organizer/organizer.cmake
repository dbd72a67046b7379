# The organizer's tests: a synthetic school year shared by the headless tests, the
# window tests and the screenshots.
if(TARGET organizer)
  add_library(organizer_test_support STATIC ${CMAKE_CURRENT_LIST_DIR}/apoyo/centro_grupos.cpp
    ${CMAKE_CURRENT_LIST_DIR}/apoyo/curso_organizador.cpp
    ${CMAKE_CURRENT_LIST_DIR}/apoyo/anio_organizador.cpp ${CMAKE_CURRENT_LIST_DIR}/apoyo/integridad_organizador.cpp
    ${CMAKE_CURRENT_LIST_DIR}/apoyo/paseo_organizador.cpp
    ${CMAKE_CURRENT_LIST_DIR}/apoyo/intercambio_organizador.cpp
    ${CMAKE_CURRENT_LIST_DIR}/apoyo/matar_organizador.cpp)
  target_include_directories(organizer_test_support PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(organizer_test_support PUBLIC organizer test_support PRIVATE vardes_warnings)
  # The writers cut short are opened again by grupos-org itself.
  if(TARGET grupos-org)
    add_dependencies(organizer_test_support grupos-org)
    target_compile_definitions(organizer_test_support PRIVATE GRUPOS_ORG_BIN="$<TARGET_FILE:grupos-org>")
  endif()
  if(TARGET test_organizer)
    target_link_libraries(test_organizer PRIVATE organizer_test_support)
  endif()
endif()
if(TARGET organizer_ui)
  if(TARGET test_organizer_ui)
    # The grids are typed into with Qt Test's key events.
    find_package(Qt6 REQUIRED COMPONENTS Test)
    target_link_libraries(test_organizer_ui PRIVATE organizer_test_support Qt6::Test)
  endif()
endif()
# grupos-org run as a process: exit statuses, signals, what it leaves; the windows say what it says.
foreach(t test_organizer test_organizer_ui)
  if(TARGET ${t} AND TARGET grupos-org)
    add_dependencies(${t} grupos-org)
    target_compile_definitions(${t} PRIVATE GRUPOS_ORG_BIN="$<TARGET_FILE:grupos-org>")
  endif()
endforeach()
# grupos-org on a full disk (a small file system of its own; skipped where
# mount namespaces are not allowed).
if(TARGET grupos-org)
  add_test(NAME grupos_org_full_disk COMMAND ${CMAKE_CURRENT_LIST_DIR}/grupos_org_disco_lleno.sh
    $<TARGET_FILE:grupos-org> $<TARGET_FILE:bench_organizer>)
  set_tests_properties(grupos_org_full_disk PROPERTIES SKIP_RETURN_CODE 77)
endif()
