// The report windows through their named components: the paper dialog, the
// preview with its exports and printing, the printed-words editor.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolBar>

#include "core/traduccion.h"
#include "platform/ini.h"
#include "reports/listas_datos.h"
#include "reports/render/metricas_qt.h"
#include "reports/ui/form_cambio_idioma.h"
#include "reports/ui/form_conf_imp.h"
#include "reports/ui/form_vista_previa.h"
#include "reports/ui/listados_ui.h"
#include "tests/reports/entorno_informes.h"
#include "tests/reports/qt/poppler.h"
#include "tests/reports/qt/ventanas.h"

namespace vardes::ui::prueba {
namespace {

using informes::Documento;
using informes::EleccionPapel;

// Finds a child widget or action by its object name and type T. A missing one is recorded with its
// name but does not stop the test: gtest's ASSERT macros return without a value, so they cannot be
// used in a function that returns one, and the caller gets the null back.
template <typename T>
T* Hijo(QObject* w, const char* nombre) {
  T* h = w->findChild<T*>(nombre);
  EXPECT_NE(h, nullptr) << nombre;
  return h;
}

TEST(TFormConfImp, StartsAtA4PortraitAndGivesTheChosenSheet) {
  TFormConfImp f(nullptr);
  EXPECT_EQ(f.windowTitle(), "Imprimir en ");
  EXPECT_EQ(f.RGPapel(), 0);
  EXPECT_EQ(f.RGOrienta(), 0);
  // The choice is made by clicking the buttons, as a user would, and read back through Eleccion.
  // The names end in a zero-based index, so RGPapel1 is the second paper (A3) and RGOrienta1 the
  // second orientation (landscape).
  Hijo<QRadioButton>(&f, "RGPapel1")->click();
  Hijo<QRadioButton>(&f, "RGOrienta1")->click();
  EleccionPapel e = f.Eleccion();
  EXPECT_TRUE(e.A3);
  EXPECT_EQ(e.Orienta, informes::Orientacion::Apaisada);
  for (const char* n : {"RGPapel", "RGOrienta", "BOK", "BitBtn1"}) EXPECT_NE(f.findChild<QWidget*>(n), nullptr) << n;
}

// Gives the tests a report environment and a scripted set of dialogs. A test queues file names in
// archivosGuardar and sets alEjecutar to act as the user inside each dialog. Afterwards it reads
// ejecutados and mensajes to see what was opened and said. With the queue empty, asking for a file
// counts as cancelling.
class VentanasInformes : public vardes::prueba::EntornoInformes {
 protected:
  informes::MetricasQt medidor;
  DialogosGuion dialogos;

  // Writes n teachers, numbered from 1, and builds their list on the given paper. The default of 3
  // fits on one page; the tests that need a second page pass 80.
  Documento Profesores(const EleccionPapel& papel, int n = 3) {
    for (int i = 0; i < n; ++i)
      Fila("prof.dbf", {{"N", std::to_string(i + 1)},
                        {"NOMBRE", "Docente " + std::to_string(i + 1)},
                        {"ABREV", "D" + std::to_string(i + 1)}});
    return informes::TFormListas(Entorno(medidor), papel, *dm, informes::FuenteListas::Prof).Preparar();
  }
};

TEST_F(VentanasInformes, ThePaperChoiceReachesThePreviewAndTheExport) {
  int llamadas = 0;
  std::string textoPdf;
  dialogos.archivosGuardar.push_back(QString::fromStdString((dir / "lista.pdf").string()));
  // Called for each dialog in turn, so the cast tells which one is open: first the paper dialog,
  // then the preview. EXPECT with an early return is used inside because an ASSERT cannot leave a
  // lambda that returns int.
  dialogos.alEjecutar = [&](QDialog* d) {
    if (auto* conf = qobject_cast<TFormConfImp*>(d)) {
      EXPECT_EQ(conf->RGPapel(), 0);
      conf->SetRGPapel(1);
      conf->SetRGOrienta(1);
      return int(QDialog::Accepted);
    }
    auto* vista = qobject_cast<TFormVistaPrevia*>(d);
    EXPECT_NE(vista, nullptr);
    if (!vista) return int(QDialog::Rejected);
    // 420 mm is the long side of an A3 sheet, so this width proves both choices at once: A3
    // upright would be 297 wide, and A4 landscape also 297.
    EXPECT_EQ(vista->Documento().AnchoPapel, 420);
    EXPECT_EQ(vista->Paginas(), 1);
    EXPECT_TRUE(vista->Exportar(informes::FormatoExport::Pdf));
    textoPdf = vardes::prueba::TextoPdf(dir / "lista.pdf");
    return int(QDialog::Accepted);
  };
  // The report is built by the callback only after the paper is accepted, since it needs the
  // chosen sheet. The counter checks that it is built once and not again for the preview or the
  // export.
  bool previsto = PrevisualizarListado(nullptr, dialogos, [&](const EleccionPapel& p) {
    ++llamadas;
    return Profesores(p);
  });
  EXPECT_TRUE(previsto);
  EXPECT_EQ(llamadas, 1);
  EXPECT_EQ(dialogos.ejecutados, (std::vector<std::string>{"FormConfImp", "FormVistaPrevia"}));
  EXPECT_NE(textoPdf.find("Docente 3"), std::string::npos) << textoPdf;
  EXPECT_NE(vardes::prueba::InfoPdf(dir / "lista.pdf", "Page size").find("(A3)"), std::string::npos);
}

TEST_F(VentanasInformes, CancellingThePaperDialogBuildsAndPreviewsNothing) {
  int llamadas = 0;
  // No alEjecutar is set here, so the scripted dialogs give their own answer, which counts as a
  // cancel. False therefore means that the user gave up at the paper dialog.
  EXPECT_FALSE(PrevisualizarListado(nullptr, dialogos, [&](const EleccionPapel&) {
    ++llamadas;
    return Documento{};
  }));
  EXPECT_EQ(llamadas, 0);
  EXPECT_EQ(dialogos.ejecutados, (std::vector<std::string>{"FormConfImp"}));
}

TEST_F(VentanasInformes, ATableThatCannotBeReadIsToldNotPreviewed) {
  dialogos.alEjecutar = [](QDialog*) { return int(QDialog::Accepted); };
  // The result is true although nothing was previewed: the paper was accepted, and false is kept
  // for a cancel. The exception from the builder does not escape; its text ends up in the single
  // message, and the preview dialog is never run.
  EXPECT_TRUE(PrevisualizarListado(
      nullptr, dialogos, [](const EleccionPapel&) -> Documento { throw std::runtime_error("prof.dbf dañado"); }));
  EXPECT_EQ(dialogos.ejecutados, (std::vector<std::string>{"FormConfImp"}));
  ASSERT_EQ(dialogos.mensajes.size(), 1u);
  EXPECT_TRUE(dialogos.mensajes[0].contains("prof.dbf dañado"));
}

TEST_F(VentanasInformes, AnExportOffersTheReportsTitleAsNameInTheDataSetsFolder) {
  Documento d;
  // One blank page is enough for the export to go ahead; a document without pages would be refused
  // before any file is asked for.
  d.Paginas.resize(1);
  d.Titulo = "HORARIO - PROFESOR - PEP - José/Pérez: 1º";
  d.Filas = {{informes::TipoFila::Titulo, {"HORARIO - PROFESOR", "PEP", "José/Pérez: 1º"}}};
  TFormVistaPrevia vista(nullptr, d, dialogos);
  QString datos = QString::fromStdString((dir / "curso").string());
  // CarpetaDatos is static, so it serves every preview window. The lambda holds datos by
  // reference, and assigning to datos further down is how the test switches to another data set.
  TFormVistaPrevia::CarpetaDatos = [&] { return datos; };
  // The remembered export folder is static too. A folder left by an earlier test would be offered
  // in place of the data set's own.
  TFormVistaPrevia::CarpetaExportacion.clear();
  // The first export of a data set: its folder, and a name that says whose.
  EXPECT_FALSE(vista.Exportar(informes::FormatoExport::Html));
  EXPECT_EQ(dialogos.carpetaGuardar, datos);
  // The slash and the colon cannot stand in a file name on Windows, so each becomes an underscore,
  // while accents, spaces and hyphens stay: "José/Pérez: 1º" gives "José_Pérez_ 1º".
  EXPECT_EQ(dialogos.nombreGuardar, QString::fromUtf8("HORARIO - PROFESOR - PEP - José_Pérez_ 1º.htm"));
  // The folder chosen then is offered again while that data set is open...
  std::filesystem::create_directories(dir / "otra");
  dialogos.archivosGuardar.push_back(QString::fromStdString((dir / "otra" / "pep.htm").string()));
  EXPECT_TRUE(vista.Exportar(informes::FormatoExport::Html));
  // The queued name was used up by the export before, so this one is cancelled. It still records
  // which folder was offered, and that is what the next line checks.
  EXPECT_FALSE(vista.Exportar(informes::FormatoExport::Html));
  EXPECT_EQ(dialogos.carpetaGuardar, QString::fromStdString((dir / "otra").string()));
  // ...and another data set starts in its own.
  datos = QString::fromStdString((dir / "otro_curso").string());
  EXPECT_FALSE(vista.Exportar(informes::FormatoExport::Html));
  EXPECT_EQ(dialogos.carpetaGuardar, datos);
  // The page is headed by the entity of the timetable.
  EXPECT_NE(test::readFileBytes(dir / "otra" / "pep.htm").find("<h1>HORARIO - PROFESOR - PEP - José/Pérez: 1º</h1>"),
            std::string::npos);
  // The lambda refers to a local variable of this test, so it must be removed before that variable
  // goes out of scope.
  TFormVistaPrevia::CarpetaDatos = nullptr;
}

TEST_F(VentanasInformes, ThePreviewExportsEveryFormatAndTellsAFailure) {
  TFormVistaPrevia vista(nullptr, Profesores({}, 80), dialogos);
  EXPECT_GE(vista.Paginas(), 2);
  auto* barra = Hijo<QToolBar>(&vista, "Barra");
  ASSERT_NE(barra, nullptr);
  for (const char* a : {"APrimera", "AAnterior", "ASiguiente", "AUltima", "AImprimir", "ACerrar"})
    EXPECT_NE(vista.findChild<QAction*>(a), nullptr) << a;
  Hijo<QAction>(&vista, "AUltima")->trigger();
  EXPECT_EQ(vista.PaginaActual(), vista.Paginas());
  // QString::arg replaces every %1 with its one argument, so on the last page the label must show
  // the same number twice.
  EXPECT_EQ(Hijo<QLabel>(&vista, "LPagina")->text(), QString("Página %1 de %1").arg(vista.Paginas()));
  // The export menu offers every format; choosing one asks for the file.
  dialogos.archivosGuardar.push_back(QString::fromStdString((dir / "lista.csv").string()));
  Hijo<QAction>(&vista, "AExportar_csv")->trigger();
  EXPECT_NE(test::readFileBytes(dir / "lista.csv").find("Docente 80"), std::string::npos);
  // The binary spreadsheets and the metafiles too, each under its extension.
  for (const std::string ext : {"xls", "wb1", "wk1", "emf", "wmf"}) {
    // Each export action is named after its file extension, which lets the loop reach the menu
    // item and build the expected "(*.xls)" ending from the same string.
    auto* a = Hijo<QAction>(&vista, ("AExportar_" + ext).c_str());
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->text().endsWith(QString::fromStdString("(*." + ext + ")"))) << a->text().toStdString();
    dialogos.archivosGuardar.push_back(QString::fromStdString((dir / ("lista." + ext)).string()));
    a->trigger();
    EXPECT_GT(std::filesystem::file_size(dir / ("lista." + ext)), 0u) << ext;
  }
  // A metafile holds a single page, so a longer report is spread over several files: the second
  // page goes beside the chosen name with "-2" before the extension.
  EXPECT_TRUE(std::filesystem::exists(dir / "lista-2.emf"));
  // Cancelled: nothing written, nothing said.
  EXPECT_FALSE(vista.Exportar(informes::FormatoExport::Excel));
  EXPECT_TRUE(dialogos.mensajes.empty());
  // A folder that does not exist: the user is told.
  dialogos.archivosGuardar.push_back(QString::fromStdString((dir / "no" / "lista.xlsx").string()));
  EXPECT_FALSE(vista.Exportar(informes::FormatoExport::Excel));
  ASSERT_EQ(dialogos.mensajes.size(), 1u);
  EXPECT_TRUE(dialogos.mensajes[0].startsWith("No se ha podido exportar el informe"));
}

// A report that printed nothing (the connections list of a school without
// connections) is exported in no kind: every item of the export menu says
// why, asks for no file and writes none.
TEST_F(VentanasInformes, AReportWithoutPagesIsRefusedAlikeInEveryKind) {
  const Documento d = informes::TFormConexPrint(Entorno(medidor), {}, *dm, *m).Preparar();
  ASSERT_TRUE(d.Paginas.empty());
  TFormVistaPrevia vista(nullptr, d, dialogos);
  for (const informes::DescripcionFormato& f : informes::FormatosExportacion()) {
    const std::string ext = f.Extension;
    SCOPED_TRACE(ext);
    // Messages pile up in the script, so they are cleared on each round; otherwise the count of
    // one below would hold only for the first format.
    dialogos.mensajes.clear();
    const std::filesystem::path archivo = dir / ("conexiones." + ext);
    dialogos.archivosGuardar.push_back(QString::fromStdString(archivo.string()));
    Hijo<QAction>(&vista, ("AExportar_" + ext).c_str())->trigger();
    // The queued name must still be there: that shows the refusal came before any file was asked
    // for. It is then thrown away so that the next round starts with an empty queue.
    EXPECT_EQ(dialogos.archivosGuardar.size(), 1u);
    dialogos.archivosGuardar.clear();
    ASSERT_EQ(dialogos.mensajes.size(), 1u);
    EXPECT_EQ(dialogos.mensajes[0].toStdString(),
              std::string("No se ha podido exportar el informe:\n") + informes::kSinPaginas);
    EXPECT_FALSE(std::filesystem::exists(archivo));
  }
}

TEST_F(VentanasInformes, PrintingGoesThroughThePrintDialogToThePrinter) {
  TFormVistaPrevia vista(nullptr, Profesores({}, 80), dialogos);
  std::filesystem::path salida = dir / "impreso.pdf";
  dialogos.alEjecutar = [&](QDialog* d) {
    auto* p = qobject_cast<QPrintDialog*>(d);
    EXPECT_NE(p, nullptr);
    if (!p) return int(QDialog::Rejected);
    // The printer the user picked: a file, pages 2 to 2.
    p->printer()->setOutputFormat(QPrinter::PdfFormat);
    p->printer()->setOutputFileName(QString::fromStdString(salida.string()));
    p->printer()->setPrintRange(QPrinter::PageRange);
    // QPrinter counts pages from 1 and both ends are included, so 2 to 2 prints exactly one sheet.
    p->printer()->setFromTo(2, 2);
    return int(QDialog::Accepted);
  };
  ASSERT_TRUE(vista.Imprimir());
  EXPECT_EQ(vardes::prueba::PaginasPdf(salida), 1);
  std::string texto = vardes::prueba::TextoPdf(salida);
  // The space after the 1 matters: without it "Docente 10" and its like would match too. The first
  // teacher is on page one, which was not printed, whereas the list's title is found on page two
  // as well.
  EXPECT_EQ(texto.find("Docente 1 "), std::string::npos);
  EXPECT_NE(texto.find("Lista de profesores"), std::string::npos);
  EXPECT_NE(vardes::prueba::InfoPdf(salida, "Page size").find("(A4)"), std::string::npos);
  dialogos.alEjecutar = nullptr;  // the print dialog cancelled
  EXPECT_FALSE(vista.Imprimir());
}

// ---------------------------------------------------------------- printed words

class CambioIdioma : public ::testing::Test {
 protected:
  // The language file is opened for the whole program rather than for one object, so TearDown has
  // to close it. That runs before the members are destroyed, and so before the temporary folder
  // goes. The file holds only SLunes, which lets a test see whether any other word was added.
  void SetUp() override {
    idioma = dir / "Castellano.IDI";
    test::writeFileBytes(idioma, "[Otros]\r\nSLunes=Lunes\r\n");
    AbrirFicheroIdioma(idioma);
  }
  void TearDown() override { CerrarFicheroIdioma(); }
  test::TempDir dir;
  std::filesystem::path idioma;
  Configuracion config;
  DialogosGuion dialogos;
};

TEST_F(CambioIdioma, EditsShowAtOnceAndAreKeptOnlyByOk) {
  TFormCambioIdioma f(nullptr, config, false, dialogos);
  EXPECT_EQ(f.windowTitle(), "Cambio de idioma");
  auto* dias = Hijo<QTableWidget>(&f, "OvcTableDias");
  auto* horas = Hijo<QTableWidget>(&f, "OvcTableHoras");
  auto* celdas = Hijo<QTableWidget>(&f, "OvcTableDiasHoras");
  ASSERT_TRUE(dias && horas && celdas);
  // The data set's own words, as its settings spell them.
  EXPECT_EQ(Hijo<QLineEdit>(&f, "EdHorario")->text(), "HORARIO");
  EXPECT_EQ(dias->item(0, 1)->text(), "LUNES");
  // Without half hours only the whole hours show.
  EXPECT_FALSE(horas->isRowHidden(0));
  // Rows go by half hours: row 0 is the first hour, row 1 its half, row 2 the second hour, which
  // is why row 2 is labelled "2". Odd rows, 39 among them, are hidden when half hours are off.
  EXPECT_TRUE(horas->isRowHidden(1));
  EXPECT_TRUE(celdas->isRowHidden(39));
  EXPECT_EQ(horas->item(2, 0)->text(), "2");
  // A day name edited shows above its column of cell labels at once.
  dias->item(0, 1)->setText("Lun.");
  EXPECT_EQ(Hijo<QLabel>(&f, "LLunes")->text(), "Lun.");
  horas->item(0, 2)->setText("08:15");
  // The first column holds no day, so column 3 is the day of index 2, and the text is expected in
  // TextosCeldas[2][2] after OK.
  celdas->item(2, 3)->setText("J-2");
  Hijo<QLineEdit>(&f, "EdAula")->setText("Espacio");
  EXPECT_EQ(text::fieldView(config.NombresDias[0]), "LUNES");  // nothing kept yet
  f.BOKClick();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(text::fieldView(config.NombresDias[0]), "Lun.");
  EXPECT_EQ(text::fieldView(config.TextosHoras[0].Inicio), "08:15");
  EXPECT_EQ(text::fieldView(config.TextosCeldas[2][2]), "J-2");
  EXPECT_EQ(text::fieldView(config.TitulosImpresion[TituloAula]), "Espacio");
  // A school's words, title words and day names alike, never reach the
  // language file, which every school shares.
  EXPECT_EQ(IniFile(idioma).readString("Otros", "SAula", ""), "");
  EXPECT_EQ(IniFile(idioma).readString("Otros", "SLunes", ""), "Lunes");
}

TEST_F(CambioIdioma, CancelLeavesEverythingAsItWas) {
  std::string archivo = test::readFileBytes(idioma);
  // AbrirCambioTextosImpresion creates the window itself, so the edits can only be made from here,
  // while it is running. Rejecting it must leave both the settings and the bytes of the language
  // file untouched.
  dialogos.alEjecutar = [](QDialog* d) {
    auto* f = qobject_cast<TFormCambioIdioma*>(d);
    f->findChild<QTableWidget*>("OvcTableDias")->item(1, 1)->setText("Mar.");
    f->findChild<QLineEdit*>("EdProf")->setText("Docente");
    return int(QDialog::Rejected);
  };
  AbrirCambioTextosImpresion(nullptr, config, true, dialogos);
  EXPECT_EQ(dialogos.ejecutados, (std::vector<std::string>{"FormCambioIdioma"}));
  EXPECT_EQ(text::fieldView(config.NombresDias[1]), "MARTES");
  EXPECT_EQ(text::fieldView(config.TitulosImpresion[TituloProfesor]), "PROFESOR");
  EXPECT_EQ(test::readFileBytes(idioma), archivo);
}

TEST_F(CambioIdioma, EditorsTakeNoMoreThanTheirLength) {
  TFormCambioIdioma f(nullptr, config, true, dialogos);
  auto* horas = Hijo<QTableWidget>(&f, "OvcTableHoras");
  struct Caso {
    int columna, maximo;
  };
  for (Caso c : {Caso{1, 15}, Caso{2, 5}, Caso{3, 3}}) {
    QModelIndex i = horas->model()->index(0, c.columna);
    // A table cell has an editor only while it is being edited, so the delegate is asked for one
    // directly. The caller owns what createEditor returns and deletes it after reading its limit;
    // a start time such as "08:15" just fills the 5 characters of column 2.
    QWidget* editor = horas->itemDelegate()->createEditor(horas->viewport(), QStyleOptionViewItem(), i);
    auto* e = qobject_cast<QLineEdit*>(editor);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->maxLength(), c.maximo);
    delete editor;
  }
  EXPECT_EQ(Hijo<QLineEdit>(&f, "EdHorario")->maxLength(), 20);
}

}  // namespace
}  // namespace vardes::ui::prueba
