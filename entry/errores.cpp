/*
 * Keeps the error rows either in the table component or in a vector, chosen by the constructor,
 * and a parallel list with the model slot each row pointed to when it was written. Appending looks
 * the slot up by display position, through a cache that is checked against the model at each use;
 * reading joins rows and slots again by index. The parallel list therefore has to grow and empty
 * together with the rows. A last function maps a row to the page, line and field to show.
 */
#include "entry/errores.h"

#include "core/traduccion.h"
#include "platform/dbf/table.h"
#include "platform/text.h"

namespace vardes {

namespace {

// The text as the 100-character column keeps it (Windows-1252 at rest).
std::string Cortado(std::string_view texto) {
  // Converting before cutting makes the limit count column bytes, and with one byte per character
  // the cut cannot split a letter: "año" is 4 bytes in UTF-8 but 3 here.
  std::string bytes = text::utf8ToCp1252(texto);
  if (bytes.size() > static_cast<std::size_t>(MAX_TEXTO_ERROR)) bytes.resize(MAX_TEXTO_ERROR);
  return bytes;
}

// The 1-based position the checks gave slot `i` of the table tagged `tabla`
// (0 for none).
int32_t Posicion(const Modelo& m, std::string_view tabla, int i) {
  // The index is not checked here, so callers must keep `i` between 0 and Capacidad(tabla) - 1. A
  // missing list or a free slot gives 0, which no real position uses.
  const auto entidad = [&](const TRecurso* lista, const int32_t* orden) {
    return lista && lista[i].Id != VACIO ? orden[i] : 0;
  };
  if (tabla == TABLA_ASIG) {
    const TAsig* a = DameAsig(m, i);
    const TClaveAsig* k = DameClaveAsig(m, i);
    return a && k && a->Id != VACIO ? k->N : 0;
  }
  if (tabla == TABLA_NOMASG) return m.ListaNomAsg && m.ListaNomAsg[i].Id != VACIO ? m.OrdenNomAsg[i] : 0;
  if (tabla == TABLA_ASIGPROF) return m.ListaAsigProf && m.ListaAsigProf[i].Id != VACIO ? m.OrdenAsigProf[i] : 0;
  if (tabla == TABLA_PROFES) return entidad(m.ListaProfes.get(), m.OrdenProfes);
  if (tabla == TABLA_GRUPOS) return entidad(m.ListaGrupos.get(), m.OrdenGrupos);
  if (tabla == TABLA_AULAS) return entidad(m.ListaAulas.get(), m.OrdenAulas);
  return 0;
}

// The slots of the table tagged `tabla` (0 for a tag without slots).
int Capacidad(std::string_view tabla) {
  return tabla == TABLA_ASIG       ? MaxAsig
         : tabla == TABLA_NOMASG   ? MaxNomAsg
         : tabla == TABLA_ASIGPROF ? MaxAsigProf
         : tabla == TABLA_PROFES   ? MaxProfes
         : tabla == TABLA_GRUPOS   ? MaxGrupos
         : tabla == TABLA_AULAS    ? MaxAulas
                                   : 0;
}

}  // namespace

ListaErrores::ListaErrores(Modelo& m) : m_(m) {}

ListaErrores::ListaErrores(Modelo& m, TablaDatos& tabla) : m_(m), tabla_(&tabla) {}

int ListaErrores::RegistroEn(std::string_view tabla, int linea) {
  // Header rows carry -1 and have no slot; without a reserved model there are no lists to search.
  if (linea < 0 || !m_.Reservado()) return -1;
  const std::size_t p = static_cast<std::size_t>(linea);
  // The tag alone is not enough, as the same table may have been renumbered: the cached slot must
  // still stand at this position. Lines count from 0 and positions from 1, hence the + 1.
  auto acierta = [&] {
    return tablaOrden_ == tabla && p < porPosicion_.size() && porPosicion_[p] >= 0 &&
           Posicion(m_, tabla, porPosicion_[p]) == linea + 1;
  };
  if (!acierta()) {
    // The order changed since (another table, or the same one numbered
    // again): the slots by position once more.
    tablaOrden_ = std::string(tabla);
    porPosicion_.clear();
    for (int i = 0; i < Capacidad(tabla); ++i) {
      const int32_t n = Posicion(m_, tabla, i);
      if (n <= 0) continue;
      if (porPosicion_.size() < static_cast<std::size_t>(n)) porPosicion_.resize(static_cast<std::size_t>(n), -1);
      // When two slots claim one position, the lower slot keeps it.
      if (porPosicion_[static_cast<std::size_t>(n) - 1] < 0) porPosicion_[static_cast<std::size_t>(n) - 1] = i;
    }
    if (!acierta()) return -1;
  }
  return porPosicion_[p];
}

void ListaErrores::AnadirError(std::string_view texto, std::string_view tabla, int linea, int item) {
  const std::string bytes = Cortado(texto);
  const int registro = RegistroEn(tabla, linea);
  if (tabla_) {
    if (!tabla_->Active()) tabla_->Open();
    dbf::Table& t = tabla_->T();
    t.append();
    t.field("TABLA").setString(text::utf8ToCp1252(tabla));
    t.field("LINEA").setInt(linea);
    t.field("ITEM").setInt(item);
    t.field("TEXTO").setString(bytes);
    t.post();
  } else {
    // As the fixed-width column gives it back: without trailing blanks.
    filas_.push_back({text::cp1252ToUtf8(text::trimRight(bytes)), std::string(tabla), linea, item, registro});
  }
  // Pushed in both storage modes, so that entry i here belongs to row i of the list.
  registros_.push_back(registro);
  if (linea >= 0) m_.HayErrores = 1;
  // Only the translated heading is exempt; any other text on a subject line row raises the flag,
  // whatever its line number.
  if (tabla == TABLA_ASIG && texto != Mensaje("SErrAsig", "EN ASIGNATURAS")) ErroresEnAsig = 1;
}

void ListaErrores::VaciarErrores() {
  if (tabla_) {
    // The component is closed while its file is emptied and reopened only if it was open before,
    // so the caller finds it in the same state.
    const bool abierta = tabla_->Active();
    tabla_->Close();
    dbf::Table::emptyFile(tabla_->Ruta());
    if (abierta) tabla_->Open();
  } else {
    filas_.clear();
  }
  registros_.clear();
  m_.HayErrores = 0;
}

// Rows are not deleted in place: the list is read whole, emptied, and the rows to keep are
// appended again in their old order.
void ListaErrores::QuitarErroresDe(std::string_view tabla) {
  const std::vector<FilaError> filas = Filas();
  std::vector<FilaError> quedan;
  std::vector<int> registros;
  for (std::size_t i = 0; i < filas.size(); ++i) {
    if (filas[i].Tabla == tabla) continue;
    quedan.push_back(filas[i]);
    registros.push_back(i < registros_.size() ? registros_[i] : -1);
  }
  // No row carried this tag, so the storage and both flags stay untouched.
  if (quedan.size() == filas.size()) return;
  // This also clears the slots and HayErrores, which the loop below builds up again from the kept
  // rows.
  VaciarErrores();
  for (std::size_t i = 0; i < quedan.size(); ++i) {
    const FilaError& f = quedan[i];
    // Written directly and not through AnadirError, which would look each slot up again in an
    // order that may have changed since, and could set ErroresEnAsig.
    if (tabla_) {
      if (!tabla_->Active()) tabla_->Open();
      dbf::Table& t = tabla_->T();
      t.append();
      t.field("TABLA").setString(text::utf8ToCp1252(f.Tabla));
      t.field("LINEA").setInt(f.Linea);
      t.field("ITEM").setInt(f.Item);
      t.field("TEXTO").setString(text::utf8ToCp1252(f.Texto));
      t.post();
    } else {
      filas_.push_back(f);
    }
    registros_.push_back(registros[i]);
    if (f.Linea >= 0) m_.HayErrores = 1;
  }
  if (tabla == TABLA_ASIG) ErroresEnAsig = 0;
}

std::vector<FilaError> ListaErrores::Filas() const {
  if (!tabla_) return filas_;
  std::vector<FilaError> filas;
  // A table object of its own does the walk, so the component's current row does not move.
  dbf::Table t(tabla_->Ruta());
  // Slots are matched by index alone, so a differing row count makes every one of them unknown
  // (-1).
  const bool conRegistros = static_cast<std::size_t>(t.recordCount()) == registros_.size();
  for (t.first(); !t.eof(); t.next()) {
    const dbf::RowView r = t.row();
    const std::size_t i = filas.size();
    filas.push_back({text::cp1252ToUtf8(r.asString("TEXTO")), text::cp1252ToUtf8(r.asString("TABLA")),
                     static_cast<int>(r.asInt("LINEA")), static_cast<int>(r.asInt("ITEM")),
                     conRegistros ? registros_[i] : -1});
  }
  return filas;
}

int ListaErrores::RegistroDeFila(int fila, int filasTabla) const {
  // Rows written past the list (the table emptied or filled by other hands)
  // leave the slots unknown.
  if (fila < 0 || static_cast<std::size_t>(filasTabla) != registros_.size() ||
      static_cast<std::size_t>(fila) >= registros_.size())
    return -1;
  return registros_[static_cast<std::size_t>(fila)];
}

DestinoFila DestinoDeError(const FilaError& fila) {
  struct Pagina {
    std::string_view tabla;
    PaginaError pagina;
    // Field of each column code 0, 1, 2, ... that the checks of the table write.
    const char* campos[9];
  };
  static const Pagina paginas[] = {
      {TABLA_NOMASG, PaginaError::NomAsg, {"ABREV", "", "POND"}},
      {TABLA_ASIG, PaginaError::Asig, {"ASIG", "GRUP", "PROF", "AULA0", "NHORAS", "SESI", "TIPO", "", "NCON"}},
      {TABLA_ASIGPROF, PaginaError::AsigProf, {"ASIG", "NIVEL", "CURSO"}},
      {TABLA_GRUPOS, PaginaError::Grupos, {}},
      {TABLA_PROFES, PaginaError::Profes, {}},
      {TABLA_AULAS, PaginaError::Aulas, {}},
      {TABLA_DEPART, PaginaError::Depart, {}},
  };
  DestinoFila d;
  for (const Pagina& p : paginas) {
    if (fila.Tabla != p.tabla) continue;
    d.Pagina = p.pagina;
    // A header row has line -1 and leads to row 0 with no slot.
    d.Fila = fila.Linea < 0 ? 0 : fila.Linea;
    d.Registro = fila.Linea < 0 ? -1 : fila.Registro;
    // Codes past the listed names hold null, which must not reach the string assignment. On an
    // "ASIG" row code 3 gives AULA0, while code 7 gives the empty name, meaning no column.
    if (fila.Linea >= 0 && fila.Item >= 0 && fila.Item < 9 && p.campos[fila.Item]) d.Campo = p.campos[fila.Item];
    break;
  }
  return d;
}

}  // namespace vardes
