// The data check from the frame and its error list: faults listed under their
// table's heading, the error pane opened, a double click taking the user to
// the faulty page, row and column; the find dialog on the active grid; the
// captions of the frame in another language; its help page.
#include <map>
#include <string>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>

#include "core/ui/form_buscar.h"
#include "platform/ini.h"
#include "tests/entry/ui/prueba_marco.h"

namespace vardes::ui::prueba {
namespace {

using MarcoErrores = MarcoPrueba;

TEST_F(MarcoErrores, TheCheckListsAFaultAndADoubleClickLeadsToItsCell) {
  text::copyToField(m->ListaAsig[3].Grup, "9Z");  // FIS of "1B" names no group
  TMarcoDatos& f = Abrir();
  EXPECT_EQ(f.ComprobarDatos(), 1);
  EXPECT_EQ(m->HayErrores, 1);
  EXPECT_EQ(f.Errores().ErroresEnAsig, 1);
  auto* lista = Hijo<RejillaTabla>("gridErrores");
  int fila = -1;
  for (int i = 0; i < lista->Modelo().rowCount(); ++i)
    if (lista->Modelo().Texto(i, 0).startsWith("Grupo desconocido")) fila = i;
  ASSERT_GE(fila, 0);
  // The pane opens 150 pixels above the bottom.
  f.AjustarPanelErrores(true);
  EXPECT_GE(Hijo<QSplitter>("SplitErrores")->sizes().value(1), 100);
  lista->setCurrentIndex(lista->Modelo().index(fila, 0));
  f.gridErroresDblClick();
  EXPECT_EQ(f.PaginaActual(), PaginaDatos::Asig);
  RejillaDatos* r = Rejilla("DBGridAsig");
  const QModelIndex actual = r->currentIndex();
  ASSERT_TRUE(actual.isValid());
  EXPECT_EQ(Celda(r, actual.row(), "GRUP"), "9Z");
  EXPECT_EQ(r->Modelo().CampoDe(actual.column()), "GRUP");
  // Mended and checked again, the list is clean and the pane closes.
  Escribir(r, actual.row(), "GRUP", "1B");
  EXPECT_EQ(f.ComprobarDatos(), 0);
  EXPECT_EQ(m->HayErrores, 0);
  f.AjustarPanelErrores(false);
  EXPECT_EQ(Hijo<QSplitter>("SplitErrores")->sizes().value(1), 0);
}

TEST_F(MarcoErrores, ATeacherFaultLeadsToTheTeacherPageOnHisRecord) {
  m->ListaProfes[1].Nombre[0] = 'X';
  m->ListaProfes[1].Abrev[0] = 0;  // the second teacher lost his abbreviation
  TMarcoDatos& f = Abrir();
  f.ComprobarDatos();
  auto* lista = Hijo<RejillaTabla>("gridErrores");
  int fila = -1;
  for (int i = 0; i < lista->Modelo().rowCount(); ++i)
    if (static_cast<int>(dm->TablaErrores->rowAt(i).asInt("LINEA")) >= 0 &&
        dm->TablaErrores->rowAt(i).asString("TABLA") == "PROFES")
      fila = i;
  ASSERT_GE(fila, 0);
  lista->setCurrentIndex(lista->Modelo().index(fila, 0));
  f.gridErroresDblClick();
  EXPECT_EQ(f.PaginaActual(), PaginaDatos::Profes);
  EXPECT_EQ(Hijo<QLineEdit>("wwDBEditNomProf")->text(), "X");
}

TEST_F(MarcoErrores, ADoubleClickOnTheLinesLiftsTheirFilter) {
  text::copyToField(m->ListaAsig[0].Grup, "9Z");
  TMarcoDatos& f = Abrir();
  Pagina(PaginaDatos::Asig);
  auto* prof = Hijo<QComboBox>("CBProfFiltro");
  prof->setEditText("ANA");
  emit prof->lineEdit()->editingFinished();  // refused: a line is faulty
  EXPECT_EQ(Columna(Rejilla("DBGridAsig"), "ASIG").size(), 5);
  Pagina(PaginaDatos::NomAsg);
  f.ComprobarDatos();
  auto* lista = Hijo<RejillaTabla>("gridErrores");
  for (int i = 0; i < lista->Modelo().rowCount(); ++i)
    if (lista->Modelo().Texto(i, 0).startsWith("Grupo desconocido"))
      lista->setCurrentIndex(lista->Modelo().index(i, 0));
  f.gridErroresDblClick();
  EXPECT_EQ(f.PaginaActual(), PaginaDatos::Asig);
  EXPECT_EQ(Celda(Rejilla("DBGridAsig"), Rejilla("DBGridAsig")->currentIndex().row(), "GRUP"), "9Z");
}

// A table sorted (a record panel's "Ordenar por:" button, a title of the
// lines grid) numbers its own faults anew; the faults of the other tables
// still stand and stay listed.
TEST_F(MarcoErrores, SortingATableKeepsTheOtherTablesFaultsListed) {
  struct Caso {
    const char* nombre;
    PaginaDatos pagina;
    bool boton;  // the record panel's button, else the lines grid's title
  };
  const Caso casos[] = {
      {"a teachers' sort button", PaginaDatos::Profes, true},
      {"a title of the lines grid", PaginaDatos::Asig, false},
  };
  // The pages' orders outlast a frame: the next tests find them as they were.
  const std::string ordenAsig = TMarcoDatos::CampoOrdenAsig, ordenProfes = TMarcoDatos::CampoOrdenProfes;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    text::copyToField(m->ListaAsig[3].Grup, "9Z");  // a line's fault
    m->ListaProfes[1].Abrev[0] = 0;                 // a teacher's fault
    TMarcoDatos& f = Abrir();
    Pagina(c.pagina);
    EXPECT_EQ(f.ComprobarDatos(), 1);
    // The fault rows of each table.
    auto faltas = [&] {
      std::map<std::string, int> n;
      auto* lista = Hijo<RejillaTabla>("gridErrores");
      for (int k = 0; k < lista->Modelo().rowCount(); ++k)
        if (dm->TablaErrores->rowAt(k).asInt("LINEA") >= 0) ++n[dm->TablaErrores->rowAt(k).asString("TABLA")];
      return n;
    };
    const std::map<std::string, int> antes = faltas();
    ASSERT_EQ(antes.count("ASIG"), 1u);
    ASSERT_EQ(antes.count("PROFES"), 1u);
    if (c.boton)
      Hijo<QPushButton>("BNombreProf")->click();
    else
      emit Rejilla("DBGridAsig")->TituloPulsado("PROF");
    QApplication::processEvents();
    EXPECT_EQ(faltas(), antes);
    EXPECT_EQ(m->HayErrores, 1);
    marco.reset();
  }
  TMarcoDatos::CampoOrdenAsig = ordenAsig;
  TMarcoDatos::CampoOrdenProfes = ordenProfes;
}

TEST_F(MarcoErrores, TheFindDialogSearchesAndReplacesInTheCurrentColumn) {
  TMarcoDatos& f = Abrir();
  Pagina(PaginaDatos::Asig);
  RejillaDatos* r = Rejilla("DBGridAsig");
  r->setCurrentIndex(r->Modelo().index(0, r->Modelo().ColumnaDe("PROF")));
  f.MBuscarClick();
  TFormBuscar* b = f.FormBuscar();
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->windowTitle().startsWith("Buscar Prof."));
  b->findChild<QLineEdit*>("TextoBuscar")->setText("ana");
  b->findChild<QLineEdit*>("TextoReemplazar")->setText("JPG");
  EXPECT_EQ(b->BuscarSiguiente(), 1);
  EXPECT_EQ(Celda(r, dm->TablaAsig->rowIndex(), "PROF"), "ANA");
  const int encontrada = dm->TablaAsig->rowIndex();
  int anaAntes = 0;
  for (int i = 0; i < m->NumAsig; ++i) anaAntes += text::fieldView(m->ListaAsig[i].Prof) == "ANA";
  // The count comes first; every ANA of the column is replaced, those
  // before the row found too.
  dialogos->respuestas = {Respuesta::Si};
  b->ReemplazaTodo0Click();
  ASSERT_FALSE(dialogos->cajas.empty());
  EXPECT_EQ(
      dialogos->cajas.back().texto,
      QString::fromUtf8("Se va a sustituir el texto completo de %1 campos por \"JPG\". ¿Continuar?").arg(anaAntes));
  int ana = 0;
  for (int i = 0; i < m->NumAsig; ++i) ana += text::fieldView(m->ListaAsig[i].Prof) == "ANA";
  EXPECT_EQ(ana, 0);
  EXPECT_EQ(dm->TablaAsig->rowIndex(), encontrada);
  f.OcultarBuscar();
  EXPECT_FALSE(b->isVisible());
}

TEST_F(MarcoErrores, CaptionsComeFromTheLanguageFile) {
  IniFile ini(programa.path() / "Castellano.IDI");
  ini.writeString("Otros", "SNum", "Num.");
  ini.writeString("Otros", "SNHor", "Horas~sem.");
  ini.writeString("Datos", "TabAsig", "Lineas");
  CerrarFicheroIdioma();
  AbrirFicheroIdioma(programa.path() / "Castellano.IDI");
  TMarcoDatos& f = Abrir();
  f.FormActivate();
  RejillaDatos* r = Rejilla("DBGridAsig");
  EXPECT_EQ(r->Modelo().headerData(r->Modelo().ColumnaDe("N"), Qt::Horizontal, Qt::DisplayRole).toString(), "Num.");
  EXPECT_EQ(r->Modelo().headerData(r->Modelo().ColumnaDe("NHORAS"), Qt::Horizontal, Qt::DisplayRole).toString(),
            "Horas\nsem.");
  auto* pages = Hijo<QTabWidget>("PageControl");
  EXPECT_EQ(pages->tabText(static_cast<int>(PaginaDatos::Asig)), "Lineas");
}

TEST_F(MarcoErrores, F1OpensTheFramesHelpPage) {
  Abrir();
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(marco.get(), &f1);
  ASSERT_EQ(ventana->ayudas.size(), 1u);
  EXPECT_EQ(ventana->ayudas[0], "marco_datos.html");
}

}  // namespace
}  // namespace vardes::ui::prueba
