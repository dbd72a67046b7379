// The printed-words editor's model: copies of the data set's own words while
// editing, the settings and the language file changed only on OK, and only
// by what was edited; the day names never reach the language file.
#include <gtest/gtest.h>

#include <cstring>

#include "core/traduccion.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "reports/palabras.h"
#include "tests/support/temp_dir.h"

namespace vardes::informes {
namespace {

class Palabras : public ::testing::Test {
 protected:
  void SetUp() override {
    idioma = dir / "Castellano.IDI";
    test::writeFileBytes(idioma, "[Otros]\r\nSHorario=TIMETABLE\r\nSLunes=Monday\r\nSAtencion=Ojo\r\n");
    AbrirFicheroIdioma(idioma);
  }
  void TearDown() override { CerrarFicheroIdioma(); }

  test::TempDir dir;
  std::filesystem::path idioma;
  Configuracion config;
};

// The words are the data set's as its settings spell them, whatever the
// language file holds: opening the editor respells nothing.
TEST_F(Palabras, OpeningShowsTheDataSetsOwnWords) {
  PalabrasImpresion p(config, false);
  EXPECT_EQ(p.Titulo(TituloHorario), "HORARIO");
  EXPECT_EQ(p.Titulo(TituloProfesor), "PROFESOR");
  EXPECT_EQ(p.Dia(0), "LUNES");
  EXPECT_EQ(p.Dia(2), "MIERCOLES");
  EXPECT_EQ(p.Dia(6), "DOMINGO");
  // The hour rows and cell labels are the settings' own.
  EXPECT_EQ(p.TextoHora(0), "1");
  EXPECT_EQ(p.TextoHora(1), "1½");
  EXPECT_EQ(p.InicioHora(2), "02:00");
  EXPECT_EQ(p.MinutosHora(3), "30");
  EXPECT_EQ(p.TextoCelda(1, 3), "2-2½");
}

TEST_F(Palabras, CancellingChangesNeitherSettingsNorFile) {
  Configuracion antes = config;
  std::string archivo = test::readFileBytes(idioma);
  {
    PalabrasImpresion p(config, true);
    p.SetTitulo(TituloGrupo, "CLASE");
    p.SetDia(0, "Lun");
    p.SetTextoHora(0, "Primera");
    p.SetTextoCelda(0, 0, "L1");
  }
  EXPECT_EQ(std::memcmp(config.TitulosImpresion, antes.TitulosImpresion, sizeof antes.TitulosImpresion), 0);
  EXPECT_EQ(std::memcmp(config.NombresDias, antes.NombresDias, sizeof antes.NombresDias), 0);
  EXPECT_EQ(std::memcmp(config.TextosHoras, antes.TextosHoras, sizeof antes.TextosHoras), 0);
  EXPECT_EQ(std::memcmp(config.TextosCeldas, antes.TextosCeldas, sizeof antes.TextosCeldas), 0);
  EXPECT_EQ(test::readFileBytes(idioma), archivo);
}

TEST_F(Palabras, OkPutsEveryWordInTheSettingsAndTheChangedTitlesInTheLanguageFile) {
  PalabrasImpresion p(config, true);
  p.SetTitulo(TituloAula, "Espacio");
  p.SetDia(2, "Miércoles");
  p.SetTextoHora(4, "Recreo");
  p.SetInicioHora(4, "10:30");
  p.SetMinutosHora(4, "30");
  p.SetTextoCelda(6, 39, "D-20½");
  std::string error;
  ASSERT_TRUE(p.Aceptar(&error)) << error;
  EXPECT_EQ(text::fieldView(config.TitulosImpresion[TituloAula]), "Espacio");
  EXPECT_EQ(text::fieldView(config.TitulosImpresion[TituloHorario]), "HORARIO");
  EXPECT_EQ(text::fieldView(config.NombresDias[2]), "Mi\xE9rcoles");
  EXPECT_EQ(text::fieldView(config.TextosHoras[4].Etiqueta), "Recreo");
  EXPECT_EQ(config.TextosHoras[4].LonInicio, 5);
  EXPECT_EQ(text::fieldView(config.TextosHoras[4].Inicio), "10:30");
  EXPECT_EQ(text::fieldView(config.TextosCeldas[6][39]), "D-20\xBD");
  // The title word edited; the others, and every day name, stay as they were.
  IniFile ini(idioma);
  EXPECT_EQ(ini.readString("Otros", "SAula", ""), "Espacio");
  EXPECT_EQ(ini.readString("Otros", "SHorario", ""), "TIMETABLE");
  EXPECT_EQ(ini.readString("Otros", "SLunes", ""), "Monday");
  EXPECT_FALSE(ini.valueExists("Otros", "SMiercoles"));
  EXPECT_EQ(ini.readSection("Otros").size(), 4u);
  EXPECT_EQ(ini.readString("Otros", "SAtencion", ""), "Ojo");
}

// OK with nothing edited changes neither the settings nor the language file.
TEST_F(Palabras, OkWithNothingEditedChangesNothing) {
  text::copyToField(config.NombresDias[0], "LUNES");
  text::copyToField(config.TitulosImpresion[TituloHorario], "HORARIO");
  const std::string antes = ImagenAjustesDeDatos(config), archivo = test::readFileBytes(idioma);
  PalabrasImpresion p(config, true);
  ASSERT_TRUE(p.Aceptar());
  EXPECT_EQ(ImagenAjustesDeDatos(config), antes);
  EXPECT_EQ(test::readFileBytes(idioma), archivo);
}

TEST_F(Palabras, TextsAreCutToTheirLengths) {
  PalabrasImpresion p(config, true);
  p.SetTitulo(TituloProfesor, "ABCDEFGHIJKLMNOPQRSTUVWXY");
  p.SetDia(0, "Lunes de la semana que viene");
  p.SetTextoHora(0, "Primera hora de la mañana");
  p.SetInicioHora(0, "08:00:00");
  p.SetMinutosHora(0, "1000");
  p.SetTextoCelda(0, 0, "Lunes primera hora");
  EXPECT_EQ(p.Titulo(TituloProfesor), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(p.Dia(0), "Lunes de la semana q");
  EXPECT_EQ(p.TextoHora(0), "Primera hora de");
  EXPECT_EQ(p.InicioHora(0), "08:00");
  EXPECT_EQ(p.MinutosHora(0), "100");
  EXPECT_EQ(p.TextoCelda(0, 0), "Lunes primera h");
  ASSERT_TRUE(p.Aceptar());
  EXPECT_EQ(IniFile(idioma).readString("Otros", "SProfe", ""), "ABCDEFGHIJKLMNOPQRST");
}

TEST_F(Palabras, WithoutHalfHoursOnlyTheWholeHoursAreEdited) {
  PalabrasImpresion entera(config, false), media(config, true);
  EXPECT_TRUE(entera.FilaEditable(0));
  EXPECT_FALSE(entera.FilaEditable(1));
  EXPECT_TRUE(entera.FilaEditable(38));
  EXPECT_TRUE(media.FilaEditable(39));
}

TEST_F(Palabras, WithoutALanguageFileOkStillKeepsTheWords) {
  CerrarFicheroIdioma();
  PalabrasImpresion p(config, false);
  EXPECT_EQ(p.Titulo(TituloHorario), "HORARIO");
  p.SetDia(4, "Vie");
  ASSERT_TRUE(p.Aceptar());
  EXPECT_EQ(text::fieldView(config.NombresDias[4]), "Vie");
}

}  // namespace
}  // namespace vardes::informes
