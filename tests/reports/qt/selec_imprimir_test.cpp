// The print selection dialog: what it shows per view, the paper table, the
// header items, what OK stores (and that a bad number stores nothing), and the
// timetable print command from the dialog to the preview.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "reports/ui/form_selec_imprimir.h"
#include "reports/ui/form_vista_previa.h"
#include "reports/ui/impresion_horarios.h"
#include "solution/conf_celda.h"
#include "solution/vistas.h"
#include "tests/reports/qt/ventanas.h"
#include "tests/solution/escuela_solucion.h"

namespace vardes::ui::prueba {
namespace {

using vardes::prueba::EscuelaSolucion;

// The print selection dialog is operated without a user: tests fill its boxes, call its handlers
// or click its buttons, and then look at the dialog's result, at the TConfCelda it was given and
// at the messages collected by the scripted dialogs. The last tests of the command go through
// ImprimirHorarios, where the alEjecutar hook plays the user for each dialog that is run. The cell
// configuration is filled before each test, since the dialog starts from it and writes back to it.
struct SelecImprimir : ::testing::Test {
  EscuelaSolucion s;
  DialogosGuion dialogos;
  SelecImprimir() {
    for (int v = 0; v < NUM_VISTAS_CONF; ++v) ModeloCelda(s.cfg.ConfCelda[v], v, false, s.m.Horas);
  }
  // Turns a view constant into its place in ConfCelda, as views and configurations are numbered
  // apart. It returns a reference, so tests see what the dialog stores.
  TConfCelda& Conf(int vista) { return s.cfg.ConfCelda[ConfDeVista(vista)]; }
};

TEST_F(SelecImprimir, ThePaperTableFillsTheSizesEitherWayRound) {
  TFormSelecImprimir f(nullptr, dialogos, Conf(VISTA_PROFE), VISTA_PROFE, s.cfg, "IES");
  EXPECT_EQ(f.windowTitle(), "Selección de profesores");
  // Orientation 0 is upright and 1 landscape. The result doesn't depend on how the name lists the
  // sides: "279 × 216" upright still gives a width of 216, and "28 × 40" in landscape gives 40 by
  // 28.
  struct Caso {
    const char* nombre;
    int orienta;
    const char *ancho, *alto;
  } casos[] = {{"C10 28 × 40", 0, "28", "40"},
               {"C10 28 × 40", 1, "40", "28"},
               {"Letter (Carta) 279 × 216", 0, "216", "279"},
               {"A3 297 × 420", 1, "420", "297"}};
  for (const Caso& c : casos) {
    f.CBTamPapel->setCurrentIndex(f.CBTamPapel->findText(QString::fromUtf8(c.nombre)));
    f.RGOrienta->button(c.orienta)->setChecked(true);
    // Called by hand once both paper and orientation are set, so the boxes are worked out from the
    // final pair.
    f.CBTamPapelChange();
    EXPECT_EQ(f.EditAncho->text(), c.ancho) << c.nombre;
    EXPECT_EQ(f.EditAlto->text(), c.alto) << c.nombre;
  }
}

TEST_F(SelecImprimir, OkStoresThePrintHalfAndABadNumberStoresNothing) {
  TConfCelda& c = Conf(VISTA_GRUPO);
  const TConfCelda antes = c;
  TFormSelecImprimir f(nullptr, dialogos, c, VISTA_GRUPO, s.cfg, "IES");
  // A decimal comma is accepted; this valid margin must still not be stored while another box is
  // wrong.
  f.EditMargenIzq->setText("7,5");
  f.EditMargenSup->setText("abc");
  f.CBBorrador->setChecked(true);
  f.CBColor->setChecked(true);
  f.BOKClick();
  EXPECT_EQ(f.result(), QDialog::Rejected);
  ASSERT_EQ(dialogos.mensajes.size(), 1u);
  // Compares the whole structure, so one field written before the bad number was noticed would
  // show up.
  EXPECT_EQ(std::memcmp(&antes, &c, sizeof c), 0);
  f.EditMargenSup->setText("12");
  f.ColocarElemento(3, QPoint(300, 50));  // a second title, placed by a click on the band
  f.BOKClick();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  // The 7,5 typed before the refused OK was still in its box and is stored now.
  EXPECT_FLOAT_EQ(c.MargenIzquierda, 7.5f);
  EXPECT_FLOAT_EQ(c.MargenArriba, 12.f);
  EXPECT_EQ(c.Borrador, 1);
  EXPECT_EQ(c.VerEnColor, 0);  // a draft prints without colour
  int titulos = 0;
  bool colocado = false;
  // The model brings one title and the click adds another, hence two. Since both are visited, the
  // position found is kept with an or: the loop may meet the title from the model after the placed
  // one.
  for (int i = 0; i < NUM_ELEMENTOS_CELDA; ++i) {
    if (std::string(c.ClavesCabecera[i]) != "Tit") continue;
    ++titulos;
    colocado = colocado || (c.RectCabecera[i].Izquierda == 300 && c.RectCabecera[i].Arriba == 50);
  }
  EXPECT_EQ(titulos, 2);
  EXPECT_TRUE(colocado);
  // The run's selection: the list wrapped in commas, only-current with the current abbreviation.
  f.EdAbrevHorarios->setText("1A,2A  ");
  // Typed after OK, so it doesn't pass the checks of BOKClick; Seleccion takes the leading digits
  // and gives 3.
  f.EdDesde->setText("3x");
  const informes::SeleccionImpresion sel = f.Seleccion("1B");
  EXPECT_EQ(sel.ListaAbrev, ",1A,2A,");
  EXPECT_EQ(sel.Desde, 3);
  EXPECT_EQ(sel.AbrevActual, "1B");
  EXPECT_DOUBLE_EQ(sel.MargenIzq, 7.5);
}

// Every number box refuses what the sheet cannot hold, and a range that
// selects nothing, with the reason: nothing is stored and the dialog stays.
TEST_F(SelecImprimir, EveryNumberBoxRefusesWhatTheSheetCannotHoldWithTheReason) {
  // Each case lists the boxes to fill, by object name, and a piece of the message expected. Some
  // values are wrong only in combination: a right margin of 500 is a number but leaves no room on
  // the sheet, 5 to 2 ends before it starts, and a 3 without its upper end is only half a range.
  // Timetables are numbered from 1, so 0 is refused too.
  struct Caso {
    std::vector<std::pair<const char*, const char*>> cajas;
    const char* motivo;
  } casos[] = {
      {{{"EditAncho", "inf"}}, "ancho del papel (inf)"},
      {{{"EditAncho", "1e30"}}, "ancho del papel (1e+30)"},
      {{{"EditAncho", "-1"}}, "ancho del papel (-1)"},
      {{{"EditAlto", "0"}}, "alto del papel (0)"},
      {{{"EditAlto", ""}}, "no es un número válido"},
      {{{"EditColumnas", "500"}}, "columnas (500)"},
      {{{"EditColumnas", "0"}}, "columnas (0)"},
      {{{"EditMargenIzq", "-1"}}, "margen izquierdo (-1)"},
      {{{"EditMargenSup", "1e30"}}, "margen superior (1e+30)"},
      {{{"EditMargenDer", "500"}}, "no dejan sitio"},
      {{{"EdDesde", "5"}, {"EdHasta", "2"}}, "antes de empezar"},
      {{{"EdDesde", "-1"}, {"EdHasta", "2"}}, "no es un número de horario"},
      {{{"EdDesde", "0"}, {"EdHasta", "2"}}, "no es un número de horario"},
      {{{"EdDesde", "3"}}, "los dos números"},
  };
  for (const Caso& c : casos) {
    TConfCelda& conf = Conf(VISTA_PROFE);
    const TConfCelda antes = conf;
    // Cleared for each case, so the single message counted below belongs to this one; the dialog
    // is also new, so no bad text is carried over.
    dialogos.mensajes.clear();
    TFormSelecImprimir f(nullptr, dialogos, conf, VISTA_PROFE, s.cfg, "IES");
    // findChild gives null for an unknown name, so the names in the table must match the
    // objectName of each box.
    for (const auto& [caja, texto] : c.cajas) f.findChild<QLineEdit*>(caja)->setText(QString::fromUtf8(texto));
    f.BOKClick();
    EXPECT_NE(f.result(), QDialog::Accepted) << c.motivo;
    // Stops the test before mensajes[0] is read from an empty list.
    ASSERT_EQ(dialogos.mensajes.size(), 1u) << c.motivo;
    EXPECT_TRUE(dialogos.mensajes[0].contains(QString::fromUtf8(c.motivo))) << dialogos.mensajes[0].toStdString();
    EXPECT_EQ(std::memcmp(&antes, &conf, sizeof conf), 0) << c.motivo;
  }
}

// Letters larger than a sheet holds are refused when chosen: the font stays.
TEST_F(SelecImprimir, AFontTooLargeForTheSheetIsRefusedAndTheFontStays) {
  TConfCelda& conf = Conf(VISTA_PROFE);
  TFormSelecImprimir f(nullptr, dialogos, conf, VISTA_PROFE, s.cfg, "IES");
  // Stands in for the font chooser: it returns the font offered, enlarged to 500 points.
  dialogos.alElegirFuente = [](const QFont& q) {
    QFont g = q;
    g.setPointSize(500);
    return g;
  };
  const int antes = f.BFuenteFila0->font().pointSize();
  f.BFuenteFila0->click();
  ASSERT_EQ(dialogos.mensajes.size(), 1u);
  EXPECT_TRUE(dialogos.mensajes[0].contains("500"));
  EXPECT_EQ(f.BFuenteFila0->font().pointSize(), antes);
  // BFuente acts on the selected header item, so one has to be selected before the click.
  f.SeleccionarSlot(2);
  const int antesEtiqueta = f.EtiquetaSlot(2)->font().pointSize();
  f.BFuente->click();
  // The messages are not cleared in between: one from each refused font.
  EXPECT_EQ(dialogos.mensajes.size(), 2u);
  EXPECT_EQ(f.EtiquetaSlot(2)->font().pointSize(), antesEtiqueta);
  f.BOKClick();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  // After OK the stored size is still the old one, so the refused font left nothing waiting to be
  // saved.
  EXPECT_EQ(conf.Fuentes[FUENTE_FILA0].Tamano, antes);
  // A label at 500 points would also stretch the dialog, so its width is bounded here.
  EXPECT_LE(f.sizeHint().width(), 1600);
}

// A selection that takes no timetable says so and previews nothing.
TEST_F(SelecImprimir, ASelectionThatTakesNoTimetableSaysSo) {
  ContextoImpresion c{&s.m, &s.cfg, "IES", {}};
  // ZZZ belongs to nobody, and 1A is a group, which selects nothing in a view of teachers.
  for (const char* lista : {"ZZZ", "1A"}) {
    dialogos.mensajes.clear();
    dialogos.ejecutados.clear();
    // The hook fills in the selection and accepts it; any other dialog is answered with a cancel.
    dialogos.alEjecutar = [&](QDialog* d) {
      if (auto* f = qobject_cast<TFormSelecImprimir*>(d)) {
        f->EdAbrevHorarios->setText(lista);
        f->BOKClick();
        return f->result();
      }
      return static_cast<int>(QDialog::Rejected);
    };
    EXPECT_FALSE(ImprimirHorarios(nullptr, dialogos, c, VISTA_PROFE, FilasDelModelo(s.m, TipoRecurso::Profe), "PEP"));
    ASSERT_EQ(dialogos.mensajes.size(), 1u) << lista;
    EXPECT_EQ(dialogos.mensajes[0], "No hay ningún horario que imprimir");
    // The one dialog that ran is the selection itself.
    EXPECT_EQ(dialogos.ejecutados.size(), 1u);  // no preview
  }
}

TEST_F(SelecImprimir, OverviewsOfferOnlyTheirItemsAndOptions) {
  TConfCelda& c = Conf(VISTA_GRUPOS);
  TFormSelecImprimir f(nullptr, dialogos, c, VISTA_GRUPOS, s.cfg, "IES");
  f.BDefectoClick();
  int visibles = 0;
  // The dialog is never shown, so isVisible would be false for every label; isVisibleTo tells
  // whether a label would appear if its dialog did.
  for (int i = 0; i < NUM_ELEMENTOS_CELDA; ++i) visibles += f.EtiquetaSlot(i)->isVisibleTo(&f);
  EXPECT_EQ(visibles, 4);
  for (const char* b : {"BNumero", "BAbrev", "BNombre", "BTNCG", "BDepartamento", "BTutor", "BFuenteListados"})
    EXPECT_FALSE(f.findChild<QPushButton*>(b)->isVisibleTo(&f)) << b;
  for (const char* b : {"CBComentarios", "CBListaProf", "CBHorActual", "CBUnoSolo", "CBAjustarCeldas"})
    EXPECT_FALSE(f.findChild<QCheckBox*>(b)->isVisibleTo(&f)) << b;
  EXPECT_FALSE(f.findChild<QComboBox*>("EdDepart")->isVisibleTo(&f));
  // "VWT" cannot be picked; "Cen" can, but not deleted.
  f.SeleccionarSlot(0);
  // -1 means that no item is selected.
  EXPECT_EQ(f.SlotSeleccionado(), -1);
  f.SeleccionarSlot(1);
  EXPECT_EQ(f.SlotSeleccionado(), 1);
  EXPECT_FALSE(f.BBorrar->isEnabled());
  f.SeleccionarSlot(2);
  // Deletes the selected item, here slot 2; the key "." marks its slot as empty.
  f.BBorrarClick();
  EXPECT_EQ(std::string(c.ClavesCabecera[2]), ".");  // at once, even before OK
}

TEST_F(SelecImprimir, ThePrintCommandPreviewsAndRestoresTheColourOption) {
  Conf(VISTA_PROFE).VerEnColor = 1;
  ContextoImpresion c{&s.m, &s.cfg, "IES", {}};
  // Stays at -1 if no preview opens, which tells that apart from a preview with 0 pages.
  int paginas = -1;
  // Called once for the selection and once for the preview, told apart by their type. The first
  // call turns colour off and accepts; the second runs while the command is still working, so it
  // sees the option as the run uses it.
  dialogos.alEjecutar = [&](QDialog* d) {
    if (auto* f = qobject_cast<TFormSelecImprimir*>(d)) {
      f->CBColor->setChecked(false);
      f->CBHorActual->setChecked(true);
      f->BOKClick();
      return f->result();
    }
    if (auto* v = qobject_cast<TFormVistaPrevia*>(d)) {
      paginas = v->Paginas();
      EXPECT_EQ(Conf(VISTA_PROFE).VerEnColor, 0);  // the run prints without colour
    }
    return static_cast<int>(QDialog::Rejected);
  };
  EXPECT_TRUE(ImprimirHorarios(nullptr, dialogos, c, VISTA_PROFE, FilasDelModelo(s.m, TipoRecurso::Profe), "PEP"));
  // Only the current timetable, PEP, was asked for, so the preview has one page.
  EXPECT_EQ(paginas, 1);
  // The 0 stored by OK served only for this run; the 1 from before is back once the command
  // returns.
  EXPECT_EQ(Conf(VISTA_PROFE).VerEnColor, 1);
  // Cancel prints nothing and changes nothing.
  dialogos.alEjecutar = nullptr;
  // With no hook set, the scripted selection counts as cancelled and the command returns false.
  EXPECT_FALSE(ImprimirHorarios(nullptr, dialogos, c, VISTA_PROFE, FilasDelModelo(s.m, TipoRecurso::Profe), "PEP"));
}

}  // namespace
}  // namespace vardes::ui::prueba
