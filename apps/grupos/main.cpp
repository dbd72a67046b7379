// The student-group organizer: the application, then its main window (the strip
// of the step wizard), then the message loop.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "organizer/carpetas.h"
#include "organizer/ui/controla_form.h"
#include "platform/paths.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/traducciones_qt.h"

namespace {

// Started in a folder that holds no data folder, the program works in the
// user's working folder instead, and says so once.
void ElegirCarpetaPrograma() {
  const std::filesystem::path actual = vardes::paths::programFolder();
  std::string error;
  const auto otra = vardes::grupos::CarpetaProgramaGrupos(actual, vardes::paths::vardesHome(), &error);
  if (!otra) {
    if (!error.empty()) std::fprintf(stderr, "grupos: %s\n", error.c_str());
    return;
  }
  std::error_code ec;
  std::filesystem::current_path(*otra, ec);
  if (ec) {
    std::fprintf(stderr, "grupos: no se puede trabajar en la carpeta %s\n", otra->string().c_str());
    return;
  }
  vardes::paths::setProgramFolder(*otra);
  std::fprintf(stderr, "grupos: la carpeta %s no tiene carpetas de datos; se trabaja en la carpeta %s ($VARDES_HOME)\n",
               actual.string().c_str(), otra->string().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // The program folder is the current folder at start; the data folders are its sub-folders.
  vardes::paths::programFolder();
  ElegirCarpetaPrograma();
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
