// Ten-letter codes that share their first eight or four letters, on every road
// that shows or hands on a code: the session text of the change dialog, the
// wizard, the run's incidents and the headless diagnosis and report; the
// change dialog's small timetables; the row headings of the all-groups and
// all-rooms views; the clipboard copy. Each road must give both codes of
// every pair whole and apart, so two codes never read the same.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest/QTest>
#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/colocacion.h"
#include "generation/ui/form_asistente_generar.h"
#include "generation/ui/form_generar.h"
#include "generation/ui/form_incidencias.h"
#include "platform/text.h"
#include "solution/ui/form_cambios.h"
#include "solution/ui/form_selec_clip.h"
#include "solution/ui/marco_soluc.h"
#include "solution/ui/rejilla_horario.h"
#include "tests/apps/vardes-gen/orden_prueba.h"
#include "tests/core/claves_prueba.h"
#include "tests/shell/prueba_escuela.h"
#include "tests/shell/prueba_generacion.h"

namespace vardes::ui::prueba {
namespace {

// Codes of ten characters, in Windows-1252 as the data set keeps them.
const char* const MATEMATICA = "MATEM\xC1TICA";
const char* const MATEMATIC2 = "MATEM\xC1TIC2";
const char* const GRUPO_A =
    "1\xBA"
    "CURSESOA";
const char* const GRUPO_B =
    "1\xBA"
    "CURSESOB";
const char* const PROFESORA1 = "PROF\xC9SORA1";
const char* const PROFESORA2 = "PROF\xC9SORA2";
const char* const SALON3 = "SAL\xD3N2.003";
const char* const SALON4 = "SAL\xD3N2.004";

QString U(const std::string& cp1252) {
  return QString::fromStdString(text::cp1252ToUtf8(cp1252));
}

// The pairs of codes a road shows; each of a pair must show whole.
enum Pares : unsigned { Materias = 1, Grupos = 2, Profes = 4, Aulas = 8, Todos = 15 };

// The lines of the school (subject, group, teacher, room).
struct Linea {
  const char *asig, *grup, *prof, *aula;
};
// 0 and 1 share Monday's first hour, 2 and 3 Tuesday's; 4 and 5 may go
// nowhere, so a run leaves them unplaced.
const Linea LINEAS[] = {{MATEMATICA, GRUPO_A, PROFESORA1, SALON3}, {MATEMATIC2, GRUPO_B, PROFESORA2, SALON4},
                        {MATEMATIC2, GRUPO_A, PROFESORA2, SALON4}, {MATEMATICA, GRUPO_B, PROFESORA1, SALON3},
                        {MATEMATICA, GRUPO_A, PROFESORA1, SALON3}, {MATEMATIC2, GRUPO_B, PROFESORA2, SALON4}};
constexpr int LINEA_X = 0, LINEA_V = 1, LINEA_Y = 2, LINEA_W = 3;

class CodigosLargosEnTodo;

// A road of codes: what it shows of the school and the pairs it must show.
struct Camino {
  const char* nombre;
  unsigned pares;
  QString (*texto)(CodigosLargosEnTodo&);
};
void PrintTo(const Camino& c, std::ostream* o) {
  *o << c.nombre;
}

class CodigosLargosEnTodo : public VentanaGeneracion, public ::testing::WithParamInterface<Camino> {
 public:
  // The school written as ESCUELA.DAT: 6 days of 9 hours, the four first
  // lines placed, the last two forbidden everywhere.
  std::filesystem::path Escribir() {
    auto m = vardes::prueba::ModeloBase(0, 0, 0, 6, 9);
    text::copyToField(m->ListaNomAsg[0].Abrev, MATEMATICA);
    text::copyToField(m->ListaNomAsg[1].Abrev, MATEMATIC2);
    for (const char* g : {GRUPO_A, GRUPO_B}) vardes::prueba::AnadirRecurso(*m, TipoRecurso::Grupo, g);
    vardes::prueba::DatosGrupo(m->ListaGrupos[0], "ESO", "1", "A");
    vardes::prueba::DatosGrupo(m->ListaGrupos[1], "ESO", "1", "B");
    for (const char* p : {PROFESORA1, PROFESORA2}) {
      const int t = vardes::prueba::AnadirRecurso(*m, TipoRecurso::Profe, p);
      text::copyToField(m->ListaProfes[t].Nombre, std::string("Profesora ") + p);
    }
    for (const char* a : {SALON3, SALON4}) vardes::prueba::AnadirRecurso(*m, TipoRecurso::Aula, a);
    for (const Linea& l : LINEAS) {
      vardes::prueba::DatosLinea d;
      d.asig = l.asig;
      d.grup = l.grup;
      d.prof = l.prof;
      d.aula = l.aula;
      d.nhoras = "1";
      d.sesi = "1";
      vardes::prueba::NuevaLinea(*m, d);
    }
    for (int l = 4; l < 6; ++l) std::memset(m->ListaAsig[l].Cuadro, 'z', MAX_CELDAS);
    Preparacion p;
    TrabajoNumeracion t;
    EXPECT_EQ(vardes::prueba::Preparar(*m, p, t), 1);
    const int celdaLunes = 0, celdaMartes = m->CeldasDia();
    for (auto [linea, celda] : {std::pair{LINEA_X, celdaLunes}, std::pair{LINEA_V, celdaLunes},
                                std::pair{LINEA_Y, celdaMartes}, std::pair{LINEA_W, celdaMartes}})
      EXPECT_EQ(PonerSesion(*m, Sesion(*m, linea), celda), 1);
    m->HaySolucion = 1;
    const std::filesystem::path archivo = datos.path() / "ESCUELA.DAT";
    std::string error;
    EXPECT_TRUE(EscribirArchivoDatos(*m, archivo, &error)) << error;
    return archivo;
  }
  static int Sesion(const Modelo& m, int linea) {
    for (int i = 0; i <= m.UltimaSesion; ++i)
      if (m.ListaSesiones[i].IndAsig == linea) return i;
    return -1;
  }

  // The school opened in a window of 1280 x 800, its docked solution frame
  // showing `vista`.
  TMarcoSoluc& Abierta(int vista) {
    archivo_ = Escribir();
    Abrir();
    ventana->resize(1280, 800);
    ventana->show();
    EXPECT_TRUE(ventana->AbrirArchivoDatos(archivo_));
    QApplication::processEvents();
    auto* marco = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data());
    EXPECT_NE(marco, nullptr);
    marco->MostrarVista(vista);
    QApplication::processEvents();
    return *marco;
  }
  // The centre of the cell of the all-groups view: group row 1 or 2, day, hour.
  static QPoint Centro(TMarcoSoluc& marco, int fila, int dia, int hora) {
    const int horas = marco.Vista(VISTA_GRUPOS).Horas().Cuantas();
    return marco.RejillaActual()->RectCelda(1 + dia * horas + hora, fila).center();
  }
  static void Pulsar(TMarcoSoluc& marco, const QPoint& p) {
    QTest::mousePress(marco.RejillaActual()->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(marco.RejillaActual()->viewport(), Qt::LeftButton, {}, p);
  }

  // The copy of the frame's view through the tool button, every timetable.
  QString Copiar(TMarcoSoluc& marco) {
    Pulsar(marco, marco.RejillaActual()->RectCelda(1, 1).center());
    dialogos->alEjecutar = [](QDialog* d) {
      return qobject_cast<TFormSelecClip*>(d) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    QGuiApplication::clipboard()->clear();
    ventana->findChild<QToolButton*>("SpeedButtonCopiaClip")->click();
    return QGuiApplication::clipboard()->text();
  }
  // What the row headings of an all-entity view show: each code as far as
  // its column lets it be drawn (5 pixels in, clipped at the column's edge).
  static QString Cabeceras(TMarcoSoluc& marco, int vista) {
    marco.MostrarVista(vista);
    QApplication::processEvents();
    RejillaHorario& r = *marco.RejillaActual();
    const QFontMetrics fm(r.font());
    QString t;
    for (int fila = 1; fila < r.Geometria().Filas; ++fila) {
      const QString codigo = QString::fromStdString(marco.Vista(vista).TextoCabecera(0, fila));
      QString visible;
      for (int n = 1; n <= codigo.size() && fm.horizontalAdvance(codigo.left(n)) <= r.RectCelda(0, fila).width() - 5;
           ++n)
        visible = codigo.left(n);
      t += visible + "\n";
    }
    return t;
  }
  // The run of "Sesiones no colocadas" in the run window; the incidents it
  // lists after.
  QString Incidencias() {
    QString t;
    dialogos->alEjecutar = [&](QDialog* d) {
      if (auto* f = qobject_cast<TFormGenerar*>(d)) GenerarYSalir(*f);
      if (auto* i = qobject_cast<TFormIncidencias*>(d))
        for (int r = 0; r < i->wwDBGrid1->rowCount(); ++r) t += i->wwDBGrid1->item(r, 0)->text() + "\n";
      return int(QDialog::Rejected);
    };
    Accion("MPonerNoColocadas")->trigger();
    return t;
  }
  // The change dialog of a drag of 1ºCURSESOA's Monday class onto its
  // Tuesday class (which displaces it and 1ºCURSESOB's Tuesday class of the
  // same teacher): its lines, or what its small timetables show in each
  // half-slot as far as the column lets it be drawn. The change is refused.
  QString Cambios(TMarcoSoluc& marco, bool horarios) {
    QString t;
    dialogos->alEjecutar = [&](QDialog* d) {
      auto* f = qobject_cast<TFormVerCambios*>(d);
      if (!f) return int(QDialog::Rejected);
      for (int i = 0; i < f->ListBox->count() && !horarios; ++i) t += f->ListBox->item(i)->text() + "\n";
      for (HorarioCambio* h : f->findChildren<HorarioCambio*>())
        for (int celda = 0; celda < ventana->Datos.CeldasSemana() && horarios; ++celda) {
          const QString texto = h->Texto(celda);
          QString visible;
          for (int n = 1; n <= texto.size() && h->fontMetrics().horizontalAdvance(texto.left(n)) <= h->AnchoTexto();
               ++n)
            visible = texto.left(n);
          if (!visible.isEmpty()) t += visible + "\n";
        }
      return 2;
    };
    // 1ºCURSESOA's timetable: Monday's first hour onto Tuesday's.
    RejillaHorario& r = *marco.RejillaActual();
    QTest::mousePress(r.viewport(), Qt::LeftButton, {}, r.RectCelda(1, 1).center());
    QTest::mouseRelease(r.viewport(), Qt::LeftButton, {}, r.RectCelda(2, 1).center());
    return t;
  }
  // The wizard's "Mover sesión actual." and "Mover sesión editada." after
  // 1ºCURSESOB's Monday class is copied and 1ºCURSESOA's is clicked.
  QString Asistente(TMarcoSoluc& marco) {
    Pulsar(marco, Centro(marco, 2, 0, 0));
    marco.findChild<QAction*>("MCopiar")->trigger();
    Pulsar(marco, Centro(marco, 1, 0, 0));
    QString t;
    dialogos->alEjecutar = [&](QDialog* d) {
      if (auto* w = qobject_cast<TFormAsistenteGenerar*>(d)) {
        w->show();
        t = w->RBMoverActual->text() + "\n" + w->RBMoverEditada->text() + "\n";
        w->hide();
      }
      return int(QDialog::Rejected);
    };
    Accion("MAsistenteGenerar")->trigger();
    return t;
  }
  // vardes-gen on the school as written: the lines of "diagnose" of the same
  // drag, or a run of the unplaced sessions with its report and its JSON
  // line's texts.
  QString Diagnostico() {
    const std::filesystem::path a = Escribir();
    auto m = NuevoModelo();
    EXPECT_TRUE(LeerArchivoDatos(a, *m, {}, EstadoModelo::Nuevo).ok());
    vardes::prueba::ComandoGen c;
    EXPECT_EQ(c.Ejecutar({"diagnose", a.string(), "--session", std::to_string(Sesion(*m, LINEA_X)), "--day", "2",
                          "--hour", "1"}),
              0)
        << c.errores;
    // The lines of the diagnosis, before the table of moves.
    return QString::fromStdString(c.salida.substr(0, c.salida.find("\n\n")));
  }
  QString Informe(bool json) {
    const std::filesystem::path a = Escribir();
    vardes::prueba::ComandoGen c;
    EXPECT_EQ(c.Ejecutar({a.string(), "--mode", "PonerNoColocadas", "--seed", "1"}), 0) << c.errores;
    std::istringstream lineas(c.salida);
    std::string linea, texto;
    while (std::getline(lineas, linea)) {
      if (!json && linea.rfind("sin colocar: ", 0) == 0) texto += linea + "\n";
      if (json && !linea.empty() && linea[0] == '{') {
        const nlohmann::json j = nlohmann::json::parse(linea);
        for (const auto& s : j.at("unplaced_sessions")) texto += s.at("text").get<std::string>() + "\n";
      }
    }
    return QString::fromStdString(texto);
  }

  std::filesystem::path archivo_;
};

// Every code of the pairs asked for stands whole in the text, with nothing
// of another code run onto either end.
void ComprobarEnteros(const char* camino, const QString& texto, unsigned pares) {
  const std::pair<const char*, const char*> todos[] = {
      {MATEMATICA, MATEMATIC2}, {GRUPO_A, GRUPO_B}, {PROFESORA1, PROFESORA2}, {SALON3, SALON4}};
  for (unsigned k = 0; k < 4; ++k) {
    if (!(pares & (1u << k))) continue;
    for (const char* codigo : {todos[k].first, todos[k].second}) {
      const QRegularExpression entero("(^|[\\s(\"'])" + QRegularExpression::escape(U(codigo)) + "($|[\\s)\"',:])");
      EXPECT_TRUE(entero.match(texto).hasMatch()) << camino << ": " << text::cp1252ToUtf8(codigo) << " not whole in\n"
                                                  << texto.toStdString();
    }
  }
}

TEST_P(CodigosLargosEnTodo, CodigosEnterosYDistintos) {
  const Camino& c = GetParam();
  ComprobarEnteros(c.nombre, c.texto(*this), c.pares);
}

const Camino CAMINOS[] = {
    {"DialogoCambiosLineas", Todos, [](CodigosLargosEnTodo& t) { return t.Cambios(t.Abierta(VISTA_GRUPO), false); }},
    {"DialogoCambiosHorarios", Materias,
     [](CodigosLargosEnTodo& t) { return t.Cambios(t.Abierta(VISTA_GRUPO), true); }},
    {"Asistente", Todos, [](CodigosLargosEnTodo& t) { return t.Asistente(t.Abierta(VISTA_GRUPOS)); }},
    {"Incidencias", Todos,
     [](CodigosLargosEnTodo& t) {
       t.Abierta(VISTA_GRUPOS);
       return t.Incidencias();
     }},
    {"VardesGenDiagnose", Todos, [](CodigosLargosEnTodo& t) { return t.Diagnostico(); }},
    {"VardesGenSinColocar", Todos, [](CodigosLargosEnTodo& t) { return t.Informe(false); }},
    {"VardesGenJson", Todos, [](CodigosLargosEnTodo& t) { return t.Informe(true); }},
    {"CabecerasVistaGrupos", Grupos,
     [](CodigosLargosEnTodo& t) { return t.Cabeceras(t.Abierta(VISTA_GRUPOS), VISTA_GRUPOS); }},
    {"CabecerasVistaAulas", Aulas,
     [](CodigosLargosEnTodo& t) { return t.Cabeceras(t.Abierta(VISTA_AULAS), VISTA_AULAS); }},
    {"PortapapelesGrupos", Materias | Profes | Grupos,
     [](CodigosLargosEnTodo& t) { return t.Copiar(t.Abierta(VISTA_GRUPOS)); }},
    {"PortapapelesUnGrupo", Materias | Profes, [](CodigosLargosEnTodo& t) { return t.Copiar(t.Abierta(VISTA_GRUPO)); }},
    {"PortapapelesProfesores", Materias | Grupos | Profes,
     [](CodigosLargosEnTodo& t) { return t.Copiar(t.Abierta(VISTA_PROFES)); }},
    {"PortapapelesAulas", Todos, [](CodigosLargosEnTodo& t) { return t.Copiar(t.Abierta(VISTA_AULAS)); }},
};
INSTANTIATE_TEST_SUITE_P(Caminos, CodigosLargosEnTodo, ::testing::ValuesIn(CAMINOS),
                         [](const ::testing::TestParamInfo<Camino>& i) { return std::string(i.param.nombre); });

}  // namespace
}  // namespace vardes::ui::prueba
