/*
 * Lets the user put a group of the data set together from a course template, or edit one that
 * exists, and deletes groups. Abrir must come first, as it points the tables at a template and
 * empties both lists; Cargar then fills the work table with the group's lines and optativas_ with
 * the subjects on offer. The Pasar methods move subjects between the two, touching nothing of the
 * data set. Cambios tells what saving would do and CrearGrupo does it; both rely on Emparejar to
 * tell which work row is which existing line. escrito_ is set when the data set is about to be
 * written.
 */
#include "setup/grupo_plantilla.h"

#include <algorithm>

#include "core/busquedas.h"
#include "core/colocacion.h"

#include "entry/propagacion.h"
#include "platform/text.h"
#include "setup/plantillas.h"
#include "setup/registro_provisional.h"
#include "setup/textos.h"
#include "tables/campos.h"
#include "tables/definiciones.h"

namespace vardes::setup {

using namespace campos;

namespace {

// The fields of a subject line carried through the work table.
constexpr const char* kCamposLinea[] = {"PROF", "AULA0",   "NALUM",    "NHORAS",   "SESI",     "TIPO",
                                        "NCON", "SESICON", "NCONFLEX", "NIVELCON", "EDIFICIO", "PREF"};

// Trims the value, so that codes compare equal whatever blanks pad the field.
std::string Texto(const dbf::RowView& r, const char* campo) {
  return std::string(text::trim(r.asString(campo)));
}

// Takes one byte, which is a whole letter in the single-byte code page 1252 of the tables but
// would cut an accented letter of UTF-8 text in two.
std::string Primero(const std::string& s) {
  return s.empty() ? std::string() : s.substr(0, 1);
}

// The tag must bear the name of its field, since the row found is compared again with that field:
// only a match exact in letter case counts. On success the table stays on the row, which callers
// then read, and in either case the tag stays set, so a later first()/next() walk follows it.
bool Buscar(dbf::Table& t, const char* tagName, const std::string& clave) {
  t.setTag(tagName);
  return t.findKey({clave}) && Texto(t.row(), tagName) == clave;
}

}  // namespace

// The row goes through the groups table's rules, so that the model lets the
// group go with it. False when the rules kept it.
bool GrupoDesdePlantilla::BorrarFilaGrupo(long long id) {
  TablaDatos& t = dm_.TablaGrup;
  if (!t.Active()) t.Open();
  for (t->first(); !t->eof(); t->next())
    if (t->row().asInt("ID") == id) {
      // Set before the deletion is tried, so it stays set even when the rules keep the row.
      escrito_ = true;
      return t->deleteRow();
    }
  // No row has this ID: nothing was deleted, and escrito_ is as it was.
  return false;
}

GrupoDesdePlantilla::GrupoDesdePlantilla(TDataMod& dm, const Modelo& m) : dm_(dm), m_(m) {}

// The template is pointed at first because the lines after it ask the tables for their paths. The
// slots taken in an earlier use are forgotten and both lists end empty, so Cargar has to follow
// before there is anything to move or save.
void GrupoDesdePlantilla::Abrir(const std::string& plantilla) {
  ApuntarPlantilla(dm_, plantilla);
  // A template may lack some of these tables; the methods that read them test again and then
  // behave as if they were empty.
  for (TablaDatos* t : {&dm_.TablaNivCurPl, &dm_.TablaAsigCurPl, &dm_.TablaNomAsgPl, &dm_.TablaNomAsgPlList})
    if (dbf::Table::exists(t->Ruta())) t->Open();
  dm_.TablaAsigTemp.Open();
  dm_.TablaAsig.Open();
  grupos_.Vaciar();
  lineas_.Vaciar();
  nombres_.Vaciar();
  // The row the groups table offered a first new group goes, when nothing
  // was typed into it; a group "10" the user filled in stays.
  long long provisional = VACIO;
  {
    // This second handle on the groups table lives only in this block: just the ID leaves it, and
    // the deletion below goes through the component.
    dbf::Table grupos(dm_.TablaGrup.Ruta());
    if (grupos.recordCount() == 1) {
      grupos.first();
      if (RegistroSinTocar(grupos.row(), m_, TipoRecurso::Grupo, dm_.TablaAsig.Ruta()))
        provisional = grupos.row().asInt("ID");
    }
  }
  if (provisional != VACIO) BorrarFilaGrupo(provisional);
  VaciarListas();
}

// The courses come in the order of the NIVCUR tag; a template without the table gives an empty
// list.
std::vector<GrupoDesdePlantilla::NivelCurso> GrupoDesdePlantilla::Cursos() {
  std::vector<NivelCurso> v;
  if (!dbf::Table::exists(dm_.TablaNivCurPl.Ruta())) return v;
  dbf::Table t(dm_.TablaNivCurPl.Ruta());
  t.setTag("NIVCUR");
  for (t.first(); !t.eof(); t.next())
    v.push_back({Texto(t.row(), "NIVCUR"), Texto(t.row(), "NIVEL"), Texto(t.row(), "CURSO")});
  return v;
}

// Turn "Tarde", level "ESO", course "3" and letter "B" give "TE3B"; an empty part adds nothing, so
// without the turn it is "E3B". Nothing here checks that the result is free: CrearGrupo takes an
// abbreviation already in the table as that group.
std::string GrupoDesdePlantilla::ProponerAbrev(const std::string& turno, const std::string& nivel,
                                               const std::string& curso, const std::string& grupo) {
  return Primero(turno) + Primero(nivel) + Primero(curso) + Primero(grupo);
}

void GrupoDesdePlantilla::VaciarListas() {
  TablaDatos& w = Trabajo();
  w.Open();
  {
    dbf::Table::Batch lote(w.T());
    // deleteRow leaves the cursor on the row that followed, so a next() here would skip every
    // other row.
    for (w->first(); !w->eof();) w->deleteRow();
  }
  optativas_.fill({});
}

// The used entries are always together at the front, so the first empty abbreviation marks the
// end. AnadirOptativa writes at that position and PasarDerecha closes the gap it makes to keep
// this true.
int GrupoDesdePlantilla::NumOptativas() const {
  int n = 0;
  while (n < kFilasOptativas && !optativas_[static_cast<std::size_t>(n)].Abrev.empty()) ++n;
  return n;
}

// Empty both when the template has no names table and when it lacks the code; PasarIzquierda then
// turns to the names of the data set.
std::string GrupoDesdePlantilla::NombrePlantilla(const std::string& abrev) {
  if (!dbf::Table::exists(dm_.TablaNomAsgPl.Ruta())) return {};
  dbf::Table t(dm_.TablaNomAsgPl.Ruta());
  return Buscar(t, "ABREV", abrev) ? Texto(t.row(), "NOMBRE") : std::string();
}

// With the list full the subject is left out and the caller is not told, which is why
// PasarIzquierda checks for room before it deletes a row.
void GrupoDesdePlantilla::AnadirOptativa(const std::string& abrev, const std::string& nombre) {
  const int n = NumOptativas();
  if (n < kFilasOptativas) optativas_[static_cast<std::size_t>(n)] = {abrev, nombre};
}

// An empty abbreviation leaves both lists empty, an unknown one is a new group and gets the
// template's proposal, and a known one gets its own lines.
void GrupoDesdePlantilla::Cargar(const std::string& abrev, const std::string& nivcur) {
  VaciarListas();
  // Kept for PasarDerecha, which looks up the hours and sessions of a subject in this same course.
  nivcurLista_ = nivcur;
  if (abrev.empty()) return;
  dbf::Table grupos(dm_.TablaGrup.Ruta());
  if (!Buscar(grupos, "ABREV", abrev)) {
    PrepararPlantilla(nivcur, abrev);
    return;
  }
  // An existing group: its lines, then the template's subjects it lacks.
  TablaDatos& w = Trabajo();
  std::vector<std::string> tiene;
  {
    dbf::Table lineas(dm_.TablaAsig.Ruta());
    dbf::Table::Batch lote(w.T());
    for (lineas.first(); !lineas.eof(); lineas.next()) {
      if (Texto(lineas.row(), "GRUP") != abrev) continue;
      w->append();
      PonerEntero(w.T(), "N", lineas.row().asInt("N"));
      // The row stays its line's, whatever is typed over it.
      PonerEntero(w.T(), "ID", lineas.row().asInt("ID"));
      Poner(w.T(), "ASIG", lineas.row().asString("ASIG"));
      Poner(w.T(), "GRUP", lineas.row().asString("GRUP"));
      for (const char* c : kCamposLinea) Poner(w.T(), c, lineas.row().asString(c));
      w->post();
      tiene.push_back(Texto(lineas.row(), "ASIG"));
    }
  }
  // The lines of an existing group are walked by subject, the rows of a new one by number.
  // Emparejar and CrearGrupo match rows by their position in this walk, so the index must not
  // change between the two.
  w.SetIndice("ASIG");
  if (dbf::Table::exists(dm_.TablaAsigCurPl.Ruta())) {
    dbf::Table cursos(dm_.TablaAsigCurPl.Ruta());
    for (cursos.first(); !cursos.eof(); cursos.next()) {
      if (Texto(cursos.row(), "NIVCUR") != nivcur) continue;
      const std::string a = Texto(cursos.row(), "ABREV");
      // BLOQUE is not looked at here, unlike for a new group: a "C" subject the group lacks is
      // only offered, not put among its lines.
      if (std::find(tiene.begin(), tiene.end(), a) == tiene.end()) AnadirOptativa(a, NombrePlantilla(a));
    }
  }
  w->first();
}

// Subjects of the course whose BLOQUE is "C" become rows of the work table at once; the others are
// only offered. The rows get no ID, since they come from no line of the data set.
void GrupoDesdePlantilla::PrepararPlantilla(const std::string& nivcur, const std::string& abrev) {
  TablaDatos& w = Trabajo();
  w.SetIndice("N");
  if (!dbf::Table::exists(dm_.TablaAsigCurPl.Ruta())) return;
  dbf::Table cursos(dm_.TablaAsigCurPl.Ruta());
  {
    dbf::Table::Batch lote(w.T());
    for (cursos.first(); !cursos.eof(); cursos.next()) {
      const dbf::RowView r = cursos.row();
      if (Texto(r, "NIVCUR") != nivcur) continue;
      const std::string a = Texto(r, "ABREV");
      if (r.asString("BLOQUE") == "C") {
        w->append();
        PonerEntero(w.T(), "N", w->recordCount() + 1);
        Poner(w.T(), "ASIG", a);
        Poner(w.T(), "GRUP", abrev);
        Poner(w.T(), "NHORAS", r.asString("NHORAS"));
        Poner(w.T(), "SESI", r.asString("SESIONES"));
        w->post();
      } else {
        AnadirOptativa(a, NombrePlantilla(a));
      }
    }
  }
  w->first();
}

// Gives false, with both lists untouched, for a row out of range, an empty one, or a subject the
// template does not have in the course loaded. The new row takes hours and sessions from the
// template; its group is left for CrearGrupo to write.
bool GrupoDesdePlantilla::PasarDerecha(int fila) {
  if (fila < 0 || fila >= kFilasOptativas) return false;
  const std::string abrev = optativas_[static_cast<std::size_t>(fila)].Abrev;
  if (abrev.empty() || !dbf::Table::exists(dm_.TablaAsigCurPl.Ruta())) return false;
  dbf::Table cursos(dm_.TablaAsigCurPl.Ruta());
  cursos.first();
  while (!cursos.eof() && !(Texto(cursos.row(), "NIVCUR") == nivcurLista_ && Texto(cursos.row(), "ABREV") == abrev))
    cursos.next();
  if (cursos.eof()) return false;
  TablaDatos& w = Trabajo();
  w->append();
  PonerEntero(w.T(), "N", w->recordCount() + 1);
  Poner(w.T(), "ASIG", abrev);
  Poner(w.T(), "NHORAS", cursos.row().asString("NHORAS"));
  Poner(w.T(), "SESI", cursos.row().asString("SESIONES"));
  w->post();
  // Closes the gap: passing row 1 of A, B, C leaves A, C and an empty entry. A hole in the middle
  // would end the list early for NumOptativas.
  for (int i = fila; i + 1 < kFilasOptativas; ++i)
    optativas_[static_cast<std::size_t>(i)] = optativas_[static_cast<std::size_t>(i) + 1];
  optativas_.back() = {};
  return true;
}

void GrupoDesdePlantilla::PasarTodoDerecha() {
  // Each subject passed brings the next one up to row 0; calls made once the list is empty return
  // false and change nothing.
  for (int i = 0; i < kFilasOptativas; ++i) PasarDerecha(0);
}

// Moves the current row, of which only the subject's code and name survive: teacher, room and the
// rest go with it, and passing it back brings the template's hours in a row without ID. All checks
// come before the deletion, so a refusal loses nothing.
bool GrupoDesdePlantilla::PasarIzquierda() {
  TablaDatos& w = Trabajo();
  if (!w.Active() || w->eof() || w->recordNumber() <= 0) return false;
  const std::string abrev = Texto(w->row(), "ASIG");
  if (abrev.empty() || NumOptativas() >= kFilasOptativas) return false;
  std::string nombre = NombrePlantilla(abrev);
  if (nombre.empty()) {
    dbf::Table n(dm_.TablaNomAsg.Ruta());
    if (Buscar(n, "ABREV", abrev)) nombre = Texto(n.row(), "NOMBRE");
  }
  AnadirOptativa(abrev, nombre);
  w->deleteRow();
  return true;
}

// The cursor is advanced only past rows that stay, those without a subject or met once the list is
// full; after a row is moved, the deletion has already put the cursor on the next.
void GrupoDesdePlantilla::PasarTodoIzquierda() {
  TablaDatos& w = Trabajo();
  for (w->first(); !w->eof();) {
    if (Texto(w->row(), "ASIG").empty() || NumOptativas() >= kFilasOptativas)
      w->next();
    else
      PasarIzquierda();
  }
}

// Returns an empty text when the group was saved and otherwise the message to show. Every check
// comes before the first write, so a message means that no table of the data set was changed. An
// abbreviation already in use edits that group, and the turn, level, course and letter given are
// then not written.
std::string GrupoDesdePlantilla::CrearGrupo(const DatosGrupo& g) {
  AvisosTablas& av = dm_.Av();
  const std::string abrev(text::trim(g.Abrev));
  if (abrev.empty()) return av.Traducir("SGrupoSinAbrev", "Escriba la abreviatura del grupo.");
  if (abrev.find('*') != std::string::npos)
    return av.Traducir("SGrupoAsterisco", "La abreviatura del grupo no puede llevar '*'.");
  // A code another group has in other letter case would be taken for it.
  {
    dbf::Table grupos(dm_.TablaGrup.Ruta());
    for (grupos.first(); !grupos.eof(); grupos.next()) {
      const std::string otro = Texto(grupos.row(), "ABREV");
      // The same code exactly is the group being edited and is passed over; "1a" is refused when
      // "1A" exists.
      if (otro == abrev || !text::equalsNoCase1252(otro, abrev)) continue;
      std::string texto = av.Traducir("SGrupoMayusculas",
                                      "La abreviatura «%s» solo se distingue en mayúsculas o minúsculas de la "
                                      "del grupo «%s»: se tomaría una por otra.");
      // The first %s takes the code typed and the second the one in the table, both converted
      // because the message is UTF-8.
      for (const std::string& v : {abrev, otro})
        if (const auto p = texto.find("%s"); p != std::string::npos) texto.replace(p, 2, text::cp1252ToUtf8(v));
      return texto;
    }
  }
  TablaDatos& w = Trabajo();
  // A row still being typed is stored first, or given up if it cannot be, so that the walks below
  // start from a table with no edit pending.
  if (w->state() != dbf::Table::State::Browse && !w->post()) w->cancel();

  dbf::Table grupos(dm_.TablaGrup.Ruta());
  const bool existe = Buscar(grupos, "ABREV", abrev);
  // The department planning names a group by its level, course and letter:
  // a new group may not take another's of its turn (one of another turn,
  // whose abbreviation carries the turn, may).
  if (!existe)
    for (grupos.first(); !grupos.eof(); grupos.next()) {
      const std::string otro = Texto(grupos.row(), "ABREV");
      const std::string turno(text::trim(g.Turno)), nivel(text::trim(g.Nivel)), curso(text::trim(g.Curso)),
          letra(text::trim(g.Grupo));
      // The rule applies only when level, course and letter are all filled in. An empty turn
      // counts as a turn of its own: ESO 3 B without turn clashes with another ESO 3 B without
      // turn, not with one whose turn is "T".
      if (nivel.empty() || curso.empty() || letra.empty() || Texto(grupos.row(), "TURNO") != turno ||
          Texto(grupos.row(), "NIVEL") != nivel || Texto(grupos.row(), "CURSO") != curso ||
          Texto(grupos.row(), "GRUPO") != letra)
        continue;
      return NivelCursoGrupoDeOtro(abrev, nivel, curso, letra, otro);
    }
  // Room for everything before anything is written.
  auto grupoLibre = [&](int s) { return m_.ListaGrupos[s].Id == VACIO; };
  // The ID of a row is the index of its slot in the model's list, and a slot is free while its Id
  // there is VACIO.
  auto lineaLibre = [&](int s) { return m_.ListaAsig[s].Id == VACIO; };
  auto nombreLibre = [&](int s) { return m_.ListaNomAsg[s].Id == VACIO; };
  const auto lleno = [&](int capacidad) {
    return ConNumero(av.Traducir("STablaLlena", "No caben más filas en esta tabla: el máximo es %d."), capacidad);
  };
  if (!existe && grupos_.Libres(MaxGrupos, grupoLibre) < 1) return lleno(MaxGrupos);
  // An existing group keeps the lines the work table has as they are; the
  // lines it loses free their slots for the rows that come.
  std::vector<long long> sobran;
  std::vector<bool> editadas;
  const std::vector<long long> pares = existe ? Emparejar(abrev, sobran, &editadas) : std::vector<long long>{};
  int propias = 0;
  // Counts the slots that deleting the leftover lines will free. A line whose slot the model
  // already has free is not counted, because Libres includes it; the range is tested before the ID
  // is used as an index.
  for (long long id : sobran) propias += id >= 0 && id < MaxAsig && !lineaLibre(static_cast<int>(id));
  // Only rows without a line of their own need a slot. With 10 rows of which 7 are paired, 3 are
  // needed, and 1 free slot plus 2 leftover lines is just enough.
  const auto nuevas = w->recordCount() -
                      static_cast<long>(std::count_if(pares.begin(), pares.end(), [](long long p) { return p >= 0; }));
  if (lineas_.Libres(MaxAsig, lineaLibre) + propias < nuevas) return lleno(MaxAsig);

  auto copiando = dm_.Copiando();
  escrito_ = true;
  if (existe) {
    // Must come before the loop below takes slots, because the check for room counted on the ones
    // these lines give back.
    BorrarLineas(abrev, &sobran);
  } else {
    const int slot = grupos_.Tomar(MaxGrupos, grupoLibre);
    const int total = grupos.recordCount();
    grupos.append();
    // Groups are numbered in tens: with 3 groups in the table the new one gets 40.
    PonerEntero(grupos, "N", (static_cast<long long>(total) + 1) * 10);
    PonerEntero(grupos, "ID", slot);
    Poner(grupos, "ABREV", abrev);
    Poner(grupos, "TURNO", g.Turno);
    Poner(grupos, "NIVEL", g.Nivel);
    Poner(grupos, "CURSO", g.Curso);
    Poner(grupos, "GRUPO", g.Grupo);
    Poner(grupos, "CUAD1", std::string(tablas::ANCHO_CUAD, '.'));
    Poner(grupos, "CUAD2", std::string(tablas::ANCHO_CUAD, '.'));
    grupos.post();
  }

  dbf::Table lineas(dm_.TablaAsig.Ruta());
  dbf::Table nombres(dm_.TablaNomAsg.Ruta());
  const bool hayPlantilla = dbf::Table::exists(dm_.TablaNomAsgPl.Ruta());
  // In a new group the numbers go on from the count of all lines: with 120 in the table the first
  // is 121. In an existing one they go on from the group's own highest.
  int n = lineas.recordCount();
  if (existe) {
    // New lines of the group are numbered after the ones it keeps.
    n = 0;
    for (lineas.first(); !lineas.eof(); lineas.next())
      if (Texto(lineas.row(), "GRUP") == abrev) n = std::max<int>(n, static_cast<int>(lineas.row().asInt("N")));
  }
  const dbf::Bookmark marca = w->bookmark();
  std::size_t fila = 0;
  for (w->first(); !w->eof(); w->next(), ++fila) {
    const dbf::RowView r = w->row();
    // A line edited in the work table changes in place: what the table does
    // not show (its own availability, rooms 2 to 5, activity, number) stays,
    // and so does its slot.
    const bool emparejada = fila < pares.size() && pares[fila] >= 0;
    // An unchanged line is not written at all. The loop header advances fila on continue too,
    // which keeps pares and editadas in step with the rows.
    if (emparejada && !editadas[fila]) continue;
    const int slot = emparejada ? static_cast<int>(pares[fila]) : lineas_.Tomar(MaxAsig, lineaLibre);
    if (slot < 0) break;
    std::string asig = Texto(r, "ASIG");
    // A template subject the data set has in other letter case is that
    // subject: the line names it by the data set's code, and no second
    // subject name differing only in case is made.
    if (!asig.empty() && !Buscar(nombres, "ABREV", asig))
      for (nombres.first(); !nombres.eof(); nombres.next())
        if (text::equalsNoCase1252(Texto(nombres.row(), "ABREV"), asig)) {
          asig = Texto(nombres.row(), "ABREV");
          break;
        }
    if (emparejada) {
      // Looked up by ID, since the subject itself may be what was edited.
      for (lineas.first(); !lineas.eof() && lineas.row().asInt("ID") != slot;) lineas.next();
      if (lineas.eof()) continue;
      lineas.edit();
    } else {
      lineas.append();
      PonerEntero(lineas, "N", ++n);
      PonerEntero(lineas, "ID", slot);
    }
    Poner(lineas, "ASIG", asig);
    // Taken from the parameter and not from the row, because a row added by PasarDerecha carries
    // no group.
    Poner(lineas, "GRUP", abrev);
    for (const char* c : kCamposLinea) Poner(lineas, c, r.asString(c));
    lineas.post();
    // A subject the data set lacks comes from the template's names.
    if (asig.empty() || Buscar(nombres, "ABREV", asig) || !hayPlantilla) continue;
    dbf::Table pl(dm_.TablaNomAsgPl.Ruta());
    // A code that neither the data set nor the template names gets no name row; its line is
    // already stored and stays.
    if (!Buscar(pl, "ABREV", asig)) continue;
    const int k = nombres_.Tomar(MaxNomAsg, nombreLibre);
    if (k < 0) continue;
    const int total = nombres.recordCount();
    nombres.append();
    PonerEntero(nombres, "N", total + 1);
    PonerEntero(nombres, "ID", k);
    Poner(nombres, "ABREV", asig);
    Poner(nombres, "ABREV8", pl.row().asString("ABREV8"));
    Poner(nombres, "NOMBRE", pl.row().asString("NOMBRE"));
    PonerEntero(nombres, "POND", pl.row().asInt("POND"));
    Poner(nombres, "COLORFONDO", std::to_string(ColorPaleta(k)));
    PonerEntero(nombres, "ESTILOFOND", 4);
    Poner(nombres, "COLORFUENT", "0");
    nombres.post();
  }
  w->gotoBookmark(marca);
  // Subject names numbered in abbreviation order.
  nombres.setTag("ABREV");
  int k = 0;
  // Renumbers the whole table, not only the names just added. Writing N while walking by ABREV is
  // sound because the key of the walk does not change, so no row moves under the cursor.
  for (nombres.first(); !nombres.eof(); nombres.next()) {
    nombres.edit();
    PonerEntero(nombres, "N", ++k);
    nombres.post();
  }
  return {};
}

// Without solo every line of the group goes; with it, only those whose ID is in the list.
void GrupoDesdePlantilla::BorrarLineas(const std::string& abrev, const std::vector<long long>* solo) {
  // Through the component, so that the deletion rule clears each line in the model.
  TablaDatos& asig = dm_.TablaAsig;
  asig.Open();
  for (asig->first(); !asig->eof();) {
    const bool quitar = Texto(asig->row(), "GRUP") == abrev &&
                        (!solo || std::find(solo->begin(), solo->end(), asig->row().asInt("ID")) != solo->end());
    // A deletion already moves the cursor on; when the rules refuse it the loop steps past the
    // row, so it cannot stay on it forever.
    if (quitar && asig->deleteRow()) continue;
    asig->next();
  }
}

namespace {

// The fields by which a work row and a line are the same line.
bool MismaLinea(const dbf::RowView& a, const dbf::RowView& b) {
  // Number, ID and group are left out of the comparison, so a row that was moved out and back
  // still equals its line if these fields agree.
  if (Texto(a, "ASIG") != Texto(b, "ASIG")) return false;
  for (const char* c : kCamposLinea)
    if (Texto(a, c) != Texto(b, c)) return false;
  return true;
}

// A line as the question names it: subject, teacher and hours.
std::string Describir(const dbf::RowView& r) {
  // Empty parts are left out together with their separators, so a line without teacher reads "BIO
  // (2 h)".
  std::string s = Texto(r, "ASIG");
  if (const std::string prof = Texto(r, "PROF"); !prof.empty()) s += " " + prof;
  if (const std::string horas = Texto(r, "NHORAS"); !horas.empty()) s += " (" + horas + " h)";
  return text::cp1252ToUtf8(s);
}

// What an edit changes in a line: "BIO MSB (2 h): Sesiones 11 → 2".
std::string DescribirCambio(const dbf::RowView& antes, const dbf::RowView& despues) {
  // The list has to cover ASIG and every field of kCamposLinea: a field compared by MismaLinea but
  // missing here would make an edited line show no change.
  static const std::pair<const char*, const char*> kNombres[] = {{"ASIG", "Asig."},
                                                                 {"PROF", "Prof."},
                                                                 {"AULA0", "Aula"},
                                                                 {"NALUM", "Nº Alum"},
                                                                 {"NHORAS", "Horas"},
                                                                 {"SESI", "Sesiones"},
                                                                 {"TIPO", "Tipo"},
                                                                 {"NCON", "Conex"},
                                                                 {"SESICON", "Sesiones Conexión"},
                                                                 {"NCONFLEX", "Conex flex"},
                                                                 {"NIVELCON", "Nivel con."},
                                                                 {"EDIFICIO", "Edif"},
                                                                 {"PREF", "Pref"}};
  std::string s = Describir(antes) + ":";
  bool primero = true;
  for (const auto& [campo, nombre] : kNombres) {
    const std::string a = Texto(antes, campo), d = Texto(despues, campo);
    if (a == d) continue;
    // Only the field values are converted, since the labels and the arrow are UTF-8 already. A
    // teacher put where there was none reads "Prof. - → ANA".
    s += std::string(primero ? " " : "; ") + nombre + " " + text::cp1252ToUtf8(a.empty() ? "-" : a) + " → " +
         text::cp1252ToUtf8(d.empty() ? "-" : d);
    primero = false;
  }
  return s;
}

}  // namespace

// Gives for each work row, in walk order, the ID of its line or -1, and in sobran the lines no row
// took. Equal rows are paired first, then the rest by the ID they were loaded with. Say the group
// has three different lines, 4, 5 and 6: with 4 untouched, 5 given other hours, 6 removed and a
// new subject added, the result is 4, 5, -1, only the second is marked edited, and sobran holds 6.
std::vector<long long> GrupoDesdePlantilla::Emparejar(const std::string& abrev, std::vector<long long>& sobran,
                                                      std::vector<bool>* editadas) {
  std::vector<long long> pares;
  std::vector<std::pair<long long, bool>> lineas;  // the group's lines: ID, taken
  dbf::Table asig(dm_.TablaAsig.Ruta());
  for (asig.first(); !asig.eof(); asig.next())
    if (Texto(asig.row(), "GRUP") == abrev) lineas.push_back({asig.row().asInt("ID"), false});
  TablaDatos& w = Trabajo();
  if (w->state() != dbf::Table::State::Browse && !w->post()) w->cancel();
  const dbf::Bookmark marca = w->bookmark();
  for (w->first(); !w->eof(); w->next()) {
    long long par = -1;
    for (auto& [id, tomada] : lineas) {
      // A line serves one row only, so two identical rows need two identical lines.
      if (tomada) continue;
      asig.first();
      while (!asig.eof() && asig.row().asInt("ID") != id) asig.next();
      if (asig.eof() || !MismaLinea(w->row(), asig.row())) continue;
      tomada = true;
      par = id;
      break;
    }
    pares.push_back(par);
  }
  // A row loaded from a line and edited since is that line, edited.
  std::vector<bool> editada(pares.size(), false);
  std::size_t fila = 0;
  for (w->first(); !w->eof(); w->next(), ++fila) {
    // The null test comes first so that a row that came from no line is never matched through
    // whatever number a null reads as.
    if (pares[fila] >= 0 || w->row().isNull("ID")) continue;
    const long long id = w->row().asInt("ID");
    for (auto& [linea, tomada] : lineas)
      if (!tomada && linea == id) {
        tomada = true;
        pares[fila] = id;
        editada[fila] = true;
        break;
      }
  }
  if (editadas) *editadas = std::move(editada);
  w->gotoBookmark(marca);
  sobran.clear();
  for (const auto& [id, tomada] : lineas)
    if (!tomada) sobran.push_back(id);
  return pares;
}

// Foretells what CrearGrupo would do to an existing group without writing to the data set: rows to
// add, lines to change and lines to remove, paired by the same Emparejar. For an empty or unknown
// abbreviation Existe is false and the lists stay empty. The current row of the work table is
// restored at the end.
GrupoDesdePlantilla::CambiosGrupo GrupoDesdePlantilla::Cambios(const std::string& abrevDada) {
  CambiosGrupo c;
  const std::string abrev(text::trim(abrevDada));
  dbf::Table grupos(dm_.TablaGrup.Ruta());
  c.Existe = !abrev.empty() && Buscar(grupos, "ABREV", abrev);
  if (!c.Existe) return c;
  std::vector<long long> sobran;
  std::vector<bool> editadas;
  const std::vector<long long> pares = Emparejar(abrev, sobran, &editadas);
  TablaDatos& w = Trabajo();
  dbf::Table asig(dm_.TablaAsig.Ruta());
  const dbf::Bookmark marca = w->bookmark();
  std::size_t fila = 0;
  for (w->first(); !w->eof(); w->next(), ++fila) {
    if (fila >= pares.size() || pares[fila] < 0) {
      c.Pone.push_back(Describir(w->row()));
    } else if (editadas[fila]) {
      for (asig.first(); !asig.eof() && asig.row().asInt("ID") != pares[fila];) asig.next();
      if (!asig.eof()) c.Cambia.push_back(DescribirCambio(asig.row(), w->row()));
    }
  }
  w->gotoBookmark(marca);
  // UltimaSesion is an index that the loop below includes, so it is capped at the last element of
  // the list.
  const int ultima = std::min<int>(m_.UltimaSesion, MaxSesiones - 1);
  for (asig.first(); !asig.eof(); asig.next()) {
    const long long id = asig.row().asInt("ID");
    if (Texto(asig.row(), "GRUP") != abrev || std::find(sobran.begin(), sobran.end(), id) == sobran.end()) continue;
    c.Quita.push_back(Describir(asig.row()));
    // Its placed sessions leave the timetable; the lines of other groups
    // that run with them (its connection) keep theirs.
    for (int i = 0; m_.ListaSesiones && i <= ultima; ++i) {
      const TSesion& x = m_.ListaSesiones[i];
      // IndAsig holds the line's slot, which is also its ID, and an Inicio below 0 means not
      // placed. Only removed lines are counted; one that is merely changed adds nothing to
      // Colocadas.
      if (SesionReal(x) && x.IndAsig == id && x.Inicio >= 0) ++c.Colocadas;
    }
  }
  return c;
}

// An empty or unknown abbreviation does nothing. The ID is read in a block of its own, so that
// handle is closed before any deletion starts.
void GrupoDesdePlantilla::BorrarGrupo(const std::string& abrev) {
  if (abrev.empty()) return;
  auto copiando = dm_.Copiando();
  long long id = VACIO;
  {
    dbf::Table grupos(dm_.TablaGrup.Ruta());
    if (!Buscar(grupos, "ABREV", abrev)) return;
    id = grupos.row().asInt("ID");
  }
  // Gives back the slot in case this group was created since Abrir, so that another new group can
  // take it.
  grupos_.Soltar(static_cast<int>(id));
  escrito_ = true;
  // The lines go before the group's row, so that none is left naming a group that is gone.
  BorrarLineas(abrev);
  BorrarFilaGrupo(id);
}

}  // namespace vardes::setup
