/*
 * Rereads what an export left in the exchange folder and gathers, as texts, each disagreement with
 * the data folder's own tables. CODIGOS.DBF is read first into a map that every later comparison
 * of subject codes goes through. The exchange tables are then opened once and scanned again for
 * each course, while the data folder's tables are reopened and filtered by its TNC. The lists in
 * the export's result switch checks off, so that differences it announced are not reported. A last
 * pass over ASIGNOMT covers the whole folder and not one course.
 */
#include "tests/organizer/apoyo/intercambio_organizador.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "organizer/cursos_alumnos.h"
#include "organizer/tablas.h"
#include "platform/codigos_guardados.h"
#include "platform/dbf/table.h"
#include "platform/text.h"

namespace vardes::grupos::prueba {

namespace {

// An exchange table, when the folder has it.
std::unique_ptr<dbf::Table> Abrir(const fs::path& intercambio, const char* nombre) {
  // A missing table gives null, not an exception; callers test the pointer and skip the checks
  // that need it.
  const fs::path ruta = dbf::Table::resolve(intercambio / nombre);
  if (!dbf::Table::exists(ruta)) return nullptr;
  return std::make_unique<dbf::Table>(ruta);
}

// The rows of a course in a table of types in groups or of connections, as texts (sorted).
std::vector<std::string> FilasDeCurso(dbf::Table& t, const std::string& tnc, const std::vector<std::string>& campos) {
  // Each row becomes one text with a bar after each value: 1, A and 12 give "1|A|12|". A field the
  // table lacks adds nothing, not even its bar, so two tables with different fields do not compare
  // equal. Sorting makes the order of the records irrelevant, while repeated rows stay and count.
  std::vector<std::string> filas;
  for (t.first(); !t.eof(); t.next()) {
    if (t.row().asString("TNC") != tnc) continue;
    std::string f;
    for (const std::string& c : campos)
      if (t.fieldIndex(c) >= 0) f += t.row().asString(c) + '|';
    filas.push_back(f);
  }
  std::sort(filas.begin(), filas.end());
  return filas;
}

// Both sides of the TIPGRUP comparison must use this same list, as the values are joined in its
// order. TNC is not in it because the rows are already chosen by it.
std::vector<std::string> CamposTipGrup() {
  std::vector<std::string> c = {"TNCG", "GRUPO", "NALUM", "OPCION", "REPITE"};
  for (const char* p : {"ASIG", "DIV", "CON"})
    for (int k = 1; k <= NUM_ASIG; ++k) c.push_back(Campo(p, k));
  return c;
}

// Finds the text anywhere inside an entry, so an entry may say more than the course's name. The
// text has to be UTF-8, as the names built below are.
bool Nombra(const std::vector<std::string>& lista, const std::string& texto) {
  return std::any_of(lista.begin(), lista.end(),
                     [&](const std::string& x) { return x.find(texto) != std::string::npos; });
}

}  // namespace

std::vector<std::string> CompararIntercambio(const fs::path& carpetaDatos, const fs::path& intercambio,
                                             const ResultadoExportacion& r) {
  // Stays empty when nothing differs, and also when the export wrote no exchange folder, as there
  // is nothing to compare then.
  std::vector<std::string> fallos;
  if (!r.CarpetaIntercambio) return fallos;
  // The whole code of each short code of a subject.
  std::map<std::string, std::string> entero;
  if (auto c = Abrir(intercambio, "CODIGOS.DBF")) {
    auto pares = codigos::LeerCodigosGuardados(*c);
    for (const auto& [corto, codigo] : pares["ASIGNOMT"]) entero.try_emplace(corto, codigo);
  }
  // A short code with no entry stands for itself, so a subject absent from CODIGOS.DBF is looked
  // for under its own code.
  const auto codigo = [&](const std::string& corto) {
    const auto it = entero.find(corto);
    return it == entero.end() ? corto : it->second;
  };
  // Subjects or rows the export said it left: their slots are not compared.
  const bool subjectsNamed = !r.ClasesDejadas.empty() || !r.FilasDejadas.empty();
  // With this set, the checks of groups, TIPGRUP and CONEX are skipped for every course; those of
  // CURSOST, ASIGCURT and ALUMNOST still run.
  const bool sinGrupos = !r.FaltanParaElGenerador.empty();

  auto cursosT = Abrir(intercambio, "CURSOST.DBF");
  auto asigCurT = Abrir(intercambio, "ASIGCURT.DBF");
  auto alumnosT = Abrir(intercambio, "ALUMNOST.DBF");
  auto gruposT = Abrir(intercambio, "GRUPOST.DBF");
  auto tipGrupT = Abrir(intercambio, "TIPGRUP.DBF");
  auto conexT = Abrir(intercambio, "CONEX.DBF");

  dbf::Table cursos;
  AbrirTabla(cursos, carpetaDatos, CURSOS);
  for (cursos.first(); !cursos.eof(); cursos.next()) {
    const dbf::RowView c = cursos.row();
    const std::string tnc = c.asString("TNC"), turno = c.asString("TURNO"), nivel = c.asString("NIVEL"),
                      curso = c.asString("CURSO");
    // Only the texts for messages and for searching the export's lists are converted. The raw
    // turno, nivel and curso stay in the tables' encoding, since they are compared with fields
    // below.
    const std::string nombre = text::cp1252ToUtf8(turno + " " + nivel + " " + curso);
    const auto fallo = [&](const std::string& que) { fallos.push_back(nombre + ": " + que); };
    // A course with types is organized here; one without (imported again, or
    // left to another data folder) may have another export's groups kept.
    const bool conTipos = [&] {
      // One row of the course in either table is enough.
      for (const char* tabla : {TIPOS, TIPGRUP}) {
        dbf::Table t;
        AbrirTabla(t, carpetaDatos, tabla);
        FiltrarCurso(t, tnc);
        if (!t.isEmpty()) return true;
      }
      return false;
    }();
    const bool conservado = Nombra(r.CursosConservados, nombre);
    if (conservado && conTipos) fallo("la exportación dice que esta carpeta de datos no organiza el curso");
    // Excuses a different group in ALUMNOST and skips the group tables, but the students' subjects
    // are still compared.
    const bool nombrado = Nombra(r.SinGrupo, nombre);

    // CURSOST: the course's row by its abbreviation.
    if (cursosT && asigCurT) {
      bool hay = false;
      for (cursosT->first(); !cursosT->eof() && !hay; cursosT->next()) {
        const dbf::RowView f = cursosT->row();
        if (f.asString("ABREV") != c.asString("ABREV")) continue;
        hay = true;
        if (f.asString("TURNO") != turno || f.asString("NIVEL") != nivel || f.asString("CURSO") != curso)
          fallo("CURSOST lo tiene como " +
                text::cp1252ToUtf8(f.asString("TURNO") + " " + f.asString("NIVEL") + " " + f.asString("CURSO")));
      }
      if (!hay) fallo("CURSOST no tiene el curso " + text::cp1252ToUtf8(c.asString("ABREV")));
    }

    // ASIGCURT: the hours of each subject of the course.
    if (cursosT && asigCurT && !subjectsNamed) {
      // Keyed by the code as ASIGCURT writes it. Rows are chosen by NIVEL and CURSO, without
      // TURNO, and the first row of a repeated subject gives the hours.
      std::map<std::string, double> horas;
      for (asigCurT->first(); !asigCurT->eof(); asigCurT->next()) {
        const dbf::RowView f = asigCurT->row();
        if (f.asString("NIVEL") == nivel && f.asString("CURSO") == curso)
          horas.try_emplace(f.asString("ASIG"), f.asDouble("HORAS"));
      }
      dbf::Table asigcur;
      AbrirTabla(asigcur, carpetaDatos, ASIGCUR);
      FiltrarCurso(asigcur, tnc);
      for (asigcur.first(); !asigcur.eof(); asigcur.next()) {
        const std::string a = asigcur.row().asString("ASIG");
        // The course's own code is turned into the whole one before the search. Hours are compared
        // with a tolerance: 3 against 3.5 is a fault, 3 against 3.0000001 is not.
        const auto it = horas.find(codigo(a));
        if (it == horas.end())
          fallo("ASIGCURT no tiene " + text::cp1252ToUtf8(a));
        else if (std::fabs(it->second - asigcur.row().asDouble("HORAS")) > 1e-6)
          fallo("ASIGCURT da " + std::to_string(it->second) + " horas a " + text::cp1252ToUtf8(a) + ", que tiene " +
                std::to_string(asigcur.row().asDouble("HORAS")));
      }
    }

    // ALUMNOST: each student's group, subjects and divisions.
    if (alumnosT) {
      std::map<std::string, int> filaDe;  // EXPED -> record of its first row
      // One pass notes where each student is, so the loop below jumps to the row instead of
      // scanning the table per student.
      for (alumnosT->first(); !alumnosT->eof(); alumnosT->next())
        filaDe.try_emplace(alumnosT->row().asString("EXPED"), alumnosT->rowIndex());
      dbf::Table alum;
      AbrirTabla(alum, carpetaDatos, ALUM);
      FiltrarCurso(alum, tnc);
      // Differences are counted and only the first is described, so a course gives at most one
      // line for ALUMNOST however many students differ.
      int distintos = 0;
      std::string primero;
      for (alum.first(); !alum.eof(); alum.next()) {
        const dbf::RowView a = alum.row();
        const auto it = filaDe.find(a.asString("EXPED"));
        if (it == filaDe.end()) {
          ++distintos;
          if (primero.empty()) primero = text::cp1252ToUtf8(a.asString("NOMBRE")) + " falta";
          continue;
        }
        const dbf::RowView t = alumnosT->rowAt(it->second);
        std::string que;
        // An annulled student is expected with no group and, below, no divisions, whatever the
        // data folder still holds; the subjects are expected all the same.
        const std::string grupo = a.asBool("ANULAR") ? std::string() : a.asString("GRUPO");
        if (t.asString("GRUPO") != grupo && !nombrado)
          que = "grupo «" + text::cp1252ToUtf8(t.asString("GRUPO")) + "» por «" + text::cp1252ToUtf8(grupo) + "»";
        // Stops at the first difference, so a wrong group hides the slots and a wrong slot the
        // later ones.
        for (int k = 1; k <= NUM_ASIG && que.empty() && !subjectsNamed; ++k) {
          // An empty slot must be empty there too, and its division is not looked at. A filled one
          // must carry the whole code and the same division.
          const std::string asig = a.asString(Campo("ASIG", k));
          const std::string div = a.asBool("ANULAR") ? std::string() : a.asString(Campo("DIV", k));
          if (t.asString(Campo("ASIG", k)) != (asig.empty() ? asig : codigo(asig)) ||
              (!asig.empty() && t.asString(Campo("DIV", k)) != div))
            que = "As" + std::to_string(k) + " «" + text::cp1252ToUtf8(t.asString(Campo("ASIG", k))) + "." +
                  text::cp1252ToUtf8(t.asString(Campo("DIV", k))) + "» por «" + text::cp1252ToUtf8(asig) + "." +
                  text::cp1252ToUtf8(div) + "»";
        }
        if (que.empty()) continue;
        ++distintos;
        if (primero.empty()) primero = text::cp1252ToUtf8(a.asString("NOMBRE")) + ": " + que;
      }
      if (distintos > 0) fallo(std::to_string(distintos) + " alumnos distintos en ALUMNOST, como " + primero);
    }

    // The groups and the organizer's result of a course with types in groups.
    if (sinGrupos || nombrado || (conservado && !conTipos)) continue;
    // A course gets here only if no table was missing for the generator and the export did not
    // name it as without group. One kept from another export still gets here when it has types.
    std::set<std::string> grupos;
    std::vector<std::string> tipgrup, conex;
    {
      dbf::Table t;
      AbrirTabla(t, carpetaDatos, TIPGRUP);
      // Rows with no group are left out of the set of groups, but FilasDeCurso, which starts again
      // from the first row, includes them.
      for (t.first(); !t.eof(); t.next())
        if (t.row().asString("TNC") == tnc && !t.row().asString("GRUPO").empty())
          grupos.insert(t.row().asString("GRUPO"));
      if (!subjectsNamed) tipgrup = FilasDeCurso(t, tnc, CamposTipGrup());
      dbf::Table x;
      AbrirTabla(x, carpetaDatos, CONEX);
      if (!subjectsNamed) conex = FilasDeCurso(x, tnc, {"TNCCON", "CON", "GRUPO", "ASIGDIV", "NALUM1", "NALUM2"});
    }
    if (gruposT && !grupos.empty()) {
      std::set<std::string> alli;
      for (gruposT->first(); !gruposT->eof(); gruposT->next()) {
        const dbf::RowView g = gruposT->row();
        if (g.asString("TURNO") == turno && g.asString("NIVEL") == nivel && g.asString("CURSO") == curso)
          alli.insert(g.asString("GRUPO"));
      }
      // As sets, neither order nor repetition matters: {A,B} against {A,B,C} is a fault, A listed
      // twice is not.
      if (alli != grupos) {
        std::string a, b;
        for (const std::string& g : alli) a += (a.empty() ? "" : ",") + text::cp1252ToUtf8(g);
        for (const std::string& g : grupos) b += (b.empty() ? "" : ",") + text::cp1252ToUtf8(g);
        fallo("GRUPOST tiene los grupos {" + a + "} y el curso {" + b + "}");
      }
    }
    if (tipGrupT && !subjectsNamed && FilasDeCurso(*tipGrupT, tnc, CamposTipGrup()) != tipgrup)
      fallo("TIPGRUP.DBF no tiene las filas de tipgrup.dbf del curso (" +
            std::to_string(FilasDeCurso(*tipGrupT, tnc, CamposTipGrup()).size()) + " y " +
            std::to_string(tipgrup.size()) + ")");
    if (conexT && !subjectsNamed &&
        FilasDeCurso(*conexT, tnc, {"TNCCON", "CON", "GRUPO", "ASIGDIV", "NALUM1", "NALUM2"}) != conex)
      fallo("CONEX.DBF no tiene las conexiones de conex.dbf del curso");
  }
  // ASIGNOMT: every subject of the folder (named, or in a group) under its
  // whole code, and no two subjects under one long code: the generator knows
  // each subject its lines take, and tells them apart.
  if (auto asigNomT = Abrir(intercambio, "ASIGNOMT.DBF"); asigNomT && !subjectsNamed) {
    std::set<std::string> codigos;
    std::map<std::string, std::string> largos;  // CODLARGO -> COD
    for (asigNomT->first(); !asigNomT->eof(); asigNomT->next()) {
      const std::string cod = asigNomT->row().asString("COD"), largo = asigNomT->row().asString("CODLARGO");
      codigos.insert(cod);
      // The short code is already noted, so a row without a long code still counts as present; it
      // just cannot clash with another.
      if (largo.empty()) continue;
      // When the long code is already there, emplace returns the earlier entry. The same COD
      // repeated passes; a second COD under that long code is a fault.
      const auto [it, nuevo] = largos.emplace(largo, cod);
      if (!nuevo && it->second != cod)
        fallos.push_back("ASIGNOMT da el código largo " + text::cp1252ToUtf8(largo) + " a " +
                         text::cp1252ToUtf8(it->second) + " y a " + text::cp1252ToUtf8(cod));
    }
    std::set<std::string> usadas;
    {
      dbf::Table n;
      AbrirTabla(n, carpetaDatos, NOMASG);
      for (n.first(); !n.eof(); n.next()) usadas.insert(n.row().asString("ABREV"));
      dbf::Table t;
      AbrirTabla(t, carpetaDatos, TIPGRUP);
      for (t.first(); !t.eof(); t.next())
        for (int k = 1; k <= NUM_ASIG; ++k) usadas.insert(t.row().asString(Campo("ASIG", k)));
    }
    // Unused slots of TIPGRUP put an empty text in the set, which would otherwise be reported as a
    // subject ASIGNOMT lacks.
    usadas.erase("");
    // COD is searched by the whole code, and the message adds that code in brackets only when it
    // differs from the short one.
    for (const std::string& a : usadas)
      if (!codigos.count(codigo(a)))
        fallos.push_back("ASIGNOMT no tiene la asignatura " + text::cp1252ToUtf8(a) +
                         (codigo(a) == a ? "" : " (" + text::cp1252ToUtf8(codigo(a)) + ")"));
  }
  return fallos;
}

}  // namespace vardes::grupos::prueba
