// vardes-gen: one generation run from the command line.
//
//   vardes-gen FILE.DAT --mode M [--seed N] [--preset Prueba|Media1|Media2|Alta]
//              [--power 1-6] [--advanced] [--session-minutes M]
//              [--condition NAME=OPTION]... [--time-limit SECONDS] [-o OUT.DAT] [--keep]
//   vardes-gen diagnose FILE.DAT --session N --day D --hour H
//
// The second form prints why session N cannot go into that cell and the moves
// that would make room for it, as the user reads them in the change dialog.
//
// Reads the data set, creates the working tables in a temporary program folder
// and copies the model into them, then runs the mode as the generation entry
// does (the tables are read back into the model, the data checks run and stop
// everything when they find faults, whose rows are printed; a full run makes
// the pre-generation checks too) and writes the result to OUT.DAT. The conditions are the options of the run window's tree by
// position (NAME: ponderation, alternation, contiguity, preferences,
// prohibitions, show-changes, heavy-subjects, half-hour, building-cuts,
// minimum-sessions). A run paused by a block that found no place resumes at
// once with the block below (no one watches the pause). The whole-run limit
// stops the run and keeps what was placed. The output ends with one JSON line.
// Exit status: 0 the run ended or was stopped by the limit, 1 the file was
// refused, 2 wrong arguments, 3 OUT.DAT could not be written, 4 the data
// checks found faults.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/archivo_datos.h"
#include "core/comprobaciones_previas.h"
#include "core/modelo.h"
#include "entry/comprobacion_datos.h"
#include "entry/entorno_previas.h"
#include "entry/errores.h"
#include "generation/diagnostico_cli.h"
#include "generation/entrada.h"
#include "generation/generador.h"
#include "generation/nucleo.h"
#include "platform/text.h"
#include "tables/crear_tablas.h"
#include "tables/incidencias.h"
#include "tables/marco_tablas.h"
#include "tables/modulo.h"

namespace {

using namespace vardes;
namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;

std::string Json(const std::string& s) { return text::jsonQuote(s); }

std::string Numero(double v) { return text::formatFixed(v, 3); }

struct AnfitrionTerminal : AnfitrionGeneracion {
  Reloj::time_point cero = Reloj::now();
  std::map<int, std::string> incidencias;
  double Ahora() override { return std::chrono::duration<double>(Reloj::now() - cero).count(); }
  void Mensaje(const std::string& titulo, const std::string& texto, IconoGeneracion) override {
    std::fprintf(stderr, "%s: %s\n", titulo.c_str(), texto.c_str());
  }
  Respuesta Preguntar(const char* clave, const std::string&, const std::string& texto, BotonesPregunta,
                      IconoGeneracion) override {
    // Cell texts are kept; the data set is not saved under its own name.
    const bool si = std::strcmp(clave, "SHayTextosLibres") == 0;
    std::fprintf(stderr, "%s %s\n", texto.c_str(), si ? "Si" : "No");
    return si ? Respuesta::Si : Respuesta::No;
  }
  void Incidencia(int nasig, const std::string& texto) override {
    incidencias.emplace(nasig, texto);
    if (tablas) AnadirIncidencia(*tablas, nasig, texto);
  }
  void ReposicionFallida(int, const std::string& texto) override { std::fprintf(stderr, "%s\n", texto.c_str()); }
  TDataMod* tablas = nullptr;   // the run's working tables: "Inciden.dbf"
  Modelo* modelo = nullptr;
  bool GuardarRespaldo(const fs::path& ruta, std::string* error) override {
    return modelo && EscribirArchivoDatos(*modelo, ruta, error);
  }
};

struct Opciones {
  fs::path archivo, salida;
  std::string modo;
  std::optional<uint64_t> semilla;
  std::optional<Preajuste> preajuste;
  std::optional<int> potencia, minutosSesion;
  bool avanzada = false, conservar = false;
  double limite = 0;
  std::vector<std::pair<Condicion, int>> condiciones;
};

int Uso(const char* motivo) {
  std::fprintf(stderr, "vardes-gen: %s\n", motivo);
  std::fprintf(stderr,
               "usage: vardes-gen FILE.DAT --mode M [--seed N] [--preset Prueba|Media1|Media2|Alta] "
               "[--power N] [--advanced] [--session-minutes M] "
               "[--condition NAME=OPTION] [--time-limit SECONDS] [-o OUT.DAT] [--keep]\n"
               "       vardes-gen diagnose FILE.DAT --session N --day D --hour H\n");
  return 2;
}

std::optional<Condicion> CondicionPorNombre(const std::string& n) {
  static const std::map<std::string, Condicion> nombres = {
      {"ponderation", Condicion::Ponderacion},       {"alternation", Condicion::Alternancia},
      {"contiguity", Condicion::Contiguidad},        {"preferences", Condicion::Preferencias},
      {"prohibitions", Condicion::Prohibiciones},    {"show-changes", Condicion::MostrarCambios},
      {"heavy-subjects", Condicion::AsigPondAlta},   {"half-hour", Condicion::SesionesMitadHora},
      {"building-cuts", Condicion::CambioEdificioCortes}, {"minimum-sessions", Condicion::MinimoSesionesProf}};
  auto it = nombres.find(n);
  if (it == nombres.end()) return std::nullopt;
  return it->second;
}

bool Entero(const char* s, long long& v) { return text::parseInt(s, v); }

int LeerOpciones(int argc, char** argv, Opciones& o) {
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    auto valor = [&]() -> const char* { return k + 1 < argc ? argv[++k] : nullptr; };
    long long n = 0;
    if (a == "--mode") {
      const char* v = valor();
      if (!v) return Uso("--mode needs a mode");
      o.modo = v;
    } else if (a == "--seed") {
      const char* v = valor();
      if (!v || !Entero(v, n) || n < 0) return Uso("--seed needs a number");
      o.semilla = static_cast<uint64_t>(n);
    } else if (a == "--preset") {
      const char* v = valor();
      if (!v || !(o.preajuste = PreajustePorNombre(v))) return Uso("unknown preset");
    } else if (a == "--power") {
      const char* v = valor();
      if (!v || !Entero(v, n) || n < 1 || n > 6) return Uso("--power needs 1 to 6");
      o.potencia = int(n);
    } else if (a == "--session-minutes") {
      const char* v = valor();
      if (!v || !Entero(v, n) || n < 0) return Uso("--session-minutes needs a number");
      o.minutosSesion = int(n);
    } else if (a == "--time-limit") {
      const char* v = valor();
      double d = 0;
      if (!v || !text::parseNumber(v, d) || d < 0) return Uso("--time-limit needs seconds");
      o.limite = d;
    } else if (a == "--condition") {
      const char* v = valor();
      const std::string c = v ? v : "";
      const auto igual = c.find('=');
      const auto cond = igual == std::string::npos ? std::nullopt : CondicionPorNombre(c.substr(0, igual));
      if (!cond || !Entero(c.substr(igual + 1).c_str(), n) || n < 0) return Uso("bad --condition");
      o.condiciones.push_back({*cond, int(n)});
    } else if (a == "--advanced") {
      o.avanzada = true;
    } else if (a == "--keep") {
      o.conservar = true;
    } else if (a == "-o") {
      const char* v = valor();
      if (!v) return Uso("-o needs a file");
      o.salida = v;
    } else if (!a.empty() && a[0] == '-') {
      return Uso(("unknown option " + a).c_str());
    } else if (o.archivo.empty()) {
      o.archivo = a;
    } else {
      return Uso("one data set only");
    }
  }
  if (o.archivo.empty()) return Uso("no data set given");
  for (std::string_view m : {ModoPonerTodas, ModoPonerNoColocadas, ModoPonerEditada, ModoPonerDesplazadas,
                             ModoMoverNoCondic, ModoMoverMarcadas, ModoMoverEditada})
    if (o.modo == m) return 0;
  return Uso("unknown mode");
}

std::string Causas(const Generador& g, int s, const std::map<int, std::string>& incidencias) {
  std::string r = "{";
  auto anadir = [&](const std::string& clave, const std::string& valor) {
    if (r.size() > 1) r += ", ";
    r += Json(clave) + ": " + valor;
  };
  const TSesion& x = g.M.ListaSesiones[s];
  if (auto it = incidencias.find(x.IndAsig); it != incidencias.end()) anadir("incident", Json(it->second));
  if (const CuentaCausas* c = g.CausasDe(s)) {
    for (int k = 0; k < NUM_CAUSAS; ++k)
      if ((*c)[std::size_t(k)]) anadir(NombreCausa(k), std::to_string((*c)[std::size_t(k)]));
  } else {
    anadir("not_searched", "true");
  }
  return r + "}";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "diagnose") return EjecutarDiagnostico(argc - 1, argv + 1);
  Opciones o;
  if (const int r = LeerOpciones(argc, argv, o)) return r;
  const uint64_t semilla = o.semilla.value_or(SemillaDelReloj());

  auto mp = std::make_unique<Modelo>();
  if (!ReservarMemoria(*mp)) {
    std::fprintf(stderr, "MEMORIA INSUFICIENTE\n");
    return 1;
  }
  Modelo& m = *mp;
  const ResultadoLectura leido = LeerArchivoDatos(o.archivo, m);
  if (!leido.ok()) {
    std::fprintf(stderr, "vardes-gen: %s: %s\n", o.archivo.string().c_str(), leido.detalle.c_str());
    return 1;
  }

  // A temporary program folder with its exchange root inside it.
  std::string plantilla = (fs::temp_directory_path() / "vardes-gen-XXXXXX").string();
  if (!mkdtemp(plantilla.data())) {
    std::fprintf(stderr, "vardes-gen: no temporary folder\n");
    return 1;
  }
  const fs::path programa = plantilla;
  fs::create_directories(programa / "raiz");
  setenv("VARDES_ROOT", (programa / "raiz").c_str(), 1);

  int estado = 0;
  {
    TDataMod dm(programa);
    PreparacionGeneracion prep;
    MarcoDatosTablas marco(dm, m);
    marco.Prep = &prep.Prep;
    CrearTablas(dm);
    marco.CargarNomAsg();
    marco.CargarProf();
    marco.CargarGrup();
    marco.CargarAula();
    marco.CargarAsig();
    marco.CargarAsigProf();
    marco.CargarAsigDepart();
    marco.CargarConex();

    m.ComprobacionActiva = 1;
    ListaErrores errores(m, dm.TablaErrores);
    ComprobacionDatos comprobacion(m, errores, &marco);
    comprobacion.Prep = &prep.Prep;
    EntornoPrevias entorno(comprobacion);
    entorno.Pregunta = [](std::string_view) { return true; };   // "¿ HACER COMPROBACIONES ?"
    ComprobacionesPrevias previas(entorno);
    prep.Comprobaciones = &previas;
    auto imprimirErrores = [&] {
      std::string filas;
      for (const FilaError& f : errores.Filas()) {
        std::printf("%-8s %5d %3d  %s\n", f.Tabla.c_str(), f.Linea, f.Item, f.Texto.c_str());
        if (f.Linea < 0) continue;
        if (!filas.empty()) filas += ", ";
        filas += "{\"table\": " + Json(f.Tabla) + ", \"row\": " + std::to_string(f.Linea) +
                 ", \"item\": " + std::to_string(f.Item) + ", \"text\": " + Json(f.Texto) + "}";
      }
      std::printf("{\"mode\": %s, \"seed\": %llu, \"data_errors\": [%s]}\n", Json(o.modo).c_str(),
                  (unsigned long long)semilla, filas.c_str());
    };

    AnfitrionTerminal anfitrion;
    anfitrion.modelo = &m;
    anfitrion.tablas = &dm;
    Generador g(m, anfitrion, ServiciosDelNucleo(prep));
    g.CarpetaRespaldo = programa;
    g.LimiteTotal = o.limite;
    PasosEntrada pasos;
    pasos.LeerTablas = [&] { marco.LeerTablas(); };
    pasos.CargarAsig = [&] { marco.CargarAsig(); };
    pasos.ComprobarDatos = [&] { return comprobacion.ComprobarDatos() != 0; };
    pasos.VaciarIncidencias = [&] { VaciarIncidencias(dm); };
    if (!EjecutarGeneracion(g, o.modo, semilla, pasos, o.preajuste)) {
      std::fprintf(stderr, "vardes-gen: the data checks found faults\n");
      imprimirErrores();
      estado = 4;
    } else {
      if (o.avanzada && !g.Ventana.GenAvanzada) CambiarAvanzada(g.Ventana, g.Parametros, true);
      if (o.potencia) g.Ventana.Potencia = *o.potencia;
      if (o.minutosSesion) g.Ventana.TiempoMaxSesion = *o.minutosSesion;
      g.Ventana.TiempoParada = 0;
      for (auto [c, opcion] : o.condiciones)
        if (NodoCondicion* n = BuscarCondicion(g.Ventana.Arbol, c)) MarcarOpcion(*n, opcion);
      g.LeerParametros();

      const auto t0 = Reloj::now();
      g.Ejecutar();
      const double segundos = std::chrono::duration<double>(Reloj::now() - t0).count();
      if (g.Cerrada && !g.Terminada && m.HayErrores) {
        // The pre-generation checks of a full run stopped it.
        std::fprintf(stderr, "vardes-gen: the checks before the run found faults\n");
        imprimirErrores();
        dm.CerrarTablas();
        std::error_code ec;
        if (!o.conservar) fs::remove_all(programa, ec);
        return 4;
      }

      if (!o.salida.empty()) {
        std::string error;
        if (!EscribirArchivoDatos(m, o.salida, &error)) {
          std::fprintf(stderr, "vardes-gen: %s: %s\n", o.salida.string().c_str(), error.c_str());
          estado = 3;
        }
      }
      g.PuntuacionHorario();
      const Combinacion& p = g.Combinaciones[COMB_ACTUAL];
      int sesiones = 0, colocadas = 0;
      std::string sinColocar;
      for (int i = 0; i <= m.UltimaSesion; ++i) {
        const TSesion& x = m.ListaSesiones[i];
        if (!SesionReal(x)) continue;
        ++sesiones;
        if (x.Inicio >= 0) {
          ++colocadas;
          continue;
        }
        if (!sinColocar.empty()) sinColocar += ", ";
        sinColocar += "{\"session\": " + std::to_string(i) + ", \"line\": " + std::to_string(x.IndAsig) +
                      ", \"text\": " + Json(text::cp1252ToUtf8(text::trimRight(TextoSesion(m, i)))) +
                      ", \"reason\": " + Causas(g, i, anfitrion.incidencias) + "}";
      }
      std::printf("%s: %d sessions, %d placed in %.3f s%s\n", o.modo.c_str(), sesiones, colocadas, segundos,
                  g.LimiteAlcanzado ? " (time limit reached)" : g.Terminada ? "" : " (stopped)");
      std::printf(
          "{\"mode\": %s, \"seed\": %llu, \"sessions\": %d, \"placed\": %d, \"unplaced\": %d, \"seconds\": %s, "
          "\"finished\": %s, \"time_limit_reached\": %s, \"searches\": %llu, \"search_passes\": %llu, "
          "\"feasibility_tests\": %llu, \"resumes\": %llu, \"failed_blocks\": %llu, "
          "\"score\": {\"gaps\": %s, \"undesired\": %s, \"prohibited\": %s, \"special_clauses\": %s, "
          "\"minimum_sessions\": %s, \"ponderation\": %s, \"alternation\": %s, \"total\": %s}, "
          "\"unplaced_sessions\": [%s]}\n",
          Json(o.modo).c_str(), (unsigned long long)semilla, sesiones, colocadas, sesiones - colocadas,
          Numero(segundos).c_str(), g.Terminada ? "true" : "false", g.LimiteAlcanzado ? "true" : "false",
          (unsigned long long)g.Metricas.LlamadasRecurre, (unsigned long long)g.Metricas.PasadasRecurre,
          (unsigned long long)g.Metricas.PruebasViabilidad, (unsigned long long)g.Metricas.Reanudaciones,
          (unsigned long long)g.Metricas.BloquesFallidos, Numero(p.Huecos).c_str(), Numero(p.Indeseadas).c_str(),
          Numero(p.Prohibidas).c_str(), Numero(p.Especiales).c_str(), Numero(p.MinimoSesiones).c_str(),
          Numero(p.Ponderacion).c_str(), Numero(p.Alternancia).c_str(), Numero(p.Total).c_str(),
          sinColocar.c_str());
    }
    dm.CerrarTablas();
  }
  std::error_code ec;
  if (!o.conservar) fs::remove_all(programa, ec);
  else std::fprintf(stderr, "program folder kept: %s\n", programa.c_str());
  return estado;
}
