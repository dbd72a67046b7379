// The check with no exemptions a step of the user is judged by: a line whose
// data the step did not change keeps its cells; a session that leaves is
// named by the step's messages; a break of a rule the data state is named;
// the signature of the data set does not change when the sessions are built
// again from the same data. On a small placed school: a block of two hours
// and two single hours.
#include "core/revision.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "claves_prueba.h"
#include "core/colocacion.h"
#include "core/incumplimientos.h"
#include "core/regenerar.h"

using namespace vardes;
using namespace vardes::prueba;

namespace {

const std::vector<std::string> kDias = {"Lunes", "Martes", "Miércoles", "Jueves", "Viernes"};

// MAT G1 T1 R1 "2" on Monday 1-2; LEN G2 T2 R2 "11" on Tuesday 1 and
// Wednesday 1.
std::unique_ptr<Modelo> Escuela() {
  auto m = ModeloBase(2, 2, 2, 5, 6);
  for (int i = 0; i < m->NumProfes; ++i) m->ListaProfes[i].MaxHDia = 5;
  DatosLinea mat;
  mat.grup = "G1";
  mat.prof = "T1";
  mat.aula = "R1";
  mat.sesi = "2";
  mat.nhoras = "2";
  NuevaLinea(*m, mat);
  DatosLinea len;
  len.asig = "LEN";
  len.grup = "G2";
  len.prof = "T2";
  len.aula = "R2";
  len.sesi = "11";
  len.nhoras = "2";
  NuevaLinea(*m, len);
  Preparacion p;
  TrabajoNumeracion t;
  EXPECT_EQ(Preparar(*m, p, t), 1);
  int martes = 0;  // LEN on Tuesday and Wednesday, first hour
  for (int i = 0; i <= m->UltimaSesion; ++i) {
    if (PrimeraDelBloque(*m, i) != i || !SesionReal(m->ListaSesiones[i])) continue;
    const int celda = m->ListaSesiones[i].IndAsig == 0 ? 0 : m->CeldasDia() * (1 + martes++);
    EXPECT_EQ(PonerSesion(*m, i, celda), 1);
  }
  m->HaySolucion = 1;
  return m;
}

int Colocada(const Modelo& m, int linea) {
  for (int i = 0; i <= m.UltimaSesion; ++i)
    if (m.ListaSesiones[i].IndAsig == linea && m.ListaSesiones[i].Inicio >= 0) return i;
  return -1;
}

std::vector<FaltaRevision> Faltas(const std::vector<HallazgoRevision>& h) {
  std::vector<FaltaRevision> v;
  for (const auto& x : h) v.push_back(x.falta);
  return v;
}

TEST(RevisionPaso, NadaCambiadoNadaHallado) {
  auto m = Escuela();
  const FotoRevision antes = FotografiarRevision(*m, kDias);
  PasoRevisado p;
  p.dias = kDias;
  EXPECT_EQ(TextoRevision(RevisarPaso(*m, antes, p)), "");
  for (const Ruptura& r : Rupturas(*m, kDias)) ADD_FAILURE() << r.texto;
}

// A session off the timetable: a finding when the line's data did not change
// and nothing else did, or when no message names it; named, after a change of
// other data, it may go.
struct CasoQuitada {
  const char* nombre;
  bool otrosDatos;
  const char* mensaje;
  std::vector<FaltaRevision> esperadas;
};

class QuitadaEnUnPaso : public ::testing::TestWithParam<CasoQuitada> {};

TEST_P(QuitadaEnUnPaso, SeJuzga) {
  auto m = Escuela();
  const FotoRevision antes = FotografiarRevision(*m, kDias);
  if (GetParam().otrosDatos) m->ListaProfes[1].MaxHDia = 1;
  QuitarSesion(*m, Colocada(*m, 1));
  PasoRevisado p;
  p.dias = kDias;
  p.mensajes = GetParam().mensaje;
  EXPECT_EQ(Faltas(RevisarPaso(*m, antes, p)), GetParam().esperadas) << TextoRevision(RevisarPaso(*m, antes, p));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, QuitadaEnUnPaso,
    ::testing::Values(
        CasoQuitada{"SoloLineas", false, "", {FaltaRevision::LineaQuieta}},
        CasoQuitada{"SoloLineasConAviso", false, "  LEN G2 T2: Martes (1.0)\n", {FaltaRevision::LineaQuieta}},
        CasoQuitada{"OtrosDatosSinAviso", true, "", {FaltaRevision::QuitadaSinAviso}},
        CasoQuitada{"OtrosDatosOtraCelda", true, "  LEN G2 T2: Martes (2.0)\n", {FaltaRevision::QuitadaSinAviso}},
        CasoQuitada{"OtrosDatosConAviso", true, "  LEN G2 T2: Martes (1.0)\n", {}}),
    [](const ::testing::TestParamInfo<CasoQuitada>& i) { return std::string(i.param.nombre); });

// A cut put inside the block: the break is found, and passes when a message
// names it.
TEST(RevisionPaso, ElCorteQueCruzaUnBloqueSeNombra) {
  auto m = Escuela();
  const FotoRevision antes = FotografiarRevision(*m, kDias);
  m->Cortes[0] = 1;
  const std::vector<Ruptura> r = Rupturas(*m, kDias);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].regla, ReglaAbsoluta::Corte);
  EXPECT_EQ(r[0].texto, "MAT G1 T1, Lunes (1.0): cruza el corte del día");
  PasoRevisado p;
  p.dias = kDias;
  EXPECT_EQ(Faltas(RevisarPaso(*m, antes, p)), std::vector<FaltaRevision>{FaltaRevision::ReglaIncumplida});
  p.mensajes = "MAT G1 T1, Lunes (1.0): cruza el corte\n";
  EXPECT_EQ(TextoRevision(RevisarPaso(*m, antes, p)), "");
}

// A line edited to another subject's code leaves it twice on one group's day.
TEST(RevisionPaso, LaMismaAsignaturaDosVecesAlDia) {
  auto m = Escuela();
  // A session of LEN taken off, made MAT of G1 and put on Monday, where MAT
  // stands: two blocks of one subject.
  QuitarSesion(*m, Colocada(*m, 1));
  EXPECT_TRUE(Rupturas(*m).empty());
  text::copyToField(m->ListaAsig[1].Asig, "MAT");
  text::copyToField(m->ListaAsig[1].Grup, "G1");
  for (int i = 0; i <= m->UltimaSesion; ++i)
    if (m->ListaSesiones[i].IndAsig == 1) {
      m->ListaSesiones[i].IndGrupo = 0;
      m->ListaSesiones[i].IndNomAsg = 0;
    }
  int len = -1;
  for (int i = m->UltimaSesion; i >= 0; --i)
    if (m->ListaSesiones[i].IndAsig == 1 && m->ListaSesiones[i].Inicio < 0) len = i;
  ASSERT_GE(len, 0);
  // Monday, third hour.
  ASSERT_EQ(PonerSesion(*m, len, 4), 1);
  std::vector<ReglaAbsoluta> reglas;
  for (const Ruptura& r : Rupturas(*m)) reglas.push_back(r.regla);
  EXPECT_EQ(reglas, (std::vector<ReglaAbsoluta>{ReglaAbsoluta::MateriaRepetida, ReglaAbsoluta::MateriaRepetida}));
  // Of kind "B", the lines may have it; a "B" block beside one of another
  // kind breaks it, both blocks, as the list of breaches says.
  m->ListaAsig[0].Tipo = m->ListaAsig[1].Tipo = 'B';
  EXPECT_TRUE(Rupturas(*m).empty());
  m->ListaAsig[1].Tipo = 0;
  EXPECT_EQ(Rupturas(*m).size(), 2u);
  m->ListaAsig[0].Tipo = 'B';
  for (int i = 0; i <= m->UltimaSesion; ++i)
    if (m->ListaSesiones[i].IndAsig <= 1) m->ListaSesiones[i].Tipo = m->ListaAsig[m->ListaSesiones[i].IndAsig].Tipo;
  int repetidas = 0;
  for (const Incumplimiento& b : Incumplimientos(*m)) repetidas += b.Regla == ReglaIncumplida::MateriaRepetida;
  EXPECT_EQ(repetidas, 2);
  m->ListaAsig[0].Tipo = m->ListaAsig[1].Tipo = 'B';
  // Lines left with no subject ("-", their subject name deleted) have none
  // to repeat: neither the check nor the list of breaches names them.
  m->ListaAsig[0].Tipo = m->ListaAsig[1].Tipo = 0;
  ASSERT_EQ(Rupturas(*m).size(), 2u);
  for (int l : {0, 1}) {
    text::copyToField(m->ListaAsig[l].Asig, "-");
    m->ListaAsig[l].IndNomAsg = VACIO;
  }
  for (int i = 0; i <= m->UltimaSesion; ++i)
    if (m->ListaSesiones[i].IndAsig <= 1) m->ListaSesiones[i].IndNomAsg = VACIO;
  EXPECT_TRUE(Rupturas(*m).empty());
  for (const Incumplimiento& b : Incumplimientos(*m)) EXPECT_NE(b.Regla, ReglaIncumplida::MateriaRepetida);
}

// A session of LEN (G2 T2 R2) reassigned to G1, T1 and R1, then one of those
// records deleted: the deletion empties that record from the sessions that
// name it (an empty group, teacher or room is the line's own) and takes them
// off the timetable; what else the user reassigned stays.
struct CasoReasignada {
  const char* nombre;
  TipoRecurso borrado;      // the record deleted: slot 0 of its kind
  bool grupo, profe, aula;  // which reassignments the session keeps after
  bool hallada;
};

class ReasignadaConRegistroBorrado : public ::testing::TestWithParam<CasoReasignada> {};

TEST_P(ReasignadaConRegistroBorrado, SeJuzga) {
  const CasoReasignada& c = GetParam();
  auto m = Escuela();
  int s = -1;
  for (int i = m->UltimaSesion; i >= 0; --i)
    if (m->ListaSesiones[i].IndAsig == 1) s = i;
  ASSERT_GE(s, 0);
  QuitarSesion(*m, s);
  TSesion& x = m->ListaSesiones[s];
  x.IndGrupoReasig = x.IndProfeReasig = x.IndAulaReasig = 0;
  const FotoRevision antes = FotografiarRevision(*m, kDias);
  m->Lista(c.borrado)[0].Id = VACIO;
  x.IndGrupoReasig = c.grupo ? 0 : VACIO;
  x.IndProfeReasig = c.profe ? 0 : VACIO;
  x.IndAulaReasig = c.aula ? 0 : VACIO;
  PasoRevisado p;
  p.dias = kDias;
  std::vector<FaltaRevision> reasignacion;
  for (FaltaRevision f : Faltas(RevisarPaso(*m, antes, p)))
    if (f == FaltaRevision::Reasignacion) reasignacion.push_back(f);
  EXPECT_EQ(reasignacion.size(), c.hallada ? 1u : 0u) << TextoRevision(RevisarPaso(*m, antes, p));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ReasignadaConRegistroBorrado,
    ::testing::Values(CasoReasignada{"GrupoBorradoQuedanProfesorYAula", TipoRecurso::Grupo, false, true, true, false},
                      CasoReasignada{"ProfesorBorradoQuedanGrupoYAula", TipoRecurso::Profe, true, false, true, false},
                      CasoReasignada{"AulaBorradaQuedanGrupoYProfesor", TipoRecurso::Aula, true, true, false, false},
                      CasoReasignada{"GrupoBorradoSeLlevaTodo", TipoRecurso::Grupo, false, false, false, true},
                      CasoReasignada{"GrupoBorradoSeLlevaElAula", TipoRecurso::Grupo, false, true, false, true},
                      CasoReasignada{"GrupoBorradoNadieLoSuelta", TipoRecurso::Grupo, true, true, true, false}),
    [](const ::testing::TestParamInfo<CasoReasignada>& i) { return std::string(i.param.nombre); });

// The sessions built again from the same data change nothing the user sees;
// an edit of a line does.
TEST(RevisionPaso, LaFirmaNoCambiaAlRehacerLasSesiones) {
  auto m = Escuela();
  const std::string antes = FirmaDatos(*m);
  Preparacion p;
  TrabajoNumeracion t;
  m->ClavesPendientes = 1;
  ASSERT_EQ(Regenerar(*m, p, t), 1);
  EXPECT_EQ(FirmaDatos(*m), antes);
  text::copyToField(m->ListaAsig[1].Sesi, "2");
  EXPECT_NE(FirmaDatos(*m), antes);
  m->DatosModificados = m->SolucionModificada = 0;
  EXPECT_EQ(Faltas(RevisarMarca(*m, true)), std::vector<FaltaRevision>{FaltaRevision::MarcaDeCambios});
  m->DatosModificados = 1;
  EXPECT_TRUE(RevisarMarca(*m, true).empty());
  EXPECT_EQ(Faltas(RevisarSalida(false, true, "Abrir")), std::vector<FaltaRevision>{FaltaRevision::PreguntaDeSalida});
  EXPECT_EQ(Faltas(RevisarSalida(true, false, "Abrir")), std::vector<FaltaRevision>{FaltaRevision::PreguntaDeSalida});
  EXPECT_TRUE(RevisarSalida(true, true, "Abrir").empty());
}

}  // namespace
