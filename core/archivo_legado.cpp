/*
 * Loads a solution saved in one of the old formats into a model whose data set is already there.
 * The format letter at index 8 of the signature picks the record layout; each record is read into
 * a SesionAntigua and then turned into a TSesion by looking its abbreviations up in the data set.
 * An optional second file, found from the solution's extension, brings the cell texts. Sessions,
 * comment and texts wait in a SolucionLeida until both files are accepted, and only then replace
 * the old solution. Until that point the model changes only in the subject lines' indices, which
 * are put back on refusal.
 */
#include "core/archivo_legado.h"

#include <cstring>
#include <vector>

#include "core/archivo_datos_interno.h"
#include "core/busquedas.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace vardes {

namespace fs = std::filesystem;
using archivo::Lector;
using namespace datos_interno;

namespace {

// A session record of an old solution file, as its fields are read.
struct SesionAntigua {
  // Names are stored in 5 or 11 bytes. Those a letter does not store stay empty, which buscar
  // turns into VACIO.
  char abrev[9][12] = {};  // subject, group, teacher, chosen member, room, chosen room,
                           // reassigned group, reassigned teacher, reassigned room
  int16_t Siguiente = 0;
  uint8_t Marcas = 0;
  int16_t Inicio = 0;
  uint8_t Duracion = 0;
  int16_t NAlum = 0;
  uint8_t Tipo = 0;
  // From here on, fields absent from a letter's layout keep these defaults, and convertirSesion
  // copies them into the session.
  int16_t NCon = static_cast<int16_t>(VACIO);
  int16_t ColBloque = 0;
  int16_t PosBloque = 0;
  int16_t LongBloque = 1;
  int16_t IdBloque = static_cast<int16_t>(VACIO);
  int16_t NivelCon = static_cast<int16_t>(VACIO);
  int16_t NConFlex = static_cast<int16_t>(VACIO);
  uint8_t Disgregada = 0, ColConex = 0, FilaConex = 0;
  uint8_t tipoConex = 0;
};

// Slots of SesionAntigua::abrev. The order matters: the full record is read in it, and the code
// page conversion covers just the first six.
enum { kAsig, kGrupo, kProfe, kElegido, kAula, kAulaElegida, kGrupoReasig, kProfeReasig, kAulaReasig };

// Session records of the solution files by format letter. Letters between
// "9" and "A" read as "B"; letters above "O" as "E"; bytes above 127 compare as
// below "2" and read as the oldest.
struct FormatoSesionAntigua {
  // First letter the size applies to, up to the next row: "C" takes the 46 bytes of "B".
  char desde;
  std::size_t tam;
};
constexpr FormatoSesionAntigua kFormatosSesionAntigua[] = {
    {'2', 33}, {'9', 34}, {':', 46}, {'A', 39}, {'B', 46}, {'D', 68}, {'E', 132}, {'O', 122}, {'P', 132},
};

// Used both to check that the file is long enough and to step to the next record, so the table
// must agree with the layouts in leerSesionAntigua.
std::size_t tamSesionAntigua(char L) {
  return registros::FormatoDeLetra(kFormatosSesionAntigua, L).tam;
}

// The list must follow the order of the names in the file, since the reader only moves forward.
void abreviaturas(Lector& r, SesionAntigua& s, std::initializer_list<int> cuales, std::size_t ancho) {
  for (int k : cuales) r.campo(s.abrev[k], ancho);
}

// Reads one record of letter L (the record's size is known to be available).
SesionAntigua leerSesionAntigua(Lector& r, char L) {
  SesionAntigua s;
  const std::size_t base = r.pos();
  if (L <= '9') {
    abreviaturas(r, s, {kAsig, kGrupo, kProfe, kAula, kAulaElegida}, 5);
    s.Siguiente = r.i16();
    s.Marcas = r.u8();
    // Up to "8" start and duration are one byte each in whole hours, doubled here to half-hour
    // slots: start 5 becomes 10 and duration 2 becomes 4. A stored 255 means no start and becomes
    // -1; it is tested before doubling.
    if (L <= '8') {
      uint8_t inicio = r.u8();
      s.Inicio = inicio == 255 ? -1 : static_cast<int16_t>(2 * inicio);
      s.Duracion = static_cast<uint8_t>(2 * r.u8());
    } else {
      s.Inicio = r.i16();
      s.Duracion = r.u8();
    }
    s.NAlum = r.i16();
    s.Tipo = r.u8();
  } else if (L == 'A') {
    abreviaturas(r, s, {kAsig, kGrupo, kProfe, kElegido, kAula, kAulaElegida}, 5);
    s.Siguiente = r.i16();
    s.Marcas = r.u8();
    s.Inicio = r.i16();
    s.Duracion = r.u8();
    s.NAlum = r.i16();
    s.Tipo = r.u8();
  } else if (L <= 'C') {
    abreviaturas(r, s, {kAsig, kGrupo, kProfe, kElegido, kAula, kAulaElegida}, 5);
    s.Siguiente = r.i16();
    r.saltar(1);
    s.Marcas = r.u8();
    s.Inicio = r.i16();
    s.Duracion = r.u8();
    s.NAlum = r.i16();
    s.Tipo = r.u8();
    s.NCon = r.i16();
    s.PosBloque = r.i16();
    s.IdBloque = r.i16();
  } else if (L == 'D' || L == 'O') {
    // Both letters share one field order and differ only in name width: nine names with 6 more
    // bytes each make the 54 bytes between 68 and 122.
    abreviaturas(r, s, {kAsig, kGrupo, kProfe, kElegido, kAula, kAulaElegida, kGrupoReasig, kProfeReasig, kAulaReasig},
                 L == 'D' ? 5 : 11);
    r.saltar(1);
    s.Siguiente = r.i16();
    r.saltar(1);
    s.Marcas = r.u8();
    s.Inicio = r.i16();
    s.Duracion = r.u8();
    s.NAlum = r.i16();
    r.saltar(1);
    s.Tipo = r.u8();
    r.saltar(1);
    s.NCon = r.i16();
    s.PosBloque = r.i16();
    s.IdBloque = r.i16();
    r.saltar(1);
    s.tipoConex = r.u8();
    s.NivelCon = r.i16();
  } else {
    // The full record of 132 bytes.
    for (auto& a : s.abrev) r.campo(a, 11);
    r.saltar(1);
    s.Siguiente = r.i16();
    s.Marcas = r.u8();
    r.saltar(1);
    s.Inicio = r.i16();
    s.Duracion = r.u8();
    r.saltar(1);
    s.NAlum = r.i16();
    s.Tipo = r.u8();
    r.saltar(1);
    s.NCon = r.i16();
    // Only this layout stores the block column and length, the flexible connection and the three
    // bytes that end the record.
    s.ColBloque = r.i16();
    s.PosBloque = r.i16();
    s.LongBloque = r.i16();
    s.IdBloque = r.i16();
    r.saltar(2);
    s.NivelCon = r.i16();
    s.NConFlex = r.i16();
    s.Disgregada = r.u8();
    s.ColConex = r.u8();
    s.FilaConex = r.u8();
  }
  // Leaves the reader at the next record: the full layout has taken 131 bytes by now, so one is
  // skipped. No layout may read more than its size in the table, as the subtraction would go below
  // zero.
  r.saltar(base + tamSesionAntigua(L) - r.pos());
  // In these letters a number outside 1 to 999 means no connection, so 0 becomes VACIO. This comes
  // before convertirSesion matches the subject line by that number.
  if ((L >= 'B' && L <= 'D') || L == 'O')
    if (s.NCon < 1 || s.NCon > 999) s.NCon = static_cast<int16_t>(VACIO);
  return s;
}

// An empty name gives VACIO, while -1 is handed to the search as the answer for a name it does not
// find, so the two cases stay apart. The name is trimmed in place first, so one made of blanks
// counts as empty.
int32_t buscar(const Modelo& m, TipoRecurso t, char* abrev) {
  RTrim(abrev);
  return abrev[0] ? BuscarRecurso(m, t, text::fieldView(abrev, 12), -1) : VACIO;
}

// The session record a legacy record stands for, its names looked up in the
// data set.
TSesion convertirSesion(const Modelo& m, SesionAntigua& a, char L) {
  // The conversion has to precede the searches, or names with accents would not match the data
  // set. Six names are enough because letters below "B" store no reassigned ones.
  if (L < 'B')
    for (int k = 0; k < 6; ++k) OemAAnsi(a.abrev[k], sizeof a.abrev[k]);
  TSesion s{};
  s.NCon = s.NConFlex = s.NivelCon = s.IdBloque = static_cast<int16_t>(VACIO);
  s.PosBloque = 0;
  s.LongBloque = 1;
  auto v = [&](int k) { return text::fieldView(a.abrev[k], 12); };
  // From "B" the connection number helps to tell apart lines with the same subject, group and
  // teacher; earlier letters match by the three names alone.
  s.IndAsig = L >= 'B' ? BuscarAsigConex(m, v(kAsig), v(kGrupo), v(kProfe), a.NCon)
                       : BuscarAsigLinea(m, v(kAsig), v(kGrupo), v(kProfe));
  s.IndNomAsg = BuscarNomAsg(m, v(kAsig), -1);
  s.IndGrupo = buscar(m, TipoRecurso::Grupo, a.abrev[kGrupo]);
  s.IndGrupoReasig = buscar(m, TipoRecurso::Grupo, a.abrev[kGrupoReasig]);
  s.IndProfe = buscar(m, TipoRecurso::Profe, a.abrev[kProfe]);
  s.IndProfeReasig = buscar(m, TipoRecurso::Profe, a.abrev[kProfeReasig]);
  s.IndProfeElegido = s.IndProfeGuardado = buscar(m, TipoRecurso::Profe, a.abrev[kElegido]);
  s.IndAula = buscar(m, TipoRecurso::Aula, a.abrev[kAula]);
  s.IndAulaReasig = buscar(m, TipoRecurso::Aula, a.abrev[kAulaReasig]);
  s.IndAulaElegida = s.IndAulaGuardada = buscar(m, TipoRecurso::Aula, a.abrev[kAulaElegida]);
  s.Siguiente = a.Siguiente;
  s.Inicio = a.Inicio;
  s.NAlum = a.NAlum;
  s.Marcas = a.Marcas;
  s.Duracion = static_cast<int8_t>(a.Duracion);
  s.Tipo = static_cast<char>(a.Tipo);
  s.ColBloque = a.ColBloque;
  s.PosBloque = a.PosBloque;
  s.LongBloque = a.LongBloque;
  s.IdBloque = a.IdBloque;
  s.NCon = a.NCon;
  s.NConFlex = a.NConFlex;
  s.NivelCon = a.NivelCon;
  s.Disgregada = a.Disgregada;
  s.ColConex = a.ColConex;
  s.FilaConex = a.FilaConex;
  // Below "B" the connection number is the matched line's, whatever the record gave, and VACIO
  // without a line. The range test comes first because the search result may not be a slot.
  if (L < 'B') {
    const TAsig* linea = s.IndAsig >= 0 && s.IndAsig < MaxAsig ? &m.ListaAsig[s.IndAsig] : nullptr;
    s.NCon = linea ? linea->NCon : static_cast<int16_t>(VACIO);
  }
  // Letter "D" marks a flexible connection by its kind: number 12 with kind "F" ends as NConFlex
  // 12 and NCon VACIO. It must follow the plain copies above, which would undo it.
  if (L == 'D' && a.tipoConex == 'F') {
    s.NConFlex = a.NCon;
    s.NCon = static_cast<int16_t>(VACIO);
  }
  return s;
}

// One cell-text record of the cell-text file, by that file's letter.
TTextoCelda leerTextoAntiguo(Lector& r, const Modelo& m, char L) {
  TTextoCelda t = LeerTextoCeldaAbrev(r, m, registros::FormatoDeLetra(registros::kFormatosTextoAbrev, L));
  if (L < 'B')
    for (auto& l : t.Texto) OemAAnsi(l, sizeof l);
  return t;
}

std::size_t tamTextoAntiguo(char L) {
  return registros::FormatoDeLetra(registros::kFormatosTextoAbrev, L).tam;
}

}  // namespace

// Only the first letter of the extension changes, keeping its case: "R" to "T" and "S" to "L", so
// "plan.R01" gives "plan.T01" and "plan.s02" gives "plan.l02". Other extensions stay as they are.
fs::path RutaTextosSolucion(const fs::path& solucion) {
  std::string ext = solucion.extension().string();
  if (ext.size() >= 2) {
    char& c = ext[1];
    if (c == 'R' || c == 'r')
      c = c == 'R' ? 'T' : 't';
    else if (c == 'S' || c == 's')
      c = c == 'S' ? 'L' : 'l';
  }
  fs::path carpeta = solucion.parent_path();
  std::string nombre = solucion.stem().string() + ext;
  return carpeta.empty() ? fs::path(nombre) : paths::resolveNoCase(carpeta, nombre);
}

namespace {

// What a solution file and its cell-text file hold, read before the model changes.
struct SolucionLeida {
  std::vector<TSesion> sesiones;
  char comentario[LON_COMENTARIO_DATOS] = {};
  std::vector<TTextoCelda> celdas;
  std::string firmaTextos;
};

// The indices of the subject lines that a solution's sessions are matched by.
struct IndicesLinea {
  int32_t n, g, p, a;
};

// The lines' indices taken from their texts, so that sessions find their
// lines; the previous ones are returned to be put back if the file is refused.
std::vector<IndicesLinea> resolverLineas(Modelo& m) {
  // Every line is saved, also the unused ones that are not resolved, so restaurarLineas can go by
  // position as long as NumAsig does not change in between.
  std::vector<IndicesLinea> previos(static_cast<std::size_t>(m.NumAsig));
  for (int i = 0; i < m.NumAsig; ++i) {
    TAsig& a = m.ListaAsig[i];
    previos[static_cast<std::size_t>(i)] = {a.IndNomAsg, a.IndGrupo, a.IndProfe, a.IndAula};
    if (a.Id != VACIO) ResolverIndicesLinea(m, a);
  }
  return previos;
}

void restaurarLineas(Modelo& m, const std::vector<IndicesLinea>& previos) {
  for (int i = 0; i < m.NumAsig; ++i) {
    TAsig& a = m.ListaAsig[i];
    const IndicesLinea& x = previos[static_cast<std::size_t>(i)];
    a.IndNomAsg = x.n;
    a.IndGrupo = x.g;
    a.IndProfe = x.p;
    a.IndAula = x.a;
  }
}

// The n session records of letter L and the solution comment; false (the
// file refused) when the file is short or the rings are broken.
bool leerSesionesSolucion(Lector& r, const Modelo& m, char L, int n, SolucionLeida& s, ResultadoLectura& res) {
  // One check covers all the records and the comment, since the record reader makes none: 100
  // sessions of letter "B" need 4600 bytes plus the comment.
  if (!r.disponible(static_cast<std::size_t>(n) * tamSesionAntigua(L) + LON_COMENTARIO_DATOS)) {
    Rechazar(res, FalloLectura::Incompatible, "archivo de solución truncado");
    return false;
  }
  s.sesiones.resize(static_cast<std::size_t>(n));
  std::vector<uint8_t> apuntada(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    SesionAntigua a = leerSesionAntigua(r, L);
    TSesion& x = s.sesiones[static_cast<std::size_t>(i)];
    x = convertirSesion(m, a, L);
    // With n links in range and no session pointed at twice, the links form a permutation and
    // every ring closes. Links 0 to 1, 1 to 0 and 2 to 2 pass; 0 to 1 and 1 to 1 are refused at
    // session 1. The range tests must come before the link is used as an index.
    if (x.Siguiente < 0 || x.Siguiente >= n || apuntada[static_cast<std::size_t>(x.Siguiente)]++) {
      Rechazar(res, FalloLectura::Incompatible, "anillo de sesiones roto en la sesión " + std::to_string(i));
      return false;
    }
  }
  r.campo(s.comentario);
  if (L < 'B') OemAAnsi(s.comentario, sizeof s.comentario);
  return true;
}

// The cell-text file: its header, then up to MaxTextosCelda records of its
// own letter, each on a cell of the grid.
bool leerTextosSolucion(const std::string& textos, const Modelo& m, SolucionLeida& s, ResultadoLectura& res) {
  Cabecera ct;
  if (!LeerCabecera(textos, 1, ct) || ct.enteros[0] < 0) {
    Rechazar(res, FalloLectura::Incompatible, "archivo de textos de celda erróneo");
    return false;
  }
  const char LT = ct.firma.size() > 8 ? ct.firma[8] : 0;
  // Records beyond the capacity are ignored rather than refused, and the length check below asks
  // only for those that will be read.
  const int num = ct.enteros[0] < MaxTextosCelda ? ct.enteros[0] : MaxTextosCelda;
  Lector rt(textos, ct.inicioBloques);
  if (!rt.disponible(static_cast<std::size_t>(num) * tamTextoAntiguo(LT))) {
    Rechazar(res, FalloLectura::Incompatible, "archivo de textos de celda truncado");
    return false;
  }
  for (int i = 0; i < num; ++i) {
    TTextoCelda t = leerTextoAntiguo(rt, m, LT);
    if (t.Posicion < -1 || t.Posicion >= MAX_CELDAS) {
      Rechazar(res, FalloLectura::Incompatible, "texto de celda fuera de la rejilla");
      return false;
    }
    s.celdas.push_back(t);
  }
  s.firmaTextos = ct.firma;
  return true;
}

// Everything was read: the solution replaces the old one and is placed.
void ponerSolucion(Modelo& m, const Cabecera& cab, const SolucionLeida& s, bool hayTextos, ResultadoLectura& res,
                   const std::function<void(int)>& progreso) {
  // The caller has checked that the sessions fit the list. They and UltimaSesion are set before
  // ColocarSesionesLeidas, which places them in the grids.
  LimpiarSesiones(m, 1);
  for (std::size_t i = 0; i < s.sesiones.size(); ++i) m.ListaSesiones[i] = s.sesiones[i];
  m.UltimaSesion = static_cast<int32_t>(s.sesiones.size()) - 1;
  std::memcpy(m.ComentarioSoluc, s.comentario, sizeof s.comentario);
  GuardarFirma(m, cab.firma);
  ColocarSesionesLeidas(m, false, progreso);
  if (hayTextos) {
    for (std::size_t i = 0; i < s.celdas.size(); ++i) m.ListaTextosCelda[i] = s.celdas[i];
    m.NumTextosCelda = static_cast<int32_t>(s.celdas.size());
    // Replaces the solution's signature stored above, so with a cell-text file it is that file's
    // signature that remains.
    GuardarFirma(m, s.firmaTextos);
    TextosParaTablas(m, m.NumTextosCelda, res);
  }
  m.HaySolucion = 1;
  m.SesionesAlDia = 0;
  m.SolucionModificada = 0;
  m.ClavesPendientes = 1;
}

}  // namespace

// A null `textos` means there is no cell-text file. On refusal the result carries the reason and
// the solution already in the model stays.
ResultadoLectura LeerSolucionBytes(std::string_view solucion, const std::string* textos, Modelo& m,
                                   const std::function<void(int)>& progreso) {
  ResultadoLectura res;
  Cabecera cab;
  if (!LeerCabecera(solucion, 1, cab) || !FirmaCompatible(cab.firma, '4')) {
    Rechazar(res, FalloLectura::Incompatible, "no es un archivo de solución");
    return res;
  }
  res.letra = cab.firma[8];
  // The header holds the index of the last session, not the count: 0 means one session, and
  // MaxSesiones - 1 fills the list.
  const int32_t ultima = cab.enteros[0];
  if (ultima < 0) {
    Rechazar(res, FalloLectura::Incompatible, "número de sesiones erróneo");
    return res;
  }
  if (ultima >= MaxSesiones) {
    Rechazar(res, FalloLectura::NoCabe, "demasiadas sesiones");
    return res;
  }
  // Has to come before the records are read, because each one is matched to its line as it is
  // converted.
  const std::vector<IndicesLinea> previos = resolverLineas(m);
  Lector r(solucion, cab.inicioBloques);
  SolucionLeida s;
  // The texts are tried only once the sessions are accepted; a failure in either puts the line
  // indices back.
  if (!leerSesionesSolucion(r, m, res.letra, ultima + 1, s, res) ||
      (textos && !leerTextosSolucion(*textos, m, s, res))) {
    restaurarLineas(m, previos);
    return res;
  }
  ponerSolucion(m, cab, s, textos != nullptr, res, progreso);
  return res;
}

ResultadoLectura LeerArchivoSolucion(const fs::path& ruta, Modelo& m, const std::function<void(int)>& progreso) {
  ResultadoLectura res;
  std::string sol, textos, error;
  if (!files::readFile(ruta, sol, &error)) {
    Rechazar(res, FalloLectura::NoAbre, error);
    return res;
  }
  fs::path rt = RutaTextosSolucion(ruta);
  std::error_code ec;
  // With the error code, a failed query does not throw and counts as no cell-text file. A file
  // that exists but cannot be read refuses the whole load, before the model is touched.
  bool hayTextos = fs::exists(rt, ec);
  if (hayTextos && !files::readFile(rt, textos, &error)) {
    Rechazar(res, FalloLectura::NoAbre, error);
    return res;
  }
  return LeerSolucionBytes(sol, hayTextos ? &textos : nullptr, m, progreso);
}

}  // namespace vardes
