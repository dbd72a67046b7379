/*
 * Gives the step windows their common behaviour: placement on the screen, grids tied to the row
 * commands of the control, and ownership of the tables those grids read. Showing or activating a
 * window leads through event() to FormActivate().
 */
#include "organizer/ui/ventana_paso.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include "organizer/ui/control_grupos.h"
#include "organizer/ui/dialogos_grupos.h"

namespace vardes::grupos::ui {

VentanaPaso::VentanaPaso(ControlGrupos& control, const QString& nombre, const QString& titulo)
    : QWidget(&control, Qt::Window), control_(control) {
  setObjectName(nombre);
  setWindowTitle(titulo);
  // Closing only hides the window, so the object and its tables survive and it can be shown again.
  setAttribute(Qt::WA_DeleteOnClose, false);
}

// Left to the QWidget base, the grids would be deleted after the member tablas_ had gone.
VentanaPaso::~VentanaPaso() {
  // The grids' models read the tables: they go first.
  qDeleteAll(findChildren<RejillaGrupos*>());
}

dbf::Table& VentanaPaso::NuevaTabla() {
  // Each table has its own allocation, so references handed out earlier stay valid as more are
  // added.
  return *tablas_.emplace_back(std::make_unique<dbf::Table>());
}

void VentanaPaso::Refrescar() {
  for (RejillaGrupos* r : findChildren<RejillaGrupos*>()) r->Modelo().Refrescar();
}

void VentanaPaso::Colocar(bool anchoPantalla) {
  const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
  // A screen 1080 high gives a height of 995.
  setGeometry(0, 60, anchoPantalla ? pantalla.width() : width(), pantalla.height() - 85);
  AbrirBajoLaBarra(this);
}

void VentanaPaso::PrepararRejilla(RejillaGrupos* rejilla) {
  rejilla->PonerMenuFilas(control_.MenuFilas());
  // "Insertar línea" shows a row that only a value typed into it stores.
  rejilla->Modelo().MostrarFilaNueva(true);
  connect(rejilla, &RejillaGrupos::Entrada, this, [this, rejilla] { control_.EntrarRejilla(rejilla); });
  rejilla->Modelo().AlFallar = [this](const QString& texto) { Atencion(control_.Dialogos(), this, texto); };
}

bool VentanaPaso::event(QEvent* e) {
  if (e->type() == QEvent::Show || e->type() == QEvent::WindowActivate) FormActivate();
  return QWidget::event(e);
}

}  // namespace vardes::grupos::ui
