// Fuzz target of the XADE "exportar": the input holds the eight CSV files of
// an export, cut at "\n--CSV--\n" lines (in the order of kArchivosXade; a
// missing part is a missing file). Any files are converted or refused without
// a crash, a hang or a leak, and a refused run leaves the exchange folder as
// it was.
#include "fuzz/apoyo_transfer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::PrepararRaiz(fuzz::Carpeta() / "raiz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto csv = fuzz::Carpeta() / "csv";
  fs::remove_all(csv);
  fs::create_directories(csv);
  auto partes = fuzz::Partes(fuzz::Vista(data, size), "CSV", 8);
  for (std::size_t i = 0; i < partes.size(); ++i) fuzz::Escribir(csv / fuzz::kArchivosXade[i], partes[i]);
  fuzz::ExportarXade(csv);
  return 0;
}
