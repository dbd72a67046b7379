// Message lookups, buffer rules and window section names of the language file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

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
    char buf[LON_TEXTO_MENSAJE];
};

TEST_F(TraduccionTest, WithoutLanguageFileEveryMessageIsItsDefault) {
    EXPECT_EQ(Traducir("SAtencion", "Atención", buf), "Atención");
    EXPECT_STREQ(buf, "Atención");
    AbrirFicheroIdioma(dir / "Inexistente.IDI");  // a missing file is no error
    EXPECT_EQ(Mensaje("SAtencion", "Atención"), "Atención");
}

TEST_F(TraduccionTest, ValueReplacesDefaultConvertedFromWindows1252) {
    Idioma("[Otros]\r\nSAtencion=Atenci\xF3n!\r\n[Datos]\r\nLDeparProf=Departament:\r\n");
    EXPECT_EQ(Traducir("satencion", "x", buf), "Atención!");  // keys without regard to case
    EXPECT_EQ(TraducirSeccion("DATOS", "LDeparProf", "Departamento:", buf), "Departament:");
    EXPECT_EQ(TraducirSeccion("Otros", "LDeparProf", "Departamento:", buf), "Departamento:");
}

TEST_F(TraduccionTest, EmptyValueCountsAsMissing) {
    Idioma("[Otros]\r\nSVacio=\r\n");
    EXPECT_EQ(Traducir("SVacio", "Por defecto", buf), "Por defecto");
}

TEST_F(TraduccionTest, BackslashNBecomesBlankAndLineFeedInBufferOnly) {
    struct Caso {
        const char* valor;
        const char* enBuffer;
    } casos[] = {
        {"uno\\ndos", "uno \ndos"},
        {"a\\nb\\nc", "a \nb \nc"},
        {"fin\\", "fin\\"},
        {"otro\\t", "otro\\t"},
        {"\\n", " \n"},
    };
    for (const Caso& c : casos) {
        Idioma(std::string("[Otros]\r\nSK=") + c.valor + "\r\n");
        EXPECT_EQ(Traducir("SK", "", buf), c.valor);
        EXPECT_STREQ(buf, c.enBuffer) << c.valor;
        EXPECT_EQ(Mensaje("SK", ""), c.enBuffer);
    }
}

TEST_F(TraduccionTest, BufferKeeps499CharactersAndReturnsWholeText) {
    std::string largo(600, 'x');
    EXPECT_EQ(Traducir("SNo", largo, buf), largo);
    EXPECT_EQ(std::strlen(buf), 499u);
    // Characters, not bytes: 600 "ñ" leave 499 whole characters.
    std::string enes;
    for (int i = 0; i < 600; ++i) enes += "ñ";
    Traducir("SNo", enes, buf);
    EXPECT_EQ(std::string(buf), enes.substr(0, 499 * 2));
}

TEST_F(TraduccionTest, NarrowBufferIsNeverOverrunAndCutsWholeCharacters) {
    char corto[6];
    std::memset(corto, '#', sizeof corto);
    Traducir("SNo", "Miércoles", corto);
    EXPECT_STREQ(corto, "Miér");  // five bytes: "é" takes two
    char justo[5];
    Traducir("SNo", "Miércoles", justo);
    EXPECT_STREQ(justo, "Mié");  // "r" would not fit; nothing past the field
    char campo[4];
    TraducirCampo("SNo", "Miércoles", campo);  // Windows-1252 field
    EXPECT_EQ(std::string(campo), "Mi\xE9");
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
