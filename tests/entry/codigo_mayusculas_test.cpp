// A code that differs from another record's only in letter case is refused
// with a sentence that names that record as Spanish reads it: "del profesor",
// "del grupo", "del aula", "de la asignatura".
#include <gtest/gtest.h>

#include <string>

#include "entry/propagacion.h"
#include "tests/core/claves_prueba.h"

namespace vardes {
namespace {

TEST(RechazoMayusculas, NombraAlOtroRegistroConSuPreposicion) {
  // Subjects MAT, LEN; groups G1, G2; teachers T1, T2; rooms R1, R2: the
  // second record of each kind is given the first one's code in small letters.
  auto m = prueba::ModeloBase(2, 2, 2);
  struct Caso {
    TipoCodigo tipo;
    const char* tecleado;
    const char* dice;
  } casos[] = {
      {TipoCodigo::Profe, "t1", "minúsculas del profesor nº "},
      {TipoCodigo::Grupo, "g1", "minúsculas del grupo nº "},
      {TipoCodigo::Aula, "r1", "minúsculas del aula nº "},
      {TipoCodigo::NomAsg, "mat", "minúsculas de la asignatura «MAT» («MAT»)"},
  };
  for (const Caso& c : casos) {
    const std::string texto = CodigoRechazado(*m, c.tipo, 1, c.tecleado);
    EXPECT_NE(texto.find(c.dice), std::string::npos) << texto;
    EXPECT_EQ(texto.find("del de"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("de el "), std::string::npos) << texto;
    EXPECT_NE(texto.find("se tomaría uno por otro"), std::string::npos) << texto;
  }
}

}  // namespace
}  // namespace vardes
