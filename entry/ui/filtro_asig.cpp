/*
 * Lets the user give a value for each listed field of a subject line and turns those values into a
 * row filter. The widgets are only a working copy: Ejecutar loads them from the public criteria
 * and writes them back only when the dialog is accepted. Aplicar installs a predicate in the table
 * that joins these criteria with the filter of the combos, so a row must pass both. The predicate
 * holds copies, so a change of criteria or combos reaches the table only through another call of
 * Aplicar.
 */
#include "entry/ui/filtro_asig.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "entry/ui/marco_comun.h"

namespace vardes::ui {

using namespace marco;

namespace {

// Row i of the criteria table stands for CAMPOS[i]; Mostrar and Tomar rely on that match. A
// criterion on a field outside this list is not shown and disappears when the dialog is accepted.
const char* const CAMPOS[] = {"N",     "ASIG",  "GRUP",    "PROF",     "AULA0",   "AULA1",  "AULA2",
                              "AULA3", "AULA4", "ACTIV",   "EDIFICIO", "NALUM",   "NHORAS", "SESI",
                              "TIPO",  "NCON",  "SESICON", "NCONFLEX", "NIVELCON"};

}  // namespace

TFiltroAsig::TFiltroAsig(QWidget* padre) : QDialog(padre) {
  setObjectName("wwFilterDialogAsig");
  setWindowTitle("Filtrar asignaturas");
  auto* capa = new QVBoxLayout(this);
  tabla_ = new QTableWidget(static_cast<int>(std::size(CAMPOS)), 2, this);
  tabla_->setObjectName("TablaCriterios");
  tabla_->verticalHeader()->hide();
  tabla_->horizontalHeader()->setStretchLastSection(true);
  for (int i = 0; i < tabla_->rowCount(); ++i) {
    auto* campo = new QTableWidgetItem(CAMPOS[i]);
    campo->setFlags(Qt::ItemIsEnabled);
    tabla_->setItem(i, 0, campo);
    // Each value cell gets its item here because Mostrar, Tomar and the clear button use item(i,
    // 1) without testing for null.
    tabla_->setItem(i, 1, new QTableWidgetItem());
  }
  capa->addWidget(tabla_, 1);
  auto* grupo = new QGroupBox(this);
  grupo->setObjectName("GBTipoBusqueda");
  auto* capaGrupo = new QVBoxLayout(grupo);
  tipo_ = new QButtonGroup(this);
  // The button ids 0, 1 and 2 are the values of Tipo in its declared order, and Mostrar and Tomar
  // cast between them; a new order here needs the same one in the enum.
  const char* nombres[] = {"RBExacta", "RBComienzo", "RBParcial"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(grupo);
    b->setObjectName(nombres[i]);
    tipo_->addButton(b, i);
    capaGrupo->addWidget(b);
  }
  mayusculas_ = new QCheckBox(grupo);
  mayusculas_->setObjectName("CBMayusculas");
  capaGrupo->addWidget(mayusculas_);
  capa->addWidget(grupo);
  auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  botones->setObjectName("Botones");
  auto* limpiar = botones->addButton("Limpiar", QDialogButtonBox::ResetRole);
  limpiar->setObjectName("BLimpiar");
  // Only the cells are emptied: Condiciones keeps the old criteria until the dialog is accepted,
  // so cancelling afterwards loses nothing. The kind of match and the case box stay as they are.
  connect(limpiar, &QPushButton::clicked, this, [this] {
    for (int i = 0; i < tabla_->rowCount(); ++i) tabla_->item(i, 1)->setText(QString());
  });
  connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
  capa->addWidget(botones);
  resize(420, 560);
  Traducir();
}

void TFiltroAsig::Traducir() {
  tabla_->setHorizontalHeaderLabels(
      {Tr("SwwBuscarCar", "&Buscar caracteres").remove('&'), Tr("SwwValorCampo", "&Valor del campo").remove('&')});
  findChild<QGroupBox*>("GBTipoBusqueda")->setTitle(Tr("SwwTipoBusqueda", "Tipo de Búsqueda"));
  tipo_->button(0)->setText(Tr("SwwCoincExacta", "coincidencia &Exacta"));
  tipo_->button(1)->setText(Tr("SwwParcialComienzo", "&Parcial al comienzo"));
  tipo_->button(2)->setText(Tr("SwwParcial", "Parcial &cualquier lugar"));
  mayusculas_->setText(Tr("SwwSensiMayusc", "Sensible mayúsculas"));
  if (auto* b = findChild<QPushButton*>("BLimpiar")) b->setText(Tr("SwwLimpiar", "Limpiar"));
}

// Must be paired with Restaurar: a second call in between would replace the kept criteria with the
// list already emptied.
void TFiltroAsig::Apartar() {
  apartadas_ = Condiciones;
  if (apartadas_.size() > 20) apartadas_.resize(20);
  Condiciones.clear();
}

void TFiltroAsig::Restaurar() {
  Condiciones = apartadas_;
  apartadas_.clear();
}

namespace {

// The criteria are joined by "and", so an empty list passes each row. Both sides are trimmed
// before comparing. For example, "ma" without regard to case becomes "MA": against "Marta"
// (compared as "MARTA") it passes as Comienzo and fails as Exacta.
bool CumpleCriterios(const std::vector<TFiltroAsig::Condicion>& condiciones, TFiltroAsig::Tipo tipo, bool mayusculas,
                     const dbf::RowView& r) {
  for (const TFiltroAsig::Condicion& c : condiciones) {
    QString v = DesdeTabla(r.view(r.fieldIndex(c.Campo))).trimmed();
    QString buscado = c.Valor.trimmed();
    if (!mayusculas) {
      v = v.toUpper();
      buscado = buscado.toUpper();
    }
    const bool vale = tipo == TFiltroAsig::Tipo::Exacta     ? v == buscado
                      : tipo == TFiltroAsig::Tipo::Comienzo ? v.startsWith(buscado)
                                                            : v.contains(buscado);
    if (!vale) return false;
  }
  return true;
}

}  // namespace

bool TFiltroAsig::Cumple(const dbf::RowView& r) const {
  return CumpleCriterios(Condiciones, TipoBusqueda, Mayusculas, r);
}

void TFiltroAsig::Aplicar(TablaDatos& t) const {
  if (Condiciones.empty() && !combos_) {
    t.SetFiltrado(false);
    t.SetFiltro(nullptr);
    return;
  }
  // Everything is captured by value, so the filter keeps working while the dialog's fields are
  // edited or after the dialog is gone.
  t.SetFiltro([combos = combos_, condiciones = Condiciones, tipo = TipoBusqueda,
               mayusculas = Mayusculas](const dbf::RowView& r) {
    return (!combos || combos(r)) && CumpleCriterios(condiciones, tipo, mayusculas, r);
  });
  t.SetFiltrado(true);
}

void TFiltroAsig::Mostrar() {
  for (int i = 0; i < tabla_->rowCount(); ++i) {
    QString valor;
    // Fields without a criterion get a blank cell, which also wipes text left from a cancelled
    // run.
    for (const Condicion& c : Condiciones)
      if (c.Campo == CAMPOS[i]) valor = c.Valor;
    tabla_->item(i, 1)->setText(valor);
  }
  tipo_->button(static_cast<int>(TipoBusqueda))->setChecked(true);
  mayusculas_->setChecked(Mayusculas);
}

void TFiltroAsig::Tomar() {
  Condiciones.clear();
  for (int i = 0; i < tabla_->rowCount(); ++i) {
    const QString valor = tabla_->item(i, 1)->text();
    // A value of blanks alone makes no criterion. Other values are stored as typed and trimmed
    // only when compared.
    if (!valor.trimmed().isEmpty()) Condiciones.push_back({CAMPOS[i], valor});
  }
  // checkedId() gives -1 when no button is checked; that becomes 0, Exacta.
  TipoBusqueda = static_cast<Tipo>(std::max(0, tipo_->checkedId()));
  Mayusculas = mayusculas_->isChecked();
}

int TFiltroAsig::Ejecutar(Dialogos& dialogos) {
  Traducir();
  Mostrar();
  const int r = dialogos.ejecutar(this);
  if (r == QDialog::Accepted) Tomar();
  return r;
}

}  // namespace vardes::ui
