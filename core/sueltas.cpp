#include "core/sueltas.h"

#include "core/preparacion.h"

namespace vardes {

void EnlazarSueltas(Modelo& m, const std::vector<int>& miembros) {
  for (std::size_t k = 0; k < miembros.size(); ++k) {
    TSesion& x = m.ListaSesiones[miembros[k]];
    x.Siguiente = k == 0 ? miembros.back() : miembros[k - 1];
    x.PosBloque = 0;
    x.LongBloque = 1;
    x.ColBloque = 0;
    x.IdBloque = static_cast<int16_t>(VACIO);
    x.Disgregada = 1;
    // The matrix the session was stacked from: its flexible connection, else
    // its ordinary one.
    int c = NumeroConexion(x.NConFlex);
    if (c < 0) c = NumeroConexion(x.NCon);
    if (TCeldaConex* celda = c >= 0 ? DameCeldaConex(m, c, x.FilaConex, x.ColConex) : nullptr) {
      celda->PosBloque = 0;
      celda->LongBloque = 1;
    }
  }
}

}  // namespace vardes
