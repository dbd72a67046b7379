#pragma once
// A connection matrix laid out by hand for the tests: one row per line, the
// lines' sessions in `columnas` consecutive columns starting at column 0, the
// marks row numbering column group 1.
#include <memory>
#include <vector>

#include "core/conexiones.h"
#include "core/modelo.h"

namespace vardes::prueba {

inline void MatrizConexion(Modelo& m, int n, const std::vector<int>& lineas, int columnas, int anchoMatriz) {
  TConexion& c = m.ListaConexiones[n];
  c.Filas = static_cast<int32_t>(lineas.size());
  c.Columnas = anchoMatriz;
  const std::size_t celdas = std::size_t(c.Filas + 1) * std::size_t(anchoMatriz) + 1;
  c.Matriz = std::make_unique<TCeldaConex[]>(celdas);
  for (std::size_t i = 0; i < celdas; ++i) IniciarCeldaConex(c.Matriz[i]);
  for (int r = 0; r < c.Filas; ++r)
    for (int k = 0; k < columnas; ++k) {
      TCeldaConex& x = c.Matriz[std::size_t(r) * std::size_t(anchoMatriz) + std::size_t(k)];
      x.IndAsig = lineas[std::size_t(r)];
      x.PosBloque = 0;
      x.LongBloque = 1;
      x.Duracion = static_cast<uint8_t>(m.UnidadSesion());
    }
  for (int k = 0; k < columnas; ++k)
    c.Matriz[std::size_t(c.Filas) * std::size_t(anchoMatriz) + std::size_t(k)].Duracion = 1;
}

}  // namespace vardes::prueba
