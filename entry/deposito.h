#pragma once
// The row deposit of the data-entry frame (deposito.dbf beside the working
// tables): the rows of the last Cut, Copy, Delete line or Replicate line, which
// Paste and Recover line put back. The deposit takes the fields of the table it
// was prepared for, in the order that table's component lists them, and fits
// another table only when it has as many fields and, position by position, the
// same types and widths; rows travel field by field by position.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/archivo_datos.h"
#include "core/modelo.h"
#include "entry/propagacion.h"
#include "platform/dbf/table.h"
#include "tables/modulo.h"

namespace vardes {

// The fields a table component lists, in its order, as indexes of its open
// table. TablaAsig and TablaAsigEstruct list asig.dbf each in an order of its
// own; every other component lists its file's fields in file order.
std::vector<int> CamposComponente(TablaDatos& t);

// A subject line's own rules, which its row does not carry back: its
// preference clauses and its availability, and the week they belong to.
struct ReglasLinea {
  TCodigoPref Pref{};
  TCuadro Cuadro{};
  SemanaDatos Semana;
};
// Line `a`'s rules, in the week `semana`.
ReglasLinea ReglasDeLinea(const TAsig& a, const SemanaDatos& semana);

class DepositoFilas {
 public:
  // The file (by default "Deposito.dbf") goes in the folder of the tables it
  // serves.
  explicit DepositoFilas(std::string archivo = "Deposito.dbf") : archivo_(std::move(archivo)) {}
  ~DepositoFilas();
  DepositoFilas(const DepositoFilas&) = delete;
  DepositoFilas& operator=(const DepositoFilas&) = delete;

  // Prepared at least once in this run (Paste and Recover line need it).
  bool Preparado() const { return tabla_.isOpen(); }
  // Holds rows that fit `actual`: Paste or Recover line has something to
  // put there.
  bool Ofrece(TablaDatos& actual) { return Filas() > 0 && Compatible(actual); }
  // Forgets its rows: closed, as before the first preparation.
  void Cerrar() {
    tabla_.close();
    marcas_.clear();
    reglas_.clear();
  }
  // Creates the deposit again, empty, with the fields of `actual`, and opens it.
  void Preparar(TablaDatos& actual);
  // The deposit fits `actual` (see above).
  bool Compatible(TablaDatos& actual);

  // Appends a copy of the current row of `actual` (its row being edited, if any).
  void Guardar(TablaDatos& actual);
  int Filas();
  // Writes `n` into the N field of deposit row `fila` (0-based).
  void PonerN(int fila, const std::string& n);
  // Copies deposit row `fila` into the row `destino` is editing, field by field
  // by position, over the deposit's field count.
  void CopiarEn(int fila, TablaDatos& destino);
  // The last row stands for the line set apart under `marca` (see
  // TDataMod::TomarMarca); the mark of row `fila`, 0 for a copy.
  void Marcar(int64_t marca);
  int64_t Marca(int fila) const;
  // The last row is a subject line with these rules; those of row `fila`,
  // null for a row that holds none.
  void PonerReglas(const ReglasLinea& reglas);
  const ReglasLinea* Reglas(int fila) const;

  dbf::Table& Tabla() { return tabla_; }

 private:
  std::string archivo_;
  dbf::Table tabla_;
  std::vector<int64_t> marcas_;                     // by row; rows past its end have none
  std::vector<std::optional<ReglasLinea>> reglas_;  // likewise
};

// What the line commands keep from one command to the next for as long as
// the data set is open, whatever else the user does meanwhile (another page,
// "Parámetros generales", a run, a save, a line cleared; the data frame may
// be built again): the rows of the last Cut or Copy, whichever grid it was
// made on (the lines grid, a record's lines, the cross table), which Paste
// puts back, on that grid or another one they fit, until the next Cut or
// Copy: one clipboard; and the row of the last Delete line, which Recover
// line puts back until the next Delete line. A subject line's row keeps its
// line's own rules beside it (ReglasLinea), whichever grid it left.
struct PortapapelesLineas {
  DepositoFilas Cortadas{"Deposito.dbf"};
  DepositoFilas Suprimida{"Suprimida.dbf"};
  // All of it forgotten: another data set replaces this one.
  void Vaciar() {
    Cortadas.Cerrar();
    Suprimida.Cerrar();
  }
};

// A record's code renamed from `antiguo` to `nuevo` (Windows-1252) reaches
// what the clipboard keeps: each field of its rows that names records of the kind by code and named it so takes its
// code now, so that a line pasted or recovered later names the same record.
void RenombrarEnPortapapeles(PortapapelesLineas& p, TipoCodigo tipo, std::string_view antiguo, std::string_view nuevo);

// Copies one row's fields into the row `destino` is editing, field by field: the
// value of source field campos[k] into destination field destinos[k].
void CopiarCampos(const dbf::RowView& origen, const std::vector<int>& campos, dbf::Table& destino,
                  const std::vector<int>& destinos);

}  // namespace vardes
