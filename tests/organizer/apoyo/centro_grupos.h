#pragma once
// A synthetic school year for the organizer's tests and screenshots: the
// exchange tables a transfer tool or an outside converter leaves (subject names,
// courses and their subjects, groups, teachers, rooms, students with their
// choices), and, in a data folder, students placed into groups with their types
// in groups and connections, as the automatic organizer leaves them. The same
// options and seed always give the same school.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vardes::grupos::prueba {

namespace fs = std::filesystem;

struct OpcionesCentro {
  int Cursos = 6;  // 1 to 6: 1º-4º ESO, 1º-2º Bachillerato
  int AlumnosPorCurso = 60;
  uint32_t Semilla = 1;
  bool Grupos = true;               // GRUPT.DBF, as some outside converters write it
  bool Aulas = true;                // AULAT.DBF
  bool TablasDeExportacion = true;  // GRUPOST.DBF too, which the export rewrites
};

struct CentroEscrito {
  std::vector<std::string> TNC;  // of each course, in CURSOST order
  int Alumnos = 0;
};

// Writes the exchange tables into `carpeta` (created when missing), replacing any there.
CentroEscrito EscribirCentro(const fs::path& carpeta, const OpcionesCentro& opciones);

// The whole codes an import of the exchange folder `carpeta` keeps in the data
// folder `carpetaDatos` (codigos.dbf): the codes of its subjects, teachers and
// rooms made short. For a data folder written by hand that the export is to
// take for one imported from that exchange folder.
void GuardarCodigosDe(const fs::path& carpeta, const fs::path& carpetaDatos);

// Places the students of every course of a data folder into NGRUP groups (A, B,
// ...) in N order, every subject in division A, and writes their types in
// groups to tipgrup.dbf (optional subjects connected across the course's groups)
// with the connections in conex.dbf.
void RepartirEnGrupos(const fs::path& carpetaDatos);

}  // namespace vardes::grupos::prueba
