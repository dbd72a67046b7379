#pragma once
// The records of the data-set file, each laid out once: a function template
// `Campos(io, record, format)` over the writer, the reader and the byte counter
// of core/bytes_archivo.h. The writer always uses the current format (the
// default argument); the reader passes the row of the file's format letter.
//
// A format table holds one row per group of letters that share a layout, in
// letter order, each with the record's size in the file; the sizes are
// checked against the layouts at compile time. Not part of the public
// interface.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "core/bytes_archivo.h"
#include "core/formato_datos.h"
#include "core/modelo.h"

namespace vardes::registros {

using archivo::De;

// The row of a format table that applies to format letter L: the last one
// whose first letter is not above L; a letter below them all gets the first.
// Letters compare as plain chars, as the readers always have.
template <class F, std::size_t N>
constexpr const F& FormatoDeLetra(const F (&tabla)[N], char L) {
  std::size_t k = 0;
  for (std::size_t i = 1; i < N; ++i)
    if (tabla[i].desde <= L) k = i;
  return tabla[k];
}

// ---------------------------------------------------------------------------
// Subject names.

struct FormatoNomAsg {
  char desde;          // first format letter with this layout
  std::size_t tam;     // bytes of a record
  bool id;             // the slot number is stored
  std::size_t nombre;  // stored widths of the texts; abrev8 0 = not stored
  std::size_t abrev;
  std::size_t abrev8;
  bool pond;     // the weight
  bool colores;  // background, brush style, font colour
  bool activ;    // the activity flag
};

// clang-format off
inline constexpr FormatoNomAsg kFormatosNomAsg[] = {
    //    tam  id     nombre  abrev  abrev8  pond   colores  activ
    {'2', 26,  false, 21,     5,     0,      false, false,   false},
    {'5', 47,  false, 41,     5,     0,      true,  false,   false},
    {'C', 56,  false, 41,     5,     9,      true,  false,   false},
    {'D', 68,  false, 41,     5,     9,      true,  true,    false},
    {'H', 72,  true,  41,     5,     9,      true,  true,    false},
    {'K', 76,  true,  41,     5,     9,      true,  true,    true},
    {'O', 124, true,  81,     11,    11,     true,  true,    true},
};
// clang-format on
// Letters "5" to "B" whose signature has "0" at index 10 kept 20-character names.
inline constexpr FormatoNomAsg kNombreCortoNomAsg = {'5', 27, false, 21, 5, 0, true, false, false};
inline constexpr const FormatoNomAsg& kNomAsgActual = kFormatosNomAsg[std::size(kFormatosNomAsg) - 1];

template <class IO, De<TNomAsg> N>
constexpr void Campos(IO& io, N& n, const FormatoNomAsg& f = kNomAsgActual) {
  if (f.id) io.i32(n.Id);
  io.campo(n.Nombre, f.nombre);
  io.campo(n.Abrev, f.abrev);
  if (f.abrev8) io.campo(n.Abrev8, f.abrev8);
  if (f.pond) io.i8(n.Pond);
  if (f.colores) {
    io.i32(n.ColorFondo);
    io.i32(n.EstiloFond);
    io.i32(n.ColorFuent);
  }
  if (f.activ) io.i32(n.Activ);
}

// ---------------------------------------------------------------------------
// Groups, teachers and rooms from letter "H" (the older layout is
// FormatoRecursoAntiguo below).

struct FormatoRecurso {
  char desde;
  std::size_t tam;
  std::size_t nombre;  // stored width of the name area (groups: five texts)
  std::size_t abrev;
  std::size_t rellenoAbrev;  // alignment after the abbreviation
  std::size_t depart;
  bool reservados;  // the two reserved integers at the end
};

// clang-format off
inline constexpr FormatoRecurso kFormatosRecurso[] = {
    //    tam  nombre  abrev  rellenoAbrev  depart  reservados
    {'H', 432, 41,     5,     2,            41,     false},
    {'K', 440, 41,     5,     2,            41,     true},
    {'O', 524, 81,     11,    0,            81,     true},
};
// clang-format on
inline constexpr const FormatoRecurso& kRecursoActual = kFormatosRecurso[std::size(kFormatosRecurso) - 1];

template <class IO, De<TRecurso> R>
constexpr void Campos(IO& io, R& x, const FormatoRecurso& f = kRecursoActual) {
  io.i32(x.Id);
  io.i32(x.N);
  io.campo(x.Nombre, f.nombre);
  io.campo(x.Abrev, f.abrev);
  io.relleno(f.rellenoAbrev);
  io.i32(x.MaxHDia);
  io.i32(x.MinHDia);
  io.campo(x.Depart, f.depart);
  io.campo(x.Pref);
  io.bytes(x.Cuadro, sizeof x.Cuadro);
  io.relleno(2 + 4);  // the spare bytes of the string and the grid pointer
  if (f.reservados) {
    io.i32(x.Reservado[0]);
    io.i32(x.Reservado[1]);
  }
}

// Letters "2" to "G": the display order in 16 bits (from "C"), the name area
// taken raw, both hour limits packed in one short, no slot number; the
// availabilities follow each kind's records in a block of their own. Read only.
struct FormatoRecursoAntiguo {
  char desde;
  std::size_t tam;
  bool n;              // the display order
  std::size_t nombre;  // bytes of the name area, its terminator byte included
  bool depart;
  bool pref;  // one byte of alignment, then the preference code
};

// clang-format off
inline constexpr FormatoRecursoAntiguo kFormatosRecursoAntiguo[] = {
    //    tam  n      nombre  depart  pref
    {'2', 37,  false, 21,     false,  false},
    {'A', 98,  false, 41,     false,  true},
    {'B', 100, false, 41,     false,  true},
    {'C', 144, true,  41,     true,   true},
};
// clang-format on

// ---------------------------------------------------------------------------
// Subject lines.

// The building byte of a subject line: not stored, stored but not taken, or taken.
enum class Edificio : uint8_t { No, Saltado, Leido };

struct FormatoAsig {
  char desde;
  std::size_t tam;
  bool id;
  std::size_t abrev;        // width of the subject, group, teacher, room and activity texts
  int aulas;                // room texts stored (1 or 5)
  bool activ;               // the activity text
  std::size_t hueco;        // unused bytes after the texts
  bool indices;             // the five indices (current format; older ones resolve the texts)
  Edificio edificio;        // the building byte
  bool horasEnByte;         // NHoras stored as a one-byte number (up to letter "8")
  std::size_t sesi;         // width of Sesi and SesiCon
  std::size_t rellenoSesi;  // alignment after Sesi
  std::size_t rellenoTipo;  // alignment after Tipo
  bool conexFlex;           // NConFlex
  bool nivelCon;            // the connection kind and NivelCon
  bool pref;                // the preference code
  bool cuadro;              // the availabilities
};

// Columns in the order of FormatoAsig (ab: abrev, au: aulas, hu: hueco, ind:
// indices, byte: horasEnByte, rS and rT: rellenoSesi and rellenoTipo, flex:
// conexFlex, nivel: nivelCon).
// clang-format off
inline constexpr FormatoAsig kFormatosAsig[] = {
    //    tam  id     ab  au  activ  hu  ind    edificio           byte   sesi  rS  rT  flex   nivel  pref   cuadro
    {'2', 42,  false, 5,  1,  false, 0,  false, Edificio::No,      true,  8,    0,  0,  false, false, false, false},
    {'9', 100, false, 5,  1,  false, 0,  false, Edificio::No,      false, 15,   0,  0,  false, false, true,  false},
    {'B', 102, false, 5,  1,  false, 0,  false, Edificio::No,      false, 15,   1,  1,  false, false, true,  false},
    {'C', 102, false, 5,  1,  false, 0,  false, Edificio::Saltado, false, 15,   0,  1,  false, false, true,  false},
    {'D', 106, false, 5,  1,  false, 0,  false, Edificio::Saltado, false, 15,   0,  1,  false, true,  true,  false},
    {'E', 136, false, 5,  1,  false, 0,  false, Edificio::Saltado, false, 29,   0,  1,  true,  true,  true,  false},
    {'H', 156, true,  5,  1,  false, 16, false, Edificio::Leido,   false, 29,   0,  1,  true,  true,  true,  false},
    {'K', 168, true,  5,  1,  true,  23, false, Edificio::Leido,   false, 29,   0,  1,  true,  true,  true,  false},
    {'M', 188, true,  5,  5,  true,  23, false, Edificio::Leido,   false, 29,   0,  1,  true,  true,  true,  false},
    {'O', 520, true,  11, 5,  true,  1,  true,  Edificio::Leido,   false, 29,   0,  1,  true,  true,  true,  true},
};
// clang-format on
inline constexpr const FormatoAsig& kAsigActual = kFormatosAsig[std::size(kFormatosAsig) - 1];

template <class IO, De<TAsig> A>
constexpr void Campos(IO& io, A& a, const FormatoAsig& f = kAsigActual) {
  if (f.id) io.i32(a.Id);
  io.campo(a.Asig, f.abrev);
  io.campo(a.Grup, f.abrev);
  io.campo(a.Prof, f.abrev);
  for (int k = 0; k < f.aulas; ++k) io.campo(a.Aula[k], f.abrev);
  if (f.activ) io.campo(a.Activ, f.abrev);
  io.relleno(f.hueco);
  if (f.indices) {
    io.i32(a.IndNomAsg);
    io.i32(a.IndGrupo);
    io.i32(a.IndProfe);
    io.i32(a.IndAula);
    io.i32(a.IndActiv);
  }
  if (f.edificio == Edificio::Leido) io.c(a.Edificio);
  if (f.edificio == Edificio::Saltado) io.relleno(1);
  if (f.horasEnByte) {
    uint8_t horas = 0;
    io.u8(horas);
    if constexpr (IO::lee) std::snprintf(a.NHoras, sizeof a.NHoras, "%d", horas);
  } else {
    io.campo(a.NHoras);
  }
  io.campo(a.Sesi, f.sesi);
  io.relleno(f.rellenoSesi);
  io.i16(a.NAlum);
  io.c(a.Tipo);
  io.relleno(f.rellenoTipo);
  io.i16(a.NCon);
  if (f.conexFlex) io.i16(a.NConFlex);
  if (f.nivelCon) {
    io.c(a.TipoConexAntiguo);
    io.relleno(1);
    io.i16(a.NivelCon);
  }
  io.campo(a.SesiCon, f.sesi);
  if (f.pref) io.campo(a.Pref);
  if (f.cuadro) io.bytes(a.Cuadro, sizeof a.Cuadro);
}

// ---------------------------------------------------------------------------
// Subjects-of-teachers rows (from letter "A").

struct FormatoAsigProf {
  char desde;
  std::size_t tam;
  bool indices;              // Id, IndNomAsg and the teachers' slots
  std::size_t abrev;         // width of the subject and teacher texts
  std::size_t rellenoCurso;  // alignment after Curso
  std::size_t rellenoFinal;
};

// clang-format off
inline constexpr FormatoAsigProf kFormatosAsigProf[] = {
    //    tam  indices  abrev  rellenoCurso  rellenoFinal
    {'A', 85,  false,   5,     0,            0},
    {'H', 136, true,    5,     1,            2},
    {'O', 204, true,    11,    3,            2},
};
// clang-format on
inline constexpr const FormatoAsigProf& kAsigProfActual = kFormatosAsigProf[std::size(kFormatosAsigProf) - 1];

template <class IO, De<TAsigProf> A>
constexpr void Campos(IO& io, A& a, const FormatoAsigProf& f = kAsigProfActual) {
  if (f.indices) {
    io.i32(a.Id);
    io.i32(a.IndNomAsg);
  }
  io.campo(a.Asig, f.abrev);
  io.campo(a.Nivel);
  io.campo(a.Curso);
  io.relleno(f.rellenoCurso);
  if (f.indices)
    for (auto& p : a.IndProfes) io.i32(p);
  for (auto& p : a.Pr) io.campo(p, f.abrev);
  for (auto& g : a.NGr) io.i8(g);
  for (auto& g : a.NGrUsados) io.u8(g);
  io.relleno(f.rellenoFinal);
}

// ---------------------------------------------------------------------------
// Department planning rows (from letter "L").

struct FormatoAsigDepart {
  char desde;
  std::size_t tam;
  bool depart;              // the department is taken (else its bytes are skipped)
  std::size_t abrev;        // width of the subject and teacher texts
  std::size_t rellenoTipo;  // alignment after Tipo
  std::size_t gr;           // bytes of each group text taken; the rest of its 21 is skipped
};

// clang-format off
inline constexpr FormatoAsigDepart kFormatosAsigDepart[] = {
    //    tam  depart  abrev  rellenoTipo  gr
    {'L', 500, false,  5,     3,           11},
    {'O', 564, true,   11,    1,           21},
};
// clang-format on
inline constexpr const FormatoAsigDepart& kAsigDepartActual = kFormatosAsigDepart[std::size(kFormatosAsigDepart) - 1];

template <class IO, De<TAsigDepart> A>
constexpr void Campos(IO& io, A& a, const FormatoAsigDepart& f = kAsigDepartActual) {
  io.i32(a.Id);
  io.u8(a.Marca);
  if (f.depart)
    io.campo(a.Depart);
  else
    io.relleno(LON_DEPART);
  io.relleno(2);
  io.i32(a.IndNomAsg);
  io.campo(a.Asig, f.abrev);
  io.campo(a.Nivel);
  io.campo(a.Curso);
  io.campo(a.NHoras);
  io.campo(a.Sesi);
  io.c(a.Tipo);
  io.relleno(f.rellenoTipo);
  io.i32(a.NGrupos);
  io.i32(a.THoras);
  io.campo(a.TextoGrupos);
  io.u8(a.ProfIndeterminado);
  io.relleno(2);
  for (auto& p : a.IndProfes) io.i32(p);
  for (auto& p : a.Pr) io.campo(p, f.abrev);
  io.relleno(2);
  for (auto& g : a.NGr) io.i32(g);
  for (auto& g : a.Gr) {
    io.campo(g, f.gr);
    io.relleno(LON_GR - f.gr);
  }
  io.relleno(2);
}

// ---------------------------------------------------------------------------
// Connections: 1000 headers (from letter "D"; colours only up to "G"), then
// from letter "K" the cells of each connection with rows and columns.

inline constexpr std::size_t TAM_REG_CONEXION_ANTIGUA = 16;

// `filas` and `columnas` are the stored size: the record's own when reading,
// the size to store when writing. `completa` false: letters "D" to "G".
template <class IO, De<TConexion> C, class E>
void Campos(IO& io, C& c, E& filas, E& columnas, bool completa = true) {
  io.relleno(4);  // member list pointer
  io.i32(c.ColorFondo);
  io.i32(c.EstiloFond);
  io.i32(c.ColorFuent);
  if (!completa) return;
  io.i32(c.TipoDistrib);
  io.relleno(4);  // matrix pointer
  io.i32(filas);
  io.i32(columnas);
}

template <class IO, De<TCeldaConex> C>
constexpr void Campos(IO& io, C& c) {
  io.i32(c.IndAsig);
  io.u8(c.Duracion);
  io.relleno(1);
  io.i16(c.PosBloque);
  io.i16(c.LongBloque);
  io.i16(c.ColBloque);
  io.i16(c.NCon);
  io.i16(c.IdBloque);
  io.i32(c.Inicio);
  io.i32(c.IndSesion);
}

// ---------------------------------------------------------------------------
// Sessions, cell texts and comments (current format).

template <class IO, De<TSesion> S>
constexpr void Campos(IO& io, S& s) {
  for (auto* v : {&s.IndAsig, &s.IndNomAsg, &s.IndGrupo, &s.IndProfe, &s.IndProfeElegido, &s.IndProfeGuardado,
                  &s.IndAula, &s.IndAulaElegida, &s.IndAulaGuardada, &s.IndGrupoReasig, &s.IndProfeReasig,
                  &s.IndAulaReasig, &s.IndAsigProf, &s.Siguiente})
    io.i32(*v);
  io.u8(s.Marcas);
  io.relleno(3);
  io.i32(s.Inicio);
  io.i8(s.Duracion);
  io.relleno(3);
  io.i32(s.NAlum);
  io.c(s.Tipo);
  io.relleno(1);
  io.i16(s.ColBloque);
  io.i16(s.PosBloque);
  io.i16(s.LongBloque);
  io.i16(s.IdBloque);
  io.c(s.Edificio);
  io.relleno(1);
  io.i16(s.NCon);
  io.i16(s.NConFlex);
  io.i16(s.NivelCon);
  io.u8(s.Disgregada);
  io.u8(s.FilaConex);
  io.u8(s.ColConex);
  io.relleno(3);
  io.i32(s.Emparejada);
}

template <class IO, De<TTextoCelda> T>
constexpr void Campos(IO& io, T& t) {
  io.i16(t.Posicion);
  io.relleno(2);
  io.i32(t.IndProfe);
  io.i32(t.IndGrupo);
  io.i32(t.IndAula);
  for (auto& l : t.Texto) io.campo(l);
  io.relleno(2);
}

template <class IO, De<TComentario> C>
constexpr void Campos(IO& io, C& c) {
  io.c(c.Tipo);
  io.relleno(3);
  io.i32(c.IdRecurso);
  io.campo(c.Texto);
}

// Cell texts that name their teacher, group and room by abbreviation: the
// data-set file of letter "H" and the cell-text files of old solutions. Read
// only (archivo_datos.cpp).
struct FormatoTextoAbrev {
  char desde;
  std::size_t tam;
  bool posicionEnByte;     // the cell in one byte, 255 = none (else 16 bits)
  std::size_t rellenoPos;  // alignment after the cell
  std::size_t abrev;       // width of the three abbreviations
  std::size_t rellenoFinal;
};

// clang-format off
inline constexpr FormatoTextoAbrev kFormatosTextoAbrev[] = {
    //    tam  posicionEnByte  rellenoPos  abrev  rellenoFinal
    {'2', 164, true,           0,          11,    0},
    {'9', 148, false,          0,          5,     1},
    {'A', 165, true,           1,          11,    0},
    {'B', 148, false,          0,          5,     1},
};
// clang-format on

// ---------------------------------------------------------------------------
// Every row of every table is as long as its layout.

template <class T>
constexpr std::size_t Medida(const auto& formato) {
  archivo::Medidor io;
  T registro{};
  Campos(io, registro, formato);
  return io.tamano();
}

template <class T, class F, std::size_t N>
constexpr bool TablaCoherente(const F (&tabla)[N]) {
  for (const F& f : tabla)
    if (Medida<T>(f) != f.tam) return false;
  return true;
}

static_assert(kNomAsgActual.tam == TAM_REG_NOMASG && kRecursoActual.tam == TAM_REG_RECURSO &&
              kAsigActual.tam == TAM_REG_ASIG && kAsigProfActual.tam == TAM_REG_ASIGPROF &&
              kAsigDepartActual.tam == TAM_REG_ASIGDEPART);
static_assert(TablaCoherente<TNomAsg>(kFormatosNomAsg) && Medida<TNomAsg>(kNombreCortoNomAsg) == 27);
static_assert(TablaCoherente<TRecurso>(kFormatosRecurso));
static_assert(TablaCoherente<TAsig>(kFormatosAsig));
static_assert(TablaCoherente<TAsigProf>(kFormatosAsigProf));
static_assert(TablaCoherente<TAsigDepart>(kFormatosAsigDepart));

template <class T>
constexpr std::size_t Medida() {
  archivo::Medidor io;
  T registro{};
  Campos(io, registro);
  return io.tamano();
}
static_assert(Medida<TCeldaConex>() == TAM_REG_CELDA_CONEX);
static_assert(Medida<TSesion>() == TAM_REG_SESION);
static_assert(Medida<TTextoCelda>() == TAM_REG_TEXTO_CELDA);
static_assert(Medida<TComentario>() == TAM_REG_COMENTARIO);

}  // namespace vardes::registros
