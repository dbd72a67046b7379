#pragma once
// Fixtures of the exchange tests: dBase tables written with our dBase layer in
// the layouts the transfer tools and the group organizer give them.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/dbf/field.h"
#include "platform/dbf/table.h"

namespace vardes::test {

using Valores = std::vector<std::pair<std::string, std::string>>;

// Creates `nombre` in `carpeta` with `campos` and one row per element of `filas`
// (fields set as text; logicals from "T"/"F").
inline void EscribirTablaPrueba(const std::filesystem::path& carpeta, const std::string& nombre,
                                const std::vector<dbf::FieldDef>& campos, const std::vector<Valores>& filas) {
  dbf::Table::create(carpeta / nombre, campos);
  dbf::Table t(carpeta / nombre);
  for (const Valores& f : filas) {
    t.append();
    for (const auto& [c, v] : f) {
      const int i = t.fieldIndex(c);
      if (t.fieldInfo(i).type == dbf::FieldType::Logical)
        t.setBool(i, v == "T");
      else if (t.fieldInfo(i).type == dbf::FieldType::Numeric)
        t.setDouble(i, std::stod(v));
      else
        t.setString(i, v);
    }
    t.post();
  }
}

// The layouts of the exchange tables the generator reads, as the tools write them.
inline std::vector<dbf::FieldDef> CamposAsignomt(bool conEstarea = true) {
  std::vector<dbf::FieldDef> c{dbf::charField("COD", 10), dbf::charField("CODLARGO", 10), dbf::charField("NOMBRE", 80),
                               dbf::charField("CODTAREA", 12)};
  if (conEstarea) c.push_back(dbf::logicalField("ESTAREA"));
  return c;
}
inline std::vector<dbf::FieldDef> CamposGrupost() {
  return {dbf::charField("ABREV", 10), dbf::charField("TURNO", 1), dbf::charField("NIVEL", 5),
          dbf::charField("CURSO", 3),  dbf::charField("GRUPO", 2), dbf::charField("DESCRIP", 80)};
}
inline std::vector<dbf::FieldDef> CamposProft() {
  return {dbf::charField("ABREV", 10), dbf::charField("NOMBRE", 80), dbf::charField("DEPART", 40)};
}
inline std::vector<dbf::FieldDef> CamposAulat() {
  return {dbf::charField("ABREV", 10), dbf::charField("NOMBRE", 80), dbf::charField("EDIFICIO", 1),
          dbf::intField("MAXALUM")};
}
inline std::vector<dbf::FieldDef> CamposAsigt(bool conCtarea = true) {
  std::vector<dbf::FieldDef> c{dbf::charField("CASIG", 10), dbf::charField("CPROF", 10),
                               dbf::charField("CGRUP", 10), dbf::charField("CAULA", 10),
                               dbf::floatField("HORAS"),    dbf::charField("SESIONES", 20)};
  if (conCtarea) c.push_back(dbf::charField("CTAREA", 10));
  return c;
}
inline std::vector<dbf::FieldDef> CamposDiashorast() {
  return {dbf::charField("DIHO", 10),     dbf::charField("CODDIHO", 10),  dbf::charField("DIA", 20),
          dbf::charField("TEXTODIA", 20), dbf::charField("HORA", 8),      dbf::charField("TEXTOHOR", 15),
          dbf::charField("HORADESDE", 8), dbf::charField("HORAHASTA", 8), dbf::charField("MINUTOS", 8)};
}
// The organizer's tipgrup.dbf layout: the key fields and twenty subject slots.
inline std::vector<dbf::FieldDef> CamposTipgrup() {
  std::vector<dbf::FieldDef> c{dbf::smallIntField("N"), dbf::smallIntField("NALUM"), dbf::charField("TNC", 9),
                               dbf::charField("TNCG", 11), dbf::charField("GRUPO", 2)};
  for (int k = 1; k <= 20; ++k) {
    c.push_back(dbf::charField("ASIG" + std::to_string(k), 4));
    c.push_back(dbf::charField("DIV" + std::to_string(k), 1));
    c.push_back(dbf::charField("CON" + std::to_string(k), 3));
  }
  return c;
}
inline std::vector<dbf::FieldDef> CamposAsigcurt() {
  return {dbf::charField("NIVEL", 5), dbf::charField("CURSO", 3), dbf::charField("ASIG", 4), dbf::floatField("HORAS")};
}
inline std::vector<dbf::FieldDef> CamposConex() {
  return {dbf::charField("TNC", 9), dbf::charField("TNCCON", 12), dbf::smallIntField("NCON")};
}

// The values of one field over every row of a table, as text.
inline std::vector<std::string> Columna(const std::filesystem::path& tabla, const char* campo) {
  dbf::Table t(tabla);
  std::vector<std::string> v;
  for (t.first(); !t.eof(); t.next()) v.push_back(t.row().asString(campo));
  return v;
}

}  // namespace vardes::test
