// An edit of one subject line changes that line only, on every road of the
// main window that edits lines: the lines grid, a teacher's, group's and
// room's lines, the cross table's editors, drag, cut and paste, "Reemplazar
// todo", "Insertar", "Duplicar" and "Recuperar línea"; and a deleted teacher,
// group or room takes off only the sessions of the lines that used it. On a
// placed school with unplaced sessions, a fixed block, a connection and
// lines without rooms, every session of the lines the step did not touch
// keeps its cell, nothing unplaced becomes placed, what the touched lines
// lost is named (and nothing else), and the file saved next holds every line
// with its sessions, counted placed only where they stand.
#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest/QTest>
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/archivo_datos.h"
#include "core/busquedas.h"
#include "core/colocacion.h"
#include "core/integridad.h"
#include "core/preferencias.h"
#include "core/sueltas.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/pagina_pga.h"
#include "entry/ui/rejilla_datos.h"
#include "platform/text.h"
#include "solution/ui/marco_soluc.h"
#include "solution/ui/rejilla_horario.h"
#include "solution/vistas.h"
#include "tables/modulo.h"
#include "tests/core/claves_prueba.h"
#include "tests/entry/prueba_comprobacion.h"
#include "tests/entry/ui/prueba_rejilla.h"
#include "tests/shell/prueba_lineas.h"
#include "tests/shell/prueba_marco.h"
#include "tests/shell/prueba_plantilla.h"
#include "tests/shell/prueba_ventana.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

std::string Cp(const char* utf8) {
  return text::utf8ToCp1252(utf8);
}

// The school: six days of nine periods; a cell is day x 18 + period x 2.
constexpr int kHoras = 9;
constexpr int Celda(int dia, int hora) {
  return dia * kHoras * 2 + hora * 2;
}

// A line of the school: its texts (UTF-8), pattern, connection, and where
// each of its rings stands (-1: unplaced); a fixed line's sessions are fixed.
struct LineaEscuela {
  const char* asig;
  const char* grup;
  const char* prof;
  const char* aula;
  const char* sesi;
  std::vector<int> celdas;
  int ncon = -1;
  bool fija = false;
};

// Slot k holds line k. The first one is the line most rows edit; the
// second shares its group and was never placed (a partial match of the
// edited line's old cells would take it), the fourth has the fixed block's
// group and shape and was never placed, the sixth and seventh share an hour
// in connection 7, the eighth and tenth have no room, the ninth has one
// session unplaced; the last two have neither teacher nor room, as a school
// imported from the administration's files has them.
const LineaEscuela LINEAS[] = {
    {"MAT", "1ESOÁ", "AMGN", "A001", "1111", {Celda(0, 0), Celda(1, 0), Celda(2, 0), Celda(3, 0)}},
    {"MÚS", "1ESOÁ", "CNC", "", "1", {-1}},
    {"ING", "1ESOB", "PDD", "LAB", "2", {Celda(0, 0)}, -1, true},
    {"ING", "1ESOB", "RNI", "", "2", {-1}},
    {"LEN", "2ESOÑ", "NÚÑEZ", "AULA2", "11", {Celda(4, 0), Celda(5, 0)}},
    {"REL", "1ESOÁ", "LÓPEZ", "", "1", {Celda(2, 3)}, 7},
    {"VAL", "1ESOÁ", "RNI", "", "1", {}, 7},
    {"TUT", "2ESOÑ", "RNI", "", "1", {Celda(3, 5)}},
    {"EF", "2ESOÑ", "CNC", "GIM", "11", {Celda(0, 4), -1}},
    {"PLÁ", "2ESOÑ", "GÓMEZ", "", "1", {Celda(4, 3)}},
    {"BIÓ", "2ESOÑ", "", "", "111", {Celda(0, 2), Celda(2, 2), Celda(4, 2)}},
    {"GEO", "1ESOÁ", "", "", "11", {Celda(0, 6), Celda(1, 6)}},
};
constexpr int kLineas = static_cast<int>(std::size(LINEAS));
// The slot a new line takes first.
constexpr int kNueva = kLineas;

// The roads. (An edit of the line's kind alone changes no session's cell,
// and never did: it has no row.)
enum class Camino {
  Lineas,               // the subject-lines grid
  LineasDelProfesor,    // the teacher page's lines
  LineasDelGrupo,       // the group page's lines
  LineasDelAula,        // the room page's lines
  ReemplazarTodo,       // "Reemplazar todo" on the subject-lines grid
  CuadroEditores,       // the cross table's editors over the line of a cell
  CuadroArrastre,       // a line dragged to another cell
  CuadroCortarPegar,    // a line cut and pasted into a cell (its own when no field is given)
  CuadroCopiarPegar,    // a line copied and pasted into another cell
  CuadroCortar,         // a line cut and not pasted
  CuadroPegarDosVeces,  // a line cut and pasted into its cell, then again into another
  RejillaCortarPegar,   // a row of the subject-lines grid cut and pasted
  RejillaCopiarPegar,   // a row of the subject-lines grid copied and pasted
  Replicar,             // "Replicar línea" > "En todos los profesores"
  Insertar,             // "Insertar línea", then the fields typed
  Duplicar,             // "Duplicar línea"
  Recuperar,            // "Suprimir línea", another edit, "Recuperar línea"
  BorrarRegistro,       // the navigator's delete on a teacher, group or room
  PlantillaGrupo,       // "Añadir Grupo (desde plantilla)": the group (GRUP) typed, the first optional
                        // subject moved over, the lines of the subjects given (ASIG) moved back
  CrearDesdeDepart,     // "Crear Asignaturas desde aquí" on the departments page
};

// One field typed: its column in the grids and the value.
struct Campo {
  const char* campo;
  const char* valor;
};

struct Caso {
  std::string nombre;
  Camino camino;
  int linea;                         // the line the road starts on (its slot)
  std::vector<Campo> campos;         // what is typed, in order
  std::vector<int> tocadas;          // slots of the lines the step touches
  std::multiset<int> celdas;         // where the touched lines' sessions stand after it
  std::multiset<int> quitadas = {};  // the cells named as left, by the touched lines
  // Before the road, Monday deleted in the structure dialog (its sessions
  // leave the timetable, the other days' move a day back), the data set
  // saved and opened again.
  bool sinLunes = false;
  // After the road, still on its page, "Reorganizar" (which reads the working
  // tables into the data set first): the line is as the road left it.
  bool reorganizar = false;
  // A line deleted first ("Suprimir línea"), its slot freed before the
  // road's line: a line the road moves or brings back keeps its own slot,
  // and with it its cells (those of `celdas`).
  int suprimida = -1;
};

// An edit of one line and where it leaves the line's sessions. The teacher
// PDD and the room LAB are the fixed block's on Monday at 8: the first line's
// Monday session leaves; the group 2ESOÑ is free then; singles made blocks
// would take hours the line never had, so they leave; an hour less keeps
// three; the line joining connection 7 never had its hour, so its session is
// set apart, unplaced, and the connection's lines keep theirs.
struct Edicion {
  const char* nombre;
  int linea;
  std::vector<Campo> campos;
  std::multiset<int> celdas;
  std::multiset<int> quitadas = {};
};
const std::multiset<int> kTodas = {Celda(0, 0), Celda(1, 0), Celda(2, 0), Celda(3, 0)};
const std::multiset<int> kSinLunes = {Celda(1, 0), Celda(2, 0), Celda(3, 0)};
const Edicion EDICIONES[] = {
    {"profesor", 0, {{"PROF", "PDD"}}, kSinLunes, {Celda(0, 0)}},
    {"grupo", 0, {{"GRUP", "2ESOÑ"}}, kTodas},
    {"aulas", 0, {{"AULA0", "LAB"}}, kSinLunes, {Celda(0, 0)}},
    {"asignatura", 0, {{"ASIG", "MÚS"}}, kTodas},
    // A line whose subject was cleared is still the line typed: the file
    // saved keeps it, and the checks name what it lacks.
    {"sin asignatura", 0, {{"ASIG", ""}}, kTodas},
    {"sesiones", 0, {{"SESI", "22"}}, {}, kTodas},
    {"horas", 0, {{"NHORAS", "3"}, {"SESI", "111"}}, {Celda(0, 0), Celda(1, 0), Celda(2, 0)}},
    {"conexion", 9, {{"SESICON", "1"}, {"NCON", "7"}}, {}, {Celda(4, 3)}},
    // Two singles, one placed, made one block: the block would take a free
    // hour beside the placed one, so it leaves, named.
    {"bloque de una colocada", 8, {{"SESI", "2"}}, {}, {Celda(0, 4)}},
    // Fields of a line the cross table's editors also reach: each is a
    // change of the data set, which keeps the line's cells.
    {"alumnos", 0, {{"NALUM", "27"}}, kTodas},
    {"edificio", 0, {{"EDIFICIO", "B"}}, kTodas},
    {"solo horas", 0, {{"NHORAS", "5"}}, kTodas},
    {"actividad", 0, {{"ACTIV", "FÍS"}}, kTodas},
    {"tipo", 0, {{"TIPO", "G"}}, kTodas},
    {"conexion flexible", 9, {{"NCONFLEX", "5"}, {"NIVELCON", "1"}}, {Celda(4, 3)}},
};

// The edits each road makes: a room's lines list only lines with that room
// (the last line has none); "Reemplazar todo" is given values only the first
// line has; the cross table's editors edit all but the two kinds on its axes
// (teachers in rows, groups in columns), which change by moving the line to
// another cell.
bool Admite(Camino camino, const Edicion& e) {
  const std::string campo = e.campos.front().campo;
  const bool ejes = campo == "PROF" || campo == "GRUP";
  const bool delCuadro = campo == "NALUM" || campo == "EDIFICIO" || campo == "ACTIV" || campo == "TIPO" ||
                         campo == "NCONFLEX" || (campo == "NHORAS" && e.campos.size() == 1);
  if (delCuadro) return camino == Camino::CuadroEditores;
  // The cross table's subject editor keeps a subject: it takes none empty.
  if (campo == "ASIG" && !*e.campos.front().valor && camino == Camino::CuadroEditores) return false;
  switch (camino) {
    case Camino::LineasDelAula:
      return e.linea == 0;
    case Camino::ReemplazarTodo:
      return e.campos.size() == 1 && campo != "GRUP" && e.linea == 0;
    case Camino::CuadroEditores:
      return !ejes;
    case Camino::CuadroArrastre:
    case Camino::CuadroCortarPegar:
      return ejes;
    default:
      return true;
  }
}

std::vector<Caso> Casos() {
  std::vector<Caso> casos;
  const std::pair<Camino, const char*> caminos[] = {{Camino::Lineas, "lineas"},
                                                    {Camino::LineasDelProfesor, "del profesor"},
                                                    {Camino::LineasDelGrupo, "del grupo"},
                                                    {Camino::LineasDelAula, "del aula"},
                                                    {Camino::ReemplazarTodo, "reemplazar"},
                                                    {Camino::CuadroEditores, "cuadro"},
                                                    {Camino::CuadroArrastre, "arrastre"},
                                                    {Camino::CuadroCortarPegar, "cortar y pegar"}};
  for (const auto& [camino, nombre] : caminos)
    for (const Edicion& e : EDICIONES)
      if (Admite(camino, e))
        casos.push_back(
            {std::string(nombre) + " " + e.nombre, camino, e.linea, e.campos, {e.linea}, e.celdas, e.quitadas});
  // A new line typed field by field has its sessions, unplaced.
  casos.push_back({"insertar",
                   Camino::Insertar,
                   0,
                   {{"ASIG", "FÍS"}, {"GRUP", "1ESOÁ"}, {"PROF", "GÓMEZ"}, {"NHORAS", "2"}, {"SESI", "11"}},
                   {kNueva},
                   {}});
  // Rows of the lines grid: a row cut and pasted keeps its line's cells; a
  // copy, and a line replicated to every other teacher, are new lines with
  // their sessions unplaced.
  casos.push_back({"rejilla cortar y pegar", Camino::RejillaCortarPegar, 0, {}, {0}, kTodas});
  casos.push_back({"rejilla copiar y pegar", Camino::RejillaCopiarPegar, 0, {}, {kNueva}, {}});
  casos.push_back(
      {"replicar", Camino::Replicar, 9, {}, {kNueva, kNueva + 1, kNueva + 2, kNueva + 3, kNueva + 4, kNueva + 5}, {}});
  // The copy of a line is new: unplaced.
  casos.push_back({"duplicar", Camino::Duplicar, 0, {}, {0, kNueva}, kTodas});
  // With a lower slot freed before (the second line's), the line keeps its
  // own slot and cells; its copy takes the freed slot, unplaced. So does a
  // line dragged, or cut and pasted, in the cross table or the lines grid.
  const std::multiset<int> len = {Celda(4, 0), Celda(5, 0)};
  for (Caso x : {Caso{"duplicar tras suprimir", Camino::Duplicar, 4, {}, {1}, {}},
                 Caso{"arrastre tras suprimir", Camino::CuadroArrastre, 4, {{"GRUP", "1ESOB"}}, {4, 1}, len},
                 Caso{"cortar y pegar tras suprimir", Camino::CuadroCortarPegar, 4, {{"GRUP", "1ESOB"}}, {4, 1}, len},
                 Caso{"rejilla cortar y pegar tras suprimir", Camino::RejillaCortarPegar, 4, {}, {4, 1}, len}}) {
    x.suprimida = 1;
    casos.push_back(x);
  }
  // The line comes back to its cells although another edit rebuilt the
  // sessions meanwhile.
  std::multiset<int> recuperada = kTodas;
  recuperada.insert({Celda(4, 0), Celda(5, 0)});
  casos.push_back({"recuperar", Camino::Recuperar, 0, {}, {0, 4}, recuperada});
  // A deleted record takes off the sessions of the lines that used it, and
  // the message names them.
  casos.push_back(
      {"borrar profesor", Camino::BorrarRegistro, 2, {{"PROF", "PDD"}}, {2}, {}, {Celda(0, 0), Celda(0, 1)}});
  casos.push_back(
      {"borrar grupo", Camino::BorrarRegistro, 2, {{"GRUP", "1ESOB"}}, {2, 3}, {}, {Celda(0, 0), Celda(0, 1)}});
  casos.push_back({"borrar aula", Camino::BorrarRegistro, 0, {{"AULA0", "A001"}}, {0}, {}, kTodas});
  // The fixed block taken off by a delete of its room, by an edit of its
  // line or a drag in the cross table (its new teacher is busy then) is
  // fixed no more: the next run may place it.
  const std::multiset<int> bloqueFijo = {Celda(0, 0), Celda(0, 1)};
  casos.push_back({"borrar aula del bloque fijo", Camino::BorrarRegistro, 2, {{"AULA0", "LAB"}}, {2}, {}, bloqueFijo});
  casos.push_back({"lineas profesor del bloque fijo", Camino::Lineas, 2, {{"PROF", "AMGN"}}, {2}, {}, bloqueFijo});
  casos.push_back(
      {"arrastre profesor del bloque fijo", Camino::CuadroArrastre, 2, {{"PROF", "AMGN"}}, {2}, {}, bloqueFijo});
  // A school whose lines have no teacher and no room, its Monday deleted:
  // unplaced sessions of lines that share "no teacher" and "no room" with
  // the one given a teacher. Its Tuesday and Thursday sessions keep their
  // cells, a day back; nothing of the others moves.
  Caso sinLunes{"sin lunes profesor a una linea sin profesor",
                Camino::Lineas,
                10,
                {{"PROF", "GÓMEZ"}},
                {10},
                {Celda(1, 2), Celda(3, 2)}};
  sinLunes.sinLunes = true;
  casos.push_back(sinLunes);
  return casos;
}

// Cut, copy and paste on the cross table, and the copy of a line of a
// connection: a line cut and pasted back keeps its sessions; a copy has its
// own, unplaced, or running with its connection; a cut line leaves nothing.
std::vector<Caso> CasosCruce() {
  Caso reorganizar{"cortar y pegar y reorganizar", Camino::CuadroCortarPegar, 0, {{"GRUP", "2ESOÑ"}}, {0}, kTodas};
  reorganizar.reorganizar = true;
  return {
      reorganizar,
      {"cortar y pegar en su celda", Camino::CuadroCortarPegar, 0, {}, {0}, kTodas},
      {"copiar y pegar en una celda vacia", Camino::CuadroCopiarPegar, 0, {{"GRUP", "2ESOÑ"}}, {kNueva}, {}},
      {"cortar sin pegar", Camino::CuadroCortar, 0, {}, {0}, {}},
      {"pegar dos veces", Camino::CuadroPegarDosVeces, 0, {{"GRUP", "2ESOÑ"}}, {0, kNueva}, kTodas},
      {"duplicar linea de conexion", Camino::Duplicar, 5, {}, {5, kNueva}, {Celda(2, 3), Celda(2, 3)}},
      // A group's lines from the template over the group: LEN comes (into
      // the slot MAT leaves), unplaced; a new group's ten lines (nine common
      // subjects and the optional one), unplaced.
      {"plantilla sobre el grupo", Camino::PlantillaGrupo, 0, {{"GRUP", "1ESOÁ"}, {"ASIG", "MAT"}}, {0}, {}},
      {"grupo nuevo desde plantilla",
       Camino::PlantillaGrupo,
       0,
       {{"GRUP", "1ESOC"}},
       {kNueva, kNueva + 1, kNueva + 2, kNueva + 3, kNueva + 4, kNueva + 5, kNueva + 6, kNueva + 7, kNueva + 8,
        kNueva + 9},
       {}},
      // The department's planning: the line of GEO in 1ESOÁ, without a
      // teacher, takes GÓMEZ and keeps its cells; the one of 1ESOB comes,
      // unplaced.
      {"crear asignaturas desde el departamento",
       Camino::CrearDesdeDepart,
       11,
       {},
       {11, kNueva},
       {Celda(0, 6), Celda(1, 6)}},
  };
}

void PrintTo(const Caso& c, std::ostream* os) {
  *os << c.nombre;
}

std::string NombreCaso(const ::testing::TestParamInfo<Caso>& i) {
  std::string s;
  for (const char c : i.param.nombre) {
    if (std::isalnum(static_cast<unsigned char>(c)))
      s += c;
    else if (c == ' ')
      s += '_';
  }
  return s;
}

// The school open in the main window, the roads, and what is checked after.
class EscuelaEnVentana : public VentanaMarco {
 protected:
  // Types a text key by key into the widget with the focus; fails when none has it.
  static void Teclear(const QString& texto) { ASSERT_TRUE(prueba::Teclear(texto)); }
  void SetUp() override { VentanaPrueba::SetUp(); }

  // The school, placed, written as the data set the window opens.
  fs::path EscribirEscuela() {
    auto m = vardes::prueba::ModeloBase(0, 0, 0, 6, kHoras);
    for (const char* a : {"MAT", "MÚS", "ING", "LEN", "REL", "VAL", "TUT", "EF", "PLÁ", "FÍS", "BIÓ", "GEO"})
      if (BuscarNomAsg(*m, Cp(a), -1) >= VARIOS) vardes::prueba::AnadirNomAsg(*m, Cp(a).c_str());
    for (const char* g : {"1ESOÁ", "1ESOB", "2ESOÑ"}) {
      TRecurso& r = m->ListaGrupos[vardes::prueba::AnadirRecurso(*m, TipoRecurso::Grupo, Cp(g).c_str())];
      vardes::prueba::DatosGrupo(r, "ESO", g[0] == '1' ? "1" : "2", g[4] == 'B' ? "B" : "A");
    }
    for (const char* p : {"AMGN", "CNC", "PDD", "RNI", "NÚÑEZ", "LÓPEZ", "GÓMEZ"})
      vardes::prueba::AnadirRecurso(*m, TipoRecurso::Profe, Cp(p).c_str());
    for (const char* a : {"A001", "LAB", "AULA2", "GIM"}) vardes::prueba::AnadirRecurso(*m, TipoRecurso::Aula, a);
    for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula})
      for (int i = 0; i < m->NumRecursos(t); ++i) std::memset(m->Lista(t)[i].Cuadro, '.', MAX_CELDAS);
    std::vector<std::string> textos;
    textos.reserve(kLineas * 5);
    for (const LineaEscuela& l : LINEAS) {
      vardes::prueba::DatosLinea d;
      for (const char** campo : {&d.asig, &d.grup, &d.prof}) {
        const char* origen = campo == &d.asig ? l.asig : campo == &d.grup ? l.grup : l.prof;
        textos.push_back(Cp(origen));
        *campo = textos.back().c_str();
      }
      d.aula = l.aula;
      d.sesi = l.sesi;
      int horas = 0;
      for (const char* c = l.sesi; *c; ++c) horas += *c - '0';
      textos.push_back(std::to_string(horas));
      d.nhoras = textos.back().c_str();
      if (l.ncon > 0) {
        d.ncon = l.ncon;
        d.sesicon = l.sesi;
      }
      vardes::prueba::NuevaLinea(*m, d);
    }
    // The department of GÓMEZ plans GEO for the two groups of ESO 1, his.
    const int gomez = BuscarRecurso(*m, TipoRecurso::Profe, Cp("GÓMEZ"), -1);
    text::copyToField(m->ListaProfes[gomez].Depart, Cp("Geografía"));
    TAsigDepart& plan = m->ListaAsigDepart[0];
    plan.Id = 0;
    plan.Marca = 1;
    text::copyToField(plan.Depart, Cp("Geografía"));
    text::copyToField(plan.Asig, "GEO");
    text::copyToField(plan.Nivel, "ESO");
    text::copyToField(plan.Curso, "1");
    text::copyToField(plan.NHoras, "2");
    text::copyToField(plan.Sesi, "11");
    plan.NGrupos = 2;
    plan.THoras = 4;
    text::copyToField(plan.Pr[0], Cp("GÓMEZ"));
    plan.NGr[0] = 2;
    m->NumAsigDepart = 1;
    m->PrGrAs = 1;
    Preparacion p;
    TrabajoNumeracion t;
    EXPECT_EQ(vardes::prueba::Preparar(*m, p, t), 1);
    for (int k = 0; k < NUM_PR; ++k) plan.IndProfes[k] = k == 0 ? gomez : VACIO;
    for (int l = 0; l < kLineas; ++l) {
      for (int celda : LINEAS[l].celdas) {
        if (celda < 0) continue;
        int s = -1;
        for (int i = 0; i <= m->UltimaSesion && s < 0; ++i)
          if (m->ListaSesiones[i].IndAsig == l && m->ListaSesiones[i].Inicio < 0 && m->ListaSesiones[i].PosBloque == 0)
            s = i;
        EXPECT_GE(s, 0) << "line " << l;
        EXPECT_EQ(PonerSesion(*m, s, celda), 1) << "line " << l << " cell " << celda;
      }
      if (LINEAS[l].fija)
        for (int i = 0; i <= m->UltimaSesion; ++i)
          if (m->ListaSesiones[i].IndAsig == l) m->ListaSesiones[i].Marcas = MARCA_FIJA;
    }
    m->HaySolucion = 1;
    const fs::path archivo = datos.path() / "ESCUELA.DAT";
    std::string error;
    EXPECT_TRUE(EscribirArchivoDatos(*m, archivo, &error)) << error;
    return archivo;
  }

  // The first row of a grid whose fields hold these texts (UTF-8); -1 when none.
  static int Fila(RejillaDatos* r, const std::vector<std::pair<const char*, std::string>>& campos) {
    r->Modelo().Refrescar();
    for (int i = 0; i < r->Modelo().rowCount(); ++i) {
      bool si = true;
      for (const auto& [campo, texto] : campos)
        si = si && r->Modelo().Texto(i, r->Modelo().ColumnaDe(campo)) == QString::fromStdString(texto);
      if (si) return i;
    }
    return -1;
  }
  // The row of the line in `slot`; -1 when the grid does not show it.
  static int FilaDeSlot(RejillaDatos* r, int slot) {
    r->Modelo().Refrescar();
    for (int i = 0; i < r->Tabla().rowCount(); ++i)
      if (r->Tabla().rowAt(i).asInt("ID") == slot) return i;
    return -1;
  }
  // The row of line k as the school wrote it.
  static int FilaDeLinea(RejillaDatos* r, int k) {
    return Fila(r, {{"ASIG", LINEAS[k].asig}, {"GRUP", LINEAS[k].grup}, {"PROF", LINEAS[k].prof}});
  }
  // The record page of a kind, its navigator on the record with this code.
  void IrARegistro(TipoRecurso tipo, const std::string& codigo) {
    const PaginaDatos p = tipo == TipoRecurso::Profe   ? PaginaDatos::Profes
                          : tipo == TipoRecurso::Grupo ? PaginaDatos::Grupos
                                                       : PaginaDatos::Aulas;
    Pagina(p);
    const std::string nav = tipo == TipoRecurso::Profe   ? "wwDBNavigator1"
                            : tipo == TipoRecurso::Grupo ? "wwDBNavigator2"
                                                         : "wwDBNavigator3";
    TablaDatos& t = tipo == TipoRecurso::Profe   ? ventana->DataMod->TablaProf
                    : tipo == TipoRecurso::Grupo ? ventana->DataMod->TablaGrup
                                                 : ventana->DataMod->TablaAula;
    QTest::mouseClick(Hijo<QToolButton>((nav + "First").c_str()), Qt::LeftButton);
    for (int k = 0; k < 20 && text::cp1252ToUtf8(t->row().asString("ABREV")) != codigo; ++k)
      QTest::mouseClick(Hijo<QToolButton>((nav + "Next").c_str()), Qt::LeftButton);
    ASSERT_EQ(text::cp1252ToUtf8(t->row().asString("ABREV")), codigo);
    QApplication::processEvents();
  }

  // --- The cross table.
  QAbstractItemView* Cuadro() { return Hijo<QAbstractItemView>("OvcTablePGA"); }
  TPaginaPGA* PaginaPGA() { return Marco()->findChild<TPaginaPGA*>(); }
  // The cross table shown, teachers in rows and groups in columns.
  void AbrirCuadro() {
    Pagina(PaginaDatos::PGA);
    ESPERAR_QUE(PaginaPGA() && PaginaPGA()->Cuadro().NumFilas() > 0 && Cuadro()->model()->rowCount() > 0);
  }
  // The cell (1-based) of a teacher and a group.
  QPoint CeldaCuadro(const std::string& profe, const std::string& grupo) {
    const CuadroPGA& c = PaginaPGA()->Cuadro();
    int fila = 0, columna = 0;
    for (int r = 1; r <= c.NumFilas(); ++r)
      if (text::cp1252ToUtf8(CuadroPGA::Abrev(ventana->Datos, 'P', c.EntidadFila(r))) == profe) fila = r;
    for (int k = 1; k <= c.NumColumnas(); ++k)
      if (text::cp1252ToUtf8(CuadroPGA::Abrev(ventana->Datos, 'G', c.EntidadColumna(k))) == grupo) columna = k;
    EXPECT_GT(fila, 0) << profe;
    EXPECT_GT(columna, 0) << grupo;
    return Cuadro()->visualRect(Cuadro()->model()->index(fila - 1, columna - 1)).center();
  }
  // A press on one cell and a release on another, as a drag.
  void Arrastrar(QPoint desde, QPoint hasta) {
    QWidget* v = Cuadro()->viewport();
    QTest::mousePress(v, Qt::LeftButton, {}, desde);
    QTest::mouseMove(v, hasta);
    QTest::mouseRelease(v, Qt::LeftButton, {}, hasta);
    QApplication::processEvents();
  }
  void ClicCuadro(QPoint p) { Arrastrar(p, p); }
  // An editor of the strip: clicked, its text typed over, left with Tab.
  void EscribirEditor(QLineEdit* e, const QString& texto) {
    QTest::mouseClick(e, Qt::LeftButton);
    ESPERAR_QUE(e->hasFocus());
    e->selectAll();
    Teclear(texto);
    QTest::keyClick(e, Qt::Key_Tab);
    QApplication::processEvents();
  }
  // Line k's cell made the active one and a field of its line typed.
  // The editor of the strip for a field of the line.
  QWidget* Editor(const std::string& campo) {
    static const std::map<std::string, const char*> editores = {{"ASIG", "wwDBLookupComboDlgAsig2"},
                                                                {"AULA0", "wwDBLookupComboDlgAulas2"},
                                                                {"ACTIV", "wwDBLookupComboDlgNomActiv2"},
                                                                {"SESI", "EdSesion"},
                                                                {"NHORAS", "EdNHoras"},
                                                                {"NALUM", "EdNAlum"},
                                                                {"EDIFICIO", "EdEdificio"},
                                                                {"TIPO", "wwDBComboTipoHora2"},
                                                                {"NCON", "EdNCon"},
                                                                {"NCONFLEX", "EdNConFlex"},
                                                                {"NIVELCON", "wwDBComboBoxNivelCon2"},
                                                                {"SESICON", "EdSesicon"}};
    return Hijo<QWidget>(editores.at(campo));
  }
  void EditarEnCuadro(int k, const Campo& c) {
    const QString valor = QString::fromUtf8(c.valor);
    QWidget* w = Editor(c.campo);
    ASSERT_NE(w, nullptr);
    auto* combo = qobject_cast<QComboBox*>(w);
    if (combo && !combo->isEditable()) {
      // A list: its item chosen with the arrow keys.
      combo->setFocus();
      ESPERAR_QUE(combo->hasFocus());
      QTest::keyClick(combo, Qt::Key_Home);
      for (int i = 0; i < combo->count() && combo->currentText() != valor; ++i) QTest::keyClick(combo, Qt::Key_Down);
      ASSERT_EQ(combo->currentText(), valor);
      QApplication::processEvents();
    } else {
      EscribirEditor(combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(w), valor);
    }
    (void)k;
  }

  // --- What the data set holds.
  static std::multiset<int> Inicios(const Modelo& m, int k) { return IniciosDeLinea(m, k); }
  static int SinColocar(const Modelo& m, int k) {
    int n = 0;
    for (int i = 0; i <= m.UltimaSesion; ++i) n += m.ListaSesiones[i].IndAsig == k && m.ListaSesiones[i].Inicio < 0;
    return n;
  }
  static int Fijas(const Modelo& m, int k) {
    int n = 0;
    for (int i = 0; i <= m.UltimaSesion; ++i)
      n += m.ListaSesiones[i].IndAsig == k && (m.ListaSesiones[i].Marcas & MARCA_FIJA) != 0;
    return n;
  }
  static std::vector<std::string> Desacuerdos(const Modelo& m) { return DesacuerdosLineas(m); }

  // Opens the school and keeps what its lines hold.
  void AbrirEscuela();
  // Keeps what the lines hold now.
  void Recordar();
  // Monday deleted through "Parámetros generales", the data set saved and
  // opened again.
  void QuitarLunes();
  // Runs the road of the case.
  void Recorrer(const Caso& c);
  // What the step left: every line it did not touch as it was, the touched
  // ones where the case says, the message, and the file saved next.
  void Comprobar(const Caso& c);

  std::vector<std::multiset<int>> antes_;
  std::vector<int> sinColocar_, fijas_;
  std::size_t cajas_ = 0;

  test::TempDir datos;
};

void EscuelaEnVentana::Recorrer(const Caso& c) {
  Modelo& m = ventana->Datos;
  const LineaEscuela& l = LINEAS[c.linea];
  // Types the case's fields into the row of the line in `slot`; the row may
  // move in the grid's order after each, so it is found again by its slot.
  auto escribir = [&](RejillaDatos* r, int slot) {
    for (const Campo& campo : c.campos) {
      const int fila = FilaDeSlot(r, slot);
      ASSERT_GE(fila, 0) << campo.campo;
      EscribirEnCelda(r, fila, campo.campo, QString::fromUtf8(campo.valor));
    }
  };
  if (c.suprimida >= 0) {
    Pagina(PaginaDatos::Asig);
    auto* r = Hijo<RejillaDatos>("DBGridAsig");
    r->setCurrentIndex(r->Modelo().index(FilaDeLinea(r, c.suprimida), 1));
    Accion("MSuprimirLinea")->trigger();
    ASSERT_EQ(m.ListaAsig[c.suprimida].Id, VACIO);
  }
  switch (c.camino) {
    case Camino::Lineas: {
      Pagina(PaginaDatos::Asig);
      auto* r = Hijo<RejillaDatos>("DBGridAsig");
      escribir(r, c.linea);
      break;
    }
    case Camino::LineasDelProfesor:
    case Camino::LineasDelGrupo:
    case Camino::LineasDelAula: {
      const TipoRecurso tipo = c.camino == Camino::LineasDelProfesor ? TipoRecurso::Profe
                               : c.camino == Camino::LineasDelGrupo  ? TipoRecurso::Grupo
                                                                     : TipoRecurso::Aula;
      IrARegistro(tipo, tipo == TipoRecurso::Profe ? l.prof : tipo == TipoRecurso::Grupo ? l.grup : l.aula);
      auto* r = Hijo<RejillaDatos>(tipo == TipoRecurso::Profe   ? "DBGridAsigProf"
                                   : tipo == TipoRecurso::Grupo ? "DBGridAsigGrup"
                                                                : "DBGridAsigAula");
      escribir(r, c.linea);
      break;
    }
    case Camino::ReemplazarTodo: {
      Pagina(PaginaDatos::Asig);
      auto* r = Hijo<RejillaDatos>("DBGridAsig");
      const int fila = FilaDeLinea(r, c.linea);
      ASSERT_GE(fila, 0);
      const Campo& campo = c.campos.front();
      ReemplazarTodo(*ventana, *Marco(), *dialogos, r, fila, campo.campo, QString::fromUtf8(campo.valor));
      break;
    }
    case Camino::CuadroEditores: {
      AbrirCuadro();
      ClicCuadro(CeldaCuadro(l.prof, l.grup));
      ESPERAR_IGUAL(PaginaPGA()->LineaActiva(), c.linea);
      for (const Campo& campo : c.campos) EditarEnCuadro(c.linea, campo);
      break;
    }
    case Camino::CuadroArrastre:
    case Camino::CuadroCortarPegar:
    case Camino::CuadroCopiarPegar:
    case Camino::CuadroCortar:
    case Camino::CuadroPegarDosVeces: {
      AbrirCuadro();
      const std::string campo = c.campos.empty() ? "" : c.campos.front().campo;
      const std::string valor = c.campos.empty() ? "" : c.campos.front().valor;
      const QPoint desde = CeldaCuadro(l.prof, l.grup);
      const QPoint hasta = CeldaCuadro(campo == "PROF" ? valor : l.prof, campo == "GRUP" ? valor : l.grup);
      if (c.camino == Camino::CuadroArrastre) {
        Arrastrar(desde, hasta);
        break;
      }
      auto pegar = [&](QPoint donde) {
        ClicCuadro(donde);
        ESPERAR_QUE(Accion("MPegar")->isEnabled());
        Accion("MPegar")->trigger();
      };
      ClicCuadro(desde);
      ESPERAR_IGUAL(PaginaPGA()->LineaActiva(), c.linea);
      Accion(c.camino == Camino::CuadroCopiarPegar ? "MCopiar" : "MCortar")->trigger();
      if (c.camino == Camino::CuadroCortar) break;
      if (c.camino == Camino::CuadroPegarDosVeces) pegar(desde);
      pegar(hasta);
      break;
    }
    case Camino::Insertar: {
      Pagina(PaginaDatos::Asig);
      auto* r = Hijo<RejillaDatos>("DBGridAsig");
      r->setCurrentIndex(r->Modelo().index(FilaDeLinea(r, 0), 1));
      Accion("MInsertar")->trigger();
      escribir(r, c.tocadas.front());
      break;
    }
    case Camino::RejillaCortarPegar:
    case Camino::RejillaCopiarPegar:
    case Camino::Replicar: {
      Pagina(PaginaDatos::Asig);
      auto* r = Hijo<RejillaDatos>("DBGridAsig");
      const int fila = FilaDeLinea(r, c.linea);
      ASSERT_GE(fila, 0);
      // The row chosen with a click, and selected with Ctrl and a click.
      const QPoint celda = r->visualRect(r->Modelo().index(fila, r->Modelo().ColumnaDe("ASIG"))).center();
      QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, celda);
      if (c.camino == Camino::Replicar) {
        Marco()->findChild<QAction*>("MReplicarLineaProfes")->trigger();
        break;
      }
      QTest::mouseClick(r->viewport(), Qt::LeftButton, Qt::ControlModifier, celda);
      ESPERAR_IGUAL(r->Seleccion.size(), std::size_t(1));
      Accion(c.camino == Camino::RejillaCortarPegar ? "MCortar" : "MCopiar")->trigger();
      ESPERAR_QUE(Accion("MPegar")->isEnabled());
      Accion("MPegar")->trigger();
      break;
    }
    case Camino::Duplicar:
    case Camino::Recuperar: {
      Pagina(PaginaDatos::Asig);
      auto* r = Hijo<RejillaDatos>("DBGridAsig");
      const int fila = FilaDeLinea(r, c.linea);
      ASSERT_GE(fila, 0);
      r->setCurrentIndex(r->Modelo().index(fila, 1));
      if (c.camino == Camino::Duplicar) {
        Accion("MDuplicarLinea")->trigger();
        break;
      }
      Accion("MSuprimirLinea")->trigger();
      ASSERT_TRUE(Inicios(m, c.linea).empty());
      // Another line's room cleared: the sessions are built again meanwhile.
      const int otra = FilaDeLinea(r, 4);
      ASSERT_GE(otra, 0);
      EscribirEnCelda(r, otra, "AULA0", "");
      r->setCurrentIndex(r->Modelo().index(FilaDeLinea(r, 1), 1));
      Accion("MRecuperarLinea")->trigger();
      break;
    }
    case Camino::PlantillaGrupo: {
      fs::copy(fs::path(VARDES_DATA) / "Plantillas", programa / "Plantillas",
               fs::copy_options::recursive | fs::copy_options::skip_existing);
      Pagina(PaginaDatos::Grupos);
      const QString grupo = QString::fromUtf8(c.campos.front().valor);
      std::vector<QString> quitar;
      for (std::size_t k = 1; k < c.campos.size(); ++k) quitar.push_back(QString::fromUtf8(c.campos[k].valor));
      bool abierto = false;
      dialogos->alEjecutar = [&](QDialog* d) {
        auto* g = qobject_cast<TFormAnadirGrupo*>(d);
        if (!g) return int(QDialog::Rejected);
        abierto = true;
        dialogos->respuestas = {Respuesta::Si};
        CrearGrupoDesdePlantilla(*g, "ESO1", grupo.right(1), grupo, 1, quitar);
        return int(QDialog::Accepted);
      };
      QTest::mouseClick(Hijo<QPushButton>("BAnadirGrupo"), Qt::LeftButton);
      dialogos->alEjecutar = nullptr;
      ASSERT_TRUE(abierto);
      break;
    }
    case Camino::CrearDesdeDepart:
      Pagina(PaginaDatos::Depart);
      QTest::mouseClick(Hijo<QPushButton>("BCrearAsignaturas"), Qt::LeftButton);
      ASSERT_EQ(text::cp1252ToUtf8(text::fieldView(m.ListaAsig[c.linea].Prof)), "GÓMEZ");
      break;
    case Camino::BorrarRegistro: {
      const std::string campo = c.campos.front().campo;
      const TipoRecurso tipo = campo == "PROF"   ? TipoRecurso::Profe
                               : campo == "GRUP" ? TipoRecurso::Grupo
                                                 : TipoRecurso::Aula;
      IrARegistro(tipo, c.campos.front().valor);
      // "¿Borrar registro actual?" and the question about its lines: yes.
      dialogos->respuestas = {Respuesta::Si, Respuesta::Si};
      QTest::mouseClick(Hijo<QToolButton>(tipo == TipoRecurso::Profe   ? "wwDBNavigator1Delete"
                                          : tipo == TipoRecurso::Grupo ? "wwNavButton8"
                                                                       : "wwNavButton22"),
                        Qt::LeftButton);
      break;
    }
  }
}

void EscuelaEnVentana::AbrirEscuela() {
  AbrirConDatos(EscribirEscuela());
  ASSERT_NE(Marco(), nullptr);
  Modelo& m = ventana->Datos;
  ASSERT_EQ(m.NumAsig, kLineas);
  Recordar();
  ASSERT_EQ(antes_[0], kTodas);
  ASSERT_EQ(antes_[6], (std::multiset<int>{Celda(2, 3)}));
  ASSERT_EQ(fijas_[2], 2);
  ASSERT_EQ(Desacuerdos(m), std::vector<std::string>{});
  // The school passes the data checks: the solution side takes it.
  EXPECT_EQ(Marco()->ComprobarDatos(), 0);
  ASSERT_EQ(m.HayErrores, 0);
  // Saved as it stands: only the step is left to mark the data set changed.
  Accion("MSalvarDatos")->trigger();
  ESPERAR_IGUAL(m.DatosModificados, 0);
  cajas_ = dialogos->cajas.size();
}

void EscuelaEnVentana::Recordar() {
  const Modelo& m = ventana->Datos;
  antes_.clear();
  sinColocar_.clear();
  fijas_.clear();
  for (int k = 0; k < kLineas; ++k) {
    antes_.push_back(Inicios(m, k));
    sinColocar_.push_back(SinColocar(m, k));
    fijas_.push_back(Fijas(m, k));
  }
  cajas_ = dialogos->cajas.size();
}

void EscuelaEnVentana::QuitarLunes() {
  const int sinColocar = ContarSesiones(ventana->Datos).Sesiones - ContarSesiones(ventana->Datos).Colocadas;
  int enLunes = 0;
  for (const auto& celdas : antes_)
    enLunes += static_cast<int>(std::count_if(celdas.begin(), celdas.end(), [](int c) { return c < Celda(1, 0); }));
  dialogos->alEjecutar = EdicionEstructura(true, false, 1);
  Accion("MParametrosGenerales")->trigger();
  dialogos->alEjecutar = nullptr;
  ASSERT_EQ(ventana->Datos.Dias, 5);
  Accion("MSalvarDatos")->trigger();
  ESPERAR_IGUAL(ventana->Datos.DatosModificados, 0);
  dialogos->archivosAbrir.push_back(QString::fromStdString((datos.path() / "ESCUELA.DAT").string()));
  Accion("MAbrirDatos0")->trigger();
  ESPERAR_QUE(Marco() != nullptr);
  const CuentaSesiones ahora = ContarSesiones(ventana->Datos);
  ASSERT_EQ(ahora.Sesiones - ahora.Colocadas, sinColocar + enLunes);
  ASSERT_EQ(Desacuerdos(ventana->Datos), std::vector<std::string>{});
}

void EscuelaEnVentana::Comprobar(const Caso& c) {
  Modelo& m = ventana->Datos;
  // Every step changed the data set: leaving it now asks to save.
  EXPECT_EQ(m.DatosModificados, 1) << "the change is not marked";
  // Every line the step did not touch: its cells, its unplaced sessions and
  // its fixed marks as they were.
  auto tocada = [&](int k) { return std::find(c.tocadas.begin(), c.tocadas.end(), k) != c.tocadas.end(); };
  for (int k = 0; k < kLineas; ++k) {
    if (tocada(k)) continue;
    EXPECT_EQ(Inicios(m, k), antes_[static_cast<std::size_t>(k)]) << "line " << k;
    EXPECT_EQ(SinColocar(m, k), sinColocar_[static_cast<std::size_t>(k)]) << "line " << k;
    EXPECT_EQ(Fijas(m, k), fijas_[static_cast<std::size_t>(k)]) << "line " << k;
  }
  // The touched lines where the step lets them stand.
  std::multiset<int> celdas;
  for (int k : c.tocadas) {
    const auto v = Inicios(m, k);
    celdas.insert(v.begin(), v.end());
  }
  EXPECT_EQ(celdas, c.celdas);
  if (c.suprimida >= 0 && tocada(c.linea)) {
    EXPECT_EQ(Inicios(m, c.linea), c.celdas) << "the line left its slot";
  }
  EXPECT_EQ(Desacuerdos(m), std::vector<std::string>{});
  // The data set is whole: among the rest, every fixed session is placed.
  EXPECT_EQ(TextoHallazgos(ComprobarIntegridad(m)), "");

  // What left the timetable is named, cell by cell, and nothing else.
  std::vector<std::string> avisos;
  for (std::size_t i = cajas_; i < dialogos->cajas.size(); ++i) {
    const std::string t = dialogos->cajas[i].texto.toStdString();
    if (t.find("Se han quitado algunas sesiones") != std::string::npos) avisos.push_back(t);
  }
  if (c.quitadas.empty()) {
    EXPECT_EQ(avisos, std::vector<std::string>{});
  } else {
    ASSERT_EQ(avisos.size(), 1u);
    std::multiset<std::string> nombradas, esperadas;
    std::size_t p = 0;
    const std::string& aviso = avisos[0];
    while ((p = aviso.find("\n  ", p)) != std::string::npos) {
      const std::size_t fin = aviso.find('\n', p + 3);
      const std::string linea = aviso.substr(p + 3, fin - p - 3);
      const std::size_t dos = linea.rfind(": ");
      ASSERT_NE(dos, std::string::npos) << linea;
      std::size_t q = dos + 2;
      while (q < linea.size()) {
        const std::size_t coma = linea.find(", ", q);
        nombradas.insert(linea.substr(q, coma == std::string::npos ? std::string::npos : coma - q));
        q = coma == std::string::npos ? linea.size() : coma + 2;
      }
      p = fin;
    }
    for (int celda : c.quitadas) {
      const int dia = celda / (kHoras * 2), hora = celda % (kHoras * 2);
      esperadas.insert(text::cp1252ToUtf8(text::fieldView(ventana->Config.NombresDias[dia])) + " (" +
                       text::formatFixed((hora + 2) * 0.5, 1) + ")");
    }
    EXPECT_EQ(nombradas, esperadas) << aviso;
    for (int k = 0; k < kLineas; ++k) {
      if (tocada(k) || antes_[static_cast<std::size_t>(k)].empty()) continue;
      EXPECT_EQ(aviso.find(NombreLinea(m, k) + ":"), std::string::npos) << aviso;
    }
  }

  // Saved and read again: every line with its sessions, placed where they
  // stand in memory, the counts of the file those of the timetable.
  Accion("MSalvarDatos")->trigger();
  ESPERAR_IGUAL(m.DatosModificados, 0);
  ComprobarGuardado(m, datos.path() / "ESCUELA.DAT");
}

class EdicionSoloDeLaLinea : public EscuelaEnVentana, public ::testing::WithParamInterface<Caso> {};

TEST_P(EdicionSoloDeLaLinea, CadaCaminoCambiaSoloLoQueToca) {
  AbrirEscuela();
  if (HasFatalFailure()) return;
  if (GetParam().sinLunes) {
    QuitarLunes();
    if (HasFatalFailure()) return;
    Recordar();
  }
  Recorrer(GetParam());
  if (HasFatalFailure()) return;
  Comprobar(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Caminos, EdicionSoloDeLaLinea, ::testing::ValuesIn(Casos()), NombreCaso);

// Each editor of the cross table given again what it shows, and left: the
// line is as it was, so nothing is marked changed and nothing is asked.
using CuadroSinCambios = EscuelaEnVentana;

TEST_F(CuadroSinCambios, CadaEditorConSuMismoValorNoCambiaNada) {
  AbrirEscuela();
  if (HasFatalFailure()) return;
  Modelo& m = ventana->Datos;
  std::string antes;
  ASSERT_TRUE(SerializarDatos(m, antes));
  AbrirCuadro();
  ClicCuadro(CeldaCuadro(LINEAS[0].prof, LINEAS[0].grup));
  ESPERAR_IGUAL(PaginaPGA()->LineaActiva(), 0);
  for (const char* campo : {"ASIG", "AULA0", "ACTIV", "SESI", "NHORAS", "NALUM", "EDIFICIO", "NCON", "SESICON"}) {
    SCOPED_TRACE(campo);
    QWidget* w = Editor(campo);
    auto* combo = qobject_cast<QComboBox*>(w);
    const QLineEdit* e = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(w);
    ASSERT_NE(e, nullptr);
    const std::string valor = e->text().toStdString();
    EditarEnCuadro(0, {campo, valor.c_str()});
    EXPECT_EQ(m.DatosModificados, 0);
  }
  std::string despues;
  ASSERT_TRUE(SerializarDatos(m, despues));
  EXPECT_TRUE(despues == antes) << "the line changed";
}

class CortarPegarEnCruce : public EscuelaEnVentana, public ::testing::WithParamInterface<Caso> {};

// Besides what every road is checked for, the solution view entered after
// the save (automatic reorganisation on) takes nothing off and says nothing.
TEST_P(CortarPegarEnCruce, LoGuardadoEsLoQueHayEnElHorario) {
  AbrirEscuela();
  if (HasFatalFailure()) return;
  ventana->Datos.ReorganizarAutomat = 1;
  Recorrer(GetParam());
  if (HasFatalFailure()) return;
  if (GetParam().reorganizar) {
    const Campo& campo = GetParam().campos.front();
    ASSERT_TRUE(Accion("MReorganizarSistema")->isEnabled());
    Accion("MReorganizarSistema")->trigger();
    ESPERAR_IGUAL(ventana->Datos.SesionesAlDia, 1);
    EXPECT_EQ(text::cp1252ToUtf8(text::fieldView(ventana->Datos.ListaAsig[GetParam().linea].Grup)), campo.valor);
  }
  Comprobar(GetParam());
  if (HasFatalFailure()) return;
  EntrarEnSolucion(*ventana, *dialogos);
}

INSTANTIATE_TEST_SUITE_P(Cruce, CortarPegarEnCruce, ::testing::ValuesIn(CasosCruce()), NombreCaso);

// With nothing on the timetable the data set still has its sessions: an
// edit in the lines grid gives the line those its data make now, a line left
// without a group included (it is numbered and stacked as any other).
class EdicionSinHorario : public EscuelaEnVentana, public ::testing::WithParamInterface<Campo> {};

TEST_P(EdicionSinHorario, LaLineaTieneLasSesionesDeSusDatos) {
  AbrirEscuela();
  if (HasFatalFailure()) return;
  Modelo& m = ventana->Datos;
  for (int i = 0; i <= m.UltimaSesion; ++i)
    if (SesionReal(m.ListaSesiones[i]) && m.ListaSesiones[i].Inicio >= 0) QuitarDelHorario(m, i);
  ASSERT_EQ(ContarSesiones(m).Colocadas, 0);
  Pagina(PaginaDatos::Asig);
  auto* r = Hijo<RejillaDatos>("DBGridAsig");
  const int fila = FilaDeSlot(r, 0);
  ASSERT_GE(fila, 0);
  EscribirEnCelda(r, fila, GetParam().campo, QString::fromUtf8(GetParam().valor));
  auto campo = [&] {
    const TAsig& a = m.ListaAsig[0];
    const std::string_view v =
        std::string_view(GetParam().campo) == "GRUP" ? text::fieldView(a.Grup) : text::fieldView(a.Sesi);
    return text::cp1252ToUtf8(text::trim(v));
  };
  ESPERAR_IGUAL(campo(), std::string(GetParam().valor));
  OpcionesIntegridad o;
  o.TodasLasLineas = true;
  EXPECT_EQ(TextoHallazgos(ComprobarIntegridad(m, o)), "");
}

INSTANTIATE_TEST_SUITE_P(Campos, EdicionSinHorario, ::testing::Values(Campo{"SESI", "11"}, Campo{"GRUP", ""}),
                         [](const ::testing::TestParamInfo<Campo>& i) {
                           return std::string(i.param.campo) == "GRUP" ? std::string("SinGrupo")
                                                                       : std::string("Sesiones");
                         });

// A step that takes sessions of many lines off (a room of a whole school
// deleted) names the first fifteen lines and counts the rest, so that the
// box and its button stay within the screen; its details name every line.
using AvisoDeQuitadas = EscuelaEnVentana;

TEST_F(AvisoDeQuitadas, MuchasLineasSeCuentan) {
  AbrirEscuela();
  if (HasFatalFailure()) return;
  std::vector<SesionesQuitadas> quitadas;
  for (int k = 0; k < 20; ++k) quitadas.push_back({k % kLineas, 2, {Celda(k % 6, 0), Celda(k % 6, 1)}});
  Marco()->AvisarSesionesQuitadas(quitadas);
  ASSERT_EQ(dialogos->cajas.size(), cajas_ + 1);
  const std::string aviso = dialogos->cajas.back().texto.toStdString();
  const std::string cuenta = "  y 10 sesiones de otras 5 líneas\n";
  const std::size_t fin = aviso.find(cuenta);
  ASSERT_NE(fin, std::string::npos) << aviso;
  const std::string visible = aviso.substr(0, fin + cuenta.size());
  EXPECT_EQ(std::count(visible.begin(), visible.end(), '\n'), 2 + 15 + 1) << aviso;
  // The test boxes show the details after the text: all twenty lines.
  const std::string detalle = aviso.substr(visible.size());
  EXPECT_EQ(std::count(detalle.begin(), detalle.end(), '\n'), 1 + 20) << aviso;
}

// Where a deleted line stood belongs to its solution: after "Nueva Solución"
// the line recovered comes back unplaced, as every other line stands.
using RecuperarTrasNuevaSolucion = EscuelaEnVentana;

TEST_F(RecuperarTrasNuevaSolucion, VuelveSinColocar) {
  AbrirEscuela();
  if (HasFatalFailure()) return;
  Modelo& m = ventana->Datos;
  int linea = -1;
  for (int k = 0; k < kLineas && linea < 0; ++k)
    if (!Inicios(m, k).empty()) linea = k;
  ASSERT_GE(linea, 0);
  Pagina(PaginaDatos::Asig);
  auto* r = Hijo<RejillaDatos>("DBGridAsig");
  r->setCurrentIndex(r->Modelo().index(FilaDeLinea(r, linea), 1));
  Accion("MSuprimirLinea")->trigger();
  ASSERT_TRUE(Inicios(m, linea).empty());
  // Not saved; the solution thrown away.
  dialogos->respuestas = {Respuesta::No, Respuesta::Si};
  Accion("MNuevaSol")->trigger();
  ESPERAR_IGUAL(ContarSesiones(m).Colocadas, 0);
  // Back to the data frame the new solution left for its own.
  ventana->AbrirMarcoDatos(0);
  ESPERAR_QUE(Marco() != nullptr && Marco()->isVisible());
  Pagina(PaginaDatos::Asig);
  r = Hijo<RejillaDatos>("DBGridAsig");
  r->setCurrentIndex(r->Modelo().index(0, 1));
  ESPERAR_QUE(Accion("MRecuperarLinea")->isEnabled());
  const int lineas = r->Tabla().rowCount();
  Accion("MRecuperarLinea")->trigger();
  ESPERAR_IGUAL(r->Tabla().rowCount(), lineas + 1);
  EXPECT_EQ(ContarSesiones(m).Colocadas, 0);
}

// A line held apart ("Suprimir línea", or cut on the cross table) whose
// slot another line takes and leaves meanwhile (cut, or deleted, on the
// lines grid) comes back as itself, with its own cells, never those the
// other line left.
class SlotRetomado : public EscuelaEnVentana, public ::testing::WithParamInterface<bool> {};

TEST_P(SlotRetomado, LaLineaVuelveConSusCeldas) {
  const bool cruce = GetParam();
  AbrirEscuela();
  if (HasFatalFailure()) return;
  Modelo& m = ventana->Datos;
  ASSERT_EQ(Inicios(m, 0), kTodas);
  auto* r = Hijo<RejillaDatos>("DBGridAsig");
  if (cruce) {
    AbrirCuadro();
    ClicCuadro(CeldaCuadro(LINEAS[0].prof, LINEAS[0].grup));
    ESPERAR_IGUAL(PaginaPGA()->LineaActiva(), 0);
    Accion("MCortar")->trigger();
  } else {
    Pagina(PaginaDatos::Asig);
    r = Hijo<RejillaDatos>("DBGridAsig");
    r->setCurrentIndex(r->Modelo().index(FilaDeLinea(r, 0), 1));
    Accion("MSuprimirLinea")->trigger();
  }
  ESPERAR_IGUAL(m.ListaAsig[0].Id, VACIO);
  // Another line typed into the slot freed, then taken out of the data.
  Pagina(PaginaDatos::Asig);
  r = Hijo<RejillaDatos>("DBGridAsig");
  r->setCurrentIndex(r->Modelo().index(FilaDeLinea(r, 1), 1));
  Accion("MInsertar")->trigger();
  for (const Campo& campo :
       std::vector<Campo>{{"ASIG", "FÍS"}, {"GRUP", "1ESOÁ"}, {"PROF", "GÓMEZ"}, {"NHORAS", "2"}, {"SESI", "11"}}) {
    const int fila = FilaDeSlot(r, 0);
    ASSERT_GE(fila, 0) << campo.campo;
    EscribirEnCelda(r, fila, campo.campo, QString::fromUtf8(campo.valor));
  }
  ESPERAR_QUE(m.ListaAsig[0].Id == 0 && text::fieldView(m.ListaAsig[0].Asig) == Cp("FÍS"));
  const int fila = FilaDeSlot(r, 0);
  ASSERT_GE(fila, 0);
  if (cruce) {
    r->setCurrentIndex(r->Modelo().index(fila, 1));
    Accion("MSuprimirLinea")->trigger();
  } else {
    const QPoint celda = r->visualRect(r->Modelo().index(fila, r->Modelo().ColumnaDe("ASIG"))).center();
    QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, celda);
    QTest::mouseClick(r->viewport(), Qt::LeftButton, Qt::ControlModifier, celda);
    ESPERAR_IGUAL(r->Seleccion.size(), std::size_t(1));
    Accion("MCortar")->trigger();
  }
  ESPERAR_IGUAL(m.ListaAsig[0].Id, VACIO);
  // The held line back.
  if (cruce) {
    AbrirCuadro();
    ClicCuadro(CeldaCuadro(LINEAS[0].prof, LINEAS[0].grup));
    ESPERAR_QUE(Accion("MPegar")->isEnabled());
    Accion("MPegar")->trigger();
  } else {
    r->setCurrentIndex(r->Modelo().index(FilaDeLinea(r, 1), 1));
    ESPERAR_QUE(Accion("MRecuperarLinea")->isEnabled());
    Accion("MRecuperarLinea")->trigger();
  }
  // The slot the held line came back to, found by its data.
  auto vuelta = [&] {
    for (int k = 0; k < m.NumAsig; ++k)
      if (m.ListaAsig[k].Id != VACIO && text::fieldView(m.ListaAsig[k].Asig) == Cp(LINEAS[0].asig) &&
          text::fieldView(m.ListaAsig[k].Grup) == Cp(LINEAS[0].grup))
        return k;
    return -1;
  };
  ESPERAR_QUE(vuelta() >= 0);
  EXPECT_EQ(Inicios(m, vuelta()), kTodas);
}

INSTANTIATE_TEST_SUITE_P(Caminos, SlotRetomado, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "CortadaEnElCuadro" : "Suprimida");
                         });

// A line whose block the user split, deleted and recovered, on every road
// that does it, in whole hours and in half hours: a connection whose second
// line has fewer hours (a row of no line in part of its block) keeps its
// block whole, one block of its subject on its day, and every line its cells.
enum class CaminoSuprimir { Menu, Atajo, Profesor, Grupo, Aula };
struct CasoSuprimir {
  std::string nombre;
  CaminoSuprimir camino;
  bool medias;
};

void PrintTo(const CasoSuprimir& c, std::ostream* os) {
  *os << c.nombre;
}

class SuprimirBloquePartido : public EscuelaEnVentana, public ::testing::WithParamInterface<CasoSuprimir> {
 protected:
  // OPT in connection 5: 1ESOÁ with AMGN (two hours) and 1ESOB with CNC (one
  // hour), Monday at 8; LEN of 2ESOÑ with PDD in AULA2, a block of two hours
  // split, one piece on Tuesday at 8, the other on Wednesday at 10.
  fs::path Escribir(bool medias) {
    auto m = vardes::prueba::ModeloBase(0, 0, 0, 6, kHoras);
    m->MediasHoras = medias ? 1 : 0;
    for (const char* a : {"OPT"}) vardes::prueba::AnadirNomAsg(*m, a);
    for (const char* g : {"1ESOÁ", "1ESOB", "2ESOÑ"}) {
      TRecurso& r = m->ListaGrupos[vardes::prueba::AnadirRecurso(*m, TipoRecurso::Grupo, Cp(g).c_str())];
      vardes::prueba::DatosGrupo(r, "ESO", g[0] == '1' ? "1" : "2", g[4] == 'B' ? "B" : "A");
    }
    for (const char* p : {"AMGN", "CNC", "PDD"}) vardes::prueba::AnadirRecurso(*m, TipoRecurso::Profe, p);
    vardes::prueba::AnadirRecurso(*m, TipoRecurso::Aula, "AULA2");
    for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula})
      for (int i = 0; i < m->NumRecursos(t); ++i) std::memset(m->Lista(t)[i].Cuadro, '.', MAX_CELDAS);
    const std::string g1 = Cp("1ESOÁ"), g3 = Cp("2ESOÑ");
    vardes::prueba::DatosLinea d;
    d.asig = "OPT";
    d.ncon = 5;
    d.grup = g1.c_str();
    d.prof = "AMGN";
    d.nhoras = d.sesi = d.sesicon = "2";
    vardes::prueba::NuevaLinea(*m, d);
    d.grup = "1ESOB";
    d.prof = "CNC";
    d.nhoras = d.sesi = d.sesicon = "1";
    vardes::prueba::NuevaLinea(*m, d);
    vardes::prueba::DatosLinea l;
    l.asig = "LEN";
    l.grup = g3.c_str();
    l.prof = "PDD";
    l.aula = "AULA2";
    l.nhoras = l.sesi = "2";
    linea_ = vardes::prueba::NuevaLinea(*m, l);
    Preparacion p;
    TrabajoNumeracion t;
    EXPECT_EQ(vardes::prueba::Preparar(*m, p, t), 1);
    auto primera = [&](int k) {
      for (int i = 0; i <= m->UltimaSesion; ++i)
        if (m->ListaSesiones[i].IndAsig == k) return i;
      return -1;
    };
    EXPECT_EQ(PonerSesion(*m, primera(0), Celda(0, 0)), 1);
    std::vector<int> piezas;
    for (int i = 0; i <= m->UltimaSesion; ++i)
      if (m->ListaSesiones[i].IndAsig == linea_) piezas.push_back(i);
    for (const int s : piezas) EnlazarSueltas(*m, {s});
    for (std::size_t k = 0; k < piezas.size(); ++k)
      EXPECT_EQ(PonerSesion(*m, piezas[k], k + 1 == piezas.size() ? Celda(2, 1) : Celda(1, 0) + int(k)), 1) << k;
    m->HaySolucion = 1;
    const fs::path archivo = datos.path() / "PARTIDO.DAT";
    std::string error;
    EXPECT_TRUE(EscribirArchivoDatos(*m, archivo, &error)) << error;
    return archivo;
  }
  // The connection's sessions: line, cell, members of its ring, block
  // length and split mark, in order.
  static std::vector<std::vector<int>> Conexion(const Modelo& m) {
    std::vector<std::vector<int>> v;
    for (int i = 0; i <= m.UltimaSesion; ++i) {
      const TSesion& x = m.ListaSesiones[i];
      if (x.NCon != 5) continue;
      int miembros = 1;
      for (int cur = x.Siguiente; cur != i && miembros < 100; cur = m.ListaSesiones[cur].Siguiente) ++miembros;
      v.push_back({x.IndAsig, x.Inicio, miembros, x.LongBloque, x.Disgregada});
    }
    std::sort(v.begin(), v.end());
    return v;
  }
  // The grid of the road, on the line's row.
  RejillaDatos* Rejilla(CaminoSuprimir camino) {
    const char* nombre = "DBGridAsig";
    switch (camino) {
      case CaminoSuprimir::Profesor:
        IrARegistro(TipoRecurso::Profe, "PDD");
        nombre = "DBGridAsigProf";
        break;
      case CaminoSuprimir::Grupo:
        IrARegistro(TipoRecurso::Grupo, "2ESOÑ");
        nombre = "DBGridAsigGrup";
        break;
      case CaminoSuprimir::Aula:
        IrARegistro(TipoRecurso::Aula, "AULA2");
        nombre = "DBGridAsigAula";
        break;
      default:
        Pagina(PaginaDatos::Asig);
        break;
    }
    return Hijo<RejillaDatos>(nombre);
  }
  int linea_ = -1;
};

TEST_P(SuprimirBloquePartido, LaConexionQuedaEntera) {
  const CasoSuprimir& c = GetParam();
  AbrirConDatos(Escribir(c.medias));
  ASSERT_NE(Marco(), nullptr);
  Modelo& m = ventana->Datos;
  ASSERT_EQ(m.NumAsig, 3);
  const auto conexion = Conexion(m);
  ASSERT_TRUE(std::any_of(conexion.begin(), conexion.end(), [](const auto& x) { return x[0] == VACIO; }));
  std::vector<std::multiset<int>> antes;
  for (int k = 0; k < 3; ++k) antes.push_back(Inicios(m, k));
  ASSERT_EQ(antes[linea_].size(), c.medias ? 4u : 2u);
  RejillaDatos* r = Rejilla(c.camino);
  ASSERT_NE(r, nullptr);
  const int fila = FilaDeSlot(r, linea_);
  ASSERT_GE(fila, 0);
  r->setFocus();
  r->setCurrentIndex(r->Modelo().index(fila, 1));
  if (c.camino == CaminoSuprimir::Atajo)
    QTest::keyClick(r, Qt::Key_S, Qt::ControlModifier);
  else
    Accion("MSuprimirLinea")->trigger();
  ESPERAR_IGUAL(m.ListaAsig[linea_].Id, VACIO);
  EXPECT_EQ(Conexion(m), conexion);
  ESPERAR_QUE(Accion("MRecuperarLinea")->isEnabled());
  if (c.camino == CaminoSuprimir::Atajo)
    QTest::keyClick(r, Qt::Key_R, Qt::ControlModifier);
  else
    Accion("MRecuperarLinea")->trigger();
  ESPERAR_QUE(m.ListaAsig[linea_].Id != VACIO);
  EXPECT_EQ(Conexion(m), conexion);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(Inicios(m, k), antes[k]) << "line " << k;
}

INSTANTIATE_TEST_SUITE_P(Caminos, SuprimirBloquePartido,
                         ::testing::Values(CasoSuprimir{"menu", CaminoSuprimir::Menu, false},
                                           CasoSuprimir{"menu medias horas", CaminoSuprimir::Menu, true},
                                           CasoSuprimir{"atajo", CaminoSuprimir::Atajo, false},
                                           CasoSuprimir{"atajo medias horas", CaminoSuprimir::Atajo, true},
                                           CasoSuprimir{"profesor", CaminoSuprimir::Profesor, false},
                                           CasoSuprimir{"grupo medias horas", CaminoSuprimir::Grupo, true},
                                           CasoSuprimir{"aula", CaminoSuprimir::Aula, false},
                                           CasoSuprimir{"aula medias horas", CaminoSuprimir::Aula, true}),
                         [](const ::testing::TestParamInfo<CasoSuprimir>& i) {
                           std::string s;
                           for (const char ch : i.param.nombre) s += ch == ' ' ? '_' : ch;
                           return s;
                         });

// A line held apart comes back with its own rules: its preference clauses
// and its availability, laid on the week as it is now by weekday and hour,
// as its sessions are; a clause whose day or hours are gone does not come
// back, and the box names it. On every road that holds a line apart: cut
// and pasted on the lines grid or on the cross table, cut on the lines grid
// and pasted on the cross table, deleted and recovered on the lines grid or
// on a group's lines (a record's lines select no rows to cut).
class ReglasDeLaLineaApartada : public EscuelaEnVentana {
 protected:
  enum class Camino { Lineas, Suprimir, SuprimirEnElGrupo, Cuadro, LineasACuadro };
  // The grid a road works on, shown.
  RejillaDatos* Rejilla(Camino c) {
    if (c == Camino::SuprimirEnElGrupo) {
      IrARegistro(TipoRecurso::Grupo, LINEAS[0].grup);
      return Hijo<RejillaDatos>("DBGridAsigGrup");
    }
    Pagina(PaginaDatos::Asig);
    return Hijo<RejillaDatos>("DBGridAsig");
  }
  // The row of the line in `slot` clicked, and with `seleccionar` also
  // selected (Ctrl+click).
  void Clic(RejillaDatos* r, int slot, bool seleccionar) {
    const int fila = FilaDeSlot(r, slot);
    ASSERT_GE(fila, 0) << slot;
    const QPoint celda = r->visualRect(r->Modelo().index(fila, r->Modelo().ColumnaDe("ASIG"))).center();
    QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, celda);
    if (!seleccionar) return;
    QTest::mouseClick(r->viewport(), Qt::LeftButton, Qt::ControlModifier, celda);
    ESPERAR_IGUAL(r->Seleccion.size(), std::size_t(1));
  }
  // The slot of line 0 as the school wrote it; -1 when not in the data.
  int Vuelta(std::set<int> fuera = {}) {
    const Modelo& m = ventana->Datos;
    for (int k = 0; k < m.NumAsig; ++k)
      if (m.ListaAsig[k].Id != VACIO && !fuera.count(k) && text::fieldView(m.ListaAsig[k].Asig) == Cp(LINEAS[0].asig) &&
          text::fieldView(m.ListaAsig[k].Grup) == Cp(LINEAS[0].grup) &&
          text::fieldView(m.ListaAsig[k].Prof) == Cp(LINEAS[0].prof))
        return k;
    return -1;
  }
  static std::string TextoPref(const char* codigo) {
    char t[256];
    PrefATexto(codigo, t, sizeof t);
    std::string s = t;
    for (std::size_t p; (p = s.find("\r\n")) != std::string::npos;) s.replace(p, 2, ",");
    return s;
  }
  // Line 0's rules: Monday's second hour, Friday's third; Tuesday's third
  // hour not available.
  void PonerReglas() {
    Modelo& m = ventana->Datos;
    std::string texto = "Lx(1,2),Vz(2,3)";
    TextoAPref(m.ListaAsig[0].Pref, texto, m.Dias, m.Horas);
    m.ListaAsig[0].Cuadro[Celda(1, 2)] = 'x';
    ASSERT_EQ(TextoPref(m.ListaAsig[0].Pref), "Lx(1,2),Vz(2,3)");
  }
};

TEST_F(ReglasDeLaLineaApartada, VuelvenPorDiaYHoraEnCadaCamino) {
  const struct {
    const char* que;
    std::function<int(QDialog*)> edicion;  // none: the week stays
    const char* pref;                      // the clauses back
    int dia, hora;                         // where Tuesday's third hour stands now
    const char* quitada;                   // the clause the box names, if one
  } semanas[] = {
      {"la misma semana", nullptr, "Lx(1,2),Vz(2,3)", 1, 2, nullptr},
      {"una hora insertada la primera", EdicionEstructura(false, true, 1), "Lx(2,3),Vz(3,4)", 1, 3, nullptr},
      {"un día insertado el primero", EdicionEstructura(true, true, 1), "Mx(1,2),Sz(2,3)", 2, 2, nullptr},
      {"el viernes suprimido", EdicionEstructura(true, false, 5), "Lx(1,2)", 1, 2, "Vz(2,3)"},
  };
  const std::pair<Camino, const char*> caminos[] = {
      {Camino::Lineas, "cortada y pegada en las líneas"},
      {Camino::Suprimir, "suprimida y recuperada en las líneas"},
      {Camino::SuprimirEnElGrupo, "suprimida y recuperada en las líneas del grupo"},
      {Camino::Cuadro, "cortada y pegada en el cuadro"},
      {Camino::LineasACuadro, "cortada en las líneas y pegada en el cuadro"},
  };
  for (const auto& [camino, nombre] : caminos)
    for (const auto& s : semanas) {
      SCOPED_TRACE(std::string(nombre) + ", " + s.que);
      AbrirEscuela();
      if (HasFatalFailure()) return;
      Modelo& m = ventana->Datos;
      PonerReglas();
      const bool suprimir = camino == Camino::Suprimir || camino == Camino::SuprimirEnElGrupo;
      if (camino == Camino::Cuadro) {
        AbrirCuadro();
        ClicCuadro(CeldaCuadro(LINEAS[0].prof, LINEAS[0].grup));
        ESPERAR_IGUAL(PaginaPGA()->LineaActiva(), 0);
        Accion("MCortar")->trigger();
      } else {
        Clic(Rejilla(camino), 0, !suprimir);
        Accion(suprimir ? "MSuprimirLinea" : "MCortar")->trigger();
      }
      ESPERAR_IGUAL(m.ListaAsig[0].Id, VACIO);
      if (s.edicion) {
        const int horas = m.Horas, dias = m.Dias;
        dialogos->alEjecutar = s.edicion;
        Accion("MParametrosGenerales")->trigger();
        dialogos->alEjecutar = nullptr;
        ASSERT_NE(std::make_pair(m.Dias, m.Horas), std::make_pair(dias, horas));
      }
      const std::size_t desde = dialogos->cajas.size();
      if (camino == Camino::Cuadro || camino == Camino::LineasACuadro) {
        AbrirCuadro();
        ClicCuadro(CeldaCuadro(LINEAS[0].prof, LINEAS[0].grup));
      } else {
        Clic(Rejilla(camino), 1, false);
      }
      const char* orden = suprimir ? "MRecuperarLinea" : "MPegar";
      ESPERAR_QUE(Accion(orden)->isEnabled());
      Accion(orden)->trigger();
      ESPERAR_QUE(Vuelta() >= 0);
      const TAsig& a = m.ListaAsig[Vuelta()];
      EXPECT_EQ(TextoPref(a.Pref), s.pref);
      EXPECT_EQ(a.Cuadro[s.dia * 2 * m.Horas + 2 * s.hora], 'x');
      EXPECT_EQ(std::count(a.Cuadro, a.Cuadro + MAX_CELDAS, 'x'), 1);
      std::string cajas;
      for (std::size_t k = desde; k < dialogos->cajas.size(); ++k) cajas += dialogos->cajas[k].texto.toStdString();
      const bool nombra = cajas.find("condiciones de preferencia no vuelven con su línea") != std::string::npos;
      EXPECT_EQ(nombra, s.quitada != nullptr) << cajas;
      if (s.quitada) {
        EXPECT_NE(cajas.find(s.quitada), std::string::npos) << cajas;
      }
      dialogos->respuestas = {Respuesta::No};
      ventana.reset();
      dialogos = std::make_shared<DialogosPrueba>();
    }
}

// "Duplicar línea": both copies are the line, its rules included.
TEST_F(ReglasDeLaLineaApartada, DuplicarDaLasReglasALasDosCopias) {
  AbrirEscuela();
  if (HasFatalFailure()) return;
  Modelo& m = ventana->Datos;
  PonerReglas();
  Clic(Rejilla(Camino::Lineas), 0, false);
  Accion("MDuplicarLinea")->trigger();
  ESPERAR_QUE(Vuelta() >= 0 && Vuelta({Vuelta()}) >= 0);
  for (int k : {Vuelta(), Vuelta({Vuelta()})}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(TextoPref(m.ListaAsig[k].Pref), "Lx(1,2),Vz(2,3)");
    EXPECT_EQ(m.ListaAsig[k].Cuadro[Celda(1, 2)], 'x');
  }
}

// A line held apart ("Suprimir línea") whose classes were reassigned to a
// group, a teacher and a room, one of them deleted meanwhile: the line comes
// back with that record emptied from its classes, as the deletion empties it
// from the classes on the timetable (the class that stood takes no cell with
// it), and the rest of the reassignment kept.
struct CasoApartada {
  const char* nombre;
  TipoRecurso tipo;
  const char* codigo;
};

void PrintTo(const CasoApartada& c, std::ostream* os) {
  *os << c.nombre;
}

class ApartadaConRegistroBorrado : public EscuelaEnVentana, public ::testing::WithParamInterface<CasoApartada> {};

TEST_P(ApartadaConRegistroBorrado, VuelveSinElRegistro) {
  const CasoApartada& c = GetParam();
  AbrirEscuela();
  if (HasFatalFailure()) return;
  Modelo& m = ventana->Datos;
  const int ef = 8;  // EF 2ESOÑ CNC GIM "11": Monday hour 5, the other class unplaced
  const int32_t g = BuscarRecurso(m, TipoRecurso::Grupo, Cp("1ESOB"), -1),
                p = BuscarRecurso(m, TipoRecurso::Profe, Cp("PDD"), -1),
                a = BuscarRecurso(m, TipoRecurso::Aula, Cp("LAB"), -1);
  int colocada = -1;
  for (int i = 0; i <= m.UltimaSesion; ++i)
    if (m.ListaSesiones[i].IndAsig == ef && m.ListaSesiones[i].Inicio == Celda(0, 4)) colocada = i;
  ASSERT_GE(colocada, 0);
  ASSERT_EQ(QuitarSesion(m, colocada), Celda(0, 4));
  for (int i = 0; i <= m.UltimaSesion; ++i) {
    TSesion& x = m.ListaSesiones[i];
    if (x.IndAsig != ef) continue;
    x.IndGrupoReasig = g;
    x.IndProfeReasig = p;
    x.IndAulaReasig = a;
  }
  ASSERT_EQ(PonerSesion(m, colocada, Celda(0, 4)), 1);
  Pagina(PaginaDatos::Asig);
  auto* r = Hijo<RejillaDatos>("DBGridAsig");
  r->setCurrentIndex(r->Modelo().index(FilaDeLinea(r, ef), 1));
  Accion("MSuprimirLinea")->trigger();
  ESPERAR_IGUAL(m.ListaAsig[ef].Id, VACIO);
  IrARegistro(c.tipo, c.codigo);
  if (HasFatalFailure()) return;
  const int32_t borrado = c.tipo == TipoRecurso::Grupo ? g : c.tipo == TipoRecurso::Profe ? p : a;
  // "¿Borrar registro actual?" and the question about its lines: yes.
  dialogos->respuestas = {Respuesta::Si, Respuesta::Si};
  QTest::mouseClick(Hijo<QToolButton>(c.tipo == TipoRecurso::Profe   ? "wwDBNavigator1Delete"
                                      : c.tipo == TipoRecurso::Grupo ? "wwNavButton8"
                                                                     : "wwNavButton22"),
                    Qt::LeftButton);
  ESPERAR_IGUAL(m.Lista(c.tipo)[borrado].Id, VACIO);
  Pagina(PaginaDatos::Asig);
  r = Hijo<RejillaDatos>("DBGridAsig");
  r->setCurrentIndex(r->Modelo().index(0, 1));
  ESPERAR_QUE(Accion("MRecuperarLinea")->isEnabled());
  Accion("MRecuperarLinea")->trigger();
  auto vuelta = [&] {
    for (int k = 0; k < m.NumAsig; ++k)
      if (m.ListaAsig[k].Id != VACIO && text::fieldView(m.ListaAsig[k].Asig) == Cp("EF") &&
          text::fieldView(m.ListaAsig[k].Grup) == Cp("2ESOÑ"))
        return k;
    return -1;
  };
  ESPERAR_QUE(vuelta() >= 0);
  const int l = vuelta();
  int sesiones = 0;
  for (int i = 0; i <= m.UltimaSesion; ++i) {
    const TSesion& x = m.ListaSesiones[i];
    if (x.IndAsig != l) continue;
    ++sesiones;
    EXPECT_EQ(x.Inicio, -1) << "session " << i;
    EXPECT_EQ(x.IndGrupoReasig, c.tipo == TipoRecurso::Grupo ? VACIO : g) << "session " << i;
    EXPECT_EQ(x.IndProfeReasig, c.tipo == TipoRecurso::Profe ? VACIO : p) << "session " << i;
    EXPECT_EQ(x.IndAulaReasig, c.tipo == TipoRecurso::Aula ? VACIO : a) << "session " << i;
  }
  EXPECT_EQ(sesiones, 2);
  OpcionesIntegridad oi;
  oi.TodasLasLineas = true;
  for (const HallazgoIntegridad& h : ComprobarIntegridad(m, oi)) ADD_FAILURE() << h.texto;
}

INSTANTIATE_TEST_SUITE_P(Registros, ApartadaConRegistroBorrado,
                         ::testing::Values(CasoApartada{"Grupo", TipoRecurso::Grupo, "1ESOB"},
                                           CasoApartada{"Profesor", TipoRecurso::Profe, "PDD"},
                                           CasoApartada{"Aula", TipoRecurso::Aula, "LAB"}),
                         [](const ::testing::TestParamInfo<CasoApartada>& i) { return std::string(i.param.nombre); });

}  // namespace
}  // namespace vardes::ui::prueba
