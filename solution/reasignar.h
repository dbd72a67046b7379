#pragma once
// Reassigning the teacher, group or room of a block of sessions that is not
// placed: the block's sessions are given another teacher, group or room than
// their own. Members of the ring that already have that teacher, group or
// room ask first; answering No stops the reassignment and keeps what the
// session had.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/modelo.h"

namespace vardes {

class TDataMod;

// One kind's request: `cambiar` false leaves the kind as it is (its box shows
// the session's own value); otherwise `abrev` (Windows-1252, empty for none)
// names the new teacher, group or room.
struct PeticionReasignar {
  bool cambiar = false;
  std::string abrev;
};

// Teacher, group and room in that order. `preguntar` asks a Yes/No question
// (UTF-8; true for Yes); `tr` translates a message key with its default;
// `avisar` (when given) is told of a name that is no teacher, group or room
// ("Grupo desconocido: ZZZZ"): that kind keeps what it had and the others
// are still done. Returns false when not everything asked could be done (a
// placed session, an unknown name, or a No, which stops the rest); a placed
// session is never changed.
bool ReasignarSesion(Modelo& m, int s, const std::array<PeticionReasignar, 3>& peticion,
                     const std::function<bool(const std::string&)>& preguntar,
                     const std::function<std::string(const char*, const char*)>& tr,
                     const std::function<void(const std::string&)>& avisar = nullptr);

// --- The rooms offered for a room reassignment.

// The ids of the rooms in use, in slot order, with -1 in place of every room
// that is full at some half-slot of placed session s's block, from s's start to
// the end of its block: all the layers the room's availability allows there
// hold a session (a room that takes none there is always full). For an
// unplaced session nothing is struck. Every room in use is listed, however many.
std::vector<int32_t> AulasLibresBloque(const Modelo& m, int s);

// One row of the free-room list (stocup.dbf). Texts in Windows-1252, whole as
// the model holds them.
struct FilaAulaLibre {
  int N = 0;  // running number from 1, in slot order
  int32_t Id = VACIO;
  bool Ocupada = false;  // OCUP "X"
  std::string Abrev, Nombre;
};

// The rows of every room in use for session s, in the order of the OCUP index
// (free rooms first, each part in slot order).
std::vector<FilaAulaLibre> FilasAulasLibres(const Modelo& m, int s);

// Rebuilds stocup.dbf from the rows: the component closed, the file emptied,
// the index OCUP, the rows appended with the copying guard set, the component
// left open on its first row. A table that cannot be written throws dbf::Error.
void EscribirAulasLibres(TDataMod& dm, const std::vector<FilaAulaLibre>& filas);

}  // namespace vardes
