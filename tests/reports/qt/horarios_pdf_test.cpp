// Timetables drawn to PDF and read back with poppler: the texts at their day and
// hour, the page count, and a file written whole or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "reports/render/horario_pdf.h"
#include "solution/conf_celda.h"
#include "solution/vistas.h"
#include "tests/reports/qt/poppler.h"
#include "tests/solution/escuela_solucion.h"
#include "tests/support/temp_dir.h"

namespace vardes::prueba {
namespace {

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
    for (int v = 0; v < NUM_VISTAS_CONF; ++v) ModeloCelda(s.cfg.ConfCelda[v], v, false, s.m.Horas);
  }
};

TEST_F(HorariosPdf, AGroupsTimetableReadsBackWithItsClassesAtTheirDayAndHour) {
  const std::filesystem::path pdf = dir.path() / "1A.pdf";
  std::string error;
  ASSERT_TRUE(informes::HorarioAPdf(s.m, s.cfg, VISTA_GRUPO, s.g1a, "IES Río Miño", pdf, &error)) << error;
  EXPECT_EQ(PaginasPdf(pdf), 1);
  const std::string texto = TextoPdf(pdf);
  for (const char* t : {"VardeWin T12", "IES Río Miño", "HORARIO - GRUPO", "1A", "LUNES", "MARTES", "VIERNES",
                        "MAT", "PEP", "LEN", "ANA", "REL", "Tutoría"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
  // The row of hour 1 holds Monday's MAT before Friday's REL; hour 3 holds LEN.
  bool hora1 = false, hora3 = false;
  for (std::string l : Lineas(texto)) {
    l = " " + l.substr(l.find_first_not_of(' ') == std::string::npos ? 0 : l.find_first_not_of(' '));
    const auto mat = l.find("MAT"), rel = l.find("REL"), len = l.find("LEN");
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
  EXPECT_NE(TextoPdf(pdf).find("Ana Gil"), std::string::npos);
  int archivos = 0;
  for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(dir.path())) ++archivos;
  EXPECT_EQ(archivos, 1);
  // A folder that does not exist: refused, nothing written.
  std::string error;
  EXPECT_FALSE(informes::HorarioAPdf(s.m, s.cfg, VISTA_PROFE, s.pep, "", dir.path() / "no" / "x.pdf", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "no"));
  // An entity that prints nothing (the placeholder "*") writes no file.
  EXPECT_FALSE(informes::HorarioAPdf(s.m, s.cfg, VISTA_PROFE, s.estrella, "", dir.path() / "estrella.pdf", &error));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "estrella.pdf"));
}

}  // namespace
}  // namespace vardes::prueba
