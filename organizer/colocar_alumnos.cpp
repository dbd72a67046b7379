#include "organizer/colocar_alumnos.h"

#include <array>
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

namespace {

// The division a type in group keeps for a subject (its first slot of it).
std::string DivisionDe(const Plazas& p, const std::string& asig) {
  for (const auto& [a, div] : p.Divisiones)
    if (a == asig) return div;
  return {};
}

// A student as read: its key, its subjects, its group and divisions before.
struct Alumno {
  std::string Clave, Grupo;
  std::array<std::string, NUM_ASIG> Asig, Div;
  Plazas* Destino = nullptr;
};

// Whether a type in group holds the student where it is now.
bool DondeEsta(const Plazas& p, const Alumno& a) {
  if (p.Grupo != a.Grupo) return false;
  for (std::size_t k = 0; k < a.Asig.size(); ++k)
    if (!a.Asig[k].empty() && DivisionDe(p, a.Asig[k]) != a.Div[k]) return false;
  return true;
}

}  // namespace

namespace {

// Where each student of the course goes: read from alum.dbf and the types in
// groups of `tabla` (tipgrup2.dbf or tipgrup.dbf), nothing written.
struct Reparto {
  std::deque<Plazas> plazas;
  std::vector<Alumno> alumnos;

  Reparto(const fs::path& carpetaDatos, const char* tabla, const std::string& tnc, Recolocar modo) {
    dbf::Table tipgrup, alum;
    AbrirTabla(tipgrup, carpetaDatos, tabla);
    AbrirTabla(alum, carpetaDatos, ALUM);
    std::unordered_map<std::string, std::vector<Plazas*>> porClave;
    tipgrup.setTag("N");
    FiltrarCurso(tipgrup, tnc);
    for (tipgrup.first(); !tipgrup.eof(); tipgrup.next()) {
      const dbf::RowView f = tipgrup.row();
      Plazas& p = plazas.emplace_back(Plazas{static_cast<int>(f.asInt("NALUM")), f.asString("GRUPO"), {}});
      for (int j = 1; j <= NUM_ASIG; ++j)
        p.Divisiones.emplace_back(f.asString(Campo("ASIG", j)), f.asString(Campo("DIV", j)));
      porClave[ClaveColocacion(f)].push_back(&p);
    }
    FiltrarCurso(alum, tnc);
    for (alum.first(); !alum.eof(); alum.next()) {
      const dbf::RowView f = alum.row();
      Alumno& a = alumnos.emplace_back();
      a.Clave = ClaveColocacion(f);
      a.Grupo = f.asString("GRUPO");
      for (int k = 1; k <= NUM_ASIG; ++k) {
        a.Asig[static_cast<std::size_t>(k - 1)] = f.asString(Campo("ASIG", k));
        a.Div[static_cast<std::size_t>(k - 1)] = f.asString(Campo("DIV", k));
      }
    }
    auto colocar = [&](Alumno& a, const std::function<bool(const Plazas&)>& vale) {
      const auto it = porClave.find(a.Clave);
      if (it == porClave.end()) return;
      for (Plazas* p : it->second)
        if (p->Libres > 0 && vale(*p)) {
          --p->Libres;
          a.Destino = p;
          return;
        }
    };
    // Students placed before keep their place while a type in group still holds it.
    if (modo == Recolocar::ConservarColocados)
      for (Alumno& a : alumnos)
        if (!a.Grupo.empty()) colocar(a, [&a](const Plazas& p) { return DondeEsta(p, a); });
    for (Alumno& a : alumnos)
      if (!a.Destino) colocar(a, [](const Plazas&) { return true; });
  }
};

// The group a student is given, and the division of its slot k.
std::string GrupoDado(const Alumno& a) {
  return a.Destino ? a.Destino->Grupo : std::string();
}
std::string DivisionDada(const Alumno& a, std::size_t k) {
  return a.Destino && !a.Asig[k].empty() ? DivisionDe(*a.Destino, a.Asig[k]) : std::string();
}

}  // namespace

ColocacionAlumnos ColocarAlumnosEnGrupos(const fs::path& carpetaDatos, const std::string& tnc, Recolocar modo) {
  const Reparto reparto(carpetaDatos, TIPGRUP2, tnc, modo);
  dbf::Table alum;
  AbrirTabla(alum, carpetaDatos, ALUM);
  FiltrarCurso(alum, tnc);
  ColocacionAlumnos r;
  ConTabla(alum.path(), [&] {
    dbf::Table::Batch lote(alum);
    std::size_t i = 0;
    for (alum.first(); !alum.eof() && i < reparto.alumnos.size(); alum.next(), ++i) {
      const Alumno& a = reparto.alumnos[i];
      alum.edit();
      alum.field("GRUPO").setString(GrupoDado(a));
      for (int k = 1; k <= NUM_ASIG; ++k)
        alum.field(Campo("DIV", k)).setString(DivisionDada(a, static_cast<std::size_t>(k - 1)));
      if (a.Destino) ++r.Colocados;
      if (!a.Grupo.empty() && !(a.Destino && DondeEsta(*a.Destino, a))) ++r.Movidos;
      alum.post();
    }
  });
  return r;
}

int AlumnosSinConcordar(const fs::path& carpetaDatos, const std::string& tnc) {
  const Reparto reparto(carpetaDatos, TIPGRUP, tnc, Recolocar::ConservarColocados);
  int distintos = 0;
  for (const Alumno& a : reparto.alumnos) {
    bool igual = GrupoDado(a) == a.Grupo;
    for (std::size_t k = 0; k < a.Div.size() && igual; ++k) igual = DivisionDada(a, k) == a.Div[k];
    distintos += igual ? 0 : 1;
  }
  return distintos;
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
