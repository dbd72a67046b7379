#pragma once
// The text each element key of a cell layout gives for a session in a cell:
// the one rule behind the painted cell, the printed cell and the clipboard.
#include <string>

#include "core/configuracion.h"
#include "core/modelo.h"

namespace vardes {

// Where and for whom an element is written.
struct ContextoElemento {
  const Modelo* M = nullptr;
  const Configuracion* Cfg = nullptr;
  TipoRecurso Tipo = TipoRecurso::Grupo;  // the kind of timetable
  int Entidad = -1;                       // whose timetable
  bool Acumular = false;                  // teacher timetable with AcumularGrupos
  int Dia = 0;
  int Franja = 0;                // half-slot of the day the line belongs to
  int Linea = 0;                 // line of its part, from 0
  bool SegundaParte = false;     // painted in the second half of an hour cell
  const char* Marcas = nullptr;  // the entity's 280 availability marks
  bool Portapapeles = false;     // clipboard rules
};

// Puts into `out` (Windows-1252) the text of element `codigo` (CodigoElemento)
// for session s, or for an empty line when s < 0 (only "Pref" is written then).
// Returns false when the element writes nothing: a key that names nothing, a
// first-line element on a later line, a session without the subject,
// teacher, group or room the element shows. Painted and printed cells write
// what it gives; the clipboard also leaves out the blank after an element
// that writes nothing.
//
// Screen and clipboard differ in three elements: "Hora" is, on screen, the
// start of the half-slot (of the next one in the second half of an hour
// cell) and in the clipboard the start of the half-slot written; "HorD" is
// not copied.
bool TextoElementoCelda(const ContextoElemento& c, int codigo, int s, std::string& out);

// The teacher, group or room (by the kind) whose timetable a session is on:
// its effective one (ProfesorEfectivo, GrupoEfectivo, AulaEfectiva of core/colocacion.h); -1 none.
int EntidadDeSesion(const TSesion& x, TipoRecurso tipo);

// The lowest session index of s's ring: where the walks over a cell's
// classes start, so that screen, printout and clipboard list them alike.
int MenorDelAnillo(const Modelo& m, int s);

// The minutes a class runs from a half-slot on: the minutes texts of the
// consecutive hours (half-slots with half hours) whose layer-0 session holds
// the same classes for the entity, starting at the session's own half-slot.
int MinutosSesion(const ContextoElemento& c, int s);

// The minutes text of a half-hour row read as a whole number (0 when it is none).
int MinutosFila(const TTextoHora& t);
// The start-time text of a half-hour row (Windows-1252, at most 10 characters).
std::string InicioFila(const TTextoHora& t);

}  // namespace vardes
