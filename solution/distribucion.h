#pragma once
// How the sessions of a subject line, or of a whole connection, are spread over
// the week: the small grid of the session inspector and of the session editor.
// A plain line gives one row with a cell per session of the line (the c-th
// session in index order); a connection gives its matrix, under a first row
// that marks the column groups.
#include <cstdint>
#include <string>

#include "core/modelo.h"

namespace vardes {

struct DistribucionSesiones {
  int Sesion = -1;       // the session described; the grid is blank unless it is a real one
  int Conexion = VACIO;  // the connection drawn, VACIO for a plain line
  int Filas = 0, Columnas = 0;
  bool Visible = false;

  bool DeConexion() const { return Conexion != VACIO && Conexion >= 1; }
};

// The grid of session s: for a connection (its flexible one when set, else its
// ordinary one) the matrix's rows plus the marks row and the columns up to the
// last one holding a line, after the sessions of that connection wrote their
// start and index into its cells (with `completa`, their line and block too);
// for a plain line one row with a column per session of its hours. Hidden
// without a session, or for a connection without a line in any column.
DistribucionSesiones PrepararDistribucion(Modelo& m, int s, bool completa = false);

// The c-th session (from 0, in index order) of subject line `linea`; -1 none.
int SesionDeLinea(const Modelo& m, int linea, int c);

// What one cell of the grid shows.
struct CeldaDistribucion {
  bool Pintada = false;      // filled with Fondo (else white)
  int32_t Fondo = 0xFFFFFF;  // 0x00BBGGRR
  int32_t Letra = 0;
  std::string Texto;      // Windows-1252, at most two characters
  bool Extender = false;  // reaches into the next cell: one bar for a block
  bool Colocada = false;  // the session is placed (the red top line)
  bool Marca = false;     // the column-group mark of a connection's first row
  int Sesion = -1;        // the session the cell stands for
};
CeldaDistribucion CeldaDe(const Modelo& m, const DistribucionSesiones& d, int fila, int columna);

// The session a click on the cell makes the current one; -1 leaves it as it is.
int SesionDeCelda(const Modelo& m, const DistribucionSesiones& d, int fila, int columna);

}  // namespace vardes
