// The main window's print commands: enabled, the print command on a solution
// frame's timetable page opens the print selection and previews the timetable,
// the subject timetable and the printed-words editor open their dialogs.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest/QTest>
#include <algorithm>
#include <tuple>

#include "core/archivo_datos.h"
#include "entry/ui/marco_datos.h"
#include "platform/text.h"
#include "reports/ui/form_conf_imp.h"
#include "reports/ui/form_nombre_centro.h"
#include "tests/core/claves_prueba.h"

#include "platform/ui/rejilla_tabla.h"
#include "reports/ui/impresion_horarios.h"
#include "solution/ui/marco_soluc.h"
#include "solution/ui/rejilla_horario.h"
#include "solution/vistas.h"
#include "testing/synthetic_school.h"
#include "tests/shell/prueba_impresion.h"
#include "tests/shell/prueba_ventana.h"

namespace vardes::ui::prueba {
namespace {

using ImpresionTest = VentanaPrueba;

// Six teachers, four groups and four rooms, every session placed.
void EscuelaColocada(Modelo& m) {
  sintetica::OpcionesEscuela op;
  op.Profes = 6;
  op.Grupos = 4;
  op.Aulas = 4;
  op.HorarioCompleto = true;
  sintetica::ConstruirEscuela(m, op);
}

TEST_F(ImpresionTest, ThePrintCommandsAreServed) {
  Abrir();
  for (const char* n :
       {"MImprimir0", "MImprimir", "MCambioTextosImpHorarios0", "MCambioTextosImpHorarios", "MHorarioAsignat"})
    EXPECT_TRUE(Accion(n)->isEnabled()) << n;
  EXPECT_TRUE(ventana->findChild<QToolButton*>("SpeedButton9")->isEnabled());
}

TEST_F(ImpresionTest, PrintOnATimetablePagePreviewsTheCurrentTimetable) {
  TMainForm& v = Abrir();
  EscuelaColocada(v.Datos);
  // A solution frame standing on the timetable of the second teacher.
  v.AbrirMarcoSoluc();
  auto* marco = qobject_cast<TMarcoSoluc*>(v.ListaMarcoSoluc[0].data());
  ASSERT_NE(marco, nullptr);
  marco->MostrarVista(VISTA_PROFE);
  marco->findChild<QToolButton*>("NavegadorTabProfe3")->click();
  ASSERT_EQ(marco->Vista(VISTA_PROFE).EntidadActual, 1);
  QTest::mouseClick(marco->RejillaActual()->viewport(), Qt::LeftButton, {}, QPoint(1, 1));
  const std::string abrev(text::fieldView(v.Datos.ListaProfes[1].Abrev));
  std::vector<std::string> vistos;
  int paginas = 0;
  std::string textos;
  dialogos->alEjecutar = SoloHorarioActual(vistos, [&](TFormVistaPrevia& p) {
    paginas = p.Paginas();
    for (const auto& f : p.Documento().Filas)
      for (const auto& c : f.Celdas) textos += c + "|";
  });
  Accion("MImprimir")->trigger();
  EXPECT_EQ(vistos, (std::vector<std::string>{"FormSelecImprimir", "FormVistaPrevia"}));
  EXPECT_EQ(paginas, 1);
  EXPECT_NE(textos.find(text::cp1252ToUtf8(abrev)), std::string::npos) << textos;
}

TEST_F(ImpresionTest, PrintOnASolutionWindowPrintsTheTimetableItShows) {
  TMainForm& v = Abrir();
  EscuelaColocada(v.Datos);
  v.AbrirMarcoSoluc();
  auto* marco = qobject_cast<TMarcoSoluc*>(v.ListaMarcoSoluc[0].data());
  ASSERT_NE(marco, nullptr);
  const struct {
    int vista;
    const char* pestana;
  } casos[] = {{VISTA_PROFE, "TabProfe"}, {VISTA_GRUPO, "TabGrupo"}, {VISTA_AULA, "TabAula"}};
  for (const auto& c : casos) {
    // The page, its second entity, and a press in its grid.
    marco->MostrarVista(c.vista);
    marco->findChild<QToolButton*>(QString("Navegador") + c.pestana + "3")->click();
    const int e = marco->Vista(c.vista).EntidadActual;
    ASSERT_EQ(e, 1) << c.pestana;
    QTest::mouseClick(marco->RejillaActual()->viewport(), Qt::LeftButton, {}, QPoint(1, 1));
    std::vector<std::string> vistos, titulo;
    dialogos->alEjecutar =
        SoloHorarioActual(vistos, [&](TFormVistaPrevia& p) { titulo = p.Documento().Filas.at(0).Celdas; });
    Accion("MImprimir")->trigger();
    ASSERT_GE(titulo.size(), 2u) << c.pestana;
    EXPECT_EQ(titulo[1], text::cp1252ToUtf8(text::fieldView(v.Datos.Lista(TipoDeVista(c.vista))[e].Abrev)))
        << c.pestana;
  }
}

// A data set opened in the data-entry frame, and what the print command shows:
// the dialogs it opened and the preview's document.
class ImpresionDatos : public VentanaPrueba {
 protected:
  struct Vista {
    std::vector<std::string> dialogos;
    informes::Documento doc;
    std::string Textos() const {
      std::string t;
      for (const auto& f : doc.Filas)
        for (const auto& c : f.Celdas) t += c + "|";
      return t;
    }
    // The detail row whose first cell is `primera`, empty when none.
    std::vector<std::string> Fila(const std::string& primera) const {
      for (const auto& f : doc.Filas)
        if (f.Tipo == informes::TipoFila::Detalle && !f.Celdas.empty() && f.Celdas[0] == primera) return f.Celdas;
      return {};
    }
  };

  TMarcoDatos* AbrirDatos(Modelo& m) {
    const std::filesystem::path archivo = carpeta.path() / "ESCUELA.DAT";
    std::string error;
    EXPECT_TRUE(EscribirArchivoDatos(m, archivo, &error)) << error;
    Abrir().show();
    dialogos->archivosAbrir.push_back(QString::fromStdString(archivo.string()));
    Accion("MAbrirDatos0")->trigger();
    QApplication::processEvents();
    return qobject_cast<TMarcoDatos*>(ventana->MarcoDatos.data());
  }

  // A page chosen as the user does, shown and laid out.
  static void Pagina(TMarcoDatos& marco, PaginaDatos p) {
    marco.IrAPagina(p);
    QApplication::processEvents();
    ASSERT_EQ(marco.PaginaActual(), p);
  }

  // "Imprimir" with the paper dialog accepted as it opens.
  Vista Imprimir() {
    Vista v;
    dialogos->alEjecutar = [&](QDialog* d) {
      v.dialogos.push_back(d->objectName().toStdString());
      if (qobject_cast<TFormConfImp*>(d)) return static_cast<int>(QDialog::Accepted);
      if (auto* p = qobject_cast<TFormVistaPrevia*>(d)) v.doc = p->Documento();
      return static_cast<int>(QDialog::Rejected);
    };
    Accion("MImprimir")->trigger();
    dialogos->alEjecutar = nullptr;
    return v;
  }

  test::TempDir carpeta;
};

const std::vector<std::string> kPapelYVista{"FormConfImp", "FormVistaPrevia"};

TEST_F(ImpresionDatos, PrintOnADataPagePreviewsItsList) {
  // A data set of two teachers with a line each, opened in the data-entry frame.
  auto m = vardes::prueba::ModeloBase(0, 0, 0);
  vardes::prueba::AnadirRecurso(*m, TipoRecurso::Grupo, "1A");
  for (const char* p : {"JPG", "ANA"}) vardes::prueba::AnadirRecurso(*m, TipoRecurso::Profe, p);
  vardes::prueba::DatosLinea l;
  l.asig = "MAT";
  l.grup = "1A";
  l.prof = "JPG";
  vardes::prueba::NuevaLinea(*m, l);
  TMarcoDatos* marco = AbrirDatos(*m);
  ASSERT_NE(marco, nullptr);
  marco->IrAPagina(PaginaDatos::Profes);
  // "Include the subject lines?" Yes: each teacher with its lines.
  dialogos->respuestas = {Respuesta::Si};
  Vista v = Imprimir();
  EXPECT_EQ(v.dialogos, kPapelYVista);
  EXPECT_NE(v.Textos().find("JPG"), std::string::npos) << v.Textos();
  EXPECT_NE(v.Textos().find("|1A|"), std::string::npos) << v.Textos();  // JPG's line
  // No: the plain list of teachers.
  dialogos->respuestas = {Respuesta::No};
  v = Imprimir();
  EXPECT_EQ(v.dialogos.size(), 2u);
  EXPECT_NE(v.Textos().find("ANA"), std::string::npos) << v.Textos();
  EXPECT_EQ(v.Textos().find("|1A|"), std::string::npos) << v.Textos();
}

TEST_F(ImpresionDatos, PrintOnTheCrossTablePagePrintsTheTableAsShown) {
  // JPG teaches MAT to 1A and ANA LEN to 1B; ANA has no line with 1A.
  auto m = vardes::prueba::ModeloBase(0, 0, 0);
  m->PrGrAs = 1;
  for (const char* g : {"1A", "1B"}) vardes::prueba::AnadirRecurso(*m, TipoRecurso::Grupo, g);
  for (const char* p : {"JPG", "ANA"}) vardes::prueba::AnadirRecurso(*m, TipoRecurso::Profe, p);
  vardes::prueba::DatosLinea l;
  for (auto [a, g, p] : {std::tuple{"MAT", "1A", "JPG"}, std::tuple{"LEN", "1B", "ANA"}}) {
    l.asig = a;
    l.grup = g;
    l.prof = p;
    vardes::prueba::NuevaLinea(*m, l);
  }
  TMarcoDatos* marco = AbrirDatos(*m);
  ASSERT_NE(marco, nullptr);
  Pagina(*marco, PaginaDatos::PGA);
  Vista v = Imprimir();
  EXPECT_EQ(v.dialogos, kPapelYVista);
  ASSERT_EQ(v.doc.Paginas.size(), 1u) << v.Textos();
  EXPECT_EQ(v.doc.Titulo, "Cuadro de asignaturas por profesor y grupo");
  ASSERT_GE(v.doc.Filas.size(), 2u);
  EXPECT_EQ(v.doc.Filas[1].Celdas, (std::vector<std::string>{"", "1A", "1B"}));
  EXPECT_EQ(v.Fila("JPG"), (std::vector<std::string>{"JPG", "MAT", ""}));
  EXPECT_EQ(v.Fila("ANA"), (std::vector<std::string>{"ANA", "", "LEN"}));
  // Subjects on the columns: the crossings show the groups.
  marco->findChild<QToolButton*>("BAsigColum")->click();
  v = Imprimir();
  EXPECT_EQ(v.doc.Titulo, "Cuadro de grupos por profesor y asignatura");
  const std::vector<std::string> jpg = v.Fila("JPG");
  ASSERT_EQ(jpg.size(), 3u);
  EXPECT_NE(std::find(jpg.begin(), jpg.end(), "1A"), jpg.end()) << v.Textos();
}

TEST_F(ImpresionDatos, ACrossTableLongerThanAPageRepeatsItsColumnTitlesOnEachPage) {
  auto m = vardes::prueba::ModeloBase(2, 70, 0);
  m->PrGrAs = 1;
  vardes::prueba::DatosLinea l;
  l.grup = "G2";
  l.prof = "T70";
  vardes::prueba::NuevaLinea(*m, l);
  TMarcoDatos* marco = AbrirDatos(*m);
  ASSERT_NE(marco, nullptr);
  Pagina(*marco, PaginaDatos::PGA);
  Vista v = Imprimir();
  ASSERT_EQ(v.doc.Paginas.size(), 2u);
  for (const informes::Pagina& p : v.doc.Paginas) {
    std::string textos;
    for (const informes::Texto* t : informes::TextosEnOrden(p)) textos += t->Cadena + "|";
    EXPECT_NE(textos.find("|G1|G2|"), std::string::npos) << textos;
  }
  // Every teacher has its row; the last one, on the second page, holds its line.
  EXPECT_EQ(v.Fila("T70"), (std::vector<std::string>{"T70", "", "MAT"}));
  std::string ultima;
  for (const informes::Texto* t : informes::TextosEnOrden(v.doc.Paginas[1])) ultima += t->Cadena + "|";
  EXPECT_NE(ultima.find("|T70|MAT|"), std::string::npos) << ultima;
}

TEST_F(ImpresionDatos, PrintOnThePreferenceSummaryPrintsTheGridAsShown) {
  // Two teachers, free all week.
  auto m = vardes::prueba::ModeloBase(0, 2, 0, 5, 4);
  TMarcoDatos* marco = AbrirDatos(*m);
  ASSERT_NE(marco, nullptr);
  Pagina(*marco, PaginaDatos::ResPref);
  marco->findChild<QPushButton*>("BPrefProf")->click();
  Vista v = Imprimir();
  EXPECT_EQ(v.dialogos, kPapelYVista);
  EXPECT_EQ(v.doc.Titulo, "Recuento de preferencias");
  ASSERT_EQ(v.doc.Paginas.size(), 1u);
  // Headings (the day names), then grid rows 1 to the last hour.
  ASSERT_GE(v.doc.Filas.size(), 2u);
  EXPECT_NE(v.Textos().find(text::cp1252ToUtf8(text::fieldView(ventana->Config.NombresDias[0]))), std::string::npos)
      << v.Textos();
  std::size_t detalle = 0;
  for (const auto& f : v.doc.Filas) detalle += f.Tipo == informes::TipoFila::Detalle;
  EXPECT_EQ(detalle, 2u + 4u);  // "Hora", the legend row, four hours
  EXPECT_EQ(v.Fila("Hora").size(), 11u);
  const std::vector<std::string> hora4 = v.Fila(" 4");
  ASSERT_EQ(hora4.size(), 11u);
  EXPECT_EQ(hora4[1], "2/0");
}

TEST_F(ImpresionDatos, PrintOnAListPageOfTheSolutionWindowPreviewsThatList) {
  auto m = vardes::prueba::ModeloBase(0, 0, 0);
  EscuelaColocada(*m);
  ASSERT_NE(AbrirDatos(*m), nullptr);
  // The data set holds a timetable: its solution window is open.
  auto* marco = qobject_cast<TMarcoSoluc*>(ventana->MarcoSoluc.data());
  ASSERT_NE(marco, nullptr);
  ventana->activateWindow();
  QApplication::processEvents();
  // The page and the page of "Otros informes" the user picks, the list shown
  // and the title printed.
  const struct {
    QWidget* pagina;
    const char* otros;
    int lista;
    const char* titulo;
  } casos[] = {
      {marco->TabSinColocar, nullptr, 0, "Sesiones sin colocar"},
      {marco->TabColocadas, nullptr, 1, "Sesiones colocadas"},
      {marco->TabOtros, "TabFijas", 2, "Sesiones fijadas"},
      {marco->TabOtros, "TabMarcadas", 3, "Sesiones marcadas"},
      {marco->TabOtros, "TabLibres", 4, "Sesiones reasignadas"},
      {marco->TabOtros, "TabNoProhib", 5, "Sesiones que no cumplen prohibiciones"},
      {marco->TabOtros, "TabNoPrefer", 6, "Sesiones que no cumplen preferencias"},
      {marco->TabOtros, "TabNoAlter", 7, "Sesiones que no cumplen alternancia"},
      {marco->TabOtros, "TabInfHorProf", 8, "Informe de horarios de profesores"},
      {marco->TabOtros, "TabProfDisp", 9, "Disponibilidad de horas de profesores"},
  };
  for (const auto& c : casos) {
    marco->PageControl->setCurrentWidget(c.pagina);
    if (c.otros) marco->PageControlOtros->setCurrentWidget(marco->PageControlOtros->findChild<QWidget*>(c.otros));
    QApplication::processEvents();
    auto* rejilla = marco->RejillasListas[static_cast<std::size_t>(c.lista)];
    ASSERT_NE(rejilla, nullptr) << c.titulo;
    QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    rejilla->setFocus();  // where the click puts it on a desktop
    QApplication::processEvents();
    const Vista v = Imprimir();
    EXPECT_EQ(v.dialogos, kPapelYVista) << c.titulo;
    EXPECT_EQ(v.doc.Titulo, c.titulo);
  }
  // The comments page prints nothing.
  marco->PageControl->setCurrentWidget(marco->TabComent);
  marco->MemoComent->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(Imprimir().dialogos.empty());
}

TEST_F(ImpresionDatos, TheSchoolsNameIsTypedOnceAndHeadsTheReportsAndTheAboutBox) {
  TMainForm& v = Abrir();
  EXPECT_EQ(v.NombreCentro, "");
  dialogos->alEjecutar = [](QDialog* d) {
    auto* f = qobject_cast<TFormNombreCentro*>(d);
    EXPECT_NE(f, nullptr);
    if (!f) return static_cast<int>(QDialog::Rejected);
    f->EdNombreCentro->setText(QString::fromUtf8("  IES Peñaflor de Écija "));
    return static_cast<int>(QDialog::Accepted);
  };
  Accion("MNombreCentro0")->trigger();
  EXPECT_EQ(v.NombreCentro, "IES Peñaflor de Écija");
  QString acerca;
  dialogos->alEjecutar = [&](QDialog* d) {
    if (auto* l = d->findChild<QLabel*>("OvcLabelNombre")) acerca = l->text();
    return static_cast<int>(QDialog::Rejected);
  };
  Accion("MAcercaDe0")->trigger();
  EXPECT_EQ(acerca, QString::fromUtf8("IES Peñaflor de Écija"));
  // The next run keeps it: a list printed there carries it in its header.
  auto m = vardes::prueba::ModeloBase(0, 0, 0);
  vardes::prueba::AnadirRecurso(*m, TipoRecurso::Profe, "ANA");
  TMarcoDatos* marco = AbrirDatos(*m);
  ASSERT_NE(marco, nullptr);
  EXPECT_EQ(ventana->NombreCentro, "IES Peñaflor de Écija");
  marco->IrAPagina(PaginaDatos::Profes);
  dialogos->respuestas = {Respuesta::No};
  const Vista vista = Imprimir();
  ASSERT_FALSE(vista.doc.Paginas.empty());
  std::string cabecera;
  for (const informes::Texto* t : informes::TextosEnOrden(vista.doc.Paginas[0])) cabecera += t->Cadena + "|";
  EXPECT_NE(("|" + cabecera).find("|IES Peñaflor de Écija|"), std::string::npos) << cabecera;
}

TEST_F(ImpresionTest, SubjectTimetableAndPrintedWordsOpenTheirDialogs) {
  Abrir();
  std::vector<std::string> vistos;
  dialogos->alEjecutar = [&](QDialog* d) {
    vistos.push_back(d->objectName().toStdString());
    return static_cast<int>(QDialog::Rejected);
  };
  Accion("MHorarioAsignat")->trigger();
  Accion("MCambioTextosImpHorarios0")->trigger();
  ASSERT_EQ(vistos.size(), 2u);
  EXPECT_EQ(vistos[0], "FormSelecAsig");
}

}  // namespace
}  // namespace vardes::ui::prueba
