// Generation from the main window, as a user asks for it: the Generate menu
// opens the run window on the open data set, the run goes to the end, the
// backup is written, the incidents of the run are listed afterwards; the
// wizard's preset reaches the run window; the reorganisation without a
// solution says so.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest/QTest>
#include <algorithm>
#include <cstring>
#include <set>
#include <variant>

#include "core/respaldo.h"
#include "core/ui/qt_modelo.h"
#include "entry/parametros.h"
#include "entry/ui/marco_datos.h"
#include "generation/ui/form_asistente_generar.h"
#include "generation/ui/form_generar.h"
#include "generation/ui/form_incidencias.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/rejilla_tabla.h"
#include "reports/render/metricas_qt.h"
#include "solution/listas.h"
#include "solution/ui/contexto.h"
#include "solution/ui/form_cambios.h"
#include "solution/ui/marco_soluc.h"
#include "solution/ui/rejilla_horario.h"
#include "tables/incidencias.h"
#include "tables/modulo.h"
#include "tests/shell/prueba_generacion.h"
#include "tests/shell/prueba_impresion.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

class GeneracionEnVentana : public VentanaGeneracion {
 protected:
  int ventanasGenerar = 0;
  std::vector<QString> incidencias;
};

TEST_F(GeneracionEnVentana, AllSessionsFromTheMenuRunsToTheEndAndWritesTheBackupKeepingTheFlags) {
  AbrirEscuela(150);
  ASSERT_TRUE(Accion("MPonerTodas")->isEnabled());
  int modificadosAlAbrir = -1;
  dialogos->alEjecutar = [&](QDialog* d) {
    if (auto* f = qobject_cast<TFormGenerar*>(d)) {
      ++ventanasGenerar;
      modificadosAlAbrir = ventana->Datos.DatosModificados;
      GenerarYSalir(*f);
    }
    if (qobject_cast<TFormIncidencias*>(d)) incidencias.push_back("shown");
    return int(QDialog::Rejected);
  };
  dialogos->cajas.clear();
  auto leer = [&] {
    std::string b;
    EXPECT_TRUE(files::readFile(datos.path() / "ESCUELA.DAT", b));
    return b;
  };
  const std::string antes = leer();
  ASSERT_FALSE(antes.empty());
  Accion("MPonerTodas")->trigger();
  EXPECT_EQ(ventanasGenerar, 1);
  // The user's own data file is untouched; the backup leaves the data set's
  // flag as the run window found it.
  EXPECT_EQ(leer(), antes);
  EXPECT_EQ(ventana->Datos.DatosModificados, modificadosAlAbrir);
  // The delivered trees and presets were read without a word: the one box is
  // the numbering's question whether to make the checks of a full run.
  ASSERT_EQ(dialogos->cajas.size(), 1u) << dialogos->cajas.back().texto.toStdString();
  EXPECT_TRUE(dialogos->cajas[0].texto.contains("COMPROBACIONES"));
  EXPECT_EQ(NoColocadas(), 0);
  EXPECT_EQ(ventana->Datos.HaySolucion, 1);
  // A data set opened without a timetable offered the wizard and the full
  // run only; the timetable now made offers the other items too.
  for (const char* n :
       {"MPonerNoColocadas", "MPonerEditada", "MMoverNoCondic", "MMoverMarcadas", "MReorganizarSistema"})
    EXPECT_TRUE(Accion(n)->isEnabled()) << n;
  EXPECT_TRUE(Menu("MMover")->isEnabled());
  // The backup is a copy: the data set's solution still counts as unsaved.
  EXPECT_TRUE(paths::findNoCase(programa.path(), "RESPALDO.DAT").has_value());
  EXPECT_EQ(ventana->Datos.SolucionModificada, 1);
  // With its settings file beside it, which marks both files as the backup's
  // own: the next backup writes over them.
  EXPECT_TRUE(paths::findNoCase(programa.path(), "RESPALDO.CFG").has_value());
  EXPECT_EQ(DuenoDeRespaldo(programa.path() / "RESPALDO.DAT"), DuenoRespaldo::Propio);
  // No incident, no dialog.
  EXPECT_TRUE(incidencias.empty());
  // The parameters survive the window.
  dialogos->alEjecutar = [&](QDialog* d) {
    if (auto* f = qobject_cast<TFormGenerar*>(d)) {
      EXPECT_EQ(f->EdTiempoParada->value(), 0);
      f->BSalir->click();
    }
    return int(QDialog::Rejected);
  };
  Accion("MPonerNoColocadas")->trigger();
}

// The checks' question of a full run comes up over the run window, whose
// clock stands still while it waits: "Tiempo total" counts the run only.
TEST_F(GeneracionEnVentana, TheChecksQuestionWaitsOverTheRunWindowWithItsClockStopped) {
  AbrirEscuela(60);
  int preguntas = 0;
  dialogos->alMostrar = [&](const DialogosPrueba::Caja& c) {
    if (!c.texto.contains("COMPROBACIONES")) return;
    ++preguntas;
    auto* f = qobject_cast<TFormGenerar*>(c.padre);
    ASSERT_NE(f, nullptr) << "the box comes up over the main window";
    EXPECT_TRUE(f->EnMarcha());
    EXPECT_FALSE(f->RelojEnMarcha());
  };
  dialogos->alEjecutar = [&](QDialog* d) {
    if (auto* f = qobject_cast<TFormGenerar*>(d)) GenerarYSalir(*f);
    return int(QDialog::Rejected);
  };
  Accion("MPonerTodas")->trigger();
  EXPECT_EQ(preguntas, 1);
  EXPECT_EQ(NoColocadas(), 0);
}

TEST_F(GeneracionEnVentana, TheIncidentsOfARunAreListedAfterTheRunWindowCloses) {
  AbrirEscuela(60);
  dialogos->alEjecutar = [&](QDialog* d) {
    if (auto* f = qobject_cast<TFormGenerar*>(d)) {
      // What the run reports when a line's teacher set has no free member.
      f->Incidencia(4, "No hay profesor libre para la línea 4");
      f->Incidencia(1, "No hay profesor libre para la línea 1");
      f->BSalir->click();
    }
    if (auto* i = qobject_cast<TFormIncidencias*>(d))
      for (int r = 0; r < i->wwDBGrid1->rowCount(); ++r) incidencias.push_back(i->wwDBGrid1->item(r, 0)->text());
    return int(QDialog::Rejected);
  };
  Accion("MPonerTodas")->trigger();
  EXPECT_EQ(incidencias,
            (std::vector<QString>{"No hay profesor libre para la línea 1", "No hay profesor libre para la línea 4"}));
}

// A line that may go nowhere: the run stops at its first block, and every
// session of the line left unplaced (the others are like it, so the run does
// not search them again) gets its own row in the incidents list.
TEST_F(GeneracionEnVentana, EachUnplacedSessionHasItsOwnIncidentRow) {
  int linea = -1, sesionesLinea = 0;
  AbrirEscuela(60, [&](Modelo& m) {
    for (int k = 0; k < m.NumAsig && linea < 0; ++k) {
      int n = 0;
      bool suelta = true;
      for (int i = 0; i <= m.UltimaSesion; ++i) {
        const TSesion& x = m.ListaSesiones[i];
        if (x.IndAsig != k) continue;
        ++n;
        suelta = suelta && x.NCon == int16_t(VACIO) && x.Siguiente == i && x.Duracion == 2;
      }
      if (n >= 2 && suelta) {
        linea = k;
        sesionesLinea = n;
      }
    }
    std::memset(m.ListaAsig[linea].Cuadro, 'z', MAX_CELDAS);
  });
  ASSERT_GE(linea, 0);
  std::vector<int> lineas;
  dialogos->alEjecutar = [&](QDialog* d) {
    if (auto* f = qobject_cast<TFormGenerar*>(d)) {
      f->Gen().Ajustes.Parametros.TiempoParada = 0;
      f->BGenerar->click();
      f->BSalir->click();
    }
    if (auto* i = qobject_cast<TFormIncidencias*>(d)) {
      const std::vector<FilaIncidencia> filas = LeerIncidencias(*ventana->DataMod);
      EXPECT_EQ(i->wwDBGrid1->rowCount(), static_cast<int>(filas.size()));
      for (const FilaIncidencia& r : filas) lineas.push_back(r.NAsig);
    }
    return int(QDialog::Rejected);
  };
  Accion("MPonerTodas")->trigger();
  EXPECT_EQ(std::count(lineas.begin(), lineas.end(), linea), sesionesLinea);
}

TEST_F(GeneracionEnVentana, TheWizardsPresetReachesTheRunWindowBeforeGenerar) {
  AbrirEscuela(60);
  bool visto = false;
  dialogos->alEjecutar = [&](QDialog* d) {
    if (auto* w = qobject_cast<TFormAsistenteGenerar*>(d)) {
      w->FormActivate();  // shown: nothing is placed yet, so step 2 of a full run
      EXPECT_EQ(w->Paso(), 2);
      w->RBAlta->setChecked(true);
      w->BSiguiente->click();
      return int(w->result());
    }
    if (auto* f = qobject_cast<TFormGenerar*>(d)) {
      visto = true;
      EXPECT_EQ(f->Gen().Ajustes.ModoGeneracion, "PonerTodas");
      EXPECT_EQ(f->TrackBarPotencia->value(), 6);
      EXPECT_TRUE(f->CBGenAvanzada->isChecked());
      EXPECT_EQ(f->EdTiempoMaxSesion->value(), 0);
      EXPECT_EQ(f->Gen().Ajustes.Ventana.ConfGen[std::size_t(f->Gen().Ajustes.Ventana.RegistroActual)].Pesos,
                (PesosGen{100, 100, 25, 25, 100}));
      f->BSalir->click();
    }
    return int(QDialog::Rejected);
  };
  Accion("MAsistenteGenerar")->trigger();
  EXPECT_TRUE(visto);
  EXPECT_EQ(ventana->DesdeAsistente, 0);
}

// A connection of more lines than a connection holds: the refusal is said
// once, not again at every page the frame shows (a run says it again).
TEST_F(GeneracionEnVentana, TooManyLinesInAConnectionIsSaidOnce) {
  AbrirEscuela(240, [](Modelo& m) {
    int n = 0;
    for (int i = 0; i < m.NumAsig && n <= MAX_LINEAS_CONEXION; ++i)
      if (m.ListaAsig[i].Id != VACIO) {
        m.ListaAsig[i].NCon = 8;
        ++n;
      }
    ASSERT_GT(n, MAX_LINEAS_CONEXION);
  });
  auto* marco = qobject_cast<TMarcoDatos*>(ventana->MarcoDatos.data());
  ASSERT_NE(marco, nullptr);
  for (const PaginaDatos p : {PaginaDatos::Profes, PaginaDatos::Grupos, PaginaDatos::Asig, PaginaDatos::NomAsg}) {
    marco->IrAPagina(p);
    QCoreApplication::processEvents();
  }
  int veces = 0;
  for (const auto& c : dialogos->cajas) veces += c.texto.contains("Demasiadas asignaturas conectadas");
  EXPECT_EQ(veces, 1);
}

TEST_F(GeneracionEnVentana, DataWithFaultsNeverShowTheRunWindowAndKeepTheLastIncidents) {
  // A subject line of a group that does not exist.
  AbrirEscuela(60, [](Modelo& m) { std::memcpy(m.ListaAsig[0].Grup, "9Z\0", 3); });
  VaciarIncidencias(*ventana->DataMod);
  AnadirIncidencia(*ventana->DataMod, 2, "De la generación anterior");
  dialogos->alEjecutar = [&](QDialog* d) {
    if (qobject_cast<TFormGenerar*>(d)) ++ventanasGenerar;
    return int(QDialog::Rejected);
  };
  Accion("MPonerTodas")->trigger();
  EXPECT_EQ(ventanasGenerar, 0);
  EXPECT_EQ(ventana->Datos.HayErrores, 1);
  EXPECT_FALSE(Accion("MPonerTodas")->isEnabled());
  EXPECT_EQ(LeerIncidencias(*ventana->DataMod).size(), 1u);
}

TEST_F(GeneracionEnVentana, ReorganisingWithoutASolutionSaysThereIsNone) {
  AbrirEscuela(60);
  // A timetable offers the item; the solution then goes.
  dialogos->alEjecutar = [&](QDialog* d) {
    if (auto* f = qobject_cast<TFormGenerar*>(d)) GenerarYSalir(*f);
    return int(QDialog::Rejected);
  };
  Accion("MPonerTodas")->trigger();
  ASSERT_TRUE(Accion("MReorganizarSistema")->isEnabled());
  ventana->Datos.HaySolucion = 0;
  dialogos->cajas.clear();
  Accion("MReorganizarSistema")->trigger();
  ASSERT_FALSE(dialogos->cajas.empty());
  EXPECT_EQ(dialogos->cajas.back().texto, "No hay solución en memoria.");
}

// "Mostrar cambios." of the advanced search: the run shows its alternatives in
// the change dialog (browsing, scores of both), the one the user puts is the
// one applied, and "&Alto" stops the run.
TEST_F(GeneracionEnVentana, TheRunsAlternativesAreBrowsedInTheChangeDialogAndTheChosenOneIsApplied) {
  AbrirEscuela(60);
  struct Esperado {
    int sesion, inicio;
  };
  std::vector<Esperado> esperados;
  int vistas = 0;
  bool parada = false;
  TFormGenerar* generar = nullptr;
  auto comprobarAplicada = [&] {
    const Modelo& m = ventana->Datos;
    for (const Esperado& e : esperados) EXPECT_EQ(m.ListaSesiones[e.sesion].Inicio, e.inicio) << "session " << e.sesion;
  };
  dialogos->alEjecutar = [&](QDialog* d) {
    if (auto* f = qobject_cast<TFormGenerar*>(d)) {
      generar = f;
      f->Gen().Ajustes.Parametros.TiempoParada = 0;
      f->Gen().Ajustes.Ventana.TiempoParada = 0;
      f->CBGenAvanzada->setChecked(true);
      for (int i = 0; i < f->TreeCondiciones->topLevelItemCount(); ++i)
        if (f->TreeCondiciones->topLevelItem(i)->text(0) == "Mostrar Cambios")
          f->TreeCondiciones->topLevelItem(i)->child(1)->setCheckState(0, Qt::Checked);
      f->BGenerar->click();
      f->BSalir->click();
      return int(QDialog::Rejected);
    }
    auto* c = qobject_cast<TFormVerCambios*>(d);
    if (!c) return int(QDialog::Rejected);
    EXPECT_EQ(c->parent(), generar);
    const Generador& g = generar->Gen();
    const Modelo& m = ventana->Datos;
    ++vistas;
    if (vistas > 1) {
      // What the first dialog chose is in place; this one stops the run.
      comprobarAplicada();
      parada = true;
      c->BAlto->click();
      return c->result();
    }
    // Mode 2: browsing, no manual-change button, the moves and both scores.
    EXPECT_FALSE(c->BPrimera->isHidden());
    EXPECT_FALSE(c->BAlto->isHidden());
    EXPECT_TRUE(c->BPonerDesplazadas->isHidden());
    EXPECT_TRUE(c->ListBox->isHidden());
    EXPECT_TRUE(c->LCombinaciones->text().endsWith(" " + QString::number(g.Estado.NumCombinaciones)));
    EXPECT_FALSE(c->StringGridCambios->item(0, 3) == nullptr);
    EXPECT_FALSE(c->ValoresActual[6]->text().isEmpty());
    EXPECT_FALSE(c->ValoresPropuesta[6]->text().isEmpty());
    // The last alternative is put (not the best, which a run takes unasked).
    EXPECT_GT(g.Estado.NumCombinaciones, 1);
    c->BUltima->click();
    const int k = g.Estado.NumCombinaciones - 1;
    EXPECT_TRUE(c->LActual->text().endsWith(" " + QString::number(k + 1)));
    const Combinacion& comb = g.Estado.Combinaciones[std::size_t(k)];
    std::vector<int> vistos;
    for (int j = 0; j < comb.NumMovimientos; ++j) {
      const Movimiento& mv = comb.Movimientos[j];
      if (mv.Sesion < 0 || mv.Sesion > m.UltimaSesion || mv.Nueva < 0) continue;
      if (std::find(vistos.begin(), vistos.end(), mv.Sesion) != vistos.end()) continue;
      vistos.push_back(mv.Sesion);
      const TSesion& x = m.ListaSesiones[mv.Sesion];
      if (!SesionReal(x)) continue;
      esperados.push_back({mv.Sesion, mv.Nueva + (x.ColBloque + x.PosBloque) * m.UnidadSesion()});
    }
    EXPECT_FALSE(esperados.empty());
    c->BPoner->click();
    return c->result();
  };
  Accion("MPonerTodas")->trigger();
  ASSERT_GE(vistas, 1);
  if (parada) {
    EXPECT_GT(NoColocadas(), 0);
  } else {
    comprobarAplicada();
  }
}

// "Poner desplazadas (Generar)" of the change dialog: the run window started
// for it receives the blocks the drop pushed out, and its run places them;
// also a block that a later session of its line follows, which the
// reorganisation before the run numbers anew; and after "Usar medias horas"
// was ticked, where the sessions the drop moved are still in whole hours and
// the run rebuilds them in half hours.
TEST_F(GeneracionEnVentana, TheBlocksADropDisplacesArePlacedByTheRunTheChangeDialogStarts) {
  struct Caso {
    const char* nombre;
    bool seguida, medias;
  };
  for (const Caso& caso :
       {Caso{"any block", false, false}, Caso{"a later session of the displaced block's line follows it", true, false},
        Caso{"half hours ticked, the sessions not rebuilt", false, true}}) {
    SCOPED_TRACE(caso.nombre);
    const bool seguida = caso.seguida;
    AbrirEscuela(60);
    dialogos->alEjecutar = [&](QDialog* d) {
      if (auto* f = qobject_cast<TFormGenerar*>(d)) GenerarYSalir(*f);
      return int(QDialog::Rejected);
    };
    Accion("MPonerTodas")->trigger();
    ASSERT_EQ(NoColocadas(), 0);
    if (caso.medias) {
      // As the general parameters leave it; the timetable is entered
      // without a rebuild ("Reorganizar automáticamente" off).
      ParametrosGenerales p = ParametrosDe(ventana->Datos);
      p.MediasHoras = 1;
      AplicarParametros(ventana->Datos, p);
      ventana->Datos.ReorganizarAutomat = 0;
    }
    ventana->show();
    if (!ventana->ListaMarcoSoluc[0]) ventana->AbrirMarcoSoluc();
    auto* marco = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data());
    ASSERT_NE(marco, nullptr);
    marco->MostrarVista(VISTA_GRUPO);
    const Modelo& m = ventana->Datos;
    const int grupo = m.ListaSesiones[0].IndGrupo;
    ASSERT_GE(grupo, 0);
    marco->Vista(VISTA_GRUPO).EntidadActual = grupo;
    marco->RefrescarSolucion();
    RejillaHorario& r = *marco->RejillaActual();
    auto sesion = [&](int d, int h) {
      return m.ListaGrupos[grupo].Ocupacion[d * m.CeldasDia() + h * m.UnidadSesion()];
    };
    auto lineaSigue = [&](int b) {
      for (int k = b + 1; k <= m.UltimaSesion; ++k)
        if (m.ListaSesiones[k].IndAsig == m.ListaSesiones[b].IndAsig && m.ListaSesiones[k].Inicio >= 0) return true;
      return false;
    };

    int vistasGenerar = 0;
    std::vector<int32_t> lista, fuera;
    dialogos->alEjecutar = [&](QDialog* d) {
      if (auto* c = qobject_cast<TFormVerCambios*>(d))
        return c->BPonerDesplazadas->isHidden() ? 2 : 6;  // "Poner desplazadas (Generar)" when offered
      if (auto* f = qobject_cast<TFormGenerar*>(d)) {
        ++vistasGenerar;
        EXPECT_EQ(f->Gen().Ajustes.ModoGeneracion, "PonerDesplazadas");
        lista = f->Gen().Ajustes.SesionesDesplazadas;
        // What the drop pushed out of the timetable, each in the list (told
        // before the run, which may number the sessions anew).
        for (int i = 0; i <= m.UltimaSesion; ++i)
          if (SesionReal(m.ListaSesiones[i]) && m.ListaSesiones[i].Inicio < 0) fuera.push_back(i);
        for (int s : fuera)
          EXPECT_TRUE(std::any_of(lista.begin(), lista.end(),
                                  [&](int32_t e) { return e == s || (e >= 0 && MismoBloque(m, e, s)); }))
              << "session " << s << " is not in the displaced list";
        GenerarYSalir(*f);
      }
      return int(QDialog::Rejected);
    };
    // The first hour's block of the group dropped onto another block of the
    // group, until a drop displaces one.
    const int a = sesion(0, 0);
    ASSERT_GE(a, 0);
    for (int d = 1; d < m.Dias && vistasGenerar == 0; ++d)
      for (int h = 0; h < m.Horas && vistasGenerar == 0; ++h) {
        const int b = sesion(d, h);
        if (b < 0 || MismoBloque(m, a, b) || (seguida && !lineaSigue(b))) continue;
        QTest::mousePress(r.viewport(), Qt::LeftButton, {}, r.RectCelda(1, 1).center());
        QTest::mouseRelease(r.viewport(), Qt::LeftButton, {}, r.RectCelda(d + 1, h + 1).center());
      }
    ASSERT_EQ(vistasGenerar, 1);
    ASSERT_FALSE(lista.empty());
    ASSERT_FALSE(fuera.empty());
    // The run placed what the drop pushed out.
    EXPECT_EQ(NoColocadas(), 0);
  }
}

// The solution popups' "&Asistente (Generar)" items: the unplaced list's
// opens the wizard on "Poner sesión actual", the other lists' and the
// timetable's on "Mover sesión actual"; "A&yuda" opens the wizard's page.
TEST_F(GeneracionEnVentana, ThePopupWizardItemsChooseTheCurrentSessionAndItsHelpOpensItsPage) {
  AbrirEscuela(60);
  fs::create_directories(programa.path() / "ayuda");
  for (const auto& e : fs::directory_iterator(fs::path(VARDES_DATA) / "ayuda"))
    fs::copy_file(e.path(), programa.path() / "ayuda" / e.path().filename());
  if (!ventana->ListaMarcoSoluc[0]) ventana->AbrirMarcoSoluc();
  auto* marco = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data());
  ASSERT_NE(marco, nullptr);
  std::vector<int> etiquetas;
  dialogos->alEjecutar = [&](QDialog* d) {
    if (auto* w = qobject_cast<TFormAsistenteGenerar*>(d)) {
      etiquetas.push_back(w->property("Tag").toInt());
      w->BAyuda->click();
    }
    return int(QDialog::Rejected);
  };
  for (const char* n : {"MAsistentePonerGenerar", "MAsistenteMoverGenerar", "MAsistenteMoverGenerar2"}) {
    QAction* a = marco->findChild<QAction*>(n);
    ASSERT_NE(a, nullptr) << n;
    a->trigger();
  }
  Accion("MAsistenteGenerar")->trigger();
  EXPECT_EQ(etiquetas, (std::vector<int>{2, 3, 3, 1}));
  ASSERT_EQ(dialogos->paginas.size(), 4u);
  for (const QUrl& p : dialogos->paginas) EXPECT_TRUE(p.toLocalFile().endsWith("ayuda/asistente_generar.html"));
}

// A run stopped from the run window leaves many sessions unplaced: the
// "Sin colocar" page shown behind it lists them once the window closes.
TEST_F(GeneracionEnVentana, TheUnplacedListShownIsBuiltAgainWhenAStoppedRunsWindowCloses) {
  AbrirEscuela(150);
  dialogos->alEjecutar = [&](QDialog* d) {
    if (auto* f = qobject_cast<TFormGenerar*>(d)) GenerarYSalir(*f);
    return int(QDialog::Rejected);
  };
  Accion("MPonerTodas")->trigger();
  ASSERT_EQ(NoColocadas(), 0);
  if (!ventana->ListaMarcoSoluc[0]) ventana->AbrirMarcoSoluc();
  auto* marco = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data());
  ASSERT_NE(marco, nullptr);
  marco->PageControl->setCurrentWidget(marco->TabSinColocar);
  RejillaTabla* lista = marco->RejillasListas[0];
  ASSERT_NE(lista, nullptr);
  ASSERT_EQ(lista->Modelo().rowCount(), 0);
  // No to saving the modified solution first; the checks' question as
  // before; Yes to leaving the stopped run as it stands.
  dialogos->respuestas = {Respuesta::No, Respuesta::Cancelar, Respuesta::Si};
  dialogos->alEjecutar = [&](QDialog* d) {
    if (auto* f = qobject_cast<TFormGenerar*>(d)) {
      QTimer::singleShot(0, f, [f] { f->BParar->click(); });
      f->BGenerar->click();
      f->BSalir->click();
    }
    return int(QDialog::Rejected);
  };
  Accion("MPonerTodas")->trigger();
  ASSERT_GT(NoColocadas(), 0);
  const auto filas = FilasListaSoluc(marco->C.Ed(), ListaSoluc::SinColocar);
  ASSERT_FALSE(filas.empty());
  EXPECT_EQ(lista->Modelo().rowCount(), int(filas.size()));
}

// The example school delivered with the programs, opened with its own
// settings as the README says and placed whole, shows and prints its
// timetables: in each of the six views a placed session's cell writes its
// subject's code in a box the code fits, and the view's printout holds the
// subjects' codes in boxes they fit.
TEST_F(GeneracionEnVentana, TheExampleSchoolShowsAndPrintsItsTimetables) {
  for (const char* f : {"Ejemplo.DAT", "Ejemplo.CFG"}) fs::copy_file(fs::path(VARDES_DATA) / f, datos.path() / f);
  Abrir().show();
  dialogos->archivosAbrir.push_back(QString::fromStdString((datos.path() / "Ejemplo.DAT").string()));
  Accion("MAbrirDatos0")->trigger();
  dialogos->alEjecutar = [&](QDialog* d) {
    if (auto* f = qobject_cast<TFormGenerar*>(d)) GenerarYSalir(*f);
    return int(QDialog::Rejected);
  };
  Accion("MPonerTodas")->trigger();
  const Modelo& m = ventana->Datos;
  ASSERT_EQ(m.Horas, 7);
  ASSERT_EQ(NoColocadas(), 0);
  if (!ventana->ListaMarcoSoluc[0]) ventana->AbrirMarcoSoluc();
  auto* marco = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data());
  ASSERT_NE(marco, nullptr);
  std::set<std::string> materias;
  for (int i = 0; i < m.NumNomAsg; ++i) materias.insert(text::cp1252ToUtf8(text::fieldView(m.ListaNomAsg[i].Abrev)));
  const informes::MetricasQt metricas;
  for (int v = VISTA_PROFE; v <= VISTA_AULAS; ++v) {
    SCOPED_TRACE(v);
    marco->MostrarVista(v);
    QApplication::processEvents();
    const GeometriaRejilla& g = marco->RejillaActual()->Geometria();
    const VistaSolucion& vista = marco->Vista(v);
    ContenidoCelda c;
    int escritas = 0;
    for (int fila = 1; fila < g.Filas && escritas == 0; ++fila)
      for (int columna = 1; columna < g.Columnas && escritas == 0; ++columna) {
        vista.Celda(columna, fila, g, c);
        for (const ElementoEscrito& e : c.Elementos) {
          if (e.Codigo != ElemAs4 || !materias.count(e.Texto)) continue;
          ++escritas;
          const QFontMetrics letra(QFontDe(vista.Conf().Fuentes[e.Slot]));
          EXPECT_GE(e.Rect.Abajo - e.Rect.Arriba, letra.height() - 4) << e.Texto;
          EXPECT_GE(e.Rect.Derecha - e.Rect.Izquierda, letra.horizontalAdvance(QString::fromStdString(e.Texto)))
              << e.Texto;
          EXPECT_LE(e.Rect.Derecha, c.Ancho);
        }
      }
    EXPECT_GT(escritas, 0);
    // The print command prints what has the focus: the timetable, once pressed.
    {
      QWidget* vp = marco->RejillaActual()->viewport();
      QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(1, 1));
    }
    std::vector<std::string> vistos;
    std::vector<informes::Texto> impresas;
    dialogos->alEjecutar = SoloHorarioActual(vistos, [&](TFormVistaPrevia& p) {
      for (const auto& pagina : p.Documento().Paginas)
        for (const auto& el : pagina.Elementos)
          if (const auto* t = std::get_if<informes::Texto>(&el); t && materias.count(t->Cadena)) impresas.push_back(*t);
    });
    Accion("MImprimir")->trigger();
    EXPECT_EQ(vistos, (std::vector<std::string>{"FormSelecImprimir", "FormVistaPrevia"}));
    ASSERT_FALSE(impresas.empty());
    for (const informes::Texto& t : impresas) {
      EXPECT_GE(informes::PxDeMm(t.Caja.alto) + 1e-6, metricas.AltoPx(t.Fuente) - 2) << t.Cadena;
      EXPECT_GE(informes::PxDeMm(t.Caja.ancho) + 1e-6, metricas.AnchoPx(t.Fuente, t.Cadena)) << t.Cadena;
    }
  }
}

}  // namespace
}  // namespace vardes::ui::prueba
