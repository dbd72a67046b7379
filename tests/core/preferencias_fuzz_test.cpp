// Random input for the text parsers and the code readers. Every buffer is a
// heap block of exactly its size, so that a read or write past it is caught
// when the test runs under AddressSanitizer.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "core/cuadros.h"
#include "core/preferencias.h"

using namespace vardes;

namespace {

// Feeds seeded pseudo-random input to the preference parsers and code readers and checks general
// properties instead of exact results. Azar holds the generator; the random tests each build one
// with a fixed seed and draw sizes, texts and codes from it in turn, so a run repeats itself, and
// a draw added or moved changes the cases after it. The last test uses fixed short codes instead.
class Azar {
 public:
  explicit Azar(unsigned semilla) : rng_(semilla) {}
  int entre(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  // Mostly characters the parsers look at, sometimes any byte but zero.
  char caracter() {
    static const char kUtiles[] = "LMXJVSDlmxjvsdpzoaB bIiAltALT(),(,)0123456789\xBD\r\n.@T";
    // The range starts at 1 because a zero byte would end the text early and break the later
    // comparison of strlen with the string's size.
    if (entre(0, 9) == 0) return static_cast<char>(entre(1, 255));
    // Both ends of entre are inclusive and sizeof counts the closing zero, so the last usable
    // index is sizeof - 2.
    return kUtiles[entre(0, sizeof kUtiles - 2)];
  }
  std::string texto(int maxLargo) {
    std::string t(static_cast<std::size_t>(entre(0, maxLargo)), ' ');
    for (char& c : t) c = caracter();
    return t;
  }

 private:
  std::mt19937 rng_;
};

// A code as a reader may find it in a damaged file: any 40 bytes.
std::unique_ptr<char[]> codigoAzar(Azar& azar) {
  auto codigo = std::make_unique<char[]>(41);
  // About one byte in four is zero, so a code often ends early, even inside a clause, with stray
  // bytes after its end.
  for (std::size_t i = 0; i < 40; ++i) codigo[i] = azar.entre(0, 3) ? azar.caracter() : 0;
  codigo[40] = 0;
  return codigo;
}

// Day letters pass whatever the number of days, but a digit may not exceed it: with 5 days, '1' to
// '5' pass and '6' fails.
bool diaValido(char d, int dias) {
  return (d >= 'A' && d <= 'G') || d == '@' || d == 'T' || (d >= '1' && d <= '0' + dias);
}

TEST(PreferenciasAzar, TextoAPrefStaysInsideItsBuffersAndStoresWellFormedCodes) {
  Azar azar(7);
  for (int vuelta = 0; vuelta < 60000; ++vuelta) {
    const int dias = azar.entre(1, 7), horas = azar.entre(1, 20);
    const std::string original = azar.texto(vuelta % 4 == 0 ? 300 : 100);
    auto texto = std::make_unique<char[]>(original.size() + 1);
    std::memcpy(texto.get(), original.c_str(), original.size() + 1);
    auto codigo = std::make_unique<char[]>(41);
    TextoAPref(codigo.get(), texto.get(), dias, horas);

    ASSERT_EQ(codigo[40], 0);
    const std::size_t n = std::strlen(codigo.get());
    ASSERT_EQ(n % 4, 0u) << original;
    for (std::size_t i = 0; i < n; i += 4) {
      const char* q = codigo.get() + i;
      ASSERT_TRUE(diaValido(q[0], dias)) << original;
      if (q[0] == 'T') {
        ASSERT_EQ(std::string(q, 4), "T@@@");
      } else if (q[1] == 'B') {
        ASSERT_TRUE(q[2] >= '1' && q[2] <= '7' && q[3] == '@') << original;
      } else {
        // Bounds are stored as '0' plus half hours, in ascending order: with 20 hours the highest
        // is '0' + 40, which is 'X'.
        ASSERT_TRUE(q[2] >= '0' && q[2] <= q[3] && q[3] <= '0' + 2 * horas) << original;
      }
    }
    // The text keeps its length; only day letters change, to upper case.
    ASSERT_EQ(std::strlen(texto.get()), original.size());
    for (std::size_t i = 0; i < original.size(); ++i)
      if (texto[i] != original[i]) {
        ASSERT_EQ(texto[i], original[i] - 'a' + 'A');
      }
  }
}

TEST(PreferenciasAzar, LeerHorasReadsNoMoreThanItsText) {
  Azar azar(11);
  for (int vuelta = 0; vuelta < 100000; ++vuelta) {
    const std::string t = azar.texto(6);
    // There is no terminator here: the view's size is the only limit, and one byte further is
    // outside the block.
    auto exacto = std::make_unique<char[]>(t.size());
    std::memcpy(exacto.get(), t.data(), t.size());
    const int v = LeerHoras(std::string_view(exacto.get(), t.size()));
    ASSERT_GE(v, 0);
    // 1999 is three digits and a half: 999 x 2 + 1.
    ASSERT_LE(v, 1999);
  }
}

TEST(PreferenciasAzar, DamagedCodesAreShownAndAppliedWithinBounds) {
  Azar azar(13);
  for (int vuelta = 0; vuelta < 30000; ++vuelta) {
    const int dias = azar.entre(1, 7), horas = azar.entre(1, 20);
    auto codigo = codigoAzar(azar);
    const auto tam = static_cast<std::size_t>(azar.entre(0, 130));
    auto texto = std::make_unique<char[]>(tam ? tam : 1);
    PrefATexto(codigo.get(), texto.get(), tam);
    if (tam) {
      ASSERT_LT(std::strlen(texto.get()), tam);
    }

    auto cuadro = std::make_unique<char[]>(MAX_CELDAS);
    std::memset(cuadro.get(), '.', MAX_CELDAS);
    AplicarPref(cuadro.get(), codigo.get(), azar.entre(0, 1), dias, horas);
    // The week fills the first cells, 5 x 6 x 2 = 60 for 5 days of 6 hours; those after it must
    // keep their '.'.
    for (auto c = static_cast<std::size_t>(dias * horas * 2); c < std::size_t{MAX_CELDAS}; ++c)
      ASSERT_EQ(cuadro[c], '.');
    MezclarPref(cuadro.get(), codigo.get(), azar.entre(0, 2), dias, horas);
    const int libres = CeldasDisponibles(cuadro.get(), codigo.get(), dias, horas);
    ASSERT_LE(libres, 9 * dias * horas * 2);
    // Start and end may be negative, inverted or past 280, the largest week drawn here (7 x 20 x
    // 2).
    const int primera = azar.entre(-10, 290);
    ASSERT_GE(CapacidadCuadro(cuadro.get(), primera, azar.entre(-5, 300)), 0);
  }
}

// Codes that stop short of 40 characters are read only up to their end.
TEST(PreferenciasAzar, ShortCodesAreReadUpToTheirTerminator) {
  for (const char* corto : {"", "A", "Ax", "Ax2", "Ax24", "3x04Bz"}) {
    // The block ends at the terminator, so reading a whole clause of four from "Ax" would leave
    // it.
    const std::size_t n = std::strlen(corto) + 1;
    auto codigo = std::make_unique<char[]>(n);
    std::memcpy(codigo.get(), corto, n);
    char texto[100];
    PrefATexto(codigo.get(), texto, sizeof texto);
    char cuadro[MAX_CELDAS];
    std::memset(cuadro, '.', sizeof cuadro);
    AplicarPref(cuadro, codigo.get(), 1, 5, 6);
    EXPECT_GE(CeldasDisponibles(cuadro, codigo.get(), 5, 6), 0) << corto;
  }
}

}  // namespace
