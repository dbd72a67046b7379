#include "setup/planificacion_depart.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "core/busquedas.h"
#include "core/medidas.h"
#include "core/preferencias.h"
#include "core/traduccion.h"
#include "platform/text.h"
#include "setup/textos.h"

namespace vardes::setup {

namespace {

constexpr std::size_t kMaxGruposLista = 20;
constexpr char kMedio = '\xBD';

std::string_view Campo(const char* p, std::size_t n) {
  return text::trim(text::fieldView(p, n));
}
std::string_view NivelG(const TRecurso& g) {
  return Campo(g.Nivel(), TRecurso::LON_NIVEL_G);
}
std::string_view CursoG(const TRecurso& g) {
  return Campo(g.Curso(), TRecurso::LON_CURSO_G);
}
std::string_view LetraG(const TRecurso& g) {
  return Campo(g.Grupo(), TRecurso::LON_GRUPO);
}

bool Usado(const TAsigDepart& l) {
  return l.Id != VACIO;
}

// A teacher column names a teacher of the data set.
bool ProfeNombrado(const TAsigDepart& l, int k) {
  return l.IndProfes[k] >= 0 && l.IndProfes[k] < MaxProfes;
}

// The total of a session pattern in half-hours: "½" counts 1, a digit twice its value.
int TotalSesiones(std::string_view sesi) {
  int t = 0;
  for (char c : sesi) t += c == kMedio ? 1 : (c >= '0' && c <= '9' ? 2 * (c - '0') : 0);
  return t;
}

int NumSesiones(std::string_view sesi) {
  return std::min(static_cast<int>(ElementosSesion(sesi).size()), 40);
}

}  // namespace

std::vector<int> GruposDeNivelCurso(const Modelo& m, std::string_view nivel, std::string_view curso) {
  std::vector<int> v;
  for (int g = 0; g < m.NumGrupos; ++g) {
    const TRecurso& r = m.ListaGrupos[g];
    if (r.Id != VACIO && NivelG(r) == nivel && CursoG(r) == curso) v.push_back(g);
  }
  return v;
}

std::vector<int> GruposDeLista(const Modelo& m, std::string_view nivel, std::string_view curso,
                               std::string_view lista) {
  std::vector<int> v;
  if (text::trim(lista).empty()) return v;
  const std::string texto = "," + std::string(lista) + ",";
  for (std::size_t i = 0; i < texto.size() && v.size() < kMaxGruposLista; ++i) {
    if (texto[i] != ',') continue;
    const std::string_view letra =
        i + 1 < texto.size() && texto[i + 1] != ',' ? std::string_view(&texto[i + 1], 1) : std::string_view();
    for (int g = 0; g < m.NumGrupos; ++g) {
      const TRecurso& r = m.ListaGrupos[g];
      if (r.Id != VACIO && NivelG(r) == nivel && CursoG(r) == curso && LetraG(r) == letra) {
        v.push_back(g);
        break;
      }
    }
  }
  return v;
}

namespace {

bool TieneLetra(std::string_view lista, std::string_view letra) {
  const std::string texto = "," + std::string(lista) + ",";
  return texto.find("," + std::string(letra) + ",") != std::string::npos;
}

void Anadir(char* campo, std::size_t tam, std::string_view extra) {
  std::string s(Campo(campo, tam));
  s += s.empty() ? std::string(extra) : "," + std::string(extra);
  text::copyToField(campo, tam, s);
}

}  // namespace

int LineasDepartDesdeAsig(Modelo& m, const std::string& depart, const std::vector<int>* seleccion) {
  std::vector<int> lineas;
  if (seleccion) {
    lineas = *seleccion;
    std::sort(lineas.begin(), lineas.end());
  } else {
    for (int j = 0; j < m.NumAsig; ++j) {
      const TAsig& a = m.ListaAsig[j];
      if (a.Id == VACIO || a.IndProfe < 0 || a.IndProfe >= MaxProfes) continue;
      const TRecurso& p = m.ListaProfes[a.IndProfe];
      if (p.Id != VACIO && Campo(p.Depart, LON_NOMBRE) == depart) lineas.push_back(j);
    }
  }
  int sinSitio = 0;
  bool cambiada = false;  // a planning line made or given a group: the data set changed
  for (int j : lineas) {
    if (j < 0 || j >= MaxAsig) continue;
    const TAsig& a = m.ListaAsig[j];
    if (a.Id == VACIO || a.IndNomAsg < 0 || a.IndNomAsg >= MaxNomAsg || a.IndGrupo < 0 || a.IndGrupo >= MaxGrupos)
      continue;
    const TRecurso& g = m.ListaGrupos[a.IndGrupo];
    const std::string_view nivel = NivelG(g), curso = CursoG(g), letra = LetraG(g);
    const std::string_view asig = Campo(a.Asig, LON_ABREV), sesi = Campo(a.Sesi, LON_SESI);
    const int horas = LeerHoras(Campo(a.NHoras, LON_NHORAS)) / 2;
    auto misma = [&](const TAsigDepart& l) {
      return Campo(l.Asig, LON_ABREV) == asig && Campo(l.Nivel, LON_NIVEL) == nivel &&
             Campo(l.Curso, LON_CURSO) == curso && Campo(l.Sesi, LON_SESI) == sesi;
    };
    // Rebuilding plans a group once: a line of another department (one its
    // teacher left, or one renamed) that holds it already keeps it.
    auto planeada = [&] {
      for (int i = 0; i < MaxAsigDepart; ++i)
        if (const TAsigDepart& l = m.ListaAsigDepart[i];
            Usado(l) && misma(l) && TieneLetra(Campo(l.TextoGrupos, LON_DEPART), letra))
          return true;
      return false;
    };
    if (!seleccion && planeada()) continue;
    int hallada = -1, libre = -1;
    for (int i = 0; i < MaxAsigDepart && hallada < 0; ++i) {
      const TAsigDepart& l = m.ListaAsigDepart[i];
      if (!Usado(l)) {
        if (libre < 0) libre = i;
        continue;
      }
      // Only a line of the same department takes the group.
      if (Campo(l.Depart, LON_DEPART) == depart && misma(l)) hallada = i;
    }
    if (hallada < 0) {
      if (libre < 0) {
        ++sinSitio;
        continue;
      }
      TAsigDepart& l = m.ListaAsigDepart[libre];
      l = TAsigDepart{};
      l.Id = libre;
      l.Marca = 0;
      text::copyToField(l.Depart, depart);
      l.IndNomAsg = a.IndNomAsg;
      std::memcpy(l.Asig, a.Asig, sizeof l.Asig);
      text::copyToField(l.Nivel, nivel);
      text::copyToField(l.Curso, curso);
      std::memcpy(l.NHoras, a.NHoras, sizeof l.NHoras);
      std::memcpy(l.Sesi, a.Sesi, sizeof l.Sesi);
      l.Tipo = a.Tipo;
      l.NGrupos = 1;
      l.THoras = horas;
      text::copyToField(l.TextoGrupos, letra);
      std::fill(std::begin(l.IndProfes), std::end(l.IndProfes), VACIO);
      l.IndProfes[0] = a.IndProfe;
      std::memcpy(l.Pr[0], a.Prof, sizeof l.Pr[0]);
      l.NGr[0] = 1;
      text::copyToField(l.Gr[0], letra);
      m.NumAsigDepart = std::max(m.NumAsigDepart, libre + 1);
      cambiada = true;
      continue;
    }
    TAsigDepart& l = m.ListaAsigDepart[hallada];
    if (TieneLetra(Campo(l.TextoGrupos, LON_DEPART), letra)) continue;
    cambiada = true;
    ++l.NGrupos;
    Anadir(l.TextoGrupos, LON_DEPART, letra);
    l.THoras += horas;
    int k = 0;
    while (k < NUM_PR && l.IndProfes[k] != a.IndProfe) ++k;
    if (k == NUM_PR) {
      k = 0;
      while (k < NUM_PR && ProfeNombrado(l, k)) ++k;
      if (k == NUM_PR) continue;  // ten teachers: the group counts for the line only
      l.IndProfes[k] = a.IndProfe;
      std::memcpy(l.Pr[k], a.Prof, sizeof l.Pr[k]);
      l.NGr[k] = 0;
      l.Gr[k][0] = '\0';
    }
    ++l.NGr[k];
    Anadir(l.Gr[k], LON_GR, letra);
  }
  // Lines already planned leave the data set as it was, and unmarked.
  if (cambiada) m.DatosModificados = 1;
  return sinSitio;
}

double TotalHorasLinea(long long ngrupos, std::string_view nhoras) {
  return static_cast<double>(ngrupos) * (LeerHoras(nhoras) / 2.0);
}

double TotalHorasDepart(const Modelo& m, const std::string& depart) {
  double t = 0;
  for (int i = 0; i < m.NumAsigDepart; ++i) {
    const TAsigDepart& l = m.ListaAsigDepart[i];
    if (Usado(l) && Campo(l.Depart, LON_DEPART) == depart) t += TotalHorasLinea(l.NGrupos, Campo(l.NHoras, LON_NHORAS));
  }
  return t;
}

namespace {

// A marked line of the department.
bool LineaMarcada(const TAsigDepart& l, const std::string& depart) {
  return Usado(l) && l.Marca && Campo(l.Depart, LON_DEPART) == depart;
}

// Reports an error of one planning line under its display number.
struct ErroresLinea {
  ResultadoCrearDepart& r;
  const std::function<int(int slot)>& numero;
  int slot;
  void operator()(const char* clave, const char* defecto, int item, bool conNumero = true) const {
    const int n = numero(slot);
    r.Errores.push_back({conNumero ? ConNumero(Mensaje(clave, defecto), n) : Mensaje(clave, defecto), n - 1, item});
    r.HayErrores = true;
  }
};

// The groups of a line: those of its level and course, and those its list of
// letters names. The line works over the list, or over the whole course
// when the list is empty.
struct GruposLinea {
  std::vector<int> Curso, Lista;
  const std::vector<int>& Pool() const { return Lista.empty() ? Curso : Lista; }
  int Esperados() const { return static_cast<int>(Pool().size()); }
};

bool NivelExiste(const Modelo& m, std::string_view nivel) {
  for (int g = 0; g < m.NumGrupos; ++g)
    if (m.ListaGrupos[g].Id != VACIO && NivelG(m.ListaGrupos[g]) == nivel) return true;
  return false;
}

// 1 to 4: the level and the course exist and the line counts its groups
// right. None when the line is not checked further.
std::optional<GruposLinea> ComprobarGrupos(const Modelo& m, const TAsigDepart& l, std::string_view nivel,
                                           std::string_view curso, const ErroresLinea& error) {
  if (!NivelExiste(m, nivel)) {
    error("SErrNivelDepart", "Nivel desconocido en línea nº %d", 1);
    return std::nullopt;
  }
  GruposLinea g;
  g.Curso = GruposDeNivelCurso(m, nivel, curso);
  if (g.Curso.empty()) {
    error("SErrCursoDepart", "Curso desconocido en línea nº %d", 2);
    return std::nullopt;
  }
  // The planning names a group by its letter: two of one letter would be
  // taken one for the other (and counted twice).
  for (std::size_t a = 0; a < g.Curso.size(); ++a)
    for (std::size_t b = a + 1; b < g.Curso.size(); ++b)
      if (LetraG(m.ListaGrupos[g.Curso[a]]) == LetraG(m.ListaGrupos[g.Curso[b]])) {
        error("SErrGrupoRepDepart", "Dos grupos del nivel y curso con la misma letra en línea nº %d", 2);
        return std::nullopt;
      }
  g.Lista = GruposDeLista(m, nivel, curso, Campo(l.TextoGrupos, LON_DEPART));
  if (l.NGrupos != g.Esperados()) {
    error("SErrNumGruposDepart", "Nº de grupos erróneo en línea nº %d", 7);
    if (!g.Lista.empty()) return std::nullopt;
  }
  return g;
}

// 5, 6, 7: each teacher's groups are as many as the teacher counts, belong
// to the line, and add up to the line's groups.
void ComprobarGruposProfes(const Modelo& m, const TAsigDepart& l, std::string_view nivel, std::string_view curso,
                           const GruposLinea& grupos, const ErroresLinea& error) {
  int suma = 0;
  for (int k = 0; k < NUM_PR; ++k) {
    if (!ProfeNombrado(l, k)) continue;
    suma += l.NGr[k];
    const std::vector<int> suyos = GruposDeLista(m, nivel, curso, Campo(l.Gr[k], LON_GR));
    if (!suyos.empty() && static_cast<int>(suyos.size()) != l.NGr[k])
      error("SErrNumGruposProfDepart", "Nº de grupos erróneo en un profesor en línea nº %d", 10);
    const std::vector<int>& pool = grupos.Pool();
    for (int g : suyos)
      if (std::find(pool.begin(), pool.end(), g) == pool.end())
        error("SErrGrupoNoExisteProfDepart", "Grupo no existe en un profesor en línea nº %d", 9);
  }
  if (suma != grupos.Esperados())
    error("SErrSumaGruposProfDepart", "Suma de grupos de profesores distinta de nº de grupos en línea nº %d", 10);
}

// 8 to 12: the hours, the session pattern that spreads them, the type.
void ComprobarHorasSesiones(const Modelo& m, const TAsigDepart& l, const ErroresLinea& error) {
  const std::string_view nhoras = Campo(l.NHoras, LON_NHORAS), sesi = Campo(l.Sesi, LON_SESI);
  const int h = LeerHoras(nhoras);
  if (h < 1 || h > m.Dias * m.Horas * 2) error("SErrNHIncorr", "Nº de horas incorrecto en línea nº %d", 5);
  const std::size_t medio = sesi.find(kMedio);
  if (medio != std::string_view::npos && (medio == 0 || (medio + 1 < sesi.size() && sesi[medio + 1] == kMedio)))
    error("SErrAntesDe", "En sesiones. Antes del '½' debe haber un número (0,1,2..)", 6, false);
  if (TotalSesiones(sesi) != h) error("SErrTotSes", "Total de sesiones diferente de nº de horas. Línea nº %d", 6);
  if (NumSesiones(sesi) > 14) error("SErrDemaSes", "Demasiadas sesiones (más de 14) en línea nº %d", 6);
  if (l.Tipo != '\0' && l.Tipo != ' ' && l.Tipo != 'G' && l.Tipo != 'B')
    error("SErrTipoIncorr", "Tipo incorrecto (' ' o 'G' o 'B') en línea nº %d", 7);
}

// The subject line of planning line `l` for group `g`, taught by the line's
// teacher column `k` (none for k < 0; "*" for an indeterminate teacher).
TAsig LineaDeGrupo(const Modelo& m, const TAsigDepart& l, int g, int k) {
  TAsig a{};
  a.Id = a.IndAula = a.IndActiv = VACIO;
  a.NCon = a.NConFlex = a.NivelCon = static_cast<int16_t>(VACIO);
  std::memset(a.Cuadro, '.', sizeof a.Cuadro);
  a.IndNomAsg = l.IndNomAsg;
  std::memcpy(a.Asig, l.Asig, sizeof a.Asig);
  a.IndGrupo = g;
  std::memcpy(a.Grup, m.ListaGrupos[g].Abrev, sizeof a.Grup);
  if (l.ProfIndeterminado) {
    text::copyToField(a.Prof, "*");
    a.IndProfe = VARIOS;
  } else if (k >= 0) {
    std::memcpy(a.Prof, l.Pr[k], sizeof a.Prof);
    a.IndProfe = l.IndProfes[k];
  } else {
    a.IndProfe = VACIO;
  }
  std::memcpy(a.NHoras, l.NHoras, sizeof a.NHoras);
  std::memcpy(a.Sesi, l.Sesi, sizeof a.Sesi);
  a.Tipo = l.Tipo;
  return a;
}

// The line expanded into one subject line per group: first the groups each
// teacher names, then each teacher's remaining count from the rest of the pool.
void ExpandirLinea(const Modelo& m, const TAsigDepart& l, std::string_view nivel, std::string_view curso,
                   std::vector<int> pool, std::vector<TAsig>& nuevas) {
  auto tomar = [&](int g, int k) {
    nuevas.push_back(LineaDeGrupo(m, l, g, k));
    pool.erase(std::remove(pool.begin(), pool.end(), g), pool.end());
  };
  std::vector<int> nombrados(NUM_PR, 0);
  for (int k = 0; k < NUM_PR; ++k) {
    if (!ProfeNombrado(l, k)) continue;
    for (int g : GruposDeLista(m, nivel, curso, Campo(l.Gr[k], LON_GR))) {
      tomar(g, k);
      ++nombrados[static_cast<std::size_t>(k)];
    }
  }
  for (int k = 0; k < NUM_PR; ++k) {
    if (!ProfeNombrado(l, k)) continue;
    for (int n = nombrados[static_cast<std::size_t>(k)]; n < l.NGr[k] && !pool.empty(); ++n) tomar(pool.front(), k);
  }
}

// The existing subject line of the same subject and group, or -1.
int LineaExistente(const Modelo& m, const TAsig& a) {
  for (int j = 0; j < m.NumAsig; ++j) {
    const TAsig& x = m.ListaAsig[j];
    if (x.Id != VACIO && x.IndNomAsg == a.IndNomAsg && x.IndGrupo == a.IndGrupo) return j;
  }
  return -1;
}

// The model has room for the lines that do not exist yet.
bool CabenLineas(const Modelo& m, const std::vector<TAsig>& nuevas) {
  int libres = 0, faltan = 0;
  for (int j = 0; j < MaxAsig; ++j) libres += m.ListaAsig[j].Id == VACIO;
  for (const TAsig& a : nuevas) faltan += LineaExistente(m, a) < 0;
  return faltan <= libres;
}

// An existing line takes the new teacher; a new one takes the first free slot.
void EscribirLineas(Modelo& m, const std::vector<TAsig>& nuevas, ResultadoCrearDepart& r) {
  for (const TAsig& a : nuevas) {
    const int j = LineaExistente(m, a);
    if (j >= 0) {
      TAsig& x = m.ListaAsig[j];
      // A line that has its teacher already is not changed.
      if (x.IndProfe == a.IndProfe && text::fieldView(x.Prof) == text::fieldView(a.Prof)) continue;
      x.IndProfe = a.IndProfe;
      std::memcpy(x.Prof, a.Prof, sizeof x.Prof);
      ++r.LineasCambiadas;
      continue;
    }
    int s = 0;
    while (m.ListaAsig[s].Id != VACIO) ++s;
    m.ListaAsig[s] = a;
    m.ListaAsig[s].Id = s;
    m.NumAsig = std::max(m.NumAsig, s + 1);
    ++r.LineasCreadas;
  }
}

// The subjects-of-teachers row of the line's subject, level and course, made
// in the first free slot when there is none; -1 when the table is full.
int FilaAsigProf(Modelo& m, const TAsigDepart& l) {
  for (int j = 0; j < m.NumAsigProf; ++j) {
    const TAsigProf& p = m.ListaAsigProf[j];
    if (p.Id != VACIO && p.IndNomAsg == l.IndNomAsg && Campo(p.Nivel, LON_NIVEL) == Campo(l.Nivel, LON_NIVEL) &&
        Campo(p.Curso, LON_CURSO) == Campo(l.Curso, LON_CURSO))
      return j;
  }
  int fila = -1;
  for (int j = 0; j < MaxAsigProf && fila < 0; ++j)
    if (m.ListaAsigProf[j].Id == VACIO) fila = j;
  if (fila < 0) return -1;
  TAsigProf& p = m.ListaAsigProf[fila];
  p = TAsigProf{};
  p.Id = fila;
  p.IndNomAsg = l.IndNomAsg;
  std::memcpy(p.Asig, l.Asig, sizeof p.Asig);
  std::memcpy(p.Nivel, l.Nivel, sizeof p.Nivel);
  std::memcpy(p.Curso, l.Curso, sizeof p.Curso);
  m.NumAsigProf = std::max(m.NumAsigProf, fila + 1);
  return fila;
}

// Indeterminate teachers: the line's teachers become the candidates of its
// subject, level and course.
void CandidatosIndeterminados(Modelo& m, const std::string& depart) {
  for (int i = 0; i < m.NumAsigDepart; ++i) {
    const TAsigDepart& l = m.ListaAsigDepart[i];
    if (!LineaMarcada(l, depart) || !l.ProfIndeterminado) continue;
    const int fila = FilaAsigProf(m, l);
    if (fila < 0) continue;
    TAsigProf& p = m.ListaAsigProf[fila];
    for (int k = 0; k < NUM_PR; ++k) {
      p.IndProfes[k] = l.IndProfes[k];
      std::memcpy(p.Pr[k], l.Pr[k], sizeof p.Pr[k]);
      p.NGr[k] = static_cast<int8_t>(l.NGr[k]);
    }
  }
}

}  // namespace

ResultadoCrearDepart CrearAsignaturasDepart(Modelo& m, const std::string& depart,
                                            const std::function<int(int slot)>& numero) {
  ResultadoCrearDepart r;
  r.Errores.push_back({Mensaje("SErrDepart", "EN DEPARTAMENTOS"), -1, -1});
  std::vector<TAsig> nuevas;
  for (int i = 0; i < m.NumAsigDepart; ++i) {
    const TAsigDepart& l = m.ListaAsigDepart[i];
    if (!LineaMarcada(l, depart)) continue;
    const std::string_view nivel = Campo(l.Nivel, LON_NIVEL), curso = Campo(l.Curso, LON_CURSO);
    const ErroresLinea error{r, numero, i};
    // A line whose subject is not in the data set (deleted since) makes no
    // subject line.
    if (l.IndNomAsg < 0 || l.IndNomAsg >= MaxNomAsg || m.ListaNomAsg[l.IndNomAsg].Id == VACIO)
      error("SErrNoExistAsig", "No existe asignatura de línea nº %d", 0);
    const std::optional<GruposLinea> grupos = ComprobarGrupos(m, l, nivel, curso, error);
    if (!grupos) continue;
    ComprobarGruposProfes(m, l, nivel, curso, *grupos, error);
    ComprobarHorasSesiones(m, l, error);
    // After the first error the lines are only checked.
    if (!r.HayErrores) ExpandirLinea(m, l, nivel, curso, grupos->Pool(), nuevas);
  }
  if (r.HayErrores) {
    r.Errores.push_back({Mensaje("SHayErrorDepart", "Hay errores. No se han creado las asignaturas."), -1, -1});
    return r;
  }
  // Room in the model for the lines that do not exist yet, before anything changes.
  if (!CabenLineas(m, nuevas)) {
    r.Errores.push_back(
        {ConNumero(Mensaje("STablaLlena", "No caben más filas en esta tabla: el máximo es %d."), MaxAsig), -1, -1});
    r.HayErrores = true;
    return r;
  }
  EscribirLineas(m, nuevas, r);
  CandidatosIndeterminados(m, depart);
  m.DatosModificados = 1;
  return r;
}

}  // namespace vardes::setup
