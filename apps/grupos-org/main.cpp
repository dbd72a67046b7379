// grupos-org: the organizer's automatic run on one course of a data folder,
// without windows, for scripts, tests and the benchmark.
//
//   grupos-org CARPETA --course TNC [--mode todos|nocol|uno] [--calculate-types]
//              [--optimal] [--separate-options] [--select N]...
//              [--group-letters ABC|123|abc] [--division-letters ...] [--connection-letters ...]
//              [--time-limit SEGUNDOS]
//
// Does what the types window does when "&Org. Automática" runs and the window
// is left: loads the course's working copies (computing its types first with
// --calculate-types), runs the organizer in the mode asked and, when the run
// ended or was stopped (by the time limit, SIGINT or SIGTERM, as "&Parar"
// stops it; further signals do not interrupt the saving), saves what it placed
// and places the students into their groups and divisions. The course's
// groups, divisions and connections are read in the numbering its stored
// names are written in; the letter options write the result in another one
// (the students keep their groups and divisions, renamed). The students placed
// before that a run keeping them cannot leave where they are (the course's
// numbers changed) are named before the run, and those moved after it, with the groups it leaves over their maximum.
// The tables it changed replace the stored ones together; a refused run changes nothing. The output ends with one JSON
// line. Exit status: 0 the run placed every student or was stopped, 1 the data folder or a table was refused, 2 wrong
// arguments (also "uno" without --select), 3 the result could not be written (the stored tables are kept), 4 the course
// could not be organized (it does not exist, or --select names no type of it), 5 the run ended at a batch it could not
// place or left students of its own without a group (what it placed is saved).
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "apps/comun/linea_ordenes.h"
#include "organizer/carpetas.h"
#include "organizer/error.h"
#include "organizer/guardado.h"
#include "organizer/organizar_curso.h"
#include "organizer/tablas.h"
#include "platform/dbf/error.h"
#include "platform/text.h"

namespace {

using namespace vardes;
using namespace vardes::grupos;
namespace fs = std::filesystem;

// Exit statuses.
constexpr int SALIDA_RECHAZADA = 1, SALIDA_ORDEN = 2, SALIDA_NO_ESCRITA = 3, SALIDA_NO_ORGANIZABLE = 4,
              SALIDA_NO_COLOCADOS = 5;

// Set by SIGINT and SIGTERM: the run stops at its next pump, as "&Parar" stops it.
volatile std::sig_atomic_t senal = 0;

extern "C" void AlRecibirSenal(int numero) {
  senal = numero;
}

// Every signal only stops the run: a second one (`timeout` signals the
// program and then its process group, a user presses Ctrl+C twice) does not
// end the program before it has saved what it placed. SIGKILL still ends it at
// once, leaving the stored tables whole, as they were or as saved. The signals
// are let through once the handler is in place: one sent while the program was
// starting, held back by a caller's mask, stops the run.
void InstalarSenales() {
  struct sigaction a {};
  a.sa_handler = AlRecibirSenal;
  a.sa_flags = 0;
  sigemptyset(&a.sa_mask);
  sigaction(SIGINT, &a, nullptr);
  sigaction(SIGTERM, &a, nullptr);
  sigset_t senales;
  sigemptyset(&senales);
  sigaddset(&senales, SIGINT);
  sigaddset(&senales, SIGTERM);
  sigprocmask(SIG_UNBLOCK, &senales, nullptr);
}

struct AnfitrionTerminal : AnfitrionOrganizador {
  std::chrono::steady_clock::time_point cero = std::chrono::steady_clock::now();
  double limite = 0;
  double Ahora() override { return std::chrono::duration<double>(std::chrono::steady_clock::now() - cero).count(); }
  void Bombear(Organizador& o) override {
    if (senal != 0 || (limite > 0 && Ahora() >= limite)) o.Parar();
  }
  void Mensaje(const std::string& texto) override { std::fprintf(stderr, "Atención: %s\n", texto.c_str()); }
  // The run's last text: at the end of a run that could not place a batch it names the batch.
  void Texto(const std::string& texto) override { ultimoTexto = texto; }
  std::string ultimoTexto;
};

struct Opciones {
  std::string carpeta, curso, modo = "todos";
  bool calcular = false, optimos = false, separar = false;
  std::vector<int> seleccion;
  // Empty: the course's own numbering (that of its stored names).
  std::string letrasGrupos, letrasDivisiones, letrasConexiones;
  double limite = 0;
};

const std::map<std::string, Alfabeto> kAlfabetos = {
    {"ABC", Alfabeto::Mayusculas}, {"123", Alfabeto::Numeros}, {"abc", Alfabeto::Minusculas}};
const std::map<std::string, ModoOrganizar> kModos = {
    {"todos", ModoOrganizar::Todos}, {"nocol", ModoOrganizar::NoColocados}, {"uno", ModoOrganizar::Seleccion}};

std::vector<std::string> Claves(const auto& mapa) {
  std::vector<std::string> v;
  for (const auto& [clave, valor] : mapa) v.push_back(clave);
  return v;
}

// The command line; nullopt when it can run, else the exit status.
std::optional<int> LeerOpciones(int argc, char** argv, Opciones& o) {
  CLI::App app("Organiza automáticamente un curso de una carpeta de datos del organizador de grupos.", "grupos-org");
  ordenes::EnEspanol(app);
  app.add_option("carpeta", o.carpeta, "Carpeta de datos (la de un curso escolar)")->required();
  app.add_option("--course", o.curso, "Clave del curso (TURNO + NIVEL + CURSO)")->required();
  app.add_option("--mode", o.modo, "Alumnos que se colocan: todos, nocol (los no colocados) o uno (la selección)")
      ->check(ordenes::UnoDe(Claves(kModos)));
  app.add_flag("--calculate-types", o.calcular, "Calcula antes los tipos a partir de los alumnos");
  app.add_flag("--optimal", o.optimos, "Intentar números óptimos");
  app.add_flag("--separate-options", o.separar, "Separar opciones");
  app.add_option("--select", o.seleccion, "Número N de un tipo seleccionado (para el modo uno)");
  const std::string alfabetos = ordenes::Lista(Claves(kAlfabetos));
  app.add_option("--group-letters", o.letrasGrupos, "Numeración de grupos: " + alfabetos + " (sin ella, la del curso)")
      ->check(ordenes::UnoDe(Claves(kAlfabetos)));
  app.add_option("--division-letters", o.letrasDivisiones,
                 "Numeración de divisiones: " + alfabetos + " (sin ella, la del curso)")
      ->check(ordenes::UnoDe(Claves(kAlfabetos)));
  app.add_option("--connection-letters", o.letrasConexiones,
                 "Numeración de conexiones: " + alfabetos + " (sin ella, la del curso)")
      ->check(ordenes::UnoDe(Claves(kAlfabetos)));
  app.add_option("--time-limit", o.limite, "Para la búsqueda pasados estos segundos (se guarda lo colocado)")
      ->type_name("SEGUNDOS")
      ->check(ordenes::Numero(0));
  return ordenes::Analizar(app, argc, argv, std::cout, std::cerr);
}

const char* TextoFin(FinOrganizar f) {
  switch (f) {
    case FinOrganizar::Completo:
      return "completo";
    case FinOrganizar::NoPuedoColocar:
      return "no_puedo_colocar";
    case FinOrganizar::Parado:
      return "parado";
    default:
      return "rechazado";
  }
}

}  // namespace

// Wrong command lines and unreadable files end in a message and an exit status;
// only what no program handles (memory running out) may leave main.
// NOLINTNEXTLINE(bugprone-exception-escape)
int main(int argc, char** argv) {
  Opciones o;
  if (const auto fin = LeerOpciones(argc, argv, o)) return *fin;
  if (o.modo == "uno" && o.seleccion.empty()) {
    std::fprintf(stderr,
                 "grupos-org: el modo uno coloca los tipos seleccionados: indique al menos uno con --select N.\n");
    return SALIDA_ORDEN;
  }
  PeticionOrganizar p;
  p.CarpetaDatos = o.carpeta;
  p.TNC = text::utf8ToCp1252(o.curso);
  p.Modo = kModos.at(o.modo);
  p.Opciones = {o.optimos, o.separar};
  auto alfabeto = [](const std::string& letras) -> std::optional<Alfabeto> {
    if (letras.empty()) return std::nullopt;
    return kAlfabetos.at(letras);
  };
  p.Letras = {alfabeto(o.letrasGrupos), alfabeto(o.letrasDivisiones), alfabeto(o.letrasConexiones)};
  p.CalcularTipos = o.calcular;
  p.Seleccion = o.seleccion;
  AnfitrionTerminal anfitrion;
  anfitrion.limite = o.limite;
  InstalarSenales();
  InformeOrganizar r;
  try {
    std::error_code ec;
    if (!fs::is_directory(p.CarpetaDatos, ec))
      throw ErrorGrupos("La carpeta de datos " + NombreCitado(p.CarpetaDatos) + " no existe.");
    // A save another program was killed in the middle of is finished (or undone) before any table is read.
    RecuperarGuardados(p.CarpetaDatos);
    if (FormatoDatos(p.CarpetaDatos) != FormatoCarpeta::Actual)
      throw ErrorGrupos("La carpeta " + NombreCitado(p.CarpetaDatos) +
                        " no es una carpeta de datos del organizador de grupos" +
                        (dbf::Table::exists(RutaTabla(p.CarpetaDatos, CURSOS))
                             ? "."
                             : ": le falta la tabla " + NombreCitado(RutaTabla(p.CarpetaDatos, CURSOS)) + "."));
    r = OrganizarCurso(p, anfitrion);
  } catch (const ErrorEscritura& e) {
    std::fprintf(stderr, "grupos-org: %s No se ha cambiado nada.\n", e.what());
    return SALIDA_NO_ESCRITA;
  } catch (const ErrorGrupos& e) {
    std::fprintf(stderr, "grupos-org: %s\n", e.what());
    return SALIDA_RECHAZADA;
  } catch (const std::exception& e) {
    // A failure of the table layer names its table.
    const auto* tabla = dynamic_cast<const dbf::Error*>(&e);
    if (tabla && !tabla->archivo().empty())
      std::fprintf(stderr, "grupos-org: la %s.\n", TablaDanada(tabla->archivo()).c_str());
    else
      std::fprintf(stderr, "grupos-org: no se ha podido terminar la organización.\n");
    return SALIDA_RECHAZADA;
  }
  if (r.Rechazo) {
    std::fprintf(stderr, "grupos-org: %s\n", r.Rechazo->c_str());
    std::cout << ordenes::LineaJson({{"course", o.curso}, {"mode", o.modo}, {"refused", *r.Rechazo}}) << "\n";
    return SALIDA_NO_ORGANIZABLE;
  }
  const ResultadoOrganizar& x = r.Resultado;
  if (x.Fin == FinOrganizar::NoPuedoColocar) {
    const std::string& t = anfitrion.ultimoTexto;
    const std::string motivo(text::trim(std::string_view(t).substr(0, t.find("* * *   F I N"))));
    std::fprintf(stderr, "grupos-org: %s\n", motivo.c_str());
  }
  std::cout << o.curso << ": " << x.Alumnos << " alumnos, " << x.Colocados << " colocados en " << x.Grupos
            << " grupos en " << text::formatFixed(x.Segundos, 3) << " s"
            << (x.Fin == FinOrganizar::Parado ? " (parado; se ha guardado lo colocado)" : "");
  if (r.Guardado)
    std::cout << "; " << r.AlumnosMovidos
              << (r.AlumnosMovidos == 1 ? " alumno ya colocado cambia" : " alumnos ya colocados cambian")
              << " de grupo o de división";
  std::cout << "\n";
  if (const std::string aviso = AvisoMovidos(r.NombresMovidos); !aviso.empty())
    std::fprintf(stderr, "grupos-org: %s\n", aviso.c_str());
  if (const std::string aviso = AvisoGruposLlenos(r.Llenos); !aviso.empty())
    std::fprintf(stderr, "grupos-org: %s\n", aviso.c_str());
  if (const std::string aviso = AvisoTablasQueFaltan(p.CarpetaDatos, r.TablasCreadas); !aviso.empty())
    std::fprintf(stderr, "grupos-org: %s\n", aviso.c_str());
  nlohmann::ordered_json llenos = nlohmann::ordered_json::array();
  for (const GrupoLleno& g : r.Llenos)
    llenos.push_back({{"group", text::cp1252ToUtf8(g.Grupo)}, {"students", g.Alumnos}, {"maximum", g.Maximo}});
  nlohmann::ordered_json nombrados = nlohmann::ordered_json::array();
  for (const AlumnoQueCambia& a : r.Cambiaran) nombrados.push_back({{"name", a.Nombre}, {"reason", a.Motivo}});
  std::cout << ordenes::LineaJson({{"course", o.curso},
                                   {"mode", o.modo},
                                   {"students", x.Alumnos},
                                   {"types", r.Tipos},
                                   {"placed", x.Colocados},
                                   {"unplaced", x.Alumnos - x.Colocados},
                                   {"groups", x.Grupos},
                                   {"end", TextoFin(x.Fin)},
                                   {"interrupted", senal != 0},
                                   {"saved", r.Guardado},
                                   {"students_in_groups", r.AlumnosEnGrupo},
                                   {"students_moved", r.AlumnosMovidos},
                                   {"moved_students", r.NombresMovidos},
                                   {"named_before_run", nombrados},
                                   {"seconds", std::round(x.Segundos * 1000) / 1000},
                                   {"groups_over_maximum", llenos},
                                   {"created_tables", r.TablasCreadas}})
            << "\n";
  switch (x.Fin) {
    case FinOrganizar::Rechazado:
      return SALIDA_NO_ORGANIZABLE;
    case FinOrganizar::NoPuedoColocar:
      return SALIDA_NO_COLOCADOS;
    default:
      return 0;
  }
}
