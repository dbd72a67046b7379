#pragma once
// Small lookups of the model: trimming fixed text buffers, matching names
// against "*" patterns, finding entities, subject names and subject lines by
// abbreviation, and the ring matchers with which the regeneration pairs freshly
// stacked rings with the rings saved before. The callback-driven Shell sort
// (OrdenarShell) lives in platform/ordenar.h and is offered here too.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/modelo.h"
#include "platform/ordenar.h"  // OrdenarShell, shared with the group organizer

namespace vardes {

// Removes trailing blanks in place; returns the text.
char* RTrim(char* texto);
// Removes leading blanks in place (the rest moves to the start); returns the text.
char* LTrim(char* texto);
// Copies the characters of texto into buffer from posicion on, without a
// terminator (for fixed-column lines).
void CopiarEn(char* buffer, const char* texto, int posicion);

// 1 when nombre matches patron, else 0. Patterns: identical text; "*" alone
// matches every name; "*x" (only star first) a name containing x; "x*" (last
// star last, "*x*" included) a name beginning with the pattern less its final
// star. Pattern and name are cut to 127 characters; with plegar non-zero both
// are compared upper-cased.
int CoincideComodin(std::string_view patron, std::string_view nombre, uint8_t plegar = 0);

// The Id of the first slot below n (other than excluido, -1 for none) whose
// Abrev equals abrev; else VARIOS when abrev taken as a pattern matches any
// slot below n (the excluded one included); else VACIO. An empty abrev gives
// VACIO.
int BuscarRecurso(const TRecurso* lista, int n, std::string_view abrev, int excluido);
// The same over one kind's list and its used-slot counter.
int BuscarRecurso(const Modelo& m, TipoRecurso t, std::string_view abrev, int excluido);

// A subject line's room index, by the one rule of the file's reader, the key
// assignment, the grids and the merge: VARIOS with more than one room field
// filled; else the first field looked up by `buscar` with BuscarRecurso's
// rule (a "*" pattern that matches a room gives VARIOS, one that matches none
// VACIO: the line has no room to choose, as when its rooms are renamed away).
template <class Buscar>
int32_t IndiceAulaLinea(const TAsig& a, Buscar&& buscar) {
  int llenas = 0;
  for (const auto& aula : a.Aula) llenas += aula[0] != '\0' ? 1 : 0;
  if (llenas > 1) return VARIOS;
  const std::string_view primera(a.Aula[0], ::strnlen(a.Aula[0], sizeof a.Aula[0]));
  return primera.empty() ? VACIO : buscar(primera);
}
// The same, looked up among the model's rooms.
int32_t IndiceAulaLinea(const Modelo& m, const TAsig& a);

// The Id of the first subject name below NumNomAsg, other than excluido, whose
// Abrev equals abrev; VACIO when abrev is empty or none matches.
int BuscarNomAsg(const Modelo& m, std::string_view abrev, int excluido);

// The Id of the first subject line matching the subject, group and teacher
// abbreviations (an unset index matches an empty text, a real slot its Abrev,
// VARIOS anything); VACIO when none.
int BuscarAsigLinea(const Modelo& m, std::string_view asig, std::string_view grup, std::string_view prof);
// The first matching line whose NCon equals ncon, else the first matching line.
int BuscarAsigConex(const Modelo& m, std::string_view asig, std::string_view grup, std::string_view prof, int16_t ncon);

// Characters of the longest code (Abrev, Windows-1252) among the entities in
// use of a kind; 0 when there is none. Texts that put codes in columns size
// the columns by it, so that every code stands whole.
int LargoCodigos(const Modelo& m, TipoRecurso t);
// The same over the subject names' Abrev, or their Abrev8 with `largas`.
int LargoCodigosMaterias(const Modelo& m, bool largas = false);

// A subject line as the user names it in messages: its subject, group and
// teacher texts, blank-separated (UTF-8).
std::string NombreLinea(const Modelo& m, int32_t linea);

// Entries of the pairing arrays of the ring matchers.
inline constexpr int MAX_MIEMBROS_ANILLO = 110;

// Score of a new session against a saved one: 0 when the saved one is already
// paired, the two belong to different subject lines (a line's old cells never
// pass to another line), the block shape differs or the new one is placed; 15
// for two placeholders; else 1 same subject + 2 group + 4 teacher + 8 room.
int CompararSesion(const TSesion& nueva, const TSesion& guardada);
// The same without the block-shape conditions; 1 for two placeholders.
int CompararSesionDisgregada(const TSesion& nueva, const TSesion& guardada);
// For data sets of format letters before "E", whose sessions cover a whole
// block: like CompararSesion (1 for two placeholders) but the new unit's block
// (LongBloque x Duracion) must be as long as the saved session.
int CompararSesionAntigua(const TSesion& nueva, const TSesion& guardada);

// Finds an unpaired ring of new sessions that corresponds to the saved ring of
// `miembros` members (modo 1 exact, 2 partial). On success asignacion[p] holds
// the new session index of ring position p and orden[p] the saved member paired
// with it; the result is the lowest member score (15 for an exact match).
// 0 when no ring matches. Dispatches to the split and old-format variants.
int BuscarAnilloIgual(const Modelo& m, const TSesion* guardado, int asignacion[MAX_MIEMBROS_ANILLO],
                      int orden[MAX_MIEMBROS_ANILLO], int& miembros, int modo);
// Variant for a saved ring split out of its block: the new members are the
// candidate and the sessions that follow it.
int BuscarAnilloDisgregado(const Modelo& m, const TSesion* guardado, int asignacion[MAX_MIEMBROS_ANILLO],
                           int orden[MAX_MIEMBROS_ANILLO], int& miembros, int modo);
// Variant for format letters before "E": one saved session per old block. On
// success returns 1 and sets miembros to the new ring's member count, with
// asignacion[p] the new member and orden[p] the saved member it came from.
int BuscarAnilloIgualAntiguo(const Modelo& m, const TSesion* guardado, int asignacion[MAX_MIEMBROS_ANILLO],
                             int orden[MAX_MIEMBROS_ANILLO], int& miembros, int modo);

}  // namespace vardes
