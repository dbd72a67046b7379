// Scores of a timetable and the alternatives of the advanced search.
#include <algorithm>
#include <utility>

#include "core/colocacion.h"
#include "core/medidas.h"
#include "core/preferencias.h"
#include "generation/anillo.h"
#include "generation/cache.h"
#include "generation/generador.h"
#include "platform/text.h"

namespace vardes {

namespace {

// Puts a record back to empty. Puntuar adds to the counters and Elecciones grows by push_back, so
// a reused record must pass through here first or its old figures would be counted again.
void Limpiar(Combinacion& c) {
  for (auto& mv : c.Movimientos) mv = Movimiento{-1, -1, -1};
  c.NumMovimientos = 0;
  c.Huecos = c.Indeseadas = c.Prohibidas = c.Especiales = c.MinimoSesiones = c.Ponderacion = c.Alternancia = c.Total =
      0.0f;
  c.Elecciones.clear();
}

}  // namespace

// Scores the timetable as it stands in M, not the moves listed in c, so an alternative must still
// be placed when this runs. Only Total is reset here; the other counters must arrive at zero.
void Generador::Puntuar(Combinacion& c) {
  for (int t = 0; t < M.NumProfes; ++t) {
    const TRecurso& p = M.ListaProfes[t];
    if (p.Id == VACIO) continue;
    const ResultadoHuecos h = HuecosRecurso(M, TipoRecurso::Profe, t);
    // The counts are of half-hour cells; the score takes whole hours, a lone half dropped.
    const int huecos = h.Huecos / 2, prohibidas = h.Prohibidas / 2, evitadas = h.Evitadas / 2;
    c.Huecos += float(huecos);
    c.Prohibidas += float(prohibidas);
    c.Indeseadas += float(evitadas);
    c.Especiales += float(ContarIncumplePref(M, p.Ocupacion, p.Pref));
    // A limit of 0 turns the check off. A failing teacher adds 1 however far short it falls, which
    // is 1000 in the total.
    if (Ajustes.Parametros.MinimoSesionesProf &&
        !ComprobarMinimoSesiones(t, -1, -1, Ajustes.Parametros.MinimoSesionesProf))
      c.MinimoSesiones += 1.0f;
  }
  // The special clauses of the groups' and rooms' codes count as the
  // teachers' do: a timetable that breaks them is not scored as if it kept them.
  for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Aula}) {
    const TRecurso* lista = M.Lista(t);
    for (int i = 0; i < M.NumRecursos(t); ++i)
      if (lista[i].Id != VACIO && !PrefVacia(lista[i].Pref))
        c.Especiales += float(ContarIncumplePref(M, lista[i].Ocupacion, lista[i].Pref));
  }
  const PesosGen& w = Ajustes.PesosGenActuales;
  // With both weights at 0 the pass over the sessions is skipped and the two counters stay at 0.
  if (w.Ponder != 0 || w.Alter != 0)
    for (int i = 0; i <= M.UltimaSesion; ++i) {
      const TSesion& z = M.ListaSesiones[i];
      if (!SesionReal(z) || z.Inicio < 0) continue;
      if (w.Ponder != 0 && !ComprobarPonderacion(i, z.Inicio, Ajustes.Parametros.PonderacionHasta))
        c.Ponderacion += 1.0f;
      // A state of 2 adds nothing, a state of 1 adds one.
      if (w.Alter != 0) c.Alternancia += float(2 - EstadoAlternancia(M, z, z.Inicio, 2));
    }
  // Especiales and MinimoSesiones have fixed weights, the rest come from the settings: 3 gap hours
  // at weight 2 plus one broken clause give 6 + 100 = 106.
  c.Total = 0.0f;
  c.Total += float(w.Huecos) * c.Huecos;
  c.Total += 100.0f * c.Especiales;
  c.Total += 1000.0f * c.MinimoSesiones;
  c.Total += float(w.Prohib) * c.Prohibidas;
  c.Total += float(w.Prefer) * c.Indeseadas;
  c.Total += float(w.Ponder) * c.Ponderacion;
  c.Total += float(w.Alter) * c.Alternancia;
}

// Walks the tree depth first, so a block is recorded before those it displaced. desborde is only
// ever raised here; the caller starts it at false.
void Generador::AnotarMovimientos(const BloqueNodos* b, Combinacion& c, bool& desborde) {
  if (!b) return;
  for (const auto& n : b->Nodo) {
    if (n.Sesion >= 0) {
      if (c.NumMovimientos >= MAX_MOVIMIENTOS)
        desborde = true;
      else
        c.Movimientos[c.NumMovimientos++] = Movimiento{n.Sesion, n.Encontrada, n.Desde};
    }
    AnotarMovimientos(n.Hijo, c, desborde);
  }
}

// Builds the move list in the working record first, so a rejected alternative leaves the kept ones
// untouched.
void Generador::PuntuacionAlternativa(const BloqueNodos* raiz) {
  Combinacion& w = Estado.Combinaciones[COMB_TRABAJO];
  Limpiar(w);
  bool desborde = false;
  AnotarMovimientos(raiz, w, desborde);
  // An alternative of more moves than a record holds could not be applied
  // whole: it is not kept.
  if (desborde || Estado.NumCombinaciones >= MAX_COMBINACIONES) return;
  for (int k = 0; k < Estado.NumCombinaciones; ++k) {
    const Combinacion& o = Estado.Combinaciones[std::size_t(k)];
    if (o.NumMovimientos != w.NumMovimientos) continue;
    bool igual = true;
    for (int j = 0; j < w.NumMovimientos && igual; ++j) {
      const Movimiento& a = o.Movimientos[j];
      const Movimiento& b = w.Movimientos[j];
      // Moves are compared position by position: the same moves in another order count as a
      // different alternative.
      igual = a.Sesion == b.Sesion && a.Nueva == b.Nueva && a.Antigua == b.Antigua;
    }
    if (igual) return;
  }
  Combinacion& c = Estado.Combinaciones[std::size_t(Estado.NumCombinaciones)];
  Limpiar(c);
  std::copy(w.Movimientos, w.Movimientos + w.NumMovimientos, c.Movimientos);
  c.NumMovimientos = w.NumMovimientos;
  // The chosen rooms and teachers are copied now, while the alternative is in place, because the
  // search takes it out again afterwards.
  for (int j = 0; j < c.NumMovimientos; ++j)
    anillo::Recorrer(M, c.Movimientos[j].Sesion, [&](int i) {
      const TSesion& z = M.ListaSesiones[i];
      if (SesionReal(z)) c.Elecciones.push_back({i, z.IndAulaElegida, z.IndProfeElegido});
    });
  Puntuar(c);
  // The count rises only once the record is complete, so the host is told a number that includes
  // it.
  ++Estado.NumCombinaciones;
  Anfitrion.Combinaciones(Estado.NumCombinaciones);
}

void Generador::PuntuacionHorario() {
  Combinacion& c = Estado.Combinaciones[COMB_ACTUAL];
  Limpiar(c);
  Puntuar(c);
}

int Generador::CompararCombinaciones(int a, int b) const {
  const float ta = Estado.Combinaciones[std::size_t(a)].Total, tb = Estado.Combinaciones[std::size_t(b)].Total;
  return ta < tb ? -1 : ta > tb ? 1 : 0;
}

void Generador::IntercambiarCombinaciones(int a, int b) {
  std::swap(Estado.Combinaciones[std::size_t(a)], Estado.Combinaciones[std::size_t(b)]);
}

// Mode 1 leaves the kept records' contents in place and just drops the count;
// PuntuacionAlternativa clears each slot before refilling it.
void Generador::BorrarListaMovimientos(int modo) {
  if (modo == 1) {
    Limpiar(Estado.Combinaciones[COMB_TRABAJO]);
  } else {
    for (int k = 0; k <= COMB_TRABAJO; ++k) Limpiar(Estado.Combinaciones[std::size_t(k)]);
  }
  Estado.NumCombinaciones = 0;
}

bool Generador::RehacerMovimientos(int k) {
  if (k < 0 || k >= NUM_REGISTROS_COMB) return false;
  const Combinacion& c = Estado.Combinaciones[std::size_t(k)];
  // Every moved block leaves before any is placed, since one block's new cell may still be held by
  // another of the list.
  for (int j = c.NumMovimientos - 1; j >= 0; --j) {
    const Movimiento& mv = c.Movimientos[j];
    if (mv.Sesion >= 0 && mv.Sesion <= M.UltimaSesion) QuitarSesion(M, mv.Sesion);
  }
  TSesion* ses = M.ListaSesiones.get();
  // The choices go in before Reponer, so that the blocks are placed with the rooms and teachers
  // that were scored.
  for (const EleccionMiembro& e : c.Elecciones) {
    ses[e.Sesion].IndAulaElegida = e.Aula;
    ses[e.Sesion].IndProfeElegido = e.Profe;
  }
  bool todo = true;
  for (int j = c.NumMovimientos - 1; j >= 0; --j) {
    const Movimiento& mv = c.Movimientos[j];
    if (mv.Sesion < 0 || mv.Sesion > M.UltimaSesion || mv.Nueva < 0) continue;
    // A failure does not stop the loop: the remaining blocks are still tried, and the moves made
    // stay when false is returned.
    if (!Reponer(mv.Sesion, mv.Nueva)) todo = false;
  }
  RefrescarCuadritos();
  return todo;
}

}  // namespace vardes
