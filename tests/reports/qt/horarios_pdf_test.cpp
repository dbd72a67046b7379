// Timetables drawn to PDF and read back with poppler: the texts at their day and
// hour, the page count, and a file written whole or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "reports/horario_asignatura.h"
#include "reports/horarios.h"
#include "reports/horarios_generales.h"
#include "reports/render/exportar.h"
#include "reports/render/horario_pdf.h"
#include "reports/render/metricas_qt.h"
#include "reports/render/salida.h"
#include "solution/conf_celda.h"
#include "solution/vistas.h"
#include "tests/reports/qt/leer_hojas.h"
#include "tests/reports/qt/poppler.h"
#include "tests/solution/escuela_solucion.h"
#include "tests/support/temp_dir.h"

namespace vardes::prueba {
namespace {

// Timetables of the sample school are drawn to PDF and read back as text, and their exported
// tables are compared cell by cell. Single timetables go straight from model and configuration to
// a file through HorarioAPdf, while the tests on InformesPdf first build a Documento and then hand
// it to EscribirPdf or Exportar. Both fixtures write into a temporary folder and need the cell
// configuration filled before anything is drawn. Splitting the text into lines lets a test check
// that several words stand on the same printed row.
std::vector<std::string> Lineas(const std::string& texto) {
  std::vector<std::string> r;
  std::istringstream in(texto);
  for (std::string l; std::getline(in, l);) r.push_back(l);
  return r;
}

struct HorariosPdf : ::testing::Test {
  EscuelaSolucion s;
  test::TempDir dir;
  HorariosPdf() {
    // Runs for each test, because gtest builds a new fixture every time: a test may alter s.cfg
    // without the next one seeing it.
    for (int v = 0; v < NUM_VISTAS_CONF; ++v) ModeloCelda(s.cfg.ConfCelda[v], v, false, s.m.Horas);
  }
};

TEST_F(HorariosPdf, AGroupsTimetableReadsBackWithItsClassesAtTheirDayAndHour) {
  const std::filesystem::path pdf = dir.path() / "1A.pdf";
  std::string error;
  ASSERT_TRUE(informes::HorarioAPdf(s.m, s.cfg, VISTA_GRUPO, s.g1a, "IES Río Miño", pdf, &error)) << error;
  EXPECT_EQ(PaginasPdf(pdf), 1);
  const std::string texto = TextoPdf(pdf);
  for (const char* t : {"VardeWin T12", "IES Río Miño", "HORARIO - GRUPO", "1A", "LUNES", "MARTES", "VIERNES", "MAT",
                        "PEP", "LEN", "ANA", "REL", "Tutoría"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
  // The row of hour 1 holds Monday's MAT before Friday's REL; hour 3 holds LEN.
  bool hora1 = false, hora3 = false;
  for (std::string l : Lineas(texto)) {
    // Leading blanks are cut and a single one put back, so an hour at the start of the row can be
    // found as " 1 " wherever the layout placed it: "    1   MAT" becomes " 1   MAT". A line of
    // blanks gives npos and is taken from 0, since substr(npos) would throw.
    l = " " + l.substr(l.find_first_not_of(' ') == std::string::npos ? 0 : l.find_first_not_of(' '));
    const auto mat = l.find("MAT"), rel = l.find("REL"), len = l.find("LEN");
    // The text keeps the physical layout, so a smaller position in the line means a column further
    // left: Monday before Friday. The blanks around the 1 keep "1A" from passing as the hour.
    if (mat != std::string::npos && rel != std::string::npos && mat < rel && l.find(" 1 ") != std::string::npos)
      hora1 = true;
    if (len != std::string::npos && l.find(" 3 ") != std::string::npos) hora3 = true;
  }
  EXPECT_TRUE(hora1) << texto;
  EXPECT_TRUE(hora3) << texto;
}

TEST_F(HorariosPdf, TheFileIsWrittenWholeOrNotAtAll) {
  const std::filesystem::path pdf = dir.path() / "PEP.pdf";
  ASSERT_TRUE(informes::HorarioAPdf(s.m, s.cfg, VISTA_PROFE, s.pep, "", pdf));
  ASSERT_TRUE(std::filesystem::exists(pdf));
  // A second print replaces the file; nothing but the file is left in the folder.
  ASSERT_TRUE(informes::HorarioAPdf(s.m, s.cfg, VISTA_PROFE, s.ana, "", pdf));
  // Both prints went to the same path, first PEP and then ANA, so finding Ana Gil shows that the
  // second one took its place.
  EXPECT_NE(TextoPdf(pdf).find("Ana Gil"), std::string::npos);
  int archivos = 0;
  for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(dir.path())) ++archivos;
  EXPECT_EQ(archivos, 1);
  // A folder that does not exist: refused, nothing written.
  std::string error;
  EXPECT_FALSE(informes::HorarioAPdf(s.m, s.cfg, VISTA_PROFE, s.pep, "", dir.path() / "no" / "x.pdf", &error));
  EXPECT_FALSE(error.empty());
  // The missing parent folder must not be created by the attempt either.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "no"));
  // An entity that prints nothing (the placeholder "*") writes no file.
  EXPECT_FALSE(informes::HorarioAPdf(s.m, s.cfg, VISTA_PROFE, s.estrella, "", dir.path() / "estrella.pdf", &error));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "estrella.pdf"));
}

struct InformesPdf : HorariosPdf {
  informes::MetricasQt medidor;
  informes::EntornoInforme e;
  InformesPdf() {
    // The environment holds only a pointer; medidor is a member of the same fixture and declared
    // first, so it outlives e.
    e.Medidor = &medidor;
    e.NombreCentro = "IES Río Miño";
    e.FechaHora = "01/02/2024  09:30";
  }
  // Uses EXPECT because gtest's ASSERT macros need a function that returns void. After a failed
  // write the path is still returned, and the reading helpers then give an empty text and 0 pages,
  // so the caller's checks fail as well.
  std::filesystem::path Pdf(const informes::Documento& d, const char* nombre) {
    const std::filesystem::path p = dir.path() / nombre;
    std::string error;
    EXPECT_TRUE(informes::EscribirPdf(d, p, &error)) << error;
    return p;
  }
};

TEST_F(InformesPdf, ATimetableExportsItsGridCellByCell) {
  const informes::Documento d =
      informes::InformeHorarios(s.m, s.cfg, VISTA_GRUPO, e, informes::SeleccionDeUno(s.m, s.cfg, VISTA_GRUPO, s.g1a),
                                FilasDelModelo(s.m, TipoRecurso::Grupo));
  using F = std::vector<std::string>;
  // Rows up to index 8 are read below, so a shorter table has to stop the test here.
  ASSERT_GE(d.Filas.size(), 9u);
  // The parentheses around F{...} are needed: the preprocessor would otherwise take the commas
  // inside the braces as separators of macro arguments.
  EXPECT_EQ(d.Filas[0].Celdas, (F{"HORARIO - GRUPO", "1A", "M - ESO - 1 - A"}));
  // The other lines of the timetable's header, as printed.
  EXPECT_EQ(d.Filas[1].Tipo, informes::TipoFila::Rotulos);
  EXPECT_EQ(d.Filas[1].Celdas, (F{"VardeWin T12", "IES Río Miño", "P.: 1", "Nº 1", "Tutor:"}));
  EXPECT_EQ(d.Filas[2].Celdas, (F{"", "LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES"}));
  // Three rows come before the hours, so hour h is at Filas[h + 2]: hour 1 at 3, hour 3 at 5, hour
  // 6 at 8. Cell 0 is the hour and cells 1 to 5 are Monday to Friday, which puts "Tutoría 1½ h" on
  // Thursday.
  EXPECT_EQ(d.Filas[3].Celdas, (F{"1", "MAT PEP", "ING ANA", "", "", "REL PEP"}));
  EXPECT_EQ(d.Filas[5].Celdas, (F{"3", "LEN ANA", "", "", "", ""}));
  EXPECT_EQ(d.Filas[8].Celdas, (F{"6", "", "", "", "Tutoría 1½ h", ""}));
  // Two expectations are built from the same rows. The CSV keeps the empty cells at the end of a
  // row, while LeerXlsx fills gaps only up to the last cell stored, so {"3", "LEN ANA", "", "",
  // "", ""} is expected there as {"3", "LEN ANA"}.
  std::vector<std::vector<std::string>> celdas, hoja;
  for (const auto& f : d.Filas) {
    celdas.push_back(f.Celdas);
    hoja.push_back(f.Celdas);
    while (!hoja.back().empty() && hoja.back().back().empty()) hoja.back().pop_back();
  }
  std::string error;
  ASSERT_TRUE(informes::Exportar(d, informes::FormatoExport::Csv, dir.path() / "1A.csv", &error)) << error;
  ASSERT_TRUE(informes::Exportar(d, informes::FormatoExport::Excel, dir.path() / "1A.xlsx", &error)) << error;
  EXPECT_EQ(LeerCsv(dir.path() / "1A.csv"), celdas);
  EXPECT_EQ(LeerXlsx(dir.path() / "1A.xlsx"), hoja);
}

TEST_F(InformesPdf, OverviewSheetsAndTheSubjectTimetableReadBack) {
  informes::SeleccionImpresion sel;
  informes::PapelDeConf(s.cfg.ConfCelda[VistaGrupos], sel);
  const std::filesystem::path sabana =
      Pdf(informes::InformeHorariosGenerales(s.m, s.cfg, VISTA_GRUPOS, e, sel, FilasDelModelo(s.m, TipoRecurso::Grupo)),
          "sabana.pdf");
  const int paginas = PaginasPdf(sabana);
  // With a single page the loop below could not show that the rows are repeated.
  EXPECT_GE(paginas, 2);
  const std::string texto = TextoPdf(sabana);
  for (const char* t : {"HORARIO x GRUPO", "LUNES", "VIERNES", "1A", "1B", "2A", "MAT", "FR", "REL"})
    EXPECT_NE(texto.find(t), std::string::npos) << t;
  // Every page repeats the rows of its strip.
  for (int p = 1; p <= paginas; ++p) EXPECT_NE(TextoPdf(sabana, p).find("1B"), std::string::npos) << p;

  // The model keeps its names in Windows-1252, so the UTF-8 literal is converted first. The
  // renaming has to come before ConstruirHorarioAsignatura, because the report receives h and not
  // the model.
  text::copyToField(s.m.ListaNomAsg[s.rel].Nombre, text::utf8ToCp1252("Religión"));
  const informes::HorarioAsignatura h = informes::ConstruirHorarioAsignatura(s.m, s.cfg, s.rel);
  const std::filesystem::path asig = Pdf(informes::InformeHorarioAsignatura(s.cfg, e, h, s.m.Dias), "rel.pdf");
  EXPECT_EQ(PaginasPdf(asig), 1);
  // A4 landscape in points: 297 / 25.4 * 72 is 842 and 210 / 25.4 * 72 is 595.
  EXPECT_TRUE(InfoPdf(asig, "Page size").find("842 x 595") != std::string::npos) << InfoPdf(asig, "Page size");
  const std::string t = TextoPdf(asig);
  for (const char* x : {"HORARIO - Religión", "IES Río Miño", "VIERNES", "José Pérez (1A)", "José Pérez (1B)"})
    EXPECT_NE(t.find(x), std::string::npos) << x << "\n" << t;
}

TEST_F(InformesPdf, TwoColumnsWithOneTimetablePerSheetStartANewColumnEach) {
  // A reference, so the option set next is the one InformeHorarios reads through s.cfg.
  TConfCelda& c = s.cfg.ConfCelda[VistaProfe];
  c.UnHorarioPorHoja = 1;
  informes::SeleccionImpresion sel;
  informes::PapelDeConf(c, sel);
  // Set after PapelDeConf, which fills the selection with the paper of the configuration.
  sel.AnchoPapel = 420;  // A3 landscape, two columns
  sel.AltoPapel = 297;
  sel.Columnas = 2;
  const informes::Documento d =
      informes::InformeHorarios(s.m, s.cfg, VISTA_PROFE, e, sel, FilasDelModelo(s.m, TipoRecurso::Profe));
  // PEP, ANA and LUI ("*" is never printed): two columns on the first sheet, one on the second.
  const std::filesystem::path pdf = Pdf(d, "dos.pdf");
  // Three pages would mean that each timetable took a sheet of its own and the second column
  // stayed unused.
  EXPECT_EQ(PaginasPdf(pdf), 2);
  const std::string p1 = TextoPdf(pdf, 1);
  EXPECT_NE(p1.find("José Pérez"), std::string::npos);
  EXPECT_NE(p1.find("Ana Gil"), std::string::npos);
  EXPECT_NE(TextoPdf(pdf, 2).find("Luis Mar"), std::string::npos);
}

}  // namespace
}  // namespace vardes::prueba
