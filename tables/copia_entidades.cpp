// Copies of subject names, teachers, groups and rooms between the model and
// nomasg.dbf, prof.dbf, grup.dbf and aula.dbf.
#include <algorithm>
#include <cstring>
#include <string>

#include "tables/campos.h"
#include "tables/marco_tablas.h"

namespace vardes {

using namespace campos;

// Registers itself with the data module, and the destructor undoes it, so the module and the model
// must both outlive this object.
MarcoDatosTablas::MarcoDatosTablas(TDataMod& dm, Modelo& m, EnlaceMarco* enlace) : dm_(dm), m_(m), enlace_(enlace) {
  dm_.Conectar(*this);
}

MarcoDatosTablas::~MarcoDatosTablas() {
  dm_.Desconectar();
}

// Without a frame the calls go to one shared plain EnlaceMarco, so callers need no null test.
EnlaceMarco& MarcoDatosTablas::Enlace() {
  static EnlaceMarco ninguno;
  return enlace_ ? *enlace_ : ninguno;
}

namespace {

// What differs between teachers, groups and rooms in the copies, so that one loader and one reader
// serve the three. The references and the pointer belong to the data module and the model.
struct TablasRecurso {
  TablaDatos& principal;
  TablaDatos& lista;
  // Indexed by Id; holds the entity's position counted from 1.
  int32_t* orden;
  const char* comprobacion;  // the kind's name for its data check
};

TablasRecurso De(TDataMod& dm, Modelo& m, TipoRecurso tipo) {
  switch (tipo) {
    case TipoRecurso::Profe:
      return {dm.TablaProf, dm.TablaProfList, m.OrdenProfes, "Prof"};
    case TipoRecurso::Grupo:
      return {dm.TablaGrup, dm.TablaGrupList, m.OrdenGrupos, "Grup"};
    case TipoRecurso::Aula:
      // Rooms are returned after the switch, so the function has a result on every path.
      break;
  }
  return {dm.TablaAula, dm.TablaAulaList, m.OrdenAulas, "Aula"};
}

// Clears a subject name's slot: all bytes zero, Id VACIO.
void LimpiarNomAsg(TNomAsg& a) {
  a = TNomAsg{};
  a.Id = VACIO;
}

}  // namespace

// ---------------------------------------------------------------- rebuilds

void MarcoDatosTablas::CargarNomAsg() {
  // The list component is closed while the table is emptied and refilled, and reopened once the
  // rows are there.
  dm_.TablaNomAsgList.Close();
  Reconstruir(dm_, Enlace(), dm_.TablaNomAsg, [&](dbf::Table& t) {
    const int n = std::clamp<int>(m_.NumNomAsg, 0, MaxNomAsg);
    int filas = 0;
    for (int s = 0; s < n; ++s) {
      TNomAsg& a = m_.ListaNomAsg[s];
      // Free slots carry VACIO as Id and are passed over here.
      if (a.Id < 0 || a.Id >= MaxNomAsg) continue;
      // The order array keeps the slot's position, whereas N numbers the written rows without
      // gaps.
      m_.OrdenNomAsg[a.Id] = s + 1;
      t.append();
      PonerEntero(t, "N", ++filas);
      PonerEntero(t, "ID", a.Id);
      Poner(t, "NOMBRE", a.Nombre);
      Poner(t, "ABREV", a.Abrev);
      Poner(t, "ABREV8", a.Abrev8);
      PonerEntero(t, "POND", a.Pond);
      PonerEntero(t, "ACTIV", a.Activ);
      // Changes the model's own entry, not a copy, so the model and the row hold the same colours.
      // A background at or above kColorLimite becomes the palette colour of the Id.
      NormalizarColores(a.ColorFondo, a.EstiloFond, a.ColorFuent, a.Id);
      Poner(t, "COLORFONDO", TextoColor(a.ColorFondo));
      PonerEntero(t, "ESTILOFOND", a.EstiloFond);
      Poner(t, "COLORFUENT", TextoColor(a.ColorFuent));
      t.post();
    }
  });
  dm_.TablaNomAsgList.Open();
}

void MarcoDatosTablas::CargarProf() {
  CargarRecursos(TipoRecurso::Profe);
}
void MarcoDatosTablas::CargarGrup() {
  CargarRecursos(TipoRecurso::Grupo);
}
void MarcoDatosTablas::CargarAula() {
  CargarRecursos(TipoRecurso::Aula);
}

// Rebuilds the table of one kind. The list component and the solution tables of that kind are
// closed first and opened again after the last row, and the copying state is held over the whole
// of it.
void MarcoDatosTablas::CargarRecursos(TipoRecurso tipo) {
  TablasRecurso tb = De(dm_, m_, tipo);
  auto copiando = dm_.Copiando();
  tb.lista.Close();
  Enlace().CerrarTablasSoluciones(tipo);
  Reconstruir(dm_, Enlace(), tb.principal, [&](dbf::Table& t) {
    const TRecurso* lista = m_.Lista(tipo);
    const int max = Modelo::MaxRecursos(tipo);
    const int n = std::clamp<int>(m_.NumRecursos(tipo), 0, max);
    const int celdas = m_.CeldasSemana();
    for (int s = 0; s < n; ++s) {
      const TRecurso& r = lista[s];
      if (r.Id < 0 || r.Id >= max) continue;
      tb.orden[r.Id] = s + 1;
      t.append();
      // Unlike the subject names, N is the entity's stored display order, not a running count.
      PonerEntero(t, "N", r.N);
      PonerEntero(t, "ID", r.Id);
      // Depart serves three columns: DEPART for teachers, DESCRIP for groups and EDIFICIO for
      // rooms. LeerRegRecurso has the matching switch, and the two must change together.
      switch (tipo) {
        case TipoRecurso::Profe:
          Poner(t, "NOMBRE", r.Nombre);
          Poner(t, "ABREV", r.Abrev);
          PonerEntero(t, "MAXHDIA", r.MaxHDia);
          PonerEntero(t, "MINHDIA", r.MinHDia);
          Poner(t, "DEPART", r.Depart);
          break;
        case TipoRecurso::Grupo:
          Poner(t, "ABREV", r.Abrev);
          // Turno and the other group fields are reached through accessors that do not carry the
          // array size, so the length is passed explicitly.
          Poner(t, "TURNO", text::fieldView(r.Turno(), TRecurso::LON_TURNO));
          Poner(t, "NIVEL", text::fieldView(r.Nivel(), TRecurso::LON_NIVEL_G));
          Poner(t, "CURSO", text::fieldView(r.Curso(), TRecurso::LON_CURSO_G));
          Poner(t, "GRUPO", text::fieldView(r.Grupo(), TRecurso::LON_GRUPO));
          Poner(t, "TUTOR", text::fieldView(r.Tutor(), TRecurso::LON_TUTOR));
          PonerEntero(t, "MAXALUM", r.MaxAlum());
          Poner(t, "DESCRIP", r.Depart);
          break;
        case TipoRecurso::Aula:
          Poner(t, "ABREV", r.Abrev);
          Poner(t, "NOMBRE", r.Nombre);
          Poner(t, "EDIFICIO", r.Depart);
          PonerEntero(t, "MAXALUM", r.MaxAlum());
          break;
      }
      PonerPref(t, r.Pref);
      PonerCuadro(t, r.Cuadro, celdas);
      t.post();
    }
    // The indeterminate teacher or room, offered by the lookups of the line grids.
    const char* indeterminado = nullptr;
    // Groups have no such row. Its ID is VARIOS, the value a line's teacher index takes for "*",
    // and N is 0, below the numbering of positions from 1.
    if (tipo == TipoRecurso::Profe && m_.ProfIndet) indeterminado = "***Asig. con Prof. indeterminado***";
    if (tipo == TipoRecurso::Aula && m_.AulaIndet) indeterminado = "***Asig. con Aula indeterminada***";
    if (indeterminado) {
      t.append();
      PonerEntero(t, "N", 0);
      PonerEntero(t, "ID", VARIOS);
      Poner(t, "ABREV", "*");
      Poner(t, "NOMBRE", indeterminado);
      t.post();
    }
  });
  // Reopened only now, so that the list shows the finished rows.
  tb.lista.Open();
  Enlace().AbrirTablasSoluciones(tipo);
}

// ---------------------------------------------------------------- readers

void MarcoDatosTablas::LeerNomAsg() {
  TablaDatos& tabla = dm_.TablaNomAsg;
  Abrir(tabla);
  // A pending edit is posted before the slots are cleared, so it is part of what is read.
  Volcar(tabla);
  dbf::Table& t = tabla.T();
  const dbf::Bookmark marca = t.bookmark();
  // Names whose row was deleted disappear from the model this way, as the walk below fills only
  // the slots that have a row.
  for (int i = 0; i < MaxNomAsg; ++i) LimpiarNomAsg(m_.ListaNomAsg[i]);
  // Subject names that a line uses as its activity, found once for all rows.
  std::vector<char> activos(MaxNomAsg, 0);
  // One pass over the lines replaces a search through them for every row. A line with IndActiv 4
  // sets flag 4, and the row with ID 4 then gets Activ 1. The lines are those already in the
  // model, since LeerTablas reads the names before the lines.
  const int numAsig = std::clamp<int>(m_.NumAsig, 0, MaxAsig);
  for (int i = 0; i < numAsig; ++i) {
    const int32_t a = m_.ListaAsig[i].IndActiv;
    if (a >= 0 && a < MaxNomAsg) activos[static_cast<std::size_t>(a)] = 1;
  }
  {
    SinControles controles(Enlace(), tabla);
    // LeerRegNomAsgCon raises the count again as slots are filled.
    m_.NumNomAsg = 0;
    for (t.first(); !t.eof(); t.next()) {
      const long long id = t.row().asInt("ID");
      if (id >= 0 && id < MaxNomAsg) LeerRegNomAsgCon(static_cast<int>(id), &activos);
    }
    t.gotoBookmark(marca);
  }
  Enlace().ComprobarNomAsg();
  Enlace().AjustarPaneles();
}

void MarcoDatosTablas::LeerProf() {
  LeerRecursos(TipoRecurso::Profe);
}
void MarcoDatosTablas::LeerGrup() {
  LeerRecursos(TipoRecurso::Grupo);
}
void MarcoDatosTablas::LeerAula() {
  LeerRecursos(TipoRecurso::Aula);
}

// Reads the table of one kind into the model. The slots are not cleared beforehand, unlike those
// of the subject names, because Pref, Cuadro and the occupancy grid exist in the model and are not
// read from the row.
void MarcoDatosTablas::LeerRecursos(TipoRecurso tipo) {
  TablasRecurso tb = De(dm_, m_, tipo);
  Abrir(tb.principal);
  Volcar(tb.principal);
  dbf::Table& t = tb.principal.T();
  // An empty group table leaves the groups of the model as they are.
  if (tipo == TipoRecurso::Grupo && t.recordCount() == 0) return;
  const dbf::Bookmark marca = t.bookmark();
  {
    SinControles controles(Enlace(), tb.principal);
    m_.NumRecursos(tipo) = 0;
    const int max = Modelo::MaxRecursos(tipo);
    int k = 0;
    for (t.first(); !t.eof(); t.next()) {
      const long long id = t.row().asInt("ID");
      // Rows whose ID is no slot of this kind are skipped and do not advance k.
      if (id < 0 || id >= max) continue;
      LeerRegRecurso(tipo, static_cast<int>(id));
      // The order follows the walk, not the N column: rows with IDs 2, 0 and 1 give orden[2] = 1,
      // orden[0] = 2 and orden[1] = 3.
      tb.orden[id] = ++k;
    }
    // Done while the grids are still held, so they do not follow the cursor through the walk.
    t.gotoBookmark(marca);
  }
  Enlace().ComprobarRecursos(tb.comprobacion, -1);
  Enlace().AjustarPaneles();
}

// ---------------------------------------------------------------- row readers

void MarcoDatosTablas::LeerRegNomAsg(int slot) {
  // The row reader alone looks for the activity use among the lines itself.
  LeerRegNomAsgCon(slot, nullptr);
}

// Reads the current row of TablaNomAsg into the slot. With `activos` given it must have MaxNomAsg
// entries; with null the lines are searched instead.
void MarcoDatosTablas::LeerRegNomAsgCon(int slot, const std::vector<char>* activos) {
  if (slot < 0 || slot >= MaxNomAsg) return;
  const dbf::RowView r = dm_.TablaNomAsg->row();
  TNomAsg& a = m_.ListaNomAsg[slot];
  LimpiarNomAsg(a);
  Leer(a.Abrev, r, "ABREV");
  a.Id = slot;
  m_.OrdenNomAsg[slot] = static_cast<int32_t>(r.asInt("N"));
  Leer(a.Nombre, r, "NOMBRE");
  Leer(a.Abrev8, r, "ABREV8");
  a.Pond = static_cast<int8_t>(r.asInt("POND"));
  a.Activ = static_cast<int32_t>(r.asInt("ACTIV"));
  bool usada = false;
  if (activos) {
    usada = (*activos)[static_cast<std::size_t>(slot)] != 0;
  } else {
    const int numAsig = std::clamp<int>(m_.NumAsig, 0, MaxAsig);
    for (int i = 0; i < numAsig && !usada; ++i) usada = m_.ListaAsig[i].IndActiv == slot;
  }
  // Use as an activity by a line forces the mark; otherwise the value of the column stands.
  if (usada) a.Activ = 1;
  a.ColorFondo = LeerColor(r, "COLORFONDO");
  a.EstiloFond = static_cast<int32_t>(r.asInt("ESTILOFOND"));
  a.ColorFuent = LeerColor(r, "COLORFUENT");
  // The same rule as in CargarNomAsg, so a colour that LeerColor could not read ends as the
  // palette colour of this slot, and a style of 8 or more as 0.
  NormalizarColores(a.ColorFondo, a.EstiloFond, a.ColorFuent, slot);
  if (slot >= m_.NumNomAsg) m_.NumNomAsg = slot + 1;
}

void MarcoDatosTablas::LeerRegProf(int slot) {
  LeerRegRecurso(TipoRecurso::Profe, slot);
}
void MarcoDatosTablas::LeerRegGrup(int slot) {
  LeerRegRecurso(TipoRecurso::Grupo, slot);
}
void MarcoDatosTablas::LeerRegAula(int slot) {
  LeerRegRecurso(TipoRecurso::Aula, slot);
}

// Takes the current row of the kind's main table; the caller has placed the cursor. Fields not
// named here keep their values in the slot.
void MarcoDatosTablas::LeerRegRecurso(TipoRecurso tipo, int slot) {
  const int max = Modelo::MaxRecursos(tipo);
  if (slot < 0 || slot >= max) return;
  TablasRecurso tb = De(dm_, m_, tipo);
  const dbf::RowView r = tb.principal->row();
  TRecurso& x = m_.Lista(tipo)[slot];
  Leer(x.Abrev, r, "ABREV");
  x.N = static_cast<int32_t>(r.asInt("N"));
  // The Id equals the slot, which is what lets other code use an Id as an index.
  x.Id = slot;
  switch (tipo) {
    case TipoRecurso::Profe:
      Leer(x.Nombre, r, "NOMBRE");
      Leer(x.Depart, r, "DEPART");
      x.MaxHDia = static_cast<int32_t>(r.asInt("MAXHDIA"));
      x.MinHDia = static_cast<int32_t>(r.asInt("MINHDIA"));
      break;
    case TipoRecurso::Grupo:
      text::copyToField(x.Turno(), TRecurso::LON_TURNO, r.asString("TURNO"));
      text::copyToField(x.Nivel(), TRecurso::LON_NIVEL_G, r.asString("NIVEL"));
      text::copyToField(x.Curso(), TRecurso::LON_CURSO_G, r.asString("CURSO"));
      text::copyToField(x.Grupo(), TRecurso::LON_GRUPO, r.asString("GRUPO"));
      text::copyToField(x.Tutor(), TRecurso::LON_TUTOR, r.asString("TUTOR"));
      Leer(x.Depart, r, "DESCRIP");
      // MaxAlum() gives access to the stored value itself, so the assignment changes the entity.
      x.MaxAlum() = static_cast<int32_t>(r.asInt("MAXALUM"));
      break;
    case TipoRecurso::Aula:
      Leer(x.Nombre, r, "NOMBRE");
      Leer(x.Depart, r, "EDIFICIO");
      x.MaxAlum() = static_cast<int32_t>(r.asInt("MAXALUM"));
      break;
  }
  // The occupancy grid is the model's own and always present; Pref and Cuadro
  // are edited in the model and are not read back.
  int32_t& num = m_.NumRecursos(tipo);
  // The count only grows here; LeerRecursos sets it to 0 before a full read, so it ends at the
  // highest slot read plus one.
  if (slot >= num) num = slot + 1;
}

}  // namespace vardes
