// Edits of lines and connections on the example school placed by the
// headless generator, through the main window: what a line had stays with
// it, the lines an edit does not touch keep their cells (the other lines of a
// connection too), what leaves the timetable is named, what a line edit
// leaves breaking a rule of the data is named as a drag names it, and the
// file saved next holds every session of every line.
#if defined(VARDES_GEN_BIN)
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/archivo_datos.h"
#include "core/busquedas.h"
#include "core/colocacion.h"
#include "core/integridad.h"
#include "core/sueltas.h"
#include "entry/propagacion.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/pagina_pga.h"
#include "entry/ui/rejilla_datos.h"
#include "platform/text.h"
#include "tests/entry/ui/prueba_rejilla.h"
#include "tests/shell/prueba_lineas.h"
#include "tests/shell/prueba_marco.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

// A line of the example school by its subject, group and teacher (UTF-8).
struct Linea {
  const char* asig;
  const char* grup;
  const char* prof;
};

// The roads that edit a line's fields.
enum class Camino {
  Lineas,          // the subject-lines grid
  LineasProfesor,  // the lines of the line's teacher, on the teachers' page
  Conex,           // the lines of the line's connection, on the connections' page
  Reemplazar,      // "Reemplazar todo" on the subject-lines grid, the line's text in the column
};

struct Campo {
  const char* campo;
  const char* valor;
};

// A step on the school and what it starts from.
struct Caso {
  std::string nombre;
  Camino camino = Camino::Lineas;
  Linea linea = {};                       // the line the road starts on
  std::vector<Campo> campos = {};         // typed in order
  std::vector<const char*> ordenes = {};  // or commands of the lines grid given on the line
  Linea companera = {};                   // a connected line the step does not edit
  bool liberar = false;                   // the hour after the line's first session freed first
  bool fija = false;                      // the line's sessions fixed first
  bool partida = false;                   // the line's block split first, its last piece off the timetable
  bool excedido = false;                  // the line's teacher allowed one hour a day, which his days exceed
};

void PrintTo(const Caso& c, std::ostream* os) {
  *os << c.nombre;
}

std::string NombreCaso(const ::testing::TestParamInfo<Caso>& i) {
  std::string s;
  for (const char c : i.param.nombre) s += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return s;
}

// The example school placed whole, once for every test.
class EjemploColocado : public VentanaMarco, public ::testing::WithParamInterface<Caso> {
 protected:
  static void SetUpTestSuite() {
    carpeta_ = new test::TempDir;
    const fs::path dat = carpeta_->path() / "Ejemplo.DAT";
    fs::copy_file(fs::path(VARDES_DATA) / "Ejemplo.DAT", dat);
    fs::copy_file(fs::path(VARDES_DATA) / "Ejemplo.CFG", carpeta_->path() / "Ejemplo.CFG");
    const std::string orden = std::string("'") + VARDES_GEN_BIN + "' '" + dat.string() +
                              "' --mode PonerTodas --seed 1 -o '" + (carpeta_->path() / "X.DAT").string() +
                              "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(orden.c_str()), 0);
  }
  static void TearDownTestSuite() {
    delete carpeta_;
    carpeta_ = nullptr;
  }

  // The placed school, changed first by `preparar` when given, open in the
  // window; the state of its lines kept.
  void Abrir(const std::function<void(Modelo&)>& preparar = {}) {
    archivo_ = datos.path() / "X.DAT";
    fs::copy_file(carpeta_->path() / "X.DAT", archivo_);
    fs::copy_file(carpeta_->path() / "X.CFG", datos.path() / "X.CFG");
    if (preparar) {
      auto m = ReleerDatos(archivo_);
      preparar(*m);
      std::string error;
      ASSERT_TRUE(EscribirArchivoDatos(*m, archivo_, &error)) << error;
    }
    AbrirConDatos(archivo_);
    ASSERT_NE(Marco(), nullptr);
    ASSERT_EQ(DesacuerdosLineas(ventana->Datos), std::vector<std::string>{});
    Recordar();
  }
  void Recordar() {
    const Modelo& m = ventana->Datos;
    antes_.clear();
    for (int k = 0; k < m.NumAsig; ++k)
      if (m.ListaAsig[k].Id != VACIO) antes_[k] = Estado(m, k);
    cuenta_ = ContarSesiones(m);
    cajas_ = dialogos->cajas.size();
  }

  // Where a line's sessions stand, how many are unplaced and fixed.
  struct EstadoLinea {
    std::multiset<int> inicios;
    int sinColocar = 0, fijas = 0;
    bool operator==(const EstadoLinea& o) const {
      return inicios == o.inicios && sinColocar == o.sinColocar && fijas == o.fijas;
    }
  };
  static EstadoLinea Estado(const Modelo& m, int k) {
    EstadoLinea e;
    for (int i = 0; i <= m.UltimaSesion; ++i) {
      const TSesion& x = m.ListaSesiones[i];
      if (x.IndAsig != k) continue;
      if (x.Inicio >= 0)
        e.inicios.insert(x.Inicio);
      else
        ++e.sinColocar;
      if (x.Marcas & MARCA_FIJA) ++e.fijas;
    }
    return e;
  }
  // The half-hour cells a line's placed sessions cover.
  static std::set<int> Cubiertas(const Modelo& m, int k) {
    std::set<int> v;
    for (int i = 0; i <= m.UltimaSesion; ++i) {
      const TSesion& x = m.ListaSesiones[i];
      if (x.IndAsig == k && x.Inicio >= 0)
        for (int c = x.Inicio; c < x.Inicio + x.Duracion; ++c) v.insert(c);
    }
    return v;
  }

  static int Slot(const Modelo& m, const Linea& l) {
    for (int i = 0; i < m.NumAsig; ++i) {
      const TAsig& a = m.ListaAsig[i];
      if (a.Id != VACIO && Utf8(text::fieldView(a.Asig)) == l.asig && Utf8(text::fieldView(a.Grup)) == l.grup &&
          Utf8(text::fieldView(a.Prof)) == l.prof)
        return i;
    }
    return -1;
  }
  int Slot(const Linea& l) { return Slot(ventana->Datos, l); }
  // The lines of connection n.
  std::vector<int> DeConexion(int n) {
    const Modelo& m = ventana->Datos;
    std::vector<int> v;
    for (int i = 0; i < m.NumAsig; ++i)
      if (m.ListaAsig[i].Id != VACIO && m.ListaAsig[i].NCon == n) v.push_back(i);
    return v;
  }

  // The texts of the message boxes shown since the state was kept.
  std::vector<std::string> Cajas() const {
    std::vector<std::string> v;
    for (std::size_t i = cajas_; i < dialogos->cajas.size(); ++i) v.push_back(dialogos->cajas[i].texto.toStdString());
    return v;
  }
  // The cells the box "Se han quitado algunas sesiones" names for a line,
  // as the box writes them: "Lunes (3.0)".
  std::multiset<std::string> Nombradas(int k) const {
    std::multiset<std::string> v;
    const std::string nombre = "\n  " + NombreLinea(ventana->Datos, k) + ": ";
    for (const std::string& t : Cajas()) {
      if (t.find("Se han quitado algunas sesiones") == std::string::npos) continue;
      for (std::size_t p = t.find(nombre); p != std::string::npos; p = t.find(nombre, p + 1)) {
        const std::size_t fin = t.find('\n', p + nombre.size());
        const std::string celdas = t.substr(p + nombre.size(), fin - p - nombre.size());
        for (std::size_t q = 0; q < celdas.size();) {
          const std::size_t coma = celdas.find(", ", q);
          v.insert(celdas.substr(q, coma == std::string::npos ? std::string::npos : coma - q));
          q = coma == std::string::npos ? celdas.size() : coma + 2;
        }
      }
    }
    return v;
  }
  std::string NombreCelda(int celda) const {
    const int d = ventana->Datos.CeldasDia();
    return Utf8(text::fieldView(ventana->Config.NombresDias[celda / d])) + " (" +
           text::formatFixed((celda % d + 2) * 0.5, 1) + ")";
  }

  // --- The roads.
  static int FilaDeSlot(RejillaDatos* r, int slot) {
    r->Modelo().Refrescar();
    for (int i = 0; i < r->Tabla().rowCount(); ++i)
      if (r->Tabla().rowAt(i).asInt("ID") == slot) return i;
    return -1;
  }
  // The connections' page on connection n.
  void IrAConexion(int n) {
    Pagina(PaginaDatos::Conex);
    TablaDatos& t = ventana->DataMod->TablaConex;
    QTest::mouseClick(Hijo<QToolButton>("wwDBNavigatorConexFirst"), Qt::LeftButton);
    for (int k = 0; k < 1000 && std::atoi(t->row().asString("ABREV").c_str()) != n; ++k)
      QTest::mouseClick(Hijo<QToolButton>("wwDBNavigatorConexNext"), Qt::LeftButton);
    ASSERT_EQ(std::atoi(t->row().asString("ABREV").c_str()), n);
    QApplication::processEvents();
  }
  void IrAProfesor(const std::string& codigo) {
    Pagina(PaginaDatos::Profes);
    TablaDatos& t = ventana->DataMod->TablaProf;
    QTest::mouseClick(Hijo<QToolButton>("wwDBNavigator1First"), Qt::LeftButton);
    for (int k = 0; k < 200 && Utf8(t->row().asString("ABREV")) != codigo; ++k)
      QTest::mouseClick(Hijo<QToolButton>("wwDBNavigator1Next"), Qt::LeftButton);
    ASSERT_EQ(Utf8(t->row().asString("ABREV")), codigo);
    QApplication::processEvents();
  }
  // The fields typed into the line in `slot` on a road, one after another.
  void Escribir(Camino camino, int slot, const std::vector<Campo>& campos) {
    const Modelo& m = ventana->Datos;
    for (const Campo& c : campos) {
      RejillaDatos* r = nullptr;
      switch (camino) {
        case Camino::Lineas:
          Pagina(PaginaDatos::Asig);
          r = Hijo<RejillaDatos>("DBGridAsig");
          break;
        case Camino::LineasProfesor:
          IrAProfesor(Utf8(text::fieldView(m.ListaAsig[slot].Prof)));
          r = Hijo<RejillaDatos>("DBGridAsigProf");
          break;
        case Camino::Conex:
          IrAConexion(m.ListaAsig[slot].NCon);
          r = Hijo<RejillaDatos>("DBGridConex");
          break;
        case Camino::Reemplazar:
          ReemplazarTodo(slot, c);
          continue;
      }
      if (HasFatalFailure()) return;
      const int fila = FilaDeSlot(r, slot);
      ASSERT_GE(fila, 0) << c.campo;
      EscribirEnCelda(r, fila, c.campo, QString::fromUtf8(c.valor));
    }
  }
  // "Reemplazar todo" on the lines grid: what the line in `slot` shows in the
  // field's column, replaced by the value in every line.
  void ReemplazarTodo(int slot, const Campo& c) {
    Pagina(PaginaDatos::Asig);
    auto* r = Hijo<RejillaDatos>("DBGridAsig");
    const int fila = FilaDeSlot(r, slot);
    ASSERT_GE(fila, 0);
    prueba::ReemplazarTodo(*ventana, *Marco(), *dialogos, r, fila, c.campo, QString::fromUtf8(c.valor));
  }
  // A command of the lines grid on the line in `slot`.
  // (A recovery or a paste goes where the grid stands.)
  void Orden(int slot, const char* accion) {
    Pagina(PaginaDatos::Asig);
    auto* r = Hijo<RejillaDatos>("DBGridAsig");
    if (std::string(accion) != "MRecuperarLinea" && std::string(accion) != "MPegar") {
      const int fila = FilaDeSlot(r, slot);
      ASSERT_GE(fila, 0);
      r->setCurrentIndex(r->Modelo().index(fila, 1));
      if (std::string(accion) == "MCortar" || std::string(accion) == "MBorrar") {
        // A cut or a clearing takes the rows selected with Ctrl and a click.
        r->scrollTo(r->currentIndex());
        QTest::mouseClick(r->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          r->visualRect(r->currentIndex()).center());
        ESPERAR_IGUAL(r->Seleccion.size(), std::size_t(1));
      }
    }
    ASSERT_TRUE(Accion(accion)->isEnabled()) << accion;
    Accion(accion)->trigger();
  }

  // --- What is checked after every step.
  // The lines not in `tocadas` as they were; every line with the sessions
  // its data make; the data set marked changed when `cambio`; saved and read
  // back, the file as memory.
  void ComprobarResto(const std::set<int>& tocadas, bool cambio = true) {
    const Modelo& m = ventana->Datos;
    for (const auto& [k, e] : antes_) {
      if (tocadas.count(k)) continue;
      EXPECT_TRUE(Estado(m, k) == e) << NombreLinea(m, k) << " changed";
    }
    EXPECT_EQ(DesacuerdosLineas(m), std::vector<std::string>{});
    EXPECT_EQ(m.DatosModificados, cambio ? 1 : 0);
    Accion("MSalvarDatos")->trigger();
    ESPERAR_IGUAL(ventana->Datos.DatosModificados, 0);
    ComprobarGuardado(ventana->Datos, archivo_);
  }
  // A touched line keeps what it had and no more, and what it lost is named.
  void ComprobarTocada(int k) {
    const Modelo& m = ventana->Datos;
    const EstadoLinea& e = antes_.at(k);
    const EstadoLinea ahora = Estado(m, k);
    EXPECT_LE(ahora.inicios.size(), e.inicios.size()) << NombreLinea(m, k);
    // Only on cells it had.
    std::set<int> tenia;
    for (int c : e.inicios)
      for (int h = c; h < c + m.UnidadSesion(); ++h) tenia.insert(h);
    for (int c : Cubiertas(m, k)) EXPECT_TRUE(tenia.count(c)) << NombreLinea(m, k) << " took " << NombreCelda(c);
    std::multiset<std::string> perdidas;
    for (int c : e.inicios)
      if (!ahora.inicios.count(c)) perdidas.insert(NombreCelda(c));
    EXPECT_EQ(Nombradas(k), perdidas) << NombreLinea(m, k);
  }

  fs::path archivo_;
  std::map<int, EstadoLinea> antes_;
  CuentaSesiones cuenta_;
  std::size_t cajas_ = 0;
  test::TempDir datos;
  static test::TempDir* carpeta_;
};
test::TempDir* EjemploColocado::carpeta_ = nullptr;

// ---------------------------------------------------------------- connection cleared

// A connected line whose connection number or connected sessions are
// cleared, in either order and on every road, keeps its session where it
// stood: a line in no connection makes every session of its pattern its own.

using ConexionVaciada = EjemploColocado;

TEST_P(ConexionVaciada, LaLineaConservaSuSesion) {
  Abrir();
  if (HasFatalFailure()) return;
  const int opt = Slot(GetParam().linea);
  ASSERT_GE(opt, 0);
  const int conexion = ventana->Datos.ListaAsig[opt].NCon;
  const std::vector<int> lineas = DeConexion(conexion);
  ASSERT_GE(lineas.size(), 2u);
  ASSERT_FALSE(antes_[opt].inicios.empty());
  Escribir(GetParam().camino, opt, GetParam().campos);
  if (HasFatalFailure()) return;
  // Every line where it was; nothing named; as many sessions as before.
  EXPECT_EQ(ContarSesiones(ventana->Datos).Sesiones, cuenta_.Sesiones);
  EXPECT_EQ(ContarSesiones(ventana->Datos).Colocadas, cuenta_.Colocadas);
  for (const std::string& t : Cajas()) EXPECT_EQ(t.find("Se han quitado"), std::string::npos) << t;
  ComprobarResto({});
}

const Linea kOpt = {"OPT", "1ESOB", "JLMP"};
INSTANTIATE_TEST_SUITE_P(
    Caminos, ConexionVaciada,
    ::testing::Values(
        Caso{.nombre = "conex y luego sesiones", .linea = kOpt, .campos = {{"NCON", ""}, {"SESICON", ""}}},
        Caso{.nombre = "sesiones y luego conex", .linea = kOpt, .campos = {{"SESICON", ""}, {"NCON", ""}}},
        Caso{.nombre = "conex en la pagina conex", .camino = Camino::Conex, .linea = kOpt, .campos = {{"NCON", ""}}},
        Caso{.nombre = "sesiones y conex en la pagina conex",
             .camino = Camino::Conex,
             .linea = kOpt,
             .campos = {{"SESICON", ""}, {"NCON", ""}}},
        Caso{.nombre = "conex de los profesores",
             .camino = Camino::LineasProfesor,
             .linea = kOpt,
             .campos = {{"NCON", ""}}},
        Caso{.nombre = "reemplazar todo la conexion",
             .camino = Camino::Reemplazar,
             .linea = kOpt,
             .campos = {{"NCON", ""}}}),
    NombreCaso);

// ---------------------------------------------------------------- what a line had

// A line's new pattern keeps what the line had: a block goes only onto cells
// its sessions held, never onto an hour it did not have, nor onto one another
// line edited in the same step left; and each cell it lost is named.

using PatronDeLinea = EjemploColocado;

// Takes off the classes of the line's group and teacher in the hour after
// the line's first placed session, in the same day.
void LiberarHoraSiguiente(Modelo& m, int linea) {
  int inicio = -1;
  for (int i = 0; i <= m.UltimaSesion; ++i)
    if (m.ListaSesiones[i].IndAsig == linea && m.ListaSesiones[i].Inicio >= 0 &&
        (inicio < 0 || m.ListaSesiones[i].Inicio < inicio))
      inicio = m.ListaSesiones[i].Inicio;
  ASSERT_GE(inicio, 0);
  const int siguiente = inicio + m.UnidadSesion();
  ASSERT_LT(siguiente % m.CeldasDia(), m.CeldasDia() - 1) << "the first session ends its day";
  const TAsig& a = m.ListaAsig[linea];
  for (int i = 0; i <= m.UltimaSesion; ++i) {
    const TSesion& x = m.ListaSesiones[i];
    if (!SesionReal(x) || x.Inicio < 0 || x.Inicio > siguiente || x.Inicio + x.Duracion <= siguiente) continue;
    if (GrupoEfectivo(x) == a.IndGrupo || ProfesorEfectivo(x) == a.IndProfe) QuitarSesion(m, i);
  }
}

TEST_P(PatronDeLinea, SoloEnCeldasQueTenia) {
  const Caso& c = GetParam();
  Abrir([&](Modelo& m) {
    if (c.liberar) LiberarHoraSiguiente(m, Slot(m, c.linea));
  });
  if (HasFatalFailure()) return;
  const int k = Slot(c.linea);
  ASSERT_GE(k, 0);
  const Modelo& m = ventana->Datos;
  std::map<int, TAsig> lineas;
  for (const auto& [l, e] : antes_) lineas[l] = m.ListaAsig[l];
  Escribir(c.camino, k, c.campos);
  if (HasFatalFailure()) return;
  // The lines the step edited.
  std::set<int> tocadas;
  for (const auto& [l, a] : lineas)
    if (SesionesAfectadas(a, m.ListaAsig[l])) tocadas.insert(l);
  ASSERT_TRUE(tocadas.count(k));
  if (c.camino == Camino::Reemplazar) {
    ASSERT_GE(tocadas.size(), 2u);
  }
  for (int l : tocadas) ComprobarTocada(l);
  ComprobarResto(tocadas);
}

const Linea kMat = {"MAT", "1BACB", "JLMP"};
INSTANTIATE_TEST_SUITE_P(
    Caminos, PatronDeLinea,
    ::testing::Values(Caso{.nombre = "sesiones 1111 a 22", .linea = kMat, .campos = {{"SESI", "22"}}, .liberar = true},
                      Caso{.nombre = "sesiones 1111 a 22 del profesor",
                           .camino = Camino::LineasProfesor,
                           .linea = kMat,
                           .campos = {{"SESI", "22"}},
                           .liberar = true},
                      Caso{.nombre = "reemplazar todo 1111 a 22",
                           .camino = Camino::Reemplazar,
                           .linea = kMat,
                           .campos = {{"SESI", "22"}},
                           .liberar = true}),
    NombreCaso);

// "Reemplazar todo" that empties a pattern empties it on every line it
// matches, the row the cursor stands on included: showing that row again
// after the replace is no leaving of its cell, and brings no default pattern
// (with its sessions, unplaced) back to it alone.
using PatronVaciado = EjemploColocado;

TEST_F(PatronVaciado, ReemplazarTodoLoVaciaEnCadaLinea) {
  Abrir();
  if (HasFatalFailure()) return;
  const Modelo& m = ventana->Datos;
  const int k = Slot(kMat);
  ASSERT_GE(k, 0);
  const std::string patron(text::fieldView(m.ListaAsig[k].Sesi));
  std::set<int> iguales;
  for (const auto& [l, e] : antes_)
    if (text::fieldView(m.ListaAsig[l].Sesi) == patron) iguales.insert(l);
  ASSERT_GT(iguales.size(), 1u);
  ReemplazarTodo(k, {"SESI", ""});
  if (HasFatalFailure()) return;
  for (int l : iguales) {
    EXPECT_EQ(std::string(text::fieldView(m.ListaAsig[l].Sesi)), "") << NombreLinea(m, l);
    EXPECT_TRUE(Estado(m, l) == EstadoLinea{}) << NombreLinea(m, l) << " still makes sessions";
  }
  ComprobarResto(iguales);
}

// ---------------------------------------------------------------- partners of a connection

// A line that joins a placed connection, or a connected line given a teacher
// busy then, leaves the connection's other lines where they stand: the
// edited line's session that cannot run with them there is set apart,
// unplaced, and named.

using CompanerasDeConexion = EjemploColocado;

TEST_P(CompanerasDeConexion, LasQuePuedenQuedarseSeQuedan) {
  const Caso& c = GetParam();
  Abrir();
  if (HasFatalFailure()) return;
  const Modelo& m = ventana->Datos;
  const int k = Slot(c.linea), companera = Slot(c.companera);
  ASSERT_GE(k, 0);
  ASSERT_GE(companera, 0);
  std::map<int, TAsig> lineas;
  for (const auto& [l, e] : antes_) lineas[l] = m.ListaAsig[l];
  ASSERT_FALSE(antes_[companera].inicios.empty());
  Escribir(c.camino, k, c.campos);
  if (HasFatalFailure()) return;
  // The lines the step edited.
  std::set<int> tocadas;
  for (const auto& [l, a] : lineas)
    if (SesionesAfectadas(a, m.ListaAsig[l])) tocadas.insert(l);
  ASSERT_TRUE(tocadas.count(k));
  ASSERT_FALSE(tocadas.count(companera));
  for (int l : tocadas) ComprobarTocada(l);
  ComprobarResto(tocadas);
  if (HasFatalFailure()) return;
  // Another line's edit next leaves them as they are too.
  Recordar();
  const int otra = Slot({"MAT", "1BACB", "JLMP"});
  Escribir(Camino::Lineas, otra, {{"NALUM", "21"}});
  ComprobarResto({otra});
  if (HasFatalFailure()) return;
  // A run (the headless generator's) makes the connection whole again: each
  // column's sessions of every line of the connection in one ring.
  const fs::path salida = datos.path() / "Y.DAT";
  const std::string orden = std::string("'") + VARDES_GEN_BIN + "' '" + archivo_.string() +
                            "' --mode PonerNoColocadas --seed 1 --no-warnings -o '" + salida.string() +
                            "' > /dev/null 2>&1";
  ASSERT_EQ(std::system(orden.c_str()), 0);
  auto y = ReleerDatos(salida);
  EXPECT_EQ(DesacuerdosLineas(*y), std::vector<std::string>{});
  const int n = m.ListaAsig[companera].NCon;
  std::map<int, int> columnas;  // column -> a session of it
  for (int i = 0; i <= y->UltimaSesion; ++i) {
    const TSesion& x = y->ListaSesiones[i];
    if (!SesionReal(x) || x.NCon != n || y->ListaAsig[x.IndAsig].NCon != n) continue;
    const auto [it, nueva] = columnas.emplace(x.ColConex, i);
    if (!nueva) {
      EXPECT_EQ(MismoBloque(*y, it->second, i), 1) << NombreLinea(*y, x.IndAsig) << " runs apart";
    }
  }
}

const Linea kTut = {"TUT", "4ESOA", "NRS"};
INSTANTIATE_TEST_SUITE_P(Caminos, CompanerasDeConexion,
                         ::testing::Values(Caso{.nombre = "una linea se une a la conexion",
                                                .linea = kTut,
                                                .campos = {{"NCON", "5"}, {"SESICON", "1"}},
                                                .companera = {"OPT", "1BACA", "RBM"}},
                                           Caso{.nombre = "una linea del profesor se une a la conexion",
                                                .camino = Camino::LineasProfesor,
                                                .linea = kTut,
                                                .campos = {{"NCON", "5"}, {"SESICON", "1"}},
                                                .companera = {"OPT", "1BACB", "JCC"}},
                                           Caso{.nombre = "reemplazar todo el profesor de lineas conectadas",
                                                .camino = Camino::Reemplazar,
                                                .linea = kTut,
                                                .campos = {{"PROF", "RNI"}},
                                                .companera = {"OPT", "3ESOA", "ÓHG"}}),
                         NombreCaso);

// ---------------------------------------------------------------- duplicate, delete and recover

// "Duplicar línea" leaves the line where it stood, with its fixed marks, and
// adds an unplaced copy, naming nothing; "Suprimir línea" and "Recuperar
// línea" at once bring the line back onto its cells, blocks included.

using DuplicarYRecuperar = EjemploColocado;

TEST_P(DuplicarYRecuperar, LaLineaVuelveASusCeldas) {
  const Caso& c = GetParam();
  Abrir([&](Modelo& m) {
    const int k = Slot(m, c.linea);
    ASSERT_GE(k, 0);
    for (int i = 0; c.fija && i <= m.UltimaSesion; ++i)
      if (m.ListaSesiones[i].IndAsig == k) m.ListaSesiones[i].Marcas |= MARCA_FIJA;
    // As an hour deleted in the middle of the block leaves it: pieces of
    // their own, one of them gone from the timetable.
    std::vector<int> bloque;
    for (int i = 0; c.partida && i <= m.UltimaSesion; ++i)
      if (m.ListaSesiones[i].IndAsig == k && m.ListaSesiones[i].LongBloque > 1) bloque.push_back(i);
    ASSERT_EQ(bloque.empty(), !c.partida);
    for (int i : bloque) EnlazarSueltas(m, {i});
    if (!bloque.empty()) m.ListaSesiones[bloque.back()].Inicio = -1;
    // A break of the rules the user let stand.
    if (c.excedido) {
      const int32_t t = m.ListaAsig[k].IndProfe;
      ASSERT_TRUE(t >= 0 && t < MaxProfes);
      m.ListaProfes[t].MaxHDia = 1;
    }
  });
  if (HasFatalFailure()) return;
  const int k = Slot(c.linea);
  const EstadoLinea antes = antes_.at(k);
  ASSERT_FALSE(antes.inicios.empty());
  ASSERT_EQ(antes.fijas > 0, c.fija);
  const int lineas = ventana->Datos.NumAsig;
  for (const char* o : c.ordenes) {
    Orden(k, o);
    if (HasFatalFailure()) return;
  }
  const Modelo& m = ventana->Datos;
  // The line in its slot, as it was; a copy of it in a new slot, unplaced.
  ASSERT_EQ(Slot(c.linea), k);
  EXPECT_TRUE(Estado(m, k) == antes) << "the line lost its cells or marks";
  std::set<int> tocadas = {k};
  for (int l = 0; l < m.NumAsig; ++l) {
    if (l == k || m.ListaAsig[l].Id == VACIO || antes_.count(l)) continue;
    tocadas.insert(l);
    EXPECT_TRUE(Estado(m, l).inicios.empty()) << "the copy is placed";
  }
  EXPECT_EQ(m.NumAsig > lineas, std::string(c.ordenes.back()) == "MDuplicarLinea");
  for (const std::string& t : Cajas()) EXPECT_EQ(t.find("Se han quitado"), std::string::npos) << t;
  // The breaks the line stood in are not the command's: a duplicate, which
  // leaves the line as it was, names none; a recovered line names what it
  // keeps against the rules.
  const bool duplicada = std::string(c.ordenes.back()) == "MDuplicarLinea";
  bool nombradas = false;
  for (const std::string& t : Cajas()) nombradas = nombradas || t.find("quedan incumpliendo") != std::string::npos;
  EXPECT_EQ(nombradas, c.excedido && !duplicada);
  ComprobarResto(tocadas);
}

const Linea kBio = {"BIO", "1ESOB", "CMP"}, kBioBach = {"BIO", "1BACB", "MSB"}, kPla = {"PLA", "1ESOA", "JLMP"};
const std::vector<const char*> kDuplicar = {"MDuplicarLinea"}, kRecuperar = {"MSuprimirLinea", "MRecuperarLinea"};
INSTANTIATE_TEST_SUITE_P(
    Ordenes, DuplicarYRecuperar,
    ::testing::Values(
        Caso{.nombre = "duplicar un bloque", .linea = kBio, .ordenes = kDuplicar},
        Caso{.nombre = "duplicar otro bloque", .linea = kBioBach, .ordenes = kDuplicar},
        Caso{.nombre = "duplicar un bloque fijo", .linea = kBioBach, .ordenes = kDuplicar, .fija = true},
        Caso{.nombre = "duplicar sesiones sueltas", .linea = kMat, .ordenes = kDuplicar},
        Caso{.nombre = "suprimir y recuperar un bloque", .linea = kPla, .ordenes = kRecuperar},
        Caso{.nombre = "suprimir y recuperar un bloque fijo", .linea = kPla, .ordenes = kRecuperar, .fija = true},
        Caso{.nombre = "suprimir y recuperar sesiones sueltas", .linea = kMat, .ordenes = kRecuperar},
        Caso{.nombre = "duplicar un bloque partido", .linea = kBio, .ordenes = kDuplicar, .partida = true},
        Caso{.nombre = "suprimir y recuperar un bloque partido", .linea = kPla, .ordenes = kRecuperar, .partida = true},
        Caso{.nombre = "duplicar con el maximo diario excedido", .linea = kBio, .ordenes = kDuplicar, .excedido = true},
        Caso{.nombre = "suprimir y recuperar con el maximo diario excedido",
             .linea = kPla,
             .ordenes = kRecuperar,
             .excedido = true}),
    NombreCaso);

// ---------------------------------------------------------------- the line that gave a connection its sessions

// Of the two lines of a placed connection, one also names a flexible
// connection that has no matrix (no level given): its sessions come only from
// the ordinary connection, which the other line, in no flexible one, stacks.
// That other line deleted on any road, the first makes no session from its
// data any more: its placed class leaves the timetable, named, and nothing
// else moves.

using SuprimirLaQueApilaLaConexion = EjemploColocado;

TEST_P(SuprimirLaQueApilaLaConexion, LaOtraPierdeSusSesionesNombradas) {
  const Caso& c = GetParam();
  Abrir([&](Modelo& m) {
    const int otra = Slot(m, c.companera);
    ASSERT_GE(otra, 0);
    m.ListaAsig[otra].NConFlex = 900;
    // The cross table is shown when the data set uses it.
    if (c.ordenes.empty()) m.PrGrAs = 1;
  });
  if (HasFatalFailure()) return;
  const Modelo& m = ventana->Datos;
  const int k = Slot(c.linea), otra = Slot(c.companera);
  ASSERT_FALSE(antes_.at(otra).inicios.empty());
  const std::string nombreOtra = NombreLinea(m, otra);
  if (c.ordenes.empty()) {
    // The cross table: the line's cell cut.
    Pagina(PaginaDatos::PGA);
    auto* cuadro = Hijo<QAbstractItemView>("OvcTablePGA");
    TPaginaPGA* pga = Marco()->findChild<TPaginaPGA*>();
    ESPERAR_QUE(pga && pga->Cuadro().NumFilas() > 0 && cuadro->model()->rowCount() > 0);
    const CuadroPGA& t = pga->Cuadro();
    int fila = 0, columna = 0;
    for (int r = 1; r <= t.NumFilas(); ++r)
      if (t.EntidadFila(r) == m.ListaAsig[k].IndProfe) fila = r;
    for (int q = 1; q <= t.NumColumnas(); ++q)
      if (t.EntidadColumna(q) == m.ListaAsig[k].IndGrupo) columna = q;
    ASSERT_TRUE(fila > 0 && columna > 0);
    const QPoint p = cuadro->visualRect(cuadro->model()->index(fila - 1, columna - 1)).center();
    QTest::mouseClick(cuadro->viewport(), Qt::LeftButton, {}, p);
    ESPERAR_IGUAL(pga->LineaActiva(), k);
    Accion("MCortar")->trigger();
  }
  for (const char* o : c.ordenes) {
    Orden(k, o);
    if (HasFatalFailure()) return;
  }
  ESPERAR_IGUAL(m.ListaAsig[k].Id, VACIO);
  // The other line, in its slot, with no session; each cell its class had
  // named once.
  ASSERT_EQ(Slot(c.companera), otra);
  EXPECT_TRUE(Estado(m, otra) == EstadoLinea{}) << nombreOtra << " kept sessions its data no longer make";
  std::multiset<std::string> tenia;
  for (int celda : antes_.at(otra).inicios) tenia.insert(NombreCelda(celda));
  EXPECT_EQ(Nombradas(otra), tenia) << nombreOtra;
  // Nothing else moved; every line has the sessions its data make, in
  // memory and in the file saved next.
  for (const auto& [l, e] : antes_)
    if (l != k && l != otra) {
      EXPECT_TRUE(Estado(m, l) == e) << NombreLinea(m, l) << " changed";
    }
  OpcionesIntegridad todas;
  todas.TodasLasLineas = true;
  EXPECT_EQ(TextoHallazgos(ComprobarIntegridad(m, todas)), "");
  Accion("MSalvarDatos")->trigger();
  ESPERAR_IGUAL(ventana->Datos.DatosModificados, 0);
  auto leido = ReleerDatos(archivo_);
  EXPECT_EQ(TextoHallazgos(ComprobarIntegridad(*leido, todas)), "");
  EXPECT_EQ(ContarSesiones(*leido).Colocadas, ContarSesiones(m).Colocadas);
}

const Linea kOptA = {"OPT", "1BACA", "RBM"}, kOptB = {"OPT", "1BACB", "JCC"};
INSTANTIATE_TEST_SUITE_P(
    Caminos, SuprimirLaQueApilaLaConexion,
    ::testing::Values(
        Caso{.nombre = "suprimir linea", .linea = kOptA, .ordenes = {"MSuprimirLinea"}, .companera = kOptB},
        Caso{.nombre = "cortar en la rejilla", .linea = kOptA, .ordenes = {"MCortar"}, .companera = kOptB},
        Caso{.nombre = "borrar en la rejilla", .linea = kOptA, .ordenes = {"MBorrar"}, .companera = kOptB},
        Caso{.nombre = "cortar en el cuadro", .linea = kOptA, .companera = kOptB}),
    NombreCaso);

// ---------------------------------------------------------------- the same subject twice a day

// A line edit that leaves two blocks of one subject in one group's day (a
// block made singles, a subject renamed to one the group has that day, the
// type 'B' cleared) names them, as a drag to such a cell does, on every road.

using MismaAsignaturaElMismoDia = EjemploColocado;

TEST_P(MismaAsignaturaElMismoDia, LaEdicionLoNombra) {
  const Caso& c = GetParam();
  Abrir();
  if (HasFatalFailure()) return;
  const int k = Slot(c.linea);
  ASSERT_GE(k, 0);
  Escribir(c.camino, k, c.campos);
  if (HasFatalFailure()) return;
  const Modelo& m = ventana->Datos;
  // The line stays where it was, and its days that hold the subject twice
  // are named.
  EXPECT_TRUE(Estado(m, k) == antes_.at(k));
  const int d = m.CeldasDia();
  std::set<int> dias;
  for (int i = 0; i <= m.UltimaSesion; ++i) {
    const TSesion& x = m.ListaSesiones[i];
    if (x.IndAsig != k || x.Inicio < 0) continue;
    for (int j = 0; j <= m.UltimaSesion; ++j) {
      const TSesion& y = m.ListaSesiones[j];
      if (SesionReal(y) && y.Inicio >= 0 && y.Inicio / d == x.Inicio / d && y.IndNomAsg == x.IndNomAsg &&
          y.IndGrupo == x.IndGrupo && !MismoBloque(m, i, j))
        dias.insert(x.Inicio / d);
    }
  }
  ASSERT_FALSE(dias.empty()) << "the edit leaves the subject once a day";
  std::string aviso;
  for (const std::string& t : Cajas())
    if (t.find("quedan incumpliendo") != std::string::npos) aviso = t;
  ASSERT_FALSE(aviso.empty()) << "nothing said";
  for (int dia : dias) {
    const std::string nombre = NombreLinea(m, k) + ", " + Utf8(text::fieldView(ventana->Config.NombresDias[dia]));
    EXPECT_NE(aviso.find(nombre), std::string::npos) << aviso;
  }
  EXPECT_NE(aviso.find(std::string("ya existe en ese día en el grupo ") + c.linea.grup), std::string::npos) << aviso;
  ComprobarResto({k});
}

// A line that comes back (cut and pasted, deleted and recovered) where
// another line of its group now has its subject that day does not go back on
// that day: its blocks there stay off the timetable, and the box of sessions
// taken off names them.

using MismaAsignaturaAlVolver = EjemploColocado;

TEST_P(MismaAsignaturaAlVolver, LaLineaQueVuelveLoNombra) {
  const Caso& c = GetParam();
  Abrir();
  if (HasFatalFailure()) return;
  const Modelo& m = ventana->Datos;
  const int k = Slot(c.linea);
  ASSERT_GE(k, 0);
  ASSERT_FALSE(antes_.at(k).inicios.empty());
  const int d = m.CeldasDia();
  const int dia = *antes_.at(k).inicios.begin() / d;
  // Another placed line of the group that day, of another subject: it
  // takes the line's subject while the line is away.
  int otra = -1;
  for (const auto& [l, e] : antes_) {
    const TAsig& a = m.ListaAsig[l];
    if (l == k || a.IndGrupo != m.ListaAsig[k].IndGrupo || a.IndNomAsg == m.ListaAsig[k].IndNomAsg || a.Tipo == 'B' ||
        a.NCon != m.ListaAsig[k].NCon || e.inicios.empty())
      continue;
    if (std::any_of(e.inicios.begin(), e.inicios.end(), [&](int i) { return i / d == dia; })) otra = l;
  }
  ASSERT_GE(otra, 0) << "no other line of the group that day";
  Orden(k, c.ordenes.front());
  if (HasFatalFailure()) return;
  Escribir(Camino::Lineas, otra, {{"ASIG", c.linea.asig}});
  if (HasFatalFailure()) return;
  ASSERT_EQ(Estado(m, otra).inicios, antes_.at(otra).inicios);
  const std::size_t cajas = dialogos->cajas.size();
  Orden(k, c.ordenes.back());
  if (HasFatalFailure()) return;
  // The line is back, but not on that day, and what stayed off is named.
  const int vuelta = Slot(c.linea);
  ASSERT_GE(vuelta, 0);
  for (int i : Estado(m, vuelta).inicios) EXPECT_NE(i / d, dia) << i;
  std::string aviso;
  for (std::size_t i = cajas; i < dialogos->cajas.size(); ++i)
    if (dialogos->cajas[i].texto.contains("Se han quitado")) aviso = dialogos->cajas[i].texto.toStdString();
  ASSERT_FALSE(aviso.empty()) << "nothing said";
  EXPECT_NE(aviso.find(NombreLinea(m, vuelta) + ": " + Utf8(text::fieldView(ventana->Config.NombresDias[dia]))),
            std::string::npos)
      << aviso;
}

INSTANTIATE_TEST_SUITE_P(
    Caminos, MismaAsignaturaAlVolver,
    ::testing::Values(Caso{.nombre = "cortar y pegar", .linea = kBio, .ordenes = {"MCortar", "MPegar"}},
                      Caso{.nombre = "suprimir y recuperar", .linea = kBio, .ordenes = kRecuperar}),
    NombreCaso);

const Linea kIng = {"ING", "2BACB", "ÓHG"};
INSTANTIATE_TEST_SUITE_P(
    Caminos, MismaAsignaturaElMismoDia,
    ::testing::Values(Caso{.nombre = "un bloque en sueltas", .linea = kBio, .campos = {{"SESI", "11"}}},
                      Caso{.nombre = "un bloque en sueltas del profesor",
                           .camino = Camino::LineasProfesor,
                           .linea = kBio,
                           .campos = {{"SESI", "11"}}},
                      Caso{.nombre = "otra asignatura", .linea = {"FIS", "1ESOA", "TRS"}, .campos = {{"ASIG", "BIO"}}},
                      Caso{.nombre = "tipo B quitado", .linea = kIng, .campos = {{"TIPO", ""}}},
                      Caso{.nombre = "tipo B quitado del profesor",
                           .camino = Camino::LineasProfesor,
                           .linea = kIng,
                           .campos = {{"TIPO", ""}}}),
    NombreCaso);

// ---------------------------------------------------------------- leaving the connections' page

// After an edit on the connections' page, the cross table left for a
// teachers', groups' or rooms' page shows that page's record in the
// preference panel: the connections' table is never read as the record.

class DejarConexiones : public EjemploColocado {};

TEST_P(DejarConexiones, LaPaginaMuestraSuRegistro) {
  Abrir();
  if (HasFatalFailure()) return;
  const int opt = Slot(kOpt);
  ASSERT_GE(opt, 0);
  Escribir(Camino::Conex, opt, {{"SESICON", ""}});
  if (HasFatalFailure()) return;
  Marco()->IrAPagina(PaginaDatos::PGA);
  ESPERAR_IGUAL(Marco()->PaginaActual(), PaginaDatos::PGA);
  const PaginaDatos pagina = GetParam().nombre == "profesores" ? PaginaDatos::Profes
                             : GetParam().nombre == "grupos"   ? PaginaDatos::Grupos
                                                               : PaginaDatos::Aulas;
  Pagina(pagina);
  if (HasFatalFailure()) return;
  TDataMod& dm = *ventana->DataMod;
  TablaDatos& registro = pagina == PaginaDatos::Profes   ? dm.TablaProf
                         : pagina == PaginaDatos::Grupos ? dm.TablaGrup
                                                         : dm.TablaAula;
  ESPERAR_IGUAL(Marco()->TablaRecurso(), &registro);
  auto* pref = ventana->findChild<QWidget*>("FormPref");
  ASSERT_NE(pref, nullptr);
  ESPERAR_IGUAL(pref->isVisible(), true);
  EXPECT_EQ(ventana->Datos.DatosModificados, 1);
}

INSTANTIATE_TEST_SUITE_P(Paginas, DejarConexiones,
                         ::testing::Values(Caso{.nombre = "profesores"}, Caso{.nombre = "grupos"},
                                           Caso{.nombre = "aulas"}),
                         NombreCaso);

}  // namespace
}  // namespace vardes::ui::prueba
#endif
