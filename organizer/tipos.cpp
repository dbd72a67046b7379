/*
 * Moves the types and types in groups of one course between the stored tables and their working
 * copies, and counts the students into types. CargarTiposYGrupos fills the copies and numbers the
 * rows, changes are made on the copies, and SalvarTiposYGrupos replaces the course's stored rows
 * with them. CalcularTipos works on the copies alone, matching students to types through a text
 * key made of option, repeat mark and subject set. The N numbers run on from types to types in
 * groups, so the counters of the load are needed when a new row is numbered.
 */
#include "organizer/tipos.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "organizer/cursos_alumnos.h"
#include "organizer/error.h"
#include "organizer/tablas.h"
#include "platform/text.h"

namespace vardes::grupos {

namespace {

// Fields a working row shares with its stored row.
std::vector<std::string> CamposTipo() {
  // The list decides what survives a load or a save. The display texts, such as ASIGSCOL, are not
  // in it and have to be written again after a load.
  std::vector<std::string> c = {"N", "NALUM", "TNC", "OPCION", "REPITE"};
  for (int k = 1; k <= NUM_ASIG; ++k) c.push_back(Campo("ASIG", k));
  return c;
}

// Same role as CamposTipo for the types in groups, with division and connection beside each
// subject slot.
std::vector<std::string> CamposTipGrup() {
  std::vector<std::string> c = {"N", "NALUM", "TNC", "TNCG", "GRUPO", "OPCION", "REPITE"};
  for (const char* p : {"ASIG", "DIV", "CON"})
    for (int k = 1; k <= NUM_ASIG; ++k) c.push_back(Campo(p, k));
  return c;
}

// Values travel as text, so one loop serves numbers, logicals and strings. The target must already
// be in append or edit.
void Copiar(const dbf::RowView& de, dbf::Table& a, const std::vector<std::string>& campos) {
  for (const std::string& c : campos) a.field(c).setString(de.asString(c));
}

// Walks `almacen` in TNC order numbering its rows from `n` + 1; the course's rows
// go to `copia`. Returns the last number given.
int Renumerar(dbf::Table& almacen, dbf::Table& copia, const std::string& tnc, int n,
              const std::vector<std::string>& campos) {
  // The store is renumbered whole, other courses included, so that no N repeats in it. With 5
  // stored types the types in groups begin at 6, because the caller passes in the last number.
  dbf::Table::Batch loteAlmacen(almacen), loteCopia(copia);
  almacen.setTag("TNC");
  for (almacen.first(); !almacen.eof(); almacen.next()) {
    almacen.edit();
    almacen.field("N").setInt(++n);
    almacen.post();
    if (almacen.row().asString("TNC") != tnc) continue;
    copia.append();
    // Copied after the post above, so the working row has the new N.
    Copiar(almacen.row(), copia, campos);
    copia.post();
  }
  return n;
}

// The course's stored rows become the working rows: the course's rows of the
// store go, and the working rows of the course are appended with their N
// (rows of other courses stay as they are). Written back after each change of the window,
// the store always holds the working copies as they are.
void EscribirDeVuelta(const fs::path& carpeta, const char* almacenNombre, const char* copiaNombre,
                      const std::string& tnc, const std::vector<std::string>& campos) {
  dbf::Table almacen, copia;
  AbrirTabla(almacen, carpeta, almacenNombre);
  AbrirTabla(copia, carpeta, copiaNombre);
  ConTabla(almacen.path(), [&] {
    dbf::Table::Batch lote(almacen);
    // No next after deleteRow: the loop counts on the deletion leaving the cursor at the following
    // row, and a step here would skip one.
    for (almacen.first(); !almacen.eof();)
      if (almacen.row().asString("TNC") == tnc)
        almacen.deleteRow();
      else
        almacen.next();
    // Appending by N makes the physical order of the stored rows follow their numbers.
    copia.setTag("N");
    for (copia.first(); !copia.eof(); copia.next()) {
      if (copia.row().asString("TNC") != tnc) continue;
      almacen.append();
      Copiar(copia.row(), almacen, campos);
      almacen.post();
    }
  });
  // Packing waits until the batch above has ended, and Compactar accepts that another cursor may
  // prevent it.
  ConTabla(almacen.path(), [&] { Compactar(almacen); });
}

// The highest N of a table (0 when empty).
int MayorN(dbf::Table& t) {
  int mayor = 0;
  for (t.first(); !t.eof(); t.next()) mayor = std::max(mayor, static_cast<int>(t.row().asInt("N")));
  return mayor;
}

// With "No": the kept types start from zero and lose the students their types in
// groups hold (never below zero).
void DescontarGrupos(dbf::Table& tipos, dbf::Table& tipgrup) {
  // Students in groups are summed by type key, since several groups can hold part of the same
  // type.
  std::unordered_map<std::string, int> enGrupos;
  tipgrup.setTag("N");
  for (tipgrup.first(); !tipgrup.eof(); tipgrup.next())
    enGrupos[ClaveTipoDeFila(tipgrup.row())] += static_cast<int>(tipgrup.row().asInt("NALUM"));
  for (tipos.first(); !tipos.eof(); tipos.next()) {
    auto it = enGrupos.find(ClaveTipoDeFila(tipos.row()));
    const int nalum = static_cast<int>(tipos.row().asInt("NALUM"));
    if (it == enGrupos.end() || it->second == 0) continue;
    // A type with 10 students and 4 in groups keeps 6. If groups hold 12, it drops to 0 and the
    // other 2 stay in the sum for a further row with the same key.
    const int quitar = std::min(nalum, it->second);
    it->second -= quitar;
    tipos.edit();
    tipos.field("NALUM").setInt(nalum - quitar);
    tipos.post();
  }
}

}  // namespace

// Empty slots are skipped, so the result has no gaps and its index no longer tells the slot
// number. Repeated codes are kept.
std::vector<std::string> AsignaturasDeFila(const dbf::RowView& fila) {
  std::vector<std::string> asignaturas;
  for (int k = 1; k <= NUM_ASIG; ++k) {
    std::string a = fila.asString(Campo("ASIG", k));
    if (!a.empty()) asignaturas.push_back(std::move(a));
  }
  return asignaturas;
}

// Upper case and sorting make the key independent of case and slot order: "mat", "FIS" and "FIS",
// "MAT" give the same one. The character after each code keeps "AB", "C" apart from "A", "BC".
std::string ClaveConjunto(std::vector<std::string> asignaturas) {
  for (std::string& a : asignaturas) a = text::toUpper1252(a);
  std::sort(asignaturas.begin(), asignaturas.end());
  std::string clave;
  for (const std::string& a : asignaturas) clave += a + '\x1f';
  return clave;
}

// The size test spares building both keys when they cannot match.
bool MismoConjunto(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return a.size() == b.size() && ClaveConjunto(a) == ClaveConjunto(b);
}

// Unlike the subjects, the option is compared with its case. The separators keep the end of the
// option from being read as part of the rest.
std::string ClaveTipo(std::string_view opcion, bool repite, const std::vector<std::string>& asignaturas) {
  return std::string(opcion) + '\x1e' + (repite ? '1' : '0') + '\x1e' + ClaveConjunto(asignaturas);
}

std::string ClaveTipoDeFila(const dbf::RowView& fila) {
  return ClaveTipo(fila.asString("OPCION"), fila.asBool("REPITE"), AsignaturasDeFila(fila));
}

// Leaves the table without rows either way; the slower path also leaves it without tag and filter,
// so a caller that needs them sets them afterwards.
void VaciarTabla(dbf::Table& t) {
  try {
    t.empty();
  } catch (const dbf::Error&) {
    // Another cursor holds it: the rows go one by one.
    dbf::Table::Batch lote(t);
    // A tag or filter still in force could hide rows from the loop, and they would survive the
    // emptying.
    t.setTag("");
    t.clearFilter();
    for (t.first(); !t.eof();) t.deleteRow();
  }
}

void Compactar(dbf::Table& t) {
  try {
    t.pack();
  } catch (const dbf::Error& e) {
    // Packing just reclaims the space of deleted rows, so a table open elsewhere can wait for a
    // later call. Any other cause is passed on.
    if (e.causa() != ErrorArchivo::Causa::Abierta) throw;
  }
}

// The rows of other courses stay. The inner block closes the batch before the table is packed.
void BorrarConexionesCurso(const fs::path& carpetaDatos, const std::string& tnc) {
  dbf::Table conex;
  AbrirTabla(conex, carpetaDatos, CONEX);
  ConTabla(conex.path(), [&] {
    {
      dbf::Table::Batch lote(conex);
      FiltrarCurso(conex, tnc);
      for (conex.first(); !conex.eof();) conex.deleteRow();
    }
    // The course filter was needed for the deletion alone; it is lifted so that packing starts
    // from the unfiltered table.
    conex.clearFilter();
    Compactar(conex);
  });
}

// Looks at the stored tables and writes nothing, so a damaged count stops the load while the data
// are still untouched.
void ComprobarCuentasDeTipos(const fs::path& carpetaDatos, const std::string& tnc) {
  for (const char* nombre : {TIPOS, TIPGRUP}) {
    dbf::Table t;
    AbrirTabla(t, carpetaDatos, nombre);
    for (t.first(); !t.eof(); t.next()) {
      if (t.row().asString("TNC") != tnc) continue;
      // NumeroDeCampo itself refuses text that is not a whole number of up to six digits; what is
      // left to catch here is a negative count.
      if (NumeroDeCampo(t.row(), "NALUM", t.path(), true, t.recordNumber()) >= 0) continue;
      throw ErrorGrupos(CampoDanado(t.path(), "NALUM", t.recordNumber(), text::trim(t.row().asString("NALUM")),
                                    "que no es un número de alumnos."));
    }
  }
}

// Keys are in upper case because Maximo looks them up that way. A repeated code keeps the limit of
// its first row.
std::map<std::string, int> MaximosDeAsignaturas(const fs::path& carpeta, const std::string& tnc) {
  dbf::Table asigcur;
  AbrirTabla(asigcur, carpeta, ASIGCUR);
  FiltrarCurso(asigcur, tnc);
  std::map<std::string, int> maximos;
  for (asigcur.first(); !asigcur.eof(); asigcur.next())
    maximos.emplace(text::toUpper1252(asigcur.row().asString("ASIG")),
                    static_cast<int>(asigcur.row().asInt("MAXALUM")));
  return maximos;
}

// A subject's MAXALUM (0: no limit).
int Maximo(const std::map<std::string, int>& maximos, const std::string& asig) {
  // A subject the course does not list has no limit, the same result as a stored 0.
  const auto it = maximos.find(text::toUpper1252(asig));
  return it == maximos.end() ? 0 : it->second;
}

// A course with no row in cursos.dbf gives a default LimitesCurso.
LimitesCurso Limites(const fs::path& carpeta, const std::string& tnc) {
  dbf::Table cursos;
  AbrirTabla(cursos, carpeta, CURSOS);
  LimitesCurso l;
  ConTabla(cursos.path(), [&] {
    FiltrarCurso(cursos, tnc);
    for (cursos.first(); !cursos.eof(); cursos.next()) {
      // The empty last member starts Propios afresh for each row, so with several rows for a
      // course the last one stands complete and the lists do not pile up.
      l = {static_cast<int>(cursos.row().asInt("NGRUP")), static_cast<int>(cursos.row().asInt("MAXALUM")), {}};
      // NMAXAL1 goes to index 0: the fields count from 1, the indices of PropioDelGrupo and
      // MaximoDelGrupo from 0.
      for (int g = 1; g <= NUM_GRUPOS_MAX; ++g)
        l.Propios.push_back(static_cast<int>(cursos.row().asInt(Campo("NMAXAL", g))));
    }
  });
  return l;
}

// A group's own limit applies when it is positive and stricter than the course's. With 30 for the
// course, 25 applies and 35 does not; with no course limit any positive value does. An index out
// of range has none.
bool LimitesCurso::PropioDelGrupo(int indice) const {
  if (indice < 0 || indice >= static_cast<int>(Propios.size())) return false;
  const int propio = Propios[static_cast<std::size_t>(indice)];
  return propio > 0 && (MaximoPorGrupo <= 0 || propio < MaximoPorGrupo);
}

// Falls back to the course's limit, also for an index outside the list.
int LimitesCurso::MaximoDelGrupo(int indice) const {
  return PropioDelGrupo(indice) ? Propios[static_cast<std::size_t>(indice)] : MaximoPorGrupo;
}

Numeracion NumeracionDelCurso(const fs::path& carpetaDatos, const std::string& tnc) {
  int grupos = 0;
  // A missing table is passed over, leaving the group count at 0, so the numbering can be worked
  // out before all tables exist.
  if (dbf::Table::exists(RutaTabla(carpetaDatos, CURSOS))) {
    dbf::Table cursos;
    AbrirTabla(cursos, carpetaDatos, CURSOS);
    FiltrarCurso(cursos, tnc);
    for (cursos.first(); !cursos.eof(); cursos.next()) grupos = static_cast<int>(cursos.row().asInt("NGRUP"));
  }
  // The names, of the types in groups or else of the active students.
  std::set<std::string> nombresGrupos, divisiones, conexiones;
  auto leer = [&](const char* tabla, bool enGrupos) {
    if (!dbf::Table::exists(RutaTabla(carpetaDatos, tabla))) return;
    dbf::Table t;
    AbrirTabla(t, carpetaDatos, tabla);
    for (t.first(); !t.eof(); t.next()) {
      const dbf::RowView f = t.row();
      // The ANULAR test is made for students alone; rows of types in groups are skipped just for
      // belonging to another course.
      if (f.asString("TNC") != tnc || (!enGrupos && f.asBool("ANULAR"))) continue;
      if (const std::string g(text::trim(f.asString("GRUPO"))); !g.empty()) nombresGrupos.insert(g);
      for (int k = 1; k <= NUM_ASIG; ++k) {
        if (const std::string d(text::trim(f.asString(Campo("DIV", k)))); !d.empty()) divisiones.insert(d);
        // Connections are read from the types in groups; a student row supplies group and
        // divisions.
        if (!enGrupos) continue;
        if (const std::string c(text::trim(f.asString(Campo("CON", k)))); !c.empty()) conexiones.insert(c);
      }
    }
  };
  leer(TIPGRUP, true);
  // The students are asked when the types in groups name neither a group nor a division; a single
  // name there is enough to leave them out.
  if (nombresGrupos.empty() && divisiones.empty()) leer(ALUM, false);
  // Holds the default alphabets, passed on beside the names found.
  const Numeracion nueva;
  return {AlfabetoDeNombres(nombresGrupos, true, grupos, nueva.Grupos),
          AlfabetoDeNombres(divisiones, false, 0, nueva.Divisiones),
          AlfabetoDeNombres(conexiones, false, 0, nueva.Conexiones)};
}

ContadoresTipos CargarTiposYGrupos(const fs::path& carpetaDatos, const std::string& tnc) {
  // Must come first, since the next steps delete connection rows and renumber the stores.
  ComprobarCuentasDeTipos(carpetaDatos, tnc);
  BorrarConexionesCurso(carpetaDatos, tnc);
  ContadoresTipos c;
  {
    dbf::Table tipos, tipos2;
    AbrirTabla(tipos, carpetaDatos, TIPOS);
    AbrirTabla(tipos2, carpetaDatos, TIPOS2);
    ConTabla(tipos2.path(), [&] {
      VaciarTabla(tipos2);
      // The last N of the types is kept because the types in groups go on from it below.
      c.UltimoNTipos = Renumerar(tipos, tipos2, tnc, 0, CamposTipo());
    });
  }
  dbf::Table tipgrup, tipgrup2;
  AbrirTabla(tipgrup, carpetaDatos, TIPGRUP);
  AbrirTabla(tipgrup2, carpetaDatos, TIPGRUP2);
  ConTabla(tipgrup2.path(), [&] {
    VaciarTabla(tipgrup2);
    // Starting at UltimoNTipos keeps the numbers of both tables apart: types 1 to 5, types in
    // groups from 6.
    c.UltimoNTipGrup = Renumerar(tipgrup, tipgrup2, tnc, c.UltimoNTipos, CamposTipGrup());
  });
  return c;
}

int NuevoNTipGrup(const fs::path& carpetaDatos, ContadoresTipos& contadores) {
  // The counters alone are not enough: CalcularTipos numbers new types without updating them, so
  // the rows of both working tables are searched too.
  int mayor = std::max(contadores.UltimoNTipos, contadores.UltimoNTipGrup);
  for (const char* nombre : {TIPOS2, TIPGRUP2}) {
    dbf::Table todos;
    AbrirTabla(todos, carpetaDatos, nombre);
    for (todos.first(); !todos.eof(); todos.next()) mayor = std::max(mayor, static_cast<int>(todos.row().asInt("N")));
  }
  // The number is also noted in the caller's counters, so a second call gives a higher one even if
  // the first row has not been stored yet.
  return contadores.UltimoNTipGrup = mayor + 1;
}

// Run after a change to the working copies; the next load starts by emptying them, and what was
// not written back is lost.
void SalvarTiposYGrupos(const fs::path& carpetaDatos, const std::string& tnc) {
  EscribirDeVuelta(carpetaDatos, TIPOS, TIPOS2, tnc, CamposTipo());
  EscribirDeVuelta(carpetaDatos, TIPGRUP, TIPGRUP2, tnc, CamposTipGrup());
}

// Asks about the working copies, so the answer means something after CargarTiposYGrupos has filled
// them.
bool HayTiposOGrupos(const fs::path& carpetaDatos) {
  dbf::Table tipos2, tipgrup2;
  AbrirTabla(tipos2, carpetaDatos, TIPOS2);
  AbrirTabla(tipgrup2, carpetaDatos, TIPGRUP2);
  return !tipos2.isEmpty() || !tipgrup2.isEmpty();
}

// With Si everything is rebuilt from the students. Otherwise the existing types stay, even those
// that end with no students, and just their counts are made anew.
void CalcularTipos(const fs::path& carpetaDatos, const std::string& tnc, BorrarTipos respuesta) {
  dbf::Table tipos2, tipgrup2, alum;
  AbrirTabla(tipos2, carpetaDatos, TIPOS2);
  AbrirTabla(tipgrup2, carpetaDatos, TIPGRUP2);
  AbrirTabla(alum, carpetaDatos, ALUM);
  ConTabla(tipos2.path(), [&] {
    if (respuesta == BorrarTipos::Si) {
      VaciarTabla(tipos2);
      VaciarTabla(tipgrup2);
      BorrarConexionesCurso(carpetaDatos, tnc);
    }
    dbf::Table::Batch lote(tipos2);
    // The first type of each key, in the table's physical order.
    std::unordered_map<std::string, dbf::Bookmark> tipoDe;
    // Counts go to zero before the students are read, or a second calculation would add to the
    // first.
    for (tipos2.first(); !tipos2.eof(); tipos2.next()) {
      tipos2.edit();
      tipos2.field("NALUM").setInt(0);
      tipos2.post();
      // emplace ignores a key already present, so of two equal types the first collects the
      // students and the other stays at 0.
      tipoDe.emplace(ClaveTipoDeFila(tipos2.row()), tipos2.bookmark());
    }
    // New types begin at N_TIPOS_CALCULADOS, or above the highest N present if that is greater, so
    // they do not repeat the number of a kept type.
    int nuevo = std::max(N_TIPOS_CALCULADOS, MayorN(tipos2) + 1);
    FiltrarCurso(alum, tnc);
    for (alum.first(); !alum.eof(); alum.next()) {
      const dbf::RowView a = alum.row();
      if (a.asBool("ANULAR")) continue;
      const std::vector<std::string> asignaturas = AsignaturasDeFila(a);
      const std::string clave = ClaveTipo(a.asString("OPCION"), a.asBool("REPITE"), asignaturas);
      // The bookmark leads back to the type's row, since the cursor stands wherever the previous
      // student left it.
      if (auto it = tipoDe.find(clave); it != tipoDe.end() && tipos2.gotoBookmark(it->second)) {
        tipos2.edit();
        tipos2.field("NALUM").setInt(tipos2.row().asInt("NALUM") + 1);
        tipos2.post();
        continue;
      }
      tipos2.append();
      tipos2.field("N").setInt(nuevo++);
      tipos2.field("NALUM").setInt(1);
      tipos2.field("TNC").setString(tnc);
      tipos2.field("REPITE").setBool(a.asBool("REPITE"));
      tipos2.field("OPCION").setString(a.asString("OPCION"));
      // Subjects are stored from slot 1 without gaps, even if the student's row has empty slots
      // between them.
      for (std::size_t k = 0; k < asignaturas.size(); ++k)
        tipos2.field(Campo("ASIG", static_cast<int>(k + 1))).setString(asignaturas[k]);
      tipos2.post();
      // Registers the new type so that the next student with the same key adds to it and does not
      // create another.
      tipoDe.emplace(clave, tipos2.bookmark());
    }
    // Comes after the count because it subtracts from finished totals: 10 students of a type with
    // 4 already in groups leave 6 to place.
    if (respuesta == BorrarTipos::No) DescontarGrupos(tipos2, tipgrup2);
  });
}

}  // namespace vardes::grupos
