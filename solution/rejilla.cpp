/*
 * Fits the cell layout to the codes it must show and maps grid cells to pixels and back.
 * AnchosCodigos measures the widest code for each slot through MedidorTexto, and DisponerLinea
 * takes those widths to grow and shift the boxes. GeometriaRejilla is independent of both:
 * RectCelda and CeldaEn do opposite conversions over one fixed first band and scrolled bands of
 * equal size.
 */
#include "solution/rejilla.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "core/modelo.h"
#include "platform/text.h"
#include "solution/conf_celda.h"

namespace vardes {

// Without a measuring function the width is estimated as 3/5 of the font height per character.
// UTF-8 continuation bytes are not counted: "Año" has 4 bytes but 3 characters, so at a height of
// 10 it is 18 wide.
int MedidorTexto::AnchoTexto(std::string_view utf8, const Fuente& f) const {
  if (Ancho) return Ancho(utf8, f);
  int caracteres = 0;
  for (const char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++caracteres;
  return caracteres * AltoFuente(f, PixelsPorPulgada) * 3 / 5;
}

int AltoFuente(const Fuente& f, int pixelsPorPulgada) {
  // Integer division truncates here. At 96 pixels per inch a size of -8 gives 10, while a size of
  // 8 becomes 11 first and then 14.
  if (f.Tamano < 0) return -f.Tamano * pixelsPorPulgada / 72;
  // The pixel height a font of that size has (rounded), as points once more.
  const int alto = (f.Tamano * pixelsPorPulgada + 36) / 72;
  return alto * pixelsPorPulgada / 72;
}

std::array<int, NUM_ELEMENTOS_CELDA> AnchosCodigos(const TConfCelda& c, const Modelo& m, const MedidorTexto& medidor) {
  // A slot left at 0 asks for no room, so DisponerLinea never widens its box. That covers unused
  // slots and elements that are not codes.
  std::array<int, NUM_ELEMENTOS_CELDA> anchos{};
  if (!m.Reservado()) return anchos;
  // The widest code of a list in a font, measured once for every slot that
  // shows it in that font.
  std::map<std::pair<int, int>, int> medidos;
  auto mayor = [&](int codigo, int slot, const auto& codigos) {
    const Fuente& f = c.Fuentes[slot];
    // Equal fonts share the number of the first slot that has them, which makes the pair of
    // element and font usable as a key.
    int fuente = 0;
    while (fuente < slot && !(c.Fuentes[fuente] == f)) ++fuente;
    const auto hecho = medidos.try_emplace({codigo, fuente}, 0);
    int& ancho = hecho.first->second;
    // True only when the key was just inserted, so the list is walked once per element and font.
    // Each measured code gets 2 pixels of margin.
    if (hecho.second)
      codigos([&](const char* abrev, std::size_t n) {
        const std::string_view a = text::fieldView(abrev, n);
        if (!a.empty()) ancho = std::max(ancho, medidor.AnchoTexto(text::cp1252ToUtf8(a), f) + 2);
      });
    return ancho;
  };
  auto recursos = [&](const TRecurso* lista, int n) {
    return [lista, n](const auto& ver) {
      for (int i = 0; i < n; ++i)
        if (lista[i].Id != VACIO) ver(lista[i].Abrev, sizeof lista[i].Abrev);
    };
  };
  auto materias = [&](bool larga) {
    return [&m, larga](const auto& ver) {
      for (int i = 0; i < m.NumNomAsg && i < MaxNomAsg; ++i) {
        const TNomAsg& a = m.ListaNomAsg[i];
        if (a.Id != VACIO) ver(larga ? a.Abrev8 : a.Abrev, sizeof a.Abrev);
      }
    };
  };
  for (int j = 0; j < NUM_ELEMENTOS_CELDA; ++j) {
    if (!ClaveEnUso(c.ClavesCelda[j])) continue;
    const int codigo = CodigoElemento(text::fieldView(c.ClavesCelda[j]));
    int& ancho = anchos[static_cast<std::size_t>(j)];
    switch (codigo) {
      case ElemAs4:
        ancho = mayor(codigo, j, materias(false));
        break;
      case ElemAs8:
        ancho = mayor(codigo, j, materias(true));
        break;
      case ElemPr4:
        ancho = mayor(codigo, j, recursos(m.ListaProfes.get(), std::min(m.NumProfes, MaxProfes)));
        break;
      case ElemGr:
        ancho = mayor(codigo, j, recursos(m.ListaGrupos.get(), std::min(m.NumGrupos, MaxGrupos)));
        break;
      case ElemAu4:
        ancho = mayor(codigo, j, recursos(m.ListaAulas.get(), std::min(m.NumAulas, MaxAulas)));
        break;
      default:
        break;
    }
  }
  return anchos;
}

DisposicionLinea DisponerLinea(const TConfCelda& c, const std::array<int, NUM_ELEMENTOS_CELDA>& necesarios,
                               int anchoMaximo) {
  // The slots in use from left to right.
  std::array<int, NUM_ELEMENTOS_CELDA> orden{};
  int n = 0;
  for (int j = 0; j < NUM_ELEMENTOS_CELDA; ++j)
    if (ClaveEnUso(c.ClavesCelda[j])) orden[static_cast<std::size_t>(n++)] = j;
  // Boxes must be handled from left to right, because each one reads the displacement already
  // worked out for those on its left.
  std::stable_sort(orden.begin(), orden.begin() + n,
                   [&](int a, int b) { return c.RectCelda[a].Izquierda < c.RectCelda[b].Izquierda; });
  // Each box grows by `k` of what it lacks and moves by what the boxes on its
  // left on the same line grew and moved.
  auto disponer = [&](double k) {
    // With boxes 0-30 needing 40 and 30-60 needing 30 on one line of a cell 60 wide, and k 1, the
    // first becomes 0-40, the second 40-70 and the cell 70.
    DisposicionLinea d;
    std::copy(std::begin(c.RectCelda), std::end(c.RectCelda), d.Rect.begin());
    std::array<int, NUM_ELEMENTOS_CELDA> desplazado{};
    int extra = 0;
    for (int a = 0; a < n; ++a) {
      const int j = orden[static_cast<std::size_t>(a)];
      const TRectangulo& r = c.RectCelda[j];
      int mover = 0;
      for (int b = 0; b < a; ++b) {
        const int i = orden[static_cast<std::size_t>(b)];
        const TRectangulo& o = c.RectCelda[i];
        // Two boxes share a line when their vertical ranges overlap. The largest displacement is
        // taken, not the sum, since each one already includes what lies further left.
        if (o.Derecha <= r.Izquierda && o.Arriba < r.Abajo && r.Arriba < o.Abajo)
          mover = std::max(mover, desplazado[static_cast<std::size_t>(i)]);
      }
      // A box without height never grows, though it can still be moved.
      const int falta =
          r.Abajo > r.Arriba ? necesarios[static_cast<std::size_t>(j)] - std::max(0, r.Derecha - r.Izquierda) : 0;
      const int crece = falta > 0 ? static_cast<int>(k * falta) : 0;
      TRectangulo& x = d.Rect[static_cast<std::size_t>(j)];
      x.Izquierda += mover;
      x.Derecha = std::max(r.Derecha, r.Izquierda) + mover + crece;
      desplazado[static_cast<std::size_t>(j)] = mover + crece;
      extra = std::max(extra, mover + crece);
    }
    d.AnchoCelda = c.AnchoCelda + extra;
    return d;
  };
  DisposicionLinea d = disponer(1.0);
  // A limit below the original cell width counts as that width, and one of 0 or less means no
  // limit. For a cell of 60 that wants 80 under a limit of 70, k is 10 / 20 = 0.5. The divisor
  // cannot be zero, as the wanted width exceeds `tope`.
  const int tope = std::max(c.AnchoCelda, anchoMaximo);
  if (anchoMaximo > 0 && d.AnchoCelda > tope)
    d = disponer(static_cast<double>(tope - c.AnchoCelda) / (d.AnchoCelda - c.AnchoCelda));
  return d;
}

namespace {

// Start and size along one axis: the fixed first band, then bands `primera`..
// of equal size.
bool Banda(int k, int fijo, int tam, int primera, int& inicio) {
  if (k == 0) {
    inicio = 0;
    return true;
  }
  // Bands between the fixed one and `primera` are scrolled out and have no place. With fijo 50,
  // tam 20 and primera 3, band 4 starts at 70.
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
  // Guards the division. With fijo 50, tam 20 and primera 3, position 75 gives 3 + 25 / 20 = 4.
  if (tam <= 0) return false;
  k = primera + (p - fijo) / tam;
  return k < n;
}

}  // namespace

TRectangulo GeometriaRejilla::RectCelda(int columna, int fila, int primeraColumna, int primeraFila) const {
  int x = 0, y = 0;
  // A cell scrolled out on either axis yields an empty rectangle.
  if (!Banda(columna, AnchoColumna0, AnchoColumna, primeraColumna, x) ||
      !Banda(fila, AltoFila0, AltoFila, primeraFila, y))
    return {0, 0, 0, 0};
  const int ancho = columna == 0 ? AnchoColumna0 : AnchoColumna;
  const int alto = fila == 0 ? AltoFila0 : AltoFila;
  return {x, y, x + ancho, y + alto};
}

bool GeometriaRejilla::CeldaEn(int x, int y, int& columna, int& fila, int primeraColumna, int primeraFila) const {
  // The outputs mean something only when the result is true: a band past the end is still stored
  // in its output, and `fila` is not written when the column fails.
  return Indice(x, Columnas, AnchoColumna0, AnchoColumna, primeraColumna, columna) &&
         Indice(y, Filas, AltoFila0, AltoFila, primeraFila, fila);
}

}  // namespace vardes
