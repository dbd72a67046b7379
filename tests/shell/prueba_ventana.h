#pragma once
// Test support for the main window: the window on a program folder with the
// delivered language files, the user's answers scripted.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "shell/main_form.h"
#include "tests/core/ui/prueba_dialogos.h"
#include "tests/support/esperar.h"
#include "tests/support/temp_dir.h"

namespace vardes::ui::prueba {

// A program folder with the delivered language files, and a main window on it.
class VentanaPrueba : public CarpetaPrueba {
 protected:
  void TearDown() override { ventana.reset(); }

  TMainForm& Abrir() {
    OpcionesInicio o;
    o.carpetaPrograma = programa.path();
    o.dialogos = dialogos;
    ventana = std::make_unique<TMainForm>(o);
    return *ventana;
  }
  // The window at 1280 x 800, shown and active, with the data set `archivo`
  // opened through "Abrir datos...".
  void AbrirConDatos(const std::filesystem::path& archivo) {
    Abrir().resize(1280, 800);
    test::MostrarActiva(*ventana);
    dialogos->archivosAbrir.push_back(QString::fromStdString(archivo.string()));
    Accion("MAbrirDatos0")->trigger();
    QApplication::processEvents();
  }
  QAction* Accion(const char* nombre) { return ventana->findChild<QAction*>(nombre); }
  // The first kept state restored through "Recuperar estados anteriores".
  void RecuperarPrimerEstado() {
    dialogos->alEjecutar = [](QDialog* d) {
      d->findChild<QListWidget*>("ListBoxEstados")->setCurrentRow(0);
      d->findChild<QPushButton*>("BRecuperar")->click();
      return d->result();
    };
    Accion("MRecuperarEstadosAnteriores")->trigger();
    dialogos->alEjecutar = nullptr;
  }
  QMenu* Menu(const char* nombre) { return ventana->findChild<QMenu*>(nombre); }

  std::unique_ptr<TMainForm> ventana;
};

}  // namespace vardes::ui::prueba
