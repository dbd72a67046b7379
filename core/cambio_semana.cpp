/*
 * Moves preference clauses onto a week with other days or hours and words what such a change
 * removes. A MapaSemana is built first, from a new size or from two weeks; MoverClausulas then
 * rewrites one code through it and returns the texts of the clauses dropped. The model-wide
 * functions run that same step over the codes, in place or on copies, so the preview and the
 * change name the same clauses. The Lineas functions turn the losses into lines, which
 * TextoQuitarDeLaSemana joins into one question.
 */
#include "core/cambio_semana.h"

#include <algorithm>
#include <cstring>

#include "core/busquedas.h"
#include "core/clausulas_pref.h"
#include "core/colocacion.h"
#include "core/incumplimientos.h"
#include "core/preferencias.h"
#include "core/semana.h"
#include "core/traduccion.h"
#include "platform/text.h"

namespace vardes {

namespace {

// "Profesor ANA": the kind and code of a group, teacher or room.
std::string NombreDueno(TipoRecurso tipo, const TRecurso& x) {
  const std::string codigo = text::cp1252ToUtf8(text::fieldView(x.Abrev));
  switch (tipo) {
    case TipoRecurso::Grupo:
      return Mensaje("SGrupo", "Grupo") + " " + codigo;
    case TipoRecurso::Profe:
      return Mensaje("SProfe", "Profesor") + " " + codigo;
    default:
      return Mensaje("SAula", "Aula") + " " + codigo;
  }
}

// Calls f(owner, code) for every code of the model's groups, teachers, rooms
// and subject lines.
template <class M, class F>
void CadaCodigo(M& m, F&& f) {
  for (TipoRecurso tipo : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula}) {
    auto* lista = m.Lista(tipo);
    const int n = std::clamp<int>(m.NumRecursos(tipo), 0, Modelo::MaxRecursos(tipo));
    // The owner is passed as a function, so its name is built only for a code that loses a clause.
    for (int i = 0; i < n; ++i) f([&] { return NombreDueno(tipo, lista[i]); }, lista[i].Pref);
  }
  const int n = std::clamp<int>(m.NumAsig, 0, MaxAsig);
  for (int i = 0; i < n; ++i) {
    if (m.ListaAsig[i].Id == VACIO) continue;
    f([&] { return "Línea " + NombreLinea(m, i); }, m.ListaAsig[i].Pref);
  }
}

std::string Seccion(const std::string& titulo, const std::vector<std::string>& lineas) {
  // An empty list gives no heading either, so the question shows only the kinds that lose
  // something.
  return lineas.empty() ? std::string() : titulo + "\n" + ListaAcotada(lineas);
}

}  // namespace

MapaSemana MapaRedimension(const Modelo& m, int dias, int horas) {
  MapaSemana mapa;
  mapa.Dias = dias;
  mapa.Horas = horas;
  // Compared with the model's current days, so the map must be built before the model takes its
  // new size.
  mapa.MenosDias = dias < m.Dias;
  mapa.Dia = [dias](int d) { return d < dias ? d : -1; };
  // Bounds pass unchanged because MoverClausulas clamps them: going from 6 hours to 4, the range 6
  // to 10 becomes 6 to 8, while 10 to 12 becomes 8 to 8 and is dropped.
  mapa.Limite = [](int b, bool) { return b; };
  return mapa;
}

MapaSemana MapaEntreSemanas(const SemanaDatos& de, const SemanaDatos& a) {
  MapaSemana mapa;
  mapa.Dias = a.Dias;
  mapa.Horas = a.Horas;
  mapa.MenosDias = a.Dias < de.Dias;
  // Both weeks are captured by value, since the map is used after this function's arguments may be
  // gone.
  mapa.Dia = [de, a](int d) { return DiaEnOtraSemana(de, a, d); };
  // A range's start goes to the first of its half hours `a` keeps, its end
  // past the last one.
  mapa.Limite = [de, a](int b, bool fin) {
    const int celdas = 2 * std::clamp(de.Horas, 0, MAX_HORAS);
    b = std::clamp(b, 0, celdas);
    if (!fin) {
      // With hour 1 missing and hour 2 now hour 1, a start at 2 skips half hours 2 and 3 and lands
      // on half hour 4, which gives 2.
      for (int c = b; c < celdas; ++c)
        if (const int h = HoraEnOtraSemana(de, a, c / 2); h >= 0) return 2 * h + c % 2;
      return 2 * a.Horas;
    }
    // The end bound is exclusive, so the search starts one half hour before it and adds 1 to the
    // result. In the same example an end at 4 falls back to half hour 1 and gives 2; the range 2
    // to 4 thus becomes 2 to 2, which marks it for removal.
    for (int c = b - 1; c >= 0; --c)
      if (const int h = HoraEnOtraSemana(de, a, c / 2); h >= 0) return 2 * h + c % 2 + 1;
    return 0;
  };
  return mapa;
}

std::vector<std::string> ReglasEnOtraSemana(TCodigoPref& pref, TCuadro& cuadro, const SemanaDatos& de,
                                            const SemanaDatos& a) {
  // An unknown or identical week leaves both the clauses and the availability untouched.
  if (!de.Conocida || de == a) return {};
  CuadroEnOtraSemana(de, a, cuadro, MAX_CELDAS);
  return MoverClausulas(pref, MapaEntreSemanas(de, a));
}

std::vector<std::string> MoverClausulas(TCodigoPref& pref, const MapaSemana& mapa) {
  if (PrefVacia(pref)) return {};
  ClausulaPref c[kClausulasPref];
  ClausulasPref(pref, c);
  // The loop below overwrites days and bounds, so the texts of removed clauses are taken from this
  // copy, with the day and hours the user knows.
  ClausulaPref antes[kClausulasPref];
  std::memcpy(antes, c, sizeof antes);
  // Whole clauses; a piece of one after them is kept as it stands.
  const std::size_t largo = strnlen(pref, kLongCodigoPref);
  const int n = static_cast<int>(largo / sizeof(ClausulaPref));
  bool quitar[kClausulasPref] = {};
  const int limite = mapa.Horas * 2;
  for (int k = 0; k < n; ++k) {
    ClausulaPref& x = c[k];
    if (x.dia >= 'A' && x.dia <= 'G') {
      const int d = mapa.Dia(x.dia - 'A');
      if (d < 0) quitar[k] = true;
      // A lost day is given 'A' just to keep the letter in range; the clause is already marked to
      // go.
      x.dia = static_cast<char>('A' + std::max(d, 0));
    }
    if (mapa.MenosDias) LimitarNumeroDeDias(x, mapa.Dias);
    // Clauses with an hour range: a day letter, every day or a number of days.
    const bool conRango =
        (x.dia == '@' || (x.dia >= 'A' && x.dia <= 'G') || (x.dia >= '1' && x.dia <= '9')) && x.cod != 'B';
    // Other clauses, among them those with code 'B', keep their last two characters as they are,
    // because these are not treated as hours.
    if (!conRango) continue;
    const int desde = std::clamp(mapa.Limite(x.Desde(), false), 0, limite);
    const int hasta = std::clamp(mapa.Limite(x.Hasta(), true), 0, limite);
    // Only a range that had some length and lost it is dropped; one that was already empty or
    // reversed before the change stays.
    if (desde >= hasta && x.Desde() < x.Hasta()) quitar[k] = true;
    x.desde = static_cast<char>('0' + desde);
    x.hasta = static_cast<char>('0' + hasta);
  }
  // Runs after every clause has been judged, because the loss of either half must also take the
  // other, earlier or later one.
  for (int k = 0; k + 1 < n; ++k)
    if (c[k].cod == 'I' && c[k + 1].cod == 'i' && (quitar[k] || quitar[k + 1])) quitar[k] = quitar[k + 1] = true;
  std::vector<std::string> quitadas;
  TCodigoPref nuevo{};
  std::size_t pos = 0;
  for (int k = 0; k < n; ++k) {
    if (!quitar[k]) {
      std::memcpy(nuevo + pos, &c[k], sizeof c[k]);
      pos += sizeof c[k];
      continue;
    }
    if (k > 0 && antes[k].cod == 'i' && antes[k - 1].cod == 'I') continue;  // named with its first clause
    const bool par = antes[k].cod == 'I' && k + 1 < n && antes[k + 1].cod == 'i';
    TCodigoPref una{};
    // The buffer starts zeroed, so the one or two clauses copied are followed by a terminator.
    std::memcpy(una, &antes[k], (par ? 2 : 1) * sizeof(ClausulaPref));
    char texto[128];
    PrefATexto(una, texto, sizeof texto);
    quitadas.push_back(text::cp1252ToUtf8(text::trim(texto)));
  }
  // A code of 10 characters has two whole clauses and 2 characters over; those 2 are put straight
  // after the clauses that remain.
  const std::size_t resto = largo % sizeof(ClausulaPref);
  std::memcpy(nuevo + pos, pref + largo - resto, resto);
  // The whole buffer is copied, so zeros replace the old characters beyond a code that became
  // shorter.
  std::memcpy(pref, nuevo, sizeof nuevo);
  return quitadas;
}

std::vector<ClausulaQuitada> MoverClausulasModelo(Modelo& m, const MapaSemana& mapa) {
  std::vector<ClausulaQuitada> v;
  if (!m.Reservado()) return v;
  CadaCodigo(m, [&](auto dueno, TCodigoPref& pref) {
    const std::vector<std::string> quitadas = MoverClausulas(pref, mapa);
    if (quitadas.empty()) return;
    const std::string quien = dueno();
    for (const std::string& q : quitadas) v.push_back({quien, q});
  });
  return v;
}

std::vector<ClausulaQuitada> ClausulasQueSeQuitan(const Modelo& m, const MapaSemana& mapa) {
  std::vector<ClausulaQuitada> v;
  if (!m.Reservado()) return v;
  CadaCodigo(m, [&](auto dueno, const TCodigoPref& pref) {
    // MoverClausulas writes into its argument, so it works on a copy and the model stays as it is.
    TCodigoPref copia;
    std::memcpy(copia, pref, sizeof copia);
    const std::vector<std::string> quitadas = MoverClausulas(copia, mapa);
    if (quitadas.empty()) return;
    const std::string quien = dueno();
    for (const std::string& q : quitadas) v.push_back({quien, q});
  });
  return v;
}

std::vector<std::string> LineasClausulas(const std::vector<ClausulaQuitada>& v) {
  std::vector<std::string> lineas;
  for (const ClausulaQuitada& c : v) lineas.push_back(c.Dueno + ": " + c.Clausula);
  return lineas;
}

namespace {

// "LUNES (6.0)": the day and the hour a cell starts.
std::string DondeCelda(const Modelo& m, int celda, const std::function<std::string(int)>& dia) {
  // Divides by the cells of a day, so callers first check that it is above zero. With 12 cells a
  // day, cell 30 is on day 2, counted from 0.
  const int porDia = m.CeldasDia();
  return DiaYHoraCelda(dia(celda / porDia), celda, porDia);
}

}  // namespace

std::vector<std::string> LineasSesiones(const Modelo& m, const std::vector<int32_t>& sesiones,
                                        const std::function<std::string(int)>& dia) {
  std::vector<std::string> lineas;
  if (m.CeldasDia() <= 0 || !m.ListaSesiones) return lineas;
  const int u = m.UnidadSesion();
  for (int32_t s : sesiones) {
    if (s < 0 || s > m.UltimaSesion || s >= MaxSesiones) continue;
    const TSesion& x = m.ListaSesiones[s];
    if (!SesionReal(x) || x.Inicio < 0) continue;
    // Goes back to the cell where the block starts: with 2 cells per unit, position 1 at cell 14
    // gives 12. Sessions of one block therefore produce the same text, and the check below keeps
    // one.
    const std::string l = NombreLinea(m, x.IndAsig) + ", " + DondeCelda(m, x.Inicio - x.PosBloque * u, dia);
    if (std::find(lineas.begin(), lineas.end(), l) == lineas.end()) lineas.push_back(l);
  }
  return lineas;
}

std::vector<std::string> LineasTextosCelda(const Modelo& m, const std::vector<int32_t>& textos,
                                           const std::function<std::string(int)>& dia) {
  std::vector<std::string> lineas;
  if (m.CeldasDia() <= 0 || !m.ListaTextosCelda) return lineas;
  for (int32_t i : textos) {
    if (i < 0 || i >= MaxTextosCelda) continue;
    const TTextoCelda& t = m.ListaTextosCelda[i];
    if (t.Posicion < 0) continue;
    std::string texto;
    for (const auto& linea : t.Texto) {
      const std::string_view l = text::trim(text::fieldView(linea));
      if (l.empty()) continue;
      // Blank lines were skipped above, so the separator stands only between lines that have text.
      if (!texto.empty()) texto += " / ";
      texto += text::cp1252ToUtf8(l);
    }
    // Whose timetables show it.
    std::string quien;
    // A text may belong to a group, a teacher and a room at once; an index outside its list adds
    // no name.
    const struct {
      int32_t indice;
      const TRecurso* lista;
      int maximo;
    } duenos[] = {{t.IndGrupo, m.ListaGrupos.get(), MaxGrupos},
                  {t.IndProfe, m.ListaProfes.get(), MaxProfes},
                  {t.IndAula, m.ListaAulas.get(), MaxAulas}};
    for (const auto& d : duenos)
      if (d.lista && d.indice >= 0 && d.indice < d.maximo)
        quien += " " + text::cp1252ToUtf8(text::trim(text::fieldView(d.lista[d.indice].Abrev)));
    lineas.push_back("«" + texto + "»" + quien + ", " + DondeCelda(m, t.Posicion, dia));
  }
  return lineas;
}

std::string TextoQuitarDeLaSemana(const std::vector<std::string>& sesiones, const std::vector<std::string>& textos,
                                  const std::vector<std::string>& clausulas) {
  std::string s = Seccion(Mensaje("SQuitarSesiones", "Se quitarán algunas sesiones."), sesiones);
  s += Seccion(Mensaje("STextosLibresQuitados", "Se quitarán estos textos libres:"), textos);
  s += Seccion(
      Mensaje("SClausulasQuitadas", "Se quitarán estas condiciones de preferencia (su día o su hora deja de existir):"),
      clausulas);
  // The question is added even when all three lists are empty, so the caller decides whether there
  // is anything to ask.
  return s + Mensaje("SSeguir", "¿Seguir?");
}

}  // namespace vardes
