# The launcher's tests: the servers they start, and the window's own test program.
add_library(launcher_test_support STATIC ${CMAKE_CURRENT_LIST_DIR}/apoyo/servidores.cpp)
target_include_directories(launcher_test_support PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(launcher_test_support PUBLIC launcher test_support PRIVATE vardes_warnings)
target_compile_definitions(launcher_test_support PRIVATE VARDES_PRUEBAS_LANZADOR="${CMAKE_CURRENT_LIST_DIR}")

target_link_libraries(test_launcher PRIVATE launcher_test_support)
target_compile_definitions(test_launcher PRIVATE VARDES_PRUEBAS_LANZADOR="${CMAKE_CURRENT_LIST_DIR}")

if(TARGET test_launcher_ui)
  target_link_libraries(test_launcher_ui PRIVATE launcher_test_support)
  target_compile_definitions(test_launcher_ui PRIVATE VARDES_PRUEBAS_LANZADOR="${CMAKE_CURRENT_LIST_DIR}")
endif()
