// The XADE tool's window through its named components: the folder, the
// convocatoria and level panels, the level check, deleting a course, the
// template dialog, and the tool started by the generator.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <csignal>

#include "platform/ini.h"
#include "tests/transfer/apoyo.h"
#include "tests/transfer/ventanas/prueba_ventanas.h"
#include "transfer/common/ui/marco_ventana.h"
#include "transfer/common/ui/rejilla.h"
#include "transfer/xade/ui/tmform.h"

namespace vardes::transfer::prueba {
namespace {

using xade::ui::TMForm;

class XadeVentanasTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy(kFixtures / "xade", Csv(), fs::copy_options::recursive); }
  fs::path Csv() const { return e.Raiz() / "csv"; }
  template <class T>
  static T* Hijo(QObject* padre, const char* nombre) {
    T* h = padre->findChild<T*>(nombre);
    EXPECT_NE(h, nullptr) << nombre;
    return h;
  }
  static QWidget* Panel(QObject* v, const char* nombre) { return Hijo<QWidget>(v, nombre); }
  static QAbstractItemModel* Modelo(QObject* v, const char* rejilla) {
    return Hijo<transfer::ui::Rejilla>(v, rejilla)->model();
  }
  static void Niveles(QAbstractItemModel* m, int fila, const char* turno, const char* nivel, const char* curso) {
    EXPECT_TRUE(m->setData(m->index(fila, 2), turno));
    EXPECT_TRUE(m->setData(m->index(fila, 3), nivel));
    EXPECT_TRUE(m->setData(m->index(fila, 4), curso));
  }
  Entorno e;
  DialogosPrueba dialogos;
};

TEST_F(XadeVentanasTest, ExportarStepByStep) {
  TMForm v(LineaOrdenes{}, dialogos);
  EXPECT_EQ(v.windowTitle(), "Exportar e importar datos entre Vardewin y XADE (Formato CSV)");
  v.ElegirCarpeta(QString::fromStdString(Csv().string()));
  EXPECT_EQ(Hijo<QLabel>(&v, "LRutaActual")->text().toStdString(), Csv().string());
  EXPECT_TRUE(Panel(&v, "PanelConvocatoria")->isHidden());
  Hijo<QPushButton>(&v, "BExportar")->click();
  EXPECT_TRUE(Panel(&v, "PanelCarpeta")->isHidden());
  EXPECT_FALSE(Panel(&v, "PanelConvocatoria")->isHidden());
  EXPECT_FALSE(Hijo<QPushButton>(&v, "BExportar")->isEnabled());
  EXPECT_FALSE(Hijo<QPushButton>(&v, "BImportar")->isEnabled());
  QAbstractItemModel* conv = Modelo(&v, "RejillaConvocatorias");
  ASSERT_EQ(conv->rowCount(), 2);
  EXPECT_EQ(conv->headerData(0, Qt::Horizontal).toString(), "CONVOC.");
  EXPECT_EQ(conv->index(0, 1).data().toString(), "Convocatoria ordinaria 2024/25");

  Hijo<QPushButton>(&v, "BitBtn1")->click();
  EXPECT_TRUE(Panel(&v, "PanelConvocatoria")->isHidden());
  EXPECT_FALSE(Panel(&v, "PanelNiveles")->isHidden());
  QAbstractItemModel* cursos = Modelo(&v, "wwDBGridNIVIMP");
  ASSERT_EQ(cursos->rowCount(), 3);
  EXPECT_FALSE(cursos->flags(cursos->index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_EQ(cursos->index(1, 1).data().toString(), "2º ESO");
  Niveles(cursos, 0, "M", "ESO", "1");
  Niveles(cursos, 1, "M", "ESO", "");

  // A course without its course abbreviation: the warning, "Volver a los Datos".
  Hijo<QPushButton>(&v, "BAceptar")->click();
  EXPECT_FALSE(Hijo<QLabel>(&v, "LAviso")->isHidden());
  EXPECT_TRUE(Hijo<QPushButton>(&v, "BAceptar")->isHidden());
  Hijo<QPushButton>(&v, "Button2")->click();
  EXPECT_TRUE(Hijo<QLabel>(&v, "LAviso")->isHidden());
  cursos = Modelo(&v, "wwDBGridNIVIMP");
  EXPECT_EQ(cursos->index(1, 3).data().toString(), "ESO");
  Niveles(cursos, 1, "M", "ESO", "2");
  Niveles(cursos, 2, "T", "BAC", "1");
  // Ctrl+Supr deletes the first course: its groups are left out.
  auto* rejilla = Hijo<transfer::ui::Rejilla>(&v, "wwDBGridNIVIMP");
  rejilla->setCurrentIndex(cursos->index(0, 2));
  QKeyEvent borrar(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
  QApplication::sendEvent(rejilla, &borrar);
  EXPECT_EQ(cursos->rowCount(), 2);

  Hijo<QPushButton>(&v, "BAceptar")->click();
  // The fixture's codes longer than the tables keep are named first.
  ASSERT_EQ(dialogos.informaciones.size(), 2u);
  EXPECT_TRUE(dialogos.informaciones[0].startsWith("Estos códigos tienen más de 10 caracteres"));
  EXPECT_EQ(dialogos.informaciones[1], "Proceso finalizado");
  EXPECT_TRUE(Panel(&v, "PanelNiveles")->isHidden());
  EXPECT_FALSE(Panel(&v, "Draw3D2")->isHidden());
  EXPECT_EQ(v.Bandera(), 1);
  EXPECT_EQ(Filas(e.Vtemp() / "GRUPOST.DBF", {"ABREV"}), (std::vector<std::vector<std::string>>{{"ESO2A"}, {"BAC1A"}}));
}

// Started by the generator with "importar": only that direction is offered;
// the template dialog opens, the file is written and the tool answers 1.
TEST_F(XadeVentanasTest, ImportarStartedByTheGenerator) {
  RespuestasXade io;
  ASSERT_EQ(ExportarXadeFixture(io, Csv()), Resultado::Hecho);
  EscribirSoluc(e.Vtemp(), {{"MAT", "GPA", "ESO1A", "", "", 1, 1, 1}});
  TMForm v(LeerLineaOrdenes({"importar", "0012ABCD"}), dialogos);
  EXPECT_TRUE(Panel(&v, "Draw3D2")->isHidden());
  EXPECT_FALSE(Panel(&v, "Draw3D3")->isHidden());
  v.Mostrar();
  Procesar();
  EXPECT_EQ(dialogos.informaciones.size(), 0u);  // nothing runs before the user presses the button
  v.ElegirCarpeta(QString::fromStdString(Csv().string()));
  dialogos.alEjecutar = [&](QDialog* d) {
    QAbstractItemModel* m = Modelo(d, "PlantiHorDBGrid");
    EXPECT_EQ(m->rowCount(), 20);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "HORA INICIO CLASE");
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->setData(m->index(0, 1), "08:15"));
    Hijo<QPushButton>(d, "BitBtn1")->click();
    return int(QDialog::Accepted);
  };
  Hijo<QPushButton>(&v, "BImportar")->click();
  EXPECT_EQ(dialogos.informaciones, std::vector<QString>{"Proceso finalizado"});
  EXPECT_FALSE(v.isVisible());
  EXPECT_EQ(IniFile(e.Programa() / "Vardewin.ini").readInteger("Transformadores", "Transformado", 9), 1);
  EXPECT_NE(test::readFileBytes(Csv() / "HORARIO.CSV").find("\"08:15\""), std::string::npos);
}

// Started by the generator with "importar" over a solution with nothing XADE
// can take: the refusal says why, no "Proceso finalizado", the answer is -1
// and the school's HORARIO.CSV stays as it was.
TEST_F(XadeVentanasTest, ImportarWithNothingToWriteAnswersMinusOne) {
  RespuestasXade io;
  ASSERT_EQ(ExportarXadeFixture(io, Csv()), Resultado::Hecho);
  const struct {
    const char* que;
    std::vector<Sesion> sesiones;
    const char* motivo;
  } casos[] = {
      {"nothing placed", {{"MAT", "GPA", "ESO1A", "", "", 0, 0, 1}}, "SOLUC.DBF no tiene ninguna sesión colocada."},
      {"sessions without a teacher",
       {{"MAT", "", "ESO1A", "", "", 1, 1, 1}},
       "MAT de ESO1A sin profesor (día 1, hora 1): XADE escribe cada hora de clase con su profesor"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    dialogos.advertencias.clear();
    dialogos.informaciones.clear();
    fs::remove(e.Programa() / "Vardewin.ini");
    test::writeFileBytes(Csv() / "HORARIO.CSV", "\"1\",\"Luns\",\"08:00\",\"anterior\"\r\n");
    EscribirSoluc(e.Vtemp(), c.sesiones);
    TMForm v(LeerLineaOrdenes({"importar", "0012ABCD"}), dialogos);
    v.Mostrar();
    v.ElegirCarpeta(QString::fromStdString(Csv().string()));
    Hijo<QPushButton>(&v, "BImportar")->click();
    ASSERT_EQ(dialogos.advertencias.size(), 1u);
    EXPECT_TRUE(dialogos.advertencias[0].startsWith(QString::fromUtf8("No se ha escrito «HORARIO.CSV»")))
        << dialogos.advertencias[0].toStdString();
    EXPECT_TRUE(dialogos.advertencias[0].contains(QString::fromUtf8(c.motivo)))
        << dialogos.advertencias[0].toStdString();
    EXPECT_FALSE(dialogos.advertencias[0].contains("PROFT.DBF"));
    EXPECT_TRUE(dialogos.informaciones.empty());
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(IniFile(e.Programa() / "Vardewin.ini").readInteger("Transformadores", "Transformado", 9), -1);
    EXPECT_EQ(test::readFileBytes(Csv() / "HORARIO.CSV"), "\"1\",\"Luns\",\"08:00\",\"anterior\"\r\n");
  }
}

// Closed before the last step: the answer is 0 and the exchange folder is as it was.
TEST_F(XadeVentanasTest, ClosedBeforeTheEndAnswersZero) {
  {
    TMForm v(LeerLineaOrdenes({"exportar", "0012ABCD"}), dialogos);
    v.Mostrar();
    v.ElegirCarpeta(QString::fromStdString(Csv().string()));
    Hijo<QPushButton>(&v, "BExportar")->click();
    Hijo<QPushButton>(&v, "BitBtn1")->click();
    EXPECT_FALSE(Panel(&v, "PanelNiveles")->isHidden());
    Hijo<QPushButton>(&v, "BClose")->click();
  }
  EXPECT_EQ(IniFile(e.Programa() / "Vardewin.ini").readInteger("Transformadores", "Transformado", 9), 0);
  EXPECT_TRUE(fs::is_empty(e.Vtemp()));
}

// SIGTERM stops the tool as closing its window does: the answer is 0 and the
// staged tables go, leaving the exchange folder as it was.
TEST_F(XadeVentanasTest, SigtermClosesTheWindowAndLeavesNoStaging) {
  {
    TMForm v(LeerLineaOrdenes({"exportar", "0012ABCD"}), dialogos);
    transfer::ui::ConectarParada(&v);
    v.Mostrar();
    v.ElegirCarpeta(QString::fromStdString(Csv().string()));
    Hijo<QPushButton>(&v, "BExportar")->click();
    Hijo<QPushButton>(&v, "BitBtn1")->click();
    ASSERT_FALSE(fs::is_empty(e.Vtemp()));  // the staging folder of the run
    std::raise(SIGTERM);
    for (int i = 0; i < 50 && v.isVisible(); ++i) Procesar();
    EXPECT_FALSE(v.isVisible());
  }
  EXPECT_EQ(IniFile(e.Programa() / "Vardewin.ini").readInteger("Transformadores", "Transformado", 9), 0);
  EXPECT_TRUE(fs::is_empty(e.Vtemp()));
}

// Inside the generator's import wizard the tool gets the wizard's size less
// its button strip: the levels grid still shows several rows and its editable
// columns whole, also with the warning of missing levels, and the window needs
// no more height than it gets.
TEST_F(XadeVentanasTest, LevelsGridHasRoomInsideTheWizard) {
  TMForm v(LeerLineaOrdenes({"exportar", "0012ABCD"}), dialogos);
  const QSize enAsistente = transfer::ui::TamanoEnAsistente(&v, QSize(731, 361), QPoint(2, 2));
  v.resize(enAsistente);
  v.show();
  v.ElegirCarpeta(QString::fromStdString(Csv().string()));
  Hijo<QPushButton>(&v, "BExportar")->click();
  Hijo<QPushButton>(&v, "BitBtn1")->click();
  auto comprobar = [&](const char* paso) {
    SCOPED_TRACE(paso);
    Procesar();
    EXPECT_LE(v.minimumSizeHint().height(), 361 - 2 - 60);
    EXPECT_EQ(v.size(), QSize(727, 299));
    auto* rejilla = Hijo<transfer::ui::Rejilla>(&v, "wwDBGridNIVIMP");
    ASSERT_NE(rejilla, nullptr);
    EXPECT_GE(rejilla->viewport()->height() / rejilla->verticalHeader()->defaultSectionSize(), 5);
    for (int c = 2; c < 5; ++c)
      EXPECT_LE(rejilla->columnViewportPosition(c) + rejilla->columnWidth(c), rejilla->viewport()->width()) << c;
    EXPECT_TRUE(rejilla->isVisible());
    EXPECT_TRUE(rejilla->mapTo(&v, QPoint(0, rejilla->height())).y() <= v.height());
  };
  comprobar("levels");
  Hijo<QPushButton>(&v, "BAceptar")->click();
  EXPECT_FALSE(Hijo<QLabel>(&v, "LAviso")->isHidden());
  comprobar("warning");
}

// "Continuar" on a convocatoria without groups: refused by name with nothing
// written. Started by the generator the tool answers -1 and closes; on its
// own it offers the folder and the directions again.
TEST_F(XadeVentanasTest, ConvocatoriaWithoutGroupsIsRefused) {
  test::writeFileBytes(Csv() / "convocatoriasCentro.csv",
                       test::readFileBytes(Csv() / "convocatoriasCentro.csv") + "\"2022\",\"Convocatoria 2022/23\"\n");
  for (const bool delGenerador : {true, false}) {
    SCOPED_TRACE(delGenerador);
    dialogos.advertencias.clear();
    fs::remove(e.Programa() / "Vardewin.ini");
    {
      TMForm v(delGenerador ? LeerLineaOrdenes({"exportar", "0012ABCD"}) : LineaOrdenes{}, dialogos);
      v.Mostrar();
      v.ElegirCarpeta(QString::fromStdString(Csv().string()));
      Hijo<QPushButton>(&v, "BExportar")->click();
      auto* rejilla = Hijo<transfer::ui::Rejilla>(&v, "RejillaConvocatorias");
      ASSERT_EQ(rejilla->model()->index(2, 0).data().toString(), "2022");
      rejilla->setCurrentIndex(rejilla->model()->index(2, 0));
      Hijo<QPushButton>(&v, "BitBtn1")->click();
      EXPECT_EQ(dialogos.advertencias,
                std::vector<QString>{QString::fromUtf8(
                    "El archivo «gruposCentro.csv» no tiene ningún grupo de la convocatoria «2022»: no hay cursos ni "
                    "grupos que traspasar. Elija otra convocatoria o exporte de nuevo desde XADE.")});
      EXPECT_TRUE(dialogos.informaciones.empty());
      EXPECT_TRUE(Panel(&v, "PanelNiveles")->isHidden());
      EXPECT_TRUE(fs::is_empty(e.Vtemp()));
      EXPECT_EQ(v.Bandera(), -1);
      EXPECT_EQ(v.isVisible(), !delGenerador);
      if (!delGenerador) {
        EXPECT_FALSE(Panel(&v, "PanelCarpeta")->isHidden());
        EXPECT_TRUE(Hijo<QPushButton>(&v, "BExportar")->isEnabled());
      }
    }
    EXPECT_EQ(IniFile(e.Programa() / "Vardewin.ini").readInteger("Transformadores", "Transformado", 9),
              delGenerador ? -1 : 9);
  }
}

TEST_F(XadeVentanasTest, MissingFolderStartedByTheGenerator) {
  TMForm v(LeerLineaOrdenes({"exportar", "0012ABCD"}), dialogos);
  v.Mostrar();
  v.ElegirCarpeta(QString::fromStdString((e.Raiz() / "csv").string()));
  fs::remove_all(Csv());
  Hijo<QPushButton>(&v, "BExportar")->click();
  EXPECT_EQ(dialogos.advertencias, std::vector<QString>{"No existe la carpeta"});
  EXPECT_FALSE(v.isVisible());
  EXPECT_EQ(IniFile(e.Programa() / "Vardewin.ini").readInteger("Transformadores", "Transformado", 9), -1);
}

}  // namespace
}  // namespace vardes::transfer::prueba
