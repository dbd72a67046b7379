/*
 * Copies table rows into a dbf file of their own and writes them back into a table by field
 * position. CamposComponente fixes the field order; preparing, comparing, saving and restoring all
 * go by it, so they must keep using the same one. Two vectors run parallel to the stored rows, for
 * marks and for a line's rules, and both are filled through the last row, so a row must be saved
 * before its mark or rules are set. Renaming a code edits the stored rows in place and leaves
 * marks and rules alone.
 */
#include "entry/deposito.h"

#include <algorithm>
#include <cstring>

#include "platform/dbf/field.h"
#include "platform/text.h"

namespace vardes {

namespace {

const char* const ORDEN_ASIG[] = {"N",     "ASIG",  "GRUP",    "PROF",     "AULA0",    "AULA1",  "AULA2",
                                  "AULA3", "AULA4", "ACTIV",   "EDIFICIO", "NALUM",    "NHORAS", "SESI",
                                  "TIPO",  "NCON",  "SESICON", "NCONFLEX", "NIVELCON", "AULAN",  "N2",
                                  "ID",    "PREF",  "PROFN",   "GRUPN",    "CUAD1",    "CUAD2"};
// The same 27 names as ORDEN_ASIG, but the order differs at positions 19, 20, 22, 23 and 24 (from
// 0): position 19 is N2 here and AULAN there. Since rows travel by position, reordering either
// list changes which fields line up.
const char* const ORDEN_ASIG_ESTRUCT[] = {"N",     "ASIG",  "GRUP",    "PROF",     "AULA0",    "AULA1",  "AULA2",
                                          "AULA3", "AULA4", "ACTIV",   "EDIFICIO", "NALUM",    "NHORAS", "SESI",
                                          "TIPO",  "NCON",  "SESICON", "NCONFLEX", "NIVELCON", "N2",     "PREF",
                                          "ID",    "PROFN", "GRUPN",   "AULAN",    "CUAD1",    "CUAD2"};

// A listed name the table lacks is skipped, and unlisted fields follow in file order, so the
// result holds each field index of the table once, whichever fields the file has.
template <std::size_t N>
std::vector<int> Indices(dbf::Table& t, const char* const (&nombres)[N]) {
  std::vector<int> v;
  for (const char* n : nombres) {
    const int i = t.fieldIndex(n);
    if (i >= 0) v.push_back(i);
  }
  // A field the list does not name still travels, after the others.
  for (int i = 0; i < t.fieldCount(); ++i)
    if (std::find(v.begin(), v.end(), i) == v.end()) v.push_back(i);
  return v;
}

}  // namespace

std::vector<int> CamposComponente(TablaDatos& t) {
  if (t.Nombre() == "TablaAsig") return Indices(t.T(), ORDEN_ASIG);
  if (t.Nombre() == "TablaAsigEstruct") return Indices(t.T(), ORDEN_ASIG_ESTRUCT);
  std::vector<int> v(static_cast<std::size_t>(t.T().fieldCount()));
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<int>(i);
  return v;
}

DepositoFilas::~DepositoFilas() {
  tabla_.close();
}

// Closes the old deposit before removing its file, and drops marks and rules with it, since they
// are indexed by rows that no longer exist.
void DepositoFilas::Preparar(TablaDatos& actual) {
  tabla_.close();
  marcas_.clear();
  reglas_.clear();
  dbf::Table& t = actual.T();
  std::vector<dbf::FieldDef> campos;
  // Deposit field k is the k-th field of the component's order, not the k-th of the file. Guardar
  // relies on this when it uses 0, 1, 2... as destinations.
  for (int i : CamposComponente(actual)) {
    const dbf::FieldInfo& f = t.fieldInfo(i);
    campos.push_back({f.name, f.type, f.width, f.decimals});
  }
  const std::filesystem::path archivo = actual.Ruta().parent_path() / archivo_;
  dbf::Table::remove(dbf::Table::resolve(archivo));
  dbf::Table::create(archivo, campos);
  tabla_.open(archivo);
}

// Field names are not compared: only the count and, position by position, type, width and
// decimals. A closed deposit or an inactive table never fits.
bool DepositoFilas::Compatible(TablaDatos& actual) {
  if (!Preparado() || !actual.Active()) return false;
  const std::vector<int> campos = CamposComponente(actual);
  if (static_cast<int>(campos.size()) != tabla_.fieldCount()) return false;
  for (std::size_t k = 0; k < campos.size(); ++k) {
    const dbf::FieldInfo& a = actual.T().fieldInfo(campos[k]);
    const dbf::FieldInfo& d = tabla_.fieldInfo(static_cast<int>(k));
    if (a.type != d.type || a.width != d.width || a.decimals != d.decimals) return false;
  }
  return true;
}

// The destination must already be in edit or append; posting is left to the caller. Pairs beyond
// the shorter of the two lists are ignored.
void CopiarCampos(const dbf::RowView& origen, const std::vector<int>& campos, dbf::Table& destino,
                  const std::vector<int>& destinos) {
  for (std::size_t k = 0; k < campos.size() && k < destinos.size(); ++k) {
    const int c = campos[k], d = destinos[k];
    if (origen.isNull(c)) {
      destino.setNull(d);
      continue;
    }
    // The destination's type picks the conversion, so the source is read as whatever the
    // destination stores. A date that yields no value leaves the destination field as it was.
    switch (destino.fieldInfo(d).type) {
      case dbf::FieldType::Logical:
        destino.setBool(d, origen.asBool(c));
        break;
      case dbf::FieldType::Numeric:
      case dbf::FieldType::Float:
        destino.setDouble(d, origen.asDouble(c));
        break;
      case dbf::FieldType::Date:
        if (auto fecha = origen.asDate(c)) destino.setDate(d, *fecha);
        break;
      default:
        destino.setString(d, origen.asString(c));
        break;
    }
  }
}

void DepositoFilas::Guardar(TablaDatos& actual) {
  const std::vector<int> campos = CamposComponente(actual);
  std::vector<int> destinos(campos.size());
  for (std::size_t k = 0; k < destinos.size(); ++k) destinos[k] = static_cast<int>(k);
  const dbf::RowView fila = actual.T().row();
  if (!tabla_.append()) return;
  CopiarCampos(fila, campos, tabla_, destinos);
  tabla_.post();
}

// Rows saved without a mark get 0 when a later one is marked: with three rows and an empty vector,
// marking gives 0, 0, marca.
void DepositoFilas::Marcar(int64_t marca) {
  const int filas = Filas();
  if (filas <= 0) return;
  marcas_.resize(static_cast<std::size_t>(filas), 0);
  marcas_.back() = marca;
}

int64_t DepositoFilas::Marca(int fila) const {
  return fila >= 0 && static_cast<std::size_t>(fila) < marcas_.size() ? marcas_[static_cast<std::size_t>(fila)] : 0;
}

ReglasLinea ReglasDeLinea(const TAsig& a, const SemanaDatos& semana) {
  ReglasLinea r;
  std::memcpy(r.Pref, a.Pref, sizeof r.Pref);
  std::memcpy(r.Cuadro, a.Cuadro, sizeof r.Cuadro);
  r.Semana = semana;
  return r;
}

// Works like Marcar: the vector grows to the row count, and earlier rows that had no rules stay
// empty.
void DepositoFilas::PonerReglas(const ReglasLinea& reglas) {
  const int filas = Filas();
  if (filas <= 0) return;
  reglas_.resize(static_cast<std::size_t>(filas));
  reglas_.back() = reglas;
}

// The pointer goes into reglas_, so it must not be kept across a later PonerReglas, Preparar or
// Cerrar.
const ReglasLinea* DepositoFilas::Reglas(int fila) const {
  if (fila < 0 || static_cast<std::size_t>(fila) >= reglas_.size() || !reglas_[static_cast<std::size_t>(fila)])
    return nullptr;
  return &*reglas_[static_cast<std::size_t>(fila)];
}

int DepositoFilas::Filas() {
  return Preparado() ? tabla_.rowCount() : 0;
}

// Moves the deposit's current row to `fila`. Nothing is written when the row cannot be reached or
// the prepared table had no N field.
void DepositoFilas::PonerN(int fila, const std::string& n) {
  if (!tabla_.moveToRow(fila)) return;
  const int campo = tabla_.fieldIndex("N");
  if (campo < 0) return;
  tabla_.edit();
  tabla_.setString(campo, n);
  tabla_.post();
}

// Source fields go in deposit order and destinations in the component order of `destino`, which
// reverses the mapping made by Guardar. An invalid row copies nothing, and `destino` is left in
// edit for the caller to post.
void DepositoFilas::CopiarEn(int fila, TablaDatos& destino) {
  const dbf::RowView origen = tabla_.rowAt(fila);
  if (!origen.valid()) return;
  std::vector<int> campos(static_cast<std::size_t>(tabla_.fieldCount()));
  for (std::size_t k = 0; k < campos.size(); ++k) campos[k] = static_cast<int>(k);
  CopiarCampos(origen, campos, destino.T(), CamposComponente(destino));
}

namespace {

// The fields that name records of the kind by code, in every table whose rows
// the clipboard may keep.
std::vector<std::string> CamposQueNombran(TipoCodigo tipo) {
  // The names come from several tables; RenombrarEnFilas skips those the deposit lacks. For Profe
  // the loop adds PR1 to PR10 after PROF and TUTOR.
  switch (tipo) {
    case TipoCodigo::NomAsg:
      return {"ASIG", "ACTIV"};
    case TipoCodigo::Grupo:
      return {"GRUP"};
    case TipoCodigo::Aula:
      return {"AULA0", "AULA1", "AULA2", "AULA3", "AULA4"};
    case TipoCodigo::Profe: {
      std::vector<std::string> v = {"PROF", "TUTOR"};
      for (int k = 1; k <= 10; ++k) v.push_back("PR" + std::to_string(k));
      return v;
    }
  }
  return {};
}

void RenombrarEnFilas(DepositoFilas& d, const std::vector<std::string>& campos, std::string_view antiguo,
                      std::string_view nuevo) {
  if (!d.Preparado()) return;
  dbf::Table& t = d.Tabla();
  std::vector<int> suyos;
  for (const std::string& c : campos)
    if (const int i = t.fieldIndex(c); i >= 0 && t.fieldInfo(i).type == dbf::FieldType::Character) suyos.push_back(i);
  if (suyos.empty()) return;
  // The row is put in edit at its first match only, so rows without the code are not rewritten and
  // several matching fields share one post. If the post fails, the edit is cancelled and the loop
  // goes on with the next row.
  for (int fila = 0; fila < t.rowCount(); ++fila) {
    if (!t.moveToRow(fila)) continue;
    bool editada = false;
    for (int i : suyos) {
      // The stored value is trimmed before comparing, so `antiguo` must come without padding to
      // match.
      if (text::trim(t.row().asString(i)) != antiguo) continue;
      if (!editada) t.edit();
      editada = true;
      t.setString(i, nuevo);
    }
    if (editada && !t.post()) t.cancel();
  }
}

}  // namespace

void RenombrarEnPortapapeles(PortapapelesLineas& p, TipoCodigo tipo, std::string_view antiguo, std::string_view nuevo) {
  // An empty `antiguo` would equal every blank field once trimmed and fill them all with the new
  // code.
  if (antiguo.empty() || antiguo == nuevo) return;
  const std::vector<std::string> campos = CamposQueNombran(tipo);
  for (DepositoFilas* d : {&p.Cortadas, &p.Suprimida}) RenombrarEnFilas(*d, campos, antiguo, nuevo);
}

}  // namespace vardes
