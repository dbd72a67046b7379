/*
 * Lets the user pick a day plan and shows its name, dates and periods. The constructor builds the
 * widgets and fills them through FormActivate, which runs again at each showing; a change in the
 * combo box refreshes the details. A combo box row is also the index into planes_, so both must
 * keep the same order. The choice is not stored apart: Resultado reads it from the combo box.
 */
#include "transfer/yedra/ui/plantillas.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/text.h"
#include "transfer/common/codigos.h"

namespace vardes::transfer::yedra::ui {

namespace {
// fromStdString expects UTF-8, so Windows-1252 text must be converted first or accented letters
// would be garbled.
QString Texto(const std::string& cp1252) {
  return QString::fromStdString(text::cp1252ToUtf8(cp1252));
}
}  // namespace

TPlantillas::TPlantillas(const std::vector<PlanYedra>& planes, QWidget* padre) : QDialog(padre), planes_(planes) {
  setObjectName("TPlantillas");
  setWindowTitle("Plantillas Horarias");
  auto* capa = new QVBoxLayout(this);
  auto* texto1 = new QLabel("Seleccione la Plantilla Horaria que quiere aplicar a su Horario en Vardewin.", this);
  auto* texto2 = new QLabel(
      "Las Horas de la Plantilla del día seleccionado, se propagarán sobre todos los días de las Semana.", this);
  texto1->setWordWrap(true);
  texto2->setWordWrap(true);
  QFont negrita = texto1->font();
  negrita.setBold(true);
  texto1->setFont(negrita);
  capa->addWidget(texto1);
  capa->addWidget(texto2);

  auto* rejilla = new QGridLayout;
  ComboBoxPlantilla = new QComboBox(this);
  ComboBoxPlantilla->setObjectName("ComboBoxPlantilla");
  LabelNombre = new QLabel("-", this);
  LabelNombre->setObjectName("LabelNombre");
  LabelPlanFec1 = new QLabel("-", this);
  LabelPlanFec1->setObjectName("LabelPlanFec1");
  LabelPlanFec2 = new QLabel("-", this);
  LabelPlanFec2->setObjectName("LabelPlanFec2");
  rejilla->addWidget(new QLabel("Plantilla:", this), 0, 0);
  rejilla->addWidget(ComboBoxPlantilla, 0, 1);
  rejilla->addWidget(new QLabel("Nombre:", this), 1, 0);
  rejilla->addWidget(LabelNombre, 1, 1);
  rejilla->addWidget(new QLabel("Desde:", this), 2, 0);
  rejilla->addWidget(LabelPlanFec1, 2, 1);
  rejilla->addWidget(new QLabel("Hasta:", this), 3, 0);
  rejilla->addWidget(LabelPlanFec2, 3, 1);
  capa->addLayout(rejilla);

  capa->addWidget(new QLabel("HORAS", this));
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  capa->addWidget(ListBox1, 1);

  auto* continuar = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "Continuar", this);
  continuar->setObjectName("BitBtnContinuar");
  continuar->setDefault(true);
  auto* botones = new QDialogButtonBox(this);
  botones->addButton(continuar, QDialogButtonBox::AcceptRole);
  capa->addWidget(botones);
  connect(continuar, &QPushButton::clicked, this, &QDialog::accept);
  connect(ComboBoxPlantilla, &QComboBox::currentIndexChanged, this, [this] { ComboBoxPlantillaChange(); });
  resize(460, 420);
  // Runs last because it writes to widgets that must all exist by now; it also lets Resultado
  // answer before the first showing.
  FormActivate();
}

// Every showing starts again on the first plan.
void TPlantillas::showEvent(QShowEvent* e) {
  FormActivate();
  QDialog::showEvent(e);
}

void TPlantillas::FormActivate() {
  // clear() and the first addItem change the current index; with signals blocked, the details are
  // refreshed just once, by the call at the end.
  ComboBoxPlantilla->blockSignals(true);
  ComboBoxPlantilla->clear();
  // With fewer than two plans the combo box stays empty, its index is -1 and the details remain
  // "-".
  if (planes_.size() > 1)
    for (const PlanYedra& p : planes_) ComboBoxPlantilla->addItem(Texto(p.clave));
  ComboBoxPlantilla->setCurrentIndex(0);
  ComboBoxPlantilla->blockSignals(false);
  ComboBoxPlantillaChange();
}

// Resets the details first, so an index without a plan does not leave the previous plan's data on
// view.
void TPlantillas::ComboBoxPlantillaChange() {
  LabelNombre->setText("-");
  LabelPlanFec1->setText("-");
  LabelPlanFec2->setText("-");
  ListBox1->clear();
  int i = ComboBoxPlantilla->currentIndex();
  if (i < 0 || static_cast<std::size_t>(i) >= planes_.size()) return;
  const PlanYedra& p = planes_[static_cast<std::size_t>(i)];
  LabelNombre->setText(Texto(p.nombre));
  LabelPlanFec1->setText(Texto(p.inicio));
  LabelPlanFec2->setText(Texto(p.fin));
  for (const std::string& h : p.horas) ListBox1->addItem(Texto(h));
}

// Converts the key back to Windows-1252, the reverse of Texto. How the dialog was closed plays no
// part.
std::string TPlantillas::Resultado() const {
  return SinBlancosNiControles(text::utf8ToCp1252(ComboBoxPlantilla->currentText().toStdString()));
}

}  // namespace vardes::transfer::yedra::ui
