// The timetable generator: the application, then the main window, then the
// message loop.
#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "platform/paths.h"
#include "platform/ui/traducciones_qt.h"
#include "shell/main_form.h"

int main(int argc, char** argv) {
    // The program folder is the current folder at start.
    vardes::paths::programFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vardewin. Generador de horarios ");
    // Qt's own dialogs (open, save as, font, message-box buttons) in Spanish.
    vardes::ui::InstalarTraduccionesQt(app);
    try {
        vardes::ui::TMainForm ventana;
        if (!ventana.InicioCorrecto()) return 1;
        ventana.showMaximized();
        return app.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, "Vardewin", QString::fromUtf8(e.what()));
        return 1;
    }
}
