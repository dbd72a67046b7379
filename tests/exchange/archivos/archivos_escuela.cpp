#include "tests/exchange/archivos/archivos_escuela.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>

#include "core/archivo_datos.h"
#include "core/conjunto_datos.h"
#include "core/nombres_dias.h"
#include "core/preparacion.h"
#include "core/semana.h"
#include "core/sesion_archivos.h"
#include "exchange/fundir.h"
#include "platform/files.h"
#include "platform/text.h"
#include "setup/estructura.h"
#include "testing/escuela_factible.h"
#include "tests/support/programa.h"

namespace vardes::archivos {

namespace {

// The windows of a session: every question answered Yes, messages kept.
struct Anfitrion : AnfitrionArchivos {
  std::vector<std::string> mensajes, preguntas;
  Respuesta respuesta = Respuesta::Si;
  fs::path carpeta;
  std::string Traducir(const char*, const char* defecto) override { return defecto; }
  void Mensaje(TituloMensaje, IconoMensaje, const std::string& t) override { mensajes.push_back(t); }
  Respuesta Preguntar(TituloMensaje, BotonesPregunta, const std::string& t) override {
    preguntas.push_back(t);
    return respuesta;
  }
  fs::path CarpetaActual() override { return carpeta; }
};

// A session of the file commands in a program folder of its own.
struct Sesion {
  Sesion(const Sesion&) = delete;
  Sesion& operator=(const Sesion&) = delete;
  explicit Sesion(const fs::path& programa) : m(NuevoModelo()) {
    if (!m) throw std::runtime_error("sin memoria para el modelo");
    fs::create_directories(programa);
    h.carpeta = programa;
    s = std::make_unique<SesionArchivos>(*m, config, h, programa);
  }
  std::unique_ptr<Modelo> m;
  Configuracion config;
  Anfitrion h;
  std::unique_ptr<SesionArchivos> s;
};

// The session of a program folder, made once: a model is slow to make, and
// each read replaces everything of the data set before (what the product
// promises, and so what the tests see).
Sesion& SesionDe(const fs::path& programa) {
  static std::map<fs::path, std::unique_ptr<Sesion>> sesiones;
  auto& s = sesiones[programa];
  if (!s) s = std::make_unique<Sesion>(programa);
  s->h.mensajes.clear();
  s->h.preguntas.clear();
  s->h.respuesta = Respuesta::Si;
  return *s;
}

template <std::size_t N>
std::string Campo(const char (&c)[N]) {
  return std::string(text::fieldView(c));
}

// A change a user makes in an open school: the first day renamed, one
// weight of the data changed.
void Cambiar(Sesion& se, const std::string& lunes) {
  text::copyToField(se.config.NombresDias[0], lunes);
  // Weights run from 1 to 5.
  if (se.m->NumNomAsg > 0) se.m->ListaNomAsg[0].Pond = static_cast<int8_t>(se.m->ListaNomAsg[0].Pond % 5 + 1);
  se.m->DatosModificados = 1;
}

uint64_t Huella(const std::string& b) {
  uint64_t h = 14695981039346656037ull;
  for (const char c : b) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h ^ b.size();
}

std::string Leer(const fs::path& p) {
  std::string b;
  files::readFile(p, b);
  return b;
}

void Escribir(const fs::path& p, const std::string& b) {
  std::string error;
  if (!files::writeFileAtomic(p, b, &error)) throw std::runtime_error(error);
}

bool Existe(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// The settings files of a folder, by name.
std::vector<std::string> ArchivosCfg(const fs::path& carpeta) {
  std::vector<std::string> v;
  std::error_code ec;
  for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec))
    if (text::equalsNoCase1252(it->path().extension().string(), ".CFG")) v.push_back(it->path().filename().string());
  return v;
}

}  // namespace

void MarcarAjustes(Configuracion& c, const std::string& marca) {
  for (int d = 0; d < 7; ++d) {
    char nombre[LON_NOMBRE_DIA];
    NombreDiaPorDefecto(nombre, d);
    text::copyToField(c.NombresDias[d], (marca + "-" + Campo(nombre)).substr(0, LON_NOMBRE_DIA - 1));
  }
  for (int f = 0; f < NUM_TEXTOS_HORAS; f += 2)
    text::copyToField(c.TextosHoras[f].Etiqueta, (marca + " h" + std::to_string(f / 2 + 1)).substr(0, 20));
  text::copyToField(c.TitulosImpresion[TituloProfesor], ("DOCENTE " + marca).substr(0, LON_TITULO_IMPRESION - 1));
  text::copyToField(c.TextosCeldas[0][0], marca.substr(0, LON_TEXTO_CELDA_CONF - 1));
  c.ConfCelda[VistaProfe].AltoCelda = 31;
  c.ConfCelda[VistaGrupo].Lineas = 3;
}

void EscribirEscuela(const fs::path& dat, const std::string& marca, uint32_t semilla, int dias, int horas) {
  sintetica::OpcionesEscuela o = sintetica::OpcionesPorSesiones(60, dias * horas * 2 / 3);
  o.Semilla = semilla;
  o.Dias = dias;
  o.Horas = horas;
  auto m = sintetica::EscuelaFactible(o);
  std::string error;
  Configuracion c;
  AjustesDeDatosPorDefecto(c, horas);
  MarcarAjustes(c, marca);
  const bool escrito =
      marca.empty() ? EscribirArchivoDatos(*m, dat, &error) : EscribirConjuntoDatos(*m, &c, dat, &error);
  if (!escrito) throw std::runtime_error(dat.string() + ": " + error);
}

namespace {

// The day names and hour labels `c` shows a week of `dias` days and `horas`
// hours with, and the weekday and identity of each.
void TextosDeSemana(Apertura& a, const Configuracion& c, int dias, int horas) {
  const std::array<int, 7> semana = DiasDeLaSemana(c, dias);
  for (int d = 0; d < dias && d < 7; ++d) {
    a.dias.push_back(text::cp1252ToUtf8(Campo(c.NombresDias[d])));
    a.diasSemana.push_back(semana[static_cast<std::size_t>(d)]);
  }
  for (int h = 0; h < horas && h < NUM_HORAS_CONF; ++h) {
    a.horas.push_back(text::cp1252ToUtf8(Campo(c.TextosHoras[2 * h].Etiqueta)));
    a.identHoras.push_back(IdentHora(c, h));
  }
}

}  // namespace

Apertura AbrirComoVentana(const fs::path& dat, const fs::path& programa) {
  Apertura a;
  a.datos = Leer(dat);
  Sesion& se = SesionDe(programa);
  if (const fs::path cfg = RutaConfigDeArchivo(dat); fs::is_regular_file(cfg)) a.cfg = Leer(cfg);
  a.abierto = se.s->Leer(dat) == 1;
  a.imagen = ImagenAjustesDeDatos(se.config);
  a.dia0 = text::cp1252ToUtf8(Campo(se.config.NombresDias[0]));
  if (a.abierto) TextosDeSemana(a, se.config, se.m->Dias, se.m->Horas);
  a.mensajes = se.h.mensajes;
  a.preguntas = se.h.preguntas;
  return a;
}

namespace {

// What a settings file gives each place of the week (its own days first)
// and each hour: the weekday and name, the identity and label (UTF-8).
struct TextosDeAjustes {
  int dias = 7;
  std::array<int, 7> semana{};
  std::array<std::string, 7> nombres;
  std::array<int, NUM_HORAS_CONF> idents{};
  std::array<std::string, NUM_HORAS_CONF> etiquetas;
};

std::optional<TextosDeAjustes> DeAjustes(const std::string& bytes) {
  // Over the defaults a data set's settings are read over: a file cut short
  // leaves the rest at them.
  Configuracion c;
  AjustesDeDatosPorDefecto(c, c.Horas);
  if (bytes.empty() || !AplicarBytesConfig(c, bytes, 2)) return std::nullopt;
  TextosDeAjustes t;
  t.dias = std::clamp<int>(c.Dias, 0, 7);
  // Its own days read as a week of their number reads them, the places
  // past it as the seven.
  t.semana = DiasDeLaSemana(c, 7);
  const std::array<int, 7> propios = DiasDeLaSemana(c, t.dias);
  std::copy(propios.begin(), propios.begin() + t.dias, t.semana.begin());
  for (int d = 0; d < 7; ++d) t.nombres[static_cast<std::size_t>(d)] = text::cp1252ToUtf8(Campo(c.NombresDias[d]));
  for (int h = 0; h < NUM_HORAS_CONF; ++h) {
    t.idents[static_cast<std::size_t>(h)] = IdentHora(c, h);
    t.etiquetas[static_cast<std::size_t>(h)] = text::cp1252ToUtf8(Campo(c.TextosHoras[2 * h].Etiqueta));
  }
  return t;
}

// The name the settings give weekday `w` shown at place `pos` (the
// `otro`-th day of that weekday there, from 0: days that are no weekday go
// in order), and the label they give the hour of identity `ident` shown at
// hour `pos`: those of its place in the settings (their own week first),
// its defaults where they have none. A label still at the default of its
// place numbers the place it is shown at.
std::string NombreEsperado(const std::optional<TextosDeAjustes>& t, int w, int pos, int otro) {
  if (t)
    for (int vuelta = 0; vuelta < 2; ++vuelta)
      for (int q = vuelta == 0 ? 0 : t->dias; q < (vuelta == 0 ? t->dias : 7); ++q)
        if (t->semana[static_cast<std::size_t>(q)] == w && otro-- == 0) return t->nombres[static_cast<std::size_t>(q)];
  return text::cp1252ToUtf8(NombreDeDia(w, pos));
}
std::string EtiquetaEsperada(const std::optional<TextosDeAjustes>& t, int ident, int pos) {
  const std::string defecto = text::cp1252ToUtf8(Campo(TextoHoraPorDefecto(2 * pos).Etiqueta));
  if (t)
    for (int q = 0; q < NUM_HORAS_CONF; ++q)
      if (t->idents[static_cast<std::size_t>(q)] == ident) {
        const std::string& e = t->etiquetas[static_cast<std::size_t>(q)];
        return e == text::cp1252ToUtf8(Campo(TextoHoraPorDefecto(2 * q).Etiqueta)) ? defecto : e;
      }
  return defecto;
}

}  // namespace

std::string SemanaMostrada(const Apertura& a, const std::vector<int>& dias, const std::vector<int>& idents,
                           const std::vector<std::string>& cfgs) {
  auto lista = [](const std::vector<int>& v) {
    std::string t;
    for (const int x : v) t += (t.empty() ? "" : ",") + std::to_string(x);
    return t;
  };
  if (a.diasSemana != dias || a.identHoras != idents)
    return "se abre con la semana " + lista(a.diasSemana) + " / " + lista(a.identHoras) + " y sus datos tienen " +
           lista(dias) + " / " + lista(idents);
  std::vector<std::optional<TextosDeAjustes>> textos;
  for (const std::string& c : cfgs) textos.push_back(DeAjustes(c));
  for (std::size_t d = 0; d < a.dias.size(); ++d) {
    std::string esperados;
    bool bien = false;
    const int otro = static_cast<int>(std::count(dias.begin(), dias.begin() + static_cast<std::ptrdiff_t>(d), dias[d]));
    for (const auto& t : textos) {
      const std::string n = NombreEsperado(t, dias[d], static_cast<int>(d), otro);
      bien = bien || n == a.dias[d];
      esperados += (esperados.empty() ? "" : " o ") + n;
    }
    if (!bien) return "el día " + std::to_string(d + 1) + " se llama " + a.dias[d] + " y no " + esperados;
  }
  for (std::size_t h = 0; h < a.horas.size(); ++h) {
    std::string esperadas;
    bool bien = false;
    for (const auto& t : textos) {
      const std::string e = EtiquetaEsperada(t, idents[h], static_cast<int>(h));
      bien = bien || e == a.horas[h];
      esperadas += (esperadas.empty() ? "" : " o ") + e;
    }
    if (!bien) return "la hora " + std::to_string(h + 1) + " lleva " + a.horas[h] + " y no " + esperadas;
  }
  return {};
}

std::string ImagenPorDefecto(int horas) {
  Configuracion c;
  AjustesDeDatosPorDefecto(c, horas);
  HorasVistasDeDatos(c, horas, false);
  return ImagenAjustesDeDatos(c);
}

bool CambiarSemana(Modelo& m, Configuracion& c, int cual) {
  Preparacion p;
  TrabajoNumeracion t;
  switch (cual) {
    case 0:
      return setup::EliminarDia(m, p, t, 2, &c).Cambiado && setup::InsertarDia(m, p, t, 4, &c).Cambiado;
    case 1:
      return setup::InsertarHora(m, p, t, 0, &c).Cambiado && setup::EliminarHora(m, p, t, m.Horas - 1, &c).Cambiado;
    case 2:
      return setup::EliminarDia(m, p, t, 0, &c).Cambiado;
    case 3:
      return setup::InsertarDia(m, p, t, 0, &c).Cambiado;
    case 4:
      return setup::InsertarHora(m, p, t, m.Horas / 2, &c).Cambiado;
    case 5:
      return setup::EliminarHora(m, p, t, 0, &c).Cambiado;
    default:
      return false;
  }
}

const char* BinVardesGen() {
  return VARDES_GEN_BIN;
}
const char* BinVardesDat() {
  return VARDES_DAT_BIN;
}

int Ejecutar(const std::vector<std::string>& args, long matarEn, std::string* salida) {
  int tubo[2] = {-1, -1};
  if (salida && ::pipe(tubo) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int nulo = ::open("/dev/null", O_RDWR);
    ::dup2(salida ? tubo[1] : nulo, 1);
    ::dup2(salida ? tubo[1] : nulo, 2);
    if (salida) {
      ::close(tubo[0]);
      ::close(tubo[1]);
    }
    test::ejecutarMatandoEn(args, matarEn);
  }
  if (salida) {
    ::close(tubo[1]);
    char buf[4096];
    ssize_t n;
    while ((n = ::read(tubo[0], buf, sizeof buf)) > 0) salida->append(buf, static_cast<std::size_t>(n));
    ::close(tubo[0]);
  }
  int estado = 0;
  ::waitpid(pid, &estado, 0);
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : -WTERMSIG(estado);
}

// ---------------------------------------------------------------------------
// The writers.

std::vector<Escritor> Escritores() {
  // Every writer starts from the school ESCUELA.DAT with its own settings.
  auto escuela = [](const fs::path& dir) {
    EscribirEscuela(dir / "ESCUELA.DAT", "VIEJO", 1);
    return dir / "ESCUELA.DAT";
  };
  auto abierta = [](const fs::path& dir, const fs::path& dat) {
    Sesion* se = &SesionDe(dir.parent_path() / "programa");
    if (se->s->Leer(dat) != 1) throw std::runtime_error(dat.string() + " no se abre");
    return se;
  };
  std::vector<Escritor> v;
  v.push_back({"Salvar",
               escuela,
               [=](const fs::path& dir) -> std::function<void()> {
                 auto se = abierta(dir, dir / "ESCUELA.DAT");
                 Cambiar(*se, "NUEVO-LUNES");
                 return [=] { se->s->Guardar(); };
               },
               {}});
  v.push_back({"Salvar tras cambiar la semana",
               escuela,
               [=](const fs::path& dir) -> std::function<void()> {
                 auto se = abierta(dir, dir / "ESCUELA.DAT");
                 if (!CambiarSemana(*se->m, se->config, 0)) throw std::runtime_error("la semana no cambia");
                 Cambiar(*se, "NUEVO-LUNES");
                 return [=] { se->s->Guardar(); };
               },
               {}});
  v.push_back({"Salvar como (sobre otro)",
               [=](const fs::path& dir) {
                 EscribirEscuela(dir / "OTRA.DAT", "OTRA", 2);
                 return escuela(dir);
               },
               [=](const fs::path& dir) -> std::function<void()> {
                 auto se = abierta(dir, dir / "OTRA.DAT");
                 Cambiar(*se, "OTRA-NUEVO");
                 return [=] { se->s->GuardarComoArchivo(dir / "ESCUELA.DAT"); };
               },
               {}});
  v.push_back({"Salvar como (nombre nuevo)",
               [=](const fs::path& dir) {
                 escuela(dir);
                 return dir / "NUEVA.DAT";
               },
               [=](const fs::path& dir) -> std::function<void()> {
                 auto se = abierta(dir, dir / "ESCUELA.DAT");
                 Cambiar(*se, "NUEVO-LUNES");
                 return [=] { se->s->GuardarComoArchivo(dir / "NUEVA.DAT"); };
               },
               {}});
  v.push_back({"Salvar estado",
               [=](const fs::path& dir) {
                 escuela(dir);
                 return dir / "ESCUELA.V01";
               },
               [=](const fs::path& dir) -> std::function<void()> {
                 auto se = abierta(dir, dir / "ESCUELA.DAT");
                 Cambiar(*se, "ESTADO-LUNES");
                 return [=] { se->s->GuardarEstado(); };
               },
               {}});
  v.push_back({"Copia de seguridad",
               [=](const fs::path& dir) {
                 escuela(dir);
                 Sesion& se = SesionDe(dir.parent_path() / "programa");
                 if (se.s->Leer(dir / "ESCUELA.DAT") != 1 || se.s->Respaldar(dir / "RESPALDO.DAT") != 1)
                   throw std::runtime_error("no se escribe la copia de seguridad");
                 return dir / "RESPALDO.DAT";
               },
               [=](const fs::path& dir) -> std::function<void()> {
                 auto se = abierta(dir, dir / "ESCUELA.DAT");
                 Cambiar(*se, "COPIA-LUNES");
                 return [=] { se->s->Respaldar(dir / "RESPALDO.DAT"); };
               },
               {}});
  v.push_back({"Combinar horarios",
               [=](const fs::path& dir) {
                 EscribirEscuela(dir / "PRIMERO.DAT", "PRIMERO", 3);
                 EscribirEscuela(dir / "SEGUNDO.DAT", "SEGUNDO", 4);
                 return escuela(dir);
               },
               [=](const fs::path& dir) -> std::function<void()> {
                 Sesion* se = &SesionDe(dir.parent_path() / "programa");
                 intercambio::ResultadoFusion r =
                     intercambio::FundirHorarios(dir / "PRIMERO.DAT", 1, dir / "SEGUNDO.DAT", 7, *se->m);
                 if (!r.ok()) throw std::runtime_error("no se combinan los horarios");
                 *se->m = std::move(*r.modelo);
                 AplicarBytesConfig(se->config, SerializarConfig(*r.ajustes, 2), 2);
                 se->config.CarpetaDatos = dir.string();
                 se->s->NombrarNuevo(true);
                 return [=] { se->s->GuardarComoArchivo(dir / "ESCUELA.DAT"); };
               },
               {}});
  v.push_back({"vardes-gen -o --overwrite-input", escuela, {}, [](const fs::path& dir) {
                 const std::string e = (dir / "ESCUELA.DAT").string();
                 return std::vector<std::string>{BinVardesGen(), e, "--mode",           "PonerTodas", "--seed", "1",
                                                 "-o",           e, "--overwrite-input"};
               }});
  v.push_back({"vardes-dat resave (otra sobre la escuela)",
               [=](const fs::path& dir) {
                 EscribirEscuela(dir / "OTRA.DAT", "OTRA", 2);
                 return escuela(dir);
               },
               {},
               [](const fs::path& dir) {
                 return std::vector<std::string>{BinVardesDat(), "resave", (dir / "OTRA.DAT").string(),
                                                 (dir / "ESCUELA.DAT").string()};
               }});
  return v;
}

// ---------------------------------------------------------------------------
// A writer killed at each call.

namespace {

// Runs the writer in `dir` killed at call `k` (0: never): true when it was
// killed. A writer of this process was opened and changed once, by
// `escribir`'s maker; only the write runs in the child, which so copies
// little of this process's memory.
bool Correr(const Escritor& e, const fs::path& dir, long k, const std::function<void()>& escribir) {
  if (e.orden) {
    // The headless tools work in a temporary folder of their own there.
    ::setenv("TMPDIR", (dir / "tmp").c_str(), 1);
    fs::create_directories(dir / "tmp");
    const int r = Ejecutar(e.orden(dir), k);
    ::unsetenv("TMPDIR");
    return r == -SIGKILL;
  }
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    files::matarEnLlamada(k);
    escribir();
    ::_exit(0);
  }
  int estado = 0;
  ::waitpid(pid, &estado, 0);
  return WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL;
}

void Copiar(const fs::path& de, const fs::path& a) {
  fs::remove_all(a);
  fs::copy(de, a, fs::copy_options::recursive);
}

// The calls of the writer's whole run: the smallest limit at which it is no
// longer killed, less one.
long Llamadas(const Escritor& e, const fs::path& base, const fs::path& dir, const std::function<void()>& escribir) {
  return test::llamadasDeUnaEscritura(
      [&](long k) {
        Copiar(base, dir);
        return Correr(e, dir, k, escribir);
      },
      e.nombre);
}

// The week of a data-set file as the program reads it: days and hours.
std::pair<int, int> SemanaDe(const fs::path& dat) {
  Sesion& se = SesionDe(dat.parent_path().parent_path() / "horas");
  return se.s->Leer(dat) == 1 ? std::pair(se.m->Dias, se.m->Horas) : std::pair(0, 0);
}

// The settings opening `dat` gives, as the window's reader takes them,
// without reading its data set again (a week of `semana` days and hours).
void AjustesAlAbrir(Apertura& a, const fs::path& dat, std::pair<int, int> semana) {
  Configuracion c;
  const bool propia = LeerAjustesDeArchivo(c, dat, DimensionesVentana{});
  HorasVistasDeDatos(c, semana.second, propia);
  a.imagen = ImagenAjustesDeDatos(c);
  a.dia0 = text::cp1252ToUtf8(Campo(c.NombresDias[0]));
  TextosDeSemana(a, c, semana.first, semana.second);
  if (const fs::path cfg = RutaConfigDeArchivo(dat); fs::is_regular_file(cfg)) a.cfg = Leer(cfg);
}
std::string ImagenAlAbrir(const fs::path& dat, std::pair<int, int> semana) {
  Apertura a;
  AjustesAlAbrir(a, dat, semana);
  return a.imagen;
}

}  // namespace

ResultadoMatar MatarEnCadaLlamada(const Escritor& e, const fs::path& trabajo, int ultimas) {
  ResultadoMatar r;
  r.escritor = e.nombre;
  const fs::path base = trabajo / "base", dir = trabajo / "corrida", programa = trabajo / "abrir";
  // The writers' session, made here once: each child of a kill has it.
  SesionDe(trabajo / "programa");
  fs::create_directories(base);
  const fs::path destino = e.preparar(base);
  const fs::path nombre = destino.filename();
  const std::vector<std::string> cfgAntes = ArchivosCfg(base);
  const bool habia = Existe(destino);
  const Apertura viejo = habia ? AbrirComoVentana(destino, programa) : Apertura{};
  // The writer opened once; each run starts from the files before.
  Copiar(base, dir);
  const std::function<void()> escribir = e.abrir ? e.abrir(dir) : std::function<void()>();
  // The run to its end.
  if (Correr(e, dir, 0, escribir) || !Existe(dir / nombre)) {
    r.fallos.push_back(e.nombre + ": sin matarlo no escribe " + nombre.string());
    return r;
  }
  const Apertura nuevo = AbrirComoVentana(dir / nombre, programa);
  if (!nuevo.abierto || (nuevo.imagen == viejo.imagen && nuevo.datos == viejo.datos))
    r.fallos.push_back(e.nombre + ": la escritura no cambia nada");
  // The short run looks at the settings without reading the data set again:
  // the same settings as the window's reader takes.
  const bool corta = ultimas > 0;
  const std::pair<int, int> semanaViejo = habia ? SemanaDe(destino) : std::pair(0, 0),
                            semanaNuevo = SemanaDe(dir / nombre);
  if (corta && (ImagenAlAbrir(dir / nombre, semanaNuevo) != nuevo.imagen ||
                (habia && ImagenAlAbrir(destino, semanaViejo) != viejo.imagen)))
    r.fallos.push_back(e.nombre + ": los ajustes leídos aparte no son los de la ventana");
  const std::string porDefecto = ImagenPorDefecto(6);
  const long total = Llamadas(e, base, dir, escribir);
  const long desde = e.orden && corta ? std::max(1L, total - ultimas + 1) : 1;
  for (long k = desde; k <= total; ++k) {
    Copiar(base, dir);
    const std::string donde =
        e.nombre + ", muerto en la llamada " + std::to_string(k) + " de " + std::to_string(total) + ": ";
    if (!Correr(e, dir, k, escribir)) {
      r.fallos.push_back(donde + "no murió");
      continue;
    }
    ++r.muertes;
    for (const std::string& c : cfgAntes)
      if (!Existe(dir / c)) r.fallos.push_back(donde + c + " ya no está");
    const fs::path archivo = dir / nombre;
    if (!Existe(archivo)) {
      if (habia) r.fallos.push_back(donde + nombre.string() + " ya no está");
      continue;
    }
    Apertura a;
    if (corta) {
      a.datos = Leer(archivo);
      a.abierto = a.datos == viejo.datos || a.datos == nuevo.datos;
      if (a.abierto) AjustesAlAbrir(a, archivo, a.datos == nuevo.datos ? semanaNuevo : semanaViejo);
    } else {
      a = AbrirComoVentana(archivo, programa);
    }
    if (!a.abierto || (a.datos != viejo.datos && a.datos != nuevo.datos)) {
      r.fallos.push_back(donde + "el conjunto de datos no es ni el viejo ni el nuevo");
      continue;
    }
    // Settings of the old and the new week meet only where the write
    // changed the week: each day and hour then shows its own.
    const Apertura& suyo = a.datos == nuevo.datos ? nuevo : viejo;
    std::vector<std::string> cfgs = {nuevo.cfg};
    if (habia) cfgs.push_back(viejo.cfg);
    const std::string dos = SemanaMostrada(a, suyo.diasSemana, suyo.identHoras, cfgs);
    const bool otraSemana = habia && (viejo.diasSemana != nuevo.diasSemana || viejo.identHoras != nuevo.identHoras);
    if (a.imagen == porDefecto)
      r.fallos.push_back(donde + "se reabre con los ajustes por defecto");
    else if (!dos.empty())
      r.fallos.push_back(donde + dos);
    else if (a.imagen != nuevo.imagen && !(habia && a.imagen == viejo.imagen) && !otraSemana)
      r.fallos.push_back(donde + "los ajustes no son los de la escuela (" + a.dia0 + ")");
    else
      ++r.reabiertas;
  }
  return r;
}

// ---------------------------------------------------------------------------
// The walk.

namespace {

class Paseo {
 public:
  Paseo(uint64_t semilla, const fs::path& trabajo, bool herramientas)
      : azar_(semilla), trabajo_(trabajo), programa_(trabajo / "programa"), herramientas_(herramientas) {
    for (int i = 0; i < 3; ++i) fs::create_directories(Carpeta(i));
    Crear(Carpeta(0) / "ESCA.DAT", "ESCA", 1);
    Crear(Carpeta(1) / "Horario.dat", "", 2);
    Crear(Carpeta(2) / "centro.DAT", "CENTRO", 3);
  }

  void Paso(ResultadoPaseo& r) {
    paso_ = r.pasos;
    static const char* const tipos[] = {"copiar",
                                        "renombrar",
                                        "mover",
                                        "restaurar .DAT",
                                        "restaurar .CFG",
                                        "quitar .CFG",
                                        "quitar .DAT",
                                        "mayúsculas",
                                        "solo lectura",
                                        "salvar",
                                        "salvar como",
                                        "herramienta",
                                        "cambiar la semana",
                                        "cortar .CFG",
                                        "restaurar .CFG abierta",
                                        "salvar como sobre .CFG suelto",
                                        "abrir la copia de seguridad"};
    if (escuelas_.empty())
      Crear(Carpeta(0) / ("NUEVA" + std::to_string(paso_) + ".DAT"), "N" + std::to_string(paso_), 5);
    const std::size_t n = std::uniform_int_distribution<std::size_t>(0, std::size(tipos) - 1)(azar_);
    std::string tipo = tipos[n];
    if (tipo == "herramienta" && !herramientas_) tipo = "salvar";
    const std::size_t i = Uno(escuelas_.size());
    r.cuenta[tipo]++;
    Hacer(tipo, i);
    // What the step touched, and one school more, open as they should.
    std::set<std::size_t> ver = tocadas_;
    tocadas_.clear();
    if (!escuelas_.empty()) ver.insert(Uno(escuelas_.size()));
    for (std::size_t k : ver)
      if (k < escuelas_.size()) Comprobar(k, tipo);
    for (const fs::path& p : huerfanos_)
      if (!Existe(p)) Fallo(tipo, p.filename().string() + " ya no está");
    r.fallos.insert(r.fallos.end(), fallos_.begin(), fallos_.end());
    fallos_.clear();
    ++r.pasos;
  }

  // Every school there, at the end.
  void ComprobarTodas(ResultadoPaseo& r) {
    for (std::size_t k = 0; k < escuelas_.size(); ++k) Comprobar(k, "final");
    r.fallos.insert(r.fallos.end(), fallos_.begin(), fallos_.end());
    fallos_.clear();
  }

 private:
  struct Escuela {
    fs::path dat, cfg;                   // cfg empty: none
    std::vector<std::string> versiones;  // data sets and settings it had, to restore
    std::vector<std::string> ajustes;
  };

  fs::path Carpeta(int i) const { return trabajo_ / ("carpeta" + std::to_string(i)); }
  std::size_t Uno(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(azar_); }

  void Fallo(const std::string& tipo, const std::string& texto) {
    fallos_.push_back("paso " + std::to_string(paso_) + " (" + tipo + "): " + texto);
  }

  // A name no file of the folder has, in any letter case.
  fs::path NombreLibre(const fs::path& carpeta) {
    static const char* const raices[] = {"esca", "Horario", "CENTRO", "copia", "IES", "instituto"};
    for (;;) {
      std::string raiz = raices[Uno(std::size(raices))] + std::to_string(Uno(50));
      if (Uno(3) == 0) std::transform(raiz.begin(), raiz.end(), raiz.begin(), ::toupper);
      bool usado = false;
      std::error_code ec;
      for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
        const std::string nombre = it->path().filename().string();
        usado = usado || text::equalsNoCase1252(nombre.substr(0, nombre.find('.')), raiz);
      }
      if (!usado) return carpeta / (raiz + (Uno(2) ? ".DAT" : ".dat"));
    }
  }

  void Crear(const fs::path& dat, const std::string& marca, uint32_t semilla) {
    EscribirEscuela(dat, marca, semilla);
    Escuela e;
    e.dat = dat;
    if (!marca.empty()) e.cfg = RutaConfigDatos(dat);
    escuelas_.push_back(e);
    Guardada(escuelas_.size() - 1, marca.empty() ? "" : marca + "-LUNES");
  }

  // After the user saved school `i`: its files are versions to restore, its
  // data set one the user saved, its settings those it shows from now on.
  // The week of a data set or settings file as it was saved: the weekday
  // of each day and the identity of each hour.
  using Semana = std::pair<std::vector<int>, std::vector<int>>;

  void Guardada(std::size_t i, const std::string& lunes) {
    Escuela& e = escuelas_[i];
    const std::string dat = Leer(e.dat);
    guardados_.insert(Huella(dat));
    e.versiones.push_back(dat);
    tocadas_.insert(i);
    // The pair just saved shows the data set's week.
    const Apertura a = AbrirComoVentana(e.dat, programa_);
    const Semana semana{a.diasSemana, a.identHoras};
    semanas_[Huella(dat)] = semana;
    if (e.cfg.empty()) return;
    const std::string cfg = Leer(e.cfg);
    e.ajustes.push_back(cfg);
    if (!lunes.empty() && a.dia0 != lunes) Fallo("salvar", e.dat.filename().string() + " no muestra " + lunes);
    imagenes_[Huella(cfg)] = a.imagen;
    semanasCfg_[Huella(cfg)] = semana;
  }

  void Comprobar(std::size_t i, const std::string& tipo) {
    const Escuela& e = escuelas_[i];
    const std::string nombre = e.dat.filename().string();
    if (!Existe(e.dat)) return Fallo(tipo, nombre + " ya no está");
    if (!e.cfg.empty() && !Existe(e.cfg)) return Fallo(tipo, e.cfg.filename().string() + " ya no está");
    const Apertura a = AbrirComoVentana(e.dat, programa_);
    if (!a.abierto) return Fallo(tipo, nombre + " no se abre");
    if (!guardados_.count(Huella(a.datos))) Fallo(tipo, nombre + " tiene un conjunto de datos que nadie salvó");
    // Each day and hour shows what the settings there give its weekday and
    // hour, whatever week they were saved with.
    const auto semana = semanas_.find(Huella(a.datos));
    if (semana == semanas_.end()) return Fallo(tipo, nombre + ": no se sabe con qué semana se salvó");
    // A data-set file that keeps no week (an older program's) has the week
    // of the settings beside it, as the pair always had: the settings show
    // as they were saved, whatever week that was.
    if (!SemanaDeBytesDatos(a.datos).Conocida && !e.cfg.empty()) {
      const std::string cfg = Leer(e.cfg);
      if (cortados_.count(Huella(cfg))) return;
      const auto it = imagenes_.find(Huella(cfg));
      if (it == imagenes_.end()) return Fallo(tipo, e.cfg.filename().string() + " tiene ajustes que nadie salvó");
      if (a.imagen != it->second) Fallo(tipo, nombre + ", sin semana en su archivo, no se abre con sus ajustes");
      if (text::cp1252ToUtf8(Campo(AjustesDeArchivo(e.dat).NombresDias[0])) != a.dia0)
        Fallo(tipo, nombre + ": las herramientas leen otros ajustes");
      return;
    }
    if (const std::string f = SemanaMostrada(a, semana->second.first, semana->second.second, {a.cfg}); !f.empty())
      Fallo(tipo, nombre + ": " + f);
    // Settings saved with the data set's week show as they were saved.
    const std::string porDefecto = ImagenPorDefecto(static_cast<int>(a.horas.size()));
    std::string esperada = porDefecto;
    bool comparar = semana->second == Semana{a.diasSemana, a.identHoras};
    if (!e.cfg.empty()) {
      const std::string cfg = Leer(e.cfg);
      if (cortados_.count(Huella(cfg))) return;
      const auto it = imagenes_.find(Huella(cfg));
      if (it == imagenes_.end()) return Fallo(tipo, e.cfg.filename().string() + " tiene ajustes que nadie salvó");
      esperada = it->second;
      comparar = semanasCfg_[Huella(cfg)] == semana->second;
    } else {
      std::vector<int> porLugar(a.diasSemana.size()), porNumero(a.identHoras.size());
      for (std::size_t d = 0; d < porLugar.size(); ++d) porLugar[d] = static_cast<int>(d);
      for (std::size_t h = 0; h < porNumero.size(); ++h) porNumero[h] = static_cast<int>(h) + 1;
      comparar = semana->second == Semana{porLugar, porNumero};
    }
    if (comparar && a.imagen != esperada)
      Fallo(tipo, nombre + " se abre con " + (a.imagen == porDefecto ? "los ajustes por defecto" : "otros ajustes") +
                      " (" + a.dia0 + ")");
    // The headless tools read the same settings.
    const Configuracion c = AjustesDeArchivo(e.dat);
    if (text::cp1252ToUtf8(Campo(c.NombresDias[0])) != a.dia0)
      Fallo(tipo, nombre + ": las herramientas leen otros ajustes");
  }

  void Renombrar(const fs::path& de, const fs::path& a) {
    // Through a name of its own, as a change of letter case needs on some systems.
    const fs::path medio = de.parent_path() / (".renombrando" + std::to_string(paso_));
    fs::rename(de, medio);
    fs::rename(medio, a);
  }

  void Hacer(const std::string& tipo, std::size_t i) {
    Escuela& e = escuelas_[i];
    if (tipo == "copiar" || tipo == "renombrar" || tipo == "mover") {
      const fs::path carpeta = tipo == "mover" ? Carpeta(int(Uno(3))) : e.dat.parent_path();
      const fs::path dat = NombreLibre(carpeta);
      Escuela nueva = e;
      nueva.dat = dat;
      nueva.cfg = e.cfg.empty() ? fs::path() : carpeta / (dat.stem().string() + (Uno(2) ? ".CFG" : ".cfg"));
      if (tipo == "copiar") {
        fs::copy_file(e.dat, nueva.dat);
        if (!e.cfg.empty()) fs::copy_file(e.cfg, nueva.cfg);
        escuelas_.push_back(nueva);
        tocadas_.insert(escuelas_.size() - 1);
      } else {
        Renombrar(e.dat, nueva.dat);
        if (!e.cfg.empty()) Renombrar(e.cfg, nueva.cfg);
        e = nueva;
        tocadas_.insert(i);
      }
    } else if (tipo == "restaurar .DAT") {
      test_escribir(e.dat, e.versiones[Uno(e.versiones.size())]);
      tocadas_.insert(i);
    } else if (tipo == "restaurar .CFG") {
      if (e.ajustes.empty()) return;
      if (e.cfg.empty()) e.cfg = e.dat.parent_path() / (e.dat.stem().string() + ".CFG");
      test_escribir(e.cfg, e.ajustes[Uno(e.ajustes.size())]);
      tocadas_.insert(i);
    } else if (tipo == "quitar .CFG") {
      if (e.cfg.empty()) return;
      fs::remove(e.cfg);
      e.cfg.clear();
      tocadas_.insert(i);
    } else if (tipo == "quitar .DAT") {
      if (escuelas_.size() < 2) return;
      fs::remove(e.dat);
      if (!e.cfg.empty()) huerfanos_.push_back(e.cfg);
      escuelas_.erase(escuelas_.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (tipo == "mayúsculas") {
      fs::path& p = (Uno(2) || e.cfg.empty()) ? e.dat : e.cfg;
      std::string nombre = p.filename().string();
      const bool mayus = std::any_of(nombre.begin(), nombre.end(), ::islower);
      std::transform(nombre.begin(), nombre.end(), nombre.begin(), mayus ? ::toupper : ::tolower);
      const fs::path otro = p.parent_path() / nombre;
      if (otro != p) {
        Renombrar(p, otro);
        p = otro;
      }
      tocadas_.insert(i);
    } else if (tipo == "solo lectura") {
      SoloLectura(i);
    } else if (tipo == "salvar" || tipo == "salvar como") {
      Salvar(i, tipo == "salvar como");
    } else if (tipo == "herramienta") {
      Herramienta(i);
    } else if (tipo == "cambiar la semana") {
      CambiarLaSemana(i);
    } else if (tipo == "cortar .CFG") {
      CortarCfg(i);
    } else if (tipo == "restaurar .CFG abierta") {
      RestaurarCfgAbierta(i);
    } else if (tipo == "salvar como sobre .CFG suelto") {
      SalvarSobreCfgSuelto(i);
    } else if (tipo == "abrir la copia de seguridad") {
      AbrirCopiaDeSeguridad(i);
    }
  }

  // The week changed in the structure editor (a day or an hour inserted or
  // deleted), the first day renamed, saved.
  void CambiarLaSemana(std::size_t i) {
    const std::string lunes = "S" + std::to_string(paso_);
    Sesion& se = SesionDe(programa_);
    if (se.s->Leer(escuelas_[i].dat) != 1)
      return Fallo("cambiar la semana", escuelas_[i].dat.filename().string() + " no se abre");
    if (!CambiarSemana(*se.m, se.config, static_cast<int>(Uno(NUM_CAMBIOS_SEMANA)))) return;
    Cambiar(se, lunes);
    if (!se.s->Guardar()) return Fallo("cambiar la semana", "no se salva");
    if (escuelas_[i].cfg.empty()) escuelas_[i].cfg = RutaConfigDeArchivo(escuelas_[i].dat);
    Guardada(i, lunes);
  }

  // A settings file cut short, as an interrupted copy leaves it: opening the
  // school names it, and a save asks before it replaces it.
  void CortarCfg(std::size_t i) {
    Escuela& e = escuelas_[i];
    if (e.cfg.empty()) return;
    std::string cfg = Leer(e.cfg);
    if (cfg.size() < 2) return;
    cfg.resize(1 + Uno(cfg.size() - 1));
    test_escribir(e.cfg, cfg);
    cortados_.insert(Huella(cfg));
    e.ajustes.push_back(cfg);
    tocadas_.insert(i);
    const Apertura a = AbrirComoVentana(e.dat, programa_);
    std::string mensajes;
    for (const std::string& m : a.mensajes) mensajes += m + "\n";
    if (mensajes.find(e.cfg.filename().string()) == std::string::npos)
      Fallo("cortar .CFG", "abrir " + e.dat.filename().string() + " no nombra " + e.cfg.filename().string() +
                               ", cortado a " + std::to_string(cfg.size()) + " bytes");
    if (Uno(2)) return;
    // Saved with No to every question: the file stays as it is.
    Sesion& se = SesionDe(programa_);
    if (se.s->Leer(e.dat) != 1) return;
    Cambiar(se, "NO-" + std::to_string(paso_));
    se.h.respuesta = Respuesta::No;
    se.h.preguntas.clear();
    se.s->Guardar();
    se.h.respuesta = Respuesta::Si;
    if (Leer(e.cfg) != cfg)
      Fallo("cortar .CFG", "salvar reemplaza " + e.cfg.filename().string() + " cortado sin preguntar (" +
                               std::to_string(se.h.preguntas.size()) + " preguntas)");
  }

  // An older settings file put back while the school is open: the save
  // asks before it writes over what is on the disk now.
  void RestaurarCfgAbierta(std::size_t i) {
    Escuela& e = escuelas_[i];
    if (e.cfg.empty() || e.ajustes.size() < 2) return;
    const std::string actual = Leer(e.cfg), vieja = e.ajustes[Uno(e.ajustes.size())];
    if (vieja == actual) return;
    Sesion& se = SesionDe(programa_);
    if (se.s->Leer(e.dat) != 1) return Fallo("restaurar .CFG abierta", e.dat.filename().string() + " no se abre");
    const std::string lunes = "R" + std::to_string(paso_);
    Cambiar(se, lunes);
    test_escribir(e.cfg, vieja);
    tocadas_.insert(i);
    se.h.preguntas.clear();
    se.h.respuesta = Respuesta::No;
    se.s->Guardar();
    se.h.respuesta = Respuesta::Si;
    bool preguntado = false;
    for (const std::string& p : se.h.preguntas)
      preguntado = preguntado || (p.find("ha cambiado en el disco") != std::string::npos &&
                                  p.find(e.cfg.filename().string()) != std::string::npos);
    if (!preguntado || Leer(e.cfg) != vieja)
      Fallo("restaurar .CFG abierta",
            "salvar escribe sobre " + e.cfg.filename().string() + " restaurado con la escuela abierta sin preguntar");
  }

  // "Salvar datos como" onto the name of a settings file whose data set is
  // not there: asked first; with No nothing is written.
  void SalvarSobreCfgSuelto(std::size_t i) {
    Escuela& e = escuelas_[i];
    std::vector<fs::path> sueltos;
    for (const fs::path& p : huerfanos_)
      if (Existe(p) && !Existe(p.parent_path() / (p.stem().string() + ".DAT")) &&
          !Existe(p.parent_path() / (p.stem().string() + ".dat")))
        sueltos.push_back(p);
    fs::path cfg;
    if (sueltos.empty()) {
      if (e.cfg.empty() || !Existe(e.cfg)) return;
      const fs::path dat = NombreLibre(Carpeta(int(Uno(3))));
      cfg = dat.parent_path() / (dat.stem().string() + ".CFG");
      fs::copy_file(e.cfg, cfg);
      huerfanos_.push_back(cfg);
    } else {
      cfg = sueltos[Uno(sueltos.size())];
    }
    const std::string antes = Leer(cfg);
    const fs::path dat = cfg.parent_path() / (cfg.stem().string() + ".DAT");
    Sesion& se = SesionDe(programa_);
    if (se.s->Leer(e.dat) != 1) return Fallo("salvar como", e.dat.filename().string() + " no se abre");
    const std::string lunes = "C" + std::to_string(paso_);
    Cambiar(se, lunes);
    se.h.preguntas.clear();
    se.h.respuesta = Respuesta::No;
    const bool salvado = se.s->GuardarComoArchivo(dat);
    se.h.respuesta = Respuesta::Si;
    if (salvado || Existe(dat) || Leer(cfg) != antes)
      return Fallo("salvar como sobre .CFG suelto",
                   "con No se escribe " + dat.filename().string() + " sobre " + cfg.filename().string());
    if (se.h.preguntas.empty())
      return Fallo("salvar como sobre .CFG suelto", "no pregunta antes de reemplazar " + cfg.filename().string());
    if (!se.s->GuardarComoArchivo(dat)) return Fallo("salvar como sobre .CFG suelto", "con Sí no se salva");
    huerfanos_.erase(std::find(huerfanos_.begin(), huerfanos_.end(), cfg));
    NuevaGuardada(dat, lunes);
  }

  // A school the user has just saved under the new name `dat`.
  void NuevaGuardada(const fs::path& dat, const std::string& lunes) {
    Escuela e;
    e.dat = dat;
    e.cfg = RutaConfigDeArchivo(dat);
    escuelas_.push_back(e);
    Guardada(escuelas_.size() - 1, lunes);
  }

  // The backup written, its own file opened (as after a crash), the backup
  // again: never refused as a file it did not write, and it goes on once
  // another school is open.
  void AbrirCopiaDeSeguridad(std::size_t i) {
    Sesion& se = SesionDe(programa_);
    fs::create_directories(programa_);
    const fs::path respaldo = programa_ / "RESPALDO.DAT";
    if (se.s->Leer(escuelas_[i].dat) != 1) return Fallo("copia de seguridad", "la escuela no se abre");
    se.h.mensajes.clear();
    if (se.s->Respaldar(respaldo) != 1)
      return Fallo("abrir la copia de seguridad",
                   "la copia no se hace: " + (se.h.mensajes.empty() ? std::string() : se.h.mensajes[0]));
    if (se.s->Leer(respaldo) != 1) return Fallo("abrir la copia de seguridad", "RESPALDO.DAT no se abre");
    se.h.mensajes.clear();
    se.s->Respaldar(respaldo);
    for (const std::string& m : se.h.mensajes)
      if (m.find("no lo ha escrito la copia de seguridad") != std::string::npos)
        Fallo("abrir la copia de seguridad", "con la copia abierta dice que no la escribió: " + m);
    const std::size_t j = Uno(escuelas_.size());
    if (se.s->Leer(escuelas_[j].dat) != 1) return Fallo("abrir la copia de seguridad", "la escuela no se abre");
    se.h.mensajes.clear();
    if (se.s->Respaldar(respaldo) != 1)
      Fallo("abrir la copia de seguridad", "con otra escuela abierta la copia sigue sin hacerse: " +
                                               (se.h.mensajes.empty() ? std::string() : se.h.mensajes[0]));
  }

  static void test_escribir(const fs::path& p, const std::string& b) {
    // As a user's copy puts it back: over the file there.
    Escribir(p, b);
  }

  void Salvar(std::size_t i, bool como) {
    const std::string lunes = "D" + std::to_string(paso_);
    Sesion& se = SesionDe(programa_);
    if (se.s->Leer(escuelas_[i].dat) != 1) return Fallo("salvar", escuelas_[i].dat.filename().string() + " no se abre");
    Cambiar(se, lunes);
    if (!como) {
      if (!se.s->Guardar()) return Fallo("salvar", "no se salva");
      // A school that had no settings file has one now.
      if (escuelas_[i].cfg.empty()) escuelas_[i].cfg = RutaConfigDeArchivo(escuelas_[i].dat);
      return Guardada(i, lunes);
    }
    const fs::path nueva = NombreLibre(Carpeta(int(Uno(3))));
    if (!se.s->GuardarComoArchivo(nueva)) return Fallo("salvar como", "no se salva");
    NuevaGuardada(nueva, lunes);
  }

  // The files read-only: a save is refused and changes neither.
  void SoloLectura(std::size_t i) {
    Escuela& e = escuelas_[i];
    const std::string dat = Leer(e.dat), cfg = e.cfg.empty() ? "" : Leer(e.cfg);
    ::chmod(e.dat.c_str(), 0444);
    if (!e.cfg.empty()) ::chmod(e.cfg.c_str(), 0444);
    {
      Sesion& se = SesionDe(programa_);
      if (se.s->Leer(e.dat) == 1) {
        Cambiar(se, "SOLO-LECTURA");
        if (se.s->Guardar()) Fallo("solo lectura", "se salva sobre un archivo de solo lectura");
      }
    }
    ::chmod(e.dat.c_str(), 0644);
    if (!e.cfg.empty()) ::chmod(e.cfg.c_str(), 0644);
    if (Leer(e.dat) != dat || (!e.cfg.empty() && Leer(e.cfg) != cfg))
      Fallo("solo lectura", "una escritura rechazada cambió los archivos");
    tocadas_.insert(i);
  }

  // vardes-dat resave: in place, to a new name, or to its own name in other
  // letter case (which is the school itself); now and then vardes-gen -o.
  void Herramienta(std::size_t i) {
    Escuela& e = escuelas_[i];
    // What the school shows before: a tool writes its settings again as
    // they show, with the week of the data set it writes.
    const Apertura antes = AbrirComoVentana(e.dat, programa_);
    const auto semana = semanas_.find(Huella(antes.datos));
    if (semana == semanas_.end()) return Fallo("herramienta", e.dat.filename().string() + ": semana desconocida");
    // A data set that keeps no week has the week of its settings, and the
    // tool writes it with that one.
    const Semana suya = SemanaDeBytesDatos(antes.datos).Conocida || e.cfg.empty()
                            ? semana->second
                            : Semana{antes.diasSemana, antes.identHoras};
    const std::size_t cual = Uno(4);
    std::string salida;
    if (cual == 0 || cual == 1) {
      std::string nombre = e.dat.filename().string();
      if (cual == 1) {
        const bool mayus = std::any_of(nombre.begin(), nombre.end(), ::islower);
        std::transform(nombre.begin(), nombre.end(), nombre.begin(), mayus ? ::toupper : ::tolower);
      }
      const fs::path destino = e.dat.parent_path() / nombre;
      if (Ejecutar({BinVardesDat(), "resave", e.dat.string(), destino.string()}, 0, &salida) != 0)
        return Fallo("herramienta", "vardes-dat: " + salida);
      if (Existe(destino) && destino != e.dat && fs::exists(e.dat) && !fs::equivalent(destino, e.dat))
        return Fallo("herramienta",
                     "vardes-dat escribe " + destino.filename().string() + " junto a " + e.dat.filename().string());
    } else if (cual == 2) {
      const fs::path destino = NombreLibre(Carpeta(int(Uno(3))));
      if (Ejecutar({BinVardesDat(), "resave", e.dat.string(), destino.string()}, 0, &salida) != 0)
        return Fallo("herramienta", "vardes-dat: " + salida);
      Escuela copia;
      copia.dat = destino;
      // Settings cut short are named and not copied as the school's.
      const bool cortado = !e.cfg.empty() && cortados_.count(Huella(Leer(e.cfg)));
      if (cortado && salida.find(e.cfg.filename().string()) == std::string::npos)
        Fallo("herramienta", "vardes-dat no nombra " + e.cfg.filename().string() + ", cortado");
      if (!e.cfg.empty() && !cortado) copia.cfg = RutaConfigDeArchivo(destino);
      AjustesReescritos(copia, antes, suya);
      escuelas_.push_back(copia);
      const std::string dat = Leer(destino);
      guardados_.insert(Huella(dat));
      semanas_[Huella(dat)] = suya;
      escuelas_.back().versiones.push_back(dat);
      tocadas_.insert(escuelas_.size() - 1);
      return;
    } else {
      // A week made smaller can leave more class hours than cells, which
      // the checks before a run warn of: the run goes on past them.
      if (Ejecutar({BinVardesGen(), e.dat.string(), "--mode", "PonerTodas", "--seed", "1", "--no-warnings", "-o",
                    e.dat.string(), "--overwrite-input"},
                   0, &salida) != 0)
        return Fallo("herramienta", "vardes-gen: " + salida);
    }
    if (e.cfg.empty() && Existe(RutaConfigDeArchivo(e.dat)))
      Fallo("herramienta", "una herramienta escribe ajustes que la escuela no tenía");
    AjustesReescritos(e, antes, suya);
    const std::string dat = Leer(e.dat);
    guardados_.insert(Huella(dat));
    semanas_[Huella(dat)] = suya;
    e.versiones.push_back(dat);
    tocadas_.insert(i);
  }

  // The settings file of `e`, written by a tool from the settings the
  // school showed (`antes`, of the week `semana`): they show the same.
  void AjustesReescritos(Escuela& e, const Apertura& antes, const Semana& semana) {
    if (e.cfg.empty() || antes.cfg.empty()) return;
    const std::string cfg = Leer(e.cfg);
    imagenes_.emplace(Huella(cfg), antes.imagen);
    semanasCfg_.emplace(Huella(cfg), semana);
    e.ajustes.push_back(cfg);
  }

  std::mt19937_64 azar_;
  fs::path trabajo_, programa_;
  bool herramientas_;
  int paso_ = 0;
  std::vector<Escuela> escuelas_;
  std::vector<fs::path> huerfanos_;
  std::set<uint64_t> guardados_;
  std::map<uint64_t, std::string> imagenes_;
  std::map<uint64_t, Semana> semanas_, semanasCfg_;  // by the bytes of the data set or settings file
  std::set<uint64_t> cortados_;                      // settings files cut short
  std::set<std::size_t> tocadas_;
  std::vector<std::string> fallos_;
};

}  // namespace

ResultadoPaseo Pasear(uint64_t semilla, int pasos, const fs::path& trabajo, bool herramientas) {
  ResultadoPaseo r;
  Paseo p(semilla, trabajo, herramientas);
  while (r.pasos < pasos) p.Paso(r);
  p.ComprobarTodas(r);
  return r;
}

}  // namespace vardes::archivos
