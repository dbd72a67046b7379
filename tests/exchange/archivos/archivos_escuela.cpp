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
#include "core/sesion_archivos.h"
#include "exchange/fundir.h"
#include "platform/files.h"
#include "platform/text.h"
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

Apertura AbrirComoVentana(const fs::path& dat, const fs::path& programa) {
  Apertura a;
  a.datos = Leer(dat);
  Sesion& se = SesionDe(programa);
  a.abierto = se.s->Leer(dat) == 1;
  a.imagen = ImagenAjustesDeDatos(se.config);
  a.dia0 = text::cp1252ToUtf8(Campo(se.config.NombresDias[0]));
  a.mensajes = se.h.mensajes;
  a.preguntas = se.h.preguntas;
  return a;
}

std::string ImagenPorDefecto(int horas) {
  Configuracion c;
  AjustesDeDatosPorDefecto(c, horas);
  HorasVistasDeDatos(c, horas, false);
  return ImagenAjustesDeDatos(c);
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

// The settings image opening `dat` gives, as the window's reader takes them,
// without reading its data set again (of `horas` hours a day).
std::string ImagenAlAbrir(const fs::path& dat, int horas) {
  Configuracion c;
  const bool propia = LeerAjustesDeArchivo(c, dat, DimensionesVentana{});
  HorasVistasDeDatos(c, horas, propia);
  return ImagenAjustesDeDatos(c);
}

int HorasDe(const fs::path& dat) {
  Sesion& se = SesionDe(dat.parent_path().parent_path() / "horas");
  return se.s->Leer(dat) == 1 ? se.m->Horas : 0;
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
  const int horasViejo = habia ? HorasDe(destino) : 0, horasNuevo = HorasDe(dir / nombre);
  if (corta && (ImagenAlAbrir(dir / nombre, horasNuevo) != nuevo.imagen ||
                (habia && ImagenAlAbrir(destino, horasViejo) != viejo.imagen)))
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
      if (a.abierto) a.imagen = ImagenAlAbrir(archivo, a.datos == nuevo.datos ? horasNuevo : horasViejo);
    } else {
      a = AbrirComoVentana(archivo, programa);
    }
    if (!a.abierto || (a.datos != viejo.datos && a.datos != nuevo.datos)) {
      r.fallos.push_back(donde + "el conjunto de datos no es ni el viejo ni el nuevo");
      continue;
    }
    if (a.imagen == porDefecto)
      r.fallos.push_back(donde + "se reabre con los ajustes por defecto");
    else if (a.imagen != nuevo.imagen && !(habia && a.imagen == viejo.imagen))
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
    static const char* const tipos[] = {"copiar",         "renombrar",   "mover",       "restaurar .DAT",
                                        "restaurar .CFG", "quitar .CFG", "quitar .DAT", "mayúsculas",
                                        "solo lectura",   "salvar",      "salvar como", "herramienta"};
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
  void Guardada(std::size_t i, const std::string& lunes) {
    Escuela& e = escuelas_[i];
    const std::string dat = Leer(e.dat);
    guardados_.insert(Huella(dat));
    e.versiones.push_back(dat);
    tocadas_.insert(i);
    if (e.cfg.empty()) return;
    const std::string cfg = Leer(e.cfg);
    e.ajustes.push_back(cfg);
    const Apertura a = AbrirComoVentana(e.dat, programa_);
    if (!lunes.empty() && a.dia0 != lunes) Fallo("salvar", e.dat.filename().string() + " no muestra " + lunes);
    imagenes_[Huella(cfg)] = a.imagen;
  }

  void Comprobar(std::size_t i, const std::string& tipo) {
    const Escuela& e = escuelas_[i];
    const std::string nombre = e.dat.filename().string();
    if (!Existe(e.dat)) return Fallo(tipo, nombre + " ya no está");
    if (!e.cfg.empty() && !Existe(e.cfg)) return Fallo(tipo, e.cfg.filename().string() + " ya no está");
    const Apertura a = AbrirComoVentana(e.dat, programa_);
    if (!a.abierto) return Fallo(tipo, nombre + " no se abre");
    if (!guardados_.count(Huella(a.datos))) Fallo(tipo, nombre + " tiene un conjunto de datos que nadie salvó");
    std::string esperada = ImagenPorDefecto(6);
    if (!e.cfg.empty()) {
      const auto it = imagenes_.find(Huella(Leer(e.cfg)));
      if (it == imagenes_.end()) return Fallo(tipo, e.cfg.filename().string() + " tiene ajustes que nadie salvó");
      esperada = it->second;
    }
    if (a.imagen != esperada)
      Fallo(tipo, nombre + " se abre con " +
                      (a.imagen == ImagenPorDefecto(6) ? "los ajustes por defecto" : "otros ajustes") + " (" + a.dia0 +
                      ")");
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
    }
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
    Escuela e;
    e.dat = nueva;
    e.cfg = RutaConfigDeArchivo(nueva);
    escuelas_.push_back(e);
    Guardada(escuelas_.size() - 1, lunes);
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
    // The settings the school shows before: a tool writes them again, with
    // the week of the data set it writes.
    const std::string antes = e.cfg.empty() ? "" : Leer(e.cfg);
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
      if (!e.cfg.empty()) copia.cfg = RutaConfigDeArchivo(destino);
      AjustesReescritos(copia, antes);
      escuelas_.push_back(copia);
      const std::string dat = Leer(destino);
      guardados_.insert(Huella(dat));
      escuelas_.back().versiones.push_back(dat);
      tocadas_.insert(escuelas_.size() - 1);
      return;
    } else {
      if (Ejecutar({BinVardesGen(), e.dat.string(), "--mode", "PonerTodas", "--seed", "1", "-o", e.dat.string(),
                    "--overwrite-input"},
                   0, &salida) != 0)
        return Fallo("herramienta", "vardes-gen: " + salida);
    }
    if (e.cfg.empty() && Existe(RutaConfigDeArchivo(e.dat)))
      Fallo("herramienta", "una herramienta escribe ajustes que la escuela no tenía");
    AjustesReescritos(e, antes);
    const std::string dat = Leer(e.dat);
    guardados_.insert(Huella(dat));
    e.versiones.push_back(dat);
    tocadas_.insert(i);
  }

  // The settings file of `e`, written by a tool from the settings `antes`
  // showed: they show the same.
  void AjustesReescritos(Escuela& e, const std::string& antes) {
    if (e.cfg.empty() || antes.empty()) return;
    const auto it = imagenes_.find(Huella(antes));
    if (it == imagenes_.end()) return;
    const std::string cfg = Leer(e.cfg);
    imagenes_.emplace(Huella(cfg), it->second);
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
