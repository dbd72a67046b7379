#include "core/incumplimientos.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "core/busquedas.h"
#include "core/colocacion.h"
#include "core/cuadros.h"
#include "core/preferencias.h"
#include "core/reglas.h"
#include "core/semana.h"
#include "platform/text.h"

namespace vardes {

namespace {

// The strings the cells are checked against, made once per record: the
// line's with its code merged, the others' with their code written over.
class Cuadros {
 public:
  explicit Cuadros(const Modelo& m) : m_(m) {}

  const char* Recurso(TipoRecurso t, int i) {
    auto& mapa = rec_[static_cast<std::size_t>(t) - 1];
    auto [it, nuevo] = mapa.try_emplace(i);
    if (nuevo) {
      it->second.assign(MAX_CELDAS, '.');
      CuadroReglasRecurso(m_, t, i, it->second.data());
    }
    return it->second.data();
  }
  const char* Linea(int l) {
    auto [it, nuevo] = lineas_.try_emplace(l);
    if (nuevo) {
      it->second.assign(MAX_CELDAS, '.');
      CuadroReglasLinea(m_, l, it->second.data());
    }
    return it->second.data();
  }

 private:
  const Modelo& m_;
  std::unordered_map<int, std::string> rec_[3];
  std::unordered_map<int, std::string> lineas_;
};

TipoRecurso TipoDe(DuenoRegla d) {
  return d == DuenoRegla::Grupo ? TipoRecurso::Grupo : d == DuenoRegla::Profe ? TipoRecurso::Profe : TipoRecurso::Aula;
}

std::string Codigo(const TRecurso& r) {
  return text::cp1252ToUtf8(text::fieldView(r.Abrev));
}

// "el grupo 1A", "el profesor PEP", "el aula A1", "la propia línea".
std::string DeQuien(const Modelo& m, DuenoRegla d, int32_t i) {
  switch (d) {
    case DuenoRegla::Linea:
      return "la propia línea";
    case DuenoRegla::Grupo:
      return "el grupo " + Codigo(m.ListaGrupos[i]);
    case DuenoRegla::Profe:
      return "el profesor " + Codigo(m.ListaProfes[i]);
    case DuenoRegla::Aula:
      return "el aula " + Codigo(m.ListaAulas[i]);
  }
  return {};
}

// The preference text of the rule's owner, as the panel shows it.
std::string TextoPref(const Modelo& m, DuenoRegla d, int32_t i) {
  const char* codigo = d == DuenoRegla::Linea ? m.ListaAsig[i].Pref : m.Lista(TipoDe(d))[i].Pref;
  char texto[128];
  PrefATexto(codigo, texto, sizeof texto);
  std::string t = text::cp1252ToUtf8(texto);
  for (char& c : t)
    if (c == '\r' || c == '\n') c = ' ';
  return t;
}

}  // namespace

bool Incumplimiento::operator<(const Incumplimiento& o) const {
  return std::tie(Dueno, Indice, Regla, Linea, Celda, Asignatura) <
         std::tie(o.Dueno, o.Indice, o.Regla, o.Linea, o.Celda, o.Asignatura);
}

int ClausulaRotaEnSpan(const Modelo& m, const TSesion& x, int celda, int largo) {
  if (!SesionReal(x) || celda < 0 || largo <= 0) return 0;
  const int32_t g = GrupoEfectivo(x), p = ProfesorEfectivo(x), a = AulaEfectiva(x);
  // 'x' first: days coded 'x' or 'z', incompatible ranges and free parts of
  // the day bind whatever their code; then 'p'.
  for (const char minimo : {'x', 'p'}) {
    const bool rota =
        (g >= 0 && EvaluarPref(m, m.ListaGrupos[g].Ocupacion, m.ListaGrupos[g].Pref, celda, minimo, largo, true) > 0) ||
        (p >= 0 && EvaluarPref(m, m.ListaProfes[p].Ocupacion, m.ListaProfes[p].Pref, celda, minimo, largo, true) > 0) ||
        (a >= 0 && EvaluarPref(m, m.ListaAulas[a].Ocupacion, m.ListaAulas[a].Pref, celda, minimo, largo, true) > 0) ||
        EvaluarPrefSesion(m, x, m.ListaAsig[x.IndAsig].Pref, celda, minimo, largo, true) > 0;
    if (rota) return minimo == 'x' ? 2 : 1;
  }
  return 0;
}

bool CruzaCorte(const int32_t (&cortes)[NUM_CORTES], int horas, int franja, int largo) {
  return PartesDia(cortes, horas).Cruza(franja, largo);
}

bool SobreCorte(const Modelo& m, const TSesion& x) {
  const int porDia = m.CeldasDia();
  return porDia > 0 && SesionReal(x) && x.Inicio >= 0 && x.Inicio < m.CeldasSemana() && x.PosBloque <= 0 &&
         CruzaCorte(m.Cortes, m.Horas, x.Inicio % porDia, LongitudComprobada(m, x));
}

std::vector<int32_t> BloquesSobreCortes(const Modelo& m, const int32_t (&cortes)[NUM_CORTES], int horas) {
  std::vector<int32_t> v;
  if (!m.Reservado() || m.CeldasDia() <= 0) return v;
  const int porDia = m.CeldasDia(), semana = m.CeldasSemana();
  const int ultima = std::min(m.UltimaSesion, MaxSesiones - 1);
  for (int i = 0; i <= ultima; ++i) {
    const TSesion& x = m.ListaSesiones[i];
    if (!SesionReal(x) || x.Inicio < 0 || x.Inicio >= semana || x.PosBloque > 0) continue;
    const int franja = x.Inicio % porDia, largo = LongitudComprobada(m, x);
    if (franja + largo <= 2 * horas && CruzaCorte(cortes, horas, franja, largo)) v.push_back(i);
  }
  return v;
}

std::vector<Incumplimiento> Incumplimientos(const Modelo& m, const FiltroSesiones& filtro) {
  std::vector<Incumplimiento> v;
  if (!m.Reservado() || m.CeldasDia() <= 0) return v;
  const int semana = m.CeldasSemana(), u = m.UnidadSesion(), porDia = m.CeldasDia();
  const int ultima = std::min(m.UltimaSesion, MaxSesiones - 1);
  Cuadros cuadros(m);
  std::vector<int32_t> profes;
  auto anotar = [&v](Incumplimiento x) {
    for (const Incumplimiento& y : v)
      if (y.MismaClave(x)) return;
    v.push_back(x);
  };
  for (int i = 0; i <= ultima; ++i) {
    const TSesion& x = m.ListaSesiones[i];
    if (!SesionReal(x) || x.Inicio < 0 || x.Inicio >= semana || (filtro && !filtro(x))) continue;
    const int bloque = x.Inicio - x.PosBloque * u;
    const int32_t g = GrupoEfectivo(x), p = ProfesorEfectivo(x), a = AulaEfectiva(x);
    if (p >= 0) profes.push_back(p);
    // The session's own cells, against each owner's string.
    const struct {
      DuenoRegla dueno;
      int32_t indice;
      const char* cuadro;
    } duenos[] = {{DuenoRegla::Linea, x.IndAsig, cuadros.Linea(x.IndAsig)},
                  {DuenoRegla::Grupo, g, g >= 0 ? cuadros.Recurso(TipoRecurso::Grupo, g) : nullptr},
                  {DuenoRegla::Profe, p, p >= 0 ? cuadros.Recurso(TipoRecurso::Profe, p) : nullptr},
                  {DuenoRegla::Aula, a, a >= 0 ? cuadros.Recurso(TipoRecurso::Aula, a) : nullptr}};
    const int fin = std::min(x.Inicio + std::max<int>(x.Duracion, 1), semana);
    for (const auto& d : duenos) {
      if (!d.cuadro) continue;
      for (int c = x.Inicio; c < fin; ++c)
        if (CodigoProhibido(d.cuadro[c])) {
          anotar({ReglaIncumplida::CeldaProhibida, d.dueno, d.indice, x.IndAsig, bloque, i, 0, -1});
          break;
        }
    }
    // A block's clauses, judged once over its whole span from its first session.
    if (x.PosBloque <= 0 &&
        ClausulaRotaEnSpan(m, x, x.Inicio, std::min(LongitudComprobada(m, x), semana - x.Inicio)) == 2) {
      // Whose: the first owner whose clauses the span takes part in breaking.
      const int largo = std::min(LongitudComprobada(m, x), semana - x.Inicio);
      DuenoRegla dueno = DuenoRegla::Linea;
      int32_t indice = x.IndAsig;
      for (const auto& d : duenos) {
        if (d.dueno == DuenoRegla::Linea || d.indice < 0) continue;
        const TRecurso& r = m.Lista(TipoDe(d.dueno))[d.indice];
        if (EvaluarPref(m, r.Ocupacion, r.Pref, x.Inicio, 'x', largo, true) > 0) {
          dueno = d.dueno;
          indice = d.indice;
          break;
        }
      }
      anotar({ReglaIncumplida::Clausula, dueno, indice, x.IndAsig, bloque, i, 0, -1});
    }
    // A block across a cut of the day, judged from its first session.
    if (SobreCorte(m, x)) anotar({ReglaIncumplida::Corte, DuenoRegla::Linea, x.IndAsig, x.IndAsig, bloque, i, 0, -1});
    // A class of a teacher set, or of a room list or pattern, stands with the
    // member it was given.
    if (ProfeSinElegir(x))
      anotar({ReglaIncumplida::SinProfesor, DuenoRegla::Linea, x.IndAsig, x.IndAsig, bloque, i, 0, -1});
    if (AulaSinElegir(x)) anotar({ReglaIncumplida::SinAula, DuenoRegla::Linea, x.IndAsig, x.IndAsig, bloque, i, 0, -1});
  }
  // The rooms: over its own cells, each class's room holds no more classes
  // at once (rings) than those cells admit, as placement fills its layers.
  {
    std::vector<int> anillo(std::size_t(ultima + 1), -1);  // a ring's name: its lowest member
    auto nombreAnillo = [&](int i) {
      if (anillo[std::size_t(i)] < 0) {
        int menor = i;
        for (int k = m.ListaSesiones[i].Siguiente, paso = 0; k >= 0 && k <= ultima && k != i && paso <= ultima;
             k = m.ListaSesiones[k].Siguiente, ++paso)
          menor = std::min(menor, k);
        anillo[std::size_t(i)] = menor;
      }
      return anillo[std::size_t(i)];
    };
    std::unordered_map<int, std::vector<int>> enAula;  // room * MAX_CELDAS + cell -> rings
    std::vector<std::pair<int, int32_t>> clases;       // placed session, its room
    std::set<int> tocadas;                             // the room cells of the classes the filter lets through
    for (int i = 0; i <= ultima; ++i) {
      const TSesion& x = m.ListaSesiones[i];
      if (!SesionReal(x) || x.Inicio < 0 || x.Inicio >= semana) continue;
      const int32_t a = AulaEfectiva(x);
      if (a >= std::min(m.NumAulas, MaxAulas) || a < 0 || m.ListaAulas[a].Id == VACIO) continue;
      const int n = nombreAnillo(i);
      const bool pasa = !filtro || filtro(x);
      for (int c = x.Inicio; c < std::min(x.Inicio + x.Duracion, semana); ++c) {
        std::vector<int>& rings = enAula[a * MAX_CELDAS + c];
        if (std::find(rings.begin(), rings.end(), n) == rings.end()) rings.push_back(n);
        if (pasa && filtro) tocadas.insert(a * MAX_CELDAS + c);
      }
      clases.push_back({i, a});
    }
    // With a filter, a class sharing a room's cell with one it lets through
    // is named too: the room holds both.
    for (const auto& [i, a] : clases) {
      const TSesion& x = m.ListaSesiones[i];
      const int admite = CapacidadAula(m.ListaAulas[a], x.Inicio, x.Duracion);
      int juntas = 0;
      bool tocada = !filtro;
      for (int c = x.Inicio; c < std::min(x.Inicio + x.Duracion, semana); ++c) {
        juntas = std::max(juntas, int(enAula[a * MAX_CELDAS + c].size()));
        tocada = tocada || tocadas.count(a * MAX_CELDAS + c);
      }
      if (juntas > admite && tocada)
        anotar({ReglaIncumplida::CapacidadAula, DuenoRegla::Aula, a, x.IndAsig, x.Inicio - x.PosBloque * u, i, juntas,
                -1, admite});
    }
  }
  // The same subject twice a day for a group: each block of a pair of blocks
  // (rings by their anchor) of one subject and group on one day. Classes
  // with no subject ("-") have none to repeat.
  std::map<std::tuple<int32_t, int, int32_t>, std::map<int, int>> materias;  // -> anchor -> a session
  for (int i = 0; i <= ultima; ++i) {
    const TSesion& x = m.ListaSesiones[i];
    const int32_t g = GrupoEfectivo(x);
    if (!SesionReal(x) || x.Inicio < 0 || x.Inicio >= semana || g < 0 || x.IndNomAsg == VACIO) continue;
    materias[{g, x.Inicio / porDia, x.IndNomAsg}].emplace(PrimeraDelBloque(m, i), i);
  }
  // With a filter, a day one of whose blocks it lets through names every
  // block of the pair: the other one breaks the rule now too.
  for (const auto& [clave, bloques] : materias) {
    if (bloques.size() < 2) continue;
    bool tocado = !filtro;
    for (const auto& [ancla, i] : bloques) tocado = tocado || filtro(m.ListaSesiones[i]);
    if (!tocado) continue;
    for (const auto& [ancla, i] : bloques) {
      const TSesion& x = m.ListaSesiones[i];
      bool choca = false;
      for (const auto& [otra, j] : bloques) {
        const char t = m.ListaSesiones[j].Tipo;
        choca = choca || (otra != ancla && MateriaRepetidaChoca(x.Tipo, t));
      }
      const TSesion& a = m.ListaSesiones[ancla];
      if (choca)
        anotar({ReglaIncumplida::MateriaRepetida, DuenoRegla::Grupo, std::get<0>(clave), x.IndAsig,
                a.Inicio - a.PosBloque * u, i, 0, std::get<2>(clave)});
    }
  }
  // The teachers' days: the cells of their classes other than type 'G',
  // against twice their daily maximum in hours.
  std::sort(profes.begin(), profes.end());
  profes.erase(std::unique(profes.begin(), profes.end()), profes.end());
  for (int32_t t : profes) {
    const TRecurso& r = m.ListaProfes[t];
    // A maximum of 0 is a teacher whose maximum was never set: the list of
    // breaches an edit names leaves that day alone, as it always did.
    if (!r.Ocupacion || r.MaxHDia <= 0) continue;
    for (int d = 0; d < m.Dias; ++d) {
      const int medias = MediasDelDia(m, r.Ocupacion, d);
      if (SuperaMaximoDia(r, medias))
        v.push_back({ReglaIncumplida::HorasDiaProfesor, DuenoRegla::Profe, t, -1, d, -1, medias, -1});
    }
  }
  std::sort(v.begin(), v.end());
  return v;
}

std::vector<Incumplimiento> NuevosIncumplimientos(const std::vector<Incumplimiento>& antes,
                                                  const std::vector<Incumplimiento>& despues) {
  std::vector<Incumplimiento> nuevos;
  for (const Incumplimiento& d : despues) {
    const auto it = std::find_if(antes.begin(), antes.end(), [&](const Incumplimiento& a) { return a.MismaClave(d); });
    if (it == antes.end() || d.Medias > it->Medias) nuevos.push_back(d);
  }
  return nuevos;
}

void JuntarIncumplimientos(std::vector<Incumplimiento>& a, const std::vector<Incumplimiento>& b) {
  for (const Incumplimiento& x : b) {
    const auto it = std::find_if(a.begin(), a.end(), [&](const Incumplimiento& y) { return y.MismaClave(x); });
    if (it == a.end())
      a.push_back(x);
    else
      it->Medias = std::max(it->Medias, x.Medias);
  }
  std::sort(a.begin(), a.end());
}

std::string ListaAcotada(const std::vector<std::string>& lineas, std::size_t maximo) {
  std::string r;
  for (std::size_t i = 0; i < lineas.size() && i < maximo; ++i) r += "  " + lineas[i] + "\n";
  if (lineas.size() > maximo) r += "  ... y " + std::to_string(lineas.size() - maximo) + " más\n";
  return r;
}

std::vector<std::string> LineasIncumplimientos(const Modelo& m, const std::vector<Incumplimiento>& v,
                                               const std::function<std::string(int)>& dia) {
  std::vector<std::string> lineas;
  const int porDia = m.CeldasDia();
  if (porDia <= 0) return lineas;
  for (const Incumplimiento& x : v) {
    if (x.Regla == ReglaIncumplida::HorasDiaProfesor) {
      const TRecurso& r = m.ListaProfes[x.Indice];
      lineas.push_back("Profesor " + Codigo(r) + ", " + DiaNombrado(dia(x.Celda), x.Celda) + ": " +
                       text::formatFixed(x.Medias * 0.5, 1) + " horas, más de las " + std::to_string(r.MaxHDia) +
                       " que puede tener al día");
      continue;
    }
    const std::string donde = NombreLinea(m, x.Linea) + ", " + DiaYHoraCelda(dia(x.Celda / porDia), x.Celda, porDia);
    if (x.Regla == ReglaIncumplida::CeldaProhibida)
      lineas.push_back(donde + ": celda prohibida para " + DeQuien(m, x.Dueno, x.Indice));
    else if (x.Regla == ReglaIncumplida::MateriaRepetida)
      lineas.push_back(donde + ": la asignatura " + text::cp1252ToUtf8(text::fieldView(m.ListaAsig[x.Linea].Asig)) +
                       " ya existe en ese día" +
                       (x.Indice >= 0 ? " en el grupo " + Codigo(m.ListaGrupos[x.Indice]) : std::string()));
    else if (x.Regla == ReglaIncumplida::Corte)
      lineas.push_back(donde + ": pasa por encima de un corte del día");
    else if (x.Regla == ReglaIncumplida::CapacidadAula)
      lineas.push_back(donde + ": el aula " + Codigo(m.ListaAulas[x.Indice]) + " tiene " + std::to_string(x.Medias) +
                       " clases a la vez y admite " + std::to_string(x.Admite));
    else if (x.Regla == ReglaIncumplida::SinAula)
      lineas.push_back(donde + ": no tiene aula elegida entre las que admite la línea");
    else if (x.Regla == ReglaIncumplida::SinProfesor)
      lineas.push_back(donde + ": no tiene profesor elegido entre los que admite la línea");
    else
      lineas.push_back(donde + ": no cumple la condición de " + DeQuien(m, x.Dueno, x.Indice) + " (" +
                       TextoPref(m, x.Dueno, x.Indice) + ")");
  }
  return lineas;
}

}  // namespace vardes
