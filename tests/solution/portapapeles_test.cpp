// The timetables as clipboard text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solution/portapapeles.h"
#include "solution/vista.h"
#include "tests/solution/escuela_solucion.h"

namespace vardes::prueba {
namespace {

struct Portapapeles : ::testing::Test {
  EscuelaSolucion s;

  std::string Copiar(int vista, const OpcionesPortapapeles& o, int entidad = 0) {
    VistaSolucion v(s.m, s.cfg, vista);
    v.EntidadActual = entidad;
    const auto t = TextoPortapapeles(v, o, FilasDelModelo(s.m, v.Tipo()));
    EXPECT_TRUE(t.has_value());
    return t.value_or("");
  }
  // The identifiers of the timetables of a one-entity copy, in order (the
  // line after each start marker).
  std::vector<std::string> Horarios(int vista, OpcionesPortapapeles o) {
    o.Marcas = o.Ident = true;
    const std::string t = Copiar(vista, o);
    std::vector<std::string> ids;
    const std::string marca = "VINICIO\t\t\t\t\n";
    for (std::size_t i = t.find(marca); i != std::string::npos; i = t.find(marca, i + 1)) {
      const std::size_t inicio = i + marca.size();
      ids.push_back(t.substr(inicio, t.find('\t', inicio) - inicio));
    }
    return ids;
  }
  // One cell line of a timetable.
  std::string CeldaTexto(int vista, int entidad, int dia, int franja, int linea) {
    VistaSolucion v(s.m, s.cfg, vista);
    return TextoCeldaPortapapeles(v, entidad, dia, franja, franja % 2 == 1, linea);
  }
  void Clave(int vistaConf, int slot, const char* clave) {
    text::copyToField(s.cfg.ConfCelda[vistaConf].ClavesCelda[slot], clave);
  }
  using V = std::vector<std::string>;
};

TEST_F(Portapapeles, AGroupsWeekWithMarkers) {
  OpcionesPortapapeles o;
  o.SoloActual = true;
  const std::string vacia = "\t\t\t\t\n";
  EXPECT_EQ(Copiar(VISTA_GRUPO, o, s.g1a),
            "VINICIO\t\t\t\t\n"
            "MAT  PEP \tING  ANA \t\t\tREL  PEP \n" +
                vacia +                          // hour 1
                "MAT  PEP \t\t\t\t\n" + vacia +  // hour 2: the block again
                "LEN  ANA \t\t\t\t\n" + vacia +  // hour 3
                vacia + vacia +                  // hour 4
                "\t\tFR   LUI \t\t\n" + vacia +  // hour 5
                "\t\t\tTutor\xC3\xAD"
                "a\t\n"
                "\t\t\t1\xC2\xBD h\t\n"  // hour 6: the free text, its "½" as UTF-8
                "VFIN\t\t\t\t\n" +
                vacia);
}

TEST_F(Portapapeles, HeadersOfAOneEntityTimetable) {
  OpcionesPortapapeles o;
  o.SoloActual = true;
  o.Marcas = false;
  o.Ident = o.Dias = o.Horas = true;
  s.cfg.ConfCelda[VistaGrupo].UltimaHora = 1;
  s.cfg.ConfCelda[VistaGrupo].Lineas = 1;
  EXPECT_EQ(Copiar(VISTA_GRUPO, o, s.g1b),
            "1B\t\t\t\t\n"
            "\tLUNES\tMARTES\tMIERCOLES\tJUEVES\tVIERNES\n"
            "1\tING  LUI \t\t\t\tREL  PEP \n"
            "\t\t\t\t\n");
}

TEST_F(Portapapeles, WhichTimetablesAreCopied) {
  OpcionesPortapapeles o;
  EXPECT_EQ(Horarios(VISTA_GRUPO, o), (V{"1A", "1B", "2A"}));
  o.Abreviaturas = "1A,2A";
  EXPECT_EQ(Horarios(VISTA_GRUPO, o), (V{"1A", "2A"}));
  o.Abreviaturas = "1A, 2A";  // " 2A" names nothing
  EXPECT_EQ(Horarios(VISTA_GRUPO, o), (V{"1A"}));
  // The range counts every timetable found, also those the list leaves out.
  o.Abreviaturas = "LUI,PEP";
  o.Desde = "2";
  o.Hasta = "3";
  EXPECT_EQ(Horarios(VISTA_PROFE, o), (V{"LUI"}));
  o.Abreviaturas.clear();
  EXPECT_EQ(Horarios(VISTA_PROFE, o), (V{"ANA", "LUI"}));
  o.Desde = "dos";  // not a number: no range
  EXPECT_EQ(Horarios(VISTA_PROFE, o), (V{"PEP", "ANA", "LUI", "*"}));
  // Only the current one; none at all leaves the closing line alone.
  OpcionesPortapapeles actual;
  actual.SoloActual = true;
  actual.Marcas = false;
  actual.Ident = true;
  std::string esperado = "LAB\t\t\t\t\n";
  for (int k = 0; k < 13; ++k) esperado += "\t\t\t\t\n";
  EXPECT_EQ(Copiar(VISTA_AULA, actual, s.lab), esperado);
  actual.Abreviaturas = "ZZ";
  EXPECT_EQ(Copiar(VISTA_AULA, actual, s.lab), "\t\t\t\t\n");
}

TEST_F(Portapapeles, ADepartmentCopiesOnlyItsTeachers) {
  auto depart = [this](int p, const char* d) { text::copyToField(s.m.ListaProfes[p].Depart, d); };
  depart(s.pep, "Matem\xE1ticas");
  depart(s.ana, "Lenguas ");
  depart(s.lui, "Lenguas");
  // Each department once, trimmed, sorted, as UTF-8.
  EXPECT_EQ(DepartamentosDeProfes(s.m), (V{"Lenguas", "Matem\xC3\xA1ticas"}));
  OpcionesPortapapeles o;
  o.Departamento = "Lenguas";
  EXPECT_EQ(Horarios(VISTA_PROFE, o), (V{"ANA", "LUI"}));
  o.Departamento = "Matem\xC3\xA1ticas";
  EXPECT_EQ(Horarios(VISTA_PROFE, o), (V{"PEP"}));
  // With the other choices; the range still counts every teacher.
  o.Departamento = "Lenguas";
  o.Desde = "3";
  o.Hasta = "4";
  EXPECT_EQ(Horarios(VISTA_PROFE, o), (V{"LUI"}));
  // The rows of the all-teachers view follow it too; other views ignore it.
  s.cfg.ConfCelda[VistaProfes].UltimaHora = 1;
  s.cfg.ConfCelda[VistaProfes].Lineas = 1;
  OpcionesPortapapeles filas;
  filas.Departamento = "Matem\xC3\xA1ticas";
  EXPECT_EQ(Copiar(VISTA_PROFES, filas), "Jos\xC3\xA9 P\xC3\xA9rez\tMAT  1A  \t\t\t\tREL  1A  \t\n");
  OpcionesPortapapeles grupos;
  grupos.Departamento = "Lenguas";
  EXPECT_EQ(Horarios(VISTA_GRUPO, grupos), (V{"1A", "1B", "2A"}));
  // A list with a letter outside ASCII names its timetable.
  text::copyToField(s.m.ListaGrupos[s.g1b].Abrev, "1\xD1");
  OpcionesPortapapeles lista;
  lista.Abreviaturas = "1\xC3\x91";
  EXPECT_EQ(Horarios(VISTA_GRUPO, lista), (V{"1\xC3\x91"}));
}

TEST_F(Portapapeles, AllTimetablesInRows) {
  OpcionesPortapapeles o;
  o.Dias = o.Horas = true;
  s.cfg.ConfCelda[VistaGrupos].UltimaHora = 2;
  const std::string vacias = "\t\t\t\t\t\t\t\t\t\t\t\n";  // a line of ten empty cells
  EXPECT_EQ(Copiar(VISTA_GRUPOS, o),
            "\tLUNES\t\tMARTES\t\tMIERCOLES\t\tJUEVES\t\tVIERNES\t\n"
            "\t1\t2\t1\t2\t1\t2\t1\t2\t1\t2\n"
            "1A\tMAT  PEP \tMAT  PEP \tING  ANA \t\t\t\t\t\tREL  PEP \t\t\n" +
                vacias + "1B\tING  LUI \t\t\t\t\t\t\t\tREL  PEP \t\t\n" + vacias + "2A" + vacias + vacias);
  // Teachers are named by their names; without headers nothing comes before them.
  o.Dias = o.Horas = false;
  o.Abreviaturas = "PEP";
  s.cfg.ConfCelda[VistaProfes].UltimaHora = 1;
  s.cfg.ConfCelda[VistaProfes].Lineas = 1;
  EXPECT_EQ(Copiar(VISTA_PROFES, o), "Jos\xC3\xA9 P\xC3\xA9rez\tMAT  1A  \t\t\t\tREL  1A  \t\n");
}

TEST_F(Portapapeles, CellLines) {
  // Two classes in a room at once take a line each.
  EXPECT_EQ(CeldaTexto(VISTA_AULA, s.a1, 0, 0, 0), "MAT  PEP  1A  \t");
  EXPECT_EQ(CeldaTexto(VISTA_AULA, s.a1, 0, 0, 1), "ING  LUI  1B  \t");
  EXPECT_EQ(CeldaTexto(VISTA_AULA, s.a1, 0, 0, 2), "\t");
  // A teacher with two groups at once: a line each, or one line with the groups accumulated.
  Clave(VistaProfe, 3, "Gru");
  Clave(VistaProfe, 4, "NAI");
  EXPECT_EQ(CeldaTexto(VISTA_PROFE, s.pep, 4, 0, 0), "REL  1A   A  10 \t");
  EXPECT_EQ(CeldaTexto(VISTA_PROFE, s.pep, 4, 0, 1), "REL  1B   B  12 \t");
  s.cfg.ConfCelda[VistaProfe].AcumularGrupos = 1;
  EXPECT_EQ(CeldaTexto(VISTA_PROFE, s.pep, 4, 0, 0), "REL  1A   A,B        22 \t");
  EXPECT_EQ(CeldaTexto(VISTA_PROFE, s.pep, 4, 0, 1), "\t");
  // An element without its teacher leaves no room; empty numbers keep theirs.
  s.m.ListaSesiones[s.sLen].IndProfe = VARIOS;
  Clave(VistaGrupo, 2, "Con");
  Clave(VistaGrupo, 3, "Edif");
  EXPECT_EQ(CeldaTexto(VISTA_GRUPO, s.g1a, 0, 4, 0), "LEN        \t");
  EXPECT_EQ(CeldaTexto(VISTA_GRUPO, s.g1a, 2, 8, 0), "FR   LUI  1     \t");
}

TEST_F(Portapapeles, FirstLineElementsAndTheWholeDuration) {
  Clave(VistaGrupo, 2, "Dura");
  Clave(VistaGrupo, 3, "Hora");
  Clave(VistaGrupo, 4, "HorD");
  Clave(VistaGrupo, 5, "Pref");
  EXPECT_EQ(CeldaTexto(VISTA_GRUPO, s.g1a, 0, 0, 0), "MAT  PEP  [120m] 01:00 .\t");
  EXPECT_EQ(CeldaTexto(VISTA_GRUPO, s.g1a, 0, 2, 0), "MAT  PEP  [60m] 02:00 .\t");
  EXPECT_EQ(CeldaTexto(VISTA_GRUPO, s.g1a, 4, 0, 1), "\t");
}

TEST_F(Portapapeles, HalfHoursSplitTheLinesOfAnHour) {
  s.m.MediasHoras = 1;
  s.cfg.ConfCelda[VistaGrupo].Lineas = 3;
  s.cfg.ConfCelda[VistaGrupo].UltimaHora = 1;
  OpcionesPortapapeles o;
  o.SoloActual = true;
  o.Marcas = false;
  // Two lines for the first half, one for the second.
  EXPECT_EQ(Copiar(VISTA_GRUPO, o, s.g1a),
            "MAT  PEP \tING  ANA \t\t\tREL  PEP \n"
            "\t\t\t\t\n"
            "MAT  PEP \tING  ANA \t\t\tREL  PEP \n"
            "\t\t\t\t\n");
}

TEST_F(Portapapeles, NothingWithoutACurrentTimetable) {
  VistaSolucion v(s.m, s.cfg, VISTA_GRUPO);
  v.EntidadActual = -1;
  EXPECT_FALSE(TextoPortapapeles(v, {}, FilasDelModelo(s.m, TipoRecurso::Grupo)).has_value());
  EXPECT_STREQ(SufijoSeleccion(VISTA_AULAS), " de horarios de aulas");
  EXPECT_STREQ(SufijoSeleccion(VISTA_PROFE), " de profesores");
}

}  // namespace
}  // namespace vardes::prueba
