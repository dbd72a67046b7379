// Fuzz target of the data-set reader: any input is read without a crash, a
// hang or a leak; an accepted file is written, read and written again, and the
// two writings must be equal.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/archivo_datos.h"

namespace {

vardes::Modelo& Modelo(int i) {
  static std::unique_ptr<vardes::Modelo> m[2];
  if (!m[i]) {
    m[i] = vardes::NuevoModelo();
    if (!m[i]) std::abort();
  }
  return *m[i];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view entrada(reinterpret_cast<const char*>(data), size);
  // An input holding "\n--KOM--\n" carries a ".KOM" file after the marker.
  std::string kom;
  const std::string* pkom = nullptr;
  const std::string_view marca = "\n--KOM--\n";
  if (auto p = entrada.find(marca); p != std::string_view::npos) {
    kom.assign(entrada.substr(p + marca.size()));
    entrada = entrada.substr(0, p);
    pkom = &kom;
  }
  vardes::Modelo& m = Modelo(0);
  vardes::ResultadoLectura r = vardes::LeerDatosBytes(entrada, pkom, m);
  if (!r.ok()) return 0;
  std::string uno, dos, error;
  if (!vardes::SerializarDatos(m, uno, &error)) std::abort();
  vardes::Modelo& otro = Modelo(1);
  if (!vardes::LeerDatosBytes(uno, nullptr, otro).ok()) std::abort();
  if (!vardes::SerializarDatos(otro, dos, &error)) std::abort();
  if (uno != dos) std::abort();
  return 0;
}
