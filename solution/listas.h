#pragma once
// The solution lists: the sessions unplaced, placed, fixed, marked,
// reassigned, and placed against a prohibition, a preference or the
// alternation rule, one row per block (FilaListaSoluc), rebuilt into their
// working tables each time their page is shown; and the titles of the
// columns of every list grid.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modelo.h"

namespace vardes {

class EdicionManual;
class TDataMod;
class TablaDatos;

enum class ListaSoluc : int { SinColocar, Colocadas, Fijas, Marcadas, Libres, NoProhib, NoPref, NoAlter };
inline constexpr int NUM_LISTAS_SOLUC = 8;

// The list's name as the window keeps it ("sincolocar", "colocadas", "fijas",
// "marcadas", "libres", "noprohib", "nopref", "noalter").
const char* NombreLista(ListaSoluc l);
std::optional<ListaSoluc> ListaDeNombre(std::string_view nombre);
// The list's table component of the data module.
TablaDatos& TablaDeLista(TDataMod& dm, ListaSoluc l);

// One row of a session list; texts in Windows-1252, as the table keeps them.
struct FilaListaSoluc {
  int32_t Posicion = -1;  // the session
  int32_t Num = 0;        // running number from 1
  std::string Asig, Prof, ProfR, Grup, GrupR, Aula, AulaR;
  std::string Sesion;  // hours of the rest of the block, "2.0"
  std::string Tipo, Con, ConFlex, NivelCon;
  std::string DiaHora;  // "MARTES (2.5)", "......." when unplaced
};

// Names of the days (Windows-1252), Monday first.
using NombresSemana = std::array<std::string, MAX_DIAS>;
// The result code of ComprobarProhibiciones for a session at its start.
using ComprobarProhibicionesFn = std::function<int(int sesion, int inicio)>;

// The special clause a session at its start takes part in breaking
// (EdicionManual::ClausulaRotaEn): 2 one that binds as a prohibition, 1 one
// coded 'p', 0 none.
using ClausulaRotaFn = std::function<int(int sesion, int inicio)>;

// Whether session s has a row in the list: a real session that starts its
// block, with the list's own condition. A broken special clause puts the
// session in "noprohib" or "nopref" by `clausulas`.
bool SesionEnLista(const Modelo& m, ListaSoluc l, int s, const ComprobarProhibicionesFn& prohibiciones,
                   const ClausulaRotaFn& clausulas = {});
// The row of session s as row number `fila` (from 0).
FilaListaSoluc FilaDeSesion(const Modelo& m, int s, int fila, const NombresSemana& dias);
// The rows of a list in session order.
std::vector<FilaListaSoluc> FilasListaSoluc(const Modelo& m, ListaSoluc l, const NombresSemana& dias,
                                            const ComprobarProhibicionesFn& prohibiciones,
                                            const ClausulaRotaFn& clausulas = {});
// The same with the checks and the day names of the manual edit.
std::vector<FilaListaSoluc> FilasListaSoluc(EdicionManual& ed, ListaSoluc l);

// Rebuilds the list's table from the rows: the component is closed, the
// file emptied (created when missing), the index set to NUM, the rows
// appended, and the component left open on the first row. A table that cannot
// be written throws dbf::Error (the component is left closed).
void EscribirListaSoluc(TDataMod& dm, ListaSoluc l, const std::vector<FilaListaSoluc>& filas);

// --- Column titles of the list grids.

// Which tables a title goes to.
enum TablasTitulo : int { TituloSesiones = 1, TituloInfoProf = 2, TituloProfDisp = 4 };
struct TituloColumna {
  const char* Campo;
  std::string Titulo;  // UTF-8; "~" breaks the title into two lines
  int Tablas;          // TablasTitulo bits
};
// The titles of the list columns in the current language.
std::vector<TituloColumna> TitulosListas();
// The columns a session-list grid shows (POSICION never; CONFLEX and NIVELCON
// only with flexible connections).
std::vector<std::string> ColumnasListaSoluc(const Modelo& m);
// Whether a title click on a column of the list sorts it: every column has an
// index except the free-hours columns of the sixth and seventh day and of the
// hours from 9 on.
bool ColumnaOrdenable(std::string_view lista, std::string_view campo);

}  // namespace vardes
