#pragma once
// The in-memory model of one data set: fixed-capacity arrays of plain records,
// the week grid parameters, the used-slot counters and the state flags.
//
// A record's slot number is its identity; a record whose Id (for sessions,
// IndAsig) is VACIO is a free slot. Text fields are Windows-1252 bytes in fixed,
// zero-terminated char arrays. The fields of every record keep the order of the
// data-set file's layout so that file code can map them one to one; file code
// must still read and write field by field, never raw struct images.
//
// The arrays are allocated once by ReservarMemoria, cleared in place and never
// resized; each connection's cell matrix is allocated on its own. The rows of
// the occupancy grids are prepared as the entities come into use.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace vardes {

// ---------------------------------------------------------------------------
// Special ids and capacities

// Free slot, index not set, no connection. Never indexes an array.
inline constexpr int32_t VACIO = 29999;
// The index stands for several candidates (pattern, indeterminate teacher,
// more than one room). Never indexes an array; an index below VARIOS names a
// real slot.
inline constexpr int32_t VARIOS = 29998;
// True when the index names a slot of a list of `max` entries (below VARIOS).
inline bool IndiceReal(int32_t v, int32_t max) {
  return v >= 0 && v < max && v < VARIOS;
}

inline constexpr int32_t MaxNomAsg = 2000;
inline constexpr int32_t MaxGrupos = 1000;
inline constexpr int32_t MaxProfes = 1000;
inline constexpr int32_t MaxAulas = 1000;
inline constexpr int32_t MaxAsig = 10000;
inline constexpr int32_t MaxSesiones = 20000;
inline constexpr int32_t MaxTextosCelda = 3000;
inline constexpr int32_t MaxAsigProf = 1000;
inline constexpr int32_t MaxAsigDepart = 1000;
// Connection numbers 1 to 999 are usable; number = index.
inline constexpr int32_t MAX_CONEXIONES = 1000;

// Spare records allocated after the capacity of several arrays.
inline constexpr int32_t RESERVA_LISTAS = 5;
// Spare connection records after MAX_CONEXIONES.
inline constexpr int32_t RESERVA_CONEXIONES = 2;

// Week grid: 7 days x 20 hours x 2 half-hour cells.
inline constexpr int MAX_DIAS = 7;
inline constexpr int MAX_HORAS = 20;
inline constexpr int MAX_CELDAS = 280;
inline constexpr int NUM_CORTES = 6;
// Layers of a room's occupancy grid (sessions that share the room in a cell).
inline constexpr int CAPAS_AULA = 10;
// Member lines a connection may hold.
inline constexpr int MAX_LINEAS_CONEXION = 100;

// Sizes of text fields, terminator included.
inline constexpr int LON_NOMBRE = 81;
inline constexpr int LON_ABREV = 11;
inline constexpr int LON_PREF = 41;  // ten clauses of four characters + 0
inline constexpr int LON_NHORAS = 4;
inline constexpr int LON_SESI = 29;
inline constexpr int LON_NIVEL = 6;
inline constexpr int LON_CURSO = 4;
inline constexpr int LON_DEPART = 41;
inline constexpr int LON_GR = 21;
inline constexpr int LON_LINEA_TEXTO = 26;  // one line of a cell text
inline constexpr int LINEAS_TEXTO_CELDA = 5;
inline constexpr int LON_COMENTARIO = 300;               // up to 299 characters + 0
inline constexpr int LON_COMENTARIO_DATOS = 1200;        // 20 lines of 60 characters
inline constexpr int MAX_TEXTO_COMENTARIO_DATOS = 1190;  // bytes of it a comment's text keeps
inline constexpr int LON_FIRMA = 32;
inline constexpr int NUM_PR = 10;  // teacher columns of the plan rows
inline constexpr int LON_SESIONES_CLAVE = 15;

// Availability string: one code per half-hour cell, no terminator.
using TCuadro = char[MAX_CELDAS];
// Preference code: ten clauses of four characters and a terminator.
using TCodigoPref = char[LON_PREF];

// The three kinds of entity that share TRecurso. The values are the kind
// numbers callers pass around (1 group, 2 teacher, 3 room).
enum class TipoRecurso : int { Grupo = 1, Profe = 2, Aula = 3 };

// Bits of TSesion::Marcas.
inline constexpr uint8_t MARCA_FIJA = 1;
inline constexpr uint8_t MARCA_MARCADA = 2;
inline constexpr uint8_t MARCA_BUSQUEDA = 4;

// An array allocated once and owned, indexed as a plain array is: by any
// integer, most often a signed slot or cell number (a record's Id, an Ind*
// field, a loop over NumX). Otherwise a std::unique_ptr<T[]>.
template <class T>
class Arreglo : public std::unique_ptr<T[]> {
 public:
  using std::unique_ptr<T[]>::unique_ptr;
  Arreglo(std::unique_ptr<T[]>&& p) noexcept : std::unique_ptr<T[]>(std::move(p)) {}
  template <std::integral I>
  T& operator[](I i) const {
    return this->get()[i];
  }
};

// ---------------------------------------------------------------------------
// Records

// A subject name.
struct TNomAsg {
  int32_t Id;  // own slot; VACIO = free
  char Nombre[LON_NOMBRE];
  char Abrev[LON_ABREV];
  char Abrev8[LON_ABREV];
  int8_t Pond;  // weight
  int32_t ColorFondo;
  int32_t EstiloFond;  // print brush style 0..7
  int32_t ColorFuent;
  int32_t Activ;  // 1 when used as the activity of a line
};

// A group, a teacher or a room (one layout for the three kinds).
struct TRecurso {
  int32_t Id;  // own slot; VACIO = free
  int32_t N;   // display order
  // Teachers and rooms: the name. Groups keep five texts in these bytes:
  // Turno, Nivel, Curso, Grupo, Tutor (see the accessors below).
  char Nombre[LON_NOMBRE];
  char Abrev[LON_ABREV];
  int32_t MaxHDia;  // teachers: max hours a day; groups, rooms: MaxAlum
  int32_t MinHDia;  // teachers: min hours a day
  // Teachers: Depart (40); groups: Descrip (80); rooms: Edificio (1).
  char Depart[LON_NOMBRE];
  TCodigoPref Pref;
  TCuadro Cuadro;
  char ReservaCuadro[2];  // the two spare bytes after the string
  // The entity's occupancy grid: groups and teachers MAX_CELDAS cells, rooms
  // CAPAS_AULA layers of MAX_CELDAS cells (layer k at k * MAX_CELDAS); each
  // cell a session index or -1. Its row of the model's storage once prepared
  // (PrepararFilas), the model's RejillaVacia until then. Set by the model
  // and kept by every clearing; never assign it.
  int32_t* Ocupacion;
  int32_t Reservado[2];  // kept for the file; no meaning here

  // Group texts inside Nombre.
  static constexpr int LON_TURNO = 2, LON_NIVEL_G = 6, LON_CURSO_G = 4, LON_GRUPO = 2, LON_TUTOR = 11;
  char* Turno() { return Nombre; }
  char* Nivel() { return Nombre + 2; }
  char* Curso() { return Nombre + 8; }
  char* Grupo() { return Nombre + 12; }
  char* Tutor() { return Nombre + 14; }
  const char* Turno() const { return Nombre; }
  const char* Nivel() const { return Nombre + 2; }
  const char* Curso() const { return Nombre + 8; }
  const char* Grupo() const { return Nombre + 12; }
  const char* Tutor() const { return Nombre + 14; }
  // Kind-specific names of shared fields.
  int32_t& MaxAlum() { return MaxHDia; }
  int32_t MaxAlum() const { return MaxHDia; }
  char* Descrip() { return Depart; }
  const char* Descrip() const { return Depart; }
  char* Edificio() { return Depart; }
  const char* Edificio() const { return Depart; }
};

// A subject line.
struct TAsig {
  int32_t Id;               // own slot; VACIO = free
  char Asig[LON_ABREV];     // subject abbreviation
  char Grup[LON_ABREV];     // group abbreviation
  char Prof[LON_ABREV];     // teacher abbreviation; leading "*" = indeterminate or pattern
  char Aula[5][LON_ABREV];  // AULA0..AULA4
  char Activ[LON_ABREV];
  int32_t IndNomAsg;
  int32_t IndGrupo;
  int32_t IndProfe;  // VARIOS for a pattern or an indeterminate teacher
  int32_t IndAula;   // VARIOS for several rooms or a pattern
  int32_t IndActiv;
  char Edificio;            // building letter, 0 = none
  char NHoras[LON_NHORAS];  // hours as text ("2", "12", "1\xBD")
  char Sesi[LON_SESI];      // session pattern
  int16_t NAlum;
  char Tipo;               // "G" switches the alternation test off
  int16_t NCon;            // ordinary connection, VACIO = none
  int16_t NConFlex;        // flexible connection, VACIO = none
  char TipoConexAntiguo;   // only the reader of old files uses it
  int16_t NivelCon;        // level inside a flexible connection, VACIO = none
  char SesiCon[LON_SESI];  // session pattern inside the connection
  TCodigoPref Pref;
  TCuadro Cuadro;
};

// The working key of a subject line, rebuilt by key assignment.
struct TClaveAsig {
  int32_t N;  // 1-based position in the subject-lines table
  int32_t IndAsigProf;
  int32_t NumSesiones;
  int32_t NumSesionesCon;
  int32_t SesionesSemana;
  int32_t GruposCon;
  uint8_t Sesiones[LON_SESIONES_CLAVE];     // decoded Sesi, 0 after the last
  uint8_t SesionesCon[LON_SESIONES_CLAVE];  // decoded SesiCon
  uint8_t Reserva;

  bool operator==(const TClaveAsig&) const = default;
};

// One session: a unit of a subject line, or a placeholder (IndAsig VACIO) for
// an empty cell of a connection block. Sessions that move together are linked
// into a ring by Siguiente.
struct TSesion {
  int32_t IndAsig;  // subject line; VACIO = placeholder
  int32_t IndNomAsg;
  int32_t IndGrupo;
  int32_t IndProfe;          // VARIOS = a set
  int32_t IndProfeElegido;   // member teacher chosen for a set
  int32_t IndProfeGuardado;  // kept by the generator while it searches
  int32_t IndAula;           // VARIOS = several
  int32_t IndAulaElegida;
  int32_t IndAulaGuardada;
  int32_t IndGrupoReasig;
  int32_t IndProfeReasig;
  int32_t IndAulaReasig;
  int32_t IndAsigProf;
  int32_t Siguiente;  // next member of the ring (itself when alone)
  uint8_t Marcas;     // MARCA_FIJA, MARCA_MARCADA, MARCA_BUSQUEDA
  int32_t Inicio;     // first cell, -1 when unplaced
  int8_t Duracion;    // length in half-slots
  int32_t NAlum;
  char Tipo;
  int16_t ColBloque;
  int16_t PosBloque;   // position inside the block, in units
  int16_t LongBloque;  // block length in units
  int16_t IdBloque;    // VACIO for a block of one unit
  char Edificio;
  int16_t NCon;
  int16_t NConFlex;
  int16_t NivelCon;
  uint8_t Disgregada;  // split out of its block
  uint8_t FilaConex;
  uint8_t ColConex;
  int32_t Emparejada;  // work flag of the regeneration

  bool operator==(const TSesion&) const = default;
};

// A free text fixed to a cell of a group's, teacher's or room's timetable.
struct TTextoCelda {
  int16_t Posicion;  // first cell; -1 = free slot
  int32_t IndProfe;  // VACIO when not on that entity's timetable
  int32_t IndGrupo;
  int32_t IndAula;
  char Texto[LINEAS_TEXTO_CELDA][LON_LINEA_TEXTO];

  bool operator==(const TTextoCelda&) const = default;
};

// A cell of a connection matrix.
struct TCeldaConex {
  int32_t IndAsig;  // VACIO = empty cell
  uint8_t Duracion;
  int16_t PosBloque;
  int16_t LongBloque;
  int16_t ColBloque;
  int16_t NCon;
  int16_t IdBloque;
  int32_t Inicio;
  int32_t IndSesion;
};

// A connection: a matrix of member lines (rows) by time units (columns).
// Lineas and Matriz are owned by the record and allocated on their own.
struct TConexion {
  Arreglo<int32_t> Lineas;  // member lines closed by -1, or null
  int32_t ColorFondo;
  int32_t EstiloFond;
  int32_t ColorFuent;
  int32_t TipoDistrib;          // 0 ordinary, 1 flexible, 2 flexible fixed by the user
  Arreglo<TCeldaConex> Matriz;  // (Filas + 1) x Columnas cells + 1, or null
  int32_t Filas;
  int32_t Columnas;
};

// A subjects-of-teachers row.
struct TAsigProf {
  int32_t Id;
  int32_t IndNomAsg;
  char Asig[LON_ABREV];
  char Nivel[LON_NIVEL];
  char Curso[LON_CURSO];
  int32_t IndProfes[NUM_PR];  // teacher slot of each PR column, VACIO = none
  char Pr[NUM_PR][LON_ABREV];
  int8_t NGr[NUM_PR];         // groups each teacher takes
  uint8_t NGrUsados[NUM_PR];  // groups already given by the generator
};

// A department planning row.
struct TAsigDepart {
  int32_t Id;
  uint8_t Marca;
  char Depart[LON_DEPART];
  int32_t IndNomAsg;
  char Asig[LON_ABREV];
  char Nivel[LON_NIVEL];
  char Curso[LON_CURSO];
  char NHoras[LON_NHORAS];
  char Sesi[LON_SESI];
  char Tipo;
  int32_t NGrupos;
  int32_t THoras;
  char TextoGrupos[LON_DEPART];
  uint8_t ProfIndeterminado;
  int32_t IndProfes[NUM_PR];
  char Pr[NUM_PR][LON_ABREV];
  int32_t NGr[NUM_PR];
  char Gr[NUM_PR][LON_GR];
};

// A comment attached to a group, teacher or room (one per entity).
struct TComentario {
  char Tipo;          // "P" teacher, "G" group, "A" room
  int32_t IdRecurso;  // the entity's Id; VACIO = free record
  char Texto[LON_COMENTARIO];
};

// ---------------------------------------------------------------------------
// The model

// The general parameters of a data set: the week grid, the cuts of the day,
// the daily limits of new teachers and the seven options. The model holds
// them as a base, so that the parameters dialog edits them as one value
// (entry/parametros.h) while the rest of the code reads m.Dias and the like.
struct ParametrosGenerales {
  int32_t Dias = 5;
  int32_t Horas = 6;
  int32_t Cortes[NUM_CORTES] = {0, 0, 0, 0, 0, 0};
  int32_t MaxHoras = 5;
  int32_t MinHoras = 2;
  int32_t MediasHoras = 0;
  int32_t PrGrAs = 0;
  int32_t ProfIndet = 0;
  int32_t AulaIndet = 0;
  int32_t ConexFlex = 0;
  int32_t MacrosPref = 0;
  int32_t NoNuevosNomasgProfGrupAula = 0;

  bool operator==(const ParametrosGenerales&) const = default;
};

struct Modelo : ParametrosGenerales {
  Modelo();
  ~Modelo();
  Modelo(const Modelo&) = delete;
  Modelo& operator=(const Modelo&) = delete;
  Modelo(Modelo&&) noexcept;
  Modelo& operator=(Modelo&&) noexcept;

  // Record arrays (null until ReservarMemoria).
  Arreglo<TNomAsg> ListaNomAsg;            // MaxNomAsg + 5
  Arreglo<TRecurso> ListaGrupos;           // MaxGrupos
  Arreglo<TRecurso> ListaProfes;           // MaxProfes
  Arreglo<TRecurso> ListaAulas;            // MaxAulas
  Arreglo<TAsig> ListaAsig;                // MaxAsig + 5
  Arreglo<TClaveAsig> ListaClavesAsig;     // null until key assignment
  Arreglo<TSesion> ListaSesiones;          // MaxSesiones + 5
  Arreglo<TTextoCelda> ListaTextosCelda;   // MaxTextosCelda
  Arreglo<TAsigProf> ListaAsigProf;        // MaxAsigProf + 5
  Arreglo<TAsigDepart> ListaAsigDepart;    // MaxAsigDepart + 5
  Arreglo<TComentario> ListaComentarios;   // MaxGrupos + MaxProfes + MaxAulas + 2
  Arreglo<TConexion> ListaConexiones;      // MAX_CONEXIONES + 2
  Arreglo<TConexion> ListaConexionesTrab;  // MAX_CONEXIONES + 2, key assignment's copy

  // Storage of the occupancy grids that TRecurso::Ocupacion points into:
  // only the first FilasPreparadas rows of each are written.
  Arreglo<int32_t> OcupacionGrupos;  // MaxGrupos x MAX_CELDAS
  Arreglo<int32_t> OcupacionProfes;  // MaxProfes x MAX_CELDAS
  Arreglo<int32_t> OcupacionAulas;   // MaxAulas x CAPAS_AULA x MAX_CELDAS
  // The grid of every entity whose row is not prepared: all cells empty; a
  // writer that does not mark its row (MarcarFilaRejilla) writes -1 only.
  Arreglo<int32_t> RejillaVacia;  // CAPAS_AULA x MAX_CELDAS

  char ComentarioDatos[LON_COMENTARIO_DATOS];
  char ComentarioSoluc[LON_COMENTARIO_DATOS];
  char TextoComentario[LON_COMENTARIO];  // exchange buffer of the comment routines

  // 1-based positions of each slot's row in its working table.
  int32_t OrdenNomAsg[MaxNomAsg];
  int32_t OrdenProfes[MaxProfes];
  int32_t OrdenGrupos[MaxGrupos];
  int32_t OrdenAulas[MaxAulas];
  int32_t OrdenAsigProf[MaxAsigProf];

  // The week grid and the options are the ParametrosGenerales the model
  // derives from; this flag is the run window's, not the parameters dialog's.
  int32_t SesionesMitadHora = 0;

  // Used-slot counters: highest used slot + 1.
  int32_t NumNomAsg = 0;
  int32_t NumGrupos = 0;
  int32_t NumProfes = 0;
  int32_t NumAulas = 0;
  int32_t NumAsig = 0;
  int32_t NumAsigProf = 0;
  int32_t NumAsigDepart = 0;
  int32_t NumTextosCelda = 0;
  int32_t UltimaSesion = 0;  // sessions are 0..UltimaSesion inclusive
  // Rows of the group, teacher and room grids (in that order) that may hold a
  // cell besides those of the entities in use: every row from
  // max(FilasRejilla, Num*) up is empty. The writers of the grids keep it
  // (MarcarFilaRejilla); VaciarRejillas clears those rows only.
  int32_t FilasRejilla[3] = {0, 0, 0};
  // Rows of the group, teacher and room grid storage that are prepared: the
  // entities below point to their row, those from here up to RejillaVacia.
  int32_t FilasPreparadas[3] = {0, 0, 0};

  // State flags of the data set.
  uint8_t HaySolucion = 0;
  uint8_t DatosModificados = 0;
  uint8_t SolucionModificada = 0;
  int32_t SesionesAlDia = 0;
  int32_t ClavesPendientes = 0;
  // The refusal key assignment last said (UTF-8), not said again while it
  // stands; empty once the keys are assigned.
  std::string RechazoClavesDicho;
  int32_t ComprobacionActiva = 0;
  int32_t HayErrores = 0;
  int32_t DatosAbiertos = 0;
  int32_t ReorganizarAutomat = 0;
  int32_t HacerComprobaciones = 0;
  // Signature of the data set; index 8 is the format letter it was read in.
  char FirmaDatos[LON_FIRMA] = "VARDES-VO.00E";

  // Solution-view markers, -1 for none.
  int32_t SesionEditada = -1;
  int32_t IndTextoEditado = -1;
  int32_t SesionActual = -1;
  int32_t IndTextoActual = -1;

  // Scratch of the ring operations: a stamp per session slot marks the
  // members of the ring being placed or removed (no allocation per call).
  Arreglo<uint32_t> MarcaAnillo;  // MaxSesiones + 5
  uint32_t SelloAnillo = 0;

  // --- helpers ---
  bool Reservado() const { return ListaAsig != nullptr; }
  // Meaningful cells of the week and of one day.
  int CeldasSemana() const { return Dias * Horas * 2; }
  int CeldasDia() const { return Horas * 2; }
  // A session unit in cells: an hour, or half an hour with MediasHoras.
  int UnidadSesion() const { return 2 - MediasHoras; }
  // The array, counter and capacity of one kind of entity.
  TRecurso* Lista(TipoRecurso t);
  const TRecurso* Lista(TipoRecurso t) const;
  int32_t& NumRecursos(TipoRecurso t);
  int32_t NumRecursos(TipoRecurso t) const;
  static int32_t MaxRecursos(TipoRecurso t);
};

// ---------------------------------------------------------------------------
// Allocation and clearing

// Allocates every array with its capacity, sets the grid defaults (5 days,
// 6 hours, no cuts, 5 and 2 hours per teacher and day) and clears the data
// (LimpiarDatos) and the placement (LimpiarSesiones with texts); of the grid
// storage only the first FILAS_REJILLA_INICIALES rows of each kind are
// prepared. Returns 1, or 0 when an allocation failed (then nothing stays
// allocated).
int ReservarMemoria(Modelo& m);
// The message a program shows when the model cannot be allocated.
inline constexpr const char* MENSAJE_SIN_MEMORIA = "MEMORIA INSUFICIENTE";
// A new model with every array allocated (ReservarMemoria). When memory runs
// out: null, and `error` (when given) holds MENSAJE_SIN_MEMORIA to show.
std::unique_ptr<Modelo> NuevoModelo(std::string* error = nullptr);
// Frees every array, grid, member list and cell matrix.
void LiberarMemoria(Modelo& m);
// Clears the whole data model in place; sessions and cell texts stay.
void LimpiarDatos(Modelo& m);
// Clears the placement: grids, sessions, per-teacher group counters, keys and
// the four markers; with textos non-zero also the cell texts.
void LimpiarSesiones(Modelo& m, int textos);
// LimpiarDatos and LimpiarSesiones with texts, the grids emptied once.
void LimpiarModelo(Modelo& m);
// A session as emptying leaves slot i: an unplaced ring of one (Siguiente = i)
// with every index unset.
TSesion SesionVacia(int i);
// A cell text as emptying leaves it: a free slot.
TTextoCelda TextoCeldaVacio();
// A line slot as emptying leaves it: free, every index unset, its
// availability all "." (as a never used slot).
TAsig LineaVacia();
// Zeroes every key record when the key array exists.
void LimpiarClavesAsig(Modelo& m);
// Empties every cell of the three kinds' grids: the rows that may hold one
// (FilasEnUso), the others being empty already.
void VaciarRejillas(Modelo& m);
// Rows of the kind's grid that may hold a cell: the entities in use and the
// rows written since the grids were last emptied, of those prepared.
int32_t FilasEnUso(const Modelo& m, TipoRecurso t);
// Rows of the kind's grid storage prepared when a model is allocated; the
// others are prepared as their entities come into use.
inline constexpr int32_t FILAS_REJILLA_INICIALES = 32;
// Prepares the kind's grid rows below `filas` (never above the capacity): each
// row not prepared yet is emptied and its entity's grid becomes that row.
void PrepararFilas(Modelo& m, TipoRecurso t, int32_t filas);
// Prepares the grid rows of the entities in use of the three kinds.
void PrepararRejillas(Modelo& m);
// Rows of the kind's grid storage that belong to entities in use and are
// prepared; a snapshot of the grids copies these.
int32_t FilasEntidades(const Modelo& m, TipoRecurso t);
// Notes that the grid of entity r (a record of the kind's array, or null)
// may now hold cells, preparing its row; every writer of a grid cell calls it
// before writing.
inline void MarcarFilaRejilla(Modelo& m, TipoRecurso t, const TRecurso* r) {
  if (!r) return;
  const TRecurso* lista = m.Lista(t);
  const int32_t fila = int32_t(r - lista) + 1;
  if (fila > m.FilasPreparadas[int(t) - 1]) PrepararFilas(m, t, fila);
  int32_t& n = m.FilasRejilla[int(t) - 1];
  if (fila > n) n = fila;
}

// ---------------------------------------------------------------------------
// Bounded accessors: null past the capacity (and for negative slots).

TAsig* DameAsig(Modelo& m, int i);
const TAsig* DameAsig(const Modelo& m, int i);
TSesion* DameSesion(Modelo& m, int i);
const TSesion* DameSesion(const Modelo& m, int i);
TClaveAsig* DameClaveAsig(Modelo& m, int i);  // also null without key array
const TClaveAsig* DameClaveAsig(const Modelo& m, int i);
TTextoCelda* DameTextoCelda(Modelo& m, int i);
const TTextoCelda* DameTextoCelda(const Modelo& m, int i);
// Cell (row r, column c) of connection n's matrix; row Filas (the mark row)
// is valid. Null without a matrix, for r > Filas or c >= Columnas.
TCeldaConex* DameCeldaConex(Modelo& m, int n, int r, int c);
const TCeldaConex* DameCeldaConex(const Modelo& m, int n, int r, int c);

// ---------------------------------------------------------------------------
// Queries and comments

// Which half-hour use the data set has: 1 a line's hours or patterns hold
// "\xBD"; 2 a placed session starts on an odd half-slot; 3 a cell text that
// would survive the free-text check sits on an odd half-slot; else 0.
// Changes nothing.
int UsaMediasHoras(const Modelo& m);

// Copies the comment of entity i of the kind into TextoComentario; 1 when found,
// 0 when not (the buffer is then empty). Later duplicates are cleared.
int ComentarioRecurso(Modelo& m, TipoRecurso t, int i);
// Stores TextoComentario as the comment of entity i; an empty buffer stores
// nothing (the entity's comment stays). Nothing is stored when every record
// is in use.
void GuardarComentario(Modelo& m, TipoRecurso t, int i);

// Palette colour for index i >= 0 (0x00BBGGRR): entry 2 + (i mod 23).
int32_t ColorPaleta(int i);
// The 26 palette entries.
extern const int32_t Paleta[26];

}  // namespace vardes
