#pragma once
// The automatic organizer's memory: the course loaded from the data folder (its
// subjects, its types and one record per student), the run arrays built before
// each run (per subject the students of every division and group and the
// connection values of every cell, per student row its group and, per subject,
// its division and connection value), and the checks and connection rules that
// read them. A cell is (subject s, division d, group g); row d = NDIV of a
// subject holds the students who take it without a division.
#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "organizer/tablas.h"

namespace vardes::grupos {

// ---------------------------------------------------------------- numbering

// The three numbering alphabets of groups, divisions and connections.
enum class Alfabeto : int { Mayusculas = 0, Numeros = 1, Minusculas = 2 };
inline constexpr int LETRAS_ALFABETO = 62;
const std::string& LetrasDe(Alfabeto a);
// The alphabet of a choice 0, 1, 2; any other value gives `porDefecto`.
Alfabeto AlfabetoDeIndice(int indice, Alfabeto porDefecto);
// Index of a letter code by its position in the alphabet: one character gives
// 0..61, two characters 62 and up (connections past the 62nd); -1 when empty or
// not in the alphabet.
int LeerLetra(std::string_view texto, Alfabeto a);
// The code of an index (-1 gives ""); indexes past 61 take two characters.
std::string EscribirLetra(int indice, Alfabeto a);
// The name of group `indice` (0 on, below LETRAS_ALFABETO) in a numbering, no
// two of them alike but for letter case, as the generator tells groups apart
// by name: "A,B,C ..." gives A .. Z, then AA, AB ...; "a,b,c ..." the same in
// small letters; "1,2,3 ..." 1, 2 ... 62. -1 gives "".
std::string NombreGrupo(int indice, Alfabeto a);
// The index a group's name stands for in a numbering: its own names, and the
// single characters of the numbering's alphabet that earlier versions wrote
// (group 27 "a" in "A,B,C ...", group 10 "0" in "1,2,3 ..."); -1 otherwise.
int IndiceGrupo(std::string_view nombre, Alfabeto a);

struct Numeracion {
  Alfabeto Grupos = Alfabeto::Mayusculas;
  Alfabeto Divisiones = Alfabeto::Minusculas;
  Alfabeto Conexiones = Alfabeto::Minusculas;
  bool operator==(const Numeracion&) const = default;
};

// The numbering a course's stored names are written in: the alphabet that
// writes most of them as they are (groups below `grupos` by NombreGrupo, with
// `esGrupo`; division and connection codes by EscribirLetra otherwise), and of
// those the one that gives them the smallest indexes ("a" is group 0 in
// "a,b,c ...", 26 in "A,B,C ..."); `porDefecto` when there are no names or it
// does as well.
Alfabeto AlfabetoDeNombres(const std::set<std::string>& nombres, bool esGrupo, int grupos, Alfabeto porDefecto);

// ---------------------------------------------------------------- loaded records

struct RegCurso {
  std::string ABREV;
  int NGRUP = 0;
  int MAXALUM = 0;
  std::array<int, NUM_GRUPOS_MAX> NMAXAL{};  // 0: no own maximum
};

struct RegAsigCur {
  std::string ASIG;
  int NDIV = 0, MAXALUM = 0, NPROF = 0, BLOPT = 0, NASALUM = 0;
  std::array<int, NUM_GRUPOS_MAX> NMAXAL{};
};

struct RanuraTipo {
  std::string ASIG;  // empty: a free slot
  int DIV = -1, CON = -1;
  bool Busqueda = false;  // the subject took part in the search (saved types only)
};

// A type, or one student of a type in group (NALUM 1).
struct RegTipo {
  int NUMERO = -1;
  int NALUM = 0;
  int GRUPO = -1;
  char OPCION = 0;
  bool REPITE = false;
  bool SELEC = false;
  std::array<RanuraTipo, NUM_ASIG> R;
};

// ---------------------------------------------------------------- run arrays

struct ClavAsig {
  int NDIV = 0;
  int NGRUP = 0;
  int Utiles = 0;                // divisions usable by the search
  std::vector<int> Alumnos;      // cell (d, g) at d * NGRUP + g, d = 0..NDIV
  std::vector<int> PorDivision;  // d = 0..NDIV, all groups
  int Total = 0, Objetivo = 0;   // students of the subject; target per division
  int Siguiente = -1;            // next subject of the option block's ring
  int ProfNecesarios = 0;
  std::vector<int> Fijada, Trabajo, Marcas;  // connection values per cell, -1 none
  // Before a repair run, the connection each cell's students placed before came
  // with, which the run keeps: a letter's index, SIN_CONEXION, or CLASE_NUEVA
  // for a cell none of them is in (the only kind in a run that places everybody).
  std::vector<int> Letra;
  std::vector<unsigned> Visto;  // scratch: cells stamped with DatosOrganizador::Sello

  int Celda(int d, int g) const { return d * NGRUP + g; }
};

inline constexpr int CLASE_NUEVA = -1;
inline constexpr int SIN_CONEXION = -2;

struct ClavCurso {
  int NGRUP = 0;
  std::vector<int> AlumnosGrupo;
  std::vector<std::array<int, 10>> Opciones;  // students of option "A".."J" per group
  int NAsig = 0;
  int Total = 0, Objetivo = 0;  // students of the course; target per group
};

struct RanuraFila {
  int Asig = -1;  // subject of the course, -1 none
  int DIV = -1, CON = -1;
};

// One student in the run.
struct FilaAlumno {
  int Tipo = -1;    // type number, -1 none
  int Origen = -1;  // the type-in-group record it comes from
  int NALUM = 0;
  bool Fija = false;
  int GRUPO = -1;
  char OPCION = 0;
  bool REPITE = false;
  bool SELEC = false;
  std::array<RanuraFila, NUM_ASIG + 1> R;
};

// A batch of students of one type to be placed, or of displaced students.
struct RanuraNodo {
  int Asig = -1;
  int NuevaDiv = -1, NuevaCon = -1, AntDiv = -1, AntCon = -1;
};
struct NodoArbol;
using NivelArbol = std::vector<NodoArbol>;
struct NodoArbol {
  int Tipo = -1;  // -1 free, -2 end of the level
  int Cuenta = 0;
  char OPCION = 0;
  bool REPITE = false;
  int GrupoAnt = -1, GrupoNuevo = -1;
  std::vector<RanuraNodo> R;
  std::vector<NivelArbol> Hijo;  // the level of the students it displaces: none or one
};
inline constexpr int TIPO_LIBRE = -1;
inline constexpr int FIN_NIVEL = -2;

struct DatosOrganizador {
  RegCurso Curso;
  std::vector<std::string> NombresAsig;  // ABREV of nomasg.dbf
  std::vector<RegAsigCur> Asignaturas;
  std::vector<RegTipo> Tipos;
  std::vector<RegTipo> TiposEnGrupos;  // one per student
  int RanurasTipos = 0;                // slots in use by the types

  // The run arrays.
  std::vector<ClavAsig> Clav;
  ClavCurso CCurso;
  std::vector<FilaAlumno> Filas;
  int Ranuras = 0;                        // slots in use by the rows
  std::vector<std::vector<char>> Juntas;  // subjects s and t taken together by some student
  // Cells marked by the last propagations (subject, cell), and whether marks were
  // also written wholesale since the list was last cleared.
  std::vector<std::pair<int, int>> Marcadas;
  bool MarcasSucias = false;
  // Subjects whose working values may differ from their committed ones.
  std::vector<char> TrabajoDistinto;
  // Before a repair run: the connections (Letra) that classes of more than one
  // option block came with; a student takes no two classes of one of them.
  std::set<int> LetrasEnVariosBloques;
  std::vector<std::array<int, 3>> Pila;  // scratch of the propagation
  unsigned Sello = 0;                    // the stamp of the cells a walk of the links has seen

  int NGRUP() const { return Curso.NGRUP; }
  int NDIV(int s) const { return Clav[static_cast<std::size_t>(s)].NDIV; }
  ClavAsig& C(int s) { return Clav[static_cast<std::size_t>(s)]; }
  const ClavAsig& C(int s) const { return Clav[static_cast<std::size_t>(s)]; }
  const RegAsigCur& A(int s) const { return Asignaturas[static_cast<std::size_t>(s)]; }
  int AsigDe(std::string_view asig) const;  // BuscarAsigCur: the course's subject of that code, -1
  void CambiaTrabajo(int s) { TrabajoDistinto[static_cast<std::size_t>(s)] = 1; }
  void CambiaTodoTrabajo() { std::fill(TrabajoDistinto.begin(), TrabajoDistinto.end(), 1); }
};

// Sizes the run arrays of every subject and of the course for NGRUP groups:
// students 0, connection values and marks -1, option-block rings closed. The
// student counts and totals are left to the caller.
void AsignarMatrices(DatosOrganizador& d);

// ---------------------------------------------------------------- checks
// Each passes (true) or refuses; the relaxation switches are 0 (strict) or 1.

// The group takes `cuenta` more students: within the course's maximum (or the
// group's own, when set and smaller) and, at k = 0, within the target per group.
bool CabeEnGrupo(const DatosOrganizador& d, int g, int k, int cuenta);
// Options "A".."J" kept apart: a group takes a letter it already has, or any
// letter while it has none (always with separation off at k = 1).
bool ComprobarOpcion(const DatosOrganizador& d, int g, char letra, bool separar, int k);
// At 0: a division already used goes only to groups that use it.
bool DivisionDelGrupo(const DatosOrganizador& d, int s, int dv, int g, int sw);
// At 0: a group uses one division of a subject.
bool DivisionUnica(const DatosOrganizador& d, int s, int dv, int g, int sw);
// The division takes `cuenta` more students: within the subject's maximum (or its
// maximum for the group, when set and smaller) and, at k = 0, within its target.
bool CabeEnDivision(const DatosOrganizador& d, int s, int dv, int g, int k, int cuenta);
// Unless all relaxed: at most one subject of the block has students of the group.
bool ComprobarBloque(const DatosOrganizador& d, int s, int dv, int g, int a, int b, int k);
// Unless all relaxed: value c keeps the values of the earlier groups as many as
// min(NASALUM, NDIV, g + 1).
bool ComprobarConexion(const DatosOrganizador& d, int s, int dv, int g, int c, int a, int b, int k);

// Marks with `marca` every cell linked to (s, dv, g) by the working value
// `valor`; returns the number of cells marked.
int PropagarConexion(DatosOrganizador& d, int s, int dv, int g, int valor, int marca);
// Teachers each subject needs: the most divisions sharing one committed value.
void ContarProfesores(DatosOrganizador& d);
// The connected components of the committed values, numbered from 0 in subject,
// ring, division and group order, as marks (a cell linked to nothing: -1); the
// working values become the committed ones. Returns how many there are.
int NumerarComponentes(DatosOrganizador& d);
// The connections a stopped run was building, numbered from 0 as marks: one per
// option block and committed value, in subject and value order of first
// appearance. Returns how many there are.
int NumerarPorBloque(DatosOrganizador& d);
// Before a repair run: committed values become the components' numbers, and
// every row slot takes the number of its cell.
void PrepararConexiones(DatosOrganizador& d);
// The connection each class of the placed students came with (Letra), taken
// from the committed values as loaded, before PrepararConexiones numbers them.
void GuardarLetras(DatosOrganizador& d);
// Then, once the teachers are counted on those numbers: the connections the
// classes came with (Letra) of each option block take the run's values 0, 1,
// ... again, the smallest that no connection they meet (in a group, or in a
// division across groups) has taken, so that a block placed with its NASALUM
// values gets them back and new students can join its classes; a class that
// came without a connection has no value.
void ValoresDeRecolocacion(DatosOrganizador& d);

// Value c for (s, dv, g) in the proposal `div`/`con` of the node's slots: 1
// accepted (kept in the working values), -1 refused (teachers or a block
// conflict), -2 the value cannot be used here.
int AsignarConexion(DatosOrganizador& d, const NodoArbol& nodo, const std::vector<int>& div,
                    const std::vector<int>& con, int s, int dv, int g, int c);
bool ConflictoConexion(const DatosOrganizador& d, int s, int dv, int t, int g, bool marcado);

}  // namespace vardes::grupos
