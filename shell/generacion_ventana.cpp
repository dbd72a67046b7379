// The main window's side of the generation: the generation entry (the run
// window, then the solution window and the incidents dialog), the Generate
// menu's items, the system reorganisation and the generation wizard.
#include <QAction>
#include <QPointer>
#include <exception>
#include <optional>

#include "core/conexiones.h"
#include "core/numeracion.h"
#include "core/regenerar.h"
#include "core/sesion_archivos.h"
#include "core/ui/traducir_form.h"
#include "entry/ui/marco_datos.h"
#include "generation/entrada.h"
#include "generation/ui/form_asistente_generar.h"
#include "generation/ui/form_generar.h"
#include "generation/ui/form_incidencias.h"
#include "shell/estado_generacion.h"
#include "shell/main_form.h"
#include "shell/preparador.h"
#include "solution/ui/marco_soluc.h"
#include "tables/incidencias.h"
#include "tables/modulo.h"

namespace vardes::ui {

namespace {

TMarcoDatos* Marco(TMainForm& v) {
  return qobject_cast<TMarcoDatos*>(v.MarcoDatos.data());
}

// The groups of the mini grid: the groups table's slots in its current order,
// read through a cursor of its own so the data grids keep their rows.
std::vector<int32_t> FilasGrupos(TDataMod& dm) {
  std::vector<int32_t> filas;
  try {
    TablaDatos t("TablaGrupFilas", dm.TablaGrup.Base(), dm.TablaGrup.Archivo(), dm.TablaGrup.Indice());
    if (!dbf::Table::exists(t.Ruta())) return filas;
    t.Open();
    for (t->first(); !t->eof(); t->next()) filas.push_back(static_cast<int32_t>(t->field("ID").asInt()));
    t.Close();
  } catch (const std::exception&) {
  }
  return filas;
}

// The weights in force, as the settings keep them.
PesosGen PesosDe(const Configuracion& c) {
  return {c.PesosGenActuales[0], c.PesosGenActuales[1], c.PesosGenActuales[2], c.PesosGenActuales[3],
          c.PesosGenActuales[4]};
}
void GuardarPesos(Configuracion& c, const PesosGen& p) {
  const int32_t v[5] = {p.Huecos, p.Prohib, p.Prefer, p.Ponder, p.Alter};
  std::copy(std::begin(v), std::end(v), c.PesosGenActuales);
}

bool HayMarcoSoluc(const TMainForm& v) {
  for (int i = 0; i < NUM_MARCOS_SOLUC; ++i)
    if (v.ListaMarcoSoluc[std::size_t(i)]) return true;
  return false;
}

}  // namespace

void TMainForm::ConectarGeneracion() {
  generacion_ = std::make_unique<EstadoGeneracion>();
  EstadoGeneracion* estado = generacion_.get();

  // The timetable core's steps as the main window runs them: its messages,
  // and the data frame's checks and error list for the numbering.
  ServiciosNucleo& s = estado->Servicios;
  s.AsignaClav = [this](Modelo& m) { return preparador_->AsignaClav(m); };
  s.Numerar = [this](Modelo& m) {
    ComprobacionDatos* c = ComprobacionMarco();
    if (!c) return 0;
    const int r = preparador_->Numerar(m, *c);
    MostrarErroresMarco();
    return r;
  };
  s.Apila = [this](Modelo& m) { return preparador_->Apila(m); };
  s.Regenerar = [this, estado](Modelo& m) { return Regenerar(m, PreparacionClaves(), estado->TrabajoRegenerar); };
  s.ReorganizarConexion = [this](Modelo& m, int n) { return ReorganizarConexion(m, PreparacionClaves(), n); };
  s.ReiniciarReorganizar = [this](Modelo&) {
    std::fill(std::begin(PreparacionClaves().GiroFilas), std::end(PreparacionClaves().GiroFilas), 0);
  };

  estado->Ejecutar = [this, estado](const std::string& modo, std::optional<Preajuste> preajuste, bool mostrarCambios,
                                    const std::vector<int32_t>& desplazadas) {
    if (!Datos.DatosAbiertos || !DataMod) return;
    ComprobacionDatos* comprobacion = ComprobacionMarco();
    TMarcoDatos* marco = Marco(*this);
    if (!comprobacion || !marco) return;
    // No backup while the run window exists.
    ++ocupado_;
    struct Salida {
      int& n;
      ~Salida() { --n; }
    } salida{ocupado_};

    TFormGenerar form(this, Datos, dialogos(), DataMod.get(), estado->Servicios, FilasGrupos(*DataMod));
    Generador& g = form.Gen();
    g.Ajustes.Parametros = estado->Parametros;
    g.Ajustes.PesosGenActuales = PesosDe(Config);
    g.Ajustes.NombreRespaldo = Config.NombreRespaldo.empty() ? std::string("RESPALDO") : Config.NombreRespaldo;
    g.Ajustes.CarpetaPrograma = CarpetaPrograma;
    // The run window's engine is a new one: the blocks the manual change
    // displaced come with the request.
    g.Ajustes.SesionesDesplazadas = desplazadas;
    form.Servicios.GuardarRespaldo = [this](const std::filesystem::path& ruta, std::string* error) {
      // A copy: the data set stays modified until it is saved itself.
      if (Sesion->SalvarDatos(&ruta)) return true;
      if (error) *error = ruta.string();
      return false;
    };
    form.Servicios.GuardarDatos = [this] { return Sesion->Guardar(); };
    form.Servicios.ActualizarTitulo = [this] { ActualizarTitulo(); };
    form.Servicios.AbrirMarcoDatos = [this] { AbrirMarcoDatos(0); };
    form.Servicios.RefrescarSolucion = [this] {
      // Every open solution frame shows the run's result: its timetables,
      // and the list page it shows built again.
      for (const auto& abierto : ListaMarcoSoluc)
        if (auto* m = qobject_cast<TMarcoSoluc*>(abierto.data())) {
          m->RefrescarSolucion();
          m->RellenarListaMostrada();
        }
    };

    PasosEntrada pasos;
    pasos.LeerTablas = [marco] { marco->LeerTablas(); };
    pasos.ComprobarDatos = [this, marco] {
      const bool errores = marco->ComprobarDatos() != 0;
      MostrarErroresMarco();
      return errores;
    };
    pasos.CargarAsig = [marco] {
      marco->Tablas().CargarAsig();
      marco->IrAPagina(PaginaDatos::NomAsg);
    };
    pasos.VaciarIncidencias = [this] { VaciarIncidencias(*DataMod); };
    if (!vardes::EjecutarGeneracion(g, modo, SemillaDelReloj(), pasos, preajuste, mostrarCambios)) return;
    estado->UltimoModo = modo;
    form.FormCreate();
    TraducirForm(&form);
    dialogos().ejecutar(&form);
    estado->Parametros = g.Ajustes.Parametros;
    GuardarPesos(Config, g.Ajustes.PesosGenActuales);
    ActualizarTitulo();
    HabilitarOrdenesGeneracion();

    if (!Datos.HayErrores && !HayMarcoSoluc(*this)) AbrirMarcoSoluc();
    if (!LeerIncidencias(*DataMod).empty()) {
      TFormIncidencias d(this, *DataMod);
      TraducirForm(&d);
      dialogos().ejecutar(&d);
    }
  };

  const std::pair<Comando, std::string_view> modos[] = {{Comando::MPonerTodas, ModoPonerTodas},
                                                        {Comando::MPonerNoColocadas, ModoPonerNoColocadas},
                                                        {Comando::MMoverNoCondic, ModoMoverNoCondic},
                                                        {Comando::MMoverMarcadas, ModoMoverMarcadas}};
  for (const auto& [orden, modo] : modos) {
    const std::string m(modo);
    connect(&Accion(orden), &QAction::triggered, this, [this, m] { EjecutarGeneracion(m); });
  }
  connect(&Accion(Comando::MReorganizarSistema), &QAction::triggered, this, [this, estado] {
    if (!Datos.DatosAbiertos) return;
    Datos.SesionesAlDia = 0;
    ComprobacionMarco();
    TMarcoDatos* marco = Marco(*this);
    if (!marco) return;
    marco->LeerTablas();
    const int errores = marco->ComprobarDatos();
    MostrarErroresMarco();
    if (errores == 0) {
      // The reorganisation speaks through a run window that is never shown;
      // it still holds the mode of the last generation request.
      TFormGenerar form(this, Datos, dialogos(), DataMod.get(), estado->Servicios, {});
      form.Gen().Ajustes.ModoGeneracion = estado->UltimoModo;
      form.Gen().ReorganizarSolucion();
    }
    AbrirMarcoDatos(0);
  });
  connect(&Accion(Comando::MAsistenteGenerar), &QAction::triggered, this,
          [this] { MAsistenteGenerarClick(QString()); });
  const Comando servidas[] = {Comando::MPonerTodas,    Comando::MPonerNoColocadas,   Comando::MMoverNoCondic,
                              Comando::MMoverMarcadas, Comando::MReorganizarSistema, Comando::MAsistenteGenerar};
  for (Comando c : servidas) OrdenesConVentana({c});
  // Off until the data frame opens and switches them on by the data's state.
  for (Comando c : servidas) Accion(c).setEnabled(false);
}

void TMainForm::EjecutarGeneracion(const std::string& modo, const std::vector<int32_t>& desplazadas) {
  generacion_->Ejecutar(modo, std::nullopt, false, desplazadas);
}

void TMainForm::MAsistenteGenerarClick(const QString& emisor) {
  EstadoGeneracion* e = generacion_.get();
  if (!Datos.DatosAbiertos) return;
  const int tag = emisor == "MAsistentePonerGenerar"                                          ? 2
                  : emisor == "MAsistenteMoverGenerar" || emisor == "MAsistenteMoverGenerar2" ? 3
                                                                                              : 1;
  TFormAsistenteGenerar w(this, Datos, tag);
  TraducirForm(&w);
  w.Ayuda = [this] { AbrirAyuda("asistente_generar.html"); };
  // The chosen preset goes to the run window, and the wizard waits hidden
  // under it until the request ends.
  w.Generar = [e, &w](const std::string& modo, Preajuste preajuste, bool mostrarCambios) {
    w.hide();
    e->Ejecutar(modo, preajuste, mostrarCambios, {});
  };
  DesdeAsistente = 1;
  dialogos().ejecutar(&w);
  DesdeAsistente = 0;
}

}  // namespace vardes::ui
