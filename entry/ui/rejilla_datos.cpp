/*
 * Shows a table in an editable grid whose editors depend on the field, and keeps its own selection
 * of several rows. The delegate creates the editor, loads it, and on commit either writes the text
 * to the model or, when the mask refuses it, opens the same cell again through EditarCon with the
 * refused text. Moving to another row moves the table's cursor with it. The selection is held as
 * bookmarks, so it stays with the records when rows change place.
 */
#include "entry/ui/rejilla_datos.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cctype>

#include "entry/teclas.h"
#include "entry/ui/ficha_registro.h"

namespace vardes::ui {

namespace {

// Drops or changes the keys a column does not take as they are typed.
class FiltroTeclas : public QObject {
 public:
  FiltroTeclas(std::string campo, QObject* padre) : QObject(padre), campo_(std::move(campo)) {}

 protected:
  // Returning true swallows the key and false lets the editor have it. Only single printable
  // characters without Ctrl or Alt are looked at, so arrows, deletion and shortcuts pass. Pasted
  // text passes as well, and only the mask check in setModelData looks at it.
  bool eventFilter(QObject* objeto, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const QString texto = k->text();
    if (texto.size() != 1 || !texto[0].isPrint() || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
      return false;
    // Zero means the key is dropped, the same character means it is accepted, and another
    // character takes its place.
    const char32_t tecla = FiltrarTecla(campo_, texto[0].unicode());
    if (tecla == 0) return true;
    if (tecla != texto[0].unicode()) {
      // insert() puts the character at the cursor and replaces selected text, just as a typed key
      // would.
      if (auto* l = qobject_cast<QLineEdit*>(objeto)) l->insert(QString(QChar(static_cast<char16_t>(tecla))));
      return true;
    }
    return false;
  }

 private:
  std::string campo_;
};

class DelegadoDatos : public QStyledItemDelegate {
 public:
  explicit DelegadoDatos(RejillaDatos& rejilla) : QStyledItemDelegate(&rejilla), rejilla_(rejilla) {}

  // A field gets a combo box when it has list entries or when its list is closed, even if that
  // list is empty; otherwise it gets the standard editor. A closed list allows only a choice, an
  // open one also takes typed text.
  QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override {
    const std::string campo = rejilla_.Modelo().CampoDe(indice.column());
    std::vector<ElementoLista> lista;
    if (rejilla_.Lista) lista = rejilla_.Lista(campo);
    if (!lista.empty() || (rejilla_.ListaCerrada && rejilla_.ListaCerrada(campo))) {
      auto* combo = new QComboBox(padre);
      const bool cerrada = rejilla_.ListaCerrada && rejilla_.ListaCerrada(campo);
      combo->setEditable(!cerrada);
      // Column 0 holds the value and column 1 its description. The popup shows both, but
      // setModelColumn(0) makes the value alone the text of the box, which is what setModelData
      // stores.
      auto* modelo = new QStandardItemModel(static_cast<int>(lista.size()), 2, combo);
      for (std::size_t i = 0; i < lista.size(); ++i) {
        modelo->setItem(static_cast<int>(i), 0, new QStandardItem(lista[i].Valor));
        modelo->setItem(static_cast<int>(i), 1, new QStandardItem(lista[i].Descripcion));
      }
      auto* vista = new QTableView(combo);
      vista->horizontalHeader()->hide();
      vista->verticalHeader()->hide();
      vista->setSelectionBehavior(QAbstractItemView::SelectRows);
      vista->setShowGrid(false);
      combo->setModel(modelo);
      combo->setView(vista);
      combo->setModelColumn(0);
      // Must come after setEditable, which creates the completer; a closed list has none and is
      // left alone.
      CodigosExactos(combo);
      vista->resizeColumnsToContents();
      // The popup is as wide as its contents plus 24, up to 480: contents of 300 give 324,
      // contents of 600 give 480.
      vista->setMinimumWidth(std::min(480, vista->horizontalHeader()->length() + 24));
      if (rejilla_.ConMascaras && combo->lineEdit())
        combo->lineEdit()->installEventFilter(new FiltroTeclas(campo, combo));
      // Qt runs the filter installed last first, so FiltroVaciarLinea sees a key before
      // FiltroTeclas does.
      if (combo->lineEdit()) combo->lineEdit()->installEventFilter(new FiltroVaciarLinea(combo));
      combo->setObjectName(QString::fromStdString("Editor" + campo));
      return combo;
    }
    QWidget* editor = QStyledItemDelegate::createEditor(padre, opcion, indice);
    if (rejilla_.ConMascaras) editor->installEventFilter(new FiltroTeclas(campo, editor));
    editor->installEventFilter(new FiltroVaciarLinea(editor));
    editor->setObjectName(QString::fromStdString("Editor" + campo));
    return editor;
  }

  // A pending text takes the place of the cell's value once and is then cleared, so the next
  // editor starts from the cell again. The test is for null and not for empty, because an empty
  // text can also be pending.
  void setEditorData(QWidget* editor, const QModelIndex& indice) const override {
    const bool reabierta = !pendiente_.isNull();
    const QString texto = reabierta ? pendiente_ : indice.data(Qt::EditRole).toString();
    pendiente_ = QString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      const int i = combo->findText(texto);
      if (combo->isEditable()) {
        combo->setEditText(texto);
        // As in a plain text cell, what is typed replaces the old text (a
        // refused entry opened again is for correcting, and stays).
        if (combo->lineEdit() && !reabierta) combo->lineEdit()->selectAll();
      } else
        combo->setCurrentIndex(i);
      return;
    }
    if (auto* l = qobject_cast<QLineEdit*>(editor)) {
      l->setText(texto);
      return;
    }
    QStyledItemDelegate::setEditorData(editor, indice);
  }

  // Writes the entry only if it differs from the cell and, with masks on, fits the field's mask. A
  // refused entry never reaches the model here; it goes back to the user through the timer below.
  void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override {
    QString texto;
    if (auto* combo = qobject_cast<QComboBox*>(editor))
      texto = combo->currentText();
    else if (auto* l = qobject_cast<QLineEdit*>(editor))
      texto = l->text();
    else
      return QStyledItemDelegate::setModelData(editor, modelo, indice);
    const std::string campo = rejilla_.Modelo().CampoDe(indice.column());
    if (texto == indice.data(Qt::EditRole).toString()) return;  // nothing changed: the row stays unedited
    if (rejilla_.ConMascaras && !CumpleMascara(campo, texto.toStdString())) {
      // Nothing entered is lost: the editor opens again with the entry after
      // the message, on the same row wherever a refresh put it.
      const dbf::Bookmark fila = rejilla_.Tabla().bookmarkAt(rejilla_.Modelo().FilaEnTabla(indice.row()));
      const int columna = indice.column();
      // With a delay of zero this runs once control is back in the event loop, after the commit in
      // progress. The grid is the context object, so the call is dropped if the grid is destroyed
      // first.
      QTimer::singleShot(0, &rejilla_, [r = &rejilla_, fila, columna, campo, texto] {
        if (r->MascaraRechazada) r->MascaraRechazada(campo, texto);
        // Looked up only after the message, during which the table may have changed. If it was
        // closed or the record is gone, no editor is opened.
        const int donde = r->Tabla().isOpen() ? r->Tabla().rowOf(fila) : -1;
        if (donde >= 0) r->EditarCon(r->Modelo().index(donde, columna), texto);
      });
      return;
    }
    modelo->setData(indice, texto, Qt::EditRole);
  }

  void Pendiente(const QString& texto) { pendiente_ = texto; }

 private:
  RejillaDatos& rejilla_;
  // Mutable because setEditorData, which uses it up, is const in Qt's interface.
  mutable QString pendiente_;
};

// The columns of subject, group, teacher and room codes are as wide as their
// codes.
std::vector<ColumnaRejilla> ConCodigos(std::vector<ColumnaRejilla> columnas) {
  // The name alone decides: AULA1 counts as a code but AULA and AULA10 do not, and PR1 does but
  // PREF does not. The cast is needed because isdigit is undefined for negative char values.
  for (ColumnaRejilla& c : columnas) {
    const std::string& f = c.Campo;
    c.Codigo = f == "ABREV" || f == "ASIG" || f == "GRUP" || f == "PROF" || f == "ACTIV" ||
               (f.size() == 5 && f.starts_with("AULA")) ||
               (f.size() >= 3 && f.starts_with("PR") && std::isdigit(static_cast<unsigned char>(f[2])));
  }
  return columnas;
}

}  // namespace

RejillaDatos::RejillaDatos(dbf::Table& tabla, std::vector<ColumnaRejilla> columnas, const QString& nombre,
                           QWidget* padre)
    : RejillaTabla(tabla, ConCodigos(std::move(columnas)), nombre, padre) {
  ConservarFilaDeTabla(true);
  // EditarCon casts the grid's delegate to this class without a check, so another delegate must
  // not be set in its place.
  setItemDelegate(new DelegadoDatos(*this));
  // Qt itself selects a single item; the choice of several rows lives in Seleccion and is changed
  // by the mouse handler.
  setSelectionMode(QAbstractItemView::SingleSelection);
  horizontalHeader()->setMinimumSectionSize(18);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
    // Only moves within the window count: a message box or a menu taking the
    // focus for a moment is no leaving.
    if (!ahora || ahora->window() != window()) return;
    // An open cell editor counts as the grid, so going between the grid and its editor emits
    // nothing. Entering also needs the focus to come from a widget of this window, so coming back
    // from a message box is no entry.
    const bool estaba = EsMio(antes), esta = EsMio(ahora);
    if (esta && !estaba && antes && antes->window() == window()) emit EntradaRejilla();
    if (!esta && estaba) emit SalidaRejilla();
  });
}

bool RejillaDatos::EsMio(const QWidget* w) const {
  return w && (w == this || isAncestorOf(w));
}

void RejillaDatos::currentChanged(const QModelIndex& actual, const QModelIndex& anterior) {
  RejillaTabla::currentChanged(actual, anterior);
  // The table's cursor stands where the grid's current row is.
  // (The row shown there: an edit may have moved it in the order since the grid last showed the table.)
  const int fila = actual.isValid() ? Modelo().FilaEnTabla(actual.row()) : -1;
  // A move along the same row leaves the table alone, and so does a row the table's cursor already
  // stands on.
  if (actual.isValid() && actual.row() != anterior.row() && Tabla().isOpen() && fila >= 0 && Tabla().rowIndex() != fila)
    Tabla().moveToRow(fila);
}

bool RejillaDatos::Seleccionada(int fila) {
  if (Seleccion.empty() || !Tabla().isOpen()) return false;
  const dbf::Bookmark b = Tabla().bookmarkAt(fila);
  return std::find(Seleccion.begin(), Seleccion.end(), b) != Seleccion.end();
}

// The viewport is repainted by hand because Qt knows nothing of Seleccion. Unlike a click, this
// does not emit SeleccionTocada.
void RejillaDatos::VaciarSeleccion() {
  Seleccion.clear();
  viewport()->update();
}

// A row without a bookmark is ignored. New marks go to the end, so the list is in click order
// until ExtenderHasta rebuilds it in table order.
void RejillaDatos::Alternar(int fila) {
  const dbf::Bookmark marca = Tabla().bookmarkAt(fila);
  if (marca.empty()) return;
  auto it = std::find(Seleccion.begin(), Seleccion.end(), marca);
  if (it != Seleccion.end())
    Seleccion.erase(it);
  else
    Seleccion.push_back(marca);
}

// With rows 3 and 7 selected, a click on 5 gives 3 to 5 and drops 7, while a click on 1 gives 1 to
// 7. Marks whose record is no longer found are skipped, and if none is left the selection stays as
// it was.
void RejillaDatos::ExtenderHasta(int fila) {
  // The selected rows in table order, by their positions: from the first one
  // at or above the clicked row down to it, else from the last one up to it.
  std::vector<int> posiciones;
  for (const dbf::Bookmark& b : Seleccion)
    if (const int p = Tabla().rowOf(b); p >= 0) posiciones.push_back(p);
  if (posiciones.empty()) return;
  std::sort(posiciones.begin(), posiciones.end());
  const int desde = posiciones.front() <= fila ? posiciones.front() : fila;
  const int hasta = posiciones.front() <= fila ? fila : posiciones.back();
  Seleccion.clear();
  for (int i = desde; i <= hasta; ++i) Seleccion.push_back(Tabla().bookmarkAt(i));
}

// The base class goes first, so the current cell is already set when the selection changes. Ctrl
// is tested before Shift, so both together toggle the row. A plain click empties the selection,
// even outside the rows, and the signal is sent whether or not anything changed.
void RejillaDatos::mousePressEvent(QMouseEvent* e) {
  RejillaTabla::mousePressEvent(e);
  if (!SeleccionPermitida || e->button() != Qt::LeftButton || !Tabla().isOpen()) return;
  const QModelIndex i = indexAt(e->position().toPoint());
  if (e->modifiers() & Qt::ControlModifier) {
    if (i.isValid()) Alternar(i.row());
  } else if (e->modifiers() & Qt::ShiftModifier) {
    if (i.isValid()) ExtenderHasta(i.row());
  } else {
    Seleccion.clear();
  }
  viewport()->update();
  emit SeleccionTocada();
}

void RejillaDatos::keyPressEvent(QKeyEvent* e) {
  const QModelIndex actual = currentIndex();
  if (e->key() == Qt::Key_Down && e->modifiers() == Qt::NoModifier && AbajoDesdeLaUltima && actual.isValid() &&
      actual.row() == model()->rowCount() - 1) {
    // The open entry is committed before the callback runs, so the callback finds it already
    // handed to the delegate. The key is then used up and does not reach the base class.
    TomarEdicion();
    AbajoDesdeLaUltima();
    e->accept();
    return;
  }
  RejillaTabla::keyPressEvent(e);
}

// Does nothing unless a cell is being edited and the focus is in a widget inside the grid. The
// commit must come before the close, which discards the editor; NoHint keeps Qt from opening a
// neighbouring cell.
void RejillaDatos::TomarEdicion() {
  if (state() != QAbstractItemView::EditingState) return;
  if (QWidget* editor = focusWidget(); editor && editor != this && isAncestorOf(editor)) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

// Sent on every key release, also for keys that moved nothing, so receivers must accept repeated
// signals.
void RejillaDatos::keyReleaseEvent(QKeyEvent* e) {
  RejillaTabla::keyReleaseEvent(e);
  emit SeleccionTocada();
}

// A field with no column in this grid is ignored, so callers need not know which columns it has;
// ColumnaVisible answers false for such a field.
void RejillaDatos::MostrarColumna(std::string_view campo, bool visible) {
  const int c = Modelo().ColumnaDe(campo);
  if (c >= 0) setColumnHidden(c, !visible);
}

bool RejillaDatos::ColumnaVisible(std::string_view campo) {
  const int c = Modelo().ColumnaDe(campo);
  return c >= 0 && !isColumnHidden(c);
}

// The text must be set before edit(), because opening the editor calls setEditorData, which takes
// it and clears it.
void RejillaDatos::EditarCon(const QModelIndex& indice, const QString& texto) {
  static_cast<DelegadoDatos*>(itemDelegate())->Pendiente(texto);
  setCurrentIndex(indice);
  edit(indice);
}

// Qt's own completer for a combo box ignores case; with this, typing "ma" is no longer completed
// to "MA". A box that is not editable has no completer and is left as it is.
void CodigosExactos(QComboBox* combo) {
  if (combo && combo->completer()) combo->completer()->setCaseSensitivity(Qt::CaseSensitive);
}

}  // namespace vardes::ui
