#include "entry/errores.h"

#include "core/traduccion.h"
#include "platform/dbf/table.h"
#include "platform/text.h"

namespace vardes {

namespace {

// The text as the 100-character column keeps it (Windows-1252 at rest).
std::string Cortado(std::string_view texto) {
  std::string bytes = text::utf8ToCp1252(texto);
  if (bytes.size() > static_cast<std::size_t>(MAX_TEXTO_ERROR)) bytes.resize(MAX_TEXTO_ERROR);
  return bytes;
}

}  // namespace

ListaErrores::ListaErrores(Modelo& m) : m_(m) {}

ListaErrores::ListaErrores(Modelo& m, TablaDatos& tabla) : m_(m), tabla_(&tabla) {}

void ListaErrores::AnadirError(std::string_view texto, std::string_view tabla, int linea, int item) {
  const std::string bytes = Cortado(texto);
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
    filas_.push_back({text::cp1252ToUtf8(text::trimRight(bytes)), std::string(tabla), linea, item});
  }
  if (linea >= 0) m_.HayErrores = 1;
  if (tabla == TABLA_ASIG && texto != Mensaje("SErrAsig", "EN ASIGNATURAS")) ErroresEnAsig = 1;
}

void ListaErrores::VaciarErrores() {
  if (tabla_) {
    const bool abierta = tabla_->Active();
    tabla_->Close();
    dbf::Table::emptyFile(tabla_->Ruta());
    if (abierta) tabla_->Open();
  } else {
    filas_.clear();
  }
  m_.HayErrores = 0;
}

std::vector<FilaError> ListaErrores::Filas() const {
  if (!tabla_) return filas_;
  std::vector<FilaError> filas;
  dbf::Table t(tabla_->Ruta());
  for (t.first(); !t.eof(); t.next()) {
    const dbf::RowView r = t.row();
    filas.push_back({text::cp1252ToUtf8(r.asString("TEXTO")), text::cp1252ToUtf8(r.asString("TABLA")),
                     static_cast<int>(r.asInt("LINEA")), static_cast<int>(r.asInt("ITEM"))});
  }
  return filas;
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
    d.Fila = fila.Linea < 0 ? 0 : fila.Linea;
    if (fila.Linea >= 0 && fila.Item >= 0 && fila.Item < 9 && p.campos[fila.Item]) d.Campo = p.campos[fila.Item];
    break;
  }
  return d;
}

}  // namespace vardes
