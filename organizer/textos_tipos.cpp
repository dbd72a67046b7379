/*
 * Turns the working types and types in groups of one course into the lists, aligned texts and
 * totals shown to the user. CalcularListas comes first: it rewrites CONTADOR and then builds the
 * lists, whose positions serve EscribirTextos as column numbers, so texts and lists must come from
 * the same calculation. The two summaries add up the working rows and take from the lists just
 * which subjects are common. ResumenGrupos also reads conex.dbf, so RecontarConex has to run after
 * a change of divisions or connections and before that summary.
 */
#include "organizer/textos_tipos.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "organizer/cursos_alumnos.h"
#include "organizer/error.h"
#include "organizer/tablas.h"
#include "organizer/tipos.h"
#include "platform/text.h"

namespace vardes::grupos {

namespace {

// Room of the column texts of the types and of the types in groups.
constexpr std::size_t ANCHO_TIPO = 249;
// A starting width, not a limit: Poner widens a text that needs more, and the trailing blanks are
// trimmed before the text is stored.
constexpr std::size_t ANCHO_GRUPO = 499;

// Pads but does not cut: a text already longer than the width comes back whole.
std::string Rellenar(std::string s, std::size_t ancho) {
  if (s.size() < ancho) s.resize(ancho, ' ');
  return s;
}

// Writes `pieza` from column `col` on, widening the text when it is short.
void Poner(std::string& texto, std::size_t col, std::string_view pieza) {
  // Without the widening, replace would throw std::out_of_range for a column beyond the end of the
  // text.
  if (texto.size() < col + pieza.size()) texto.resize(col + pieza.size(), ' ');
  // Overwrites as many characters as it writes, so pieces already placed further right keep their
  // columns.
  texto.replace(col, pieza.size(), pieza);
}

std::string SinBlancosFinales(const std::string& s) {
  return std::string(text::trimRight(s));
}

// "MAT " + one blank: a subject item of the type texts.
std::string Elemento(std::string_view asig) {
  // Four characters plus a blank give the pitch of 5 that TextosDeTipo multiplies by. A longer
  // code is not cut here.
  std::string e(asig);
  if (e.size() < 4) e.resize(4, ' ');
  return e + " ";
}

// EnLista ignores case, so of "Mat" and "MAT" the list keeps the spelling that came first.
void AnadirSiFalta(std::vector<std::string>& lista, const std::string& s) {
  if (!EnLista(lista, s)) lista.push_back(s);
}

// What the lists need of a student: the subjects in slot order, and the mark that keeps the
// student out of the active lists.
struct Alumno {
  bool Anular = false;
  std::vector<std::string> Asignaturas;
};

// Splits `todas` into those every subject list has (compared exactly) and the others.
void Separar(const std::vector<std::string>& todas, const std::vector<std::vector<std::string>>& listas,
             std::vector<std::string>& comunes, std::vector<std::string>& otras) {
  // Both outputs keep the order of `todas`. With no subject lists at all, all_of is true and
  // everything counts as common; this happens in a course with neither students nor types.
  for (const std::string& s : todas) {
    const bool comun = std::all_of(listas.begin(), listas.end(), [&](const std::vector<std::string>& l) {
      return std::find(l.begin(), l.end(), s) != l.end();
    });
    (comun ? comunes : otras).push_back(s);
  }
}

// CONTADOR of the course's subjects: occurrences among the types' subject fields.
void ContarAsignaturas(dbf::Table& asigcur, dbf::Table& tipos2) {
  // Counts types, not students: a subject in three type rows gets 3 whatever their NALUM. The
  // caller must have filtered asigcur to the course, or other courses' counters would be
  // overwritten too.
  std::map<std::string, int> cuenta;
  for (tipos2.first(); !tipos2.eof(); tipos2.next())
    for (const std::string& a : AsignaturasDeFila(tipos2.row())) ++cuenta[a];
  dbf::Table::Batch lote(asigcur);
  for (asigcur.first(); !asigcur.eof(); asigcur.next()) {
    auto it = cuenta.find(asigcur.row().asString("ASIG"));
    asigcur.edit();
    // A subject that no type has is set to 0, so a count from an earlier calculation does not
    // survive and let it into AsigCuentan.
    asigcur.field("CONTADOR").setInt(it == cuenta.end() ? 0 : it->second);
    asigcur.post();
  }
}

// Reads the working table whole, without a course filter. The place of a connection in the sorted
// result becomes its column in the memo texts.
std::vector<std::string> ConexionesUsadas(dbf::Table& tipgrup2) {
  std::vector<std::string> conex;
  for (tipgrup2.first(); !tipgrup2.eof(); tipgrup2.next())
    for (int k = 1; k <= NUM_ASIG; ++k) {
      std::string c = tipgrup2.row().asString(Campo("CON", k));
      if (!c.empty()) AnadirSiFalta(conex, c);
    }
  // The comparison matches the one AnadirSiFalta uses, so no two entries here are equal and the
  // order is fully determined.
  std::stable_sort(conex.begin(), conex.end(),
                   [](const std::string& a, const std::string& b) { return text::compareNoCase1252(a, b) < 0; });
  return conex;
}

// The lists of a course with students.
void ListasConAlumnos(ListasTipos& l, const std::vector<Alumno>& alumnos, dbf::Table& asigcur) {
  for (const Alumno& a : alumnos)
    for (const std::string& s : a.Asignaturas) {
      // Students marked ANULAR still contribute here, so AsigAlumnos can hold subjects that
      // AsigAlumnosActivos lacks.
      AnadirSiFalta(l.AsigAlumnos, s);
      if (!a.Anular) AnadirSiFalta(l.AsigAlumnosActivos, s);
    }
  // The order of this tag becomes the order of AsigCuentan, which is why ContarAsignaturas has to
  // run earlier.
  asigcur.setTag("CONTADOR");
  for (asigcur.first(); !asigcur.eof(); asigcur.next()) {
    const dbf::RowView f = asigcur.row();
    const std::string s = f.asString("ASIG");
    // A counting subject must pass three tests: some student takes it, some type has it, and the
    // course marks it CUENTA.
    if (!EnLista(l.AsigAlumnos, s) || f.asInt("CONTADOR") == 0 || !f.asBool("CUENTA")) continue;
    l.AsigCuentan.push_back(s);
    if (f.asInt("TIPO") == 1) l.OptativasCuentan.push_back(s);
  }
}

// The lists of a course without students: its subjects in code order.
void ListasSinAlumnos(ListasTipos& l, dbf::Table& asigcur) {
  // With no students to ask, every subject of the course is taken as chosen. The counting ones go
  // into both counting lists without a look at TIPO or CONTADOR.
  asigcur.setTag("ASIG");
  for (asigcur.first(); !asigcur.eof(); asigcur.next()) {
    const std::string s = asigcur.row().asString("ASIG");
    l.AsigAlumnosActivos.push_back(s);
    l.AsigAlumnos.push_back(s);
    if (!asigcur.row().asBool("CUENTA")) continue;
    l.OptativasCuentan.push_back(s);
    l.AsigCuentan.push_back(s);
  }
}

// The four texts of a type.
struct TextosTipo {
  std::string Asigs, AsigsCol, AsigsCu, AsigsCuCol;
};

// Builds two pairs of texts, each as a packed list and as aligned columns. The first pair has the
// "SubTp:" prefix with option and repeat; the second shows those pieces just when their check
// boxes are on, and lists counting subjects alone.
TextosTipo TextosDeTipo(const dbf::RowView& fila, const ListasTipos& l, const OpcionesTextos& o) {
  const std::string opcion = PiezaOpcion(fila.asString("OPCION")), repite = PiezaRepite(fila.asBool("REPITE"));
  const std::string subtipo = "SubTp: " + opcion + repite + "--";
  // The blanks are as wide as the pieces they replace, 5 and 6, so with a one-character option the
  // prefix takes 5 + 6 + 2 = 13 columns whatever the boxes say. With "SubTp: " in front it takes
  // 20. These are the first subject columns used below.
  const std::string tipo = (o.TenerOpcion ? opcion : "     ") + (o.TenerRepite ? repite : "      ") + "--";
  TextosTipo t{subtipo, Rellenar(subtipo, ANCHO_TIPO), tipo, Rellenar(tipo, ANCHO_TIPO)};
  const std::vector<std::string> propias = AsignaturasDeFila(fila);
  for (std::size_t i = 0; i < l.AsigAlumnos.size() && !l.AsigAlumnos[i].empty(); ++i) {
    const std::string& s = l.AsigAlumnos[i];
    if (std::find(propias.begin(), propias.end(), s) == propias.end()) continue;
    // A common subject that is not to be shown has no position in NoComunes, gets -1 and is
    // skipped. The column depends on the list and not on the row, so a subject stands in the same
    // column in all types.
    const int j = o.MostrarComunes ? static_cast<int>(i) : Posicion(l.NoComunes, s);
    if (j < 0) continue;
    const std::string e = Elemento(s);
    // For the third subject of the list j is 2 and the step 10, so it starts at column 30 in
    // AsigsCol and at 23 in AsigsCuCol.
    const std::size_t paso = 5 * static_cast<std::size_t>(j);
    t.Asigs += e;
    Poner(t.AsigsCol, 20 + paso, e);
    // A subject that does not count leaves its column blank in AsigsCuCol, since later subjects
    // keep their own j.
    if (!EnLista(l.AsigCuentan, s)) continue;
    t.AsigsCu += e;
    Poner(t.AsigsCuCol, 13 + paso, e);
  }
  // Trimming comes last because Poner relies on the full padded width while the columns are
  // filled.
  for (std::string* s : {&t.Asigs, &t.AsigsCol, &t.AsigsCu, &t.AsigsCuCol}) *s = SinBlancosFinales(*s);
  return t;
}

// The four memo texts of a type in group.
struct TextosGrupo {
  std::string Dcm, Dcm1, Dcm2, Dcm3;
};

// Dcm is the packed list and Dcm1 the same items in subject columns. Dcm2 and Dcm3 begin with one
// column per connection in use, followed by the unconnected subjects, aligned in Dcm2 and packed
// in Dcm3.
TextosGrupo TextosDeTipoEnGrupo(const dbf::RowView& fila, const ListasTipos& l, bool mostrarComunes) {
  const std::string prefijo = PiezaOpcion(fila.asString("OPCION")) + PiezaRepite(fila.asBool("REPITE")) + "--";
  std::string lista = prefijo, columnas = Rellenar(prefijo, ANCHO_GRUPO), conexion = Rellenar(prefijo, ANCHO_GRUPO);
  std::string sueltasCol(ANCHO_GRUPO, ' '), sueltas;
  for (std::size_t i = 0; i < l.AsigAlumnos.size() && !l.AsigAlumnos[i].empty(); ++i) {
    const std::string& s = l.AsigAlumnos[i];
    // The slot found here also gives the matching DIV and CON; k ends at NUM_ASIG + 1 when the
    // type lacks the subject.
    int k = 1;
    while (k <= NUM_ASIG && fila.asString(Campo("ASIG", k)) != s) ++k;
    if (k > NUM_ASIG) continue;
    const std::string div = fila.asString(Campo("DIV", k)), con = fila.asString(Campo("CON", k));
    std::string e = Elemento(s);
    // Drops the blank after the four-character code so that the division follows at once: "MAT"
    // with division A and connection 1 becomes "MAT .A:1 ", nine characters. Missing values become
    // one blank to keep that width.
    e.pop_back();
    e += "." + (div.empty() ? std::string(" ") : div) + ":" + (con.empty() ? std::string(" ") : con) + " ";
    // Cut to the column pitch so that a longer item cannot run into the next column. The packed
    // texts take the whole item.
    const std::string_view e9 = std::string_view(e).substr(0, 9);
    const bool sinConexion = text::trim(con).empty();
    // Done before the test for common subjects, so a connected subject shows in its connection
    // column even when it is common and hidden elsewhere.
    if (!sinConexion)
      if (const int c = Posicion(l.ConexUsadas, con); c >= 0) Poner(conexion, 13 + 9 * static_cast<std::size_t>(c), e9);
    const int j = mostrarComunes ? static_cast<int>(i) : Posicion(l.NoComunes, s);
    if (j < 0) continue;
    lista += e;
    Poner(columnas, 13 + 9 * static_cast<std::size_t>(j), e9);
    // Connected subjects already have their place in `conexion`, so the second half of Dcm2 and
    // Dcm3 leaves them out.
    if (!sinConexion) continue;
    Poner(sueltasCol, 9 * static_cast<std::size_t>(j), e9);
    sueltas += e;
  }
  // Gives all rows the same width before the unconnected part. With two connections the columns
  // end at 13 + 18 = 31; one less, 30, is 9 * 2 + 12, and the blank added below makes up the last
  // one.
  conexion = Rellenar(SinBlancosFinales(conexion), 9 * l.ConexUsadas.size() + 12);
  return {SinBlancosFinales(lista), SinBlancosFinales(columnas), conexion + " " + SinBlancosFinales(sueltasCol),
          conexion + " " + SinBlancosFinales(sueltas)};
}

// Hours of the course's subjects, to the nearest whole number.
std::map<std::string, int> HorasAsignaturas(const fs::path& carpeta, const std::string& tnc) {
  dbf::Table asigcur;
  AbrirTabla(asigcur, carpeta, ASIGCUR);
  asigcur.setTag("ASIG");
  FiltrarCurso(asigcur, tnc);
  std::map<std::string, int> horas;
  // emplace keeps the first row if a code is repeated, and lround takes 2.5 hours to 3.
  for (asigcur.first(); !asigcur.eof(); asigcur.next())
    horas.emplace(asigcur.row().asString("ASIG"), static_cast<int>(std::lround(asigcur.row().asDouble("HORAS"))));
  return horas;
}

// A subject missing from the course costs 0 hours. The code has to match exactly, case included.
int Horas(const std::map<std::string, int>& horas, const std::string& asig) {
  auto it = horas.find(asig);
  return it == horas.end() ? 0 : it->second;
}

// Connected divisions are taught at once: each connection of the group costs only
// its longest member. Slots without a connection are not a connection.
int CorreccionConexiones(const fs::path& carpeta, const std::string& tnc, const std::string& grupo,
                         const std::map<std::string, int>& horas) {
  // The result is zero or negative for hours that are not negative, and ResumenGrupos adds it to a
  // sum in which each connected member was counted in full. With MAT of 4 hours and FIS of 3 in
  // one connection, that is 4 - 7 = -3.
  dbf::Table conex;
  AbrirTabla(conex, carpeta, CONEX);
  conex.setTag("TNCCON");
  std::map<std::string, std::set<std::string>> conexiones;  // CON -> its distinct ASIGDIV
  for (conex.first(); !conex.eof(); conex.next()) {
    const dbf::RowView f = conex.row();
    if (f.asString("TNC") != tnc || f.asString("GRUPO") != grupo || f.asString("CON").empty()) continue;
    // conex.dbf has a row per type and slot, so the same "MAT .A" can come several times; the set
    // makes it cost its hours once.
    conexiones[f.asString("CON")].insert(f.asString("ASIGDIV"));
  }
  int correccion = 0;
  for (const auto& [con, miembros] : conexiones) {
    int suma = 0, mayor = 0;
    for (const std::string& m : miembros) {
      // ASIGDIV begins with the code padded to four characters, so "MAT .A" gives "MAT " and,
      // trimmed, the key of `horas`.
      const int h = Horas(horas, std::string(text::trim(m.substr(0, 4))));
      suma += h;
      mayor = std::max(mayor, h);
    }
    correccion += mayor - suma;
  }
  return correccion;
}

}  // namespace

// The first match wins. Callers use the index as a column number, so the order of a list is part
// of its meaning.
int Posicion(const std::vector<std::string>& lista, std::string_view s) {
  for (std::size_t i = 0; i < lista.size(); ++i)
    if (text::equalsNoCase1252(lista[i], s)) return static_cast<int>(i);
  return -1;
}

bool EnLista(const std::vector<std::string>& lista, std::string_view s) {
  return Posicion(lista, s) >= 0;
}

// Both results are five characters for a one-character option, which the column positions of the
// texts count on.
std::string PiezaOpcion(std::string_view opcion) {
  return opcion.empty() ? std::string("Op:  ") : "Op:" + std::string(opcion) + " ";
}

// Six characters either way, so the text that follows does not shift.
std::string PiezaRepite(bool repite) {
  return repite ? "Rep:SI" : "Rep:NO";
}

ListasTipos CalcularListas(const fs::path& carpetaDatos, const std::string& tnc) {
  dbf::Table tipos2, alum, tipgrup2, asigcur;
  AbrirTabla(tipos2, carpetaDatos, TIPOS2);
  AbrirTabla(alum, carpetaDatos, ALUM);
  AbrirTabla(tipgrup2, carpetaDatos, TIPGRUP2);
  AbrirTabla(asigcur, carpetaDatos, ASIGCUR);
  ListasTipos l;
  ConTabla(asigcur.path(), [&] {
    // The filters have to be in place before the recount and the reading of students; tipos2 and
    // tipgrup2 are read whole.
    FiltrarCurso(asigcur, tnc);
    FiltrarCurso(alum, tnc);
    ContarAsignaturas(asigcur, tipos2);
    l.ConexUsadas = ConexionesUsadas(tipgrup2);
    std::vector<Alumno> alumnos;
    for (alum.first(); !alum.eof(); alum.next())
      alumnos.push_back({alum.row().asBool("ANULAR"), AsignaturasDeFila(alum.row())});
    std::vector<std::vector<std::string>> todos, activos;
    // Students marked ANULAR count as students here. A course that has no others takes the second
    // branch and ends with empty active lists.
    if (alumnos.empty()) {
      ListasSinAlumnos(l, asigcur);
      // Without students the types stand in for them: a subject is common when every type has it.
      for (tipos2.first(); !tipos2.eof(); tipos2.next()) todos.push_back(AsignaturasDeFila(tipos2.row()));
      activos = todos;
    } else {
      ListasConAlumnos(l, alumnos, asigcur);
      for (const Alumno& a : alumnos) {
        todos.push_back(a.Asignaturas);
        if (!a.Anular) activos.push_back(a.Asignaturas);
      }
    }
    // Separar works on finished lists, so it comes after either branch has filled them.
    Separar(l.AsigAlumnosActivos, activos, l.ComunesActivos, l.NoComunesActivos);
    Separar(l.AsigAlumnos, todos, l.Comunes, l.NoComunes);
  });
  return l;
}

void EscribirTextos(const fs::path& carpetaDatos, const ListasTipos& listas, const OpcionesTextos& opciones) {
  using Textos = std::vector<std::pair<const char*, std::string>>;
  // Runs one pass over a table, asking `textos` for the values of each row and storing them by
  // field name.
  auto escribir = [&](const char* tabla, const std::function<Textos(const dbf::RowView&)>& textos) {
    dbf::Table t;
    AbrirTabla(t, carpetaDatos, tabla);
    ConTabla(t.path(), [&] {
      dbf::Table::Batch lote(t);
      for (t.first(); !t.eof(); t.next()) {
        // The values are built as separate strings before the row is opened for editing, so they
        // do not depend on the row while its fields change.
        const Textos x = textos(t.row());
        t.edit();
        for (const auto& [campo, valor] : x) t.field(campo).setString(valor);
        t.post();
      }
    });
  };
  escribir(TIPOS2, [&](const dbf::RowView& f) {
    const TextosTipo t = TextosDeTipo(f, listas, opciones);
    return Textos{{"ASIGS", t.Asigs}, {"ASIGSCOL", t.AsigsCol}, {"ASIGSCU", t.AsigsCu}, {"ASIGSCUCOL", t.AsigsCuCol}};
  });
  // The option and repeat check boxes have no effect on groups, whose prefix shows both pieces in
  // any case.
  escribir(TIPGRUP2, [&](const dbf::RowView& f) {
    const TextosGrupo t = TextosDeTipoEnGrupo(f, listas, opciones.MostrarComunes);
    return Textos{{"ASIGSDCM", t.Dcm}, {"ASIGSDCM1", t.Dcm1}, {"ASIGSDCM2", t.Dcm2}, {"ASIGSDCM3", t.Dcm3}};
  });
}

// The returned lists are the ones the texts were written with, so the caller can go on using them
// for positions.
ListasTipos ActualizarTextosTipos(const fs::path& carpetaDatos, const std::string& tnc,
                                  const OpcionesTextos& opciones) {
  ListasTipos l = CalcularListas(carpetaDatos, tnc);
  EscribirTextos(carpetaDatos, l, opciones);
  return l;
}

std::optional<Resumen> ResumenTipos(const fs::path& carpetaDatos, const ListasTipos& listas, bool mostrarComunes) {
  dbf::Table tipos2;
  AbrirTabla(tipos2, carpetaDatos, TIPOS2);
  // No types gives no summary, which differs from a summary with zero students.
  if (tipos2.isEmpty()) return std::nullopt;
  Resumen r;
  for (tipos2.first(); !tipos2.eof(); tipos2.next()) {
    const int nalum = static_cast<int>(tipos2.row().asInt("NALUM"));
    // Added once per type, before any subject is left out, so the total does not depend on the
    // common subjects.
    r.Alumnos += nalum;
    for (const std::string& s : AsignaturasDeFila(tipos2.row())) {
      if (!mostrarComunes && EnLista(listas.Comunes, s)) continue;
      auto it = std::find_if(r.Filas.begin(), r.Filas.end(), [&](const FilaResumen& f) { return f.Clave == s; });
      // insert returns a valid iterator to the new line even if the vector has moved its storage.
      // Lines stay in order of first appearance, and their hours remain 0 here.
      if (it == r.Filas.end()) it = r.Filas.insert(r.Filas.end(), FilaResumen{s, 0, 0});
      it->Alumnos += nalum;
    }
  }
  return r;
}

std::optional<Resumen> ResumenGrupos(const fs::path& carpetaDatos, const std::string& tnc, const std::string& grupo,
                                     const ListasTipos& listas, bool mostrarComunes) {
  dbf::Table tipgrup2;
  AbrirTabla(tipgrup2, carpetaDatos, TIPGRUP2);
  // The test is on the whole table: a group without types, when others have some, gets a summary
  // with zero students and no lines.
  if (tipgrup2.isEmpty()) return std::nullopt;
  const std::map<std::string, int> horas = HorasAsignaturas(carpetaDatos, tnc);
  Resumen r;
  std::set<std::string> conConexion;
  // Walking by N settles the order in which the summary lines first appear.
  tipgrup2.setTag("N");
  for (tipgrup2.first(); !tipgrup2.eof(); tipgrup2.next()) {
    const dbf::RowView f = tipgrup2.row();
    if (f.asString("TNCG") != tnc + grupo) continue;
    const int nalum = static_cast<int>(f.asInt("NALUM"));
    r.Alumnos += nalum;
    for (int k = 1; k <= NUM_ASIG; ++k) {
      const std::string s = f.asString(Campo("ASIG", k));
      if (s.empty() || (!mostrarComunes && EnLista(listas.Comunes, s))) continue;
      // Subject and division form the key, "MAT .A"; without a division it is "MAT .".
      std::string clave = Elemento(s);
      clave.pop_back();
      clave += "." + f.asString(Campo("DIV", k));
      const int h = Horas(horas, s);
      auto it = std::find_if(r.Filas.begin(), r.Filas.end(), [&](const FilaResumen& x) { return x.Clave == clave; });
      if (it == r.Filas.end())
        r.Filas.push_back({clave, nalum, h});
      else
        it->Alumnos += nalum;
      // Hours belong to a class, not to a type: two types with "MAT .A" and the same connection
      // add its hours once. The same division under another connection adds them again.
      if (conConexion.insert(clave + "." + f.asString(Campo("CON", k))).second) r.Horas += h;
    }
  }
  // Last step, since it takes back hours added above; it depends on the rows RecontarConex left in
  // conex.dbf.
  r.Horas += CorreccionConexiones(carpetaDatos, tnc, grupo, horas);
  return r;
}

void RecontarConex(const fs::path& carpetaDatos, const std::string& tnc) {
  // Removes the old rows first, or each rebuild would add a second set. It runs before this
  // function opens conex, so that cursor does not stand in the way of packing the file.
  BorrarConexionesCurso(carpetaDatos, tnc);
  dbf::Table tipgrup2, conex;
  AbrirTabla(tipgrup2, carpetaDatos, TIPGRUP2);
  AbrirTabla(conex, carpetaDatos, CONEX);
  ConTabla(conex.path(), [&] {
    dbf::Table::Batch loteConex(conex), loteTipos(tipgrup2);
    for (tipgrup2.first(); !tipgrup2.eof(); tipgrup2.next()) {
      for (int k = 1; k <= NUM_ASIG; ++k) {
        const dbf::RowView f = tipgrup2.row();
        const std::string asig = f.asString(Campo("ASIG", k));
        if (asig.empty()) continue;
        // Trimming makes " 1" and "1" the same connection, with a single TNCCON key.
        const std::string con(text::trim(f.asString(Campo("CON", k))));
        const std::string div(text::trim(f.asString(Campo("DIV", k))));
        if (con.empty() && div.empty()) continue;
        const int nalum = static_cast<int>(f.asInt("NALUM"));
        const std::string grupo = f.asString("GRUPO");
        conex.append();
        // The course comes from the parameter and not from the row, so tipgrup2 must hold rows of
        // this course alone, as CargarTiposYGrupos leaves it.
        conex.field("TNC").setString(tnc);
        conex.field("TNCCON").setString(tnc + con);
        conex.field("CON").setString(con);
        conex.field("GRUPO").setString(grupo);
        conex.field("ASIGDIV").setString(text::trim(Elemento(asig).substr(0, 4) + "." + div));
        conex.field("NALUM1").setInt(nalum);
        conex.field("NALUM2").setInt(nalum);
        conex.post();
        // The row is posted once per connected or divided slot, so that the working row has the
        // same connection text as its conex row.
        tipgrup2.edit();
        tipgrup2.field(Campo("CON", k)).setString(con);
        tipgrup2.post();
      }
    }
  });
}

}  // namespace vardes::grupos
