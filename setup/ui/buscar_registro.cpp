/*
 * Shows a table's rows in tag order and lets the user pick one by typing the start of its key or
 * by clicking. The constructor copies the rows into the widget and their keys into claves_, and
 * the table is closed again before the dialog is used. Buscar and Clave then work from claves_
 * alone, which relies on row i of the widget being entry i of claves_; sorting or removing rows in
 * the widget would break that.
 */
#include "setup/ui/buscar_registro.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "entry/ui/marco_comun.h"
#include "platform/dbf/table.h"
#include "platform/text.h"

namespace vardes::ui {

using marco::DesdeTabla;

TBuscarRegistro::TBuscarRegistro(const std::filesystem::path& tabla, const char* tag, std::vector<Columna> columnas,
                                 const QString& titulo, const std::string& actual, QWidget* padre)
    : QDialog(padre) {
  setWindowTitle(titulo);
  texto_ = new QLineEdit(this);
  texto_->setObjectName("EditBuscar");
  filas_ = new QTableWidget(this);
  filas_->setObjectName("RejillaBuscar");
  filas_->setColumnCount(static_cast<int>(columnas.size()));
  filas_->setSelectionBehavior(QAbstractItemView::SelectRows);
  filas_->setSelectionMode(QAbstractItemView::SingleSelection);
  filas_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  filas_->verticalHeader()->hide();
  filas_->horizontalHeader()->setStretchLastSection(true);
  QStringList titulos;
  for (const Columna& c : columnas) titulos << c.Titulo;
  filas_->setHorizontalHeaderLabels(titulos);
  if (dbf::Table::exists(tabla)) {
    dbf::Table t(tabla);
    t.setTag(tag);
    for (t.first(); !t.eof(); t.next()) {
      const int fila = filas_->rowCount();
      filas_->insertRow(fila);
      for (std::size_t c = 0; c < columnas.size(); ++c)
        filas_->setItem(fila, static_cast<int>(c),
                        new QTableWidgetItem(DesdeTabla(t.row().asString(columnas[c].Campo))));
      // The tag's name is also used as a field name, so the tag passed in must be called like the
      // field it orders by. The key is kept as the table gives it, in Windows-1252, and not as the
      // displayed text.
      claves_.push_back(std::string(t.row().asString(tag)));
    }
  }
  // There is no break, so among equal keys the last one ends up selected.
  for (std::size_t i = 0; i < claves_.size(); ++i)
    if (claves_[i] == actual) filas_->selectRow(static_cast<int>(i));
  // Without a match for the initial key the first row is chosen, so that OK has a key to give
  // unless the table is empty.
  if (!filas_->selectionModel()->hasSelection() && !claves_.empty()) filas_->selectRow(0);
  // textEdited reports only what the user types, not text set by code.
  connect(texto_, &QLineEdit::textEdited, this, [this](const QString& t) { Buscar(t); });
  connect(filas_, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
  auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* arriba = new QHBoxLayout;
  arriba->addWidget(new QLabel("Buscar:", this));
  arriba->addWidget(texto_, 1);
  auto* capa = new QVBoxLayout(this);
  capa->addLayout(arriba);
  capa->addWidget(filas_, 1);
  capa->addWidget(botones);
  resize(420, 360);
}

// Both sides are put in upper case in Windows-1252, and rfind with position 0 tests only the start
// of the key: "ma" finds "MAT" but not "GMA". Empty text matches the first row. When nothing
// matches, the earlier selection stays.
bool TBuscarRegistro::Buscar(const QString& texto) {
  const std::string buscado = text::toUpper1252(marco::ParaTabla(texto));
  for (std::size_t i = 0; i < claves_.size(); ++i)
    if (text::toUpper1252(claves_[i]).rfind(buscado, 0) == 0) {
      filas_->selectRow(static_cast<int>(i));
      filas_->scrollToItem(filas_->item(static_cast<int>(i), 0));
      return true;
    }
  return false;
}

std::string TBuscarRegistro::Clave() const {
  const QModelIndexList sel = filas_->selectionModel()->selectedRows();
  if (sel.isEmpty()) return {};
  return claves_[static_cast<std::size_t>(sel.first().row())];
}

}  // namespace vardes::ui
