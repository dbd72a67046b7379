#pragma once
// The files that go with a data set, beside it and named after it: its
// settings file (".CFG"), its kept states (".V01" to ".V99") and the old
// comments file (".KOM"). Their names are matched without regard to letter
// case, as schools' files come spelt several ways; but when the folder holds
// another data set whose name differs only in letter case ("escuela.dat" and
// "ESCUELA.DAT"), each data set's files are those of exactly its own name, so
// that neither reads, writes or deletes the other's.
#include <filesystem>
#include <string>
#include <string_view>

namespace vardes {

class NombreDeDatos {
 public:
  // Looks at the folder of `archivoDatos` once.
  explicit NombreDeDatos(const std::filesystem::path& archivoDatos);

  // Whether a file whose name without extension is `nombre` belongs to the
  // data set.
  bool Nombra(const std::string& nombre) const;
  // The data set's file of `extension` (".CFG"): an existing one of its name,
  // else its name with that extension (to be created). Without a folder in
  // `archivoDatos`, a name without folder.
  std::filesystem::path Archivo(std::string_view extension) const;
  // Another data set's name differs from this one's only in letter case.
  bool TieneHermanos() const { return exacto_; }

 private:
  std::filesystem::path archivoDatos_, carpeta_;
  std::string nombre_;
  bool exacto_ = false;
};

}  // namespace vardes
