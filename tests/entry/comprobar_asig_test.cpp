// The rules of the subject-line check: each case starts from the clean data
// set (line 1 in slot 0), adds the lines that break one rule and expects
// exactly the rows of that rule, with their messages, positions and columns.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "prueba_comprobacion.h"

namespace vardes::prueba {
namespace {

// Runs ComprobarAsig, the check of the subject lines, on small models held in memory and compares
// the error rows it leaves. Most rules are table-driven: a case holds a name, a function that
// alters the model and the rows expected, and the one TEST_P body takes three tables through the
// same steps. Helpers build the lines by changing a clean one, so a case states just what differs.
// The order is fixed: week columns, then the case's changes, then the check, then the comparison.
// The plain tests at the end cover what the tables cannot express: flags, counts, positions,
// trimming and the check of a single line.
struct CasoLinea {
  const char* nombre;
  std::function<void(Modelo&)> preparar;
  std::vector<FilaError> esperadas;
};

// GoogleTest finds this by argument lookup when it prints a parameter; without it a failing case
// would be shown as raw bytes instead of by name.
void PrintTo(const CasoLinea& c, std::ostream* os) {
  *os << c.nombre;
}

// The position counts from 0 while the message counts from 1, so the line in slot 1 is written as
// "línea nº 2" with linea 1. The item tells the column: 0 in the subject cases, 1 for the group, 2
// for the teacher, 3 for the room, 8 for connections.
FilaError A(std::string texto, int linea, int item) {
  return {std::move(texto), "ASIG", linea, item};
}

// A line that changes the clean one of G2 (slot 1 when it is the first added).
int Linea(Modelo& m, const std::function<void(DatosLinea&)>& cambiar) {
  // Each call starts from a new clean line, so two calls give two independent lines. The slot
  // returned lets a case go on to write fields of ListaAsig directly, such as Tipo or a second
  // room.
  DatosLinea d = LineaLimpia();
  cambiar(d);
  return NuevaLinea(m, d);
}

// An empty fixture is enough: it exists so that the three INSTANTIATE lines can feed their tables
// to one test body.
class ReglasLinea : public ::testing::TestWithParam<CasoLinea> {};

TEST_P(ReglasLinea, WritesExactlyTheRowsOfTheRule) {
  Comprobado c;
  // Must come before the case's own changes: a case that shortens the week has to call it again,
  // or set Columnas by hand, to get the number it wants.
  ColumnasSemana(*c.m);
  GetParam().preparar(*c.m);
  c.datos.ComprobarAsig();
  // The vectors are compared whole, so order and repeats count, and a row from some other rule
  // fails the case too. Fallos leaves out the heading row, which is why a clean case can expect an
  // empty list.
  EXPECT_EQ(Fallos(c.errores, "ASIG"), GetParam().esperadas);
  // The flag must agree with the rows: 0 for a clean case, 1 as soon as one fault is expected,
  // however many there are.
  EXPECT_EQ(c.errores.ErroresEnAsig, GetParam().esperadas.empty() ? 0 : 1);
}

// The result becomes part of the test's name, so GoogleTest needs it to be unique within a table
// and made of ASCII letters, digits or underscores. A space or hyphen in a case name would break
// the registration.
std::string Nombre(const ::testing::TestParamInfo<CasoLinea>& i) {
  return i.param.nombre;
}

// ---------------------------------------------------------------- rules 1-13

const CasoLinea kNombresYSesiones[] = {
    {"CleanLine", [](Modelo& m) { Linea(m, [](DatosLinea&) {}); }, {}},
    {"R1UnknownSubject",
     [](Modelo& m) { Linea(m, [](DatosLinea& d) { d.asig = "FIS"; }); },
     {A("Asignatura desconocida en línea nº 2", 1, 0)}},
    {"R1EmptySubject",
     [](Modelo& m) { Linea(m, [](DatosLinea& d) { d.asig = ""; }); },
     {A("Asignatura desconocida en línea nº 2", 1, 0)}},
    {"R2UnknownActivity",
     [](Modelo& m) { text::copyToField(m.ListaAsig[Linea(m, [](DatosLinea&) {})].Activ, "XX"); },
     {A("Actividad desconocida en línea nº 2", 1, 0)}},
    {"R2SubjectNotMarkedAsActivity",
     [](Modelo& m) { text::copyToField(m.ListaAsig[Linea(m, [](DatosLinea&) {})].Activ, "LEN"); },
     {A("Actividad desconocida en línea nº 2", 1, 0)}},
    {"R2ActivityMarked",
     [](Modelo& m) {
       // The mark belongs to the subject record, not to the line. The case above writes the same
       // "LEN" on the line without the mark and gets the rule 2 row.
       m.ListaNomAsg[1].Activ = 1;
       text::copyToField(m.ListaAsig[Linea(m, [](DatosLinea&) {})].Activ, "LEN");
     },
     {}},
    {"R3UnknownGroup",
     [](Modelo& m) { Linea(m, [](DatosLinea& d) { d.grup = "G9"; }); },
     {A("Grupo desconocido en línea nº 2", 1, 1)}},
    {"R4UnknownTeacher",
     [](Modelo& m) { Linea(m, [](DatosLinea& d) { d.prof = "T9"; }); },
     {A("Profesor desconocido en línea nº 2", 1, 2)}},
    {"R4AndR5PatternMatchingNoTeacher",
     [](Modelo& m) { Linea(m, [](DatosLinea& d) { d.prof = "P*"; }); },
     {A("Profesor desconocido en línea nº 2", 1, 2),
      A("Profesor indeterminado (prohibido 'P*' p.ej.) en línea nº 2", 1, 2)}},
    {"R5PatternMatchingATeacher",
     [](Modelo& m) { Linea(m, [](DatosLinea& d) { d.prof = "T*"; }); },
     {A("Profesor indeterminado (prohibido 'P*' p.ej.) en línea nº 2", 1, 2)}},
    {"R6IndeterminateTeacherWithoutGroup",
     [](Modelo& m) {
       // Both fields have to change: "*" is accepted when the line has a group and a
       // subjects-of-teachers row, as the first case of rules 32-36 shows. Without a group, rule 6
       // alone answers and no rule 34 row is expected.
       Linea(m, [](DatosLinea& d) {
         d.prof = "*";
         d.grup = "";
       });
     },
     {A("Profesor indeterminado y sin grupo en línea nº 2", 1, 2)}},
    {"R7GroupPattern",
     [](Modelo& m) { Linea(m, [](DatosLinea& d) { d.grup = "G*"; }); },
     {A("Grupo indeterminado (prohibido 'G*' p.ej.) en línea nº 2", 1, 1)}},
    {"R8OneRowPerUnknownRoom",
     [](Modelo& m) {
       // R9 and R8 do not exist and R1 does, so two rows are due. They are equal because the
       // message names the line and not the room.
       const int i = Linea(m, [](DatosLinea& d) { d.aula = "R9"; });
       text::copyToField(m.ListaAsig[i].Aula[1], "R1");
       text::copyToField(m.ListaAsig[i].Aula[3], "R8");
     },
     {A("Aula desconocida en línea nº 2", 1, 3), A("Aula desconocida en línea nº 2", 1, 3)}},
    {"R9NoHours",
     [](Modelo& m) {
       // The sessions are emptied along with the hours so that both totals are zero; otherwise the
       // line would also break rule 11.
       Linea(m, [](DatosLinea& d) {
         d.nhoras = "0";
         d.sesi = "";
       });
     },
     {A("Nº de horas incorrecto en línea nº 2", 1, 4)}},
    {"R9MoreHoursThanTheWeek",
     [](Modelo& m) {
       // The week has 1 x 2 = 2 hours and the line asks for 3. Its sessions, 2 + 1, do add up to
       // 3, so the size of the week is the one thing wrong.
       m.Dias = 1;
       m.Horas = 2;
       Linea(m, [](DatosLinea& d) {
         d.nhoras = "3";
         d.sesi = "21";
       });
     },
     {A("Nº de horas incorrecto en línea nº 2", 1, 4)}},
    {"R10TwoHalvesInARow",
     [](Modelo& m) { Linea(m, [](DatosLinea& d) { d.sesi = "1\xBD\xBD"; }); },
     {A("En sesiones. Antes del '½' debe haber un número (0,1,2..)", 1, 4)}},
    // The pattern the data entry proposes for half an hour.
    {"R10LoneHalfHourIsASession",
     [](Modelo& m) {
       // \xBD is the single byte for ½ in Windows-1252. With nothing before it, it counts as half
       // an hour, so 0.5 hours equal 0.5 in sessions and no row is due.
       Linea(m, [](DatosLinea& d) {
         d.nhoras = "\xBD";
         d.sesi = "\xBD";
       });
     },
     {}},
    {"R10HalfBeforeOneIsAHalfHourSession",
     [](Modelo& m) {
       // The literal is split because a hexadecimal escape takes in all the hex digits that
       // follow: "\xBD1" would be one value too large for a char. The sessions are ½ and 1, 1.5 in
       // all against the clean line's 2 hours, so rule 11 answers and rule 10 does not.
       Linea(m, [](DatosLinea& d) {
         d.sesi =
             "\xBD"
             "1";
       });
     },
     {A("Total de sesiones diferente de nº de horas. Línea nº 2", 1, 5)}},
    {"R11SessionsBelowHours",
     [](Modelo& m) {
       // One session of 2 against 3 hours; the hours themselves fit the week, so rule 9 stays
       // quiet.
       Linea(m, [](DatosLinea& d) {
         d.nhoras = "3";
         d.sesi = "2";
       });
     },
     {A("Total de sesiones diferente de nº de horas. Línea nº 2", 1, 5)}},
    {"R11ThreeHoursAsTwoAndOne",
     [](Modelo& m) {
       Linea(m, [](DatosLinea& d) {
         d.nhoras = "3";
         d.sesi = "21";
       });
       Linea(m, [](DatosLinea& d) {
         d.nhoras = "3";
         d.sesi = "12";
       });
     },
     {}},
    // A dot is no session: "3." is three hours, not two.
    {"R11DotCountsNothing",
     [](Modelo& m) { Linea(m, [](DatosLinea& d) { d.sesi = "3."; }); },
     {A("Total de sesiones diferente de nº de horas. Línea nº 2", 1, 5)}},
    {"R12FifteenSessions",
     [](Modelo& m) {
       // Fifteen sessions of one hour add up to the 15 hours, so rule 11 holds and just the number
       // of sessions, one over 14, is at fault.
       Linea(m, [](DatosLinea& d) {
         d.nhoras = "15";
         d.sesi = "111111111111111";
       });
     },
     {A("Demasiadas sesiones (más de 14) en línea nº 2", 1, 5)}},
    {"R12FourteenSessions",
     [](Modelo& m) {
       // The other side of the limit: exactly 14 sessions are accepted.
       Linea(m, [](DatosLinea& d) {
         d.nhoras = "14";
         d.sesi = "11111111111111";
       });
     },
     {}},
    {"R13WrongType",
     [](Modelo& m) { m.ListaAsig[Linea(m, [](DatosLinea&) {})].Tipo = 'X'; },
     {A("Tipo incorrecto (' ' o 'G' o 'B') en línea nº 2", 1, 6)}},
    {"R13TypesGAndB",
     [](Modelo& m) {
       // Linea runs twice, so the two types sit on separate lines, nº 2 and nº 3.
       m.ListaAsig[Linea(m, [](DatosLinea&) {})].Tipo = 'G';
       m.ListaAsig[Linea(m, [](DatosLinea&) {})].Tipo = 'B';
     },
     {}},
};
// The prefix keeps the three tables apart in the full name, which reads like
// Reglas1a13/ReglasLinea.WritesExactlyTheRowsOfTheRule/R9NoHours.
INSTANTIATE_TEST_SUITE_P(Reglas1a13, ReglasLinea, ::testing::ValuesIn(kNombresYSesiones), Nombre);

// ---------------------------------------------------------------- rules 14-31

// A line in connection `ncon` (or none, -1) and flexible connection `flex` at
// `nivel`, with connected sessions `sesicon`.
int Conectada(Modelo& m, int ncon, int flex, int nivel, const char* sesicon = "2") {
  // Hours and sessions stay those of the clean line, one session of 2, which the default sesicon
  // "2" matches. A case passes "" when the connected sessions themselves must be missing.
  return Linea(m, [&](DatosLinea& d) {
    d.ncon = ncon;
    d.nconflex = flex;
    d.nivel = nivel;
    d.sesicon = sesicon;
  });
}

// Rows are expected line by line, and within a line in the order of the rules. A case that breaks
// a rule on two lines therefore lists what belongs to nº 2 before what belongs to nº 3.
const CasoLinea kConexiones[] = {
    {"CleanConnections",
     [](Modelo& m) {
       Conectada(m, 3, -1, -1);
       Conectada(m, 3, -1, -1);
       Conectada(m, -1, 5, 1);
       Conectada(m, -1, 5, 2);
     },
     {}},
    {"R14ConnectionOutOfRange",
     [](Modelo& m) { Conectada(m, 1000, -1, -1); },
     {A("Nº de conexión incorrecto (nº con<1 o nº con>999) en línea nº 2", 1, 8)}},
    {"R14ConnectionZero",
     [](Modelo& m) { Conectada(m, 0, -1, -1); },
     {A("Nº de conexión incorrecto (nº con<1 o nº con>999) en línea nº 2", 1, 8)}},
    {"R15FlexibleOutOfRange",
     [](Modelo& m) { Conectada(m, -1, 1000, 1); },
     {A("Nº de conexión flexible incorrecto (nº con<1 o nº con>999) en línea nº 2", 1, 8)}},
    {"R16LevelAboveTwenty",
     [](Modelo& m) { Conectada(m, -1, 5, 25); },
     {A("Nivel de conexión incorrecto (nivel<1 o nivel>5) en línea nº 2", 1, 8)}},
    {"R16LevelZeroFromADataFile", [](Modelo& m) { Conectada(m, -1, 5, 0); }, {}},
    {"R17LevelWithoutFlexible",
     [](Modelo& m) { Conectada(m, -1, -1, 1, ""); },
     {A("Hay nivel de conexión sin nº de conexión flexible en línea nº 2", 1, 8)}},
    {"R18FlexibleWithoutLevel",
     [](Modelo& m) { Conectada(m, -1, 5, -1); },
     {A("Nº de conexión flexible sin nivel en línea nº 2", 1, 8)}},
    {"R19DotsInFlexible",
     [](Modelo& m) { Conectada(m, -1, 5, 1, "2."); },
     {A("No se puede poner puntos en conexión flexible - línea nº 2", 1, 8)}},
    // Rule 20 cannot break alone: its lines also break rules 24, 25 and 29.
    {"R20SameLevelInTheFlexibleOfTheSameNumber",
     [](Modelo& m) {
       // Number 5 is both the ordinary and the flexible connection of two lines at level 1. Each
       // line gives four rows, from rules 20, 24, 25 and 29 in that order; 24 and 29 share one
       // message, hence the repeated text.
       Conectada(m, 5, 5, 1);
       Conectada(m, 5, 5, 1);
     },
     {A("Igual nivel en la conexión 5 dentro de conexión flexible 5 en línea nº 2", 1, 8),
      A("Conexión 5 usada como conexión normal y como conexión flexible en línea nº 2", 1, 8),
      A("Dos asignaturas del mismo nivel conectadas en conexión flexible 5 en línea nº 2", 1, 8),
      A("Conexión 5 usada como conexión normal y como conexión flexible en línea nº 2", 1, 8),
      A("Igual nivel en la conexión 5 dentro de conexión flexible 5 en línea nº 3", 2, 8),
      A("Conexión 5 usada como conexión normal y como conexión flexible en línea nº 3", 2, 8),
      A("Dos asignaturas del mismo nivel conectadas en conexión flexible 5 en línea nº 3", 2, 8),
      A("Conexión 5 usada como conexión normal y como conexión flexible en línea nº 3", 2, 8)}},
    // One day of 6 hours: 6 columns; each line brings 4 hours to level 1.
    {"R21LevelOverFullFromTheSecondLine",
     [](Modelo& m) {
       // The test body worked out the columns for the longer week, so ColumnasSemana has to run
       // again after Dias changes.
       m.Dias = 1;
       ColumnasSemana(m);
       for (int k = 0; k < 2; ++k)
         Linea(m, [](DatosLinea& d) {
           d.nhoras = "4";
           d.sesi = "4";
           d.nconflex = 2;
           d.nivel = 1;
           d.sesicon = "4";
         });
     },
     {A("Demasiadas horas en el nivel 1 de la conexión flexible 2 en línea nº 3", 2, 8)}},
    // 7 half hours with whole-hour sessions are 3.5 units: more than 3 columns.
    {"R21HalfHoursCompareWithoutRounding",
     [](Modelo& m) {
       // One day of 4 hours leaves room for the line's 3½ hours, so rule 9 stays quiet. Cutting
       // 3.5 down to 3 would make it fit the 3 columns and lose the row.
       m.Dias = 1;
       m.Horas = 4;
       Linea(m, [](DatosLinea& d) {
         d.nhoras = "3\xBD";
         d.sesi = "3\xBD";
         d.nconflex = 2;
         d.nivel = 1;
         d.sesicon = "3\xBD";
       });
       // Indexed by the connection number, the same 2 that the line has in nconflex.
       m.ListaConexiones[2].Columnas = 3;  // kept from before the hours changed
     },
     {A("Demasiadas horas en el nivel 1 de la conexión flexible 2 en línea nº 2", 1, 8)}},
    {"R22IndeterminateTeacherInFlexible",
     [](Modelo& m) {
       // Without this subjects-of-teachers row the "*" teacher would also break rule 34, and the
       // case expects the rule 22 row alone.
       NuevaAsigProf(m, "MAT", "1ESO", "1", {{"T1", 1}});
       Linea(m, [](DatosLinea& d) {
         d.prof = "*";
         d.nconflex = 5;
         d.nivel = 1;
         d.sesicon = "2";
       });
     },
     {A("Profesor indeterminado usado en conexión flexible en línea nº 2", 1, 8)}},
    {"R23TwoRoomsInFlexible",
     [](Modelo& m) { text::copyToField(m.ListaAsig[Conectada(m, -1, 5, 1)].Aula[1], "R1"); },
     {A("Aula indeterminada o alternativa usada en Conexión Flexible en línea nº 2.", 1, 8)}},
    {"R23RoomPatternInFlexible",
     [](Modelo& m) { text::copyToField(m.ListaAsig[Conectada(m, -1, 5, 1)].Aula[0], "R*"); },
     {A("Aula indeterminada o alternativa usada en Conexión Flexible en línea nº 2.", 1, 8)}},
    // Connection 5 is the ordinary one of line 2 and the flexible one of line 3.
    {"R24AndR29OrdinaryNumberUsedAsFlexible",
     [](Modelo& m) {
       Conectada(m, 5, 6, 1);
       Conectada(m, 8, 5, 1);
     },
     {A("Conexión 5 usada como conexión normal y como conexión flexible en línea nº 2", 1, 8),
      A("Conexión 5 usada como conexión normal y como conexión flexible en línea nº 3", 2, 8)}},
    {"R25TwoLinesOfOneLevel",
     [](Modelo& m) {
       // Sharing ordinary connection 7 is what ties the two lines together, and both are at level
       // 1. The fault is mutual, so each line gets its row.
       Conectada(m, 7, 5, 1);
       Conectada(m, 7, 5, 1);
     },
     {A("Dos asignaturas del mismo nivel conectadas en conexión flexible 5 en línea nº 2", 1, 8),
      A("Dos asignaturas del mismo nivel conectadas en conexión flexible 5 en línea nº 3", 2, 8)}},
    {"R26DifferentSessionSums",
     [](Modelo& m) {
       // The levels differ, which keeps rule 25 quiet. The connected sessions add up to 2 on one
       // line and 1 on the other; the second line has sessions "11" so that its "1" is a real
       // session and the total is still 2 hours.
       Conectada(m, 7, 5, 1, "2");
       Linea(m, [](DatosLinea& d) {
         d.sesi = "11";
         d.ncon = 7;
         d.nconflex = 5;
         d.nivel = 2;
         d.sesicon = "1";
       });
     },
     {A("Dos asig. conectadas en conex. flexible deben tener el mismo nº de sesiones. Línea nº 2", 1, 8),
      A("Dos asig. conectadas en conex. flexible deben tener el mismo nº de sesiones. Línea nº 3", 2, 8)}},
    {"R27AndR28ConnectionInAndOutOfFlexible",
     [](Modelo& m) {
       Conectada(m, 5, 2, 1);
       Conectada(m, 5, -1, -1);
     },
     {A("Conex. normal 5 usada dentro y fuera de conex. flexible 2. Línea nº 2", 1, 8),
      A("Conex. normal 5 usada dentro y fuera de conex. flexible 2. Línea nº 2", 1, 8)}},
    {"R27ConnectionInTwoFlexibles",
     [](Modelo& m) {
       // Being in another flexible connection counts as being outside this one, so each line is
       // reported with its own flexible number, 2 and then 3.
       Conectada(m, 5, 2, 1);
       Conectada(m, 5, 3, 2);
     },
     {A("Conex. normal 5 usada dentro y fuera de conex. flexible 2. Línea nº 2", 1, 8),
      A("Conex. normal 5 usada dentro y fuera de conex. flexible 3. Línea nº 3", 2, 8)}},
    {"R29FlexibleNumberUsedAsOrdinary",
     [](Modelo& m) {
       Conectada(m, 5, -1, -1);
       Conectada(m, -1, 5, 1);
     },
     {A("Conexión 5 usada como conexión normal y como conexión flexible en línea nº 3", 2, 8)}},
    {"R30ConnectionWithoutSessions",
     [](Modelo& m) { Conectada(m, 5, -1, -1, ""); },
     {A("Hay nº de conexión y no hay sesiones conectadas en línea nº 2", 1, 8)}},
    {"R31SessionsWithoutConnection",
     [](Modelo& m) { Conectada(m, -1, -1, -1, "2"); },
     {A("Hay sesiones conectadas y no hay nº de conexión en línea nº 2", 1, 8)}},
};
INSTANTIATE_TEST_SUITE_P(Reglas14a31, ReglasLinea, ::testing::ValuesIn(kConexiones), Nombre);

// ---------------------------------------------------------------- rules 32-36

// A line of the indeterminate teacher in G1 with its subjects-of-teachers row.
int Indeterminada(Modelo& m, const std::function<void(DatosLinea&)>& cambiar) {
  // The row has to match the line's subject and the course of G1, or rule 34 would answer in each
  // case built here. The case's own change runs last, so it can override the teacher and the group
  // set before it.
  NuevaAsigProf(m, "MAT", "1ESO", "1", {{"T1", 1}});
  return Linea(m, [&](DatosLinea& d) {
    d.prof = "*";
    d.grup = "G1";
    cambiar(d);
  });
}

// Ordinary connection 5 with no flexible one: the rules on flexible connections do not come in,
// and the three texts decide the result.
int ConSesiones(Modelo& m, const char* nhoras, const char* sesi, const char* sesicon) {
  return Linea(m, [&](DatosLinea& d) {
    d.nhoras = nhoras;
    d.sesi = sesi;
    d.ncon = 5;
    d.sesicon = sesicon;
  });
}

// Each connected session has to pair with a session of the line: "21" takes a 2 and a 1 out of
// "2211", while "3" finds no partner. Dots are skipped but do not count as sessions, so "..." is a
// fault. Parentheses must close and hold something, and their rows go to column 2 instead of 8.
const CasoLinea kSesionesConectadas[] = {
    {"IndeterminateTeacherWithItsRow", [](Modelo& m) { Indeterminada(m, [](DatosLinea&) {}); }, {}},
    {"R32ConnectedSessionsBelowHours",
     [](Modelo& m) {
       // The connected "1" is one of the sessions "11", so rule 33 holds; what fails is 1
       // connected hour against 2. That comparison depends on the "*" teacher: with the clean
       // line's own teacher, "21" out of 6 hours is accepted.
       Indeterminada(m, [](DatosLinea& d) {
         d.sesi = "11";
         d.ncon = 5;
         d.sesicon = "1";
       });
     },
     {A("Total de sesiones conectadas diferente de nº de horas (y profesor *). Línea nº 2", 1, 5)}},
    {"R33ConnectedSessionsTakenFromTheSessions", [](Modelo& m) { ConSesiones(m, "6", "2211", "21"); }, {}},
    {"R33ConnectedSessionNotAmongTheSessions",
     [](Modelo& m) { ConSesiones(m, "6", "2211", "3"); },
     {A("Sesiones de conexión incorrectas en línea nº 2", 1, 8)}},
    {"R33OnlyDots",
     [](Modelo& m) { ConSesiones(m, "6", "2211", "..."); },
     {A("Sesiones de conexión incorrectas en línea nº 2", 1, 8)}},
    {"R33DotsAndMissingSession",
     [](Modelo& m) { ConSesiones(m, "2", "2", ".3"); },
     {A("Sesiones de conexión incorrectas en línea nº 2", 1, 8)}},
    {"R33HalfHourSessionPairs",
     [](Modelo& m) {
       // Two sessions of 1½ make the 3 hours. The dot is skipped and the 1½ after it pairs with
       // one of them. The next case shows that the half is not dropped: 1½ finds no partner among
       // sessions of one hour.
       ConSesiones(m, "3",
                   "1\xBD"
                   "1\xBD",
                   ".1\xBD");
     },
     {}},
    {"R33HalfHourAgainstWholeHour",
     [](Modelo& m) { ConSesiones(m, "3", "111", "1\xBD"); },
     {A("Sesiones de conexión incorrectas en línea nº 2", 1, 8)}},
    {"R34NoRowForTheIndeterminateTeacher",
     [](Modelo& m) {
       // Written with Linea and not Indeterminada, so that no subjects-of-teachers row is added.
       Linea(m, [](DatosLinea& d) {
         d.prof = "*";
         d.grup = "G1";
       });
     },
     {A("Profesor '*' no definido en asig. de profesores en línea nº 2", 1, 8)}},
    {"R34OneRowPerGroupOfTheAbbreviation",
     [](Modelo& m) {
       // Two groups now share the abbreviation G1, one of 1ESO and one of 2ESO. The row that
       // Indeterminada adds covers 1ESO, so the line still lacks the one for 2ESO.
       text::copyToField(m.ListaGrupos[1].Abrev, "G1");
       DatosGrupo(m.ListaGrupos[1], "2ESO", "2", "A");
       Indeterminada(m, [](DatosLinea&) {});
     },
     {A("Profesor '*' no definido en asig. de profesores en línea nº 2", 1, 8)}},
    {"R35UnclosedParenthesis",
     [](Modelo& m) { ConSesiones(m, "3", "21", "(21"); },
     {A("Falta cierre de paréntesis en línea nº 2", 1, 2)}},
    {"R36EmptyParentheses",
     [](Modelo& m) { ConSesiones(m, "2", "2", "2()"); },
     {A("Paréntesis vacío en línea nº 2", 1, 2)}},
    {"R35R36Parenthesised", [](Modelo& m) { ConSesiones(m, "3", "21", "(21)"); }, {}},
};
INSTANTIATE_TEST_SUITE_P(Reglas32a36, ReglasLinea, ::testing::ValuesIn(kSesionesConectadas), Nombre);

// ---------------------------------------------------------------- the check

TEST(ComprobarAsig, HalfHoursSwitchMediasHorasOn) {
  Comprobado c;
  Linea(*c.m, [](DatosLinea& d) {
    d.nhoras = "1\xBD";
    d.sesi = "1\xBD";
  });
  // MediasHoras is set by the check itself when it meets a ½, so it can be relied on only after
  // this call.
  c.datos.ComprobarAsig();
  EXPECT_TRUE(Fallos(c.errores, "ASIG").empty());
  EXPECT_EQ(c.m->MediasHoras, 1);
}

TEST(ComprobarAsig, WholeHoursLeaveMediasHorasAsItWas) {
  Comprobado c;
  c.datos.ComprobarAsig();
  EXPECT_EQ(c.m->MediasHoras, 0);
  // Starting from 1 shows that whole hours do not switch the flag off: it stays on once set.
  c.m->MediasHoras = 1;
  c.datos.ComprobarAsig();
  EXPECT_EQ(c.m->MediasHoras, 1);
}

TEST(ComprobarAsig, HeaderRowAlwaysAndWithoutSettingTheFlags) {
  Comprobado c;
  c.datos.ComprobarAsig();
  // The heading has -1 in both positions, which tells it from a fault, and it leaves HayErrores
  // and ErroresEnAsig at 0.
  const std::vector<FilaError> esperadas = {{"EN ASIGNATURAS", "ASIG", -1, -1}};
  EXPECT_EQ(c.errores.Filas(), esperadas);
  EXPECT_EQ(c.m->HayErrores, 0);
  EXPECT_EQ(c.errores.ErroresEnAsig, 0);
}

TEST(ComprobarAsig, RecountsLinesAndSkipsFreeSlots) {
  Comprobado c;
  Linea(*c.m, [](DatosLinea& d) { d.asig = "X1"; });
  Linea(*c.m, [](DatosLinea& d) { d.asig = "X2"; });
  // Positions skip the free slot: slot 2 becomes line nº 2, position 1, so the row left is the one
  // for "X2". NumAsig still comes back as 3, since the free slot lies before the last line in use.
  c.m->ListaAsig[1].Id = VACIO;  // deleted: no row, no position
  c.m->NumAsig = 7;
  c.datos.ComprobarAsig();
  EXPECT_EQ(c.m->NumAsig, 3);
  const std::vector<FilaError> esperadas = {A("Asignatura desconocida en línea nº 2", 1, 0)};
  EXPECT_EQ(Fallos(c.errores, "ASIG"), esperadas);
}

TEST(ComprobarAsig, TrailingBlanksAreRemovedBeforeComparing) {
  Comprobado c;
  // Both names exist once trimmed. The last expectation reads the record, so the blanks are gone
  // from the data and not just from a copy made to compare.
  const int i = Linea(*c.m, [](DatosLinea& d) {
    d.asig = "MAT  ";
    d.grup = "G2 ";
  });
  c.datos.ComprobarAsig();
  EXPECT_TRUE(Fallos(c.errores, "ASIG").empty());
  EXPECT_STREQ(c.m->ListaAsig[i].Asig, "MAT");
}

TEST(ComprobarAsig, TheKeyRecordsGetThePositions) {
  Comprobado c;
  Preparacion p;
  Linea(*c.m, [](DatosLinea&) {});
  // The key records must exist before the check can write positions into them, hence ASSERT. Their
  // N counts from 1: slot 0 gets 1 and slot 1 gets 2.
  ASSERT_EQ(Claves(*c.m, p), 1);
  c.datos.ComprobarAsig();
  EXPECT_EQ(c.m->ListaClavesAsig[0].N, 1);
  EXPECT_EQ(c.m->ListaClavesAsig[1].N, 2);
}

TEST(ComprobarAsig, OffWritesNothing) {
  Comprobado c;
  // With the switch at 0 the unknown subject goes unreported and not even the heading is written.
  c.m->ComprobacionActiva = 0;
  Linea(*c.m, [](DatosLinea& d) { d.asig = "XX"; });
  EXPECT_EQ(c.datos.ComprobarAsig(), 0);
  EXPECT_TRUE(c.errores.Filas().empty());
}

TEST(ComprobarAsig, OneLineOnItsOwn) {
  Comprobado c;
  Linea(*c.m, [](DatosLinea& d) { d.asig = "XX"; });
  Linea(*c.m, [](DatosLinea& d) { d.prof = "T9"; });
  // The full pass goes over the lines in order first; the list is then emptied so that what
  // remains comes from the single-line call.
  c.datos.ComprobarAsig();
  c.errores.VaciarErrores();
  EXPECT_EQ(c.datos.ComprobarRegAsig(2), 1);
  const std::vector<FilaError> esperadas = {A("Profesor desconocido en línea nº 3", 2, 2)};
  EXPECT_EQ(c.errores.Filas(), esperadas);
  // The result speaks for the line asked about: the clean slot 0 gives 0 although other lines have
  // faults.
  EXPECT_EQ(c.datos.ComprobarRegAsig(0), 0);
}

}  // namespace
}  // namespace vardes::prueba
