// Fuzz target of the dBase layer: a table (and, after "\n--DBT--\n", its memo
// file) is opened and every field of every row read, and then the table is
// opened for writing, a row appended and read back. A damaged table is refused
// with the layer's error; nothing crashes, hangs or leaks.
#include "fuzz/apoyo.h"
#include "platform/dbf/table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto partes = fuzz::Partes(fuzz::Vista(data, size), "DBT", 2);
  const auto tabla = fuzz::Carpeta() / "T.DBF", memo = fuzz::Carpeta() / "T.DBT";
  fuzz::Escribir(tabla, partes[0]);
  std::error_code ec;
  if (partes.size() > 1)
    fuzz::Escribir(memo, partes[1]);
  else
    fs::remove(memo, ec);
  try {
    vardes::dbf::Table t(tabla, vardes::dbf::OpenMode::Exclusive);
    std::size_t total = 0;
    for (t.first(); !t.eof(); t.next())
      for (int i = 0; i < t.fieldCount(); ++i) total += t.field(i).asString().size();
    if (t.fieldCount() > 0) {
      t.append();
      t.field(0).setString("x");
      t.post();
      for (t.first(); !t.eof(); t.next()) total += t.field(0).asString().size();
    }
    if (total == 1u << 31) std::abort();  // keeps the reads
  } catch (const vardes::ErrorArchivo&) {
  }
  return 0;
}
