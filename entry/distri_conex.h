#pragma once
// The editing model behind the connection distribution panel: the matrix of
// the connection shown (rows: member lines or levels; columns: time units),
// another arrangement from the core, the pair-exchange search inside one level
// of a flexible connection, the drag of blocks inside a level, and "Fijar".
// The panel draws what this holds and forwards clicks.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/modelo.h"
#include "core/preparacion.h"

namespace vardes {

class DistriConex {
 public:
  DistriConex(Modelo& m, Preparacion& p);

  // The connection shown; VACIO before any, and the panel does nothing while
  // it is above 999.
  int ConexionMostrada = VACIO;
  int FilaActual = 0;
  int NumColumnasConex = 0;
  int NumFilasConex = 0;
  bool DistribucionCargada = false;
  // The block picked up by a mouse press: its first column (-1 none) and width.
  int ColumnaArrastre = -1;
  int AnchoArrastre = 1;

  // Loads connection n: sizes, the level search's start, the placed starts
  // and sessions of its cells.
  void MostrarConexion(int n);
  bool Valida() const { return ConexionMostrada >= 0 && ConexionMostrada < MAX_CONEXIONES; }
  bool Flexible() const;
  // Columns and rows of the panel's grid (labels, marks, spare drop column).
  int ColumnasRejilla() const;
  int FilasRejilla() const;
  // Cell (row, column) of the matrix shown; row NumFilasConex is the marks row.
  const TCeldaConex* Celda(int r, int c) const;
  TCeldaConex* Celda(int r, int c);
  // Used columns: the highest column holding a line, plus 1 (1 when none).
  int ColumnasUsadas() const;

  // "Actualizar/Primera/Quitar": true when some cell's session is placed; the
  // panel asks before Actualizar.
  bool HayColocadas() const;
  // "Actualizar/Primera/Quitar" once agreed: the matrix shown is built again
  // from its first arrangement and the sessions from the matrices. The
  // connection's placed sessions keep their cells where their columns did
  // not change (a ring of the lines and shape it had, on cells its lines had);
  // the others leave the timetable, and the rebuild's box names them.
  void Actualizar();
  // "Otra combinación": the core's next arrangement; false when none is left
  // (its counters then start over).
  bool OtraCombinacion();
  // "Otra combinación por nivel" on the level of grid row `filaRejilla`; true
  // when the level took another arrangement.
  bool OtraCombinacionPorNivel(int filaRejilla);
  // "Fijar": a flexible connection fixed (2) or free (1).
  void Fijar(bool fijo);
  // "Día: d, Hora: h" of the session in grid cell (row, column); empty when
  // none or not placed. UTF-8.
  std::string DiaHora(int filaRejilla, int columnaRejilla) const;

  // Drag inside one level: a press on matrix column `columna` of grid row
  // `filaRejilla`, and a release on matrix column `destino`.
  void Coger(int filaRejilla, int columna);
  // True when the block moved.
  bool Soltar(int destino);

  // The level search's rules, exposed for the panel and the tests.
  bool CombinacionValida() const;
  bool ColumnaLibre(int linea, int columna) const;
  bool CombinacionVista() const;
  // The pair of columns the level search tries next, for the row.
  std::array<uint8_t, 2> Par(int fila) const;

 private:
  TConexion* Conexion();
  const TConexion* Conexion() const;
  bool TieneLinea(const TCeldaConex* x) const;
  bool Colocada(const TCeldaConex* x) const { return x != nullptr && x->Inicio > -1; }
  std::vector<int32_t> Fila(int r) const;
  void ReiniciarHistorial();
  void Registrar();
  bool AvanzarPar(int r);
  void OtraCombinacionNivel();

  Modelo& m_;
  Preparacion& p_;
  // The level search, one entry per matrix row.
  std::vector<std::array<uint8_t, 2>> combinacion_, permutacion_;
  std::vector<uint64_t> indicePerm_, indiceComb_, totalPerm_, totalComb_;
  // The arrangements of a level already seen (1000 entries, ring).
  std::vector<std::vector<int32_t>> historial_;
  int posicionHistorial_ = 0;
};

}  // namespace vardes
