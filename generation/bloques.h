#pragma once
// Small operations over the session array that the search, the mode drivers
// and the manual-move checks share: block equivalence, stepping from block to
// block, the checked span of a session and its one-line description.
//
// Blocks are consecutive runs of the session array: the first session of a
// block links to the last, every other one to the index just before it, and a
// block of one session links to itself.
#include <string>

#include "core/modelo.h"
#include "core/reglas.h"

namespace vardes {

// 1 when both rings have the same number of members and every member of
// each has a member of the other with the same subject line and the same
// length (a = b included); 0 otherwise or when either index is negative or
// past the session array.
int BloquesEquivalentes(const Modelo& m, int a, int b);

// The index just below the first session of i's block (the last session of
// the block below), -1 past the start. A negative i is returned as is.
int BloqueAnterior(const Modelo& m, int i);

// Walking upward from i past every session that links to the index just
// before it, the index after the first session that does not. A negative i is
// returned as is.
int BloqueSiguiente(const Modelo& m, int i);

// LongitudComprobada, the cells the placement checks look at for one
// session, is one of the rules of core/reglas.h.

// The widths of the code fields of TextoSesion: the subject's, group's,
// teacher's and room's. Each is at least 5 and leaves a blank after the
// longest code of its kind in the data set, so that every code stands whole
// and apart and the lines of one data set share their columns.
struct AnchosTextoSesion {
  int Asig = 5, Grupo = 5, Profe = 5, Aula = 5;
};
AnchosTextoSesion AnchosSesion(const Modelo& m);

// The one-line description of a session used in the run window, incidents,
// the change dialog, the wizard and the headless reports (Windows-1252): the
// subject's code, then the group's, the teacher's and the room's, each in its
// field of AnchosSesion, then the length in session units (5 columns), the
// type (3) and the flexible or else the plain connection number (3); empty
// for a placeholder. With codes of up to four letters the columns are 0, 5,
// 10, 15, 20, 25 and 28 in 31 characters.
std::string TextoSesion(const Modelo& m, int s);
// The same with the widths computed once for many lines.
std::string TextoSesion(const Modelo& m, int s, const AnchosTextoSesion& anchos);

}  // namespace vardes
