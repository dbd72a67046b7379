#pragma once
// The row commands every data-entry grid of the organizer offers: insert a line
// at the current row, delete the current line into a one-row deposit
// (deposito.dbf in the data folder), and put the deposited line back.
#include <filesystem>
#include <memory>

#include "platform/dbf/table.h"

namespace vardes::grupos {

class OrdenesFila {
 public:
  // The number the grids' new-record rules give a new row's N.
  int NumeroInsercion() const { return numeroInsercion_; }
  bool RecuperarActivo() const { return recuperarActivo_; }

  // Insertion number := N of the current row (0 when the table is empty); then a
  // new row is started (its table's new-record rule numbers it). It is stored
  // with the first value written into it; left as it was started (the cursor
  // moved, the table closed) it is dropped, so no empty row is ever stored.
  void InsertarLinea(dbf::Table& t);
  // Copies the current row into the deposit and then deletes it; on an empty
  // table only disables recovery. A deposit that cannot be written is an
  // ErrorEscritura, and the row stays; a row the table's rules keep leaves the
  // deposit as it was.
  void SuprimirLinea(dbf::Table& t, const std::filesystem::path& carpetaDatos);
  // Inserts the deposited row again at the current row: its N is the one the
  // table's new-record rule gives (a list numbered by position: the current
  // row's; a table whose N names the row: a new one), or the current row's
  // when the table has no rule. Nothing when the deposit is not open or its
  // fields differ from the table's. False then.
  bool RecuperarLinea(dbf::Table& t);
  // Whether a row is being put back (a table that takes no new rows takes it).
  bool Recuperando() const { return recuperando_; }
  // Closes the deposit (another data folder is opened).
  void CerrarDeposito();

 private:
  void PrepararDeposito(dbf::Table& t, const std::filesystem::path& carpetaDatos);

  int numeroInsercion_ = 0;
  bool recuperarActivo_ = true;
  bool recuperando_ = false;
  std::unique_ptr<dbf::Table> deposito_;
};

// Whether two open tables have the same fields: count, and type and size at each
// position (names may differ).
bool MismosCampos(const dbf::Table& a, const dbf::Table& b);

}  // namespace vardes::grupos
