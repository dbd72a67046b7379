/*
 * Shows the teachers' table in an editable grid so that missing identifiers can be typed in before
 * the transfer resumes. The constructor lays out headings, explanations, grid, navigator and exit
 * button over a single table model; the button's handler then scans the grid's rows, records
 * whether they are complete, closes the model and ends the dialog.
 */
#include "transfer/yedra/ui/control_profesores.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "transfer/common/ui/rejilla.h"

namespace vardes::transfer::yedra::ui {

using transfer::ui::ColumnaRejilla;

TControlProfesores::TControlProfesores(const std::filesystem::path& proft, QWidget* padre) : QDialog(padre) {
  setObjectName("TControlProfesores");
  setWindowTitle("Control de Profesores");
  auto* capa = new QVBoxLayout(this);
  // The second argument is added to the label's default point size, so the headings scale with the
  // user's font.
  auto titulo = [&](const QString& texto, int puntos) {
    auto* l = new QLabel(texto, this);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + puntos);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    capa->addWidget(l);
  };
  titulo("CONTROL DE DATOS DE LOS PROFESORES", 3);
  titulo("INCIDENCIAS EN EL TRASPASO", 1);
  for (const char* t : {"Se ha detectado que existe algún Profesor sin todos los datos necesarios.",
                        "Los Profesores deberán estar creados previamente en YEDRA, con los mismos Datos de "
                        "X_EMPLEADO y F_TOMAPOS. ",
                        "Al pulsar «Salir» se reanudará el proceso."}) {
    auto* l = new QLabel(QString::fromUtf8(t), this);
    l->setWordWrap(true);
    capa->addWidget(l);
  }
  // The order of the columns matters: BitBtn1Click reads X_EMPLEADO and F_TOMAPOS by their
  // positions, 2 and 3.
  modelo_ = new transfer::ui::ModeloTabla(
      proft,
      {ColumnaRejilla{"ABREV", {}, 4, true, {}}, ColumnaRejilla{"NOMBRE", {}, 40, true, {}},
       ColumnaRejilla{"X_EMPLEADO", {}, 10, false, "[0-9]*"},
       ColumnaRejilla{"F_TOMAPOS", {}, 10, false, "[0-9]{2}/[0-9]{2}/[0-9]{4}"}},
      this);
  ProftDBGrid = new transfer::ui::Rejilla(modelo_, this);
  ProftDBGrid->setObjectName("ProftDBGrid");
  // The stretch of 1 gives the grid the spare height when the dialog grows.
  capa->addWidget(ProftDBGrid, 1);
  capa->addWidget(new transfer::ui::Navegador(ProftDBGrid, this));
  auto* salir = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), "Salir", this);
  salir->setObjectName("BitBtn1");
  capa->addWidget(salir, 0, Qt::AlignRight);
  connect(salir, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  resize(720, 480);
}

// Complete only when no row lacks either identifier.
void TControlProfesores::BitBtn1Click() {
  resultado_ = true;
  QAbstractItemModel* m = ProftDBGrid->model();
  // The scan stops after the first row with a blank; a table without rows counts as complete.
  for (int fila = 0; fila < m->rowCount() && resultado_; ++fila)
    for (int columna : {2, 3})
      if (m->index(fila, columna).data().toString().trimmed().isEmpty()) resultado_ = false;
  // Closed only after the scan, which still reads its cells through the grid's model.
  modelo_->Cerrar();
  // The dialog is accepted even when data is missing; the outcome is carried by resultado_, not by
  // the dialog code.
  accept();
}

}  // namespace vardes::transfer::yedra::ui
