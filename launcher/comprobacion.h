#pragma once
// The online check of the launcher: an echo test of the version service, then
// the installed version (vi.txt) against the latest one the service publishes.
// Best effort: a service that cannot be reached only means no update is offered.
#include <filesystem>
#include <string>

#include "launcher/red.h"

namespace vardes::lanzador {

enum class Resultado {
  SinAjustes,           // no service in the settings: nobody was asked
  SinRespuesta,         // the service could not be reached or did not answer
  ErrorEco,             // the echo page did not answer the number sent
  SinVersionInstalada,  // no vi.txt: the version page was not asked
  VersionIlegible,      // the version page answered something that is not a version
  AlDia,                // the latest version is not newer than the installed one
  HayNueva,             // it is: an update is offered
};

struct Comprobacion {
  Resultado resultado = Resultado::SinAjustes;
  std::string instalada, ultima;  // the two versions, as far as they were read
  std::string nombre;             // the installer of the latest version (HayNueva)
  std::string detalle;            // what the version page answered (VersionIlegible)
  long long tamano = -1;          // the installer's size the page published; -1 when none
  std::string sha256;             // the installer's SHA-256 the page published; empty when none
};

// A number from 1 to 29999 for the echo test, from a generator seeded by the clock.
int NumeroEco();

// The echo test with the number n, then the version check against the vi.txt
// of `carpeta`, both on the session's connection.
Comprobacion ComprobarEnLinea(SesionWeb& sesion, const std::filesystem::path& carpeta, int n);

}  // namespace vardes::lanzador
