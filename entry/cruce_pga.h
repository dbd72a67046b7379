#pragma once
// The teacher/group/subject cross table (page "Pr/Gr/As" of the data frame):
// the subject lines laid out by two kinds of entity, one on the rows and one
// on the columns, each cell holding one line that has that row entity and that
// column entity and showing the abbreviation of the third kind.
//
// Kinds: 'P' teachers, 'G' groups, 'A' subject names. The lists hold entity
// slots in display order (the page takes them from the working tables);
// row r and column c count from 1. The map is sized by the two lists, so any
// layout fits. Everything here works on the model's lines in memory; the page
// commit of the frame carries them into the working table.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/modelo.h"

namespace vardes {

class CuadroPGA {
 public:
  // The entity slots of each kind in display order; ids past a kind's
  // capacity are left out.
  void PonerLista(char tipo, const std::vector<int32_t>& ids);
  const std::vector<int32_t>& Lista(char tipo) const;

  char Filas() const { return filas_; }
  char Columnas() const { return columnas_; }
  // The kind on neither axis: the first of 'P', 'G', 'A' that is not on one.
  char Tercera() const;
  // Puts a kind on the rows (filas true) or on the columns; refused (false,
  // nothing changes) when the other axis holds it. The map must be filled
  // again afterwards.
  bool CambiarEje(char tipo, bool filas);
  int NumFilas() const { return static_cast<int>(Lista(filas_).size()); }
  int NumColumnas() const { return static_cast<int>(Lista(columnas_).size()); }

  // Clears the map and places every line in its cell by its resolved
  // indices; lines sharing a cell leave the one in the highest slot.
  void Llenar(const Modelo& m);
  // The line of a cell, VACIO for an empty cell or one outside the table.
  int32_t Celda(int r, int c) const;
  // Stores a line (or VACIO) in a cell; nothing outside the table.
  void PonerCelda(int32_t linea, int r, int c);

  // The entity of a row or a column (VACIO outside the table) and its
  // abbreviation.
  int32_t EntidadFila(int r) const;
  int32_t EntidadColumna(int c) const;
  static std::string_view Abrev(const Modelo& m, char tipo, int32_t id);
  // A line's abbreviation field of a kind (PROF, GRUP or ASIG).
  static std::string_view Campo(const TAsig& a, char tipo);
  static char* CampoEscribible(TAsig& a, char tipo);
  // The text a cell shows: the third kind's field of its line, empty when
  // the cell is empty.
  std::string_view Texto(const Modelo& m, int r, int c) const;

  // Lines whose fields of the two axis kinds equal the cell's row and column
  // abbreviations (exact text).
  int LineasDeCelda(const Modelo& m, int r, int c) const;
  // "&Otra Asig." has something to show: more than one line belongs to the
  // cell, or one does and the cell shows none.
  bool HayOtra(const Modelo& m, int r, int c) const;
  // Puts into the cell the next line after its own (cycling over the slots)
  // with the same two axis fields, or VACIO when there is none; returns it.
  int32_t Otra(const Modelo& m, int r, int c);

  // A new line in an empty cell: the first slot without a subject gets the
  // row and column entities and the third kind's abbreviation; it goes into
  // the cell. VACIO (nothing changes) when every slot holds a subject or the
  // cell is outside the table.
  int32_t CrearLinea(Modelo& m, int r, int c, std::string_view tercera);
  // Moves the line of the origin cell to the target cell: its slot is freed
  // and the line kept in its slot with the target's
  // row and column entities (every other field kept); the origin cell shows
  // its next line with the same entities. Returns the new slot, or VACIO when
  // nothing moved (same cell, empty origin, a cell outside the table).
  int32_t MoverLinea(Modelo& m, int rOrigen, int cOrigen, int r, int c);

  // The one-line clipboard of the page (empty while its subject is empty).
  // It holds what was last cut or copied until the next cut or copy of a
  // line: a cell without a line replaces nothing, nor does a clear.
  // Cut: the cell's line goes into the clipboard, its slot is freed and the
  // cell shows its next line with the same entities; true when a line was cut.
  bool Cortar(Modelo& m, int r, int c, TAsig& portapapeles);
  // Copy: the cell's line into the clipboard; true when the cell had one.
  bool Copiar(const Modelo& m, int r, int c, TAsig& portapapeles) const;
  // Paste: a copy of the clipboard in its own slot when no line uses it (a
  // line cut), else in the first slot no line uses, with
  // the cell's row and column entities, shown in the cell; VACIO when the
  // clipboard is empty, the cell outside the table or no slot is free.
  int32_t Pegar(Modelo& m, int r, int c, const TAsig& portapapeles);
  // Clear: the cell's line is deleted and the cell left empty.
  void Borrar(Modelo& m, int r, int c);

 private:
  int Posicion(char tipo, int32_t id) const;
  int32_t PrimerSlotLibre(const Modelo& m) const;
  void PonerEjes(const Modelo& m, TAsig& a, int r, int c) const;

  std::vector<int32_t> nomAsg_, profes_, grupos_;
  std::vector<int32_t> posNomAsg_, posProfes_, posGrupos_;  // slot -> list position, -1
  char filas_ = 'P', columnas_ = 'G';
  std::vector<int32_t> mapa_;
};

}  // namespace vardes
