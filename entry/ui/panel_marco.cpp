#include "entry/ui/panel_marco.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLayout>

#include "core/busquedas.h"
#include "core/ui/traducir_form.h"
#include "core/ui/ventana_principal.h"
#include "entry/ui/marco_comun.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/panel_color.h"
#include "entry/ui/panel_distri.h"
#include "entry/ui/panel_pref.h"
#include "entry/ui/rejilla_datos.h"
#include "tables/modulo.h"

namespace vardes::ui {

PanelesDatos::PanelesDatos(TMarcoDatos& marco, QWidget* huesped, std::function<void(bool)> mostrarHuesped)
    : marco_(marco), huesped_(huesped), mostrarHuesped_(std::move(mostrarHuesped)) {}

PanelesDatos::~PanelesDatos() {
  for (QWidget* w : std::initializer_list<QWidget*>{pref_, color_, distri_}) delete w;
  AjustarHuesped();
}

void PanelesDatos::Acoplar(QWidget* panel) {
  // The panel keeps the width its contents need: the data frame's minimum
  // leaves it that room on a screen of 1280 pixels.
  if (huesped_ && huesped_->layout() && huesped_->layout()->indexOf(panel) < 0) huesped_->layout()->addWidget(panel);
  panel->show();
  AjustarHuesped();
}

void PanelesDatos::Ocultar(QWidget* panel) {
  if (panel) panel->hide();
}

void PanelesDatos::OcultarInspector() {
  if (!huesped_) return;
  if (auto* w = huesped_->findChild<QWidget*>("FormInfoSesion", Qt::FindDirectChildrenOnly)) w->hide();
}

void PanelesDatos::AjustarHuesped() {
  if (!huesped_ || !mostrarHuesped_) return;
  bool alguno = false;
  for (QObject* o : huesped_->children())
    if (auto* w = qobject_cast<QWidget*>(o); w && !w->isHidden()) alguno = true;
  mostrarHuesped_(alguno);
}

void PanelesDatos::OcultarPaneles() {
  Ocultar(pref_);
  Ocultar(color_);
  Ocultar(distri_);
  OcultarInspector();
  AjustarHuesped();
}

// ---------------------------------------------------------------- preferences

void PanelesDatos::MostrarPref() {
  Ocultar(distri_);
  Ocultar(color_);
  OcultarInspector();
  const PaginaDatos p = marco_.PaginaActual();
  const bool conPref = p == PaginaDatos::Profes || p == PaginaDatos::Grupos || p == PaginaDatos::Aulas ||
                       p == PaginaDatos::Asig || p == PaginaDatos::PGA;
  if (!conPref) {
    Ocultar(pref_);
    AjustarHuesped();
    return;
  }
  if (!pref_) {
    pref_ = new TFormPref(marco_.Ventana().Datos(), huesped_,
                          marco_.Ventana().Principal().ConfiguracionActual().NombresDias);
    TraducirForm(pref_);
    // A cell marked, a text or a paste that leaves placed sessions breaking
    // a rule names them and asks first.
    pref_->Edicion().ConfirmarIncumplidas = [this](const std::vector<Incumplimiento>& v) {
      return marco_.AvisarIncumplidas(v, true);
    };
    // The subject-lines grid: each cell the cursor reaches shows its line.
    if (auto* rejilla = marco_.findChild<QAbstractItemView*>("DBGridAsig"))
      QObject::connect(rejilla->selectionModel(), &QItemSelectionModel::currentChanged, pref_,
                       [this] { ActualizarPref(); });
  }
  Acoplar(pref_);
  // On the subject-lines page the cursor's moves refresh it too; the line it
  // stands on shows at once.
  ActualizarPref();
}

void PanelesDatos::VerPref(bool visible) {
  if (!pref_) return;
  pref_->setVisible(visible);
  AjustarHuesped();
}

void PanelesDatos::ActualizarPref() {
  TDataMod& dm = marco_.Ventana().DataMod();
  if (dm.CopiandoTablas || dm.Comprobando) return;
  if (!pref_ || pref_->isHidden()) return;
  PasarAPref();
  pref_->Actualizar();
}

void PanelesDatos::PasarAPref() {
  TDataMod& dm = marco_.Ventana().DataMod();
  if (!pref_ || marco_.TablaRecurso() == &dm.TablaDepart) return;
  EdicionPref& e = pref_->Edicion();
  e.Vaciar();
  const PaginaDatos p = marco_.PaginaActual();
  if (p == PaginaDatos::Asig) {
    if (!marco_.TablaActual() || !marco_.GridActual()) return;
    // New subject names, teachers, groups and rooms are barred, not new
    // lines: the line commands stay at hand on this page.
    if (marco_.Ventana().Datos().NoNuevosNomasgProfGrupAula)
      for (Orden o : {Orden::Suprimir, Orden::Insertar, Orden::Duplicar, Orden::Recuperar}) marco_.Habilitar(o, true);
    PasarAsigAPref();
    return;
  }
  if (p == PaginaDatos::PGA) {
    // The line of the cross table's active cell, with its group, teacher and
    // first room.
    // An empty cell shows nothing: its VACIO is also the id of free slots.
    const int32_t id = marco_.LineaActivaPGA();
    const Modelo& m = marco_.Ventana().Datos();
    for (int i = 0; id != VACIO && i < m.NumAsig && i < MaxAsig; ++i)
      if (m.ListaAsig[i].Id == id) {
        e.CargarLinea(i, 0);
        break;
      }
    return;
  }
  if (p != PaginaDatos::Profes && p != PaginaDatos::Grupos && p != PaginaDatos::Aulas) return;
  TablaDatos* recurso = marco_.TablaRecurso();
  if (!marco_.TablaActual() || !recurso || !recurso->Active() || recurso->T().rowCount() == 0) return;
  const TipoRecurso tipo = p == PaginaDatos::Profes   ? TipoRecurso::Profe
                           : p == PaginaDatos::Grupos ? TipoRecurso::Grupo
                                                      : TipoRecurso::Aula;
  // While the pages change, the record table may still be the page left's
  // (the connections'): the page's own record is shown once it is set.
  if (recurso != &marco::TablaDe(dm, tipo)) return;
  const std::string abrev = recurso->T().row().asString("ABREV");
  if (tipo != TipoRecurso::Grupo && abrev == "*") {
    // The indeterminate teacher or room has no preferences.
    pref_->hide();
    AjustarHuesped();
    return;
  }
  // The record the page shows, by its number: another may share its code.
  const long long id = recurso->T().row().asInt("ID");
  if (id >= 0 && id < Modelo::MaxRecursos(tipo) && marco_.Ventana().Datos().Lista(tipo)[id].Id != VACIO)
    e.CargarRegistro(tipo, static_cast<int>(id));
  else
    e.CargarRecurso(tipo, abrev);
  if (marco_.EnLineasRecurso == 1) PasarAsigAPref();
}

void PanelesDatos::PasarAsigAPref() {
  TablaDatos* t = marco_.TablaActual();
  if (!t || !t->Active() || t->T().rowCount() == 0) return;
  const Modelo& m = marco_.Ventana().Datos();
  const long long id = t->T().row().asInt("ID");
  int slot = -1;
  for (int i = 0; i < m.NumAsig && i < MaxAsig; ++i)
    if (m.ListaAsig[i].Id == id) {
      slot = i;
      break;
    }
  if (slot < 0) return;
  // With several rooms per line, the room column the cursor stands on.
  int aula = 0;
  if (m.AulaIndet && marco_.GridActual()) {
    const std::string campo = marco_.GridActual()->CampoActual();
    if (campo.size() == 5 && campo.rfind("AULA", 0) == 0 && campo[4] >= '0' && campo[4] <= '4') aula = campo[4] - '0';
  }
  pref_->Edicion().CargarLinea(slot, aula);
}

// ---------------------------------------------------------------- colours

void PanelesDatos::MostrarColorNomAsg() {
  Ocultar(pref_);
  Ocultar(distri_);
  OcultarInspector();
  if (marco_.PaginaActual() != PaginaDatos::NomAsg) {
    Ocultar(color_);
    AjustarHuesped();
    return;
  }
  if (!color_) {
    // The samples and the colour choice are those of the subject-names
    // table's row, whatever table the frame works on at the moment (a page
    // change may still be on its way to this page).
    TDataMod& dm = marco_.Ventana().DataMod();
    color_ = new TFormColorNomAsg(
        marco_.Ventana().Datos(), [&dm] { return &dm.TablaNomAsg; }, huesped_);
    TraducirForm(color_);
  }
  Acoplar(color_);
  color_->PintarMuestras();
}

// ---------------------------------------------------------------- connections

void PanelesDatos::MostrarDistriConex() {
  if (marco_.PaginaActual() != PaginaDatos::Conex) {
    Ocultar(distri_);
    AjustarHuesped();
    return;
  }
  Ocultar(pref_);
  Ocultar(color_);
  OcultarInspector();
  if (!distri_) {
    TDataMod& dm = marco_.Ventana().DataMod();
    distri_ = new TFormDistriConex(
        marco_.Ventana().Datos(), marco_.Ventana().Prep(), [&dm] { return &dm.TablaConex; }, huesped_);
    // The warning goes through the program's message boxes.
    distri_->Preguntar = [this](const QString& texto) {
      return marco_.Ventana().Preguntas().mensaje(distri_, texto, QString(), Botones::SiNo, Icono::Exclamacion) ==
             Respuesta::Si;
    };
    distri_->TrasCambio = [this] {
      marco_.VaciarErrores();
      marco_.AjustarPaneles();
      marco_.Ventana().HabilitarOrden(Orden::Filtro, false);
      if (RefrescarSolucion) RefrescarSolucion();
      // The page's lines as the rebuilt connection has them.
      marco_.FiltrarLineasConex();
    };
    distri_->EtiquetaFlex(marco_.findChild<QLabel*>("LFlex"));
    TraducirForm(distri_);
  }
  Acoplar(distri_);
  distri_->MostrarFila();
}

void PanelesDatos::RepintarDistriConex() {
  if (distri_) distri_->DGConex->update();
}

}  // namespace vardes::ui
