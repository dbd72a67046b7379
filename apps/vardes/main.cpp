// The timetable generator: the application, then the main window, then the
// message loop. `vardes FILE.DAT` opens that data set once the window shows.
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "apps/comun/carpeta_programa.h"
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

}  // namespace

int main(int argc, char** argv) {
  // The program folder is the current folder at start.
  vardes::paths::programFolder();
  vardes::ui::Aplicacion app(argc, argv);
  QApplication::setApplicationName("Vardewin. Generador de horarios ");
  // Qt's own dialogs (open, save as, font, message-box buttons) in Spanish.
  vardes::ui::InstalarTraduccionesQt(app);
  const fs::path archivo = ArchivoDeArgumentos();
  // Started in a folder without any of the program's files, the program works
  // in the user's working folder instead, filled with the delivered files.
  vardes::ordenes::ElegirCarpetaPrograma(
      "vardes", "archivos del programa", [](const fs::path& actual, const fs::path& home, std::string* error) {
        return vardes::CarpetaProgramaAlternativa(actual, home, vardes::home::deliveredData(VARDES_DATOS_ENTREGADOS),
                                                  error);
      });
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
