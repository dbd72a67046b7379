#include "transfer/xade/archivos.h"

#include "platform/csv.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "transfer/common/lectura.h"

namespace vardes::transfer::xade {

namespace {

const std::string kVacio;

// Values each file's lines must hold: one more than the highest position read.
const std::map<std::string, std::size_t>& ColumnasNecesarias() {
  static const std::map<std::string, std::size_t> c{
      {ArchivosXade::kConvocatorias, 2},  {ArchivosXade::kGrupos, 6},        {ArchivosXade::kSubgrupos, 5},
      {ArchivosXade::kMateriasCentro, 6}, {ArchivosXade::kMateriasXeral, 6}, {ArchivosXade::kActividades, 3},
      {ArchivosXade::kAulas, 2},          {ArchivosXade::kProfesores, 3}};
  return c;
}

std::string Lugar(const std::filesystem::path& ruta, int linea) {
  return "El archivo «" + ruta.filename().string() + "», línea " + std::to_string(linea);
}

}  // namespace

const std::string& LineaCsv::Valor(std::size_t i) const {
  return i < valores.size() ? valores[i] : kVacio;
}

void ArchivosXade::Leer(const std::filesystem::path& carpeta) {
  lineas_.clear();
  for (const auto& [nombre, columnas] : ColumnasNecesarias()) {
    auto ruta = paths::findNoCase(carpeta, nombre);
    if (!ruta) continue;
    std::vector<csv::Line> leidas;
    csv::ReadError error;
    if (!csv::readFile(*ruta, leidas, error)) {
      switch (error.kind) {
        case csv::ReadError::NotText:
          throw ErrorEntrada(Lugar(*ruta, error.line) + ": no es un archivo de texto CSV.");
        case csv::ReadError::BadEncoding:
          throw ErrorEntrada(Lugar(*ruta, error.line) + ": el texto no está en UTF-8, como lo exporta XADE.");
        default:
          throw ErrorEntrada("No se puede leer el archivo «" + ruta->filename().string() + "»: " + error.detail);
      }
    }
    // Every file of an export starts with its header line: a file without
    // one is a broken export, not a school without rows.
    if (leidas.empty())
      throw ErrorEntrada("El archivo «" + ruta->filename().string() +
                         "» está vacío: le falta hasta la línea de cabecera de XADE. Expórtelo de nuevo.");
    // Nor is a header without rows: every school has convocatorias, groups,
    // subjects, activities, rooms and teachers (a school may have no
    // subgroups).
    if (leidas.size() == 1 && nombre != kSubgrupos)
      throw ErrorEntrada("El archivo «" + ruta->filename().string() +
                         "» solo tiene la línea de cabecera, sin ninguna fila de datos. Expórtelo de nuevo desde "
                         "XADE.");
    std::vector<LineaCsv>& destino = lineas_[nombre];
    for (std::size_t i = 0; i < leidas.size(); ++i) {
      const csv::Line& l = leidas[i];
      // The first line is the header, whatever it holds.
      if (i > 0 && l.values.size() < columnas)
        throw ErrorEntrada(Lugar(*ruta, l.number) + ": tiene " + std::to_string(l.values.size()) +
                           " columnas y se necesitan " + std::to_string(columnas) + ".");
      LineaCsv linea{l.number, {}};
      for (const std::string& v : l.values) linea.valores.push_back(text::utf8ToCp1252(v));
      destino.push_back(std::move(linea));
    }
  }
}

const std::vector<LineaCsv>& ArchivosXade::Todas(const std::string& archivo) const {
  static const std::vector<LineaCsv> ninguna;
  auto it = lineas_.find(archivo);
  return it == lineas_.end() ? ninguna : it->second;
}

std::vector<LineaCsv> ArchivosXade::Datos(const std::string& archivo) const {
  const std::vector<LineaCsv>& todas = Todas(archivo);
  return todas.empty() ? todas : std::vector<LineaCsv>(todas.begin() + 1, todas.end());
}

}  // namespace vardes::transfer::xade
