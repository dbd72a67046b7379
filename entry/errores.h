#pragma once
// The error list: the rows that the data checks, the pre-generation checks and
// the expansion of department lines write through AnadirError, kept in the
// working table errores.dbf (or, for a program without tables, in memory), in
// the order they were appended. Two flags summarise it: the model's
// HayErrores (some fault row was written since the list was emptied) and
// ErroresEnAsig (some subject line is faulty).
//
// A row's TABLA, LINEA and ITEM tell the data-entry frame where the fault is;
// DestinoDeError turns them into the page, row and column to show.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/comprobaciones_previas.h"
#include "core/modelo.h"
#include "tables/modulo.h"

namespace vardes {

// Characters TEXTO keeps; a longer text is cut.
inline constexpr int MAX_TEXTO_ERROR = 100;

// Table tags of the rows.
inline constexpr std::string_view TABLA_NOMASG = "NOMASG";
inline constexpr std::string_view TABLA_ASIG = "ASIG";
inline constexpr std::string_view TABLA_ASIGPROF = "ASIGPROF";
inline constexpr std::string_view TABLA_GRUPOS = "GRUPOS";
inline constexpr std::string_view TABLA_PROFES = "PROFES";
inline constexpr std::string_view TABLA_AULAS = "AULAS";
inline constexpr std::string_view TABLA_DEPART = "DEPART";

// One row of the list. Texts are UTF-8.
struct FilaError {
  std::string Texto;  // the message, or a header row's heading
  std::string Tabla;  // the tag of the checked table
  int Linea = -1;     // 0-based display position of the faulty row; -1 in a header row
  int Item = -1;      // column code of the writing check; -1 for none
  // The model slot of the faulty row when it was written (-1 when unknown):
  // where the row leads, whatever order the table shows later. Not part of
  // what the row says, so rows compare without it.
  int Registro = -1;

  bool operator==(const FilaError& o) const {
    return Texto == o.Texto && Tabla == o.Tabla && Linea == o.Linea && Item == o.Item;
  }
};

class ListaErrores : public DestinoErrores {
 public:
  // The rows kept in memory.
  explicit ListaErrores(Modelo& m);
  // The rows kept in errores.dbf through the data module's component
  // (TablaErrores), which is opened when needed.
  ListaErrores(Modelo& m, TablaDatos& tabla);

  // Appends one row (TEXTO cut to 100 characters). A row with LINEA 0 or more
  // sets HayErrores; a row of "ASIG" whose text is not the subject-lines
  // heading sets ErroresEnAsig. The row also keeps the slot of the faulty row,
  // the one at that position of its table's display order as the checks
  // numbered it (the model's order arrays and line keys).
  void AnadirError(std::string_view texto, std::string_view tabla, int linea, int item) override;
  // Empties the list and clears HayErrores.
  void VaciarErrores() override;
  // Takes the rows of one table out of the list (its header row too), the
  // other tables' rows staying as they were: the table is about to be
  // numbered anew and checked again. HayErrores then says whether a fault
  // row is left; ErroresEnAsig is cleared with the subject lines' rows.
  void QuitarErroresDe(std::string_view tabla);

  // The rows in the order they were appended, texts without trailing blanks
  // (as the table's fixed-width column gives them back).
  std::vector<FilaError> Filas() const;
  // The slot kept for row `fila` (0-based) of a list of `filasTabla` rows;
  // -1 when unknown (a header row, or rows the list did not write itself).
  int RegistroDeFila(int fila, int filasTabla) const;

  Modelo& Datos() { return m_; }

  // Some subject line is faulty; cleared by the subject-line check.
  int32_t ErroresEnAsig = 0;

 private:
  // The slot at 0-based position `linea` of the display order of `tabla`;
  // -1 when none is known.
  int RegistroEn(std::string_view tabla, int linea);

  Modelo& m_;
  TablaDatos* tabla_ = nullptr;
  std::vector<FilaError> filas_;
  // The slot of each row appended since the list was emptied (the working
  // table keeps the row as the other programs read it, without it).
  std::vector<int> registros_;
  // Slots by position of the table last asked for, rebuilt when the order
  // no longer agrees with it.
  std::string tablaOrden_;
  std::vector<int32_t> porPosicion_;
};

// The page of the data-entry frame that a row concerns.
enum class PaginaError { Ninguna, NomAsg, Asig, AsigProf, Grupos, Profes, Aulas, Depart };

// Where a double click on a row leads: the page, the row of its table (the
// one whose ID is `Registro` when known, else the one at position `Fila` of
// the table's current order; a header row leads to the first), and the column
// (a field name; empty when the row names none).
struct DestinoFila {
  PaginaError Pagina = PaginaError::Ninguna;
  int Fila = 0;
  std::string Campo;
  int Registro = -1;

  bool operator==(const DestinoFila&) const = default;
};
DestinoFila DestinoDeError(const FilaError& fila);

}  // namespace vardes
