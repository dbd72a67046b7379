// Screenshots of the code guards, the group template over an existing group,
// the jump from the error list and the open of a file with a connection
// number out of range, on a real-size school with long accented codes.
// Disabled in the ordinary run; tests/screenshot_codes.sh runs it under Xvfb
// with VARDES_CAPTURA (the PNG files' prefix) and VARDES_CAPTURA_DATOS.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest/QTest>

#include "core/archivo_datos.h"
#include "core/ui/form_buscar.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/rejilla_datos.h"
#include "setup/ui/form_anadir_grupo.h"
#include "tests/entry/ui/prueba_rejilla.h"
#include "tests/shell/prueba_captura.h"
#include "tests/shell/prueba_marco.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

using CapturaCodigos = CapturaVentana;

TEST_F(CapturaCodigos, DISABLED_CapturaCodigos) {
  fs::copy(fs::path(VARDES_DATA) / "Plantillas", programa / "Plantillas", fs::copy_options::recursive);
  TMainForm& v = AbrirDatosCaptura();
  auto* marco = qobject_cast<TMarcoDatos*>(v.MarcoDatos.data());
  ASSERT_NE(marco, nullptr);

  // The names grid: the second subject's code typed in lower case over the
  // first's.
  auto* nombres = marco->findChild<RejillaDatos*>("DBGridNomAsg");
  nombres->Modelo().Refrescar();
  const int abrev = nombres->Modelo().ColumnaDe("ABREV");
  CapturarCajas("codigo_asignatura");
  EscribirEnCelda(nombres, 0, "ABREV", nombres->Modelo().Texto(1, abrev).toLower());
  // "Reemplazar todo" clearing the first subject's code.
  nombres->setFocus();
  nombres->setCurrentIndex(nombres->Modelo().index(0, abrev));
  marco->MBuscarClick();
  TFormBuscar* buscar = marco->FormBuscar();
  ASSERT_NE(buscar, nullptr);
  buscar->findChild<QLineEdit*>("TextoBuscar")->setText(nombres->Modelo().Texto(0, abrev));
  buscar->findChild<QLineEdit*>("TextoReemplazar")->setText("");
  buscar->findChild<QCheckBox*>("CBPalabraCompleta")->setChecked(true);
  dialogos->respuestas = {Respuesta::Si};
  CapturarCajas("reemplazar_codigo");
  buscar->findChild<QPushButton*>("BReemplazaTodo")->click();
  marco->OcultarBuscar();

  // The teachers page: the next teacher's code typed over the first's.
  marco->IrAPagina(PaginaDatos::Profes);
  auto* caja = marco->findChild<QLineEdit*>("wwDBEditAbrevProf");
  QTest::mouseClick(marco->findChild<QToolButton*>("wwDBNavigator1Last"), Qt::LeftButton);
  const QString otro = caja->text();
  QTest::mouseClick(marco->findChild<QToolButton*>("wwDBNavigator1First"), Qt::LeftButton);
  const QString propio = caja->text();
  QTest::mouseClick(caja, Qt::LeftButton);
  caja->selectAll();
  CapturarCajas("codigo_profesor");
  TeclearEn(caja, otro);
  QTest::keyClick(caja, Qt::Key_Return);
  EXPECT_EQ(caja->text(), propio);

  // A group without level, the page left, the entry double-clicked from the
  // names page: the form, the lines and the panel show that group.
  dialogos->alMostrar = nullptr;
  marco->IrAPagina(PaginaDatos::Grupos);
  QTest::mouseClick(marco->findChild<QToolButton*>("wwDBNavigator2Last"), Qt::LeftButton);
  auto* nivel = marco->findChild<QLineEdit*>("wwDBEditNivelGrup");
  QTest::mouseClick(nivel, Qt::LeftButton);
  nivel->selectAll();
  QTest::keyClick(nivel, Qt::Key_Delete);
  QTest::keyClick(nivel, Qt::Key_Return);
  QTest::mouseClick(marco->findChild<QToolButton*>("wwDBNavigator2First"), Qt::LeftButton);
  marco->IrAPagina(PaginaDatos::NomAsg);
  auto* lista = v.findChild<RejillaTabla*>("gridErrores");
  ASSERT_NE(lista, nullptr);
  lista->Modelo().Refrescar();
  for (int i = 0; i < lista->Modelo().rowCount(); ++i)
    if (lista->Modelo().Texto(i, 0).contains("sin nivel")) {
      const QModelIndex entrada = lista->Modelo().index(i, 0);
      lista->scrollTo(entrada);
      QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(entrada).center());
      QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(entrada).center());
      break;
    }
  Capturar("salto_grupo_sin_nivel");

  // The group template over the first group, one of its lines taken back:
  // the question names what changes.
  dialogos->alEjecutar = [&](QDialog* d) {
    auto* g = qobject_cast<TFormAnadirGrupo*>(d);
    if (!g) return int(QDialog::Rejected);
    g->show();
    g->findChild<QLineEdit*>("EdAbrev")->setText(QString::fromStdString(Utf8(v.Datos.ListaGrupos[0].Abrev)));
    auto* lineas = g->findChild<QTableView*>("DBGridAsigGrup");
    lineas->selectRow(0);
    g->SBIzqClick();
    Capturar("plantilla_grupo");
    dialogos->respuestas = {Respuesta::No};
    CapturarCajas("plantilla_grupo_pregunta");
    g->BCrearGrupoClick();
    dialogos->alMostrar = nullptr;
    return int(QDialog::Rejected);
  };
  marco->findChild<QPushButton*>("BAnadirGrupo")->click();
  dialogos->alEjecutar = nullptr;

  // A copy of the school with a line's connection number out of range.
  auto m = std::make_unique<Modelo>();
  ASSERT_TRUE(ReservarMemoria(*m));
  const fs::path original = qEnvironmentVariable("VARDES_CAPTURA_DATOS").toStdString();
  ASSERT_EQ(LeerArchivoDatos(original, *m).fallo, FalloLectura::Ninguno);
  m->ListaAsig[m->NumAsig / 2].NCon = 1000;
  const fs::path danado = programa / "DANADO.DAT";
  ASSERT_TRUE(EscribirArchivoDatos(*m, danado));
  dialogos->respuestas = {Respuesta::No, Respuesta::Si};
  dialogos->archivosAbrir.push_back(QString::fromStdString(danado.string()));
  CapturarCajas("conexion_fuera_de_rango");
  Accion("MAbrirDatos")->trigger();
  dialogos->alMostrar = nullptr;
  test::Esperar(300);
  marco = qobject_cast<TMarcoDatos*>(v.MarcoDatos.data());
  if (marco) marco->IrAPagina(PaginaDatos::Asig);
  Capturar("conexion_abierta");
}

}  // namespace
}  // namespace vardes::ui::prueba
