/*
 * Resets a cell to blank for refilling; clearing the vectors keeps their capacity for the next
 * contents.
 */
#include "solution/celdas.h"

namespace vardes {

void ContenidoCelda::Limpiar() {
  Tipo = TipoCelda::Vacia;
  Columna = Fila = Ancho = Alto = 0;
  Cabecera.clear();
  Dia = Franja = Entidad = -1;
  Partes[0] = Partes[1] = ParteCelda{};
  LineaCorte = CorteDerecha = Foco = false;
  RectFoco = {};
  Lineas.clear();
  Elementos.clear();
}

}  // namespace vardes
