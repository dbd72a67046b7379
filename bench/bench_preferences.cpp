// Preference evaluation over a whole timetable of a full-size model: prints
// operations per second for the violation score of every group, teacher and
// room, the candidate-cell evaluation of every session, the alternation state
// of every session, the combined availability of every line and the
// preference count.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/colocacion.h"
#include "core/cuadros.h"
#include "core/preferencias.h"
#include "testing/synthetic_school.h"

using namespace vardes;

namespace {

// Codes of the kinds users type.
const char* const kCodigos[] = {
    "Ax26", "@p02", "3x04", "@I02@i8<", "@B1@", "Ex8<Dp02", "2z02Bx04", "", "AB1@Cx0<", "4p8<",
};

// A full-size school with every ring placed, codes on every entity and on
// some lines, one cut in the day and the weekly sessions of every line's
// subject in its group (what key assignment would leave).
void construirEscuela(Modelo& m) {
  sintetica::OpcionesEscuela opciones;
  opciones.Grupos = 800;
  opciones.Profes = MaxProfes;
  opciones.Aulas = MaxAulas;
  opciones.HorarioCompleto = true;
  sintetica::ConstruirEscuela(m, opciones);
  m.Cortes[0] = 3;

  for (int k = 0; k < 3; ++k) {
    const TipoRecurso t = k == 0 ? TipoRecurso::Grupo : k == 1 ? TipoRecurso::Profe : TipoRecurso::Aula;
    TRecurso* lista = m.Lista(t);
    for (int i = 0; i < m.NumRecursos(t); ++i) std::strcpy(lista[i].Pref, kCodigos[(i + 3 * k) % 10]);
  }
  for (int i = 0; i < m.NumAsig; ++i) {
    if (i % 3 == 0) std::strcpy(m.ListaAsig[i].Pref, "T@@@");
    if (i % 5 == 1) std::strcpy(m.ListaAsig[i].Pref, "2x04");
  }
  m.ListaClavesAsig = std::make_unique<TClaveAsig[]>(MaxAsig + RESERVA_LISTAS);
  std::map<std::pair<int, int>, int> semanales;
  for (int s = 0; s <= m.UltimaSesion; ++s) {
    const TSesion& se = m.ListaSesiones[s];
    if (SesionReal(se)) ++semanales[{se.IndNomAsg, se.IndGrupo}];
  }
  for (int i = 0; i < m.NumAsig; ++i) {
    const TAsig& a = m.ListaAsig[i];
    m.ListaClavesAsig[i].SesionesSemana = semanales[{a.IndNomAsg, a.IndGrupo}];
  }
}

// Runs `pasada` until at least half a second has gone and prints the rate of
// `operaciones` per pass.
template <class F>
void medir(const char* nombre, long operaciones, F&& pasada) {
  using reloj = std::chrono::steady_clock;
  const auto inicio = reloj::now();
  long pasadas = 0;
  long long control = 0;
  double segundos = 0;
  do {
    control += pasada();
    ++pasadas;
    segundos = std::chrono::duration<double>(reloj::now() - inicio).count();
  } while (segundos < 0.5);
  std::printf("%-46s %12.0f ops/s  (%ld passes of %ld ops, %.1f us/pass, check %lld)\n", nombre,
              static_cast<double>(operaciones * pasadas) / segundos, pasadas, operaciones,
              1e6 * segundos / static_cast<double>(pasadas), control);
}

}  // namespace

int main() {
  auto m = sintetica::NuevoModeloOSalir();
  construirEscuela(*m);
  const Modelo& mod = *m;
  std::vector<int> colocadas;  // placed sessions of real lines
  for (int s = 0; s <= mod.UltimaSesion; ++s)
    if (SesionReal(mod.ListaSesiones[s]) && mod.ListaSesiones[s].Inicio >= 0) colocadas.push_back(s);
  const long sesiones = static_cast<long>(colocadas.size());
  std::printf("model: %d groups, %d teachers, %d rooms, %d lines, %d sessions (%ld placed), %dx%d week\n",
              mod.NumGrupos, mod.NumProfes, mod.NumAulas, mod.NumAsig, mod.UltimaSesion + 1, sesiones, mod.Dias,
              mod.Horas);

  medir("ContarIncumplePref, every group/teacher/room", mod.NumGrupos + mod.NumProfes + mod.NumAulas, [&] {
    long total = 0;
    for (int i = 0; i < mod.NumGrupos; ++i)
      total += ContarIncumplePref(mod, mod.ListaGrupos[i].Ocupacion, mod.ListaGrupos[i].Pref);
    for (int i = 0; i < mod.NumProfes; ++i)
      total += ContarIncumplePref(mod, mod.ListaProfes[i].Ocupacion, mod.ListaProfes[i].Pref);
    for (int i = 0; i < mod.NumAulas; ++i)
      total += ContarIncumplePref(mod, mod.ListaAulas[i].Ocupacion, mod.ListaAulas[i].Pref);
    return total;
  });
  medir("EvaluarPref, group code at every session", sesiones, [&] {
    long total = 0;
    for (int s : colocadas) {
      const TSesion& se = mod.ListaSesiones[s];
      const int32_t ig = GrupoSesion(se);
      if (ig < 0 || ig >= MaxGrupos) continue;
      const TRecurso& g = mod.ListaGrupos[ig];
      total += EvaluarPref(mod, g.Ocupacion, g.Pref, se.Inicio, 'x');
    }
    return total;
  });
  medir("EvaluarPrefSesion, line code at every session", sesiones, [&] {
    long total = 0;
    for (int s : colocadas) {
      const TSesion& se = mod.ListaSesiones[s];
      total += EvaluarPrefSesion(mod, se, mod.ListaAsig[se.IndAsig].Pref, se.Inicio, 'p');
    }
    return total;
  });
  medir("EstadoAlternancia, level 2, every session", sesiones, [&] {
    long total = 0;
    for (int s : colocadas) {
      const TSesion& se = mod.ListaSesiones[s];
      total += 2 - EstadoAlternancia(mod, se, se.Inicio, 2);
    }
    return total;
  });
  medir("CuadroAsig, mode 2, every line", mod.NumAsig, [&] {
    long total = 0;
    char cuadro[MAX_CELDAS];
    for (int i = 0; i < mod.NumAsig; ++i) {
      std::memset(cuadro, '.', sizeof cuadro);
      CuadroAsig(mod, mod.ListaAsig[i], cuadro, 2);
      total += cuadro[i % 60];
    }
    return total;
  });
  medir("CeldasDisponibles, every teacher", mod.NumProfes, [&] {
    long total = 0;
    for (int i = 0; i < mod.NumProfes; ++i)
      total += CeldasDisponibles(mod, mod.ListaProfes[i].Cuadro, mod.ListaProfes[i].Pref);
    return total;
  });
  medir("RecuentoPreferencias, lines, all patterns", 1, [&] {
    TRecuentoHora tabla[MAX_RECUENTO];
    RecuentoPreferencias(mod, "*", "*", "*", "*", TipoRecuento::Asignaturas, tabla);
    return static_cast<long>(tabla[0].LibresPrimera);
  });
  medir("TextoAPref + PrefATexto, every teacher code", mod.NumProfes, [&] {
    long total = 0;
    char texto[kLongTextoPref + 1];
    char codigo[LON_PREF];
    for (int i = 0; i < mod.NumProfes; ++i) {
      PrefATexto(mod.ListaProfes[i].Pref, texto, sizeof texto);
      TextoAPref(codigo, texto, mod.Dias, mod.Horas);
      total += codigo[0];
    }
    return total;
  });
  LiberarMemoria(*m);
  return 0;
}
