#pragma once
// A data set as one unit: its file (".DAT") and the settings file beside it
// (".CFG"), which keeps what the data set shows and prints with: the day
// names, the hour rows, the cell labels, the printed words and the cell
// layouts. Every writer of a data set writes both and every reader reads
// both, so that a copy opened on its own shows what the data set showed.
#include <filesystem>
#include <string>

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

// Reads the settings of the data-set file `archivo` into `c` as opening it
// does: its own settings file, or for a kept state without one its data
// set's, over AjustesDeDatosPorDefecto (nothing of another data set stays,
// with or without one). True when one was read.
bool LeerAjustesDeArchivo(Configuracion& c, const std::filesystem::path& archivo, const DimensionesVentana& v);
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

// Writes the data set to `archivo` and then its settings beside it
// (RutaConfigDeArchivo), each atomically, with the model's week; with
// `config` null a settings file left there by another data set is removed
// instead. False with `error` (naming the file) when either was not written;
// the data set's file may then be written without its settings.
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
// and `marca` left in the settings file's reserved bytes (none when empty).
bool EscribirConjuntoBytes(const std::string& datos, const Modelo& m, const Configuracion* config,
                           const std::filesystem::path& archivo, std::string* error, const std::string& marca = {});

}  // namespace vardes
