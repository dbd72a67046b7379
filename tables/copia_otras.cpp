// Copies of the subjects of teachers, the connections in use and the department
// planning lines, and the whole-model read before a run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/busquedas.h"
#include "tables/campos.h"
#include "tables/marco_tablas.h"

namespace vardes {

using namespace campos;

namespace {

void LimpiarAsigProf(TAsigProf& a) {
  a = TAsigProf{};
  // Indices are set to VACIO because zero would mean the first subject name or teacher.
  a.Id = a.IndNomAsg = VACIO;
  std::fill(std::begin(a.IndProfes), std::end(a.IndProfes), VACIO);
}

void LimpiarAsigDepart(TAsigDepart& a) {
  a = TAsigDepart{};
  a.Id = a.IndNomAsg = VACIO;
  std::fill(std::begin(a.IndProfes), std::end(a.IndProfes), VACIO);
}

// "-", "." or nothing in ASIG: an empty row, which the row readers pass over.
bool FilaVacia(const std::string& asig) {
  return asig.empty() || asig == "-" || asig == ".";
}

std::string Col(const char* prefijo, int k) {
  // The columns count from 1 and the arrays from 0, so callers pass k + 1: element 0 goes with PR1
  // and NGR1.
  return prefijo + std::to_string(k);
}

// A department planning row with no subject ("-" once its subject name is
// deleted) still holds what the user planned (level, course, a teacher): it
// is read as it is, and only a row with nothing in it is passed over.
bool FilaSinNada(const dbf::RowView& r) {
  if (!FilaVacia(r.asString("ASIG"))) return false;
  for (const char* c : {"NIVEL", "CURSO"})
    if (!text::trim(r.asString(c)).empty()) return false;
  // A row with "-" as subject but a name in PR2 is therefore kept.
  for (int k = 1; k <= NUM_PR; ++k)
    if (!text::trim(r.asString(Col("PR", k))).empty()) return false;
  return true;
}

// The teacher lookup of a planning row's PRk: VACIO when the text names no
// teacher; VARIOS for a pattern, which names no single teacher and so leaves the
// row's teacher index VACIO while its other columns are still read.
int BuscarProfe(const Modelo& m, const char* abrev) {
  return BuscarRecurso(m, TipoRecurso::Profe, text::fieldView(abrev, LON_ABREV), -1);
}

}  // namespace

// ---------------------------------------------------------------- subjects of teachers

void MarcoDatosTablas::CargarAsigProf() {
  // Writes one row per slot in use; Reconstruir empties the table first and leaves the cursor on
  // the first row.
  Reconstruir(dm_, Enlace(), dm_.TablaAsigProf, [&](dbf::Table& t) {
    const int n = std::clamp<int>(m_.NumAsigProf, 0, MaxAsigProf);
    int filas = 0;
    for (int s = 0; s < n; ++s) {
      const TAsigProf& a = m_.ListaAsigProf[s];
      if (a.Id < 0 || a.Id >= MaxAsigProf) continue;
      // Position in the model's list, counted from 1; LeerRegAsigProf later replaces it with the
      // row's N.
      m_.OrdenAsigProf[a.Id] = s + 1;
      t.append();
      PonerEntero(t, "N", ++filas);
      PonerEntero(t, "ID", a.Id);
      Poner(t, "ASIG", a.Asig);
      Poner(t, "NIVEL", a.Nivel);
      Poner(t, "CURSO", a.Curso);
      for (int k = 0; k < NUM_PR; ++k) {
        Poner(t, Col("PR", k + 1), a.Pr[k]);
        // Zero groups shows as an empty column and reads back as 0.
        Poner(t, Col("NGR", k + 1), a.NGr[k] ? std::to_string(a.NGr[k]) : std::string());
      }
      t.post();
    }
  });
}

void MarcoDatosTablas::LeerAsigProf() {
  TablaDatos& tabla = dm_.TablaAsigProf;
  Abrir(tabla);
  dbf::Table& t = tabla.T();
  const dbf::Bookmark marca = t.bookmark();
  // The row reader skips empty rows without touching their slot, so the slots have to be cleared
  // here for such rows to end up free.
  for (int i = 0; i < MaxAsigProf; ++i) LimpiarAsigProf(m_.ListaAsigProf[i]);
  {
    SinControles controles(Enlace(), tabla);
    t.first();
    // The table stays current after the return; LeerTablas puts the earlier one back through its
    // Espera guard.
    TablaActual = &tabla;
    m_.NumAsigProf = 0;
    for (; !t.eof(); t.next()) {
      const long long id = t.row().asInt("ID");
      if (id >= 0 && id < MaxAsigProf) LeerRegAsigProf(static_cast<int>(id));
    }
    t.gotoBookmark(marca);
  }
  Enlace().ComprobarAsigProf();
  Enlace().AjustarPaneles();
}

// Reads the current row of TablaAsigProf into the slot. The subject names and teachers must
// already be in the model, because the indices are looked up there.
void MarcoDatosTablas::LeerRegAsigProf(int slot) {
  if (slot < 0 || slot >= MaxAsigProf) return;
  const dbf::RowView r = dm_.TablaAsigProf->row();
  const std::string asig = r.asString("ASIG");
  // An empty row leaves both the slot and the count as they were.
  if (FilaVacia(asig)) return;
  TAsigProf& a = m_.ListaAsigProf[slot];
  LimpiarAsigProf(a);
  a.Id = slot;
  m_.OrdenAsigProf[slot] = static_cast<int32_t>(r.asInt("N"));
  text::copyToField(a.Asig, asig);
  a.IndNomAsg = BuscarNomAsg(m_, text::fieldView(a.Asig), -1);
  Leer(a.Nivel, r, "NIVEL");
  Leer(a.Curso, r, "CURSO");
  for (int k = 0; k < NUM_PR; ++k) {
    std::string pr = r.asString(Col("PR", k + 1));
    // A bare "*" is stored as no teacher at all.
    if (pr == "*") pr.clear();
    text::copyToField(a.Pr[k], pr);
    const int encontrado = BuscarProfe(m_, a.Pr[k]);
    // Without a match the index stays VACIO and the number of groups 0, although the typed text is
    // kept in Pr.
    if (encontrado == VACIO) continue;
    // A pattern passes this test without an index, but its number of groups is still read below.
    if (encontrado < VARIOS) a.IndProfes[k] = encontrado;
    a.NGr[k] = static_cast<int8_t>(NumeroInicial(r.asString(Col("NGR", k + 1))));
  }
  if (slot >= m_.NumAsigProf) m_.NumAsigProf = slot + 1;
}

// ---------------------------------------------------------------- connections

void MarcoDatosTablas::CargarConex() {
  // Writes a row for each connection that has lines, with its number as three digits and its
  // colours.
  TablaDatos& tabla = dm_.TablaConex;
  Reconstruir(dm_, Enlace(), tabla, [&](dbf::Table& t) {
    // findKey below searches by this tag, so it has to be active before the loop.
    t.setTag("ABREV");
    char abrev[8];
    for (int n = 0; n < MAX_CONEXIONES; ++n) {
      TConexion& c = m_.ListaConexiones[n];
      if (!c.Lineas) continue;
      std::snprintf(abrev, sizeof abrev, "%03d", n);
      // A number already present is not written twice.
      if (t.findKey({abrev})) continue;
      t.append();
      Poner(t, "ABREV", abrev);
      // The connection's number picks its palette colour, and the corrected values stay in the
      // model as well.
      NormalizarColores(c.ColorFondo, c.EstiloFond, c.ColorFuent, n);
      Poner(t, "COLORFONDO", TextoColor(c.ColorFondo));
      PonerEntero(t, "ESTILOFOND", c.EstiloFond);
      Poner(t, "COLORFUENT", TextoColor(c.ColorFuent));
      t.post();
    }
    // Sets the component's own index again after the switch to ABREV, so the move to the first row
    // that follows uses that order.
    tabla.SetIndice(tabla.Indice());
  });
  // Counted after the rebuild, so the grid shows only when some connection has lines.
  Enlace().MostrarRejillaConex(tabla->recordCount() > 0);
}

// ---------------------------------------------------------------- department lines

void MarcoDatosTablas::CargarAsigDepart() {
  // Writes the planning lines of every department, numbering N without gaps over free slots.
  Reconstruir(dm_, Enlace(), dm_.TablaAsigDepart, [&](dbf::Table& t) {
    const int n = std::clamp<int>(m_.NumAsigDepart, 0, MaxAsigDepart);
    int filas = 0;
    for (int s = 0; s < n; ++s) {
      const TAsigDepart& a = m_.ListaAsigDepart[s];
      if (a.Id < 0 || a.Id >= MaxAsigDepart) continue;
      t.append();
      PonerEntero(t, "N", ++filas);
      PonerEntero(t, "ID", a.Id);
      Poner(t, "DEPART", a.Depart);
      t.field("MARCA").setBool(a.Marca != 0);
      Poner(t, "ASIG", a.Asig);
      Poner(t, "NIVEL", a.Nivel);
      Poner(t, "CURSO", a.Curso);
      Poner(t, "NHORAS", a.NHoras);
      Poner(t, "SESI", a.Sesi);
      PonerCaracter(t, "TIPO", a.Tipo);
      PonerEntero(t, "NGRUPOS", a.NGrupos);
      PonerEntero(t, "THORAS", a.THoras);
      Poner(t, "GRUPOS", a.TextoGrupos);
      t.field("PROFINDET").setBool(a.ProfIndeterminado != 0);
      for (int k = 0; k < NUM_PR; ++k) {
        Poner(t, Col("PR", k + 1), a.Pr[k]);
        // Zero is written as "0" here, while CargarAsigProf leaves the column empty; NumeroInicial
        // reads both as 0.
        Poner(t, Col("NGR", k + 1), std::to_string(a.NGr[k]));
        Poner(t, Col("GR", k + 1), a.Gr[k]);
      }
      t.post();
    }
  });
}

// Clears the planning lines of the model and fills them from the rows. The filter has to be off
// during the walk: the lines of hidden departments have been cleared too and would be lost.
void MarcoDatosTablas::LeerAsigDepart() {
  TablaDatos& tabla = dm_.TablaAsigDepart;
  Abrir(tabla);
  dbf::Table& t = tabla.T();
  const dbf::Bookmark marca = t.bookmark();
  for (int i = 0; i < MaxAsigDepart; ++i) LimpiarAsigDepart(m_.ListaAsigDepart[i]);
  {
    SinControles controles(Enlace(), tabla);
    // Every department's rows are read, whatever department the page shows.
    tabla.SetFiltrado(false);
    t.first();
    m_.NumAsigDepart = 0;
    for (; !t.eof(); t.next()) {
      const long long id = t.row().asInt("ID");
      if (id >= 0 && id < MaxAsigDepart) LeerRegAsigDepart(static_cast<int>(id));
    }
    // The filter goes on again before the cursor returns to the marked row, both while the grids
    // are still held.
    tabla.SetFiltrado(true);
    t.gotoBookmark(marca);
  }
  Enlace().AjustarPaneles();
}

// Reads the current row of TablaAsigDepart into the slot. It differs from LeerRegAsigProf in
// keeping rows without a subject as long as a level, course or teacher is filled in.
void MarcoDatosTablas::LeerRegAsigDepart(int slot) {
  if (slot < 0 || slot >= MaxAsigDepart) return;
  const dbf::RowView r = dm_.TablaAsigDepart->row();
  const std::string asig = r.asString("ASIG");
  if (FilaSinNada(r)) return;
  TAsigDepart& a = m_.ListaAsigDepart[slot];
  LimpiarAsigDepart(a);
  a.Id = slot;
  // This order array is a member of this class, whereas those of the other entities are in the
  // model.
  OrdenAsigDepart[static_cast<std::size_t>(slot)] = static_cast<int32_t>(r.asInt("N"));
  Leer(a.Depart, r, "DEPART");
  a.Marca = r.asBool("MARCA") ? 1 : 0;
  text::copyToField(a.Asig, asig);
  // The index is looked up from the stored text; the text itself stays even when no subject name
  // matches it.
  a.IndNomAsg = BuscarNomAsg(m_, text::fieldView(a.Asig), -1);
  Leer(a.Nivel, r, "NIVEL");
  Leer(a.Curso, r, "CURSO");
  Leer(a.NHoras, r, "NHORAS");
  Leer(a.Sesi, r, "SESI");
  a.Tipo = LeerCaracter(r, "TIPO");
  a.NGrupos = static_cast<int32_t>(r.asInt("NGRUPOS"));
  // The column may hold a fraction, which is cut and not rounded: 4.75 becomes 4.
  a.THoras = static_cast<int32_t>(std::trunc(r.asDouble("THORAS")));
  Leer(a.TextoGrupos, r, "GRUPOS");
  a.ProfIndeterminado = r.asBool("PROFINDET") ? 1 : 0;
  for (int k = 0; k < NUM_PR; ++k) {
    a.NGr[k] = 0;
    a.Gr[k][0] = 0;
    Leer(a.Pr[k], r, Col("PR", k + 1));
    const int encontrado = BuscarProfe(m_, a.Pr[k]);
    // When PRk names no teacher, its number of groups and its group text are not read and stay
    // empty; the teacher text itself is kept.
    if (encontrado == VACIO) continue;
    if (encontrado < VARIOS) a.IndProfes[k] = encontrado;
    a.NGr[k] = static_cast<int16_t>(NumeroInicial(r.asString(Col("NGR", k + 1))));
    Leer(a.Gr[k], r, Col("GR", k + 1));
  }
  if (slot >= m_.NumAsigDepart) m_.NumAsigDepart = slot + 1;
}

// ---------------------------------------------------------------- all tables

const std::array<MarcoDatosTablas::PasoCarga, 8>& MarcoDatosTablas::PasosCarga() {
  // The table is built once and shared; each step pairs a label with the loader to run.
  // CargarTablas follows the order given here.
  static const std::array<PasoCarga, 8> pasos = {{{"subject names", &MarcoDatosTablas::CargarNomAsg},
                                                  {"teachers", &MarcoDatosTablas::CargarProf},
                                                  {"groups", &MarcoDatosTablas::CargarGrup},
                                                  {"rooms", &MarcoDatosTablas::CargarAula},
                                                  {"subject lines", &MarcoDatosTablas::CargarAsig},
                                                  {"subjects of teachers", &MarcoDatosTablas::CargarAsigProf},
                                                  {"department lines", &MarcoDatosTablas::CargarAsigDepart},
                                                  {"connections", &MarcoDatosTablas::CargarConex}}};
  return pasos;
}

void MarcoDatosTablas::CargarTablas() {
  // The steps are member pointers, so each is called on this object.
  for (const PasoCarga& p : PasosCarga()) (this->*p.Cargar)();
}

// Reads the tables into the model in order of dependence: subject names, teachers, groups and
// rooms come first, because the subject lines, the subjects of teachers and the department lines
// look up their indices among them.
void MarcoDatosTablas::LeerTablas() {
  // The frame's page goes on showing what it showed: its table, the record
  // table its form edits and the lines below the record, filtered to it. A
  // page left pointing elsewhere would post the form's edits to the table
  // without copying them into the model.
  struct Espera {
    EnlaceMarco& e;
    // References to the pointers of the owning object, so that the destructor writes the earlier
    // values back into it and not into copies.
    TablaDatos*& actual;
    TablaDatos*& maestra;
    TablaDatos& estruct;
    // Members are initialised in the order of declaration, so the references above must stay ahead
    // of the saved values that read through them.
    TablaDatos* antes = actual;
    TablaDatos* maestraAntes = maestra;
    int tag = estruct.Tag;
    dbf::Table::Filter filtro = estruct.Filtro();
    bool filtrado = estruct.Filtrado();
    Espera(EnlaceMarco& en, TablaDatos*& a, TablaDatos*& m, TablaDatos& t) : e(en), actual(a), maestra(m), estruct(t) {
      e.Espera(true);
    }
    // Runs on every way out, an exception included. The filter is switched off while its condition
    // is replaced, then set to the state it had.
    ~Espera() {
      actual = antes;
      maestra = maestraAntes;
      estruct.Tag = tag;
      estruct.SetFiltrado(false);
      estruct.SetFiltro(filtro);
      estruct.SetFiltrado(filtrado);
      e.Espera(false);
    }
  } espera(Enlace(), TablaActual, TablaMaestra, dm_.TablaAsigEstruct);

  TablaActual = &dm_.TablaNomAsg;
  TablaMaestra = nullptr;
  LeerNomAsg();

  TablaDatos& estruct = dm_.TablaAsigEstruct;
  // The tag goes with the record table whose lines are shown: 1 for teachers, 2 for groups and 3
  // for rooms.
  const struct {
    int tag;
    TablaDatos* maestra;
    void (MarcoDatosTablas::*leer)();
  } recursos[] = {{1, &dm_.TablaProf, &MarcoDatosTablas::LeerProf},
                  {2, &dm_.TablaGrup, &MarcoDatosTablas::LeerGrup},
                  {3, &dm_.TablaAula, &MarcoDatosTablas::LeerAula}};
  for (const auto& r : recursos) {
    // Each pass sets up the lines below the record before its reader runs, unfiltered and with the
    // record table as TablaMaestra.
    TablaActual = &estruct;
    estruct.SetFiltrado(false);
    Abrir(estruct);
    estruct.Tag = r.tag;
    TablaMaestra = r.maestra;
    estruct.SetFiltrado(false);
    (this->*r.leer)();
  }

  TablaMaestra = nullptr;
  // Set before LeerAsig, which returns the cursor to its row only when its table is already the
  // current one.
  TablaActual = &dm_.TablaAsig;
  Abrir(dm_.TablaAsig);
  LeerAsig();

  TablaActual = &dm_.TablaAsigProf;
  TablaMaestra = nullptr;
  LeerAsigProf();

  TablaActual = &dm_.TablaAsigDepart;
  TablaMaestra = &dm_.TablaDepart;
  LeerAsigDepart();

  // No value means there is no text to take over, and the model's comment stays; an empty text
  // clears it.
  if (std::optional<std::string> memo = Enlace().TextoComentario()) {
    // Zeroed first, so that a shorter text leaves no tail of the former one.
    std::memset(m_.ComentarioDatos, 0, sizeof m_.ComentarioDatos);
    const std::string texto = text::utf8ToCp1252(*memo);
    // The length is cut after the conversion to one byte per character, so the cut never splits a
    // character.
    std::memcpy(m_.ComentarioDatos, texto.data(),
                std::min(texto.size(), static_cast<std::size_t>(MAX_TEXTO_COMENTARIO_DATOS)));
  }
}

}  // namespace vardes
