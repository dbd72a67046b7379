#pragma once
// The record panels of the data-entry frame: edit boxes over the fields of a
// table's current row (teachers, groups, rooms) and the navigator that moves
// through the rows, inserts and deletes. A box that the user changes reports
// its field and text; what happens then (the row edited, copied into the
// model, posted) is the frame's business.
//
// The boxes belong to the row they were loaded from: a changed text goes into
// that row even when the table's cursor has moved since (the row is made
// current again first), and a text that was not changed goes nowhere. Typing
// on the empty form of an empty table makes the row it goes into.
#include <QFrame>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tables/modulo.h"

class QComboBox;
class QLineEdit;
class QToolButton;

namespace vardes::ui {

struct CampoFicha {
  const char* Nombre;    // the box's object name
  const char* Campo;     // the field it shows
  const char* Etiqueta;  // its label
  int Ancho;             // in characters
  bool Combo = false;    // an editable list (filled by the frame)
};

class FichaRegistro : public QFrame {
  Q_OBJECT

 public:
  FichaRegistro(TablaDatos& tabla, std::vector<CampoFicha> campos, QWidget* padre);

  // Shows the current row of the table (blank boxes when there is none); the
  // boxes belong to that row from now on.
  void Mostrar();
  // Hands every box the user changed to its row (before the cursor moves).
  void Confirmar();
  QWidget* Caja(std::string_view campo);
  QComboBox* Combo(std::string_view campo);
  QLineEdit* Linea(std::string_view campo);
  // Enables or disables the boxes of these fields.
  void Habilitar(std::initializer_list<const char*> campos, bool si);

  // A box was changed by the user: its field and new text (UTF-8 in QString),
  // for the table's current row, which is the row the boxes show.
  std::function<void(const std::string& campo, const QString& texto)> AlEditar;
  // Something was typed on the empty form: makes a new row current and
  // shows it; false when no row could be made (the text is then dropped).
  std::function<bool()> AlCrear;

 protected:
  // In a box: Esc gives back the text shown before the typing; the Edit
  // menu's Ctrl+U ("Buscar") never empties it.
  bool eventFilter(QObject* objeto, QEvent* e) override;

 private:
  QString Texto(const CampoFicha& c) const;
  void Editado(const CampoFicha& c, const QString& texto);

  TablaDatos& tabla_;
  std::vector<CampoFicha> campos_;
  std::map<std::string, QWidget*> cajas_;
  bool mostrando_ = false;
  // The row the boxes were loaded from (empty: the form of an empty table)
  // and the text each box got then.
  dbf::Bookmark fila_;
  std::map<std::string, QString> cargados_;
};

// The key a line edit empties its line with (Ctrl+U on this desktop) is the
// Edit menu's "Buscar": true for that key, which is then left to the menu
// (KeyPress or ShortcutOverride), so that a box never loses its text to it.
bool EsTeclaVaciarLinea(QEvent* e);
// The same as an event filter, for the editors of the grids' cells.
class FiltroVaciarLinea : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* objeto, QEvent* e) override;
};

// The moves of a navigator.
enum class AccionNavegador {
  Primero,
  PaginaAnterior,
  Anterior,
  Siguiente,
  PaginaSiguiente,
  Ultimo,
  Buscar,
  Insertar,
  Borrar,
  PonerMarca,  // keeps the current row
  IrAMarca     // back to the row kept
};

class Navegador : public QFrame {
  Q_OBJECT

 public:
  // `botones`: the actions offered, each with its button's object name.
  Navegador(const QString& nombre, const std::vector<std::pair<AccionNavegador, QString>>& botones, QWidget* padre);
  QToolButton* Boton(AccionNavegador a);

 signals:
  void Pulsado(AccionNavegador a);

 private:
  std::map<AccionNavegador, QToolButton*> botones_;
};

// The usual buttons: the six moves named `<nombre>First` ... `<nombre>Last`,
// then the given extra ones.
std::vector<std::pair<AccionNavegador, QString>> BotonesNavegador(
    const QString& nombre, std::vector<std::pair<AccionNavegador, QString>> extra, bool paginas = true);

// Moves a table by a navigator action (first, prior page ... last); false for
// the other actions.
bool MoverTabla(dbf::Table& t, AccionNavegador a);

}  // namespace vardes::ui
