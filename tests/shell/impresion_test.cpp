// The main window's print commands: enabled, the print command on a solution
// frame's timetable page opens the print selection and previews the timetable,
// the subject timetable and the printed-words editor open their dialogs.
#include <QCheckBox>
#include <QToolButton>
#include <QtTest/QTest>

#include "core/archivo_datos.h"
#include "entry/ui/marco_datos.h"
#include "platform/text.h"
#include "reports/ui/form_conf_imp.h"
#include "tests/core/claves_prueba.h"

#include "reports/ui/impresion_horarios.h"
#include "shell/impresion_ventana.h"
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
  for (const char* n : {"MImprimir0", "MImprimir", "MCambioTextosImpHorarios0", "MCambioTextosImpHorarios",
                        "MHorarioAsignat"})
    EXPECT_TRUE(Accion(n)->isEnabled()) << n;
  EXPECT_TRUE(ventana->findChild<QToolButton*>("SpeedButton9")->isEnabled());
}

TEST_F(ImpresionTest, PrintOnATimetablePagePreviewsTheCurrentTimetable) {
  TMainForm& v = Abrir();
  EscuelaColocada(v.Datos);
  // A solution frame standing on the timetable of the second teacher.
  QWidget marco;
  v.MarcoSoluc = &marco;
  const std::string abrev(text::fieldView(v.Datos.ListaProfes[1].Abrev));
  PaginaDelMarcoSoluc = [&](QWidget*) { return PaginaSoluc{VISTA_PROFE, abrev, {}}; };
  std::vector<std::string> vistos;
  int paginas = 0;
  std::string textos;
  dialogos->alEjecutar = SoloHorarioActual(vistos, [&](TFormVistaPrevia& p) {
    paginas = p.Paginas();
    for (const auto& f : p.Documento().Filas)
      for (const auto& c : f.Celdas) textos += c + "|";
  });
  Accion("MImprimir")->trigger();
  PaginaDelMarcoSoluc = nullptr;
  v.MarcoSoluc = nullptr;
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

TEST_F(ImpresionTest, PrintOnADataPagePreviewsItsList) {
  // A data set of two teachers with a line each, opened in the data-entry frame.
  auto m = vardes::prueba::ModeloBase(0, 0, 0);
  vardes::prueba::AnadirRecurso(*m, TipoRecurso::Grupo, "1A");
  for (const char* p : {"JPG", "ANA"}) vardes::prueba::AnadirRecurso(*m, TipoRecurso::Profe, p);
  vardes::prueba::DatosLinea l;
  l.asig = "MAT";
  l.grup = "1A";
  l.prof = "JPG";
  vardes::prueba::NuevaLinea(*m, l);
  test::TempDir datos;
  const std::filesystem::path archivo = datos.path() / "ESCUELA.DAT";
  std::string error;
  ASSERT_TRUE(EscribirArchivoDatos(*m, archivo, &error)) << error;
  Abrir();
  dialogos->archivosAbrir.push_back(QString::fromStdString(archivo.string()));
  Accion("MAbrirDatos0")->trigger();
  QApplication::processEvents();
  auto* marco = qobject_cast<TMarcoDatos*>(ventana->MarcoDatos.data());
  ASSERT_NE(marco, nullptr);
  marco->IrAPagina(PaginaDatos::Profes);
  std::vector<std::string> vistos;
  std::string textos;
  dialogos->alEjecutar = [&](QDialog* d) {
    vistos.push_back(d->objectName().toStdString());
    if (qobject_cast<TFormConfImp*>(d)) return static_cast<int>(QDialog::Accepted);
    if (auto* p = qobject_cast<TFormVistaPrevia*>(d))
      for (const auto& f : p->Documento().Filas)
        for (const auto& c : f.Celdas) textos += c + "|";
    return static_cast<int>(QDialog::Rejected);
  };
  // "Include the subject lines?" Yes: each teacher with its lines.
  dialogos->respuestas = {Respuesta::Si};
  Accion("MImprimir")->trigger();
  EXPECT_EQ(vistos, (std::vector<std::string>{"FormConfImp", "FormVistaPrevia"}));
  EXPECT_NE(textos.find("JPG"), std::string::npos) << textos;
  EXPECT_NE(textos.find("|1A|"), std::string::npos) << textos;  // JPG's line
  // No: the plain list of teachers.
  vistos.clear();
  textos.clear();
  dialogos->respuestas = {Respuesta::No};
  Accion("MImprimir")->trigger();
  EXPECT_EQ(vistos.size(), 2u);
  EXPECT_NE(textos.find("ANA"), std::string::npos) << textos;
  EXPECT_EQ(textos.find("|1A|"), std::string::npos) << textos;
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
