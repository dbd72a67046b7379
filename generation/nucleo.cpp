/*
 * Binds the core's preparation functions to one working state, so the engine supplies little
 * beyond the model. The lambdas share that state by reference, so what one step leaves in it is
 * there for the next.
 */
#include "generation/nucleo.h"

#include <algorithm>

#include "core/apilado.h"
#include "core/conexiones.h"
#include "core/regenerar.h"

namespace vardes {

ServiciosNucleo ServiciosDelNucleo(PreparacionGeneracion& p) {
  ServiciosNucleo s;
  s.AsignaClav = [&p](Modelo& m) { return AsignaClav(m, p.Prep); };
  s.Numerar = [&p](Modelo& m) { return Numerar(m, p.Prep, p.Trabajo, p.Comprobaciones); };
  s.Apila = [&p](Modelo& m) { return Apila(m, p.Prep, p.Trabajo); };
  s.Regenerar = [&p](Modelo& m) { return Regenerar(m, p.Prep, p.Trabajo, p.Comprobaciones); };
  s.ReorganizarConexion = [&p](Modelo& m, int n) { return ReorganizarConexion(m, p.Prep, n); };
  // Works on Prep alone, so the model argument goes unused.
  s.ReiniciarReorganizar = [&p](Modelo&) { std::fill(std::begin(p.Prep.GiroFilas), std::end(p.Prep.GiroFilas), 0); };
  return s;
}

}  // namespace vardes
