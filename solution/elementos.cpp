#include "solution/elementos.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/colocacion.h"
#include "core/medidas.h"
#include "generation/anillo.h"
#include "generation/edicion.h"
#include "platform/text.h"
#include "solution/conf_celda.h"

namespace vardes {

namespace {

std::string Contado(const char* texto, uint8_t lon, std::size_t tam) {
  const std::size_t n = std::min<std::size_t>(lon, tam);
  return std::string(texto, strnlen(texto, n));
}

template <std::size_t N>
void Poner(std::string& out, const char (&campo)[N]) {
  out.assign(text::fieldView(campo));
}

void PonerNumero(std::string& out, long v) {
  char b[24];
  std::snprintf(b, sizeof b, "%ld", v);
  out = b;
}

bool Real(int v, int n) {
  return v >= 0 && v < n;
}

// The groups and students of the classes of one teacher that start with the
// session: the ring members with the session's teacher field and a group.
void Acumulados(const Modelo& m, const TSesion& x, int s, std::string* grupos, long* alumnos) {
  anillo::Recorrer(m, s, [&](int i) {
    const TSesion& y = m.ListaSesiones[i];
    if (y.IndProfe != x.IndProfe || y.Inicio != x.Inicio || !Real(y.IndGrupo, m.NumGrupos)) return;
    if (grupos) {
      if (!grupos->empty()) *grupos += ',';
      *grupos += text::fieldView(m.ListaGrupos[y.IndGrupo].Grupo(), TRecurso::LON_GRUPO);
    }
    if (alumnos && Real(y.IndAsig, MaxAsig)) *alumnos += m.ListaAsig[y.IndAsig].NAlum;
  });
}

// Elements that do not need a session.
bool TextoDeCelda(const ContextoElemento& c, int codigo, std::string& out) {
  const Modelo& m = *c.M;
  switch (codigo) {
    case ElemPref:
      if (c.Linea != 0 || !c.Marcas) return false;
      out.assign(1, c.Marcas[std::clamp(c.Dia * m.CeldasDia() + c.Franja, 0, MAX_CELDAS - 1)]);
      return true;
    case ElemHora: {
      if (c.Linea != 0) return false;
      const int fila = c.Franja + (c.SegundaParte && !c.Portapapeles ? 1 : 0);
      // Past the last half-hour row (the end of a twenty-hour day) nothing is shown.
      if (fila < 0 || fila >= NUM_TEXTOS_HORAS) return false;
      const TTextoHora& t = c.Cfg->TextosHoras[fila];
      out = InicioFila(t);
      return true;
    }
    case ElemHorD:
      if (c.Linea != 0 || c.Portapapeles || c.Dia < 0 || c.Dia >= MAX_DIAS || c.Franja < 0 ||
          c.Franja >= NUM_TEXTOS_HORAS)
        return false;
      Poner(out, c.Cfg->TextosCeldas[c.Dia][c.Franja]);
      return true;
    default:
      return false;
  }
}

}  // namespace

int EntidadDeSesion(const TSesion& x, TipoRecurso tipo) {
  switch (tipo) {
    case TipoRecurso::Profe:
      return ProfesorEfectivo(x);
    case TipoRecurso::Aula:
      return AulaEfectiva(x);
    default:
      return GrupoEfectivo(x);
  }
}

int MenorDelAnillo(const Modelo& m, int s) {
  int menor = s;
  anillo::Recorrer(m, s, [&](int i) { menor = std::min(menor, i); });
  return menor;
}

int MinutosFila(const TTextoHora& t) {
  long long v = 0;
  return text::parseInt(Contado(t.Minutos, t.LonMinutos, sizeof t.Minutos), v) ? static_cast<int>(v) : 0;
}

std::string InicioFila(const TTextoHora& t) {
  return Contado(t.Inicio, t.LonInicio, sizeof t.Inicio);
}

int MinutosSesion(const ContextoElemento& c, int s) {
  const Modelo& m = *c.M;
  const int n = std::min(m.CeldasDia(), NUM_TEXTOS_HORAS);
  if (!Real(c.Entidad, m.NumRecursos(c.Tipo)) || c.Franja < 0 || c.Franja >= n) return 0;
  const int32_t* capa0 = m.Lista(c.Tipo)[c.Entidad].Ocupacion + std::ptrdiff_t{c.Dia} * m.CeldasDia();
  const int paso = m.MediasHoras ? 1 : 2;
  const int propia = capa0[c.Franja] == s ? c.Franja : c.Franja + 1;
  // The run is compared with the classes that start at the session's own
  // half-slot; a session longer than a unit goes on in the next ones.
  const int referencia = c.Dia * m.CeldasDia() + propia;
  int minutos = 0;
  for (int k = propia; k < n; k += paso) {
    if (capa0[k] != s && !CeldasIguales(m, s, capa0[k], referencia, c.Dia * m.CeldasDia() + k, c.Tipo, c.Entidad))
      break;
    minutos += MinutosFila(c.Cfg->TextosHoras[k]);
  }
  return minutos;
}

namespace {

// What a session's elements are read from: its subject line and its
// effective subject, teacher, group and room, each null when out of range.
struct FuentesSesion {
  const TAsig* linea;
  const TNomAsg* nom;
  const TRecurso *p, *g, *a;
};

FuentesSesion FuentesDe(const Modelo& m, const TSesion& x) {
  const int materia = Real(x.IndNomAsg, m.NumNomAsg) ? x.IndNomAsg : -1;
  const int profe = Real(ProfesorEfectivo(x), m.NumProfes) ? ProfesorEfectivo(x) : -1;
  const int grupo = Real(GrupoEfectivo(x), m.NumGrupos) ? GrupoEfectivo(x) : -1;
  const int aula = Real(AulaEfectiva(x), m.NumAulas) ? AulaEfectiva(x) : -1;
  return {Real(x.IndAsig, MaxAsig) ? &m.ListaAsig[x.IndAsig] : nullptr,
          materia >= 0 ? &m.ListaNomAsg[materia] : nullptr, profe >= 0 ? &m.ListaProfes[profe] : nullptr,
          grupo >= 0 ? &m.ListaGrupos[grupo] : nullptr, aula >= 0 ? &m.ListaAulas[aula] : nullptr};
}

// The subject's abbreviations and name.
bool TextoMateria(const TNomAsg* nom, int codigo, std::string& out) {
  if (!nom) return false;
  if (codigo == ElemAs4) Poner(out, nom->Abrev);
  if (codigo == ElemAs8) Poner(out, nom->Abrev8);
  if (codigo == ElemAs40) Poner(out, nom->Nombre);
  return true;
}

// The teacher's abbreviation, name and department.
bool TextoProfe(const TRecurso* p, int codigo, std::string& out) {
  if (!p) return false;
  if (codigo == ElemPr4) Poner(out, p->Abrev);
  if (codigo == ElemPr40) Poner(out, p->Nombre);
  if (codigo == ElemDep) Poner(out, p->Depart);
  return true;
}

// The group's abbreviation, shift, level, course, department and letter; the
// letter, accumulated, lists the groups of the teacher's classes starting
// with the session.
bool TextoGrupo(const ContextoElemento& c, const TSesion& x, int s, const TRecurso* g, int codigo, std::string& out) {
  if (codigo == ElemGru && c.Acumular) {
    Acumulados(*c.M, x, s, &out, nullptr);
    return true;
  }
  if (!g) return false;
  switch (codigo) {
    case ElemGr:
      Poner(out, g->Abrev);
      break;
    case ElemTur:
      out = text::fieldView(g->Turno(), TRecurso::LON_TURNO);
      break;
    case ElemNiv:
      out = text::fieldView(g->Nivel(), TRecurso::LON_NIVEL_G);
      break;
    case ElemCur:
      out = text::fieldView(g->Curso(), TRecurso::LON_CURSO_G);
      break;
    case ElemDG:
      Poner(out, g->Depart);
      break;
    case ElemGru:
      out = text::fieldView(g->Grupo(), TRecurso::LON_GRUPO);
      break;
    default:
      break;
  }
  return true;
}

// The room's abbreviation and name.
bool TextoAula(const TRecurso* a, int codigo, std::string& out) {
  if (!a) return false;
  if (codigo == ElemAu4) Poner(out, a->Abrev);
  if (codigo == ElemAu40) Poner(out, a->Nombre);
  return true;
}

// The elements of the subject line, always shown (empty when unknown): the
// building (the line's, else the room's), the connection and the students
// (accumulated over the teacher's classes starting with the session).
bool TextoLinea(const ContextoElemento& c, const TSesion& x, int s, const FuentesSesion& f, int codigo,
                std::string& out) {
  switch (codigo) {
    case ElemEdif:
      if (f.linea && f.linea->Edificio)
        out.assign(1, f.linea->Edificio);
      else if (f.a && f.a->Edificio()[0])
        out.assign(1, f.a->Edificio()[0]);
      return true;
    case ElemCon:
      if (f.linea && f.linea->NCon != static_cast<int16_t>(VACIO)) PonerNumero(out, f.linea->NCon);
      return true;
    case ElemNAI: {
      long alumnos = 0;
      if (c.Acumular)
        Acumulados(*c.M, x, s, nullptr, &alumnos);
      else if (f.linea)
        alumnos = f.linea->NAlum;
      if (alumnos != 0) PonerNumero(out, alumnos);
      return true;
    }
    default:
      return false;
  }
}

// The session's length in minutes, on the first line only.
bool TextoDuracion(const ContextoElemento& c, int s, std::string& out) {
  if (c.Linea != 0) return false;
  char b[32];
  std::snprintf(b, sizeof b, "[%dm]", MinutosSesion(c, s));
  out = b;
  return true;
}

}  // namespace

bool TextoElementoCelda(const ContextoElemento& c, int codigo, int s, std::string& out) {
  out.clear();
  const Modelo& m = *c.M;
  // An empty line shows only the availability mark.
  if (s < 0) return codigo == ElemPref && TextoDeCelda(c, codigo, out);
  if (codigo == ElemPref || codigo == ElemHora || codigo == ElemHorD) return TextoDeCelda(c, codigo, out);
  if (s > m.UltimaSesion) return false;
  const TSesion& x = m.ListaSesiones[s];
  const FuentesSesion f = FuentesDe(m, x);
  switch (codigo) {
    case ElemDura:
      return TextoDuracion(c, s, out);
    case ElemAs4:
    case ElemAs8:
    case ElemAs40:
      return TextoMateria(f.nom, codigo, out);
    case ElemPr4:
    case ElemPr40:
    case ElemDep:
      return TextoProfe(f.p, codigo, out);
    case ElemGr:
    case ElemTur:
    case ElemNiv:
    case ElemCur:
    case ElemDG:
    case ElemGru:
      return TextoGrupo(c, x, s, f.g, codigo, out);
    case ElemAu4:
    case ElemAu40:
      return TextoAula(f.a, codigo, out);
    default:
      return TextoLinea(c, x, s, f, codigo, out);
  }
}

}  // namespace vardes
