// End to end with the real Yedra transfer tool: the import wizard starts it as
// the generator does (verb and window handle; its choices come from an answers
// file that a wrapper on the search path adds), the exchange tables it writes
// become the working tables of a new data set, and the export wizard hands a
// solution back to it.
#ifdef TRANSVARDESYEDRA
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <cstdlib>
#include <fstream>

#include "core/modelo.h"
#include "exchange/exportar.h"
#include "exchange/importar.h"
#include "exchange/protocolo.h"
#include "exchange/ui/asistente_transformador.h"
#include "platform/dbf/table.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "tables/definiciones.h"
#include "tests/support/temp_dir.h"

namespace vardes::intercambio::ui {
namespace {

class ConYedra : public ::testing::Test {
 protected:
  void SetUp() override {
    antes_ = {std::getenv("PATH") ? std::getenv("PATH") : "",
              std::getenv("VARDES_ROOT") ? std::getenv("VARDES_ROOT") : ""};
    setenv("VARDES_ROOT", raiz.path().c_str(), 1);
    setenv("PATH", (bin.path().string() + ":" + antes_[0]).c_str(), 1);
    fs::create_directories(raiz / "VTEMP");
    fs::create_directories(raiz / "prog");
    fs::copy_file(fs::path(VARDES_DATA) / "NIVELCAN.DBF", raiz / "prog" / "NIVELCAN.DBF");
    fs::copy_file(fs::path(VARDES_FIXTURES) / "transfer" / "yedra" / "horario.xml", raiz / "horario.xml");
    std::ofstream(raiz / "respuestas.ini")
        << "[Yedra]\nArchivo=horario.xml\nPlan=JOR1\n[Profesores]\nNOP=7004,01/09/2019\n";
    const fs::path envoltorio = bin / "transvardesyedra";
    std::ofstream(envoltorio) << "#!/bin/sh\nexec '" << TRANSVARDESYEDRA << "' \"$@\" --respuestas '"
                              << (raiz / "respuestas.ini").string() << "'\n";
    fs::permissions(envoltorio, fs::perms::owner_all);
  }
  void TearDown() override {
    setenv("PATH", antes_[0].c_str(), 1);
    setenv("VARDES_ROOT", antes_[1].c_str(), 1);
  }

  // Chooses "Yedra", carries it out and waits for the tool's answer.
  static void Ejecutar(AsistenteTransformador& a) {
    a.show();
    for (QAbstractButton* b : a.Elementos->buttons())
      if (b->text() == "Yedra") b->setChecked(true);
    a.BSiguienteClick();
    QElapsedTimer t;
    t.start();
    while (a.isVisible() && t.elapsed() < 30000) QApplication::processEvents(QEventLoop::AllEvents, 50);
  }

  fs::path Programa() const { return raiz / "prog"; }
  test::TempDir raiz, bin;
  std::array<std::string, 2> antes_;
};

std::vector<std::string> Columna(const fs::path& tabla, const char* campo) {
  dbf::Table t(tabla);
  std::vector<std::string> v;
  for (t.first(); !t.eof(); t.next()) v.push_back(text::cp1252ToUtf8(t.row().asString(campo)));
  return v;
}

TEST_F(ConYedra, ImportaYDevuelveElHorario) {
  TFormAsistenteImportarDatos imp({Programa(), paths::exchangeFolder()});
  Ejecutar(imp);
  ASSERT_FALSE(imp.isVisible());
  EXPECT_EQ(imp.Tag, 14);
  EXPECT_EQ(imp.Respuesta(), 1);
  EXPECT_EQ(LeerTransformado(Programa()), 1);

  const Importacion leida = LeerDatosGestion(paths::exchangeFolder());
  Configuracion cfg;
  EscribirTablasTrabajo(leida, {5, 6, 0}, Programa(), paths::exchangeFolder(), cfg);
  EXPECT_EQ(Columna(Programa() / "grup.dbf", "ABREV"),
            (std::vector<std::string>{"1ºESOA", "1ºESOB", "2ºESOA", "1ºCEA"}));
  EXPECT_FALSE(Columna(Programa() / "asig.dbf", "ASIG").empty());

  // A solution of one session goes back through the export wizard.
  auto m = NuevoModelo();
  text::copyToField(m->ListaNomAsg[0].Abrev, "MAT");
  m->ListaNomAsg[0].Id = 0;
  text::copyToField(m->ListaProfes[0].Abrev, "GLA");
  m->ListaProfes[0].Id = 0;
  text::copyToField(m->ListaGrupos[0].Abrev, text::utf8ToCp1252("1ºESOA"));
  m->ListaGrupos[0].Id = 0;
  text::copyToField(m->ListaAulas[0].Abrev, "AULA1");
  m->ListaAulas[0].Id = 0;
  m->NumNomAsg = m->NumProfes = m->NumGrupos = m->NumAulas = m->NumAsig = 1;
  m->ListaAsig[0].Id = 0;
  TSesion& s = m->ListaSesiones[0];
  s.IndAsig = s.IndNomAsg = s.IndGrupo = s.IndProfe = s.IndAula = 0;
  s.Inicio = 0;
  s.Duracion = 2;
  Exportar2(Programa(), paths::exchangeFolder(), *m, cfg);
  TFormAsistenteExportar exp({Programa(), paths::exchangeFolder()});
  Ejecutar(exp);
  ASSERT_FALSE(exp.isVisible());
  EXPECT_EQ(exp.Respuesta(), 1);
  std::ifstream xml(raiz / "ResultadoVardeshorario.xml");
  const std::string resultado((std::istreambuf_iterator<char>(xml)), std::istreambuf_iterator<char>());
  EXPECT_NE(resultado.find("<dato nombre_dato=\"X_UNIDAD\">8001</dato>"), std::string::npos) << resultado;
}

}  // namespace
}  // namespace vardes::intercambio::ui
#endif
