#pragma once
// Test support for the main window: the window on a program folder with the
// delivered language files, the user's answers scripted.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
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
#include "setup/ui/form_estructura.h"
#include "shell/main_form.h"
#include "tests/core/ui/prueba_dialogos.h"
#include "tests/support/esperar.h"
#include "tests/support/temp_dir.h"

namespace vardes::ui::prueba {

// The answers to "Parámetros generales" that delete day `dia` (0 the first)
// in "Cambiar la estructura del horario" and close the dialog with OK; any
// other dialog is accepted.
inline std::function<int(QDialog*)> BorrarDiaEnParametros(int dia) {
  return [dia](QDialog* d) -> int {
    if (auto* f = qobject_cast<TFormModifEstructHorario*>(d)) {
      f->findChild<QComboBox*>("CBDia")->setCurrentIndex(dia);
      f->findChild<QPushButton*>("BEliminarDia")->click();
      return f->result();
    }
    if (d->objectName() == "FormParaGen") {
      d->findChild<QPushButton*>("BEstructHor")->click();
      if (d->result() == 0) d->findChild<QPushButton*>("BOK")->click();
      return d->result();
    }
    return int(QDialog::Accepted);
  };
}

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
