// The exchange folder as both tools share it: each "exportar" leaves only the
// school it read (no table of the other tool's earlier school stays), and a
// table the folder holds read-only is refused, as the other writers refuse
// it, with the folder left as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>
#include <set>

#include "platform/dbf/table.h"
#include "tests/transfer/apoyo.h"
#include "transfer/common/tablas.h"

namespace vardes::transfer::prueba {
namespace {

const fs::path kXml = kFixtures / "yedra" / "recreo.xml";
const fs::path kCsv = kFixtures / "xade";

class IntercambioTest : public ::testing::Test {
 protected:
  Resultado Yedra() { return yedra::ExportarYedra(kXml, ry); }
  Resultado Xade() { return ExportarXadeFixture(rx, kCsv); }
  // The tables of the folder, by name.
  std::set<std::string> Tablas() {
    std::set<std::string> r;
    for (const auto& f : fs::directory_iterator(e.Vtemp())) r.insert(f.path().filename().string());
    return r;
  }
  Entorno e;
  RespuestasYedra ry;
  RespuestasXade rx;
};

TEST_F(IntercambioTest, EachToolLeavesOnlyTheSchoolItRead) {
  const std::set<std::string> deYedra{"DIASHORAST.DBF", "DIASHORAST2.DBF", "PERIODOS.DBF"};
  const std::set<std::string> deXade{"CONVOCAXADE.DBF", "HORARIOXADECSV.DBF", "PLANTILLA.DBF"};
  // The group organizer's groups of an earlier school (its export leaves them beside the tables).
  const std::set<std::string> delOrganizador{"TIPGRUP.DBF", "CONEX.DBF", "CODIGOS.DBF"};
  auto organizador = [&] {
    for (const std::string& t : delOrganizador) test::writeFileBytes(e.Vtemp() / t, "de otro curso");
  };
  organizador();
  ASSERT_EQ(Yedra(), Resultado::Hecho);
  for (const std::string& t : delOrganizador) EXPECT_FALSE(Tablas().count(t)) << t;
  organizador();
  // The XADE tool's timetable and class-hour template of an earlier school.
  EscribirTabla(e.Vtemp(), TablaHorarioxadecsv(), 1, [](dbf::Table&, std::size_t) {});
  EscribirTabla(e.Vtemp(), TablaPlantilla(), 1, [](dbf::Table&, std::size_t) {});
  ASSERT_EQ(Xade(), Resultado::Hecho);
  for (const std::string& t : deYedra) EXPECT_FALSE(Tablas().count(t)) << t;
  for (const std::string& t : delOrganizador) EXPECT_FALSE(Tablas().count(t)) << t;
  EXPECT_TRUE(Tablas().count("CONVOCAXADE.DBF"));
  ASSERT_EQ(Yedra(), Resultado::Hecho);
  for (const std::string& t : deXade) EXPECT_FALSE(Tablas().count(t)) << t;
  for (const std::string& t : deYedra) EXPECT_TRUE(Tablas().count(t)) << t;
}

// A program killed while it wrote or checked a table of the exchange folder
// leaves a hidden temporary file of it (".SOLUC.DBF.tmp-..."): the next run of
// either tool removes it, in either direction, and leaves one whose writer
// still runs.
TEST_F(IntercambioTest, LosTemporalesDeUnaEscrituraMuertaSeQuitan) {
  const fs::path csv = e.Raiz() / "csv";
  fs::copy(kCsv, csv);
  ASSERT_EQ(Xade(), Resultado::Hecho);
  EscribirSoluc(e.Vtemp(), {{"MAT", "GPA", "ESO1A", "", "", 1, 1, 1}});
  const struct Caso {
    const char* nombre;
    std::function<Resultado()> ejecutar;
  } casos[] = {
      {"yedra exportar", [&] { return Yedra(); }},
      {"xade exportar", [&] { return Xade(); }},
      {"xade importar", [&] { return xade::ImportarXade(csv, rx, false); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const fs::path muerto = e.Vtemp() / ".SOLUC.DBF.tmp-Ab12Cd", vivo = e.Vtemp() / ".AULAT.DBF.tmp-Xy34Zw";
    test::writeFileBytes(muerto, "medio escrito");
    test::writeFileBytes(vivo, "escribiendo");
    const int fd = ::open(vivo.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);  // its writer holds it
    c.ejecutar();
    EXPECT_FALSE(fs::exists(muerto));
    EXPECT_TRUE(fs::exists(vivo));
    ::close(fd);
    fs::remove(vivo);
  }
}

// Whatever a run would replace or delete, when read-only, refuses the run
// before the folder changes, naming the table.
TEST_F(IntercambioTest, ReadOnlyTablesRefuseTheRun) {
  const fs::path csv = e.Raiz() / "csv";
  fs::copy(kCsv, csv);
  const struct Caso {
    const char* antes;  // the tool whose run leaves the tables
    const char* tabla;  // made read-only
    std::function<Resultado()> ejecutar;
  } casos[] = {
      {"yedra", "ASIGNOMT.DBF", [&] { return Yedra(); }},
      {"xade", "CONVOCAXADE.DBF", [&] { return Yedra(); }},
      {"yedra", "PERIODOS.DBF", [&] { return Xade(); }},
      {"xade", "PROFT.DBF", [&] { return Xade(); }},
      {"xade", "PLANTILLA.DBF", [&] { return xade::ImportarXade(csv, rx, false); }},
      {"xade", "PLANTILLA.DBF", [&] { return Yedra(); }},
  };
  for (const Caso& c : casos) {
    ASSERT_EQ(std::string(c.antes) == "yedra" ? Yedra() : Xade(), Resultado::Hecho) << c.tabla;
    // The school's solution, which an "exportar" run deletes with the tables.
    EscribirSoluc(e.Vtemp(), {{"MAT", "GPA", "ESO1A", "", "", 1, 1, 1}});
    if (!fs::exists(e.Vtemp() / c.tabla)) {
      ASSERT_EQ(xade::ImportarXade(csv, rx, false), Resultado::Hecho);
    }
    fs::permissions(e.Vtemp() / c.tabla, fs::perms::owner_read | fs::perms::group_read);
    const auto antes = Instantanea(e.Vtemp());
    ry.avisos.clear();
    rx.avisos.clear();
    EXPECT_EQ(c.ejecutar(), Resultado::Fallo) << c.tabla;
    const std::string aviso = !ry.avisos.empty() ? ry.avisos.back() : !rx.avisos.empty() ? rx.avisos.back() : "";
    EXPECT_NE(aviso.find(std::string("«") + c.tabla + "» de la carpeta de intercambio: es de solo lectura"),
              std::string::npos)
        << aviso;
    EXPECT_EQ(Instantanea(e.Vtemp()), antes) << c.tabla;
    fs::permissions(e.Vtemp() / c.tabla, fs::perms::owner_write, fs::perm_options::add);
  }
}

}  // namespace
}  // namespace vardes::transfer::prueba
