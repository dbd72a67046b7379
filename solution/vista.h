#pragma once
// The headless core of a solution window's timetable view: which entity each
// row shows, the grid's layout from the view's cell layout, the hit tests that
// turn a point or the grid cursor into day, half-slot, entity and session, and
// the content of every cell (celdas.h). The window, the printout and the
// clipboard copy read the same object.
//
// The view reads the model and never changes it; it writes only the cursor
// fields of its cell layout record (shared by every window showing the view).
// After the model changes, call Actualizar before reading cells again.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/configuracion.h"
#include "core/modelo.h"
#include "solution/celdas.h"
#include "solution/conf_celda.h"
#include "solution/filas.h"
#include "solution/rejilla.h"
#include "solution/vistas.h"

namespace vardes {

// A block marked for a permutation: a member of its ring and the cell where it
// was marked. Entry 0 is unused; entries 1..9 hold the marks in order.
struct EntradaPermutacion {
  int32_t Sesion = -1;
  int32_t Celda = -1;
};
using ListaPermutacion = std::array<EntradaPermutacion, 10>;

// Day, half-slot of the day and entity of a cell.
struct PosicionCelda {
  int Dia = -1;
  int Franja = -1;
  int Entidad = -1;
};

class VistaSolucion {
 public:
  // `vista` is a view number 1..6 (VISTA_PROFE ...); another number is taken as 1.
  VistaSolucion(const Modelo& m, Configuracion& cfg, int vista);

  const Modelo& M;
  Configuracion& Cfg;

  int Vista() const { return vista_; }
  TipoRecurso Tipo() const { return tipo_; }
  bool General() const { return VistaGeneral(vista_); }
  TConfCelda& Conf() { return Cfg.ConfCelda[ConfDeVista(vista_)]; }
  const TConfCelda& Conf() const { return Cfg.ConfCelda[ConfDeVista(vista_)]; }
  RangoHoras Horas() const { return HorasMostradas(Conf(), M.Horas); }
  // Entities of the kind in use (the kind's used-slot counter).
  int NumEntidades() const { return M.NumRecursos(tipo_); }

  // The entity of a one-entity view (the current row of its table), and in an
  // all-entity view the entity last picked.
  int EntidadActual = 0;
  // The rows of an all-entity view (FilasVista): row r >= 1 shows entity FilasVista[r - 1].
  std::vector<int32_t> FilasVista;
  // The blocks marked for a permutation, whose digits the cells show.
  const ListaPermutacion* Permutacion = nullptr;

  // Builds FilasVista from the entity table's rows in the order the data-entry
  // grid shows them; an EntidadActual past the entities in use becomes 0.
  void ConstruirFilas(const std::vector<FilaEntidad>& filas);
  // Follows the row of the view's entity table: EntidadActual becomes the
  // first slot in use whose abbreviation (Windows-1252) is exactly `abrev`,
  // 0 when none is.
  void SeguirFila(std::string_view abrev);
  // Re-reads what the cells cache from the model: the free cell texts and the
  // availability marks. Call it after every change of the model.
  void Actualizar();

  // --- Grid layout and hit tests.

  // The grid's layout; the elements of the cells' lines are laid out to the
  // codes of the data as `medidor` measures them.
  GeometriaRejilla ConfigurarRejilla(const MedidorTexto& medidor = {}) const;
  // The entity row r of the grid shows: EntidadActual in views 1 to 3,
  // FilasVista[r - 1] in views 4 to 6 (-1 past the rows).
  int EntidadDeFila(int fila) const;
  // Day, half-slot (start of the hour) and entity of a data cell; false for
  // the headings and outside the grid.
  bool Posicion(int columna, int fila, PosicionCelda& p) const;
  // The cell under a mouse position (x, y) of a grid whose visible area is
  // `ancho` x `alto` pixels: sets the cursor of the view's record (day,
  // half-slot, half, entity, session) and returns 1; 0 for a partly hidden
  // cell, outside the data or an entity not in use. The headings count as the
  // first column and row.
  int CeldaDelRaton(const GeometriaRejilla& g, int x, int y, int ancho, int alto, int primeraColumna = 1,
                    int primeraFila = 1);
  // The cell of the grid cursor (column, row): 1 with day, half-slot (plus
  // the record's CursorMedia with half hours) and entity; 0 for a free or
  // unused entity or a day or hour outside the view.
  int CeldaActual(int columna, int fila, int& dia, int& franja, int& entidad) const;

  // --- Cells (vista_celdas.cpp).

  // Fills `c` with what cell (column, row) shows; `g` gives its size and
  // where the elements of its lines go.
  void Celda(int columna, int fila, const GeometriaRejilla& g, ContenidoCelda& c) const;
  // The labels of the headings.
  std::string TextoCabecera(int columna, int fila) const;

  // The availability marks of an entity (280 cells): its preference code
  // applied (with the marks "a", "d", "o") to a free string, every cell left
  // free taking the entity's own availability code.
  const char* Marcas(int entidad) const;
  // The entity's free cell text at a cell (day x Horas x 2 + half-slot), -1 none.
  int TextoEn(int entidad, int celda) const;
  // The sessions of an entity at a half-slot of a day, room layers packed to
  // the front (one at most for groups and teachers); returns how many.
  int SesionesEn(int entidad, int dia, int franja, int32_t (&sesiones)[CAPAS_AULA]) const;
  // The layer-0 session of an entity at a cell, -1 none.
  int SesionCapa0(int entidad, int celda) const;

 private:
  struct Parte;
  void CeldaDatos(int columna, int fila, const DisposicionLinea& linea, ContenidoCelda& c) const;
  void PintarParte(ContenidoCelda& c, int k, const Parte& p) const;
  int EscribirSesion(ContenidoCelda& c, const Parte& p, int linea, int s) const;
  void EscribirMarca(ContenidoCelda& c, const Parte& p, int linea) const;
  void EscribirTextoLibre(ContenidoCelda& c, const Parte& p, int primeraLibre) const;
  void ColoresParte(const ContenidoCelda& c, int k, ParteCelda& parte) const;
  int DigitoPermutacion(int ancla) const;
  // The element codes of the record's ten slots, read again when its keys change.
  const std::array<int, NUM_ELEMENTOS_CELDA>& Codigos() const;

  int vista_;
  TipoRecurso tipo_;
  // Free cell texts of the view's kind: (owner id x 280 + cell, text slot), sorted.
  std::vector<std::pair<int32_t, int32_t>> textos_;
  mutable std::vector<std::array<char, MAX_CELDAS>> marcas_;
  mutable std::vector<uint8_t> marcasHechas_;
  mutable char clavesLeidas_[NUM_ELEMENTOS_CELDA][LON_CLAVE_ELEMENTO] = {};
  mutable std::array<int, NUM_ELEMENTOS_CELDA> codigos_{};
  mutable bool codigosLeidos_ = false;
};

}  // namespace vardes
