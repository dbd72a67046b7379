// Fuzz target of the way back of both transfer tools: the input is the
// generator's solution table (VTEMP/SOLUC.DBF) over the exchange tables of the
// fixtures' exports; XADE writes HORARIO.CSV and Yedra its result file, or the
// table is refused, without a crash, a hang, a leak or a run out of memory.
// With FUZZ_SEMILLA=FILE set, a sound table is written there first (a seed).
#include "fuzz/apoyo_transfer.h"
#include "transfer/common/tablas.h"

namespace {

const fs::path kFixtures = fs::path(VARDES_FIXTURES) / "transfer";

fs::path RaizXade() {
  return fuzz::Carpeta() / "xade";
}
fs::path RaizYedra() {
  return fuzz::Carpeta() / "yedra";
}

void Semilla(const fs::path& archivo) {
  using vardes::transfer::TablaSoluc;
  struct S {
    const char *asig, *prof, *grupo, *aula;
    int dia;
    double hora, sesiones;
  };
  static const S filas[] = {{"MAT", "GARCALPEZA", "ESO1A", "A101", 1, 3, 2},
                            {"LEN", "GPA", "ESO1A", "", 2, 2.5, 1.5},
                            {"MAT", "NADIE", "ESO2A", "", 5, 1, 1}};
  vardes::transfer::EscribirTabla(fuzz::Carpeta(), TablaSoluc(), 3, [&](vardes::dbf::Table& t, std::size_t i) {
    t.field("ASIG").setString(filas[i].asig);
    t.field("PROF").setString(filas[i].prof);
    t.field("CODGRUPO").setString(filas[i].grupo);
    t.field("AULA").setString(filas[i].aula);
    t.field("DIA").setInt(filas[i].dia);
    t.field("HORA").setDouble(filas[i].hora);
    t.field("SESIONES").setDouble(filas[i].sesiones);
  });
  fs::copy_file(fuzz::Carpeta() / "SOLUC.DBF", archivo, fs::copy_options::overwrite_existing);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::PrepararRaiz(RaizYedra());
  fs::copy_file(kFixtures / "yedra" / "horario.xml", RaizYedra() / "horario.xml");
  fuzz::Yedra io;
  vardes::transfer::yedra::ExportarYedra(RaizYedra() / "horario.xml", io);
  fuzz::PrepararRaiz(RaizXade());
  fs::copy(kFixtures / "xade", RaizXade() / "csv");
  if (fuzz::ExportarXade(RaizXade() / "csv") != vardes::transfer::Resultado::Hecho) std::abort();
  if (const char* s = std::getenv("FUZZ_SEMILLA")) Semilla(s);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const fs::path& raiz : {RaizXade(), RaizYedra()}) {
    fuzz::UsarRaiz(raiz);
    fuzz::Escribir(raiz / "VTEMP" / "SOLUC.DBF", fuzz::Vista(data, size));
    if (raiz == RaizXade()) {
      fuzz::Xade io;
      vardes::transfer::xade::ImportarXade(raiz / "csv", io, false);
    } else {
      fuzz::Yedra io;
      vardes::transfer::yedra::ImportarYedra(raiz / "horario.xml", io);
    }
  }
  return 0;
}
