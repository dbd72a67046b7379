// Copies of the subject lines between the model and asig.dbf, and the completion
// of the subjects-of-teachers rows that indeterminate-teacher lines need.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/busquedas.h"
#include "tables/campos.h"
#include "tables/crear_tablas.h"
#include "tables/marco_tablas.h"

namespace vardes {

using namespace campos;

namespace {

// Clears a line's slot for reading, keeping its preference code and availability.
void LimpiarAsigConservando(TAsig& a) {
  // LeerFilaLinea does not read PREF, CUAD1 or CUAD2 back, so the model's copies have to survive
  // the reset of the whole struct below.
  TCodigoPref pref;
  TCuadro cuadro;
  std::memcpy(pref, a.Pref, sizeof pref);
  std::memcpy(cuadro, a.Cuadro, sizeof cuadro);
  a = TAsig{};
  std::memcpy(a.Pref, pref, sizeof pref);
  std::memcpy(a.Cuadro, cuadro, sizeof cuadro);
  // Zero is a valid slot, so a cleared index must be VACIO; left at 0 it would point at the first
  // entity.
  a.Id = a.IndNomAsg = a.IndGrupo = a.IndProfe = a.IndAula = a.IndActiv = VACIO;
  a.NCon = a.NConFlex = a.NivelCon = static_cast<int16_t>(VACIO);
}

std::string Numero3(int n) {
  char b[16];
  // Connection 7 becomes "007", the same form CargarConex gives to ABREV.
  std::snprintf(b, sizeof b, "%03d", n);
  return b;
}

bool Vacia(const char* texto) {
  return texto[0] == 0;
}

// The display order of an entity slot, VACIO when it names none.
int32_t OrdenDe(const Modelo& m, TipoRecurso tipo, int32_t ind) {
  // An index outside the list counts as naming no entity, which also keeps VACIO and VARIOS from
  // being used as a subscript.
  if (ind < 0 || ind >= Modelo::MaxRecursos(tipo)) return VACIO;
  return m.Lista(tipo)[ind].N;
}

}  // namespace

void campos::ResolverAulas(const Modelo& m, TAsig& a) {
  int llenas = 0;
  char aulas[5][LON_ABREV] = {};
  for (auto& aula : a.Aula)
    if (!Vacia(aula)) std::memcpy(aulas[llenas++], aula, LON_ABREV);
  // The local array starts zeroed, so the places after the packed rooms end up empty: "", "A1",
  // "", "B2", "" becomes "A1", "B2", "", "", "". The index is resolved afterwards, on the packed
  // line.
  std::memcpy(a.Aula, aulas, sizeof aulas);
  a.IndAula = IndiceAulaLinea(m, a);
}

// ---------------------------------------------------------------- one line's row

void EscribirFilaLinea(dbf::Table& t, const Modelo& m, const TAsig& a, int celdas) {
  // The caller has already appended the row or put it in edit mode, and posts it afterwards. N and
  // ID are the caller's too.
  Poner(t, "ASIG", a.Asig);
  Poner(t, "GRUP", a.Grup);
  Poner(t, "PROF", a.Prof);
  for (int k = 0; k < 5; ++k) Poner(t, "AULA" + std::to_string(k), a.Aula[k]);
  Poner(t, "ACTIV", a.Activ);
  PonerCaracter(t, "EDIFICIO", a.Edificio);
  // Zero pupils is written as an empty column, which NumeroInicial reads back as 0.
  Poner(t, "NALUM", a.NAlum ? std::to_string(a.NAlum) : std::string());
  Poner(t, "NHORAS", a.NHoras);
  Poner(t, "SESI", a.Sesi);
  PonerCaracter(t, "TIPO", a.Tipo);
  // Connections outside 1 to 999, VACIO among them, leave the column empty, and LeerFilaLinea
  // turns an empty column into VACIO again. NIVELCON works the same way with 1 to 20.
  Poner(t, "NCON", a.NCon >= 1 && a.NCon <= 999 ? Numero3(a.NCon) : std::string());
  Poner(t, "NCONFLEX", a.NConFlex >= 1 && a.NConFlex <= 999 ? Numero3(a.NConFlex) : std::string());
  Poner(t, "NIVELCON", a.NivelCon >= 1 && a.NivelCon <= 20 ? std::to_string(a.NivelCon) : std::string());
  Poner(t, "SESICON", a.SesiCon);
  PonerPref(t, a.Pref);
  PonerCuadro(t, a.Cuadro, celdas);

  int32_t profn = VACIO;
  if (a.IndProfe < VARIOS) profn = OrdenDe(m, TipoRecurso::Profe, a.IndProfe);
  // A teacher text starting with "*" takes precedence over whatever index the line holds.
  if (a.Prof[0] == '*') profn = VARIOS;
  int32_t grupn = VACIO;
  if (a.IndGrupo < VARIOS) grupn = OrdenDe(m, TipoRecurso::Grupo, a.IndGrupo);
  // A room found by name shows its display order (that of the room found
  // when the line's own index names no room yet).
  int32_t aulan = IndiceAulaLinea(m, a);
  if (aulan < VARIOS) aulan = OrdenDe(m, TipoRecurso::Aula, a.IndAula < VARIOS ? a.IndAula : aulan);
  PonerEntero(t, "PROFN", profn);
  PonerEntero(t, "GRUPN", grupn);
  PonerEntero(t, "AULAN", aulan);
}

// Expects a line just cleared by LimpiarAsigConservando: a lookup that finds no single entity
// leaves the group or teacher index untouched, so it stays VACIO. The entity lists of the model
// must be read before this, since names are resolved against them and not against the tables.
void LeerFilaLinea(const Modelo& m, const dbf::RowView& r, TAsig& a) {
  text::copyToField(a.Asig, r.asString("ASIG"));
  // The lookup uses the text as it fits the model's field, not the raw column, so a name cut by
  // the copy is searched in its cut form.
  a.IndNomAsg = BuscarNomAsg(m, text::fieldView(a.Asig), -1);
  Leer(a.Grup, r, "GRUP");
  const int g = BuscarRecurso(m, TipoRecurso::Grupo, text::fieldView(a.Grup), -1);
  if (g < VARIOS) a.IndGrupo = g;
  Leer(a.Prof, r, "PROF");
  const int p = BuscarRecurso(m, TipoRecurso::Profe, text::fieldView(a.Prof), -1);
  if (p < VARIOS) a.IndProfe = p;
  if (a.Prof[0] == '*') a.IndProfe = VARIOS;

  for (int k = 0; k < 5; ++k) Leer(a.Aula[k], r, "AULA" + std::to_string(k));
  // Needs the five room columns read first, because it packs them and derives the room index from
  // the result.
  ResolverAulas(m, a);

  Leer(a.Activ, r, "ACTIV");
  a.IndActiv = BuscarNomAsg(m, text::fieldView(a.Activ), -1);

  a.Edificio = LeerCaracter(r, "EDIFICIO");
  a.NAlum = static_cast<int16_t>(NumeroInicial(r.asString("NALUM")));
  Leer(a.NHoras, r, "NHORAS");
  Leer(a.Sesi, r, "SESI");
  a.Tipo = LeerCaracter(r, "TIPO");
  auto conexion = [&](std::string_view campo) {
    const long long n = NumeroInicial(r.asString(campo));
    // Text without digits gives 0 and so VACIO; "012" gives 12 and "1000" gives VACIO.
    return static_cast<int16_t>(n >= 1 && n <= 999 ? n : VACIO);
  };
  a.NCon = conexion("NCON");
  a.NConFlex = conexion("NCONFLEX");
  const long long nivel = NumeroInicial(r.asString("NIVELCON"));
  a.NivelCon = static_cast<int16_t>(nivel >= 1 && nivel <= 20 ? nivel : VACIO);
  Leer(a.SesiCon, r, "SESICON");
}

// ---------------------------------------------------------------- rebuild

void MarcoDatosTablas::CargarAsig() {
  {
    // The components are closed before CrearTablaAsig makes the table anew. The guards of this
    // block unwind in reverse order: the batch ends, then the grids wake up, then the copying
    // state is released.
    auto copiando = dm_.Copiando();
    dm_.TablaAsig.Close();
    dm_.TablaAsigEstruct.Close();
    dm_.TablaAsigEditSes.Close();
    CrearTablaAsig(dm_);
    dm_.TablaAsig.Open();
    dbf::Table& t = dm_.TablaAsig.T();
    SinControles controles(Enlace(), dm_.TablaAsig);
    dbf::Table::Batch lote(t);
    const int n = std::clamp<int>(m_.NumAsig, 0, MaxAsig);
    const int celdas = m_.CeldasSemana();
    int filas = 0;
    for (int s = 0; s < n; ++s) {
      const TAsig* a = DameAsig(m_, s);
      if (!a || a->Id < 0 || a->Id >= MaxAsig) continue;
      // The key's N is the position in the model's list, while the N column counts the rows
      // written. With slots 0 and 2 in use and 1 free, the keys get 1 and 3 and the rows 1 and 2.
      if (TClaveAsig* clave = DameClaveAsig(m_, a->Id)) clave->N = s + 1;
      t.append();
      PonerEntero(t, "N", ++filas);
      PonerEntero(t, "ID", a->Id);
      EscribirFilaLinea(t, m_, *a, celdas);
      t.post();
    }
  }
  dm_.TablaAsig->first();
  Enlace().EnlazarLookupsAsig();
}

// ---------------------------------------------------------------- reader

void MarcoDatosTablas::LeerAsig() {
  TablaDatos& tabla = dm_.TablaAsig;
  Abrir(tabla);
  // Posts what the user was still typing, so that the read below includes it.
  Volcar(tabla);
  dbf::Table& t = tabla.T();
  // An empty table returns before the slots are cleared, so the model keeps its lines.
  if (t.recordCount() == 0) return;
  dbf::Bookmark marca;
  // The cursor goes back to its row only if this table was already the current one; TablaActual is
  // overwritten further down, so the test has to come first.
  const bool conMarca = TablaActual == &tabla;
  if (conMarca) marca = t.bookmark();
  // Slots without a row must end up empty, otherwise lines deleted from the table would live on in
  // the model.
  for (int i = 0; i < MaxAsig; ++i) LimpiarAsigConservando(*DameAsig(m_, i));
  {
    SinControles controles(Enlace(), tabla);
    Enlace().ApartarFiltroUsuario();
    // With a filter on, hidden rows would not be visited, and their lines have just been cleared.
    tabla.SetFiltrado(false);
    dm_.TablaAsigEstruct.Close();
    m_.NumAsig = 0;
    // LeerRegAsig takes its row from TablaActual, so it must point here before the walk.
    TablaActual = &tabla;
    // The write-back may move a row within the order of the active index: walk
    // the rows as they stood before the first of them was read.
    std::vector<dbf::Bookmark> filas;
    filas.reserve(static_cast<std::size_t>(t.recordCount()));
    for (t.first(); !t.eof(); t.next()) filas.push_back(t.bookmark());
    {
      dbf::Table::Batch lote(t);
      for (const dbf::Bookmark& f : filas) {
        if (!t.gotoBookmark(f)) continue;
        const long long id = t.row().asInt("ID");
        if (id >= 0 && id < MaxAsig) LeerRegAsig(static_cast<int>(id));
      }
    }
    // The keys are assigned once the whole list is in place, not row by row.
    if (Prep) AsignaClav(m_, *Prep);
    Enlace().RestaurarFiltroUsuario();
    Enlace().FiltroCombos();
    if (conMarca) t.gotoBookmark(marca);
  }
  // Runs after the walk because it needs the final NumAsig and the group index of each line.
  CompletarAsigProf(m_);
  Enlace().AjustarPaneles();
  dm_.TablaAsigEstruct.Open();
}

// Reads the current row of TablaActual into the slot and then writes the resolved values back to
// that row. The caller places the cursor; the slot is normally the row's ID.
void MarcoDatosTablas::LeerRegAsig(int slot) {
  if (!TablaActual || !TablaActual->Active() || slot < 0 || slot >= MaxAsig) return;
  dbf::Table& t = TablaActual->T();
  // TablaActual may be a table of another kind; one without SESICON does not hold subject lines.
  if (t.fieldIndex("SESICON") < 0) return;
  const dbf::RowView r = t.row();
  TAsig& a = *DameAsig(m_, slot);
  if (TClaveAsig* clave = DameClaveAsig(m_, slot)) clave->N = static_cast<int32_t>(r.asInt("N"));
  LimpiarAsigConservando(a);
  // CopiandoTablas stays as the caller set it: a bulk write that reads its rows
  // back keeps the row rules out to its end.
  LeerFilaLinea(m_, r, a);
  a.Id = slot;
  // The count is the highest slot read plus one, whatever the row order: IDs 4 and then 1 leave it
  // at 5.
  if (slot >= m_.NumAsig) m_.NumAsig = slot + 1;
  ActualizarRegAsig(slot);
}

void MarcoDatosTablas::ActualizarRegAsig(int slot) {
  // Nothing is written back during a bulk copy or a check, so those passes leave the rows as they
  // are.
  if (dm_.CopiandoTablas || dm_.Comprobando) return;
  if (!TablaActual || !TablaActual->Active()) return;
  const TAsig* a = DameAsig(m_, slot);
  if (!a) return;
  auto copiando = dm_.Copiando();
  dbf::Table& t = TablaActual->T();
  t.edit();
  // The rooms are written again because ResolverAulas may have moved them to the front.
  for (int k = 0; k < 5; ++k) Poner(t, "AULA" + std::to_string(k), a->Aula[k]);
  PonerEntero(t, "GRUPN", a->IndGrupo);
  PonerEntero(t, "PROFN", a->IndProfe);
  PonerEntero(t, "AULAN", a->IndAula);
  auto conexion = [&](std::string_view campo, int16_t n) {
    // A connection that could not be read leaves its column as the user typed it.
    if (n == static_cast<int16_t>(VACIO)) return;
    const std::string texto = Numero3(n);
    // Brings "7" to "007" and skips the write when the text already matches.
    if (t.row().asString(campo) != texto) Poner(t, campo, texto);
  };
  conexion("NCON", a->NCon);
  conexion("NCONFLEX", a->NConFlex);
  t.post();
}

// ---------------------------------------------------------------- completion

void CompletarAsigProf(Modelo& m) {
  // Makes sure that each line with a "*" teacher and a valid group has a row for its subject,
  // level and course, adding one in the first free slot when none matches. Lines sharing the three
  // values share one row.
  const int numAsig = std::clamp<int>(m.NumAsig, 0, MaxAsig);
  for (int i = 0; i < numAsig; ++i) {
    const TAsig& a = *DameAsig(m, i);
    if (a.Prof[0] != '*' || a.IndGrupo < 0 || a.IndGrupo >= MaxGrupos) continue;
    const TRecurso& g = m.ListaGrupos[a.IndGrupo];
    // The same shortened texts are compared and stored, so the next line of that level and course
    // finds the row added here.
    const std::string nivel(text::fieldView(g.Nivel(), 6).substr(0, 5));
    const std::string curso(text::fieldView(g.Curso(), 4).substr(0, 3));
    bool hay = false;
    // Taken again for each line, so the search covers rows added by earlier ones.
    const int num = std::clamp<int>(m.NumAsigProf, 0, MaxAsigProf);
    for (int k = 0; k < num && !hay; ++k) {
      const TAsigProf& p = m.ListaAsigProf[k];
      hay = p.Id != VACIO && p.IndNomAsg == a.IndNomAsg && text::fieldView(p.Nivel) == nivel &&
            text::fieldView(p.Curso) == curso;
    }
    if (hay) continue;
    int libre = -1;
    for (int k = 0; k < MaxAsigProf && libre < 0; ++k)
      if (m.ListaAsigProf[k].Id == VACIO) libre = k;
    // With no free slot left no further row can be added; the count below is still settled.
    if (libre < 0) break;
    TAsigProf& p = m.ListaAsigProf[libre];
    p.IndNomAsg = a.IndNomAsg;
    text::copyToField(p.Asig, text::fieldView(a.Asig));
    text::copyToField(p.Nivel, nivel);
    text::copyToField(p.Curso, curso);
    p.Id = libre;
    // The count covers the new row whatever slot it took.
    m.NumAsigProf = std::max(m.NumAsigProf + 1, libre + 1);
  }
  // The final count is the highest slot in use plus one: slots 0, 1 and 5 give 6.
  int alto = 0;
  for (int k = MaxAsigProf - 1; k >= 0 && alto == 0; --k)
    if (m.ListaAsigProf[k].Id != VACIO) alto = k + 1;
  m.NumAsigProf = alto;
}

}  // namespace vardes
