// The timetable generator: the application, then the main window, then the
// message loop. `vardes FILE.DAT` opens that data set once the window shows.
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/carpeta_programa.h"
#include "platform/home.h"
#include "platform/paths.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/traducciones_qt.h"
#include "shell/main_form.h"

namespace {

namespace fs = std::filesystem;

// The data set named on the command line (the first argument that is not an
// option), made absolute against the folder the program was started in.
fs::path ArchivoDeArgumentos() {
  const QStringList args = QCoreApplication::arguments();
  for (qsizetype i = 1; i < args.size(); ++i) {
    if (args[i].startsWith('-')) continue;
    std::error_code ec;
    const fs::path ruta = fs::absolute(fs::path(args[i].toStdString()), ec);
    return ec ? fs::path(args[i].toStdString()) : ruta;
  }
  return {};
}

// Started in a folder without any of the program's files, the program works
// in the user's working folder instead, and says so once.
void ElegirCarpetaPrograma() {
  const fs::path actual = vardes::paths::programFolder();
  const fs::path home = vardes::paths::vardesHome();
  std::string error;
  const auto otra =
      vardes::CarpetaProgramaAlternativa(actual, home, vardes::home::deliveredData(VARDES_DATOS_ENTREGADOS), &error);
  if (!otra) {
    if (!error.empty()) std::fprintf(stderr, "vardes: %s\n", error.c_str());
    return;
  }
  std::error_code ec;
  fs::current_path(*otra, ec);
  if (ec) {
    std::fprintf(stderr, "vardes: no se puede trabajar en la carpeta %s\n", otra->string().c_str());
    return;
  }
  vardes::paths::setProgramFolder(*otra);
  std::fprintf(stderr,
               "vardes: la carpeta %s no tiene archivos del programa; se trabaja en la carpeta %s "
               "($VARDES_HOME)\n",
               actual.string().c_str(), otra->string().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // The program folder is the current folder at start.
  vardes::paths::programFolder();
  vardes::ui::Aplicacion app(argc, argv);
  QApplication::setApplicationName("Vardewin. Generador de horarios ");
  // Qt's own dialogs (open, save as, font, message-box buttons) in Spanish.
  vardes::ui::InstalarTraduccionesQt(app);
  const fs::path archivo = ArchivoDeArgumentos();
  ElegirCarpetaPrograma();
  try {
    vardes::ui::TMainForm ventana;
    if (!ventana.InicioCorrecto()) return 1;
    ventana.showMaximized();
    if (!archivo.empty()) QTimer::singleShot(0, &ventana, [&ventana, archivo] { ventana.AbrirArchivoDatos(archivo); });
    return app.exec();
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, "Vardewin", QString::fromUtf8(e.what()));
    return 1;
  }
}
