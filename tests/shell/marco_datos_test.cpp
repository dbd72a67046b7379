// The data-entry frame inside the main window, as a user works with it: open a
// data set, edit cells through the grids, add and delete lines from the Edit
// menu, check the data by moving to the solution panel, save, reopen and find
// the edits; the help pages.
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "core/archivo_datos.h"
#include "core/sesion_archivos.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/rejilla_datos.h"
#include "platform/text.h"
#include "tests/core/claves_prueba.h"
#include "tests/entry/prueba_comprobacion.h"
#include "tests/shell/prueba_escuela.h"
#include "tests/shell/prueba_ventana.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

class MarcoEnVentana : public VentanaPrueba {
 protected:
  fs::path EscribirEscuela() { return EscribirEscuelaPequena(datos.path()); }
  void AbrirDatos(const fs::path& p) {
    dialogos->archivosAbrir.push_back(QString::fromStdString(p.string()));
    Accion(ventana->MenuActual()->objectName() == "MenuInicio" ? "MAbrirDatos0" : "MAbrirDatos")->trigger();
    QApplication::processEvents();
  }
  TMarcoDatos* Marco() { return qobject_cast<TMarcoDatos*>(ventana->MarcoDatos.data()); }
  RejillaDatos* Rejilla(const char* n) { return Marco()->findChild<RejillaDatos*>(n); }
  static void Escribir(RejillaDatos* r, int fila, const std::string& campo, const QString& valor) {
    const QModelIndex i = r->Modelo().index(fila, r->Modelo().ColumnaDe(campo));
    r->setCurrentIndex(i);
    r->edit(i);
    QWidget* editor = nullptr;
    for (QWidget* w : r->viewport()->findChildren<QWidget*>(QString::fromStdString("Editor" + campo)))
      if (!w->isHidden()) editor = w;
    ASSERT_NE(editor, nullptr) << campo;
    if (auto* c = qobject_cast<QComboBox*>(editor))
      c->setEditText(valor);
    else
      qobject_cast<QLineEdit*>(editor)->setText(valor);
    emit r->itemDelegate()->commitData(editor);
    emit r->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
    QApplication::processEvents();
  }
  // The first row whose fields hold the texts.
  int Fila(RejillaDatos* r, const std::string& campo, const QString& texto, const std::string& campo2 = {},
           const QString& texto2 = {}) {
    r->Modelo().Refrescar();
    for (int i = 0; i < r->Modelo().rowCount(); ++i)
      if (r->Modelo().Texto(i, r->Modelo().ColumnaDe(campo)) == texto &&
          (campo2.empty() || r->Modelo().Texto(i, r->Modelo().ColumnaDe(campo2)) == texto2))
        return i;
    return -1;
  }
  test::TempDir datos;
};

TEST_F(MarcoEnVentana, EditSaveReopenAndFindTheEdits) {
  Abrir();
  AbrirDatos(EscribirEscuela());
  ASSERT_NE(Marco(), nullptr);
  EXPECT_EQ(Marco()->parentWidget()->objectName(), "PanelDat");
  EXPECT_TRUE(ventana->findChild<QFrame*>("PanelSBDatos")->isVisibleTo(ventana.get()));
  // A subject's name, a line's hours and pattern.
  RejillaDatos* nombres = Rejilla("DBGridNomAsg");
  Escribir(nombres, Fila(nombres, "ABREV", "MAT"), "NOMBRE", QString::fromUtf8("Matemáticas"));
  Marco()->IrAPagina(PaginaDatos::Asig);
  RejillaDatos* lineas = Rejilla("DBGridAsig");
  const int fila = Fila(lineas, "PROF", "ANA");
  Escribir(lineas, fila, "NHORAS", "3");
  Escribir(lineas, fila, "SESI", "21");
  // A new line from the Edit menu, filled in.
  lineas->setCurrentIndex(lineas->Modelo().index(0, 1));
  ASSERT_TRUE(Accion("MInsertar")->isEnabled());
  Accion("MInsertar")->trigger();
  const int nueva = Fila(lineas, "ASIG", ".");
  ASSERT_GE(nueva, 0);
  Escribir(lineas, nueva, "ASIG", "LEN");
  Escribir(lineas, nueva, "GRUP", "1B");
  Escribir(lineas, nueva, "PROF", "JPG");
  Escribir(lineas, nueva, "NHORAS", "1");
  Escribir(lineas, nueva, "SESI", "1");
  // A line deleted from the Edit menu.
  lineas->setCurrentIndex(lineas->Modelo().index(Fila(lineas, "ASIG", "MAT", "GRUP", "1A"), 1));
  Accion("MSuprimirLinea")->trigger();
  Marco()->IrAPagina(PaginaDatos::NomAsg);  // commits the page
  EXPECT_EQ(ventana->Datos.HayErrores, 0);
  Accion("MSalvarDatos")->trigger();

  // Reopened, the data set has every edit.
  Modelo& m = ventana->Datos;
  for (int i = 0; i < MaxAsig; ++i) m.ListaAsig[i] = TAsig{};
  AbrirDatos(datos.path() / "ESCUELA.DAT");
  std::vector<std::string> leidas;
  for (int i = 0; i < m.NumAsig; ++i) {
    const TAsig& a = m.ListaAsig[i];
    if (a.Id == VACIO) continue;
    leidas.push_back(std::string(text::fieldView(a.Asig)) + " " + std::string(text::fieldView(a.Grup)) + " " +
                     std::string(text::fieldView(a.Prof)) + " " + std::string(text::fieldView(a.NHoras)) + " " +
                     std::string(text::fieldView(a.Sesi)));
  }
  std::sort(leidas.begin(), leidas.end());
  EXPECT_EQ(leidas,
            (std::vector<std::string>{"LEN 1A ANA 3 21", "LEN 1B ANA 2 2", "LEN 1B JPG 1 1", "MAT 1B JPG 2 2"}));
  EXPECT_EQ(text::cp1252ToUtf8(text::fieldView(m.ListaNomAsg[0].Nombre)), "Matemáticas");
}

TEST_F(MarcoEnVentana, TheEditCommandsActOnlyOnTheDataSide) {
  Abrir();
  AbrirDatos(EscribirEscuela());
  Marco()->IrAPagina(PaginaDatos::Asig);
  const int antes = ventana->DataMod->TablaAsig->recordCount();
  ventana->findChild<QFrame*>("PanelSBDatos")->hide();  // the solution side is active
  Accion("MInsertar")->trigger();
  EXPECT_EQ(ventana->DataMod->TablaAsig->recordCount(), antes);
  ventana->findChild<QFrame*>("PanelSBDatos")->show();
  Accion("MInsertar")->trigger();
  EXPECT_EQ(ventana->DataMod->TablaAsig->recordCount(), antes + 1);
  // "Duplicar línea" of the Edit menu duplicates the line.
  Accion("MDuplicarLinea")->trigger();
  EXPECT_EQ(ventana->DataMod->TablaAsig->recordCount(), antes + 2);
}

TEST_F(MarcoEnVentana, MovingToTheSolutionPanelChecksTheData) {
  Abrir();
  AbrirDatos(EscribirEscuela());
  Marco()->IrAPagina(PaginaDatos::Asig);
  RejillaDatos* lineas = Rejilla("DBGridAsig");
  Escribir(lineas, 0, "GRUP", "9Z");
  ventana->PanelSolEnter();
  EXPECT_EQ(ventana->Datos.HayErrores, 1);
  EXPECT_EQ(ventana->AltoPanelSol, 0);  // the errors close the solution panel
  EXPECT_FALSE(Accion("MPonerTodas")->isEnabled());
}

TEST_F(MarcoEnVentana, OnlyACommitThatChangesAValueMakesTheDataSetAskToBeSaved) {
  Abrir();
  AbrirDatos(EscribirEscuela());
  Modelo& m = ventana->Datos;
  auto recorrer = [&] {
    for (PaginaDatos p : {PaginaDatos::Asig, PaginaDatos::Profes, PaginaDatos::Grupos, PaginaDatos::Aulas,
                          PaginaDatos::Conex, PaginaDatos::Coment, PaginaDatos::NomAsg})
      Marco()->IrAPagina(p);
  };
  // Opening and walking through the pages changes nothing.
  recorrer();
  EXPECT_EQ(m.DatosModificados, 0);
  // An edit does, and a new line does.
  RejillaDatos* nombres = Rejilla("DBGridNomAsg");
  Escribir(nombres, Fila(nombres, "ABREV", "MAT"), "NOMBRE", QString::fromUtf8("Matemáticas"));
  Marco()->IrAPagina(PaginaDatos::Asig);
  EXPECT_EQ(m.DatosModificados, 1);
  // Saved, the pages again change nothing, and closing asks no question.
  Accion("MSalvarDatos")->trigger();
  ASSERT_EQ(m.DatosModificados, 0);
  recorrer();
  EXPECT_EQ(m.DatosModificados, 0);
  Marco()->IrAPagina(PaginaDatos::Asig);
  RejillaDatos* lineas = Rejilla("DBGridAsig");
  lineas->setCurrentIndex(lineas->Modelo().index(0, 1));
  Accion("MInsertar")->trigger();
  Marco()->IrAPagina(PaginaDatos::NomAsg);
  EXPECT_EQ(m.DatosModificados, 1);
}

TEST_F(MarcoEnVentana, ClosingTheWindowCommitsTheDataFramesPage) {
  Abrir();
  AbrirDatos(EscribirEscuelaPequena(datos.path(), true));  // a line names a group that does not exist
  ASSERT_NE(Marco(), nullptr);
  Marco()->IrAPagina(PaginaDatos::Asig);
  ASSERT_EQ(ventana->Datos.HayErrores, 0);  // nothing committed yet
  ventana->close();
  // The frame's commit checked the lines as the frame closed.
  EXPECT_EQ(ventana->Datos.HayErrores, 1);
}

TEST_F(MarcoEnVentana, TheConnectionColourDialogIsTitledForTheConnection) {
  Abrir();
  AbrirDatos(EscribirEscuela());
  Marco()->IrAPagina(PaginaDatos::Asig);
  RejillaDatos* lineas = Rejilla("DBGridAsig");
  Escribir(lineas, Fila(lineas, "ASIG", "MAT", "GRUP", "1A"), "NCON", "1");
  Escribir(lineas, Fila(lineas, "ASIG", "LEN", "GRUP", "1B"), "NCON", "1");
  Marco()->IrAPagina(PaginaDatos::Conex);
  auto* boton = ventana->findChild<QPushButton*>("BColorConex");
  ASSERT_NE(boton, nullptr);
  QString titulo;
  dialogos->alEjecutar = [&](QDialog* d) {
    titulo = d->windowTitle();
    return int(QDialog::Rejected);
  };
  boton->click();
  EXPECT_EQ(titulo, QString::fromUtf8("Color de la conexión en el horario"));
}

TEST_F(MarcoEnVentana, TheHelpItemsOpenTheHelpPages) {
  Abrir();
  fs::create_directories(programa.path() / "ayuda");
  for (const auto& e : fs::directory_iterator(fs::path(VARDES_DATA) / "ayuda"))
    fs::copy_file(e.path(), programa.path() / "ayuda" / e.path().filename());
  Accion("MContenidos0")->trigger();
  ASSERT_EQ(dialogos->paginas.size(), 1u);
  EXPECT_TRUE(dialogos->paginas[0].toLocalFile().endsWith("ayuda/indice.html"));
  Accion("MComoUsarAyuda0")->trigger();
  ASSERT_EQ(dialogos->paginas.size(), 2u);
  EXPECT_TRUE(dialogos->paginas[1].toLocalFile().endsWith("ayuda/como_usar.html"));
  EXPECT_TRUE(dialogos->cajas.empty());
  // With no browser on the desktop a message says where the page is.
  dialogos->hayNavegador = false;
  Accion("MComoUsarAyuda0")->trigger();
  ASSERT_EQ(dialogos->cajas.size(), 1u);
  EXPECT_EQ(dialogos->cajas[0].texto,
            QString::fromUtf8("No se ha podido abrir un navegador. La página de ayuda está en «%1».")
                .arg(QString::fromStdString((programa.path() / "ayuda" / "como_usar.html").string())));
  dialogos->hayNavegador = true;
  dialogos->paginas.pop_back();
  // A page that is missing is said so.
  fs::remove(programa.path() / "ayuda" / "indice.html");
  Accion("MContenidos0")->trigger();
  EXPECT_EQ(dialogos->paginas.size(), 2u);
  ASSERT_FALSE(dialogos->cajas.empty());
  EXPECT_TRUE(dialogos->cajas.back().texto.contains("indice.html"));
}

}  // namespace
}  // namespace vardes::ui::prueba
