// Entering and leaving a solution frame. Entering (a floating frame's window
// coming to the front, the focus moving into a docked frame, a press in one
// of its grids) brings the timetable up to date with the data, makes the frame
// the current one and turns the main window to its solution side; leaving it
// repaints the frame and lets the main window follow.
#include <QApplication>
#include <QTabWidget>

#include "core/regenerar.h"
#include "solution/ui/marco_soluc.h"
#include "solution/ui/rejilla_horario.h"
#include "solution/ui/servicio_soluciones.h"

namespace vardes::ui {

void TMarcoSoluc::ConectarActivacion() {
  // A docked frame is entered and left as the focus moves within the main
  // window; a dialog or another window taking the focus for a while is
  // neither (a floating frame follows its window's activation instead).
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
    if (isWindow() || !antes || !ahora || antes->window() != window() || ahora->window() != window()) return;
    const bool entra = isAncestorOf(ahora), sale = isAncestorOf(antes);
    if (entra && !sale)
      PageControlEnter();
    else if (sale && !entra)
      FormDeactivate();
  });
  // The session inspector follows the page shown in the frame entered; a
  // page changed from elsewhere while the data side is active leaves the
  // side panels alone.
  connect(PageControl, &QTabWidget::currentChanged, this, [this] {
    if (!entrado_ || C.Activo != this) return;
    // A list page shows the session of its current row, as filling it
    // does: a list of one row has no other row to click.
    if (SesionDeFila() >= 0)
      SesionDeLista();
    else
      C.SincronizarInfoSesion(-1, -1);
  });
}

void TMarcoSoluc::FormActivate() {
  if (C.Enlaces.SalirDatos) C.Enlaces.SalirDatos();
  Entrar();
}

void TMarcoSoluc::PageControlEnter() {
  if (C.Enlaces.SalirDatos) C.Enlaces.SalirDatos();
  // Faulty data have no timetable to show: the data frame takes over.
  if (C.M.HayErrores) {
    entrado_ = false;
    if (C.Enlaces.EntrarDatos) C.Enlaces.EntrarDatos();
    return;
  }
  // The views list the entities in the order the data grids show them.
  if (C.Enlaces.PrepararTablas) C.Enlaces.PrepararTablas();
  Entrar();
  RejillaHorario* r = RejillaActual();
  if (r && r->isEnabled() && r->isVisible()) r->setFocus();
  RefrescarListaMostrada();
}

void TMarcoSoluc::Entrar() {
  Modelo& m = C.M;
  // Data changed since the sessions were last built: with automatic
  // reorganisation they are built again, keeping what still fits.
  const SesionRecordada guardada = RecordarSesion(m, m.SesionEditada);
  if (m.ReorganizarAutomat && !m.SesionesAlDia && C.Enlaces.Regenerar && C.Enlaces.Regenerar()) {
    C.G().InvalidarCaches();
    // The old session numbers mean nothing now, but for the one kept aside.
    m.SesionEditada = SesionRecordadaAhora(m, guardada);
    m.SesionActual = -1;
    C.Ed().SesionMostrada = -1;
    C.RefrescarTodas();
  }
  entrado_ = true;
  Activar();
  EstadoArrastre = 0;
  PageControlChange();
  C.SincronizarInfoSesion(-1, -1);
  C.Ed().MostrarSesionEditada(m.SesionEditada);
}

void TMarcoSoluc::FormDeactivate() {
  entrado_ = false;
  update();
  if (C.Enlaces.Desactivado) C.Enlaces.Desactivado(this);
}

bool TMarcoSoluc::InspectorDeseado(int sesion) const {
  const QWidget* pagina = PageControl->currentWidget();
  if (!pagina) return false;
  const QString nombre = pagina->objectName();
  if (nombre == "TabComent") return false;
  if (nombre == "TabOtros") {
    const auto* otros = findChild<QTabWidget*>("PageControlOtros");
    const QString interior = otros && otros->currentWidget() ? otros->currentWidget()->objectName() : QString();
    if (interior == "TabProfDisp" || interior == "TabInfHorProf") return false;
  }
  if (sesion == -1) return nombre == "TabProfe" || nombre == "TabGrupo" || nombre == "TabAula";
  return true;
}

}  // namespace vardes::ui
