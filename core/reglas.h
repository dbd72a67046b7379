#pragma once
// The rules a placed class must meet, each written once. The run's placement
// checks, the hand placement and the list of breaches an edit names (which
// the review of a data set reads too) take them from here, so that what the
// run keeps and what the check names cannot drift apart. Inline: the run asks
// them in its innermost loops; nothing allocates.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "core/modelo.h"

namespace vardes {

// The cells the checks of a session look at from its start: its own length
// when that exceeds a session unit, otherwise the rest of its block from its
// position.
inline int LongitudComprobada(const Modelo& m, const TSesion& s) {
  const int u = m.UnidadSesion();
  if (s.Duracion > u) return s.Duracion;
  return (s.LongBloque - s.PosBloque) * u;
}

// The parts of a day of `horas` hours that the cuts make: `limites` holds the
// half-slots where the parts start, in order, from 0, and the day's end after
// them (cuts outside the day count for nothing); `mayor` is the longest part.
struct PartesDia {
  int limites[NUM_CORTES + 2] = {};
  int partes = 1;
  int mayor = 0;

  PartesDia() = default;
  PartesDia(const int32_t (&cortes)[NUM_CORTES], int horas) {
    const int dia = 2 * horas;
    for (int32_t c : cortes) {
      if (c <= 0 || 2 * c >= dia) continue;
      // In order, whatever the order the cuts were given in.
      int k = partes;
      while (k > 1 && limites[k - 1] > 2 * c) {
        limites[k] = limites[k - 1];
        --k;
      }
      limites[k] = 2 * c;
      ++partes;
    }
    limites[partes] = dia;
    for (int k = 0; k < partes; ++k) mayor = std::max(mayor, limites[k + 1] - limites[k]);
  }
  explicit PartesDia(const Modelo& m) : PartesDia(m.Cortes, m.Horas) {}

  // Whether `largo` half-slots from half-slot `franja` of the day run across
  // a cut (a block may start or end on one). A block longer than every part
  // cannot help crossing one: it crosses none.
  bool Cruza(int franja, int largo) const {
    if (largo > mayor) return false;
    for (int k = 1; k < partes; ++k)
      if (franja < limites[k] && limites[k] < franja + largo) return true;
    return false;
  }
  // The part of the day half-slot `franja` lies in.
  int Parte(int franja) const {
    int k = 0;
    while (k + 1 < partes && franja >= limites[k + 1]) ++k;
    return k;
  }
};

// Two blocks of one subject for one group on one day: they break the rule
// unless both are of type "B", or both of type "G".
inline bool MateriaRepetidaChoca(char tipo, char otro) {
  return !(tipo == otro && (tipo == 'B' || tipo == 'G'));
}

// A teacher's day: the half-hour cells taught, classes of type "G" aside,
// over twice the daily maximum in hours.
inline bool SuperaMaximoDia(const TRecurso& profe, int medias) {
  return medias > 2 * profe.MaxHDia;
}
// The half-hour cells of day `dia` a teacher's grid holds with classes other
// than of type "G".
inline int MediasDelDia(const Modelo& m, const int32_t* rejilla, int dia) {
  const int d = m.CeldasDia();
  int n = 0;
  for (int c = dia * d; c < (dia + 1) * d; ++c) {
    const int32_t k = rejilla[c];
    if (k >= 0 && k <= m.UltimaSesion && m.ListaSesiones[k].Tipo != 'G') ++n;
  }
  return n;
}

// A cell code that forbids a class there ('x', 'z').
inline bool CodigoProhibido(char c) {
  return static_cast<unsigned char>(c) > static_cast<unsigned char>('p');
}

// Whether a line admits the room of code `abrev`: a room field of the line
// (a code, a pattern or one of a list) matches it.
bool AulaAdmitida(const TAsig& a, std::string_view abrev);

// The strings a class's cells are judged against (MAX_CELDAS codes): a
// line's own availability with its preference code merged in, and a group's,
// teacher's or room's with its code written over.
void CuadroReglasLinea(const Modelo& m, int linea, char* destino);
void CuadroReglasRecurso(const Modelo& m, TipoRecurso t, int i, char* destino);

}  // namespace vardes
