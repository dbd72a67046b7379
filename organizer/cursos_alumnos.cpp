/*
 * Fills, filters, renumbers and bulk-edits the course and student rows. The rules are callbacks
 * hung on a dbf::Table, which runs them as it creates and stores rows: ReglasCursos rebuilds TNC
 * before each post, which is why RenumerarPor can repair a stale key just by posting the row.
 * ReglasAlumnos and FiltrarCurso need the same TNC, so that a new student falls inside the visible
 * course. The bulk edits share CambiarCadaFila and reach only the rows the filter shows.
 */
#include "organizer/cursos_alumnos.h"

#include "organizer/tablas.h"
#include "platform/dbf/field.h"
#include "platform/text.h"

namespace vardes::grupos {

namespace {

// Edits every visible row from the first and puts the cursor back on the first.
void CambiarCadaFila(dbf::Table& t, const std::function<void(dbf::Table&)>& cambio) {
  dbf::Table::Batch lote(t);
  for (t.first(); !t.eof(); t.next()) {
    t.edit();
    cambio(t);
    t.post();
  }
  t.first();
}

}  // namespace

void RenumerarPor(dbf::Table& t, std::string_view tag, const std::function<bool(dbf::Table&)>& alDia) {
  t.setTag(tag);
  {
    dbf::Table::Batch lote(t);
    int n = 0;
    for (t.first(); !t.eof(); t.next()) {
      // ++n runs for skipped rows too, so n is the row's place in `tag` order: with N 1, 3, 4 the
      // first row is left and the others become 2 and 3. A row with the right number that alDia
      // rejects is still posted, for its before-post rule.
      if (t.field("N").asInt() == ++n && (!alDia || alDia(t))) continue;
      t.edit();
      t.field("N").setInt(n);
      t.post();
    }
  }
  t.setTag("N");
  t.first();
}

bool ClaveCursoAlDia(dbf::Table& cursos) {
  return cursos.field("TNC").asString() == ConstruirTNC(cursos.field("TURNO").asString(),
                                                        cursos.field("NIVEL").asString(),
                                                        cursos.field("CURSO").asString());
}

void ReglasCursos(dbf::Table& cursos, std::function<int()> numeroInsercion) {
  cursos.events.beforePost = [](dbf::Table& t) {
    t.field("TNC").setString(
        ConstruirTNC(t.field("TURNO").asString(), t.field("NIVEL").asString(), t.field("CURSO").asString()));
  };
  cursos.events.newRecord = [numero = std::move(numeroInsercion)](dbf::Table& t) { t.field("N").setInt(numero()); };
}

CursoActual CursoDeFila(dbf::Table& cursos) {
  // An empty CursoActual has no TNC, which HayCurso reads as no course.
  if (cursos.isEmpty() || !cursos.row().valid()) return {};
  dbf::RowView f = cursos.row();
  return {f.asString("TURNO"), f.asString("NIVEL"), f.asString("CURSO"), f.asString("TNC")};
}

CursoActual PrimerCurso(const fs::path& carpetaDatos) {
  dbf::Table cursos;
  AbrirTabla(cursos, carpetaDatos, CURSOS);
  cursos.setTag("N");
  cursos.first();
  return CursoDeFila(cursos);
}

void FiltrarCurso(dbf::Table& t, const std::string& tnc) {
  const int campo = t.fieldIndex("TNC");
  // The filter outlives this call, so it holds its own copy of tnc, and the field index is looked
  // up once rather than per row.
  t.setFilter([campo, tnc](const dbf::RowView& f) { return f.view(campo) == tnc; });
}

void ReglasAlumnos(dbf::Table& alum, const std::string& tnc, std::function<int()> numeroInsercion) {
  alum.events.newRecord = [tnc, numero = std::move(numeroInsercion)](dbf::Table& t) {
    t.field("TNC").setString(tnc);
    t.field("N").setInt(numero());
  };
}

namespace {

void SinGrupoNiDivisiones(dbf::Table& t) {
  t.field("GRUPO").setString("");
  for (int k = 1; k <= NUM_ASIG; ++k) t.field(Campo("DIV", k)).setString("");
}

}  // namespace

void AlumnoCambiado(dbf::Table& alum, std::string_view campo) {
  const std::string c = dbf::upperAscii(std::string(campo));
  // ASIG1 to ASIG20 are caught by their prefix; ASIGS shares it but is excluded, so changing it
  // keeps the group.
  if (c == "OPCION" || c == "REPITE" || (c.rfind("ASIG", 0) == 0 && c != "ASIGS")) SinGrupoNiDivisiones(alum);
}

std::optional<std::string> RechazoCampoAlumno(dbf::Table& alum, std::string_view campo) {
  const std::string c = dbf::upperAscii(std::string(campo));
  const bool grupo = c == "GRUPO";
  int k = 0;
  for (int i = 1; i <= NUM_ASIG && !grupo; ++i)
    if (c == Campo("DIV", i)) k = i;
  if (!grupo && k == 0) return std::nullopt;
  const std::string ahora = alum.field(c).asString();
  std::string antes;
  // alum already holds the typed text, so the stored one is read through a second cursor on the
  // same file. A new row has nothing stored: antes stays empty and any non-empty value is refused.
  if (alum.state() == dbf::Table::State::Edit) {
    dbf::Table guardada(alum.path());
    if (guardada.gotoBookmark(alum.bookmark())) antes = guardada.row().asString(c);
  }
  if (ahora == antes) return std::nullopt;
  const std::string nombre = text::cp1252ToUtf8(text::trim(alum.field("NOMBRE").asString()));
  const std::string quien = nombre.empty() ? "este alumno" : nombre;
  if (grupo)
    return "El grupo de " + quien +
           " no se escribe aquí: lo da la organización de los grupos. Para cambiarlo, traslade al alumno en "
           "\"5 - Organizar los grupos\".";
  const std::string asig = text::cp1252ToUtf8(alum.field(Campo("ASIG", k)).asString());
  return "La división" + (asig.empty() ? std::string() : " de " + asig) + " de " + quien +
         " no se escribe aquí: la da la organización de los grupos. Para cambiarla, use \"Editar\" en \"5 - "
         "Organizar los grupos\".";
}

void LimpiarGruposYDivisiones(dbf::Table& alum) {
  CambiarCadaFila(alum, SinGrupoNiDivisiones);
}

void LimpiarAnular(dbf::Table& alum) {
  CambiarCadaFila(alum, [](dbf::Table& t) { t.field("ANULAR").setBool(false); });
}

void InvertirAnular(dbf::Table& alum) {
  CambiarCadaFila(alum, [](dbf::Table& t) { t.field("ANULAR").setBool(!t.field("ANULAR").asBool()); });
}

void AnularConAsignatura(dbf::Table& alum, std::string_view asig) {
  // Without this, an empty text would match, and annul, each student with an empty ASIG slot.
  if (asig.empty()) return;
  CambiarCadaFila(alum, [&](dbf::Table& t) {
    for (int k = 1; k <= NUM_ASIG; ++k)
      if (t.row().view(t.fieldIndex(Campo("ASIG", k))) == asig) t.field("ANULAR").setBool(true);
  });
}

std::string TagDeCampo(const dbf::Table& t, std::string_view campo) {
  for (const dbf::TagDef& d : t.tags()) {
    // A tag without an expression is taken to index the field it is named after.
    const std::string& expresion = d.expression.empty() ? d.name : d.expression;
    if (dbf::upperAscii(expresion) == dbf::upperAscii(campo)) return d.name;
  }
  return {};
}

}  // namespace vardes::grupos
