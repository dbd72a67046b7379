#include "tests/organizer/apoyo/matar_organizador.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>

#include "organizer/carpetas.h"
#include "organizer/conversion.h"
#include "organizer/cursos_alumnos.h"
#include "organizer/error.h"
#include "organizer/exportar.h"
#include "organizer/guardado.h"
#include "organizer/importar.h"
#include "organizer/nombres_asignaturas.h"
#include "organizer/ordenes_fila.h"
#include "organizer/organizar_curso.h"
#include "organizer/tablas.h"
#include "organizer/traslados.h"
#include "platform/files.h"
#include "platform/staged_folder.h"
#include "platform/text.h"
#include "tests/organizer/apoyo/anio_organizador.h"
#include "tests/support/programa.h"

namespace vardes::grupos::prueba {

namespace {

// The other data folder "Salvar datos como" writes over, and the one an import makes.
const fs::path kOtra = "Nuevos datos";
const fs::path kNueva = "Nueva Carpeta";

// A host with a clock of its own: the same run every time.
struct AnfitrionFijo : AnfitrionOrganizador {
  double reloj = 0;
  double Ahora() override { return reloj += 0.001; }
};

// The data folder a writer writes (and grupos-org then opens).
fs::path CarpetaEscrita(const EscritorOrganizador& e) {
  return e.Nombre == "Salvar datos como" ? kOtra : e.Nombre == "Importar (carpeta nueva)" ? kNueva : kDatos;
}

// A table a full disk's message names («x.dbf») that is none of the data
// folder's: the message names the table that had no room, not one it was
// read from. Empty when there is none (the export names its own folder).
std::string TablaAjena(const EscritorOrganizador& e, const std::string& mensaje) {
  if (e.Nombre == "Exportar") return {};
  std::set<std::string> propias = {text::toLower1252(std::string(DEPOSITO) + ".dbf")};
  for (const DefinicionTabla& d : TablasOrganizador()) propias.insert(text::toLower1252(d.Archivo()));
  for (std::size_t i = mensaje.find("«"); i != std::string::npos; i = mensaje.find("«", i + 1)) {
    const std::size_t fin = mensaje.find("»", i);
    if (fin == std::string::npos) break;
    const std::string nombre = mensaje.substr(i + 2, fin - i - 2);
    const std::string minusculas = text::toLower1252(nombre);
    if (minusculas.ends_with(".dbf") && !propias.count(minusculas)) return nombre;
  }
  return {};
}

void Copiar(const fs::path& de, const fs::path& a) {
  std::error_code ec;
  fs::remove_all(a, ec);
  fs::create_directories(a);
  fs::copy(de, a, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

// Every file below the folders a writer works on, with its bytes; the hidden
// entries (what a write left of itself) apart.
struct Estado {
  std::map<std::string, std::string> Archivos;
  std::vector<std::string> Ocultos;
  bool operator==(const Estado& o) const { return Archivos == o.Archivos; }
};

std::string Leer(const fs::path& p) {
  std::string b;
  files::readFile(p, b);
  return b;
}

Estado EstadoDe(const fs::path& dir) {
  Estado e;
  for (const fs::path& carpeta : {kDatos, kIntercambio, kOtra, kNueva}) {
    std::error_code ec;
    if (!fs::exists(dir / carpeta, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(dir / carpeta); it != fs::recursive_directory_iterator(); ++it) {
      const std::string nombre = it->path().filename().string();
      const std::string relativo = fs::relative(it->path(), dir).string();
      if (!nombre.empty() && nombre.front() == '.') {
        // What it holds, to tell what left it.
        std::string dentro;
        std::error_code ec2;
        if (it->is_directory(ec2))
          for (const auto& x : fs::directory_iterator(it->path(), ec2))
            dentro += (dentro.empty() ? " (con " : ", ") + x.path().filename().string();
        e.Ocultos.push_back(relativo + (dentro.empty() ? "" : dentro + ")"));
        it.disable_recursion_pending();
        continue;
      }
      e.Archivos[relativo] = it->is_regular_file() ? Leer(it->path()) : "<carpeta>";
    }
  }
  return e;
}

// The files of two states that differ, for a message.
std::string Diferencias(const Estado& a, const Estado& b) {
  std::string d;
  int n = 0;
  auto nombrar = [&](const std::string& x) {
    if (n++ < 6) d += (d.empty() ? "" : ", ") + x;
  };
  for (const auto& [k, v] : a.Archivos)
    if (!b.Archivos.count(k) || b.Archivos.at(k) != v) nombrar(k);
  for (const auto& [k, v] : b.Archivos)
    if (!a.Archivos.count(k)) nombrar(k);
  if (n > 6) d += " y " + std::to_string(n - 6) + " más";
  return d;
}

// Runs `hijo` in a child process, which ends with the status it returns;
// what the child wrote into the pipe `hijo` is given, and how it ended
// (waitpid's status).
std::string EnUnHijo(const std::function<int(int tubo)>& hijo, int* como) {
  int tubo[2];
  if (::pipe(tubo) != 0) throw std::runtime_error("pipe");
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    ::close(tubo[0]);
    ::_exit(hijo(tubo[1]));
  }
  ::close(tubo[1]);
  std::string texto;
  char buf[4096];
  for (ssize_t n; (n = ::read(tubo[0], buf, sizeof buf)) > 0;) texto.append(buf, static_cast<std::size_t>(n));
  ::close(tubo[0]);
  int s = 0;
  ::waitpid(pid, &s, 0);
  if (como) *como = s;
  return texto;
}

// Writes `texto` whole into a pipe; false when it cannot.
bool Decir(int tubo, const std::string& texto) {
  return ::write(tubo, texto.data(), texto.size()) == static_cast<ssize_t>(texto.size());
}

const char* BinGruposOrg() {
#ifdef GRUPOS_ORG_BIN
  return GRUPOS_ORG_BIN;
#else
  return nullptr;
#endif
}

// A program the trial runs (grupos-org) that could not be started: the trial
// says so and judges nothing, as nothing has opened the folder.
struct NoSeEjecuta : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Runs a program in `cwd` to its end: -SIGNAL when a signal ended it;
// `errores` (when given) gets what it wrote on its error stream. Throws
// NoSeEjecuta when the program cannot be started.
int Ejecutar(const fs::path& cwd, const std::vector<std::string>& args, long matarEn, std::string* errores = nullptr) {
  const fs::path err = cwd / ".." / (".errores-" + std::to_string(::getpid()));
  int aviso[2];
  if (::pipe2(aviso, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    ::close(aviso[0]);
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    const int nulo = ::open("/dev/null", O_RDWR);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(nulo, 1);
    ::dup2(e >= 0 ? e : nulo, 2);
    test::ejecutarMatandoEn(args, matarEn, aviso[1]);
  }
  ::close(aviso[1]);
  int causa = 0;
  const bool noArranca = ::read(aviso[0], &causa, sizeof causa) == static_cast<ssize_t>(sizeof causa);
  ::close(aviso[0]);
  int estado = 0;
  ::waitpid(pid, &estado, 0);
  if (errores) *errores = Leer(err);
  std::error_code ec;
  fs::remove(err, ec);
  if (noArranca)
    throw NoSeEjecuta("grupos-org no se ha podido ejecutar (" + args.front() + ": " + files::systemErrorText(causa) +
                      ")");
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : -WTERMSIG(estado);
}

// The writer in `dir`, killed at its system call `k` (0: never): whether it
// was killed; `estado` gets how it ended otherwise (0 done, 1 refused, 2 not
// written, 3 another failure), `mensaje` its message, `llamadas` the system
// calls it made (-1 when a program does not tell).
bool Correr(const EscritorOrganizador& e, const fs::path& programa, const fs::path& dir, const std::string& tnc, long k,
            int* estado = nullptr, std::string* mensaje = nullptr, long* llamadas = nullptr) {
  if (llamadas) *llamadas = -1;
  if (!e.Escribir) {
    std::vector<std::string> args = {programa.string(), kDatos.string(), "--course", tnc};
    args.insert(args.end(), e.Argumentos.begin(), e.Argumentos.end());
    const int r = Ejecutar(dir, args, k, mensaje);
    // Exit 5 saved what the run placed; 4 refused the course.
    if (estado) *estado = r == 0 || r == 5 ? 0 : r == 3 ? 2 : r == 1 || r == 4 ? 1 : 3;
    return r == -SIGKILL;
  }
  int s = 0;
  const std::string texto = EnUnHijo(
      [&](int tubo) {
        int r = 0;
        std::string t;
        if (::chdir(dir.c_str()) != 0) return 126;
        files::matarEnLlamada(k);
        try {
          e.Escribir(tnc);
        } catch (const ErrorEscritura& x) {
          r = 2;
          t = x.what();
        } catch (const ErrorGrupos& x) {
          r = 1;
          t = x.what();
        } catch (const std::exception& x) {
          r = 3;
          t = x.what();
        }
        const std::string dicho = std::to_string(files::llamadasDeEscritura()) + "\n" + t;
        files::matarEnLlamada(0);
        return Decir(tubo, dicho) ? r : 3;
      },
      &s);
  if (estado) *estado = WIFEXITED(s) ? WEXITSTATUS(s) : 3;
  const std::size_t salto = texto.find('\n');
  if (llamadas) *llamadas = salto == std::string::npos ? -1 : std::atol(texto.substr(0, salto).c_str());
  if (mensaje) *mensaje = salto == std::string::npos ? texto : texto.substr(salto + 1);
  return WIFSIGNALED(s) && WTERMSIG(s) == SIGKILL;
}

// grupos-org opening the written folder (from `cwd`, by `ruta`), as it opens
// it before any run: its exit status, the course refused after the folder and
// its tables were read (4) or the folder refused (1). The exchange folder is
// then read as the generator's import reads it.
int Abrir(const fs::path& programa, const fs::path& cwd, const fs::path& ruta, const fs::path& dir,
          const std::string& tnc, std::string* errores) {
  const int r = Ejecutar(cwd, {programa.string(), ruta.string(), "--course", tnc, "--mode", "uno", "--select", "9999"},
                         0, errores);
  std::error_code ec;
  if (fs::is_directory(dir / kIntercambio, ec)) files::completePendingCommits(dir / kIntercambio);
  return r;
}

// How a kill, or a full disk, left the folders: "" when whole, as before or as after.
// A state without the deposit: "Suprimir línea" writes its copy of the row
// there first, a write of its own, which a later failure may leave (the row
// is then still in its table, and "Recuperar línea" refuses it by name).
Estado SinDeposito(Estado x) {
  x.Archivos.erase((kDatos / "deposito.dbf").string());
  return x;
}
bool DepositoAparte(const EscritorOrganizador& e) {
  return e.Nombre == "Asignaturas del curso: suprimir" || e.Nombre == "Cursos: suprimir";
}

std::string Juzgar(const EscritorOrganizador& e, const Estado& ahora, const Estado& viejo, const Estado& nuevo) {
  if (!ahora.Ocultos.empty()) return "queda " + ahora.Ocultos.front();
  if (DepositoAparte(e)) {
    // The row and what goes with it all as before or all as after; after, the row in the deposit.
    const Estado resto = SinDeposito(ahora);
    if (resto == SinDeposito(viejo)) return "";
    if (!(resto == SinDeposito(nuevo)))
      return kDatos.string() + " no es ni la de antes ni la de después (" + Diferencias(resto, SinDeposito(viejo)) +
             " / " + Diferencias(resto, SinDeposito(nuevo)) + ")";
    if (!(ahora == nuevo)) return "la fila suprimida no está en deposito.dbf";
    return "";
  }
  if (e.Nombre == "Suprimir línea") {
    // Two writes of their own: the row is in the students' table or in the deposit.
    const std::string alum = (kDatos / "alum.dbf").string(), deposito = (kDatos / "deposito.dbf").string();
    auto de = [](const Estado& x, const std::string& k) { return x.Archivos.count(k) ? x.Archivos.at(k) : ""; };
    Estado resto = ahora, restoViejo = viejo;
    for (Estado* x : {&resto, &restoViejo}) {
      x->Archivos.erase(alum);
      x->Archivos.erase(deposito);
    }
    if (!(resto == restoViejo)) return "cambian otras tablas: " + Diferencias(resto, restoViejo);
    if (de(ahora, alum) == de(viejo, alum)) return "";
    if (de(ahora, alum) != de(nuevo, alum)) return "alum.dbf no es ni el de antes ni el de después";
    if (de(ahora, deposito) != de(nuevo, deposito)) return "el alumno suprimido no está en deposito.dbf";
    return "";
  }
  // Each folder as before or as after (the export writes two, one after the other).
  for (const fs::path& carpeta : {kDatos, kIntercambio, kOtra, kNueva}) {
    auto parte = [&](const Estado& x) {
      Estado p;
      const std::string prefijo = carpeta.string() + "/";
      for (const auto& [k, v] : x.Archivos)
        if (k == carpeta.string() || k.rfind(prefijo, 0) == 0) p.Archivos[k] = v;
      return p;
    };
    const Estado a = parte(ahora), v = parte(viejo), n = parte(nuevo);
    if (!(a == v) && !(a == n))
      return carpeta.string() + " no es ni la de antes ni la de después (" + Diferencias(a, v) + " / " +
             Diferencias(a, n) + ")";
  }
  return "";
}

// The courses, subjects and students of a data folder in the old layouts
// (as the organizer's earlier version left them), its other tables gone.
void AFormatoAntiguo(const fs::path& datos) {
  const fs::path viejo = datos.parent_path() / ".viejo";
  std::error_code ec;
  fs::remove_all(viejo, ec);
  fs::create_directories(viejo);
  CrearTablasAntiguas(viejo);
  for (const char* tabla : {"CURSOS", "ASIGCUR", "ALUM"}) {
    dbf::Table nuevo;
    AbrirTabla(nuevo, datos, tabla);
    dbf::Table antiguo(viejo / (std::string(tabla) + ".DBF"));
    dbf::Table::Batch lote(antiguo);
    for (nuevo.first(); !nuevo.eof(); nuevo.next()) {
      antiguo.append();
      for (int i = 0; i < antiguo.fieldCount(); ++i) {
        const int j = nuevo.fieldIndex(antiguo.fieldInfo(i).name);
        if (j >= 0 && !nuevo.row().isNull(j)) antiguo.setString(i, nuevo.row().asString(j));
      }
      antiguo.post();
    }
  }
  files::writeFileAtomic(viejo / "ALUM.MDX", "el índice del programa antiguo");
  fs::remove_all(datos);
  fs::rename(viejo, datos);
}

// The students of the course's first group with types in it (all of them,
// or one) sent back to their types, as the types window does it.
void DevolverATipos(const fs::path& datos, const std::string& tnc, bool todos) {
  ComoLaVentana(datos, tnc, [&](const fs::path& copia, ContadoresTipos& c, const ListasTipos& l) {
    dbf::Table t;
    AbrirTabla(t, copia, TIPGRUP2);
    t.setTag("N");
    int n = 0;
    for (t.first(); !t.eof() && n == 0; t.next())
      if (t.row().asInt("NALUM") > 0) n = static_cast<int>(t.row().asInt("N"));
    t.close();
    if (n == 0) throw ErrorGrupos("ningún tipo en grupo");
    const SeleccionVista s{n, todos};
    const std::optional<PropuestaTraslado> p = ProponerATipos(copia, s);
    if (!p || p->Maximo < 1) throw ErrorGrupos("nada que devolver");
    TrasladarATipos(copia, tnc, s, todos ? p->Maximo : 1, c, l);
  });
}

// The first subject of the course that its students take, and a code no
// subject has, for a subject given another code in a grid.
std::pair<std::string, std::string> AsignaturaACambiar(const fs::path& datos, const std::string& tnc) {
  dbf::Table asigcur;
  AbrirTabla(asigcur, datos, ASIGCUR);
  FiltrarCurso(asigcur, tnc);
  std::string asig;
  for (asigcur.first(); !asigcur.eof() && asig.empty(); asigcur.next())
    if (!UsoDeAsignatura(datos, tnc, asigcur.row().asString("ASIG")).empty()) asig = asigcur.row().asString("ASIG");
  if (asig.empty()) throw ErrorGrupos("ninguna asignatura que cursen alumnos");
  std::set<std::string> usados;
  for (const char* tabla : {ASIGCUR, NOMASG}) {
    dbf::Table t;
    AbrirTabla(t, datos, tabla);
    for (t.first(); !t.eof(); t.next()) usados.insert(t.row().asString(tabla == NOMASG ? "ABREV" : "ASIG"));
  }
  for (int i = 1; i < 100; ++i)
    if (const std::string c = "Q" + std::to_string(i); !usados.count(c)) return {asig, c};
  throw ErrorGrupos("ningún código libre");
}

// A grid's row given the code `nueva` (its field `campo` from `asig`) with
// the grid's rules on `t`: the question answered yes, a refusal thrown.
void CambiarCodigoEnRejilla(dbf::Table& t, const char* campo, const std::string& asig, const std::string& nueva) {
  for (t.first(); !t.eof() && t.row().asString(campo) != asig; t.next()) {
  }
  if (t.eof()) throw ErrorGrupos("la asignatura no está en la rejilla");
  t.edit();
  t.field(campo).setString(nueva);
  t.post();
}

// The courses grid's cursor on the course `tnc`, with its rules: every
// question answered yes, a message thrown.
void EnRejillaCursos(const std::string& tnc, OrdenesFila& o, const std::function<void(dbf::Table&)>& hacer) {
  dbf::Table t;
  AbrirTabla(t, kDatos, CURSOS);
  ReglasCursos(t, [&o] { return o.NumeroInsercion(); });
  ReglasCursosConAlumnos(
      t, kDatos, [](const std::string&) { return true; }, [](const std::string& aviso) { throw ErrorGrupos(aviso); });
  for (t.first(); !t.eof() && t.row().asString("TNC") != tnc; t.next()) {
  }
  if (t.eof()) throw ErrorGrupos("el curso no está en la rejilla");
  hacer(t);
}

// The course's students, types and groups gone (its subjects kept), for a
// course that has only its subjects.
void SoloAsignaturas(const fs::path& datos, const std::string& tnc) {
  for (const char* tabla : {ALUM, TIPOS, TIPGRUP, TIPOS2, TIPGRUP2, CONEX}) {
    dbf::Table t;
    AbrirTabla(t, datos, tabla);
    t.setTag("");
    std::vector<dbf::Bookmark> suyas;
    for (t.first(); !t.eof(); t.next())
      if (t.row().asString("TNC") == tnc) suyas.push_back(t.bookmark());
    for (const dbf::Bookmark& b : suyas)
      if (t.gotoBookmark(b)) t.deleteRow();
    if (!suyas.empty()) t.pack();
  }
}

// The course given another "Curso" (a key no course has) in the courses grid.
void OtraClaveCurso(const std::string& tnc) {
  OrdenesFila o;
  EnRejillaCursos(tnc, o, [&](dbf::Table& t) {
    t.edit();
    t.field("CURSO").setString(t.row().asString("CURSO") == "9" ? "8" : "9");
    t.post();
  });
}

}  // namespace

std::vector<EscritorOrganizador> EscritoresOrganizador() {
  std::vector<EscritorOrganizador> v;
  // "No colocados" on a course with a group's students sent back to their types.
  v.push_back({"grupos-org", {}, {"--mode", "nocol"}, [](const fs::path& dir, const std::string& tnc) {
                 DevolverATipos(dir / kDatos, tnc, true);
               }});
  v.push_back({"grupos-org (calcular tipos)", {}, {"--calculate-types"}});
  v.push_back({"Tipos: trasladar a tipos", [](const std::string& tnc) { DevolverATipos(kDatos, tnc, false); }, {}});
  v.push_back({"Alumnos: anular",
               [](const std::string& tnc) { AjustarCursoAAlumnos(kDatos, tnc); },
               {},
               [](const fs::path& dir, const std::string& tnc) {
                 // A student annulled in the grid (a placed one when there is one); leaving the window is the write.
                 dbf::Table alum;
                 AbrirTabla(alum, dir / kDatos, ALUM);
                 FiltrarCurso(alum, tnc);
                 alum.first();
                 for (; !alum.eof() && alum.row().asString("GRUPO").empty(); alum.next()) {
                 }
                 if (alum.eof()) alum.first();
                 if (alum.eof()) return;
                 alum.edit();
                 alum.field("ANULAR").setBool(!alum.row().asBool("ANULAR"));
                 alum.post();
               }});
  v.push_back({"Suprimir línea",
               [](const std::string& tnc) {
                 OrdenesFila o;
                 dbf::Table alum;
                 AbrirTabla(alum, kDatos, ALUM);
                 FiltrarCurso(alum, tnc);
                 alum.setTag("N");
                 alum.first();
                 o.SuprimirLinea(alum, kDatos);
               },
               {}});
  v.push_back({"Exportar", [](const std::string&) { Exportar(kDatos, kIntercambio); }, {}});
  v.push_back({"Importar", [](const std::string&) { ImportarDatos(kIntercambio, kDatos); }, {}});
  v.push_back({"Importar (carpeta nueva)", [](const std::string&) { ImportarDatos(kIntercambio, kNueva); }, {}});
  v.push_back({"Transformar",
               [](const std::string&) {
                 if (FormatoDatos(kDatos) != FormatoCarpeta::Antiguo) throw ErrorGrupos("no es del formato antiguo");
                 TransformarFormatoAntiguo(kDatos);
               },
               {},
               [](const fs::path& dir, const std::string&) { AFormatoAntiguo(dir / kDatos); }});
  v.push_back({"Salvar datos como",
               [](const std::string&) { CopiarCarpetaDatos(kDatos, kOtra); },
               {},
               [](const fs::path& dir, const std::string&) {
                 // Another folder, which the copy replaces: the same year with a student renamed and a table less.
                 Copiar(dir / kDatos, dir / kOtra);
                 dbf::Table alum;
                 AbrirTabla(alum, dir / kOtra, ALUM);
                 alum.first();
                 if (!alum.eof()) {
                   alum.edit();
                   alum.field("NOMBRE").setString("Otro nombre");
                   alum.post();
                 }
                 alum.close();
                 BorrarArchivosTabla(dir / kOtra, AULAS);
               }});
  // A subject's code changed in "4 - Asignaturas del curso" and in the names window: everywhere, after the question.
  v.push_back({"Asignaturas del curso: cambiar código",
               [](const std::string& tnc) {
                 const auto [asig, nueva] = AsignaturaACambiar(kDatos, tnc);
                 dbf::Table t;
                 AbrirTabla(t, kDatos, ASIGCUR);
                 FiltrarCurso(t, tnc);
                 ReglasAsignaturasCurso(
                     t, kDatos, tnc, [](const std::string&) { return true; },
                     [](const std::string& aviso) { throw ErrorGrupos(aviso); });
                 CambiarCodigoEnRejilla(t, "ASIG", asig, nueva);
               },
               {},
               {},
               false});
  v.push_back({"Nombres de las asignaturas: cambiar código",
               [](const std::string& tnc) {
                 const auto [asig, nueva] = AsignaturaACambiar(kDatos, tnc);
                 dbf::Table t;
                 AbrirTabla(t, kDatos, NOMASG);
                 ReglasNombresAsignaturas(
                     t, kDatos, [](const std::string&) { return true; },
                     [](const std::string& aviso) { throw ErrorGrupos(aviso); });
                 CambiarCodigoEnRejilla(t, "ABREV", asig, nueva);
               },
               {},
               {},
               false});
  v.push_back({"Abrir con una tabla que falta",
               [](const std::string&) {
                 RecuperarGuardados(kDatos);
                 if (FormatoDatos(kDatos) != FormatoCarpeta::Actual) throw ErrorGrupos("formato");
                 ComprobarTablas(kDatos);
                 CrearTablas(kDatos);
               },
               {},
               [](const fs::path& dir, const std::string&) { BorrarArchivosTabla(dir / kDatos, PROF); }});
  // "Suprimir línea" on a subject its students take, in "4 - Asignaturas del curso": everywhere, after the question.
  v.push_back({"Asignaturas del curso: suprimir",
               [](const std::string& tnc) {
                 const std::string asig = AsignaturaACambiar(kDatos, tnc).first;
                 dbf::Table t;
                 AbrirTabla(t, kDatos, ASIGCUR);
                 FiltrarCurso(t, tnc);
                 ReglasAsignaturasCurso(
                     t, kDatos, tnc, [](const std::string&) { return true; },
                     [](const std::string& aviso) { throw ErrorGrupos(aviso); });
                 for (t.first(); !t.eof() && t.row().asString("ASIG") != asig; t.next()) {
                 }
                 OrdenesFila o;
                 o.SuprimirLinea(t, kDatos);
                 t.close();
                 if (AsignaturaACambiar(kDatos, tnc).first == asig) throw ErrorGrupos("no se ha suprimido");
               },
               {},
               {},
               false});
  // The courses grid: a course given another key (its students, subjects,
  // types and groups with it), or fewer groups than it has with students (they
  // go back to their types), or deleted with all it has, after the question;
  // and a course with only its subjects given another key, with no question.
  v.push_back({"Cursos: cambiar clave", [](const std::string& tnc) { OtraClaveCurso(tnc); }, {}, {}, false});
  v.push_back({"Cursos: menos grupos",
               [](const std::string& tnc) {
                 OrdenesFila o;
                 EnRejillaCursos(tnc, o, [&](dbf::Table& t) {
                   if (t.row().asInt("NGRUP") < 2) throw ErrorGrupos("un grupo solo");
                   t.edit();
                   t.field("NGRUP").setInt(1);
                   t.post();
                 });
               },
               {},
               {},
               false});
  v.push_back({"Cursos: suprimir",
               [](const std::string& tnc) {
                 OrdenesFila o;
                 bool suprimido = false;
                 EnRejillaCursos(tnc, o, [&](dbf::Table& t) {
                   o.SuprimirLinea(t, kDatos);
                   suprimido = true;
                   for (t.first(); !t.eof(); t.next()) suprimido = suprimido && t.row().asString("TNC") != tnc;
                 });
                 if (!suprimido) throw ErrorGrupos("no se ha suprimido");
               },
               {},
               {},
               false});
  v.push_back({"Cursos: cambiar clave (solo asignaturas)",
               [](const std::string& tnc) { OtraClaveCurso(tnc); },
               {},
               [](const fs::path& dir, const std::string& tnc) { SoloAsignaturas(dir / kDatos, tnc); },
               false});
  return v;
}

std::string PrepararEscritor(const EscritorOrganizador& e, const fs::path& dir, int cursos, int alumnos,
                             uint32_t semilla) {
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  OpcionesAnio o;
  o.Cursos = cursos;
  o.AlumnosPorCurso = alumnos;
  o.Semilla = semilla;
  const AnioEscrito a = EscribirAnio(dir, o);
  const std::string tnc = a.TNC.front();
  // The course organized, but for the run that computes its types.
  if (e.Nombre.rfind("grupos-org (", 0) != 0) {
    AnfitrionFijo anfitrion;
    PeticionOrganizar p;
    p.CarpetaDatos = a.Datos;
    p.TNC = tnc;
    p.CalcularTipos = true;
    const InformeOrganizar r = OrganizarCurso(p, anfitrion);
    if (r.Rechazo || !r.Guardado) throw std::runtime_error("el curso no se organiza");
  }
  if (e.Preparar) e.Preparar(dir, tnc);
  return tnc;
}

long LlamadasDe(const EscritorOrganizador& e, const fs::path& base, const std::string& tnc, const fs::path& trabajo,
                const fs::path& programa) {
  const fs::path grupos = programa.empty() && BinGruposOrg() ? fs::path(BinGruposOrg()) : programa;
  const fs::path dir = trabajo / "corrida";
  if (e.Escribir) {
    Copiar(base, dir);
    long n = -1;
    Correr(e, grupos, dir, tnc, 0, nullptr, nullptr, &n);
    if (n >= 0) return n;
  }
  return test::llamadasDeUnaEscritura(
      [&](long k) {
        Copiar(base, dir);
        return Correr(e, grupos, dir, tnc, k);
      },
      e.Nombre);
}

std::vector<long> Ultimas(long total, long n) {
  std::vector<long> v;
  for (long k = std::max(1L, total - n + 1); k <= total; ++k) v.push_back(k);
  return v;
}

namespace {

// MatarEnLlamadas with grupos-org at `grupos`.
void MatarCon(const fs::path& grupos, const EscritorOrganizador& e, const fs::path& base, const std::string& tnc,
              const fs::path& trabajo, const std::function<std::vector<long>(long total)>& elegir,
              ResultadoMatarOrganizador& r) {
  const fs::path dir = trabajo / "corrida", otroDir = trabajo / "otra-corrida";
  const fs::path escrita = CarpetaEscrita(e);
  // Before and after the write, each as grupos-org opens it.
  std::string mensaje;
  Copiar(base, dir);
  const int abreViejo = Abrir(grupos, dir, escrita, dir, tnc, &mensaje);
  const Estado viejo = EstadoDe(dir);
  Copiar(base, dir);
  int estado = 0;
  if (Correr(e, grupos, dir, tnc, 0, &estado, &mensaje) || estado != 0) {
    if (estado == 1) {
      r.NadaQueEscribir = true;
      r.Motivo = mensaje;
    } else {
      r.Fallos.push_back(e.Nombre + ": sin matarlo no escribe (" + mensaje + ")");
    }
    return;
  }
  const int abreNuevo = Abrir(grupos, dir, escrita, dir, tnc, &mensaje);
  const Estado nuevo = EstadoDe(dir);
  if (nuevo == viejo) {
    r.NadaQueEscribir = true;
    r.Motivo = "no cambia nada";
    return;
  }
  if (!nuevo.Ocultos.empty()) r.Fallos.push_back(e.Nombre + ": sin matarlo deja " + nuevo.Ocultos.front());
  if (!r.Fallos.empty()) return;
  Copiar(base, dir);
  Correr(e, grupos, dir, tnc, 0);
  Abrir(grupos, dir, escrita, dir, tnc, nullptr);
  if (!(EstadoDe(dir) == nuevo)) {
    r.Fallos.push_back(e.Nombre + ": dos escrituras iguales no dejan lo mismo (" + Diferencias(EstadoDe(dir), nuevo) +
                       ")");
    return;
  }
  r.Llamadas = LlamadasDe(e, base, tnc, trabajo, grupos);
  const std::vector<long> llamadas = elegir ? elegir(r.Llamadas) : Ultimas(r.Llamadas, r.Llamadas);
  for (long k : llamadas) {
    if (k < 1 || k > r.Llamadas) continue;
    const std::string donde =
        e.Nombre + ", muerto en la llamada " + std::to_string(k) + " de " + std::to_string(r.Llamadas) + ", ";
    Copiar(base, dir);
    if (!Correr(e, grupos, dir, tnc, k)) {
      r.Fallos.push_back(donde + "no murió");
      continue;
    }
    ++r.Muertes;
    // The same leftovers opened from another working folder, which holds a
    // folder of the same name as the data folder (a copy of it before).
    Copiar(dir, otroDir);
    const fs::path otra = otroDir / "otra";
    std::error_code ec;
    if (fs::exists(base / escrita, ec))
      Copiar(base / escrita, otra / escrita);
    else
      fs::create_directories(otra / escrita);
    const Estado senuelo = EstadoDe(otra);
    struct Apertura {
      const char* desde;
      fs::path cwd, ruta, raiz;
    };
    for (const Apertura& a : {Apertura{"abierta desde su carpeta", dir, escrita, dir},
                              Apertura{"abierta desde otra carpeta", otra, fs::absolute(otroDir / escrita), otroDir}}) {
      std::string errores;
      const int abre = Abrir(grupos, a.cwd, a.ruta, a.raiz, tnc, &errores);
      const Estado ahora = EstadoDe(a.raiz);
      const std::string mal = Juzgar(e, ahora, viejo, nuevo);
      if (!mal.empty()) {
        r.Fallos.push_back(donde + a.desde + ": " + mal);
        continue;
      }
      const int esperado = ahora == nuevo ? abreNuevo : abreViejo;
      if (abre != esperado)
        r.Fallos.push_back(donde + a.desde + ": grupos-org termina con " + std::to_string(abre) + " y no con " +
                           std::to_string(esperado) + " (" + errores + ")");
    }
    if (!(EstadoDe(otra) == senuelo))
      r.Fallos.push_back(donde + "la carpeta del mismo nombre de la otra carpeta de trabajo cambia");
  }
}

}  // namespace

ResultadoMatarOrganizador MatarEnLlamadas(const EscritorOrganizador& e, const fs::path& base, const std::string& tnc,
                                          const fs::path& trabajo,
                                          const std::function<std::vector<long>(long total)>& elegir,
                                          const fs::path& programa) {
  ResultadoMatarOrganizador r;
  r.Escritor = e.Nombre;
  fs::path grupos = programa;
  if (grupos.empty()) {
    if (!BinGruposOrg()) {
      r.Fallos.push_back("no hay grupos-org con que abrir la carpeta");
      return r;
    }
    // A copy of its own, made once: a build of grupos-org while the trial
    // runs neither removes nor half-writes the program it opens folders with.
    grupos = trabajo / "grupos-org";
    std::error_code ec;
    fs::create_directories(trabajo, ec);
    if (!fs::copy_file(BinGruposOrg(), grupos, fs::copy_options::overwrite_existing, ec)) {
      r.Fallos.push_back(std::string("grupos-org no se ha podido copiar (") + BinGruposOrg() + ": " + ec.message() +
                         ")");
      return r;
    }
  }
  try {
    MatarCon(fs::absolute(grupos), e, base, tnc, trabajo, elegir, r);
  } catch (const NoSeEjecuta& x) {
    r.Fallos.push_back(e.Nombre + ": " + x.what());
  }
  return r;
}

bool HayDiscosLlenos() {
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) ::_exit(::unshare(CLONE_NEWNS) == 0 || ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 ? 0 : 1);
  int s = 0;
  ::waitpid(pid, &s, 0);
  return WIFEXITED(s) && WEXITSTATUS(s) == 0;
}

ResultadoDiscoLleno EnDiscoLleno(const EscritorOrganizador& e, const fs::path& base, const std::string& tnc,
                                 const fs::path& trabajo, long libres) {
  ResultadoDiscoLleno r;
  if (!e.Escribir) {
    r.Fallo = "grupos-org se prueba en disco lleno con su propio guion";
    return r;
  }
  const fs::path dir = trabajo / "corrida";
  Copiar(base, dir);
  const Estado viejo = EstadoDe(dir);
  int estado = 0;
  std::string mensaje;
  if (Correr(e, {}, dir, tnc, 0, &estado, &mensaje) || estado != 0) {
    r.NadaQueEscribir = estado == 1;
    if (!r.NadaQueEscribir) r.Fallo = "sin disco lleno no escribe (" + mensaje + ")";
    return r;
  }
  const Estado nuevo = EstadoDe(dir);
  if (nuevo == viejo) {
    r.NadaQueEscribir = true;
    return r;
  }
  // The write in a child with its folders on a small file system of its own;
  // it says how it went through a pipe: a status letter, then the text.
  const fs::path montaje = trabajo / "disco";
  fs::create_directories(montaje);
  const std::string texto = EnUnHijo(
      [&](int tubo) {
        auto decir = [&](char como, const std::string& t) { return Decir(tubo, como + t) ? 0 : 9; };
        if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return decir('-', "");
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
        if (::mount("tmpfs", montaje.c_str(), "tmpfs", 0, "size=64m") != 0) return decir('-', "");
        try {
          Copiar(base, montaje / "d");
          // Filled but `libres` bytes.
          struct statvfs v {};
          ::statvfs(montaje.c_str(), &v);
          const long long disponible = static_cast<long long>(v.f_bavail) * static_cast<long long>(v.f_frsize);
          const int fd = ::open((montaje / "relleno").c_str(), O_WRONLY | O_CREAT, 0644);
          const std::string bloque(std::size_t{1} << 16, '\0');
          for (long long quedan = disponible - libres; quedan > 0;) {
            const auto n = static_cast<std::size_t>(std::min<long long>(quedan, static_cast<long long>(bloque.size())));
            const ssize_t w = ::write(fd, bloque.data(), n);
            if (w <= 0) break;
            quedan -= w;
          }
          ::close(fd);
          int est = 0;
          std::string men;
          Correr(e, {}, montaje / "d", tnc, 0, &est, &men);
          const Estado ahora = EstadoDe(montaje / "d");
          std::string mal;
          if (!ahora.Ocultos.empty())
            mal = "queda " + ahora.Ocultos.front();
          else if (est == 0 && !(ahora == nuevo))
            mal = "dice que ha escrito y no deja lo de después: " + Diferencias(ahora, nuevo);
          else if (est != 0 && !(DepositoAparte(e) ? SinDeposito(ahora) == SinDeposito(viejo) : ahora == viejo))
            mal = "falla (" + men + ") y cambia " + Diferencias(ahora, viejo);
          else if (est != 0 && men.find("no queda espacio") == std::string::npos)
            mal = "falla sin decir que no queda espacio: " + men;
          else if (est != 0 && !TablaAjena(e, men).empty())
            mal = "nombra " + TablaAjena(e, men) + ", que no escribe: " + men;
          return decir(est == 0 ? 'H' : 'F', mal.empty() ? men : "!" + mal);
        } catch (const std::exception& x) {
          return decir('F', std::string("!la prueba falla: ") + x.what());
        }
      },
      nullptr);
  if (texto.empty()) {
    r.Fallo = "la prueba no dice nada";
    return r;
  }
  r.Posible = texto[0] != '-';
  r.Hecho = texto[0] == 'H';
  if (texto.size() > 1 && texto[1] == '!')
    r.Fallo = texto.substr(2);
  else
    r.Mensaje = texto.substr(1);
  return r;
}

}  // namespace vardes::grupos::prueba
