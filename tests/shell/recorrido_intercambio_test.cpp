// A school's year as the user takes it round, in the main window and with
// the real transfer tools (their choices in an answers file that a wrapper on
// the search path adds): import from the school-administration system,
// teachers given to the lines in the data grid, a full generation run, export
// back through the tool, and the exchange folder imported again. A Yedra
// school of seven periods a day with a half-hour recess and its guard, and a
// XADE school.
#if defined(TRANSVARDESYEDRA) && defined(TRANSVARDESXADECSV)
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <algorithm>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <set>

#include "core/archivo_datos.h"
#include "core/configuracion.h"
#include "core/sesion_archivos.h"
#include "entry/ui/form_para_gen.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/panel_pref.h"
#include "entry/ui/rejilla_datos.h"
#include "exchange/ui/asistente_fundir.h"
#include "exchange/ui/asistente_transformador.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "solution/ui/marco_soluc.h"
#include "solution/ui/rejilla_horario.h"
#include "tests/entry/ui/prueba_rejilla.h"
#include "tests/exchange/tablas_prueba.h"
#include "tests/shell/prueba_escuela.h"
#include "tests/shell/prueba_generacion.h"
#include "tests/support/temp_dir.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

class RecorridoIntercambio : public VentanaGeneracion {
 protected:
  void SetUp() override {
    VentanaGeneracion::SetUp();
    pathAnterior_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.path().string() + ":" + pathAnterior_).c_str(), 1);
    fs::create_directories(raiz / "VTEMP");
    for (const auto& [nombre, real] :
         {std::pair{"transvardesyedra", TRANSVARDESYEDRA}, std::pair{"transvardesxadecsv", TRANSVARDESXADECSV}}) {
      std::ofstream(bin / nombre) << "#!/bin/sh\nexec '" << real << "' \"$@\" --respuestas '"
                                  << (raiz / "respuestas.ini").string() << "' >>'"
                                  << (raiz / "herramientas.txt").string() << "' 2>&1\n";
      fs::permissions(bin / nombre, fs::perms::owner_all);
    }
    dialogos->alEjecutar = [this](QDialog* d) {
      if (auto* p = dynamic_cast<TFormParaGen*>(d)) {
        ofrecida = {p->findChild<QSpinBox*>("EdDias")->value(), p->findChild<QSpinBox*>("EdHoras")->value()};
        Capturar(p, "parametros_al_importar.png");
        p->findChild<QCheckBox*>("CBMediasHoras")->setChecked(mediasHoras);
        if (dias) p->findChild<QSpinBox*>("EdDias")->setValue(dias);
        p->findChild<QPushButton*>("BOK")->click();
        return p->result();
      }
      if (auto* a = dynamic_cast<intercambio::ui::AsistenteTransformador*>(d)) return Transferir(*a);
      if (auto* f = qobject_cast<TFormGenerar*>(d)) GenerarYSalir(*f);
      return static_cast<int>(QDialog::Rejected);
    };
  }
  void TearDown() override {
    VentanaGeneracion::TearDown();
    setenv("PATH", pathAnterior_.c_str(), 1);
  }

  // The item `sistema` chosen and carried out; the wizard's answer awaited.
  int Transferir(intercambio::ui::AsistenteTransformador& a) {
    for (QAbstractButton* b : a.Elementos->buttons())
      if (b->text() == QString::fromUtf8(sistema)) b->setChecked(true);
    a.show();
    a.BSiguiente->click();
    QElapsedTimer t;
    t.start();
    while (a.isVisible() && t.elapsed() < 60000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(a.isVisible()) << sistema;
    respuestas.push_back(a.Respuesta());
    return a.result();
  }

  // With VARDES_CAPTURA_DIR set (under Xvfb), the window shown and saved
  // there once.
  void Capturar(QWidget* w, const char* nombre) {
    const QString carpeta = qEnvironmentVariable("VARDES_CAPTURA_DIR");
    if (carpeta.isEmpty() || capturadas_.count(nombre)) return;
    capturadas_.insert(nombre);
    w->show();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 800) QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(w->winId()).save(carpeta + "/" + nombre));
  }
  TMarcoDatos* Marco() { return qobject_cast<TMarcoDatos*>(ventana->MarcoDatos.data()); }
  // Writes `valor` into field `campo` of row `fila` of the lines grid, as the
  // user types it.
  void Escribir(int fila, const std::string& campo, const QString& valor) {
    EscribirEnCelda(Marco()->findChild<RejillaDatos*>("DBGridAsig"), fila, campo, valor);
  }
  // Each line gets the teacher of its subject or group (field `campo`).
  void DarProfesores(const std::string& campo, const std::map<QString, QString>& profesores) {
    Marco()->IrAPagina(PaginaDatos::Asig);
    RejillaDatos* r = Marco()->findChild<RejillaDatos*>("DBGridAsig");
    r->Modelo().Refrescar();
    for (int i = 0; i < r->Modelo().rowCount(); ++i) {
      auto p = profesores.find(r->Modelo().Texto(i, r->Modelo().ColumnaDe(campo)));
      if (p != profesores.end()) Escribir(i, "PROF", p->second);
    }
  }

  const char* sistema = "Yedra";
  bool mediasHoras = false;
  int dias = 0;  // the days set in the parameters dialog; 0 leaves those offered
  std::pair<int, int> ofrecida;
  std::vector<long> respuestas;
  test::TempDir bin;

 private:
  std::string pathAnterior_;
  std::set<std::string> capturadas_;
};

using SemanaCambiadaEnIntercambios = RecorridoIntercambio;

// The activities of each teacher's element of a Yedra result, by X_EMPLEADO.
std::map<std::string, std::vector<std::map<std::string, std::string>>> Actividades(const fs::path& xml) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_file(xml.c_str())) << xml;
  std::map<std::string, std::vector<std::map<std::string, std::string>>> r;
  for (pugi::xml_node p : doc.child("SERVICIO")
                              .child("BLOQUE_DATOS")
                              .find_child_by_attribute("grupo_datos", "seq", "HORARIOS_REGULARES")
                              .children("grupo_datos")) {
    auto& lista = r[p.find_child_by_attribute("dato", "nombre_dato", "X_EMPLEADO").text().get()];
    for (pugi::xml_node a : p.children("grupo_datos")) {
      std::map<std::string, std::string> datos;
      for (pugi::xml_node d : a.children("dato")) datos[d.attribute("nombre_dato").value()] = d.text().get();
      lista.push_back(datos);
    }
  }
  return r;
}

TEST_F(RecorridoIntercambio, EscuelaDeYedraConRecreoDeMediaHora) {
  fs::copy_file(fs::path(VARDES_FIXTURES) / "transfer" / "yedra" / "recreo.xml", raiz / "recreo.xml");
  std::ofstream(raiz / "respuestas.ini") << "[Yedra]\nArchivo=recreo.xml\n";
  TMainForm& v = Abrir();
  // Import, with half hours for the recess guard.
  mediasHoras = true;
  Accion("MImportarDatos0")->trigger();
  ASSERT_EQ(respuestas, std::vector<long>{1});
  ASSERT_EQ(v.Datos.DatosAbiertos, 1);
  EXPECT_EQ(ofrecida.second, 7);
  EXPECT_EQ(v.Datos.Horas, 7);
  EXPECT_STREQ(v.Config.TextosHoras[6].Etiqueta, "Recreo");
  EXPECT_STREQ(v.Config.TextosHoras[2].Etiqueta, text::utf8ToCp1252("2ª hora").c_str());
  // Teachers for the lines, and the guard of the recess: half an hour.
  const QString nunez = QString::fromUtf8("NÚÑEZIBÁÑE"), gomez = QString::fromUtf8("GPÍ");
  DarProfesores("ASIG", {{"MATEMATICA", nunez}, {"LENGUACAST", gomez}, {"EDUFISICAA", "SOB"}, {"TECNOLOGIA", gomez}});
  Accion("MInsertar")->trigger();
  const int guardia = Marco()->findChild<RejillaDatos*>("DBGridAsig")->currentIndex().row();
  Escribir(guardia, "ASIG", "GUARDIAREC");
  Escribir(guardia, "PROF", "SOB");
  Escribir(guardia, "NHORAS", QString::fromUtf8("½"));
  Escribir(guardia, "SESI", QString::fromUtf8("½"));
  ASSERT_TRUE(Accion("MPonerTodas")->isEnabled());
  Accion("MPonerTodas")->trigger();
  ASSERT_EQ(NoColocadas(), 0);
  EXPECT_EQ(v.Datos.MediasHoras, 1);

  // Export through the tool: one activity per hour a session books, in the
  // Yedra period that holds it, with that period's own times.
  sistema = "Yedra";
  Accion("MExportar")->trigger();
  ASSERT_EQ(respuestas.size(), 2u);
  EXPECT_EQ(respuestas[1], 1);
  const std::map<std::string, std::pair<std::string, std::string>> tramos{
      {"TR1", {"480", "540"}}, {"TR2", {"540", "600"}}, {"TR3", {"600", "660"}}, {"TRREC", {"660", "690"}},
      {"TR4", {"690", "750"}}, {"TR5", {"750", "810"}}, {"TR6", {"810", "870"}}};
  const auto actividades = Actividades(raiz / "ResultadoVardesrecreo.xml");
  std::size_t total = 0;
  for (const auto& [empleado, lista] : actividades)
    for (const auto& a : lista) {
      ++total;
      ASSERT_TRUE(tramos.count(a.at("X_TRAMO"))) << empleado << " " << a.at("X_TRAMO");
      EXPECT_EQ(std::make_pair(a.at("N_HORINI"), a.at("N_HORFIN")), tramos.at(a.at("X_TRAMO"))) << a.at("X_TRAMO");
    }
  // 4 + 4 + 4 hours of Matemáticas, 4 + 4 of Lengua, 2 + 2 of Educación
  // Física, 3 of Tecnología, and the guard.
  EXPECT_EQ(total, 28u);
  EXPECT_EQ(actividades.at("9103").size(), 5u);

  // The exchange folder imported again: the same week and hour rows.
  dialogos->respuestas = {Respuesta::No};  // not saved
  sistema = "Archivos de intercambio VardeWin";
  mediasHoras = false;
  Accion("MImportarDatos0")->trigger();
  ASSERT_EQ(v.Datos.DatosAbiertos, 1);
  EXPECT_EQ(ofrecida.second, 7);
  EXPECT_STREQ(v.Config.TextosHoras[2].Etiqueta, text::utf8ToCp1252("2ª hora").c_str());
  EXPECT_STREQ(v.Config.TextosHoras[2].Inicio, "09:00");
  EXPECT_STREQ(v.Config.TextosHoras[6].Etiqueta, "Recreo");
  std::map<std::string, std::string> etiquetas;  // CODDIHO -> TEXTOHOR
  dbf::Table t(raiz / "VTEMP" / "DIASHORAST.DBF");
  for (t.first(); !t.eof(); t.next()) etiquetas[t.row().asString("CODDIHO")] = t.row().asString("TEXTOHOR");
  EXPECT_EQ(etiquetas["TRGUA"], "Guardia de recr");
  EXPECT_EQ(etiquetas["TRREC"], "Recreo");
}

// A XADE school after a Yedra one in the same exchange folder: nothing of
// the Yedra school's week reaches it; its lines get teachers by group, and its
// timetable goes back to XADE as HORARIO.CSV, one line per class hour of each
// session with a teacher.
TEST_F(RecorridoIntercambio, EscuelaDeXadeTrasUnaDeYedra) {
  fs::copy_file(fs::path(VARDES_FIXTURES) / "transfer" / "yedra" / "recreo.xml", raiz / "recreo.xml");
  std::ofstream(raiz / "respuestas.ini") << "[Yedra]\nArchivo=recreo.xml\n";
  TMainForm& v = Abrir();
  Accion("MImportarDatos0")->trigger();
  ASSERT_EQ(v.Datos.Horas, 7);

  fs::copy(fs::path(VARDES_FIXTURES) / "transfer" / "xade", raiz / "csv");
  std::ofstream(raiz / "respuestas.ini")
      << "[Xade]\nCarpeta=csv\nConvocatoria=2024\n[Niveles]\n30001=M,ESO,1\n30002=M,ESO,2\n30003=T,BAC,1\n";
  sistema = "Xade";
  dialogos->respuestas = {Respuesta::No};  // not saved
  Accion("MImportarDatos0")->trigger();
  ASSERT_EQ(respuestas, (std::vector<long>{1, 1}));
  ASSERT_EQ(v.Datos.DatosAbiertos, 1);
  // The folder describes no week: a new data set's is offered, not the
  // Yedra school's in memory.
  EXPECT_EQ(ofrecida, std::make_pair(5, 6));
  EXPECT_FALSE(fs::exists(raiz / "VTEMP" / "DIASHORAST.DBF"));
  // The hour rows are the defaults, not the Yedra school's.
  EXPECT_STREQ(v.Config.TextosHoras[6].Etiqueta, "4");
  EXPECT_STREQ(v.Config.TextosHoras[6].Inicio, "04:00");
  DarProfesores("GRUP", {{"ESO1A", "GARCALPEZA"}, {"ESO1B", "GPA"}, {"ESO2A", "GPA1"}});
  Accion("MPonerTodas")->trigger();
  ASSERT_EQ(NoColocadas(), 0);

  // Back to XADE: the lines of the sessions with a teacher; those without
  // are named, not written.
  int horasConProfesor = 0;
  for (int i = 0; i <= v.Datos.UltimaSesion; ++i) {
    const TSesion& x = v.Datos.ListaSesiones[i];
    if (SesionReal(x) && x.Inicio >= 0 && ProfeSesion(x) < v.Datos.NumProfes) horasConProfesor += x.Duracion / 2;
  }
  ASSERT_GT(horasConProfesor, 0);
  dialogos->respuestas = {Respuesta::Si};  // the sessions of 1º Bacharelato have no teacher: go on
  Accion("MExportar")->trigger();
  ASSERT_EQ(respuestas.size(), 3u);
  EXPECT_EQ(respuestas[2], 1);
  const std::string csv = test::readFileBytes(raiz / "csv" / "HORARIO.CSV");
  EXPECT_EQ(static_cast<int>(std::count(csv.begin(), csv.end(), '\n')), horasConProfesor);
  // Every line has its day, time, group, subject and teacher.
  for (std::size_t i = 0, fin; (fin = csv.find("\r\n", i)) != std::string::npos; i = fin + 2) {
    const std::string linea = csv.substr(i, fin - i);
    for (int campo = 1, desde = 0; campo <= 5; ++campo) {
      desde = static_cast<int>(linea.find("\",\"", static_cast<std::size_t>(desde))) + 3;
      EXPECT_NE(linea[static_cast<std::size_t>(desde)], '"') << linea << " " << campo;
    }
  }

  // The exchange folder imported again.
  dialogos->respuestas = {Respuesta::No};
  sistema = "Archivos de intercambio VardeWin";
  const int lineas = v.Datos.NumAsig;
  Accion("MImportarDatos0")->trigger();
  EXPECT_EQ(v.Datos.NumAsig, lineas);
  EXPECT_FALSE(fs::exists(raiz / "VTEMP" / "PERIODOS.DBF"));
}

// A school whose Monday is deleted in the window after its timetable is
// made ("Parámetros generales", "Cambiar la estructura del horario"), taken
// back to Yedra and to XADE through the tools: every class hour on the
// weekday its day is (Tuesday first), none on Monday, as many each day as the
// timetable has.
TEST_F(SemanaCambiadaEnIntercambios, EscuelaSinLunesLlegaASusArchivosEnSusDias) {
  const struct {
    const char* sistema;
    std::string respuestas;
    std::map<QString, QString> profesores;  // by group
  } casos[] = {
      {"Yedra",
       "[Yedra]\nArchivo=recreo.xml\n",
       {{QString::fromUtf8("1ºESOA"), QString::fromUtf8("NÚÑEZIBÁÑE")},
        {QString::fromUtf8("1ºESOB"), QString::fromUtf8("GPÍ")},
        {QString::fromUtf8("2ºESOA"), "SOB"}}},
      {"Xade",
       "[Xade]\nCarpeta=csv\nConvocatoria=2024\n[Niveles]\n30001=M,ESO,1\n30002=M,ESO,2\n30003=T,BAC,1\n",
       {{"ESO1A", "GARCALPEZA"}, {"ESO1B", "GPA"}, {"ESO2A", "GPA1"}, {"BAC1A", "GPA1"}}},
  };
  fs::copy_file(fs::path(VARDES_FIXTURES) / "transfer" / "yedra" / "recreo.xml", raiz / "recreo.xml");
  fs::copy(fs::path(VARDES_FIXTURES) / "transfer" / "xade", raiz / "csv");
  const auto deSiempre = dialogos->alEjecutar;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.sistema);
    dialogos->alEjecutar = deSiempre;
    respuestas.clear();
    std::ofstream(raiz / "respuestas.ini") << c.respuestas;
    sistema = c.sistema;
    TMainForm& v = Abrir();
    Accion("MImportarDatos0")->trigger();
    ASSERT_EQ(respuestas, std::vector<long>{1});
    DarProfesores("GRUP", c.profesores);
    Accion("MPonerTodas")->trigger();
    ASSERT_EQ(NoColocadas(), 0);
    // Monday goes, with its classes.
    dialogos->alEjecutar = EdicionEstructura(true, false, 1);
    Accion("MParametrosGenerales")->trigger();
    ASSERT_EQ(v.Datos.Dias, 4);
    ASSERT_EQ(text::fieldView(v.Config.NombresDias[0]), "Martes");
    // The class hours of each weekday (2 Tuesday .. 5 Friday), with a teacher.
    std::map<int, int> horas;
    for (int i = 0; i <= v.Datos.UltimaSesion; ++i) {
      const TSesion& x = v.Datos.ListaSesiones[i];
      if (SesionReal(x) && x.Inicio >= 0 && ProfeSesion(x) < v.Datos.NumProfes)
        horas[x.Inicio / v.Datos.CeldasDia() + 2] += x.Duracion / 2;
    }
    ASSERT_EQ(horas.size(), 4u);
    ASSERT_EQ(horas.begin()->first, 2);
    dialogos->alEjecutar = deSiempre;
    dialogos->respuestas = {Respuesta::Si};
    Accion("MExportar")->trigger();
    ASSERT_EQ(respuestas.size(), 2u);
    EXPECT_EQ(respuestas[1], 1);
    std::map<int, int> escritas;
    if (std::string(c.sistema) == "Yedra") {
      for (const auto& [empleado, lista] : Actividades(raiz / "ResultadoVardesrecreo.xml"))
        for (const auto& a : lista) ++escritas[std::stoi(a.at("N_DIASEMANA"))];
    } else {
      const std::map<std::string, int> diaSemana{
          {"Luns", 1}, {"Martes", 2}, {"M\xE9rcores", 3}, {"Xoves", 4}, {"Venres", 5}};
      const std::string csv = test::readFileBytes(raiz / "csv" / "HORARIO.CSV");
      for (std::size_t i = 0, fin; (fin = csv.find("\r\n", i)) != std::string::npos; i = fin + 2) {
        const std::size_t a = csv.find("\",\"", i) + 3;
        ++escritas[diaSemana.at(csv.substr(a, csv.find('"', a) - a))];
      }
    }
    EXPECT_EQ(escritas, horas);
    dialogos->respuestas = {Respuesta::No};  // not saved
    ventana.reset();
  }
}

// The week a data set's settings file gives its file: day names, and hours
// from `primera` ("08:00") on, one an hour.
void SemanaDelArchivo(const fs::path& dat, const std::vector<const char*>& dias, int primera = -1,
                      const std::vector<uint8_t>& diasSemana = {}) {
  Configuracion c;
  for (std::size_t d = 0; d < dias.size(); ++d) text::copyToField(c.NombresDias[d], text::utf8ToCp1252(dias[d]));
  for (std::size_t d = 0; d < diasSemana.size() && d < 7; ++d) c.DiasSemana[d] = diasSemana[d];
  for (int h = 0; primera >= 0 && h < 20; ++h) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d:00", (primera + h) % 24);
    text::copyToField(c.TextosHoras[2 * h].Inicio, b);
    c.TextosHoras[2 * h].LonInicio = 5;
  }
  ASSERT_TRUE(SalvarConfig(c, 2, RutaConfigDatos(dat)));
}

// The import from the exchange folder offers a new data set's week when the
// folder describes none, not the week of the school open before it (four
// days from Tuesday, nine hours, a break after the third).
TEST_F(SemanaCambiadaEnIntercambios, LaImportacionOfreceLaSemanaDeUnConjuntoNuevo) {
  auto m = EscuelaColocada(9, 4);
  m->Cortes[0] = 3;
  ASSERT_TRUE(EscribirArchivoDatos(*m, raiz / "SINLUNES.DAT"));
  SemanaDelArchivo(raiz / "SINLUNES.DAT", {"MARTES", "MIERCOLES", "JUEVES", "VIERNES"});
  AbrirConDatos(raiz / "SINLUNES.DAT");
  TMainForm& v = *ventana;
  ASSERT_EQ(v.Datos.Dias, 4);
  test::EscribirTablaPrueba(raiz / "VTEMP", "PROFT.DBF", test::CamposProft(), {{{"ABREV", "P1"}}});
  sistema = "Archivos de intercambio VardeWin";
  dialogos->respuestas = {Respuesta::No};  // not saved
  Accion("MImportarDatos")->trigger();
  ASSERT_EQ(v.Datos.NumProfes, 1);
  EXPECT_EQ(ofrecida, std::make_pair(5, 6));
  EXPECT_EQ(v.Datos.Dias, 5);
  EXPECT_EQ(v.Datos.Cortes[0], 0);
  EXPECT_EQ(text::fieldView(v.Config.NombresDias[0]), "Lunes");
}

// Before the export writes anything, the classes on a day that is no day of
// the week (one put between Tuesday and Thursday, after Wednesday went) are
// named: No leaves the exchange folder as it was; Sí exports the others on
// their weekdays and those as not placed.
TEST_F(SemanaCambiadaEnIntercambios, LaExportacionNombraLasClasesSinSitio) {
  auto m = EscuelaColocada(6, 4);
  ASSERT_TRUE(EscribirArchivoDatos(*m, raiz / "PROPIO.DAT"));
  SemanaDelArchivo(raiz / "PROPIO.DAT", {"MARTES", "Día B", "JUEVES", "VIERNES"}, -1, {2, DIA_SIN_SEMANA, 4, 5});
  AbrirConDatos(raiz / "PROPIO.DAT");
  TMainForm& v = *ventana;
  std::map<int, int> porDia;  // placed sessions of each day
  for (int i = 0; i <= v.Datos.UltimaSesion; ++i)
    if (SesionReal(v.Datos.ListaSesiones[i]) && v.Datos.ListaSesiones[i].Inicio >= 0)
      ++porDia[v.Datos.ListaSesiones[i].Inicio / v.Datos.CeldasDia()];
  ASSERT_GT(porDia[1], 0);
  ASSERT_TRUE(Accion("MExportar")->isEnabled());
  dialogos->cajas.clear();
  dialogos->respuestas = {Respuesta::No};
  Accion("MExportar")->trigger();
  ASSERT_EQ(dialogos->cajas.size(), 1u);
  const QString pregunta = dialogos->cajas[0].texto;
  EXPECT_TRUE(pregunta.startsWith(QString::number(porDia[1]) + " sesiones colocadas no tienen sitio"))
      << pregunta.toStdString();
  EXPECT_TRUE(pregunta.contains(QString::fromUtf8("(Día B, hora "))) << pregunta.toStdString();
  EXPECT_TRUE(pregunta.contains(QString::fromUtf8("«Día B» no es ningún día de la semana"))) << pregunta.toStdString();
  EXPECT_FALSE(fs::exists(raiz / "VTEMP" / "SOLUC.DBF"));
  EXPECT_FALSE(fs::exists(raiz / "prog" / "Export"));

  sistema = "Archivos de intercambio VardeWin";
  dialogos->respuestas = {Respuesta::Si};
  Accion("MExportar")->trigger();
  std::map<int, int> escritas;
  dbf::Table t(raiz / "VTEMP" / "SOLUC.DBF");
  for (t.first(); !t.eof(); t.next()) ++escritas[static_cast<int>(t.row().asInt("DIA"))];
  EXPECT_EQ(escritas, (std::map<int, int>{{0, porDia[1]}, {2, porDia[0]}, {4, porDia[2]}, {5, porDia[3]}}));
}

// The merge wizard `d` with both files chosen (the dialog's answers), on its
// second step; null for another dialog.
intercambio::ui::TFormAsistenteFundirHorarios* PasoDos(QDialog* d) {
  auto* a = dynamic_cast<intercambio::ui::TFormAsistenteFundirHorarios*>(d);
  if (!a) return nullptr;
  a->BHorario1->click();
  a->BHorario2->click();
  a->BSiguiente->click();
  return a;
}

// "Combinar horarios" in the window: the wizard shows each file's days and
// the merged week's; the merged data set has each set's classes on their own
// weekdays, the days and hour rows of the files (what differs named), its
// name beside the files merged, and the next save writes those settings with
// it.
TEST_F(SemanaCambiadaEnIntercambios, CombinarEnLaVentana) {
  const fs::path horarios = raiz / "horarios";
  fs::create_directories(horarios);
  std::vector<fs::path> archivos;
  for (const char* abrev : {"P1", "P2"}) {
    auto m = NuevoModelo();
    m->Dias = abrev[1] == '1' ? 5 : 4;
    TRecurso& p = m->ListaProfes[0];
    p.Id = 0;
    text::copyToField(p.Abrev, abrev);
    m->NumProfes = 1;
    TAsig& a = m->ListaAsig[0];
    a.Id = 0;
    text::copyToField(a.Asig, "MAT");
    text::copyToField(a.Prof, abrev);
    text::copyToField(a.NHoras, "1");
    text::copyToField(a.Sesi, "1");
    m->NumAsig = 1;
    TSesion& x = m->ListaSesiones[0];
    x.IndAsig = x.IndProfe = x.Siguiente = 0;
    x.Duracion = 2;
    x.Inicio = 0;  // the first hour of the set's first day
    archivos.push_back(horarios / (std::string(abrev) + ".dat"));
    ASSERT_TRUE(EscribirArchivoDatos(*m, archivos.back()));
  }
  SemanaDelArchivo(archivos[0], {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES"}, 8);
  SemanaDelArchivo(archivos[1], {"MARTES", "MIERCOLES", "JUEVES", "VIERNES"}, 8);
  {
    Configuracion c;
    LeerConfig(c, 2, RutaConfigDatos(archivos[1]), {});
    text::copyToField(c.TextosHoras[2].Inicio, "09:15");
    ASSERT_TRUE(SalvarConfig(c, 2, RutaConfigDatos(archivos[1])));
  }
  TMainForm& v = Abrir();
  dialogos->archivosAbrir = {QString::fromStdString(archivos[0].string()),
                             QString::fromStdString(archivos[1].string())};
  QStringList vistos;
  dialogos->alEjecutar = [&](QDialog* d) {
    auto* a = PasoDos(d);
    if (!a) return static_cast<int>(QDialog::Rejected);
    vistos = {a->LDias1->text(), a->LDias2->text(), a->LComDias->text(), a->EdCom2->text()};
    a->BSiguiente->click();
    return a->result();
  };
  dialogos->cajas.clear();
  Accion("MAsistenteCombinarHorarios1")->trigger();
  EXPECT_EQ(vistos, (QStringList{"LUNES a VIERNES", "MARTES a VIERNES", "LUNES a VIERNES", "1"}));
  ASSERT_EQ(v.Datos.DatosAbiertos, 1);
  EXPECT_EQ(v.Datos.Dias, 5);
  EXPECT_EQ(v.Datos.ListaSesiones[0].Inicio, 0);
  EXPECT_EQ(v.Datos.ListaSesiones[1].Inicio, v.Datos.CeldasDia());  // Tuesday, the first hour
  EXPECT_EQ(text::fieldView(v.Config.NombresDias[1]), "MARTES");
  EXPECT_EQ(text::fieldView(v.Config.TextosHoras[0].Inicio), "08:00");
  ASSERT_FALSE(dialogos->cajas.empty());
  EXPECT_TRUE(dialogos->cajas.back().texto.contains(QString::fromUtf8("Hora 2 del horario combinado: «2» 09:00")))
      << dialogos->cajas.back().texto.toStdString();
  EXPECT_EQ(v.Sesion->ArchivoDatos(), horarios / "anonimo.dat");
  // Saved under a name: its settings file has the merged week.
  dialogos->archivosGuardar = {QString::fromStdString((horarios / "JUNTOS.DAT").string())};
  dialogos->respuestas = {Respuesta::Si};  // "distinct from ANONIMO": Salvar
  Accion("MSalvarDatos")->trigger();
  ASSERT_TRUE(fs::exists(horarios / "JUNTOS.DAT"));
  Configuracion guardada;
  LeerConfig(guardada, 2, RutaConfigDatos(horarios / "JUNTOS.DAT"), {});
  EXPECT_EQ(text::fieldView(guardada.NombresDias[1]), "MARTES");
  EXPECT_EQ(text::fieldView(guardada.TextosHoras[2].Inicio), "09:00");
}

// "Combinar horarios" of two files whose hours do not coincide by the clock
// (Monday to Friday, seven hours from 08:30; Tuesday to Friday, eleven hours
// from 07:00): the second step shows each day by the clock and says that the
// starts put hours out of time; "Siguiente" names each such hour and asks:
// "No" stays on the step with nothing merged, "Sí" merges.
TEST_F(SemanaCambiadaEnIntercambios, CombinarConHorasQueNoCoincidenPregunta) {
  const fs::path horarios = raiz / "horarios";
  fs::create_directories(horarios);
  const struct {
    const char* abrev;
    int dias, horas;
    std::vector<const char*> nombres, inicios;
  } conjuntos[] = {
      {"P1",
       5,
       7,
       {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES"},
       {"08:30", "09:30", "10:30", "11:30", "12:00", "13:00", "14:00"}},
      {"P2",
       4,
       11,
       {"MARTES", "MIERCOLES", "JUEVES", "VIERNES"},
       {"07:00", "08:00", "09:00", "10:00", "11:00", "12:00", "13:00", "14:00", "15:00", "16:00", "17:00"}},
  };
  std::vector<fs::path> archivos;
  for (const auto& k : conjuntos) {
    auto m = EscuelaColocada(k.horas, k.dias);
    archivos.push_back(horarios / (std::string(k.abrev) + ".dat"));
    ASSERT_TRUE(EscribirArchivoDatos(*m, archivos.back()));
    Configuracion c;
    for (std::size_t d = 0; d < k.nombres.size(); ++d) text::copyToField(c.NombresDias[d], k.nombres[d]);
    for (std::size_t h = 0; h < k.inicios.size(); ++h) {
      text::copyToField(c.TextosHoras[2 * h].Inicio, k.inicios[h]);
      c.TextosHoras[2 * h].LonInicio = 5;
    }
    ASSERT_TRUE(SalvarConfig(c, 2, RutaConfigDatos(archivos.back())));
  }
  TMainForm& v = Abrir();
  dialogos->archivosAbrir = {QString::fromStdString(archivos[0].string()),
                             QString::fromStdString(archivos[1].string())};
  QStringList vistos;
  int pasoTrasNo = 0;
  std::size_t cajasTrasNo = 0;
  dialogos->alEjecutar = [&](QDialog* d) {
    auto* a = PasoDos(d);
    if (!a) return static_cast<int>(QDialog::Rejected);
    vistos = {a->LReloj1->text(), a->LReloj2->text(), a->EdCom2->text(), a->LAvisoHoras->text()};
    dialogos->cajas.clear();
    dialogos->respuestas = {Respuesta::No};
    a->BSiguiente->click();
    pasoTrasNo = a->PasoActual;
    cajasTrasNo = dialogos->cajas.size();
    dialogos->respuestas = {Respuesta::Si};
    a->BSiguiente->click();
    return a->result();
  };
  Accion("MAsistenteCombinarHorarios1")->trigger();
  ASSERT_EQ(vistos.size(), 4);
  EXPECT_EQ(vistos[0], "08:30 a 15:00");
  EXPECT_EQ(vistos[1], "07:00 a 18:00");
  EXPECT_EQ(vistos[2], "8");
  EXPECT_TRUE(vistos[3].startsWith("Las horas no coinciden: con estos comienzos, 8 horas")) << vistos[3].toStdString();
  // "No": asked once, still on the second step, nothing merged.
  EXPECT_EQ(pasoTrasNo, 2);
  ASSERT_EQ(cajasTrasNo, 1u);
  const QString pregunta = dialogos->cajas.front().texto;
  EXPECT_TRUE(pregunta.contains(QString::fromUtf8(
      "Hora 9 del horario combinado (08:00 a 09:00 en P2.dat): a la misma hora del día que la hora 1 (08:30 a 09:30) "
      "de P1.dat.")))
      << pregunta.toStdString();
  EXPECT_TRUE(pregunta.endsWith(QString::fromUtf8("¿Combinar de todos modos?")));
  // "Sí": merged.
  ASSERT_EQ(v.Datos.DatosAbiertos, 1);
  EXPECT_EQ(v.Datos.Horas, 18);
  EXPECT_EQ(v.Sesion->ArchivoDatos(), horarios / "anonimo.dat");
}

// A XADE school exported back with no class hour XADE can take (nothing
// placed; every session placed but none with a teacher): the tool refuses
// and says why, never "Proceso finalizado", the wizard gets -1 and the
// school's HORARIO.CSV stays as it was.
TEST_F(RecorridoIntercambio, EscuelaDeXadeSinHorasQueEscribirNoCambiaSuHorario) {
  fs::copy(fs::path(VARDES_FIXTURES) / "transfer" / "xade", raiz / "csv");
  std::ofstream(raiz / "respuestas.ini")
      << "[Xade]\nCarpeta=csv\nConvocatoria=2024\n[Niveles]\n30001=M,ESO,1\n30002=M,ESO,2\n30003=T,BAC,1\n";
  sistema = "Xade";
  const struct {
    const char* que;
    bool generar;
    const char* motivo;
  } casos[] = {
      {"nothing placed", false, "SOLUC.DBF no tiene ninguna sesión colocada."},
      {"placed without teachers", true, "sin profesor"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    respuestas.clear();
    TMainForm& v = Abrir();
    Accion("MImportarDatos0")->trigger();
    ASSERT_EQ(respuestas, std::vector<long>{1});
    ASSERT_EQ(v.Datos.DatosAbiertos, 1);
    if (c.generar) {
      Accion("MPonerTodas")->trigger();
      ASSERT_EQ(NoColocadas(), 0);
    }
    const std::string anterior = "\"1\",\"Luns\",\"08:00\",\"1ºESO-A\",\"MAT1\",\"GPA\",\"\"\r\n";
    test::writeFileBytes(raiz / "csv" / "HORARIO.CSV", anterior);
    fs::remove(raiz / "herramientas.txt");
    dialogos->respuestas = {Respuesta::Si};  // sessions without a teacher: go on
    Accion("MExportar")->trigger();
    ASSERT_EQ(respuestas.size(), 2u);
    EXPECT_EQ(respuestas[1], -1);
    EXPECT_EQ(test::readFileBytes(raiz / "csv" / "HORARIO.CSV"), anterior);
    const std::string dicho = test::readFileBytes(raiz / "herramientas.txt");
    EXPECT_NE(dicho.find("No se ha escrito «HORARIO.CSV»"), std::string::npos) << dicho;
    EXPECT_NE(dicho.find(c.motivo), std::string::npos) << dicho;
    EXPECT_EQ(dicho.find("Proceso finalizado"), std::string::npos) << dicho;
    EXPECT_EQ(dicho.find("PROFT.DBF"), std::string::npos) << dicho;
    dialogos->respuestas = {Respuesta::No};  // not saved
    ventana.reset();
  }
}

// A school of six days of nine 55-minute periods with a 30-minute recess
// after the third, and its guard, imported from Yedra on each road that
// reaches the generator: through the wizard, which starts the tool (without
// and with half hours), and from the exchange folder the tool left when run
// on its own, generated in the window or without it. The recess is closed to
// the groups' classes from the import on; no class is placed there, none goes
// back to Yedra in the recess, the guard does; imported again, the recess is
// closed again.
TEST_F(RecorridoIntercambio, RecreoImportado) {
  struct Camino {
    const char* nombre;
    bool herramientaSola;  // the tool run on its own, then the exchange folder imported
    bool mediasHoras;      // with half hours, and a half-hour recess guard
    bool sinVentana;       // generated by vardes-gen
  };
  const Camino caminos[] = {
      {"asistente, ventana", false, false, false},
      {"asistente, medias horas y guardia", false, true, false},
      {"herramienta sola, sin ventana", true, false, true},
  };
  const fs::path xml = raiz / "recreo_nueve_tramos.xml";
  fs::copy_file(fs::path(VARDES_FIXTURES) / "transfer" / "yedra" / "recreo_nueve_tramos.xml", xml);
  std::ofstream(raiz / "respuestas.ini") << "[Yedra]\nArchivo=recreo_nueve_tramos.xml\n";
  const int recreo = 3;  // the recess is the fourth hour of the day: half-hour rows 6 and 7
  auto u = [](const char* t) { return QString::fromUtf8(t); };
  const std::map<QString, QString> profesores = {{u("GEOGRAFÍAG"), "ANA"},           {u("GEOGRAFÍA"), "ANAB"},
                                                 {u("BIOLOGÍABI"), "ANABELLOPE"},    {u("BIOLOGÍA"), u("GPÍ")},
                                                 {u("MATEMÁTICA"), u("NÚÑEZIBÁÑE")}, {u("MATEMÁTIC2"), "SOB"}};
  for (const Camino& c : caminos) {
    SCOPED_TRACE(c.nombre);
    fs::remove_all(raiz / "VTEMP");
    fs::create_directories(raiz / "VTEMP");
    respuestas.clear();
    dialogos->cajas.clear();
    TMainForm& v = Abrir();
    // Import with six days.
    dias = 6;
    mediasHoras = c.mediasHoras;
    if (c.herramientaSola) {
      const std::string orden = "VARDES_ROOT='" + raiz.path().string() + "' '" + TRANSVARDESYEDRA +
                                "' exportar --respuestas '" + (raiz / "respuestas.ini").string() + "' > /dev/null";
      ASSERT_EQ(std::system(orden.c_str()), 0);
      sistema = "Archivos de intercambio VardeWin";
    } else {
      sistema = "Yedra";
    }
    Accion("MImportarDatos0")->trigger();
    if (!c.herramientaSola) {
      ASSERT_EQ(respuestas, std::vector<long>{1});
    }
    ASSERT_EQ(v.Datos.DatosAbiertos, 1);
    ASSERT_EQ(v.Datos.Dias, 6);
    ASSERT_EQ(v.Datos.Horas, 10);
    // The recess is named, and closed in every group's week; the class
    // periods around it stay open.
    auto recreoCerrado = [&](const char* momento) {
      SCOPED_TRACE(momento);
      bool dicho = false;
      for (const auto& caja : dialogos->cajas)
        dicho = dicho || (caja.texto.contains("recreo") && caja.texto.contains(u("4 («Recreo»)")));
      EXPECT_TRUE(dicho);
      ASSERT_EQ(v.Datos.NumGrupos, 3);
      for (int g = 0; g < v.Datos.NumGrupos; ++g)
        for (int d = 0; d < 6; ++d)
          for (int f = 0; f < v.Datos.CeldasDia(); ++f)
            EXPECT_EQ(v.Datos.ListaGrupos[g].Cuadro[d * v.Datos.CeldasDia() + f], f / 2 == recreo ? 'z' : '.')
                << "group " << g << " day " << d << " row " << f;
    };
    recreoCerrado("al importar");
    if (!qEnvironmentVariable("VARDES_CAPTURA_DIR").isEmpty()) {
      // The groups page with the first group's week beside it.
      v.resize(1280, 800);
      Marco()->IrAPagina(PaginaDatos::Grupos);
      Marco()->ActualizarPref();
    }
    Capturar(&v, "recreo_importado.png");

    // Teachers for the lines; with half hours, the guard of the recess, a line
    // without a group that may only go there.
    DarProfesores("ASIG", profesores);
    if (c.mediasHoras) {
      Accion("MInsertar")->trigger();
      const int guardia = Marco()->findChild<RejillaDatos*>("DBGridAsig")->currentIndex().row();
      Escribir(guardia, "ASIG", "GUARDIAREC");
      Escribir(guardia, "PROF", "SOB");
      Escribir(guardia, "NHORAS", u("½"));
      Escribir(guardia, "SESI", u("½"));
      // Only in the recess, typed in the preference panel beside the lines.
      Marco()->ActualizarPref();
      auto* pref = v.findChild<TFormPref*>("FormPref");
      ASSERT_NE(pref, nullptr);
      pref->SeccionActiva(SeccionPref::Asig, false);
      pref->Texto(SeccionPref::Asig)->setPlainText("z(0,3),z(4,10)");
      pref->EditPrefExit();
      EXPECT_EQ(pref->Texto(SeccionPref::Asig)->toPlainText(), "z(0,3),z(4,10)");
    }
    if (c.sinVentana) {
      const fs::path dat = datos / "RECREO.DAT", generado = datos / "GENERADO.DAT";
      dialogos->archivosGuardar.push_back(QString::fromStdString(dat.string()));
      Accion("MSalvarDatosComo")->trigger();
      ASSERT_TRUE(fs::exists(dat));
      const std::string orden = std::string("'") + VARDES_GEN_BIN + "' '" + dat.string() +
                                "' --mode PonerTodas --seed 1 --no-warnings -o '" + generado.string() + "' > /dev/null";
      ASSERT_EQ(std::system(orden.c_str()), 0);
      ASSERT_TRUE(v.AbrirArchivoDatos(generado));
    } else {
      Accion("MPonerTodas")->trigger();
    }
    ASSERT_EQ(NoColocadas(), 0);
    if (!qEnvironmentVariable("VARDES_CAPTURA_DIR").isEmpty()) {
      // The first group's week at its recess, at 1280 x 800.
      v.resize(1280, 800);
      if (auto* marco = v.findChild<TMarcoSoluc*>()) {
        marco->MostrarVista(VISTA_GRUPO);
        if (RejillaHorario* r = marco->RejillaActual()) r->IrA(1, 5);  // down to the recess
      }
    }
    Capturar(&v, "recreo_generado.png");
    // No session of a group in the recess.
    for (int i = 0; i <= v.Datos.UltimaSesion; ++i) {
      const TSesion& x = v.Datos.ListaSesiones[i];
      if (!SesionReal(x) || x.Inicio < 0 || x.IndGrupo >= VARIOS) continue;
      for (int f = x.Inicio; f < x.Inicio + x.Duracion; ++f)
        EXPECT_NE((f % v.Datos.CeldasDia()) / 2, recreo) << "session " << i << " in the recess";
    }

    // Back to Yedra: every class hour in a class period, the guard in the
    // recess.
    sistema = "Yedra";
    Accion("MExportar")->trigger();
    ASSERT_FALSE(respuestas.empty());
    EXPECT_EQ(respuestas.back(), 1);
    int clases = 0, guardias = 0;
    for (const auto& [empleado, lista] : Actividades(raiz / "ResultadoVardesrecreo_nueve_tramos.xml"))
      for (const auto& a : lista) {
        const bool enRecreo = a.at("X_TRAMO") == "TRREC" || a.at("X_TRAMO") == "TRGUA";
        if (a.at("X_UNIDAD").empty()) {
          ++guardias;
          EXPECT_TRUE(enRecreo) << a.at("X_TRAMO");
        } else {
          ++clases;
          EXPECT_FALSE(enRecreo) << empleado << " has a class in the recess";
        }
      }
    EXPECT_EQ(clases, 3 * 6 * 6);
    EXPECT_EQ(guardias, c.mediasHoras ? 1 : 0);

    // The exchange folder imported again, from the data menu: closed again.
    dialogos->cajas.clear();
    dialogos->respuestas = {Respuesta::No};  // not saved
    sistema = "Archivos de intercambio VardeWin";
    mediasHoras = false;
    Accion("MImportarDatos")->trigger();
    ASSERT_EQ(v.Datos.Horas, 10);
    recreoCerrado("importado de nuevo");
  }
}

}  // namespace
}  // namespace vardes::ui::prueba
#endif
