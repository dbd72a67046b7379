// Screenshots of the report windows on a real-size data set, to look at them.
// Disabled in the ordinary run; tests/screenshot_reports.sh runs it under Xvfb
// with VARDES_CAPTURA_DIR (the folder for the PNGs) and VARDES_CAPTURA_DATOS (a
// data set, as bench_generation --write makes one).
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>

#include "core/archivo_datos.h"
#include "core/configuracion.h"
#include "reports/horarios.h"
#include "reports/horarios_generales.h"
#include "reports/listas_datos.h"
#include "reports/render/exportar.h"
#include "reports/render/metricas_qt.h"
#include "reports/ui/form_cambio_idioma.h"
#include "reports/ui/form_conf_imp.h"
#include "reports/ui/form_selec_imprimir.h"
#include "reports/ui/form_vista_previa.h"
#include "reports/ui/impresion_horarios.h"
#include "solution/conf_celda.h"
#include "solution/vistas.h"
#include "tables/marco_tablas.h"
#include "tests/reports/entorno_informes.h"
#include "tests/reports/qt/ventanas.h"
#include "tests/support/esperar.h"

namespace vardes::ui::prueba {
namespace {

using test::Esperar;

// Shows report windows one after another and saves a picture of the screen for each, with little
// checking beyond the files being written. Capturar grabs the whole screen, not the widget, so it
// raises the window and waits for it to be drawn first, and hides it afterwards to keep it out of
// the next picture. The test loads a data set if one is given, then goes through list previews,
// dialogs and timetables, and last exports one document in three formats. A failed save ends only
// Capturar, and the test goes on to the next window.
void Capturar(QWidget& w, const QString& archivo) {
  w.show();
  w.raise();
  w.activateWindow();
  Esperar(500);
  QPixmap captura = QGuiApplication::primaryScreen()->grabWindow(0);
  ASSERT_TRUE(captura.save(archivo, "PNG")) << archivo.toStdString();
  w.hide();
}

using CapturaInformes = vardes::prueba::EntornoInformes;

// GoogleTest skips names that begin with DISABLED_ unless it is told to run disabled tests too.
TEST_F(CapturaInformes, DISABLED_VentanasDeInformes) {
  const QString carpeta = qEnvironmentVariable("VARDES_CAPTURA_DIR");
  ASSERT_FALSE(carpeta.isEmpty()) << "VARDES_CAPTURA_DIR names the folder for the PNGs";
  const QString datos = qEnvironmentVariable("VARDES_CAPTURA_DATOS");
  // The data set is optional: without it the same windows open over what the fixture holds.
  if (!datos.isEmpty()) {
    ResultadoLectura r = LeerArchivoDatos(datos.toStdString(), *m);
    ASSERT_TRUE(r.ok()) << r.detalle;
    // The list reports below work on dm and the timetables on m, so the set just read into m has
    // to reach the tables as well.
    MarcoDatosTablas marco(*dm, *m);
    marco.CargarNomAsg();
    marco.CargarProf();
    marco.CargarGrup();
    marco.CargarAula();
    marco.CargarAsig();
    marco.CargarConex();
    dm->CerrarTablas();
  }
  informes::MetricasQt medidor;
  informes::EntornoInforme e = Entorno(medidor);
  DialogosGuion dialogos;
  // The previews are stretched to this area so that a picture shows as much of the sheet as the
  // screen allows.
  QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();

  TFormConfImp conf(nullptr);
  Capturar(conf, carpeta + "/papel.png");

  TFormVistaPrevia profes(nullptr, informes::TFormListas(e, {}, *dm, informes::FuenteListas::Prof).Preparar(),
                          dialogos);
  profes.setGeometry(pantalla);
  Capturar(profes, carpeta + "/vista_profesores.png");

  // The false keeps the sheet at A4; only the orientation differs from the default choice.
  informes::EleccionPapel apaisado{false, informes::Orientacion::Apaisada};
  TFormVistaPrevia lineas(nullptr, informes::TFormListas(e, apaisado, *dm, informes::FuenteListas::Asig).Preparar(),
                          dialogos);
  lineas.setGeometry(pantalla);
  Capturar(lineas, carpeta + "/vista_asignaturas.png");

  // The teachers with their subject lines and the connections with theirs.
  TFormVistaPrevia estruct(nullptr, informes::TFormEstructPr(e, {}, *dm, informes::PaginaEstruct::Profes).Preparar(),
                           dialogos);
  estruct.setGeometry(pantalla);
  Capturar(estruct, carpeta + "/vista_profesores_lineas.png");
  TFormVistaPrevia conexiones(nullptr, informes::TFormConexPrint(e, {}, *dm, *m).Preparar(), dialogos);
  conexiones.setGeometry(pantalla);
  Capturar(conexiones, carpeta + "/vista_conexiones.png");

  Configuracion config;
  TFormCambioIdioma palabras(nullptr, config, false, dialogos);
  Capturar(palabras, carpeta + "/palabras.png");

  // The timetables: the print selection, one teacher's timetable, the overview
  // sheets of the groups and the subject dialog.
  for (int v = 0; v < NUM_VISTAS_CONF; ++v) ModeloCelda(config.ConfCelda[v], v, false, m->Horas);
  // Read after the loop above has set up every view, so the data set's own settings have the last
  // word; without a data set the loop's values stand.
  if (!datos.isEmpty()) LeerConfig(config, 2, RutaConfigDatos(datos.toStdString()), DimensionesVentana{});
  TFormSelecImprimir seleccion(nullptr, dialogos, config.ConfCelda[VistaProfe], VISTA_PROFE, config, "IES Río Miño");
  Capturar(seleccion, carpeta + "/seleccion.png");
  informes::SeleccionImpresion sel;
  // Takes the paper from the teacher view's layout; the two lines that follow limit the selection
  // to the range 1 to 3.
  informes::PapelDeConf(config.ConfCelda[VistaProfe], sel);
  sel.Desde = 1;
  sel.Hasta = 3;
  TFormVistaPrevia horarios(
      nullptr, informes::InformeHorarios(*m, config, VISTA_PROFE, e, sel, FilasDelModelo(*m, TipoRecurso::Profe)),
      dialogos);
  horarios.setGeometry(pantalla);
  Capturar(horarios, carpeta + "/vista_horarios.png");
  // Its export menu, with every kind it offers.
  horarios.show();
  // Capturar left the window hidden. It has to be on screen again before the button's position can
  // be mapped to place the menu.
  Esperar(300);
  auto* exportar = horarios.findChild<QToolButton*>("BExportar");
  auto* menu = horarios.findChild<QMenu*>("MenuExportar");
  // Both are looked up by object name, and findChild gives null if a name no longer matches.
  ASSERT_TRUE(exportar && menu);
  // popup returns at once, where exec would block until the menu closed and the picture could not
  // be taken.
  menu->popup(exportar->mapToGlobal(QPoint(0, exportar->height())));
  Esperar(500);
  ASSERT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(carpeta + "/vista_exportar.png", "PNG"));
  menu->hide();
  horarios.hide();
  // The same selection is used again with its range of 1 to 3; only the paper changes, to a
  // landscape A4.
  sel.AnchoPapel = 297;
  sel.AltoPapel = 210;
  TFormVistaPrevia sabana(
      nullptr,
      informes::InformeHorariosGenerales(*m, config, VISTA_GRUPOS, e, sel, FilasDelModelo(*m, TipoRecurso::Grupo)),
      dialogos);
  sabana.setGeometry(pantalla);
  Capturar(sabana, carpeta + "/vista_sabana.png");
  // Two timetables a sheet on a landscape A4: every day of the week shows,
  // in the preview and in the exported PDF and pictures.
  TConfCelda& dos = config.ConfCelda[VistaProfe];
  // dos is a reference, so these lines change config itself, which InformeHorarios reads along
  // with the selection.
  dos.Orientacion = 1;
  dos.AnchoPapel = 297;
  dos.AltoPapel = 210;
  dos.ColumnasHoja = 2;
  // A fresh selection, so that its paper comes from the layout just changed and nothing is carried
  // over from sel.
  informes::SeleccionImpresion selDos;
  informes::PapelDeConf(dos, selDos);
  selDos.Desde = 1;
  selDos.Hasta = 4;
  // Prepared once and shared by the preview and the three exports, so that their pictures can be
  // compared as the same document.
  const informes::Documento dosHoja =
      informes::InformeHorarios(*m, config, VISTA_PROFE, e, selDos, FilasDelModelo(*m, TipoRecurso::Profe));
  TFormVistaPrevia apaisados(nullptr, dosHoja, dialogos);
  apaisados.setGeometry(pantalla);
  Capturar(apaisados, carpeta + "/vista_horarios_dos_apaisado.png");
  for (const auto f : {informes::FormatoExport::Pdf, informes::FormatoExport::Png, informes::FormatoExport::Texto}) {
    std::string error;
    // EXPECT rather than ASSERT, so one format that fails does not keep the others from being
    // written.
    EXPECT_TRUE(informes::Exportar(
        dosHoja, f, (carpeta + "/horarios_dos_apaisado." + informes::Descripcion(f).Extension).toStdString(), &error))
        << error;
  }
  // The context holds pointers to the model and to config, so both must outlive the dialog that
  // uses it.
  ContextoImpresion ci{m.get(), &config, "IES Río Miño", {}};
  TFormSelecAsig asig(nullptr, dialogos, ci, programa);
  Capturar(asig, carpeta + "/horario_asignatura.png");
}

}  // namespace
}  // namespace vardes::ui::prueba
