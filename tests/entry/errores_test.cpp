// The error list: the flags its rows raise, the cut of its texts, and where a
// double click on a row leads.
#include "entry/errores.h"

#include <gtest/gtest.h>

#include <string>

#include "prueba_comprobacion.h"

namespace vardes::prueba {
namespace {

// A row number of -1 marks a heading. The "ASIG" row raises nothing either, because its text is
// the heading "EN ASIGNATURAS"; all four rows are still listed.
TEST(ListaErrores, HeaderRowsRaiseNoFlag) {
  auto m = ModeloBase();
  ListaErrores e(*m);
  for (const char* t : {"NOMASG", "ASIG", "PROFES", ""}) e.AnadirError("EN ASIGNATURAS", t, -1, -1);
  EXPECT_EQ(m->HayErrores, 0);
  EXPECT_EQ(e.ErroresEnAsig, 0);
  EXPECT_EQ(e.Filas().size(), 4u);
}

// Row numbers count from 0, so 0 is already a fault. A teacher's fault raises the model's flag
// alone; one in "ASIG" raises ErroresEnAsig too.
TEST(ListaErrores, FaultRowsRaiseTheFlags) {
  auto m = ModeloBase();
  ListaErrores e(*m);
  e.AnadirError("Nº 1 sin abreviatura", "PROFES", 0, -1);
  EXPECT_EQ(m->HayErrores, 1);
  EXPECT_EQ(e.ErroresEnAsig, 0);
  e.AnadirError("Asignatura desconocida en línea nº 3", "ASIG", 2, 0);
  EXPECT_EQ(e.ErroresEnAsig, 1);
  e.VaciarErrores();
  EXPECT_EQ(m->HayErrores, 0);
  EXPECT_TRUE(e.Filas().empty());
}

// A subject-lines row other than the heading marks the lines faulty, even one
// that names no row.
TEST(ListaErrores, AnySubjectLineTextButTheHeadingMarksTheLines) {
  auto m = ModeloBase();
  ListaErrores e(*m);
  // The two flags follow different tests: row -1 keeps HayErrores at 0, while the text, not being
  // the heading, raises ErroresEnAsig.
  e.AnadirError("En sesiones", "ASIG", -1, 4);
  EXPECT_EQ(e.ErroresEnAsig, 1);
  EXPECT_EQ(m->HayErrores, 0);
}

TEST(ListaErrores, TextKeepsAHundredCharacters) {
  auto m = ModeloBase();
  ListaErrores e(*m);
  // 98 + 5 characters are cut to 100. In UTF-8 "ñ" and "º" take two bytes each, so a cut at 100
  // bytes would lose the "º".
  const std::string largo = std::string(98, 'a') + "ñºxyz";
  e.AnadirError(largo, "ASIG", 0, 0);
  EXPECT_EQ(e.Filas()[0].Texto, std::string(98, 'a') + "ñº");
}

struct CasoDestino {
  FilaError fila;
  DestinoFila destino;
};

TEST(DestinoDeError, PageRowAndColumn) {
  // The item picks the column: in "ASIG" 5 gives SESI and 8 gives NCON, but 7 gives no column. Row
  // -1 leads to row 0, and table names match by exact case, so "asig" leads nowhere.
  const CasoDestino casos[] = {
      {{"EN ASIGNATURAS", "ASIG", -1, -1}, {PaginaError::Asig, 0, ""}},
      {{"x", "ASIG", 4, 5}, {PaginaError::Asig, 4, "SESI"}},
      {{"x", "ASIG", 4, 8}, {PaginaError::Asig, 4, "NCON"}},
      {{"x", "ASIG", 4, 7}, {PaginaError::Asig, 4, ""}},
      {{"x", "NOMASG", 2, 2}, {PaginaError::NomAsg, 2, "POND"}},
      {{"x", "ASIGPROF", 0, 1}, {PaginaError::AsigProf, 0, "NIVEL"}},
      {{"x", "PROFES", 3, -1}, {PaginaError::Profes, 3, ""}},
      {{"x", "GRUPOS", 1, -1}, {PaginaError::Grupos, 1, ""}},
      {{"x", "AULAS", 1, -1}, {PaginaError::Aulas, 1, ""}},
      {{"x", "DEPART", 6, 0}, {PaginaError::Depart, 6, ""}},
      {{"ERRORES:", "", -1, -1}, {PaginaError::Ninguna, 0, ""}},
      {{"x", "asig", 1, 0}, {PaginaError::Ninguna, 0, ""}},
  };
  for (const CasoDestino& c : casos)
    EXPECT_EQ(DestinoDeError(c.fila), c.destino) << c.fila.Tabla << " " << c.fila.Linea << " " << c.fila.Item;
}

}  // namespace
}  // namespace vardes::prueba
