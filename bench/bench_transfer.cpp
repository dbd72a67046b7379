// The two transfer tools on a generated school of 2,000 students in 80 groups
// (25 a group, in 8 courses), 150 teachers, 100 rooms and the subject offer of
// each course: each tool's program is run as the generator's wizard starts it,
// its choices in an answers file, first "exportar" (the school's files into the
// exchange tables), then "importar" (a solution of every subject line's hours,
// about 2,400 sessions, into the school's format). Prints the wall time of
// each run, best and median of the repetitions.
//
//   bench_transfer [--repeticiones N] [--programas BUILD_DIR] [--escribir DIR]
//
// --programas names the build folder holding apps/transvardesyedra and
// apps/transvardesxadecsv (default: the build folder of this benchmark); a
// missing tool is named and the benchmark stops with status 2.
//
// --escribir DIR only writes the generated Yedra file (DIR/horario.xml), XADE
// folder (DIR/xade) and answers files, for looking at the windows on real-size
// data.
//
// --solucion VTEMP only writes VTEMP/SOLUC.DBF, the solution the benchmark
// imports, from the exchange tables an "exportar" left there (for the
// robustness trials of bench/robustez/).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/dbf/table.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/text.h"
#include "transfer/common/tablas.h"

namespace fs = std::filesystem;
using namespace vardes;

namespace {

// The student figure only feeds the report line of Medir, where the 80 groups are written out as a
// number and have to agree with kCursos.
constexpr int kProfesores = 150, kAulas = 100, kAlumnosPorGrupo = 25;

// One course, written by both generators: `clave` is its key in the Yedra file and, plus 30000,
// its code in the XADE files (1001 becomes 31001). `nivel` and `curso` go into the XADE answers,
// and `grupos` is how many lettered groups it has.
struct Curso {
  int clave;
  std::string nombre, nivel, curso;
  int grupos;
};
// 4 x 12 + 2 x 10 + 2 x 6 = 80 groups.
const std::vector<Curso> kCursos = {
    {1001, "1º ESO", "ESO", "1", 12},           {1002, "2º ESO", "ESO", "2", 12},
    {1003, "3º ESO", "ESO", "3", 12},           {1004, "4º ESO", "ESO", "4", 12},
    {2001, "1º Bachillerato", "BACH", "1", 10}, {2002, "2º Bachillerato", "BACH", "2", 10},
    {4001, "1º Ciclo Medio", "CFGM", "1", 6},   {4002, "2º Ciclo Medio", "CFGM", "2", 6}};
// Subjects of every course: name, code, hours a week (30 in all).
const std::vector<std::tuple<std::string, std::string, int>> kMaterias = {{"Matemáticas", "MAT", 4},
                                                                          {"Lengua castellana", "LEN", 4},
                                                                          {"Inglés", "ING", 3},
                                                                          {"Geografía e Historia", "GH", 3},
                                                                          {"Biología y Geología", "BG", 3},
                                                                          {"Física y Química", "FQ", 3},
                                                                          {"Educación Física", "EF", 2},
                                                                          {"Música", "MUS", 2},
                                                                          {"Tecnología", "TEC", 2},
                                                                          {"Plástica", "PLA", 2},
                                                                          {"Religión", "REL", 1},
                                                                          {"Tutoría", "TUT", 1}};

// 0 gives "A" and 11 gives "L", the last one the largest course here needs; an index above 25
// would leave the alphabet.
std::string Letra(int g) {
  return std::string(1, static_cast<char>('A' + g));
}

// The value goes in as it is, without XML escaping, so it must hold no "&" or "<".
std::string Dato(const std::string& v) {
  return "<dato>" + v + "</dato>";
}
// Fields carry no names here, so their order is their meaning. An empty value still writes its
// element and keeps the later ones in place.
std::string Registro(std::initializer_list<std::string> datos) {
  std::string r = "<grupo_datos>";
  for (const auto& d : datos) r += Dato(d);
  return r + "</grupo_datos>\n";
}

// Builds the document as one string, section by section. The literal between two loops closes one
// section and opens the next, so a section added or moved has to keep those tags paired.
std::string YedraXml() {
  std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SERVICIO><BLOQUE_DATOS>\n";
  x += "<grupo_datos seq=\"ANNO_ACADEMICO\"><dato nombre_dato=\"C_ANNO\">2024/2025</dato></grupo_datos>\n";
  x += "<grupo_datos seq=\"MATERIAS\">\n";
  // Raised before each use: the 8 courses of 12 subjects get keys 501 to 596, unique across
  // courses. Weekly hours are written as minutes, 4 becoming 240.
  int clave = 500;
  for (const Curso& c : kCursos)
    for (const auto& [nombre, codigo, horas] : kMaterias)
      x += Registro({std::to_string(c.clave), std::to_string(++clave), nombre, codigo, std::to_string(horas * 60)});
  x += "</grupo_datos>\n<grupo_datos seq=\"ACTIVIDADES\">\n" + Registro({"1", "513", "Horario regular"}) +
       Registro({"2", "600", "Guardia"}) + "</grupo_datos>\n<grupo_datos seq=\"EMPLEADOS\">\n";
  // The number in both surnames and the name keeps teachers distinct; `p % 12` spreads the 150
  // over 12 departments.
  for (int p = 0; p < kProfesores; ++p)
    x += Registro({std::to_string(7000 + p), "01/09/2015", "Departamento " + std::to_string(p % 12),
                   "Apellido" + std::to_string(p), "Segundo" + std::to_string(p), "Nombre" + std::to_string(p), ""});
  x += "</grupo_datos>\n<grupo_datos seq=\"DEPENDENCIAS\">\n";
  for (int a = 0; a < kAulas; ++a) x += Registro({"AULA" + std::to_string(a), "Aula " + std::to_string(a)});
  x += "</grupo_datos>\n<grupo_datos seq=\"CURSOS_DEL_CENTRO\">\n";
  for (const Curso& c : kCursos) x += Registro({std::to_string(c.clave), c.nombre});
  x += "</grupo_datos>\n<grupo_datos seq=\"UNIDADES\">\n";
  // Units are numbered 8001 to 8080 without a break, while the letter starts again at A in each
  // course; the last field ties the unit to its course key.
  int unidad = 8000;
  for (const Curso& c : kCursos)
    for (int g = 0; g < c.grupos; ++g)
      x += Registro({std::to_string(++unidad), c.nombre + " " + Letra(g), std::to_string(c.clave)});
  x += "</grupo_datos>\n<grupo_datos seq=\"JORNADAS_ESCOLARES\">\n" +
       Registro({"JOR1", "Jornada ordinaria", "09/09/2024", "20/06/2025"}) +
       Registro({"JOR2", "Jornada de junio", "01/06/2025", "20/06/2025"}) +
       "</grupo_datos>\n<grupo_datos seq=\"TRAMOS_HORARIOS\">\n";
  // Both plans get the same seven hours under keys of their own, such as JOR1T1 and JOR2T1. The
  // answers file chooses JOR1.
  for (const char* plan : {"JOR1", "JOR2"})
    for (int h = 0; h < 7; ++h) {
      // Hours last 60 minutes, with a 30-minute gap after the third: that one runs from 630 to 690
      // and the fourth starts at 720.
      int desde = 510 + h * 60 + (h >= 3 ? 30 : 0);
      x += Registro({std::string(plan) + "T" + std::to_string(h + 1), std::to_string(h + 1) + "ª hora",
                     std::to_string(desde), std::to_string(desde + 60), plan});
    }
  return x + "</grupo_datos>\n</BLOQUE_DATOS></SERVICIO>\n";
}

// An empty `l` marks the first value. This holds even when that value is empty, because its quotes
// are already in the line. Quotes inside a value are not doubled, so values must hold none.
std::string Csv(std::initializer_list<std::string> valores) {
  std::string l;
  for (const auto& v : valores) l += (l.empty() ? "\"" : ",\"") + v + "\"";
  return l + "\r\n";
}

// Collects each file's text under its name, heading row first, and writes them all at the end.
// Course, group and subgroup codes are repeated between files and have to match exactly.
void EscribirXade(const fs::path& carpeta) {
  fs::create_directories(carpeta);
  std::map<std::string, std::string> archivos;
  // Two calls are offered, and the answers file names 2024; the groups below are written for both,
  // so the choice matters.
  archivos["convocatoriasCentro.csv"] =
      Csv({"codigo", "descricion"}) + Csv({"2024", "Ordinaria 2024/25"}) + Csv({"2023", "Ordinaria 2023/24"});
  std::string grupos = Csv({"conv", "curso", "grupo", "nome", "nomecurso", "abrev"});
  std::string subgrupos = Csv({"grupo", "subgrupo", "descricion", "nome", "abrev"});
  std::string materias = Csv({"oferta", "curso", "actividade", "materia", "nome", "abrev"});
  int oferta = 0;
  for (const Curso& c : kCursos) {
    for (int g = 0; g < c.grupos; ++g) {
      // For the first group of course 1001 this is "G1001A". Its 2023 twin adds a "V", so the two
      // never share a code.
      std::string codigo = "G" + std::to_string(c.clave) + Letra(g);
      grupos += Csv({"2024", std::to_string(30000 + c.clave), codigo, Letra(g), c.nombre, c.nombre + "-" + Letra(g)});
      grupos += Csv({"2023", std::to_string(30000 + c.clave), codigo + "V", Letra(g), c.nombre, "antiguo"});
      // Only the first five groups of a course are split in two, as G1001A1 and G1001A2: 80
      // subgroups in all.
      if (g < 5)
        for (int s = 1; s <= 2; ++s)
          subgrupos += Csv({codigo, codigo + std::to_string(s), "Desdoble", Letra(g) + std::to_string(s),
                            c.nombre + "-" + Letra(g) + std::to_string(s)});
    }
    // The offer number runs on through the courses, M1 to M96. It is what tells rows apart, since
    // an abbreviation such as "MAT1" occurs in every first course.
    for (const auto& [nombre, codigo, horas] : kMaterias)
      materias +=
          Csv({"M" + std::to_string(++oferta), std::to_string(30000 + c.clave), "0", codigo, nombre, codigo + c.curso});
  }
  archivos["gruposCentro.csv"] = grupos;
  archivos["subgruposCentro.csv"] = subgrupos;
  archivos["materiasHorarioOfertaCentro.csv"] = materias;
  // Course 39999 belongs to none of the courses above, whose codes run from 31001 to 34002.
  archivos["materiasHorarioOfertaXeral.csv"] = Csv({"oferta", "curso", "actividade", "materia", "nome", "abrev"}) +
                                               Csv({"X1", "39999", "GAR", "GARDA", "Garda", "GAR"});
  archivos["actividadesProfesor.csv"] = Csv({"codigo", "longo", "nome"}) + Csv({"GAR", "GARDA", "Garda de recreo"}) +
                                        Csv({"REU", "REUNION", "Reunión de departamento"});
  std::string aulas = Csv({"codigo", "nome"});
  for (int a = 0; a < kAulas; ++a) aulas += Csv({"A" + std::to_string(a), "Aula " + std::to_string(a)});
  archivos["aulasCentro.csv"] = aulas;
  std::string profesores = Csv({"empregado", "grupo", "nome"});
  for (int p = 0; p < kProfesores; ++p)
    profesores += Csv({"E" + std::to_string(p), "G", "APELLIDO" + std::to_string(p) + " SEGUNDO, Nombre"});
  archivos["profesoresGrupoCentro.csv"] = profesores;
  for (const auto& [nombre, texto] : archivos) files::writeFileAtomic(carpeta / nombre, texto);
}

// Gives one line for each course, such as "31001=M,ESO,1". The codes must be those EscribirXade
// puts in its files, and the call must be one it lists.
std::string RespuestasXade(const fs::path& csv) {
  std::string r = "[Xade]\nCarpeta=" + csv.string() + "\nConvocatoria=2024\n[Niveles]\n";
  for (const Curso& c : kCursos) r += std::to_string(30000 + c.clave) + "=M," + c.nivel + "," + c.curso + "\n";
  return r;
}

// A placed solution over the subject lines the "exportar" run left: each
// group's hours laid out over five days of seven hours (what does not fit is
// left out), teachers in turn.
void EscribirSolucion(const fs::path& vtemp) {
  // Both tables must already be in `vtemp`, and PROFT needs at least one row, because teachers are
  // dealt out by the remainder of its count.
  dbf::Table asigt(vtemp / "ASIGT.DBF");
  dbf::Table proft(vtemp / "PROFT.DBF");
  std::vector<std::string> profesores;
  for (proft.first(); !proft.eof(); proft.next()) profesores.push_back(proft.field("ABREV").asString());
  struct Sesion {
    std::string asig, prof, grupo;
    int dia, hora;
  };
  // Gathered in full before writing, since the table writer is given the number of rows
  // beforehand.
  std::vector<Sesion> sesiones;
  std::map<std::string, int> ocupadas;
  std::size_t turno = 0;
  for (asigt.first(); !asigt.eof(); asigt.next()) {
    std::string grupo = asigt.field("CGRUP").asString();
    std::string prof = profesores[turno++ % profesores.size()];
    // The count belongs to the group and carries over from line to line, so the hours of its
    // subjects follow one another. At 35 the week is full and the remaining hours are dropped.
    for (long long h = 0; h < asigt.field("HORAS").asInt() && ocupadas[grupo] < 35; ++h) {
      // Slots fill day by day: n = 0 is day 1 hour 1, n = 7 is day 2 hour 1, and n = 29, the last
      // of a 30-hour group, is day 5 hour 2.
      int n = ocupadas[grupo]++;
      sesiones.push_back({asigt.field("CASIG").asString(), prof, grupo, n % 35 / 7 + 1, n % 7 + 1});
    }
  }
  transfer::EscribirTabla(vtemp, transfer::TablaSoluc(), sesiones.size(), [&](dbf::Table& t, std::size_t i) {
    t.field("ASIG").setString(sesiones[i].asig);
    t.field("PROF").setString(sesiones[i].prof);
    t.field("CODGRUPO").setString(sesiones[i].grupo);
    t.field("DIA").setInt(sesiones[i].dia);
    t.field("HORA").setDouble(sesiones[i].hora);
    t.field("SESIONES").setDouble(1);
  });
  std::printf("  solution: %zu placed sessions\n", sesiones.size());
}

// Runs a program in `carpeta` with VARDES_ROOT at `raiz`; its seconds, or -1 when it failed.
double Ejecutar(const fs::path& programa, const std::vector<std::string>& args, const fs::path& carpeta,
                const fs::path& raiz) {
  // Started before the launch, so loading the program counts too, as it does for a user who waits.
  auto inicio = std::chrono::steady_clock::now();
  int codigo = process::run(programa, args, {carpeta, {{"VARDES_ROOT", raiz.string()}}, {}, {}});
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  // A measured time cannot be negative, so -1 is free to stand for a failed run.
  return codigo == 0 ? s : -1;
}

// The times of one tool and verb. Informar sorts them in place and reads the first and last, so it
// needs at least one.
struct Medida {
  std::vector<double> segundos;
  void Informar(const char* que) {
    std::sort(segundos.begin(), segundos.end());
    // The median is the element at half the count: the third of 5, or the upper of the middle two
    // when the count is even. The limit is only printed; no run is compared with it.
    std::printf("%-20s best %.3f s   median %.3f s   worst %.3f s   (%zu runs; limit 2 s)\n", que, segundos.front(),
                segundos[segundos.size() / 2], segundos.back(), segundos.size());
  }
};

// Sets up a temporary root with both tools' inputs, then runs export, solution and import for each
// tool in turn, as each import needs what the export before it left. Returns 0 only when no run
// failed.
int Medir(const fs::path& programas, int repeticiones) {
  fs::path raiz = fs::temp_directory_path() / ("bench-transfer-" + std::to_string(::getpid()));
  // VTEMP is where the exchange tables are looked for after an export; `prog` is the working
  // folder of the runs.
  fs::create_directories(raiz / "VTEMP");
  fs::create_directories(raiz / "prog");
  files::writeFileAtomic(raiz / "horario.xml", YedraXml());
  // Archivo is a bare name: horario.xml lies beside this answers file, not in the folder the tool
  // runs in.
  files::writeFileAtomic(raiz / "yedra.ini", "[Yedra]\nArchivo=horario.xml\nPlan=JOR1\n");
  EscribirXade(raiz / "xade");
  files::writeFileAtomic(raiz / "xade.ini", RespuestasXade(raiz / "xade"));
  std::printf("school: %d students (the files carry none) in 80 groups, %d teachers, %d rooms; Yedra file %ju bytes\n",
              80 * kAlumnosPorGrupo, kProfesores, kAulas,
              static_cast<std::uintmax_t>(fs::file_size(raiz / "horario.xml")));

  struct Herramienta {
    const char* nombre;
    fs::path programa;
    std::string respuestas;
  };
  const Herramienta herramientas[] = {
      {"yedra", programas / "apps/transvardesyedra/transvardesyedra", (raiz / "yedra.ini").string()},
      {"xade", programas / "apps/transvardesxadecsv/transvardesxadecsv", (raiz / "xade.ini").string()}};
  int fallos = 0;
  for (const Herramienta& h : herramientas) {
    // Compared with the total later, it shows whether this tool failed, so trouble with the first
    // does not skip the import of the second.
    const int fallosAntes = fallos;
    for (const char* verbo : {"exportar", "importar"}) {
      if (fallos > fallosAntes && std::string(verbo) == "importar") {
        std::printf("%s importar skipped: its exportar failed\n", h.nombre);
        continue;
      }
      Medida m;
      // The first failure ends the repetitions of this verb; the times already taken are still
      // reported.
      for (int i = 0; i < repeticiones; ++i) {
        double s = Ejecutar(h.programa, {verbo, "00000001", "--respuestas", h.respuestas}, raiz / "prog", raiz);
        if (s < 0) {
          std::printf("%s %s failed\n", h.nombre, verbo);
          ++fallos;
          break;
        }
        m.segundos.push_back(s);
      }
      if (!m.segundos.empty()) m.Informar((std::string(h.nombre) + " " + verbo).c_str());
      // Written once, after the last export and outside the timed runs. Each tool gets a solution
      // of its own, made from the subject and teacher codes its export left in the shared folder.
      if (std::string(verbo) == "exportar" && fallos == fallosAntes) EscribirSolucion(raiz / "VTEMP");
    }
  }
  // This form throws when the folder cannot be removed; main reports that and ends with status 1.
  fs::remove_all(raiz);
  return fallos == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  int repeticiones = 5;
  // The program's folder is taken to lie directly under the build folder, hence one step up.
  fs::path programas = paths::executableFolder().parent_path();
  fs::path escribir, solucion;
  // Options come in pairs: a last one without a value is ignored, and an unknown one is passed
  // over with its value. A repetition count of 0, or one that is not a number, becomes 1.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--repeticiones")
      repeticiones = std::max(1, std::atoi(argv[i + 1]));
    else if (a == "--programas")
      programas = argv[i + 1];
    else if (a == "--escribir")
      escribir = argv[i + 1];
    else if (a == "--solucion")
      solucion = argv[i + 1];
  }
  // This mode and the next return before the tools are looked for, so neither needs them built.
  // When both are given, this one wins.
  if (!solucion.empty()) {
    EscribirSolucion(solucion);
    return 0;
  }
  if (!escribir.empty()) {
    fs::create_directories(escribir);
    files::writeFileAtomic(escribir / "horario.xml", YedraXml());
    EscribirXade(escribir / "xade");
    files::writeFileAtomic(escribir / "xade.ini", RespuestasXade(escribir / "xade"));
    std::printf("written: %s\n", escribir.c_str());
    return 0;
  }
  // The tools are programs of a build tree: say which is missing and how to
  // point at them rather than failing half way.
  bool faltan = false;
  // Both are checked before stopping, so one run names everything missing. The paths must stay
  // equal to those in Medir.
  for (const char* programa :
       {"apps/transvardesyedra/transvardesyedra", "apps/transvardesxadecsv/transvardesxadecsv"}) {
    // With an error code, a path that cannot be examined counts as missing instead of throwing.
    std::error_code ec;
    if (!fs::is_regular_file(programas / programa, ec)) {
      std::fprintf(stderr, "bench_transfer: %s not found\n", (programas / programa).c_str());
      faltan = true;
    }
  }
  if (faltan) {
    std::fprintf(stderr,
                 "Build both tools (cmake --build BUILD_DIR --target transvardesyedra transvardesxadecsv) and "
                 "give the build folder with --programas BUILD_DIR (now %s).\n",
                 programas.c_str());
    return 2;
  }
  try {
    return Medir(programas, repeticiones);
  } catch (const std::exception& e) {
    // Exceptions thrown while preparing files, running tools or writing the solution end here with
    // status 1, the same status as a failed run; 2 is kept for missing tools.
    std::fprintf(stderr, "bench_transfer: %s\n", e.what());
    return 1;
  }
}
