// Fuzz target of an organizer data folder: one table of a sound folder
// (FUZZ_CARPETA, made by bench_organizer --write) is replaced by the input
// after its first byte, which picks the table. The folder is then read as
// "Seleccionar datos" reads it (format, conversion of the older format, check,
// missing tables created) and course DBAC1 organized as grupos-org does, its
// types computed, the run stopped after a few pumps. Any folder is taken or
// refused by name without a crash, a hang or a leak.
#include <iterator>

#include "fuzz/apoyo.h"
#include "organizer/carpetas.h"
#include "organizer/conversion.h"
#include "organizer/error.h"
#include "organizer/organizar_curso.h"
#include "organizer/tablas.h"
#include "platform/errores.h"

namespace {

using namespace vardes::grupos;

class Anfitrion : public AnfitrionOrganizador {
 public:
  double Ahora() override { return reloj_ += 0.01; }
  void Bombear(Organizador& o) override {
    if (++bombeos_ == 20) o.Parar();
  }

 private:
  double reloj_ = 0;
  int bombeos_ = 0;
};

}  // namespace

// With FUZZ_SEMILLAS=FOLDER set, each table of the sound folder is written
// there behind the byte that picks it: the seeds.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* semilla = std::getenv("FUZZ_CARPETA");
  const char* semillas = std::getenv("FUZZ_SEMILLAS");
  if (!semilla || !semillas) return 0;
  const auto& tablas = TablasOrganizador();
  for (std::size_t i = 0; i < tablas.size(); ++i) {
    std::ifstream f(fs::path(semilla) / tablas[i].Archivo(), std::ios::binary);
    if (!f) continue;
    std::string bytes(1, static_cast<char>(i));
    bytes.append(std::istreambuf_iterator<char>(f), {});
    fuzz::Escribir(fs::path(semillas) / tablas[i].Nombre, bytes);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* semilla = std::getenv("FUZZ_CARPETA");
  if (!semilla) std::abort();
  if (size == 0) return 0;
  const auto& tablas = TablasOrganizador();
  const auto carpeta = fuzz::Carpeta() / "datos";
  fs::remove_all(carpeta);
  CopiarCarpetaDatos(semilla, carpeta);
  fuzz::Escribir(carpeta / tablas[data[0] % tablas.size()].Archivo(), fuzz::Vista(data + 1, size - 1));
  try {
    if (FormatoDatos(carpeta) == FormatoCarpeta::Antiguo) TransformarFormatoAntiguo(carpeta);
    ComprobarTablas(carpeta);
    CrearTablas(carpeta);
    PeticionOrganizar p;
    p.CarpetaDatos = carpeta;
    p.TNC = "DBAC1";
    p.CalcularTipos = true;
    Anfitrion a;
    OrganizarCurso(p, a);
  } catch (const ErrorGrupos&) {
  } catch (const vardes::ErrorArchivo&) {
  }
  return 0;
}
