#include "entry/propagacion.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/medidas.h"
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

bool RenombrarRecursoEnLineas(Modelo& m, TipoRecurso tipo, int slot) {
  if (slot < 0 || slot >= Modelo::MaxRecursos(tipo)) return false;
  const std::string_view abrev = text::fieldView(m.Lista(tipo)[slot].Abrev);
  bool cambio = false;
  for (int i = 0; i < NumAsig(m); ++i) {
    TAsig& a = *DameAsig(m, i);
    if (a.Id == VACIO) continue;
    switch (tipo) {
      case TipoRecurso::Profe:
        if (a.IndProfe == slot) cambio = Copiar(a.Prof, abrev) || cambio;
        break;
      case TipoRecurso::Grupo:
        if (a.IndGrupo == slot) cambio = Copiar(a.Grup, abrev) || cambio;
        break;
      case TipoRecurso::Aula: {
        if (a.IndAula != slot) break;
        // The line's only room may stand in any of the five fields: that one
        // takes the new name, so the line keeps one room.
        auto* campo = std::find_if(std::begin(a.Aula), std::end(a.Aula), [](const auto& aula) { return aula[0] != 0; });
        if (campo == std::end(a.Aula)) campo = std::begin(a.Aula);
        cambio = Copiar(*campo, abrev) || cambio;
        break;
      }
    }
  }
  return cambio;
}

bool RenombrarProfeEnAsigProf(Modelo& m, int slot) {
  if (slot < 0 || slot >= MaxProfes) return false;
  const std::string_view abrev = text::fieldView(m.ListaProfes[slot].Abrev);
  bool cambio = false;
  for (int i = 0; i < NumAsigProf(m); ++i) {
    TAsigProf& p = m.ListaAsigProf[i];
    if (p.Id == VACIO) continue;
    for (int k = 0; k < NUM_PR; ++k)
      if (p.IndProfes[k] == slot) cambio = Copiar(p.Pr[k], abrev) || cambio;
  }
  return cambio;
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

}  // namespace vardes
