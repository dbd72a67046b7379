// Data-change propagation of the data-entry frame: a changed row is copied
// into its model slot at once, a new abbreviation reaches the lines and
// subjects-of-teachers rows that use it, the lower grid of a record page
// follows the selected teacher, group, room or connection, and the page's
// controls and side panels follow the selected row.
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>

#include "core/claves.h"
#include "entry/filtros_lineas.h"
#include "entry/propagacion.h"
#include "entry/renumerar.h"
#include "entry/ui/ficha_registro.h"
#include "entry/ui/marco_comun.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/rejilla_datos.h"

namespace vardes::ui {

using namespace marco;

namespace {

bool Insertando(TablaDatos& t) {
  return t.Active() && t->state() == dbf::Table::State::Insert;
}

}  // namespace

// A cell of a grid holds a new value, not yet posted: the grid's data source
// reports the change.
void TMarcoDatos::CampoCambiado(TablaDatos& t, const std::string& campo) {
  TDataMod& dm = ventana_.DataMod();
  if (&t == &dm.TablaNomAsg) {
    DataSourcesUpdateData();
    if (!DBGridNomAsgFieldChanged(campo)) return;
    DataSourceNomAsgDataChange(true);
  } else if (&t == &dm.TablaAsig || &t == &dm.TablaAsigEstruct) {
    DataSourcesUpdateData();
    DataSourceAsigDataChange(t);
  } else if (&t == &dm.TablaAsigProf) {
    DataSourcesUpdateData();
    DataSourceAsigProfDataChange();
  }
}

bool TMarcoDatos::GuardiaComun() const {
  const TDataMod& dm = ventana_.DataMod();
  return dm.CopiandoTablas || dm.Comprobando || dm.RegistroNuevo != -1;
}

// ---------------------------------------------------------------- subject names

void TMarcoDatos::DataSourceNomAsgDataChange(bool modificado) {
  if (GuardiaComun()) return;
  TDataMod& dm = ventana_.DataMod();
  Modelo& m = ventana_.Datos();
  TablaDatos& t = dm.TablaNomAsg;
  if (modificado && t.Active() && t->modified()) {
    m.DatosModificados = 1;
    tablas_->CambiosPendientes = 1;
    const long long id = t->row().asInt("ID");
    if (id >= 0 && id < MaxNomAsg) {
      const int slot = static_cast<int>(id);
      tablas_->LeerRegNomAsg(slot);
      auto copiando = dm.Copiando();
      if (RenombrarNomAsgEnLineas(m, slot)) tablas_->CargarAsig();
      if (RenombrarNomAsgEnAsigProf(m, slot)) {
        tablas_->CargarAsigProf();
        AsignaClav(m, ventana_.Prep());
        tablas_->CargarAsigDepart();
      }
    }
  }
  paneles_->MostrarColorNomAsg();
}

// ---------------------------------------------------------------- teachers, groups, rooms

void TMarcoDatos::FiltrarRecurso(TipoRecurso tipo) {
  TDataMod& dm = ventana_.DataMod();
  TablaDatos& registro = *tablas_->TablaMaestra;
  TablaDatos& estruct = dm.TablaAsigEstruct;
  estruct.SetFiltrado(false);
  const bool vacia = !registro.Active() || registro->rowCount() == 0;
  estruct.SetFiltro(FiltroRecurso(tipo, vacia ? std::string() : registro->row().asString("ABREV"), vacia).Predicado);
  estruct.SetFiltrado(true);
}

void TMarcoDatos::RenumerarVisibles(TablaDatos& t) {
  if (!t.Active() || t->rowCount() == 0) return;
  DesactivarControles(t);
  vardes::Renumerar(t);
  ActivarControles(t);
}

void TMarcoDatos::DataSourceRecursoDataChange(TipoRecurso tipo, bool modificado) {
  TDataMod& dm = ventana_.DataMod();
  Modelo& m = ventana_.Datos();
  TablaDatos& registro = tipo == TipoRecurso::Profe   ? dm.TablaProf
                         : tipo == TipoRecurso::Grupo ? dm.TablaGrup
                                                      : dm.TablaAula;
  if (listaRecurso_ != tipo || tablas_->TablaMaestra != &registro) return;
  if (GuardiaComun() || Insertando(registro)) return;
  // 1, 2. The lower grid shows the record's lines, numbered 1, 2, 3 ...
  FiltrarRecurso(tipo);
  RenumerarVisibles(dm.TablaAsigEstruct);
  // 3, 4. The solution view follows, unless it is the one moving the grids.
  if (dm.Sincronizando) return;
  if (registro->row().asString("ABREV") != "*" || tipo == TipoRecurso::Grupo) ventana_.Sincronizar();
  // 5. Keys, when pending.
  AsignaClav(m, ventana_.Prep());
  // 6. A modified row goes into its slot and its new name into the lines.
  if (modificado && registro->modified()) {
    const long long id = registro->row().asInt("ID");
    if (id >= 0 && id < Modelo::MaxRecursos(tipo)) {
      auto copiando = dm.Copiando();
      m.DatosModificados = 1;
      tablas_->CambiosPendientes = 1;
      switch (tipo) {
        case TipoRecurso::Profe:
          tablas_->LeerRegProf(static_cast<int>(id));
          break;
        case TipoRecurso::Grupo:
          tablas_->LeerRegGrup(static_cast<int>(id));
          break;
        case TipoRecurso::Aula:
          tablas_->LeerRegAula(static_cast<int>(id));
          break;
      }
      RenombrarReferencias(tipo, static_cast<int>(id));
    }
    RenumerarVisibles(dm.TablaAsigEstruct);
  }
  // 7. Another record than last time: the page's controls follow it.
  const long reg = registro->recordNumber();
  long& anterior = tipo == TipoRecurso::Profe   ? RegProfAnterior
                   : tipo == TipoRecurso::Grupo ? RegGrupAnterior
                                                : RegAulaAnterior;
  if (reg == anterior) return;
  anterior = reg;
  RefrescarPaginaRecurso(tipo);
}

void TMarcoDatos::RenombrarReferencias(TipoRecurso tipo, int slot) {
  TDataMod& dm = ventana_.DataMod();
  Modelo& m = ventana_.Datos();
  bool algo = false;
  if (RenombrarRecursoEnLineas(m, tipo, slot)) {
    algo = true;
    tablas_->CargarAsig();
    dm.TablaAsigEstruct.Open();
    FiltrarRecurso(tipo);
  }
  if (tipo == TipoRecurso::Profe && RenombrarProfeEnAsigProf(m, slot)) {
    algo = true;
    tablas_->CargarAsigProf();
    tablas_->CargarAsigDepart();
  }
  if (algo) {
    m.ClavesPendientes = 1;
    AsignaClav(m, ventana_.Prep());
  }
}

void TMarcoDatos::RefrescarPaginaRecurso(TipoRecurso tipo) {
  TDataMod& dm = ventana_.DataMod();
  const Modelo& m = ventana_.Datos();
  TablaDatos& registro = tipo == TipoRecurso::Profe   ? dm.TablaProf
                         : tipo == TipoRecurso::Grupo ? dm.TablaGrup
                                                      : dm.TablaAula;
  FichaRegistro* ficha = tipo == TipoRecurso::Profe ? fichaProf_ : tipo == TipoRecurso::Grupo ? fichaGrup_ : fichaAula_;
  ficha->Mostrar();
  if (tipo != TipoRecurso::Grupo) {
    const bool indeterminado = registro->row().asString("ABREV") == "*";
    paneles_->VerPref(!indeterminado);
    if (tipo == TipoRecurso::Profe)
      ficha->Habilitar({"N", "NOMBRE", "MAXHDIA", "MINHDIA", "DEPART"}, !indeterminado);
    else
      ficha->Habilitar({"N", "NOMBRE", "MAXALUM", "EDIFICIO"}, !indeterminado);
    ficha->Habilitar({"ABREV"}, !indeterminado && m.NoNuevosNomasgProfGrupAula == 0);
  }
  DBGridAsigEstructExit();
  paneles_->ActualizarPref();
  if (tipo == TipoRecurso::Profe) ResumenAsigProf();
  Navegador* nav = tipo == TipoRecurso::Profe   ? wwDBNavigator1
                   : tipo == TipoRecurso::Grupo ? wwDBNavigator2
                                                : wwDBNavigator3;
  if (nav) nav->update();
}

// ---------------------------------------------------------------- lines, subjects of teachers

void TMarcoDatos::DataSourceAsigDataChange(TablaDatos& t) {
  if (GuardiaComun() || Insertando(t)) return;
  TDataMod& dm = ventana_.DataMod();
  Modelo& m = ventana_.Datos();
  const bool suya = &t == &dm.TablaAsig ? gridActual_ == DBGridAsig
                                        : (gridActual_ == DBGridAsigProf || gridActual_ == DBGridAsigGrup ||
                                           gridActual_ == DBGridAsigAula || gridActual_ == DBGridConex);
  if (!suya || t->rowCount() == 0 || !t->modified()) return;
  m.DatosModificados = 1;
  tablas_->RegistrosCambiados = 1;
  tablas_->CambiosPendientes = 1;
  const long long id = t->row().asInt("ID");
  TablaDatos* antes = tablas_->TablaActual;
  tablas_->TablaActual = &t;
  if (id >= 0 && id < MaxAsig) tablas_->LeerRegAsig(static_cast<int>(id));
  tablas_->TablaActual = antes;
}

void TMarcoDatos::DataSourceAsigProfDataChange() {
  TDataMod& dm = ventana_.DataMod();
  Modelo& m = ventana_.Datos();
  if (dm.CopiandoTablas || dm.Comprobando) return;
  TablaDatos& t = dm.TablaAsigProf;
  if (gridActual_ != DBGridAsigDeProf || !t->modified()) return;
  m.DatosModificados = 1;
  tablas_->RegistrosCambiados = 1;
  tablas_->CambiosPendientes = 1;
  const long long id = t->row().asInt("ID");
  if (id >= 0 && id < MaxAsigProf) tablas_->LeerRegAsigProf(static_cast<int>(id));
}

// ---------------------------------------------------------------- connections

void TMarcoDatos::DataSourceConexDataChange() {
  TDataMod& dm = ventana_.DataMod();
  Modelo& m = ventana_.Datos();
  if (gridActual_ != DBGridConex || !tablas_->TablaMaestra || GuardiaComun()) return;
  if (!dm.TablaConex.Active() || dm.TablaConex->rowCount() == 0) return;
  FiltrarLineasConex();
  AsignaClav(m, ventana_.Prep());
  DBGridAsigEstructExit();
  paneles_->MostrarDistriConex();
  DBTextConex->setText(DesdeTabla(dm.TablaConex->row().asString("ABREV")));
}

void TMarcoDatos::FiltrarLineasConex() {
  TDataMod& dm = ventana_.DataMod();
  if (gridActual_ != DBGridConex || !dm.TablaConex.Active() || dm.TablaConex->rowCount() == 0) return;
  TablaDatos& estruct = dm.TablaAsigEstruct;
  estruct.SetFiltrado(false);
  const std::string a = dm.TablaConex->row().asString("ABREV");
  const int n = std::atoi(a.c_str());
  const bool flexible = n > 0 && n < MAX_CONEXIONES && ventana_.Datos().ListaConexiones[n].TipoDistrib != 0;
  estruct.SetFiltro(FiltroConexion(a, flexible).Predicado);
  estruct.SetFiltrado(true);
  OrdenarPor(estruct, CampoOrdenConex);
  estruct->first();
  RenumerarVisibles(estruct);
  estruct->first();
  DBGridConex->Modelo().Refrescar();
}

// ---------------------------------------------------------------- teacher summary

void TMarcoDatos::ResumenAsigProf() {
  TDataMod& dm = ventana_.DataMod();
  if (!LBAsigProf) return;
  LBAsigProf->clear();
  if (!dm.TablaProf.Active() || dm.TablaProf->recordNumber() <= 0) return;
  for (const std::string& linea : vardes::ResumenAsigProf(ventana_.Datos(), dm.TablaProf->row().asString("ABREV")))
    LBAsigProf->addItem(DesdeTabla(linea));
}

}  // namespace vardes::ui
