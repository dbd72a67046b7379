#pragma once
// A grid of the data-entry frame: the suite's grid over a dBase table whose
// table cursor follows the grid's current row (and the grid the cursor after
// code moved it), with the frame's own row selection (a list of bookmarks,
// drawn by the frame's cell colours), the key filter and input masks of the
// subject-line columns, lookup lists as cell editors, and signals when the
// focus really enters or leaves it (not when it moves into a cell editor).
#include <QStringList>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/rejilla_tabla.h"

class QComboBox;

namespace vardes::ui {

// One entry of a lookup list: the value stored and a description beside it.
struct ElementoLista {
  QString Valor, Descripcion;
};

class RejillaDatos : public RejillaTabla {
  Q_OBJECT

 public:
  RejillaDatos(dbf::Table& tabla, std::vector<ColumnaRejilla> columnas, const QString& nombre,
               QWidget* padre = nullptr);

  // --- The frame's row selection (bookmarks of selected rows, in order).
  std::vector<dbf::Bookmark> Seleccion;
  // Whether mouse clicks select rows at all (the lower grids do not).
  bool SeleccionPermitida = true;
  // Set while the program moves the cursor to show a row (the find dialog):
  // such a move is not the user leaving a cell, and the cell rules wait.
  bool CursorDelPrograma = false;
  bool Seleccionada(int fila);
  void VaciarSeleccion();

  // --- Cell editors.
  // The lookup list of a column (empty: a plain text editor). Asked each time
  // an editor opens, so it follows the tables.
  std::function<std::vector<ElementoLista>(const std::string& campo)> Lista;
  // A fixed list: the editor offers only these values.
  std::function<bool(const std::string& campo)> ListaCerrada;
  // Whether the column filters keys and checks its mask (the subject-line
  // columns do).
  bool ConMascaras = false;
  // An entry the mask refused: the message shows, then the editor opens again
  // with the entry.
  std::function<void(const std::string& campo, const QString& texto)> MascaraRechazada;

  // Down on the last row (the grids that take new lines at their end):
  // the frame adds one there. The cell being typed is stored first.
  std::function<void()> AbajoDesdeLaUltima;

  // Shows or hides the column of a field.
  void MostrarColumna(std::string_view campo, bool visible);
  bool ColumnaVisible(std::string_view campo);
  // Opens the editor again on a cell with a text (after a refused entry).
  void EditarCon(const QModelIndex& indice, const QString& texto);
  // The cell being typed in, if any, takes what is typed and closes.
  void TomarEdicion();

 signals:
  // The focus came in from another widget of the window / left for one.
  void EntradaRejilla();
  void SalidaRejilla();
  // A mouse press or key release that may have changed the selection.
  void SeleccionTocada();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void currentChanged(const QModelIndex& actual, const QModelIndex& anterior) override;

 private:
  void Alternar(int fila);
  void ExtenderHasta(int fila);
  bool EsMio(const QWidget* w) const;
};

// An editable combo of record codes takes the code typed exactly: two codes
// may differ only in letter case, and neither the completion nor Enter may
// take one for the other.
void CodigosExactos(QComboBox* combo);

}  // namespace vardes::ui
