#pragma once
// Makes a synthetic school's rules agree with its made-up timetable, so that
// the school is feasible for the generator by construction: each teacher's
// daily maximum covers the busiest day the made-up timetable gives it, and a
// line that has two blocks on one day there may have them (type "B").
// Used by the generator's tests and its benchmark.
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "core/colocacion.h"
#include "core/modelo.h"
#include "testing/synthetic_school.h"

namespace vardes::sintetica {

inline void AjustarEscuelaFactible(Modelo& m, const Escuela& e) {
  const int d = m.CeldasDia();
  std::map<std::pair<int, int>, int> celdasProfeDia, bloquesLineaDia;
  for (std::size_t r = 0; r < e.Anillos.size(); ++r) {
    const int dia = e.Inicios[r] / d;
    int s = e.Anillos[r];
    std::vector<int> lineas;
    for (int pasos = 0; pasos <= m.UltimaSesion; ++pasos) {
      const TSesion& x = m.ListaSesiones[s];
      if (SesionReal(x)) {
        const int32_t t = ProfeSesion(x);
        if (t < VARIOS && x.Tipo != 'G') celdasProfeDia[{t, dia}] += x.Duracion;
        if (std::find(lineas.begin(), lineas.end(), x.IndAsig) == lineas.end()) lineas.push_back(x.IndAsig);
      }
      s = x.Siguiente;
      if (s == e.Anillos[r]) break;
    }
    for (int l : lineas) ++bloquesLineaDia[{l, dia}];
  }
  for (const auto& [clave, celdas] : celdasProfeDia) {
    TRecurso& p = m.ListaProfes[clave.first];
    p.MaxHDia = std::max<int32_t>(p.MaxHDia, (celdas + 1) / 2);
  }
  for (const auto& [clave, n] : bloquesLineaDia)
    if (n > 1) m.ListaAsig[clave.first].Tipo = 'B';
  for (int i = 0; i <= m.UltimaSesion; ++i) {
    TSesion& x = m.ListaSesiones[i];
    if (SesionReal(x)) x.Tipo = m.ListaAsig[x.IndAsig].Tipo;
  }
}

// A feasible school of the options given; the model is made for it (the
// program ends when memory runs out).
inline std::unique_ptr<Modelo> EscuelaFactible(const OpcionesEscuela& o) {
  auto mp = NuevoModeloOSalir();
  const Escuela e = ConstruirEscuela(*mp, o);
  AjustarEscuelaFactible(*mp, e);
  return mp;
}
// One of `sesiones` sessions in which each group takes `horasGrupo` hours a
// week.
inline std::unique_ptr<Modelo> EscuelaFactible(int sesiones, uint32_t semilla, int horasGrupo) {
  OpcionesEscuela o = OpcionesPorSesiones(sesiones, horasGrupo);
  o.Semilla = semilla;
  return EscuelaFactible(o);
}

// The example school delivered with the programs: a secondary school of
// twelve groups (ESO and Bachillerato) with 25 teachers and 10 rooms, seven
// hours a day with a break after the third, 30 hours of each group a week.
inline std::unique_ptr<Modelo> EscuelaEjemplo() {
  auto mp = NuevoModeloOSalir();
  OpcionesEscuela o;
  o.Grupos = 12;
  o.Profes = 25;
  o.Aulas = 10;
  o.Horas = 7;
  o.Sesiones = 12 * 30;
  o.Recreo = 3;
  o.NombresReales = true;
  const Escuela e = ConstruirEscuela(*mp, o);
  AjustarEscuelaFactible(*mp, e);
  return mp;
}

}  // namespace vardes::sintetica
