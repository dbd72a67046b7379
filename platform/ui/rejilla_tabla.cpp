#include "platform/ui/rejilla_tabla.h"

#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTimer>
#include <algorithm>

namespace vardes::ui {

RejillaTabla::RejillaTabla(dbf::Table& tabla, std::vector<ColumnaRejilla> columnas, const QString& nombre,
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
      emit TituloPulsado(QString::fromStdString(modelo_->CampoDe(columna)));
  });
  connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    if (!menuFilas_) return;
    setFocus();
    menuFilas_->popup(viewport()->mapToGlobal(p));
  });
  // The current row survives a refresh: the table's row, wherever it now
  // stands; a row being inserted stays current while it is (moving the
  // table's cursor would drop it).
  connect(modelo_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    if (!filaDeTabla_) SincronizarCursor();
    marca_ = Tabla().isOpen() && Tabla().state() != dbf::Table::State::Insert ? Tabla().bookmark() : dbf::Bookmark{};
    columna_ = std::max(0, currentIndex().column());
  });
  connect(modelo_, &QAbstractItemModel::modelReset, this, [this] {
    if (const int nueva = modelo_->FilaNueva(); nueva >= 0) {
      setCurrentIndex(modelo_->index(nueva, std::clamp(columna_, 0, std::max(0, modelo_->columnCount() - 1))));
      return;
    }
    if (Tabla().isOpen() && !marca_.empty() && Tabla().bookmarkValid(marca_) && Tabla().gotoBookmark(marca_))
      SeguirCursor();
  });
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& actual, const QModelIndex& anterior) {
            // Leaving a new row nobody typed into drops it: it is never stored.
            const int nueva = modelo_->FilaNueva();
            if (nueva >= 0 && anterior.isValid() && anterior.row() == nueva && actual.row() != nueva) Tabla().cancel();
            emit FilaCambiada();
          });
  // A column resized by hand keeps its width (hiding and showing a column
  // passes through 0 and is no such resize).
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int columna, int antes, int ahora) {
    if (!ajustando_ && antes > 0 && ahora > 0) anchosMano_[columna] = ahora;
  });
  AjustarAnchos();
}

void RejillaTabla::PonerMenuFilas(QMenu* menu) {
  menuFilas_ = menu;
  for (QAction* a : menu->actions()) addAction(a);
}

void RejillaTabla::SincronizarCursor() {
  if (!Tabla().isOpen()) return;
  // While a row shown new is being inserted, the cursor is where it must be.
  if (modelo_->MuestraFilaNueva() && Tabla().state() == dbf::Table::State::Insert) return;
  // The row the grid shows there, wherever an edit has since moved it in the order.
  const int fila = modelo_->FilaEnTabla(currentIndex().isValid() ? currentIndex().row() : 0);
  if (!Tabla().moveToRow(fila)) Tabla().first();
}

void RejillaTabla::SeguirCursor() {
  if (!Tabla().isOpen()) return;
  const int fila = Tabla().rowIndex();
  if (fila < 0) return;
  const int columna = std::clamp(currentIndex().isValid() ? currentIndex().column() : columna_, 0,
                                 std::max(0, modelo_->columnCount() - 1));
  setCurrentIndex(modelo_->index(fila, columna));
}

std::string RejillaTabla::CampoActual() const {
  return currentIndex().isValid() ? modelo_->CampoDe(currentIndex().column()) : std::string();
}

void RejillaTabla::IrACampo(std::string_view campo) {
  const int columna = modelo_->ColumnaDe(campo);
  // An open cell editor keeps its cell.
  if (columna < 0 || state() == QAbstractItemView::EditingState) return;
  const int fila =
      currentIndex().isValid() ? currentIndex().row() : std::max(0, Tabla().isOpen() ? Tabla().rowIndex() : 0);
  columna_ = columna;
  if (fila < modelo_->rowCount()) setCurrentIndex(modelo_->index(fila, columna));
}

void RejillaTabla::AjustarAnchos() {
  const QFontMetrics letra = fontMetrics();
  const int caracter = letra.averageCharWidth();
  const QFontMetrics titulos(horizontalHeader()->font());
  ajustando_ = true;
  for (int i = 0; i < modelo_->columnCount(); ++i) {
    if (const auto mano = anchosMano_.find(i); mano != anchosMano_.end()) {
      setColumnWidth(i, mano->second);
      continue;
    }
    const ColumnaRejilla& c = modelo_->Columnas()[static_cast<std::size_t>(i)];
    int ancho = c.Ancho * caracter + 12;
    for (const QString& linea : QString(c.Titulo).split('~'))
      ancho = std::max(ancho, titulos.horizontalAdvance(linea) + 14);
    if (c.Codigo)
      for (int fila = 0; fila < modelo_->rowCount(); ++fila)
        ancho = std::max(ancho, letra.horizontalAdvance(modelo_->Texto(fila, i)) + 12);
    setColumnWidth(i, ancho);
  }
  ajustando_ = false;
}

void RejillaTabla::changeEvent(QEvent* e) {
  QTableView::changeEvent(e);
  if (e->type() == QEvent::FontChange) AjustarAnchos();
}

void RejillaTabla::focusInEvent(QFocusEvent* e) {
  QTableView::focusInEvent(e);
  emit Entrada();
}

void RejillaTabla::paintEvent(QPaintEvent* e) {
  // A table rebuilt, reordered or filtered by code shows itself again at the
  // next turn of the event loop; meanwhile the rows that still exist paint.
  if (modelo_->Desfasado() && !refrescoPedido_ && state() != QAbstractItemView::EditingState) {
    refrescoPedido_ = true;
    QTimer::singleShot(0, this, [this] {
      refrescoPedido_ = false;
      if (modelo_->Desfasado() && state() != QAbstractItemView::EditingState) modelo_->Refrescar();
    });
  }
  QTableView::paintEvent(e);
}

}  // namespace vardes::ui
