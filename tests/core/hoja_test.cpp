// What a printed sheet can hold, and a settings file whose print values no
// sheet can use: each is named and read as its default.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "core/configuracion.h"
#include "core/hoja.h"

namespace vardes {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Each row spoils one field of a default sheet, so the field that ProblemaHoja blames can only be
// the one the row changed.
TEST(Hoja, EachValueTheSheetCannotHoldIsNamedWithItsField) {
  struct Caso {
    // A pointer to member lets a single loop write to whichever measure the row picks.
    double MedidasHoja::*campo;
    double valor;
    CampoHoja falta;
    // Only a fragment of the message: depending on the row it pins the value as printed, the
    // accepted range or the reason, so the rest of the wording may change freely.
    const char* motivo;
  } casos[] = {
      {&MedidasHoja::Ancho, kInf, CampoHoja::Ancho, "ancho del papel (inf)"},
      {&MedidasHoja::Ancho, 1e30, CampoHoja::Ancho, "ancho del papel (1e+30)"},
      {&MedidasHoja::Ancho, -1, CampoHoja::Ancho, "entre 10 y 2400 mm"},
      {&MedidasHoja::Alto, 0, CampoHoja::Alto, "alto del papel (0)"},
      {&MedidasHoja::Alto, std::numeric_limits<double>::quiet_NaN(), CampoHoja::Alto, "alto del papel (nan)"},
      {&MedidasHoja::Columnas, 500, CampoHoja::Columnas, "columnas (500)"},
      {&MedidasHoja::Columnas, 0, CampoHoja::Columnas, "de 1 a 10"},
      {&MedidasHoja::Columnas, 1.5, CampoHoja::Columnas, "entero"},
      {&MedidasHoja::MargenIzq, -1, CampoHoja::MargenIzq, "margen izquierdo (-1)"},
      {&MedidasHoja::MargenSup, kInf, CampoHoja::MargenSup, "margen superior (inf)"},
      {&MedidasHoja::MargenDer, 200, CampoHoja::MargenDer, "(10 + 200 mm) no dejan sitio"},
      {&MedidasHoja::MargenInf, 500, CampoHoja::MargenInf, "(10 + 500 mm) no dejan sitio"},
  };
  for (const Caso& c : casos) {
    MedidasHoja h;
    // The other measures keep their defaults, and the margin rows rely on it: a right margin of
    // 200 is added to the default left one of 10, which gives the "(10 + 200 mm)" expected in the
    // message.
    h.*c.campo = c.valor;
    const FaltaHoja f = ProblemaHoja(h);
    EXPECT_EQ(f.Campo, c.falta) << c.motivo;
    EXPECT_NE(f.Motivo.find(c.motivo), std::string::npos) << f.Motivo;
  }
  // The untouched default has to pass, or the rows above would prove nothing about the field they
  // change.
  EXPECT_TRUE(ProblemaHoja(MedidasHoja{}).Motivo.empty());
  // Paper wider than it is tall, in two columns and with no margins: a margin of 0 is accepted,
  // while -1 is refused above.
  MedidasHoja tabloide{432, 279, 2, 0, 0, 0, 0};
  EXPECT_TRUE(ProblemaHoja(tabloide).Motivo.empty());
  EXPECT_TRUE(ProblemaLetra(72).empty());
  EXPECT_TRUE(ProblemaLetra(0).empty());  // no size: the default
  EXPECT_NE(ProblemaLetra(500).find("500"), std::string::npos);
}

// A settings file written with print values no sheet can use (by a program
// that took them, or by hand): each is named and its default is used.
TEST(Hoja, TheSettingsReaderNamesAStoredValueOutOfRangeAndUsesItsDefault) {
  struct Caso {
    const char* que;
    // Writes straight into the settings structure, so the bad value reaches the serialised bytes.
    std::function<void(TConfCelda&)> poner;
    // Checks the value after reading; the margin rows look at both margins of the pair, since the
    // two are named together.
    std::function<bool(const TConfCelda&)> leido;
  } casos[] = {
      {"ancho del papel", [](TConfCelda& c) { c.AnchoPapel = std::numeric_limits<float>::infinity(); },
       [](const TConfCelda& c) { return c.AnchoPapel == 210.f; }},
      {"ancho del papel", [](TConfCelda& c) { c.AnchoPapel = 1e30f; },
       [](const TConfCelda& c) { return c.AnchoPapel == 210.f; }},
      {"alto del papel", [](TConfCelda& c) { c.AltoPapel = -297.f; },
       [](const TConfCelda& c) { return c.AltoPapel == 297.f; }},
      {"márgenes izquierdo y derecho", [](TConfCelda& c) { c.MargenIzquierda = -30.f; },
       [](const TConfCelda& c) { return c.MargenIzquierda == 10.f && c.MargenDerecha == 10.f; }},
      {"márgenes superior e inferior", [](TConfCelda& c) { c.MargenAbajo = 400.f; },
       [](const TConfCelda& c) { return c.MargenAbajo == 10.f && c.MargenArriba == 10.f; }},
      {"columnas", [](TConfCelda& c) { c.ColumnasHoja = 500; },
       [](const TConfCelda& c) { return c.ColumnasHoja == 1; }},
      {"tamaño de letra", [](TConfCelda& c) { c.Fuentes[FUENTE_FILA0].Tamano = 500; },
       [](const TConfCelda& c) { return c.Fuentes[FUENTE_FILA0].Tamano == 10; }},
      {"tamaño de letra", [](TConfCelda& c) { c.Fuentes[12].Tamano = 500; },
       [](const TConfCelda& c) { return c.Fuentes[12].Tamano == 10; }},
  };
  for (const Caso& caso : casos) {
    Configuracion escrita;
    // Every other value starts as a usable default, so the one set by the row is the only one that
    // can be named.
    ConfCeldasPorDefecto(escrita, escrita.Horas);
    caso.poner(escrita.ConfCelda[VistaProfe]);
    const std::string bytes = SerializarConfig(escrita, 2);
    Configuracion leida;
    std::vector<std::string> nombrados;
    // A bad print value does not make the read fail: it still returns true and reports the value
    // through the list.
    ASSERT_TRUE(AplicarBytesConfig(leida, bytes, 2, &nombrados));
    EXPECT_TRUE(caso.leido(leida.ConfCelda[VistaProfe])) << caso.que;
    // One entry even when a pair of margins is at fault; stopping here also keeps nombrados[0]
    // below from indexing an empty list.
    ASSERT_EQ(nombrados.size(), 1u) << caso.que;
    // The message says which view's settings held the value, here those of VistaProfe.
    EXPECT_NE(nombrados[0].find("horario de un profesor"), std::string::npos) << nombrados[0];
    EXPECT_NE(nombrados[0].find(caso.que), std::string::npos) << nombrados[0];
  }
  // Values every sheet takes are read as they stand, and nothing is named.
  Configuracion escrita;
  ConfCeldasPorDefecto(escrita, escrita.Horas);
  escrita.ConfCelda[VistaAula].AnchoPapel = 432.f;
  // Zero is a real margin, not a missing one, so it must not be named.
  escrita.ConfCelda[VistaAula].MargenIzquierda = 0.f;
  escrita.ConfCelda[VistaAula].ColumnasHoja = 3;
  Configuracion leida;
  std::vector<std::string> nombrados;
  ASSERT_TRUE(AplicarBytesConfig(leida, SerializarConfig(escrita, 2), 2, &nombrados));
  EXPECT_TRUE(nombrados.empty());
  EXPECT_EQ(leida.ConfCelda[VistaAula].AnchoPapel, 432.f);
  EXPECT_EQ(leida.ConfCelda[VistaAula].ColumnasHoja, 3);
}

}  // namespace
}  // namespace vardes
