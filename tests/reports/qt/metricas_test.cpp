// Text measurement with the installed fonts that draw the pages.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>

#include "reports/fuentes.h"
#include "reports/render/metricas_qt.h"
#include "reports/render/pintor.h"

namespace vardes::informes {
namespace {

TEST(Fuentes, WindowsFacesAreDrawnWithInstalledFamilies) {
  for (const char* cara : {"Arial", "MS Sans Serif", "Times New Roman", "Courier New", "Desconocida"}) {
    QString familia = FamiliaInstalada(cara);
    EXPECT_TRUE(QFontDatabase::hasFamily(familia)) << cara << " -> " << familia.toStdString();
  }
  // Liberation has Arial's widths; DejaVu is the fallback.
  EXPECT_TRUE(FamiliaInstalada("arial") == "Liberation Sans" || FamiliaInstalada("arial") == "DejaVu Sans");
  EXPECT_EQ(FamiliasCandidatas("Courier New").front(), "Liberation Mono");
}

TEST(Fuentes, SettingsFontsBecomeReportFonts) {
  Fuente f = FuenteArial(10);
  f.Estilo = ESTILO_NEGRITA | ESTILO_SUBRAYADO;
  f.Color = 0x0000FF;  // red as 0x00BBGGRR
  FuenteInforme r = FuenteDeConfig(f);
  EXPECT_EQ(r.Familia, "Arial");
  EXPECT_EQ(r.Puntos, 10);
  EXPECT_TRUE(r.Negrita);
  EXPECT_TRUE(r.Subrayado);
  EXPECT_FALSE(r.Cursiva);
  EXPECT_EQ(r.Tinta, (Color{255, 0, 0}));
  f.Color = COLOR_TEXTO_VENTANA;
  EXPECT_EQ(FuenteDeConfig(f).Tinta, NEGRO);
}

TEST(MetricasQt, WidthsAddUpAndScaleWithTheSize) {
  MetricasQt m;
  FuenteInforme f;  // Arial 8
  double o = m.Ancho(f, "O");
  EXPECT_GT(o, 1.5);  // about 2.2 mm
  EXPECT_LT(o, 3.0);
  EXPECT_NEAR(m.Ancho(f, "OOOO"), 4 * o, 1e-6);
  // Sizes become whole device pixels: twice the size is twice as wide within 1%.
  EXPECT_NEAR(m.Ancho(ConPuntos(f, 16), "Horario") / m.Ancho(f, "Horario"), 2, 0.02);
  EXPECT_GT(m.Ancho(EnNegrita(f), "Horario"), m.Ancho(f, "Horario"));
  EXPECT_GT(m.Ancho(f, "ÑÁÉ"), 0);
  EXPECT_NEAR(m.Alto(f), 8 * 25.4 / 72 * 1.15, 0.5);
  FuenteInforme mono = f;
  mono.Familia = "Courier New";
  EXPECT_NEAR(m.Ancho(mono, "iii"), m.Ancho(mono, "MMM"), 1e-6);
}

}  // namespace
}  // namespace vardes::informes
