/*
 * Checks an organizer data folder by recounting its tables independently and comparing the
 * results, giving one line of text per fault. For each row of the courses table a Curso object is
 * built: Leer first gathers the tallies from the student, type and subject tables, then the other
 * checks compare those tallies with each other, with the working copies and with the limits.
 * Counts handed out by one call come back as `Antes` in the next, which is how a check tells
 * growth from what was there before. Colocaciones takes a snapshot of the students' places, and
 * Movidos and ConexionesCambiadas compare two snapshots.
 */
#include "tests/organizer/apoyo/integridad_organizador.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "organizer/colocar_alumnos.h"
#include "organizer/cursos_alumnos.h"
#include "organizer/tablas.h"
#include "organizer/textos_tipos.h"
#include "organizer/tipos.h"
#include "platform/text.h"

namespace vardes::grupos::prueba {

namespace {

// The kind of a student or a row: option (blanks trimmed), repeater flag, subject set.
std::string Clase(const dbf::RowView& f) {
  // Rows of alum, tipos and tipgrup all pass through this same key, so their counts can be matched
  // by plain map lookup.
  return ClaveTipo(text::trim(f.asString("OPCION")), f.asBool("REPITE"), AsignaturasDeFila(f));
}

// The kind as the messages name it: "opción A, no repite: LEN MAT FRA" (UTF-8).
std::string NombreClase(const dbf::RowView& f) {
  std::string n = "opción " + text::cp1252ToUtf8(text::trim(f.asString("OPCION"))) +
                  (f.asBool("REPITE") ? ", repite:" : ", no repite:");
  for (const std::string& a : AsignaturasDeFila(f)) n += " " + text::cp1252ToUtf8(a);
  return n;
}

// Integer division rounded up: 100 students in 30s give (100 + 29) / 30 = 4. A divisor of zero or
// less gives 0, so a course without groups adds nothing to a maximum instead of dividing by zero.
int Arriba(int a, int b) {
  return b > 0 ? (a + b - 1) / b : 0;
}

// The rows of a table of one course, every field as text.
std::vector<std::map<std::string, std::string>> FilasCurso(const fs::path& carpeta, const char* tabla,
                                                           const std::string& tnc,
                                                           const std::vector<std::string>& campos) {
  // Copias compares two of these lists with !=, which depends on row order, so both tables are
  // read by the tag N. Without it, equal rows stored in another order would count as a difference.
  dbf::Table t;
  AbrirTabla(t, carpeta, tabla);
  t.setTag("N");
  FiltrarCurso(t, tnc);
  std::vector<std::map<std::string, std::string>> filas;
  for (t.first(); !t.eof(); t.next()) {
    auto& f = filas.emplace_back();
    for (const std::string& c : campos) f[c] = t.row().asString(c);
  }
  return filas;
}

// The fields in which a working copy must equal its stored rows. Types carry only their subjects;
// types in groups add the group fields and, per slot, the division and the connection.
std::vector<std::string> CamposDe(bool enGrupo) {
  std::vector<std::string> c = {"N", "NALUM", "TNC", "OPCION", "REPITE"};
  if (enGrupo)
    for (const char* x : {"TNCG", "GRUPO"}) c.push_back(x);
  for (const char* p : {"ASIG", "DIV", "CON"}) {
    if (!enGrupo && std::string(p) != "ASIG") continue;
    for (int k = 1; k <= NUM_ASIG; ++k) c.push_back(Campo(p, k));
  }
  return c;
}

// The check of one course. It keeps references to the folder, the options and the fault list, so
// it must not outlive them; ComprobarIntegridad uses it as a temporary. The tallies start empty
// and Leer adds to them, so an object serves for one Comprobar.
class Curso {
 public:
  Curso(const fs::path& carpeta, const std::string& tnc, const dbf::RowView& fila, const OpcionesIntegridad& o,
        std::vector<std::string>& fallos)
      : carpeta_(carpeta), tnc_(tnc), o_(o), fallos_(fallos) {
    letras_ = o.Letras ? *o.Letras : NumeracionDelCurso(carpeta, tnc);
    nombre_ = text::cp1252ToUtf8(tnc);
    grupos_ = static_cast<int>(fila.asInt("NGRUP"));
    maxalum_ = static_cast<int>(fila.asInt("MAXALUM"));
    // Stored from position 0, so the maximum of group number g is nmaxal_[g - 1]; Maximos reads it
    // with the zero-based index of the group.
    for (int g = 1; g <= NUM_GRUPOS_MAX; ++g) nmaxal_.push_back(static_cast<int>(fila.asInt(Campo("NMAXAL", g))));
  }

  // Leer must run first, since the other checks only read what it tallied. The caller's counts are
  // filled before the early return, so a course without types still hands over its counts for the
  // next step.
  void Comprobar(CuentasCurso* cuentas) {
    Leer();
    cuentas_ = cuentas;
    // The full groups start empty here and are added by Maximos through cuentas_, so they are
    // known only when that check runs. The values follow the field order of CuentasCurso.
    if (cuentas) *cuentas = {porGrupo_, porDivision_, sinDivision_, {}, Tecleados()};
    // A course absent from `Antes` leaves antes_ null, and then the Crece functions answer true:
    // whatever it holds counts as added by this step.
    if (o_.Antes) {
      const auto it = o_.Antes->find(tnc_);
      if (it != o_.Antes->end()) antes_ = &it->second;
    }
    // Without a row in tipos or tipgrup the organizer has counted nothing for the course, so there
    // is nothing to hold its students against.
    if (tipos_ + enGrupos_ == 0) return;
    Cuentas();
    if (hayFilasEnGrupo_) Colocados();
    Copias();
    if (hayFilasEnGrupo_) {
      Clases();
      UnaClasePorConexion();
      LetrasDeTipGrup();
    }
    if (o_.Numeros && hayFilasEnGrupo_ && !o_.SinNumeros.count(tnc_)) Numeros();
    if (o_.Maximos && hayFilasEnGrupo_ && !o_.SinMaximos.count(tnc_)) Maximos();
  }

 private:
  void Fallo(const std::string& que) { fallos_.push_back(nombre_ + ": " + que); }

  // The course's numbers that set its groups' maxima as the school typed them.
  std::vector<int> Tecleados() const {
    // Maximos compares this list whole with the one from before the step, so the order of the
    // numbers must stay the same between calls.
    std::vector<int> v = {grupos_, maxalum_};
    v.insert(v.end(), nmaxal_.begin(), nmaxal_.end());
    return v;
  }

  // Whether the step added students to a group or division (every one, without counts before it).
  bool Crece(const std::string& grupo, int n) const {
    // Growth is strict, and a group missing before counts as 0: from 31 to 31 or to 30 is no
    // growth, from none to 1 is.
    if (!antes_) return true;
    const auto it = antes_->Grupos.find(grupo);
    return n > (it == antes_->Grupos.end() ? 0 : it->second);
  }
  bool Crece(const std::pair<std::string, std::string>& division, int n) const {
    if (!antes_) return true;
    const auto it = antes_->Divisiones.find(division);
    return n > (it == antes_->Divisiones.end() ? 0 : it->second);
  }
  // Whether the step added students to a group's class of a subject without a division.
  bool CreceSinDivision(const std::pair<std::string, std::string>& grupoAsig, int n) const {
    // Has its own name because its key (group, subject) has the same type as the (subject,
    // division) key of Crece; an overload could not tell them apart.
    if (!antes_) return true;
    const auto it = antes_->SinDivision.find(grupoAsig);
    return n > (it == antes_->SinDivision.end() ? 0 : it->second);
  }

  // Fills the tallies in one reading of each table, and reports the faults visible in tipgrup.dbf
  // alone: a row without a group, two subjects of a row in one connection, a class in several
  // connections.
  void Leer() {
    dbf::Table alum, tipos, tipgrup, asigcur;
    AbrirTabla(alum, carpeta_, ALUM);
    FiltrarCurso(alum, tnc_);
    for (alum.first(); !alum.eof(); alum.next()) {
      const dbf::RowView a = alum.row();
      // An annulled student is left out of the counts. One still holding a group or a division in
      // some slot is remembered by name, for Colocados to report.
      if (a.asBool("ANULAR")) {
        anulados_.push_back(a.asString("NOMBRE"));
        bool colocado = !a.asString("GRUPO").empty();
        for (int k = 1; k <= NUM_ASIG; ++k) colocado = colocado || !a.asString(Campo("DIV", k)).empty();
        if (colocado) anuladosColocados_.push_back(text::cp1252ToUtf8(a.asString("NOMBRE")));
        continue;
      }
      ++activos_[Clase(a)];
      nombres_.emplace(Clase(a), NombreClase(a));
      const std::string grupo = a.asString("GRUPO");
      // A student without a group counts for the types window, not for a division, even if a
      // division letter is left in the row.
      if (grupo.empty()) {
        ++sinGrupo_;
        continue;
      }
      ++porGrupo_[grupo];
      for (int k = 1; k <= NUM_ASIG; ++k)
        if (const std::string d = a.asString(Campo("DIV", k)); !d.empty())
          ++porDivision_[{a.asString(Campo("ASIG", k)), d}];
    }
    // Counts students per subject whether or not they have a group, unlike porDivision_: Maximos
    // shares out the demand of the whole course among the divisions.
    for (alum.first(); !alum.eof(); alum.next())
      if (!alum.row().asBool("ANULAR"))
        for (const std::string& s : AsignaturasDeFila(alum.row())) ++porAsignatura_[s];
    AbrirTabla(tipos, carpeta_, TIPOS);
    FiltrarCurso(tipos, tnc_);
    for (tipos.first(); !tipos.eof(); tipos.next()) {
      // Added, not assigned: several rows may be of one kind, and its types and types in groups go
      // to the same total. A kind with 12 ungrouped and 18 placed students must reach 30 in
      // activos_.
      contados_[Clase(tipos.row())] += static_cast<int>(tipos.row().asInt("NALUM"));
      nombres_.emplace(Clase(tipos.row()), NombreClase(tipos.row()));
      ++tipos_;
    }
    AbrirTabla(tipgrup, carpeta_, TIPGRUP);
    FiltrarCurso(tipgrup, tnc_);
    for (tipgrup.first(); !tipgrup.eof(); tipgrup.next()) {
      const dbf::RowView f = tipgrup.row();
      const int nalum = static_cast<int>(f.asInt("NALUM"));
      contados_[Clase(f)] += nalum;
      nombres_.emplace(Clase(f), NombreClase(f));
      ++enGrupos_;
      hayFilasEnGrupo_ = true;
      const std::string grupo = f.asString("GRUPO");
      if (grupo.empty()) Fallo("un tipo en grupo (N " + f.asString("N") + ") no tiene grupo");
      std::map<std::string, std::string> conexiones;  // connection -> subject
      for (int k = 1; k <= NUM_ASIG; ++k) {
        const std::string asig = f.asString(Campo("ASIG", k)), con = f.asString(Campo("CON", k));
        if (asig.empty() || con.empty()) continue;
        // emplace keeps the first subject seen in a connection; when it refuses the second, `it`
        // still points to the first, so the message can name both. Slots without a connection
        // cannot clash.
        const auto [it, nueva] = conexiones.emplace(con, asig);
        if (!nueva)
          Fallo("el tipo en grupo N " + f.asString("N") + " del grupo " + text::cp1252ToUtf8(grupo) + " tiene " +
                text::cp1252ToUtf8(it->second) + " y " + text::cp1252ToUtf8(asig) + " en la conexión " +
                text::cp1252ToUtf8(con) + ": sus alumnos irían a dos clases a la vez");
      }
      // Only the key matters. It lets Copias also look at a group that tipgrup.dbf fills but in
      // which alum.dbf has nobody.
      if (nalum > 0) grupoFila_.emplace(grupo, 0);
      // Letters are kept exactly as stored, even from rows without students, because
      // LetrasDeTipGrup checks the written form itself.
      for (int k = 1; k <= NUM_ASIG; ++k)
        if (const std::string asig = f.asString(Campo("ASIG", k)); !asig.empty())
          letrasTipGrup_.push_back(
              {f.asString("N"), grupo, asig, f.asString(Campo("DIV", k)), f.asString(Campo("CON", k))});
      // From here only rows with students count: a row of 0 students makes no class and puts
      // nobody in a connection.
      for (int k = 1; k <= NUM_ASIG && nalum > 0; ++k)
        if (const std::string asig = f.asString(Campo("ASIG", k)); !asig.empty()) {
          const std::string con(text::trim(f.asString(Campo("CON", k))));
          const std::string div = f.asString(Campo("DIV", k));
          // A blank connection goes into the set too, so a class that has connection b in one row
          // and none in another has two entries and is reported below, the blank one as "ninguna".
          conexionesDeClase_[{grupo, asig, div}].insert(con);
          // A subject with neither connection nor division adds nothing to the panel's totals; one
          // with a division but no connection is counted under the blank connection.
          if (!con.empty() || !text::trim(div).empty()) alumnosConexion_[con] += nalum;
          if (div.empty())
            sinDivision_[{grupo, asig}] += nalum;
          else
            divisionesUsadas_[asig].insert(div);
        }
    }
    // Runs after the whole table is read, since the rows of one class may lie far apart: several
    // types of a group can share a class.
    for (const auto& [clase, conexiones] : conexionesDeClase_)
      if (conexiones.size() > 1) {
        std::string lista;
        for (const std::string& c : conexiones) lista += (lista.empty() ? "" : ", ") + (c.empty() ? "ninguna" : c);
        const auto& [grupo, asig, div] = clase;
        Fallo("la clase " + text::cp1252ToUtf8(asig) + "." + text::cp1252ToUtf8(div) + " del grupo " +
              text::cp1252ToUtf8(grupo) + " está en varias conexiones: " + text::cp1252ToUtf8(lista));
      }
    AbrirTabla(asigcur, carpeta_, ASIGCUR);
    FiltrarCurso(asigcur, tnc_);
    for (asigcur.first(); !asigcur.eof(); asigcur.next()) {
      const dbf::RowView f = asigcur.row();
      int ndiv = static_cast<int>(f.asInt("NDIV"));
      // An NDIV below 1 means one division per group: with 4 groups, an NDIV of 0 is read as 4.
      if (ndiv < 1) ndiv = grupos_;
      divisiones_[f.asString("ASIG")] = ndiv;
      maximoAsig_[f.asString("ASIG")] = static_cast<int>(f.asInt("MAXALUM"));
      // Only subjects of TIPO 1 with CUENTA set are held to the class count in Clases.
      if (f.asInt("TIPO") == 1 && f.asBool("CUENTA")) optativas_.insert(f.asString("ASIG"));
    }
  }

  // Every placed student has a class of each optional subject he takes: the
  // subject's classes (its lettered divisions, and each group's class without
  // a division) are no more than its divisions; past them, a group's class
  // without a division is a class the organizer never gave (a transfer into
  // a group that had none of it), a fault when the step put students there.
  void Clases() {
    std::map<std::string, std::vector<std::pair<std::string, int>>> sinLetra;  // subject -> (group, students)
    // Turns the (group, subject) keys round to list, per subject, the groups that have a class
    // without a division.
    for (const auto& [clave, n] : sinDivision_) sinLetra[clave.second].emplace_back(clave.first, n);
    for (const auto& [asig, grupos] : sinLetra) {
      if (!optativas_.count(asig) || !divisiones_.count(asig)) continue;
      const int divisiones = divisiones_[asig];
      const std::set<std::string>& letras = divisionesUsadas_[asig];
      // Lettered divisions count once for the whole course, however many groups share them, while
      // each group without a letter is a class of its own. With 3 divisions, letters a and b in
      // use and 2 groups without a letter, 2 + 2 = 4 exceeds 3.
      const int clases = static_cast<int>(letras.size() + grupos.size());
      if (clases <= divisiones) continue;
      // A transfer that left students so names them ("... sin división en FRA").
      const bool nombrada =
          o_.Avisos && o_.Avisos->find("sin división en") != std::string::npos &&
          o_.Avisos->find(text::cp1252ToUtf8(asig), o_.Avisos->find("sin división en")) != std::string::npos;
      // Once there are too many classes, the groups whose class without a division grew in this
      // step are reported, unless the step's messages have the subject's name somewhere after the
      // first "sin división en".
      for (const auto& [grupo, n] : grupos)
        if (CreceSinDivision({grupo, asig}, n) && !nombrada)
          Fallo(std::to_string(n) + " alumnos del grupo " + text::cp1252ToUtf8(grupo) + " no tienen clase de " +
                text::cp1252ToUtf8(asig) + ": la asignatura tiene " + std::to_string(divisiones) +
                " divisiones, y sus clases son " + std::to_string(letras.size()) + " con división y las de " +
                std::to_string(grupos.size()) + " grupos sin ella");
    }
  }

  // No student goes to two classes of one connection (a student attends one class at a time).
  void UnaClasePorConexion() {
    // Looks from the student's side: the subjects and divisions come from alum.dbf, and only their
    // connections from the tipgrup.dbf tally. Leer's own check compares subjects within one type
    // row instead.
    dbf::Table alum;
    AbrirTabla(alum, carpeta_, ALUM);
    FiltrarCurso(alum, tnc_);
    for (alum.first(); !alum.eof(); alum.next()) {
      const dbf::RowView a = alum.row();
      const std::string grupo = a.asString("GRUPO");
      if (a.asBool("ANULAR") || grupo.empty()) continue;
      std::map<std::string, std::string> suyas;  // connection -> subject
      for (int k = 1; k <= NUM_ASIG; ++k) {
        const std::string asig = a.asString(Campo("ASIG", k));
        if (asig.empty()) continue;
        const auto it = conexionesDeClase_.find({grupo, asig, a.asString(Campo("DIV", k))});
        // A class that no tipgrup.dbf row with students has gives no connection to compare;
        // Colocados is the check that covers students who are not where the types put them.
        if (it == conexionesDeClase_.end()) continue;
        for (const std::string& con : it->second) {
          if (con.empty()) continue;
          const auto [otra, nueva] = suyas.emplace(con, asig);
          // The same subject met again in a connection is no clash; two different subjects are.
          if (!nueva && otra->second != asig) {
            Fallo(text::cp1252ToUtf8(a.asString("NOMBRE")) + " va a dos clases de la conexión " +
                  text::cp1252ToUtf8(con) + ": " + text::cp1252ToUtf8(otra->second) + " y " + text::cp1252ToUtf8(asig));
            // One student is enough to show the fault, so the course gets at most one such line
            // and not one per classmate.
            return;
          }
        }
      }
    }
  }

  // Every division and connection of tipgrup.dbf is one the numbering writes,
  // a division of a subject the course has, within its divisions when the
  // step put students there (a number lowered leaves those placed before).
  void LetrasDeTipGrup() {
    for (const LetrasFila& l : letrasTipGrup_) {
      const std::string fila = "el tipo en grupo N " + l.N + " del grupo " + text::cp1252ToUtf8(l.Grupo);
      if (!l.Con.empty()) {
        // The letter is read to an index and written back, and must come out the same. This
        // catches text the numbering cannot read and also text it reads but would write
        // differently.
        const int c = LeerLetra(l.Con, letras_.Conexiones);
        if (c < 0 || EscribirLetra(c, letras_.Conexiones) != l.Con)
          Fallo(fila + " tiene " + text::cp1252ToUtf8(l.Asig) + " en la conexión «" + text::cp1252ToUtf8(l.Con) +
                "», que la numeración del curso no escribe");
      }
      if (l.Div.empty()) continue;
      const auto it = divisiones_.find(l.Asig);
      if (it == divisiones_.end()) {
        // With asigcur.dbf made empty there is no subject to number the divisions by, so they are
        // let pass, but only while the course has no subjects at all.
        if (o_.SinAsigcur && divisiones_.empty()) continue;
        Fallo(fila + " tiene la división " + text::cp1252ToUtf8(l.Div) + " de " + text::cp1252ToUtf8(l.Asig) +
              ", que el curso no tiene");
        continue;
      }
      const int d = LeerLetra(l.Div, letras_.Divisiones);
      const std::pair<std::string, std::string> clave{l.Asig, l.Div};
      // Students of the division in the whole course, taken from alum.dbf and not from this row,
      // since several groups may share it.
      const int n = porDivision_.count(clave) ? porDivision_.at(clave) : 0;
      // Indexes start at 0, so a subject with 3 divisions has 0 to 2. A badly written letter is a
      // fault at once; index 3 is one only if the division has students and grew in this step.
      if (d < 0 || EscribirLetra(d, letras_.Divisiones) != l.Div || (d >= it->second && n > 0 && Crece(clave, n)))
        Fallo(fila + " tiene la división «" + text::cp1252ToUtf8(l.Div) + "» de " + text::cp1252ToUtf8(l.Asig) +
              ", que tiene " + std::to_string(it->second) + " divisiones");
    }
  }

  // Each active student counted once, in a type or a type in group of its kind.
  void Cuentas() {
    // Goes over the kinds of both sides, so a kind that only the types have, or only the students
    // have, is compared with 0 instead of being missed.
    std::set<std::string> clases;
    for (const auto& [c, n] : activos_) clases.insert(c);
    for (const auto& [c, n] : contados_) clases.insert(c);
    for (const std::string& c : clases) {
      const int a = activos_.count(c) ? activos_.at(c) : 0, n = contados_.count(c) ? contados_.at(c) : 0;
      if (a != n)
        Fallo("los tipos cuentan " + std::to_string(n) + " alumnos de " + nombres_[c] + ", y el curso tiene " +
              std::to_string(a) + " sin anular");
    }
  }

  // Called only when the course has types in groups, as these are what the students' places are
  // checked against.
  void Colocados() {
    if (!anuladosColocados_.empty())
      Fallo(std::to_string(anuladosColocados_.size()) + " alumnos anulados tienen grupo o división, como " +
            anuladosColocados_.front());
    if (const int n = AlumnosSinConcordar(carpeta_, tnc_); n > 0)
      Fallo(std::to_string(n) + " alumnos no están donde los ponen los tipos en grupos");
  }

  // The working copies of the course they hold are its stored rows, and the window's counts its students'.
  void Copias() {
    dbf::Table tipos2;
    AbrirTabla(tipos2, carpeta_, TIPOS2);
    tipos2.first();
    // The first row's TNC tells which course the copies hold. Either table is enough, because a
    // course may have only types or only types in groups and leave the other copy empty.
    bool copiaDelCurso = !tipos2.eof() && tipos2.row().asString("TNC") == tnc_;
    dbf::Table tipgrup2;
    AbrirTabla(tipgrup2, carpeta_, TIPGRUP2);
    tipgrup2.first();
    copiaDelCurso = copiaDelCurso || (!tipgrup2.eof() && tipgrup2.row().asString("TNC") == tnc_);
    // When the copies do not hold this course, the comparisons of the windows below are skipped as
    // well.
    if (!copiaDelCurso) return;
    for (const bool enGrupo : {false, true}) {
      const char* almacen = enGrupo ? TIPGRUP : TIPOS;
      const char* copia = enGrupo ? TIPGRUP2 : TIPOS2;
      if (FilasCurso(carpeta_, almacen, tnc_, CamposDe(enGrupo)) !=
          FilasCurso(carpeta_, copia, tnc_, CamposDe(enGrupo)))
        Fallo(std::string(copia) + " no tiene las filas del curso de " + almacen);
    }
    const ListasTipos sinListas;
    // False only when tipgrup.dbf was made empty and this course has no rows in it. Its students
    // then keep groups in alum.dbf that the windows do not count, so those comparisons would give
    // false faults.
    const bool contarGrupos = hayFilasEnGrupo_ || !o_.SinTipgrup;
    // No summary is taken as 0 students, which agrees only with a course where nobody is left
    // without a group.
    const std::optional<Resumen> tipos = ResumenTipos(carpeta_, sinListas, true);
    if (contarGrupos && (tipos ? tipos->Alumnos : 0) != sinGrupo_ && (tipos || sinGrupo_ > 0))
      Fallo("la lista de tipos cuenta " + std::to_string(tipos ? tipos->Alumnos : 0) + " alumnos sin grupo y hay " +
            std::to_string(sinGrupo_));
    // The connections panel: conex.dbf has the course's connections as tipgrup.dbf has them.
    std::map<std::string, int> panel;
    dbf::Table conex;
    AbrirTabla(conex, carpeta_, CONEX);
    FiltrarCurso(conex, tnc_);
    for (conex.first(); !conex.eof(); conex.next())
      panel[std::string(text::trim(conex.row().asString("CON")))] += static_cast<int>(conex.row().asInt("NALUM1"));
    // Maps are equal only with the same keys, so a connection shown with 0 students and absent
    // from the types in groups is a difference too.
    if (panel != alumnosConexion_) {
      std::string que;
      for (const auto* m : {&panel, &alumnosConexion_}) {
        que += que.empty() ? "el panel de conexiones muestra" : ", y los tipos en grupos tienen";
        for (const auto& [c, n] : *m) que += " " + text::cp1252ToUtf8(c.empty() ? "-" : c) + " " + std::to_string(n);
      }
      Fallo(que);
    }
    // Groups from both tables are compared, so one that has students only in alum.dbf, or only in
    // tipgrup.dbf, is not passed over.
    std::set<std::string> grupos;
    for (const auto& [g, n] : porGrupo_) grupos.insert(g);
    for (const auto& [g, n] : grupoFila_) grupos.insert(g);
    if (!contarGrupos) grupos.clear();
    for (const std::string& g : grupos) {
      const std::optional<Resumen> r = ResumenGrupos(carpeta_, tnc_, g, sinListas, true);
      const int ventana = r ? r->Alumnos : 0, alumnos = porGrupo_.count(g) ? porGrupo_.at(g) : 0;
      if (ventana != alumnos)
        Fallo("el resumen del grupo " + text::cp1252ToUtf8(g) + " cuenta " + std::to_string(ventana) +
              " alumnos y el grupo tiene " + std::to_string(alumnos));
    }
  }

  // A group outside the course's number is a fault whether or not it grew, while a division past
  // its subject's number needs growth. With 4 groups the valid indexes are 0 to 3, and the name
  // must come out the same when written back.
  void Numeros() {
    for (const auto& [g, n] : porGrupo_) {
      const int i = IndiceGrupo(g, letras_.Grupos);
      if (i < 0 || i >= grupos_ || NombreGrupo(i, letras_.Grupos) != g)
        Fallo(std::to_string(n) + " alumnos están en el grupo " + text::cp1252ToUtf8(g) + ", que no es de los " +
              std::to_string(grupos_) + " del curso");
    }
    for (const auto& [clave, n] : porDivision_) {
      const auto& [asig, div] = clave;
      const auto it = divisiones_.find(asig);
      // A division of a subject the course lacks has no number to be held to here; LetrasDeTipGrup
      // deals with those in tipgrup.dbf.
      if (it == divisiones_.end()) continue;
      const int d = LeerLetra(div, letras_.Divisiones);
      if ((d < 0 || d >= it->second || EscribirLetra(d, letras_.Divisiones) != div) && Crece(clave, n))
        Fallo(std::to_string(n) + " alumnos están en la división " + text::cp1252ToUtf8(div) + " de " +
              text::cp1252ToUtf8(asig) + ", que tiene " + std::to_string(it->second) + " divisiones");
    }
  }

  // The organizer's limits: MAXALUM raised to the students per group or
  // division, a group's own maximum when set and smaller.
  void Maximos() {
    int total = 0;
    for (const auto& [c, n] : activos_) total += n;
    // With MAXALUM 25, 110 active students and 4 groups, the share is 28 and the limit becomes 28,
    // since 25 per group could not hold them all.
    const int porGrupo = std::max(maxalum_, Arriba(total, grupos_));
    for (const auto& [g, n] : porGrupo_) {
      const int i = IndiceGrupo(g, letras_.Grupos);
      // Zero stands for no maximum of its own, also for a group name that cannot be read or lies
      // past the stored maxima.
      const int propio = i >= 0 && i < NUM_GRUPOS_MAX ? nmaxal_[static_cast<std::size_t>(i)] : 0;
      // A group's own maximum only lowers the limit: under a limit of 28, an own 20 gives 20, and
      // an own 35 is ignored.
      const int limite = propio > 0 && propio < porGrupo ? propio : porGrupo;
      if (n <= limite) continue;
      // Recorded for any group over its limit, reported or not, so that the next step can tell a
      // group that was already full from one it has just put over.
      if (cuentas_) cuentas_->Llenos.insert(g);
      if (Crece(g, n)) {
        Fallo("el grupo " + text::cp1252ToUtf8(g) + " tiene " + std::to_string(n) + " alumnos, más de " +
              std::to_string(limite));
        // Growth past the limit is already reported, so the test below, on whether the step named
        // the group, is not made as well.
        continue;
      }
      // A maximum the school typed (not the organizer's share of the
      // students per group) that the group passes is named by the step that
      // left it so.
      const bool tecleado = (propio > 0 && propio < porGrupo) || maxalum_ >= Arriba(total, grupos_);
      // Only a step that changed those numbers (or a run) puts a group newly
      // over them: fewer active students (annulled, deleted) lower only the
      // organizer's share, and the next run names the group.
      const bool yaLleno = antes_ && (antes_->Llenos.count(g) || antes_->Tecleados == Tecleados());
      const bool nombrado =
          o_.Avisos && o_.Avisos->find("grupo " + text::cp1252ToUtf8(g) + " tiene") != std::string::npos;
      // Applies to a group that is over without growing. In the course of a run it must be named
      // even if it was over before; elsewhere only when newly over. A limit that comes just from
      // the share, as 28 over a MAXALUM of 25, needs no naming.
      if (tecleado && (o_.NombrarLlenos == tnc_ || !yaLleno) && !nombrado)
        Fallo("el grupo " + text::cp1252ToUtf8(g) + " tiene " + std::to_string(n) + " alumnos, más de los " +
              std::to_string(limite) + " del curso, y el paso no lo dice");
    }
    for (const auto& [clave, n] : porDivision_) {
      const auto& [asig, div] = clave;
      if (!divisiones_.count(asig)) continue;
      // A MAXALUM below 1 counts as 1000. Otherwise the limit is raised to the share: a maximum of
      // 24 with 80 students in 3 divisions becomes 27.
      int maximo = maximoAsig_[asig] < 1 ? 1000 : maximoAsig_[asig];
      maximo = std::max(maximo, Arriba(porAsignatura_[asig], divisiones_[asig]));
      if (n > maximo && Crece(clave, n))
        Fallo("la división " + text::cp1252ToUtf8(div) + " de " + text::cp1252ToUtf8(asig) + " tiene " +
              std::to_string(n) + " alumnos, más de " + std::to_string(maximo));
    }
  }

  const fs::path& carpeta_;
  // tnc_ stays as the table stores it, for filters and lookups; nombre_ is the same text in UTF-8,
  // for messages only.
  std::string tnc_, nombre_;
  const OpcionesIntegridad& o_;
  Numeracion letras_;
  std::vector<std::string>& fallos_;
  int grupos_ = 0, maxalum_ = 0;
  std::vector<int> nmaxal_;
  // activos_ (students) and contados_ (types) are keyed by kind, porGrupo_ and grupoFila_ by
  // group, porAsignatura_ by subject.
  std::map<std::string, int> activos_, contados_, porGrupo_, porAsignatura_, grupoFila_;
  std::map<std::string, std::string> nombres_;  // of each kind
  // (subject, division) -> students, over the groups of the course that share the division.
  std::map<std::pair<std::string, std::string>, int> porDivision_;
  // (group, subject, division) -> its connections, blank included; more than one entry is a fault.
  std::map<std::tuple<std::string, std::string, std::string>, std::set<std::string>> conexionesDeClase_;
  std::map<std::string, int> alumnosConexion_;  // students of each connection's classes, as the panel counts them
  std::map<std::string, int> divisiones_, maximoAsig_;
  std::vector<std::string> anulados_, anuladosColocados_;
  int sinGrupo_ = 0, tipos_ = 0, enGrupos_ = 0;
  bool hayFilasEnGrupo_ = false;
  // Null when there are no counts from before the step; points into the caller's map.
  const CuentasCurso* antes_ = nullptr;
  CuentasCurso* cuentas_ = nullptr;
  std::map<std::pair<std::string, std::string>, int> sinDivision_;  // (group, subject) -> students
  std::map<std::string, std::set<std::string>> divisionesUsadas_;   // subject -> division letters with students
  std::set<std::string> optativas_;                                 // optional subjects that count
  struct LetrasFila {
    std::string N, Grupo, Asig, Div, Con;
  };
  std::vector<LetrasFila> letrasTipGrup_;
};

// A row of a table nobody typed anything into: every field blank, zero or
// false but those the grids' new-row rules fill (N, TNC, TIPO, MOSTRAR).
bool FilaVacia(const dbf::Table& t, const dbf::RowView& f) {
  // Fields that say nothing about whether someone typed in the row. Names are compared in
  // capitals, so the set must be written in capitals.
  static const std::set<std::string> reglas = {"N", "TNC", "TIPO", "MOSTRAR", "ID"};
  for (int i = 0; i < t.fieldCount(); ++i) {
    const dbf::FieldInfo& c = t.fieldInfo(i);
    // A null field counts as blank, the same as an empty text, a zero or a false.
    if (reglas.count(dbf::upperAscii(c.name)) || f.isNull(i)) continue;
    if (c.type == dbf::FieldType::Logical) {
      if (f.asBool(i)) return false;
    } else if (c.type == dbf::FieldType::Numeric) {
      if (f.asDouble(i) != 0) return false;
    } else if (!text::trim(f.asString(i)).empty()) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Faults come course by course in table order, then those of the empty rows. `cuentas` is cleared
// first, so it never mixes two checks, and gets an entry for each course, even one without types.
std::vector<std::string> ComprobarIntegridad(const fs::path& carpetaDatos, const OpcionesIntegridad& o,
                                             std::map<std::string, CuentasCurso>* cuentas) {
  std::vector<std::string> fallos;
  if (cuentas) cuentas->clear();
  dbf::Table cursos;
  AbrirTabla(cursos, carpetaDatos, CURSOS);
  for (cursos.first(); !cursos.eof(); cursos.next()) {
    const std::string tnc = cursos.row().asString("TNC");
    Curso(carpetaDatos, tnc, cursos.row(), o, fallos).Comprobar(cuentas ? &(*cuentas)[tnc] : nullptr);
  }
  // No table the grids type into keeps a row that nobody typed (the types
  // are made by the organizer: a type of students without subjects, all
  // placed, has nothing but its number).
  for (const char* tabla : {NOMASG, CURSOS, PROF, AULAS, ASIGCUR, ALUM}) {
    dbf::Table t;
    AbrirTabla(t, carpetaDatos, tabla);
    int vacias = 0;
    std::string n;
    // The count goes up only on an empty row, and only the first one finds it at 0, so `n` keeps
    // the N of that row.
    for (t.first(); !t.eof(); t.next())
      if (FilaVacia(t, t.row()) && vacias++ == 0) n = t.row().asString("N");
    if (vacias > 0)
      fallos.push_back(std::string(tabla) + " tiene " + std::to_string(vacias) + " filas vacías (la primera, N " + n +
                       ")");
  }
  return fallos;
}

// Two passes: the connections of each class are gathered from tipgrup.dbf, then each student's
// slots in alum.dbf are looked up among them. Annulled students are included, with their flag, so
// a comparison can tell them from deleted ones.
std::vector<std::pair<std::string, Colocacion>> Colocaciones(const fs::path& carpetaDatos, const std::string& tnc) {
  // The connection letters of each class (group, subject, division) of the course.
  std::map<std::tuple<std::string, std::string, std::string>, std::set<std::string>> conexiones;
  {
    dbf::Table tipgrup;
    AbrirTabla(tipgrup, carpetaDatos, TIPGRUP);
    FiltrarCurso(tipgrup, tnc);
    for (tipgrup.first(); !tipgrup.eof(); tipgrup.next()) {
      const dbf::RowView f = tipgrup.row();
      // A row without students gives no class, so a student whose class appears only in such rows
      // gets "?".
      if (f.asInt("NALUM") <= 0) continue;
      for (int k = 1; k <= NUM_ASIG; ++k)
        if (const std::string asig = f.asString(Campo("ASIG", k)); !asig.empty())
          conexiones[{f.asString("GRUPO"), asig, f.asString(Campo("DIV", k))}].insert(f.asString(Campo("CON", k)));
    }
  }
  dbf::Table alum;
  AbrirTabla(alum, carpetaDatos, ALUM);
  FiltrarCurso(alum, tnc);
  std::vector<std::pair<std::string, Colocacion>> r;
  for (alum.first(); !alum.eof(); alum.next()) {
    const dbf::RowView a = alum.row();
    Colocacion c{text::cp1252ToUtf8(a.asString("NOMBRE")), a.asString("GRUPO"), a.asBool("ANULAR"), {}, {}};
    for (int k = 1; k <= NUM_ASIG; ++k)
      if (std::string asig = a.asString(Campo("ASIG", k)); !asig.empty()) {
        const std::string div = a.asString(Campo("DIV", k));
        // Conexiones gets one entry per entry of Divisiones for a placed student, and none for one
        // without a group; ConexionesCambiadas relies on both lists sharing their index.
        if (!c.Grupo.empty()) {
          const auto it = conexiones.find({c.Grupo, asig, div});
          std::string letras = it == conexiones.end() ? "?" : "";
          // The set is sorted, so a class in connections d and b reads "b/d" whatever the order of
          // its rows, and two snapshots can be compared as text.
          if (it != conexiones.end())
            for (const std::string& l : it->second) letras += (letras.empty() ? "" : "/") + l;
          c.Conexiones.push_back(letras);
        }
        // asig is moved from here, so this must come after the lookup that uses it.
        c.Divisiones.emplace_back(std::move(asig), div);
      }
    r.emplace_back(a.asString("EXPED"), std::move(c));
  }
  return r;
}

namespace {

// Each student placed in `antes` (not annulled), with itself in `despues` (null when gone).
template <class F>
void ParaCadaColocado(const std::vector<std::pair<std::string, Colocacion>>& antes,
                      const std::vector<std::pair<std::string, Colocacion>>& despues, F&& f) {
  // Students are matched by EXPED, not by position, so added or deleted rows do not shift the
  // comparison. The pointers refer to `despues`, which must stay alive and unchanged during the
  // walk.
  std::map<std::string, const Colocacion*> ahora;
  for (const auto& [exped, c] : despues) ahora[exped] = &c;
  for (const auto& [exped, c] : antes) {
    if (c.Grupo.empty() || c.Anulado) continue;
    const auto it = ahora.find(exped);
    f(c, it == ahora.end() ? nullptr : it->second);
  }
}

// Connections are left out on purpose of the comparison: a class that changes connection does not
// move its students, and ConexionesCambiadas reports that apart.
bool MismoSitio(const Colocacion& a, const Colocacion& b) {
  return a.Grupo == b.Grupo && a.Divisiones == b.Divisiones;
}

}  // namespace

std::vector<std::string> Movidos(const std::vector<std::pair<std::string, Colocacion>>& antes,
                                 const std::vector<std::pair<std::string, Colocacion>>& despues) {
  std::vector<std::string> movidos;
  ParaCadaColocado(antes, despues, [&](const Colocacion& c, const Colocacion* d) {
    // A student gone from `despues` counts as moved; one annulled there does not, since annulling
    // takes away the place.
    if (!d || (!d->Anulado && !MismoSitio(c, *d))) movidos.push_back(c.Nombre);
  });
  return movidos;
}

std::vector<std::string> ConexionesCambiadas(const std::vector<std::pair<std::string, Colocacion>>& antes,
                                             const std::vector<std::pair<std::string, Colocacion>>& despues) {
  // The students of one class produce the same line; the set keeps it once and gives the sorted
  // order.
  std::set<std::string> cambiadas;
  ParaCadaColocado(antes, despues, [&](const Colocacion& c, const Colocacion* d) {
    // With the same group and the same divisions, slot k is the same class in both snapshots, so
    // its connections can be compared by index.
    if (!d || d->Anulado || !MismoSitio(c, *d)) return;
    for (std::size_t k = 0; k < c.Conexiones.size() && k < d->Conexiones.size(); ++k)
      if (c.Conexiones[k] != d->Conexiones[k])
        cambiadas.insert("grupo " + text::cp1252ToUtf8(c.Grupo) + ", " + text::cp1252ToUtf8(c.Divisiones[k].first) +
                         "." + text::cp1252ToUtf8(c.Divisiones[k].second) + ": " + text::cp1252ToUtf8(c.Conexiones[k]) +
                         " -> " + text::cp1252ToUtf8(d->Conexiones[k]));
  });
  return {cambiadas.begin(), cambiadas.end()};
}

}  // namespace vardes::grupos::prueba
