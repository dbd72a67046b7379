// The error list of the data-entry frame and what the table side and the
// checks ask of the frame: the full check, emptying the list, the jump from an
// error row to its page, row and column, and the hold of the grids while code
// walks their tables.
#include <QComboBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "core/claves.h"
#include "entry/renumerar.h"
#include "entry/ui/filtro_asig.h"
#include "entry/ui/marco_comun.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/panel_errores.h"
#include "entry/ui/rejilla_datos.h"

namespace vardes::ui {

using namespace marco;

// ---------------------------------------------------------------- checks

int TMarcoDatos::ComprobarDatos() {
  // The check shows its list (RefrescarErrores) before it returns.
  const int r = comprobacion_->ComprobarDatos();
  ventana_.AjustarPaneles();
  return r;
}

ListaErrores& TMarcoDatos::Errores() {
  return errores_->Lista();
}

void TMarcoDatos::VaciarErrores() {
  errores_->Lista().VaciarErrores();
  RefrescarErrores();
}

void TMarcoDatos::QuitarErroresDe(std::string_view tabla) {
  errores_->Lista().QuitarErroresDe(tabla);
  RefrescarErrores();
}

void TMarcoDatos::RefrescarErrores() {
  errores_->Refrescar();
  // The generation commands follow the list at once: off while it holds
  // faults, on again as soon as a check finds them mended.
  HabilitarGeneracion(true);
}

void TMarcoDatos::AjustarPanelErrores(bool hayErrores) {
  errores_->Ajustar(hayErrores);
}

void TMarcoDatos::LeerTablas() {
  Volcar();
  // The cross table edits the lines in the data set and writes them to the
  // lines table when the page is left: before that table is read back, it
  // takes them, or the read would undo them under their sessions.
  if (PaginaActual() == PaginaDatos::PGA) tablas_->CargarAsig();
  tablas_->LeerTablas();
}

void TMarcoDatos::ComprobarNomAsg() {
  comprobacion_->ComprobarNomAsg();
}
void TMarcoDatos::ComprobarRecursos(std::string_view tipo, int linea) {
  comprobacion_->ComprobarRecursos(tipo, linea);
}
void TMarcoDatos::ComprobarAsigProf() {
  comprobacion_->ComprobarAsigProf();
}
void TMarcoDatos::AjustarPaneles() {
  RefrescarErrores();
  ventana_.AjustarPaneles();
}

void TMarcoDatos::FiltroLineas(bool erroresEnAsig) {
  TDataMod& dm = ventana_.DataMod();
  if (!erroresEnAsig) {
    if (PaginaActual() == PaginaDatos::Asig) ReglaFiltro();
    return;
  }
  // A faulty line: no filter may hide it.
  for (QComboBox* c : {CBAsigFiltro, CBProfFiltro, CBGrupFiltro, CBAulaFiltro, CBConexFiltro}) {
    QSignalBlocker b(c);
    c->setEditText(QString());
  }
  wwFilterDialogAsig->TextosCombos.clear();
  if (dm.TablaAsig.Filtrado()) QuitarFiltroLineas(false);
  if (PaginaActual() == PaginaDatos::Asig) ReglaFiltro();
}

// No filter hides a subject line: the combos' filter goes (and the dialog's
// criteria with `dialogo`), the lines are ordered by the page's sort field and
// numbered again.
void TMarcoDatos::QuitarFiltroLineas(bool dialogo) {
  TDataMod& dm = ventana_.DataMod();
  if (dialogo) wwFilterDialogAsig->Limpiar();
  wwFilterDialogAsig->PonerFiltroCombos(nullptr);
  dm.TablaAsig.Open();
  wwFilterDialogAsig->Aplicar(dm.TablaAsig);
  TablaDatos* antes = tablas_->TablaActual;
  tablas_->TablaActual = &dm.TablaAsig;
  OrdenarPor(dm.TablaAsig, CampoOrdenAsig);
  Renumerar();
  tablas_->TablaActual = antes;
}

void TMarcoDatos::MostrarAsigProf() {
  PageControl->setTabVisible(static_cast<int>(PaginaDatos::AsigProf), true);
}

// ---------------------------------------------------------------- what the tables ask

PaginaMarco TMarcoDatos::PaginaActiva() {
  switch (PaginaActual()) {
    case PaginaDatos::Profes:
      return PaginaMarco::TabProfes;
    case PaginaDatos::Grupos:
      return PaginaMarco::TabGrupos;
    case PaginaDatos::Aulas:
      return PaginaMarco::TabAulas;
    case PaginaDatos::Conex:
      return PaginaMarco::TabConex;
    default:
      return PaginaMarco::Otra;
  }
}

// What the user types in the box is in the model at once; the box shows the
// comment only while its page is shown, so it has nothing for the model: a
// box left from another data set (or from before this one was opened again)
// would write over its comment.
std::optional<std::string> TMarcoDatos::TextoComentario() {
  return std::nullopt;
}

void TMarcoDatos::ActualizarPref() {
  paneles_->ActualizarPref();
}

void TMarcoDatos::DesactivarControles(TablaDatos&) {
  ++suspendidas_;
}

void TMarcoDatos::ActivarControles(TablaDatos& t) {
  if (suspendidas_ > 0) --suspendidas_;
  if (suspendidas_ > 0) return;
  if (!incumplidasPendientes_.empty()) {
    std::vector<Incumplimiento> v;
    v.swap(incumplidasPendientes_);
    AvisarIncumplidas(v, false);
  }
  // The grids of the table show it again.
  for (RejillaDatos* r : {DBGridNomAsg, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridAsig, DBGridAsigDeProf,
                          DBGridConex, rejillaPagina_})
    if (r && (&r->Tabla() == &t.T() || r->Modelo().Desfasado())) r->Modelo().Refrescar();
}

void TMarcoDatos::Espera(bool activa) {
  if (activa)
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QGuiApplication::restoreOverrideCursor();
}

void TMarcoDatos::MostrarRejillaConex(bool visible) {
  if (DBGridConex) DBGridConex->setEnabled(visible);
}

// ---------------------------------------------------------------- the jump

void TMarcoDatos::IrAFilaError(TablaDatos& t, int linea, int registro, PaginaDatos p) {
  if (PaginaActual() != p) IrAPagina(p);
  tabs_[static_cast<std::size_t>(p)]->setVisible(true);
  PageControl->setTabVisible(static_cast<int>(p), true);
  if (!t.Active()) t.Open();
  dbf::Table& tabla = t.T();
  // The faulty row itself, wherever a sort or a renumbering has put it since.
  if (registro >= 0) {
    for (tabla.first(); !tabla.eof(); tabla.next())
      if (tabla.row().asInt("ID") == registro) return;
  }
  // Else LINEA rows forward from the first; the last row when the table is
  // shorter.
  tabla.first();
  for (int i = 0; i < linea && !tabla.eof(); ++i) tabla.next();
  if (tabla.eof()) tabla.last();
}

void TMarcoDatos::gridErroresDblClick() {
  // The list lies below the pages: the click that chose the entry took the
  // focus out of them, and the frame would stop following its records (the
  // boxes and lines of a record page staying on the record shown before)
  // once it noticed. The jump is work in the pages, so they have the focus
  // and the frame is active while it runs.
  PageControl->setFocus();
  if (!activo_) {
    FormActivate();
    PageControlEnter();
  }
  TDataMod& dm = ventana_.DataMod();
  const DestinoFila d = DestinoDeError(errores_->FilaElegida());
  const int linea = std::max(0, d.Fila);
  switch (d.Pagina) {
    case PaginaError::NomAsg:
      IrAFilaError(dm.TablaNomAsg, linea, d.Registro, PaginaDatos::NomAsg);
      break;
    case PaginaError::Asig:
      if (PaginaActual() != PaginaDatos::Asig) QuitarFiltroLineas(true);
      IrAFilaError(dm.TablaAsig, linea, d.Registro, PaginaDatos::Asig);
      break;
    case PaginaError::AsigProf:
      IrAFilaError(dm.TablaAsigProf, linea, d.Registro, PaginaDatos::AsigProf);
      break;
    case PaginaError::Grupos:
      IrAFilaError(dm.TablaGrup, linea, d.Registro, PaginaDatos::Grupos);
      break;
    case PaginaError::Profes:
      IrAFilaError(dm.TablaProf, linea, d.Registro, PaginaDatos::Profes);
      break;
    case PaginaError::Aulas:
      IrAFilaError(dm.TablaAula, linea, d.Registro, PaginaDatos::Aulas);
      break;
    case PaginaError::Depart:
      IrAFilaError(dm.TablaAsigDepart, linea, d.Registro, PaginaDatos::Depart);
      break;
    case PaginaError::Ninguna:
      break;
  }
  // The grids show the row reached, on the faulty column.
  switch (d.Pagina) {
    case PaginaError::Grupos:
      DataSourceRecursoDataChange(TipoRecurso::Grupo, false);
      break;
    case PaginaError::Profes:
      DataSourceRecursoDataChange(TipoRecurso::Profe, false);
      break;
    case PaginaError::Aulas:
      DataSourceRecursoDataChange(TipoRecurso::Aula, false);
      break;
    default:
      break;
  }
  if (gridActual_ && d.Pagina != PaginaError::Ninguna &&
      (d.Pagina == PaginaError::NomAsg || d.Pagina == PaginaError::Asig || d.Pagina == PaginaError::AsigProf)) {
    gridActual_->Modelo().Refrescar();
    gridActual_->setFocus();
    gridActual_->SeguirCursor();
    if (!d.Campo.empty()) gridActual_->IrACampo(d.Campo);
  }
  paneles_->MostrarPref();
}

}  // namespace vardes::ui
