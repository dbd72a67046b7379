// The main window's solution buttons on the list pages: Copy and Edit act on
// the cell of a timetable page and on the current row of a list page.
#include <QAction>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

#include "core/archivo_datos.h"
#include "platform/text.h"
#include "solution/ui/form_editar_sesion.h"
#include "solution/ui/marco_soluc.h"
#include "solution/ui/rejilla_horario.h"
#include "tests/core/claves_prueba.h"
#include "tests/shell/prueba_ventana.h"
#include "tests/solution/escuela_solucion.h"

namespace vardes::ui::prueba {
namespace {

class ListasSolucTest : public VentanaPrueba {
 protected:
  // The small placed school (EF of 1A unplaced) opened as a data set, and its frame.
  TMarcoSoluc* AbrirEscuela() {
    vardes::prueba::EscuelaSolucion s;
    const auto ruta = programa / "ESCUELA.DAT";
    std::string error;
    EXPECT_TRUE(EscribirArchivoDatos(s.m, ruta, &error)) << error;
    g1a = s.g1a;
    Abrir();
    dialogos->archivosAbrir.push_back(QString::fromStdString(ruta.string()));
    Accion("MAbrirDatos0")->trigger();
    QApplication::processEvents();
    if (!ventana->ListaMarcoSoluc[0]) ventana->AbrirMarcoSoluc();
    return qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data());
  }
  // The subject of the edited session.
  std::string AsigEditada() {
    const Modelo& m = ventana->Datos;
    if (m.SesionEditada < 0) return "";
    return std::string(text::fieldView(m.ListaNomAsg[m.ListaSesiones[m.SesionEditada].IndNomAsg].Abrev));
  }
  void Boton(const char* nombre) { ventana->findChild<QToolButton*>(nombre)->click(); }
  int g1a = -1;
};

TEST_F(ListasSolucTest, CopyAndEditTakeTheCellOnATimetablePageAndTheRowOnAList) {
  TMarcoSoluc* marco = AbrirEscuela();
  ASSERT_NE(marco, nullptr);
  // A timetable page: 1A's Monday first hour holds MAT.
  marco->MostrarVista(VISTA_GRUPO);
  marco->Vista(VISTA_GRUPO).EntidadActual = g1a;
  marco->RejillaActual()->IrA(1, 1);
  Boton("SpeedButtonCopiar");
  EXPECT_EQ(AsigEditada(), "MAT");
  // The unplaced list: its one row, EF.
  marco->PageControl->setCurrentWidget(marco->TabSinColocar);
  Boton("SpeedButtonCopiar");
  EXPECT_EQ(AsigEditada(), "EF");
  std::string editada;
  dialogos->alEjecutar = [&](QDialog* d) {
    if (qobject_cast<TFormEditarSesion1*>(d)) editada = AsigEditada();
    return int(QDialog::Rejected);
  };
  ventana->Datos.SesionEditada = -1;
  Boton("SpeedButtonEditar");
  EXPECT_EQ(editada, "EF");
}

// A comment typed on the comments page and saved from the menu, without the
// page being left first, is in the file.
TEST_F(ListasSolucTest, SavingWhileOnTheCommentsPageKeepsWhatWasTyped) {
  TMarcoSoluc* marco = AbrirEscuela();
  ASSERT_NE(marco, nullptr);
  marco->PageControl->setCurrentWidget(marco->TabComent);
  marco->MemoComent->setPlainText("Revisar lunes");
  Accion("MSalvarDatos")->trigger();
  auto leido = vardes::prueba::ModeloBase(0, 0, 0);
  ASSERT_TRUE(LeerArchivoDatos(programa / "ESCUELA.DAT", *leido).ok());
  EXPECT_EQ(std::string(leido->ComentarioSoluc).rfind("Revisar lunes", 0), 0u);
  EXPECT_EQ(marco->PageControl->currentWidget(), marco->TabComent);
}

}  // namespace
}  // namespace vardes::ui::prueba
