// The data-set reader of the format letters "2" to "G": a 15-integer header,
// records of their own sizes, availabilities stored after each kind of entity,
// and neither sessions, cell texts, comments nor planning rows.
#include <cstdio>
#include <cstring>

#include "core/archivo_datos.h"
#include "core/archivo_datos_interno.h"
#include "core/busquedas.h"
#include "core/claves.h"
#include "platform/text.h"

namespace vardes {

using archivo::Lector;
using namespace datos_interno;

namespace {

// Code page 850 (bytes 0x80 to 0xFF) to Windows-1252; '?' where 1252 lacks
// the character (box drawing and a few symbols).
constexpr unsigned char kOem850[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5, 0xC9, 0xE6, 0xC6,
    0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, 0x83, 0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1,
    0xAA, 0xBA, 0xBF, 0xAE, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0xC1, 0xC2, 0xC0, 0xA9,
    0x3F, 0x3F, 0x3F, 0x3F, 0xA2, 0xA5, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0xE3, 0xC3, 0x3F, 0x3F, 0x3F, 0x3F,
    0x3F, 0x3F, 0x3F, 0xA4, 0xF0, 0xD0, 0xCA, 0xCB, 0xC8, 0x3F, 0xCD, 0xCE, 0xCF, 0x3F, 0x3F, 0x3F, 0x3F, 0xA6, 0xCC,
    0x3F, 0xD3, 0xDF, 0xD4, 0xD2, 0xF5, 0xD5, 0xB5, 0xFE, 0xDE, 0xDA, 0xDB, 0xD9, 0xFD, 0xDD, 0xAF, 0xB4, 0xAD, 0xB1,
    0x3F, 0xBE, 0xB6, 0xA7, 0xF7, 0xB8, 0xB0, 0xA8, 0xB7, 0xB9, 0xB3, 0xB2, 0x3F, 0xA0,
};

template <std::size_t N>
void oem(char (&campo)[N]) {
  OemAAnsi(campo, N);
}

bool faltan(Lector& r, std::size_t n, ResultadoLectura& res, const char* bloque) {
  if (r.disponible(n)) return false;
  Rechazar(res, FalloLectura::Incompatible, std::string("archivo truncado en ") + bloque);
  return true;
}

void leerNomAsgAntiguo(Lector& r, char L, bool nombreCorto, int i, TNomAsg& n) {
  n.Id = i;
  if (L <= '4') {
    LeerCampo(r, n.Nombre, sizeof n.Nombre, 21);
    LeerCampo(r, n.Abrev, sizeof n.Abrev, 5);
    n.Pond = 1;
  } else if (L <= 'B') {
    LeerCampo(r, n.Nombre, sizeof n.Nombre, nombreCorto ? 21 : 41);
    LeerCampo(r, n.Abrev, sizeof n.Abrev, 5);
    n.Pond = r.i8();
  } else {
    LeerCampo(r, n.Nombre, sizeof n.Nombre, 41);
    LeerCampo(r, n.Abrev, sizeof n.Abrev, 5);
    LeerCampo(r, n.Abrev8, sizeof n.Abrev8, 9);
    n.Pond = r.i8();
    if (L >= 'D') {
      n.ColorFondo = r.i32();
      n.EstiloFond = r.i32();
      n.ColorFuent = r.i32();
    }
  }
  if (L <= 'C') {
    n.ColorFondo = ColorPaleta(i);
    n.EstiloFond = 4;
    n.ColorFuent = 0;
  }
}

std::size_t tamRecursoAntiguo(char L) {
  return L < 'A' ? 37 : L == 'A' ? 98 : L == 'B' ? 100 : 144;
}

// One entity record; both hour limits come packed in a short.
void leerRecursoAntiguo(Lector& r, char L, int i, TRecurso& x) {
  const std::size_t base = r.pos();
  int16_t limites = 0;
  if (L < 'A') {
    r.bytes(x.Nombre, 20);
    r.saltar(1);
    LeerCampo(r, x.Abrev, sizeof x.Abrev, 5);
    limites = r.i16();
  } else if (L <= 'B') {
    r.bytes(x.Nombre, 40);
    r.saltar(1);
    LeerCampo(r, x.Abrev, sizeof x.Abrev, 5);
    limites = r.i16();
    r.saltar(1);
    LeerCampo(r, x.Pref, sizeof x.Pref, 41);
  } else {
    x.N = r.i16();
    r.bytes(x.Nombre, 40);
    r.saltar(1);
    LeerCampo(r, x.Abrev, sizeof x.Abrev, 5);
    limites = r.i16();
    LeerCampo(r, x.Depart, sizeof x.Depart, 41);
    r.saltar(1);
    LeerCampo(r, x.Pref, sizeof x.Pref, 41);
  }
  r.saltar(base + tamRecursoAntiguo(L) - r.pos());
  x.Id = i;
  x.MaxHDia = limites % 256;
  x.MinHDia = limites / 256;
}

// Letter "9" kept a group's level, course and letter in one text.
void repartirTextoGrupo9(TRecurso& g) {
  char t[21];
  std::memcpy(t, g.Nombre, 20);
  t[20] = 0;
  std::memset(g.Nombre, 0, sizeof g.Nombre);
  const std::size_t n = std::strlen(t);
  text::copyToField(g.Nivel(), TRecurso::LON_NIVEL_G, n > 6 ? std::string_view(t + 6) : std::string_view(""));
  // A text longer than the course field is cut to the field.
  text::copyToField(g.Curso(), TRecurso::LON_CURSO_G, n > 1 ? std::string_view(t, n - 1) : std::string_view(""));
  if (n > 1) {
    g.Grupo()[0] = t[n - 1];
    g.Grupo()[1] = 0;
  }
}

// Level, course and letter taken from the abbreviation when all three are empty.
void grupoDesdeAbreviatura(TRecurso& g) {
  if (g.Nivel()[0] || g.Curso()[0] || g.Grupo()[0]) return;
  const std::size_t n = std::strlen(g.Abrev);
  if (n < 1 || n > 4) return;
  const char* a = g.Abrev;
  g.Nivel()[0] = a[0];
  g.Nivel()[1] = n == 4 ? a[1] : 0;
  g.Nivel()[2] = 0;
  g.Curso()[0] = n <= 2 ? a[0] : n == 3 ? a[1] : a[2];
  g.Curso()[1] = 0;
  g.Grupo()[0] = a[n - 1];
  g.Grupo()[1] = 0;
}

std::size_t tamAsigAntigua(char L) {
  if (L <= '8') return 42;
  if (L <= 'A') return 100;
  if (L <= 'C') return 102;
  if (L == 'D') return 106;
  return 136;
}

void leerAsigAntigua(Lector& r, char L, int i, TAsig& a) {
  if (L >= 'E') {
    a = TAsig{};
    a.IndNomAsg = a.IndGrupo = a.IndProfe = a.IndAula = a.IndActiv = VACIO;
    std::memset(a.Cuadro, '.', sizeof a.Cuadro);
  }
  a.Id = i;
  LeerCampo(r, a.Asig, sizeof a.Asig, 5);
  LeerCampo(r, a.Grup, sizeof a.Grup, 5);
  LeerCampo(r, a.Prof, sizeof a.Prof, 5);
  LeerCampo(r, a.Aula[0], sizeof a.Aula[0], 5);
  char tipoConex = 0;
  if (L <= '8') {
    std::snprintf(a.NHoras, sizeof a.NHoras, "%d", r.u8());
    LeerCampo(r, a.Sesi, sizeof a.Sesi, 8);
    a.NAlum = r.i16();
    a.Tipo = r.c();
    a.NCon = r.i16();
    LeerCampo(r, a.SesiCon, sizeof a.SesiCon, 8);
  } else if (L <= 'D') {
    if (L >= 'C') r.saltar(1);
    LeerCampo(r, a.NHoras, sizeof a.NHoras, 4);
    LeerCampo(r, a.Sesi, sizeof a.Sesi, 15);
    if (L == 'B') r.saltar(1);
    a.NAlum = r.i16();
    a.Tipo = r.c();
    if (L >= 'B') r.saltar(1);
    a.NCon = r.i16();
    if (L == 'D') {
      tipoConex = r.c();
      r.saltar(1);
      a.NivelCon = r.i16();
    }
    LeerCampo(r, a.SesiCon, sizeof a.SesiCon, 15);
    LeerCampo(r, a.Pref, sizeof a.Pref, 41);
  } else {
    r.saltar(1);
    LeerColaAsigAntigua(r, a);
  }
  if (L == 'D') {
    a.TipoConexAntiguo = tipoConex;
    if (tipoConex == 'F') {
      a.NConFlex = a.NCon;
      a.NCon = static_cast<int16_t>(VACIO);
    }
  }
  if (L == '9') {
    // Day digits of the preference clauses became the day letters.
    for (int c = 0; c < 10; ++c) {
      char& d = a.Pref[c * 4];
      if (d >= '1' && d <= '9') d = static_cast<char>(d + 16);
    }
  }
}

void leerAsigProfAntigua(Lector& r, const Modelo& m, int i, TAsigProf& a) {
  a = TAsigProf{};
  a.Id = i;
  a.IndNomAsg = VACIO;
  for (auto& p : a.IndProfes) p = VACIO;
  char asig[6], pr[NUM_PR][6];
  LeerCampo(r, asig, 5);
  LeerCampo(r, a.Nivel, sizeof a.Nivel, 6);
  LeerCampo(r, a.Curso, sizeof a.Curso, 4);
  for (auto& p : pr) LeerCampo(r, p, 5);
  int8_t ngr[NUM_PR];
  uint8_t usados[NUM_PR];
  for (auto& g : ngr) g = r.i8();
  for (auto& u : usados) u = r.u8();
  int n = BuscarNomAsg(m, text::fieldView(asig), -1);
  if (n >= 0 && n < MaxNomAsg) {
    a.IndNomAsg = n;
    text::copyToField(a.Asig, text::fieldView(m.ListaNomAsg[n].Abrev));
  }
  for (int k = 0; k < NUM_PR; ++k) {
    if (!pr[k][0]) continue;
    int p = BuscarRecurso(m, TipoRecurso::Profe, text::fieldView(pr[k]), -1);
    if (p < 0 || p >= MaxProfes) continue;
    text::copyToField(a.Pr[k], text::fieldView(m.ListaProfes[p].Abrev));
    a.IndProfes[k] = p;
    a.NGr[k] = ngr[k];
    a.NGrUsados[k] = usados[k];
  }
}

void convertirOemAnsi(Modelo& m) {
  for (int i = 0; i < m.NumNomAsg; ++i) {
    oem(m.ListaNomAsg[i].Abrev);
    oem(m.ListaNomAsg[i].Nombre);
  }
  for (int i = 0; i < m.NumGrupos; ++i) {
    TRecurso& g = m.ListaGrupos[i];
    oem(g.Abrev);
    OemAAnsi(g.Turno(), TRecurso::LON_TURNO);
    OemAAnsi(g.Nivel(), TRecurso::LON_NIVEL_G);
    OemAAnsi(g.Curso(), TRecurso::LON_CURSO_G);
    OemAAnsi(g.Grupo(), TRecurso::LON_GRUPO);
    oem(g.Pref);
  }
  for (TipoRecurso t : {TipoRecurso::Profe, TipoRecurso::Aula})
    for (int i = 0; i < m.NumRecursos(t); ++i) {
      TRecurso& x = m.Lista(t)[i];
      oem(x.Abrev);
      oem(x.Nombre);
      oem(x.Pref);
    }
  for (int i = 0; i < m.NumAsig; ++i) {
    TAsig& a = m.ListaAsig[i];
    oem(a.Asig);
    oem(a.Grup);
    oem(a.Prof);
    for (auto& au : a.Aula) oem(au);
    oem(a.Pref);
  }
  oem(m.ComentarioDatos);
}

}  // namespace

void OemAAnsi(char* texto, std::size_t tam) {
  for (std::size_t i = 0; i < tam && texto[i]; ++i) {
    unsigned char c = static_cast<unsigned char>(texto[i]);
    if (c >= 0x80) texto[i] = static_cast<char>(kOem850[c - 0x80]);
  }
}

namespace datos_interno {

void LeerDatosAntiguos(std::string_view datos, const Cabecera& cab, Modelo& m, ResultadoLectura& res) {
  const char L = res.letra;
  const auto& e = cab.enteros;
  m.Dias = e[0];
  m.Horas = e[1];
  m.Cortes[0] = e[2];
  m.Cortes[1] = e[3];
  m.MaxHoras = e[4];
  m.MinHoras = e[5];
  m.NumNomAsg = e[6];
  m.NumGrupos = e[7];
  m.NumProfes = e[8];
  m.NumAulas = e[9];
  m.NumAsig = e[10];
  m.Cortes[2] = e[11];
  m.Cortes[3] = e[12];
  m.MediasHoras = e[13];
  m.NumAsigProf = e[14];
  m.PrGrAs = m.ProfIndet = m.AulaIndet = m.ConexFlex = m.MacrosPref = m.NoNuevosNomasgProfGrupAula = 0;
  // Two cuts were packed into each of the first two integers.
  if (m.Cortes[0] < 0 || m.Cortes[1] < 0) {
    Rechazar(res, FalloLectura::Incompatible, "cortes erróneos");
    return;
  }
  m.Cortes[4] = m.Cortes[0] / 21;
  m.Cortes[0] %= 21;
  m.Cortes[5] = m.Cortes[1] / 21;
  m.Cortes[1] %= 21;

  if (!CapacidadesBasicas(m, res)) return;
  if (m.NumAsigProf < 0) {
    Rechazar(res, FalloLectura::Incompatible, "cuenta negativa en la cabecera");
    return;
  }
  if (m.NumAsigProf > MaxAsigProf) {
    Rechazar(res, FalloLectura::NoCabe, "cuenta mayor que la capacidad");
    return;
  }
  if (!RejillaValida(m, res)) return;

  Lector r(datos, cab.inicioBloques);

  // Subject names.
  const bool nombreCorto = cab.firma.size() > 10 && cab.firma[10] == '0';
  const std::size_t tamNom = L <= '4' ? 26 : L <= 'B' ? (nombreCorto ? 27 : 47) : L == 'C' ? 56 : 68;
  if (faltan(r, static_cast<std::size_t>(m.NumNomAsg) * tamNom, res, "asignaturas")) return;
  for (int i = 0; i < m.NumNomAsg; ++i) leerNomAsgAntiguo(r, L, nombreCorto, i, m.ListaNomAsg[i]);

  // Groups, teachers and rooms, each kind followed by its availabilities.
  const int porHora = L >= '9' ? 2 : 1;
  const std::size_t tamCuadro = static_cast<std::size_t>(m.Dias) * m.Horas * porHora;
  for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula}) {
    const int n = m.NumRecursos(t);
    if (faltan(r, static_cast<std::size_t>(n) * (tamRecursoAntiguo(L) + tamCuadro), res, "grupos, profesores o aulas"))
      return;
    TRecurso* lista = m.Lista(t);
    for (int i = 0; i < n; ++i) leerRecursoAntiguo(r, L, i, lista[i]);
    for (int i = 0; i < n; ++i) {
      char* c = lista[i].Cuadro;
      std::memset(c, '.', MAX_CELDAS);
      if (porHora == 2) {
        r.bytes(c, tamCuadro);
      } else {
        for (std::size_t h = 0; h < tamCuadro; ++h) c[2 * h] = c[2 * h + 1] = r.c();
      }
    }
    if (t == TipoRecurso::Grupo) {
      for (int i = 0; i < n; ++i) {
        if (L == '9')
          repartirTextoGrupo9(lista[i]);
        else if (L <= '8')
          std::memset(lista[i].Nombre, 0, sizeof lista[i].Nombre);
      }
      if (L <= '9')
        for (int i = 0; i < n; ++i) grupoDesdeAbreviatura(lista[i]);
    }
    if (t == TipoRecurso::Profe && L == '2') {
      for (int i = 0; i < n; ++i) {
        lista[i].MaxHDia = m.MaxHoras;
        lista[i].MinHDia = m.MinHoras;
      }
    }
  }
  Departamentos(m, res);
  for (int i = 0; i < m.NumProfes; ++i)
    if (m.ListaProfes[i].Pref[0]) m.MacrosPref = 1;

  // Subject lines.
  if (faltan(r, static_cast<std::size_t>(m.NumAsig) * tamAsigAntigua(L), res, "líneas de asignaturas")) return;
  for (int i = 0; i < m.NumAsig; ++i) {
    TAsig& a = m.ListaAsig[i];
    const std::size_t base = r.pos();
    leerAsigAntigua(r, L, i, a);
    r.saltar(base + tamAsigAntigua(L) - r.pos());
    ResolverIndicesLinea(m, a);
    NormalizarConexiones(a);
  }

  // Subjects of teachers (from letter "A").
  if (L >= 'A') {
    if (faltan(r, static_cast<std::size_t>(m.NumAsigProf) * 85, res, "asignaturas de profesores")) return;
    for (int i = 0; i < m.NumAsigProf; ++i) leerAsigProfAntigua(r, m, i, m.ListaAsigProf[i]);
  }

  // The data-set comment (from letter "4").
  if (L >= '4') {
    if (faltan(r, LON_COMENTARIO_DATOS, res, "comentario de datos")) return;
    r.bytes(m.ComentarioDatos, LON_COMENTARIO_DATOS);
    archivo::terminar(m.ComentarioDatos);
  }

  // Connection headers (from letter "D"): colours and style only, no cells.
  if (L >= 'D') {
    if (faltan(r, MAX_CONEXIONES * 16, res, "conexiones")) return;
    for (int n = 0; n < MAX_CONEXIONES; ++n) {
      TConexion& c = m.ListaConexiones[n];
      r.saltar(4);
      c.ColorFondo = r.i32();
      c.EstiloFond = r.i32();
      c.ColorFuent = r.i32();
    }
    for (int n = 0; n < MAX_CONEXIONES; ++n) {
      TConexion& c = m.ListaConexiones[n];
      c.Lineas.reset();
      c.Matriz.reset();
      c.TipoDistrib = c.Filas = c.Columnas = 0;
    }
  }

  if (!IdsValidos(m, res) || !IndicesDatosValidos(m, res)) return;

  if (L < 'B') convertirOemAnsi(m);
  // The rules every load applies, so that old files come in as tidy as new ones.
  for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula}) SanearCuadros(m, t);
  VaciarLineasSinAsignatura(m);
  RecontarAsigProf(m);
  // Counters of groups given to teachers come from a placement, and these
  // files hold none: they start from zero, as after any load.
  ContarProfeAsigProfTodas(m);
  if (L < 'C')
    for (TipoRecurso t : {TipoRecurso::Profe, TipoRecurso::Grupo, TipoRecurso::Aula})
      for (int i = 0; i < m.NumRecursos(t); ++i) m.Lista(t)[i].N = 10 * (i + 1);

  BanderasDeLineas(m);
  m.MediasHoras = UsaMediasHoras(m) ? 1 : 0;
  MacrosDePreferencias(m);
  EstadoTrasLectura(m, false);
}

}  // namespace datos_interno

}  // namespace vardes
