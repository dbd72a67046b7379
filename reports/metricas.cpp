/*
 * Measures and wraps text for the report layouts. The wrapping takes widths from whichever
 * Metricas it is given, while the approximate metrics work from character count and point size
 * alone.
 */
#include "reports/metricas.h"

namespace vardes::informes {

namespace {

constexpr double MM_POR_PUNTO = 25.4 / 72.0;

}  // namespace

int Caracteres(std::string_view utf8) {
  int n = 0;
  // Bytes of the form 10xxxxxx continue a character and are not counted: "año" has four bytes and
  // gives 3.
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

std::vector<std::string> PartirEnLineas(const Metricas& m, const FuenteInforme& f, std::string_view texto,
                                        double anchoPx, double sangriaPx) {
  std::vector<std::string> lineas;
  std::string linea;
  // Looks at lineas on each call, so the indent narrows the box once the first line is closed.
  auto cabe = [&](const std::string& t) { return m.AnchoPx(f, t) <= anchoPx - (lineas.empty() ? 0 : sangriaPx); };
  auto cerrar = [&] {
    lineas.push_back(linea);
    linea.clear();
  };
  std::size_t i = 0;
  while (i < texto.size()) {
    const std::size_t fin = std::min(texto.find(' ', i), texto.size());
    const std::string palabra(texto.substr(i, fin - i));
    // Steps over the blank; a run of blanks yields empty words, which are skipped, so it shrinks
    // to one.
    i = fin + 1;
    if (palabra.empty()) continue;
    const std::string junta = linea.empty() ? palabra : linea + " " + palabra;
    if (cabe(junta)) {
      linea = junta;
      continue;
    }
    if (!linea.empty()) cerrar();
    // A word wider than a line goes letter by letter (whole UTF-8 sequences).
    for (std::size_t k = 0; k < palabra.size();) {
      std::size_t l = k + 1;
      while (l < palabra.size() && (static_cast<unsigned char>(palabra[l]) & 0xC0) == 0x80) ++l;
      const std::string letra = palabra.substr(k, l - k);
      // An empty line takes its letter even if too wide, so every pass advances.
      if (!linea.empty() && !cabe(linea + letra)) cerrar();
      linea += letra;
      k = l;
    }
  }
  // Empty text still gives one empty line.
  if (!linea.empty() || lineas.empty()) lineas.push_back(linea);
  return lineas;
}

double MetricasAproximadas::Ancho(const FuenteInforme& f, std::string_view texto) const {
  double em = f.Puntos * MM_POR_PUNTO;
  return Caracteres(texto) * em * (f.Negrita ? 0.55 : 0.5);
}

double MetricasAproximadas::Alto(const FuenteInforme& f) const {
  return f.Puntos * MM_POR_PUNTO * 1.15;
}

}  // namespace vardes::informes
