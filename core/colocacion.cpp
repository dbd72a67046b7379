#include "core/colocacion.h"

#include <algorithm>
#include <cstddef>
#include <unordered_set>

#include "core/cuadros.h"

namespace vardes {

namespace {

constexpr int32_t kTamMarcas = MaxSesiones + RESERVA_LISTAS;

// Highest valid session index.
int Ultima(const Modelo& m) {
  return std::min(m.UltimaSesion, MaxSesiones - 1);
}

bool SesionValida(const Modelo& m, int s) {
  return m.ListaSesiones && s >= 0 && s <= Ultima(m);
}

// Calls f(i) for every member of the ring of s, starting at s, walking each
// member once. Returns true when the walk came back to s; false when the ring
// is broken (a link out of range, or no return within UltimaSesion + 1 steps).
template <class F>
bool Recorrer(const Modelo& m, int s, F&& f) {
  const TSesion* ses = m.ListaSesiones.get();
  const int ultima = Ultima(m);
  int cur = s;
  for (int paso = 0; paso <= ultima; ++paso) {
    f(cur);
    cur = ses[cur].Siguiente;
    if (cur < 0 || cur > ultima) return false;
    if (cur == s) return true;
  }
  return false;
}

int Desplazamiento(const TSesion& s) {
  return s.ColBloque + s.PosBloque;
}

// Membership stamps: a fresh stamp per operation marks the ring's members.
uint32_t NuevoSello(Modelo& m) {
  if (++m.SelloAnillo == 0) {
    std::fill_n(m.MarcaAnillo.get(), kTamMarcas, 0u);
    m.SelloAnillo = 1;
  }
  return m.SelloAnillo;
}

struct Anillo {
  const uint32_t* marcas;
  uint32_t sello;
  bool Contiene(int32_t v) const { return v >= 0 && v < kTamMarcas && marcas[v] == sello; }
};

// The entity a member is placed on: the first candidate that names a slot in
// use.
TRecurso* EntidadEnUso(TRecurso* lista, int32_t max, std::initializer_list<int32_t> candidatos) {
  for (int32_t c : candidatos)
    if (c >= 0 && c < max && lista[c].Id != VACIO) return &lista[c];
  return nullptr;
}

TRecurso* GrupoColocacion(Modelo& m, const TSesion& s) {
  return EntidadEnUso(m.ListaGrupos.get(), MaxGrupos, {s.IndGrupoReasig, s.IndGrupo});
}
TRecurso* ProfeColocacion(Modelo& m, const TSesion& s) {
  return EntidadEnUso(m.ListaProfes.get(), MaxProfes, {s.IndProfeReasig, s.IndProfe, s.IndProfeElegido});
}
TRecurso* AulaColocacion(Modelo& m, const TSesion& s) {
  return EntidadEnUso(m.ListaAulas.get(), MaxAulas, {s.IndAulaReasig, s.IndAula, s.IndAulaElegida});
}

// The layer of a room cell the ring may use: the first below the capacity
// that is empty or already holds a member of the ring; -1 when none.
int CapaLibre(const int32_t* ocupacion, int celda, int capacidad, const Anillo& anillo) {
  for (int k = 0; k < capacidad; ++k) {
    const int32_t v = ocupacion[k * MAX_CELDAS + celda];
    if (v < 0 || anillo.Contiene(v)) return k;
  }
  return -1;
}

bool CeldaLibre(const TRecurso* r, int celda, const Anillo& anillo) {
  if (!r) return true;
  const int32_t v = r->Ocupacion[celda];
  return v < 0 || anillo.Contiene(v);
}

// Whether another session of the line of s, outside the ring, stands on a
// cell from `primera` to `ultima`. A line's sessions are different hours of
// it; without a group or a teacher no grid keeps them apart.
bool LineaEnCeldas(const Modelo& m, const TSesion& s, int primera, int ultima, const Anillo& anillo) {
  const TSesion* ses = m.ListaSesiones.get();
  for (int j = 0; j <= Ultima(m); ++j) {
    const TSesion& x = ses[j];
    if (x.IndAsig != s.IndAsig || x.Inicio < 0 || anillo.Contiene(j) || &x == &s) continue;
    if (x.Inicio <= ultima && x.Inicio + std::max<int>(x.Duracion, 1) - 1 >= primera) return true;
  }
  return false;
}

// Whether member s of the ring fits when the ring starts at `inicio`.
bool MiembroCabe(Modelo& m, const TSesion& s, int inicio, const Anillo& anillo, bool todasLasCapas) {
  const int dia = m.CeldasDia();
  const int semana = m.CeldasSemana();
  const int primera = inicio + Desplazamiento(s) * m.UnidadSesion();
  const int duracion = s.Duracion;
  if (duracion < 0 || primera < 0 || primera >= semana) return false;
  const int diaInicio = inicio / dia;
  if (primera / dia != diaInicio) return false;
  if (duracion == 0) return true;
  const int ultima = primera + duracion - 1;
  if (ultima >= semana || ultima / dia != diaInicio) return false;
  const TRecurso* g = GrupoColocacion(m, s);
  const TRecurso* p = ProfeColocacion(m, s);
  const TRecurso* a = AulaColocacion(m, s);
  const int capacidad = !a ? 0 : todasLasCapas ? CAPAS_AULA : CapacidadAula(*a, primera, duracion);
  for (int c = primera; c <= ultima; ++c) {
    if (!CeldaLibre(g, c, anillo) || !CeldaLibre(p, c, anillo)) return false;
    if (a && CapaLibre(a->Ocupacion, c, capacidad, anillo) < 0) return false;
  }
  if (!g && !p && s.IndAsig >= 0 && s.IndAsig != VACIO && LineaEnCeldas(m, s, primera, ultima, anillo)) return false;
  return true;
}

// Writes member i (already known to fit) into its grids.
void EscribirMiembro(Modelo& m, int i, int inicio, const Anillo& anillo, bool todasLasCapas) {
  TSesion& s = m.ListaSesiones[i];
  s.Inicio = inicio + Desplazamiento(s) * m.UnidadSesion();
  const int duracion = s.Duracion;
  if (duracion <= 0) return;
  TRecurso* g = GrupoColocacion(m, s);
  TRecurso* p = ProfeColocacion(m, s);
  TRecurso* a = AulaColocacion(m, s);
  const int capacidad = !a ? 0 : todasLasCapas ? CAPAS_AULA : CapacidadAula(*a, s.Inicio, duracion);
  MarcarFilaRejilla(m, TipoRecurso::Grupo, g);
  MarcarFilaRejilla(m, TipoRecurso::Profe, p);
  MarcarFilaRejilla(m, TipoRecurso::Aula, a);
  for (int c = s.Inicio; c < s.Inicio + duracion; ++c) {
    if (g) g->Ocupacion[c] = i;
    if (p) p->Ocupacion[c] = i;
    if (a) {
      const int k = CapaLibre(a->Ocupacion, c, capacidad, anillo);
      if (k >= 0) a->Ocupacion[k * MAX_CELDAS + c] = i;
    }
  }
}

// The cells a ring may hold in any grid. A placed ring holds only the spans of
// its members, so only those are cleared; when a real member is unplaced the
// whole week is looked at.
struct Tramos {
  static constexpr int kMax = 64;
  int inicio[kMax], fin[kMax];
  int n = 0;
  void Anadir(int a, int b) {
    if (n > 0 && a >= inicio[n - 1] && a <= fin[n - 1]) {
      fin[n - 1] = std::max(fin[n - 1], b);  // members usually follow one another
      return;
    }
    inicio[n] = a;
    fin[n] = b;
    ++n;
  }
};

// The spans of the ring's placed members in [0, semana); the whole week when a
// real member is unplaced or there are too many spans to keep.
Tramos TramosAnillo(const Modelo& m, int s, int semana) {
  Tramos t;
  bool semanaEntera = false;
  Recorrer(m, s, [&](int i) {
    const TSesion& x = m.ListaSesiones[i];
    if (semanaEntera || !SesionReal(x)) return;
    if (x.Inicio < 0 || t.n == Tramos::kMax) {
      semanaEntera = true;
      return;
    }
    const int a = std::clamp(int(x.Inicio), 0, semana);
    const int b = std::clamp(int(x.Inicio) + std::max(int(x.Duracion), 0), a, semana);
    if (b > a) t.Anadir(a, b);
  });
  if (semanaEntera) {
    t.n = 1;
    t.inicio[0] = 0;
    t.fin[0] = semana;
  }
  return t;
}

// Clears the ring's cells inside the spans of one group or teacher grid.
void LimpiarRejilla(int32_t* ocupacion, const Tramos& t, const Anillo& anillo) {
  for (int k = 0; k < t.n; ++k)
    for (int c = t.inicio[k]; c < t.fin[k]; ++c)
      if (anillo.Contiene(ocupacion[c])) ocupacion[c] = -1;
}

// Clears the ring's cells inside the spans of a room grid; the layers above a
// cleared one move down so that each cell stays packed from layer 0.
void LimpiarRejillaAula(int32_t* ocupacion, const Tramos& t, const Anillo& anillo) {
  for (int q = 0; q < t.n; ++q)
    for (int c = t.inicio[q]; c < t.fin[q]; ++c) {
      int32_t* celda = ocupacion + c;
      constexpr std::ptrdiff_t capa = MAX_CELDAS;  // distance between two layers of a cell
      int k = 0;
      while (k < CAPAS_AULA && !anillo.Contiene(celda[k * capa])) ++k;
      if (k == CAPAS_AULA) continue;  // the ring holds no layer of this cell
      int escrita = k;
      for (++k; k < CAPAS_AULA; ++k) {
        const int32_t v = celda[k * capa];
        if (!anillo.Contiene(v)) celda[escrita++ * capa] = v;
      }
      for (; escrita < CAPAS_AULA; ++escrita) celda[escrita * capa] = -1;
    }
}

// Removes the ring of s (whose members carry the stamp of `anillo`) from the
// grids of every entity any member names by index; returns the former start.
int QuitarAnillo(Modelo& m, int s, const Anillo& anillo) {
  const int semana = std::clamp(m.CeldasSemana(), 0, MAX_CELDAS);
  const Tramos tramos = TramosAnillo(m, s, semana);
  int posicion = -1;
  // Consecutive members usually share their entities: clear each grid once.
  int32_t ultimoGrupo = -1, ultimoProfe = -1, ultimaAula = -1;
  auto limpiar = [&](TRecurso* lista, int32_t max, int32_t ind, int32_t& ultimo, bool aula) {
    if (ind < 0 || ind >= max || ind == ultimo || !lista[ind].Ocupacion) return;
    ultimo = ind;
    if (aula)
      LimpiarRejillaAula(lista[ind].Ocupacion, tramos, anillo);
    else
      LimpiarRejilla(lista[ind].Ocupacion, tramos, anillo);
  };
  Recorrer(m, s, [&](int i) {
    TSesion& x = m.ListaSesiones[i];
    if (!SesionReal(x)) return;
    if (posicion == -1) posicion = x.Inicio;
    x.Inicio = -1;
    for (int32_t g : {x.IndGrupoReasig, x.IndGrupo}) limpiar(m.ListaGrupos.get(), MaxGrupos, g, ultimoGrupo, false);
    for (int32_t p : {x.IndProfeReasig, x.IndProfe, x.IndProfeElegido})
      limpiar(m.ListaProfes.get(), MaxProfes, p, ultimoProfe, false);
    for (int32_t a : {x.IndAulaReasig, x.IndAula, x.IndAulaElegida})
      limpiar(m.ListaAulas.get(), MaxAulas, a, ultimaAula, true);
  });
  return posicion;
}

// Marks the members of the ring of s with a fresh stamp.
Anillo MarcarAnillo(Modelo& m, int s, bool* cerrado = nullptr) {
  const uint32_t sello = NuevoSello(m);
  uint32_t* marcas = m.MarcaAnillo.get();
  const bool ok = Recorrer(m, s, [&](int i) { marcas[i] = sello; });
  if (cerrado) *cerrado = ok;
  return Anillo{marcas, sello};
}

}  // namespace

int GrupoEfectivo(const TSesion& s) {
  if (IndiceReal(s.IndGrupoReasig, MaxGrupos)) return s.IndGrupoReasig;
  if (IndiceReal(s.IndGrupo, MaxGrupos)) return s.IndGrupo;
  return -1;
}

int ProfesorEfectivo(const TSesion& s) {
  if (IndiceReal(s.IndProfeReasig, MaxProfes)) return s.IndProfeReasig;
  if (IndiceReal(s.IndProfe, MaxProfes)) return s.IndProfe;
  if (s.IndProfe == VARIOS && IndiceReal(s.IndProfeElegido, MaxProfes)) return s.IndProfeElegido;
  return -1;
}

int AulaEfectiva(const TSesion& s) {
  if (IndiceReal(s.IndAulaReasig, MaxAulas)) return s.IndAulaReasig;
  if (IndiceReal(s.IndAula, MaxAulas)) return s.IndAula;
  if (s.IndAula == VARIOS && IndiceReal(s.IndAulaElegida, MaxAulas)) return s.IndAulaElegida;
  return -1;
}

int PrimeraDelBloque(const Modelo& m, int s) {
  if (!SesionValida(m, s)) return s;
  int ancla = s;
  int menor = 1000;
  Recorrer(m, s, [&](int i) {
    const TSesion& x = m.ListaSesiones[i];
    if (SesionReal(x) && Desplazamiento(x) < menor) {
      menor = Desplazamiento(x);
      ancla = i;
    }
  });
  return ancla;
}

int UltimaDelBloque(const Modelo& m, int s) {
  if (!SesionValida(m, s)) return s;
  int ultima = s;
  Recorrer(m, s, [&](int i) {
    if (SesionReal(m.ListaSesiones[i])) ultima = i;
  });
  return ultima;
}

int MismoBloque(const Modelo& m, int a, int b) {
  if (a < 0 || b < 0) return 0;
  if (a == b) return 1;
  if (!SesionValida(m, a) || !SesionValida(m, b)) return 0;
  if (m.ListaSesiones[a].Siguiente == a || m.ListaSesiones[b].Siguiente == b) return 0;
  bool encontrado = false;
  Recorrer(m, a, [&](int i) { encontrado = encontrado || i == b; });
  return encontrado ? 1 : 0;
}

int MismasAsignaturas(const Modelo& m, int a, int b, int ca, int cb) {
  if (a < 0 || b < 0 || ca < 0 || cb < 0) return 0;
  if (!SesionValida(m, a) || !SesionValida(m, b)) return 0;
  constexpr int kMax = 200;
  int32_t lista[2][kMax];
  int num[2] = {0, 0};
  const int sesiones[2] = {a, b};
  const int celdas[2] = {ca, cb};
  for (int k = 0; k < 2; ++k) {
    Recorrer(m, sesiones[k], [&](int i) {
      const TSesion& x = m.ListaSesiones[i];
      if (SesionReal(x) && x.Inicio == celdas[k] && num[k] < kMax) lista[k][num[k]++] = x.IndAsig;
    });
  }
  if (num[0] != num[1]) return 0;
  for (int k = 0; k < 2; ++k) {
    const int32_t* otra = lista[1 - k];
    for (int i = 0; i < num[k]; ++i)
      if (std::find(otra, otra + num[1 - k], lista[k][i]) == otra + num[1 - k]) return 0;
  }
  return 1;
}

namespace {

// PonerSesion, with a room taking the ring on any of its layers when
// `todasLasCapas`.
int Colocar(Modelo& m, int s, int inicio, bool todasLasCapas) {
  if (!SesionValida(m, s)) return 0;
  m.SolucionModificada = 1;
  const int semana = m.CeldasSemana();
  if (inicio < 0 || inicio >= semana || semana > MAX_CELDAS) return 0;

  bool cerrado = false;
  const Anillo anillo = MarcarAnillo(m, s, &cerrado);
  if (!cerrado) return 0;
  const int ancla = PrimeraDelBloque(m, s);

  // Check every real member before anything is written.
  bool hayReal = false, colocado = false, cabe = true;
  Recorrer(m, ancla, [&](int i) {
    const TSesion& x = m.ListaSesiones[i];
    if (!cabe || !SesionReal(x)) return;
    hayReal = true;
    colocado = colocado || x.Inicio >= 0;
    cabe = MiembroCabe(m, x, inicio, anillo, todasLasCapas);
  });
  if (!hayReal || !cabe) return 0;

  // A ring already placed elsewhere is taken out first.
  if (colocado) QuitarAnillo(m, ancla, anillo);
  Recorrer(m, ancla, [&](int i) {
    if (SesionReal(m.ListaSesiones[i])) EscribirMiembro(m, i, inicio, anillo, todasLasCapas);
  });
  return 1;
}

}  // namespace

int PonerSesion(Modelo& m, int s, int inicio) {
  return Colocar(m, s, inicio, false);
}

int ReponerSesion(Modelo& m, int s, int inicio) {
  return Colocar(m, s, inicio, true);
}

int QuitarSesion(Modelo& m, int s) {
  if (!SesionValida(m, s)) return -1;
  m.SolucionModificada = 1;
  const Anillo anillo = MarcarAnillo(m, s);
  return QuitarAnillo(m, s, anillo);
}

int QuitarDelHorario(Modelo& m, int s) {
  const int inicio = QuitarSesion(m, s);
  if (SesionValida(m, s))
    Recorrer(m, s, [&](int i) { m.ListaSesiones[i].Marcas &= static_cast<uint8_t>(~MARCA_FIJA); });
  return inicio;
}

void ApartarDelAnillo(Modelo& m, int s, const std::vector<int>& fuera) {
  if (!SesionValida(m, s) || fuera.empty()) return;
  const std::unordered_set<int> quitar(fuera.begin(), fuera.end());
  std::vector<int> quedan, salen;
  Recorrer(m, s, [&](int i) { (quitar.count(i) ? salen : quedan).push_back(i); });
  TSesion* ses = m.ListaSesiones.get();
  for (const std::vector<int>* v : {&quedan, &salen})
    for (std::size_t k = 0; k < v->size(); ++k) ses[(*v)[k]].Siguiente = (*v)[(k + 1) % v->size()];
}

void QuitarLineasDelHorario(Modelo& m, int s, const std::function<bool(int)>& sale) {
  if (!SesionValida(m, s)) return;
  std::unordered_set<int32_t> lineas;
  Recorrer(m, s, [&](int i) {
    if (SesionReal(m.ListaSesiones[i]) && sale(i)) lineas.insert(m.ListaSesiones[i].IndAsig);
  });
  if (lineas.empty()) return;
  std::vector<int> salen;
  int queda = -1;
  Recorrer(m, s, [&](int i) {
    const TSesion& x = m.ListaSesiones[i];
    if (!SesionReal(x)) return;
    if (lineas.count(x.IndAsig))
      salen.push_back(i);
    else if (queda < 0)
      queda = i;
  });
  if (queda < 0) {
    QuitarDelHorario(m, s);
    return;
  }
  const TSesion& q = m.ListaSesiones[queda];
  const bool colocada = q.Inicio >= 0;
  const int inicio = q.Inicio - Desplazamiento(q) * m.UnidadSesion();
  QuitarSesion(m, s);
  ApartarDelAnillo(m, s, salen);
  for (const int i : salen) m.ListaSesiones[i].Marcas &= static_cast<uint8_t>(~MARCA_FIJA);
  // The others go back where they stood; should they not (a broken ring),
  // they leave too, as the whole ring would have.
  if (colocada && !ReponerSesion(m, queda, inicio)) QuitarDelHorario(m, queda);
}

int SoltarFijasSinColocar(Modelo& m) {
  int n = 0;
  const int ultima = m.ListaSesiones ? std::min(m.UltimaSesion, MaxSesiones - 1) : -1;
  for (int i = 0; i <= ultima; ++i) {
    TSesion& x = m.ListaSesiones[i];
    if (!SesionReal(x) || x.Inicio >= 0 || !(x.Marcas & MARCA_FIJA)) continue;
    x.Marcas &= static_cast<uint8_t>(~MARCA_FIJA);
    ++n;
  }
  return n;
}

void RehacerMovimientos(Modelo& m, const Movimiento* movimientos, int num) {
  if (!movimientos) return;
  for (int k = num - 1; k >= 0; --k) {
    const Movimiento& mv = movimientos[k];
    if (SesionValida(m, mv.Sesion) && mv.Antigua >= 0) QuitarSesion(m, mv.Sesion);
  }
  for (int k = num - 1; k >= 0; --k) {
    const Movimiento& mv = movimientos[k];
    if (SesionValida(m, mv.Sesion) && mv.Nueva >= 0) PonerSesion(m, mv.Sesion, mv.Nueva);
  }
}

CuentaSesiones ContarSesiones(const Modelo& m) {
  CuentaSesiones c;
  if (!m.ListaSesiones || !m.HaySolucion) return c;
  const int ultima = std::min(m.UltimaSesion, MaxSesiones - 1);
  for (int i = 0; i <= ultima; ++i) {
    const TSesion& s = m.ListaSesiones[i];
    if (!SesionReal(s)) continue;
    ++c.Sesiones;
    if (s.Inicio >= 0) ++c.Colocadas;
  }
  return c;
}

}  // namespace vardes
