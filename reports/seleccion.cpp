/*
 * Decides which timetables a run prints and hands its sheet settings on in two forms: Geometria
 * for laying out, MedidasHoja for checking. Input from the user is trimmed and cut on the way in,
 * and Imprime relies on the form it is stored in.
 */
#include "reports/seleccion.h"

#include <algorithm>

#include "platform/text.h"

namespace vardes::informes {

namespace {

// Trims before cutting, so trailing blanks do not use up the allowed length.
std::string Cortado(std::string_view texto, int max) {
  std::string_view t = text::trimRight(texto);
  return std::string(t.substr(0, std::min<std::size_t>(t.size(), static_cast<std::size_t>(max))));
}

}  // namespace

void SeleccionImpresion::PonerListaAbrev(std::string_view texto) {
  std::string t = Cortado(texto, kMaxListaAbrev);
  ListaAbrev = t.empty() ? std::string() : "," + t + ",";
}

void SeleccionImpresion::PonerDepartamento(std::string_view texto) {
  Departamento = Cortado(texto, kMaxDepartamento);
}

bool SeleccionImpresion::Imprime(int numero, std::string_view abrev, std::string_view depart, bool profes) const {
  if (SoloActual) return abrev == AbrevActual;
  if (Desde >= 1 && Hasta >= 1) return numero >= Desde && numero <= Hasta;
  // The enclosing commas force whole matches: in ",1A,2B," the search for ",1A," succeeds and the
  // one for ",A," does not.
  if (!ListaAbrev.empty()) return ListaAbrev.find("," + std::string(abrev) + ",") != std::string::npos;
  if (profes && !Departamento.empty())
    return text::toLower1252(Departamento) == text::toLower1252(text::trimRight(depart));
  return true;
}

Geometria SeleccionImpresion::Hoja() const {
  Geometria g;
  g.AnchoPapel = AnchoPapel;
  g.AltoPapel = AltoPapel;
  g.MargenIzq = MargenIzq;
  g.MargenSup = MargenSup;
  g.MargenDer = MargenDer;
  g.MargenInf = MargenInf;
  // The fraction is dropped, so 2.7 gives 2 and 0.5 is raised to 1. Medidas passes the value
  // unrounded, so ProblemaHoja judges what was entered.
  g.Columnas = std::max(1, static_cast<int>(Columnas));
  g.EspacioColumnas = g.Columnas > 1 ? 5 : 0;
  return g;
}

MedidasHoja SeleccionImpresion::Medidas() const {
  MedidasHoja h;
  h.Ancho = AnchoPapel;
  h.Alto = AltoPapel;
  h.Columnas = Columnas;
  h.MargenSup = MargenSup;
  h.MargenIzq = MargenIzq;
  h.MargenInf = MargenInf;
  h.MargenDer = MargenDer;
  return h;
}

std::string ProblemaImpresion(const SeleccionImpresion& sel, const TConfCelda& conf) {
  if (FaltaHoja f = ProblemaHoja(sel.Medidas()); !f.Motivo.empty()) return f.Motivo;
  // The sheet is checked before the letters, and the first problem found is returned. Entries 10
  // and 21 are exempt from the size check.
  for (int s = 0; s < NUM_FUENTES_CONF; ++s)
    if (std::string m = ProblemaLetra(conf.Fuentes[s].Tamano); s != 10 && s != 21 && !m.empty()) return m;
  return {};
}

int EnteroInicial(std::string_view s) {
  // "12a" gives 12. Stopping once v reaches 100000000 keeps the result at 999999999 or less, which
  // fits an int.
  long long v = 0;
  std::size_t i = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && v < 100000000) v = v * 10 + (s[i++] - '0');
  return static_cast<int>(v);
}

}  // namespace vardes::informes
