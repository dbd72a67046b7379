// A school's settings survive every way its files are handled: the settings
// file beside a data set of its name is the data set's own whatever data-set
// file it was last written with, no writer deletes one or puts the defaults
// in its place, a writer killed at any system call leaves the school with
// its own, and a seeded walk over copies, renames, restores and saves finds
// each school as its user left it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/conjunto_datos.h"
#include "core/nombres_dias.h"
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

// A session of the file commands whose questions answer `respuesta`,
// keeping what it asked and said.
struct SesionPrueba {
  struct Anfitrion : AnfitrionArchivos {
    std::vector<std::string> mensajes, preguntas;
    Respuesta respuesta = Respuesta::No;
    std::string Traducir(const char*, const char* defecto) override { return defecto; }
    void Mensaje(TituloMensaje, IconoMensaje, const std::string& t) override { mensajes.push_back(t); }
    Respuesta Preguntar(TituloMensaje, BotonesPregunta, const std::string& t) override {
      preguntas.push_back(t);
      return respuesta;
    }
  } h;
  std::unique_ptr<Modelo> m = NuevoModelo();
  Configuracion c;
  SesionArchivos s;
  explicit SesionPrueba(const fs::path& programa) : s(*m, c, h, programa) {}
};

// Saves the data set as the window does, with nothing changed; the messages
// its opening showed.
std::vector<std::string> AbrirYSalvar(const fs::path& dat, const fs::path& programa,
                                      Respuesta respuesta = Respuesta::Si,
                                      std::vector<std::string>* preguntas = nullptr) {
  fs::create_directories(programa);
  SesionPrueba se(programa);
  se.h.respuesta = respuesta;
  EXPECT_EQ(se.s.Leer(dat), 1);
  se.s.Guardar();
  if (preguntas) *preguntas = se.h.preguntas;
  return se.h.mensajes;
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

// The names of the days and the labels of the hours a settings file holds,
// read straight from its bytes (UTF-8), for a week of `dias` and `horas`.
std::pair<std::vector<std::string>, std::vector<std::string>> TextosDeCfg(const fs::path& cfg, int dias, int horas) {
  Configuracion c;
  EXPECT_TRUE(AplicarBytesConfig(c, test::readFileBytes(cfg), 2)) << cfg;
  std::vector<std::string> d, h;
  for (int i = 0; i < dias; ++i) d.push_back(text::cp1252ToUtf8(std::string(text::fieldView(c.NombresDias[i]))));
  for (int i = 0; i < horas; ++i)
    h.push_back(text::cp1252ToUtf8(std::string(text::fieldView(c.TextosHoras[2 * i].Etiqueta))));
  return {d, h};
}

// The school's week changed in the structure editor and saved; then
// yesterday's data set restored from a copy beside today's settings. Every
// road that reads the pair (the window, vardes-gen -o, vardes-dat resave,
// "Combinar horarios") lays each day and hour of the data set by the
// weekday and the hour it is, never by its place, and names what differs;
// what goes on from there is written with the data set's own week.
TEST(AjustesDeOtraSemana, SeTomanPorDiaYHoraYSeNombran) {
  struct CasoSemana {
    const char* nombre;
    int cambio;
    std::vector<std::string> dias, horas;  // what yesterday's data set shows
    const char* nombrado;                  // the message names it
  };
  const std::string miercoles = text::cp1252ToUtf8(NombreDeDia(2, 2));
  const std::vector<std::string> dias = {"ESC-LUNES", "ESC-MARTES", miercoles, "ESC-JUEVES", "ESC-VIERNES"};
  const std::vector<std::string> horas = {"ESC h1", "ESC h2", "ESC h3", "ESC h4", "ESC h5", "ESC h6"};
  const std::vector<CasoSemana> casos = {
      {"Wednesday deleted and a day inserted at the fifth place", 0, dias, horas, "el día 3"},
      {"an hour inserted first and the last deleted",
       1,
       {"ESC-LUNES", "ESC-MARTES", "ESC-MIERCOLES", "ESC-JUEVES", "ESC-VIERNES"},
       {"ESC h1", "ESC h2", "ESC h3", "ESC h4", "ESC h5", "6"},
       "la hora 6"},
  };
  for (const CasoSemana& c : casos) {
    SCOPED_TRACE(c.nombre);
    test::TempDir dir;
    const fs::path datos = dir / "datos", programa = dir / "programa";
    fs::create_directories(datos);
    const fs::path s = datos / "S.DAT";
    EscribirEscuela(s, "ESC");
    const std::string ayer = test::readFileBytes(s);
    {
      AnfitrionArchivos h;
      auto m = NuevoModelo();
      Configuracion cfg;
      SesionArchivos ses(*m, cfg, h, programa);
      ASSERT_EQ(ses.Leer(s), 1);
      ASSERT_TRUE(CambiarSemana(*m, cfg, c.cambio));
      ASSERT_TRUE(ses.Guardar());
    }
    test::writeFileBytes(s, ayer);

    // The window.
    const Apertura a = AbrirComoVentana(s, programa);
    ASSERT_TRUE(a.abierto);
    EXPECT_EQ(a.dias, c.dias);
    EXPECT_EQ(a.horas, c.horas);
    EXPECT_NE(Una(a.mensajes).find(c.nombrado), std::string::npos) << Una(a.mensajes);
    EXPECT_NE(Una(a.mensajes).find("S.CFG"), std::string::npos) << Una(a.mensajes);

    // vardes-gen -o: named in "messages"; the output's settings have its week.
    std::string salida;
    EXPECT_EQ(
        Ejecutar({BinVardesGen(), s.string(), "--mode", "PonerTodas", "--seed", "1", "-o", (datos / "O.DAT").string()},
                 0, &salida),
        0)
        << salida;
    const std::size_t mensajes = salida.find("\"messages\":[");
    ASSERT_NE(mensajes, std::string::npos) << salida;
    EXPECT_NE(salida.find(c.nombrado, mensajes), std::string::npos) << salida;
    EXPECT_EQ(TextosDeCfg(datos / "O.CFG", 5, 6), std::pair(c.dias, c.horas));

    // vardes-dat resave: named on standard error; the same settings.
    salida.clear();
    EXPECT_EQ(Ejecutar({BinVardesDat(), "resave", s.string(), (datos / "R.DAT").string()}, 0, &salida), 0) << salida;
    EXPECT_NE(salida.find(c.nombrado), std::string::npos) << salida;
    EXPECT_EQ(TextosDeCfg(datos / "R.CFG", 5, 6), std::pair(c.dias, c.horas));

    // "Combinar horarios": the days are joined by the weekday they are.
    EscribirEscuela(datos / "SEGUNDO.DAT", "SEGUNDO", 4);
    auto base = NuevoModelo();
    intercambio::ResultadoFusion r = intercambio::FundirHorarios(s, 1, datos / "SEGUNDO.DAT", 7, *base);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.modelo->Dias, 5);
    std::vector<std::string> fundidos, fundidas;
    for (int d = 0; d < r.modelo->Dias; ++d)
      fundidos.push_back(text::cp1252ToUtf8(std::string(text::fieldView(r.ajustes->NombresDias[d]))));
    for (int h = 0; h < 6; ++h)
      fundidas.push_back(text::cp1252ToUtf8(std::string(text::fieldView(r.ajustes->TextosHoras[2 * h].Etiqueta))));
    EXPECT_EQ(fundidos, c.dias);
    EXPECT_EQ(fundidas, c.horas);
    EXPECT_NE(Una(r.avisos).find(c.nombrado), std::string::npos) << Una(r.avisos);
  }
}

// A data-set file that keeps no week was written by an older program, with
// the settings beside it (after a week change too: they kept its weekdays
// and hours before the data set kept its week). The settings beside it are
// the only word on its week: it opens with them as they stand, as the pair
// always did, and a tool writes them so.
TEST(AjustesDeOtraSemana, UnConjuntoSinSemanaTomaLosAjustesQueTieneAlLado) {
  test::TempDir dir;
  const fs::path datos = dir / "datos", programa = dir / "programa";
  fs::create_directories(datos);
  const fs::path s = datos / "S.DAT";
  EscribirEscuela(s, "ESC");
  {
    AnfitrionArchivos h;
    auto m = NuevoModelo();
    Configuracion cfg;
    SesionArchivos ses(*m, cfg, h, programa);
    ASSERT_EQ(ses.Leer(s), 1);
    ASSERT_TRUE(CambiarSemana(*m, cfg, 0));
    ASSERT_TRUE(ses.Guardar());
    // The same pair as the older program wrote it.
    ASSERT_TRUE(EscribirArchivoDatos(*m, s));
  }
  ASSERT_FALSE(LeerSemanaArchivoDatos(s).Conocida);
  const auto [dias, horas] = TextosDeCfg(datos / "S.CFG", 5, 6);
  const Apertura a = AbrirComoVentana(s, programa);
  ASSERT_TRUE(a.abierto);
  EXPECT_EQ(a.dias, dias);
  EXPECT_EQ(a.horas, horas);
  EXPECT_EQ(Una(a.mensajes).find("S.CFG"), std::string::npos) << Una(a.mensajes);
  std::string salida;
  EXPECT_EQ(Ejecutar({BinVardesDat(), "resave", s.string(), (datos / "R.DAT").string()}, 0, &salida), 0) << salida;
  EXPECT_EQ(TextosDeCfg(datos / "R.CFG", 5, 6), std::pair(dias, horas));
}

// Yesterday's data set restored beside settings of today's week, then
// written again by a headless tool (in place, under its own name in other
// letter case, or by vardes-gen -o over itself): the tool writes the
// settings as the school showed them, laid on its week, and the school
// shows the same afterwards.
TEST(AjustesDeOtraSemana, UnaHerramientaLosEscribeComoSeVeian) {
  struct Via {
    const char* nombre;
    std::function<std::vector<std::string>(const fs::path&)> orden;
  };
  const std::vector<Via> vias = {
      {"vardes-dat resave in place",
       [](const fs::path& s) {
         return std::vector<std::string>{BinVardesDat(), "resave", s.string(), s.string()};
       }},
      {"vardes-dat resave to its name in other letter case",
       [](const fs::path& s) {
         return std::vector<std::string>{BinVardesDat(), "resave", s.string(), (s.parent_path() / "s.dat").string()};
       }},
      {"vardes-gen -o over itself",
       [](const fs::path& s) {
         return std::vector<std::string>{BinVardesGen(),  s.string(), "--mode",   "PonerTodas",       "--seed", "1",
                                         "--no-warnings", "-o",       s.string(), "--overwrite-input"};
       }},
  };
  // Each week edit with one of the tools in turn.
  for (int cambio = 0; cambio < NUM_CAMBIOS_SEMANA; ++cambio) {
    const Via& v = vias[static_cast<std::size_t>(cambio) % vias.size()];
    SCOPED_TRACE(std::to_string(cambio) + ", " + v.nombre);
    test::TempDir dir;
    const fs::path datos = dir / "datos", programa = dir / "programa";
    fs::create_directories(datos);
    const fs::path s = datos / "S.DAT";
    EscribirEscuela(s, "ESC");
    const std::string ayer = test::readFileBytes(s);
    {
      AnfitrionArchivos h;
      auto m = NuevoModelo();
      Configuracion cfg;
      SesionArchivos ses(*m, cfg, h, programa);
      ASSERT_EQ(ses.Leer(s), 1);
      ASSERT_TRUE(CambiarSemana(*m, cfg, cambio));
      ASSERT_TRUE(ses.Guardar());
    }
    test::writeFileBytes(s, ayer);
    const Apertura antes = AbrirComoVentana(s, programa);
    ASSERT_TRUE(antes.abierto);
    std::string salida;
    ASSERT_EQ(Ejecutar(v.orden(s), 0, &salida), 0) << salida;
    const Apertura despues = AbrirComoVentana(s, programa);
    ASSERT_TRUE(despues.abierto);
    EXPECT_EQ(despues.dias, antes.dias);
    EXPECT_EQ(despues.horas, antes.horas);
    std::size_t k = 0;
    while (k < antes.imagen.size() && k < despues.imagen.size() && antes.imagen[k] == despues.imagen[k]) ++k;
    EXPECT_TRUE(despues.imagen == antes.imagen) << "first difference at byte " << k;
  }
}

// Files handled outside the program meet a save: a settings file there
// without its data set, one cut short, one put back while the school is
// open. Each is named or asked about, and with No nothing is written; the
// backup's own file opened as the data set is never called another's, and
// the backup goes on once another data set is open.
TEST(AjustesFueraDelPrograma, CadaUnoSeNombraOSePreguntaYConNoSeConserva) {
  struct CasoFuera {
    const char* nombre;
    // Prepares the files in `dir` and opens what the road starts from.
    std::function<void(const fs::path& dir, SesionPrueba& se)> preparar;
    // The road: true when it wrote.
    std::function<bool(const fs::path& dir, SesionPrueba& se)> salvar;
    const char* dicho;       // what it asked or said
    const char* conservado;  // the file No keeps as it was
  };
  auto guardar = [](const fs::path&, SesionPrueba& se) { return se.s.Guardar(); };
  const std::vector<CasoFuera> casos = {
      {"Salvar datos como onto a name whose .CFG is there without its .DAT",
       [](const fs::path& dir, SesionPrueba& se) {
         fs::copy_file(dir / "ESCUELA.CFG", dir / "SUELTO.CFG");
         ASSERT_EQ(se.s.Leer(dir / "OTRA.DAT"), 1);
       },
       [](const fs::path& dir, SesionPrueba& se) { return se.s.GuardarComoArchivo(dir / "SUELTO.DAT"); },
       "SUELTO.CFG ya existe, sin su archivo de datos", "SUELTO.CFG"},
      {"a .CFG cut short, opened and saved",
       [](const fs::path& dir, SesionPrueba& se) {
         test::writeFileBytes(dir / "ESCUELA.CFG", test::readFileBytes(dir / "ESCUELA.CFG").substr(0, 5000));
         ASSERT_EQ(se.s.Leer(dir / "ESCUELA.DAT"), 1);
         EXPECT_NE(Una(se.h.mensajes).find("ESCUELA.CFG están incompletos (cortado: tiene 5000 bytes"),
                   std::string::npos)
             << Una(se.h.mensajes);
         EXPECT_EQ(Una(se.h.mensajes).find("se escribieron para"), std::string::npos) << Una(se.h.mensajes);
       },
       guardar, "ESCUELA.CFG no se pudieron leer enteros", "ESCUELA.CFG"},
      {"a .CFG cut inside its signature",
       [](const fs::path& dir, SesionPrueba& se) {
         test::writeFileBytes(dir / "ESCUELA.CFG", "VARDES-V");
         ASSERT_EQ(se.s.Leer(dir / "ESCUELA.DAT"), 1);
         EXPECT_NE(Una(se.h.mensajes).find("cortado: tiene 8 bytes"), std::string::npos) << Una(se.h.mensajes);
       },
       guardar, "ESCUELA.CFG no se pudieron leer enteros", "ESCUELA.CFG"},
      {"a .CFG put back from a copy while the school is open",
       [](const fs::path& dir, SesionPrueba& se) {
         ASSERT_EQ(se.s.Leer(dir / "ESCUELA.DAT"), 1);
         test::writeFileBytes(dir / "ESCUELA.CFG", test::readFileBytes(dir / "OTRA.CFG"));
       },
       guardar, "ESCUELA.CFG ha cambiado en el disco", "ESCUELA.CFG"},
  };
  for (const CasoFuera& c : casos) {
    SCOPED_TRACE(c.nombre);
    test::TempDir dir;
    EscribirEscuela(dir / "ESCUELA.DAT", "ESC");
    EscribirEscuela(dir / "OTRA.DAT", "OTRA", 2);
    SesionPrueba se(dir / "programa");
    c.preparar(dir.path(), se);
    if (HasFatalFailure()) return;
    const std::string antes = test::readFileBytes(dir / c.conservado);
    EXPECT_FALSE(c.salvar(dir.path(), se));
    EXPECT_NE(Una(se.h.preguntas).find(c.dicho), std::string::npos) << Una(se.h.preguntas);
    EXPECT_EQ(test::readFileBytes(dir / c.conservado), antes);
    // With Yes the save goes on.
    se.h.respuesta = Respuesta::Si;
    EXPECT_TRUE(c.salvar(dir.path(), se));
    EXPECT_NE(test::readFileBytes(dir / c.conservado), antes);
  }
}

// The backup's own file opened as the data set (as after a crash) is never
// called a file the backup did not write; the backup is not written over
// the data set open, says why once, and goes on once another is open, also
// with that file among the recent ones.
TEST(AjustesFueraDelPrograma, LaCopiaDeSeguridadAbiertaNoLaApaga) {
  test::TempDir dir;
  EscribirEscuela(dir / "ESCUELA.DAT", "ESC");
  SesionPrueba se(dir / "programa");
  const fs::path respaldo = dir / "RESPALDO.DAT";
  ASSERT_EQ(se.s.Leer(dir / "ESCUELA.DAT"), 1);
  ASSERT_EQ(se.s.Respaldar(respaldo), 1);
  ASSERT_EQ(se.s.Leer(respaldo), 1);
  const std::string abierto = test::readFileBytes(respaldo);
  EXPECT_EQ(se.s.Respaldar(respaldo), 0);
  EXPECT_EQ(se.s.Respaldar(respaldo), 0);
  EXPECT_EQ(test::readFileBytes(respaldo), abierto);
  const std::string dicho = Una(se.h.mensajes);
  EXPECT_EQ(dicho.find("no lo ha escrito la copia de seguridad"), std::string::npos) << dicho;
  EXPECT_NE(dicho.find("no se hace mientras su propio archivo"), std::string::npos) << dicho;
  EXPECT_EQ(se.h.mensajes.size(), 1u) << dicho;
  ASSERT_EQ(se.s.Leer(dir / "ESCUELA.DAT"), 1);
  EXPECT_EQ(se.s.Respaldar(respaldo), 1) << Una(se.h.mensajes);
}

// The headless writers name what they replace that is not their input's:
// another school's data set with its settings, or a settings file there
// without its data set; both tools alike.
TEST(AjustesFueraDelPrograma, LasHerramientasNombranLoQueReemplazan) {
  struct CasoHerramienta {
    const char* nombre;
    std::function<void(const fs::path& dir)> preparar;
    const char* salida;
    const char* dicho;
  };
  const std::vector<CasoHerramienta> casos = {
      {"another school's data set", [](const fs::path& dir) { EscribirEscuela(dir / "OTRA.DAT", "OTRA", 2); },
       "OTRA.DAT", "Se ha reemplazado el archivo de datos OTRA.DAT y sus ajustes OTRA.CFG, que no era ESCUELA.DAT"},
      {"a settings file without its data set",
       [](const fs::path& dir) {
         EscribirEscuela(dir / "OTRA.DAT", "OTRA", 2);
         fs::rename(dir / "OTRA.CFG", dir / "SUELTO.CFG");
       },
       "SUELTO.DAT", "Se han reemplazado los ajustes SUELTO.CFG, que estaban sin su archivo de datos SUELTO.DAT"},
  };
  for (const CasoHerramienta& c : casos)
    for (const bool gen : {true, false}) {
      SCOPED_TRACE(std::string(c.nombre) + (gen ? ", vardes-gen -o" : ", vardes-dat resave"));
      test::TempDir dir;
      EscribirEscuela(dir / "ESCUELA.DAT", "ESC");
      c.preparar(dir.path());
      const std::string e = (dir / "ESCUELA.DAT").string(), o = (dir / c.salida).string();
      std::string salida;
      const int r = gen ? Ejecutar({BinVardesGen(), e, "--mode", "PonerTodas", "--seed", "1", "-o", o}, 0, &salida)
                        : Ejecutar({BinVardesDat(), "resave", e, o}, 0, &salida);
      EXPECT_EQ(r, 0) << salida;
      EXPECT_NE(salida.find(c.dicho), std::string::npos) << salida;
      if (gen) {
        EXPECT_NE(salida.find(c.dicho, salida.find("\"messages\":[")), std::string::npos) << salida;
      }
    }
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
// runs are bench_paseo_archivos), and walks that found something.
TEST(PaseoArchivos, CadaEscuelaSeAbreConLoQueSuUsuarioDejo) {
  const std::vector<std::pair<uint64_t, int>> paseos = {
      {1, 30},
      {2, 30},
      {3, 30},
      {4, 30},
      // An older program's data set (its file keeps no week) restored
      // beside settings of a changed week: the pair as it always was.
      {12202, 42},
      // A tool's copy of such a data set keeps the week it showed.
      {15405, 145},
      // Settings of a Tuesday-Saturday week cut short before their weekdays,
      // beside a Monday-Friday data set: read by their day names, laid on the
      // data set's week, and opened with it.
      {21818, 211},
  };
  for (const auto& [semilla, pasos] : paseos) {
    SCOPED_TRACE("seed " + std::to_string(semilla));
    test::TempDir dir;
    const ResultadoPaseo r = Pasear(semilla, pasos, dir.path());
    EXPECT_EQ(r.pasos, pasos);
    EXPECT_TRUE(r.fallos.empty()) << Una(r.fallos);
  }
}

}  // namespace
}  // namespace vardes::archivos
