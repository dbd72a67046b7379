#pragma once
// Test support for the file commands as a school uses them: a placed school
// of six days of ten periods with ten-letter accented codes, opened in the
// main window of 1280 x 800, and text typed where a user types it (a grid
// cell, a record's box) without confirming it.
#include <QAbstractItemView>
#include <QLineEdit>
#include <QToolButton>
#include <filesystem>
#include <memory>
#include <string>

#include "core/archivo_datos.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/rejilla_datos.h"
#include "platform/text.h"
#include "solution/ui/marco_soluc.h"
#include "solution/vistas.h"
#include "testing/synthetic_school.h"
#include "tests/shell/prueba_raton.h"
#include "tests/shell/prueba_ventana.h"

namespace vardes::ui::prueba {

class EscuelaAbierta : public VentanaPrueba {
 protected:
  void TearDown() override {
    VentanaPrueba::TearDown();
    TMainForm::FabricaMarcoSoluc = nullptr;
  }

  // The school written as `nombre` in the data folder (another school with
  // another number of groups).
  std::filesystem::path EscribirEscuela(const std::string& nombre = "ESCUELA.DAT", int grupos = 4) {
    auto m = Escuela(grupos, 10);
    const std::filesystem::path p = datos.path() / nombre;
    std::string error;
    EXPECT_TRUE(EscribirArchivoDatos(*m, p, &error)) << error;
    return p;
  }
  // A placed school of six days of `horas` periods (a break after `recreo`,
  // none with 0), ten-letter accented codes, `grupos` groups.
  static std::unique_ptr<Modelo> Escuela(int grupos, int horas, int recreo = 0) {
    auto m = std::make_unique<Modelo>();
    EXPECT_TRUE(ReservarMemoria(*m));
    sintetica::OpcionesEscuela o;
    o.Grupos = grupos;
    o.Profes = 6;
    o.Aulas = 4;
    o.Dias = 6;
    o.Horas = horas;
    o.Recreo = recreo;
    o.CodigosLargos = true;
    o.HorarioCompleto = true;
    sintetica::ConstruirEscuela(*m, o);
    return m;
  }
  // The main window of 1280 x 800, shown and active.
  TMainForm& VentanaMostrada() {
    Abrir().resize(1280, 800);
    test::MostrarActiva(*ventana);
    return *ventana;
  }
  // "Abrir datos..." of the menu bar in use, the dialog giving `archivo`.
  void AbrirDatos(const std::filesystem::path& archivo) {
    dialogos->archivosAbrir.push_back(QString::fromStdString(archivo.string()));
    Accion(ventana->MenuActual()->objectName() == "MenuInicio" ? "MAbrirDatos0" : "MAbrirDatos")->trigger();
    QApplication::processEvents();
  }
  TMarcoDatos* Marco() { return qobject_cast<TMarcoDatos*>(ventana->MarcoDatos.data()); }
  TMarcoSoluc* Soluc() { return qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data()); }
  template <class T>
  T* Hijo(const char* nombre) {
    T* w = ventana->findChild<T*>(nombre);
    EXPECT_NE(w, nullptr) << nombre;
    return w;
  }

  // The first subject's name typed over in its cell of the names grid; the
  // cell's editor stays open.
  void TeclearEnCelda(const QString& texto) {
    ClicPestana(Marco()->Paginas(), static_cast<int>(PaginaDatos::NomAsg));
    auto* rejilla = Hijo<RejillaDatos>("DBGridNomAsg");
    const QModelIndex celda = rejilla->Modelo().index(0, rejilla->Modelo().ColumnaDe("NOMBRE"));
    rejilla->setCurrentIndex(celda);
    QTest::mouseDClick(rejilla->viewport(), Qt::LeftButton, {}, rejilla->visualRect(celda).center());
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && rejilla->isAncestorOf(editor));
    if (auto* l = qobject_cast<QLineEdit*>(editor)) l->selectAll();
    Teclear(texto);
  }
  // The first teacher's name typed over in its box; the box keeps the focus.
  void TeclearEnFicha(const QString& texto) {
    ClicPestana(Marco()->Paginas(), static_cast<int>(PaginaDatos::Profes));
    QTest::mouseClick(Hijo<QToolButton>("wwDBNavigator1First"), Qt::LeftButton);
    auto* nombre = Hijo<QLineEdit>("wwDBEditNomProf");
    Clic(nombre);
    nombre->selectAll();
    Teclear(texto);
    ASSERT_EQ(QApplication::focusWidget(), nombre);
  }

  // A data-set file read into a model of its own (null when it is refused).
  static std::unique_ptr<Modelo> LeerArchivo(const std::filesystem::path& p) {
    auto m = std::make_unique<Modelo>();
    if (!ReservarMemoria(*m) || LeerArchivoDatos(p, *m).fallo != FalloLectura::Ninguno) return nullptr;
    return m;
  }
  // Whether a subject or a teacher of the data set is named `texto`.
  static bool TieneNombre(const Modelo& m, const QString& texto) {
    const std::string buscado = text::utf8ToCp1252(texto.toStdString());
    for (int i = 0; i < m.NumNomAsg; ++i)
      if (text::trimRight(text::fieldView(m.ListaNomAsg[i].Nombre)) == buscado) return true;
    for (int i = 0; i < m.NumProfes; ++i)
      if (text::trimRight(text::fieldView(m.ListaProfes[i].Nombre)) == buscado) return true;
    return false;
  }
  static bool ArchivoTieneNombre(const std::filesystem::path& p, const QString& texto) {
    auto m = LeerArchivo(p);
    return m && TieneNombre(*m, texto);
  }

  test::TempDir datos;
};

}  // namespace vardes::ui::prueba
