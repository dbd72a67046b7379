#pragma once
// The small edits every hand change of a timetable goes through: the fixed and
// marked flags of a block or of whole timetables, taking a block out of the
// grid, the used counters of teacher sets, free cell texts, the backward walk
// over a connection's sessions and the resources a session really uses.
//
// Cell functions address a cell of a shown timetable by the kind of entity,
// the entity's index, the day and the half-hour slot of the day; the session
// there is the entity's occupancy entry (a room's first layer). A cell outside
// the week, an entity outside its list or a cell without a session makes them
// do nothing.
#include "core/modelo.h"

namespace vardes {

// Switches the fixed flag of the block at the cell. A marked block loses its
// mark first (fixed and marked exclusive); a block carrying both flags ends
// with neither.
void CambiarFija(Modelo& m, TipoRecurso tipo, int entidad, int dia, int franja);
// The mirror image for the marked flag.
void CambiarMarcada(Modelo& m, TipoRecurso tipo, int entidad, int dia, int franja);
// Gives every block of the entity's timetable (every layer of a room) the
// fixed state of the block at the cell; marks are cleared, the in-search mark
// is kept.
void FijarHorarioEntidad(Modelo& m, TipoRecurso tipo, int entidad, int dia, int franja);
// The same with the marked state (fixing cleared).
void MarcarHorarioEntidad(Modelo& m, TipoRecurso tipo, int entidad, int dia, int franja);
// Gives every placed session the fixed state of the block at the cell.
void FijarSolucion(Modelo& m, TipoRecurso tipo, int entidad, int dia, int franja);

// Takes the block at the cell out of the grid: its ring unplaced, the chosen
// rooms cleared and the teacher-set counters given back.
void QuitarBloque(Modelo& m, TipoRecurso tipo, int entidad, int dia, int franja);
// A block cut out of the timetable by hand is fixed nowhere: the ring of
// session s loses its fixed flag once no member of it is placed.
void SoltarFijada(Modelo& m, int s);

// The used counter of the session's chosen set member goes down (Descontar)
// or up (Contar) by one, unless another placed session of the same line
// outside the session's ring has the same chosen member. Only sessions of a
// teacher set (own teacher not a single teacher) count; a counter stays
// within 0 to 255.
void DescontarMiembro(Modelo& m, int s);
void ContarMiembro(Modelo& m, int s);
// The same for a whole ring, once per subject line and chosen member, so that
// taking a ring out and putting it back leaves the counters as they were.
void DescontarAnillo(Modelo& m, int s);
void ContarAnillo(Modelo& m, int s);

// The cell text this entity owns at the cell, or -1 (also for a cell outside
// the week or an entity outside its list). Day and slot come first.
int TextoLibreEn(const Modelo& m, int dia, int franja, TipoRecurso tipo, int entidad);
// A cleared free cell-text record (the first whose position is -1 or whose
// five lines are empty), or -1 when all are in use.
int NuevoTextoLibre(Modelo& m);
// Clears a cell-text record: every byte zero, no owners, position -1.
void LimpiarTextoCelda(TTextoCelda& t);
// True when all five lines of the text are empty.
bool TextoVacio(const TTextoCelda& t);
// True when the two texts have an owner in common (set on both).
bool CompartenPropietario(const TTextoCelda& a, const TTextoCelda& b);
// Drops the cell texts outside the week and those under a placed session of
// their owner's timetable (sets SolucionModificada when it drops any).
void ValidarTextosLibres(Modelo& m);

// Where a backward walk over the session array goes on after the run of
// sessions of n's connection that share n's start cell: the index just before
// the run (-1 past the start). n - 1 for a session in no connection; a
// negative n is returned as it is. A placeholder continues the run when it
// carries the connection's number.
int PrimeraSesionTramo(const Modelo& m, int n);

}  // namespace vardes
