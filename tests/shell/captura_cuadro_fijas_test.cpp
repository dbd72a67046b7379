// Screenshots, on a real-size placed school, of four roads that keep the data
// set whole: a line edited in the cross table's editors (closing then asks to
// save), a teacher of fixed sessions deleted (what leaves the timetable is
// fixed no more), a run paused after "NO PUEDO COLOCAR" (its counters add up),
// a data set opened beside settings written for another one (the defaults,
// and a word); and any data set opened as it stands. Disabled in the
// ordinary run; tests/screenshot_cuadro_fijas.sh runs them under Xvfb with
// VARDES_CAPTURA (the PNG files' prefix) and VARDES_CAPTURA_DATOS (a placed
// data set).
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <cstring>
#include <fstream>

#include "core/colocacion.h"
#include "core/conjunto_datos.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/pagina_pga.h"
#include "generation/ui/form_generar.h"
#include "platform/text.h"
#include "solution/ui/rejilla_horario.h"
#include "solution/vistas.h"
#include "tables/modulo.h"
#include "tests/shell/prueba_captura.h"
#include "tests/shell/prueba_lineas.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

class CapturaCuadroYFijas : public CapturaVentana {
 protected:
  TMarcoDatos* Marco() { return qobject_cast<TMarcoDatos*>(ventana->MarcoDatos.data()); }
  static int FijasSinColocar(const Modelo& m) {
    int n = 0;
    for (int s = 0; s <= m.UltimaSesion; ++s)
      n += SesionReal(m.ListaSesiones[s]) && m.ListaSesiones[s].Inicio < 0 && (m.ListaSesiones[s].Marcas & MARCA_FIJA);
    return n;
  }
};

// "Usar Vista Pr/Gr/As" ticked, a placed line's cell clicked, "11" typed in
// "Sesiones" and left with Tab: the data set is changed, and closing asks.
TEST_F(CapturaCuadroYFijas, DISABLED_EditorDelCuadroYCerrar) {
  TMainForm& v = AbrirDatosCaptura();
  Modelo& m = v.Datos;
  dialogos->alEjecutar = [](QDialog* d) {
    if (d->objectName() == "FormParaGen") {
      d->findChild<QCheckBox*>("CBPrGrAs")->setChecked(true);
      d->findChild<QPushButton*>("BOK")->click();
    }
    return d->result();
  };
  Accion("MParametrosGenerales")->trigger();
  dialogos->alEjecutar = nullptr;
  Accion("MSalvarDatos")->trigger();
  ASSERT_EQ(m.DatosModificados, 0);
  Marco()->IrAPagina(PaginaDatos::PGA);
  auto* pagina = Marco()->findChild<TPaginaPGA*>();
  ASSERT_NE(pagina, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return pagina->Cuadro().NumFilas() > 0; }));
  auto* tabla = Marco()->findChild<QTableView*>("OvcTablePGA");
  // The first cell of a placed line of single sessions.
  QModelIndex celda;
  for (int r = 1; r <= pagina->Cuadro().NumFilas() && !celda.isValid(); ++r)
    for (int c = 1; c <= pagina->Cuadro().NumColumnas() && !celda.isValid(); ++c) {
      const TAsig* l = DameAsig(m, pagina->Cuadro().Celda(r, c));
      if (l && std::string(text::fieldView(l->Sesi)) == "1111" && !IniciosDeLinea(m, l->Id).empty())
        celda = tabla->model()->index(r - 1, c - 1);
    }
  ASSERT_TRUE(celda.isValid());
  tabla->scrollTo(celda);
  QTest::mouseClick(tabla->viewport(), Qt::LeftButton, {}, tabla->visualRect(celda).center());
  auto* sesiones = Marco()->findChild<QLineEdit*>("EdSesion");
  QTest::mouseClick(sesiones, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return sesiones->hasFocus(); }));
  sesiones->selectAll();
  QTest::keyClicks(sesiones, "11");
  QTest::keyClick(sesiones, Qt::Key_Tab);
  Capturar("cuadro_sesiones");
  EXPECT_EQ(m.DatosModificados, 1);
  CapturarCajas("cerrar");
  dialogos->respuestas = {Respuesta::No};
  v.close();
  dialogos->alMostrar = nullptr;
  EXPECT_EQ(cajas_, 1);
}

// The first group's timetable fixed, then one of its teachers deleted on the
// teachers' page: the sessions the delete took off are named and fixed no
// more; those that stay keep their marks.
TEST_F(CapturaCuadroYFijas, DISABLED_BorrarProfesorDeSesionesFijas) {
  TMainForm& v = AbrirDatosCaptura();
  Modelo& m = v.Datos;
  if (!v.ListaMarcoSoluc[0]) v.AbrirMarcoSoluc();
  auto* soluc = qobject_cast<TMarcoSoluc*>(v.ListaMarcoSoluc[0].data());
  ASSERT_NE(soluc, nullptr);
  soluc->MostrarVista(VISTA_GRUPO);
  RejillaHorario* r = soluc->RejillaActual();
  ASSERT_NE(r, nullptr);
  r->setFocus();
  const int g = soluc->Vista(VISTA_GRUPO).EntidadActual;
  int dia = -1, hora = -1;
  for (int c = 0; c < m.CeldasSemana() && dia < 0; c += 2)
    if (m.ListaGrupos[g].Ocupacion[c] >= 0) dia = c / m.CeldasDia(), hora = c % m.CeldasDia() / 2;
  ASSERT_GE(dia, 0);
  QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, r->RectCelda(dia + 1, hora + 1).center());
  dialogos->respuestas = {Respuesta::Si};
  soluc->findChild<QAction*>("MFijar")->trigger();
  soluc->findChild<QAction*>("MFijarTodo")->trigger();
  // The teacher of the fixed session there.
  const int s = m.ListaGrupos[g].Ocupacion[dia * m.CeldasDia() + 2 * hora];
  ASSERT_TRUE(m.ListaSesiones[s].Marcas & MARCA_FIJA);
  const int profe = ProfesorEfectivo(m.ListaSesiones[s]);
  ASSERT_GE(profe, 0);
  int fijasAntes = 0;
  for (int i = 0; i <= m.UltimaSesion; ++i) fijasAntes += (m.ListaSesiones[i].Marcas & MARCA_FIJA) != 0;
  Capturar("fijas_antes");
  Marco()->IrAPagina(PaginaDatos::Profes);
  TablaDatos& profes = v.DataMod->TablaProf;
  QTest::mouseClick(Marco()->findChild<QToolButton*>("wwDBNavigator1First"), Qt::LeftButton);
  const std::string codigo(text::fieldView(m.ListaProfes[profe].Abrev));
  for (int k = 0; k < 2000 && profes->row().asString("ABREV") != codigo; ++k)
    QTest::mouseClick(Marco()->findChild<QToolButton*>("wwDBNavigator1Next"), Qt::LeftButton);
  ASSERT_EQ(profes->row().asString("ABREV"), codigo);
  CapturarCajas("borrar_profesor");
  dialogos->respuestas = {Respuesta::Si, Respuesta::Si, Respuesta::Si};
  QTest::mouseClick(Marco()->findChild<QToolButton*>("wwDBNavigator1Delete"), Qt::LeftButton);
  dialogos->alMostrar = nullptr;
  soluc->MostrarVista(VISTA_GRUPO);
  Capturar("fijas_despues");
  int fijasDespues = 0;
  for (int i = 0; i <= m.UltimaSesion; ++i) fijasDespues += (m.ListaSesiones[i].Marcas & MARCA_FIJA) != 0;
  std::ofstream(prefijo.toStdString() + "_cajas.txt", std::ios::app)
      << "fixed sessions " << fijasAntes << " -> " << fijasDespues << ", fixed and unplaced " << FijasSinColocar(m)
      << "\n";
  EXPECT_LT(fijasDespues, fijasAntes);
  EXPECT_EQ(FijasSinColocar(m), 0);
  EXPECT_EQ(DesacuerdosLineas(m), std::vector<std::string>{});
}

// "Todas las sesiones" with the first group allowed on the first day only:
// the run pauses at its first failure; its counters, then "Parar".
TEST_F(CapturaCuadroYFijas, DISABLED_GeneracionEnPausa) {
  TMainForm& v = AbrirDatosCaptura();
  Modelo& m = v.Datos;
  std::memset(m.ListaGrupos[0].Cuadro, 'x', MAX_CELDAS);
  std::memset(m.ListaGrupos[0].Cuadro, '.', std::size_t(m.CeldasDia()));
  QString cuentas;
  dialogos->alEjecutar = [&](QDialog* d) {
    auto* f = qobject_cast<TFormGenerar*>(d);
    if (!f) return int(QDialog::Rejected);
    f->show();
    f->EdTiempoParada->setValue(600);
    bool visto = false;
    QTimer mirar;
    mirar.setInterval(0);
    QObject::connect(&mirar, &QTimer::timeout, [&] {
      if (visto || f->labMotivo->text().isEmpty()) return;
      visto = true;
      Capturar("generacion_pausa");
      for (const char* n : {"labTotSes", "labColSes", "labSinColSes", "labActSes"})
        cuentas += QString(n) + "=" + f->findChild<QLabel*>(n)->text() + " ";
      f->BParar->click();
    });
    mirar.start();
    f->BGenerar->click();
    mirar.stop();
    Capturar("generacion_parada");
    dialogos->respuestas = {Respuesta::Si};
    f->BSalir->click();
    return int(QDialog::Rejected);
  };
  Accion("MPonerTodas")->trigger();
  dialogos->alEjecutar = nullptr;
  std::ofstream(prefijo.toStdString() + "_cajas.txt", std::ios::app)
      << "paused run: " << cuentas.toStdString() << "real sessions " << ContarSesiones(m).Sesiones << ", array "
      << m.UltimaSesion + 1 << "\n";
  EXPECT_FALSE(cuentas.isEmpty());
}

// The school saved as COPIA with a day renamed, then another data set put
// there alone: opened, it shows the defaults and says why.
TEST_F(CapturaCuadroYFijas, DISABLED_AjustesDeOtroArchivo) {
  TMainForm& v = AbrirDatosCaptura();
  dialogos->alEjecutar = [](QDialog* d) {
    if (d->objectName() == "FormCambioIdioma") {
      d->findChild<QTableWidget*>("OvcTableDias")->item(0, 1)->setText(QString::fromUtf8("LUNES-ÉL"));
      d->findChild<QPushButton*>("BOK")->click();
    }
    return d->result();
  };
  Accion("MCambioTextosImpHorarios")->trigger();
  dialogos->alEjecutar = nullptr;
  const fs::path copia = programa.path() / "COPIA.DAT";
  dialogos->archivosGuardar.push_back(QString::fromStdString(copia.string()));
  Accion("MSalvarDatosComo")->trigger();
  ASSERT_TRUE(fs::exists(RutaConfigDatos(copia)));
  Capturar("ajustes_propios");
  v.Datos.ListaNomAsg[0].Pond = v.Datos.ListaNomAsg[0].Pond == 7 ? 6 : 7;
  std::string otros;
  ASSERT_TRUE(SerializarDatos(v.Datos, otros));
  { std::ofstream(copia, std::ios::binary) << otros; }
  CapturarCajas("ajustes_ajenos");
  dialogos->respuestas = {Respuesta::No};
  dialogos->archivosAbrir.push_back(QString::fromStdString(copia.string()));
  Accion("MAbrirDatos")->trigger();
  dialogos->alMostrar = nullptr;
  Capturar("ajustes_ajenos");
  // The settings file beside it is its own, whatever data-set file it was
  // written with.
  EXPECT_EQ(std::string(text::fieldView(v.Config.NombresDias[0])), text::utf8ToCp1252("LUNES-ÉL"));
}

// The data set opened as it stands (a copy a killed write left, say): the
// boxes of the open, and the teachers' view with its day names.
TEST_F(CapturaCuadroYFijas, DISABLED_AbrirTalCual) {
  CapturarCajas("abrir");
  TMainForm& v = AbrirDatosCaptura();
  dialogos->alMostrar = nullptr;
  if (!v.ListaMarcoSoluc[0]) v.AbrirMarcoSoluc();
  if (auto* soluc = qobject_cast<TMarcoSoluc*>(v.ListaMarcoSoluc[0].data())) soluc->MostrarVista(VISTA_PROFE);
  Capturar("abierto");
  std::ofstream(prefijo.toStdString() + "_cajas.txt", std::ios::app)
      << "opened " << fs::path(v.ArchivoDatos()).filename().string() << ": first day "
      << text::cp1252ToUtf8(text::fieldView(v.Config.NombresDias[0])) << "\n";
}

}  // namespace
}  // namespace vardes::ui::prueba
