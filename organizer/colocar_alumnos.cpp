#include "organizer/colocar_alumnos.h"

#include <deque>
#include <functional>
#include <set>
#include <unordered_map>

#include "organizer/cursos_alumnos.h"
#include "organizer/error.h"
#include "organizer/tablas.h"
#include "organizer/tipos.h"
#include "platform/text.h"

namespace vardes::grupos {

namespace {

// A type in group with places left: its group and the division of each subject.
struct Plazas {
  int Libres = 0;
  std::string Grupo;
  std::vector<std::pair<std::string, std::string>> Divisiones;  // (ASIGj, DIVj) in slot order
};

std::string ClaveColocacion(const dbf::RowView& f) {
  return ClaveTipo(text::trim(f.asString("OPCION")), f.asBool("REPITE"), AsignaturasDeFila(f));
}

std::string Linea(int numero, const dbf::RowView& alumno) {
  return std::to_string(numero) + " - " + alumno.asString("NOMBRE");
}

// The students of the course that `elegido` accepts, as list lines.
std::vector<std::string> Lineas(const fs::path& carpeta, const std::string& tnc,
                                const std::function<bool(const dbf::RowView&)>& elegido) {
  dbf::Table alum;
  AbrirTabla(alum, carpeta, ALUM);
  FiltrarCurso(alum, tnc);
  std::vector<std::string> lineas;
  for (alum.first(); !alum.eof(); alum.next())
    if (elegido(alum.row())) lineas.push_back(Linea(static_cast<int>(lineas.size()) + 1, alum.row()));
  return lineas;
}

// The subjects of a row kept for the type list: optional ones of the course
// (TIPO 1), and counting ones only for a type group.
std::vector<std::string> Reducidas(const std::vector<std::string>& asignaturas, const std::set<std::string>& validas) {
  std::vector<std::string> r;
  for (const std::string& a : asignaturas)
    if (validas.count(a)) r.push_back(a);
  return r;
}

}  // namespace

int ColocarAlumnosEnGrupos(const fs::path& carpetaDatos, const std::string& tnc) {
  dbf::Table tipgrup2, alum;
  AbrirTabla(tipgrup2, carpetaDatos, TIPGRUP2);
  AbrirTabla(alum, carpetaDatos, ALUM);
  std::deque<Plazas> plazas;
  std::unordered_map<std::string, std::vector<Plazas*>> porClave;
  tipgrup2.setTag("N");
  FiltrarCurso(tipgrup2, tnc);
  for (tipgrup2.first(); !tipgrup2.eof(); tipgrup2.next()) {
    const dbf::RowView f = tipgrup2.row();
    Plazas& p = plazas.emplace_back(Plazas{static_cast<int>(f.asInt("NALUM")), f.asString("GRUPO"), {}});
    for (int j = 1; j <= NUM_ASIG; ++j)
      p.Divisiones.emplace_back(f.asString(Campo("ASIG", j)), f.asString(Campo("DIV", j)));
    porClave[ClaveColocacion(f)].push_back(&p);
  }
  int colocados = 0;
  ConTabla(alum.path(), [&] {
    dbf::Table::Batch lote(alum);
    FiltrarCurso(alum, tnc);
    for (alum.first(); !alum.eof(); alum.next()) {
      alum.edit();
      alum.field("GRUPO").setString("");
      for (int k = 1; k <= NUM_ASIG; ++k) alum.field(Campo("DIV", k)).setString("");
      Plazas* destino = nullptr;
      if (auto it = porClave.find(ClaveColocacion(alum.row())); it != porClave.end())
        for (Plazas* p : it->second)
          if (p->Libres > 0) {
            destino = p;
            break;
          }
      if (destino) {
        --destino->Libres;
        ++colocados;
        alum.field("GRUPO").setString(destino->Grupo);
        for (int k = 1; k <= NUM_ASIG; ++k) {
          const std::string a = alum.field(Campo("ASIG", k)).asString();
          if (a.empty()) continue;
          for (const auto& [asig, div] : destino->Divisiones)
            if (asig == a) {
              alum.field(Campo("DIV", k)).setString(div);
              break;
            }
        }
      }
      alum.post();
    }
  });
  return colocados;
}

std::vector<std::string> AlumnosDelGrupo(const fs::path& carpetaDatos, const std::string& tnc,
                                         const std::string& grupo) {
  return Lineas(carpetaDatos, tnc, [&](const dbf::RowView& a) { return a.asString("GRUPO") == grupo; });
}

std::vector<std::string> AlumnosDeTipoEnGrupo(const fs::path& carpetaDatos, const std::string& tnc, int n) {
  dbf::Table tipgrup2;
  AbrirTabla(tipgrup2, carpetaDatos, TIPGRUP2);
  tipgrup2.setTag("N");
  if (!tipgrup2.findKey({n}) || tipgrup2.row().asInt("NALUM") == 0) return {};
  const std::string grupo(text::trim(tipgrup2.row().asString("GRUPO")));
  const std::string clave = ClaveColocacion(tipgrup2.row());
  return Lineas(carpetaDatos, tnc, [&](const dbf::RowView& a) {
    return text::trim(a.asString("GRUPO")) == grupo && ClaveColocacion(a) == clave;
  });
}

std::vector<std::string> AlumnosDeTipo(const fs::path& carpetaDatos, const std::string& tnc, int n, bool grupoDeTipos,
                                       const OpcionesTextos& opciones) {
  dbf::Table tipos2, asigcur;
  AbrirTabla(tipos2, carpetaDatos, TIPOS2);
  AbrirTabla(asigcur, carpetaDatos, ASIGCUR);
  tipos2.setTag("N");
  if (!tipos2.findKey({n}) || (!grupoDeTipos && tipos2.row().asInt("NALUM") == 0)) return {};
  std::set<std::string> validas;
  FiltrarCurso(asigcur, tnc);
  for (asigcur.first(); !asigcur.eof(); asigcur.next())
    if (asigcur.row().asInt("TIPO") == 1 && (!grupoDeTipos || asigcur.row().asBool("CUENTA")))
      validas.insert(asigcur.row().asString("ASIG"));
  const dbf::RowView t = tipos2.row();
  const std::string opcion(text::trim(t.asString("OPCION")));
  const bool repite = t.asBool("REPITE");
  const std::vector<std::string> referencia = Reducidas(AsignaturasDeFila(t), validas);
  const bool mirarOpcion = !grupoDeTipos || opciones.TenerOpcion;
  const bool mirarRepite = !grupoDeTipos || opciones.TenerRepite;
  return Lineas(carpetaDatos, tnc, [&](const dbf::RowView& a) {
    if (!text::trim(a.asString("GRUPO")).empty()) return false;
    if (mirarRepite && a.asBool("REPITE") != repite) return false;
    if (mirarOpcion && text::trim(a.asString("OPCION")) != opcion) return false;
    return MismoConjunto(Reducidas(AsignaturasDeFila(a), validas), referencia);
  });
}

}  // namespace vardes::grupos
