#pragma once
// Support of the generation windows' tests: a small feasible school, the
// core's steps, and a run window on it with the user's answers scripted.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <memory>

#include "core/colocacion.h"
#include "generation/nucleo.h"
#include "generation/ui/form_generar.h"
#include "testing/escuela_factible.h"
#include "testing/synthetic_school.h"
#include "tests/core/ui/prueba_dialogos.h"

namespace vardes::ui::prueba {

// A school of `sesiones` sessions whose rings all fit together.
inline std::unique_ptr<Modelo> EscuelaFactible(int sesiones, uint32_t semilla = 1) {
  return sintetica::EscuelaFactible(sesiones, semilla, 25);
}

inline int NoColocadas(const Modelo& m) {
  int n = 0;
  for (int i = 0; i <= m.UltimaSesion; ++i)
    if (SesionReal(m.ListaSesiones[i]) && m.ListaSesiones[i].Inicio < 0) ++n;
  return n;
}

// A run window over a school, created as the generation entry creates it.
class VentanaGenerar : public CarpetaPrueba {
 protected:
  // `tablas` (may be null) takes the incidents; `cambio` alters the school first.
  void Crear(int sesiones, std::string_view modo = ModoPonerTodas, TDataMod* tablas = nullptr,
             const std::function<void(Modelo&)>& cambio = {}) {
    modelo = EscuelaFactible(sesiones);
    if (cambio) cambio(*modelo);
    std::vector<int32_t> filas;
    for (int g = 0; g < modelo->NumGrupos; ++g) filas.push_back(g);
    form = std::make_unique<TFormGenerar>(nullptr, *modelo, *dialogos, tablas, ServiciosDelNucleo(prep), filas);
    Generador& g = form->Gen();
    g.Ajustes.CarpetaRespaldo = programa.path();
    g.Ajustes.Parametros.TiempoParada = 0;
    g.IniciarAzar(1);
    g.Ajustes.ModoGeneracion = std::string(modo);
    g.FormCreate();
    form->FormCreate();
  }
  // Runs `accion` the first time the run lets the window process its events.
  void AlPrimerBombeo(std::function<void()> accion) { QTimer::singleShot(0, form.get(), std::move(accion)); }

  PreparacionGeneracion prep;
  std::unique_ptr<Modelo> modelo;
  std::unique_ptr<TFormGenerar> form;
};

}  // namespace vardes::ui::prueba
