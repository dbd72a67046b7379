// The code of every kind of record (subject names, teachers, groups, rooms)
// as the user edits it in the main window, on a placed school of six days of
// nine periods whose long accented codes are prefixes of one another:
// - a new code, or one that is a prefix of another record's, is taken, and
//   every table that named the record by its old code follows it: the lines
//   (subject, activity, teacher, group, rooms), the subjects of teachers, the
//   department planning lines, the tutor of a group;
// - another record's code, the same in other letter case, an empty code for
//   a record in use and a "*" pattern are refused as they are typed, naming
//   why, and nothing moves;
// - a line's field typed with a record's code in other letter case names
//   that record, its code written as the record has it;
// and what was taken holds on the cross table, through the departments page's
// commit, and in the file saved and read again.
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest/QTest>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "core/archivo_datos.h"
#include "core/busquedas.h"
#include "core/colocacion.h"
#include "core/ui/form_buscar.h"
#include "entry/cruce_pga.h"
#include "entry/propagacion.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/pagina_pga.h"
#include "entry/ui/rejilla_datos.h"
#include "platform/text.h"
#include "tests/core/claves_prueba.h"
#include "tests/entry/prueba_comprobacion.h"
#include "tests/entry/ui/prueba_rejilla.h"
#include "tests/shell/prueba_marco.h"
#include "tests/shell/prueba_ventana.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

// The school. Each kind's first record has a code that is a prefix of the
// second's; every record is named by lines, and the first teacher and the
// first subject also by a subjects-of-teachers row, a planning line and (the
// teacher) as a group's tutor.
struct Linea {
  const char* asig;
  const char* grup;
  const char* prof;
  const char* aula;
  const char* aula2;
  const char* activ;
  const char* sesi;
  int hora;  // 0-based hour of its sessions, one a day; -1 unplaced
};
const Linea LINEAS[] = {
    {"LENGUA", "1ºESOA", "MSB", "A1", "", "", "111", 0},
    {"LENGUAEXTR", "1ºESOAÑ", "MSBÁLVAREZ", "A1LABQUÍM", "", "LENGUA", "11", 0},
    {"BIOLOGÍA", "2ºBACHC", "MSB", "A1", "GIMNASIO", "", "11", -1},
    {"LENGUA", "1ºESOAÑ", "MSBÁLVAREZ", "GIMNASIO", "", "", "11", 1},
    {"BIOLOGÍA", "1ºESOA", "NÚÑEZGARCÍ", "", "", "", "1", 2},
    {"LENGUAEXTR", "2ºBACHC", "NÚÑEZGARCÍ", "A1LABQUÍM", "", "", "11", 3},
};

// What the user types over the first record's code.
enum class Tecleo { Nuevo, DeOtro, Prefijo, OtraCaja, Vacio, Patron };
// Where: the record's boxes, a cell of the names grid, "Reemplazar todo" on
// the names grid's code column.
enum class Via { Ficha, Rejilla, ReemplazarTodo };

struct Clase {
  TipoCodigo tipo;
  PaginaDatos pagina;
  const char* caja;       // the code box of the record page
  const char* navegador;  // its navigator
  const char* propio;     // the first record's code
  const char* otro;       // the second's
  // The texts typed, by Tecleo.
  const char* nuevo;
  const char* prefijo;
  const char* otraCaja;
  const char* patron;
};
const Clase CLASES[] = {
    {TipoCodigo::NomAsg, PaginaDatos::NomAsg, nullptr, nullptr, "LENGUA", "LENGUAEXTR", "LITERATÚÑ", "LENGUAEX",
     "lenguaextr", "LENG*"},
    {TipoCodigo::Profe, PaginaDatos::Profes, "wwDBEditAbrevProf", "wwDBNavigator1", "MSB", "MSBÁLVAREZ", "SÁNCHEZBÚ",
     "MSBÁL", "msbálvarez", "*MSB"},
    {TipoCodigo::Grupo, PaginaDatos::Grupos, "wwDBEditAbrevGrup", "wwDBNavigator2", "1ºESOA", "1ºESOAÑ", "1ºESOÁRBOL",
     "1ºESO", "1ºesoañ", "1º*"},
    {TipoCodigo::Aula, PaginaDatos::Aulas, "wwDBEditAbrevAula", "wwDBNavigator3", "A1", "A1LABQUÍM", "AULAMÚSICA",
     "A1LAB", "a1labquím", "A1*"},
};

const char* Texto(const Clase& c, Tecleo t) {
  switch (t) {
    case Tecleo::Nuevo:
      return c.nuevo;
    case Tecleo::DeOtro:
      return c.otro;
    case Tecleo::Prefijo:
      return c.prefijo;
    case Tecleo::OtraCaja:
      return c.otraCaja;
    case Tecleo::Vacio:
      return "";
    case Tecleo::Patron:
      return c.patron;
  }
  return "";
}

// The start of the refusal each refused text gets.
const char* Rechazo(Tecleo t) {
  switch (t) {
    case Tecleo::DeOtro:
      return "ya lo tiene";
    case Tecleo::OtraCaja:
      return "solo se distingue en mayúsculas o minúsculas";
    case Tecleo::Vacio:
      return "no puede quedar sin código";
    case Tecleo::Patron:
      return "nombra a varios";
    default:
      return nullptr;
  }
}

class CodigosDeCadaRegistro : public VentanaMarco {
 protected:
  fs::path EscribirEscuela() {
    auto m = vardes::prueba::ModeloBase(0, 0, 0, 6, 9);
    m->NumNomAsg = 0;
    const char* nombres[][2] = {{"LENGUA", "Lengua castellana y literatura"},
                                {"LENGUAEXTR", "Lengua extranjera"},
                                {"BIOLOGÍA", "Biología y geología"}};
    for (const auto& n : nombres)
      text::copyToField(m->ListaNomAsg[vardes::prueba::AnadirNomAsg(*m, Cp(n[0]).c_str())].Nombre, Cp(n[1]));
    const char* grupos[][3] = {{"1ºESOA", "1", "A"}, {"1ºESOAÑ", "1", "B"}, {"2ºBACHC", "2", "C"}};
    for (const auto& g : grupos) {
      TRecurso& r = m->ListaGrupos[vardes::prueba::AnadirRecurso(*m, TipoRecurso::Grupo, Cp(g[0]).c_str())];
      vardes::prueba::DatosGrupo(r, "ESO", g[1], g[2]);
    }
    text::copyToField(m->ListaGrupos[0].Tutor(), TRecurso::LON_TUTOR, "MSB");
    const char* profes[][2] = {
        {"MSB", "María Sánchez Bueno"}, {"MSBÁLVAREZ", "Miguel Sánchez Álvarez"}, {"NÚÑEZGARCÍ", "Ana Núñez García"}};
    for (const auto& p : profes) {
      TRecurso& r = m->ListaProfes[vardes::prueba::AnadirRecurso(*m, TipoRecurso::Profe, Cp(p[0]).c_str())];
      text::copyToField(r.Nombre, Cp(p[1]));
      text::copyToField(r.Depart, "Lengua");
    }
    const char* aulas[][2] = {{"A1", "Aula 1"}, {"A1LABQUÍM", "Laboratorio de química"}, {"GIMNASIO", "Gimnasio"}};
    for (const auto& a : aulas)
      text::copyToField(m->ListaAulas[vardes::prueba::AnadirRecurso(*m, TipoRecurso::Aula, Cp(a[0]).c_str())].Nombre,
                        Cp(a[1]));
    vardes::prueba::NumerarRecursosLibres(*m);
    for (const Linea& l : LINEAS) {
      vardes::prueba::DatosLinea d;
      const std::string asig = Cp(l.asig), grup = Cp(l.grup), prof = Cp(l.prof), aula = Cp(l.aula);
      const std::string horas = std::to_string(std::strlen(l.sesi));
      d.asig = asig.c_str();
      d.grup = grup.c_str();
      d.prof = prof.c_str();
      d.aula = aula.c_str();
      d.nhoras = horas.c_str();
      d.sesi = l.sesi;
      TAsig& a = m->ListaAsig[vardes::prueba::NuevaLinea(*m, d)];
      text::copyToField(a.Aula[1], Cp(l.aula2));
      text::copyToField(a.Activ, Cp(l.activ));
    }
    vardes::prueba::NuevaAsigProf(*m, "LENGUA", "ESO", "1", {{"MSB", 2}, {Cp("MSBÁLVAREZ").c_str(), 1}});
    TAsigDepart& d = m->ListaAsigDepart[0];
    d.Id = 0;
    d.Marca = 1;
    text::copyToField(d.Depart, "Lengua");
    text::copyToField(d.Asig, "LENGUA");
    text::copyToField(d.Nivel, "ESO");
    text::copyToField(d.Curso, "1");
    text::copyToField(d.NHoras, "3");
    text::copyToField(d.Sesi, "111");
    d.NGrupos = 2;
    d.THoras = 6;
    text::copyToField(d.Pr[0], "MSB");
    d.NGr[0] = 2;
    for (int k = 1; k < NUM_PR; ++k) d.IndProfes[k] = VACIO;
    m->NumAsigDepart = 1;
    m->PrGrAs = 1;
    m->AulaIndet = 1;
    Preparacion p;
    TrabajoNumeracion t;
    EXPECT_EQ(vardes::prueba::Preparar(*m, p, t), 1);
    for (int k = 0; k < NUM_PR; ++k) d.IndProfes[k] = k == 0 ? 0 : VACIO;
    d.IndNomAsg = 0;
    std::map<int, int> puestas;
    for (int s = 0; s <= m->UltimaSesion; ++s) {
      const TSesion& x = m->ListaSesiones[s];
      const int hora = LINEAS[x.IndAsig].hora;
      if (!SesionReal(x) || hora < 0) continue;
      const int dia = puestas[x.IndAsig]++;
      EXPECT_EQ(PonerSesion(*m, s, (dia * m->Horas + hora) * 2), 1);
    }
    m->HaySolucion = 1;
    const fs::path archivo = datos.path() / "ORIGINAL.DAT";
    std::string error;
    EXPECT_TRUE(EscribirArchivoDatos(*m, archivo, &error)) << error;
    return archivo;
  }

  // The code of each record of each kind, by slot.
  static std::vector<std::string> Codigos(const Modelo& m) {
    std::vector<std::string> v;
    for (int i = 0; i < m.NumNomAsg; ++i) v.push_back(Utf8(text::fieldView(m.ListaNomAsg[i].Abrev)));
    for (TipoRecurso t : {TipoRecurso::Profe, TipoRecurso::Grupo, TipoRecurso::Aula})
      for (int i = 0; i < m.NumRecursos(t); ++i) v.push_back(Utf8(text::fieldView(m.Lista(t)[i].Abrev)));
    return v;
  }
  // The record each field that names one resolves to by its text, for every
  // line, subjects-of-teachers row, planning line and group tutor; and the
  // groups the planning line gives each teacher.
  static std::vector<std::string> Referencias(const Modelo& m) {
    std::vector<std::string> v;
    auto asig = [&](std::string_view c) { return c.empty() ? -1 : BuscarNomAsg(m, c, -1); };
    auto rec = [&](TipoRecurso t, std::string_view c) { return c.empty() ? -1 : BuscarRecurso(m, t, c, -1); };
    for (int i = 0; i < m.NumAsig; ++i) {
      const TAsig& a = m.ListaAsig[i];
      if (a.Id == VACIO) continue;
      std::string s = "line " + std::to_string(i) + ":";
      s += " " + std::to_string(asig(text::fieldView(a.Asig)));
      s += " " + std::to_string(asig(text::fieldView(a.Activ)));
      s += " " + std::to_string(rec(TipoRecurso::Grupo, text::fieldView(a.Grup)));
      s += " " + std::to_string(rec(TipoRecurso::Profe, text::fieldView(a.Prof)));
      for (const auto& aula : a.Aula) s += " " + std::to_string(rec(TipoRecurso::Aula, text::fieldView(aula)));
      v.push_back(s);
    }
    for (int i = 0; i < m.NumAsigProf; ++i) {
      const TAsigProf& p = m.ListaAsigProf[i];
      if (p.Id == VACIO) continue;
      std::string s =
          "subjects of teachers " + std::to_string(i) + ": " + std::to_string(asig(text::fieldView(p.Asig)));
      for (int k = 0; k < NUM_PR; ++k)
        s += " " + std::to_string(rec(TipoRecurso::Profe, text::fieldView(p.Pr[k]))) + "x" + std::to_string(p.NGr[k]);
      v.push_back(s);
    }
    for (int i = 0; i < m.NumAsigDepart; ++i) {
      const TAsigDepart& d = m.ListaAsigDepart[i];
      if (d.Id == VACIO) continue;
      std::string s = "planning " + std::to_string(i) + ": " + std::to_string(asig(text::fieldView(d.Asig)));
      for (int k = 0; k < NUM_PR; ++k)
        s += " " + std::to_string(rec(TipoRecurso::Profe, text::fieldView(d.Pr[k]))) + "x" + std::to_string(d.NGr[k]);
      v.push_back(s);
    }
    for (int i = 0; i < m.NumGrupos; ++i)
      v.push_back("tutor of " + std::to_string(i) + ": " +
                  std::to_string(rec(TipoRecurso::Profe,
                                     text::trimRight(text::fieldView(m.ListaGrupos[i].Tutor(), TRecurso::LON_TUTOR)))));
    return v;
  }
  // Where each line's placed sessions stand.
  static std::vector<std::pair<int, int>> Colocadas(const Modelo& m) {
    std::vector<std::pair<int, int>> v;
    for (int s = 0; s <= m.UltimaSesion; ++s)
      if (SesionReal(m.ListaSesiones[s]) && m.ListaSesiones[s].Inicio >= 0)
        v.emplace_back(m.ListaSesiones[s].IndAsig, m.ListaSesiones[s].Inicio);
    std::sort(v.begin(), v.end());
    return v;
  }
  // Lines of one teacher and one group the cross table does not show in the
  // cell of that teacher and group.
  std::vector<std::string> FueraDelCruce() {
    std::vector<std::string> v;
    auto* pga = qobject_cast<TPaginaPGA*>(Marco()->PaginaHecha(PaginaDatos::PGA));
    if (!pga) return {"no cross table"};
    const CuadroPGA& c = pga->Cuadro();
    // The page lays its table out once it is shown.
    if (!QTest::qWaitFor([&] { return c.NumFilas() > 0 && c.NumColumnas() > 0; }, 2000)) return {"no table laid out"};
    const Modelo& m = ventana->Datos;
    int vistas = 0, lineas = 0;
    for (int i = 0; i < m.NumAsig; ++i) {
      const TAsig& a = m.ListaAsig[i];
      if (a.Id == VACIO || a.IndProfe >= VARIOS || a.IndGrupo >= VARIOS) continue;
      ++lineas;
      int r = 0, k = 0;
      for (int f = 1; f <= c.NumFilas(); ++f) r = c.EntidadFila(f) == a.IndProfe ? f : r;
      for (int f = 1; f <= c.NumColumnas(); ++f) k = c.EntidadColumna(f) == a.IndGrupo ? f : k;
      if (c.Celda(r, k) == VACIO) v.push_back("line " + std::to_string(i) + " has no cell");
    }
    for (int r = 1; r <= c.NumFilas(); ++r)
      for (int k = 1; k <= c.NumColumnas(); ++k) vistas += c.LineasDeCelda(m, r, k);
    if (vistas != lineas) v.push_back(std::to_string(vistas) + " lines under their codes of " + std::to_string(lineas));
    return v;
  }
  std::unique_ptr<Modelo> Releer() {
    auto leido = std::make_unique<Modelo>();
    EXPECT_TRUE(ReservarMemoria(*leido));
    EXPECT_EQ(LeerArchivoDatos(datos.path() / "ESCUELA.DAT", *leido).fallo, FalloLectura::Ninguno);
    Preparacion p;
    vardes::prueba::Claves(*leido, p);
    return leido;
  }
  // The message boxes shown since `desde`.
  std::vector<std::string> Mensajes(std::size_t desde) const {
    std::vector<std::string> v;
    for (std::size_t i = desde; i < dialogos->cajas.size(); ++i) v.push_back(dialogos->cajas[i].texto.toStdString());
    return v;
  }

  // Types `texto` over the first record's code by way `via`.
  void Escribir(const Clase& c, Via via, const QString& texto) {
    Pagina(c.pagina);
    if (via == Via::Ficha) {
      // The record, reached with the navigator (the indeterminate "*" may
      // come first).
      auto* caja = Hijo<QLineEdit>(c.caja);
      QTest::mouseClick(Hijo<QToolButton>((std::string(c.navegador) + "First").c_str()), Qt::LeftButton);
      for (int i = 0; i < 5 && caja->text() != QString::fromUtf8(c.propio); ++i)
        QTest::mouseClick(Hijo<QToolButton>((std::string(c.navegador) + "Next").c_str()), Qt::LeftButton);
      ASSERT_EQ(caja->text(), QString::fromUtf8(c.propio));
      QTest::mouseClick(caja, Qt::LeftButton);
      caja->selectAll();
      if (texto.isEmpty())
        QTest::keyClick(caja, Qt::Key_Delete);
      else
        ASSERT_TRUE(Teclear(texto));
      QTest::keyClick(caja, Qt::Key_Tab);
      return;
    }
    auto* nombres = Hijo<RejillaDatos>("DBGridNomAsg");
    nombres->Modelo().Refrescar();
    int fila = -1;
    for (int i = 0; i < nombres->Modelo().rowCount(); ++i)
      if (nombres->Modelo().Texto(i, nombres->Modelo().ColumnaDe("ABREV")) == QString::fromUtf8(c.propio)) fila = i;
    ASSERT_GE(fila, 0);
    if (via == Via::Rejilla) {
      EscribirEnCelda(nombres, fila, "ABREV", texto);
      return;
    }
    nombres->setFocus();
    nombres->setCurrentIndex(nombres->Modelo().index(fila, nombres->Modelo().ColumnaDe("ABREV")));
    Accion("MBuscar")->trigger();
    TFormBuscar* buscar = Marco()->FormBuscar();
    ASSERT_NE(buscar, nullptr);
    buscar->findChild<QLineEdit*>("TextoBuscar")->setText(QString::fromUtf8(c.propio));
    buscar->findChild<QLineEdit*>("TextoReemplazar")->setText(texto);
    buscar->findChild<QCheckBox*>("CBPalabraCompleta")->setChecked(true);
    dialogos->respuestas = {Respuesta::Si};
    buscar->findChild<QPushButton*>("BReemplazaTodo")->click();
    buscar->hide();
  }

  test::TempDir datos;
};

TEST_F(CodigosDeCadaRegistro, TomadosORechazadosSinMoverNada) {
  const std::pair<int, Via> vias[] = {
      {0, Via::Rejilla}, {0, Via::ReemplazarTodo}, {1, Via::Ficha}, {2, Via::Ficha}, {3, Via::Ficha}};
  const fs::path archivo = EscribirEscuela();
  for (const auto& [clase, via] : vias)
    for (Tecleo tecleo :
         {Tecleo::Nuevo, Tecleo::DeOtro, Tecleo::Prefijo, Tecleo::OtraCaja, Tecleo::Vacio, Tecleo::Patron}) {
      const Clase& c = CLASES[clase];
      const QString texto = QString::fromUtf8(Texto(c, tecleo));
      SCOPED_TRACE(std::string(c.propio) + " by way " + std::to_string(static_cast<int>(via)) + " typed «" +
                   texto.toStdString() + "»");
      fs::copy_file(archivo, datos.path() / "ESCUELA.DAT", fs::copy_options::overwrite_existing);
      AbrirConDatos(datos.path() / "ESCUELA.DAT");
      ASSERT_NE(Marco(), nullptr);
      const std::vector<std::string> codigos = Codigos(ventana->Datos), referencias = Referencias(ventana->Datos);
      const auto colocadas = Colocadas(ventana->Datos);
      const std::size_t desde = dialogos->cajas.size();
      Escribir(c, via, texto);

      const std::size_t posicion = c.tipo == TipoCodigo::NomAsg  ? 0
                                   : c.tipo == TipoCodigo::Profe ? 3
                                   : c.tipo == TipoCodigo::Grupo ? 6
                                                                 : 9;
      std::vector<std::string> esperados = codigos;
      const char* rechazo = Rechazo(tecleo);
      std::vector<std::string> vistos = Mensajes(desde);
      if (via == Via::ReemplazarTodo) {
        // "Reemplazar todo" asks first.
        ASSERT_FALSE(vistos.empty());
        EXPECT_EQ(vistos.front().rfind("Se va a sustituir el texto completo de 1 campos", 0), 0u) << vistos.front();
        vistos.erase(vistos.begin());
      }
      if (!rechazo) {
        // Taken: only the record's code changed, and every table that names
        // it names it by the new one.
        esperados[posicion] = texto.toStdString();
        EXPECT_EQ(vistos, std::vector<std::string>{});
      } else {
        EXPECT_EQ(vistos.size(), 1u);
        const std::string visto = vistos.empty() ? std::string() : vistos.back();
        EXPECT_NE(visto.find(rechazo), std::string::npos) << visto;
        EXPECT_NE(visto.find(std::string("El código sigue siendo «") + c.propio + "»"), std::string::npos) << visto;
        if (via == Via::Ficha) {
          EXPECT_EQ(Hijo<QLineEdit>(c.caja)->text(), QString::fromUtf8(c.propio));
        }
      }
      EXPECT_EQ(Codigos(ventana->Datos), esperados);
      EXPECT_EQ(Referencias(ventana->Datos), referencias);
      EXPECT_EQ(Colocadas(ventana->Datos), colocadas);

      // The cross table shows every line under its records' codes.
      Pagina(PaginaDatos::PGA);
      EXPECT_EQ(FueraDelCruce(), std::vector<std::string>{});
      // The departments page read back into the model keeps the planning.
      Pagina(PaginaDatos::Depart);
      Pagina(PaginaDatos::NomAsg);
      EXPECT_EQ(Referencias(ventana->Datos), referencias);
      // Saved and read again.
      Accion("MSalvarDatos")->trigger();
      ASSERT_TRUE(QTest::qWaitFor([&] { return ventana->Datos.DatosModificados == 0; }, 2000));
      auto leido = Releer();
      EXPECT_EQ(Codigos(*leido), esperados);
      EXPECT_EQ(Referencias(*leido), referencias);
      EXPECT_EQ(Colocadas(*leido), colocadas);
      ventana.reset();
    }
}

// A line's subject, activity, group, teacher or room typed in other letter
// case than a record's code, in a cell of the lines grid or of "Reemplazar
// todo": the line names that record, its code written as the record has it,
// with no word about letter case (the line's sessions may leave the
// timetable, named, where the record is busy).
// A line deleted, then a record it names renamed: "Recuperar línea" brings
// the line back naming the record by its new code, onto its cells.
TEST_F(CodigosDeCadaRegistro, UnaLineaSuprimidaSigueAlRegistroRenombrado) {
  const fs::path archivo = EscribirEscuela();
  for (const Clase& c : CLASES) {
    SCOPED_TRACE(c.propio);
    fs::copy_file(archivo, datos.path() / "ESCUELA.DAT", fs::copy_options::overwrite_existing);
    AbrirConDatos(datos.path() / "ESCUELA.DAT");
    ASSERT_NE(Marco(), nullptr);
    const Modelo& m = ventana->Datos;
    std::vector<int> celdas;
    for (const auto& [l, celda] : Colocadas(m))
      if (l == 0) celdas.push_back(celda);
    ASSERT_EQ(celdas.size(), 3u);
    // The first line, which names the first record of every kind.
    Pagina(PaginaDatos::Asig);
    auto* r = Hijo<RejillaDatos>("DBGridAsig");
    r->Modelo().Refrescar();
    int fila = -1;
    for (int i = 0; i < r->Tabla().rowCount(); ++i)
      if (r->Tabla().rowAt(i).asInt("ID") == 0) fila = i;
    ASSERT_GE(fila, 0);
    r->setFocus();
    r->setCurrentIndex(r->Modelo().index(fila, 1));
    dialogos->respuestas = {Respuesta::Si};
    Accion("MSuprimirLinea")->trigger();
    ASSERT_EQ(m.ListaAsig[0].Id, VACIO);
    Escribir(c, c.tipo == TipoCodigo::NomAsg ? Via::Rejilla : Via::Ficha, QString::fromUtf8(c.nuevo));
    if (HasFatalFailure()) return;
    Pagina(PaginaDatos::Asig);
    r->setFocus();
    Accion("MRecuperarLinea")->trigger();
    int vuelta = -1;
    for (int l = 0; l < m.NumAsig; ++l)
      if (m.ListaAsig[l].Id != VACIO && text::fieldView(m.ListaAsig[l].Sesi) == "111") vuelta = l;
    ASSERT_GE(vuelta, 0) << "the line did not come back";
    const TAsig& a = m.ListaAsig[vuelta];
    const std::string_view campo = c.tipo == TipoCodigo::NomAsg  ? text::fieldView(a.Asig)
                                   : c.tipo == TipoCodigo::Profe ? text::fieldView(a.Prof)
                                   : c.tipo == TipoCodigo::Grupo ? text::fieldView(a.Grup)
                                                                 : text::fieldView(a.Aula[0]);
    EXPECT_EQ(Utf8(campo), c.nuevo);
    std::vector<int> ahora;
    for (const auto& [l, celda] : Colocadas(m))
      if (l == vuelta) ahora.push_back(celda);
    EXPECT_EQ(ahora, celdas);
  }
}

TEST_F(CodigosDeCadaRegistro, LineaEnOtraCajaNombraAlRegistro) {
  const fs::path archivo = EscribirEscuela();
  const std::pair<const char*, const char*> campos[] = {{"ASIG", "lenguaextr"}, {"ACTIV", "lengua"},
                                                        {"GRUP", "1ºesoañ"},    {"PROF", "msbálvarez"},
                                                        {"AULA0", "a1labquím"}, {"AULA1", "gimnasio"}};
  for (const bool reemplazar : {false, true})
    for (const auto& [campo, valor] : campos) {
      SCOPED_TRACE(std::string(campo) + " := " + valor + (reemplazar ? ", reemplazar todo" : ", celda"));
      fs::copy_file(archivo, datos.path() / "ESCUELA.DAT", fs::copy_options::overwrite_existing);
      AbrirConDatos(datos.path() / "ESCUELA.DAT");
      ASSERT_NE(Marco(), nullptr);
      const std::size_t desde = dialogos->cajas.size();
      Pagina(PaginaDatos::Asig);
      auto* r = Hijo<RejillaDatos>("DBGridAsig");
      const int col = r->Modelo().ColumnaDe(campo);
      ASSERT_GE(col, 0);
      // The first row the grid shows, and its line.
      r->setCurrentIndex(r->Modelo().index(0, col));
      const int linea = static_cast<int>(Marco()->TablaActual()->T().row().asInt("ID"));
      ASSERT_GE(linea, 0);
      if (!reemplazar) {
        EscribirEnCelda(r, 0, campo, QString::fromUtf8(valor));
      } else {
        const QString antes = r->Modelo().Texto(0, col);
        if (antes.isEmpty()) continue;  // nothing to find in that column
        Accion("MBuscar")->trigger();
        TFormBuscar* buscar = Marco()->FormBuscar();
        ASSERT_NE(buscar, nullptr);
        buscar->findChild<QLineEdit*>("TextoBuscar")->setText(antes);
        buscar->findChild<QLineEdit*>("TextoReemplazar")->setText(QString::fromUtf8(valor));
        dialogos->respuestas = {Respuesta::Si};
        QTest::mouseClick(buscar->findChild<QPushButton*>("BReemplazaTodo"), Qt::LeftButton);
        buscar->close();
      }
      const std::string esperado = text::cp1252ToUtf8(text::toUpper1252(text::utf8ToCp1252(valor)));
      const TAsig& a = ventana->Datos.ListaAsig[linea];
      const std::string_view dado = std::string(campo) == "ASIG"    ? text::fieldView(a.Asig)
                                    : std::string(campo) == "ACTIV" ? text::fieldView(a.Activ)
                                    : std::string(campo) == "GRUP"  ? text::fieldView(a.Grup)
                                    : std::string(campo) == "PROF"  ? text::fieldView(a.Prof)
                                    : std::string(campo) == "AULA0" ? text::fieldView(a.Aula[0])
                                                                    : text::fieldView(a.Aula[1]);
      EXPECT_EQ(Utf8(dado), esperado);
      // The field resolves to a record (Referencias lists subject, activity,
      // group, teacher and the rooms, in that order).
      const std::string campoTxt = campo;
      const int posicion = campoTxt == "ASIG"    ? 0
                           : campoTxt == "ACTIV" ? 1
                           : campoTxt == "GRUP"  ? 2
                           : campoTxt == "PROF"  ? 3
                                                 : 4 + (campoTxt.back() - '0');
      for (const std::string& x : Referencias(ventana->Datos)) {
        const std::string prefijo = "line " + std::to_string(linea) + ":";
        if (x.rfind(prefijo, 0) != 0) continue;
        std::istringstream in(x.substr(prefijo.size()));
        int indice = -1;
        for (int k = 0; k <= posicion; ++k) in >> indice;
        EXPECT_GE(indice, 0) << x;
      }
      for (const std::string& m : Mensajes(desde)) {
        EXPECT_EQ(m.find("solo se distingue"), std::string::npos) << m;
      }
      ventana.reset();
      dialogos = std::make_shared<DialogosPrueba>();
    }
}

// A record just inserted (the navigator, a new row of the names grid), its
// code typed as another record's (as written, or in other letter case): refused as for a record
// that had a code, and nothing of the other record changes.
TEST_F(CodigosDeCadaRegistro, RegistroNuevoConCodigoDeOtro) {
  const fs::path archivo = EscribirEscuela();
  // The navigators' insert buttons of teachers, groups and rooms (a subject
  // is a new row of the names grid).
  const char* insertar[] = {nullptr, "wwDBNavigator1Insert", "wwNavButton7", "wwNavButton21"};
  for (int clase = 0; clase < 4; ++clase)
    for (Tecleo tecleo : {Tecleo::DeOtro, Tecleo::OtraCaja}) {
      const Clase& c = CLASES[clase];
      const QString texto = QString::fromUtf8(Texto(c, tecleo));
      SCOPED_TRACE(std::string(c.propio) + ": new record typed «" + texto.toStdString() + "»");
      fs::copy_file(archivo, datos.path() / "ESCUELA.DAT", fs::copy_options::overwrite_existing);
      AbrirConDatos(datos.path() / "ESCUELA.DAT");
      ASSERT_NE(Marco(), nullptr);
      const std::vector<std::string> referencias = Referencias(ventana->Datos);
      Pagina(c.pagina);
      std::size_t desde = dialogos->cajas.size();
      if (clase == 0) {
        // Down from the names grid's last row gives a row without code.
        auto* nombres = Hijo<RejillaDatos>("DBGridNomAsg");
        const int filas = nombres->Modelo().rowCount();
        nombres->setFocus();
        nombres->setCurrentIndex(nombres->Modelo().index(filas - 1, nombres->Modelo().ColumnaDe("ABREV")));
        QTest::keyClick(nombres, Qt::Key_Down);
        ASSERT_TRUE(QTest::qWaitFor([&] { return nombres->Modelo().rowCount() == filas + 1; }, 2000));
        desde = dialogos->cajas.size();
        EscribirEnCelda(nombres, filas, "ABREV", texto);
      } else {
        QTest::mouseClick(Hijo<QToolButton>(insertar[clase]), Qt::LeftButton);
        auto* caja = Hijo<QLineEdit>(c.caja);
        // The new record shows the code it is given.
        ASSERT_TRUE(QTest::qWaitFor([&] { return caja->text() != QString::fromUtf8(c.propio); }, 2000));
        desde = dialogos->cajas.size();
        QTest::mouseClick(caja, Qt::LeftButton);
        caja->selectAll();
        ASSERT_TRUE(Teclear(texto));
        QTest::keyClick(caja, Qt::Key_Tab);
      }
      ASSERT_TRUE(QTest::qWaitFor([&] { return dialogos->cajas.size() > desde; }, 2000));
      const std::vector<std::string> vistos = Mensajes(desde);
      EXPECT_NE(vistos.back().find(Rechazo(tecleo)), std::string::npos) << vistos.back();
      // No two records share the code, in any letter case.
      const std::vector<std::string> ahora = Codigos(ventana->Datos);
      std::set<std::string> vistosCodigos;
      for (const std::string& k : ahora) {
        if (k.empty()) continue;
        EXPECT_TRUE(vistosCodigos.insert(text::cp1252ToUtf8(text::toUpper1252(text::utf8ToCp1252(k)))).second) << k;
      }
      // What named the other records still does (a new group adds its tutor row).
      std::vector<std::string> despues = Referencias(ventana->Datos);
      despues.resize(std::min(despues.size(), referencias.size()));
      EXPECT_EQ(despues, referencias);
      ventana.reset();
      dialogos = std::make_shared<DialogosPrueba>();
    }
}

// The names grid of a new data set: a code typed in one row, then the same
// code in other letter case in another row, is refused.
TEST_F(CodigosDeCadaRegistro, NombresDeDatosNuevosSinDosCodigosIguales) {
  AbrirConDatos(EscribirEscuela());
  ASSERT_NE(Marco(), nullptr);
  Accion("MNuevosdatos0")->trigger();
  Pagina(PaginaDatos::NomAsg);
  auto* nombres = Hijo<RejillaDatos>("DBGridNomAsg");
  nombres->Modelo().Refrescar();
  // Its first row, and one more given by Down from it.
  ASSERT_EQ(nombres->Modelo().rowCount(), 1);
  nombres->setFocus();
  nombres->setCurrentIndex(nombres->Modelo().index(0, nombres->Modelo().ColumnaDe("ABREV")));
  QTest::keyClick(nombres, Qt::Key_Down);
  ASSERT_TRUE(QTest::qWaitFor([&] { return nombres->Modelo().rowCount() == 2; }, 2000));
  EscribirEnCelda(nombres, 1, "ABREV", QString::fromUtf8("CÓDIGO29"));
  const std::size_t desde = dialogos->cajas.size();
  EscribirEnCelda(nombres, 0, "ABREV", QString::fromUtf8("código29"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialogos->cajas.size() > desde; }, 2000));
  EXPECT_NE(Mensajes(desde).back().find("solo se distingue"), std::string::npos) << Mensajes(desde).back();
  std::set<std::string> codigos;
  for (const std::string& k : Codigos(ventana->Datos)) {
    if (k.empty()) continue;
    EXPECT_TRUE(codigos.insert(text::cp1252ToUtf8(text::toUpper1252(text::utf8ToCp1252(k)))).second) << k;
  }
}

}  // namespace
}  // namespace vardes::ui::prueba
