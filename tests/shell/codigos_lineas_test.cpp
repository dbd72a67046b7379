// What the data frame's edits of codes and lines do to the rest of the data
// set, driven in the main window with the mouse and the keyboard on a school
// of six days of nine periods whose codes are prefixes of one another:
// - a code typed over another record's code, or cleared, is refused as it is
//   typed; a record's lines stay its own, in memory and in the file saved;
// - a double click on the error list opens the row the entry names, whatever
//   sort, renumbering or refresh came between;
// - an edit of a placed line keeps the placement that still holds or takes
//   the sessions off and names them, so that the file saved next has no
//   session the line no longer makes.
#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest/QTest>
#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "core/archivo_datos.h"
#include "core/busquedas.h"
#include "core/colocacion.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/rejilla_datos.h"
#include "platform/text.h"
#include "platform/ui/rejilla_tabla.h"
#include "solution/estadisticas.h"
#include "solution/ui/marco_soluc.h"
#include "solution/vistas.h"
#include "tables/modulo.h"
#include "tests/core/claves_prueba.h"
#include "tests/entry/prueba_comprobacion.h"
#include "tests/entry/ui/prueba_rejilla.h"
#include "tests/shell/prueba_lineas.h"
#include "tests/shell/prueba_marco.h"
#include "tests/shell/prueba_ventana.h"
#include "tests/support/esperar.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

std::string Utf8(std::string_view cp1252) {
  return text::cp1252ToUtf8(text::trimRight(cp1252));
}
std::string Cp(const char* utf8) {
  return text::utf8ToCp1252(utf8);
}

// The lines of the school: subject, group, teacher, room, pattern, and the
// hour (0-based) at which each of its sessions stands, one a day from Monday
// on; a negative hour leaves the line unplaced. Two lines share each hour
// without sharing a group, a teacher or a room.
struct LineaEscuela {
  const char* asig;
  const char* grup;
  const char* prof;
  const char* aula;
  const char* sesi;
  int hora;
  const char* aula2 = "";  // a second room
};
const LineaEscuela LINEAS[] = {
    {"MAT", "10", "ANA", "A1", "111", 0},   {"LEN", "102", "ANABELLOPE", "A101", "11", 0},
    {"LEN", "10", "ANAB", "A10", "11", 1},  {"MAT", "103", "ANA", "A1", "11", 1},
    {"MAT", "102", "ANAB", "A10", "11", 2}, {"GEOGRAFÍAG", "103", "ANABELLOPE", "A101", "11", 2},
    {"LEN", "103", "ANAB", "A10", "11", 3},
};

class EdicionesMarco : public VentanaMarco {
 protected:
  // Types a text key by key into the widget with the focus; fails when none has it.
  static void Teclear(const QString& texto) { ASSERT_TRUE(prueba::Teclear(texto)); }
  void TearDown() override {
    VentanaPrueba::TearDown();
    TMainForm::FabricaMarcoSoluc = nullptr;
  }

  // The school, placed, with `extra` lines after those above (unplaced).
  fs::path EscribirEscuela(const std::vector<LineaEscuela>& extra = {}) {
    auto m = vardes::prueba::ModeloBase(0, 0, 0, 6, 9);
    vardes::prueba::AnadirNomAsg(*m, Cp("GEOGRAFÍAG").c_str());
    text::copyToField(m->ListaNomAsg[0].Nombre, Cp("Matemáticas"));
    text::copyToField(m->ListaNomAsg[1].Nombre, Cp("Lengua castellana"));
    text::copyToField(m->ListaNomAsg[2].Nombre, Cp("Geografía e historia"));
    const char* grupos[] = {"10", "102", "103"};
    for (int i = 0; i < 3; ++i) {
      TRecurso& g = m->ListaGrupos[vardes::prueba::AnadirRecurso(*m, TipoRecurso::Grupo, grupos[i])];
      vardes::prueba::DatosGrupo(g, "ESO", "1", std::string(1, static_cast<char>('A' + i)).c_str());
      text::copyToField(g.Descrip(), LON_NOMBRE, Cp("Educación secundaria"));
    }
    const char* profes[][2] = {{"ANA", "Ana Núñez"}, {"ANAB", "Ana Belén Ibáñez"}, {"ANABELLOPE", "Anabel López"}};
    for (const auto& p : profes) {
      TRecurso& r = m->ListaProfes[vardes::prueba::AnadirRecurso(*m, TipoRecurso::Profe, p[0])];
      text::copyToField(r.Nombre, Cp(p[1]));
      text::copyToField(r.Depart, Cp("Matemáticas"));
    }
    const char* aulas[][2] = {{"A1", "Aula de música"}, {"A10", "Aula 10"}, {"A101", "Laboratorio de química"}};
    for (const auto& a : aulas)
      text::copyToField(m->ListaAulas[vardes::prueba::AnadirRecurso(*m, TipoRecurso::Aula, a[0])].Nombre, Cp(a[1]));
    for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula})
      for (int i = 0; i < m->NumRecursos(t); ++i) std::memset(m->Lista(t)[i].Cuadro, '.', MAX_CELDAS);
    std::vector<LineaEscuela> lineas(std::begin(LINEAS), std::end(LINEAS));
    lineas.insert(lineas.end(), extra.begin(), extra.end());
    std::vector<std::string> textos;
    textos.reserve(lineas.size() * 2);
    for (const LineaEscuela& l : lineas) {
      vardes::prueba::DatosLinea d;
      textos.push_back(Cp(l.asig));
      d.asig = textos.back().c_str();
      d.grup = l.grup;
      d.prof = l.prof;
      d.aula = l.aula;
      textos.push_back(std::to_string(std::strlen(l.sesi)));
      d.nhoras = textos.back().c_str();
      d.sesi = l.sesi;
      text::copyToField(m->ListaAsig[vardes::prueba::NuevaLinea(*m, d)].Aula[1], l.aula2);
    }
    m->ListaNomAsg[1].Pond = static_cast<int8_t>(pondLen);
    m->PrGrAs = 1;
    Preparacion p;
    TrabajoNumeracion t;
    EXPECT_EQ(vardes::prueba::Preparar(*m, p, t), 1);
    std::map<int, int> puestas;
    for (int s = 0; s <= m->UltimaSesion; ++s) {
      const TSesion& x = m->ListaSesiones[s];
      if (!SesionReal(x) || lineas[static_cast<std::size_t>(x.IndAsig)].hora < 0) continue;
      const int dia = puestas[x.IndAsig]++;
      EXPECT_EQ(PonerSesion(*m, s, (dia * m->Horas + lineas[static_cast<std::size_t>(x.IndAsig)].hora) * 2), 1);
    }
    m->HaySolucion = 1;
    const fs::path archivo = datos.path() / "ESCUELA.DAT";
    std::string error;
    EXPECT_TRUE(EscribirArchivoDatos(*m, archivo, &error)) << error;
    return archivo;
  }
  // The window of 1280 x 800 on the school.
  void AbrirEscuela(const std::vector<LineaEscuela>& extra = {}) { AbrirConDatos(EscribirEscuela(extra)); }
  static void Clic(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    QApplication::processEvents();
  }
  // A click on a grid's column title.
  static void ClicTitulo(RejillaDatos* r, const std::string& campo) {
    QHeaderView* h = r->horizontalHeader();
    const int c = r->Modelo().ColumnaDe(campo);
    ASSERT_GE(c, 0) << campo;
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
    QApplication::processEvents();
  }
  // The message boxes shown since `desde`.
  std::vector<std::string> Mensajes(std::size_t desde = 0) const {
    std::vector<std::string> v;
    for (std::size_t i = desde; i < dialogos->cajas.size(); ++i) v.push_back(dialogos->cajas[i].texto.toStdString());
    return v;
  }
  // The data set as its file keeps it, its lines resolved.
  std::unique_ptr<Modelo> Releer() { return ReleerDatos(datos.path() / "ESCUELA.DAT"); }
  // Codes by slot, and the codes each line names.
  static std::vector<std::string> Codigos(const Modelo& m) {
    std::vector<std::string> v;
    for (TipoRecurso t : {TipoRecurso::Profe, TipoRecurso::Grupo, TipoRecurso::Aula})
      for (int i = 0; i < m.NumRecursos(t); ++i) v.push_back(Utf8(text::fieldView(m.Lista(t)[i].Abrev)));
    for (int i = 0; i < m.NumAsig; ++i) {
      const TAsig& a = m.ListaAsig[i];
      if (a.Id == VACIO) continue;
      std::string s =
          Utf8(text::fieldView(a.Asig)) + " " + Utf8(text::fieldView(a.Grup)) + " " + Utf8(text::fieldView(a.Prof));
      for (const auto& aula : a.Aula) s += " " + Utf8(text::fieldView(aula));
      v.push_back(s + " " + Utf8(text::fieldView(a.Sesi)));
    }
    return v;
  }
  // Every placed session stands where its line says; each line has as many
  // sessions as its pattern makes. Returns what disagrees.
  static std::vector<std::string> Desacuerdos(const Modelo& m) { return DesacuerdosLineas(m); }
  // The start cells of a line's placed sessions.
  static std::multiset<int> Inicios(const Modelo& m, int linea) { return IniciosDeLinea(m, linea); }
  // The first row of a grid whose fields hold these texts; -1 when none.
  static int Fila(RejillaDatos* r, std::initializer_list<std::pair<const char*, const char*>> campos) {
    r->Modelo().Refrescar();
    for (int i = 0; i < r->Modelo().rowCount(); ++i) {
      bool si = true;
      for (const auto& [campo, texto] : campos)
        si = si && r->Modelo().Texto(i, r->Modelo().ColumnaDe(campo)) == QString::fromUtf8(texto);
      if (si) return i;
    }
    return -1;
  }
  test::TempDir datos;
  int pondLen = 1;  // the weight of the subject LEN
};

// ---------------------------------------------------------------- codes

struct PaginaCodigo {
  TipoRecurso tipo;
  PaginaDatos pagina;
  const char* caja;       // the code box
  const char* navegador;  // the record navigator
  const char* insertar;   // its button for a new record
  const char* rejilla;    // the record's lines
  const char* propio;     // the first record's code
  const char* otro;       // the next record's code, which the first one's is a prefix of
  const char* libre;      // a code no record has
};
const PaginaCodigo PAGINAS_CODIGO[] = {
    {TipoRecurso::Profe, PaginaDatos::Profes, "wwDBEditAbrevProf", "wwDBNavigator1", "wwDBNavigator1Insert",
     "DBGridAsigProf", "ANA", "ANAB", "ANAÑEZNUÑO"},
    {TipoRecurso::Grupo, PaginaDatos::Grupos, "wwDBEditAbrevGrup", "wwDBNavigator2", "wwNavButton7", "DBGridAsigGrup",
     "10", "102", "1ºESOÁÉÍÓ"},
    {TipoRecurso::Aula, PaginaDatos::Aulas, "wwDBEditAbrevAula", "wwDBNavigator3", "wwNavButton21", "DBGridAsigAula",
     "A1", "A10", "AULAMÚSICA"},
};

// How a typed code leaves its box: Tab, Enter, the navigator's next record,
// another page's tab, "Salvar datos" with the text still in the box.
enum class Salida { Tab, Intro, Siguiente, OtraPagina, Salvar };
// What is typed, then typed back: the next record's code; nothing; a free
// code (which the record takes, with exactly its lines).
enum class Tecleo { CodigoDeOtro, Vacio, Libre };

TEST_F(EdicionesMarco, CodigoDeOtroRegistro) {
  for (const PaginaCodigo& p : PAGINAS_CODIGO)
    for (Salida salida : {Salida::Tab, Salida::Intro, Salida::Siguiente, Salida::OtraPagina, Salida::Salvar})
      for (Tecleo tecleo : {Tecleo::CodigoDeOtro, Tecleo::Vacio, Tecleo::Libre}) {
        const std::string caso = std::string(p.propio) + " exit " + std::to_string(static_cast<int>(salida)) +
                                 " typed " + std::to_string(static_cast<int>(tecleo));
        SCOPED_TRACE(caso);
        // With a line of two rooms, unplaced.
        AbrirEscuela({{"LEN", "10", "ANA", "A1", "1", -1, "A10"}});
        ASSERT_NE(Marco(), nullptr);
        const std::vector<std::string> original = Codigos(ventana->Datos);
        const int slot = 0;
        auto codigoDelRegistro = [&] { return Utf8(text::fieldView(ventana->Datos.Lista(p.tipo)[slot].Abrev)); };
        auto lineasCon = [&](const std::string& codigo) {
          int n = 0;
          for (int i = 0; i < ventana->Datos.NumAsig; ++i) {
            const TAsig& a = ventana->Datos.ListaAsig[i];
            const char* campo = p.tipo == TipoRecurso::Profe ? a.Prof : p.tipo == TipoRecurso::Grupo ? a.Grup : nullptr;
            if (campo)
              n += Utf8(text::fieldView(campo, LON_ABREV)) == codigo ? 1 : 0;
            else
              for (const auto& aula : a.Aula) n += Utf8(text::fieldView(aula)) == codigo ? 1 : 0;
          }
          return n;
        };
        const int propias = lineasCon(p.propio), ajenas = lineasCon(p.otro);
        ASSERT_GT(propias, 0);
        Pagina(p.pagina);
        QTest::mouseClick(Hijo<QToolButton>((std::string(p.navegador) + "First").c_str()), Qt::LeftButton);
        auto* caja = Hijo<QLineEdit>(p.caja);
        auto teclear = [&](const QString& texto) {
          Clic(caja);
          caja->selectAll();
          if (texto.isEmpty())
            QTest::keyClick(caja, Qt::Key_Delete);
          else
            Teclear(texto);
          switch (salida) {
            case Salida::Tab:
              QTest::keyClick(caja, Qt::Key_Tab);
              break;
            case Salida::Intro:
              QTest::keyClick(caja, Qt::Key_Return);
              break;
            case Salida::Siguiente:
              QTest::mouseClick(Hijo<QToolButton>((std::string(p.navegador) + "Next").c_str()), Qt::LeftButton);
              QTest::mouseClick(Hijo<QToolButton>((std::string(p.navegador) + "Prior").c_str()), Qt::LeftButton);
              break;
            case Salida::OtraPagina:
              Pagina(PaginaDatos::NomAsg);
              Pagina(p.pagina);
              break;
            case Salida::Salvar:
              Accion("MSalvarDatos")->trigger();
              break;
          }
          QApplication::processEvents();
        };
        const std::size_t mensajes = dialogos->cajas.size();
        const QString tecleado = tecleo == Tecleo::CodigoDeOtro ? QString::fromUtf8(p.otro)
                                 : tecleo == Tecleo::Vacio      ? QString()
                                                                : QString::fromUtf8(p.libre);
        teclear(tecleado);
        if (tecleo == Tecleo::Libre) {
          // A free code is taken: exactly the record's lines follow it, the
          // room wherever it stands among a line's rooms.
          EXPECT_EQ(codigoDelRegistro(), p.libre);
          EXPECT_EQ(lineasCon(p.libre), propias);
          EXPECT_EQ(lineasCon(p.propio), 0);
          EXPECT_EQ(lineasCon(p.otro), ajenas);
          EXPECT_EQ(Mensajes(mensajes), std::vector<std::string>{});
        } else {
          // Refused as it is typed, naming why; the box shows the record's
          // own code again and nothing moved.
          EXPECT_EQ(codigoDelRegistro(), p.propio);
          EXPECT_EQ(caja->text().toStdString(), p.propio);
          EXPECT_EQ(lineasCon(p.propio), propias);
          EXPECT_EQ(lineasCon(p.otro), ajenas);
          const std::vector<std::string> vistos = Mensajes(mensajes);
          ASSERT_FALSE(vistos.empty());
          const std::string esperado = tecleo == Tecleo::CodigoDeOtro
                                           ? "El código «" + std::string(p.otro) + "» ya lo tiene"
                                           : std::string("no puede quedar sin código");
          EXPECT_NE(vistos.front().find(esperado), std::string::npos) << vistos.front();
          EXPECT_NE(vistos.front().find(std::string("El código sigue siendo «") + p.propio + "»"), std::string::npos)
              << vistos.front();
        }
        // Typed back.
        teclear(QString::fromUtf8(p.propio));
        EXPECT_EQ(Codigos(ventana->Datos), original);
        EXPECT_EQ(Desacuerdos(ventana->Datos), std::vector<std::string>{});
        // The lines shown under the record are its own (the room's: those of
        // which it is the only room).
        auto* lineas = Hijo<RejillaDatos>(p.rejilla);
        lineas->Modelo().Refrescar();
        EXPECT_EQ(lineas->Modelo().rowCount(), p.tipo == TipoRecurso::Aula ? propias - 1 : propias);
        // Saved and read again: the same records and lines, the sessions
        // where the lines say.
        Accion("MSalvarDatos")->trigger();
        QApplication::processEvents();
        auto leido = Releer();
        EXPECT_EQ(Codigos(*leido), original);
        EXPECT_EQ(Desacuerdos(*leido), std::vector<std::string>{});
        ventana.reset();
      }
  // A new record named with another record's code is refused the same way;
  // a free code names it.
  for (const PaginaCodigo& p : PAGINAS_CODIGO) {
    SCOPED_TRACE(std::string("new record beside ") + p.propio);
    AbrirEscuela();
    ASSERT_NE(Marco(), nullptr);
    Pagina(p.pagina);
    QTest::mouseClick(Hijo<QToolButton>(p.insertar), Qt::LeftButton);
    QApplication::processEvents();
    Modelo& m = ventana->Datos;
    TDataMod& dm = *ventana->DataMod;
    TablaDatos& registros = p.tipo == TipoRecurso::Profe   ? dm.TablaProf
                            : p.tipo == TipoRecurso::Grupo ? dm.TablaGrup
                                                           : dm.TablaAula;
    const int nuevo = static_cast<int>(registros->row().asInt("ID"));
    ASSERT_GE(nuevo, 3);
    const std::string propuesto = Utf8(text::fieldView(m.Lista(p.tipo)[nuevo].Abrev));
    auto* caja = Hijo<QLineEdit>(p.caja);
    const std::size_t mensajes = dialogos->cajas.size();
    for (const char* codigo : {p.otro, p.libre}) {
      Clic(caja);
      caja->selectAll();
      Teclear(QString::fromUtf8(codigo));
      QTest::keyClick(caja, Qt::Key_Tab);
      QApplication::processEvents();
    }
    const std::vector<std::string> vistos = Mensajes(mensajes);
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_NE(vistos[0].find("El código «" + std::string(p.otro) + "» ya lo tiene"), std::string::npos) << vistos[0];
    EXPECT_NE(vistos[0].find("El código sigue siendo «" + propuesto + "»"), std::string::npos) << vistos[0];
    EXPECT_EQ(Utf8(text::fieldView(m.Lista(p.tipo)[nuevo].Abrev)), p.libre);
    EXPECT_EQ(Utf8(text::fieldView(m.Lista(p.tipo)[1].Abrev)), p.otro);
    ventana.reset();
  }
}

// A code typed over a free one: the solution frame's page of that kind, shown
// beside the data, names the record by its new code at once.
TEST_F(EdicionesMarco, CodigoDeOtroRegistroEnLaSolucion) {
  for (const PaginaCodigo& p : PAGINAS_CODIGO) {
    SCOPED_TRACE(p.propio);
    AbrirEscuela();
    ASSERT_NE(Marco(), nullptr);
    QTest::mouseClick(Hijo<QAbstractButton>("SBLayout1"), Qt::LeftButton);
    QApplication::processEvents();
    auto* s = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data());
    ASSERT_NE(s, nullptr);
    const int vista = p.tipo == TipoRecurso::Profe   ? VISTA_PROFE
                      : p.tipo == TipoRecurso::Grupo ? VISTA_GRUPO
                                                     : VISTA_AULA;
    QTabBar* pestanas = s->PageControl->tabBar();
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(vista - 1).center());
    QApplication::processEvents();
    Pagina(p.pagina);
    QTest::mouseClick(Hijo<QToolButton>((std::string(p.navegador) + "First").c_str()), Qt::LeftButton);
    QApplication::processEvents();
    QLabel* etiqueta = nullptr;
    for (QLabel* l : s->PageControl->widget(vista - 1)->findChildren<QLabel*>())
      if (l->objectName().startsWith("labEntidad")) etiqueta = l;
    ASSERT_NE(etiqueta, nullptr);
    ASSERT_TRUE(etiqueta->text().startsWith(QString::fromUtf8(p.propio) + " ")) << etiqueta->text().toStdString();
    auto* caja = Hijo<QLineEdit>(p.caja);
    Clic(caja);
    caja->selectAll();
    Teclear(QString::fromUtf8(p.libre));
    QTest::keyClick(caja, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(etiqueta->text().startsWith(QString::fromUtf8(p.libre))) << etiqueta->text().toStdString();
    ventana.reset();
  }
}

// ---------------------------------------------------------------- the error list

// What comes between the check that listed a fault and the double click on
// its entry.
enum class Entre {
  OrdenarYSalir,    // the page's lines sorted by "Prof." (title click), then the page left
  SuprimirEncima,   // sorted on the page, then the first row deleted: the rows numbered again
  InsertarEncima,   // sorted on the page, then a row inserted on the first: the rows numbered again
  VolverDeSolucion  // sorted and left, then the solution side and the data side again
};
struct CasoErrores {
  PaginaDatos pagina;   // where it happens
  const char* rejilla;  // the page's grid
  Entre entre;
  const char* titulo;   // the title clicked
  const char* entrada;  // the start of the entry's text
  PaginaDatos destino;  // the page of the faulty row
  const char* campo;    // a field of the faulty row and its text there
  const char* valor;
};
const CasoErrores CASOS_ERRORES[] = {
    {PaginaDatos::Profes, "DBGridAsigProf", Entre::OrdenarYSalir, "PROF", "Grupo desconocido", PaginaDatos::Asig,
     "GRUP", "9Z"},
    {PaginaDatos::Grupos, "DBGridAsigGrup", Entre::OrdenarYSalir, "PROF", "Grupo desconocido", PaginaDatos::Asig,
     "GRUP", "9Z"},
    {PaginaDatos::Aulas, "DBGridAsigAula", Entre::OrdenarYSalir, "PROF", "Grupo desconocido", PaginaDatos::Asig, "GRUP",
     "9Z"},
    {PaginaDatos::Asig, "DBGridAsig", Entre::SuprimirEncima, "PROF", "Grupo desconocido", PaginaDatos::Asig, "GRUP",
     "9Z"},
    {PaginaDatos::NomAsg, "DBGridNomAsg", Entre::InsertarEncima, "NOMBRE", "Ponderación errónea", PaginaDatos::NomAsg,
     "ABREV", "LEN"},
    {PaginaDatos::Profes, "DBGridAsigProf", Entre::VolverDeSolucion, "PROF", "Grupo desconocido", PaginaDatos::Asig,
     "GRUP", "9Z"},
};

TEST_F(EdicionesMarco, ErroresTrasOrdenar) {
  for (const CasoErrores& c : CASOS_ERRORES) {
    const std::string caso = std::string(c.rejilla) + " " + std::to_string(static_cast<int>(c.entre));
    SCOPED_TRACE(caso);
    // A line of a group that does not exist, and a subject of weight 9.
    pondLen = 9;
    AbrirEscuela({{"MAT", "9Z", "ANA", "A1", "1", -1}});
    ASSERT_NE(Marco(), nullptr);
    TDataMod& dm = *ventana->DataMod;
    // The pages committed once: their checks list the faults.
    Pagina(PaginaDatos::Asig);
    Pagina(c.pagina == PaginaDatos::NomAsg ? PaginaDatos::Grupos : PaginaDatos::NomAsg);
    Pagina(c.pagina);
    auto* rejilla = Hijo<RejillaDatos>(c.rejilla);
    switch (c.entre) {
      case Entre::OrdenarYSalir:
        ClicTitulo(rejilla, c.titulo);
        Pagina(PaginaDatos::NomAsg);
        break;
      case Entre::SuprimirEncima:
      case Entre::InsertarEncima: {
        ClicTitulo(rejilla, c.titulo);
        rejilla->Modelo().Refrescar();
        const QModelIndex primera = rejilla->Modelo().index(0, 1);
        QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, rejilla->visualRect(primera).center());
        QApplication::processEvents();
        Accion(c.entre == Entre::SuprimirEncima ? "MSuprimirLinea" : "MInsertar")->trigger();
        QApplication::processEvents();
        break;
      }
      case Entre::VolverDeSolucion:
        ClicTitulo(rejilla, c.titulo);
        Pagina(PaginaDatos::NomAsg);
        QTest::mouseClick(Hijo<QAbstractButton>("SBLayout1"), Qt::LeftButton);
        QApplication::processEvents();
        if (QWidget* s = ventana->ListaMarcoSoluc[0].data()) Clic(s);
        Pagina(PaginaDatos::NomAsg);
        break;
    }
    // The entry, double-clicked as the user does.
    auto* lista = Hijo<RejillaTabla>("gridErrores");
    lista->Modelo().Refrescar();
    int fila = -1;
    for (int i = 0; i < lista->Modelo().rowCount() && fila < 0; ++i)
      if (lista->Modelo().Texto(i, 0).startsWith(QString::fromUtf8(c.entrada))) fila = i;
    ASSERT_GE(fila, 0) << "no entry " << c.entrada;
    ASSERT_TRUE(lista->isEnabled());
    Marco()->AjustarPanelErrores(true);
    const QModelIndex entrada = lista->Modelo().index(fila, 0);
    lista->scrollTo(entrada);
    lista->setCurrentIndex(entrada);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(entrada).center());
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(entrada).center());
    QApplication::processEvents();
    EXPECT_EQ(Marco()->PaginaActual(), c.destino);
    TablaDatos& tabla = c.destino == PaginaDatos::Asig ? dm.TablaAsig : dm.TablaNomAsg;
    EXPECT_EQ(Utf8(tabla->row().asString(c.campo)), c.valor);
    RejillaDatos* vista = Marco()->GridActual();
    ASSERT_NE(vista, nullptr);
    ASSERT_TRUE(vista->currentIndex().isValid());
    EXPECT_EQ(vista->Modelo().Texto(vista->currentIndex().row(), vista->Modelo().ColumnaDe(c.campo)).toStdString(),
              c.valor);
    ventana.reset();
  }
}

// ---------------------------------------------------------------- placed lines

// Where the line is edited: a cell of the subject-lines page, a cell of its
// teacher's or its group's lines on their pages, the editors of the cross
// table, "Reemplazar todo" of the find window on the lines' column.
enum class Camino { Lineas, LineasDelProfesor, LineasDelGrupo, CuadroPGA, ReemplazarTodo };
struct CasoColocada {
  const char* campo;
  const char* valor;
  Camino camino;
  // The days (0 Monday) whose session of the line keeps its first hour; the
  // rest are taken off and named.
  std::vector<int> siguen;
  std::vector<int> quitadas;
  // What the warning about the rules the timetable now breaks says, when
  // there is one.
  const char* aviso = nullptr;
};
// The line MAT 10 ANA A1 "111" has a session at the first hour of Monday,
// Tuesday and Wednesday; LEN 102 ANABELLOPE A101 "11" shares Monday's and
// Tuesday's; MAT 103 ANA "11" stands on Monday and Tuesday too, so the line
// moved into group 103 gives it MAT twice on those days.
const CasoColocada CASOS_COLOCADA[] = {
    {"PROF", "ANAB", Camino::Lineas, {0, 1, 2}, {}},
    {"PROF", "ANABELLOPE", Camino::Lineas, {2}, {0, 1}},
    {"GRUP", "103", Camino::Lineas, {0, 1, 2}, {}, "la asignatura MAT ya existe en ese día en el grupo 103"},
    {"GRUP", "102", Camino::Lineas, {2}, {0, 1}},
    {"AULA0", "A10", Camino::Lineas, {0, 1, 2}, {}},
    {"AULA0", "A101", Camino::Lineas, {2}, {0, 1}},
    {"SESI", "11", Camino::Lineas, {0, 1}, {}},
    {"SESI", "3", Camino::Lineas, {}, {0, 1, 2}},
    {"PROF", "ANABELLOPE", Camino::LineasDelProfesor, {2}, {0, 1}},
    {"PROF", "ANABELLOPE", Camino::LineasDelGrupo, {2}, {0, 1}},
    {"SESI", "3", Camino::CuadroPGA, {}, {0, 1, 2}},
    {"SESI", "3", Camino::ReemplazarTodo, {}, {0, 1, 2}},
};

TEST_F(EdicionesMarco, LineaColocadaEditada) {
  for (const CasoColocada& c : CASOS_COLOCADA) {
    const std::string caso =
        std::string(c.campo) + "=" + c.valor + " road " + std::to_string(static_cast<int>(c.camino));
    SCOPED_TRACE(caso);
    AbrirEscuela();
    ASSERT_NE(Marco(), nullptr);
    Modelo& m = ventana->Datos;
    const int horas = m.Horas;
    auto celda = [&](int dia) { return dia * horas * 2; };
    std::vector<std::multiset<int>> antes;
    for (int l = 0; l < m.NumAsig; ++l) antes.push_back(Inicios(m, l));
    ASSERT_EQ(antes[0], (std::multiset<int>{celda(0), celda(1), celda(2)}));
    std::size_t mensajes = dialogos->cajas.size();
    switch (c.camino) {
      case Camino::Lineas: {
        Pagina(PaginaDatos::Asig);
        auto* r = Hijo<RejillaDatos>("DBGridAsig");
        const int fila = Fila(r, {{"ASIG", "MAT"}, {"GRUP", "10"}, {"PROF", "ANA"}});
        ASSERT_GE(fila, 0);
        EscribirEnCelda(r, fila, c.campo, QString::fromUtf8(c.valor));
        break;
      }
      case Camino::LineasDelProfesor: {
        Pagina(PaginaDatos::Profes);
        QTest::mouseClick(Hijo<QToolButton>("wwDBNavigator1First"), Qt::LeftButton);
        auto* r = Hijo<RejillaDatos>("DBGridAsigProf");
        const int fila = Fila(r, {{"ASIG", "MAT"}, {"GRUP", "10"}});
        ASSERT_GE(fila, 0);
        EscribirEnCelda(r, fila, c.campo, QString::fromUtf8(c.valor));
        break;
      }
      case Camino::LineasDelGrupo: {
        Pagina(PaginaDatos::Grupos);
        QTest::mouseClick(Hijo<QToolButton>("wwDBNavigator2First"), Qt::LeftButton);
        auto* r = Hijo<RejillaDatos>("DBGridAsigGrup");
        const int fila = Fila(r, {{"ASIG", "MAT"}, {"PROF", "ANA"}});
        ASSERT_GE(fila, 0);
        EscribirEnCelda(r, fila, c.campo, QString::fromUtf8(c.valor));
        break;
      }
      case Camino::ReemplazarTodo: {
        // Only the edited line has this pattern.
        Pagina(PaginaDatos::Asig);
        auto* r = Hijo<RejillaDatos>("DBGridAsig");
        const int fila = Fila(r, {{"ASIG", "MAT"}, {"GRUP", "10"}, {"PROF", "ANA"}});
        ASSERT_GE(fila, 0);
        const QModelIndex donde = r->Modelo().index(fila, r->Modelo().ColumnaDe(c.campo));
        QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, r->visualRect(donde).center());
        QApplication::processEvents();
        Accion("MBuscar")->trigger();
        TFormBuscar* buscar = Marco()->FormBuscar();
        ASSERT_NE(buscar, nullptr);
        buscar->findChild<QLineEdit*>("TextoBuscar")->setText(r->Modelo().Texto(fila, r->Modelo().ColumnaDe(c.campo)));
        buscar->findChild<QLineEdit*>("TextoReemplazar")->setText(QString::fromUtf8(c.valor));
        dialogos->respuestas = {Respuesta::Si};
        Clic(buscar->findChild<QPushButton*>("BReemplazaTodo"));
        // The question before the replace is no message about the sessions.
        ASSERT_GT(dialogos->cajas.size(), mensajes);
        EXPECT_TRUE(dialogos->cajas[mensajes].texto.startsWith("Se va a sustituir"))
            << dialogos->cajas[mensajes].texto.toStdString();
        ++mensajes;
        buscar->close();
        break;
      }
      case Camino::CuadroPGA: {
        Pagina(PaginaDatos::PGA);
        auto* tabla = Hijo<QAbstractItemView>("OvcTablePGA");
        // Teachers in rows, groups in columns: ANA's cell of group 10.
        QTest::mouseClick(tabla->viewport(), Qt::LeftButton, {},
                          tabla->visualRect(tabla->model()->index(0, 0)).center());
        QApplication::processEvents();
        auto* editor = Hijo<QLineEdit>("EdSesion");
        ASSERT_EQ(editor->text(), "111");
        Clic(editor);
        editor->selectAll();
        Teclear(QString::fromUtf8(c.valor));
        QTest::keyClick(editor, Qt::Key_Tab);
        QApplication::processEvents();
        break;
      }
    }
    // At once: the line's sessions where the edit lets them stay, those of
    // every other line where they were, nothing that disagrees.
    std::multiset<int> siguen;
    for (int d : c.siguen) siguen.insert(celda(d));
    EXPECT_EQ(Inicios(m, 0), siguen);
    for (int l = 1; l < m.NumAsig; ++l) EXPECT_EQ(Inicios(m, l), antes[static_cast<std::size_t>(l)]) << "line " << l;
    EXPECT_EQ(Desacuerdos(m), std::vector<std::string>{});
    // What was taken off is named, day by day.
    std::vector<std::string> vistos = Mensajes(mensajes), avisos;
    for (auto it = vistos.begin(); it != vistos.end();)
      if (it->find("quedan incumpliendo") != std::string::npos) {
        avisos.push_back(*it);
        it = vistos.erase(it);
      } else {
        ++it;
      }
    EXPECT_EQ(avisos.size(), c.aviso ? 1u : 0u);
    for (const std::string& a : avisos) EXPECT_NE(a.find(c.aviso ? c.aviso : "?"), std::string::npos) << a;
    if (c.quitadas.empty()) {
      EXPECT_EQ(vistos, std::vector<std::string>{});
    } else {
      ASSERT_EQ(vistos.size(), 1u);
      EXPECT_NE(vistos[0].find("Se han quitado algunas sesiones"), std::string::npos) << vistos[0];
      EXPECT_NE(vistos[0].find(NombreLinea(m, 0)), std::string::npos) << vistos[0];
      for (int d = 0; d < 6; ++d) {
        const std::string dia = Utf8(text::fieldView(ventana->Config.NombresDias[d])) + " (1.0)";
        const bool quitada = std::find(c.quitadas.begin(), c.quitadas.end(), d) != c.quitadas.end();
        EXPECT_EQ(vistos[0].find(dia) != std::string::npos, quitada) << dia << " in " << vistos[0];
      }
    }
    // Saved at once and read again: the same.
    Accion("MSalvarDatos")->trigger();
    QApplication::processEvents();
    auto leido = Releer();
    const TAsig& linea = leido->ListaAsig[0];
    const std::string campo = c.campo;
    EXPECT_EQ(Utf8(campo == "PROF"   ? text::fieldView(linea.Prof)
                   : campo == "GRUP" ? text::fieldView(linea.Grup)
                   : campo == "SESI" ? text::fieldView(linea.Sesi)
                                     : text::fieldView(linea.Aula[0])),
              c.valor);
    EXPECT_EQ(Inicios(*leido, 0), siguen);
    for (int l = 1; l < leido->NumAsig; ++l)
      EXPECT_EQ(Inicios(*leido, l), antes[static_cast<std::size_t>(l)]) << "line " << l;
    EXPECT_EQ(Desacuerdos(*leido), std::vector<std::string>{});
    ventana.reset();
  }
}

// ---------------------------------------------------------------- smaller points

// "Duplicar línea" from the Edit menu and from the frame's popup, on the
// first and on a later line of the subject-lines page and of a teacher's lines:
// the two copies stand where the line stood and the grid numbers its rows
// 1, 2, 3 ... at once.
TEST_F(EdicionesMarco, DuplicarLineaNumeraSeguido) {
  enum class Orden { Menu, Popup };
  for (const char* nombre : {"DBGridAsig", "DBGridAsigProf"})
    for (int fila : {0, 1})
      for (Orden orden : {Orden::Menu, Orden::Popup}) {
        const std::string caso = std::string(nombre) + " row " + std::to_string(fila) + " command " +
                                 std::to_string(static_cast<int>(orden));
        SCOPED_TRACE(caso);
        AbrirEscuela();
        ASSERT_NE(Marco(), nullptr);
        Pagina(std::string(nombre) == "DBGridAsig" ? PaginaDatos::Asig : PaginaDatos::Profes);
        auto* r = Hijo<RejillaDatos>(nombre);
        r->Modelo().Refrescar();
        ASSERT_GT(r->Modelo().rowCount(), fila);
        auto texto = [&](int i) {
          QString t;
          for (const char* campo : {"ASIG", "GRUP", "PROF", "AULA0"})
            t += r->Modelo().Texto(i, r->Modelo().ColumnaDe(campo)) + " ";
          return t.toStdString();
        };
        std::vector<std::string> antes;
        for (int i = 0; i < r->Modelo().rowCount(); ++i) antes.push_back(texto(i));
        QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, r->visualRect(r->Modelo().index(fila, 1)).center());
        QApplication::processEvents();
        switch (orden) {
          case Orden::Menu:
            Accion("MDuplicarLinea")->trigger();
            break;
          case Orden::Popup:
            for (QAction* a : Hijo<QMenu>("PopupMenu1")->actions())
              if (a->objectName() == "MDuplicarLinea") a->trigger();
            break;
        }
        QApplication::processEvents();
        std::vector<std::string> esperadas = antes;
        esperadas.insert(esperadas.begin() + fila, antes[static_cast<std::size_t>(fila)]);
        std::vector<std::string> despues;
        for (int i = 0; i < r->Modelo().rowCount(); ++i) {
          despues.push_back(texto(i));
          EXPECT_EQ(r->Modelo().Texto(i, r->Modelo().ColumnaDe("N")).toStdString(), std::to_string(i + 1)) << i;
        }
        EXPECT_EQ(despues, esperadas);
        ventana.reset();
      }
}

// Ctrl+Shift+Tab with the focus in a grid's cell goes to the page before, as
// a keyboard on a Windows desktop reports it (Backtab with Ctrl and Shift)
// and as an X server does (Backtab with Ctrl: the Shift is the Backtab's),
// not to the grid's cell before.
TEST_F(EdicionesMarco, PaginaAnteriorConLaCeldaEnUnaRejilla) {
  AbrirEscuela();
  ASSERT_NE(Marco(), nullptr);
  QTabWidget* paginas = Marco()->Paginas();
  for (PaginaDatos desde : {PaginaDatos::NomAsg, PaginaDatos::Asig})
    for (Qt::KeyboardModifiers mods :
         {Qt::ControlModifier | Qt::ShiftModifier, Qt::KeyboardModifiers(Qt::ControlModifier)}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(desde)) + " " + std::to_string(mods.toInt()));
      Pagina(desde);
      auto* r = Hijo<RejillaDatos>(desde == PaginaDatos::NomAsg ? "DBGridNomAsg" : "DBGridAsig");
      const QModelIndex celda = r->Modelo().index(1, 2);
      QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, r->visualRect(celda).center());
      QApplication::processEvents();
      ASSERT_EQ(QApplication::focusWidget(), r);
      int antes = static_cast<int>(desde);
      do antes = (antes + paginas->count() - 1) % paginas->count();
      while (!paginas->isTabVisible(antes));
      QTest::keyClick(r, Qt::Key_Backtab, mods);
      QApplication::processEvents();
      EXPECT_EQ(paginas->currentIndex(), antes);
    }
}

// On the lists of placed and unplaced sessions the inspector's heading
// describes the teacher (or the group) of the selected row's session, the
// kind of the timetable page shown before, not that page's teacher.
TEST_F(EdicionesMarco, InspectorDeLaFilaElegida) {
  for (int vista : {VISTA_PROFE, VISTA_GRUPO})
    for (const char* lista : {"DBGridColocadas", "DBGridSinColocar"}) {
      SCOPED_TRACE(std::string(lista) + " after view " + std::to_string(vista));
      // Two lines unplaced, of other teachers and groups than the first ones.
      AbrirEscuela({{"LEN", "102", "ANABELLOPE", "A101", "1", -1}, {"MAT", "103", "ANAB", "A10", "1", -1}});
      QTest::mouseClick(Hijo<QAbstractButton>("SBLayout1"), Qt::LeftButton);
      QApplication::processEvents();
      auto* s = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data());
      ASSERT_NE(s, nullptr);
      QTabBar* pestanas = s->PageControl->tabBar();
      QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(vista - 1).center());
      QApplication::processEvents();
      QWidget* pagina = std::string(lista) == "DBGridColocadas" ? s->TabColocadas : s->TabSinColocar;
      QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(s->PageControl->indexOf(pagina)).center());
      QApplication::processEvents();
      auto* g = Hijo<RejillaTabla>(lista);
      g->Modelo().Refrescar();
      ASSERT_GE(g->Modelo().rowCount(), 2);
      int vistas = 0;
      for (int i = g->Modelo().rowCount() - 1; i >= 0; --i) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->Modelo().index(i, 2)).center());
        QApplication::processEvents();
        const int sesion = s->SesionDeFila();
        ASSERT_GE(sesion, 0);
        const TSesion& x = ventana->Datos.ListaSesiones[sesion];
        const auto esperado = vardes::TextoEstadistica(ventana->Datos, vista,
                                                       vista == VISTA_PROFE ? ProfesorEfectivo(x) : GrupoEfectivo(x));
        ASSERT_TRUE(esperado.has_value());
        auto* cabecera = Hijo<QLabel>("labHoras");
        EXPECT_EQ(cabecera->text().toStdString(), *esperado) << "row " << i;
        ++vistas;
      }
      EXPECT_GE(vistas, 2);
      ventana.reset();
    }
}

}  // namespace
}  // namespace vardes::ui::prueba
