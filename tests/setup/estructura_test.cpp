// Week-structure edits on a data set with a timetable: cells move with their
// hour or day, what lay in a deleted unit goes, blocks across a deleted hour
// lose only the session in it, and the freed sessions are named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "core/colocacion.h"
#include "core/configuracion.h"
#include "core/cuadros.h"
#include "core/preferencias.h"
#include "core/semana.h"
#include "generation/anillo.h"
#include "generation/entrada.h"
#include "generation/nucleo.h"
#include "setup/estructura.h"
#include "solution/disgregar.h"
#include "tests/core/claves_prueba.h"
#include "tests/generation/apoyo_generacion.h"

using namespace vardes;
using namespace vardes::prueba;
using namespace vardes::setup;

namespace {

int SesionDe(const Modelo& m, int linea, int desde = 0) {
  for (int i = desde; i <= m.UltimaSesion; ++i)
    if (m.ListaSesiones[i].IndAsig == linea) return i;
  return -1;
}

std::vector<int> Inicios(const Modelo& m, int linea) {
  std::vector<int> v;
  for (int i = 0; i <= m.UltimaSesion; ++i)
    if (m.ListaSesiones[i].IndAsig == linea) v.push_back(m.ListaSesiones[i].Inicio);
  return v;
}

struct Estructura : ::testing::Test {
  std::unique_ptr<Modelo> m = ModeloBase(3, 3, 3);  // 5 days of 6 hours
  Preparacion p;
  AvisosGrabados av;
  TrabajoNumeracion t;
  Estructura() {
    p.avisos = &av;
    for (int i = 0; i < MaxTextosCelda; ++i) m->ListaTextosCelda[i].Posicion = -1;
  }
  int Linea(const char* grup, const char* prof, const char* sesi) {
    DatosLinea d;
    d.grup = grup;
    d.prof = prof;
    d.sesi = sesi;
    d.nhoras = sesi;
    return NuevaLinea(*m, d);
  }
  void Colocar(const std::vector<std::pair<int, int>>& lineaCelda) {
    ASSERT_EQ(Preparar(*m, p, t), 1);
    for (const auto& [linea, celda] : lineaCelda) ASSERT_EQ(PonerSesion(*m, SesionDe(*m, linea), celda), 1);
    m->HaySolucion = 1;
    ASSERT_TRUE(RejillasCoherentes(*m));
  }
  void Texto(int slot, int posicion) { m->ListaTextosCelda[slot].Posicion = static_cast<int16_t>(posicion); }
};

TEST_F(Estructura, AtALimitNothingChanges) {
  struct Caso {
    int dias, horas;
    ResultadoEstructura (*op)(Modelo&, Preparacion&, TrabajoNumeracion&, int, Configuracion*);
    int a;
  } casos[] = {
      {5, 20, InsertarHora, 0}, {7, 6, InsertarDia, 3}, {5, 1, EliminarHora, 0}, {1, 6, EliminarDia, 0},
      {5, 6, EliminarHora, 6},  {5, 6, EliminarDia, 5}, {5, 6, InsertarHora, 7}, {5, 6, InsertarDia, -1},
  };
  for (const Caso& c : casos) {
    m->Dias = c.dias;
    m->Horas = c.horas;
    std::memset(m->ListaGrupos[0].Cuadro, 'x', MAX_CELDAS);
    const ResultadoEstructura r = c.op(*m, p, t, c.a, nullptr);
    EXPECT_FALSE(r.Cambiado) << c.dias << "x" << c.horas << " a=" << c.a;
    EXPECT_EQ(m->Dias, c.dias);
    EXPECT_EQ(m->Horas, c.horas);
    EXPECT_EQ(m->ListaGrupos[0].Cuadro[0], 'x');
  }
}

TEST_F(Estructura, HourInsertedMovesAvailabilityCutsAndPreferences) {
  m->Cortes[0] = 4;
  // Tuesday, hour 2 forbidden for group 0; a preference over hours 3-4.
  TCuadro& c = m->ListaGrupos[0].Cuadro;
  std::memset(c, '.', MAX_CELDAS);
  c[1 * 12 + 4] = c[1 * 12 + 5] = 'x';
  std::memcpy(m->ListaProfes[0].Pref, "1o68", 5);
  ASSERT_TRUE(InsertarHora(*m, p, t, 2).Cambiado);
  EXPECT_EQ(m->Horas, 7);
  EXPECT_EQ(c[1 * 14 + 6], 'x');
  EXPECT_EQ(c[1 * 14 + 7], 'x');
  for (int d = 0; d < 5; ++d) EXPECT_EQ(c[d * 14 + 4], '.') << d;
  EXPECT_EQ(m->Cortes[0], 5);
  EXPECT_EQ(std::string(m->ListaProfes[0].Pref, 4), "1o8:");

  // Before hour 0: a cut of 5 becomes 6.
  ASSERT_TRUE(InsertarHora(*m, p, t, 0).Cambiado);
  EXPECT_EQ(m->Cortes[0], 6);
}

TEST_F(Estructura, CutsStayPackedWhenTheirHourGoes) {
  m->Cortes[0] = 1;
  m->Cortes[1] = 3;
  ASSERT_TRUE(EliminarHora(*m, p, t, 0).Cambiado);
  EXPECT_EQ(m->Cortes[0], 2);
  EXPECT_EQ(m->Cortes[1], 0);
}

TEST_F(Estructura, ADeletedHourMovesABreakOnlyWhenItLayBeforeIt) {
  // A break after the first three hours, and the hour deleted.
  const struct { int hora, corte; } casos[] = {{0, 2}, {2, 2}, {3, 3}, {4, 3}};
  for (const auto& c : casos) {
    m->Horas = 6;
    m->Cortes[0] = 3;
    ASSERT_TRUE(EliminarHora(*m, p, t, c.hora).Cambiado);
    EXPECT_EQ(m->Cortes[0], c.corte) << "hour " << c.hora;
  }
}

TEST_F(Estructura, BlockAcrossADeletedHourLosesOnlyThatSession) {
  const int a = Linea("G1", "T1", "2");  // one block of two one-hour units
  const int b = Linea("G2", "T2", "1");
  Colocar({{a, 2}, {b, 12 + 6}});  // a in hours 1-2 of Monday, b Tuesday hour 3
  const ResultadoEstructura r = EliminarHora(*m, p, t, 2);
  ASSERT_TRUE(r.Cambiado);
  ASSERT_TRUE(r.Regenerado);
  EXPECT_EQ(Inicios(*m, a), (std::vector<int>{2, -1}));
  EXPECT_EQ(m->ListaSesiones[SesionDe(*m, a)].Disgregada, 1);
  EXPECT_EQ(Inicios(*m, b), (std::vector<int>{10 + 4}));  // a later hour moves one earlier
  ASSERT_EQ(r.Liberadas.size(), 1u);
  EXPECT_EQ(r.Liberadas[0].Linea, a);
  EXPECT_EQ(r.Liberadas[0].Sesiones, 1);
  EXPECT_NE(r.Texto(*m).find("MAT G1 T1: 1"), std::string::npos);
  EXPECT_TRUE(RejillasCoherentes(*m));
}

TEST_F(Estructura, AConnectionBlockAcrossADeletedHourStaysConnected) {
  // Two lines of one connection, a block of two hours each, run together on
  // Monday hours 1-2; hour 2 goes.
  DatosLinea d;
  d.sesi = d.nhoras = d.sesicon = "2";
  d.ncon = 1;
  d.grup = "G1";
  d.prof = "T1";
  const int a = NuevaLinea(*m, d);
  d.grup = "G2";
  d.prof = "T2";
  const int b = NuevaLinea(*m, d);
  Colocar({{a, 2}});
  ASSERT_EQ(Inicios(*m, b), (std::vector<int>{2, 4}));
  const ResultadoEstructura r = EliminarHora(*m, p, t, 2);
  ASSERT_TRUE(r.Cambiado);
  ASSERT_TRUE(r.Regenerado);
  EXPECT_EQ(Inicios(*m, a), (std::vector<int>{2, -1}));
  EXPECT_EQ(Inicios(*m, b), (std::vector<int>{2, -1}));
  // The hour left of both lines is one ring: moved or taken away together.
  const int sa = SesionDe(*m, a), sb = SesionDe(*m, b);
  auto anillo = anillo::Miembros(*m, sa);
  std::sort(anillo.begin(), anillo.end());
  EXPECT_EQ(anillo, (std::vector<int>{std::min(sa, sb), std::max(sa, sb)}));
  QuitarSesion(*m, sa);
  EXPECT_EQ(m->ListaSesiones[sb].Inicio, -1);
  EXPECT_TRUE(RejillasCoherentes(*m));
}

TEST_F(Estructura, FreedSessionsOfAConnectionGoBackTogether) {
  // A connection of `lineas` lines, a block of `horas` hours each, on Tuesday
  // from hour 2 of a week of 6 days x 9 hours; hour `borrada` of the block
  // goes. "No colocadas" then places what was freed: every session of the
  // connection starts together with one of each other line.
  const struct { int lineas, horas, borrada; } casos[] = {{2, 2, 1}, {2, 3, 1}, {3, 3, 1}, {3, 2, 0}};
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.lineas << " lines, " << c.horas << " hours, hour " << c.borrada << " goes");
    m = ModeloBase(3, 3, 3, 6, 9);
    for (int i = 0; i < MaxTextosCelda; ++i) m->ListaTextosCelda[i].Posicion = -1;
    const std::string patron = std::to_string(c.horas);
    DatosLinea d;
    d.sesi = d.nhoras = d.sesicon = patron.c_str();
    d.ncon = 7;
    const char* grupos[] = {"G1", "G2", "G3"};
    const char* profes[] = {"T1", "T2", "T3"};
    std::vector<int> lineas;
    for (int k = 0; k < c.lineas; ++k) {
      d.grup = grupos[k];
      d.prof = profes[k];
      lineas.push_back(NuevaLinea(*m, d));
    }
    for (int k = 0; k < 3; ++k) m->ListaProfes[k].MaxHDia = 8;
    const int martes = 18, inicio = martes + 2 * 2;
    Colocar({{lineas[0], inicio}});
    const ResultadoEstructura r = EliminarHora(*m, p, t, 2 + c.borrada);
    ASSERT_TRUE(r.Regenerado);
    EXPECT_EQ(r.Liberadas.size(), std::size_t(c.lineas));

    // Each hour left of the block is one ring, and so are the freed sessions,
    // unplaced.
    std::map<int, std::vector<int>> porInicio;
    for (int l : lineas)
      for (int i = 0; i <= m->UltimaSesion; ++i)
        if (m->ListaSesiones[i].IndAsig == l) porInicio[m->ListaSesiones[i].Inicio].push_back(i);
    ASSERT_EQ(porInicio.size(), std::size_t(c.horas));
    for (auto& [celda, sesiones] : porInicio) {
      auto anillo = anillo::Miembros(*m, sesiones[0]);
      std::sort(anillo.begin(), anillo.end());
      std::sort(sesiones.begin(), sesiones.end());
      EXPECT_EQ(anillo, sesiones) << "start " << celda;
    }
    ASSERT_EQ(porInicio[-1].size(), std::size_t(c.lineas));

    PreparacionGeneracion prep;
    AnfitrionPrueba h;
    Generador g(*m, h, ServiciosDelNucleo(prep));
    ASSERT_TRUE(EjecutarGeneracion(g, ModoPonerNoColocadas, 3, PasosEntrada{}));
    g.Ajustes.Ventana.TiempoParada = 0;
    g.LeerParametros();
    g.Ejecutar();
    std::vector<int> primera = Inicios(*m, lineas[0]);
    std::sort(primera.begin(), primera.end());
    EXPECT_EQ(std::count(primera.begin(), primera.end(), -1), 0);
    for (int l : lineas) {
      std::vector<int> v = Inicios(*m, l);
      std::sort(v.begin(), v.end());
      EXPECT_EQ(v, primera) << "line " << l;
    }
    EXPECT_TRUE(RejillasCoherentes(*m));
  }
}

TEST_F(Estructura, ALineAndItsTeacherKeepTheirHoursAndTheLabelsFollow) {
  // 6 days of 9 hours with clock labels. Line and teacher forbid Wednesday
  // 11:05 in their availability strings, and their codes say the same:
  // Friday 12:00-13:55 absolutely forbidden, the last hour avoided every day.
  m = ModeloBase(3, 3, 3, 6, 9);
  Configuracion cfg;
  const char* relojes[] = {"8:15", "9:10", "10:05", "11:05", "12:00", "12:55", "13:55", "15:30", "16:25"};
  for (int h = 0; h < 9; ++h) text::copyToField(cfg.TextosHoras[2 * h].Etiqueta, relojes[h]);
  const int linea = Linea("G1", "T1", "1");
  TAsig& l = m->ListaAsig[linea];
  TRecurso& profe = m->ListaProfes[0];
  for (char* cuadro : {l.Cuadro, profe.Cuadro}) cuadro[2 * 18 + 6] = cuadro[2 * 18 + 7] = 'x';
  for (char* codigo : {l.Pref, profe.Pref}) {
    std::string texto = "Vz(4,6),p(8,9)";
    TextoAPref(codigo, texto, m->Dias, m->Horas);
  }
  ASSERT_EQ(std::string(l.Pref), "Ez8<@p@B");

  // Where a code character stands, by day name and hour label.
  auto donde = [&](const char* cuadro, char codigo) {
    std::vector<std::string> v;
    for (int d = 0; d < m->Dias; ++d)
      for (int s = 0; s < 2 * m->Horas; s += 2)
        if (cuadro[d * m->Horas * 2 + s] == codigo)
          v.push_back(std::string(text::fieldView(cfg.NombresDias[d])) + " " +
                      std::string(text::fieldView(cfg.TextosHoras[s].Etiqueta)));
    return v;
  };
  auto conCodigo = [&](const char* pref) {
    std::string cuadro(MAX_CELDAS, '.');
    AplicarPref(*m, cuadro.data(), pref, 1);
    return cuadro;
  };
  const std::vector<std::string> prohibida{"MIERCOLES 11:05"}, viernes{"VIERNES 12:00", "VIERNES 12:55"};
  const struct {
    ResultadoEstructura (*op)(Modelo&, Preparacion&, TrabajoNumeracion&, int, Configuracion*);
    int a;
    const char* que;
  } pasos[] = {{EliminarHora, 0, "first hour deleted"},
               {InsertarHora, 2, "hour inserted before 11:05"},
               {EliminarDia, 0, "Monday deleted"},
               {InsertarDia, 1, "day inserted before Wednesday"},
               {EliminarHora, 7, "last hour deleted"}};
  for (const auto& paso : pasos) {
    SCOPED_TRACE(paso.que);
    ASSERT_TRUE(paso.op(*m, p, t, paso.a, &cfg).Cambiado);
    EXPECT_EQ(std::string(l.Cuadro, MAX_CELDAS), std::string(profe.Cuadro, MAX_CELDAS));
    EXPECT_EQ(std::string(l.Pref), std::string(profe.Pref));
    EXPECT_EQ(donde(l.Cuadro, 'x'), prohibida);
    const std::string cuadro = conCodigo(l.Pref);
    EXPECT_EQ(donde(cuadro.c_str(), 'z'), viernes);
    const std::vector<std::string> evitadas = donde(cuadro.c_str(), 'p');
    EXPECT_EQ(int(evitadas.size()), m->Dias);
    for (const std::string& e : evitadas) EXPECT_EQ(e.substr(e.rfind(' ') + 1), "16:25") << e;
  }
  EXPECT_EQ(m->Dias, 6);
  EXPECT_EQ(m->Horas, 8);
  // The new day takes a name no other day has (Tuesday's is taken); the new
  // hour is numbered by its place.
  EXPECT_EQ(text::fieldView(cfg.NombresDias[0]), "MARTES");
  EXPECT_EQ(text::fieldView(cfg.NombresDias[1]),
            "D\xED"
            "a 2");
  EXPECT_EQ(text::fieldView(cfg.NombresDias[2]), "MIERCOLES");
  EXPECT_EQ(text::fieldView(cfg.TextosHoras[4].Etiqueta), "3");
  EXPECT_EQ(text::fieldView(cfg.TextosHoras[2].Etiqueta), "10:05");
  EXPECT_EQ(text::fieldView(cfg.TextosHoras[6].Etiqueta), "11:05");
}

// Each day keeps the weekday it is through the edits, whatever it is called
// (days named in another language or by their initials), and the settings
// file keeps it: a new day is the weekday its place makes it, named after
// it; one put between two weekdays that follow each other is none.
TEST_F(Estructura, DaysKeepTheirWeekdayWhateverTheirName) {
  const struct {
    const char* que;
    std::vector<const char*> dias;
    std::vector<std::pair<bool, int>> pasos;  // (insert, day)
    std::vector<const char*> nombres;
    std::vector<int> semana;
  } casos[] = {
      {"Galician, Monday deleted",
       {"Luns", "Martes", "M\xE9rcores", "Xoves", "Venres"},
       {{false, 0}},
       {"Martes", "M\xE9rcores", "Xoves", "Venres"},
       {1, 2, 3, 4}},
      {"Galician, Monday deleted and put back",
       {"Luns", "Martes", "M\xE9rcores", "Xoves", "Venres"},
       {{false, 0}, {true, 0}},
       {"Lunes", "Martes", "M\xE9rcores", "Xoves", "Venres"},
       {0, 1, 2, 3, 4}},
      {"initials, Wednesday deleted, a day after Friday",
       {"L", "M", "X", "J", "V"},
       {{false, 2}, {true, 4}},
       {"L", "M", "J", "V",
        "S\xE1"
        "bado"},
       {0, 1, 3, 4, 5}},
      {"abbreviated, a day between Monday and Tuesday",
       {"Lun", "Mar", "Mi\xE9", "Jue", "Vie"},
       {{true, 1}},
       {"Lun",
        "D\xED"
        "a 2",
        "Mar", "Mi\xE9", "Jue", "Vie"},
       {0, -1, 1, 2, 3, 4}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    m = ModeloBase(3, 3, 3);
    Configuracion cfg;
    for (std::size_t d = 0; d < c.dias.size(); ++d) text::copyToField(cfg.NombresDias[d], c.dias[d]);
    for (const auto& [insertar, dia] : c.pasos)
      ASSERT_TRUE((insertar ? InsertarDia : EliminarDia)(*m, p, t, dia, &cfg).Cambiado);
    ASSERT_EQ(m->Dias, static_cast<int>(c.nombres.size()));
    Configuracion leida;
    ASSERT_TRUE(AplicarBytesConfig(leida, SerializarConfig(cfg, 2), 2));
    for (const Configuracion* x : {&cfg, &leida}) {
      const std::array<int, 7> semana = DiasDeLaSemana(*x, m->Dias);
      for (int d = 0; d < m->Dias; ++d) {
        EXPECT_EQ(text::fieldView(x->NombresDias[d]), c.nombres[static_cast<std::size_t>(d)]) << d;
        EXPECT_EQ(semana[static_cast<std::size_t>(d)], c.semana[static_cast<std::size_t>(d)]) << d;
      }
    }
  }
}

TEST_F(Estructura, PreferenceClausesFollowTheirHoursAndDays) {
  // A week of 5 days x 8 hours. Codes as stored: day, code, bounds in
  // half-slots ('0' + value), the end exclusive.
  m->Horas = 8;
  const struct {
    ResultadoEstructura (*op)(Modelo&, Preparacion&, TrabajoNumeracion&, int, Configuracion*);
    int a;
    const char* antes;
    const char* despues;
  } casos[] = {
      // A range ending where an hour goes in keeps its end; one starting there moves.
      {InsertarHora, 2, "Ax04Bx48", "Ax04Bx6:"},
      // A range across the new hour takes it in; bounds past it move.
      {InsertarHora, 2, "@p26Tz@@", "@p28Tz@@"},
      // A range wholly in a deleted hour goes; one across it closes up.
      {EliminarHora, 2, "Ax46Cz28@B2@", "Cz26@B2@"},
      // An incompatible pair goes whole when one range goes.
      {EliminarHora, 2, "AI46Bi02Cx6:", "Cx48"},
      // A day letter follows its day; a clause of a deleted day goes; every-day
      // and number-of-days clauses stay.
      {EliminarDia, 1, "Ax02Bx02Dx023x02@z46", "Ax02Cx023x02@z46"},
      {InsertarDia, 0, "Ax02Ep02", "Bx02Fp02"},
  };
  for (const auto& c : casos) {
    m->Dias = 5;
    m->Horas = 8;
    std::memset(m->ListaGrupos[0].Pref, 0, LON_PREF);
    std::memcpy(m->ListaGrupos[0].Pref, c.antes, std::strlen(c.antes));
    ASSERT_TRUE(c.op(*m, p, t, c.a, nullptr).Cambiado);
    EXPECT_EQ(std::string(m->ListaGrupos[0].Pref), c.despues) << c.antes;
  }
}

TEST_F(Estructura, DaysMoveSessionsAndTexts) {
  const int a = Linea("G1", "T1", "1");
  const int b = Linea("G2", "T2", "1");
  Colocar({{a, 12 * 2 + 2}, {b, 12 * 3}});  // Wednesday hour 1, Thursday hour 0
  Texto(0, 12 * 2);                         // on the deleted day
  Texto(2999, 12 * 4);                      // a late slot, on Friday
  m->NumTextosCelda = 1;
  const ResultadoEstructura r = EliminarDia(*m, p, t, 2);
  ASSERT_TRUE(r.Cambiado);
  EXPECT_EQ(m->Dias, 4);
  EXPECT_EQ(Inicios(*m, a), (std::vector<int>{-1}));
  EXPECT_EQ(Inicios(*m, b), (std::vector<int>{12 * 2}));
  EXPECT_EQ(m->ListaTextosCelda[0].Posicion, -1);
  EXPECT_EQ(m->ListaTextosCelda[2999].Posicion, 12 * 3);
  EXPECT_EQ(m->NumTextosCelda, 1);
  ASSERT_EQ(r.Liberadas.size(), 1u);
  EXPECT_EQ(r.Liberadas[0].Linea, a);
  EXPECT_TRUE(RejillasCoherentes(*m));

  // A day appended at the end: free for everyone, sessions stay.
  std::memset(m->ListaProfes[1].Cuadro, 'x', MAX_CELDAS);
  ASSERT_TRUE(InsertarDia(*m, p, t, 4).Cambiado);
  EXPECT_EQ(m->Dias, 5);
  EXPECT_EQ(Inicios(*m, b), (std::vector<int>{12 * 2}));
  for (int s = 0; s < 12; ++s) EXPECT_EQ(m->ListaProfes[1].Cuadro[4 * 12 + s], '.');
  EXPECT_EQ(m->ListaProfes[1].Cuadro[3 * 12], 'x');
  EXPECT_TRUE(r.Regenerado);
}

TEST_F(Estructura, HalfHourSessionInTheSecondHalfOfADeletedHourGoes) {
  m->MediasHoras = 1;
  const int a = Linea("G1", "T1", "\xBD");
  Colocar({{a, 5}});  // second half of hour 2
  EliminarHora(*m, p, t, 2);
  EXPECT_EQ(Inicios(*m, a), (std::vector<int>{-1}));
  EXPECT_EQ(ContarTextosCelda(*m), 0);
}

}  // namespace

namespace {

// The sessions of a line: their cells, whether split, and the members of the
// first one's ring.
struct Forma {
  std::vector<int> inicios;
  std::vector<int> disgregadas;
  std::size_t anillo = 0;
  bool operator==(const Forma&) const = default;
};
void PrintTo(const Forma& f, std::ostream* os) {
  *os << "inicios";
  for (int x : f.inicios) *os << " " << x;
  *os << ", disgregadas";
  for (int x : f.disgregadas) *os << " " << x;
  *os << ", anillo " << f.anillo;
}
Forma FormaDe(const Modelo& m, int linea) {
  Forma f;
  for (int i = 0; i <= m.UltimaSesion; ++i)
    if (m.ListaSesiones[i].IndAsig == linea) {
      f.inicios.push_back(m.ListaSesiones[i].Inicio);
      f.disgregadas.push_back(m.ListaSesiones[i].Disgregada);
    }
  if (const int s = SesionDe(m, linea); s >= 0) f.anillo = anillo::Miembros(m, s).size();
  return f;
}

}  // namespace

// An hour inserted inside a block splits it; the same hour deleted again
// makes the pieces one block again, where they stood. A block the user split
// and placed in one piece stays split: no deleted hour lay between its pieces.
TEST_F(Estructura, PiecesAnInsertedHourSplitAreOneBlockAgainWhenItGoes) {
  const int a = Linea("G1", "T1", "2");
  const int b = Linea("G2", "T2", "2");
  const int c = Linea("G3", "T3", "2");
  Colocar({{a, 2}, {b, 12 + 2}, {c, 24 + 6}});  // Monday, Tuesday hours 2-3, Wednesday hours 4-5
  DisgregarSesion(*m, SesionDe(*m, c));
  const Forma antesA = FormaDe(*m, a), antesB = FormaDe(*m, b), antesC = FormaDe(*m, c);
  ASSERT_EQ(antesA.anillo, 2u);
  ASSERT_TRUE(InsertarHora(*m, p, t, 2, nullptr).Cambiado);
  // Split round the new hour (the days are 14 cells long now).
  EXPECT_EQ(FormaDe(*m, a).inicios, (std::vector<int>{2, 6}));
  EXPECT_EQ(FormaDe(*m, a).disgregadas, (std::vector<int>{1, 1}));
  const ResultadoEstructura r = EliminarHora(*m, p, t, 2);
  ASSERT_TRUE(r.Cambiado);
  ASSERT_TRUE(r.Regenerado);
  EXPECT_TRUE(r.Liberadas.empty());
  EXPECT_EQ(FormaDe(*m, a), antesA);
  EXPECT_EQ(FormaDe(*m, b), antesB);
  EXPECT_EQ(FormaDe(*m, c), antesC);
  EXPECT_TRUE(RejillasCoherentes(*m));
}

// A line whose earlier block the user split, one piece placed and one kept
// off the timetable, and a later block that an inserted hour splits. The
// rebuild after the insertion may give the cells of the later block's
// pieces to the earlier block's records; deleting the hour again still makes
// the later block whole where it stood, and leaves the user's split as it
// was. A piece of the later block taken off meanwhile: no block of three is
// made of the rest (the line has none such to spare), and every ring is as
// long as it says.
TEST_F(Estructura, PiecesJoinAgainWhateverRecordsTheRebuildGaveThem) {
  const struct Caso {
    bool medias;                 // half hours: a one-hour block is two sessions
    const char* sesi;            // the earlier block first
    bool quitarUna;              // one piece of the later block taken off between the two edits
    std::vector<int> colocadas;  // then: the cells the line holds at the end
    bool sinUnir;                // and whether the deletion names it as left split
  } casos[] = {{false, "22", false, {}, false},
               {true, "12", false, {}, false},
               {true, "22", false, {}, false},
               // What is left is one block of the line's pattern again (its
               // two-hour one), the Monday piece apart.
               {false, "23", true, {0, 12 + 2, 12 + 4}, false},
               // The line has no two-hour block: the pieces stay split, named.
               {false, "33", true, {0, 2, 12 + 2, 12 + 4}, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.sesi) + (c.medias ? " medias horas" : "") + (c.quitarUna ? " una quitada" : ""));
    m = ModeloBase(3, 3, 3);
    for (int i = 0; i < MaxTextosCelda; ++i) m->ListaTextosCelda[i].Posicion = -1;
    m->MediasHoras = c.medias ? 1 : 0;
    const int a = Linea("G1", "T1", c.sesi);
    const int otra = Linea("G2", "T2", "2");
    ASSERT_EQ(Preparar(*m, p, t), 1);
    const int primera = SesionDe(*m, a);
    const int largo = int(m->ListaSesiones[primera].LongBloque);
    const int segunda = primera + largo;
    // The earlier block on Monday's first hours, the later one on Tuesday's
    // hours 1 and 2 (and 3), another line across hour 2 on Wednesday.
    ASSERT_EQ(PonerSesion(*m, primera, 0), 1);
    ASSERT_EQ(PonerSesion(*m, segunda, 12 + 2), 1);
    ASSERT_EQ(PonerSesion(*m, SesionDe(*m, otra), 24 + 2), 1);
    m->HaySolucion = 1;
    DisgregarSesion(*m, primera);
    ASSERT_GE(QuitarSesion(*m, primera + largo - 1), 0);
    ASSERT_TRUE(RejillasCoherentes(*m));
    const Forma antes = FormaDe(*m, a), antesOtra = FormaDe(*m, otra);
    ASSERT_TRUE(InsertarHora(*m, p, t, 2, nullptr).Cambiado);
    // The rebuild may give a cell to another loose record of the line: the
    // first piece of the split block trades records with the piece kept off.
    if (!c.quitarUna) {
      int suelta = -1, pieza = -1;
      for (int i = 0; i <= m->UltimaSesion; ++i) {
        const TSesion& x = m->ListaSesiones[i];
        if (x.IndAsig == a && x.Disgregada && x.Inicio < 0) suelta = i;
        if (x.IndAsig == a && x.Disgregada && x.Inicio == 14 + 2 && pieza < 0) pieza = i;
      }
      ASSERT_GE(suelta, 0);
      ASSERT_GE(pieza, 0);
      std::swap(m->ListaSesiones[suelta], m->ListaSesiones[pieza]);
      m->ListaSesiones[suelta].Siguiente = suelta;
      m->ListaSesiones[pieza].Siguiente = pieza;
    }
    int quitada = -1;
    if (c.quitarUna)
      for (int i = 0; i <= m->UltimaSesion && quitada < 0; ++i)
        if (m->ListaSesiones[i].IndAsig == a && m->ListaSesiones[i].Inicio == 14 + 8) quitada = i;
    if (c.quitarUna) {
      ASSERT_GE(QuitarSesion(*m, quitada), 0);
    }
    const ResultadoEstructura r = EliminarHora(*m, p, t, 2);
    ASSERT_TRUE(r.Cambiado);
    ASSERT_TRUE(r.Regenerado);
    EXPECT_TRUE(RejillasCoherentes(*m));
    EXPECT_EQ(FormaDe(*m, otra), antesOtra);
    EXPECT_EQ(r.SinUnir, c.sinUnir ? std::vector<int32_t>{a} : std::vector<int32_t>{});
    // Every ring holds as many members as its block says.
    for (int i = 0; i <= m->UltimaSesion; ++i)
      if (m->ListaSesiones[i].IndAsig == a) {
        EXPECT_EQ(anillo::Miembros(*m, i).size(), std::size_t(m->ListaSesiones[i].LongBloque)) << "session " << i;
      }
    if (!c.quitarUna) {
      std::vector<std::pair<int, int>> celdasAntes, celdas;  // (cell, split) of each session
      const Forma ahora = FormaDe(*m, a);
      for (std::size_t k = 0; k < antes.inicios.size(); ++k)
        celdasAntes.push_back({antes.inicios[k], antes.disgregadas[k]});
      for (std::size_t k = 0; k < ahora.inicios.size(); ++k) celdas.push_back({ahora.inicios[k], ahora.disgregadas[k]});
      std::sort(celdasAntes.begin(), celdasAntes.end());
      std::sort(celdas.begin(), celdas.end());
      EXPECT_EQ(celdas, celdasAntes);
    } else {
      std::vector<int> colocadas;
      for (int x : FormaDe(*m, a).inicios)
        if (x >= 0) colocadas.push_back(x);
      std::sort(colocadas.begin(), colocadas.end());
      EXPECT_EQ(colocadas, c.colocadas);
    }
  }
}
