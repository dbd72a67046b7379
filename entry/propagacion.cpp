#include "entry/propagacion.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>

#include "core/aulas_lineas.h"
#include "core/claves.h"
#include "core/colocacion.h"
#include "core/comprobaciones_previas.h"
#include "core/integridad.h"
#include "core/medidas.h"
#include "core/preparacion.h"
#include "core/traduccion.h"
#include "entry/filtros_lineas.h"
#include "entry/renumerar.h"
#include "platform/text.h"

namespace vardes {

namespace {

template <std::size_t N>
bool Copiar(char (&destino)[N], std::string_view texto) {
  if (text::fieldView(destino) == texto) return false;
  text::copyToField(destino, texto);
  return true;
}

int NumAsig(const Modelo& m) {
  return std::clamp<int>(m.NumAsig, 0, MaxAsig);
}
int NumAsigProf(const Modelo& m) {
  return std::clamp<int>(m.NumAsigProf, 0, MaxAsigProf);
}

bool Insertando(TablaDatos& t) {
  return t.Active() && t->state() == dbf::Table::State::Insert;
}

}  // namespace

bool RenombrarNomAsgEnLineas(Modelo& m, int slot) {
  if (slot < 0 || slot >= MaxNomAsg) return false;
  const std::string_view abrev = text::fieldView(m.ListaNomAsg[slot].Abrev);
  bool cambio = false;
  for (int i = 0; i < NumAsig(m); ++i) {
    TAsig& a = *DameAsig(m, i);
    if (a.Id == VACIO) continue;
    if (a.IndNomAsg == slot) cambio = Copiar(a.Asig, abrev) || cambio;
    // The activity keeps naming the same subject under its new abbreviation.
    if (a.IndActiv == slot) cambio = Copiar(a.Activ, abrev) || cambio;
  }
  return cambio;
}

bool RenombrarNomAsgEnAsigProf(Modelo& m, int slot) {
  if (slot < 0 || slot >= MaxNomAsg) return false;
  const std::string_view abrev = text::fieldView(m.ListaNomAsg[slot].Abrev);
  bool cambio = false;
  for (int i = 0; i < NumAsigProf(m); ++i) {
    TAsigProf& p = m.ListaAsigProf[i];
    if (p.Id != VACIO && p.IndNomAsg == slot) cambio = Copiar(p.Asig, abrev) || cambio;
  }
  return cambio;
}

TipoCodigo CodigoDe(TipoRecurso tipo) {
  return tipo == TipoRecurso::Profe   ? TipoCodigo::Profe
         : tipo == TipoRecurso::Grupo ? TipoCodigo::Grupo
                                      : TipoCodigo::Aula;
}

namespace {

TipoRecurso RecursoDe(TipoCodigo tipo) {
  return tipo == TipoCodigo::Profe   ? TipoRecurso::Profe
         : tipo == TipoCodigo::Grupo ? TipoRecurso::Grupo
                                     : TipoRecurso::Aula;
}

// The records of a kind: how many slots are counted, whether one is in use,
// its code.
int Registros(const Modelo& m, TipoCodigo tipo) {
  if (tipo == TipoCodigo::NomAsg) return std::clamp<int>(m.NumNomAsg, 0, MaxNomAsg);
  const TipoRecurso t = RecursoDe(tipo);
  return std::clamp<int>(m.NumRecursos(t), 0, Modelo::MaxRecursos(t));
}
int Capacidad(TipoCodigo tipo) {
  return tipo == TipoCodigo::NomAsg ? MaxNomAsg : Modelo::MaxRecursos(RecursoDe(tipo));
}
bool EnUso(const Modelo& m, TipoCodigo tipo, int slot) {
  return tipo == TipoCodigo::NomAsg ? m.ListaNomAsg[slot].Id != VACIO : m.Lista(RecursoDe(tipo))[slot].Id != VACIO;
}
std::string_view CodigoDeRegistro(const Modelo& m, TipoCodigo tipo, int slot) {
  return tipo == TipoCodigo::NomAsg ? text::fieldView(m.ListaNomAsg[slot].Abrev)
                                    : text::fieldView(m.Lista(RecursoDe(tipo))[slot].Abrev);
}

// Whether lines naming `codigo` named the record in `slot`: the code is not
// empty and no record of the kind before it has it (a code resolves to the
// first record that has it).
bool CodigoDelRegistro(const Modelo& m, TipoCodigo tipo, int slot, std::string_view codigo) {
  if (codigo.empty()) return false;
  for (int i = 0; i < slot && i < Capacidad(tipo); ++i)
    if (EnUso(m, tipo, i) && CodigoDeRegistro(m, tipo, i) == codigo) return false;
  return true;
}
bool CodigoDelRegistro(const Modelo& m, TipoRecurso tipo, int slot, std::string_view codigo) {
  return CodigoDelRegistro(m, CodigoDe(tipo), slot, codigo);
}

}  // namespace

bool RenombrarEnLinea(TAsig& a, TipoCodigo tipo, std::string_view antiguo, std::string_view nuevo) {
  if (antiguo.empty() || antiguo == nuevo) return false;
  bool cambio = false;
  auto renombrar = [&](auto& campo) {
    if (text::fieldView(campo) == antiguo) cambio = Copiar(campo, nuevo) || cambio;
  };
  switch (tipo) {
    case TipoCodigo::NomAsg:
      renombrar(a.Asig);
      renombrar(a.Activ);
      break;
    case TipoCodigo::Profe:
      renombrar(a.Prof);
      break;
    case TipoCodigo::Grupo:
      renombrar(a.Grup);
      break;
    case TipoCodigo::Aula:
      // Wherever the room stands among the line's rooms.
      for (auto& aula : a.Aula) renombrar(aula);
      break;
  }
  return cambio;
}

bool RenombrarRecursoEnLineas(Modelo& m, TipoRecurso tipo, int slot, std::string_view antiguo) {
  if (slot < 0 || slot >= Modelo::MaxRecursos(tipo)) return false;
  const std::string_view abrev = text::fieldView(m.Lista(tipo)[slot].Abrev);
  if (abrev == antiguo || !CodigoDelRegistro(m, tipo, slot, antiguo)) return false;
  bool cambio = false;
  for (int i = 0; i < NumAsig(m); ++i) {
    TAsig& a = *DameAsig(m, i);
    if (a.Id != VACIO) cambio = RenombrarEnLinea(a, CodigoDe(tipo), antiguo, abrev) || cambio;
  }
  return cambio;
}

bool RenombrarProfeEnAsigProf(Modelo& m, int slot, std::string_view antiguo) {
  if (slot < 0 || slot >= MaxProfes) return false;
  const std::string_view abrev = text::fieldView(m.ListaProfes[slot].Abrev);
  if (abrev == antiguo || !CodigoDelRegistro(m, TipoRecurso::Profe, slot, antiguo)) return false;
  bool cambio = false;
  for (int i = 0; i < NumAsigProf(m); ++i) {
    TAsigProf& p = m.ListaAsigProf[i];
    if (p.Id == VACIO) continue;
    for (int k = 0; k < NUM_PR; ++k)
      if (text::fieldView(p.Pr[k]) == antiguo) cambio = Copiar(p.Pr[k], abrev) || cambio;
  }
  return cambio;
}

bool SeguirDepartamento(Modelo& m, std::string_view antiguo, std::string_view nuevo) {
  antiguo = text::trim(antiguo);
  nuevo = text::trim(nuevo);
  if (antiguo == nuevo || antiguo.empty() || nuevo.empty()) return false;
  const int profes = std::clamp<int>(m.NumProfes, 0, MaxProfes);
  for (int i = 0; i < profes; ++i)
    if (m.ListaProfes[i].Id != VACIO && text::trim(text::fieldView(m.ListaProfes[i].Depart)) == antiguo) return false;
  const int depart = std::clamp<int>(m.NumAsigDepart, 0, MaxAsigDepart);
  auto de = [&](const TAsigDepart& d, std::string_view dep) {
    return d.Id != VACIO && text::trim(text::fieldView(d.Depart)) == dep;
  };
  for (int i = 0; i < depart; ++i)
    if (de(m.ListaAsigDepart[i], nuevo)) return false;
  bool cambiada = false;
  for (int i = 0; i < depart; ++i)
    if (TAsigDepart& d = m.ListaAsigDepart[i]; de(d, antiguo)) {
      text::copyToField(d.Depart, nuevo);
      cambiada = true;
    }
  return cambiada;
}

CodigoRenombrado RenombrarCodigo(Modelo& m, TipoCodigo tipo, int slot, std::string_view antiguo) {
  CodigoRenombrado r;
  if (slot < 0 || slot >= Capacidad(tipo)) return r;
  const std::string_view abrev = CodigoDeRegistro(m, tipo, slot);
  const bool suyo = abrev != antiguo && CodigoDelRegistro(m, tipo, slot, antiguo);
  // A field follows when it named the record by its old code (or, for a
  // subject name, was resolved to it).
  auto nombra = [&](std::string_view campo, int32_t indice) {
    return (suyo && campo == antiguo) || (tipo == TipoCodigo::NomAsg && indice == slot);
  };
  if (tipo == TipoCodigo::NomAsg) {
    r.Lineas = RenombrarNomAsgEnLineas(m, slot);
    r.AsigProf = RenombrarNomAsgEnAsigProf(m, slot);
    for (int i = 0; i < NumAsig(m); ++i) {
      TAsig& a = *DameAsig(m, i);
      if (a.Id == VACIO) continue;
      if (nombra(text::fieldView(a.Asig), a.IndNomAsg)) r.Lineas = Copiar(a.Asig, abrev) || r.Lineas;
      if (nombra(text::fieldView(a.Activ), a.IndActiv)) r.Lineas = Copiar(a.Activ, abrev) || r.Lineas;
    }
    for (int i = 0; i < NumAsigProf(m); ++i) {
      TAsigProf& p = m.ListaAsigProf[i];
      if (p.Id != VACIO && nombra(text::fieldView(p.Asig), p.IndNomAsg))
        r.AsigProf = Copiar(p.Asig, abrev) || r.AsigProf;
    }
  } else if (suyo) {
    r.Lineas = RenombrarRecursoEnLineas(m, RecursoDe(tipo), slot, antiguo);
    if (tipo == TipoCodigo::Profe) r.AsigProf = RenombrarProfeEnAsigProf(m, slot, antiguo);
  }
  const int depart = std::clamp<int>(m.NumAsigDepart, 0, MaxAsigDepart);
  for (int i = 0; i < depart; ++i) {
    TAsigDepart& d = m.ListaAsigDepart[i];
    if (d.Id == VACIO) continue;
    if (tipo == TipoCodigo::NomAsg && nombra(text::fieldView(d.Asig), d.IndNomAsg))
      r.AsigDepart = Copiar(d.Asig, abrev) || r.AsigDepart;
    if (tipo == TipoCodigo::Profe)
      for (auto& pr : d.Pr)
        if (nombra(text::fieldView(pr), VACIO)) r.AsigDepart = Copiar(pr, abrev) || r.AsigDepart;
  }
  if (tipo == TipoCodigo::Profe && suyo)
    for (int i = 0; i < Registros(m, TipoCodigo::Grupo); ++i) {
      TRecurso& g = m.ListaGrupos[i];
      if (g.Id == VACIO || text::fieldView(g.Tutor(), TRecurso::LON_TUTOR) != antiguo) continue;
      text::copyToField(g.Tutor(), TRecurso::LON_TUTOR, abrev);
      r.Tutores = true;
    }
  return r;
}

namespace {

// How the messages name a record of the kind: "el profesor nº 3 (Ana
// Núñez)", "el grupo nº 2", "el aula nº 1 (Aula de música)", "la asignatura
// Matemáticas"; capitalised at the start of a sentence.
// `de`: after the preposition, contracted as Spanish reads it ("del
// profesor", "de la asignatura").
std::string RegistroNombrado(const Modelo& m, TipoCodigo tipo, int slot, bool inicio, bool de = false) {
  std::string s = de ? (tipo == TipoCodigo::Profe   ? Mensaje("SDelProfesor", "del profesor")
                        : tipo == TipoCodigo::Grupo ? Mensaje("SDelGrupo", "del grupo")
                        : tipo == TipoCodigo::Aula  ? Mensaje("SDelAula", "del aula")
                                                    : Mensaje("SDeLaAsignatura", "de la asignatura"))
                     : (tipo == TipoCodigo::Profe   ? Mensaje("SElProfesor", "el profesor")
                        : tipo == TipoCodigo::Grupo ? Mensaje("SElGrupo", "el grupo")
                        : tipo == TipoCodigo::Aula  ? Mensaje("SElAula", "el aula")
                                                    : Mensaje("SLaAsignatura", "la asignatura"));
  if (inicio && !s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  std::string_view nombre;
  if (tipo == TipoCodigo::NomAsg) {
    // A subject by its name, else by its code.
    nombre = text::trim(text::fieldView(m.ListaNomAsg[slot].Nombre));
    return s + " " +
           (nombre.empty() ? "«" + text::cp1252ToUtf8(CodigoDeRegistro(m, tipo, slot)) + "»"
                           : text::cp1252ToUtf8(nombre));
  } else {
    const TRecurso& r = m.Lista(RecursoDe(tipo))[slot];
    s += " nº " + std::to_string(r.N);
    if (tipo != TipoCodigo::Grupo) nombre = text::trim(text::fieldView(r.Nombre));
  }
  if (!nombre.empty()) s += " (" + text::cp1252ToUtf8(nombre) + ")";
  return s;
}

// Lines, subjects-of-teachers entries, planning lines, group tutors and
// sessions that name the record in `slot` by `codigo` or by its slot.
int Usos(const Modelo& m, TipoCodigo tipo, int slot, std::string_view codigo, int& lineas) {
  lineas = 0;
  const bool suyo = CodigoDelRegistro(m, tipo, slot, codigo);
  auto nombra = [&](std::string_view campo, int32_t indice) { return indice == slot || (suyo && campo == codigo); };
  for (int i = 0; i < NumAsig(m); ++i) {
    const TAsig& a = *DameAsig(m, i);
    if (a.Id == VACIO) continue;
    bool usa = false;
    switch (tipo) {
      case TipoCodigo::NomAsg:
        usa = nombra(text::fieldView(a.Asig), a.IndNomAsg) || nombra(text::fieldView(a.Activ), a.IndActiv);
        break;
      case TipoCodigo::Profe:
        usa = nombra(text::fieldView(a.Prof), a.IndProfe);
        break;
      case TipoCodigo::Grupo:
        usa = nombra(text::fieldView(a.Grup), a.IndGrupo);
        break;
      case TipoCodigo::Aula:
        usa = a.IndAula == slot;
        for (const auto& aula : a.Aula) usa = usa || nombra(text::fieldView(aula), VACIO);
        break;
    }
    lineas += usa ? 1 : 0;
  }
  int otros = 0;
  for (int i = 0; i < NumAsigProf(m); ++i) {
    const TAsigProf& p = m.ListaAsigProf[i];
    if (p.Id == VACIO) continue;
    if (tipo == TipoCodigo::NomAsg) otros += nombra(text::fieldView(p.Asig), p.IndNomAsg) ? 1 : 0;
    if (tipo == TipoCodigo::Profe)
      for (int k = 0; k < NUM_PR; ++k) otros += nombra(text::fieldView(p.Pr[k]), p.IndProfes[k]) ? 1 : 0;
  }
  for (int i = 0; i < std::clamp<int>(m.NumAsigDepart, 0, MaxAsigDepart); ++i) {
    const TAsigDepart& d = m.ListaAsigDepart[i];
    if (d.Id == VACIO) continue;
    if (tipo == TipoCodigo::NomAsg) otros += nombra(text::fieldView(d.Asig), d.IndNomAsg) ? 1 : 0;
    if (tipo == TipoCodigo::Profe)
      for (int k = 0; k < NUM_PR; ++k) otros += nombra(text::fieldView(d.Pr[k]), d.IndProfes[k]) ? 1 : 0;
  }
  if (tipo == TipoCodigo::Profe)
    for (int i = 0; i < Registros(m, TipoCodigo::Grupo); ++i)
      otros +=
          m.ListaGrupos[i].Id != VACIO && nombra(text::fieldView(m.ListaGrupos[i].Tutor(), TRecurso::LON_TUTOR), VACIO)
              ? 1
              : 0;
  const int ultima = std::min<int>(m.UltimaSesion, MaxSesiones - 1);
  for (int i = 0; m.ListaSesiones && i <= ultima; ++i) {
    const TSesion& x = m.ListaSesiones[i];
    const int32_t campos[4][3] = {{x.IndNomAsg, x.IndNomAsg, x.IndNomAsg},
                                  {x.IndProfe, x.IndProfeElegido, x.IndProfeReasig},
                                  {x.IndGrupo, x.IndGrupo, x.IndGrupoReasig},
                                  {x.IndAula, x.IndAulaElegida, x.IndAulaReasig}};
    const auto& c = campos[static_cast<int>(tipo)];
    otros += SesionReal(x) && (c[0] == slot || c[1] == slot || c[2] == slot) ? 1 : 0;
  }
  return lineas + otros;
}

}  // namespace

std::string CodigoRechazado(const Modelo& m, TipoRecurso tipo, int slot, std::string_view nuevo) {
  return CodigoRechazado(m, CodigoDe(tipo), slot, nuevo);
}

std::string CodigoRechazado(const Modelo& m, TipoCodigo tipo, int slot, std::string_view nuevo) {
  if (slot < 0 || slot >= Capacidad(tipo)) return {};
  // A record not yet in the data set (just inserted, or a names row without
  // code) has no code of its own to keep, but takes no other's either.
  const bool enUso = EnUso(m, tipo, slot);
  const std::string codigo(text::trimRight(nuevo));
  const std::string_view actual = enUso ? CodigoDeRegistro(m, tipo, slot) : std::string_view();
  if (codigo == actual) return {};
  const std::string sigue =
      FormatearMensaje(Mensaje("SCodigoSigue", " El código sigue siendo «%s»."), {text::cp1252ToUtf8(actual)});
  // The general parameters lock the names of the records in use.
  if (enUso && m.NoNuevosNomasgProfGrupAula)
    return Mensaje("SNombresBloqueados",
                   "Está marcado «Impedir cambiar nombres de asigs, profes, grupos y aulas.» en los parámetros "
                   "generales.") +
           sigue;
  if (codigo.empty()) {
    if (!enUso) return {};
    int lineas = 0;
    if (Usos(m, tipo, slot, actual, lineas) == 0) return {};
    const std::string quien = RegistroNombrado(m, tipo, slot, true);
    return (lineas > 0 ? FormatearMensaje(Mensaje("SCodigoVacioLineas",
                                                  "%s no puede quedar sin código: lo usan %d "
                                                  "líneas."),
                                          {quien, lineas})
                       : FormatearMensaje(Mensaje("SCodigoVacioUsado",
                                                  "%s no puede quedar sin código: lo usan sus "
                                                  "sesiones, las asignaturas de profesores, la "
                                                  "planificación de departamentos o un grupo como "
                                                  "tutor."),
                                          {quien})) +
           sigue;
  }
  if (codigo.front() == '*' || codigo.back() == '*')
    return FormatearMensaje(Mensaje("SCodigoComodin",
                                    "Un código que empieza o acaba en «*» nombra a varios a "
                                    "la vez: no puede ser el de uno solo."),
                            {}) +
           sigue;
  const int n = Registros(m, tipo);
  for (int i = 0; i < n; ++i)
    if (i != slot && EnUso(m, tipo, i) && CodigoDeRegistro(m, tipo, i) == codigo)
      return FormatearMensaje(Mensaje("SCodigoDeOtro",
                                      "El código «%s» ya lo tiene %s: dos no pueden compartirlo, "
                                      "sus líneas se mezclarían."),
                              {text::cp1252ToUtf8(codigo), RegistroNombrado(m, tipo, i, false)}) +
             sigue;
  // Two codes that differ only in letter case read as one on every list and
  // printout: one of them would be taken for the other.
  for (int i = 0; i < n; ++i)
    if (i != slot && EnUso(m, tipo, i) && text::equalsNoCase1252(CodigoDeRegistro(m, tipo, i), codigo))
      return FormatearMensaje(Mensaje("SCodigoMayusculas",
                                      "El código «%s» solo se distingue en mayúsculas o minúsculas "
                                      "%s («%s»): se tomaría uno por otro."),
                              {text::cp1252ToUtf8(codigo), RegistroNombrado(m, tipo, i, false, true),
                               text::cp1252ToUtf8(CodigoDeRegistro(m, tipo, i))}) +
             sigue;
  return {};
}

int GrupoConNivelCursoGrupo(const Modelo& m, int slot, std::string_view turno, std::string_view nivel,
                            std::string_view curso, std::string_view grupo) {
  turno = text::trim(turno);
  nivel = text::trim(nivel);
  curso = text::trim(curso);
  grupo = text::trim(grupo);
  if (nivel.empty() || curso.empty() || grupo.empty()) return -1;
  const int n = Registros(m, TipoCodigo::Grupo);
  for (int i = 0; i < n; ++i) {
    const TRecurso& g = m.ListaGrupos[i];
    if (i == slot || g.Id == VACIO) continue;
    if (text::trim(text::fieldView(g.Turno(), TRecurso::LON_TURNO)) == turno &&
        text::trim(text::fieldView(g.Nivel(), TRecurso::LON_NIVEL_G)) == nivel &&
        text::trim(text::fieldView(g.Curso(), TRecurso::LON_CURSO_G)) == curso &&
        text::trim(text::fieldView(g.Grupo(), TRecurso::LON_GRUPO)) == grupo)
      return i;
  }
  return -1;
}

std::string NivelCursoGrupoDeOtro(std::string_view abrev, std::string_view nivel, std::string_view curso,
                                  std::string_view grupo, std::string_view otro) {
  auto u = [](std::string_view s) { return text::cp1252ToUtf8(text::trim(s)); };
  return FormatearMensaje(Mensaje("SNivelCursoGrupoDeOtro",
                                  "El grupo «%s» tendría el nivel, curso y grupo (%s %s %s) del grupo «%s»: la "
                                  "planificación de departamentos, que nombra los grupos así, tomaría uno por otro."),
                          {u(abrev), u(nivel), u(curso), u(grupo), u(otro)});
}

std::string NivelCursoGrupoRechazado(const Modelo& m, int slot, std::string_view abrev, std::string_view turno,
                                     std::string_view nivel, std::string_view curso, std::string_view grupo) {
  const int otro = GrupoConNivelCursoGrupo(m, slot, turno, nivel, curso, grupo);
  if (otro < 0) return {};
  return NivelCursoGrupoDeOtro(abrev, nivel, curso, grupo, text::fieldView(m.ListaGrupos[otro].Abrev));
}

std::string CodigoComoSuRegistro(const Modelo& m, std::string_view campo, std::string_view texto) {
  TipoCodigo tipo;
  if (campo == "ASIG" || campo == "ACTIV")
    tipo = TipoCodigo::NomAsg;
  else if (campo == "GRUP")
    tipo = TipoCodigo::Grupo;
  else if (campo == "PROF")
    tipo = TipoCodigo::Profe;
  else if (campo.size() == 5 && campo.starts_with("AULA") && campo[4] >= '0' && campo[4] <= '4')
    tipo = TipoCodigo::Aula;
  else
    return {};
  const std::string codigo(text::trimRight(texto));
  if (codigo.empty() || codigo.front() == '*' || codigo.back() == '*') return {};
  std::string unico;
  const int n = Registros(m, tipo);
  for (int i = 0; i < n; ++i) {
    if (!EnUso(m, tipo, i)) continue;
    const std::string_view suyo = CodigoDeRegistro(m, tipo, i);
    if (suyo == codigo) return {};
    if (!text::equalsNoCase1252(suyo, codigo)) continue;
    if (!unico.empty()) return {};
    unico = std::string(suyo);
  }
  return unico;
}

std::vector<std::string> ResumenAsigProf(const Modelo& m, std::string_view abrev) {
  std::vector<std::string> lineas;
  for (int i = 0; i < NumAsigProf(m); ++i) {
    const TAsigProf& p = m.ListaAsigProf[i];
    if (p.Id == VACIO) continue;
    for (int k = 0; k < NUM_PR; ++k) {
      if (text::fieldView(p.Pr[k]) != abrev) continue;
      const std::string asig(text::fieldView(p.Asig));
      const std::string nivel(text::fieldView(p.Nivel));
      const std::string curso(text::fieldView(p.Curso));
      const double horas = p.NGr[k] * 0.5 * HorasAsigCurso(m, asig, nivel, curso);
      char b[160];
      std::snprintf(b, sizeof b, "%d grups de %s niv %s cur %s (%2.1f h)", p.NGr[k], asig.c_str(), nivel.c_str(),
                    curso.c_str(), horas);
      lineas.emplace_back(b);
    }
  }
  return lineas;
}

// ---------------------------------------------------------------- the frame's propagation

PropagacionCambios::PropagacionCambios(MarcoDatosTablas& tablas, Preparacion& prep)
    : tablas_(tablas), dm_(tablas.DM()), m_(tablas.Datos()), prep_(prep) {}

bool PropagacionCambios::GuardiaComun() const {
  return dm_.CopiandoTablas || dm_.Comprobando || dm_.RegistroNuevo != -1;
}

TablaDatos& PropagacionCambios::Registro(TipoRecurso tipo) {
  return tipo == TipoRecurso::Profe ? dm_.TablaProf : tipo == TipoRecurso::Grupo ? dm_.TablaGrup : dm_.TablaAula;
}

long& PropagacionCambios::RegistroAnterior(TipoRecurso tipo) {
  return tipo == TipoRecurso::Profe ? anteriorProf_ : tipo == TipoRecurso::Grupo ? anteriorGrup_ : anteriorAula_;
}

// ---------------------------------------------------------------- subject names

bool PropagacionCambios::NomAsgCambiado(bool modificado) {
  if (GuardiaComun()) return false;
  TablaDatos& t = dm_.TablaNomAsg;
  if (modificado && t.Active() && t->modified()) {
    m_.DatosModificados = 1;
    tablas_.CambiosPendientes = 1;
    const long long id = t->row().asInt("ID");
    if (id >= 0 && id < MaxNomAsg) {
      const int slot = static_cast<int>(id);
      // The tables that named the subject by its code until now follow it.
      const std::string antiguo(text::fieldView(m_.ListaNomAsg[slot].Abrev));
      tablas_.LeerRegNomAsg(slot);
      auto copiando = dm_.Copiando();
      RenombrarReferencias(TipoCodigo::NomAsg, slot, antiguo);
    }
  }
  return true;
}

// ---------------------------------------------------------------- teachers, groups, rooms

void PropagacionCambios::FiltrarRecurso(TipoRecurso tipo) {
  TablaDatos& registro = *tablas_.TablaMaestra;
  TablaDatos& estruct = dm_.TablaAsigEstruct;
  estruct.SetFiltrado(false);
  const bool vacia = !registro.Active() || registro->rowCount() == 0;
  estruct.SetFiltro(FiltroRecurso(tipo, vacia ? std::string() : registro->row().asString("ABREV"), vacia).Predicado);
  estruct.SetFiltrado(true);
}

void PropagacionCambios::RenumerarVisibles(TablaDatos& t) {
  if (!t.Active() || t->rowCount() == 0) return;
  tablas_.Enlace().DesactivarControles(t);
  Renumerar(t);
  tablas_.Enlace().ActivarControles(t);
}

bool PropagacionCambios::RecursoCambiado(TipoRecurso tipo, bool modificado) {
  TablaDatos& registro = Registro(tipo);
  if (tablas_.TablaMaestra != &registro) return false;
  if (GuardiaComun() || Insertando(registro)) return false;
  // 1, 2. The lower grid shows the record's lines, numbered 1, 2, 3 ...
  FiltrarRecurso(tipo);
  RenumerarVisibles(dm_.TablaAsigEstruct);
  // 3, 4. The solution view follows, unless it is the one moving the grids.
  if (dm_.Sincronizando) return false;
  if ((registro->row().asString("ABREV") != "*" || tipo == TipoRecurso::Grupo) && Sincronizar) Sincronizar();
  // 5. Keys, when pending.
  AsignaClav(m_, prep_);
  // 6. A modified row goes into its slot and its new name into the lines.
  if (modificado && registro->modified()) {
    const long long id = registro->row().asInt("ID");
    if (id >= 0 && id < Modelo::MaxRecursos(tipo)) {
      auto copiando = dm_.Copiando();
      m_.DatosModificados = 1;
      tablas_.CambiosPendientes = 1;
      // The lines that named the record by its code until now follow it.
      const std::string antiguo(text::fieldView(m_.Lista(tipo)[id].Abrev));
      switch (tipo) {
        case TipoRecurso::Profe: {
          const std::string depart(text::fieldView(m_.ListaProfes[id].Depart));
          // A daily maximum lowered under what the teacher already has.
          Vigilar([t = static_cast<int32_t>(id)](const TSesion& x) { return ProfesorEfectivo(x) == t; },
                  [&] { tablas_.LeerRegProf(static_cast<int>(id)); });
          // A department renamed takes its planning lines along.
          if (SeguirDepartamento(m_, depart, text::fieldView(m_.ListaProfes[id].Depart))) tablas_.CargarAsigDepart();
          break;
        }
        case TipoRecurso::Grupo:
          tablas_.LeerRegGrup(static_cast<int>(id));
          break;
        case TipoRecurso::Aula:
          tablas_.LeerRegAula(static_cast<int>(id));
          break;
      }
      RenombrarReferencias(CodigoDe(tipo), static_cast<int>(id), antiguo);
      // The solution view names the record by the code it has now.
      if (antiguo != text::fieldView(m_.Lista(tipo)[id].Abrev) && Sincronizar) Sincronizar();
    }
    RenumerarVisibles(dm_.TablaAsigEstruct);
  }
  // 7. Another record than last time: the page's controls follow it.
  const long reg = registro->recordNumber();
  long& anterior = RegistroAnterior(tipo);
  if (reg == anterior) return false;
  anterior = reg;
  return true;
}

void PropagacionCambios::RenombrarReferencias(TipoCodigo tipo, int slot, std::string_view antiguo) {
  const bool aula = tipo == TipoCodigo::Aula && antiguo != CodigoDeRegistro(m_, tipo, slot);
  const ColocacionLineas previa = aula ? Colocacion(m_) : ColocacionLineas{};
  const CodigoRenombrado r = RenombrarCodigo(m_, tipo, slot, antiguo);
  if (const std::string nuevo(CodigoDeRegistro(m_, tipo, slot));
      CodigoRenombradoFuera && nuevo != antiguo && CodigoDelRegistro(m_, tipo, slot, antiguo))
    CodigoRenombradoFuera(tipo, antiguo, nuevo);
  if (r.Lineas) {
    tablas_.CargarAsig();
    if (tipo != TipoCodigo::NomAsg && tablas_.TablaMaestra) {
      dm_.TablaAsigEstruct.Open();
      FiltrarRecurso(RecursoDe(tipo));
    }
  }
  if (r.AsigProf) tablas_.CargarAsigProf();
  if (r.AsigDepart || r.AsigProf) tablas_.CargarAsigDepart();
  if (r.Tutores) tablas_.CargarGrup();
  // The lines take their records again; a room renamed may leave a line's
  // pattern with no room at all.
  if (r.Algo() || aula) {
    m_.ClavesPendientes = 1;
    AsignaClav(m_, prep_);
  }
  // A room renamed out of a line's pattern is no longer the line's: the
  // sessions placed in it leave the timetable, named, and the sessions of a
  // pattern left with no room have none.
  if (aula && SesionesSegunAulasDeLineas(m_) > 0) {
    if (SesionesRehechas) SesionesRehechas();
    const std::vector<SesionesQuitadas> quitadas = Quitadas(previa, Colocacion(m_));
    if (!quitadas.empty() && AvisarQuitadas) AvisarQuitadas(quitadas);
  }
}

// ---------------------------------------------------------------- lines, subjects of teachers

void PropagacionCambios::LineaCambiada(TablaDatos& t, bool suya) {
  if (GuardiaComun() || Insertando(t)) return;
  if (!suya || t->rowCount() == 0 || !t->modified()) return;
  m_.DatosModificados = 1;
  tablas_.RegistrosCambiados = 1;
  tablas_.CambiosPendientes = 1;
  const long long id = t->row().asInt("ID");
  if (id < 0 || id >= MaxAsig) return;
  const int slot = static_cast<int>(id);
  CambioLinea c;
  c.Slot = slot;
  c.Antes = *DameAsig(m_, slot);
  auto leer = [&] {
    TablaDatos* antes = tablas_.TablaActual;
    tablas_.TablaActual = &t;
    tablas_.LeerRegAsig(slot);
    tablas_.TablaActual = antes;
  };
  // In a batch the sessions are built again when it closes, and watched then.
  if (lotes_ > 0) {
    leer();
    LineasEditadas({std::move(c)});
    return;
  }
  // Watched from before the row is read: the line's own cells count as they
  // were.
  std::vector<CambioLinea> cambios{std::move(c)};
  Vigilar(SesionesDe(cambios), [&] {
    leer();
    RehacerSesiones(std::move(cambios));
  });
}

void PropagacionCambios::Vigilar(const FiltroSesiones& filtro, const std::function<void()>& cambio,
                                 const std::vector<Incumplimiento>& yaHabia) {
  if (!AvisarIncumplidas) {
    cambio();
    return;
  }
  // Only placed sessions break a rule: with none of them placed there is
  // nothing to compare. A session placed by the change itself (a line pasted
  // or recovered onto its old cells) is judged after it.
  auto colocadas = [&] {
    const int ultima = std::min<int>(m_.UltimaSesion, MaxSesiones - 1);
    for (int i = 0; m_.Reservado() && i <= ultima; ++i)
      if (m_.ListaSesiones[i].Inicio >= 0 && filtro(m_.ListaSesiones[i])) return true;
    return false;
  };
  std::vector<Incumplimiento> antes = colocadas() ? Incumplimientos(m_, filtro) : std::vector<Incumplimiento>{};
  JuntarIncumplimientos(antes, yaHabia);
  cambio();
  if (!colocadas()) return;
  const std::vector<Incumplimiento> nuevos = NuevosIncumplimientos(antes, Incumplimientos(m_, filtro));
  if (!nuevos.empty()) AvisarIncumplidas(nuevos);
}

bool SesionesAfectadas(const TAsig& a, const TAsig& d) {
  auto igual = [](const auto& x, const auto& y) { return text::fieldView(x) == text::fieldView(y); };
  bool aulas = true;
  for (int k = 0; k < 5; ++k) aulas = aulas && igual(a.Aula[k], d.Aula[k]);
  return !(a.Id == d.Id && a.IndNomAsg == d.IndNomAsg && a.IndGrupo == d.IndGrupo && a.IndProfe == d.IndProfe &&
           a.IndAula == d.IndAula && igual(a.Asig, d.Asig) && igual(a.Grup, d.Grup) && igual(a.Prof, d.Prof) && aulas &&
           igual(a.NHoras, d.NHoras) && igual(a.Sesi, d.Sesi) && igual(a.SesiCon, d.SesiCon) && a.NCon == d.NCon &&
           a.NConFlex == d.NConFlex && a.NivelCon == d.NivelCon && a.Tipo == d.Tipo && a.NAlum == d.NAlum &&
           a.Edificio == d.Edificio);
}

std::map<int32_t, TAsig> LineasEnUso(const Modelo& m) {
  std::map<int32_t, TAsig> v;
  for (int i = 0; m.Reservado() && i < std::min<int>(m.NumAsig, MaxAsig); ++i)
    if (m.ListaAsig[i].Id != VACIO) v.emplace(i, m.ListaAsig[i]);
  return v;
}

std::vector<CambioLinea> CambiosDeLineas(const Modelo& m, const std::map<int32_t, TAsig>& antes) {
  std::vector<CambioLinea> v;
  for (int i = 0; m.Reservado() && i < std::min<int>(m.NumAsig, MaxAsig); ++i) {
    const TAsig& a = m.ListaAsig[i];
    if (a.Id == VACIO) continue;
    const auto it = antes.find(i);
    if (it != antes.end() && !SesionesAfectadas(it->second, a)) continue;
    CambioLinea c;
    c.Slot = i;
    if (it != antes.end()) c.Antes = it->second;
    v.push_back(std::move(c));
  }
  return v;
}

void PropagacionCambios::LineaEditada(int slot, const TAsig& antes) {
  CambioLinea c;
  c.Slot = slot;
  c.Antes = antes;
  LineasEditadas({std::move(c)});
}

void PropagacionCambios::AbrirLote() {
  ++lotes_;
}

void PropagacionCambios::CerrarLote() {
  if (lotes_ > 0 && --lotes_ == 0 && !pendientes_.empty()) {
    std::vector<CambioLinea> cambios;
    cambios.swap(pendientes_);
    LineasEditadas(std::move(cambios));
  }
}

FiltroSesiones PropagacionCambios::SesionesDe(const std::vector<CambioLinea>& cambios) {
  std::set<int32_t> slots;
  for (const CambioLinea& c : cambios)
    for (const int32_t s : {c.Slot, c.Antes.Id, c.SlotAnterior})
      if (s != VACIO) slots.insert(s);
  return [slots = std::move(slots)](const TSesion& x) { return slots.count(x.IndAsig) > 0; };
}

namespace {

// Whether the session array holds a real session, placed or not.
bool HaySesiones(const Modelo& m) {
  const int ultima = std::min<int>(m.UltimaSesion, MaxSesiones - 1);
  for (int i = 0; i <= ultima; ++i)
    if (SesionReal(m.ListaSesiones[i])) return true;
  return false;
}

// Takes off the timetable, block by block, the blocks of `lineas` that break a
// rule of the data (a forbidden cell or clause, a cut, their subject twice on
// a group's day, a teacher's daily maximum) other than those in `aceptadas`:
// a line that comes back goes back only where the rules allow, or where it
// stood as the user had left it. What is taken off is then named with the
// rest.
void QuitarIncumplidas(Modelo& m, const std::set<int32_t>& lineas, const std::vector<Incumplimiento>& aceptadas,
                       bool soloCeldasAula = false) {
  if (lineas.empty()) return;
  const FiltroSesiones suya = [&lineas](const TSesion& x) { return lineas.count(x.IndAsig) > 0; };
  const int porDia = m.CeldasDia();
  const int ultima = std::min<int>(m.UltimaSesion, MaxSesiones - 1);
  if (porDia <= 0) return;
  // The last placed block of the lines that `cumple` picks.
  auto ultimaSuya = [&](const std::function<bool(const TSesion&)>& cumple) {
    int32_t elegida = -1;
    for (int i = 0; i <= ultima; ++i) {
      const TSesion& x = m.ListaSesiones[i];
      if (SesionReal(x) && x.Inicio >= 0 && suya(x) && cumple(x)) elegida = i;
    }
    return elegida;
  };
  for (int vuelta = 0; vuelta <= ultima; ++vuelta) {
    int32_t quitar = -1;
    for (const Incumplimiento& b : NuevosIncumplimientos(aceptadas, Incumplimientos(m, suya))) {
      if (soloCeldasAula && (b.Regla != ReglaIncumplida::CeldaProhibida || b.Dueno != DuenoRegla::Aula)) continue;
      if (b.Sesion >= 0 && b.Sesion <= ultima && suya(m.ListaSesiones[b.Sesion])) {
        quitar = b.Sesion;
      } else if (b.Regla == ReglaIncumplida::HorasDiaProfesor) {
        quitar = ultimaSuya([&](const TSesion& x) {
          return ProfesorEfectivo(x) == b.Indice && x.Inicio / porDia == b.Celda && x.Tipo != 'G';
        });
      } else if (b.Regla == ReglaIncumplida::MateriaRepetida && b.Sesion >= 0 && b.Sesion <= ultima) {
        // The other block of the pair stood there first: the one that comes
        // back leaves.
        const TSesion& o = m.ListaSesiones[b.Sesion];
        quitar = ultimaSuya([&](const TSesion& x) {
          return GrupoEfectivo(x) == b.Indice && x.IndNomAsg == o.IndNomAsg && x.Inicio / porDia == b.Celda / porDia;
        });
      }
      if (quitar >= 0) break;
    }
    if (quitar < 0) return;
    QuitarDelHorario(m, quitar);
  }
}

}  // namespace

void PropagacionCambios::LineasEditadas(std::vector<CambioLinea> cambios) {
  if (lotes_ > 0) {
    // A line edited twice in the batch keeps what it was before the first.
    for (CambioLinea& c : cambios) {
      auto mismo = [&](const CambioLinea& p) { return p.Slot == c.Slot; };
      if (std::none_of(pendientes_.begin(), pendientes_.end(), mismo)) pendientes_.push_back(std::move(c));
    }
    return;
  }
  // The sessions of every edited line, in their slots or in the ones they
  // had, are watched over the one rebuild: whatever road the edit came by,
  // what it leaves newly broken is named. The line a duplicate keeps left
  // only to come back where it stood: what it broke then is not new.
  std::vector<Incumplimiento> yaHabia;
  for (const CambioLinea& c : cambios)
    if (!c.Vuelve && !c.Anteriores.empty()) JuntarIncumplimientos(yaHabia, c.Incumplidas);
  const auto rehacer = [&] { RehacerSesiones(std::move(cambios)); };
  Vigilar(SesionesDe(cambios), rehacer, yaHabia);
}

std::vector<int32_t> PropagacionCambios::ConectadasQueCambian() const {
  std::set<int> conexiones;
  for (const auto& [slot, a] : dm_.LineasApartadas())
    for (const int32_t n : {a.NCon, a.NConFlex})
      if (NumeroConexion(n) >= 0) conexiones.insert(NumeroConexion(n));
  std::vector<int32_t> v;
  if (conexiones.empty() || !m_.Reservado()) return v;
  for (const int32_t l : LineasConOtrasSesiones(m_)) {
    const TAsig& a = m_.ListaAsig[l];
    if (conexiones.count(NumeroConexion(a.NCon)) > 0 || conexiones.count(NumeroConexion(a.NConFlex)) > 0)
      v.push_back(l);
  }
  return v;
}

void PropagacionCambios::LineasApartadas() {
  if (lotes_ > 0) return;
  std::vector<int32_t> conectadas = ConectadasQueCambian();
  if (conectadas.empty()) {
    dm_.TomarLineasApartadas();
    return;
  }
  conectadas_ = std::move(conectadas);
  std::vector<CambioLinea> cambios;
  for (const auto& [slot, a] : dm_.LineasApartadas()) {
    CambioLinea c;
    c.Slot = slot;
    c.Antes = a;
    cambios.push_back(std::move(c));
  }
  LineasEditadas(std::move(cambios));
}

void PropagacionCambios::RehacerSesiones(std::vector<CambioLinea> cambios) {
  std::optional<std::vector<int32_t>> yaVistas = std::exchange(conectadas_, std::nullopt);
  if (!m_.Reservado()) return;
  for (const int32_t l : yaVistas ? *yaVistas : ConectadasQueCambian()) {
    if (std::any_of(cambios.begin(), cambios.end(), [&](const CambioLinea& c) { return c.Slot == l; })) continue;
    CambioLinea c;
    c.Slot = l;
    c.Antes = m_.ListaAsig[l];
    c.Intacta = true;
    cambios.push_back(std::move(c));
  }
  dm_.TomarLineasApartadas();
  OpcionesRegenerar o;
  o.Avisar = false;
  bool afectada = false, anterioresColocadas = false;
  for (CambioLinea& c : cambios) {
    const TAsig* a = DameAsig(m_, c.Slot);
    if (!a || c.Intacta) continue;
    const bool movida = c.SlotAnterior != VACIO && c.SlotAnterior != c.Slot;
    afectada = afectada || movida || !c.Anteriores.empty() || SesionesAfectadas(c.Antes, *a);
    o.LineasEditadas.push_back(c.Slot);
    if (movida) o.LineasMovidas.push_back({c.SlotAnterior, c.Slot});
    for (const TSesion& x : c.Anteriores) anterioresColocadas = anterioresColocadas || x.Inicio >= 0;
    o.SesionesAnteriores.insert(o.SesionesAnteriores.end(), c.Anteriores.begin(), c.Anteriores.end());
  }
  // A data set whose sessions were never built has nothing to keep: the
  // next run builds them. Sessions built before, placed or not, follow the
  // lines they come from (a line edited while nothing stands on the
  // timetable).
  if (!afectada || (!anterioresColocadas && !m_.HaySolucion && !HaySesiones(m_))) return;
  // What stood on the timetable, under the slots the lines have now, and
  // what a line that comes back had.
  ColocacionLineas previa = Colocacion(m_);
  for (const auto& [antiguo, nuevo] : o.LineasMovidas) {
    if (auto it = previa.Inicios.find(antiguo); it != previa.Inicios.end()) {
      auto inicios = std::move(it->second);
      previa.Inicios.erase(it);
      previa.Inicios[nuevo] = std::move(inicios);
    }
    if (auto it = previa.SinColocar.find(antiguo); it != previa.SinColocar.end()) {
      const int n = it->second;
      previa.SinColocar.erase(it);
      previa.SinColocar[nuevo] = n;
    }
  }
  const ColocacionLineas vueltas = Colocacion(o.SesionesAnteriores.data(), int(o.SesionesAnteriores.size()));
  for (const auto& [linea, inicios] : vueltas.Inicios) {
    auto& v = previa.Inicios[linea];
    v.insert(v.end(), inicios.begin(), inicios.end());
    std::sort(v.begin(), v.end());
  }
  for (const auto& [linea, n] : vueltas.SinColocar) previa.SinColocar[linea] += n;

  m_.ClavesPendientes = 1;  // the lines' names are resolved again
  // The session kept aside is found again among the new ones.
  SesionRecordada guardada = RecordarSesion(m_, m_.SesionEditada);
  for (const auto& [antiguo, nuevo] : o.LineasMovidas)
    if (guardada.Linea == antiguo) guardada.Linea = nuevo;
  TrabajoNumeracion trabajo;
  const bool rehechas = Regenerar(m_, prep_, trabajo, nullptr, o) == 1;
  if (!rehechas) {
    // The sessions could not be built again: those of the edited lines leave
    // the timetable, so that none stands where its line no longer says.
    const int ultima = std::min<int>(m_.UltimaSesion, MaxSesiones - 1);
    for (const CambioLinea& c : cambios)
      for (int i = 0; i <= ultima; ++i) {
        const TSesion& x = m_.ListaSesiones[i];
        const bool suya = x.IndAsig == c.Slot || (c.Antes.Id != VACIO && x.IndAsig == c.Antes.Id) ||
                          (c.SlotAnterior != VACIO && x.IndAsig == c.SlotAnterior);
        if (suya && x.Inicio >= 0) QuitarDelHorario(m_, i);
      }
  }
  if (rehechas) {
    // A recovered line keeps only the breaks it had when it left, and names
    // them; a pasted line or a duplicate's copy, put back in room cells made
    // forbidden since as it stood, keeps only those it had then.
    std::set<int32_t> vuelven, otras;
    std::vector<Incumplimiento> aceptadas, aceptadasOtras;
    for (const CambioLinea& c : cambios) {
      if (c.Anteriores.empty()) continue;
      (c.Vuelve ? vuelven : otras).insert(c.Slot);
      JuntarIncumplimientos(c.Vuelve ? aceptadas : aceptadasOtras, c.Incumplidas);
    }
    QuitarIncumplidas(m_, vuelven, aceptadas);
    QuitarIncumplidas(m_, otras, aceptadasOtras, true);
    // What it keeps against the rules, as it stood when it left, is named.
    if (!vuelven.empty() && AvisarIncumplidas) {
      const std::vector<Incumplimiento> quedan =
          Incumplimientos(m_, [&vuelven](const TSesion& x) { return vuelven.count(x.IndAsig) > 0; });
      if (!quedan.empty()) AvisarIncumplidas(quedan);
    }
  }
  // The old session numbers mean nothing now, but for the one kept aside.
  if (rehechas) m_.SesionEditada = SesionRecordadaAhora(m_, guardada);
  m_.SesionActual = -1;
  if (SesionesRehechas) SesionesRehechas();
  const ColocacionLineas despues = Colocacion(m_);
  std::vector<SesionesQuitadas> quitadas = Quitadas(previa, despues);
  // A placed line whose pattern now makes no session at all ("Sesiones"
  // emptied) leaves the timetable whole with the edit: its classes are
  // named. (Fewer sessions asked for keep what still fits, in silence.)
  for (const CambioLinea& c : cambios) {
    const TAsig* a = DameAsig(m_, c.Slot);
    if (!a || a->Id == VACIO) continue;
    // A line whose data did not change loses no class unnamed: each cell it
    // left, whether its session is unplaced or no longer made.
    if (c.Intacta) {
      const auto antes = previa.Inicios.find(c.Slot);
      const auto ahora = despues.Inicios.find(c.Slot);
      if (antes == previa.Inicios.end()) continue;
      std::multiset<int32_t> quedan;
      if (ahora != despues.Inicios.end()) quedan.insert(ahora->second.begin(), ahora->second.end());
      SesionesQuitadas q{c.Slot, 0, {}};
      for (const int32_t inicio : antes->second)
        if (auto it = quedan.find(inicio); it != quedan.end())
          quedan.erase(it);
        else
          q.Inicios.push_back(inicio);
      q.Sesiones = static_cast<int>(q.Inicios.size());
      std::erase_if(quitadas, [&](const SesionesQuitadas& x) { return x.Linea == c.Slot; });
      if (!q.Inicios.empty()) quitadas.push_back(std::move(q));
      continue;
    }
    if (std::any_of(quitadas.begin(), quitadas.end(), [&](const SesionesQuitadas& q) { return q.Linea == c.Slot; }))
      continue;
    const auto antes = previa.Inicios.find(c.Slot);
    if (antes == previa.Inicios.end() || antes->second.empty()) continue;
    const auto ahora = despues.Inicios.find(c.Slot);
    const auto sinColocar = despues.SinColocar.find(c.Slot);
    if ((ahora != despues.Inicios.end() && !ahora->second.empty()) ||
        (sinColocar != despues.SinColocar.end() && sinColocar->second > 0))
      continue;
    quitadas.push_back({c.Slot, static_cast<int>(antes->second.size()), antes->second});
  }
  if (!quitadas.empty() && AvisarQuitadas) AvisarQuitadas(quitadas);
}

void PropagacionCambios::AsigProfCambiada(bool suya) {
  if (dm_.CopiandoTablas || dm_.Comprobando) return;
  TablaDatos& t = dm_.TablaAsigProf;
  if (!suya || !t->modified()) return;
  m_.DatosModificados = 1;
  tablas_.RegistrosCambiados = 1;
  tablas_.CambiosPendientes = 1;
  const long long id = t->row().asInt("ID");
  if (id >= 0 && id < MaxAsigProf) tablas_.LeerRegAsigProf(static_cast<int>(id));
}

// ---------------------------------------------------------------- connections

bool PropagacionCambios::ConexCambiada(const std::string& campoOrden) {
  if (!tablas_.TablaMaestra || GuardiaComun()) return false;
  if (!dm_.TablaConex.Active() || dm_.TablaConex->rowCount() == 0) return false;
  FiltrarLineasConex(campoOrden);
  AsignaClav(m_, prep_);
  return true;
}

bool PropagacionCambios::FiltrarLineasConex(const std::string& campoOrden) {
  if (!dm_.TablaConex.Active() || dm_.TablaConex->rowCount() == 0) return false;
  TablaDatos& estruct = dm_.TablaAsigEstruct;
  estruct.SetFiltrado(false);
  const std::string a = dm_.TablaConex->row().asString("ABREV");
  const int n = std::atoi(a.c_str());
  const bool flexible = n > 0 && n < MAX_CONEXIONES && m_.ListaConexiones[n].TipoDistrib != 0;
  estruct.SetFiltro(FiltroConexion(a, flexible).Predicado);
  estruct.SetFiltrado(true);
  OrdenarPor(estruct, campoOrden);
  estruct->first();
  RenumerarVisibles(estruct);
  estruct->first();
  if (ConexFiltrada) ConexFiltrada();
  return true;
}

}  // namespace vardes
