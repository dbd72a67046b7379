// The set-up windows over records the data set already has, driven from the
// data frame of the main window on a placed school:
// - "Añadir Grupo (desde plantilla)" on an existing group changes only what
//   the user changed: the lines it keeps keep their slots, numbers and placed
//   sessions; what goes and what comes is named before it happens (and with
//   it the placed sessions of other groups' lines connected to a line that
//   goes); with no change nothing is written; a code that is another group's
//   in other letter case is refused; the lines that come, and those of a new
//   group, have their sessions at once: the file saved next holds them, not
//   counted placed, and the solution view entered after the file is opened
//   again takes nothing off;
// - a line of the group edited in the dialog changes in place, keeping what
//   the dialog does not show (its own availability, activity, slot), and the
//   question names it once, as changing;
// - "Añadir profesores" only adds: "-" on a teacher the data set has says so
//   and keeps the row; a code that is another's in other letter case is
//   refused; a code typed over a teacher's renames that teacher, and a daily
//   maximum lowered under what the timetable gives is named and shows on the
//   teacher's page; "Añadir aulas" confirms beside the indeterminate room.
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QtTest/QTest>
#include <cstring>
#include <functional>
#include <map>
#include <set>

#include "core/archivo_datos.h"
#include "core/colocacion.h"
#include "entry/ui/marco_datos.h"
#include "platform/text.h"
#include "platform/ui/rejilla_tabla.h"
#include "setup/ui/form_anadir_grupo.h"
#include "setup/ui/form_anadir_recursos.h"
#include "tables/modulo.h"
#include "tests/core/claves_prueba.h"
#include "tests/entry/prueba_comprobacion.h"
#include "tests/shell/prueba_lineas.h"
#include "tests/shell/prueba_marco.h"
#include "tests/shell/prueba_plantilla.h"
#include "tests/shell/prueba_ventana.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

// Lines of the school: group, subject, teacher, pattern, connection (-1 none).
struct Linea {
  const char* grup;
  const char* asig;
  const char* prof;
  const char* sesi;
  int ncon;
};
const Linea LINEAS[] = {
    {"E1A", "LEN", "ANAÑÚÑEZ", "1111", -1}, {"E1A", "MAT", "JOSÉLÓPEZ", "1111", -1},
    {"E1A", "FRA", "MARÍAPÉREZ", "11", 7},  {"E1B", "REL", "ÁNGELRUIZ", "11", 7},
    {"E1B", "LEN", "ANAÑÚÑEZ", "1111", -1},
};

class PlantillaSobreGrupoExistente : public VentanaMarco {
 protected:
  void SetUp() override {
    VentanaPrueba::SetUp();
    fs::copy(fs::path(VARDES_DATA) / "Plantillas", programa / "Plantillas", fs::copy_options::recursive);
  }
  // The school, every session placed; `antes` changes it before the
  // sessions are made.
  fs::path EscribirEscuela(const std::function<void(Modelo&)>& antes = {}) {
    auto m = vardes::prueba::ModeloBase(0, 0, 0, 6, 9);
    m->NumNomAsg = 0;
    // "Ing" is the template's ING in other letter case.
    for (const char* a : {"LEN", "MAT", "FRA", "REL", "Ing"}) vardes::prueba::AnadirNomAsg(*m, a);
    for (const char* g : {"E1A", "E1B"}) {
      TRecurso& r = m->ListaGrupos[vardes::prueba::AnadirRecurso(*m, TipoRecurso::Grupo, g)];
      vardes::prueba::DatosGrupo(r, "ESO", "1", g + 2);
    }
    for (const char* p : {"ANAÑÚÑEZ", "JOSÉLÓPEZ", "MARÍAPÉREZ", "ÁNGELRUIZ"})
      text::copyToField(m->ListaProfes[vardes::prueba::AnadirRecurso(*m, TipoRecurso::Profe, Cp(p).c_str())].Nombre,
                        Cp(p));
    vardes::prueba::NumerarRecursosLibres(*m);
    for (const Linea& l : LINEAS) {
      vardes::prueba::DatosLinea d;
      const std::string prof = Cp(l.prof), horas = std::to_string(std::strlen(l.sesi));
      d.asig = l.asig;
      d.grup = l.grup;
      d.prof = prof.c_str();
      d.nhoras = horas.c_str();
      d.sesi = l.sesi;
      d.ncon = l.ncon;
      if (l.ncon > 0) d.sesicon = l.sesi;
      vardes::prueba::NuevaLinea(*m, d);
    }
    if (antes) antes(*m);
    Preparacion p;
    TrabajoNumeracion t;
    EXPECT_EQ(vardes::prueba::Preparar(*m, p, t), 1);
    // Each ring in the first cell where it fits.
    for (int s = 0; s <= m->UltimaSesion; ++s) {
      if (!SesionReal(m->ListaSesiones[s]) || m->ListaSesiones[s].Inicio >= 0) continue;
      bool puesta = false;
      for (int c = 0; c < m->CeldasSemana() && !puesta; c += 2) puesta = PonerSesion(*m, s, c) == 1;
      EXPECT_TRUE(puesta) << s;
    }
    m->HaySolucion = 1;
    const fs::path archivo = datos.path() / "ESCUELA.DAT";
    std::string error;
    EXPECT_TRUE(EscribirArchivoDatos(*m, archivo, &error)) << error;
    return archivo;
  }
  // Each line in use: its slot, number of sessions placed and their cells.
  static std::map<int, std::vector<int>> Colocacion(const Modelo& m) {
    std::map<int, std::vector<int>> v;
    for (int i = 0; i < m.NumAsig; ++i)
      if (m.ListaAsig[i].Id != VACIO) v[i];
    for (int s = 0; s <= m.UltimaSesion; ++s)
      if (SesionReal(m.ListaSesiones[s]) && m.ListaSesiones[s].Inicio >= 0)
        v[m.ListaSesiones[s].IndAsig].push_back(m.ListaSesiones[s].Inicio);
    for (auto& [l, c] : v) std::sort(c.begin(), c.end());
    return v;
  }
  // The line in use of a group and subject; -1 when none.
  static int LineaDe(const Modelo& m, const char* grup, const char* asig) {
    for (int i = 0; i < m.NumAsig; ++i)
      if (m.ListaAsig[i].Id != VACIO && text::fieldView(m.ListaAsig[i].Grup) == grup &&
          text::fieldView(m.ListaAsig[i].Asig) == asig)
        return i;
    return -1;
  }
  test::TempDir datos;
};

// What the user does to the loaded group before "3 - Crear grupo".
// The common subjects of ESO 1 in the delivered template.
constexpr int kLineasEso1 = 9, kHorasEso1 = 4 + 4 + 4 + 3 + 3 + 2 + 2 + 2 + 1;

enum class Cambio { Ninguno, QuitarConectada, AnadirOptativa, AnadirYQuitar, OtraCaja, GrupoNuevo };
struct Caso {
  Cambio cambio;
  Respuesta respuesta;          // to the question naming the changes
  const char* escrito;          // the abbreviation typed
  std::vector<const char*> en;  // the texts the message holds (none: no message)
  const char* quitada;          // the line of the group that goes (subject), or null
  const char* anadida;          // a line of the group that comes (subject), or null
  int nuevas = 0;               // lines that come
  int sinColocar = 0;           // their sessions, unplaced
};
const Caso CASOS[] = {
    {Cambio::Ninguno, Respuesta::Si, "E1A", {"ya tiene estas asignaturas: no se cambia nada"}, nullptr, nullptr},
    {Cambio::QuitarConectada,
     Respuesta::No,
     "E1A",
     {"Se quitan las líneas:\n  FRA MARÍAPÉREZ (2 h)", "Salen del horario 2 sesiones colocadas"},
     nullptr,
     nullptr},
    {Cambio::QuitarConectada, Respuesta::Si, "E1A", {"Se quitan las líneas:\n  FRA MARÍAPÉREZ (2 h)"}, "FRA", nullptr},
    {Cambio::AnadirOptativa, Respuesta::Si, "E1A", {"Se añaden las líneas:\n  ING (4 h)"}, nullptr, "Ing", 1, 4},
    {Cambio::AnadirYQuitar,
     Respuesta::Si,
     "E1A",
     {"Se quitan las líneas:\n  MAT JOSÉLÓPEZ (4 h)", "Se añaden las líneas:\n  ING (4 h)",
      "Salen del horario 4 sesiones colocadas"},
     "MAT",
     "Ing",
     1,
     4},
    {Cambio::OtraCaja, Respuesta::Si, "e1a", {"solo se distingue en mayúsculas o minúsculas"}, nullptr, nullptr},
    {Cambio::GrupoNuevo, Respuesta::Si, "E1C", {}, nullptr, "LEN", kLineasEso1, kHorasEso1},
};

TEST_F(PlantillaSobreGrupoExistente, CambiaSoloLoQueDifiereYLoNombraAntes) {
  for (const Caso& c : CASOS) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.cambio)) + " answered " +
                 std::to_string(static_cast<int>(c.respuesta)));
    AbrirConDatos(EscribirEscuela());
    ASSERT_NE(Marco(), nullptr);
    const Modelo& m = ventana->Datos;
    const auto antes = Colocacion(m);
    const int conectada = LineaDe(m, "E1B", "REL");
    // The slot of the line that goes, which a line that comes may take.
    const int slotQuitada = c.quitada ? LineaDe(m, c.escrito, c.quitada) : -1;
    ASSERT_GE(conectada, 0);
    ASSERT_EQ(antes.at(conectada).size(), 2u);
    Marco()->IrAPagina(PaginaDatos::Grupos);
    std::size_t desde = 0;
    bool abierto = false;
    dialogos->alEjecutar = [&](QDialog* d) {
      auto* g = qobject_cast<TFormAnadirGrupo*>(d);
      EXPECT_NE(g, nullptr);
      if (!g) return int(QDialog::Rejected);
      abierto = true;
      // ING, the first optional subject, is the one the group lacks.
      const int optativas = c.cambio == Cambio::AnadirOptativa || c.cambio == Cambio::AnadirYQuitar ? 1 : 0;
      std::vector<QString> quitar;
      if (c.cambio == Cambio::QuitarConectada) quitar.push_back("FRA");
      if (c.cambio == Cambio::AnadirYQuitar) quitar.push_back("MAT");
      desde = dialogos->cajas.size();
      dialogos->respuestas = {c.respuesta};
      CrearGrupoDesdePlantilla(*g, "ESO1", QString(QChar(c.escrito[2])), QString::fromUtf8(c.escrito), optativas,
                               quitar);
      return int(QDialog::Accepted);
    };
    Marco()->findChild<QPushButton*>("BAnadirGrupo")->click();
    ASSERT_TRUE(abierto);
    // One message, naming what changes; none for a new group.
    EXPECT_EQ(dialogos->cajas.size(), desde + (c.en.empty() ? 0 : 1));
    const std::string visto = dialogos->cajas.size() > desde ? dialogos->cajas[desde].texto.toStdString() : "";
    for (const char* t : c.en) EXPECT_NE(visto.find(t), std::string::npos) << visto;
    // Every line kept keeps its slot and its placed sessions, the connected
    // line of the other group too when the line it runs with goes; the
    // question does not name it.
    EXPECT_EQ(visto.find("ÁNGELRUIZ"), std::string::npos) << visto;
    const auto despues = Colocacion(m);
    for (const auto& [l, celdas] : antes) {
      if (l == slotQuitada) continue;
      EXPECT_TRUE(despues.count(l)) << "line " << l << " went";
      if (!despues.count(l)) continue;
      EXPECT_EQ(despues.at(l), celdas) << "line " << l;
    }
    if (c.quitada) {
      EXPECT_EQ(LineaDe(m, c.escrito, c.quitada), -1);
    }
    if (c.anadida) {
      EXPECT_GE(LineaDe(m, c.escrito, c.anadida), 0);
    }
    EXPECT_EQ(despues.size(), antes.size() - (c.quitada ? 1 : 0) + static_cast<std::size_t>(c.nuevas));
    if (!c.quitada && !c.nuevas) {
      EXPECT_EQ(despues, antes);
    }
    // Every line has its sessions (those that come unplaced), in memory and
    // in the file saved next; the file opened again and its solution view
    // entered take nothing off.
    EXPECT_EQ(DesacuerdosLineas(m), std::vector<std::string>{});
    EXPECT_EQ(ContarSesiones(m).Sesiones - ContarSesiones(m).Colocadas, c.sinColocar);
    Accion("MSalvarDatos")->trigger();
    ESPERAR_IGUAL(m.DatosModificados, 0);
    ComprobarGuardado(m, datos.path() / "ESCUELA.DAT");
    const CuentaSesiones guardadas = ContarSesiones(m);
    dialogos->archivosAbrir.push_back(QString::fromStdString((datos.path() / "ESCUELA.DAT").string()));
    Accion("MAbrirDatos0")->trigger();
    ESPERAR_QUE(Marco() != nullptr && ventana->Datos.SesionesAlDia == 0);
    EXPECT_EQ(ContarSesiones(m).Sesiones, guardadas.Sesiones);
    EXPECT_EQ(ContarSesiones(m).Colocadas, guardadas.Colocadas);
    EntrarEnSolucion(*ventana, *dialogos);
    // No group nor subject name in other letter case came.
    for (int i = 0; i < m.NumGrupos; ++i)
      EXPECT_FALSE(m.ListaGrupos[i].Id != VACIO && text::fieldView(m.ListaGrupos[i].Abrev) == "e1a");
    for (int i = 0; i < m.NumNomAsg; ++i)
      EXPECT_FALSE(m.ListaNomAsg[i].Id != VACIO && text::fieldView(m.ListaNomAsg[i].Abrev) == "ING");
    ventana.reset();
  }
}

// "Añadir profesores": "-" on a teacher the data set has keeps the row and
// says that the list only adds; on a row of a new block it takes the row out;
// a code typed in other letter case beside another's is refused on OK.
TEST_F(PlantillaSobreGrupoExistente, LaListaDeProfesoresSoloAnade) {
  AbrirConDatos(EscribirEscuela());
  ASSERT_NE(Marco(), nullptr);
  const int profes = ventana->Datos.NumProfes;
  Marco()->IrAPagina(PaginaDatos::Profes);
  bool abierto = false;
  dialogos->alEjecutar = [&](QDialog* d) {
    auto* f = qobject_cast<TFormAnadirRecursos*>(d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    abierto = true;
    auto* rejilla = f->findChild<RejillaTabla*>("DBGridProfes");
    auto* menos = f->findChild<QToolButton*>("BBorrarFila");
    auto filaDe = [&](const char* abrev) {
      rejilla->Modelo().Refrescar();
      for (int i = 0; i < rejilla->Modelo().rowCount(); ++i)
        if (rejilla->Modelo().Texto(i, rejilla->Modelo().ColumnaDe("ABREV")) == QString::fromUtf8(abrev)) return i;
      return -1;
    };
    // A teacher of the data set.
    const int existente = filaDe("JOSÉLÓPEZ");
    EXPECT_GE(existente, 0);
    rejilla->setCurrentIndex(rejilla->Modelo().index(existente, 0));
    std::size_t desde = dialogos->cajas.size();
    menos->click();
    EXPECT_GE(filaDe("JOSÉLÓPEZ"), 0);
    EXPECT_EQ(dialogos->cajas.size(), desde + 1);
    if (dialogos->cajas.size() > desde) {
      EXPECT_TRUE(dialogos->cajas.back().texto.startsWith(QString::fromUtf8("Esta lista solo añade profesores")))
          << dialogos->cajas.back().texto.toStdString();
    }
    // A row of a new block goes without a word.
    f->findChild<QSpinBox*>("EdNumProf")->setValue(2);
    f->BAnadirBloqueClick();
    const int nueva = filaDe("Pr01");
    EXPECT_GE(nueva, 0);
    rejilla->setCurrentIndex(rejilla->Modelo().index(nueva, 0));
    desde = dialogos->cajas.size();
    menos->click();
    EXPECT_EQ(filaDe("Pr01"), -1);
    EXPECT_EQ(dialogos->cajas.size(), desde);
    // A code in other letter case beside a teacher's is refused on OK.
    const int otra = filaDe("Pr02");
    EXPECT_GE(otra, 0);
    rejilla->Modelo().setData(rejilla->Modelo().index(otra, rejilla->Modelo().ColumnaDe("ABREV")),
                              QString::fromUtf8("josélópez"), Qt::EditRole);
    desde = dialogos->cajas.size();
    f->findChild<QPushButton*>("BOK")->click();
    EXPECT_EQ(dialogos->cajas.size(), desde + 1);
    if (dialogos->cajas.size() > desde) {
      EXPECT_NE(dialogos->cajas.back().texto.indexOf(QString::fromUtf8("solo se distingue en mayúsculas")), -1)
          << dialogos->cajas.back().texto.toStdString();
    }
    return int(QDialog::Rejected);
  };
  Marco()->findChild<QPushButton*>("BAnadirProfes")->click();
  ASSERT_TRUE(abierto);
  // Every teacher stays, none came.
  EXPECT_EQ(ventana->Datos.NumProfes, profes);
}

// MAT of E1A, with two cells of its own forbidden and an activity, edited in
// the dialog from "1111" to "22": the question names it as changing, not as
// going and coming, and the line keeps its slot, cells and activity.
TEST_F(PlantillaSobreGrupoExistente, UnaLineaEditadaCambiaEnSuSitio) {
  AbrirConDatos(EscribirEscuela([](Modelo& m) {
    for (int i = 0; i < m.NumAsig; ++i)
      if (text::fieldView(m.ListaAsig[i].Grup) == "E1A" && text::fieldView(m.ListaAsig[i].Asig) == "MAT") {
        m.ListaAsig[i].Cuadro[20] = m.ListaAsig[i].Cuadro[21] = 'x';
        text::copyToField(m.ListaAsig[i].Activ, "LEN");
      }
  }));
  ASSERT_NE(Marco(), nullptr);
  const Modelo& m = ventana->Datos;
  const int mat = LineaDe(m, "E1A", "MAT");
  ASSERT_GE(mat, 0);
  ASSERT_EQ(m.ListaAsig[mat].Cuadro[20], 'x');
  const std::size_t lineas = Colocacion(m).size();
  Marco()->IrAPagina(PaginaDatos::Grupos);
  std::size_t desde = 0;
  dialogos->alEjecutar = [&](QDialog* d) {
    auto* g = qobject_cast<TFormAnadirGrupo*>(d);
    EXPECT_NE(g, nullptr);
    if (!g) return int(QDialog::Rejected);
    auto* cursos = g->findChild<QComboBox*>("wwDBLookupComboNivCur");
    cursos->setCurrentIndex(cursos->findText("ESO1"));
    g->findChild<QLineEdit*>("EdGrupo")->setText("A");
    g->findChild<QLineEdit*>("EdAbrev")->setText("E1A");
    auto* rejilla = g->findChild<RejillaTabla*>("DBGridAsigGrup");
    EXPECT_NE(rejilla, nullptr);
    if (!rejilla) return int(QDialog::Rejected);
    rejilla->Modelo().Refrescar();
    for (int f = 0; f < rejilla->Modelo().rowCount(); ++f)
      if (rejilla->Modelo().Texto(f, rejilla->Modelo().ColumnaDe("ASIG")) == "MAT")
        rejilla->Modelo().setData(rejilla->Modelo().index(f, rejilla->Modelo().ColumnaDe("SESI")), "22", Qt::EditRole);
    desde = dialogos->cajas.size();
    dialogos->respuestas = {Respuesta::Si};
    g->BCrearGrupoClick();
    return int(QDialog::Accepted);
  };
  Marco()->findChild<QPushButton*>("BAnadirGrupo")->click();
  ASSERT_GT(dialogos->cajas.size(), desde);
  const std::string visto = dialogos->cajas[desde].texto.toStdString();
  EXPECT_NE(visto.find("Se cambian las líneas:\n  MAT JOSÉLÓPEZ (4 h): Sesiones 1111 → 22"), std::string::npos)
      << visto;
  EXPECT_EQ(visto.find("Se quitan"), std::string::npos) << visto;
  EXPECT_EQ(visto.find("Se añaden"), std::string::npos) << visto;
  EXPECT_EQ(LineaDe(m, "E1A", "MAT"), mat);
  EXPECT_EQ(std::string(text::fieldView(m.ListaAsig[mat].Sesi)), "22");
  EXPECT_EQ(m.ListaAsig[mat].Cuadro[20], 'x');
  EXPECT_EQ(m.ListaAsig[mat].Cuadro[21], 'x');
  EXPECT_EQ(std::string(text::fieldView(m.ListaAsig[mat].Activ)), "LEN");
  EXPECT_EQ(Colocacion(m).size(), lineas);
  EXPECT_EQ(DesacuerdosLineas(m), std::vector<std::string>{});
}

// "Añadir profesores": JOSÉLÓPEZ typed over as JOSÉLÓPEX renames him (his
// lines follow, no second teacher comes); ANAÑÚÑEZ's daily maximum lowered
// to 1 under the four classes a day the timetable gives her is named, and her
// page shows the new maximum.
TEST_F(PlantillaSobreGrupoExistente, LaListaDeProfesoresRenombraYNombraLoQueIncumple) {
  AbrirConDatos(EscribirEscuela());
  ASSERT_NE(Marco(), nullptr);
  const Modelo& m = ventana->Datos;
  const int profes = m.NumProfes;
  const int mat = LineaDe(m, "E1A", "MAT");
  Marco()->IrAPagina(PaginaDatos::Profes);
  dialogos->alEjecutar = [&](QDialog* d) {
    auto* f = qobject_cast<TFormAnadirRecursos*>(d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    auto* rejilla = f->findChild<RejillaTabla*>("DBGridProfes");
    auto poner = [&](const char* abrev, const char* campo, const char* valor) {
      rejilla->Modelo().Refrescar();
      for (int i = 0; i < rejilla->Modelo().rowCount(); ++i)
        if (rejilla->Modelo().Texto(i, rejilla->Modelo().ColumnaDe("ABREV")) == QString::fromUtf8(abrev)) {
          rejilla->Modelo().setData(rejilla->Modelo().index(i, rejilla->Modelo().ColumnaDe(campo)),
                                    QString::fromUtf8(valor), Qt::EditRole);
          return;
        }
      ADD_FAILURE() << abrev;
    };
    poner("JOSÉLÓPEZ", "ABREV", "JOSÉLÓPEX");
    poner("ANAÑÚÑEZ", "MAXHDIA", "1");
    f->findChild<QPushButton*>("BOK")->click();
    return f->result();
  };
  const std::size_t desde = dialogos->cajas.size();
  Marco()->findChild<QPushButton*>("BAnadirProfes")->click();
  EXPECT_EQ(m.NumProfes, profes);
  int jose = -1, ana = -1;
  for (int i = 0; i < m.NumProfes; ++i) {
    if (text::fieldView(m.ListaProfes[i].Abrev) == Cp("JOSÉLÓPEX")) jose = i;
    if (text::fieldView(m.ListaProfes[i].Abrev) == Cp("ANAÑÚÑEZ")) ana = i;
    EXPECT_NE(text::fieldView(m.ListaProfes[i].Abrev), Cp("JOSÉLÓPEZ"));
  }
  ASSERT_GE(jose, 0);
  ASSERT_GE(ana, 0);
  EXPECT_EQ(text::fieldView(m.ListaAsig[mat].Prof), Cp("JOSÉLÓPEX"));
  EXPECT_EQ(m.ListaAsig[mat].IndProfe, jose);
  EXPECT_EQ(m.ListaProfes[ana].MaxHDia, 1);
  bool nombrado = false;
  for (std::size_t k = desde; k < dialogos->cajas.size(); ++k)
    nombrado = nombrado || dialogos->cajas[k].texto.contains("quedan incumpliendo");
  EXPECT_TRUE(nombrado);
  // Her page shows her maximum as it is now.
  Marco()->IrAPagina(PaginaDatos::Profes);
  for (int k = 0; k < 10 && ventana->DataMod->TablaProf->row().asString("ABREV") != Cp("ANAÑÚÑEZ"); ++k)
    QTest::mouseClick(ventana->findChild<QToolButton*>("wwDBNavigator1Next"), Qt::LeftButton);
  EXPECT_EQ(ventana->findChild<QLineEdit*>("wwDBEditMaxHProf")->text(), "1");
}

// "Añadir aulas" beside the indeterminate room "*": a block is added and
// confirmed, and "*" stays as it was.
TEST_F(PlantillaSobreGrupoExistente, LaListaDeAulasSeConfirmaConElAulaIndeterminada) {
  AbrirConDatos(EscribirEscuela([](Modelo& m) {
    m.AulaIndet = 1;
    vardes::prueba::AnadirRecurso(m, TipoRecurso::Aula, "A1");
    m.ListaAulas[0].N = 1;
    std::memset(m.ListaAulas[0].Cuadro, '.', MAX_CELDAS);
  }));
  ASSERT_NE(Marco(), nullptr);
  const Modelo& m = ventana->Datos;
  Marco()->IrAPagina(PaginaDatos::Aulas);
  std::size_t desde = 0;
  dialogos->alEjecutar = [&](QDialog* d) {
    auto* f = qobject_cast<TFormAnadirRecursos*>(d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    f->findChild<QSpinBox*>("EdNumProf")->setValue(1);
    f->BAnadirBloqueClick();
    desde = dialogos->cajas.size();
    f->findChild<QPushButton*>("BOK")->click();
    return f->result();
  };
  Marco()->findChild<QPushButton*>("BAnadirAulas")->click();
  EXPECT_EQ(dialogos->cajas.size(), desde) << dialogos->cajas.back().texto.toStdString();
  EXPECT_EQ(m.NumAulas, 2);
  EXPECT_EQ(text::fieldView(m.ListaAulas[1].Abrev), "Au01");
  EXPECT_EQ(m.AulaIndet, 1);
}

// "Añadir profesores" with a prefix of ten letters and a teacher "pr01"
// beside it: every code of a block of 100 fits and is free in any letter
// case, and OK takes them all. A refusal names a row the grid shows: its
// number heads that row, which becomes the current one.
TEST_F(PlantillaSobreGrupoExistente, LaListaDeProfesoresHaceCodigosQueCabenYNombraFilasQueSeVen) {
  AbrirConDatos(EscribirEscuela([](Modelo& m) {
    text::copyToField(m.ListaProfes[vardes::prueba::AnadirRecurso(m, TipoRecurso::Profe, "pr01")].Nombre, "Pedro");
  }));
  ASSERT_NE(Marco(), nullptr);
  const Modelo& m = ventana->Datos;
  const int profes = m.NumProfes;
  Marco()->IrAPagina(PaginaDatos::Profes);
  dialogos->alEjecutar = [&](QDialog* d) {
    auto* f = qobject_cast<TFormAnadirRecursos*>(d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    auto* rejilla = f->findChild<RejillaTabla*>("DBGridProfes");
    f->findChild<QSpinBox*>("EdNumProf")->setValue(99);
    f->findChild<QLineEdit*>("EdAbrevEmpieza")->setText("Pr");
    f->BAnadirBloqueClick();
    f->findChild<QSpinBox*>("EdNumProf")->setValue(1);
    f->findChild<QLineEdit*>("EdAbrevEmpieza")->setText("Matematica");
    f->BAnadirBloqueClick();
    rejilla->Modelo().Refrescar();
    const int abrev = rejilla->Modelo().ColumnaDe("ABREV");
    // A row typed with another's code in other letter case.
    int fila = -1;
    for (int i = 0; i < rejilla->Modelo().rowCount(); ++i)
      if (rejilla->Modelo().Texto(i, abrev) == "Matemati01") fila = i;
    EXPECT_GE(fila, 0);
    rejilla->Modelo().setData(rejilla->Modelo().index(fila, abrev), "PR50", Qt::EditRole);
    rejilla->Modelo().Refrescar();
    const std::size_t desde = dialogos->cajas.size();
    f->findChild<QPushButton*>("BOK")->click();
    EXPECT_EQ(f->result(), 0);
    EXPECT_EQ(dialogos->cajas.size(), desde + 1);
    if (dialogos->cajas.size() == desde + 1) {
      const QString texto = dialogos->cajas.back().texto;
      const int numero = texto.section(QString::fromUtf8("nº "), 1).section(' ', 0, 0).toInt();
      EXPECT_GT(numero, 0) << texto.toStdString();
      EXPECT_EQ(rejilla->currentIndex().row(), numero - 1) << texto.toStdString();
      EXPECT_TRUE(rejilla->verticalHeader()->isVisibleTo(f));
      EXPECT_EQ(rejilla->Modelo().headerData(numero - 1, Qt::Vertical, Qt::DisplayRole).toString(),
                QString::number(numero));
      const QString codigo = rejilla->Modelo().Texto(numero - 1, abrev);
      EXPECT_TRUE(codigo == "PR50" || codigo == "Pr50") << codigo.toStdString();
    }
    // Mended, OK takes the 100.
    for (int i = 0; i < rejilla->Modelo().rowCount(); ++i)
      if (rejilla->Modelo().Texto(i, abrev) == "PR50")
        rejilla->Modelo().setData(rejilla->Modelo().index(i, abrev), "Matemati01", Qt::EditRole);
    f->findChild<QPushButton*>("BOK")->click();
    return f->result();
  };
  Marco()->findChild<QPushButton*>("BAnadirProfes")->click();
  std::set<std::string> codigos;
  int nuevos = 0;
  for (int i = 0; i < m.NumProfes; ++i)
    if (m.ListaProfes[i].Id != VACIO) {
      codigos.insert(text::toUpper1252(std::string(text::fieldView(m.ListaProfes[i].Abrev))));
      ++nuevos;
    }
  EXPECT_EQ(nuevos, profes + 100);
  EXPECT_EQ(codigos.size(), static_cast<std::size_t>(profes + 100));
  EXPECT_TRUE(codigos.count("PR02"));
  EXPECT_TRUE(codigos.count("PR100"));
  EXPECT_TRUE(codigos.count("MATEMATI01"));
}

// "Añadir profesores" and "Añadir aulas" with a prefix of ten letters: the
// codes of the block, as long as a code may be, show whole in the grid's
// abbreviation column, so that the school sees the codes it is adding.
TEST_F(PlantillaSobreGrupoExistente, LasAbreviaturasDelBloqueSeVenEnteras) {
  AbrirConDatos(EscribirEscuela());
  ASSERT_NE(Marco(), nullptr);
  const struct {
    PaginaDatos pagina;
    const char *boton, *rejilla, *prefijo;
  } casos[] = {{PaginaDatos::Profes, "BAnadirProfes", "DBGridProfes", "MMMMMMMMMM"},
               {PaginaDatos::Aulas, "BAnadirAulas", "DBGridAulas", "WWWWWWWWWW"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.boton);
    Marco()->IrAPagina(c.pagina);
    int vistas = 0;
    dialogos->alEjecutar = [&](QDialog* d) {
      auto* f = qobject_cast<TFormAnadirRecursos*>(d);
      EXPECT_NE(f, nullptr);
      if (!f) return int(QDialog::Rejected);
      auto* rejilla = f->findChild<RejillaTabla*>(c.rejilla);
      f->findChild<QSpinBox*>("EdNumProf")->setValue(12);
      f->findChild<QLineEdit*>("EdAbrevEmpieza")->setText(c.prefijo);
      f->BAnadirBloqueClick();
      ModeloTabla& m = rejilla->Modelo();
      m.Refrescar();
      const int abrev = m.ColumnaDe("ABREV");
      const QFontMetrics letra = rejilla->fontMetrics();
      for (int i = 0; i < m.rowCount(); ++i) {
        const QString codigo = m.Texto(i, abrev);
        if (!codigo.startsWith(QString(c.prefijo).left(4))) continue;
        ++vistas;
        EXPECT_GE(rejilla->columnWidth(abrev), letra.horizontalAdvance(codigo)) << codigo.toStdString();
      }
      return int(QDialog::Rejected);
    };
    Marco()->findChild<QPushButton*>(c.boton)->click();
    dialogos->alEjecutar = nullptr;
    EXPECT_EQ(vistas, 12);
  }
}

// Two teachers' departments of about 60 characters that differ after the
// 40th (the file's field holds them): on opening they are fitted to the 40
// characters of the tables, still two, named, and the data set counts as
// changed; a department only planning lines name stays listed.
TEST_F(PlantillaSobreGrupoExistente, DepartamentosLargosSeAcortanDistintosYSeNombran) {
  const std::string base = "Departamento de Ciencias Naturales y Experimentales";
  AbrirConDatos(EscribirEscuela([&](Modelo& m) {
    text::copyToField(m.ListaProfes[0].Depart, base + " I");
    text::copyToField(m.ListaProfes[1].Depart, base + " II");
    TAsigDepart& l = m.ListaAsigDepart[0];
    l.Id = 0;
    l.Marca = 1;
    l.IndNomAsg = VACIO;
    std::fill(std::begin(l.IndProfes), std::end(l.IndProfes), VACIO);
    text::copyToField(l.Depart, Cp("Plástica"));
    text::copyToField(l.Asig, "LEN");
    m.NumAsigDepart = 1;
  }));
  ASSERT_NE(Marco(), nullptr);
  const Modelo& m = ventana->Datos;
  EXPECT_EQ(std::string(text::fieldView(m.ListaProfes[0].Depart)), base.substr(0, 40));
  EXPECT_EQ(std::string(text::fieldView(m.ListaProfes[1].Depart)), base.substr(0, 39) + "1");
  EXPECT_EQ(m.DatosModificados, 1);
  bool nombrado = false;
  for (const auto& c : dialogos->cajas) nombrado = nombrado || c.texto.contains(QString::fromStdString(base + " II"));
  EXPECT_TRUE(nombrado);
  std::set<std::string> deps;
  dbf::Table d(ventana->DataMod->TablaDepart.Ruta());
  for (d.first(); !d.eof(); d.next()) deps.insert(d.row().asString("DEP"));
  EXPECT_TRUE(deps.count(base.substr(0, 40)));
  EXPECT_TRUE(deps.count(base.substr(0, 39) + "1"));
  EXPECT_TRUE(deps.count(Cp("Plástica")));
}

}  // namespace
}  // namespace vardes::ui::prueba
