#include "organizer/ordenes_fila.h"

#include "organizer/error.h"
#include "organizer/tablas.h"

namespace vardes::grupos {

namespace fs = std::filesystem;

namespace {

// N of the current row; 0 without one. (After last() the cursor stands on the last
// row with eof() true, as the table components have it.)
int NDeFila(dbf::Table& t) {
  return t.isEmpty() || !t.row().valid() ? 0 : static_cast<int>(t.row().asInt("N"));
}

// Field i of the source's current row into field i of the row being edited.
void CopiarPorPosicion(const dbf::RowView& origen, dbf::Table& destino) {
  for (int i = 0; i < destino.fieldCount(); ++i) {
    if (origen.isNull(i))
      destino.setNull(i);
    else
      destino.setString(i, origen.asString(i));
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
  if (t.append()) t.post();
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
  PrepararDeposito(t, carpetaDatos);
  deposito_->append();
  CopiarPorPosicion(t.row(), *deposito_);
  deposito_->post();
  t.deleteRow();
  recuperarActivo_ = true;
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
  CopiarPorPosicion(deposito_->row(), t);
  t.field("N").setInt(regla != 0 ? regla : numeroInsercion_);
  t.post();
  return true;
}

void OrdenesFila::CerrarDeposito() {
  if (deposito_) deposito_->close();
  deposito_.reset();
}

}  // namespace vardes::grupos
