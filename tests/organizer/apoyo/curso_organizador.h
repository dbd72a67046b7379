#pragma once
// A synthetic course for the automatic organizer: a data folder with one course
// of any size whose students take four common subjects and one subject of each
// block of option subjects (blocks of five, some subjects more popular than
// others), the subjects' columns filled in as the organizer asks (divisions for
// about 24 students each, a teacher per division). The same options and seed
// always give the same course.
#include <cstdint>
#include <filesystem>
#include <string>

namespace vardes::grupos::prueba {

namespace fs = std::filesystem;

struct OpcionesCurso {
  int Alumnos = 100;
  int Optativas = 10;  // option subjects "O01", "O02", ...
  int Grupos = 0;      // 0: one per 30 students
  uint32_t Semilla = 1;
};

struct CursoEscrito {
  std::string TNC;
  int Alumnos = 0;
  int Grupos = 0;
};

// Creates the data folder's tables when missing and adds the course.
CursoEscrito EscribirCursoOrganizador(const fs::path& carpetaDatos, const OpcionesCurso& opciones);

}  // namespace vardes::grupos::prueba
