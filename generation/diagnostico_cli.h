#pragma once
// "vardes-gen diagnose": why a session cannot go into a cell, and what would
// have to move, printed as the user reads it in the change dialog (UTF-8).
//
//   vardes-gen diagnose FILE.DAT --session N --day D --hour H
//
// N is the session's index, D the day (1 is the first), H the hour as the
// timetables show it (1 the first hour, 1.5 its second half hour). The session
// is diagnosed as if dragged there: a placed session's block is taken out
// first. A room list takes any free room, as "Cualquiera" does. The data set
// is only read.
#include <array>
#include <string>

#include "core/modelo.h"

namespace vardes {

// The command; argv[0] is the subcommand's name. Exit status: 0 the
// diagnosis was printed, 1 the data set was refused, 2 wrong arguments.
int EjecutarDiagnostico(int argc, char** argv);

// The text the command prints for session s of a loaded model at the cell
// (the block's start): the diagnosis lines, then the moves of the change.
// Changes the model as a dragged block would (its block taken out).
std::string TextoDiagnostico(Modelo& m, const std::array<std::string, MAX_DIAS>& nombresDias, int s, int celda);

}  // namespace vardes
