#pragma once
// A generation run from the command line, through the real path: the
// data-set file, the working tables in a temporary program folder, the data
// checks, the engine, the data-set writer.
//
// The run goes as the generation entry makes it go: the tables are read back
// into the model and the data checks stop everything when they find faults; a
// full run ("PonerTodas") makes the pre-generation checks too, and their
// warnings stop it as well unless --no-warnings answers No to running them.
// The rows of what stopped it are printed, errors and warnings apart. A run
// paused by a block that found no place resumes at once with the block below
// (no one watches the pause). The whole-run limit stops the run and keeps
// what was placed; so do SIGINT and SIGTERM. The output of -o is tried
// before the run starts (a folder, a read-only file, a folder that takes no
// new file are refused) and written through a symbolic link.
// The temporary program folder goes when the command ends, whichever way,
// unless --keep keeps it.
#include <iosfwd>

#include "apps/vardes-gen/opciones.h"

namespace vardes {

// The command; its exit status (SalidaGen).
int EjecutarOrdenGeneracion(const OpcionesGeneracion& o, std::ostream& out, std::ostream& err);

// Whether `salida` and its settings file can be written: not a folder nor a
// read-only file, in a folder that takes a new file. False, with the reason
// in Spanish, otherwise.
bool SalidaEscribible(const std::filesystem::path& salida, std::string& error);

}  // namespace vardes
