/*
 * Allocates the model's arrays once, resets them in place and hands out bounds-checked access to
 * their records, along with queries over comments and half-hour use. ReservarMemoria comes first:
 * the clearing and grid routines return at once while Reservado is false. Each entity's Ocupacion
 * points either to its own row of grid storage or to the shared empty row, and PrepararFilas moves
 * it from the second to the first. The clearing routines rely on FilasRejilla, FilasPreparadas and
 * the Num counters to know which rows to empty, so the order in which those are reset matters.
 */
#include "core/modelo.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vardes {

const int32_t Paleta[26] = {
    0xFFFFFF, 0,        0xFF2020, 0xFF4040, 0xFF6060, 0xFF8080, 0x00FF00, 0x00DF00, 0x00BF00,
    0x009F00, 0x2020FF, 0x4040FF, 0x6060FF, 0x8080FF, 0xFFFF00, 0xFFFF40, 0xFFFF80, 0xFFFFC0,
    0x00FFFF, 0x40FFFF, 0x80FFFF, 0xC0FFFF, 0xFF00FF, 0xFF40FF, 0xFF80FF, 0xFFC0FF,
};

// The result lies in entries 2 to 24, which leaves out the white and black at the start. Index 25
// gives 25 % 23 = 2, so entry 4, 0xFF6060. Negatives become 0 first because % keeps their sign and
// would index too low.
int32_t ColorPaleta(int i) {
  if (i < 0) i = 0;
  return Paleta[2 + i % 23];
}

// ---------------------------------------------------------------------------
// Modelo

Modelo::Modelo() {
  // These arrays have no initialisers in the class, so without this they would hold indeterminate
  // bytes. The record arrays start null, which makes Reservado false.
  std::memset(ComentarioDatos, 0, sizeof ComentarioDatos);
  std::memset(ComentarioSoluc, 0, sizeof ComentarioSoluc);
  std::memset(TextoComentario, 0, sizeof TextoComentario);
  std::memset(OrdenNomAsg, 0, sizeof OrdenNomAsg);
  std::memset(OrdenProfes, 0, sizeof OrdenProfes);
  std::memset(OrdenGrupos, 0, sizeof OrdenGrupos);
  std::memset(OrdenAulas, 0, sizeof OrdenAulas);
  std::memset(OrdenAsigProf, 0, sizeof OrdenAsigProf);
}

Modelo::~Modelo() = default;
// Moving passes on the heap blocks without relocating them, so the Ocupacion pointers inside the
// records stay valid in the destination.
Modelo::Modelo(Modelo&&) noexcept = default;
Modelo& Modelo::operator=(Modelo&&) noexcept = default;

TRecurso* Modelo::Lista(TipoRecurso t) {
  switch (t) {
    case TipoRecurso::Grupo:
      return ListaGrupos.get();
    case TipoRecurso::Profe:
      return ListaProfes.get();
    case TipoRecurso::Aula:
      return ListaAulas.get();
  }
  return nullptr;
}

// The const_cast only reuses the switch above; that function writes nothing.
const TRecurso* Modelo::Lista(TipoRecurso t) const {
  return const_cast<Modelo*>(this)->Lista(t);
}

// A reference must come back on every path, so rooms leave the switch and share the final return.
int32_t& Modelo::NumRecursos(TipoRecurso t) {
  switch (t) {
    case TipoRecurso::Grupo:
      return NumGrupos;
    case TipoRecurso::Profe:
      return NumProfes;
    case TipoRecurso::Aula:
      break;
  }
  return NumAulas;
}

int32_t Modelo::NumRecursos(TipoRecurso t) const {
  return const_cast<Modelo*>(this)->NumRecursos(t);
}

int32_t Modelo::MaxRecursos(TipoRecurso t) {
  switch (t) {
    case TipoRecurso::Grupo:
      return MaxGrupos;
    case TipoRecurso::Profe:
      return MaxProfes;
    case TipoRecurso::Aula:
      return MaxAulas;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Allocation and clearing

namespace {

constexpr int32_t kNumComentarios = MaxGrupos + MaxProfes + MaxAulas + 2;

// Frees the two arrays only; colours, TipoDistrib, Filas and Columnas keep their values, so
// readers must test the pointers and not the sizes.
void LiberarConexion(TConexion& c) {
  c.Lineas.reset();
  c.Matriz.reset();
}

void LimpiarRecursos(TRecurso* lista, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    TRecurso& r = lista[i];
    // The grid pointer is carried across the reset: TRecurso{} would set it to null, and the grid
    // readers and writers need it to point to a row.
    int32_t* ocupacion = r.Ocupacion;
    r = TRecurso{};
    r.Ocupacion = ocupacion;
    r.Id = VACIO;
    std::memset(r.Cuadro, '.', sizeof r.Cuadro);
  }
}

// A subjects-of-teachers or department planning row made free.
template <class Fila>
void LimpiarFila(Fila& f) {
  // Zero is a valid slot number, so the indexes need VACIO after the zeroing to read as unset.
  f = Fila{};
  f.Id = VACIO;
  f.IndNomAsg = VACIO;
  std::fill(std::begin(f.IndProfes), std::end(f.IndProfes), VACIO);
}

}  // namespace

namespace {
// LimpiarSesiones without emptying the grids.
void LimpiarListaSesiones(Modelo& m, int textos);

// Cells of one row of the kind's grid.
std::size_t CeldasFila(TipoRecurso t) {
  // 2800 cells for a room (10 layers of 280) and 280 for a group or teacher; row i of the storage
  // starts at i times this number.
  return t == TipoRecurso::Aula ? std::size_t(CAPAS_AULA) * MAX_CELDAS : std::size_t(MAX_CELDAS);
}

int32_t* AlmacenRejilla(Modelo& m, TipoRecurso t) {
  switch (t) {
    case TipoRecurso::Grupo:
      return m.OcupacionGrupos.get();
    case TipoRecurso::Profe:
      return m.OcupacionProfes.get();
    case TipoRecurso::Aula:
      break;
  }
  return m.OcupacionAulas.get();
}
}  // namespace

int ReservarMemoria(Modelo& m) {
  try {
    // The record arrays and the grids are left uninitialised here: the
    // clearing below writes every record once, the grids are emptied once.
    m.ListaAsig = std::make_unique_for_overwrite<TAsig[]>(MaxAsig + RESERVA_LISTAS);
    m.ListaSesiones = std::make_unique_for_overwrite<TSesion[]>(MaxSesiones + RESERVA_LISTAS);
    m.ListaAsigProf = std::make_unique_for_overwrite<TAsigProf[]>(MaxAsigProf + RESERVA_LISTAS);
    m.ListaAsigDepart = std::make_unique_for_overwrite<TAsigDepart[]>(MaxAsigDepart + RESERVA_LISTAS);
    m.ListaNomAsg = std::make_unique_for_overwrite<TNomAsg[]>(MaxNomAsg + RESERVA_LISTAS);
    m.ListaProfes = std::make_unique_for_overwrite<TRecurso[]>(MaxProfes);
    m.OcupacionProfes = std::make_unique_for_overwrite<int32_t[]>(std::size_t(MaxProfes) * MAX_CELDAS);
    m.ListaGrupos = std::make_unique_for_overwrite<TRecurso[]>(MaxGrupos);
    m.OcupacionGrupos = std::make_unique_for_overwrite<int32_t[]>(std::size_t(MaxGrupos) * MAX_CELDAS);
    m.ListaAulas = std::make_unique_for_overwrite<TRecurso[]>(MaxAulas);
    m.OcupacionAulas = std::make_unique_for_overwrite<int32_t[]>(std::size_t(MaxAulas) * CAPAS_AULA * MAX_CELDAS);
    m.ListaTextosCelda = std::make_unique_for_overwrite<TTextoCelda[]>(MaxTextosCelda);
    m.ListaComentarios = std::make_unique_for_overwrite<TComentario[]>(kNumComentarios);
    m.ListaConexiones = std::make_unique<TConexion[]>(MAX_CONEXIONES + RESERVA_CONEXIONES);
    m.ListaConexionesTrab = std::make_unique<TConexion[]>(MAX_CONEXIONES + RESERVA_CONEXIONES);
    // The stamps start at zero, matching the SelloAnillo of 0 set below, so this array is
    // value-initialised and not left for overwriting.
    m.MarcaAnillo = std::make_unique<uint32_t[]>(MaxSesiones + RESERVA_LISTAS);
    // Sized for a room, the longest row, so that the one block can stand in for the grid of any
    // kind.
    m.RejillaVacia = std::make_unique_for_overwrite<int32_t[]>(CeldasFila(TipoRecurso::Aula));
  } catch (const std::bad_alloc&) {
    // Works on a half-allocated model too, since LiberarMemoria accepts arrays that are still
    // null.
    LiberarMemoria(m);
    return 0;
  }
  m.SelloAnillo = 0;
  // The storage rows are written only as they are prepared: a small data set
  // never touches most of them.
  std::fill_n(m.RejillaVacia.get(), CeldasFila(TipoRecurso::Aula), -1);
  std::fill(std::begin(m.FilasRejilla), std::end(m.FilasRejilla), 0);
  for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula}) {
    TRecurso* lista = m.Lista(t);
    // Must come before LimpiarModelo: LimpiarRecursos reads and keeps Ocupacion, which is
    // indeterminate until set here.
    for (int32_t i = 0; i < Modelo::MaxRecursos(t); ++i) lista[i].Ocupacion = m.RejillaVacia.get();
    // PrepararFilas continues from this counter, so it has to be zero for the new storage to be
    // filled from row 0.
    m.FilasPreparadas[int(t) - 1] = 0;
    PrepararFilas(m, t, FILAS_REJILLA_INICIALES);
  }

  m.Dias = 5;
  m.Horas = 6;
  std::fill(std::begin(m.Cortes), std::end(m.Cortes), 0);
  m.MaxHoras = 5;
  m.MinHoras = 2;
  LimpiarModelo(m);
  return 1;
}

std::unique_ptr<Modelo> NuevoModelo(std::string* error) {
  std::unique_ptr<Modelo> m;
  try {
    m = std::make_unique<Modelo>();
  } catch (const std::bad_alloc&) {
  }
  // ReservarMemoria runs only if the object itself could be created. Both failures take the same
  // path, and the unique_ptr destroys a model whose arrays could not be allocated.
  if (!m || !ReservarMemoria(*m)) {
    if (error) *error = MENSAJE_SIN_MEMORIA;
    return nullptr;
  }
  return m;
}

void LiberarMemoria(Modelo& m) {
  for (auto* lista : {&m.ListaConexiones, &m.ListaConexionesTrab}) {
    if (*lista)
      for (int32_t n = 0; n < MAX_CONEXIONES + RESERVA_CONEXIONES; ++n) LiberarConexion((*lista)[n]);
    lista->reset();
  }
  m.ListaAsig.reset();
  m.ListaClavesAsig.reset();
  m.ListaSesiones.reset();
  m.ListaAsigProf.reset();
  m.ListaAsigDepart.reset();
  m.ListaNomAsg.reset();
  m.ListaProfes.reset();
  m.ListaGrupos.reset();
  m.ListaAulas.reset();
  m.OcupacionProfes.reset();
  m.OcupacionGrupos.reset();
  m.OcupacionAulas.reset();
  m.RejillaVacia.reset();
  // With no prepared rows, FilasEnUso and FilasEntidades clamp to 0 even though the Num counters
  // keep their values.
  std::fill(std::begin(m.FilasPreparadas), std::end(m.FilasPreparadas), 0);
  m.ListaTextosCelda.reset();
  m.ListaComentarios.reset();
  m.MarcaAnillo.reset();
}

void LimpiarDatos(Modelo& m) {
  if (!m.Reservado()) return;
  for (int32_t i = 0; i < MaxNomAsg + RESERVA_LISTAS; ++i) {
    m.ListaNomAsg[i] = TNomAsg{};
    m.ListaNomAsg[i].Id = VACIO;
  }
  LimpiarRecursos(m.ListaProfes.get(), MaxProfes);
  LimpiarRecursos(m.ListaGrupos.get(), MaxGrupos);
  LimpiarRecursos(m.ListaAulas.get(), MaxAulas);
  // Has to run before the counters are zeroed at the end: FilasEnUso takes its row count from
  // NumRecursos as well as FilasRejilla, and rows missed here would break the rule that rows past
  // both are empty.
  VaciarRejillas(m);

  for (int32_t i = 0; i < MaxAsigProf + RESERVA_LISTAS; ++i) LimpiarFila(m.ListaAsigProf[i]);
  for (int32_t i = 0; i < MaxAsigDepart + RESERVA_LISTAS; ++i) LimpiarFila(m.ListaAsigDepart[i]);
  // Built once and copied into all 10005 slots, the spare ones included.
  const TAsig vacia = LineaVacia();
  for (int32_t i = 0; i < MaxAsig + RESERVA_LISTAS; ++i) m.ListaAsig[i] = vacia;
  std::memset(m.ComentarioDatos, 0, sizeof m.ComentarioDatos);
  std::memset(m.ComentarioSoluc, 0, sizeof m.ComentarioSoluc);
  for (int32_t i = 0; i < kNumComentarios; ++i) {
    m.ListaComentarios[i] = TComentario{};
    m.ListaComentarios[i].IdRecurso = VACIO;
  }
  for (int32_t n = 0; n < MAX_CONEXIONES + RESERVA_CONEXIONES; ++n) {
    // The working copy loses only its arrays, while the main record below is reset whole;
    // assigning a fresh TConexion also frees the arrays it owned.
    LiberarConexion(m.ListaConexionesTrab[n]);
    TConexion& c = m.ListaConexiones[n];
    c = TConexion{};
    // The default colour follows the connection number: connection 1 gets palette entry 3, and the
    // colours repeat every 23 connections.
    c.ColorFondo = ColorPaleta(n);
    c.EstiloFond = 5;
    c.ColorFuent = 0;
  }
  m.NumTextosCelda = m.NumAulas = m.NumProfes = m.NumGrupos = 0;
  m.NumAsigProf = m.NumAsig = m.NumNomAsg = m.NumAsigDepart = 0;
}

void LimpiarSesiones(Modelo& m, int textos) {
  if (!m.Reservado()) return;
  // Grid cells hold session indexes, so they are emptied together with the sessions; otherwise
  // cells would go on naming slots that are now blank.
  VaciarRejillas(m);
  LimpiarListaSesiones(m, textos);
}

void LimpiarModelo(Modelo& m) {
  if (!m.Reservado()) return;
  LimpiarDatos(m);  // empties the grids too
  LimpiarListaSesiones(m, 1);
}

namespace {

void LimpiarListaSesiones(Modelo& m, int textos) {
  // Each slot needs its own value because Siguiente must equal the slot's index; one shared blank
  // would link every session to the same slot.
  for (int32_t i = 0; i < MaxSesiones + RESERVA_LISTAS; ++i) m.ListaSesiones[i] = SesionVacia(i);
  // This bound is inclusive, so 0 still covers slot 0; a loop such as the one in UsaMediasHoras
  // visits it and passes over it because its Inicio is -1.
  m.UltimaSesion = 0;
  for (int32_t i = 0; i < MaxAsigProf + RESERVA_LISTAS; ++i)
    std::fill(std::begin(m.ListaAsigProf[i].NGrUsados), std::end(m.ListaAsigProf[i].NGrUsados), uint8_t(0));
  if (textos) {
    for (int32_t i = 0; i < MaxTextosCelda; ++i) m.ListaTextosCelda[i] = TextoCeldaVacio();
  }
  LimpiarClavesAsig(m);
  m.SesionEditada = m.IndTextoEditado = m.SesionActual = m.IndTextoActual = -1;
}

}  // namespace

TAsig LineaVacia() {
  TAsig a{};
  a.Id = a.IndNomAsg = a.IndGrupo = a.IndProfe = a.IndAula = a.IndActiv = VACIO;
  // VACIO (29999) fits in int16_t, whose maximum is 32767, so the narrowed fields still compare
  // equal to it.
  a.NCon = a.NConFlex = a.NivelCon = int16_t(VACIO);
  std::memset(a.Cuadro, '.', sizeof a.Cuadro);
  return a;
}

TSesion SesionVacia(int i) {
  TSesion s{};
  s.IndAsig = s.IndNomAsg = s.IndGrupo = s.IndProfe = s.IndProfeElegido = s.IndProfeGuardado = s.IndAula =
      s.IndAulaElegida = s.IndAulaGuardada = s.IndGrupoReasig = s.IndProfeReasig = s.IndAulaReasig = VACIO;
  s.NCon = s.NConFlex = s.NivelCon = int16_t(VACIO);
  s.FilaConex = s.ColConex = 255;
  s.PosBloque = 0;
  // A lone session is a block one unit long at position 0, and VACIO in IdBloque says that it
  // belongs to no larger block.
  s.LongBloque = 1;
  s.IdBloque = int16_t(VACIO);
  // An unplaced ring of one: ring walks that start at it end at once, and
  // nothing mistakes it for a session at cell 0.
  s.Inicio = -1;
  s.Siguiente = i;
  return s;
}

TTextoCelda TextoCeldaVacio() {
  TTextoCelda t{};
  t.IndProfe = t.IndGrupo = t.IndAula = VACIO;
  // Free slots are told by -1, since 0 is the first cell of the week.
  t.Posicion = -1;
  return t;
}

int32_t FilasEnUso(const Modelo& m, TipoRecurso t) {
  // The larger count covers rows written beyond the entities in use. The clamp keeps callers off
  // unprepared storage, which is uninitialised: with FilasRejilla 5, 40 entities and 32 rows
  // prepared, the result is 32.
  return std::clamp(std::max(m.FilasRejilla[int(t) - 1], m.NumRecursos(t)), 0, m.FilasPreparadas[int(t) - 1]);
}

int32_t FilasEntidades(const Modelo& m, TipoRecurso t) {
  // Leaves FilasRejilla out, unlike FilasEnUso, so rows written past the entity counter are not
  // included.
  return std::clamp(m.NumRecursos(t), 0, m.FilasPreparadas[int(t) - 1]);
}

void PrepararFilas(Modelo& m, TipoRecurso t, int32_t filas) {
  if (!m.Reservado()) return;
  // Taken by reference, so the loop below advances the model's own counter as it goes.
  int32_t& preparadas = m.FilasPreparadas[int(t) - 1];
  filas = std::min(filas, Modelo::MaxRecursos(t));
  const std::size_t celdas = CeldasFila(t);
  int32_t* almacen = AlmacenRejilla(m, t);
  TRecurso* lista = m.Lista(t);
  // Starts at the first unprepared row, so rows already holding sessions are left alone and a
  // smaller request does nothing. With 32 prepared and 40 asked for, rows 32 to 39 are filled with
  // -1 and linked.
  for (; preparadas < filas; ++preparadas) {
    int32_t* fila = almacen + std::size_t(preparadas) * celdas;
    std::fill_n(fila, celdas, -1);
    lista[preparadas].Ocupacion = fila;
  }
}

// Needed after the counters grow. An entity left on RejillaVacia shares that block with others, so
// a session written there would show in all their grids.
void PrepararRejillas(Modelo& m) {
  for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula})
    PrepararFilas(m, t, m.NumRecursos(t));
}

void VaciarRejillas(Modelo& m) {
  if (!m.Reservado()) return;
  for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula}) {
    // Rows are contiguous from row 0, so one fill does it: 12 teacher rows are 12 * 280 = 3360
    // cells.
    std::fill_n(AlmacenRejilla(m, t), std::size_t(FilasEnUso(m, t)) * CeldasFila(t), -1);
    // Reset only after the fill, because FilasEnUso has just read it.
    m.FilasRejilla[int(t) - 1] = 0;
  }
}

void LimpiarClavesAsig(Modelo& m) {
  // A null key array is normal here: ReservarMemoria does not allocate it.
  if (!m.ListaClavesAsig) return;
  for (int32_t i = 0; i < MaxAsig + RESERVA_LISTAS; ++i) m.ListaClavesAsig[i] = TClaveAsig{};
}

// ---------------------------------------------------------------------------
// Accessors

TAsig* DameAsig(Modelo& m, int i) {
  // The limit is the capacity without the RESERVA_LISTAS spares, so those records cannot be
  // reached through this accessor. The session accessor below does the same.
  return (m.ListaAsig && i >= 0 && i < MaxAsig) ? &m.ListaAsig[i] : nullptr;
}
const TAsig* DameAsig(const Modelo& m, int i) {
  return DameAsig(const_cast<Modelo&>(m), i);
}

TSesion* DameSesion(Modelo& m, int i) {
  return (m.ListaSesiones && i >= 0 && i < MaxSesiones) ? &m.ListaSesiones[i] : nullptr;
}
const TSesion* DameSesion(const Modelo& m, int i) {
  return DameSesion(const_cast<Modelo&>(m), i);
}

TClaveAsig* DameClaveAsig(Modelo& m, int i) {
  // The key array can be null while the rest of the model is allocated, so callers must test the
  // result even for a valid line number.
  return (m.ListaClavesAsig && i >= 0 && i < MaxAsig) ? &m.ListaClavesAsig[i] : nullptr;
}
const TClaveAsig* DameClaveAsig(const Modelo& m, int i) {
  return DameClaveAsig(const_cast<Modelo&>(m), i);
}

TTextoCelda* DameTextoCelda(Modelo& m, int i) {
  return (m.ListaTextosCelda && i >= 0 && i < MaxTextosCelda) ? &m.ListaTextosCelda[i] : nullptr;
}
const TTextoCelda* DameTextoCelda(const Modelo& m, int i) {
  return DameTextoCelda(const_cast<Modelo&>(m), i);
}

TCeldaConex* DameCeldaConex(Modelo& m, int n, int r, int c) {
  if (!m.ListaConexiones || n < 0 || n >= MAX_CONEXIONES) return nullptr;
  TConexion& x = m.ListaConexiones[n];
  // The row test is > and the column test >= because the matrix has one row more than Filas, the
  // mark row.
  if (!x.Matriz || r < 0 || c < 0 || r > x.Filas || c >= x.Columnas) return nullptr;
  // Row-major order: with 3 Filas and 4 Columnas, the mark row's column 2 is cell 3 * 4 + 2 = 14.
  return &x.Matriz[std::size_t(r) * static_cast<std::size_t>(x.Columnas) + static_cast<std::size_t>(c)];
}
const TCeldaConex* DameCeldaConex(const Modelo& m, int n, int r, int c) {
  return DameCeldaConex(const_cast<Modelo&>(m), n, r, c);
}

// ---------------------------------------------------------------------------
// Queries and comments

namespace {

bool TieneMedia(const char* texto, std::size_t n) {
  // The byte is the one-half sign in Windows-1252. strnlen stops at the terminator, so leftovers
  // after it are not matched, and stays inside a field that has none.
  return std::memchr(texto, '\xBD', strnlen(texto, n)) != nullptr;
}

// Whether the free-text check would drop cell text t: outside the week, or on
// a cell that one of its entities' grids holds a session in.
bool TextoSeDescarta(const Modelo& m, const TTextoCelda& t) {
  // Free slots must be skipped by the caller beforehand: -1 passes this test and would then be
  // used as a cell number.
  if (t.Posicion < -1 || t.Posicion >= m.CeldasSemana()) return true;
  const int c = t.Posicion;
  auto ocupada = [&](const TRecurso* lista, int32_t max, int32_t ind) {
    // An unset entity index (VACIO) is above the capacity of 1000, so it counts as not occupied.
    return ind >= 0 && ind < max && lista[ind].Ocupacion && lista[ind].Ocupacion[c] >= 0;
  };
  return ocupada(m.ListaProfes.get(), MaxProfes, t.IndProfe) || ocupada(m.ListaGrupos.get(), MaxGrupos, t.IndGrupo) ||
         ocupada(m.ListaAulas.get(), MaxAulas, t.IndAula);
}

char LetraRecurso(TipoRecurso t) {
  switch (t) {
    case TipoRecurso::Profe:
      return 'P';
    case TipoRecurso::Grupo:
      return 'G';
    case TipoRecurso::Aula:
      return 'A';
  }
  return 0;
}

// Records the comment routines search: one per entity in use.
int32_t RangoComentarios(const Modelo& m) {
  // Reading and storing share this bound, so a stored comment is within reach of the next search.
  // With 3 teachers, 2 groups and 1 room, records 0 to 5 are searched.
  return std::clamp(m.NumProfes + m.NumGrupos + m.NumAulas, 0, kNumComentarios);
}

// The Id of entity i of the kind, or VACIO when it names no entity in use.
int32_t IdEntidad(const Modelo& m, TipoRecurso t, int i) {
  const TRecurso* lista = m.Lista(t);
  if (!lista || i < 0 || i >= Modelo::MaxRecursos(t)) return VACIO;
  // Comments are matched by the record's Id, so a free slot, whose Id is VACIO, can neither have
  // nor receive one.
  const int32_t id = lista[i].Id;
  return id >= 0 && id < VARIOS ? id : VACIO;
}

void LiberarComentario(TComentario& c) {
  c = TComentario{};
  c.IdRecurso = VACIO;
}

}  // namespace

// The tests run in order and the first hit decides the code, so 1 hides 2 and 3. Lines are checked
// even without a solution; sessions and cell texts only with one.
int UsaMediasHoras(const Modelo& m) {
  if (!m.Reservado()) return 0;
  const int32_t nAsig = std::clamp(m.NumAsig, 0, MaxAsig);
  for (int32_t i = 0; i < nAsig; ++i) {
    const TAsig& a = m.ListaAsig[i];
    if (TieneMedia(a.NHoras, sizeof a.NHoras) || TieneMedia(a.Sesi, sizeof a.Sesi) ||
        TieneMedia(a.SesiCon, sizeof a.SesiCon))
      return 1;
  }
  if (!m.HaySolucion) return 0;
  const int dia = m.CeldasDia();
  // Guards the modulo below against a day of no cells.
  if (dia <= 0) return 0;
  const int32_t ultima = std::min(m.UltimaSesion, MaxSesiones - 1);
  for (int32_t i = 0; i <= ultima; ++i) {
    const int32_t inicio = m.ListaSesiones[i].Inicio;
    // The remainder by the day gives the cell within it, and an odd one is the second half of an
    // hour. With 6 hours, dia is 12 and Inicio 27 gives 27 % 12 = 3, which is odd.
    if (inicio >= 0 && inicio % dia % 2 == 1) return 2;
  }
  for (int32_t i = 0; i < MaxTextosCelda; ++i) {
    const TTextoCelda& t = m.ListaTextosCelda[i];
    // The -1 test must stay first, as TextoSeDescarta indexes the grids with Posicion.
    if (t.Posicion == -1 || TextoSeDescarta(m, t)) continue;
    if (t.Posicion % dia % 2 == 1) return 3;
  }
  return 0;
}

int ComentarioRecurso(Modelo& m, TipoRecurso t, int i) {
  // Done before any check, so a failed lookup leaves no earlier entity's text behind. It also
  // discards whatever the caller had in the buffer.
  std::memset(m.TextoComentario, 0, sizeof m.TextoComentario);
  const int32_t id = IdEntidad(m, t, i);
  if (id == VACIO || !m.ListaComentarios) return 0;
  const char letra = LetraRecurso(t);
  const int32_t n = RangoComentarios(m);
  int encontrado = 0;
  // The first match wins, and the loop goes on past it to free later records of the same entity,
  // so this lookup can change the model.
  for (int32_t k = 0; k < n; ++k) {
    TComentario& c = m.ListaComentarios[k];
    if (c.Tipo != letra || c.IdRecurso != id) continue;
    if (!encontrado) {
      std::memcpy(m.TextoComentario, c.Texto, sizeof m.TextoComentario);
      // Forces a terminator in case the stored 300 bytes have none.
      m.TextoComentario[LON_COMENTARIO - 1] = 0;
      encontrado = 1;
    } else {
      LiberarComentario(c);  // an entity keeps one comment
    }
  }
  return encontrado;
}

void GuardarComentario(Modelo& m, TipoRecurso t, int i) {
  const int32_t id = IdEntidad(m, t, i);
  // An empty buffer stores nothing: the entity's comment stays as it is.
  if (id == VACIO || !m.ListaComentarios || m.TextoComentario[0] == 0) return;
  const char letra = LetraRecurso(t);
  const int32_t n = RangoComentarios(m);
  TComentario* destino = nullptr;
  // Looks for the entity's own record first, so that a new text replaces the old one; only when
  // there is none does the second loop take the first free record.
  for (int32_t k = 0; k < n && !destino; ++k) {
    TComentario& c = m.ListaComentarios[k];
    if (c.Tipo == letra && c.IdRecurso == id) destino = &c;
  }
  for (int32_t k = 0; k < n && !destino; ++k)
    if (m.ListaComentarios[k].IdRecurso == VACIO) destino = &m.ListaComentarios[k];
  // With no free record in range the text is dropped, and the caller gets no sign of it.
  if (!destino) return;
  destino->IdRecurso = id;
  destino->Tipo = letra;
  std::memcpy(destino->Texto, m.TextoComentario, sizeof destino->Texto);
  destino->Texto[LON_COMENTARIO - 1] = 0;
}

}  // namespace vardes
