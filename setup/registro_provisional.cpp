/*
 * Decides whether a record is still the untouched first one by looking for any trace of use, and
 * changes nothing itself. It looks first at the row, then at the lines table, and last at the
 * model's resource, its cells, comments and cell texts. The first trace found answers false, so
 * true is reached only when every applicable check finds nothing.
 */
#include "setup/registro_provisional.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/busquedas.h"
#include "platform/dbf/table.h"
#include "platform/text.h"

namespace vardes::setup {

namespace {

std::string Texto(const dbf::RowView& r, const char* campo) {
  return std::string(text::trim(r.asString(campo)));
}

}  // namespace

bool RegistroSinTocar(const dbf::RowView& r, const Modelo& m, TipoRecurso tipo, const std::filesystem::path& lineas) {
  const std::string abrev = Texto(r, "ABREV");
  if (abrev != "10") return false;
  const bool grupo = tipo == TipoRecurso::Grupo, profe = tipo == TipoRecurso::Profe;
  // These texts have no default, so anything but blanks in one of them counts as typed by the
  // user.
  const std::vector<const char*> textos =
      grupo   ? std::vector<const char*>{"TURNO", "NIVEL", "CURSO", "GRUPO", "TUTOR", "DESCRIP", "PREF"}
      : profe ? std::vector<const char*>{"NOMBRE", "DEPART", "PREF"}
              : std::vector<const char*>{"NOMBRE", "EDIFICIO", "PREF"};
  for (const char* c : textos)
    if (!Texto(r, c).empty()) return false;
  // A teacher's untouched hours equal the model's current limits, not zero; with MaxHoras 6, a
  // MAXHDIA of 5 counts as a change. Groups and rooms are judged by MAXALUM instead.
  if (profe ? r.asInt("MAXHDIA") != m.MaxHoras || r.asInt("MINHDIA") != m.MinHoras : r.asInt("MAXALUM") != 0)
    return false;
  // A dot is a free cell. An empty text passes too, since it holds nothing other than dots.
  for (const char* c : {"CUAD1", "CUAD2"})
    if (Texto(r, c).find_first_not_of('.') != std::string::npos) return false;
  {
    const std::vector<const char*> campos = grupo ? std::vector<const char*>{"GRUP"}
                                            : profe
                                                ? std::vector<const char*>{"PROF"}
                                                : std::vector<const char*>{"AULA0", "AULA1", "AULA2", "AULA3", "AULA4"};
    // Lines name a resource by its abbreviation, not its ID, and a room can stand in any of five
    // columns.
    dbf::Table t(lineas);
    for (t.first(); !t.eof(); t.next())
      for (const char* c : campos)
        if (Texto(t.row(), c) == abrev) return false;
  }
  const long long id = r.asInt("ID");
  // The range tests must come before the indexing. With an ID out of range or a vacant slot the
  // model has nothing more to say, so the checks already passed decide.
  if (id < 0 || id >= Modelo::MaxRecursos(tipo) || m.Lista(tipo)[id].Id == VACIO) return true;
  const TRecurso& x = m.Lista(tipo)[id];
  if (text::fieldView(x.Abrev) != abrev || !text::fieldView(x.Pref).empty()) return false;
  if (grupo) {
    if (x.MaxAlum() != 0 || x.Descrip()[0] != 0) return false;
    for (const char* t : {x.Turno(), x.Nivel(), x.Curso(), x.Grupo(), x.Tutor()})
      if (*t) return false;
  } else if (x.Nombre[0] != 0 || x.Depart[0] != 0 ||
             (profe ? x.MaxHDia != m.MaxHoras || x.MinHDia != m.MinHoras : x.MaxHDia != 0)) {
    return false;
  }
  // Cells are compared up to the smaller of the week's length and the array's capacity, so the
  // index stays within both.
  for (int c = 0; c < std::min(m.CeldasSemana(), MAX_CELDAS); ++c)
    if (x.Cuadro[c] != '.') return false;
  // A comment record for every group, teacher and room, and two spare.
  const char letra = grupo ? 'G' : profe ? 'P' : 'A';
  if (m.ListaComentarios)
    for (int k = 0; k < MaxGrupos + MaxProfes + MaxAulas + 2; ++k)
      if (m.ListaComentarios[k].Tipo == letra && m.ListaComentarios[k].IdRecurso == id) return false;
  // Entries with a negative Posicion are ignored, and the index compared is the one for the type
  // of resource being checked.
  for (int k = 0; k < MaxTextosCelda; ++k)
    if (const TTextoCelda* t = DameTextoCelda(m, k); t && t->Posicion >= 0 &&
                                                     (grupo   ? t->IndGrupo
                                                      : profe ? t->IndProfe
                                                              : t->IndAula) == id)
      return false;
  return true;
}

}  // namespace vardes::setup
