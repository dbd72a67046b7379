/*
 * Supplies what a wizard needs to hand work to a transfer program and learn the outcome: two fixed
 * tables of choices, the arguments and name to start a program with, and a number kept in an ini
 * file. Starting the program and waiting for it is left to the callers. The tables are built once
 * and shared, while the number is looked up through a new IniFile on each call.
 */
#include "exchange/protocolo.h"

#include <cstdio>

#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace vardes::intercambio {

namespace {
using A = AccionElemento;
using R = RutinaImportacion;
}  // namespace

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. An index holds for this list alone: "Delphos" is 4 here but 3 in ListaExportacion, which
// has no group organizer.
const std::vector<ElementoLista>& ListaImportacion() {
  // Every Lanzar row imports only on an answer of 1 or more. "Alborán" also depends on the answer
  // but has a null programa, so test that pointer before using it. Only the first row leaves
  // borraMatib false.
  static const std::vector<ElementoLista> l{
      {"Archivos de intercambio VardeWin", A::Cerrar, nullptr, R::Gestion, false},
      {"Archivos de intercambio VardeWin (año 2001 y anteriores)", A::Cerrar, nullptr, R::GestionT10, true},
      {"Organizador de grupos VardeWin", A::Cerrar, nullptr, R::Grupos, true},
      {"Zorbe", A::Cerrar, nullptr, R::Gestion, true},
      {"Delphos", A::Lanzar, "TransVardesDelphos.exe", R::SegunClave, true},
      {"Gescen", A::Lanzar, "TransVardesValencia.exe", R::SegunClave, true},
      {"IES 2000", A::LanzarIes, "VardeIES.exe", R::Siempre, true},
      {"Saga", A::Lanzar, "TransVardesSaga.exe", R::SegunClave, true},
      {"Sauce", A::Lanzar, "TransVardesSauce.exe", R::SegunClave, true},
      {"Séneca", A::Lanzar, "TransVardesSeneca.exe", R::SegunClave, true},
      {"Sice", A::Lanzar, "TransVardesSice.exe", R::SegunClave, true},
      {"Rayuela", A::Lanzar, "TransVardesRayuela.exe", R::SegunClave, true},
      {"DAE", A::Lanzar, "TransVardesDAE.exe", R::SegunClave, true},
      {"GestIB Web", A::Lanzar, "TransVardesIB.exe", R::SegunClave, true},
      {"Yedra", A::Lanzar, "TransVardesYedra.exe", R::SegunClave, true},
      {"Itaca", A::Lanzar, "TransVardesItaca.exe", R::SegunClave, true},
      {"Pincel-Ekade", A::Lanzar, "TransVardesPeKade.exe", R::SegunClave, true},
      {"Racima", A::Lanzar, "TransVardesRacima.exe", R::SegunClave, true},
      {"Xade", A::Lanzar, "TransVardesXadeCSV.exe", R::SegunClave, true},
      {"Alborán", A::Esperar, nullptr, R::SegunClave, true},
      {"Dalventora", A::Cerrar, nullptr, R::Gestion, true},
  };
  return l;
}

const std::vector<ElementoLista>& ListaExportacion() {
  // The last two values are the same filler in every row, as only imports use them; the 2001 row
  // therefore says Gestion here and GestionT10 in the import list.
  static const std::vector<ElementoLista> l{
      {"Archivos de intercambio VardeWin", A::Cerrar, nullptr, R::Gestion, false},
      {"Archivos de intercambio VardeWin (año 2001 y anteriores)", A::Cerrar, nullptr, R::Gestion, false},
      {"Zorbe", A::Cerrar, nullptr, R::Gestion, false},
      {"Delphos", A::Lanzar, "TransVardesDelphos.exe", R::Gestion, false},
      {"Gescen", A::Lanzar, "TransVardesValencia.exe", R::Gestion, false},
      {"IES 2000", A::LanzarIes, "VardeIES.exe", R::Gestion, false},
      {"Saga", A::Lanzar, "TransVardesSaga.exe", R::Gestion, false},
      {"Sauce", A::Lanzar, "TransVardesSauce.exe", R::Gestion, false},
      {"Séneca", A::Lanzar, "TransVardesSeneca.exe", R::Gestion, false},
      {"Sice", A::Lanzar, "TransVardesSice.exe", R::Gestion, false},
      {"Rayuela", A::Lanzar, "TransVardesRayuela.exe", R::Gestion, false},
      {"DAE", A::Lanzar, "TransVardesDAE.exe", R::Gestion, false},
      {"GestIB Web", A::Lanzar, "TransVardesIB.exe", R::Gestion, false},
      {"Educa", A::Lanzar, "TransVardesEduca.exe", R::Gestion, false},
      {"Yedra", A::Lanzar, "TransVardesYedra.exe", R::Gestion, false},
      {"SGD", A::Cerrar, nullptr, R::Gestion, false},
      {"Itaca", A::Lanzar, "TransVardesItaca.exe", R::Gestion, false},
      {"Pincel-Ekade", A::Lanzar, "TransVardesPeKade.exe", R::Gestion, false},
      {"Racima", A::Lanzar, "TransVardesRacima.exe", R::Gestion, false},
      {"Xade", A::Lanzar, "TransVardesXadeCSV.exe", R::Gestion, false},
      {"Alborán", A::Esperar, nullptr, R::Gestion, false},
      {"Dalventora", A::Cerrar, nullptr, R::Gestion, false},
  };
  return l;
}

// Zeros pad the handle to eight upper-case digits: 0x1A2B gives "00001A2B". A handle above 32 bits
// simply gets longer.
std::vector<std::string> ArgumentosTransformador(const std::string& verbo, std::uint64_t ventana) {
  // A 64-bit value needs at most 16 digits and the terminator, so the handle is never cut.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%08llX", static_cast<unsigned long long>(ventana));
  return {verbo, buf};
}

std::string NombrePrograma(const char* archivo) {
  // Lowering the case first lets one comparison catch ".EXE" as well: "TransVardesYedra.exe" gives
  // "transvardesyedra".
  std::string n = text::toLower1252(archivo);
  if (n.size() > 4 && n.compare(n.size() - 4, 4, ".exe") == 0) n.resize(n.size() - 4);
  return n;
}

fs::path CarpetaVardeIes() {
  return paths::mapWindowsPath("c:\\vardeies");
}

namespace {
IniFile Ini(const fs::path& carpetaPrograma) {
  return IniFile(paths::resolveNoCase(carpetaPrograma, "Vardewin.ini"));
}
}  // namespace

long LeerTransformado(const fs::path& carpetaPrograma) {
  // The default of 0 lies below the 1 that SegunClave asks for, so a missing key counts as no
  // import.
  return Ini(carpetaPrograma).readInteger("Transformadores", "Transformado", 0);
}

bool EscribirTransformado(const fs::path& carpetaPrograma, long valor, std::string* error) {
  // Section and key must stay the same as in LeerTransformado, or a value written here would not
  // be the one read back.
  return Ini(carpetaPrograma).writeInteger("Transformadores", "Transformado", valor, error);
}

void BorrarMatib(const fs::path& carpetaIntercambio) {
  for (const char* n : {"MATIB.DBF", "MATIB.MDX"})
    if (auto p = paths::findNoCase(carpetaIntercambio, n)) {
      // With an error_code, remove does not throw: a file that cannot be deleted stays, and the
      // loop still tries the next name.
      std::error_code ec;
      fs::remove(*p, ec);
    }
}

}  // namespace vardes::intercambio
