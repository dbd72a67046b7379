// The record pages of the data frame (teachers, groups, rooms and the subject
// names) in the main window, driven with the mouse and the keyboard: moving
// through the records never writes one record's text into another, whatever
// had the focus before; what is typed on an empty form makes its record; the
// page keys work from every page, with faulty data too; and an exception in a
// handler leaves the program running with its data saveable.
#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <cstdio>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define VARDES_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define VARDES_LSAN 1
#endif
#endif

#include "core/archivo_datos.h"
#include "core/ui/qt_modelo.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/rejilla_datos.h"
#include "platform/dbf/error.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "platform/ui/aplicacion.h"
#include "solution/conf_celda.h"
#include "solution/ui/marco_soluc.h"
#include "solution/ui/rejilla_horario.h"
#include "solution/vistas.h"
#include "tables/modulo.h"
#include "tests/core/claves_prueba.h"
#include "tests/entry/prueba_comprobacion.h"
#include "tests/shell/prueba_raton.h"
#include "tests/shell/prueba_ventana.h"
#include "tests/support/esperar.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

std::string Utf8(std::string_view cp1252) {
  return text::cp1252ToUtf8(text::trimRight(cp1252));
}

class PaginasRegistro : public VentanaPrueba {
 protected:
  void TearDown() override {
    VentanaPrueba::TearDown();
    TMainForm::FabricaMarcoSoluc = nullptr;
  }

  // A school of six days of nine periods whose codes are prefixes of one
  // another (groups 10, 102, 103; teachers ANA, ANAB, ANABELLOPE; rooms A1,
  // A10, A101), with accented names; `fallo` adds a line of a group that
  // does not exist; `mas` more teachers and rooms of ten-letter codes, and
  // groups, each teacher with a line.
  fs::path EscribirEscuela(bool fallo = false, int mas = 0) {
    auto m = vardes::prueba::ModeloBase(0, 0, 0, 6, 9);
    text::copyToField(m->ListaNomAsg[0].Nombre, text::utf8ToCp1252("Matemáticas"));
    text::copyToField(m->ListaNomAsg[1].Nombre, text::utf8ToCp1252("Lengua castellana"));
    // Colours as the data keep them (0x00BBGGRR): a light yellow crossed
    // with navy letters, a light blue with dark red ones.
    m->ListaNomAsg[0].ColorFondo = 0x80FFFF;
    m->ListaNomAsg[0].ColorFuent = 0x800000;
    m->ListaNomAsg[0].EstiloFond = 6;
    m->ListaNomAsg[1].ColorFondo = 0xFFE0C0;
    m->ListaNomAsg[1].ColorFuent = 0x000080;
    const char* grupos[] = {"10", "102", "103", "1ESOBILING"};
    const char* profes[][3] = {{"ANA", "Ana Núñez", "Matemáticas"},
                               {"ANAB", "Ana Belén Ibáñez", "Lengua"},
                               {"ANABELLOPE", "Anabel López Muñoz", "Lengua"}};
    const char* aulas[][2] = {{"A1", "Aula de música"}, {"A10", "Aula 10"}, {"A101", "Laboratorio de química"}};
    for (int i = 0; i < 4; ++i) {
      TRecurso& g = m->ListaGrupos[vardes::prueba::AnadirRecurso(*m, TipoRecurso::Grupo, grupos[i])];
      vardes::prueba::DatosGrupo(g, "ESO", "1", std::string(1, static_cast<char>('A' + i)).c_str());
      text::copyToField(g.Descrip(), LON_NOMBRE, text::utf8ToCp1252("Educación secundaria"));
    }
    for (const auto& p : profes) {
      TRecurso& r = m->ListaProfes[vardes::prueba::AnadirRecurso(*m, TipoRecurso::Profe, p[0])];
      text::copyToField(r.Nombre, text::utf8ToCp1252(p[1]));
      text::copyToField(r.Depart, text::utf8ToCp1252(p[2]));
    }
    for (const auto& a : aulas)
      text::copyToField(m->ListaAulas[vardes::prueba::AnadirRecurso(*m, TipoRecurso::Aula, a[0])].Nombre,
                        text::utf8ToCp1252(a[1]));
    for (int i = 0; i < 4; ++i)
      for (int k = 0; k < 2; ++k) {
        vardes::prueba::DatosLinea d;
        d.asig = k == 0 ? "MAT" : "LEN";
        d.grup = grupos[i];
        d.prof = profes[(i + k) % 3][0];
        d.aula = aulas[(i + k) % 3][0];
        vardes::prueba::NuevaLinea(*m, d);
      }
    std::vector<std::string> codigos;
    for (int i = 0; i < mas; ++i) {
      char c[3][16];
      std::snprintf(c[0], sizeof c[0], "PROFE%05d", i + 1);
      std::snprintf(c[1], sizeof c[1], "AULA%06d", i + 1);
      std::snprintf(c[2], sizeof c[2], "2BACH%05d", i / 4 + 1);
      TRecurso& p = m->ListaProfes[vardes::prueba::AnadirRecurso(*m, TipoRecurso::Profe, c[0])];
      text::copyToField(p.Nombre, text::utf8ToCp1252("Íñigo Muñoz Peñalver " + std::to_string(i + 1)));
      text::copyToField(p.Depart, text::utf8ToCp1252("Educación física"));
      text::copyToField(m->ListaAulas[vardes::prueba::AnadirRecurso(*m, TipoRecurso::Aula, c[1])].Nombre,
                        text::utf8ToCp1252("Aula de informática " + std::to_string(i + 1)));
      if (i % 4 == 0) {
        TRecurso& g = m->ListaGrupos[vardes::prueba::AnadirRecurso(*m, TipoRecurso::Grupo, c[2])];
        vardes::prueba::DatosGrupo(g, "BACH", "2", "A");
      }
      codigos.insert(codigos.end(), {c[0], c[1], c[2]});
    }
    for (std::size_t i = 0; i + 2 < codigos.size(); i += 3) {
      vardes::prueba::DatosLinea d;
      d.asig = "LEN";
      d.prof = codigos[i].c_str();
      d.aula = codigos[i + 1].c_str();
      d.grup = codigos[i + 2].c_str();
      vardes::prueba::NuevaLinea(*m, d);
    }
    if (fallo) {
      vardes::prueba::DatosLinea d;
      d.grup = "9Z";
      d.prof = "ANA";
      vardes::prueba::NuevaLinea(*m, d);
    }
    const fs::path archivo = datos.path() / "ESCUELA.DAT";
    std::string error;
    EXPECT_TRUE(EscribirArchivoDatos(*m, archivo, &error)) << error;
    return archivo;
  }
  // The window of 1280 x 800 on the school, the solution panel shown beside
  // the data as the layout button shows it.
  void AbrirEscuela(bool fallo = false, int mas = 0) {
    AbrirConDatos(EscribirEscuela(fallo, mas));
    QTest::mouseClick(ventana->findChild<QAbstractButton*>("SBLayout1"), Qt::LeftButton);
    QApplication::processEvents();
  }
  TMarcoDatos* Marco() { return qobject_cast<TMarcoDatos*>(ventana->MarcoDatos.data()); }
  TMarcoSoluc* Soluc() { return qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data()); }
  // Clicks a button whose handler fails as a damaged table does, with the
  // hourglass on, as the step it interrupts would have left it.
  static void ClicQueFalla(QAbstractButton* boton) {
    const auto conexion = QObject::connect(boton, &QAbstractButton::clicked, [] {
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
      throw dbf::Error(ErrorArchivo::Causa::FaltaCampo, "asig.dbf", "table asig.dbf has no field COLORFONDO",
                       "no field COLORFONDO");
    });
    {
#ifdef VARDES_LSAN
      // Qt's own dispatch frames have no exception cleanup: the copies of the
      // click they hold stay behind when the exception passes them on its way
      // to the application's catch, and so does the count of the guard they
      // keep on the button. Those few bytes are Qt's, not a leak of ours: the
      // leak check ignores what this one click allocates and the button's
      // guard count.
      __lsan::ScopedDisabler qtSinLimpieza;
      __lsan_ignore_object(QtSharedPointer::ExternalRefCountData::getAndRef(boton));
#endif
      QTest::mouseClick(boton, Qt::LeftButton);
    }
    QObject::disconnect(conexion);
  }
  template <class T>
  T* Hijo(const char* nombre) {
    T* w = ventana->findChild<T*>(nombre);
    EXPECT_NE(w, nullptr) << nombre;
    return w;
  }
  // The focus on the solution side: the all-groups tab of the docked frame,
  // then a press in its timetable.
  void FocoEnSolucion() {
    TMarcoSoluc* s = Soluc();
    ASSERT_TRUE(s && s->isVisible());
    ClicPestana(s->PageControl, VISTA_GRUPOS - 1);
    RejillaHorario* r = s->RejillaActual();
    ASSERT_NE(r, nullptr);
    QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, r->RectCelda(1, 1).center());
    QApplication::processEvents();
    ASSERT_TRUE(QApplication::focusWidget() && s->isAncestorOf(QApplication::focusWidget()));
  }
  // What a data set holds of its records and lines, as text: the window's
  // model and, read through a cursor of their own, its record tables.
  std::vector<std::string> Foto() {
    std::vector<std::string> v = Foto(ventana->Datos);
    TDataMod& dm = *ventana->DataMod;
    for (TablaDatos* t : {&dm.TablaProf, &dm.TablaGrup, &dm.TablaAula}) {
      if (!t->Active()) continue;
      dbf::Table filas(t->Ruta());
      for (filas.first(); !filas.eof(); filas.next())
        v.push_back(t->Archivo() + " " + filas.row().asString("ID") + " " + Utf8(filas.row().asString("ABREV")) + " " +
                    Utf8(filas.row().asString("N")));
    }
    return v;
  }
  static std::vector<std::string> Foto(const Modelo& m) {
    std::vector<std::string> v;
    for (TipoRecurso t : {TipoRecurso::Profe, TipoRecurso::Grupo, TipoRecurso::Aula})
      for (int i = 0; i < m.NumRecursos(t); ++i) {
        const TRecurso& r = m.Lista(t)[i];
        std::string s = std::to_string(r.Id) + " " + std::to_string(r.N) + " " + Utf8(text::fieldView(r.Abrev));
        if (t == TipoRecurso::Grupo)
          for (const char* g : {r.Nivel(), r.Curso(), r.Grupo()}) s += " " + Utf8(text::fieldView(g, 6));
        else
          s += " " + Utf8(text::fieldView(r.Nombre, sizeof r.Nombre));
        v.push_back(s + " " + Utf8(text::fieldView(r.Depart, sizeof r.Depart)));
      }
    for (int i = 0; i < m.NumAsig; ++i) {
      const TAsig& a = m.ListaAsig[i];
      v.push_back(Utf8(text::fieldView(a.Asig)) + " " + Utf8(text::fieldView(a.Grup)) + " " +
                  Utf8(text::fieldView(a.Prof)) + " " + Utf8(text::fieldView(a.Aula[0])));
    }
    return v;
  }
  test::TempDir datos;
};

// ---------------------------------------------------------------- moving through the records

struct PaginaRegistro {
  PaginaDatos pagina;
  const char* tabla;  // the record table's file
  const char* abrev;  // the abbreviation box
  const char* lista;  // the department list on the teachers page, else null
  const char* rejilla;
  const char* navegador;
  const char* campoLinea;  // the lines' field that names the record
};
const PaginaRegistro PAGINAS_REGISTRO[] = {
    {PaginaDatos::Profes, "prof", "wwDBEditAbrevProf", "wwDBLookupDepartProf", "DBGridAsigProf", "wwDBNavigator1",
     "PROF"},
    {PaginaDatos::Grupos, "grup", "wwDBEditAbrevGrup", nullptr, "DBGridAsigGrup", "wwDBNavigator2", "GRUP"},
    {PaginaDatos::Aulas, "aula", "wwDBEditAbrevAula", nullptr, "DBGridAsigAula", "wwDBNavigator3", "AULA0"},
};

// Where the focus is when the navigator is clicked: in a text box, in the
// department list, in the record's lines, on the solution side, or back on
// the data side by the page's tab clicked from the solution side.
enum class Foco { CajaTexto, Lista, LineasDelRegistro, Solucion, PestanaDesdeSolucion };

// Next, Next, Prior from each record page with the focus in each of those
// places: no record takes another's text, the boxes show the record reached
// and its lines are numbered 1, 2, ... at once.
TEST_F(PaginasRegistro, MovingThroughTheRecordsLeavesEveryRecordAsItWas) {
  AbrirEscuela();
  ASSERT_TRUE(Marco() && Soluc());
  const std::vector<std::string> antes = Foto(), modelo = Foto(ventana->Datos);
  for (const PaginaRegistro& p : PAGINAS_REGISTRO)
    for (Foco foco :
         {Foco::CajaTexto, Foco::Lista, Foco::LineasDelRegistro, Foco::Solucion, Foco::PestanaDesdeSolucion}) {
      if (foco == Foco::Lista && !p.lista) continue;
      const std::string caso = std::string(p.tabla) + " foco " + std::to_string(static_cast<int>(foco));
      // The page from its first record.
      ClicPestana(Marco()->Paginas(), static_cast<int>(p.pagina));
      QTest::mouseClick(Hijo<QToolButton>((std::string(p.navegador) + "First").c_str()), Qt::LeftButton);
      RejillaDatos* lineas = Hijo<RejillaDatos>(p.rejilla);
      switch (foco) {
        case Foco::CajaTexto:
          Clic(Hijo<QLineEdit>(p.abrev));
          break;
        case Foco::Lista:
          Clic(Hijo<QComboBox>(p.lista));
          break;
        case Foco::LineasDelRegistro:
          QTest::mouseClick(lineas->viewport(), Qt::LeftButton, {},
                            lineas->visualRect(lineas->model()->index(0, 1)).center());
          QApplication::processEvents();
          break;
        case Foco::Solucion:
          FocoEnSolucion();
          break;
        case Foco::PestanaDesdeSolucion:
          ClicPestana(Marco()->Paginas(), static_cast<int>(PaginaDatos::NomAsg));
          FocoEnSolucion();
          ClicPestana(Marco()->Paginas(), static_cast<int>(p.pagina));
          break;
      }
      for (const char* boton : {"Next", "Next", "Prior"}) {
        QTest::mouseClick(Hijo<QToolButton>((std::string(p.navegador) + boton).c_str()), Qt::LeftButton);
        QApplication::processEvents();
        const std::string paso = caso + " " + boton;
        EXPECT_EQ(Foto(), antes) << paso;
        TablaDatos& registro = p.pagina == PaginaDatos::Profes   ? ventana->DataMod->TablaProf
                               : p.pagina == PaginaDatos::Grupos ? ventana->DataMod->TablaGrup
                                                                 : ventana->DataMod->TablaAula;
        const QString abrev = QString::fromStdString(Utf8(registro->row().asString("ABREV")));
        EXPECT_EQ(Hijo<QLineEdit>(p.abrev)->text().toStdString(), abrev.toStdString()) << paso;
        lineas->Modelo().Refrescar();
        const int n = lineas->Modelo().rowCount();
        EXPECT_GT(n, 0) << paso;
        for (int i = 0; i < n; ++i) {
          EXPECT_EQ(lineas->Modelo().Texto(i, lineas->Modelo().ColumnaDe("N")).toStdString(), std::to_string(i + 1))
              << paso;
          EXPECT_EQ(lineas->Modelo().Texto(i, lineas->Modelo().ColumnaDe(p.campoLinea)).toStdString(),
                    abrev.toStdString())
              << paso;
        }
      }
      // The focus leaving the boxes hands nothing over either.
      QTest::mouseClick(lineas->viewport(), Qt::LeftButton, {},
                        lineas->visualRect(lineas->model()->index(0, 1)).center());
      QApplication::processEvents();
      EXPECT_EQ(Foto(), antes) << caso << " focus to the lines";
    }
  // Nothing was typed: the data set saved is the one opened.
  ClicPestana(Marco()->Paginas(), static_cast<int>(PaginaDatos::NomAsg));
  const fs::path copia = datos.path() / "COPIA.DAT";
  dialogos->archivosGuardar.push_back(QString::fromStdString(copia.string()));
  Accion("MSalvarDatosComo")->trigger();
  auto leido = std::make_unique<Modelo>();
  ASSERT_TRUE(ReservarMemoria(*leido));
  ASSERT_EQ(LeerArchivoDatos(copia, *leido).fallo, FalloLectura::Ninguno);
  EXPECT_EQ(Foto(*leido), modelo);
}

// The subject-names page has no record boxes: its grid is the record. A name
// typed in a cell goes to that cell's row when the cursor moves on, and moves
// made after coming from the solution side change nothing.
TEST_F(PaginasRegistro, OnTheNamesPageACellGoesToItsOwnRow) {
  AbrirEscuela();
  ASSERT_TRUE(Marco() && Soluc());
  const std::vector<std::string> antes = Foto(ventana->Datos);
  auto* nombres = Hijo<RejillaDatos>("DBGridNomAsg");
  // From the solution side, then down and up the grid.
  FocoEnSolucion();
  ClicPestana(Marco()->Paginas(), static_cast<int>(PaginaDatos::Grupos));
  FocoEnSolucion();
  ClicPestana(Marco()->Paginas(), static_cast<int>(PaginaDatos::NomAsg));
  ASSERT_EQ(nombres->Modelo().rowCount(), 2);
  for (Qt::Key tecla : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Down}) {
    QTest::keyClick(nombres, tecla);
    QApplication::processEvents();
  }
  EXPECT_EQ(Foto(ventana->Datos), antes);
  // A name typed in the first row's cell, then Down.
  const int columna = nombres->Modelo().ColumnaDe("NOMBRE");
  const QModelIndex celda = nombres->Modelo().index(0, columna);
  const std::string abrev = nombres->Modelo().Texto(0, nombres->Modelo().ColumnaDe("ABREV")).toStdString();
  nombres->setCurrentIndex(celda);
  QTest::mouseDClick(nombres->viewport(), Qt::LeftButton, {}, nombres->visualRect(celda).center());
  QWidget* editor = QApplication::focusWidget();
  ASSERT_TRUE(editor && nombres->isAncestorOf(editor));
  if (auto* l = qobject_cast<QLineEdit*>(editor)) l->selectAll();
  Teclear(QString::fromUtf8("Matemáticas aplicadas"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  QApplication::processEvents();
  ASSERT_EQ(ventana->Datos.NumNomAsg, 2);
  for (int i = 0; i < ventana->Datos.NumNomAsg; ++i) {
    const TNomAsg& n = ventana->Datos.ListaNomAsg[i];
    const std::string_view a = text::fieldView(n.Abrev);
    const char* esperado = a == abrev ? "Matemáticas aplicadas" : a == "MAT" ? "Matemáticas" : "Lengua castellana";
    EXPECT_EQ(Utf8(text::fieldView(n.Nombre)), esperado) << a;
  }
}

// A name typed over a record goes to that record, when the navigator moves
// on as when the focus leaves the box; the next record keeps its own.
TEST_F(PaginasRegistro, TypedTextGoesToTheRecordItWasTypedOver) {
  AbrirEscuela();
  ASSERT_TRUE(Marco() && Soluc());
  ClicPestana(Marco()->Paginas(), static_cast<int>(PaginaDatos::Profes));
  QTest::mouseClick(Hijo<QToolButton>("wwDBNavigator1First"), Qt::LeftButton);
  auto* nombre = Hijo<QLineEdit>("wwDBEditNomProf");
  const std::vector<std::string> antes = Foto();
  // Typed, then Next: the navigator's button takes no focus.
  Clic(nombre);
  nombre->selectAll();
  Teclear(QString::fromUtf8("Ana Núñez Peña"));
  QTest::mouseClick(Hijo<QToolButton>("wwDBNavigator1Next"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(Utf8(text::fieldView(ventana->Datos.ListaProfes[0].Nombre)), "Ana Núñez Peña");
  EXPECT_EQ(Utf8(text::fieldView(ventana->Datos.ListaProfes[1].Nombre)), "Ana Belén Ibáñez");
  EXPECT_EQ(nombre->text(), QString::fromUtf8("Ana Belén Ibáñez"));
  // Typed, then the focus goes to the solution side.
  Clic(nombre);
  nombre->selectAll();
  Teclear(QString::fromUtf8("Ana Belén Ibáñez Sáez"));
  FocoEnSolucion();
  EXPECT_EQ(Utf8(text::fieldView(ventana->Datos.ListaProfes[1].Nombre)), "Ana Belén Ibáñez Sáez");
  EXPECT_EQ(Utf8(text::fieldView(ventana->Datos.ListaProfes[2].Nombre)), "Anabel López Muñoz");
  EXPECT_EQ(ventana->Datos.DatosModificados, 1);
}

// A teacher's code made longer on the data side: back on the solution side,
// a floating frame's timetable, refreshed with the rebuilt sessions, lays its
// cells out to it without a change of page.
TEST_F(PaginasRegistro, ALongerCodeTypedOnTheDataSideWidensTheTimetablesShown) {
  AbrirEscuela();
  ASSERT_TRUE(Marco() && Soluc());
  ventana->Datos.ReorganizarAutomat = 1;
  FocoEnSolucion();
  Accion("MMarcoSoluciones")->trigger();
  auto* segundo = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[1].data());
  ASSERT_TRUE(segundo && segundo->isWindow());
  segundo->show();
  segundo->MostrarVista(VISTA_GRUPOS);
  ventana->activateWindow();
  QApplication::processEvents();
  RejillaHorario* r = segundo->RejillaActual();
  ASSERT_NE(r, nullptr);
  const TConfCelda& conf = r->Vista.Conf();
  int slot = -1;
  for (int j = 0; j < NUM_ELEMENTOS_CELDA && slot < 0; ++j)
    if (ClaveEnUso(conf.ClavesCelda[j]) && CodigoElemento(text::fieldView(conf.ClavesCelda[j])) == ElemPr4) slot = j;
  ASSERT_GE(slot, 0);
  const QString codigo = "MMMMMMMMMM";
  const int necesario = QFontMetrics(QFontDe(conf.Fuentes[slot])).horizontalAdvance(codigo);
  auto ancho = [&] {
    const TRectangulo& caja = r->Geometria().Linea.Rect[static_cast<std::size_t>(slot)];
    return caja.Derecha - caja.Izquierda;
  };
  ASSERT_LT(ancho(), necesario);

  ClicPestana(Marco()->Paginas(), static_cast<int>(PaginaDatos::Profes));
  QTest::mouseClick(Hijo<QToolButton>("wwDBNavigator1First"), Qt::LeftButton);
  auto* abrev = Hijo<QLineEdit>("wwDBEditAbrevProf");
  Clic(abrev);
  abrev->selectAll();
  Teclear(codigo);
  // Back to the docked frame's timetable.
  RejillaHorario* docked = Soluc()->RejillaActual();
  ASSERT_NE(docked, nullptr);
  QTest::mouseClick(docked->viewport(), Qt::LeftButton, {}, docked->RectCelda(1, 1).center());
  QApplication::processEvents();
  ASSERT_EQ(Utf8(text::fieldView(ventana->Datos.ListaProfes[0].Abrev)), codigo.toStdString());
  ASSERT_EQ(segundo->RejillaActual(), r);
  EXPECT_GE(ancho(), necesario);
}

// ---------------------------------------------------------------- the empty form

struct FormularioVacio {
  PaginaDatos pagina;
  TipoRecurso tipo;
  const char* abrev;
  const char* nombre;  // the name box (the description on the groups page)
  const char* insertar;
};
const FormularioVacio FORMULARIOS[] = {
    {PaginaDatos::Profes, TipoRecurso::Profe, "wwDBEditAbrevProf", "wwDBEditNomProf", "wwDBNavigator1Insert"},
    {PaginaDatos::Grupos, TipoRecurso::Grupo, "wwDBEditAbrevGrup", "wwDBEditDescGrup", "wwNavButton7"},
    {PaginaDatos::Aulas, TipoRecurso::Aula, "wwDBEditAbrevAula", "wwDBEditNomAula", "wwNavButton21"},
};

// After "Nuevos datos", what is typed on the empty form of a record page is
// the first record, and "Insertar" then adds the next one.
TEST_F(PaginasRegistro, TypingOnTheEmptyFormMakesTheRecord) {
  for (const FormularioVacio& f : FORMULARIOS) {
    SCOPED_TRACE(f.abrev);
    Abrir().resize(1280, 800);
    ventana->show();
    QApplication::processEvents();
    ventana->activateWindow();
    Accion("MNuevosdatos0")->trigger();
    QApplication::processEvents();
    ASSERT_NE(Marco(), nullptr);
    ClicPestana(Marco()->Paginas(), static_cast<int>(f.pagina));
    auto* abrev = Hijo<QLineEdit>(f.abrev);
    auto* nombre = Hijo<QLineEdit>(f.nombre);
    ASSERT_TRUE(abrev->isEnabled());
    Clic(abrev);
    Teclear("ABCDEFGHIJ");
    Clic(nombre);
    Teclear(QString::fromUtf8("Educación física"));
    QTest::mouseClick(Hijo<QToolButton>(f.insertar), Qt::LeftButton);
    QApplication::processEvents();
    const Modelo& m = ventana->Datos;
    ASSERT_EQ(m.NumRecursos(f.tipo), 2);
    const TRecurso& r = m.Lista(f.tipo)[0];
    EXPECT_EQ(Utf8(text::fieldView(r.Abrev)), "ABCDEFGHIJ");
    const char* texto = f.tipo == TipoRecurso::Grupo ? r.Descrip() : r.Nombre;
    EXPECT_EQ(Utf8(text::fieldView(texto, LON_NOMBRE)), "Educación física");
    // The form shows the record just inserted, not the typed one.
    EXPECT_NE(abrev->text(), "ABCDEFGHIJ");
    ventana.reset();
  }
}

// ---------------------------------------------------------------- page keys

// Ctrl+Tab and Ctrl+Shift+Tab from every page, the focus in the record's
// abbreviation box on the record pages and where the page puts it on the
// others, with sound and with faulty data: the neighbouring page comes up set
// up for its own table, the focus stays on the data side and nothing changes.
TEST_F(PaginasRegistro, ThePageKeysWorkFromEveryPage) {
  for (bool fallo : {false, true}) {
    AbrirEscuela(fallo);
    ASSERT_TRUE(Marco() && Soluc());
    QTabWidget* paginas = Marco()->Paginas();
    const std::vector<std::string> antes = Foto();
    // A faulty line shows up once a page has been committed.
    ClicPestana(paginas, static_cast<int>(PaginaDatos::Asig));
    ClicPestana(paginas, static_cast<int>(PaginaDatos::NomAsg));
    ASSERT_EQ(ventana->Datos.HayErrores, fallo ? 1 : 0);
    for (int desde = 0; desde < paginas->count(); ++desde) {
      if (!paginas->isTabVisible(desde)) continue;
      for (bool atras : {false, true}) {
        const std::string caso = std::string(fallo ? "faulty " : "sound ") + "page " + std::to_string(desde) +
                                 (atras ? " Ctrl+Shift+Tab" : " Ctrl+Tab");
        ClicPestana(paginas, desde);
        ASSERT_EQ(paginas->currentIndex(), desde) << caso;
        const PaginaDatos p = Marco()->PaginaActual();
        const char* abrev = p == PaginaDatos::Profes   ? "wwDBEditAbrevProf"
                            : p == PaginaDatos::Grupos ? "wwDBEditAbrevGrup"
                            : p == PaginaDatos::Aulas  ? "wwDBEditAbrevAula"
                                                       : nullptr;
        if (abrev) Clic(Hijo<QLineEdit>(abrev));
        QWidget* foco = QApplication::focusWidget();
        ASSERT_TRUE(foco && Marco()->isAncestorOf(foco)) << caso;
        int hacia = desde;
        do hacia = (hacia + (atras ? paginas->count() - 1 : 1)) % paginas->count();
        while (!paginas->isTabVisible(hacia));
        QTest::keyClick(foco, atras ? Qt::Key_Backtab : Qt::Key_Tab,
                        atras ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(paginas->currentIndex(), hacia) << caso;
        foco = QApplication::focusWidget();
        EXPECT_TRUE(foco && Marco()->isAncestorOf(foco)) << caso;
        EXPECT_EQ(Foto(), antes) << caso;
        // The page works on its own table: the subject names' colours come
        // from the subject names.
        if (Marco()->PaginaActual() == PaginaDatos::NomAsg) {
          EXPECT_EQ(Marco()->TablaActual(), &ventana->DataMod->TablaNomAsg) << caso;
        }
      }
    }
    ventana.reset();
  }
}

// ---------------------------------------------------------------- exceptions

// An exception that leaves a handler is caught where the event is handed
// out: the user reads it in Spanish, the hourglass of the interrupted step
// goes, and the window goes on with the day's work, which can be saved.
TEST_F(PaginasRegistro, AnExceptionInAHandlerLeavesTheProgramRunningAndTheDataSaveable) {
  AbrirEscuela();
  ASSERT_NE(Marco(), nullptr);
  ClicPestana(Marco()->Paginas(), static_cast<int>(PaginaDatos::Profes));
  auto* nombre = Hijo<QLineEdit>("wwDBEditNomProf");
  Clic(nombre);
  nombre->selectAll();
  Teclear(QString::fromUtf8("Ana Núñez Peña"));
  QTest::keyClick(nombre, Qt::Key_Return);
  ASSERT_EQ(ventana->Datos.DatosModificados, 1);

  std::vector<QString> avisos;
  const Aplicacion::Aviso aviso = Aplicacion::AvisoFallo();
  Aplicacion::AvisoFallo() = [&](const QString&, const QString& texto) { avisos.push_back(texto); };
  ClicQueFalla(Hijo<QToolButton>("wwDBNavigator1Next"));
  Aplicacion::AvisoFallo() = aviso;

  ASSERT_EQ(avisos.size(), 1u);
  EXPECT_EQ(avisos[0].toStdString(),
            "Se ha producido un error: a la tabla le falta un campo (asig.dbf) [no field COLORFONDO].\n\n"
            "La operación en curso se ha interrumpido. El programa sigue abierto y conserva los datos; puede seguir "
            "trabajando y guardarlos.");
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(ventana->isVisible());
  // The window still answers, and "Salvar datos como" writes the edit.
  ClicPestana(Marco()->Paginas(), static_cast<int>(PaginaDatos::Grupos));
  EXPECT_EQ(Marco()->PaginaActual(), PaginaDatos::Grupos);
  const fs::path copia = datos.path() / "TRAS_FALLO.DAT";
  dialogos->archivosGuardar.push_back(QString::fromStdString(copia.string()));
  Accion("MSalvarDatosComo")->trigger();
  auto leido = std::make_unique<Modelo>();
  ASSERT_TRUE(ReservarMemoria(*leido));
  ASSERT_EQ(LeerArchivoDatos(copia, *leido).fallo, FalloLectura::Ninguno);
  EXPECT_EQ(Utf8(text::fieldView(leido->ListaProfes[0].Nombre)), "Ana Núñez Peña");
  EXPECT_EQ(Utf8(text::fieldView(leido->ListaProfes[1].Nombre)), "Ana Belén Ibáñez");
}

// ---------------------------------------------------------------- screenshots

// The record pages as a user sees them, on the school above with forty more
// teachers, rooms and ten groups: disabled in the ordinary run. Under Xvfb,
// with VARDES_CAPTURA naming the PNG files' prefix and QT_QPA_PLATFORM=xcb:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/tests/test_shell
//     --gtest_also_run_disabled_tests --gtest_filter='PaginasRegistro.DISABLED_*'
TEST_F(PaginasRegistro, DISABLED_CapturaPaginasRegistro) {
  const QString prefijo = qEnvironmentVariable("VARDES_CAPTURA");
  ASSERT_FALSE(prefijo.isEmpty()) << "VARDES_CAPTURA names the PNG files' prefix";
  auto capturar = [&](const QString& nombre) {
    test::Esperar(400);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(prefijo + "_" + nombre + ".png", "PNG"));
  };
  AbrirEscuela(false, 40);
  ventana->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
  test::Esperar(300);
  ASSERT_TRUE(Marco() && Soluc());
  // The groups page reached from the solution side, two records on.
  FocoEnSolucion();
  ClicPestana(Marco()->Paginas(), static_cast<int>(PaginaDatos::Grupos));
  for (int k = 0; k < 2; ++k) QTest::mouseClick(Hijo<QToolButton>("wwDBNavigator2Next"), Qt::LeftButton);
  capturar("grupos_desde_solucion");
  // A teacher's name typed, then Next: the next teacher shows as he is.
  ClicPestana(Marco()->Paginas(), static_cast<int>(PaginaDatos::Profes));
  auto* nombre = Hijo<QLineEdit>("wwDBEditNomProf");
  Clic(nombre);
  nombre->selectAll();
  Teclear(QString::fromUtf8("Ana Núñez Peña"));
  QTest::mouseClick(Hijo<QToolButton>("wwDBNavigator1Next"), Qt::LeftButton);
  capturar("profes_siguiente");
  // Ctrl+Shift+Tab from the abbreviation: the subject names and their colours.
  Clic(Hijo<QLineEdit>("wwDBEditAbrevProf"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  capturar("nombres_color");
  // The message of an exception caught at the dispatch.
  const Aplicacion::Aviso aviso = Aplicacion::AvisoFallo();
  Aplicacion::AvisoFallo() = Aplicacion::CajaFallo;
  QTimer::singleShot(300, ventana.get(), [&] {
    capturar("aviso_excepcion");
    if (QWidget* caja = QApplication::activeModalWidget()) caja->close();
  });
  ClicPestana(Marco()->Paginas(), static_cast<int>(PaginaDatos::Profes));
  ClicQueFalla(Hijo<QToolButton>("wwDBNavigator1Next"));
  Aplicacion::AvisoFallo() = aviso;
  // The empty teachers form of new data, typed in, then the record inserted.
  ventana.reset();
  Abrir().setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
  ventana->show();
  test::Esperar(300);
  ventana->activateWindow();
  Accion("MNuevosdatos0")->trigger();
  ClicPestana(Marco()->Paginas(), static_cast<int>(PaginaDatos::Profes));
  Clic(Hijo<QLineEdit>("wwDBEditAbrevProf"));
  Teclear("MUNOZPENAL");
  Clic(Hijo<QLineEdit>("wwDBEditNomProf"));
  Teclear(QString::fromUtf8("María Muñoz Peñalver"));
  capturar("profes_vacio_tecleado");
  QTest::mouseClick(Hijo<QToolButton>("wwDBNavigator1Insert"), Qt::LeftButton);
  QTest::mouseClick(Hijo<QToolButton>("wwDBNavigator1First"), Qt::LeftButton);
  capturar("profes_primero_tras_insertar");
}

}  // namespace
}  // namespace vardes::ui::prueba
