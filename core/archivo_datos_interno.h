#pragma once
// Pieces shared by the readers of the data-set file (current and old letters)
// and of the old solution files. Not part of the public interface.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes_archivo.h"
#include "core/formato_datos.h"
#include "core/modelo.h"
#include "core/registros_datos.h"

namespace vardes::datos_interno {

// The text header: a signature token, then integers, each followed by blanks
// as written with "%s %d ... %d ".
struct Cabecera {
  std::string firma;
  std::vector<int32_t> enteros;
  std::size_t inicioBloques = 0;  // the byte after the blank that ends the header
};

// Reads the token and `num` integers, then skips the one byte that ends the
// header. False when the text is not such a header, with `motivo` saying what
// is wrong: a token longer than FirmaDatos holds, a number too long for its
// 32-bit field, a missing number.
bool LeerCabecera(std::string_view datos, int num, Cabecera& c, std::string* motivo = nullptr);

// The first 8 characters are "VARDES-V" in any case and the letter at index 8
// is at least `minima`.
bool FirmaCompatible(const std::string& firma, char minima);

// Stores the signature into FirmaDatos.
void GuardarFirma(Modelo& m, const std::string& firma);

// Refuses the file as truncated in `bloque` when fewer than n bytes are left.
bool Faltan(archivo::Lector& r, std::size_t n, ResultadoLectura& res, const char* bloque);

// A block of n records of `tam` bytes each, read by `leer(i)`: false (the file
// refused as truncated in `bloque`) when the file holds fewer.
template <class F>
bool LeerBloque(archivo::Lector& r, ResultadoLectura& res, int n, std::size_t tam, const char* bloque, F&& leer) {
  if (Faltan(r, static_cast<std::size_t>(n) * tam, res, bloque)) return false;
  for (int i = 0; i < n; ++i) leer(i);
  return true;
}

// The data-set or solution comment: 1200 bytes, the last one a terminator.
bool LeerComentarioLibre(archivo::Lector& r, char (&destino)[LON_COMENTARIO_DATOS], ResultadoLectura& res,
                         const char* bloque);

// A cell text whose teacher, group and room are named by abbreviation,
// looked up in the data set (-1 when not found).
TTextoCelda LeerTextoCeldaAbrev(archivo::Lector& r, const Modelo& m, const registros::FormatoTextoAbrev& f);

// An index into an array of `cap` slots as the model allows it: a slot,
// VACIO or VARIOS; `menosUno` also allows -1.
inline bool IndiceValido(int32_t v, int32_t cap, bool menosUno = false) {
  return (v >= 0 && v < cap) || v == VACIO || v == VARIOS || (menosUno && v == -1);
}
// A connection number as records hold it: 0 to 999 or VACIO.
inline bool ConexionValida(int32_t v) {
  return (v >= 0 && v < MAX_CONEXIONES) || v == VACIO;
}

// The index names a slot of the kind whose record is in use.
bool EnUso(const Modelo& m, TipoRecurso t, int32_t v);

// Marks the result as refused.
void Rechazar(ResultadoLectura& res, FalloLectura f, std::string detalle);

// Capacity checks of the five counts every letter stores; false (and the
// result refused as not fitting) when one is beyond its capacity or negative.
bool CapacidadesBasicas(const Modelo& m, ResultadoLectura& res);
// The week grid: 1 to 7 days of 1 to 20 hours, cuts 0 to 20, half hours 0 or 1.
bool RejillaValida(const Modelo& m, ResultadoLectura& res);

// Every record's Id is its own slot or VACIO (names, entities, lines).
bool IdsValidos(const Modelo& m, ResultadoLectura& res);
// Indices held by subject lines, subjects-of-teachers and planning rows.
bool IndicesDatosValidos(const Modelo& m, ResultadoLectura& res);

// Availability codes other than ".", "p", "x", "z", "o", "a", "d" (and for
// rooms the digits) in the meaningful cells become ".".
void SanearCuadros(Modelo& m, TipoRecurso t);
// A subject line with an empty subject is emptied completely, unless it is in
// use and holds a group, teacher, room, hours or pattern.
void VaciarLineasSinAsignatura(Modelo& m);
// Subjects-of-teachers slots whose Id is not their own slot are freed, and
// NumAsigProf becomes 1 + the highest slot in use.
void RecontarAsigProf(Modelo& m);
// Teachers without a department get "-", and one longer than the tables hold
// is fitted (named in the result); the distinct departments, and those only
// planning lines name, go to the result for the working tables.
void Departamentos(Modelo& m, ResultadoLectura& res);
// AulaIndet, ProfIndet and ConexFlex switched on from the subject lines.
void BanderasDeLineas(Modelo& m);
// MacrosPref switched on when a teacher, group or room has a preference code.
void MacrosDePreferencias(Modelo& m);
// Connection numbers of a converted line outside 0 to 999 become VACIO.
void NormalizarConexiones(TAsig& a);
// The connection numbers of the lines in use that lie beyond 0 to 999, each
// named in `res` by the number its line has on the subject-lines page; with
// FueraDeRango::Vaciar they are emptied, else the file is refused (false).
bool ConexionesDeLineas(Modelo& m, ResultadoLectura& res, FueraDeRango fuera);
// The group, teacher, room and subject indices of a line from its texts.
void ResolverIndicesLinea(Modelo& m, TAsig& a);
// The non-empty lines of the first `n` cell texts in use, for the working tables.
void TextosParaTablas(const Modelo& m, int n, ResultadoLectura& res);
// Cell-text records: position -1 or a cell of the grid, indices valid.
bool TextosCeldaValidos(const Modelo& m, int n, ResultadoLectura& res);

// The session pass of a loaded solution: half hours switched on by a session
// of one half-slot, and each session written into the grids of its group,
// teacher and room (a session whose start or end lies outside the week stays
// unplaced; a session whose room has no free layer has its ring removed); then
// the teachers of indeterminate-teacher lines are counted on the
// subjects-of-teachers rows. `comprobarUso`: only entities in use are written.
void ColocarSesionesLeidas(Modelo& m, bool comprobarUso, const std::function<void(int)>& progreso);
// Session records: indices valid and the ring links a permutation of the
// sessions, so that every ring walk comes back to its start.
bool SesionesValidas(const Modelo& m, ResultadoLectura& res);

// The flags after a successful read.
void EstadoTrasLectura(Modelo& m, bool haySolucion);

// The old-letter reader (letters "2" to "G").
void LeerDatosAntiguos(std::string_view datos, const Cabecera& cab, Modelo& m, ResultadoLectura& res);

}  // namespace vardes::datos_interno
