/*
 * Reads a tool's choices from an INI file and runs a conversion without windows.
 * EjecutarSinVentanas checks the file, then the command line, and only then calls the direction,
 * with a GuardiaParada alive so that a signal ends it as a Parada. Each ending after those checks
 * passes through ConcluirSinVentanas, which writes the generator's answer when one is due and
 * gives the exit status.
 */
#include "transfer/common/respuestas.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "platform/files.h"
#include "platform/text.h"
#include "transfer/common/parada.h"

namespace vardes::transfer {

namespace fs = std::filesystem;

Respuestas::Respuestas(fs::path archivo) : ini_(std::move(archivo)) {}

bool Respuestas::Existe() const {
  std::error_code ec;
  // With the error code, a path that cannot be examined counts as missing instead of throwing.
  return fs::is_regular_file(ini_.path(), ec);
}

bool Respuestas::Comprobar(std::string& error) const {
  std::string bytes, motivo;
  if (!files::readFile(ini_.path(), bytes, &motivo)) {
    error = "No se puede leer el archivo de respuestas «" + ini_.path().string() + "»: " + motivo + ".";
    return false;
  }
  const std::size_t malo = text::firstInvalidUtf8(bytes);
  if (malo == std::string::npos) return true;
  const auto linea = std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(malo), '\n') + 1;
  error = "El archivo de respuestas «" + ini_.path().string() + "», línea " + std::to_string(linea) +
          ", no está en UTF-8: guárdelo con esa codificación.";
  return false;
}

std::string Respuestas::Nombre() const {
  return "archivo de respuestas «" + ini_.path().string() + "»";
}

std::optional<std::string> Respuestas::Valor(const char* seccion, const char* clave) const {
  // Keeps a missing key (nullopt) apart from one present with an empty value.
  if (!ini_.valueExists(seccion, clave)) return std::nullopt;
  return ini_.readString(seccion, clave, "");
}

fs::path Respuestas::Ruta(const char* seccion, const char* clave) const {
  auto v = Valor(seccion, clave);
  if (!v || v->empty()) return {};
  fs::path p(*v);
  // With /ruta/yedra.ini, "datos/a.xml" becomes /ruta/datos/a.xml, whatever the current folder is.
  return p.is_absolute() ? p : ini_.path().parent_path() / p;
}

std::vector<std::pair<std::string, std::string>> Respuestas::Seccion(const char* seccion) const {
  std::vector<std::pair<std::string, std::string>> r;
  for (const std::string& clave : ini_.readSection(seccion)) r.emplace_back(clave, ini_.readString(seccion, clave, ""));
  return r;
}

void MostrarEnTerminal(const std::string& texto, bool aviso) {
  (aviso ? std::cerr : std::cout) << texto << std::endl;
}

int ConcluirSinVentanas(const LineaOrdenes& linea, Resultado resultado) {
  Desenlace d = DesenlaceDe(resultado, linea.delGenerador);
  // An outcome that leaves the flag unchanged in the window is written here as 0, so the generator
  // still gets an answer.
  int bandera = d.bandera.value_or(0);
  if (linea.delGenerador) {
    std::string error;
    if (!EscribirTransformado(bandera, &error)) {
      MostrarEnTerminal("No se ha podido escribir la respuesta en Vardewin.ini: " + error, true);
      // Even a finished conversion ends with 1 when its answer could not be written.
      return 1;
    }
  }
  // HechoConFaltas also gives 1, although its last step ran.
  return resultado == Resultado::Hecho ? 0 : 1;
}

int EjecutarSinVentanas(const LineaOrdenes& linea, const char* programa,
                        const std::function<Resultado(const std::string&, const Respuestas&)>& direccion) {
  Respuestas respuestas(linea.respuestas);
  if (!respuestas.Existe()) {
    MostrarEnTerminal("No existe el archivo de respuestas «" + linea.respuestas.string() + "».", true);
    return 2;
  }
  if (std::string error; !respuestas.Comprobar(error)) {
    MostrarEnTerminal(error, true);
    return 2;
  }
  // The verb alone or the verb and the handle; this also makes posicionales[0] valid further down.
  if (linea.posicionales.empty() || linea.posicionales.size() > 2) {
    MostrarEnTerminal(std::string("Uso: ") + programa + " exportar|importar [VENTANA] --respuestas ARCHIVO", true);
    return 2;
  }
  if (linea.verbo != "exportar" && linea.verbo != "importar") {
    // Started by the generator with another verb: nothing runs, the answer is 0.
    MostrarEnTerminal("La orden «" + linea.posicionales[0] + "» no es exportar ni importar.", true);
    return ConcluirSinVentanas(linea, Resultado::EnCurso) == 0 ? 0 : 2;
  }
  // SIGINT and SIGTERM end the conversion at its next table row; what it
  // staged goes, and the exchange folder stays as it was.
  GuardiaParada guardia;
  try {
    // Only Parada is caught here; any other exception of the direction goes on to the caller.
    return ConcluirSinVentanas(linea, direccion(linea.verbo, respuestas));
  } catch (const Parada&) {
    MostrarEnTerminal("Proceso interrumpido: no se ha escrito ningún archivo nuevo.", true);
    // The guard still lives here, so a second signal cannot end the process while the answer is
    // being written. The status is 1 whether or not that write succeeds.
    ConcluirSinVentanas(linea, Resultado::EnCurso);
    return 1;
  }
}

}  // namespace vardes::transfer
