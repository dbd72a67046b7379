// Screenshots of every window of the two tools on a school of real size (the
// benchmark's generated files), for looking at them under Xvfb. Disabled in
// the normal run; tests/transfer/capturas.sh runs them:
//   VARDES_CAPTURA_DIR   folder for the PNG files
//   VARDES_CAPTURA_DATOS the folder bench_transfer --escribir made
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include "platform/dbf/table.h"
#include "tests/transfer/apoyo.h"
#include "tests/transfer/ventanas/prueba_ventanas.h"
#include "transfer/common/ui/marco_ventana.h"
#include "transfer/common/ui/rejilla.h"
#include "transfer/xade/ui/control_plantilla.h"
#include "transfer/xade/ui/tmform.h"
#include "transfer/yedra/ui/control_profesores.h"
#include "transfer/yedra/ui/plantillas.h"
#include "transfer/yedra/ui/tmform.h"

namespace vardes::transfer::prueba {
namespace {

class CapturaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    salida_ = qEnvironmentVariable("VARDES_CAPTURA_DIR").toStdString();
    datos_ = qEnvironmentVariable("VARDES_CAPTURA_DATOS").toStdString();
    ASSERT_FALSE(salida_.empty()) << "VARDES_CAPTURA_DIR names the folder for the PNG files";
    ASSERT_FALSE(datos_.empty()) << "VARDES_CAPTURA_DATOS names the folder bench_transfer --escribir made";
    fs::copy(datos_, e.Raiz() / "datos", fs::copy_options::recursive);
  }
  // Waits for the window to be drawn, then saves the whole screen.
  void Capturar(QWidget* w, const char* nombre) {
    w->move(20, 20);
    w->show();
    Esperar(500);
    QPixmap p = QGuiApplication::primaryScreen()->grabWindow(0);
    ASSERT_TRUE(p.save(QString::fromStdString((salida_ / nombre).string()), "PNG"));
  }
  static void Esperar(int ms) {
    for (int i = 0; i < ms / 20; ++i) {
      QApplication::processEvents();
      QThread::msleep(20);
    }
  }
  fs::path Datos() const { return e.Raiz() / "datos"; }
  // The XADE exchange tables of the real-size school.
  void ExportarXade() {
    RespuestasXade io;
    xade::ExportacionXade x(io);
    ASSERT_EQ(x.Empezar(Datos() / "xade"), Resultado::EnCurso);
    x.Continuar("2024");
    std::map<std::string, std::vector<std::string>> niveles;
    for (int clave : {1001, 1002, 1003, 1004, 2001, 2002, 4001, 4002})
      niveles[std::to_string(30000 + clave)] = {"M",
                                                clave < 2000   ? "ESO"
                                                : clave < 4000 ? "BACH"
                                                               : "CFGM",
                                                std::to_string(clave % 10)};
    PonerNiveles(x.TablaCursos(), niveles);
    ASSERT_EQ(x.Aceptar(), Resultado::Hecho);
  }

  Entorno e;
  DialogosPrueba dialogos;
  fs::path salida_, datos_;
};

TEST_F(CapturaTest, DISABLED_Yedra) {
  yedra::ui::TMForm v(LineaOrdenes{}, dialogos);
  Capturar(&v, "yedra_tmform.png");
  v.hide();

  RespuestasYedra io;
  io.plan = "JOR1";
  ASSERT_EQ(yedra::ExportarYedra(Datos() / "horario.xml", io), Resultado::Hecho);
  yedra::ui::TPlantillas plantillas(io.planesVistos, &v);
  Capturar(&plantillas, "yedra_plantillas.png");
  plantillas.hide();

  {
    dbf::Table t(e.Vtemp() / "PROFT.DBF");
    t.first();
    t.next();
    t.edit();
    t.field("F_TOMAPOS").setString("");
    t.post();
  }
  yedra::ui::TControlProfesores profesores(e.Vtemp() / "PROFT.DBF", &v);
  Capturar(&profesores, "yedra_control_profesores.png");
}

TEST_F(CapturaTest, DISABLED_Xade) {
  xade::ui::TMForm v(LineaOrdenes{}, dialogos);
  v.ElegirCarpeta(QString::fromStdString((Datos() / "xade").string()));
  Capturar(&v, "xade_carpeta.png");
  v.findChild<QPushButton*>("BExportar")->click();
  Capturar(&v, "xade_convocatorias.png");
  v.findChild<QPushButton*>("BitBtn1")->click();
  auto* cursos = v.findChild<transfer::ui::Rejilla*>("wwDBGridNIVIMP")->model();
  for (int f = 0; f < cursos->rowCount() - 1; ++f) {
    cursos->setData(cursos->index(f, 2), "M");
    cursos->setData(cursos->index(f, 3), f < 4 ? "ESO" : "BACH");
    cursos->setData(cursos->index(f, 4), QString::number(f % 4 + 1));
  }
  Capturar(&v, "xade_niveles.png");
  // The size the import wizard leaves the tool.
  const QSize tamano = v.size();
  v.resize(transfer::ui::TamanoEnAsistente(&v, QSize(731, 361), QPoint(2, 2)));
  Capturar(&v, "xade_niveles_en_asistente.png");
  v.resize(tamano);
  v.findChild<QPushButton*>("BAceptar")->click();
  Capturar(&v, "xade_niveles_aviso.png");
}

TEST_F(CapturaTest, DISABLED_XadePlantilla) {
  ExportarXade();
  RespuestasXade io;
  // The template is made by the first "importar" run; its dialog is shown here.
  io.editar = [&](const fs::path& p) {
    xade::ui::TControlPlantilla d(p);
    Capturar(&d, "xade_control_plantilla.png");
  };
  EscribirSoluc(e.Vtemp(), {{"MAT", "APELLIDO0S", "ESO1A", "A1", "", 1, 1, 1}});
  xade::ImportarXade(Datos() / "xade", io, false);
}

// The tools shown inside a stand-in of the generator's wizard (a window of
// the wizard's size), started with its window handle as the wizard does.
TEST_F(CapturaTest, DISABLED_Incrustadas) {
  for (const auto& [programa, verbo, nombre] : {std::tuple{TRANSVARDESXADECSV, "exportar", "xade_en_asistente.png"},
                                                std::tuple{TRANSVARDESYEDRA, "ver", "yedra_en_asistente.png"}}) {
    QWidget asistente;
    asistente.setWindowTitle("Asistente para importar datos");
    asistente.resize(731, 361);
    asistente.setStyleSheet("background: #aaf5ff");
    asistente.move(20, 20);
    asistente.show();
    Esperar(300);
    QProcess herramienta;
    herramienta.setWorkingDirectory(QString::fromStdString(e.Programa().string()));
    herramienta.start(programa, {verbo, QString::number(asistente.winId(), 16)});
    ASSERT_TRUE(herramienta.waitForStarted());
    Esperar(2500);
    QPixmap p = QGuiApplication::primaryScreen()->grabWindow(0);
    ASSERT_TRUE(p.save(QString::fromStdString((salida_ / nombre).string()), "PNG"));
    herramienta.kill();
    herramienta.waitForFinished();
  }
}

}  // namespace
}  // namespace vardes::transfer::prueba
