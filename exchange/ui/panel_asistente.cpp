/*
 * Builds the strip's widgets and returns plain pointers to them, connecting no signals and adding
 * the panel to no window layout, which is left to the caller. Qt parentage owns everything: the
 * window deletes the panel, and the panel its label and buttons.
 */
#include "exchange/ui/panel_asistente.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vardes::intercambio::ui {

PanelAsistente CrearPanelAsistente(QWidget* ventana, const QString& titulo, const char* cerrar, int alto,
                                   bool dosFilas) {
  PanelAsistente p;
  p.panel = new QFrame(ventana);
  p.panel->setObjectName("PanelInferior");
  // The id selector keeps the gradient off the child widgets, which a bare rule would reach too.
  p.panel->setStyleSheet(
      "#PanelInferior { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:1 #7FA7E0); }");
  p.panel->setFixedHeight(alto);
  auto* filas = new QVBoxLayout(p.panel);
  filas->setContentsMargins(8, 4, 8, 4);
  auto* arriba = dosFilas ? new QHBoxLayout : nullptr;
  auto* abajo = new QHBoxLayout;
  if (arriba) filas->addLayout(arriba);
  filas->addLayout(abajo);
  p.LTitulo = new QLabel(titulo, p.panel);
  p.LTitulo->setObjectName("LTitulo");
  QFont f = p.LTitulo->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 2);
  p.LTitulo->setFont(f);
  p.LTitulo->setStyleSheet("color: #000080;");
  (arriba ? arriba : abajo)->addWidget(p.LTitulo, 1);
  auto boton = [&](const char* n, const char* t) {
    auto* b = new QPushButton(QString::fromUtf8(t), p.panel);
    b->setObjectName(n);
    // In a QDialog, push buttons are auto-default, so Enter could press one of these.
    b->setAutoDefault(false);
    abajo->addWidget(b);
    return b;
  };
  // With one row, the title's stretch already pushes the buttons right.
  if (arriba) abajo->addStretch(1);
  p.BAnterior = boton("BAnterior", "&Anterior");
  p.BSiguiente = boton("BSiguiente", "&Siguiente");
  p.BAyuda = boton("BAyuda", "A&yuda");
  p.BCerrar = boton("BCerrar", cerrar);
  return p;
}

}  // namespace vardes::intercambio::ui
