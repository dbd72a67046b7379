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
#include <QRadioButton>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "entry/ui/form_para_gen.h"
#include "exchange/ui/asistente_transformador.h"
#include "generation/ui/form_generar.h"
#include "platform/files.h"
#include "setup/ui/form_estructura.h"
#include "shell/main_form.h"
#include "tests/core/ui/prueba_dialogos.h"
#include "tests/support/esperar.h"
#include "tests/support/temp_dir.h"

namespace vardes::ui::prueba {

// The dialogs of one edit of the week's structure, as "Parámetros
// generales" reaches it: its button "Cambiar la estructura del horario",
// then in the structure dialog hour or day (`dia`) `numero` (as its list
// shows it) inserted or deleted (Yes to what a deletion takes out), then OK;
// any other dialog accepted.
inline std::function<int(QDialog*)> EdicionEstructura(bool dia, bool insertar, int numero) {
  return [=](QDialog* d) -> int {
    if (auto* f = qobject_cast<TFormModifEstructHorario*>(d)) {
      f->findChild<QComboBox*>(dia ? "CBDia" : "CBHora")->setCurrentIndex(numero - 1);
      auto* preguntas = dynamic_cast<DialogosPrueba*>(f->Preguntas);
      std::function<void(const DialogosPrueba::Caja&)> antes;
      if (preguntas) {
        antes = preguntas->alMostrar;
        preguntas->alMostrar = [preguntas](const DialogosPrueba::Caja& c) {
          if (c.texto.contains(QString::fromUtf8("¿Seguir?"))) preguntas->respuestas.push_front(Respuesta::Si);
        };
      }
      f->findChild<QPushButton*>(QString(insertar ? "BInsertar" : "BEliminar") + (dia ? "Dia" : "Hora"))->click();
      if (preguntas) preguntas->alMostrar = antes;
      return f->result();
    }
    if (d->objectName() == "FormParaGen") {
      d->findChild<QPushButton*>("BEstructHor")->click();
      if (d->result() == 0) d->findChild<QPushButton*>("BOK")->click();
      return d->result();
    }
    return QDialog::Accepted;
  };
}

// A program folder with the delivered language files, and a main window on it.
// The import wizard `d` with the item `elemento` of its list carried out;
// Rejected for another dialog.
inline int ImportarConElAsistente(QDialog* d, int elemento) {
  auto* a = dynamic_cast<intercambio::ui::AsistenteTransformador*>(d);
  if (!a) return static_cast<int>(QDialog::Rejected);
  a->findChild<QRadioButton*>(QString("RadioGroup1_%1").arg(elemento))->setChecked(true);
  a->BSiguiente->click();
  return a->result();
}

// The dialogs of "Importar datos" answered: the item `elemento` of the
// wizard's list carried out, the parameters step taken as offered.
inline std::function<int(QDialog*)> ImportarElemento(int elemento) {
  return [elemento](QDialog* d) {
    if (auto* p = dynamic_cast<TFormParaGen*>(d)) {
      p->findChild<QPushButton*>("BOK")->click();
      return p->result();
    }
    return ImportarConElAsistente(d, elemento);
  };
}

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
  // The run window of the command opened and left with "Salir", nothing run.
  void DejarVentanaGeneracion(const char* orden) {
    dialogos->alEjecutar = [](QDialog* d) {
      if (auto* f = qobject_cast<TFormGenerar*>(d)) f->BSalir->click();
      return int(QDialog::Rejected);
    };
    Accion(orden)->trigger();
    dialogos->alEjecutar = nullptr;
  }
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
