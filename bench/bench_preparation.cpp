// Times the preparation of a generation run on synthetic schools up to full
// size (10,000 subject lines, 20,000 sessions, 500 connections): key
// assignment, numbering (with the basic checks), stacking, and a regeneration
// of an unchanged complete timetable. Prints each step's time per size so that
// the growth with the number of sessions shows.
//
// Usage: bench_preparation [seed]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/apilado.h"
#include "core/claves.h"
#include "core/conexiones.h"
#include "core/modelo.h"
#include "core/numeracion.h"
#include "core/regenerar.h"
#include "platform/text.h"
#include "testing/synthetic_school.h"

using namespace vardes;
using Reloj = std::chrono::steady_clock;

namespace {

double Segundos(Reloj::time_point desde) {
  return std::chrono::duration<double>(Reloj::now() - desde).count();
}

// Splits the last length off lines with two or more session elements, into a
// new line of the same subject, group, teacher and room, until there are
// `lineas` lines: the sessions stay the same.
void RepartirLineas(Modelo& m, int lineas) {
  for (int i = 0; i < m.NumAsig && m.NumAsig < lineas && m.NumAsig < MaxAsig; ++i) {
    TAsig& a = m.ListaAsig[i];
    const std::size_t n = std::strlen(a.Sesi);
    if (a.NCon != static_cast<int16_t>(VACIO) || n < 2) continue;
    const int j = m.NumAsig++;
    TAsig& b = m.ListaAsig[j];
    b = a;
    b.Id = j;
    const char ultimo[2] = {a.Sesi[n - 1], 0};
    text::copyToField(b.Sesi, ultimo);
    text::copyToField(b.NHoras, ultimo);
    a.Sesi[n - 1] = 0;
    const int horas = std::atoi(a.NHoras) - (ultimo[0] - '0');
    text::copyToField(a.NHoras, std::to_string(horas));
  }
}

// Turns every tenth connection of the school into a flexible one: its two
// lines become levels 1 and 2. Pairs that share a room stay ordinary (as a
// flexible connection they would take two columns and more sessions).
int Flexibles(Modelo& m) {
  std::vector<std::vector<int>> miembros(MAX_CONEXIONES);
  for (int i = 0; i < m.NumAsig; ++i)
    if (const int c = NumeroConexion(m.ListaAsig[i].NCon); c >= 0) miembros[static_cast<std::size_t>(c)].push_back(i);
  int n = 0;
  for (std::size_t c = 10; c < MAX_CONEXIONES; c += 10) {
    const auto& v = miembros[c];
    if (v.size() != 2 || m.ListaAsig[v[0]].IndAula == m.ListaAsig[v[1]].IndAula) continue;
    for (int k = 0; k < 2; ++k) {
      TAsig& a = m.ListaAsig[v[static_cast<std::size_t>(k)]];
      a.NConFlex = a.NCon;
      a.NCon = static_cast<int16_t>(VACIO);
      a.NivelCon = static_cast<int16_t>(1 + k);
    }
    ++n;
  }
  return n;
}

struct Tamano {
  int grupos, sesiones, lineas;
};

void Medir(const Tamano& t, uint32_t semilla) {
  auto mp = sintetica::NuevoModeloOSalir();
  Modelo& m = *mp;
  sintetica::OpcionesEscuela o;
  o.Grupos = t.grupos;
  o.Profes = t.grupos;
  o.Aulas = t.grupos;
  o.Sesiones = t.sesiones;
  o.Semilla = semilla;
  o.HorarioCompleto = true;
  const sintetica::Escuela e = sintetica::ConstruirEscuela(m, o);
  RepartirLineas(m, t.lineas);
  const int flexibles = Flexibles(m);

  Preparacion p;
  TrabajoNumeracion trabajo;
  // A complete timetable of the data set for the regeneration below.
  m.ClavesPendientes = 1;
  if (!Regenerar(m, p, trabajo)) {
    std::fprintf(stderr, "regeneration failed\n");
    std::exit(1);
  }
  std::vector<TSesion> completa(m.ListaSesiones.get(), m.ListaSesiones.get() + m.UltimaSesion + 1);
  const int ultimaCompleta = m.UltimaSesion;
  int colocadas = 0;
  for (int i = 0; i <= m.UltimaSesion; ++i) colocadas += m.ListaSesiones[i].Inicio >= 0;

  LimpiarSesiones(m, 1);
  m.ClavesPendientes = 1;
  auto t0 = Reloj::now();
  const int claves = AsignaClav(m, p);
  const double tClaves = Segundos(t0);
  int conexiones = 0;
  for (int n = 1; n < MAX_CONEXIONES; ++n) conexiones += m.ListaConexiones[n].Matriz != nullptr;
  m.ClavesPendientes = 0;
  t0 = Reloj::now();
  const int numerado = Numerar(m, p, trabajo);
  const double tNumerar = Segundos(t0);
  t0 = Reloj::now();
  const int apilado = numerado ? Apila(m, p, trabajo) : 0;
  const double tApilar = Segundos(t0);

  // Regeneration of the complete timetable with unchanged data.
  std::copy(completa.begin(), completa.end(), m.ListaSesiones.get());
  m.UltimaSesion = ultimaCompleta;
  m.ClavesPendientes = 1;
  t0 = Reloj::now();
  const int regenerado = Regenerar(m, p, trabajo);
  const double tRegenerar = Segundos(t0);
  int despues = 0;
  for (int i = 0; i <= m.UltimaSesion; ++i) despues += m.ListaSesiones[i].Inicio >= 0;

  std::printf(
      "%6d lines %6d sessions %4d connections (%3d flexible) %4d groups | keys %7.3f s"
      "  numbering %7.3f s  stacking %7.3f s  regeneration %7.3f s | %s, placed %d -> %d\n",
      m.NumAsig, m.UltimaSesion + 1, conexiones, flexibles, m.NumGrupos, tClaves, tNumerar, tApilar, tRegenerar,
      claves && numerado && apilado && regenerado ? "ok" : "FAILED", colocadas, despues);
  (void)e;
}

}  // namespace

int main(int argc, char** argv) {
  const uint32_t semilla = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 1;
  std::printf("run preparation on synthetic schools (seed %u)\n", semilla);
  for (const Tamano& t :
       {Tamano{125, 2500, 1250}, Tamano{250, 5000, 2500}, Tamano{500, 10000, 5000}, Tamano{1000, 20000, 10000}})
    Medir(t, semilla);
  return 0;
}
