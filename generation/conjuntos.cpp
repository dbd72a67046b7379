// Teacher sets (a line taught by any member of its subjects-of-teachers row)
// and the regrouping of a flexible connection's columns.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/colocacion.h"
#include "generation/cache.h"
#include "generation/generador.h"

namespace vardes {

namespace {

// The sessions that belong with s: those of its line, or those of its
// connection when the line has one (placeholders skipped).
std::vector<int32_t> Pertenecientes(const Modelo& m, int s) {
  std::vector<int32_t> v;
  const TSesion* ses = m.ListaSesiones.get();
  const int16_t con = ses[s].NCon;
  for (int i = 0; i <= m.UltimaSesion; ++i) {
    const TSesion& z = ses[i];
    if (!SesionReal(z)) continue;
    // A session without connection is matched by its line, one with connection by the connection
    // number, whatever its line. Either way s itself is in the result.
    if (con == int16_t(VACIO) ? z.IndAsig == ses[s].IndAsig : z.NCon == con) v.push_back(i);
  }
  return v;
}

bool LineaReal(int32_t l) {
  return l >= 0 && l < MaxAsig;
}

}  // namespace

// Gives each line taught by a set one member. Unplaced sessions first lose their earlier choice;
// then each line takes the member of its placed sessions or, without one, the first in row order
// with quota left who is not busy in the ring. A line that finds nobody is left without a choice,
// and the result is 1 all the same.
int Generador::ElegirProfesoresConjunto(int s, int /*intento*/) {
  TSesion* ses = M.ListaSesiones.get();
  if (s < 0 || s > M.UltimaSesion || !SesionReal(ses[s])) return 1;
  const std::vector<int32_t> propias = Pertenecientes(M, s);
  for (int32_t i : propias) {
    TSesion& z = ses[i];
    // Placed sessions keep their member, which is where `puesto` is found further down.
    if (z.Inicio >= 0) continue;
    // In a flexible connection the choice is renewed just for blocks equivalent to that of s.
    if (z.NConFlex != int16_t(VACIO) && !BloquesEquivalentes(M, i, s)) continue;
    if (z.IndAula == VARIOS) z.IndAulaElegida = VACIO;
    if (z.IndProfe == VARIOS) z.IndProfeElegido = VACIO;
  }
  for (int32_t i : propias) {
    TSesion& z = ses[i];
    if (IndiceReal(z.IndProfe, MaxProfes)) continue;
    // Also passes over sessions filled by an earlier turn of this loop, so a line with several
    // sessions uses up one unit of quota and not one for each session.
    if (z.IndProfe == VARIOS && z.IndProfeElegido != VACIO) continue;
    if (z.IndAsigProf < 0 || z.IndAsigProf >= MaxAsigProf) continue;
    const std::vector<int32_t>& linea = SesionesDeLinea(z.IndAsig);
    // A line already taught by a member on placed sessions keeps that member:
    // its placed sessions are on that teacher's grid and counted already.
    int32_t puesto = VACIO;
    for (int32_t k : linea)
      if (ses[k].Inicio >= 0 && IndiceReal(ses[k].IndProfeElegido, MaxProfes)) {
        puesto = ses[k].IndProfeElegido;
        break;
      }
    if (puesto != VACIO) {
      for (int32_t k : linea)
        if (ses[k].Inicio < 0) ses[k].IndProfeElegido = puesto;
      continue;
    }
    TAsigProf& fila = M.ListaAsigProf[z.IndAsigProf];
    for (int k = 0; k < NUM_PR; ++k) {
      const int32_t t = fila.IndProfes[k];
      if (!IndiceReal(t, MaxProfes)) continue;
      // A quota of 2 with 2 used shuts the member out; so does a quota of zero or less, since 0 >=
      // 0.
      if (fila.NGrUsados[k] >= uint8_t(std::max<int>(fila.NGr[k], 0))) continue;
      bool ocupado = false;
      // Follows the ring from the session after i back to i. `pasos` ends the walk if the links
      // never return there.
      for (int j = z.Siguiente, pasos = 0; j != i && j >= 0 && j <= M.UltimaSesion && pasos <= M.UltimaSesion;
           j = ses[j].Siguiente, ++pasos) {
        const TSesion& o = ses[j];
        // A ring member in the same real room ends the walk before its teacher is compared, so
        // both sessions may have the same one.
        if (IndiceReal(o.IndAula, MaxAulas) && o.IndAula == z.IndAula) break;
        if (o.IndProfe == t || o.IndProfeReasig == t || o.IndProfeElegido == t) {
          ocupado = true;
          break;
        }
      }
      if (ocupado) continue;
      z.IndProfeElegido = t;
      if (fila.NGrUsados[k] < 255) ++fila.NGrUsados[k];
      // The whole line gets the same teacher at once, not just session i.
      for (int32_t q : linea)
        if (ses[q].Inicio < 0) ses[q].IndProfeElegido = t;
      break;
    }
  }
  return 1;
}

// Rebuilds the used quotas from the placed sessions alone, whatever the counters held before. The
// first placed session of a line decides its member and its row; unplaced sessions of lines with
// no such member lose their choice, and then each line is counted once.
void Generador::RecontarMiembros() {
  TSesion* ses = M.ListaSesiones.get();
  // The member teaching each line on placed sessions.
  std::vector<int32_t> profeLinea(std::size_t(MaxAsig), VACIO);
  std::vector<int32_t> filaLinea(std::size_t(MaxAsig), -1);
  for (int i = 0; i <= M.UltimaSesion; ++i) {
    const TSesion& z = ses[i];
    if (!SesionReal(z) || z.IndProfe != VARIOS) continue;
    if (z.Inicio >= 0 && IndiceReal(z.IndProfeElegido, MaxProfes) && profeLinea[std::size_t(z.IndAsig)] == VACIO) {
      profeLinea[std::size_t(z.IndAsig)] = z.IndProfeElegido;
      filaLinea[std::size_t(z.IndAsig)] = z.IndAsigProf;
    }
  }
  for (int i = 0; i <= M.UltimaSesion; ++i) {
    TSesion& z = ses[i];
    if (SesionReal(z) && z.IndProfe == VARIOS && z.Inicio < 0 && profeLinea[std::size_t(z.IndAsig)] == VACIO)
      z.IndProfeElegido = VACIO;
  }
  for (int r = 0; r < MaxAsigProf; ++r)
    std::fill(std::begin(M.ListaAsigProf[r].NGrUsados), std::end(M.ListaAsigProf[r].NGrUsados), uint8_t(0));
  for (int l = 0; l < MaxAsig; ++l) {
    const int32_t t = profeLinea[std::size_t(l)];
    const int32_t r = filaLinea[std::size_t(l)];
    if (t == VACIO || r < 0 || r >= MaxAsigProf) continue;
    TAsigProf& fila = M.ListaAsigProf[r];
    int slot = -1;
    // Looks first for a slot of this teacher with quota left and then takes the teacher's first
    // slot even when full, because the line is already being taught. With the teacher in slots 0
    // and 1, quota 1 each, three lines count 2 in slot 0 and 1 in slot 1.
    for (int k = 0; k < NUM_PR && slot < 0; ++k)
      if (fila.IndProfes[k] == t && fila.NGrUsados[k] < uint8_t(std::max<int>(fila.NGr[k], 0))) slot = k;
    for (int k = 0; k < NUM_PR && slot < 0; ++k)
      if (fila.IndProfes[k] == t) slot = k;
    // The second search can go past the quota; stopping at 255 keeps the byte from wrapping to 0,
    // which would open the member again.
    if (slot >= 0 && fila.NGrUsados[slot] < 255) ++fila.NGrUsados[slot];
  }
}

// Copies the sessions of a flexible connection into its cell matrix, lets the service rearrange
// the matrix up to six times and writes each usable layout back over the same run of sessions.
// Returns 1 as soon as s, or one of the sessions just below it, holds another line or block
// position; otherwise 0.
int Generador::ReagruparConexion(int s) {
  if (Ajustes.ModoGeneracion != ModoPonerTodas || !Servicios.ReorganizarConexion) return 0;
  TSesion* ses = M.ListaSesiones.get();
  const int n = ses[s].NConFlex;
  if (n == int16_t(VACIO) || n <= 0 || n >= MAX_CONEXIONES) return 0;
  const TConexion& con = M.ListaConexiones[n];
  if (con.TipoDistrib == 2 || !con.Matriz || con.Filas <= 0) return 0;

  int cuenta = 0, menor = -1;
  for (int i = 0; i <= M.UltimaSesion; ++i) {
    const TSesion& z = ses[i];
    if (z.NConFlex != n) continue;
    // Rewriting placed sessions would leave their grid entries naming other
    // sessions: a connection with placed blocks is not regrouped.
    if (z.Inicio >= 0) return 0;
    ++cuenta;
    if (menor < 0) menor = i;
    TCeldaConex* celda = DameCeldaConex(M, n, z.FilaConex, z.ColConex);
    if (!celda) return 0;
    celda->IndAsig = z.IndAsig;
    celda->Duracion = uint8_t(z.Duracion);
    celda->PosBloque = z.PosBloque;
    celda->LongBloque = z.LongBloque;
    celda->ColBloque = z.ColBloque;
    celda->IdBloque = z.IdBloque;
    if (z.IdBloque != int16_t(VACIO)) return 0;
    celda->Inicio = z.Inicio;
    celda->IndSesion = i;
  }
  if (cuenta == 0) return 0;
  // The sessions of the connection must be one consecutive run.
  for (int i = menor; i < menor + cuenta; ++i)
    if (i > M.UltimaSesion || ses[i].NConFlex != n) return 0;

  // Stays the original copy through all attempts: IndSesion in the cells refers to the places the
  // sessions had here, even after `ses` has been rewritten.
  const std::vector<TSesion> apartadas(ses + menor, ses + menor + cuenta);
  const int filas = con.Filas;
  // Taken from s downwards, the direction in which Siguiente runs within a column.
  std::vector<std::pair<int32_t, int16_t>> antes;
  for (int k = 0; k < filas && s - k >= 0; ++k) antes.push_back({ses[s - k].IndAsig, ses[s - k].PosBloque});

  for (int intento = 0; intento < 6 && Servicios.ReorganizarConexion(M, n); ++intento) {
    int columnas = 0;
    for (int f = 0; f < filas; ++f)
      for (int c = 0; c < con.Columnas; ++c) {
        const TCeldaConex* celda = DameCeldaConex(M, n, f, c);
        if (celda && LineaReal(celda->IndAsig)) columnas = std::max(columnas, c + 1);
      }
    // The layout must fill the run exactly, as it is written in place: with 3 rows and 12 sessions
    // it needs 4 columns, while 5 would take 15 sessions and overwrite others.
    if (columnas * filas != cuenta) continue;
    bool valida = true;
    std::vector<TSesion> nuevas;
    nuevas.reserve(std::size_t(cuenta));
    for (int c = 0; c < columnas && valida; ++c)
      for (int f = 0; f < filas; ++f) {
        const TCeldaConex* celda = DameCeldaConex(M, n, f, c);
        TSesion z;
        if (celda && celda->IndSesion >= menor && celda->IndSesion < menor + cuenta) {
          z = apartadas[std::size_t(celda->IndSesion - menor)];
        } else if (celda && !LineaReal(celda->IndAsig)) {
          // An empty cell: a placeholder of the connection.
          z = apartadas[0];
          // The copy brings the connection's own fields; whatever names a line, group, teacher or
          // room is emptied.
          z.IndAsig = z.IndNomAsg = z.IndGrupo = z.IndProfe = z.IndProfeElegido = z.IndAula = z.IndAulaElegida =
              z.IndGrupoReasig = z.IndProfeReasig = z.IndAulaReasig = VACIO;
          z.Duracion = 0;
          z.PosBloque = 0;
          z.LongBloque = 1;
          z.IdBloque = int16_t(VACIO);
        } else {
          // A cell with a real line but no session of the run cannot be rebuilt. `ses` is still
          // untouched by this attempt, so the next one can follow.
          valida = false;
          break;
        }
        z.FilaConex = uint8_t(f);
        z.ColConex = uint8_t(c);
        z.Inicio = -1;
        nuevas.push_back(z);
      }
    if (!valida) continue;
    for (int c = 0; c < columnas; ++c)
      for (int f = 0; f < filas; ++f) {
        const int i = menor + c * filas + f;
        ses[i] = nuevas[static_cast<std::size_t>(std::ptrdiff_t{c} * filas + f)];
        // Closes each column into a ring: with menor 10 and 3 rows, column 1 is sessions 13 to 15,
        // linked 13 to 15, 15 to 14 and 14 to 13.
        ses[i].Siguiente = f == 0 ? menor + c * filas + filas - 1 : i - 1;
      }
    // The indices now stand for other sessions, so what the cache worked out from the old order
    // must go before anyone reads it.
    C->sesionesHechas = false;
    C->NuevasAnclas();
    for (int k = 0; k < int(antes.size()); ++k)
      if (ses[s - k].IndAsig != antes[std::size_t(k)].first || ses[s - k].PosBloque != antes[std::size_t(k)].second)
        return 1;
  }
  return 0;
}

}  // namespace vardes
