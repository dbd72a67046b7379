#pragma once
// Edits of the week grid of a data set that may hold a timetable: one hour
// inserted into or deleted from every day, or one whole day inserted or
// deleted. Everything indexed by cell moves with its cell (the availability
// strings and preference codes of groups, teachers, rooms and subject lines,
// cuts of the day, placed sessions, free cell texts, and, when the settings
// are given, the hour labels, day names and cell labels of the timetables);
// what lay in a deleted hour or day is dropped (and named: the sessions
// freed, the preference clauses taken out); then the sessions are rebuilt
// keeping the positions just written.
//
// A block of sessions that the edit would tear apart (some members before the
// edited hour, some in it or after it) is first split into one-session blocks
// (the parallel sessions of a connection keep running together), so that only
// the sessions in a deleted hour are lost, never a whole block.
#include <functional>
#include <string>
#include <vector>

#include "core/cambio_semana.h"
#include "core/modelo.h"
#include "core/numeracion.h"

namespace vardes {
struct Configuracion;
struct Preparacion;
}  // namespace vardes

namespace vardes::setup {

// Sessions that were placed before an edit and are not afterwards.
struct SesionLiberada {
  int32_t Linea;     // subject line (slot in ListaAsig)
  int32_t Sesiones;  // how many of its sessions were freed
};

// The headings of what an edit took out.
inline constexpr const char* kTituloLiberadas = "Sesiones que han quedado sin colocar:";
inline constexpr const char* kTituloClausulas = "Condiciones de preferencia quitadas (su día o su hora ya no existe):";

struct ResultadoEstructura {
  bool Cambiado = false;   // the grid changed (false: at a limit, nothing done)
  bool Regenerado = true;  // the rebuild of the sessions succeeded
  std::vector<SesionLiberada> Liberadas;
  std::vector<ClausulaQuitada> ClausulasQuitadas;
  // Lines whose pieces, side by side again across a deleted hour, could not
  // be made one block again (no block of the line's pattern is that long).
  std::vector<int32_t> SinUnir;
  // One line per line with freed sessions ("MAT 1A ANA: 2"), one per clause
  // taken out ("Profesor ANA: Xx(2,3)"), and both under their headings as
  // one text (UTF-8; empty when nothing was taken out).
  std::vector<std::string> LineasLiberadas(const Modelo& m) const;
  std::vector<std::string> LineasClausulas() const;
  std::string Texto(const Modelo& m) const;
};

// A placed block of several hours that inserting or deleting an hour tears
// apart: its line and the cell where it starts.
struct BloquePartido {
  int32_t Linea;
  int32_t Inicio;
  bool operator==(const BloquePartido&) const = default;
};
// The blocks inserting (or deleting) hour `a` (from 0) would split: each of
// their sessions becomes a class of its own, an inserted hour between them.
std::vector<BloquePartido> BloquesPartidos(const Modelo& m, int a, bool insertar);
// "MAT 1A PEP, LUNES (2.0)" for each (UTF-8); `dia` names a day.
std::vector<std::string> LineasPartidos(const Modelo& m, const std::vector<BloquePartido>& v,
                                        const std::function<std::string(int)>& dia);

// What deleting hour (or day) `a` (from 0) takes out, told before it is
// done: the placed sessions that start in it (a block across it loses only
// those), the free cell texts in it and the preference clauses whose day or
// hours were only it. Empty at a limit, where the deletion does nothing.
struct PlanEliminar {
  std::vector<int32_t> Sesiones;
  std::vector<int32_t> Textos;
  std::vector<ClausulaQuitada> Clausulas;
  bool Vacio() const { return Sesiones.empty() && Textos.empty() && Clausulas.empty(); }
};
PlanEliminar PlanearEliminarHora(const Modelo& m, int a);
PlanEliminar PlanearEliminarDia(const Modelo& m, int a);

// `a` counts from 0. Inserting accepts 0..Horas (Dias), the last appending;
// deleting accepts 0..Horas-1 (Dias-1). At a limit (20 hours, 7 days, the
// only hour or day, an index out of range) nothing changes.
ResultadoEstructura InsertarHora(Modelo& m, Preparacion& p, TrabajoNumeracion& t, int a, Configuracion* c = nullptr);
ResultadoEstructura EliminarHora(Modelo& m, Preparacion& p, TrabajoNumeracion& t, int a, Configuracion* c = nullptr);
ResultadoEstructura InsertarDia(Modelo& m, Preparacion& p, TrabajoNumeracion& t, int a, Configuracion* c = nullptr);
ResultadoEstructura EliminarDia(Modelo& m, Preparacion& p, TrabajoNumeracion& t, int a, Configuracion* c = nullptr);

// The number of cell-text slots in use, counted over every slot.
int ContarTextosCelda(const Modelo& m);

}  // namespace vardes::setup
