#include "shell/generacion_ventana.h"

#include <QAction>
#include <exception>
#include <optional>

#include "core/archivo_datos.h"
#include "core/colocacion.h"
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
#include "shell/archivos_ventana.h"
#include "shell/preparador.h"
#include "solution/ui/marco_soluc.h"
#include "tables/incidencias.h"
#include "tables/modulo.h"

namespace vardes::ui {

namespace {

// A run or a reorganisation that changed what a save writes marks the data
// set, whatever flags it raised itself.
void MarcarSiCambio(const ImagenDatos& antes, Modelo& datos) {
  if (!datos.DatosModificados && !datos.SolucionModificada && antes.Cambiada(datos)) datos.DatosModificados = 1;
}

// The menu items of generation: the solution side offers them all.
constexpr Mando ORDENES_GENERACION[] = {
    Comando::MAsistenteGenerar,   Comando::MPonerTodas,    MenuVentana::MMover,     Comando::MPonerNoColocadas,
    Comando::MPonerEditada,       Comando::MMoverNoCondic, Comando::MMoverMarcadas, Comando::MMoverEditada,
    Comando::MReorganizarSistema, Comando::MPonerActual};

TMarcoDatos* Marco(VentanaGeneracion& v) {
  return qobject_cast<TMarcoDatos*>(v.MarcoDatos());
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

// Numbering with the checks of the data frame, whose error pane then shows
// what they found; `pregunta` asks their question (unset: the main window).
int NumerarEnMarco(VentanaGeneracion& v, Modelo& m, const std::function<bool(const std::string&)>& pregunta = {}) {
  ComprobacionDatos* c = v.ComprobacionMarco();
  if (!c) return 0;
  const int r = v.Preparacion().Numerar(m, *c, pregunta);
  v.MostrarErroresMarco();
  return r;
}

bool HayMarcoSoluc(VentanaGeneracion& v) {
  for (QWidget* m : v.MarcosSoluc())
    if (m) return true;
  return false;
}

}  // namespace

OrdenesGeneracion::OrdenesGeneracion(RegistroOrdenes& registro, VentanaGeneracion& ventana)
    : ordenes_(registro), v_(ventana) {
  EstadoGeneracion* estado = &estado_;
  VentanaGeneracion& v = v_;

  // The timetable core's steps as the main window runs them: its messages,
  // and the data frame's checks and error list for the numbering.
  ServiciosNucleo& s = estado->Servicios;
  s.AsignaClav = [&v](Modelo& m) { return v.Preparacion().AsignaClav(m); };
  s.Numerar = [&v](Modelo& m) { return NumerarEnMarco(v, m); };
  s.Apila = [&v](Modelo& m) { return v.Preparacion().Apila(m); };
  s.Regenerar = [&v, estado](Modelo& m) { return Regenerar(m, v.PreparacionClaves(), estado->TrabajoRegenerar); };
  s.ReorganizarConexion = [&v](Modelo& m, int n) { return ReorganizarConexion(m, v.PreparacionClaves(), n); };
  s.ReiniciarReorganizar = [&v](Modelo&) {
    std::fill(std::begin(v.PreparacionClaves().GiroFilas), std::end(v.PreparacionClaves().GiroFilas), 0);
  };

  estado->Ejecutar = [this, &v, estado](const std::string& modo, std::optional<Preajuste> preajuste,
                                        bool mostrarCambios, const std::vector<int32_t>& desplazadas) {
    Modelo& datos = v.Datos();
    Configuracion& config = v.Config();
    TDataMod* dataMod = v.DataMod();
    if (!datos.DatosAbiertos || !dataMod) return;
    ComprobacionDatos* comprobacion = v.ComprobacionMarco();
    TMarcoDatos* marco = Marco(v);
    if (!comprobacion || !marco) return;
    // No backup while the run window exists.
    Ocupado enCurso(v.Ocupado());
    // What a save would write before the run: a run that changes it without
    // ending (its preparation, a run stopped early) still marks the data set.
    const ImagenDatos antes(datos);

    TFormGenerar form(v.Ventana(), datos, v.Preguntas(), dataMod, estado->Servicios, FilasGrupos(*dataMod));
    Generador& g = form.Gen();
    g.Ajustes.Parametros = estado->Parametros;
    g.Ajustes.PesosGenActuales = PesosDe(config);
    g.Ajustes.NombreRespaldo = config.NombreRespaldo.empty() ? std::string("RESPALDO") : config.NombreRespaldo;
    g.Ajustes.CarpetaPrograma = v.CarpetaPrograma();
    // The run window's engine is a new one: the blocks the manual change
    // displaced come with the request.
    g.Ajustes.SesionesDesplazadas = desplazadas;
    // The checks' question comes up over the run window, whose clock stands
    // still while it waits: "Tiempo total" counts the run only.
    g.Servicios.Numerar = [&v, &form](Modelo& m) {
      return NumerarEnMarco(v, m, [&form](const std::string& texto) {
        return form.Preguntar("SHacerComprob", form.Traducir("SAtencion", "Atención"), texto, BotonesPregunta::SiNo,
                              IconoGeneracion::Pregunta) == vardes::Respuesta::Si;
      });
    };
    form.Servicios.GuardarRespaldo = [&v](const std::filesystem::path& ruta, std::string* error) {
      // A copy: the data set stays modified until it is saved itself. Never
      // over a data set's file (the user has been told).
      if (v.Sesion().Respaldar(ruta) >= 0) return true;
      if (error) *error = ruta.string();
      return false;
    };
    form.Servicios.GuardarDatos = [&v] { return v.Sesion().Guardar(); };
    form.Servicios.ActualizarTitulo = [&v] { v.ActualizarTitulo(); };
    form.Servicios.AbrirMarcoDatos = [&v] { v.AbrirMarcoDatos(); };
    form.Servicios.RefrescarSolucion = [&v] {
      // Every open solution frame shows the run's result: its timetables,
      // and the list page it shows built again.
      for (QWidget* abierto : v.MarcosSoluc())
        if (auto* m = qobject_cast<TMarcoSoluc*>(abierto)) {
          m->RefrescarSolucion();
          m->RellenarListaMostrada();
        }
    };

    PasosEntrada pasos;
    pasos.LeerTablas = [marco] { marco->LeerTablas(); };
    pasos.ComprobarDatos = [&v, marco] {
      const bool errores = marco->ComprobarDatos() != 0;
      v.MostrarErroresMarco();
      return errores;
    };
    pasos.CargarAsig = [marco] {
      marco->Tablas().CargarAsig();
      marco->IrAPagina(PaginaDatos::NomAsg);
    };
    pasos.VaciarIncidencias = [dataMod] { VaciarIncidencias(*dataMod); };
    if (!vardes::EjecutarGeneracion(g, modo, SemillaDelReloj(), pasos, preajuste, mostrarCambios)) return;
    estado->UltimoModo = modo;
    form.FormCreate();
    TraducirForm(&form);
    // The weights are the data set's choice: they change when the user chose
    // or edited a preset in the window, or a run used them, not by leaving it.
    const int presetElegido = g.Ajustes.Ventana.RegistroActual;
    std::vector<PesosGen> presets;
    for (const RegistroConfGen& r : g.Ajustes.Ventana.ConfGen) presets.push_back(r.Pesos);
    v.Preguntas().ejecutar(&form);
    MarcarSiCambio(antes, datos);
    estado->Parametros = g.Ajustes.Parametros;
    bool elegidos = g.Estado.Comenzada || g.Ajustes.Ventana.RegistroActual != presetElegido ||
                    g.Ajustes.Ventana.ConfGen.size() != presets.size();
    for (std::size_t k = 0; !elegidos && k < presets.size(); ++k)
      elegidos = !(g.Ajustes.Ventana.ConfGen[k].Pesos == presets[k]);
    if (elegidos) GuardarPesos(config, g.Ajustes.PesosGenActuales);
    v.ActualizarTitulo();
    Habilitar();

    if (!datos.HayErrores && !HayMarcoSoluc(v)) v.AbrirMarcoSoluc();
    if (!LeerIncidencias(*dataMod).empty()) {
      TFormIncidencias d(v.Ventana(), *dataMod);
      TraducirForm(&d);
      v.Preguntas().ejecutar(&d);
    }
  };

  const std::pair<Comando, std::string_view> modos[] = {{Comando::MPonerTodas, ModoPonerTodas},
                                                        {Comando::MPonerNoColocadas, ModoPonerNoColocadas},
                                                        {Comando::MMoverNoCondic, ModoMoverNoCondic},
                                                        {Comando::MMoverMarcadas, ModoMoverMarcadas}};
  for (const auto& [orden, modo] : modos) {
    const std::string m(modo);
    connect(&ordenes_.Accion(orden), &QAction::triggered, this, [this, m] { Ejecutar(m); });
  }
  connect(&ordenes_.Accion(Comando::MReorganizarSistema), &QAction::triggered, this, [&v, estado] {
    Modelo& datos = v.Datos();
    if (!datos.DatosAbiertos) return;
    const ImagenDatos antes(datos);
    datos.SesionesAlDia = 0;
    v.ComprobacionMarco();
    TMarcoDatos* marco = Marco(v);
    if (!marco) return;
    marco->LeerTablas();
    const int errores = marco->ComprobarDatos();
    v.MostrarErroresMarco();
    if (errores == 0) {
      // The reorganisation speaks through a run window that is never shown;
      // it still holds the mode of the last generation request.
      TFormGenerar form(v.Ventana(), datos, v.Preguntas(), v.DataMod(), estado->Servicios, {});
      form.Gen().Ajustes.ModoGeneracion = estado->UltimoModo;
      form.Gen().ReorganizarSolucion();
    }
    MarcarSiCambio(antes, datos);
    v.AbrirMarcoDatos();
  });
  connect(&ordenes_.Accion(Comando::MAsistenteGenerar), &QAction::triggered, this,
          [this] { Asistente(InicioAsistente::Menu); });
  const Comando servidas[] = {Comando::MPonerTodas,    Comando::MPonerNoColocadas,   Comando::MMoverNoCondic,
                              Comando::MMoverMarcadas, Comando::MReorganizarSistema, Comando::MAsistenteGenerar};
  for (Comando c : servidas) ordenes_.OrdenesConVentana({c});
  // Off until the data frame opens and switches them on by the data's state.
  for (Comando c : servidas) ordenes_.Accion(c).setEnabled(false);
}

OrdenesGeneracion::~OrdenesGeneracion() = default;

void OrdenesGeneracion::Ejecutar(const std::string& modo, const std::vector<int32_t>& desplazadas) {
  estado_.Ejecutar(modo, std::nullopt, false, desplazadas);
}

void OrdenesGeneracion::Asistente(InicioAsistente inicio) {
  EstadoGeneracion* e = &estado_;
  if (!v_.Datos().DatosAbiertos) return;
  TFormAsistenteGenerar w(v_.Ventana(), v_.Datos(), inicio);
  TraducirForm(&w);
  w.Ayuda = [this] { v_.AbrirAyuda("asistente_generar.html"); };
  // The chosen preset goes to the run window, and the wizard waits hidden
  // under it until the request ends.
  w.Generar = [e, &w](const std::string& modo, Preajuste preajuste, bool mostrarCambios) {
    w.hide();
    e->Ejecutar(modo, preajuste, mostrarCambios, {});
  };
  v_.DesdeAsistente() = 1;
  v_.Preguntas().ejecutar(&w);
  v_.DesdeAsistente() = 0;
}

void OrdenesGeneracion::Habilitar() {
  const bool horario = ContarSesiones(v_.Datos()).Colocadas > 0;
  for (Mando m : ORDENES_GENERACION) {
    const bool si = ordenes_.OrdenDisponible(m) &&
                    (horario || m == Mando(Comando::MAsistenteGenerar) || m == Mando(Comando::MPonerTodas));
    ordenes_.HabilitarMando(m, si);
  }
}

}  // namespace vardes::ui
