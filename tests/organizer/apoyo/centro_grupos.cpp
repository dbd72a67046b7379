/*
 * Generates a synthetic school from fixed course models and one seeded random generator, and can
 * place the students of an imported data folder into groups. EscribirCentro writes the exchange
 * tables, passing the same generator first to the teachers and then to the students, so the order
 * and number of draws decide who comes out. RepartirEnGrupos works later and on the data folder's
 * tables: it gathers each course's students into types in memory, then EscribirTipos stores them
 * with their connections. GuardarCodigosDe reads the exchange tables back, so they must be written
 * first.
 */
#include "tests/organizer/apoyo/centro_grupos.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "organizer/intercambio.h"
#include "organizer/tablas.h"
#include "platform/codigos_guardados.h"
#include "platform/dbf/table.h"
#include "platform/text.h"

namespace vardes::grupos::prueba {

namespace {

using dbf::charField;
using dbf::FieldDef;

// Cod must fit the four characters of the students' ASIG columns; the wider column of ASIGCURT
// would hide a longer code.
struct Asignatura {
  const char* Cod;
  double Horas;
};

// A student ends up with all of Comunes plus one subject per block, and that total must not exceed
// NUM_ASIG: E1 has 8 common subjects and 2 blocks, so it uses ASIG1 to ASIG10. A block can't be
// empty, since Eleccion takes a remainder by its size.
struct CursoModelo {
  const char *Abrev, *Nivel, *Curso;
  std::vector<Asignatura> Comunes;
  std::vector<std::vector<Asignatura>> Bloques;  // each student takes one subject of each block
};

// OpcionesCentro::Cursos takes this many entries from the front, so the order here is the order of
// CURSOST and of the returned TNC list, and the option can't exceed the number of entries.
const std::vector<CursoModelo>& Cursos() {
  static const std::vector<CursoModelo> c = {
      {"E1",
       "ESO",
       "1",
       {{"LEN", 4}, {"MAT", 4}, {"ING", 4}, {"BG", 3}, {"GEH", 3}, {"EFI", 2}, {"MUS", 2}, {"TUT", 1}},
       {{{"REL", 1}, {"VAL", 1}}, {{"FRA", 2}, {"TEC", 2}, {"REF", 2}}}},
      {"E2",
       "ESO",
       "2",
       {{"LEN", 4}, {"MAT", 4}, {"ING", 4}, {"FQ", 3}, {"GEH", 3}, {"EFI", 2}, {"EPV", 2}, {"TUT", 1}},
       {{{"REL", 1}, {"VAL", 1}}, {{"FRA", 2}, {"TEC", 2}, {"REF", 2}}}},
      {"E3",
       "ESO",
       "3",
       {{"LEN", 4}, {"MAT", 4}, {"ING", 3}, {"FQ", 3}, {"BG", 2}, {"GEH", 3}, {"EFI", 2}, {"TUT", 1}},
       {{{"REL", 1}, {"VAL", 1}}, {{"FRA", 2}, {"TEC", 2}, {"CUL", 2}}}},
      {"E4",
       "ESO",
       "4",
       {{"LEN", 4}, {"MAT", 4}, {"ING", 4}, {"GEH", 3}, {"EFI", 2}, {"TUT", 1}},
       {{{"REL", 1}, {"VAL", 1}}, {{"FQ", 3}, {"ECO", 3}, {"LAT", 3}}, {{"BG", 3}, {"TEC", 3}, {"MUS", 3}}}},
      {"B1",
       "BAC",
       "1",
       {{"LEN", 3}, {"FIL", 3}, {"ING", 3}, {"EFI", 2}},
       {{{"MAT", 4}, {"LAT", 4}, {"MCS", 4}}, {{"FQ", 4}, {"ECO", 4}, {"HMC", 4}}, {{"BG", 4}, {"DT", 4}, {"GRI", 4}}}},
      {"B2",
       "BAC",
       "2",
       {{"LEN", 3}, {"HES", 3}, {"ING", 3}},
       {{{"MAT", 4}, {"LAT", 4}, {"MCS", 4}},
        {{"FIS", 4}, {"EMP", 4}, {"GEO", 4}},
        {{"QUI", 4}, {"BIO", 4}, {"ART", 4}}}},
  };
  return c;
}

// A code added to a course model needs an entry here too, or ASIGNOMT gets no row for it. Being a
// map, it gives the rows in code order, not in the order of the courses.
const std::map<std::string, const char*>& NombresAsignaturas() {
  static const std::map<std::string, const char*> n = {{"LEN", "Lengua Castellana y Literatura"},
                                                       {"MAT", "Matemáticas"},
                                                       {"ING", "Inglés"},
                                                       {"BG", "Biología y Geología"},
                                                       {"GEH", "Geografía e Historia"},
                                                       {"EFI", "Educación Física"},
                                                       {"MUS", "Música"},
                                                       {"TUT", "Tutoría"},
                                                       {"REL", "Religión"},
                                                       {"VAL", "Valores Éticos"},
                                                       {"FRA", "Francés"},
                                                       {"TEC", "Tecnología"},
                                                       {"REF", "Refuerzo de Lengua"},
                                                       {"FQ", "Física y Química"},
                                                       {"EPV", "Educación Plástica y Visual"},
                                                       {"CUL", "Cultura Clásica"},
                                                       {"ECO", "Economía"},
                                                       {"LAT", "Latín"},
                                                       {"FIL", "Filosofía"},
                                                       {"MCS", "Matemáticas Aplicadas a las CC. SS."},
                                                       {"HMC", "Historia del Mundo Contemporáneo"},
                                                       {"DT", "Dibujo Técnico"},
                                                       {"GRI", "Griego"},
                                                       {"HES", "Historia de España"},
                                                       {"FIS", "Física"},
                                                       {"EMP", "Empresa"},
                                                       {"GEO", "Geografía"},
                                                       {"QUI", "Química"},
                                                       {"BIO", "Biología"},
                                                       {"ART", "Historia del Arte"}};
  return n;
}

// The random draws take remainders by 32 for these names and by 30 for the surnames, and the
// teachers cycle through 10 departments. Those figures are written out where they are used, so
// changing the length of a list means changing them as well.
const char* const kNombres[] = {"Lucía",   "Hugo",   "Martina", "Mateo",  "Sofía",   "Martín",    "María", "Lucas",
                                "Julia",   "Leo",    "Paula",   "Daniel", "Valeria", "Alejandro", "Emma",  "Pablo",
                                "Daniela", "Manuel", "Carla",   "Álvaro", "Alba",    "Adrián",    "Noa",   "Mario",
                                "Olivia",  "Diego",  "Sara",    "Iván",   "Carmen",  "Óscar",     "Inés",  "Jesús"};
const char* const kApellidos[] = {
    "García",  "Rodríguez", "González",  "Fernández", "López",  "Martínez", "Sánchez", "Pérez",   "Gómez",  "Martín",
    "Jiménez", "Ruiz",      "Hernández", "Díaz",      "Moreno", "Muñoz",    "Álvarez", "Romero",  "Alonso", "Gutiérrez",
    "Navarro", "Torres",    "Domínguez", "Vázquez",   "Ramos",  "Gil",      "Ramírez", "Serrano", "Blanco", "Núñez"};
const char* const kDepartamentos[] = {"Lengua",           "Matemáticas", "Inglés",     "Ciencias", "Sociales",
                                      "Educación Física", "Música",      "Tecnología", "Francés",  "Filosofía"};

// The literals here are UTF-8 but the tables hold Windows-1252 text, in which an accented letter
// takes one byte of the field's width instead of two.
std::string A1252(std::string_view utf8) {
  return text::utf8ToCp1252(utf8);
}

// A table written whole: created (replacing one of any case), then filled.
class Escritura {
 public:
  // Resolving the path first finds a file already there under another case, so it is overwritten
  // instead of leaving two tables whose names differ only in case.
  Escritura(const fs::path& carpeta, const char* nombre, const std::vector<FieldDef>& campos) {
    fs::path ruta = dbf::Table::resolve(carpeta / (std::string(nombre) + ".DBF"));
    dbf::Table::create(ruta, campos);
    t_.open(ruta, dbf::OpenMode::Exclusive);
  }
  // Values go in as text whatever the field's type ("F" for a logical, "4.0" style figures for a
  // float); fields not named stay as append left them.
  void Fila(std::initializer_list<std::pair<const char*, std::string>> valores) {
    t_.append();
    for (const auto& [campo, valor] : valores) t_.field(campo).setString(valor);
    t_.post();
  }
  // For callers that need typed setters, or that must close the table before its file is removed.
  dbf::Table& Tabla() { return t_; }

 private:
  dbf::Table t_;
};

std::string Texto(double v) {
  return text::formatFixed(v, 1);
}

void EscribirNombres(const fs::path& carpeta) {
  Escritura t(carpeta, "ASIGNOMT",
              {charField("COD", 10), charField("CODLARGO", 10), charField("NOMBRE", 80), charField("CODTAREA", 12),
               dbf::logicalField("ESTAREA")});
  for (const auto& [cod, nombre] : NombresAsignaturas())
    t.Fila({{"COD", cod}, {"CODLARGO", cod + "01"}, {"NOMBRE", A1252(nombre)}, {"ESTAREA", "F"}});
}

void EscribirProfesYAulas(const fs::path& carpeta, const OpcionesCentro& o, std::mt19937& azar) {
  Escritura p(carpeta, "PROFT",
              {charField("ABREV", 10), charField("NOMBRE", 80), charField("DEPART", 40), dbf::intField("DNI"),
               charField("X_EMPLEADO", 10), charField("F_TOMAPOS", 10)});
  // Six courses give 8 + 36 = 44 teachers. Each costs three draws, so a different number of
  // courses also shifts the draws the students get from the same seed.
  const int profes = 8 + o.Cursos * 6;
  for (int i = 1; i <= profes; ++i) {
    std::string nombre =
        std::string(kApellidos[azar() % 30]) + " " + kApellidos[azar() % 30] + ", " + kNombres[azar() % 32];
    // Adding 100 and dropping the first digit pads the number to two digits: teacher 7 gives 107,
    // then "07", so P07. It holds up to 99.
    p.Fila({{"ABREV", "P" + std::to_string(100 + i).substr(1)},
            {"NOMBRE", A1252(nombre)},
            {"DEPART", A1252(kDepartamentos[static_cast<std::size_t>(i) % 10])}});
  }
  // Rooms use no random numbers, so switching them off leaves the students of a given seed
  // unchanged.
  if (!o.Aulas) return;
  Escritura a(carpeta, "AULAT",
              {charField("ABREV", 10), charField("NOMBRE", 80), charField("EDIFICIO", 1), dbf::intField("MAXALUM"),
               charField("DEPCENTRO", 10)});
  // Six courses give 28 rooms; every third one is in building B and the others in A.
  for (int i = 1; i <= 4 + o.Cursos * 4; ++i)
    a.Fila({{"ABREV", "A" + std::to_string(100 + i).substr(1)},
            {"NOMBRE", "Aula " + std::to_string(i)},
            {"EDIFICIO", i % 3 == 0 ? "B" : "A"}});
}

// One student's subjects: the course's common ones, then one of each block.
std::vector<std::string> Eleccion(const CursoModelo& c, std::mt19937& azar) {
  // The common subjects fill the first slots in the model's order, and each block then adds one
  // subject by an even draw. An E1 student has LEN to TUT in ASIG1 to ASIG8, REL or VAL in ASIG9
  // and one of FRA, TEC and REF in ASIG10.
  std::vector<std::string> asignaturas;
  for (const Asignatura& a : c.Comunes) asignaturas.push_back(a.Cod);
  for (const auto& bloque : c.Bloques) asignaturas.push_back(bloque[azar() % bloque.size()].Cod);
  return asignaturas;
}

// GRUPO and the DIV columns are part of the layout, but EscribirAlumnos puts nothing in them: the
// students leave here without a group.
std::vector<FieldDef> CamposAlumnos() {
  std::vector<FieldDef> campos = {charField("EXPED", 20),      charField("NOMBRE", 50), charField("TURNO", 1),
                                  charField("NIVEL", 5),       charField("CURSO", 3),   charField("OPCION", 1),
                                  dbf::logicalField("REPITE"), charField("GRUPO", 2)};
  for (int k = 1; k <= NUM_ASIG; ++k) campos.push_back(charField(Campo("ASIG", k), 4));
  for (int k = 1; k <= NUM_ASIG; ++k) campos.push_back(charField(Campo("DIV", k), 1));
  return campos;
}

void EscribirAlumnos(const fs::path& carpeta, const OpcionesCentro& o, std::mt19937& azar, CentroEscrito& r) {
  Escritura t(carpeta, "ALUMNOST", CamposAlumnos());
  // The counter runs on across courses, which keeps EXPED unique in the whole school. It is raised
  // before use, so the first student is 20241001 and, with 60 per course, the second course starts
  // at 20241061.
  int exped = 1000;
  for (int c = 0; c < o.Cursos; ++c) {
    const CursoModelo& curso = Cursos()[static_cast<std::size_t>(c)];
    for (int i = 0; i < o.AlumnosPorCurso; ++i) {
      std::string nombre =
          std::string(kApellidos[azar() % 30]) + " " + kApellidos[azar() % 30] + ", " + kNombres[azar() % 32];
      dbf::Table& a = t.Tabla();
      a.append();
      a.field("EXPED").setString("2024" + std::to_string(++exped));
      a.field("NOMBRE").setString(A1252(nombre));
      a.field("TURNO").setString("D");
      a.field("NIVEL").setString(curso.Nivel);
      a.field("CURSO").setString(curso.Curso);
      // Each student draws in a fixed order: the name, the option (half and half), the repeat flag
      // (about one in twelve) and one subject per block. An extra draw anywhere here changes every
      // student that follows for the same seed.
      a.field("OPCION").setString(azar() % 2 ? "A" : "B");
      a.field("REPITE").setBool(azar() % 12 == 0);
      std::vector<std::string> eleccion = Eleccion(curso, azar);
      for (std::size_t k = 0; k < eleccion.size(); ++k)
        a.field(Campo("ASIG", static_cast<int>(k + 1))).setString(eleccion[k]);
      a.post();
      ++r.Alumnos;
    }
  }
}

void EscribirCursos(const fs::path& carpeta, const OpcionesCentro& o, CentroEscrito& r) {
  Escritura cursos(carpeta, "CURSOST",
                   {charField("ABREV", 3), charField("TURNO", 1), charField("NIVEL", 5), charField("CURSO", 3),
                    charField("CLAVE", 10), charField("ESTUD", 80)});
  Escritura asignaturas(
      carpeta, "ASIGCURT",
      {charField("NIVEL", 5), charField("CURSO", 3), charField("ASIG", 10), dbf::floatField("HORAS")});
  Escritura grupt(carpeta, "GRUPT",
                  {charField("ABREV", 4), charField("TURNO", 1), charField("NIVEL", 5), charField("CURSO", 3),
                   charField("GRUPO", 1)});
  for (int c = 0; c < o.Cursos; ++c) {
    const CursoModelo& m = Cursos()[static_cast<std::size_t>(c)];
    cursos.Fila({{"ABREV", m.Abrev}, {"TURNO", "D"}, {"NIVEL", m.Nivel}, {"CURSO", m.Curso}});
    // Turn, level and course joined, so the first course is DESO1. Callers use this value to pick
    // the course's rows in the data folder, so it has to equal the TNC the import gives them.
    r.TNC.push_back(std::string("D") + m.Nivel + m.Curso);
    // Keeps one ASIGCURT row per subject and course even if a model lists a subject both as common
    // and in a block, or in two blocks. The first appearance sets the hours.
    std::set<std::string> vistas;
    auto fila = [&](const Asignatura& a) {
      if (vistas.insert(a.Cod).second)
        asignaturas.Fila({{"NIVEL", m.Nivel}, {"CURSO", m.Curso}, {"ASIG", a.Cod}, {"HORAS", Texto(a.Horas)}});
    };
    for (const Asignatura& a : m.Comunes) fila(a);
    for (const auto& bloque : m.Bloques)
      for (const Asignatura& a : bloque) fila(a);
    // One group per 30 students and one more: 60 students give g = 0, 1, 2, so groups A, B and C.
    // With the option off the condition fails at once and no row is written.
    for (int g = 0; g <= o.AlumnosPorCurso / 30 && o.Grupos; ++g) {
      std::string letra(1, static_cast<char>('A' + g));
      grupt.Fila(
          {{"ABREV", m.Abrev + letra}, {"TURNO", "D"}, {"NIVEL", m.Nivel}, {"CURSO", m.Curso}, {"GRUPO", letra}});
    }
  }
  // The table was created above even when it isn't wanted, so removing it also clears a GRUPT.DBF
  // from an earlier run. It is open in exclusive mode and has to be closed before its file goes.
  if (!o.Grupos) {
    grupt.Tabla().close();
    dbf::Table::remove(dbf::Table::resolve(carpeta / "GRUPT.DBF"));
  }
}

// Only the structure is written; the table has no rows.
void EscribirGruposT(const fs::path& carpeta) {
  Escritura t(carpeta, "GRUPOST",
              {charField("ABREV", 10), charField("TURNO", 1), charField("NIVEL", 5), charField("CURSO", 3),
               charField("GRUPO", 2), charField("CLAVE", 10), charField("CLAVECURSO", 10), charField("DESCRIP", 80)});
}

}  // namespace

CentroEscrito EscribirCentro(const fs::path& carpeta, const OpcionesCentro& o) {
  fs::create_directories(carpeta);
  // One generator serves the whole school. The subject names and courses draw nothing from it, so
  // only the teachers, written before the students, affect which numbers the students get.
  std::mt19937 azar(o.Semilla);
  CentroEscrito r;
  EscribirNombres(carpeta);
  EscribirCursos(carpeta, o, r);
  EscribirProfesYAulas(carpeta, o, azar);
  EscribirAlumnos(carpeta, o, azar, r);
  if (o.TablasDeExportacion) EscribirGruposT(carpeta);
  return r;
}

void GuardarCodigosDe(const fs::path& carpeta, const fs::path& carpetaDatos) {
  std::vector<std::pair<std::string, ParesCodigos>> tablas;
  // Each exchange table goes with the column that holds its codes, since ASIGNOMT calls it COD and
  // the other two ABREV.
  for (const auto& [tabla, campo] : {std::pair{"ASIGNOMT", "COD"}, {"PROFT", "ABREV"}, {"AULAT", "ABREV"}}) {
    std::vector<std::string> codigos;
    const fs::path ruta = dbf::Table::resolve(carpeta / (std::string(tabla) + ".DBF"));
    // A table that isn't there, as AULAT.DBF when the school was written without rooms, still gets
    // its entry, made from an empty list of codes.
    if (dbf::Table::exists(ruta)) {
      dbf::Table t(ruta);
      for (t.first(); !t.eof(); t.next()) codigos.push_back(t.row().asString(campo));
    }
    tablas.emplace_back(tabla, codigos::ParesCortos(codigos, ANCHO_CODIGO));
  }
  GuardarCodigos(carpetaDatos, tablas);
}

namespace {

// The students of one group who share option, repeat flag and set of subjects, counted together.
// Asignaturas keeps the slot order of the first such student.
struct TipoEnGrupo {
  std::string Grupo, Opcion;
  bool Repite = false;
  std::vector<std::string> Asignaturas;
  int Alumnos = 0;
};

// Subjects every student of the course takes.
std::set<std::string> ComunesDe(const std::vector<std::vector<std::string>>& elecciones) {
  // Starts from the first student's subjects and drops whatever another student lacks, so there
  // must be at least one student. It goes by the choices made, not by the course model: if
  // everyone happened to pick REL, REL would count as common.
  std::set<std::string> comunes(elecciones.front().begin(), elecciones.front().end());
  for (const auto& e : elecciones)
    std::erase_if(comunes, [&](const std::string& s) { return std::find(e.begin(), e.end(), s) == e.end(); });
  return comunes;
}

void EscribirTipos(const fs::path& carpeta, const std::string& tnc, const std::vector<TipoEnGrupo>& tipos,
                   const std::set<std::string>& comunes) {
  dbf::Table tipgrup, conex;
  AbrirTabla(tipgrup, carpeta, TIPGRUP);
  AbrirTabla(conex, carpeta, CONEX);
  std::map<std::pair<std::string, std::string>, int> enConexion;  // (group, subject) -> students
  // Numbering continues from the rows already there, so N runs on from one course to the next.
  // Nothing is cleared first: calling this twice for a course would add its types twice.
  int n = tipgrup.recordCount();
  for (const TipoEnGrupo& t : tipos) {
    tipgrup.append();
    tipgrup.field("N").setInt(++n);
    tipgrup.field("NALUM").setInt(t.Alumnos);
    tipgrup.field("TNC").setString(tnc);
    tipgrup.field("TNCG").setString(tnc + t.Grupo);
    tipgrup.field("GRUPO").setString(t.Grupo);
    tipgrup.field("OPCION").setString(t.Opcion);
    tipgrup.field("REPITE").setBool(t.Repite);
    for (std::size_t k = 0; k < t.Asignaturas.size(); ++k) {
      const int slot = static_cast<int>(k + 1);
      tipgrup.field(Campo("ASIG", slot)).setString(t.Asignaturas[k]);
      tipgrup.field(Campo("DIV", slot)).setString("A");
      // Common subjects get a division but no connection. The others are marked with connection 1,
      // and their students are added up over the group's types: types of 12 and 5 students taking
      // FRA in group A give 17.
      if (!comunes.count(t.Asignaturas[k])) {
        tipgrup.field(Campo("CON", slot)).setString("1");
        enConexion[{t.Grupo, t.Asignaturas[k]}] += t.Alumnos;
      }
    }
    tipgrup.post();
  }
  // One row per group and subject, all under the course's single connection "1". For FRA the
  // ASIGDIV is "FRAA", the subject followed by its division.
  for (const auto& [clave, alumnos] : enConexion) {
    conex.append();
    conex.field("TNC").setString(tnc);
    conex.field("TNCCON").setString(tnc + "1");
    conex.field("CON").setString("1");
    conex.field("GRUPO").setString(clave.first);
    conex.field("ASIGDIV").setString(clave.second + "A");
    conex.field("NALUM1").setInt(alumnos);
    conex.post();
  }
}

}  // namespace

void RepartirEnGrupos(const fs::path& carpetaDatos) {
  dbf::Table cursos, alum;
  AbrirTabla(cursos, carpetaDatos, CURSOS);
  AbrirTabla(alum, carpetaDatos, ALUM);
  // Order by N makes the groups consecutive runs of students. The loop edits rows as it walks
  // them, which doesn't move them because neither N nor TNC, the order and the filter, is written.
  alum.setTag("N");
  for (cursos.first(); !cursos.eof(); cursos.next()) {
    const std::string tnc = cursos.row().asString("TNC");
    const long long grupos = std::max(1LL, cursos.row().asInt("NGRUP"));
    const int campoTNC = alum.fieldIndex("TNC");
    alum.setFilter([campoTNC, tnc](const dbf::RowView& f) { return f.view(campoTNC) == tnc; });
    const int total = alum.rowCount();
    // A course without students would otherwise divide by zero below and give ComunesDe an empty
    // list.
    if (total == 0) continue;
    std::map<std::string, TipoEnGrupo> tipos;
    std::vector<std::vector<std::string>> elecciones;
    int i = 0;
    for (alum.first(); !alum.eof(); alum.next(), ++i) {
      // Integer division spreads the students evenly: 10 students in 3 groups give A to i = 0..3,
      // B to 4..6 and C to 7..9. The result stays below `grupos` because i is below `total`.
      const std::string letra(1, static_cast<char>('A' + i * grupos / total));
      std::vector<std::string> asignaturas;
      alum.edit();
      alum.field("GRUPO").setString(letra);
      for (int k = 1; k <= NUM_ASIG; ++k) {
        std::string a = alum.field(Campo("ASIG", k)).asString();
        // An empty slot gets a blank division, which also clears one left from before.
        alum.field(Campo("DIV", k)).setString(a.empty() ? "" : "A");
        if (!a.empty()) asignaturas.push_back(a);
      }
      const std::string opcion = alum.field("OPCION").asString();
      const bool repite = alum.field("REPITE").asBool();
      alum.post();
      // Sorted only for the key, so two students with the same subjects in different slots fall
      // into the same type, while the type itself keeps the unsorted slots.
      std::vector<std::string> ordenadas = asignaturas;
      std::sort(ordenadas.begin(), ordenadas.end());
      std::string clave = letra + "|" + opcion + (repite ? "|R|" : "|N|");
      for (const std::string& a : ordenadas) clave += a + ",";
      TipoEnGrupo& t = tipos[clave];
      // A key seen for the first time has a count of 0, so the entry is filled from this student
      // with a count of 1; after that only the increment counts.
      if (t.Alumnos++ == 0) t = {letra, opcion, repite, asignaturas, 1};
      elecciones.push_back(asignaturas);
    }
    std::vector<TipoEnGrupo> lista;
    for (auto& [clave, t] : tipos) lista.push_back(t);
    // Written once the whole course has been read, because which subjects are common isn't known
    // until the last student's choice.
    EscribirTipos(carpetaDatos, tnc, lista, ComunesDe(elecciones));
  }
}

}  // namespace vardes::grupos::prueba
