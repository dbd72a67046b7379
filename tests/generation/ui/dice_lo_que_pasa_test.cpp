// The run window says what happened: a run paused after "NO PUEDO COLOCAR"
// or stopped by "&Parar" is shown as paused, not finished, with the true
// count of sessions still unplaced; leaving it by any road ("&Salir", the
// window's close button or Alt+F4, Esc) says how many stay unplaced and asks;
// once left, its timetable goes to the backup, counts as a changed solution,
// and every unplaced session is an incident; a stop during the review phases
// of a full run is said with the end.
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <cstring>

#include "platform/paths.h"
#include "platform/text.h"
#include "tables/incidencias.h"
#include "tables/modulo.h"
#include "tests/generation/apoyo_generacion.h"
#include "tests/generation/ui/prueba_generar.h"

namespace vardes::ui::prueba {
namespace {

using VentanaGeneracionDiceLoQuePasa = VentanaGenerar;

// The first group may only have lessons on Monday: its other sessions find
// no place, and a full run pauses at the first of them.
void SoloLunes(Modelo& m) {
  std::memset(m.ListaGrupos[0].Cuadro, 'x', MAX_CELDAS);
  std::memset(m.ListaGrupos[0].Cuadro, '.', std::size_t(m.CeldasDia()));
}

enum class Salida { BotonSalir, Cerrar, Escape };
const char* Nombre(Salida s) {
  return s == Salida::BotonSalir ? "Salir" : s == Salida::Cerrar ? "cerrar (Alt+F4)" : "Esc";
}
void Salir(TFormGenerar& f, Salida s) {
  switch (s) {
    case Salida::BotonSalir:
      f.BSalir->click();
      break;
    case Salida::Cerrar:
      f.close();
      break;
    case Salida::Escape:
      QTest::keyClick(&f, Qt::Key_Escape);
      break;
  }
}

// Every road out of a paused run, during the wait before its automatic resume
// and after "&Parar": the window shows it paused with the true count; the
// first attempt, answered No, leaves it open; the second, answered Yes,
// leaves it as it stands and says so everywhere.
TEST_F(VentanaGeneracionDiceLoQuePasa, SalirDeUnaGeneracionEnPausaPreguntaYLoDice) {
  for (const Salida salida : {Salida::BotonSalir, Salida::Cerrar, Salida::Escape})
    for (const bool trasParar : {false, true}) {
      SCOPED_TRACE(std::string(Nombre(salida)) + (trasParar ? " after Parar" : " while waiting"));
      const auto respaldo = programa.path() / "RESPALDO.DAT";
      std::filesystem::remove(respaldo);
      TDataMod dm{programa.path()};
      VaciarIncidencias(dm);
      Crear(60, ModoPonerTodas, &dm, SoloLunes);
      form->EdTiempoParada->setValue(600);
      dialogos->cajas.clear();
      dialogos->respuestas = {Respuesta::No, Respuesta::Si};
      bool visto = false;
      QString pausa, sinColocar, banner;
      int pendientes = -1;
      bool abiertaTrasNo = false;
      QTimer mirar;
      mirar.setInterval(0);
      QObject::connect(&mirar, &QTimer::timeout, [&] {
        if (visto || form->labMotivo->text().isEmpty()) return;
        visto = true;
        pausa = form->labPausa->isVisibleTo(form.get()) ? form->labPausa->text() : QString();
        sinColocar = form->labSinColSes->text();
        banner = form->labTextoGen->text();
        pendientes = NoColocadas(*modelo);
        if (trasParar) {
          form->BParar->click();
          return;
        }
        Salir(*form, salida);
        abiertaTrasNo = !form->Gen().Estado.Cerrada;
        Salir(*form, salida);
      });
      mirar.start();
      form->BGenerar->click();
      mirar.stop();
      ASSERT_TRUE(visto);
      EXPECT_FALSE(banner.contains("F I N")) << banner.toStdString();
      EXPECT_TRUE(pausa.contains(QString("quedan %1 sesiones sin colocar").arg(pendientes))) << pausa.toStdString();
      EXPECT_EQ(sinColocar.toInt(), pendientes);
      if (trasParar) {
        ASSERT_FALSE(form->Gen().Estado.Cerrada);
        EXPECT_TRUE(form->labPausa->isVisibleTo(form.get()));
        EXPECT_TRUE(form->labPausa->text().contains(QString("quedan %1 sesiones").arg(NoColocadas(*modelo))));
        Salir(*form, salida);
        abiertaTrasNo = !form->Gen().Estado.Cerrada;
        Salir(*form, salida);
      }
      EXPECT_TRUE(abiertaTrasNo);
      Generador& g = form->Gen();
      EXPECT_TRUE(g.Estado.Cerrada);
      EXPECT_FALSE(g.Estado.Terminada);
      ASSERT_EQ(dialogos->cajas.size(), 2u);
      for (const auto& caja : dialogos->cajas) {
        EXPECT_EQ(caja.botones, Botones::SiNo);
        EXPECT_TRUE(caja.texto.contains(QString("quedan %1 sesiones sin colocar").arg(NoColocadas(*modelo))))
            << caja.texto.toStdString();
      }
      // What the run placed stays, written to the backup, and counts as a
      // changed solution; every unplaced session is in the incidents.
      EXPECT_GT(ContarSesiones(*modelo).Colocadas, 0);
      EXPECT_EQ(modelo->SolucionModificada, 1);
      EXPECT_TRUE(std::filesystem::exists(respaldo));
      EXPECT_EQ(int(LeerIncidencias(dm).size()), NoColocadas(*modelo));
      form.reset();
      dm.CerrarTablas();
    }
}

// The counters of a run paused after "NO PUEDO COLOCAR" are true and say
// what they count: the sessions placed and those unplaced make the total;
// the session searched is named by its number among them, never above the
// total; at the end no session is searched and every one is counted.
TEST_F(VentanaGeneracionDiceLoQuePasa, LasCuentasDeUnaPausaSonCiertas) {
  Crear(60, ModoPonerTodas, nullptr, SoloLunes);
  form->EdTiempoParada->setValue(600);
  auto texto = [&](const char* nombre) {
    const QLabel* l = form->findChild<QLabel*>(nombre);
    return l ? l->text() : QString("(no existe)");
  };
  auto numero = [&](const char* nombre) { return texto(nombre).toInt(); };
  EXPECT_EQ(texto("LColSes"), "Colocadas:");
  EXPECT_EQ(texto("LSinColSes"), "Sin colocar:");
  EXPECT_EQ(texto("LActSes"), QString::fromUtf8("Sesión en curso:"));
  bool visto = false;
  int total = -1, colocadas = -1, sinColocar = -1, actual = -1, esperada = -1, colocadasDeVerdad = -1;
  QTimer mirar;
  mirar.setInterval(0);
  QObject::connect(&mirar, &QTimer::timeout, [&] {
    if (visto || form->labMotivo->text().isEmpty()) return;
    visto = true;
    total = numero("labTotSes");
    colocadas = numero("labColSes");
    sinColocar = numero("labSinColSes");
    actual = numero("labActSes");
    colocadasDeVerdad = ContarSesiones(*modelo).Colocadas;
    // The number of the block that failed among the real sessions.
    esperada = 0;
    for (int i = 0; i <= form->Gen().Estado.BloqueIntentado; ++i) esperada += SesionReal(modelo->ListaSesiones[i]);
    form->BParar->click();
  });
  mirar.start();
  form->BGenerar->click();
  mirar.stop();
  ASSERT_TRUE(visto);
  EXPECT_EQ(total, ContarSesiones(*modelo).Sesiones);
  EXPECT_EQ(colocadas, colocadasDeVerdad);
  EXPECT_GT(sinColocar, 0);
  EXPECT_EQ(colocadas + sinColocar, total);
  EXPECT_EQ(actual, esperada);
  EXPECT_LE(actual, total);
  dialogos->respuestas = {Respuesta::Si};
  form->BSalir->click();
  ASSERT_TRUE(form->Gen().Estado.Cerrada);

  // A run to its end: every session counted, none searched.
  Crear(60);
  form->BGenerar->click();
  ASSERT_TRUE(form->Gen().Estado.Terminada);
  EXPECT_EQ(numero("labColSes"), ContarSesiones(*modelo).Sesiones);
  EXPECT_EQ(numero("labColSes"), numero("labTotSes"));
  EXPECT_EQ(form->labSinColSes->text(), "0");
  EXPECT_EQ(form->labActSes->text(), "0");
}

// A window closed before its run started, or after it ended, asks nothing.
TEST_F(VentanaGeneracionDiceLoQuePasa, SalirSinGeneracionAMediasNoPregunta) {
  Crear(60);
  form->BSalir->click();
  EXPECT_TRUE(form->Gen().Estado.Cerrada);
  Crear(60);
  form->BGenerar->click();
  ASSERT_TRUE(form->Gen().Estado.Terminada);
  EXPECT_FALSE(form->labPausa->isVisibleTo(form.get()));
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_TRUE(form->Gen().Estado.Cerrada);
  EXPECT_TRUE(dialogos->cajas.empty());
}

// A stop during the review phases ends the run, and the end says the review
// was cut short (the terminal command reports such a run as interrupted).
TEST_F(VentanaGeneracionDiceLoQuePasa, UnaParadaEnElRepasoSeDiceConElFin) {
  vardes::prueba::AnfitrionPrueba h;
  // The first group loses a day of its week: an hour of its classes finds
  // no place, few enough for the review phases to run.
  auto m = EscuelaFactible(150);
  std::memset(m->ListaGrupos[0].Cuadro + 4 * m->CeldasDia(), 'x', std::size_t(m->CeldasDia()));
  PreparacionGeneracion p;
  Generador g(*m, h, ServiciosDelNucleo(p));
  g.Ajustes.CarpetaRespaldo = programa.path();
  g.Ajustes.Parametros.TiempoParada = 0;
  g.Ajustes.IntervaloBombeo = 1;
  g.Ajustes.ModoGeneracion = std::string(ModoPonerTodas);
  g.IniciarAzar(1);
  g.FormCreate();
  bool parada = false;
  h.alBombear = [&](Generador& gen) {
    if (!parada && !h.banners.empty() && h.banners.back().find("R E P A S A N D O") != std::string::npos) {
      parada = true;
      gen.BPararClick();
    }
  };
  g.Ejecutar();
  ASSERT_TRUE(parada) << "the run had no review phase";
  EXPECT_TRUE(g.Estado.Terminada);
  EXPECT_TRUE(g.Estado.RepasoDetenido);
  ASSERT_FALSE(h.banners.empty());
  EXPECT_NE(h.banners.back().find("F I N"), std::string::npos);
  EXPECT_NE(h.banners.back().find("repaso detenido"), std::string::npos) << h.banners.back();
}

// "Sesión editada" whose session finds no place: the run is over and the
// window says so (no "EN PAUSA", no "&Generar"), leaving it asks nothing,
// and the incidents give the reason of that session's line only, not the
// other sessions, which the run never had to search.
TEST_F(VentanaGeneracionDiceLoQuePasa, UnaSesionSinSitioDiceQueLaEjecucionTermino) {
  TDataMod dm{programa.path()};
  VaciarIncidencias(dm);
  int editada = -1;
  Crear(60, ModoPonerEditada, &dm, [&](Modelo& m) {
    // The first line forbids every cell; the sessions are numbered as the
    // changed data make them, as the program has them by then.
    m.HaySolucion = 1;
    std::memset(m.ListaAsig[0].Cuadro, 'z', MAX_CELDAS);
    ASSERT_TRUE(ServiciosDelNucleo(prep).Regenerar(m));
    for (int i = 0; i <= m.UltimaSesion && editada < 0; ++i)
      if (m.ListaSesiones[i].IndAsig == 0) editada = i;
    m.SesionEditada = editada;
  });
  ASSERT_GE(editada, 0);
  ASSERT_GT(NoColocadas(*modelo), 1);
  form->BGenerar->click();
  Generador& g = form->Gen();
  EXPECT_TRUE(g.Estado.Terminada);
  EXPECT_TRUE(form->labTextoGen->text().contains("NO PUEDO COLOCAR")) << form->labTextoGen->text().toStdString();
  EXPECT_FALSE(form->labMotivo->text().isEmpty());
  ASSERT_TRUE(form->labPausa->isVisibleTo(form.get()));
  EXPECT_TRUE(form->labPausa->text().startsWith("TERMINADA")) << form->labPausa->text().toStdString();
  EXPECT_FALSE(form->BGenerar->isVisibleTo(form.get()));
  EXPECT_TRUE(form->BSalir->isVisibleTo(form.get()));
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_TRUE(g.Estado.Cerrada);
  EXPECT_TRUE(dialogos->cajas.empty());
  // The sessions of its line, which have its reason; none of the others.
  const auto incidencias = LeerIncidencias(dm);
  EXPECT_FALSE(incidencias.empty());
  EXPECT_LT(int(incidencias.size()), NoColocadas(*modelo));
  for (const auto& f : incidencias) {
    EXPECT_EQ(f.NAsig, 0) << f.Texto;
    EXPECT_EQ(f.Texto.find("No se llegó a buscarle sitio"), std::string::npos) << f.Texto;
  }
  form.reset();
  dm.CerrarTablas();
}

// "Poner desplazadas (Generar)" left before "&Generar": the blocks the hand
// change displaced are still off the timetable, and every road out names
// them and asks; No keeps the window open. Left after its run, it asks
// nothing.
TEST_F(VentanaGeneracionDiceLoQuePasa, SalirSinPonerLasDesplazadasLasNombraYPregunta) {
  for (const Salida salida : {Salida::BotonSalir, Salida::Cerrar, Salida::Escape}) {
    SCOPED_TRACE(Nombre(salida));
    int desplazada = -1;
    std::string asignatura;
    Crear(60, ModoPonerDesplazadas, nullptr, [&](Modelo& m) {
      m.HaySolucion = 1;
      for (int i = m.UltimaSesion; i >= 0 && desplazada < 0; --i)
        if (SesionReal(m.ListaSesiones[i]) && m.ListaSesiones[i].PosBloque == 0) desplazada = i;
      asignatura = std::string(text::trim(text::fieldView(m.ListaAsig[m.ListaSesiones[desplazada].IndAsig].Asig)));
    });
    form->Gen().Ajustes.SesionesDesplazadas = {desplazada, -1};
    dialogos->cajas.clear();
    dialogos->respuestas = {Respuesta::No, Respuesta::Si};
    Salir(*form, salida);
    EXPECT_FALSE(form->Gen().Estado.Cerrada) << "No keeps the window open";
    Salir(*form, salida);
    EXPECT_TRUE(form->Gen().Estado.Cerrada);
    ASSERT_EQ(dialogos->cajas.size(), 2u);
    for (const auto& caja : dialogos->cajas) {
      EXPECT_EQ(caja.botones, Botones::SiNo);
      EXPECT_TRUE(caja.texto.contains("desplazadas")) << caja.texto.toStdString();
      EXPECT_TRUE(caja.texto.contains(QString::fromStdString(asignatura))) << caja.texto.toStdString();
    }
  }
  // After its run nothing stays displaced: no question.
  int desplazada = -1;
  Crear(60, ModoPonerDesplazadas, nullptr, [&](Modelo& m) {
    m.HaySolucion = 1;
    for (int i = m.UltimaSesion; i >= 0 && desplazada < 0; --i)
      if (SesionReal(m.ListaSesiones[i]) && m.ListaSesiones[i].PosBloque == 0) desplazada = i;
  });
  form->Gen().Ajustes.SesionesDesplazadas = {desplazada, -1};
  dialogos->cajas.clear();
  form->BGenerar->click();
  ASSERT_TRUE(form->Gen().Estado.Terminada);
  form->BSalir->click();
  EXPECT_TRUE(form->Gen().Estado.Cerrada);
  EXPECT_TRUE(dialogos->cajas.empty());
}

}  // namespace
}  // namespace vardes::ui::prueba
