#include "organizer/ui/exportar_form.h"

#include <QApplication>
#include <QPushButton>
#include <QStringList>
#include <QTextEdit>
#include <QVBoxLayout>

#include "organizer/exportar.h"
#include "organizer/ui/control_grupos.h"

namespace vardes::grupos::ui {

TExportarForm::TExportarForm(ControlGrupos& control) : QDialog(&control), control_(control) {
  setObjectName("TExportarForm");
  setWindowTitle("Exportar");
  auto* capa = new QVBoxLayout(this);
  auto* texto = new QTextEdit(this);
  texto->setObjectName("Memo1");
  texto->setReadOnly(true);
  texto->setPlainText("Cuando pulse Exportar, se efectuará una exportación a la carpeta '" +
                      QString::fromStdString(control.CarpetaIntercambio().string()) +
                      "'.\n\nLos datos exportados los usarán el generador de horarios y el programa de gestión del "
                      "centro.");
  capa->addWidget(texto);
  auto* exportar = new QPushButton("&Exportar", this);
  exportar->setObjectName("BOK");
  auto* cancelar = new QPushButton("&Cancelar", this);
  cancelar->setObjectName("BCancelar");
  capa->addWidget(exportar);
  capa->addWidget(cancelar);
  connect(exportar, &QPushButton::clicked, this, [this] {
    BOKClick();
    accept();
  });
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
  resize(420, 240);
}

void TExportarForm::BOKClick() {
  ResultadoExportacion r;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool hecho = Proteger(control_.Dialogos(), this,
                              [&] { r = Exportar(control_.Estado().CarpetaDatos, control_.CarpetaIntercambio()); });
  QApplication::restoreOverrideCursor();
  const QString carpeta = QString::fromStdString(control_.CarpetaIntercambio().string());
  if (hecho && r.CarpetaIntercambio) {
    QString texto = "Exportación terminada en la carpeta '" + carpeta + "'.";
    // Codes the exchange folder lost after the import went back with their whole code.
    if (!r.CodigosRecuperados.empty()) {
      QStringList codigos;
      for (const std::string& c : r.CodigosRecuperados) codigos << QString::fromStdString(c);
      texto += "\n\nEstos códigos ya no estaban en la carpeta de intercambio y se han vuelto a añadir: " +
               codigos.join(", ") + ".";
    }
    control_.Dialogos().Mensaje(this, texto, "Exportar", BotonesGrupos::Aceptar, IconoGrupos::Informacion);
  }
  // Without the exchange folder only the groups were rebuilt: the user is told.
  if (hecho && !r.CarpetaIntercambio)
    Atencion(control_.Dialogos(), this,
             "No existe la carpeta de intercambio '" + carpeta +
                 "': solo se han rehecho los grupos; no se ha exportado nada.");
}

}  // namespace vardes::grupos::ui
