/*
 * Turns a cell of a shown timetable into a session index and applies the hand edit to that
 * session's whole ring, so linked sessions never end up in different states. SesionEnCelda is the
 * gate for the cell edits: it yields -1 for anything unusable, and they then return without
 * touching the model. Taking a block out also lowers the teacher-set counters, which PasoMiembro
 * steps from the member each session has chosen. Cell texts live in a fixed array of records,
 * where position -1 means free. Edits that change the timetable raise SolucionModificada; the
 * counter steps, SoltarFijada and the record helpers leave that to their caller.
 */
#include "generation/edicion.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/colocacion.h"
#include "generation/anillo.h"
#include "generation/bloques.h"

namespace vardes {

namespace {

constexpr int16_t kSinConexion = static_cast<int16_t>(VACIO);

// The cell index of day and slot, -1 outside the week.
int CeldaDe(const Modelo& m, int dia, int franja) {
  // The slot needs its own check: with 20 slots a day, day 2 slot 3 is cell 43, but day 1 slot 20
  // would come out as 40, the first cell of day 2.
  if (dia < 0 || dia >= m.Dias || franja < 0 || franja >= m.CeldasDia()) return -1;
  return dia * m.CeldasDia() + franja;
}

// Callers index m.Lista(tipo) right after this, so it fails while the model has no storage
// reserved. The bound is the list's capacity, so an unused record passes; TextoLibreEn tests the
// Id for that.
bool EntidadValida(const Modelo& m, TipoRecurso tipo, int entidad) {
  if (!m.Reservado()) return false;
  switch (tipo) {
    case TipoRecurso::Grupo:
    case TipoRecurso::Profe:
    case TipoRecurso::Aula:
      return entidad >= 0 && entidad < Modelo::MaxRecursos(tipo);
  }
  return false;
}

// The session at the cell of a shown timetable (a room's first layer), -1 none.
int SesionEnCelda(const Modelo& m, TipoRecurso tipo, int entidad, int dia, int franja) {
  const int celda = CeldaDe(m, dia, franja);
  if (celda < 0 || !EntidadValida(m, tipo, entidad)) return -1;
  const int32_t s = m.Lista(tipo)[entidad].Ocupacion[celda];
  // Entries past the last session count as empty too, so callers can index ListaSesiones with any
  // result that is not negative.
  return s >= 0 && s <= m.UltimaSesion ? s : -1;
}

// Sets or clears one flag bit on every member of s's ring.
void BitAnillo(Modelo& m, int s, uint8_t bit, bool valor) {
  anillo::Recorrer(m, s, [&](int i) {
    uint8_t& f = m.ListaSesiones[i].Marcas;
    f = valor ? uint8_t(f | bit) : uint8_t(f & ~bit);
  });
}

// Flags of every member of s's ring := (flags AND in-search mark) OR bit.
void EstadoAnillo(Modelo& m, int s, uint8_t bit) {
  anillo::Recorrer(m, s, [&](int i) {
    uint8_t& f = m.ListaSesiones[i].Marcas;
    // With bit 0 this clears both the fixed and the marked flag, which is how HorarioEntidad
    // passes on the state "not set".
    f = uint8_t((f & MARCA_BUSQUEDA) | bit);
  });
}

// Switches `bit` on the block at the cell after clearing `otro` on it.
void Cambiar(Modelo& m, TipoRecurso tipo, int entidad, int dia, int franja, uint8_t bit, uint8_t otro) {
  const int s = SesionEnCelda(m, tipo, entidad, dia, franja);
  if (s < 0) return;
  // Switching the other flag off here, rather than through the other toggle,
  // ends for a block that carries both flags (it is left with neither).
  if (m.ListaSesiones[s].Marcas & otro) BitAnillo(m, s, otro, false);
  // The new value is read from s alone and written to the whole ring, so members that differed
  // before end up equal.
  BitAnillo(m, s, bit, (m.ListaSesiones[s].Marcas & bit) == 0);
  m.SolucionModificada = 1;
}

// Every block of the entity's timetable gets the state `bit` of the block at the cell.
void HorarioEntidad(Modelo& m, TipoRecurso tipo, int entidad, int dia, int franja, uint8_t bit) {
  const int s = SesionEnCelda(m, tipo, entidad, dia, franja);
  if (s < 0) return;
  // Read once before the loop, because the loop also rewrites the block it comes from.
  const uint8_t valor = m.ListaSesiones[s].Marcas & bit;
  const int32_t* occ = m.Lista(tipo)[entidad].Ocupacion;
  const int capas = tipo == TipoRecurso::Aula ? CAPAS_AULA : 1;
  for (int capa = 0; capa < capas; ++capa)
    for (int c = 0; c < m.CeldasSemana(); ++c) {
      // Layers lie MAX_CELDAS apart even when the week uses fewer cells, so the stride is not
      // CeldasSemana.
      const int32_t x = occ[capa * MAX_CELDAS + c];
      // A block covering several cells is met several times; writing the same state again changes
      // nothing.
      if (x >= 0 && x <= m.UltimaSesion) EstadoAnillo(m, x, valor);
    }
  m.SolucionModificada = 1;
}

// Relies on IndProfeElegido still holding the choice to be counted: clear it before discounting
// and the counter stays up.
void PasoMiembro(Modelo& m, int s, int paso) {
  if (s < 0 || s > m.UltimaSesion) return;
  TSesion& x = m.ListaSesiones[s];
  if (!SesionReal(x) || IndiceReal(x.IndProfe, MaxProfes)) return;
  const int32_t t = x.IndProfeElegido;
  // No chosen member: nothing to count (an empty teacher slot must not match).
  if (!IndiceReal(t, MaxProfes)) return;
  // The ring's own members are left out of the search, so the result is the same whether the ring
  // is still in the grid or already out, as in QuitarBloque.
  const std::vector<int> propio = anillo::Miembros(m, s);
  for (int i = 0; i <= m.UltimaSesion; ++i) {
    if (std::find(propio.begin(), propio.end(), i) != propio.end()) continue;
    const TSesion& y = m.ListaSesiones[i];
    // Two separate blocks of one line with teacher 7 count once: removing the first changes
    // nothing, removing the second lowers the counter.
    if (y.Inicio >= 0 && y.IndProfeElegido == t && y.IndAsig == x.IndAsig) return;
  }
  if (x.IndAsigProf < 0 || x.IndAsigProf >= MaxAsigProf) return;
  TAsigProf& fila = m.ListaAsigProf[x.IndAsigProf];
  for (int k = 0; k < NUM_PR; ++k)
    if (fila.IndProfes[k] == t) {
      // NGrUsados runs parallel to IndProfes, so the slot that holds the teacher also gives the
      // counter.
      uint8_t& n = fila.NGrUsados[k];
      // The counter is an unsigned byte: going below 0 would wrap to 255.
      if (paso < 0 && n > 0) --n;
      if (paso > 0 && n < 255) ++n;
      return;
    }
}

// PasoMiembro once for each (line, chosen member) pair of the ring.
void PasoAnillo(Modelo& m, int s, int paso) {
  std::vector<std::pair<int32_t, int32_t>> vistos;
  anillo::Recorrer(m, s, [&](int i) {
    const TSesion& x = m.ListaSesiones[i];
    const std::pair<int32_t, int32_t> par{x.IndAsig, x.IndProfeElegido};
    if (std::find(vistos.begin(), vistos.end(), par) != vistos.end()) return;
    vistos.push_back(par);
    PasoMiembro(m, i, paso);
  });
}

int32_t Propietario(const TTextoCelda& t, TipoRecurso tipo) {
  switch (tipo) {
    case TipoRecurso::Grupo:
      return t.IndGrupo;
    case TipoRecurso::Profe:
      return t.IndProfe;
    case TipoRecurso::Aula:
      return t.IndAula;
  }
  return VACIO;
}

}  // namespace

void CambiarFija(Modelo& m, TipoRecurso tipo, int entidad, int dia, int franja) {
  Cambiar(m, tipo, entidad, dia, franja, MARCA_FIJA, MARCA_MARCADA);
}

void CambiarMarcada(Modelo& m, TipoRecurso tipo, int entidad, int dia, int franja) {
  Cambiar(m, tipo, entidad, dia, franja, MARCA_MARCADA, MARCA_FIJA);
}

void FijarHorarioEntidad(Modelo& m, TipoRecurso tipo, int entidad, int dia, int franja) {
  HorarioEntidad(m, tipo, entidad, dia, franja, MARCA_FIJA);
}

void MarcarHorarioEntidad(Modelo& m, TipoRecurso tipo, int entidad, int dia, int franja) {
  HorarioEntidad(m, tipo, entidad, dia, franja, MARCA_MARCADA);
}

void FijarSolucion(Modelo& m, TipoRecurso tipo, int entidad, int dia, int franja) {
  const int s = SesionEnCelda(m, tipo, entidad, dia, franja);
  if (s < 0) return;
  const uint8_t fija = m.ListaSesiones[s].Marcas & MARCA_FIJA;
  for (int i = 0; i <= m.UltimaSesion; ++i) {
    TSesion& x = m.ListaSesiones[i];
    // Unplaced sessions keep their flags; placed ones lose their mark along with the old fixed
    // state.
    if (x.Inicio >= 0) x.Marcas = uint8_t((x.Marcas & MARCA_BUSQUEDA) | fija);
  }
  m.SolucionModificada = 1;
}

void QuitarBloque(Modelo& m, TipoRecurso tipo, int entidad, int dia, int franja) {
  const int s = SesionEnCelda(m, tipo, entidad, dia, franja);
  if (s < 0) return;
  m.SolucionModificada = 1;
  QuitarSesion(m, s);
  anillo::Recorrer(m, s, [&](int i) { m.ListaSesiones[i].IndAulaElegida = VACIO; });
  DescontarAnillo(m, s);
}

void SoltarFijada(Modelo& m, int s) {
  if (s < 0 || s > m.UltimaSesion) return;
  // The whole ring is examined before any flag changes, since a single placed member keeps all of
  // them fixed.
  bool colocada = false;
  anillo::Recorrer(m, s, [&](int i) { colocada = colocada || m.ListaSesiones[i].Inicio >= 0; });
  if (colocada) return;
  anillo::Recorrer(m, s, [&](int i) { m.ListaSesiones[i].Marcas &= static_cast<uint8_t>(~MARCA_FIJA); });
}

void DescontarMiembro(Modelo& m, int s) {
  PasoMiembro(m, s, -1);
}
void ContarMiembro(Modelo& m, int s) {
  PasoMiembro(m, s, +1);
}
void DescontarAnillo(Modelo& m, int s) {
  PasoAnillo(m, s, -1);
}
void ContarAnillo(Modelo& m, int s) {
  PasoAnillo(m, s, +1);
}

int TextoLibreEn(const Modelo& m, int dia, int franja, TipoRecurso tipo, int entidad) {
  const int celda = CeldaDe(m, dia, franja);
  if (celda < 0 || !EntidadValida(m, tipo, entidad)) return -1;
  const int32_t id = m.Lista(tipo)[entidad].Id;
  // An unused entity would otherwise match every text at the cell that has no owner of this kind.
  if (id == VACIO) return -1;
  for (int i = 0; i < MaxTextosCelda; ++i) {
    const TTextoCelda& t = m.ListaTextosCelda[i];
    if (t.Posicion == celda && Propietario(t, tipo) == id) return i;
  }
  return -1;
}

void LimpiarTextoCelda(TTextoCelda& t) {
  std::memset(&t, 0, sizeof t);
  // Zero is a valid index and a valid cell, so after the memset the owners and the position need
  // their own empty values.
  t.IndProfe = t.IndGrupo = t.IndAula = VACIO;
  t.Posicion = -1;
}

bool TextoVacio(const TTextoCelda& t) {
  for (const auto& linea : t.Texto)
    if (linea[0] != 0) return false;
  return true;
}

bool CompartenPropietario(const TTextoCelda& a, const TTextoCelda& b) {
  // Owners must be real indices: two texts that both lack a teacher do not share one.
  return (IndiceReal(a.IndProfe, MaxProfes) && a.IndProfe == b.IndProfe) ||
         (IndiceReal(a.IndGrupo, MaxGrupos) && a.IndGrupo == b.IndGrupo) ||
         (IndiceReal(a.IndAula, MaxAulas) && a.IndAula == b.IndAula);
}

int NuevoTextoLibre(Modelo& m) {
  if (!m.Reservado()) return -1;
  for (int i = 0; i < MaxTextosCelda; ++i) {
    TTextoCelda& t = m.ListaTextosCelda[i];
    if (t.Posicion == -1 || TextoVacio(t)) {
      LimpiarTextoCelda(t);
      return i;
    }
  }
  return -1;
}

void ValidarTextosLibres(Modelo& m) {
  if (!m.Reservado()) return;
  const int ultima = m.CeldasSemana() - 1;
  for (int i = 0; i < MaxTextosCelda; ++i) {
    TTextoCelda& t = m.ListaTextosCelda[i];
    if (t.Posicion == -1) continue;
    // Must come before the loop below, which uses the position as an index into Ocupacion.
    if (t.Posicion < -1 || t.Posicion > ultima) {
      LimpiarTextoCelda(t);
      m.SolucionModificada = 1;
      continue;
    }
    for (TipoRecurso tipo : {TipoRecurso::Profe, TipoRecurso::Grupo, TipoRecurso::Aula}) {
      const int32_t e = Propietario(t, tipo);
      if (!IndiceReal(e, Modelo::MaxRecursos(tipo))) continue;
      // One occupied owner is enough to drop the text for all its owners. For a room only the
      // first layer is looked at.
      if (m.Lista(tipo)[e].Ocupacion[t.Posicion] >= 0) {
        LimpiarTextoCelda(t);
        m.SolucionModificada = 1;
        break;
      }
    }
  }
}

// If sessions 3 to 5 share a connection and a start cell and session 2 does not, n = 5 passes 4
// and 3 and returns 2.
int PrimeraSesionTramo(const Modelo& m, int n) {
  if (n < 0) return n;
  if (n - 1 < 0) return n - 1;
  if (n > m.UltimaSesion) return n - 1;
  const TSesion* ses = m.ListaSesiones.get();
  // A placeholder has no line to read: it carries its connection's number.
  auto conexion = [&](const TSesion& x) -> int16_t { return SesionReal(x) ? m.ListaAsig[x.IndAsig].NCon : x.NCon; };
  const int16_t c = conexion(ses[n]);
  if (c == kSinConexion) return n - 1;
  const int32_t inicio = ses[n].Inicio;
  for (int k = n - 1; k >= 0; --k) {
    const TSesion& y = ses[k];
    const bool sigue = SesionReal(y) ? conexion(y) == c && y.Inicio == inicio : y.NCon == c;
    if (!sigue) return k;
  }
  // The run reaches the start of the array, so nothing is left to walk.
  return -1;
}

}  // namespace vardes
