/*
 * Splits blocks by rewriting the block fields and the ring links of the session records. A session
 * without a connection has its own ring cut into singles; one with an ordinary connection has that
 * whole connection regrouped, one ring per matrix column.
 */
#include "solution/disgregar.h"

#include <map>
#include <vector>

#include "generation/anillo.h"

namespace vardes {

namespace {

void Suelta(TSesion& x) {
  x.PosBloque = 0;
  x.LongBloque = 1;
  x.IdBloque = static_cast<int16_t>(VACIO);
  x.Disgregada = 1;
  x.ColBloque = 0;
}

}  // namespace

bool DisgregarSesion(Modelo& m, int s) {
  if (s < 0 || s > m.UltimaSesion) return false;
  m.SolucionModificada = 1;
  TSesion* ses = m.ListaSesiones.get();
  const int16_t ncon = ses[s].NCon;
  if (ncon == int16_t(VACIO)) {
    if (ses[s].NConFlex != int16_t(VACIO)) return false;
    for (int i : anillo::Miembros(m, s)) {
      Suelta(ses[i]);
      ses[i].Siguiente = i;
    }
    return true;
  }
  // A connection: the sessions of one matrix column (one time unit) form a
  // ring, whatever order they are stored in.
  std::map<int, std::vector<int>> columnas;
  for (int i = 0; i <= m.UltimaSesion; ++i)
    if (ses[i].NCon == ncon) columnas[ses[i].ColConex].push_back(i);
  for (auto& [columna, miembros] : columnas) {
    for (std::size_t k = 0; k < miembros.size(); ++k) {
      TSesion& x = ses[miembros[k]];
      Suelta(x);
      // The modulo closes the ring: members 4, 9 and 12 link 4 to 9, 9 to 12 and 12 to 4.
      x.Siguiente = miembros[(k + 1) % miembros.size()];
      // The matrix cell carries block fields of its own, which must agree with the record's.
      if (TCeldaConex* c = DameCeldaConex(m, ncon, x.FilaConex, x.ColConex)) {
        c->PosBloque = 0;
        c->LongBloque = 1;
      }
    }
    (void)columna;
  }
  return true;
}

}  // namespace vardes
