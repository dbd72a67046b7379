#include "core/numeracion.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

#include "core/busquedas.h"
#include "core/conexiones.h"
#include "core/cuadros.h"
#include "core/medidas.h"
#include "core/preferencias.h"
#include "platform/text.h"

namespace vardes {

namespace {

template <std::size_t N>
std::string_view Campo(const char (&campo)[N]) {
  return text::fieldView(campo, N);
}

template <class T>
T Valor(const std::vector<T>& v, int32_t i) {
  return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[i] : T{};
}

bool Usado(int32_t v) { return v >= 0 && v < VARIOS; }

int Cuenta(int32_t n, int32_t max) { return std::clamp(n, 0, max); }

template <class T>
void Reservar(std::vector<T>& v, std::size_t n) {
  v.assign(n, T{});
}

}  // namespace

void TrabajoNumeracion::LiberarCargas() {
  CargaGrupo = {};
  CargaProfe = {};
  CargaAula = {};
  CargaConex = {};
}

void TrabajoNumeracion::Liberar() {
  LiberarCargas();
  TrabajoAulas = {};
  TrabajoProfes = {};
  HorasClaseProfe = {};
  HorasClaseGrupo = {};
  HorasClaseAula = {};
  NivelPondGrupo = {};
  OrdenAsig = {};
}

int CargasNumeracion(Modelo& m, Preparacion& p, TrabajoNumeracion& t) {
  m.ClavesPendientes = 1;
  if (!AsignaClav(m, p)) return 0;
  m.ClavesPendientes = 0;

  auto cargas = [&](TipoRecurso tipo, std::vector<int32_t>& horas) {
    const TRecurso* lista = m.Lista(tipo);
    const int n = std::min<int>(Cuenta(m.NumRecursos(tipo), Modelo::MaxRecursos(tipo)),
                                static_cast<int>(horas.size()));
    for (int i = 0; i < n; ++i)
      if (lista[i].Id != VACIO) horas[i] = HorasRecurso(m, static_cast<int>(tipo), i);
  };
  cargas(TipoRecurso::Grupo, t.HorasClaseGrupo);
  cargas(TipoRecurso::Profe, t.HorasClaseProfe);
  cargas(TipoRecurso::Aula, t.HorasClaseAula);
  m.ClavesPendientes = 1;

  // Every member of a connection has the same combined availability: it is
  // merged once per connection.
  std::unordered_map<int, int32_t> porConexion;
  const int num = std::min<int>(Cuenta(m.NumAsig, MaxAsig), static_cast<int>(t.OrdenAsig.size()));
  for (int i = 0; i < num; ++i) {
    TOrdenAsig& o = t.OrdenAsig[i];
    o.Linea = i;
    const TAsig& a = m.ListaAsig[i];
    if (a.Id == VACIO) continue;
    if (a.NCon != static_cast<int16_t>(VACIO)) {
      if (auto it = porConexion.find(a.NCon); it != porConexion.end()) {
        o.Celdas = it->second;
        continue;
      }
    }
    char cuadro[MAX_CELDAS];
    std::memset(cuadro, '.', sizeof cuadro);
    CuadroAsig(m, a, cuadro, 2);
    o.Celdas = CeldasDisponibles(m, cuadro, nullptr);
    if (a.NCon != static_cast<int16_t>(VACIO)) porConexion.emplace(a.NCon, o.Celdas);
  }
  for (int c = 1; c < MAX_CONEXIONES && c < static_cast<int>(t.CargaConex.size()); ++c)
    t.CargaConex[c] = NumAsigConex(m, c);
  return 1;
}

float DificultadSesiones(const Modelo& m, int i) {
  const TClaveAsig* k = DameClaveAsig(m, i);
  if (!k) return 0.0f;
  constexpr int kElementos = LON_SESIONES_CLAVE - 1;
  int n = 0;
  while (n < kElementos && k->Sesiones[n] != 0) ++n;
  int mayor = 0;
  bool media = false;
  for (int e = 0; e < n; ++e) {
    const int v = k->Sesiones[e];
    if (!EsLongitudPatron(v)) continue;
    if (e < 7) mayor = std::max(mayor, v);
    media = media || v % 2 == 1;
  }
  const float dias = static_cast<float>(std::max(1, m.Dias));
  float valor = 2.0f * static_cast<float>(mayor) * dias + static_cast<float>(n) / dias;
  if (media) valor *= 10.0f;
  int parentesis = 0;
  for (int e = 0; e < kElementos && k->SesionesCon[e] != 0; ++e) {
    const int v = k->SesionesCon[e];
    if (v == '(') ++parentesis;
    if (parentesis != 0) ++parentesis;
    if (v == ')') break;
  }
  if (parentesis != 0) valor *= 10.0f * static_cast<float>(parentesis);
  return valor;
}

int CompararDificultad(const TrabajoNumeracion& t, int i, int j) {
  const float d = t.OrdenAsig[j].Dificultad - t.OrdenAsig[i].Dificultad;
  if (d == 0.0f) return 0;
  return d > 0.0f ? -1 : 1;
}

void IntercambiarOrdenAsig(TrabajoNumeracion& t, int i, int j) {
  std::swap(t.OrdenAsig[i], t.OrdenAsig[j]);
}

namespace {

// The difficulty of line i: pattern term, the loads of its group, teacher and
// room, its hours against its available half-slots and its connections.
float Dificultad(const Modelo& m, const TrabajoNumeracion& t, int i, int32_t celdas) {
  const TAsig& a = m.ListaAsig[i];
  float grupo = 0.0f, profe = 0.0f, aula = 0.0f;
  if (!Campo(a.Grup).empty() && Usado(a.IndGrupo)) grupo = Valor(t.CargaGrupo, a.IndGrupo);
  const std::string_view prof = Campo(a.Prof);
  if (!prof.empty() && prof[0] != '*' && Usado(a.IndProfe))
    profe = Valor(t.CargaProfe, a.IndProfe);
  else if (a.IndProfe == VARIOS)
    profe = 0.5f;
  bool estrella = false;
  for (const auto& x : a.Aula) estrella = estrella || Campo(x).find('*') != std::string_view::npos;
  if (!Campo(a.Aula[0]).empty() && !estrella && Usado(a.IndAula))
    aula = Valor(t.CargaAula, a.IndAula);
  else if (a.IndAula == VARIOS)
    aula = 0.5f;

  const float r = static_cast<float>(LeerHoras(Campo(a.NHoras))) /
                  static_cast<float>(celdas == 0 ? 1 : celdas);
  float base = r >= 1.0f ? r * 20.0f : r >= 0.5f ? r * 10.0f : r * 2.0f;
  if (const int c = NumeroConexion(a.NCon); c >= 0) base += Valor(t.CargaConex, c);
  if (const int c = NumeroConexion(a.NConFlex); c >= 0) base += 2.0f * Valor(t.CargaConex, c);
  float d = DificultadSesiones(m, i);
  d += grupo;
  d += profe;
  d += aula;
  d += base;
  return d;
}

}  // namespace

int Numerar(Modelo& m, Preparacion& p, TrabajoNumeracion& t, Comprobador* comprobador) {
  if (!m.Reservado()) return 0;
  if (!AsignaClav(m, p)) return 0;
  Avisos& av = p.Av();
  const std::string organizando = av.Traducir("SOrganizando", "-Un momento... organizando");
  av.Estado(organizando + " 1");

  t.Liberar();
  const int na = Cuenta(m.NumAulas, MaxAulas), np = Cuenta(m.NumProfes, MaxProfes);
  const int ng = Cuenta(m.NumGrupos, MaxGrupos), nl = Cuenta(m.NumAsig, MaxAsig);
  const char* marcador = "";
  try {
    marcador = "EN NUMERAR 6";
    Reservar(t.TrabajoAulas, na);
    marcador = "EN NUMERAR 7";
    Reservar(t.TrabajoProfes, np);
    marcador = "EN NUMERAR 8";
    Reservar(t.HorasClaseProfe, np);
    marcador = "EN NUMERAR 9";
    Reservar(t.HorasClaseGrupo, ng);
    marcador = "EN NUMERAR 10";
    Reservar(t.HorasClaseAula, na);
    marcador = "EN NUMERAR 11";
    Reservar(t.NivelPondGrupo, ng);
    marcador = "EN NUMERAR 1";
    Reservar(t.CargaGrupo, ng + RESERVA_LISTAS);
    marcador = "EN NUMERAR 2";
    Reservar(t.CargaProfe, np + RESERVA_LISTAS);
    marcador = "EN NUMERAR 3";
    Reservar(t.CargaAula, na + RESERVA_LISTAS);
    marcador = "EN NUMERAR 4";
    Reservar(t.CargaConex, MAX_CONEXIONES);
    marcador = "EN NUMERAR 5";
    Reservar(t.OrdenAsig, nl);
  } catch (const std::bad_alloc&) {
    t.Liberar();
    MemoriaInsuficiente(av, marcador);
    av.Estado({});
    return 0;
  }
  for (int k = 0; k < MaxAsigProf + RESERVA_LISTAS; ++k)
    std::fill(std::begin(m.ListaAsigProf[k].NGrUsados), std::end(m.ListaAsigProf[k].NGrUsados),
              uint8_t(0));

  ComprobadorBasico basico;
  Comprobador& c = comprobador ? *comprobador : basico;
  if (!c.Comprobaciones(m, p, t)) {
    t.Liberar();
    av.Estado({});
    return 0;
  }
  av.Estado(organizando + " 2");

  for (int g = 0; g < ng && g < static_cast<int>(t.NivelPondGrupo.size()); ++g) {
    const int nivel = CargaPonderadaGrupo(m, g, Valor(t.HorasClaseGrupo, g));
    t.NivelPondGrupo[g] = static_cast<uint8_t>(std::clamp(nivel, 0, 255));
  }
  t.OrdenAsig.resize(nl);
  for (int i = 0; i < nl; ++i) {
    TOrdenAsig& o = t.OrdenAsig[i];
    o.Linea = i;
    o.Dificultad = Dificultad(m, t, i, o.Celdas);
  }
  OrdenarShell(
      nl, [&](int i, int j) { return CompararDificultad(t, i, j); },
      [&](int i, int j) { IntercambiarOrdenAsig(t, i, j); });
  t.LiberarCargas();
  return 1;
}

}  // namespace vardes
