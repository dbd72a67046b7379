/*
 * Connects the solution service to its windows. The constructor fills the manual editor's dialog
 * hooks, so editing code can ask for a change dialog, a room or an inspector label without knowing
 * the widgets. Selecting a session goes through SincronizarInfoSesion, which stores the selection
 * in the model, creates the inspector on first need and then refreshes the active frame. The
 * inspector pointer stays null until then, so the methods here test it before use.
 */
#include "solution/ui/contexto.h"

#include <QDialog>
#include <QLabel>

#include "core/traduccion.h"
#include "core/ui/traducir_form.h"
#include "solution/ui/form_cambios.h"
#include "solution/ui/form_info_sesion.h"
#include "solution/ui/form_selec_aula.h"
#include "solution/ui/marco_soluc.h"

namespace vardes::ui {

namespace {
QString U(const std::string& s) {
  return QString::fromStdString(s);
}
}  // namespace

ContextoSoluciones::ContextoSoluciones(Modelo& m, Configuracion& cfg, Dialogos& preguntas, QWidget* principal)
    : ServicioSoluciones(m, cfg, preguntas, principal) {
  // The manual editing asks these of the windows.
  DialogosManual& d = Ed().Dialogos;
  d.VerCambios = [this](const MensajesCambios& mensajes) {
    TFormVerCambios f(Principal, *this);
    TraducirForm(&f);
    f.SalvarEstado = Enlaces.SalvarEstado;
    f.Preparar(1, &mensajes);
    return Preguntas.ejecutar(&f);
  };
  d.SeleccionarAula = [this](const PeticionAula& p) {
    TFormSelecAula f(Principal, p);
    TraducirForm(&f);
    RespuestaAula r;
    // Closing the room dialog in some way other than accepting it gives 2, but the room fields are
    // still filled from the form, so the caller has to look at Resultado first.
    r.Resultado = Preguntas.ejecutar(&f) == QDialog::Accepted ? 1 : 2;
    r.Aula = f.AulaElegida();
    r.Cualquiera = f.Cualquiera();
    return r;
  };
  d.EtiquetaInspector = [this](const std::string& texto) {
    if (Inspector) Inspector->LSesEditada->setText(U(texto));
  };
}

int ContextoSoluciones::ElegirAlternativa(QWidget* padre, const Generador& g) {
  if (Enlaces.Estado) Enlaces.Estado(U(vardes::Mensaje("STrabajando", " - Trabajando . . .")));
  int r = 2;
  {
    // The inner block destroys the dialog before the status text is cleared.
    TFormVerCambios f(padre, *this, g);
    TraducirForm(&f);
    f.SalvarEstado = Enlaces.SalvarEstado;
    f.Preparar(2, nullptr);
    r = Preguntas.ejecutar(&f);
  }
  if (Enlaces.Estado) Enlaces.Estado(QString());
  // Browsing leaves the chosen index in CombinacionActual. The third alternative (index 2) returns
  // -2 and the best returns 0, so a choice cannot be confused with the positive codes 2 and 3.
  if (r == 1) return -Ed().CombinacionActual;
  return r == 3 ? 3 : 2;
}

void ContextoSoluciones::RefrescarTodas() {
  for (auto& m : Marcos)
    if (m) m->RefrescarSolucion();
  // The inspector describes its session as it stands now (a moved one at its
  // new day and hour).
  if (Inspector && !Inspector->isHidden()) Inspector->MostrarSesion();
}

void ContextoSoluciones::SincronizarInfoSesion(int sesion, int texto) {
  // With no active frame there is nobody to object, so the inspector counts as wanted.
  const bool deseado = !Activo || Activo->InspectorDeseado(sesion);
  if (!deseado && Inspector) Inspector->hide();
  if (Enlaces.OcultarPanelesDatos) Enlaces.OcultarPanelesDatos();
  if (!deseado) return;
  M.IndTextoActual = texto;
  M.SesionActual = sesion;
  // Without the MostrarInspector hook no inspector is created and the frame refresh below is
  // skipped too, although the selection is already stored in the model.
  if (!Inspector) {
    if (!Enlaces.MostrarInspector) return;
    Inspector = new TFormInfoSesion(*this);
    TraducirForm(Inspector);
  }
  if (Enlaces.MostrarInspector) Enlaces.MostrarInspector(Inspector);
  Inspector->show();
  Inspector->MostrarSesion();
  if (Activo) Activo->RefrescarSolucion();
}

void ContextoSoluciones::EstadisticaInspector(const QString& texto) {
  if (Inspector) Inspector->labHoras->setText(texto);
}

void ContextoSoluciones::OcultarInspector() {
  if (Inspector) Inspector->hide();
}

}  // namespace vardes::ui
