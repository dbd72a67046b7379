#pragma once
// A school year as a user has it ready for the automatic organizer: the
// synthetic school's exchange tables imported into a data folder, the subjects
// of every course classified as the subjects window classifies them, and the
// optional subjects' columns filled in (each block of subjects that no student
// takes together gets a block number, a subject per student, the sizing's
// divisions and teachers). The same options give the same year.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "organizer/textos_tipos.h"
#include "organizer/tipos.h"

namespace vardes::grupos::prueba {

namespace fs = std::filesystem;

struct OpcionesAnio {
  int Cursos = 6;  // 1 to 6, as OpcionesCentro
  int AlumnosPorCurso = 200;
  uint32_t Semilla = 1;
  // Groups of every course (0: the import's sizing, one per 30 students and one more).
  int Grupos = 0;
};

struct AnioEscrito {
  fs::path Intercambio, Datos;
  std::vector<std::string> TNC;  // the courses, in CURSOST order
};

// Writes the exchange tables into `carpeta`/VTEMP and imports them into
// `carpeta`/2024-25, both made anew.
AnioEscrito EscribirAnio(const fs::path& carpeta, const OpcionesAnio& opciones);

// The subjects of a course classified (PrepararAsignaturasCurso) and, for the
// optional ones, BLOPT numbered by block and NASALUM 1; the common ones
// completed as the window does when it closes.
void RellenarOptativas(const fs::path& carpetaDatos, const std::string& tnc);

// The three tables of the organizer's older format ("T2"), empty, in
// `carpeta`: CURSOS.DBF, ASIGCUR.DBF and ALUM.DBF as that version wrote them.
void CrearTablasAntiguas(const fs::path& carpeta);

// A change as the types window makes it, the window opened on the course
// first: the working copies loaded and counting each active student once,
// `cambio` on them (with the window's counters and lists), then what the
// window does after every change (CambiarTiposJuntos, the students placed
// keeping those placed). The lists of the texts afterwards.
ListasTipos ComoLaVentana(const fs::path& carpetaDatos, const std::string& tnc,
                          const std::function<void(const fs::path&, ContadoresTipos&, const ListasTipos&)>& cambio);

}  // namespace vardes::grupos::prueba
