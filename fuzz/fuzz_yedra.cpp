// Fuzz target of the Yedra "exportar": any XML file is converted into the
// exchange tables or refused without a crash, a hang or a leak.
#include "fuzz/apoyo_transfer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::PrepararRaiz(fuzz::Carpeta() / "raiz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto xml = fuzz::Carpeta() / "horario.xml";
  fuzz::Escribir(xml, fuzz::Vista(data, size));
  fuzz::Yedra io;
  vardes::transfer::yedra::ExportarYedra(xml, io);
  return 0;
}
