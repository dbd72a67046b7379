/*
 * Crosses the subject lines in a grid: two of the kinds teacher 'P', group 'G' and subject 'A' are
 * the axes, the third gives the cell's text, and mapa_ holds the slot of the line that each cell
 * shows. PonerLista and CambiarEje empty the map, so Llenar must run before cells can be read or
 * set. Several lines may fall in one cell; the map shows one of them and Otra moves on to the
 * next. The editing methods change the model's lines and the map together. Rows and columns count
 * from 1, slots from 0.
 */
#include "entry/cruce_pga.h"

#include <algorithm>
#include <cstring>

#include "platform/text.h"

namespace vardes {

namespace {

int32_t Capacidad(char tipo) {
  return tipo == 'A' ? MaxNomAsg : tipo == 'P' ? MaxProfes : MaxGrupos;
}

// A kind other than 'P' and 'G' falls back to the subject here but to the groups in Capacidad, so
// callers must pass one of the three letters; CambiarEje refuses others.
int32_t IndiceLinea(const TAsig& a, char tipo) {
  return tipo == 'P' ? a.IndProfe : tipo == 'G' ? a.IndGrupo : a.IndNomAsg;
}
int32_t& IndiceLinea(TAsig& a, char tipo) {
  return tipo == 'P' ? a.IndProfe : tipo == 'G' ? a.IndGrupo : a.IndNomAsg;
}

// A slot freed as a never used one.
void LiberarLinea(TAsig& a) {
  a = LineaVacia();
}

}  // namespace

void CuadroPGA::PonerLista(char tipo, const std::vector<int32_t>& ids) {
  std::vector<int32_t>& lista = tipo == 'A' ? nomAsg_ : tipo == 'P' ? profes_ : grupos_;
  std::vector<int32_t>& pos = tipo == 'A' ? posNomAsg_ : tipo == 'P' ? posProfes_ : posGrupos_;
  const int32_t cap = Capacidad(tipo);
  lista.clear();
  pos.assign(static_cast<std::size_t>(cap), -1);
  // The ids {5, 2, 5, -1} leave lista as {5, 2}, with pos[5] = 0 and pos[2] = 1: repeated and
  // out-of-range ids are dropped, and pos stays the inverse of lista.
  for (int32_t id : ids)
    if (id >= 0 && id < cap && pos[static_cast<std::size_t>(id)] < 0) {
      pos[static_cast<std::size_t>(id)] = static_cast<int32_t>(lista.size());
      lista.push_back(id);
    }
  mapa_.clear();
}

const std::vector<int32_t>& CuadroPGA::Lista(char tipo) const {
  return tipo == 'A' ? nomAsg_ : tipo == 'P' ? profes_ : grupos_;
}

char CuadroPGA::Tercera() const {
  for (char t : {'P', 'G', 'A'})
    if (t != filas_ && t != columnas_) return t;
  return 'A';
}

// A kind cannot be on both axes, so swapping P rows and G columns takes three calls: rows to A,
// columns to P, rows to G.
bool CuadroPGA::CambiarEje(char tipo, bool filas) {
  if (tipo != 'P' && tipo != 'G' && tipo != 'A') return false;
  if (filas ? tipo == columnas_ : tipo == filas_) return false;
  (filas ? filas_ : columnas_) = tipo;
  mapa_.clear();
  return true;
}

int CuadroPGA::Posicion(char tipo, int32_t id) const {
  const std::vector<int32_t>& pos = tipo == 'A' ? posNomAsg_ : tipo == 'P' ? posProfes_ : posGrupos_;
  return id >= 0 && id < static_cast<int32_t>(pos.size()) ? pos[static_cast<std::size_t>(id)] : -1;
}

void CuadroPGA::Llenar(const Modelo& m) {
  mapa_.assign(static_cast<std::size_t>(NumFilas()) * static_cast<std::size_t>(NumColumnas()), VACIO);
  const int n = std::clamp<int>(m.NumAsig, 0, MaxAsig);
  for (int i = 0; i < n; ++i) {
    const TAsig& a = m.ListaAsig[i];
    if (a.Id == VACIO) continue;
    // A line whose entity is not listed (a "*" pattern, an unknown name) has
    // no cell.
    const int f = Posicion(filas_, IndiceLinea(a, filas_));
    const int c = Posicion(columnas_, IndiceLinea(a, columnas_));
    // The last line written wins, so a shared cell shows the one with the highest slot.
    if (f >= 0 && c >= 0) PonerCelda(i, f + 1, c + 1);
  }
}

int32_t CuadroPGA::Celda(int r, int c) const {
  if (r < 1 || c < 1 || r > NumFilas() || c > NumColumnas() || mapa_.empty()) return VACIO;
  return mapa_[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(NumColumnas()) +
               static_cast<std::size_t>(c - 1)];
}

void CuadroPGA::PonerCelda(int32_t linea, int r, int c) {
  if (r < 1 || c < 1 || r > NumFilas() || c > NumColumnas() || mapa_.empty()) return;
  mapa_[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(NumColumnas()) + static_cast<std::size_t>(c - 1)] =
      linea;
}

int32_t CuadroPGA::EntidadFila(int r) const {
  return r >= 1 && r <= NumFilas() ? Lista(filas_)[static_cast<std::size_t>(r - 1)] : VACIO;
}

int32_t CuadroPGA::EntidadColumna(int c) const {
  return c >= 1 && c <= NumColumnas() ? Lista(columnas_)[static_cast<std::size_t>(c - 1)] : VACIO;
}

std::string_view CuadroPGA::Abrev(const Modelo& m, char tipo, int32_t id) {
  if (id < 0 || id >= Capacidad(tipo)) return {};
  if (tipo == 'A') return text::fieldView(m.ListaNomAsg[id].Abrev);
  return text::fieldView((tipo == 'P' ? m.ListaProfes : m.ListaGrupos)[id].Abrev);
}

std::string_view CuadroPGA::Campo(const TAsig& a, char tipo) {
  return text::fieldView(tipo == 'P' ? a.Prof : tipo == 'G' ? a.Grup : a.Asig);
}

char* CuadroPGA::CampoEscribible(TAsig& a, char tipo) {
  return tipo == 'P' ? a.Prof : tipo == 'G' ? a.Grup : a.Asig;
}

std::string_view CuadroPGA::Texto(const Modelo& m, int r, int c) const {
  const TAsig* a = DameAsig(m, Celda(r, c));
  return a ? Campo(*a, Tercera()) : std::string_view();
}

// Matches by abbreviation, not by the indices that Llenar uses, so the two can disagree on a line
// whose text has changed while its index has not.
int CuadroPGA::LineasDeCelda(const Modelo& m, int r, int c) const {
  if (EntidadFila(r) == VACIO || EntidadColumna(c) == VACIO) return 0;
  const std::string_view fila = Abrev(m, filas_, EntidadFila(r));
  const std::string_view columna = Abrev(m, columnas_, EntidadColumna(c));
  int n = 0;
  const int num = std::clamp<int>(m.NumAsig, 0, MaxAsig);
  for (int i = 0; i < num; ++i) {
    const TAsig& a = m.ListaAsig[i];
    if (Campo(a, filas_) == fila && Campo(a, columnas_) == columna) ++n;
  }
  return n;
}

bool CuadroPGA::HayOtra(const Modelo& m, int r, int c) const {
  const int n = LineasDeCelda(m, r, c);
  // A single match counts as another line only when the cell shows none.
  return n > 1 || (n == 1 && Celda(r, c) == VACIO);
}

// Searches in a circle from the slot after the current line: with 5 lines and slot 3 shown it
// tries 4, 0, 1 and 2. When nothing else matches, the cell is emptied even if it showed a line, so
// a caller that wants to keep that line has to ask HayOtra first. The model is not changed.
int32_t CuadroPGA::Otra(const Modelo& m, int r, int c) {
  if (EntidadFila(r) == VACIO || EntidadColumna(c) == VACIO) return VACIO;
  const int32_t actual = Celda(r, c);
  const TAsig* a = DameAsig(m, actual);
  const std::string_view fila = a ? Campo(*a, filas_) : Abrev(m, filas_, EntidadFila(r));
  const std::string_view columna = a ? Campo(*a, columnas_) : Abrev(m, columnas_, EntidadColumna(c));
  const int num = std::clamp<int>(m.NumAsig, 0, MaxAsig);
  int32_t encontrada = VACIO;
  for (int k = 0; k < num && encontrada == VACIO; ++k) {
    const int i = static_cast<int>((static_cast<int64_t>(actual) + 1 + k) % num);
    if (i == actual) continue;
    const TAsig& x = m.ListaAsig[i];
    if (Campo(x, filas_) == fila && Campo(x, columnas_) == columna) encontrada = i;
  }
  PonerCelda(encontrada, r, c);
  return encontrada;
}

// The line takes the cell's row and column entities: their abbreviations and,
// since they are known, their indices (so the line keeps its cell when the
// axes change before the page is committed).
void CuadroPGA::PonerEjes(const Modelo& m, TAsig& a, int r, int c) const {
  // The callers have already refused a cell without a row or column entity. The third field is not
  // touched, so with groups and subjects as axes a moved line keeps its teacher.
  text::copyToField(CampoEscribible(a, columnas_), LON_ABREV, Abrev(m, columnas_, EntidadColumna(c)));
  text::copyToField(CampoEscribible(a, filas_), LON_ABREV, Abrev(m, filas_, EntidadFila(r)));
  IndiceLinea(a, columnas_) = EntidadColumna(c);
  IndiceLinea(a, filas_) = EntidadFila(r);
}

namespace {

// A slot no line uses: a line in use whose subject was cleared keeps its own.
bool SlotLibre(const Modelo& m, int32_t s) {
  return s >= 0 && s < MaxAsig && m.ListaAsig[s].Id == VACIO && text::fieldView(m.ListaAsig[s].Asig).empty();
}

}  // namespace

int32_t CuadroPGA::PrimerSlotLibre(const Modelo& m) const {
  // Looks through the whole array, not just up to NumAsig, so the lowest gap is filled before the
  // list grows.
  for (int32_t s = 0; s < MaxAsig; ++s)
    if (SlotLibre(m, s)) return s;
  return VACIO;
}

int32_t CuadroPGA::CrearLinea(Modelo& m, int r, int c, std::string_view tercera) {
  if (EntidadFila(r) == VACIO || EntidadColumna(c) == VACIO) return VACIO;
  const int32_t s = PrimerSlotLibre(m);
  if (s == VACIO) return VACIO;
  TAsig& a = m.ListaAsig[s];
  LiberarLinea(a);
  a.Id = s;
  if (s >= m.NumAsig) m.NumAsig = s + 1;
  PonerEjes(m, a, r, c);
  text::copyToField(CampoEscribible(a, Tercera()), LON_ABREV, tercera);
  // A line that the cell showed before stays in the model and is only hidden; Otra can bring it
  // back.
  PonerCelda(s, r, c);
  return s;
}

int32_t CuadroPGA::MoverLinea(Modelo& m, int rOrigen, int cOrigen, int r, int c) {
  if ((r == rOrigen && c == cOrigen) || EntidadFila(r) == VACIO || EntidadColumna(c) == VACIO) return VACIO;
  const int32_t l = Celda(rOrigen, cOrigen);
  if (DameAsig(m, l) == nullptr) return VACIO;
  const TAsig movida = m.ListaAsig[l];
  // The line must be freed before Otra searches, or the old cell would find it again; the copy
  // taken above carries its data to the new cell.
  LiberarLinea(m.ListaAsig[l]);
  PonerCelda(VACIO, rOrigen, cOrigen);
  Otra(m, rOrigen, cOrigen);
  const int32_t s = l;  // the line keeps its slot, and its number
  TAsig& a = m.ListaAsig[s];
  a = movida;
  a.Id = s;
  if (s >= m.NumAsig) m.NumAsig = s + 1;
  PonerEjes(m, a, r, c);
  PonerCelda(s, r, c);
  m.DatosModificados = 1;
  return s;
}

bool CuadroPGA::Cortar(Modelo& m, int r, int c, TAsig& portapapeles) {
  if (!Copiar(m, r, c, portapapeles)) return false;
  // The clipboard copy keeps the Id of the slot freed here, which lets Pegar return the line to
  // it.
  LiberarLinea(m.ListaAsig[Celda(r, c)]);
  PonerCelda(VACIO, r, c);
  Otra(m, r, c);
  m.DatosModificados = 1;
  return true;
}

bool CuadroPGA::Copiar(const Modelo& m, int r, int c, TAsig& portapapeles) const {
  if (EntidadFila(r) == VACIO || EntidadColumna(c) == VACIO) return false;
  const TAsig* a = DameAsig(m, Celda(r, c));
  if (!a) return false;
  portapapeles = *a;
  return true;
}

int32_t CuadroPGA::Pegar(Modelo& m, int r, int c, const TAsig& portapapeles) {
  if (EntidadFila(r) == VACIO || EntidadColumna(c) == VACIO) return VACIO;
  m.DatosModificados = 1;
  if (text::fieldView(portapapeles.Asig).empty()) return VACIO;
  // A line cut comes back into its own slot while it is free, as a line
  // recovered does; a copy (its line still there) takes a new one.
  const int32_t s = SlotLibre(m, portapapeles.Id) ? portapapeles.Id : PrimerSlotLibre(m);
  if (s == VACIO) return VACIO;
  TAsig& a = m.ListaAsig[s];
  a = portapapeles;
  a.Id = s;
  if (s >= m.NumAsig) m.NumAsig = s + 1;
  // The axis fields from the clipboard are replaced by those of the target cell; the rest of the
  // line, apart from its Id, is pasted as it was.
  PonerEjes(m, a, r, c);
  PonerCelda(s, r, c);
  return s;
}

// Unlike Cortar, it does not bring up another line of the cell: the cell stays empty, and HayOtra
// then returns true if a matching line is left.
void CuadroPGA::Borrar(Modelo& m, int r, int c) {
  if (EntidadFila(r) == VACIO || EntidadColumna(c) == VACIO) return;
  if (TAsig* a = DameAsig(m, Celda(r, c))) LiberarLinea(*a);
  PonerCelda(VACIO, r, c);
  m.DatosModificados = 1;
}

}  // namespace vardes
