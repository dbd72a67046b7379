/*
 * Fills the incidents dialog entirely in its constructor: the rows are read once through
 * LeerIncidencias and copied into the table, so an open window does not follow later changes.
 * Printing goes out through the static ImprimirIncidencias, one hook shared by all instances,
 * which has to be set before a dialog is built for its button to be enabled.
 */
#include "generation/ui/form_incidencias.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "tables/incidencias.h"

namespace vardes::ui {

std::function<void(TFormIncidencias&)> TFormIncidencias::ImprimirIncidencias;

TFormIncidencias::TFormIncidencias(QWidget* padre, TDataMod& tablas) : QDialog(padre), tablas_(tablas) {
  setObjectName("FormIncidencias");
  setWindowTitle("Incidencias en la generación");

  auto* panel = new QLabel("Durante la generación se han producido algunas incidencias", this);
  panel->setObjectName("Panel1");
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setMargin(8);

  wwDBGrid1 = new QTableWidget(this);
  wwDBGrid1->setObjectName("wwDBGrid1");
  wwDBGrid1->setColumnCount(1);
  wwDBGrid1->setHorizontalHeaderLabels({"Advertencias"});
  wwDBGrid1->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  wwDBGrid1->setAlternatingRowColors(true);
  wwDBGrid1->setWordWrap(true);
  wwDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  wwDBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // TEXTO, 200 characters wide.
  wwDBGrid1->setColumnWidth(0, wwDBGrid1->fontMetrics().averageCharWidth() * 200);
  const std::vector<FilaIncidencia> filas = LeerIncidencias(tablas_);
  // The rows must exist before the loop, because setItem does not place an item outside the
  // table's current size.
  wwDBGrid1->setRowCount(int(filas.size()));
  for (int i = 0; i < int(filas.size()); ++i)
    wwDBGrid1->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(filas[std::size_t(i)].Texto)));

  BImprimir = new QPushButton("&Imprimir", this);
  BImprimir->setObjectName("BImprimir");
  // Decided once, here: setting the hook later does not enable the button of a dialog already
  // built.
  BImprimir->setEnabled(static_cast<bool>(ImprimirIncidencias));
  connect(BImprimir, &QPushButton::clicked, this, &TFormIncidencias::BImprimirClick);
  BCerrar = new QPushButton("&Cerrar", this);
  BCerrar->setObjectName("BCerrar");
  BCerrar->setDefault(true);
  connect(BCerrar, &QPushButton::clicked, this, &QDialog::reject);

  auto* pie = new QHBoxLayout;
  pie->addStretch();
  pie->addWidget(BImprimir);
  pie->addWidget(BCerrar);
  auto* capa = new QVBoxLayout(this);
  capa->addWidget(panel);
  // Stretch 1 gives the table the spare height when the dialog grows.
  capa->addWidget(wwDBGrid1, 1);
  capa->addLayout(pie);
  resize(640, 360);
}

void TFormIncidencias::BImprimirClick() {
  // Tested again because this method is public and the hook can change after construction; calling
  // an empty std::function throws.
  if (ImprimirIncidencias) ImprimirIncidencias(*this);
}

}  // namespace vardes::ui
