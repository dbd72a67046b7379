// The wholeness check of a data set: a small placed school (a block of two
// hours, a line without room, two lines in a connection, a fixed block and an
// unplaced session) is whole; each kind of fault, made in it by hand, is found
// and named.
#include "core/integridad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "claves_prueba.h"
#include "core/colocacion.h"
#include "platform/text.h"
#include "tests/support/temp_dir.h"

using namespace vardes;
using namespace vardes::prueba;

namespace {

// Lines: MAT G1 T1 R1 "21" (a block and a single), LEN G2 T2 R2 "11", MAT G2
// T1 without room "1", and LEN G1 T2 R2 with MAT G2 T1 R1 in connection 5,
// one hour together.
std::unique_ptr<Modelo> Escuela() {
  auto m = ModeloBase(2, 2, 2, 5, 6);
  auto linea = [&](const char* asig, const char* grup, const char* prof, const char* aula, const char* sesi,
                   int ncon = -1) {
    DatosLinea d;
    d.asig = asig;
    d.grup = grup;
    d.prof = prof;
    d.aula = aula;
    d.sesi = sesi;
    int suma = 0;
    for (const char* c = sesi; *c; ++c) suma += *c - '0';
    const std::string nh = std::to_string(suma);
    d.nhoras = nh.c_str();
    d.ncon = ncon;
    d.sesicon = ncon >= 0 ? "1" : "";
    return NuevaLinea(*m, d);
  };
  linea("MAT", "G1", "T1", "R1", "21");
  linea("LEN", "G2", "T2", "R2", "11");
  linea("MAT", "G2", "T1", "", "1");
  linea("LEN", "G1", "T2", "R2", "1", 5);
  linea("MAT", "G2", "T1", "R1", "1", 5);
  Preparacion p;
  TrabajoNumeracion t;
  EXPECT_EQ(Preparar(*m, p, t), 1);
  // Each ring on a day of its own, from Monday; the last ring stays unplaced.
  std::vector<int> anillos;
  for (int i = 0; i <= m->UltimaSesion; ++i)
    if (PrimeraDelBloque(*m, i) == i && SesionReal(m->ListaSesiones[i])) anillos.push_back(i);
  EXPECT_GE(anillos.size(), 6u);
  for (std::size_t k = 0; k + 1 < anillos.size(); ++k)
    EXPECT_EQ(PonerSesion(*m, anillos[k], static_cast<int>(k % 5) * m->CeldasDia() + 2 * static_cast<int>(k / 5)), 1);
  // The block is fixed.
  for (int i = 0; i <= m->UltimaSesion; ++i)
    if (m->ListaSesiones[i].LongBloque == 2) m->ListaSesiones[i].Marcas |= MARCA_FIJA;
  m->HaySolucion = 1;
  return m;
}

std::vector<FaltaIntegridad> Faltas(const std::vector<HallazgoIntegridad>& h) {
  std::vector<FaltaIntegridad> v;
  for (const auto& x : h) v.push_back(x.falta);
  return v;
}

// The first session of a line; with `colocada` the first placed one.
int SesionDe(const Modelo& m, int linea, bool colocada = true) {
  for (int i = 0; i <= m.UltimaSesion; ++i)
    if (m.ListaSesiones[i].IndAsig == linea && (!colocada || m.ListaSesiones[i].Inicio >= 0)) return i;
  return -1;
}

TEST(Integridad, UnaEscuelaColocadaEstaEntera) {
  auto m = Escuela();
  EXPECT_EQ(TextoHallazgos(ComprobarIntegridad(*m)), "");
  OpcionesIntegridad todas;
  todas.TodasLasLineas = true;
  EXPECT_EQ(TextoHallazgos(ComprobarIntegridad(*m, todas)), "");
  test::TempDir carpeta;
  Configuracion c;
  EXPECT_EQ(TextoHallazgos(ComprobarReapertura(*m, c, carpeta.path())), "");
  // Nothing was left in the folder.
  EXPECT_TRUE(std::filesystem::is_empty(carpeta.path()));
}

// Each fault, made by hand in the school, is found and named with the record,
// line or session it is about.
struct CasoFalta {
  const char* nombre;
  FaltaIntegridad falta;
  const char* nombra;  // a text the finding holds
  std::function<void(Modelo&)> hacer;
  bool todas = false;  // checked with every line, placed or not
};

const CasoFalta CASOS[] = {
    {"a ring link out of the sessions", FaltaIntegridad::AnilloRoto, "no se cierra",
     [](Modelo& m) { m.ListaSesiones[SesionDe(m, 1)].Siguiente = m.UltimaSesion + 3; }},
    {"a placed session of a deleted line", FaltaIntegridad::SesionSinLinea, "que no existe",
     [](Modelo& m) { m.ListaAsig[2].Id = VACIO; }},
    {"an unplaced session of a deleted line, every line checked", FaltaIntegridad::SesionSinLinea, "es de la línea 7",
     [](Modelo& m) {
       for (int i = 0; i <= m.UltimaSesion; ++i)
         if (m.ListaSesiones[i].IndAsig == 4) QuitarSesion(m, i);
       for (int i = 0; i <= m.UltimaSesion; ++i)
         if (m.ListaSesiones[i].IndAsig == 4) m.ListaSesiones[i].IndAsig = 7;
     },
     true},
    {"a placed line given a third hour", FaltaIntegridad::SesionesDeLinea, "tiene 2 sesiones",
     [](Modelo& m) {
       text::copyToField(m.ListaAsig[1].Sesi, "111");
       text::copyToField(m.ListaAsig[1].NHoras, "3");
     }},
    {"an unplaced line's sessions lost, every line checked", FaltaIntegridad::SesionesDeLinea, "tiene 0 sesiones",
     [](Modelo& m) {
       for (int i = 0; i <= m.UltimaSesion; ++i)
         if (m.ListaSesiones[i].IndAsig == 2) {
           QuitarSesion(m, i);
           m.ListaSesiones[i].IndAsig = VACIO;
         }
     },
     true},
    {"a placed line's teacher typed over without a rebuild", FaltaIntegridad::DatosDeSesion, "su línea dice",
     [](Modelo& m) { text::copyToField(m.ListaAsig[0].Prof, "T2"); }},
    {"a chosen room left on a placed session of a line without room", FaltaIntegridad::DatosDeSesion,
     "ocupa el aula «R1» y su aula es ninguna",
     [](Modelo& m) {
       const int s = SesionDe(m, 2);
       const int celda = m.ListaSesiones[s].Inicio;
       QuitarSesion(m, s);
       m.ListaSesiones[s].IndAulaElegida = 0;
       EXPECT_EQ(PonerSesion(m, s, celda), 1);
     }},
    {"a session past the end of its day", FaltaIntegridad::FueraDeSemana, "sale de su día",
     [](Modelo& m) { m.ListaSesiones[SesionDe(m, 2)].Inicio = m.CeldasDia() - 1; }},
    {"a block's second hour taken off alone", FaltaIntegridad::AnilloPartido, "no.",
     [](Modelo& m) {
       for (int i = 0; i <= m.UltimaSesion; ++i)
         if (m.ListaSesiones[i].LongBloque == 2 && m.ListaSesiones[i].PosBloque == 1) m.ListaSesiones[i].Inicio = -1;
     }},
    {"a group's cell emptied under a placed session", FaltaIntegridad::FueraDeRejilla, "no la tiene",
     [](Modelo& m) {
       const TSesion& x = m.ListaSesiones[SesionDe(m, 1)];
       m.ListaGrupos[x.IndGrupo].Ocupacion[x.Inicio] = -1;
     }},
    {"a teacher's free cell holding a session", FaltaIntegridad::CeldaAjena, "que no está colocada allí",
     [](Modelo& m) { m.ListaProfes[1].Ocupacion[m.CeldasSemana() - 1] = SesionDe(m, 1); }},
    {"a room's cell holding a ring twice", FaltaIntegridad::CeldaAjena, "con huecos o repetidos",
     [](Modelo& m) {
       const TSesion& x = m.ListaSesiones[SesionDe(m, 1)];
       m.ListaAulas[x.IndAula].Ocupacion[MAX_CELDAS + x.Inicio] = SesionDe(m, 1);
     }},
    {"a connection's column split into two rings at two times", FaltaIntegridad::ColumnaPartida,
     "La columna 0 de la conexión 5 está a dos horas",
     [](Modelo& m) {
       const int a = SesionDe(m, 3, false), b = SesionDe(m, 4, false);
       QuitarSesion(m, a);
       m.ListaSesiones[a].Siguiente = a;
       m.ListaSesiones[b].Siguiente = b;
       EXPECT_EQ(PonerSesion(m, a, 4 * m.CeldasDia() + 8), 1);
       EXPECT_EQ(PonerSesion(m, b, 3 * m.CeldasDia() + 8), 1);
     }},
    {"a fixed session taken off", FaltaIntegridad::FijaSinColocar, "está fijada",
     [](Modelo& m) { QuitarSesion(m, SesionDe(m, 0)); }},
    {"two teachers whose codes differ only in letter case", FaltaIntegridad::CodigoRepetido, "«t1»",
     [](Modelo& m) { text::copyToField(m.ListaProfes[1].Abrev, "t1"); }},
    {"two subject names with one code", FaltaIntegridad::CodigoRepetido, "nombre de asignatura 1",
     [](Modelo& m) { text::copyToField(m.ListaNomAsg[1].Abrev, "MAT"); }},
};

TEST(Integridad, CadaFaltaSeEncuentraYSeNombra) {
  for (const CasoFalta& caso : CASOS) {
    SCOPED_TRACE(caso.nombre);
    auto m = Escuela();
    caso.hacer(*m);
    OpcionesIntegridad o;
    o.TodasLasLineas = caso.todas;
    const std::vector<HallazgoIntegridad> h = ComprobarIntegridad(*m, o);
    const auto it = std::find_if(h.begin(), h.end(), [&](const auto& x) { return x.falta == caso.falta; });
    ASSERT_NE(it, h.end()) << TextoHallazgos(h);
    EXPECT_NE(it->texto.find(caso.nombra), std::string::npos) << it->texto;
  }
}

// Sessions of a line edited while none of them is placed wait for the next
// rebuild: only a check of every line names them.
TEST(Integridad, LasLineasSinColocarEsperanALaReconstruccion) {
  auto m = Escuela();
  // The line without room, taken off the timetable.
  const int ultimaLinea = 2;
  for (int i = 0; i <= m->UltimaSesion; ++i)
    if (m->ListaSesiones[i].IndAsig == ultimaLinea) QuitarSesion(*m, i);
  ASSERT_EQ(TextoHallazgos(ComprobarIntegridad(*m)), "");
  text::copyToField(m->ListaAsig[ultimaLinea].Sesi, "11");
  text::copyToField(m->ListaAsig[ultimaLinea].NHoras, "2");
  EXPECT_EQ(TextoHallazgos(ComprobarIntegridad(*m)), "");
  OpcionesIntegridad todas;
  todas.TodasLasLineas = true;
  EXPECT_EQ(Faltas(ComprobarIntegridad(*m, todas)), std::vector{FaltaIntegridad::SesionesDeLinea});
}

// The lines whose sessions a rebuild would change: after an edit of the line
// itself, or of the line that alone gave a connection its sessions (the
// partner also names a flexible connection without level, which has no
// matrix). A line deleted leaves its sessions as placeholders.
TEST(Integridad, LineasConOtrasSesiones) {
  auto suprimir = [](Modelo& m, int linea) {
    for (int i = 0; i <= m.UltimaSesion; ++i)
      if (m.ListaSesiones[i].IndAsig == linea) m.ListaSesiones[i].IndAsig = VACIO;
    m.ListaAsig[linea].Id = VACIO;
  };
  struct Caso {
    const char* nombre;
    std::function<void(Modelo&)> hacer;
    std::vector<int32_t> lineas;
  };
  const Caso casos[] = {
      {"nothing changed", [](Modelo&) {}, {}},
      {"a line's pattern changed", [](Modelo& m) { text::copyToField(m.ListaAsig[0].Sesi, "2"); }, {0}},
      {"a partner in a flexible connection too", [](Modelo& m) { m.ListaAsig[4].NConFlex = 900; }, {}},
      {"a line of a connection deleted", [&](Modelo& m) { suprimir(m, 3); }, {}},
      {"the line that stacked the connection deleted",
       [&](Modelo& m) {
         m.ListaAsig[4].NConFlex = 900;
         suprimir(m, 3);
       },
       {4}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    auto m = Escuela();
    caso.hacer(*m);
    EXPECT_EQ(LineasConOtrasSesiones(*m), caso.lineas);
  }
}

// The file check: what does not come back from the file as it was written.
TEST(Integridad, LoQueNoVuelveDelArchivo) {
  struct Caso {
    const char* nombre;
    FaltaIntegridad falta;
    std::function<void(Modelo&, Configuracion&)> hacer;
    bool carpetaExiste = true;
  };
  const Caso casos[] = {
      // A line without subject is emptied by the reader: its sessions and
      // hours are gone after the reopen.
      {"a placed line without subject", FaltaIntegridad::DistintoAlReabrir,
       [](Modelo& m, Configuracion&) { text::copyToField(m.ListaAsig[1].Asig, ""); }},
      // A backup interval below a minute is read as one minute.
      {"a backup interval the reader corrects", FaltaIntegridad::AjustesAlReabrir,
       [](Modelo&, Configuracion& c) { c.IntervaloRespaldo = 0.5; }},
      {"a folder that does not exist", FaltaIntegridad::NoSeGuarda, [](Modelo&, Configuracion&) {}, false},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    auto m = Escuela();
    Configuracion c;
    caso.hacer(*m, c);
    test::TempDir carpeta;
    const auto ruta = caso.carpetaExiste ? carpeta.path() : carpeta.path() / "no" / "existe";
    const std::vector<HallazgoIntegridad> h = ComprobarReapertura(*m, c, ruta);
    const std::vector<FaltaIntegridad> f = Faltas(h);
    EXPECT_NE(std::find(f.begin(), f.end(), caso.falta), f.end()) << TextoHallazgos(h);
  }
}

}  // namespace
