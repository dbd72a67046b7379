#pragma once
// The answers file: the choices a tool would ask for in its windows, given in
// an INI file so that a conversion runs from a script without a display.
// Values are UTF-8 as written; paths are taken from the answers file's folder.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ini.h"
#include "transfer/common/marco.h"

namespace vardes::transfer {

class Respuestas {
 public:
  explicit Respuestas(std::filesystem::path archivo);
  bool Existe() const;
  const std::filesystem::path& Archivo() const { return ini_.path(); }
  // The file can be read and is UTF-8; otherwise false with `error` (UTF-8)
  // naming the file, and the line of the first byte that is not UTF-8.
  bool Comprobar(std::string& error) const;
  // "archivo de respuestas «/ruta/yedra.ini»", for the messages about a
  // value it gives.
  std::string Nombre() const;

  std::optional<std::string> Valor(const char* seccion, const char* clave) const;
  // A path: relative ones are taken from the answers file's folder.
  std::filesystem::path Ruta(const char* seccion, const char* clave) const;
  // The key=value pairs of a section in file order.
  std::vector<std::pair<std::string, std::string>> Seccion(const char* seccion) const;

 private:
  IniFile ini_;
};

// Messages of a run without windows: information on the standard output,
// warnings on the standard error.
void MostrarEnTerminal(const std::string& texto, bool aviso);

// The end of a run without windows: the answer for the generator when it
// started the tool, and the exit status (0 only when the conversion was done).
int ConcluirSinVentanas(const LineaOrdenes& linea, Resultado resultado);

// Runs `direccion(verbo)` after checking the command line and the answers
// file; the common part of both tools' runs without windows.
int EjecutarSinVentanas(const LineaOrdenes& linea, const char* programa,
                        const std::function<Resultado(const std::string& verbo, const Respuestas&)>& direccion);

}  // namespace vardes::transfer
