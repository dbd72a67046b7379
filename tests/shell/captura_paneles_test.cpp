// Screenshots of the data frame's side panels on a real-size data set (run by
// tests/screenshot_panels.sh under Xvfb): the preference panel on a teacher
// with painted cells and a clause, on a subject line, the clause wizard, the
// subject colour panel, the connection distribution panel and the summary.
#include <QGuiApplication>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <filesystem>

#include <QAction>
#include <QApplication>
#include "core/claves.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/panel_asistente.h"
#include "entry/ui/panel_marco.h"
#include "entry/ui/panel_respref.h"
#include "tests/shell/prueba_captura.h"
#include "tests/support/esperar.h"

namespace vardes::ui::prueba {
namespace {

using test::Esperar;
using CapturaPaneles = CapturaVentana;

TEST_F(CapturaPaneles, DISABLED_CapturaPanelesMarco) {
  auto* marco = qobject_cast<TMarcoDatos*>(AbrirDatosCaptura().MarcoDatos.data());
  ASSERT_NE(marco, nullptr);
  auto captura = [&](const QString& nombre) { Capturar(nombre); };
  auto& paneles = static_cast<PanelesDatos&>(marco->Paneles());
  marco->IrAPagina(PaginaDatos::Profes);
  Esperar(200);
  TFormPref* pref = paneles.FormPref();
  ASSERT_NE(pref, nullptr);
  // A few cells painted and a clause, as a user would leave them.
  EdicionPref& e = pref->Edicion();
  for (int celda : {0, 2, 14, 16}) e.Pintar(SeccionPref::Prof, celda, 'x');
  e.Pintar(SeccionPref::Prof, 30, 'p');
  e.ConfirmarTexto(SeccionPref::Prof, "Vz(4,6),Mp(0,1)");
  pref->Actualizar();
  captura("pref_profesor");
  // The clause wizard over it.
  QTimer::singleShot(600, [&] {
    if (auto* d = qobject_cast<TFormPrefAsist*>(QApplication::activeModalWidget())) {
      d->findChild<QPushButton*>("BAnadir")->click();
      QPixmap p = QGuiApplication::primaryScreen()->grabWindow(0);
      p.save(prefijo + "_asistente.png", "PNG");
      d->reject();
    }
  });
  pref->SeccionActiva(SeccionPref::Prof, false);
  pref->BAsistenteClick();
  marco->IrAPagina(PaginaDatos::Asig);
  captura("pref_linea");
  marco->IrAPagina(PaginaDatos::NomAsg);
  captura("color");
  marco->IrAPagina(PaginaDatos::Conex);
  captura("distribucion");
  // The cross table: the panel shows the line of the active cell.
  Modelo& m = marco->Ventana().Datos();
  m.PrGrAs = 1;
  marco->TraducirMarco();
  marco->IrAPagina(PaginaDatos::PGA);
  Esperar(200);
  if (auto* tabla = marco->findChild<QTableView*>("OvcTablePGA")) {
    tabla->setCurrentIndex(tabla->model()->index(5, 1));
    captura("pref_pga");
  }
  // From the cross table to a teacher: the panel shows the teacher's record.
  marco->IrAPagina(PaginaDatos::Profes);
  captura("pref_profesor_tras_cruce");
  marco->IrAPagina(PaginaDatos::PGA);
  // A connection of two lines made flexible (levels 1 and 2), then its
  // first arrangement rebuilt.
  marco->IrAPagina(PaginaDatos::NomAsg);
  bool hecha = false;
  for (int c = 1; c < MAX_CONEXIONES && !hecha; ++c) {
    std::vector<int> v;
    for (int i = 0; i < m.NumAsig; ++i)
      if (m.ListaAsig[i].NCon == c) v.push_back(i);
    if (v.size() != 2 || m.ListaAsig[v[0]].IndAula == m.ListaAsig[v[1]].IndAula) continue;
    for (int k = 0; k < 2; ++k) {
      TAsig& a = m.ListaAsig[v[static_cast<std::size_t>(k)]];
      a.NConFlex = a.NCon;
      a.NCon = static_cast<int16_t>(VACIO);
      a.NivelCon = static_cast<int16_t>(1 + k);
    }
    m.ListaConexiones[c].TipoDistrib = 1;
    char abrev[8];
    std::snprintf(abrev, sizeof abrev, "%03d", c);
    marco->ConexActual = abrev;
    hecha = true;
  }
  m.ClavesPendientes = 1;
  AsignaClav(m, marco->Ventana().Prep());
  marco->Tablas().CargarAsig();
  marco->Tablas().CargarConex();
  marco->IrAPagina(PaginaDatos::Conex);
  captura("distribucion_flexible");
  if (auto* d = paneles.FormDistriConex()) {
    d->findChild<QPushButton*>("BOtra")->click();
    d->findChild<QPushButton*>("BActDistribSes")->click();
  }
  captura("distribucion_primera");
  marco->IrAPagina(PaginaDatos::ResPref);
  if (auto* pagina = marco->findChild<TabResPref*>("PaginaResPref"))
    pagina->findChild<QPushButton*>("BPrefProf")->click();
  captura("resumen");
}

}  // namespace
}  // namespace vardes::ui::prueba
