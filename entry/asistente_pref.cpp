#include "entry/asistente_pref.h"

#include <cstring>

#include "core/clausulas_pref.h"
#include "core/preferencias.h"

namespace vardes {

namespace {

// The text the grammar makes of `texto`, and its code.
std::string Normalizar(const std::string& texto, char* codigo, int dias, int horas) {
  std::string t = texto;
  TextoAPref(codigo, t, dias, horas);
  char salida[kLongTextoPref + 1];
  PrefATexto(codigo, salida, sizeof salida);
  return salida;
}

}  // namespace

int ClausulasTexto(const std::string& texto, int dias, int horas) {
  char codigo[LON_PREF];
  Normalizar(texto, codigo, dias, horas);
  return static_cast<int>(strnlen(codigo, kLongCodigoPref) / 4);
}

ResultadoAsistente AnadirClausulas(const std::string& muestra, const OpcionesAsistente& o, int dias, int horas) {
  std::string s = muestra;
  const std::string t = o.tipo >= 0 && o.tipo < 6 ? std::string(1, kCodigosAsistente[o.tipo]) : std::string();
  const std::string cuerpo = t + "(" + o.desde + "," + o.hasta + ")";
  int nuevas = 0;
  auto anadir = [&](const std::string& clausula) {
    if (!s.empty() && s.back() == ')') s += ',';
    s += clausula;
    ++nuevas;
  };
  if (o.todosDias) {
    anadir(cuerpo);
  } else if (o.numDias) {
    anadir(o.textoNumDias + cuerpo);
  } else {
    for (int d = 0; d < 7 && d < dias; ++d)
      if (o.dias[static_cast<std::size_t>(d)]) anadir(std::string(1, kLetrasDias[d]) + cuerpo);
  }
  char codigo[LON_PREF];
  ResultadoAsistente r;
  r.texto = Normalizar(s, codigo, dias, horas);
  // Every clause of the sample and every new one must come through; when the
  // grammar would drop any, nothing is changed and the sample shows as it was.
  const int antes = ClausulasTexto(muestra, dias, horas);
  const int despues = ClausulasTexto(r.texto, dias, horas);
  if (nuevas > 0 && despues < antes + nuevas) {
    r.texto = muestra;
    r.completo = false;
  }
  return r;
}

}  // namespace vardes
