#pragma once
// The CSV files of a XADE export: read and checked together before anything
// is written, their values converted to Windows-1252.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vardes::transfer::xade {

struct LineaCsv {
  int numero = 0;                    // line in the file
  std::vector<std::string> valores;  // Windows-1252
  const std::string& Valor(std::size_t i) const;
};

// The files read, by name; each a list of lines (header line included).
class ArchivosXade {
 public:
  static constexpr const char* kConvocatorias = "convocatoriasCentro.csv";
  static constexpr const char* kGrupos = "gruposCentro.csv";
  static constexpr const char* kSubgrupos = "subgruposCentro.csv";
  static constexpr const char* kMateriasCentro = "materiasHorarioOfertaCentro.csv";
  static constexpr const char* kMateriasXeral = "materiasHorarioOfertaXeral.csv";
  static constexpr const char* kActividades = "actividadesProfesor.csv";
  static constexpr const char* kAulas = "aulasCentro.csv";
  static constexpr const char* kProfesores = "profesoresGrupoCentro.csv";

  // Reads every file of the export present in `carpeta` (names matched
  // without regard to case). Throws ErrorEntrada naming the file and line of
  // the first fault: unreadable, not text, not UTF-8, empty (no header line),
  // a header without data rows (but for the subgroups), a data line with
  // fewer values than the conversion reads.
  void Leer(const std::filesystem::path& carpeta);

  bool Existe(const std::string& archivo) const { return lineas_.count(archivo) > 0; }
  // Every line, header included; empty when the file is missing.
  const std::vector<LineaCsv>& Todas(const std::string& archivo) const;
  // The lines after the header.
  std::vector<LineaCsv> Datos(const std::string& archivo) const;

 private:
  std::map<std::string, std::vector<LineaCsv>> lineas_;
};

}  // namespace vardes::transfer::xade
