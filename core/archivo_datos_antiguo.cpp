// The data-set reader of the format letters "2" to "G": a 15-integer header,
// records of their own sizes, availabilities stored after each kind of entity,
// and neither sessions, cell texts, comments nor planning rows.
#include <array>
#include <cstring>

#include "core/archivo_datos.h"
#include "core/archivo_datos_interno.h"
#include "core/busquedas.h"
#include "core/claves.h"
#include "platform/text.h"

namespace vardes {

using archivo::Lector;
using namespace datos_interno;
using registros::Campos;
using registros::FormatoDeLetra;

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

// What the steps share: the reader at the next block, the model being filled,
// the result and the format letter.
struct LecturaAntigua {
  Lector r;
  Modelo& m;
  ResultadoLectura& res;
  char L;
  bool nombreCorto;  // letters "5" to "B" with "0" at index 10 of the signature: 20-character names
};

// The model fields of the 15 header integers, in file order.
std::array<int32_t*, 15> camposCabecera(Modelo& m) {
  return {&m.Dias,     &m.Horas,     &m.Cortes[0], &m.Cortes[1],   &m.MaxHoras,
          &m.MinHoras, &m.NumNomAsg, &m.NumGrupos, &m.NumProfes,   &m.NumAulas,
          &m.NumAsig,  &m.Cortes[2], &m.Cortes[3], &m.MediasHoras, &m.NumAsigProf};
}

// The header integers into the model (two cuts were packed into each of the
// first two), checked against the capacities and the week grid.
bool tomarCabecera(const Cabecera& cab, Modelo& m, ResultadoLectura& res) {
  auto campos = camposCabecera(m);
  for (std::size_t k = 0; k < campos.size(); ++k) *campos[k] = cab.enteros[k];
  m.PrGrAs = m.ProfIndet = m.AulaIndet = m.ConexFlex = m.MacrosPref = m.NoNuevosNomasgProfGrupAula = 0;
  if (m.Cortes[0] < 0 || m.Cortes[1] < 0) {
    Rechazar(res, FalloLectura::Incompatible, "cortes erróneos");
    return false;
  }
  m.Cortes[4] = m.Cortes[0] / 21;
  m.Cortes[0] %= 21;
  m.Cortes[5] = m.Cortes[1] / 21;
  m.Cortes[1] %= 21;
  if (!CapacidadesBasicas(m, res)) return false;
  if (m.NumAsigProf < 0) {
    Rechazar(res, FalloLectura::Incompatible, "cuenta negativa en la cabecera");
    return false;
  }
  if (m.NumAsigProf > MaxAsigProf) {
    Rechazar(res, FalloLectura::NoCabe, "cuenta mayor que la capacidad");
    return false;
  }
  return RejillaValida(m, res);
}

// Subject names: the slot is the position; the weight is 1 up to letter "4"
// and the colours come from the palette up to letter "C".
bool leerNombres(LecturaAntigua& s) {
  const bool corto = s.nombreCorto && s.L >= '5' && s.L <= 'B';
  const auto& f = corto ? registros::kNombreCortoNomAsg : FormatoDeLetra(registros::kFormatosNomAsg, s.L);
  return LeerBloque(s.r, s.res, s.m.NumNomAsg, f.tam, "asignaturas", [&](int i) {
    TNomAsg& n = s.m.ListaNomAsg[i];
    n.Id = i;
    Campos(s.r, n, f);
    if (s.L <= '4') n.Pond = 1;
    if (s.L <= 'C') {
      n.ColorFondo = ColorPaleta(i);
      n.EstiloFond = 4;
      n.ColorFuent = 0;
    }
  });
}

// One entity record; both hour limits come packed in a short.
void leerRecursoAntiguo(Lector& r, const registros::FormatoRecursoAntiguo& f, int i, TRecurso& x) {
  const std::size_t base = r.pos();
  if (f.n) x.N = r.i16();
  r.bytes(x.Nombre, f.nombre - 1);  // taken raw: groups keep their texts here
  r.relleno(1);
  r.campo(x.Abrev, 5);
  const int16_t limites = r.i16();
  if (f.depart) r.campo(x.Depart, 41);
  if (f.pref) {
    r.relleno(1);
    r.campo(x.Pref, 41);
  }
  r.relleno(base + f.tam - r.pos());
  x.Id = i;
  x.MaxHDia = limites % 256;
  x.MinHDia = limites / 256;
}

// The availabilities after a kind's records, `tam` bytes each: from letter
// "9" one code per half-hour cell, before it one per hour (taken for both halves).
void leerCuadros(LecturaAntigua& s, TRecurso* lista, int n, std::size_t tam) {
  for (int i = 0; i < n; ++i) {
    char* c = lista[i].Cuadro;
    std::memset(c, '.', MAX_CELDAS);
    if (s.L >= '9') {
      s.r.bytes(c, tam);
    } else {
      for (std::size_t h = 0; h < tam; ++h) c[2 * h] = c[2 * h + 1] = s.r.c();
    }
  }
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

// The group texts of the early letters: "9" split from one text, up to "8"
// none; up to "9" taken from the abbreviation when empty.
void textosDeGrupos(LecturaAntigua& s) {
  for (int i = 0; i < s.m.NumGrupos; ++i) {
    TRecurso& g = s.m.ListaGrupos[i];
    if (s.L == '9')
      repartirTextoGrupo9(g);
    else if (s.L <= '8')
      std::memset(g.Nombre, 0, sizeof g.Nombre);
  }
  if (s.L <= '9')
    for (int i = 0; i < s.m.NumGrupos; ++i) grupoDesdeAbreviatura(s.m.ListaGrupos[i]);
}

// Groups, teachers and rooms, each kind followed by its availabilities; then
// the group texts, the teachers' limits of letter "2" and the departments.
bool leerEntidades(LecturaAntigua& s) {
  const auto& f = FormatoDeLetra(registros::kFormatosRecursoAntiguo, s.L);
  const std::size_t tamCuadro =
      static_cast<std::size_t>(s.m.Dias) * static_cast<std::size_t>(s.m.Horas) * (s.L >= '9' ? 2 : 1);
  for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula}) {
    TRecurso* lista = s.m.Lista(t);
    const int n = s.m.NumRecursos(t);
    if (!LeerBloque(s.r, s.res, n, f.tam + tamCuadro, "grupos, profesores o aulas",
                    [&](int i) { leerRecursoAntiguo(s.r, f, i, lista[i]); }))
      return false;
    leerCuadros(s, lista, n, tamCuadro);
  }
  textosDeGrupos(s);
  if (s.L == '2')
    for (int i = 0; i < s.m.NumProfes; ++i) {
      s.m.ListaProfes[i].MaxHDia = s.m.MaxHoras;
      s.m.ListaProfes[i].MinHDia = s.m.MinHoras;
    }
  Departamentos(s.m, s.res);
  for (int i = 0; i < s.m.NumProfes; ++i)
    if (s.m.ListaProfes[i].Pref[0]) s.m.MacrosPref = 1;
  return true;
}

// Subject lines: the slot is the position, the indices come from the texts;
// letter "D" kept flexible connections as a kind, letter "9" the preference
// days as digits.
bool leerLineas(LecturaAntigua& s) {
  const auto& f = FormatoDeLetra(registros::kFormatosAsig, s.L);
  return LeerBloque(s.r, s.res, s.m.NumAsig, f.tam, "líneas de asignaturas", [&](int i) {
    TAsig& a = s.m.ListaAsig[i];
    if (s.L >= 'E') {
      a = TAsig{};
      a.IndNomAsg = a.IndGrupo = a.IndProfe = a.IndAula = a.IndActiv = VACIO;
      std::memset(a.Cuadro, '.', sizeof a.Cuadro);
    }
    a.Id = i;
    Campos(s.r, a, f);
    if (s.L == 'D' && a.TipoConexAntiguo == 'F') {
      a.NConFlex = a.NCon;
      a.NCon = static_cast<int16_t>(VACIO);
    }
    if (s.L == '9')
      for (int c = 0; c < 40; c += 4) {
        char& d = a.Pref[c];
        if (d >= '1' && d <= '9') d = static_cast<char>(d + 16);
      }
    ResolverIndicesLinea(s.m, a);
    NormalizarConexiones(a);
  });
}

// One subjects-of-teachers row: the subject and teachers named by
// abbreviation, kept only when found in the data set.
void leerAsigProfAntigua(Lector& r, const Modelo& m, int i, TAsigProf& a) {
  TAsigProf leida{};
  Campos(r, leida, registros::kFormatosAsigProf[0]);
  a = TAsigProf{};
  a.Id = i;
  a.IndNomAsg = VACIO;
  for (auto& p : a.IndProfes) p = VACIO;
  std::memcpy(a.Nivel, leida.Nivel, sizeof a.Nivel);
  std::memcpy(a.Curso, leida.Curso, sizeof a.Curso);
  int n = BuscarNomAsg(m, text::fieldView(leida.Asig), -1);
  if (n >= 0 && n < MaxNomAsg) {
    a.IndNomAsg = n;
    text::copyToField(a.Asig, text::fieldView(m.ListaNomAsg[n].Abrev));
  }
  for (int k = 0; k < NUM_PR; ++k) {
    if (!leida.Pr[k][0]) continue;
    int p = BuscarRecurso(m, TipoRecurso::Profe, text::fieldView(leida.Pr[k]), -1);
    if (p < 0 || p >= MaxProfes) continue;
    text::copyToField(a.Pr[k], text::fieldView(m.ListaProfes[p].Abrev));
    a.IndProfes[k] = p;
    a.NGr[k] = leida.NGr[k];
    a.NGrUsados[k] = leida.NGrUsados[k];
  }
}

// Subjects of teachers (from letter "A").
bool leerAsignaturasProfes(LecturaAntigua& s) {
  if (s.L < 'A') return true;
  return LeerBloque(s.r, s.res, s.m.NumAsigProf, registros::kFormatosAsigProf[0].tam, "asignaturas de profesores",
                    [&](int i) { leerAsigProfAntigua(s.r, s.m, i, s.m.ListaAsigProf[i]); });
}

// The data-set comment (from letter "4").
bool leerComentarioDatos(LecturaAntigua& s) {
  return s.L < '4' || LeerComentarioLibre(s.r, s.m.ComentarioDatos, s.res, "comentario de datos");
}

// Connection headers (from letter "D"): colours and style only, no cells.
bool leerConexiones(LecturaAntigua& s) {
  if (s.L < 'D') return true;
  const bool leido =
      LeerBloque(s.r, s.res, MAX_CONEXIONES, registros::TAM_REG_CONEXION_ANTIGUA, "conexiones", [&](int n) {
        TConexion& c = s.m.ListaConexiones[n];
        Campos(s.r, c, c.Filas, c.Columnas, false);
      });
  if (!leido) return false;
  for (int n = 0; n < MAX_CONEXIONES; ++n) {
    TConexion& c = s.m.ListaConexiones[n];
    c.Lineas.reset();
    c.Matriz.reset();
    c.TipoDistrib = c.Filas = c.Columnas = 0;
  }
  return true;
}

// The ids and indices read are sound.
bool comprobarDatos(LecturaAntigua& s) {
  return IdsValidos(s.m, s.res) && IndicesDatosValidos(s.m, s.res);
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

// The rules every load applies, so that old files come in as tidy as new
// ones: text converted from the OEM code page (before letter "B"), codes and
// lines tidied, rows recounted, display orders numbered (before letter "C"),
// the flags taken from the data.
void ordenarDatos(LecturaAntigua& s) {
  Modelo& m = s.m;
  if (s.L < 'B') convertirOemAnsi(m);
  for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula}) SanearCuadros(m, t);
  VaciarLineasSinAsignatura(m);
  RecontarAsigProf(m);
  // Counters of groups given to teachers come from a placement, and these
  // files hold none: they start from zero, as after any load.
  ContarProfeAsigProfTodas(m);
  if (s.L < 'C')
    for (TipoRecurso t : {TipoRecurso::Profe, TipoRecurso::Grupo, TipoRecurso::Aula})
      for (int i = 0; i < m.NumRecursos(t); ++i) m.Lista(t)[i].N = 10 * (i + 1);
  BanderasDeLineas(m);
  m.MediasHoras = UsaMediasHoras(m) ? 1 : 0;
  MacrosDePreferencias(m);
  EstadoTrasLectura(m, false);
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
  if (!tomarCabecera(cab, m, res)) return;
  const bool nombreCorto = cab.firma.size() > 10 && cab.firma[10] == '0';
  LecturaAntigua s{Lector(datos, cab.inicioBloques), m, res, res.letra, nombreCorto};
  for (bool (*paso)(LecturaAntigua&) : {leerNombres, leerEntidades, leerLineas, leerAsignaturasProfes,
                                        leerComentarioDatos, leerConexiones, comprobarDatos})
    if (!paso(s)) return;
  ordenarDatos(s);
}

}  // namespace datos_interno

}  // namespace vardes
