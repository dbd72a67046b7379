// Preference evaluation over a whole timetable of a full-size model: prints
// operations per second for the violation score of every group, teacher and
// room, the candidate-cell evaluation of every session, the alternation state
// of every session, the combined availability of every line and the
// preference count.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/cuadros.h"
#include "core/preferencias.h"

using namespace vardes;

namespace {

constexpr int kGrupos = MaxGrupos;
constexpr int kSesionesGrupo = 20;  // one-hour sessions, 10 lines of 2 a group
constexpr int kLineasGrupo = kSesionesGrupo / 2;

// Codes of the kinds users type.
const char* const kCodigos[] = {
    "Ax26", "@p02", "3x04", "@I02@i8<", "@B1@", "Ex8<Dp02", "2z02Bx04", "", "AB1@Cx0<", "4p8<",
};

// A full model: 1000 groups, teachers and rooms, 10000 lines, 20000 placed
// sessions without conflicts (for one slot, group g meets teacher and room
// g + a constant, a permutation of the slots).
void construirEscuela(Modelo& m) {
  if (!ReservarMemoria(m)) {
    std::fprintf(stderr, "out of memory\n");
    std::exit(1);
  }
  m.Cortes[0] = 3;
  m.ListaClavesAsig = std::make_unique<TClaveAsig[]>(MaxAsig + RESERVA_LISTAS);
  m.NumGrupos = m.NumProfes = m.NumAulas = kGrupos;
  for (int i = 0; i < kGrupos; ++i) {
    TRecurso* listas[] = {&m.ListaGrupos[i], &m.ListaProfes[i], &m.ListaAulas[i]};
    for (int k = 0; k < 3; ++k) {
      TRecurso& r = *listas[k];
      r.Id = i;
      std::snprintf(r.Abrev, sizeof r.Abrev, "%c%d", "GPA"[k], i);
      std::strcpy(r.Pref, kCodigos[(i + 3 * k) % 10]);
      if (i % 7 == 0) r.Cuadro[i % 60] = 'x';
    }
  }
  m.NumAsig = kGrupos * kLineasGrupo;
  int sesion = 0;
  for (int g = 0; g < kGrupos; ++g)
    for (int l = 0; l < kLineasGrupo; ++l) {
      const int indice = g * kLineasGrupo + l;
      TAsig& a = m.ListaAsig[indice];
      a.Id = indice;
      a.IndNomAsg = l;
      a.IndGrupo = g;
      a.IndProfe = (g + 37 * l) % kGrupos;
      a.IndAula = (g + 101 * l) % kGrupos;
      std::snprintf(a.Asig, sizeof a.Asig, "S%d", l);
      std::strcpy(a.Grup, m.ListaGrupos[g].Abrev);
      std::strcpy(a.Prof, m.ListaProfes[a.IndProfe].Abrev);
      std::strcpy(a.Aula[0], m.ListaAulas[a.IndAula].Abrev);
      if (l % 3 == 0) std::strcpy(a.Pref, "T@@@");
      if (l % 5 == 1) std::strcpy(a.Pref, "2x04");
      if (g % 10 < 3 && l < 4) a.NCon = static_cast<int16_t>(1 + g / 10 * 4 + l);
      m.ListaClavesAsig[indice].SesionesSemana = 2;
      for (int k = 0; k < 2; ++k) {
        const int j = 2 * l + k;
        const int hueco = (j * 7) % 30;  // one of the 30 hours of the week
        const int celda = (hueco / 6) * 12 + 2 * (hueco % 6);
        TSesion& s = m.ListaSesiones[sesion];
        s.IndAsig = indice;
        s.IndNomAsg = l;
        s.IndGrupo = g;
        s.IndProfe = a.IndProfe;
        s.IndAula = a.IndAula;
        s.Siguiente = sesion;
        s.Inicio = celda;
        s.Duracion = 2;
        for (int c = celda; c < celda + 2; ++c) {
          m.ListaGrupos[g].Ocupacion[c] = sesion;
          m.ListaProfes[a.IndProfe].Ocupacion[c] = sesion;
          m.ListaAulas[a.IndAula].Ocupacion[c] = sesion;
        }
        ++sesion;
      }
    }
  m.UltimaSesion = sesion - 1;
  m.HaySolucion = 1;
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
              operaciones * pasadas / segundos, pasadas, operaciones, 1e6 * segundos / pasadas,
              control);
}

}  // namespace

int main() {
  auto m = std::make_unique<Modelo>();
  construirEscuela(*m);
  const Modelo& mod = *m;
  const int sesiones = mod.UltimaSesion + 1;
  std::printf("model: %d groups, %d teachers, %d rooms, %d lines, %d placed sessions, %dx%d week\n",
              mod.NumGrupos, mod.NumProfes, mod.NumAulas, mod.NumAsig, sesiones, mod.Dias,
              mod.Horas);

  medir("ContarIncumplePref, every group/teacher/room", 3L * kGrupos, [&] {
    long total = 0;
    for (int i = 0; i < kGrupos; ++i) {
      total += ContarIncumplePref(mod, mod.ListaGrupos[i].Ocupacion, mod.ListaGrupos[i].Pref);
      total += ContarIncumplePref(mod, mod.ListaProfes[i].Ocupacion, mod.ListaProfes[i].Pref);
      total += ContarIncumplePref(mod, mod.ListaAulas[i].Ocupacion, mod.ListaAulas[i].Pref);
    }
    return total;
  });
  medir("EvaluarPref, group code at every session", sesiones, [&] {
    long total = 0;
    for (int s = 0; s < sesiones; ++s) {
      const TSesion& se = mod.ListaSesiones[s];
      const TRecurso& g = mod.ListaGrupos[se.IndGrupo];
      total += EvaluarPref(mod, g.Ocupacion, g.Pref, se.Inicio, 'x');
    }
    return total;
  });
  medir("EvaluarPrefSesion, line code at every session", sesiones, [&] {
    long total = 0;
    for (int s = 0; s < sesiones; ++s) {
      const TSesion& se = mod.ListaSesiones[s];
      total += EvaluarPrefSesion(mod, se, mod.ListaAsig[se.IndAsig].Pref, se.Inicio, 'p');
    }
    return total;
  });
  medir("EstadoAlternancia, level 2, every session", sesiones, [&] {
    long total = 0;
    for (int s = 0; s < sesiones; ++s) {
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
  medir("CeldasDisponibles, every teacher", kGrupos, [&] {
    long total = 0;
    for (int i = 0; i < kGrupos; ++i)
      total += CeldasDisponibles(mod, mod.ListaProfes[i].Cuadro, mod.ListaProfes[i].Pref);
    return total;
  });
  medir("RecuentoPreferencias, lines, all patterns", 1, [&] {
    TRecuentoHora tabla[MAX_RECUENTO];
    RecuentoPreferencias(mod, "*", "*", "*", "*", TipoRecuento::Asignaturas, tabla);
    return static_cast<long>(tabla[0].LibresPrimera);
  });
  medir("TextoAPref + PrefATexto, every teacher code", kGrupos, [&] {
    long total = 0;
    char texto[kLongTextoPref + 1];
    char codigo[LON_PREF];
    for (int i = 0; i < kGrupos; ++i) {
      PrefATexto(mod.ListaProfes[i].Pref, texto, sizeof texto);
      TextoAPref(codigo, texto, mod.Dias, mod.Horas);
      total += codigo[0];
    }
    return total;
  });
  LiberarMemoria(*m);
  return 0;
}
