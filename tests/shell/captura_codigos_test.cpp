// Screenshots of the code guards, the group template over an existing group,
// the jump from the error list and the open of a file with a connection
// number out of range, on a real-size school with long accented codes.
// Disabled in the ordinary run; tests/screenshot_codes.sh runs it under Xvfb
// with VARDES_CAPTURA (the PNG files' prefix) and VARDES_CAPTURA_DATOS. The
// organizer's result of the same school, two subjects alike but for letter
// case, imported: the message that names the code each gets, and the
// subjects and lines after.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest/QTest>

#include <map>

#include "core/archivo_datos.h"
#include "core/ui/form_buscar.h"
#include "entry/ui/form_para_gen.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/rejilla_datos.h"
#include "exchange/ui/asistente_transformador.h"
#include "platform/text.h"
#include "setup/ui/form_anadir_grupo.h"
#include "tests/entry/ui/prueba_rejilla.h"
#include "tests/exchange/tablas_prueba.h"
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

TEST_F(CapturaCodigos, DISABLED_AsignaturasGemelasDelOrganizador) {
  TMainForm& v = AbrirDatosCaptura();
  const Modelo& m = v.Datos;
  ASSERT_GE(m.NumNomAsg, 2);
  // The organizer's result of the school: its subjects (the second with the
  // first's code in lower case), its groups as courses of 20, each group's
  // lines as its types' subjects.
  const fs::path vtemp = raiz.path() / "VTEMP";
  fs::create_directories(vtemp);
  std::map<std::string, std::string> codigo;
  std::vector<test::Valores> asignomt;
  for (int i = 0; i < m.NumNomAsg; ++i) {
    const std::string c = m.ListaNomAsg[i].Abrev;
    codigo[c] = i == 1 ? text::toLower1252(m.ListaNomAsg[0].Abrev) : c;
    asignomt.push_back({{"COD", codigo[c]}, {"NOMBRE", m.ListaNomAsg[i].Nombre}});
  }
  std::vector<test::Valores> grupost, tipgrup, asigcurt;
  std::map<std::string, std::pair<std::string, std::string>> curso;  // group -> course and letter
  for (int g = 0; g < m.NumGrupos; ++g) {
    const std::string c = std::to_string(g / 20 + 1), letra(1, static_cast<char>('A' + g % 20));
    curso[m.ListaGrupos[g].Abrev] = {c, letra};
    grupost.push_back(
        {{"ABREV", m.ListaGrupos[g].Abrev}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", c}, {"GRUPO", letra}});
  }
  std::map<std::string, std::vector<std::string>> lineas;
  std::map<std::pair<std::string, std::string>, std::string> horas;
  for (int l = 0; l < m.NumAsig; ++l) {
    const TAsig& a = m.ListaAsig[l];
    if (!curso.count(a.Grup) || !codigo.count(a.Asig)) continue;
    std::vector<std::string>& v2 = lineas[a.Grup];
    if (v2.size() < 20 && std::find(v2.begin(), v2.end(), codigo[a.Asig]) == v2.end()) v2.push_back(codigo[a.Asig]);
    horas[{curso[a.Grup].first, codigo[a.Asig]}] = a.NHoras;
  }
  for (const auto& [g, asigs] : lineas) {
    test::Valores t{{"TNC", "DESO" + curso[g].first}, {"TNCG", "DESO" + curso[g].first + curso[g].second}};
    for (std::size_t k = 0; k < asigs.size(); ++k) t.push_back({"ASIG" + std::to_string(k + 1), asigs[k]});
    tipgrup.push_back(t);
  }
  for (const auto& [clave, h] : horas)
    asigcurt.push_back({{"NIVEL", "ESO"}, {"CURSO", clave.first}, {"ASIG", clave.second}, {"HORAS", h}});
  test::EscribirTablaPrueba(vtemp, "ASIGNOMT.DBF", test::CamposAsignomt(), asignomt);
  test::EscribirTablaPrueba(vtemp, "GRUPOST.DBF", test::CamposGrupost(), grupost);
  test::EscribirTablaPrueba(vtemp, "PROFT.DBF", test::CamposProft(), {});
  test::EscribirTablaPrueba(vtemp, "AULAT.DBF", test::CamposAulat(), {});
  test::EscribirTablaPrueba(vtemp, "ASIGCURT.DBF", test::CamposAsigcurt(), asigcurt);
  test::EscribirTablaPrueba(vtemp, "CONEX.DBF", test::CamposConex(), {});
  test::EscribirTablaPrueba(vtemp, "TIPGRUP.DBF", test::CamposTipgrup(), tipgrup);
  CapturarCajas("gemelas_aviso");
  dialogos->respuestas = {Respuesta::No};  // the school open is not saved
  dialogos->alEjecutar = ImportarElemento(2);
  Accion("MImportarDatos")->trigger();
  dialogos->alEjecutar = nullptr;
  dialogos->alMostrar = nullptr;
  ASSERT_EQ(v.Datos.DatosAbiertos, 1);
  auto* marco = qobject_cast<TMarcoDatos*>(v.MarcoDatos.data());
  ASSERT_NE(marco, nullptr);
  marco->IrAPagina(PaginaDatos::NomAsg);
  Capturar("gemelas_asignaturas");
  marco->IrAPagina(PaginaDatos::Asig);
  Capturar("gemelas_lineas");
}

}  // namespace
}  // namespace vardes::ui::prueba
