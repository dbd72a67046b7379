// Data-change propagation of the data-entry frame, its window side: the grids'
// data sources hand each change to PropagacionCambios (entry/propagacion.h),
// which carries it into the model and the tables, and the page's controls and
// side panels follow the selected row.
#include <QLabel>
#include <QListWidget>

#include "core/busquedas.h"
#include "core/comprobaciones_previas.h"
#include "entry/propagacion.h"
#include "entry/ui/ficha_registro.h"
#include "entry/ui/marco_comun.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/rejilla_datos.h"

namespace vardes::ui {

using namespace marco;

// A cell of a grid holds a new value, not yet posted: the grid's data source
// reports the change.
void TMarcoDatos::CampoCambiado(TablaDatos& t, const std::string& campo) {
  TDataMod& dm = ventana_.DataMod();
  // A code that would merge the record with another, or leave what names it
  // without it, is refused as it is typed: the cell keeps the record's own.
  if (const std::string motivo = CodigoRechazadoEnFila(t, campo); !motivo.empty()) {
    AvisarCodigoRechazado(motivo);
    throw dbf::Abort();
  }
  if ((&t == &dm.TablaAsig || &t == &dm.TablaAsigEstruct) && t.Active() && t->recordNumber() > 0) {
    // A line naming a record in other letter case names that record, as
    // its code is written: no line is left naming a record that is not.
    const std::string propio = CodigoComoSuRegistro(ventana_.Datos(), campo, t->row().asString(campo));
    if (!propio.empty()) t->field(campo).setString(propio);
  }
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

// ---------------------------------------------------------------- subject names

void TMarcoDatos::DataSourceNomAsgDataChange(bool modificado) {
  if (propagacion_->NomAsgCambiado(modificado)) paneles_->MostrarColorNomAsg();
}

// ---------------------------------------------------------------- teachers, groups, rooms

void TMarcoDatos::DataSourceRecursoDataChange(TipoRecurso tipo, bool modificado) {
  if (listaRecurso_ != tipo) return;
  if (propagacion_->RecursoCambiado(tipo, modificado)) RefrescarPaginaRecurso(tipo);
}

void TMarcoDatos::RefrescarPaginaRecurso(TipoRecurso tipo) {
  TDataMod& dm = ventana_.DataMod();
  const Modelo& m = ventana_.Datos();
  TablaDatos& registro = TablaDe(dm, tipo);
  FichaRegistro* ficha = FichaDe(tipo);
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
  const bool suya = &t == &ventana_.DataMod().TablaAsig
                        ? gridActual_ == DBGridAsig
                        : (gridActual_ == DBGridAsigProf || gridActual_ == DBGridAsigGrup ||
                           gridActual_ == DBGridAsigAula || gridActual_ == DBGridConex);
  propagacion_->LineaCambiada(t, suya);
}

void TMarcoDatos::LineaEditada(int slot, const TAsig& antes) {
  propagacion_->LineaEditada(slot, antes);
}

void TMarcoDatos::LineasEditadas(std::vector<CambioLinea> cambios) {
  if (!cambios.empty()) propagacion_->LineasEditadas(std::move(cambios));
}

void TMarcoDatos::LineasEscritas(const std::map<int32_t, TAsig>& antes) {
  Lote lote(*this);
  LineasEditadas(CambiosDeLineas(ventana_.Datos(), antes));
}

TMarcoDatos::Lote::Lote(TMarcoDatos& m) : m_(m) {
  m_.propagacion_->AbrirLote();
}

TMarcoDatos::Lote::~Lote() {
  m_.propagacion_->CerrarLote();
}

void TMarcoDatos::AvisarSesionesQuitadas(const std::vector<SesionesQuitadas>& quitadas,
                                         const std::map<int32_t, std::string>* nombres) {
  // The box stays within the screen: the first lines by name, the rest
  // counted, and the whole list in its details.
  std::string todas;
  const std::string lista = ListaQuitadas(
      ventana_.Datos(), quitadas, [&](int d) { return ventana_.NombreDia(d); }, nombres, &todas);
  const QString texto =
      Tr("SQuitadoSes", "Se han quitado algunas sesiones debido a los cambios efectuados en los datos.\n\n") +
      QString::fromStdString(lista);
  if (quitadas.size() > kLineasQuitadasNombradas)
    ventana_.Preguntas().mensajeConDetalle(this, texto, QString::fromStdString(todas), Tr("SAtencion", "Atención"),
                                           Botones::Aceptar, Icono::Exclamacion);
  else
    ventana_.Preguntas().mensaje(this, texto, Tr("SAtencion", "Atención"), Botones::Aceptar, Icono::Exclamacion);
}

bool TMarcoDatos::AvisarIncumplidas(const std::vector<Incumplimiento>& nuevos, bool preguntar) {
  if (nuevos.empty()) return true;
  if (!preguntar && suspendidas_ > 0) {
    JuntarIncumplimientos(incumplidasPendientes_, nuevos);
    return true;
  }
  const std::vector<std::string> lineas =
      LineasIncumplimientos(ventana_.Datos(), nuevos, [this](int d) { return ventana_.NombreDia(d); });
  const QString texto =
      Tr("SQuedanIncumpliendo", "Con este cambio, estas sesiones colocadas quedan incumpliendo una condición:\n\n") +
      QString::fromStdString(ListaAcotada(lineas));
  // The box keeps to the screen; a longer list is whole in its details.
  const QString detalle =
      lineas.size() > kLineasAcotadas ? QString::fromStdString(ListaAcotada(lineas, lineas.size())) : QString();
  auto mostrar = [&](const QString& t, Botones b, Icono i) {
    return detalle.isEmpty()
               ? ventana_.Preguntas().mensaje(this, t, Tr("SAtencion", "Atención"), b, i)
               : ventana_.Preguntas().mensajeConDetalle(this, t, detalle, Tr("SAtencion", "Atención"), b, i);
  };
  if (!preguntar) {
    mostrar(texto, Botones::Aceptar, Icono::Exclamacion);
    return true;
  }
  return mostrar(texto + Tr("SMantenerCambio", "\n¿Mantener el cambio?"), Botones::SiNo, Icono::Pregunta) ==
         Respuesta::Si;
}

void TMarcoDatos::DataSourceAsigProfDataChange() {
  propagacion_->AsigProfCambiada(gridActual_ == DBGridAsigDeProf);
}

// ---------------------------------------------------------------- connections

void TMarcoDatos::DataSourceConexDataChange() {
  if (gridActual_ != DBGridConex || !propagacion_->ConexCambiada(CampoOrdenConex)) return;
  DBGridAsigEstructExit();
  paneles_->MostrarDistriConex();
  DBTextConex->setText(DesdeTabla(ventana_.DataMod().TablaConex->row().asString("ABREV")));
}

void TMarcoDatos::FiltrarLineasConex() {
  if (gridActual_ != DBGridConex) return;
  propagacion_->FiltrarLineasConex(CampoOrdenConex);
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
