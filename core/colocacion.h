#pragma once
// Session rings and their placement on the occupancy grids.
//
// Sessions that move together (the units of one block, the simultaneous
// sessions of a connection) are linked into a ring by TSesion::Siguiente and
// are placed and removed as a whole. A ring's members start at the ring's start
// cell plus their offset (ColBloque + PosBloque) in session units. Group and
// teacher grids hold one session index per cell; room grids hold up to the
// room's capacity of rings per cell in layers packed from layer 0. Any member
// of a ring counts as the same occupant.
//
// Placement is all or nothing: a ring is placed only when every member fits
// (inside the start day and the week, no other ring in its group's or
// teacher's cells, a free layer within its room's capacity); otherwise nothing
// changes. Both operations work in place, walk the ring once and allocate
// nothing.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/cuadros.h"
#include "core/modelo.h"

namespace vardes {

// The group, teacher and room of a session, by two rules:
//
// - GrupoSesion, ProfeSesion, AulaSesion: what placement and the search use
//   on a prepared data set, whose indices are slots or VARIOS/VACIO: the
//   reassigned one when below VARIOS, else the line's, else (teachers and
//   rooms) the chosen one; VACIO when none is below VARIOS. Inline: the
//   search asks for them in its innermost loops.
// - GrupoEfectivo, ProfesorEfectivo, AulaEfectiva: what the solution's views,
//   reports, edits and diagnoses show of any session, each index checked
//   against its kind's capacity: the reassigned one when a slot, else the own
//   one when a slot, else (teachers and rooms) the chosen one only when the
//   own index is a set or list (VARIOS); -1 when none.
namespace detalle {
inline int32_t Primero(int32_t a, int32_t b) {
  return a >= 0 && a < VARIOS ? a : b >= 0 && b < VARIOS ? b : VACIO;
}
inline int32_t Primero(int32_t a, int32_t b, int32_t c) {
  return a >= 0 && a < VARIOS ? a : Primero(b, c);
}
}  // namespace detalle
inline int32_t GrupoSesion(const TSesion& s) {
  return detalle::Primero(s.IndGrupoReasig, s.IndGrupo);
}
inline int32_t ProfeSesion(const TSesion& s) {
  return detalle::Primero(s.IndProfeReasig, s.IndProfe, s.IndProfeElegido);
}
inline int32_t AulaSesion(const TSesion& s) {
  return detalle::Primero(s.IndAulaReasig, s.IndAula, s.IndAulaElegida);
}
int GrupoEfectivo(const TSesion& s);
int ProfesorEfectivo(const TSesion& s);
int AulaEfectiva(const TSesion& s);

// A session of a line whose teacher is a set (its room a list or pattern)
// with no member chosen and none reassigned: it has no teacher (room) to
// stand with, and the run never places it so.
inline bool ProfeSinElegir(const TSesion& s) {
  return s.IndProfe == VARIOS && !IndiceReal(s.IndProfeElegido, MaxProfes) && !IndiceReal(s.IndProfeReasig, MaxProfes);
}
inline bool AulaSinElegir(const TSesion& s) {
  return s.IndAula == VARIOS && !IndiceReal(s.IndAulaElegida, MaxAulas) && !IndiceReal(s.IndAulaReasig, MaxAulas);
}

// The classes a room takes at once over the cells [inicio, inicio +
// duracion): what its availability admits there, within its layers. Every
// class standing in a room keeps to it over its own cells.
inline int CapacidadAula(const TRecurso& aula, int inicio, int duracion) {
  return std::min(CapacidadCuadro(aula.Cuadro, inicio, duracion), CAPAS_AULA);
}

// True when the session belongs to a real subject line (not a placeholder).
inline bool SesionReal(const TSesion& s) {
  return s.IndAsig >= 0 && s.IndAsig < MaxAsig;
}

// The sessions of the solution and how many of them are placed, as the data
// panel shows them: real sessions only, none when the data set has no
// solution (its file keeps one cleared session record).
struct CuentaSesiones {
  int Sesiones = 0;
  int Colocadas = 0;
};
CuentaSesiones ContarSesiones(const Modelo& m);

// The ring's anchor: the real member with the smallest offset (the first met
// on a tie, walking from s); s itself when the ring has no real member.
int PrimeraDelBloque(const Modelo& m, int s);
// The last real member met walking the ring from s (s when none).
int UltimaDelBloque(const Modelo& m, int s);
// 1 when a and b belong to the same ring, else 0.
int MismoBloque(const Modelo& m, int a, int b);
// 1 when the real members of ring a starting at cell ca and those of ring b
// starting at cb belong to the same subject lines, else 0.
int MismasAsignaturas(const Modelo& m, int a, int b, int ca, int cb);

// Places the ring of session s (any member) with its start at cell inicio.
// Returns 1 when placed; 0 when the ring does not fit whole, has no real
// member or is malformed, and then changes nothing but SolucionModificada.
// A ring that is already placed is moved. Sets SolucionModificada.
int PonerSesion(Modelo& m, int s, int inicio);
// PonerSesion for a ring put back where it stood: a room takes it on any of
// its layers, whatever its cells' codes now allow (a cell made forbidden or
// smaller after the ring was placed keeps it, as the data-set file does).
int ReponerSesion(Modelo& m, int s, int inicio);
// Removes the ring of session s (any member) from every grid and sets each
// member's Inicio to -1. Returns the former Inicio of the first real member met
// walking from s (-1 when unplaced). Sets SolucionModificada.
int QuitarSesion(Modelo& m, int s);
// The same for an edit of the data (a record or line deleted or edited, the
// week's structure, a connection's arrangement): every member of the ring
// also loses its fixed mark. A fixed session is one that stands on the
// timetable, where a run leaves it; one an edit took off is free for the
// next run to place.
int QuitarDelHorario(Modelo& m, int s);
// Takes the members `fuera` of the ring of s out of it into a ring of their
// own; the other members stay linked in their order. The grids are left as
// they are: the caller takes the ring off first.
void ApartarDelAnillo(Modelo& m, int s, const std::vector<int>& fuera);
// QuitarDelHorario for the lines whose members in the ring of s `sale` says
// (those members and every other member of their lines in the ring): where
// the ring holds real members of other lines (a connection), the leaving
// ones go into a ring of their own, unplaced and no longer fixed, and the
// others keep their cells and marks; else the whole ring leaves.
void QuitarLineasDelHorario(Modelo& m, int s, const std::function<bool(int)>& sale);
// Every real session an edit left off the timetable by other means loses
// its fixed mark. Returns how many lost it.
int SoltarFijasSinColocar(Modelo& m);

// One recorded move: the session (a member of the moved ring), its new and its
// old start cell (-1 for a ring not placed).
struct Movimiento {
  int32_t Sesion;
  int32_t Nueva;
  int32_t Antigua;
};
// Replays a move list: from the last move to the first, removes each ring that
// had an old start; then, again from the last to the first, places each ring
// that has a new start. Entries that name no session (negative, or past
// UltimaSesion such as a cell-text marker) are skipped.
void RehacerMovimientos(Modelo& m, const Movimiento* movimientos, int num);

}  // namespace vardes
