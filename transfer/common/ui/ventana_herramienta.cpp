/*
 * Builds the shared widgets of a tool window and carries the result of a run to the generator. An
 * outcome passed to Concluir may update bandera_, and closeEvent later writes that flag out, so it
 * must be settled before the window closes.
 */
#include "transfer/common/ui/ventana_herramienta.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace vardes::transfer::ui {

VentanaHerramienta::VentanaHerramienta(const LineaOrdenes& linea, Dialogos& dialogos, QWidget* padre)
    : QWidget(padre), linea_(linea), dialogos_(dialogos) {
  setObjectName("TMForm");
}

void VentanaHerramienta::CrearBotonesDirecciones() {
  // The two captions differ only in their mnemonic, Alt+A here and Alt+C below, so each direction
  // keeps its own shortcut. Neither button is put in a layout here.
  BExportar = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "&Aceptar", this);
  BExportar->setObjectName("BExportar");
  BImportar = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "A&ceptar", this);
  BImportar->setObjectName("BImportar");
}

QWidget* VentanaHerramienta::CrearPie(const QString& version, const QString& ayuda) {
  auto* pie = new QWidget(this);
  auto* capa = new QHBoxLayout(pie);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->addWidget(new QLabel(version, pie));
  capa->addStretch();
  // There are no help pages: the help button stays disabled.
  auto* boton = new QPushButton(ayuda, pie);
  boton->setObjectName("Button1");
  boton->setEnabled(false);
  boton->setToolTip("Las páginas de ayuda no están disponibles.");
  auto* salir = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), "&Salir", pie);
  salir->setObjectName("BClose");
  capa->addWidget(boton);
  capa->addWidget(salir);
  // Leaving through close() also runs closeEvent, so the generator gets its answer, 0 if no
  // outcome set the flag.
  connect(salir, &QPushButton::clicked, this, &QWidget::close);
  return pie;
}

void VentanaHerramienta::Concluir(Resultado r) {
  Desenlace d = DesenlaceDe(r, linea_.delGenerador);
  // An outcome without a flag keeps the one from an earlier run.
  if (d.bandera) bandera_ = *d.bandera;
  if (d.desactivar) {
    // Needs CrearBotonesDirecciones to have run, since both pointers start null.
    BExportar->setEnabled(false);
    BImportar->setEnabled(false);
  }
  // Comes last because close() runs closeEvent before returning, and that reads bandera_.
  if (d.cerrar) close();
}

// Started by the generator, the tool answers once, when it closes.
void VentanaHerramienta::closeEvent(QCloseEvent* e) {
  if (linea_.delGenerador && !respuestaEscrita_) {
    std::string error;
    if (!EscribirTransformado(bandera_, &error))
      dialogos_.Advertencia(this,
                            QString::fromStdString("No se ha podido escribir la respuesta en Vardewin.ini: " + error));
    // Set even when the write failed, so a second close neither retries nor warns again.
    respuestaEscrita_ = true;
  }
  e->accept();
}

}  // namespace vardes::transfer::ui
