#pragma once
// The rooms a line allows, and the sessions that keep to them after an edit of
// the rooms. A line names its rooms by code or by "*" pattern in its five room
// fields; with more than one, or a pattern that matches a room, its sessions
// have a room list and each placed one a chosen room from it. A room renamed out of a line's
// pattern, or taken out of a line's list, changes what the line allows and
// the room it resolves to: the sessions follow, and a placed one whose room
// would change leaves the timetable first, so that the file never says one
// room in the line and another in its sessions.
#include <cstdint>

#include "core/modelo.h"

namespace vardes {

// Whether the room in slot `aula` is one of the rooms line `a` names (its
// code, or a "*" pattern that matches it).
bool AulaPermitida(const Modelo& m, const TAsig& a, int32_t aula);

// The chosen room a session of line `a` (a list or pattern of rooms) takes
// from the session `antes` it is built again from: the room that one chose,
// else the room it stood in (a line that had one room), when the line admits
// it now; VACIO otherwise.
int32_t AulaElegidaAdmitida(const Modelo& m, const TAsig& a, const TSesion& antes);

// The chosen room a session of line `a` keeps from the session `antes` it is
// built again from: for a line with a list or pattern of rooms, what
// AulaElegidaAdmitida gives; none for a line of one room or none, whose
// sessions stand in that room or in none (a chosen room left on them would
// keep that room busy on the timetable while the line names no such room).
int32_t AulaElegidaSegunLinea(const Modelo& m, const TAsig& a, const TSesion& antes);

// Whether placed session x of a line with a list or pattern of rooms stands
// in no room the line admits (nor in a room it was reassigned).
bool SinAulaDeSuLinea(const Modelo& m, const TSesion& x);

// Every real session of a line in use takes the room its line resolves to now
// (its own room index), and one whose chosen room the line no longer allows
// loses it. A placed session whose room changes so leaves the timetable first,
// with its line's members of its ring (and their fixed mark); the partners of
// a connection whose rooms stand keep their cells. Returns how many sessions
// left it.
int SesionesSegunAulasDeLineas(Modelo& m);

}  // namespace vardes
