#pragma once
// Failures of the organizer's data work, with a Spanish text the windows show as
// it stands.
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace vardes::grupos {

class ErrorGrupos : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "«alum.dbf»": a file's name as the messages quote it (UTF-8).
std::string NombreCitado(const std::filesystem::path& archivo);

// Runs `trabajo`; a failure of the table layer becomes an ErrorGrupos that names
// the table (the file's name), saying it is damaged or cannot be used.
void ConTabla(const std::filesystem::path& archivo, const std::function<void()>& trabajo);

}  // namespace vardes::grupos
