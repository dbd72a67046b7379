#pragma once
// A copy of the solution taken before a step that clears the sessions and
// rebuilds them from the data: a failing rebuild puts it back.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "core/modelo.h"

namespace vardes {

// What a full run or a new solution must put back when its rebuilding fails:
// the solution, the cell texts, the member counters and the keys as they were.
struct SolucionGuardada {
  std::vector<TSesion> sesiones;
  int32_t ultima = 0;
  std::vector<int32_t> grupos, profes, aulas;
  std::vector<TTextoCelda> textos;
  std::vector<std::array<uint8_t, NUM_PR>> usados;
  std::vector<TClaveAsig> claves;
  bool tieneClaves = false;
  uint8_t haySolucion = 0, solucionModificada = 0;
  int32_t sesionesAlDia = 0;
  int32_t editada = -1, textoEditado = -1, actual = -1, textoActual = -1;

  explicit SolucionGuardada(const Modelo& m) {
    ultima = m.UltimaSesion;
    sesiones.assign(
        m.ListaSesiones.get(),
        m.ListaSesiones.get() + HastaUltimoUsado(m.ListaSesiones.get(), MaxSesiones + RESERVA_LISTAS, SesionVacia));
    Guardar(grupos, m, TipoRecurso::Grupo, m.OcupacionGrupos.get(), MAX_CELDAS);
    Guardar(profes, m, TipoRecurso::Profe, m.OcupacionProfes.get(), MAX_CELDAS);
    Guardar(aulas, m, TipoRecurso::Aula, m.OcupacionAulas.get(), std::size_t(CAPAS_AULA) * MAX_CELDAS);
    textos.assign(m.ListaTextosCelda.get(),
                  m.ListaTextosCelda.get() + HastaUltimoUsado(m.ListaTextosCelda.get(), MaxTextosCelda,
                                                              [](int) { return TextoCeldaVacio(); }));
    for (int r = 0; r < MaxAsigProf + RESERVA_LISTAS; ++r) {
      std::array<uint8_t, NUM_PR> u;
      std::copy(std::begin(m.ListaAsigProf[r].NGrUsados), std::end(m.ListaAsigProf[r].NGrUsados), u.begin());
      usados.push_back(u);
    }
    tieneClaves = m.ListaClavesAsig != nullptr;
    if (tieneClaves)
      claves.assign(m.ListaClavesAsig.get(),
                    m.ListaClavesAsig.get() + HastaUltimoUsado(m.ListaClavesAsig.get(), MaxAsig + RESERVA_LISTAS,
                                                               [](int) { return TClaveAsig{}; }));
    haySolucion = m.HaySolucion;
    solucionModificada = m.SolucionModificada;
    sesionesAlDia = m.SesionesAlDia;
    editada = m.SesionEditada;
    textoEditado = m.IndTextoEditado;
    actual = m.SesionActual;
    textoActual = m.IndTextoActual;
  }

  // The slots of a list up to the last one that differs from its emptied
  // state (vacio(i)); those above are kept as emptying leaves them.
  template <class T, class Vacio>
  static int HastaUltimoUsado(const T* lista, int n, Vacio vacio) {
    for (; n > 0; --n) {
      if (lista[n - 1] != vacio(n - 1)) break;
    }
    return n;
  }
  template <class T, class Vacio>
  static void Reponer(const std::vector<T>& copia, T* lista, int n, Vacio vacio) {
    std::copy(copia.begin(), copia.end(), lista);
    for (int i = int(copia.size()); i < n; ++i) lista[i] = vacio(i);
  }

  // The grid rows that may hold a cell (FilasEnUso): the rows above are all
  // empty, and stay so.
  static void Guardar(std::vector<int32_t>& copia, const Modelo& m, TipoRecurso t, const int32_t* rejilla,
                      std::size_t fila) {
    copia.assign(rejilla, rejilla + std::size_t(FilasEnUso(m, t)) * fila);
  }
  // The kept rows back; the rows written since are emptied.
  static void Reponer(const std::vector<int32_t>& copia, Modelo& m, TipoRecurso t, int32_t* rejilla, std::size_t fila) {
    const std::size_t enUso = std::size_t(FilasEnUso(m, t)) * fila;
    std::copy(copia.begin(), copia.end(), rejilla);
    if (enUso > copia.size()) std::fill(rejilla + copia.size(), rejilla + enUso, -1);
    m.FilasRejilla[int(t) - 1] = int32_t(copia.size() / fila);
  }

  void Restaurar(Modelo& m) const {
    Reponer(sesiones, m.ListaSesiones.get(), MaxSesiones + RESERVA_LISTAS, SesionVacia);
    m.UltimaSesion = ultima;
    Reponer(grupos, m, TipoRecurso::Grupo, m.OcupacionGrupos.get(), MAX_CELDAS);
    Reponer(profes, m, TipoRecurso::Profe, m.OcupacionProfes.get(), MAX_CELDAS);
    Reponer(aulas, m, TipoRecurso::Aula, m.OcupacionAulas.get(), std::size_t(CAPAS_AULA) * MAX_CELDAS);
    Reponer(textos, m.ListaTextosCelda.get(), MaxTextosCelda, [](int) { return TextoCeldaVacio(); });
    for (int r = 0; r < MaxAsigProf + RESERVA_LISTAS; ++r)
      std::copy(usados[std::size_t(r)].begin(), usados[std::size_t(r)].end(), m.ListaAsigProf[r].NGrUsados);
    if (m.ListaClavesAsig && tieneClaves)
      Reponer(claves, m.ListaClavesAsig.get(), MaxAsig + RESERVA_LISTAS, [](int) { return TClaveAsig{}; });
    m.HaySolucion = haySolucion;
    m.SolucionModificada = solucionModificada;
    m.SesionesAlDia = sesionesAlDia;
    m.SesionEditada = editada;
    m.IndTextoEditado = textoEditado;
    m.SesionActual = actual;
    m.IndTextoActual = textoActual;
  }
};

}  // namespace vardes
