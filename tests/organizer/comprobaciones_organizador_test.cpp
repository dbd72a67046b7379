// The organizer's placement checks and connection assignment, case by case on
// run arrays set by hand: two groups, an option block of FRA (2 divisions) and
// TEC (1 division), 30 students a group and a division.
#include <gtest/gtest.h>

#include <functional>

#include "organizer/organizador_datos.h"

namespace vardes::grupos {
namespace {

// Positions in `Asignaturas`, used as subject numbers by every call below; they have to follow the
// order of the list in Datos().
constexpr int FRA = 0, TEC = 1;

// Both targets, 26 for a group and 22 for a division, lie under the maximum of 30. That gap is
// what lets the cases tell k = 0, which stops at the target, from k = 1, which goes on to the
// maximum.
DatosOrganizador Datos() {
  DatosOrganizador d;
  d.Curso.NGRUP = 2;
  d.Curso.MAXALUM = 30;
  d.Asignaturas = {{"FRA", 2, 30, 2, 1, 1, {}}, {"TEC", 1, 30, 1, 1, 1, {}}};
  // Called once the groups and subjects are known, and before the targets are written, so that
  // nothing it does to the arrays can undo them.
  AsignarMatrices(d);
  d.CCurso.Objetivo = 26;
  d.C(FRA).Objetivo = 22;
  return d;
}

// Students of subject s in division dv of group g, as placing them counts them.
void Poner(DatosOrganizador& d, int s, int dv, int g, int n, int con = -1) {
  ClavAsig& c = d.C(s);
  // The cell is one division in one group, while PorDivision adds up the division over all its
  // groups. The group's own count, CCurso.AlumnosGrupo, is not touched: cases about a group's room
  // set it themselves.
  c.Alumnos[static_cast<std::size_t>(c.Celda(dv, g))] += n;
  // A negative `con` leaves the cell without a connection. Otherwise the fixed and the working
  // value are set alike, as for students placed before the check.
  c.PorDivision[static_cast<std::size_t>(dv)] += n;
  if (con >= 0)
    c.Fijada[static_cast<std::size_t>(c.Celda(dv, g))] = c.Trabajo[static_cast<std::size_t>(c.Celda(dv, g))] = con;
}

// `preparar` changes a fresh Datos(), `comprobar` asks one check about it, and `pasa` is the
// answer expected.
struct Caso {
  const char* nombre;
  std::function<void(DatosOrganizador&)> preparar;
  std::function<bool(const DatosOrganizador&)> comprobar;
  bool pasa;
};

TEST(ComprobacionesOrganizador, TablaDeCasos) {
  // Captures `n` by value: the inner lambda runs long after this call has returned.
  auto grupo0Con = [](int n) { return [n](DatosOrganizador& d) { d.CCurso.AlumnosGrupo[0] = n; }; };
  auto opcionA = [](DatosOrganizador& d) { d.CCurso.Opciones[0][0] = 3; };
  auto fraDiv0Grupo0 = [](DatosOrganizador& d) { Poner(d, FRA, 0, 0, 5); };
  const std::vector<Caso> casos = {
      // CabeEnGrupo: the course's maximum, the group's own when smaller, the target at k = 0.
      {"grupo de 25 toma 5", grupo0Con(25), [](auto& d) { return CabeEnGrupo(d, 0, 1, 5); }, true},
      {"grupo de 25 no toma 6", grupo0Con(25), [](auto& d) { return CabeEnGrupo(d, 0, 1, 6); }, false},
      {"máximo propio 26 no deja tomar 2",
       [](DatosOrganizador& d) {
         // 25 + 2 = 27 is within the course's 30 but over the group's own 26, which holds even at
         // k = 1.
         d.CCurso.AlumnosGrupo[0] = 25;
         d.Curso.NMAXAL[0] = 26;
       },
       [](auto& d) { return CabeEnGrupo(d, 0, 1, 2); }, false},
      {"objetivo 26 a k = 0", grupo0Con(25), [](auto& d) { return CabeEnGrupo(d, 0, 0, 2); }, false},
      {"objetivo 26 a k = 0 toma 1", grupo0Con(25), [](auto& d) { return CabeEnGrupo(d, 0, 0, 1); }, true},
      // ComprobarOpcion.
      {"sin separar a k = 1 entra otra opción", opcionA, [](auto& d) { return ComprobarOpcion(d, 0, 'B', false, 1); },
       true},
      {"a k = 0 la opción A rechaza la B", opcionA, [](auto& d) { return ComprobarOpcion(d, 0, 'B', false, 0); },
       false},
      {"separando, la A rechaza la B también a k = 1", opcionA,
       [](auto& d) { return ComprobarOpcion(d, 0, 'B', true, 1); }, false},
      {"la misma opción entra", opcionA, [](auto& d) { return ComprobarOpcion(d, 0, 'A', true, 0); }, true},
      {"una letra fuera de A-J entra siempre", opcionA, [](auto& d) { return ComprobarOpcion(d, 0, 'K', true, 0); },
       true},
      {"sin opción entra siempre", opcionA, [](auto& d) { return ComprobarOpcion(d, 0, '\0', true, 0); }, true},
      {"un grupo sin opciones toma cualquiera", [](DatosOrganizador&) {},
       [](auto& d) { return ComprobarOpcion(d, 1, 'C', true, 0); }, true},
      // DivisionDelGrupo and DivisionUnica.
      {"división del grupo 0 negada al 1 a 0", fraDiv0Grupo0, [](auto& d) { return DivisionDelGrupo(d, FRA, 0, 1, 0); },
       false},
      {"división del grupo 0 dada al 1 a 1", fraDiv0Grupo0, [](auto& d) { return DivisionDelGrupo(d, FRA, 0, 1, 1); },
       true},
      {"división del grupo 0 para el 0", fraDiv0Grupo0, [](auto& d) { return DivisionDelGrupo(d, FRA, 0, 0, 0); },
       true},
      {"división libre", fraDiv0Grupo0, [](auto& d) { return DivisionDelGrupo(d, FRA, 1, 1, 0); }, true},
      {"un grupo usa una división", fraDiv0Grupo0, [](auto& d) { return DivisionUnica(d, FRA, 1, 0, 0); }, false},
      {"la que ya usa", fraDiv0Grupo0, [](auto& d) { return DivisionUnica(d, FRA, 0, 0, 0); }, true},
      {"relajada, otra", fraDiv0Grupo0, [](auto& d) { return DivisionUnica(d, FRA, 1, 0, 1); }, true},
      // CabeEnDivision.
      {"20 + 10 caben en 30", [](DatosOrganizador& d) { Poner(d, FRA, 0, 0, 20); },
       [](auto& d) { return CabeEnDivision(d, FRA, 0, 1, 1, 10); }, true},
      {"20 + 11 no caben", [](DatosOrganizador& d) { Poner(d, FRA, 0, 0, 20); },
       [](auto& d) { return CabeEnDivision(d, FRA, 0, 1, 1, 11); }, false},
      {"máximo de la asignatura para el grupo 2: 25",
       [](DatosOrganizador& d) {
         Poner(d, FRA, 0, 0, 20);
         // Index 1 is group 2. The 20 + 10 = 30 that passed with the general maximum is now over
         // 25.
         d.Asignaturas[FRA].NMAXAL[1] = 25;
       },
       [](auto& d) { return CabeEnDivision(d, FRA, 0, 1, 1, 10); }, false},
      {"objetivo de la división a k = 0", [](DatosOrganizador& d) { Poner(d, FRA, 0, 0, 20); },
       [](auto& d) { return CabeEnDivision(d, FRA, 0, 1, 0, 3); }, false},
      // ComprobarBloque.
      {"el grupo ya tiene otra asignatura del bloque", [](DatosOrganizador& d) { Poner(d, TEC, 0, 0, 5); },
       [](auto& d) { return ComprobarBloque(d, FRA, 0, 0, 0, 0, 0); }, true},
      {"dos asignaturas del bloque en el grupo",
       [](DatosOrganizador& d) {
         Poner(d, TEC, 0, 0, 5);
         // The group already has two cells of the block, TEC and division 1 of FRA; division 0 of
         // FRA would be a third.
         Poner(d, FRA, 1, 0, 5);
       },
       [](auto& d) { return ComprobarBloque(d, FRA, 0, 0, 0, 0, 0); }, false},
      {"dos asignaturas, la misma celda",
       [](DatosOrganizador& d) {
         Poner(d, TEC, 0, 0, 5);
         // Here the cell asked about already has students, so the group stays at two cells of the
         // block.
         Poner(d, FRA, 0, 0, 5);
       },
       [](auto& d) { return ComprobarBloque(d, FRA, 0, 0, 0, 0, 0); }, true},
      {"todo relajado",
       [](DatosOrganizador& d) {
         Poner(d, TEC, 0, 0, 5);
         // The same placement that is refused two cases above; only the last three arguments, now
         // 1, let it through.
         Poner(d, FRA, 1, 0, 5);
       },
       [](auto& d) { return ComprobarBloque(d, FRA, 0, 0, 1, 1, 1); }, true},
      // ComprobarConexion (FRA with NASALUM 2 and 2 divisions).
      {"grupo 0: cualquier valor", [](DatosOrganizador& d) { d.Asignaturas[FRA].NASALUM = 2; },
       [](auto& d) { return ComprobarConexion(d, FRA, 0, 0, 1, 0, 0, 0); }, true},
      {"grupo 1 con el valor del grupo 0",
       [](DatosOrganizador& d) {
         d.Asignaturas[FRA].NASALUM = 2;
         // Division 0 holds value 0 in group 0, so division 1 in group 1 may not take 0 as well;
         // the next case gives it 1 and passes.
         Poner(d, FRA, 0, 0, 5, 0);
       },
       [](auto& d) { return ComprobarConexion(d, FRA, 1, 1, 0, 0, 0, 0); }, false},
      {"grupo 1 con otro valor",
       [](DatosOrganizador& d) {
         d.Asignaturas[FRA].NASALUM = 2;
         Poner(d, FRA, 0, 0, 5, 0);
       },
       [](auto& d) { return ComprobarConexion(d, FRA, 1, 1, 1, 0, 0, 0); }, true},
  };
  for (const Caso& c : casos) {
    // Built anew for each case, since `preparar` alters it and one case's students would count in
    // the next.
    DatosOrganizador d = Datos();
    c.preparar(d);
    EXPECT_EQ(c.comprobar(d), c.pasa) << c.nombre;
  }
}

// Only the subject of each entry matters to these tests; the other members stay at -1.
NodoArbol Nodo(std::vector<int> asignaturas) {
  NodoArbol n;
  for (int a : asignaturas) n.R.push_back({a, -1, -1, -1, -1});
  return n;
}

TEST(AsignarConexion, UnValorYaUsadoEnElBloqueNoSirve) {
  DatosOrganizador d = Datos();
  const NodoArbol n = Nodo({TEC, FRA});
  // Both vectors run parallel to the node's entries: position 0 is TEC, position 1 is FRA, and -1
  // stands for not chosen yet.
  const std::vector<int> div = {0, -1}, con = {0, -1};  // TEC already has value 0
  // The result is a status, not the connection: 1 when the value is taken, -2 when it is already
  // ruled out, as here by TEC, and -1 when two divisions would need more teachers than there are.
  EXPECT_EQ(AsignarConexion(d, n, div, con, FRA, 0, 0, 0), -2);
  EXPECT_EQ(AsignarConexion(d, n, div, con, FRA, 0, 0, 1), 1);
  EXPECT_EQ(d.C(FRA).Trabajo[static_cast<std::size_t>(d.C(FRA).Celda(0, 0))], 1) << "kept in the working values";
}

TEST(AsignarConexion, UnaDivisionConOtroValorNoSirveYConElSuyoSi) {
  DatosOrganizador d = Datos();
  // Division 0 runs with value 1 in group 0. The value belongs to the division, so group 1 cannot
  // join it with 0.
  Poner(d, FRA, 0, 0, 5, 1);
  const NodoArbol n = Nodo({FRA});
  const std::vector<int> div = {-1}, con = {-1};
  EXPECT_EQ(AsignarConexion(d, n, div, con, FRA, 0, 1, 0), -2);
  EXPECT_EQ(AsignarConexion(d, n, div, con, FRA, 0, 0, 1), 1);
}

TEST(AsignarConexion, DosDivisionesEnUnaConexionConUnProfesorSeRechazan) {
  DatosOrganizador d = Datos();
  d.Asignaturas[FRA].NPROF = 1;
  d.Asignaturas[FRA].NASALUM = 1;
  Poner(d, FRA, 0, 0, 5, 0);
  const NodoArbol n = Nodo({FRA});
  const std::vector<int> div = {-1}, con = {-1};
  // Division 1 of group 0 with value 0 joins division 0 of the same group: two teachers at once.
  EXPECT_EQ(AsignarConexion(d, n, div, con, FRA, 1, 0, 0), -1);
  // A refused call must leave no trace in the working values, or the next attempt on the same data
  // would find the cell taken.
  EXPECT_EQ(d.C(FRA).Trabajo[static_cast<std::size_t>(d.C(FRA).Celda(1, 0))], -1) << "working value restored";
  // Only the number of teachers changes: the same call on the same data now succeeds, with value 0
  // and status 1.
  d.Asignaturas[FRA].NPROF = 2;
  EXPECT_EQ(AsignarConexion(d, n, div, con, FRA, 1, 0, 0), 1);
}

TEST(PropagarConexion, EnlazaLaMismaDivisionEntreGruposYElBloqueDentroDelGrupo) {
  DatosOrganizador d = Datos();
  // The start cell. TEC in group 1 is not next to it and is reached in two steps: by division 0 of
  // FRA to group 1, then by the block inside that group.
  Poner(d, FRA, 0, 0, 5, 3);
  Poner(d, FRA, 0, 1, 5, 3);                           // same division, other group
  Poner(d, TEC, 0, 1, 5, 3);                           // same group, other subject of the block
  Poner(d, TEC, 0, 0, 5, 2);                           // another value: not linked
  EXPECT_EQ(PropagarConexion(d, FRA, 0, 0, 3, 7), 3);  // the start cell too, reached back
  EXPECT_EQ(d.C(TEC).Marcas[static_cast<std::size_t>(d.C(TEC).Celda(0, 1))], 7);
  // This cell shares the start cell's group and block, but its value is 2 and not 3, so the mark 7
  // must not reach it.
  EXPECT_EQ(d.C(TEC).Marcas[static_cast<std::size_t>(d.C(TEC).Celda(0, 0))], -1);
  EXPECT_EQ(NumerarComponentes(d), 1);
}

}  // namespace
}  // namespace vardes::grupos
