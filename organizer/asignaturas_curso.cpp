/*
 * Keeps a course's subject rows in step with what its students take, and finds students whose
 * choices a block of optional subjects cannot hold. PrepararAsignaturasCurso derives a
 * Clasificacion from the student table and writes it into TIPO; FiltrarTipo, CompletarComunes and
 * AlumnosContraBloques then select rows by that TIPO, so they depend on it being up to date. The
 * functions share no state in memory: those given a folder open their own tables, and the others
 * work on the cursor or list passed in. Subject names are compared in the tables' code page and
 * become UTF-8 just for the results shown to the user.
 */
#include "organizer/asignaturas_curso.h"

#include <algorithm>
#include <map>

#include "organizer/cursos_alumnos.h"
#include "organizer/error.h"
#include "organizer/tablas.h"
#include "organizer/tipos.h"
#include "platform/text.h"

namespace vardes::grupos {

namespace {

bool Contiene(const std::vector<std::string>& lista, const std::string& s) {
  return std::find(lista.begin(), lista.end(), s) != lista.end();
}

// Rows of every course whose subject is empty once blanks are trimmed.
void BorrarSinAsignatura(dbf::Table& asigcur) {
  dbf::Table::Batch lote(asigcur);
  asigcur.setTag("");
  // The loop relies on deleteRow leaving the cursor on the following row; calling next after it as
  // well would skip a row.
  for (asigcur.first(); !asigcur.eof();) {
    if (text::trim(asigcur.row().view(asigcur.fieldIndex("ASIG"))).empty())
      asigcur.deleteRow();
    else
      asigcur.next();
  }
}

// The counted students' subjects, or for a course without students the subjects
// the course has (in N order) as taken.
Clasificacion ClasificarCurso(const fs::path& carpeta, const std::string& tnc, dbf::Table& asigcur) {
  dbf::Table alum;
  AbrirTabla(alum, carpeta, ALUM);
  FiltrarCurso(alum, tnc);
  // A course whose students are all marked ANULAR is not an empty course: it classifies an empty
  // list, so its subjects come out as not used, whereas a course with no student rows gets them
  // all as optional.
  if (!alum.isEmpty()) {
    std::vector<std::vector<std::string>> contados;
    for (alum.first(); !alum.eof(); alum.next())
      if (!alum.row().asBool("ANULAR")) contados.push_back(AsignaturasDeFila(alum.row()));
    return ClasificarAsignaturas(contados);
  }
  Clasificacion c;
  asigcur.setTag("N");
  for (asigcur.first(); !asigcur.eof(); asigcur.next()) c.Tomadas.push_back(asigcur.row().asString("ASIG"));
  return c;
}

}  // namespace

TipoAsignatura Clasificacion::Tipo(const std::string& asig) const {
  // Common subjects are in Tomadas too, so Comunes has to be looked at first or they would come
  // out as optional.
  if (Contiene(Comunes, asig)) return TipoComun;
  if (Contiene(Tomadas, asig)) return TipoOptativa;
  return TipoNoUsada;
}

// Comunes starts as the first student's subjects and loses those another student lacks. With {MAT,
// LEN} and {MAT, FIS}, Tomadas is MAT, LEN, FIS and Comunes is MAT; a single student makes all his
// subjects common.
Clasificacion ClasificarAsignaturas(const std::vector<std::vector<std::string>>& alumnos) {
  Clasificacion c;
  for (const auto& asignaturas : alumnos)
    for (const std::string& a : asignaturas)
      if (!Contiene(c.Tomadas, a)) c.Tomadas.push_back(a);
  if (alumnos.empty()) return c;
  c.Comunes = alumnos.front();
  for (const auto& asignaturas : alumnos)
    std::erase_if(c.Comunes, [&](const std::string& s) { return !Contiene(asignaturas, s); });
  return c;
}

int PrepararAsignaturasCurso(const fs::path& carpetaDatos, const std::string& tnc) {
  dbf::Table asigcur;
  AbrirTabla(asigcur, carpetaDatos, ASIGCUR);
  FiltrarCurso(asigcur, tnc);
  asigcur.setTag("N");
  asigcur.last();
  // Taken before the rows without subject are deleted and the optional ones renumbered, so N of a
  // row added below starts after the highest one the course had, even if that row goes away.
  int ultimoN = asigcur.row().valid() ? static_cast<int>(asigcur.row().asInt("N")) : 0;
  asigcur.clearFilter();
  BorrarSinAsignatura(asigcur);
  FiltrarCurso(asigcur, tnc);
  const Clasificacion c = ClasificarCurso(carpetaDatos, tnc, asigcur);

  dbf::Table::Batch lote(asigcur);
  asigcur.setTag("ASIG");
  for (const std::string& s : c.Tomadas) {
    if (asigcur.findKey({s})) continue;
    asigcur.append();
    asigcur.field("N").setInt(++ultimoN);
    asigcur.field("TNC").setString(tnc);
    asigcur.field("ASIG").setString(s);
    asigcur.field("HORAS").setDouble(0);
    asigcur.field("CUENTA").setBool(true);
    asigcur.field("MOSTRAR").setBool(true);
    asigcur.field("TIPO").setInt(TipoOptativa);
    asigcur.post();
  }
  int contador = 1;
  // The walk follows the ASIG tag, so changing N does not move a row within it. It also corrects
  // the provisional optional TIPO of the rows just added; common and not-used rows keep their N.
  for (asigcur.first(); !asigcur.eof(); asigcur.next()) {
    TipoAsignatura tipo = c.Tipo(asigcur.row().asString("ASIG"));
    asigcur.edit();
    asigcur.field("TIPO").setInt(tipo);
    if (tipo == TipoOptativa) asigcur.field("N").setInt(contador++);
    asigcur.post();
  }
  return ultimoN;
}

int NumeroGruposCurso(const fs::path& carpetaDatos, const std::string& tnc, int anterior) {
  dbf::Table cursos;
  AbrirTabla(cursos, carpetaDatos, CURSOS);
  cursos.setTag("TNC");
  if (!cursos.findKey({tnc})) return anterior;
  return static_cast<int>(cursos.row().asInt("NGRUP"));
}

void FiltrarTipo(dbf::Table& t, const std::string& tnc, TipoAsignatura tipo) {
  const int campoTNC = t.fieldIndex("TNC"), campoTipo = t.fieldIndex("TIPO");
  // The lambda captures by value because the table keeps the filter after this function returns:
  // it holds its own copy of tnc, and the field positions are looked up once instead of per row.
  t.setFilter([=](const dbf::RowView& f) { return f.view(campoTNC) == tnc && f.asInt(campoTipo) == tipo; });
}

void CompletarComunes(const fs::path& carpetaDatos, const std::string& tnc, int numeroGrupos) {
  dbf::Table asigcur;
  AbrirTabla(asigcur, carpetaDatos, ASIGCUR);
  dbf::Table::Batch lote(asigcur);
  // The fields written here are not those the filter tests, so a row stays in the filtered set
  // while it is edited. Optional rows keep their own NDIV, MAXALUM and NPROF.
  for (TipoAsignatura tipo : {TipoComun, TipoNoUsada}) {
    FiltrarTipo(asigcur, tnc, tipo);
    for (asigcur.first(); !asigcur.eof(); asigcur.next()) {
      asigcur.edit();
      asigcur.field("NDIV").setInt(numeroGrupos);
      asigcur.field("MAXALUM").setInt(0);
      asigcur.field("NPROF").setInt(numeroGrupos);
      asigcur.post();
    }
  }
}

void CopiarABloque(dbf::Table& optativas, const char* campo) {
  const long long bloque = optativas.row().asInt("BLOPT");
  if (bloque == 0) return;
  // Course, value and bookmark are taken before the walk, which moves the cursor off the source
  // row. TIPO is not tested below, so the caller's filter is what limits the copy to optional
  // subjects.
  const std::string tnc = optativas.row().asString("TNC");
  const bool logico = optativas.fieldInfo(optativas.fieldIndex(campo)).type == dbf::FieldType::Logical;
  const bool valorLogico = optativas.row().asBool(campo);
  const long long valorEntero = logico ? 0 : optativas.row().asInt(campo);
  const dbf::Bookmark marca = optativas.bookmark();
  {
    dbf::Table::Batch lote(optativas);
    for (optativas.first(); !optativas.eof(); optativas.next()) {
      if (optativas.row().asString("TNC") != tnc || optativas.row().asInt("BLOPT") != bloque) continue;
      optativas.edit();
      if (logico)
        optativas.field(campo).setBool(valorLogico);
      else
        optativas.field(campo).setInt(valorEntero);
      optativas.post();
    }
  }
  optativas.gotoBookmark(marca);
}

std::vector<AlumnoContraBloque> AlumnosContraBloques(const fs::path& carpetaDatos, const std::string& tnc) {
  std::map<std::string, std::pair<long long, long long>> bloqueDe;  // subject -> (block, subjects each student takes)
  {
    dbf::Table asigcur;
    AbrirTabla(asigcur, carpetaDatos, ASIGCUR);
    FiltrarTipo(asigcur, tnc, TipoOptativa);
    for (asigcur.first(); !asigcur.eof(); asigcur.next())
      if (const long long b = asigcur.row().asInt("BLOPT"); b > 0)
        bloqueDe[asigcur.row().asString("ASIG")] = {b, asigcur.row().asInt("NASALUM")};
  }
  std::vector<AlumnoContraBloque> r;
  if (bloqueDe.empty()) return r;
  dbf::Table alum;
  AbrirTabla(alum, carpetaDatos, ALUM);
  FiltrarCurso(alum, tnc);
  for (alum.first(); !alum.eof(); alum.next()) {
    if (alum.row().asBool("ANULAR")) continue;
    std::map<long long, std::pair<long long, std::vector<std::string>>> porBloque;
    for (const std::string& a : AsignaturasDeFila(alum.row()))
      if (const auto it = bloqueDe.find(a); it != bloqueDe.end()) {
        auto& b = porBloque[it->second.first];
        // Rows of one block may differ in NASALUM, so the largest among the student's own subjects
        // counts. The test below raises 0 to 1: two subjects in a block with NASALUM 0 are
        // reported, one is not.
        b.first = std::max(b.first, it->second.second);
        b.second.push_back(text::cp1252ToUtf8(a));
      }
    for (const auto& [bloque, x] : porBloque)
      if (static_cast<long long>(x.second.size()) > std::max(1LL, x.first)) {
        r.push_back({text::cp1252ToUtf8(alum.row().asString("NOMBRE")), bloque, std::max(1LL, x.first), x.second});
        // One entry per student is enough; the map is ordered, so it is the lowest-numbered block
        // he exceeds.
        break;
      }
  }
  return r;
}

std::string AvisoBloques(const std::vector<AlumnoContraBloque>& alumnos, std::size_t cuantos) {
  if (alumnos.empty()) return {};
  std::string lista;
  for (std::size_t i = 0; i < alumnos.size() && i < cuantos; ++i) {
    const AlumnoContraBloque& a = alumnos[i];
    lista += (i ? "; " : "") + a.Nombre + " (bloque " + std::to_string(a.Bloque) + ": " + Enumerar(a.Asignaturas) +
             ", y admite " + std::to_string(a.Admite) + ")";
  }
  // With 14 students and cuantos 12, the list names twelve and ends in " y 2 más", while the
  // sentence below still gives the full 14.
  if (alumnos.size() > cuantos) lista += " y " + std::to_string(alumnos.size() - cuantos) + " más";
  const bool uno = alumnos.size() == 1;
  return std::string(uno ? "Un alumno cursa" : std::to_string(alumnos.size()) + " alumnos cursan") +
         " más asignaturas de un bloque de optativas de las que el bloque admite por alumno (sus asignaturas son a la "
         "vez), y la organización automática no " +
         (uno ? "podrá colocarlo: " : "podrá colocarlos: ") + lista +
         ". Cambie el bloque de esas asignaturas o \"Asig. cada alumno\".";
}

}  // namespace vardes::grupos
