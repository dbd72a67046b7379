// The pre-generation checks with data checks stood in for by a recorder: the
// rows of the error list, the result, the question and the loads.
#include "core/comprobaciones_previas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "claves_prueba.h"
#include "core/cuadros.h"

namespace vardes::prueba {
namespace {

// ---------------------------------------------------------------- messages

TEST(FormatearMensaje, FillsConversionsInOrder) {
  EXPECT_EQ(FormatearMensaje("Sin abreviatura en línea nº %d", {7}), "Sin abreviatura en línea nº 7");
  EXPECT_EQ(FormatearMensaje("en grupo %s, dia %s a hora: %2.1f es %d", {"1A", "Lunes", 1.0, 2}),
            "en grupo 1A, dia Lunes a hora: 1.0 es 2");
  EXPECT_EQ(FormatearMensaje("No cabe la sesión de %s horas de la asig. nº %d", {"2.0", 12}),
            "No cabe la sesión de 2.0 horas de la asig. nº 12");
  EXPECT_EQ(FormatearMensaje("%5.2f|%-4d|%3d", {3.14159, 7, 12345}), " 3.14|7   |12345");
  EXPECT_EQ(FormatearMensaje("100%% %d", {1}), "100% 1");
}

// A translated template with more conversions than values, or conversions of
// another kind, never reads past the values it was given.
TEST(FormatearMensaje, TranslatedTemplatesCannotOverrun) {
  EXPECT_EQ(FormatearMensaje("%d %d %s", {4}), "4 %d %s");
  EXPECT_EQ(FormatearMensaje("%s en %d", {3, "x7"}), "3 en 0");
  EXPECT_EQ(FormatearMensaje("%n %x %", {1}), "%n %x %");
  EXPECT_EQ(FormatearMensaje("%1.1f", {3}), "3.0");
}

// ---------------------------------------------------------------- the checks

struct Fila {
  std::string texto;
  std::string tabla;
  int linea;
  bool operator==(const Fila&) const = default;
};
void PrintTo(const Fila& f, std::ostream* os) {
  *os << "{\"" << f.texto << "\", " << f.tabla << ", " << f.linea << "}";
}

// The error list and the data checks, recorded; the data checks report
// `faltas` faults from ComprobarAsig.
struct EntornoGrabado : EntornoComprobaciones {
  explicit EntornoGrabado(Modelo& modelo) : m(modelo) {}
  Modelo& m;
  std::vector<Fila> filas;
  std::vector<std::string> llamadas;
  int faltas = 0;
  bool respuesta = true;
  int preguntas = 0;

  void AnadirError(std::string_view texto, std::string_view tabla, int linea, int item) override {
    EXPECT_EQ(item, -1);
    filas.push_back({std::string(texto), std::string(tabla), linea});
    if (linea >= 0) m.HayErrores = 1;
  }
  void VaciarErrores() override {
    filas.clear();
    m.HayErrores = 0;
  }
  int ComprobarNomAsg() override { return Llamada("NomAsg", 0); }
  int ComprobarAsig() override { return Llamada("Asig", faltas); }
  int ComprobarAsigProf() override { return Llamada("AsigProf", 0); }
  int ComprobarRecursos(std::string_view tipo) override { return Llamada(std::string(tipo), 0); }
  void CompletarAsigProf() override { llamadas.push_back("Completar"); }
  bool PreguntarSiNo(std::string_view texto) override {
    EXPECT_EQ(texto, " ¿ HACER COMPROBACIONES ? ");
    ++preguntas;
    return respuesta;
  }
  int Llamada(const std::string& nombre, int resultado) {
    llamadas.push_back(nombre);
    return resultado;
  }
  // The rows after "ADVERTENCIAS".
  std::vector<Fila> Advertencias() const {
    std::vector<Fila> v;
    bool dentro = false;
    for (const Fila& f : filas) {
      if (dentro) v.push_back(f);
      dentro = dentro || f.texto == "ADVERTENCIAS";
    }
    return v;
  }
};

struct Previas {
  explicit Previas(std::unique_ptr<Modelo> modelo) : m(std::move(modelo)), e(*m), c(e) {
    m->HacerComprobaciones = 1;
    for (int i = 0; i < m->NumGrupos; ++i) m->OrdenGrupos[i] = i + 1;
    for (int i = 0; i < m->NumProfes; ++i) m->OrdenProfes[i] = i + 1;
    for (int i = 0; i < m->NumAulas; ++i) m->OrdenAulas[i] = i + 1;
  }
  int Numerar() {
    Claves(*m, p);
    m->ClavesPendientes = 0;
    return vardes::Numerar(*m, p, t, &c);
  }
  std::unique_ptr<Modelo> m;
  EntornoGrabado e;
  ComprobacionesPrevias c;
  Preparacion p;
  TrabajoNumeracion t;
};

// One line of MAT for G1 with T1 in R1, two hours in one session.
std::unique_ptr<Modelo> ConUnaLinea(const char* sesi = "2", const char* nhoras = "2") {
  auto m = ModeloBase(2, 2, 2);
  DatosLinea d;
  d.grup = "G1";
  d.prof = "T1";
  d.aula = "R1";
  d.sesi = sesi;
  d.nhoras = nhoras;
  NuevaLinea(*m, d);
  return m;
}

TEST(ComprobacionesPrevias, NamesWithoutLinesGiveTheTwoRows) {
  Previas x(ModeloBase());
  EXPECT_EQ(x.Numerar(), 0);
  const std::vector<Fila> esperadas = {{"ERRORES:", "", -1}, {"No hay asignaturas para colocar.", "", -1}};
  EXPECT_EQ(x.e.filas, esperadas);
  EXPECT_EQ(x.m->HayErrores, 1);
  EXPECT_TRUE(x.e.llamadas.empty());
}

// Without subject names the checks no longer fail with an empty list.
TEST(ComprobacionesPrevias, NoNamesAndNoLinesSayWhy) {
  auto m = NuevoModelo();
  Previas x(std::move(m));
  EXPECT_EQ(x.Numerar(), 0);
  ASSERT_EQ(x.e.filas.size(), 2u);
  EXPECT_EQ(x.e.filas[1].texto, "No hay asignaturas para colocar.");
  EXPECT_EQ(x.m->HayErrores, 1);
}

TEST(ComprobacionesPrevias, NoNamesWithLinesRunTheDataChecks) {
  auto m = ConUnaLinea();
  m->ListaNomAsg[0].Id = m->ListaNomAsg[1].Id = VACIO;
  m->NumNomAsg = 0;
  Previas x(std::move(m));
  x.e.faltas = 1;  // the line's unknown subject
  EXPECT_EQ(x.Numerar(), 0);
  EXPECT_EQ(x.e.llamadas,
            (std::vector<std::string>{"NomAsg", "Asig", "Completar", "AsigProf", "Grup", "Prof", "Aula"}));
}

TEST(ComprobacionesPrevias, DataFaultsStopBeforeTheQuestionWithTheLoadsMade) {
  Previas x(ConUnaLinea());
  x.e.faltas = 1;
  EXPECT_EQ(x.Numerar(), 0);
  EXPECT_EQ(x.e.preguntas, 0);
  EXPECT_EQ(x.m->HayErrores, 1);
  EXPECT_TRUE(x.e.Advertencias().empty());
}

TEST(ComprobacionesPrevias, CleanDataWithoutWarningsAskNothing) {
  Previas x(ConUnaLinea());
  x.m->HacerComprobaciones = 0;
  EXPECT_EQ(x.Numerar(), 1);
  EXPECT_EQ(x.e.preguntas, 0);
  const std::vector<Fila> esperadas = {{"ERRORES:", "", -1}};
  EXPECT_EQ(x.e.filas, esperadas);
  ASSERT_FALSE(x.t.OrdenAsig.empty());
  EXPECT_EQ(x.t.HorasClaseGrupo[0], 4);
}

TEST(ComprobacionesPrevias, ImpossibleLoadsPassWhenTheUserAnswersNo) {
  auto m = ConUnaLinea();
  std::memset(m->ListaGrupos[0].Cuadro, 'x', MAX_CELDAS);
  Previas x(std::move(m));
  x.e.respuesta = false;
  EXPECT_EQ(x.Numerar(), 1);
  EXPECT_EQ(x.e.preguntas, 1);
  EXPECT_EQ(x.m->HayErrores, 0);
}

TEST(ComprobacionesPrevias, GroupWithEveryCellForbiddenWarnsWithoutClasses) {
  auto m = ConUnaLinea();
  std::memset(m->ListaGrupos[1].Cuadro, 'x', MAX_CELDAS);
  Previas x(std::move(m));
  EXPECT_EQ(x.Numerar(), 0);
  const std::vector<Fila> esperadas = {{"Nº de huecos menor que nº de horas de clase en grupo:  G2", "GRUPOS", 1}};
  EXPECT_EQ(x.e.Advertencias(), esperadas);
  EXPECT_EQ(x.m->HayErrores, 1);
}

TEST(ComprobacionesPrevias, LoadsOfTheWarnings) {
  Previas x(ConUnaLinea());
  std::vector<float> carga;
  struct Copia : Comprobador {
    ComprobacionesPrevias& c;
    std::vector<float>& carga;
    Copia(ComprobacionesPrevias& x, std::vector<float>& v) : c(x), carga(v) {}
    int Comprobaciones(Modelo& m, Preparacion& p, TrabajoNumeracion& t) override {
      const int r = c.Comprobaciones(m, p, t);
      carga = t.CargaGrupo;
      return r;
    }
  } copia(x.c, carga);
  Claves(*x.m, x.p);
  x.m->ClavesPendientes = 0;
  EXPECT_EQ(Numerar(*x.m, x.p, x.t, &copia), 1);
  ASSERT_GE(carga.size(), 2u);
  EXPECT_FLOAT_EQ(carga[0], 4.0f / 60.0f);
  EXPECT_FLOAT_EQ(carga[1], 0.0f);

  x.m->HacerComprobaciones = 0;
  x.m->ClavesPendientes = 0;
  EXPECT_EQ(Numerar(*x.m, x.p, x.t, &copia), 1);
  EXPECT_FLOAT_EQ(carga[0], 0.0f);
}

// The line's own string counts for its cells, not for the count of the hours.
TEST(ComprobacionesPrevias, LineWithTooFewCells) {
  auto m = ConUnaLinea("1111", "4");
  std::memset(m->ListaAsig[0].Cuadro, 'x', 54);
  Previas x(std::move(m));
  EXPECT_EQ(x.Numerar(), 0);
  const std::vector<Fila> esperadas = {{"Nº de huecos insuficiente para asig. nº  1", "ASIG", 0}};
  EXPECT_EQ(x.e.Advertencias(), esperadas);
}

// A two-hour session on days that allow at most three half-slots in a row.
TEST(ComprobacionesPrevias, LongestSessionThatFitsNowhere) {
  auto m = ConUnaLinea();
  for (int c = 3; c < 60; c += 4) m->ListaGrupos[0].Cuadro[c] = 'x';
  Previas x(std::move(m));
  EXPECT_EQ(x.Numerar(), 0);
  const std::vector<Fila> esperadas = {{"No cabe la sesión de 2.0 horas de la asig. nº 1", "ASIG", 0}};
  EXPECT_EQ(x.e.Advertencias(), esperadas);
}

// The marks of a pattern are no session lengths: a "." is not a 23-hour session.
TEST(ComprobacionesPrevias, MarksAreNoSessions) {
  Previas x(ConUnaLinea("2."));
  EXPECT_EQ(x.Numerar(), 1);
  EXPECT_TRUE(x.e.Advertencias().empty());
}

// Four connected session groups and three days free.
TEST(ComprobacionesPrevias, TooFewFreeDaysExceptForTypesGAndB) {
  for (char tipo : {' ', 'G', 'B'}) {
    auto m = ConUnaLinea("1111", "4");
    m->ListaAsig[0].NCon = 5;
    text::copyToField(m->ListaAsig[0].SesiCon, "1111");
    m->ListaAsig[0].Tipo = tipo;
    std::memset(m->ListaAsig[0].Cuadro + 36, 'z', 24);  // Thursday and Friday
    Previas x(std::move(m));
    const int r = x.Numerar();
    const std::vector<Fila> esperadas =
        tipo == ' ' ? std::vector<Fila>{{"Nº de dias libres insuf. para las sesiones de asig nº  1", "ASIG", 0}}
                    : std::vector<Fila>{};
    EXPECT_EQ(x.e.Advertencias(), esperadas) << "type " << tipo;
    EXPECT_EQ(r, tipo == ' ' ? 0 : 1);
  }
}

// Hours that only one line of the group allows and another forbids.
TEST(ComprobacionesPrevias, HoursTooFewLinesAllow) {
  auto m = ConUnaLinea();
  m->ListaProfes[0].Cuadro[0] = 'x';  // Monday, first hour
  m->ListaProfes[0].Cuadro[2] = 'z';  // Monday, second hour
  Previas x(std::move(m));
  EXPECT_EQ(x.Numerar(), 0);
  const std::vector<Fila> esperadas = {
      {"Nº de asig. permitidas ['.' o 'p'] en grupo G1, dia Lunes a hora: 1.0 es 0", "GRUPOS", 0},
      {"Nº de asig. permitidas ['.' o 'p'] en grupo G1, dia Lunes a hora: 2.0 es 0", "GRUPOS", 0}};
  EXPECT_EQ(x.e.Advertencias(), esperadas);
}

// Seven hours for G1 whose only line the room allows on Monday alone.
TEST(ComprobacionesPrevias, MoreClassesThanTheLinesAllow) {
  auto m = ConUnaLinea("1111111", "7");
  std::memset(m->ListaAulas[0].Cuadro + 12, 'x', 48);
  Previas x(std::move(m));
  EXPECT_EQ(x.Numerar(), 0);
  const auto v = x.e.Advertencias();
  const Fila grupo = {"Nº de h. de clase mayor que nº de h. permit. en grupo  G1", "GRUPOS", 0};
  EXPECT_NE(std::find(v.begin(), v.end(), grupo), v.end());
}

// Four groups of eight hours each in one room: 32 hours in a week of 30 are
// too many for a room of one class at a time, not for a room of three.
TEST(ComprobacionesPrevias, RoomsThatTakeSeveralClassesAtOnce) {
  for (char capacidad : {'.', '3'}) {
    auto m = ModeloBase(4, 4, 1);
    std::memset(m->ListaAulas[0].Cuadro, capacidad, MAX_CELDAS);
    for (int g = 0; g < 4; ++g) {
      DatosLinea d;
      const std::string grupo = "G" + std::to_string(g + 1), profe = "T" + std::to_string(g + 1);
      d.grup = grupo.c_str();
      d.prof = profe.c_str();
      d.aula = "R1";
      d.nhoras = "8";
      d.sesi = "11111111";
      NuevaLinea(*m, d);
    }
    Previas x(std::move(m));
    x.Numerar();
    const auto v = x.e.Advertencias();
    const Fila aula = {"Nº de h. de clase mayor que nº de h. permit. en aula  R1", "AULAS", 0};
    EXPECT_EQ(std::find(v.begin(), v.end(), aula) != v.end(), capacidad == '.') << capacidad;
    if (capacidad == '3') {
      EXPECT_TRUE(v.empty());
    }
  }
}

}  // namespace
}  // namespace vardes::prueba
