// A short seeded walk through the main window on every run of the tests:
// commands of the menus and tool buttons and edits of the data, each through
// the real widgets, with the data set judged after every step by the check
// with no exemptions (bench/bench_paseo.cpp walks as long as asked).
#include <gtest/gtest.h>
#include <cstdlib>

#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/shell/paseo/paseo.h"
#include "tests/support/temp_dir.h"

namespace vardes::ui::paseo {
namespace {

// A walk: its seed, its steps and, when given, the only kinds it takes
// (kTodos: every kind up to the department exchange, that one too, as the
// walks found with it took; kCada: every kind, those added later too).
const char* const kTodos = "*";
const char* const kCada = "**";
struct Recorrido {
  uint32_t semilla;
  int pasos;
  std::vector<const char*> solo = {};
};

void PrintTo(const Recorrido& r, std::ostream* os) {
  *os << "semilla " << r.semilla << ", " << r.pasos << " pasos";
}

void Andar(const Recorrido& recorrido) {
  test::TempDir programa, datos;
  OpcionesPaseo o;
  o.Semilla = recorrido.semilla;
  o.Pasos = recorrido.pasos;
  if (!recorrido.solo.empty()) o.Excluidos.clear();
  if (!recorrido.solo.empty())
    for (int k = 0; k < NUM_TIPOS_PASO; ++k) {
      bool tomado = false;
      for (const char* t : recorrido.solo)
        tomado = tomado || (t == kTodos && k < NUM_TIPOS_PRIMEROS) || t == kCada ||
                 TipoDeNombre(t) == static_cast<TipoPaso>(k);
      if (!tomado) o.Excluidos.insert(static_cast<TipoPaso>(k));
    }
  std::string registro;
  o.Registro = [&](int n, const std::string& texto) { registro += std::to_string(n) + ": " + texto + "\n"; };
  const ResultadoPaseo r = Pasear(o, programa.path(), datos.path());
  if (r.Fallo) ADD_FAILURE() << registro << "\n" << TextoFallo(o, *r.Fallo);
  EXPECT_EQ(r.Pasos, recorrido.pasos);
}

class PaseoDeOrdenes : public ::testing::TestWithParam<Recorrido> {};

TEST_P(PaseoDeOrdenes, CadaPasoDejaLosDatosEnteros) {
  Andar(GetParam());
}

// Walks that pass on the program as it is: four take every kind of step (up
// to the step before the first fault they find); the others take a few kinds
// longer.
INSTANTIATE_TEST_SUITE_P(
    Semillas, PaseoDeOrdenes,
    ::testing::Values(
        Recorrido{9, 72}, Recorrido{49, 57}, Recorrido{54, 47}, Recorrido{52, 25},
        Recorrido{1, 45, {"MoverAMano", "EntrarHorario"}},
        Recorrido{2, 60, {"Combinar", "BotonSolucion", "SalvarReabrir"}},
        Recorrido{3, 40, {"TeclaDisponibilidad", "SalvarReabrir"}}, Recorrido{1, 60, {"AtajoEnCaja"}},
        // A run after a reopen changed what a save writes, unmarked.
        Recorrido{6001,
                  60,
                  {"Orden", "Generar", "FichaRegistro", "SalvarReabrir", "EntrarHorario", "DialogoLleno",
                   "SegundoMarco", "ComentarioDatos"}},
        // A record renamed under a reassignment is the same record.
        Recorrido{7044, 16},
        // A department's planning out to its program and back, now or steps later.
        Recorrido{9341,
                  30,
                  {"Departamento", "SalvarReabrir", "Disponibilidad", "CeldaLinea", "EntrarHorario", "FichaRegistro"}},
        // A line deleted for later is forgotten with the data set read again.
        Recorrido{1, 15, {"CorteDiferido", "SalvarReabrir", "Combinar"}},
        // A full run places every session anew, reassignments gone.
        Recorrido{1, 6, {"ReasignarSesion", "Generar", "EntrarHorario"}},
        // A reassignment goes with the teacher or room it was given to.
        Recorrido{8, 11, {"ReasignarSesion", "BorrarRegistro"}},
        Recorrido{11, 19, {"ReasignarSesion", "BorrarRegistro"}},
        // A full run from a command pressed with a code typed and not confirmed.
        Recorrido{7602, 22, {kTodos}},
        // An open cancelled keeps what was deleted recoverable, with its cells.
        Recorrido{7822, 4, {kTodos}}, Recorrido{7881, 96, {kTodos}},
        // A "B" block beside one of another kind already broke the rule: its
        // line made blank breaks nothing new.
        Recorrido{8747, 96, {kTodos}},
        // With new names barred, the lines page keeps "Recuperar línea" on, as
        // it is built to, after a reopen forgot the deleted line.
        Recorrido{8857, 90, {kTodos}},
        // Printouts with values out of range typed and read back as PDF, dialogs
        // with every number box out of range, a language switch and back, the
        // comments page with patterns and empty memos, unknown codes in the
        // session editor.
        Recorrido{9601,
                  12,
                  {"ImprimirHorario", "ValoresFuera", "CambioIdioma", "Comentarios", "CodigosEditor", "EntrarHorario"}},
        // Groups, subjects and rooms renamed, hours inserted and deleted, the
        // timetable exported to Yedra and read back.
        Recorrido{13101, 25, {"ExportarYedra", "Estructura"}}),
    [](const ::testing::TestParamInfo<Recorrido>& i) {
      return "Semilla" + std::to_string(i.param.semilla) + "_" + std::to_string(i.index);
    });

// A school with flexible connections: their number, a line's level and its
// connected sessions edited on placed lines, their distribution panel, hand
// moves; digits typed into "Sesiones"; record pages sorted, the error list
// read.
INSTANTIATE_TEST_SUITE_P(
    Flexibles, PaseoDeOrdenes,
    ::testing::Values(Recorrido{
        9702, 12, {"ConexionFlexible", "DigitoSesiones", "OrdenarRegistros", "MoverAMano", "EntrarHorario"}}),
    [](const ::testing::TestParamInfo<Recorrido>& i) {
      return "Semilla" + std::to_string(i.param.semilla) + "_" + std::to_string(i.index);
    });

// Swaps of hours and permutations confirmed in half hours, rooms widened to
// patterns and lists and their capacity lowered under placed classes, and
// merges of files whose classes share cells.
INSTANTIATE_TEST_SUITE_P(Aulas, PaseoDeOrdenes,
                         ::testing::Values(Recorrido{15501, 8, {"Intercambiar", "Permutar", "EntrarHorario"}},
                                           Recorrido{15504, 6, {"AulaAmpliada", "CapacidadAula", "EntrarHorario"}},
                                           Recorrido{15506, 4, {"CombinarSolapados", "SalvarReabrir"}}),
                         [](const ::testing::TestParamInfo<Recorrido>& i) {
                           return "Semilla" + std::to_string(i.param.semilla) + "_" + std::to_string(i.index);
                         });

// Lines cut or deleted with the week changed before their paste, a cut in
// one grid pasted in the other, keys pressed in boxes clicked with the
// mouse, "Sesiones" emptied on placed lines, an hour inserted and deleted
// again.
const std::vector<const char*> kCortes = {"CorteYSemana",   "CorteEntreRejillas", "AtajoConRaton",
                                          "SesionesVacias", "HoraYVuelta",        "EntrarHorario"};
INSTANTIATE_TEST_SUITE_P(Cortes, PaseoDeOrdenes, ::testing::Values(Recorrido{15001, 16, kCortes}),
                         [](const ::testing::TestParamInfo<Recorrido>& i) {
                           return "Semilla" + std::to_string(i.param.semilla) + "_" + std::to_string(i.index);
                         });

// The walks that find each fault of the generator the walk reaches, by the
// fault's name. Each is pending until its fault is mended: then the walk
// passes and the row is switched on by taking its mark away.
struct Hallazgo {
  const char* falta;
  Recorrido recorrido;
  bool pendiente = true;
};

void PrintTo(const Hallazgo& h, std::ostream* os) {
  *os << h.falta << ": ";
  PrintTo(h.recorrido, os);
}

class HallazgosDelPaseo : public ::testing::TestWithParam<Hallazgo> {};

// PASEO_PENDIENTES=1 walks the pending rows too, to see which a mend fixed.
TEST_P(HallazgosDelPaseo, ElPaseoPasa) {
  if (GetParam().pendiente && !std::getenv("PASEO_PENDIENTES")) GTEST_SKIP() << "pendiente: " << GetParam().falta;
  Andar(GetParam().recorrido);
}

// Each row names the fault its walk finds at its last step (pendiente: the
// fault is not mended yet).
const std::vector<const char*> kConexiones = {"CeldaConexion", "ReemplazarTodo", "EntrarHorario", "SalvarReabrir"};
const std::vector<const char*> kConexionesYAulas = {"AulaPatron", "CeldaConexion", "EntrarHorario"};
const std::vector<const char*> kOrdenes = {"Orden", "Generar", "SalvarReabrir"};
const std::vector<const char*> kDialogos = {"DialogoLleno", "EntrarHorario"};
const std::vector<const char*> kOrdenesYDepartamento = {"Orden", "Generar", "SalvarReabrir", "Departamento"};
const std::vector<const char*> kDepartamentoYOrdenes = {"Departamento", "SalvarReabrir", "Orden"};
const std::vector<const char*> kRegistrosYDepartamento = {"Generar",        "FichaRegistro", "CodigoAjeno",
                                                          "BorrarRegistro", "Estructura",    "SalvarReabrir",
                                                          "EntrarHorario",  "Departamento"};
const std::vector<const char*> kNombres = {"Estructura", "OrdenEdicion"};
const std::vector<const char*> kImprimir = {"ImprimirHorario", "EntrarHorario"};
// Every kind of step but the flexible connections', those added since too.
const std::vector<const char*> kSinFlexibles = {kTodos,          "ImprimirHorario", "ValoresFuera",
                                                "CambioIdioma",  "Comentarios",     "CodigosEditor",
                                                "ExportarYedra", "DigitoSesiones",  "OrdenarRegistros"};
const std::vector<const char*> kArchivos = {"Orden",         "Generar",      "FichaRegistro", "SalvarReabrir",
                                            "EntrarHorario", "DialogoLleno", "SegundoMarco",  "ComentarioDatos"};

INSTANTIATE_TEST_SUITE_P(
    Faltas, HallazgosDelPaseo,
    ::testing::Values(
        // Lines and connections.
        Hallazgo{"SesionesConexionQuitaSinAviso", {5, 35, kConexionesYAulas}, false},
        Hallazgo{"SesionesEnUnaHoraQueNoTenia", {60, 1}, false},
        Hallazgo{"ConexionQuitaCompanerasIntactas", {26, 29}, false},
        Hallazgo{"ConexionQuitaCompanerasIntactasPaginaConex", {4, 15, kConexiones}, false},
        Hallazgo{"DuplicarDesplazaLaOriginal", {27, 1}, false},
        Hallazgo{"SuprimirYRecuperarPierdeElBloque", {18, 15}, false},
        Hallazgo{"SuprimirYRecuperarPierdeUnaSesion", {20, 13}, false},
        Hallazgo{"AsignaturaDosVecesAlDia", {41, 7}, false},
        Hallazgo{"AsignaturaDosVecesAlDiaReemplazarTodo", {37, 5}, false},
        // The clipboard and the keys.
        Hallazgo{"SuprimidaYaNoSeRecupera", {16, 8}, false}, Hallazgo{"EscNoDeshaceLaCaja", {38, 1}, false},
        Hallazgo{"TeclaQueNoEsCodigoCambiaLaCelda", {1, 113}, false},
        Hallazgo{"ComentarioDeDatosRecortado", {58, 14}, false},
        // What the user changed, and the ways out.
        Hallazgo{"ComentarioDeSegundoMarcoPerdido", {50, 4}, false},
        Hallazgo{"ComentarioDeDosMarcosPerdido", {31, 11}, false},
        Hallazgo{"ReorganizarAutomaticamenteSinMarca", {2, 2, kOrdenes}, false},
        Hallazgo{"EstadoGuardadoSinPreguntar", {3, 4}, false},
        // Runs and rebuilds.
        Hallazgo{"ReasignacionPerdidaAlRehacer", {25, 15}, false},
        Hallazgo{"ReasignacionPerdidaAlEditarOtraLinea", {6, 12}, false},
        // Found by the walk, not among the listed faults.
        Hallazgo{"NuevaSolucionSinMarca", {5, 21, kOrdenes}, false},
        Hallazgo{"AnilloDescolocadoPorParametros", {2, 56, kDialogos}, false},
        Hallazgo{"LineaSinGrupoSinSesiones", {9, 73}, false},
        // Found on new seeds, pending.
        Hallazgo{"ConexionQuitaCompanerasAlEntrar", {5001, 7}, false},
        Hallazgo{"CruceCortarPegarAsignaturaDosVeces", {5023, 3}, false},
        Hallazgo{"CruceArrastrarAsignaturaDosVeces", {5101, 3}, false},
        Hallazgo{"CruceArrastrarMasHorasDelProfesor", {5061, 20}, false},
        Hallazgo{"BorrarGrupoSinNombrarLaSesion", {5041, 15}, false},
        Hallazgo{"NuevaSolucionSinSesiones", {5084, 60}, false},
        Hallazgo{"AnadirGrupoMarcaSinCambios", {6027, 14, kArchivos}, false},
        Hallazgo{"AnadirProfesoresMarcaSinCambios", {6051, 36, kArchivos}, false},
        Hallazgo{"AnadirGrupoSinFilaEnLaTabla", {6078, 74, kArchivos}, false},
        Hallazgo{"InsertarLineaSinMarca", {7002, 1}, false},
        Hallazgo{"AnadirProfesoresSinFilaEnLaTabla", {8001, 72, kArchivos}, false},
        Hallazgo{"FichaDeProfesorSinFilaEnLaTabla", {8025, 38, kArchivos}, false},
        Hallazgo{"ReorganizarSistemaSinMarca", {8028, 12, kArchivos}, false},
        Hallazgo{"DiaSinNombreEnElAviso", {8064, 69, kArchivos}, false},
        // A run places a "B" block beside a block of its subject's other kind,
        // and a session given to another teacher past that teacher's day.
        Hallazgo{"GenerarBloqueBJuntoAOtroTipo", {7030, 29}, false},
        Hallazgo{"GenerarReasignadaSinMirarSusRejillas", {7050, 60}, false},
        // A recovered line comes back only where the rules allow, and names
        // what it keeps against them.
        Hallazgo{"RecuperarAsignaturaDosVecesAlDia", {7010, 37}, false},
        Hallazgo{"RecuperarAsignaturaDosVecesAlDiaDiferida", {7046, 91}, false},
        // An edit of the lines names every break it leaves, and rebuilds
        // the sessions of a data set with none placed.
        Hallazgo{"ReemplazarTodoNombraCadaIncumplimiento", {7025, 24}, false},
        Hallazgo{"AsignaturaDeLineaSinSesionesRehechas", {7040, 70}, false},
        // The pieces of a class split by an inserted hour are named with
        // what they break.
        Hallazgo{"InsertarHoraPartePorElMedioSinAviso", {7007, 10}, false},
        // Leaving the cross table, reached from the connections' page, for
        // a record's page read the connections' table as the record.
        Hallazgo{"DelCruceAUnRegistroTrasConexiones", {7181, 67}, false},
        // The recovered line's sessions come back in other slots: the file
        // differs in bytes though not in what it says.
        Hallazgo{"SuprimirYRecuperarPreguntaSinCambios", {7006, 9}, false},
        // Nor do bytes left after a text's end, or what a run rebuilds.
        Hallazgo{"RestosTrasElTextoPreguntaSinCambios", {9042, 74, kArchivos}, false},
        Hallazgo{"ReorganizarPreguntaSinCambios", {9099, 10, kArchivos}, false},
        // What was saved is what the file got, when a step saves before it
        // changes the data (a run, a new solution).
        Hallazgo{"SalvadoAntesDeNuevaSolucion", {9019, 77, kArchivos}, false},
        Hallazgo{"SalvadoAntesDeGenerar", {9049, 40, kArchivos}, false},
        // "Reorganizar automáticamente" switched, not saved, and the file opened
        // again from the recent list: a data set with no settings of its own
        // takes the choices in use when it is opened, and a way out weighs
        // them against that opening (the walk weighed them against the first).
        Hallazgo{"ReabrirConservaLaEleccionNoSalvada", {9213, 14, kArchivos}, false},
        // Found by the walks that take the department exchange. A
        // reorganisation that leaves the timetable as it was, or "Nueva
        // solución", marks a data set whose meaning equals its file: the way
        // out no longer asks. A full run placed a line with no group, teacher
        // or room across the day's cut. A file without a settings file of its
        // own, opened again unsaved, takes the weights the last run used, as
        // the row above.
        Hallazgo{"GenerarDejaUnBloqueSobreElCorte", {9396, 57, kRegistrosYDepartamento}, false},
        Hallazgo{"ReorganizarMarcaSinCambios", {9308, 14, kOrdenesYDepartamento}, false},
        Hallazgo{"ReabrirSinAjustesConservaLosPesos", {9320, 11, kOrdenesYDepartamento}, false},
        Hallazgo{"NuevaSolucionMarcaSinCambios", {9538, 18, kDepartamentoYOrdenes}, false},
        // A duplicate keeps the original's class the user let stand in a
        // cell made forbidden for its room.
        Hallazgo{"DuplicarQuitaIncumplimientoAceptado", {7107, 56}, false},
        // A run meets a subject in the group a session is reassigned to.
        Hallazgo{"GenerarAsignaturaDosVecesEnGrupoReasignado",
                 {2, 16, {"ReasignarSesion", "Generar", "EntrarHorario"}},
                 false},
        // A subject name in use deleted leaves its lines' classes as one
        // subject "-", twice on a group's day, unnamed.
        Hallazgo{"SuprimirNombreDeAsignaturaUsadoSinAviso", {1, 2, kNombres}, false},
        // "Suprimir línea" from the Edit menu ended the walk: a shortcut step
        // had left its trigger watch connected to the command.
        Hallazgo{"SuprimirLineaTrasUnAtajoSinEfecto", {7207, 72}, false},
        // A run met only the first block of the subject already on a
        // group's day; with two there (a break the user let stand, or two
        // "B" blocks), it placed a third beside the second. The same run's
        // rebuild said sessions were taken off and named none.
        Hallazgo{"MoverNoCondicAsignaturaDosVecesSinAviso", {7152, 85}, false},
        // The data comment typed, saved and the file opened again: the
        // run's start took the comment box, empty since the opening, over it.
        Hallazgo{"GenerarTrasReabrirBorraElComentario", {7459, 38}, false},
        // A room renamed out of the only pattern match of a line: the line
        // had no room left, its placed session still "several".
        Hallazgo{"RenombrarAulaDejaElPatronSinAulas", {7546, 82}, false},
        // Half hours switched on in "Parámetros generales": an unplaced
        // session lost the group it was reassigned to.
        Hallazgo{"MediasHorasPierdeReasignacionSinColocar", {7492, 21}, false},
        // "Combinar horarios" of a half-hour file with a whole-hour one kept
        // the half-hour sessions in a data set of whole hours.
        Hallazgo{"CombinarHorasConMediasHoras", {7492, 71}, false},
        // "Insertar" left an empty line ("."), and the way out asked to save
        // it; a session slot freed at the end counted as well.
        Hallazgo{"InsertarSinLlenarPreguntaAlSalir", {7499, 19}, false},
        // A run's start read the tables back and dropped a department
        // planning row whose subject name had been deleted ("-"), the change
        // flag clear.
        Hallazgo{"GenerarPierdeUnaFilaDeDepartamento", {7692, 75, {kTodos}}, false},
        // "Duplicar línea" took a class off the original: its 2-hour block had
        // been split by "Eliminar hora" (step 44), and the duplicate's rebuild
        // made the block whole again, where it did not fit.
        Hallazgo{"DuplicarQuitaUnBloqueDelOriginal", {7721, 72, {kTodos}}, false},
        // "Suprimir línea" and "Recuperar línea" at once took both of the line's
        // Wednesday classes off: "Insertar hora" had split its block round the
        // new hour, and the recovery made it whole again.
        Hallazgo{"SuprimirYRecuperarQuitaDosClasesDelDia", {7751, 86, {kTodos}}, false},
        // "Reemplazar todo" of "Sesiones" 2 by nothing: the grid, shown again on
        // the current row, gave that row alone its default pattern back, its
        // Friday block unplaced, and no message named it.
        Hallazgo{"ReemplazarSesionesQuitaSinAviso", {7753, 98, {kTodos}}, false},
        // "Combinar horarios": a line recovered after its group was renamed
        // named the old code, which the other file's group has; the merged set
        // kept its session with no group. (A rename now reaches the line set
        // aside; the merge's side is held by a test of the merge.)
        Hallazgo{"CombinarLineaConCodigoDelOtroArchivo", {8125, 48, {kTodos}}, false},
        // "Duplicar línea" on a connected line whose partners an earlier edit
        // had set apart (unplaced): the original lost its cell.
        Hallazgo{"DuplicarConexionSinCompanerasQuitaLaClase", {8317, 61, {kTodos}}, false},
        // "Duplicar línea" on a connected line set apart (unplaced) placed it
        // and its copy with their partners: a line with nothing placed came
        // back as a new line would.
        Hallazgo{"DuplicarConexionColocaLaLineaSinColocar", {8050, 27, {kTodos}}, false},
        // "Duplicar línea" dropped the reassignment of an unplaced session of
        // the original, for the same reason.
        Hallazgo{"DuplicarPierdeUnaReasignacion", {8180, 12, {kTodos}}, false},
        // A line joining a connection (Conex 2) laid the connection's columns
        // out anew: a partner's cell on another day went to its session in
        // the column of two others, and the three left the timetable.
        Hallazgo{"UnirseAConexionQuitaTresCompaneras", {8354, 88, {kTodos}}, false},
        // A line's subject typed as one its group has that Friday: the box
        // named the other two blocks of the subject, not the edited line's own
        // block, which had repeated its old subject there.
        Hallazgo{"AsignaturaEditadaNoNombraSuBloque", {8870, 99, {kTodos}}, false},
        Hallazgo{"PonerNoColocadasAsignaturaDosVecesSinAviso", {7237, 64}, false},
        // The print selection took what its printout cannot use: a range
        // ending before it starts and a list naming no timetable closed it
        // as accepted with nothing printed and no word; a font of 500 points,
        // 500 columns, a paper 1e30 mm wide, or one of infinite height (its
        // PDF blank, 18 pages) were stored in the settings.
        Hallazgo{"ImprimirIntervaloQueAcabaAntesSinAviso", {9636, 1, kImprimir}, false},
        Hallazgo{"ImprimirListaQueNoNombraNingunoSinAviso", {9614, 2, kImprimir}, false},
        Hallazgo{"ImprimirGuardaLetraDe500Puntos", {9634, 1, kImprimir}, false},
        Hallazgo{"ImprimirGuardaQuinientasColumnas", {9618, 6, kImprimir}, false},
        Hallazgo{"ImprimirGuardaAnchoDe1e30", {9622, 10, kImprimir}, false},
        Hallazgo{"ImprimirAltoInfinitoEnBlanco", {9604, 18, kImprimir}, false},
        // The printed words editor wrote a school's title words into the
        // language file, which every school shares.
        Hallazgo{"PalabrasDelCentroAlArchivoDeIdioma", {9601, 3, {"CambioIdioma", "EntrarHorario"}}, false},
        // Leaving "Comentarios" with the memo empty deleted the comment of
        // every timetable "Aplicar a:" matched.
        Hallazgo{"MemoVacioBorraLosComentarios", {9601, 3, {"Comentarios", "EntrarHorario"}}, false},
        // An unknown code in a reassignment box of the session editor was
        // not named, and the boxes after it were dropped.
        Hallazgo{"CodigoDesconocidoEnElEditorSinAviso", {9601, 3, {"CodigosEditor", "EntrarHorario"}}, false},
        // A room renamed, exported to Yedra: its classes, at hours the day
        // plan Yedra sent has no period for since hours were inserted, were
        // named among those not written; the walk took them for classes
        // written without their room and unnamed.
        Hallazgo{"AulaSinClaveDeYedraEnHorasSinTramo", {13030, 111, kSinFlexibles}, false},
        // A timetable view printed, the selection confirmed: the PDF exported
        // has none of the timetable's words (its title nor the days). (The
        // walk has drifted since and prints no view up to this step; the rows
        // of every kind below hold the walk's misjudgement.)
        Hallazgo{"ImprimirPdfSinPalabrasDelHorario", {15301, 354, kSinFlexibles}, false},
        // "Nuevos datos" on a merged data set with no file yet, its question
        // answered by saving it under a name: the walk took the file written
        // during the step for the data set before it, and the question asked
        // about a merge nowhere on disk for one asked about nothing.
        Hallazgo{"NuevosDatosPreguntaSinCambios", {15306, 176, kSinFlexibles}, false}),
    [](const ::testing::TestParamInfo<Hallazgo>& i) { return std::string(i.param.falta); });

// The faults the walk of a school with flexible connections finds.
const std::vector<const char*> kFlexibles = {"ConexionFlexible", "DigitoSesiones", "OrdenarRegistros", "MoverAMano",
                                             "EntrarHorario"};
INSTANTIATE_TEST_SUITE_P(Flexibles, HallazgosDelPaseo,
                         ::testing::Values(
                             // A placed line given the number of a placed flexible connection
                             // ("NCONFLEX := 2") and no level: the connection lost its matrix,
                             // and two lines of it whose data did not change lost their sessions,
                             // no message naming them.
                             Hallazgo{"UnirseAConexionFlexibleQuitaCompaneras", {9701, 2, kFlexibles}, false},
                             // The distribution panel's "Actualizar" on a placed flexible
                             // connection, its box answered "Sí": two lines whose data did not
                             // change left the timetable, no message naming them (their columns
                             // had not changed: now they keep their cell).
                             Hallazgo{"PanelDistribucionQuitaSinNombrar",
                                      {9801,
                                       60,
                                       {"ConexionFlexible", "DigitoSesiones", "OrdenarRegistros", "MoverAMano",
                                        "EntrarHorario", "SalvarReabrir"}},
                                      false}),
                         [](const ::testing::TestParamInfo<Hallazgo>& i) { return std::string(i.param.falta); });

// The faults the walks of swaps, rooms and merges find.
INSTANTIATE_TEST_SUITE_P(
    Aulas, HallazgosDelPaseo,
    ::testing::Values(
        // "Intercambiar" in half hours put each block half an hour before the
        // other band's hour: a one-hour class is two half-hour sessions, and the
        // one met first is the second, whose place in its block was taken from a
        // target already at the hour's start.
        Hallazgo{"IntercambiarMediasHorasMediaHoraAntes", {1, 3, {"Intercambiar", "EntrarHorario"}}, false},
        // A placed line's room typed as a pattern ("S*") in its group's lines:
        // its classes stayed placed with no room chosen, the room's hour free.
        Hallazgo{"PatronDeAulasDejaLaClaseSinAula", {1, 6, {"AulaAmpliada", "EntrarHorario"}}, false},
        // "Combinar horarios" of a half-hour file with a whole-hour one, the hours
        // overlapping: classes of both files met and were left out, named by no
        // message, and the whole-hour file's blocks did not come back.
        Hallazgo{"CombinarSolapadosQuitaClasesSinAviso", {1, 5, {"CombinarSolapados", "SalvarReabrir"}}, false},
        // The line both files have, at one hour in the merged week, fixed in
        // the second file only: the merged class was not fixed.
        Hallazgo{"CombinarMismaClaseFijaSoloEnElSegundo", {15508, 2, {"CombinarSolapados", "SalvarReabrir"}}, false},
        // A room's capacity lowered to "." under a class the user let stand,
        // then a permutation refused: the class, taken out to move it, did not
        // go back to its cell, which the room no longer admitted.
        Hallazgo{"PermutarRechazadaPierdeLaClaseDeUnAulaReducida",
                 {15602, 70, {"Intercambiar", "Permutar", "AulaAmpliada", "CapacidadAula", "CombinarSolapados"}},
                 false},
        // After a merge, a group has one subject on two lines (two teachers).
        // "Permutar" put a block of one on the day of the other's: the change
        // dialog named the moved class ("ya existe en ese día"), not the class
        // already there, which breaks the rule too.
        Hallazgo{"PermutarNoNombraElOtroBloqueDeLaAsignatura",
                 {15601, 63, {"Intercambiar", "Permutar", "AulaAmpliada", "CapacidadAula", "CombinarSolapados"}},
                 false},
        // The same after a merge with "Intercambiar": a block moved to a day
        // that has another line's block of its subject for the group; the one
        // already there is not named.
        Hallazgo{"IntercambiarNoNombraElOtroBloqueDeLaAsignatura",
                 {18201,
                  54,
                  {"Intercambiar", "Permutar", "AulaAmpliada", "CapacidadAula", "CombinarSolapados", "SalvarReabrir"}},
                 false},
        // "Permutar" of three blocks, two of them at one hour: the first went
        // to that hour and the second, staying there, pushed it out, as the
        // change dialog said; the walk took it for a block lost.
        Hallazgo{"PermutarCicloDesplazaUnBloqueMarcado",
                 {18503, 53, {"Intercambiar", "Permutar", "AulaAmpliada", "CapacidadAula", "CombinarSolapados"}},
                 false},
        // The walk's own permutation step ended the process (a segmentation
        // fault inside it) on the step after a merge of overlapping timetables:
        // a block it drew had left the timetable, and it read an empty list.
        Hallazgo{"PermutarTrasCombinarCierraElPaseo",
                 {18502, 13, {"Intercambiar", "Permutar", "AulaAmpliada", "CapacidadAula", "CombinarSolapados"}},
                 false},
        // "Permutar" of three blocks right after a merge: the first press on
        // the solution frame built the merged sessions again, numbered anew,
        // and the walk clicked where its session of the old numbering stood,
        // an empty cell; no dialog, no mark, so the other two swapped. The walk
        // took the first for marked.
        Hallazgo{"PermutarTresBloquesNoVanALaCeldaDelSiguiente",
                 {18203,
                  15,
                  {"Intercambiar", "Permutar", "AulaAmpliada", "CapacidadAula", "CombinarSolapados", "SalvarReabrir"}},
                 false}),
    [](const ::testing::TestParamInfo<Hallazgo>& i) { return std::string(i.param.falta); });

// The faults the walk with every kind finds.
INSTANTIATE_TEST_SUITE_P(TodosLosTipos, HallazgosDelPaseo,
                         ::testing::Values(
                             // A line cut in the cross table, the week given an hour, then
                             // "Pegar" on the lines grid: the line came back on its own cells,
                             // by weekday and hour, but the walk knew a held line by its
                             // availability (which the week reshapes) and by its cells as numbered
                             // in the old week, and took it for another line. (With Cortar no
                             // longer mute after a floating frame, this walk stopped at step 371
                             // on the two blocks of CortarPegarDejaDosBloquesSinNombrar.)
                             Hallazgo{"CortarPegarDaSesionesAOtraLinea", {16001, 967, {kCada}}, false},
                             // "Recuperar línea" of a line deleted before a day was inserted: the
                             // same misreading of the walk, not a twin given its cells.
                             Hallazgo{"RecuperarLineaDaSesionesASuGemela", {16005, 285, {kCada}}, false},
                             // Two overlapping timetables merged: a class fixed in the first file
                             // seemed to come in unfixed. The walk took a line of the other file
                             // of the same name, in another room, for it (the fixed one was left
                             // out and named, its cells held by a fixed class of the other file).
                             Hallazgo{"CombinarSolapadosFijaEntraSinSerlo", {16003, 73, {kCada}}, false},
                             // "Recuperar línea" in half hours of a line deleted in whole hours:
                             // it comes back on both halves of its hour, as placed lines do; the
                             // walk kept its cells in whole hours and took the second half for
                             // one it never stood on.
                             Hallazgo{"RecuperarLineaMediaHoraAjena", {16015, 94, {kCada}}, false},
                             // "Duplicar línea" in half hours on a line whose two-hour block an
                             // inserted hour had split: the original lost its whole blocks of the
                             // other days, as the rebuild split them for the pieces instead.
                             Hallazgo{"DuplicarQuitaBloquesDeLaOriginal", {15305, 304, {kCada}}, false},
                             // "Suprimir línea" and "Recuperar línea" at once: classes of other
                             // lines are left with a second block of their subject on a day, and
                             // no box names them. The deleted line's split block, left as
                             // placeholders, took a connection's row without a line in the
                             // rebuild and broke its ring: the connection's blocks came apart.
                             Hallazgo{"SuprimirYRecuperarDejaBloquesSinNombrar", {18104, 109, {kCada}}, false},
                             // Two overlapping timetables merged: classes that cross the merged
                             // day's cut stay placed and are not named. These crossed their own
                             // file's cut already; a block across a cut the other file brings
                             // now comes in unplaced, named.
                             Hallazgo{"CombinarSolapadosCruzaElCorteSinNombrar", {16016, 316, {kCada}}, false},
                             // After a merge that adds hours Yedra gave no period for, the
                             // classes there are named for that, not for their keys.
                             Hallazgo{"YedraSinTramoNoPideLaClave", {17006, 60, {kCada}}, false},
                             // A floating frame entered while the data-entry guide keeps the
                             // tool bar away: back on the lines grid, Cortar did nothing.
                             Hallazgo{"CortarMudoTrasMarcoFlotante", {17013, 86, {kCada}}, false},
                             // A connection edited while the sessions were not rebuilt: the next
                             // line edit builds its ring anew, and the ring leaves, named.
                             Hallazgo{"AnilloRehechoMasTarde", {17003, 50, {kCada}}, false},
                             // Cutting a line and pasting it in the cross table: a line of a
                             // connection whose SESICON asks for more sessions than its hours is
                             // left with two blocks of its subject on one day, unnamed. The cut
                             // line's split pieces, left as placeholders, took the placeholder
                             // of the connection's ring on the rebuild and split it; and the
                             // pasted line's pieces split a block of another length than the one
                             // they came from, so two of its classes left (named).
                             Hallazgo{"CortarPegarDejaDosBloquesSinNombrar", {17013, 282, {kCada}}, false},
                             // A room deleted that a line's one-field pattern matched alone: the
                             // line's sessions keep a room list the line no longer makes.
                             Hallazgo{"BorrarAulaDejaSesionesConLaListaDelPatron", {17024, 152, {kCada}}, false},
                             // A timetable view's tab clicked with a data edit that leaves errors:
                             // entering the panel checks the data and closes it, and the data
                             // side's list prints. The walk judged that list by the timetable's
                             // words; it now reads it as the data's printout (not blank).
                             Hallazgo{"ImprimirConDatosConErroresImprimeLosDatos", {16006, 12, {kCada}}, false},
                             Hallazgo{"ImprimirVistaDeProfesoresConDatosConErrores", {16009, 84, {kCada}}, false},
                             // A teacher's code typed and left in its box is taken when the user
                             // moves to a group, whose deletion takes its lines' sessions off: the
                             // message names the lines with the new code.
                             Hallazgo{"BorrarGrupoTrasRenombrarProfesor", {17004, 95, {kCada}}, false},
                             // Sorting the lines grid takes a line whose room pattern matches no
                             // room back from its row as a room list, which the file, read back,
                             // makes a line without room.
                             Hallazgo{"OrdenarLineasPatronDeAulaSinAula", {17002, 606, {kCada}}, false},
                             // The same in half hours, on a shorter walk: two other lines' blocks
                             // stand twice on one day in their group, no message naming them.
                             Hallazgo{"SuprimirRecuperarBloqueRepetidoSinAviso", {18402, 48, {kCada}}, false},
                             // "Duplicar línea" on a placed line of a flexible connection: the
                             // copy, in a lower free slot, came first in the connection's layout
                             // (laid out in slot order), took the line's cells and left the line
                             // unplaced, named as if its classes had gone.
                             Hallazgo{"DuplicarFlexibleDaLasCeldasALaCopia", {21204, 63, {kCada}}, false},
                             // An hour inserted in the structure editor splits blocks, and the
                             // box names the blocks split and the two blocks of a subject a day
                             // this leaves; a day whose name was emptied in "Cambio de textos"
                             // was named by nothing (" (3.0)"), now by its place ("día 3").
                             Hallazgo{"InsertarHoraNombraUnDiaSinNombre", {21201, 139, {kCada}}, false},
                             // A line's room list or pattern emptied: its placed classes kept the
                             // room chosen from the list, holding it in the grids (and the run's
                             // search) while every view showed them without room; a room renamed
                             // later left its cells busy with no class.
                             Hallazgo{"AulasVaciadasDejanLaElegidaOcupada", {21016, 113, {kCada}}, false},
                             // Two lines of one connection with the same group and teacher (a
                             // placed connection line duplicated) stood in one ring; the next
                             // edit of any other line rebuilt the sessions and took the whole
                             // ring off, named, though none of its lines changed: the copy had
                             // come along with no room of its line's list chosen. Such a copy
                             // now stays apart, unplaced, and the ring keeps its cells.
                             Hallazgo{"GemelasDeUnaConexionCaenConOtraEdicion", {21007, 245, {kCada}}, false},
                             // "Recuperar línea" again on a line of a placed connection already
                             // recovered: the copy came along into the connection's ring with no
                             // room of its line chosen, named only as breaks; the next rebuild
                             // after a line edit took the whole ring off, the untouched partners
                             // with it. Such a copy now stays apart, unplaced, and the partners
                             // keep their cells.
                             Hallazgo{"RecuperarDosVecesArrastraLaConexion", {21101, 447, {kCada}}, false},
                             // An hour inserted and deleted again (hour 3, in half hours): the
                             // rebuild after the insertion had given a block's pieces other
                             // records of their line, so the deletion joined three of its four
                             // pieces into a ring its block length did not match. The pieces
                             // are joined by their cells now, into a block of the line's own.
                             Hallazgo{"InsertarYQuitarHoraCambiaLosBloques", {22009, 99, {kCada}}, false},
                             // A group deleted that the classes of another line were reassigned
                             // to (with a teacher and a room): the classes lose that group only,
                             // going back to their line's, and keep the teacher and room; the
                             // walk expected the whole reassignment to go.
                             Hallazgo{"BorrarGrupoReasignadoDejaProfesorYAula", {23505, 195, {kCada}}, false},
                             // "Usar medias horas" turned on: the sessions built again in half
                             // hours gave a line's unplaced two-hour block the cells of two of
                             // its one-hour blocks side by side on Saturday (hours 3 and 4), a
                             // one-hour block went unplaced, and the new block crossed the
                             // day's cut, unnamed. Each ring now takes the cells of one old
                             // block of its length first.
                             Hallazgo{"MediasHorasJuntaDosBloquesSobreElCorte", {23201, 31, {kCada}}, false},
                             // An hour inserted and deleted again: the rebuild after the
                             // insertion gave a two-hour block's cells to the pieces of the
                             // line's one-hour blocks and left the long ring whole and off the
                             // timetable; that ring counted as whole, so the deletion joined
                             // two of the four pieces into a one-hour block. Only a placed
                             // block counts as whole now.
                             Hallazgo{"InsertarYQuitarHoraConElBloqueLargoFuera", {22009, 280, {kCada}}, false},
                             // "Suprimir línea" on the one line of an ordinary connection that
                             // is in no flexible one: the other line of it, which also names a
                             // flexible connection (without level), makes no session from its
                             // data any more, and kept its two placed sessions, unnamed. Now
                             // they leave the timetable, named.
                             Hallazgo{"SuprimirLineaDejaSesionesQueSusDatosNoHacen", {23503, 465, {kCada}}, false},
                             // "Asistente para entrada de datos" opened from the menu: the lines
                             // table gained a blank row with the id of the first slot, and the
                             // line in that slot was read back from it, emptied (subject, group
                             // and "Sesiones" lost), no message. Hiding the pages with the tables
                             // held passed the focus through the lines grid of a teacher without
                             // lines, which offered a line the new-row rule could not give a slot.
                             Hallazgo{"AsistenteVaciaLaLineaDelPrimerHueco", {21016, 1094, {kCada}}, false},
                             // Two timetables merged, the second from hour 1 of the first: the
                             // merged day took the second file's cut after the first's (cuts 3,
                             // 12, 3), and "Parámetros generales" refused every OK after it (the
                             // walk, which pressed OK again each time, never ended). The cuts now
                             // come in order, each once.
                             Hallazgo{"CombinarSolapadosCortesFueraDeOrden", {22003, 106, {kCada}}, false}),
                         [](const ::testing::TestParamInfo<Hallazgo>& i) { return std::string(i.param.falta); });

}  // namespace
}  // namespace vardes::ui::paseo
