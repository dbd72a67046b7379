#pragma once
// Working tables and caches of a run, private to the engine's units.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/modelo.h"

namespace vardes {

// The codes of a candidate string in the order their cells are tried, one bit
// each; 0 for any other code.
inline uint8_t BitCodigoCandidato(char c) {
  switch (c) {
    case 'o':
      return 1;
    case '.':
      return 2;
    case 'a':
      return 4;
    case 'd':
      return 8;
    case 'p':
      return 16;
    case 'x':
      return 32;
    default:
      return 0;
  }
}

struct CachesGenerador {
  CachesGenerador();
  void Invalidar();

  // Week strings that depend only on the data: the line's own availability
  // with its code merged in; each entity's availability with its code written
  // over it (marks included); the combined candidate string of a line.
  // The strings are left uninitialised (their "hecho" flag says which are
  // made), so that only the pages of the lines and entities in use are ever
  // touched.
  using Semana = std::array<char, MAX_CELDAS>;
  std::unique_ptr<Semana[]> prefLinea, candLinea;
  std::vector<uint8_t> hechoPrefLinea, hechoCandLinea;
  // For each line and day, the codes its candidate string holds that day (a
  // bit per code, BitCodigoCandidato).
  std::vector<std::array<uint8_t, MAX_DIAS>> codigosDiaLinea;
  std::vector<int8_t> especLinea;  // -1 unknown, 0 no special clauses, 1 some
  std::array<std::unique_ptr<Semana[]>, 3> cuadroRec;
  std::array<std::vector<uint8_t>, 3> hechoRec;
  std::array<std::vector<int8_t>, 3> especRec;
  // Per teacher: weekly load and unusable days (-1 not computed); per group
  // its weight factor.
  std::vector<int32_t> cargaProfe, diasInutiles, factorGrupo;
  // Sessions of each line, and candidate rooms of each line's room patterns.
  std::vector<std::vector<int32_t>> sesionesLinea;
  bool sesionesHechas = false;
  std::vector<std::vector<int32_t>> aulasLinea;
  std::vector<uint8_t> hechoAulasLinea;

  // TablaAulasBloque: teacher using each room in the block being checked
  // (valid while its stamp is the current check's), seat margin and load
  // (valid while their stamp is the current room choice's).
  std::vector<int32_t> aulaProfe, aulaMargen, aulaCarga;
  std::vector<uint32_t> selloAulaProfe, selloAulaEleccion;
  uint32_t selloBloque = 1, selloEleccion = 1;  // stamps start below them
  // AlumnosProfesor, and the teachers given a value by the last placing check.
  std::vector<int32_t> alumnosProfe;
  std::vector<int32_t> alumnosTocados;
  // Block anchor (PrimeraDelBloque) of each session, valid while its stamp is
  // selloAnclas: the rings do not change inside one block's search, except
  // by a connection regrouping, which takes a new stamp.
  std::vector<int32_t> ancla;
  std::vector<uint32_t> selloAncla;
  uint32_t selloAnclas = 1;
  bool anclasActivas = false;  // only inside ColocaSesion
  void NuevasAnclas() {
    if (++selloAnclas == 0) {
      std::fill(selloAncla.begin(), selloAncla.end(), 0u);
      selloAnclas = 1;
    }
  }
  // Lines that already have their incident in this run.
  std::vector<uint8_t> incidenciaLinea;
};

}  // namespace vardes
