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
#include <QTreeWidgetItemIterator>

#include "organizer/colocar_alumnos.h"
#include "organizer/cursos_alumnos.h"
#include "organizer/error.h"
#include "organizer/exportar.h"
#include "organizer/tablas.h"
#include "organizer/traslados.h"
#include "organizer/ui/organizar_form.h"
#include "organizer/ui/tipos_form.h"
#include "platform/text.h"
#include "tests/organizer/apoyo/centro_grupos.h"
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

  // A course organized whole by "&Org. Automática" ("&Todos"), on step 5.
  void Organizado(int alumnos, int optativas) {
    ASSERT_TRUE(AbrirTipos(alumnos, optativas));
    Boton("BCalcularTipos");
    dialogos->ejecuciones.push_back([](QDialog* d) {
      d->findChild<QAbstractButton*>("BOrganizarTodos")->click();
      d->findChild<QAbstractButton*>("BSalir")->click();
      return d->result();
    });
    Boton("BOrgAuto");
    ASSERT_EQ(AlumnosConGrupo(), alumnos);
  }
  // What the stored tables say differently of the course: the students alum.dbf
  // puts in each group against those tipgrup.dbf has there, the students without
  // a group against those tipos.dbf has still to place. Empty when they agree.
  std::string Desacuerdo() {
    std::map<std::string, int> enAlum, enTipGrup;
    int sinGrupo = 0, enTipos = 0;
    for (const grupos::prueba::Fila& f : grupos::prueba::Filas(datos, ALUM))
      if (f.at("TNC") == tnc) (f.at("GRUPO").empty() ? sinGrupo : enAlum[f.at("GRUPO")]) += 1;
    for (const grupos::prueba::Fila& f : grupos::prueba::Filas(datos, TIPGRUP))
      if (f.at("TNC") == tnc) enTipGrup[f.at("GRUPO")] += std::stoi(f.at("NALUM"));
    for (const grupos::prueba::Fila& f : grupos::prueba::Filas(datos, TIPOS))
      if (f.at("TNC") == tnc) enTipos += std::stoi(f.at("NALUM"));
    std::string d;
    for (const auto& [g, n] : enTipGrup)
      if (enAlum[g] != n) d += " grupo " + g + ": alum " + std::to_string(enAlum[g]) + ", tipgrup " + std::to_string(n);
    for (const auto& [g, n] : enAlum)
      if (!enTipGrup.count(g)) d += " grupo " + g + ": alum " + std::to_string(n) + ", tipgrup 0";
    if (sinGrupo != enTipos) d += " sin grupo: alum " + std::to_string(sinGrupo) + ", tipos " + std::to_string(enTipos);
    return d;
  }
  // The first sub-type (or, with `grupo`, the first group heading) of a view made current.
  void Elegir(const char* vista, bool cabecera) {
    QTreeWidget* v = Vista(vista);
    ASSERT_GT(v->topLevelItemCount(), 0);
    v->setCurrentItem(cabecera ? v->topLevelItem(0) : v->topLevelItem(0)->child(0));
  }
  // "Suprimir línea" on the first row of the types-in-groups editor of the group selected.
  void SuprimirFilaDeGrupo() {
    Elegir("ODBRVTipGrup", true);
    dialogos->ejecuciones.push_back([this](QDialog* d) {
      auto* r = d->findChild<RejillaGrupos*>("wwDBGridTipGrup");
      EXPECT_TRUE(r);
      if (!r) return static_cast<int>(QDialog::Rejected);
      emit r->Entrada();
      r->setCurrentIndex(r->model()->index(0, 0));
      Accion("Suprime")->trigger();
      d->findChild<QAbstractButton*>("BCerrar")->click();
      return d->result();
    });
    Boton("BEditarTipGrup");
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

// The rows of a table's file marked deleted (dBase keeps them until the file is packed).
int FilasBorradas(const fs::path& archivo) {
  const std::string b = test::readFileBytes(archivo);
  auto numero = [&](std::size_t i, std::size_t n) {
    std::size_t v = 0;
    for (std::size_t k = n; k-- > 0;) v = v * 256 + static_cast<unsigned char>(b[i + k]);
    return v;
  };
  const std::size_t filas = numero(4, 4), cabecera = numero(8, 2), largo = numero(10, 2);
  int borradas = 0;
  for (std::size_t r = 0; r < filas && cabecera + r * largo < b.size(); ++r) borradas += b[cabecera + r * largo] == '*';
  return borradas;
}

// "Borrar tipos?" cancelled writes nothing; every store of the types, the
// types in groups and the connections (a calculation, a transfer, a run of
// the automatic organizer) leaves their tables without deleted rows, so the
// same change stored again leaves them the same size.
TEST_F(TiposVentanaTest, BorrarTiposCanceladoNoEscribeYLosAlmacenesNoCrecen) {
  // Another course's rows stay in each table while the course's are rewritten.
  fs::create_directories(datos);
  CrearTablas(datos);
  grupos::prueba::Anadir(datos, TIPOS, {{"TNC", "DESO1"}, {"NALUM", "3"}});
  grupos::prueba::Anadir(datos, TIPGRUP, {{"TNC", "DESO1"}, {"TNCG", "DESO1A"}, {"GRUPO", "A"}});
  grupos::prueba::Anadir(datos, CONEX, {{"TNC", "DESO1"}, {"TNCCON", "DESO11"}, {"CON", "1"}});
  Organizado(90, 10);
  const std::vector<const char*> tablas = {"tipos.dbf", "tipgrup.dbf", "conex.dbf"};
  auto sinBorradas = [&](const char* paso) {
    for (const char* t : tablas) EXPECT_EQ(FilasBorradas(datos / t), 0) << t << " tras " << paso;
  };
  sinBorradas("organizar");
  // Cancelled: nothing on disk changes, not even a student another program
  // left without a group is placed.
  {
    dbf::Table a(RutaTabla(datos, ALUM), dbf::OpenMode::Exclusive);
    for (a.first(); !a.eof() && a.row().asString("TNC") != tnc;) a.next();
    ASSERT_FALSE(a.eof());
    a.edit();
    a.field("GRUPO").setString("");
    a.post();
  }
  const auto antes = Contenido(datos);
  Boton("BCalcularTipos");
  EXPECT_EQ(dialogos->Textos(), std::vector<QString>{TEXTO_BORRAR_TIPOS});
  EXPECT_TRUE(Contenido(datos) == antes);
  // "Sí" twice: the second store leaves the tables as large as the first.
  std::map<std::string, std::uintmax_t> tamano;
  for (int vez = 0; vez < 2; ++vez) {
    dialogos->respuestas3.push_back(RespuestaGrupos::Si);
    Boton("BCalcularTipos");
    sinBorradas("calcular");
    for (const char* t : tablas) {
      if (vez == 1) {
        EXPECT_EQ(fs::file_size(datos / t), tamano[t]) << t;
      }
      tamano[t] = fs::file_size(datos / t);
    }
  }
  // A transfer of a sub-type to a group.
  Elegir("ODBRVTipos", false);
  dialogos->ejecuciones.push_back([](QDialog* d) {
    d->findChild<QSpinBox*>("SENumero")->setValue(1);
    d->findChild<QLineEdit*>("EdGrupo")->setText("A");
    d->findChild<QAbstractButton*>("BOK")->click();
    return d->result();
  });
  Boton("BTrasladarAbajo");
  EXPECT_EQ(AlumnosConGrupo(), 1);
  sinBorradas("trasladar");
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
    Alumno("Íñigo Peña", {"LEN", "FRA"});
    Alumno("Begoña Ruiz", {"LEN", "FRA"});
    Alumno("Jesús Martín", {"LEN", "FRA", "REL"});
    Alumno("Lucía Gómez", {"LEN", "TEC"});
    Alumno("Álvaro Núñez", {"LEN", "FRA", "TEC"});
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
  // A student of the course, without a group.
  void Alumno(const std::string& nombre, const std::vector<std::string>& asignaturas) {
    grupos::prueba::Valores v = {{"N", std::to_string(++alumnos)},
                                 {"NOMBRE", text::utf8ToCp1252(nombre)},
                                 {"TNC", tnc},
                                 {"REPITE", "F"},
                                 {"ANULAR", "F"}};
    for (std::size_t k = 0; k < asignaturas.size(); ++k) v.emplace_back(Campo("ASIG", int(k) + 1), asignaturas[k]);
    grupos::prueba::Anadir(datos, "alum", v);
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

// A transfer that would take a class past its subject's MAXALUM (FRA: 2 a
// class) is refused before anyone moves, naming the class: into a new row
// whose classes are all full (from the sub-type or from the type's heading),
// or into the group's row of the students' kind, which is full; one with room
// goes on.
TEST_F(TrasladoAClasesTest, UnTrasladoQuePasariaElMaximoDeUnaClaseSeRechazaNombrandola) {
  // Two more students of the type {LEN, FRA, TEC}, and one of {LEN, FRA}, still without a group.
  Alumno("Noemí Sáez", {"LEN", "FRA", "TEC"});
  Alumno("Óscar Ibáñez", {"LEN", "FRA", "TEC"});
  Alumno("Nuria Olmo", {"LEN", "FRA"});
  {
    dbf::Table t(RutaTabla(datos, TIPOS));
    t.first();
    t.edit();
    t.field("NALUM").setInt(3);
    t.post();
  }
  grupos::prueba::Anadir(datos, "tipos",
                         {{"N", "2"}, {"NALUM", "1"}, {"TNC", tnc}, {"ASIG1", "LEN"}, {"ASIG2", "FRA"}});
  struct Caso {
    const char* nombre;
    QString tipo;  // the type heading's text (its optional subjects), whose first sub-type (or the heading itself) is
                   // chosen
    bool cabecera;
    int numero;
    QString aviso;  // empty: the transfer goes on
  };
  const std::vector<Caso> casos = {
      {"fila nueva desde el subtipo", "--FRA TEC", false, 3,
       "No se puede trasladar al grupo A: la clase FRA.a tendría 5 alumnos, más de los 2 que admite."},
      {"fila nueva desde el tipo", "--FRA TEC", true, 2,
       "No se puede trasladar al grupo A: la clase FRA.a tendría 4 alumnos, más de los 2 que admite."},
      {"fila del grupo llena", "--FRA", false, 1,
       "No se puede trasladar al grupo A: la clase FRA.a tendría 3 alumnos, más de los 2 que admite."},
      {"con sitio", "--FRA TEC", false, 1, ""},
  };
  TControlaForm& c = Abrir();
  c.CambiarCarpeta(datos);
  c.Estado().Curso = {"D", "ESO", "1", tnc};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    c.IrA(PasoTipos);
    ASSERT_TRUE(qobject_cast<TTiposForm*>(Ventana()));
    QTreeWidget* tipos = Vista("ODBRVTipos");
    QTreeWidgetItem* tipo = nullptr;
    for (int i = 0; i < tipos->topLevelItemCount(); ++i)
      if (tipos->topLevelItem(i)->text(0).simplified() == caso.tipo) tipo = tipos->topLevelItem(i);
    QStringList vistos;
    for (int i = 0; i < tipos->topLevelItemCount(); ++i)
      vistos << tipos->topLevelItem(i)->text(0) + "|" + tipos->topLevelItem(i)->text(1);
    ASSERT_TRUE(tipo) << vistos.join(" / ").toStdString();
    tipos->setCurrentItem(caso.cabecera ? tipo : tipo->child(0));
    const auto antes = Contenido(datos);
    dialogos->ejecuciones.push_back([&caso](QDialog* d) {
      d->findChild<QSpinBox*>("SENumero")->setValue(caso.numero);
      d->findChild<QLineEdit*>("EdGrupo")->setText("A");
      d->findChild<QAbstractButton*>("BOK")->click();
      return d->result();
    });
    Boton("BTrasladarAbajo");
    const std::vector<QString> textos = dialogos->Textos();
    if (caso.aviso.isEmpty()) {
      // It goes on: only the group's lack of a TEC class is said.
      ASSERT_EQ(textos.size(), 1u);
      EXPECT_TRUE(textos[0].startsWith("1 alumno trasladado al grupo A queda sin división en TEC"))
          << textos[0].toStdString();
      EXPECT_EQ(grupos::prueba::Filas(datos, TIPGRUP2, "N").back().at("DIV2"), "b");
      continue;
    }
    ASSERT_EQ(textos.size(), 1u);
    EXPECT_TRUE(textos[0].startsWith(caso.aviso)) << textos[0].toStdString();
    for (const char* t : {"alum.dbf", "tipos.dbf", "tipgrup.dbf", "tipos2.dbf", "tipgrup2.dbf"})
      EXPECT_TRUE(Contenido(datos)[t] == antes.at(t)) << t;
  }
}

// A transfer into a group needs the group: with the group box empty the
// dialog says so and stays open (a group without a name would be a group row
// of the exchange without its letter), from a sub-type or a type's heading;
// without windows the transfer is refused.
TEST_F(TiposVentanaTest, UnTrasladoSinGrupoNoSeHace) {
  ASSERT_TRUE(AbrirTipos());
  Boton("BCalcularTipos");
  const auto antes = Contenido(datos);
  for (const bool cabecera : {false, true}) {
    SCOPED_TRACE(cabecera ? "tipo" : "subtipo");
    Elegir("ODBRVTipos", cabecera);
    bool abierto = false;
    dialogos->respuestas.push_back(true);  // an OK on the question, where one is asked
    dialogos->ejecuciones.push_back([&abierto](QDialog* d) {
      d->findChild<QSpinBox*>("SENumero")->setValue(1);
      d->findChild<QAbstractButton*>("BOK")->click();
      abierto = d->result() != QDialog::Accepted;
      if (abierto) d->findChild<QAbstractButton*>("BCancelar")->click();
      return d->result();
    });
    Boton("BTrasladarAbajo");
    dialogos->respuestas.clear();
    EXPECT_TRUE(abierto);
    EXPECT_EQ(dialogos->Textos(), std::vector<QString>{"No se ha especificado grupo"});
    EXPECT_EQ(Vista("ODBRVTipGrup")->topLevelItemCount(), 0);
    for (const char* t : {"alum.dbf", "tipgrup.dbf", "tipgrup2.dbf", "tipos2.dbf"})
      EXPECT_TRUE(Contenido(datos)[t] == antes.at(t)) << t;
  }
  ContadoresTipos contadores{100, 100};
  const int n = std::stoi(Columna(datos, TIPOS2, "N", "N").front());
  EXPECT_THROW(TrasladarAGrupo(datos, tnc, {n, false}, 1, " ", contadores), ErrorGrupos);
  EXPECT_TRUE(Contenido(datos)["tipgrup2.dbf"] == antes.at("tipgrup2.dbf"));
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
  EXPECT_EQ(NumeracionDelCurso(datos, tnc).Conexiones, Alfabeto::Numeros) << "the course's stored connections";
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

// A division typed in the types-in-groups editor: one its subject does not
// have ("z") is refused by name and changes nobody; one of the subject's
// classes moves the row's students into it when the editor closes.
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
  std::string asig, otra;  // the first row's first subject, and another division it has in the course
  dialogos->ejecuciones.push_back([&](QDialog* d) {
    EXPECT_EQ(d->objectName(), "TEdiTipGrupForm2");
    auto* r = d->findChild<RejillaGrupos*>("wwDBGridTipGrup");
    ModeloTabla& m = r->Modelo();
    m.setData(m.index(0, m.ColumnaDe("DIV1")), "z", Qt::EditRole);  // refused: the row stays as it was
    EXPECT_NE(m.Texto(0, m.ColumnaDe("DIV1")), "z");
    EXPECT_FALSE(m.flags(m.index(0, m.ColumnaDe("ASIG1"))) & Qt::ItemIsEditable);
    asig = m.Texto(0, m.ColumnaDe("ASIG1")).toStdString();
    // Another class of the subject, in another row of any group.
    auto* elegir = d->findChild<QComboBox*>("CBGrupos");
    elegir->setCurrentText("Todos");
    for (int f = 0; f < m.rowCount() && otra.empty(); ++f)
      for (int k = 1; k <= NUM_ASIG && otra.empty(); ++k)
        if (m.Texto(f, m.ColumnaDe(Campo("ASIG", k))).toStdString() == asig) {
          const std::string div = m.Texto(f, m.ColumnaDe(Campo("DIV", k))).toStdString();
          if (!div.empty() && div != m.Texto(0, m.ColumnaDe("DIV1")).toStdString()) otra = div;
        }
    if (!otra.empty()) m.setData(m.index(0, m.ColumnaDe("DIV1")), QString::fromStdString(otra), Qt::EditRole);
    d->findChild<QAbstractButton*>("BCerrar")->click();
    return d->result();
  });
  Boton("BEditarTipGrup");
  const std::vector<QString> textos = dialogos->Textos();
  ASSERT_FALSE(textos.empty());
  EXPECT_TRUE(textos[0].contains(QString::fromStdString(asig) + " no tiene la división «z»"))
      << textos[0].toStdString();
  int conZ = 0, conOtra = 0;
  for (int k = 1; k <= NUM_ASIG; ++k) {
    const std::vector<std::string> a = Columna(datos, ALUM, Campo("ASIG", k)),
                                   d = Columna(datos, ALUM, Campo("DIV", k));
    for (std::size_t i = 0; i < d.size(); ++i) {
      conZ += d[i] == "z" ? 1 : 0;
      conOtra += a[i] == asig && d[i] == otra ? 1 : 0;
    }
  }
  EXPECT_EQ(conZ, 0);
  // The students of the row joined the other class, or its maximum refused them by name.
  if (!otra.empty() && textos.size() < 2) {
    EXPECT_GT(conOtra, 0);
  }
  if (textos.size() >= 2) {
    EXPECT_TRUE(textos[1].contains("más de los")) << textos[1].toStdString();
  }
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

// "Calcular Tipos" over an organized course asks before it deletes the types
// and the groups formed: Enter on the real question answers Cancelar, and the
// course stays as it was.
TEST_F(TiposVentanaTest, EnterAlBorrarTiposNoBorraNada) {
  dialogos = std::make_shared<DialogosConEnter>();
  Organizado(60, 5);
  const auto antes = Contenido(datos);
  dialogos->cajas.clear();
  Boton("BCalcularTipos");
  EXPECT_EQ(dialogos->Textos(), std::vector<QString>{TEXTO_BORRAR_TIPOS});
  EXPECT_EQ(Contenido(datos), antes);
  EXPECT_EQ(AlumnosConGrupo(), 60);
}

// However the types window is left after a change (its step, its close
// button, the main window's "&Salir", or a kill, which leaves the tables as
// they are at that moment), the stored tables agree: the students of each
// group in alum.dbf are those tipgrup.dbf has there, and those without a group
// those tipos.dbf has still to place.
TEST_F(TiposVentanaTest, CualquierSalidaDeLaVentanaDejaLasTablasDeAcuerdo) {
  struct Cambio {
    const char* nombre;
    std::function<void()> hacer;
  };
  const std::vector<Cambio> cambios = {
      {"Calcular Tipos, Sí",
       [this] {
         dialogos->respuestas3.push_back(RespuestaGrupos::Si);
         Boton("BCalcularTipos");
       }},
      {"un grupo a los tipos",
       [this] {
         Elegir("ODBRVTipGrup", true);
         dialogos->ejecuciones.push_back(Pulsar("BOK"));
         Boton("BTrasladarArriba");
       }},
      {"un grupo a los tipos y parte a otro grupo",
       [this] {
         Elegir("ODBRVTipGrup", true);
         dialogos->ejecuciones.push_back(Pulsar("BOK"));
         Boton("BTrasladarArriba");
         Elegir("ODBRVTipos", false);
         dialogos->ejecuciones.push_back([](QDialog* d) {
           d->findChild<QSpinBox*>("SENumero")->setValue(1);
           d->findChild<QLineEdit*>("EdGrupo")->setText("B");
           d->findChild<QAbstractButton*>("BOK")->click();
           return d->result();
         });
         Boton("BTrasladarAbajo");
       }},
      {"Suprimir línea en el editor de grupos", [this] { SuprimirFilaDeGrupo(); }},
  };
  struct Salida {
    const char* nombre;
    std::function<void()> salir;
  };
  const std::vector<Salida> salidas = {
      {"otro paso", [this] { control->IrA(PasoCursos); }},
      {"cerrar la ventana", [this] { Ventana()->close(); }},
      {"Salir", [this] { Hijo<QPushButton>(control.get(), "BSalir")->click(); }},
      {"muerte", [] {}},
  };
  for (const Cambio& c : cambios)
    for (const Salida& x : salidas) {
      SCOPED_TRACE(std::string(c.nombre) + " / " + x.nombre);
      control.reset();
      fs::remove_all(datos);
      Organizado(60, 5);
      const std::string alumAntes = test::readFileBytes(datos / "alum.dbf");
      c.hacer();
      EXPECT_NE(test::readFileBytes(datos / "alum.dbf"), alumAntes) << "the change placed the students anew";
      x.salir();
      EXPECT_EQ(Desacuerdo(), "");
      // The working copies are what was stored.
      std::vector<std::string> copia, guardada;
      for (const grupos::prueba::Fila& f : grupos::prueba::Filas(datos, TIPGRUP2, "N"))
        copia.push_back(f.at("GRUPO") + f.at("NALUM") + grupos::prueba::Asignaturas(f));
      for (const grupos::prueba::Fila& f : grupos::prueba::Filas(datos, TIPGRUP, "N"))
        if (f.at("TNC") == tnc) guardada.push_back(f.at("GRUPO") + f.at("NALUM") + grupos::prueba::Asignaturas(f));
      EXPECT_EQ(copia, guardada);
    }
}

// Tables left disagreeing (by a program that ended half way, or an older
// version) are refused by the export, which names them; opening the course's
// types window places the students again, and the export goes on.
TEST_F(TiposVentanaTest, TablasEnDesacuerdoSeRechazanAlExportarYSeReconcilianAlAbrir) {
  struct Caso {
    const char* nombre;
    std::function<void()> estropear;
  };
  const std::vector<Caso> casos = {
      {"alum.dbf sin grupos",
       [this] {
         dbf::Table t;
         AbrirTabla(t, datos, ALUM);
         LimpiarGruposYDivisiones(t);
       }},
      {"tres alumnos sin grupo",
       [this] {
         dbf::Table t;
         AbrirTabla(t, datos, ALUM);
         for (int i = 0; i < 3; ++i) {
           t.first();
           while (!t.eof() && t.row().asString("GRUPO").empty()) t.next();
           t.edit();
           t.field("GRUPO").setString("");
           t.post();
         }
       }},
      {"un cambio a medio guardar",
       [this] {
         // A change of the window killed between its moves: alum.dbf in place,
         // tipos.dbf and tipgrup.dbf still in the work folder.
         const fs::path copia = programa.path() / "copia";
         fs::copy(datos, copia);
         ContadoresTipos contadores;
         const std::vector<grupos::prueba::Fila> filas = grupos::prueba::Filas(copia, TIPGRUP2, "N");
         TrasladarATipos(copia, tnc, {std::stoi(filas.front().at("N")), true}, 1, contadores, ListasTipos{});
         ColocarAlumnosEnGrupos(copia, tnc);
         SalvarTiposYGrupos(copia, tnc);
         const fs::path trabajo = datos / ".grupos-organizacion-zzzzzz";
         fs::create_directories(trabajo);
         std::string lista;
         for (const char* t : {"tipos.dbf", "tipgrup.dbf", "alum.dbf"}) {
           if (std::string(t) != "alum.dbf") fs::copy_file(copia / t, trabajo / t);
           lista += std::string(t) + "\t" + (datos / t).string() + "\n";
         }
         test::writeFileBytes(trabajo / ".bloqueo", "");
         test::writeFileBytes(trabajo / ".confirmar", lista);
         fs::copy_file(copia / "alum.dbf", datos / "alum.dbf", fs::copy_options::overwrite_existing);
         fs::remove_all(copia);
       }},
  };
  const fs::path vtemp2 = programa.path() / "VTEMP";
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    control.reset();
    fs::remove_all(datos);
    fs::remove_all(vtemp2);
    grupos::prueba::OpcionesCentro o;
    o.Cursos = 1;
    o.AlumnosPorCurso = 5;
    grupos::prueba::EscribirCentro(vtemp2, o);
    Organizado(60, 5);
    control->IrA(PasoCursos);
    c.estropear();
    const auto intercambio = Contenido(vtemp2);
    try {
      Exportar(datos, vtemp2);
      ADD_FAILURE() << "exported";
    } catch (const ErrorGrupos& e) {
      for (const char* t : {"«alum.dbf»", "«tipgrup.dbf»", "el curso D BAC 1", "5 - Organizar los grupos"})
        EXPECT_NE(std::string(e.what()).find(t), std::string::npos) << e.what();
    }
    EXPECT_TRUE(Contenido(vtemp2) == intercambio);
    // Opening the course's types window sets them right.
    control->IrA(PasoTipos);
    ASSERT_TRUE(qobject_cast<TTiposForm*>(Ventana()));
    EXPECT_EQ(Desacuerdo(), "");
    control->IrA(PasoCursos);
    EXPECT_NO_THROW(Exportar(datos, vtemp2));
  }
}

// A row deleted in the types-in-groups editor sends its students back to
// their types: without a group, counted, and placed again by "&No colocados".
TEST_F(TiposVentanaTest, SuprimirUnaFilaDeGrupoDevuelveSusAlumnosALosTipos) {
  Organizado(90, 10);
  const std::vector<grupos::prueba::Fila> antes = grupos::prueba::Filas(datos, TIPGRUP2, "N");
  SuprimirFilaDeGrupo();
  const std::vector<grupos::prueba::Fila> despues = grupos::prueba::Filas(datos, TIPGRUP2, "N");
  ASSERT_EQ(despues.size() + 1, antes.size());
  const int devueltos = std::stoi(antes.front().at("NALUM"));
  EXPECT_EQ(AlumnosConGrupo(), 90 - devueltos);
  EXPECT_EQ(Desacuerdo(), "");
  int enTipos = 0;
  for (const std::string& n : Columna(datos, TIPOS2, "NALUM")) enTipos += std::stoi(n);
  EXPECT_EQ(enTipos, devueltos);
  // The run window counts them, and "&No colocados" places them.
  dialogos->ejecuciones.push_back([devueltos](QDialog* d) {
    EXPECT_EQ(d->findChild<QLabel*>("LabTotAlum")->text(), "   90");
    EXPECT_EQ(d->findChild<QLabel*>("LabSinColAlum")->text(), QString::number(devueltos));
    d->findChild<QAbstractButton*>("BOrganizarNoCol")->click();
    EXPECT_EQ(d->findChild<QLabel*>("LabSinColAlum")->text(), "0");
    d->findChild<QAbstractButton*>("BSalir")->click();
    return d->result();
  });
  Boton("BOrgAuto");
  EXPECT_EQ(AlumnosConGrupo(), 90);
}

// A row deleted in the types editor ("Editar" on the types, "Suprimir
// línea") loses none of its students: they stay counted and unplaced in their
// type, the user is told, and "&No colocados" places them; a row deleted and
// put back with "Recuperar línea" is counted once.
TEST_F(TiposVentanaTest, SuprimirUnaFilaDeTiposNoPierdeSusAlumnos) {
  struct Caso {
    const char* nombre;
    bool recuperar;
  };
  for (const Caso& caso : {Caso{"suprimida", false}, Caso{"suprimida y recuperada", true}}) {
    SCOPED_TRACE(caso.nombre);
    fs::remove_all(datos);
    control.reset();
    ASSERT_TRUE(AbrirTipos(90, 10));
    Boton("BCalcularTipos");
    Elegir("ODBRVTipos", false);
    int suprimidos = 0;
    dialogos->ejecuciones.push_back([this, &suprimidos, &caso](QDialog* d) {
      auto* r = d->findChild<RejillaGrupos*>("wwDBGridTipos");
      EXPECT_TRUE(r);
      if (!r) return static_cast<int>(QDialog::Rejected);
      d->findChild<QComboBox*>("CBBloques")->setCurrentIndex(0);  // "Todos"
      emit r->Entrada();
      r->setCurrentIndex(r->model()->index(0, 0));
      suprimidos = Celda(r, 0, "NALUM").toInt();
      Accion("Suprime")->trigger();
      if (caso.recuperar) Accion("Recupera")->trigger();
      d->findChild<QAbstractButton*>("BCerrar")->click();
      return d->result();
    });
    Boton("BEditarTipos");
    ASSERT_GT(suprimidos, 0);
    int enTipos = 0;
    for (const std::string& n : Columna(datos, TIPOS2, "NALUM")) enTipos += std::stoi(n);
    EXPECT_EQ(enTipos, 90);
    EXPECT_EQ(Desacuerdo(), "");
    const std::vector<QString> textos = dialogos->Textos();
    if (caso.recuperar) {
      EXPECT_TRUE(textos.empty());
    } else {
      ASSERT_EQ(textos.size(), 1u);
      EXPECT_TRUE(textos[0].startsWith(QString::number(suprimidos) + (suprimidos == 1 ? " alumno" : " alumnos")))
          << textos[0].toStdString();
    }
    dialogos->ejecuciones.push_back([](QDialog* d) {
      EXPECT_EQ(d->findChild<QLabel*>("LabTotAlum")->text(), "   90");
      d->findChild<QAbstractButton*>("BOrganizarTodos")->click();
      d->findChild<QAbstractButton*>("BSalir")->click();
      return d->result();
    });
    Boton("BOrgAuto");
    EXPECT_EQ(AlumnosConGrupo(), 90);
  }
}

// "Recuperar línea" puts back the row that was deleted as it was: a placed
// student deleted in "3 - Alumnos" comes back to its group and divisions (the
// window left in between or not) under a Nº no other row shows, and a row of
// the types-in-groups editor comes back with its group and students (the
// editor closed in between or not). What cannot come back is named: a student
// whose group has no room left, a row whose students were placed elsewhere.
class RecuperarLineaTest : public TiposVentanaTest {
 protected:
  // Each student's group, subjects and divisions, by name.
  std::map<std::string, std::string> Colocacion() {
    std::map<std::string, std::string> c;
    for (const grupos::prueba::Fila& f : grupos::prueba::Filas(datos, ALUM))
      c[f.at("NOMBRE")] = f.at("GRUPO") + " " + grupos::prueba::Asignaturas(f);
    return c;
  }
  // The students' Nº shown twice in the grid of "3 - Alumnos".
  int NumerosRepetidos(RejillaGrupos* r) {
    std::set<QString> vistos;
    int repetidos = 0;
    for (int i = 0; i < r->model()->rowCount(); ++i) repetidos += vistos.insert(Celda(r, i, "N")).second ? 0 : 1;
    return repetidos;
  }
  // "Suprimir línea" or "Recuperar línea" on the first student of "3 - Alumnos", left open.
  RejillaGrupos* OrdenEnAlumnos(const char* orden) {
    if (control->VentanaActual()->objectName() != "TAlumForm") control->IrA(PasoAlumnos);
    RejillaGrupos* r = Rejilla("DBGridAlum");
    emit r->Entrada();
    r->setCurrentIndex(r->model()->index(0, 3));
    Accion(orden)->trigger();
    return r;
  }
  // The types-in-groups editor on the first group, each command on its first row, then closed.
  void EnElEditor(std::vector<const char*> ordenes) {
    Elegir("ODBRVTipGrup", true);
    dialogos->ejecuciones.push_back([this, ordenes](QDialog* d) {
      auto* r = d->findChild<RejillaGrupos*>("wwDBGridTipGrup");
      EXPECT_TRUE(r);
      if (!r) return static_cast<int>(QDialog::Rejected);
      d->findChild<QComboBox*>("CBGrupos")->setCurrentIndex(0);  // "Todos"
      emit r->Entrada();
      for (const char* orden : ordenes) {
        r->setCurrentIndex(r->model()->index(0, 0));
        Accion(orden)->trigger();
      }
      d->findChild<QAbstractButton*>("BCerrar")->click();
      return d->result();
    });
    Boton("BEditarTipGrup");
  }
  void NoColocados() {
    dialogos->ejecuciones.push_back([](QDialog* d) {
      d->findChild<QAbstractButton*>("BOrganizarNoCol")->click();
      d->findChild<QAbstractButton*>("BSalir")->click();
      return d->result();
    });
    Boton("BOrgAuto");
  }
  void MaximoDelCurso(int maximo) {
    dbf::Table cursos;
    AbrirTabla(cursos, datos, CURSOS);
    for (cursos.first(); !cursos.eof(); cursos.next()) {
      cursos.edit();
      cursos.field("MAXALUM").setInt(maximo);
      cursos.post();
    }
  }
};

TEST_F(RecuperarLineaTest, LaFilaRecuperadaEsLaQueEraOSeNombraLoQueNoVuelve) {
  enum Camino { AlumnoMismaVisita, AlumnoTrasSalir, AlumnoSinSitio, FilaMismaEdicion, FilaTrasCerrar, FilaYaColocada };
  struct Caso {
    const char* nombre;
    Camino camino;
    bool vuelve;        // every student ends where it was
    const char* aviso;  // the start of the box that names the loss ("" none)
  };
  const Caso casos[] = {
      {"alumno suprimido y recuperado en la misma visita", AlumnoMismaVisita, true, ""},
      {"alumno suprimido, ventana dejada, recuperado", AlumnoTrasSalir, true, ""},
      {"alumno recuperado cuando su grupo ya está lleno", AlumnoSinSitio, false, "1 alumno ya colocado"},
      {"fila de grupo suprimida y recuperada en el editor", FilaMismaEdicion, true, ""},
      {"fila de grupo recuperada tras cerrar el editor", FilaTrasCerrar, true, ""},
      {"fila recuperada cuando sus alumnos ya están en otro grupo", FilaYaColocada, false, "Las filas recuperadas"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    control.reset();
    fs::remove_all(datos);
    Organizado(90, 10);
    dialogos->cajas.clear();
    const std::map<std::string, std::string> antes = Colocacion();
    std::map<std::string, std::string> esperada = antes;
    switch (c.camino) {
      case AlumnoMismaVisita:
      case AlumnoTrasSalir:
      case AlumnoSinSitio: {
        OrdenEnAlumnos("Suprime");
        if (c.camino != AlumnoMismaVisita) control->IrA(PasoTipos);
        if (c.camino == AlumnoSinSitio) MaximoDelCurso(29);
        RejillaGrupos* r = OrdenEnAlumnos("Recupera");
        EXPECT_EQ(r->model()->rowCount(), 90);
        EXPECT_EQ(NumerosRepetidos(r), 0);
        control->IrA(PasoTipos);
        break;
      }
      case FilaMismaEdicion:
        EnElEditor({"Suprime", "Recupera"});
        break;
      case FilaTrasCerrar:
      case FilaYaColocada:
        EnElEditor({"Suprime"});
        if (c.camino == FilaYaColocada) {
          NoColocados();
          dialogos->cajas.clear();
          esperada = Colocacion();
        }
        EnElEditor({"Recupera"});
        break;
    }
    const std::map<std::string, std::string> despues = Colocacion();
    EXPECT_EQ(Desacuerdo(), "");
    if (c.vuelve || c.camino == FilaYaColocada) {
      EXPECT_EQ(despues, esperada);
    } else {
      int sinGrupo = 0;
      for (const auto& [n, g] : despues) sinGrupo += g.front() == ' ' ? 1 : 0;
      EXPECT_EQ(sinGrupo, 1);
    }
    std::set<std::string> numeros;
    for (const grupos::prueba::Fila& f : grupos::prueba::Filas(datos, TIPGRUP)) numeros.insert(f.at("N"));
    EXPECT_EQ(numeros.size(), grupos::prueba::Filas(datos, TIPGRUP).size()) << "two types in groups with one N";
    const std::vector<QString> textos = dialogos->Textos();
    if (*c.aviso == '\0') {
      EXPECT_TRUE(textos.empty()) << textos.front().toStdString();
    } else {
      EXPECT_EQ(textos.size(), 1u);
      EXPECT_TRUE(!textos.empty() && textos[0].startsWith(c.aviso)) << (textos.empty() ? "" : textos[0].toStdString());
    }
  }
}

// "&Selección" after "&Parar" places the selected types and keeps every
// student placed before in its group and divisions; with nothing selected it
// says so and changes nothing; "&No colocados" then places every student.
TEST_F(TiposVentanaTest, SeleccionTrasPararConservaLoColocado) {
  ASSERT_TRUE(AbrirTipos(300, 20));
  Boton("BCalcularTipos");
  dialogos->ejecuciones.push_back([](QDialog* d) {
    auto* v = qobject_cast<TFormOrganizar*>(d);
    auto* parar = d->findChild<QPushButton*>("BParar");
    QObject::connect(v, &TFormOrganizar::Avance, parar, [parar, d](int total, int sinColocar) {
      if (sinColocar < total - 60 && parar->isVisibleTo(d)) parar->click();
    });
    d->findChild<QAbstractButton*>("BOrganizarTodos")->click();
    d->findChild<QAbstractButton*>("BSalir")->click();
    return d->result();
  });
  Boton("BOrgAuto");
  const int colocados = AlumnosConGrupo();
  ASSERT_GT(colocados, 0);
  ASSERT_LT(colocados, 300);
  // Each student's group and divisions.
  auto colocacion = [this] {
    std::vector<std::string> v;
    for (const grupos::prueba::Fila& f : grupos::prueba::Filas(datos, ALUM))
      v.push_back(f.at("GRUPO") + " " + grupos::prueba::Asignaturas(f));
    return v;
  };
  const std::vector<std::string> antes = colocacion();
  // Nothing selected: said, and nothing changes.
  const auto guardado = Contenido(datos);
  dialogos->ejecuciones.push_back([](QDialog* d) {
    d->findChild<QAbstractButton*>("BOrganizarActual")->click();
    d->findChild<QAbstractButton*>("BSalir")->click();
    return d->result();
  });
  Boton("BOrgAuto");
  const std::vector<QString> textos = dialogos->Textos();
  ASSERT_EQ(textos.size(), 1u);
  EXPECT_TRUE(textos[0].startsWith("No hay ningún tipo seleccionado con alumnos sin colocar"))
      << textos[0].toStdString();
  for (const char* t : {"alum.dbf", "tipos.dbf", "tipgrup.dbf", "conex.dbf"})
    EXPECT_TRUE(Contenido(datos)[t] == guardado.at(t)) << t;
  // Two sub-types with students still to place, selected.
  QTreeWidget* tipos = Vista("ODBRVTipos");
  int elegidos = 0;
  for (QTreeWidgetItemIterator i(tipos); *i && elegidos < 2; ++i)
    if ((*i)->parent() && (*i)->text(1) != "0") {
      (*i)->setSelected(true);
      ++elegidos;
    }
  ASSERT_EQ(elegidos, 2);
  dialogos->ejecuciones.push_back([](QDialog* d) {
    d->findChild<QAbstractButton*>("BOrganizarActual")->click();
    d->findChild<QAbstractButton*>("BSalir")->click();
    return d->result();
  });
  Boton("BOrgAuto");
  EXPECT_GT(AlumnosConGrupo(), colocados);
  const std::vector<std::string> despues = colocacion();
  for (std::size_t i = 0; i < antes.size(); ++i)
    if (!antes[i].starts_with(" ")) {
      EXPECT_EQ(despues[i], antes[i]) << i;
    }
  // "&No colocados" goes on from there and places everybody.
  dialogos->ejecuciones.push_back([](QDialog* d) {
    d->findChild<QAbstractButton*>("BOrganizarNoCol")->click();
    EXPECT_EQ(d->findChild<QLabel*>("LabSinColAlum")->text(), "0");
    d->findChild<QAbstractButton*>("BSalir")->click();
    return d->result();
  });
  Boton("BOrgAuto");
  EXPECT_EQ(AlumnosConGrupo(), 300);
}

}  // namespace
}  // namespace vardes::grupos::ui::prueba
