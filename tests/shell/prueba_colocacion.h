#pragma once
// Test support for the screenshots of the solution side: the sessions of the
// open data set placed by a full run, as "Todas las sesiones" leaves them.
#include <filesystem>

#include "generation/generador.h"
#include "generation/nucleo.h"
#include "tests/generation/apoyo_generacion.h"

namespace vardes::ui::prueba {

// Places every session it can with a seeded run; the backup goes to `carpeta`.
inline void ColocarTodas(Modelo& m, const std::filesystem::path& carpeta) {
  PreparacionGeneracion prep;
  vardes::prueba::AnfitrionPrueba anfitrion;
  Generador g(m, anfitrion, ServiciosDelNucleo(prep));
  g.Parametros.TiempoParada = 0;
  g.CarpetaRespaldo = carpeta;
  g.IniciarAzar(7);
  g.ModoGeneracion = "PonerTodas";
  g.FormCreate();
  g.Ejecutar();
}

}  // namespace vardes::ui::prueba
