// Writes the delivered curriculum templates: the empty base tables into the
// given "Plantillas" folder and the template "general" into its sub-folder.
//   crear_plantillas data/Plantillas
#include <cstdio>
#include <exception>
#include <filesystem>

#include "setup/plantillas.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "uso: %s CARPETA_PLANTILLAS\n", argv[0]);
    return 2;
  }
  try {
    const std::filesystem::path carpeta = argv[1];
    vardes::setup::EscribirTablasBase(carpeta);
    vardes::setup::EscribirPlantilla(carpeta / "general", vardes::setup::CurriculoGeneral());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
