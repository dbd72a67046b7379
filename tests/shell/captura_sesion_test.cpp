// Screenshots of the session inspector and the session editor on a real-size
// data set placed by a generation run: the inspector on a session of a
// connection (its distribution grid), its free-room list opened, the editor
// on the same session with the lines of its connection, and the inspector on
// a two-hour block. Disabled in the ordinary run; tests/screenshot_session.sh
// runs it under Xvfb with VARDES_CAPTURA and VARDES_CAPTURA_DATOS.
#include <QComboBox>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>

#include "generation/generador.h"
#include "generation/nucleo.h"
#include "solution/ui/contexto.h"
#include "solution/ui/form_editar_sesion.h"
#include "solution/ui/form_info_sesion.h"
#include "solution/ui/marco_soluc.h"
#include "solution/ui/rejilla_distribucion.h"
#include "solution/ui/rejilla_horario.h"
#include "tests/generation/apoyo_generacion.h"
#include "tests/shell/prueba_captura.h"
#include "tests/support/esperar.h"

namespace vardes::ui::prueba {
namespace {

using test::Esperar;
using CapturaSesion = CapturaVentana;

// The first placed session that starts its block and passes the test.
template <class F>
int Buscar(const Modelo& m, F&& f) {
  for (int s = 0; s <= m.UltimaSesion; ++s) {
    const TSesion& x = m.ListaSesiones[s];
    if (x.IndAsig >= 0 && x.IndAsig < MaxAsig && x.Inicio >= 0 && x.PosBloque == 0 && f(x)) return s;
  }
  return -1;
}

TEST_F(CapturaSesion, DISABLED_CapturaSesion) {
  TMainForm& v = AbrirDatosCaptura();
  ASSERT_FALSE(prefijo.isEmpty());
  {
    PreparacionGeneracion prep;
    vardes::prueba::AnfitrionPrueba anfitrion;
    Generador g(v.Datos, anfitrion, ServiciosDelNucleo(prep));
    g.Ajustes.Parametros.TiempoParada = 0;
    g.Ajustes.CarpetaRespaldo = programa.path();
    g.IniciarAzar(7);
    g.Ajustes.ModoGeneracion = "PonerTodas";
    g.FormCreate();
    g.Ejecutar();
  }
  v.Datos.HaySolucion = 1;
  v.AbrirMarcoSoluc();
  Esperar(300);
  auto* marco = qobject_cast<TMarcoSoluc*>(v.ListaMarcoSoluc[0].data());
  ASSERT_NE(marco, nullptr);
  marco->C.Tablas = v.DataMod.get();
  marco->C.Activo = marco;
  if (auto* b = v.findChild<QToolButton*>("SBLayout1")) b->click();
  const Modelo& m = v.Datos;
  // The session's cell, current in its group's timetable.
  auto pulsar = [&](int s) {
    const TSesion& x = m.ListaSesiones[s];
    marco->MostrarVista(VISTA_GRUPO);
    marco->Vista(VISTA_GRUPO).EntidadActual = x.IndGrupo;
    marco->RefrescarSolucion();
    Esperar(200);
    RejillaHorario* g = marco->RejillaActual();
    const int cd = m.CeldasDia();
    g->IrA(x.Inicio / cd + 1, (x.Inicio % cd) / 2 + 1);
    marco->C.SincronizarInfoSesion(s, -1);
    Esperar(300);
  };
  const int conexion = Buscar(m, [](const TSesion& x) { return x.NCon != int16_t(VACIO); });
  ASSERT_GE(conexion, 0) << "the data set has no connection";
  pulsar(conexion);
  ASSERT_TRUE(marco->C.Inspector);
  v.grab().save(prefijo + "_inspector_conexion.png");
  // The distribution grid enlarged, to see its pixels.
  auto ampliar = [](QWidget* w, const QString& archivo) {
    const QPixmap p = w->grab();
    p.scaled(p.size() * 6, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(archivo);
  };
  ampliar(marco->C.Inspector->DGConex, prefijo + "_dgconex_conexion.png");
  // The free-room list, opened.
  QComboBox* aulas = marco->C.Inspector->Reasignar[2];
  aulas->setFocus();
  aulas->showPopup();
  Esperar(300);
  QGuiApplication::primaryScreen()->grabWindow(0).save(prefijo + "_aulas_libres.png");
  aulas->hidePopup();
  // The editor on the same session.
  dialogos->alEjecutar = [&](QDialog* d) {
    d->show();
    Esperar(300);
    d->grab().save(prefijo + "_editor_conexion.png");
    ampliar(d->findChild<QWidget*>("DGConex"), prefijo + "_dgconex_editor.png");
    return int(QDialog::Rejected);
  };
  marco->MEditarClick();
  const int bloque = Buscar(m, [](const TSesion& x) { return x.LongBloque > 1 && x.NCon == int16_t(VACIO); });
  if (bloque >= 0) {
    pulsar(bloque);
    v.grab().save(prefijo + "_inspector_bloque.png");
    ampliar(marco->C.Inspector->DGConex, prefijo + "_dgconex_bloque.png");
    dialogos->alEjecutar = [&](QDialog* d) {
      d->show();
      Esperar(300);
      d->grab().save(prefijo + "_editor_bloque.png");
      return int(QDialog::Rejected);
    };
    marco->MEditarClick();
  }
}

}  // namespace
}  // namespace vardes::ui::prueba
