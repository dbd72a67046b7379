// The manual-edit context: construction, texts and the copy that undoes a
// refused diagnosis.
#include "generation/manual.h"

#include <algorithm>
#include <string>

#include "generation/edicion.h"
#include "generation/manual_texto.h"

namespace vardes {

// Ties the manual edit to a model and a generator it holds by reference, sends texts and messages
// through the generator's host, and undoes a refused diagnosis. Tomar fills a Copia and
// DeshacerDiagnostico writes it back through Restaurar. Both match sessions by index, so the list
// must not be renumbered between the two.
EdicionManual::EdicionManual(Modelo& m, Generador& g, DialogosManual dialogos)
    : M(m), G(g), Dialogos(std::move(dialogos)) {
  LimpiarTextoCelda(TextoMostrado);
}

std::string EdicionManual::Tr(const char* clave, const char* defecto) {
  return G.Anfitrion.Traducir(clave, defecto);
}

void EdicionManual::Aviso(IconoGeneracion icono, const std::string& texto) {
  G.Anfitrion.Mensaje(Tr("SAtencion", "Atención"), texto, icono);
}

void EdicionManual::Mostrar(const std::string& estado, const std::string& inspector) {
  if (Dialogos.LineaSesion) Dialogos.LineaSesion(estado);
  if (Dialogos.EtiquetaInspector) Dialogos.EtiquetaInspector(inspector);
}

std::string EdicionManual::Lugar(int celda) {
  if (celda < 0) return Tr("SSinColocar", "Sin colocar");
  // Days are shown from 1: with 28 cells a day, cell 30 is day index 1, slot 2, and reads as day
  // 2, hour 2.0.
  return Tr("SDia", "Día") + ": " + std::to_string(manual::DiaCelda(M, celda) + 1) + ", " + Tr("SHora", "Hora") + ": " +
         manual::HoraCelda(M, celda);
}

void EdicionManual::Tomar(const Modelo& m, Copia& c) {
  // UltimaSesion is an index, so -1 gives n = 0: an empty copy that still counts as taken.
  const int n = std::clamp(m.UltimaSesion + 1, 0, int(MaxSesiones));
  c.sesiones.assign(m.ListaSesiones.get(), m.ListaSesiones.get() + n);
  c.usados.resize(std::size_t(MaxAsigProf));
  for (int r = 0; r < MaxAsigProf; ++r)
    std::copy(std::begin(m.ListaAsigProf[r].NGrUsados), std::end(m.ListaAsigProf[r].NGrUsados),
              c.usados[std::size_t(r)].begin());
  c.tomada = true;
}

void EdicionManual::Restaurar(Modelo& m, const Copia& c) {
  if (!c.tomada) return;
  // Only what a diagnosis changes goes back: the placement is not its business.
  const int n = std::min(int(c.sesiones.size()), m.UltimaSesion + 1);
  for (int i = 0; i < n; ++i) {
    TSesion& x = m.ListaSesiones[i];
    const TSesion& y = c.sesiones[std::size_t(i)];
    x.IndProfeElegido = y.IndProfeElegido;
    x.IndAulaElegida = y.IndAulaElegida;
    x.Marcas = y.Marcas;
  }
  // The counters go back together with the chosen teachers, so the two keep agreeing.
  for (int r = 0; r < MaxAsigProf; ++r)
    std::copy(c.usados[std::size_t(r)].begin(), c.usados[std::size_t(r)].end(),
              std::begin(m.ListaAsigProf[r].NGrUsados));
}

void EdicionManual::DeshacerDiagnostico() {
  Restaurar(M, antesDiagnostico_);
  // Spends the copy: a second undo stops at the check in Restaurar and cannot overwrite later
  // choices.
  antesDiagnostico_.tomada = false;
}

}  // namespace vardes
