#pragma once
// Key assignment: turns the subject lines as typed into the working form that
// checking, numbering, stacking and generation need. Names are resolved to
// record indices, the session patterns SESI and SESICON are decoded into
// lengths in half-slots, the member list of every connection is built and
// every connection's cell matrix rebuilt (core/conexiones.h).
//
// The working state of the preparation (Preparacion) and the interface through
// which its steps talk to the user (Avisos) are in core/preparacion.h.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/modelo.h"
#include "core/preparacion.h"

namespace vardes {

// The subjects-of-teachers row of an indeterminate-teacher line: the first row
// in use below NumAsigProf with the line's subject index and the NIVEL and
// CURSO of the line's group. VACIO when the line has no group or none matches.
int32_t BuscarAsigProfLinea(const Modelo& m, const TAsig& a);

// ---------------------------------------------------------------------------
// Key assignment

// Does its work only while ClavesPendientes is set (and never clears it);
// returns 1 then or when there is nothing to do, 0 on failure: more than 100
// member lines in a connection ("SDemasAsigConect"; the connections stay as
// they were and the key records are zeroed) or no memory.
// Raises ProfIndet, AulaIndet and ConexFlex when a line calls for them.
int AsignaClav(Modelo& m, Preparacion& p);

// Recounts, for placed session s of an indeterminate-teacher line, which
// teacher of its subjects-of-teachers row it uses (NGrUsados), and sets its
// IndAsigProf. Sessions are expected to be counted in index order.
void ContarProfeAsigProf(Modelo& m, int s);

// Clears NGrUsados of every subjects-of-teachers row and counts every session
// 0 to UltimaSesion, as ContarProfeAsigProf in index order, in linear time.
void ContarProfeAsigProfTodas(Modelo& m);

}  // namespace vardes
