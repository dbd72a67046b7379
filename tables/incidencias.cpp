#include "tables/incidencias.h"

#include "platform/dbf/table.h"
#include "platform/text.h"
#include "tables/definiciones.h"

namespace vardes {

namespace {

// A component on the table for one use, as the run opens it: database
// "Vardes", ordered by line. The table is made when it is missing, so that an
// incident is never lost for want of the file.
class Componente {
 public:
  explicit Componente(TDataMod& dm) : t_("TablaIncidencias", dm.Database, tablas::Inciden().Archivo, "NASIG") {
    if (!dbf::Table::exists(t_.Ruta())) dbf::Table::create(t_.Ruta(), tablas::Inciden().Campos, tablas::Inciden().Tags);
  }
  TablaDatos& operator*() { return t_; }

 private:
  TablaDatos t_;
};

}  // namespace

void VaciarIncidencias(TDataMod& dm) {
  Componente c(dm);
  dm.VaciarTabla(*c);
}

namespace {

bool Anadir(TDataMod& dm, int nasig, std::string_view texto, bool unaPorLinea) {
  Componente c(dm);
  TablaDatos& t = *c;
  t.Open();
  bool anadida = false;
  if (!unaPorLinea || !t->findKey({dbf::KeyValue(nasig)})) {
    std::string bytes = text::utf8ToCp1252(texto);
    if (bytes.size() > static_cast<std::size_t>(MAX_TEXTO_INCIDENCIA)) bytes.resize(MAX_TEXTO_INCIDENCIA);
    t->append();
    t->field("NASIG").setInt(nasig);
    t->field("TEXTO").setString(bytes);
    t->post();
    anadida = true;
  }
  t.Close();
  return anadida;
}

}  // namespace

bool AnadirIncidencia(TDataMod& dm, int nasig, std::string_view texto) {
  return Anadir(dm, nasig, texto, true);
}

void AnadirIncidenciaSesion(TDataMod& dm, int nasig, std::string_view texto) {
  Anadir(dm, nasig, texto, false);
}

std::vector<FilaIncidencia> LeerIncidencias(TDataMod& dm) {
  Componente c(dm);
  TablaDatos& t = *c;
  t.Open();
  std::vector<FilaIncidencia> filas;
  for (t->first(); !t->eof(); t->next())
    filas.push_back({static_cast<int>(t->field("NASIG").asInt()),
                     text::cp1252ToUtf8(text::trimRight(t->field("TEXTO").asString()))});
  t.Close();
  return filas;
}

}  // namespace vardes
