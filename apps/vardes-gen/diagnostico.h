#pragma once
// "vardes-gen diagnose": why a session cannot go into a cell, and what would
// have to move, printed as the user reads it in the change dialog (UTF-8).
//
// The session is diagnosed as if dragged there: a placed session's block is
// taken out first. A room list takes any free room, as "Cualquiera" does. The
// data set is only read.
#include <array>
#include <filesystem>
#include <iosfwd>
#include <string>

#include "apps/vardes-gen/opciones.h"
#include "core/modelo.h"
#include "generation/generador.h"

namespace vardes {

// The command. Exit status: 0 the diagnosis was printed, 1 the data set was
// refused, 2 the session, day or hour is not in the data set.
int EjecutarDiagnostico(const OpcionesDiagnostico& o, std::ostream& out, std::ostream& err);

// The names of the days (Windows-1252) as the settings file of the data set
// `archivo` gives them, the program's defaults without one; `propios` tells
// whether it has one.
std::array<std::string, MAX_DIAS> NombresDias(const std::filesystem::path& archivo, bool* propios = nullptr);

// Whether a loaded data set has session s (a session of a line, not a
// placeholder of a connection); false with the reason otherwise.
bool SesionDeDatos(const Modelo& m, int s, std::string& error);
// The cell of day `dia` (1 the first) at hour `hora` (1 the first hour, 1.5
// its second half) of a loaded data set's week; false with the reason when
// the week has no such cell.
bool CeldaDeSemana(const Modelo& m, int dia, double hora, int& celda, std::string& error);

// Session s put at the cell (its block's start) as a drag in the solution
// view puts it, with the change dialog answered "Poner desplazadas
// (&Generar)": the result of EdicionManual::ColocarEditada (0 put without
// finding anything, 6 put, 2 impossible and not put). The blocks it displaced
// are in g.Ajustes.SesionesDesplazadas; the lines of the change dialog, when
// it came up, are appended to `lineas`.
int PonerAMano(Modelo& m, Generador& g, const std::array<std::string, MAX_DIAS>& nombresDias, int s, int celda,
               std::string& lineas);

// The text the command prints for session s of a loaded model at the cell
// (the block's start): the diagnosis lines, then the moves of the change in
// columns as wide as their longest text. Changes the model as a dragged block
// would (its block taken out).
std::string TextoDiagnostico(Modelo& m, const std::array<std::string, MAX_DIAS>& nombresDias, int s, int celda);

}  // namespace vardes
