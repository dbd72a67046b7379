/*
 * Runs the real main window in temporary folders with nobody at the screen. SetUp prepares the
 * folders and the environment, a test may then change the language files, and Abrir builds the
 * window with the shared scripted dialogs. Whatever the window asks comes back to that object,
 * which takes the next queued answer or calls the test's function. Accion and Menu search the
 * window, so Abrir has to come first.
 */
#pragma once
// Test support for the windows: scripted answers in place of the user, and a
// program folder with the delivered language file.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ui/dialogos.h"
#include "core/ui/main_form.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace vardes::ui::prueba {

// Answers given in order; every message box is recorded.
class DialogosPrueba : public Dialogos {
public:
    struct Caja {
        QString texto, titulo;
        Botones botones;
        Icono icono;
    };
    std::deque<Respuesta> respuestas;   // empty: Cancel for questions, OK otherwise
    std::vector<Caja> cajas;
    std::deque<QString> archivosAbrir;  // empty: the dialog is cancelled
    std::deque<QString> archivosGuardar;
    QString ultimaCarpeta, ultimoFiltro;
    std::function<QFont(const QFont&)> fuente;           // null: cancelled
    std::function<int(QDialog*)> alEjecutar;             // null: rejected

    // The box is recorded before the answer is chosen, so unscripted ones are recorded too. Boxes
    // share one queue: with two answers queued, the third box gets the default.
    Respuesta mensaje(QWidget*, const QString& texto, const QString& titulo, Botones b, Icono i) override {
        cajas.push_back({texto, titulo, b, i});
        if (respuestas.empty()) return b == Botones::Aceptar ? Respuesta::Aceptar : Respuesta::Cancelar;
        Respuesta r = respuestas.front();
        respuestas.pop_front();
        return r;
    }
    // Folder and filter are noted even when the dialog is cancelled; an empty string stands for
    // cancelling.
    QString abrirArchivo(QWidget*, const QString& carpeta, const QString& filtro) override {
        ultimaCarpeta = carpeta;
        ultimoFiltro = filtro;
        if (archivosAbrir.empty()) return {};
        QString a = archivosAbrir.front();
        archivosAbrir.pop_front();
        return a;
    }
    QString guardarArchivo(QWidget*, const QString& carpeta, const QString& filtro, const QString&,
                           const QString&) override {
        ultimaCarpeta = carpeta;
        ultimoFiltro = filtro;
        if (archivosGuardar.empty()) return {};
        QString a = archivosGuardar.front();
        archivosGuardar.pop_front();
        return a;
    }
    QFont elegirFuente(QWidget*, const QFont& f) override { return fuente ? fuente(f) : f; }
    // The dialog is not run here; the test's function works on its widgets and returns the result
    // code.
    int ejecutar(QDialog* d) override { return alEjecutar ? alEjecutar(d) : QDialog::Rejected; }
};

// A program folder with the delivered language files, and a main window on it.
class VentanaPrueba : public ::testing::Test {
protected:
    // Tests write to these copies, not to the delivered files. The variables are set before a
    // window exists, and overwrite those left by the previous test.
    void SetUp() override {
        std::filesystem::copy_file(std::filesystem::path(VARDES_DATA) / "Castellano.IDI", programa / "Castellano.IDI");
        std::filesystem::copy_file(std::filesystem::path(VARDES_DATA) / "Castellano.INI", programa / "Castellano.INI");
        setenv("VARDES_ROOT", raiz.path().c_str(), 1);
        setenv("VARDES_HOME", programa.path().c_str(), 1);
    }
    // Destroys the window while the temporary folders still exist.
    void TearDown() override { ventana.reset(); }

    // A second call builds the new window before the old one is destroyed, and references to the
    // old one are then no longer valid.
    TMainForm& Abrir() {
        OpcionesInicio o;
        o.carpetaPrograma = programa.path();
        o.dialogos = dialogos;
        ventana = std::make_unique<TMainForm>(o);
        return *ventana;
    }
    // Looks up by object name and gives null when the window has no such action.
    QAction* Accion(const char* nombre) { return ventana->findChild<QAction*>(nombre); }
    QMenu* Menu(const char* nombre) { return ventana->findChild<QMenu*>(nombre); }

    test::TempDir programa;
    test::TempDir raiz;
    std::shared_ptr<DialogosPrueba> dialogos = std::make_shared<DialogosPrueba>();
    std::unique_ptr<TMainForm> ventana;
};

}  // namespace vardes::ui::prueba
