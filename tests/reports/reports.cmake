# The tests of the report back ends and windows: one program with Qt's
# application object (its own main), run with the offscreen platform.
if(TARGET reports_render)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  set(reports_qt_libs reports_render Qt6::Widgets)
  if(TARGET reports_ui)
    list(APPEND reports_qt_libs reports_ui)
  endif()
  vardes_test(test_reports_qt ${CMAKE_CURRENT_LIST_DIR}/qt QT LIBS ${reports_qt_libs} test_support vardes_testing)
endif()
