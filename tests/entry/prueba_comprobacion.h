#pragma once
// A small clean data set for the data checks: subjects MAT and LEN, groups G1
// and G2 (level "1ESO", course "1"), teachers T1 and T2, rooms R1 and R2, and
// one clean line (slot 0): MAT for G1 with T1 in R1, 2 hours in one session.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/modelo.h"
#include "entry/comprobacion_datos.h"
#include "entry/errores.h"
#include "platform/text.h"
#include "tests/core/claves_prueba.h"

namespace vardes {

inline void PrintTo(const FilaError& f, std::ostream* os) {
  *os << "{\"" << f.Texto << "\", " << f.Tabla << ", " << f.Linea << ", " << f.Item << "}";
}

namespace prueba {

inline void DatosGrupo(TRecurso& g, const char* nivel, const char* curso, const char* grupo) {
  text::copyToField(g.Nivel(), TRecurso::LON_NIVEL_G, nivel);
  text::copyToField(g.Curso(), TRecurso::LON_CURSO_G, curso);
  text::copyToField(g.Grupo(), TRecurso::LON_GRUPO, grupo);
}

// Appends a subjects-of-teachers row; returns its slot.
inline int NuevaAsigProf(Modelo& m, const char* asig, const char* nivel, const char* curso,
                         std::initializer_list<std::pair<const char*, int>> profes) {
  const int i = m.NumAsigProf++;
  TAsigProf& f = m.ListaAsigProf[i];
  f.Id = i;
  text::copyToField(f.Asig, asig);
  text::copyToField(f.Nivel, nivel);
  text::copyToField(f.Curso, curso);
  int c = 0;
  for (const auto& [pr, ngr] : profes) {
    text::copyToField(f.Pr[c], pr);
    f.NGr[c] = static_cast<int8_t>(ngr);
    ++c;
  }
  return i;
}

inline std::unique_ptr<Modelo> ModeloLimpio(int dias = 5, int horas = 6) {
  auto m = ModeloBase(2, 2, 2, dias, horas);
  m->ComprobacionActiva = 1;
  DatosGrupo(m->ListaGrupos[0], "1ESO", "1", "A");
  DatosGrupo(m->ListaGrupos[1], "1ESO", "1", "B");
  DatosLinea d;
  d.grup = "G1";
  d.prof = "T1";
  d.aula = "R1";
  NuevaLinea(*m, d);
  return m;
}

// A clean line of G2 with T2 in R2 (2 hours, one 2-hour session) to change.
inline DatosLinea LineaLimpia() {
  DatosLinea d;
  d.grup = "G2";
  d.prof = "T2";
  d.aula = "R2";
  return d;
}

// Gives every connection the columns key assignment builds for the week.
inline void ColumnasSemana(Modelo& m) {
  for (int n = 0; n < MAX_CONEXIONES; ++n) m.ListaConexiones[n].Columnas = m.CeldasSemana() / m.UnidadSesion();
}

// The fault rows (position 0 or more) of one table.
inline std::vector<FilaError> Fallos(const ListaErrores& e, std::string_view tabla) {
  std::vector<FilaError> v;
  for (const FilaError& f : e.Filas())
    if (f.Tabla == tabla && f.Linea >= 0) v.push_back(f);
  return v;
}

// A model with its error list and checks.
struct Comprobado {
  explicit Comprobado(std::unique_ptr<Modelo> modelo = ModeloLimpio())
      : m(std::move(modelo)), errores(*m), datos(*m, errores) {}
  std::unique_ptr<Modelo> m;
  ListaErrores errores;
  ComprobacionDatos datos;
};

}  // namespace prueba
}  // namespace vardes
