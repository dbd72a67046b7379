/*
 * Describes the exchange tables by name and fields, opens them with checks, and translates between
 * their whole codes and the short codes the organizer keeps. CodigosIntercambio holds the whole
 * code, short code and row of each entry at one index, with a map from either code to that index.
 * GuardarCodigos stores the pairs in the data folder and CodigosGuardados reads them back for the
 * second constructor; with no saved pairs, the short codes are worked out from the exchange table
 * itself.
 */
#include "organizer/intercambio.h"

#include "organizer/error.h"
#include "organizer/tablas.h"
#include "platform/codigos.h"
#include "platform/codigos_guardados.h"
#include "platform/text.h"

namespace vardes::grupos {

std::vector<std::string> ConAsignaturas(std::vector<std::string> campos, bool divisiones) {
  for (int k = 1; k <= NUM_ASIG; ++k) campos.push_back(Campo("ASIG", k));
  if (divisiones)
    for (int k = 1; k <= NUM_ASIG; ++k) campos.push_back(Campo("DIV", k));
  return campos;
}

// Built on the first call and kept until the program ends, like the other descriptions below, so a
// caller may hold the reference.
const TablaIntercambio& AsigNomT() {
  static const TablaIntercambio t{"ASIGNOMT", {"NOMBRE", "COD", "CODLARGO"}, {"NOMBRE", "COD", "CODLARGO"}};
  return t;
}

const TablaIntercambio& CursosT() {
  static const TablaIntercambio t{
      "CURSOST", {"ABREV", "TURNO", "NIVEL", "CURSO"}, {"ABREV", "TURNO", "NIVEL", "CURSO"}};
  return t;
}

const TablaIntercambio& AsigCurT() {
  static const TablaIntercambio t{"ASIGCURT", {"NIVEL", "CURSO", "ASIG", "HORAS"}, {"NIVEL", "CURSO", "ASIG", "HORAS"}};
  return t;
}

// Only the first field list is filled here; GruposT has the same five fields in the second one.
const TablaIntercambio& GrupT() {
  static const TablaIntercambio t{"GRUPT", {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"}, {}};
  return t;
}

const TablaIntercambio& GruposT() {
  static const TablaIntercambio t{"GRUPOST", {}, {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"}};
  return t;
}

const TablaIntercambio& ProfT() {
  static const TablaIntercambio t{"PROFT", {"ABREV", "NOMBRE", "DEPART"}, {"ABREV", "NOMBRE", "DEPART"}};
  return t;
}

const TablaIntercambio& AulaT() {
  static const TablaIntercambio t{"AULAT", {"ABREV", "NOMBRE", "EDIFICIO"}, {"ABREV", "NOMBRE", "EDIFICIO"}};
  return t;
}

// GRUPO and the division fields are only in the second list: the import takes neither from a
// student's row.
const TablaIntercambio& AlumnosT() {
  static const TablaIntercambio t{
      "ALUMNOST", ConAsignaturas({"EXPED", "NOMBRE", "TURNO", "NIVEL", "CURSO", "OPCION", "REPITE"}, false),
      ConAsignaturas({"EXPED", "NOMBRE", "GRUPO", "TURNO", "NIVEL", "CURSO", "OPCION", "REPITE"}, true)};
  return t;
}

// The short codes keep the order in which the rows are read. The import walks the same table again
// and takes one code per row by position, so a changed order would give rows each other's codes.
CodigosIntercambio::CodigosIntercambio(dbf::Table& t, const char* campo) {
  t.setTag("");
  for (t.first(); !t.eof(); t.next()) {
    largos_.push_back(t.row().asString(campo));
    filas_.emplace_back(t.bookmark());
  }
  cortos_ = codigos::ClavesCortas(largos_, ANCHO_CODIGO);
  Indexar();
}

// The entries follow the saved pairs, not the table: a code the table gained since is not among
// them, and a saved code whose row is gone stays, without a row.
CodigosIntercambio::CodigosIntercambio(dbf::Table& t, const char* campo, const ParesCodigos& guardados) {
  // The assigned object is already indexed, so Indexar must not follow.
  if (guardados.empty()) {
    *this = CodigosIntercambio(t, campo);
    return;
  }
  std::map<std::string, dbf::Bookmark> primera;
  t.setTag("");
  // Of several rows with one code, the first is kept.
  for (t.first(); !t.eof(); t.next()) primera.try_emplace(t.row().asString(campo), t.bookmark());
  for (const auto& [corto, largo] : guardados) {
    cortos_.push_back(corto);
    largos_.push_back(largo);
    const auto it = primera.find(largo);
    filas_.push_back(it == primera.end() ? std::nullopt : std::optional<dbf::Bookmark>(it->second));
  }
  Indexar();
}

// Runs once the lists are complete. A repeated code keeps its first index: with "MAT" in entries 0
// and 3, Corto("MAT") gives the short code of entry 0.
void CodigosIntercambio::Indexar() {
  for (std::size_t i = 0; i < largos_.size(); ++i) {
    porCorto_.try_emplace(cortos_[i], i);
    porLargo_.try_emplace(largos_[i], i);
  }
}

// Unchanged codes are included too, unlike in Cambios, so that the saved pairs can rebuild every
// entry.
ParesCodigos CodigosIntercambio::Pares() const {
  ParesCodigos p;
  for (std::size_t i = 0; i < largos_.size(); ++i) p.emplace_back(cortos_[i], largos_[i]);
  return p;
}

// Empty for an empty or unknown code, and also for a saved code whose row is no longer in the
// table.
std::optional<dbf::Bookmark> CodigosIntercambio::Fila(const std::string& corto) const {
  auto it = porCorto_.find(corto);
  if (corto.empty() || it == porCorto_.end()) return std::nullopt;
  return filas_[it->second];
}

// An unknown code comes back as it is.
std::string CodigosIntercambio::Largo(const std::string& corto) const {
  auto it = porCorto_.find(corto);
  return corto.empty() || it == porCorto_.end() ? corto : largos_[it->second];
}

// An exact whole code wins, even when longer ones begin with it. Otherwise a value exactly
// ANCHO_CODIGO long may be a cut code: with a width of 4, "MATE" fits both "MATEA" and "MATEB",
// and if `delCurso` holds only "MATEB", that one is taken. If several still fit, it throws rather
// than choose.
std::string CodigosIntercambio::Corto(const std::string& largo, const fs::path& tabla,
                                      const std::set<std::string>* delCurso) const {
  if (auto it = porLargo_.find(largo); it != porLargo_.end()) return cortos_[it->second];
  std::vector<std::size_t> comienzo;
  for (std::size_t i = 0; i < largos_.size() && largo.size() == ANCHO_CODIGO; ++i)
    if (largos_[i].size() > ANCHO_CODIGO && largos_[i].compare(0, ANCHO_CODIGO, largo) == 0) comienzo.push_back(i);
  if (comienzo.size() > 1 && delCurso) {
    std::vector<std::size_t> delMismo;
    for (std::size_t i : comienzo)
      if (delCurso->count(largos_[i])) delMismo.push_back(i);
    if (delMismo.size() == 1) return cortos_[delMismo.front()];
  }
  if (comienzo.size() == 1) return cortos_[comienzo.front()];
  // No code begins with it, or its length is not that of a cut code: "QUIMICA" becomes "QUIM" at
  // width 4, and a shorter value stays whole.
  if (comienzo.empty()) return largo.substr(0, ANCHO_CODIGO);
  std::string lista;
  for (std::size_t i : comienzo) lista += (lista.empty() ? "" : ", ") + text::cp1252ToUtf8(largos_[i]);
  throw ErrorGrupos("La tabla " + NombreCitado(tabla) + " nombra la asignatura \"" + text::cp1252ToUtf8(largo) +
                    "\", que es el comienzo de varios códigos (" + lista +
                    "); no se sabe de qué asignatura es. Para importar, dé a esas asignaturas códigos que se "
                    "distingan en sus cuatro primeras letras (en el programa de gestión del centro, antes de "
                    "pasar los datos a la carpeta de intercambio), o haga que " +
                    NombreCitado(tabla) + " nombre cada asignatura con su código entero, y vuelva a importar.");
}

std::vector<std::pair<std::string, std::string>> CodigosIntercambio::Cambios() const {
  std::vector<std::pair<std::string, std::string>> cambios;
  for (std::size_t i = 0; i < largos_.size(); ++i)
    if (largos_[i] != cortos_[i]) cambios.emplace_back(largos_[i], cortos_[i]);
  return cambios;
}

// A folder without the codes table gives an empty map, not an error.
std::map<std::string, ParesCodigos> CodigosGuardados(const fs::path& carpetaDatos) {
  std::map<std::string, ParesCodigos> p;
  if (!dbf::Table::exists(RutaTabla(carpetaDatos, CODIGOS))) return p;
  dbf::Table t;
  AbrirTabla(t, carpetaDatos, CODIGOS);
  ConTabla(t.path(), [&] { p = codigos::LeerCodigosGuardados(t); });
  return p;
}

ParesCodigos CodigosGuardados(const fs::path& carpetaDatos, const std::string& tabla) {
  auto todos = CodigosGuardados(carpetaDatos);
  auto it = todos.find(tabla);
  return it == todos.end() ? ParesCodigos() : std::move(it->second);
}

void GuardarCodigos(const fs::path& carpetaDatos, const std::vector<std::pair<std::string, ParesCodigos>>& tablas) {
  dbf::Table t;
  AbrirTabla(t, carpetaDatos, CODIGOS, dbf::OpenMode::Exclusive);
  ConTabla(t.path(), [&] { codigos::EscribirCodigosGuardados(t, tablas); });
}

fs::path RutaIntercambio(const fs::path& carpeta, const TablaIntercambio& tabla) {
  return dbf::Table::resolve(carpeta / (std::string(tabla.Nombre) + ".DBF"));
}

bool ExisteIntercambio(const fs::path& carpeta, const TablaIntercambio& tabla) {
  return dbf::Table::exists(RutaIntercambio(carpeta, tabla));
}

// The fields are checked right after opening, so an import meets a missing one before it writes
// anything. On that error `t` is already open.
void AbrirIntercambio(dbf::Table& t, const fs::path& carpeta, const TablaIntercambio& tabla,
                      const std::vector<std::string>& campos, dbf::OpenMode modo) {
  const fs::path ruta = RutaIntercambio(carpeta, tabla);
  if (!dbf::Table::exists(ruta))
    throw ErrorGrupos("Falta la tabla " + NombreCitado(ruta) + " en la carpeta de intercambio " +
                      NombreCitado(carpeta) + ".");
  ConTabla(ruta, [&] { t.open(ruta, modo); });
  for (const std::string& c : campos)
    if (t.fieldIndex(c) < 0) throw ErrorGrupos("A la tabla " + NombreCitado(ruta) + " le falta el campo " + c + ".");
}

}  // namespace vardes::grupos
