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
// ended, saves its result and places the students into their groups and
// divisions. A run stopped by the time limit, or refused, changes nothing. The
// output ends with one JSON line. Exit status: 0 the run ended (every student
// placed or not) or was stopped by the limit, 1 the data folder or a table was
// refused, 2 wrong arguments, 3 the course could not be organized.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "organizer/carpetas.h"
#include "organizer/error.h"
#include "organizer/organizar_curso.h"
#include "organizer/tablas.h"
#include "platform/text.h"

namespace {

using namespace vardes;
using namespace vardes::grupos;
namespace fs = std::filesystem;

struct AnfitrionTerminal : AnfitrionOrganizador {
  std::chrono::steady_clock::time_point cero = std::chrono::steady_clock::now();
  double limite = 0;
  double Ahora() override { return std::chrono::duration<double>(std::chrono::steady_clock::now() - cero).count(); }
  void Bombear(Organizador& o) override {
    if (limite > 0 && Ahora() >= limite) o.Parar();
  }
  void Mensaje(const std::string& texto) override { std::fprintf(stderr, "Atención: %s\n", texto.c_str()); }
};

struct Opciones {
  std::string carpeta, curso, modo = "todos";
  bool calcular = false, optimos = false, separar = false;
  std::vector<int> seleccion;
  std::string letrasGrupos = "ABC", letrasDivisiones = "abc", letrasConexiones = "abc";
  double limite = 0;
};

const std::map<std::string, Alfabeto> kAlfabetos = {
    {"ABC", Alfabeto::Mayusculas}, {"123", Alfabeto::Numeros}, {"abc", Alfabeto::Minusculas}};
const std::map<std::string, ModoOrganizar> kModos = {
    {"todos", ModoOrganizar::Todos}, {"nocol", ModoOrganizar::NoColocados}, {"uno", ModoOrganizar::Seleccion}};

// CLI11's own texts in Spanish.
void Traducir(CLI::App& app) {
  app.option_defaults()->group("Opciones");
  app.set_help_flag("-h,--help", "Muestra esta ayuda y termina");
  auto f = app.get_formatter();
  for (auto [clave, valor] : {std::pair{"Usage", "Uso"},
                              {"OPTIONS", "OPCIONES"},
                              {"Positionals", "Argumentos"},
                              {"REQUIRED", "OBLIGATORIO"},
                              {"TEXT", "TEXTO"},
                              {"INT", "ENTERO"},
                              {"Excludes", "Excluye"},
                              {"Needs", "Necesita"}})
    f->label(clave, valor);
  app.failure_message([](const CLI::App* a, const CLI::Error& e) {
    std::string que = e.what();
    const auto dos = que.rfind(':');
    const std::string detalle = dos == std::string::npos ? std::string() : que.substr(dos + 1);
    std::string motivo;
    if (dynamic_cast<const CLI::ExtrasError*>(&e))
      motivo = "argumentos no esperados:" + detalle;
    else if (dynamic_cast<const CLI::ConversionError*>(&e) || dynamic_cast<const CLI::ValidationError*>(&e))
      motivo = "un valor no es válido:" + detalle;
    else if (dynamic_cast<const CLI::ArgumentMismatch*>(&e))
      motivo = "a una opción le falta su valor";
    else
      motivo = "los argumentos no son válidos";
    return "grupos-org: " + motivo + "\n" + a->help();
  });
}

// The command line; 0 when it can run, else the exit status.
int LeerOpciones(int argc, char** argv, Opciones& o) {
  CLI::App app("Organiza automáticamente un curso de una carpeta de datos del organizador de grupos.", "grupos-org");
  Traducir(app);
  app.add_option("carpeta", o.carpeta, "Carpeta de datos (la de un curso escolar)");
  app.add_option("--course", o.curso, "Clave del curso (TURNO + NIVEL + CURSO)");
  app.add_option("--mode", o.modo, "Alumnos que se colocan: todos, nocol (los no colocados) o uno (la selección)");
  app.add_flag("--calculate-types", o.calcular, "Calcula antes los tipos a partir de los alumnos");
  app.add_flag("--optimal", o.optimos, "Intentar números óptimos");
  app.add_flag("--separate-options", o.separar, "Separar opciones");
  app.add_option("--select", o.seleccion, "Número N de un tipo seleccionado (para el modo uno)");
  app.add_option("--group-letters", o.letrasGrupos, "Numeración de grupos: ABC, 123 o abc");
  app.add_option("--division-letters", o.letrasDivisiones, "Numeración de divisiones: ABC, 123 o abc");
  app.add_option("--connection-letters", o.letrasConexiones, "Numeración de conexiones: ABC, 123 o abc");
  app.add_option("--time-limit", o.limite, "Para la búsqueda pasados estos segundos (no se guarda nada)")
      ->type_name("SEGUNDOS");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int r = app.exit(e);
    return r == 0 ? -1 : 2;
  }
  auto error = [&](const std::string& motivo) {
    std::fprintf(stderr, "grupos-org: %s\n%s", motivo.c_str(), app.help().c_str());
    return 2;
  };
  if (o.carpeta.empty()) return error("falta la carpeta de datos");
  if (o.curso.empty()) return error("falta el curso (--course)");
  if (!kModos.count(o.modo)) return error("modo desconocido: " + o.modo);
  for (const std::string* l : {&o.letrasGrupos, &o.letrasDivisiones, &o.letrasConexiones})
    if (!kAlfabetos.count(*l)) return error("numeración desconocida: " + *l);
  if (o.limite < 0) return error("el límite de tiempo no puede ser negativo");
  return 0;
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

std::string Json(const std::string& utf8) {
  return text::jsonQuote(utf8);
}

}  // namespace

int main(int argc, char** argv) {
  Opciones o;
  if (const int r = LeerOpciones(argc, argv, o)) return r < 0 ? 0 : r;
  PeticionOrganizar p;
  p.CarpetaDatos = o.carpeta;
  p.TNC = text::utf8ToCp1252(o.curso);
  p.Modo = kModos.at(o.modo);
  p.Opciones = {o.optimos, o.separar};
  p.Letras = {kAlfabetos.at(o.letrasGrupos), kAlfabetos.at(o.letrasDivisiones), kAlfabetos.at(o.letrasConexiones)};
  p.CalcularTipos = o.calcular;
  p.Seleccion = o.seleccion;
  AnfitrionTerminal anfitrion;
  anfitrion.limite = o.limite;
  InformeOrganizar r;
  try {
    if (FormatoDatos(p.CarpetaDatos) != FormatoCarpeta::Actual)
      throw ErrorGrupos("La carpeta " + NombreCitado(p.CarpetaDatos) +
                        " no es una carpeta de datos del organizador de grupos.");
    ComprobarTablas(p.CarpetaDatos);
    CrearTablas(p.CarpetaDatos);
    r = OrganizarCurso(p, anfitrion);
  } catch (const ErrorGrupos& e) {
    std::fprintf(stderr, "grupos-org: %s\n", e.what());
    return 1;
  } catch (const std::exception&) {
    std::fprintf(stderr, "grupos-org: no se ha podido terminar la organización.\n");
    return 1;
  }
  const std::string curso = Json(o.curso), modo = Json(o.modo);
  if (r.Rechazo) {
    std::fprintf(stderr, "grupos-org: %s\n", r.Rechazo->c_str());
    std::printf("{\"course\": %s, \"mode\": %s, \"refused\": %s}\n", curso.c_str(), modo.c_str(),
                Json(*r.Rechazo).c_str());
    return 3;
  }
  const ResultadoOrganizar& x = r.Resultado;
  std::printf("%s: %d alumnos, %d colocados en %d grupos en %s s%s\n", o.curso.c_str(), x.Alumnos, x.Colocados,
              x.Grupos, text::formatFixed(x.Segundos, 3).c_str(),
              x.Fin == FinOrganizar::Parado ? " (parado; no se ha guardado nada)" : "");
  std::printf(
      "{\"course\": %s, \"mode\": %s, \"students\": %d, \"types\": %d, \"placed\": %d, \"unplaced\": %d, "
      "\"groups\": %d, \"end\": \"%s\", \"saved\": %s, \"students_in_groups\": %d, \"seconds\": %s}\n",
      curso.c_str(), modo.c_str(), x.Alumnos, r.Tipos, x.Colocados, x.Alumnos - x.Colocados, x.Grupos, TextoFin(x.Fin),
      r.Guardado ? "true" : "false", r.AlumnosEnGrupo, text::formatFixed(x.Segundos, 3).c_str());
  return x.Fin == FinOrganizar::Rechazado ? 3 : 0;
}
