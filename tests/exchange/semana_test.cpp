// Every exchange after the school's week changed: a class goes out on the
// weekday it is and at the time its hour starts, through the export and the
// real transfer tools to the XADE and Yedra files, and one the exchange's week
// has no place for is named before anything is written. The merge places each
// set's classes on their own weekdays and takes both files' hour rows.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <set>

#include "core/archivo_datos.h"
#include "core/colocacion.h"
#include "core/configuracion.h"
#include "core/integridad.h"
#include "core/semana.h"
#include "exchange/exportar.h"
#include "exchange/fundir.h"
#include "exchange/importar.h"
#include "platform/codigos.h"
#include "platform/dbf/table.h"
#include "platform/process.h"
#include "platform/staged_folder.h"
#include "platform/text.h"
#include "tests/exchange/tablas_prueba.h"
#include "tests/support/temp_dir.h"
#ifdef VARDES_CON_ORGANIZADOR
#include "organizer/exportar.h"
#include "organizer/importar.h"
#include "tests/organizer/apoyo/centro_grupos.h"
#endif

namespace vardes::intercambio {
namespace {

// A week as a school leaves it after its structure edits: the day names, and
// the start of each hour (empty: the default of its row).
struct Semana {
  const char* nombre;
  std::vector<const char*> dias;
  std::vector<const char*> horas;
  int medias = 0;
  // The second half of each hour, with half hours (empty: the default).
  std::vector<const char*> mediasHoras = {};
  // The weekday (0 Monday) of each day as the settings keep it after the
  // structure editor changed the week (-1 none); empty for a week never
  // changed.
  std::vector<int> semana = {};
};

// A class of the school: its day and half-hour slot of the day (from 0), its
// length in half hours, and where it must come out: the weekday (1 Monday) and
// the start ("08:00"); none when the exchange has no place for it and names it.
struct Clase {
  int dia, franja, duracion;
  int diaSemana;
  const char* inicio;
};

void PonerHora(TTextoHora& t, const char* inicio, const char* minutos) {
  text::copyToField(t.Inicio, inicio);
  t.LonInicio = static_cast<uint8_t>(std::strlen(t.Inicio));
  text::copyToField(t.Minutos, minutos);
  t.LonMinutos = static_cast<uint8_t>(std::strlen(t.Minutos));
}

Configuracion Ajustes(const Semana& s) {
  Configuracion c;
  for (std::size_t d = 0; d < s.dias.size(); ++d) text::copyToField(c.NombresDias[d], s.dias[d]);
  for (std::size_t d = 0; d < s.semana.size(); ++d)
    c.DiasSemana[d] = s.semana[d] < 0 ? DIA_SIN_SEMANA : static_cast<uint8_t>(s.semana[d] + 1);
  for (std::size_t h = 0; h < s.horas.size(); ++h) {
    if (*s.horas[h]) PonerHora(c.TextosHoras[2 * h], s.horas[h], s.medias ? "30" : "60");
    if (h < s.mediasHoras.size()) PonerHora(c.TextosHoras[2 * h + 1], s.mediasHoras[h], "30");
  }
  return c;
}

// The codes one class is given, as the tool's exchange tables have them.
struct Codigos {
  const char *asig, *grupo, *profe, *aula;
};

std::unique_ptr<Modelo> Escuela(const Semana& s, const Codigos& c, const std::vector<Clase>& clases) {
  auto m = NuevoModelo();
  m->Dias = static_cast<int>(s.dias.size());
  m->Horas = static_cast<int>(s.horas.size());
  m->MediasHoras = s.medias;
  m->ListaNomAsg[0].Id = 0;
  text::copyToField(m->ListaNomAsg[0].Abrev, text::utf8ToCp1252(c.asig));
  m->NumNomAsg = 1;
  for (auto [t, abrev] :
       {std::pair{TipoRecurso::Grupo, c.grupo}, {TipoRecurso::Profe, c.profe}, {TipoRecurso::Aula, c.aula}}) {
    m->Lista(t)[0].Id = 0;
    text::copyToField(m->Lista(t)[0].Abrev, text::utf8ToCp1252(abrev));
    m->NumRecursos(t) = 1;
  }
  for (std::size_t i = 0; i < clases.size(); ++i) {
    const int n = static_cast<int>(i);
    m->ListaAsig[n].Id = n;
    TSesion& x = m->ListaSesiones[n];
    x.IndAsig = n;
    x.IndNomAsg = x.IndGrupo = x.IndProfe = x.IndAula = 0;
    x.Duracion = static_cast<int8_t>(clases[i].duracion);
    x.Inicio = clases[i].dia * 2 * m->Horas + clases[i].franja;
  }
  m->NumAsig = static_cast<int>(clases.size());
  m->UltimaSesion = static_cast<int>(clases.size()) - 1;
  return m;
}

const Semana kLunesBorrado{"lunes borrado", {"MARTES", "MIERCOLES", "JUEVES", "VIERNES"}, {"", "", "", "", "", ""}};
const Semana kSabadoAnadido{
    "miércoles borrado y sábado añadido", {"LUNES", "MARTES", "JUEVES", "VIERNES", "SABADO"}, {"", "", "", "", "", ""}};
// The Yedra school of seven periods (its recess among them), an hour put before
// the first and given its start.
const Semana kHoraPrimero{"hora insertada al principio",
                          {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES"},
                          {"07:00", "08:00", "09:00", "10:00", "11:00", "11:30", "12:30", "13:30"}};
// A school of its own: a break after the third hour, no recess hour.
const Semana kRecreo{"recreo entre horas",
                     {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES"},
                     {"08:00", "09:00", "10:00", "11:30", "12:30", "13:30"}};
// A school of six hours from 08:00, and one of seven from 07:00.
const Semana kLaborable{"de lunes a viernes",
                        {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES"},
                        {"08:00", "09:00", "10:00", "11:00", "12:00", "13:00"}};
const Semana kUnaAntes{"una hora antes",
                       {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES"},
                       {"07:00", "08:00", "09:00", "10:00", "11:00", "12:00", "13:00"}};
const Semana kMediasHoras{"medias horas y hora insertada al principio",
                          {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES"},
                          {"07:00", "08:00", "09:00", "10:00"},
                          1,
                          {"07:30", "08:30", "09:30", "10:30"}};

// What a tool wrote: one (weekday, start) per class hour.
using Salida = std::multiset<std::pair<int, std::string>>;

class SemanaCambiadaEnIntercambios : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(raiz / "VTEMP");
    fs::create_directories(raiz / "prog");
    fs::copy_file(fs::path(VARDES_DATA) / "NIVELCAN.DBF", raiz / "prog" / "NIVELCAN.DBF");
  }
  fs::path Vtemp() const { return raiz / "VTEMP"; }

  // Runs a tool in the program folder with VARDES_ROOT at the root.
  int Herramienta(const char* programa, const std::vector<std::string>& args) {
    return process::run(programa, args,
                        {raiz / "prog", {{"VARDES_ROOT", raiz.path().string()}}, {"DISPLAY"}, raiz / "salida.txt"});
  }
  std::string SalidaHerramienta() const { return test::readFileBytes(raiz / "salida.txt"); }

  // The exchange tables of the school as the tool's "exportar" writes them.
  void PrepararXade() {
    fs::copy(fs::path(VARDES_FIXTURES) / "transfer" / "xade", raiz / "csv", fs::copy_options::recursive);
    test::writeFileBytes(raiz / "xade.ini",
                         "[Xade]\nCarpeta=csv\nConvocatoria=2024\n[Niveles]\n30001=M,ESO,1\n30002=M,ESO,2\n"
                         "30003=T,BAC,1\n");
    ASSERT_EQ(Herramienta(TRANSVARDESXADECSV, {"exportar", "--respuestas", (raiz / "xade.ini").string()}), 0)
        << SalidaHerramienta();
  }
  void PrepararYedra() {
    fs::copy_file(fs::path(VARDES_FIXTURES) / "transfer" / "yedra" / "recreo.xml", raiz / "horario.xml");
    test::writeFileBytes(raiz / "yedra.ini", "[Yedra]\nArchivo=horario.xml\nPlan=JORORD\n");
    ASSERT_EQ(Herramienta(TRANSVARDESYEDRA, {"exportar", "--respuestas", (raiz / "yedra.ini").string()}), 0)
        << SalidaHerramienta();
  }

  // A root made anew, with the tool's exchange tables.
  void Preparar(bool yedra) {
    for (const auto& e : fs::directory_iterator(raiz.path())) fs::remove_all(e.path());
    SetUp();
    if (yedra)
      PrepararYedra();
    else
      PrepararXade();
  }

  // The export and the tool's "importar", and what its file says.
  Salida Xade(const Modelo& m, const Configuracion& c) {
    Exportar2(raiz / "prog", Vtemp(), m, c);
    EXPECT_EQ(Herramienta(TRANSVARDESXADECSV, {"importar", "--respuestas", (raiz / "xade.ini").string()}), 0)
        << SalidaHerramienta();
    static const std::map<std::string, int> dias{{"Luns", 1},
                                                 {"Martes", 2},
                                                 {"M\xE9rcores", 3},
                                                 {"Xoves", 4},
                                                 {"Venres", 5},
                                                 {"S\xE1"
                                                  "bado",
                                                  6},
                                                 {"Domingo", 7}};
    Salida r;
    const std::string csv = test::readFileBytes(raiz / "csv" / "HORARIO.CSV");
    for (std::size_t i = 0; i < csv.size();) {
      const std::size_t fin = csv.find("\r\n", i);
      const std::string linea = csv.substr(i, fin - i);
      i = fin == std::string::npos ? csv.size() : fin + 2;
      // "n","DIASEM","HORAINI",...
      std::vector<std::string> v;
      for (std::size_t a = linea.find('"'); a != std::string::npos; a = linea.find('"', linea.find('"', a + 1) + 1))
        v.push_back(linea.substr(a + 1, linea.find('"', a + 1) - a - 1));
      if (v.size() < 3) continue;
      const auto d = dias.find(v[1]);
      r.insert({d == dias.end() ? 0 : d->second, v[2]});
    }
    return r;
  }
  Salida Yedra(const Modelo& m, const Configuracion& c) {
    Exportar2(raiz / "prog", Vtemp(), m, c);
    EXPECT_EQ(Herramienta(TRANSVARDESYEDRA, {"importar", "--respuestas", (raiz / "yedra.ini").string()}), 0)
        << SalidaHerramienta();
    const std::string xml = test::readFileBytes(raiz / "ResultadoVardeshorario.xml");
    auto dato = [&](const std::string& nombre, std::size_t desde, std::size_t& donde) {
      const std::string abre = "<dato nombre_dato=\"" + nombre + "\">";
      donde = xml.find(abre, desde);
      if (donde == std::string::npos) return std::string();
      const std::size_t a = donde + abre.size();
      return xml.substr(a, xml.find('<', a) - a);
    };
    Salida r;
    std::size_t p = 0;
    for (;;) {
      const std::string dia = dato("N_DIASEMANA", p, p);
      if (p == std::string::npos) break;
      const int minutos = std::stoi(dato("N_HORINI", p, p));
      char hora[32];
      std::snprintf(hora, sizeof hora, "%02d:%02d", minutos / 60, minutos % 60);
      r.insert({dia.empty() ? 0 : std::stoi(dia), hora});
    }
    return r;
  }

  test::TempDir raiz;
};

const Codigos kXade{"MAT", "ESO1A", "GPA", "A101"};
const Codigos kYedra{"MATEMATICA", "1ºESOA", "SOB", "AULA101"};

struct Caso {
  Semana semana;
  std::vector<Clase> clases;
};

// The classes of each week and where each must come out. A class of the
// second half of an hour (slot 3) starts in that hour's class hour.
std::vector<Caso> Casos(bool yedra) {
  return {
      {kLunesBorrado, {{0, 0, 2, 2, "08:00"}, {3, 2, 2, 5, "09:00"}}},
      {kSabadoAnadido, {{2, 0, 2, 4, "08:00"}, {4, 4, 2, 6, "10:00"}}},
      // Yedra has no period at 07:00: that class is named, not written.
      {kHoraPrimero,
       {{0, 2, 2, 1, "08:00"}, {2, 10, 2, 3, "11:30"}, {3, 0, 2, yedra ? 0 : 4, yedra ? nullptr : "07:00"}}},
      {kRecreo, {{1, 6, 2, 2, "11:30"}, {4, 10, 2, 5, "13:30"}}},
      {kMediasHoras, {{0, 3, 3, 1, "08:00"}, {1, 4, 2, 2, "09:00"}}},
  };
}

TEST_F(SemanaCambiadaEnIntercambios, XadeYYedraRecibenCadaClaseEnSuDiaYSuHora) {
  for (const bool yedra : {false, true}) {
    for (const Caso& c : Casos(yedra)) {
      SCOPED_TRACE(std::string(yedra ? "Yedra, " : "XADE, ") + c.semana.nombre);
      Preparar(yedra);
      const Configuracion ajustes = Ajustes(c.semana);
      const auto m = Escuela(c.semana, yedra ? kYedra : kXade, c.clases);
      Salida esperada;
      std::size_t sinSitio = 0;
      for (const Clase& x : c.clases) {
        if (x.inicio)
          esperada.insert({x.diaSemana, x.inicio});
        else
          ++sinSitio;
      }
      // Named before anything is written.
      const std::vector<std::string> nombradas =
          SesionesSinSitio(*m, ajustes, SemanaDeExportacion(*m, ajustes, Vtemp()));
      EXPECT_EQ(nombradas.size(), sinSitio) << (nombradas.empty() ? "" : nombradas.front());
      for (const std::string& n : nombradas) EXPECT_NE(n.find("07:00"), std::string::npos) << n;
      EXPECT_EQ(yedra ? Yedra(*m, ajustes) : Xade(*m, ajustes), esperada) << SalidaHerramienta();
    }
  }
}

// The Export folder's solution table carries the weekday too.
TEST_F(SemanaCambiadaEnIntercambios, LaCarpetaExportLlevaElDiaDeLaSemana) {
  const Configuracion ajustes = Ajustes(kLunesBorrado);
  const auto m = Escuela(kLunesBorrado, kXade, {{0, 0, 2, 2, "08:00"}, {3, 2, 2, 5, "09:00"}});
  Exportar(raiz / "prog", *m, ajustes);
  dbf::Table t(raiz / "prog" / "Export" / "Soluc.dbf");
  std::vector<std::pair<long long, double>> filas;
  for (t.first(); !t.eof(); t.next()) filas.emplace_back(t.row().asInt("DIA"), t.row().asDouble("HORA"));
  EXPECT_EQ(filas, (std::vector<std::pair<long long, double>>{{2, 1.0}, {5, 2.0}}));
}

// A day the school renamed keeps the weekday the changed week gave it; a day
// put between two weekdays that follow each other is none: its classes are
// named, and written as not placed. A day whose name was emptied is named by
// its place.
TEST_F(SemanaCambiadaEnIntercambios, UnDiaQueNoEsDeLaSemanaSeNombra) {
  const struct {
    std::string nombre;  // the third day's, CP1252
    std::string nombrada;
  } casos[] = {{"D\xED"
                "a 3",
                "MAT ESO1A GPA (Día 3, hora 2): «Día 3» no es ningún día de la semana"},
               {"", "MAT ESO1A GPA (día 3, hora 2): «día 3» no es ningún día de la semana"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombrada);
    Semana s = kLunesBorrado;
    s.dias = {"MARTES",
              "D\xED"
              "a B",
              c.nombre.c_str(), "JUEVES", "VIERNES"};
    s.semana = {1, 2, -1, 3, 4};
    const Configuracion ajustes = Ajustes(s);
    const auto m = Escuela(s, kXade, {{0, 0, 2, 2, "08:00"}, {1, 2, 2, 3, "09:00"}, {2, 2, 2, 0, nullptr}});
    const SemanaExportada semana = SemanaDeExportacion(*m, ajustes, {});
    const std::vector<std::string> nombradas = SesionesSinSitio(*m, ajustes, semana);
    ASSERT_EQ(nombradas.size(), 1u);
    EXPECT_EQ(nombradas[0], c.nombrada);
    const std::vector<FilaSoluc> filas = FilasSolucion(*m, false, semana);
    EXPECT_EQ(filas[0].dia, 2);
    EXPECT_EQ(filas[1].dia, 3);
    EXPECT_EQ(filas[2].dia, 0);
  }
}

// A data set of one group, one room and the teacher `profe`, one line of
// subject `asig` per class, written with its settings file (the week `s`).
fs::path ConjuntoFundible(const fs::path& ruta, const Semana& s, const char* profe, const std::vector<Clase>& clases,
                          const char* asig = "MAT") {
  const auto m = Escuela(s, {asig, "1A", profe, "A1"}, clases);
  for (int i = 0; i < m->NumAsig; ++i) {
    TAsig& a = m->ListaAsig[i];
    text::copyToField(a.Asig, asig);
    text::copyToField(a.Prof, profe);
    text::copyToField(a.Grup, "1A");
    text::copyToField(a.Aula[0], "A1");
    text::copyToField(a.NHoras, "1");
    text::copyToField(a.Sesi, "1");
    m->ListaSesiones[i].Siguiente = i;
  }
  // The sessions as the data make them: a one-hour class is one session of
  // two half-slots in whole hours, and one block of two sessions of one
  // half-slot in half hours.
  if (s.medias) {
    const std::vector<TSesion> hechas(m->ListaSesiones.get(), m->ListaSesiones.get() + m->NumAsig);
    int n = 0;
    for (const TSesion& c : hechas) {
      for (int k = 0; k < 2; ++k) {
        TSesion& x = m->ListaSesiones[n + k];
        x = c;
        x.Duracion = 1;
        x.Inicio = c.Inicio + k;
        x.PosBloque = static_cast<int16_t>(k);
        x.LongBloque = 2;
        x.Siguiente = n + 1 - k;
      }
      n += 2;
    }
    m->UltimaSesion = n - 1;
  }
  std::string error;
  EXPECT_TRUE(EscribirArchivoDatos(*m, ruta, &error)) << error;
  EXPECT_TRUE(SalvarConfig(Ajustes(s), 2, RutaConfigDatos(ruta)));
  return ruta;
}

// The first session, by its start, of the merged line taught by `profe`.
const TSesion* ClaseDe(const Modelo& m, std::string_view profe) {
  const TSesion* v = nullptr;
  for (int i = 0; i <= m.UltimaSesion; ++i) {
    const TSesion& x = m.ListaSesiones[i];
    if (!SesionReal(x) || text::fieldView(m.ListaAsig[x.IndAsig].Prof) != profe) continue;
    if (!v || (x.Inicio >= 0 && (v->Inicio < 0 || x.Inicio < v->Inicio))) v = &x;
  }
  return v;
}

// "Combinar horarios": each set's classes on their own weekdays, the second
// set's hours where their start times put them, the hour rows of both files
// in the merged settings, and what differs between them named.
TEST_F(SemanaCambiadaEnIntercambios, CombinarDejaCadaClaseEnSuDiaYSuHora) {
  const Semana deTarde{"de tarde, con medias horas",
                       {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES"},
                       {"16:00", "17:00", "18:00"},
                       1,
                       {"16:30", "17:30", "18:30"}};
  const struct {
    Semana primero, segundo;
    int comienzo2;                // the second set's first hour as the user sets it; 0 the wizard's
    Clase clase;                  // of the second set
    int dia, hora;                // where it lands (day and hour of the merged week, from 0)
    const char* inicio;           // the start the merged settings give that hour
    const char* dias;             // the merged week's days
    std::vector<int> diferentes;  // the merged hours named as different (from 1)
  } casos[] = {
      {kLaborable, kLunesBorrado, 1, {0, 0, 2, 0, nullptr}, 1, 0, "08:00", "LUNES a VIERNES", {}},
      {kLaborable, kSabadoAnadido, 1, {4, 2, 2, 0, nullptr}, 5, 1, "09:00", "LUNES a SABADO", {}},
      // The second set's hours fall where their start times put them.
      {kLaborable, kUnaAntes, 0, {1, 2, 2, 0, nullptr}, 1, 1, "08:00", "LUNES a VIERNES", {}},
      {kLaborable, deTarde, 0, {3, 1, 1, 0, nullptr}, 3, 6, "16:00", "LUNES a VIERNES", {}},
      // A recess hour against a break between hours: the hours after it differ.
      {kHoraPrimero, kRecreo, 0, {2, 6, 2, 0, nullptr}, 2, 4, "11:00", "LUNES a VIERNES", {5, 6, 7}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.primero.nombre) + " + " + c.segundo.nombre);
    const fs::path a = ConjuntoFundible(raiz / "a.dat", c.primero, "P1", {{0, 2, 2, 0, nullptr}});
    const fs::path b = ConjuntoFundible(raiz / "b.dat", c.segundo, "P2", {c.clase});
    const auto cabA = LeerCabeceraHorario(a), cabB = LeerCabeceraHorario(b);
    ASSERT_TRUE(cabA.ok() && cabB.ok());
    // The wizard's starts: by the hours' start times when both give them.
    const auto porHoras = ComienzosPorHoras(*cabA.ajustes, cabA.horas, *cabB.ajustes, cabB.horas);
    int c1 = porHoras ? porHoras->first : 1, c2 = porHoras ? porHoras->second : cabA.horas + 1;
    if (c.comienzo2) std::tie(c1, c2) = std::pair{1, c.comienzo2};
    EXPECT_EQ(TextoDias(FundirDias(*cabA.ajustes, cabA.dias, *cabB.ajustes, cabB.dias).nombres), c.dias);
    const auto base = NuevoModelo();
    base->Dias = 7;  // the school in memory's week has no part in the merge
    const ResultadoFusion r = FundirHorarios(a, c1, b, c2, *base);
    ASSERT_TRUE(r.ok()) << r.detalle;
    const Modelo& m = *r.modelo;
    ASSERT_NE(ClaseDe(m, "P2"), nullptr);
    const TSesion& s = *ClaseDe(m, "P2");
    ASSERT_GE(s.Inicio, 0);
    EXPECT_EQ(s.Inicio / m.CeldasDia(), c.dia);
    EXPECT_EQ(s.Inicio % m.CeldasDia() / 2, c.hora);
    EXPECT_EQ(text::fieldView(r.ajustes->TextosHoras[2 * c.hora].Inicio), c.inicio);
    // The first set's class stays on its day, at its own start.
    ASSERT_NE(ClaseDe(m, "P1"), nullptr);
    const int primera = ClaseDe(m, "P1")->Inicio;
    EXPECT_EQ(primera / m.CeldasDia(), 0);
    EXPECT_EQ(text::fieldView(r.ajustes->TextosHoras[primera % m.CeldasDia()].Inicio), c.primero.horas[1]);
    std::vector<std::string> dias;
    for (int d = 0; d < m.Dias; ++d) dias.emplace_back(text::fieldView(r.ajustes->NombresDias[d]));
    EXPECT_EQ(TextoDias(dias), c.dias);
    std::vector<int> diferentes;
    for (const std::string& x : r.avisos)
      if (x.rfind("Hora ", 0) == 0) diferentes.push_back(std::stoi(x.substr(5)));
    EXPECT_EQ(diferentes, c.diferentes);
    EXPECT_EQ(r.avisos.size(), c.diferentes.size()) << (r.avisos.empty() ? "" : r.avisos.front());
    // Whole hours merged with half hours: every session is of the merged unit.
    OpcionesIntegridad todas;
    todas.TodasLasLineas = true;
    EXPECT_TRUE(ComprobarIntegridad(m, todas).empty()) << TextoHallazgos(ComprobarIntegridad(m, todas));
  }
  {
    // How a difference is named.
    const fs::path a = ConjuntoFundible(raiz / "a.dat", kHoraPrimero, "P1", {{0, 2, 2, 0, nullptr}});
    const fs::path b = ConjuntoFundible(raiz / "b.dat", kRecreo, "P2", {{0, 0, 2, 0, nullptr}});
    const ResultadoFusion r = FundirHorarios(a, 1, b, 2, *NuevoModelo());
    ASSERT_FALSE(r.avisos.empty());
    EXPECT_EQ(r.avisos.front(),
              "Hora 5 del horario combinado: «5» 11:00 (60 min) en a.dat, «5» 11:30 (60 min) en b.dat; quedan los "
              "de a.dat.");
  }
  // The half-hour rows of the afternoon set come with its hours.
  const fs::path a = ConjuntoFundible(raiz / "a.dat", kLaborable, "P1", {{0, 0, 2, 0, nullptr}});
  const fs::path b = ConjuntoFundible(raiz / "b.dat", deTarde, "P2", {{3, 1, 1, 0, nullptr}});
  const ResultadoFusion r = FundirHorarios(a, 1, b, 7, *NuevoModelo());
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(text::fieldView(r.ajustes->TextosHoras[13].Inicio), "16:30");
  EXPECT_EQ(r.modelo->MediasHoras, 1);
  // The first file's hours had been inserted and deleted: the merged day, a
  // week of its own, numbers its hours afresh.
  Configuracion editada = Ajustes(kLaborable);
  MoverIdentHoras(editada, 0, true);
  ASSERT_TRUE(SalvarConfig(editada, 2, RutaConfigDatos(a)));
  const ResultadoFusion r2 = FundirHorarios(a, 1, b, 7, *NuevoModelo());
  ASSERT_TRUE(r2.ok());
  for (int h = 0; h < NUM_HORAS_CONF; ++h) EXPECT_EQ(IdentHora(*r2.ajustes, h), h + 1) << h;
}

// What the wizard offers and names of two files' hours by the clock: the
// second file's first hour where its time puts it (before the first file's
// day when it ends before that begins), each file's day by the clock, and
// every hour of the second file that the starts put at the time of day of
// another hour of the first, or against the clock's order.
TEST_F(SemanaCambiadaEnIntercambios, CombinarNombraLasHorasQueNoCoinciden) {
  const Semana deLunes{"de lunes, siete horas desde las 08:30",
                       {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES"},
                       {"08:30", "09:30", "10:30", "11:30", "12:00", "13:00", "14:00"}};
  const Semana deMartes{
      "de martes, once horas desde las 07:00",
      {"MARTES", "MIERCOLES", "JUEVES", "VIERNES"},
      {"07:00", "08:00", "09:00", "10:00", "11:00", "12:00", "13:00", "14:00", "15:00", "16:00", "17:00"}};
  const Semana deTarde{"de tarde", {"LUNES", "MARTES"}, {"15:00", "16:00", "17:00"}};
  const Semana deManana{"de mañana", {"LUNES", "MARTES"}, {"08:00", "09:00", "10:00", "11:00"}};
  const struct {
    Semana primero, segundo;
    std::pair<int, int> comienzos;     // what the wizard offers
    std::string relojA, relojB;        // each day by the clock
    std::vector<std::string> choques;  // the first two named
    std::size_t cuantos;
  } casos[] = {
      {deLunes,
       deMartes,
       {1, 8},
       "08:30 a 15:00",
       "07:00 a 18:00",
       {"Hora 8 del horario combinado (07:00 a 08:00 en b.dat): va detrás de la hora 1 (08:30 a 09:30 en a.dat) y "
        "empieza antes.",
        "Hora 9 del horario combinado (08:00 a 09:00 en b.dat): a la misma hora del día que la hora 1 (08:30 a "
        "09:30) de a.dat."},
       8},
      {deTarde, deManana, {5, 1}, "15:00 a 18:00", "08:00 a 12:00", {}, 0},
      {kLaborable, kUnaAntes, {2, 1}, "08:00 a 14:00", "07:00 a 14:00", {}, 0},
      {kHoraPrimero,
       kRecreo,
       {1, 2},
       "07:00 a 14:30",
       "08:00 a 14:30",
       {"Hora 5 del horario combinado (11:30 a 12:30 en b.dat): a la misma hora del día que la hora 6 (11:30 a "
        "12:30) de a.dat.",
        "Hora 6 del horario combinado (12:30 a 13:30 en b.dat): a la misma hora del día que la hora 7 (12:30 a "
        "13:30) de a.dat."},
       3},
      // Hours without a start of the school's own tell nothing.
      {kLaborable, kLunesBorrado, {1, 7}, "08:00 a 14:00", "", {}, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.primero.nombre) + " + " + c.segundo.nombre);
    const Configuracion a = Ajustes(c.primero), b = Ajustes(c.segundo);
    const int horasA = static_cast<int>(c.primero.horas.size()), horasB = static_cast<int>(c.segundo.horas.size());
    const auto porHoras = ComienzosPorHoras(a, horasA, b, horasB);
    const std::pair<int, int> comienzos = porHoras ? *porHoras : std::pair{1, horasA + 1};
    EXPECT_EQ(comienzos, c.comienzos);
    EXPECT_EQ(TextoReloj(a, horasA), c.relojA);
    EXPECT_EQ(TextoReloj(b, horasB), c.relojB);
    const std::vector<std::string> choques =
        ChoquesDeHoras(a, horasA, comienzos.first, b, horasB, comienzos.second, "a.dat", "b.dat");
    EXPECT_EQ(choques.size(), c.cuantos);
    EXPECT_EQ(std::vector<std::string>(choques.begin(), choques.begin() + std::min<std::size_t>(choques.size(), 2)),
              c.choques);
  }
}

// A day the merged week has no room for: its classes are named, not moved
// to another day.
TEST_F(SemanaCambiadaEnIntercambios, CombinarNombraLaClaseQueNoTieneDia) {
  const Semana toda{
      "toda la semana", {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES", "SABADO", "DOMINGO"}, {"", "", ""}};
  // Its second day was put between Monday and Tuesday: it is no weekday.
  const Semana propia{"un día propio",
                      {"LUNES",
                       "D\xED"
                       "a X"},
                      {"", "", ""},
                      0,
                      {},
                      {0, -1}};
  const fs::path a = ConjuntoFundible(raiz / "a.dat", toda, "P1", {{0, 0, 2, 0, nullptr}});
  const fs::path b = ConjuntoFundible(raiz / "b.dat", propia, "P2", {{1, 2, 2, 0, nullptr}});
  const ResultadoFusion r = FundirHorarios(a, 1, b, 1, *NuevoModelo());
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.modelo->ListaSesiones[1].Inicio, -1);
  EXPECT_EQ(r.avisos, std::vector<std::string>{"MAT 1A P2 (b.dat, Día X, hora 2): queda sin colocar; la semana "
                                               "combinada no tiene sitio para su día"});
}

// The export's day rows come back as the same week: DIASHORAST names each day
// by the weekday it is, and the import makes the week of those weekdays, each
// with its name, the hours as they were numbered.
TEST_F(SemanaCambiadaEnIntercambios, LaImportacionTraeLaSemanaQueSeExporto) {
  for (const Semana& s : {kLunesBorrado, kSabadoAnadido}) {
    SCOPED_TRACE(s.nombre);
    fs::remove_all(Vtemp());
    fs::create_directories(Vtemp());
    // An exchange folder with the day plan table and no row of its own.
    test::EscribirTablaPrueba(Vtemp(), "DIASHORAST.DBF", test::CamposDiashorast(), {});
    const auto m = Escuela(s, kXade, {});
    Exportar2(raiz / "prog", Vtemp(), *m, Ajustes(s));
    const Importacion imp = LeerDatosGestion(Vtemp());
    const auto semana = SemanaDeIntercambio(imp);
    ASSERT_TRUE(semana && semana->dias);
    EXPECT_EQ(*semana->dias, static_cast<int>(s.dias.size()));
    Configuracion cfg;
    EscribirTablasTrabajo(imp, {*semana->dias, semana->horas, 0}, raiz / "prog", Vtemp(), cfg);
    for (std::size_t d = 0; d < s.dias.size(); ++d)
      EXPECT_EQ(std::string(text::fieldView(cfg.NombresDias[d])), s.dias[d]) << d;
  }
}

// An export stopped in the middle of moving its files in (killed after each
// of its steps in turn) reaches the XADE file whole: the tool completes it
// before reading, and writes the timetable of one export, never the solution
// of one with the class-hour template of the other.
TEST_F(SemanaCambiadaEnIntercambios, UnaExportacionCortadaLlegaEnteraAXade) {
  Semana temprana = kLunesBorrado, tardia = kLunesBorrado;
  temprana.horas = {"08:00", "09:00", "10:00"};
  tardia.horas = {"08:30", "09:30", "10:30"};
  const auto a = Escuela(temprana, kXade, {{0, 0, 2, 2, "08:00"}});
  const auto b = Escuela(tardia, kXade, {{1, 0, 2, 3, "08:30"}});
  const Salida deA{{2, "08:00"}}, deB{{3, "08:30"}};
  bool cortada = false;
  for (int pasos = 1; pasos <= 12; ++pasos) {
    SCOPED_TRACE(pasos);
    for (const auto& e : fs::directory_iterator(raiz.path())) fs::remove_all(e.path());
    SetUp();
    PrepararXade();
    Exportar2(raiz / "prog", Vtemp(), *a, Ajustes(temprana));
    // The second export dies after `pasos` steps of its commit.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int hechos = 0;
      files::StagedFolder::afterStepForTest = [&] {
        if (++hechos == pasos) ::_exit(0);
      };
      Exportar2(raiz / "prog", Vtemp(), *b, Ajustes(tardia));
      ::_exit(1);  // the commit had fewer steps
    }
    int estado = 0;
    ::waitpid(pid, &estado, 0);
    cortada = cortada || WEXITSTATUS(estado) == 0;
    EXPECT_EQ(Herramienta(TRANSVARDESXADECSV, {"importar", "--respuestas", (raiz / "xade.ini").string()}), 0)
        << SalidaHerramienta();
    Salida r;
    const std::string csv = test::readFileBytes(raiz / "csv" / "HORARIO.CSV");
    for (const auto& [dia, nombre] : std::map<int, std::string>{{2, "\"Martes\""}, {3, "\"M\xE9rcores\""}})
      if (const auto i = csv.find(nombre + ",\""); i != std::string::npos)
        r.insert({dia, csv.substr(i + nombre.size() + 2, 5)});
    EXPECT_TRUE(r == deA || r == deB) << csv;
    if (WEXITSTATUS(estado) != 0) break;
  }
  EXPECT_TRUE(cortada);
}

// Out and back: what the school's week sends through each exchange comes
// back the same (the tables of the transfer tools are in the transfer tests).
class IdaYVueltaIntercambios : public SemanaCambiadaEnIntercambios {};

const char* const kLunes = "LUNES";
// Weeks whose days are named in other languages or abbreviated: a day is the
// weekday its place says, whatever it is called; a week the structure editor
// changed keeps the weekday of each day (Semana::semana).
const std::vector<Semana> kSemanasConNombres = {
    {"gallego", {"Luns", "Martes", "M\xE9rcores", "Xoves", "Venres"}, {"", "", ""}},
    {"catal\xE1n", {"Dilluns", "Dimarts", "Dimecres", "Dijous", "Divendres"}, {"", "", ""}},
    {"iniciales", {"L", "M", "X", "J", "V"}, {"", "", ""}},
    {"abreviados", {"Lun", "Mar", "Mi\xE9", "Jue", "Vie"}, {"", "", ""}},
    {"iniciales y s\xE1"
     "bado",
     {"L", "M", "X", "J", "V", "S"},
     {"", "", ""}},
    {"gallego sin luns", {"Martes", "M\xE9rcores", "Xoves", "Venres"}, {"", "", ""}, 0, {}, {1, 2, 3, 4}},
    {"iniciales sin mi\xE9rcoles y con s\xE1"
     "bado",
     {"L", "M", "J", "V", "S"},
     {"", "", ""},
     0,
     {},
     {0, 1, 3, 4, 5}},
    {"lunes renombrado tras borrar el martes",
     {"Primeiro", "M\xE9rcores", "Xoves", "Venres"},
     {"", "", ""},
     0,
     {},
     {0, 2, 3, 4}},
};

// One class on each day, in its first hour, and the weekday it must reach.
std::vector<Clase> ClaseCadaDia(const Semana& s) {
  std::vector<Clase> clases;
  for (std::size_t d = 0; d < s.dias.size(); ++d)
    clases.push_back({static_cast<int>(d), 0, 2, (s.semana.empty() ? static_cast<int>(d) : s.semana[d]) + 1, "08:00"});
  return clases;
}

// Every placed session reaches XADE and Yedra on its weekday, whatever its
// day is called, and none is named as having no place.
TEST_F(IdaYVueltaIntercambios, CadaDiaLlegaASuDiaDeLaSemanaSeLlameComoSeLlame) {
  for (const bool yedra : {false, true}) {
    for (const Semana& s : kSemanasConNombres) {
      SCOPED_TRACE(std::string(yedra ? "Yedra, " : "XADE, ") + text::cp1252ToUtf8(s.nombre));
      Preparar(yedra);
      const Configuracion ajustes = Ajustes(s);
      const std::vector<Clase> clases = ClaseCadaDia(s);
      const auto m = Escuela(s, yedra ? kYedra : kXade, clases);
      Salida esperada;
      for (const Clase& x : clases) esperada.insert({x.diaSemana, x.inicio});
      const std::vector<std::string> nombradas =
          SesionesSinSitio(*m, ajustes, SemanaDeExportacion(*m, ajustes, Vtemp()));
      EXPECT_TRUE(nombradas.empty()) << nombradas.front();
      EXPECT_EQ(yedra ? Yedra(*m, ajustes) : Xade(*m, ajustes), esperada) << SalidaHerramienta();
    }
  }
}

// "Combinar horarios" of two files with days by any name: the week of their
// weekdays (five days, not seven), every class on its day, the names kept.
// The second file's classes are of another subject, so that the group does
// not have one subject twice a day (which the merge names).
TEST_F(IdaYVueltaIntercambios, CombinarConDiasDeCualquierNombreDejaCadaClaseEnSuDia) {
  for (const Semana& s : kSemanasConNombres) {
    SCOPED_TRACE(text::cp1252ToUtf8(s.nombre));
    const int dias = static_cast<int>(s.dias.size());
    std::vector<Clase> a, b;
    for (int d = 0; d < dias; ++d) {
      a.push_back({d, 0, 2, 0, nullptr});
      b.push_back({d, 2, 2, 0, nullptr});
    }
    const fs::path pa = ConjuntoFundible(raiz / "a.dat", s, "P1", a);
    const fs::path pb = ConjuntoFundible(raiz / "b.dat", s, "P2", b, "LEN");
    const ResultadoFusion r = FundirHorarios(pa, 1, pb, 1, *NuevoModelo());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.modelo->Dias, dias);
    EXPECT_TRUE(r.avisos.empty()) << r.avisos.front();
    const int celdasDia = 2 * r.modelo->Horas;
    for (int i = 0; i < 2 * dias; ++i) {
      const int inicio = r.modelo->ListaSesiones[i].Inicio;
      ASSERT_GE(inicio, 0) << i;
      EXPECT_EQ(inicio / celdasDia, i % dias) << i;
    }
    const std::array<int, 7> semana = DiasDeLaSemana(*r.ajustes, dias);
    for (int d = 0; d < dias; ++d) {
      EXPECT_EQ(std::string(text::fieldView(r.ajustes->NombresDias[d])), s.dias[static_cast<std::size_t>(d)]);
      EXPECT_EQ(semana[static_cast<std::size_t>(d)], s.semana.empty() ? d : s.semana[static_cast<std::size_t>(d)]);
    }
  }
}

// The exchange folder's week (DIASHORAST.DBF) is the week the school has
// now: after Monday is deleted its rows are gone and the next import offers
// Tuesday to Friday; every row is written alike (the label, "HH:MM" start and
// end), and an hour put first without a start of its own has none, not the
// "01:00" that only numbers its row.
TEST_F(IdaYVueltaIntercambios, LaSemanaDeLaCarpetaDeIntercambioEsLaDelCentro) {
  Semana antes = kLaborable;
  Semana sinLunes = kLaborable;
  sinLunes.dias = {"MARTES", "M\xE9rcores", "Xoves", "VIERNES"};
  sinLunes.semana = {1, 2, 3, 4};
  Semana horaPrimero = kLaborable;
  horaPrimero.horas.insert(horaPrimero.horas.begin(), "");
  test::EscribirTablaPrueba(Vtemp(), "DIASHORAST.DBF", test::CamposDiashorast(), {});
  const struct {
    const Semana* semana;
    std::vector<std::string> dias;  // DIA of the rows
    int horas;
  } pasos[] = {{&antes, {"1", "2", "3", "4", "5"}, 6},
               {&sinLunes, {"2", "3", "4", "5"}, 6},
               {&horaPrimero, {"1", "2", "3", "4", "5"}, 7}};
  for (const auto& p : pasos) {
    SCOPED_TRACE(p.semana->nombre);
    const auto m = Escuela(*p.semana, kXade, {});
    const Configuracion ajustes = Ajustes(*p.semana);
    Exportar2(raiz / "prog", Vtemp(), *m, ajustes);
    const fs::path dh = Vtemp() / "DIASHORAST.DBF";
    std::vector<std::vector<std::string>> columnas;
    for (const char* campo : {"DIA", "HORA", "TEXTODIA", "TEXTOHOR", "HORADESDE", "HORAHASTA", "MINUTOS"})
      columnas.push_back(test::Columna(dh, campo));
    std::vector<std::vector<std::string>> filas(columnas[0].size());
    for (std::size_t i = 0; i < filas.size(); ++i)
      for (const auto& c : columnas) filas[i].push_back(c[i]);
    std::set<std::string> dias;
    for (const auto& f : filas) {
      dias.insert(f[0]);
      const long long hora = std::stoll(f[1]);
      ASSERT_GE(hora, 1);
      ASSERT_LE(hora, p.horas);
      const auto h = static_cast<std::size_t>(hora - 1);
      const auto d = static_cast<std::size_t>(std::find(p.dias.begin(), p.dias.end(), f[0]) - p.dias.begin());
      ASSERT_LT(d, p.dias.size()) << f[0];
      EXPECT_EQ(f[2], p.semana->dias[d]);
      EXPECT_EQ(f[3], std::to_string(hora)) << "the hour's label";
      const std::string inicio = h < p.semana->horas.size() ? p.semana->horas[h] : "";
      EXPECT_EQ(f[4], inicio) << hora;
      const std::string hasta = inicio.empty() ? ""
                                               : std::string(std::stoi(inicio) + 1 < 10 ? "0" : "") +
                                                     std::to_string(std::stoi(inicio) + 1) + ":00";
      EXPECT_EQ(f[5], hasta) << hora;
      EXPECT_EQ(f[6], "60");
    }
    EXPECT_EQ(filas.size(), p.dias.size() * static_cast<std::size_t>(p.horas));
    EXPECT_EQ(std::vector<std::string>(dias.begin(), dias.end()), p.dias);
    // The next import offers that week, each day the weekday it is.
    const Importacion imp = LeerDatosGestion(Vtemp());
    const auto semana = SemanaDeIntercambio(imp);
    ASSERT_TRUE(semana);
    EXPECT_EQ(semana->horas, p.horas);
    Configuracion cfg;
    const int n = semana->dias.value_or(5);
    EXPECT_EQ(n, static_cast<int>(p.dias.size()));
    EscribirTablasTrabajo(imp, {n, semana->horas, 0}, raiz / "prog", Vtemp(), cfg);
    const std::array<int, 7> weekdays = DiasDeLaSemana(cfg, n);
    for (int d = 0; d < n; ++d) {
      EXPECT_EQ(std::string(text::fieldView(cfg.NombresDias[d])), p.semana->dias[static_cast<std::size_t>(d)]);
      EXPECT_EQ(std::to_string(weekdays[static_cast<std::size_t>(d)] + 1), p.dias[static_cast<std::size_t>(d)]);
    }
  }
}

// The exchange folder on schools with codes and names at their limits: a
// tool's tables with the row's subjects, groups, teachers and rooms are
// imported into the working tables; the export of those into a tool's empty
// tables, with the school's week, is imported again, and gives every code
// whole with its name, and the week's days and hours.
TEST_F(IdaYVueltaIntercambios, LaCarpetaDeIntercambioDevuelveCadaCodigoYNombre) {
  struct FilaCarpeta {
    const char* caso;
    std::vector<std::string> codigos;  // each kind's codes (UTF-8)
    const char* nombre;                // every record's name (UTF-8)
    const Semana* semana;
  };
  const std::vector<FilaCarpeta> filas = {
      {"codes of 1, 4, 5, 9 and 10 characters",
       {"M", "MATE", "MATEM", "MATEMATIC", "MATEMATICA"},
       "Matemáticas",
       &kLaborable},
      {"accents", {"MÚSICA", "1ºESOÑ", "PEÑA", "AULA-Á"}, "Peña Álvarez, Íñigo", &kRecreo},
      {"numbers as codes", {"1", "01", "10", "0001", "1000"}, "1", &kMediasHoras},
      {"empty names", {"VAC", "X"}, "", &kLunesBorrado},
      {"letter-case twins", {"ANA", "ana", "Ana"}, "Ana", &kSabadoAnadido},
      {"codes that start alike", {"PROFESOR01", "PROFESOR1", "PROFESOR0", "PROF"}, "Profesor", &kUnaAntes},
  };
  const std::vector<std::pair<const char*, std::vector<dbf::FieldDef>>> tablas = {
      {"ASIGNOMT.DBF", test::CamposAsignomt()},
      {"GRUPOST.DBF", test::CamposGrupost()},
      {"PROFT.DBF", test::CamposProft()},
      {"AULAT.DBF", test::CamposAulat()}};
  int n = 0;
  for (const FilaCarpeta& f : filas) {
    SCOPED_TRACE(f.caso);
    const fs::path origen = raiz / ("origen" + std::to_string(++n)), destino = raiz / ("destino" + std::to_string(n));
    const std::string nombre = text::utf8ToCp1252(f.nombre);
    std::map<std::string, std::multiset<std::string>> esperado;
    for (const fs::path& c : {origen, destino}) {
      fs::create_directories(c);
      test::EscribirTablaPrueba(c, "DIASHORAST.DBF", test::CamposDiashorast(), {});
      for (const auto& [tabla, campos] : tablas) {
        std::vector<test::Valores> v;
        // Subject codes alike but for letter case take codes of their own,
        // as on every road in.
        std::vector<std::string> cods;
        for (const std::string& u : f.codigos) cods.push_back(text::utf8ToCp1252(u));
        const std::vector<std::string> propios =
            std::string(tabla) == "ASIGNOMT.DBF" ? codigos::ClavesCortas(cods, 10, false) : cods;
        if (c == origen)
          for (std::size_t k = 0; k < cods.size(); ++k) {
            const std::string& cod = cods[k];
            if (std::string(tabla) == "ASIGNOMT.DBF")
              v.push_back({{"COD", cod}, {"NOMBRE", nombre}});
            else if (std::string(tabla) == "GRUPOST.DBF")
              v.push_back({{"ABREV", cod}, {"TURNO", "M"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "A"}});
            else
              v.push_back({{"ABREV", cod}, {"NOMBRE", nombre}});
            esperado[tabla].insert(propios[k] + "=" + (std::string(tabla) == "GRUPOST.DBF" ? std::string() : nombre));
          }
        test::EscribirTablaPrueba(c, tabla, campos, v);
      }
    }
    auto leer = [](const Importacion& imp) {
      std::map<std::string, std::multiset<std::string>> r;
      auto de = [&](const FilasTabla& t, const char* tabla, const char* campoNombre) {
        for (const Fila& x : t.filas)
          r[tabla].insert(ValorFila(x, "ABREV") + "=" + (*campoNombre ? ValorFila(x, campoNombre) : std::string()));
      };
      de(imp.nomasg, "ASIGNOMT.DBF", "NOMBRE");
      de(imp.grup, "GRUPOST.DBF", "");
      de(imp.prof, "PROFT.DBF", "NOMBRE");
      de(imp.aula, "AULAT.DBF", "NOMBRE");
      return r;
    };
    const Importacion ida = LeerDatosGestion(origen);
    ASSERT_EQ(ida.codigosAcortados, std::vector<std::string>{});
    ASSERT_EQ(leer(ida), esperado);
    {
      Configuracion cfg;
      fs::remove_all(raiz / "prog");
      SetUp();
      EscribirTablasTrabajo(ida, {5, 6, 0}, raiz / "prog", origen, cfg);
    }
    const Semana& s = *f.semana;
    const auto m = Escuela(s, kXade, {});
    Exportar2(raiz / "prog", destino, *m, Ajustes(s));
    const Importacion vuelta = LeerDatosGestion(destino);
    EXPECT_EQ(vuelta.codigosAcortados, std::vector<std::string>{});
    EXPECT_EQ(leer(vuelta), esperado);
    const auto semana = SemanaDeIntercambio(vuelta);
    ASSERT_TRUE(semana && semana->dias);
    EXPECT_EQ(*semana->dias, static_cast<int>(s.dias.size()));
    EXPECT_EQ(semana->horas, static_cast<int>(s.horas.size()));
    EXPECT_EQ(semana->mediasHoras, s.medias != 0);
    Configuracion cfg;
    EscribirTablasTrabajo(vuelta, {*semana->dias, semana->horas, s.medias}, raiz / "prog", destino, cfg);
    const Configuracion enviada = Ajustes(s);
    for (std::size_t d = 0; d < s.dias.size(); ++d)
      EXPECT_EQ(std::string(text::fieldView(cfg.NombresDias[d])), s.dias[d]) << d;
    for (std::size_t h = 0; h < 2 * s.horas.size(); ++h) {
      if (!*enviada.TextosHoras[h].Inicio) continue;
      EXPECT_EQ(std::string(cfg.TextosHoras[h].Inicio), std::string(enviada.TextosHoras[h].Inicio)) << "hour " << h;
    }
  }
}

#ifdef VARDES_CON_ORGANIZADOR
// The organizer's result on schools whose subjects have codes and names at
// their limits: the exchange tables get the row's codes (ASIGNOMT, ASIGCURT and
// the students' slots, written ten wide as a converter writes them) and names;
// the organizer imports them, groups the students and exports, and the
// generator's import gets every class of the unchanged school under the
// subject's whole code, with its hours and the subject's name; a code
// another subject has in other letter case gets one of its own, named.
TEST_F(IdaYVueltaIntercambios, ElResultadoDelOrganizadorDevuelveCadaAsignaturaEntera) {
  struct FilaOrg {
    const char* caso;
    std::map<std::string, std::string> codigos;  // the school's code -> the row's code
    std::map<std::string, std::string> nombres;  // the row's code -> its name (Windows-1252)
    // A code another subject has in other letter case -> the code of its own
    // it takes, and what the import names.
    std::map<std::string, std::string> propios = {};
    std::vector<std::string> nombrados = {};
  };
  const std::vector<FilaOrg> filas = {
      {"codes of 1, 4, 5, 9 and 10 characters",
       {{"LEN", "L"}, {"MAT", "MATE"}, {"ING", "INGLE"}, {"BG", "BIOLOGIAG"}, {"GEH", "GEOGRAFIAH"}},
       {}},
      {"numbers as codes", {{"LEN", "1"}, {"MAT", "01"}, {"ING", "10"}, {"REF", "0001"}}, {}},
      {"codes whose start is another's code",
       {{"FRA", "OPTATIVAFR"}, {"REF", "OPTATIVARE"}, {"TEC", "OPTA"}, {"BG", "OPT1"}},
       {}},
      {"empty names", {}, {{"TUT", ""}, {"REL", ""}}},
      {"accents",
       {{"MUS", "M\xDAS"},
        {"EFI", "EF\xCD"},
        {"TEC",
         "TECNOLOG\xCD"
         "A"}},
       {{"M\xDAS", "M\xFAsica \xB7 m\xFAsica"},
        {"TECNOLOG\xCD"
         "A",
         "Tecnolog\xED"
         "a \xC1\xC9\xCD\xD3\xDA\xD1\xDC"}}},
      {"letter-case twins",
       {{"FRA", "fra"}, {"TEC", "FRA"}, {"MUS", "M\xDAS"}, {"EFI", "m\xFAs"}},
       {{"fra", "franc\xE9s"}, {"FRA", "FRANC\xC9S"}},
       {{"FRA", "FRA1"}, {"M\xDAS", "M\xDAS1"}},
       {"M\xC3\x9AS \xE2\x86\x92 M\xC3\x9AS1 (asignatura)", "FRA \xE2\x86\x92 FRA1 (asignatura)"}},
  };
  // Each class the generator's import makes ("E1A/MAT: 4 h") and each subject's name.
  using Clases = std::multiset<std::string>;
  auto ida = [&](const fs::path& carpeta, const FilaOrg* f, Clases& clases, std::map<std::string, std::string>& n,
                 std::vector<std::string>& nombrados) {
    const fs::path vtemp = carpeta / "VTEMP", datos = carpeta / "datos";
    grupos::prueba::OpcionesCentro o;
    o.Cursos = 2;
    o.AlumnosPorCurso = 30;
    grupos::prueba::EscribirCentro(vtemp, o);
    if (f) {
      auto recodificar = [&](const char* tabla, auto esCampo, int ancho) {
        const fs::path ruta = dbf::Table::resolve(vtemp / tabla);
        std::vector<dbf::FieldDef> campos;
        std::vector<std::vector<std::string>> valores;
        {
          dbf::Table t(ruta);
          for (int i = 0; i < t.fieldCount(); ++i) {
            const dbf::FieldInfo c = t.fieldInfo(i);
            campos.push_back({c.name, c.type, esCampo(c.name) ? std::max(ancho, c.width) : c.width, c.decimals});
          }
          for (t.first(); !t.eof(); t.next()) {
            std::vector<std::string> v;
            for (int i = 0; i < t.fieldCount(); ++i) {
              std::string x = t.row().asString(i);
              if (esCampo(campos[static_cast<std::size_t>(i)].name) && f->codigos.count(x)) x = f->codigos.at(x);
              v.push_back(x);
            }
            if (std::string(tabla) == "ASIGNOMT.DBF") {
              const std::string cod = v[0];
              if (f->nombres.count(cod)) v[2] = f->nombres.at(cod);
            }
            valores.push_back(std::move(v));
          }
        }
        dbf::Table::create(ruta, campos);
        dbf::Table t(ruta, dbf::OpenMode::Exclusive);
        for (const auto& v : valores) {
          t.append();
          for (std::size_t i = 0; i < v.size(); ++i) t.field(campos[i].name).setString(v[i]);
          t.post();
        }
      };
      recodificar(
          "ASIGNOMT.DBF", [](const std::string& c) { return c == "COD"; }, 10);
      recodificar(
          "ASIGCURT.DBF", [](const std::string& c) { return c == "ASIG"; }, 10);
      recodificar(
          "ALUMNOST.DBF", [](const std::string& c) { return c.rfind("ASIG", 0) == 0; }, 10);
    }
    grupos::ImportarDatos(vtemp, datos);
    grupos::prueba::RepartirEnGrupos(datos);
    grupos::Exportar(datos, vtemp);
    const Importacion imp = LeerDatosGrupos(vtemp);
    nombrados = imp.lineasNoImportadas;
    for (const std::string& c : imp.codigosAcortados) nombrados.push_back(c);
    for (const std::string& c : imp.codigosRepetidos) nombrados.push_back(c);
    for (const Fila& x : imp.nomasg.filas) n[ValorFila(x, "ABREV")] = ValorFila(x, "NOMBRE");
    for (const Fila& x : imp.asig.filas)
      clases.insert(ValorFila(x, "GRUP") + "/" + ValorFila(x, "ASIG") + ": " + ValorFila(x, "NHORAS") + " h");
  };
  Clases base;
  std::map<std::string, std::string> nombresBase;
  std::vector<std::string> nombrados;
  ida(raiz / "base", nullptr, base, nombresBase, nombrados);
  ASSERT_EQ(nombrados, std::vector<std::string>{});
  ASSERT_FALSE(base.empty());
  int k = 0;
  for (const FilaOrg& f : filas) {
    SCOPED_TRACE(f.caso);
    // The code the data set gets for the row's code.
    auto propio = [&](const std::string& a) { return f.propios.count(a) ? f.propios.at(a) : a; };
    Clases esperadas, clases;
    for (const std::string& c : base) {
      const std::size_t barra = c.find('/'), dos = c.find(':');
      const std::string cod = c.substr(barra + 1, dos - barra - 1);
      esperadas.insert(c.substr(0, barra + 1) + propio(f.codigos.count(cod) ? f.codigos.at(cod) : cod) + c.substr(dos));
    }
    std::map<std::string, std::string> nombres;
    ida(raiz / ("fila" + std::to_string(++k)), &f, clases, nombres, nombrados);
    EXPECT_EQ(nombrados, f.nombrados);
    EXPECT_EQ(clases, esperadas);
    auto nombreDe = [&](const std::string& a) {
      return nombres.count(propio(a)) ? nombres.at(propio(a)) : std::string("<none>");
    };
    for (const auto& [de, a] : f.codigos)
      EXPECT_EQ(nombreDe(a), f.nombres.count(a) ? f.nombres.at(a) : nombresBase[de]) << a;
    for (const auto& [cod, nombre] : f.nombres) EXPECT_EQ(nombreDe(cod), nombre) << cod;
  }
}
#endif

}  // namespace
}  // namespace vardes::intercambio
