#include "organizer/ordenes_fila.h"

#include <optional>
#include <string>
#include <vector>

#include "organizer/error.h"
#include "organizer/tablas.h"
#include "platform/files.h"

namespace vardes::grupos {

namespace fs = std::filesystem;

namespace {

// N of the current row; 0 without one. (After last() the cursor stands on the last
// row with eof() true, as the table components have it.)
int NDeFila(dbf::Table& t) {
  return t.isEmpty() || !t.row().valid() ? 0 : static_cast<int>(t.row().asInt("N"));
}

// A row's values by position (nullopt: null), to be written into another table.
using ValoresFila = std::vector<std::optional<std::string>>;
ValoresFila Valores(const dbf::RowView& fila, int campos) {
  ValoresFila v;
  for (int i = 0; i < campos; ++i) v.push_back(fila.isNull(i) ? std::nullopt : std::optional(fila.asString(i)));
  return v;
}
// The values into the row being edited, field by field.
void Escribir(const ValoresFila& valores, dbf::Table& destino) {
  for (int i = 0; i < destino.fieldCount() && i < static_cast<int>(valores.size()); ++i) {
    const std::optional<std::string>& v = valores[static_cast<std::size_t>(i)];
    if (!v)
      destino.setNull(i);
    else
      destino.setString(i, *v);
  }
}

}  // namespace

bool MismosCampos(const dbf::Table& a, const dbf::Table& b) {
  if (a.fieldCount() != b.fieldCount()) return false;
  for (int i = 0; i < a.fieldCount(); ++i) {
    const dbf::FieldInfo &x = a.fieldInfo(i), &y = b.fieldInfo(i);
    if (x.type != y.type || x.width != y.width || x.decimals != y.decimals) return false;
  }
  return true;
}

void OrdenesFila::InsertarLinea(dbf::Table& t) {
  numeroInsercion_ = NDeFila(t);
  t.append();
}

void OrdenesFila::PrepararDeposito(dbf::Table& t, const fs::path& carpetaDatos) {
  if (deposito_) deposito_->close();
  if (!deposito_) deposito_ = std::make_unique<dbf::Table>();
  const fs::path ruta = RutaTabla(carpetaDatos, DEPOSITO);
  bool crear = !dbf::Table::exists(ruta);
  if (!crear) {
    try {
      deposito_->open(ruta, dbf::OpenMode::Exclusive);
      crear = !MismosCampos(*deposito_, t);
      deposito_->close();
    } catch (const dbf::Error&) {
      crear = true;  // a deposit that cannot be read is made anew: it only ever holds a copy
    }
  }
  ConTabla(ruta, [&] {
    if (crear) {
      std::vector<dbf::FieldDef> campos;
      for (int i = 0; i < t.fieldCount(); ++i) {
        const dbf::FieldInfo& f = t.fieldInfo(i);
        campos.push_back({f.name, f.type, f.width, f.decimals});
      }
      dbf::Table::remove(ruta);
      dbf::Table::create(carpetaDatos / "deposito.dbf", campos);
    }
    deposito_->open(RutaTabla(carpetaDatos, DEPOSITO));
    deposito_->empty();
  });
}

void OrdenesFila::SuprimirLinea(dbf::Table& t, const fs::path& carpetaDatos) {
  if (t.isEmpty() || !t.row().valid()) {
    recuperarActivo_ = false;
    return;
  }
  // The copy goes into the deposit before the row goes: a deposit that cannot
  // be written (a full disk) deletes nothing, and a program killed in between
  // leaves the row in its table. What the deposit held is kept aside: a row
  // the table's rules keep leaves there the row deleted before.
  const ValoresFila fila = Valores(t.row(), t.fieldCount());
  // The deposit open before (it may be another folder's) opens again as it was.
  const fs::path abierto = deposito_ && deposito_->isOpen() ? deposito_->path() : fs::path();
  std::vector<std::pair<fs::path, std::optional<std::string>>> antes;
  for (const char* ext : {".dbf", ".dbt"}) {
    const fs::path ruta = dbf::Table::resolve(carpetaDatos / (std::string(DEPOSITO) + ext));
    std::string bytes;
    antes.emplace_back(ruta, files::readFile(ruta, bytes) ? std::optional(bytes) : std::nullopt);
  }
  try {
    PrepararDeposito(t, carpetaDatos);
    ConTabla(deposito_->path(), [&] {
      deposito_->append();
      Escribir(fila, *deposito_);
      deposito_->post();
      deposito_->flush();
    });
  } catch (const ErrorEscritura& e) {
    throw ErrorEscritura(std::string(e.what()) + " No se ha suprimido la línea.");
  }
  if (t.deleteRow()) {
    recuperarActivo_ = true;
    return;
  }
  deposito_->close();
  for (const auto& [ruta, bytes] : antes) {
    std::error_code ec;
    if (!bytes)
      fs::remove(ruta, ec);
    else
      files::writeFileAtomic(ruta, *bytes);
  }
  if (!abierto.empty() && dbf::Table::exists(abierto)) deposito_->open(abierto);
}

bool OrdenesFila::RecuperarLinea(dbf::Table& t) {
  if (!deposito_ || !deposito_->isOpen() || !MismosCampos(*deposito_, t)) return false;
  numeroInsercion_ = NDeFila(t);
  deposito_->first();
  if (!deposito_->row().valid()) return false;
  recuperando_ = true;
  bool anadida = false;
  try {
    anadida = t.append();
  } catch (...) {
    recuperando_ = false;
    throw;
  }
  recuperando_ = false;
  if (!anadida) return false;
  const long long regla = t.field("N").asInt();
  Escribir(Valores(deposito_->row(), deposito_->fieldCount()), t);
  t.field("N").setInt(regla != 0 ? regla : numeroInsercion_);
  // A row the table's rules refuse (a code it has already) is not put back.
  if (t.post()) return true;
  t.cancel();
  return false;
}

void OrdenesFila::CerrarDeposito() {
  if (deposito_) deposito_->close();
  deposito_.reset();
}

}  // namespace vardes::grupos
