// The printed-words editor's model: copies of the data set's own words while
// editing, the settings changed only on OK, and only by what was edited; no
// word reaches the language file, which every school shares.
#include <gtest/gtest.h>

#include <cstring>

#include "core/nombres_dias.h"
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

TEST_F(Palabras, OkPutsEveryWordInTheSettingsAndNoneInTheLanguageFile) {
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
  // The language file is every school's: it keeps what it had.
  EXPECT_EQ(test::readFileBytes(idioma), "[Otros]\r\nSHorario=TIMETABLE\r\nSLunes=Monday\r\nSAtencion=Ojo\r\n");
}

// A school's own printed words stay its own across language changes, and
// another school open meanwhile never takes them.
TEST_F(Palabras, ASchoolsOwnWordsStayItsOwnAcrossLanguageChanges) {
  const auto ingles = dir / "English.IDI";
  test::writeFileBytes(ingles, "[Otros]\r\nSHorario=Timetable\r\nSProfe=Teacher\r\n");
  test::writeFileBytes(idioma, "[Otros]\r\nSAtencion=Ojo\r\n");
  AbrirFicheroIdioma(idioma);
  Configuracion primera, otra;
  {
    PalabrasImpresion p(primera, false);
    p.SetTitulo(TituloHorario, "CUADRANTE");
    p.SetTitulo(TituloProfesor, "DOCENTE");
    ASSERT_TRUE(p.Aceptar());
  }
  const std::string propias = ImagenAjustesDeDatos(primera);
  auto cambiar = [&](const std::filesystem::path& a) {
    const TitulosIdioma antes = TitulosDelIdioma();
    AbrirFicheroIdioma(a);
    TraducirTitulos(primera, antes);
    TraducirTitulos(otra, antes);
  };
  cambiar(ingles);
  EXPECT_EQ(ImagenAjustesDeDatos(primera), propias);  // a switch alone changes nothing of its own
  EXPECT_EQ(text::fieldView(otra.TitulosImpresion[TituloHorario]), "Timetable");
  cambiar(idioma);
  EXPECT_EQ(ImagenAjustesDeDatos(primera), propias);
  EXPECT_EQ(text::fieldView(otra.TitulosImpresion[TituloHorario]), "Horario");
  EXPECT_EQ(text::fieldView(otra.TitulosImpresion[TituloProfesor]), "Profesor");
  EXPECT_EQ(test::readFileBytes(idioma), "[Otros]\r\nSAtencion=Ojo\r\n");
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
  EXPECT_EQ(text::fieldView(config.TitulosImpresion[TituloProfesor]), "ABCDEFGHIJKLMNOPQRST");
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
