// Teachers and rooms in blocks: numbering continues after (and fills the gaps
// between) existing abbreviations, confirmation updates or appends with fresh
// slots, and a work table with a missing, reserved or repeated abbreviation
// is refused as a whole.
#include <gtest/gtest.h>

#include "platform/dbf/table.h"
#include "platform/text.h"
#include "setup/anadir_recursos.h"
#include "tests/tables/entorno_tablas.h"

using namespace vardes;
using namespace vardes::setup;

namespace {

struct Fila {
  std::string abrev, nombre;
  long long n, id;
  bool operator==(const Fila&) const = default;
};

struct Anadir : prueba::EntornoTablas {
  // Existing teachers, with model slots 0.. in use.
  void Profes(std::initializer_list<const char*> abrevs) {
    dbf::Table t(dm->TablaProf.Ruta());
    int i = 0;
    for (const char* a : abrevs) {
      t.append();
      t.field("N").setInt((i + 1) * 10);
      t.field("ID").setInt(i);
      t.field("ABREV").setString(a);
      t.field("NOMBRE").setString(std::string("Nombre ") + a);
      t.post();
      m->ListaProfes[i].Id = i;
      ++i;
    }
    m->NumProfes = i;
  }
  std::vector<std::string> Trabajo(AnadirRecursos& a) {
    std::vector<std::string> v;
    dbf::Table t(a.Trabajo().Ruta());
    t.setTag("ABREV");
    for (t.first(); !t.eof(); t.next()) v.push_back(t.row().asString("ABREV") + "|" + t.row().asString("NOMBRE"));
    return v;
  }
  std::vector<Fila> Destino(const char* archivo) {
    std::vector<Fila> v;
    dbf::Table t(dm->Database.Carpeta / archivo);
    for (t.first(); !t.eof(); t.next())
      v.push_back({t.row().asString("ABREV"), t.row().asString("NOMBRE"), t.row().asInt("N"), t.row().asInt("ID")});
    return v;
  }
};

struct CasoBloque {
  std::vector<const char*> existentes;
  int numero;
  std::vector<std::string> nuevos;
  const char* prefijo = "Pr";
  const char* nombre = "Profesor";
};
struct Bloques : Anadir, ::testing::WithParamInterface<CasoBloque> {};

TEST_P(Bloques, ContinueAfterAndBetweenExistingNumbers) {
  const CasoBloque& c = GetParam();
  dbf::Table t(dm->TablaProf.Ruta());
  for (const char* x : c.existentes) {
    t.append();
    t.field("ABREV").setString(x);
    t.field("NOMBRE").setString("x");
    t.post();
  }
  AnadirRecursos a(*dm, *m, TipoRecurso::Profe);
  a.Abrir();
  const auto antes = Trabajo(a);
  EXPECT_EQ(a.AnadirBloque({c.numero, c.prefijo, c.nombre, "", "", 40}), std::max(c.numero, 0));
  auto despues = Trabajo(a);
  for (const auto& x : antes) despues.erase(std::find(despues.begin(), despues.end(), x));
  EXPECT_EQ(despues, c.nuevos);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Bloques,
    ::testing::Values(
        CasoBloque{{"Pr01", "Pr02"}, 3, {"Pr03|Profesor 3", "Pr04|Profesor 4", "Pr05|Profesor 5"}},
        CasoBloque{{"Pr01", "Pr03"}, 2, {"Pr02|Profesor 2", "Pr04|Profesor 4"}}, CasoBloque{{"Pr01"}, 0, {}},
        CasoBloque{{}, -1, {}},
        // A code taken in other letter case is taken.
        CasoBloque{{"pr01", "PR03"}, 2, {"Pr02|Profesor 2", "Pr04|Profesor 4"}},
        // The number fits beside a long prefix: the prefix gives way.
        CasoBloque{{"MATEMATI01"}, 2, {"Matemati02|Profesor 2", "Matemati03|Profesor 3"}, "Matematica"},
        CasoBloque{{"Mat"}, 1, {"Matem\xE1ti01|Profesor 1"}, "Matemáticas y más"},
        // And so does the name's.
        CasoBloque{{},
                   1,
                   {"x01|" + std::string(78, 'n') + " 1"},
                   "x",
                   "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"}));

TEST_F(Anadir, HundredIsWrittenWithThreeDigitsAndARowTakenOutKeepsItsNumber) {
  std::vector<std::string> abrevs;
  for (int k = 1; k <= 99; ++k) abrevs.push_back("Pr" + std::string(k < 10 ? "0" : "") + std::to_string(k));
  dbf::Table t(dm->TablaProf.Ruta());
  for (const auto& x : abrevs) {
    t.append();
    t.field("ABREV").setString(x);
    t.field("NOMBRE").setString("x");
    t.post();
  }
  AnadirRecursos a(*dm, *m, TipoRecurso::Profe);
  a.Abrir();
  // Pr07 taken out of the work table still exists as a teacher: not reused.
  a.Trabajo()->setTag("ABREV");
  ASSERT_TRUE(a.Trabajo()->findKey({"Pr07"}));
  a.Trabajo()->deleteRow();
  a.AnadirBloque({1, "Pr", "Profesor", "", "", 40});
  const auto v = Trabajo(a);
  EXPECT_NE(std::find(v.begin(), v.end(), "Pr100|Profesor 100"), v.end());
}

TEST_F(Anadir, ConfirmingUpdatesExistingRowsAndAppendsNewOnesInFreeSlots) {
  Profes({"Pr01", "Pr02", "MAT1", "LEN1"});
  m->ListaProfes[5].Id = 5;  // a slot the model holds without a row yet
  AnadirRecursos a(*dm, *m, TipoRecurso::Profe);
  a.Abrir();
  a.Trabajo()->setTag("ABREV");
  ASSERT_TRUE(a.Trabajo()->findKey({"Pr02"}));
  a.Trabajo()->edit();
  a.Trabajo()->field("NOMBRE").setString("Ana");
  a.Trabajo()->post();
  a.AnadirBloque({2, "In", "Profesor Inglés", "Inglés", "", 40});
  ASSERT_EQ(a.Confirmar(), "");
  const auto filas = Destino("prof.dbf");
  ASSERT_EQ(filas.size(), 6u);
  EXPECT_EQ(filas[1], (Fila{"Pr02", "Ana", 20, 1}));
  EXPECT_EQ(filas[4], (Fila{"In01", text::utf8ToCp1252("Profesor Inglés 1"), 50, 4}));
  EXPECT_EQ(filas[5], (Fila{"In02", text::utf8ToCp1252("Profesor Inglés 2"), 60, 6}));
  // The department exists now.
  dbf::Table d(dm->TablaDepart.Ruta());
  d.setTag("DEP");
  EXPECT_TRUE(d.findKey({text::utf8ToCp1252("Inglés")}));
  EXPECT_EQ(AnadirRecursos::PrefijoDepart("Ñoño"), "Ño");
}

// A code typed over a teacher's row renames that teacher: his row, slot and
// number stay, and no second teacher of his name comes. A code another
// teacher has is refused.
TEST_F(Anadir, ACodeTypedOverATeachersRowRenamesHim) {
  Profes({"Pr01", "ALC"});
  for (int i = 0; i < 2; ++i) text::copyToField(m->ListaProfes[i].Abrev, i == 0 ? "Pr01" : "ALC");
  for (const char* nuevo : {"Pr01", "ALX"}) {
    SCOPED_TRACE(nuevo);
    AnadirRecursos a(*dm, *m, TipoRecurso::Profe);
    a.Abrir();
    a.Trabajo()->setTag("ABREV");
    ASSERT_TRUE(a.Trabajo()->findKey({"ALC"}));
    a.Trabajo()->edit();
    a.Trabajo()->field("ABREV").setString(nuevo);
    a.Trabajo()->post();
    const std::string error = a.Confirmar();
    if (std::string_view(nuevo) == "Pr01") {
      EXPECT_NE(error, "");
      EXPECT_EQ(Destino("prof.dbf")[1], (Fila{"ALC", "Nombre ALC", 20, 1}));
    } else {
      EXPECT_EQ(error, "");
      EXPECT_EQ(Destino("prof.dbf"), (std::vector<Fila>{{"Pr01", "Nombre Pr01", 10, 0}, {"ALX", "Nombre ALC", 20, 1}}));
    }
  }
}

// The indeterminate room "*" is no row of the list: a block beside it is
// confirmed, and "*" stays as it was.
TEST_F(Anadir, TheIndeterminateRoomIsNotListedAndStays) {
  {
    dbf::Table t(dm->TablaAula.Ruta());
    t.append();
    t.field("N").setInt(0);
    t.field("ID").setInt(VARIOS);
    t.field("ABREV").setString("*");
    t.field("NOMBRE").setString("***Asig. con Aula indeterminada***");
    t.post();
  }
  AnadirRecursos a(*dm, *m, TipoRecurso::Aula);
  a.Abrir();
  EXPECT_TRUE(Trabajo(a).empty());
  a.AnadirBloque({1, "Au", "Aula", "", "", 40});
  ASSERT_EQ(a.Confirmar(), "");
  const auto filas = Destino("aula.dbf");
  ASSERT_EQ(filas.size(), 2u);
  EXPECT_EQ(filas[0].abrev, "*");
  EXPECT_EQ(filas[0].id, VARIOS);
  EXPECT_EQ(filas[1].abrev, "Au01");
}

struct CasoMalo {
  const char* abrev;
  const char* mensaje;
  int fila;  // the row refused, as the grid shows the work table (by code)
};
struct Malas : Anadir, ::testing::WithParamInterface<CasoMalo> {};

TEST_P(Malas, RefuseTheWholeConfirmation) {
  AnadirRecursos a(*dm, *m, TipoRecurso::Profe);
  a.Abrir();
  a.AnadirBloque({3, "Pr", "Profesor", "", "", 40});
  a.Trabajo()->append();
  a.Trabajo()->field("ABREV").setString(GetParam().abrev);
  a.Trabajo()->post();
  EXPECT_EQ(a.Confirmar(), GetParam().mensaje);
  EXPECT_EQ(a.FilaRechazada(), GetParam().fila);
  EXPECT_TRUE(Destino("prof.dbf").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Malas,
    ::testing::Values(CasoMalo{"", "Nº 1 sin abreviatura", 0}, CasoMalo{"Pr01", "Abreviatura repetida en nº 2", 1},
                      CasoMalo{"*", "Abreviatura repetida en nº 1", 0},
                      CasoMalo{"P*", "La abreviatura nº 1 no puede llevar '*'", 0},
                      CasoMalo{"PR02", "La abreviatura nº 3 solo se distingue en mayúsculas o minúsculas de «PR02»",
                               2}));

// A prefix that no code may carry adds no row: the block is refused, naming why.
TEST_F(Anadir, APrefixWithAnAsteriskAddsNothing) {
  AnadirRecursos a(*dm, *m, TipoRecurso::Profe);
  a.Abrir();
  std::string aviso;
  EXPECT_EQ(a.AnadirBloque({3, "P*", "Profesor", "", "", 40}, &aviso), 0);
  EXPECT_EQ(aviso, "La abreviatura no puede llevar '*'.");
  EXPECT_EQ(a.Trabajo()->recordCount(), 0);
}

TEST_F(Anadir, NoRoomForTheNewRowsWritesNothing) {
  for (int i = 0; i < MaxProfes - 1; ++i) m->ListaProfes[i].Id = i;
  AnadirRecursos a(*dm, *m, TipoRecurso::Profe);
  a.Abrir();
  a.AnadirBloque({2, "Pr", "Profesor", "", "", 40});
  EXPECT_EQ(a.Confirmar(), "No caben más filas en esta tabla: el máximo es 1000.");
  EXPECT_TRUE(Destino("prof.dbf").empty());
}

TEST_F(Anadir, RoomsGetTheirBuildingAndPupils) {
  AnadirRecursos a(*dm, *m, TipoRecurso::Aula);
  a.Abrir();
  a.AnadirBloque({2, "Au", "Aula", "", "B", 30});
  ASSERT_EQ(a.Confirmar(), "");
  dbf::Table t(dm->TablaAula.Ruta());
  int n = 0;
  for (t.first(); !t.eof(); t.next(), ++n) {
    EXPECT_EQ(t.row().asInt("MAXALUM"), 30);
    EXPECT_EQ(t.row().asString("EDIFICIO"), "B");
    EXPECT_EQ(t.row().asString("CUAD1"), std::string(200, '.'));
  }
  EXPECT_EQ(n, 2);
}

// The row the table offered for a first teacher or room goes when the
// dialog opens only as the new-row rule left it, and through the table's
// rules, so that the model lets it go too; a row the user typed into stays,
// in the table and the model.
struct CasoProvisional {
  const char* nombre;
  TipoRecurso tipo;
  const char* campo;  // typed into the row (and the model), or null
  const char* valor;
  bool conLinea;  // a line names the record
  bool seVa;
};

class RegistroProvisional : public Anadir, public ::testing::WithParamInterface<CasoProvisional> {};

TEST_P(RegistroProvisional, SeVaSoloSinTocarYDelModeloTambien) {
  const CasoProvisional& c = GetParam();
  const bool profe = c.tipo == TipoRecurso::Profe;
  TablaDatos& tabla = profe ? dm->TablaProf : dm->TablaAula;
  tabla.Open();
  ASSERT_TRUE(tabla->append());
  if (tabla->state() != dbf::Table::State::Browse) {
    ASSERT_TRUE(tabla->post());
  }
  ASSERT_EQ(tabla->recordCount(), 1);
  ASSERT_EQ(m->Lista(c.tipo)[0].Id, 0);
  ASSERT_EQ(text::fieldView(m->Lista(c.tipo)[0].Abrev), "10");
  if (c.campo) {
    tabla->first();
    tabla->edit();
    tabla->field(c.campo).setString(c.valor);
    ASSERT_TRUE(tabla->post());
  }
  if (c.conLinea) {
    dbf::Table a(dm->TablaAsig.Ruta());
    a.append();
    a.field("ID").setInt(0);
    a.field("ASIG").setString("LEN");
    a.field(profe ? "PROF" : "AULA0").setString("10");
    a.post();
  }
  tabla.Close();
  AnadirRecursos a(*dm, *m, c.tipo);
  a.Abrir();
  EXPECT_EQ(Destino(profe ? "prof.dbf" : "aula.dbf").size(), c.seVa ? 0u : 1u);
  EXPECT_EQ(m->Lista(c.tipo)[0].Id, c.seVa ? VACIO : 0);
  EXPECT_EQ(a.Escrito(), c.seVa);
  EXPECT_EQ(a.Trabajo()->recordCount(), c.seVa ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RegistroProvisional,
    ::testing::Values(CasoProvisional{"ProfeSinTocar", TipoRecurso::Profe, nullptr, nullptr, false, true},
                      CasoProvisional{"ProfeConCodigo", TipoRecurso::Profe, "ABREV", "X", false, false},
                      CasoProvisional{"ProfeConNombre", TipoRecurso::Profe, "NOMBRE", "Ana", false, false},
                      CasoProvisional{"ProfeConLinea", TipoRecurso::Profe, nullptr, nullptr, true, false},
                      CasoProvisional{"AulaSinTocar", TipoRecurso::Aula, nullptr, nullptr, false, true},
                      CasoProvisional{"AulaConEdificio", TipoRecurso::Aula, "EDIFICIO", "B", false, false}),
    [](const auto& i) { return std::string(i.param.nombre); });

}  // namespace
