// The data list reports, laid out with fixed-proportion metrics from rows written
// into freshly created working tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "reports/listas_datos.h"
#include "tests/reports/entorno_informes.h"

namespace vardes::prueba {
namespace {

using informes::Documento;
using informes::EleccionPapel;
using informes::FuenteListas;
using informes::TipoFila;

// Each test runs on its own instance of this fixture. The reports and the expected widths use the
// same measurer, so a width written as a formula over medidor holds whatever the actual glyph
// proportions are.
class ListasDatos : public EntornoInformes {
 protected:
  informes::MetricasAproximadas medidor;

  // Writes one teacher with many fields and one with few. The first row's PREF and CUAD1 hold
  // texts that occur nowhere else, so a test can search a whole document for them to show that
  // those fields are not printed. The second row leaves out fields such as MAXHDIA and PREF.
  void Profesores() {
    Fila("prof.dbf", {{"N", "1"},
                      {"ID", "0"},
                      {"NOMBRE", "Ana Núñez"},
                      {"ABREV", "ANU"},
                      {"MAXHDIA", "5"},
                      {"MINHDIA", "2"},
                      {"DEPART", "Lengua"},
                      {"PREF", "L(1-2)"},
                      {"CUAD1", "xxxx"}});
    Fila("prof.dbf", {{"N", "2"}, {"ID", "1"}, {"NOMBRE", "Bruno Pérez"}, {"ABREV", "BPE"}, {"DEPART", "Física"}});
  }
};

TEST_F(ListasDatos, TeacherListPrintsItsFieldsButNeverOrderIdsOrAvailability) {
  Profesores();
  informes::TFormListas r(Entorno(medidor), EleccionPapel{}, *dm, FuenteListas::Prof);
  EXPECT_EQ(r.Titulo(), "Lista de profesores");
  // N, ID, PREF and CUAD1 are filled in the first row and still get no column. The headings can be
  // read before Preparar() because the constructor already sets up the columns.
  EXPECT_EQ(Titulos(r.Columnas()), (std::vector<std::string>{"Nombre", "Abrev", "MAXHDIA", "MINHDIA", "DEPART"}));
  // ABREV is 10 characters wide, each as wide as "O" less two pixels; columns abut from 5 px.
  double caracter = medidor.AnchoPx({}, "O") - 2;
  EXPECT_DOUBLE_EQ(r.Columnas()[0].Izquierda, 5);
  EXPECT_DOUBLE_EQ(r.Columnas()[1].Ancho, 10 * caracter);
  // As the columns abut, the start of the second one also fixes the width of the first: 80
  // characters for the name, after the 5-pixel offset.
  EXPECT_DOUBLE_EQ(r.Columnas()[1].Izquierda, 5 + 80 * caracter);
  Documento d = r.Preparar();
  ASSERT_EQ(d.Paginas.size(), 1u);
  EXPECT_TRUE(Contiene(d, "Ana Núñez"));
  EXPECT_TRUE(Contiene(d, "Física"));
  // No teacher row holds this text or the two checked next, so they have to come from the report's
  // surroundings and not from the listed table.
  EXPECT_TRUE(Contiene(d, "IES Río Miño"));
  EXPECT_TRUE(Contiene(d, "VardeWin T12"));
  EXPECT_TRUE(Contiene(d, "01/02/2024  09:30"));
  EXPECT_FALSE(Contiene(d, "L(1-2)"));
  EXPECT_FALSE(Contiene(d, "xxxx"));
  // Exported rows: title, column titles, one row per teacher.
  ASSERT_EQ(d.Filas.size(), 4u);
  EXPECT_EQ(d.Filas[0].Tipo, TipoFila::Titulo);
  EXPECT_EQ(d.Filas[1].Celdas[0], "Nombre");
  // Compares the whole vector, so an extra cell would fail as well as a wrong one. Cells follow
  // the column order, and the numeric fields come out as plain text.
  EXPECT_EQ(d.Filas[2].Celdas, (std::vector<std::string>{"Ana Núñez", "ANU", "5", "2", "Lengua"}));
}

// Builds a report per source without writing a row or calling Preparar(), so headings and titles
// must not depend on the tables holding data.
TEST_F(ListasDatos, ColumnTitlesOfEverySource) {
  struct Caso {
    FuenteListas fuente;
    std::string titulo;
    std::vector<std::string> columnas;
  };
  const Caso casos[] = {
      {FuenteListas::Grup,
       "Lista de grupos",
       {"Abrev", "TURNO", "Nivel", "Curso", "GRUPO", "MAXALUM", "DESCRIP", "TUTOR"}},
      {FuenteListas::Aula, "Lista de aulas", {"Abrev", "Nombre", "MAXALUM", "Edif"}},
      {FuenteListas::NomAsg, "Lista de nombres de asignaturas", {"Nº", "Abrev", "Abrev.2", "Nombre", "Pond.", "Activ"}},
      {FuenteListas::Asig,
       "Lista de asignaturas",
       {"Nº", "Asig.", "Grupo", "Prof.", "Aula1", "Aula2", "Aula3", "Aula4", "Aula5", "Activ", "Edif", "Alum", "Horas",
        "Sesiones", "Tipo", "Conex", "SesionesCon", "ConexFlex", "NivelConFlex"}},
      {FuenteListas::Errores, "Errores", {"TEXTO", "TABLA", "LINEA", "ITEM"}},
      {FuenteListas::Incidencias, "Lista de incidencias", {"TEXTO"}},
  };
  for (const Caso& c : casos) {
    informes::TFormListas r(Entorno(medidor), EleccionPapel{}, *dm, c.fuente);
    EXPECT_EQ(r.Titulo(), c.titulo);
    // The title streamed here names the source in a failure message, since the loop would
    // otherwise report the same line for each case.
    EXPECT_EQ(Titulos(r.Columnas()), c.columnas) << c.titulo;
  }
  // This source has too many columns to spell out, so the test fixes their number and the first
  // eight headings.
  informes::TFormListas ap(Entorno(medidor), EleccionPapel{}, *dm, FuenteListas::AsigProf);
  std::vector<std::string> t = Titulos(ap.Columnas());
  // Has to stop the test on a mismatch: the next check takes begin() + 8, which would run past the
  // end of a shorter vector.
  ASSERT_EQ(t.size(), 26u);
  EXPECT_EQ(std::vector<std::string>(t.begin(), t.begin() + 8),
            (std::vector<std::string>{"Nº", "N2", "ID", "Asig.", "Nivel", "Curso", "PR1", "NGR1"}));
}

TEST_F(ListasDatos, NarrowFieldsGetThreeCharacters) {
  informes::TFormListas r(Entorno(medidor), EleccionPapel{}, *dm, FuenteListas::Asig);
  double caracter = medidor.AnchoPx({}, "O") - 2;
  // The two iterators come from separate calls and the result is used after both, so Columnas()
  // has to keep returning a reference to the same container.
  auto tipo = std::find_if(r.Columnas().begin(), r.Columnas().end(), [](auto& c) { return c.Titulo == "Tipo"; });
  // Fatal on purpose, because the next line dereferences the iterator.
  ASSERT_NE(tipo, r.Columnas().end());
  EXPECT_DOUBLE_EQ(tipo->Ancho, 3 * caracter);
}

// No row is written to the error table here. The report must then give no page at all, not a page
// with only the heading.
TEST_F(ListasDatos, AnEmptySourcePrintsNoPage) {
  informes::TFormListas r(Entorno(medidor), EleccionPapel{}, *dm, FuenteListas::Errores);
  EXPECT_TRUE(r.Preparar().Paginas.empty());
}

TEST_F(ListasDatos, TheListFollowsItsComponentsOrderAndLeavesItOnItsRow) {
  Profesores();
  // Written last but first by ABREV, so the printed order tells the index order apart from the
  // order of writing.
  Fila("prof.dbf", {{"N", "3"}, {"ID", "2"}, {"NOMBRE", "Carla Ríos"}, {"ABREV", "ACR"}});
  dm->TablaProf.SetIndice("ABREV");
  dm->TablaProf.Open();
  dm->TablaProf->first();
  // Puts the cursor on the second record, ANU. A list that began at the current record would miss
  // ACR, and one that left the cursor at the end would fail the later comparison with antes.
  dm->TablaProf->next();  // ABREV order: ACR, ANU, BPE
  std::string antes = dm->TablaProf->field("ABREV").asString();
  informes::TFormListas r(Entorno(medidor), EleccionPapel{}, *dm, FuenteListas::Prof);
  Documento d = r.Preparar();
  // Rows 0 and 1 are the title and the headings, so index 2 is the first teacher and cell 1 is the
  // ABREV column.
  EXPECT_EQ(d.Filas[2].Celdas[1], "ACR");
  EXPECT_EQ(d.Filas[3].Celdas[1], "ANU");
  EXPECT_EQ(dm->TablaProf->field("ABREV").asString(), antes);
  dm->TablaProf.Close();
  // A closed component is closed again afterwards.
  informes::TFormListas(Entorno(medidor), EleccionPapel{}, *dm, FuenteListas::Prof).Preparar();
  // The report had to open the table itself to read it. Together with the check above, this fixes
  // the rule that a report leaves the component as it found it: an open one open on its row, a
  // closed one closed.
  EXPECT_FALSE(dm->TablaProf.Active());
}

TEST_F(ListasDatos, ALongListBreaksOverPagesWithItsHeaderOnEach) {
  for (int i = 0; i < 100; ++i)
    Fila("prof.dbf", {{"N", std::to_string(i + 1)},
                      {"NOMBRE", "Profesor " + std::to_string(i)},
                      {"ABREV", "P" + std::to_string(i)}});
  // The flag and the orientation together select a sheet 420 mm wide and 297 mm high, which is A3
  // on its side.
  informes::TFormListas r(Entorno(medidor), EleccionPapel{true, informes::Orientacion::Apaisada}, *dm,
                          FuenteListas::Prof);
  Documento d = r.Preparar();
  EXPECT_EQ(d.AnchoPapel, 420);
  EXPECT_EQ(d.AltoPapel, 297);
  // 277 mm less the 75-pixel header leave 257 mm: 48 rows of 20 pixels a page.
  ASSERT_EQ(d.Paginas.size(), 3u);
  for (std::size_t p = 0; p < 3; ++p) {
    std::vector<std::string> t = TextosPagina(d, p);
    EXPECT_NE(std::find(t.begin(), t.end(), "Lista de profesores"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "Abrev"), t.end());
  }
  // Two full pages take 2 x 48 = 96 rows, Profesor 0 to Profesor 95, so the last page starts at
  // Profesor 96 and ends at Profesor 99. Checking both sides of the break catches a row lost or
  // printed twice there.
  std::vector<std::string> ultima = TextosPagina(d, 2);
  EXPECT_NE(std::find(ultima.begin(), ultima.end(), "Profesor 99"), ultima.end());
  EXPECT_NE(std::find(ultima.begin(), ultima.end(), "Profesor 96"), ultima.end());
  EXPECT_EQ(std::find(ultima.begin(), ultima.end(), "Profesor 95"), ultima.end());
}

// ---------------------------------------------------------------- connections

TEST_F(ListasDatos, ConnectionsListTheirLinesByTheirKind) {
  // Makes connection 2 a flexible one. The kind comes from this array in memory, not from the
  // table, and it decides both the group heading and which field of the lines is matched: NCON for
  // ordinary connections, NCONFLEX for flexible ones.
  m->ListaConexiones[2].TipoDistrib = 1;
  // Written before 001 although 001 is expected first, so the report must order the connections by
  // code and not by row.
  Fila("conex.dbf", {{"ABREV", "002"}});
  Fila("conex.dbf", {{"ABREV", "001"}});
  // With no array entry to give its kind, this connection is expected under the ordinary heading.
  // No line names it, so its heading stands alone.
  Fila("conex.dbf", {{"ABREV", "2500"}});  // outside the connection array
  Fila("asig.dbf", {{"N", "1"}, {"ASIG", "MAT"}, {"GRUP", "1A"}, {"PROF", "ANU"}, {"NCON", "001"}});
  Fila("asig.dbf", {{"N", "2"}, {"ASIG", "LEN"}, {"GRUP", "1B"}, {"PROF", "BPE"}, {"NCON", "001"}});
  // Names 002 in both fields and must still be listed once. The next line names it only in
  // NCONFLEX, which shows that the flexible field is the one that counts for this connection.
  Fila("asig.dbf", {{"N", "3"}, {"ASIG", "REL"}, {"GRUP", "1A"}, {"NCON", "002"}, {"NCONFLEX", "002"}});
  Fila("asig.dbf", {{"N", "4"}, {"ASIG", "ALT"}, {"GRUP", "1B"}, {"NCONFLEX", "002"}});
  informes::TFormConexPrint r(Entorno(medidor), EleccionPapel{}, *dm, *m);
  Documento d = r.Preparar();
  ASSERT_EQ(d.Paginas.size(), 1u);
  EXPECT_EQ(d.Titulo, "Conexiónes");
  // Keeps group and detail rows, each cut to its first two cells. The cut is bounded by the row's
  // own size, so a row with fewer cells is not read past its end.
  std::vector<std::vector<std::string>> filas;
  for (const auto& f : d.Filas)
    if (f.Tipo == TipoFila::Grupo || f.Tipo == TipoFila::Detalle)
      filas.push_back(std::vector<std::string>(f.Celdas.begin(),
                                               f.Celdas.begin() + std::min<std::ptrdiff_t>(2, std::ssize(f.Celdas))));
  std::vector<std::vector<std::string>> esperadas{{"Conexión nº:", "001"},          {"1", "MAT"}, {"2", "LEN"},
                                                  {"Conexión flexible nº:", "002"}, {"3", "REL"}, {"4", "ALT"},
                                                  {"Conexión nº:", "2500"}};
  EXPECT_EQ(filas, esperadas);
  EXPECT_TRUE(Contiene(d, "ConFlex"));
  EXPECT_TRUE(Contiene(d, "NivCon"));
}

// ---------------------------------------------------------------- with subject lines

TEST_F(ListasDatos, TeachersWithTheirLinesAndTheSubjectsFullName) {
  Profesores();
  // Links the code MAT to its full name. The lines store only the code, so the long name expected
  // in the Asig. column has to be looked up here.
  Fila("nomasg.dbf", {{"ABREV", "MAT"}, {"NOMBRE", "Matemáticas"}});
  // AULA1 is left out between AULA0 and AULA2. The rooms share one column, and the expected "A1 A3
  // A4" shows that an empty room leaves no double space.
  Fila("asig.dbf", {{"N", "1"},
                    {"ASIG", "MAT"},
                    {"GRUP", "1A"},
                    {"PROF", "ANU"},
                    {"AULA0", "A1"},
                    {"AULA2", "A3"},
                    {"AULA3", "A4"},
                    {"NHORAS", "4"}});
  Fila("asig.dbf", {{"N", "2"}, {"ASIG", "MAT"}, {"GRUP", "1B"}, {"PROF", "BPE"}});
  informes::TFormEstructPr r(Entorno(medidor), EleccionPapel{}, *dm, informes::PaginaEstruct::Profes);
  EXPECT_EQ(Titulos(r.Columnas()),
            (std::vector<std::string>{"Nº", "Asig.", "Grupo", "Prof.", "Aula", "NºH", "Sesiones", "NALUM", "TIPO",
                                      "NCon", "NConFlex", "Nivel", "SesionesCon"}));
  Documento d = r.Preparar();
  EXPECT_EQ(d.Titulo, "Lista de profesores");
  // Drops only the title and heading rows, so a row of an unexpected kind would still reach the
  // comparison. Six cells take it as far as the hours.
  std::vector<std::vector<std::string>> filas;
  for (const auto& f : d.Filas)
    if (f.Tipo != TipoFila::Titulo && f.Tipo != TipoFila::Encabezado)
      filas.push_back(std::vector<std::string>(f.Celdas.begin(),
                                               f.Celdas.begin() + std::min<std::ptrdiff_t>(6, std::ssize(f.Celdas))));
  // Each teacher's row comes directly before the lines whose PROF holds that teacher's code. The
  // second line has neither rooms nor hours, which print as empty cells.
  std::vector<std::vector<std::string>> esperadas{{"ANU", "Ana Núñez"},
                                                  {"1", "Matemáticas", "1A", "ANU", "A1 A3 A4", "4"},
                                                  {"BPE", "Bruno Pérez"},
                                                  {"2", "Matemáticas", "1B", "BPE", "", ""}};
  EXPECT_EQ(filas, esperadas);
}

TEST_F(ListasDatos, ARoomListsOnlyTheLinesThatNameItFirst) {
  Fila("aula.dbf", {{"N", "1"}, {"ABREV", "A1"}, {"NOMBRE", "Aula uno"}});
  Fila("asig.dbf", {{"N", "1"}, {"ASIG", "MAT"}, {"AULA0", "A1"}});
  // Names A1 as its second room only. Matching goes by AULA0 alone, so this line must not appear
  // under A1.
  Fila("asig.dbf", {{"N", "2"}, {"ASIG", "LEN"}, {"AULA0", "A2"}, {"AULA1", "A1"}});
  informes::TFormEstructPr r(Entorno(medidor), EleccionPapel{}, *dm, informes::PaginaEstruct::Aulas);
  Documento d = r.Preparar();
  EXPECT_EQ(d.Titulo, "Lista de aulas");
  // Title, headings, the room and its single line. A fifth row would mean that the second line had
  // been listed too.
  ASSERT_EQ(d.Filas.size(), 4u);
  EXPECT_EQ(d.Filas[2].Celdas, (std::vector<std::string>{"A1", "Aula uno"}));
  EXPECT_EQ(d.Filas[3].Celdas[0], "1");
}

TEST_F(ListasDatos, GroupsShowTurnLevelCourseAndLetterInTheirWidths) {
  Fila("grup.dbf", {{"N", "1"}, {"ABREV", "1A"}, {"TURNO", "M"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "A"}});
  informes::TFormEstructPr r(Entorno(medidor), EleccionPapel{}, *dm, informes::PaginaEstruct::Grupos);
  Documento d = r.Preparar();
  ASSERT_EQ(d.Filas.size(), 3u);
  // The parts are padded to fixed positions: the turn starts at 0, the level at 3, the course at
  // 10 and the letter at 15. A change in any width shifts the parts after it.
  EXPECT_EQ(d.Filas[2].Celdas[1], "M  ESO    1    A");
}

// ---------------------------------------------------------------- grids

TEST_F(ListasDatos, CrossTableOfTeachersByGroupsShowsTheSubjects) {
  // Lines: ANU teaches MAT to 1A; BPE teaches LEN to 1B.
  auto ponerRecurso = [this](TipoRecurso t, int slot, const char* abrev) {
    // Fills the slot in place through a reference, with the Id equal to the slot number. The index
    // fields of the lines below use the same numbers.
    TRecurso& r = m->Lista(t)[slot];
    r.Id = slot;
    text::copyToField(r.Abrev, abrev);
  };
  ponerRecurso(TipoRecurso::Profe, 0, "ANU");
  ponerRecurso(TipoRecurso::Profe, 1, "BPE");
  ponerRecurso(TipoRecurso::Grupo, 0, "1A");
  ponerRecurso(TipoRecurso::Grupo, 1, "1B");
  for (int i : {0, 1}) {
    TAsig& a = *DameAsig(*m, i);
    a.Id = i;
    text::copyToField(a.Asig, i == 0 ? "MAT" : "LEN");
    text::copyToField(a.Prof, i == 0 ? "ANU" : "BPE");
    text::copyToField(a.Grup, i == 0 ? "1A" : "1B");
    a.IndProfe = a.IndGrupo = a.IndNomAsg = i;
  }
  // The lines were written straight into the array, so their count has to be set by hand before
  // the table is filled.
  m->NumAsig = 2;
  CuadroPGA c;
  c.PonerLista('P', {0, 1});
  c.PonerLista('G', {0, 1});
  c.PonerLista('A', {0, 1});
  c.Llenar(*m);
  informes::TFormListasc r(Entorno(medidor), EleccionPapel{}, *m, c);
  // Without any change of axes, teachers lead the rows, groups head the columns and subjects fill
  // the crossings.
  EXPECT_EQ(r.Titulo(), "Cuadro de asignaturas por profesor y grupo");
  EXPECT_EQ(Titulos(r.Columnas()), (std::vector<std::string>{"", "1A", "1B"}));
  Documento d = r.Preparar();
  ASSERT_EQ(d.Filas.size(), 4u);
  EXPECT_EQ(d.Filas[2].Celdas, (std::vector<std::string>{"ANU", "MAT", ""}));
  EXPECT_EQ(d.Filas[3].Celdas, (std::vector<std::string>{"BPE", "", "LEN"}));
  // Groups by subjects: the crossing shows the teacher.
  for (int i : {0, 1}) text::copyToField(m->ListaNomAsg[i].Abrev, i == 0 ? "MAT" : "LEN");
  // Sends subjects to the columns, and the next call sends groups to the rows, which leaves
  // teachers for the crossings. The subject slots were named just before because their codes now
  // serve as headings.
  ASSERT_TRUE(c.CambiarEje('A', false));
  ASSERT_TRUE(c.CambiarEje('G', true));
  // Filled again after the change of axes, so that the crossings hold teachers before the second
  // report is built.
  c.Llenar(*m);
  informes::TFormListasc g(Entorno(medidor), EleccionPapel{}, *m, c);
  EXPECT_EQ(g.Titulo(), "Cuadro de profesores por grupo y asignatura");
  EXPECT_EQ(Titulos(g.Columnas()), (std::vector<std::string>{"", "MAT", "LEN"}));
  Documento dg = g.Preparar();
  ASSERT_EQ(dg.Filas.size(), 4u);
  EXPECT_EQ(dg.Filas[2].Celdas, (std::vector<std::string>{"1A", "ANU", ""}));
}

// The printed texts of a page with their boxes.
std::vector<const informes::Texto*> Textos(const Documento& d, std::size_t pagina) {
  // The result holds raw pointers and no texts of its own, so the document must outlive it. A page
  // number out of range throws through at().
  return informes::TextosEnOrden(d.Paginas.at(pagina));
}

// Every left-aligned text of a page but the title whole in its box, each box
// clear of the next one on its line.
void EnterosYApartados(const Documento& d, std::size_t pagina, const informes::Metricas& medidor,
                       const std::string& titulo) {
  const auto t = Textos(d, pagina);
  for (std::size_t i = 0; i < t.size(); ++i) {
    // The title and the texts with another alignment are left out here, and again as neighbours in
    // the inner loop.
    if (t[i]->Cadena == titulo || t[i]->Alinear != informes::Alineacion::Izquierda) continue;
    // The small tolerance absorbs rounding, so a box exactly as wide as its text passes.
    EXPECT_GE(t[i]->Caja.ancho + 1e-9, medidor.Ancho(t[i]->Fuente, t[i]->Cadena)) << t[i]->Cadena;
    for (std::size_t j = 0; j < t.size(); ++j) {
      // Texts count as being on one line when their tops differ by less than 0.5. The box is
      // compared with every such text to its right, so no sorted order is needed.
      if (j != i && std::abs(t[j]->Caja.y - t[i]->Caja.y) < 0.5 && t[j]->Caja.x > t[i]->Caja.x &&
          t[j]->Alinear == informes::Alineacion::Izquierda && t[j]->Cadena != titulo) {
        // Touching boxes pass: one that ends at 40 is fine beside one that starts at 40, but not
        // beside one that starts at 39.9.
        EXPECT_LT(t[i]->Caja.Derecha(), t[j]->Caja.x + 1e-9) << t[i]->Cadena << " / " << t[j]->Cadena;
      }
    }
  }
}

TEST_F(ListasDatos, TheTeachersListLaysItsColumnsOutToWhatTheyPrint) {
  Fila("prof.dbf", {{"N", "1"},
                    {"NOMBRE", "María de los Ángeles Fernández-Villaverde"},
                    {"ABREV", "MAFERNANDE"},
                    {"DEPART", "Geografía e Historia"}});
  Fila("prof.dbf", {{"N", "2"}, {"NOMBRE", "Íñigo Ruiz"}, {"ABREV", "IRU"}, {"DEPART", "Física"}});
  informes::TFormListas r(Entorno(medidor), EleccionPapel{}, *dm, FuenteListas::Prof);
  // Preparar() runs before the columns are read, so the final check sees them as they stand after
  // the rows were laid out.
  Documento d = r.Preparar();
  ASSERT_EQ(d.Paginas.size(), 1u);
  EnterosYApartados(d, 0, medidor, "Lista de profesores");
  // The columns fit the sheet.
  EXPECT_LE(r.Columnas().back().Izquierda + r.Columnas().back().Ancho, informes::PxDeMm(190));
}

// The lists of teachers, groups or rooms with their lines, and of the
// connections with theirs, on codes of ten letters and accented names: every
// column as wide as what it prints, its title included, apart from the next.
TEST_F(ListasDatos, TheListsWithLinesLayTheirColumnsOutToWhatTheyPrint) {
  Fila("prof.dbf", {{"N", "1"}, {"ID", "0"}, {"NOMBRE", "María de los Ángeles Fernández"}, {"ABREV", "MAFERNANDE"}});
  Fila("nomasg.dbf", {{"ABREV", "EDUCFISICA"}, {"NOMBRE", "Educación Física y Deportes"}});
  // This one line feeds both reports: PROF brings it under the teacher and NCON under connection
  // 007. Its long codes and its many filled fields put pressure on several neighbouring columns at
  // once.
  Fila("asig.dbf", {{"N", "12"},
                    {"ASIG", "EDUCFISICA"},
                    {"GRUP", "1BACHCIENC"},
                    {"PROF", "MAFERNANDE"},
                    {"AULA0", "GIMNASIO01"},
                    {"AULA1", "PISTAEXTER"},
                    {"NHORAS", "3"},
                    {"SESI", "111"},
                    {"NCON", "007"},
                    {"NCONFLEX", "008"},
                    {"NIVELCON", "2"},
                    {"SESICON", "111"}});
  Fila("conex.dbf", {{"ABREV", "007"}});
  const EleccionPapel apaisado{true, informes::Orientacion::Apaisada};
  informes::TFormEstructPr profes(Entorno(medidor), apaisado, *dm, informes::PaginaEstruct::Profes);
  informes::TFormConexPrint conex(Entorno(medidor), apaisado, *dm, *m);
  // The braced list holds both documents, so both reports are prepared before the first check
  // runs. The trace adds the document's title to any failure, including those raised inside the
  // helper.
  for (Documento d : {profes.Preparar(), conex.Preparar()}) {
    SCOPED_TRACE(d.Titulo);
    ASSERT_EQ(d.Paginas.size(), 1u);
    // Shows that the line really was printed. The geometry check alone would also pass on a page
    // without it.
    EXPECT_TRUE(Contiene(d, "1BACHCIENC"));
    EXPECT_TRUE(Contiene(d, "MAFERNANDE"));
    EnterosYApartados(d, 0, medidor, d.Titulo);
  }
}

TEST_F(ListasDatos, ACrossTableTooWideForTheSheetGoesOnInStripsLedByTheRowLabels) {
  // Two teachers with long names by 24 groups, each crossing a long subject.
  for (int p = 0; p < 2; ++p) {
    TRecurso& r = m->ListaProfes[p];
    r.Id = p;
    text::copyToField(r.Abrev, p == 0 ? "MFERNANDEZ" : "IRUIZ");
  }
  std::vector<int> grupos;
  for (int g = 0; g < 24; ++g) {
    TRecurso& r = m->ListaGrupos[g];
    r.Id = g;
    // The model's fields take CP1252 text, while the printed strings are compared below with UTF-8
    // literals, so the report has to convert them back.
    text::copyToField(r.Abrev, text::utf8ToCp1252("1ºBACH" + std::to_string(g)));
    grupos.push_back(g);
    TAsig& a = *DameAsig(*m, g);
    a.Id = g;
    text::copyToField(a.Asig, text::utf8ToCp1252("BIOLOGÍA"));
    // Even groups go to MFERNANDEZ and odd ones to IRUIZ, in step with IndProfe = g % 2 and the
    // slots filled above. Each group column therefore has exactly one filled crossing.
    text::copyToField(a.Prof, g % 2 ? "IRUIZ" : "MFERNANDEZ");
    text::copyToField(a.Grup, r.Abrev);
    a.IndProfe = g % 2;
    a.IndGrupo = g;
    a.IndNomAsg = 0;
  }
  m->NumAsig = 24;
  CuadroPGA c;
  c.PonerLista('P', {0, 1});
  c.PonerLista('G', grupos);
  c.PonerLista('A', {0});
  c.Llenar(*m);
  informes::TFormListasc r(Entorno(medidor), EleccionPapel{}, *m, c);
  Documento d = r.Preparar();
  ASSERT_GE(d.Paginas.size(), 2u);
  // The exported rows stay whole.
  ASSERT_EQ(d.Filas.size(), 4u);
  // One cell for the row label and 24 for the groups. Splitting into strips concerns only the
  // printed pages, so the exported heading row keeps its full length.
  EXPECT_EQ(d.Filas[1].Celdas.size(), 25u);
  // Gathers the distinct group headings over all the pages. A heading repeated on another strip
  // counts once, so reaching 24 at the end proves that no group was lost between strips.
  std::set<std::string> titulos;
  for (std::size_t p = 0; p < d.Paginas.size(); ++p) {
    const auto textos = TextosPagina(d, p);
    // Every strip names its rows.
    for (const char* f : {"MFERNANDEZ", "IRUIZ"})
      EXPECT_NE(std::find(textos.begin(), textos.end(), f), textos.end()) << f << " page " << p;
    for (const informes::Texto* t : Textos(d, p)) {
      // rfind with position 0 can match only at the start of the string, which makes it a prefix
      // test.
      if (t->Cadena.rfind("1ºBACH", 0) == 0) titulos.insert(t->Cadena);
      // Nothing cut, nothing past the sheet.
      if (t->Cadena == "BIOLOGÍA" || t->Cadena.rfind("1ºBACH", 0) == 0 || t->Cadena == "MFERNANDEZ") {
        EXPECT_GE(t->Caja.ancho + 1e-9, medidor.Ancho(t->Fuente, t->Cadena)) << t->Cadena;
        EXPECT_LE(t->Caja.Derecha(), 200 + 1e-9) << t->Cadena;  // the sheet less its right margin
      }
    }
  }
  EXPECT_EQ(titulos.size(), 24u);
}

TEST_F(ListasDatos, PreferenceCountsPrintUpToTheLastNamedRow) {
  informes::RejillaTextos rej;
  rej.AnchosPx = {60, 30, 1};
  // Row 2 has no name but comes before the named row 3, so it is kept. Row 4 has counts but no
  // name and nothing named after it, so it is dropped.
  rej.Celdas = {{"", "L", "M"}, {"ANU", "3", "1"}, {"", "", ""}, {"BPE", "0", "2"}, {"", "9", "9"}};
  informes::TFormListasb r(Entorno(medidor), EleccionPapel{}, rej);
  ASSERT_EQ(r.Columnas().size(), 3u);
  EXPECT_DOUBLE_EQ(r.Columnas()[1].Izquierda, 65);
  // The grid gives this column 1 pixel, and the report raises it to its minimum of 3. The column
  // before it starts at 5 + 60 = 65.
  EXPECT_DOUBLE_EQ(r.Columnas()[2].Ancho, 3);
  Documento d = r.Preparar();
  EXPECT_EQ(d.Titulo, "Recuento de preferencias");
  ASSERT_EQ(d.Filas.size(), 5u);  // title, headings, rows 1 to 3
  EXPECT_EQ(d.Filas[1].Celdas, (std::vector<std::string>{"", "L", "M"}));
  // The title and the headings come first, so index 4 is grid row 3, the last one with a name.
  EXPECT_EQ(d.Filas[4].Celdas[0], "BPE");
}

TEST_F(ListasDatos, PreferenceCountsLeaveTheColumnsTheGridHidesBlank) {
  // The second half hour of Monday hidden: a 3-pixel column with nothing in it.
  informes::RejillaTextos rej{{60, 40, 0, 40}, {{"", "L", "", "M"}, {"1", "2/0", "2/0", "1/1"}}};
  informes::TFormListasb r(Entorno(medidor), EleccionPapel{}, rej);
  ASSERT_EQ(r.Columnas().size(), 4u);
  EXPECT_DOUBLE_EQ(r.Columnas()[2].Ancho, 3);
  // The hidden column still takes its 3 pixels, so the last one starts at 108.
  EXPECT_DOUBLE_EQ(r.Columnas()[3].Izquierda, 5 + 60 + 40 + 3);
  Documento d = r.Preparar();
  ASSERT_EQ(d.Filas.size(), 3u);
  // The hidden cell is emptied but keeps its place, so the later cells of the exported row stay
  // under their own headings.
  EXPECT_EQ(d.Filas[2].Celdas, (std::vector<std::string>{"1", "2/0", "", "1/1"}));
  std::size_t textos = 0;
  // Each match adds one. The exported row was checked above; this count makes sure that the drawn
  // page does not show the hidden text either.
  for (const informes::Texto* t : informes::TextosEnOrden(d.Paginas.at(0))) textos += t->Cadena == "2/0";
  EXPECT_EQ(textos, 1u);
}

}  // namespace
}  // namespace vardes::prueba
