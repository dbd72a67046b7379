// The error list of the data frame in the main window: a double click on an
// entry, whatever page was shown and left before, shows the faulty record in
// every part of the window (the record's boxes, its lines below, the side
// panel), and typing there changes that record; the entries give the number
// the record has on its page, also after an edit under a filter.
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest/QTest>
#include <cstring>

#include "core/archivo_datos.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/rejilla_datos.h"
#include "platform/files.h"
#include "platform/ui/rejilla_tabla.h"
#include "tests/core/claves_prueba.h"
#include "tests/entry/prueba_comprobacion.h"
#include "tests/entry/ui/prueba_rejilla.h"
#include "tests/shell/prueba_marco.h"
#include "tests/shell/prueba_ventana.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

class SaltoDesdeErrores : public VentanaMarco {
 protected:
  // Groups: the third has no level. Teachers: the second and the fourth share
  // a code. Rooms: the second has none. Every record has lines.
  fs::path EscribirEscuela() {
    auto m = vardes::prueba::ModeloBase(0, 0, 0, 6, 9);
    // Each group's course is the one its code says.
    const char* grupos[][4] = {{"1ºESOA", "ESO", "1", "A"}, {"1ºESOB", "ESO", "1", "B"}, {"2ºESOA", "", "2", "A"}};
    for (const auto& g : grupos) {
      TRecurso& r = m->ListaGrupos[vardes::prueba::AnadirRecurso(*m, TipoRecurso::Grupo, Cp(g[0]).c_str())];
      vardes::prueba::DatosGrupo(r, g[1], g[2], g[3]);
    }
    const char* profes[][2] = {{"ANAÑÚÑEZ", "Ana Núñez"},
                               {"JOSÉLÓPEZ", "José López Ruiz"},
                               {"MARÍAPÉREZ", "María Pérez"},
                               {"JOSÉLÓPEZ", "Josefa López Álvarez"}};
    for (const auto& p : profes)
      text::copyToField(m->ListaProfes[vardes::prueba::AnadirRecurso(*m, TipoRecurso::Profe, Cp(p[0]).c_str())].Nombre,
                        Cp(p[1]));
    const char* aulas[][2] = {{"A1", "Aula 1"}, {"", "Aula sin código"}, {"GIMNASIO", "Gimnasio"}};
    for (const auto& a : aulas)
      text::copyToField(m->ListaAulas[vardes::prueba::AnadirRecurso(*m, TipoRecurso::Aula, Cp(a[0]).c_str())].Nombre,
                        Cp(a[1]));
    vardes::prueba::NumerarRecursosLibres(*m);
    const char* lineas[][4] = {{"MAT", "1ºESOA", "ANAÑÚÑEZ", "A1"},   {"LEN", "1ºESOB", "JOSÉLÓPEZ", "GIMNASIO"},
                               {"MAT", "2ºESOA", "MARÍAPÉREZ", "A1"}, {"LEN", "2ºESOA", "ANAÑÚÑEZ", "GIMNASIO"},
                               {"MAT", "1ºESOB", "MARÍAPÉREZ", "A1"}, {"LEN", "1ºESOA", "MARÍAPÉREZ", ""}};
    for (const auto& l : lineas) {
      vardes::prueba::DatosLinea d;
      const std::string grup = Cp(l[1]), prof = Cp(l[2]);
      d.asig = l[0];
      d.grup = grup.c_str();
      d.prof = prof.c_str();
      d.aula = l[3];
      vardes::prueba::NuevaLinea(*m, d);
    }
    const fs::path archivo = datos.path() / "ESCUELA.DAT";
    std::string error;
    EXPECT_TRUE(EscribirArchivoDatos(*m, archivo, &error)) << error;
    return archivo;
  }
  // Double-clicks the first entry of the error list that starts with `texto`.
  void SaltarA(const QString& texto) {
    auto* lista = Hijo<RejillaTabla>("gridErrores");
    lista->Modelo().Refrescar();
    int fila = -1;
    for (int i = 0; i < lista->Modelo().rowCount() && fila < 0; ++i)
      if (lista->Modelo().Texto(i, 0).startsWith(texto)) fila = i;
    ASSERT_GE(fila, 0) << "no entry " << texto.toStdString();
    Marco()->AjustarPanelErrores(true);
    const QModelIndex entrada = lista->Modelo().index(fila, 0);
    lista->scrollTo(entrada);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(entrada).center());
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(entrada).center());
  }
  test::TempDir datos;
};

struct CasoSalto {
  PaginaDatos pagina;      // the record page, shown once and left before the jump
  const char* entrada;     // the entry double-clicked
  const char* caja;        // the record's code box, which shows the faulty record
  const char* codigo;      // its code
  const char* nombreCaja;  // a box of the record's name, and the name
  const char* nombre;
  const char* rejilla;  // the record's lines
  const char* campo;    // their field naming the record
  const char* panel;    // the side panel's title of the record, or null
  const char* tecleo;   // a box typed into after the jump, its field and text
  TipoRecurso tipo;
  int slot;  // the faulty record's slot
  const char* campoTecleo;
  const char* texto;
};
const CasoSalto CASOS[] = {
    {PaginaDatos::Grupos, "Grupo nº 3 sin nivel", "wwDBEditAbrevGrup", "2ºESOA", nullptr, nullptr, "DBGridAsigGrup",
     "GRUP", "LGrup", "wwDBEditNivelGrup", TipoRecurso::Grupo, 2, "NIVEL", "ESO"},
    {PaginaDatos::Profes, "Abreviatura repetida en nº 4", "wwDBEditAbrevProf", "JOSÉLÓPEZ", "wwDBEditNomProf",
     "Josefa López Álvarez", "DBGridAsigProf", "PROF", "LProf", "wwDBEditNomProf", TipoRecurso::Profe, 3, "NOMBRE",
     "Josefa López"},
    {PaginaDatos::Aulas, "Nº 2 sin abreviatura", "wwDBEditAbrevAula", "", "wwDBEditNomAula", "Aula sin código",
     "DBGridAsigAula", "AULA0", nullptr, "wwDBEditNomAula", TipoRecurso::Aula, 1, "NOMBRE", "Aula nueva"},
};

TEST_F(SaltoDesdeErrores, ElRegistroEnCadaParteDeLaVentana) {
  for (const CasoSalto& c : CASOS) {
    SCOPED_TRACE(c.entrada);
    // One row; an ASSERT ends the row, not the table.
    [&] {
      AbrirConDatos(EscribirEscuela());
      ASSERT_NE(Marco(), nullptr);
      // The page shown once and left: its check lists the fault.
      Pagina(c.pagina);
      Pagina(PaginaDatos::NomAsg);
      SaltarA(QString::fromUtf8(c.entrada));
      ASSERT_TRUE(QTest::qWaitFor([&] { return Marco()->PaginaActual() == c.pagina; }, 2000));
      // The record's boxes.
      EXPECT_EQ(Hijo<QLineEdit>(c.caja)->text().toStdString(), c.codigo);
      if (c.nombreCaja) {
        EXPECT_EQ(Hijo<QLineEdit>(c.nombreCaja)->text().toStdString(), c.nombre);
      }
      // Its lines below: those that name it by its code.
      auto* lineas = Hijo<RejillaDatos>(c.rejilla);
      lineas->Modelo().Refrescar();
      for (int i = 0; i < lineas->Modelo().rowCount(); ++i)
        EXPECT_EQ(lineas->Modelo().Texto(i, lineas->Modelo().ColumnaDe(c.campo)).toStdString(), c.codigo);
      // The side panel names it.
      if (c.panel) {
        auto* titulo = Hijo<QLabel>(c.panel);
        EXPECT_NE(titulo->text().indexOf(QString::fromUtf8(c.codigo)), -1) << titulo->text().toStdString();
      }
      // What is typed goes to it, and to no other record.
      const Modelo& m = ventana->Datos;
      std::vector<std::string> nombres;
      for (int i = 0; i < m.NumRecursos(c.tipo); ++i)
        nombres.emplace_back(Utf8(text::fieldView(m.Lista(c.tipo)[i].Nombre)));
      auto* caja = Hijo<QLineEdit>(c.tecleo);
      QTest::mouseClick(caja, Qt::LeftButton);
      caja->selectAll();
      ASSERT_TRUE(Teclear(QString::fromUtf8(c.texto)));
      QTest::keyClick(caja, Qt::Key_Tab);
      TablaDatos& tabla = c.tipo == TipoRecurso::Profe   ? ventana->DataMod->TablaProf
                          : c.tipo == TipoRecurso::Grupo ? ventana->DataMod->TablaGrup
                                                         : ventana->DataMod->TablaAula;
      EXPECT_EQ(tabla->row().asInt("ID"), c.slot);
      EXPECT_EQ(Utf8(tabla->row().asString(c.campoTecleo)), c.texto);
      std::vector<std::string> ahora;
      for (int i = 0; i < m.NumRecursos(c.tipo); ++i)
        ahora.emplace_back(Utf8(text::fieldView(m.Lista(c.tipo)[i].Nombre)));
      if (c.tipo != TipoRecurso::Grupo) nombres[static_cast<std::size_t>(c.slot)] = c.texto;
      EXPECT_EQ(ahora, nombres);
      if (c.tipo == TipoRecurso::Grupo) {
        EXPECT_EQ(Utf8(text::fieldView(m.ListaGrupos[c.slot].Nivel(), TRecurso::LON_NIVEL_G)), c.texto);
      }
    }();
    ventana.reset();
  }
}

// A line made faulty in the lower grid of a record page (the lines shown
// there are numbered 1, 2, ... among themselves, in that page's order) or on
// the subject-lines page under its filter combos: its entry gives the number
// the line has on the subject-lines page, and the jump lands on it there.
struct CasoLinea {
  PaginaDatos pagina;
  const char* caja;  // the record's code box (the filter combo on the lines page)
  const char* codigo;
  const char* rejilla;
  const char* orden;  // the column title of the lines page clicked first, or null
};
const CasoLinea CASOS_LINEA[] = {
    {PaginaDatos::Asig, "CBProfFiltro", "MARÍAPÉREZ", "DBGridAsig", nullptr},
    {PaginaDatos::Asig, "CBGrupFiltro", "1ºESOB", "DBGridAsig", nullptr},
    {PaginaDatos::Profes, "wwDBEditAbrevProf", "MARÍAPÉREZ", "DBGridAsigProf", "PROF"},
    {PaginaDatos::Grupos, "wwDBEditAbrevGrup", "1ºESOB", "DBGridAsigGrup", "PROF"},
    {PaginaDatos::Aulas, "wwDBEditAbrevAula", "GIMNASIO", "DBGridAsigAula", "AULA0"},
    {PaginaDatos::Asig, "CBProfFiltro", "MARÍAPÉREZ", "DBGridAsig", "GRUP"},
};

TEST_F(SaltoDesdeErrores, LaLineaConSuNumeroTrasEditarBajoUnFiltro) {
  for (const CasoLinea& c : CASOS_LINEA) {
    SCOPED_TRACE(std::string(c.codigo) + (c.orden ? std::string(" sorted by ") + c.orden : std::string()));
    // One row; an ASSERT ends the row, not the table. The pages' sort
    // fields last as long as the program: each row starts from the first.
    TMarcoDatos::CampoOrdenAsig = "ASIG";
    [&] {
      AbrirConDatos(EscribirEscuela());
      ASSERT_NE(Marco(), nullptr);
      if (c.orden) {
        // The lines page sorted by a column.
        Pagina(PaginaDatos::Asig);
        auto* todas = Hijo<RejillaDatos>("DBGridAsig");
        QHeaderView* h = todas->horizontalHeader();
        const int col = todas->Modelo().ColumnaDe(c.orden);
        ASSERT_GE(col, 0);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2));
        ASSERT_EQ(TMarcoDatos::CampoOrdenAsig, c.orden);
      }
      Pagina(c.pagina);
      if (c.pagina == PaginaDatos::Asig) {
        // The lines page filtered by its combo.
        auto* combo = Hijo<QComboBox>(c.caja);
        combo->setFocus();
        combo->setCurrentIndex(combo->findText(QString::fromUtf8(c.codigo)));
        emit combo->activated(combo->currentIndex());
        ASSERT_TRUE(ventana->DataMod->TablaAsig.Filtrado());
      } else {
        auto* caja = Hijo<QLineEdit>(c.caja);
        const std::string navegador = c.pagina == PaginaDatos::Profes   ? "wwDBNavigator1"
                                      : c.pagina == PaginaDatos::Grupos ? "wwDBNavigator2"
                                                                        : "wwDBNavigator3";
        QTest::mouseClick(Hijo<QToolButton>((navegador + "First").c_str()), Qt::LeftButton);
        for (int i = 0; i < 6 && caja->text() != QString::fromUtf8(c.codigo); ++i)
          QTest::mouseClick(Hijo<QToolButton>((navegador + "Next").c_str()), Qt::LeftButton);
        ASSERT_EQ(caja->text(), QString::fromUtf8(c.codigo));
      }
      // The record's last line gets a group no record has.
      auto* lineas = Hijo<RejillaDatos>(c.rejilla);
      lineas->Modelo().Refrescar();
      ASSERT_GE(lineas->Modelo().rowCount(), 2);
      const int fila = lineas->Modelo().rowCount() - 1;
      lineas->setFocus();
      EscribirEnCelda(lineas, fila, "NHORAS", "3");
      EscribirEnCelda(lineas, fila, "GRUP", "9Z");
      Pagina(PaginaDatos::NomAsg);
      // The entry, and the line it names on the subject-lines page.
      auto* lista = Hijo<RejillaTabla>("gridErrores");
      lista->Modelo().Refrescar();
      const QString inicio = QString::fromUtf8("Grupo desconocido en línea nº ");
      int numero = -1;
      for (int i = 0; i < lista->Modelo().rowCount() && numero < 0; ++i)
        if (lista->Modelo().Texto(i, 0).startsWith(inicio))
          numero = lista->Modelo().Texto(i, 0).mid(inicio.size()).toInt();
      ASSERT_GT(numero, 0);
      SaltarA(inicio + QString::number(numero));
      ASSERT_TRUE(QTest::qWaitFor([&] { return Marco()->PaginaActual() == PaginaDatos::Asig; }, 2000));
      RejillaDatos* vista = Marco()->GridActual();
      ASSERT_NE(vista, nullptr);
      ASSERT_TRUE(vista->currentIndex().isValid());
      EXPECT_EQ(vista->Modelo().Texto(vista->currentIndex().row(), vista->Modelo().ColumnaDe("GRUP")), "9Z");
      EXPECT_EQ(vista->Modelo().Texto(vista->currentIndex().row(), vista->Modelo().ColumnaDe("N")).toInt(), numero);
    }();
    ventana.reset();
  }
  TMarcoDatos::CampoOrdenAsig = "ASIG";
}

// A line whose connection number is out of range (a damaged file): the open
// names the line as the subject-lines page numbers it and offers to open the
// file with that number emptied; "No" opens nothing, "Sí" opens it with the
// number empty and the data set marked as changed, the file on disk as it was.
struct CasoConexion {
  int ncon;
  const char* campo;  // NCON or NCONFLEX
  Respuesta respuesta;
};
const CasoConexion CASOS_CONEXION[] = {
    {1000, "NCON", Respuesta::No},
    {1000, "NCON", Respuesta::Si},
    {-5, "NCON", Respuesta::Si},
    {-5, "NCONFLEX", Respuesta::Si},
};

TEST_F(SaltoDesdeErrores, ConexionFueraDeRangoNombraLaLineaYAbreVaciada) {
  for (const CasoConexion& c : CASOS_CONEXION) {
    SCOPED_TRACE(std::string(c.campo) + " " + std::to_string(c.ncon) + " answered " +
                 std::to_string(static_cast<int>(c.respuesta)));
    [&] {
      // The school with its fifth line (slot 4, MAT 1ºESOB MARÍAPÉREZ, the
      // sixth line on the page by subject) damaged.
      const fs::path sano = EscribirEscuela();
      auto m = std::make_unique<Modelo>();
      ASSERT_TRUE(ReservarMemoria(*m));
      ASSERT_EQ(LeerArchivoDatos(sano, *m).fallo, FalloLectura::Ninguno);
      (std::string(c.campo) == "NCON" ? m->ListaAsig[4].NCon : m->ListaAsig[4].NConFlex) = static_cast<int16_t>(c.ncon);
      const fs::path danado = datos.path() / "DANADO.DAT";
      std::string error;
      ASSERT_TRUE(EscribirArchivoDatos(*m, danado, &error)) << error;
      std::string antes;
      ASSERT_TRUE(files::readFile(danado, antes));
      // Refused by the reader with the line named, as every caller sees it.
      auto leido = std::make_unique<Modelo>();
      ASSERT_TRUE(ReservarMemoria(*leido));
      const ResultadoLectura r = LeerArchivoDatos(danado, *leido);
      EXPECT_EQ(r.fallo, FalloLectura::Incompatible);
      EXPECT_NE(r.detalle.find("línea nº 6 (MAT 1ºESOB MARÍAPÉREZ)"), std::string::npos) << r.detalle;

      dialogos->respuestas = {c.respuesta};
      const std::size_t desde = dialogos->cajas.size();
      AbrirConDatos(danado);
      ASSERT_GT(dialogos->cajas.size(), desde);
      const std::string pregunta = dialogos->cajas[desde].texto.toStdString();
      EXPECT_NE(
          pregunta.find("Línea nº 6 (MAT 1ºESOB MARÍAPÉREZ): nº de conexión" +
                        std::string(std::string(c.campo) == "NCON" ? " " : " flexible ") + std::to_string(c.ncon)),
          std::string::npos)
          << pregunta;
      EXPECT_EQ(dialogos->cajas[desde].botones, Botones::SiNo);
      std::string despues;
      ASSERT_TRUE(files::readFile(danado, despues));
      EXPECT_EQ(despues, antes);
      if (c.respuesta == Respuesta::No) {
        EXPECT_EQ(ventana->Datos.DatosAbiertos, 0);
        return;
      }
      ASSERT_NE(Marco(), nullptr);
      const TAsig& a = ventana->Datos.ListaAsig[4];
      EXPECT_EQ(a.NCon, static_cast<int16_t>(VACIO));
      EXPECT_EQ(a.NConFlex, static_cast<int16_t>(VACIO));
      EXPECT_EQ(ventana->Datos.DatosModificados, 1);
      // The line is the sixth on the subject-lines page, its number empty.
      Pagina(PaginaDatos::Asig);
      auto* lineas = Hijo<RejillaDatos>("DBGridAsig");
      lineas->Modelo().Refrescar();
      ASSERT_EQ(lineas->Modelo().rowCount(), 6);
      EXPECT_EQ(lineas->Modelo().Texto(5, lineas->Modelo().ColumnaDe("PROF")).toStdString(), "MARÍAPÉREZ");
      EXPECT_EQ(lineas->Modelo().Texto(5, lineas->Modelo().ColumnaDe("GRUP")).toStdString(), "1ºESOB");
      EXPECT_EQ(lineas->Modelo().Texto(5, lineas->Modelo().ColumnaDe("N")), "6");
      EXPECT_EQ(lineas->Modelo().Texto(5, lineas->Modelo().ColumnaDe(c.campo)), "");
    }();
    ventana.reset();
  }
}

}  // namespace
}  // namespace vardes::ui::prueba
