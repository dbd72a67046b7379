// What the headless commands share: the JSON line and the Spanish errors of
// their command lines.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "apps/comun/linea_ordenes.h"
#include "apps/comun/mensajes.h"

namespace vardes::ordenes {
namespace {

// Checks the command-line helpers in memory, with no program started. A JSON object goes through
// LineaJson and is compared as one exact string. Argument lists go through Prueba, which hands
// them to the real Analizar and keeps both output streams for the checks. The last test turns a
// failed read's result into the sentence shown to the user.
TEST(LineaJson, UnaLineaConComillasControlesYTextoQueNoEsUtf8) {
  // "b" goes in before "a" so that a serializer sorting its keys would fail the comparison.
  const nlohmann::ordered_json j = {{"b", "a\"b\\c"},
                                    {"a", "l\xC3\xADnea\n\t"},
                                    {"roto",
                                     "\xFF"
                                     "x"}};
  // Fields keep their order; one line; invalid UTF-8 is replaced, not refused.
  EXPECT_EQ(LineaJson(j), "{\"b\":\"a\\\"b\\\\c\",\"a\":\"l\xC3\xADnea\\n\\t\",\"roto\":\"\xEF\xBF\xBDx\"}");
}

// A parser with one required option, a checked number and a flag.
struct Prueba {
  CLI::App app{"Prueba", "prueba"};
  std::string archivo;
  long long n = 0;
  bool bandera = false;
  std::ostringstream out, err;
  // The options are bound to the members by reference, so a successful parse is read straight from
  // archivo, n and bandera.
  Prueba() {
    EnEspanol(app);
    app.add_option("ARCHIVO", archivo)->required();
    app.add_option("--n", n)->check(Entero(1, 5));
    app.add_flag("--bandera", bandera);
  }
  std::optional<int> Analizar(std::vector<std::string> args) {
    args.insert(args.begin(), "prueba");
    // These pointers borrow the strings in args, so the program name has to be inserted before
    // they are taken.
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return ordenes::Analizar(app, static_cast<int>(argv.size()), argv.data(), out, err);
  }
};

TEST(Analizar, AyudaErroresYOrdenBuena) {
  {
    Prueba p;
    EXPECT_EQ(p.Analizar({"a.DAT", "--n", "3", "--bandera"}), std::nullopt);
    EXPECT_EQ(p.archivo, "a.DAT");
    EXPECT_EQ(p.n, 3);
    EXPECT_TRUE(p.bandera);
  }
  {
    Prueba p;
    // Help ends the command with status 0, while nullopt above means that the caller goes on.
    EXPECT_EQ(p.Analizar({"--help"}), 0);
    EXPECT_NE(p.out.str().find("Uso: prueba [OPCIONES] ARCHIVO"), std::string::npos) << p.out.str();
    EXPECT_NE(p.out.str().find("Muestra esta ayuda y termina"), std::string::npos) << p.out.str();
    EXPECT_EQ(p.out.str().find("Options"), std::string::npos) << p.out.str();
  }
  const struct {
    std::vector<std::string> args;
    const char* error;
  } casos[] = {{{}, "prueba: falta ARCHIVO\n"},
               {{"a", "--n"}, "prueba: --n necesita un valor\n"},
               {{"a", "--n", "9"}, "prueba: --n: debe ir de 1 a 5\n"},
               {{"a", "--n", "x"}, "prueba: --n: \"x\" no es un número entero\n"},
               {{"a", "--otra"}, "prueba: argumento no esperado: --otra\n"},
               {{"a", "b", "c"}, "prueba: argumentos no esperados: b c\n"}};
  for (const auto& caso : casos) {
    // A fresh parser for each case keeps err to that case's text, which is compared whole.
    Prueba p;
    EXPECT_EQ(p.Analizar(caso.args), SALIDA_USO);
    EXPECT_EQ(p.err.str(), std::string(caso.error) + "Las opciones y su uso: prueba --help\n");
    EXPECT_EQ(p.out.str(), "");
  }
}

TEST(TextoLectura, ElMotivoDelProgramaYElDetalle) {
  ResultadoLectura r;
  r.fallo = FalloLectura::Incompatible;
  r.detalle = "archivo truncado en conexiones";
  EXPECT_EQ(TextoLectura(r), "Archivo incompatible. (archivo truncado en conexiones)");
  r.fallo = FalloLectura::NoCabe;
  // With no detail the parentheses go too, not just the words inside them.
  r.detalle.clear();
  EXPECT_EQ(TextoLectura(r), "Este archivo no cabe en la memoria.");
}

}  // namespace
}  // namespace vardes::ordenes
