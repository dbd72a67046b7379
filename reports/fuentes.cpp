/*
 * Converts the fonts of the settings into report fonts and lists the installed families to try for
 * a Windows face. The small helpers that change size or weight take the font by value and return
 * the changed copy, so the caller's font stays as it was.
 */
#include "reports/fuentes.h"

#include "platform/text.h"

namespace vardes::informes {

namespace {

struct Sustituto {
  const char* cara;
  const char* metrica;  // same widths
  const char* reserva;  // always installed
};

// Faces compared without regard to case.
constexpr Sustituto kSustitutos[] = {
    {"arial", "Liberation Sans", "DejaVu Sans"},
    {"helvetica", "Liberation Sans", "DejaVu Sans"},
    {"ms sans serif", "Liberation Sans", "DejaVu Sans"},
    {"microsoft sans serif", "Liberation Sans", "DejaVu Sans"},
    {"tahoma", "Liberation Sans", "DejaVu Sans"},
    {"verdana", "DejaVu Sans", "Liberation Sans"},
    {"arial narrow", "Liberation Sans Narrow", "DejaVu Sans Condensed"},
    {"times new roman", "Liberation Serif", "DejaVu Serif"},
    {"times", "Liberation Serif", "DejaVu Serif"},
    {"ms serif", "Liberation Serif", "DejaVu Serif"},
    {"courier new", "Liberation Mono", "DejaVu Sans Mono"},
    {"courier", "Liberation Mono", "DejaVu Sans Mono"},
};

// Only A to Z are lowered and other bytes pass unchanged, so the faces in kSustitutos must be
// written in lower case to be found.
std::string Minusculas(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

}  // namespace

// Trimming and lowering serve the search only: " Arial " finds the "arial" row, yet the last
// candidate is the name exactly as given.
std::vector<std::string> FamiliasCandidatas(std::string_view cara) {
  std::string clave = Minusculas(text::trim(cara));
  for (const Sustituto& s : kSustitutos)
    if (clave == s.cara) return {s.metrica, s.reserva, std::string(cara)};
  // An unknown face: itself if installed, else the sans family of the reports.
  return {std::string(cara), "Liberation Sans", "DejaVu Sans"};
}

// An empty face or a size of 0 or less leaves the default of FuenteInforme in place.
FuenteInforme FuenteDeConfig(const Fuente& f) {
  FuenteInforme r;
  std::string cara = text::cp1252ToUtf8(text::fieldView(f.Nombre));
  if (!cara.empty()) r.Familia = cara;
  if (f.Tamano > 0) r.Puntos = f.Tamano;
  r.Negrita = (f.Estilo & ESTILO_NEGRITA) != 0;
  r.Cursiva = (f.Estilo & ESTILO_CURSIVA) != 0;
  r.Subrayado = (f.Estilo & ESTILO_SUBRAYADO) != 0;
  r.Tachado = (f.Estilo & ESTILO_TACHADO) != 0;
  r.Tinta = ColorDeTColor(f.Color);
  return r;
}

FuenteInforme ConPuntos(FuenteInforme f, double puntos) {
  f.Puntos = puntos;
  return f;
}

FuenteInforme EnNegrita(FuenteInforme f) {
  f.Negrita = true;
  return f;
}

FuenteInforme Escalada(FuenteInforme f, double escala) {
  f.Puntos *= escala;
  return f;
}

// At 96 pixels per inch, a height of 8 pixels gives 8 * 72 / 96 = 6 points.
double PuntosDeAltoPx(double altoPx) {
  return altoPx * 72.0 / PX_POR_PULGADA;
}

}  // namespace vardes::informes
