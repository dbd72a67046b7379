#pragma once
// A data set as one unit: its file (".DAT") and the settings file beside it
// (".CFG"), which keeps what the data set shows and prints with: the day
// names, the hour rows, the cell labels, the printed words and the cell
// layouts. Every writer of a data set writes both and every reader reads
// both, so that a copy opened on its own shows what the data set showed.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/configuracion.h"
#include "core/modelo.h"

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
// enough to tell one data set from another) and their size, as text.
std::string HuellaDatos(std::string_view datos);

// The mark every settings file written beside a data set carries in its
// reserved bytes (MarcaConfig; the layout stays as it is): the writer's word
// ("VARDES-DATOS"; the automatic backup's own "VARDES-RESPALDO"), a space and
// the fingerprints (HuellaDatos) of data-set files separated by ";", the last
// one that of the data set the settings were written for.
inline constexpr std::string_view PALABRA_MARCA_DATOS = "VARDES-DATOS";
std::string MarcaAjustes(std::string_view palabra, const std::vector<std::string>& huellas);
// The fingerprints a mark of the writer `palabra` names; none for another
// writer's mark or a settings file without one.
std::vector<std::string> HuellasDeMarca(std::string_view marca, std::string_view palabra);
// Whether the bytes of a settings file were written for the bytes of the
// data-set file beside it. A mark naming another data set says they were not
// (a write cut between the two files, or a data-set file put there without
// its settings); a settings file without a mark (written before the mark
// was) is the data set's own.
bool AjustesDeEstosDatos(std::string_view config, std::string_view datos);

// Reads the settings of the data-set file `archivo` into `c` as opening it
// does: its own settings file, or for a kept state without one its data
// set's, each only when it was written for the data-set file beside it
// (AjustesDeEstosDatos; `datos`, when given, holds the bytes of `archivo`),
// over AjustesDeDatosPorDefecto (nothing of another data set stays, with or
// without one). True when one was read; `ajenos` (when given) tells whether
// a settings file was there but was another data set's.
bool LeerAjustesDeArchivo(Configuracion& c, const std::filesystem::path& archivo, const DimensionesVentana& v,
                          const std::string* datos = nullptr, bool* ajenos = nullptr);
// The settings of the data-set file `archivo` on their own: the program's
// defaults with LeerAjustesDeArchivo's.
Configuracion AjustesDeArchivo(const std::filesystem::path& archivo);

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
// (RutaConfigDeArchivo, with the model's week and the mark naming the data
// set), as one unit as far as the file system allows: both are written whole
// aside first, then the settings are put in place, then the data set. A
// failure before that changes nothing; one in the last step puts the
// settings that were there back; a program killed between the two leaves
// settings whose mark names another data set, which the reader tells (it
// never takes one school's settings for another's). With `config` null a
// settings file left there by another data set is removed instead. False
// with `error` (naming the file) when the data set was not written.
bool EscribirConjuntoDatos(Modelo& m, const Configuracion* config, const std::filesystem::path& archivo,
                           std::string* error = nullptr);
// The data set `m`, read from the file `origen`, written to `destino` with
// the settings opening `origen` gives it (none when it has none), as the
// program's "Salvar datos como" would after opening it: the copy opened on
// its own shows what `origen` showed. False with `error` as
// EscribirConjuntoDatos.
bool EscribirCopiaDeArchivo(Modelo& m, const std::filesystem::path& origen, const std::filesystem::path& destino,
                            std::string* error = nullptr);
// The same with the data set's bytes already made (SerializarDatos of `m`),
// and `marca` left in the settings file's reserved bytes instead of the
// usual one (a MarcaAjustes whose last fingerprint is that of `datos`).
bool EscribirConjuntoBytes(const std::string& datos, const Modelo& m, const Configuracion* config,
                           const std::filesystem::path& archivo, std::string* error, const std::string& marca = {});
// For tests: called with 1 to 4 after each step of EscribirConjuntoBytes
// (the data set written aside, the settings written aside, the settings in
// place, the data set in place).
extern std::function<void(int)> TrasPasoEscrituraConjunto;

}  // namespace vardes
