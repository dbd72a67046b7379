#pragma once
// Numbering and difficulty order: every subject line gets a difficulty value
// and the lines are sorted by it in ascending order, so that stacking makes
// the sessions of the easiest lines first and the most difficult lines own
// the highest session indices (the generation places from the top down).
//
// Numbering also owns the run-wide work arrays of the generation: it
// allocates and zeroes them, has the pre-generation checks fill them (through
// the Comprobador interface) and leaves them allocated for the run.
#include <cstdint>
#include <vector>

#include "core/claves.h"
#include "core/modelo.h"

namespace vardes {

// One subject line in the stacking order.
struct TOrdenAsig {
  int32_t Linea;   // subject-line slot
  int32_t Celdas;  // half-slots left available by its combined availability
  float Dificultad;
};

// One room's record in the generation's room table (contents belong to the
// generation; numbering sizes and zeroes it).
struct TTrabajoAula {
  int32_t Profe;
  int32_t Margen;
  int32_t Carga;
};

// The arrays of numbering. The first six stay for the generation run; the
// load arrays live only during numbering; OrdenAsig lives until stacking.
struct TrabajoNumeracion {
  std::vector<TTrabajoAula> TrabajoAulas;  // NumAulas
  std::vector<int32_t> TrabajoProfes;      // NumProfes
  std::vector<int32_t> HorasClaseProfe;    // NumProfes, half-slots
  std::vector<int32_t> HorasClaseGrupo;    // NumGrupos
  std::vector<int32_t> HorasClaseAula;     // NumAulas
  std::vector<uint8_t> NivelPondGrupo;     // NumGrupos
  std::vector<float> CargaGrupo;           // NumGrupos + 5: load / available half-slots
  std::vector<float> CargaProfe;           // NumProfes + 5
  std::vector<float> CargaAula;            // NumAulas + 5
  std::vector<float> CargaConex;           // 1000: member lines of each connection
  std::vector<TOrdenAsig> OrdenAsig;       // NumAsig

  // Frees every array.
  void Liberar();
  // Frees the four load arrays.
  void LiberarCargas();
};

// The pre-generation checks as numbering calls them. An implementation
// validates the data (writing the error list), runs a fresh key assignment and
// fills HorasClase*, OrdenAsig (Linea, Celdas), CargaConex and, when its
// warnings run, CargaGrupo, CargaProfe and CargaAula (CargasNumeracion does
// the part that needs no error list). Returns 1 to go on, 0 to stop.
struct Comprobador {
  virtual ~Comprobador() = default;
  virtual int Comprobaciones(Modelo& m, Preparacion& p, TrabajoNumeracion& t) = 0;
};

// The numbers numbering needs, without any check: a fresh key assignment
// (ClavesPendientes set around it and left set afterwards, so that the next
// key assignment recomputes), the class load of every used group, teacher and
// room, each line's available half-slots and each connection's member count.
// Returns 0 when the key assignment fails, else 1.
int CargasNumeracion(Modelo& m, Preparacion& p, TrabajoNumeracion& t);

// The class load in half-slots of every used group, teacher and room below
// their counters (HorasRecurso of each), in one pass over the lines.
void HorasClaseTodas(const Modelo& m, TrabajoNumeracion& t);

// NivelPondGrupo of every group (CargaPonderadaGrupo with the group's class
// load as divisor), in one pass over the lines.
void NivelesPonderados(const Modelo& m, TrabajoNumeracion& t);

// The checks reduced to CargasNumeracion: used when no Comprobador is given.
struct ComprobadorBasico : Comprobador {
  int Comprobaciones(Modelo& m, Preparacion& p, TrabajoNumeracion& t) override { return CargasNumeracion(m, p, t); }
};

// Numbers and sorts the subject lines (OrdenAsig ascending by difficulty).
// Runs the key assignment and the checks (`comprobador`, or ComprobadorBasico
// when null). Returns 1 when OrdenAsig is ready; 0 when the key assignment or
// the checks fail (every array is freed) or memory runs out ("EN NUMERAR n").
int Numerar(Modelo& m, Preparacion& p, TrabajoNumeracion& t, Comprobador* comprobador = nullptr);

// The pattern term of line i's difficulty, from its key record; only session
// lengths count as lengths (the marks '(' ')' '.' do not).
float DificultadSesiones(const Modelo& m, int i);

// Compare and swap callbacks of the difficulty sort: +1 when record i must
// come after record j (greater difficulty), -1 before, 0 equal.
int CompararDificultad(const TrabajoNumeracion& t, int i, int j);
void IntercambiarOrdenAsig(TrabajoNumeracion& t, int i, int j);

}  // namespace vardes
