#pragma once
// A data folder with one small course written by hand: its row in cursos.dbf,
// its subjects (common or optional with the organizer's columns) and its
// students, and short ways to read the types, the types in groups and the
// students back.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "organizer/tablas.h"
#include "tests/organizer/prueba_grupos.h"

namespace vardes::grupos::prueba {

// A row of a table, field by field (text as stored).
using Fila = std::map<std::string, std::string>;

inline std::vector<Fila> Filas(const fs::path& carpeta, const std::string& tabla, const std::string& tag = "") {
  dbf::Table t;
  AbrirTabla(t, carpeta, tabla);
  t.setTag(tag);
  std::vector<Fila> filas;
  for (t.first(); !t.eof(); t.next()) {
    Fila f;
    for (int i = 0; i < t.fieldCount(); ++i) f[t.fieldInfo(i).name] = t.row().asString(i);
    filas.push_back(f);
  }
  return filas;
}

// "MAT.A:B FRA.b:" : a row's subjects with their divisions and connections, in slot order.
inline std::string Asignaturas(const Fila& f) {
  std::string s;
  for (int k = 1; k <= NUM_ASIG; ++k) {
    const auto a = f.find(Campo("ASIG", k));
    if (a == f.end() || a->second.empty()) continue;
    if (!s.empty()) s += ' ';
    s += a->second;
    if (const auto d = f.find(Campo("DIV", k)); d != f.end()) s += "." + d->second;
    if (const auto c = f.find(Campo("CON", k)); c != f.end()) s += ":" + c->second;
  }
  return s;
}

class CursoGrupos : public CarpetaGrupos {
 public:
  std::string tnc = "DESO1";
  int alumnos = 0;

  void Curso(int grupos, int maxalum = 30, const std::string& clave = "DESO1") {
    Anadir(datos, "cursos",
           {{"N", "1"},
            {"ABREV", "E1"},
            {"TURNO", clave.substr(0, 1)},
            {"NIVEL", "ESO"},
            {"CURSO", clave.substr(4)},
            {"TNC", clave},
            {"NGRUP", std::to_string(grupos)},
            {"MAXALUM", std::to_string(maxalum)}});
  }
  void Comun(const std::string& asig, double horas = 3, const std::string& clave = "") {
    Anadir(datos, "asigcur",
           {{"TNC", clave.empty() ? tnc : clave},
            {"ASIG", asig},
            {"HORAS", std::to_string(horas)},
            {"CUENTA", "T"},
            {"TIPO", "2"}});
    Anadir(datos, "nomasg", {{"ABREV", asig}});
  }
  void Optativa(const std::string& asig, int ndiv, int maxalum, int nprof, int bloque, int nasalum = 1,
                double horas = 2) {
    Anadir(datos, "asigcur",
           {{"TNC", tnc},
            {"ASIG", asig},
            {"HORAS", std::to_string(horas)},
            {"CUENTA", "T"},
            {"TIPO", "1"},
            {"NDIV", std::to_string(ndiv)},
            {"MAXALUM", std::to_string(maxalum)},
            {"NPROF", std::to_string(nprof)},
            {"BLOPT", std::to_string(bloque)},
            {"NASALUM", std::to_string(nasalum)}});
    Anadir(datos, "nomasg", {{"ABREV", asig}});
  }
  // A subject as the import leaves it: optional, counting, no column filled in.
  void SinClasificar(const std::string& asig) {
    Anadir(datos, "asigcur", {{"TNC", tnc}, {"ASIG", asig}, {"CUENTA", "T"}, {"TIPO", "1"}});
    Anadir(datos, "nomasg", {{"ABREV", asig}});
  }
  void Alumno(const std::vector<std::string>& asignaturas, const std::string& opcion = "", bool repite = false,
              bool anular = false, const std::string& clave = "") {
    Valores v = {{"N", std::to_string(++alumnos)},     {"NOMBRE", "Alumno " + std::to_string(alumnos)},
                 {"TNC", clave.empty() ? tnc : clave}, {"OPCION", opcion},
                 {"REPITE", repite ? "T" : "F"},       {"ANULAR", anular ? "T" : "F"}};
    for (std::size_t k = 0; k < asignaturas.size(); ++k)
      v.emplace_back(Campo("ASIG", static_cast<int>(k + 1)), asignaturas[k]);
    Anadir(datos, "alum", v);
  }
  void Alumnos(int n, const std::vector<std::string>& asignaturas, const std::string& opcion = "") {
    for (int i = 0; i < n; ++i) Alumno(asignaturas, opcion);
  }
  // Students per group in alum.dbf.
  std::map<std::string, int> PorGrupo() {
    std::map<std::string, int> g;
    for (const Fila& f : Filas(datos, ALUM)) ++g[f.at("GRUPO")];
    return g;
  }
};

}  // namespace vardes::grupos::prueba
