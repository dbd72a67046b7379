#include "exchange/fundir.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>

#include "core/busquedas.h"
#include "core/clausulas_pref.h"
#include "core/claves.h"
#include "core/colocacion.h"
#include "core/comprobaciones_previas.h"
#include "core/conexiones.h"
#include "core/conjunto_datos.h"
#include "core/incumplimientos.h"
#include "core/nombres_dias.h"
#include "core/preparacion.h"
#include "core/recolocar.h"
#include "core/regenerar.h"
#include "core/reglas.h"
#include "core/semana.h"
#include "core/traduccion.h"
#include "entry/propagacion.h"
#include "generation/bloques.h"
#include "platform/text.h"

namespace vardes::intercambio {

CabeceraHorario LeerCabeceraHorario(const fs::path& ruta) {
  CabeceraHorario c;
  auto m = NuevoModelo();
  if (!m) {
    c.fallo = FalloLectura::NoCabe;
    return c;
  }
  const ResultadoLectura r = LeerArchivoDatos(ruta, *m);
  c.fallo = r.fallo;
  c.detalle = r.detalle;
  if (r.ok() && LetraEfectiva(r.letra) < LETRA_MINIMA_FUNDIR) {
    c.fallo = FalloLectura::Incompatible;
    c.detalle = "formato anterior a " + std::string(1, LETRA_MINIMA_FUNDIR);
  }
  c.horas = m->Horas;
  c.dias = m->Dias;
  if (c.ok()) c.ajustes = std::make_unique<Configuracion>(AjustesDeArchivo(ruta));
  return c;
}

DiasFundidos FundirDias(const Configuracion& a, int diasA, const Configuracion& b, int diasB) {
  DiasFundidos f;
  for (auto& m : f.mapa) m.fill(-1);
  const std::array<int, 7> semanaA = DiasDeLaSemana(a, diasA), semanaB = DiasDeLaSemana(b, diasB);
  std::vector<int> semana;   // weekday of each merged day; -1 a name of the school's own
  std::vector<bool> tomado;  // a day of set 2 is on it
  for (int d = 0; d < diasA && d < MAX_DIAS; ++d) {
    f.nombres.emplace_back(text::fieldView(a.NombresDias[d]));
    semana.push_back(semanaA[static_cast<std::size_t>(d)]);
    tomado.push_back(false);
    f.mapa[0][static_cast<std::size_t>(d)] = d;
  }
  for (int d = 0; d < diasB && d < MAX_DIAS; ++d) {
    const int w = semanaB[static_cast<std::size_t>(d)];
    const std::string_view nombre = text::fieldView(b.NombresDias[d]);
    int j = -1;
    for (std::size_t x = 0; x < semana.size() && j < 0; ++x)
      if (!tomado[x] &&
          (w >= 0 ? semana[x] == w
                  : semana[x] < 0 && text::equalsNoCase1252(text::trim(f.nombres[x]), text::trim(nombre))))
        j = static_cast<int>(x);
    if (j < 0 && semana.size() < static_cast<std::size_t>(MAX_DIAS)) {
      j = static_cast<int>(semana.size());
      for (std::size_t x = 0; x < semana.size() && w >= 0; ++x)
        if (semana[x] > w) {
          j = static_cast<int>(x);
          break;
        }
      for (auto& m : f.mapa)
        for (int& e : m)
          if (e >= j) ++e;
      f.nombres.insert(f.nombres.begin() + j, std::string(nombre));
      semana.insert(semana.begin() + j, w);
      tomado.insert(tomado.begin() + j, false);
    }
    if (j < 0) continue;
    tomado[static_cast<std::size_t>(j)] = true;
    f.mapa[1][static_cast<std::size_t>(d)] = j;
  }
  f.semana = std::move(semana);
  return f;
}

std::string TextoDias(const std::vector<std::string>& nombres) {
  const NombresSemana idioma = NombresDelIdioma();
  bool seguidos = nombres.size() >= 2;
  for (std::size_t d = 0; d < nombres.size() && seguidos; ++d) {
    const int w = DiaDeLaSemana(nombres[d], idioma);
    seguidos = w >= 0 && (d == 0 || w == DiaDeLaSemana(nombres[d - 1], idioma) + 1);
  }
  if (seguidos)
    return text::cp1252ToUtf8(text::trim(nombres.front())) + " a " + text::cp1252ToUtf8(text::trim(nombres.back()));
  std::string r;
  for (const std::string& n : nombres) {
    const std::string_view t = text::trim(n);
    r += (r.empty() ? "" : " ") + text::cp1252ToUtf8(nombres.size() == 1 ? t : t.substr(0, 3));
  }
  return r;
}

std::string TextoDias(const Configuracion& c, int dias) {
  std::vector<std::string> nombres;
  for (int d = 0; d < dias && d < MAX_DIAS; ++d) nombres.emplace_back(text::fieldView(c.NombresDias[d]));
  return TextoDias(nombres);
}

namespace {

// The time of day an hour takes, in minutes of the day: [desde, hasta).
struct Tramo {
  int desde = 0, hasta = 0;
};

// The minutes a row's duration text gives; none for anything but a positive number.
std::optional<int> Minutos(const TTextoHora& t) {
  long long v = 0;
  if (!text::parseInt(text::trim(text::fieldView(t.Minutos)), v) || v <= 0 || v > 24 * 60) return std::nullopt;
  return static_cast<int>(v);
}

// The time of day of each of a set's hours: from the start the school gave
// it for its minutes (to its second half's end, when that has a start of its
// own), and never past the start of its set's next hour (a recess whose
// minutes were left at 60); none for an hour without a start of the
// school's own.
std::vector<std::optional<Tramo>> TramosDeHoras(const Configuracion& c, int horas) {
  std::vector<std::optional<Tramo>> v;
  for (int h = 0; h < horas && h < MAX_HORAS; ++h) {
    const std::optional<int> desde = InicioPropio(c, 2 * h);
    if (!desde) {
      v.emplace_back();
      continue;
    }
    int hasta = *desde + Minutos(c.TextosHoras[2 * h]).value_or(60);
    if (const std::optional<int> mitad = InicioPropio(c, 2 * h + 1); mitad && *mitad > *desde)
      hasta = std::max(hasta, *mitad + Minutos(c.TextosHoras[2 * h + 1]).value_or(30));
    if (h + 1 < horas && h + 1 < MAX_HORAS)
      if (const std::optional<int> siguiente = InicioPropio(c, 2 * h + 2); siguiente && *siguiente > *desde)
        hasta = std::min(hasta, *siguiente);
    v.push_back(Tramo{*desde, hasta});
  }
  return v;
}

std::string HoraMinuto(int minuto) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d:%02d", minuto / 60 % 24, minuto % 60);
  return b;
}

std::string TextoTramo(const Tramo& t) {
  return HoraMinuto(t.desde) + " a " + HoraMinuto(t.hasta);
}

}  // namespace

std::optional<std::pair<int, int>> ComienzosPorHoras(const Configuracion& a, int horasA, const Configuracion& b,
                                                     int horasB) {
  const std::optional<int> primeraA = InicioPropio(a, 0), primeraB = InicioPropio(b, 0);
  if (!primeraA || !primeraB) return std::nullopt;
  for (int h = 0; h < horasA && h < MAX_HORAS; ++h)
    if (InicioPropio(a, 2 * h) == primeraB) return std::pair{1, h + 1};
  for (int h = 0; h < horasB && h < MAX_HORAS; ++h)
    if (InicioPropio(b, 2 * h) == primeraA) return std::pair{h + 1, 1};
  const std::optional<int> ultimaA = InicioPropio(a, 2 * (horasA - 1));
  if (ultimaA && *primeraB > *ultimaA) return std::pair{1, horasA + 1};
  // The second set's day ends before the first's begins: it goes first.
  const std::vector<std::optional<Tramo>> tramosB = TramosDeHoras(b, horasB);
  if (!tramosB.empty() && tramosB.back() && tramosB.back()->hasta <= *primeraA) return std::pair{horasB + 1, 1};
  return std::nullopt;
}

std::string TextoReloj(const Configuracion& c, int horas) {
  const std::vector<std::optional<Tramo>> t = TramosDeHoras(c, horas);
  if (t.empty() || !t.front() || !t.back()) return {};
  return TextoTramo({t.front()->desde, t.back()->hasta});
}

std::vector<std::string> ChoquesDeHoras(const Configuracion& a, int horasA, int comienzo1, const Configuracion& b,
                                        int horasB, int comienzo2, const std::string& archivoA,
                                        const std::string& archivoB) {
  const std::vector<std::optional<Tramo>> tramosA = TramosDeHoras(a, horasA), tramosB = TramosDeHoras(b, horasB);
  std::vector<std::string> choques;  // in the order of set 2's hours, the merged day's
  for (std::size_t j = 0; j < tramosB.size(); ++j) {
    if (!tramosB[j]) continue;
    const Tramo& tb = *tramosB[j];
    const int y = comienzo2 + static_cast<int>(j);
    std::string mismas;  // the hours of set 1 at the same time of day
    int misma = 0, contra = -1;
    for (std::size_t i = 0; i < tramosA.size(); ++i) {
      const int x = comienzo1 + static_cast<int>(i);
      if (!tramosA[i] || x == y) continue;
      const Tramo& ta = *tramosA[i];
      if (ta.desde < tb.hasta && tb.desde < ta.hasta) {
        mismas += std::string(mismas.empty() ? "" : ", ") + std::to_string(x) + " (" + TextoTramo(ta) + ")";
        ++misma;
      } else if (contra < 0 && (x < y) != (ta.desde < tb.desde)) {
        contra = static_cast<int>(i);
      }
    }
    std::string frase =
        "Hora " + std::to_string(y) + " del horario combinado (" + TextoTramo(tb) + " en " + archivoB + "): ";
    if (misma > 0) {
      frase += "a la misma hora del día que " + std::string(misma == 1 ? "la hora " : "las horas ") + mismas + " de " +
               archivoA;
    } else if (contra >= 0) {
      const int x = comienzo1 + contra;
      frase += std::string(x < y ? "va detrás" : "va delante") + " de la hora " + std::to_string(x) + " (" +
               TextoTramo(*tramosA[static_cast<std::size_t>(contra)]) + " en " + archivoA + ") y " +
               (x < y ? "empieza antes" : "empieza después");
    } else {
      continue;
    }
    choques.push_back(frase + ".");
  }
  return choques;
}

HorasCombinadas CombinarHoras(int comienzo1, int horas1, int comienzo2, int horas2) {
  HorasCombinadas h;
  h.primera = comienzo1;
  if (comienzo2 > 0 && comienzo2 < h.primera) h.primera = comienzo2;
  int ultima = comienzo1 + horas1;
  if (comienzo2 > 0) ultima = std::max(ultima, comienzo2 + horas2);
  h.ultima = ultima - 1;
  return h;
}

namespace {

bool Nombra(int32_t i) {
  return i >= 0 && i < VARIOS;
}

// A set's day -> merged day (-1 when the merged week has no place for it).
using MapaDias = std::array<int, MAX_DIAS>;

// Lays availability string `origen` of a set of `horasSet` hours a day and
// `diasSet` days on the merged week, each day on the merged day it is and its
// hours moved by `desplazamiento`; cells that fall outside the merged week
// are dropped.
void MoverCuadro(TCuadro& destino, const TCuadro& origen, int diasSet, int horasSet, const Modelo& r,
                 int desplazamiento, const MapaDias& dias) {
  std::memset(destino, '.', sizeof destino);
  for (int dia = 0; dia < diasSet && dia < MAX_DIAS; ++dia) {
    const int d = dias[static_cast<std::size_t>(dia)];
    if (d < 0 || d >= r.Dias) continue;
    for (int h = 0; h < 2 * horasSet; ++h) {
      const int hh = h + 2 * desplazamiento;
      if (hh < 2 * r.Horas) destino[d * 2 * r.Horas + hh] = origen[dia * 2 * horasSet + h];
    }
  }
}

// Moves the clauses of a preference code that bound half-slots of the day
// (plain, number-of-days and incompatible-pair clauses) by `desplazamiento`
// hours; a bound past the merged day stops at its end. A clause of one day
// goes to the merged day that day is. Alternation and minimum-free-parts
// clauses bound no hours and stay as they are.
void MoverPref(TCodigoPref& pref, int desplazamiento, int horas, const MapaDias& dias) {
  const std::size_t n = strnlen(pref, kLongCodigoPref);
  for (std::size_t c = 0; c + 4 <= n; c += 4) {
    char* cl = pref + c;
    const char dia = cl[0];
    if (dia >= 'A' && dia <= 'G' && dias[static_cast<std::size_t>(dia - 'A')] >= 0)
      cl[0] = static_cast<char>('A' + dias[static_cast<std::size_t>(dia - 'A')]);
    const bool acotada = ((dia >= 'A' && dia <= 'G') || dia == '@' || (dia >= '1' && dia <= '9')) && cl[1] != 'B';
    if (!acotada) continue;
    for (int b : {2, 3}) cl[b] = static_cast<char>('0' + std::clamp(cl[b] - '0' + 2 * desplazamiento, 0, 2 * horas));
  }
}

// Where a merged session comes from: its set (0 or 1) and its start in its
// own file's week.
struct OrigenSesion {
  int set = -1;
  int32_t inicio = -1;
};

// The merge of one set into the result.
class Fusion {
 public:
  Fusion(Modelo& r, ResultadoFusion& res) : r_(r), res_(res) {
    conexUsadas_.fill(-1);
    conexNuevas_.fill(-1);
    cortes_.fill(-1);
  }

  // Takes set k's general parameters (it starts at hour `comienzo`); false
  // (with the result's failure) when its records do not fit.
  bool Preparar(const Modelo& s, int comienzo);
  // Merges set k (1 or 2) once Preparar has accepted it; `dias` places its
  // days in the merged week; `ajustes` and `archivo` (its name) name its
  // days, hours and file in what the merge names.
  void Fundir(const Modelo& s, int k, int comienzo, bool solapan, const MapaDias& dias, const Configuracion& ajustes,
              const std::string& archivo);

 private:
  template <class T>
  void Traducir(int32_t& i, const std::vector<int32_t>& mapa) {
    if (!Nombra(i)) return;
    i = (static_cast<std::size_t>(i) < mapa.size() && mapa[static_cast<std::size_t>(i)] >= 0)
            ? mapa[static_cast<std::size_t>(i)]
            : VACIO;
  }
  void Parametros(const Modelo& s, int comienzo);
  bool Cabe(const Modelo& s);
  void NombresAsig(const Modelo& s);
  void Recursos(const Modelo& s, TipoRecurso t, int desplazamiento);
  void Lineas(const Modelo& s, int k, bool solapan, int desplazamiento);
  int16_t Conexion(int16_t n, int k);
  void FilasProfes(const Modelo& s, bool solapan);
  void Conexiones(const Modelo& s, int k);
  void Comentario(char* destino, const char* origen, int k);
  int32_t Celda(int32_t inicio, int horasSet, int desplazamiento) const;
  void Sesiones(const Modelo& s, int k, int desplazamiento);
  // Names placed session `n` of the set, left without a place in the merged week.
  void SinSitio(const Modelo& s, int n);
  // Names placed session `n` of the set (`motivo`: why it does not come in placed).
  void Nombrar(const Modelo& s, int n, const std::string& motivo);
  void TextosCelda(const Modelo& s, int desplazamiento);

  Modelo& r_;
  ResultadoFusion& res_;
  std::vector<int32_t> mapaNomAsg_, mapaAsig_;
  // A line of the set taken once (the first set has it): the merged line.
  std::vector<int32_t> duplicadas_;
  std::vector<OrigenSesion> origenes_;           // by merged session
  std::array<std::vector<int32_t>, 4> mapaRec_;  // by TipoRecurso
  std::array<int32_t, MAX_CONEXIONES> conexUsadas_{}, conexNuevas_{};
  std::array<int32_t, 10> cortes_{};
  int sesiones_ = 0;
  MapaDias dias_{};  // of the set being merged
  const Configuracion* ajustesSet_ = nullptr;
  std::string archivo_;

 public:
  int Sesiones() const { return sesiones_; }
  const std::vector<OrigenSesion>& Origenes() const { return origenes_; }
};

// The merged day's cuts, as the week takes them: each inside the day (an
// hour after it), each after the one before, once. The files' cuts come one
// file after the other, and the second file's day may start before the
// first's ends: they are put in order, a repeated one once; one with no hour
// after it is left out and named.
void CortesEnOrden(Modelo& r, std::vector<std::string>& avisos) {
  std::set<int32_t> cortes;
  for (int32_t c : r.Cortes) {
    if (c <= 0) continue;
    if (c >= r.Horas)
      avisos.push_back("El corte tras la hora " + std::to_string(c) + " queda fuera del día combinado, de " +
                       std::to_string(r.Horas) + " horas, y se deja.");
    else
      cortes.insert(c);
  }
  std::fill(std::begin(r.Cortes), std::end(r.Cortes), 0);
  int i = 0;
  for (int32_t c : cortes) r.Cortes[i++] = c;
}

void Fusion::Parametros(const Modelo& s, int comienzo) {
  int p = 0;
  for (int i = 0; i < 10; ++i)
    if (cortes_[static_cast<std::size_t>(i)] != -1) p = i + 1;
  for (int i = 0; i < NUM_CORTES; ++i) {
    if (s.Cortes[i] <= 0) continue;
    const int32_t corte = s.Cortes[i] + comienzo - 1;
    // A cut past the merged day (the day stops at its 20th hour) has no hour
    // to follow: it is left out, named, so that the set can be written.
    if (corte > r_.Horas) {
      res_.avisos.push_back("El corte tras la hora " + std::to_string(corte) + " queda fuera del día combinado, de " +
                            std::to_string(r_.Horas) + " horas, y se deja.");
      continue;
    }
    // The other file's cut at the same hour (the days overlap) is there.
    if (std::find(cortes_.begin(), cortes_.begin() + p, corte) != cortes_.begin() + p) continue;
    if (p < NUM_CORTES)
      cortes_[static_cast<std::size_t>(p++)] = corte;
    else
      res_.avisos.push_back("El corte tras la hora " + std::to_string(corte) +
                            " no cabe en el día combinado, que tiene " + std::to_string(NUM_CORTES) +
                            " cortes, y se deja.");
  }
  for (int i = 0; i < NUM_CORTES; ++i)
    if (cortes_[static_cast<std::size_t>(i)] > 0) r_.Cortes[i] = cortes_[static_cast<std::size_t>(i)];
  r_.MaxHoras = std::max(r_.MaxHoras, s.MaxHoras);
  r_.MinHoras = std::min(r_.MinHoras, s.MinHoras);
  for (auto [d, o] : {std::pair{&r_.SesionesMitadHora, s.SesionesMitadHora},
                      {&r_.PrGrAs, s.PrGrAs},
                      {&r_.ProfIndet, s.ProfIndet},
                      {&r_.AulaIndet, s.AulaIndet},
                      {&r_.ConexFlex, s.ConexFlex},
                      {&r_.MacrosPref, s.MacrosPref}})
    if (o > 0) *d = o;
  r_.NoNuevosNomasgProfGrupAula = s.NoNuevosNomasgProfGrupAula;
}

bool Fusion::Cabe(const Modelo& s) {
  const struct {
    int32_t uso, anadir, max;
  } tipos[] = {{r_.NumNomAsg, s.NumNomAsg, MaxNomAsg},
               {r_.NumAsig, s.NumAsig, MaxAsig},
               {r_.NumGrupos, s.NumGrupos, MaxGrupos},
               {r_.NumProfes, s.NumProfes, MaxProfes},
               {r_.NumAulas, s.NumAulas, MaxAulas},
               {sesiones_, s.UltimaSesion + 1, MaxSesiones},
               {r_.NumTextosCelda, s.NumTextosCelda, MaxTextosCelda},
               {r_.NumAsigProf, s.NumAsigProf, MaxAsigProf},
               {r_.NumAsigDepart, s.NumAsigDepart, MaxAsigDepart}};
  for (const auto& t : tipos)
    if (t.uso + t.anadir > t.max) return false;
  return true;
}

void Fusion::NombresAsig(const Modelo& s) {
  mapaNomAsg_.assign(static_cast<std::size_t>(MaxNomAsg), -1);
  const int32_t antes = r_.NumNomAsg;
  int32_t anadidos = 0;
  for (int i = 0; i < s.NumNomAsg; ++i) {
    const TNomAsg& n = s.ListaNomAsg[i];
    const std::string_view abrev = text::fieldView(n.Abrev);
    if (n.Id == VACIO || abrev.empty()) continue;
    int32_t j = -1;
    for (int32_t x = 0; x < antes && j < 0; ++x)
      if (r_.ListaNomAsg[x].Id != VACIO && text::fieldView(r_.ListaNomAsg[x].Abrev) == abrev) j = x;
    if (j < 0) {
      j = antes + anadidos++;
      r_.ListaNomAsg[j] = n;
      r_.ListaNomAsg[j].Id = j;
    }
    mapaNomAsg_[static_cast<std::size_t>(i)] = j;
  }
  r_.NumNomAsg = antes + anadidos;
}

void Fusion::Recursos(const Modelo& s, TipoRecurso t, int desplazamiento) {
  auto& mapa = mapaRec_[static_cast<std::size_t>(t)];
  mapa.assign(static_cast<std::size_t>(Modelo::MaxRecursos(t)), -1);
  TRecurso* lista = r_.Lista(t);
  const TRecurso* origen = s.Lista(t);
  const int32_t antes = r_.NumRecursos(t);
  int32_t anadidos = 0;
  for (int i = 0; i < s.NumRecursos(t); ++i) {
    const TRecurso& x = origen[i];
    const std::string_view abrev = text::fieldView(x.Abrev);
    if (x.Id == VACIO || abrev.empty()) continue;
    int32_t j = -1;
    for (int32_t y = 0; y < antes && j < 0; ++y)
      if (lista[y].Id != VACIO && text::fieldView(lista[y].Abrev) == abrev) j = y;
    if (j < 0) {
      j = antes + anadidos++;
      TRecurso& d = lista[j];
      int32_t* ocupacion = d.Ocupacion;  // the slot keeps its own grid
      d = x;
      d.Ocupacion = ocupacion;
      d.Id = j;
      // The availability and the preferences move to the set's hours in the
      // merged day.
      MoverCuadro(d.Cuadro, x.Cuadro, s.Dias, s.Horas, r_, desplazamiento, dias_);
      MoverPref(d.Pref, desplazamiento, r_.Horas, dias_);
    }
    mapa[static_cast<std::size_t>(i)] = j;
  }
  r_.NumRecursos(t) = antes + anadidos;
}

int16_t Fusion::Conexion(int16_t n, int k) {
  if (n < 1 || n > 999) return n;
  if (k == 1) {
    conexUsadas_[static_cast<std::size_t>(n)] = n;
    return n;
  }
  int32_t& nueva = conexNuevas_[static_cast<std::size_t>(n)];
  if (nueva == -1) {
    // Decided once per number of the second set: kept when free, else the
    // first free number; either way it is taken from then on.
    nueva = n;
    if (conexUsadas_[static_cast<std::size_t>(n)] != -1) {
      for (int d = 1; d <= 999; ++d)
        if (conexUsadas_[static_cast<std::size_t>(d)] == -1) {
          nueva = d;
          break;
        }
    }
    conexUsadas_[static_cast<std::size_t>(nueva)] = nueva;
  }
  return static_cast<int16_t>(nueva);
}

void Fusion::Lineas(const Modelo& s, int k, bool solapan, int desplazamiento) {
  mapaAsig_.assign(static_cast<std::size_t>(MaxAsig), -1);
  duplicadas_.assign(static_cast<std::size_t>(MaxAsig), -1);
  const int32_t antes = r_.NumAsig;
  int32_t anadidos = 0;
  for (int i = 0; i < s.NumAsig; ++i) {
    TAsig a = s.ListaAsig[i];
    if (a.Id == VACIO || text::fieldView(a.Asig).empty()) continue;
    a.IndNomAsg = BuscarNomAsg(r_, text::fieldView(a.Asig), -1);
    a.IndGrupo = BuscarRecurso(r_, TipoRecurso::Grupo, text::fieldView(a.Grup), -1);
    a.IndProfe = BuscarRecurso(r_, TipoRecurso::Profe, text::fieldView(a.Prof), -1);
    a.IndAula = IndiceAulaLinea(r_, a);
    if (k == 2 && solapan) {
      int32_t repetida = -1;
      for (int32_t x = 0; x < antes && repetida < 0; ++x) {
        const TAsig& b = r_.ListaAsig[x];
        if (b.Id != VACIO && b.IndNomAsg == a.IndNomAsg && b.IndGrupo == a.IndGrupo && b.IndProfe == a.IndProfe &&
            b.IndAula == a.IndAula)
          repetida = x;
      }
      if (repetida >= 0) {
        duplicadas_[static_cast<std::size_t>(i)] = repetida;
        continue;
      }
    }
    const int32_t m = antes + anadidos++;
    a.Id = m;
    // The line's own availability and preferences follow its hours too.
    MoverCuadro(a.Cuadro, s.ListaAsig[i].Cuadro, s.Dias, s.Horas, r_, desplazamiento, dias_);
    MoverPref(a.Pref, desplazamiento, r_.Horas, dias_);
    a.NCon = Conexion(a.NCon, k);
    a.NConFlex = Conexion(a.NConFlex, k);
    r_.ListaAsig[m] = a;
    mapaAsig_[static_cast<std::size_t>(i)] = m;
  }
  r_.NumAsig = antes + anadidos;
}

void Fusion::FilasProfes(const Modelo& s, bool solapan) {
  auto fundir = [&](auto* destino, const auto* origen, int32_t n, int32_t& cuenta) {
    const int32_t antes = cuenta;
    for (int i = 0; i < n; ++i) {
      auto f = origen[i];
      if (text::fieldView(f.Asig).empty()) continue;
      f.IndNomAsg = BuscarNomAsg(r_, text::fieldView(f.Asig), -1);
      for (int p = 0; p < NUM_PR; ++p)
        f.IndProfes[p] = text::fieldView(f.Pr[p]).empty()
                             ? VACIO
                             : BuscarRecurso(r_, TipoRecurso::Profe, text::fieldView(f.Pr[p]), -1);
      if (solapan) {
        bool repetida = false;
        for (int32_t x = 0; x < antes && !repetida; ++x)
          repetida = destino[x].IndNomAsg == f.IndNomAsg &&
                     text::fieldView(destino[x].Nivel) == text::fieldView(f.Nivel) &&
                     text::fieldView(destino[x].Curso) == text::fieldView(f.Curso);
        if (repetida) continue;
      }
      destino[cuenta] = f;
      ++cuenta;
    }
    for (int32_t x = 0; x < cuenta; ++x) destino[x].Id = x;
  };
  fundir(r_.ListaAsigProf.get(), s.ListaAsigProf.get(), s.NumAsigProf, r_.NumAsigProf);
  fundir(r_.ListaAsigDepart.get(), s.ListaAsigDepart.get(), s.NumAsigDepart, r_.NumAsigDepart);
}

void Fusion::Conexiones(const Modelo& s, int k) {
  const int ancho = r_.Dias * r_.Horas * (r_.MediasHoras + 1);
  for (int n = 0; n < MAX_CONEXIONES; ++n) {
    const TConexion& o = s.ListaConexiones[n];
    TConexion& d = r_.ListaConexiones[n];
    // An unused number of the second set leaves the first set's connection.
    if (k == 2 && o.Filas <= 0) continue;
    d.Lineas.reset();
    d.Matriz.reset();
    d.TipoDistrib = o.TipoDistrib;
    d.Filas = o.Filas;
    d.Columnas = o.Columnas;
    if (!(o.Filas > 0 && o.Columnas > 0 && o.Filas < MAX_LINEAS_CONEXION && o.Columnas < 200 && o.Matriz)) {
      if (!o.Matriz) d.Filas = d.Columnas = 0;
      continue;
    }
    const std::size_t celdas = static_cast<std::size_t>((std::ptrdiff_t{o.Filas} + 1) * ancho + 1);
    d.Matriz = std::make_unique<TCeldaConex[]>(celdas);
    for (std::size_t c = 0; c < celdas; ++c) IniciarCeldaConex(d.Matriz[c]);
    // Columns past the merged week do not fit the matrix and are dropped.
    const int columnas = std::min(o.Columnas, ancho);
    for (int f = 0; f <= o.Filas; ++f)
      for (int c = 0; c < columnas; ++c)
        if (const TCeldaConex* x = DameCeldaConex(s, n, f, c))
          d.Matriz[static_cast<std::size_t>(std::ptrdiff_t{f} * ancho + c)] = *x;
    d.Columnas = ancho;
  }
}

void Fusion::Comentario(char* destino, const char* origen, int k) {
  std::string t = k == 1 ? std::string() : std::string(text::fieldView(destino, LON_COMENTARIO_DATOS));
  t += text::fieldView(origen, LON_COMENTARIO_DATOS);
  if (t.size() > LON_COMENTARIO_DATOS - 1) t.resize(LON_COMENTARIO_DATOS - 1);
  std::memset(destino, 0, LON_COMENTARIO_DATOS);
  std::memcpy(destino, t.c_str(), t.size() + 1);
}

int32_t Fusion::Celda(int32_t inicio, int horasSet, int desplazamiento) const {
  if (inicio < 0 || horasSet <= 0) return -1;
  const int diaSet = inicio / (2 * horasSet);
  const int dia = diaSet < MAX_DIAS ? dias_[static_cast<std::size_t>(diaSet)] : -1;
  const int hueco = inicio % (2 * horasSet) + 2 * desplazamiento;
  if (hueco >= 2 * r_.Horas || dia < 0 || dia >= r_.Dias) return -1;
  return dia * 2 * r_.Horas + hueco;
}

void Fusion::Sesiones(const Modelo& s, int k, int desplazamiento) {
  const int c = sesiones_;
  origenes_.resize(static_cast<std::size_t>(c + s.UltimaSesion + 1));
  // (line, start) of the classes merged before this set, with the session.
  std::map<std::pair<int32_t, int32_t>, int> tenidas;
  for (int j = 0; j < c && k == 2; ++j)
    if (r_.ListaSesiones[j].Inicio >= 0)
      tenidas.emplace(std::pair{r_.ListaSesiones[j].IndAsig, r_.ListaSesiones[j].Inicio}, j);
  for (int n = 0; n <= s.UltimaSesion; ++n) {
    TSesion x = s.ListaSesiones[n];
    const int32_t antes = x.Inicio;
    origenes_[static_cast<std::size_t>(c + n)] = {k - 1, antes};
    x.Inicio = Celda(x.Inicio, s.Horas, desplazamiento);
    if (antes >= 0 && x.Inicio < 0 && SesionReal(s.ListaSesiones[n])) SinSitio(s, n);
    // A class of a line the first set has too comes in as that line's: one
    // the first set's line does not have at that hour stays out, named.
    // One it has is the same class: fixed when either file fixed it.
    if (const int32_t gemela = SesionReal(x) && x.IndAsig < MaxAsig ? duplicadas_[std::size_t(x.IndAsig)] : -1;
        gemela >= 0 && x.Inicio >= 0) {
      const auto t = tenidas.find({gemela, x.Inicio});
      if (t == tenidas.end())
        Nombrar(s, n, "queda sin colocar: su línea es una del primer horario, que no la tiene a esa hora");
      else if (x.Marcas & MARCA_FIJA)
        for (int j = t->second, paso = 0; j >= 0 && j < c && paso < c; ++paso) {
          r_.ListaSesiones[j].Marcas |= MARCA_FIJA;
          j = r_.ListaSesiones[j].Siguiente;
          if (j == t->second) break;
        }
    }
    if (k == 2)
      for (int16_t* con : {&x.NCon, &x.NConFlex})
        if (*con >= 1 && *con <= 999 && conexNuevas_[static_cast<std::size_t>(*con)] != -1)
          *con = static_cast<int16_t>(conexNuevas_[static_cast<std::size_t>(*con)]);
    x.Siguiente += c;
    // A session of a line that was not taken (a duplicate, or one without a
    // subject) becomes a free slot rather than naming an unrelated line.
    Traducir<TAsig>(x.IndAsig, mapaAsig_);
    if (x.IndAsig == VACIO) x.Inicio = -1;
    Traducir<TNomAsg>(x.IndNomAsg, mapaNomAsg_);
    const auto& g = mapaRec_[static_cast<std::size_t>(TipoRecurso::Grupo)];
    const auto& p = mapaRec_[static_cast<std::size_t>(TipoRecurso::Profe)];
    const auto& a = mapaRec_[static_cast<std::size_t>(TipoRecurso::Aula)];
    for (int32_t* i : {&x.IndGrupo, &x.IndGrupoReasig}) Traducir<TRecurso>(*i, g);
    for (int32_t* i : {&x.IndProfe, &x.IndProfeElegido, &x.IndProfeGuardado, &x.IndProfeReasig})
      Traducir<TRecurso>(*i, p);
    for (int32_t* i : {&x.IndAula, &x.IndAulaElegida, &x.IndAulaGuardada, &x.IndAulaReasig}) Traducir<TRecurso>(*i, a);
    if (x.IndAsig != VACIO && x.Duracion == 1) r_.MediasHoras = 1;
    r_.ListaSesiones[c + n] = x;
  }
  sesiones_ += s.UltimaSesion + 1;
}

void Fusion::SinSitio(const Modelo& s, int n) {
  const TSesion& x = s.ListaSesiones[n];
  const int dia = x.Inicio / (2 * s.Horas);
  const bool sinDia = dia >= MAX_DIAS || dias_[static_cast<std::size_t>(dia)] < 0;
  Nombrar(s, n,
          std::string("queda sin colocar; ") + (sinDia ? "la semana combinada no tiene sitio para su día"
                                                       : "su hora queda después de la última del horario combinado"));
}

void Fusion::Nombrar(const Modelo& s, int n, const std::string& motivo) {
  const TSesion& x = s.ListaSesiones[n];
  std::string codigos;
  auto anadir = [&](std::string_view c) {
    if (!c.empty()) codigos += (codigos.empty() ? "" : " ") + text::cp1252ToUtf8(c);
  };
  if (Nombra(x.IndNomAsg) && x.IndNomAsg < MaxNomAsg) anadir(text::fieldView(s.ListaNomAsg[x.IndNomAsg].Abrev));
  if (Nombra(x.IndGrupo) && x.IndGrupo < MaxGrupos) anadir(text::fieldView(s.ListaGrupos[x.IndGrupo].Abrev));
  if (Nombra(x.IndProfe) && x.IndProfe < MaxProfes) anadir(text::fieldView(s.ListaProfes[x.IndProfe].Abrev));
  const int dia = x.Inicio / (2 * s.Horas), hora = x.Inicio % (2 * s.Horas) / 2;
  res_.avisos.push_back(codigos + " (" + archivo_ + ", " + NombreDiaHora(*ajustesSet_, dia, hora) + "): " + motivo);
}

void Fusion::TextosCelda(const Modelo& s, int desplazamiento) {
  for (int i = 0; i < s.NumTextosCelda; ++i) {
    TTextoCelda t = s.ListaTextosCelda[i];
    if (t.Posicion >= 0) t.Posicion = static_cast<int16_t>(Celda(t.Posicion, s.Horas, desplazamiento));
    Traducir<TRecurso>(t.IndProfe, mapaRec_[static_cast<std::size_t>(TipoRecurso::Profe)]);
    Traducir<TRecurso>(t.IndGrupo, mapaRec_[static_cast<std::size_t>(TipoRecurso::Grupo)]);
    Traducir<TRecurso>(t.IndAula, mapaRec_[static_cast<std::size_t>(TipoRecurso::Aula)]);
    r_.ListaTextosCelda[r_.NumTextosCelda++] = t;
  }
}

bool Fusion::Preparar(const Modelo& s, int comienzo) {
  Parametros(s, comienzo);
  if (Cabe(s)) return true;
  res_.fallo = FalloLectura::NoCabe;
  res_.detalle = "la suma de los dos horarios supera la capacidad";
  return false;
}

void Fusion::Fundir(const Modelo& s, int k, int comienzo, bool solapan, const MapaDias& dias,
                    const Configuracion& ajustes, const std::string& archivo) {
  const int desplazamiento = comienzo - 1;
  dias_ = dias;
  ajustesSet_ = &ajustes;
  archivo_ = archivo;
  NombresAsig(s);
  for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula}) Recursos(s, t, desplazamiento);
  for (int i = 0; i < r_.NumProfes; ++i) {
    const std::string dep(text::fieldView(r_.ListaProfes[i].Depart));
    if (r_.ListaProfes[i].Id != VACIO &&
        std::find(res_.departamentos.begin(), res_.departamentos.end(), dep) == res_.departamentos.end())
      res_.departamentos.push_back(dep);
  }
  Lineas(s, k, solapan, desplazamiento);
  // The first rooms and the options the merged lines call for.
  for (int i = 0; i < r_.NumAsig; ++i) {
    TAsig& a = r_.ListaAsig[i];
    a.IndAula = BuscarRecurso(r_, TipoRecurso::Aula, text::fieldView(a.Aula[0]), -1);
    if (a.IndAula == VARIOS) r_.AulaIndet = 1;
    if (a.IndProfe == VARIOS) r_.ProfIndet = 1;
    if (a.NConFlex >= 1 && a.NConFlex <= 999) r_.ConexFlex = 1;
  }
  if (UsaMediasHoras(r_)) r_.MediasHoras = 1;
  for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula})
    for (int i = 0; i < r_.NumRecursos(t); ++i)
      if (r_.Lista(t)[i].Pref[0]) r_.MacrosPref = 1;
  FilasProfes(s, solapan);
  Conexiones(s, k);
  Comentario(r_.ComentarioDatos, s.ComentarioDatos, k);
  Sesiones(s, k, desplazamiento);
  Comentario(r_.ComentarioSoluc, s.ComentarioSoluc, k);
  TextosCelda(s, desplazamiento);
}

// The records of set `s` whose code a record of the merged set `r` has in
// other letter case ("bio" beside "BIO") would be two records that every list
// and printout takes one for the other: each takes a code of its own (its
// code and a number), what names it in its set follows, and the merge names
// it (UTF-8).
void CodigosDistintos(Modelo& s, const Modelo& r, const std::string& archivo, std::vector<std::string>& avisos) {
  struct Clase {
    TipoCodigo tipo;
    TipoRecurso recurso;  // unused for subject names
    const char* clave;
    const char* nombre;
  };
  static const Clase clases[] = {{TipoCodigo::NomAsg, TipoRecurso::Grupo, "SLaAsignatura", "La asignatura"},
                                 {TipoCodigo::Grupo, TipoRecurso::Grupo, "SElGrupoMayus", "El grupo"},
                                 {TipoCodigo::Profe, TipoRecurso::Profe, "SElProfesorMayus", "El profesor"},
                                 {TipoCodigo::Aula, TipoRecurso::Aula, "SElAulaMayus", "El aula"}};
  for (const Clase& c : clases) {
    const bool nombres = c.tipo == TipoCodigo::NomAsg;
    const TipoRecurso t = c.recurso;
    auto codigos = [&](const Modelo& m) {
      std::vector<std::string> v;
      const int n = nombres ? std::min(m.NumNomAsg, MaxNomAsg) : std::min(m.NumRecursos(t), Modelo::MaxRecursos(t));
      for (int i = 0; i < n; ++i) {
        const bool usado = nombres ? m.ListaNomAsg[i].Id != VACIO : m.Lista(t)[i].Id != VACIO;
        v.emplace_back(usado ? text::fieldView(nombres ? m.ListaNomAsg[i].Abrev : m.Lista(t)[i].Abrev) : "");
      }
      return v;
    };
    const std::vector<std::string> suyos = codigos(r);
    std::vector<std::string> propios = codigos(s);
    auto tomado = [&](const std::string& x) {
      for (const std::vector<std::string>* v : std::initializer_list<const std::vector<std::string>*>{&suyos, &propios})
        for (const std::string& y : *v)
          if (!y.empty() && text::equalsNoCase1252(x, y)) return true;
      return false;
    };
    for (std::size_t i = 0; i < propios.size(); ++i) {
      const std::string antiguo = propios[i];
      if (antiguo.empty() || std::find(suyos.begin(), suyos.end(), antiguo) != suyos.end()) continue;
      const auto otro = std::find_if(suyos.begin(), suyos.end(), [&](const std::string& y) {
        return !y.empty() && text::equalsNoCase1252(y, antiguo);
      });
      if (otro == suyos.end()) continue;
      std::string nuevo;
      for (int k = 2; k < 1000 && nuevo.empty(); ++k) {
        const std::string cifra = std::to_string(k);
        const std::string x = antiguo.substr(0, std::min(antiguo.size(), LON_ABREV - 1 - cifra.size())) + cifra;
        if (!tomado(x)) nuevo = x;
      }
      if (nuevo.empty()) continue;
      char* campo = nombres ? s.ListaNomAsg[i].Abrev : s.Lista(t)[i].Abrev;
      text::copyToField(campo, LON_ABREV, nuevo);
      RenombrarCodigo(s, c.tipo, static_cast<int>(i), antiguo);
      propios[i] = nuevo;
      avisos.push_back(FormatearMensaje(Mensaje("SCodigoFusionMayusculas",
                                                "%s «%s» de «%s» solo se distinguía en mayúsculas o minúsculas de "
                                                "«%s»: pasa a llamarse «%s»."),
                                        {Mensaje(c.clave, c.nombre), text::cp1252ToUtf8(antiguo), archivo,
                                         text::cp1252ToUtf8(*otro), text::cp1252ToUtf8(nuevo)}));
    }
  }
}

// The members of session a's ring, walking its links from a.
std::vector<int> MiembrosAnillo(const Modelo& m, int a) {
  std::vector<int> v;
  for (int k = a, n = 0; k >= 0 && k <= m.UltimaSesion && n <= m.UltimaSesion; ++n) {
    v.push_back(k);
    k = m.ListaSesiones[k].Siguiente;
    if (k == a) break;
  }
  return v;
}

// The class another ring has where a member of ring `miembros` would stand
// (in its group's or its teacher's timetable); -1 when none is found there.
int Ocupante(const Modelo& m, const std::vector<int>& miembros) {
  for (int k : miembros) {
    const TSesion& x = m.ListaSesiones[k];
    if (!SesionReal(x) || x.Inicio < 0 || x.Inicio >= m.CeldasSemana()) continue;
    for (const int32_t* rejilla :
         {IndiceReal(GrupoSesion(x), MaxGrupos) ? m.ListaGrupos[GrupoSesion(x)].Ocupacion : nullptr,
          IndiceReal(ProfeSesion(x), MaxProfes) ? m.ListaProfes[ProfeSesion(x)].Ocupacion : nullptr}) {
      if (!rejilla) continue;
      for (int c = x.Inicio; c < std::min(x.Inicio + std::max<int>(x.Duracion, 1), m.CeldasSemana()); ++c)
        if (const int j = rejilla[c];
            j >= 0 && j <= m.UltimaSesion && std::find(miembros.begin(), miembros.end(), j) == miembros.end())
          return j;
    }
  }
  return -1;
}

// Places every merged ring again: the fixed ones first, then the others,
// each from the last block down. A ring that cannot stand where its file had
// it (its cell past the merged day, one that `fuera` refuses, or one taken by
// a class placed before it) is left unplaced, and fixed no more. `fuera`
// (given the ring's first session) names the ring it refuses; `quitado` names
// a ring whose cells are taken (its first session and the class found in its
// place, -1 none) before its cells are cleared.
void ColocarDeNuevo(Modelo& m, const std::function<bool(int)>& fuera, const std::function<void(int, int)>& quitado) {
  const int celdas = m.CeldasSemana();
  std::vector<char> visto(static_cast<std::size_t>(std::max(0, m.UltimaSesion + 1)), 0);
  for (const bool fijas : {true, false}) {
    int i = m.UltimaSesion;
    while (i >= 0) {
      const TSesion& s = m.ListaSesiones[i];
      if (s.IndAsig == VACIO || s.Inicio < 0 || s.Inicio >= celdas || s.Siguiente > i + 1000 ||
          visto[static_cast<std::size_t>(i)]) {
        --i;
        continue;
      }
      const int a = PrimeraDelBloque(m, i);
      const std::vector<int> miembros = MiembrosAnillo(m, a);
      bool fija = false;
      for (int k : miembros) fija = fija || (m.ListaSesiones[k].Marcas & MARCA_FIJA) != 0;
      if (fija == fijas) {
        for (int k : miembros) visto[static_cast<std::size_t>(k)] = 1;
        const int inicio = m.ListaSesiones[a].Inicio;
        const bool refusada = inicio >= 0 && fuera && fuera(a);
        if (inicio >= 0 && (refusada || !PonerSesion(m, a, inicio))) {
          // Refused: nothing of the ring was written to the grids.
          if (!refusada && quitado) quitado(a, Ocupante(m, miembros));
          for (int k : miembros) m.ListaSesiones[k].Inicio = -1;
        }
      }
      const int anterior = BloqueAnterior(m, a);
      i = anterior < i ? anterior : i - 1;
    }
  }
  for (int k = 0; k <= m.UltimaSesion; ++k)
    if (m.ListaSesiones[k].Inicio >= celdas) m.ListaSesiones[k].Inicio = -1;
  SoltarFijasSinColocar(m);
}

// Whether a data set read holds a real session.
bool TieneSesiones(const Modelo& m) {
  const int ultima = std::min(m.UltimaSesion, MaxSesiones - 1);
  for (int i = 0; i <= ultima; ++i)
    if (SesionReal(m.ListaSesiones[i])) return true;
  return false;
}

// The texts of an hour row as a message shows them: label, start and minutes.
std::string TextosHora(const TTextoHora& t) {
  std::string r = "«" + text::cp1252ToUtf8(text::trim(text::fieldView(t.Etiqueta))) + "»";
  if (const std::string_view i = text::trim(text::fieldView(t.Inicio)); !i.empty()) r += " " + text::cp1252ToUtf8(i);
  if (const std::string_view m = text::trim(text::fieldView(t.Minutos)); !m.empty())
    r += " (" + text::cp1252ToUtf8(m) + " min)";
  return r;
}

// Merges `b` (row `fila` of the second set) into `a` (the first set's): a
// text one set left at its row's default takes the other's. False when both
// gave one text of their own, different; `a` keeps its own then.
bool JuntarTextos(TTextoHora& a, const TTextoHora& b, int fila) {
  const TTextoHora d = TextoHoraPorDefecto(fila);
  bool mismos = true;
  auto juntar = [&](auto& x, const auto& y, const auto& defecto, uint8_t* lon) {
    const std::string_view vx = text::trim(text::fieldView(x)), vy = text::trim(text::fieldView(y));
    const std::string_view vd = text::trim(text::fieldView(defecto));
    if (vy == vd || vx == vy) return;
    if (vx != vd) {
      mismos = false;
      return;
    }
    std::memcpy(x, y, sizeof x);
    if (lon) *lon = static_cast<uint8_t>(strnlen(x, sizeof x));
  };
  juntar(a.Etiqueta, b.Etiqueta, d.Etiqueta, nullptr);
  juntar(a.Inicio, b.Inicio, d.Inicio, &a.LonInicio);
  juntar(a.Minutos, b.Minutos, d.Minutos, &a.LonMinutos);
  return mismos;
}

// The settings of the merged data set: the first set's, with the merged days
// (the places past the week named as a new day is) and the hour rows and
// cell labels of both sets on the merged hours and days they take; a merged
// hour to which the two sets give different texts of their own keeps the
// first set's, and the difference goes to `avisos` (a text one set left at
// its default takes the other's).
std::unique_ptr<Configuracion> AjustesFundidos(const std::array<Configuracion, 2>& ajustes, const DiasFundidos& dias,
                                               const int (&comienzos)[2], const std::array<int, 2>& horas,
                                               const Modelo& r, const std::array<fs::path, 2>& archivos,
                                               std::vector<std::string>& avisos) {
  auto c = std::make_unique<Configuracion>(ajustes[0]);
  // The merged day is a week of its own: its hours are numbered afresh.
  IdentHorasPorDefecto(*c);
  // Each merged day keeps the weekday it is, whatever its name.
  std::array<int, 7> semana;
  semana.fill(-1);
  for (std::size_t d = 0; d < dias.nombres.size() && d < 7; ++d) {
    text::copyToField(c->NombresDias[d], dias.nombres[d]);
    if (d < dias.semana.size()) semana[d] = dias.semana[d];
  }
  CompletarSemana(*c, semana, r.Dias);
  bool puesta[NUM_TEXTOS_HORAS] = {};
  for (int f = 0; f < NUM_TEXTOS_HORAS; ++f) c->TextosHoras[f] = TextoHoraPorDefecto(f);
  for (int d = 0; d < 7; ++d)
    for (int f = 0; f < NUM_TEXTOS_HORAS; ++f) TextoCeldaPorDefecto(c->TextosCeldas[d][f], d, f);
  bool celdaPuesta[7][NUM_TEXTOS_HORAS] = {};
  for (std::size_t k = 0; k < 2; ++k) {
    const int desplazamiento = 2 * (comienzos[k] - 1);
    for (int f = 0; f < 2 * horas[k] && f < NUM_TEXTOS_HORAS; ++f) {
      const int n = f + desplazamiento;
      if (n < 0 || n >= 2 * r.Horas || n >= NUM_TEXTOS_HORAS) continue;
      const TTextoHora t = TextoHoraMovido(ajustes[k].TextosHoras[f], f, n);
      if (!puesta[n]) {
        c->TextosHoras[n] = t;
        puesta[n] = true;
      } else if (!JuntarTextos(c->TextosHoras[n], t, n) && n % 2 == 0) {
        avisos.push_back("Hora " + std::to_string(n / 2 + 1) +
                         " del horario combinado: " + TextosHora(c->TextosHoras[n]) + " en " +
                         archivos[0].filename().string() + ", " + TextosHora(t) + " en " +
                         archivos[1].filename().string() + "; quedan los de " + archivos[0].filename().string() + ".");
      }
      for (int d = 0; d < 7; ++d) {
        const int nd = dias.mapa[k][static_cast<std::size_t>(d)];
        if (nd < 0 || nd >= 7 || celdaPuesta[nd][n]) continue;
        TextoCeldaMovido(c->TextosCeldas[nd][n], ajustes[k].TextosCeldas[d][f], d, f, nd, n);
        celdaPuesta[nd][n] = true;
      }
    }
  }
  return c;
}

}  // namespace

ResultadoFusion FundirHorarios(const fs::path& archivo1, int comienzo1, const fs::path& archivo2, int comienzo2,
                               const Modelo& base, const AvisosFusion& avisos) {
  ResultadoFusion res;
  std::array<std::unique_ptr<Modelo>, 2> sets;
  const std::array<fs::path, 2> archivos{archivo1, archivo2};
  for (std::size_t k = 0; k < 2; ++k) {
    sets[k] = NuevoModelo();
    if (!sets[k]) {
      res.fallo = FalloLectura::NoCabe;
      return res;
    }
    const ResultadoLectura r = LeerArchivoDatos(archivos[k], *sets[k]);
    std::string detalle = r.detalle;
    FalloLectura fallo = r.fallo;
    if (r.ok() && LetraEfectiva(r.letra) < LETRA_MINIMA_FUNDIR) {
      fallo = FalloLectura::Incompatible;
      detalle = "formato anterior a " + std::string(1, LETRA_MINIMA_FUNDIR);
    } else if (r.ok() && k == 0 && !TieneSesiones(*sets[k])) {
      // The first timetable gives the merge its sessions to place.
      fallo = FalloLectura::Incompatible;
      detalle = "el primer horario no tiene sesiones";
    }
    if (fallo != FalloLectura::Ninguno) {
      res.fallo = fallo;
      res.archivo = archivos[k];
      res.detalle = detalle;
      return res;
    }
  }
  auto r = NuevoModelo();
  if (!r) {
    res.fallo = FalloLectura::NoCabe;
    return res;
  }
  // Each file's settings (its days and hours) and the merged week's days.
  std::array<AjustesHallados, 2> hallados;
  const std::array<Configuracion, 2> ajustes{AjustesDeArchivo(archivo1, &hallados[0]),
                                             AjustesDeArchivo(archivo2, &hallados[1])};
  const AjustesHallados& hallados1 = hallados[0];
  // Settings of another week than their file's are taken by weekday and
  // hour, and named.
  for (std::size_t k = 0; k < 2; ++k)
    if (hallados[k].reubicados)
      res.avisos.push_back(AvisoSemanaAjustes(hallados[k], ajustes[k], archivos[k], sets[k]->Dias, sets[k]->Horas));
  // A file of whole hours merged with one of half hours: its sessions are
  // built again in half hours within its own data set first, each class back
  // on its cells with its marks, so that the classes of both files are
  // placed by one rule; what cannot go back is named.
  if (sets[0]->MediasHoras != sets[1]->MediasHoras)
    for (std::size_t k = 0; k < 2; ++k) {
      Modelo& s = *sets[k];
      if (s.MediasHoras) continue;
      const ColocacionLineas antes = Colocacion(s);
      s.MediasHoras = 1;
      s.DatosAbiertos = 1;
      s.ClavesPendientes = 1;
      Preparacion prep;
      TrabajoNumeracion trabajo;
      OpcionesRegenerar o;
      o.Avisar = false;
      if (Regenerar(s, prep, trabajo, nullptr, o) == 1)
        for (const SesionesQuitadas& q : Quitadas(antes, Colocacion(s)))
          res.avisos.push_back(NombreLinea(s, q.Linea) + " (" + archivos[k].filename().string() + "): " +
                               std::to_string(q.Sesiones) + " sesiones quedan sin colocar al pasarlas a medias horas.");
    }
  // The merged data set takes the first file's settings: when it has none it
  // can use, that is said.
  if (hallados1.estado == AjustesHallados::Estado::Ilegibles)
    res.avisos.push_back("Los ajustes de " + hallados1.ruta.filename().string() + " no se pueden leer (" +
                         hallados1.motivo +
                         "): el horario combinado toma los ajustes por defecto (nombres de los días, textos de las "
                         "horas y de las celdas, títulos de impresión y formato de las celdas).");
  else if (!hallados1.leidos())
    res.avisos.push_back(archivo1.filename().string() +
                         " no tiene archivo de ajustes: el horario combinado toma los ajustes por defecto (nombres de "
                         "los días, textos de las horas y de las celdas, títulos de impresión y formato de las "
                         "celdas).");
  const DiasFundidos dias = FundirDias(ajustes[0], sets[0]->Dias, ajustes[1], sets[1]->Dias);
  // The general parameters of the data set in memory are the starting point;
  // its week is not: the days are those of the two files.
  r->Dias = std::max(1, static_cast<int>(dias.nombres.size()));
  std::copy(std::begin(base.Cortes), std::end(base.Cortes), std::begin(r->Cortes));
  r->MaxHoras = base.MaxHoras;
  r->MinHoras = base.MinHoras;
  // Half hours when either file has them: its classes keep their half-slots.
  r->MediasHoras = sets[0]->MediasHoras || sets[1]->MediasHoras ? 1 : 0;
  r->SesionesMitadHora = base.SesionesMitadHora;
  r->PrGrAs = base.PrGrAs;
  r->ProfIndet = base.ProfIndet;
  r->AulaIndet = base.AulaIndet;
  r->ConexFlex = base.ConexFlex;
  r->MacrosPref = base.MacrosPref;
  r->Horas = std::min(CombinarHoras(comienzo1, sets[0]->Horas, comienzo2, sets[1]->Horas).ultima, MAX_HORAS);
  const bool solapan = comienzo2 < comienzo1 + sets[0]->Horas;
  Fusion f(*r, res);
  const int comienzos[2] = {comienzo1, comienzo2};
  for (std::size_t k = 0; k < 2; ++k) {
    if (!f.Preparar(*sets[k], comienzos[k])) {
      res.archivo = archivos[k];
      return res;
    }
    // The second set's codes that the first has in other letter case become
    // codes of their own.
    if (k == 1) CodigosDistintos(*sets[k], *r, archivos[k].filename().string(), res.avisos);
    // The status line names the file being merged while its set is taken.
    if (avisos.estado) avisos.estado(Mensaje("STrabajando", " - Trabajando . . .") + ": " + archivos[k].string());
    f.Fundir(*sets[k], static_cast<int>(k) + 1, comienzos[k], solapan, dias.mapa[k], ajustes[k],
             archivos[k].filename().string());
    if (avisos.progreso) avisos.progreso(0);
    if (avisos.estado) avisos.estado("");
  }
  CortesEnOrden(*r, res.avisos);
  for (int i = 0; i < r->NumTextosCelda; ++i) {
    const TTextoCelda& t = r->ListaTextosCelda[i];
    if (t.Posicion == -1) continue;
    for (const auto& linea : t.Texto) {
      const std::string l(text::fieldView(linea));
      if (!l.empty() && std::find(res.textosCelda.begin(), res.textosCelda.end(), l) == res.textosCelda.end())
        res.textosCelda.push_back(l);
    }
  }
  res.ajustes = AjustesFundidos(ajustes, dias, comienzos, {sets[0]->Horas, sets[1]->Horas}, *r, archivos, res.avisos);
  r->UltimaSesion = std::max(0, f.Sesiones() - 1);
  r->ClavesPendientes = 1;
  Preparacion prep;
  AsignaClav(*r, prep);
  // A class that does not come in placed is named with its file and its day
  // and hour there, and why (`porque`).
  const std::vector<OrigenSesion>& origenes = f.Origenes();
  auto origen = [&](int a) {
    return a >= 0 && static_cast<std::size_t>(a) < origenes.size() ? origenes[std::size_t(a)] : OrigenSesion{};
  };
  auto nombrarFuera = [&](int a, const std::string& porque) {
    const OrigenSesion o = origen(a);
    const int horas = sets[std::size_t(o.set)]->Horas;
    const int dia = o.inicio / std::max(1, 2 * horas), hora = o.inicio % std::max(1, 2 * horas) / 2;
    const bool fija = (r->ListaSesiones[a].Marcas & MARCA_FIJA) != 0;
    res.avisos.push_back(NombreLinea(*r, r->ListaSesiones[a].IndAsig) + " (" +
                         archivos[std::size_t(o.set)].filename().string() + ", " +
                         NombreDiaHora(ajustes[std::size_t(o.set)], dia, hora) + "): queda sin colocar" +
                         (fija ? " y deja de estar fijada" : "") + "; " + porque + ".");
  };
  // A block across a cut of the merged day that it did not cross in its own
  // file (a cut of the other file, or of the data set in memory) stays out;
  // one its file already had across a cut stays as the school left it.
  const PartesDia partes(*r);
  auto cruzaCorteNuevo = [&](int a) {
    const OrigenSesion o = origen(a);
    const TSesion& x = r->ListaSesiones[a];
    if (o.set < 0 || o.inicio < 0 || r->CeldasDia() <= 0) return false;
    const int franja = x.Inicio % r->CeldasDia(), largo = LongitudComprobada(*r, x);
    const Modelo& s = *sets[std::size_t(o.set)];
    if (!partes.Cruza(franja, largo) || CruzaCorte(s.Cortes, s.Horas, o.inicio % std::max(1, 2 * s.Horas), largo))
      return false;
    int corte = 0;
    for (int k = 1; k < partes.partes && corte == 0; ++k)
      if (franja < partes.limites[k] && partes.limites[k] < franja + largo) corte = partes.limites[k] / 2;
    nombrarFuera(a, "cruza el corte tras la hora " + std::to_string(corte) + " del horario combinado");
    return true;
  };
  // A class that meets another of the merged week where its file had it
  // stays out.
  ColocarDeNuevo(*r, cruzaCorteNuevo, [&](int a, int otra) {
    if (origen(a).set < 0) return;
    nombrarFuera(a, "a esa hora está " +
                        (otra >= 0 ? NombreLinea(*r, r->ListaSesiones[otra].IndAsig) : std::string("otra clase")));
  });
  // A file of the other unit (whole hours beside half hours) brings sessions
  // of another length than the merged data make; a line whose code named no
  // record of its own file (a group renamed after the line was set aside)
  // may name one of the other file's. Such sessions are built again from
  // their lines, each line's rings back onto its cells, and what cannot go
  // back is named.
  const bool otraUnidad = OtraUnidad(*r, r->ListaSesiones.get(), r->UltimaSesion + 1);
  if (otraUnidad || SesionesDeOtrosRegistros(*r)) {
    const ColocacionLineas antes = Colocacion(*r);
    OpcionesRegenerar o;
    o.Avisar = false;
    TrabajoNumeracion trabajo;
    r->DatosAbiertos = 1;
    const std::string como = !otraUnidad      ? "según su línea."
                             : r->MediasHoras ? "en medias horas."
                                              : "en horas enteras.";
    if (Regenerar(*r, prep, trabajo, nullptr, o) == 1)
      for (const SesionesQuitadas& q : Quitadas(antes, Colocacion(*r)))
        res.avisos.push_back(NombreLinea(*r, q.Linea) + ": " + std::to_string(q.Sesiones) +
                             " sesiones quedan sin colocar al rehacerlas " + como);
  }
  // A group both files share may get one subject twice a day, from a class
  // of each: every such block is named. (Other rules each file's classes
  // keep or break on their own already.)
  {
    std::vector<Incumplimiento> rotas = Incumplimientos(*r);
    std::erase_if(rotas, [](const Incumplimiento& x) { return x.Regla != ReglaIncumplida::MateriaRepetida; });
    if (!rotas.empty()) {
      res.avisos.push_back("Estas clases del horario combinado incumplen una condición:");
      const Configuracion& c = *res.ajustes;
      for (const std::string& l : LineasIncumplimientos(*r, rotas, [&c](int d) { return NombreDia(c, d); }))
        res.avisos.push_back("  " + l);
    }
  }
  r->DatosAbiertos = 1;
  r->HaySolucion = 1;
  r->SolucionModificada = 1;
  r->DatosModificados = 1;
  r->ClavesPendientes = 1;
  r->SesionesAlDia = 0;
  text::copyToField(r->FirmaDatos, FIRMA_DATOS);
  res.modelo = std::move(r);
  return res;
}

}  // namespace vardes::intercambio
