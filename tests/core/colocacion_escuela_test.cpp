// The synthetic school: the same seed gives the same school, and its made-up
// timetable places every ring with grids that agree with the sessions.
// Built only when the test links the bench support library.
#ifdef VARDES_ESCUELA_SINTETICA
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "core/archivo_datos.h"
#include "core/colocacion.h"
#include "modelo_prueba.h"
#include "testing/synthetic_school.h"

using namespace vardes;
using namespace vardes::prueba;

namespace {

sintetica::OpcionesEscuela Pequena(uint32_t semilla) {
  sintetica::OpcionesEscuela o;
  o.Grupos = 12;
  o.Profes = 20;
  o.Aulas = 12;
  o.Semilla = semilla;
  return o;
}

bool MismoContenido(const Modelo& a, const Modelo& b) {
  auto igual = [](const auto* x, const auto* y, int n, std::size_t tam) {
    return std::memcmp(x, y, static_cast<std::size_t>(n) * tam) == 0;
  };
  if (a.NumAsig != b.NumAsig || a.UltimaSesion != b.UltimaSesion) return false;
  for (int i = 0; i < a.NumAsig; ++i) {
    const TAsig &x = a.ListaAsig[i], &y = b.ListaAsig[i];
    if (std::strcmp(x.Asig, y.Asig) || std::strcmp(x.Grup, y.Grup) || std::strcmp(x.Prof, y.Prof) ||
        std::strcmp(x.Sesi, y.Sesi) || std::strcmp(x.NHoras, y.NHoras) || x.NCon != y.NCon)
      return false;
  }
  for (int i = 0; i <= a.UltimaSesion; ++i) {
    const TSesion &x = a.ListaSesiones[i], &y = b.ListaSesiones[i];
    if (x.IndAsig != y.IndAsig || x.Siguiente != y.Siguiente || x.Inicio != y.Inicio || x.PosBloque != y.PosBloque)
      return false;
  }
  for (int p = 0; p < a.NumProfes; ++p)
    if (!igual(a.ListaProfes[p].Cuadro, b.ListaProfes[p].Cuadro, 1, MAX_CELDAS)) return false;
  return true;
}

TEST(EscuelaSintetica, SameSeedSameSchool) {
  auto a = NuevoModelo(), b = NuevoModelo();
  const sintetica::Escuela ea = sintetica::ConstruirEscuela(*a, Pequena(5));
  const sintetica::Escuela eb = sintetica::ConstruirEscuela(*b, Pequena(5));
  EXPECT_GT(ea.Sesiones, 0);
  EXPECT_EQ(ea.Anillos, eb.Anillos);
  EXPECT_EQ(ea.Inicios, eb.Inicios);
  EXPECT_TRUE(MismoContenido(*a, *b));
  sintetica::ConstruirEscuela(*b, Pequena(6));
  EXPECT_FALSE(MismoContenido(*a, *b));
}

TEST(EscuelaSintetica, CompleteTimetablePlacesEveryRingConsistently) {
  for (uint32_t semilla : {1u, 2u, 3u}) {
    auto m = NuevoModelo();
    sintetica::OpcionesEscuela o = Pequena(semilla);
    o.HorarioCompleto = true;
    const sintetica::Escuela e = sintetica::ConstruirEscuela(*m, o);
    EXPECT_EQ(e.Sesiones, 12 * 25);
    EXPECT_EQ(e.Colocados, static_cast<int>(e.Anillos.size()));
    EXPECT_TRUE(RejillasCoherentes(*m));
    // Rings are stacked at consecutive indices and cover every session.
    int cubiertas = 0;
    for (std::size_t r = 0; r < e.Anillos.size(); ++r) {
      const int primera = e.Anillos[r];
      const int ultima = m->ListaSesiones[primera].Siguiente;
      EXPECT_GE(ultima, primera);
      cubiertas += ultima - primera + 1;
      EXPECT_EQ(MismoBloque(*m, primera, ultima), 1);
      EXPECT_EQ(PrimeraDelBloque(*m, primera), primera);
      EXPECT_EQ(m->ListaSesiones[primera].Inicio, e.Inicios[r]);
    }
    EXPECT_EQ(cubiertas, e.Sesiones);
  }
}

TEST(EscuelaSintetica, TeachersCellsLeftFreeCarryTheForbiddenCodes) {
  auto m = NuevoModelo();
  sintetica::OpcionesEscuela o = Pequena(9);
  o.Prohibidas = 0.5;
  o.HorarioCompleto = true;
  sintetica::ConstruirEscuela(*m, o);
  int prohibidas = 0;
  for (int p = 0; p < m->NumProfes; ++p)
    for (int c = 0; c < m->CeldasSemana(); ++c) {
      if (m->ListaProfes[p].Cuadro[c] != 'x') continue;
      ++prohibidas;
      EXPECT_EQ(m->ListaProfes[p].Ocupacion[c], -1);
    }
  EXPECT_GT(prohibidas, 0);
}

// A school shaped unlike the defaults, as the windows are looked at on: six
// days of nine periods, ten-character accented codes and real names on a
// school larger than the names provided. Every code is whole, unique in its
// kind and the one the lines carry; the made-up timetable still fits.
TEST(EscuelaSintetica, LongCodesAreWholeUniqueAndCarriedByTheLines) {
  auto m = NuevoModelo();
  sintetica::OpcionesEscuela o;
  o.Grupos = 40;
  o.Profes = 60;
  o.Aulas = 44;
  o.Dias = 6;
  o.Horas = 9;
  o.Recreo = 3;
  o.CodigosLargos = true;
  o.NombresReales = true;
  o.HorarioCompleto = true;
  const sintetica::Escuela e = sintetica::ConstruirEscuela(*m, o);
  EXPECT_EQ(e.Colocados, static_cast<int>(e.Anillos.size()));
  EXPECT_TRUE(RejillasCoherentes(*m));
  auto codigos = [](const auto& lista, int n, const char* clase) {
    std::set<std::string> r;
    int acentuados = 0;
    for (int i = 0; i < n; ++i) {
      const std::string c = lista[i].Abrev;
      EXPECT_EQ(c.size(), 10u) << clase << " " << c;
      acentuados += std::any_of(c.begin(), c.end(), [](char x) { return static_cast<unsigned char>(x) >= 0x80; });
      EXPECT_TRUE(r.insert(c).second) << clase << " repeated " << c;
    }
    EXPECT_GT(acentuados, 0) << clase;
    return r;
  };
  const auto materias = codigos(m->ListaNomAsg, m->NumNomAsg, "subject");
  const auto grupos = codigos(m->ListaGrupos, m->NumGrupos, "group");
  const auto profes = codigos(m->ListaProfes, m->NumProfes, "teacher");
  const auto aulas = codigos(m->ListaAulas, m->NumAulas, "room");
  ASSERT_GT(m->NumAsig, 0);
  for (int i = 0; i < m->NumAsig; ++i) {
    const TAsig& a = m->ListaAsig[i];
    EXPECT_TRUE(materias.count(a.Asig)) << a.Asig;
    EXPECT_TRUE(grupos.count(a.Grup)) << a.Grup;
    EXPECT_TRUE(!*a.Prof || profes.count(a.Prof)) << a.Prof;
    EXPECT_TRUE(!*a.Aula[0] || aulas.count(a.Aula[0])) << a.Aula[0];
  }
}

}  // namespace
// Reading a data set clears only what the model may hold: a large placed
// school read first, then a smaller one, leaves the model as the smaller one
// alone leaves a fresh model, every grid cell to the capacity included.
TEST(EscuelaSintetica, ASmallerDataSetReadAfterALargerOneKeepsNothingOfIt) {
  auto bytesDe = [](const sintetica::OpcionesEscuela& o) {
    auto mp = NuevoModelo();
    sintetica::ConstruirEscuela(*mp, o);
    std::string bytes;
    EXPECT_TRUE(SerializarDatos(*mp, bytes));
    return bytes;
  };
  sintetica::OpcionesEscuela grande;
  grande.Grupos = 60;
  grande.Profes = 90;
  grande.Aulas = 60;
  grande.HorarioCompleto = true;
  sintetica::OpcionesEscuela pequena = Pequena(3);
  pequena.HorarioCompleto = true;
  const std::string primero = bytesDe(grande), segundo = bytesDe(pequena);

  auto dos = NuevoModelo();
  auto uno = NuevoModelo();
  ASSERT_TRUE(LeerDatosBytes(primero, nullptr, *dos).ok());
  ASSERT_GT(dos->NumGrupos, 12);
  ASSERT_TRUE(LeerDatosBytes(segundo, nullptr, *dos).ok());
  ASSERT_TRUE(LeerDatosBytes(segundo, nullptr, *uno).ok());
  std::string a, b;
  ASSERT_TRUE(SerializarDatos(*uno, a));
  ASSERT_TRUE(SerializarDatos(*dos, b));
  EXPECT_EQ(a, b);
  EXPECT_TRUE(prueba::TodasLasCeldas(*uno) == prueba::TodasLasCeldas(*dos));
  for (int i = 0; i < MaxSesiones; ++i) {
    const TSesion &x = uno->ListaSesiones[i], &y = dos->ListaSesiones[i];
    ASSERT_TRUE(x.IndAsig == y.IndAsig && x.Inicio == y.Inicio && x.Siguiente == y.Siguiente &&
                x.IndGrupo == y.IndGrupo && x.Duracion == y.Duracion)
        << "session " << i;
  }
  EXPECT_TRUE(MismoContenido(*uno, *dos));
}

#endif
