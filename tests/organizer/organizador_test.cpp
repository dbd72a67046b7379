// The automatic organizer: a course whose best grouping is known by hand, the
// limits every run keeps, the runs on part of a course, stopping, refusing, the
// saved result read back, and the numbering alphabets and block orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "organizer/colocar_alumnos.h"
#include "organizer/organizar_curso.h"
#include "organizer/tipos.h"
#include "organizer/traslados.h"
#include "platform/text.h"
#include "tests/organizer/apoyo/curso_organizador.h"
#include "tests/organizer/prueba_organizador.h"

namespace vardes::grupos::prueba {
namespace {

class OrganizadorTest : public CursoOrganizado {};

TEST_F(OrganizadorTest, TresOptativasDeVeinteAlumnosDanTresGruposPuros) {
  Curso(3);
  Comun("LEN");
  Comun("MAT");
  for (const char* a : {"FRA", "TEC", "REF"}) Optativa(a, 1, 30, 1, 1);
  for (const char* a : {"FRA", "TEC", "REF"}) Alumnos(20, {"LEN", "MAT", a});
  PeticionOrganizar p;
  p.CalcularTipos = true;
  const InformeOrganizar r = Organizar(p);
  ASSERT_FALSE(r.Rechazo) << *r.Rechazo;
  EXPECT_EQ(r.Resultado.Fin, FinOrganizar::Completo);
  EXPECT_EQ(r.Resultado.Colocados, 60);
  EXPECT_EQ(r.Resultado.Grupos, 3);
  EXPECT_TRUE(r.Guardado);
  // Each group holds one option, whole; nothing is divided or connected.
  std::set<std::string> grupos, opciones;
  for (const Fila& f : Filas(datos, TIPGRUP)) {
    EXPECT_EQ(f.at("NALUM"), "20");
    grupos.insert(f.at("GRUPO"));
    opciones.insert(Asignaturas(f));
  }
  EXPECT_EQ(grupos, (std::set<std::string>{"A", "B", "C"}));
  EXPECT_EQ(opciones, (std::set<std::string>{"REF.: LEN.: MAT.:", "TEC.: LEN.: MAT.:", "FRA.: LEN.: MAT.:"}));
  EXPECT_EQ(PorGrupo(), (std::map<std::string, int>{{"A", 20}, {"B", 20}, {"C", 20}}));
  // The placed types stay in tipos.dbf with no student left to place.
  for (const Fila& f : Filas(datos, TIPOS)) EXPECT_EQ(f.at("NALUM"), "0");
}

TEST_F(OrganizadorTest, LosTiposSeColocanDeMayorAMenorYEnLotesDelObjetivoPorGrupo) {
  Curso(4, 40);
  Comun("LEN");
  for (const char* a : {"FRA", "TEC", "REF"}) Optativa(a, 1, 60, 1, 1);
  Alumnos(5, {"LEN", "REF"});
  Alumnos(50, {"LEN", "FRA"});
  Alumnos(12, {"LEN", "TEC"});
  PeticionOrganizar p;
  p.CalcularTipos = true;
  p.Opciones.Optimos = true;  // 67 students in 4 groups: 17 a group
  ASSERT_FALSE(Organizar(p).Rechazo);
  std::vector<std::string> lotes;
  for (const std::string& t : anfitrion.textos)
    if (auto i = t.find("Colocando "); i != std::string::npos)
      lotes.push_back(t.substr(i + 10, t.find(' ', i + 10) - i - 10));
  EXPECT_EQ(lotes, (std::vector<std::string>{"17", "17", "16", "12", "5"}));
}

// The limits a finished run keeps on a course of real shape: groups, divisions
// and teachers, every student placed, the students given their group.
TEST_F(OrganizadorTest, UnCursoSinteticoQuedaColocadoDentroDeTodosLosLimites) {
  OpcionesCurso o;
  o.Alumnos = 150;
  o.Optativas = 12;
  const CursoEscrito c = EscribirCursoOrganizador(datos, o);
  tnc = c.TNC;
  Tipos();
  CargarTiposYGrupos(datos, tnc);
  Organizador org(anfitrion);
  ASSERT_FALSE(org.Cargar(datos, tnc, ActualizarTextosTipos(datos, tnc, {}), {}));
  const ResultadoOrganizar r = org.Organizar(ModoOrganizar::Todos, {});
  ASSERT_EQ(r.Fin, FinOrganizar::Completo);
  EXPECT_EQ(r.Colocados, 150);
  DatosOrganizador d = org.Datos();
  for (int g = 0; g < d.NGRUP(); ++g) EXPECT_LE(d.CCurso.AlumnosGrupo[static_cast<std::size_t>(g)], 30) << g;
  ContarProfesores(d);
  for (std::size_t s = 0; s < d.Asignaturas.size(); ++s) {
    SCOPED_TRACE(d.Asignaturas[s].ASIG);
    EXPECT_LE(d.Clav[s].ProfNecesarios, d.Asignaturas[s].NPROF);
    for (int dv = 0; dv < d.Clav[s].NDIV; ++dv)
      EXPECT_LE(d.Clav[s].PorDivision[static_cast<std::size_t>(dv)], d.Asignaturas[s].MAXALUM);
  }
  for (const FilaAlumno& f : d.Filas)
    for (const RanuraFila& x : f.R)
      if (x.Asig >= 0) {
        EXPECT_GE(x.DIV, 0) << "every optional subject of a placed student has a division";
      }
  org.Guardar(datos, tnc, {});
  CargarTiposYGrupos(datos, tnc);
  EXPECT_EQ(ColocarAlumnosEnGrupos(datos, tnc).Colocados, 150);
}

TEST_F(OrganizadorTest, ElResultadoGuardadoSeLeeIgual) {
  CursoConTipos(120, 15);
  CargarTiposYGrupos(datos, tnc);
  Organizador org(anfitrion);
  const Numeracion letras{Alfabeto::Numeros, Alfabeto::Mayusculas, Alfabeto::Minusculas};
  ASSERT_FALSE(org.Cargar(datos, tnc, ActualizarTextosTipos(datos, tnc, {}), letras));
  ASSERT_TRUE(org.Organizar(ModoOrganizar::Todos, {}).HayQueGuardar());
  org.Guardar(datos, tnc, letras);
  // Every student of the saved types, as (group, option, repeater, subjects with division and connection).
  auto clave = [](const RegTipo& t) {
    std::vector<std::string> r;
    for (const RanuraTipo& s : t.R)
      if (!s.ASIG.empty()) r.push_back(s.ASIG + "." + std::to_string(s.DIV) + ":" + std::to_string(s.CON));
    std::sort(r.begin(), r.end());
    std::string c = std::to_string(t.GRUPO) + t.OPCION + (t.REPITE ? "R" : "-");
    for (const std::string& x : r) c += " " + x;
    return c;
  };
  std::multiset<std::string> guardados, leidos;
  for (const RegTipo& t : org.Datos().Tipos)
    for (int n = 0; n < t.NALUM; ++n) guardados.insert(clave(t));
  CargarTiposYGrupos(datos, tnc);
  Organizador otro(anfitrion);
  ASSERT_FALSE(otro.Cargar(datos, tnc, ActualizarTextosTipos(datos, tnc, {}), letras));
  for (const RegTipo& t : otro.Datos().TiposEnGrupos) leidos.insert(clave(t));
  EXPECT_EQ(guardados.size(), 120u);
  EXPECT_EQ(leidos, guardados);
  // The groups are written in the chosen alphabet: "1", "2", ...
  for (const Fila& f : Filas(datos, TIPGRUP))
    EXPECT_NE(std::string("123456789").find(f.at("GRUPO")), std::string::npos);
}

TEST_F(OrganizadorTest, DosRunsSobreLosMismosDatosDanElMismoResultado) {
  CursoConTipos(200, 20);
  const fs::path copia = programa.path() / "copia";
  fs::copy(datos, copia);
  PeticionOrganizar p;
  ASSERT_TRUE(Organizar(p).Guardado);
  p.CarpetaDatos = copia;
  p.TNC = tnc;
  ASSERT_TRUE(OrganizarCurso(p, anfitrion).Guardado);
  EXPECT_EQ(Filas(datos, TIPGRUP), Filas(copia, TIPGRUP));
  EXPECT_EQ(Filas(datos, ALUM), Filas(copia, ALUM));
}

// A stop keeps what was placed before it, saved as a finished run saves: the
// placed students have their groups and the divisions of their option
// subjects, the connections are those of the option blocks, and "nocol" goes on
// from there and places every other student without moving them.
TEST_F(OrganizadorTest, UnRunParadoGuardaLoColocadoYNoColocadosColocaATodosLosDemas) {
  CursoConTipos(300, 15);
  for (const int parada : {5, 40, 150, 400}) {
    SCOPED_TRACE(parada);
    CargarTiposYGrupos(datos, tnc);
    anfitrion = {};
    anfitrion.pararEn = parada;
    const InformeOrganizar r = Organizar();
    EXPECT_EQ(r.Resultado.Fin, FinOrganizar::Parado);
    EXPECT_TRUE(r.Guardado);
    ASSERT_GT(r.Resultado.Colocados, 0);
    EXPECT_LT(r.Resultado.Colocados, 300);
    EXPECT_EQ(r.AlumnosEnGrupo, r.Resultado.Colocados);
    int enGrupos = 0;
    std::set<std::string> conexiones;
    for (const Fila& f : Filas(datos, TIPGRUP)) {
      enGrupos += std::stoi(f.at("NALUM"));
      for (int k = 1; k <= NUM_ASIG; ++k) {
        if (f.at(Campo("ASIG", k)).rfind("O", 0) != 0) continue;
        EXPECT_FALSE(f.at(Campo("DIV", k)).empty()) << Asignaturas(f);
        conexiones.insert(f.at(Campo("CON", k)));
      }
    }
    EXPECT_EQ(enGrupos, r.Resultado.Colocados);
    EXPECT_LE(conexiones.size(), 3u) << "one connection per option block";
    int porColocar = 0;
    for (const Fila& f : Filas(datos, TIPOS)) porColocar += std::stoi(f.at("NALUM"));
    EXPECT_EQ(porColocar, 300 - r.Resultado.Colocados);
    // The next run goes on from there, keeping them.
    anfitrion = {};
    std::vector<std::string> grupos;
    for (const Fila& f : Filas(datos, ALUM)) grupos.push_back(f.at("GRUPO"));
    PeticionOrganizar p;
    p.Modo = ModoOrganizar::NoColocados;
    const InformeOrganizar sigue = Organizar(p);
    EXPECT_EQ(sigue.Resultado.Fin, FinOrganizar::Completo);
    EXPECT_EQ(sigue.Resultado.Colocados, 300);
    EXPECT_EQ(sigue.AlumnosEnGrupo, 300);
    // Nobody placed before the stop changes group (the finished run's save
    // may still drop a division that parts nothing, or letter it anew).
    const std::vector<Fila> despues = Filas(datos, ALUM);
    for (std::size_t i = 0; i < despues.size(); ++i) {
      if (!grupos[i].empty()) {
        EXPECT_EQ(despues[i].at("GRUPO"), grupos[i]) << i;
      }
    }
    // Back to the types without groups for the next stop.
    Tipos();
  }
}

// "Selección" after a stop places the selected types and keeps every student
// placed before in its group and divisions; the course is left as the stop
// left it (the classes keep their divisions, one connection per option block
// and value), so that "No colocados" then places every other student.
// "Selección" of types with nobody left to place says so and changes nothing.
TEST_F(OrganizadorTest, SeleccionTrasUnaParadaConservaLoColocadoYDejaSeguir) {
  CursoConTipos(300, 15);
  // Each student's group and subjects with their divisions.
  auto colocacion = [this] {
    std::vector<std::string> v;
    for (const Fila& f : Filas(datos, ALUM)) v.push_back(f.at("GRUPO") + " " + Asignaturas(f));
    return v;
  };
  for (const int parada : {5, 40, 150}) {
    SCOPED_TRACE(parada);
    anfitrion = {};
    anfitrion.pararEn = parada;
    const InformeOrganizar parado = Organizar();
    ASSERT_EQ(parado.Resultado.Fin, FinOrganizar::Parado);
    const std::vector<std::string> antes = colocacion();
    // The types with students still to place, and those whose students are all
    // placed, numbered as the run loads them.
    std::vector<int> porColocar, colocado;
    auto tipos = [&] {
      CargarTiposYGrupos(datos, tnc);
      porColocar.clear();
      colocado.clear();
      for (const Fila& f : Filas(datos, TIPOS2, "N"))
        (f.at("NALUM") != "0" ? porColocar : colocado).push_back(std::stoi(f.at("N")));
    };
    tipos();
    ASSERT_GE(porColocar.size(), 2u);
    PeticionOrganizar p;
    p.Modo = ModoOrganizar::Seleccion;
    p.Seleccion = {porColocar[0], porColocar[1]};
    anfitrion = {};
    const InformeOrganizar r = Organizar(p);
    ASSERT_TRUE(r.Guardado);
    EXPECT_GT(r.Resultado.Colocados, parado.Resultado.Colocados);
    EXPECT_EQ(r.AlumnosMovidos, 0);
    const std::vector<std::string> despues = colocacion();
    int iguales = 0;
    for (std::size_t i = 0; i < antes.size(); ++i)
      if (!antes[i].starts_with(" ")) {
        EXPECT_EQ(despues[i], antes[i]) << i;
        ++iguales;
      }
    EXPECT_EQ(iguales, parado.Resultado.Colocados);
    // The option classes keep their divisions.
    for (const Fila& f : Filas(datos, TIPGRUP))
      for (int k = 1; k <= NUM_ASIG; ++k)
        if (f.at(Campo("ASIG", k)).starts_with("O")) {
          EXPECT_FALSE(f.at(Campo("DIV", k)).empty()) << Asignaturas(f);
        }
    // Nobody selected to place: said, and nothing changes.
    tipos();
    ASSERT_FALSE(colocado.empty());
    const auto guardado = Contenido(datos);
    p.Seleccion = {colocado[0]};
    anfitrion = {};
    const InformeOrganizar nada = Organizar(p);
    EXPECT_FALSE(nada.Guardado);
    EXPECT_EQ(nada.Resultado.Fin, FinOrganizar::Rechazado);
    ASSERT_EQ(anfitrion.mensajes.size(), 1u);
    EXPECT_NE(anfitrion.mensajes[0].find("No hay ningún tipo seleccionado con alumnos sin colocar"), std::string::npos);
    EXPECT_TRUE(Contenido(datos) == guardado);
    // "No colocados" places all the others, and the students placed keep their groups.
    p.Modo = ModoOrganizar::NoColocados;
    anfitrion = {};
    const InformeOrganizar sigue = Organizar(p);
    EXPECT_EQ(sigue.Resultado.Fin, FinOrganizar::Completo);
    EXPECT_EQ(sigue.AlumnosEnGrupo, 300);
    const std::vector<std::string> alFinal = colocacion();
    for (std::size_t i = 0; i < despues.size(); ++i)
      if (!despues[i].starts_with(" ")) {
        EXPECT_EQ(alFinal[i].substr(0, alFinal[i].find(' ')), despues[i].substr(0, despues[i].find(' '))) << i;
      }
    Tipos();
  }
}

// Students taken out of their groups after a finished run join the classes
// again: the classes' connections are read back as the values the search gives.
TEST_F(OrganizadorTest, NoColocadosVuelveAColocarALosSacadosDeSusGrupos) {
  CursoConTipos(300, 15);
  ASSERT_EQ(Organizar().Resultado.Colocados, 300);
  CargarTiposYGrupos(datos, tnc);
  ContadoresTipos contadores{5000, 5000};
  const ListasTipos listas = ActualizarTextosTipos(datos, tnc, {});
  const std::vector<Fila> enGrupos = Filas(datos, TIPGRUP2, "N");
  for (std::size_t i = 0; i < enGrupos.size() && i < 42; i += 7)
    TrasladarATipos(datos, tnc, {std::stoi(enGrupos[i].at("N")), false}, 1, contadores, listas);
  SalvarTiposYGrupos(datos, tnc);
  PeticionOrganizar p;
  p.Modo = ModoOrganizar::NoColocados;
  const InformeOrganizar r = Organizar(p);
  EXPECT_EQ(r.Resultado.Fin, FinOrganizar::Completo);
  EXPECT_EQ(r.Resultado.Colocados, 300);
}

TEST_F(OrganizadorTest, NoColocadosConservaLosColocadosYSeleccionSinTiposNoColocaNada) {
  Curso(2);
  Comun("LEN");
  Optativa("FRA", 2, 30, 2, 1);
  Optativa("TEC", 1, 30, 1, 1);
  Alumnos(20, {"LEN", "FRA"});
  Alumnos(10, {"LEN", "TEC"});
  Tipos();
  // Ten FRA students already placed in group B, division a.
  Anadir(datos, "tipgrup",
         {{"N", "90"},
          {"NALUM", "10"},
          {"TNC", tnc},
          {"TNCG", tnc + "B"},
          {"GRUPO", "B"},
          {"ASIG1", "LEN"},
          {"ASIG2", "FRA"},
          {"DIV2", "a"}});
  dbf::Table tipos;
  AbrirTabla(tipos, datos, TIPOS);
  for (tipos.first(); !tipos.eof(); tipos.next())
    if (tipos.row().asString("ASIG2") == "FRA") {
      tipos.edit();
      tipos.field("NALUM").setInt(10);
      tipos.post();
    }
  tipos.close();
  PeticionOrganizar p;
  p.Modo = ModoOrganizar::Seleccion;
  InformeOrganizar r = Organizar(p);
  ASSERT_FALSE(r.Rechazo);
  EXPECT_EQ(r.Resultado.Colocados, 10);  // only those placed before
  p.Modo = ModoOrganizar::NoColocados;
  r = Organizar(p);
  EXPECT_EQ(r.Resultado.Fin, FinOrganizar::Completo);
  EXPECT_EQ(r.Resultado.Colocados, 30);
  // The ten of group B are still there, with the others of their type.
  int enB = 0;
  for (const Fila& f : Filas(datos, TIPGRUP))
    if (f.at("GRUPO") == "B" && Asignaturas(f).find("FRA") != std::string::npos) enB += std::stoi(f.at("NALUM"));
  EXPECT_GE(enB, 10);
  p.Modo = ModoOrganizar::Todos;
  EXPECT_TRUE(Organizar(p).Rechazo) << "every student again only while no type is in a group";
}

// A run refused before it starts ("Selección" with nothing selected to place)
// changes nothing in the organizer it ran on: the run the same window makes
// next keeps every group within the course's maximum of 30 (the refused run
// once raised it to twice the students per group).
TEST_F(OrganizadorTest, UnRunRechazadoNoCambiaNadaParaElSiguiente) {
  Curso(2);
  Comun("LEN");
  Optativa("FRA", 1, 60, 1, 1);
  Alumnos(50, {"LEN", "FRA"});
  Tipos();
  for (const ModoOrganizar despues : {ModoOrganizar::Todos, ModoOrganizar::NoColocados}) {
    SCOPED_TRACE(PalabraOrden(despues));
    CargarTiposYGrupos(datos, tnc);
    Organizador org(anfitrion);
    ASSERT_FALSE(org.Cargar(datos, tnc, ActualizarTextosTipos(datos, tnc, {}), {}));
    EXPECT_EQ(org.Organizar(ModoOrganizar::Seleccion, {}).Fin, FinOrganizar::Rechazado);
    EXPECT_EQ(org.Datos().Curso.MAXALUM, 30);
    EXPECT_EQ(org.SinColocar(), 50);
    const ResultadoOrganizar r = org.Organizar(despues, {});
    EXPECT_EQ(r.Fin, FinOrganizar::Completo);
    EXPECT_EQ(r.Colocados, 50);
    for (int a : org.Datos().CCurso.AlumnosGrupo) EXPECT_LE(a, 30);
  }
}

// A course read in a numbering it is not written in has every placed row
// without a readable group: a run that deals them again puts back each row it
// took, so one that ends complete leaves nobody without a group, and one that
// cannot place them all says so.
TEST_F(OrganizadorTest, UnRunCompletoNoDejaANadieSinGrupoAunqueLasFilasPierdanElSuyo) {
  CursoConTipos(120, 15);
  ASSERT_EQ(Organizar().AlumnosEnGrupo, 120);
  for (const ModoOrganizar modo : {ModoOrganizar::Todos, ModoOrganizar::NoColocados}) {
    SCOPED_TRACE(PalabraOrden(modo));
    CargarTiposYGrupos(datos, tnc);
    Organizador org(anfitrion);
    const Numeracion otra{Alfabeto::Numeros, Alfabeto::Numeros, Alfabeto::Numeros};
    ASSERT_FALSE(org.Cargar(datos, tnc, ActualizarTextosTipos(datos, tnc, {}), otra));
    const ResultadoOrganizar r = org.Organizar(modo, {});
    int enGrupos = 0;
    for (int a : org.Datos().CCurso.AlumnosGrupo) enGrupos += a;
    if (r.Fin == FinOrganizar::Completo) {
      EXPECT_EQ(r.Colocados, 120);
      EXPECT_EQ(org.SinColocar(), 0);
      EXPECT_EQ(enGrupos, 120);
    } else {
      EXPECT_EQ(r.Fin, FinOrganizar::NoPuedoColocar);
    }
  }
}

// A run that places only the students without a group leaves the others in
// their groups and divisions: on a course already placed nobody moves, nor
// when a late student is counted into the types (whether the search finds it
// a place is its own business).
TEST_F(OrganizadorTest, NoColocadosNoCambiaDeGrupoNiDeDivisionALosYaColocados) {
  CursoConTipos(325, 15);
  ASSERT_EQ(Organizar().AlumnosEnGrupo, 325);
  // Each student's group and subjects with their divisions.
  auto colocacion = [this] {
    std::vector<std::string> v;
    for (const Fila& f : Filas(datos, ALUM)) v.push_back(f.at("GRUPO") + " " + Asignaturas(f));
    return v;
  };
  const std::vector<std::string> antes = colocacion();
  PeticionOrganizar p;
  p.Modo = ModoOrganizar::NoColocados;
  InformeOrganizar r = Organizar(p);
  EXPECT_EQ(r.AlumnosEnGrupo, 325);
  EXPECT_EQ(r.AlumnosMovidos, 0);
  EXPECT_EQ(colocacion(), antes);
  // A late student, with the subjects of the first one.
  Fila primero = Filas(datos, ALUM).front();
  Valores tarde = {{"N", "999"}, {"NOMBRE", "Alumno tardío"}, {"TNC", tnc}};
  for (int k = 1; k <= NUM_ASIG; ++k) tarde.emplace_back(Campo("ASIG", k), primero.at(Campo("ASIG", k)));
  Anadir(datos, "alum", tarde);
  // Counted into the types as "&Calcular Tipos" does when the types are kept.
  CargarTiposYGrupos(datos, tnc);
  CalcularTipos(datos, tnc, BorrarTipos::No);
  SalvarTiposYGrupos(datos, tnc);
  r = Organizar(p);
  EXPECT_TRUE(r.Guardado);
  EXPECT_EQ(r.AlumnosMovidos, 0);
  std::vector<std::string> despues = colocacion();
  despues.pop_back();
  EXPECT_EQ(despues, antes);
}

TEST_F(OrganizadorTest, CursosQueNoSePuedenOrganizar) {
  struct Caso {
    const char* nombre;
    std::function<void(OrganizadorTest&)> preparar;
    const char* mensaje;
  };
  const std::vector<Caso> casos = {
      {"sin tipos", [](OrganizadorTest& t) { t.Curso(2); }, "Imposible generar. No hay tipos."},
      {"sin curso",
       [](OrganizadorTest& t) {
         t.Optativa("FRA", 1, 30, 1, 1);
         t.Alumnos(3, {"FRA"});
       },
       "El curso DESO1 no existe en la carpeta de datos."},
      {"cero grupos",
       [](OrganizadorTest& t) {
         t.Curso(0);
         t.Optativa("FRA", 1, 30, 1, 1);
         t.Alumnos(3, {"FRA"});
       },
       "El curso tiene cero grupos. Imposible generar."},
      {"optativa sin bloque",
       [](OrganizadorTest& t) {
         t.Curso(2);
         t.Optativa("FRA", 1, 30, 1, 0);
         t.Alumnos(3, {"FRA"});
         t.Alumnos(3, {"TEC"});
       },
       "Para utilizar el organizador automático, deben rellenarse todas las columnas de las asignaturas optativas "
       "en ASIGNATURAS POR CURSO."},
      {"asignaturas sin clasificar",
       [](OrganizadorTest& t) {
         t.Curso(2);
         t.SinClasificar("LEN");
         t.SinClasificar("MAT");
         t.Alumnos(50, {"LEN", "MAT"});
       },
       "Las asignaturas optativas LEN, MAT no tienen rellenas todas sus columnas en ASIGNATURAS POR CURSO "
       "(¿no se han clasificado las asignaturas del curso?). Imposible generar."},
      {"demasiados grupos",
       [](OrganizadorTest& t) {
         t.Curso(63);
         t.Alumnos(3, {"FRA"});
       },
       "El curso tiene más de 62 grupos. Imposible generar."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    fs::remove_all(datos);
    fs::create_directories(datos);
    CrearTablas(datos);
    c.preparar(*this);
    PeticionOrganizar p;
    p.CalcularTipos = true;
    const auto antes = Contenido(datos);
    const InformeOrganizar r = Organizar(p);
    ASSERT_TRUE(r.Rechazo);
    EXPECT_EQ(*r.Rechazo, c.mensaje);
    EXPECT_TRUE(Contenido(datos)["tipos.dbf"] == antes.at("tipos.dbf"));
  }
}

TEST_F(OrganizadorTest, DemasiadosProfesoresNecesariosRechazaElRunSinGuardar) {
  Curso(2);
  Optativa("FRA", 2, 30, 1, 1);
  Alumnos(4, {"FRA"});
  Tipos();
  // Two of the four are in group A, below.
  dbf::Table tipos;
  AbrirTabla(tipos, datos, TIPOS);
  tipos.first();
  tipos.edit();
  tipos.field("NALUM").setInt(2);
  tipos.post();
  tipos.close();
  // Two divisions of FRA in one connection need two teachers; there is one.
  Anadir(datos, "tipgrup",
         {{"N", "50"}, {"NALUM", "1"}, {"TNC", tnc}, {"GRUPO", "A"}, {"ASIG1", "FRA"}, {"DIV1", "a"}, {"CON1", "a"}});
  Anadir(datos, "tipgrup",
         {{"N", "51"}, {"NALUM", "1"}, {"TNC", tnc}, {"GRUPO", "A"}, {"ASIG1", "FRA"}, {"DIV1", "b"}, {"CON1", "a"}});
  CargarTiposYGrupos(datos, tnc);  // numbers the rows as every load does
  const auto antes = Contenido(datos);
  PeticionOrganizar p;
  p.Modo = ModoOrganizar::NoColocados;
  const InformeOrganizar r = Organizar(p);
  EXPECT_EQ(r.Resultado.Fin, FinOrganizar::Rechazado);
  EXPECT_FALSE(r.Guardado);
  EXPECT_EQ(anfitrion.mensajes,
            (std::vector<std::string>{"Imposible generar. Se necesitan demasiados profesores en alguna asignatura"}));
  EXPECT_TRUE(Contenido(datos)["tipgrup.dbf"] == antes.at("tipgrup.dbf"));
}

// One group, and options kept apart: the second option finds no group.
class LoteQueNoCabe : public OrganizadorTest {
 protected:
  InformeOrganizar Separadas(int fra, int tec) {
    Curso(1);
    Optativa("FRA", 1, 30, 1, 1);
    Optativa("TEC", 1, 30, 1, 1);
    Alumnos(fra, {"FRA"}, "A");
    Alumnos(tec, {"TEC"}, "B");
    PeticionOrganizar p;
    p.CalcularTipos = true;
    p.Opciones.SepararOpciones = true;
    return Organizar(p);
  }
};

// A lot of one student is counted in the singular, placed or not.
TEST_F(LoteQueNoCabe, UnLoteDeUnAlumnoSeCuentaEnSingular) {
  ASSERT_EQ(Separadas(1, 1).Resultado.Fin, FinOrganizar::NoPuedoColocar);
  ASSERT_FALSE(anfitrion.textos.empty());
  EXPECT_TRUE(std::any_of(anfitrion.textos.begin(), anfitrion.textos.end(), [](const std::string& t) {
    return t.find("Colocando 1 alumno del tipo:") != std::string::npos;
  }));
  EXPECT_EQ(anfitrion.textos.back().rfind("\nNO PUEDO COLOCAR: 1 alumno del tipo: \n", 0), 0u)
      << anfitrion.textos.back();
}

TEST_F(LoteQueNoCabe, UnLoteQueNoCabeTerminaElRunYGuardaLoColocadoAntes) {
  const InformeOrganizar r = Separadas(20, 15);
  EXPECT_EQ(r.Resultado.Fin, FinOrganizar::NoPuedoColocar);
  EXPECT_EQ(r.Resultado.Colocados, 20);
  EXPECT_TRUE(r.Guardado);
  ASSERT_FALSE(anfitrion.textos.empty());
  EXPECT_EQ(anfitrion.textos.back(), "\nNO PUEDO COLOCAR: 15 alumnos del tipo: \n* TEC  * \n* * *   F I N   * * * ");
  // Both types in tipos.dbf (the placed one without students left), only the placed one in a group.
  std::map<std::string, std::string> tipos;
  for (const Fila& f : Filas(datos, TIPOS)) tipos[f.at("ASIG1")] = f.at("NALUM");
  EXPECT_EQ(tipos, (std::map<std::string, std::string>{{"FRA", "0"}, {"TEC", "15"}}));
  const std::vector<Fila> grupos = Filas(datos, TIPGRUP);
  ASSERT_EQ(grupos.size(), 1u);
  EXPECT_EQ(grupos[0].at("TNCG"), tnc + "A");
  EXPECT_EQ(grupos[0].at("NALUM"), "20");
}

// A batch of students without optional subjects that fits in no group as it
// stands: each type of each group is displaced for it once (the same
// displacement again would be the same failure, forever), and the run ends.
TEST_F(OrganizadorTest, UnLoteSinOptativasQueNoCabeDesplazaCadaTipoUnaVezYTermina) {
  Curso(2);
  Comun("LEN");
  Optativa("FRA", 1, 30, 1, 1);
  Optativa("TEC", 1, 30, 1, 1);
  Alumnos(20, {"LEN", "FRA"});
  Alumnos(20, {"LEN", "TEC"});
  Alumnos(15, {"LEN"});
  anfitrion.pararEn = 20000;  // a search that never ends is stopped here
  PeticionOrganizar p;
  p.CalcularTipos = true;
  const InformeOrganizar r = Organizar(p);
  EXPECT_LT(anfitrion.bombeos, 100);
  EXPECT_EQ(r.Resultado.Fin, FinOrganizar::Completo);
  EXPECT_EQ(r.Resultado.Colocados, 55);
  for (const auto& [g, n] : PorGrupo()) EXPECT_LE(n, 30) << g;
}

TEST_F(OrganizadorTest, ElGuardadoNoTocaLosOtrosCursosYNumeraPorEncimaDeTodos) {
  Curso(2);
  Comun("LEN");
  Optativa("FRA", 1, 30, 1, 1);
  Alumnos(10, {"LEN", "FRA"});
  Tipos();
  Anadir(datos, "tipos", {{"N", "7"}, {"NALUM", "4"}, {"TNC", "DESO2"}, {"ASIG1", "LEN"}});
  Anadir(datos, "tipgrup", {{"N", "8"}, {"NALUM", "2"}, {"TNC", "DESO2"}, {"GRUPO", "A"}, {"ASIG1", "LEN"}});
  PeticionOrganizar p;
  ASSERT_TRUE(Organizar(p).Guardado);
  std::set<std::string> numeros;
  for (const Fila& f : Filas(datos, TIPOS)) EXPECT_TRUE(numeros.insert(f.at("N")).second) << "N " << f.at("N");
  int otros = 0;
  for (const Fila& f : Filas(datos, TIPGRUP)) otros += f.at("TNC") == "DESO2" ? std::stoi(f.at("NALUM")) : 0;
  EXPECT_EQ(otros, 2);
  EXPECT_TRUE(fs::is_empty(datos) == false);
  for (const auto& e : fs::directory_iterator(datos)) EXPECT_NE(e.path().filename().string()[0], '.');
}

// ---------------------------------------------------------------- alphabets and block orders

TEST(Alfabetos, CadaIndiceSeEscribeYSeLeeIgual) {
  for (Alfabeto a : {Alfabeto::Mayusculas, Alfabeto::Numeros, Alfabeto::Minusculas})
    for (int i = -1; i < 200; ++i) EXPECT_EQ(LeerLetra(EscribirLetra(i, a), a), i) << static_cast<int>(a) << " " << i;
  EXPECT_EQ(LeerLetra("C", Alfabeto::Mayusculas), 2);
  EXPECT_EQ(EscribirLetra(26, Alfabeto::Mayusculas), "a");
  EXPECT_EQ(EscribirLetra(9, Alfabeto::Numeros), "0");
  EXPECT_EQ(EscribirLetra(26, Alfabeto::Minusculas), "A");
  EXPECT_EQ(LeerLetra("", Alfabeto::Mayusculas), -1);
  EXPECT_EQ(LeerLetra("?", Alfabeto::Mayusculas), -1);
}

// Group names: no two of a numbering alike but for letter case, each read
// back as its group; the single letters earlier versions wrote are still read.
TEST(Alfabetos, LosNombresDeGrupoNoSeConfundenPorMayusculas) {
  struct Caso {
    Alfabeto a;
    std::vector<std::pair<int, std::string>> nombres;   // index, name
    std::vector<std::pair<std::string, int>> antiguos;  // name written before, index
  };
  const std::vector<Caso> casos = {
      {Alfabeto::Mayusculas,
       {{0, "A"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {52, "BA"}, {61, "BJ"}},
       {{"a", 26}, {"h", 33}, {"1", 52}}},
      {Alfabeto::Numeros, {{0, "1"}, {8, "9"}, {9, "10"}, {10, "11"}, {61, "62"}}, {{"0", 9}, {"a", 10}, {"A", 36}}},
      {Alfabeto::Minusculas, {{0, "a"}, {25, "z"}, {26, "aa"}, {61, "bj"}}, {{"A", 26}, {"1", 52}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.a));
    std::set<std::string> vistos;
    for (int i = 0; i < LETRAS_ALFABETO; ++i) {
      const std::string n = NombreGrupo(i, c.a);
      EXPECT_TRUE(vistos.insert(text::toUpper1252(n)).second) << n;
      EXPECT_EQ(IndiceGrupo(n, c.a), i) << n;
    }
    for (const auto& [i, n] : c.nombres) EXPECT_EQ(NombreGrupo(i, c.a), n);
    for (const auto& [n, i] : c.antiguos) EXPECT_EQ(IndiceGrupo(n, c.a), i) << n;
    EXPECT_EQ(NombreGrupo(-1, c.a), "");
    EXPECT_EQ(IndiceGrupo("", c.a), -1);
    EXPECT_EQ(IndiceGrupo("?", c.a), -1);
  }
}

TEST(PermutacionBloque, LosOrdenesDeTresDosYUnaPosicion) {
  const std::vector<std::vector<int>> tres = {{2, 1, 0}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {1, 0, 2}, {0, 1, 2}};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(Organizador::PermutacionBloque(3, k), tres[static_cast<std::size_t>(k)]) << k;
  EXPECT_EQ(Organizador::PermutacionBloque(2, 0), (std::vector<int>{1, 0}));
  EXPECT_EQ(Organizador::PermutacionBloque(2, 1), (std::vector<int>{0, 1}));
  EXPECT_EQ(Organizador::PermutacionBloque(1, 0), (std::vector<int>{0}));
  std::set<std::vector<int>> cinco;
  for (int k = 0; k < 120; ++k) cinco.insert(Organizador::PermutacionBloque(5, k));
  EXPECT_EQ(cinco.size(), 120u);
}

}  // namespace
}  // namespace vardes::grupos::prueba
