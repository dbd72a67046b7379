/*
 * Tests a room against a line's patterns, and builds availability grids from the stored cells plus
 * the preference code.
 */
#include "core/reglas.h"

#include <cstring>

#include "core/busquedas.h"
#include "core/cuadros.h"
#include "platform/text.h"

namespace vardes {

bool AulaAdmitida(const TAsig& a, std::string_view abrev) {
  for (const auto& patron : a.Aula) {
    const std::string_view p = text::trim(text::fieldView(patron));
    // Blank patterns are skipped, so a line with no room text admits no room.
    if (!p.empty() && CoincideComodin(p, abrev, 0)) return true;
  }
  return false;
}

void CuadroReglasLinea(const Modelo& m, int linea, char* destino) {
  const TAsig& a = m.ListaAsig[linea];
  std::memcpy(destino, a.Cuadro, MAX_CELDAS);
  MezclarPref(m, destino, a.Pref, 2);
}

void CuadroReglasRecurso(const Modelo& m, TipoRecurso t, int i, char* destino) {
  const TRecurso& r = m.Lista(t)[i];
  // Must precede AplicarPref, since the copy overwrites all MAX_CELDAS bytes of destino.
  std::memcpy(destino, r.Cuadro, MAX_CELDAS);
  AplicarPref(m, destino, r.Pref, 1);
}

}  // namespace vardes
