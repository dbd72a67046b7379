#include "core/conexiones.h"

#include <algorithm>
#include <limits>
#include <new>
#include <tuple>
#include <vector>

namespace vardes {

namespace {

constexpr int16_t kVacio16 = static_cast<int16_t>(VACIO);
// Decoded pattern elements considered (the 15th byte is the terminator).
constexpr int kElementos = LON_SESIONES_CLAVE - 1;
// Levels of a flexible connection (0 to 20) and members kept per level.
constexpr int kNiveles = 21;
constexpr int kMiembrosNivel = 20;
// Orders tried per phase when a level is placed.
constexpr uint64_t kOrdenesFase = 1000;

bool TieneLinea(const TCeldaConex& x) {
  return x.IndAsig >= 0 && x.IndAsig < MaxAsig;
}

TCeldaConex& Celda(TConexion& c, int r, int col) {
  return c.Matriz[std::size_t(r) * static_cast<std::size_t>(c.Columnas) + static_cast<std::size_t>(col)];
}
const TCeldaConex& Celda(const TConexion& c, int r, int col) {
  return c.Matriz[std::size_t(r) * static_cast<std::size_t>(c.Columnas) + static_cast<std::size_t>(col)];
}

int Unidad(const Modelo& m) {
  return m.MediasHoras ? 1 : 2;
}

// Columns of a matrix: one per session unit of the week.
int ColumnasSemana(const Modelo& m) {
  const int dias = m.Dias, horas = m.Horas;
  if (dias < 1 || dias > MAX_DIAS || horas < 1 || horas > MAX_HORAS) return 0;
  return dias * horas * (m.MediasHoras ? 2 : 1);
}

// Columns covered by an element of e half-slots: at least one.
int Unidades(int e, int unidad) {
  return std::max(1, e / unidad);
}

int SiguienteMarca(int marca) {
  return marca % MAX_MARCA + 1;
}

// Units of the lengths after position `desde` up to the next ')' (or '.' when
// `hastaPunto`), at most to the end of the pattern; 1 when they sum to 0.
int UnidadesHasta(const uint8_t* sc, int desde, bool hastaPunto, int unidad) {
  int total = 0;
  for (int t = desde; t < kElementos && sc[t] != 0; ++t) {
    const int e = sc[t];
    if (e == ')' || (hastaPunto && e == '.')) break;
    if (EsLongitudPatron(e)) total += Unidades(e, unidad);
  }
  return total > 0 ? total : 1;
}

const uint8_t* PatronConexion(const Modelo& m, int linea) {
  static const uint8_t vacio[LON_SESIONES_CLAVE] = {};
  const TClaveAsig* k = DameClaveAsig(m, linea);
  return k ? k->SesionesCon : vacio;
}

int NConLinea(const Modelo& m, int linea) {
  const TAsig* a = DameAsig(m, linea);
  return a ? NumeroConexion(a->NCon) : -1;
}

// Same teacher or same room index (set) on the two subject lines.
bool Chocan(const Modelo& m, int a, int b) {
  const TAsig* x = DameAsig(m, a);
  const TAsig* y = DameAsig(m, b);
  if (!x || !y) return false;
  return (x->IndProfe != VACIO && x->IndProfe == y->IndProfe) || (x->IndAula != VACIO && x->IndAula == y->IndAula);
}

// The member lines of connection n as ConflictoColumnaConex counts them.
int Miembros(const Modelo& m, const Preparacion& p, int n, const int32_t*& lineas) {
  const TConexion& c = m.ListaConexiones[n];
  lineas = c.Lineas.get();
  if (!lineas) return 0;
  int k = 0;
  while (k < p.CuentaAsigConex[n] && k <= MAX_LINEAS_CONEXION && lineas[k] >= 0) ++k;
  return k;
}

// One past the highest column holding a line in rows 0..Filas-1.
int Extension(const TConexion& c) {
  int ext = 0;
  for (int r = 0; r < c.Filas; ++r)
    for (int col = c.Columnas - 1; col >= ext; --col)
      if (TieneLinea(Celda(c, r, col))) {
        ext = col + 1;
        break;
      }
  return ext;
}

void IniciarFila(TConexion& c, int r) {
  for (int col = 0; col < c.Columnas; ++col) IniciarCeldaConex(Celda(c, r, col));
}

// ColBloque of the cell at (r, col) in a column group starting at `inicio`:
// columns from the group's first column to the first unit of the cell's block.
const TCeldaConex& FijarColBloque(TConexion& c, int r, int col, int inicio) {
  TCeldaConex& x = Celda(c, r, col);
  if (col == 0)
    x.ColBloque = 0;
  else if (x.PosBloque == 0)
    x.ColBloque = static_cast<int16_t>(col - inicio);
  else
    x.ColBloque = Celda(c, r, col - 1).ColBloque;
  return x;
}

void LlenarCelda(TCeldaConex& x, int linea, int unidad, int pos, int len, int ncon, int bloque) {
  x.IndAsig = linea;
  x.Duracion = static_cast<uint8_t>(unidad);
  x.PosBloque = static_cast<int16_t>(pos);
  x.LongBloque = static_cast<int16_t>(len);
  x.NCon = ncon >= 0 ? static_cast<int16_t>(ncon) : kVacio16;
  x.IdBloque = len >= 2 ? static_cast<int16_t>(bloque) : kVacio16;
}

// Walk state of a connection pattern: position and length of the current
// block and whether the walk is inside parentheses. A parenthesised group is
// one block of all its units; outside, each multi-unit length is a block.
struct Recorrido {
  int pos = 0, len = 1;
  bool dentro = false;
  // Before filling a length e: starts its block when it stands alone.
  void Longitud(int e, int unidad, int32_t& contador) {
    if (e > unidad && !dentro) {
      len = e / unidad;
      pos = 0;
      ++contador;
    }
  }
  void Avanzar() {
    if (len > 1) ++pos;
  }
  void FinLongitud(int e, int unidad) {
    if (e > unidad && !dentro) Reiniciar();
  }
  void Reiniciar() {
    pos = 0;
    len = 1;
  }
  // '(' and ')': a parenthesised group opens (its length summed up to the
  // next ')', or also '.' when `hastaPunto`) or closes. False for another
  // element.
  bool Parentesis(const uint8_t* sc, int t, bool hastaPunto, int unidad, int32_t& contador) {
    if (sc[t] == '(') {
      len = UnidadesHasta(sc, t + 1, hastaPunto, unidad);
      pos = 0;
      ++contador;
      dentro = true;
      return true;
    }
    if (sc[t] == ')') {
      Reiniciar();
      dentro = false;
      return true;
    }
    return false;
  }
};

// Row r of ordinary connection n: the member's SESICON from column 0.
void LlenarFilaOrdinaria(Modelo& m, Preparacion& p, TConexion& c, int n, int r, int linea) {
  const int unidad = Unidad(m);
  const uint8_t* sc = PatronConexion(m, linea);
  Recorrido w;
  int col = 0;
  for (int t = 0; t < kElementos && sc[t] != 0; ++t) {
    const int e = sc[t];
    if (w.Parentesis(sc, t, true, unidad, p.ContadorBloques)) continue;
    if (e == '.') {
      if (w.dentro && col < c.Columnas) Celda(c, r, col).Duracion = 1;  // a gap in the block
      w.pos = 0;
      w.len = w.dentro ? UnidadesHasta(sc, t + 1, true, unidad) : 1;
      ++col;
    } else if (EsLongitudPatron(e)) {
      w.Longitud(e, unidad, p.ContadorBloques);
      for (int q = Unidades(e, unidad); q > 0 && col < c.Columnas; --q, ++col) {
        LlenarCelda(Celda(c, r, col), linea, unidad, w.pos, w.len, n, p.ContadorBloques);
        w.Avanzar();
      }
      w.FinLongitud(e, unidad);
    }
  }
}

// Placement of the members of one level into row R of a flexible matrix.
class ColocadorNivel {
 public:
  ColocadorNivel(Modelo& m, Preparacion& p, TConexion& c, int n, int fila)
      : m_(m), p_(p), c_(c), n_(n), fila_(fila), unidad_(Unidad(m)) {}

  // Places the members in the given order; false at the first element that
  // finds no columns (the rest of the level is not placed).
  bool Colocar(const std::vector<int>& miembros) {
    for (int linea : miembros)
      if (!ColocarMiembro(linea)) return false;
    return true;
  }

 private:
  bool ColocarMiembro(int linea) {
    const uint8_t* sc = PatronConexion(m_, linea);
    const int ncon = NConLinea(m_, linea);
    Recorrido w;
    for (int t = 0; t < kElementos && sc[t] != 0; ++t) {
      const int e = sc[t];
      if (w.Parentesis(sc, t, false, unidad_, p_.ContadorBloques)) continue;
      if (e == '.') {
        w.Reiniciar();
      } else if (EsLongitudPatron(e)) {
        const int u = Unidades(e, unidad_);
        w.Longitud(e, unidad_, p_.ContadorBloques);
        const int primera = ncon >= 0 && HayAlineadas(ncon) ? BuscarAlineadas(ncon, u) : BuscarLibres(linea, u);
        if (primera < 0) return false;
        for (int q = 0; q < u; ++q) {
          LlenarCelda(Celda(c_, fila_, primera + q), linea, unidad_, w.pos, w.len, ncon, p_.ContadorBloques);
          w.Avanzar();
        }
        w.FinLongitud(e, unidad_);
      }
    }
    return true;
  }

  bool Vacia(int col) const { return !TieneLinea(Celda(c_, fila_, col)); }

  // Columns where an earlier row holds a line of ordinary connection ncon.
  const std::vector<char>& Alineadas(int ncon) {
    auto it = std::find_if(alineadas_.begin(), alineadas_.end(), [ncon](const auto& a) { return a.first == ncon; });
    if (it != alineadas_.end()) return it->second;
    std::vector<char> v(static_cast<std::size_t>(c_.Columnas), 0);
    for (int r = 0; r < fila_; ++r)
      for (int col = 0; col < c_.Columnas; ++col) {
        const TCeldaConex& x = Celda(c_, r, col);
        if (TieneLinea(x) && x.NCon == ncon) v[static_cast<std::size_t>(col)] = 1;
      }
    alineadas_.emplace_back(ncon, std::move(v));
    return alineadas_.back().second;
  }

  bool HayAlineadas(int ncon) {
    const auto& v = Alineadas(ncon);
    return std::find(v.begin(), v.end(), 1) != v.end();
  }

  // The first of u consecutive empty columns of the row lined up with the
  // connection; -1 when none.
  int BuscarAlineadas(int ncon, int u) {
    const auto& v = Alineadas(ncon);
    int racha = 0;
    for (int col = 0; col < c_.Columnas; ++col) {
      racha = v[static_cast<std::size_t>(col)] && Vacia(col) ? racha + 1 : 0;
      if (racha == u) return col - u + 1;
    }
    return -1;
  }

  // One column: the first empty one without a clash. More: the first u of
  // the first run of u + 1 such columns. -1 when none.
  int BuscarLibres(int linea, int u) {
    const int necesarias = u == 1 ? 1 : u + 1;
    int racha = 0;
    for (int col = 0; col < c_.Columnas; ++col) {
      const bool libre = Vacia(col) && ConflictoColumnaConex(m_, p_, n_, linea, col) == 0;
      racha = libre ? racha + 1 : 0;
      if (racha == necesarias) return col - necesarias + 1;
    }
    return -1;
  }

  Modelo& m_;
  Preparacion& p_;
  TConexion& c_;
  int n_, fila_, unidad_;
  std::vector<std::pair<int, std::vector<char>>> alineadas_;
};

// Highest column of row r holding a line; -1 when none.
int UltimaColumna(const TConexion& c, int r) {
  for (int col = c.Columnas - 1; col >= 0; --col)
    if (TieneLinea(Celda(c, r, col))) return col;
  return -1;
}

// Cells a level's sessions need: the connected lengths of its members.
int UnidadesMiembros(const Modelo& m, const std::vector<int>& miembros) {
  int total = 0;
  for (int linea : miembros) {
    const uint8_t* sc = PatronConexion(m, linea);
    for (int t = 0; t < kElementos && sc[t] != 0; ++t)
      if (EsLongitudPatron(sc[t])) total += sc[t];
  }
  return total;
}

// Rows of a flexible connection: one per level that has members, each placed
// by trying member orders in three phases. A member with no level, or one
// out of 0..20 (a data error the checks name), stays out of the matrix, as
// it would stay out of any row: one line typed without its level does not
// take the sessions of every other line of the connection away. Returns
// false when no matrix is built (no member's level reaches 1).
bool LlenarFlexible(Modelo& m, Preparacion& p, TConexion& c, int n, const std::vector<int>& lineas) {
  auto nivelDe = [&](int linea) {
    const int nivel = m.ListaAsig[linea].NivelCon;
    return nivel >= 0 && nivel < kNiveles ? nivel : -1;
  };
  int mayor = -1;
  for (int linea : lineas) mayor = std::max(mayor, nivelDe(linea));
  if (mayor < 1) return false;

  std::vector<int> niveles[kNiveles];
  for (int linea : lineas) {
    const int nivel = nivelDe(linea);
    if (nivel >= 0 && int(niveles[nivel].size()) < kMiembrosNivel) niveles[nivel].push_back(linea);
  }
  const int unidad = Unidad(m);
  int maxUnidades = 0;
  for (const auto& v : niveles) maxUnidades = std::max(maxUnidades, UnidadesMiembros(m, v) / unidad);

  c.Filas = mayor + 1;
  c.Columnas = ColumnasSemana(m);
  const std::size_t celdas = std::size_t(c.Filas + 1) * static_cast<std::size_t>(c.Columnas) + 1;
  c.Matriz = std::make_unique<TCeldaConex[]>(celdas);
  for (std::size_t i = 0; i < celdas; ++i) IniciarCeldaConex(c.Matriz[i]);

  int fila = 0;
  for (const auto& nivel : niveles) {
    if (nivel.empty()) continue;
    const int k = static_cast<int>(nivel.size());
    const uint64_t ordenes = std::min<uint64_t>(kOrdenesFase, Factorial(k));
    std::vector<int> orden = nivel;
    uint8_t perm[20];
    uint64_t indice = 0;
    ColocadorNivel colocador(m, p, c, n, fila);
    for (int fase = 1;;) {
      const bool completo = colocador.Colocar(orden);
      if (c.Columnas < maxUnidades) fase = 3;
      if (fase >= 3 || (completo && (fase == 2 || UltimaColumna(c, fila) < maxUnidades))) break;
      IniciarFila(c, fila);
      if (indice + 1 < ordenes) {
        ++indice;
      } else {
        indice = 0;
        ++fase;
      }
      Permutacion(k, indice, perm);
      for (int q = 0; q < k; ++q) orden[static_cast<std::size_t>(q)] = nivel[perm[q]];
    }
    ++fila;
  }
  c.Filas = fila;
  return true;
}

// Key of a cell for comparing two arrangements of a row.
auto ClaveCelda(const TCeldaConex& x) {
  return std::make_tuple(x.IndAsig, x.Duracion, x.PosBloque, x.LongBloque, x.IdBloque);
}

// Whether the previous arrangement t may replace the new matrix c: same shape,
// no teacher or room clash in a column, and every row the same cells up to
// their order.
bool MantenerDisposicion(const Modelo& m, const TConexion& c, const TConexion& t) {
  if (!t.Matriz || !c.Matriz || t.Filas != c.Filas || t.Columnas != c.Columnas) return false;
  for (int col = 0; col < t.Columnas; ++col)
    for (int r1 = 0; r1 < t.Filas; ++r1) {
      const TCeldaConex& x = Celda(t, r1, col);
      if (!TieneLinea(x)) continue;
      for (int r2 = r1 + 1; r2 < t.Filas; ++r2) {
        const TCeldaConex& y = Celda(t, r2, col);
        if (!TieneLinea(y)) continue;
        const int a = NConLinea(m, x.IndAsig), b = NConLinea(m, y.IndAsig);
        if (a >= 0 && a == b) continue;
        if (Chocan(m, x.IndAsig, y.IndAsig)) return false;
      }
    }
  using Clave = decltype(ClaveCelda(TCeldaConex{}));
  std::vector<Clave> nueva, vieja;
  for (int r = 0; r < c.Filas; ++r) {
    nueva.clear();
    vieja.clear();
    for (int col = 0; col < c.Columnas; ++col) {
      nueva.push_back(ClaveCelda(Celda(c, r, col)));
      vieja.push_back(ClaveCelda(Celda(t, r, col)));
    }
    std::sort(nueva.begin(), nueva.end());
    std::sort(vieja.begin(), vieja.end());
    if (nueva != vieja) return false;
  }
  return true;
}

}  // namespace

void IniciarCeldaConex(TCeldaConex& x) {
  x.IndAsig = VACIO;
  x.Duracion = SIN_MARCA;
  x.PosBloque = -1;
  x.LongBloque = -1;
  x.ColBloque = 0;
  x.NCon = kVacio16;
  x.IdBloque = kVacio16;
  x.Inicio = -1;
  x.IndSesion = -1;
}

int ConstruirConexion(Modelo& m, Preparacion& p, int n) {
  p.ContadorBloques = -1;
  if (!m.ListaConexiones || n < 0 || n >= MAX_CONEXIONES) return 0;
  TConexion& c = m.ListaConexiones[n];
  const int32_t* lineas = nullptr;
  const int miembros = Miembros(m, p, n, lineas);
  if (miembros == 0) return 0;
  std::vector<int> lista(lineas, lineas + miembros);
  lista.erase(std::remove_if(lista.begin(), lista.end(), [](int l) { return l < 0 || l >= MaxAsig; }), lista.end());
  const int columnas = ColumnasSemana(m);
  if (lista.empty() || columnas <= 0) return 0;

  c.Matriz.reset();
  try {
    if (c.TipoDistrib == 0) {
      c.Filas = static_cast<int32_t>(lista.size());
      c.Columnas = columnas;
      const std::size_t celdas = std::size_t(c.Filas + 1) * static_cast<std::size_t>(c.Columnas) + 1;
      c.Matriz = std::make_unique<TCeldaConex[]>(celdas);
      for (std::size_t i = 0; i < celdas; ++i) IniciarCeldaConex(c.Matriz[i]);
      for (int r = 0; r < c.Filas; ++r) LlenarFilaOrdinaria(m, p, c, n, r, lista[static_cast<std::size_t>(r)]);
    } else {
      if (!LlenarFlexible(m, p, c, n, lista)) {
        c.Matriz.reset();
        c.Filas = c.Columnas = 0;
        return 0;
      }
    }
  } catch (const std::bad_alloc&) {
    c.Matriz.reset();
    c.Filas = c.Columnas = 0;
    MemoriaInsuficiente(p.Av(), "EN ASIGNACLAV 2");
    LiberarClavesAsig(m);
    return 0;
  }

  if (n != p.ConexionRedistribuir && m.ListaConexionesTrab) {
    const TConexion& t = m.ListaConexionesTrab[n];
    if (MantenerDisposicion(m, c, t))
      std::copy_n(t.Matriz.get(), std::size_t(c.Filas + 1) * static_cast<std::size_t>(c.Columnas), c.Matriz.get());
  }
  return 1;
}

void AgruparFilasConex(Modelo& m, int n) {
  if (!m.ListaConexiones || n < 0 || n >= MAX_CONEXIONES) return;
  TConexion& c = m.ListaConexiones[n];
  if (!c.Matriz || c.Filas <= 0 || c.Columnas <= 0) return;
  const int filas = c.Filas, columnas = c.Columnas;
  auto continua = [&](int col) {  // a block runs on into this column
    for (int r = 0; r < filas; ++r) {
      const TCeldaConex& x = Celda(c, r, col);
      if (TieneLinea(x) && x.PosBloque > 0) return true;
    }
    return false;
  };
  auto hueco = [&](int col) {
    for (int r = 0; r < filas; ++r) {
      const TCeldaConex& x = Celda(c, r, col);
      if (!TieneLinea(x) && x.Duracion == 1) return true;
    }
    return false;
  };
  for (int col = 0; col < columnas; ++col) Celda(c, filas, col).Duracion = SIN_MARCA;

  int marca = 1;
  for (int i = 0; i < columnas;) {
    int inicio = i;
    while (inicio < columnas && continua(inicio)) ++inicio;
    if (inicio >= columnas) break;
    // A group that runs to the last column ends there.
    int fin = inicio + 1;
    while (fin < columnas && (continua(fin) || hueco(fin))) ++fin;
    for (int col = inicio; col < fin; ++col) {
      bool conCeldas = false;
      for (int r = 0; r < filas; ++r) {
        const TCeldaConex& x = FijarColBloque(c, r, col, inicio);
        conCeldas = conCeldas || x.Duracion != SIN_MARCA;
      }
      if (conCeldas) Celda(c, filas, col).Duracion = static_cast<uint8_t>(marca);
    }
    marca = SiguienteMarca(marca);
    i = fin;
  }
}

int ConflictoColumnaConex(const Modelo& m, const Preparacion& p, int n, int linea, int columna) {
  if (!m.ListaConexiones || n < 0 || n >= MAX_CONEXIONES) return 0;
  const TConexion& c = m.ListaConexiones[n];
  if (!c.Matriz || columna < 0 || columna >= c.Columnas) return 0;
  const int32_t* lineas = nullptr;
  const int miembros = Miembros(m, p, n, lineas);
  // Any member of connection `a` against any member of connection `b` (a line
  // itself when its number is -1).
  auto chocanGrupos = [&](int a, int lineaA, int b, int lineaB) {
    for (int i = 0; i < (a < 0 ? 1 : miembros); ++i) {
      const int x = a < 0 ? lineaA : lineas[i];
      if (a >= 0 && NConLinea(m, x) != a) continue;
      for (int j = 0; j < (b < 0 ? 1 : miembros); ++j) {
        const int y = b < 0 ? lineaB : lineas[j];
        if (b >= 0 && NConLinea(m, y) != b) continue;
        if (Chocan(m, x, y)) return true;
      }
    }
    return false;
  };
  const int propia = NConLinea(m, linea);
  for (int r = 0; r < c.Filas; ++r) {
    const TCeldaConex& x = Celda(c, r, columna);
    if (!TieneLinea(x) || x.IndAsig == linea) continue;
    const int otra = NConLinea(m, x.IndAsig);
    if (otra >= 0 && otra == propia) continue;
    if (chocanGrupos(propia, linea, otra, x.IndAsig)) return 1;
  }
  return 0;
}

namespace {

// Renumbers the mark row of a reorganised matrix: a new group starts after
// every column where no block runs on; ColBloque follows the new groups.
void RenumerarMarcas(TConexion& c) {
  int marca = 1, inicio = 0;
  for (int col = 0; col < c.Columnas; ++col) {
    bool sigue = false;
    for (int r = 0; r < c.Filas; ++r) {
      const TCeldaConex& x = FijarColBloque(c, r, col, inicio);
      sigue = sigue || (TieneLinea(x) && x.PosBloque < x.LongBloque - 1);
    }
    Celda(c, c.Filas, col).Duracion = static_cast<uint8_t>(marca);
    if (!sigue) {
      marca = SiguienteMarca(marca);
      inicio = col + 1;
    }
  }
}

// Whether the moving rows of connection n form a valid arrangement: every unit
// of a block sits right after the unit before it, no block runs past the last
// used column, no other block moves in right after a placed block unit, and no
// moved line clashes in its column.
bool DisposicionValida(const Modelo& m, const Preparacion& p, int n, const TConexion& c, const std::vector<int>& filas,
                       const std::vector<int>& libres, int extension) {
  for (int r : filas) {
    for (int col = 0; col < extension; ++col) {
      const TCeldaConex& x = Celda(c, r, col);
      if (!TieneLinea(x)) continue;
      const bool bloque = x.LongBloque >= 2;
      if (bloque && x.PosBloque > 0) {
        if (col == 0) return false;
        const TCeldaConex& a = Celda(c, r, col - 1);
        if (!TieneLinea(a) || a.IdBloque != x.IdBloque || a.PosBloque != x.PosBloque - 1) return false;
      }
      const TCeldaConex* y = col + 1 < extension ? &Celda(c, r, col + 1) : nullptr;
      if (bloque && x.PosBloque < x.LongBloque - 1) {
        if (!y || !TieneLinea(*y) || y->IdBloque != x.IdBloque || y->PosBloque != x.PosBloque + 1) return false;
      }
      if (x.IdBloque != kVacio16 && x.Inicio > -1 && y && TieneLinea(*y) && y->IdBloque != x.IdBloque &&
          !(x.LongBloque == 1 && y->LongBloque == 1))
        return false;
    }
    for (int col : libres) {
      const TCeldaConex& x = Celda(c, r, col);
      if (TieneLinea(x) && ConflictoColumnaConex(m, p, n, x.IndAsig, col)) return false;
    }
  }
  return true;
}

}  // namespace

int RotarFilaConex(Modelo& m, Preparacion& p, int n, int a) {
  if (!m.ListaConexiones || n < 0 || n >= MAX_CONEXIONES) return 0;
  TConexion& c = m.ListaConexiones[n];
  if (!c.Matriz || a < 0 || a >= c.Filas) return 0;
  const int extension = Extension(c);
  std::vector<int> libres;
  for (int col = 0; col < extension && col < MAX_CELDAS; ++col)
    if (p.ColumnasLibres[col] == 1) libres.push_back(col);

  // Rows tied to row a by lines of one ordinary connection in a free column
  // move with it; a row tied to an earlier row moves with that row instead.
  std::vector<int> filas{a};
  for (int b = 0; b < c.Filas; ++b) {
    if (b == a) continue;
    for (int col : libres) {
      const TCeldaConex& x = Celda(c, a, col);
      const TCeldaConex& y = Celda(c, b, col);
      if (TieneLinea(x) && TieneLinea(y) && NumeroConexion(x.NCon) >= 0 && x.NCon == y.NCon) {
        if (b < a) return extension;
        filas.push_back(b);
        break;
      }
    }
  }
  if (libres.size() < 2) return extension;

  std::vector<TCeldaConex> antes;
  for (int r : filas)
    for (int col : libres) antes.push_back(Celda(c, r, col));
  for (int cuenta = 1;; ++cuenta) {
    for (int r : filas) {
      const TCeldaConex primera = Celda(c, r, libres.front());
      for (std::size_t k = 0; k + 1 < libres.size(); ++k) Celda(c, r, libres[k]) = Celda(c, r, libres[k + 1]);
      Celda(c, r, libres.back()) = primera;
    }
    if (cuenta >= extension) break;
    if (DisposicionValida(m, p, n, c, filas, libres, extension)) return cuenta;
  }
  std::size_t k = 0;
  for (int r : filas)
    for (int col : libres) Celda(c, r, col) = antes[k++];
  return extension;
}

int ReorganizarConexion(Modelo& m, Preparacion& p, int n) {
  if (!m.ListaConexiones || n < 0 || n >= MAX_CONEXIONES) return 0;
  TConexion& c = m.ListaConexiones[n];
  if (!c.Matriz || c.Filas <= 0 || c.Columnas <= 0 || c.TipoDistrib == 0) return 0;

  std::fill(std::begin(p.ColumnasLibres), std::end(p.ColumnasLibres), 1);
  const int extension = Extension(c);
  int libres = 0;
  for (int col = 0; col < extension && col < MAX_CELDAS; ++col) {
    for (int r = 0; r < c.Filas; ++r)
      if (Celda(c, r, col).Inicio > -1) p.ColumnasLibres[col] = 0;
    libres += p.ColumnasLibres[col];
  }

  int resultado = 0;
  if (c.Filas > 1) {
    const std::size_t celdas = std::size_t(c.Filas + 1) * static_cast<std::size_t>(c.Columnas);
    std::vector<TCeldaConex> antes(c.Matriz.get(), c.Matriz.get() + celdas);
    // Odometer over rows 1..ultima (row 0 never moves): the deepest row turns
    // first; when its counter has gone round, it starts again from 0 and the
    // next shallower row moves once.
    const int ultima = std::min(c.Filas - 1, NUM_GIRO_FILAS - 1);
    int fila = ultima;
    while (fila >= 1) {
      int32_t& giro = p.GiroFilas[fila];
      if (giro >= libres) {
        giro = 0;
        --fila;
        continue;
      }
      const int r = RotarFilaConex(m, p, n, fila);
      giro += r + 1;
      if (r > 0 && r < libres) {
        resultado = 1;
        break;
      }
    }
    if (!resultado) std::copy(antes.begin(), antes.end(), c.Matriz.get());
  }
  RenumerarMarcas(c);
  return resultado;
}

int UltimaColumnaConex(const Modelo& m, int n) {
  if (!m.ListaConexiones || n < 0 || n >= MAX_CONEXIONES) return -1;
  const TConexion& c = m.ListaConexiones[n];
  if (!c.Matriz) return -1;
  int ultima = -1;
  for (int r = 0; r < c.Filas; ++r)
    for (int col = 0; col < c.Columnas; ++col) {
      const int32_t linea = c.Matriz[std::size_t(r) * std::size_t(c.Columnas) + std::size_t(col)].IndAsig;
      if (linea >= 0 && linea < MaxAsig) ultima = std::max(ultima, col);
    }
  return ultima;
}

void AnotarSesionesConex(Modelo& m, int n, bool completa) {
  if (!m.ListaSesiones || !m.ListaConexiones || n < 0 || n >= MAX_CONEXIONES) return;
  const int filas = m.ListaConexiones[n].Matriz ? m.ListaConexiones[n].Filas : 0;
  for (int s = 0; s <= m.UltimaSesion && s < MaxSesiones; ++s) {
    const TSesion& ses = m.ListaSesiones[s];
    if (ses.NConFlex != n && ses.NCon != n) continue;
    if (ses.FilaConex >= filas) continue;  // never the marks row
    TCeldaConex* x = DameCeldaConex(m, n, ses.FilaConex, ses.ColConex);
    if (x == nullptr) continue;
    x->Inicio = ses.Inicio;
    x->IndSesion = s;
    if (!completa) continue;
    x->IndAsig = ses.IndAsig;
    x->Duracion = static_cast<uint8_t>(ses.Duracion);
    x->PosBloque = ses.PosBloque;
    x->LongBloque = ses.LongBloque;
    x->ColBloque = ses.ColBloque;
    x->IdBloque = ses.IdBloque;
  }
}

float NumAsigConex(const Modelo& m, int n) {
  if (!m.ListaConexiones || n < 0 || n >= MAX_CONEXIONES) return 0.0f;
  const int32_t* lineas = m.ListaConexiones[n].Lineas.get();
  if (!lineas) return 0.0f;
  int k = 0;
  while (k < MAX_LINEAS_CONEXION && lineas[k] >= 0) ++k;
  return static_cast<float>(k);
}

uint64_t Factorial(int k) {
  if (k > 20) return std::numeric_limits<uint64_t>::max();
  uint64_t f = 1;
  for (int i = 2; i <= k; ++i) f *= static_cast<uint64_t>(i);
  return f;
}

void Permutacion(int k, uint64_t indice, uint8_t* out) {
  if (!out || k < 1 || k > 20) return;
  if (k == 1) {
    out[0] = 0;
    return;
  }
  if (k == 2) {
    out[0] = indice == 0 ? 0 : 1;
    out[1] = indice == 0 ? 1 : 0;
    return;
  }
  indice %= Factorial(k);
  uint8_t resto[20];
  for (int i = 0; i < k; ++i) resto[i] = static_cast<uint8_t>(i);
  int quedan = k;
  for (int i = 0; i < k; ++i) {
    const uint64_t f = Factorial(k - 1 - i);
    const int d = static_cast<int>(indice / f);
    indice %= f;
    out[k - 1 - i] = resto[d];  // written in reverse
    std::copy(resto + d + 1, resto + quedan, resto + d);
    --quedan;
  }
}

int SiguienteCombinacion(uint8_t* buf, int a, int len) {
  if (!buf || len <= 0) return 0;
  int i = len - 1;
  for (int j = 0; j < len - 1; ++j)
    if (buf[j + 1] != buf[j] + 1) {
      i = j;
      break;
    }
  for (int j = 0; j < i; ++j) buf[j] = static_cast<uint8_t>(j);
  ++buf[i];
  return a - buf[i];
}

}  // namespace vardes
