/*
 * Keeps the weight presets of the search in a DBF table: makes the table, reads it whole and
 * appends to it. Creating and appending share one record writer, and that writer and the reader
 * share the mapping from field to weight, so a record comes back as it was stored. Exceptions stop
 * at the three public functions and become a false or nullopt result with a message.
 */
#include "generation/confgen.h"

#include <system_error>

#include "platform/dbf/error.h"
#include "platform/dbf/table.h"
#include "platform/files.h"
#include "platform/text.h"

namespace vardes {

namespace {

// The order must match `campos` in Peso: index k joins a field name to its member, and a swap in
// one list alone would store weights under the wrong field.
const char* const kPesos[5] = {"HUECOS", "PROHIB", "PREFER", "PONDER", "ALTER"};

// Points into `p`, so the result lives as long as `p` does; k must be 0 to 4 and is not checked.
int32_t* Peso(PesosGen& p, int k) {
  int32_t* campos[5] = {&p.Huecos, &p.Prohib, &p.Prefer, &p.Ponder, &p.Alter};
  return campos[k];
}

void Escribir(dbf::Table& t, const RegistroConfGen& r) {
  t.append();
  t.field("DESCRIP").setString(text::utf8ToCp1252(r.Descrip));
  // A copy, because Peso takes a reference it may write through and `r` is const.
  PesosGen p = r.Pesos;
  for (int k = 0; k < 5; ++k) t.field(kPesos[k]).setInt(*Peso(p, k));
  t.post();
}

}  // namespace

std::vector<dbf::FieldDef> CamposConfGen() {
  std::vector<dbf::FieldDef> f{dbf::charField("DESCRIP", 200)};
  for (const char* n : kPesos) f.push_back(dbf::intField(n));
  return f;
}

bool CrearConfGen(const std::filesystem::path& ruta, const std::vector<RegistroConfGen>& registros,
                  std::string* error) {
  // A file or folder that takes no write is refused before anything is made,
  // with the reason in words.
  if (!files::checkWritable(ruta, error)) return false;
  // A sibling in the same folder, "~confgen.DBF" for "confgen.DBF", so the rename stays on one
  // volume.
  const std::filesystem::path temporal = ruta.parent_path() / ("~" + ruta.filename().string());
  try {
    dbf::Table::create(temporal, CamposConfGen());
    {
      // The inner block ends the table object before the rename, which Windows refuses on an open
      // file.
      dbf::Table t(temporal, dbf::OpenMode::Exclusive);
      for (const RegistroConfGen& r : registros) Escribir(t, r);
      t.close();
    }
    std::filesystem::rename(temporal, ruta);
    return true;
  } catch (const std::exception& e) {
    // The error_code form does not throw, so a failed removal cannot hide the first error.
    std::error_code ec;
    std::filesystem::remove(temporal, ec);
    if (error) *error = "No se puede escribir " + ruta.string() + " (" + e.what() + ")";
    return false;
  }
}

std::optional<std::vector<RegistroConfGen>> LeerConfGen(const std::filesystem::path& ruta, std::string* error) {
  try {
    dbf::Table t(dbf::Table::resolve(ruta));
    // Checked before the first record, so a table with no records must have the fields too.
    for (const char* n : {"DESCRIP", "HUECOS", "PROHIB", "PREFER", "PONDER", "ALTER"})
      if (t.fieldIndex(n) < 0) throw dbf::Error(ruta.string() + ": no field " + n);
    std::vector<RegistroConfGen> v;
    for (t.first(); !t.eof(); t.next()) {
      RegistroConfGen r;
      r.Descrip = text::cp1252ToUtf8(text::trimRight(t.field("DESCRIP").asString()));
      for (int k = 0; k < 5; ++k) *Peso(r.Pesos, k) = static_cast<int32_t>(t.field(kPesos[k]).asInt());
      v.push_back(std::move(r));
    }
    return v;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

bool AnadirConfGen(const std::filesystem::path& ruta, const RegistroConfGen& registro, std::string* error) {
  try {
    dbf::Table t(dbf::Table::resolve(ruta));
    Escribir(t, registro);
    t.close();
    return true;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
}

}  // namespace vardes
