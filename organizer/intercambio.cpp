#include "organizer/intercambio.h"

#include "organizer/error.h"
#include "organizer/tablas.h"

namespace vardes::grupos {

std::vector<std::string> ConAsignaturas(std::vector<std::string> campos, bool divisiones) {
  for (int k = 1; k <= NUM_ASIG; ++k) campos.push_back(Campo("ASIG", k));
  if (divisiones)
    for (int k = 1; k <= NUM_ASIG; ++k) campos.push_back(Campo("DIV", k));
  return campos;
}

const TablaIntercambio& AsigNomT() {
  static const TablaIntercambio t{"ASIGNOMT", {"NOMBRE", "COD", "CODLARGO"}, {"NOMBRE", "COD", "CODLARGO"}};
  return t;
}

const TablaIntercambio& CursosT() {
  static const TablaIntercambio t{
      "CURSOST", {"ABREV", "TURNO", "NIVEL", "CURSO"}, {"ABREV", "TURNO", "NIVEL", "CURSO"}};
  return t;
}

const TablaIntercambio& AsigCurT() {
  static const TablaIntercambio t{"ASIGCURT", {"NIVEL", "CURSO", "ASIG", "HORAS"}, {"NIVEL", "CURSO", "ASIG", "HORAS"}};
  return t;
}

const TablaIntercambio& GrupT() {
  static const TablaIntercambio t{"GRUPT", {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"}, {}};
  return t;
}

const TablaIntercambio& GruposT() {
  static const TablaIntercambio t{"GRUPOST", {}, {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"}};
  return t;
}

const TablaIntercambio& ProfT() {
  static const TablaIntercambio t{"PROFT", {"ABREV", "NOMBRE", "DEPART"}, {"ABREV", "NOMBRE", "DEPART"}};
  return t;
}

const TablaIntercambio& AulaT() {
  static const TablaIntercambio t{"AULAT", {"ABREV", "NOMBRE", "EDIFICIO"}, {"ABREV", "NOMBRE", "EDIFICIO"}};
  return t;
}

const TablaIntercambio& AlumnosT() {
  static const TablaIntercambio t{
      "ALUMNOST", ConAsignaturas({"EXPED", "NOMBRE", "TURNO", "NIVEL", "CURSO", "OPCION", "REPITE"}, false),
      ConAsignaturas({"EXPED", "NOMBRE", "GRUPO", "TURNO", "NIVEL", "CURSO", "OPCION", "REPITE"}, true)};
  return t;
}

fs::path RutaIntercambio(const fs::path& carpeta, const TablaIntercambio& tabla) {
  return dbf::Table::resolve(carpeta / (std::string(tabla.Nombre) + ".DBF"));
}

bool ExisteIntercambio(const fs::path& carpeta, const TablaIntercambio& tabla) {
  return dbf::Table::exists(RutaIntercambio(carpeta, tabla));
}

void AbrirIntercambio(dbf::Table& t, const fs::path& carpeta, const TablaIntercambio& tabla,
                      const std::vector<std::string>& campos, dbf::OpenMode modo) {
  const fs::path ruta = RutaIntercambio(carpeta, tabla);
  if (!dbf::Table::exists(ruta))
    throw ErrorGrupos("Falta la tabla " + NombreCitado(ruta) + " en la carpeta de intercambio " +
                      NombreCitado(carpeta) + ".");
  ConTabla(ruta, [&] { t.open(ruta, modo); });
  for (const std::string& c : campos)
    if (t.fieldIndex(c) < 0) throw ErrorGrupos("A la tabla " + NombreCitado(ruta) + " le falta el campo " + c + ".");
}

}  // namespace vardes::grupos
