/*
 * Keeps a packed list of marked blocks in entries 1 to 9 and moves each block to the cell
 * remembered for the next. Permutar relies on the packing, since it counts the used entries and
 * then reads 1 to n. It lifts all the marked blocks, then checks and places them one by one, and a
 * single failure or refusal undoes the whole change through CambioBloques.
 */
#include "solution/permutacion.h"

#include "core/colocacion.h"
#include "generation/anillo.h"
#include "generation/edicion.h"
#include "solution/cambio_bloques.h"

namespace vardes {

bool MarcarPermutacion(const Modelo& m, ListaPermutacion& lista, int s) {
  if (s < 0 || s > m.UltimaSesion) return false;
  for (int k = 1; k <= 9; ++k) {
    const int e = lista[static_cast<std::size_t>(k)].Sesion;
    if (e >= 0 && (e == s || MismoBloque(m, e, s))) {
      // Closes the gap to keep the list packed: removing entry 3 of 5 moves 4 and 5 to 3 and 4.
      // The last entry is then cleared because the shift leaves its old copy.
      for (int j = k; j < 9; ++j) lista[static_cast<std::size_t>(j)] = lista[static_cast<std::size_t>(j) + 1];
      lista[9] = {};
      return true;
    }
  }
  // The block's first cell, not the cell clicked: a block marked on its
  // second hour moves and comes back measured from its start.
  int inicio = -1;
  anillo::Recorrer(m, s, [&](int i) {
    const int x = m.ListaSesiones[i].Inicio;
    if (x >= 0 && (inicio < 0 || x < inicio)) inicio = x;
  });
  if (inicio < 0) return false;
  for (int k = 1; k <= 9; ++k) {
    EntradaPermutacion& e = lista[static_cast<std::size_t>(k)];
    if (e.Sesion < 0) {
      e = {s, inicio};
      return true;
    }
  }
  return false;
}

void LimpiarPermutacion(ListaPermutacion& lista) {
  lista.fill({});
}

int EntradasPermutacion(const ListaPermutacion& lista) {
  int n = 0;
  for (int k = 1; k <= 9; ++k) n += lista[static_cast<std::size_t>(k)].Sesion >= 0;
  return n;
}

int Permutar(Modelo& m, EdicionManual& ed, ListaPermutacion& lista) {
  const int n = EntradasPermutacion(lista);
  if (n < 2) return 0;
  Generador& g = ed.G;
  MensajesCambios dialogo;
  for (int i = 0; i <= m.UltimaSesion; ++i) m.ListaSesiones[i].Marcas &= uint8_t(MARCA_FIJA | MARCA_MARCADA);
  CambioBloques cambio(m, g);
  // All are lifted before the first check; otherwise a block would meet the next one still
  // standing in its target cell.
  for (int k = 1; k <= n; ++k) cambio.Sacar(lista[static_cast<std::size_t>(k)].Sesion);
  int imposible = 0, aviso = 0;
  for (int k = 1; k <= n && !imposible; ++k) {
    const int s = lista[static_cast<std::size_t>(k)].Sesion;
    // With three marks the targets are the cells of entries 2, 3 and 1.
    const int destino = lista[static_cast<std::size_t>(k == n ? 1 : k + 1)].Celda;
    ed.SesionMostrada = s;
    LimpiarTextoCelda(ed.TextoMostrado);
    ListaDesplazadas desplazadas;
    desplazadas.fill(-1);
    ed.DiagnosticoCelda(dialogo, destino, imposible, aviso, desplazadas);
    if (imposible) break;
    for (int32_t d : desplazadas)
      if (d >= 0 && d <= m.UltimaSesion && m.ListaSesiones[d].Inicio >= 0) cambio.Sacar(d);
    if (!PonerSesion(m, s, destino)) {
      imposible = 1;
      break;
    }
    ContarAnillo(m, s);
  }
  if (imposible)
    ed.AnadirMensajeCambios(dialogo, g.Anfitrion.Traducir("SImposibleCambios", "¡¡¡Imposible efectuar cambios!!!."));
  dialogo.Imposible = imposible;
  const int r = aviso || imposible ? ed.VerCambios(dialogo) : 0;
  if (imposible || r == 2) {
    // Everything back as it stood.
    ed.DeshacerDiagnostico();
    cambio.Deshacer();
    return 2;
  }
  // The remembered cells no longer match the moved blocks. After a refusal they still do, so the
  // marks are kept.
  LimpiarPermutacion(lista);
  m.SolucionModificada = 1;
  return r;
}

}  // namespace vardes
