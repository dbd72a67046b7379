// The file commands driven headless: open, save, recent files, kept states,
// the automatic backup and the settings that travel with a data set.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>

#include "core/conexiones.h"
#include "core/conjunto_datos.h"
#include "core/estados.h"
#include "core/historia.h"
#include "core/respaldo.h"
#include "core/sesion_archivos.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "testing/synthetic_school.h"
#include "tests/core/archivo_bytes_prueba.h"
#include "tests/core/archivo_datos_golden.h"
#include "tests/support/temp_dir.h"

namespace vardes {
namespace {

namespace fs = std::filesystem;

// A host that records what the commands ask of the windows and answers from
// a script.
struct Anfitrion : AnfitrionArchivos {
  std::vector<std::string> mensajes, preguntas, llamadas;
  std::deque<Respuesta> respuestas;
  std::optional<fs::path> abrir, guardar, solucion;
  int64_t ahora = 1000;
  bool generando = false;
  fs::path carpeta;

  std::string Traducir(const char*, const char* defecto) override { return defecto; }
  void Mensaje(TituloMensaje, IconoMensaje, const std::string& t) override { mensajes.push_back(t); }
  Respuesta Preguntar(TituloMensaje, BotonesPregunta, const std::string& t) override {
    preguntas.push_back(t);
    if (respuestas.empty()) return Respuesta::No;
    Respuesta r = respuestas.front();
    respuestas.pop_front();
    return r;
  }
  std::optional<fs::path> ElegirArchivoDatos(const fs::path&) override { return abrir; }
  std::optional<fs::path> ElegirArchivoGuardar(const fs::path&, const fs::path&, const std::string&) override {
    return guardar;
  }
  std::optional<fs::path> ElegirSolucion(const fs::path&, const std::string&) override {
    llamadas.push_back("ElegirSolucion");
    return solucion;
  }
  void CerrarVentanas() override { llamadas.push_back("CerrarVentanas"); }
  void RecrearTablas() override { llamadas.push_back("RecrearTablas"); }
  void TablasDesdeModelo(const Modelo&, const ResultadoLectura& r) override {
    llamadas.push_back("TablasDesdeModelo:" + std::to_string(r.departamentos.size()));
  }
  void NuevaSolucion() override { llamadas.push_back("NuevaSolucion"); }
  void AbrirMarcoSoluc() override { llamadas.push_back("AbrirMarcoSoluc"); }
  void ParametrosGenerales() override { llamadas.push_back("ParametrosGenerales"); }
  bool GeneracionAbierta() override { return generando; }
  int64_t Ahora() override { return ahora; }
  fs::path CarpetaActual() override { return carpeta; }
};

struct Sesion : ::testing::Test {
  test::TempDir dir;
  std::unique_ptr<Modelo> m = NuevoModelo();
  Configuracion config;
  Anfitrion h;
  std::unique_ptr<SesionArchivos> s;

  void SetUp() override {
    ASSERT_TRUE(m);
    fs::create_directories(dir / "prog");
    fs::create_directories(dir / "datos");
    h.carpeta = dir / "prog";
    s = std::make_unique<SesionArchivos>(*m, config, h, dir / "prog");
    s->LeerConfigPrograma();
  }
  fs::path Golden(const std::string& nombre = "HORARIO.DAT") {
    fs::path p = dir / "datos" / nombre;
    test::writeFileBytes(p, prueba::GoldenO());
    return p;
  }
};

TEST(HorasVistas, TheLayoutsShowTheWholeDayOfADataSetUnlessItsOwnFileNarrowsThem) {
  // Layout range, day the settings were saved with, own file, data set's day -> range shown.
  const struct {
    int desde, hasta, diaGuardado;
    bool propia;
    int horas, desdeFin, hastaFin;
  } casos[] = {
      {1, 6, 6, false, 7, 1, 7},    // the defaults, no file of its own
      {2, 4, 11, false, 7, 1, 7},   // another data set's narrower choice
      {1, 11, 11, false, 7, 1, 7},  // another data set's longer day
      {1, 6, 6, true, 7, 1, 7},     // its own file, saved with a shorter day
      {2, 4, 6, true, 7, 2, 4},     // its own narrower choice stays
      {1, 5, 7, true, 7, 1, 5},    {1, 7, 7, true, 7, 1, 7},
  };
  for (const auto& c : casos) {
    Configuracion cfg;
    cfg.Horas = c.diaGuardado;
    for (TConfCelda& cc : cfg.ConfCelda) {
      cc.PrimeraHora = c.desde;
      cc.UltimaHora = c.hasta;
    }
    HorasVistasDeDatos(cfg, c.horas, c.propia);
    for (const TConfCelda& cc : cfg.ConfCelda) {
      EXPECT_EQ(cc.PrimeraHora, c.desdeFin) << c.desde << "-" << c.hasta << " " << c.propia;
      EXPECT_EQ(cc.UltimaHora, c.hastaFin) << c.desde << "-" << c.hasta << " " << c.propia;
    }
  }
}

TEST_F(Sesion, OpenMakesTheFileCurrent) {
  fs::path p = Golden();
  ASSERT_TRUE(s->AbrirArchivo(p));
  EXPECT_EQ(s->ArchivoDatos(), p);
  EXPECT_EQ(s->NombreDatos(), "HORARIO");
  EXPECT_EQ(s->CarpetaDatos(), dir / "datos");
  EXPECT_EQ(m->NumAsig, 2);
  EXPECT_EQ(m->DatosAbiertos, 1);
  EXPECT_EQ(s->Historia(), std::vector<std::string>{p.string()});
  EXPECT_EQ(h.llamadas,
            (std::vector<std::string>{"CerrarVentanas", "RecrearTablas", "TablasDesdeModelo:2", "AbrirMarcoSoluc"}));
  EXPECT_EQ(s->CarpetaDatosIni(), dir / "datos");
}

TEST_F(Sesion, RefusedFileChangesNothing) {
  fs::path bueno = Golden();
  ASSERT_TRUE(s->AbrirArchivo(bueno));
  const std::string comentario(text::fieldView(m->ComentarioDatos));
  text::copyToField(m->ComentarioDatos, "cambiado");
  m->DatosModificados = 1;
  std::string roto = prueba::GoldenO();
  roto.resize(roto.size() / 2);
  test::writeFileBytes(dir / "datos" / "ROTO.DAT", roto);
  // Settings of the refused file must not be taken either.
  Configuracion otra;
  otra.NombreRespaldo = "OTRA";
  ASSERT_TRUE(SalvarConfig(otra, 2, dir / "datos" / "ROTO.CFG"));
  h.llamadas.clear();
  h.respuestas = {Respuesta::No};
  h.abrir = dir / "datos" / "ROTO.DAT";
  EXPECT_FALSE(s->Abrir());
  EXPECT_EQ(h.preguntas.size(), 1u);
  // The message names the file and says what is wrong with it.
  EXPECT_EQ(h.mensajes.back(), "Archivo incompatible.\nArchivo: " + (dir / "datos" / "ROTO.DAT").string() +
                                   "\nMotivo: archivo truncado en conexiones");
  EXPECT_TRUE(h.llamadas.empty());  // windows and tables untouched
  EXPECT_EQ(s->ArchivoDatos(), bueno);
  EXPECT_EQ(m->NumAsig, 2);
  EXPECT_EQ(m->DatosModificados, 1);
  EXPECT_EQ(m->DatosAbiertos, 1);
  EXPECT_EQ(config.NombreRespaldo, "RESPALDO");
  EXPECT_EQ(s->Historia(), std::vector<std::string>{bueno.string()});
  // A save still goes to the data set's own file.
  text::copyToField(m->ComentarioDatos, comentario);
  ASSERT_EQ(s->SalvarDatos(), 1);
  EXPECT_EQ(prueba::SinSemana(test::readFileBytes(bueno)), prueba::GoldenO());
  EXPECT_EQ(test::readFileBytes(dir / "datos" / "ROTO.DAT"), roto);
}

TEST_F(Sesion, MissingFileAndWrongExtension) {
  EXPECT_FALSE(s->AbrirArchivo(dir / "datos" / "NO.DAT"));
  const std::string no = (dir / "datos" / "NO.DAT").string();
  EXPECT_EQ(h.mensajes.back(),
            "Imposible abrir archivo.\nArchivo: " + no + "\nMotivo: No se puede abrir \"" + no + "\": no existe");
  EXPECT_FALSE(s->AbrirArchivo(dir / "datos" / "X.TXT"));
  EXPECT_EQ(h.mensajes.back(), "La extensión debe ser 'DAT'");
  EXPECT_TRUE(h.llamadas.empty());
  EXPECT_TRUE(s->ArchivoDatos().empty());
}

TEST_F(Sesion, CancelledOpenDialogClosesNothing) {
  ASSERT_TRUE(s->AbrirArchivo(Golden()));
  h.llamadas.clear();
  h.abrir.reset();
  EXPECT_FALSE(s->Abrir());
  EXPECT_TRUE(h.llamadas.empty());
  EXPECT_EQ(m->NumAsig, 2);
}

TEST_F(Sesion, SavePromptOnDataOrSolutionChanges) {
  fs::path p = Golden();
  ASSERT_TRUE(s->AbrirArchivo(p));
  // No change: no question.
  EXPECT_TRUE(s->PreguntarGuardar(BotonesPregunta::SiNoCancelar));
  EXPECT_TRUE(h.preguntas.empty());
  // A changed solution alone asks too.
  text::copyToField(m->ComentarioSoluc, "cambiada");
  m->SolucionModificada = 1;
  h.respuestas = {Respuesta::Cancelar};
  EXPECT_FALSE(s->PreguntarGuardar(BotonesPregunta::SiNoCancelar));
  EXPECT_EQ(h.preguntas.back(), "Archivo actual (HORARIO) ha sido modificado. ¿Salvar?");
  h.respuestas = {Respuesta::No};
  EXPECT_TRUE(s->PreguntarGuardar(BotonesPregunta::SiNoCancelar));
  EXPECT_EQ(m->SolucionModificada, 1);
  h.respuestas = {Respuesta::Si};
  EXPECT_TRUE(s->PreguntarGuardar(BotonesPregunta::SiNoCancelar));
  EXPECT_EQ(m->SolucionModificada, 0);
}

// A way out asks exactly when a save would write something else than the
// file holds: a change undone by hand leaves nothing to ask about.
TEST_F(Sesion, SavePromptOnlyWhenTheDataDifferFromTheFile) {
  struct Caso {
    const char* que;
    std::function<void(Modelo&, Configuracion&)> cambio;
    bool pregunta;
  };
  const std::vector<Caso> casos = {
      {"flag over nothing", [](Modelo&, Configuracion&) {}, false},
      {"comment typed and typed back",
       [](Modelo& x, Configuracion&) {
         const std::string antes(text::fieldView(x.ComentarioDatos));
         text::copyToField(x.ComentarioDatos, "otro");
         text::copyToField(x.ComentarioDatos, antes);
       },
       false},
      {"data comment changed", [](Modelo& x, Configuracion&) { text::copyToField(x.ComentarioDatos, "otro"); }, true},
      {"solution comment changed", [](Modelo& x, Configuracion&) { text::copyToField(x.ComentarioSoluc, "otra"); },
       true},
      {"a setting changed", [](Modelo&, Configuracion& c) { c.NombreRespaldo = "OTRO"; }, true},
  };
  for (const Caso& c : casos) {
    ASSERT_TRUE(s->AbrirArchivo(Golden())) << c.que;
    c.cambio(*m, config);
    m->DatosModificados = 1;
    h.preguntas.clear();
    h.respuestas = {Respuesta::No};
    EXPECT_TRUE(s->PreguntarGuardar(BotonesPregunta::SiNoCancelar)) << c.que;
    EXPECT_EQ(h.preguntas.size(), c.pregunta ? 1u : 0u) << c.que;
    // Saved, the same holds against the file written.
    if (c.pregunta) {
      ASSERT_EQ(s->SalvarDatos(), 1) << c.que;
      m->DatosModificados = 1;
      h.preguntas.clear();
      EXPECT_TRUE(s->PreguntarGuardar(BotonesPregunta::SiNoCancelar)) << c.que;
      EXPECT_TRUE(h.preguntas.empty()) << c.que;
    }
  }
}

// A small school with every ring placed.
sintetica::Escuela EscuelaPequena(Modelo& m) {
  sintetica::OpcionesEscuela o;
  o.Grupos = 6;
  o.Profes = 10;
  o.Aulas = 6;
  o.HorarioCompleto = true;
  return sintetica::ConstruirEscuela(m, o);
}

// The small school with two of its rings taken off, and a group whose shift
// is empty before its tutor.
fs::path EscuelaColocada(const fs::path& carpeta) {
  std::unique_ptr<Modelo> e = NuevoModelo();
  const sintetica::Escuela esc = EscuelaPequena(*e);
  for (int k = 0; k < 2; ++k) {
    int i = esc.Anillos[std::size_t(k)];
    do {
      e->ListaSesiones[i].Inicio = -1;
      i = e->ListaSesiones[i].Siguiente;
    } while (i != esc.Anillos[std::size_t(k)]);
  }
  TRecurso& g = e->ListaGrupos[0];
  std::memset(g.Nombre, 0, sizeof g.Nombre);
  std::memcpy(g.Tutor(), "ANA", 3);
  const fs::path ruta = carpeta / "ESCUELA.DAT";
  EXPECT_TRUE(EscribirArchivoDatos(*e, ruta));
  return ruta;
}

// The first session of a ring of `n` members or more, placed or not as asked.
int Anillo(const Modelo& x, int n, bool colocado) {
  for (int i = 0; i <= x.UltimaSesion; ++i) {
    const TSesion& a = x.ListaSesiones[i];
    if (a.IndAsig < 0 || a.IndAsig >= MaxAsig || (a.Inicio >= 0) != colocado || a.NCon != int16_t(VACIO)) continue;
    int miembros = 1;
    for (int j = a.Siguiente; j != i && miembros <= n; j = x.ListaSesiones[j].Siguiente) ++miembros;
    if (miembros == n) return i;
  }
  return -1;
}

// A way out weighs what the data say, not the bytes a save would write: the
// bytes an older writer left after a text's end, the slots the sessions sit
// in, what is rebuilt with the sessions and what an unplaced session cannot
// mean ask nothing; a change of anything the school sees or the generator
// keeps asks.
TEST_F(Sesion, SavePromptWeighsWhatTheDataSayNotTheirBytes) {
  const fs::path ruta = EscuelaColocada(dir / "datos");
  struct Caso {
    const char* que;
    std::function<void(Modelo&)> cambio;
    bool pregunta;
  };
  auto solo = [](Modelo& x, bool colocado) { return Anillo(x, 1, colocado); };
  const std::vector<Caso> casos = {
      {"bytes after the end of a line's text", [](Modelo& x) { std::memcpy(x.ListaAsig[0].Aula[4] + 1, "SALON", 5); },
       false},
      {"bytes after the end of a teacher's name",
       [](Modelo& x) {
         char* n = x.ListaProfes[0].Nombre;
         std::memcpy(n + std::strlen(n) + 1, "viejo", 5);
       },
       false},
      {"two sessions in each other's slots",
       [&](Modelo& x) {
         const int a = solo(x, true);
         int b = -1;
         for (int i = a + 1; i <= x.UltimaSesion && b < 0; ++i)
           if (x.ListaSesiones[i].Siguiente == i && x.ListaSesiones[i].IndAsig >= 0) b = i;
         ASSERT_GE(b, 0);
         std::swap(x.ListaSesiones[a], x.ListaSesiones[b]);
         x.ListaSesiones[a].Siguiente = a;
         x.ListaSesiones[b].Siguiente = b;
       },
       false},
      {"a free session slot after the last session",
       [](Modelo& x) {
         ++x.UltimaSesion;
         x.ListaSesiones[x.UltimaSesion] = SesionVacia(x.UltimaSesion);
       },
       false},
      {"a block renumbered, its building taken again",
       [](Modelo& x) {
         const int a = Anillo(x, 2, true);
         ASSERT_GE(a, 0);
         for (int i : {a, int(x.ListaSesiones[a].Siguiente)}) {
           x.ListaSesiones[i].IdBloque = 777;
           x.ListaSesiones[i].Edificio = 'B';
         }
       },
       false},
      {"an unplaced session's leftover start and choice",
       [&](Modelo& x) {
         const int a = solo(x, false) >= 0 ? solo(x, false) : Anillo(x, 2, false);
         ASSERT_GE(a, 0);
         x.ListaSesiones[a].Inicio = -7;
         x.ListaSesiones[a].IndAulaElegida = 0;
       },
       false},
      {"a placed session moved",
       [&](Modelo& x) {
         TSesion& a = x.ListaSesiones[solo(x, true)];
         a.Inicio = a.Inicio >= 2 ? a.Inicio - 2 : a.Inicio + 2;
       },
       true},
      {"a session fixed", [&](Modelo& x) { x.ListaSesiones[solo(x, true)].Marcas |= MARCA_FIJA; }, true},
      {"a session given another teacher", [&](Modelo& x) { x.ListaSesiones[solo(x, true)].IndProfeReasig = 1; }, true},
      {"a placed session's room chosen",
       [&](Modelo& x) {
         TSesion& a = x.ListaSesiones[solo(x, true)];
         a.IndAulaElegida = a.IndAulaElegida == 1 ? 2 : 1;
       },
       true},
      {"a block split in two",
       [](Modelo& x) {
         const int a = Anillo(x, 2, true);
         ASSERT_GE(a, 0);
         const int b = x.ListaSesiones[a].Siguiente;
         x.ListaSesiones[a].Siguiente = a;
         x.ListaSesiones[b].Siguiente = b;
       },
       true},
      {"the tutor of a group with no shift", [](Modelo& x) { std::memcpy(x.ListaGrupos[0].Tutor(), "EVA", 3); }, true},
      {"a line's subject", [](Modelo& x) { text::copyToField(x.ListaAsig[0].Asig, "OTRA"); }, true},
      {"a placed session taken off", [&](Modelo& x) { x.ListaSesiones[solo(x, true)].Inicio = -1; }, true},
  };
  for (const Caso& c : casos) {
    ASSERT_TRUE(s->AbrirArchivo(ruta)) << c.que;
    c.cambio(*m);
    m->DatosModificados = 1;
    h.preguntas.clear();
    h.respuestas = {Respuesta::No};
    EXPECT_TRUE(s->PreguntarGuardar(BotonesPregunta::SiNoCancelar)) << c.que;
    EXPECT_EQ(h.preguntas.size(), c.pregunta ? 1u : 0u) << c.que;
  }
}

// A connection's cells note where their sessions stand, written again from
// the sessions before they are shown: the note is no change, the cell's line
// is.
TEST(ImagenSignificado, AConnectionsCellsCountByTheirLinesNotTheirNotes) {
  std::unique_ptr<Modelo> x = NuevoModelo();
  EscuelaPequena(*x);
  TConexion& c = x->ListaConexiones[1];
  c.Filas = 1;
  c.Columnas = 2;
  c.Matriz = std::make_unique<TCeldaConex[]>(std::size_t(c.Filas + 1) * std::size_t(c.Columnas) + 1);
  for (std::size_t i = 0; i < 5; ++i) IniciarCeldaConex(c.Matriz[i]);
  TCeldaConex& celda = c.Matriz[0];
  celda.IndAsig = 0;
  celda.Duracion = 2;
  celda.LongBloque = 1;
  celda.Inicio = x->ListaSesiones[0].Inicio;
  celda.IndSesion = 0;
  std::string antes, ahora;
  ASSERT_TRUE(ImagenSignificado(*x, antes));
  celda.Inicio = celda.Inicio >= 0 ? -1 : 4;
  celda.IndSesion = 3;
  ASSERT_TRUE(ImagenSignificado(*x, ahora));
  EXPECT_EQ(ahora, antes);
  celda.IndAsig = 1;
  ASSERT_TRUE(ImagenSignificado(*x, ahora));
  EXPECT_NE(ahora, antes);
}

TEST_F(Sesion, CommandStopsWhenTheSaveDidNotHappen) {
  fs::path p = Golden();
  ASSERT_TRUE(s->AbrirArchivo(p));
  m->DatosModificados = 1;
  // The data set's folder is gone: the save fails and the open stops.
  fs::path otro = Golden("OTRO.DAT");
  fs::remove_all(dir / "datos");
  fs::create_directories(dir / "otra");
  fs::path otroMovido = dir / "otra" / "OTRO.DAT";
  test::writeFileBytes(otroMovido, prueba::GoldenO());
  h.respuestas = {Respuesta::Si};
  h.abrir = otroMovido;
  EXPECT_FALSE(s->Abrir());
  EXPECT_EQ(s->ArchivoDatos(), p);
  EXPECT_EQ(m->DatosModificados, 1);
  const std::string horario = p.string();
  EXPECT_EQ(h.mensajes.back(), "Imposible abrir archivo.\nArchivo: " + horario +
                                   "\nMotivo: No se puede escribir en la carpeta de \"" + horario + "\": no existe");
  (void)otro;
}

// A save that cannot happen says why under the one message, one reason per
// cause, and leaves the target and the data set's state as they were.
TEST_F(Sesion, AFailedSaveSaysWhatFailed) {
  ASSERT_TRUE(s->AbrirArchivo(Golden()));
  fs::create_directories(dir / "datos" / "CARPETA.DAT");
  test::writeFileBytes(dir / "datos" / "SOLO.DAT", "protegido");
  fs::permissions(dir / "datos" / "SOLO.DAT", fs::perms::owner_read | fs::perms::group_read);
  struct Caso {
    fs::path destino;
    std::string motivo;
  } casos[] = {
      {dir / "datos" / "CARPETA.DAT", "es una carpeta"},
      {dir / "datos" / "SOLO.DAT", "es de solo lectura"},
      {dir / "no" / "A.DAT", "no existe"},
      {dir / "datos" / "SOLO.DAT" / "A.DAT", "una parte de la ruta no es una carpeta"},
  };
  for (const auto& caso : casos) {
    m->DatosModificados = 1;
    EXPECT_EQ(s->SalvarDatos(&caso.destino), 0) << caso.destino;
    const std::string& texto = h.mensajes.back();
    EXPECT_EQ(texto.rfind("Imposible abrir archivo.\nArchivo: " + caso.destino.string() + "\nMotivo: ", 0), 0u)
        << texto;
    EXPECT_EQ(texto.substr(texto.size() - caso.motivo.size()), caso.motivo) << texto;
    EXPECT_EQ(m->DatosModificados, 1);
  }
  EXPECT_EQ(test::readFileBytes(dir / "datos" / "SOLO.DAT"), "protegido");
  EXPECT_TRUE(fs::is_directory(dir / "datos" / "CARPETA.DAT"));
}

// Opening what is not a regular file, or a file larger than any data set,
// is refused at once with the reason, and changes nothing.
TEST_F(Sesion, OpeningAPipeADeviceOrAnOversizedFileIsRefused) {
  const fs::path p = Golden();
  ASSERT_TRUE(s->AbrirArchivo(p));
  ASSERT_EQ(::mkfifo((dir / "datos" / "TUBO.DAT").c_str(), 0600), 0);
  fs::create_directories(dir / "datos" / "CARPETA.DAT");
  { std::ofstream f(dir / "datos" / "ENORME.DAT"); }
  fs::resize_file(dir / "datos" / "ENORME.DAT", TamMaximoArchivoDatos() + 1);
  struct Caso {
    fs::path ruta;
    std::string mensaje;
  } casos[] = {
      {dir / "datos" / "TUBO.DAT", "Imposible abrir archivo."},
      {"/dev/zero", "Imposible abrir archivo."},
      {dir / "datos" / "CARPETA.DAT", "Imposible abrir archivo."},
      {dir / "datos" / "ENORME.DAT", "Este archivo no cabe en la memoria."},
  };
  for (const auto& caso : casos) {
    h.llamadas.clear();
    EXPECT_EQ(s->Leer(caso.ruta), 0) << caso.ruta;
    EXPECT_EQ(h.mensajes.back().rfind(caso.mensaje + "\nArchivo: " + caso.ruta.string() + "\nMotivo: ", 0), 0u)
        << h.mensajes.back();
    EXPECT_TRUE(h.llamadas.empty()) << caso.ruta;
    EXPECT_EQ(s->ArchivoDatos(), p);
    EXPECT_EQ(m->NumAsig, 2);
  }
  // The same reader the commands use.
  auto otro = NuevoModelo();
  ASSERT_TRUE(otro);
  EXPECT_EQ(LeerArchivoDatos("/dev/zero", *otro).fallo, FalloLectura::NoAbre);
  EXPECT_EQ(LeerArchivoDatos(dir / "datos" / "ENORME.DAT", *otro).fallo, FalloLectura::NoCabe);
  // The largest data set the capacities allow fits under the limit.
  EXPECT_GE(TamMaximoArchivoDatos(), 1000u * 101 * 281 * 24);
}

TEST_F(Sesion, DecliningTheAnonimoQuestionStopsTheCommand) {
  fs::create_directories(dir / "datos");
  IniFile(dir / "prog" / "Vardewin.ini").writeString("Path", "Path", (dir / "datos").string());
  ASSERT_TRUE(s->Nuevo());
  EXPECT_EQ(s->ArchivoDatos(), dir / "datos" / "anonimo.dat");
  EXPECT_EQ(h.mensajes.back(), "Se ha habilitado espacio para un nuevo conjunto de datos. Su nombre es 'ANONIMO.DAT'");
  EXPECT_EQ(m->Dias, 5);
  EXPECT_EQ(m->HaySolucion, 1);
  m->DatosModificados = 1;
  h.respuestas = {Respuesta::Si, Respuesta::No};  // save? yes; keep the name ANONIMO? no
  h.abrir = Golden();
  EXPECT_FALSE(s->Abrir());
  EXPECT_EQ(h.preguntas.back(), "Es recomendable guardar el archivo con un nombre distinto de ANONIMO. ¿Salvar?");
  EXPECT_FALSE(fs::exists(dir / "datos" / "anonimo.dat"));
  EXPECT_EQ(m->NumAsig, 0);
  // The save command of a data set called ANONIMO asks for a name.
  h.guardar = dir / "datos" / "nuevo.txt";
  EXPECT_TRUE(s->Guardar());
  EXPECT_EQ(s->ArchivoDatos(), dir / "datos" / "nuevo.DAT");
  EXPECT_TRUE(fs::exists(dir / "datos" / "nuevo.DAT"));
  EXPECT_EQ(m->DatosModificados, 0);
}

// "Sí" to saving under a name other than ANONIMO asks for that name; the
// data set is saved under it, never as anonimo.dat.
TEST_F(Sesion, YesToAnotherNameThanAnonimoAsksForIt) {
  fs::create_directories(dir / "datos");
  IniFile(dir / "prog" / "Vardewin.ini").writeString("Path", "Path", (dir / "datos").string());
  ASSERT_TRUE(s->Nuevo());
  m->DatosModificados = 1;
  h.respuestas = {Respuesta::Si, Respuesta::Si};  // save? yes; another name than ANONIMO? yes
  h.guardar = dir / "datos" / "curso.DAT";
  h.abrir = Golden();
  EXPECT_TRUE(s->Abrir());
  EXPECT_FALSE(fs::exists(dir / "datos" / "anonimo.dat"));
  EXPECT_TRUE(fs::exists(dir / "datos" / "curso.DAT"));
  // The name chosen is taken as it is, ANONIMO too: no second question.
  ASSERT_TRUE(s->Nuevo());
  m->DatosModificados = 1;
  h.respuestas = {Respuesta::Si};
  const std::size_t preguntas = h.preguntas.size();
  EXPECT_TRUE(s->GuardarComoArchivo(dir / "datos" / "anonimo.dat"));
  EXPECT_EQ(h.preguntas.size(), preguntas);
  EXPECT_TRUE(fs::exists(dir / "datos" / "anonimo.dat"));
}

TEST_F(Sesion, SaveAsKeepsTheOldNameWhenTheWriteFails) {
  fs::path p = Golden();
  ASSERT_TRUE(s->AbrirArchivo(p));
  m->DatosModificados = 1;
  EXPECT_FALSE(s->GuardarComoArchivo(dir / "no" / "existe" / "X.DAT"));
  EXPECT_EQ(s->ArchivoDatos(), p);
  EXPECT_EQ(s->CarpetaDatos(), dir / "datos");
  EXPECT_EQ(m->DatosModificados, 1);
  // A successful save as takes the new name and remembers its folder;
  // the comments file of the old name is left alone.
  test::writeFileBytes(dir / "datos" / "HORARIO.KOM", std::string(14, ' '));
  fs::create_directories(dir / "nueva");
  ASSERT_TRUE(s->GuardarComoArchivo(dir / "nueva" / "Copia.dat"));
  EXPECT_EQ(s->ArchivoDatos(), dir / "nueva" / "Copia.dat");
  EXPECT_EQ(s->CarpetaDatosIni(), dir / "nueva");
  EXPECT_EQ(m->DatosModificados, 0);
  EXPECT_TRUE(fs::exists(dir / "datos" / "HORARIO.KOM"));
  EXPECT_TRUE(fs::exists(dir / "nueva" / "Copia.CFG"));
}

TEST_F(Sesion, RecentFilesAreAPlainMostRecentList) {
  std::vector<fs::path> p;
  for (const char* n : {"A.DAT", "B.DAT", "C.DAT"}) p.push_back(Golden(n));
  for (const auto& x : p) ASSERT_TRUE(s->AbrirArchivo(x));
  ASSERT_TRUE(s->AbrirReciente("&" + p[1].string()));
  ASSERT_TRUE(s->AbrirArchivo(p[1]));
  EXPECT_EQ(s->Historia(), (std::vector<std::string>{p[1].string(), p[2].string(), p[0].string()}));
  // A refused file does not enter the list.
  test::writeFileBytes(dir / "datos" / "MAL.DAT", "nada");
  EXPECT_FALSE(s->AbrirArchivo(dir / "datos" / "MAL.DAT"));
  EXPECT_EQ(s->Historia().size(), 3u);
  // An entry is found whatever the letter case of its name on disk.
  std::string minus = (dir / "datos" / "a.dat").string();
  ASSERT_TRUE(s->AbrirReciente(minus));
  EXPECT_EQ(s->ArchivoDatos(), p[0]);
}

TEST_F(Sesion, RecentFilesSurviveTheProgramSettingsFile) {
  ASSERT_TRUE(s->AbrirArchivo(Golden("A.DAT")));
  ASSERT_TRUE(s->AbrirArchivo(Golden("B.DAT")));
  ASSERT_TRUE(s->SalvarConfigPrograma());
  EXPECT_EQ(fs::file_size(dir / "prog" / "VARDEWIN.CFG"), TAM_CONFIG_PROGRAMA);
  Configuracion otra;
  Anfitrion h2;
  SesionArchivos s2(*m, otra, h2, dir / "prog");
  s2.LeerConfigPrograma();
  EXPECT_EQ(s2.Historia(), s->Historia());
}

TEST_F(Sesion, SettingsTravelWithTheDataSet) {
  fs::path p = Golden();
  ASSERT_TRUE(s->AbrirArchivo(p));
  config.NombreRespaldo = "MIO";
  config.ConfCelda[VistaProfe].AnchoCelda = 123;
  ASSERT_EQ(s->SalvarDatos(), 1);
  EXPECT_EQ(fs::file_size(dir / "datos" / "HORARIO.CFG"), TAM_CONFIG_DATOS);
  config.NombreRespaldo = "OTRO";
  config.ConfCelda[VistaProfe].AnchoCelda = 1;
  config.Idioma = "Galego";
  ASSERT_TRUE(s->AbrirArchivo(p));
  EXPECT_EQ(config.NombreRespaldo, "MIO");
  EXPECT_EQ(config.ConfCelda[VistaProfe].AnchoCelda, 123);
  EXPECT_EQ(config.Idioma, "Galego");  // the program's own
  // A data set without settings keeps those of the one before.
  fs::path q = Golden("SIN.DAT");
  config.NombreRespaldo = "PREVIO";
  ASSERT_TRUE(s->AbrirArchivo(q));
  EXPECT_EQ(config.NombreRespaldo, "PREVIO");
}

// Print values no sheet can use, stored in the data set's settings (by hand,
// or by a program that took them), are named on opening and printed with
// their defaults; the file keeps them until the data set is saved.
TEST_F(Sesion, OpeningNamesStoredPrintValuesNoSheetCanUse) {
  fs::path p = Golden();
  Configuracion escrita;
  ConfCeldasPorDefecto(escrita, escrita.Horas);
  escrita.ConfCelda[VistaProfe].AnchoPapel = std::numeric_limits<float>::infinity();
  escrita.ConfCelda[VistaGrupo].MargenIzquierda = -30.f;
  const std::string bytes = SerializarConfig(escrita, 2);
  test::writeFileBytes(RutaConfigDatos(p), bytes);
  ASSERT_TRUE(s->AbrirArchivo(p));
  EXPECT_EQ(config.ConfCelda[VistaProfe].AnchoPapel, 210.f);
  EXPECT_EQ(config.ConfCelda[VistaGrupo].MargenIzquierda, 10.f);
  ASSERT_FALSE(h.mensajes.empty());
  const std::string& aviso = h.mensajes.back();
  for (const char* parte : {"HORARIO.CFG", "horario de un profesor, ancho del papel: «inf»",
                            "horario de un grupo, márgenes izquierdo y derecho: «-30 y 10»"})
    EXPECT_NE(aviso.find(parte), std::string::npos) << parte << "\n" << aviso;
  EXPECT_EQ(test::readFileBytes(RutaConfigDatos(p)), bytes);
}

TEST_F(Sesion, KeptStatesTakeTheFirstFreeNumber) {
  fs::path p = Golden();
  ASSERT_TRUE(s->AbrirArchivo(p));
  for (const char* n : {"HORARIO.V01", "horario.v02", "HORARIO.V04", "OTRO.V03", "HORARIO.DAT2"})
    test::writeFileBytes(dir / "datos" / n, "x");
  m->DatosModificados = 1;
  m->SolucionModificada = 1;
  ASSERT_TRUE(s->GuardarEstado());
  EXPECT_EQ(prueba::SinSemana(test::readFileBytes(dir / "datos" / "HORARIO.V03")), prueba::GoldenO());
  // Keeping a state is no save: the data set stays modified and current.
  EXPECT_EQ(m->DatosModificados, 1);
  EXPECT_EQ(m->SolucionModificada, 1);
  EXPECT_EQ(s->ArchivoDatos(), p);
  EXPECT_EQ(s->Historia().size(), 1u);
  ASSERT_TRUE(s->GuardarEstado());
  EXPECT_TRUE(fs::exists(dir / "datos" / "HORARIO.V05"));
  auto lineas = s->LineasEstados();
  EXPECT_EQ(lineas.size(), 5u);
  for (const auto& l : lineas) {
    EXPECT_EQ(l.size(), 2u + 3 + 10 + 2 + 8) << l;
    EXPECT_EQ(l.substr(2, 3), "   ");
  }
  s->BorrarEstados(-1);
  EXPECT_TRUE(s->LineasEstados().empty());
  EXPECT_TRUE(fs::exists(dir / "datos" / "OTRO.V03"));
  ASSERT_TRUE(s->GuardarEstado());
  EXPECT_TRUE(fs::exists(dir / "datos" / "HORARIO.V01"));
}

TEST_F(Sesion, StateNumbersFromTheExtension) {
  fs::path p = dir / "datos" / "X.DAT";
  for (const char* n : {"X.V5", "x.v0", "X.V100", "X.VA", "X.W01"}) test::writeFileBytes(dir / "datos" / n, "x");
  std::vector<EstadoConservado> e;
  ASSERT_TRUE(ListarEstados(p, e));
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].numero, 5);
  EXPECT_EQ(NumeroDeLineaEstado(LineaEstado(e[0])), 5);
  EXPECT_EQ(PrimerEstadoLibre(dir / "nada" / "X.DAT"), -1);
}

TEST_F(Sesion, TheHundredthStateIsRefused) {
  fs::path p = Golden();
  ASSERT_TRUE(s->AbrirArchivo(p));
  for (int n = 1; n <= 99; ++n) {
    char e[16];
    std::snprintf(e, sizeof e, ".V%02d", n);
    test::writeFileBytes(dir / "datos" / ("HORARIO" + std::string(e)), "x");
  }
  EXPECT_FALSE(s->GuardarEstado());
  EXPECT_EQ(h.mensajes.back(), "Se ha alcanzado el límite de estados \\nDeben ser borrados algunos de los existentes");
  EXPECT_FALSE(fs::exists(dir / "datos" / "HORARIO.V100"));
}

TEST_F(Sesion, RestoredStateBecomesTheSaveTarget) {
  fs::path p = Golden();
  ASSERT_TRUE(s->AbrirArchivo(p));
  ASSERT_TRUE(s->GuardarEstado());
  ASSERT_TRUE(s->GuardarEstado());
  ASSERT_TRUE(s->GuardarEstado());
  EXPECT_FALSE(s->RecuperarEstado(7));  // missing: nothing happens
  EXPECT_EQ(s->ArchivoDatos(), p);
  ASSERT_TRUE(s->RecuperarEstado(3));
  EXPECT_EQ(s->ArchivoDatos(), dir / "datos" / "HORARIO.V03");
  EXPECT_EQ(s->NombreDatos(), "HORARIO");
  EXPECT_EQ(s->Historia().size(), 1u);
  m->ListaNomAsg[0].Pond = 9;
  m->DatosModificados = 1;
  ASSERT_TRUE(s->Guardar());
  EXPECT_NE(prueba::SinSemana(test::readFileBytes(dir / "datos" / "HORARIO.V03")), prueba::GoldenO());
  EXPECT_EQ(prueba::SinSemana(test::readFileBytes(p)), prueba::GoldenO());
  EXPECT_EQ(m->DatosModificados, 0);
}

// The backup name comes from the data set's settings file: a name with a
// folder, "..", or a link of the backup's name in the current folder never
// lead the backup out of that folder nor over another file.
TEST_F(Sesion, BackupStaysInTheCurrentFolderWhateverTheSettingsSay) {
  fs::path p = Golden();
  config.IntervaloRespaldo = 1;
  const fs::path fuera = dir / "fuera";
  fs::create_directories(fuera);
  test::writeFileBytes(dir / "victima.DAT", "ajeno");
  const std::string nombres[] = {"../fuera/x", (fuera / "abs").string(), "..", "", "RESPALDO"};
  int64_t ahora = 1000;
  for (const std::string& nombre : nombres) {
    ASSERT_TRUE(s->AbrirArchivo(p));
    config.NombreRespaldo = nombre;
    ASSERT_EQ(s->SalvarDatos(), 1);  // the name travels in the data set's settings file
    config.NombreRespaldo = "OTRO";
    ASSERT_TRUE(s->AbrirArchivo(p));
    fs::remove(dir / "prog" / "RESPALDO.DAT");
    if (nombre == "RESPALDO") fs::create_symlink(dir / "victima.DAT", dir / "prog" / "RESPALDO.DAT");
    h.ahora = ahora += 100;
    EXPECT_TRUE(s->CopiaAutomatica()) << nombre;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "prog" / "RESPALDO.DAT"))) << nombre;
    EXPECT_TRUE(fs::is_empty(fuera)) << nombre;
    EXPECT_EQ(test::readFileBytes(dir / "victima.DAT"), "ajeno") << nombre;
  }
}

TEST_F(Sesion, BackupAfterTheIntervalThroughTheClock) {
  fs::path p = Golden();
  config.IntervaloRespaldo = 1;
  // The clock started at 1000 when the controller was made.
  EXPECT_FALSE(s->CopiaAutomatica());  // same second as the start
  h.ahora = 1030;
  EXPECT_FALSE(s->CopiaAutomatica());  // no data set open
  ASSERT_TRUE(s->AbrirArchivo(p));
  m->DatosModificados = 1;
  h.ahora = 1060;
  EXPECT_FALSE(s->CopiaAutomatica());  // 60 seconds: not yet
  h.ahora = 1061;
  EXPECT_TRUE(s->CopiaAutomatica());
  const fs::path copia = dir / "prog" / "RESPALDO.DAT";
  EXPECT_EQ(prueba::SinSemana(test::readFileBytes(copia)), prueba::GoldenO());
  // A backup is no save: flags, file name and recent files stay.
  EXPECT_EQ(m->DatosModificados, 1);
  EXPECT_EQ(s->ArchivoDatos(), p);
  EXPECT_EQ(s->Historia(), std::vector<std::string>{p.string()});
  // Checked once a second.
  fs::remove(copia);
  h.ahora = 1122;
  EXPECT_TRUE(s->CopiaAutomatica());
  fs::remove(copia);
  EXPECT_FALSE(s->CopiaAutomatica());
  // While the generation window exists nothing is written, and the next
  // backup is due an interval later.
  h.generando = true;
  h.ahora = 1183;
  EXPECT_FALSE(s->CopiaAutomatica());
  EXPECT_FALSE(fs::exists(copia));
  h.generando = false;
  h.ahora = 1200;
  EXPECT_FALSE(s->CopiaAutomatica());
  h.ahora = 1244;
  EXPECT_TRUE(s->CopiaAutomatica());
  EXPECT_TRUE(fs::exists(copia));
}

// The backup's files are its own when its settings file names the data-set
// file beside it: a file put there since is not; a write stopped between the
// two files (here the settings file cannot be written) leaves them the
// backup's still, and the next write goes on over them.
TEST_F(Sesion, RespaldoSoloLoSuyoAunTrasUnaEscrituraCortada) {
  ASSERT_TRUE(s->AbrirArchivo(Golden()));
  const fs::path copia = dir / "prog" / "RESPALDO.DAT", ajustes = dir / "prog" / "RESPALDO.CFG";
  EXPECT_EQ(DuenoDeRespaldo(copia), DuenoRespaldo::Nadie);
  ASSERT_EQ(s->Respaldar(copia), 1);
  EXPECT_EQ(DuenoDeRespaldo(copia), DuenoRespaldo::Propio);
  // The settings file kept, the data set changed, its file written again
  // while the settings file is read-only.
  m->ListaNomAsg[0].Pond = 7;
  ::chmod(ajustes.c_str(), 0444);
  EXPECT_EQ(s->Respaldar(copia), -1);
  ::chmod(ajustes.c_str(), 0644);
  EXPECT_EQ(DuenoDeRespaldo(copia), DuenoRespaldo::Propio);
  ASSERT_EQ(s->Respaldar(copia), 1);
  EXPECT_EQ(h.mensajes.size(), 1u);  // the failed write, and nothing else
  // A school saved under the backup's name is not the backup's.
  test::writeFileBytes(copia, test::readFileBytes(Golden("OTRO.DAT")));
  EXPECT_EQ(DuenoDeRespaldo(copia), DuenoRespaldo::Ajeno);
  EXPECT_EQ(s->Respaldar(copia), 0);
}

TEST_F(Sesion, BackupNameFromTheSettings) {
  ASSERT_TRUE(s->AbrirArchivo(Golden()));
  config.NombreRespaldo = "COPIA";
  config.IntervaloRespaldo = 2;
  h.ahora = 1000 + 121;
  EXPECT_TRUE(s->CopiaAutomatica());
  EXPECT_TRUE(fs::exists(dir / "prog" / "COPIA.DAT"));
}

TEST_F(Sesion, OldDataSetAsksForItsSolution) {
  test::writeFileBytes(dir / "datos" / "VIEJO.DAT", test::readFileBytes(prueba::RutaFixture("dat/letra_4.dat")));
  std::string bin = test::readFileBytes(prueba::RutaFixture("legado/solucion_4.bin"));
  const std::string marca = "\n--T--\n";
  auto corte = bin.find(marca);
  test::writeFileBytes(dir / "datos" / "VIEJO.R01", bin.substr(0, corte));
  test::writeFileBytes(dir / "datos" / "VIEJO.T01", bin.substr(corte + marca.size()));
  // Declined: a new solution is built.
  ASSERT_TRUE(s->AbrirArchivo(dir / "datos" / "VIEJO.DAT"));
  EXPECT_EQ(h.llamadas.back(), "NuevaSolucion");
  // A file of another name is refused with its message.
  h.llamadas.clear();
  h.solucion = dir / "datos" / "OTRO.R01";
  ASSERT_TRUE(s->AbrirArchivo(dir / "datos" / "VIEJO.DAT"));
  EXPECT_EQ(h.mensajes.back(), "El nombre del fichero 'solución', debe ser el mismo que el del fichero 'datos'.");
  h.solucion = dir / "datos" / "VIEJO.X01";
  ASSERT_TRUE(s->AbrirArchivo(dir / "datos" / "VIEJO.DAT"));
  EXPECT_EQ(h.mensajes.back(), "La primera letra de la extensión debe ser 'R'");
  // The right one is read and placed.
  h.llamadas.clear();
  h.solucion = dir / "datos" / "VIEJO.R01";
  ASSERT_TRUE(s->AbrirArchivo(dir / "datos" / "VIEJO.DAT"));
  EXPECT_EQ(m->HaySolucion, 1);
  EXPECT_EQ(m->UltimaSesion, 2);
  EXPECT_EQ(m->ListaSesiones[1].Inicio, 14);
  EXPECT_EQ(m->NumTextosCelda, 2);
  EXPECT_EQ(std::count(h.llamadas.begin(), h.llamadas.end(), "NuevaSolucion"), 0);
  EXPECT_EQ(std::count(h.llamadas.begin(), h.llamadas.end(), "AbrirMarcoSoluc"), 1);
  // Saving writes it all in the current letter.
  ASSERT_EQ(s->SalvarDatos(), 1);
  EXPECT_EQ(test::readFileBytes(dir / "datos" / "VIEJO.DAT").substr(0, 13), "VARDES-VO.00E");
}

TEST_F(Sesion, DataFolderOfVardewinIni) {
  EXPECT_EQ(s->CarpetaDatosIni(), dir / "prog");
  fs::create_directories(dir / "raiz" / "DATOS");
  setenv("VARDES_ROOT", (dir / "raiz").c_str(), 1);
  IniFile(dir / "prog" / "Vardewin.ini").writeString("Path", "Path", "C:\\datos");
  EXPECT_EQ(s->CarpetaDatosIni(), dir / "raiz" / "DATOS");
  unsetenv("VARDES_ROOT");
  ASSERT_TRUE(s->AbrirArchivo(Golden()));
  EXPECT_EQ(IniFile(dir / "prog" / "Vardewin.ini").readString("path", "PATH", ""), (dir / "datos").string());
}

// --- a data set and its settings written as one unit -------------------------

// A school's files under X.DAT (its settings naming its first day
// "LUNES-A"), and another school open (its own "LUNES-B") about to be
// written over them by each writer of a data set, the program killed after
// each step of the write, or a file it cannot replace. Opened on its own
// afterwards, X.DAT shows either the old school with its settings, or the
// new one with its own, or (killed between the two files) the old data set
// with the new settings, which are its file's own now: never the defaults,
// and never a word about them.
class CopiaReabreIgual : public Sesion {
 protected:
  enum class Previos { DeOtroPrograma, Marcados, Ninguno };
  struct Lectura {
    std::string datos, dia;
    bool avisado = false;
  };
  // The data-set file read on its own by a new session, as the window opens
  // it: its bytes, its first day's name, whether the open warned.
  Lectura LeerSolo(const fs::path& archivo) {
    Lectura l;
    l.datos = test::readFileBytes(archivo);
    // Another program folder: the file does not become a recent one here.
    const fs::path programa = dir / "otro programa";
    fs::create_directories(programa);
    auto otro = NuevoModelo();
    Configuracion c;
    Anfitrion a;
    a.carpeta = programa;
    SesionArchivos sesion(*otro, c, a, programa);
    EXPECT_TRUE(sesion.AbrirArchivo(archivo));
    l.dia = std::string(text::fieldView(c.NombresDias[0]));
    for (const std::string& t : a.mensajes) l.avisado = l.avisado || t.find("ajustes") != std::string::npos;
    return l;
  }
  static Configuracion Dias(const char* lunes) {
    Configuracion c;
    text::copyToField(c.NombresDias[0], lunes);
    return c;
  }
  // The school whose files `archivo` gets first: the golden data set with
  // "LUNES-A", its settings written by an older program (without a mark),
  // by this one, or none.
  void EscribirViejo(const fs::path& archivo, Previos previos) {
    test::writeFileBytes(archivo, prueba::GoldenO());
    const fs::path cfg = RutaConfigDeArchivo(archivo);
    fs::remove(cfg);
    if (previos == Previos::DeOtroPrograma) {
      ASSERT_TRUE(SalvarConfig(Dias("LUNES-A"), 2, cfg));
    }
    if (previos == Previos::Marcados) {
      auto a = NuevoModelo();
      ASSERT_EQ(LeerArchivoDatos(archivo, *a).fallo, FalloLectura::Ninguno);
      const Configuracion c = Dias("LUNES-A");
      ASSERT_TRUE(EscribirConjuntoDatos(*a, &c, archivo));
    }
  }
  // The session on the new school: B.DAT with "LUNES-B", a weight changed
  // since it was read.
  void AbrirNuevo() {
    const fs::path b = Golden("B.DAT");
    ASSERT_TRUE(SalvarConfig(Dias("LUNES-B"), 2, RutaConfigDeArchivo(b)));
    ASSERT_TRUE(s->AbrirArchivo(b));
    m->ListaNomAsg[0].Pond = 7;
  }
  // Runs `escribir` in a child process that ends, as a killed program does,
  // right after step `paso` of the data set's write (0: before it starts).
  static void MuereTrasPaso(int paso, const std::function<void()>& escribir) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      TrasPasoEscrituraConjunto = [paso](int n) {
        if (n == paso) ::_exit(0);
      };
      if (paso > 0) escribir();
      ::_exit(0);
    }
    int estado = 0;
    ::waitpid(pid, &estado, 0);
  }
};

TEST_F(CopiaReabreIgual, CadaEscritorCortadoEnCadaPasoDejaUnConjuntoQueSeReconoce) {
  struct Escritor {
    const char* nombre;
    std::function<fs::path()> destino;  // prepares the old files, returns them
    std::function<void(const fs::path&)> escribir;
  };
  const fs::path x = dir / "datos" / "X.DAT", respaldo = dir / "prog" / "RESPALDO.DAT";
  const std::vector<Escritor> escritores = {
      {"Salvar datos como", [&] { return x; },
       [&](const fs::path& d) {
         h.respuestas = {Respuesta::Si};
         s->GuardarComoArchivo(d);
       }},
      {"vardes-gen -o, vardes-dat resave", [&] { return x; },
       [&](const fs::path& d) { EscribirCopiaDeArchivo(*m, dir / "datos" / "B.DAT", d); }},
      {"copia de seguridad",
       [&] {
         // The backup's own files hold the old school.
         EXPECT_TRUE(s->AbrirArchivo(x));
         EXPECT_EQ(s->Respaldar(respaldo), 1);
         EXPECT_EQ(DuenoDeRespaldo(respaldo), DuenoRespaldo::Propio);
         return respaldo;
       },
       [&](const fs::path& d) { s->Respaldar(d); }},
  };
  for (const Escritor& e : escritores)
    for (const Previos previos : {Previos::DeOtroPrograma, Previos::Marcados, Previos::Ninguno}) {
      if (std::string(e.nombre) == "copia de seguridad" && previos == Previos::Ninguno) continue;
      for (int paso = 0; paso <= 5; ++paso) {
        SCOPED_TRACE(std::string(e.nombre) + ", settings before " + std::to_string(int(previos)) + ", killed after " +
                     std::to_string(paso));
        EscribirViejo(x, previos);
        if (HasFatalFailure()) return;
        const fs::path destino = e.destino();
        const Lectura antes = LeerSolo(destino);
        ASSERT_EQ(antes.dia == "LUNES-A", previos != Previos::Ninguno);
        AbrirNuevo();
        if (HasFatalFailure()) return;
        std::string nuevos;
        const SemanaDatos semana = SemanaDeEscritura(*m, &config);
        ASSERT_TRUE(SerializarDatos(*m, nuevos, nullptr, &semana));
        // Step 5: the write runs to its end.
        MuereTrasPaso(paso, [&] { e.escribir(destino); });
        if (destino == respaldo) {
          EXPECT_EQ(DuenoDeRespaldo(destino), DuenoRespaldo::Propio);
        }
        const Lectura l = LeerSolo(destino);
        if (paso <= 2) {
          EXPECT_TRUE(l.datos == antes.datos) << "the data set changed";
          EXPECT_EQ(l.dia, antes.dia);
          EXPECT_FALSE(l.avisado);
        } else if (paso == 3) {
          EXPECT_TRUE(l.datos == antes.datos) << "the data set changed";
          EXPECT_EQ(l.dia, "LUNES-B");
          EXPECT_FALSE(l.avisado);
        } else {
          EXPECT_TRUE(l.datos == nuevos) << "the new data set is not there";
          EXPECT_EQ(l.dia, "LUNES-B");
          EXPECT_FALSE(l.avisado);
        }
      }
    }
}

// A school saved again with its settings as they were (only its data
// changed), the program killed between the settings and the data set: the
// data set there opens with its own settings, without a word, as it does
// once the write ends.
TEST_F(CopiaReabreIgual, UnaEscrituraCortadaConLosMismosAjustesLosConserva) {
  struct Escritor {
    const char* nombre;
    std::function<fs::path()> preparar;  // the school's files there, returned
    std::function<void(const fs::path&)> escribir;
  };
  const fs::path x = dir / "datos" / "X.DAT", y = dir / "datos" / "Y.DAT";
  const std::vector<Escritor> escritores = {
      {"Salvar datos",
       [&] {
         // Saved once by the program itself, as every save after the first.
         EXPECT_TRUE(s->AbrirArchivo(x));
         m->ListaNomAsg[0].Pond = 5;
         EXPECT_TRUE(s->Guardar());
         return x;
       },
       [&](const fs::path&) { s->Guardar(); }},
      {"vardes-gen -o, vardes-dat resave over its last copy",
       [&] {
         EXPECT_TRUE(s->AbrirArchivo(x));
         EXPECT_TRUE(EscribirCopiaDeArchivo(*m, x, y));
         return y;
       },
       [&](const fs::path& d) { EscribirCopiaDeArchivo(*m, x, d); }},
  };
  for (const Escritor& e : escritores)
    for (int paso = 3; paso <= 5; ++paso) {
      SCOPED_TRACE(std::string(e.nombre) + ", killed after " + std::to_string(paso));
      EscribirViejo(x, Previos::Marcados);
      if (HasFatalFailure()) return;
      const fs::path destino = e.preparar();
      const Lectura antes = LeerSolo(destino);
      ASSERT_EQ(antes.dia, "LUNES-A");
      m->ListaNomAsg[0].Pond = static_cast<int8_t>(m->ListaNomAsg[0].Pond + 1);
      std::string nuevos;
      const SemanaDatos semana = SemanaDeEscritura(*m, &config);
      ASSERT_TRUE(SerializarDatos(*m, nuevos, nullptr, &semana));
      MuereTrasPaso(paso, [&] { e.escribir(destino); });
      const Lectura l = LeerSolo(destino);
      EXPECT_TRUE(l.datos == (paso == 3 ? antes.datos : nuevos)) << "not the data set of the step";
      EXPECT_EQ(l.dia, "LUNES-A");
      EXPECT_FALSE(l.avisado);
    }
}

// A write that fails before both files are in place (the settings file or
// the data-set file read-only) changes neither.
TEST_F(CopiaReabreIgual, UnaEscrituraQueFallaNoCambiaNinguno) {
  const fs::path x = dir / "datos" / "X.DAT", cfg = dir / "datos" / "X.CFG";
  for (const fs::path& soloLectura : {cfg, x}) {
    SCOPED_TRACE(soloLectura.filename().string());
    EscribirViejo(x, Previos::DeOtroPrograma);
    AbrirNuevo();
    const std::string dat = test::readFileBytes(x), ajustes = test::readFileBytes(cfg);
    ::chmod(soloLectura.c_str(), 0444);
    std::string error;
    const Configuracion c = Dias("LUNES-B");
    EXPECT_FALSE(EscribirConjuntoDatos(*m, &c, x, &error));
    EXPECT_NE(error.find(soloLectura.filename().string()), std::string::npos) << error;
    ::chmod(soloLectura.c_str(), 0644);
    EXPECT_TRUE(test::readFileBytes(x) == dat) << "the data set was written";
    EXPECT_TRUE(test::readFileBytes(cfg) == ajustes) << "the settings were written";
  }
}

}  // namespace
}  // namespace vardes
