#pragma once
// Test support for the organizer's windows: scripted answers in place of the
// user, a program folder and an exchange folder, the main window on them, and
// short ways to reach a window's components by name and to type into a grid.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "organizer/ui/controla_form.h"
#include "organizer/ui/rejilla.h"
#include "organizer/ui/ventana_paso.h"
#include "tests/support/temp_dir.h"

namespace vardes::grupos::ui::prueba {

namespace fs = std::filesystem;

class DialogosPrueba : public DialogosGrupos {
 public:
  struct Caja {
    QString texto, titulo;
  };
  std::vector<Caja> cajas;
  std::deque<bool> respuestas;                           // questions; empty: Cancel
  std::deque<RespuestaGrupos> respuestas3;               // Yes/No/Cancel questions; empty: Cancel
  std::deque<QString> textos;                            // text boxes; empty or a null string: cancelled
  std::deque<std::function<int(QDialog*)>> ejecuciones;  // modal dialogs; empty: rejected

  bool Mensaje(QWidget*, const QString& texto, const QString& titulo, BotonesGrupos b, IconoGrupos) override {
    cajas.push_back({texto, titulo});
    if (b == BotonesGrupos::Aceptar) return true;
    if (respuestas.empty()) return false;
    bool r = respuestas.front();
    respuestas.pop_front();
    return r;
  }
  RespuestaGrupos PreguntarSiNoCancelar(QWidget*, const QString& texto, const QString& titulo) override {
    cajas.push_back({texto, titulo});
    if (respuestas3.empty()) return RespuestaGrupos::Cancelar;
    const RespuestaGrupos r = respuestas3.front();
    respuestas3.pop_front();
    return r;
  }
  std::optional<QString> PedirTexto(QWidget*, const QString&, const QString&, const QString&) override {
    if (textos.empty()) return std::nullopt;
    const QString t = textos.front();
    textos.pop_front();
    if (t.isNull()) return std::nullopt;
    return t;
  }
  int Ejecutar(QDialog* d) override {
    if (ejecuciones.empty()) return QDialog::Rejected;
    auto f = ejecuciones.front();
    ejecuciones.pop_front();
    return f(d);
  }
  // The texts of the message boxes shown so far, then forgotten.
  std::vector<QString> Textos() {
    std::vector<QString> t;
    for (const Caja& c : cajas) t.push_back(c.texto);
    cajas.clear();
    return t;
  }
};

// The real question boxes, answered by Enter (their default button); boxes
// with "Aceptar" alone as scripted.
class DialogosConEnter : public DialogosPrueba {
 public:
  bool Mensaje(QWidget* padre, const QString& texto, const QString& titulo, BotonesGrupos b,
               IconoGrupos icono) override {
    if (b == BotonesGrupos::Aceptar) return DialogosPrueba::Mensaje(padre, texto, titulo, b, icono);
    PulsarEnter(texto, titulo);
    return DialogosGruposQt().Mensaje(padre, texto, titulo, b, icono);
  }
  RespuestaGrupos PreguntarSiNoCancelar(QWidget* padre, const QString& texto, const QString& titulo) override {
    PulsarEnter(texto, titulo);
    return DialogosGruposQt().PreguntarSiNoCancelar(padre, texto, titulo);
  }

 private:
  void PulsarEnter(const QString& texto, const QString& titulo) {
    cajas.push_back({texto, titulo});
    QTimer::singleShot(0, [] {
      if (QWidget* caja = QApplication::activeModalWidget()) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(caja, &enter);
      }
    });
  }
};

// A modal dialog's answer: press the button of that name (its handler runs and
// the dialog ends as the button ends it).
inline std::function<int(QDialog*)> Pulsar(const char* boton) {
  return [boton](QDialog* d) {
    auto* b = d->findChild<QAbstractButton*>(boton);
    EXPECT_TRUE(b) << boton;
    if (!b) return static_cast<int>(QDialog::Rejected);
    b->click();
    return d->result();
  };
}

class VentanasPrueba : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(vtemp); }
  void TearDown() override { control.reset(); }

  TControlaForm& Abrir() {
    TControlaForm::Opciones o;
    o.CarpetaPrograma = programa.path();
    o.CarpetaIntercambio = vtemp;
    o.Dialogos = dialogos;
    control = std::make_unique<TControlaForm>(o);
    return *control;
  }
  template <class T = QWidget>
  T* Hijo(QObject* padre, const char* nombre) {
    T* w = padre->findChild<T*>(nombre);
    EXPECT_TRUE(w) << nombre;
    return w;
  }
  QAction* Accion(const char* nombre) { return Hijo<QAction>(control.get(), nombre); }
  VentanaPaso* Ventana() { return control->VentanaActual(); }
  RejillaGrupos* Rejilla(const char* nombre) { return Hijo<RejillaGrupos>(Ventana(), nombre); }

  // Types a value into a grid's cell, as its editor stores it; a logical column takes "T"/"F".
  static void Escribir(RejillaGrupos* r, int fila, const std::string& campo, const QString& valor) {
    ModeloTabla& m = r->Modelo();
    const int columna = m.ColumnaDe(campo);
    ASSERT_GE(columna, 0) << campo;
    const QModelIndex i = m.index(fila, columna);
    if (m.flags(i) & Qt::ItemIsUserCheckable)
      EXPECT_TRUE(m.setData(i, valor == "T" ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole)) << campo;
    else
      EXPECT_TRUE(m.setData(i, valor, Qt::EditRole)) << campo;
  }
  static QString Celda(RejillaGrupos* r, int fila, const std::string& campo) {
    ModeloTabla& m = r->Modelo();
    const QModelIndex i = m.index(fila, m.ColumnaDe(campo));
    if (m.flags(i) & Qt::ItemIsUserCheckable) return m.data(i, Qt::CheckStateRole).toInt() == Qt::Checked ? "T" : "F";
    return m.data(i, Qt::DisplayRole).toString();
  }
  // A new row through the row command "Insertar línea", the grid having the focus.
  int NuevaFila(RejillaGrupos* r) {
    emit r->Entrada();
    Accion("Inserta")->trigger();
    return r->currentIndex().row();
  }

  test::TempDir programa;
  test::TempDir raiz;
  fs::path vtemp = raiz.path() / "VTEMP";
  std::shared_ptr<DialogosPrueba> dialogos = std::make_shared<DialogosPrueba>();
  std::unique_ptr<TControlaForm> control;
};

}  // namespace vardes::grupos::ui::prueba
