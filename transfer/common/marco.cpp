/*
 * Turns a tool's arguments into a LineaOrdenes, builds its usage text and maps the outcome of a
 * direction to the flag and window actions of a Desenlace. LeerLineaOrdenes comes first; its
 * delGenerador is later handed to DesenlaceDe, where it decides for several outcomes whether the
 * window closes. The flag that results is stored through EscribirTransformado. No state is kept
 * between calls.
 */
#include "transfer/common/marco.h"

#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace vardes::transfer {

namespace {

// The wizard prints its window handle with "%p": hexadecimal digits, perhaps
// with "0x" in front.
std::optional<std::uint64_t> LeerHexadecimal(std::string_view s) {
  // The prefix goes only when something follows it: "0x" alone keeps its 'x' and is refused below
  // as a non-digit.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.remove_prefix(2);
  // Sixteen digits fill 64 bits exactly, so the sum below cannot overflow. "0x1F" gives 1 * 16 +
  // 15 = 31.
  if (s.empty() || s.size() > 16) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : s) {
    int d = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : -1;
    if (d < 0) return std::nullopt;
    v = v * 16 + static_cast<std::uint64_t>(d);
  }
  return v;
}

}  // namespace

// A bad option returns at once, before verbo, delGenerador and ventana are set, so callers must
// look at error before using them.
LineaOrdenes LeerLineaOrdenes(const std::vector<std::string>& argumentos) {
  LineaOrdenes l;
  const std::string opcion = "--respuestas";
  for (std::size_t i = 0; i < argumentos.size(); ++i) {
    const std::string& a = argumentos[i];
    if (a == "--help" || a == "-h") {
      l.ayuda = true;
    } else if (a == opcion) {
      if (i + 1 >= argumentos.size()) {
        l.error = "Falta el nombre del archivo de respuestas tras " + opcion + ".";
        return l;
      }
      // Stepping past the file name keeps it out of posicionales, whose count decides
      // delGenerador.
      l.respuestas = argumentos[++i];
    } else if (a.rfind(opcion + "=", 0) == 0) {
      l.respuestas = a.substr(opcion.size() + 1);
    } else if (a.rfind("--", 0) == 0) {
      l.error = "Opción desconocida: " + a + ".";
      return l;
    } else {
      l.posicionales.push_back(a);
    }
  }
  if (!l.posicionales.empty()) l.verbo = text::toLower1252(l.posicionales[0]);
  // The count alone decides: with a second argument that is not hexadecimal this stays true and
  // ventana is empty.
  l.delGenerador = l.posicionales.size() == 2;
  if (l.delGenerador) l.ventana = LeerHexadecimal(l.posicionales[1]);
  return l;
}

// t.claves must end with a line break, since the "-h" line follows it directly. The exit statuses
// described here are those EjecutarSinVentanas returns; change both together.
std::string Ayuda(const TextosAyuda& t) {
  const std::string p = t.programa;
  return "Uso: " + p + " [exportar|importar [VENTANA]] [--respuestas ARCHIVO]\n" + "     " + p + " --help\n\n" +
         "Convierte entre " + t.que + " y las tablas de la carpeta de intercambio ($VARDES_ROOT/VTEMP).\n\n" +
         "Órdenes:\n" + "  exportar   " + t.exportar + "\n" + "  importar   " + t.importar + "\n" +
         "  Sin orden se abre la ventana con las dos direcciones. Con la orden y el identificador\n"
         "  hexadecimal de la ventana del asistente (VENTANA), como lo arranca el generador, la\n"
         "  respuesta queda en Transformado de [Transformadores] de Vardewin.ini.\n\n"
         "Opciones:\n"
         "  --respuestas ARCHIVO   sin ventanas: las elecciones se leen de ARCHIVO (formato INI,\n"
         "                         UTF-8; las rutas relativas parten de su carpeta). Claves:\n" +
         t.claves +
         "  -h, --help             muestra esta ayuda.\n\n"
         "Estado de salida: 0 conversión hecha; 1 no hecha (el motivo sale por la salida de errores);\n"
         "2 línea de órdenes errónea o sin archivo de respuestas.\n";
}

Desenlace DesenlaceDe(Resultado r, bool delGenerador) {
  switch (r) {
    case Resultado::Hecho:
      return {1, delGenerador, true};
    case Resultado::FaltaEntrada:
    case Resultado::EntradaErronea:
      return {-1, delGenerador, false};
    // Stays open even when the generator started the tool, unlike the other outcomes that answer
    // -1.
    case Resultado::FaltaArchivo:
      return {-1, false, false};
    case Resultado::HechoConFaltas:
      return {-1, delGenerador, true};
    // Closes the window whoever started the tool, and leaves the flag alone.
    case Resultado::Incompleto:
      return {std::nullopt, true, false};
    case Resultado::FaltaTabla:
    case Resultado::Fallo:
    case Resultado::EnCurso:
      break;
  }
  return {std::nullopt, false, false};
}

std::filesystem::path ArchivoVardewinIni() {
  return paths::resolveNoCase(paths::programFolder(), "Vardewin.ini");
}

bool EscribirTransformado(int bandera, std::string* error) {
  IniFile ini(ArchivoVardewinIni());
  return ini.writeInteger("Transformadores", "Transformado", bandera, error);
}

}  // namespace vardes::transfer
