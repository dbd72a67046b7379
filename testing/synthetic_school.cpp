/*
 * Fills a model with a school built backwards from a timetable. Each group first gets its hours,
 * those hours are split into subject lines, and each line then takes a teacher and a room that are
 * free at all its hours. Only afterwards are the lines copied to the model and cut into sessions,
 * rings and start cells. The local lines, hour sets and room use carry the result from step to
 * step, so the steps can't be reordered. One random engine runs through it all, and one more draw
 * anywhere changes everything drawn after it for the same seed.
 */
#include "testing/synthetic_school.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "core/colocacion.h"
#include "platform/text.h"

namespace vardes::sintetica {

namespace {

struct Materia {
  const char* abrev;
  const char* nombre;  // Windows-1252
  int horas;           // weekly hours in the curriculum
  int pond;
  bool especial;  // prefers a specialist room
};

// Some names are split into two literals because a hex escape takes in every hex digit that
// follows: "\xED" directly before an "a" would be read as one longer escape.
constexpr Materia kMaterias[] = {
    {"MAT", "Matem\xE1ticas", 4, 5, false},
    {"LEN", "Lengua castellana", 4, 4, false},
    {"ING", "Ingl\xE9s", 3, 4, false},
    {"FIS", "F\xEDsica", 2, 3, false},
    {"QUI", "Qu\xEDmica", 2, 3, false},
    {"BIO",
     "Biolog\xED"
     "a",
     2, 3, true},
    {"HIS", "Historia", 3, 3, false},
    {"GEO",
     "Geograf\xED"
     "a",
     2, 2, false},
    {"EF", "Educaci\xF3n f\xEDsica", 2, 1, true},
    {"MUS", "M\xFAsica", 1, 1, false},
    {"PLA", "Pl\xE1stica", 2, 1, false},
    {"TEC",
     "Tecnolog\xED"
     "a",
     2, 2, true},
    {"FIL",
     "Filosof\xED"
     "a",
     2, 2, false},
    {"LAT", "Lat\xEDn", 2, 2, false},
    {"INF", "Inform\xE1tica", 1, 2, true},
    {"TUT",
     "Tutor\xED"
     "a",
     1, 1, false},
    {"OPT", "Optativa", 0, 1, false},  // the connected hour of a pair of groups
};
constexpr int kNumMaterias = sizeof kMaterias / sizeof kMaterias[0];
// The optional subject must stay last: loops that stop before kOptativa hand out curriculum hours
// and specialities, and so leave it out.
constexpr int kOptativa = kNumMaterias - 1;
// Upper bound of the hours in a week, so that a bitset of fixed size holds any school once days
// and hours are clamped.
constexpr int kMaxHorasSemana = MAX_DIAS * MAX_HORAS;

using Horario = std::bitset<kMaxHorasSemana>;

// Deterministic on every standard library: plain modulo of the engine.
struct Azar {
  std::mt19937 motor;
  explicit Azar(uint32_t semilla) : motor(semilla) {}
  // With n of zero or less it returns 0 and draws nothing, so the engine doesn't advance.
  int operator()(int n) { return n > 0 ? static_cast<int>(motor() % uint32_t(n)) : 0; }
  // One draw is one of 2^32 values, so p = 0 is never true and p = 1 always is.
  bool Probabilidad(double p) { return static_cast<double>(motor()) < p * 4294967296.0; }
};

// One session element of a line: `largo` consecutive hours from hour `hora`
// of the week (day x Horas + hour of the day).
struct Elemento {
  int hora;
  int largo;
};

// One subject of one group. The same hours are kept twice: `elementos` in order with their
// lengths, for making sessions, and `horas` as a set, for quick clash tests against teachers and
// rooms.
struct Linea {
  int grupo;
  int materia;
  int profe = -1;
  int aula = -1;
  int conexion = VACIO;  // connection number
  // An index into the vector of lines, set on both lines of a pair; -1 means that the line makes
  // its own rings.
  int pareja = -1;       // the other line of the connection
  std::vector<Elemento> elementos;
  Horario horas;
};

// Teachers of the example school (UTF-8): name and two surnames.
constexpr const char* kNombresProfes[] = {
    "Ana María Gómez Núñez",      "José Luis Martín Peña", "María Jesús Sánchez Ruiz", "Íñigo Fernández Ortega",
    "Lucía Pérez Castaño",        "Ramón Jiménez Aguirre", "Begoña Muñoz Álvarez",     "Andrés López Cañas",
    "Pilar Díaz Domínguez",       "Óscar Hernández Gil",   "Rocío Navarro Ibáñez",     "Tomás Romero Salazar",
    "Inés Torres Montaña",        "Jesús Vázquez Rubio",   "Nuria Ramírez Soler",      "Martín Serrano Ballesteros",
    "Concepción Molina Peñalver", "Raúl Blanco Méndez",    "Sofía Castro Ortiz",       "Adrián Delgado Marín",
    "Elena Ramos Sáez",           "Joaquín Cruz Carreño",  "Mónica Iglesias Bermúdez", "Víctor Garrido León",
    "Carmen Nieto Córdoba",       "Sergio Prieto Alarcón", "Begoña Lorenzo Crespo",    "Ángel Rubio Fuentes",
    "Patricia Vega Santamaría",   "Héctor Cabrera Gálvez",
};
constexpr int kNumNombresProfes = sizeof kNombresProfes / sizeof kNombresProfes[0];

// The initials of a name, in capitals of the code page ("ÍFO").
std::string Iniciales(const std::string& nombre1252) {
  // Takes the first byte after each space, so the name must already be in the single-byte code
  // page; in UTF-8 an accented initial would be cut in half.
  std::string r;
  bool inicio = true;
  for (char c : nombre1252) {
    if (c == ' ') {
      inicio = true;
    } else if (inicio) {
      r += c;
      inicio = false;
    }
  }
  return text::toUpper1252(r);
}

// A subject's ten-character code: the capitals of its name, then of its
// short code, then zeros ("MATEMÁTICA", "FÍSICAFIS0").
std::string CodigoLargoMateria(const Materia& materia) {
  std::string r;
  for (const char* c = materia.nombre; *c; ++c)
    if (*c != ' ') r += *c;
  // The ten zeros guarantee at least ten characters before the cut, however short the name:
  // "Latín" gives "LATÍNLAT00".
  r = text::toUpper1252(r + materia.abrev + "0000000000");
  return r.substr(0, 10);
}

// For fields reached through a pointer, whose size must be passed; the overload below deduces it
// from the array.
void Texto(char* campo, std::size_t n, const std::string& s) {
  text::copyToField(campo, n, s);
}
template <std::size_t N>
void Texto(char (&campo)[N], const std::string& s) {
  text::copyToField(campo, N, s);
}

std::string Formato(const char* fmt, int a, int b = 0, int c = 0) {
  char buf[64];
  // Arguments that the format doesn't use are ignored, so formats with one to three numbers share
  // this function. Longer results are cut to the buffer.
  std::snprintf(buf, sizeof buf, fmt, a, b, c);
  return buf;
}

}  // namespace

Escuela ConstruirEscuela(Modelo& m, const OpcionesEscuela& o) {
  Escuela escuela;
  // A model that isn't reserved is left untouched and the school returned is empty.
  if (!m.Reservado()) return escuela;
  LimpiarDatos(m);
  LimpiarSesiones(m, 1);
  // At least one day and one hour, since later code divides by both; the upper limits keep every
  // hour of the week inside Horario.
  m.Dias = std::clamp(o.Dias, 1, MAX_DIAS);
  m.Horas = std::clamp(o.Horas, 1, MAX_HORAS);
  m.MediasHoras = 0;
  std::fill(std::begin(m.Cortes), std::end(m.Cortes), 0);
  // A break counts only strictly inside the day; any other value leaves the school without one.
  if (o.Recreo > 0 && o.Recreo < m.Horas) m.Cortes[0] = o.Recreo;
  const int G = std::clamp(o.Grupos, 0, MaxGrupos);
  const int P = std::clamp(o.Profes, 0, MaxProfes);
  const int A = std::clamp(o.Aulas, 0, MaxAulas);
  const int H = m.Dias * m.Horas;  // hours of the week
  Azar azar(o.Semilla);

  // Subject names.
  for (int k = 0; k < kNumMaterias; ++k) {
    TNomAsg& n = m.ListaNomAsg[k];
    n.Id = k;
    Texto(n.Nombre, kMaterias[k].nombre);
    const std::string abrev = o.CodigosLargos ? CodigoLargoMateria(kMaterias[k]) : kMaterias[k].abrev;
    Texto(n.Abrev, abrev);
    Texto(n.Abrev8, abrev);
    n.Pond = static_cast<int8_t>(kMaterias[k].pond);
    n.ColorFondo = ColorPaleta(k);
    n.Activ = 0;
  }
  m.NumNomAsg = kNumMaterias;

  // Groups: pairs of consecutive groups share a course.
  for (int g = 0; g < G; ++g) {
    TRecurso& r = m.ListaGrupos[g];
    // Courses run 1 to 4 and start again every eight groups: groups 0 and 1 are in course 1, 6 and
    // 7 in course 4, 8 and 9 in course 1 again.
    const int curso = 1 + (g / 2) % 4;
    r.Id = g;
    r.N = 10 * (g + 1);
    Texto(r.Turno(), TRecurso::LON_TURNO, "M");
    Texto(r.Nivel(), TRecurso::LON_NIVEL_G, g % 8 < 6 ? "ESO" : "BAC");
    Texto(r.Curso(), TRecurso::LON_CURSO_G, std::to_string(curso));
    Texto(r.Grupo(), TRecurso::LON_GRUPO, std::string(1, char('A' + g % 26)));
    // Letter and final number together identify the group, as the letters repeat after 26: group 0
    // is "1A00" and group 26 is "2A01".
    Texto(r.Abrev, Formato("%d%c%02d", curso, 'A' + g % 26, g / 26));
    Texto(r.Descrip(), LON_NOMBRE, Formato("Grupo %d", g + 1));
    // Overwrites the names given above for the first twelve groups only; later ones keep theirs.
    // Group 11 has course 1 + (3 / 2) % 2 = 2 and letter B, so it becomes "2BACB".
    if (o.NombresReales && g < 12) {
      // Two groups a course: 1.º to 4.º of ESO, then 1.º and 2.º of Bachillerato.
      const bool eso = g < 8;
      const std::string nivel = eso ? "ESO" : "BAC";
      const int c = eso ? 1 + g / 2 : 1 + (g - 8) / 2 % 2;
      const char letra = char('A' + g % 2);
      Texto(r.Nivel(), TRecurso::LON_NIVEL_G, nivel);
      Texto(r.Curso(), TRecurso::LON_CURSO_G, std::to_string(c));
      Texto(r.Grupo(), TRecurso::LON_GRUPO, std::string(1, letra));
      Texto(r.Abrev, std::to_string(c) + nivel + letra);
      Texto(r.Descrip(), LON_NOMBRE,
            text::utf8ToCp1252(std::to_string(c) + ".º " + (eso ? "ESO " : "Bachillerato ") + letra));
    }
    if (o.CodigosLargos) {
      // "1A00" becomes "1ºCURSOA00", "1ESOA" "1ºCURSESOA".
      const std::string corto = r.Abrev;
      // The filler shrinks as the code grows, to reach ten characters: "1A00" has four and takes
      // all five letters of CURSO, "1ESOA" has five and takes four.
      const std::size_t relleno = corto.size() < 9 ? 9 - corto.size() : 0;
      Texto(r.Abrev, corto.substr(0, 1) + "\xBA" + std::string("CURSO").substr(0, relleno) + corto.substr(1));
    }
    r.MaxAlum() = 30;
  }
  m.NumGrupos = G;

  // Teachers, their specialities in proportion to the curriculum's hours.
  std::vector<int> porHoras;
  // One entry per weekly hour, 35 in all, so teachers 0 to 3 get MAT, 4 to 7 LEN, and teacher 35
  // starts again at MAT. With 25 teachers the list is only reached as far as MUS, and the subjects
  // after it have no specialist.
  for (int k = 0; k < kOptativa; ++k)
    for (int h = 0; h < kMaterias[k].horas; ++h) porHoras.push_back(k);
  std::vector<int> especialidad(static_cast<std::size_t>(P));
  for (int t = 0; t < P; ++t) {
    especialidad[static_cast<std::size_t>(t)] = porHoras[static_cast<std::size_t>(t) % porHoras.size()];
    TRecurso& r = m.ListaProfes[t];
    r.Id = t;
    r.N = 10 * (t + 1);
    Texto(r.Nombre, Formato("Profesor %04d", t + 1));
    Texto(r.Abrev, Formato("P%04d", t + 1));
    if (o.NombresReales && t < kNumNombresProfes) {
      const std::string nombre = text::utf8ToCp1252(kNombresProfes[t]);
      Texto(r.Nombre, nombre);
      Texto(r.Abrev, Iniciales(nombre));
    }
    if (o.CodigosLargos) Texto(r.Abrev, Formato("PROF\xC9S%04d", t + 1));
    r.MaxHDia = m.MaxHoras;
    r.MinHDia = m.MinHoras;
    Texto(r.Depart, LON_NOMBRE, kMaterias[especialidad[static_cast<std::size_t>(t)]].nombre);
  }
  m.NumProfes = P;

  // Rooms: every tenth a specialist room taking two or three groups at once.
  std::vector<int> capacidad(static_cast<std::size_t>(A), 1);
  for (int a = 0; a < A; ++a) {
    TRecurso& r = m.ListaAulas[a];
    r.Id = a;
    r.N = 10 * (a + 1);
    Texto(r.Abrev, Formato("A%04d", a + 1));
    r.MaxAlum() = 30;
    Texto(r.Edificio(), LON_NOMBRE, a % 2 ? "B" : "A");
    if (a % 10 == 9) {
      // Room 9 takes 2 + 9 / 10 = 2 groups and room 19 takes 2 + 19 / 10 = 3. The same number goes
      // as a digit into every cell of the room's grid, so the grid and `capacidad` must be changed
      // together.
      capacidad[static_cast<std::size_t>(a)] = 2 + a % 20 / 10;
      std::memset(r.Cuadro, '0' + capacidad[static_cast<std::size_t>(a)], MAX_CELDAS);
      Texto(r.Nombre, Formato(capacidad[static_cast<std::size_t>(a)] == 3 ? "Gimnasio %d" : "Laboratorio %d", a + 1));
    } else {
      Texto(r.Nombre, Formato("Aula %d", a + 1));
    }
    if (o.NombresReales) {
      // Classrooms by floor and number; the shared room is the laboratory.
      const int planta = a / 5, numero = a % 5 + 1;
      Texto(r.Abrev, capacidad[static_cast<std::size_t>(a)] > 1
                         ? (a < 10 ? std::string("LAB") : Formato("LAB%d", a + 1))
                         : Formato("A%d%02d", planta, numero));
      Texto(r.Nombre, text::utf8ToCp1252(capacidad[static_cast<std::size_t>(a)] > 1
                                             ? std::string("Laboratorio de Física y Química")
                                             : Formato("Aula %d.%02d", planta, numero)));
    }
    if (o.CodigosLargos) Texto(r.Abrev, Formato("SAL\xD3N%05d", a + 1));
  }
  m.NumAulas = A;
  PrepararRejillas(m);

  // The made-up timetable: the hours of each group, day by day.
  const int total = std::min({o.Sesiones > 0 ? o.Sesiones : G * (H * 5 / 6), G * H, int(MaxSesiones)});
  std::vector<Horario> horasGrupo(static_cast<std::size_t>(G));
  std::vector<int> horaConexion(static_cast<std::size_t>(G), -1);
  for (int g = 0; g < G; ++g) {
    const int sg = total / G + (g < total % G ? 1 : 0);
    for (int d = 0; d < m.Dias; ++d) {
      // The days with one hour more are shifted by the group number, so that they don't coincide
      // for all groups. With 27 hours in 5 days, group 0 has six hours on days 0 and 1, group 1 on
      // days 4 and 0.
      const int nd = std::min(m.Horas, sg / m.Dias + ((d + g) % m.Dias < sg % m.Dias ? 1 : 0));
      // A group's hours in a day are one run without gaps; only its start is random.
      int desde = azar(m.Horas - nd + 1);
      // The second group of a pair meets the first at the connected hour.
      if (o.Conexiones && g % 2 == 1 && horaConexion[static_cast<std::size_t>(g - 1)] >= 0 &&
          horaConexion[static_cast<std::size_t>(g - 1)] / m.Horas == d) {
        const int h = horaConexion[static_cast<std::size_t>(g - 1)] % m.Horas;
        if (nd > 0) {
          // Moves the run just enough to contain hour h while staying inside the day. With six
          // hours a day, a run of five and h = 5, both limits are 1, so the run starts at 1. If
          // the group has no hours that day, its connected hour stays -1.
          desde = std::clamp(desde, std::max(0, h - nd + 1), std::min(h, m.Horas - nd));
          horaConexion[static_cast<std::size_t>(g)] = horaConexion[static_cast<std::size_t>(g - 1)];
        }
      }
      for (int h = desde; h < desde + nd; ++h)
        horasGrupo[static_cast<std::size_t>(g)].set(static_cast<std::size_t>(std::ptrdiff_t{d} * m.Horas + h));
    }
    // Chosen once the first group's whole week is known and before the second group's turn, which
    // needs it. A last group without a partner gets none.
    if (o.Conexiones && g % 2 == 0 && g + 1 < G && horasGrupo[static_cast<std::size_t>(g)].any()) {
      std::vector<int> suyas;
      for (int h = 0; h < H; ++h)
        if (horasGrupo[static_cast<std::size_t>(g)][static_cast<std::size_t>(h)]) suyas.push_back(h);
      horaConexion[static_cast<std::size_t>(g)] = suyas[static_cast<std::size_t>(azar(static_cast<int>(suyas.size())))];
    }
  }
  // When the second group couldn't meet the first, the first gives up its connected hour too;
  // otherwise it would hold an optional hour with no partner.
  for (int g = 0; g + 1 < G; g += 2)
    if (horaConexion[static_cast<std::size_t>(g) + 1] < 0) horaConexion[static_cast<std::size_t>(g)] = -1;

  // Session elements and subjects of each group.
  std::vector<Linea> lineas;
  std::vector<Horario> ocupadoProfe(static_cast<std::size_t>(P));
  std::vector<int> cargaProfe(static_cast<std::size_t>(P), 0);
  std::vector<uint8_t> usoAula(std::size_t(A) * static_cast<std::size_t>(H), 0);
  int numeroConexion = 0;
  for (int g = 0; g < G; ++g) {
    // Hour quotas: the curriculum from a group-dependent subject on.
    int cuota[kNumMaterias] = {};
    const int horasConexion = horaConexion[static_cast<std::size_t>(g)] >= 0 ? 1 : 0;
    int faltan = static_cast<int>(horasGrupo[static_cast<std::size_t>(g)].count()) - horasConexion;
    // Starting at a different subject gives groups different curricula. Group 0 with 25 hours, one
    // of them connected, has 24 to fill and gets exactly MAT to EF. More than 35 hours go round
    // the list again and add to the same quotas.
    for (int k = g % kOptativa; faltan > 0; k = (k + 1) % kOptativa) {
      const int n = std::min(faltan, kMaterias[k].horas);
      cuota[k] += n;
      faltan -= n;
    }
    std::vector<int> lineaDe(kNumMaterias, -1);
    // Makes the line on first use and returns an index, not a reference, because adding a line may
    // move the others. References taken from the index hold only until the next new line.
    auto lineaMateria = [&](int k) {
      if (lineaDe[static_cast<std::size_t>(k)] < 0) {
        lineaDe[static_cast<std::size_t>(k)] = static_cast<int>(lineas.size());
        lineas.push_back(Linea{g, k, -1, -1, VACIO, -1, {}, {}});
      }
      return lineaDe[static_cast<std::size_t>(k)];
    };
    for (int d = 0; d < m.Dias; ++d) {
      bool hoy[kNumMaterias] = {};
      for (int h = d * m.Horas; h < (d + 1) * m.Horas; ++h) {
        if (!horasGrupo[static_cast<std::size_t>(g)][static_cast<std::size_t>(h)]) continue;
        if (h == horaConexion[static_cast<std::size_t>(g)]) {
          Linea& l = lineas[static_cast<std::size_t>(lineaMateria(kOptativa))];
          l.elementos.push_back({h, 1});
          l.horas.set(static_cast<std::size_t>(h));
          continue;
        }
        // A double hour must not cross into the next day, a free hour or the connected hour.
        const bool siguienteLibre = h + 1 < (d + 1) * m.Horas &&
                                    horasGrupo[static_cast<std::size_t>(g)][static_cast<std::size_t>(h) + 1] &&
                                    h + 1 != horaConexion[static_cast<std::size_t>(g)];
        int largo = siguienteLibre && azar.Probabilidad(0.25) ? 2 : 1;
        int elegida = -1;
        // The first pass refuses a subject already taught today, the second allows it. If no
        // subject has two hours left for a double, the length drops to one and the same pass is
        // repeated, which can happen only once an hour. The quotas left always add up to the hours
        // still to fill, so a single hour finds a subject in the second pass at the latest.
        for (int intento = 0; intento < 2 && elegida < 0; ++intento) {
          for (int paso = 0; paso < kOptativa; ++paso) {
            const int k = (g + d + h + paso) % kOptativa;
            if (cuota[k] >= largo && (intento == 1 || !hoy[k])) {
              elegida = k;
              break;
            }
          }
          if (elegida < 0 && largo == 2) {
            largo = 1;
            --intento;
          }
        }
        if (elegida < 0) continue;
        cuota[elegida] -= largo;
        hoy[elegida] = true;
        Linea& l = lineas[static_cast<std::size_t>(lineaMateria(elegida))];
        l.elementos.push_back({h, largo});
        for (int k = 0; k < largo; ++k) l.horas.set(static_cast<std::size_t>(h) + static_cast<std::size_t>(k));
        h += largo - 1;
      }
    }
    // Teachers and rooms for the group's lines, free at all their hours.
    for (int k = 0; k < kNumMaterias; ++k) {
      if (lineaDe[static_cast<std::size_t>(k)] < 0) continue;
      Linea& l = lineas[static_cast<std::size_t>(lineaDe[static_cast<std::size_t>(k)])];
      int mejor = -1;
      for (int t = 0; t < P; ++t) {
        if ((ocupadoProfe[static_cast<std::size_t>(t)] & l.horas).any()) continue;
        const bool propia = especialidad[static_cast<std::size_t>(t)] == k;
        // A specialist beats anyone else, whatever the load; between equals the one with fewer
        // hours wins, and on a tie the lower index. So a specialist with 20 hours is taken before
        // another teacher with 3. No teacher has the optional subject, so there only the load
        // decides.
        if (mejor < 0 || (propia && especialidad[static_cast<std::size_t>(mejor)] != k) ||
            (propia == (especialidad[static_cast<std::size_t>(mejor)] == k) &&
             cargaProfe[static_cast<std::size_t>(t)] < cargaProfe[static_cast<std::size_t>(mejor)]))
          mejor = t;
      }
      if (mejor >= 0) {
        l.profe = mejor;
        ocupadoProfe[static_cast<std::size_t>(mejor)] |= l.horas;
        cargaProfe[static_cast<std::size_t>(mejor)] += static_cast<int>(l.horas.count());
      } else {
        // The line stays in the school without a teacher and is only counted.
        ++escuela.LineasSinProfe;
      }
      auto cabe = [&](int a) {
        for (int h = 0; h < H; ++h)
          if (l.horas[static_cast<std::size_t>(h)] &&
              usoAula[std::size_t(a) * static_cast<std::size_t>(H) + static_cast<std::size_t>(h)] >=
                  capacidad[static_cast<std::size_t>(a)])
            return false;
        return true;
      };
      int aula = -1;
      if (kMaterias[k].especial)
        for (int a = 9; a < A && aula < 0; a += 10)
          if (cabe(a)) aula = a;
      // Otherwise the search starts at the group's own number, so a group tends to keep one room.
      // Without rooms the loop doesn't run, which also avoids the modulo by zero. A line that fits
      // nowhere keeps aula = -1.
      for (int paso = 0; paso < A && aula < 0; ++paso)
        if (cabe((g + paso) % A)) aula = (g + paso) % A;
      if (aula >= 0) {
        l.aula = aula;
        for (int h = 0; h < H; ++h)
          if (l.horas[static_cast<std::size_t>(h)])
            ++usoAula[std::size_t(aula) * static_cast<std::size_t>(H) + static_cast<std::size_t>(h)];
      }
    }
    // The pair's connection links the two groups' optional lines.
    if (g % 2 == 1 && horaConexion[static_cast<std::size_t>(g)] >= 0) {
      const int uno = static_cast<int>(lineas.size()) - 1;
      int otro = -1;
      for (int i = uno; i >= 0 && otro < 0; --i)
        if (lineas[static_cast<std::size_t>(i)].grupo == g - 1 &&
            lineas[static_cast<std::size_t>(i)].materia == kOptativa)
          otro = i;
      const int mia = lineaDe[kOptativa];
      if (otro >= 0 && mia >= 0) {
        // Numbers start at 1 and begin again after MAX_CONEXIONES - 1.
        const int numero = 1 + numeroConexion++ % (MAX_CONEXIONES - 1);
        lineas[static_cast<std::size_t>(otro)].conexion = lineas[static_cast<std::size_t>(mia)].conexion = numero;
        lineas[static_cast<std::size_t>(otro)].pareja = mia;
        lineas[static_cast<std::size_t>(mia)].pareja = otro;
      }
    }
  }

  // Subject lines.
  const int numLineas = std::min(static_cast<int>(lineas.size()), MaxAsig);
  for (int i = 0; i < numLineas; ++i) {
    const Linea& l = lineas[static_cast<std::size_t>(i)];
    TAsig& a = m.ListaAsig[i];
    a.Id = i;
    a.IndNomAsg = l.materia;
    a.IndGrupo = l.grupo;
    a.IndProfe = l.profe >= 0 ? l.profe : VACIO;
    a.IndAula = l.aula >= 0 ? l.aula : VACIO;
    Texto(a.Asig, m.ListaNomAsg[l.materia].Abrev);
    Texto(a.Grup, m.ListaGrupos[l.grupo].Abrev);
    if (l.profe >= 0) Texto(a.Prof, m.ListaProfes[l.profe].Abrev);
    if (l.aula >= 0) Texto(a.Aula[0], m.ListaAulas[l.aula].Abrev);
    Texto(a.NHoras, std::to_string(l.horas.count()));
    std::string sesi;
    // One digit per element in timetable order: a double hour and two single ones give "211".
    for (const Elemento& e : l.elementos) sesi += char('0' + e.largo);
    Texto(a.Sesi, sesi);
    a.NAlum = 25;
    if (l.conexion != VACIO) {
      a.NCon = static_cast<int16_t>(l.conexion);
      Texto(a.SesiCon, "1");
    }
  }
  m.NumAsig = numLineas;

  // Sessions stacked into rings at consecutive indices: the first member
  // links to the last, every other member to the one before it.
  int s = 0;
  int bloque = 0;
  // Appends one session at index s. An hour lasts two cells, hence Duracion 2, and Inicio -1 marks
  // it as not placed. The caller sets IdBloque through the reference returned.
  auto nuevaSesion = [&](int linea, int pos, int largo, int fila, int col) -> TSesion& {
    const TAsig& a = m.ListaAsig[linea];
    TSesion& x = m.ListaSesiones[s];
    x.IndAsig = linea;
    x.IndNomAsg = a.IndNomAsg;
    x.IndGrupo = a.IndGrupo;
    x.IndProfe = a.IndProfe;
    x.IndAula = a.IndAula;
    x.Duracion = 2;
    x.NAlum = a.NAlum;
    x.Tipo = a.Tipo;
    x.PosBloque = static_cast<int16_t>(pos);
    x.LongBloque = static_cast<int16_t>(largo);
    x.ColBloque = 0;
    x.NCon = a.NCon;
    x.FilaConex = static_cast<uint8_t>(fila);
    x.ColConex = static_cast<uint8_t>(std::min(col, 254));
    x.Inicio = -1;
    ++s;
    return x;
  };
  auto cerrarAnillo = [&](int primera, int cuenta, int hora) {
    // Three sessions from 10 on are linked 10 to 12, 12 to 11 and 11 to 10; a single one links to
    // itself.
    for (int k = 0; k < cuenta; ++k)
      m.ListaSesiones[primera + k].Siguiente = k == 0 ? primera + cuenta - 1 : primera + k - 1;
    escuela.Anillos.push_back(primera);
    // Turns the hour of the week into a cell, two per hour: with six hours a day, hour 8 is day 1,
    // hour 2, and gives 12 + 4 = 16.
    escuela.Inicios.push_back((hora / m.Horas) * m.Horas * 2 + (hora % m.Horas) * 2);
  };
  for (int i = 0; i < numLineas; ++i) {
    const Linea& l = lineas[static_cast<std::size_t>(i)];
    int col = 0;
    for (const Elemento& e : l.elementos) {
      if (l.pareja >= 0) {
        // One ring per connection, made at its first line.
        if (l.pareja < i || l.pareja >= numLineas) continue;
        if (s + 2 > MaxSesiones) break;
        const int primera = s;
        nuevaSesion(i, 0, 1, 0, 0).IdBloque = int16_t(VACIO);
        nuevaSesion(l.pareja, 0, 1, 1, 0).IdBloque = int16_t(VACIO);
        cerrarAnillo(primera, 2, e.hora);
        continue;
      }
      // A ring goes in whole or not at all, since a partial one would break the links and
      // LongBloque.
      if (s + e.largo > MaxSesiones) break;
      const int primera = s;
      // Only blocks of several hours get a number; it starts again at 0 on reaching VARIOS.
      const int16_t id = e.largo > 1 ? static_cast<int16_t>(bloque++ % VARIOS) : int16_t(VACIO);
      for (int k = 0; k < e.largo; ++k) nuevaSesion(i, k, e.largo, 0, col++).IdBloque = id;
      cerrarAnillo(primera, e.largo, e.hora);
    }
  }
  escuela.Sesiones = s;
  // The index of the last session, not a count. It is 0 both for one session and for none;
  // escuela.Sesiones tells them apart.
  m.UltimaSesion = std::max(0, s - 1);
  m.HaySolucion = 1;
  m.DatosAbiertos = 1;
  m.SesionesAlDia = 1;

  // Forbidden and avoided cells where a teacher has no class.
  for (int t = 0; t < P; ++t)
    for (int h = 0; h < H; ++h) {
      // Hours with a class are never marked, so the made-up timetable stays valid against these
      // grids.
      if (ocupadoProfe[static_cast<std::size_t>(t)][static_cast<std::size_t>(h)]) continue;
      // The second draw happens only when the first fails, so Evitadas applies to the remaining
      // cells: with the defaults, 0.97 * 0.05, about 4.9 %, are marked 'p'.
      const char codigo = azar.Probabilidad(o.Prohibidas) ? 'x' : azar.Probabilidad(o.Evitadas) ? 'p' : '.';
      const int c = (h / m.Horas) * m.Horas * 2 + (h % m.Horas) * 2;
      m.ListaProfes[t].Cuadro[c] = m.ListaProfes[t].Cuadro[c + 1] = codigo;
    }

  // Comes after the rings and the teachers' grids are complete, so placing works on the final
  // data.
  if (o.HorarioCompleto)
    for (std::size_t r = 0; r < escuela.Anillos.size(); ++r)
      escuela.Colocados += PonerSesion(m, escuela.Anillos[r], escuela.Inicios[r]);
  // Cleared last, after all the writing above, so that the new school starts out as unmodified.
  m.SolucionModificada = 0;
  m.DatosModificados = 0;
  return escuela;
}

std::unique_ptr<Modelo> NuevoModeloOSalir() {
  std::string error;
  auto m = NuevoModelo(&error);
  if (!m) {
    // Ending here lets callers use the pointer without testing it.
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(1);
  }
  return m;
}

}  // namespace vardes::sintetica
