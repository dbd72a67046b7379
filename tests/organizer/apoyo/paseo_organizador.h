#pragma once
// A seeded walk over the organizer's steps on a school year, as a user takes
// them in any order: the import, the subjects of a course classified, the
// types computed (deleting or keeping those there), runs of every mode
// stopped at random moments, transfers both ways (groups the course does not
// have included), rows of types in groups deleted, the types editor (counts
// changed, rows deleted and recovered), the course's numbers of groups and
// divisions changed, students annulled and taken back, and the export with
// the generator's import of it; and, as kinds added later (left out unless
// asked for), a writer killed at one of its system calls and the folder
// opened again by grupos-org from its own working folder and from another, a
// writer on a full disk, a table removed before a run or an opening, cells
// typed in every grid and editor (good values and values the course does not
// allow, in sorted and filtered grids), a line inserted and left, a course's
// maximum lowered, a course put back, "Invertir anular", "Anular alumnos con
// asignatura" and the subject names window. After every step the data folder
// is checked whole (ComprobarIntegridad), the classes of the students who stay run in
// the connections they ran in, and no student placed before a step has
// another group or other divisions unless the step is one that moves them:
// a run moves only the students it named before it started, a transfer back
// to the types or a deleted row at most its students of its group. The same
// seed walks the same way, so a failure is replayed by its seed.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace vardes::grupos::prueba {

namespace fs = std::filesystem;

struct OpcionesPaseo {
  uint32_t Semilla = 1;
  int Pasos = 100;
  int Cursos = 2;  // of the synthetic school (1 to 6)
  int AlumnosPorCurso = 120;
  // The generator's import of the organizer's result from the exchange folder:
  // "" when it went well, else what is wrong. Without it the walk only exports.
  std::function<std::string(const fs::path& intercambio)> ImportarEnGenerador;
  // Kinds of step left out (by the names ResultadoPaseo::PorClase counts them under).
  std::set<std::string> Omitir;
  // The kinds added after the walk's first seeds were fixed are left out unless
  // named here (so that a seed walks as it walked), or unless `Todas`.
  std::set<std::string> Incluir;
  bool Todas = false;
  // Whether the run window's numbering is at times changed.
  bool CambiarNumeracion = true;
  // Each step once taken and checked (its number from 1 and what it did), for a log.
  std::function<void(int paso, const std::string& que)> AlDarPaso;
  // A run about to start (its step's number and parameters), so that a run that
  // never ends can be replayed on the folder as it stands.
  std::function<void(int paso, const std::string& que)> AntesDelRun;
};

struct ResultadoPaseo {
  int Pasos = 0;                        // steps taken, the failed one included
  std::string Fallo;                    // empty when every check held
  std::string PasoFallido;              // what the failed step did
  std::map<std::string, int> PorClase;  // steps taken of each kind
};

// Walks in `carpeta` (its folders VTEMP and 2024-25 are made anew).
ResultadoPaseo Pasear(const fs::path& carpeta, const OpcionesPaseo& opciones);

}  // namespace vardes::grupos::prueba
