// The run window as a user drives it: a full run to the end, a stop and a
// resume, a skip, closing mid-run, the conditions tree and the mini grid.
#include <QAbstractButton>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QThread>
#include <QTreeWidget>

#include <cstring>

#include "platform/paths.h"
#include "tables/incidencias.h"
#include "tables/modulo.h"
#include "tests/generation/ui/prueba_generar.h"

namespace vardes::ui::prueba {
namespace {

bool Visible(QWidget* w) {
  return w->isVisibleTo(w->parentWidget());
}

struct Botonera {
  bool generar, salir, parar, sigSes;
};
void EsperarBotones(TFormGenerar& f, Botonera b) {
  EXPECT_EQ(Visible(f.BGenerar), b.generar);
  EXPECT_EQ(Visible(f.BSalir), b.salir);
  EXPECT_EQ(Visible(f.BParar), b.parar);
  EXPECT_EQ(Visible(f.BSigSes), b.sigSes);
}

using FormGenerarRun = VentanaGenerar;

TEST_F(FormGenerarRun, AFullRunFromTheButtonPlacesEverySessionAndEndsWithOnlyExit) {
  Crear(150);
  EsperarBotones(*form, {true, true, false, false});
  form->BGenerar->click();
  Generador& g = form->Gen();
  EXPECT_TRUE(g.Estado.Terminada);
  EXPECT_EQ(NoColocadas(*modelo), 0);
  EsperarBotones(*form, {false, true, false, false});
  EXPECT_TRUE(form->labTextoGen->text().contains("F I N"));
  EXPECT_EQ(form->labSinColSes->text(), "0");
  EXPECT_EQ(form->labActSes->text(), "0");
  EXPECT_EQ(form->labMemDisp->text(), "1048576");
  // "Total:" is the number of sessions, not the last index.
  EXPECT_EQ(form->labTotSes->text().toInt(), ContarSesiones(*modelo).Sesiones);
  // The end of the run wrote the backup into its folder.
  EXPECT_TRUE(paths::findNoCase(programa.path(), "RESPALDO.DAT").has_value());
  // "&Salir" closes the window; the parameters are read back.
  form->TrackBarPotencia->setValue(5);
  form->BSalir->click();
  EXPECT_TRUE(g.Estado.Cerrada);
  EXPECT_EQ(g.Ajustes.Parametros.Potencia, 5);
}

TEST_F(FormGenerarRun, StopActsWithinAFractionOfASecondAndGenerarResumesWhereItStopped) {
  Crear(600);
  QElapsedTimer reloj;
  qint64 pulsado = -1;
  AlPrimerBombeo([&] {
    pulsado = reloj.elapsed();
    form->BParar->click();
  });
  reloj.start();
  form->BGenerar->click();
  const qint64 vuelto = reloj.elapsed();
  Generador& g = form->Gen();
  ASSERT_GE(pulsado, 0);
  EXPECT_LT(vuelto - pulsado, 500) << "the walk returned " << (vuelto - pulsado) << " ms after the stop";
  EXPECT_FALSE(g.Estado.Terminada);
  EXPECT_EQ(g.Estado.ParadaDefinitiva, 1);
  EsperarBotones(*form, {true, true, false, false});
  const int pendientes = NoColocadas(*modelo);
  EXPECT_GT(pendientes, 0);
  // Placed sessions stay placed; "&Generar" goes on from there, past the
  // block that was being searched, to the end of the run.
  std::vector<int32_t> antes;
  for (int i = 0; i <= modelo->UltimaSesion; ++i) antes.push_back(modelo->ListaSesiones[i].Inicio);
  form->BGenerar->click();
  EXPECT_TRUE(g.Estado.Terminada);
  EXPECT_LT(NoColocadas(*modelo), pendientes);
  int siguenIgual = 0, colocadasAntes = 0;
  for (int i = 0; i <= modelo->UltimaSesion; ++i)
    if (antes[std::size_t(i)] >= 0) {
      ++colocadasAntes;
      siguenIgual += modelo->ListaSesiones[i].Inicio >= 0;
    }
  EXPECT_GT(colocadasAntes, 0);
  EXPECT_EQ(siguenIgual, colocadasAntes);
}

TEST_F(FormGenerarRun, SkipGivesUpTheSessionAndTheRunResumesByItselfAfterTheStopTime) {
  Crear(300);
  AlPrimerBombeo([&] { form->BSigSes->click(); });
  form->BGenerar->click();
  Generador& g = form->Gen();
  EXPECT_GE(g.Estado.Metricas.BloquesFallidos, 1u);
  EXPECT_GE(g.Estado.Metricas.Reanudaciones, 1u);
  EXPECT_TRUE(g.Estado.Terminada);
}

TEST_F(FormGenerarRun, ClosingMidRunAsksThenStopsAndClosesOnceTheWalkReturns) {
  Crear(600);
  dialogos->respuestas = {Respuesta::No, Respuesta::Si};
  bool siguioTrasNo = false, abiertaTrasSi = false;
  AlPrimerBombeo([&] {
    form->close();  // answered No: the run goes on
    siguioTrasNo = !form->Gen().Estado.Cerrada && form->Gen().Estado.EstadoGeneracion == GenEnMarcha;
    form->close();  // answered Yes: the run stops, the window closes once the walk returns
    abiertaTrasSi = !form->Gen().Estado.Cerrada;
  });
  form->BGenerar->click();
  Generador& g = form->Gen();
  EXPECT_TRUE(siguioTrasNo);
  EXPECT_TRUE(abiertaTrasSi);
  ASSERT_EQ(dialogos->cajas.size(), 2u);
  EXPECT_EQ(dialogos->cajas[0].botones, Botones::SiNo);
  EXPECT_FALSE(g.Estado.Terminada);
  EXPECT_TRUE(g.Estado.Cerrada);
  EXPECT_EQ(form->result(), QDialog::Rejected);
}

// A session that finds no place: the pause names the reason under the
// failure banner, and the window leaves it among the incidents of the run.
TEST_F(FormGenerarRun, AFailureSaysWhyTheSessionFoundNoPlaceAndTheReasonBecomesAnIncident) {
  TDataMod dm{programa.path()};
  VaciarIncidencias(dm);
  // The first group may only have lessons on Monday.
  Crear(60, ModoPonerTodas, &dm, [](Modelo& m) {
    std::memset(m.ListaGrupos[0].Cuadro, 'x', MAX_CELDAS);
    std::memset(m.ListaGrupos[0].Cuadro, '.', std::size_t(m.CeldasDia()));
  });
  form->EdTiempoParada->setValue(600);
  QString banner, motivo;
  QTimer mirar;
  mirar.setInterval(0);
  QObject::connect(&mirar, &QTimer::timeout, [&] {
    if (!motivo.isEmpty() || form->labMotivo->text().isEmpty()) return;
    banner = form->labTextoGen->text();
    motivo = form->labMotivo->text();
    form->BParar->click();
  });
  mirar.start();
  form->BGenerar->click();
  mirar.stop();
  EXPECT_TRUE(banner.contains("NO PUEDO COLOCAR")) << banner.toStdString();
  EXPECT_TRUE(motivo.startsWith("Motivo: Celdas rechazadas: ")) << motivo.toStdString();
  EXPECT_TRUE(motivo.contains("celda prohibida o no deseada (preferencias) (")) << motivo.toStdString();
  // Closing the window (the run stopped before its end: Yes to leaving it
  // so) lists each session that stayed unplaced: after a failed search with
  // the same words, the others as never searched.
  dialogos->respuestas = {Respuesta::Si};
  form->BSalir->click();
  const std::vector<FilaIncidencia> filas = LeerIncidencias(dm);
  EXPECT_EQ(int(filas.size()), NoColocadas(*modelo));
  int rechazadas = 0;
  for (const FilaIncidencia& f : filas) {
    if (f.Texto.find(": Celdas rechazadas: ") == std::string::npos) {
      EXPECT_NE(f.Texto.find(": No se llegó a buscarle sitio."), std::string::npos) << f.Texto;
      continue;
    }
    ++rechazadas;
    EXPECT_EQ(modelo->ListaAsig[f.NAsig].IndGrupo, 0) << f.Texto;
  }
  EXPECT_GE(rechazadas, 1);
  dm.CerrarTablas();
}

// "Tiempo total" counts the run: not the time before "&Generar", nor the
// time a question box waits for the user.
TEST_F(FormGenerarRun, TheTotalClockStandsStillBeforeTheRunAndWhileABoxWaits) {
  struct DialogosLentos : DialogosPrueba {
    TFormGenerar* f = nullptr;
    std::vector<std::pair<double, double>> relojes;
    Respuesta mensaje(QWidget* p, const QString& t, const QString& ti, Botones b, Icono i) override {
      const double antes = f->Ahora();
      QThread::msleep(30);
      relojes.push_back({antes, f->Ahora()});
      return DialogosPrueba::mensaje(p, t, ti, b, i);
    }
  };
  auto lentos = std::make_shared<DialogosLentos>();
  dialogos = lentos;
  Crear(60);
  lentos->f = form.get();
  const double alAbrir = form->Ahora();
  QThread::msleep(30);
  EXPECT_EQ(form->Ahora(), alAbrir);
  // A modified solution makes the full run ask whether to save it first.
  modelo->SolucionModificada = 1;
  lentos->respuestas = {Respuesta::No};
  form->BGenerar->click();
  ASSERT_TRUE(form->Gen().Estado.Terminada);
  ASSERT_FALSE(lentos->relojes.empty());
  for (const auto& [antes, despues] : lentos->relojes) EXPECT_EQ(antes, despues);
  // After the run the clock stands still again.
  const double alFinal = form->Ahora();
  QThread::msleep(30);
  EXPECT_EQ(form->Ahora(), alFinal);
  EXPECT_GT(alFinal, 0);
}

TEST_F(FormGenerarRun, WithShowChangesTheAdvancedSearchAsksTheChangeDialogTheProgramSets) {
  Crear(60);
  int preguntas = 0;
  TFormGenerar::DialogoCambios = [&](QWidget* padre, const Generador& g) {
    EXPECT_EQ(padre, form.get());
    EXPECT_GT(g.Estado.NumCombinaciones, 0);
    ++preguntas;
    return 0;  // the best alternative
  };
  form->CBGenAvanzada->setChecked(true);
  QTreeWidgetItem* mostrar = nullptr;
  for (int i = 0; i < form->TreeCondiciones->topLevelItemCount(); ++i)
    if (form->TreeCondiciones->topLevelItem(i)->text(0) == "Mostrar Cambios")
      mostrar = form->TreeCondiciones->topLevelItem(i);
  ASSERT_NE(mostrar, nullptr);
  mostrar->child(1)->setCheckState(0, Qt::Checked);
  form->BGenerar->click();
  TFormGenerar::DialogoCambios = nullptr;
  EXPECT_TRUE(form->Gen().Estado.Terminada);
  EXPECT_GT(preguntas, 0);
  EXPECT_EQ(NoColocadas(*modelo), 0);
}

// --- the conditions tree and the limits

QTreeWidgetItem* Condicion(QTreeWidget* t, const QString& rotulo) {
  for (int i = 0; i < t->topLevelItemCount(); ++i)
    if (t->topLevelItem(i)->text(0) == rotulo) return t->topLevelItem(i);
  return nullptr;
}

TEST_F(FormGenerarRun, AnOptionCheckedInTheTreeIsARadioItemAndReachesTheParameters) {
  Crear(60);
  QTreeWidgetItem* contig = Condicion(form->TreeCondiciones, "Contigüidad");
  ASSERT_NE(contig, nullptr);
  ASSERT_EQ(contig->childCount(), 3);
  contig->child(2)->setCheckState(0, Qt::Checked);  // Obligatoria
  contig->child(1)->setCheckState(0, Qt::Checked);  // Si
  EXPECT_EQ(contig->child(0)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(contig->child(1)->checkState(0), Qt::Checked);
  EXPECT_EQ(contig->child(2)->checkState(0), Qt::Unchecked);
  // A checked option clicked again stays checked.
  contig->child(1)->setCheckState(0, Qt::Unchecked);
  EXPECT_EQ(contig->child(1)->checkState(0), Qt::Checked);
  Generador& g = form->Gen();
  g.LeerParametros();
  EXPECT_EQ(g.Ajustes.Parametros.ContiguidadDesde, 2);
  EXPECT_EQ(g.Ajustes.Parametros.ContiguidadHasta, 0);
  g.Ajustes.ModoGeneracion = std::string(ModoMoverNoCondic);
  g.LeerParametros();
  EXPECT_EQ(g.Ajustes.Parametros.ContiguidadHasta, 1);
}

TEST_F(FormGenerarRun, LimitsAreCorrectedAsTheRunReadsThemAndTheAdvancedSwitchReloadsTheTree) {
  Crear(60);
  form->EdTiempoMaxSesion->setValue(75);
  form->EdTiempoParada->setValue(-3);
  Generador& g = form->Gen();
  g.LeerParametros();
  form->MostrarControles();
  EXPECT_EQ(g.Ajustes.Parametros.TiempoMaxSesion, 59);
  EXPECT_EQ(form->EdTiempoMaxSesion->value(), 59);
  EXPECT_EQ(g.Ajustes.Parametros.TiempoParada, 0);

  EXPECT_FALSE(Visible(form->wwDBEditConfGen));
  form->CBGenAvanzada->setChecked(true);
  EXPECT_TRUE(Visible(form->wwDBEditConfGen));
  EXPECT_TRUE(Visible(form->BConfGenAv));
  EXPECT_EQ(form->TreeCondiciones->height(), 144);
  QTreeWidgetItem* mostrar = Condicion(form->TreeCondiciones, "Mostrar Cambios");
  ASSERT_NE(mostrar, nullptr);
  mostrar->child(1)->setCheckState(0, Qt::Checked);
  g.LeerParametros();
  EXPECT_EQ(g.Ajustes.Parametros.MostrarCambiosGen, 1);
  // Off resets "Mostrar Cambios".
  form->CBGenAvanzada->setChecked(false);
  EXPECT_EQ(g.Ajustes.Parametros.MostrarCambiosGen, 0);
  EXPECT_EQ(form->TreeCondiciones->height(), 177);
  EXPECT_FALSE(Visible(form->wwDBEditConfGen));
}

TEST_F(FormGenerarRun, NavigatingThePresetsMakesTheRunUseTheirWeights) {
  Crear(60);
  form->CBGenAvanzada->setChecked(true);
  Generador& g = form->Gen();
  ASSERT_GE(g.Ajustes.Ventana.ConfGen.size(), 4u);
  qobject_cast<QAbstractButton*>(form->findChild<QWidget*>("wwDBNavigatorConfGenLast"))->click();
  EXPECT_EQ(form->wwDBEditConfGen->text().toStdString(), g.Ajustes.Ventana.ConfGen.back().Descrip);
  g.LeerParametros();
  EXPECT_EQ(g.Ajustes.PesosGenActuales, g.Ajustes.Ventana.ConfGen.back().Pesos);
  qobject_cast<QAbstractButton*>(form->findChild<QWidget*>("wwDBNavigatorConfGenFirst"))->click();
  g.LeerParametros();
  EXPECT_EQ(g.Ajustes.PesosGenActuales, g.Ajustes.Ventana.ConfGen.front().Pesos);
}

// Each number of the power scale sits under the knob at that power.
TEST_F(FormGenerarRun, ThePowerScaleLinesUpWithTheSlidersKnob) {
  Crear(60);
  form->resize(form->minimumSize());
  form->show();
  QSlider* s = form->TrackBarPotencia;
  auto* escala = form->findChild<QWidget*>("LEscalaPotencia");
  ASSERT_NE(escala, nullptr);
  // The columns of the scale where ink is, grouped into the numbers.
  const QImage imagen = escala->grab().toImage();
  const qreal dpr = imagen.devicePixelRatio();
  const int fondo = qGray(imagen.pixel(0, 0));
  std::vector<std::pair<int, int>> trazos;
  for (int x = 0; x < imagen.width(); ++x) {
    bool tinta = false;
    for (int y = 0; y < imagen.height() && !tinta; ++y) tinta = std::abs(qGray(imagen.pixel(x, y)) - fondo) > 60;
    if (!tinta) continue;
    if (!trazos.empty() && x - trazos.back().second <= 2)
      trazos.back().second = x;
    else
      trazos.push_back({x, x});
  }
  ASSERT_EQ(int(trazos.size()), s->maximum() - s->minimum() + 1);
  for (int v = s->minimum(); v <= s->maximum(); ++v) {
    s->setValue(v);
    QStyleOptionSlider o;
    o.initFrom(s);
    o.orientation = s->orientation();
    o.minimum = s->minimum();
    o.maximum = s->maximum();
    o.sliderPosition = o.sliderValue = v;
    o.tickPosition = s->tickPosition();
    o.tickInterval = s->tickInterval();
    const QRect asa = s->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, s);
    const int centroAsa = escala->mapFrom(form.get(), s->mapTo(form.get(), asa.center())).x();
    const auto& t = trazos[std::size_t(v - s->minimum())];
    const double centroNumero = (t.first + t.second) / 2.0 / dpr;
    EXPECT_NEAR(centroNumero, centroAsa, 2.5) << "power " << v;
  }
  form->hide();
}

// --- the mini grid

TEST_F(FormGenerarRun, TheMiniGridIsCentredInItsBoxAndCutToIt) {
  Crear(60);
  struct Caso {
    int dias, horas, medias;
    QRect esperado;
  };
  const int filas = int(form->FilasVista().size());
  const int alto = std::min(filas * 3, 141);
  const Caso casos[] = {{1, 6, 0, QRect(96, (141 - alto) / 2, 18, alto)},
                        {7, 20, 1, QRect(0, (141 - alto) / 2, 210, alto)},
                        {5, 6, 1, QRect(15, (141 - alto) / 2, 180, alto)}};
  for (const Caso& c : casos) {
    modelo->Dias = c.dias;
    modelo->Horas = c.horas;
    modelo->MediasHoras = c.medias;
    EXPECT_EQ(form->RectCuadritos(), c.esperado) << c.dias << "x" << c.horas;
  }
}

TEST_F(FormGenerarRun, OnlyGroupsBelowTheCapacityEnterTheMiniGrid) {
  modelo = EscuelaFactible(60);
  TFormGenerar f(nullptr, *modelo, *dialogos, nullptr, ServiciosNucleo{}, {3, 1000, 0, 1200, 2});
  EXPECT_EQ(f.FilasVista(), (std::vector<int32_t>{3, 0, 2}));
}

}  // namespace
}  // namespace vardes::ui::prueba
