/*
 * Shows one connection of the model as a matrix of rows (levels) and columns, and rearranges its
 * cells. A level search swaps two blocks within a row until it finds an arrangement not seen
 * before, and a drag (Coger, then Soltar) moves a block to other columns. MostrarConexion sizes
 * the matrix and the search counters; operations that change the distribution clear
 * DistribucionCargada, and the level search then calls MostrarConexion again before using the
 * counters. Both the search and the drag work on FilaActual, which they set from a grid row by
 * taking off 2.
 */
#include "entry/distri_conex.h"

#include <algorithm>
#include <cstdio>

#include "core/claves.h"
#include "core/colocacion.h"
#include "core/conexiones.h"
#include "core/regenerar.h"
#include "core/traduccion.h"

namespace vardes {

namespace {
// Size of the ring of remembered arrangements; past it, the oldest are overwritten.
constexpr int kHistorial = 1000;
// Cells exchanged at a time. The pairs, their buffers and the count n(n-1)/2 all assume 2.
constexpr int kElementos = 2;
}  // namespace

DistriConex::DistriConex(Modelo& m, Preparacion& p) : m_(m), p_(p), historial_(kHistorial) {}

TConexion* DistriConex::Conexion() {
  return Valida() && m_.ListaConexiones ? &m_.ListaConexiones[ConexionMostrada] : nullptr;
}
const TConexion* DistriConex::Conexion() const {
  return Valida() && m_.ListaConexiones ? &m_.ListaConexiones[ConexionMostrada] : nullptr;
}

bool DistriConex::Flexible() const {
  const TConexion* c = Conexion();
  return c != nullptr && c->TipoDistrib != 0;
}

const TCeldaConex* DistriConex::Celda(int r, int c) const {
  return Valida() ? DameCeldaConex(m_, ConexionMostrada, r, c) : nullptr;
}
TCeldaConex* DistriConex::Celda(int r, int c) {
  return Valida() ? DameCeldaConex(m_, ConexionMostrada, r, c) : nullptr;
}

// Accepts null, and its range check is what makes IndAsig usable as an index into ListaAsig, so it
// must come before any such access.
bool DistriConex::TieneLinea(const TCeldaConex* x) const {
  return x != nullptr && x->IndAsig >= 0 && x->IndAsig < MaxAsig;
}

// At least 1, so an empty connection still has a column to show.
int DistriConex::ColumnasUsadas() const {
  return Valida() ? std::max(1, UltimaColumnaConex(m_, ConexionMostrada) + 1) : 1;
}

int DistriConex::ColumnasRejilla() const {
  return NumColumnasConex + 1 + (Flexible() ? 1 : 0);
}
// Matrix row 0 is grid row 2, hence the `filaRejilla - 2` in the other methods.
int DistriConex::FilasRejilla() const {
  return NumFilasConex + 2;
}

// The row as line indices, VACIO where there is no cell. The history compares these vectors, so
// two arrangements are the same when the same lines stand in the same columns.
std::vector<int32_t> DistriConex::Fila(int r) const {
  std::vector<int32_t> v(static_cast<std::size_t>(NumColumnasConex), VACIO);
  for (int c = 0; c < NumColumnasConex; ++c)
    if (const TCeldaConex* x = Celda(r, c)) v[static_cast<std::size_t>(c)] = x->IndAsig;
  return v;
}

// The current arrangement goes in first, so the search does not offer it again as a new one.
void DistriConex::ReiniciarHistorial() {
  for (auto& h : historial_) h.clear();
  posicionHistorial_ = 0;
  if (FilaActual >= 0 && FilaActual < NumFilasConex) {
    historial_[0] = Fila(FilaActual);
    posicionHistorial_ = 1;
  }
}

// Slots fill from 0 and wrap after kHistorial entries. CombinacionVista depends on there being no
// gap before the last filled slot.
void DistriConex::Registrar() {
  historial_[static_cast<std::size_t>(posicionHistorial_)] = Fila(FilaActual);
  posicionHistorial_ = (posicionHistorial_ + 1) % kHistorial;
}

void DistriConex::MostrarConexion(int n) {
  ConexionMostrada = n;
  if (!Valida()) return;
  const TConexion* c = Conexion();
  NumColumnasConex = ColumnasUsadas();
  NumFilasConex = c != nullptr && c->Matriz ? c->Filas : 0;
  // The level search, sized by the matrix's rows.
  const std::size_t filas = static_cast<std::size_t>(std::max(NumFilasConex, 0));
  // Each row has its own pair of columns, order within the pair, and counters, so searching one
  // level leaves the progress of the others alone.
  combinacion_.assign(filas, {0, 1});
  permutacion_.assign(filas, {0, 1});
  indicePerm_.assign(filas, 0);
  indiceComb_.assign(filas, 0);
  totalPerm_.assign(filas, 0);
  totalComb_.assign(filas, 0);
  if (Flexible()) {
    const uint64_t nc = static_cast<uint64_t>(NumColumnasConex);
    for (std::size_t r = 0; r < filas; ++r) {
      totalPerm_[r] = Factorial(kElementos);
      // With 4 columns there are 4*3/2 = 6 pairs; with one column, 0, which makes the level search
      // give up at once. In a connection that is not flexible the totals stay at 0 with the same
      // effect.
      totalComb_[r] = nc >= 2 ? nc * (nc - 1) / 2 : 0;
    }
  }
  if (FilaActual < NumFilasConex) ReiniciarHistorial();
  // The placed start and the session of every cell.
  AnotarSesionesConex(m_, n);
  DistribucionCargada = true;
}

bool DistriConex::HayColocadas() const {
  for (int r = 0; r < NumFilasConex; ++r)
    for (int c = 0; c < NumColumnasConex; ++c)
      if (Colocada(Celda(r, c))) return true;
  return false;
}

void DistriConex::Actualizar() {
  if (!Valida()) return;
  const int n = ConexionMostrada;
  // The turns of the rows go back to zero before the connection is distributed again.
  std::fill(std::begin(p_.GiroFilas), std::end(p_.GiroFilas), 0);
  // Set only for the duration of AsignaClav and Regenerar; it goes back to VACIO below so that
  // later runs do not redistribute this connection.
  p_.ConexionRedistribuir = n;
  m_.ClavesPendientes = 1;
  AsignaClav(m_, p_);
  // The connection's lines are rebuilt as edited lines are: the other lines
  // keep their cells, and these go only onto cells they had, with no more
  // sessions placed than they had.
  OpcionesRegenerar o;
  for (int l = 0; l < std::clamp(m_.NumAsig, 0, MaxAsig); ++l) {
    // A line belongs to the connection through either its ordinary or its flexible number; slots
    // whose Id is VACIO are passed over.
    const TAsig& a = m_.ListaAsig[l];
    if (a.Id != VACIO && (a.NConFlex == n || a.NCon == n)) o.LineasEditadas.push_back(l);
  }
  TrabajoNumeracion trabajo;
  Regenerar(m_, p_, trabajo, nullptr, o);
  p_.ConexionRedistribuir = VACIO;
  DistribucionCargada = false;
}

// The flag is cleared even when nothing is found, so the next level search reloads the matrix. On
// failure the row turns return to zero, and the next request starts from there.
bool DistriConex::OtraCombinacion() {
  DistribucionCargada = false;
  if (!Valida()) return false;
  if (ReorganizarConexion(m_, p_, ConexionMostrada) != 0) return true;
  std::fill(std::begin(p_.GiroFilas), std::end(p_.GiroFilas), 0);
  return false;
}

// Type 0, an ordinary connection, is left alone; a flexible one switches between 2 (fixed) and 1.
void DistriConex::Fijar(bool fijo) {
  TConexion* c = Conexion();
  if (c == nullptr || c->TipoDistrib == 0) return;
  c->TipoDistrib = fijo ? 2 : 1;
}

std::string DistriConex::DiaHora(int filaRejilla, int columnaRejilla) const {
  const TCeldaConex* x = Celda(filaRejilla - 2, columnaRejilla - 1);
  if (x == nullptr || filaRejilla - 2 >= NumFilasConex || x->IndSesion < 0) return {};
  const TSesion* s = DameSesion(m_, x->IndSesion);
  if (s == nullptr) return {};
  // A session of this connection that also carries a flexible number gives no text.
  if (s->NCon == ConexionMostrada && s->NConFlex != VACIO) return {};
  if (s->Inicio < 0 || m_.Horas <= 0) return {};
  // Inicio counts half hours from 0, with 2*Horas to a day. With Horas 6, Inicio 15 gives day
  // 15/12+1 = 2 and hour (3+2)*0.5 = 2.5; Inicio 0 gives day 1, hour 1.0.
  const int dia = s->Inicio / (2 * m_.Horas) + 1;
  const double hora = (s->Inicio % (2 * m_.Horas) + 2) * 0.5;
  char buf[128];
  std::snprintf(buf, sizeof buf, "%s: %d, %s: %.1f", Mensaje("SDia", "Día").c_str(), dia,
                Mensaje("SHora", "Hora").c_str(), hora);
  return buf;
}

std::array<uint8_t, 2> DistriConex::Par(int fila) const {
  if (fila < 0 || fila >= static_cast<int>(combinacion_.size())) return {0, 1};
  return combinacion_[static_cast<std::size_t>(fila)];
}

// ---------------------------------------------------------------- level search

bool DistriConex::CombinacionValida() const {
  // The row's current pair can be swapped only if neither cell has a line that is placed, starts
  // mid-block or belongs to an ordinary connection.
  const int r = FilaActual;
  if (r < 0 || r >= static_cast<int>(combinacion_.size())) return false;
  const auto par = combinacion_[static_cast<std::size_t>(r)];
  const TCeldaConex* x[2] = {Celda(r, par[0]), Celda(r, par[1])};
  if (x[0] == nullptr || x[1] == nullptr) return false;
  for (const TCeldaConex* c : x) {
    if (!TieneLinea(c)) continue;
    if (Colocada(c) || c->PosBloque > 0) return false;
    if (m_.ListaAsig[c->IndAsig].NCon != VACIO) return false;
  }
  // Swapping must change something: two empty cells fail, a line beside an empty cell passes, and
  // two lines pass only if subject, group, teacher or room differs.
  for (int i = 0; i < 2; ++i) {
    const TCeldaConex* a = x[i];
    const TCeldaConex* b = x[1 - i];
    if (!TieneLinea(a)) continue;
    if (!TieneLinea(b)) return true;
    const TAsig& la = m_.ListaAsig[a->IndAsig];
    const TAsig& lb = m_.ListaAsig[b->IndAsig];
    if (la.IndNomAsg != lb.IndNomAsg || la.IndGrupo != lb.IndGrupo || la.IndProfe != lb.IndProfe ||
        la.IndAula != lb.IndAula)
      return true;
  }
  return false;
}

// Whether `linea` could stand in `columna` as far as the other rows go. A placed cell blocks the
// column in any row, the current one included; otherwise only a shared teacher or room does, and
// only for indices from 0 up to VARIOS - 1, since the rest do not name one particular teacher or
// room.
bool DistriConex::ColumnaLibre(int linea, int columna) const {
  if (linea < 0 || linea >= MaxAsig) return false;
  const TAsig& l = m_.ListaAsig[linea];
  for (int r = 0; r < NumFilasConex; ++r) {
    const TCeldaConex* x = Celda(r, columna);
    if (x == nullptr) continue;
    if (Colocada(x)) return false;
    if (r == FilaActual || !TieneLinea(x)) continue;
    const TAsig& o = m_.ListaAsig[x->IndAsig];
    if (l.IndProfe >= 0 && l.IndProfe < VARIOS && o.IndProfe == l.IndProfe) return false;
    if (l.IndAula >= 0 && l.IndAula < VARIOS && o.IndAula == l.IndAula) return false;
  }
  return true;
}

bool DistriConex::CombinacionVista() const {
  const std::vector<int32_t> actual = Fila(FilaActual);
  for (const auto& h : historial_) {
    // Slots fill in order, so the first empty one ends the history.
    if (h.empty()) break;
    if (h == actual) return true;
  }
  return false;
}

// Moves on at least one pair, then skips those that cannot be swapped. `r` must be FilaActual,
// because CombinacionValida tests that row. On false, indiceComb_ stays at its total, which tells
// the next OtraCombinacionPorNivel to start over.
bool DistriConex::AvanzarPar(int r) {
  const std::size_t i = static_cast<std::size_t>(r);
  for (;;) {
    SiguienteCombinacion(combinacion_[i].data(), NumColumnasConex, kElementos);
    ++indiceComb_[i];
    if (indiceComb_[i] >= totalComb_[i]) return false;
    if (CombinacionValida()) return true;
  }
}

// Returns whether the row's lines really changed, by comparing before and after: the search can
// run out of pairs after having already swapped cells.
bool DistriConex::OtraCombinacionPorNivel(int filaRejilla) {
  if (!Valida()) return false;
  if (!DistribucionCargada) MostrarConexion(ConexionMostrada);
  if (NumFilasConex <= 0) return false;
  FilaActual = std::clamp(filaRejilla - 2, 0, NumFilasConex - 1);
  const std::size_t r = static_cast<std::size_t>(FilaActual);
  // A normal connection has no level search: its state stays at zero.
  if (totalComb_[r] == 0) return false;
  const std::vector<int32_t> antes = Fila(FilaActual);
  if (indiceComb_[r] >= totalComb_[r]) {
    // The level's pairs are used up: it starts over.
    combinacion_[r] = {0, 1};
    permutacion_[r] = {0, 1};
    indicePerm_[r] = indiceComb_[r] = 0;
    ReiniciarHistorial();
  }
  // With two orders per pair, the first call raises the counter from 0 to 1 and a swap found at
  // once leaves it at 2; the next call makes it 3, puts it back to 1 and takes the next pair.
  if (++indicePerm_[r] >= totalPerm_[r]) {
    indicePerm_[r] = 1;
    if (!AvanzarPar(FilaActual)) return Fila(FilaActual) != antes;
    permutacion_[r] = {0, 1};
  }
  OtraCombinacionNivel();
  return Fila(FilaActual) != antes;
}

// Each attempt that fails raises the order counter, and a used-up counter moves to another pair,
// so the loop ends with a new arrangement or when AvanzarPar has no pairs left.
void DistriConex::OtraCombinacionNivel() {
  const int r = FilaActual;
  const std::size_t ri = static_cast<std::size_t>(r);
  for (;;) {
    if (indicePerm_[ri] >= totalPerm_[ri]) {
      indicePerm_[ri] = 1;
      if (!AvanzarPar(r)) return;
      permutacion_[ri] = {0, 1};
    }
    Permutacion(kElementos, indicePerm_[ri], permutacion_[ri].data());
    ++indicePerm_[ri];
    if (!CombinacionValida()) continue;
    const auto par = combinacion_[ri];
    const auto p = permutacion_[ri];
    // Both sides move as many units as the longer of the two blocks, so neither block is split.
    int largo = 1;
    for (uint8_t c : par)
      if (const TCeldaConex* x = Celda(r, c); TieneLinea(x)) largo = std::max(largo, static_cast<int>(x->LongBloque));
    bool rechazo = false;
    for (int k = 0; k < kElementos && !rechazo; ++k) {
      const int c = par[static_cast<std::size_t>(k)];
      if (!TieneLinea(Celda(r, c))) continue;
      // The column where element k would land. It is refused if the block would run past the last
      // column or if any of its lines clashes there with another row.
      const int destino = par[p[static_cast<std::size_t>(k)]];
      if (destino + largo > NumColumnasConex) {
        rechazo = true;
        break;
      }
      for (int j = 0; j < largo; ++j) {
        const TCeldaConex* x = Celda(r, c + j);
        if (TieneLinea(x) && !ColumnaLibre(x->IndAsig, destino + j)) {
          rechazo = true;
          break;
        }
      }
    }
    if (rechazo) {
      ++indicePerm_[ri];
      continue;
    }
    // The two blocks of `largo` units change places.
    std::vector<TCeldaConex> copia;
    // The whole row is copied first, because each side is overwritten with the other's old cells.
    // With pair {1, 3}, order {1, 0} and length 1, column 1 takes copy 3 and column 3 takes copy
    // 1.
    for (int c = 0; c < NumColumnasConex; ++c) copia.push_back(*Celda(r, c));
    for (int k = 0; k < kElementos; ++k) {
      const int c = par[static_cast<std::size_t>(k)];
      const int origen = par[p[static_cast<std::size_t>(k)]];
      for (int j = 0; j < largo && c + j < NumColumnasConex && origen + j < NumColumnasConex; ++j)
        *Celda(r, c + j) = copia[static_cast<std::size_t>(origen) + static_cast<std::size_t>(j)];
    }
    if (CombinacionVista()) {
      // A known arrangement is not a result: the search goes on from it.
      ++indicePerm_[ri];
      continue;
    }
    Registrar();
    AgruparFilasConex(m_, ConexionMostrada);
    return;
  }
}

// ---------------------------------------------------------------- drag

void DistriConex::Coger(int filaRejilla, int columna) {
  // -1 means nothing is held, and it remains so on each early return below.
  ColumnaArrastre = -1;
  AnchoArrastre = 1;
  if (!Valida()) return;
  NumColumnasConex = ColumnasUsadas();
  if (NumFilasConex <= 0) return;
  FilaActual = std::clamp(filaRejilla - 2, 0, NumFilasConex - 1);
  if (!Flexible()) return;
  if (columna < 0 || columna >= NumColumnasConex) return;
  const TCeldaConex* x = Celda(FilaActual, columna);
  if (x == nullptr || Colocada(x)) return;
  const int g = x->NCon;
  if (g == VACIO || g < 0) {
    if (TieneLinea(x) && x->LongBloque > 1) {
      // Picking any unit takes the whole block: column 5 with PosBloque 2 starts the drag at
      // column 3.
      ColumnaArrastre = std::max(0, columna - std::max<int>(x->PosBloque, 0));
      AnchoArrastre = x->LongBloque;
    } else {
      ColumnaArrastre = columna;
    }
    return;
  }
  // A line tied to others inside the flexible connection takes its whole
  // ordinary connection along, in every row.
  auto enColumna = [&](int col, bool ultima) {
    // Tells whether the group's block goes on beyond this column: to the left if some unit is not
    // its first, to the right (`ultima`) if some unit is not its last. A block of 3 in columns 2
    // to 4 picked at 3 widens to 2, then to 4.
    for (int r = 0; r < NumFilasConex; ++r) {
      const TCeldaConex* y = Celda(r, col);
      if (!TieneLinea(y) || y->NCon != g) continue;
      if (!ultima && y->PosBloque > 0) return true;
      if (ultima && y->PosBloque < y->LongBloque - 1) return true;
    }
    return false;
  };
  int inicio = columna;
  while (inicio > 0 && enColumna(inicio, false)) --inicio;
  int fin = inicio;
  while (fin < NumColumnasConex - 1 && enColumna(fin, true)) ++fin;
  // One placed cell of the group is enough to refuse the whole drag.
  for (int r = 0; r < NumFilasConex; ++r)
    for (int c = inicio; c <= fin; ++c) {
      const TCeldaConex* y = Celda(r, c);
      if (TieneLinea(y) && y->NCon == g && Colocada(y)) return;
    }
  ColumnaArrastre = inicio;
  AnchoArrastre = fin - inicio + 1;
}

bool DistriConex::Soltar(int destino) {
  bool movido = false;
  const TConexion* con = Conexion();
  const TCeldaConex* primera = ColumnaArrastre >= 0 ? Celda(FilaActual, ColumnaArrastre) : nullptr;
  if (Flexible() && con != nullptr && TieneLinea(primera) && destino >= 0 && destino != ColumnaArrastre) {
    const int g = primera->NCon;
    const bool conGrupo = g != VACIO && g >= 0;
    bool puede = true;
    // Within the used columns, the target cells must be empty in each row that takes part. The
    // block's own cells still count as occupied, so it cannot be shifted onto part of itself.
    if (destino < NumColumnasConex) {
      for (int j = 0; j < NumFilasConex && puede; ++j) {
        const TCeldaConex* y = Celda(j, ColumnaArrastre);
        const bool toma = j == FilaActual || (conGrupo && TieneLinea(y) && y->NCon == g);
        if (!toma) continue;
        if (Colocada(primera)) puede = false;
        for (int k = 0; k < AnchoArrastre && puede; ++k) {
          const TCeldaConex* d = Celda(j, destino + k);
          const TCeldaConex* o = Celda(j, ColumnaArrastre + k);
          if (d == nullptr || TieneLinea(d) || (TieneLinea(o) && !ColumnaLibre(o->IndAsig, destino + k))) puede = false;
        }
      }
    } else {
      // Any drop past the used columns goes right after the last one, so no gap is left.
      destino = NumColumnasConex;
    }
    // The matrix has a fixed number of columns: with 10 of them, 8 used and a block of 3, 8+3 = 11
    // is refused.
    if (destino + AnchoArrastre > con->Columnas) puede = false;
    if (puede) {
      for (int j = 0; j < NumFilasConex; ++j) {
        const bool todas = !conGrupo && j == FilaActual;
        if (!conGrupo && !todas) continue;
        std::vector<TCeldaConex> bloque;
        std::vector<bool> mover;
        for (int k = 0; k < AnchoArrastre; ++k) {
          TCeldaConex* o = Celda(j, ColumnaArrastre + k);
          // For a group only its own cells move; other lines within the same columns stay where
          // they are. A lone line moves its block in the current row only.
          const bool si = todas || (TieneLinea(o) && o->NCon == g);
          bloque.push_back(*o);
          mover.push_back(si);
          if (si) IniciarCeldaConex(*o);
        }
        for (int k = 0; k < AnchoArrastre; ++k)
          if (mover[static_cast<std::size_t>(k)]) *Celda(j, destino + k) = bloque[static_cast<std::size_t>(k)];
      }
      movido = true;
    }
  }
  if (ColumnaArrastre >= 0 && destino == ColumnaArrastre) ColumnaArrastre = -1;
  // The move may have widened or shortened the used part, so it is measured again, and the cleared
  // flag makes the level search rebuild its counters for the new width.
  NumColumnasConex = ColumnasUsadas();
  if (Valida()) AgruparFilasConex(m_, ConexionMostrada);
  DistribucionCargada = false;
  return movido;
}

}  // namespace vardes
