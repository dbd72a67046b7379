#include "solution/rejilla.h"

#include <string>

#include "platform/text.h"

namespace vardes {

int MedidorTexto::AnchoTexto(std::string_view utf8, const Fuente& f) const {
  if (Ancho) return Ancho(utf8, f);
  int caracteres = 0;
  for (const char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++caracteres;
  return caracteres * AltoFuente(f, PixelsPorPulgada) * 3 / 5;
}

int AltoFuente(const Fuente& f, int pixelsPorPulgada) {
  if (f.Tamano < 0) return -f.Tamano * pixelsPorPulgada / 72;
  // The pixel height a font of that size has (rounded), as points once more.
  const int alto = (f.Tamano * pixelsPorPulgada + 36) / 72;
  return alto * pixelsPorPulgada / 72;
}

namespace {

// Start and size along one axis: the fixed first band, then bands `primera`..
// of equal size.
bool Banda(int k, int fijo, int tam, int primera, int& inicio) {
  if (k == 0) {
    inicio = 0;
    return true;
  }
  if (k < primera) return false;
  inicio = fijo + (k - primera) * tam;
  return true;
}

bool Indice(int p, int n, int fijo, int tam, int primera, int& k) {
  if (p < 0 || n <= 0) return false;
  if (p < fijo) {
    k = 0;
    return true;
  }
  if (tam <= 0) return false;
  k = primera + (p - fijo) / tam;
  return k < n;
}

}  // namespace

TRectangulo GeometriaRejilla::RectCelda(int columna, int fila, int primeraColumna, int primeraFila) const {
  int x = 0, y = 0;
  if (!Banda(columna, AnchoColumna0, AnchoColumna, primeraColumna, x) ||
      !Banda(fila, AltoFila0, AltoFila, primeraFila, y))
    return {0, 0, 0, 0};
  const int ancho = columna == 0 ? AnchoColumna0 : AnchoColumna;
  const int alto = fila == 0 ? AltoFila0 : AltoFila;
  return {x, y, x + ancho, y + alto};
}

bool GeometriaRejilla::CeldaEn(int x, int y, int& columna, int& fila, int primeraColumna, int primeraFila) const {
  return Indice(x, Columnas, AnchoColumna0, AnchoColumna, primeraColumna, columna) &&
         Indice(y, Filas, AltoFila0, AltoFila, primeraFila, fila);
}

}  // namespace vardes
