// The small dialogs of the solution windows: the subject colour picker, the
// room choice, the permutation dialog's answers.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest/QTest>

#include "solution/ui/contexto.h"
#include "solution/ui/form_buscar_sesion.h"
#include "solution/ui/form_color.h"
#include "solution/ui/form_intercambiar.h"
#include "solution/ui/form_permutar.h"
#include "solution/ui/form_selec_aula.h"
#include "solution/ui/form_selec_clip.h"
#include "solution/vistas.h"
#include "tests/core/ui/prueba_dialogos.h"
#include "tests/solution/escuela_solucion.h"

namespace vardes::ui::prueba {
namespace {

// Drives the solution windows' small dialogs without a user. The colour picks go through
// ElegirColorAsignatura, with alEjecutar standing in for the modal run: the lambda works the
// controls and its return value is the user's answer. The other dialogs are built directly; their
// widgets are set by code, handlers are called by hand where needed, and the result is read from
// accessors, an options struct or the session description. Fila finds a list row by the colour
// kept in its UserRole data, not by its text, and gives -1 when no row holds it.
int Fila(QListWidget* l, int32_t color) {
  for (int i = 0; i < l->count(); ++i)
    if (l->item(i)->data(Qt::UserRole).toInt() == color) return i;
  return -1;
}

TEST(FormColor, OnlyADoubleClickPicksAndOkHandsBackTheThreeValues) {
  DialogosPrueba d;
  d.alEjecutar = [](QDialog* dlg) {
    auto* f = qobject_cast<TFormColor*>(dlg);
    // A single click changes nothing; a double click picks.
    f->fcColorListFondo->setCurrentRow(Fila(f->fcColorListFondo, 0x00FF00));
    EXPECT_EQ(f->ColorFondo, 0x123456);
    QListWidgetItem* it = f->fcColorListFondo->item(Fila(f->fcColorListFondo, 0x00FF00));
    // Emitting the list's own signal also proves that the dialog is connected to it. The letter
    // list below takes the other way: its handler is called directly and picks the row made
    // current just before.
    emit f->fcColorListFondo->itemDoubleClicked(it);
    f->fcColorListLetra->setCurrentRow(Fila(f->fcColorListLetra, 0xFFFFFF));
    f->fcColorListLetraDblClick();
    // The style is its index in the box: entry 6 comes back as estilo 6, just as the starting 4
    // shows as index 4 in the Cancel test.
    f->ComboBoxEstilo->setCurrentIndex(6);
    f->ComboBoxEstiloChange();
    EXPECT_EQ(f->ComboBoxEstilo->count(), NUM_ESTILOS_FONDO);
    EXPECT_EQ(f->ComboBoxEstilo->itemText(5), QString::fromUtf8("Diagonal inversa"));
    return int(QDialog::Accepted);
  };
  int32_t fondo = 0x123456, letra = 0, estilo = 4;
  ASSERT_TRUE(ElegirColorAsignatura(nullptr, d, fondo, letra, estilo));
  EXPECT_EQ(fondo, 0x00FF00);
  EXPECT_EQ(letra, 0xFFFFFF);
  EXPECT_EQ(estilo, 6);
}

TEST(FormColor, CancelLeavesTheValuesAndAColourOutsideTheListIsShownSelected) {
  DialogosPrueba d;
  d.alEjecutar = [](QDialog* dlg) {
    auto* f = qobject_cast<TFormColor*>(dlg);
    EXPECT_EQ(f->fcColorListFondo->currentItem()->data(Qt::UserRole).toInt(), 0x123456);
    EXPECT_EQ(f->ComboBoxEstilo->currentIndex(), 4);
    f->fcColorListFondoDblClick();
    return int(QDialog::Rejected);
  };
  // The variables go in as the starting values and would carry the result out, so after a Rejected
  // answer they must still hold what was set here.
  int32_t fondo = 0x123456, letra = 0, estilo = 4;
  EXPECT_FALSE(ElegirColorAsignatura(nullptr, d, fondo, letra, estilo));
  EXPECT_EQ(fondo, 0x123456);
  EXPECT_EQ(estilo, 4);
}

TEST(FormColor, TheListsHoldTheStandardColoursByNameAndTheCustomOnes) {
  // Qt keeps custom colours for the whole process, not per dialog, so this one is set before the
  // form exists and stays set afterwards.
  QColorDialog::setCustomColor(0, QColorDe(0x336699));
  TFormColor f(nullptr);
  f.ColorFondo = 0x0000FF;
  f.ColorLetra = 0x102030;  // neither standard nor custom: shown as custom
  // The form is not shown here, so activation is called by hand, after both colours are set,
  // because it selects the rows that match them.
  f.FormActivate();
  for (QListWidget* l : {f.fcColorListFondo, f.fcColorListLetra}) {
    EXPECT_EQ(l->item(0)->text(), "Negro");
    // Rows 0 to 15 are the standard colours, so a custom one can be found at 16 at the earliest.
    EXPECT_EQ(l->item(15)->text(), "Blanco");
    EXPECT_GE(Fila(l, 0x336699), 16) << "the custom colours follow the standard ones";
  }
  EXPECT_EQ(f.fcColorListFondo->currentItem()->text(), "Rojo");
  // The low byte is red: 0x102030 splits into 0x30, 0x20 and 0x10, shown as 48, 32, 16. For the
  // same reason 0x0000FF is "Rojo".
  EXPECT_EQ(f.fcColorListLetra->currentItem()->text(), "Personalizado (48, 32, 16)");
  // The eight brush styles, each with its picture.
  ASSERT_EQ(f.ComboBoxEstilo->count(), NUM_ESTILOS_FONDO);
  for (int k = 0; k < NUM_ESTILOS_FONDO; ++k) EXPECT_FALSE(f.ComboBoxEstilo->itemIcon(k).isNull()) << k;
  EXPECT_EQ(f.ComboBoxEstilo->itemText(7), "Cruz diagonal");
}

TEST(FormSelecAula, AnyRoomHidesTheListAndWithoutFreeRoomsOnlyCancelRemains) {
  PeticionAula p;
  p.AulaActual = "El aula A1 está ocupada.";
  p.Aulas = {"A2", "LAB"};
  TFormSelecAula f(nullptr, p);
  EXPECT_TRUE(f.CBCualquiera->isChecked());
  // isHidden tells what the form itself hid. isVisible would be false for every widget here, since
  // the dialog is never shown.
  EXPECT_TRUE(f.CBAula->isHidden());
  f.CBCualquiera->setChecked(false);
  // setChecked does not emit clicked(), so the click handler is called by hand.
  f.CBCualquieraClick();
  EXPECT_FALSE(f.CBAula->isHidden());
  f.CBAula->setCurrentIndex(1);
  EXPECT_EQ(f.AulaElegida(), "LAB");
  EXPECT_FALSE(f.Cualquiera());

  // The rooms stay in the request; SoloCancelar alone is enough to take the OK button away.
  p.SoloCancelar = true;
  TFormSelecAula g(nullptr, p);
  EXPECT_TRUE(g.BOK->isHidden());
  EXPECT_FALSE(g.BCancelar->isHidden());
}

TEST(FormSelecClip, TheDepartmentOfATeacherViewAndTheListGoIntoTheOptions) {
  TFormSelecClip f(nullptr, VISTA_PROFES);
  EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Selección de horarios de profesores"));
  EXPECT_FALSE(f.EdDepart->isHidden());
  EXPECT_TRUE(f.CBMarcas->isHidden());
  f.PonerDepartamentos({"Lenguas", "Matem\xC3\xA1ticas"});
  // Two departments and the empty entry before them make three, so index 2 below is the second
  // department.
  ASSERT_EQ(f.EdDepart->count(), 3);
  EXPECT_EQ(f.Opciones().Departamento, "");  // the empty first entry: every teacher
  f.EdDepart->setCurrentIndex(2);
  f.EdAbrevHorarios->setText(QString::fromUtf8("1\xC3\x91,2A"));
  const OpcionesPortapapeles o = f.Opciones();
  EXPECT_EQ(o.Departamento, "Matem\xC3\xA1ticas");
  EXPECT_EQ(o.Abreviaturas, "1\xC3\x91,2A");  // UTF-8, as the copy reads it
  EXPECT_FALSE(o.Marcas);

  // A group view has no department.
  TFormSelecClip g(nullptr, VISTA_GRUPO);
  g.PonerDepartamentos({"Lenguas"});
  // Even with a department offered and an entry chosen, the options of a group view leave the
  // department empty: the kind of view decides, not the box.
  g.EdDepart->setCurrentIndex(1);
  EXPECT_TRUE(g.EdDepart->isHidden());
  EXPECT_EQ(g.Opciones().Departamento, "");
  // Checking the markers unchecks the headers.
  g.CBDias->setChecked(true);
  // click() toggles, so the box is cleared first to make sure that the click checks it. Unlike
  // setChecked, it emits clicked() and so runs the form's connection.
  g.CBMarcas->setChecked(false);
  g.CBMarcas->click();
  EXPECT_FALSE(g.CBDias->isChecked());
}

TEST(FormPermutar, EachButtonGivesItsResult) {
  const std::pair<const char*, int> casos[] = {{"BMarcar", 6}, {"BPermutar", 1}, {"BLimpiar", 7}, {"BCerrar", 2}};
  for (auto [boton, r] : casos) {
    TFormPermutar f(nullptr);
    // exec() blocks until the dialog closes, so the click is queued first and fires inside its
    // event loop. The init capture copies the name, as a structured binding cannot be captured
    // plainly before C++20.
    QTimer::singleShot(0, &f, [&f, boton = boton] { f.findChild<QPushButton*>(boton)->click(); });
    EXPECT_EQ(f.exec(), r) << boton;
  }
}

TEST(FormBuscarSesion, TheBoxesGoIntoTheDescriptionAndFindTheSession) {
  vardes::prueba::EscuelaSolucion s;
  vardes::prueba::AnfitrionPrueba h;
  Generador g(s.m, h);
  EdicionManual ed(s.m, g);
  TFormBuscarSesion f(nullptr, s.m);
  EXPECT_GE(f.wwDBLookupComboDlgNomAsg->findText("LEN"), 0);
  EXPECT_GE(f.wwDBLookupComboDlgGrupos->findText("1B"), 0);
  // The drop-downs show the names (the group's level, course and letter) beside the abbreviations.
  QAbstractItemModel* asig = f.wwDBLookupComboDlgNomAsg->model();
  const int mat = f.wwDBLookupComboDlgNomAsg->findText("MAT");
  EXPECT_EQ(asig->index(mat, 1).data().toString(), QString::fromUtf8("Matem\xC3\xA1ticas"));
  QAbstractItemModel* grupos = f.wwDBLookupComboDlgGrupos->model();
  const int g1b = f.wwDBLookupComboDlgGrupos->findText("1B");
  EXPECT_EQ(grupos->index(g1b, 1).data().toString(), "ESO");
  EXPECT_EQ(grupos->index(g1b, 3).data().toString(), "B");
  // Picking a row puts its abbreviation into the box.
  f.wwDBLookupComboDlgGrupos->setCurrentIndex(g1b);
  EXPECT_EQ(f.wwDBLookupComboDlgGrupos->currentText(), "1B");
  EXPECT_TRUE(f.findChild<QLabel*>("LSesion"));
  // The typed spaces must not reach the description: " ING  " is stored as "ING".
  f.wwDBLookupComboDlgNomAsg->setEditText(" ING  ");
  f.wwDBLookupComboDlgGrupos->setEditText("1A");
  // A type left from an earlier description does not filter the search.
  text::copyToField(ed.CamposSesion.Tipo, "B");
  f.LeerCampos(ed.CamposSesion);
  EXPECT_EQ(std::string(text::fieldView(ed.CamposSesion.Asig)), "ING");
  EXPECT_EQ(std::string(text::fieldView(ed.CamposSesion.Tipo)), "");
  EXPECT_EQ(ed.BuscarSesion(0), s.sIngA);
}

TEST(FormIntercambiar, PatternsStartAtAnyAndTheViewsEntityAndLookupsShowTheGroupsTexts) {
  vardes::prueba::EscuelaSolucion s;
  TFormIntercambiar f(nullptr, s.m, TipoRecurso::Grupo, s.g1b);
  EXPECT_EQ(f.wwDBLookupComboDlgProfes->currentText(), "*");
  EXPECT_EQ(f.wwDBLookupComboDlgAulas->currentText(), "*");
  // Only the box of the view's own kind of resource starts at the view's entity, here 1B; teachers
  // and rooms start at the pattern "*".
  EXPECT_EQ(f.wwDBLookupComboDlgGrupos->currentText(), "1B");
  EXPECT_EQ(f.EdDia1->maximum(), s.m.Dias);
  // Groups: abbreviation, shift, level, course, letter.
  QAbstractItemModel* g = f.wwDBLookupComboDlgGrupos->model();
  const int fila = f.wwDBLookupComboDlgGrupos->findText("1A");
  ASSERT_GE(fila, 1);
  // The shift is column 1 here, which moves the letter to column 4; the session search has no
  // shift column and shows the letter in column 3.
  EXPECT_EQ(g->index(fila, 1).data().toString(), "M");
  EXPECT_EQ(g->index(fila, 4).data().toString(), "A");
  // The classes start empty and offer no "*"; a teacher's row shows the name.
  EXPECT_EQ(f.Clase1[2]->currentText(), "");
  EXPECT_LT(f.Clase2[1]->findText("*"), 0);
  const int pep = f.Clase1[2]->findText("PEP");
  EXPECT_EQ(f.Clase1[2]->model()->index(pep, 1).data().toString(), QString::fromUtf8("Jos\xC3\xA9 P\xC3\xA9rez"));
}

}  // namespace
}  // namespace vardes::ui::prueba
