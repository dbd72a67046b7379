/*
 * Holds the fixed tables of cell elements and header items, finds codes in them by key, and fits a
 * view's hours to the day. Both lookups share one template that scans its table in order. The
 * tables are local statics handed out by reference, so a caller may keep the reference.
 */
#include "solution/conf_celda.h"

#include <algorithm>

#include "core/modelo.h"
#include "platform/text.h"

namespace vardes {

const std::array<DefinicionElemento, NUM_CODIGOS_ELEMENTO>& ElementosCelda() {
  // The constant fixes the size: a row too many does not compile, while a missing one leaves an
  // entry with a null key.
  static const std::array<DefinicionElemento, NUM_CODIGOS_ELEMENTO> e{{
      {ElemPref, "Pref", "Preferencias"},
      {ElemAs4, "As4", "Asignatura (Abrev)"},
      {ElemAs8, "As8", "Asignatura (Abrev. larga)"},
      {ElemAs40, "As40", "Asignatura (nombre)"},
      {ElemPr4, "Pr4", "Profesor (Abrev)"},
      {ElemPr40, "Pr40", "Profesor (Nombre)"},
      {ElemDep, "Dep", "Departamento"},
      {ElemGr, "Gr", "Grupo (Nombre interno)"},
      {ElemTur, "Tur", "Turno"},
      {ElemNiv, "Niv", "Nivel"},
      {ElemCur, "Cur", "Curso"},
      {ElemGru, "Gru", "Grupo"},
      {ElemAu4, "Au4", "Aula (Abrev)"},
      {ElemAu40, "Au40", "Aula (Nombre)"},
      {ElemEdif, "Edif", "Edificio"},
      {ElemCon, "Con", "Conexión"},
      {ElemHora, "Hora", "Hora de inicio"},
      {ElemDura, "Dura", "Duración de la sesión"},
      {ElemNAI, "NAI", "Número de alumnos"},
      {ElemDG, "DG", "Descripción del grupo"},
      {ElemHorD, "HorD", "Hora"},
  }};
  return e;
}

// Numbered apart from the cell elements: Dep is 7 there and 9 here.
const std::array<DefinicionElemento, NUM_ELEMENTOS_CELDA>& ItemsCabecera() {
  static const std::array<DefinicionElemento, NUM_ELEMENTOS_CELDA> e{{
      {1, "VWT", "Marca del programa"},
      {2, "Cen", "Centro"},
      {3, "Tit", "Título"},
      {4, "Pag", "Página"},
      {5, "Num", "Número"},
      {6, "Abr", "Abreviatura"},
      {7, "Nom", "Nombre"},
      {8, "TNCG", "Turno, nivel, curso y grupo"},
      {9, "Dep", "Departamento"},
      {10, "Tut", "Tutor"},
  }};
  return e;
}

namespace {

template <std::size_t N>
int Codigo(const std::array<DefinicionElemento, N>& tabla, std::string_view clave) {
  // The shortest key, Gr, has two characters, so shorter texts need no search.
  if (clave.size() < 2) return 0;
  for (const DefinicionElemento& e : tabla)
    if (text::equalsNoCase1252(clave, e.Clave)) return e.Codigo;
  return 0;
}

}  // namespace

int CodigoElemento(std::string_view clave) {
  return Codigo(ElementosCelda(), clave);
}
int CodigoCabecera(std::string_view clave) {
  return Codigo(ItemsCabecera(), clave);
}

RangoHoras HorasMostradas(const TConfCelda& c, int horas) {
  const int h = std::clamp(horas, 1, MAX_HORAS);
  RangoHoras r;
  // The last hour is settled first because it bounds the first: with 6 hours, a record of 8 to 10
  // gives Hasta 6, then Desde 6. As h is at least 1, neither clamp gets crossed bounds.
  r.Hasta = std::clamp(c.UltimaHora, 1, h);
  r.Desde = std::clamp(c.PrimeraHora, 1, r.Hasta);
  return r;
}

}  // namespace vardes
