// The student-group organizer: the application, then its main window (the strip
// of the step wizard), then the message loop.
#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "apps/comun/carpeta_programa.h"
#include "organizer/carpetas.h"
#include "organizer/ui/controla_form.h"
#include "platform/paths.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/traducciones_qt.h"

int main(int argc, char** argv) {
  // The program folder is the current folder at start; the data folders are its sub-folders.
  vardes::paths::programFolder();
  // Started in a folder that holds no data folder, the program works in the
  // user's working folder instead.
  vardes::ordenes::ElegirCarpetaPrograma("grupos", "carpetas de datos", vardes::grupos::CarpetaProgramaGrupos);
  vardes::ui::Aplicacion app(argc, argv);
  QApplication::setApplicationName("Organizador de grupos");
  // Qt's own dialogs (print preview, input boxes) in Spanish.
  vardes::ui::InstalarTraduccionesQt(app);
  try {
    vardes::grupos::ui::TControlaForm ventana;
    ventana.show();
    return app.exec();
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, "Organizador de grupos", QString::fromUtf8(e.what()));
    return 0;
  }
}
