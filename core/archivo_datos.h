#pragma once
// The data-set file (".DAT"): a text header (signature and 30 integers) and 14
// binary blocks holding every record of the model, field by field,
// little-endian, padding and pointer bytes as zeros. The writer always writes
// the current format letter "O"; the reader takes every letter from "2" on
// (older layouts are converted) and refuses a damaged file with a reason.
//
// The reader fills a model of its own: callers read into a scratch model and
// take it over only when the read succeeded, so a refused file changes nothing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/formato_datos.h"
#include "core/modelo.h"

namespace vardes {

// The week a data-set file was written with, as the settings written beside
// it describe it: the weekday of each of its days (0 Monday .. 6 Sunday, -1
// a day that is none) and the identity of each of its hours (the number the
// structure editor moves with its hour). So the two files of a pair know
// their week, and settings written for another week (a data-set file
// restored from a copy, a save killed between its two files) are told apart
// even where the numbers of days and hours agree. Kept where readers look at
// nothing: the weekdays and a check of the whole in two of the header's
// spare integers, the hours' identities in the pointer fields of the first
// five connection headers. A file of another writer, or of a letter before
// "O", carries none: Conocida false.
struct SemanaDatos {
  bool Conocida = false;
  int Dias = 0, Horas = 0;
  std::array<int, MAX_DIAS> DiaSemana{};    // days past Dias: -1
  std::array<uint16_t, MAX_HORAS> Ident{};  // hours past Horas: 0
  bool operator==(const SemanaDatos&) const = default;
};
// The week of a data-set file's bytes (none when they carry none or do not
// check), and of a data-set file.
SemanaDatos SemanaDeBytesDatos(std::string_view datos);
SemanaDatos LeerSemanaArchivoDatos(const std::filesystem::path& ruta);

// The data set in format "O". Writing changes the model as saving does:
// NumTextosCelda becomes the number of cell texts in use and every session
// loses its search mark (bit 4 of Marcas). False (and `error`) when the model
// holds counts beyond its capacities; nothing is produced then. `semana`
// (when given and known, of the model's days and hours) is kept in the file.
bool SerializarDatos(Modelo& m, std::string& salida, std::string* error = nullptr, const SemanaDatos* semana = nullptr);

// What the data set says, as bytes of their own (no file's): the content a
// save writes brought to one form, so that data sets a user cannot tell apart
// give the same bytes. Texts are taken up to their end; the sessions go in an
// order of their own, not by slot, each with its ring; what is rebuilt with
// the sessions from the same data (a session's building, its block's number)
// and the generator's scratch are left out, and an unplaced session has no
// start and no chosen teacher or room. False, with `salida` empty, for a
// model that cannot be written. Changes nothing.
// A line without subject, group, teacher or room ("", "." or "-" in each):
// one inserted and not filled in yet, which says nothing. The image takes it
// for a free slot.
bool LineaEnBlanco(const TAsig& a);
bool ImagenSignificado(const Modelo& m, std::string& salida);

// The data set as a save would write it, taken before a step that may or may
// not change it (a page's commit, the data checks): the step changed the data
// set when a save would now write something else. A model that could not be
// written counts as changed.
class ImagenDatos {
 public:
  explicit ImagenDatos(Modelo& m) : valida_(SerializarDatos(m, bytes_)) {}
  bool Cambiada(Modelo& m) const {
    std::string ahora;
    return !valida_ || !SerializarDatos(m, ahora) || ahora != bytes_;
  }

 private:
  std::string bytes_;
  bool valida_;
};

// Writes the data set to `ruta` through a temporary file and a rename: the
// target is replaced only when every byte was written. Touches no flag.
bool EscribirArchivoDatos(Modelo& m, const std::filesystem::path& ruta, std::string* error = nullptr);

// The model a reader is given: `Usado`, any allocated model, is cleared
// first; `Nuevo`, one as NuevoModelo returned it with nothing written since,
// is already clear and is filled as it is.
enum class EstadoModelo { Usado, Nuevo };

// Reads the bytes of a data-set file into `m` (allocated; cleared first
// unless `estado` says it is new).
// `kom` holds the bytes of the ".KOM" comments file beside the data set, or is
// null; it is used for the letters "H" and above. `progreso` (may be empty)
// receives the percentage of the session pass. On success the model is as
// loading leaves it: DatosAbiertos 1, HaySolucion 1 (letters from "H") or 0,
// the modified flags 0, ClavesPendientes 1, FirmaDatos the signature read,
// placed sessions in the occupancy grids. On failure `m` holds a partial read
// and must be thrown away.
// A subject line whose connection number lies beyond 0 to 999 makes the
// file refused naming the line (ResultadoLectura::fueraDeRango), unless
// `fuera` says to empty such numbers.
ResultadoLectura LeerDatosBytes(std::string_view datos, const std::string* kom, Modelo& m,
                                const std::function<void(int)>& progreso = {},
                                EstadoModelo estado = EstadoModelo::Usado, FueraDeRango fuera = FueraDeRango::Rechazar);

// The largest data-set file the capacities allow: a header and every block at
// full capacity (connections of the most rows over the longest week).
std::uintmax_t TamMaximoArchivoDatos();

// The bytes of a data-set file. Only a regular file is read (a folder, pipe or
// device is refused as not readable, without waiting on it); its header is
// read and checked first, so a file of another kind is refused as
// incompatible without reading the rest; one larger than TamMaximoArchivoDatos
// is refused as not fitting before it is read.
ResultadoLectura LeerBytesArchivoDatos(const std::filesystem::path& ruta, std::string& datos);

// Reads a data-set file and the ".KOM" file beside it (when there is one).
ResultadoLectura LeerArchivoDatos(const std::filesystem::path& ruta, Modelo& m,
                                  const std::function<void(int)>& progreso = {},
                                  EstadoModelo estado = EstadoModelo::Usado);

// The ".KOM" comments file of a data set: same folder and name (any letter
// case), extension ".KOM".
std::filesystem::path RutaComentariosKom(const std::filesystem::path& archivoDatos);

// Fills the comment slots from slot 0 with the records of a ".KOM" file (a
// 14-byte head, then records of 316 bytes: kind, abbreviation, text) until the
// end of the file, a record whose kind is not "P", "G", "A" or 255, or the end
// of the comment slots. Teachers, groups and rooms are found by abbreviation.
void LeerComentariosKom(std::string_view kom, Modelo& m);

// The format letter of a signature as the reader uses it; letters above "O"
// are read as "O".
char LetraEfectiva(char letra);

// Converts Windows-1252 text in place from the OEM code page of the letters
// before "B" (code page 850) to the ANSI one; stops at the field's end or at
// its first zero byte.
void OemAAnsi(char* texto, std::size_t tam);

}  // namespace vardes
