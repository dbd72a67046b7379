// Limits over a placed timetable, in the main window on a school of six days
// of nine periods with long accented codes: each edit that leaves placed
// sessions breaking a rule names them so the user decides.
// - a teacher's cell marked "x" where his class stands, with the mouse, the
//   keyboard or his preference text: the question names the class; "No"
//   takes the mark back, "Sí" keeps it;
// - a room's cell made absolutely forbidden where a class stands, on each
//   road of the panel: asked, and kept, the class is still there when the
//   file is opened again;
// - "Máx. horas/día" lowered under the hours a teacher has on a day, and
//   "Reemplazar todo" giving a teacher more hours on a day than his maximum:
//   the message names the teacher's day (once for the whole replace);
// - an hour inserted between the two hours of a placed class: the question
//   names the class before anything changes;
// - "Usar medias horas" switched on: the next reorganisation keeps every
//   class in its cells.
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QtTest/QTest>
#include <map>
#include <set>

#include "core/archivo_datos.h"
#include "core/colocacion.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/panel_marco.h"
#include "entry/ui/panel_pref.h"
#include "entry/ui/rejilla_datos.h"
#include "platform/text.h"
#include "tests/core/claves_prueba.h"
#include "tests/entry/prueba_comprobacion.h"
#include "tests/entry/ui/prueba_rejilla.h"
#include "tests/shell/prueba_archivos.h"
#include "tests/support/esperar.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

std::string Cp(const char* utf8) {
  return text::utf8ToCp1252(utf8);
}

const char* const NRS = "NÚÑEZRUIZ";
const char* const RNI = "RINCÓNIBÁÑ";
const char* const PE = "PEÑALVERES";

class RestriccionesSobreColocadas : public EscuelaAbierta {
 protected:
  // MAT of 1ºESOÁ with NÚÑEZRUIZ, a two-hour block on Monday, hours 5 and 6;
  // LEN of 1ºESOB with RINCÓNIBÁÑ, a four-hour block on Monday, hours 1 to 4;
  // GEOGRAFÍAG of 2ºESOÁ with PEÑALVERES, Wednesday hours 1, 2 and 3. Every
  // teacher may teach 5 hours a day, PEÑALVERES 7.
  // With `laboratorioDoble`, MAT is in LABORATORI too, on Monday's first two
  // hours beside LEN: LABORATORI takes two classes at once.
  bool laboratorioDoble = false;
  // With `aulaIndet`, "Usar aula indeterminada" on: the lines grids show the
  // columns of the second to fifth rooms.
  bool aulaIndet = false;
  void AbrirEscuela() {
    auto m = vardes::prueba::ModeloBase(0, 0, 0, 6, 9);
    vardes::prueba::AnadirNomAsg(*m, Cp("GEOGRAFÍAG").c_str());
    text::copyToField(m->ListaNomAsg[0].Nombre, Cp("Matemáticas"));
    text::copyToField(m->ListaNomAsg[1].Nombre, Cp("Lengua castellana"));
    text::copyToField(m->ListaNomAsg[2].Nombre, Cp("Geografía e historia"));
    const char* grupos[] = {"1ºESOÁ", "1ºESOB", "2ºESOÁ"};
    for (int i = 0; i < 3; ++i)
      vardes::prueba::DatosGrupo(
          m->ListaGrupos[vardes::prueba::AnadirRecurso(*m, TipoRecurso::Grupo, Cp(grupos[i]).c_str())], "ESO",
          i < 2 ? "1" : "2", i == 1 ? "B" : "A");
    for (const char* p : {NRS, RNI, PE}) {
      TRecurso& r = m->ListaProfes[vardes::prueba::AnadirRecurso(*m, TipoRecurso::Profe, Cp(p).c_str())];
      r.MaxHDia = p == PE ? 7 : 5;
      text::copyToField(r.Nombre, Cp("Profesor de prueba"));
    }
    for (const char* a : {"AULAMÚSICA", "LABORATORI", "AULA10"})
      vardes::prueba::AnadirRecurso(*m, TipoRecurso::Aula, Cp(a).c_str());
    for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula})
      for (int i = 0; i < m->NumRecursos(t); ++i) std::memset(m->Lista(t)[i].Cuadro, '.', MAX_CELDAS);
    struct L {
      const char *asig, *grup, *prof, *aula, *nhoras, *sesi;
      std::vector<std::pair<int, int>> donde;  // day and hour (from 0) of each block
    };
    const std::string mat = "MAT", len = "LEN", geo = Cp("GEOGRAFÍAG");
    const std::string g[] = {Cp(grupos[0]), Cp(grupos[1]), Cp(grupos[2])};
    const std::string p[] = {Cp(NRS), Cp(RNI), Cp(PE)};
    const std::string a[] = {Cp("AULAMÚSICA"), Cp("LABORATORI"), Cp("AULA10")};
    if (laboratorioDoble) std::memset(m->ListaAulas[1].Cuadro, '2', MAX_CELDAS);
    const L lineas[] = {{mat.c_str(),
                         g[0].c_str(),
                         p[0].c_str(),
                         a[laboratorioDoble ? 1 : 0].c_str(),
                         "2",
                         "2",
                         {{0, laboratorioDoble ? 0 : 4}}},
                        {len.c_str(), g[1].c_str(), p[1].c_str(), a[1].c_str(), "4", "4", {{0, 0}}},
                        {geo.c_str(), g[2].c_str(), p[2].c_str(), a[2].c_str(), "3", "111", {{2, 0}, {2, 1}, {2, 2}}}};
    for (const L& l : lineas) {
      vardes::prueba::DatosLinea d;
      d.asig = l.asig;
      d.grup = l.grup;
      d.prof = l.prof;
      d.aula = l.aula;
      d.nhoras = l.nhoras;
      d.sesi = l.sesi;
      std::memset(m->ListaAsig[vardes::prueba::NuevaLinea(*m, d)].Cuadro, '.', MAX_CELDAS);
    }
    m->AulaIndet = aulaIndet ? 1 : 0;
    Preparacion prep;
    TrabajoNumeracion t;
    ASSERT_EQ(vardes::prueba::Preparar(*m, prep, t), 1);
    std::map<int, int> puestas;
    for (int s = 0; s <= m->UltimaSesion; ++s) {
      const TSesion& x = m->ListaSesiones[s];
      if (!SesionReal(x) || x.PosBloque != 0) continue;
      const auto [dia, hora] = lineas[std::size_t(x.IndAsig)].donde.at(std::size_t(puestas[x.IndAsig]++));
      ASSERT_EQ(PonerSesion(*m, s, (dia * m->Horas + hora) * 2), 1);
    }
    m->HaySolucion = 1;
    const fs::path archivo = datos.path() / "ESCUELA.DAT";
    std::string error;
    ASSERT_TRUE(EscribirArchivoDatos(*m, archivo, &error)) << error;
    AbrirConDatos(archivo);
    ASSERT_NE(Marco(), nullptr);
  }
  void Pagina(PaginaDatos p) { ClicPestana(Marco()->Paginas(), static_cast<int>(p)); }
  // The teachers page on PEÑALVERES, his preference panel showing.
  TFormPref* ProfesorPE() {
    Pagina(PaginaDatos::Profes);
    QTest::mouseClick(Hijo<QToolButton>("wwDBNavigator1First"), Qt::LeftButton);
    for (int n = 0; n < 2; ++n) QTest::mouseClick(Hijo<QToolButton>("wwDBNavigator1Next"), Qt::LeftButton);
    auto* pref = ventana->findChild<TFormPref*>("FormPref");
    EXPECT_NE(pref, nullptr);
    if (pref) {
      EXPECT_TRUE(pref->findChild<QLabel*>("LProf")->text().contains(QString::fromUtf8(PE)));
    }
    return pref;
  }
  const TRecurso& Profe(int i) const { return ventana->Datos.ListaProfes[i]; }
  // The message boxes from `desde` on.
  std::vector<QString> Cajas(std::size_t desde) const {
    std::vector<QString> v;
    for (std::size_t i = desde; i < dialogos->cajas.size(); ++i) v.push_back(dialogos->cajas[i].texto);
    return v;
  }
  std::map<int32_t, std::multiset<int>> Celdas() const { return vardes::prueba::CeldasPorLinea(ventana->Datos); }
};

// How the mark reaches PEÑALVERES's Wednesday first hour.
enum class Marca { Raton, Teclado, Texto };

TEST_F(RestriccionesSobreColocadas, MarcarUnaCeldaDondeHayClasePregunta) {
  const int miercoles = 2 * 9 * 2;  // Wednesday, the first hour
  for (Marca marca : {Marca::Raton, Marca::Teclado, Marca::Texto})
    for (Respuesta respuesta : {Respuesta::No, Respuesta::Si}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(marca)) + (respuesta == Respuesta::Si ? " yes" : " no"));
      AbrirEscuela();
      TFormPref* pref = ProfesorPE();
      ASSERT_NE(pref, nullptr);
      const std::size_t desde = dialogos->cajas.size();
      dialogos->respuestas = {respuesta};
      RejillaPref* rejilla = pref->Rejilla(SeccionPref::Prof);
      switch (marca) {
        case Marca::Raton:
          QTest::mouseClick(rejilla, Qt::LeftButton, {}, rejilla->Rectangulo(1, 5).center());
          break;
        case Marca::Teclado: {
          QTest::mouseClick(rejilla, Qt::RightButton, {}, rejilla->Rectangulo(1, 5).center());
          dialogos->respuestas = {respuesta};
          const std::size_t tras = dialogos->cajas.size();
          QTest::keyClick(rejilla, Qt::Key_X);
          // The right button painted "." where nothing changes: no question.
          EXPECT_EQ(tras, desde);
          break;
        }
        case Marca::Texto: {
          QPlainTextEdit* caja = pref->Texto(SeccionPref::Prof);
          QTest::mouseClick(caja->viewport(), Qt::LeftButton);
          QTest::keyClicks(caja, "Xx(0,1)");
          QTest::keyClick(caja, Qt::Key_Return);
          break;
        }
      }
      const std::vector<QString> cajas = Cajas(desde);
      ASSERT_EQ(cajas.size(), 1u);
      EXPECT_TRUE(
          cajas[0].contains(QString::fromUtf8("GEOGRAFÍAG 2ºESOÁ PEÑALVERES, Miércoles (1.0): celda prohibida "
                                              "para el profesor PEÑALVERES")))
          << cajas[0].toStdString();
      EXPECT_EQ(dialogos->cajas[desde].botones, Botones::SiNo);
      const TRecurso& pe = Profe(2);
      if (respuesta == Respuesta::Si) {
        EXPECT_TRUE(pe.Cuadro[miercoles] == 'x' || pe.Pref[0] != 0);
      } else {
        EXPECT_EQ(pe.Cuadro[miercoles], '.');
        EXPECT_EQ(pe.Pref[0], 0);
        EXPECT_EQ(pref->Edicion().CodigoMostrado(SeccionPref::Prof, miercoles), '.');
      }
      ventana.reset();
      dialogos = std::make_shared<DialogosPrueba>();
    }
}

// "Máx. horas/día" lowered in the teacher's box, and "Reemplazar todo"
// moving a teacher's classes to another: the teacher's day over the limit is
// named, once.
TEST_F(RestriccionesSobreColocadas, LimitesDeHorasSeNombran) {
  AbrirEscuela();
  ProfesorPE();
  std::size_t desde = dialogos->cajas.size();
  auto* maximo = Hijo<QLineEdit>("wwDBEditMaxHProf");
  QTest::mouseClick(maximo, Qt::LeftButton);
  maximo->selectAll();
  QTest::keyClicks(maximo, "2");
  QTest::keyClick(maximo, Qt::Key_Tab);
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialogos->cajas.size() > desde; }));
  std::vector<QString> cajas = Cajas(desde);
  ASSERT_EQ(cajas.size(), 1u);
  EXPECT_TRUE(cajas[0].contains(QString::fromUtf8("Profesor PEÑALVERES, Miércoles: 3.0 horas, más de las 2")))
      << cajas[0].toStdString();
  EXPECT_EQ(Profe(2).MaxHDia, 2);

  // NÚÑEZRUIZ's MAT goes to RINCÓNIBÁÑ, who has LEN's four hours on Monday.
  Pagina(PaginaDatos::Asig);
  auto* r = Hijo<RejillaDatos>("DBGridAsig");
  const QModelIndex celda = r->Modelo().index(0, r->Modelo().ColumnaDe("PROF"));
  QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, r->visualRect(celda).center());
  Accion("MBuscar")->trigger();
  TFormBuscar* buscar = Marco()->FormBuscar();
  ASSERT_NE(buscar, nullptr);
  buscar->findChild<QLineEdit*>("TextoBuscar")->setText(QString::fromUtf8(NRS));
  buscar->findChild<QLineEdit*>("TextoReemplazar")->setText(QString::fromUtf8(RNI));
  desde = dialogos->cajas.size();
  dialogos->respuestas = {Respuesta::Si};
  QTest::mouseClick(buscar->findChild<QPushButton*>("BReemplazaTodo"), Qt::LeftButton);
  buscar->close();
  cajas = Cajas(desde);
  int nombran = 0;
  for (const QString& c : cajas)
    nombran += c.contains(QString::fromUtf8("Profesor RINCÓNIBÁÑ, Lunes: 6.0 horas, más de las 5")) ? 1 : 0;
  EXPECT_EQ(nombran, 1) << (cajas.empty() ? std::string() : cajas.back().toStdString());
}

// AULAMÚSICA's Monday fifth hour, where MAT stands, made absolutely
// forbidden on each road of the preference panel (a click with "z", a drag
// over the column, the key, a paste of another room's grid): the question
// names the class; kept, the class stays in its cells in the data set, in
// the file saved and opened again and through a reorganisation.
enum class CaminoAula { Clic, Arrastre, Tecla, Pegar };
enum class Despues { SalvarReabrir, Reorganizar };

TEST_F(RestriccionesSobreColocadas, AulaProhibidaConservaLaClase) {
  const struct {
    const char* nombre;
    CaminoAula camino;
  } caminos[] = {{"clic", CaminoAula::Clic},
                 {"arrastre", CaminoAula::Arrastre},
                 {"tecla", CaminoAula::Tecla},
                 {"pegar", CaminoAula::Pegar}};
  const int lunes5 = 4 * 2;  // Monday, the fifth hour
  for (const auto& c : caminos)
    for (Despues despues : {Despues::SalvarReabrir, Despues::Reorganizar}) {
      SCOPED_TRACE(std::string(c.nombre) + (despues == Despues::Reorganizar ? ", reorganizar" : ", reabrir"));
      AbrirEscuela();
      const auto antes = Celdas();
      Pagina(PaginaDatos::Aulas);
      auto* pref = ventana->findChild<TFormPref*>("FormPref");
      ASSERT_NE(pref, nullptr);
      RejillaPref* rejilla = pref->Rejilla(SeccionPref::Aula);
      auto* leyenda = pref->findChild<QWidget*>("ImagePref");
      auto primera = [&] { QTest::mouseClick(Hijo<QToolButton>("wwDBNavigator3First"), Qt::LeftButton); };
      auto pincelZ = [&] { QTest::mouseClick(leyenda, Qt::LeftButton, {}, QPoint(3 * 11 + 5, leyenda->height() / 2)); };
      primera();
      ASSERT_TRUE(rejilla->isVisible());
      ASSERT_EQ(ventana->Datos.ListaAulas[0].Ocupacion[lunes5] >= 0, true);
      const std::size_t desde = dialogos->cajas.size();
      dialogos->respuestas = {Respuesta::Si};
      switch (c.camino) {
        case CaminoAula::Clic:
          pincelZ();
          QTest::mouseClick(rejilla, Qt::LeftButton, {}, rejilla->Rectangulo(5, 1).center());
          break;
        case CaminoAula::Arrastre: {
          pincelZ();
          QTest::mousePress(rejilla, Qt::LeftButton, {}, rejilla->Rectangulo(3, 1).center());
          for (int f = 4; f <= 5; ++f) {
            QMouseEvent mover(QEvent::MouseMove, rejilla->Rectangulo(f, 1).center(),
                              rejilla->mapToGlobal(rejilla->Rectangulo(f, 1).center()), Qt::NoButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(rejilla, &mover);
          }
          QTest::mouseRelease(rejilla, Qt::LeftButton, {}, rejilla->Rectangulo(5, 1).center());
          break;
        }
        case CaminoAula::Tecla:
          QTest::mouseClick(rejilla, Qt::RightButton, {}, rejilla->Rectangulo(5, 1).center());
          QTest::keyClick(rejilla, Qt::Key_Z);
          break;
        case CaminoAula::Pegar: {
          // AULA10 is free on Monday: its "z" there asks nothing.
          QTest::mouseClick(Hijo<QToolButton>("wwDBNavigator3Last"), Qt::LeftButton);
          pincelZ();
          QTest::mouseClick(rejilla, Qt::LeftButton, {}, rejilla->Rectangulo(5, 1).center());
          ASSERT_EQ(dialogos->cajas.size(), desde);
          // The buttons pressed and released with the mouse, as a user does.
          QTest::mouseClick(pref->findChild<QPushButton*>("BCopiar"), Qt::LeftButton);
          primera();
          QTest::mouseClick(rejilla, Qt::RightButton, {}, rejilla->Rectangulo(1, 1).center());
          QTest::mouseClick(pref->findChild<QPushButton*>("BPegar"), Qt::LeftButton);
          break;
        }
      }
      const std::vector<QString> cajas = Cajas(desde);
      ASSERT_EQ(cajas.size(), 1u);
      EXPECT_TRUE(
          cajas[0].contains(QString::fromUtf8("MAT 1ºESOÁ NÚÑEZRUIZ, Lunes (5.0): celda prohibida para el "
                                              "aula AULAMÚSICA")))
          << cajas[0].toStdString();
      ASSERT_EQ(ventana->Datos.ListaAulas[0].Cuadro[lunes5], 'z');
      EXPECT_EQ(Celdas(), antes);
      if (despues == Despues::SalvarReabrir) {
        Accion("MSalvarDatos")->trigger();
        ASSERT_FALSE(ventana->Datos.DatosModificados);
        ventana.reset();
        dialogos = std::make_shared<DialogosPrueba>();
        AbrirConDatos(datos.path() / "ESCUELA.DAT");
        ASSERT_NE(Marco(), nullptr);
        EXPECT_EQ(ventana->Datos.ListaAulas[0].Cuadro[lunes5], 'z');
      } else {
        Accion("MReorganizarSistema")->trigger();
      }
      EXPECT_EQ(Celdas(), antes);
      for (const QString& caja : Cajas(0)) EXPECT_FALSE(caja.contains("Se han quitado")) << caja.toStdString();
      ventana.reset();
      dialogos = std::make_shared<DialogosPrueba>();
    }
}

// MAT, in AULAMÚSICA on Monday's hours 5 and 6, given a pattern or a list of
// rooms that takes AULAMÚSICA in (typed in the lines grid or in its
// teacher's lines, "Reemplazar todo", a second room): the class keeps
// AULAMÚSICA, which shows it, after the file is saved and opened again too;
// a pattern that leaves AULAMÚSICA out takes the class off, named.
TEST_F(RestriccionesSobreColocadas, PatronDeAulasConservaElAulaDeLaClase) {
  enum class Camino { Rejilla, LineasDelProfesor, ReemplazarTodo, SegundaAula, SinSuAula };
  const int lunes5 = 4 * 2;
  for (Camino camino :
       {Camino::Rejilla, Camino::LineasDelProfesor, Camino::ReemplazarTodo, Camino::SegundaAula, Camino::SinSuAula}) {
    SCOPED_TRACE(static_cast<int>(camino));
    aulaIndet = camino == Camino::SegundaAula;
    AbrirEscuela();
    const auto antes = Celdas();
    const std::size_t desde = dialogos->cajas.size();
    dialogos->respuestas = {Respuesta::Si, Respuesta::Si};
    switch (camino) {
      case Camino::Rejilla:
      case Camino::SegundaAula:
      case Camino::SinSuAula: {
        Pagina(PaginaDatos::Asig);
        auto* r = Hijo<RejillaDatos>("DBGridAsig");
        int fila = -1;
        for (int f = 0; f < r->Modelo().rowCount(); ++f)
          if (r->Modelo().Texto(f, r->Modelo().ColumnaDe("ASIG")).trimmed() == "MAT") fila = f;
        ASSERT_GE(fila, 0);
        if (camino == Camino::SegundaAula)
          EscribirEnCelda(r, fila, "AULA1", "AULA10");
        else
          EscribirEnCelda(r, fila, "AULA0", camino == Camino::SinSuAula ? "AULA1*" : "AULA*");
        break;
      }
      case Camino::LineasDelProfesor: {
        Pagina(PaginaDatos::Profes);
        QTest::mouseClick(Hijo<QToolButton>("wwDBNavigator1First"), Qt::LeftButton);
        auto* r = Hijo<RejillaDatos>("DBGridAsigProf");
        ASSERT_GT(r->Modelo().rowCount(), 0);
        EscribirEnCelda(r, 0, "AULA0", "AULA*");
        break;
      }
      case Camino::ReemplazarTodo: {
        Pagina(PaginaDatos::Asig);
        auto* r = Hijo<RejillaDatos>("DBGridAsig");
        const QModelIndex celda = r->Modelo().index(0, r->Modelo().ColumnaDe("AULA0"));
        QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, r->visualRect(celda).center());
        Accion("MBuscar")->trigger();
        TFormBuscar* buscar = Marco()->FormBuscar();
        ASSERT_NE(buscar, nullptr);
        buscar->findChild<QLineEdit*>("TextoBuscar")->setText(QString::fromUtf8("AULAMÚSICA"));
        buscar->findChild<QLineEdit*>("TextoReemplazar")->setText("AULA*");
        QTest::mouseClick(buscar->findChild<QPushButton*>("BReemplazaTodo"), Qt::LeftButton);
        buscar->close();
        break;
      }
    }
    const Modelo& m = ventana->Datos;
    ASSERT_EQ(m.ListaAsig[0].IndAula, VARIOS);
    if (camino == Camino::SinSuAula) {
      bool nombrada = false;
      for (const QString& c : Cajas(desde))
        nombrada = nombrada || (c.contains("Se han quitado") && c.contains(QString::fromUtf8("MAT 1ºESOÁ")));
      EXPECT_TRUE(nombrada);
      EXPECT_EQ(Celdas()[0], std::multiset<int>({-1, -1}));
      ventana.reset();
      dialogos = std::make_shared<DialogosPrueba>();
      continue;
    }
    for (const QString& c : Cajas(desde)) EXPECT_FALSE(c.contains("Se han quitado")) << c.toStdString();
    EXPECT_EQ(Celdas(), antes);
    auto enSuAula = [&] {
      const Modelo& d = ventana->Datos;
      for (int i = 0; i <= d.UltimaSesion; ++i)
        if (d.ListaSesiones[i].IndAsig == 0) {
          EXPECT_EQ(AulaEfectiva(d.ListaSesiones[i]), 0) << "sesión " << i;
        }
      EXPECT_GE(d.ListaAulas[0].Ocupacion[lunes5], 0);
    };
    enSuAula();
    Accion("MSalvarDatos")->trigger();
    ventana.reset();
    dialogos = std::make_shared<DialogosPrueba>();
    AbrirConDatos(datos.path() / "ESCUELA.DAT");
    ASSERT_NE(Marco(), nullptr);
    EXPECT_EQ(Celdas(), antes);
    enSuAula();
    ventana.reset();
    dialogos = std::make_shared<DialogosPrueba>();
  }
}

// LABORATORI's Monday first hour, where MAT and LEN stand, lowered from
// "2" to "1" or to "." on the rooms page or in the lines page's side panel:
// the question names both classes; No puts the "2" back, Sí keeps the new
// code.
TEST_F(RestriccionesSobreColocadas, BajarLaCapacidadDeUnAulaPregunta) {
  enum class Camino { FichaUno, FichaPunto, PanelDeLinea };
  const int lunes1 = 0;
  for (Camino camino : {Camino::FichaUno, Camino::FichaPunto, Camino::PanelDeLinea})
    for (Respuesta respuesta : {Respuesta::No, Respuesta::Si}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(camino)) + (respuesta == Respuesta::Si ? " yes" : " no"));
      laboratorioDoble = true;
      AbrirEscuela();
      const auto antes = Celdas();
      TFormPref* pref = nullptr;
      if (camino == Camino::PanelDeLinea) {
        // LEN's row: the panel shows its room.
        Pagina(PaginaDatos::Asig);
        auto* r = Hijo<RejillaDatos>("DBGridAsig");
        const QModelIndex celda = r->Modelo().index(1, r->Modelo().ColumnaDe("ASIG"));
        QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, r->visualRect(celda).center());
        pref = ventana->findChild<TFormPref*>("FormPref");
      } else {
        Pagina(PaginaDatos::Aulas);
        QTest::mouseClick(Hijo<QToolButton>("wwDBNavigator3First"), Qt::LeftButton);
        QTest::mouseClick(Hijo<QToolButton>("wwDBNavigator3Next"), Qt::LeftButton);
        pref = ventana->findChild<TFormPref*>("FormPref");
      }
      ASSERT_NE(pref, nullptr);
      ASSERT_TRUE(pref->findChild<QLabel*>("LAula")->text().contains("LABORATORI"));
      RejillaPref* rejilla = pref->Rejilla(SeccionPref::Aula);
      ASSERT_TRUE(rejilla->isVisible());
      auto* leyenda = pref->findChild<QWidget*>("ImagePref");
      const std::size_t desde = dialogos->cajas.size();
      dialogos->respuestas = {respuesta};
      if (camino == Camino::FichaPunto) {
        QTest::mouseClick(rejilla, Qt::RightButton, {}, rejilla->Rectangulo(1, 1).center());
      } else {
        // "1", the eighth code of the legend, is chosen; the legend shows the
        // digits once the room's grid is clicked (on the lines page, with the
        // right button on Saturday's last hour, where no class stands).
        if (camino == Camino::PanelDeLinea)
          QTest::mouseClick(rejilla, Qt::RightButton, {}, rejilla->Rectangulo(9, 11).center());
        ASSERT_EQ(dialogos->cajas.size(), desde);
        QTest::mouseClick(leyenda, Qt::LeftButton, {}, QPoint(7 * 11 + 5 + 5, leyenda->height() / 2));
        ASSERT_EQ(pref->Pincel(), '1');
        QTest::mouseClick(rejilla, Qt::LeftButton, {}, rejilla->Rectangulo(1, 1).center());
      }
      const std::vector<QString> cajas = Cajas(desde);
      ASSERT_EQ(cajas.size(), 1u);
      for (const char* clase : {"MAT 1ºESOÁ NÚÑEZRUIZ, Lunes (1.0)", "LEN 1ºESOB RINCÓNIBÁÑ, Lunes (1.0)"})
        EXPECT_TRUE(cajas[0].contains(QString::fromUtf8(clase) +
                                      QString::fromUtf8(": el aula LABORATORI tiene 2 clases a la vez y admite 1")))
            << cajas[0].toStdString();
      EXPECT_EQ(dialogos->cajas[desde].botones, Botones::SiNo);
      const char quedo = ventana->Datos.ListaAulas[1].Cuadro[lunes1];
      EXPECT_EQ(quedo, respuesta == Respuesta::Si ? (camino == Camino::FichaPunto ? '.' : '1') : '2');
      EXPECT_EQ(Celdas(), antes);
      ventana.reset();
      dialogos = std::make_shared<DialogosPrueba>();
    }
}

// An hour inserted between the two hours of MAT's block: the question names
// the class; No changes nothing, Sí inserts it.
TEST_F(RestriccionesSobreColocadas, InsertarUnaHoraQuePartePregunta) {
  for (Respuesta respuesta : {Respuesta::No, Respuesta::Si}) {
    SCOPED_TRACE(respuesta == Respuesta::Si ? "yes" : "no");
    AbrirEscuela();
    const auto antes = Celdas();
    const std::size_t desde = dialogos->cajas.size();
    bool preguntado = false;
    dialogos->alEjecutar = [&](QDialog* d) {
      if (d->objectName() == "FormParaGen") {
        QTest::mouseClick(d->findChild<QPushButton*>("BEstructHor"), Qt::LeftButton);
        return int(QDialog::Rejected);
      }
      if (d->objectName() == "ModifEstructHorario") {
        auto* hora = d->findChild<QComboBox*>("CBHora");
        hora->setCurrentIndex(hora->findText("6"));
        dialogos->respuestas = {respuesta};
        QTest::mouseClick(d->findChild<QPushButton*>("BInsertarHora"), Qt::LeftButton);
        preguntado = dialogos->cajas.size() > desde;
        return d->result();
      }
      return int(QDialog::Rejected);
    };
    Accion("MParametrosGenerales")->trigger();
    ASSERT_TRUE(preguntado);
    const QString& caja = dialogos->cajas[desde].texto;
    EXPECT_TRUE(caja.contains(QString::fromUtf8("MAT 1ºESOÁ NÚÑEZRUIZ, Lunes (5.0)"))) << caja.toStdString();
    EXPECT_FALSE(caja.contains("LEN")) << caja.toStdString();
    if (respuesta == Respuesta::No) {
      EXPECT_EQ(ventana->Datos.Horas, 9);
      EXPECT_EQ(Celdas(), antes);
    } else {
      EXPECT_EQ(ventana->Datos.Horas, 10);
    }
    ventana.reset();
    dialogos = std::make_shared<DialogosPrueba>();
  }
}

// "Usar medias horas" switched on in the parameters; "Reorganizar sistema"
// then builds the sessions in half hours and keeps every class in its cells.
TEST_F(RestriccionesSobreColocadas, MediasHorasConservaElHorario) {
  AbrirEscuela();
  const auto antes = Celdas();
  dialogos->alEjecutar = [](QDialog* d) {
    if (d->objectName() != "FormParaGen") return int(QDialog::Rejected);
    d->findChild<QCheckBox*>("CBMediasHoras")->setChecked(true);
    QTest::mouseClick(d->findChild<QPushButton*>("BOK"), Qt::LeftButton);
    return d->result();
  };
  Accion("MParametrosGenerales")->trigger();
  ASSERT_EQ(ventana->Datos.MediasHoras, 1);
  const std::size_t desde = dialogos->cajas.size();
  Accion("MReorganizarSistema")->trigger();
  EXPECT_EQ(Celdas(), antes);
  for (const QString& c : Cajas(desde)) EXPECT_FALSE(c.contains("Se han quitado")) << c.toStdString();
  int medias = 0;
  for (int s = 0; s <= ventana->Datos.UltimaSesion; ++s)
    medias += SesionReal(ventana->Datos.ListaSesiones[s]) && ventana->Datos.ListaSesiones[s].Duracion == 1;
  EXPECT_EQ(medias, 2 * (2 + 4 + 3));
}

}  // namespace
}  // namespace vardes::ui::prueba
