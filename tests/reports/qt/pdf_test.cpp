// Reports rendered to PDF and read back with poppler: the texts they must hold,
// their page counts and their sheets.
#include <gtest/gtest.h>

#include <algorithm>

#include "reports/listas_datos.h"
#include "reports/listas_soluc.h"
#include "reports/render/metricas_qt.h"
#include "reports/render/salida.h"
#include "tests/reports/entorno_informes.h"
#include "tests/reports/qt/poppler.h"

namespace vardes::prueba {
namespace {

using informes::Documento;
using informes::EleccionPapel;
using informes::Orientacion;

// Lists and reports are built from a few table rows, written to PDF and searched for the words
// they must print. A test adds its rows with Fila or Profesores, lets a report object turn them
// into a Documento with Preparar, writes it with Escribir and reads it through poppler. Rows must
// be in place before Preparar runs. The search is a plain, case-sensitive substring match, so the
// blanks and capitals of the expected texts matter.
bool Tiene(const std::string& texto, const std::string& s) {
  return texto.find(s) != std::string::npos;
}

class Pdf : public EntornoInformes {
 protected:
  informes::MetricasQt medidor;

  // Calls without a name all write informe.pdf, each over the last, so a test with several reports
  // reads the text of one before writing the next. The path is returned even when writing fails,
  // and the reads that follow then find nothing.
  std::filesystem::path Escribir(const Documento& d, const std::string& nombre = "informe.pdf") {
    std::filesystem::path p = dir / nombre;
    std::string error;
    EXPECT_TRUE(informes::EscribirPdf(d, p, &error)) << error;
    return p;
  }

  // ID counts from 0, while N, the name and the abbreviation count from 1: Profesores(3) gives IDs
  // 0 to 2 and P1 to P3. A second call in the same test would repeat the same numbers.
  void Profesores(int n) {
    for (int i = 0; i < n; ++i)
      Fila("prof.dbf", {{"N", std::to_string(i + 1)},
                        {"ID", std::to_string(i)},
                        {"NOMBRE", "Profesora Núñez " + std::to_string(i + 1)},
                        {"ABREV", "P" + std::to_string(i + 1)},
                        {"MAXHDIA", "5"},
                        {"DEPART", "Ciencias"}});
  }
};

TEST_F(Pdf, TeacherListHoldsTitleSchoolNamesAndColumns) {
  Profesores(3);
  Documento d = informes::TFormListas(Entorno(medidor), EleccionPapel{}, *dm, informes::FuenteListas::Prof).Preparar();
  std::filesystem::path pdf = Escribir(d);
  std::string texto = TextoPdf(pdf);
  // Two columns are titled with the bare field names, MAXHDIA and DEPART, while the name and
  // abbreviation columns have titles of their own.
  for (const char* s : {"Lista de profesores", "IES Río Miño", "VardeWin T12", "01/02/2024", "Nombre", "Abrev",
                        "MAXHDIA", "DEPART", "Profesora Núñez 1", "Profesora Núñez 3", "P2", "Ciencias"})
    EXPECT_TRUE(Tiene(texto, s)) << s << "\n" << texto;
  EXPECT_EQ(PaginasPdf(pdf), 1);
  // The default paper choice is A4 upright.
  EXPECT_TRUE(Tiene(InfoPdf(pdf, "Page size"), "595 x 842 pts (A4)")) << InfoPdf(pdf, "Page size");
}

TEST_F(Pdf, ALongListSplitsOverPagesInOrder) {
  Profesores(120);
  Documento d = informes::TFormListas(Entorno(medidor), EleccionPapel{}, *dm, informes::FuenteListas::Prof).Preparar();
  // The first and last pages are compared below, so the list has to be long enough for them to
  // differ.
  ASSERT_GE(d.Paginas.size(), 3u);
  std::filesystem::path pdf = Escribir(d);
  int paginas = PaginasPdf(pdf);
  // Each page of the document becomes one sheet, with no blank one added at the end.
  EXPECT_EQ(paginas, static_cast<int>(d.Paginas.size()));
  std::string primera = TextoPdf(pdf, 1), ultima = TextoPdf(pdf, paginas);
  // The blank after the number matters: without it "Núñez 1" would also match 10 to 19 and 100 to
  // 120.
  EXPECT_TRUE(Tiene(primera, "Profesora Núñez 1 "));
  EXPECT_FALSE(Tiene(primera, "Profesora Núñez 120"));
  EXPECT_TRUE(Tiene(ultima, "Profesora Núñez 120"));
  EXPECT_TRUE(Tiene(ultima, "Lista de profesores"));  // the header on every page
  // Every teacher once, on some page.
  std::string todo = TextoPdf(pdf);
  for (int i = 1; i <= 120; ++i) EXPECT_TRUE(Tiene(todo, "Núñez " + std::to_string(i) + " ")) << i;
}

TEST_F(Pdf, TheSheetFollowsThePaperAndOrientation) {
  struct Caso {
    double ancho, alto;
    const char* tam;
  };
  // Sizes go in as millimetres and come back as whole points, mm / 25.4 * 72: 28 gives 79.4, read
  // as 79, and 420 gives 1190.6, read as 1191. pdfinfo adds "(A3)" by itself when it knows the
  // size, in both orientations.
  const Caso casos[] = {
      {420, 297, "1191 x 842 pts (A3)"},
      {297, 420, "842 x 1191 pts (A3)"},
      {28, 40, "79 x 113 pts"},
      {40, 28, "113 x 79 pts"},
  };
  for (const Caso& c : casos) {
    Documento d;
    d.AnchoPapel = c.ancho;
    d.AltoPapel = c.alto;
    // An empty page is enough to get a sheet, since its size comes from the document and not from
    // what is drawn.
    d.Paginas.emplace_back();
    std::filesystem::path pdf = Escribir(d);
    EXPECT_TRUE(Tiene(InfoPdf(pdf, "Page size"), c.tam)) << InfoPdf(pdf, "Page size");
  }
  Profesores(1);
  // The first field of EleccionPapel asks for A3; the landscape reports further down pass false
  // there.
  Documento a3 = informes::TFormListas(Entorno(medidor), EleccionPapel{true, Orientacion::Apaisada}, *dm,
                                       informes::FuenteListas::Prof)
                     .Preparar();
  EXPECT_TRUE(Tiene(InfoPdf(Escribir(a3), "Page size"), "1191 x 842 pts (A3)"));
}

TEST_F(Pdf, DataListsOfLinesConnectionsAndGrids) {
  Profesores(2);
  // Entry 7 is the connection written as "007" in conex.dbf and in the NCONFLEX field of the line
  // below.
  m->ListaConexiones[7].TipoDistrib = 1;
  Fila("nomasg.dbf", {{"ABREV", "MAT"}, {"NOMBRE", "Matemáticas"}});
  Fila("conex.dbf", {{"ABREV", "007"}});
  // The line refers to the other tables by abbreviation: MAT is the subject added above and P1 the
  // first teacher of Profesores.
  Fila("asig.dbf", {{"N", "1"},
                    {"ASIG", "MAT"},
                    {"GRUP", "1ºA"},
                    {"PROF", "P1"},
                    {"AULA0", "LAB"},
                    {"NHORAS", "4"},
                    {"SESI", "2.1.1"},
                    {"NCONFLEX", "007"}});
  informes::EntornoInforme e = Entorno(medidor);
  std::string lineas = TextoPdf(
      Escribir(informes::TFormListas(e, EleccionPapel{false, Orientacion::Apaisada}, *dm, informes::FuenteListas::Asig)
                   .Preparar()));
  for (const char* s : {"Lista de asignaturas", "Aula1", "Aula5", "MAT", "1ºA", "LAB", "2.1.1"})
    EXPECT_TRUE(Tiene(lineas, s)) << s << "\n" << lineas;
  std::string conex = TextoPdf(Escribir(informes::TFormConexPrint(e, EleccionPapel{}, *dm, *m).Preparar()));
  for (const char* s : {"Conexiónes", "Conexión flexible nº:", "007", "MAT", "1ºA", "P1"})
    EXPECT_TRUE(Tiene(conex, s)) << s << "\n" << conex;
  std::string estruct =
      TextoPdf(Escribir(informes::TFormEstructPr(e, EleccionPapel{}, *dm, informes::PaginaEstruct::Profes).Preparar()));
  // The line itself holds only P1 and MAT, so the full names show that the report looked them up
  // in the other tables.
  for (const char* s : {"Profesora Núñez 1", "Matemáticas", "LAB", "SesionesCon"})
    EXPECT_TRUE(Tiene(estruct, s)) << s << "\n" << estruct;
  // Three numbers for three columns; the first row and the first cell of each row are headings.
  informes::RejillaTextos rej{{80, 40, 40}, {{"", "L", "M"}, {"P1", "2", "3"}}};
  std::string pref = TextoPdf(Escribir(informes::TFormListasb(e, EleccionPapel{}, rej).Preparar()));
  EXPECT_TRUE(Tiene(pref, "Recuento de preferencias"));
  EXPECT_TRUE(Tiene(pref, "P1"));
}

TEST_F(Pdf, SolutionListsPrintTheirSessions) {
  Fila("SinColoc.dbf",
       {{"NUM", "1"}, {"ASIG", "MAT"}, {"PROF", "P1"}, {"GRUP", "1ºA"}, {"SESION", "2"}, {"DIAHORA", "Sin colocar"}});
  Fila("profdisp.dbf", {{"NUM", "1"}, {"PROF", "P1"}, {"NOMPROF", "Profesora Núñez 1"}, {"X3", "D"}});
  informes::EntornoInforme e = Entorno(medidor);
  std::string lista = TextoPdf(Escribir(informes::TFormListasd(e, EleccionPapel{}, *dm, "sincolocar").Preparar()));
  // "Sin colocar" with its capital is the cell of the row; the title has "sin colocar" and cannot
  // satisfy that check.
  for (const char* s : {"Sesiones sin colocar", "Prof. Reasig", "Dia (Hora)", "MAT", "1ºA", "Sin colocar"})
    EXPECT_TRUE(Tiene(lista, s)) << s << "\n" << lista;
  std::string disp = TextoPdf(Escribir(informes::TFormListasE(e, EleccionPapel{false, Orientacion::Apaisada}, *dm,
                                                              informes::InformeProfes::ProfDisp, 5, 6)
                                           .Preparar()));
  // The 5 and 6 passed above are days and hours, so the columns run from L1 to V6.
  for (const char* s : {"Disponibilidad de horas de profesores", "Nombre", "L1", "V6", "Profesora Núñez 1"})
    EXPECT_TRUE(Tiene(disp, s)) << s << "\n" << disp;
  // A sixth day would start with S1; with five days the columns must end at Friday.
  EXPECT_FALSE(Tiene(disp, "S1"));
}

}  // namespace
}  // namespace vardes::prueba
