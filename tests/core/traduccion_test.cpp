// Message lookups, length rules and window section names of the language file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/preparacion.h"
#include "core/traduccion.h"
#include "tests/support/temp_dir.h"

namespace vardes {
namespace {

class TraduccionTest : public ::testing::Test {
 protected:
  void SetUp() override { CerrarFicheroIdioma(); }
  void TearDown() override { CerrarFicheroIdioma(); }
  // Writes a language file (Windows-1252 bytes) and opens it.
  void Idioma(const std::string& bytes) {
    test::writeFileBytes(dir / "Castellano.IDI", bytes);
    AbrirFicheroIdioma(dir / "Castellano.IDI");
  }
  test::TempDir dir;
};

TEST_F(TraduccionTest, WithoutLanguageFileEveryMessageIsItsDefault) {
  EXPECT_EQ(Mensaje("SAtencion", "Atención"), "Atención");
  AbrirFicheroIdioma(dir / "Inexistente.IDI");  // a missing file is no error
  EXPECT_EQ(Mensaje("SAtencion", "Atención"), "Atención");
}

TEST_F(TraduccionTest, ValueReplacesDefaultConvertedFromWindows1252) {
  Idioma("[Otros]\r\nSAtencion=Atenci\xF3n!\r\n[Datos]\r\nLDeparProf=Departament:\r\n");
  EXPECT_EQ(Mensaje("satencion", "x"), "Atención!");  // keys without regard to case
  EXPECT_EQ(MensajeSeccion("DATOS", "LDeparProf", "Departamento:"), "Departament:");
  EXPECT_EQ(MensajeSeccion("Otros", "LDeparProf", "Departamento:"), "Departamento:");
}

TEST_F(TraduccionTest, TheFileIsReadOnceAndAgainOnlyWhenAskedOrOnAnotherLanguage) {
  Idioma("[Otros]\r\nSAtencion=Ojo\r\n[Otros]\r\nSAtencion=Segunda\r\nSOtra=Otra\r\n");
  EXPECT_EQ(Mensaje("SAtencion", "x"), "Ojo");  // the first section of a name holds
  EXPECT_EQ(Mensaje("SOtra", "x"), "x");
  // Written behind its back, the file is not read again by a lookup.
  test::writeFileBytes(dir / "Castellano.IDI", "[Otros]\r\nSAtencion=Cuidado\r\n");
  EXPECT_EQ(Mensaje("SAtencion", "x"), "Ojo");
  // The writer asks for it to be read again.
  RecargarFicheroIdioma();
  EXPECT_EQ(Mensaje("SAtencion", "x"), "Cuidado");
  // Another language is read when chosen.
  test::writeFileBytes(dir / "Catala.IDI", "[Otros]\r\nSAtencion=Compte\r\n");
  AbrirFicheroIdioma(dir / "Catala.IDI");
  EXPECT_EQ(Mensaje("SAtencion", "x"), "Compte");
  CerrarFicheroIdioma();
  RecargarFicheroIdioma();  // nothing open: nothing to read
  EXPECT_EQ(Mensaje("SAtencion", "x"), "x");
}

TEST_F(TraduccionTest, EmptyValueCountsAsMissing) {
  Idioma("[Otros]\r\nSVacio=\r\n");
  EXPECT_EQ(Mensaje("SVacio", "Por defecto"), "Por defecto");
}

TEST_F(TraduccionTest, BackslashNBecomesBlankAndLineFeed) {
  struct Caso {
    const char* valor;
    const char* mensaje;
  } casos[] = {
      {"uno\\ndos", "uno \ndos"},
      {"a\\nb\\nc", "a \nb \nc"},
      {"fin\\", "fin\\"},
      {"otro\\t", "otro\\t"},
      {"\\n", " \n"},
  };
  for (const Caso& c : casos) {
    Idioma(std::string("[Otros]\r\nSK=") + c.valor + "\r\n");
    EXPECT_EQ(Mensaje("SK", ""), c.mensaje) << c.valor;
    EXPECT_EQ(MensajeSeccion("Otros", "SK", ""), c.mensaje) << c.valor;
  }
}

TEST_F(TraduccionTest, AMessageKeeps499Characters) {
  EXPECT_EQ(Mensaje("SNo", std::string(600, 'x')), std::string(499, 'x'));
  // Characters, not bytes: 600 "ñ" leave 499 whole characters.
  std::string enes;
  for (int i = 0; i < 600; ++i) enes += "ñ";
  EXPECT_EQ(Mensaje("SNo", enes), enes.substr(0, 499 * 2));
}

TEST_F(TraduccionTest, AMessageNeverExceedsItsBytesAndCutsWholeCharacters) {
  // Four-byte characters reach the byte limit before the character limit.
  std::string caras;
  for (int i = 0; i < 600; ++i) caras += "\U0001F600";
  const std::string m = Mensaje("SNo", caras);
  EXPECT_LE(m.size(), LON_TEXTO_MENSAJE - 1);
  EXPECT_EQ(m.size() % 4, 0u);
  EXPECT_EQ(m, caras.substr(0, m.size()));
  EXPECT_GT(m.size(), LON_TEXTO_MENSAJE - 5);
}

TEST_F(TraduccionTest, AFieldIsNeverOverrunAndCutsWholeCharacters) {
  char campo[4];
  TraducirCampo("SNo", "Miércoles", campo);  // Windows-1252 field
  EXPECT_EQ(std::string(campo), "Mi\xE9");
}

TEST_F(TraduccionTest, TextsJoinedToWhatFollowsKeepTheirBlankWithAnyLanguageFile) {
  // The language file keeps no trailing blank, whether its line has one or
  // not: the blank is joined in the code.
  struct AvisosIdioma : Avisos {
    std::vector<std::string> mensajes;
    std::string Traducir(std::string_view clave, std::string_view defecto) override {
      return vardes::Mensaje(clave, defecto);
    }
    void Mensaje(std::string_view texto, IconoMensaje) override { mensajes.emplace_back(texto); }
  };
  for (const char* linea : {"SMemoriaInsuf=MEMORIA INSUFICIENTE \r\n", "SMemoriaInsuf=MEMORIA INSUFICIENTE\r\n"}) {
    Idioma(std::string("[Otros]\r\n") + linea);
    AvisosIdioma a;
    MemoriaInsuficiente(a, "EN PRUEBAS 1");
    ASSERT_EQ(a.mensajes.size(), 1u);
    EXPECT_EQ(a.mensajes[0], "MEMORIA INSUFICIENTE EN PRUEBAS 1");
  }
  // And the delivered file gives the same as the defaults.
  AbrirFicheroIdioma(std::filesystem::path(VARDES_DATA) / "Castellano.IDI");
  AvisosIdioma a;
  MemoriaInsuficiente(a, "EN APILA");
  EXPECT_EQ(a.mensajes.at(0), "MEMORIA INSUFICIENTE EN APILA");
}

TEST_F(TraduccionTest, TheDeliveredLanguageFilesAreSpeltRight) {
  const std::filesystem::path datos(VARDES_DATA);
  const std::string idi = test::readFileBytes(datos / "Castellano.IDI");
  // The texts the editor restores from are the same file.
  EXPECT_TRUE(idi == test::readFileBytes(datos / "Castellano.INI"));
  for (const char* mal : {"despliege", "seccion (", "prortapapeles", "Como usar", "el limite"})
    EXPECT_EQ(idi.find(mal), std::string::npos) << mal;
  AbrirFicheroIdioma(datos / "Castellano.IDI");
  EXPECT_EQ(MensajeSeccion("Menu", "MComoUsar", ""), "&Cómo usar la ayuda");
  EXPECT_EQ(MensajeSeccion("CambioIdioma2", "LParaCambiar", ""),
            "Para cambiar a otro idioma, despliegue la siguiente lista:");
  EXPECT_EQ(MensajeSeccion("CambioIdioma2", "LSelecSeccion", "").find("la sección (pantalla)"), 11u);
  EXPECT_EQ(Mensaje("SLimiteEstados", "").rfind("Se ha alcanzado el límite de estados", 0), 0u);
  // The day names as they are written.
  EXPECT_EQ(Mensaje("SMiercoles", ""), "Miércoles");
  EXPECT_EQ(Mensaje("SSabado", ""), "Sábado");
}

TEST(SeccionDeVentana, NamesFromTheWindowName) {
  struct Caso {
    const char* nombre;
    const char* seccion;
  } casos[] = {
      {"FormBuscar", "Buscar"},
      {"FormRespaldo", "Respaldo"},
      {"FormCambioIdioma2", "CambioIdioma2"},
      {"MarcoDatos", "Datos"},
      {"MarcoSoluc", "Soluciones"},
      {"MarcoSoluc_3", "Soluciones"},
      {"MarcoPlanti", "Planti"},
      {"MainForm", "Menu"},
      {"FormMarcoDatos", "Datos"},
      {"Form", ""},
      {"formBuscar", "formBuscar"},  // prefixes compare with letter case
      {"FormAcercade_2", "Acercade"},
      {"", ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(SeccionDeVentana(c.nombre), c.seccion) << c.nombre;
}

}  // namespace
}  // namespace vardes
