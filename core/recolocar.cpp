#include "core/recolocar.h"

#include <algorithm>
#include <map>
#include <vector>

#include "core/aulas_lineas.h"
#include "core/colocacion.h"

namespace vardes {

namespace {

// What a line held: per cell, the old session that covered it (-1 none) and
// whether a new ring took it back already.
struct CeldasLinea {
  std::vector<int32_t> sesion = std::vector<int32_t>(MAX_CELDAS, -1);
  std::vector<char> tomada = std::vector<char>(MAX_CELDAS, 0);
  std::vector<int32_t> inicios;  // the old sessions' start cells, sorted
};

}  // namespace

bool OtraUnidad(const Modelo& m, const TSesion* anteriores, int n) {
  const int u = m.UnidadSesion();
  for (int i = 0; i < n; ++i) {
    const TSesion& x = anteriores[i];
    // Whole hours build every session of two half-slots; half hours of one.
    if (SesionReal(x) && x.Duracion > 0 && (u == 1 ? x.Duracion != 1 : x.Duracion == 1)) return true;
  }
  return false;
}

int RecolocarEnSusCeldas(Modelo& m, const TSesion* anteriores, int n) {
  if (!m.Reservado() || !anteriores) return 0;
  const int semana = m.CeldasSemana(), u = m.UnidadSesion();
  const int ultima = std::min(m.UltimaSesion, MaxSesiones - 1);
  std::map<int32_t, CeldasLinea> lineas;
  for (int j = 0; j < n; ++j) {
    const TSesion& x = anteriores[j];
    if (!SesionReal(x) || x.Inicio < 0 || x.Inicio >= semana) continue;
    CeldasLinea& l = lineas[x.IndAsig];
    l.inicios.push_back(x.Inicio);
    for (int c = x.Inicio; c < std::min(x.Inicio + std::max<int>(x.Duracion, 1), semana); ++c)
      l.sesion[static_cast<std::size_t>(c)] = j;
  }
  if (lineas.empty()) return 0;
  for (auto& [linea, l] : lineas) std::sort(l.inicios.begin(), l.inicios.end());
  // The old ring of each old session (its lowest member), and the half-slots
  // the placed real members of each old ring covered.
  std::vector<int> anilloViejo(static_cast<std::size_t>(n));
  std::map<int, int> celdasViejo;
  for (int j = 0; j < n; ++j) {
    int menor = j, k = anteriores[j].Siguiente;
    for (int pasos = 0; k != j && k >= 0 && k < n && pasos < n; k = anteriores[k].Siguiente, ++pasos)
      menor = std::min(menor, k);
    anilloViejo[static_cast<std::size_t>(j)] = k == j ? menor : j;
    const TSesion& x = anteriores[j];
    if (SesionReal(x) && x.Inicio >= 0 && x.Inicio < semana)
      celdasViejo[anilloViejo[static_cast<std::size_t>(j)]] += std::max<int>(x.Duracion, 1);
  }
  TSesion* ses = m.ListaSesiones.get();
  // The cells the rings placed so far keep.
  for (int i = 0; i <= ultima; ++i) {
    const TSesion& x = ses[i];
    if (!SesionReal(x) || x.Inicio < 0) continue;
    auto it = lineas.find(x.IndAsig);
    if (it == lineas.end()) continue;
    for (int c = x.Inicio; c < std::min(x.Inicio + std::max<int>(x.Duracion, 1), semana); ++c)
      it->second.tomada[static_cast<std::size_t>(c)] = 1;
  }
  // The rings with no member placed, each by its members; the longest first.
  struct Anillo {
    std::vector<int> reales;
    int largo = 0;  // half-slots its real members cover
  };
  std::vector<Anillo> anillos;
  std::vector<char> visto(static_cast<std::size_t>(ultima + 1), 0);
  for (int i = 0; i <= ultima; ++i) {
    if (visto[static_cast<std::size_t>(i)]) continue;
    Anillo a;
    bool colocado = false;
    for (int k = i, pasos = 0; k >= 0 && k <= ultima && !visto[static_cast<std::size_t>(k)] && pasos <= ultima;
         k = ses[k].Siguiente, ++pasos) {
      visto[static_cast<std::size_t>(k)] = 1;
      if (!SesionReal(ses[k])) continue;
      a.reales.push_back(k);
      a.largo += std::max<int>(ses[k].Duracion, 1);
      colocado = colocado || ses[k].Inicio >= 0;
    }
    if (!colocado && !a.reales.empty()) anillos.push_back(std::move(a));
  }
  std::stable_sort(anillos.begin(), anillos.end(), [](const Anillo& a, const Anillo& b) { return a.largo > b.largo; });
  auto desplazamiento = [&](int k) { return (ses[k].ColBloque + ses[k].PosBloque) * u; };
  int puestos = 0;
  std::vector<char> puesto(anillos.size(), 0);
  // Pass 0: each ring onto the cells of one old block as long, so that two
  // blocks side by side are never taken for one longer block (which would
  // leave one of the line's blocks off and the other over a cut of the day);
  // pass 1: onto any cells its line held.
  for (const int pasada : {0, 1})
    for (std::size_t r = 0; r < anillos.size(); ++r) {
      const Anillo& a = anillos[r];
      if (puesto[r]) continue;
      const int f = a.reales.front();
      const auto itf = lineas.find(ses[f].IndAsig);
      if (itf == lineas.end()) continue;
      for (int32_t inicio : itf->second.inicios) {
        const int ancla = inicio - desplazamiento(f);
        // Every real member onto cells its line held, none taken yet.
        bool cabe = ancla >= 0;
        int viejo = -1;
        for (int k : a.reales) {
          const auto it = lineas.find(ses[k].IndAsig);
          const int desde = ancla + desplazamiento(k), hasta = desde + std::max<int>(ses[k].Duracion, 1);
          if (it == lineas.end() || desde < 0 || hasta > semana) cabe = false;
          for (int c = desde; cabe && c < hasta; ++c) {
            const int32_t j = it->second.sesion[static_cast<std::size_t>(c)];
            cabe = j >= 0 && !it->second.tomada[static_cast<std::size_t>(c)];
            if (cabe && pasada == 0) {
              const int v = anilloViejo[static_cast<std::size_t>(j)];
              cabe = viejo < 0 || v == viejo;
              viejo = v;
            }
          }
          if (!cabe) break;
        }
        if (cabe && pasada == 0) cabe = celdasViejo[viejo] == a.largo;
        if (!cabe) continue;
        // The old sessions' flags and members come with the cells (and go
        // again when the grids refuse the ring).
        std::vector<TSesion> antes;
        for (int k : a.reales) antes.push_back(ses[k]);
        for (int k : a.reales) {
          const TSesion& v =
              anteriores[lineas[ses[k].IndAsig].sesion[static_cast<std::size_t>(ancla + desplazamiento(k))]];
          TSesion& x = ses[k];
          x.Marcas = v.Marcas;
          x.IndProfeElegido = v.IndProfeElegido;
          x.IndProfeGuardado = v.IndProfeGuardado;
          x.IndAulaElegida = v.IndAulaElegida;
          x.IndAulaGuardada = v.IndAulaGuardada;
          // A chosen room only where the line has a list or pattern of rooms.
          if (x.IndAsig < std::clamp<int>(m.NumAsig, 0, MaxAsig)) {
            x.IndAulaElegida = AulaElegidaSegunLinea(m, m.ListaAsig[x.IndAsig], v);
            if (m.ListaAsig[x.IndAsig].IndAula != VARIOS) x.IndAulaGuardada = VACIO;
          }
          x.IndProfeReasig = v.IndProfeReasig;
          x.IndGrupoReasig = v.IndGrupoReasig;
          x.IndAulaReasig = v.IndAulaReasig;
        }
        if (!PonerSesion(m, f, ancla)) {
          for (std::size_t q = 0; q < a.reales.size(); ++q) ses[a.reales[q]] = antes[q];
          continue;
        }
        for (int k : a.reales) {
          CeldasLinea& l = lineas[ses[k].IndAsig];
          const int desde = ancla + desplazamiento(k);
          for (int c = desde; c < desde + std::max<int>(ses[k].Duracion, 1); ++c)
            l.tomada[static_cast<std::size_t>(c)] = 1;
        }
        ++puestos;
        puesto[r] = 1;
        break;
      }
    }
  return puestos;
}

void ReasignadasEnOtraUnidad(Modelo& m, const TSesion* anteriores, int n) {
  if (!m.Reservado() || !anteriores) return;
  struct Reasignacion {
    int32_t grupo, profe, aula;
  };
  // Per line, the reassignment of each half-slot its old unplaced sessions covered.
  std::map<int32_t, std::vector<Reasignacion>> porLinea;
  for (int j = 0; j < n; ++j) {
    const TSesion& v = anteriores[j];
    if (!SesionReal(v) || v.Inicio >= 0) continue;
    for (int c = 0; c < std::max<int>(v.Duracion, 1); ++c)
      porLinea[v.IndAsig].push_back({v.IndGrupoReasig, v.IndProfeReasig, v.IndAulaReasig});
  }
  std::map<int32_t, std::size_t> usadas;
  const int ultima = std::min(m.UltimaSesion, MaxSesiones - 1);
  for (int i = 0; i <= ultima; ++i) {
    TSesion& x = m.ListaSesiones[i];
    if (!SesionReal(x) || x.Inicio >= 0) continue;
    const auto it = porLinea.find(x.IndAsig);
    if (it == porLinea.end()) continue;
    std::size_t& k = usadas[x.IndAsig];
    if (k >= it->second.size()) continue;
    const Reasignacion& r = it->second[k];
    k += static_cast<std::size_t>(std::max<int>(x.Duracion, 1));
    if (IndiceReal(x.IndGrupoReasig, MaxGrupos) || IndiceReal(x.IndProfeReasig, MaxProfes) ||
        IndiceReal(x.IndAulaReasig, MaxAulas))
      continue;
    x.IndGrupoReasig = r.grupo;
    x.IndProfeReasig = r.profe;
    x.IndAulaReasig = r.aula;
  }
}

}  // namespace vardes
