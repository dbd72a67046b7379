// The organizer's windows on a school year after a run that ends at a batch
// it cannot place: the run window says so; a run after the course lost a
// group names the students it will move before it moves them and says who
// moved, as grupos-org's JSON line does; the types editor refuses a type
// counting more students than the course has; a transfer refuses a group
// past the course's number; and students annulled in "3 - Alumnos" leave
// their types and groups when the window is left, and the export sends them
// without a group.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <nlohmann/json.hpp>

#include "organizer/tablas.h"
#include "organizer/textos_tipos.h"
#include "organizer/tipos.h"
#include "organizer/ui/tipos_form.h"
#include "platform/text.h"
#include "tests/organizer/apoyo/anio_organizador.h"
#include "tests/organizer/apoyo/integridad_organizador.h"
#include "tests/organizer/prueba_curso.h"
#include "tests/organizer/ui/prueba_ventanas.h"
#include "tests/support/programa.h"

namespace vardes::grupos::ui::prueba {
namespace {

using grupos::prueba::Colocaciones;
using grupos::prueba::Columna;
using grupos::prueba::ComprobarIntegridad;
using grupos::prueba::ConexionesCambiadas;
using grupos::prueba::Contenido;
using grupos::prueba::Movidos;
using grupos::prueba::TrasUnRun;

// A year of one course, 1º ESO, of 200 students, open on its types window
// with the types computed.
class AnioEnVentanas : public VentanasPrueba {
 protected:
  void SetUp() override {
    VentanasPrueba::SetUp();
    grupos::prueba::OpcionesAnio o;
    o.Cursos = numCursos;
    o.AlumnosPorCurso = 200;
    o.Semilla = 3;
    const grupos::prueba::AnioEscrito a = grupos::prueba::EscribirAnio(raiz.path(), o);
    tnc = a.TNC.front();
    tncs = a.TNC;
    fs::rename(a.Datos, datos);
  }
  TTiposForm* Tipos() {
    if (!control) Abrir().CambiarCarpeta(datos);
    control->Estado().Curso = {"D", "ESO", "1", tnc};
    control->IrA(PasoTipos);
    auto* t = qobject_cast<TTiposForm*>(Ventana());
    EXPECT_TRUE(t);
    return t;
  }
  void Boton(const char* nombre) { Hijo<QPushButton>(Ventana(), nombre)->click(); }
  // The year written anew and the program started again, open on the types
  // window with the types computed.
  TTiposForm* TiposDeNuevo() {
    control.reset();
    fs::remove_all(datos);
    SetUp();
    TTiposForm* t = Tipos();
    if (t) Boton("BCalcularTipos");
    return t;
  }
  // "&Org. Automática" with a run of `boton`, options kept apart when asked;
  // the run window's last text.
  // `sinColocar`: what "Sin colocar:" shows before the run.
  QString Organizar(const char* boton, bool separar = false, QString* sinColocar = nullptr) {
    QString texto;
    dialogos->ejecuciones.push_back([&texto, boton, separar, sinColocar](QDialog* d) {
      if (sinColocar) *sinColocar = d->findChild<QLabel*>("LabSinColAlum")->text();
      d->findChild<QCheckBox*>("CBOpciones")->setChecked(separar);
      d->findChild<QAbstractButton*>(boton)->click();
      texto = d->findChild<QLabel*>("LabTextoGen")->text();
      d->findChild<QAbstractButton*>("BSalir")->click();
      return d->result();
    });
    Boton("BOrgAuto");
    return texto;
  }
  int Con(const char* campo, const std::string& valor) {
    int n = 0;
    for (const std::string& v : Columna(datos, ALUM, campo)) n += v == valor ? 1 : 0;
    return n;
  }

  fs::path datos = programa.path() / "2024-25";
  std::string tnc;
  int numCursos = 1;
  std::vector<std::string> tncs;  // every course of the year
};

// Question boxes that see, while they are shown, the run window they are shown over.
class DialogosQueMiran : public DialogosPrueba {
 public:
  std::function<void()> alMostrar;
  bool Mensaje(QWidget* padre, const QString& texto, const QString& titulo, BotonesGrupos b,
               IconoGrupos icono) override {
    if (alMostrar) alMostrar();
    return DialogosPrueba::Mensaje(padre, texto, titulo, b, icono);
  }
};

class ModosTrasCadaFinal : public AnioEnVentanas {
 protected:
  void SetUp() override {
    dialogos = mirador;
    AnioEnVentanas::SetUp();
  }
  std::shared_ptr<DialogosQueMiran> mirador = std::make_shared<DialogosQueMiran>();
};

// After "NO PUEDO COLOCAR" the course loses its last group: "&Org. Automática"
// names the students of that group before the run (Cancel runs nothing),
// and after "&No colocados" names those moved, the same students grupos-org
// names on a copy of the folder; nobody else moves.
TEST_F(ModosTrasCadaFinal, LaVentanaNombraAntesALosQueMueveComoGruposOrg) {
  ASSERT_TRUE(Tipos());
  Boton("BCalcularTipos");
  const QString fin = Organizar("BOrganizarTodos", true);
  EXPECT_TRUE(fin.contains("NO PUEDO COLOCAR")) << fin.toStdString();
  EXPECT_TRUE(fin.contains("F I N")) << fin.toStdString();
  // The course loses its last group that has students.
  int ultimo = -1;
  for (const auto& [exped, c] : Colocaciones(datos, tnc))
    ultimo = std::max(ultimo, IndiceGrupo(c.Grupo, Alfabeto::Mayusculas));
  ASSERT_GT(ultimo, 0);
  const std::string perdido = NombreGrupo(ultimo, Alfabeto::Mayusculas);
  {
    dbf::Table cursos;
    AbrirTabla(cursos, datos, CURSOS);
    cursos.first();
    cursos.edit();
    cursos.field("NGRUP").setInt(ultimo);
    cursos.post();
  }
  // What grupos-org does on a copy.
  const fs::path copia = raiz.path() / "copia";
  fs::copy(datos, copia);
  const test::Terminado t =
      test::ejecutarPrograma(GRUPOS_ORG_BIN, {copia.string(), "--course", tnc, "--mode", "nocol"}, raiz.path());
  ASSERT_TRUE(t.salio) << t.errores;
  const nlohmann::json json = nlohmann::json::parse(t.salida.substr(t.salida.rfind("{\"course\"")));
  std::vector<std::string> nombrados, movidosJson;
  for (const auto& a : json.at("named_before_run")) nombrados.push_back(a.at("name"));
  for (const auto& a : json.at("moved_students")) movidosJson.push_back(a);
  ASSERT_FALSE(nombrados.empty());
  EXPECT_EQ(static_cast<int>(nombrados.size()), Con("GRUPO", perdido));
  // The window: Cancel runs nothing.
  const auto guardado = Contenido(datos);
  dialogos->cajas.clear();
  Boton("BOrgAuto");
  std::vector<QString> textos = dialogos->Textos();
  ASSERT_EQ(textos.size(), 1u);
  // The first twelve by name, the others by their number.
  for (std::size_t i = 0; i < nombrados.size() && i < 12; ++i)
    EXPECT_TRUE(textos[0].contains(QString::fromStdString(nombrados[i]))) << nombrados[i];
  if (nombrados.size() > 12) {
    EXPECT_TRUE(textos[0].contains(" y " + QString::number(nombrados.size() - 12) + " más")) << textos[0].toStdString();
  }
  EXPECT_TRUE(textos[0].endsWith("¿Organizar de todos modos?"));
  for (const char* tabla : {"alum.dbf", "tipos.dbf", "tipgrup.dbf"})
    EXPECT_TRUE(Contenido(datos)[tabla] == guardado.at(tabla)) << tabla;
  // OK: the run, and the students moved named after it.
  const auto antes = Colocaciones(datos, tnc);
  dialogos->respuestas.push_back(true);
  QString sinColocar;
  const int sinGrupo = Con("GRUPO", "");
  Organizar("BOrganizarNoCol", false, &sinColocar);
  EXPECT_EQ(sinColocar.toInt(), sinGrupo + static_cast<int>(nombrados.size()))
      << "the students of the group the course lost count as without a group";
  textos = dialogos->Textos();
  ASSERT_EQ(textos.size(), 2u);
  std::vector<std::string> movidos = Movidos(antes, Colocaciones(datos, tnc));
  EXPECT_EQ(movidos, movidosJson);
  std::sort(movidos.begin(), movidos.end());
  std::sort(nombrados.begin(), nombrados.end());
  EXPECT_EQ(movidos, nombrados) << "moved exactly those named";
  for (std::size_t i = 0; i < movidosJson.size() && i < 12; ++i)
    EXPECT_TRUE(textos[1].contains(QString::fromStdString(movidosJson[i]))) << movidosJson[i];
  EXPECT_TRUE(textos[1].startsWith(QString::number(movidosJson.size()) + " alumnos ya colocados han cambiado"))
      << textos[1].toStdString();
  EXPECT_EQ(Columna(datos, ALUM, "GRUPO"), Columna(copia, ALUM, "GRUPO")) << "the window did what grupos-org did";
  EXPECT_TRUE(Colocaciones(datos, tnc) == Colocaciones(copia, tnc)) << "divisions and connections too";
  EXPECT_EQ(ConexionesCambiadas(antes, Colocaciones(datos, tnc)), std::vector<std::string>{})
      << "the classes of the students who stay keep their connections";
  EXPECT_EQ(ComprobarIntegridad(datos, TrasUnRun(false)), std::vector<std::string>{});
}

// The connections panel's headings ("Conex a" and its students), as the window shows them.
std::map<std::string, std::string> Paneles(QTreeWidget* v) {
  std::map<std::string, std::string> p;
  for (int i = 0; i < v->topLevelItemCount(); ++i)
    p[v->topLevelItem(i)->text(0).toStdString()] = v->topLevelItem(i)->text(3).toStdString();
  return p;
}

// ... as the stored tables make them: the working copies loaded again from
// tipos.dbf and tipgrup.dbf (on a copy of the folder), their connections counted.
std::map<std::string, std::string> PanelesGuardados(const fs::path& datos, const fs::path& copia,
                                                    const std::string& tnc) {
  fs::remove_all(copia);
  fs::copy(datos, copia);
  CargarTiposYGrupos(copia, tnc);
  RecontarConex(copia, tnc);
  std::map<std::string, int> alumnos;
  for (const grupos::prueba::Fila& f : grupos::prueba::Filas(copia, CONEX))
    if (f.at("TNC") == tnc) alumnos["Conex " + f.at("CON")] += std::stoi(f.at("NALUM1"));
  std::map<std::string, std::string> p;
  for (const auto& [c, n] : alumnos) p[c] = std::to_string(n);
  return p;
}

// Each run in the window, as the window closes: the connections panel shows
// what is stored, and the window stored what grupos-org stores from the same
// folder with the same run (every student's group, divisions and the
// connection of each class).
TEST_F(ModosTrasCadaFinal, ElPanelDeConexionesYGruposOrgDicenLoGuardado) {
  struct Caso {
    const char* nombre;
    const char* boton;
    std::vector<std::string> argumentos;  // of grupos-org; none: the run is not repeated there
    bool seleccion = false;               // two sub-types with students to place selected first
  };
  const std::vector<Caso> casos = {
      {"Todos, sin sitio para un lote", "BOrganizarTodos", {"--mode", "todos", "--separate-options"}},
      {"Selección", "BOrganizarActual", {"--mode", "uno"}, true},
      {"No colocados", "BOrganizarNoCol", {"--mode", "nocol"}},
      {"No colocados, con todos colocados", "BOrganizarNoCol", {"--mode", "nocol"}},
  };
  ASSERT_TRUE(Tipos());
  Boton("BCalcularTipos");
  const fs::path copia = raiz.path() / "copia";
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    std::vector<std::string> argumentos = {copia.string(), "--course", tnc};
    argumentos.insert(argumentos.end(), c.argumentos.begin(), c.argumentos.end());
    if (c.seleccion) {
      QTreeWidget* v = Hijo<QTreeWidget>(Ventana(), "ODBRVTipos");
      v->clearSelection();
      int elegidos = 0;
      for (QTreeWidgetItemIterator i(v); *i && elegidos < 2; ++i)
        if ((*i)->parent() && (*i)->text(1) != "0") {
          (*i)->setSelected(true);
          argumentos.push_back("--select");
          argumentos.push_back(std::to_string((*i)->data(0, Qt::UserRole).toInt()));
          ++elegidos;
        }
      ASSERT_EQ(elegidos, 2);
    }
    fs::remove_all(copia);
    fs::copy(datos, copia);
    Organizar(c.boton, std::find(argumentos.begin(), argumentos.end(), "--separate-options") != argumentos.end());
    EXPECT_EQ(Paneles(Hijo<QTreeWidget>(Ventana(), "ODBRVConex")), PanelesGuardados(datos, raiz.path() / "panel", tnc));
    const test::Terminado t = test::ejecutarPrograma(GRUPOS_ORG_BIN, argumentos, raiz.path());
    ASSERT_TRUE(t.salio) << t.errores;
    EXPECT_TRUE(Colocaciones(datos, tnc) == Colocaciones(copia, tnc)) << t.salida;
  }
  EXPECT_EQ(Con("GRUPO", ""), 0);
}

// The types editor stores no type that would count more students of its kind
// than the course has: it says so, and the row keeps its count; a count
// lowered is given back to the type when the editor closes.
TEST_F(ModosTrasCadaFinal, ElEditorDeTiposNoCuentaAlumnosQueElCursoNoTiene) {
  ASSERT_TRUE(Tipos());
  Boton("BCalcularTipos");
  QTreeWidget* v = Hijo<QTreeWidget>(Ventana(), "ODBRVTipos");
  v->setCurrentItem(v->topLevelItem(0)->child(0));
  int antes = 0;
  dialogos->ejecuciones.push_back([this, &antes](QDialog* d) {
    auto* r = d->findChild<RejillaGrupos*>("wwDBGridTipos");
    EXPECT_TRUE(r);
    if (!r) return static_cast<int>(QDialog::Rejected);
    antes = Celda(r, 0, "NALUM").toInt();
    ModeloTabla& m = r->Modelo();
    const QModelIndex alum = m.index(0, m.ColumnaDe("NALUM"));
    m.setData(alum, QString::number(antes + 5), Qt::EditRole);
    EXPECT_EQ(Celda(r, 0, "NALUM").toInt(), antes) << "not stored";
    const std::vector<QString> textos = dialogos->Textos();
    EXPECT_EQ(textos.size(), 1u);
    if (!textos.empty()) {
      EXPECT_TRUE(textos[0].contains("un tipo no puede contar alumnos que el curso no tiene"))
          << textos[0].toStdString();
    }
    EXPECT_TRUE(m.setData(alum, QString::number(antes - 1), Qt::EditRole));
    d->findChild<QAbstractButton*>("BCerrar")->click();
    return d->result();
  });
  Boton("BEditarTipos");
  ASSERT_GT(antes, 1);
  const std::vector<QString> textos = dialogos->Textos();
  ASSERT_EQ(textos.size(), 1u);
  EXPECT_TRUE(textos[0].startsWith("1 alumno de las filas suprimidas o cambiadas sigue en el curso"))
      << textos[0].toStdString();
  int enTipos = 0;
  for (const std::string& n : Columna(datos, TIPOS, "NALUM")) enTipos += std::stoi(n);
  EXPECT_EQ(enTipos, 200);
  EXPECT_EQ(ComprobarIntegridad(datos, {}), std::vector<std::string>{});
}

// A transfer to a group the course does not have (past its number, as "AO"
// of a course of 40) is refused by name, and nobody moves.
TEST_F(ModosTrasCadaFinal, UnTrasladoAUnGrupoQueElCursoNoTieneSeRechaza) {
  ASSERT_TRUE(Tipos());
  Boton("BCalcularTipos");
  const int grupos = std::stoi(Columna(datos, CURSOS, "NGRUP").front());
  const std::string fuera = NombreGrupo(grupos, Alfabeto::Mayusculas);
  QTreeWidget* v = Hijo<QTreeWidget>(Ventana(), "ODBRVTipos");
  v->setCurrentItem(v->topLevelItem(0)->child(0));
  const auto antes = Contenido(datos);
  dialogos->ejecuciones.push_back([&fuera](QDialog* d) {
    d->findChild<QSpinBox*>("SENumero")->setValue(1);
    d->findChild<QLineEdit*>("EdGrupo")->setText(QString::fromStdString(fuera));
    d->findChild<QAbstractButton*>("BOK")->click();
    return d->result();
  });
  Boton("BTrasladarAbajo");
  const std::vector<QString> textos = dialogos->Textos();
  ASSERT_EQ(textos.size(), 1u);
  EXPECT_TRUE(textos[0].startsWith("El curso tiene " + QString::number(grupos) + " grupos (A a " +
                                   QString::fromStdString(NombreGrupo(grupos - 1, Alfabeto::Mayusculas)) +
                                   "): no tiene el grupo " + QString::fromStdString(fuera)))
      << textos[0].toStdString();
  for (const char* t : {"alum.dbf", "tipos.dbf", "tipgrup.dbf"}) EXPECT_TRUE(Contenido(datos)[t] == antes.at(t)) << t;
}

// A placed student given another subject in the students grid leaves its
// group and divisions at once, and nobody else moves when the window is left.
TEST_F(ModosTrasCadaFinal, UnAlumnoConOtraAsignaturaEnLaRejillaDejaSuSitio) {
  ASSERT_TRUE(Tipos());
  Boton("BCalcularTipos");
  Organizar("BOrganizarTodos");
  ASSERT_EQ(Con("GRUPO", ""), 0);
  const auto antes = Colocaciones(datos, tnc);
  control->IrA(PasoAlumnos);
  RejillaGrupos* r = Rejilla("DBGridAlum");
  // The first student's last subject (one of the block of FRA, TEC and REF) changed for another of that block.
  int slot = 1;
  while (slot < NUM_ASIG && !Celda(r, 0, Campo("ASIG", slot + 1)).isEmpty()) ++slot;
  const QString era = Celda(r, 0, Campo("ASIG", slot));
  const QString otra = era == "FRA" ? "TEC" : "FRA";
  const QString nombre = Celda(r, 0, "NOMBRE");
  Escribir(r, 0, Campo("ASIG", slot), otra);
  EXPECT_EQ(Celda(r, 0, "GRUPO"), "");
  EXPECT_EQ(Celda(r, 0, Campo("DIV", slot)), "");
  control->BSiguienteClick();
  EXPECT_EQ(Movidos(antes, Colocaciones(datos, tnc)), std::vector<std::string>{nombre.toStdString()});
  EXPECT_EQ(ComprobarIntegridad(datos, TrasUnRun()), std::vector<std::string>{});
}

// The buttons of the run window shown (visible to it), in their order.
std::string Visibles(QDialog* d) {
  std::string v;
  for (const char* b : {"BOrganizarTodos", "BOrganizarNoCol", "BOrganizarActual", "BParar", "BSalir"})
    if (d->findChild<QAbstractButton*>(b)->isVisibleTo(d)) v += std::string(v.empty() ? "" : " ") + b;
  return v;
}

// "&Todos" deals every student of the course anew: the run window offers it
// while the course has no types in groups, and once it has them only
// "&No colocados" and "&Selección", which keep the students placed.
TEST_F(ModosTrasCadaFinal, TodosSeOfreceSoloSinTiposEnGrupos) {
  ASSERT_TRUE(Tipos());
  Boton("BCalcularTipos");
  const auto botones = [this] {
    std::string v;
    mirador->ejecuciones.push_back([&v](QDialog* d) {
      v = Visibles(d);
      d->findChild<QAbstractButton*>("BSalir")->click();
      return d->result();
    });
    Boton("BOrgAuto");
    return v;
  };
  EXPECT_EQ(botones(), "BOrganizarTodos BOrganizarNoCol BOrganizarActual BSalir");
  Organizar("BOrganizarTodos");
  ASSERT_GT(Columna(datos, TIPGRUP, "N").size(), 0u);
  EXPECT_EQ(botones(), "BOrganizarNoCol BOrganizarActual BSalir");
}

// A run refused before it starts ("&Selección" with no type selected that has
// students to place, or a subject needing more teachers than it has) says
// why, and the run window stays as it was: no "&Parar" while the message is
// up, no "FIN" afterwards, the clock at zero, the same buttons, so that
// another run can be made; the tables do not change.
TEST_F(ModosTrasCadaFinal, UnRunRechazadoDejaLaVentanaComoEstaba) {
  struct Caso {
    const char* nombre;
    const char* boton;
    std::function<void(const fs::path&)>
        antes;  // on the data folder, after a run that ended at a batch it could not place
    const char* mensaje;
    const char* despues;     // a run the window then makes, or none
    bool organizado = true;  // the course organized first (ending at a batch it could not place)
  };
  const std::vector<Caso> casos = {
      {"Selección sin tipo seleccionado", "BOrganizarActual", nullptr, "No hay ningún tipo seleccionado",
       "BOrganizarNoCol"},
      {"Selección sin tipo seleccionado en un curso sin colocar, y Todos", "BOrganizarActual",
       [](const fs::path& carpeta) {
         // Classes as large as need be and no group's own maximum: only the
         // course's maximum keeps the groups (as for groups past the 30th).
         dbf::Table asigcur, cursos;
         AbrirTabla(asigcur, carpeta, ASIGCUR);
         for (asigcur.first(); !asigcur.eof(); asigcur.next()) {
           asigcur.edit();
           asigcur.field("MAXALUM").setInt(999);
           asigcur.post();
         }
         AbrirTabla(cursos, carpeta, CURSOS);
         for (cursos.first(); !cursos.eof(); cursos.next()) {
           cursos.edit();
           for (int g = 1; g <= NUM_GRUPOS_MAX; ++g) cursos.field(Campo("NMAXAL", g)).setInt(0);
           cursos.post();
         }
       },
       "No hay ningún tipo seleccionado", "BOrganizarTodos", false},
      {"demasiados profesores", "BOrganizarNoCol",
       [](const fs::path& carpeta) {
         dbf::Table asigcur;
         AbrirTabla(asigcur, carpeta, ASIGCUR);
         for (asigcur.first(); !asigcur.eof(); asigcur.next())
           if (asigcur.row().asInt("TIPO") == 1 && asigcur.row().asInt("NDIV") > 1) {
             asigcur.edit();
             asigcur.field("NPROF").setInt(1);
             asigcur.post();
           }
       },
       "Se necesitan demasiados profesores", nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_TRUE(TiposDeNuevo());
    if (c.organizado) {
      ASSERT_TRUE(Organizar("BOrganizarTodos", true).contains("NO PUEDO COLOCAR"));
    }
    if (c.antes) c.antes(datos);
    const auto guardado = Contenido(datos);
    std::string alInicio, conElMensaje, despues;
    QString texto, reloj, final;
    mirador->cajas.clear();
    mirador->ejecuciones.push_back([&](QDialog* d) {
      alInicio = Visibles(d);
      mirador->alMostrar = [&] { conElMensaje = Visibles(d); };
      d->findChild<QAbstractButton*>(c.boton)->click();
      mirador->alMostrar = nullptr;
      despues = Visibles(d);
      texto = d->findChild<QLabel*>("LabTextoGen")->text();
      reloj = d->findChild<QLabel*>("OvcClockTotal")->text();
      if (c.despues) {
        d->findChild<QAbstractButton*>(c.despues)->click();
        final = d->findChild<QLabel*>("LabTextoGen")->text();
      }
      d->findChild<QAbstractButton*>("BSalir")->click();
      return d->result();
    });
    Boton("BOrgAuto");
    const std::vector<QString> textos = mirador->Textos();
    ASSERT_FALSE(textos.empty());
    EXPECT_TRUE(textos[0].contains(c.mensaje)) << textos[0].toStdString();
    EXPECT_EQ(conElMensaje, alInicio);
    EXPECT_EQ(despues, alInicio);
    EXPECT_EQ(texto.toStdString(), "");
    EXPECT_EQ(reloj.toStdString(), "00:00:00");
    if (c.despues) {
      EXPECT_TRUE(final.contains("F I N")) << final.toStdString();
      // The run after the refused one keeps the course's maxima: the refused
      // one raised nothing.
      EXPECT_EQ(ComprobarIntegridad(datos, TrasUnRun()), std::vector<std::string>{});
    } else {
      for (const char* t : {"alum.dbf", "tipos.dbf", "tipgrup.dbf", "conex.dbf"})
        EXPECT_TRUE(Contenido(datos)[t] == guardado.at(t)) << t;
    }
  }
}

// A year of two courses.
class NumeracionDelCurso : public AnioEnVentanas {
 protected:
  void SetUp() override {
    numCursos = 2;
    AnioEnVentanas::SetUp();
  }
  // "&Org. Automática": the group numbering its run window offers (the item
  // checked in "Numeración de grupos"; -1 when no run window was shown), and
  // `accion` on the window before "&Salir".
  int OrgAutomatica(const std::function<void(QDialog*)>& accion = nullptr) {
    int marcado = -1;
    dialogos->ejecuciones.push_back([&](QDialog* d) {
      if (d->objectName() != "TFormOrganizar") return static_cast<int>(QDialog::Rejected);
      for (int i = 0; i < 3; ++i)
        if (d->findChild<QRadioButton*>("RGGru" + QString::number(i))->isChecked()) marcado = i;
      if (accion) accion(d);
      d->findChild<QAbstractButton*>("BSalir")->click();
      return d->result();
    });
    Boton("BOrgAuto");
    dialogos->ejecuciones.clear();
    return marcado;
  }
  // A transfer through its dialog ("Tr&asladar" from the types, "T&rasladar"
  // from the types in groups) of the first row of `vista` with students:
  // `numero` students, to `grupo` when going to a group.
  void Trasladar(const char* vista, const char* boton, int numero, const std::string& grupo = "") {
    QTreeWidget* v = Hijo<QTreeWidget>(Ventana(), vista);
    QTreeWidgetItem* fila = nullptr;
    for (QTreeWidgetItemIterator i(v); *i && !fila; ++i)
      if ((*i)->parent() && (*i)->text(1).toInt() > 0) fila = *i;
    ASSERT_TRUE(fila);
    v->setCurrentItem(fila);
    dialogos->ejecuciones.push_back([numero, grupo](QDialog* d) {
      auto* n = d->findChild<QSpinBox*>("SENumero");
      if (!n) return static_cast<int>(QDialog::Rejected);
      n->setValue(numero);
      d->findChild<QLineEdit*>("EdGrupo")->setText(QString::fromStdString(grupo));
      d->findChild<QAbstractButton*>("BOK")->click();
      return d->result();
    });
    Boton(boton);
    dialogos->ejecuciones.clear();
  }
  // The course's groups in tipgrup.dbf, with their students.
  std::map<std::string, int> Grupos() {
    std::map<std::string, int> g;
    for (const grupos::prueba::Fila& f : grupos::prueba::Filas(datos, TIPGRUP))
      if (f.at("TNC") == tnc) g[f.at("GRUPO")] += std::stoi(f.at("NALUM"));
    return g;
  }
};

// The numbering of groups belongs to the course. A run window left without a
// run keeps no numbering; a course organized in "1,2,3 ..." or "a,b,c ..."
// is offered it by every run window (another course its own), also after the
// program starts again; "&No colocados" then asks nothing about changed
// numbers and moves nobody; and a transfer reads the group typed in the
// course's numbering and refuses one the course does not have, naming its
// groups as the course writes them.
TEST_F(NumeracionDelCurso, LaNumeracionDeGruposEsLaDelCursoEnCadaVentana) {
  struct Caso {
    const char* nombre;
    int indice;  // of "Numeración de grupos"
    Alfabeto letras;
  };
  for (const Caso& c : {Caso{"1,2,3", 1, Alfabeto::Numeros}, Caso{"a,b,c", 2, Alfabeto::Minusculas}}) {
    SCOPED_TRACE(c.nombre);
    ASSERT_TRUE(TiposDeNuevo());
    const QString numeracion = "RGGru" + QString::number(c.indice);
    // Chosen in a window that runs nothing: not kept.
    EXPECT_EQ(OrgAutomatica([&](QDialog* d) { d->findChild<QRadioButton*>(numeracion)->setChecked(true); }), 0);
    QString fin;
    EXPECT_EQ(OrgAutomatica([&](QDialog* d) {
                d->findChild<QRadioButton*>(numeracion)->setChecked(true);
                d->findChild<QAbstractButton*>("BOrganizarTodos")->click();
                fin = d->findChild<QLabel*>("LabTextoGen")->text();
              }),
              0);
    ASSERT_FALSE(fin.contains("NO PUEDO")) << fin.toStdString();
    const int grupos = std::stoi(Columna(datos, CURSOS, "NGRUP").front());
    for (const auto& [g, n] : Grupos()) EXPECT_EQ(NombreGrupo(IndiceGrupo(g, c.letras), c.letras), g);
    // The other course: its own numbering.
    tnc = tncs[1];
    ASSERT_TRUE(Tipos());
    Boton("BCalcularTipos");
    EXPECT_EQ(OrgAutomatica(), 0);
    // The program again, on the first course.
    control.reset();
    tnc = tncs[0];
    ASSERT_TRUE(Tipos());
    const auto antes = Colocaciones(datos, tnc);
    dialogos->cajas.clear();
    QString sinColocar;
    EXPECT_EQ(OrgAutomatica([&](QDialog* d) {
                d->findChild<QAbstractButton*>("BOrganizarNoCol")->click();
                fin = d->findChild<QLabel*>("LabTextoGen")->text();
                sinColocar = d->findChild<QLabel*>("LabSinColAlum")->text();
              }),
              c.indice);
    EXPECT_EQ(dialogos->Textos(), std::vector<QString>{}) << "no numbers of the course changed";
    EXPECT_TRUE(fin.contains("F I N") && !fin.contains("NO PUEDO")) << fin.toStdString();
    EXPECT_EQ(sinColocar, "0");
    EXPECT_EQ(Movidos(antes, Colocaciones(datos, tnc)), std::vector<std::string>{});
    // Two students back to the types, then one to the course's group with
    // the fewest students (not the first), typed as the course writes it.
    Trasladar("ODBRVTipGrup", "BTrasladarArriba", 1);
    Trasladar("ODBRVTipGrup", "BTrasladarArriba", 1);
    const std::map<std::string, int> enGrupos = Grupos();
    std::string menor;
    for (const auto& [g, n] : enGrupos)
      if (IndiceGrupo(g, c.letras) > 0 && (menor.empty() || n < enGrupos.at(menor))) menor = g;
    Trasladar("ODBRVTipos", "BTrasladarAbajo", 1, menor);
    std::map<std::string, int> esperado = enGrupos;
    ++esperado[menor];
    EXPECT_EQ(Grupos(), esperado) << "no group of another numbering";
    dialogos->cajas.clear();
    // A group past the course's is refused, named with the course's groups.
    const std::string fuera = NombreGrupo(grupos, c.letras);
    Trasladar("ODBRVTipos", "BTrasladarAbajo", 1, fuera);
    EXPECT_EQ(Grupos(), esperado);
    const std::vector<QString> textos = dialogos->Textos();
    ASSERT_FALSE(textos.empty());
    EXPECT_TRUE(textos.back().startsWith(
        QString::fromStdString("El curso tiene " + std::to_string(grupos) + " grupos (" + NombreGrupo(0, c.letras) +
                               " a " + NombreGrupo(grupos - 1, c.letras) + "): no tiene el grupo " + fuera)))
        << textos.back().toStdString();
  }
}

// A negative count of students in tipgrup.dbf (as another program may leave
// it) is refused when the types window opens, naming the table as the user
// has it, its row and its field; nothing changes.
TEST_F(ModosTrasCadaFinal, UnNumeroDeAlumnosImposibleSeRechazaAlAbrirLosTipos) {
  ASSERT_TRUE(Tipos());
  Boton("BCalcularTipos");
  Organizar("BOrganizarTodos");
  control.reset();
  grupos::prueba::EstropearColumna(datos / "tipgrup.dbf", "NALUM", "-4", 1, 2);
  const auto antes = Contenido(datos);
  dialogos->cajas.clear();
  Abrir().CambiarCarpeta(datos);
  control->Estado().Curso = {"D", "ESO", "1", tnc};
  control->IrA(PasoTipos);
  const std::vector<QString> textos = dialogos->Textos();
  ASSERT_FALSE(textos.empty());
  EXPECT_TRUE(
      textos[0].contains("La tabla «tipgrup.dbf» está dañada: el campo NALUM de su fila 2 tiene \"-4\", que "
                         "no es un número de alumnos."))
      << textos[0].toStdString();
  for (const char* t : {"alum.dbf", "tipos.dbf", "tipgrup.dbf"}) EXPECT_TRUE(Contenido(datos)[t] == antes.at(t)) << t;
}

class AlumnosAnulados : public AnioEnVentanas {};

// Students annulled in "3 - Alumnos" of an organized course ("Anular alumnos
// con asignatura") leave their groups and types as the window is left; the
// types window counts only the others, "&No colocados" moves nobody, and the
// export sends them without a group.
TEST_F(AlumnosAnulados, DejanSusGruposAlSalirDeAlumnosYSeExportanSinGrupo) {
  ASSERT_TRUE(Tipos());
  Boton("BCalcularTipos");
  Organizar("BOrganizarTodos");
  ASSERT_EQ(Con("GRUPO", ""), 0);
  // The least taken optional subject.
  std::map<std::string, int> tomadas;
  for (const char* a : {"REF", "TEC", "FRA"}) tomadas[a] = 0;
  for (const auto& [exped, c] : Colocaciones(datos, tnc))
    for (const auto& [asig, div] : c.Divisiones)
      if (tomadas.count(asig)) ++tomadas[asig];
  std::string asig = "REF";
  for (const auto& [a, n] : tomadas)
    if (n < tomadas[asig]) asig = a;
  const int anulados = tomadas[asig];
  ASSERT_GT(anulados, 0);
  control->IrA(PasoAlumnos);
  Hijo<QLineEdit>(Ventana(), "EdAsig")->setText(QString::fromStdString(asig));
  Hijo<QPushButton>(Ventana(), "BAnular")->click();
  EXPECT_EQ(Con("ANULAR", "T"), anulados);
  control->BSiguienteClick();  // leaves the students for the subjects of the course
  for (const auto& [exped, c] : Colocaciones(datos, tnc)) {
    if (!c.Anulado) continue;
    EXPECT_EQ(c.Grupo, "") << c.Nombre;
    for (const auto& [a, div] : c.Divisiones) EXPECT_EQ(div, "") << c.Nombre;
  }
  EXPECT_EQ(ComprobarIntegridad(datos, TrasUnRun()), std::vector<std::string>{});
  ASSERT_TRUE(Tipos());
  const auto antes = Colocaciones(datos, tnc);
  const QString fin = Organizar("BOrganizarNoCol");
  EXPECT_EQ(Movidos(antes, Colocaciones(datos, tnc)), std::vector<std::string>{});
  EXPECT_EQ(Con("GRUPO", ""), anulados) << fin.toStdString();
  dialogos->ejecuciones.push_back(Pulsar("BOK"));
  Accion("MIExportar")->trigger();
  const std::vector<QString> textos = dialogos->Textos();
  ASSERT_FALSE(textos.empty());
  EXPECT_TRUE(textos.back().startsWith("Exportación terminada")) << textos.back().toStdString();
  std::set<std::string> nulos;
  for (const auto& [exped, c] : Colocaciones(datos, tnc))
    if (c.Anulado) nulos.insert(exped);
  dbf::Table t(dbf::Table::resolve(vtemp / "ALUMNOST.DBF"));
  int vistos = 0;
  for (t.first(); !t.eof(); t.next())
    if (nulos.count(t.row().asString("EXPED"))) {
      ++vistos;
      EXPECT_EQ(t.row().asString("GRUPO"), "");
    }
  EXPECT_EQ(vistos, anulados);
}

}  // namespace
}  // namespace vardes::grupos::ui::prueba
