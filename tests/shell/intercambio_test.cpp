// The main window's import command end to end: the wizard's first item, the
// exchange tables read into a new data set, and a refused import that leaves
// the data set as it was.
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <functional>
#include <optional>

#include "core/archivo_datos.h"
#include "core/configuracion.h"
#include "core/nombres_dias.h"
#include "core/sesion_archivos.h"
#include "entry/parametros.h"
#include "entry/ui/form_para_gen.h"
#include "exchange/ui/asistente_fundir.h"
#include "exchange/ui/asistente_transformador.h"
#include "platform/text.h"
#include "testing/escuela_factible.h"
#include "tests/exchange/tablas_prueba.h"
#include "tests/shell/prueba_ventana.h"

namespace vardes::ui::prueba {
namespace {

using test::EscribirTablaPrueba;

class Intercambio : public VentanaPrueba {
 protected:
  void SetUp() override {
    VentanaPrueba::SetUp();
    vtemp = raiz.path() / "VTEMP";
    std::filesystem::create_directories(vtemp);
    EscribirTablaPrueba(vtemp, "ASIGNOMT.DBF", test::CamposAsignomt(),
                        {{{"COD", "MAT"}, {"NOMBRE", "Matematicas"}}, {{"COD", "LEN"}, {"NOMBRE", "Lengua"}}});
    EscribirTablaPrueba(vtemp, "GRUPOST.DBF", test::CamposGrupost(),
                        {{{"ABREV", "1A"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "A"}}});
    EscribirTablaPrueba(vtemp, "PROFT.DBF", test::CamposProft(), {{{"ABREV", "P1"}, {"NOMBRE", "Uno"}}});
    EscribirTablaPrueba(vtemp, "AULAT.DBF", test::CamposAulat(), {{{"ABREV", "A1"}}});
    // The item `elemento` of the list is chosen and carried out; the
    // parameters step takes `semana` (when set) and OK, or Cancel.
    dialogos->alEjecutar = [this](QDialog* d) {
      if (auto* p = dynamic_cast<TFormParaGen*>(d)) {
        ofrecida = {p->findChild<QSpinBox*>("EdDias")->value(), p->findChild<QSpinBox*>("EdHoras")->value()};
        ofrecidaConMedias = p->findChild<QCheckBox*>("CBMediasHoras")->isChecked();
        if (semana) {
          p->findChild<QSpinBox*>("EdDias")->setValue(semana->Dias);
          p->findChild<QSpinBox*>("EdHoras")->setValue(semana->Horas);
          p->findChild<QCheckBox*>("CBMediasHoras")->setChecked(semana->MediasHoras != 0);
        }
        p->findChild<QPushButton*>(cancelarParametros ? "BCancelar" : "BOK")->click();
        return p->result();
      }
      return ImportarConElAsistente(d, elemento);
    };
  }
  std::filesystem::path vtemp;
  int elemento = 0;
  std::optional<ParametrosGenerales> semana;
  bool cancelarParametros = false;
  std::pair<int, int> ofrecida;    // days and hours the parameters step offered
  bool ofrecidaConMedias = false;  // and whether with half hours
};

TEST_F(Intercambio, OrdenesDisponiblesAlEmpezar) {
  Abrir();
  for (const char* n :
       {"MImportarDatos0", "MImportarDatos", "MAsistenteCombinarHorarios1", "MAsistenteCombinarHorarios2"})
    EXPECT_TRUE(Accion(n)->isEnabled()) << n;
  // "&Exportar" waits for a solution frame.
  EXPECT_FALSE(Accion("MExportar")->isEnabled());
}

TEST_F(Intercambio, ImportaLasTablasDeIntercambioEnUnNuevoConjunto) {
  EscribirTablaPrueba(
      vtemp, "ASIGT.DBF", test::CamposAsigt(),
      {{{"CASIG", "MAT"}, {"CPROF", "P1"}, {"CGRUP", "1A"}, {"CAULA", "A1"}, {"HORAS", "3"}, {"SESIONES", "111"}}});
  TMainForm& v = Abrir();
  Accion("MImportarDatos0")->trigger();
  EXPECT_EQ(v.Datos.DatosAbiertos, 1);
  EXPECT_EQ(v.Datos.NumNomAsg, 2);
  EXPECT_EQ(v.Datos.NumGrupos, 1);
  EXPECT_EQ(v.Datos.NumProfes, 1);
  EXPECT_EQ(v.Datos.NumAsig, 1);
  EXPECT_STREQ(v.Datos.ListaAsig[0].Prof, "P1");
  EXPECT_EQ(v.Datos.DatosModificados, 1);
  EXPECT_EQ(v.Sesion->ArchivoDatos().filename(), "anonimo.dat");
  EXPECT_TRUE(v.MarcoDatos);
}

// The hour rows of DIASHORAST land in the rows of the week the parameters
// step sets, not of the week in memory when the import began.
TEST_F(Intercambio, LasHorasVanALaSemanaDelPasoDeParametros) {
  std::vector<test::Valores> filas;
  for (int h = 1; h <= 7; ++h)
    filas.push_back({{"HORA", std::to_string(h)},
                     {"HORADESDE", std::to_string(7 + h) + ":00"},
                     {"TEXTOHOR", "H" + std::to_string(h)}});
  EscribirTablaPrueba(vtemp, "DIASHORAST.DBF", test::CamposDiashorast(), filas);
  const struct {
    int medias;
    int filaHora7;  // the TextosHoras row of HORA 7
  } casos[] = {{0, 12}, {1, 6}};
  for (const auto& c : casos) {
    TMainForm& v = Abrir();
    semana = ParametrosDe(v.Datos);
    semana->Horas = 7;
    semana->MediasHoras = c.medias;
    Accion("MImportarDatos0")->trigger();
    ASSERT_EQ(v.Datos.DatosAbiertos, 1) << c.medias;
    EXPECT_EQ(v.Datos.Horas, 7);
    EXPECT_EQ(v.Datos.MediasHoras, c.medias);
    EXPECT_STREQ(v.Config.TextosHoras[c.filaHora7].Inicio, "14:00") << c.medias;
    EXPECT_STREQ(v.Config.TextosHoras[c.filaHora7].Etiqueta, "H7") << c.medias;
    EXPECT_STREQ(v.Config.TextosHoras[c.medias ? 1 : 2].Inicio, "9:00") << c.medias;
    ventana.reset();
  }
}

// The week offered is the one the exchange folder describes: a Yedra school
// of seven periods a day (its plan written for every day) is offered seven
// hours and the days of a new data set, its recess keeps its own name, and a
// smaller week picked names the hour rows it leaves out.
TEST_F(Intercambio, LaSemanaOfrecidaEsLaDeLaCarpetaDeIntercambio) {
  const std::vector<std::pair<int, std::string>> periodos{
      {1, "1ª hora"},           {2, "2ª hora"}, {3, "3ª hora"}, {4, "Recreo"},
      {4, "Guardia de recreo"}, {5, "4ª hora"}, {6, "5ª hora"}, {7, "6ª hora"}};
  std::vector<test::Valores> filas;
  for (const auto& [hora, etiqueta] : periodos)
    for (int d = 1; d <= 7; ++d)
      filas.push_back({{"DIA", std::to_string(d)},
                       {"HORA", std::to_string(hora)},
                       {"TEXTOHOR", text::utf8ToCp1252(etiqueta)},
                       {"HORADESDE", hora == 4 ? "11:00" : "8:00"}});
  EscribirTablaPrueba(vtemp, "DIASHORAST.DBF", test::CamposDiashorast(), filas);
  TMainForm& v = Abrir();
  Accion("MImportarDatos0")->trigger();
  ASSERT_EQ(v.Datos.DatosAbiertos, 1);
  EXPECT_EQ(ofrecida, std::make_pair(5, 7));
  EXPECT_EQ(v.Datos.Horas, 7);
  EXPECT_STREQ(v.Config.TextosHoras[6].Etiqueta, "Recreo");
  EXPECT_STREQ(v.Config.TextosHoras[12].Etiqueta, text::utf8ToCp1252("6ª hora").c_str());
  EXPECT_TRUE(dialogos->cajas.empty());
  ventana.reset();

  TMainForm& w = Abrir();
  semana = ParametrosDe(w.Datos);
  semana->Horas = 6;
  dialogos->cajas.clear();
  Accion("MImportarDatos0")->trigger();
  ASSERT_EQ(w.Datos.Horas, 6);
  ASSERT_EQ(dialogos->cajas.size(), 1u);
  EXPECT_EQ(dialogos->cajas[0].texto,
            QString::fromUtf8("La semana elegida tiene 6 horas al día: las filas de horas de DIASHORAST.DBF que quedan "
                              "fuera no se importan: 7 («6ª hora»)."));
}

// Hour rows of half an hour, as the generator's export writes them for a
// week with half hours (no period keys), are offered as half hours: twelve
// rows a day are six hours. Rows of whole hours, with a recess of half an
// hour among them, are hours.
TEST_F(Intercambio, LasFilasDeMediaHoraSeOfrecenComoMediasHoras) {
  // "HH:MM" of a minute of the day.
  auto reloj = [](int minuto) {
    const std::string h = std::to_string(minuto / 60), m = std::to_string(minuto % 60);
    return std::string(2 - h.size(), '0') + h + ":" + std::string(2 - m.size(), '0') + m;
  };
  // Each day's rows from their starts and lengths.
  auto semanaDe = [](int dias, const std::vector<std::pair<std::string, int>>& horas) {
    std::vector<test::Valores> filas;
    for (int d = 1; d <= dias; ++d)
      for (std::size_t h = 0; h < horas.size(); ++h)
        filas.push_back({{"DIA", std::to_string(d)},
                         {"HORA", std::to_string(h + 1)},
                         {"HORADESDE", horas[h].first},
                         {"MINUTOS", std::to_string(horas[h].second)}});
    return filas;
  };
  // Rows one after another from `inicio`, of the given lengths.
  auto seguidas = [&](int inicio, const std::vector<int>& minutos) {
    std::vector<std::pair<std::string, int>> r;
    for (int m : minutos) {
      r.emplace_back(reloj(inicio), m);
      inicio += m;
    }
    return r;
  };
  // The hour texts a new data set has, for a week with half hours: each
  // whole hour starts on the hour and lasts 60, each half at :30 and lasts 30.
  std::vector<std::pair<std::string, int>> porDefecto;
  for (int f = 0; f < 12; ++f) porDefecto.emplace_back(reloj(60 * (f / 2 + 1) + 30 * (f % 2)), f % 2 ? 30 : 60);
  const struct {
    const char* que;
    std::vector<test::Valores> filas;
    int dias, horas;
    bool medias;
    const char* inicioUltima;  // of the last row of the day the week has
  } casos[] = {
      {"half hours of a school", semanaDe(6, seguidas(8 * 60, std::vector<int>(12, 30))), 6, 6, true, "13:30"},
      {"the default texts of a week with half hours", semanaDe(5, porDefecto), 5, 6, true, "06:30"},
      {"hours with a recess of half an hour", semanaDe(6, seguidas(8 * 60, {60, 60, 60, 30, 60, 60, 60})), 6, 7, false,
       "13:30"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    EscribirTablaPrueba(vtemp, "DIASHORAST.DBF", test::CamposDiashorast(), c.filas);
    TMainForm& v = Abrir();
    Accion("MImportarDatos0")->trigger();
    ASSERT_EQ(v.Datos.DatosAbiertos, 1);
    EXPECT_EQ(ofrecida, std::make_pair(c.dias, c.horas));
    EXPECT_EQ(ofrecidaConMedias, c.medias);
    EXPECT_EQ(v.Datos.Horas, c.horas);
    EXPECT_EQ(v.Datos.MediasHoras, c.medias ? 1 : 0);
    EXPECT_STREQ(v.Config.TextosHoras[2 * c.horas - (c.medias ? 1 : 2)].Inicio, c.inicioUltima);
    EXPECT_TRUE(dialogos->cajas.empty()) << dialogos->cajas.front().texto.toStdString();
    ventana.reset();
  }
}

// The road round: a school of six hours a day with half hours exported into
// an exchange folder whose DIASHORAST has no row of its own, then that folder
// imported again: the same week is offered.
TEST_F(Intercambio, LaSemanaConMediasHorasVuelveDelaExportacion) {
  EscribirTablaPrueba(vtemp, "DIASHORAST.DBF", test::CamposDiashorast(), {});
  EscribirTablaPrueba(
      vtemp, "ASIGT.DBF", test::CamposAsigt(),
      {{{"CASIG", "MAT"}, {"CPROF", "P1"}, {"CGRUP", "1A"}, {"CAULA", "A1"}, {"HORAS", "3"}, {"SESIONES", "111"}}});
  TMainForm& v = Abrir();
  semana = ParametrosDe(v.Datos);
  semana->Dias = 5;
  semana->Horas = 6;
  semana->MediasHoras = 1;
  Accion("MImportarDatos0")->trigger();
  ASSERT_EQ(v.Datos.MediasHoras, 1);
  ASSERT_TRUE(Accion("MExportar")->isEnabled());
  Accion("MExportar")->trigger();  // "Archivos de intercambio VardeWin": the tables are written
  ASSERT_EQ(test::Columna(vtemp / "DIASHORAST.DBF", "HORA").size(), 5u * 12u);
  dialogos->respuestas = {Respuesta::No};  // not saved
  semana.reset();
  Accion("MImportarDatos0")->trigger();
  ASSERT_EQ(v.Datos.DatosAbiertos, 1);
  EXPECT_EQ(ofrecida, std::make_pair(5, 6));
  EXPECT_TRUE(ofrecidaConMedias);
  EXPECT_EQ(v.Datos.Horas, 6);
  EXPECT_EQ(v.Datos.MediasHoras, 1);
}

// The organizer's result over a week of six days: a subject of six hours a
// week gets one session a day.
TEST_F(Intercambio, ElResultadoDelOrganizadorSigueLosDiasElegidos) {
  EscribirTablaPrueba(vtemp, "ASIGCURT.DBF", test::CamposAsigcurt(),
                      {{{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "MAT"}, {"HORAS", "6"}}});
  EscribirTablaPrueba(vtemp, "CONEX.DBF", test::CamposConex(), {});
  EscribirTablaPrueba(vtemp, "TIPGRUP.DBF", test::CamposTipgrup(),
                      {{{"TNC", "DESO1"}, {"TNCG", "DESO1A"}, {"ASIG1", "MAT"}, {"DIV1", "A"}}});
  TMainForm& v = Abrir();
  elemento = 2;
  semana = ParametrosDe(v.Datos);
  semana->Dias = 6;
  Accion("MImportarDatos0")->trigger();
  ASSERT_EQ(v.Datos.NumAsig, 1);
  EXPECT_EQ(v.Datos.Dias, 6);
  EXPECT_STREQ(v.Datos.ListaAsig[0].Sesi, "111111");
}

// The organizer's result with two subjects whose codes differ only in letter
// case: each keeps its line, the later under a code of its own, named in a
// message before the parameters step.
TEST_F(Intercambio, ElResultadoDelOrganizadorNombraLasAsignaturasGemelas) {
  EscribirTablaPrueba(vtemp, "ASIGNOMT.DBF", test::CamposAsignomt(),
                      {{{"COD", "rel"}, {"NOMBRE", "Religion"}}, {{"COD", "REL"}, {"NOMBRE", "RELIGION"}}});
  EscribirTablaPrueba(vtemp, "ASIGCURT.DBF", test::CamposAsigcurt(),
                      {{{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "rel"}, {"HORAS", "1"}},
                       {{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "REL"}, {"HORAS", "2"}}});
  EscribirTablaPrueba(vtemp, "CONEX.DBF", test::CamposConex(), {});
  EscribirTablaPrueba(
      vtemp, "TIPGRUP.DBF", test::CamposTipgrup(),
      {{{"TNC", "DESO1"}, {"TNCG", "DESO1A"}, {"ASIG1", "rel"}, {"DIV1", "A"}, {"ASIG2", "REL"}, {"DIV2", "A"}}});
  TMainForm& v = Abrir();
  elemento = 2;
  dialogos->cajas.clear();
  Accion("MImportarDatos0")->trigger();
  ASSERT_EQ(v.Datos.DatosAbiertos, 1);
  std::vector<std::string> asignaturas, lineas;
  for (int i = 0; i < v.Datos.NumNomAsg; ++i)
    asignaturas.push_back(std::string(v.Datos.ListaNomAsg[i].Abrev) + " " + v.Datos.ListaNomAsg[i].Nombre);
  for (int l = 0; l < v.Datos.NumAsig; ++l)
    lineas.push_back(std::string(v.Datos.ListaAsig[l].Asig) + " " + v.Datos.ListaAsig[l].Sesi);
  EXPECT_EQ(asignaturas, (std::vector<std::string>{"rel Religion", "REL1 RELIGION"}));
  EXPECT_EQ(lineas, (std::vector<std::string>{"rel 1", "REL1 11"}));
  const QString aviso = dialogos->cajas.empty() ? QString() : dialogos->cajas.front().texto;
  EXPECT_TRUE(aviso.contains(QString::fromUtf8("mayúsculas y minúsculas")) &&
              aviso.contains(QString::fromUtf8("REL → REL1 (asignatura)")))
      << aviso.toStdString();
}

// A new school starts with the language's day names and the default hour rows: neither
// "Nuevos datos" nor the import of the organizer's result (whose exchange
// folder names no hours) keeps those of the school in memory.
TEST_F(Intercambio, UnaEscuelaNuevaNoGuardaLasHorasDeLaAnterior) {
  EscribirTablaPrueba(vtemp, "ASIGCURT.DBF", test::CamposAsigcurt(),
                      {{{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "MAT"}, {"HORAS", "4"}}});
  EscribirTablaPrueba(vtemp, "CONEX.DBF", test::CamposConex(), {});
  EscribirTablaPrueba(vtemp, "TIPGRUP.DBF", test::CamposTipgrup(),
                      {{{"TNC", "DESO1"}, {"TNCG", "DESO1A"}, {"ASIG1", "MAT"}, {"DIV1", "A"}}});
  const struct {
    const char* nombre;
    const char* accion;
    int elemento;
  } casos[] = {{"nuevos datos", "MNuevosdatos0", 0}, {"resultado del organizador", "MImportarDatos0", 2}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TMainForm& v = Abrir();
    text::copyToField(v.Config.TextosHoras[0].Etiqueta, "8:05 IES");
    text::copyToField(v.Config.TextosHoras[4].Inicio, "10:10");
    text::copyToField(v.Config.NombresDias[0], "Lun. IES");
    elemento = c.elemento;
    semana = ParametrosDe(v.Datos);
    Accion(c.accion)->trigger();
    ASSERT_EQ(v.Datos.DatosAbiertos, 1);
    for (const int fila : {0, 4}) {
      const TTextoHora defecto = TextoHoraPorDefecto(fila);
      EXPECT_STREQ(v.Config.TextosHoras[fila].Etiqueta, defecto.Etiqueta) << fila;
      EXPECT_STREQ(v.Config.TextosHoras[fila].Inicio, defecto.Inicio) << fila;
    }
    // The day names are the language's, not the previous school's.
    EXPECT_EQ(std::string(text::fieldView(v.Config.NombresDias[0])), NombresDelIdioma()[0]);
    ventana.reset();
  }
}

// "Cancelar" in the parameters step ends the import: the data set in memory,
// its frames and its working tables stay as they were.
TEST_F(Intercambio, CancelarLosParametrosNoImporta) {
  EscribirTablaPrueba(vtemp, "ASIGT.DBF", test::CamposAsigt(),
                      {{{"CASIG", "MAT"}, {"CPROF", "P1"}, {"CGRUP", "1A"}, {"CAULA", "A1"}, {"HORAS", "3"}}});
  TMainForm& v = Abrir();
  Accion("MImportarDatos0")->trigger();
  ASSERT_EQ(v.Datos.NumAsig, 1);
  const int horas = v.Datos.Horas;
  std::filesystem::remove(vtemp / "ASIGT.DBF");
  EscribirTablaPrueba(vtemp, "ASIGNOMT.DBF", test::CamposAsignomt(), {{{"COD", "FIS"}}});
  dialogos->respuestas = {Respuesta::No};  // not saved
  semana = ParametrosDe(v.Datos);
  semana->Horas = horas + 2;
  cancelarParametros = true;
  Accion("MImportarDatos0")->trigger();
  EXPECT_EQ(v.Datos.DatosAbiertos, 1);
  EXPECT_EQ(v.Datos.NumAsig, 1);
  EXPECT_EQ(v.Datos.NumNomAsg, 2);
  EXPECT_EQ(v.Datos.Horas, horas);
  EXPECT_EQ(v.Datos.DatosModificados, 1);
  EXPECT_TRUE(v.MarcoDatos);
  EXPECT_EQ(test::Columna(programa / "nomasg.dbf", "ABREV"), (std::vector<std::string>{"MAT", "LEN"}));
}

TEST_F(Intercambio, ImportacionRechazadaNombraElArchivoYNoCambiaNada) {
  EscribirTablaPrueba(vtemp, "ASIGT.DBF", {dbf::charField("CPROF", 10)}, {{{"CPROF", "P1"}}});
  TMainForm& v = Abrir();
  Accion("MImportarDatos0")->trigger();
  EXPECT_EQ(v.Datos.DatosAbiertos, 0);
  EXPECT_EQ(v.Datos.NumNomAsg, 0);
  EXPECT_FALSE(v.MarcoDatos);
  ASSERT_FALSE(dialogos->cajas.empty());
  EXPECT_TRUE(dialogos->cajas.back().texto.contains("ASIGT.DBF")) << dialogos->cajas.back().texto.toStdString();
  EXPECT_TRUE(dialogos->cajas.back().texto.contains("CASIG"));
}

// A table of another kind is refused in Spanish, naming the file.
TEST_F(Intercambio, TablaQueNoEsDbaseSeRechazaEnCastellano) {
  test::writeFileBytes(vtemp / "ASIGT.DBF", std::string("g") + std::string(200, '\0'));
  TMainForm& v = Abrir();
  Accion("MImportarDatos0")->trigger();
  EXPECT_EQ(v.Datos.DatosAbiertos, 0);
  ASSERT_FALSE(dialogos->cajas.empty());
  const QString texto = dialogos->cajas.back().texto;
  EXPECT_TRUE(texto.contains("ASIGT.DBF: no es una tabla dBase III ni IV")) << texto.toStdString();
  EXPECT_FALSE(texto.contains("is not")) << texto.toStdString();
}

TEST_F(Intercambio, CerrarElAsistenteNoCambiaNada) {
  dialogos->alEjecutar = {};
  TMainForm& v = Abrir();
  Accion("MImportarDatos")->trigger();
  EXPECT_EQ(v.Datos.DatosAbiertos, 0);
  EXPECT_TRUE(dialogos->cajas.empty());
}

// Codes longer than a data set keeps (an outside converter's tables with
// wider code fields), on each road of the import: each becomes a code of ten
// characters apart from every other, the lines follow the record they name,
// and the import names what it cut before anything changes.
class CodigosLargosEnTodo : public Intercambio {};

TEST_F(CodigosLargosEnTodo, ImportarDatos) {
  const std::vector<dbf::FieldDef> profes{dbf::charField("ABREV", 15),  dbf::charField("NOMBRE", 80),
                                          dbf::charField("DEPART", 40), dbf::intField("MAXHDIA"),
                                          dbf::intField("MINHDIA"),     dbf::charField("PREF", 40)};
  const std::vector<test::Valores> dos{{{"ABREV", "PROFESOR001"}, {"NOMBRE", "Uno"}},
                                       {{"ABREV", "PROFESOR002"}, {"NOMBRE", "Dos"}}};
  const struct {
    const char* camino;
    int elemento;
    std::function<void()> escribir;
    const char* grupo;  // the code of the group imported
  } caminos[] = {
      {"intercambio", 0,
       [&] {
         EscribirTablaPrueba(vtemp, "PROFT.DBF", profes, dos);
         EscribirTablaPrueba(vtemp, "ASIGT.DBF",
                             {dbf::charField("CASIG", 15), dbf::charField("CPROF", 15), dbf::charField("CGRUP", 15),
                              dbf::charField("CAULA", 15), dbf::floatField("HORAS"), dbf::charField("SESIONES", 20)},
                             {{{"CASIG", "MAT"}, {"CPROF", "PROFESOR002"}, {"CGRUP", "1A"}, {"HORAS", "3"}},
                              {{"CASIG", "LEN"}, {"CPROF", "PROFESOR001"}, {"CGRUP", "1A"}, {"HORAS", "3"}}});
       },
       "1A"},
      {"carpeta Import", 1,
       [&] {
         const std::filesystem::path import = programa / "Import";
         std::filesystem::create_directories(import);
         EscribirTablaPrueba(import, "PROF.DBF", profes, dos);
         std::vector<dbf::FieldDef> asig{dbf::charField("ASIG", 15), dbf::charField("PROF", 15),
                                         dbf::charField("GRUP", 15), dbf::charField("AULA", 15),
                                         dbf::charField("NHORAS", 3)};
         // TIPOCON: the layout the program keeps in that folder (it makes a
         // table without it anew).
         for (const char* c : {"SESI", "TIPO", "NCON", "SESICON", "EDIFICIO", "PREF", "TIPOCON"})
           asig.push_back(dbf::charField(c, 14));
         EscribirTablaPrueba(import, "ASIG.DBF", asig,
                             {{{"ASIG", "MAT"}, {"PROF", "PROFESOR002"}, {"GRUP", "1A"}, {"NHORAS", "3"}},
                              {{"ASIG", "LEN"}, {"PROF", "PROFESOR001"}, {"GRUP", "1A"}, {"NHORAS", "3"}}});
       },
       "1A"},
      {"organizador", 2,
       [&] {
         EscribirTablaPrueba(vtemp, "PROFT.DBF", profes, dos);
         std::vector<dbf::FieldDef> grupos = test::CamposGrupost();
         grupos[0] = dbf::charField("ABREV", 15);
         EscribirTablaPrueba(
             vtemp, "GRUPOST.DBF", grupos,
             {{{"ABREV", "1ESOGRUPOA01"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "A"}}});
         EscribirTablaPrueba(vtemp, "ASIGCURT.DBF", test::CamposAsigcurt(),
                             {{{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "MAT"}, {"HORAS", "3"}}});
         EscribirTablaPrueba(vtemp, "CONEX.DBF", test::CamposConex(), {});
         EscribirTablaPrueba(vtemp, "TIPGRUP.DBF", test::CamposTipgrup(),
                             {{{"TNC", "DESO1"}, {"TNCG", "DESO1A"}, {"ASIG1", "MAT"}, {"DIV1", "A"}}});
       },
       "1ESOGRUPOA"},
  };
  for (const auto& c : caminos) {
    SCOPED_TRACE(c.camino);
    for (const auto& e : std::filesystem::directory_iterator(vtemp)) std::filesystem::remove(e.path());
    std::filesystem::remove_all(programa / "Import");
    c.escribir();
    TMainForm& v = Abrir();
    elemento = c.elemento;
    dialogos->cajas.clear();
    Accion("MImportarDatos0")->trigger();
    ASSERT_EQ(v.Datos.DatosAbiertos, 1);
    ASSERT_EQ(v.Datos.NumProfes, 2);
    EXPECT_STREQ(v.Datos.ListaProfes[0].Abrev, "PROFESOR00");
    EXPECT_STREQ(v.Datos.ListaProfes[1].Abrev, "PROFESOR01");
    ASSERT_GE(v.Datos.NumAsig, 1);
    // Each line keeps the teacher it named.
    for (int l = 0; l < v.Datos.NumAsig; ++l) {
      const std::string asig = v.Datos.ListaAsig[l].Asig;
      if (c.elemento != 2) {
        EXPECT_STREQ(v.Datos.ListaAsig[l].Prof, asig == "MAT" ? "PROFESOR01" : "PROFESOR00") << asig;
      }
      EXPECT_STREQ(v.Datos.ListaAsig[l].Grup, c.grupo);
    }
    const QString aviso = dialogos->cajas.empty() ? QString() : dialogos->cajas.front().texto;
    for (const char* n : {"PROFESOR001 → PROFESOR00 (profesor)", "PROFESOR002 → PROFESOR01 (profesor)"})
      EXPECT_TRUE(aviso.contains(QString::fromUtf8(n))) << aviso.toStdString();
    if (c.elemento == 2) {
      EXPECT_TRUE(aviso.contains("1ESOGRUPOA01 → 1ESOGRUPOA (grupo)")) << aviso.toStdString();
    }
    ventana.reset();
  }
}

// Two data sets of one teacher and one line each, written by the writer, and
// the merge wizard run through its three steps on them.
class Combinar : public Intercambio {
 protected:
  void SetUp() override {
    Intercambio::SetUp();
    for (const char* abrev : {"P1", "P2"}) {
      auto m = NuevoModelo();
      TRecurso& p = m->ListaProfes[0];
      p.Id = 0;
      text::copyToField(p.Abrev, abrev);
      m->NumProfes = 1;
      // One line of one session, unplaced (the first set must bring sessions).
      TAsig& a = m->ListaAsig[0];
      a.Id = 0;
      text::copyToField(a.Asig, "MAT");
      text::copyToField(a.Prof, abrev);
      text::copyToField(a.NHoras, "1");
      text::copyToField(a.Sesi, "1");
      m->NumAsig = 1;
      TSesion& s = m->ListaSesiones[0];
      s.IndAsig = 0;
      s.IndProfe = 0;
      s.Siguiente = 0;
      s.Duracion = 2;
      s.Inicio = -1;
      m->UltimaSesion = 0;
      archivos.push_back(programa / (std::string(abrev) + ".dat"));
      ASSERT_TRUE(EscribirArchivoDatos(*m, archivos.back()));
    }
    dialogos->archivosAbrir = {QString::fromStdString(archivos[0].string()),
                               QString::fromStdString(archivos[1].string())};
    dialogos->alEjecutar = [this](QDialog* d) {
      auto* a = dynamic_cast<intercambio::ui::TFormAsistenteFundirHorarios*>(d);
      if (!a) return static_cast<int>(QDialog::Rejected);
      // What the status line shows each time the merge changes it.
      auto estado = a->Estado;
      a->Estado = [this, estado](const QString& t) {
        estado(t);
        estados.push_back(ventana->findChild<QLabel*>("PanelEstado0")->text());
      };
      a->BHorario1->click();
      a->BHorario2->click();
      a->BSiguiente->click();
      a->BSiguiente->click();
      return a->result();
    };
  }
  std::vector<std::filesystem::path> archivos;
  QStringList estados;
};

TEST_F(Combinar, HaceElConjuntoActual) {
  TMainForm& v = Abrir();
  // The merged set is named beside the first file merged, not in the data
  // folder of the school in memory nor the one the settings name.
  const std::filesystem::path enUso = programa / "EnUso";
  std::filesystem::create_directories(enUso);
  v.Config.CarpetaDatos = enUso.string();
  Accion("MAsistenteCombinarHorarios1")->trigger();
  EXPECT_EQ(v.Datos.NumProfes, 2);
  EXPECT_EQ(v.Datos.Horas, 12);
  EXPECT_EQ(v.Datos.DatosAbiertos, 1);
  EXPECT_EQ(v.Sesion->ArchivoDatos(), archivos[0].parent_path() / "anonimo.dat");
  EXPECT_NE(archivos[0].parent_path(), enUso);
  EXPECT_TRUE(v.MarcoDatos);
}

// Each of the six cell layouts shows one line and the merged day's hours; the
// days take the language's names; the program's switches (automatic
// reorganisation, data checks) stay as they were; the data frame takes the
// focus.
TEST_F(Combinar, RehaceLasSeisCeldasYConservaLosInterruptores) {
  TMainForm& v = Abrir();
  for (TConfCelda& c : v.Config.ConfCelda) {
    c.Lineas = 3;
    c.PrimeraHora = 2;
    c.UltimaHora = 4;
  }
  v.Datos.ReorganizarAutomat = 1;
  Accion("MReorganizarAutomat")->setChecked(true);
  v.Datos.HacerComprobaciones = 1;
  // The day names of the data set in memory, one of its own among them.
  text::copyToField(v.Config.NombresDias[2],
                    "D\xED"
                    "a 3");
  Accion("MAsistenteCombinarHorarios1")->trigger();
  ASSERT_EQ(v.Datos.Horas, 12);
  EXPECT_EQ(text::fieldView(v.Config.NombresDias[2]), "Mi\xE9rcoles");
  for (int i = 0; i < NUM_VISTAS_CONF; ++i) {
    EXPECT_EQ(v.Config.ConfCelda[i].Lineas, 1) << i;
    EXPECT_EQ(v.Config.ConfCelda[i].PrimeraHora, 1) << i;
    EXPECT_EQ(v.Config.ConfCelda[i].UltimaHora, 12) << i;
  }
  EXPECT_EQ(v.Datos.ReorganizarAutomat, 1);
  EXPECT_TRUE(Accion("MReorganizarAutomat")->isChecked());
  EXPECT_EQ(v.Datos.HacerComprobaciones, 1);
  EXPECT_EQ(v.Datos.ComprobacionActiva, 1);
  // The data frame has the focus, on its first grid.
  ASSERT_TRUE(v.MarcoDatos);
  EXPECT_EQ(v.focusWidget(), v.MarcoDatos->findChild<QWidget*>("DBGridNomAsg"));
}

TEST_F(Combinar, LaLineaDeEstadoNombraCadaArchivoMientrasSeCombina) {
  TMainForm& v = Abrir();
  auto* medidor = v.findChild<QProgressBar*>("OvcMeter1");
  medidor->setValue(40);
  Accion("MAsistenteCombinarHorarios1")->trigger();
  EXPECT_EQ(medidor->value(), 0);
  // The language file's text, then the file being merged.
  ASSERT_EQ(estados.size(), 4);
  for (int k = 0; k < 2; ++k) {
    EXPECT_TRUE(estados[2 * k].endsWith("Trabajando . . .: " +
                                        QString::fromStdString(archivos[static_cast<std::size_t>(k)].string())))
        << estados[2 * k].toStdString();
    EXPECT_TRUE(estados[2 * k + 1].isEmpty());
  }
  EXPECT_TRUE(v.findChild<QLabel*>("PanelEstado0")->text().isEmpty());
}

TEST_F(Intercambio, CombinarConArchivoDanadoNoCambiaNada) {
  test::writeFileBytes(programa / "malo.dat", "VARDES-VO.00E 1 2");
  dialogos->archivosAbrir = {QString::fromStdString((programa / "malo.dat").string()),
                             QString::fromStdString((programa / "malo.dat").string())};
  // The wizard stays on top: its file dialog and its messages come up over it.
  bool sobreElAsistente = false;
  dialogos->alEjecutar = [&](QDialog* d) {
    auto* a = dynamic_cast<intercambio::ui::TFormAsistenteFundirHorarios*>(d);
    if (!a) return static_cast<int>(QDialog::Rejected);
    a->BHorario1->click();
    a->BHorario2->click();
    a->BSiguiente->click();
    sobreElAsistente = dialogos->padreAbrir == a && !dialogos->cajas.empty() && dialogos->cajas.back().padre == a;
    return static_cast<int>(QDialog::Rejected);
  };
  TMainForm& v = Abrir();
  Accion("MAsistenteCombinarHorarios1")->trigger();
  EXPECT_EQ(v.Datos.DatosAbiertos, 0);
  ASSERT_FALSE(dialogos->cajas.empty());
  EXPECT_TRUE(dialogos->cajas.back().texto.contains("Archivo incompatible"));
  EXPECT_TRUE(sobreElAsistente);
}

// A placed school merged with itself leaves out more classes than the box
// names: the count of the rest reads on a line of its own, not as the end of
// the last class named.
TEST_F(Intercambio, CombinarNombraLasQueQuedanFueraYCuantasMasEnSuLinea) {
  sintetica::OpcionesEscuela o = sintetica::OpcionesPorSesiones(120);
  o.HorarioCompleto = true;
  auto m = sintetica::EscuelaFactible(o);
  const std::filesystem::path a = programa / "UNO.DAT", b = programa / "DOS.DAT";
  ASSERT_TRUE(EscribirArchivoDatos(*m, a));
  ASSERT_TRUE(EscribirArchivoDatos(*m, b));
  dialogos->archivosAbrir = {QString::fromStdString(a.string()), QString::fromStdString(b.string())};
  dialogos->alEjecutar = [](QDialog* d) {
    auto* w = dynamic_cast<intercambio::ui::TFormAsistenteFundirHorarios*>(d);
    if (!w) return static_cast<int>(QDialog::Rejected);
    w->BHorario1->click();
    w->BHorario2->click();
    w->BSiguiente->click();
    w->BSiguiente->click();
    return w->result();
  };
  Abrir();
  Accion("MAsistenteCombinarHorarios1")->trigger();
  QString texto;
  for (const auto& c : dialogos->cajas)
    if (c.texto.startsWith("Al combinar los horarios")) texto = c.texto;
  ASSERT_FALSE(texto.isEmpty());
  // The box's own text, before the whole list of its details.
  const QStringList lineas = texto.split('\n').mid(0, 2 + 20 + 1);
  ASSERT_EQ(lineas.size(), 23);
  for (int i = 2; i < 22; ++i) EXPECT_FALSE(lineas[i].endsWith(QString::fromUtf8(" más"))) << lineas[i].toStdString();
  EXPECT_TRUE(lineas[22].startsWith("... y ") && lineas[22].endsWith(QString::fromUtf8(" más")))
      << lineas[22].toStdString();
}

}  // namespace
}  // namespace vardes::ui::prueba
