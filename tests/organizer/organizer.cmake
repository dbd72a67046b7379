# The organizer's tests: a synthetic school year shared by the headless tests, the
# window tests and the screenshots.
if(TARGET organizer)
  add_library(organizer_test_support STATIC ${CMAKE_CURRENT_LIST_DIR}/apoyo/centro_grupos.cpp
    ${CMAKE_CURRENT_LIST_DIR}/apoyo/curso_organizador.cpp)
  target_include_directories(organizer_test_support PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(organizer_test_support PUBLIC organizer PRIVATE vardes_warnings)
  if(TARGET test_organizer)
    target_link_libraries(test_organizer PRIVATE organizer_test_support)
  endif()
endif()
if(TARGET organizer_ui)
  if(TARGET test_organizer_ui)
    target_link_libraries(test_organizer_ui PRIVATE organizer_test_support)
  endif()
endif()
