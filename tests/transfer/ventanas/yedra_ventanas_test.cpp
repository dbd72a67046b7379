// The Yedra tool's windows through their named components: the main window
// on its own and started by the generator, the day-plan dialog, the
// teachers' completeness dialog.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "platform/dbf/table.h"
#include "platform/ini.h"
#include "tests/transfer/apoyo.h"
#include "tests/transfer/ventanas/prueba_ventanas.h"
#include "transfer/common/ui/rejilla.h"
#include "transfer/yedra/ui/control_profesores.h"
#include "transfer/yedra/ui/plantillas.h"
#include "transfer/yedra/ui/tmform.h"

namespace vardes::transfer::prueba {
namespace {

using yedra::ui::TMForm;

class YedraVentanasTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy_file(kFixtures / "yedra" / "horario.xml", Xml()); }
  fs::path Xml() const { return e.Raiz() / "horario.xml"; }
  QString XmlQ() const { return QString::fromStdString(Xml().string()); }
  template <class T>
  static T* Hijo(QObject* padre, const char* nombre) {
    T* h = padre->findChild<T*>(nombre);
    EXPECT_NE(h, nullptr) << nombre;
    return h;
  }
  Entorno e;
  DialogosPrueba dialogos;
};

TEST_F(YedraVentanasTest, OnItsOwnBothDirectionsAndNoAnswer) {
  {
    TMForm v(LineaOrdenes{}, dialogos);
    EXPECT_EQ(v.windowTitle(), "Exportar e importar datos entre Vardewin y Yedra");
    EXPECT_FALSE(Hijo<QPushButton>(&v, "Button1")->isEnabled());
    dialogos.archivos.push_back(XmlQ());
    // The plan dialog lists both plans, shows the selected one's data, and the
    // user picks the second.
    dialogos.alEjecutar = [&](QDialog* d) {
      auto* combo = Hijo<QComboBox>(d, "ComboBoxPlantilla");
      EXPECT_EQ(combo->count(), 2);
      EXPECT_EQ(combo->currentText(), "JOR1");
      EXPECT_EQ(Hijo<QLabel>(d, "LabelNombre")->text(), "Jornada ordinaria");
      EXPECT_EQ(Hijo<QListWidget>(d, "ListBox1")->count(), 3);
      combo->setCurrentIndex(1);
      EXPECT_EQ(Hijo<QLabel>(d, "LabelPlanFec1")->text(), "01/06/2025");
      EXPECT_EQ(Hijo<QListWidget>(d, "ListBox1")->item(1)->text(), "Hora compartida");
      return int(QDialog::Accepted);
    };
    Hijo<QPushButton>(&v, "BExportar")->click();
    EXPECT_EQ(dialogos.ultimoTitulo, "Archivo XML");
    // The fixture's codes longer than the tables keep are named first.
    ASSERT_EQ(dialogos.informaciones.size(), 2u);
    EXPECT_TRUE(dialogos.informaciones[0].startsWith("Estos códigos tienen más de 10 caracteres"));
    EXPECT_EQ(dialogos.informaciones[1], "Proceso finalizado");
    EXPECT_FALSE(Hijo<QPushButton>(&v, "BExportar")->isEnabled());
    EXPECT_FALSE(Hijo<QPushButton>(&v, "BImportar")->isEnabled());
    EXPECT_EQ(v.Bandera(), 1);
    v.close();
  }
  EXPECT_EQ(Filas(e.Vtemp() / "PERIODOS.DBF", {"CJORNADA"}), (std::vector<std::vector<std::string>>{{"JOR2"}}));
  EXPECT_FALSE(fs::exists(e.Programa() / "Vardewin.ini"));
}

// Started by the generator with "exportar": the direction runs at once, the
// window closes and answers 1.
TEST_F(YedraVentanasTest, StartedByTheGeneratorRunsAndAnswers) {
  LineaOrdenes l = LeerLineaOrdenes({"exportar", "0012ABCD"});
  TMForm v(l, dialogos);
  dialogos.archivos.push_back(XmlQ());
  dialogos.alEjecutar = [](QDialog*) { return int(QDialog::Accepted); };
  v.Mostrar();
  Procesar();
  // The fixture's codes longer than the tables keep are named first.
  ASSERT_EQ(dialogos.informaciones.size(), 2u);
  EXPECT_TRUE(dialogos.informaciones[0].startsWith("Estos códigos tienen más de 10 caracteres"));
  EXPECT_EQ(dialogos.informaciones[1], "Proceso finalizado");
  EXPECT_FALSE(v.isVisible());
  EXPECT_EQ(IniFile(e.Programa() / "Vardewin.ini").readInteger("Transformadores", "Transformado", 9), 1);
}

// A file dialog cancelled with no earlier file: "No existe archivo", -1, closed.
TEST_F(YedraVentanasTest, NoFileChosenAnswersMinusOne) {
  TMForm v(LeerLineaOrdenes({"importar", "0012ABCD"}), dialogos);
  v.Mostrar();
  Procesar();
  EXPECT_EQ(dialogos.advertencias, std::vector<QString>{"No existe archivo"});
  EXPECT_FALSE(v.isVisible());
  EXPECT_EQ(IniFile(e.Programa() / "Vardewin.ini").readInteger("Transformadores", "Transformado", 9), -1);
}

TEST_F(YedraVentanasTest, PlanDialogStartsAgainOnTheFirstPlan) {
  std::vector<yedra::PlanYedra> planes{{"P1 ", "Uno", "a", "b", {"h1"}}, {"P2", "Dos", "c", "d", {"h2", "h3"}}};
  yedra::ui::TPlantillas d(planes);
  d.show();
  auto* combo = Hijo<QComboBox>(&d, "ComboBoxPlantilla");
  combo->setCurrentIndex(1);
  EXPECT_EQ(d.Resultado(), "P2");
  d.hide();
  d.show();
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(d.Resultado(), "P1");  // the key without its blanks
  EXPECT_EQ(Hijo<QLabel>(&d, "LabelNombre")->text(), "Uno");
}

// The completeness dialog: the first two columns are fixed, the identifiers
// keep to their masks, "Salir" says whether every teacher is complete.
TEST_F(YedraVentanasTest, TeachersDialogEditsProft) {
  ASSERT_EQ(yedra::ExportarYedra(Xml(), *std::make_unique<RespuestasYedra>()), Resultado::Hecho);
  fs::path proft = e.Vtemp() / "PROFT.DBF";
  {
    yedra::ui::TControlProfesores d(proft);
    auto* rejilla = Hijo<transfer::ui::Rejilla>(&d, "ProftDBGrid");
    QAbstractItemModel* m = rejilla->model();
    ASSERT_EQ(m->rowCount(), 4);
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), "F_TOMAPOS");
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->setData(m->index(3, 1), "Otro"));
    EXPECT_FALSE(m->setData(m->index(3, 2), "70a4"));
    EXPECT_FALSE(m->setData(m->index(3, 3), "1/9/2019"));
    Hijo<QPushButton>(&d, "BitBtn1")->click();
    EXPECT_FALSE(d.Resultado());
  }
  {
    yedra::ui::TControlProfesores d(proft);
    QAbstractItemModel* m = Hijo<transfer::ui::Rejilla>(&d, "ProftDBGrid")->model();
    EXPECT_TRUE(m->setData(m->index(3, 3), "01/09/2019"));
    Hijo<QPushButton>(&d, "BitBtn1")->click();
    EXPECT_TRUE(d.Resultado());
  }
  EXPECT_EQ(Filas(proft, {"ABREV", "F_TOMAPOS"}).back(), (std::vector<std::string>{"NOP", "01/09/2019"}));
}

// "importar" from the window: the completeness dialog opens once, the user
// completes the teacher and the timetables are written.
TEST_F(YedraVentanasTest, ImportarThroughTheTeachersDialog) {
  RespuestasYedra io;
  ASSERT_EQ(yedra::ExportarYedra(Xml(), io), Resultado::Hecho);
  EscribirSoluc(e.Vtemp(), {{"MAT", "NOP", "2ºESOA", "", "", 2, 1, 1}});
  TMForm v(LineaOrdenes{}, dialogos);
  dialogos.archivos.push_back(XmlQ());
  dialogos.alEjecutar = [&](QDialog* d) {
    QAbstractItemModel* m = Hijo<transfer::ui::Rejilla>(d, "ProftDBGrid")->model();
    m->setData(m->index(3, 3), "02/09/2019");
    Hijo<QPushButton>(d, "BitBtn1")->click();
    return int(QDialog::Accepted);
  };
  Hijo<QPushButton>(&v, "BImportar")->click();
  EXPECT_EQ(dialogos.ejecutados, 1);
  EXPECT_EQ(dialogos.informaciones, std::vector<QString>{"Proceso finalizado"});
  std::string salida = test::readFileBytes(e.Raiz() / "ResultadoVardeshorario.xml");
  EXPECT_NE(salida.find("<dato nombre_dato=\"F_TOMAPOS\">02/09/2019</dato>"), std::string::npos);
}

}  // namespace
}  // namespace vardes::transfer::prueba
