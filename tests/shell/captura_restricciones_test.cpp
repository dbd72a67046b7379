// Screenshots of what the window says of a placed timetable on a real-size
// data set: the run window paused after "NO PUEDO COLOCAR" and the question
// on leaving it; a teacher's cell marked where his class stands, his daily
// maximum lowered and an hour inserted inside placed classes, each with the
// message that names the sessions. Disabled in the ordinary run;
// tests/screenshot_restricciones.sh runs it under Xvfb with VARDES_CAPTURA
// (the PNG files' prefix) and VARDES_CAPTURA_DATOS (the data set to open).
#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <cstring>

#include "entry/ui/marco_datos.h"
#include "entry/ui/panel_pref.h"
#include "generation/ui/form_generar.h"
#include "tests/shell/prueba_captura.h"
#include "tests/support/esperar.h"

namespace vardes::ui::prueba {
namespace {

using test::Esperar;

class CapturaRestricciones : public CapturaVentana {
 protected:
  void TearDown() override {
    CapturaVentana::TearDown();
    if (!anterior_.empty()) std::filesystem::current_path(anterior_);
  }
  // The data set opened over the whole screen in a program folder (the
  // current folder, where the backup goes) with the run window's files.
  void AbrirCaptura() {
    anterior_ = std::filesystem::current_path();
    std::filesystem::current_path(programa.path());
    for (const char* f : {"nodos1.tvw", "nodos2.tvw", "confgen.DBF", "eureka.wav", "nopuedo.wav"})
      std::filesystem::copy_file(std::filesystem::path(VARDES_DATA) / f, programa / f);
    AbrirDatosCaptura();
    ASSERT_NE(Marco(), nullptr);
    // Every box the program shows comes up as a real one while it is grabbed.
    dialogos->alMostrar = [this](const DialogosPrueba::Caja& c) {
      if (nombreCaja_.isEmpty()) return;
      QMessageBox caja(c.botones == Botones::SiNo ? QMessageBox::Question : QMessageBox::Warning, c.titulo, c.texto,
                       c.botones == Botones::SiNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, c.padre);
      caja.show();
      Capturar(nombreCaja_);
      nombreCaja_.clear();
    };
  }
  // The next box shown is grabbed as `nombre`.
  void CapturarCaja(const QString& nombre) { nombreCaja_ = nombre; }
  // A full run to its end, then "Salir".
  void Colocar() {
    dialogos->alEjecutar = [](QDialog* d) {
      if (auto* f = qobject_cast<TFormGenerar*>(d)) {
        f->Gen().Ajustes.Parametros.TiempoParada = 0;
        f->Gen().Ajustes.Ventana.TiempoParada = 0;
        f->BGenerar->click();
        f->BSalir->click();
      }
      return int(QDialog::Rejected);
    };
    Accion("MPonerTodas")->trigger();
    dialogos->alEjecutar = nullptr;
  }
  TMarcoDatos* Marco() { return qobject_cast<TMarcoDatos*>(ventana->MarcoDatos.data()); }

 private:
  QString nombreCaja_;
  std::filesystem::path anterior_;
};

// A full run on a school whose first group may only have lessons on Monday:
// it pauses at the first of its sessions that finds no place; the window
// says it is paused and how many sessions are unplaced; "Salir" asks.
TEST_F(CapturaRestricciones, DISABLED_CapturaPausaYSalida) {
  ASSERT_NO_FATAL_FAILURE(AbrirCaptura());
  Modelo& m = ventana->Datos;
  std::memset(m.ListaGrupos[0].Cuadro, 'x', MAX_CELDAS);
  std::memset(m.ListaGrupos[0].Cuadro, '.', std::size_t(m.CeldasDia()));
  bool vista = false;
  dialogos->alEjecutar = [&](QDialog* d) {
    auto* f = qobject_cast<TFormGenerar*>(d);
    if (!f) return int(QDialog::Rejected);
    f->show();
    f->EdTiempoParada->setValue(600);
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
      if (vista || !f->labPausa->isVisible()) return;
      vista = true;
      vigia.stop();
      Esperar(300);
      Capturar("pausa");
      dialogos->respuestas = {Respuesta::No};
      CapturarCaja("salir_pausada");
      f->BSalir->click();
      f->BParar->click();
    });
    vigia.start(50);
    f->BGenerar->click();
    Esperar(300);
    Capturar("parada");
    dialogos->respuestas = {Respuesta::Si};
    f->BSalir->click();
    return int(QDialog::Rejected);
  };
  Accion("MPonerTodas")->trigger();
  EXPECT_TRUE(vista);
}

// On the placed school: the first teacher's cell of one of his classes
// marked "x" (the question names it), his daily maximum lowered to 1 (the
// message names his days), and an hour inserted inside placed classes of
// two hours (the question names them).
TEST_F(CapturaRestricciones, DISABLED_CapturaLimitesSobreColocadas) {
  ASSERT_NO_FATAL_FAILURE(AbrirCaptura());
  Colocar();
  Modelo& m = ventana->Datos;
  QTabBar* pestanas = Marco()->Paginas()->tabBar();
  QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(static_cast<int>(PaginaDatos::Profes)).center());
  Esperar(300);
  QTest::mouseClick(ventana->findChild<QToolButton*>("wwDBNavigator1First"), Qt::LeftButton);
  Esperar(300);
  auto* pref = ventana->findChild<TFormPref*>("FormPref");
  ASSERT_NE(pref, nullptr);
  int celda = -1;
  for (int c = 0; c < m.CeldasSemana() && celda < 0; c += 2)
    if (m.ListaProfes[0].Ocupacion[c] >= 0) celda = c;
  ASSERT_GE(celda, 0);
  RejillaPref* rejilla = pref->Rejilla(SeccionPref::Prof);
  const int dia = celda / m.CeldasDia(), hora = (celda % m.CeldasDia()) / 2;
  dialogos->respuestas = {Respuesta::No};
  CapturarCaja("celda_prohibida");
  QTest::mouseClick(rejilla, Qt::LeftButton, {}, rejilla->Rectangulo(hora + 1, 2 * dia + 1).center());
  Esperar(300);

  auto* maximo = ventana->findChild<QLineEdit*>("wwDBEditMaxHProf");
  ASSERT_NE(maximo, nullptr);
  // The grabbed box took the activation with it; the teacher's record is
  // entered again from its navigator.
  ventana->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
  QTest::mouseClick(ventana->findChild<QToolButton*>("wwDBNavigator1First"), Qt::LeftButton);
  Esperar(200);
  QTest::mouseClick(maximo, Qt::LeftButton);
  maximo->selectAll();
  CapturarCaja("maximo_horas");
  QTest::keyClicks(maximo, "1");
  QTest::keyClick(maximo, Qt::Key_Tab);
  Esperar(300);

  // An hour after the first one that starts a block of two.
  int partida = -1;
  for (int s = 0; s <= m.UltimaSesion && partida < 0; ++s) {
    const TSesion& x = m.ListaSesiones[s];
    if (SesionReal(x) && x.Inicio >= 0 && x.PosBloque == 1) partida = (x.Inicio % m.CeldasDia()) / 2;
  }
  ASSERT_GT(partida, 0);
  dialogos->alEjecutar = [&](QDialog* d) {
    if (d->objectName() == "FormParaGen") {
      d->show();
      Esperar(300);
      QTest::mouseClick(d->findChild<QPushButton*>("BEstructHor"), Qt::LeftButton);
      return int(QDialog::Rejected);
    }
    if (d->objectName() == "ModifEstructHorario") {
      d->show();
      auto* horas = d->findChild<QComboBox*>("CBHora");
      horas->setCurrentIndex(horas->findText(QString::number(partida + 1)));
      Esperar(300);
      dialogos->respuestas = {Respuesta::No};
      CapturarCaja("insertar_hora");
      QTest::mouseClick(d->findChild<QPushButton*>("BInsertarHora"), Qt::LeftButton);
      return d->result();
    }
    return int(QDialog::Rejected);
  };
  Accion("MParametrosGenerales")->trigger();
}

}  // namespace
}  // namespace vardes::ui::prueba
