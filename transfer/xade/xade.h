#pragma once
// The XADE tool's two directions: "exportar" turns the CSV files of a XADE
// export into the exchange tables, in three steps the user takes (folder,
// convocatoria, levels of the courses); "importar" writes the generator's
// solution as the timetable file "HORARIO.CSV".
#include <filesystem>
#include <memory>
#include <string>

#include "transfer/common/interlocutor.h"
#include "transfer/common/marco.h"

namespace vardes::transfer::xade {

class InterlocutorXade : public Interlocutor {
 public:
  // Shows the class-hour template `plantilla` for checking ("Control de
  // Plantilla Horaria"); the user may correct its start times there.
  virtual void ComprobarPlantilla(const std::filesystem::path& plantilla) = 0;
};

// The "exportar" direction, one step per call. The tables are made in a
// temporary folder inside the exchange folder (the grids of the steps show
// them there) and moved in only after the last step, when every source file
// was there.
class ExportacionXade {
 public:
  explicit ExportacionXade(Interlocutor& io);
  ~ExportacionXade();
  ExportacionXade(const ExportacionXade&) = delete;
  ExportacionXade& operator=(const ExportacionXade&) = delete;

  // `BExportar`: reads and checks the CSV files of `carpeta`, then lists the
  // convocatorias. EnCurso when the user is to pick one.
  Resultado Empezar(const std::filesystem::path& carpeta);
  // The convocatoria table of the step (CONVOCATORIA, DESCRIPCION).
  std::filesystem::path TablaConvocatorias() const;

  // "Continuar": the courses of the convocatoria, for the user to type their
  // levels (TURNO, NIVEL, CURSO). EnCurso; EntradaErronea, with nothing
  // written, when no group of gruposCentro.csv is of the convocatoria.
  Resultado Continuar(const std::string& convocatoria);
  // The course table of the level step (CODCURSO, NOMECURSO, TURNO, NIVEL, CURSO).
  std::filesystem::path TablaCursos() const;
  // XADE's code of the course whose CODCURSO is `enTabla`: itself, or the
  // whole code of one longer than the field, which got a code of its own.
  std::string CodigoXade(const std::string& enTabla) const;

  // "Aceptar": checks that every course has a level and a course (EnCurso
  // with NivelesIncompletos() when not), then reads groups, subgroups,
  // subjects, teachers, rooms and subject lines and moves the tables in.
  Resultado Aceptar();
  bool NivelesIncompletos() const { return nivelesIncompletos_; }

 private:
  struct Estado;
  Interlocutor& io_;
  std::unique_ptr<Estado> e_;
  bool nivelesIncompletos_ = false;
};

// The "importar" direction into `carpeta`. With `nivelesIncompletos` (a level
// check of this program run failed) only the template is shown.
Resultado ImportarXade(const std::filesystem::path& carpeta, InterlocutorXade& io, bool nivelesIncompletos);

// The warning of the level step when a course lacks NIVEL or CURSO.
inline constexpr const char* kAvisoNiveles =
    "!!!!!!! ATENCIÓN !!!!!!!  Existe algún NIVEL o CURSO, sin contenido. Debe completar todos los datos en la "
    "columna NIVEL y CURSO.";

// The day name written for a day number ("Luns" ... "Domingo"; empty
// otherwise), Windows-1252.
std::string DiaSemana(long long dia);

}  // namespace vardes::transfer::xade
