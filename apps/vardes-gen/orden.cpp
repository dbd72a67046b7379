/*
 * Turns the arguments of vardes-gen into an OrdenGen and runs the command it describes. Principal
 * calls LeerOrden, which declares the options, lets CLI11 parse them and then applies the rules
 * that join several options; a status from it ends the program before any work starts. Values land
 * either directly in OpcionesGeneracion and OpcionesDiagnostico or first in Crudas, which also
 * remembers which options were given. The condition helpers serve twice: as a validator during the
 * parse, and again to convert the accepted texts. What the chosen command throws becomes a message
 * and an exit status.
 */
#include "apps/vardes-gen/orden.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <map>
#include <ostream>

#include "apps/comun/linea_ordenes.h"
#include "apps/vardes-gen/diagnostico.h"
#include "apps/vardes-gen/generacion.h"
#include "core/conjunto_datos.h"
#include "platform/errores.h"
#include "platform/text.h"

namespace vardes {

namespace {

using ordenes::Lista;

// The conditions of the run window's tree by the names the option takes.
const std::map<std::string, Condicion>& NombresCondiciones() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The keys are what a user types, and they also feed the help and the error text through
  // Claves.
  static const std::map<std::string, Condicion> nombres = {{"ponderation", Condicion::Ponderacion},
                                                           {"alternation", Condicion::Alternancia},
                                                           {"contiguity", Condicion::Contiguidad},
                                                           {"preferences", Condicion::Preferencias},
                                                           {"prohibitions", Condicion::Prohibiciones},
                                                           {"show-changes", Condicion::MostrarCambios},
                                                           {"heavy-subjects", Condicion::AsigPondAlta},
                                                           {"half-hour", Condicion::SesionesMitadHora},
                                                           {"building-cuts", Condicion::CambioEdificioCortes},
                                                           {"minimum-sessions", Condicion::MinimoSesionesProf}};
  return nombres;
}

// The map is ordered by key, so the names come out alphabetically ("alternation", "building-cuts",
// "contiguity"...), not in the order they are written above.
std::vector<std::string> Claves(const std::map<std::string, Condicion>& m) {
  std::vector<std::string> v;
  for (const auto& [nombre, c] : m) v.push_back(nombre);
  return v;
}

// How many options a condition offers in the run window's tree.
int OpcionesDe(Condicion c) {
  // The tree is a local copy, so only the count leaves this function, never the node pointer. A
  // condition that is not in the tree counts 0 options, and ValidarCondicion then refuses every
  // number given for it.
  const ArbolCondiciones arbol = ArbolDisenado();
  const NodoCondicion* n = BuscarCondicion(arbol, c);
  return n ? static_cast<int>(n->Hijos.size()) : 0;
}

// NAME=OPTION of --condition, split; nullopt when it is not one.
std::optional<std::pair<Condicion, int>> LeerCondicion(const std::string& texto) {
  // The first "=" splits the text: in "half-hour=1" it is at position 9, which leaves the name
  // "half-hour" and the option "1". In "half-hour=1=2" the option text would be "1=2".
  const auto igual = texto.find('=');
  if (igual == std::string::npos) return std::nullopt;
  const auto& nombres = NombresCondiciones();
  const auto it = nombres.find(texto.substr(0, igual));
  long long opcion = 0;
  if (it == nombres.end() || !text::parseInt(texto.substr(igual + 1), opcion)) return std::nullopt;
  // Clamped before narrowing to int, because a plain cast could turn a huge number into a valid
  // one: 4294967296 would become 0. Here it becomes INT_MAX and -7 becomes -1, both outside the
  // range ValidarCondicion accepts.
  return std::pair{it->second, static_cast<int>(std::clamp<long long>(opcion, -1, INT_MAX))};
}

// An option the condition has: checking one it has not would leave every
// option of the condition unchecked.
CLI::Validator ValidarCondicion() {
  // CLI11 runs this on each value during the parse; an empty result accepts it and any other text
  // is the error shown. The empty description adds nothing to the option's help.
  return CLI::Validator(
      [](std::string& s) -> std::string {
        const auto c = LeerCondicion(s);
        if (!c)
          return "\"" + s + "\" no es NOMBRE=OPCION (NOMBRE uno de: " + Lista(Claves(NombresCondiciones())) +
                 "; OPCION la posición de la opción, desde 0)";
        const int opciones = OpcionesDe(c->first);
        // Positions count from 0: a condition with 3 options takes 0, 1 and 2, and "=3" is
        // refused.
        if (c->second < 0 || c->second >= opciones)
          return "\"" + s + "\": la condición " + s.substr(0, s.find('=')) + " tiene las opciones 0 a " +
                 std::to_string(opciones - 1);
        return {};
      },
      "");
}

// Whether two paths name one file: the same file on disk (links, other
// spellings of the path), or the same path when the file does not exist.
bool MismoArchivo(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  // This needs files on disk. An error, such as an output that does not exist yet, counts as "not
  // the same" and leaves the decision to the comparison of paths below.
  if (std::filesystem::equivalent(a, b, ec)) return true;
  const auto absoluta = [](const std::filesystem::path& p) {
    std::error_code e;
    // Relative paths are taken from the current folder; the part that exists has its links
    // resolved and the rest is only normalised. So "./Nuevo.DAT" and "Nuevo.DAT" compare equal
    // even before the file exists.
    return std::filesystem::weakly_canonical(std::filesystem::absolute(p, e), e);
  };
  return absoluta(a) == absoluta(b);
}

// The same list feeds the help text and the check of --mode, so what is offered and what is
// accepted cannot differ.
std::vector<std::string> Modos() {
  std::vector<std::string> v;
  for (std::string_view m : ModosGeneracion) v.emplace_back(m);
  return v;
}

std::vector<std::string> Preajustes() {
  std::vector<std::string> v;
  // --preset accepts only the presets listed here; a new one has to be added to this list as well.
  for (Preajuste p : {Preajuste::Prueba, Preajuste::Media1, Preajuste::Media2, Preajuste::Alta})
    v.emplace_back(DatosDePreajuste(p).Nombre);
  return v;
}

// What the options are read into before they become OpcionesGeneracion.
struct Crudas {
  // Texts wait here until LeerOrden turns them into paths, a Preajuste or condition pairs.
  std::string archivo, salida, preajuste;
  long long semilla = 0, potencia = 0, minutos = 0, sesion = 0, dia = 0;
  double hora = 0;
  std::vector<std::string> condiciones;
  // These belong to the CLI::App and are valid only while it lives. Their count() tells an option
  // that was given from one left at its default: "--seed 0" sets the seed 0, while no --seed
  // leaves OpcionesGeneracion::semilla empty.
  CLI::Option *conSemilla = nullptr, *conPotencia = nullptr, *conMinutos = nullptr, *conSesion = nullptr,
              *conDia = nullptr, *conHora = nullptr;
};

// Only declares the options: CLI11 keeps references to the fields of g and c and writes them
// during the parse, so both must outlive it.
void OpcionesDeGeneracion(CLI::App& app, OpcionesGeneracion& g, Crudas& c) {
  // Not marked as required, because CLI11 would then demand it with "diagnose" too; LeerOrden
  // checks this and --mode once it knows which command was given.
  app.add_option("ARCHIVO", c.archivo, "El archivo de datos (.DAT) que se genera")->type_name("");
  app.add_option("--mode", g.modo, "Modo de la ejecución: " + Lista(Modos()))
      ->type_name("MODO")
      ->check(ordenes::UnoDe(Modos()));
  // The upper limit is that of the signed variable it is read into, so the later cast to uint64_t
  // keeps the value.
  c.conSemilla = app.add_option("--seed", c.semilla, "Semilla del azar (por defecto, la hora)")
                     ->type_name("N")
                     ->check(ordenes::Entero(0, LLONG_MAX));
  app.add_option("--preset", c.preajuste, "Preajuste del asistente: " + Lista(Preajustes()))
      ->type_name("NOMBRE")
      ->check(ordenes::UnoDe(Preajustes()));
  c.conPotencia = app.add_option("--power", c.potencia, "Potencia de la búsqueda, de 1 a 6")
                      ->type_name("N")
                      ->check(ordenes::Entero(1, 6));
  app.add_flag("--advanced", g.avanzada, "Generación avanzada");
  c.conMinutos = app.add_option("--session-minutes", c.minutos, "Minutos como mucho por sesión (0 sin límite)")
                     ->type_name("M")
                     ->check(ordenes::Entero(0));
  // Each --condition takes exactly one value, so it does not swallow the words after it, and
  // repeated ones add up: two uses give two entries, in the order typed.
  app.add_option("--condition", c.condiciones,
                 "Opción de una condición del árbol de la ventana de generación, por su posición desde 0; "
                 "NOMBRE uno de: " +
                     Lista(Claves(NombresCondiciones())))
      ->type_name("NOMBRE=OPCION")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(ValidarCondicion());
  c.conSesion =
      app.add_option("--session", c.sesion,
                     "La sesión de PonerEditada y MoverEditada (la sesión editada), o la que PonerDesplazadas "
                     "pone a mano en --day y --hour antes de colocar las que ella desplace; su índice, el de "
                     "diagnose y de la línea JSON")
          ->type_name("N")
          ->check(ordenes::Entero(0));
  c.conDia = app.add_option("--day", c.dia, "PonerDesplazadas: día de la celda donde se pone la sesión; 1 el primero")
                 ->type_name("D")
                 ->check(ordenes::Entero(1));
  c.conHora = app.add_option("--hour", c.hora,
                             "PonerDesplazadas: hora de la celda como la muestran los horarios: 1 la primera, 1.5 su "
                             "segunda media hora")
                  ->type_name("H")
                  ->check(ordenes::Numero(1));
  app.add_option("--time-limit", g.limite, "Segundos como mucho para toda la ejecución; lo colocado se guarda")
      ->type_name("SEGUNDOS")
      ->check(ordenes::Numero(0));
  app.add_flag("--no-warnings", g.sinAdvertencias,
               "Responde No a \"¿ HACER COMPROBACIONES ?\": las advertencias de las comprobaciones previas "
               "no detienen la generación (los errores de los datos sí)");
  app.add_option("-o", c.salida, "Archivo de datos donde se escribe el resultado")->type_name("SALIDA.DAT");
  app.add_flag("--overwrite-input", g.reemplazarEntrada,
               "Permite que SALIDA.DAT sea el mismo ARCHIVO: el resultado reemplaza los datos de partida");
  app.add_flag("--keep", g.conservar, "Conserva la carpeta de programa temporal (tablas de trabajo)");
}

// These can be required: CLI11 demands a subcommand's options only when that subcommand is used.
void OpcionesDeDiagnostico(CLI::App& sub, OpcionesDiagnostico& d, std::string& archivo) {
  sub.add_option("ARCHIVO", archivo, "El archivo de datos (.DAT); solo se lee")->type_name("")->required();
  sub.add_option("--session", d.sesion, "Índice de la sesión")->type_name("N")->required()->check(ordenes::Entero(0));
  sub.add_option("--day", d.dia, "Día de la semana; 1 el primero")
      ->type_name("D")
      ->required()
      ->check(ordenes::Entero(1));
  sub.add_option("--hour", d.hora, "Hora como la muestran los horarios: 1 la primera, 1.5 su segunda media hora")
      ->type_name("H")
      ->required()
      ->check(ordenes::Numero(1));
}

}  // namespace

// When a status is returned, `orden` may be partly filled and is not to be used.
std::optional<int> LeerOrden(int argc, const char* const* argv, OrdenGen& orden, std::ostream& out, std::ostream& err) {
  CLI::App app(
      "Genera el horario de un archivo de datos sin ventanas, como la generación del programa: "
      "tablas de trabajo en una carpeta temporal, comprobaciones de los datos y, antes de una "
      "generación completa, las comprobaciones previas. Termina con una línea JSON.",
      "vardes-gen");
  ordenes::EnEspanol(app);
  app.footer(
      "Estado de salida: 0 terminada (o detenida por el límite de tiempo, SIGINT o SIGTERM: lo colocado "
      "se escribe), 1 archivo rechazado, "
      "2 orden incorrecta, 3 no se puede escribir SALIDA.DAT, 4 los datos tienen errores (o las "
      "comprobaciones previas dieron advertencias sin --no-warnings).\n\n"
      "Ejemplos, en la carpeta de trabajo, donde está el instituto de ejemplo Ejemplo.DAT:\n"
      "  vardes-gen Ejemplo.DAT --mode PonerTodas -o Horario.DAT\n"
      "  vardes-gen diagnose Horario.DAT --session 0 --day 1 --hour 1");
  OpcionesGeneracion& g = orden.generacion;
  Crudas c;
  OpcionesDeGeneracion(app, g, c);

  CLI::App* sub = app.add_subcommand("diagnose",
                                     "Explica por qué una sesión no puede ir a una celda y qué habría que mover "
                                     "para hacerle sitio, como el diálogo de cambios");
  sub->group("Órdenes");
  std::string archivoDiagnostico;
  OpcionesDeDiagnostico(*sub, orden.diagnostico, archivoDiagnostico);

  if (auto fin = ordenes::Analizar(app, argc, argv, out, err)) return fin;
  // The diagnosis leaves here, before the rules below, which concern only a generation.
  if (sub->parsed()) {
    orden.esDiagnostico = true;
    orden.diagnostico.archivo = archivoDiagnostico;
    return std::nullopt;
  }
  if (c.archivo.empty()) return ordenes::ErrorDeUso(app, "falta ARCHIVO, el archivo de datos", err);
  if (g.modo.empty()) return ordenes::ErrorDeUso(app, "falta --mode", err);
  // An empty name after -o would otherwise look the same as no -o at all, and the run would end
  // without writing its result.
  if (app.get_option("-o")->count() && c.salida.empty())
    return ordenes::ErrorDeUso(app, "-o necesita el nombre de un archivo", err);
  // Without -o nothing is written: an option about what -o writes says
  // nothing then, and is not taken in silence.
  if (g.reemplazarEntrada && c.salida.empty())
    return ordenes::ErrorDeUso(app, "--overwrite-input solo vale con -o SALIDA.DAT: sin -o no se escribe nada", err);
  // The modes of the solution window's commands name their session on the
  // command line; no other mode takes one.
  const bool editada = g.modo == ModoPonerEditada || g.modo == ModoMoverEditada;
  const bool desplazadas = g.modo == ModoPonerDesplazadas;
  if (editada && !c.conSesion->count())
    return ordenes::ErrorDeUso(app, "--mode " + g.modo + " necesita --session N, la sesión editada", err);
  // All three are needed, since together they name the session and its cell; one missing is enough
  // to refuse the line.
  if (desplazadas && !(c.conSesion->count() && c.conDia->count() && c.conHora->count()))
    return ordenes::ErrorDeUso(app,
                               "--mode PonerDesplazadas necesita --session N, --day D y --hour H: la sesión que se "
                               "pone a mano en esa celda; después se colocan las que desplace",
                               err);
  if (!editada && !desplazadas && c.conSesion->count())
    return ordenes::ErrorDeUso(app, "--session solo vale con --mode PonerEditada, MoverEditada o PonerDesplazadas",
                               err);
  // Either one alone is refused: "--mode PonerEditada --session 4 --day 1" passes the session
  // rules and stops here.
  if (!desplazadas && (c.conDia->count() || c.conHora->count()))
    return ordenes::ErrorDeUso(app, "--day y --hour solo valen con --mode PonerDesplazadas", err);
  if (c.conSesion->count()) g.sesion = static_cast<int>(c.sesion);
  // In the other modes both keep their -1, which no accepted --day or --hour can give.
  if (desplazadas) {
    g.dia = static_cast<int>(c.dia);
    g.hora = c.hora;
  }
  g.archivo = c.archivo;
  // A file of the output's folder named as it in other letter case is the
  // one written (its settings file is that data set's, not a new one's).
  g.salida = c.salida.empty() ? std::filesystem::path() : ArchivoDatosDestino(c.salida);
  // Replacing the school's data set with the result is asked for in so many
  // words, as a user saving over the original would be asked.
  if (!g.salida.empty() && !g.reemplazarEntrada && MismoArchivo(g.salida, g.archivo))
    return ordenes::ErrorDeUso(app,
                               "-o " + g.salida.string() +
                                   " es el archivo de entrada; el resultado lo reemplazaría. Añada "
                                   "--overwrite-input para reemplazarlo",
                               err);
  if (c.conSemilla->count()) g.semilla = static_cast<uint64_t>(c.semilla);
  if (!c.preajuste.empty()) g.preajuste = PreajustePorNombre(c.preajuste);
  if (c.conPotencia->count()) g.potencia = static_cast<int>(c.potencia);
  if (c.conMinutos->count()) g.minutosSesion = static_cast<int>(c.minutos);
  // The dereference relies on ValidarCondicion having accepted each of these texts during the
  // parse. A condition given twice stays twice, in the order typed.
  for (const std::string& texto : c.condiciones) g.condiciones.push_back(*LeerCondicion(texto));
  return std::nullopt;
}

int Principal(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  OrdenGen orden;
  if (auto fin = LeerOrden(argc, argv, orden, out, err)) return *fin;
  try {
    if (orden.esDiagnostico) return EjecutarDiagnostico(orden.diagnostico, out, err);
    return EjecutarOrdenGeneracion(orden.generacion, out, err);
  } catch (const std::exception& e) {
    // A working table that cannot be made or written: the output is not
    // written (the run stops before it) when the system refused a write (a
    // full disk); a damaged table is a refusal.
    err << "vardes-gen: " << TextoError(e) << "\n";
    // The cast gives null for an exception of another type, so running out of memory, for example,
    // returns SALIDA_RECHAZADO; only an ErrorArchivo whose cause is Sistema returns
    // SALIDA_SIN_SALIDA.
    const auto* a = dynamic_cast<const ErrorArchivo*>(&e);
    return a && a->causa() == ErrorArchivo::Causa::Sistema ? SALIDA_SIN_SALIDA : SALIDA_RECHAZADO;
  }
}

}  // namespace vardes
