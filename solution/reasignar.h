#pragma once
// Reassigning the teacher, group or room of a block of sessions that is not
// placed: the block's sessions are given another teacher, group or room than
// their own. Members of the ring that already have that teacher, group or
// room ask first; answering No stops the reassignment and keeps what the
// session had.
#include <array>
#include <functional>
#include <string>

#include "core/modelo.h"

namespace vardes {

// One kind's request: `cambiar` false leaves the kind as it is (its box shows
// the session's own value); otherwise `abrev` (Windows-1252, empty for none)
// names the new teacher, group or room.
struct PeticionReasignar {
  bool cambiar = false;
  std::string abrev;
};

// Teacher, group and room in that order. `preguntar` asks a Yes/No question
// (UTF-8; true for Yes); `tr` translates a message key with its default.
// Returns false when nothing could be done (a placed session, an unknown
// name, or a No); a placed session is never changed.
bool ReasignarSesion(Modelo& m, int s, const std::array<PeticionReasignar, 3>& peticion,
                     const std::function<bool(const std::string&)>& preguntar,
                     const std::function<std::string(const char*, const char*)>& tr);

}  // namespace vardes
