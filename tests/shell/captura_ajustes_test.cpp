// A school's settings walked as a school does on a real-size data set, with
// screenshots: a weekday deleted, the timetable placed, the hour labels, a
// day name and a cell layout changed, the question on closing, the school
// reopened, saved as a copy, kept and restored, backed up, the backup refused
// over another school's file, a subject's colour; then the program itself
// killed with SIGKILL after its backup and started again, its backup still
// its own. Disabled in the ordinary run; tests/screenshot_settings.sh runs it
// under Xvfb.
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "core/conjunto_datos.h"
#include "core/respaldo.h"
#include "entry/ui/marco_datos.h"
#include "generation/ui/form_generar.h"
#include "platform/files.h"
#include "setup/ui/form_estructura.h"
#include "solution/ui/rejilla_horario.h"
#include "tests/shell/prueba_captura.h"
#include "tests/shell/prueba_generacion.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

class CapturaAjustes : public CapturaVentana {
 protected:
  void SetUp() override {
    CapturaVentana::SetUp();
    carpeta_ = std::make_unique<CarpetaDeGeneracion>(programa.path());
  }
  void TearDown() override {
    CapturaVentana::TearDown();
    carpeta_.reset();
  }
  // The window on `archivo` alone, the teachers' timetable shown.
  void Reabrir(const fs::path& archivo) {
    ventana.reset();
    dialogos = std::make_shared<DialogosPrueba>();
    AbrirPantallaCompleta({});
    dialogos->archivosAbrir.push_back(QString::fromStdString(archivo.string()));
    Accion("MAbrirDatos0")->trigger();
    test::Esperar(500);
    if (auto* s = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data())) s->MostrarVista(VISTA_PROFE);
  }

  std::unique_ptr<CarpetaDeGeneracion> carpeta_;
};

TEST_F(CapturaAjustes, DISABLED_RecorridoDelCentro) {
  TMainForm& v = AbrirDatosCaptura();
  const fs::path centro = v.ArchivoDatos();
  ASSERT_EQ(v.Datos.Dias, 7);
  // Wednesday deleted: "Parámetros generales" closes as OK after it.
  int resultado = -1;
  dialogos->alEjecutar = [&](QDialog* d) -> int {
    d->show();
    if (auto* f = qobject_cast<TFormModifEstructHorario*>(d)) {
      f->findChild<QComboBox*>("CBDia")->setCurrentIndex(2);
      f->findChild<QPushButton*>("BEliminarDia")->click();
      return f->result();
    }
    if (d->objectName() == "FormParaGen") {
      d->findChild<QPushButton*>("BEstructHor")->click();
      resultado = d->result();
      return d->result();
    }
    return int(QDialog::Accepted);
  };
  dialogos->respuestas = {Respuesta::Si};  // what the deleted day takes out
  Accion("MParametrosGenerales")->trigger();
  EXPECT_EQ(resultado, QDialog::Accepted);
  ASSERT_EQ(v.Datos.Dias, 6);
  // Placed by "Todas las sesiones"; its end writes the backup.
  dialogos->respuestas = {Respuesta::No};
  dialogos->alEjecutar = [](QDialog* d) {
    if (auto* f = qobject_cast<TFormGenerar*>(d)) GenerarYSalir(*f);
    return int(QDialog::Rejected);
  };
  Accion("MPonerTodas")->trigger();
  dialogos->alEjecutar = nullptr;
  dialogos->respuestas.clear();
  EXPECT_EQ(DuenoDeRespaldo(programa.path() / "RESPALDO.DAT"), DuenoRespaldo::Propio);
  auto* soluc = qobject_cast<TMarcoSoluc*>(v.ListaMarcoSoluc[0].data());
  ASSERT_NE(soluc, nullptr);
  soluc->MostrarVista(VISTA_PROFE);
  Capturar("1_sin_miercoles");
  // The hour labels by the clock, Saturday renamed.
  const char* const relojes[9] = {"08:15", "09:10", "10:05", "11:30", "12:25", "13:20", "14:15", "16:00", "16:55"};
  dialogos->alEjecutar = [&](QDialog* d) {
    d->show();
    if (d->objectName() == "FormCambioIdioma") {
      auto* horas = d->findChild<QTableWidget*>("OvcTableHoras");
      for (int h = 0; h < 9; ++h) {
        horas->item(2 * h, 1)->setText(relojes[h]);
        horas->item(2 * h, 2)->setText(relojes[h]);
      }
      d->findChild<QTableWidget*>("OvcTableDias")->item(4, 1)->setText(QString::fromUtf8("Sábado mañana"));
      Capturar("2_textos");
      d->findChild<QPushButton*>("BOK")->click();
    }
    return d->result();
  };
  Accion("MCambioTextosImpHorarios")->trigger();
  // Three lines a cell of the teachers' view, by Ctrl+D.
  dialogos->alEjecutar = [&](QDialog* d) {
    d->show();
    if (d->objectName() == "FormConfCelda") {
      d->findChild<QSpinBox*>("SpinNLin")->setValue(3);
      Capturar("3_conf_celda");
      d->findChild<QPushButton*>("BOK")->click();
    }
    return d->result();
  };
  RejillaHorario* r = soluc->RejillaActual();
  r->setFocus();
  QTest::keyClick(r, Qt::Key_D, Qt::ControlModifier);
  dialogos->alEjecutar = nullptr;
  Capturar("4_cambiado");
  // Closing asks; Yes saves the data set and its settings.
  const std::size_t cajas = dialogos->cajas.size();
  dialogos->respuestas = {Respuesta::Si};
  v.close();
  ASSERT_EQ(dialogos->cajas.size(), cajas + 1);
  CapturarCaja(dialogos->cajas.back(), "5_pregunta");
  Reabrir(centro);
  Capturar("6_reabierto");
  const std::string ajustes = ImagenAjustesDeDatos(ventana->Config);
  // Saved as a copy, reopened alone.
  const fs::path copia = programa.path() / "COPIA.DAT";
  dialogos->archivosGuardar.push_back(QString::fromStdString(copia.string()));
  Accion("MSalvarDatosComo")->trigger();
  Reabrir(copia);
  EXPECT_TRUE(ImagenAjustesDeDatos(ventana->Config) == ajustes);
  Capturar("7_copia");
  // Kept, then restored.
  Accion("MSalvarestadoactual")->trigger();
  Reabrir(centro);
  RecuperarPrimerEstado();
  EXPECT_TRUE(ImagenAjustesDeDatos(ventana->Config) == ajustes);
  Capturar("8_estado");
  // The idle backup, reopened alone.
  Reabrir(centro);
  ventana->Config.IntervaloRespaldo = 0;
  const files::FileStamp antes = files::stampOf(programa.path() / "RESPALDO.DAT");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !(files::stampOf(programa.path() / "RESPALDO.DAT") == antes); }, 5000));
  ventana->Config.IntervaloRespaldo = 10;
  Reabrir(programa.path() / "RESPALDO.DAT");
  EXPECT_TRUE(ImagenAjustesDeDatos(ventana->Config) == ajustes);
  Capturar("9_respaldo");
  // The backup named after another school's file: refused, by name.
  Reabrir(centro);
  fs::copy_file(copia, programa.path() / "BRASIL.DAT");
  ventana->Config.NombreRespaldo = "BRASIL";
  ventana->Config.IntervaloRespaldo = 0;
  EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogos->cajas.empty(); }, 5000));
  ventana->Config.IntervaloRespaldo = 10;
  ventana->Config.NombreRespaldo = "RESPALDO";
  if (!dialogos->cajas.empty()) CapturarCaja(dialogos->cajas.back(), "10_respaldo_rechazado");
  // A subject's colour.
  auto* marco = qobject_cast<TMarcoDatos*>(ventana->MarcoDatos.data());
  ASSERT_NE(marco, nullptr);
  marco->IrAPagina(PaginaDatos::NomAsg);
  test::Esperar(300);
  dialogos->alEjecutar = [&](QDialog* d) {
    d->show();
    Capturar("11_color");
    d->findChild<QPushButton*>("BOK")->click();
    return d->result();
  };
  if (auto* b = ventana->findChild<QPushButton*>("BColorAsig")) b->click();
  dialogos->alEjecutar = nullptr;
  ventana.reset();

#ifdef VARDES_PROGRAMA
  // The program itself on the school, its backup every minute; killed after
  // its first backup and started again: the next backup writes over its own.
  Configuracion c;
  LeerConfig(c, 1, RutaConfigPrograma(programa.path()), DimensionesVentana{}, programa.path());
  c.IntervaloRespaldo = 1;
  // The backup was opened above: as a recent file it would be refused.
  for (auto& h : c.Historia) h.clear();
  ASSERT_TRUE(SalvarConfig(c, 1, RutaConfigPrograma(programa.path())));
  // The school's settings, which opening it takes, say every minute too.
  Configuracion delCentro = c;
  LeerConfig(delCentro, 2, RutaConfigDatos(centro), DimensionesVentana{});
  delCentro.IntervaloRespaldo = 1;
  ASSERT_TRUE(SalvarConfig(delCentro, 2, RutaConfigDatos(centro)));
  for (const char* f : {"RESPALDO.DAT", "RESPALDO.CFG"}) fs::remove(programa.path() / f);
  QProcess programa1;
  QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  programa1.setProcessEnvironment(entorno);
  programa1.setWorkingDirectory(QString::fromStdString(programa.path().string()));
  programa1.start(VARDES_PROGRAMA, {QString::fromStdString(centro.string())});
  ASSERT_TRUE(programa1.waitForStarted());
  const fs::path respaldo = programa.path() / "RESPALDO.DAT";
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return fs::exists(respaldo) && fs::exists(programa.path() / "RESPALDO.CFG"); }, 90000));
  Capturar("12_programa");
  programa1.kill();
  programa1.waitForFinished();
  EXPECT_EQ(DuenoDeRespaldo(respaldo), DuenoRespaldo::Propio);
  const files::FileStamp primero = files::stampOf(respaldo);
  QProcess programa2;
  programa2.setWorkingDirectory(QString::fromStdString(programa.path().string()));
  programa2.start(VARDES_PROGRAMA, {QString::fromStdString(centro.string())});
  ASSERT_TRUE(programa2.waitForStarted());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !(files::stampOf(respaldo) == primero); }, 90000));
  programa2.kill();
  programa2.waitForFinished();
  EXPECT_EQ(DuenoDeRespaldo(respaldo), DuenoRespaldo::Propio);
#endif
}

}  // namespace
}  // namespace vardes::ui::prueba
