// Merging two data-set files written by the data-set writer: hours placed one
// after the other or overlapping, shared entities taken once, connections
// renumbered, sessions moved to the merged grid; refusals that return nothing.
#include "exchange/fundir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/archivo_datos.h"
#include "core/colocacion.h"
#include "core/regenerar.h"
#include "entry/parametros.h"
#include "platform/text.h"
#include "tests/core/modelo_prueba.h"
#include "tests/support/temp_dir.h"

namespace vardes::intercambio {
namespace {

int BuscarIndice(const Modelo& m, const char* abrev) {
  for (int i = 0; i < m.NumNomAsg; ++i)
    if (text::fieldView(m.ListaNomAsg[i].Abrev) == abrev) return i;
  return VACIO;
}
int BuscarProfe(const Modelo& m, const char* abrev) {
  for (int i = 0; i < m.NumProfes; ++i)
    if (text::fieldView(m.ListaProfes[i].Abrev) == abrev) return i;
  return VACIO;
}

struct LineaPrueba {
  const char* asig;
  const char* prof;
  int ncon;
  int inicio;  // cell of the set's own week, -1 unplaced
};

// A set of `horas` hours a day: one group "1A", one room "A1", the teachers and
// subjects its lines name, one one-hour session per line.
std::unique_ptr<Modelo> Conjunto(int horas, const std::vector<LineaPrueba>& lineas, const char* nombreProfe = "Uno",
                                 std::vector<int> cortes = {}) {
  auto m = NuevoModelo();
  m->Horas = horas;
  for (std::size_t i = 0; i < cortes.size(); ++i) m->Cortes[i] = cortes[i];
  auto recurso = [&](TipoRecurso t, const char* abrev, const char* nombre) {
    for (int i = 0; i < m->NumRecursos(t); ++i)
      if (text::fieldView(m->Lista(t)[i].Abrev) == abrev) return;
    TRecurso& r = m->Lista(t)[m->NumRecursos(t)];
    r.Id = m->NumRecursos(t)++;
    text::copyToField(r.Abrev, abrev);
    text::copyToField(r.Nombre, nombre);
  };
  recurso(TipoRecurso::Grupo, "1A", "");
  recurso(TipoRecurso::Aula, "A1", "Aula");
  for (const LineaPrueba& l : lineas) {
    recurso(TipoRecurso::Profe, l.prof, nombreProfe);
    bool hay = false;
    for (int i = 0; i < m->NumNomAsg; ++i) hay |= text::fieldView(m->ListaNomAsg[i].Abrev) == l.asig;
    if (!hay) {
      TNomAsg& n = m->ListaNomAsg[m->NumNomAsg];
      n.Id = m->NumNomAsg++;
      text::copyToField(n.Abrev, l.asig);
    }
    const int i = m->NumAsig++;
    TAsig& a = m->ListaAsig[i];
    a.Id = i;
    text::copyToField(a.Asig, l.asig);
    text::copyToField(a.Prof, l.prof);
    text::copyToField(a.Grup, "1A");
    text::copyToField(a.Aula[0], "A1");
    text::copyToField(a.NHoras, "1");
    text::copyToField(a.Sesi, "1");
    a.NCon = static_cast<int16_t>(l.ncon ? l.ncon : VACIO);
    TSesion& s = m->ListaSesiones[i];
    s.IndAsig = i;
    s.IndNomAsg = BuscarIndice(*m, l.asig);
    s.IndGrupo = 0;
    s.IndProfe = BuscarProfe(*m, l.prof);
    s.IndAula = 0;
    s.Siguiente = i;
    s.Duracion = 2;
    s.Inicio = l.inicio;
    s.NCon = a.NCon;
  }
  m->UltimaSesion = std::max(0, m->NumAsig - 1);
  return m;
}

class Fundir : public ::testing::Test {
 protected:
  fs::path Escribir(Modelo& m, const char* nombre) {
    const fs::path p = dir / nombre;
    std::string error;
    EXPECT_TRUE(EscribirArchivoDatos(m, p, &error)) << error;
    return p;
  }
  test::TempDir dir;
  std::unique_ptr<Modelo> base = NuevoModelo();
};

TEST_F(Fundir, SeisMasSeisHoras) {
  auto a = Conjunto(
      6, {{"MAT", "P1", 1, 0}, {"LEN", "P2", 2, -1}, {"ING", "P2", 3, -1}, {"FRA", "P2", 4, -1}, {"MUS", "P2", 5, 13}},
      "Primero", {3, 5});
  std::strcpy(a->ComentarioDatos, "Mañana.");
  auto b = Conjunto(6, {{"MAT", "P1", 5, 26}, {"EF", "P3", 5, -1}}, "Segundo", {2});
  std::strcpy(b->ComentarioDatos, "Tarde.");
  const fs::path fa = Escribir(*a, "a.dat"), fb = Escribir(*b, "b.dat");
  EXPECT_EQ(LeerCabeceraHorario(fb).horas, 6);
  const auto h = CombinarHoras(1, 6, 7, 6);
  EXPECT_EQ(h.primera, 1);
  EXPECT_EQ(h.ultima, 12);

  const ResultadoFusion r = FundirHorarios(fa, 1, fb, 7, *base);
  ASSERT_TRUE(r.ok()) << r.detalle;
  const Modelo& m = *r.modelo;
  EXPECT_EQ(m.Horas, 12);
  EXPECT_EQ(m.NumProfes, 3);
  EXPECT_STREQ(m.ListaProfes[0].Nombre, "Primero");  // the first set's teacher
  EXPECT_EQ(m.NumNomAsg, 6);
  EXPECT_EQ(m.NumAsig, 7);
  // Set 2's first line: its session from cell 26 of its week to cell 62.
  EXPECT_EQ(m.ListaSesiones[5].Inicio, 62);
  EXPECT_EQ(m.ListaSesiones[5].IndAsig, 5);
  EXPECT_EQ(m.ListaSesiones[0].Inicio, 0);
  EXPECT_EQ(m.ListaSesiones[4].Inicio, 25);  // day 1, hour 1 second half of set 1: 13 -> 1*24+1
  // Connection 5 of set 2 collides with set 1's: 6 in its lines and sessions.
  EXPECT_EQ(m.ListaAsig[5].NCon, 6);
  EXPECT_EQ(m.ListaAsig[6].NCon, 6);
  EXPECT_EQ(m.ListaSesiones[5].NCon, 6);
  EXPECT_EQ(m.ListaAsig[4].NCon, 5);
  EXPECT_EQ(m.Cortes[0], 3);
  EXPECT_EQ(m.Cortes[1], 5);
  EXPECT_EQ(m.Cortes[2], 8);
  EXPECT_STREQ(m.ComentarioDatos, "Mañana.Tarde.");
  // The placed sessions are in the merged grids.
  EXPECT_EQ(m.ListaProfes[0].Ocupacion[62], 5);
  // The merged data set saves and reopens as it was.
  const fs::path fm = Escribir(*r.modelo, "fundido.dat");
  auto leido = NuevoModelo();
  const ResultadoLectura l = LeerArchivoDatos(fm, *leido);
  ASSERT_TRUE(l.ok()) << l.detalle;
  EXPECT_EQ(leido->Horas, 12);
  EXPECT_EQ(leido->NumAsig, 7);
  EXPECT_EQ(leido->NumProfes, 3);
  EXPECT_EQ(leido->ListaSesiones[5].Inicio, 62);
  EXPECT_EQ(leido->ListaAsig[5].NCon, 6);
}

// A code of the second set that a record of the first has in other letter
// case ("bio" beside "BIO"): the record takes a code of its own, what names it
// follows, and the merge says so; no two codes that differ only in letter
// case come out. One row per kind of record.
TEST_F(Fundir, CodigosQueSoloDifierenEnMayusculasSeDistinguenYSeNombran) {
  struct Caso {
    const char* que;
    std::function<void(Modelo&)> minusculas;                // the second set's code in small letters
    std::function<std::string(const Modelo&, int)> codigo;  // the code of the merged line's record
    const char* nuevo;
    const char* aviso;
  };
  const Caso casos[] = {
      {"subject",
       [](Modelo& m) {
         text::copyToField(m.ListaNomAsg[0].Abrev, "bio");
         text::copyToField(m.ListaAsig[0].Asig, "bio");
       },
       [](const Modelo& m, int l) { return std::string(text::fieldView(m.ListaAsig[l].Asig)); }, "bio2",
       "La asignatura «bio» de «b.dat» solo se distinguía en mayúsculas o minúsculas de «BIO»: pasa a llamarse "
       "«bio2»."},
      {"teacher",
       [](Modelo& m) {
         text::copyToField(m.ListaProfes[0].Abrev, "p1");
         text::copyToField(m.ListaAsig[0].Prof, "p1");
       },
       [](const Modelo& m, int l) { return std::string(text::fieldView(m.ListaAsig[l].Prof)); }, "p12",
       "El profesor «p1» de «b.dat» solo se distinguía en mayúsculas o minúsculas de «P1»: pasa a llamarse «p12»."},
      {"room",
       [](Modelo& m) {
         text::copyToField(m.ListaAulas[0].Abrev, "a1");
         text::copyToField(m.ListaAsig[0].Aula[0], "a1");
       },
       [](const Modelo& m, int l) { return std::string(text::fieldView(m.ListaAsig[l].Aula[0])); }, "a12",
       "El aula «a1» de «b.dat» solo se distinguía en mayúsculas o minúsculas de «A1»: pasa a llamarse «a12»."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    auto a = Conjunto(6, {{"BIO", "P1", 0, 0}});
    auto b = Conjunto(6, {{"BIO", "P1", 0, 2}});
    c.minusculas(*b);
    const ResultadoFusion r = FundirHorarios(Escribir(*a, "a.dat"), 1, Escribir(*b, "b.dat"), 7, *base);
    ASSERT_TRUE(r.ok()) << r.detalle;
    const Modelo& m = *r.modelo;
    ASSERT_EQ(m.NumAsig, 2);
    EXPECT_EQ(c.codigo(m, 1), c.nuevo);
    EXPECT_NE(std::find(r.avisos.begin(), r.avisos.end(), c.aviso), r.avisos.end())
        << (r.avisos.empty() ? std::string("no warning") : r.avisos.front());
    for (TipoRecurso t : {TipoRecurso::Profe, TipoRecurso::Aula})
      for (int i = 0; i < m.NumRecursos(t); ++i)
        for (int j = i + 1; j < m.NumRecursos(t); ++j)
          EXPECT_FALSE(
              text::equalsNoCase1252(text::fieldView(m.Lista(t)[i].Abrev), text::fieldView(m.Lista(t)[j].Abrev)));
    for (int i = 0; i < m.NumNomAsg; ++i)
      for (int j = i + 1; j < m.NumNomAsg; ++j)
        EXPECT_FALSE(
            text::equalsNoCase1252(text::fieldView(m.ListaNomAsg[i].Abrev), text::fieldView(m.ListaNomAsg[j].Abrev)));
  }
}

// A line of the first file whose group code names no group of its own (its
// session has none) names the second file's group of that code in the merged
// set: its session is built again as its line says, and keeps its cell.
TEST_F(Fundir, UnaLineaQueNombraUnGrupoDelOtroArchivoRehaceSuSesion) {
  auto a = Conjunto(6, {{"BIO", "P1", 0, 0}});
  text::copyToField(a->ListaAsig[0].Grup, "2B");
  a->ListaSesiones[0].IndGrupo = VACIO;
  auto b = Conjunto(6, {{"MAT", "P2", 0, 2}});
  text::copyToField(b->ListaGrupos[0].Abrev, "2B");
  text::copyToField(b->ListaAsig[0].Grup, "2B");
  const ResultadoFusion r = FundirHorarios(Escribir(*a, "a.dat"), 1, Escribir(*b, "b.dat"), 7, *base);
  ASSERT_TRUE(r.ok()) << r.detalle;
  const Modelo& m = *r.modelo;
  ASSERT_EQ(m.NumAsig, 2);
  const int grupo = m.ListaAsig[0].IndGrupo;
  ASSERT_GE(grupo, 0);
  EXPECT_EQ(text::fieldView(m.ListaGrupos[grupo].Abrev), "2B");
  int sesiones = 0;
  for (int i = 0; i <= m.UltimaSesion; ++i) {
    const TSesion& x = m.ListaSesiones[i];
    if (!SesionReal(x) || x.IndAsig != 0) continue;
    ++sesiones;
    EXPECT_EQ(x.IndGrupo, grupo);
    EXPECT_EQ(x.Inicio, 0);
  }
  EXPECT_EQ(sesiones, 1);
  EXPECT_FALSE(SesionesDeOtrosRegistros(m));
}

TEST_F(Fundir, HorasSolapadasTomanUnaVezLasLineasComunes) {
  auto a = Conjunto(6, {{"MAT", "P1", 0, 0}});
  auto b = Conjunto(6, {{"MAT", "P1", 0, 2}, {"LEN", "P1", 0, 4}});
  const ResultadoFusion r = FundirHorarios(Escribir(*a, "a.dat"), 1, Escribir(*b, "b.dat"), 1, *base);
  ASSERT_TRUE(r.ok()) << r.detalle;
  const Modelo& m = *r.modelo;
  EXPECT_EQ(m.Horas, 6);
  EXPECT_EQ(m.NumAsig, 2);
  // The duplicate line's session is a free slot, not a session of another line.
  EXPECT_EQ(m.ListaSesiones[1].IndAsig, VACIO);
  EXPECT_EQ(m.ListaSesiones[2].IndAsig, 1);
  EXPECT_EQ(m.ListaSesiones[2].Inicio, 4);
}

TEST_F(Fundir, DoceMasDoceHorasPierdeLasQueNoCaben) {
  auto a = Conjunto(12, {{"MAT", "P1", 0, 0}});
  auto b = Conjunto(12, {{"LEN", "P2", 0, 20}, {"ING", "P2", 0, 2}});
  b->ListaProfes[0].Cuadro[20] = 'x';
  b->ListaProfes[0].Cuadro[2] = 'p';
  const ResultadoFusion r = FundirHorarios(Escribir(*a, "a.dat"), 1, Escribir(*b, "b.dat"), 13, *base);
  ASSERT_TRUE(r.ok()) << r.detalle;
  const Modelo& m = *r.modelo;
  EXPECT_EQ(m.Horas, 20);
  EXPECT_EQ(m.ListaSesiones[1].Inicio, -1);  // its hour 11 is beyond hour 20
  EXPECT_EQ(m.ListaSesiones[2].Inicio, 26);
  EXPECT_EQ(m.ListaProfes[1].Cuadro[26], 'p');
  for (int c = 0; c < MAX_CELDAS; ++c)
    if (c != 26) {
      EXPECT_NE(m.ListaProfes[1].Cuadro[c], 'x') << c;
    }
}

// A cut of the second file past the merged day's last hour (here after its
// 22nd, in a day of 20) is left out: the merged set is written and read back.
TEST_F(Fundir, UnCorteMasAllaDelDiaCombinadoSeDeja) {
  auto a = Conjunto(12, {{"MAT", "P1", 0, 0}}, "Uno", {4});
  auto b = Conjunto(12, {{"LEN", "P2", 0, 2}}, "Uno", {6, 10});
  const ResultadoFusion r = FundirHorarios(Escribir(*a, "a.dat"), 1, Escribir(*b, "b.dat"), 13, *base);
  ASSERT_TRUE(r.ok()) << r.detalle;
  Modelo& m = *r.modelo;
  EXPECT_EQ(m.Horas, MAX_HORAS);
  std::vector<int32_t> cortes;
  for (int32_t c : m.Cortes)
    if (c > 0) cortes.push_back(c);
  EXPECT_EQ(cortes, (std::vector<int32_t>{4, 18}));
  std::string avisos;
  for (const std::string& x : r.avisos) avisos += x + "\n";
  EXPECT_NE(avisos.find("El corte tras la hora 22 queda fuera del día combinado"), std::string::npos) << avisos;
  Escribir(m, "fundido.dat");
}

// The merged day's cuts are in order, each once and each with an hour after
// it, as the general parameters take them, however the two days overlap: the
// second file started before the first ends brings its cuts among the
// first's.
TEST_F(Fundir, LosCortesCombinadosQuedanEnOrdenYDentroDelDia) {
  const struct {
    const char* que;
    int horas1;
    std::vector<int> cortes1;
    int horas2;
    std::vector<int> cortes2;
    int comienzo2;
    std::vector<int32_t> esperados;
    const char* aviso;  // a cut left out, named
  } casos[] = {
      {"el mismo corte en los dos, solapados", 9, {3}, 9, {3}, 1, {3}, nullptr},
      {"el segundo desde la hora 1 tras un corte mayor", 18, {3, 12}, 9, {3}, 1, {3, 12}, nullptr},
      {"el segundo desde la hora 5, su corte entre los del primero", 18, {3, 12}, 9, {3}, 5, {3, 7, 12}, nullptr},
      {"uno tras otro, sin solaparse", 6, {2}, 6, {4}, 7, {2, 10}, nullptr},
      {"un corte al final del día combinado", 10, {4}, 12, {9}, 12, {4}, "El corte tras la hora 20"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    auto a = Conjunto(c.horas1, {{"MAT", "P1", 0, 0}}, "Uno", c.cortes1);
    auto b = Conjunto(c.horas2, {{"LEN", "P2", 0, 2}}, "Uno", c.cortes2);
    const ResultadoFusion r = FundirHorarios(Escribir(*a, "a.dat"), 1, Escribir(*b, "b.dat"), c.comienzo2, *base);
    ASSERT_TRUE(r.ok()) << r.detalle;
    const Modelo& m = *r.modelo;
    std::vector<int32_t> cortes;
    for (int32_t x : m.Cortes)
      if (x > 0) cortes.push_back(x);
    EXPECT_EQ(cortes, c.esperados);
    EXPECT_EQ(ValidarParametros(m, ParametrosDe(m)), FalloParametros::Ninguno);
    std::string avisos;
    for (const std::string& x : r.avisos) avisos += x + "\n";
    if (c.aviso) {
      EXPECT_NE(avisos.find(c.aviso), std::string::npos) << avisos;
    }
  }
}

// A fixed class that cannot keep its place in the merged week (its hour is
// past the 20th, or the other file's class of its teacher holds its cell)
// leaves the timetable and is fixed no more; the grids hold what stays.
TEST_F(Fundir, UnaClaseFijaQueNoConservaSuSitioDejaDeEstarFija) {
  const struct {
    const char* que;
    int horas, comienzo2;
    LineaPrueba primera, segunda;
    bool quedaPrimera, quedaSegunda;
  } casos[] = {
      {"past hour 20", 12, 13, {"MAT", "P1", 0, 0}, {"LEN", "P2", 0, 20}, true, false},
      // The merge places from the last class down: the first file's one finds its cell taken.
      {"its teacher's cell taken", 6, 1, {"MAT", "P1", 0, 2}, {"LEN", "P1", 0, 2}, false, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    auto a = Conjunto(c.horas, {c.primera});
    auto b = Conjunto(c.horas, {c.segunda});
    a->ListaSesiones[0].Marcas = MARCA_FIJA;
    b->ListaSesiones[0].Marcas = MARCA_FIJA;
    const ResultadoFusion r = FundirHorarios(Escribir(*a, "a.dat"), 1, Escribir(*b, "b.dat"), c.comienzo2, *base);
    ASSERT_TRUE(r.ok()) << r.detalle;
    const Modelo& m = *r.modelo;
    const bool quedan[2] = {c.quedaPrimera, c.quedaSegunda};
    for (int i = 0; i < 2; ++i) {
      const TSesion& x = m.ListaSesiones[i];
      EXPECT_EQ(x.Inicio >= 0, quedan[i]) << i;
      EXPECT_EQ((x.Marcas & MARCA_FIJA) != 0, quedan[i]) << i;
      // The grids hold only what stays.
      for (int celda = 0; celda < MAX_CELDAS && !quedan[i]; ++celda)
        EXPECT_NE(m.ListaProfes[x.IndProfe].Ocupacion[celda], i) << i;
    }
  }
}

// A two-hour block of the line `asig` (teacher `prof`, group 1A, room A1)
// added to set `m`: a ring of two one-hour sessions from `inicio`.
void BloqueDeDos(Modelo& m, const char* asig, const char* prof, int inicio, bool fija) {
  const int i = m.NumAsig++;
  TAsig& a = m.ListaAsig[i];
  a.Id = i;
  text::copyToField(a.Asig, asig);
  text::copyToField(a.Prof, prof);
  text::copyToField(a.Grup, "1A");
  text::copyToField(a.Aula[0], "A1");
  text::copyToField(a.NHoras, "2");
  text::copyToField(a.Sesi, "2");
  a.NCon = static_cast<int16_t>(VACIO);
  if (BuscarIndice(m, asig) == VACIO) {
    TNomAsg& n = m.ListaNomAsg[m.NumNomAsg];
    n.Id = m.NumNomAsg++;
    text::copyToField(n.Abrev, asig);
  }
  const int primera = m.UltimaSesion + 1;
  for (int k = 0; k < 2; ++k) {
    TSesion& s = m.ListaSesiones[primera + k];
    s.IndAsig = i;
    s.IndNomAsg = BuscarIndice(m, asig);
    s.IndGrupo = 0;
    s.IndProfe = BuscarProfe(m, prof);
    s.IndAula = 0;
    s.Duracion = 2;
    s.PosBloque = static_cast<int16_t>(k);
    s.LongBloque = 2;
    s.IdBloque = 0;
    s.Inicio = inicio + 2 * k;
    s.Siguiente = k == 0 ? primera + 1 : primera;
    s.NCon = static_cast<int16_t>(VACIO);
    if (fija) s.Marcas = MARCA_FIJA;
  }
  m.UltimaSesion = primera + 1;
}

// Two files whose classes meet in the merged week: a fixed class keeps its
// place over one that is not fixed, whichever file brings it; every class
// placed in its file that does not come in placed is named, with its file;
// a whole-hour file merged with a half-hour one keeps its blocks on their
// cells, fixed; and what the merged timetable breaks is named.
TEST_F(Fundir, CadaClaseQueNoEntraColocadaSeNombra) {
  struct Clase {
    const char* asig;
    const char* prof;
    bool colocada, fija;
  };
  const struct {
    const char* caso;
    std::vector<LineaPrueba> primera, segunda;
    std::function<void(Modelo&, Modelo&)> preparar;
    int comienzo2;
    std::vector<Clase> quedan;
    std::vector<std::string> nombradas;  // each in one of the merge's messages
  } casos[] = {
      {"a fixed class of the first file over one of the second",
       {{"MAT", "P1", 0, 2}},
       {{"LEN", "P1", 0, 2}},
       [](Modelo& a, Modelo&) { a.ListaSesiones[0].Marcas = MARCA_FIJA; },
       1,
       {{"MAT", "P1", true, true}, {"LEN", "P1", false, false}},
       {"LEN 1A P1 (b.dat"}},
      {"a fixed class of the second file over one of the first",
       {{"MAT", "P1", 0, 2}},
       {{"LEN", "P1", 0, 2}},
       [](Modelo&, Modelo& b) { b.ListaSesiones[0].Marcas = MARCA_FIJA; },
       1,
       {{"MAT", "P1", false, false}, {"LEN", "P1", true, true}},
       {"MAT 1A P1 (a.dat"}},
      {"two classes not fixed",
       {{"MAT", "P1", 0, 2}},
       {{"LEN", "P1", 0, 2}},
       [](Modelo&, Modelo&) {},
       1,
       {{"LEN", "P1", true, false}},
       {"MAT 1A P1 (a.dat"}},
      // The line both files have, at one hour: one class, fixed when either
      // file fixed it.
      {"the same class, fixed in the second file",
       {{"MAT", "P1", 0, 2}},
       {{"MAT", "P1", 0, 2}},
       [](Modelo&, Modelo& b) { b.ListaSesiones[0].Marcas = MARCA_FIJA; },
       1,
       {{"MAT", "P1", true, true}},
       {}},
      {"the same class, fixed in the first file",
       {{"MAT", "P1", 0, 2}},
       {{"MAT", "P1", 0, 2}},
       [](Modelo& a, Modelo&) { a.ListaSesiones[0].Marcas = MARCA_FIJA; },
       1,
       {{"MAT", "P1", true, true}},
       {}},
      {"the first file's line at another hour in the second",
       {{"MAT", "P1", 0, 0}},
       {{"MAT", "P1", 0, 2}},
       [](Modelo&, Modelo&) {},
       1,
       {{"MAT", "P1", true, false}},
       {"MAT 1A P1 (b.dat"}},
      {"a two-hour block of whole hours beside half hours",
       {{"LEN", "P1", 0, 0}},
       {{"ING", "P2", 0, 0}},
       [](Modelo& a, Modelo& b) {
         BloqueDeDos(a, "MAT", "P1", 4, true);
         b.MediasHoras = 1;
         b.ListaSesiones[0].Duracion = 1;
       },
       7,
       {{"MAT", "P1", true, true}, {"LEN", "P1", true, false}, {"ING", "P2", true, false}},
       {}},
      // Hours 3 and 4 of the first file run across the cut after hour 3
      // that the second file brings: the block stays out, named; a block
      // across its own file's cut stays as the school left it.
      {"a block across a cut the other file brings",
       {{"LEN", "P1", 0, 0}},
       {{"ING", "P2", 0, 2}},
       [](Modelo& a, Modelo& b) {
         BloqueDeDos(a, "MAT", "P1", 4, false);
         b.Cortes[0] = 3;
       },
       1,
       {{"MAT", "P1", false, false}, {"LEN", "P1", true, false}, {"ING", "P2", true, false}},
       {"MAT 1A P1 (a.dat", "cruza el corte tras la hora 3 del horario combinado"}},
      {"a fixed block across a cut the other file brings",
       {{"LEN", "P1", 0, 0}},
       {{"ING", "P2", 0, 2}},
       [](Modelo& a, Modelo& b) {
         BloqueDeDos(a, "MAT", "P1", 4, true);
         b.Cortes[0] = 3;
       },
       1,
       {{"MAT", "P1", false, false}},
       {"MAT 1A P1 (a.dat", "queda sin colocar y deja de estar fijada; cruza el corte tras la hora 3"}},
      {"a block of the second file across a cut of the first, a later start",
       {{"LEN", "P1", 0, 0}},
       {{"ING", "P2", 0, 0}},
       [](Modelo& a, Modelo& b) {
         BloqueDeDos(b, "MAT", "P2", 2, false);
         a.Cortes[0] = 3;
       },
       2,
       {{"MAT", "P2", false, false}},
       {"MAT 1A P2 (b.dat", "cruza el corte tras la hora 3 del horario combinado"}},
      {"a fixed block across its own file's cut",
       {{"LEN", "P1", 0, 0}},
       {{"ING", "P2", 0, 2}},
       [](Modelo& a, Modelo&) {
         BloqueDeDos(a, "MAT", "P1", 4, true);
         a.Cortes[0] = 3;
       },
       1,
       {{"MAT", "P1", true, true}},
       {}},
      {"a subject twice on the group's day",
       {{"MAT", "P1", 0, 0}},
       {{"MAT", "P2", 0, 4}},
       [](Modelo&, Modelo&) {},
       1,
       {{"MAT", "P1", true, false}, {"MAT", "P2", true, false}},
       {"MAT 1A P2", "ya existe en ese día en el grupo 1A"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    auto a = Conjunto(6, c.primera);
    auto b = Conjunto(6, c.segunda);
    c.preparar(*a, *b);
    const ResultadoFusion r = FundirHorarios(Escribir(*a, "a.dat"), 1, Escribir(*b, "b.dat"), c.comienzo2, *base);
    ASSERT_TRUE(r.ok()) << r.detalle;
    const Modelo& m = *r.modelo;
    std::string avisos;
    for (const std::string& x : r.avisos) avisos += x + "\n";
    for (const Clase& q : c.quedan) {
      int colocadas = 0, fijas = 0, sesiones = 0;
      for (int i = 0; i <= m.UltimaSesion; ++i) {
        const TSesion& x = m.ListaSesiones[i];
        if (!SesionReal(x) || text::fieldView(m.ListaAsig[x.IndAsig].Asig) != q.asig ||
            text::fieldView(m.ListaAsig[x.IndAsig].Prof) != q.prof)
          continue;
        ++sesiones;
        colocadas += x.Inicio >= 0;
        fijas += (x.Marcas & MARCA_FIJA) != 0;
      }
      ASSERT_GT(sesiones, 0) << q.asig << " " << q.prof;
      EXPECT_EQ(colocadas, q.colocada ? sesiones : 0) << q.asig << " " << q.prof << "\n" << avisos;
      EXPECT_EQ(fijas, q.fija ? sesiones : 0) << q.asig << " " << q.prof;
    }
    for (const std::string& n : c.nombradas) EXPECT_NE(avisos.find(n), std::string::npos) << n << "\n" << avisos;
    if (c.nombradas.empty()) {
      EXPECT_EQ(avisos.find("sin colocar"), std::string::npos) << avisos;
    }
    EXPECT_TRUE(prueba::RejillasCoherentes(m));
  }
}

// Appended groups, teachers, rooms and lines keep their availability and
// preferences on their own hours of the merged day; clauses that bound no
// hours (alternation, minimum free parts) stay as they were, and bounds past
// the merged day stop at its end.
TEST_F(Fundir, DisponibilidadYPreferenciasSiguenLasHorasDelConjunto) {
  auto a = Conjunto(6, {{"MAT", "P1", 0, -1}});
  a->ListaAsig[0].Cuadro[12] = 'p';  // day 2, first hour
  auto b = Conjunto(6, {{"LEN", "P2", 0, -1}});
  text::copyToField(b->ListaGrupos[0].Abrev, "2B");
  text::copyToField(b->ListaAulas[0].Abrev, "A2");
  text::copyToField(b->ListaAsig[0].Grup, "2B");
  text::copyToField(b->ListaAsig[0].Aula[0], "A2");
  text::copyToField(b->ListaGrupos[0].Pref, "Ax26");
  text::copyToField(b->ListaProfes[0].Pref, "T@@@@B2@Ap04");
  text::copyToField(b->ListaAulas[0].Pref, "2x02");
  text::copyToField(b->ListaAsig[0].Pref, "Bz24AI02Ai46");
  b->ListaAsig[0].Cuadro[13] = 'x';  // day 2, first hour, second half
  const ResultadoFusion r = FundirHorarios(Escribir(*a, "a.dat"), 1, Escribir(*b, "b.dat"), 7, *base);
  ASSERT_TRUE(r.ok()) << r.detalle;
  const Modelo& m = *r.modelo;
  ASSERT_EQ(m.NumGrupos, 2);
  ASSERT_EQ(m.NumAulas, 2);
  ASSERT_EQ(m.NumAsig, 2);
  // Six hours later: each bound 12 half-slots on ('0' + 12 is '<').
  EXPECT_STREQ(m.ListaGrupos[1].Pref, "Ax>B");
  EXPECT_STREQ(m.ListaProfes[1].Pref, "T@@@@B2@Ap<@");
  EXPECT_STREQ(m.ListaAulas[1].Pref, "2x<>");
  EXPECT_STREQ(m.ListaAsig[1].Pref, "Bz>@AI<>Ai@B");
  // A line's availability lies on the merged week (24 cells a day).
  for (int c = 0; c < m.CeldasSemana(); ++c) {
    EXPECT_EQ(m.ListaAsig[0].Cuadro[c], c == 24 ? 'p' : '.') << c;
    EXPECT_EQ(m.ListaAsig[1].Cuadro[c], c == 24 + 13 ? 'x' : '.') << c;
  }
  EXPECT_EQ(m.MacrosPref, 1);
}

TEST_F(Fundir, PreferenciasMasAllaDelDiaSeRecortan) {
  auto a = Conjunto(12, {{"MAT", "P1", 0, -1}});
  auto b = Conjunto(12, {{"LEN", "P2", 0, -1}});
  text::copyToField(b->ListaProfes[0].Pref, "Ap48Ax;H");
  const ResultadoFusion r = FundirHorarios(Escribir(*a, "a.dat"), 1, Escribir(*b, "b.dat"), 13, *base);
  ASSERT_TRUE(r.ok()) << r.detalle;
  ASSERT_EQ(r.modelo->Horas, 20);
  // 24 half-slots on; the second clause's end stops at 40.
  EXPECT_STREQ(r.modelo->ListaProfes[1].Pref, "ApLPAxSX");
}

TEST_F(Fundir, ArchivoCortadoSeRechazaNombrandolo) {
  auto a = Conjunto(6, {{"MAT", "P1", 0, 0}});
  const fs::path fa = Escribir(*a, "a.dat");
  const std::string bytes = test::readFileBytes(fa);
  test::writeFileBytes(dir / "b.dat", bytes.substr(0, bytes.size() / 2));
  const ResultadoFusion r = FundirHorarios(fa, 1, dir / "b.dat", 7, *base);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.fallo, FalloLectura::Incompatible);
  EXPECT_EQ(r.archivo, dir / "b.dat");
  EXPECT_FALSE(LeerCabeceraHorario(dir / "b.dat").ok());
}

// The status line names each file while its set is merged and is cleared
// after it, the meter back at 0; a set that does not fit is refused before
// anything is shown.
TEST_F(Fundir, LaLineaDeEstadoNombraCadaArchivoYQuedaLimpia) {
  auto a = Conjunto(6, {{"MAT", "P1", 0, 0}});
  auto b = Conjunto(6, {{"LEN", "P2", 0, 0}});
  const fs::path fa = Escribir(*a, "a.dat"), fb = Escribir(*b, "b.dat");
  auto grande = Conjunto(6, {});
  for (int i = 0; i < MaxGrupos; ++i) {
    TRecurso& g = grande->ListaGrupos[i];
    g.Id = i;
    text::copyToField(g.Abrev, "G" + std::to_string(i));
  }
  grande->NumGrupos = MaxGrupos;
  const fs::path fg = Escribir(*grande, "g.dat");
  const std::string t = " - Trabajando . . .: ";
  const struct {
    fs::path segundo;
    bool ok;
    std::vector<std::string> estados;
  } casos[] = {{fb, true, {t + fa.string(), "meter 0", "", t + fb.string(), "meter 0", ""}},
               {fg, false, {t + fa.string(), "meter 0", ""}}};
  for (const auto& c : casos) {
    std::vector<std::string> estados;
    AvisosFusion avisos;
    avisos.estado = [&](const std::string& e) { estados.push_back(e); };
    avisos.progreso = [&](int p) { estados.push_back("meter " + std::to_string(p)); };
    EXPECT_EQ(FundirHorarios(fa, 1, c.segundo, 7, *base, avisos).ok(), c.ok) << c.segundo;
    EXPECT_EQ(estados, c.estados) << c.segundo;
  }
}

// The first timetable must bring sessions; the second may have none.
TEST_F(Fundir, PrimerHorarioSinSesionesSeRechaza) {
  auto conSesion = Conjunto(6, {{"MAT", "P1", 0, 0}});
  auto sinSesiones = Conjunto(6, {});
  const fs::path con = Escribir(*conSesion, "con.dat"), sin = Escribir(*sinSesiones, "sin.dat");
  const ResultadoFusion r = FundirHorarios(sin, 1, con, 7, *base);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.fallo, FalloLectura::Incompatible);
  EXPECT_EQ(r.archivo, sin);
  EXPECT_TRUE(FundirHorarios(con, 1, sin, 7, *base).ok());
}

TEST_F(Fundir, DemasiadosGruposNoCaben) {
  auto a = Conjunto(6, {{"MAT", "P1", 0, 0}});
  auto b = Conjunto(6, {});
  for (Modelo* m : {a.get(), b.get()})
    for (int i = 1; i < 600; ++i) {
      TRecurso& g = m->ListaGrupos[i];
      g.Id = i;
      text::copyToField(g.Abrev, (m == a.get() ? "A" : "B") + std::to_string(i));
      m->NumGrupos = i + 1;
    }
  const ResultadoFusion r = FundirHorarios(Escribir(*a, "a.dat"), 1, Escribir(*b, "b.dat"), 7, *base);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.fallo, FalloLectura::NoCabe);
  EXPECT_EQ(r.archivo, dir / "b.dat");
}

}  // namespace
}  // namespace vardes::intercambio
