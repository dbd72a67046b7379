#include "tests/organizer/apoyo/paseo_organizador.h"

#include <algorithm>
#include <random>
#include <set>
#include <stdexcept>

#include "organizer/asignaturas_curso.h"
#include "organizer/colocar_alumnos.h"
#include "organizer/cursos_alumnos.h"
#include "organizer/error.h"
#include "organizer/exportar.h"
#include "organizer/guardado.h"
#include "organizer/importar.h"
#include "organizer/ordenes_fila.h"
#include "organizer/organizar_curso.h"
#include "organizer/tablas.h"
#include "organizer/tipos.h"
#include "organizer/traslados.h"
#include "platform/dbf/error.h"
#include "platform/text.h"
#include "tests/organizer/apoyo/anio_organizador.h"
#include "tests/organizer/apoyo/integridad_organizador.h"

namespace vardes::grupos::prueba {

namespace {

// A check of the walk that did not hold.
struct FalloPaseo : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A host with a clock that moves one second a call, stopped at its n-th pump
// ("&Parar") or when its clock reaches a limit (--time-limit).
struct AnfitrionPaseo : AnfitrionOrganizador {
  double reloj = 0, limite = 0;
  int bombeos = 0, pararEn = 0;
  std::vector<std::string> mensajes;
  double Ahora() override { return reloj += 1; }
  void Bombear(Organizador& o) override {
    if (++bombeos == pararEn || (limite > 0 && reloj >= limite)) o.Parar();
  }
  void Mensaje(const std::string& t) override { mensajes.push_back(t); }
};

// What a step may do to the students placed before it.
struct Permitido {
  enum Clase { Nada, Cualquiera, Nombrados, DelGrupo };
  Permitido(Clase c = Nada) : Que(c) {}  // NOLINT(google-explicit-constructor): a step returns its kind
  Clase Que;
  std::vector<std::string> Nombres;  // Nombrados: exactly these (names may repeat)
  int Hasta = 0;                     // DelGrupo: at most this many, all of
  std::set<std::string> Grupos;      // ... these groups, left without a group
};

class Paseo {
 public:
  Paseo(const fs::path& carpeta, const OpcionesPaseo& o) : carpeta_(carpeta), o_(o), azar_(o.Semilla) {}

  ResultadoPaseo Andar() {
    ResultadoPaseo r;
    try {
      Empezar();
      for (int i = 1; i <= o_.Pasos; ++i) {
        r.Pasos = i;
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
    };
    static const Clase clases[] = {
        {"importar", 1, &Paseo::Importar},
        {"asignaturas", 2, &Paseo::Asignaturas},
        {"calcular tipos", 3, &Paseo::CalcularLosTipos},
        {"organizar", 8, &Paseo::Organizar},
        {"trasladar a grupo", 5, &Paseo::TrasladarAGrupoPaso},
        {"trasladar a tipos", 3, &Paseo::TrasladarATiposPaso},
        {"suprimir tipo en grupo", 2, &Paseo::SuprimirTipoEnGrupo},
        {"editar tipos", 2, &Paseo::EditarTipos},
        {"numeros del curso", 2, &Paseo::Numeros},
        {"anular", 2, &Paseo::Anular},
        {"cambiar asignatura", 1, &Paseo::CambiarAsignatura},
        {"exportar", 2, &Paseo::ExportarPaso},
        {"otro curso", 1, &Paseo::OtroCurso},
    };
    int total = 0;
    for (const Clase& c : clases) total += c.peso;
    int x = Azar(total);
    const Clase* elegida = &clases[0];
    for (const Clase& c : clases) {
      if (x < c.peso) {
        elegida = &c;
        break;
      }
      x -= c.peso;
    }
    ++r.PorClase[elegida->nombre];
    que_ = std::string(elegida->nombre) + " (" + text::cp1252ToUtf8(tnc_) + ")";
    const std::string curso = tnc_;
    const auto antes = Colocaciones(datos_, curso);
    const Permitido p = (this->*elegida->hacer)();
    ComprobarMovidos(antes, Colocaciones(datos_, curso), p);
    OpcionesIntegridad oi = TrasUnRun();
    oi.Letras = letras_;
    oi.SinNumeros = sinNumeros_;
    oi.SinMaximos = sinMaximos_;
    const std::vector<std::string> fallos = ComprobarIntegridad(datos_, oi);
    if (!fallos.empty()) throw FalloPaseo("la carpeta no está entera: " + fallos.front());
    if (o_.AlDarPaso) o_.AlDarPaso(r.Pasos, que_);
  }

  void ComprobarMovidos(const std::vector<std::pair<std::string, Colocacion>>& antes,
                        const std::vector<std::pair<std::string, Colocacion>>& despues, const Permitido& p) {
    if (p.Que == Permitido::Cualquiera) return;
    // The classes the students who stay attend run in the connections they ran in.
    if (const std::vector<std::string> cambiadas = ConexionesCambiadas(antes, despues); !cambiadas.empty())
      throw FalloPaseo(std::to_string(cambiadas.size()) + " clases de alumnos ya colocados cambian de conexión, como " +
                       cambiadas.front());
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

  void ComoLaVentana(const std::function<void(const fs::path&, ContadoresTipos&, const ListasTipos&)>& cambio) {
    prueba::ComoLaVentana(datos_, tnc_, cambio);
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
    for (const std::string& tnc : anio_.TNC) RellenarOptativas(datos_, tnc);
    sinNumeros_.clear();
    sinMaximos_.clear();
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
    if (numeros() != antes) sinMaximos_.insert(tnc_);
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
    sinNumeros_.erase(tnc_);
    sinMaximos_.erase(tnc_);
    return {Permitido::Cualquiera};
  }

  Permitido Organizar() {
    PeticionOrganizar p;
    p.CarpetaDatos = datos_;
    p.TNC = tnc_;
    const bool enGrupos = HayTiposEnGrupos();
    p.Modo = !enGrupos && Moneda(50) ? ModoOrganizar::Todos
             : Moneda(65)            ? ModoOrganizar::NoColocados
                                     : ModoOrganizar::Seleccion;
    if (p.Modo == ModoOrganizar::Seleccion) {
      for (const auto& [n, alumnos] : FilasCopia(TIPOS2))
        if (alumnos > 0 && Moneda(40)) p.Seleccion.push_back(n);
      if (p.Seleccion.empty()) {
        const auto filas = FilasCopia(TIPOS2);
        if (!filas.empty()) p.Seleccion.push_back(filas[Uno(filas.size())].first);
      }
      if (p.Seleccion.empty()) p.Modo = ModoOrganizar::NoColocados;
    }
    p.Opciones.Optimos = Moneda(30);
    p.Opciones.SepararOpciones = Moneda(20);
    AnfitrionPaseo a;
    const int parada = Azar(100);
    if (parada < 35)
      a.pararEn = 1 + Azar(60);
    else if (parada < 45)
      a.limite = 40 + Azar(2000);
    que_ += std::string(": ") + PalabraOrden(p.Modo) + (p.Opciones.Optimos ? ", óptimos" : "") +
            (p.Opciones.SepararOpciones ? ", separando opciones" : "") +
            (a.pararEn ? ", parado en el bombeo " + std::to_string(a.pararEn) : "") +
            (a.limite > 0 ? ", límite de " + std::to_string(static_cast<int>(a.limite)) + " s" : "");
    const InformeOrganizar r = OrganizarCurso(p, a);
    if (r.Rechazo) {
      que_ += ": rechazado (" + *r.Rechazo + ")";
      if (p.Modo == ModoOrganizar::Todos && enGrupos) throw FalloPaseo("\"Todos\" con tipos en grupos no se rechaza");
      return {};
    }
    que_ += ": " + std::to_string(r.Resultado.Colocados) + " de " + std::to_string(r.Resultado.Alumnos) + " colocados";
    if (!r.Guardado) return {};
    sinNumeros_.erase(tnc_);
    if (p.Modo == ModoOrganizar::Todos) return {Permitido::Cualquiera};
    if (r.AlumnosMovidos != static_cast<int>(r.NombresMovidos.size()))
      throw FalloPaseo("la organización cuenta " + std::to_string(r.AlumnosMovidos) + " alumnos cambiados y nombra " +
                       std::to_string(r.NombresMovidos.size()));
    Permitido x{Permitido::Nombrados};
    for (const AlumnoQueCambia& c : r.Cambiaran) x.Nombres.push_back(c.Nombre);
    if (!x.Nombres.empty() && (a.mensajes.empty() || a.mensajes.front() != AvisoCambiaran(r.Cambiaran)))
      throw FalloPaseo("la organización no nombra antes a los alumnos que cambia");
    return x;
  }

  Permitido TrasladarAGrupoPaso() {
    const int grupos = Grupos();
    std::string grupo;
    const int g = Azar(grupos + 2);
    const bool fuera = g >= grupos;
    grupo = fuera && Moneda(20) ? std::string() : NombreGrupo(g, letras_.Grupos);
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
        TrasladarAGrupo(copia, tnc_, s, numero, grupo, c, letras_.Grupos);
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
      t.first();
      for (int i = Azar(t.rowCount()); i > 0; --i) t.next();
      p.Hasta = static_cast<int>(t.row().asInt("NALUM"));
      p.Grupos.insert(t.row().asString("GRUPO"));
      que_ += ": N " + t.row().asString("N") + " del grupo " + text::cp1252ToUtf8(t.row().asString("GRUPO"));
      OrdenesFila ordenes;
      ordenes.SuprimirLinea(t, copia);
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
      t.events.beforePost = [&](dbf::Table& x) {
        x.field("TNC").setString(tnc_);
        std::vector<std::string> asignaturas;
        for (int k = 1; k <= NUM_ASIG; ++k)
          if (std::string a = x.field(Campo("ASIG", k)).asString(); !a.empty()) asignaturas.push_back(a);
        if (TipoDeMas(copia, tnc_, static_cast<int>(x.field("N").asInt()), static_cast<int>(x.field("NALUM").asInt()),
                      x.field("OPCION").asString(), x.field("REPITE").asBool(), asignaturas)) {
          que_ += " (el editor no lo guarda)";
          throw dbf::Abort();
        }
      };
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
          OrdenesFila ordenes;
          ordenes.SuprimirLinea(t, copia);
          if (recuperar) ordenes.RecuperarLinea(t);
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
      dbf::Table cursos;
      AbrirTabla(cursos, datos_, CURSOS);
      FiltrarCurso(cursos, tnc_);
      for (cursos.first(); !cursos.eof(); cursos.next()) {
        cursos.edit();
        cursos.field("NGRUP").setInt(nuevo);
        cursos.post();
      }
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
    sinNumeros_.insert(tnc_);
    sinMaximos_.insert(tnc_);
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
    // The maxima the organizer raises to the students per group or division
    // go down with them, and the students placed keep their places.
    if (cambiados > 0) sinMaximos_.insert(tnc_);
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
    // (The subjects' counts change, and with them the maxima raised to them.)
    if (p.Hasta > 0) sinMaximos_.insert(tnc_);
    return p;
  }

  Permitido ExportarPaso() {
    Exportar(datos_, anio_.Intercambio);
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

  Permitido OtroCurso() {
    tnc_ = anio_.TNC[Uno(anio_.TNC.size())];
    return {Permitido::Cualquiera};
  }

  fs::path carpeta_;
  OpcionesPaseo o_;
  std::mt19937 azar_;
  AnioEscrito anio_;
  fs::path datos_;
  std::string tnc_, que_;
  Numeracion letras_;
  std::set<std::string> sinNumeros_, sinMaximos_;
};

}  // namespace

ResultadoPaseo Pasear(const fs::path& carpeta, const OpcionesPaseo& opciones) {
  return Paseo(carpeta, opciones).Andar();
}

}  // namespace vardes::grupos::prueba
