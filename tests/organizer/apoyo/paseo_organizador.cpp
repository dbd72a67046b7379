#include "tests/organizer/apoyo/paseo_organizador.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>

#include "organizer/asignaturas_curso.h"
#include "organizer/carpetas.h"
#include "organizer/colocar_alumnos.h"
#include "organizer/cursos_alumnos.h"
#include "organizer/error.h"
#include "organizer/estado.h"
#include "organizer/exportar.h"
#include "organizer/guardado.h"
#include "organizer/importar.h"
#include "organizer/nombres_asignaturas.h"
#include "organizer/ordenes_fila.h"
#include "organizer/organizar_curso.h"
#include "organizer/reglas_editores.h"
#include "organizer/tablas.h"
#include "organizer/tipos.h"
#include "organizer/traslados.h"
#include "platform/dbf/error.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tests/organizer/apoyo/anio_organizador.h"
#include "tests/organizer/apoyo/integridad_organizador.h"
#include "tests/organizer/apoyo/intercambio_organizador.h"
#include "tests/organizer/apoyo/matar_organizador.h"

namespace vardes::grupos::prueba {

namespace {

// A check of the walk that did not hold.
struct FalloPaseo : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A run still searching after this many seconds of the process's time on a
// course of the walk's size never ends by itself: it is stopped, a finding.
constexpr double SEGUNDOS_SIN_FIN = 60;

// A host with a clock that moves one second a call, stopped at its n-th pump
// ("&Parar") or when its clock reaches a limit (--time-limit).
struct AnfitrionPaseo : AnfitrionOrganizador {
  double reloj = 0, limite = 0;
  int bombeos = 0, pararEn = 0;
  std::clock_t inicio = 0;
  bool sinFin = false;
  std::vector<std::string> mensajes;
  double Ahora() override { return reloj += 1; }
  void Empezar() override { inicio = std::clock(); }
  void Bombear(Organizador& o) override {
    if (++bombeos == pararEn || (limite > 0 && reloj >= limite)) o.Parar();
    if (static_cast<double>(std::clock() - inicio) / CLOCKS_PER_SEC > SEGUNDOS_SIN_FIN) {
      sinFin = true;
      o.Parar();
    }
  }
  void Mensaje(const std::string& t) override { mensajes.push_back(t); }
};

// What a step may do to the students placed before it.
struct Permitido {
  enum Clase { Nada, Cualquiera, Nombrados, DelGrupo, Clases };
  Permitido(Clase c = Nada) : Que(c) {}  // NOLINT(google-explicit-constructor): a step returns its kind
  Clase Que;
  std::vector<std::string> Nombres;  // Nombrados: exactly these (names may repeat)
  int Hasta = 0;                     // DelGrupo: at most this many, all of
  std::set<std::string> Grupos;      // ... these groups, left without a group
  // A subject deleted (Nueva empty) or renamed everywhere: the students keep
  // their places, that subject's class gone or under its new code.
  std::string Asignatura, Nueva;
  std::string TNC;  // the course's key after the step, when it changed
  // A run saved in another numbering: the course's groups, divisions and
  // connections renamed from the first to the second, each the same one.
  std::optional<std::pair<Numeracion, Numeracion>> Renumerada;
  // Clases: a division or connection typed in the types-in-groups editor:
  // students of this group may change their division of this subject, and
  // the group's classes of it their connection; nobody else moves.
  std::string GrupoClase, AsignaturaClase;
};

// Every file of a folder with its bytes.
std::map<std::string, std::string> ArchivosDe(const fs::path& carpeta) {
  std::map<std::string, std::string> c;
  for (const auto& e : fs::recursive_directory_iterator(carpeta)) {
    std::string b;
    if (e.is_regular_file()) files::readFile(e.path(), b);
    c[fs::relative(e.path(), carpeta).string()] = e.is_regular_file() ? b : "<carpeta>";
  }
  return c;
}

// A letter of a division or connection ("" none, "?" no class) in another numbering.
std::string OtraLetra(const std::string& letra, Alfabeto antes, Alfabeto ahora) {
  const int i = LeerLetra(letra, antes);
  return i < 0 ? letra : EscribirLetra(i, ahora);
}
std::string OtroGrupo(const std::string& grupo, Alfabeto antes, Alfabeto ahora) {
  const int i = IndiceGrupo(grupo, antes);
  return grupo.empty() || i < 0 ? grupo : NombreGrupo(i, ahora);
}

// Where the students placed before a run renamed its numbering are, read in the new one.
void Renumerar(std::vector<std::pair<std::string, Colocacion>>& colocaciones, const Numeracion& antes,
               const Numeracion& ahora) {
  for (auto& [e, c] : colocaciones) {
    c.Grupo = OtroGrupo(c.Grupo, antes.Grupos, ahora.Grupos);
    for (auto& [asig, div] : c.Divisiones) div = OtraLetra(div, antes.Divisiones, ahora.Divisiones);
    for (std::string& con : c.Conexiones) {
      std::string nuevas;
      for (std::size_t i = 0; i <= con.size();) {
        const std::size_t j = std::min(con.find('/', i), con.size());
        nuevas += (i ? "/" : "") + OtraLetra(con.substr(i, j - i), antes.Conexiones, ahora.Conexiones);
        i = j + 1;
      }
      con = nuevas;
    }
  }
}
void Renumerar(CuentasCurso& cuentas, const Numeracion& antes, const Numeracion& ahora) {
  CuentasCurso nuevas;
  for (const auto& [g, n] : cuentas.Grupos) nuevas.Grupos[OtroGrupo(g, antes.Grupos, ahora.Grupos)] += n;
  for (const auto& [d, n] : cuentas.Divisiones)
    nuevas.Divisiones[{d.first, OtraLetra(d.second, antes.Divisiones, ahora.Divisiones)}] += n;
  cuentas = std::move(nuevas);
}

class Paseo {
 public:
  Paseo(const fs::path& carpeta, const OpcionesPaseo& o) : carpeta_(carpeta), o_(o), azar_(o.Semilla) {}

  ResultadoPaseo Andar() {
    ResultadoPaseo r;
    try {
      Empezar();
      for (int i = 1; i <= o_.Pasos; ++i) {
        r.Pasos = paso_ = i;
        que_.clear();
        Paso(r);
      }
    } catch (const std::exception& e) {
      r.Fallo = e.what();
      r.PasoFallido = que_;
    }
    return r;
  }

 private:
  // ---------------------------------------------------------------- the frame

  void Empezar() {
    OpcionesAnio a;
    a.Cursos = o_.Cursos;
    a.AlumnosPorCurso = o_.AlumnosPorCurso;
    a.Semilla = o_.Semilla;
    anio_ = EscribirAnio(carpeta_, a);
    datos_ = anio_.Datos;
    tnc_ = anio_.TNC.front();
  }

  int Azar(int n) { return n <= 1 ? 0 : static_cast<int>(azar_() % static_cast<unsigned>(n)); }
  bool Moneda(int porCiento) { return Azar(100) < porCiento; }
  // One of `n` things (n > 0).
  std::size_t Uno(std::size_t n) { return n <= 1 ? 0 : static_cast<std::size_t>(azar_() % n); }

  void Paso(ResultadoPaseo& r) {
    struct Clase {
      const char* nombre;
      int peso;
      Permitido (Paseo::*hacer)();
      bool nueva = false;  // added later: left out unless asked for
    };
    static const Clase clases[] = {
        {"importar", 1, &Paseo::Importar},
        {"asignaturas", 2, &Paseo::Asignaturas},
        {"calcular tipos", 3, &Paseo::CalcularLosTipos},
        {"organizar", 8, &Paseo::Organizar},
        {"asignatura del curso", 1, &Paseo::AsignaturaDelCurso},
        {"curso", 1, &Paseo::EditarCurso},
        {"suprimir alumno", 1, &Paseo::SuprimirAlumno},
        {"trasladar a grupo", 5, &Paseo::TrasladarAGrupoPaso},
        {"trasladar a tipos", 3, &Paseo::TrasladarATiposPaso},
        {"suprimir tipo en grupo", 2, &Paseo::SuprimirTipoEnGrupo},
        {"editar tipos", 2, &Paseo::EditarTipos},
        {"numeros del curso", 2, &Paseo::Numeros},
        {"anular", 2, &Paseo::Anular},
        {"cambiar asignatura", 1, &Paseo::CambiarAsignatura},
        {"exportar", 2, &Paseo::ExportarPaso},
        {"otro curso", 1, &Paseo::OtroCurso},
        // Kinds added later, left out unless asked for.
        {"matar", 1, &Paseo::Matar, true},
        {"disco lleno", 1, &Paseo::DiscoLleno, true},
        {"quitar tabla", 1, &Paseo::QuitarTabla, true},
        {"insertar y dejar", 2, &Paseo::InsertarYDejar, true},
        {"teclear tipos en grupos", 3, &Paseo::TeclearTiposEnGrupos, true},
        {"teclear alumnos", 3, &Paseo::TeclearAlumnos, true},
        {"teclear cursos", 2, &Paseo::TeclearCursos, true},
        {"maximo del curso", 2, &Paseo::MaximoDelCurso, true},
        {"recuperar curso", 1, &Paseo::RecuperarCurso, true},
        {"invertir anular", 1, &Paseo::InvertirAnularPaso, true},
        {"anular con asignatura", 1, &Paseo::AnularConAsignaturaPaso, true},
        {"nombres de asignaturas", 1, &Paseo::NombresDeAsignaturas, true},
        {"bloque optativas", 1, &Paseo::BloqueOptativas, true},
    };
    auto fuera = [this](const Clase& c) {
      return o_.Omitir.count(c.nombre) > 0 || (c.nueva && !o_.Todas && !o_.Incluir.count(c.nombre));
    };
    int total = 0;
    for (const Clase& c : clases) total += fuera(c) ? 0 : c.peso;
    int x = Azar(total);
    const Clase* elegida = &clases[0];
    for (const Clase& c : clases) {
      if (fuera(c)) continue;
      if (x < c.peso) {
        elegida = &c;
        break;
      }
      x -= c.peso;
    }
    ++r.PorClase[elegida->nombre];
    que_ = std::string(elegida->nombre) + " (" + text::cp1252ToUtf8(tnc_) + ")";
    avisos_.clear();
    nombrarLlenos_.clear();
    const std::string curso = tnc_;
    const auto antes = Colocaciones(datos_, curso);
    auto antes2 = antes;
    const Permitido p = (this->*elegida->hacer)();
    if (!p.Asignatura.empty())
      for (auto& [e, c] : antes2)
        for (std::size_t k = 0; k < c.Divisiones.size(); ++k) {
          if (c.Divisiones[k].first != p.Asignatura) continue;
          if (p.Nueva.empty()) {
            c.Divisiones.erase(c.Divisiones.begin() + static_cast<std::ptrdiff_t>(k));
            if (k < c.Conexiones.size()) c.Conexiones.erase(c.Conexiones.begin() + static_cast<std::ptrdiff_t>(k));
            break;
          }
          c.Divisiones[k].first = p.Nueva;
        }
    // A subject renamed keeps its divisions' counts before the step under its new code.
    if (!p.Asignatura.empty() && !p.Nueva.empty() && cuentas_.count(curso)) {
      auto& divisiones = cuentas_[curso].Divisiones;
      for (auto it = divisiones.begin(); it != divisiones.end();)
        if (it->first.first == p.Asignatura) {
          divisiones[{p.Nueva, it->first.second}] = it->second;
          it = divisiones.erase(it);
        } else {
          ++it;
        }
    }
    // A course renamed keeps its counts before the step under its new key.
    if (!p.TNC.empty() && p.TNC != curso && cuentas_.count(curso)) {
      cuentas_[p.TNC] = std::move(cuentas_[curso]);
      cuentas_.erase(curso);
    }
    if (p.Renumerada) {
      Renumerar(antes2, p.Renumerada->first, p.Renumerada->second);
      if (cuentas_.count(curso)) Renumerar(cuentas_[curso], p.Renumerada->first, p.Renumerada->second);
    }
    ComprobarMovidos(antes2, Colocaciones(datos_, p.TNC.empty() ? curso : p.TNC), p);
    // Every check after every step: the numbers and maxima of every course
    // (a group or division over them only as it was before the step).
    OpcionesIntegridad oi = TrasUnRun();
    oi.Antes = &cuentas_;
    oi.Avisos = &avisos_;
    oi.NombrarLlenos = nombrarLlenos_;
    std::map<std::string, CuentasCurso> cuentas;
    const std::vector<std::string> fallos = ComprobarIntegridad(datos_, oi, &cuentas);
    if (!fallos.empty()) throw FalloPaseo("la carpeta no está entera: " + fallos.front());
    cuentas_ = std::move(cuentas);
    ComprobarCursosYAsignaturas();
    if (exportado_) {
      exportado_ = false;
      if (const auto f = CompararIntercambio(datos_, anio_.Intercambio, exportacion_); !f.empty())
        throw FalloPaseo("la carpeta de intercambio no dice lo que dicen las tablas: " + f.front() +
                         (f.size() > 1 ? " (y " + std::to_string(f.size() - 1) + " más)" : ""));
    }
    if (o_.AlDarPaso) o_.AlDarPaso(r.Pasos, que_);
  }

  // Every row of the students, subjects, types and types in groups is of a
  // course of cursos.dbf, and each subject an active student takes is one of
  // the course's subjects with its hours.
  void ComprobarCursosYAsignaturas() {
    std::set<std::string> cursos;
    {
      dbf::Table c;
      AbrirTabla(c, datos_, CURSOS);
      for (c.first(); !c.eof(); c.next()) cursos.insert(c.row().asString("TNC"));
    }
    std::map<std::string, std::map<std::string, double>> horas;  // TNC -> subject -> hours
    {
      dbf::Table a;
      AbrirTabla(a, datos_, ASIGCUR);
      for (a.first(); !a.eof(); a.next()) {
        const std::string tnc = a.row().asString("TNC"), asig = a.row().asString("ASIG");
        if (horas[tnc].count(asig))
          throw FalloPaseo("asigcur.dbf tiene dos filas de " + text::cp1252ToUtf8(asig) + " en el curso " +
                           text::cp1252ToUtf8(tnc));
        horas[tnc][asig] = a.row().asDouble("HORAS");
      }
    }
    for (const char* tabla : {ALUM, ASIGCUR, TIPOS, TIPGRUP}) {
      dbf::Table t;
      AbrirTabla(t, datos_, tabla);
      std::map<std::string, int> sinCurso;
      for (t.first(); !t.eof(); t.next())
        if (const std::string tnc = t.row().asString("TNC"); !cursos.count(tnc)) ++sinCurso[tnc];
      if (!sinCurso.empty())
        throw FalloPaseo(std::to_string(sinCurso.begin()->second) + " filas de " + tabla + " son del curso " +
                         text::cp1252ToUtf8(sinCurso.begin()->first) + ", que cursos.dbf no tiene");
    }
    dbf::Table alum;
    AbrirTabla(alum, datos_, ALUM);
    for (alum.first(); !alum.eof(); alum.next()) {
      if (alum.row().asBool("ANULAR")) continue;
      const std::string tnc = alum.row().asString("TNC");
      for (int k = 1; k <= NUM_ASIG; ++k) {
        const std::string a = alum.row().asString(Campo("ASIG", k));
        if (a.empty()) continue;
        const auto it = horas[tnc].find(a);
        if (it == horas[tnc].end() || it->second <= 0)
          throw FalloPaseo(text::cp1252ToUtf8(alum.row().asString("NOMBRE")) + " cursa " + text::cp1252ToUtf8(a) +
                           ", que el curso " + text::cp1252ToUtf8(tnc) +
                           (it == horas[tnc].end() ? " no tiene" : " tiene sin horas"));
      }
    }
  }

  void ComprobarMovidos(const std::vector<std::pair<std::string, Colocacion>>& antes,
                        const std::vector<std::pair<std::string, Colocacion>>& despues, const Permitido& p) {
    if (p.Que == Permitido::Cualquiera) return;
    // The classes the students who stay attend run in the connections they ran in.
    std::vector<std::string> cambiadas = ConexionesCambiadas(antes, despues);
    if (p.Que == Permitido::Clases)
      std::erase_if(cambiadas, [&](const std::string& c) {
        return c.rfind("grupo " + text::cp1252ToUtf8(p.GrupoClase) + ", " + text::cp1252ToUtf8(p.AsignaturaClase) + ".",
                       0) == 0;
      });
    if (!cambiadas.empty())
      throw FalloPaseo(std::to_string(cambiadas.size()) + " clases de alumnos ya colocados cambian de conexión, como " +
                       cambiadas.front());
    if (p.Que == Permitido::Clases) {
      std::map<std::string, const Colocacion*> ahora;
      for (const auto& [e, c] : despues) ahora[e] = &c;
      for (const auto& [e, c] : antes) {
        if (c.Grupo.empty() || c.Anulado || !ahora.count(e)) continue;
        const Colocacion& d = *ahora[e];
        bool otra = d.Grupo != c.Grupo || d.Divisiones.size() != c.Divisiones.size();
        for (std::size_t k = 0; !otra && k < c.Divisiones.size(); ++k)
          otra = c.Divisiones[k] != d.Divisiones[k] &&
                 (c.Grupo != p.GrupoClase || c.Divisiones[k].first != p.AsignaturaClase ||
                  d.Divisiones[k].first != p.AsignaturaClase);
        if (otra) throw FalloPaseo("el alumno " + c.Nombre + " cambia de sitio al teclear una clase que no es la suya");
      }
      return;
    }
    std::vector<std::string> movidos = Movidos(antes, despues);
    if (p.Que == Permitido::Nombrados) {
      std::vector<std::string> nombrados = p.Nombres;
      std::sort(movidos.begin(), movidos.end());
      std::sort(nombrados.begin(), nombrados.end());
      if (movidos != nombrados)
        throw FalloPaseo("la organización cambia " + std::to_string(movidos.size()) +
                         " alumnos ya colocados y había nombrado " + std::to_string(nombrados.size()) +
                         (movidos.empty() ? "" : " (" + movidos.front() + ")"));
      return;
    }
    if (p.Que == Permitido::Nada && !movidos.empty())
      throw FalloPaseo(std::to_string(movidos.size()) + " alumnos ya colocados cambian de grupo o de división, como " +
                       movidos.front());
    if (p.Que != Permitido::DelGrupo) return;
    if (static_cast<int>(movidos.size()) > p.Hasta)
      throw FalloPaseo(std::to_string(movidos.size()) + " alumnos dejan su sitio, más de los " +
                       std::to_string(p.Hasta) + " del paso: " + Enumerar(movidos));
    std::map<std::string, const Colocacion*> ahora, entonces;
    for (const auto& [e, c] : despues) ahora[e] = &c;
    for (const auto& [e, c] : antes) entonces[e] = &c;
    for (const auto& [e, c] : antes) {
      if (c.Grupo.empty() || c.Anulado || !ahora.count(e)) continue;
      const Colocacion& d = *ahora[e];
      if (d.Grupo == c.Grupo && d.Divisiones == c.Divisiones) continue;
      if (!p.Grupos.count(c.Grupo) || !d.Grupo.empty())
        throw FalloPaseo("el alumno " + c.Nombre + " pasa del grupo " + text::cp1252ToUtf8(c.Grupo) + " al " +
                         text::cp1252ToUtf8(d.Grupo) + " en un traslado que no es el suyo");
    }
  }

  ListasTipos ComoLaVentana(const std::function<void(const fs::path&, ContadoresTipos&, const ListasTipos&)>& cambio) {
    return prueba::ComoLaVentana(datos_, tnc_, cambio);
  }

  // A refusal the program gives (an ErrorGrupos) leaves the tables as they were.
  bool Rechazado(const std::function<void()>& f) {
    const std::string antes = Huella();
    try {
      f();
      return false;
    } catch (const ErrorGrupos& e) {
      if (Huella() != antes) throw FalloPaseo(std::string("un rechazo cambia las tablas: ") + e.what());
      que_ += std::string(": rechazado (") + e.what() + ")";
      return true;
    }
  }

  // The rows of the course's tables that a refusal must leave as they were.
  std::string Huella() {
    std::string h;
    for (const char* t : {TIPOS, TIPGRUP, ALUM}) {
      dbf::Table x;
      AbrirTabla(x, datos_, t);
      for (x.first(); !x.eof(); x.next())
        for (int i = 0; i < x.fieldCount(); ++i) h += x.row().asString(i) + '|';
    }
    return h;
  }

  int Grupos() {
    dbf::Table cursos;
    AbrirTabla(cursos, datos_, CURSOS);
    FiltrarCurso(cursos, tnc_);
    int n = 0;
    for (cursos.first(); !cursos.eof(); cursos.next()) n = static_cast<int>(cursos.row().asInt("NGRUP"));
    return n;
  }

  bool HayTiposEnGrupos() {
    dbf::Table t;
    AbrirTabla(t, datos_, TIPGRUP);
    FiltrarCurso(t, tnc_);
    t.first();
    return !t.eof();
  }

  // The rows of a working copy of the course, loaded from its stored table (on
  // a copy of the folder: loading empties the course's connections, which the
  // window then counts again).
  std::vector<std::pair<int, int>> FilasCopia(const char* tabla) {
    const fs::path copia = carpeta_ / "filas";
    fs::remove_all(copia);
    fs::copy(datos_, copia);
    CargarTiposYGrupos(copia, tnc_);
    std::vector<std::pair<int, int>> filas;  // (N, NALUM)
    dbf::Table t;
    AbrirTabla(t, copia, tabla);
    t.setTag("N");
    for (t.first(); !t.eof(); t.next())
      filas.emplace_back(static_cast<int>(t.row().asInt("N")), static_cast<int>(t.row().asInt("NALUM")));
    return filas;
  }

  // The rows of a working copy with students, in N order: (N, the value of `campo`).
  static std::vector<std::pair<int, std::string>> ConAlumnos(const fs::path& carpeta, const char* tabla,
                                                             const char* campo) {
    dbf::Table t;
    AbrirTabla(t, carpeta, tabla);
    t.setTag("N");
    std::vector<std::pair<int, std::string>> filas;
    for (t.first(); !t.eof(); t.next())
      if (t.row().asInt("NALUM") > 0) filas.emplace_back(static_cast<int>(t.row().asInt("N")), t.row().asString(campo));
    return filas;
  }

  // ---------------------------------------------------------------- the steps

  Permitido Importar() {
    ImportarDatos(anio_.Intercambio, datos_);
    LeerCursos();
    if (std::find(anio_.TNC.begin(), anio_.TNC.end(), tnc_) == anio_.TNC.end()) tnc_ = anio_.TNC.front();
    for (const std::string& tnc : anio_.TNC) RellenarOptativas(datos_, tnc);
    cuentas_.clear();
    return {Permitido::Cualquiera};
  }

  // The subjects window opened and closed: classified, columns filled, and now
  // and then a subject's maximum raised.
  Permitido Asignaturas() {
    const auto numeros = [this] {
      std::string n;
      dbf::Table a;
      AbrirTabla(a, datos_, ASIGCUR);
      FiltrarCurso(a, tnc_);
      for (a.first(); !a.eof(); a.next()) n += a.row().asString("NDIV") + "/" + a.row().asString("MAXALUM") + ";";
      return n;
    };
    const std::string antes = numeros();
    RellenarOptativas(datos_, tnc_);
    if (Moneda(30)) {
      dbf::Table a;
      AbrirTabla(a, datos_, ASIGCUR);
      FiltrarTipo(a, tnc_, TipoOptativa);
      const int n = a.rowCount();
      if (n > 0) {
        a.first();
        for (int i = Azar(n); i > 0; --i) a.next();
        a.edit();
        a.field("MAXALUM").setInt(a.row().asInt("MAXALUM") + 5);
        a.post();
        que_ += ": " + text::cp1252ToUtf8(a.row().asString("ASIG")) + " admite 5 más";
      }
    }
    if (Moneda(25)) {
      // All the optional subjects in one block, each student taking as many of it as it takes in all.
      dbf::Table a;
      AbrirTabla(a, datos_, ASIGCUR);
      FiltrarTipo(a, tnc_, TipoOptativa);
      std::set<long long> bloques;
      for (a.first(); !a.eof(); a.next()) bloques.insert(a.row().asInt("BLOPT"));
      for (a.first(); !a.eof(); a.next()) {
        a.edit();
        a.field("BLOPT").setInt(1);
        a.field("NASALUM").setInt(static_cast<long long>(bloques.size()));
        a.post();
      }
      que_ += ": las optativas en un bloque de " + std::to_string(bloques.size());
    }
    (void)antes;
    return {};
  }

  Permitido CalcularLosTipos() {
    const bool borrar = Moneda(30);
    que_ += borrar ? ": borrando los tipos" : ": conservando los tipos";
    ComoLaVentana([&](const fs::path& copia, ContadoresTipos& c, const ListasTipos&) {
      CalcularTipos(copia, tnc_, borrar ? BorrarTipos::Si : BorrarTipos::No);
      AjustarTiposAAlumnos(copia, tnc_, c);
    });
    if (!borrar) return {};
    return {Permitido::Cualquiera};
  }

  // "Org. Automática" as the types window does it: the selection marked, one
  // run window on one organizer loaded in the course's numbering, the
  // students the course's changed numbers move named (and the question
  // answered), then runs in a row in that window: a "Selección" refused for
  // want of a selected type with students, at times once or twice, then a run
  // of any mode (stopped, finished, or none at all, "&Salir"), the numbering
  // at times changed in the window; a saved run is stored with the working
  // copies loaded again and the students placed, all together.
  Permitido Organizar() {
    const ListasTipos listas = ComoLaVentana([](const fs::path&, ContadoresTipos&, const ListasTipos&) {});
    const bool enGrupos = HayTiposEnGrupos();
    std::vector<int> seleccion;
    if (Moneda(60)) {
      for (const auto& [n, alumnos] : FilasCopia(TIPOS2))
        if (Moneda(alumnos > 0 ? 40 : 10)) seleccion.push_back(n);
    }
    MarcarSeleccion(datos_, seleccion);
    seleccion_ = seleccion;
    AnfitrionPaseo a;
    Organizador org(a);
    const Numeracion delCurso = NumeracionDelCurso(datos_, tnc_);
    Numeracion letras = delCurso;
    if (const std::optional<std::string> no = org.Cargar(datos_, tnc_, listas, delCurso)) {
      que_ += ": no se puede organizar (" + *no + ")";
      return {};
    }
    std::vector<AlumnoQueCambia> cambiaran;
    if (org.HayTiposEnGrupos()) {
      cambiaran = AlumnosQueCambiaran(datos_, tnc_, listas, delCurso);
      if (!cambiaran.empty()) {
        a.Mensaje(AvisoCambiaran(cambiaran));
        if (Moneda(15)) {
          que_ += ": " + std::to_string(cambiaran.size()) + " alumnos que cambiarían; cancelado";
          return {};
        }
      }
    }
    const OpcionesOrganizar opciones{Moneda(30), Moneda(20)};
    que_ += std::string(": selección de ") + std::to_string(seleccion.size()) + (opciones.Optimos ? ", óptimos" : "") +
            (opciones.SepararOpciones ? ", separando opciones" : "");
    std::optional<ResultadoOrganizar> r;
    // Runs refused: the window stays ready for another.
    for (int intentos = Moneda(40) ? 1 + Azar(2) : 0; intentos > 0; --intentos) {
      AntesDelRun(", selección");
      const ResultadoOrganizar x = org.Organizar(ModoOrganizar::Seleccion, opciones);
      SinFin(a);
      que_ += std::string(", selección ") + (x.Fin == FinOrganizar::Rechazado ? "rechazada" : "hecha");
      if (x.Fin != FinOrganizar::Rechazado) {
        r = x;
        break;
      }
    }
    if (!r && Moneda(95)) {
      const ModoOrganizar modo = !enGrupos && Moneda(50) ? ModoOrganizar::Todos
                                 : Moneda(65)            ? ModoOrganizar::NoColocados
                                                         : ModoOrganizar::Seleccion;
      const int parada = Azar(100);
      if (parada < 35)
        a.pararEn = 1 + Azar(60);
      else if (parada < 45)
        a.limite = a.reloj + 40 + Azar(2000);
      que_ += std::string(", ") + PalabraOrden(modo) +
              (a.pararEn ? ", parado en el bombeo " + std::to_string(a.pararEn) : "") +
              (a.limite > 0 ? ", límite de " + std::to_string(static_cast<int>(a.limite)) + " s" : "");
      AntesDelRun("");
      r = org.Organizar(modo, opciones);
      SinFin(a);
      if (r->Fin == FinOrganizar::Rechazado) {
        que_ += ": rechazado";
        if (modo == ModoOrganizar::Todos && enGrupos) throw FalloPaseo("\"Todos\" con tipos en grupos no se rechaza");
        r.reset();
      }
    }
    // The numbering as the window shows it when it closes.
    if (o_.CambiarNumeracion && Moneda(6)) {
      Alfabeto* x[] = {&letras.Grupos, &letras.Divisiones, &letras.Conexiones};
      Alfabeto& cual = *x[Azar(3)];
      cual = AlfabetoDeIndice(Azar(3), cual);
      que_ += ", numeración cambiada";
    }
    if (!r) {
      que_ += ", sin run";
      return {};
    }
    que_ += ": " + std::to_string(r->Colocados) + " de " + std::to_string(r->Alumnos) + " colocados";
    for (const std::string& m : a.mensajes) avisos_ += m + "\n";
    nombrarLlenos_ = tnc_;
    DespuesDeOrganizar despues;
    const Recolocar recolocar = enGrupos ? Recolocar::ConservarColocados : Recolocar::Todos;
    CambiarJuntas(datos_, [&](const fs::path& copia) {
      org.Guardar(copia, tnc_, letras);
      RenombrarNumeracion(copia, tnc_, delCurso, letras);
      despues = DespuesDeGuardar(copia, tnc_, recolocar, {});
      return true;
    });
    // What the window says after the run.
    avisos_ += AvisoMovidos(despues.Colocacion.NombresMovidos) + "\n" + AvisoGruposLlenos(despues.Llenos) + "\n";
    if (!enGrupos) return {Permitido::Cualquiera};
    Permitido x{Permitido::Nombrados};
    for (const AlumnoQueCambia& c : cambiaran) x.Nombres.push_back(c.Nombre);
    x.Renumerada.emplace(delCurso, letras);
    if (despues.Colocacion.Movidos != static_cast<int>(despues.Colocacion.NombresMovidos.size()))
      throw FalloPaseo("la organización cuenta " + std::to_string(despues.Colocacion.Movidos) +
                       " alumnos cambiados y nombra " + std::to_string(despues.Colocacion.NombresMovidos.size()));
    return x;
  }

  Permitido TrasladarAGrupoPaso() {
    const int grupos = Grupos();
    std::string grupo;
    const int g = Azar(grupos + 2);
    const bool fuera = g >= grupos;
    grupo = fuera && Moneda(20) ? std::string() : NombreGrupo(g, NumeracionDelCurso(datos_, tnc_).Grupos);
    if (!grupo.empty() && Moneda(15)) grupo = text::toLower1252(grupo);  // typed in small letters
    bool aceptado = false;
    const bool rechazado = Rechazado([&] {
      ComoLaVentana([&](const fs::path& copia, ContadoresTipos& c, const ListasTipos&) {
        const auto filas = ConAlumnos(copia, TIPOS2, "ASIGSCU");
        if (filas.empty()) {
          que_ += ": ningún tipo por colocar";
          return;
        }
        const SeleccionVista s{filas[Uno(filas.size())].first, Moneda(25)};
        const std::optional<PropuestaTraslado> pr = ProponerAGrupo(copia, s);
        if (!pr || pr->Maximo < 1) return;
        const int numero = 1 + Azar(std::min(pr->Maximo, 12));
        que_ += ": " + std::to_string(numero) + (s.Cabecera ? " del tipo N " : " del subtipo N ") +
                std::to_string(s.N) + " al grupo «" + text::cp1252ToUtf8(grupo) + "»";
        // What the window says after the transfer.
        avisos_ += AvisoSinDivision(TrasladarAGrupo(copia, tnc_, s, numero, grupo, c), grupo) + "\n";
        aceptado = true;
      });
    });
    if (!rechazado && aceptado && fuera)
      throw FalloPaseo("un traslado al grupo «" + text::cp1252ToUtf8(grupo) + "», que el curso no tiene, se acepta");
    return {};
  }

  Permitido TrasladarATiposPaso() {
    Permitido p{Permitido::DelGrupo};
    ComoLaVentana([&](const fs::path& copia, ContadoresTipos& c, const ListasTipos& l) {
      const auto filas = ConAlumnos(copia, TIPGRUP2, "GRUPO");
      if (filas.empty()) {
        que_ += ": ningún tipo en grupo";
        return;
      }
      const auto& [n, grupo] = filas[Uno(filas.size())];
      const SeleccionVista s{n, Moneda(20)};
      const std::optional<PropuestaTraslado> pr = ProponerATipos(copia, s);
      if (!pr || pr->Maximo < 1) return;
      const int numero = 1 + Azar(pr->Maximo);
      que_ += ": " + std::to_string(numero) +
              (s.Cabecera ? " del grupo " : " del tipo en grupo N " + std::to_string(n) + " del grupo ") +
              text::cp1252ToUtf8(grupo);
      TrasladarATipos(copia, tnc_, s, numero, c, l);
      p.Hasta = numero;
      p.Grupos.insert(grupo);
    });
    return p;
  }

  // "Editar" on the types in groups: a row deleted ("Suprimir línea"); its
  // students go back to their types.
  Permitido SuprimirTipoEnGrupo() {
    Permitido p{Permitido::DelGrupo};
    ComoLaVentana([&](const fs::path& copia, ContadoresTipos& c, const ListasTipos& l) {
      const std::vector<FilaDeTipos> antes = FilasDeTipos(copia, TIPGRUP2);
      if (antes.empty()) {
        que_ += ": ningún tipo en grupo";
        return;
      }
      dbf::Table t;
      AbrirTabla(t, copia, TIPGRUP2);
      t.setTag("N");
      // The editor's rule: a row put back takes a new number.
      t.events.newRecord = [&](dbf::Table& x) { x.field("N").setInt(NuevoNTipGrup(copia, c)); };
      t.first();
      for (int i = Azar(t.rowCount()); i > 0; --i) t.next();
      p.Hasta = static_cast<int>(t.row().asInt("NALUM"));
      p.Grupos.insert(t.row().asString("GRUPO"));
      que_ += ": N " + t.row().asString("N") + " del grupo " + text::cp1252ToUtf8(t.row().asString("GRUPO"));
      ordenes_.SuprimirLinea(t, copia);
      // "Recuperar línea" before the editor closes puts the row, and its students, back.
      if (Moneda(40)) {
        que_ += " y recuperado";
        if (!ordenes_.RecuperarLinea(t)) que_ += " (no se recupera)";
        p = Permitido::Nada;
      }
      t.close();
      DevolverFilasBorradas(copia, tnc_, TIPGRUP2, antes, c, l);
      AjustarTiposAAlumnos(copia, tnc_, c);
    });
    return p;
  }

  // The types editor: a count raised or lowered, or a row deleted (and at
  // times recovered), under the editor's rule that a type counts no student
  // the course lacks.
  Permitido EditarTipos() {
    ComoLaVentana([&](const fs::path& copia, ContadoresTipos& c, const ListasTipos& l) {
      const std::vector<FilaDeTipos> antes = FilasDeTipos(copia, TIPOS2);
      if (antes.empty()) return;
      dbf::Table t;
      AbrirTabla(t, copia, TIPOS2);
      t.setTag("N");
      // The editor's rules, as the window sets them.
      ReglasEditorTipos(
          t, copia, tnc_, c, [] { return std::string(); },
          [this](const std::string&) { que_ += " (el editor no lo guarda)"; });
      t.first();
      for (int i = Azar(t.rowCount()); i > 0; --i) t.next();
      const int n = static_cast<int>(t.row().asInt("N"));
      const int accion = Azar(4);
      try {
        if (accion == 0) {
          const int mas = 1 + Azar(3);
          que_ += ": N " + std::to_string(n) + " con " + std::to_string(mas) + " alumnos más";
          t.edit();
          t.field("NALUM").setInt(t.row().asInt("NALUM") + mas);
          if (!t.post()) t.cancel();
        } else if (accion == 1) {
          que_ += ": N " + std::to_string(n) + " con un alumno menos";
          t.edit();
          t.field("NALUM").setInt(std::max(0LL, t.row().asInt("NALUM") - 1));
          if (!t.post()) t.cancel();
        } else if (accion == 2) {
          // A subject of the row changed for another of the course: refused
          // while the row counts students, unless its first count is 0.
          std::vector<std::string> asignaturas;
          dbf::Table a;
          AbrirTabla(a, copia, ASIGCUR);
          FiltrarCurso(a, tnc_);
          for (a.first(); !a.eof(); a.next()) asignaturas.push_back(a.row().asString("ASIG"));
          const int k = 1 + Azar(std::max(1, static_cast<int>(AsignaturasDeFila(t.row()).size())));
          const std::string otra = asignaturas.empty() ? std::string() : asignaturas[Uno(asignaturas.size())];
          const bool vaciar = Moneda(50);
          que_ += ": N " + std::to_string(n) + (vaciar ? " sin alumnos y" : "") + " con " + text::cp1252ToUtf8(otra) +
                  " en As" + std::to_string(k);
          if (vaciar) {
            t.edit();
            t.field("NALUM").setInt(0);
            if (!t.post()) t.cancel();
          }
          t.edit();
          t.field(Campo("ASIG", k)).setString(otra);
          if (!t.post()) t.cancel();
        } else {
          const bool recuperar = Moneda(50);
          que_ += ": N " + std::to_string(n) + " suprimido" + (recuperar ? " y recuperado" : "");
          ordenes_.SuprimirLinea(t, copia);
          if (recuperar) ordenes_.RecuperarLinea(t);
        }
      } catch (const dbf::Abort&) {
        t.cancel();
      }
      t.close();
      DevolverFilasBorradas(copia, tnc_, TIPOS2, antes, c, l);
      AjustarTiposAAlumnos(copia, tnc_, c);
    });
    return {};
  }

  // The course's number of groups, or a subject's number of divisions, one more or one less.
  Permitido Numeros() {
    if (Moneda(50)) {
      const int grupos = Grupos();
      const int nuevo = std::clamp(grupos + (Moneda(50) ? 1 : -1), 1, NUM_GRUPOS_MAX);
      que_ += ": " + std::to_string(nuevo) + " grupos";
      // Students of the groups the course no longer has may leave them, after the question.
      Permitido p{Permitido::DelGrupo};
      if (nuevo < grupos) {
        const Alfabeto letras = NumeracionDelCurso(datos_, tnc_).Grupos;
        for (const auto& [e, c] : Colocaciones(datos_, tnc_))
          if (!c.Grupo.empty() && IndiceGrupo(c.Grupo, letras) >= nuevo) {
            p.Grupos.insert(c.Grupo);
            ++p.Hasta;
          }
      }
      dbf::Table cursos;
      AbrirTabla(cursos, datos_, CURSOS);
      ReglasDeCursos(cursos);
      FiltrarCurso(cursos, tnc_);
      for (cursos.first(); !cursos.eof(); cursos.next()) {
        cursos.edit();
        cursos.field("NGRUP").setInt(nuevo);
        if (!cursos.post()) cursos.cancel();
      }
      if (nuevo < grupos) return p;
    } else {
      dbf::Table a;
      AbrirTabla(a, datos_, ASIGCUR);
      FiltrarTipo(a, tnc_, TipoOptativa);
      const int n = a.rowCount();
      if (n == 0) return {};
      a.first();
      for (int i = Azar(n); i > 0; --i) a.next();
      const long long ndiv = std::max(1LL, a.row().asInt("NDIV") + (Moneda(50) ? 1 : -1));
      que_ += ": " + text::cp1252ToUtf8(a.row().asString("ASIG")) + " en " + std::to_string(ndiv) + " divisiones";
      a.edit();
      a.field("NDIV").setInt(ndiv);
      a.field("NPROF").setInt(std::max(ndiv, a.row().asInt("NPROF")));
      a.post();
    }
    return {};
  }

  // Students annulled, or taken back, in "3 - Alumnos", which is then left.
  Permitido Anular() {
    dbf::Table alum;
    AbrirTabla(alum, datos_, ALUM);
    FiltrarCurso(alum, tnc_);
    const int n = alum.rowCount();
    int cambiados = 0;
    for (int veces = 1 + Azar(4); veces > 0 && n > 0; --veces) {
      alum.first();
      for (int i = Azar(n); i > 0; --i) alum.next();
      alum.edit();
      alum.field("ANULAR").setBool(!alum.row().asBool("ANULAR"));
      alum.post();
      ++cambiados;
    }
    alum.close();
    que_ += ": " + std::to_string(cambiados) + " alumnos anulados o devueltos";
    AjustarCursoAAlumnos(datos_, tnc_);
    return {};
  }

  // A student's optional subject changed for another in "3 - Alumnos", which is
  // then left: the student leaves its place (its kind changed), nobody else.
  Permitido CambiarAsignatura() {
    std::vector<std::string> optativas;
    {
      dbf::Table a;
      AbrirTabla(a, datos_, ASIGCUR);
      FiltrarTipo(a, tnc_, TipoOptativa);
      for (a.first(); !a.eof(); a.next()) optativas.push_back(a.row().asString("ASIG"));
    }
    Permitido p{Permitido::DelGrupo};
    dbf::Table alum;
    AbrirTabla(alum, datos_, ALUM);
    FiltrarCurso(alum, tnc_);
    const int n = alum.rowCount();
    if (n == 0 || optativas.size() < 2) return p;
    alum.first();
    for (int i = Azar(n); i > 0; --i) alum.next();
    for (int k = 1; k <= NUM_ASIG; ++k) {
      const std::string asig = alum.row().asString(Campo("ASIG", k));
      if (std::find(optativas.begin(), optativas.end(), asig) == optativas.end()) continue;
      std::string otra = optativas[Uno(optativas.size())];
      const std::vector<std::string> suyas = AsignaturasDeFila(alum.row());
      if (std::find(suyas.begin(), suyas.end(), otra) != suyas.end()) continue;
      que_ += ": " + text::cp1252ToUtf8(alum.row().asString("NOMBRE")) + " cambia " + text::cp1252ToUtf8(asig) +
              " por " + text::cp1252ToUtf8(otra);
      p.Hasta = 1;
      p.Grupos.insert(alum.row().asString("GRUPO"));
      alum.edit();
      alum.field(Campo("ASIG", k)).setString(otra);
      AlumnoCambiado(alum, Campo("ASIG", k));
      alum.post();
      break;
    }
    alum.close();
    AjustarCursoAAlumnos(datos_, tnc_);
    return p;
  }

  Permitido ExportarPaso() {
    exportacion_ = Exportar(datos_, anio_.Intercambio);
    exportado_ = true;
    // The annulled students go to the exchange without group or division.
    std::set<std::string> anulados;
    for (const auto& [exped, c] : Colocaciones(datos_, tnc_))
      if (c.Anulado) anulados.insert(exped);
    dbf::Table t(dbf::Table::resolve(anio_.Intercambio / "ALUMNOST.DBF"));
    for (t.first(); !t.eof(); t.next())
      if (anulados.count(t.row().asString("EXPED")) && !t.row().asString("GRUPO").empty())
        throw FalloPaseo("la exportación da el grupo " + t.row().asString("GRUPO") + " a un alumno anulado");
    if (o_.ImportarEnGenerador)
      if (const std::string mal = o_.ImportarEnGenerador(anio_.Intercambio); !mal.empty())
        throw FalloPaseo("la importación del generador: " + mal);
    return {};
  }

  // "4 - Asignaturas del curso": a subject the course's students take deleted
  // ("Suprimir línea", at times recovered at once) or given another code in
  // its grid; the window left and opened again.
  Permitido AsignaturaDelCurso() {
    std::set<std::string> tomadas;
    {
      dbf::Table alum;
      AbrirTabla(alum, datos_, ALUM);
      FiltrarCurso(alum, tnc_);
      for (alum.first(); !alum.eof(); alum.next())
        if (!alum.row().asBool("ANULAR"))
          for (const std::string& a : AsignaturasDeFila(alum.row())) tomadas.insert(a);
    }
    dbf::Table t;
    AbrirTabla(t, datos_, ASIGCUR);
    FiltrarCurso(t, tnc_);
    t.setTag("ASIG");
    std::vector<std::string> suyas;
    for (t.first(); !t.eof(); t.next())
      if (tomadas.count(t.row().asString("ASIG"))) suyas.push_back(t.row().asString("ASIG"));
    if (suyas.empty()) {
      que_ += ": ninguna asignatura que se curse";
      return {};
    }
    const std::string asig = suyas[Uno(suyas.size())];
    // The grid's rules: the question answered yes or no.
    bool preguntado = false;
    ReglasAsignaturasCurso(
        t, datos_, tnc_,
        [&](const std::string&) {
          preguntado = true;
          const bool si = Moneda(80);
          que_ += si ? " (aceptado)" : " (cancelado)";
          return si;
        },
        [&](const std::string& aviso) { que_ += " (" + aviso + ")"; });
    t.findKey({asig});
    Permitido p;
    p.Asignatura = asig;
    if (Moneda(50)) {
      const bool recuperar = Moneda(30);
      que_ += ": " + text::cp1252ToUtf8(asig) + " suprimida" + (recuperar ? " y recuperada" : "");
      ordenes_.SuprimirLinea(t, datos_);
      // Still there (the question said no): nothing changes for its students.
      if (t.findKey({asig})) p.Asignatura.clear();
      if (recuperar) ordenes_.RecuperarLinea(t);
    } else {
      // A code the field holds (four characters), not one it would cut.
      std::string nueva;
      for (int i = 1; nueva.empty() || t.findKey({nueva}); ++i) nueva = "Z" + std::to_string((Azar(1000) + i) % 1000);
      t.findKey({asig});
      que_ += ": " + text::cp1252ToUtf8(asig) + " pasa a llamarse " + nueva;
      t.edit();
      t.field("ASIG").setString(nueva);
      if (!t.post()) t.cancel();
      if (!t.findKey({nueva})) p.Asignatura.clear();  // the rename did not happen
      p.Nueva = nueva;
    }
    t.close();
    if (!p.Asignatura.empty() && !preguntado)
      throw FalloPaseo("se cambia " + text::cp1252ToUtf8(asig) + ", que cursan alumnos, sin preguntar");
    CompletarComunes(datos_, tnc_, Grupos());
    PrepararAsignaturasCurso(datos_, tnc_);
    CompletarComunes(datos_, tnc_, Grupos());
    return p;
  }

  // "2 - Cursos": the current course given another name (its "Curso"), or
  // deleted ("Suprimir línea", at times recovered at once), and the window left.
  Permitido EditarCurso() {
    dbf::Table cursos;
    AbrirTabla(cursos, datos_, CURSOS);
    ReglasDeCursos(cursos);
    std::set<std::string> claves;
    for (cursos.first(); !cursos.eof(); cursos.next()) claves.insert(cursos.row().asString("TNC"));
    cursos.setTag("TNC");
    if (!cursos.findKey({tnc_})) return {};
    Permitido p;
    if (claves.size() > 1 && Moneda(40)) {
      const bool recuperar = Moneda(30);
      que_ += std::string(": suprimido") + (recuperar ? " y recuperado" : "");
      ordenes_.SuprimirLinea(cursos, datos_);
      if (recuperar && ordenes_.RecuperarLinea(cursos)) avisos_ += CursoRecuperado(cursos, datos_);
      p = Permitido::Cualquiera;
    } else {
      const std::string turno = cursos.row().asString("TURNO"), nivel = cursos.row().asString("NIVEL");
      std::string curso;
      for (int i = 1 + Azar(8); curso.empty() || claves.count(turno + nivel + curso); i = i % 9 + 1)
        curso = std::to_string(i);
      que_ += ": pasa a ser el curso " + text::cp1252ToUtf8(turno + " " + nivel + " " + curso);
      cursos.edit();
      cursos.field("CURSO").setString(curso);
      if (!cursos.post()) cursos.cancel();
      p.TNC = cursos.row().asString("TNC");
    }
    cursos.close();
    LeerCursos();
    if (std::find(anio_.TNC.begin(), anio_.TNC.end(), tnc_) == anio_.TNC.end() && !p.TNC.empty() &&
        std::find(anio_.TNC.begin(), anio_.TNC.end(), p.TNC) != anio_.TNC.end())
      tnc_ = p.TNC;
    if (std::find(anio_.TNC.begin(), anio_.TNC.end(), tnc_) == anio_.TNC.end()) tnc_ = anio_.TNC.front();
    return p;
  }

  // The courses grid's rules, its questions answered yes or no.
  void ReglasDeCursos(dbf::Table& cursos) {
    ReglasCursos(cursos, [this] { return ordenes_.NumeroInsercion(); });
    ReglasCursosConAlumnos(
        cursos, datos_,
        [this](const std::string&) {
          const bool si = Moneda(80);
          que_ += si ? " (aceptado)" : " (cancelado)";
          return si;
        },
        [this](const std::string& aviso) {
          que_ += " (" + aviso + ")";
          avisos_ += aviso + "\n";
        });
  }

  // The courses of the data folder, in N order.
  void LeerCursos() {
    dbf::Table cursos;
    AbrirTabla(cursos, datos_, CURSOS);
    cursos.setTag("N");
    anio_.TNC.clear();
    for (cursos.first(); !cursos.eof(); cursos.next()) anio_.TNC.push_back(cursos.row().asString("TNC"));
    if (anio_.TNC.empty()) throw FalloPaseo("la carpeta de datos se queda sin cursos");
  }

  // "3 - Alumnos": a student deleted ("Suprimir línea"), at times recovered at
  // once ("Recuperar línea"), and the window left.
  Permitido SuprimirAlumno() {
    dbf::Table alum;
    AbrirTabla(alum, datos_, ALUM);
    FiltrarCurso(alum, tnc_);
    ReglasAlumnos(alum, tnc_, [this] { return ordenes_.NumeroInsercion(); });
    alum.setTag("N");
    const int n = alum.rowCount();
    if (n == 0) return {};
    alum.first();
    for (int i = Azar(n); i > 0; --i) alum.next();
    Permitido p{Permitido::DelGrupo};
    p.Hasta = 1;
    p.Grupos.insert(alum.row().asString("GRUPO"));
    const bool recuperar = Moneda(50);
    que_ += ": " + text::cp1252ToUtf8(alum.row().asString("NOMBRE")) + " (grupo " +
            text::cp1252ToUtf8(alum.row().asString("GRUPO")) + ") suprimido" + (recuperar ? " y recuperado" : "");
    ordenes_.SuprimirLinea(alum, datos_);
    if (recuperar) {
      if (ordenes_.RecuperarLinea(alum))
        p = Permitido::Nada;
      else
        que_ += " (no se recupera)";
    }
    alum.close();
    AjustarCursoAAlumnos(datos_, tnc_);
    return p;
  }

  // ------------------------------------------------- writes cut short

  // The walk's folders copied where a writer is tried (on the walk's course),
  // in `corte`/base; the walk's own folders are not touched.
  fs::path Corte() {
    const fs::path corte = carpeta_ / "corte";
    std::error_code ec;
    fs::remove_all(corte, ec);
    fs::create_directories(corte / "base");
    fs::copy(datos_, corte / "base" / kDatos, fs::copy_options::recursive);
    fs::copy(anio_.Intercambio, corte / "base" / kIntercambio, fs::copy_options::recursive);
    return corte;
  }

  // What the writer needs made in the copy; false (and said) when the walk's
  // course gives it nothing to work on (no types in groups to send back).
  bool Preparado(const EscritorOrganizador& e, const fs::path& base) {
    if (!e.Preparar) return true;
    try {
      e.Preparar(base, tnc_);
      return true;
    } catch (const ErrorGrupos& x) {
      que_ += std::string(" (nada que escribir: ") + x.what() + ")";
      return false;
    }
  }

  // A writer of the organizer killed at one of its system calls (one of the
  // last ones, where it replaces what the folder holds, or any), then the
  // folder opened by grupos-org from its own working folder and from another
  // one with a folder of the same name: whole, as before or as after.
  Permitido Matar() {
    std::vector<EscritorOrganizador> escritores = EscritoresOrganizador();
    std::erase_if(escritores, [](const EscritorOrganizador& e) { return !e.EnElPaseo; });
    const EscritorOrganizador& e = escritores[Uno(escritores.size())];
    que_ += ": " + e.Nombre;
    const fs::path corte = Corte();
    if (!Preparado(e, corte / "base")) return {};
    long elegida = 0;
    const ResultadoMatarOrganizador r = MatarEnLlamadas(e, corte / "base", tnc_, corte / "trabajo", [&](long total) {
      const int n = static_cast<int>(std::min<long>(total, 1 << 30));
      elegida = Moneda(50) ? std::max(1, n - Azar(24)) : 1 + Azar(n);
      return std::vector<long>{elegida};
    });
    if (r.NadaQueEscribir) {
      que_ += " (nada que escribir: " + r.Motivo + ")";
    } else {
      que_ += ", muerto en la llamada " + std::to_string(elegida) + " de " + std::to_string(r.Llamadas);
      if (!r.Fallos.empty()) throw FalloPaseo(r.Fallos.front());
    }
    std::error_code ec;
    fs::remove_all(corte, ec);
    return {};
  }

  // A writer of the organizer on a full disk with a few bytes left: it ends
  // whole, or says there is no room and leaves the folders as they were.
  Permitido DiscoLleno() {
    if (!hayDiscos_) hayDiscos_ = HayDiscosLlenos();
    if (!*hayDiscos_) {
      que_ += ": no se pueden hacer discos llenos aquí";
      return {};
    }
    std::vector<EscritorOrganizador> escritores = EscritoresOrganizador();
    std::erase_if(escritores, [](const EscritorOrganizador& e) { return !e.Escribir || !e.EnElPaseo; });
    const EscritorOrganizador& e = escritores[Uno(escritores.size())];
    const long libres = Moneda(25) ? 0 : 4096L * Azar(96);
    que_ += ": " + e.Nombre + " con " + std::to_string(libres) + " bytes libres";
    const fs::path corte = Corte();
    if (!Preparado(e, corte / "base")) return {};
    const ResultadoDiscoLleno r = EnDiscoLleno(e, corte / "base", tnc_, corte / "trabajo", libres);
    if (!r.Fallo.empty()) throw FalloPaseo(e.Nombre + " en un disco lleno: " + r.Fallo);
    que_ += r.NadaQueEscribir ? " (nada que escribir)" : r.Hecho ? " (escrito)" : " (" + r.Mensaje + ")";
    std::error_code ec;
    fs::remove_all(corte, ec);
    return {};
  }

  // A table removed from (a copy of) the data folder, then the course run as
  // grupos-org runs it ("No colocados") or the folder opened as the window
  // opens it: a table the run needs is named and the run refused with the
  // folder as it was; the window makes a missing table empty and names it;
  // and no student placed leaves his place unnamed.
  Permitido QuitarTabla() {
    const std::vector<DefinicionTabla>& tablas = TablasOrganizador();
    const DefinicionTabla& d = tablas[Uno(tablas.size())];
    const fs::path corte = Corte(), datos = corte / "base" / kDatos;
    BorrarArchivosTabla(datos, d.Nombre);
    const auto antes = Colocaciones(datos_, tnc_);
    const bool necesaria =
        d.Nombre == CURSOS || d.Nombre == ALUM || d.Nombre == ASIGCUR || d.Nombre == TIPOS || d.Nombre == TIPGRUP;
    // Where the students are is read back when the course's tables are there.
    bool conAlumnos = d.Nombre != CURSOS && d.Nombre != ALUM;
    std::set<std::string> nombrados;
    const bool ventana = !Moneda(50);
    if (!ventana) {
      que_ += ": sin " + d.Archivo() + ", grupos-org nocol";
      const auto sinCambiar = ArchivosDe(datos);
      AnfitrionPaseo a;
      PeticionOrganizar p;
      p.CarpetaDatos = datos;
      p.TNC = tnc_;
      p.Modo = ModoOrganizar::NoColocados;
      std::optional<std::string> rechazo;
      InformeOrganizar informe;
      try {
        informe = OrganizarCurso(p, a);
      } catch (const ErrorGrupos& x) {
        rechazo = x.what();
      }
      SinFin(a);
      if (necesaria) {
        if (!rechazo || rechazo->find("Falta la tabla «" + d.Archivo() + "»") == std::string::npos)
          throw FalloPaseo("una corrida sin " + d.Archivo() + " no la nombra" + (rechazo ? ": " + *rechazo : ""));
        if (ArchivosDe(datos) != sinCambiar) throw FalloPaseo("una corrida sin " + d.Archivo() + " cambia la carpeta");
        conAlumnos = false;  // the folder as it was: nobody moved
      } else if (rechazo) {
        throw FalloPaseo("una corrida sin " + d.Archivo() + " se rechaza: " + *rechazo);
      }
      if (informe.Rechazo) que_ += " (" + *informe.Rechazo + ")";
      // A saved run names the table it made empty (the working copies are its own to make).
      const bool copia = d.Nombre == TIPOS2 || d.Nombre == TIPGRUP2;
      if (!necesaria && !copia && informe.Guardado &&
          std::find(informe.TablasCreadas.begin(), informe.TablasCreadas.end(), d.Archivo()) ==
              informe.TablasCreadas.end())
        throw FalloPaseo("una corrida sin " + d.Archivo() + " la crea vacía sin nombrarla");
      if (!necesaria && !informe.Guardado) {
        // Nothing saved: the folder as it was, the table still missing.
        if (ArchivosDe(datos) != sinCambiar)
          throw FalloPaseo("una corrida sin " + d.Archivo() + " que no guarda cambia la carpeta");
        conAlumnos = false;
      }
      for (const AlumnoQueCambia& c : informe.Cambiaran) nombrados.insert(c.Nombre);
    } else {
      que_ += ": sin " + d.Archivo() + ", abierta por la ventana";
      RecuperarGuardados(datos);
      if (FormatoDatos(datos) != FormatoCarpeta::Actual) {
        if (d.Nombre != CURSOS) throw FalloPaseo("sin " + d.Archivo() + " la carpeta no se reconoce");
        que_ += " (formato desconocido)";
      } else {
        ComprobarTablas(datos);
        const std::vector<std::string> faltan = TablasQueFaltan(datos);
        CrearTablas(datos);
        const std::string aviso = AvisoTablasQueFaltan(datos, faltan);
        const bool copia = d.Nombre == TIPOS2 || d.Nombre == TIPGRUP2;
        if (!copia && aviso.find("«" + d.Archivo() + "»") == std::string::npos)
          throw FalloPaseo("al abrir la carpeta sin " + d.Archivo() + " no se nombra: " + aviso);
        // Courses left without subjects keep what their students and types had, and are told so.
        if (d.Nombre == ASIGCUR && aviso.find("conservan las asignaturas y las divisiones") == std::string::npos)
          throw FalloPaseo("al abrir la carpeta sin asigcur.dbf no se dice que los cursos conservan sus divisiones: " +
                           aviso);
        // The types window opened on each course, as it opens.
        if (conAlumnos)
          for (const std::string& tnc : anio_.TNC)
            CambiarTiposJuntos(
                datos, tnc, {}, [&](const fs::path& c) { AbrirTiposDelCurso(c, tnc); }, false);
      }
    }
    if (conAlumnos) {
      std::vector<std::string> movidos;
      for (const std::string& m : Movidos(antes, Colocaciones(datos, tnc_)))
        if (!nombrados.count(m)) movidos.push_back(m);
      if (!movidos.empty())
        throw FalloPaseo("sin " + d.Archivo() + " " + std::to_string(movidos.size()) +
                         " alumnos ya colocados cambian de sitio sin nombrarlos, como " + movidos.front());
      OpcionesIntegridad o;
      o.SinTipgrup = d.Nombre == TIPGRUP && ventana;
      o.SinAsigcur = d.Nombre == ASIGCUR && ventana;
      o.Antes = &cuentas_;  // what the walk's folder held, as the copy was made
      if (const auto f = ComprobarIntegridad(datos, o); !f.empty())
        throw FalloPaseo("sin " + d.Archivo() + " la carpeta no queda entera: " + f.front());
    }
    std::error_code ec;
    fs::remove_all(corte, ec);
    return {};
  }

  // ---------------------------------------------------------------- cells typed

  // The grids' rules of a table of the data folder, as its window sets them
  // (the window's own new-row numbering where the rules have none).
  void ReglasDeRejilla(dbf::Table& t, const char* tabla) {
    const std::string nombre = tabla;
    if (nombre == ALUM) {
      FiltrarCurso(t, tnc_);
      ReglasAlumnos(t, tnc_, [this] { return ordenes_.NumeroInsercion(); });
    } else if (nombre == CURSOS) {
      ReglasDeCursos(t);
    } else {
      t.events.newRecord = [this](dbf::Table& x) { x.field("N").setInt(ordenes_.NumeroInsercion()); };
    }
  }

  // "Insertar línea" in a grid, then another row or another window: a line
  // left as it was inserted is not stored; at times a value is typed into it
  // first (a new teacher, subject name, room or student), which stores it.
  Permitido InsertarYDejar() {
    const char* tablas[] = {ALUM, PROF, NOMASG, AULAS, CURSOS};
    const char* tabla = tablas[Uno(std::size(tablas))];
    dbf::Table t;
    AbrirTabla(t, datos_, tabla);
    t.setTag("N");
    ReglasDeRejilla(t, tabla);
    const int n = t.rowCount();
    t.first();
    for (int i = n > 0 ? Azar(n) : 0; i > 0; --i) t.next();
    ordenes_.InsertarLinea(t);
    const bool teclear = Moneda(30) && std::string(tabla) != CURSOS;
    que_ += std::string(": en ") + tabla + (teclear ? ", tecleada" : ", dejada");
    if (teclear) {
      const bool alumno = std::string(tabla) == ALUM;
      const std::string valor = alumno ? "Nuevo, Alumno " + std::to_string(paso_) : CodigoLibre(tabla, "ABREV");
      t.field(alumno ? "NOMBRE" : "ABREV").setString(valor);
      if (!t.post()) t.cancel();
      if (alumno) {
        t.edit();
        t.field("EXPED").setString("N" + std::to_string(paso_));
        t.post();
      }
      if (std::string(tabla) == ALUM) {
        // A new student of the course takes the subjects of another, typed one by one.
        dbf::Table otro;
        AbrirTabla(otro, datos_, ALUM);
        FiltrarCurso(otro, tnc_);
        otro.first();
        const std::vector<std::string> suyas = otro.eof() ? std::vector<std::string>{} : AsignaturasDeFila(otro.row());
        for (std::size_t k = 0; k < suyas.size(); ++k) {
          t.edit();
          t.field(Campo("ASIG", static_cast<int>(k) + 1)).setString(suyas[k]);
          AlumnoCambiado(t, Campo("ASIG", static_cast<int>(k) + 1));
          t.post();
        }
      }
    }
    if (Moneda(50)) t.first();  // another row
    t.close();                  // the window left
    if (std::string(tabla) == ALUM) AjustarCursoAAlumnos(datos_, tnc_);
    return {};
  }

  // The types-in-groups editor: a division or a connection typed into a row,
  // a value the course allows or one it does not (another slot's connection,
  // a division past the subject's, a letter of another numbering); the rules
  // refuse what the course does not allow.
  Permitido TeclearTiposEnGrupos() {
    Permitido p{Permitido::Clases};
    ComoLaVentana([&](const fs::path& copia, ContadoresTipos& c, const ListasTipos& l) {
      const std::vector<FilaDeTipos> antes = FilasDeTipos(copia, TIPGRUP2);
      dbf::Table t;
      AbrirTabla(t, copia, TIPGRUP2);
      t.setTag("N");
      if (t.isEmpty()) {
        que_ += ": ningún tipo en grupo";
        return;
      }
      ReglasEditorTiposEnGrupos(
          t, copia, tnc_, c, [this] { return ordenes_.Recuperando(); },
          [this](const std::string& aviso) {
            que_ += " (rechazado: " + aviso + ")";
            avisos_ += aviso + "\n";
          });
      t.first();
      for (int i = Azar(t.rowCount()); i > 0; --i) t.next();
      std::vector<int> ranuras;
      for (int k = 1; k <= NUM_ASIG; ++k)
        if (!t.row().asString(Campo("ASIG", k)).empty()) ranuras.push_back(k);
      if (ranuras.empty()) return;
      const int k = ranuras[Uno(ranuras.size())];
      const Numeracion letras = NumeracionDelCurso(copia, tnc_);
      const bool division = Moneda(50);
      std::string valor;
      const int tipo = Azar(4);
      if (division) {
        valor = tipo == 0 ? "z" : tipo == 1 ? "" : EscribirLetra(Azar(3), letras.Divisiones);
        if (tipo == 3) valor = text::toUpper1252(valor) == valor ? text::toLower1252(valor) : text::toUpper1252(valor);
      } else {
        const int otra = ranuras[Uno(ranuras.size())];
        valor = tipo == 0   ? t.row().asString(Campo("CON", otra))
                : tipo == 1 ? "#"
                            : EscribirLetra(Azar(12), letras.Conexiones);
      }
      const std::string campo = Campo(division ? "DIV" : "CON", k);
      p.GrupoClase = t.row().asString("GRUPO");
      p.AsignaturaClase = t.row().asString(Campo("ASIG", k));
      que_ += ": N " + t.row().asString("N") + " del grupo " + text::cp1252ToUtf8(p.GrupoClase) + ", " + campo + " «" +
              text::cp1252ToUtf8(t.row().asString(campo)) + "» por «" + text::cp1252ToUtf8(valor) + "»";
      t.edit();
      t.field(campo).setString(valor);
      if (!t.post()) t.cancel();
      t.close();
      // What the window does when the editor closes.
      DevolverFilasBorradas(copia, tnc_, TIPGRUP2, antes, c, l);
      AjustarTiposAAlumnos(copia, tnc_, c);
    });
    return p;
  }

  // "3 - Alumnos" ordered by a column and filtered to the course: a cell of a
  // student typed (a name, which moves the row in the order, then the next
  // cell of the same student; a group or a division, which the grid refuses),
  // and the window left.
  Permitido TeclearAlumnos() {
    dbf::Table alum;
    AbrirTabla(alum, datos_, ALUM);
    FiltrarCurso(alum, tnc_);
    ReglasAlumnos(alum, tnc_, [this] { return ordenes_.NumeroInsercion(); });
    for (const dbf::TagDef& tag : TagsAlumnosPaso1()) alum.addTag(tag);  // as the wizard's first step adds them
    const char* orden[] = {"N", "NOMBRE", "GRUPO", "EXPED"};
    alum.setTag(orden[Uno(std::size(orden))]);
    const int n = alum.rowCount();
    if (n == 0) return {};
    alum.first();
    for (int i = Azar(n); i > 0; --i) alum.next();
    const dbf::Bookmark fila = alum.bookmark();
    const std::string nombre = alum.row().asString("NOMBRE");
    bool rechazado = false;
    // One cell as the grid stores it: the value set, the students' rule, the row posted.
    const auto teclear = [&](const std::string& campo, const std::string& valor) {
      alum.gotoBookmark(fila);
      alum.edit();
      alum.field(campo).setString(valor);
      if (const std::optional<std::string> no = RechazoCampoAlumno(alum, campo)) {
        avisos_ += *no + "\n";
        rechazado = true;
        alum.cancel();
        return;
      }
      AlumnoCambiado(alum, campo);
      if (!alum.post()) alum.cancel();
    };
    const int accion = Azar(3);
    Permitido p;
    if (accion == 0) {
      // The name moves the row in an order by name; the option, typed next
      // into the same student, makes him another kind: he leaves his place.
      const std::string nuevo = (Moneda(50) ? std::string("Zz ")
                                            : std::string("\xC1"
                                                          "a ")) +
                                nombre;
      que_ += ": " + text::cp1252ToUtf8(nombre) + " pasa a llamarse " + text::cp1252ToUtf8(nuevo) + " y a la opción X";
      p = Permitido{Permitido::DelGrupo};
      p.Hasta = 1;
      p.Grupos.insert(alum.row().asString("GRUPO"));
      teclear("NOMBRE", nuevo);
      teclear("OPCION", "X");
    } else {
      const std::string campo = accion == 1 ? "GRUPO" : Campo("DIV", 1 + Azar(3));
      const std::string actual = alum.row().asString(campo);
      const std::string valor = Moneda(20) ? actual : actual == "B" ? "C" : Moneda(30) ? "" : "B";
      que_ += ": " + text::cp1252ToUtf8(nombre) + ", " + campo + " «" + text::cp1252ToUtf8(actual) + "» por «" +
              text::cp1252ToUtf8(valor) + "»";
      teclear(campo, valor);
      if (valor != actual && !rechazado) throw FalloPaseo("la rejilla de alumnos guarda " + campo + " tecleado");
    }
    alum.close();
    AjustarCursoAAlumnos(datos_, tnc_);
    return p;
  }

  // "2 - Cursos": a cell typed: an abbreviation (another course's, refused),
  // "Num. de grupos" or a group's own maximum; the window left.
  Permitido TeclearCursos() {
    dbf::Table cursos;
    AbrirTabla(cursos, datos_, CURSOS);
    ReglasDeCursos(cursos);
    cursos.setTag(Moneda(50) ? "ABREV" : "N");
    std::vector<std::string> abreviaturas;
    for (cursos.first(); !cursos.eof(); cursos.next()) abreviaturas.push_back(cursos.row().asString("ABREV"));
    FiltrarCurso(cursos, tnc_);
    cursos.first();
    if (cursos.eof()) return {};
    const int accion = Azar(3);
    std::string campo = "ABREV", valor;
    if (accion == 0) {
      valor = abreviaturas[Uno(abreviaturas.size())];
    } else if (accion == 1) {
      campo = Campo("NMAXAL", 1 + Azar(3));
      valor = std::to_string(Moneda(30) ? 0 : 20 + Azar(20));
    } else {
      valor = cursos.row().asString("ABREV") + "X";
      if (valor.size() > 3) valor = "X" + std::to_string(paso_ % 100);
    }
    que_ += ": " + campo + " «" + text::cp1252ToUtf8(cursos.row().asString(campo)) + "» por «" +
            text::cp1252ToUtf8(valor) + "»";
    cursos.edit();
    cursos.field(campo).setString(valor);
    if (!cursos.post()) cursos.cancel();
    cursos.close();
    return {};
  }

  // The course's maximum of students per group lowered ("Max. Alum por grupo"):
  // the groups left over it are named, and keep their students.
  Permitido MaximoDelCurso() {
    dbf::Table cursos;
    AbrirTabla(cursos, datos_, CURSOS);
    ReglasDeCursos(cursos);
    FiltrarCurso(cursos, tnc_);
    cursos.first();
    if (cursos.eof()) return {};
    int mayor = 0;
    for (const auto& [g, n] : cuentas_[tnc_].Grupos) mayor = std::max(mayor, n);
    const int maximo = std::max(1, mayor - 1 - Azar(6));
    que_ += ": " + std::to_string(maximo) + " alumnos por grupo (el mayor tiene " + std::to_string(mayor) + ")";
    cursos.edit();
    cursos.field("MAXALUM").setInt(maximo);
    if (!cursos.post()) cursos.cancel();
    cursos.close();
    return {};
  }

  // "Suprimir línea" on a course of the courses grid (the question answered
  // yes), then "Recuperar línea": the course comes back alone, numbered by
  // its abbreviation, and named when it comes back without its students.
  Permitido RecuperarCurso() {
    dbf::Table cursos;
    AbrirTabla(cursos, datos_, CURSOS);
    ReglasCursos(cursos, [this] { return ordenes_.NumeroInsercion(); });
    ReglasCursosConAlumnos(
        cursos, datos_,
        [this](const std::string&) {
          const bool si = Moneda(50);
          que_ += si ? " (aceptado)" : " (cancelado)";
          return si;
        },
        [this](const std::string& aviso) { avisos_ += aviso + "\n"; });
    cursos.setTag("N");
    if (cursos.rowCount() < 2) return {};
    cursos.setTag("TNC");
    if (!cursos.findKey({tnc_})) return {};
    cursos.setTag("N");
    ordenes_.SuprimirLinea(cursos, datos_);
    cursos.first();
    const bool vuelta = ordenes_.RecuperarLinea(cursos);
    if (vuelta) cursos.setTag("N");
    const std::string aviso = vuelta ? CursoRecuperado(cursos, datos_) : std::string();
    que_ += std::string(": suprimido y ") + (vuelta ? "recuperado" : "no recuperado") +
            (aviso.empty() ? "" : " (" + aviso + ")");
    std::map<long long, int> numeros;
    for (cursos.first(); !cursos.eof(); cursos.next()) ++numeros[cursos.row().asInt("N")];
    cursos.close();
    for (const auto& [n, veces] : numeros)
      if (veces > 1) throw FalloPaseo("dos cursos tienen el Nº " + std::to_string(n) + " tras recuperar uno");
    if (vuelta && aviso.empty()) throw FalloPaseo("el curso recuperado vuelve vacío sin que se diga");
    LeerCursos();
    if (std::find(anio_.TNC.begin(), anio_.TNC.end(), tnc_) == anio_.TNC.end()) tnc_ = anio_.TNC.front();
    return {Permitido::Cualquiera};
  }

  // "&Invertir anular" in "3 - Alumnos" (at times twice), and the window left.
  Permitido InvertirAnularPaso() {
    dbf::Table alum;
    AbrirTabla(alum, datos_, ALUM);
    FiltrarCurso(alum, tnc_);
    const int veces = Moneda(40) ? 2 : 1;
    for (int i = 0; i < veces; ++i) InvertirAnular(alum);
    que_ += veces == 2 ? ": dos veces" : ": una vez";
    alum.close();
    AjustarCursoAAlumnos(datos_, tnc_);
    if (veces == 2) return {};
    return {Permitido::Cualquiera};
  }

  // "&Anular alumnos con asignatura ->" with a subject the course's students
  // take (or one nobody takes), and the window left.
  Permitido AnularConAsignaturaPaso() {
    std::vector<std::string> tomadas;
    {
      dbf::Table alum;
      AbrirTabla(alum, datos_, ALUM);
      FiltrarCurso(alum, tnc_);
      for (alum.first(); !alum.eof(); alum.next())
        for (const std::string& a : AsignaturasDeFila(alum.row()))
          if (std::find(tomadas.begin(), tomadas.end(), a) == tomadas.end()) tomadas.push_back(a);
    }
    const std::string asig = tomadas.empty() || Moneda(10) ? std::string("ZZZ") : tomadas[Uno(tomadas.size())];
    que_ += ": " + text::cp1252ToUtf8(asig);
    dbf::Table alum;
    AbrirTabla(alum, datos_, ALUM);
    FiltrarCurso(alum, tnc_);
    AnularConAsignatura(alum, asig);
    alum.close();
    AjustarCursoAAlumnos(datos_, tnc_);
    return {Permitido::Cualquiera};
  }

  // "Nombres de las asignaturas": a subject's code given another one, or the
  // subject deleted, through the window's rules (the question answered yes
  // or no); the window left.
  Permitido NombresDeAsignaturas() {
    dbf::Table nomasg;
    AbrirTabla(nomasg, datos_, NOMASG);
    nomasg.setTag("N");
    const int n = nomasg.rowCount();
    if (n == 0) return {};
    nomasg.first();
    for (int i = Azar(n); i > 0; --i) nomasg.next();
    ReglasNombresAsignaturas(
        nomasg, datos_,
        [this](const std::string&) {
          const bool si = Moneda(80);
          que_ += si ? " (aceptado)" : " (cancelado)";
          return si;
        },
        [this](const std::string& aviso) {
          que_ += " (" + aviso + ")";
          avisos_ += aviso + "\n";
        });
    const std::string asig = nomasg.row().asString("ABREV");
    Permitido p;
    p.Asignatura = asig;
    if (Moneda(30)) {
      que_ += ": " + text::cp1252ToUtf8(asig) + " suprimida";
      ordenes_.SuprimirLinea(nomasg, datos_);
      p.Asignatura.clear();  // a subject a course has is not deleted
    } else {
      std::string nueva;
      for (int i = 1; nueva.empty() || TieneNombre(nueva); ++i) nueva = "Y" + std::to_string((Azar(1000) + i) % 1000);
      que_ += ": " + text::cp1252ToUtf8(asig) + " pasa a llamarse " + nueva;
      nomasg.edit();
      nomasg.field("ABREV").setString(nueva);
      if (!nomasg.post()) {
        nomasg.cancel();
        p.Asignatura.clear();
      } else {
        p.Nueva = nueva;
      }
    }
    nomasg.close();
    // Another course's subject renamed moves nobody of this one, and the course's own keeps its students' places.
    return p;
  }

  // "4 - Asignaturas del curso": an optional subject's "Bloque optativas"
  // typed (at times one the students' choices contradict: they are named,
  // and the runs that follow may not place them).
  Permitido BloqueOptativas() {
    dbf::Table a;
    AbrirTabla(a, datos_, ASIGCUR);
    FiltrarTipo(a, tnc_, TipoOptativa);
    const int n = a.rowCount();
    if (n == 0) return {};
    long long mayor = 0;
    for (a.first(); !a.eof(); a.next()) mayor = std::max(mayor, a.row().asInt("BLOPT"));
    a.first();
    for (int i = Azar(n); i > 0; --i) a.next();
    const long long bloque = 1 + Azar(static_cast<int>(mayor) + 1);
    que_ += ": " + text::cp1252ToUtf8(a.row().asString("ASIG")) + " al bloque " + std::to_string(bloque);
    a.edit();
    a.field("BLOPT").setInt(bloque);
    a.post();
    a.close();
    if (const std::string aviso = AvisoBloques(AlumnosContraBloques(datos_, tnc_)); !aviso.empty()) {
      que_ += " (" + aviso.substr(0, 60) + "...)";
      avisos_ += aviso + "\n";
    }
    return {};
  }

  // A code of four characters that no row of the table has in `campo`.
  std::string CodigoLibre(const char* tabla, const char* campo) {
    std::set<std::string> usados;
    dbf::Table t;
    AbrirTabla(t, datos_, tabla);
    for (t.first(); !t.eof(); t.next()) usados.insert(t.row().asString(campo));
    std::string c;
    for (int i = Azar(1000); c.empty() || usados.count(c); i = (i + 1) % 1000) c = "Z" + std::to_string(i);
    return c;
  }

  bool TieneNombre(const std::string& abrev) {
    dbf::Table t;
    AbrirTabla(t, datos_, NOMASG);
    for (t.first(); !t.eof(); t.next())
      if (t.row().asString("ABREV") == abrev) return true;
    return false;
  }

  Permitido OtroCurso() {
    tnc_ = anio_.TNC[Uno(anio_.TNC.size())];
    return {Permitido::Cualquiera};
  }

  static void SinFin(const AnfitrionPaseo& a) {
    if (a.sinFin)
      throw FalloPaseo("el run no termina: seguía buscando tras " + std::to_string(static_cast<int>(SEGUNDOS_SIN_FIN)) +
                       " s");
  }

  // The run's parameters so far, with the types selected, told before it starts.
  void AntesDelRun(const std::string& que) {
    if (!o_.AntesDelRun) return;
    std::string tipos;
    for (int n : seleccion_) tipos += (tipos.empty() ? "" : " ") + std::to_string(n);
    o_.AntesDelRun(paso_, que_ + que + " [tipos seleccionados: " + tipos + "]");
  }

  fs::path carpeta_;
  OpcionesPaseo o_;
  std::mt19937 azar_;
  AnioEscrito anio_;
  fs::path datos_;
  std::string tnc_, que_;
  int paso_ = 0;
  std::vector<int> seleccion_;  // the types the last run marked
  // What grupos keeps for the whole morning: the row commands with their deposit.
  OrdenesFila ordenes_;
  std::map<std::string, CuentasCurso> cuentas_;  // after the last step
  std::string avisos_;                           // what the step said
  std::string nombrarLlenos_;                    // the course whose every group over its maximum the step must name
  bool exportado_ = false;
  ResultadoExportacion exportacion_;
  std::optional<bool> hayDiscos_;  // whether full disks can be made here
};

}  // namespace

ResultadoPaseo Pasear(const fs::path& carpeta, const OpcionesPaseo& opciones) {
  return Paseo(carpeta, opciones).Andar();
}

}  // namespace vardes::grupos::prueba
