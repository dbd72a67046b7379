/*
 * Recognises, replaces and chooses the day names and printed titles of a configuration. Matching
 * goes through Plegado, so case and accents do not decide, while the texts written keep their own
 * spelling. The two Traducir functions need the former language's texts, so a caller must fetch
 * those before opening the new language.
 */
#include "core/nombres_dias.h"

#include "core/traduccion.h"
#include "platform/text.h"

namespace vardes {

namespace {

// A name as it is compared: without blanks around it, in capitals, the
// accented vowels of Windows-1252 without their accents.
std::string Plegado(std::string_view nombre) {
  // Capitals must come first: the ranges below hold capital vowels alone, so é (0xE9) folds to E
  // only once it is É (0xC9). Ñ (0xD1) falls between the ranges and stays distinct from N.
  std::string s = text::toUpper1252(text::trim(nombre));
  for (char& ch : s) {
    // Where char is signed, 0xC9 would be negative and match none of the ranges.
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0xC0 && c <= 0xC5) ch = 'A';
    if (c >= 0xC8 && c <= 0xCB) ch = 'E';
    if (c >= 0xCC && c <= 0xCF) ch = 'I';
    if (c >= 0xD2 && c <= 0xD6) ch = 'O';
    if (c >= 0xD9 && c <= 0xDC) ch = 'U';
  }
  return s;
}

// The open language's texts of `claves`, each cut to a field of `Lon` bytes.
template <std::size_t Lon, std::size_t N>
std::array<std::string, N> TextosDelIdioma(const TextoIdioma (&claves)[N]) {
  std::array<std::string, N> t;
  for (std::size_t i = 0; i < N; ++i) {
    char campo[Lon];
    TraducirCampo(claves[i].clave, claves[i].defecto, campo);
    t[i] = std::string(text::fieldView(campo));
  }
  return t;
}

}  // namespace

NombresSemana NombresDelIdioma() {
  return TextosDelIdioma<LON_NOMBRE_DIA>(DIAS_SEMANA);
}

int DiaDeLaSemana(std::string_view nombre, const NombresSemana& idioma) {
  const std::string p = Plegado(nombre);
  if (p.empty()) return -1;
  for (int d = 0; d < 7; ++d)
    if (Plegado(idioma[static_cast<std::size_t>(d)]) == p) return d;
  // Spanish names are tried after all seven of `idioma`, which therefore wins a clash.
  for (int d = 0; d < 7; ++d) {
    char propio[LON_NOMBRE_DIA];
    NombreDiaPorDefecto(propio, d);
    if (Plegado(text::fieldView(propio)) == p || Plegado(text::utf8ToCp1252(DIAS_SEMANA[d].defecto)) == p) return d;
  }
  return -1;
}

void PonerNombresDelIdioma(Configuracion& c) {
  const NombresSemana n = NombresDelIdioma();
  for (std::size_t d = 0; d < n.size(); ++d) text::copyToField(c.NombresDias[d], n[d]);
}

void TraducirNombresDias(Configuracion& c, const NombresSemana& antes) {
  const NombresSemana ahora = NombresDelIdioma();
  // The old and new texts are compared unfolded, so a change of accent or case alone still renames
  // the day.
  for (auto& nombre : c.NombresDias)
    if (const int d = DiaDeLaSemana(text::fieldView(nombre), antes);
        d >= 0 && ahora[static_cast<std::size_t>(d)] != antes[static_cast<std::size_t>(d)])
      text::copyToField(nombre, ahora[static_cast<std::size_t>(d)]);
}

TitulosIdioma TitulosDelIdioma() {
  return TextosDelIdioma<LON_TITULO_IMPRESION>(TITULOS_IMPRESION);
}

void TraducirTitulos(Configuracion& c, const TitulosIdioma& antes) {
  const TitulosIdioma ahora = TitulosDelIdioma();
  for (std::size_t i = 0; i < ahora.size(); ++i) {
    if (ahora[i] == antes[i]) continue;
    const std::string p = Plegado(text::fieldView(c.TitulosImpresion[i]));
    if (p == Plegado(antes[i]) || p == Plegado(text::utf8ToCp1252(TITULOS_IMPRESION[i].defecto)))
      text::copyToField(c.TitulosImpresion[i], ahora[i]);
  }
}

int DiaSemanaNuevo(const std::array<int, 7>& semana, int dia) {
  std::array<bool, 7> tomado{};
  // -1 and 7 stand for no neighbour. Each earlier weekday overwrites `antes`, so the nearest
  // stays; `despues` keeps the first one found.
  int antes = -1, despues = 7;  // the weekdays of the nearest places around it
  for (int d = 0; d < 7; ++d) {
    const int w = semana[static_cast<std::size_t>(d)];
    if (d == dia || w < 0 || w >= 7) continue;
    tomado[static_cast<std::size_t>(w)] = true;
    if (d < dia) antes = w;
    if (d > dia && despues == 7) despues = w;
  }
  auto libre = [&](int w) { return w >= 0 && w < 7 && !tomado[static_cast<std::size_t>(w)]; };
  if (dia > antes && dia < despues && libre(dia)) return dia;
  // With {0, -1, 1, ...} and `dia` 1 the bounds are 0 and 1: nothing lies between them and the
  // result is -1. With {1, 2, 3, 4, 5, 6, -1} and `dia` 6 they are 6 and 7, and the next loop goes
  // round to 0.
  for (int x = antes + 1; x < despues; ++x)
    if (libre(x)) return x;
  for (int x = 0; x < 7 && despues == 7; ++x)
    if (libre(x)) return x;
  return -1;
}

std::string NombreDeDia(int w, int dia) {
  if (w >= 0 && w < 7) return NombresDelIdioma()[static_cast<std::size_t>(w)];
  std::string s = text::utf8ToCp1252(Mensaje("SDia", "Día")) + " " + std::to_string(dia + 1);
  // One byte is left for the terminator. The text is already Windows-1252, so the cut cannot split
  // a character.
  if (s.size() >= LON_NOMBRE_DIA) s.resize(LON_NOMBRE_DIA - 1);
  return s;
}

std::string NombreDiaNuevo(const char (&nombres)[7][LON_NOMBRE_DIA], int dia) {
  const NombresSemana idioma = NombresDelIdioma();
  std::array<int, 7> semana;
  // The entry of place `dia` is filled too, but DiaSemanaNuevo skips it.
  for (int d = 0; d < 7; ++d) semana[static_cast<std::size_t>(d)] = DiaDeLaSemana(text::fieldView(nombres[d]), idioma);
  return NombreDeDia(DiaSemanaNuevo(semana, dia), dia);
}

}  // namespace vardes
