// The main window's side of import, export and merging of data sets: the
// commands "Importar Datos", "Exportar" and "Combinar horarios", which run the
// exchange wizards and then the import, export or merge itself.
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <limits>
#include <string_view>

#include "core/archivo_datos.h"
#include "core/configuracion.h"
#include "core/sesion_archivos.h"
#include "core/traduccion.h"
#include "core/ui/traducir_form.h"
#include "entry/parametros.h"
#include "entry/ui/form_para_gen.h"
#include "entry/ui/marco_datos.h"
#include "exchange/exportar.h"
#include "exchange/importar.h"
#include "exchange/protocolo.h"
#include "exchange/ui/asistente_fundir.h"
#include "exchange/ui/asistente_transformador.h"
#include "platform/errores.h"
#include "platform/paths.h"
#include "shell/main_form.h"
#include "shell/preparador.h"

namespace vardes::ui {

namespace {

namespace ic = vardes::intercambio;

QString U(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

// The import routine of a list item, read and checked whole; the routine's
// refusal names the file and the reason.
ic::Importacion LeerImportacion(ic::RutinaImportacion rutina, const std::filesystem::path& carpetaPrograma) {
  const auto vtemp = paths::exchangeFolder();
  switch (rutina) {
    case ic::RutinaImportacion::GestionT10:
      return ic::LeerDatosGestionT10(paths::resolveNoCase(carpetaPrograma, "Import"));
    case ic::RutinaImportacion::Grupos:
      return ic::LeerDatosGrupos(vtemp);
    default:
      return ic::LeerDatosGestion(vtemp);
  }
}

// The source file of each working table, for the capacity refusal.
std::array<std::string, 5> ArchivosOrigen(ic::RutinaImportacion rutina) {
  if (rutina == ic::RutinaImportacion::GestionT10)
    return {"NOMASG.DBF", "GRUP.DBF", "PROF.DBF", "AULA.DBF", "ASIG.DBF"};
  return {"ASIGNOMT.DBF", "GRUPOST.DBF", "PROFT.DBF", "AULAT.DBF",
          rutina == ic::RutinaImportacion::Grupos ? "TIPGRUP.DBF" : "ASIGT.DBF"};
}

// The items of a list a message names, joined; past `limite`, only how many
// more (a box of reasonable size). A list of lines says it on a line of its
// own, so that it never reads as the end of the last item.
std::string UnirLista(const std::vector<std::string>& v, const char* separador = ", ",
                      std::size_t limite = std::numeric_limits<std::size_t>::max()) {
  std::string r;
  for (std::size_t i = 0; i < v.size() && i < limite; ++i) r += (r.empty() ? "" : separador) + v[i];
  if (v.size() > limite) {
    const bool lineas = std::string_view(separador).find('\n') != std::string_view::npos;
    r += (lineas ? "\n... y " : " y ") + std::to_string(v.size() - limite) + " más";
  }
  return r;
}

}  // namespace

// The handlers are lambdas of this member so that they reach the window's
// own state without adding to its class.
void TMainForm::ConectarIntercambio() {
  // "Importar Datos".
  auto MImportardatosClick = [this] {
    if (TituloAtencion.isEmpty()) FormActivate();
    // The data set in memory stays until an import has been read whole: a
    // cancelled wizard or a refused import leaves it as it was.
    if (!Sesion->PreguntarGuardar(BotonesPregunta::SiNo)) return;
    ic::ui::TFormAsistenteImportarDatos asistente({CarpetaPrograma, paths::exchangeFolder()}, this);
    TraducirForm(&asistente);
    dialogos().ejecutar(&asistente);
    const int tag = asistente.Tag;
    if (tag < 0) return;
    const auto rutina = ic::ListaImportacion()[static_cast<std::size_t>(tag)].rutina;
    if (rutina == ic::RutinaImportacion::SegunClave && ic::LeerTransformado(CarpetaPrograma) < 1) return;

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    TextoEstado(U(vardes::Mensaje("SImportando", "Importando")));
    ic::Importacion imp;
    auto rechazar = [this](const ic::ErrorImportacion& e) {
      TextoEstado(QString());
      QGuiApplication::restoreOverrideCursor();
      Mensaje(QString::fromUtf8("No se puede importar. ") + U(e.rechazo().Texto()), TituloAtencion, Botones::Aceptar,
              Icono::Error);
    };
    try {
      imp = LeerImportacion(rutina, CarpetaPrograma);
      ic::ComprobarCapacidades(imp, ArchivosOrigen(rutina));
    } catch (const ic::ErrorImportacion& e) {
      rechazar(e);
      return;
    }
    TextoEstado(QString());
    QGuiApplication::restoreOverrideCursor();
    // Codes longer than the data set keeps or alike but for letter case, and
    // group letters longer than its one character, are named with what they
    // become before anything changes, the first twenty: the parameters step can still end the import.
    constexpr std::size_t kNombrados = 20;
    if (!imp.codigosAcortados.empty())
      Mensaje(U("Estos códigos tienen más de " + std::to_string(ic::ANCHO_CODIGO) +
                " caracteres y se importan acortados: " + UnirLista(imp.codigosAcortados, ", ", kNombrados) + "."),
              TituloAtencion, Botones::Aceptar, Icono::Exclamacion);
    if (!imp.codigosRepetidos.empty())
      Mensaje(U("Estos códigos los tiene ya otro de su tabla en otras mayúsculas y minúsculas, y se importan con "
                "otro propio: " +
                UnirLista(imp.codigosRepetidos, ", ", kNombrados) + "."),
              TituloAtencion, Botones::Aceptar, Icono::Exclamacion);
    if (!imp.letrasDeGrupoCambiadas.empty())
      Mensaje(U("Los datos guardan una sola letra por grupo: estos grupos se importan con otra: " +
                UnirLista(imp.letrasDeGrupoCambiadas, ", ", kNombrados) + "."),
              TituloAtencion, Botones::Aceptar, Icono::Exclamacion);
    // The week of the new data set: the one the exchange folder describes
    // (its hour rows, with half hours when they are half-hour rows, and its
    // days when it names fewer than seven), else that of a new data set;
    // never the week of the school in memory, another school's. The names
    // of subjects, teachers, groups and rooms are kept. Cancel ends the
    // import here, with nothing changed.
    ParametrosGenerales iniciales;
    iniciales.NoNuevosNomasgProfGrupAula = 1;
    if (const auto descrita = ic::SemanaDeIntercambio(imp)) {
      iniciales.Horas = descrita->horas;
      iniciales.MediasHoras = descrita->mediasHoras ? 1 : 0;
      if (descrita->dias) iniciales.Dias = *descrita->dias;
    }
    const std::optional<ParametrosGenerales> semana = PedirParametrosNuevos(this, iniciales, dialogos());
    if (!semana) return;
    const ic::Rejilla rejilla{semana->Dias, semana->Horas, semana->MediasHoras};
    if (const std::vector<std::string> fuera = ic::HorasFuera(imp, rejilla); !fuera.empty())
      Mensaje(U("La semana elegida tiene " + std::to_string(semana->Horas) +
                " horas al día: las filas de horas de DIASHORAST.DBF que quedan fuera no se importan: " +
                UnirLista(fuera) + "."),
              TituloAtencion, Botones::Aceptar, Icono::Exclamacion);
    if (!imp.lineasNoImportadas.empty())
      Mensaje(U("Lo que TIPGRUP.DBF tiene y no da una línea propia: " + UnirLista(imp.lineasNoImportadas, "; ") + "."),
              TituloAtencion, Botones::Aceptar, Icono::Exclamacion);
    if (const std::vector<std::string> recreos = ic::HorasDeRecreo(imp, rejilla); !recreos.empty())
      Mensaje(U("Las horas de recreo del horario del centro, más cortas que una clase, quedan cerradas a las clases "
                "de los grupos (las guardias de recreo, sin grupo, sí van en ellas): " +
                UnirLista(recreos) + "."),
              TituloInformacion, Botones::Aceptar, Icono::Informacion);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    TextoEstado(U(vardes::Mensaje("SImportando", "Importando")));
    Datos.ComprobacionActiva = 0;
    CerrarVentanas();
    Datos.ComprobacionActiva = 1;
    OlvidarPortapapeles();
    CrearTablasTrabajo();
    // An imported school (by every road: the exchange folder, the Import
    // folder, the organizer's result) starts every setting of its own from
    // those of a new data set of its week (the language's day names, the
    // default hour rows, cell labels, printed words and cell layouts), with
    // the day names and hour rows its folder gives: none of the data set in
    // memory, another school's, stays with it.
    Configuracion ajustes = Config;
    AjustesDeDatosPorDefecto(ajustes, semana->Horas);
    try {
      ic::EscribirTablasTrabajo(imp, rejilla, CarpetaPrograma, paths::exchangeFolder(), ajustes);
      Config = std::move(ajustes);
    } catch (const ic::ErrorImportacion& e) {
      // The data set in memory is still the earlier one: its tables come back.
      rechazar(e);
      if (Datos.DatosAbiertos) AbrirMarcoDatos(0);
      return;
    }
    Datos.HayErrores = 0;
    LimpiarDatos(Datos);
    LimpiarSesiones(Datos, 1);
    AplicarParametros(Datos, *semana);
    Sesion->NombrarNuevo();
    EstadoDatosNuevos(Datos);
    TextoEstado(QString());
    QGuiApplication::restoreOverrideCursor();
    AbrirMarcoDatos(1);
    ic::AplicarCuadrosYPreferencias(imp, Datos);
    Datos.DatosModificados = 1;
    ActualizarTitulo();
    // The layout of a new data set: the information panel and half the
    // height for the solution panel.
    AnchoPanelInfo = width() - 500;
    MostrarPanelInfo(AnchoPanelInfo);
    AltoPanelSol = static_cast<int32_t>((height() - PanelSBAbrir->height()) * 0.5);
    Datos.HacerComprobaciones = 0;
    LimpiarSesiones(Datos, 0);
    ComprobacionDatos* comprobacion = ComprobacionMarco();
    if (!comprobacion) return;
    const int numerado = preparador_->Numerar(Datos, *comprobacion);
    MostrarErroresMarco();
    if (!numerado || !preparador_->Apila(Datos)) return;
    Datos.HacerComprobaciones = 1;
    AbrirMarcoSoluc();
    MostrarPanelSol(AltoPanelSol);
  };
  // "&Exportar".
  auto MExportarClick = [this] {
    if (TituloAtencion.isEmpty()) FormActivate();
    // What is typed and not yet confirmed goes into the tables it exports.
    EntregarTecleado();
    // The sessions the exchange's week has no place for (a day that is no
    // weekday, an hour no period of the school's day plan starts with) are
    // named before anything is written; Sí exports the rest without them.
    std::vector<std::string> sinSitio;
    try {
      sinSitio = ic::SesionesSinSitio(Datos, Config, ic::SemanaDeExportacion(Datos, Config, paths::exchangeFolder()));
    } catch (const std::exception& e) {
      Mensaje(QString::fromUtf8("No se puede exportar. ") + U(TextoError(e)), TituloAtencion, Botones::Aceptar,
              Icono::Error);
      return;
    }
    if (!sinSitio.empty() &&
        Mensaje(U(std::to_string(sinSitio.size()) +
                  " sesiones colocadas no tienen sitio en la semana de la carpeta de intercambio y se exportarían sin "
                  "colocar: " +
                  UnirLista(sinSitio, "; ", 20) + ".\n\n¿Exportar las demás?"),
                TituloAtencion, Botones::SiNo, Icono::Pregunta) != Respuesta::Si)
      return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
      ic::Exportar(CarpetaPrograma, Datos, Config);
      ic::Exportar2(CarpetaPrograma, paths::exchangeFolder(), Datos, Config);
    } catch (const std::exception& e) {
      QGuiApplication::restoreOverrideCursor();
      Mensaje(QString::fromUtf8("No se puede exportar. ") + U(TextoError(e)), TituloAtencion, Botones::Aceptar,
              Icono::Error);
      return;
    }
    QGuiApplication::restoreOverrideCursor();
    ic::ui::TFormAsistenteExportar asistente({CarpetaPrograma, paths::exchangeFolder()}, this);
    // The wizard stays on top: its messages come up over it.
    asistente.Informar = [this, &asistente](const QString& t) {
      dialogos().mensaje(&asistente, t, TituloInformacion, Botones::Aceptar, Icono::Informacion);
    };
    asistente.Preguntar = [this, &asistente](const QString& t) {
      return dialogos().mensaje(&asistente, t, TituloAtencion, Botones::SiNo, Icono::Pregunta) == Respuesta::Si;
    };
    TraducirForm(&asistente);
    dialogos().ejecutar(&asistente);
  };
  // "Combinar horarios": the merged data set replaces the one in memory only
  // when the merge succeeded.
  auto MAsistenteCombinarHorariosClick = [this] {
    if (TituloAtencion.isEmpty()) FormActivate();
    if (!Sesion->PreguntarGuardar(BotonesPregunta::SiNo)) return;
    ic::ui::TFormAsistenteFundirHorarios asistente(Datos, Sesion->CarpetaDatos(), this);
    // The wizard stays on top: its file dialog and messages come up over it.
    asistente.ElegirArchivo = [this, &asistente](const QString& carpeta) {
      return dialogos().abrirArchivo(&asistente, carpeta, QString::fromUtf8("Archivos Vardes (*.dat)"));
    };
    asistente.Error = [this, &asistente](const QString& t) {
      dialogos().mensaje(&asistente, t, TituloAtencion, Botones::Aceptar, Icono::Error);
    };
    asistente.Preguntar = [this, &asistente](const QString& t) {
      return dialogos().mensaje(&asistente, t, TituloAtencion, Botones::SiNo, Icono::Pregunta) == Respuesta::Si;
    };
    // The merge does not pump events: the status line is painted at once.
    asistente.Estado = [this](const QString& t) { TextoEstado(t, true); };
    asistente.Progreso = [this](int p) { OvcMeter1->setValue(p); };
    TraducirForm(&asistente);
    dialogos().ejecutar(&asistente);
    if (asistente.Tag != 1 || !asistente.Resultado.ok()) return;
    Datos.ComprobacionActiva = 0;
    CerrarVentanas();
    Datos.ComprobacionActiva = 1;
    OlvidarPortapapeles();
    CrearTablasTrabajo();
    // The program's own switches are not part of a data set: they stay.
    const int32_t reorganizar = Datos.ReorganizarAutomat, comprobaciones = Datos.HacerComprobaciones;
    Datos = std::move(*asistente.Resultado.modelo);
    Datos.ReorganizarAutomat = reorganizar;
    Datos.HacerComprobaciones = comprobaciones;
    Datos.ComprobacionActiva = 1;
    // The merged data set's settings are its own (the first file's, with the
    // merged days and both files' hour rows), as opening a data set takes
    // them: none of the school in memory stays with it. The next save writes
    // them beside it.
    AplicarBytesConfig(Config, SerializarConfig(*asistente.Resultado.ajustes, 2), 2);
    Config.ReorganizarAutomat = Datos.ReorganizarAutomat;
    CBSincro->setChecked(Config.Sincro != 0);
    for (TConfCelda& c : Config.ConfCelda) {
      c.Lineas = 1;
      c.PrimeraHora = 1;
      c.UltimaHora = Datos.Horas;
    }
    // It has no file of its own yet: "anonimo.dat" beside the first file
    // merged, where Salvar asks for its name, not in the folder of the school
    // that was open.
    Config.CarpetaDatos = asistente.RutaHorario(1).parent_path().string();
    Sesion->NombrarNuevo(true);
    AbrirMarcoDatos(0);
    AnadirDepartamentos(asistente.Resultado.departamentos);
    AnadirTextosCelda(asistente.Resultado.textosCelda);
    AbrirMarcoSoluc();
    ActualizarTitulo();
    Datos.DatosModificados = 1;
    Accion(Comando::MReorganizarAutomat).setChecked(Datos.ReorganizarAutomat != 0);
    if (auto* marco = qobject_cast<TMarcoDatos*>(MarcoDatos.data())) marco->RejillaInicial()->setFocus();
    // What the merge could not keep as the files had it, by name: the box
    // keeps to the screen, and a longer list is whole in its details.
    if (const std::vector<std::string>& avisos = asistente.Resultado.avisos; !avisos.empty()) {
      const QString texto = U("Al combinar los horarios:\n\n" + UnirLista(avisos, "\n", 20));
      if (avisos.size() > 20)
        dialogos().mensajeConDetalle(this, texto, U(UnirLista(avisos, "\n")), TituloAtencion, Botones::Aceptar,
                                     Icono::Exclamacion);
      else
        Mensaje(texto, TituloAtencion, Botones::Aceptar, Icono::Exclamacion);
    }
  };
  for (Comando c : {Comando::MAsistenteCombinarHorarios1, Comando::MAsistenteCombinarHorarios2})
    connect(&Accion(c), &QAction::triggered, this, MAsistenteCombinarHorariosClick);
  for (Comando c : {Comando::MImportarDatos0, Comando::MImportarDatos})
    connect(&Accion(c), &QAction::triggered, this, MImportardatosClick);
  connect(&Accion(Comando::MExportar), &QAction::triggered, this, MExportarClick);
  OrdenesConVentana({Comando::MImportarDatos0, Comando::MImportarDatos, Comando::MExportar,
                     Comando::MAsistenteCombinarHorarios1, Comando::MAsistenteCombinarHorarios2});
  // "&Exportar" stays off until a solution frame opens.
  Accion(Comando::MExportar).setEnabled(false);
}

}  // namespace vardes::ui
