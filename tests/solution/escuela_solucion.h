#pragma once
// A small placed school for the solution-view tests (5 days x 6 hours):
//
//   group 1A: Mon 1-2 MAT/PEP (one two-hour block, room A1), Mon 3 LEN/ANA
//             (fixed), Tue 1 ING/LUI reassigned to ANA, Wed 5 FR/LUI (a
//             connection with 1B's FR/ANA), Thu 6 a free text "Tutoría" /
//             "1½ h", Fri 1 REL/PEP (a connection with 1B's REL/PEP); EF/PEP
//             unplaced.
//   group 1B: Mon 1 ING/LUI in room A1 too (marked), Wed 5 FR/ANA, Fri 1 REL/PEP.
//   teachers PEP, ANA, LUI and a placeholder "*"; rooms A1 (two at once), LAB.
#include <gtest/gtest.h>

#include <memory>

#include "core/configuracion.h"
#include "solution/vista.h"
#include "tests/generation/apoyo_generacion.h"

namespace vardes::prueba {

struct EscuelaSolucion {
  Escenario e;
  Modelo& m = e.m;
  Configuracion cfg;
  int mat, len, ing, ef, fr, rel;
  int g1a, g1b, g2a;
  int pep, ana, lui, estrella;
  int a1, lab;
  int lMat, lLen, lIngB, lIngA, lEf, lFrA, lFrB, lRelA, lRelB;
  int sMat, sLen, sIngB, sIngA, sEf, sFr, sRel;

  EscuelaSolucion() {
    mat = e.Materia("MAT");
    text::copyToField(m.ListaNomAsg[mat].Abrev8, "MATEMAT");
    text::copyToField(m.ListaNomAsg[mat].Nombre, "Matem\xE1ticas");
    m.ListaNomAsg[mat].ColorFondo = 0x00FFCC;
    m.ListaNomAsg[mat].ColorFuent = 0x000080;
    len = e.Materia("LEN");
    ing = e.Materia("ING");
    ef = e.Materia("EF");
    fr = e.Materia("FR");
    rel = e.Materia("REL");
    g1a = Grupo("1A", "A");
    g1b = Grupo("1B", "B");
    g2a = Grupo("2A", "A");
    pep = Profe("PEP", "Jos\xE9 P\xE9rez");
    ana = Profe("ANA", "Ana Gil");
    lui = Profe("LUI", "Luis Mar");
    estrella = Profe("*", "");
    a1 = e.Aula("A1", '2');
    text::copyToField(m.ListaAulas[a1].Nombre, "Aula uno");
    lab = e.Aula("LAB");

    lMat = e.Linea(mat, g1a, pep, a1, "2");
    sMat = e.Bloque(lMat, 2);
    e.Poner(sMat, 0, 0);
    lLen = e.Linea(len, g1a, ana);
    sLen = e.Bloque(lLen);
    e.Poner(sLen, 0, 2);
    m.ListaSesiones[sLen].Marcas = MARCA_FIJA;
    lIngB = e.Linea(ing, g1b, lui, a1);
    sIngB = e.Bloque(lIngB);
    e.Poner(sIngB, 0, 0);
    m.ListaSesiones[sIngB].Marcas = MARCA_MARCADA;
    lIngA = e.Linea(ing, g1a, lui);
    sIngA = e.Bloque(lIngA);
    m.ListaSesiones[sIngA].IndProfeReasig = ana;
    e.Poner(sIngA, 1, 0);
    lEf = e.Linea(ef, g1a, pep);
    sEf = e.Bloque(lEf);
    lFrA = Conectada(fr, g1a, lui, 1, 0);
    lFrB = Conectada(fr, g1b, ana, 1, 0);
    sFr = e.Columna({lFrA, lFrB});
    e.Poner(sFr, 2, 4);
    lRelA = Conectada(rel, g1a, pep, 2, 10);
    lRelB = Conectada(rel, g1b, pep, 2, 12);
    sRel = e.Columna({lRelA, lRelB});
    e.Poner(sRel, 4, 0);
    m.ListaConexiones[1].ColorFondo = 0x0000FF;
    m.ListaConexiones[2].ColorFondo = 0x00FF00;

    TTextoCelda& t = m.ListaTextosCelda[0];
    t.Posicion = static_cast<int16_t>(e.Celda(3, 5));
    t.IndGrupo = g1a;
    t.IndProfe = t.IndAula = VACIO;
    text::copyToField(t.Texto[0],
                      "Tutor\xED"
                      "a");
    text::copyToField(t.Texto[1], "1\xBD h");
    m.NumTextosCelda = 1;
  }

  int Grupo(const char* abrev, const char* letra) {
    const int g = e.Grupo(abrev);
    TRecurso& r = m.ListaGrupos[g];
    text::copyToField(r.Turno(), TRecurso::LON_TURNO, "M");
    text::copyToField(r.Nivel(), TRecurso::LON_NIVEL_G, "ESO");
    text::copyToField(r.Curso(), TRecurso::LON_CURSO_G, abrev[0] == '1' ? "1" : "2");
    text::copyToField(r.Grupo(), TRecurso::LON_GRUPO, letra);
    text::copyToField(r.Depart, std::string("Grupo ") + abrev);
    return g;
  }
  int Profe(const char* abrev, const char* nombre) {
    const int p = e.Profe(abrev);
    text::copyToField(m.ListaProfes[p].Nombre, nombre);
    return p;
  }
  // A line of connection n.
  int Conectada(int materia, int grupo, int profe, int n, int alumnos) {
    const int l = e.Linea(materia, grupo, profe);
    m.ListaAsig[l].NCon = static_cast<int16_t>(n);
    m.ListaAsig[l].NAlum = static_cast<int16_t>(alumnos);
    return l;
  }

  std::unique_ptr<VistaSolucion> Vista(int vista) { return std::make_unique<VistaSolucion>(m, cfg, vista); }

  // Codes of ten letters, accented: MATEMÁTICA and EDUCFÍSICA for MAT and EF,
  // PEPEGARCÍA for PEP, 1BACHCIENC for 1A and AULAMAGNA1 for A1.
  void CodigosLargos() {
    text::copyToField(m.ListaNomAsg[mat].Abrev, "MATEM\xC1TICA");
    text::copyToField(m.ListaNomAsg[ef].Abrev, "EDUCF\xCDSICA");
    text::copyToField(m.ListaProfes[pep].Abrev,
                      "PEPEGARC\xCD"
                      "A");
    text::copyToField(m.ListaGrupos[g1a].Abrev, "1BACHCIENC");
    text::copyToField(m.ListaAulas[a1].Abrev, "AULAMAGNA1");
  }
};

}  // namespace vardes::prueba
