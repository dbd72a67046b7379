// The launcher: prepares the user's working folder, works in it, and shows the
// launcher window until the user leaves or starts a program.
#include <QApplication>
#include <QMessageBox>
#include <exception>
#include <string>
#include <system_error>

#include "launcher/ui/avisos.h"
#include "launcher/ui/form_vinter.h"
#include "platform/home.h"
#include "platform/paths.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/traducciones_qt.h"

namespace {

int WinMainLanzador(QApplication& app) {
  const auto home = vardes::paths::vardesHome();
  std::string error;
  if (!vardes::home::prepare(home, vardes::home::deliveredData(VARDES_DATOS_ENTREGADOS), &error)) {
    vardes::lanzador::AvisosQt().Mensaje(nullptr, QString::fromUtf8(error.c_str()), "Atención");
    return 1;
  }
  // The launcher's files (settings, vi.txt, a downloaded installer) are those of the working folder.
  std::error_code ec;
  std::filesystem::current_path(home, ec);
  vardes::paths::setProgramFolder(home);
  vardes::lanzador::TFormVInter ventana({home, nullptr, nullptr});
  ventana.show();
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  vardes::ui::Aplicacion app(argc, argv);
  QApplication::setApplicationName("Vardewin");
  vardes::ui::InstalarTraduccionesQt(app);
  try {
    return WinMainLanzador(app);
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, "Vardewin", QString::fromUtf8(e.what()));
    return 0;
  }
}
