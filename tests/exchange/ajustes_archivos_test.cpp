// A school's settings survive every way its files are handled: the settings
// file beside a data set of its name is the data set's own whatever data-set
// file it was last written with, no writer deletes one or puts the defaults
// in its place, a writer killed at any system call leaves the school with
// its own, and a seeded walk over copies, renames, restores and saves finds
// each school as its user left it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/conjunto_datos.h"
#include "core/sesion_archivos.h"
#include "exchange/fundir.h"
#include "platform/text.h"
#include "tests/exchange/archivos/archivos_escuela.h"
#include "tests/support/temp_dir.h"

namespace vardes::archivos {
namespace {

std::string Dia0(const fs::path& dat) {
  const Configuracion c = AjustesDeArchivo(dat);
  return std::string(text::fieldView(c.NombresDias[0]));
}

// Saves the data set as the window does, with nothing changed; the messages
// its opening showed.
std::vector<std::string> AbrirYSalvar(const fs::path& dat, const fs::path& programa,
                                      Respuesta respuesta = Respuesta::Si,
                                      std::vector<std::string>* preguntas = nullptr) {
  struct Anfitrion : AnfitrionArchivos {
    std::vector<std::string> mensajes, preguntas;
    Respuesta respuesta = Respuesta::Si;
    std::string Traducir(const char*, const char* defecto) override { return defecto; }
    void Mensaje(TituloMensaje, IconoMensaje, const std::string& t) override { mensajes.push_back(t); }
    Respuesta Preguntar(TituloMensaje, BotonesPregunta, const std::string& t) override {
      preguntas.push_back(t);
      return respuesta;
    }
  } h;
  h.respuesta = respuesta;
  auto m = NuevoModelo();
  Configuracion c;
  fs::create_directories(programa);
  SesionArchivos s(*m, c, h, programa);
  EXPECT_EQ(s.Leer(dat), 1);
  s.Guardar();
  if (preguntas) *preguntas = h.preguntas;
  return h.mensajes;
}

// The school's data set written again by the generator, then saved in the
// window with a printed word changed (its settings file then was written
// with the newest data set alone), and the oldest data set restored from a
// copy beside them.
void RestaurarDatosViejos(const fs::path& dat) {
  const std::string viejo = test::readFileBytes(dat);
  EXPECT_EQ(Ejecutar({BinVardesGen(), dat.string(), "--mode", "PonerTodas", "-o", dat.string(), "--overwrite-input"}),
            0);
  {
    AnfitrionArchivos h;
    auto m = NuevoModelo();
    Configuracion c;
    SesionArchivos s(*m, c, h, dat.parent_path());
    EXPECT_EQ(s.Leer(dat), 1);
    text::copyToField(c.TitulosImpresion[TituloAula], "SALA");
    EXPECT_TRUE(s.Guardar());
  }
  EXPECT_FALSE(test::readFileBytes(dat) == viejo);
  test::writeFileBytes(dat, viejo);
}

std::string Una(const std::vector<std::string>& v) {
  std::string t;
  for (const std::string& s : v) t += s + "\n";
  return t;
}

// Each case of a school's settings taken for another's: prepared in a
// folder, then the file the school is is opened as the window opens it and
// saved with nothing changed. It must show its own settings both times, say
// nothing of "una escritura que no terminó", and every settings file that
// was there must still be.
struct Caso {
  const char* nombre;
  // Makes the folder's files and runs the road; returns the school's data-set
  // file and the first day's name its settings give.
  std::function<std::pair<fs::path, std::string>(const fs::path& dir)> preparar;
};

TEST(AjustesPropios, LosAjustesJuntoAUnConjuntoDeSuNombreSonSuyos) {
  const std::vector<Caso> casos = {
      {"(a) a later .DAT from vardes-gen -o put beside the school's .CFG",
       [](const fs::path& dir) {
         EscribirEscuela(dir / "Ejemplo.DAT", "ESCUELA");
         const std::string dat = (dir / "Ejemplo.DAT").string(), otro = (dir / "Horario.DAT").string();
         EXPECT_EQ(Ejecutar({BinVardesGen(), dat, "--mode", "PonerTodas", "-o", otro}), 0);
         fs::copy_file(otro, dat, fs::copy_options::overwrite_existing);
         return std::pair{dir / "Ejemplo.DAT", std::string("ESCUELA-LUNES")};
       }},
      {"(a) an older .DAT restored from a copy",
       [](const fs::path& dir) {
         EscribirEscuela(dir / "Ejemplo.DAT", "ESCUELA");
         RestaurarDatosViejos(dir / "Ejemplo.DAT");
         return std::pair{dir / "Ejemplo.DAT", std::string("ESCUELA-LUNES")};
       }},
      {"(b) vardes-gen R.DAT -o R.DAT --overwrite-input on an older copy of R.DAT",
       [](const fs::path& dir) {
         EscribirEscuela(dir / "R.DAT", "ERRE");
         RestaurarDatosViejos(dir / "R.DAT");
         const std::string r = (dir / "R.DAT").string();
         std::string salida;
         EXPECT_EQ(Ejecutar({BinVardesGen(), r, "--mode", "PonerTodas", "-o", r, "--overwrite-input"}, 0, &salida), 0)
             << salida;
         EXPECT_TRUE(fs::exists(dir / "R.CFG")) << "R.CFG deleted";
         return std::pair{dir / "R.DAT", std::string("ERRE-LUNES")};
       }},
      {"(b) vardes-dat resave on an older copy",
       [](const fs::path& dir) {
         EscribirEscuela(dir / "R.DAT", "ERRE");
         RestaurarDatosViejos(dir / "R.DAT");
         const std::string r = (dir / "R.DAT").string();
         EXPECT_EQ(Ejecutar({BinVardesDat(), "resave", r, r}), 0);
         EXPECT_TRUE(fs::exists(dir / "R.CFG")) << "R.CFG deleted";
         return std::pair{dir / "R.DAT", std::string("ERRE-LUNES")};
       }},
      {"(b) vardes-dat resave and vardes-gen -o of a data set without settings over a school",
       [](const fs::path& dir) {
         EscribirEscuela(dir / "R.DAT", "ERRE");
         EscribirEscuela(dir / "SIN.DAT", "", 2);
         const std::string cfg = test::readFileBytes(dir / "R.CFG");
         std::string salida;
         EXPECT_EQ(
             Ejecutar({BinVardesDat(), "resave", (dir / "SIN.DAT").string(), (dir / "R.DAT").string()}, 0, &salida), 0);
         EXPECT_NE(salida.find("R.CFG se queda como estaba"), std::string::npos) << salida;
         salida.clear();
         EXPECT_EQ(Ejecutar({BinVardesGen(), (dir / "SIN.DAT").string(), "--mode", "PonerTodas", "-o",
                             (dir / "R.DAT").string()},
                            0, &salida),
                   0);
         EXPECT_NE(salida.find("R.CFG se queda como estaba"), std::string::npos) << salida;
         EXPECT_TRUE(test::readFileBytes(dir / "R.CFG") == cfg) << "R.CFG changed";
         return std::pair{dir / "R.DAT", std::string("ERRE-LUNES")};
       }},
      {"(c) the pair copied under a new name after an older .DAT was restored",
       [](const fs::path& dir) {
         EscribirEscuela(dir / "A.DAT", "ESCUELA");
         RestaurarDatosViejos(dir / "A.DAT");
         fs::copy_file(dir / "A.DAT", dir / "B.DAT");
         fs::copy_file(dir / "A.CFG", dir / "B.CFG");
         return std::pair{dir / "B.DAT", std::string("ESCUELA-LUNES")};
       }},
      {"(d) vardes-dat resave ESCA.DAT esca.dat beside esca.cfg",
       [](const fs::path& dir) {
         EscribirEscuela(dir / "ESCA.DAT", "ESCA");
         fs::rename(dir / "ESCA.CFG", dir / "esca.cfg");
         std::string salida;
         EXPECT_EQ(
             Ejecutar({BinVardesDat(), "resave", (dir / "ESCA.DAT").string(), (dir / "esca.dat").string()}, 0, &salida),
             0)
             << salida;
         EXPECT_FALSE(fs::exists(dir / "esca.dat")) << "a second data set shares esca.cfg";
         return std::pair{dir / "ESCA.DAT", std::string("ESCA-LUNES")};
       }},
      {"(d) vardes-gen -o esca.dat beside esca.cfg of ESCA.DAT",
       [](const fs::path& dir) {
         EscribirEscuela(dir / "ESCA.DAT", "ESCA");
         EscribirEscuela(dir / "OTRA.DAT", "OTRA", 2);
         fs::rename(dir / "ESCA.CFG", dir / "esca.cfg");
         const std::string e = (dir / "ESCA.DAT").string(), minus = (dir / "esca.dat").string();
         // Without --overwrite-input the input is not replaced under another spelling.
         EXPECT_EQ(Ejecutar({BinVardesGen(), e, "--mode", "PonerTodas", "-o", minus}), 2);
         EXPECT_EQ(Ejecutar({BinVardesGen(), e, "--mode", "PonerTodas", "-o", minus, "--overwrite-input"}), 0);
         EXPECT_FALSE(fs::exists(dir / "esca.dat")) << "a second data set shares esca.cfg";
         return std::pair{dir / "ESCA.DAT", std::string("ESCA-LUNES")};
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    test::TempDir dir;
    fs::create_directories(dir / "datos");
    const auto [dat, lunes] = c.preparar(dir / "datos");
    std::vector<std::string> cfgs;
    for (const auto& p : fs::directory_iterator(dir / "datos"))
      if (text::equalsNoCase1252(p.path().extension().string(), ".CFG")) cfgs.push_back(p.path().filename().string());
    const Apertura a = AbrirComoVentana(dat, dir / "programa");
    ASSERT_TRUE(a.abierto);
    EXPECT_EQ(a.dia0, lunes);
    EXPECT_EQ(Una(a.mensajes).find("no terminó"), std::string::npos) << Una(a.mensajes);
    AbrirYSalvar(dat, dir / "programa");
    EXPECT_EQ(Dia0(dat), lunes) << "the save wrote other settings";
    EXPECT_EQ(AbrirComoVentana(dat, dir / "programa").imagen, a.imagen) << "the save changed the settings";
    for (const std::string& cfg : cfgs) EXPECT_TRUE(fs::exists(dir / "datos" / cfg)) << cfg << " deleted";
  }
}

// Settings written with another week than the data set's are taken where
// they fit and the rest is named; a settings file that cannot be read is
// named, and the save asks before it replaces it.
TEST(AjustesPropios, LoQueNoCabeSeNombraYLoIlegibleSeConserva) {
  test::TempDir dir;
  // A 7-hour data set beside settings of a 6-hour week.
  EscribirEscuela(dir / "Semana.DAT", "SEIS", 1, 5, 6);
  const std::string seis = test::readFileBytes(dir / "Semana.CFG");
  EscribirEscuela(dir / "Semana.DAT", "SIETE", 1, 5, 7);
  test::writeFileBytes(dir / "Semana.CFG", seis);
  Apertura a = AbrirComoVentana(dir / "Semana.DAT", dir / "programa");
  EXPECT_EQ(a.dia0, "SEIS-LUNES");
  const std::string texto = Una(a.mensajes);
  EXPECT_NE(texto.find("se escribieron para una semana de 5 días y 6 horas"), std::string::npos) << texto;
  EXPECT_NE(texto.find("sus horas 7 no tienen textos"), std::string::npos) << texto;
  EXPECT_TRUE(test::readFileBytes(dir / "Semana.CFG") == seis) << "opening changed the settings file";

  // Not a settings file: named, and kept unless the user says so.
  test::writeFileBytes(dir / "Semana.CFG", "otro programa");
  a = AbrirComoVentana(dir / "Semana.DAT", dir / "programa");
  EXPECT_NE(Una(a.mensajes).find("no se pueden leer"), std::string::npos) << Una(a.mensajes);
  std::vector<std::string> preguntas;
  AbrirYSalvar(dir / "Semana.DAT", dir / "programa", Respuesta::No, &preguntas);
  ASSERT_EQ(preguntas.size(), 1u);
  EXPECT_NE(preguntas[0].find("Semana.CFG no se pudieron leer"), std::string::npos) << preguntas[0];
  EXPECT_EQ(test::readFileBytes(dir / "Semana.CFG"), "otro programa");
  AbrirYSalvar(dir / "Semana.DAT", dir / "programa", Respuesta::Si);
  EXPECT_NE(test::readFileBytes(dir / "Semana.CFG"), "otro programa");
}

// "Salvar datos como" over another school (an import or a merge saved under
// the school's name) says that the school's settings go too.
TEST(AjustesPropios, ReemplazarOtroConjuntoDiceQueSusAjustesVanTambien) {
  test::TempDir dir;
  EscribirEscuela(dir / "ESCUELA.DAT", "ESCUELA");
  EscribirEscuela(dir / "IMPORTADO.DAT", "", 2);
  struct Anfitrion : AnfitrionArchivos {
    std::vector<std::string> preguntas;
    std::string Traducir(const char*, const char* defecto) override { return defecto; }
    Respuesta Preguntar(TituloMensaje, BotonesPregunta, const std::string& t) override {
      preguntas.push_back(t);
      return Respuesta::No;
    }
  } h;
  auto m = NuevoModelo();
  Configuracion c;
  SesionArchivos s(*m, c, h, dir.path());
  ASSERT_EQ(s.Leer(dir / "IMPORTADO.DAT"), 1);
  EXPECT_FALSE(s.GuardarComoArchivo(dir / "ESCUELA.DAT"));
  ASSERT_EQ(h.preguntas.size(), 1u);
  EXPECT_NE(h.preguntas[0].find("Sus ajustes (ESCUELA.CFG"), std::string::npos) << h.preguntas[0];
  EXPECT_EQ(Dia0(dir / "ESCUELA.DAT"), "ESCUELA-LUNES");
}

// "Combinar horarios" says when the first file has no settings it can use
// (the merged data set then starts from the defaults), and not otherwise.
TEST(AjustesPropios, CombinarDiceCuandoNoPuedeUsarLosAjustesDelPrimero) {
  test::TempDir dir;
  EscribirEscuela(dir / "PRIMERO.DAT", "", 3);
  EscribirEscuela(dir / "SEGUNDO.DAT", "SEGUNDO", 4);
  auto base = NuevoModelo();
  auto avisos = [&] {
    intercambio::ResultadoFusion r = intercambio::FundirHorarios(dir / "PRIMERO.DAT", 1, dir / "SEGUNDO.DAT", 7, *base);
    EXPECT_TRUE(r.ok());
    return Una(r.avisos);
  };
  EXPECT_NE(avisos().find("PRIMERO.DAT no tiene archivo de ajustes"), std::string::npos);
  test::writeFileBytes(dir / "PRIMERO.CFG", "otro programa");
  EXPECT_NE(avisos().find("Los ajustes de PRIMERO.CFG no se pueden leer"), std::string::npos);
  EscribirEscuela(dir / "PRIMERO.DAT", "PRIMERO", 3);
  EXPECT_EQ(avisos().find("ajustes"), std::string::npos);
}

// Every writer of the pair killed at each system call of its write in turn
// (the headless ones at the last calls, where the pair is written): the
// school reopens with the old or the new data set, whole, and its own
// settings, old or new, never the defaults, and no settings file is gone.
class MatarEscritores : public ::testing::TestWithParam<std::size_t> {};

TEST_P(MatarEscritores, MuertoEnCadaLlamadaDejaLaEscuelaConSusAjustes) {
  const Escritor e = Escritores().at(GetParam());
  SCOPED_TRACE(e.nombre);
  test::TempDir dir;
  const ResultadoMatar r = MatarEnCadaLlamada(e, dir.path(), 8);
  EXPECT_GE(r.muertes, 8);
  EXPECT_TRUE(r.fallos.empty()) << Una(r.fallos);
}

INSTANTIATE_TEST_SUITE_P(CadaEscritor, MatarEscritores, ::testing::Range<std::size_t>(0, Escritores().size()));

// The seeded walk over a school's files: a short table of seeds (the long
// runs are bench_paseo_archivos).
TEST(PaseoArchivos, CadaEscuelaSeAbreConLoQueSuUsuarioDejo) {
  for (const uint64_t semilla : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(semilla));
    test::TempDir dir;
    const ResultadoPaseo r = Pasear(semilla, 30, dir.path());
    EXPECT_EQ(r.pasos, 30);
    EXPECT_TRUE(r.fallos.empty()) << Una(r.fallos);
  }
}

}  // namespace
}  // namespace vardes::archivos
