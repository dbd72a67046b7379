/*
 * Shows a ModeloTabla in a table view and keeps two positions in step: the view's current cell and
 * the table's cursor. SincronizarCursor carries the cell to the cursor, SeguirCursor the cursor to
 * the cell, and a model reset uses both to find the current row again by its bookmark. Header
 * clicks, row changes and focus go out as signals.
 */
#include "organizer/ui/rejilla.h"

#include <QHeaderView>
#include <QMenu>

namespace vardes::grupos::ui {

RejillaGrupos::RejillaGrupos(dbf::Table& tabla, std::vector<ColumnaRejilla> columnas, const QString& nombre,
                             QWidget* padre)
    : QTableView(padre), modelo_(new ModeloTabla(tabla, std::move(columnas), this)) {
  setObjectName(nombre);
  setModel(modelo_);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->hide();
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
    if (columna >= 0 && columna < modelo_->columnCount())
      emit TituloPulsado(QString::fromStdString(modelo_->Columnas()[static_cast<std::size_t>(columna)].Campo));
  });
  connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    if (!menuFilas_) return;
    setFocus();
    menuFilas_->popup(viewport()->mapToGlobal(p));
  });
  // The current row survives a refresh: the table's row, wherever it now stands.
  connect(modelo_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    // Drawing cells moves the cursor about, so it is put back on the current row before the
    // bookmark is taken. The column is saved too, as the reset clears the current cell; -1 becomes
    // 0.
    SincronizarCursor();
    marca_ = Tabla().isOpen() ? Tabla().bookmark() : dbf::Bookmark{};
    columna_ = std::max(0, currentIndex().column());
  });
  // Connected after setModel, so the view's own reset has already run and does not undo the new
  // current cell.
  connect(modelo_, &QAbstractItemModel::modelReset, this, [this] {
    if (Tabla().isOpen() && !marca_.empty() && Tabla().gotoBookmark(marca_)) SeguirCursor();
  });
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { emit FilaCambiada(); });
  AjustarAnchos();
}

// Adding the actions to the grid as well lets their shortcuts work without opening the menu.
void RejillaGrupos::PonerMenuFilas(QMenu* menu) {
  menuFilas_ = menu;
  for (QAction* a : menu->actions()) addAction(a);
}

void RejillaGrupos::SincronizarCursor() {
  if (!Tabla().isOpen()) return;
  const int fila = currentIndex().isValid() ? currentIndex().row() : 0;
  if (!Tabla().moveToRow(fila)) Tabla().first();
}

void RejillaGrupos::SeguirCursor() {
  const int fila = Tabla().rowIndex();
  if (fila < 0) return;
  setCurrentIndex(modelo_->index(fila, std::min(columna_, modelo_->columnCount() - 1)));
}

void RejillaGrupos::AjustarAnchos() {
  const int caracter = fontMetrics().averageCharWidth();
  const QFontMetrics titulos(horizontalHeader()->font());
  for (int i = 0; i < modelo_->columnCount(); ++i) {
    const ColumnaRejilla& c = modelo_->Columnas()[static_cast<std::size_t>(i)];
    // The widest need wins: with 7-pixel characters an Ancho of 5 asks for 47, but a title line of
    // 60 pixels asks for 74.
    int ancho = c.Ancho * caracter + 12;
    for (const QString& linea : QString(c.Titulo).split('~'))
      ancho = std::max(ancho, titulos.horizontalAdvance(linea) + 14);
    setColumnWidth(i, ancho);
  }
}

void RejillaGrupos::focusInEvent(QFocusEvent* e) {
  QTableView::focusInEvent(e);
  emit Entrada();
}

}  // namespace vardes::grupos::ui
