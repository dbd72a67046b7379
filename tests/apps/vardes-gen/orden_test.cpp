// The command line of vardes-gen: what it reads, its help and its errors, all
// from one definition and all in Spanish.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/apps/vardes-gen/orden_prueba.h"

namespace vardes::prueba {
namespace {

// Reads a command line without running it, for the tests that look at the parsed fields. A line
// that reads well gives nullopt and leaves its values in `orden`; both streams are local and
// dropped, so a test that needs the printed text goes through ComandoGen instead.
std::optional<int> Leer(std::vector<std::string> args, OrdenGen& orden) {
  args.insert(args.begin(), "vardes-gen");
  // The pointers point into the strings of `args`, so the program name has to be inserted before
  // this loop: a later insertion would move the strings and leave the pointers dangling.
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  return LeerOrden(static_cast<int>(argv.size()), argv.data(), orden, out, err);
}

TEST(OrdenGen, LeeCadaOpcion) {
  OrdenGen o;
  // No test here creates escuela.DAT, so a good result also shows that reading the order does not
  // need the file to exist.
  ASSERT_EQ(Leer({"escuela.DAT",
                  "--mode",
                  "MoverNoCondic",
                  "--seed",
                  "7",
                  "--preset",
                  "Media2",
                  "--power",
                  "4",
                  "--advanced",
                  "--session-minutes",
                  "3",
                  "--condition",
                  "contiguity=1",
                  "--condition",
                  "half-hour=0",
                  "--time-limit",
                  "2.5",
                  "--no-warnings",
                  "-o",
                  "salida.DAT",
                  "--keep"},
                 o),
            std::nullopt);
  const OpcionesGeneracion& g = o.generacion;
  EXPECT_FALSE(o.esDiagnostico);
  EXPECT_EQ(g.archivo, "escuela.DAT");
  EXPECT_EQ(g.modo, "MoverNoCondic");
  EXPECT_EQ(g.semilla, 7u);
  EXPECT_EQ(g.preajuste, Preajuste::Media2);
  EXPECT_EQ(g.potencia, 4);
  EXPECT_TRUE(g.avanzada);
  EXPECT_EQ(g.minutosSesion, 3);
  // --condition may be repeated, unlike --seed: each use adds a pair, in the order typed. Option 0
  // is a choice like the others, so half-hour=0 must appear as a pair and not be dropped as if
  // absent.
  const std::vector<std::pair<Condicion, int>> condiciones = {{Condicion::Contiguidad, 1},
                                                              {Condicion::SesionesMitadHora, 0}};
  EXPECT_EQ(g.condiciones, condiciones);
  EXPECT_DOUBLE_EQ(g.limite, 2.5);
  EXPECT_TRUE(g.sinAdvertencias);
  EXPECT_EQ(g.salida, "salida.DAT");
  EXPECT_TRUE(g.conservar);

  // A fresh order, so that nothing read above can satisfy these checks. The leading word diagnose
  // selects the other set of options, and --hour takes fractions there.
  OrdenGen d;
  ASSERT_EQ(Leer({"diagnose", "escuela.DAT", "--session", "3", "--day", "2", "--hour", "1.5"}, d), std::nullopt);
  EXPECT_TRUE(d.esDiagnostico);
  EXPECT_EQ(d.diagnostico.archivo, "escuela.DAT");
  EXPECT_EQ(d.diagnostico.sesion, 3);
  EXPECT_EQ(d.diagnostico.dia, 2);
  EXPECT_DOUBLE_EQ(d.diagnostico.hora, 1.5);

  // Left out: no seed (the clock's), no preset, power or minutes.
  OrdenGen minima;
  ASSERT_EQ(Leer({"escuela.DAT", "--mode", "PonerTodas"}, minima), std::nullopt);
  // These look at whether a value is present, not at what it is: an explicit --seed 0 is accepted
  // and would count as given.
  EXPECT_FALSE(minima.generacion.semilla);
  EXPECT_FALSE(minima.generacion.preajuste);
  EXPECT_FALSE(minima.generacion.potencia);
  EXPECT_FALSE(minima.generacion.sinAdvertencias);
}

TEST(OrdenGen, LaAyudaListaCadaModoYOpcionYTerminaBien) {
  ComandoGen c;
  ASSERT_EQ(c.Ejecutar({"--help"}), 0);
  EXPECT_EQ(c.errores, "");
  // The modes come from the program's own list, so one added there and left out of the help fails
  // here.
  for (std::string_view modo : ModosGeneracion) EXPECT_NE(c.salida.find(modo), std::string::npos) << modo;
  // The space in "-o " matters: without it the text would also be found inside --overwrite-input.
  for (const char* texto : {"--mode", "--seed", "--preset", "--power", "--advanced", "--session-minutes", "--condition",
                            "--time-limit", "--no-warnings", "-o ", "--keep", "diagnose", "Prueba", "Media1", "Media2",
                            "Alta", "contiguity", "minimum-sessions", "Uso: vardes-gen"})
    EXPECT_NE(c.salida.find(texto), std::string::npos) << texto << "\n" << c.salida;

  // Ejecutar replaces both captured texts, so the checks below see only the help of diagnose.
  ASSERT_EQ(c.Ejecutar({"diagnose", "--help"}), 0);
  for (const char* texto : {"Uso: vardes-gen diagnose", "--session", "--day", "--hour"})
    EXPECT_NE(c.salida.find(texto), std::string::npos) << texto << "\n" << c.salida;
}

TEST(OrdenGen, UnaOrdenIncorrectaSeExplicaEnEspanol) {
  // `mensaje` is only the start of the expected text, so a row may stop inside a list of choices.
  // The big numbers are picked so that cutting them to 32 bits would give a valid value:
  // 4294967298 would become session 2, 4294967297 day 1 and 4294967296 zero minutes. The longest
  // ones do not fit in 64 bits either and must get the same range message.
  const struct {
    std::vector<std::string> args;
    const char* mensaje;
  } casos[] = {
      {{}, "falta ARCHIVO"},
      {{"x.DAT"}, "falta --mode"},
      {{"x.DAT", "--mode", "Poner"}, "--mode: \"Poner\" no es uno de: PonerTodas, "},
      {{"x.DAT", "--mode", "PonerTodas", "--seed"}, "--seed necesita un valor"},
      {{"x.DAT", "--mode", "PonerTodas", "--seed", "-1"}, "--seed: debe ser 0 o más"},
      {{"x.DAT", "--mode", "PonerTodas", "--seed", "1", "--seed", "2"}, "--seed se da una sola vez"},
      {{"x.DAT", "--mode", "PonerTodas", "--power", "7"}, "--power: debe ir de 1 a 6"},
      // A number past what the option holds is refused as typed, never wrapped round.
      {{"x.DAT", "--mode", "PonerEditada", "--session", "4294967298"}, "--session: debe ir de 0 a 2147483647"},
      {{"x.DAT", "--mode", "PonerEditada", "--session", "99999999999"}, "--session: debe ir de 0 a 2147483647"},
      {{"x.DAT", "--mode", "PonerEditada", "--session", "99999999999999999999999"},
       "--session: debe ir de 0 a 2147483647"},
      {{"x.DAT", "--mode", "PonerDesplazadas", "--session", "1", "--day", "4294967297", "--hour", "1"},
       "--day: debe ir de 1 a 2147483647"},
      {{"x.DAT", "--mode", "PonerTodas", "--session-minutes", "4294967296"},
       "--session-minutes: debe ir de 0 a 2147483647"},
      {{"x.DAT", "--mode", "PonerTodas", "--seed", "99999999999999999999"},
       "--seed: debe ir de 0 a 9223372036854775807"},
      {{"x.DAT", "--mode", "PonerTodas", "--power", "-99999999999999999999"}, "--power: debe ir de 1 a 6"},
      {{"x.DAT", "--mode", "PonerTodas", "--power", "1-2"}, "--power: \"1-2\" no es un número entero"},
      {{"diagnose", "x.DAT", "--session", "4294967298", "--day", "1", "--hour", "1"},
       "--session: debe ir de 0 a 2147483647"},
      {{"x.DAT", "--mode", "PonerTodas", "--time-limit", "mucho"}, "--time-limit: \"mucho\" no es un número"},
      {{"x.DAT", "--mode", "PonerTodas", "--preset", "Baja"}, "--preset: \"Baja\" no es uno de: Prueba, "},
      {{"x.DAT", "--mode", "PonerTodas", "--condition", "color=1"}, "--condition: \"color=1\" no es NOMBRE=OPCION"},
      {{"x.DAT", "--mode", "PonerTodas", "--condition", "contiguity"}, "--condition: \"contiguity\" no es NOMBRE="},
      {{"x.DAT", "--mode", "PonerTodas", "--bogus"}, "argumento no esperado: --bogus"},
      // Without -o nothing is written: an option about what it writes is no option then.
      {{"x.DAT", "--mode", "PonerTodas", "--overwrite-input"}, "--overwrite-input solo vale con -o SALIDA.DAT"},
      {{"x.DAT", "y.DAT", "--mode", "PonerTodas"}, "argumento no esperado: y.DAT"},
      {{"x.DAT", "--mode", "PonerTodas", "--keep=quiza"}, "quiza no es un valor válido para --keep"},
      {{"diagnose", "x.DAT", "--session", "0", "--day", "2"}, "falta --hour"},
      {{"diagnose", "--session", "0", "--day", "2", "--hour", "1"}, "falta ARCHIVO"},
  };
  for (const auto& caso : casos) {
    ComandoGen c;
    EXPECT_EQ(c.Ejecutar(caso.args), SALIDA_ARGUMENTOS) << caso.mensaje;
    // Errors go to standard error alone; standard output, where a run prints its JSON line, stays
    // empty.
    EXPECT_EQ(c.salida, "");
    // rfind from position 0 can match only at the very start, so this is a prefix check: 0 when
    // the text begins so, npos otherwise.
    EXPECT_EQ(c.errores.rfind(std::string("vardes-gen: ") + caso.mensaje, 0), 0u) << c.errores;
    // The newline requires a line that ends in --help, whatever command stands before it.
    EXPECT_NE(c.errores.find(" --help\n"), std::string::npos) << c.errores;
  }
}

}  // namespace
}  // namespace vardes::prueba
