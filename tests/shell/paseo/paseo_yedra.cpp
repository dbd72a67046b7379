/*
 * Builds a Yedra exchange folder from the school's model, then runs the import tool on it without
 * a dialog and judges what it wrote. EscribirIntercambioYedra must come first: it makes up the
 * unit, course, subject, room and period keys from model indices. SOLUC.DBF has to be in the
 * folder before RevisarYedra runs, or that is reported as a fault. RevisarYedra works out from the
 * tables which placed classes have no key, reads the tool's XML back, and compares both with the
 * messages gathered by InterlocutorPaseo. The two halves agree on the form of the period keys,
 * which one builds and the other takes apart.
 */
#include "tests/shell/paseo/paseo_yedra.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include "core/semana.h"
#include "platform/dbf/table.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "transfer/common/tablas.h"
#include "transfer/yedra/yedra.h"

namespace vardes::ui::paseo {

namespace fs = std::filesystem;
using namespace transfer::yedra;

namespace {

std::string Campo(std::string_view c) {
  return std::string(text::trim(c));
}
// Takes the fixed-size arrays of the model's records, with N deduced from the array, so the
// callers need not pass a length.
template <std::size_t N>
std::string Campo(const char (&c)[N]) {
  return Campo(text::fieldView(c));
}

// Expects minutes from 0 up and wraps at midnight: 510 gives "08:30" and 1440 gives "00:00". The
// wrap matters for long days counted from 08:00, whose 17th hour starts at 1440.
std::string HoraMinutos(int minutos) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d:%02d", minutos / 60 % 24, minutos % 60);
  return b;
}

// The minute of the day a start text "8:30" or "08:30" names; -1 when none.
int Minuto(std::string_view t) {
  t = text::trim(t);
  const auto dos = t.find(':');
  long long h = 0, mi = 0;
  // The test for a missing colon must stay first: with npos, dos + 1 wraps to 0 and the whole text
  // would be read as the minutes. "8:30" gives 8 * 60 + 30 = 510, while "24:00" is rejected by the
  // range of the hour.
  if (dos == std::string_view::npos || !text::parseInt(t.substr(0, dos), h) || !text::parseInt(t.substr(dos + 1), mi) ||
      h < 0 || h > 23 || mi < 0 || mi > 59)
    return -1;
  return static_cast<int>(h * 60 + mi);
}

// The teachers the generator's export added without Yedra's identifiers get
// made-up ones, as the school would type them in the tool's dialog.
class InterlocutorPaseo : public InterlocutorYedra {
 public:
  // Notices and warnings gather here in the order they come, one per line. RevisarYedra searches
  // this text for fixed phrases, so a change in the tool's wording changes what it finds.
  std::string textos;
  void Informar(const std::string& t) override { textos += t + "\n"; }
  void Advertir(const std::string& t) override { textos += t + "\n"; }
  // Takes the first plan offered, so the list must not be empty.
  std::string ElegirPlan(const std::vector<PlanYedra>& planes) override { return planes.front().clave; }
  bool CompletarProfesores(const fs::path& proft) override {
    dbf::Table t(proft);
    int n = 0;
    // n counts the complete rows too, so each made-up key follows from the row's position: the
    // third row gets 90002. That keeps them apart from one another and, for any ordinary number of
    // teachers, from the 1000 + p of EscribirIntercambioYedra. A row lacking either field gets
    // both.
    for (t.first(); !t.eof(); t.next(), ++n)
      if (Campo(t.row().asString("X_EMPLEADO")).empty() || Campo(t.row().asString("F_TOMAPOS")).empty()) {
        t.edit();
        t.field("X_EMPLEADO").setString(std::to_string(90000 + n));
        t.field("F_TOMAPOS").setString("01/09/2024");
        t.post();
      }
    return true;
  }
};

// The first row of a table for each key, with the fields asked for.
using Filas = std::map<std::string, std::vector<std::string>>;
// Each key part is followed by the separator \x1f, so the parts "AB", "C" and "A", "BC" give
// different keys. A table that is not there gives an empty map, and lookups in it simply find
// nothing.
Filas Leer(const fs::path& vtemp, const char* tabla, const std::vector<std::string>& clave,
           const std::vector<std::string>& campos) {
  Filas r;
  const auto ruta = paths::findNoCase(vtemp, tabla);
  if (!ruta) return r;
  dbf::Table t(*ruta);
  for (t.first(); !t.eof(); t.next()) {
    std::string k;
    for (const std::string& c : clave) k += Campo(t.row().asString(c)) + '\x1f';
    std::vector<std::string> v;
    // A requested column the table lacks reads as empty text, just like a blank value. The key
    // columns have no such check and must exist.
    for (const std::string& c : campos) v.push_back(t.fieldIndex(c) >= 0 ? Campo(t.row().asString(c)) : std::string());
    // try_emplace leaves an existing entry alone, which is what makes the first row win when a key
    // is repeated.
    r.try_emplace(k, std::move(v));
  }
  return r;
}
// Must build keys exactly as Leer does, with the separator after the last part as well, and with
// the parts in the order of the columns given to Leer.
std::string Clave(std::initializer_list<std::string> partes) {
  std::string k;
  for (const std::string& p : partes) k += p + '\x1f';
  return k;
}
// Null means no row has the key; a pointer to empty text means the row is there but its field is
// blank, so callers check for both. campo is a position in the list of fields given to Leer. The
// pointer is valid only as long as the map.
const std::string* Primero(const Filas& f, const std::string& clave, std::size_t campo) {
  const auto it = f.find(clave);
  return it == f.end() ? nullptr : &it->second[campo];
}

}  // namespace

void EscribirIntercambioYedra(const Modelo& m, const Configuracion& config, const fs::path& vtemp,
                              const fs::path& xml) {
  std::error_code ec;
  fs::create_directories(vtemp, ec);
  fs::create_directories(xml.parent_path(), ec);
  std::vector<FilaGrupost> grupos;
  std::vector<FilaCursost> cursos;
  // Empty records are skipped without renumbering the others, so the group at index 3 has unit
  // "U3" and course "C3" whatever gaps precede it. The lines below rely on this to form their
  // course key straight from IndGrupo.
  for (int g = 0; g < m.NumGrupos; ++g) {
    const TRecurso& r = m.ListaGrupos[g];
    if (r.Id == VACIO) continue;
    const std::string nivel = Campo(text::fieldView(r.Nivel(), TRecurso::LON_NIVEL_G)),
                      curso = Campo(text::fieldView(r.Curso(), TRecurso::LON_CURSO_G));
    grupos.push_back({Campo(r.Abrev), nivel, curso, Campo(text::fieldView(r.Grupo(), TRecurso::LON_GRUPO)),
                      "U" + std::to_string(g), "C" + std::to_string(g),
                      Campo(text::fieldView(r.Descrip(), LON_NOMBRE))});
    // With level "ESO" and course "2" the short code is "E2" and the long name "ESO 2". An empty
    // level is harmless, since substr(0, 1) of it is empty.
    cursos.push_back({nivel.substr(0, 1) + curso, nivel, curso, "C" + std::to_string(g), nivel + " " + curso});
  }
  std::vector<FilaAsignomt> nombres;
  for (int s = 0; s < m.NumNomAsg; ++s) {
    const TNomAsg& n = m.ListaNomAsg[s];
    if (n.Id != VACIO) nombres.push_back({Campo(n.Abrev), Campo(n.Abrev8), Campo(n.Nombre), "", false});
  }
  std::vector<FilaAsigt> lineas;
  std::vector<FilaAsignomt2> ofertas;
  std::set<std::pair<int, int>> ofrecidas;
  for (int l = 0; l < m.NumAsig; ++l) {
    const TAsig& a = m.ListaAsig[l];
    // The index tests guard the two list accesses below, for a line that has no group or no
    // subject yet.
    if (a.Id == VACIO || a.IndGrupo < 0 || a.IndGrupo >= MaxGrupos || a.IndNomAsg < 0 || a.IndNomAsg >= MaxNomAsg)
      continue;
    const TRecurso& g = m.ListaGrupos[a.IndGrupo];
    const std::string oferta = "C" + std::to_string(a.IndGrupo), materia = "M" + std::to_string(l);
    FilaAsigt f{Campo(a.Asig),
                Campo(a.Grup),
                Campo(text::fieldView(g.Nivel(), TRecurso::LON_NIVEL_G)),
                Campo(text::fieldView(g.Curso(), TRecurso::LON_CURSO_G)),
                Campo(text::fieldView(g.Grupo(), TRecurso::LON_GRUPO)),
                Campo(a.Sesi),
                materia,
                oferta,
                ""};
    f.horas = 1;
    lineas.push_back(std::move(f));
    if (ofrecidas.insert({a.IndNomAsg, a.IndGrupo}).second) {
      const TNomAsg& n = m.ListaNomAsg[a.IndNomAsg];
      ofertas.push_back({Campo(n.Abrev), Campo(n.Abrev8), Campo(n.Nombre), materia, oferta, false});
    }
  }
  std::vector<FilaProft> profes;
  for (int p = 0; p < m.NumProfes; ++p) {
    const TRecurso& r = m.ListaProfes[p];
    if (r.Id != VACIO && Campo(r.Abrev) != "*")
      profes.push_back({Campo(r.Abrev), Campo(r.Nombre), Campo(r.Depart), std::to_string(1000 + p), "01/09/2020"});
  }
  std::vector<FilaAulat> aulas;
  for (int a = 0; a < m.NumAulas; ++a) {
    const TRecurso& r = m.ListaAulas[a];
    if (r.Id != VACIO && Campo(r.Abrev) != "*")
      aulas.push_back({Campo(r.Abrev), Campo(r.Nombre), "D" + std::to_string(a)});
  }
  // The school's day plan: its hours by the start times the school gave them
  // (one an hour from 08:00 when it gave none), on every weekday.
  std::vector<int> inicios;
  // Hour h takes its text from entry 2 * h, so hour 3 reads entry 6; the odd entries are not used.
  for (int h = 0; h < m.Horas; ++h) inicios.push_back(Minuto(text::fieldView(config.TextosHoras[2 * h].Inicio)));
  // The school's times are used all or none: each must be readable and later than the one before,
  // or some period would last zero or negative minutes. With 8:30, 9:25 and a blank, all three are
  // replaced by 08:00, 09:00 and 10:00.
  bool propias = true;
  for (int h = 0; h < m.Horas; ++h)
    propias = propias && inicios[static_cast<std::size_t>(h)] >= 0 &&
              (h == 0 || inicios[static_cast<std::size_t>(h)] > inicios[static_cast<std::size_t>(h - 1)]);
  if (!propias)
    for (int h = 0; h < m.Horas; ++h) inicios[static_cast<std::size_t>(h)] = 8 * 60 + 60 * h;
  std::vector<FilaDiasHoras> periodos;
  for (int d = 1; d <= 7; ++d)
    for (int h = 1; h <= m.Horas; ++h) {
      const int desde = inicios[static_cast<std::size_t>(h - 1)];
      // An hour ends where the next begins, so any break between them counts in the earlier one;
      // the last hour has no successor and gets 60 minutes. Starts at 510 and 565 give 08:30 to
      // 09:25, 55 minutes.
      const int hasta = h < m.Horas ? inicios[static_cast<std::size_t>(h)] : desde + 60;
      FilaDiasHoras f;
      f.dia = std::to_string(d);
      f.hora = std::to_string(h);
      f.textohor = "Tramo " + std::to_string(h);
      // RevisarYedra splits this key back into day and hour at the underscore, so its form cannot
      // change here alone.
      f.coddiho = "T" + std::to_string(d) + "_" + std::to_string(h);
      f.horadesde = HoraMinutos(desde);
      f.horahasta = HoraMinutos(hasta);
      f.minutos = std::to_string(hasta - desde);
      // Day and hour are joined with no separator, which stays unambiguous because the day is one
      // digit: "112" is day 1, hour 12. RevisarYedra forms the same text to ask whether a class
      // has a period.
      f.diho = f.dia + f.hora;
      periodos.push_back(std::move(f));
    }
  EscribirFilas(vtemp, FilasGrupost(), grupos);
  EscribirFilas(vtemp, FilasCursost(), cursos);
  EscribirFilas(vtemp, FilasAsignomt(), nombres);
  EscribirFilas(vtemp, FilasAsignomt2(), ofertas);
  EscribirFilas(vtemp, FilasAsigt(), lineas);
  EscribirFilas(vtemp, FilasProft(), profes);
  EscribirFilas(vtemp, FilasAulat(), aulas);
  EscribirFilas(vtemp, FilasDiashorast(), periodos);
  EscribirFilas(vtemp, FilasPeriodos(), std::vector<FilaPeriodos>{{"J1", "Jornada", "01/09/2024", "30/06/2025"}});
  // The request states nothing but the school year; the keys that RevisarYedra accepts in the
  // answer come from the tables.
  files::writeFileAtomic(xml,
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SERVICIO modulo=\"HORARIOS\" tipo=\"E\">"
                         "<BLOQUE_DATOS><grupo_datos seq=\"ANNO_ACADEMICO\"><dato nombre_dato=\"C_ANNO\">2024</dato>"
                         "</grupo_datos></BLOQUE_DATOS></SERVICIO>\n");
}

std::vector<std::string> RevisarYedra(const fs::path& vtemp, const fs::path& xml, std::string& resumen) {
  std::vector<std::string> faltas;
  std::error_code ec;
  // A result left by an earlier run must go first, or it could be read back as this run's.
  fs::remove(ArchivoResultado(xml), ec);
  InterlocutorPaseo io;
  const transfer::Resultado r = ImportarYedra(xml, io);

  // The keys the exchange tables give.
  const Filas grupost = Leer(vtemp, "GRUPOST.DBF", {"ABREV"}, {"CLAVE", "CLAVECURSO"});
  const Filas asigt = Leer(vtemp, "ASIGT.DBF", {"CASIG", "CGRUP"}, {"CLAVE", "CLAVECURSO"});
  const Filas asignomt2 = Leer(vtemp, "ASIGNOMT2.DBF", {"COD", "OFERTAMATRI"}, {"MATERIA"});
  const Filas asignomt = Leer(vtemp, "ASIGNOMT.DBF", {"COD"}, {"ESTAREA"});
  const Filas aulat = Leer(vtemp, "AULAT.DBF", {"ABREV"}, {"DEPCENTRO"});
  // Asked for no fields, so the map serves just as the set of known teacher codes.
  const Filas proft = Leer(vtemp, "PROFT.DBF", {"ABREV"}, {});
  // The periods Yedra gave, by day and hour ("DIHO"): a class none of whose
  // hours has one is named for that, and its keys are never looked at.
  const Filas periodos = Leer(vtemp, "DIASHORAST.DBF", {"DIHO"}, {});
  // Blank keys are left out of these sets; an hour written with a blank key is counted on its own
  // further down.
  std::set<std::string> unidades, materias, dependencias;
  for (const auto& [k, v] : grupost)
    if (!v[0].empty()) unidades.insert(v[0]);
  for (const auto& [k, v] : asigt)
    if (!v[0].empty()) materias.insert(v[0]);
  for (const auto& [k, v] : asignomt2)
    if (!v[0].empty()) materias.insert(v[0]);
  for (const auto& [k, v] : aulat)
    if (!v[0].empty()) dependencias.insert(v[0]);

  // The placed classes of SOLUC.DBF that the tables give no key for; those
  // whose room has none, by teacher and day.
  struct EnAula {
    double hora, sesiones;
  };
  std::map<std::pair<std::string, long long>, std::vector<EnAula>> aulasSinClave;
  int sinClave = 0, sinDependencia = 0, sinGrupo = 0, clases = 0;
  if (const auto soluc = paths::findNoCase(vtemp, "SOLUC.DBF")) {
    dbf::Table t(*soluc);
    for (t.first(); !t.eof(); t.next()) {
      const dbf::RowView f = t.row();
      const std::string prof = Campo(f.asString("PROF")), grupo = Campo(f.asString("CODGRUPO")),
                        asig = Campo(f.asString("ASIG")), aula = Campo(f.asString("AULA"));
      // Passes over rows with no day, no teacher, or a teacher PROFT.DBF does not list.
      if (f.asInt("DIA") == 0 || prof.empty() || !proft.count(Clave({prof}))) continue;
      // Noted before the test for a group, because an hour may be written without its room even
      // when the class has no group.
      if (!aula.empty()) {
        const std::string* d = Primero(aulat, Clave({aula}), 0);
        if (!d || d->empty())
          aulasSinClave[{prof, f.asInt("DIA")}].push_back({f.asDouble("HORA"), f.asDouble("SESIONES")});
      }
      ++clases;
      if (grupo.empty()) {
        // A single class without a group switches off the later check that no hour lacks unit or
        // subject, since such hours may then come from it.
        ++sinGrupo;
        continue;
      }
      const std::string* unidad = Primero(grupost, Clave({grupo}), 0);
      std::string oferta, materia;
      // The subject key is sought first in the line's own row, then among the offers of the
      // course. The course must be settled in between, from the line or else from its group,
      // because it is part of the key of ASIGNOMT2.
      if (const std::string* m = Primero(asigt, Clave({asig, grupo}), 0)) {
        materia = *m;
        oferta = *Primero(asigt, Clave({asig, grupo}), 1);
      }
      if (oferta.empty())
        if (const std::string* o = Primero(grupost, Clave({grupo}), 1)) oferta = *o;
      if (materia.empty())
        if (const std::string* m = Primero(asignomt2, Clave({asig, oferta}), 0)) materia = *m;
      const std::string* tarea = Primero(asignomt, Clave({asig}), 0);
      // A subject marked T in ESTAREA needs no subject key, but its group still needs a unit.
      const bool actividad = tarea && (*tarea == "T" || *tarea == "t");
      const long long dia = f.asInt("DIA");
      const double hora = f.asDouble("HORA");
      bool conPeriodo = false;
      // Tries each whole hour the class touches, counting at least half an hour: a class at 3.5
      // lasting 1 tries 3 and 4, and one at 3 lasting 2 also tries 3 and 4.
      for (long long k = static_cast<long long>(std::floor(hora));
           !conPeriodo && static_cast<double>(k) < hora + std::max(f.asDouble("SESIONES"), 0.5); ++k)
        conPeriodo = periodos.count(Clave({std::to_string(dia) + std::to_string(k)})) > 0;
      // Adds one only if the class has a period. Without one it counts neither here nor among
      // those lacking a room key.
      if (!unidad || unidad->empty() || (!actividad && materia.empty()))
        sinClave += conPeriodo;
      else if (!aula.empty()) {
        const std::string* d = Primero(aulat, Clave({aula}), 0);
        if (!d || d->empty()) ++sinDependencia;
      }
    }
  } else {
    // The review goes on after this with the class counts at zero.
    faltas.push_back("La exportación a Yedra no dejó SOLUC.DBF en la carpeta de intercambio.");
  }

  // The Yedra file, read back.
  int escritas = 0, sinUnidad = 0, sinMateria = 0, escritasSinDependencia = 0;
  if (r == transfer::Resultado::Hecho) {
    pugi::xml_document doc;
    if (!doc.load_file(ArchivoResultado(xml).c_str())) {
      faltas.push_back("La herramienta de Yedra acabó bien y su archivo no se lee: " + ArchivoResultado(xml).string());
    } else {
      // The teachers by their employee key, as the run left PROFT.DBF.
      std::map<std::string, std::string> porEmpleado;
      // Read after the import because CompletarProfesores may have filled in employee keys during
      // it. The last character of k is Leer's separator, removed to recover the teacher's code.
      for (const auto& [k, v] : Leer(vtemp, "PROFT.DBF", {"ABREV"}, {"X_EMPLEADO"}))
        porEmpleado[v[0]] = k.substr(0, k.size() - 1);
      for (pugi::xpath_node n : doc.select_nodes("//grupo_datos[starts-with(@seq, 'ACTIVIDAD_')]")) {
        std::map<std::string, std::string> datos;
        for (pugi::xml_node d : n.node().children("dato")) datos[d.attribute("nombre_dato").value()] = d.text().get();
        ++escritas;
        // A class hour written with no room, where SOLUC gives the teacher a
        // room without a key then (the period "T<day>_<hour>" is the walk's).
        if (datos["X_DEPENDENCIA"].empty()) {
          // The employee key belongs to the element that encloses the activity. It is converted
          // because the XML gives UTF-8 and the table text is compared as Windows-1252.
          const std::string empleado = text::utf8ToCp1252(
              n.node().parent().find_child_by_attribute("dato", "nombre_dato", "X_EMPLEADO").text().get());
          const std::string tramo = datos["X_TRAMO"];
          long long dia = 0, hora = 0;
          const auto raya = tramo.find('_');
          // For "T2_3" the underscore is at 2, giving day 2 and hour 3. Testing for npos first
          // also keeps substr(1) from throwing on an empty key.
          if (porEmpleado.count(empleado) && raya != std::string::npos &&
              text::parseInt(tramo.substr(1, raya - 1), dia) && text::parseInt(tramo.substr(raya + 1), hora))
            if (const auto it = aulasSinClave.find({porEmpleado[empleado], dia}); it != aulasSinClave.end())
              for (const EnAula& a : it->second)
                if (a.hora < static_cast<double>(hora + 1) &&
                    a.hora + std::max(a.sesiones, 0.5) > static_cast<double>(hora)) {
                  // The class and the period share some time: one at 3.5 lasting 1 meets hours 3
                  // and 4 but not 5. The break counts the written hour once even if several
                  // classes match.
                  ++escritasSinDependencia;
                  break;
                }
        }
        auto ajena = [&](const char* dato, const std::set<std::string>& claves) {
          // Compared in the tables' encoding, while the message keeps the UTF-8 text. An empty
          // value is no foreign key and passes.
          const std::string v = text::utf8ToCp1252(datos[dato]);
          if (!v.empty() && !claves.count(v))
            faltas.push_back(std::string("Yedra recibe ") + dato + " «" + datos[dato] +
                             "», que las tablas de intercambio no dan.");
        };
        ajena("X_UNIDAD", unidades);
        ajena("X_MATERIAOMG", materias);
        ajena("X_DEPENDENCIA", dependencias);
        sinUnidad += datos["X_UNIDAD"].empty();
        sinMateria += datos["X_MATERIAOMG"].empty();
      }
    }
  }
  const std::string& fin = io.textos;
  resumen = std::to_string(clases) + " clases colocadas, " + std::to_string(escritas) + " horas escritas, " +
            std::to_string(sinClave) + " sin clave de grupo o materia, " + std::to_string(sinDependencia) +
            " sin clave de aula (" + std::to_string(escritasSinDependencia) + " horas escritas sin aula)";
  // A run that does not finish is accepted if its messages say that nothing was written; any other
  // ending is a fault.
  if (r != transfer::Resultado::Hecho && fin.find("No se ha escrito") == std::string::npos)
    faltas.push_back("La herramienta de Yedra no acabó: " + fin);
  // With every class of a group, none goes to Yedra without its unit or
  // subject: the classes the tables have no key for are named instead.
  if (sinGrupo == 0 && (sinUnidad > 0 || sinMateria > 0))
    faltas.push_back("Yedra recibe " + std::to_string(sinUnidad) + " horas de clase sin unidad y " +
                     std::to_string(sinMateria) + " sin materia: " + fin);
  // One such phrase is enough, however many classes lack a key: the check below looks for complete
  // silence, not for a matching count.
  const bool nombraSinClave = fin.find("no tiene clave de Yedra") != std::string::npos ||
                              fin.find("no tiene clave de materia de Yedra") != std::string::npos;
  // The closing message lists the first ten hours not written: past those,
  // a class without its key may be among the rest.
  const bool listaCortada = fin.find("\n- y ") != std::string::npos;
  if (sinClave > 0 && !nombraSinClave && !listaCortada)
    faltas.push_back(std::to_string(sinClave) +
                     " clases no tienen en las tablas de intercambio la clave de su grupo o materia, y la "
                     "herramienta de Yedra no las nombra: " +
                     fin);
  // A class the tool writes without its room, which has no key, is named;
  // one it does not write at all is named among those not written.
  if (escritasSinDependencia > 0 && fin.find("sin su dependencia") == std::string::npos)
    faltas.push_back(std::to_string(escritasSinDependencia) +
                     " horas de clase van a Yedra sin su aula, que no tiene clave de Yedra, y la herramienta de Yedra "
                     "no las nombra: " +
                     fin);
  return faltas;
}

}  // namespace vardes::ui::paseo
