// Screenshots of the exchange wizards (run by tests/screenshot_exchange.sh under
// Xvfb): the import list, the import wizard with the XADE transfer tool shown
// inside it, the export list, and the merge wizard's days and start hours of
// two real-size data sets of six days, one without Wednesday.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "core/configuracion.h"
#include "core/modelo.h"
#include "exchange/ui/asistente_fundir.h"
#include "exchange/ui/asistente_transformador.h"
#include "exchange/ui/espera_transformador.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "tests/support/esperar.h"
#include "tests/support/temp_dir.h"

namespace vardes::intercambio::ui {
namespace {

std::string Var(const char* n) {
  return std::getenv(n) ? std::getenv(n) : "";
}

void Guardar(QWidget& w, const char* nombre) {
  test::Esperar(800);
  QPixmap p = QGuiApplication::primaryScreen()->grabWindow(w.winId());
  ASSERT_TRUE(p.save(QString::fromStdString(Var("VARDES_CAPTURA_DIR") + "/" + nombre)));
}

TEST(CapturaIntercambio, DISABLED_Asistentes) {
  test::TempDir programa, vtemp;
  AsistenteTransformador::Opciones o{programa.path(), vtemp.path()};
  {
    TFormAsistenteImportarDatos a(o);
    a.show();
    Guardar(a, "importar_paso1.png");
  }
  {
    // The transfer tool started with the wizard's window handle shows itself inside.
    const std::string path = Var("VARDES_CAPTURA_HERRAMIENTAS") + ":" + Var("PATH");
    setenv("PATH", path.c_str(), 1);
    TFormAsistenteImportarDatos a(o);
    a.show();
    test::Esperar(300);
    for (QAbstractButton* b : a.Elementos->buttons())
      if (b->text() == "Xade") b->setChecked(true);
    a.BSiguienteClick();
    test::Esperar(2500);
    Guardar(a, "importar_paso2_xade.png");
    a.BCerrarClick();
  }
  {
    TFormAsistenteExportar a(o);
    a.show();
    Guardar(a, "exportar_paso1.png");
  }
  {
    // Placed sessions without a teacher: the question before the tool starts.
    dbf::Table::create(vtemp / "SOLUC.DBF", {dbf::charField("PROF", 10), dbf::smallIntField("DIA")});
    {
      dbf::Table t(vtemp / "SOLUC.DBF");
      for (int dia : {1, 2, 3}) {
        t.append();
        t.field("DIA").setInt(dia);
        t.post();
      }
    }
    TFormAsistenteExportar a(o);
    a.show();
    test::Esperar(300);
    for (QAbstractButton* b : a.Elementos->buttons())
      if (b->text() == "Yedra") b->setChecked(true);
    QTimer::singleShot(1200, [] {
      QWidget* caja = QApplication::activeModalWidget();
      ASSERT_NE(caja, nullptr);
      QPixmap p = QGuiApplication::primaryScreen()->grabWindow(0);
      EXPECT_TRUE(p.save(QString::fromStdString(Var("VARDES_CAPTURA_DIR") + "/exportar_aviso_sin_profesor.png")));
      caja->close();
    });
    a.BSiguienteClick();
    a.BCerrarClick();
  }
  {
    // Schools of six days: the second has no Wednesday and a Sunday; its
    // hours start in the afternoon.
    const char* manana[] = {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES", "SABADO", "DOMINGO"};
    const char* tarde[] = {"LUNES", "MARTES", "JUEVES", "VIERNES", "SABADO", "DOMINGO", "MIERCOLES"};
    for (const auto& [dat, dias, primera] :
         {std::tuple{Var("VARDES_CAPTURA_DATOS"), manana, 8}, std::tuple{Var("VARDES_CAPTURA_DATOS2"), tarde, 15}}) {
      Configuracion c;
      for (int d = 0; d < 7; ++d) text::copyToField(c.NombresDias[d], dias[d]);
      for (int h = 0; h < 9; ++h) {
        char b[16];
        std::snprintf(b, sizeof b, "%02d:00", primera + h);
        text::copyToField(c.TextosHoras[2 * h].Inicio, b);
        c.TextosHoras[2 * h].LonInicio = 5;
      }
      ASSERT_TRUE(SalvarConfig(c, 2, RutaConfigDatos(dat)));
    }
    auto base = NuevoModelo();
    TFormAsistenteFundirHorarios a(*base, programa.path());
    a.Error = [](const QString& t) { ADD_FAILURE() << t.toStdString(); };
    a.FijarArchivo(1, QString::fromStdString(Var("VARDES_CAPTURA_DATOS")));
    a.FijarArchivo(2, QString::fromStdString(Var("VARDES_CAPTURA_DATOS2")));
    a.show();
    Guardar(a, "combinar_paso1.png");
    a.BSiguienteClick();
    Guardar(a, "combinar_paso2.png");
  }
}

}  // namespace
}  // namespace vardes::intercambio::ui
