#pragma once
// Teachers or rooms added in blocks. The existing rows of prof.dbf (aula.dbf)
// are copied into the work table proftemp.dbf (aulatemp.dbf); blocks of
// numbered rows (Pr01, Pr02 ... named "Profesor 1", "Profesor 2" ...) are
// appended there, and rows may be typed or edited in it; confirming writes the
// work table back: a row copied from a record updates that record (another
// code typed over it renames it), the others are appended in free model
// slots. The indeterminate teacher or room "*" is not listed. The model is not
// touched; the caller reads the target table afterwards and carries a renamed
// code into what names it.
//
// Confirming checks every row first (abbreviation present, not reserved, not
// repeated, a rename as a record's page allows it, room for the new rows) and
// writes nothing when any check fails.
#include <string>

#include "core/modelo.h"
#include "tables/modulo.h"

namespace vardes::setup {

class AnadirRecursos {
 public:
  // tipo: TipoRecurso::Profe or TipoRecurso::Aula.
  AnadirRecursos(TDataMod& dm, const Modelo& m, TipoRecurso tipo);

  TablaDatos& Trabajo();  // proftemp.dbf / aulatemp.dbf, ordered by ABREV
  TablaDatos& Destino();  // prof.dbf / aula.dbf

  // Opening: the target's only row is dropped, through the table's rules,
  // when it is the one the table offered for a first record, untouched; the
  // work table gets a copy of the target's rows (up to the capacity).
  void Abrir();
  // Whether opening changed the data set's table (the dropped row).
  bool Escrito() const { return escrito_; }

  // One block (texts UTF-8). Teachers: department, daily limits; rooms:
  // building, pupils. Returns how many rows were added (0 for a count below 1).
  // Each code is the prefix and the lowest number free, the prefix giving way
  // to the number where both do not fit in the code's field; a code is free
  // when no row of the work table nor record of the data set has it in any
  // letter case. Each name is the name start and the number, fitted likewise.
  // A prefix no code may carry adds nothing; `aviso` (UTF-8) says why.
  struct Bloque {
    int Numero = 5;
    std::string Prefijo;       // "Pr", "Au"
    std::string NombreInicio;  // "Profesor", "Aula"
    std::string Depart;        // teachers
    std::string Edificio;      // rooms
    int MaxAlum = 40;          // rooms
  };
  int AnadirBloque(const Bloque& b, std::string* aviso = nullptr);

  // The abbreviation and name start a department proposes (UTF-8): its first
  // two characters, and `inicio` + " " + the department.
  static std::string PrefijoDepart(const std::string& depart);
  static std::string NombreDepart(const std::string& inicio, const std::string& depart);

  // Writes the work table back. Empty on success; else the message (UTF-8)
  // and nothing was written: the number it gives a row is the row's place in
  // the work table by code, as the grid shows it, and FilaRechazada that
  // place counted from 0 (-1 when no row is to blame).
  std::string Confirmar();
  int FilaRechazada() const { return filaRechazada_; }

  // Takes the current row out of the work table. A row of a record the data
  // set already has stays: the list only adds, so taking it out would not
  // delete the record; the message (UTF-8) says so. Empty when the row went.
  std::string QuitarFila();

 private:
  bool escrito_ = false;
  int filaRechazada_ = -1;
  bool EnTabla(const fs::path& archivo, const std::string& abrev);
  void AnadirDepartamento(const std::string& depCp);

  TDataMod& dm_;
  const Modelo& m_;
  TipoRecurso tipo_;
};

}  // namespace vardes::setup
