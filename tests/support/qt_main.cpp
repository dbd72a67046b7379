// The windows' tests share one application object, as the program does: the
// programs' own, which catches an exception at the event dispatch. A test
// that meets one fails unless it expects it (and replaces the warning).
#include <gtest/gtest.h>

#include "platform/ui/aplicacion.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  vardes::ui::Aplicacion app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  vardes::ui::Aplicacion::AvisoFallo() = [](const QString&, const QString& texto) {
    ADD_FAILURE() << "Un manejador de eventos lanzó una excepción: " << texto.toStdString();
  };
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
