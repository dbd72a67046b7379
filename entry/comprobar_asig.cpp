// The check of the subject lines: 36 rules per line over the names a line
// refers to, its hours and session pattern, its type, and the consistency of
// its connections, flexible connections, levels and connected sessions with
// the other lines. The rules that look at other lines read indexes built once
// per check, so the check stays linear in the number of lines.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/claves.h"
#include "core/comprobaciones_previas.h"
#include "core/preferencias.h"
#include "core/traduccion.h"
#include "entry/comprobacion_datos.h"
#include "entry/indices_comprobacion.h"

namespace vardes {

using comprobacion::Campo;
using comprobacion::ClaveAsignatura;
using comprobacion::Recortar;

namespace {

constexpr int16_t kSinValor = static_cast<int16_t>(VACIO);

bool Puesto(int16_t v) {
  return v != kSinValor;
}

bool EsDigito(char c) {
  return c >= '0' && c <= '9';
}
bool EsMarca(char c) {
  return c == '(' || c == ')' || c == '.';
}

// One token of a session pattern from `pos`: "(", ")" and "." stand for
// themselves; a digit d followed by "½" is worth 2d + 1 half hours; a "½"
// that follows no digit is a half-hour session, worth 1, as key assignment
// reads it; any other character c is worth 2 × (c - '0').
int Token(std::string_view p, std::size_t& pos) {
  const char c = p[pos++];
  if (EsMarca(c)) return static_cast<unsigned char>(c);
  if (c == kMedio) return 1;
  if (EsDigito(c) && pos < p.size() && p[pos] == kMedio) {
    ++pos;
    return 2 * (c - '0') + 1;
  }
  return 2 * (static_cast<unsigned char>(c) - '0');
}

// The session sum of a pattern: its tokens other than the marks, in half
// hours. The marks are not sessions: they count nothing.
int SumaSesiones(std::string_view p) {
  int suma = 0;
  for (std::size_t pos = 0; pos < p.size();) {
    const bool marca = EsMarca(p[pos]);
    const int v = Token(p, pos);
    if (!marca) suma += v;
  }
  return suma;
}

// Tokens of a pattern up to the first one worth 0.
int NumeroTokens(std::string_view p) {
  int n = 0;
  for (std::size_t pos = 0; pos < p.size(); ++n)
    if (Token(p, pos) == 0) break;
  return n;
}

// A "½" that follows no digit written as "0½", the same half-hour session.
std::string ConCeros(std::string_view p) {
  std::string s;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i] == kMedio && (i == 0 || !EsDigito(p[i - 1]))) s += '0';
    s += p[i];
  }
  return s;
}

// Whether the connected sessions C can be taken from the sessions S: every
// session of C pairs with an equal one of S (rule 33).
bool SesionesCasan(std::string_view sesi, std::string_view sesicon) {
  std::string s = ConCeros(sesi), c = ConCeros(sesicon);
  for (std::size_t p = 1; p < c.size(); ++p) {
    if (c[p] != kMedio) continue;
    for (std::size_t q = 1; q < s.size(); ++q)
      if (s[q] == kMedio && s[q - 1] == c[p - 1]) {
        s[q - 1] = s[q] = c[p - 1] = c[p] = '*';
        break;
      }
  }
  for (char& x : c) {
    if (EsMarca(x) || x == '*' || x == kMedio) continue;
    const std::size_t q = s.find(x);
    if (q == std::string::npos) continue;
    s[q] = x = '*';
  }
  for (char& x : c)
    if (EsMarca(x)) x = '*';
  return std::all_of(c.begin(), c.end(), [](char x) { return x == '*'; });
}

uint64_t Clave2(int a, int b) {
  return (uint64_t(uint16_t(a)) << 16) | uint16_t(b);
}
uint64_t Clave3(int a, int b, int c) {
  return (uint64_t(uint16_t(a)) << 32) | Clave2(b, c);
}

// Fields of a line compared without their trailing blanks.
void RecortarLinea(TAsig& a) {
  Recortar(a.Asig);
  Recortar(a.Grup);
  Recortar(a.Prof);
  for (auto& aula : a.Aula) Recortar(aula);
  Recortar(a.Activ);
  Recortar(a.NHoras);
  Recortar(a.Sesi);
  Recortar(a.SesiCon);
}

}  // namespace

// What the rules need of the other lines and of the other tables.
struct ComprobacionDatos::IndiceLineas {
  explicit IndiceLineas(const Modelo& m)
      : asignaturas(m),
        grupos(m, TipoRecurso::Grupo),
        profes(m, TipoRecurso::Profe),
        aulas(m, TipoRecurso::Aula),
        acumulado(static_cast<std::size_t>(std::clamp(m.NumAsig, 0, MaxAsig)), 0) {
    const int na = std::clamp(m.NumAsig, 0, MaxAsig);
    std::unordered_map<uint64_t, int> nivel;  // running session sum of each flexible level
    for (int i = 0; i < na; ++i) {
      const TAsig& a = m.ListaAsig[i];
      if (a.Id == VACIO) continue;
      const int suma = SumaSesiones(Campo(a.SesiCon));
      acumulado[static_cast<std::size_t>(i)] = nivel[Clave2(a.NConFlex, a.NivelCon)] += suma;
      if (Puesto(a.NCon)) {
        conexiones.insert(a.NCon);
        if (!Puesto(a.NConFlex)) fueraDeFlexible.insert(a.NCon);
        auto [it, nuevo] = flexDeConexion.try_emplace(a.NCon, a.NConFlex, false);
        if (!nuevo && it->second.first != a.NConFlex) it->second.second = true;
      }
      if (Puesto(a.NCon) && Puesto(a.NConFlex)) {
        ++mismaTerna[Clave3(a.NCon, a.NConFlex, a.NivelCon)];
        ++mismoNivel[Clave2(a.NCon, a.NivelCon)];
        flexiblesConConexion.insert(a.NConFlex);
        auto [it, nuevo] = sumas.try_emplace(a.NCon, suma, suma);
        if (!nuevo) {
          it->second.first = std::min(it->second.first, suma);
          it->second.second = std::max(it->second.second, suma);
        }
      }
    }
    const int nf = std::clamp(m.NumAsigProf, 0, MaxAsigProf);
    for (int i = 0; i < nf; ++i) {
      const TAsigProf& f = m.ListaAsigProf[i];
      if (f.Id != VACIO) asigProf.insert(ClaveAsignatura(Campo(f.Asig), Campo(f.Nivel), Campo(f.Curso)));
    }
  }

  comprobacion::NombresAsignaturas asignaturas;
  comprobacion::NombresRecursos grupos, profes, aulas;
  // Session sum of SESICON over the lines up to each slot with its NCONFLEX and NIVELCON.
  std::vector<int> acumulado;
  // Over the lines with NCON and NCONFLEX set:
  std::unordered_map<uint64_t, int> mismaTerna;            // NCON, NCONFLEX, NIVELCON -> lines
  std::unordered_map<uint64_t, int> mismoNivel;            // NCON, NIVELCON -> lines
  std::unordered_set<int16_t> flexiblesConConexion;        // their NCONFLEX
  std::unordered_map<int16_t, std::pair<int, int>> sumas;  // NCON -> least and greatest SESICON sum
  // Over the lines with NCON set:
  std::unordered_set<int16_t> conexiones;                                // their NCON
  std::unordered_set<int16_t> fueraDeFlexible;                           // NCON of those without NCONFLEX
  std::unordered_map<int16_t, std::pair<int16_t, bool>> flexDeConexion;  // NCON -> an NCONFLEX, more than one
  // Subject, level and course of every subjects-of-teachers row.
  std::unordered_set<std::string> asigProf;
};

int ComprobacionDatos::ComprobarAsig() {
  if (!m_.ComprobacionActiva) return 0;
  Guardia guardia(*this);
  int ultimo = -1;
  for (int i = 0; i < MaxAsig; ++i)
    if (m_.ListaAsig[i].Id != VACIO) ultimo = i;
  m_.NumAsig = ultimo + 1;
  errores_.ErroresEnAsig = 0;
  Cabecera(TablaComprobada::Asig, TABLA_ASIG, Mensaje("SErrAsig", "EN ASIGNATURAS"));
  for (int i = 0; i < m_.NumAsig; ++i)
    if (m_.ListaAsig[i].Id != VACIO) RecortarLinea(m_.ListaAsig[i]);
  const IndiceLineas indice(m_);
  int fallos = 0;
  for (int i = 0; i < m_.NumAsig; ++i) fallos += ComprobarRegAsig(i, indice);
  enlace_->FiltroLineas(errores_.ErroresEnAsig != 0);
  return fallos > 0 ? 1 : 0;
}

int ComprobacionDatos::ComprobarRegAsig(int slot) {
  if (!m_.ComprobacionActiva || slot < 0 || slot >= MaxAsig || m_.ListaAsig[slot].Id == VACIO) return 0;
  Guardia guardia(*this);
  RecortarLinea(m_.ListaAsig[slot]);
  const IndiceLineas indice(m_);
  return ComprobarRegAsig(slot, indice);
}

int ComprobacionDatos::ComprobarRegAsig(int slot, const IndiceLineas& x) {
  const TAsig& a = m_.ListaAsig[slot];
  if (a.Id == VACIO) return 0;
  const int linea = PosicionAsig(slot) - 1;
  int fallos = 0;
  auto fila = [&](const char* clave, const char* defecto, std::initializer_list<ArgumentoMensaje> v, int item) {
    fallos += Fallo(FormatearMensaje(Mensaje(clave, defecto), v), TABLA_ASIG, linea, item);
  };
  auto regla = [&](const char* clave, const char* defecto, int item) { fila(clave, defecto, {linea + 1}, item); };

  const std::string_view asig = Campo(a.Asig), activ = Campo(a.Activ), grup = Campo(a.Grup), prof = Campo(a.Prof),
                         nhoras = Campo(a.NHoras), sesi = Campo(a.Sesi), sesicon = Campo(a.SesiCon);
  const bool con = Puesto(a.NCon), flex = Puesto(a.NConFlex), nivel = Puesto(a.NivelCon);
  const int h = LeerHoras(nhoras);
  int aulasLlenas = 0;
  bool aulaPatron = false;
  for (const auto& aula : a.Aula) {
    aulasLlenas += Campo(aula).empty() ? 0 : 1;
    aulaPatron = aulaPatron || Campo(aula).find('*') != std::string_view::npos;
  }

  // Names (rules 1 to 8).
  if (x.asignaturas.Buscar(asig) == VACIO) regla("SErrAsigDesc", "Asignatura desconocida en línea nº %d", 0);
  if (!activ.empty()) {
    const int k = x.asignaturas.Buscar(activ);
    if (k == VACIO || m_.ListaNomAsg[k].Activ == 0) regla("SErrActivDesc", "Actividad desconocida en línea nº %d", 0);
  }
  if (!grup.empty() && !x.grupos.Conocido(grup)) regla("SErrGrupDesc", "Grupo desconocido en línea nº %d", 1);
  if (!prof.empty() && !x.profes.Conocido(prof)) regla("SErrProfDesc", "Profesor desconocido en línea nº %d", 2);
  if (prof.find('*') != std::string_view::npos && prof.size() >= 2)
    regla("SErrProfIndet", "Profesor indeterminado (prohibido 'P*' p.ej.) en línea nº %d", 2);
  if (prof == "*" && grup.empty()) regla("SErrProfIndet2", "Profesor indeterminado y sin grupo en línea nº %d", 2);
  if (grup.find('*') != std::string_view::npos)
    regla("SErrGrupIndet", "Grupo indeterminado (prohibido 'G*' p.ej.) en línea nº %d", 1);
  for (const auto& aula : a.Aula)
    if (!Campo(aula).empty() && !x.aulas.Conocido(Campo(aula)))
      regla("SErrAulaDesc", "Aula desconocida en línea nº %d", 3);

  // Hours, sessions and type (rules 9 to 13). A "½" that begins the pattern
  // is a half-hour session (the pattern the data entry proposes for half an
  // hour); two "½" in a row still lack their number.
  if (h < 1 || h > 2 * m_.Dias * m_.Horas) regla("SErrNHIncorr", "Nº de horas incorrecto en línea nº %d", 4);
  if (sesi.find("\xBD\xBD") != std::string_view::npos)
    fila("SErrAntesDe", "En sesiones. Antes del '½' debe haber un número (0,1,2..)", {}, 4);
  if (SumaSesiones(sesi) != h) regla("SErrTotSes", "Total de sesiones diferente de nº de horas. Línea nº %d", 5);
  if (NumeroTokens(sesi) > 14) regla("SErrDemaSes", "Demasiadas sesiones (más de 14) en línea nº %d", 5);
  if (a.Tipo != 0 && a.Tipo != ' ' && a.Tipo != 'G' && a.Tipo != 'B')
    regla("SErrTipoIncorr", "Tipo incorrecto (' ' o 'G' o 'B') en línea nº %d", 6);

  // Connections, flexible connections and levels (rules 14 to 31).
  if (con && (a.NCon < 1 || a.NCon > 999))
    regla("SErrNConIncorr", "Nº de conexión incorrecto (nº con<1 o nº con>999) en línea nº %d", 8);
  if (flex && (a.NConFlex < 1 || a.NConFlex > 999))
    regla("SErrNConFlexIncorr", "Nº de conexión flexible incorrecto (nº con<1 o nº con>999) en línea nº %d", 8);
  if (nivel && (a.NivelCon < 0 || a.NivelCon > 20))
    regla("SErrNivConIncorr", "Nivel de conexión incorrecto (nivel<1 o nivel>5) en línea nº %d", 8);
  if (nivel && !flex) regla("SErrNivSinNconF", "Hay nivel de conexión sin nº de conexión flexible en línea nº %d", 8);
  if (flex && !nivel) regla("SErrConFSinNiv", "Nº de conexión flexible sin nivel en línea nº %d", 8);
  if (flex && nivel && sesicon.find('.') != std::string_view::npos)
    regla("SErrNoPtosFlex", "No se puede poner puntos en conexión flexible - línea nº %d", 8);
  if (flex) {
    if (con && a.NCon == a.NConFlex) {
      const auto it = x.mismaTerna.find(Clave3(a.NCon, a.NConFlex, a.NivelCon));
      if (it != x.mismaTerna.end() && it->second >= 2)
        fila("SErrIgualNivCon", "Igual nivel en la conexión %d dentro de conexión flexible %d en línea nº %d",
             {a.NCon, a.NConFlex, linea + 1}, 8);
    }
    const int n = NumeroConexion(a.NConFlex);
    if (n >= 0 && m_.ListaConexiones) {
      // Over-full when the columns are fewer than the half hours up to this
      // line divided by the session unit (compared without rounding).
      const long columnas = m_.ListaConexiones[n].Columnas;
      if (columnas * m_.UnidadSesion() < x.acumulado[static_cast<std::size_t>(slot)])
        fila("SErrDemasHorasNiv", "Demasiadas horas en el nivel %d de la conexión flexible %d en línea nº %d",
             {a.NivelCon, a.NConFlex, linea + 1}, 8);
    }
    if (!prof.empty() && prof[0] == '*')
      regla("SErrProfIndetConF", "Profesor indeterminado usado en conexión flexible en línea nº %d", 8);
    if (aulasLlenas >= 2 || aulaPatron)
      regla("SErrAulaindetConF", "Aula indeterminada o alternativa usada en Conexión Flexible en línea nº %d.", 8);
    if (con && x.flexiblesConConexion.count(a.NCon))
      fila("SErrNUsaConConF", "Conexión %d usada como conexión normal y como conexión flexible en línea nº %d",
           {a.NCon, linea + 1}, 8);
    if (con) {
      if (const auto it = x.mismoNivel.find(Clave2(a.NCon, a.NivelCon)); it != x.mismoNivel.end() && it->second >= 2)
        fila("SErr2AsigNivelCon", "Dos asignaturas del mismo nivel conectadas en conexión flexible %d en línea nº %d",
             {a.NConFlex, linea + 1}, 8);
      if (const auto it = x.sumas.find(a.NCon); it != x.sumas.end() && it->second.first != it->second.second)
        regla("SErrAsigIgualNSes",
              "Dos asig. conectadas en conex. flexible deben tener el mismo nº de sesiones. Línea nº %d", 8);
      if (const auto it = x.flexDeConexion.find(a.NCon); it != x.flexDeConexion.end() && it->second.second)
        fila("SErrNConFlexNoFlex", "Conex. normal %d usada dentro y fuera de conex. flexible %d. Línea nº %d",
             {a.NCon, a.NConFlex, linea + 1}, 8);
    }
    if (con && x.fueraDeFlexible.count(a.NCon))
      fila("SErrNConFlexNoFlex", "Conex. normal %d usada dentro y fuera de conex. flexible %d. Línea nº %d",
           {a.NCon, a.NConFlex, linea + 1}, 8);
    if (x.conexiones.count(a.NConFlex))
      fila("SErrNUsaConConF", "Conexión %d usada como conexión normal y como conexión flexible en línea nº %d",
           {a.NConFlex, linea + 1}, 8);
  }
  if (sesicon.empty() && (con || flex))
    regla("SErrConexSinSes", "Hay nº de conexión y no hay sesiones conectadas en línea nº %d", 8);
  if (!sesicon.empty() && !con && !flex)
    regla("SErrSesSinConex", "Hay sesiones conectadas y no hay nº de conexión en línea nº %d", 8);

  // Connected sessions and the indeterminate teacher (rules 32 to 34).
  if (prof == "*" && !sesicon.empty() && SumaSesiones(sesicon) != h)
    regla("SErrTotSesDif", "Total de sesiones conectadas diferente de nº de horas (y profesor *). Línea nº %d", 5);
  if (!SesionesCasan(sesi, sesicon)) regla("SErrSesConexIncorr", "Sesiones de conexión incorrectas en línea nº %d", 8);
  if (!sesicon.empty() && sesicon.find_first_not_of('.') == std::string_view::npos)
    regla("SErrSesConexIncorr", "Sesiones de conexión incorrectas en línea nº %d", 8);
  if (!prof.empty() && prof[0] == '*')
    for (int g : x.grupos.Todos(grup)) {
      const TRecurso& r = m_.ListaGrupos[g];
      if (!x.asigProf.count(ClaveAsignatura(asig, Campo(r.Nivel(), 5), Campo(r.Curso(), 3))))
        regla("SErrProfNoDef", "Profesor '*' no definido en asig. de profesores en línea nº %d", 8);
    }

  if (nhoras.find(kMedio) != std::string_view::npos || sesi.find(kMedio) != std::string_view::npos ||
      sesicon.find(kMedio) != std::string_view::npos)
    m_.MediasHoras = 1;

  // Parentheses (rules 35 and 36).
  const std::size_t abre = sesicon.rfind('('), cierra = sesicon.rfind(')');
  if (abre != std::string_view::npos && cierra == std::string_view::npos)
    regla("SErrFaltParent", "Falta cierre de paréntesis en línea nº %d", 2);
  if (abre != std::string_view::npos && cierra != std::string_view::npos && cierra == abre + 1)
    regla("SErrParentVac", "Paréntesis vacío en línea nº %d", 2);
  return fallos > 0 ? 1 : 0;
}

}  // namespace vardes
