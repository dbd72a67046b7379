// A write killed before its rename (a save, an export, a kept state, a
// backup, the settings, a table) leaves its hidden temporary file beside the
// target. Whichever of the generator's writers next writes into that folder
// removes those leftovers, of every target, while a temporary file whose
// writer still runs (its lock held) stays, and so does every other name.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "core/archivo_datos.h"
#include "core/configuracion.h"
#include "core/estados.h"
#include "core/respaldo.h"
#include "platform/dbf/table.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "reports/render/exportar.h"
#include "tests/core/claves_prueba.h"
#include "tests/support/temp_dir.h"

namespace vardes {
namespace {

namespace fs = std::filesystem;

struct Escritor {
  const char* nombre;
  const char* destino;  // the file it writes in the folder
  std::function<bool(const fs::path&)> escribir;
};

// A small placed school, as the data set writers take it.
Modelo& Escuela() {
  static std::unique_ptr<Modelo> m = [] {
    auto e = prueba::ModeloBase(1, 1, 1, 6, 9);
    prueba::DatosLinea d;
    d.grup = "G1";
    d.prof = "T1";
    d.sesi = "11";
    prueba::NuevaLinea(*e, d);
    Preparacion p;
    TrabajoNumeracion t;
    prueba::Preparar(*e, p, t);
    PonerSesion(*e, 0, 0);
    e->HaySolucion = 1;
    return e;
  }();
  return *m;
}

informes::Documento Informe() {
  informes::Documento d;
  d.Paginas.resize(1);
  d.Titulo = "Lista de profesores";
  d.Filas = {{informes::TipoFila::Titulo, {"Lista de profesores"}},
             {informes::TipoFila::Detalle, {"Núñez, Ana", "ANU"}}};
  return d;
}

const std::vector<Escritor>& Escritores() {
  static const std::vector<Escritor> v = {
      {"datos", "ESCUELA.DAT", [](const fs::path& p) { return EscribirArchivoDatos(Escuela(), p); }},
      {"estado", "ESCUELA.V01",
       [](const fs::path& p) {
         return EscribirArchivoDatos(Escuela(), RutaEstado(p.parent_path() / "ESCUELA.DAT", 1));
       }},
      {"ajustes", "ESCUELA.CFG", [](const fs::path& p) { return SalvarConfig(Configuracion{}, 2, p); }},
      {"respaldo", "RESPALDO.DAT", [](const fs::path& p) { return EscribirRespaldo(Escuela(), Configuracion{}, p); }},
      {"pdf", "lista.pdf",
       [](const fs::path& p) { return informes::Exportar(Informe(), informes::FormatoExport::Pdf, p); }},
      {"excel", "lista.xlsx",
       [](const fs::path& p) { return informes::Exportar(Informe(), informes::FormatoExport::Excel, p); }},
      {"csv", "lista.csv",
       [](const fs::path& p) { return informes::Exportar(Informe(), informes::FormatoExport::Csv, p); }},
      {"tabla", "prof.dbf",
       [](const fs::path& p) {
         dbf::Table::create(p, {dbf::charField("ABREV", 10)});
         return dbf::Table::exists(p);
       }},
      {"ini", "Vardewin.ini", [](const fs::path& p) { return IniFile(p).writeString("Path", "Path", "/datos"); }},
      {"copia", "copia.DAT",
       [](const fs::path& p) {
         const fs::path origen = p.parent_path() / "origen" / "M.DAT";
         fs::create_directories(origen.parent_path());
         return EscribirArchivoDatos(Escuela(), origen) && files::copyFile(origen, p);
       }},
  };
  return v;
}

void PrintTo(const Escritor& e, std::ostream* os) {
  *os << e.nombre;
}

class TemporalesAbandonados : public ::testing::TestWithParam<Escritor> {};

TEST_P(TemporalesAbandonados, ElSiguienteEscritorDeLaCarpetaLosQuita) {
  const Escritor& e = GetParam();
  test::TempDir dir;
  // Left by writes killed half-way: their locks died with them.
  const std::vector<std::string> muertos = {".M.DAT.tmp-Xk3p9Q", ".big.pdf.tmp-a1B2c3", ".M.CFG.tmp-zZ0yY1",
                                            std::string(".") + e.destino + ".tmp-Qw3rTy"};
  for (const std::string& n : muertos) test::writeFileBytes(dir / n, "a medias");
  // Names like theirs that are no temporary file of a write.
  const std::vector<std::string> ajenos = {".M.DAT.tmp-corto", "M.DAT.tmp-Xk3p9Q", ".tmp-Xk3p9Q", ".notas.txt"};
  for (const std::string& n : ajenos) test::writeFileBytes(dir / n, "ajeno");
  // A write still running in another program: its file is locked.
  const fs::path vivo = dir / ".otro.DAT.tmp-Vi9oX2";
  const int fd = ::open(vivo.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);

  ASSERT_TRUE(e.escribir(dir / e.destino)) << e.nombre;

  EXPECT_TRUE(fs::exists(dir / e.destino));
  for (const std::string& n : muertos) EXPECT_FALSE(fs::exists(dir / n)) << n;
  for (const std::string& n : ajenos) EXPECT_TRUE(fs::exists(dir / n)) << n;
  EXPECT_TRUE(fs::exists(vivo)) << "its writer still runs";
  ::close(fd);
  // Nothing of this write is left behind.
  for (const auto& entrada : fs::directory_iterator(dir.path())) {
    const std::string n = entrada.path().filename().string();
    EXPECT_FALSE(n.find(".tmp-") != std::string::npos && n != vivo.filename().string() &&
                 std::find(ajenos.begin(), ajenos.end(), n) == ajenos.end())
        << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Escritores, TemporalesAbandonados, ::testing::ValuesIn(Escritores()),
                         [](const ::testing::TestParamInfo<Escritor>& i) { return std::string(i.param.nombre); });

}  // namespace
}  // namespace vardes
