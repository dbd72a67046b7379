/*
 * Shows the class-hour table in a grid where the user corrects the start hours, and lets go of the
 * table on "Aceptar". The model, the grid and the other widgets are children of the dialog and are
 * destroyed with it.
 */
#include "transfer/xade/ui/control_plantilla.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "transfer/common/ui/rejilla.h"

namespace vardes::transfer::xade::ui {

using transfer::ui::ColumnaRejilla;

TControlPlantilla::TControlPlantilla(const std::filesystem::path& plantilla, QWidget* padre) : QDialog(padre) {
  setObjectName("TControlPlantilla");
  setWindowTitle("Control de Plantilla Horaria");
  auto* capa = new QVBoxLayout(this);
  for (const char* t : {"COMPROBACIÓN DE LA PLANTILLA HORARIA DEL CENTRO", "PLANTILLA HORARIA DEL CENTRO"}) {
    auto* l = new QLabel(QString::fromUtf8(t), this);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    capa->addWidget(l);
  }
  auto* texto = new QLabel(
      "Modifique, en caso necesario, las Horas de Inicio de Clase, en la presente rejilla. Deben ser iguales que la "
      "Plantilla Horaria de su Centro.",
      this);
  texto->setWordWrap(true);
  capa->addWidget(texto);
  // The flag is true for HORA, which identifies the row, and false for HORAINI, the column the
  // text asks the user to correct.
  modelo_ = new transfer::ui::ModeloTabla(
      plantilla,
      {ColumnaRejilla{"HORA", "HORA", 7, true, {}}, ColumnaRejilla{"HORAINI", "HORA INICIO CLASE", 20, false, {}}},
      this);
  PlantiHorDBGrid = new transfer::ui::Rejilla(modelo_, this);
  PlantiHorDBGrid->setObjectName("PlantiHorDBGrid");
  capa->addWidget(PlantiHorDBGrid, 1);
  capa->addWidget(new transfer::ui::Navegador(PlantiHorDBGrid, this));
  auto* aceptar = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "Aceptar", this);
  aceptar->setObjectName("BitBtn1");
  aceptar->setDefault(true);
  capa->addWidget(aceptar, 0, Qt::AlignRight);
  // The table is closed before accept() ends the dialog, because the caller carries on with the
  // transfer as soon as the dialog returns.
  connect(aceptar, &QPushButton::clicked, this, [this] {
    modelo_->Cerrar();
    accept();
  });
  resize(420, 560);
}

}  // namespace vardes::transfer::xade::ui
