// Fuzz target of the settings-file reader, in both modes: any input is taken
// without a crash, and what was read is written with the file's exact size.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/configuracion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view entrada(reinterpret_cast<const char*>(data), size);
  for (int modo : {1, 2}) {
    vardes::Configuracion c;
    vardes::AplicarBytesConfig(c, entrada, modo);
    vardes::LimitarPanelesConfig(c, {1024, 768, 768});
    std::string s = vardes::SerializarConfig(c, modo);
    if (s.size() != (modo == 1 ? vardes::TAM_CONFIG_PROGRAMA : vardes::TAM_CONFIG_DATOS)) std::abort();
    vardes::Configuracion d;
    if (!vardes::AplicarBytesConfig(d, s, modo)) std::abort();
    if (vardes::SerializarConfig(d, modo) != s) std::abort();
  }
  return 0;
}
