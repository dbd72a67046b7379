#include "entry/parametros.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/busquedas.h"
#include "core/clausulas_pref.h"
#include "core/colocacion.h"
#include "core/incumplimientos.h"
#include "core/preferencias.h"
#include "platform/text.h"

namespace vardes {

namespace {

bool Lleno(const char* campo, std::size_t n) {
  return !text::trim(text::fieldView(campo, n)).empty();
}

// Half-slot cell (day, slot of the day) of a cell index in a week of `celdasDia`
// cells a day.
struct Celda {
  int dia;
  int franja;
};
Celda Partir(int c, int celdasDia) {
  return {c / celdasDia, c % celdasDia};
}

// The week a resize goes to.
struct Semana {
  int dias;
  int celdasDia;
  bool Dentro(Celda c, int duracion = 1) const {
    return c.dia >= 0 && c.dia < dias && c.franja >= 0 && c.franja + std::max(duracion, 1) <= celdasDia;
  }
  int Indice(Celda c) const { return c.dia * celdasDia + c.franja; }
};

// Moves one row of 280 cells to the new week: each new cell takes the value of
// the same day and hour in the old week, or `libre` when that did not exist;
// cells past the new week take `fuera` (or stay when `fuera` is not given).
template <class T>
void MoverCeldas(T* celdas, const Semana& vieja, const Semana& nueva, T libre, const T* fuera) {
  std::array<T, MAX_CELDAS> antes;
  std::copy(celdas, celdas + MAX_CELDAS, antes.begin());
  for (int d = 0; d < nueva.dias; ++d)
    for (int h = 0; h < nueva.celdasDia; ++h) {
      const Celda c{d, h};
      celdas[nueva.Indice(c)] = vieja.Dentro(c) ? antes[static_cast<std::size_t>(vieja.Indice(c))] : libre;
    }
  if (fuera)
    for (int i = nueva.dias * nueva.celdasDia; i < MAX_CELDAS; ++i) celdas[i] = *fuera;
}

int UltimaSesion(const Modelo& m) {
  return m.ListaSesiones ? std::min(m.UltimaSesion, MaxSesiones - 1) : -1;
}

// Calls f for every member of the ring of s (s first), each once; a broken
// link ends the walk.
template <class F>
void RecorrerAnillo(const Modelo& m, int s, F&& f) {
  const int ultima = UltimaSesion(m);
  int cur = s;
  for (int paso = 0; paso <= ultima; ++paso) {
    f(cur);
    cur = m.ListaSesiones[cur].Siguiente;
    if (cur < 0 || cur > ultima || cur == s) return;
  }
}

}  // namespace

ParametrosGenerales ParametrosDe(const Modelo& m) {
  return static_cast<const ParametrosGenerales&>(m);
}

void OpcionesDeLineas(const Modelo& m, ParametrosGenerales& p) {
  if (!m.Reservado()) return;
  const int n = std::clamp<int>(m.NumAsig, 0, MaxAsig);
  for (int i = 0; i < n; ++i) {
    const TAsig& a = m.ListaAsig[i];
    if (a.Id == VACIO) continue;
    int aulas = 0;
    for (const auto& aula : a.Aula) aulas += Lleno(aula, sizeof aula) ? 1 : 0;
    // The room index as key assignment will see it, without storing it.
    const int aula = aulas >= 2 ? VARIOS : BuscarRecurso(m, TipoRecurso::Aula, text::fieldView(a.Aula[0]), -1);
    if (aula == VARIOS) p.AulaIndet = 1;
    if (a.IndProfe == VARIOS) p.ProfIndet = 1;
    if (a.NConFlex < VARIOS && a.NConFlex != VACIO) p.ConexFlex = 1;
  }
}

FalloParametros ValidarParametros(const Modelo& m, const ParametrosGenerales& p) {
  if (p.Dias < 1 || p.Dias > MAX_DIAS) return FalloParametros::DiasFuera;
  if (p.Horas < 1 || p.Horas > MAX_HORAS) return FalloParametros::HorasFuera;
  if (p.MaxHoras < 0 || p.MaxHoras > MAX_HORAS || p.MinHoras < 0 || p.MinHoras > MAX_HORAS)
    return FalloParametros::LimitesFuera;
  for (int k = 0; k + 1 < NUM_CORTES; ++k)
    if (p.Cortes[k] == 0)
      for (int j = k + 1; j < NUM_CORTES; ++j)
        if (p.Cortes[j] > 0) return FalloParametros::CortesNoAcumulados;
  // A cut starts a part of the day: it lies inside the day, after the cut
  // before it, so that every part holds at least one hour.
  int anterior = 0;
  for (int32_t c : p.Cortes) {
    if (c == 0) break;
    if (c < 0 || c >= p.Horas || c <= anterior) return FalloParametros::CortesFueraDelDia;
    anterior = c;
  }
  if (p.MediasHoras == 0) switch (UsaMediasHoras(m)) {
      case 1:
        return FalloParametros::AsigMediasHoras;
      case 2:
        return FalloParametros::SesionesEnMedio;
      case 3:
        return FalloParametros::TextosEnMedio;
      default:
        break;
    }
  return FalloParametros::Ninguno;
}

TextoFallo TextoDeFallo(FalloParametros f) {
  switch (f) {
    case FalloParametros::Ninguno:
      return {"", ""};
    case FalloParametros::DiasFuera:
      return {"SDiasFuera", "El número de días debe estar entre 1 y 7."};
    case FalloParametros::HorasFuera:
      return {"SHorasFuera", "El número de horas debe estar entre 1 y 20."};
    case FalloParametros::LimitesFuera:
      return {"SLimitesHorasFuera", "Los números de horas por profesor y día deben estar entre 0 y 20."};
    case FalloParametros::CortesNoAcumulados:
      return {"SCortesAcumulados", "Los cortes deben estar acumulados a la izquierda"};
    case FalloParametros::CortesFueraDelDia:
      return {"SCortesFueraDia", "Cada corte debe ser menor que el número de horas y mayor que el corte anterior."};
    case FalloParametros::AsigMediasHoras:
      return {"SAsigMediasHoras",
              "Se ha encontrado alguna asignatura que utiliza medias horas.\\n No se puede cambiar esta opción."};
    case FalloParametros::SesionesEnMedio:
      return {"SSesEnMedio", "Se han encontrado sesiones puestas en medias horas.\\n No se puede cambiar esta opción."};
    case FalloParametros::TextosEnMedio:
      return {"STextEnMedio",
              "Se ha encontrado textos libres puestos en medias horas.\\n No se puede cambiar esta opción."};
  }
  return {"", ""};
}

PlanRedimension PlanearRedimension(const Modelo& m, int dias, int horas) {
  PlanRedimension plan;
  plan.Dias = dias;
  plan.Horas = horas;
  if (!m.Reservado() || m.CeldasDia() <= 0) return plan;
  const int celdasDia = m.CeldasDia();
  const Semana nueva{dias, 2 * horas};
  const int ultima = UltimaSesion(m);
  std::vector<char> quitada(static_cast<std::size_t>(std::max(ultima + 1, 0)), 0);
  for (int i = 0; i <= ultima; ++i) {
    const TSesion& s = m.ListaSesiones[i];
    if (!SesionReal(s) || s.Inicio < 0 || quitada[static_cast<std::size_t>(i)]) continue;
    if (nueva.Dentro(Partir(s.Inicio, celdasDia), s.Duracion)) continue;
    // The whole ring goes: a block or a connection column is never split.
    RecorrerAnillo(m, i, [&](int j) {
      const TSesion& x = m.ListaSesiones[j];
      if (SesionReal(x) && x.Inicio >= 0) quitada[static_cast<std::size_t>(j)] = 1;
    });
  }
  for (int i = 0; i <= ultima; ++i) {
    const TSesion& s = m.ListaSesiones[i];
    if (!SesionReal(s) || s.Inicio < 0) continue;
    if (quitada[static_cast<std::size_t>(i)])
      plan.SesionesQuitadas.push_back(i);
    else if (nueva.Indice(Partir(s.Inicio, celdasDia)) != s.Inicio)
      ++plan.SesionesMovidas;
  }
  for (int i = 0; i < MaxTextosCelda; ++i) {
    const int p = m.ListaTextosCelda[i].Posicion;
    if (p >= 0 && !nueva.Dentro(Partir(p, celdasDia))) plan.TextosQuitados.push_back(i);
  }
  plan.ClausulasQuitadas = ClausulasQueSeQuitan(m, MapaRedimension(m, dias, horas));
  return plan;
}

std::vector<int32_t> BloquesNuevosSobreCorte(const Modelo& m, const ParametrosGenerales& p) {
  std::vector<int32_t> v;
  if (!m.Reservado() || m.CeldasDia() <= 0) return v;
  const std::vector<int32_t> antes = BloquesSobreCortes(m, m.Cortes, m.Horas);
  const PlanRedimension plan = PlanearRedimension(m, p.Dias, p.Horas);
  for (int32_t s : BloquesSobreCortes(m, p.Cortes, p.Horas)) {
    const bool sigue =
        m.ListaSesiones[s].Inicio / m.CeldasDia() < p.Dias &&
        std::find(plan.SesionesQuitadas.begin(), plan.SesionesQuitadas.end(), s) == plan.SesionesQuitadas.end();
    if (sigue && std::find(antes.begin(), antes.end(), s) == antes.end()) v.push_back(s);
  }
  return v;
}

bool Redimensiona(Modelo& m, int dias, int horas) {
  if (dias < 1 || dias > MAX_DIAS || horas < 1 || horas > MAX_HORAS || !m.Reservado()) return false;
  if (dias == m.Dias && horas == m.Horas) return true;
  const PlanRedimension plan = PlanearRedimension(m, dias, horas);
  // The rings that do not fit leave the old grids first, whole.
  for (int32_t s : plan.SesionesQuitadas)
    if (m.ListaSesiones[s].Inicio >= 0) QuitarDelHorario(m, s);
  for (int32_t t : plan.TextosQuitados) m.ListaTextosCelda[t].Posicion = -1;

  const Semana vieja{m.Dias, m.CeldasDia()};
  const Semana nueva{dias, 2 * horas};
  const int32_t sinSesion = -1;
  for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula}) {
    TRecurso* lista = m.Lista(t);
    const int n = std::clamp<int>(m.NumRecursos(t), 0, Modelo::MaxRecursos(t));
    const int capas = t == TipoRecurso::Aula ? CAPAS_AULA : 1;
    for (int i = 0; i < n; ++i) {
      MoverCeldas<char>(lista[i].Cuadro, vieja, nueva, '.', nullptr);
      if (lista[i].Ocupacion)
        for (int k = 0; k < capas; ++k)
          MoverCeldas<int32_t>(lista[i].Ocupacion + static_cast<std::ptrdiff_t>(k) * MAX_CELDAS, vieja, nueva, -1,
                               &sinSesion);
    }
  }
  const int nAsig = std::clamp<int>(m.NumAsig, 0, MaxAsig);
  for (int i = 0; i < nAsig; ++i) MoverCeldas<char>(m.ListaAsig[i].Cuadro, vieja, nueva, '.', nullptr);
  // The clauses keep to the new week, as the structure edits keep them.
  MoverClausulasModelo(m, MapaRedimension(m, dias, horas));

  for (int i = 0; i < MaxTextosCelda; ++i) {
    TTextoCelda& t = m.ListaTextosCelda[i];
    if (t.Posicion >= 0) t.Posicion = static_cast<int16_t>(nueva.Indice(Partir(t.Posicion, vieja.celdasDia)));
  }
  const int ultima = UltimaSesion(m);
  for (int i = 0; i <= ultima; ++i) {
    TSesion& s = m.ListaSesiones[i];
    if (s.Inicio < 0) continue;
    const Celda c = Partir(s.Inicio, vieja.celdasDia);
    s.Inicio = nueva.Dentro(c, s.Duracion) ? nueva.Indice(c) : -1;
  }
  SoltarFijasSinColocar(m);
  m.Dias = dias;
  m.Horas = horas;
  if (!plan.SesionesQuitadas.empty() || plan.SesionesMovidas > 0) m.SolucionModificada = 1;
  return true;
}

void AplicarParametros(Modelo& m, const ParametrosGenerales& p) {
  const ParametrosGenerales antes = ParametrosDe(m);
  if (p.Dias != m.Dias || p.Horas != m.Horas) Redimensiona(m, p.Dias, p.Horas);
  // The week's size is Redimensiona's to set; every other value is taken as given.
  ParametrosGenerales nuevos = p;
  nuevos.Dias = m.Dias;
  nuevos.Horas = m.Horas;
  static_cast<ParametrosGenerales&>(m) = nuevos;
  if (!(ParametrosDe(m) == antes)) m.DatosModificados = 1;
  // The session unit changed: the sessions are built again (with their
  // placements) before the solution is shown or edited.
  if (p.MediasHoras != antes.MediasHoras) m.SesionesAlDia = 0;
}

std::string SesionesPorDefecto(std::string_view nhoras) {
  const int n = LeerHoras(nhoras.substr(0, std::min<std::size_t>(nhoras.size(), 3)));
  std::string patron;
  if (n > 56) return patron;
  if (n < 29) {
    patron.assign(static_cast<std::size_t>(n / 2), '1');
    if (n % 2) patron += kMedio;
    return patron;
  }
  patron.assign(static_cast<std::size_t>(n / 4), '2');
  static const char* const RESTO[] = {"", "\xBD", "1", "1\xBD"};
  patron += RESTO[n % 4];
  return patron;
}

std::optional<CambioCelda> ReglaCelda(std::string_view asig, std::string_view nhoras, std::string_view sesi,
                                      bool reglaPatron) {
  if (asig == ".") return CambioCelda{"ASIG", "-"};
  if (reglaPatron && !text::trim(nhoras).empty() && text::trim(sesi).empty())
    return CambioCelda{"SESI", SesionesPorDefecto(text::trim(nhoras))};
  return std::nullopt;
}

}  // namespace vardes
