/*
 * Conversions and read-only views over the page model. The exports get their rows and headings
 * here, and the texts of a page sorted by position instead of drawing order.
 */
#include "reports/pagina.h"

#include <algorithm>

namespace vardes::informes {

Color ColorDeTColor(std::int32_t tcolor) {
  if (tcolor < 0) return NEGRO;
  auto v = static_cast<std::uint32_t>(tcolor);
  // Red is the lowest byte: 0x000080FF gives red 255, green 128, blue 0.
  return Color{static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF),
               static_cast<std::uint8_t>((v >> 16) & 0xFF)};
}

Trama TramaDeEstilo(int estilo) {
  if (estilo < 0 || estilo > 7) return Trama::Solida;
  return static_cast<Trama>(estilo);
}

std::string TextoTitulo(const FilaDatos& f) {
  std::string t;
  for (const std::string& c : f.Celdas) {
    const std::size_t a = c.find_first_not_of(' '), b = c.find_last_not_of(' ');
    // A blank cell adds neither text nor separator: " A ", "", "B" give "A - B".
    if (a == std::string::npos) continue;
    t += (t.empty() ? "" : " - ") + c.substr(a, b - a + 1);
  }
  return t;
}

std::vector<FilaDatos> FilasDeTabla(const Documento& d) {
  std::vector<FilaDatos> r;
  r.reserve(d.Filas.size() + 1);
  if (!d.Cabecera.empty()) r.push_back({TipoFila::Rotulos, d.Cabecera});
  r.insert(r.end(), d.Filas.begin(), d.Filas.end());
  return r;
}

std::vector<const Texto*> TextosEnOrden(const std::vector<Elemento>& elementos, std::size_t hasta) {
  std::vector<const Texto*> t;
  for (std::size_t k = 0; k < hasta && k < elementos.size(); ++k)
    if (const Texto* x = std::get_if<Texto>(&elementos[k])) t.push_back(x);
  // Stable, so texts at the same position keep their drawing order. The pointers lead into the
  // caller's list, which must outlive them unchanged.
  std::stable_sort(t.begin(), t.end(), [](const Texto* a, const Texto* b) {
    if (a->Caja.y != b->Caja.y) return a->Caja.y < b->Caja.y;
    return a->Caja.x < b->Caja.x;
  });
  return t;
}

std::vector<const Texto*> TextosEnOrden(const Pagina& p) {
  return TextosEnOrden(p.Elementos);
}

}  // namespace vardes::informes
