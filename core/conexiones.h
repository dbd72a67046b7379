#pragma once
// Connection matrices. A connection ties subject lines whose sessions run at
// the same time (ordinary, the NCON of a line: one row per member line) or that
// share a block of time in which lines of different levels are arranged
// freely (flexible, NCONFLEX with NIVELCON: one row per level). A column is one
// time unit of the week; the cells of a column are placed in the same cell of
// the timetable. Consecutive columns tied by multi-unit blocks form a column
// group, numbered in the mark row (row Filas), which stacking turns into one
// ring of sessions.
//
// Key assignment builds the matrices; the distribution panel and the
// generation rearrange a flexible connection's columns with
// ReorganizarConexion.
#include <cstdint>

#include "core/modelo.h"
#include "core/preparacion.h"

namespace vardes {

// Mark-row value of a column without cells.
inline constexpr uint8_t SIN_MARCA = 255;
// Highest column-group mark; marks run 1..MAX_MARCA and then start over, so
// that neighbouring groups always differ and no group reads as unmarked.
inline constexpr int MAX_MARCA = 254;

// Gives a cell its empty values: no line, Duracion 255, PosBloque and
// LongBloque -1, ColBloque 0, NCon and IdBloque VACIO, Inicio and IndSesion -1.
void IniciarCeldaConex(TCeldaConex& celda);

// Builds matrix n from its member list (the key records must be decoded).
// Takes back the arrangement of the snapshot in ListaConexionesTrab when the
// shape and the cells are unchanged (unless n is ConexionRedistribuir).
// Returns 1 when a matrix was built, 0 when the connection has no members or
// no matrix was built (a flexible connection none of whose members has a
// level of 1..20, members without a level of 0..20 staying out; or no
// memory: then "EN ASIGNACLAV 2" and the key records are freed).
int ConstruirConexion(Modelo& m, Preparacion& p, int n);

// Numbers the column groups of matrix n in the mark row and fills ColBloque.
void AgruparFilasConex(Modelo& m, int n);

// 1 when line `linea` would clash (same teacher or room index) with the lines
// in column `columna` of matrix n, counting the members of ordinary
// connections as one; lines of one ordinary connection never clash.
int ConflictoColumnaConex(const Modelo& m, const Preparacion& p, int n, int linea, int columna);

// Moves flexible connection n to its next valid column arrangement, counting
// on from GiroFilas; columns holding placed sessions (Inicio > -1) stay. Then
// renumbers the mark row (and ColBloque) for the new arrangement. Returns 1
// when a new arrangement was made; 0 for an ordinary connection, or when none
// is left (the matrix is then as it was and the counters start over).
int ReorganizarConexion(Modelo& m, Preparacion& p, int n);

// One validated shift of row a of connection n (with the rows tied to it by
// an ordinary connection) over the free columns of ColumnasLibres: the number
// of one-column shifts made to reach a valid arrangement, or the span of the
// connection when none was found (the rows are then left as they were), or 0
// when a >= Filas.
int RotarFilaConex(Modelo& m, Preparacion& p, int n, int a);

// The highest column of matrix n that holds a line in any row; -1 when none
// (or no matrix).
int UltimaColumnaConex(const Modelo& m, int n);

// Writes into the cells of matrix n the start (Inicio) and the index
// (IndSesion) of every session of connection n (its NCon or NConFlex), so the
// matrix shows where its sessions stand. With `completa` the cell also takes
// the session's line, length, block position, length, column and id, so the
// matrix of a flexible connection follows the sessions as they are now.
void AnotarSesionesConex(Modelo& m, int n, bool completa = false);

// Number of member lines of connection n (0 without a list).
float NumAsigConex(const Modelo& m, int n);

// Writes the index-th permutation of 0..k-1 into out[0..k-1] (1 <= k <= 20):
// k = 2 gives 0,1 for index 0 and 1,0 for any other; for k >= 3 the index-th
// permutation in lexicographic order (index taken modulo k!), written in
// reverse, so index 0 gives k-1, ..., 1, 0.
void Permutacion(int k, uint64_t indice, uint8_t* out);

// k! for 2 <= k <= 20, 1 below; saturates at the largest value above 20.
uint64_t Factorial(int k);

// Advances buf (len ascending values drawn from 0..a-1) to the next subset in
// colexicographic order; returns a minus the value raised (0 or less once the
// subsets are used up).
int SiguienteCombinacion(uint8_t* buf, int a, int len);

}  // namespace vardes
