// The data-set file of the current letter "O": layout, round trips, the
// changes reading and writing make, and refusal of damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "core/archivo_datos.h"
#include "core/colocacion.h"
#include "platform/text.h"
#include "tests/core/archivo_datos_golden.h"
#include "tests/core/modelo_prueba.h"
#include "tests/support/temp_dir.h"

namespace vardes {
namespace {

using prueba::GoldenO;
using prueba::Registro;

std::unique_ptr<Modelo> Nuevo() {
  auto m = NuevoModelo();
  EXPECT_TRUE(m);
  return m;
}

// One shared scratch model per test binary keeps the tests fast.
Modelo& Scratch() {
  static std::unique_ptr<Modelo> m = Nuevo();
  return *m;
}

ResultadoLectura Leer(const std::string& bytes, Modelo& m, const std::string* kom = nullptr) {
  return LeerDatosBytes(bytes, kom, m);
}

std::string Escribir(Modelo& m) {
  std::string out, error;
  EXPECT_TRUE(SerializarDatos(m, out, &error)) << error;
  return out;
}

long PrimeraDiferencia(const std::string& a, const std::string& b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return a.size() == b.size() ? -1 : static_cast<long>(n);
}

// Offset where block 11 (sessions) starts in the golden file.
std::size_t InicioSesionesGolden() {
  return prueba::LongitudCabeceraGolden() + 2 * 124 + 4 * 524 + 2 * 520 + 204 + 564 + 1000 * 32 + 9 * 24 + 1200;
}

TEST(ArchivoDatos, GoldenIsReadAsLaidOut) {
  Modelo& m = Scratch();
  ResultadoLectura r = Leer(GoldenO(), m);
  ASSERT_TRUE(r.ok()) << r.detalle;
  EXPECT_EQ(r.letra, 'O');
  EXPECT_STREQ(m.FirmaDatos, "VARDES-VO.00E");
  EXPECT_EQ(m.Dias, 5);
  EXPECT_EQ(m.Horas, 6);
  EXPECT_EQ(m.NumNomAsg, 2);
  EXPECT_STREQ(m.ListaNomAsg[0].Nombre, "Matem\xE1ticas");
  EXPECT_STREQ(m.ListaNomAsg[1].Abrev8, "LENGUA");
  EXPECT_EQ(m.ListaNomAsg[0].Pond, 2);
  EXPECT_EQ(m.ListaNomAsg[1].ColorFuent, 0xFFFFFF);
  EXPECT_EQ(m.ListaNomAsg[1].Activ, 1);
  const TRecurso& g = m.ListaGrupos[0];
  EXPECT_STREQ(g.Turno(), "M");
  EXPECT_STREQ(g.Nivel(), "ESO");
  EXPECT_STREQ(g.Curso(), "1");
  EXPECT_STREQ(g.Grupo(), "A");
  EXPECT_STREQ(g.Tutor(), "ANA");
  EXPECT_EQ(g.MaxAlum(), 30);
  EXPECT_EQ(g.Cuadro[3], 'x');
  EXPECT_STREQ(m.ListaProfes[0].Depart, "Ciencias");
  EXPECT_STREQ(m.ListaProfes[0].Pref, "Ax03");
  EXPECT_EQ(m.ListaProfes[1].MaxHDia, 4);
  EXPECT_STREQ(m.ListaAulas[0].Edificio(), "B");
  EXPECT_EQ(m.NumAsig, 2);
  EXPECT_STREQ(m.ListaAsig[0].Aula[0], "A1");
  EXPECT_EQ(m.ListaAsig[0].IndAula, 0);
  EXPECT_EQ(m.ListaAsig[1].IndAula, VACIO);
  EXPECT_EQ(m.ListaAsig[1].NCon, 5);
  EXPECT_STREQ(m.ListaAsig[0].Sesi, "11");
  EXPECT_EQ(m.NumAsigProf, 1);
  EXPECT_STREQ(m.ListaAsigProf[0].Pr[0], "ANA");
  EXPECT_EQ(m.ListaAsigProf[0].IndProfes[1], VACIO);
  EXPECT_EQ(m.NumAsigDepart, 1);
  EXPECT_STREQ(m.ListaAsigDepart[0].TextoGrupos, "1A,1B");
  EXPECT_STREQ(m.ListaAsigDepart[0].Gr[0], "1A");
  EXPECT_EQ(m.ListaAsigDepart[0].THoras, 8);
  // The connection's rows are widened to the week (30 units).
  const TConexion& conexion = m.ListaConexiones[5];
  EXPECT_EQ(conexion.Filas, 2);
  EXPECT_EQ(conexion.Columnas, 30);
  ASSERT_NE(conexion.Matriz, nullptr);
  EXPECT_EQ(DameCeldaConex(m, 5, 0, 1)->IndAsig, 0);
  EXPECT_EQ(DameCeldaConex(m, 5, 1, 0)->IndAsig, 1);
  EXPECT_EQ(DameCeldaConex(m, 5, 2, 1)->Duracion, 2);
  EXPECT_EQ(DameCeldaConex(m, 5, 1, 29)->IndAsig, VACIO);
  EXPECT_EQ(DameCeldaConex(m, 5, 1, 29)->Duracion, 255);
  EXPECT_EQ(m.ListaConexiones[7].ColorFondo, 7);
  EXPECT_STREQ(m.ComentarioDatos, "Horario de prueba");
  EXPECT_STREQ(m.ComentarioSoluc, "Soluci\xF3n buena");
  EXPECT_EQ(m.UltimaSesion, 2);
  EXPECT_EQ(m.ListaSesiones[0].Marcas, 1);
  EXPECT_EQ(m.ListaSesiones[1].Inicio, 4);
  EXPECT_EQ(m.ListaSesiones[2].Inicio, -1);
  EXPECT_EQ(m.NumTextosCelda, 1);
  EXPECT_EQ(m.ListaTextosCelda[0].Posicion, 10);
  EXPECT_STREQ(m.ListaTextosCelda[0].Texto[1], "Patio");
  EXPECT_EQ(m.ListaComentarios[0].Tipo, 'P');
  EXPECT_STREQ(m.ListaComentarios[1].Texto,
               "Grupo biling\xFC"
               "e");
  EXPECT_EQ(m.ListaComentarios[2].IdRecurso, VACIO);
  // Placed sessions are in the grids of their group, teacher and room.
  for (int c : {0, 1}) {
    EXPECT_EQ(m.ListaGrupos[0].Ocupacion[c], 0);
    EXPECT_EQ(m.ListaProfes[0].Ocupacion[c], 0);
    EXPECT_EQ(m.ListaAulas[0].Ocupacion[c], 0);
    EXPECT_EQ(m.ListaAulas[0].Ocupacion[MAX_CELDAS + c], -1);
  }
  for (int c : {4, 5}) {
    EXPECT_EQ(m.ListaGrupos[0].Ocupacion[c], 1);
    EXPECT_EQ(m.ListaProfes[1].Ocupacion[c], 1);
  }
  EXPECT_EQ(m.ListaGrupos[0].Ocupacion[2], -1);
  EXPECT_EQ(m.ListaProfes[1].Ocupacion[0], -1);
  // State after a load.
  EXPECT_EQ(m.DatosAbiertos, 1);
  EXPECT_EQ(m.HaySolucion, 1);
  EXPECT_EQ(m.DatosModificados, 0);
  EXPECT_EQ(m.SolucionModificada, 0);
  EXPECT_EQ(m.ClavesPendientes, 1);
  EXPECT_EQ(m.MacrosPref, 1);
  // What goes to the working tables.
  EXPECT_EQ(r.departamentos, (std::vector<std::string>{"Ciencias", "Letras"}));
  EXPECT_EQ(r.textosCelda, (std::vector<std::string>{"RECREO", "Patio"}));
}

TEST(ArchivoDatos, GoldenSizeIsHeaderPlusBlocks) {
  const std::size_t bloques = 2 * 124 + (1 + 2 + 1) * 524 + 2 * 520 + 204 + 564 + 1000 * 32 + 3 * 3 * 24 + 1200 +
                              3 * 100 + 1200 + 148 + 4 * 308;
  EXPECT_EQ(GoldenO().size(), prueba::LongitudCabeceraGolden() + bloques);
  EXPECT_TRUE(prueba::FixtureIgual("dat/actual_O.dat", GoldenO()));
}

TEST(ArchivoDatos, GoldenIsWrittenBackByteForByte) {
  Modelo& m = Scratch();
  ASSERT_TRUE(Leer(GoldenO(), m).ok());
  EXPECT_EQ(PrimeraDiferencia(Escribir(m), GoldenO()), -1);
}

// A writer of the pair keeps the week of its settings in the file, where
// readers look at nothing: the data set reads back the same and the week is
// told. A file without one, or whose spare bytes hold something else (the
// memory of another writer), tells none.
TEST(ArchivoDatos, LaSemanaVaEnElArchivoSinCambiarLoDemas) {
  Modelo& m = Scratch();
  ASSERT_TRUE(Leer(GoldenO(), m).ok());
  SemanaDatos s;
  s.Conocida = true;
  s.Dias = 5;
  s.Horas = 6;
  s.DiaSemana = {0, 1, 3, 4, 5, -1, -1};
  s.Ident = {21, 1, 2, 3, 4, 5};
  std::string con;
  ASSERT_TRUE(SerializarDatos(m, con, nullptr, &s));
  EXPECT_EQ(SemanaDeBytesDatos(con), s);
  EXPECT_EQ(prueba::SinSemana(con), GoldenO());
  Modelo& otro = Scratch();
  ASSERT_TRUE(Leer(con, otro).ok());
  EXPECT_EQ(PrimeraDiferencia(Escribir(otro), GoldenO()), -1);

  struct Caso {
    const char* nombre;
    std::function<void(std::string&)> cambiar;
  };
  const std::size_t conexiones =
      prueba::LongitudCabeceraGolden() + (con.size() - GoldenO().size()) + 2 * 124 + 4 * 524 + 2 * 520 + 204 + 564;
  const std::vector<Caso> casos = {
      {"written without a week", [&](std::string& b) { b = GoldenO(); }},
      {"another writer's memory in a pointer field", [&](std::string& b) { b[conexiones + 32 * 2 + 20] ^= 0x5A; }},
      {"an older letter", [&](std::string& b) { b[8] = 'N'; }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    std::string b = con;
    c.cambiar(b);
    EXPECT_FALSE(SemanaDeBytesDatos(b).Conocida);
  }
}

TEST(ArchivoDatos, WriteReadWriteIsIdentical) {
  Modelo& m = Scratch();
  ASSERT_TRUE(Leer(GoldenO(), m).ok());
  // A fuller model: more sessions in one ring, reassignments, many texts.
  m.UltimaSesion = 5;
  for (int i = 3; i <= 5; ++i) {
    m.ListaSesiones[i] = m.ListaSesiones[0];
    m.ListaSesiones[i].Inicio = -1;
    // Marked (a session off the timetable is never fixed: the reader drops that mark).
    m.ListaSesiones[i].Marcas = MARCA_MARCADA;
    m.ListaSesiones[i].IndGrupoReasig = 0;
    m.ListaSesiones[i].Emparejada = 1;
  }
  m.ListaSesiones[3].Siguiente = 4;
  m.ListaSesiones[4].Siguiente = 5;
  m.ListaSesiones[5].Siguiente = 3;
  for (int i = 0; i < 40; ++i) {
    TTextoCelda& t = m.ListaTextosCelda[100 + i];
    t.Posicion = static_cast<int16_t>(i);
    t.IndProfe = 1;
    text::copyToField(t.Texto[4], "x" + std::to_string(i));
  }
  m.SesionesMitadHora = 1;
  m.Cortes[0] = 3;
  std::string uno = Escribir(m);
  auto otro = Nuevo();
  ResultadoLectura r = Leer(uno, *otro);
  ASSERT_TRUE(r.ok()) << r.detalle;
  EXPECT_EQ(PrimeraDiferencia(Escribir(*otro), uno), -1);
  EXPECT_EQ(otro->NumTextosCelda, 41);
  EXPECT_EQ(otro->ListaSesiones[5].Siguiente, 3);
  EXPECT_EQ(otro->ListaSesiones[4].IndGrupoReasig, 0);
}

// A model as NuevoModelo returns it is read without clearing it again and
// ends as a used model cleared by the reader does, storage included.
TEST(ArchivoDatos, NewModelReadAsItIsEndsAsAClearedOne) {
  auto usado = Nuevo();
  ASSERT_TRUE(Leer(GoldenO(), *usado).ok());
  for (int i = 0; i < 40; ++i) {
    TTextoCelda& t = usado->ListaTextosCelda[100 + i];
    t.Posicion = static_cast<int16_t>(i);
    t.IndProfe = 1;
  }
  usado->NumTextosCelda = 41;
  usado->ListaAsig[MaxAsig + 2].Id = 7;
  ASSERT_TRUE(LeerDatosBytes(GoldenO(), nullptr, *usado, {}, EstadoModelo::Usado).ok());
  auto nuevo = Nuevo();
  ASSERT_TRUE(LeerDatosBytes(GoldenO(), nullptr, *nuevo, {}, EstadoModelo::Nuevo).ok());
  EXPECT_EQ(PrimeraDiferencia(Escribir(*nuevo), Escribir(*usado)), -1);
  EXPECT_TRUE(prueba::TodasLasCeldas(*nuevo) == prueba::TodasLasCeldas(*usado));
  for (int i = 0; i < MaxTextosCelda; ++i)
    ASSERT_EQ(nuevo->ListaTextosCelda[i].Posicion, usado->ListaTextosCelda[i].Posicion) << "text " << i;
  for (int i = 0; i < MaxAsig + RESERVA_LISTAS; ++i)
    ASSERT_EQ(nuevo->ListaAsig[i].Id, usado->ListaAsig[i].Id) << "line " << i;
  for (int i = 0; i < MaxSesiones + RESERVA_LISTAS; ++i)
    ASSERT_EQ(nuevo->ListaSesiones[i].Siguiente, usado->ListaSesiones[i].Siguiente) << "session " << i;
}

TEST(ArchivoDatos, WritingChangesTheModelAsSavingDoes) {
  Modelo& m = Scratch();
  ASSERT_TRUE(Leer(GoldenO(), m).ok());
  m.ListaSesiones[0].Marcas = MARCA_FIJA | MARCA_MARCADA | MARCA_BUSQUEDA;
  m.ListaTextosCelda[0].Posicion = -1;
  m.ListaTextosCelda[7].Posicion = 3;
  text::copyToField(m.ListaTextosCelda[7].Texto[0], "SIETE");
  std::string bytes = Escribir(m);
  EXPECT_EQ(m.ListaSesiones[0].Marcas, MARCA_FIJA | MARCA_MARCADA);
  EXPECT_EQ(m.NumTextosCelda, 1);
  auto otro = Nuevo();
  ASSERT_TRUE(Leer(bytes, *otro).ok());
  EXPECT_EQ(otro->ListaSesiones[0].Marcas, 3);
  EXPECT_EQ(otro->NumTextosCelda, 1);
  EXPECT_STREQ(otro->ListaTextosCelda[0].Texto[0], "SIETE");
  EXPECT_EQ(otro->ListaTextosCelda[0].Posicion, 3);
}

TEST(ArchivoDatos, ConnectionWidthsAsStored) {
  Modelo& m = Scratch();
  ASSERT_TRUE(Leer(GoldenO(), m).ok());
  // Connection 8: cells allocated but none used; connection 9: counts
  // without a matrix.
  TConexion& c8 = m.ListaConexiones[8];
  c8.Filas = 3;
  c8.Columnas = 30;
  c8.Matriz = std::make_unique<TCeldaConex[]>(4 * 30 + 1);
  for (int k = 0; k < 4 * 30 + 1; ++k)
    c8.Matriz[k] = TCeldaConex{VACIO, 255, -1, -1, 0, static_cast<int16_t>(VACIO), static_cast<int16_t>(VACIO), -1, -1};
  m.ListaConexiones[9].Filas = 2;
  m.ListaConexiones[9].Columnas = 30;
  // Connection 5 uses its last column: its rows are stored with one cell
  // past the row (the next row's first).
  DameCeldaConex(m, 5, 1, 29)->IndAsig = 1;
  DameCeldaConex(m, 5, 2, 0)->Duracion = 9;
  std::string bytes = Escribir(m);
  const std::size_t cab = prueba::LongitudCabeceraGolden() + 2 * 124 + 4 * 524 + 2 * 520 + 204 + 564;
  auto entero = [&](std::size_t off) {
    int32_t v;
    std::memcpy(&v, bytes.data() + off, 4);
    return v;
  };
  EXPECT_EQ(entero(cab + 5 * 32 + 28), 30);
  EXPECT_EQ(entero(cab + 8 * 32 + 24), 3);
  EXPECT_EQ(entero(cab + 8 * 32 + 28), 1);  // two cells per stored row
  EXPECT_EQ(entero(cab + 9 * 32 + 24), 0);
  EXPECT_EQ(entero(cab + 9 * 32 + 28), 0);
  EXPECT_EQ(bytes.size(), GoldenO().size() + (3 * 31 - 9) * 24 + 4 * 2 * 24);
  auto otro = Nuevo();
  ResultadoLectura r = Leer(bytes, *otro);
  ASSERT_TRUE(r.ok()) << r.detalle;
  EXPECT_EQ(DameCeldaConex(*otro, 5, 1, 29)->IndAsig, 1);
  EXPECT_EQ(DameCeldaConex(*otro, 5, 2, 0)->Duracion, 9);
  EXPECT_EQ(otro->ListaConexiones[9].Matriz, nullptr);
  EXPECT_EQ(PrimeraDiferencia(Escribir(*otro), bytes), -1);
}

// The golden file with bytes replaced at an offset.
std::string Cambiado(std::size_t off, const std::string& nuevos) {
  std::string s = GoldenO();
  s.replace(off, nuevos.size(), nuevos);
  return s;
}
std::string CabeceraCon(std::initializer_list<int> e, const std::string& firma = "VARDES-VO.00E") {
  std::string s = GoldenO();
  return prueba::Cabecera(firma, e) + s.substr(prueba::LongitudCabeceraGolden());
}
std::string Entero(int32_t v) {
  return Registro(4).i32(0, v).bytes();
}

TEST(ArchivoDatos, DamagedFilesAreRefused) {
  const std::size_t ses = InicioSesionesGolden();
  const std::size_t conex = prueba::LongitudCabeceraGolden() + 2 * 124 + 4 * 524 + 2 * 520 + 204 + 564;
  const std::size_t asig = prueba::LongitudCabeceraGolden() + 2 * 124 + 4 * 524;
  struct Caso {
    const char* que;
    std::string bytes;
    FalloLectura fallo;
  } casos[] = {
      {"empty", "", FalloLectura::Incompatible},
      {"text", "hola mundo", FalloLectura::Incompatible},
      {"foreign signature",
       CabeceraCon({5, 6, 2, 1, 2, 1, 2, 1, 2, 1, 0, 0, 0, 0, 0, 0, 5, 2, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0},
                   "VARDEX-VO.00E"),
       FalloLectura::Incompatible},
      {"letter 1",
       CabeceraCon({5, 6, 2, 1, 2, 1, 2, 1, 2, 1, 0, 0, 0, 0, 0, 0, 5, 2, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0},
                   "VARDES-V1.00E"),
       FalloLectura::Incompatible},
      {"signature too long", std::string(40, 'V') + " 1 2", FalloLectura::Incompatible},
      {"header cut", "VARDES-VO.00E 5 6 2 1 2", FalloLectura::Incompatible},
      {"no days",
       CabeceraCon({0, 6, 2, 1, 2, 1, 2, 1, 2, 1, 0, 0, 0, 0, 0, 0, 5, 2, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0}),
       FalloLectura::Incompatible},
      {"21 hours",
       CabeceraCon({5, 21, 2, 1, 2, 1, 2, 1, 2, 1, 0, 0, 0, 0, 0, 0, 5, 2, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0}),
       FalloLectura::Incompatible},
      {"half hours 2",
       CabeceraCon({5, 6, 2, 1, 2, 1, 2, 1, 2, 1, 0, 0, 0, 0, 0, 0, 5, 2, 2, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0}),
       FalloLectura::Incompatible},
      {"cut 21",
       CabeceraCon({5, 6, 2, 1, 2, 1, 2, 1, 2, 1, 21, 0, 0, 0, 0, 0, 5, 2, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0}),
       FalloLectura::Incompatible},
      {"too many names",
       CabeceraCon({5, 6, 2001, 1, 2, 1, 2, 1, 2, 1, 0, 0, 0, 0, 0, 0, 5, 2, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0}),
       FalloLectura::NoCabe},
      {"too many sessions",
       CabeceraCon({5, 6, 2, 1, 2, 1, 2, 1, 20000, 1, 0, 0, 0, 0, 0, 0, 5, 2, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0}),
       FalloLectura::NoCabe},
      {"too many cell texts",
       CabeceraCon({5, 6, 2, 1, 2, 1, 2, 1, 2, 3001, 0, 0, 0, 0, 0, 0, 5, 2, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0}),
       FalloLectura::NoCabe},
      {"too many planning rows",
       CabeceraCon({5, 6, 2, 1, 2, 1, 2, 1, 2, 1, 0, 0, 0, 0, 0, 0, 5, 2, 0, 0, 0, 0, 0, 0, 1, 0, 1001, 0, 0, 0}),
       FalloLectura::NoCabe},
      {"negative count",
       CabeceraCon({5, 6, 2, -1, 2, 1, 2, 1, 2, 1, 0, 0, 0, 0, 0, 0, 5, 2, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0}),
       FalloLectura::Incompatible},
      {"count beyond the file",
       CabeceraCon({5, 6, 2, 1, 2, 1, 2, 1, 900, 1, 0, 0, 0, 0, 0, 0, 5, 2, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0}),
       FalloLectura::Incompatible},
      {"name id not its slot", Cambiado(prueba::LongitudCabeceraGolden() + 124, Entero(7)), FalloLectura::Incompatible},
      {"line teacher index beyond capacity", Cambiado(asig + 112, Entero(5000)), FalloLectura::Incompatible},
      {"line negative index", Cambiado(asig + 108, Entero(-3)), FalloLectura::Incompatible},
      {"line connection 1000", Cambiado(asig + 162, Registro(2).i16(0, 1000).bytes()), FalloLectura::Incompatible},
      {"connection rows 101", Cambiado(conex + 5 * 32 + 24, Entero(101)), FalloLectura::Incompatible},
      {"connection wider than the week", Cambiado(conex + 5 * 32 + 28, Entero(31)), FalloLectura::Incompatible},
      {"connection negative", Cambiado(conex + 6 * 32 + 24, Entero(-1)), FalloLectura::Incompatible},
      {"cell beyond the lines", Cambiado(conex + 32000, Entero(10000)), FalloLectura::Incompatible},
      {"session link out of range", Cambiado(ses + 52, Entero(3)), FalloLectura::Incompatible},
      {"session link negative", Cambiado(ses + 52, Entero(-1)), FalloLectura::Incompatible},
      {"two sessions link to one", Cambiado(ses + 100 + 52, Entero(0)), FalloLectura::Incompatible},
      {"session group beyond capacity", Cambiado(ses + 8, Entero(1000)), FalloLectura::Incompatible},
      {"session line negative", Cambiado(ses, Entero(-2)), FalloLectura::Incompatible},
      {"cell text off the grid", Cambiado(ses + 300 + 1200, Registro(2).i16(0, 280).bytes()),
       FalloLectura::Incompatible},
      {"cell text teacher beyond capacity", Cambiado(ses + 300 + 1200 + 4, Entero(1000)), FalloLectura::Incompatible},
      {"cut before the cell texts", GoldenO().substr(0, ses + 300 + 1200 + 100), FalloLectura::Incompatible},
  };
  for (const auto& caso : casos) {
    Modelo& m = Scratch();
    ResultadoLectura r = Leer(caso.bytes, m);
    EXPECT_EQ(r.fallo, caso.fallo) << caso.que << ": " << r.detalle;
    EXPECT_FALSE(r.detalle.empty()) << caso.que;
  }
}

// A header that cannot be read says which part is wrong: a number too long
// for its 32-bit field is named as such, not as a foreign file.
TEST(ArchivoDatos, HeaderFaultsAreNamed) {
  const std::string resto = " 1 2 1 2 1 2 1 0 0 0 0 0 0 5 2 0 0 0 0 0 0 1 0 1 0 0 0 ";
  struct Caso {
    std::string bytes;
    std::string detalle;
  } casos[] = {
      {"VARDES-VO.00E 5 99999999999 2" + resto, "el número 2 de la cabecera es demasiado largo para su campo"},
      {"VARDES-VO.00E 2147483648 6 2" + resto, "el número 1 de la cabecera es demasiado largo para su campo"},
      {"VARDES-VO.00E -2147483649 6 2" + resto, "el número 1 de la cabecera es demasiado largo para su campo"},
      {"VARDES-VO.00E 5 6 2 1 2 1 2 1 2 1 0 0 0 0 0 0 5 2 0 0 0 0 0 0 1 0 1 0 0 "
       "123456789012345678901234567890 ",
       "el número 30 de la cabecera es demasiado largo para su campo"},
      {std::string(40, 'V') + " 1 2", "firma de la cabecera demasiado larga (más de 31 caracteres)"},
      {"VARDES-VO.00E 5 6 x" + resto, "la cabecera no es de un archivo de datos"},
      {"VARDES-VO.00E 5 6 2 1 2", "cabecera incompleta: faltan números"},
      {"VARDES-VO.00E 5 6 2 1 2 1 2 1 2 1 0 0 0 0 0 0 5 2 0 0 0 0 0 0 1 0 1 0 0 0",
       "cabecera incompleta: falta el final"},
      {"", "la cabecera no es de un archivo de datos"},
  };
  for (const auto& caso : casos) {
    const ResultadoLectura r = Leer(caso.bytes, Scratch());
    EXPECT_EQ(r.fallo, FalloLectura::Incompatible) << caso.bytes;
    EXPECT_EQ(r.detalle, caso.detalle) << caso.bytes;
  }
  // The extremes of the field are numbers like any other: the file is then
  // judged by what they say.
  const ResultadoLectura r = Leer("VARDES-VO.00E -2147483648 6 2" + resto, Scratch());
  EXPECT_EQ(r.detalle, "rejilla semanal fuera de rango");
}

TEST(ArchivoDatos, FileCutAnywhereIsRefusedExceptBeforeTheCommentBlock) {
  const std::string g = GoldenO();
  const std::size_t comentarios = g.size() - 4 * 308;
  for (std::size_t corte = 0; corte < g.size(); corte += (corte < 200 ? 1 : 61)) {
    ResultadoLectura r = Leer(g.substr(0, corte), Scratch());
    if (corte == comentarios)
      EXPECT_TRUE(r.ok()) << corte;
    else
      EXPECT_FALSE(r.ok()) << corte;
  }
}

// The last block may be missing as a whole (the ".KOM" file gives the
// comments then), but a file that ends inside it has lost comments: refused,
// naming the block.
TEST(ArchivoDatos, FileEndingInsideTheCommentBlockIsRefused) {
  const std::string g = GoldenO();
  const std::size_t inicio = g.size() - 4 * 308;
  const std::string kom = std::string(14, 'h') + Registro(316).str(0, "P").str(1, "BEA").str(6, "del KOM").bytes();
  struct Caso {
    const char* que;
    std::size_t longitud;
    bool ok;
  } casos[] = {
      {"whole file", g.size(), true},
      {"ends before the block", inicio, true},
      {"one byte of the block", inicio + 1, false},
      {"one whole record", inicio + 308, false},
      {"inside the third record", inicio + 2 * 308 + 150, false},
      {"one byte short", g.size() - 1, false},
  };
  for (const auto& caso : casos) {
    Modelo& m = Scratch();
    const ResultadoLectura r = Leer(g.substr(0, caso.longitud), m, &kom);
    EXPECT_EQ(r.ok(), caso.ok) << caso.que << ": " << r.detalle;
    if (caso.ok) continue;
    EXPECT_EQ(r.fallo, FalloLectura::Incompatible) << caso.que;
    EXPECT_EQ(r.detalle, "archivo truncado en comentarios de grupos, profesores y aulas") << caso.que;
  }
  // Before the block, the ".KOM" comments stand.
  Modelo& m = Scratch();
  ASSERT_TRUE(Leer(g.substr(0, inicio), m, &kom).ok());
  EXPECT_STREQ(m.ListaComentarios[0].Texto, "del KOM");
}

TEST(ArchivoDatos, SignatureCaseAndLaterLetters) {
  struct {
    const char* firma;
    bool ok;
  } casos[] = {{"VARDES-VO.00E", true}, {"vardes-vO.00E", true}, {"Vardes-VP.01", true},
               {"VARDES-VZ", true},     {"VARDES-V", false},     {"VARDEZ-VO.00E", false}};
  for (auto caso : casos) {
    ResultadoLectura r =
        Leer(CabeceraCon({5, 6, 2, 1, 2, 1, 2, 1, 2, 1, 0, 0, 0, 0, 0, 0, 5, 2, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0},
                         caso.firma),
             Scratch());
    EXPECT_EQ(r.ok(), caso.ok) << caso.firma << " " << r.detalle;
    if (caso.ok) {
      EXPECT_STREQ(Scratch().FirmaDatos, caso.firma);
    }
  }
}

// Reads the golden file with its sessions replaced.
ResultadoLectura LeerConSesiones(Modelo& m, const std::vector<std::string>& sesiones,
                                 const std::string& cuadroAula = "22") {
  std::string g = GoldenO();
  const std::size_t ses = InicioSesionesGolden();
  const std::size_t aula = prueba::LongitudCabeceraGolden() + 2 * 124 + 3 * 524;
  std::string cuadro(280, '.');
  cuadro.replace(0, cuadroAula.size(), cuadroAula);
  g.replace(aula + 230, 280, cuadro);
  std::string nuevas;
  for (const auto& s : sesiones) nuevas += s;
  g = g.substr(0, ses) + nuevas + g.substr(ses + 300);
  // UltimaSesion in the header.
  std::string cab = prueba::Cabecera(
      "VARDES-VO.00E",
      {5, 6, 2, 1, 2, 1, 2, 1, static_cast<int>(sesiones.size()) - 1, 1, 0, 0, 0, 0, 0, 0, 5, 2, 0, 0, 0, 0,
       0, 0, 1, 0, 1, 0, 0, 0});
  g = cab + g.substr(prueba::LongitudCabeceraGolden());
  return Leer(g, m);
}

TEST(ArchivoDatos, SessionsOutsideTheWeekStayUnplaced) {
  using prueba::SesionO;
  Modelo& m = Scratch();
  ResultadoLectura r = LeerConSesiones(m, {SesionO(0, 0, 0, 0, 0, 0, 0, 60, 2).bytes(),      // starts at the week's end
                                           SesionO(1, 1, 0, 1, VACIO, 1, 0, 59, 2).bytes(),  // runs past it
                                           SesionO(1, 1, 0, 1, VACIO, 2, 0, 58, 2).bytes(),  // last hour: placed
                                           SesionO(1, 1, 0, 1, VACIO, 3, 0, -7, 2).bytes()});
  ASSERT_TRUE(r.ok()) << r.detalle;
  EXPECT_EQ(m.ListaSesiones[0].Inicio, -1);
  EXPECT_EQ(m.ListaSesiones[1].Inicio, -1);
  EXPECT_EQ(m.ListaSesiones[2].Inicio, 58);
  EXPECT_EQ(m.ListaSesiones[3].Inicio, -1);
  EXPECT_EQ(m.ListaGrupos[0].Ocupacion[59], 2);
  EXPECT_EQ(m.ListaGrupos[0].Ocupacion[60], -1);
}

TEST(ArchivoDatos, RoomLayersAndRingsOnLoad) {
  using prueba::SesionO;
  Modelo& m = Scratch();
  // Room of capacity 1 on cells 0-1 holding more rings than that, as a data
  // set keeps them when the room's cell was made smaller or forbidden after
  // they were placed: each stays, on a layer of its own (a ring's members
  // share one layer), until the room's ten layers are full; the ring that
  // then finds none is removed whole.
  std::vector<std::string> sesiones = {SesionO(0, 0, 0, 0, 0, 1, 0, 0, 2).bytes(),  // ring {0, 1}
                                       SesionO(0, 0, 0, 0, 0, 0, 0, 0, 2).bytes()};
  for (int k = 2; k <= 10; ++k) sesiones.push_back(SesionO(k % 2, k % 2, VACIO, VACIO, 0, k, 0, 0, 2).bytes());
  sesiones.push_back(SesionO(1, 1, VACIO, 1, 0, 12, 0, 0, 2).bytes());  // ring {11, 12}
  sesiones.push_back(SesionO(1, 1, VACIO, 1, VACIO, 11, 0, 6, 2).bytes());
  ResultadoLectura r = LeerConSesiones(m, sesiones, "..");
  ASSERT_TRUE(r.ok()) << r.detalle;
  EXPECT_EQ(m.ListaSesiones[0].Inicio, 0);
  EXPECT_EQ(m.ListaSesiones[1].Inicio, 0);
  EXPECT_EQ(m.ListaAulas[0].Ocupacion[0], 0);
  for (int k = 2; k <= 10; ++k) {
    EXPECT_EQ(m.ListaSesiones[k].Inicio, 0) << k;
    EXPECT_EQ(m.ListaAulas[0].Ocupacion[(k - 1) * MAX_CELDAS], k) << k;
  }
  EXPECT_EQ(m.ListaSesiones[11].Inicio, -1);
  EXPECT_EQ(m.ListaSesiones[12].Inicio, -1);
  EXPECT_EQ(m.ListaProfes[1].Ocupacion[6], -1);
  EXPECT_EQ(m.ListaProfes[1].Ocupacion[0], -1);
  EXPECT_EQ(m.SolucionModificada, 0);
}

// A fixed session stands on the timetable: one the file keeps unplaced (an
// older save left it so) or outside the week reads as not fixed, so that a
// run may place it; one placed keeps its mark, on a room cell forbidden
// since it was placed too.
TEST(ArchivoDatos, FixedSessionsOffTheTimetableReadAsNotFixed) {
  using prueba::SesionO;
  Modelo& m = Scratch();
  ResultadoLectura r =
      LeerConSesiones(m,
                      {SesionO(0, 0, 0, 0, 0, 1, MARCA_FIJA, 0, 2).bytes(),  // ring {0, 1}, placed
                       SesionO(0, 0, 0, 0, 0, 0, MARCA_FIJA, 0, 2).bytes(),
                       SesionO(1, 1, VACIO, 1, 0, 3, MARCA_FIJA, 60, 2).bytes(),  // ring {2, 3}: past the week
                       SesionO(1, 1, VACIO, 1, VACIO, 2, MARCA_FIJA, 66, 2).bytes(),
                       SesionO(1, 1, VACIO, 1, VACIO, 4, MARCA_FIJA, -1, 2).bytes()},  // unplaced
                      "zz");
  ASSERT_TRUE(r.ok()) << r.detalle;
  for (int s : {0, 1}) {
    EXPECT_EQ(m.ListaSesiones[s].Marcas, MARCA_FIJA) << s;
    EXPECT_EQ(m.ListaSesiones[s].Inicio, 0) << s;
  }
  for (int s : {2, 3, 4}) {
    EXPECT_EQ(m.ListaSesiones[s].Inicio, -1) << s;
    EXPECT_EQ(m.ListaSesiones[s].Marcas & MARCA_FIJA, 0) << s;
  }
}

TEST(ArchivoDatos, HalfHourSessionSwitchesHalfHoursOn) {
  using prueba::SesionO;
  Modelo& m = Scratch();
  ASSERT_TRUE(LeerConSesiones(m, {SesionO(0, 0, 0, 0, 0, 0, 0, 3, 1).bytes()}).ok());
  EXPECT_EQ(m.MediasHoras, 1);
  EXPECT_EQ(m.ListaGrupos[0].Ocupacion[3], 0);
}

// A teacher's department is as wide as every table that holds it (40
// characters; the file's field holds more): a longer one read from a file
// is fitted to that width, two that share their first 40 characters kept
// apart, each named; a department only planning lines name stays listed,
// so that its lines can be seen.
TEST(ArchivoDatos, DepartmentsFitTheirTablesApartAndPlanningOnesStayListed) {
  Modelo& m = Scratch();
  ASSERT_TRUE(Leer(GoldenO(), m).ok());
  const std::string base = "Departamento de Ciencias Naturales y Experimentales";
  text::copyToField(m.ListaProfes[0].Depart, base + " A");
  text::copyToField(m.ListaProfes[1].Depart, base + " B");
  TAsigDepart& l = m.ListaAsigDepart[0];
  l.Id = 0;
  l.Marca = 1;
  l.IndNomAsg = VACIO;
  std::fill(std::begin(l.IndProfes), std::end(l.IndProfes), VACIO);
  text::copyToField(l.Depart, text::utf8ToCp1252("Música"));
  text::copyToField(l.Asig, "MUS");
  m.NumAsigDepart = 1;
  const std::string bytes = Escribir(m);
  ResultadoLectura r = Leer(bytes, m);
  ASSERT_TRUE(r.ok()) << r.detalle;
  const std::string a = base.substr(0, 40), b = base.substr(0, 39) + "1";
  EXPECT_EQ(std::string(text::fieldView(m.ListaProfes[0].Depart)), a);
  EXPECT_EQ(std::string(text::fieldView(m.ListaProfes[1].Depart)), b);
  EXPECT_EQ(r.departamentos, (std::vector<std::string>{a, b, text::utf8ToCp1252("Música")}));
  EXPECT_EQ(r.departamentosAcortados,
            (std::vector<std::string>{"«" + base + " A» → «" + a + "»", "«" + base + " B» → «" + b + "»"}));
}

TEST(ArchivoDatos, LoadingTidiesEntitiesAndLines) {
  Modelo& m = Scratch();
  ASSERT_TRUE(Leer(GoldenO(), m).ok());
  text::copyToField(m.ListaProfes[1].Depart, "   ");
  m.ListaProfes[0].Cuadro[0] = '3';
  m.ListaProfes[0].Cuadro[1] = '?';
  m.ListaProfes[0].Cuadro[100] = 'k';  // beyond the week: untouched
  m.ListaAulas[0].Cuadro[5] = '0';
  m.ListaGrupos[0].Cuadro[7] = 'o';
  text::copyToField(m.ListaAsig[1].Aula[0], "A1");
  text::copyToField(m.ListaAsig[1].Aula[3], "B2");
  m.NumAsig = 4;
  // A line with neither subject nor anything else typed is a free slot; one
  // without subject that names a group, teacher or hours was typed so.
  m.ListaAsig[2] = m.ListaAsig[0];
  m.ListaAsig[2].Id = 2;
  for (char* campo : {m.ListaAsig[2].Asig, m.ListaAsig[2].Grup, m.ListaAsig[2].Prof, m.ListaAsig[2].NHoras,
                      m.ListaAsig[2].Sesi, m.ListaAsig[2].Aula[0]})
    campo[0] = 0;
  m.ListaAsig[3] = m.ListaAsig[0];
  m.ListaAsig[3].Id = 3;
  m.ListaAsig[3].Asig[0] = 0;
  const TAsig sinAsignatura = m.ListaAsig[3];
  std::string bytes = Escribir(m);
  ResultadoLectura r = Leer(bytes, m);
  ASSERT_TRUE(r.ok()) << r.detalle;
  EXPECT_STREQ(m.ListaProfes[1].Depart, "-");
  EXPECT_EQ(r.departamentos, (std::vector<std::string>{"Ciencias", "-"}));
  EXPECT_EQ(m.ListaProfes[0].Cuadro[0], '.');
  EXPECT_EQ(m.ListaProfes[0].Cuadro[1], '.');
  EXPECT_EQ(m.ListaProfes[0].Cuadro[100], 'k');
  EXPECT_EQ(m.ListaAulas[0].Cuadro[5], '0');
  EXPECT_EQ(m.ListaGrupos[0].Cuadro[7], 'o');
  EXPECT_EQ(m.ListaAsig[1].IndAula, VARIOS);
  EXPECT_EQ(m.AulaIndet, 1);
  EXPECT_EQ(m.ListaAsig[2].Id, VACIO);
  EXPECT_EQ(m.ListaAsig[2].NCon, VACIO);
  EXPECT_EQ(m.ListaAsig[2].Cuadro[0], '.');
  EXPECT_EQ(m.ListaAsig[3].Id, 3);
  EXPECT_EQ(text::fieldView(m.ListaAsig[3].Grup), text::fieldView(sinAsignatura.Grup));
  EXPECT_EQ(text::fieldView(m.ListaAsig[3].Prof), text::fieldView(sinAsignatura.Prof));
  EXPECT_EQ(text::fieldView(m.ListaAsig[3].NHoras), text::fieldView(sinAsignatura.NHoras));
  EXPECT_EQ(m.ListaAsig[3].IndNomAsg, VACIO);
}

TEST(ArchivoDatos, ChosenTeachersAreCountedOnLoad) {
  Modelo& m = Scratch();
  ASSERT_TRUE(Leer(GoldenO(), m).ok());
  // MAT of 1A with an indeterminate teacher; its placed session took ANA.
  text::copyToField(m.ListaAsig[0].Prof, "*");
  m.ListaAsig[0].IndProfe = VARIOS;
  m.ListaSesiones[0].IndProfe = VARIOS;
  m.ListaSesiones[0].IndProfeElegido = 0;
  m.ListaAsigProf[0].NGrUsados[0] = 7;  // a stale count is not kept
  std::string bytes = Escribir(m);
  auto otro = Nuevo();
  ASSERT_TRUE(Leer(bytes, *otro).ok());
  EXPECT_EQ(otro->ListaAsigProf[0].NGrUsados[0], 1);
  EXPECT_EQ(otro->ListaSesiones[0].IndAsigProf, 0);
  EXPECT_EQ(otro->ListaProfes[0].Ocupacion[0], 0);
}

TEST(ArchivoDatos, KomFileFillsCommentsWhenTheBlockIsMissing) {
  std::string g = GoldenO();
  g.resize(g.size() - 4 * 308);
  std::string kom(14, 'h');
  kom += Registro(316).str(0, "P").str(1, "BEA").str(6, "Tutora de 1A").bytes();
  kom += Registro(316).str(0, "A").str(1, "A1").str(6, std::string(310, 'z')).bytes();
  kom += Registro(316).str(0, "Q").str(1, "ANA").str(6, "no").bytes();
  EXPECT_TRUE(prueba::FixtureIgual("dat/actual_O_kom.dat", g + "\n--KOM--\n" + kom));
  Modelo& m = Scratch();
  ResultadoLectura r = Leer(g, m, &kom);
  ASSERT_TRUE(r.ok()) << r.detalle;
  EXPECT_EQ(m.ListaComentarios[0].Tipo, 'P');
  EXPECT_EQ(m.ListaComentarios[0].IdRecurso, 1);
  EXPECT_STREQ(m.ListaComentarios[0].Texto, "Tutora de 1A");
  EXPECT_EQ(m.ListaComentarios[1].IdRecurso, 0);
  EXPECT_EQ(std::strlen(m.ListaComentarios[1].Texto), 299u);
  EXPECT_EQ(m.ListaComentarios[2].IdRecurso, VACIO);
  // With the block present, the block wins.
  ASSERT_TRUE(Leer(GoldenO(), m, &kom).ok());
  EXPECT_STREQ(m.ListaComentarios[0].Texto, "Jefa de estudios");
}

TEST(ArchivoDatos, FileOnDiskIsReplacedOnlyWhenWritten) {
  test::TempDir dir;
  Modelo& m = Scratch();
  ASSERT_TRUE(Leer(GoldenO(), m).ok());
  ASSERT_TRUE(EscribirArchivoDatos(m, dir / "A.DAT"));
  EXPECT_EQ(test::readFileBytes(dir / "A.DAT"), GoldenO());
  // A model that cannot be written leaves the file as it was.
  m.NumAsig = MaxAsig + 1;
  std::string error;
  EXPECT_FALSE(EscribirArchivoDatos(m, dir / "A.DAT", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(test::readFileBytes(dir / "A.DAT"), GoldenO());
  m.NumAsig = 2;
  // A folder that does not exist.
  EXPECT_FALSE(EscribirArchivoDatos(m, dir / "no" / "A.DAT"));
  // Reading it back through the file reader with its ".KOM" beside it.
  test::writeFileBytes(dir / "a.kom", std::string(14, ' '));
  auto otro = Nuevo();
  EXPECT_TRUE(LeerArchivoDatos(dir / "A.DAT", *otro).ok());
  EXPECT_EQ(RutaComentariosKom(dir / "A.DAT"), dir / "a.kom");
  EXPECT_EQ(LeerArchivoDatos(dir / "B.DAT", *otro).fallo, FalloLectura::NoAbre);
}

// A large file of another kind is refused on its header: its bytes are not
// read into memory first.
TEST(ArchivoDatos, LargeForeignFileIsRefusedOnItsHeader) {
  test::TempDir dir;
  const std::filesystem::path p = dir / "grande.DAT";
  test::writeFileBytes(p, "PK\x03\x04 no es un archivo de datos");
  std::filesystem::resize_file(p, std::uintmax_t{8} << 20);  // sparse: 8 MB of zeros after the header
  std::string datos;
  const ResultadoLectura r = LeerBytesArchivoDatos(p, datos);
  EXPECT_EQ(r.fallo, FalloLectura::Incompatible);
  EXPECT_TRUE(datos.empty());
  // A data set is still read whole.
  test::writeFileBytes(dir / "A.DAT", GoldenO());
  EXPECT_TRUE(LeerBytesArchivoDatos(dir / "A.DAT", datos).ok());
  EXPECT_EQ(datos, GoldenO());
}

// A sound header with a tail longer than any data set of its counts can be:
// refused on the file's size, before its bytes are read. A short tail past
// the blocks is no matter.
TEST(ArchivoDatos, TailBeyondWhatTheHeaderCountsHoldIsRefusedUnread) {
  test::TempDir dir;
  const std::filesystem::path p = dir / "COLA.DAT";
  const struct {
    std::uintmax_t cola;
    bool ok;
  } casos[] = {{std::uintmax_t{600} << 20, false}, {4096, true}};
  for (const auto& c : casos) {
    test::writeFileBytes(p, GoldenO());
    std::filesystem::resize_file(p, GoldenO().size() + c.cola);  // sparse
    std::string datos;
    const ResultadoLectura r = LeerBytesArchivoDatos(p, datos);
    EXPECT_EQ(r.ok(), c.ok) << c.cola;
    if (c.ok) continue;
    EXPECT_EQ(r.fallo, FalloLectura::Incompatible);
    EXPECT_NE(r.detalle.find("que puede ocupar un archivo de datos con lo que dice su cabecera"), std::string::npos)
        << r.detalle;
    EXPECT_TRUE(datos.empty());
    auto m = Nuevo();
    EXPECT_EQ(LeerArchivoDatos(p, *m).fallo, FalloLectura::Incompatible);
  }
}

}  // namespace
}  // namespace vardes
