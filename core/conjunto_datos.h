#pragma once
// A data set as one unit: its file (".DAT") and the settings file beside it
// (".CFG"), which keeps what the data set shows and prints with: the day
// names, the hour rows, the cell labels, the printed words and the cell
// layouts. Every writer of a data set writes both and every reader reads
// both, so that a copy opened on its own shows what the data set showed; no
// writer deletes a settings file.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/configuracion.h"
#include "core/modelo.h"
#include "core/semana.h"

namespace vardes {

// The settings file of a data-set file: "X.CFG" beside "X.DAT" (an existing
// one of any letter case); a kept state ("X.V03") keeps its own under its
// whole name ("X.V03.CFG"), since its week and labels may not be the data
// set's.
std::filesystem::path RutaConfigDeArchivo(const std::filesystem::path& archivo);

// The data set's part of the settings as a data set without a settings file
// starts: the open language's day names, the default printed words, hour
// rows (never edited) and cell labels, the cell layouts of a day of `horas`
// hours. The
// program's preferences (backup, fonts, panels, weights) stay as they are.
void AjustesDeDatosPorDefecto(Configuracion& c, int horas);

// What names the bytes of a data-set file: their FNV-1a hash (64 bits,
// enough to tell one data set from another) and their size, as text. The
// automatic backup marks its own files with them.
std::string HuellaDatos(std::string_view datos);

// A mark in a settings file's reserved bytes (MarcaConfig; the layout stays
// as it is): a writer's word (the automatic backup's "VARDES-RESPALDO"), a
// space and the fingerprints (HuellaDatos) of data-set files separated by
// ";". Readers of a data set never look at it: the settings file beside a
// data set of its name is that data set's own, whatever it carries.
std::string MarcaAjustes(std::string_view palabra, const std::vector<std::string>& huellas);
// The fingerprints a mark of the writer `palabra` names; none for another
// writer's mark or a settings file without one.
std::vector<std::string> HuellasDeMarca(std::string_view marca, std::string_view palabra);

// What reading a data set's settings found: none, its settings file read, or
// a settings file there that could not be read (not a settings file, no
// permission, a folder); `ruta` the file read or refused, `motivo` why it
// was refused, `dias` and `horas` the week the settings were written with.
struct AjustesHallados {
  enum class Estado { Ninguno, Leidos, Ilegibles };
  Estado estado = Estado::Ninguno;
  std::filesystem::path ruta;
  std::string motivo;
  int dias = 0, horas = 0;
  // The stored print values no sheet can use, each named with the default
  // used for it (AplicarBytesConfig).
  std::vector<std::string> fueraDeRango;
  // Settings of another week than the data-set file's (which says its
  // week), laid on the data set's days and hours by the weekday and the hour
  // each is: where each took its texts from, and the data set's week.
  bool reubicados = false;
  SemanaReubicada reubicacion;
  SemanaDatos semanaDatos;
  // A settings file shorter than its layout (an interrupted copy): what it
  // holds whole is read, the rest stays at the defaults, and `motivo` says
  // so; `dias` and `horas` are 0 when it ends before them.
  bool cortados = false;
  bool leidos() const { return estado == Estado::Leidos; }
  // Read whole, as the school wrote them: a writer may put others in their
  // place only when asked to.
  bool enteros() const { return leidos() && !cortados; }
};

// Reads the settings of the data-set file `archivo` into `c` as opening it
// does: its own settings file (RutaConfigDeArchivo), or for a kept state
// without one its data set's, over AjustesDeDatosPorDefecto (nothing of
// another data set stays, with or without one). The settings file beside a
// data set of its name is the data set's own and is always read, whatever
// data-set file it was last written with; where it was written for another
// week than the one the data-set file says it has (`semana`, the week of
// its bytes when the caller has them, else read from the file), it is laid
// on the data set's week by weekday and hour (AjustarASemana), never by
// place; without settings of its own (none, or none it can read) its days
// and hours take the defaults of the weekday and hour each is.
// AvisoSemanaAjustes names what does not fit. True when one was read;
// `hallados` (when given) tells what was found.
bool LeerAjustesDeArchivo(Configuracion& c, const std::filesystem::path& archivo, const DimensionesVentana& v,
                          AjustesHallados* hallados = nullptr, const SemanaDatos* semana = nullptr);
// The settings of the data-set file `archivo` on their own: the program's
// defaults with LeerAjustesDeArchivo's.
Configuracion AjustesDeArchivo(const std::filesystem::path& archivo, AjustesHallados* hallados = nullptr);

// What of the settings `h` read does not fit the data set `archivo` of
// `dias` days and `horas` hours a day (settings written with another week: a
// data-set file restored from a copy, a settings file brought back, a save
// killed between its two files): empty when they fit; for settings laid on
// the data set's week by weekday and hour, a text that names every day and
// hour that took its texts from another place or from the defaults; else a
// text that names both weeks and the day names and hour rows that are not
// used or that the settings do not give. Everything else is taken as it
// stands.
std::string AvisoSemanaAjustes(const AjustesHallados& h, const Configuracion& c, const std::filesystem::path& archivo,
                               int dias, int horas);
// The text of a settings file beside `archivo` that could not be read, or
// that was cut short, for the data set's opening: empty when neither.
std::string AvisoAjustesIlegibles(const AjustesHallados& h, const std::filesystem::path& archivo);
// The text naming the stored print values of the settings beside `archivo`
// that were put back to their defaults: empty when none was.
std::string AvisoAjustesFueraDeRango(const AjustesHallados& h, const std::filesystem::path& archivo);

// The data-set file a writer writes for the name `ruta`: the file itself when
// it exists, else one of its folder whose name differs only in letter case
// (the same file for a school's Windows copies and for every reader here,
// which would take its settings file for the new one's), else `ruta`.
std::filesystem::path ArchivoDatosDestino(const std::filesystem::path& ruta);

// The hours the six cell layouts show once a data set of `horas` hours a day
// comes in. Without a settings file of its own (`propia` false) the layouts
// came from the defaults: each shows the whole day. With one, a layout that
// showed the whole day the file was saved with (c.Horas) shows the whole of
// a longer one; a narrower choice stays.
void HorasVistasDeDatos(Configuracion& c, int horas, bool propia);

// The week the settings keep, taken from the model (days, hours, cuts, hours
// per teacher and day, the automatic reorganisation).
void AjustesDeModelo(Configuracion& c, const Modelo& m);

// Writes the data set to `archivo` and its settings beside it
// (RutaConfigDeArchivo, with the model's week), as one unit as far as the
// file system allows: both are written whole aside first, then the settings
// are put in place, then the data set. A failure before that changes
// nothing; one in the last step puts the settings that were there back. A
// program killed between the two leaves the new settings beside the old
// data set: both the school's own, never a data set without its settings;
// the data-set file keeps the week it was written with (SemanaDeEscritura),
// so that settings of another week are laid on it by weekday and hour.
// With `config` null a settings file there stays as it is: no writer deletes
// one. False with `error` (naming the file) when the data set was not
// written.
// `semana`, when given, is the week kept in the data-set file in place of
// SemanaDeEscritura's.
bool EscribirConjuntoDatos(Modelo& m, const Configuracion* config, const std::filesystem::path& archivo,
                           std::string* error = nullptr, const SemanaDatos* semana = nullptr);
// The same file, by what the file system says or by name.
bool MismoArchivoDatos(const std::filesystem::path& a, const std::filesystem::path& b);
// The data set `m`, read from the file `origen`, written to `destino` with
// the settings opening `origen` gives it, as the program's "Salvar datos
// como" would after opening it: the copy opened on its own shows what
// `origen` showed, with its week. Without settings of `origen` read whole
// (none, one that cannot be read, one cut short), a settings file at
// `destino` stays as it is. `avisos` (when given) gets what the window
// would name on opening `origen` (settings of another week, settings that
// cannot be read whole), another data set replaced at `destino` (with its
// settings), a settings file there without its data set replaced, and a
// settings file kept at `destino`. False with `error` as
// EscribirConjuntoDatos.
bool EscribirCopiaDeArchivo(Modelo& m, const std::filesystem::path& origen, const std::filesystem::path& destino,
                            std::string* error = nullptr, std::vector<std::string>* avisos = nullptr);
// The week a writer keeps in the data-set file it writes beside `config`
// (none without settings: nothing says which it is).
SemanaDatos SemanaDeEscritura(const Modelo& m, const Configuracion* config);
// The same with the data set's bytes already made (SerializarDatos of `m`
// with SemanaDeEscritura), and `marca` left in the settings file's reserved
// bytes (none when empty).
bool EscribirConjuntoBytes(const std::string& datos, const Modelo& m, const Configuracion* config,
                           const std::filesystem::path& archivo, std::string* error, const std::string& marca = {});
// For tests: called with 1 to 4 after each step of EscribirConjuntoBytes
// (the data set written aside, the settings written aside, the settings in
// place, the data set in place).
extern std::function<void(int)> TrasPasoEscrituraConjunto;

}  // namespace vardes
