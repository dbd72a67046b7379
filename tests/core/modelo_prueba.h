#pragma once
// Small models built in code for the core tests: entities, lines and rings of
// sessions, and a check that the occupancy grids agree with the sessions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/colocacion.h"
#include "core/modelo.h"
#include "platform/text.h"

namespace vardes::prueba {

// Appends an entity of the kind with its abbreviation; returns its slot.
inline int AnadirRecurso(Modelo& m, TipoRecurso t, const char* abrev) {
  const int i = m.NumRecursos(t)++;
  TRecurso& r = m.Lista(t)[i];
  r.Id = i;
  text::copyToField(r.Abrev, abrev);
  return i;
}

// Numbers every group, teacher and room from 1 in slot order and leaves each
// of their cells free.
inline void NumerarRecursosLibres(Modelo& m) {
  for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula})
    for (int i = 0; i < m.NumRecursos(t); ++i) {
      m.Lista(t)[i].N = i + 1;
      std::memset(m.Lista(t)[i].Cuadro, '.', MAX_CELDAS);
    }
}

inline int AnadirNomAsg(Modelo& m, const char* abrev, int pond = 1) {
  const int i = m.NumNomAsg++;
  TNomAsg& n = m.ListaNomAsg[i];
  n.Id = i;
  n.Pond = static_cast<int8_t>(pond);
  text::copyToField(n.Abrev, abrev);
  return i;
}

// Appends a subject line with resolved indices (-1 leaves an index VACIO).
inline int AnadirLinea(Modelo& m, int nomasg, int grupo, int profe, const char* nhoras = "2") {
  const int i = m.NumAsig++;
  TAsig& a = m.ListaAsig[i];
  a.Id = i;
  a.IndNomAsg = nomasg >= 0 ? nomasg : VACIO;
  a.IndGrupo = grupo >= 0 ? grupo : VACIO;
  a.IndProfe = profe >= 0 ? profe : VACIO;
  if (nomasg >= 0 && nomasg < VARIOS) text::copyToField(a.Asig, m.ListaNomAsg[nomasg].Abrev);
  if (grupo >= 0 && grupo < VARIOS) text::copyToField(a.Grup, m.ListaGrupos[grupo].Abrev);
  if (profe >= 0 && profe < VARIOS) text::copyToField(a.Prof, m.ListaProfes[profe].Abrev);
  text::copyToField(a.NHoras, nhoras);
  return i;
}

// Sessions appended one after another; UltimaSesion follows.
struct Sesiones {
  Modelo& m;
  int num = 0;

  // A session of line `linea` (VACIO for a placeholder) with its group,
  // teacher and room (-1 = none), length in cells and offset in units.
  int Anadir(int linea, int grupo, int profe, int aula, int duracion = 2, int pos = 0, int col = 0) {
    const int i = num++;
    m.UltimaSesion = i;
    TSesion& s = m.ListaSesiones[i];
    s.IndAsig = linea;
    s.IndGrupo = grupo >= 0 ? grupo : VACIO;
    s.IndProfe = profe >= 0 ? profe : VACIO;
    s.IndAula = aula >= 0 ? aula : VACIO;
    s.Duracion = static_cast<int8_t>(duracion);
    s.PosBloque = static_cast<int16_t>(pos);
    s.ColBloque = static_cast<int16_t>(col);
    s.Inicio = -1;
    s.Siguiente = i;
    return i;
  }
};

// Links the sessions into one ring in the given order.
inline void Enlazar(Modelo& m, std::initializer_list<int> miembros) {
  std::vector<int> v(miembros);
  for (std::size_t k = 0; k < v.size(); ++k) m.ListaSesiones[v[k]].Siguiente = v[(k + 1) % v.size()];
}
inline void Enlazar(Modelo& m, const std::vector<int>& v) {
  for (std::size_t k = 0; k < v.size(); ++k) m.ListaSesiones[v[k]].Siguiente = v[(k + 1) % v.size()];
}

// The grid cells of entities [0, n) of the kind as the model shows them (each
// entity's Ocupacion), one entity after another.
inline std::vector<int32_t> CeldasRejillas(const Modelo& m, TipoRecurso t, int n) {
  const std::size_t fila = t == TipoRecurso::Aula ? std::size_t(CAPAS_AULA) * MAX_CELDAS : MAX_CELDAS;
  std::vector<int32_t> v;
  v.reserve(std::size_t(std::max(n, 0)) * fila);
  for (int i = 0; i < n; ++i) v.insert(v.end(), m.Lista(t)[i].Ocupacion, m.Lista(t)[i].Ocupacion + fila);
  return v;
}
// The same for the entities in use.
inline std::vector<int32_t> CeldasRejillas(const Modelo& m, TipoRecurso t) {
  return CeldasRejillas(m, t, m.NumRecursos(t));
}
// Every cell of the three kinds' grids to the capacity.
inline std::vector<int32_t> TodasLasCeldas(const Modelo& m) {
  std::vector<int32_t> v;
  for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula}) {
    const std::vector<int32_t> k = CeldasRejillas(m, t, Modelo::MaxRecursos(t));
    v.insert(v.end(), k.begin(), k.end());
  }
  return v;
}

// Copies of the grids of the entities in use, to compare before and after.
struct FotoRejillas {
  std::vector<int32_t> grupos, profes, aulas;
  explicit FotoRejillas(const Modelo& m)
      : grupos(CeldasRejillas(m, TipoRecurso::Grupo)),
        profes(CeldasRejillas(m, TipoRecurso::Profe)),
        aulas(CeldasRejillas(m, TipoRecurso::Aula)) {}
  bool operator==(const FotoRejillas&) const = default;
};

// The entity a placed member occupies: the first candidate whose slot is in use.
inline int EnUso(const TRecurso* lista, int max, std::initializer_list<int32_t> candidatos) {
  for (int32_t c : candidatos)
    if (c >= 0 && c < max && lista[c].Id != VACIO) return c;
  return -1;
}

// A canonical name of the ring of s: its lowest member index.
inline int IdAnillo(const Modelo& m, int s) {
  int menor = s, cur = s;
  for (int paso = 0; paso <= m.UltimaSesion; ++paso) {
    cur = m.ListaSesiones[cur].Siguiente;
    if (cur < 0 || cur > m.UltimaSesion || cur == s) break;
    menor = std::min(menor, cur);
  }
  return menor;
}

// Checks that the grids are exactly what the placed sessions imply: every cell
// of a placed real member holds a member of its ring in its group's and
// teacher's grid and one layer of its room's grid; no other cell holds
// anything; room cells stay packed from layer 0 with each ring once. The grids
// of slots above the used-slot counters are checked with `todas`.
inline ::testing::AssertionResult RejillasCoherentes(const Modelo& m, bool todas = true) {
  const int ng = m.NumGrupos, np = m.NumProfes, na = m.NumAulas;
  std::vector<int> grupo(static_cast<std::size_t>(ng * MAX_CELDAS), -1),
      profe(static_cast<std::size_t>(np * MAX_CELDAS), -1);                    // ring per cell
  std::vector<std::set<int>> aula(static_cast<std::size_t>(na * MAX_CELDAS));  // rings per cell
  for (int i = 0; i <= m.UltimaSesion; ++i) {
    const TSesion& s = m.ListaSesiones[i];
    if (!SesionReal(s) || s.Inicio < 0) continue;
    const int anillo = IdAnillo(m, i);
    const int g = EnUso(m.ListaGrupos.get(), ng, {s.IndGrupoReasig, s.IndGrupo});
    const int p = EnUso(m.ListaProfes.get(), np, {s.IndProfeReasig, s.IndProfe, s.IndProfeElegido});
    const int a = EnUso(m.ListaAulas.get(), na, {s.IndAulaReasig, s.IndAula, s.IndAulaElegida});
    for (int c = s.Inicio; c < s.Inicio + s.Duracion; ++c) {
      if (c >= MAX_CELDAS) return ::testing::AssertionFailure() << "session " << i << " past the grid";
      if (g >= 0) {
        int& e = grupo[static_cast<std::size_t>(g * MAX_CELDAS + c)];
        if (e >= 0 && e != anillo)
          return ::testing::AssertionFailure() << "two rings claim group " << g << " cell " << c;
        e = anillo;
      }
      if (p >= 0) {
        int& e = profe[static_cast<std::size_t>(p * MAX_CELDAS + c)];
        if (e >= 0 && e != anillo)
          return ::testing::AssertionFailure() << "two rings claim teacher " << p << " cell " << c;
        e = anillo;
      }
      if (a >= 0) aula[static_cast<std::size_t>(a * MAX_CELDAS + c)].insert(anillo);
    }
  }
  auto comprobar = [&](const TRecurso* lista, int n, int max, const std::vector<int>& esperado,
                       const char* nombre) -> ::testing::AssertionResult {
    for (int e = 0; e < (todas ? max : n); ++e)
      for (int c = 0; c < MAX_CELDAS; ++c) {
        const int32_t v = lista[e].Ocupacion[c];
        const int anillo = e < n ? esperado[static_cast<std::size_t>(e * MAX_CELDAS + c)] : -1;
        if (anillo < 0) {
          if (v != -1)
            return ::testing::AssertionFailure()
                   << nombre << " " << e << " cell " << c << " holds " << v << ", expected -1";
        } else if (v < 0 || IdAnillo(m, v) != anillo) {
          return ::testing::AssertionFailure()
                 << nombre << " " << e << " cell " << c << " holds " << v << ", expected ring " << anillo;
        }
      }
    return ::testing::AssertionSuccess();
  };
  if (auto r = comprobar(m.ListaGrupos.get(), ng, MaxGrupos, grupo, "group"); !r) return r;
  if (auto r = comprobar(m.ListaProfes.get(), np, MaxProfes, profe, "teacher"); !r) return r;
  for (int e = 0; e < (todas ? MaxAulas : na); ++e) {
    const int32_t* o = m.ListaAulas[e].Ocupacion;
    if (e >= na) {
      for (int k = 0; k < CAPAS_AULA * MAX_CELDAS; ++k)
        if (o[k] != -1) return ::testing::AssertionFailure() << "unused room " << e << " holds " << o[k];
      continue;
    }
    for (int c = 0; c < MAX_CELDAS; ++c) {
      std::set<int> encontrados;
      bool hueco = false;
      for (int k = 0; k < CAPAS_AULA; ++k) {
        const int32_t v = o[k * MAX_CELDAS + c];
        if (v < 0) {
          hueco = true;
          continue;
        }
        if (hueco) return ::testing::AssertionFailure() << "room " << e << " cell " << c << " not packed";
        if (!encontrados.insert(IdAnillo(m, v)).second)
          return ::testing::AssertionFailure() << "room " << e << " cell " << c << " ring twice";
      }
      if (encontrados != aula[static_cast<std::size_t>(e * MAX_CELDAS + c)])
        return ::testing::AssertionFailure()
               << "room " << e << " cell " << c << " holds other rings than the placed sessions";
    }
  }
  return ::testing::AssertionSuccess();
}

// The cells each line's placed sessions cover, by line (-1 once for each
// session unplaced): two timetables that keep every class where it was give
// the same, whatever the sessions' numbers and lengths.
inline std::map<int32_t, std::multiset<int>> CeldasPorLinea(const Modelo& m) {
  std::map<int32_t, std::multiset<int>> v;
  for (int s = 0; s <= m.UltimaSesion; ++s) {
    const TSesion& x = m.ListaSesiones[s];
    if (!SesionReal(x)) continue;
    if (x.Inicio < 0) v[x.IndAsig].insert(-1);
    for (int c = x.Inicio; x.Inicio >= 0 && c < x.Inicio + x.Duracion; ++c) v[x.IndAsig].insert(c);
  }
  return v;
}

}  // namespace vardes::prueba
