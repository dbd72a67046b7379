/*
 * Shows a table as an editable grid, with the model's one table cursor serving both reading and
 * writing. Since painting a cell moves that cursor, each read, edit or deletion first moves it to
 * its own row. An edit goes from the delegate's line editor to setData, which checks the mask,
 * posts the row and signals the change. The navigator only changes the grid's current cell; it
 * doesn't touch the table. Text is Windows-1252 in the table and Unicode in the widgets, converted
 * on the way in and out.
 */
#include "transfer/common/ui/rejilla.h"

#include <QApplication>
#include <QBrush>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QToolButton>

#include "platform/text.h"

namespace vardes::transfer::ui {

namespace {

QString Texto(std::string_view cp1252) {
  return QString::fromStdString(text::cp1252ToUtf8(cp1252));
}

// Editors cut to the field's width and held to the column's mask; Enter
// commits and moves on to the next column.
class Delegado : public QStyledItemDelegate {
 public:
  Delegado(const ModeloTabla* modelo, QObject* padre) : QStyledItemDelegate(padre), modelo_(modelo) {}

  QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex& indice) const override {
    auto* editor = new QLineEdit(padre);
    // Windows-1252 keeps one byte per character, so the field's width is also the number of
    // letters that fit, accented ones included.
    editor->setMaxLength(modelo_->AnchoCampo(indice.column()));
    const ColumnaRejilla& c = modelo_->Columnas()[static_cast<std::size_t>(indice.column())];
    // The validator still lets a partly typed value stand in the editor; setData makes the final
    // check when it is committed.
    if (!c.mascara.isEmpty())
      editor->setValidator(new QRegularExpressionValidator(QRegularExpression(c.mascara), editor));
    return editor;
  }

  bool eventFilter(QObject* objeto, QEvent* e) override {
    auto* editor = qobject_cast<QWidget*>(objeto);
    if (editor && e->type() == QEvent::KeyPress) {
      int tecla = static_cast<QKeyEvent*>(e)->key();
      if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        // The commit comes before the close because closing discards the editor. Returning true
        // keeps the key from the editor's own handling of Enter.
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(objeto, e);
  }

 private:
  const ModeloTabla* modelo_;
};

}  // namespace

ModeloTabla::ModeloTabla(const std::filesystem::path& tabla, std::vector<ColumnaRejilla> columnas, QObject* padre)
    : QAbstractTableModel(padre), tabla_(tabla), columnas_(std::move(columnas)) {}

// A valid parent means a cell, and cells of a flat table have no children.
int ModeloTabla::rowCount(const QModelIndex& padre) const {
  return padre.isValid() || !tabla_.isOpen() ? 0 : tabla_.rowCount();
}

int ModeloTabla::columnCount(const QModelIndex& padre) const {
  return padre.isValid() ? 0 : static_cast<int>(columnas_.size());
}

// Display and editing get the same text. A fixed column keeps its button colour even on alternate
// rows, whose grey falls on odd indexes: the second row, the fourth and so on.
QVariant ModeloTabla::data(const QModelIndex& indice, int rol) const {
  if (!indice.isValid() || !tabla_.isOpen()) return {};
  const ColumnaRejilla& c = columnas_[static_cast<std::size_t>(indice.column())];
  if (rol == Qt::DisplayRole || rol == Qt::EditRole) {
    if (!tabla_.moveToRow(indice.row())) return {};
    return Texto(tabla_.field(c.campo.toStdString()).asString());
  }
  if (rol == Qt::BackgroundRole) {
    if (c.fija) return QApplication::palette().brush(QPalette::Button);
    if (alternas_ && indice.row() % 2 == 1) return QBrush(QColor(192, 192, 192));
  }
  return {};
}

bool ModeloTabla::setData(const QModelIndex& indice, const QVariant& valor, int rol) {
  if (rol != Qt::EditRole || !indice.isValid() || !tabla_.isOpen()) return false;
  const ColumnaRejilla& c = columnas_[static_cast<std::size_t>(indice.column())];
  QString v = valor.toString();
  // The group makes the anchors hold for the whole mask: with "1|2", a bare "^1|2$" would accept
  // "12", while "^(?:1|2)$" refuses it.
  if (c.fija || (!c.mascara.isEmpty() && !QRegularExpression("^(?:" + c.mascara + ")$").match(v).hasMatch()))
    return false;
  if (!tabla_.moveToRow(indice.row())) return false;
  tabla_.edit();
  tabla_.field(c.campo.toStdString()).setString(text::utf8ToCp1252(v.toStdString()));
  // When the post fails, dataChanged isn't emitted and the view is told that the edit was not
  // taken.
  if (!tabla_.post()) return false;
  emit dataChanged(indice, indice);
  return true;
}

// Gives 0 for a closed table or a field it doesn't have, and an editor of length 0 takes no text.
int ModeloTabla::AnchoCampo(int columna) const {
  if (!tabla_.isOpen()) return 0;
  int i = tabla_.fieldIndex(columnas_[static_cast<std::size_t>(columna)].campo.toStdString());
  return i < 0 ? 0 : tabla_.fieldInfo(i).width;
}

Qt::ItemFlags ModeloTabla::flags(const QModelIndex& indice) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(indice);
  if (indice.isValid() && !columnas_[static_cast<std::size_t>(indice.column())].fija) f |= Qt::ItemIsEditable;
  return f;
}

QVariant ModeloTabla::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
  if (orientacion != Qt::Horizontal || rol != Qt::DisplayRole || seccion < 0 ||
      seccion >= static_cast<int>(columnas_.size()))
    return QAbstractTableModel::headerData(seccion, orientacion, rol);
  const ColumnaRejilla& c = columnas_[static_cast<std::size_t>(seccion)];
  return c.titulo.isEmpty() ? c.campo : c.titulo;
}

// A range that isn't wholly inside the table is refused before anything is deleted. The loop
// deletes at the same position each time, counting on the later rows to move up: for rows 2 to 4
// it deletes row 2 three times.
bool ModeloTabla::removeRows(int fila, int cuantas, const QModelIndex& padre) {
  if (padre.isValid() || fila < 0 || cuantas < 1 || fila + cuantas > rowCount()) return false;
  beginRemoveRows(padre, fila, fila + cuantas - 1);
  for (int i = 0; i < cuantas; ++i)
    if (tabla_.moveToRow(fila)) tabla_.deleteRow();
  endRemoveRows();
  return true;
}

void ModeloTabla::Cerrar() {
  // The reset makes attached views drop their indexes and ask again for the row count, which is
  // now 0; the columns remain.
  beginResetModel();
  tabla_.close();
  endResetModel();
}

Rejilla::Rejilla(ModeloTabla* modelo, QWidget* padre) : QTableView(padre), modelo_(modelo) {
  // The model has to be set before the column widths and the current cell, which refer to its
  // columns and rows.
  setModel(modelo);
  // A view doesn't own its delegate; the parent given here is what deletes it.
  setItemDelegate(new Delegado(modelo, this));
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::AllEditTriggers);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  int caracter = fontMetrics().averageCharWidth();
  for (std::size_t i = 0; i < modelo->Columnas().size(); ++i) {
    const ColumnaRejilla& c = modelo->Columnas()[i];
    // The wider of the cells and the heading wins: 10 characters of 7 pixels give 82, but a
    // heading of 90 pixels needs 106.
    int ancho = std::max(c.ancho * caracter + 12,
                         fontMetrics().horizontalAdvance(c.titulo.isEmpty() ? c.campo : c.titulo) + 16);
    setColumnWidth(static_cast<int>(i), ancho);
  }
  horizontalHeader()->setStretchLastSection(true);
  if (modelo->rowCount() > 0) {
    // The cursor starts on the first editable column of the first row; when the columns are all
    // fixed, no cell is made current.
    for (int i = 0; i < modelo->columnCount(); ++i)
      if (!modelo->Columnas()[static_cast<std::size_t>(i)].fija) {
        setCurrentIndex(modelo->index(0, i));
        break;
      }
  }
}

void Rejilla::keyPressEvent(QKeyEvent* e) {
  // Without the permission or a current cell, the key goes on to the view's usual handling.
  if (borrar_ && e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ControlModifier) && currentIndex().isValid()) {
    modelo_->removeRows(currentIndex().row(), 1);
    return;
  }
  QTableView::keyPressEvent(e);
}

Navegador::Navegador(Rejilla* rejilla, QWidget* padre) : QWidget(padre) {
  auto* fila = new QHBoxLayout(this);
  fila->setContentsMargins(0, 0, 0, 0);
  fila->setSpacing(2);
  struct Boton {
    const char* nombre;
    const char* texto;
    const char* ayuda;
  };
  const Boton botones[] = {{"Primero", "|<", "Primera fila"},
                           {"Anterior", "<", "Fila anterior"},
                           {"Siguiente", ">", "Fila siguiente"},
                           {"Ultimo", ">|", "Última fila"}};
  for (const Boton& b : botones) {
    auto* boton = new QToolButton(this);
    boton->setObjectName(QString("Navegador") + b.nombre);
    boton->setText(b.texto);
    boton->setToolTip(QString::fromUtf8(b.ayuda));
    fila->addWidget(boton);
    QString nombre = b.nombre;
    // The grid is captured by pointer, so it has to live as long as the buttons can be clicked.
    connect(boton, &QToolButton::clicked, this, [rejilla, nombre] {
      int filas = rejilla->model()->rowCount();
      if (filas == 0) return;
      // With no current cell, row and column are -1 and count as 0, so "Siguiente" then goes to
      // row 1. Moves stop at the ends: in 5 rows, "Siguiente" on row 4 gives min(5, 4) = 4. The
      // column is kept.
      int actual = std::max(rejilla->currentIndex().row(), 0), columna = std::max(rejilla->currentIndex().column(), 0);
      int destino = nombre == "Primero"    ? 0
                    : nombre == "Ultimo"   ? filas - 1
                    : nombre == "Anterior" ? std::max(actual - 1, 0)
                                           : std::min(actual + 1, filas - 1);
      rejilla->setCurrentIndex(rejilla->model()->index(destino, columna));
      rejilla->setFocus();
    });
  }
  fila->addStretch();
}

}  // namespace vardes::transfer::ui
