#include "organizer/nombres_asignaturas.h"

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "organizer/error.h"
#include "organizer/guardado.h"
#include "organizer/organizar_curso.h"
#include "organizer/tablas.h"
#include "platform/text.h"

namespace vardes::grupos {

namespace {

// The courses (TNC) that have a subject: among their subjects, or taken by a student.
std::vector<std::string> CursosCon(const fs::path& carpetaDatos, const std::string& asig) {
  std::set<std::string> cursos;
  if (asig.empty()) return {};
  dbf::Table asigcur;
  AbrirTabla(asigcur, carpetaDatos, ASIGCUR);
  for (asigcur.first(); !asigcur.eof(); asigcur.next())
    if (asigcur.row().asString("ASIG") == asig) cursos.insert(asigcur.row().asString("TNC"));
  for (const char* tabla : {ALUM, TIPOS, TIPGRUP}) {
    dbf::Table t;
    AbrirTabla(t, carpetaDatos, tabla);
    for (t.first(); !t.eof(); t.next())
      for (int k = 1; k <= NUM_ASIG; ++k)
        if (t.row().asString(Campo("ASIG", k)) == asig) {
          cursos.insert(t.row().asString("TNC"));
          break;
        }
  }
  return {cursos.begin(), cursos.end()};
}

std::string ListaCursos(const std::vector<std::string>& cursos) {
  std::vector<std::string> v;
  for (const std::string& c : cursos) v.push_back(text::cp1252ToUtf8(c));
  return (cursos.size() == 1 ? "del curso " : "de los cursos ") + Enumerar(v);
}

// The code the stored row under the cursor has (the row in edit shows the new one).
std::string CodigoGuardado(dbf::Table& t) {
  dbf::Table guardada(t.path());
  return guardada.gotoBookmark(t.bookmark()) ? guardada.row().asString("ABREV") : std::string();
}

bool OtraConCodigo(const fs::path& carpetaDatos, const std::string& codigo, long numero) {
  dbf::Table t;
  AbrirTabla(t, carpetaDatos, NOMASG);
  for (t.first(); !t.eof(); t.next())
    if (t.row().asString("ABREV") == codigo && t.recordNumber() != numero) return true;
  return false;
}

// The subject's code changed in every course that has it, and in the kept
// whole codes (the export finds the exchange's row by them).
void CambiarCodigo(const fs::path& copia, const std::vector<std::string>& cursos, const std::string& asig,
                   const std::string& nueva) {
  {
    dbf::Table asigcur;
    AbrirTabla(asigcur, copia, ASIGCUR);
    dbf::Table::Batch lote(asigcur);
    for (asigcur.first(); !asigcur.eof(); asigcur.next())
      if (asigcur.row().asString("ASIG") == asig) {
        asigcur.edit();
        asigcur.field("ASIG").setString(nueva);
        asigcur.post();
      }
  }
  if (dbf::Table::exists(RutaTabla(copia, CODIGOS))) {
    dbf::Table codigos;
    AbrirTabla(codigos, copia, CODIGOS);
    dbf::Table::Batch lote(codigos);
    for (codigos.first(); !codigos.eof(); codigos.next())
      if (codigos.row().asString("TABLA") == "ASIGNOMT" && codigos.row().asString("CORTO") == asig) {
        codigos.edit();
        codigos.field("CORTO").setString(nueva);
        codigos.post();
      }
  }
  for (const std::string& tnc : cursos) CambiarAsignaturaEnCopia(copia, tnc, asig, nueva);
}

}  // namespace

void ReglasNombresAsignaturas(dbf::Table& nomasg, const fs::path& carpetaDatos,
                              std::function<bool(const std::string&)> preguntar,
                              std::function<void(const std::string&)> avisar) {
  nomasg.events.beforeDelete = [=](dbf::Table& x) {
    const std::string asig = x.row().asString("ABREV");
    const std::vector<std::string> cursos = CursosCon(carpetaDatos, asig);
    if (cursos.empty()) return;
    avisar("La asignatura " + text::cp1252ToUtf8(asig) + " es " + ListaCursos(cursos) +
           ": no se borra mientras la tengan. Quítela antes de ellos en \"4 - Asignaturas del curso\".");
    throw dbf::Abort();
  };
  const auto reglaAnterior = nomasg.events.beforePost;
  nomasg.events.beforePost = [=](dbf::Table& x) {
    if (reglaAnterior) reglaAnterior(x);
    if (x.state() != dbf::Table::State::Edit) return;
    const std::string asig = CodigoGuardado(x), nueva = x.field("ABREV").asString();
    if (asig == nueva) return;
    if (!nueva.empty() && OtraConCodigo(carpetaDatos, nueva, x.recordNumber())) {
      avisar("Ya hay una asignatura " + text::cp1252ToUtf8(nueva) + ": " + text::cp1252ToUtf8(asig) +
             " no puede pasar a llamarse así.");
      throw dbf::Abort();
    }
    const std::vector<std::string> cursos = CursosCon(carpetaDatos, asig);
    if (!cursos.empty()) {
      if (nueva.empty()) {
        avisar("La asignatura " + text::cp1252ToUtf8(asig) + " es " + ListaCursos(cursos) +
               ": su código no puede quedar vacío.");
        throw dbf::Abort();
      }
      if (!preguntar("La asignatura " + text::cp1252ToUtf8(asig) + " es " + ListaCursos(cursos) + ".\n\n¿Cambiar " +
                     text::cp1252ToUtf8(asig) + " por " + text::cp1252ToUtf8(nueva) +
                     " en todos ellos, en sus alumnos, sus tipos y sus grupos?"))
        throw dbf::Abort();
    } else if (asig.empty() || nueva.empty()) {
      return;  // a code given or taken from a subject no one has: the row alone
    }
    // The row goes to disk with every table that follows its code (the whole
    // code the export finds the subject by, whoever has it), all together or
    // not at all; the grid then shows what is stored.
    GuardarConLaFila(x, carpetaDatos,
                     "No se ha cambiado " + text::cp1252ToUtf8(asig) + " por " + text::cp1252ToUtf8(nueva), avisar,
                     [&](const fs::path& copia) { CambiarCodigo(copia, cursos, asig, nueva); });
  };
}

}  // namespace vardes::grupos
