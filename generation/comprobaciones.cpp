// Constraint checks of one session of a block at a candidate start cell:
// preferences and prohibitions, contiguity of the teacher's day, the teacher's
// daily minimum and maximum, and the weight of the group's day.
#include <algorithm>
#include <cstring>

#include "core/colocacion.h"
#include "core/cuadros.h"
#include "core/medidas.h"
#include "core/preferencias.h"
#include "core/reglas.h"
#include "generation/cache.h"
#include "generation/generador.h"

namespace vardes {

namespace {

using U = unsigned char;

// A code has clauses that EvaluarPref measures (number of days, incompatible
// ranges, free parts).
bool TieneEspeciales(const char* codigo) {
  ClausulaPref cl[kClausulasPref];
  const int n = ClausulasPref(codigo, cl);
  for (int i = 0; i < n; ++i) {
    const ClausulaPref& q = cl[i];
    if ((q.dia >= '1' && q.dia <= '9') || q.cod == 'I' || q.cod == 'B') return true;
  }
  return false;
}

const int32_t* Rejilla(const TRecurso* lista, int32_t i, int32_t max) {
  return IndiceReal(i, max) ? lista[i].Ocupacion : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Run caches

const char* Generador::CuadroPrefLinea(int linea) {
  auto& c = C->prefLinea[std::size_t(linea)];
  if (!C->hechoPrefLinea[std::size_t(linea)]) {
    CuadroReglasLinea(M, linea, c.data());
    C->hechoPrefLinea[std::size_t(linea)] = 1;
  }
  return c.data();
}

const char* Generador::CuadroRecurso(TipoRecurso t, int i) {
  const std::size_t k = std::size_t(static_cast<int>(t) - 1);
  auto& c = C->cuadroRec[k][std::size_t(i)];
  if (!C->hechoRec[k][std::size_t(i)]) {
    CuadroReglasRecurso(M, t, i, c.data());
    C->hechoRec[k][std::size_t(i)] = 1;
  }
  return c.data();
}

const char* Generador::CuadroCandidatosLinea(int linea) {
  auto& c = C->candLinea[std::size_t(linea)];
  if (!C->hechoCandLinea[std::size_t(linea)]) {
    std::memset(c.data(), '.', MAX_CELDAS);
    CuadroAsig(M, M.ListaAsig[linea], c.data(), 0);
    CuadroAsig(M, M.ListaAsig[linea], c.data(), 1);
    auto& codigos = C->codigosDiaLinea[std::size_t(linea)];
    codigos.fill(0);
    const int d = M.CeldasDia();
    for (int dia = 0; dia < std::min(M.Dias, MAX_DIAS); ++dia)
      for (int p = 0; p < d; ++p)
        codigos[std::size_t(dia)] |= BitCodigoCandidato(c[static_cast<std::size_t>(std::ptrdiff_t{dia} * d + p)]);
    C->hechoCandLinea[std::size_t(linea)] = 1;
  }
  return c.data();
}

bool Generador::EspecialesRecurso(TipoRecurso t, int i) {
  const std::size_t k = std::size_t(static_cast<int>(t) - 1);
  int8_t& e = C->especRec[k][std::size_t(i)];
  if (e < 0) e = TieneEspeciales(M.Lista(t)[i].Pref) ? 1 : 0;
  return e != 0;
}

bool Generador::EspecialesLinea(int linea) {
  int8_t& e = C->especLinea[std::size_t(linea)];
  if (e < 0) e = TieneEspeciales(M.ListaAsig[linea].Pref) ? 1 : 0;
  return e != 0;
}

int Generador::CargaProfe(int t) {
  int32_t& v = C->cargaProfe[std::size_t(t)];
  if (v < 0) v = HorasProfe(M, t);
  return v;
}

int Generador::DiasInutiles(int t) {
  int32_t& v = C->diasInutiles[std::size_t(t)];
  if (v < 0) {
    const TRecurso& p = M.ListaProfes[t];
    char cuadro[MAX_CELDAS];
    std::memcpy(cuadro, p.Cuadro, MAX_CELDAS);
    MezclarPref(M, cuadro, p.Pref, 0);
    const int d = M.CeldasDia();
    const int minimo = p.MinHDia * M.UnidadSesion();
    v = 0;
    for (int dia = 0; dia < M.Dias; ++dia) {
      int libres = 0;
      for (int c = dia * d; c < (dia + 1) * d; ++c)
        if (U(cuadro[c]) < U('x')) ++libres;
      if (libres < minimo) ++v;
    }
  }
  return v;
}

int Generador::FactorGrupo(int g) {
  int32_t& v = C->factorGrupo[std::size_t(g)];
  if (v < 0) v = CargaPonderadaGrupo(M, g, HorasGrupo(M, g));
  return v;
}

// ---------------------------------------------------------------------------
// Preferences and prohibitions

namespace {

// The preference grids over a session's span [ini, fin): its line's and those
// of its group, teacher and room (null where it has none).
struct CuadrosSpan {
  int ini, fin;
  const char* linea;
  const char* recursos[3];
};

// Some cell of the span is above `maxLinea` in the line's grid or above
// `maxRecurso` in a resource's.
bool Supera(const CuadrosSpan& q, char maxLinea, char maxRecurso) {
  for (int c = q.ini; c < q.fin; ++c) {
    if (U(q.linea[c]) > U(maxLinea)) return true;
    for (const char* r : q.recursos)
      if (r && U(r[c]) > U(maxRecurso)) return true;
  }
  return false;
}

// Some cell of the span is obligatory ('o') for the line or a resource.
bool Obligatoria(const CuadrosSpan& q) {
  for (int c = q.ini; c < q.fin; ++c) {
    if (q.linea[c] == 'o') return true;
    for (const char* r : q.recursos)
      if (r && r[c] == 'o') return true;
  }
  return false;
}

// The special clauses (those EvaluarPref measures) of a session's group,
// teacher and room (null where there are none) and of its line, judged on
// every cell of the span [ini, fin): a block's later hours count as much as
// its first.
struct EspecialesSpan {
  const Modelo& M;
  const TSesion& s;
  int ini, fin;
  const TRecurso* recursos[3];
  bool linea;
};

// A resource's special clauses miss level `minimo` over the span.
bool FaltanRecursos(const EspecialesSpan& e, char minimo) {
  for (const TRecurso* r : e.recursos)
    if (r && EvaluarPref(e.M, r->Ocupacion, r->Pref, e.ini, minimo, e.fin - e.ini) > 0) return true;
  return false;
}

// The line's special clauses miss level `minimo` over the span.
bool FaltaLinea(const EspecialesSpan& e, char minimo) {
  return e.linea && EvaluarPrefSesion(e.M, e.s, e.M.ListaAsig[e.s.IndAsig].Pref, e.ini, minimo, e.fin - e.ini) > 0;
}

}  // namespace

int Generador::ComprobarPreferencias(int si, int x, int nivel) {
  const TSesion& s = M.ListaSesiones[si];
  if (!SesionReal(s)) return 1;
  const int ini = x + s.ColBloque * M.UnidadSesion();
  if (ini < 0) return 0;
  const int fin = std::min(ini + LongitudComprobada(M, s), M.CeldasSemana());
  const int32_t g = GrupoSesion(s), t = ProfeSesion(s), a = AulaSesion(s);
  const bool hayG = IndiceReal(g, MaxGrupos), hayT = IndiceReal(t, MaxProfes), hayA = IndiceReal(a, MaxAulas);
  const CuadrosSpan q{
      ini,
      fin,
      CuadroPrefLinea(s.IndAsig),
      {hayG ? CuadroRecurso(TipoRecurso::Grupo, g) : nullptr, hayT ? CuadroRecurso(TipoRecurso::Profe, t) : nullptr,
       hayA ? CuadroRecurso(TipoRecurso::Aula, a) : nullptr}};
  const EspecialesSpan e{M,
                         s,
                         ini,
                         fin,
                         {hayG && EspecialesRecurso(TipoRecurso::Grupo, g) ? &M.ListaGrupos[g] : nullptr,
                          hayT && EspecialesRecurso(TipoRecurso::Profe, t) ? &M.ListaProfes[t] : nullptr,
                          hayA && EspecialesRecurso(TipoRecurso::Aula, a) ? &M.ListaAulas[a] : nullptr},
                         EspecialesLinea(s.IndAsig)};

  // Without prohibitions respected (or in the advanced search) only what is
  // beyond a prohibition refuses.
  if (!Ajustes.Parametros.RespetarProhibiciones || Ajustes.Parametros.GeneracionAvanzada)
    return Supera(q, 'x', 'x') || FaltanRecursos(e, 'z') || FaltaLinea(e, 'z') ? 0 : 1;
  if (nivel >= 1) {
    // Unwanted cells refuse too ('p' of a resource as well).
    if (Supera(q, 'p', 'o') || FaltanRecursos(e, 'p') || FaltaLinea(e, 'p')) return 0;
  } else {
    if (Supera(q, 'p', 'p') || FaltanRecursos(e, 'x') || FaltaLinea(e, 'x')) return 0;
  }
  return Obligatoria(q) ? 2 : 1;
}

// ---------------------------------------------------------------------------
// Contiguity of the teacher's day

namespace {

// The gaps of a teacher's week before and after a span is added, and the busy
// cells after.
struct HuecosSemana {
  int antes = 0, despues = 0, ocupadas = 0;
  // The span would stand alone in its part of the day.
  bool aislada = false;
};

// The teacher has some class on day `dia`.
bool DiaConClases(const int32_t* rej, int dia, int d) {
  for (int c = dia * d; c < (dia + 1) * d; ++c)
    if (rej[c] >= 0) return true;
  return false;
}

// Adds the part [desde, hasta) of one day's row to the gaps; [sd, sh) are the
// cells of the span in this part (none on another day).
void SumarParte(const int32_t* fila, int desde, int hasta, int sd, int sh, bool parteDelSpan, HuecosSemana& h) {
  int primeraA = -1, ultimaA = -1, nA = 0, enSpan = 0;  // before placing
  for (int p = desde; p < hasta; ++p) {
    if (fila[p] < 0) continue;
    if (primeraA < 0) primeraA = p;
    ultimaA = p;
    ++nA;
    if (p >= sd && p < sh) ++enSpan;
  }
  // After placing: the busy cells and those of the span.
  int primeraD = primeraA, ultimaD = ultimaA, nD = nA;
  if (sh > sd) {
    nD += (sh - sd) - enSpan;
    primeraD = nA > 0 ? std::min(primeraA, sd) : sd;
    ultimaD = nA > 0 ? std::max(ultimaA, sh - 1) : sh - 1;
  }
  if (parteDelSpan && nA - enSpan == 0) {
    h.aislada = true;
    return;
  }
  if (nA > 0) h.antes += (ultimaA - primeraA + 1) - nA;
  if (nD > 0) h.despues += (ultimaD - primeraD + 1) - nD;
  h.ocupadas += nD;
}

// The teacher's gaps over every part of every day with the span [o, o + lon)
// of day `dia` added; stops at a span that would stand alone.
HuecosSemana ContarHuecos(const Modelo& M, const int32_t* rej, const int* limites, int partes, int dia, int o,
                          int lon) {
  const int d = M.CeldasDia();
  HuecosSemana h;
  for (int dd = 0; dd < M.Dias; ++dd)
    for (int k = 0; k < partes; ++k) {
      const int desde = limites[k], hasta = limites[k + 1];
      const int sd = dd == dia ? std::max(o, desde) : 0;
      const int sh = dd == dia ? std::min(o + lon, hasta) : 0;
      SumarParte(rej + std::ptrdiff_t{dd} * d, desde, hasta, sd, sh, dd == dia && o >= desde && o < hasta, h);
      if (h.aislada) return h;
    }
  return h;
}

// Half-hour rule: a span of odd length starting at `ini` (offset `o` in its
// day) completes an hour next to its group's class.
int CompletaHora(const Modelo& M, const TSesion& s, int ini, int o, int lon) {
  const int32_t* rg = Rejilla(M.ListaGrupos.get(), GrupoSesion(s), MaxGrupos);
  if (!rg) return 0;
  const int semana = M.CeldasSemana(), d = M.CeldasDia();
  auto ocupada = [&](int c) { return c >= 0 && c < semana && rg[c] >= 0; };
  auto libre = [&](int c) { return c >= 0 && c < semana && rg[c] < 0; };
  if ((o & 1) && o > 0 && ocupada(ini - 1) && libre(ini)) return 1;
  if (((o + lon) & 1) && o + lon < d && ocupada(ini + lon) && libre(ini + lon - 1)) return 1;
  return 0;
}

}  // namespace

int Generador::ComprobarContiguidad(int si, int x, int nivel) {
  if (nivel == 0) return 1;
  const TSesion& s = M.ListaSesiones[si];
  const int d = M.CeldasDia();
  const int ini = x + s.ColBloque * M.UnidadSesion();
  const int lon = LongitudComprobada(M, s);
  if (ini < 0 || d <= 0) return 0;
  const int dia = ini / d, o = ini % d;
  const int32_t t = ProfeSesion(s);
  const int32_t* rej = Rejilla(M.ListaProfes.get(), t, MaxProfes);

  int resultado = 1;
  // Steps 3 to 6 apply to a teacher with classes that day.
  if (rej && DiaConClases(rej, dia, d)) {
    const PartesDia partes(M);
    const HuecosSemana h = ContarHuecos(M, rej, partes.limites, partes.partes, dia, o, lon);
    if (h.aislada) return 0;
    if (nivel == 100 && h.despues > 0) return 0;
    if ((Ajustes.Parametros.ContiguidadDesde - nivel) * 4 + h.despues > CargaProfe(t) - h.ocupadas) resultado = 0;
    if (nivel == 2 && h.antes > h.despues) resultado = 1;
    if (nivel == 1 && h.antes >= h.despues) resultado = 1;
  }
  if ((lon & 1) && IndiceReal(s.IndGrupo, MaxGrupos)) return CompletaHora(M, s, ini, o, lon);
  return resultado;
}

// ---------------------------------------------------------------------------
// The teacher's minimum and maximum hours a day

int Generador::ComprobarMinimoSesiones(int t, int si, int x, int nivel) {
  if (nivel == 0) return 1;
  const int u = M.UnidadSesion();
  const TSesion* s = si >= 0 ? &M.ListaSesiones[si] : nullptr;
  if (x >= 0 && s) {
    x += s->ColBloque * u;
    if (s->PosBloque != 0) return 1;
  }
  if (t < 0 || t == VACIO) t = s ? ProfeSesion(*s) : VACIO;
  if (!IndiceReal(t, MaxProfes)) return 1;
  const TRecurso& prof = M.ListaProfes[t];
  const int32_t* rej = prof.Ocupacion;
  const int d = M.CeldasDia();
  if (d <= 0) return 1;

  int n[MAX_DIAS] = {}, h[MAX_DIAS] = {};
  int total = 0;
  for (int dia = 0; dia < M.Dias; ++dia) {
    for (int c = dia * d; c < (dia + 1) * d; c += u) {
      const int32_t k = rej[c];
      if (k < 0 || k > M.UltimaSesion) continue;
      const TSesion& o = M.ListaSesiones[k];
      if (o.Tipo == 'G') continue;
      ++n[dia];
      h[dia] += o.Duracion;
    }
  }
  const bool conCelda = x >= 0 && s;
  const int diaS = conCelda ? std::min(x / d, MAX_DIAS - 1) : -1;
  if (conCelda && s->Tipo != 'G') {
    ++n[diaS];
    h[diaS] += s->Duracion;
  }
  for (int dia = 0; dia < M.Dias; ++dia) total += h[dia];
  const int maximo = prof.MaxHDia * u, minimo = prof.MinHDia * u;
  if (!conCelda) {
    for (int dia = 0; dia < M.Dias; ++dia)
      if (n[dia] > 1 && h[dia] > maximo) return 0;
  } else {
    if (n[diaS] > 1 && h[diaS] > maximo) return 0;
    if (h[diaS] <= minimo || n[diaS] == 0) return 1;
  }
  const int carga = CargaProfe(t);
  const int inutiles = DiasInutiles(t);
  if (carga < M.Dias * minimo) return 1;
  int r = M.Dias - inutiles;
  for (int dia = 0; dia < M.Dias; ++dia)
    if (h[dia] >= minimo) --r;
  if (r <= 0) return 1;
  return (carga - total) / r >= minimo ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Ponderation: the weight of the group's day and where heavy subjects go

int Generador::ComprobarPonderacion(int si, int x, int nivel) {
  if (nivel == 0) return 1;
  const TSesion& s = M.ListaSesiones[si];
  const int32_t g = s.IndGrupo;
  if (!IndiceReal(g, MaxGrupos) || M.ListaGrupos[g].Id == VACIO) return 1;
  const int factor = FactorGrupo(g);
  if (factor == 2) return 1;
  const int u = M.UnidadSesion();
  const int d = M.CeldasDia();
  const int ini = x + s.ColBloque * u;
  if (ini < 0 || d <= 0) return 0;
  const int lon = LongitudComprobada(M, s);
  const int dia = ini / d, o = ini % d;
  const TRecurso& grupo = M.ListaGrupos[g];
  auto pond = [&](const TSesion& z) {
    return IndiceReal(z.IndNomAsg, MaxNomAsg) ? int(M.ListaNomAsg[z.IndNomAsg].Pond) : 0;
  };
  int w = 0, disponibles = 0;
  for (int c = dia * d; c < (dia + 1) * d; ++c) {
    const int32_t k = grupo.Ocupacion[c];
    if (k >= 0 && k <= M.UltimaSesion) w += pond(M.ListaSesiones[k]);
    if (U(grupo.Cuadro[c]) < U('x')) ++disponibles;
  }
  const int propio = pond(s);
  if (factor * disponibles < propio * lon + w) return 0;
  int t = (factor * d) / 5;
  if (t == 0) t = d / 2;
  const bool pesada = propio > 3, ligera = propio < 3;
  switch (Ajustes.Parametros.AsigPondAlta) {
    case 'P':
      if ((pesada && o > t) || (ligera && o < t)) return 0;
      break;
    case 'F':
      if ((pesada && o < d - t) || (ligera && o > d - t)) return 0;
      break;
    case 'A': {
      if (!pesada && !ligera) break;
      // Only the neighbours outside the session's own span and ring count.
      for (int p : {o - 1, o + lon}) {
        if (p < 0 || p >= d) continue;
        const int32_t k = grupo.Ocupacion[dia * d + p];
        if (k < 0 || k > M.UltimaSesion || MismoBloque(M, k, si) || k == si) continue;
        const int pv = pond(M.ListaSesiones[k]);
        if ((pesada && pv > 3) || (ligera && pv < 3)) return 0;
      }
      break;
    }
    default:
      break;
  }
  return 1;
}

}  // namespace vardes
