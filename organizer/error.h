#pragma once
// Failures of the organizer's data work, with a Spanish text the windows show as
// it stands.
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vardes::grupos {

class ErrorGrupos : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file the work had to write could not be written (a full disk, a read-only
// table); what was stored before is kept.
class ErrorEscritura : public ErrorGrupos {
 public:
  using ErrorGrupos::ErrorGrupos;
};

// "«alum.dbf»": a file's name as the messages quote it (UTF-8).
std::string NombreCitado(const std::filesystem::path& archivo);

// "1 alumno", "30 alumnos": a count of students as the messages write it.
std::string CuentaAlumnos(int n);

// "A", "A y B", "A, B y C": a list as the messages write it.
std::string Enumerar(const std::vector<std::string>& v);

// "tabla «alum.dbf» está dañada o no se puede usar": how the messages call a
// table the table layer failed on, each beginning and ending it its own way.
std::string TablaDanada(const std::filesystem::path& archivo);

// Runs `trabajo`; a failure of the table layer becomes an ErrorGrupos that names
// the table (the file's name), saying it is damaged or cannot be used, or an
// ErrorEscritura when the disk had no room left for it.
void ConTabla(const std::filesystem::path& archivo, const std::function<void()>& trabajo);

}  // namespace vardes::grupos
