// The types window of step 5 through its components: the types computed and
// shown, a transfer through its dialog (and one the dialog refuses), the
// automatic organizer's run window run to its end or stopped, the numbering
// kept, and the type-in-group editor's divisions reaching the students.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

#include "organizer/tablas.h"
#include "organizer/ui/organizar_form.h"
#include "organizer/ui/tipos_form.h"
#include "platform/text.h"
#include "tests/organizer/apoyo/curso_organizador.h"
#include "tests/organizer/prueba_curso.h"
#include "tests/organizer/prueba_grupos.h"
#include "tests/organizer/ui/prueba_ventanas.h"

namespace vardes::grupos::ui::prueba {
namespace {

using grupos::prueba::Columna;
using grupos::prueba::Contenido;

class TiposVentanaTest : public VentanasPrueba {
 protected:
  // A data folder with one course of `alumnos` students, open on step 5.
  TTiposForm* AbrirTipos(int alumnos = 90, int optativas = 10) {
    grupos::prueba::OpcionesCurso o;
    o.Alumnos = alumnos;
    o.Optativas = optativas;
    tnc = grupos::prueba::EscribirCursoOrganizador(datos, o).TNC;
    TControlaForm& c = Abrir();
    c.CambiarCarpeta(datos);
    c.Estado().Curso = {"D", "BAC", "1", tnc};
    c.IrA(PasoTipos);
    auto* t = qobject_cast<TTiposForm*>(Ventana());
    EXPECT_TRUE(t);
    return t;
  }
  QTreeWidget* Vista(const char* nombre) { return Hijo<QTreeWidget>(Ventana(), nombre); }
  void Boton(const char* boton) { Hijo<QPushButton>(Ventana(), boton)->click(); }
  int AlumnosConGrupo() {
    int n = 0;
    for (const std::string& g : Columna(datos, ALUM, "GRUPO")) n += g.empty() ? 0 : 1;
    return n;
  }

  fs::path datos = programa.path() / "2024-25";
  std::string tnc;
};

TEST_F(TiposVentanaTest, CalcularTiposLosMuestraConSuResumen) {
  TTiposForm* t = AbrirTipos();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->windowTitle(), "Tipos de D BAC 1");
  EXPECT_EQ(Vista("ODBRVTipos")->topLevelItemCount(), 0);
  Boton("BCalcularTipos");  // nothing to delete: nothing asked
  EXPECT_TRUE(dialogos->Textos().empty());
  QTreeWidget* tipos = Vista("ODBRVTipos");
  ASSERT_GT(tipos->topLevelItemCount(), 0);
  int total = 0;
  for (int i = 0; i < tipos->topLevelItemCount(); ++i) total += tipos->topLevelItem(i)->text(1).toInt();
  EXPECT_EQ(total, 90);
  EXPECT_TRUE(tipos->topLevelItem(0)->child(0)->text(0).startsWith("SubTp: Op:"));
  auto* resumen = Hijo<QTableWidget>(t, "SGTipos");
  EXPECT_EQ(resumen->item(1, 0)->text(), "Total");
  EXPECT_EQ(resumen->item(1, 1)->text(), "90");
  // A second calculation asks first; "No" keeps the types and counts no student twice.
  dialogos->respuestas3.push_back(RespuestaGrupos::No);
  Boton("BCalcularTipos");
  EXPECT_EQ(dialogos->Textos(), std::vector<QString>{TEXTO_BORRAR_TIPOS});
  EXPECT_TRUE(QString(TEXTO_BORRAR_TIPOS).contains("también los grupos"));
  EXPECT_EQ(resumen->item(1, 1)->text(), "90");
  // Clicking a sub-type lists its students still without a group.
  tipos->setCurrentItem(tipos->topLevelItem(0)->child(0));
  EXPECT_GT(Hijo<QListWidget>(t, "ListBoxAlum")->count(), 0);
  EXPECT_TRUE(Hijo<QListWidget>(t, "ListBoxAlum")->item(0)->text().startsWith("1 - Alumno "));
}

TEST_F(TiposVentanaTest, UnTrasladoPorElDialogoColocaAlumnosEnElGrupo) {
  ASSERT_TRUE(AbrirTipos());
  Boton("BCalcularTipos");
  QTreeWidget* tipos = Vista("ODBRVTipos");
  QTreeWidgetItem* subtipo = tipos->topLevelItem(0)->child(0);
  const int alumnos = subtipo->text(1).toInt();
  tipos->setCurrentItem(subtipo);
  dialogos->ejecuciones.push_back([](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Trasladar SubTipo a Grupo");
    d->findChild<QSpinBox*>("SENumero")->setValue(1);
    d->findChild<QLineEdit*>("EdGrupo")->setText("B");
    d->findChild<QAbstractButton*>("BOK")->click();
    return d->result();
  });
  Boton("BTrasladarAbajo");
  QTreeWidget* grupos = Vista("ODBRVTipGrup");
  ASSERT_EQ(grupos->topLevelItemCount(), 1);
  EXPECT_EQ(grupos->topLevelItem(0)->text(1), "1");
  EXPECT_EQ(AlumnosConGrupo(), 1);
  int enTipos = 0;
  for (const std::string& n : Columna(datos, TIPOS2, "NALUM")) enTipos += std::stoi(n);
  EXPECT_EQ(enTipos, 89);
  EXPECT_GE(alumnos, 1);
  // The group goes back whole: the group is empty again.
  grupos->setCurrentItem(grupos->topLevelItem(0));
  dialogos->ejecuciones.push_back(Pulsar("BOK"));
  Boton("BTrasladarArriba");
  EXPECT_EQ(Vista("ODBRVTipGrup")->topLevelItemCount(), 0);
  EXPECT_EQ(AlumnosConGrupo(), 0);
}

// A course organized before: group A takes FRA in division a (full) and in
// division b, and LEN whole; TEC is taught in a division of group B only. One
// student, of a type no row of group A has, is still without a group.
class TrasladoAClasesTest : public TiposVentanaTest {
 protected:
  void SetUp() override {
    TiposVentanaTest::SetUp();
    using grupos::prueba::Anadir;
    fs::create_directories(datos);
    CrearTablas(datos);
    tnc = "DESO1";
    Anadir(datos, "cursos",
           {{"N", "1"},
            {"ABREV", "E1"},
            {"TURNO", "D"},
            {"NIVEL", "ESO"},
            {"CURSO", "1"},
            {"TNC", tnc},
            {"NGRUP", "2"},
            {"MAXALUM", "30"}});
    auto asignatura = [&](const char* asig, const char* tipo, const char* maxalum) {
      Anadir(datos, "asigcur",
             {{"TNC", tnc},
              {"ASIG", asig},
              {"HORAS", "3"},
              {"CUENTA", "T"},
              {"TIPO", tipo},
              {"NDIV", "2"},
              {"MAXALUM", maxalum},
              {"NPROF", "2"},
              {"BLOPT", "1"},
              {"NASALUM", "1"}});
      Anadir(datos, "nomasg", {{"ABREV", asig}});
    };
    asignatura("LEN", "2", "0");
    asignatura("FRA", "1", "2");
    asignatura("TEC", "1", "20");
    asignatura("REL", "1", "20");
    auto alumno = [&](const std::string& nombre, std::vector<std::string> asignaturas) {
      grupos::prueba::Valores v = {{"N", std::to_string(++alumnos)},
                                   {"NOMBRE", text::utf8ToCp1252(nombre)},
                                   {"TNC", tnc},
                                   {"REPITE", "F"},
                                   {"ANULAR", "F"}};
      for (std::size_t k = 0; k < asignaturas.size(); ++k) v.emplace_back(Campo("ASIG", int(k) + 1), asignaturas[k]);
      Anadir(datos, "alum", v);
    };
    alumno("Íñigo Peña", {"LEN", "FRA"});
    alumno("Begoña Ruiz", {"LEN", "FRA"});
    alumno("Jesús Martín", {"LEN", "FRA", "REL"});
    alumno("Lucía Gómez", {"LEN", "TEC"});
    alumno("Álvaro Núñez", {"LEN", "FRA", "TEC"});
    auto enGrupo = [&](int n, int nalum, const std::string& grupo,
                       std::vector<std::array<std::string, 3>> asignaturas) {
      grupos::prueba::Valores v = {{"N", std::to_string(n)},
                                   {"NALUM", std::to_string(nalum)},
                                   {"TNC", tnc},
                                   {"TNCG", tnc + grupo},
                                   {"GRUPO", grupo}};
      for (std::size_t k = 0; k < asignaturas.size(); ++k) {
        v.emplace_back(Campo("ASIG", int(k) + 1), asignaturas[k][0]);
        v.emplace_back(Campo("DIV", int(k) + 1), asignaturas[k][1]);
        v.emplace_back(Campo("CON", int(k) + 1), asignaturas[k][2]);
      }
      Anadir(datos, "tipgrup", v);
    };
    enGrupo(1, 2, "A", {{{"LEN", "", ""}}, {{"FRA", "a", "x"}}});
    enGrupo(2, 1, "A", {{{"LEN", "", ""}}, {{"FRA", "b", "y"}}, {{"REL", "", ""}}});
    enGrupo(3, 1, "B", {{{"LEN", "", ""}}, {{"TEC", "a", "z"}}});
    Anadir(datos, "tipos",
           {{"N", "1"}, {"NALUM", "1"}, {"TNC", tnc}, {"ASIG1", "LEN"}, {"ASIG2", "FRA"}, {"ASIG3", "TEC"}});
  }
  int alumnos = 0;
};

TEST_F(TrasladoAClasesTest, LosAlumnosTrasladadosEntranEnLasClasesDelGrupo) {
  TControlaForm& c = Abrir();
  c.CambiarCarpeta(datos);
  c.Estado().Curso = {"D", "ESO", "1", tnc};
  c.IrA(PasoTipos);
  ASSERT_TRUE(qobject_cast<TTiposForm*>(Ventana()));
  QTreeWidget* tipos = Vista("ODBRVTipos");
  ASSERT_EQ(tipos->topLevelItemCount(), 1);
  tipos->setCurrentItem(tipos->topLevelItem(0)->child(0));
  auto* lista = Hijo<QListWidget>(Ventana(), "ListBoxAlum");
  ASSERT_EQ(lista->count(), 1);
  EXPECT_EQ(lista->item(0)->text(), "1 - Álvaro Núñez");
  dialogos->ejecuciones.push_back([](QDialog* d) {
    d->findChild<QLineEdit*>("EdGrupo")->setText("A");
    d->findChild<QAbstractButton*>("BOK")->click();
    return d->result();
  });
  Boton("BTrasladarAbajo");
  // FRA joins division b (a is full), LEN the group's class; TEC has no class
  // in group A although the course teaches it in divisions: the user is told.
  std::vector<std::string> filas;
  for (const grupos::prueba::Fila& f : grupos::prueba::Filas(datos, TIPGRUP2, "N"))
    filas.push_back(f.at("GRUPO") + " " + f.at("NALUM") + " " + grupos::prueba::Asignaturas(f));
  EXPECT_EQ(filas.back(), "A 1 LEN.: FRA.b:y TEC.:");
  const grupos::prueba::Fila alvaro = grupos::prueba::Filas(datos, ALUM).back();
  EXPECT_EQ(alvaro.at("GRUPO"), "A");
  EXPECT_EQ(alvaro.at("DIV2"), "b");
  EXPECT_EQ(dialogos->Textos(), std::vector<QString>{"1 alumno trasladado al grupo A queda sin división en TEC: el "
                                                     "grupo no tiene clase de esa asignatura. Asígnela con \"Editar\" "
                                                     "o con la organización automática."});
  // The sub-type is selected again and its list shows it now: nobody left without a group.
  ASSERT_TRUE(tipos->currentItem());
  EXPECT_EQ(lista->count(), 0);
}

TEST_F(TiposVentanaTest, ElDialogoRechazaUnNumeroFueraDeRangoYNoCambiaNada) {
  ASSERT_TRUE(AbrirTipos());
  Boton("BCalcularTipos");
  QTreeWidget* tipos = Vista("ODBRVTipos");
  tipos->setCurrentItem(tipos->topLevelItem(0)->child(0));
  const auto antes = Contenido(datos);
  bool seguiaAbierto = false;
  dialogos->ejecuciones.push_back([&](QDialog* d) {
    d->findChild<QSpinBox*>("SENumero")->setValue(0);
    d->findChild<QLineEdit*>("EdGrupo")->setText("A");
    d->findChild<QAbstractButton*>("BOK")->click();
    seguiaAbierto = d->result() != QDialog::Accepted;
    d->findChild<QAbstractButton*>("BCancelar")->click();
    return d->result();
  });
  Boton("BTrasladarAbajo");
  EXPECT_TRUE(seguiaAbierto);
  EXPECT_EQ(dialogos->Textos(), std::vector<QString>{"Número de alumnos incorrecto"});
  EXPECT_TRUE(Contenido(datos)["tipgrup2.dbf"] == antes.at("tipgrup2.dbf"));
  EXPECT_TRUE(Contenido(datos)["tipos2.dbf"] == antes.at("tipos2.dbf"));
  EXPECT_EQ(Vista("ODBRVTipGrup")->topLevelItemCount(), 0);
  // A group left empty is asked about; Cancel moves nothing.
  tipos->setCurrentItem(tipos->topLevelItem(0)->child(0));  // the views were shown again
  dialogos->ejecuciones.push_back(Pulsar("BOK"));
  Boton("BTrasladarAbajo");
  EXPECT_EQ(dialogos->Textos(), std::vector<QString>{"No se ha especificado grupo"});
  EXPECT_EQ(Vista("ODBRVTipGrup")->topLevelItemCount(), 0);
}

TEST_F(TiposVentanaTest, LaOrganizacionAutomaticaColocaElCursoYGuardaLaNumeracion) {
  ASSERT_TRUE(AbrirTipos(120, 10));
  Boton("BCalcularTipos");
  dialogos->ejecuciones.push_back([](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Organizar D BAC 1");
    EXPECT_TRUE(d->findChild<QPushButton*>("BOrganizarTodos")->isVisibleTo(d));
    EXPECT_EQ(d->findChild<QLabel*>("LabTotAlum")->text(), "  120");
    d->findChild<QRadioButton*>("RGCon1")->setChecked(true);  // connections "1,2,3 ..."
    d->findChild<QCheckBox*>("CBOptimos")->setChecked(true);
    d->findChild<QAbstractButton*>("BOrganizarTodos")->click();
    EXPECT_TRUE(d->findChild<QLabel*>("LabTextoGen")->text().contains("F I N"));
    EXPECT_EQ(d->findChild<QLabel*>("LabSinColAlum")->text(), "0");
    EXPECT_TRUE(d->findChild<QPushButton*>("BSalir")->isVisibleTo(d));
    EXPECT_FALSE(d->findChild<QPushButton*>("BParar")->isVisibleTo(d));
    EXPECT_FALSE(d->findChild<QPushButton*>("BOrganizarNoCol")->isVisibleTo(d));
    d->findChild<QAbstractButton*>("BSalir")->click();
    return d->result();
  });
  Boton("BOrgAuto");
  EXPECT_TRUE(dialogos->Textos().empty());
  EXPECT_EQ(AlumnosConGrupo(), 120);
  EXPECT_EQ(Vista("ODBRVTipGrup")->topLevelItemCount(), 4);
  EXPECT_EQ(control->Estado().Letras.Conexiones, Alfabeto::Numeros);
  // With types in groups the window opens without "&Todos", with the numbering chosen.
  dialogos->ejecuciones.push_back([](QDialog* d) {
    EXPECT_FALSE(d->findChild<QPushButton*>("BOrganizarTodos")->isVisibleTo(d));
    EXPECT_TRUE(d->findChild<QRadioButton*>("RGCon1")->isChecked());
    d->findChild<QAbstractButton*>("BSalir")->click();
    return d->result();
  });
  const auto antes = Contenido(datos);
  Boton("BOrgAuto");
  EXPECT_TRUE(Contenido(datos)["tipgrup.dbf"] == antes.at("tipgrup.dbf")) << "closed without a run: nothing saved";
}

// "&Parar" keeps what was placed before it: the window saves it when it closes
// and the students placed get their groups, so "&No colocados" goes on from there.
TEST_F(TiposVentanaTest, PararDetieneElRunYGuardaLoColocadoAntes) {
  ASSERT_TRUE(AbrirTipos(300, 20));
  Boton("BCalcularTipos");
  int colocados = 0;
  dialogos->ejecuciones.push_back([&colocados](QDialog* d) {
    auto* v = qobject_cast<TFormOrganizar*>(d);
    auto* parar = d->findChild<QPushButton*>("BParar");
    // "&Parar" is pressed once some students are placed.
    QObject::connect(v, &TFormOrganizar::Avance, parar, [parar, d](int total, int sinColocar) {
      if (sinColocar < total && parar->isVisibleTo(d)) parar->click();
    });
    d->findChild<QAbstractButton*>("BOrganizarTodos")->click();
    EXPECT_TRUE(v->Resultado() && v->Resultado()->Fin == FinOrganizar::Parado);
    colocados = v->Resultado() ? v->Resultado()->Colocados : 0;
    EXPECT_EQ(d->findChild<QLabel*>("LabSinColAlum")->text(), QString::number(300 - colocados));
    d->findChild<QAbstractButton*>("BSalir")->click();
    return d->result();
  });
  Boton("BOrgAuto");
  ASSERT_GT(colocados, 0);
  ASSERT_LT(colocados, 300);
  EXPECT_EQ(AlumnosConGrupo(), colocados);
  int enGrupos = 0;
  for (const std::string& n : Columna(datos, TIPGRUP, "NALUM")) enGrupos += std::stoi(n);
  EXPECT_EQ(enGrupos, colocados);
  EXPECT_GT(Vista("ODBRVTipGrup")->topLevelItemCount(), 0);
  // The run that follows goes on from there, keeping them in their groups.
  const std::vector<std::string> antes = Columna(datos, ALUM, "GRUPO");
  dialogos->ejecuciones.push_back([](QDialog* d) {
    EXPECT_FALSE(d->findChild<QPushButton*>("BOrganizarTodos")->isVisibleTo(d));
    d->findChild<QAbstractButton*>("BOrganizarNoCol")->click();
    d->findChild<QAbstractButton*>("BSalir")->click();
    return d->result();
  });
  Boton("BOrgAuto");
  EXPECT_GE(AlumnosConGrupo(), colocados);
  const std::vector<std::string> despues = Columna(datos, ALUM, "GRUPO");
  for (std::size_t i = 0; i < antes.size(); ++i) {
    if (!antes[i].empty()) {
      EXPECT_EQ(despues[i], antes[i]) << i;
    }
  }
}

TEST_F(TiposVentanaTest, ElEditorDeTiposEnGruposCambiaLaDivisionDeLosAlumnos) {
  ASSERT_TRUE(AbrirTipos(60, 5));
  Boton("BCalcularTipos");
  dialogos->ejecuciones.push_back([](QDialog* d) {
    d->findChild<QAbstractButton*>("BOrganizarTodos")->click();
    d->findChild<QAbstractButton*>("BSalir")->click();
    return d->result();
  });
  Boton("BOrgAuto");
  ASSERT_EQ(AlumnosConGrupo(), 60);
  QTreeWidget* grupos = Vista("ODBRVTipGrup");
  grupos->setCurrentItem(grupos->topLevelItem(0)->child(0));
  dialogos->ejecuciones.push_back([](QDialog* d) {
    EXPECT_EQ(d->objectName(), "TEdiTipGrupForm2");
    auto* r = d->findChild<RejillaGrupos*>("wwDBGridTipGrup");
    VentanasPrueba::Escribir(r, 0, "DIV1", "z");
    EXPECT_FALSE(r->Modelo().flags(r->Modelo().index(0, r->Modelo().ColumnaDe("ASIG1"))) & Qt::ItemIsEditable);
    d->findChild<QAbstractButton*>("BCerrar")->click();
    return d->result();
  });
  Boton("BEditarTipGrup");
  // The students of that row now have division "z" in that subject.
  int conZ = 0;
  for (int k = 1; k <= NUM_ASIG; ++k)
    for (const std::string& d : Columna(datos, ALUM, Campo("DIV", k))) conZ += d == "z" ? 1 : 0;
  EXPECT_GT(conZ, 0);
}

// The run window's clock counts a run's time only: at zero until a run starts,
// going while it works, stopped when it ends; the memory its search takes is
// given in bytes.
TEST_F(TiposVentanaTest, ElRelojDelOrganizadorSoloCuentaMientrasTrabajaUnRun) {
  ASSERT_TRUE(AbrirTipos(60, 5));
  Boton("BCalcularTipos");
  dialogos->ejecuciones.push_back([](QDialog* d) {
    // The window's only timer is its clock's.
    const QList<QTimer*> relojes = d->findChildren<QTimer*>(Qt::FindDirectChildrenOnly);
    EXPECT_EQ(relojes.size(), 1);
    if (relojes.size() != 1) return static_cast<int>(QDialog::Rejected);
    QTimer* reloj = relojes.front();
    auto* memoria = d->findChild<QLabel*>("LabMemDisp");
    EXPECT_FALSE(reloj->isActive());
    EXPECT_EQ(d->findChild<QLabel*>("OvcClockTotal")->text(), "00:00:00");
    EXPECT_EQ(memoria->text(), "0 bytes");
    bool andaba = false, enBytes = true;
    QObject::connect(qobject_cast<TFormOrganizar*>(d), &TFormOrganizar::Avance, d, [&](int, int) {
      andaba = andaba || reloj->isActive();
      enBytes = enBytes && memoria->text().endsWith(" bytes");
    });
    d->findChild<QAbstractButton*>("BOrganizarTodos")->click();
    EXPECT_TRUE(andaba);
    EXPECT_TRUE(enBytes);
    EXPECT_FALSE(reloj->isActive());
    EXPECT_EQ(memoria->text(), "0 bytes");
    d->findChild<QAbstractButton*>("BSalir")->click();
    return d->result();
  });
  Boton("BOrgAuto");
  EXPECT_EQ(AlumnosConGrupo(), 60);
}

// The run window's counters of a large course stay apart from the next title.
TEST_F(TiposVentanaTest, LosContadoresDelOrganizadorNoSeJuntan) {
  TFormOrganizar v(nullptr, *dialogos, "Organizar D BAC 1", Numeracion{});
  v.show();
  ProgresoOrganizador p;
  p.Total = 123456;
  p.Actual = 123456;
  p.SinColocar = 123456;
  v.Progreso(p);
  QApplication::processEvents();
  auto titulo = [&v](const QString& texto) {
    for (QLabel* l : v.findChildren<QLabel*>())
      if (l->text() == texto) return l;
    ADD_FAILURE() << texto.toStdString();
    return static_cast<QLabel*>(nullptr);
  };
  const std::pair<const char*, const char*> pares[] = {{"LabTotAlum", "Actual:"}, {"LabActAlum", "Sin colocar:"}};
  for (const auto& [valor, siguiente] : pares) {
    QLabel* l = v.findChild<QLabel*>(valor);
    QLabel* t = titulo(siguiente);
    ASSERT_TRUE(l && t);
    EXPECT_EQ(l->text().trimmed(), "123456");
    EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text().trimmed())) << valor;
    EXPECT_GE(t->x() - (l->x() + l->width()), 8) << valor;
  }
  v.close();
}

TEST_F(TiposVentanaTest, ElFocoDecideQueTrasladoSePuedeUsar) {
  TTiposForm* t = AbrirTipos();
  ASSERT_TRUE(t);
  t->show();
  Vista("ODBRVTipos")->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(Hijo<QPushButton>(t, "BTrasladarAbajo")->isEnabled());
  EXPECT_FALSE(Hijo<QPushButton>(t, "BTrasladarArriba")->isEnabled());
  Vista("ODBRVTipGrup")->setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(Hijo<QPushButton>(t, "BTrasladarAbajo")->isEnabled());
  EXPECT_TRUE(Hijo<QPushButton>(t, "BTrasladarArriba")->isEnabled());
}

}  // namespace
}  // namespace vardes::grupos::ui::prueba
