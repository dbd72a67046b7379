// Settings files: layout, defaults, clamping, tolerance of foreign and short files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/cambio_semana.h"
#include "core/configuracion.h"
#include "core/historia.h"
#include "core/nombres_dias.h"
#include "core/preferencias.h"
#include "core/semana.h"
#include "platform/text.h"
#include "tests/core/archivo_bytes_prueba.h"
#include "tests/support/temp_dir.h"

namespace vardes {
namespace {

namespace fs = std::filesystem;

int32_t i32At(const std::string& b, std::size_t off) {
  uint32_t v = 0;
  for (int k = 0; k < 4; ++k)
    v |= static_cast<uint32_t>(static_cast<unsigned char>(b[off + static_cast<std::size_t>(k)])) << (8 * k);
  return static_cast<int32_t>(v);
}
int16_t i16At(const std::string& b, std::size_t off) {
  return static_cast<int16_t>(static_cast<unsigned char>(b[off]) | (static_cast<unsigned char>(b[off + 1]) << 8));
}
std::string strAt(const std::string& b, std::size_t off) {
  return std::string(b.c_str() + off);
}
double f64At(const std::string& b, std::size_t off) {
  double d;
  std::memcpy(&d, b.data() + off, 8);
  return d;
}

DimensionesVentana Ventana() {
  return {1200, 800, 1000};
}

// Offset of the first differing byte, or -1 (keeps failure output short).
long PrimeraDiferencia(const std::string& a, const std::string& b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return a.size() == b.size() ? -1 : static_cast<long>(n);
}

TEST(ConfigArchivos, SizesAndSignatureOfBothFiles) {
  Configuracion c;
  std::string datos = SerializarConfig(c, 2), programa = SerializarConfig(c, 1);
  EXPECT_EQ(datos.size(), 21986u);
  EXPECT_EQ(programa.size(), 23546u);
  const unsigned char firma[20] = {'V', 'A', 'R', 'D', 'E',  'S',  '-',  'V',  'O',  '.',
                                   '0', '0', 'E', 0,   0x0D, 0x0A, 0x00, 0x2C, 0x00, 0x41};
  EXPECT_EQ(0, std::memcmp(datos.data(), firma, 20));
  EXPECT_EQ(programa.substr(0, 21986), datos);
}

TEST(ConfigArchivos, EveryFieldAtItsOffset) {
  Configuracion c;
  c.NombreRespaldo = "COPIA";
  c.IntervaloRespaldo = 7.5;
  c.Dias = 6;
  c.Horas = 8;
  c.Cortes[0] = 3;
  c.Cortes[5] = -2;
  c.MaxHoras = 4;
  c.MinHoras = 1;
  c.CarpetaDatos = "/datos/";
  text::copyToField(c.TitulosImpresion[TituloHorario], "H");
  text::copyToField(c.TitulosImpresion[TituloProfesor], "P");
  text::copyToField(c.TitulosImpresion[TituloGrupo], "G");
  text::copyToField(c.TitulosImpresion[TituloAula], "A");
  c.Idioma = "Galego";
  c.PlantillaActual = "ESO";
  c.FuenteRejillas = FuenteArial(12);
  c.FuenteRejillas.Estilo = ESTILO_CURSIVA;
  c.ReorganizarAutomat = 0;
  c.AnchoPanelInfo = 333;
  c.AltoPanelSol = 222;
  c.DivisoresPlanti[1] = 77;
  c.PesosGenActuales[4] = 9;
  c.Sincro = 1;
  c.Historia[4] = "/datos/a.dat";
  c.ConfCelda[VistaAulas].AnchoCelda = 4321;
  c.ConfCelda[VistaAulas].CursorSesion = 17;
  c.ConfCelda[VistaAulas].Fuentes[FUENTE_OTROS] = FuenteArial(15);
  c.ConfCelda[VistaAulas].Fuentes[11] = FuenteArial(16);
  std::string b = SerializarConfig(c, 1);

  const std::size_t r5 = 20 + 5 * 2240;
  EXPECT_EQ(i32At(b, r5 + 8), 4321);
  EXPECT_EQ(i32At(b, r5 + 596), 17);
  EXPECT_EQ(i32At(b, r5 + 704 + 56), 15);           // first font block: slot 22
  EXPECT_EQ(i32At(b, r5 + 704 + 5 * 64 + 56), 16);  // block 5: slot 11
  EXPECT_EQ(strAt(b, r5 + 704 + 4), "Arial");
  EXPECT_EQ(strAt(b, 13460), "COPIA");
  EXPECT_EQ(f64At(b, 13716), 7.5);
  EXPECT_EQ(i16At(b, 13724), 6);
  EXPECT_EQ(i16At(b, 13726), 8);
  EXPECT_EQ(i16At(b, 13728), 3);
  EXPECT_EQ(i16At(b, 13738), -2);
  EXPECT_EQ(i16At(b, 13740), 4);
  EXPECT_EQ(i16At(b, 13742), 1);
  EXPECT_EQ(strAt(b, 13744), "/datos/");
  EXPECT_EQ(strAt(b, 13825), "H");
  EXPECT_EQ(strAt(b, 13825 + 21), "P");
  EXPECT_EQ(strAt(b, 13825 + 42), "G");
  EXPECT_EQ(strAt(b, 13825 + 63), "A");
  EXPECT_EQ(strAt(b, 13909), "Galego");
  EXPECT_EQ(strAt(b, 13950), "ESO");
  EXPECT_EQ(strAt(b, 13991 + 2 * 21), "MIERCOLES");
  EXPECT_EQ(strAt(b, 14138 + 47 + 4), "1\xBD");           // row 1 label
  EXPECT_EQ(strAt(b, 14138 + 47 + 26), "01:30");          // row 1 start
  EXPECT_EQ(b[14138 + 47 + 25], 5);                       // its length byte
  EXPECT_EQ(strAt(b, 16018 + (40 + 3) * 21), "2-2\xBD");  // day 1, slot 3
  EXPECT_EQ(i32At(b, 21898 + 56), 12);
  EXPECT_EQ(b[21898 + 60], ESTILO_CURSIVA);
  EXPECT_EQ(i16At(b, 21962), 0);
  EXPECT_EQ(i16At(b, 21964), 333);
  EXPECT_EQ(i16At(b, 21966), 222);
  EXPECT_EQ(i16At(b, 21972), 77);
  EXPECT_EQ(i16At(b, 21982), 9);
  EXPECT_EQ(b[21984], 1);
  EXPECT_EQ(b[21985], 0);
  EXPECT_EQ(strAt(b, 21986 + 4 * 260), "/datos/a.dat");
}

TEST(ConfigArchivos, FixturesOfBothFiles) {
  Configuracion c;
  c.CarpetaDatos = "/datos/";
  c.AnchoPanelInfo = 500;
  c.AltoPanelSol = 300;
  c.Historia[3] = "/datos/a.dat";
  c.Historia[4] = "/datos/b.dat";
  EXPECT_TRUE(prueba::FixtureIgual("cfg/VARDEWIN.CFG", SerializarConfig(c, 1)));
  EXPECT_TRUE(prueba::FixtureIgual("cfg/datos.CFG", SerializarConfig(c, 2)));
}

TEST(ConfigArchivos, DefaultsWithoutProgramFile) {
  test::TempDir dir;
  Configuracion c;
  c.PlantillaActual = "kept";
  c.Historia[2] = "x.dat";
  LeerConfig(c, 1, dir / "VARDEWIN.CFG", Ventana(), dir.path());
  EXPECT_EQ(c.Dias, 5);
  EXPECT_EQ(c.Horas, 6);
  EXPECT_EQ(c.MaxHoras, 5);
  EXPECT_EQ(c.MinHoras, 2);
  EXPECT_EQ(c.Sincro, 1);
  EXPECT_EQ(c.ReorganizarAutomat, 1);
  EXPECT_EQ(c.CarpetaDatos, dir.path().generic_string() + "/");
  EXPECT_EQ(c.NombreRespaldo, "RESPALDO");
  EXPECT_EQ(c.IntervaloRespaldo, 10);
  EXPECT_EQ(c.Idioma, "Castellano");
  EXPECT_EQ(c.PlantillaActual, "kept");
  EXPECT_TRUE(c.Historia[2].empty());
  EXPECT_EQ(c.AnchoPanelInfo, 700);
  EXPECT_EQ(c.AltoPanelSol, 500);  // half the screen, below the window height
  EXPECT_EQ(c.DivisoresPlanti[0], 450);
  EXPECT_EQ(c.PesosGenActuales[3], 5);
  EXPECT_STREQ(c.TextosHoras[39].Etiqueta, "20\xBD");
  EXPECT_STREQ(c.TextosHoras[39].Inicio, "20:30");
  EXPECT_STREQ(c.TextosCeldas[6][0], "7-1");
  EXPECT_STREQ(c.NombresDias[5], "SABADO");
  // The view changes after the layout defaults.
  const TConfCelda& g = c.ConfCelda[VistaGrupo];
  EXPECT_STREQ(g.ClavesCelda[0], "As4");
  EXPECT_STREQ(g.ClavesCelda[2], ".");
  EXPECT_EQ(g.RectCelda[0].Derecha, 44);
  EXPECT_EQ(c.ConfCelda[VistaGrupos].RectCelda[0].Derecha, 42);
  EXPECT_STREQ(c.ConfCelda[VistaProfe].ClavesCelda[1], ".");
  EXPECT_EQ(c.ConfCelda[VistaProfe].RectCelda[2].Izquierda, 48);
  EXPECT_EQ(c.ConfCelda[VistaAula].AnchoCelda, 136);
  EXPECT_EQ(c.ConfCelda[VistaAulas].RectCelda[2].Derecha, 132);
  EXPECT_EQ(g.UltimaHora, 6);
  EXPECT_EQ(g.CursorSesion, -11);
  EXPECT_EQ(g.Fuentes[3].Tamano, 10);
}

TEST(ConfigArchivos, PrintDefaultsDependOnTheView) {
  struct Caso {
    int vista;
    int alto;
    const char* claves[10];
  } casos[] = {
      {VistaGrupo, 80, {"VWT", "Cen", "Tit", "Pag", "Num", "Abr", ".", "TNCG", ".", "Tut"}},
      {VistaProfe, 80, {"VWT", "Cen", "Tit", "Pag", "Num", "Abr", "Nom", ".", "Dep", "."}},
      {VistaAula, 60, {"VWT", "Cen", "Tit", "Pag", "Num", "Abr", "Nom", ".", ".", "."}},
      {VistaProfes, 40, {"VWT", "Cen", "Tit", "Pag", ".", ".", ".", ".", ".", "."}},
  };
  for (const auto& caso : casos) {
    TConfCelda c{};
    c.Orientacion = 3;
    ConfCeldaPorDefecto(c, caso.vista, 2, 6);
    EXPECT_EQ(c.AltoCabecera, caso.alto) << caso.vista;
    for (int i = 0; i < 10; ++i) EXPECT_STREQ(c.ClavesCabecera[i], caso.claves[i]) << caso.vista << " " << i;
    EXPECT_EQ(c.Orientacion, 3);  // untouched
    EXPECT_EQ(c.Lineas, 0);       // cell half untouched
    EXPECT_EQ(c.Papel, 7);
    EXPECT_FLOAT_EQ(c.MargenDerecha, 10.0f);
  }
}

TEST(ConfigArchivos, WriteReadWriteIsIdentical) {
  test::TempDir dir;
  Configuracion c;
  c.IntervaloRespaldo = 3;
  c.ConfCelda[VistaProfe].Fuentes[7] = FuenteArial(14);
  c.ConfCelda[VistaProfe].Fuentes[7].Estilo = ESTILO_NEGRITA | ESTILO_TACHADO;
  c.Historia[3] = "/a/uno.dat";
  c.Historia[4] = "/a/dos.dat";
  c.AnchoPanelInfo = 600;
  c.AltoPanelSol = 300;
  ASSERT_TRUE(SalvarConfig(c, 1, dir / "VARDEWIN.CFG"));
  Configuracion d;
  LeerConfig(d, 1, dir / "VARDEWIN.CFG", Ventana(), dir.path());
  EXPECT_EQ(PrimeraDiferencia(SerializarConfig(d, 1), SerializarConfig(c, 1)), -1);
  EXPECT_EQ(d.ConfCelda[VistaProfe].Fuentes[7], c.ConfCelda[VistaProfe].Fuentes[7]);
}

// The hours' identities live in the reserved bytes of the second cell
// layout's record: a week never edited writes zeros there, as the file always
// had; an edited one writes them behind their tag and reads them back, and
// they take part in what tells the data set's settings apart. Bytes without
// the tag, or identities two hours share, are read as none.
TEST(ConfigArchivos, TheHoursIdentitiesGoInTheSecondLayoutsReservedBytes) {
  constexpr std::size_t kReservado = 20 + 2240 + 500;
  Configuracion c;
  const std::string sinEditar = SerializarConfig(c, 2);
  EXPECT_EQ(sinEditar.substr(kReservado, 80), std::string(80, '\0'));
  MoverIdentHoras(c, 0, true);  // an hour inserted first
  MoverIdentHoras(c, 7, false);
  ASSERT_EQ(IdentHora(c, 0), 21);
  ASSERT_EQ(IdentHora(c, 1), 1);
  ASSERT_EQ(IdentHora(c, 7), 8);  // hour 7 deleted
  ASSERT_EQ(IdentHora(c, 19), 22);
  const std::string editada = SerializarConfig(c, 2);
  EXPECT_EQ(editada.size(), sinEditar.size());
  EXPECT_EQ(editada.substr(kReservado, 8), "IDHORAS1");
  EXPECT_NE(ImagenAjustesDeDatos(c), ImagenAjustesDeDatos(Configuracion()));
  Configuracion leida;
  ASSERT_TRUE(AplicarBytesConfig(leida, editada, 2));
  for (int h = 0; h < NUM_HORAS_CONF; ++h) EXPECT_EQ(IdentHora(leida, h), IdentHora(c, h)) << h;
  EXPECT_EQ(leida.UltimaIdentHora, 22);
  // Another hour inserted gives an identity no hour had.
  MoverIdentHoras(leida, 3, true);
  EXPECT_EQ(IdentHora(leida, 3), 23);
  for (const auto& [que, dano] : std::vector<std::pair<const char*, std::function<void(std::string&)>>>{
           {"without the tag", [](std::string& b) { b[kReservado] = 'X'; }},
           {"an identity twice", [](std::string& b) { b[kReservado + 10 + 2] = b[kReservado + 10]; }}}) {
    SCOPED_TRACE(que);
    std::string b = editada;
    dano(b);
    Configuracion d;
    MoverIdentHoras(d, 0, true);
    ASSERT_TRUE(AplicarBytesConfig(d, b, 2));
    for (int h = 0; h < NUM_HORAS_CONF; ++h) EXPECT_EQ(IdentHora(d, h), h + 1) << h;
  }
}

// Settings laid on a data set's week whose hours have identities the
// settings never gave (an hour inserted first there) keep that week when
// written and read back: laying them again moves nothing.
TEST(ConfigArchivos, SettingsLaidOnAnotherWeekReadBackWithThatWeek) {
  SemanaDatos s = SemanaPorDefecto(5, 6);
  s.Ident = {};
  const uint16_t horas[] = {21, 1, 2, 3, 4, 5};
  for (int h = 0; h < 6; ++h) s.Ident[static_cast<std::size_t>(h)] = horas[h];
  Configuracion c;  // written before any hour was inserted: hours by number
  c.Dias = 5;
  c.Horas = 6;
  AjustarASemana(c, s);
  ASSERT_TRUE(SemanaDeAjustesEs(c, s));
  Configuracion leida;
  ASSERT_TRUE(AplicarBytesConfig(leida, SerializarConfig(c, 2), 2));
  EXPECT_TRUE(SemanaDeAjustesEs(leida, s));
  for (int h = 0; h < NUM_HORAS_CONF; ++h) EXPECT_EQ(IdentHora(leida, h), IdentHora(c, h)) << h;
  // A new hour still gets an identity no hour had.
  MoverIdentHoras(leida, 0, true);
  EXPECT_EQ(IdentHora(leida, 0), 22);
}

// Settings whose weekdays were lost (a file cut short before them) name
// their five days "Martes" to "Sábado", and the two places past the week
// "Sábado" and "Domingo": their week is read by those five names, as a data
// set of five days reads it. Laid on a Monday-Friday data set, Monday takes
// its default name and Tuesday to Friday theirs, and the settings read the
// data set's week back by any number of days, written and read again.
TEST(ConfigArchivos, SettingsReadByTheirDayNamesLayByThoseWeekdays) {
  Configuracion c;
  c.Dias = 5;
  c.Horas = 6;
  const char* const nombres[] = {"Martes",
                                 "Mi\xE9rcoles",
                                 "Jueves",
                                 "Viernes",
                                 "S\xE1"
                                 "bado",
                                 "S\xE1"
                                 "bado",
                                 "Domingo"};
  for (int d = 0; d < 7; ++d) text::copyToField(c.NombresDias[d], nombres[d]);
  ASSERT_EQ(DiasDeLaSemana(c, 5), (std::array<int, 7>{1, 2, 3, 4, 5, -1, -1}));
  const SemanaDatos s = SemanaPorDefecto(5, 6);
  AjustarASemana(c, s);
  EXPECT_TRUE(SemanaDeAjustesEs(c, s));
  EXPECT_EQ(text::fieldView(c.NombresDias[1]), "Martes");
  EXPECT_EQ(text::fieldView(c.NombresDias[3]), "Jueves");
  EXPECT_NE(text::fieldView(c.NombresDias[0]), "Martes");
  Configuracion leida;
  ASSERT_TRUE(AplicarBytesConfig(leida, SerializarConfig(c, 2), 2));
  for (int n = 1; n <= 7; ++n) {
    std::array<int, 7> esperada;
    esperada.fill(-1);
    for (int d = 0; d < n; ++d)
      esperada[static_cast<std::size_t>(d)] = DiasDeLaSemana(c, 7)[static_cast<std::size_t>(d)];
    EXPECT_EQ(DiasDeLaSemana(leida, n), esperada) << n;
  }
  EXPECT_EQ(DiasDeLaSemana(leida, 5), (std::array<int, 7>{0, 1, 2, 3, 4, -1, -1}));
}

// Settings whose weekdays were lost (a file cut short before them), their
// days named for the week of the data set they belong to, laid on that data
// set: every day keeps its own name, and the settings keep the data set's
// week. Weeks that start on Sunday, of four and of six days, and names of
// another language (read as no weekday: each day takes its weekday's name).
struct SemanaSinDias {
  const char* caso;
  int dias;
  std::array<const char*, 7> nombres;
  std::array<int, 7> semana;             // the data set's weekdays, -1 past its days
  std::array<const char*, 7> esperados;  // nullptr: the data set weekday's own name
};

class NombresSinDias : public ::testing::TestWithParam<SemanaSinDias> {};

TEST_P(NombresSinDias, EachDayKeepsItsNameAndTheDataSetsWeekday) {
  const SemanaSinDias& k = GetParam();
  Configuracion c;
  c.Dias = static_cast<uint8_t>(k.dias);
  c.Horas = 6;
  for (int d = 0; d < 7; ++d) text::copyToField(c.NombresDias[d], k.nombres[static_cast<std::size_t>(d)]);
  SemanaDatos s = SemanaPorDefecto(k.dias, 6);
  for (int d = 0; d < k.dias; ++d) s.DiaSemana[static_cast<std::size_t>(d)] = k.semana[static_cast<std::size_t>(d)];
  AjustarASemana(c, s);
  EXPECT_TRUE(SemanaDeAjustesEs(c, s));
  for (int d = 0; d < k.dias; ++d) {
    const char* esperado = k.esperados[static_cast<std::size_t>(d)];
    if (esperado == nullptr) {
      EXPECT_EQ(DiaDeLaSemana(text::fieldView(c.NombresDias[d]), NombresDelIdioma()),
                k.semana[static_cast<std::size_t>(d)])
          << d << " " << text::fieldView(c.NombresDias[d]);
    } else {
      EXPECT_EQ(std::string(text::fieldView(c.NombresDias[d])), std::string(esperado)) << d;
    }
  }
  Configuracion leida;
  ASSERT_TRUE(AplicarBytesConfig(leida, SerializarConfig(c, 2), 2));
  for (int d = 0; d < k.dias; ++d)
    EXPECT_EQ(DiasDeLaSemana(leida, k.dias)[static_cast<std::size_t>(d)], k.semana[static_cast<std::size_t>(d)]) << d;
}

INSTANTIATE_TEST_SUITE_P(
    ConfigArchivos, NombresSinDias,
    ::testing::Values(SemanaSinDias{"CuatroDias",
                                    4,
                                    {"Martes", "Mi\xE9rcoles", "Jueves", "Viernes", "Viernes",
                                     "S\xE1"
                                     "bado",
                                     "Domingo"},
                                    {1, 2, 3, 4, -1, -1, -1},
                                    {"Martes", "Mi\xE9rcoles", "Jueves", "Viernes", nullptr, nullptr, nullptr}},
                      SemanaSinDias{"SeisDias",
                                    6,
                                    {"Lunes", "Martes", "Mi\xE9rcoles", "Jueves", "Viernes",
                                     "S\xE1"
                                     "bado",
                                     "Domingo"},
                                    {0, 1, 2, 3, 4, 5, -1},
                                    {"Lunes", "Martes", "Mi\xE9rcoles", "Jueves", "Viernes",
                                     "S\xE1"
                                     "bado",
                                     nullptr}},
                      SemanaSinDias{"OtroIdioma",
                                    5,
                                    {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"},
                                    {0, 1, 2, 3, 4, -1, -1},
                                    {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", nullptr, nullptr}},
                      SemanaSinDias{"DomingoPrimero",
                                    5,
                                    {"Domingo", "Lunes", "Martes", "Mi\xE9rcoles", "Jueves", "Viernes",
                                     "S\xE1"
                                     "bado"},
                                    {6, 0, 1, 2, 3, -1, -1},
                                    {"Domingo", "Lunes", "Martes", "Mi\xE9rcoles", "Jueves", nullptr, nullptr}}),
    [](const ::testing::TestParamInfo<SemanaSinDias>& i) { return std::string(i.param.caso); });

// Still wrong: a name that is no weekday makes the week read by place
// (Monday first), so a day inserted before Monday ("Día 1", "Lunes", ...)
// is laid on its data set one day off: Monday shows "Día 1". Reading such a
// week by its other names would reach every settings file without weekdays
// whose days have names of their own ("Día A", "Día B", ...).
INSTANTIATE_TEST_SUITE_P(DISABLED_ConfigArchivos, NombresSinDias,
                         ::testing::Values(SemanaSinDias{
                             "DiaAntesDelLunes",
                             6,
                             {"D\xED"
                              "a 1",
                              "Lunes", "Martes", "Mi\xE9rcoles", "Jueves", "Viernes", "Domingo"},
                             {-1, 0, 1, 2, 3, 4, -1},
                             {"D\xED"
                              "a 1",
                              "Lunes", "Martes", "Mi\xE9rcoles", "Jueves", "Viernes", nullptr}}),
                         [](const ::testing::TestParamInfo<SemanaSinDias>& i) { return std::string(i.param.caso); });

// Settings whose first hour was deleted, laid on a data set of the hours
// before (each its number): every hour is its number again, and the last
// identity given stays, written and read back: a new hour still gets one no
// hour had, and the settings read back are the ones written.
TEST(ConfigArchivos, HoursBackToTheirNumbersKeepTheLastIdentityGiven) {
  Configuracion c;
  c.Dias = 5;
  c.Horas = 6;
  MoverIdentHoras(c, 0, false);  // the first hour deleted
  ASSERT_EQ(IdentHora(c, 0), 2);
  AjustarASemana(c, SemanaPorDefecto(5, 6));
  for (int h = 0; h < NUM_HORAS_CONF; ++h) ASSERT_EQ(IdentHora(c, h), h + 1) << h;
  Configuracion leida;
  ASSERT_TRUE(AplicarBytesConfig(leida, SerializarConfig(c, 2), 2));
  EXPECT_EQ(ImagenAjustesDeDatos(leida), ImagenAjustesDeDatos(c));
  MoverIdentHoras(leida, 0, true);
  EXPECT_EQ(IdentHora(leida, 0), 22);
}

// Two weeks a Monday-Friday week of six hours becomes: an hour inserted
// first (its identity 21, one no hour had), and Wednesday deleted.
SemanaDatos ConHoraPrimera() {
  SemanaDatos s = SemanaPorDefecto(5, 7);
  const uint16_t horas[] = {21, 1, 2, 3, 4, 5, 6};
  for (int h = 0; h < 7; ++h) s.Ident[static_cast<std::size_t>(h)] = horas[h];
  return s;
}
SemanaDatos SinMiercoles() {
  SemanaDatos s = SemanaPorDefecto(4, 6);
  s.DiaSemana = {0, 1, 3, 4, -1, -1, -1};
  return s;
}

// A cell of one week stands, in another, on the day of its weekday and the
// hour of its identity, in the same half; where the other week has no such
// day or hour, on none.
TEST(ConfigArchivos, ACellFollowsItsWeekdayAndHourIntoAnotherWeek) {
  const SemanaDatos antes = SemanaPorDefecto(5, 6);
  const SemanaDatos conHora = ConHoraPrimera(), sinMiercoles = SinMiercoles();
  const SemanaDatos sinUltima = SemanaPorDefecto(5, 5);
  auto celda = [](int dia, int hora, int mitad, int horasDia) { return dia * 2 * horasDia + 2 * hora + mitad; };
  const struct {
    const char* que;
    const SemanaDatos& a;
    int celda, esperada;
  } casos[] = {
      {"the same week", antes, celda(4, 5, 1, 6), celda(4, 5, 1, 6)},
      {"an hour inserted first", conHora, celda(4, 5, 0, 6), celda(4, 6, 0, 7)},
      {"a second half with it", conHora, celda(0, 0, 1, 6), celda(0, 1, 1, 7)},
      {"Wednesday deleted: Thursday", sinMiercoles, celda(3, 2, 0, 6), celda(2, 2, 0, 6)},
      {"Wednesday deleted: its class", sinMiercoles, celda(2, 2, 0, 6), -1},
      {"the last hour gone", sinUltima, celda(1, 5, 0, 6), -1},
      {"past the week", sinUltima, 5 * 12, -1},
  };
  for (const auto& c : casos) EXPECT_EQ(CeldaEnOtraSemana(antes, c.a, c.celda), c.esperada) << c.que;
  // An availability follows the same way; what the week gained is free.
  TCuadro cuadro;
  std::fill(std::begin(cuadro), std::end(cuadro), '.');
  cuadro[celda(3, 2, 0, 6)] = 'x';
  cuadro[celda(2, 0, 0, 6)] = 'n';
  CuadroEnOtraSemana(antes, conHora, cuadro, MAX_CELDAS);
  std::string esperado(MAX_CELDAS, '.');
  esperado[static_cast<std::size_t>(celda(3, 3, 0, 7))] = 'x';
  esperado[static_cast<std::size_t>(celda(2, 1, 0, 7))] = 'n';
  EXPECT_EQ(std::string(cuadro, MAX_CELDAS), esperado);
  CuadroEnOtraSemana(conHora, sinMiercoles, cuadro, MAX_CELDAS);
  esperado.assign(MAX_CELDAS, '.');
  esperado[static_cast<std::size_t>(celda(2, 2, 0, 6))] = 'x';
  EXPECT_EQ(std::string(cuadro, MAX_CELDAS), esperado);
  Configuracion ajustes;
  text::copyToField(ajustes.NombresDias[2], "Mi\xE9rcoles");
  text::copyToField(ajustes.NombresDias[3], "");
  EXPECT_EQ(NombreCelda(ajustes, 6, celda(2, 2, 0, 6)), "Miércoles (3.0)");
  EXPECT_EQ(NombreCelda(ajustes, 6, celda(3, 0, 1, 6)), "día 4 (1.5)");
}

// Every message names a day the user can tell: by its name, or by its place
// when the name was emptied ("Cambio de textos en impresión de horarios"),
// whether it names a day, a day and hour, or a cell.
TEST(ConfigArchivos, ADayWithoutANameIsNamedByItsPlaceInEveryMessage) {
  Configuracion ajustes;
  text::copyToField(ajustes.NombresDias[1], "Martes");
  text::copyToField(ajustes.NombresDias[2], "");
  text::copyToField(ajustes.NombresDias[4], "   ");
  struct Caso {
    std::string dado, esperado;
  };
  const std::vector<Caso> casos = {
      {NombreDia(ajustes, 1), "Martes"},
      {NombreDia(ajustes, 2), "día 3"},
      {NombreDia(ajustes, 4), "día 5"},
      {NombreDiaHora(ajustes, 2, 3), "día 3, hora 4"},
      {NombreDiaHora(ajustes, 1, 0), "Martes, hora 1"},
      {NombreCelda(ajustes, 6, 2 * 12 + 4), "día 3 (3.0)"},
      {DiaYHoraCelda("", 2 * 12 + 4, 12), "día 3 (3.0)"},
      {DiaYHoraCelda(" ", 12 + 1, 12), "día 2 (1.5)"},
      {DiaYHoraCelda("MARTES", 12 + 1, 12), "MARTES (1.5)"},
      {DiaNombrado("", 6), "día 7"},
      {DiaNombrado(" Jueves ", 3), "Jueves"},
  };
  for (std::size_t i = 0; i < casos.size(); ++i) EXPECT_EQ(casos[i].dado, casos[i].esperado) << "caso " << i;
}

// A line's preference clauses written for one week, laid on another (a line
// held apart while the week changed): a day letter goes with its weekday, a
// range with the hours of its identity; a clause whose day or hours the other
// week lacks goes, named.
TEST(ConfigArchivos, AClauseFollowsItsWeekdayAndHoursIntoAnotherWeek) {
  const SemanaDatos antes = SemanaPorDefecto(5, 6);
  const SemanaDatos conHora = ConHoraPrimera(), sinMiercoles = SinMiercoles();
  SemanaDatos conLunesNuevo = SemanaPorDefecto(6, 6);  // a day inserted first: Saturday
  conLunesNuevo.DiaSemana = {5, 0, 1, 2, 3, 4, -1};
  SemanaDatos sinTercera = SemanaPorDefecto(5, 5);  // the third hour deleted
  const uint16_t sinLaTercera[] = {1, 2, 4, 5, 6};
  for (int h = 0; h < 5; ++h) sinTercera.Ident[static_cast<std::size_t>(h)] = sinLaTercera[h];
  const struct {
    const char* que;
    const SemanaDatos& a;
    const char* codigo;
    const char* despues;
    std::vector<std::string> quitadas;
  } casos[] = {
      {"the same week", antes, "Xx(2,3),3p(1,2)", "Xx(2,3),3p(1,2)", {}},
      {"an hour inserted first", conHora, "Lx(1,2),z(0,6)", "Lx(2,3),z(1,7)", {}},
      {"a day inserted first", conLunesNuevo, "Lx(1,2),Vz(0,1)", "Mx(1,2),Sz(0,1)", {}},
      {"Wednesday deleted", sinMiercoles, "Xx(2,3),Jz(1,2),5p(1,2)", "Xz(1,2),4p(1,2)", {"Xx(2,3)"}},
      {"the third hour deleted", sinTercera, "x(2,3),Mz(1,4),p(3,5)", "Mz(1,3),p(2,4)", {"x(2,3)"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    TCodigoPref codigo{};
    std::string texto = c.codigo;
    TextoAPref(codigo, texto, antes.Dias, antes.Horas);
    const std::vector<std::string> quitadas = MoverClausulas(codigo, MapaEntreSemanas(antes, c.a));
    char t[256];
    PrefATexto(codigo, t, sizeof t);
    std::string despues = t;
    for (std::size_t p; (p = despues.find("\r\n")) != std::string::npos;) despues.replace(p, 2, ",");
    EXPECT_EQ(despues, c.despues);
    EXPECT_EQ(quitadas, c.quitadas);
  }
}

// The weekdays of a changed week live in the reserved bytes of the third
// cell layout's record: a week never changed writes zeros there, as the file
// always had; a changed one writes them behind their tag and reads them
// back. Bytes without the tag, or a weekday two days share, are read as
// none: the days are then their places' weekdays.
TEST(ConfigArchivos, TheDaysWeekdaysGoInTheThirdLayoutsReservedBytes) {
  constexpr std::size_t kReservado = 20 + 2 * 2240 + 500;
  Configuracion c;
  const std::string sinCambiar = SerializarConfig(c, 2);
  EXPECT_EQ(sinCambiar.substr(kReservado, 80), std::string(80, '\0'));
  const char* const nombres[] = {"Martes", "M\xE9rcores", "Xoves", "Venres"};
  for (int d = 0; d < 4; ++d) text::copyToField(c.NombresDias[d], nombres[d]);
  PonerDiasDeLaSemana(c, {1, 2, 3, 4, 5, 6, 0});
  const std::string cambiada = SerializarConfig(c, 2);
  EXPECT_EQ(cambiada.size(), sinCambiar.size());
  EXPECT_EQ(cambiada.substr(kReservado, 8), "DIASEMA1");
  EXPECT_NE(ImagenAjustesDeDatos(c), ImagenAjustesDeDatos(Configuracion()));
  Configuracion leida;
  ASSERT_TRUE(AplicarBytesConfig(leida, cambiada, 2));
  EXPECT_EQ(DiasDeLaSemana(leida, 5), (std::array<int, 7>{1, 2, 3, 4, 5, -1, -1}));
  for (const auto& [que, dano] : std::vector<std::pair<const char*, std::function<void(std::string&)>>>{
           {"without the tag", [](std::string& b) { b[kReservado] = 'X'; }},
           {"a weekday twice", [](std::string& b) { b[kReservado + 9] = b[kReservado + 8]; }},
           {"no weekday", [](std::string& b) { b[kReservado + 8] = 9; }}}) {
    SCOPED_TRACE(que);
    std::string b = cambiada;
    dano(b);
    Configuracion d;
    ASSERT_TRUE(AplicarBytesConfig(d, b, 2));
    EXPECT_EQ(DiasDeLaSemana(d, 3), (std::array<int, 7>{0, 1, 2, -1, -1, -1, -1}));
  }
}

// A settings file whose cell layouts give every element an empty box would
// draw every timetable cell blank, in its data set and in every data set
// opened after it: such a layout is read as the view's small model, the rest
// of the record as written. A layout with one element that has room, and one
// whose elements were all taken away, stay as written.
TEST(ConfigArchivos, ALayoutWhoseElementsHaveNoRoomIsReadAsItsViewsDefaults) {
  enum Estado { TodasVacias, UnaConSitio, SinElementos };
  struct Caso {
    Estado estado;
    int modo;
    bool porDefecto;
  } casos[] = {
      {TodasVacias, 2, true},  {TodasVacias, 1, true},   {UnaConSitio, 2, false},
      {UnaConSitio, 1, false}, {SinElementos, 2, false},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(testing::Message() << caso.estado << " modo " << caso.modo);
    test::TempDir dir;
    Configuracion escrito;
    escrito.Horas = 9;
    for (int v = 0; v < NUM_VISTAS_CONF; ++v) {
      TConfCelda& x = escrito.ConfCelda[v];
      ConfCeldaPorDefecto(x, v, 0, 9);  // every element box (0, 0, 0, 0)
      x.ColumnasHoja = 2;
      x.Lineas = 3;
      if (caso.estado == UnaConSitio) x.RectCelda[1] = {50, 2, 110, 18};
      if (caso.estado == SinElementos)
        for (auto& k : x.ClavesCelda) text::copyToField(k, ".");
    }
    const fs::path ruta = dir / "CENTRO.CFG";
    ASSERT_TRUE(SalvarConfig(escrito, caso.modo, ruta));
    Configuracion c;
    LeerConfig(c, caso.modo, ruta, Ventana(), dir.path());
    for (int v = 0; v < NUM_VISTAS_CONF; ++v) {
      SCOPED_TRACE(v);
      const TConfCelda& x = c.ConfCelda[v];
      TConfCelda modelo = escrito.ConfCelda[v];
      ModeloCelda(modelo, v, false, 9);
      if (caso.porDefecto) {
        EXPECT_EQ(std::memcmp(x.ClavesCelda, modelo.ClavesCelda, sizeof x.ClavesCelda), 0);
        EXPECT_EQ(std::memcmp(x.RectCelda, modelo.RectCelda, sizeof x.RectCelda), 0);
        EXPECT_EQ(x.AnchoCelda, modelo.AnchoCelda);
        EXPECT_EQ(x.Lineas, 2);
        EXPECT_EQ(x.UltimaHora, 9);
      } else {
        EXPECT_EQ(std::memcmp(x.RectCelda, escrito.ConfCelda[v].RectCelda, sizeof x.RectCelda), 0);
        EXPECT_EQ(x.Lineas, 3);
      }
      EXPECT_EQ(x.ColumnasHoja, 2);  // the print half as written
    }
  }
}

TEST(ConfigArchivos, IntervalIsClamped) {
  struct {
    double escrito, leido;
  } casos[] = {{0.5, 1}, {250000, 100000}, {10, 10},
               {1, 1},   {100000, 100000}, {std::numeric_limits<double>::quiet_NaN(), 1},
               {-3, 1}};
  for (auto caso : casos) {
    Configuracion c;
    c.IntervaloRespaldo = caso.escrito;
    Configuracion d;
    ASSERT_TRUE(AplicarBytesConfig(d, SerializarConfig(c, 2), 2));
    EXPECT_EQ(d.IntervaloRespaldo, caso.leido) << caso.escrito;
  }
}

TEST(ConfigArchivos, EmptyBackupNameBecomesRespaldo) {
  Configuracion c;
  c.NombreRespaldo = "";
  Configuracion d;
  d.NombreRespaldo = "OTRO";
  ASSERT_TRUE(AplicarBytesConfig(d, SerializarConfig(c, 2), 2));
  EXPECT_EQ(d.NombreRespaldo, "RESPALDO");
}

TEST(ConfigArchivos, ForeignSignatureIsIgnoredAndTheFileKept) {
  test::TempDir dir;
  Configuracion escrito;
  escrito.Dias = 3;
  std::string bytes = SerializarConfig(escrito, 2);
  bytes[3] = 'X';  // "VARXES-VO"
  test::writeFileBytes(dir / "d.CFG", bytes);
  Configuracion c;
  c.Dias = 7;
  LeerConfig(c, 2, dir / "d.CFG", {});
  EXPECT_EQ(c.Dias, 7);
  EXPECT_TRUE(fs::exists(dir / "d.CFG"));
  EXPECT_EQ(test::readFileBytes(dir / "d.CFG"), bytes);
}

TEST(ConfigArchivos, AnyCharactersAfterTheNinthAreAccepted) {
  Configuracion escrito;
  escrito.Dias = 3;
  std::string bytes = SerializarConfig(escrito, 2);
  bytes.replace(9, 4, "ZZZZ");
  Configuracion c;
  EXPECT_TRUE(AplicarBytesConfig(c, bytes, 2));
  EXPECT_EQ(c.Dias, 3);
}

TEST(ConfigArchivos, DataSetFileLeavesFolderLanguageAndRecentFiles) {
  Configuracion escrito;
  escrito.CarpetaDatos = "/otra/";
  escrito.Idioma = "Galego";
  escrito.PlantillaActual = "BACH";
  escrito.Historia[4] = "/x.dat";
  std::string bytes = SerializarConfig(escrito, 1);
  Configuracion c;
  c.CarpetaDatos = "/mia/";
  c.Idioma = "Castellano";
  c.Historia[4] = "/mio.dat";
  ASSERT_TRUE(AplicarBytesConfig(c, bytes, 2));
  EXPECT_EQ(c.CarpetaDatos, "/mia/");
  EXPECT_EQ(c.Idioma, "Castellano");
  EXPECT_EQ(c.Historia[4], "/mio.dat");
  EXPECT_EQ(c.PlantillaActual, "BACH");
}

TEST(ConfigArchivos, BlackFontBlockIsNotApplied) {
  Configuracion escrito;
  Fuente negra = FuenteArial(20);
  negra.Color = 0;
  escrito.ConfCelda[VistaGrupo].Fuentes[0] = negra;
  Configuracion c;
  ASSERT_TRUE(AplicarBytesConfig(c, SerializarConfig(escrito, 2), 2));
  EXPECT_EQ(c.ConfCelda[VistaGrupo].Fuentes[0], FuentePorDefecto());
}

TEST(ConfigArchivos, ShortFileChangesOnlyTheFieldsItHoldsWhole) {
  Configuracion escrito;
  escrito.NombreRespaldo = "CORTO";
  escrito.Dias = 4;
  escrito.PesosGenActuales[0] = 99;
  std::string bytes = SerializarConfig(escrito, 2).substr(0, 13724 + 10);  // ends inside the ten int16
  Configuracion c;
  c.Dias = 6;
  c.PesosGenActuales[0] = 1;
  ASSERT_TRUE(AplicarBytesConfig(c, bytes, 2));
  EXPECT_EQ(c.NombreRespaldo, "CORTO");
  EXPECT_EQ(c.Dias, 6);
  EXPECT_EQ(c.PesosGenActuales[0], 1);
}

TEST(ConfigArchivos, PanelSizesAreKeptInsideTheWindow) {
  struct {
    int ancho, alto, anchoLeido, altoLeido;
  } casos[] = {{0, 0, 700, 400}, {1200, 800, 700, 400}, {300, 200, 300, 200}, {-5, 900, 700, 400}};
  for (auto caso : casos) {
    Configuracion c;
    c.AnchoPanelInfo = caso.ancho;
    c.AltoPanelSol = caso.alto;
    LimitarPanelesConfig(c, Ventana());
    EXPECT_EQ(c.AnchoPanelInfo, caso.anchoLeido);
    EXPECT_EQ(c.AltoPanelSol, caso.altoLeido);
  }
}

TEST(ConfigArchivos, RecentFilesAreTidiedOnRead) {
  Configuracion escrito;
  const char* h[6] = {"A.dat", "B.dat", "", "C.dat", "D.dat", "b.DAT"};
  for (int i = 0; i < 6; ++i) escrito.Historia[i] = h[i];
  Configuracion c;
  ASSERT_TRUE(AplicarBytesConfig(c, SerializarConfig(escrito, 1), 1));
  EXPECT_EQ(EntradasHistoria(c.Historia), (std::vector<std::string>{"b.DAT", "D.dat", "C.dat", "A.dat"}));
  EXPECT_EQ(c.Historia[5], "b.DAT");
}

// A name too long for its field is not written cut; one with a letter the
// code page lacks is kept whole.
TEST(ConfigArchivos, NamesThatDoNotFitAreNotWrittenCut) {
  Configuracion c;
  c.Historia[4] = "/" + std::string(300, 'x') + ".dat";
  c.Historia[3] = "/\xD0\x96.dat";  // a letter the code page lacks
  c.Historia[2] = "/año.dat";
  Configuracion d;
  ASSERT_TRUE(AplicarBytesConfig(d, SerializarConfig(c, 1), 1));
  EXPECT_EQ(EntradasHistoria(d.Historia), (std::vector<std::string>{"/\xD0\x96.dat", "/año.dat"}));
}

TEST(ConfigArchivos, DataSetSettingsPathBesideTheDataSet) {
  test::TempDir dir;
  EXPECT_EQ(RutaConfigDatos(dir / "Horario.DAT"), dir / "Horario.CFG");
  test::writeFileBytes(dir / "horario.cfg", "x");
  EXPECT_EQ(RutaConfigDatos(dir / "HORARIO.DAT"), dir / "horario.cfg");
  EXPECT_EQ(RutaConfigDatos(dir / "Horario.V03"), dir / "horario.cfg");
}

}  // namespace
}  // namespace vardes
