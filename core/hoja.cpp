/*
 * Checks whether a sheet's measures and a letter size can be printed, and words the reason when
 * they cannot. ProblemaHoja stops at the first problem, going from the paper to the columns, each
 * margin and then the margin pairs, so later tests can rely on values already checked. An empty
 * text means the value is accepted.
 */
#include "core/hoja.h"

#include <cmath>
#include <cstdio>

#include "core/traduccion.h"

namespace vardes {

namespace {

std::string Mm(double v) {
  return TextoNumero(v);
}

// Both limits are included; NaN and infinities fail.
bool Dentro(double v, double minimo, double maximo) {
  return std::isfinite(v) && v >= minimo && v <= maximo;
}

}  // namespace

std::string TextoNumero(double v) {
  // Spelled out here because printf may write a NaN with a sign or in another form.
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char b[32];
  // %g drops trailing zeros, so 210.0 shows as "210" and 7.5 as "7.5".
  std::snprintf(b, sizeof b, "%.10g", v);
  return b;
}

FaltaHoja ProblemaHoja(const MedidasHoja& h) {
  // An accepted side returns the default FaltaHoja, whose Campo is also Ancho, so callers must
  // test Motivo and not Campo.
  auto lado = [](CampoHoja c, const char* clave, const char* nombre, double v) -> FaltaHoja {
    if (Dentro(v, kPapelMinimo, kPapelMaximo)) return {};
    return {c, FormatearMensaje(Mensaje(clave, nombre), {Mm(v), Mm(kPapelMinimo), Mm(kPapelMaximo)})};
  };
  if (FaltaHoja f =
          lado(CampoHoja::Ancho, "SAnchoPapelFuera", "El ancho del papel (%s) debe estar entre %s y %s mm", h.Ancho);
      !f.Motivo.empty())
    return f;
  if (FaltaHoja f =
          lado(CampoHoja::Alto, "SAltoPapelFuera", "El alto del papel (%s) debe estar entre %s y %s mm", h.Alto);
      !f.Motivo.empty())
    return f;
  // Columns arrive as a double so that a value such as 2.5 can be refused instead of silently cut
  // to 2.
  if (!Dentro(h.Columnas, 1, kColumnasMaximas) || h.Columnas != std::floor(h.Columnas))
    return {CampoHoja::Columnas,
            FormatearMensaje(Mensaje("SColumnasFuera", "Las columnas (%s) deben ser un número entero de 1 a %s"),
                             {Mm(h.Columnas), std::to_string(kColumnasMaximas)})};
  const struct {
    CampoHoja campo;
    double v;
    const char* nombre;
  } margenes[] = {{CampoHoja::MargenSup, h.MargenSup, "superior"},
                  {CampoHoja::MargenIzq, h.MargenIzq, "izquierdo"},
                  {CampoHoja::MargenInf, h.MargenInf, "inferior"},
                  {CampoHoja::MargenDer, h.MargenDer, "derecho"}};
  // This bound only rules out negative, non-finite and absurd values; whether the margins fit this
  // paper is settled by the pair tests below.
  for (const auto& m : margenes)
    if (!Dentro(m.v, 0, kPapelMaximo))
      return {m.campo, FormatearMensaje(Mensaje("SMargenFuera", "El margen %s (%s) debe estar entre 0 y %s mm"),
                                        {m.nombre, Mm(m.v), Mm(kPapelMaximo)})};
  // Equality is refused too: 105 + 105 on a width of 210 leaves nothing to print on. The right
  // margin is the field reported, even when the left one is the larger.
  if (h.MargenIzq + h.MargenDer >= h.Ancho)
    return {CampoHoja::MargenDer,
            FormatearMensaje(Mensaje("SMargenesAncho",
                                     "Los márgenes izquierdo y derecho (%s + %s mm) no dejan sitio en un papel "
                                     "de %s mm de ancho"),
                             {Mm(h.MargenIzq), Mm(h.MargenDer), Mm(h.Ancho)})};
  // Same rule for the height, reported on the lower margin.
  if (h.MargenSup + h.MargenInf >= h.Alto)
    return {CampoHoja::MargenInf,
            FormatearMensaje(Mensaje("SMargenesAlto",
                                     "Los márgenes superior e inferior (%s + %s mm) no dejan sitio en un papel "
                                     "de %s mm de alto"),
                             {Mm(h.MargenSup), Mm(h.MargenInf), Mm(h.Alto)})};
  return {};
}

std::string ProblemaLetra(int puntos) {
  // A size of 0 or less gives none: the letters take the default size.
  if (puntos <= kLetraMaxima) return {};
  return FormatearMensaje(Mensaje("SLetraFuera", "El tamaño de letra %s no cabe en la hoja: de %s a %s puntos"),
                          {std::to_string(puntos), std::to_string(kLetraMinima), std::to_string(kLetraMaxima)});
}

}  // namespace vardes
