#pragma once
// The protocol between the import and export wizards and the transfer programs:
// the lists of school-administration programs, the command line a program is
// given, the answer it leaves under key "Transformado" of section
// "Transformadores" in the program folder's "Vardewin.ini", and the optional
// subject list MATIB of the exchange folder.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vardes::intercambio {

namespace fs = std::filesystem;

// What step 2 of a wizard does with an item of its list.
enum class AccionElemento {
  Cerrar,     // built-in: the wizard closes (the import runs at once)
  Lanzar,     // start the item's program and wait for its answer
  LanzarIes,  // "IES 2000": start its program in its own folder, then wait
  Esperar,    // start nothing and wait all the same
};

// What the import command runs once the wizard has closed on an item.
enum class RutinaImportacion {
  Gestion,     // the exchange-folder tables
  GestionT10,  // the older tables of the Import folder
  Grupos,      // the group organizer's result
  SegunClave,  // the exchange-folder tables when the answer is 1 or more
  Siempre,     // the exchange-folder tables whatever the answer says
};

struct ElementoLista {
  const char* texto;  // UTF-8 caption
  AccionElemento accion;
  const char* programa;      // "TransVardesYedra.exe"; null when none
  RutinaImportacion rutina;  // import list only
  bool borraMatib;           // import list only
};

const std::vector<ElementoLista>& ListaImportacion();
const std::vector<ElementoLista>& ListaExportacion();

// The verbs of the command line.
inline constexpr const char* VERBO_IMPORTAR_DATOS = "exportar";  // system -> exchange tables
inline constexpr const char* VERBO_EXPORTAR_DATOS = "importar";  // exchange tables -> system

// The arguments of a transfer program: the verb and the wizard's window handle
// as eight (or more) hexadecimal digits.
std::vector<std::string> ArgumentosTransformador(const std::string& verbo, std::uint64_t ventana);

// The name a program of the lists is started by: lower case, without ".exe".
std::string NombrePrograma(const char* archivo);

// The folder where "IES 2000"'s converter lives ("c:\vardeies").
fs::path CarpetaVardeIes();

// The answer in "Vardewin.ini" of `carpetaPrograma` (0 when absent), and
// writing it. Writing returns false (and `error`) when the file cannot be written.
long LeerTransformado(const fs::path& carpetaPrograma);
bool EscribirTransformado(const fs::path& carpetaPrograma, long valor, std::string* error = nullptr);

// Deletes MATIB.DBF and MATIB.MDX (any letter case) from `carpetaIntercambio`.
void BorrarMatib(const fs::path& carpetaIntercambio);

}  // namespace vardes::intercambio
