// The solution list reports over list tables the test fills as the solution
// window would.
#include <gtest/gtest.h>

#include <algorithm>

#include "reports/listas_soluc.h"
#include "tests/reports/entorno_informes.h"

namespace vardes::prueba {
namespace {

using informes::Documento;
using informes::EleccionPapel;

// Puts rows into the list tables, builds a report over them and checks the Documento it prepares:
// title, column names and widths, cell texts. Sesion writes rows for the session lists of
// TFormListasd, while the two teacher reports of TFormListasE get theirs straight from Fila. Two
// entries of Filas come before the data, so the first record is at index 2. Expected widths are
// measured with the same medidor the report gets, so they hold whatever its figures are.
class ListasSoluc : public EntornoInformes {
 protected:
  informes::MetricasAproximadas medidor;

  // POSICION and NUM both come from num, so session 2 gets 20 and 2. Fields not named here, such
  // as the reassigned group and room, stay unset and are expected as empty cells.
  void Sesion(const std::string& archivo, int num, const std::string& asig, const std::string& prof,
              const std::string& profr, const std::string& diahora) {
    Fila(archivo, {{"POSICION", std::to_string(num * 10)},
                   {"NUM", std::to_string(num)},
                   {"ASIG", asig},
                   {"PROF", prof},
                   {"PROFR", profr},
                   {"GRUP", "1A"},
                   {"AULA", "A1"},
                   {"SESION", "1"},
                   {"DIAHORA", diahora}});
  }
};

TEST_F(ListasSoluc, EachListNameGivesItsTableAndTitle) {
  struct Caso {
    const char* lista;
    const char* archivo;
    const char* titulo;
  };
  const Caso casos[] = {
      {"sincolocar", "SinColoc.dbf", "Sesiones sin colocar"},
      {"colocadas", "Coloc.dbf", "Sesiones colocadas"},
      {"libres", "Reasig.dbf", "Sesiones reasignadas"},
      {"marcadas", "Marcadas.dbf", "Sesiones marcadas"},
      {"fijas", "Fijas.dbf", "Sesiones fijadas"},
      {"nopref", "noprefer.dbf", "Sesiones que no cumplen preferencias"},
      {"noprohib", "noprohib.dbf", "Sesiones que no cumplen prohibiciones"},
      {"noalter", "noalter.dbf", "Sesiones que no cumplen alternancia"},
  };
  // Each table holds one session named after its list (the subject field keeps 10 characters).
  auto asig = [](const char* lista) { return std::string(lista).substr(0, 10); };
  // All eight tables are filled before the first report is built, so a list that read another
  // list's table would show the wrong subject code and fail.
  for (const Caso& c : casos) Sesion(c.archivo, 1, asig(c.lista), "ANU", "", "LUNES (1.0)");
  for (const Caso& c : casos) {
    informes::TFormListasd r(Entorno(medidor), EleccionPapel{}, *dm, c.lista);
    ASSERT_TRUE(r.Valida()) << c.lista;
    Documento d = r.Preparar();
    EXPECT_EQ(d.Titulo, c.titulo);
    ASSERT_EQ(d.Paginas.size(), 1u) << c.lista;
    EXPECT_TRUE(Contiene(d, asig(c.lista))) << c.lista;
  }
}

TEST_F(ListasSoluc, SessionListsPrintTheirFourteenColumns) {
  Sesion("Reasig.dbf", 1, "MAT", "ANU", "BPE", "MARTES (2.5)");
  Sesion("Reasig.dbf", 2, "LEN", "CRI", "", "Sin colocar");
  informes::TFormListasd r(Entorno(medidor), EleccionPapel{}, *dm, "libres");
  EXPECT_EQ(Titulos(r.Columnas()), (std::vector<std::string>{"Nº", "Asig.", "Prof.", "Prof. Reasig", "Grup.",
                                                             "Grup. Reasig", "Aula", "Aula Reasig", "Sesiones", "Tipo",
                                                             "Conexión", "ConFlex", "Nivel", "Dia (Hora)"}));
  Documento d = r.Preparar();
  ASSERT_EQ(d.Filas.size(), 4u);
  // PROFR was given, so BPE fills its column; the reassigned group and room were not, so cells 5
  // and 7 are empty.
  EXPECT_EQ(d.Filas[2].Celdas, (std::vector<std::string>{"1", "MAT", "ANU", "BPE", "1A", "", "A1", "", "1", "", "", "",
                                                         "", "MARTES (2.5)"}));
  EXPECT_EQ(d.Filas[3].Celdas[13], "Sin colocar");
}

TEST_F(ListasSoluc, AnUnknownListOrAnEmptyTablePrintsNothing) {
  informes::TFormListasd otra(Entorno(medidor), EleccionPapel{}, *dm, "estadisticas");
  // An unknown name makes Valida false, yet Preparar can still be called and gives a document
  // without pages.
  EXPECT_FALSE(otra.Valida());
  EXPECT_TRUE(otra.Preparar().Paginas.empty());
  // This is a known list, but the test puts no row in Fijas.dbf, and that gives no page either,
  // not even one with headings.
  informes::TFormListasd vacia(Entorno(medidor), EleccionPapel{}, *dm, "fijas");
  EXPECT_TRUE(vacia.Preparar().Paginas.empty());
}

TEST_F(ListasSoluc, FreeHoursPrintOnlyTheDaysAndHoursOfTheWeek) {
  // L1 and V6 are the corners of a week of five days and six hours; L7 and S1 lie one hour and one
  // day outside it.
  Fila("profdisp.dbf",
       {{"NUM", "1"}, {"PROF", "ANU"}, {"NOMPROF", "Ana Núñez"}, {"L1", "D"}, {"V6", "D"}, {"L7", "D"}, {"S1", "D"}});
  informes::TFormListasE r(Entorno(medidor), EleccionPapel{}, *dm, informes::InformeProfes::ProfDisp, 5, 6);
  std::vector<std::string> esperados{"NUM", "PROF", "Nombre"};
  for (const char* d : {"L", "M", "X", "J", "V"})
    for (int h = 1; h <= 6; ++h) esperados.push_back(d + std::to_string(h));
  EXPECT_EQ(Titulos(r.Columnas()), esperados);
  double o = medidor.AnchoPx({}, "O");
  EXPECT_DOUBLE_EQ(r.Columnas()[2].Ancho, 20 * o);  // NOMPROF capped at 20 characters
  EXPECT_DOUBLE_EQ(r.Columnas()[3].Ancho, 2 * o);
  Documento d = r.Preparar();
  EXPECT_EQ(d.Titulo, "Disponibilidad de horas de profesores");
  ASSERT_EQ(d.Filas.size(), 3u);
  EXPECT_EQ(d.Filas[2].Celdas[3], "D");
  // This last cell is V6. S1 also holds D, so it is the title check above that proves the outside
  // fields were left out.
  EXPECT_EQ(d.Filas[2].Celdas.back(), "D");
}

TEST_F(ListasSoluc, TheTeacherReportPrintsItsFiguresSevenCharactersWide) {
  // SINPONER, PERMANEN and HDISPEXT are left unset so that the row checked below shows them as
  // blanks, not zeros.
  Fila("infoprof.dbf", {{"NUM", "1"},
                        {"PROF", "ANU"},
                        {"NOMPROF", "Ana Núñez"},
                        {"PUESTAS", "18.5"},
                        {"HUECOS", "2"},
                        {"MAXMIN", "5/2"}});
  informes::TFormListasE r(Entorno(medidor), EleccionPapel{}, *dm, informes::InformeProfes::InfoProf, 5, 6);
  EXPECT_EQ(Titulos(r.Columnas()), (std::vector<std::string>{"NUM", "PROF", "Nombre", "PUESTAS", "SINPONER", "HUECOS",
                                                             "PERMANEN", "HDISPEXT", "MAXMIN"}));
  double o = medidor.AnchoPx({}, "O");
  EXPECT_DOUBLE_EQ(r.Columnas()[2].Ancho, 20 * o);
  EXPECT_DOUBLE_EQ(r.Columnas()[8].Ancho, 7 * o);
  Documento d = r.Preparar();
  EXPECT_EQ(d.Titulo, "Informe de horarios de profesores");
  EXPECT_EQ(d.Filas[2].Celdas, (std::vector<std::string>{"1", "ANU", "Ana Núñez", "18.5", "", "2", "", "", "5/2"}));
}

}  // namespace
}  // namespace vardes::prueba
