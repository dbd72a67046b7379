#pragma once
// The wholeness of the data set in memory, as a machine checks it after every
// command: every line's sessions are those its data make (how many, how long,
// of which subject, group, teacher and rooms); every placed session stands in
// the grids of its group, teacher and room and nothing else stands there; a
// ring is placed whole or not at all, inside one day of the week; fixed
// sessions are placed; no two records of a kind share a code; and the data set
// written to a file and read back is the same data set with the same settings.
//
// The checks only read the model (the file check writes a copy of it to a
// folder the caller gives). Each finding says in words which record, line or
// session is wrong and how; an empty list means the data set is whole.
#include <filesystem>
#include <string>
#include <vector>

#include "core/configuracion.h"
#include "core/modelo.h"

namespace vardes {

// What a finding is about.
enum class FaltaIntegridad {
  AnilloRoto,         // a ring does not close, or one of its links leaves the sessions
  SesionSinLinea,     // a session of a line that does not exist
  SesionesDeLinea,    // a line has other sessions than its data make
  DatosDeSesion,      // a session's subject, group, teacher or room is not its line's
  FueraDeSemana,      // a placed session past the week or across the end of its day
  AnilloPartido,      // members of one ring not placed together, each at its offset
  FueraDeRejilla,     // a placed session missing from a grid it belongs in
  CeldaAjena,         // a grid cell holding what no placed session puts there
  FijaSinColocar,     // a fixed session that is not placed
  CodigoRepetido,     // two records of a kind with one code (letter case aside)
  DistintoAlReabrir,  // the data set read back from its file is not the one written
  AjustesAlReabrir,   // its settings read back are not those written
  NoSeGuarda,         // the data set or its settings could not be written or read
  ColumnaPartida,     // the placed sessions of one column of a connection stand at two times
};

struct HallazgoIntegridad {
  FaltaIntegridad falta;
  std::string texto;  // UTF-8
};

struct OpcionesIntegridad {
  // The sessions were just built from the data (a generation, a
  // reorganisation, a new solution): every line's sessions are compared with
  // what its data make. Otherwise only the lines with a placed session are:
  // the sessions of a line edited while nothing of it is placed may wait for
  // the next rebuild, but what stands on the timetable is always what the
  // data say.
  bool TodasLasLineas = false;
  // Stop after this many findings (each kind is looked at before the next).
  int MaxHallazgos = 50;
};

// The checks on the model as it stands.
std::vector<HallazgoIntegridad> ComprobarIntegridad(const Modelo& m, const OpcionesIntegridad& o = {});

// The lines in use whose sessions are not, in number and length, those a
// rebuild would make of their data now (key assignment, numbering and
// stacking on a copy): the lines an edit of other lines changed.
std::vector<int32_t> LineasConOtrasSesiones(const Modelo& m);

// The data set written to "<carpeta>/INTEGRIDAD.DAT" with its settings file,
// as a save writes them (the week and the automatic reorganisation taken
// from the model into the settings), then read back into a model and
// settings of their own: what differs. A save changes the model as it writes
// it (the cell texts recounted, the search marks cleared), and so does this.
std::vector<HallazgoIntegridad> ComprobarReapertura(Modelo& m, const Configuracion& c,
                                                    const std::filesystem::path& carpeta);

// The findings one per line of text, for a message or a log.
std::string TextoHallazgos(const std::vector<HallazgoIntegridad>& h);

}  // namespace vardes
