/*
 * Builds the student list of one course as data ready to print. PrepararListado walks the student
 * table once, keeps the rows AlumnoSeleccionado accepts and copies their texts, so the result no
 * longer needs the open table. Ordering comes after the walk, on the copied rows, and the title is
 * made from the same filter that picks them.
 */
#include "organizer/listados.h"

#include <algorithm>

#include "organizer/cursos_alumnos.h"
#include "organizer/tablas.h"
#include "platform/text.h"

namespace vardes::grupos {

std::string TituloListado(const std::string& tnc, const FiltroListado& filtro) {
  std::string titulo = "Listado de alumnos de " + tnc;
  if (!filtro.Grupo.empty()) titulo += " del grupo " + filtro.Grupo;
  if (!filtro.Asignatura.empty()) {
    titulo += " con la asignatura " + filtro.Asignatura;
    // The title is text as stored (Windows-1252), as its parts are.
    if (!filtro.Division.empty()) titulo += text::utf8ToCp1252(" división ") + filtro.Division;
  }
  return titulo;
}

std::string TextoAsignaturas(const dbf::RowView& alumno, bool mostrar) {
  if (!mostrar) return {};
  // An empty ASIG1 still leaves the separator of the next subject: with only ASIG2 = MAT the text
  // is ", MAT".
  std::string texto = alumno.asString("ASIG1");
  for (int k = 2; k <= NUM_ASIG; ++k) {
    std::string a = alumno.asString(Campo("ASIG", k));
    if (!a.empty()) texto += ", " + a;
  }
  if (texto.size() > ANCHO_ASIGS) texto.resize(ANCHO_ASIGS);
  return texto;
}

bool AlumnoSeleccionado(const dbf::RowView& alumno, const FiltroListado& filtro) {
  if (!filtro.Grupo.empty() && alumno.asString("GRUPO") != filtro.Grupo) return false;
  if (filtro.Asignatura.empty()) return filtro.Division.empty();
  for (int k = 1; k <= NUM_ASIG; ++k) {
    if (alumno.asString(Campo("ASIG", k)) != filtro.Asignatura) continue;
    // A slot with the subject but another division does not end the search, since a later slot may
    // repeat the subject with the division asked for.
    if (filtro.Division.empty() || alumno.asString(Campo("DIV", k)) == filtro.Division) return true;
  }
  return false;
}

ListadoAlumnos PrepararListado(const fs::path& carpetaDatos, const std::string& tnc, const FiltroListado& filtro) {
  ListadoAlumnos l{TituloListado(tnc, filtro), filtro.SepararGrupos, {}};
  dbf::Table alum;
  AbrirTabla(alum, carpetaDatos, ALUM);
  FiltrarCurso(alum, tnc);
  for (alum.first(); !alum.eof(); alum.next()) {
    const dbf::RowView f = alum.row();
    if (AlumnoSeleccionado(f, filtro))
      l.Filas.push_back({0, f.asString("GRUPO"), f.asString("NOMBRE"), TextoAsignaturas(f, filtro.MostrarAsignaturas)});
  }
  // By name as a Spanish list has them (Álvarez among the A; ties in file
  // order); the grouped list keeps that order inside each group.
  std::stable_sort(l.Filas.begin(), l.Filas.end(), [](const FilaListado& a, const FilaListado& b) {
    return text::compareSpanish1252(a.Nombre, b.Nombre) < 0;
  });
  // Groups compare as plain text, byte by byte, so "10" comes before "2".
  if (filtro.SepararGrupos)
    std::stable_sort(l.Filas.begin(), l.Filas.end(),
                     [](const FilaListado& a, const FilaListado& b) { return a.Grupo < b.Grupo; });
  // Numbering must follow the last sort; the 0 stored while reading only holds the place.
  int n = 0;
  for (FilaListado& f : l.Filas) f.Numero = ++n;
  return l;
}

}  // namespace vardes::grupos
