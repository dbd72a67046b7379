#include "organizer/importar.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "organizer/carpetas.h"
#include "organizer/error.h"
#include "organizer/guardado.h"
#include "organizer/intercambio.h"
#include "organizer/tablas.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/staged_folder.h"
#include "platform/text.h"

namespace vardes::grupos {

namespace {

// The exchange tables, each opened and checked before anything is written.
struct Fuentes {
  dbf::Table asigNom, cursos, asigCur, grupos, prof, aulas, alumnos;
  bool hayGrupos = false, hayAulas = false;
  CodigosIntercambio codAsig, codProf, codAulas;
};

std::string TNCDe(const dbf::RowView& f) {
  return ConstruirTNC(f.asString("TURNO"), f.asString("NIVEL"), f.asString("CURSO"));
}

// Two rows of one course (shift, level and course) would make the course
// twice, each with the course's subjects: such a table is refused, naming
// both rows.
void ComprobarCursosUnicos(dbf::Table& cursos) {
  std::map<std::string, long> vistos;
  ConTabla(cursos.path(), [&] {
    for (cursos.first(); !cursos.eof(); cursos.next()) {
      const dbf::RowView c = cursos.row();
      const auto [it, nuevo] = vistos.emplace(TNCDe(c), cursos.recordNumber());
      if (!nuevo)
        throw ErrorGrupos("La tabla " + NombreCitado(cursos.path()) + " está dañada: sus filas " +
                          std::to_string(it->second) + " y " + std::to_string(cursos.recordNumber()) +
                          " son del mismo curso (" + text::cp1252ToUtf8(c.asString("TURNO")) + " " +
                          text::cp1252ToUtf8(c.asString("NIVEL")) + " " + text::cp1252ToUtf8(c.asString("CURSO")) +
                          "). Corríjala en el programa de gestión del centro y vuelva a importar.");
    }
  });
}

void AbrirFuentes(const fs::path& intercambio, Fuentes& f) {
  std::error_code ec;
  if (!fs::is_directory(intercambio, ec))
    throw ErrorGrupos("No existe la carpeta de intercambio «" + intercambio.string() +
                      "», de la que se importan los datos. Pase antes a ella los datos del programa de gestión del "
                      "centro y vuelva a importar.");
  // An export (this program's or another's) killed while moving its tables
  // in is finished first: the tables read are all of one export.
  files::completePendingCommits(intercambio);
  AbrirIntercambio(f.asigNom, intercambio, AsigNomT(), AsigNomT().Lectura);
  AbrirIntercambio(f.cursos, intercambio, CursosT(), CursosT().Lectura);
  ComprobarCursosUnicos(f.cursos);
  AbrirIntercambio(f.asigCur, intercambio, AsigCurT(), AsigCurT().Lectura);
  f.hayGrupos = ExisteIntercambio(intercambio, GrupT());
  if (f.hayGrupos) AbrirIntercambio(f.grupos, intercambio, GrupT(), GrupT().Lectura);
  AbrirIntercambio(f.prof, intercambio, ProfT(), ProfT().Lectura);
  f.hayAulas = ExisteIntercambio(intercambio, AulaT());
  if (f.hayAulas) AbrirIntercambio(f.aulas, intercambio, AulaT(), AulaT().Lectura);
  AbrirIntercambio(f.alumnos, intercambio, AlumnosT(), AlumnosT().Lectura);
  ConTabla(f.asigNom.path(), [&] { f.codAsig = CodigosIntercambio(f.asigNom, "COD"); });
  ConTabla(f.prof.path(), [&] { f.codProf = CodigosIntercambio(f.prof, "ABREV"); });
  if (f.hayAulas) ConTabla(f.aulas.path(), [&] { f.codAulas = CodigosIntercambio(f.aulas, "ABREV"); });
}

// The organizer's code of each source row in turn.
class Cortos {
 public:
  explicit Cortos(const CodigosIntercambio& c) : c_(c.Cortos()) {}
  const std::string& Siguiente() { return c_.at(i_++); }

 private:
  const std::vector<std::string>& c_;
  std::size_t i_ = 0;
};

// Counts the names longer than the organizer's field.
void Nombre(const dbf::RowView& f, dbf::Table& t, const char* campo, int& cortados) {
  const std::string nombre = f.asString(campo);
  dbf::Field destino = t.field(campo);
  if (nombre.size() > static_cast<std::size_t>(destino.info().width)) ++cortados;
  destino.setString(nombre);
}

// Appends one row per source row: N 1, 2, ... and the fields `copiar` sets.
void Volcar(dbf::Table& fuente, const fs::path& carpeta, const char* destino,
            const std::function<void(const dbf::RowView&, dbf::Table&)>& copiar) {
  dbf::Table t;
  AbrirTabla(t, carpeta, destino);
  // A source that cannot be read names the source; the rows written as the
  // batch ends name the table the disk had no room for.
  ConTabla(t.path(), [&] {
    dbf::Table::Batch lote(t);
    ConTabla(fuente.path(), [&] {
      int n = 0;
      for (fuente.first(); !fuente.eof(); fuente.next()) {
        t.append();
        t.field("N").setInt(++n);
        copiar(fuente.row(), t);
        t.post();
      }
    });
  });
}

// Copies the named fields of the same name.
void Copiar(const dbf::RowView& f, dbf::Table& t, std::initializer_list<const char*> campos) {
  for (const char* c : campos) t.field(c).setString(f.asString(c));
}

// Each course, followed in asigcur.dbf by the ASIGCURT rows of its level and
// course (whatever the shift), numbered on across the courses.
void ImportarCursos(Fuentes& f, const fs::path& carpeta) {
  dbf::Table asigcur;
  AbrirTabla(asigcur, carpeta, ASIGCUR);
  // The rows are written as the batch ends: a disk with no room for them names the table.
  ConTabla(asigcur.path(), [&] {
    dbf::Table::Batch lote(asigcur);
    int n = 0;
    Volcar(f.cursos, carpeta, CURSOS, [&](const dbf::RowView& c, dbf::Table& t) {
      Copiar(c, t, {"ABREV", "TURNO", "NIVEL", "CURSO"});
      t.field("TNC").setString(TNCDe(c));
      const std::string nivel = c.asString("NIVEL"), curso = c.asString("CURSO");
      ConTabla(f.asigCur.path(), [&] {
        for (f.asigCur.first(); !f.asigCur.eof(); f.asigCur.next()) {
          const dbf::RowView a = f.asigCur.row();
          if (a.asString("NIVEL") != nivel || a.asString("CURSO") != curso) continue;
          asigcur.append();
          asigcur.field("N").setInt(++n);
          asigcur.field("TNC").setString(ConstruirTNC(c.asString("TURNO"), nivel, curso));
          asigcur.field("ASIG").setString(f.codAsig.Corto(a.asString("ASIG"), f.asigCur.path()));
          asigcur.field("HORAS").setDouble(NumeroDeCampo(a, "HORAS", f.asigCur.path(), false));
          asigcur.field("CUENTA").setBool(true);
          asigcur.field("MOSTRAR").setBool(true);
          asigcur.field("TIPO").setInt(1);
          asigcur.post();
        }
      });
    });
  });
}

void Importar(Fuentes& f, const fs::path& carpeta, ResultadoImportacion& res) {
  Cortos asignaturas(f.codAsig), profes(f.codProf), aulas(f.codAulas);
  Volcar(f.asigNom, carpeta, NOMASG, [&](const dbf::RowView& r, dbf::Table& t) {
    Nombre(r, t, "NOMBRE", res.NombresCortados);
    t.field("ABREV").setString(asignaturas.Siguiente());
    t.field("ABREV8").setString(r.asString("CODLARGO"));
  });
  ImportarCursos(f, carpeta);
  if (f.hayGrupos)
    Volcar(f.grupos, carpeta, GRUPOS, [](const dbf::RowView& r, dbf::Table& t) {
      Copiar(r, t, {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"});
      t.field("TNC").setString(TNCDe(r));
      t.field("TNCG").setString(TNCDe(r) + r.asString("GRUPO"));
    });
  Volcar(f.prof, carpeta, PROF, [&](const dbf::RowView& r, dbf::Table& t) {
    t.field("ABREV").setString(profes.Siguiente());
    Nombre(r, t, "NOMBRE", res.NombresCortados);
    Copiar(r, t, {"DEPART"});
  });
  if (f.hayAulas)
    Volcar(f.aulas, carpeta, AULAS, [&](const dbf::RowView& r, dbf::Table& t) {
      t.field("ABREV").setString(aulas.Siguiente());
      Nombre(r, t, "NOMBRE", res.NombresCortados);
      Copiar(r, t, {"EDIFICIO"});
    });
  // The subjects of each level and course, which tell apart codes a student's
  // four-character slot holds cut alike.
  std::map<std::pair<std::string, std::string>, std::set<std::string>> delCurso;
  ConTabla(f.asigCur.path(), [&] {
    for (f.asigCur.first(); !f.asigCur.eof(); f.asigCur.next())
      delCurso[{f.asigCur.row().asString("NIVEL"), f.asigCur.row().asString("CURSO")}].insert(
          f.asigCur.row().asString("ASIG"));
  });
  // The courses students may belong to; those of another course are named.
  std::set<std::string> cursos;
  ConTabla(f.cursos.path(), [&] {
    for (f.cursos.first(); !f.cursos.eof(); f.cursos.next()) cursos.insert(TNCDe(f.cursos.row()));
  });
  std::map<std::string, ResultadoImportacion::SinCurso> sinCurso;
  Volcar(f.alumnos, carpeta, ALUM, [&](const dbf::RowView& r, dbf::Table& t) {
    if (!cursos.count(TNCDe(r))) {
      ResultadoImportacion::SinCurso& c = sinCurso[TNCDe(r)];
      c.Curso = text::cp1252ToUtf8(r.asString("TURNO") + " " + r.asString("NIVEL") + " " + r.asString("CURSO"));
      c.Alumnos.push_back(text::cp1252ToUtf8(r.asString("NOMBRE")));
    }
    const std::set<std::string>& asignaturasCurso = delCurso[{r.asString("NIVEL"), r.asString("CURSO")}];
    Copiar(r, t, {"EXPED", "NOMBRE", "OPCION"});
    t.field("REPITE").setBool(r.asBool("REPITE"));
    t.field("TNC").setString(TNCDe(r));
    for (int k = 1; k <= NUM_ASIG; ++k)
      t.field(Campo("ASIG", k))
          .setString(f.codAsig.Corto(r.asString(Campo("ASIG", k)), f.alumnos.path(), &asignaturasCurso));
  });
  for (auto& [tnc, c] : sinCurso) res.AlumnosSinCurso.push_back(std::move(c));
  // The whole code of each short one, for the export and the generator.
  GuardarCodigos(carpeta, {{AsigNomT().Nombre, f.codAsig.Pares()},
                           {ProfT().Nombre, f.codProf.Pares()},
                           {AulaT().Nombre, f.codAulas.Pares()}});
}

// The hidden folder a new data folder is built in.
constexpr const char* PREFIJO_IMPORTACION = ".grupos-importacion-";

// Capacities 30 for the first `grupos` groups, 0 for the others.
void PonerCapacidades(dbf::Table& t, long long grupos) {
  for (int k = 1; k <= NUM_GRUPOS_MAX; ++k) t.field(Campo("NMAXAL", k)).setInt(k <= grupos ? ALUMNOS_POR_GRUPO : 0);
}

}  // namespace

ResultadoImportacion ImportarDatos(const fs::path& carpetaIntercambio, const fs::path& carpetaDatos) {
  ResultadoImportacion r;
  Fuentes fuentes;
  AbrirFuentes(carpetaIntercambio, fuentes);
  std::error_code ec;
  if (!fs::exists(carpetaDatos, ec)) {
    // A new folder is built whole under a hidden name beside it and then
    // takes its name: a refused or cut import leaves no folder (what a killed
    // one left goes with the next import there).
    const fs::path padre = carpetaDatos.has_parent_path() ? carpetaDatos.parent_path() : fs::path(".");
    files::removeAbandonedFolders(padre, PREFIJO_IMPORTACION);
    std::optional<files::LockedFolder> provisional;
    try {
      provisional.emplace(padre, PREFIJO_IMPORTACION);
    } catch (const std::exception&) {
      throw ErrorGrupos("No se puede crear la carpeta " + NombreCitado(carpetaDatos) + ".");
    }
    const fs::path ruta = provisional->path();
    try {
      CrearTablas(ruta);
      Importar(fuentes, ruta, r);
      DimensionarGrupos(ruta);
      files::contarLlamada();
      fs::rename(ruta, carpetaDatos, ec);
      if (ec) throw ErrorGrupos("No se puede crear la carpeta " + NombreCitado(carpetaDatos) + ".");
    } catch (...) {
      std::error_code e2;
      fs::remove_all(ruta, e2);
      throw;
    }
  } else {
    // The new tables are built in a work folder inside the data folder and
    // replace its tables together (the files of tables they do not replace,
    // such as an old index, go with them): however the import ends, the folder
    // holds all its old tables or all the new ones.
    GuardadoEntero trabajo(carpetaDatos);
    CrearTablas(trabajo.Ruta());
    Importar(fuentes, trabajo.Ruta(), r);
    DimensionarGrupos(trabajo.Ruta());
    std::vector<std::string> nuevas, quitar;
    for (const fs::directory_entry& e : fs::directory_iterator(trabajo.Ruta())) {
      const std::string nombre = e.path().filename().string();
      if (!nombre.empty() && nombre.front() != '.') nuevas.push_back(nombre);
    }
    for (const DefinicionTabla& d : TablasOrganizador())
      for (const char* ext : {".dbf", ".mdx", ".dbt"}) {
        const std::string nombre = d.Nombre + ext;
        const bool reemplazada = std::any_of(nuevas.begin(), nuevas.end(),
                                             [&](const std::string& n) { return text::equalsNoCase1252(n, nombre); });
        if (!reemplazada && paths::findNoCase(carpetaDatos, nombre)) quitar.push_back(nombre);
      }
    trabajo.Confirmar(nuevas, quitar);
  }
  r.Asignaturas = fuentes.codAsig.Cambios();
  r.Profesores = fuentes.codProf.Cambios();
  r.Aulas = fuentes.codAulas.Cambios();
  return r;
}

std::string AvisoImportacion(const ResultadoImportacion& r) {
  std::string aviso;
  auto lista = [&](const char* que, const ResultadoImportacion::Cambios& cambios) {
    if (cambios.empty()) return;
    constexpr std::size_t kMostrados = 12;
    aviso += std::string("\n") + que + ": ";
    for (std::size_t i = 0; i < cambios.size() && i < kMostrados; ++i)
      aviso += (i ? ", " : "") + text::cp1252ToUtf8(cambios[i].first) + " → " + text::cp1252ToUtf8(cambios[i].second);
    if (cambios.size() > kMostrados) aviso += " y " + std::to_string(cambios.size() - kMostrados) + " más";
    aviso += ".";
  };
  lista("Asignaturas", r.Asignaturas);
  lista("Profesores", r.Profesores);
  lista("Aulas", r.Aulas);
  if (!aviso.empty())
    aviso = "Estos códigos tienen más de " + std::to_string(ANCHO_CODIGO) +
            " caracteres o se repiten, y el organizador los guarda así:" + aviso +
            "\nLa exportación los devuelve con su código original.";
  if (!r.AlumnosSinCurso.empty()) {
    std::string cursos;
    constexpr std::size_t kNombrados = 5;
    for (const ResultadoImportacion::SinCurso& c : r.AlumnosSinCurso) {
      const std::size_t n = c.Alumnos.size();
      cursos += std::string(cursos.empty() ? "" : "; ") + std::string(text::trim(c.Curso)) + " (" + std::to_string(n) +
                (n == 1 ? " alumno: " : " alumnos: ");
      for (std::size_t i = 0; i < n && i < kNombrados; ++i) cursos += (i ? ", " : "") + c.Alumnos[i];
      if (n > kNombrados) cursos += " y " + std::to_string(n - kNombrados) + " más";
      cursos += ")";
    }
    aviso += std::string(aviso.empty() ? "" : "\n\n") +
             "Estos alumnos son de cursos que no están en CURSOST.DBF, y el organizador no los muestra ni los "
             "organiza: " +
             cursos +
             ". Corrija su turno, nivel o curso en el programa de gestión del centro (o añada el curso) y vuelva a "
             "importar.";
  }
  if (r.NombresCortados > 0)
    aviso += std::string(aviso.empty() ? "" : "\n\n") + std::to_string(r.NombresCortados) +
             (r.NombresCortados == 1 ? " nombre no cabe" : " nombres no caben") +
             " en los 40 caracteres del organizador y se guarda" + (r.NombresCortados == 1 ? "" : "n") + " cortado" +
             (r.NombresCortados == 1 ? "" : "s") + "; la exportación conserva el nombre entero mientras no se cambie.";
  return aviso;
}

void DimensionarGrupos(const fs::path& carpetaDatos) {
  std::map<std::string, long long> alumnosCurso;
  std::map<std::pair<std::string, std::string>, long long> plazasAsignatura;
  {
    dbf::Table alum;
    AbrirTabla(alum, carpetaDatos, ALUM);
    for (alum.first(); !alum.eof(); alum.next()) {
      const std::string tnc = alum.row().asString("TNC");
      ++alumnosCurso[tnc];
      for (int k = 1; k <= NUM_ASIG; ++k) ++plazasAsignatura[{tnc, alum.row().asString(Campo("ASIG", k))}];
    }
  }
  auto grupos = [&](const std::string& tnc) { return alumnosCurso[tnc] / ALUMNOS_POR_GRUPO + 1; };

  dbf::Table cursos, asigcur;
  AbrirTabla(cursos, carpetaDatos, CURSOS);
  AbrirTabla(asigcur, carpetaDatos, ASIGCUR);
  // A table the disk has no room for is named (the rows are written as each batch ends).
  ConTabla(cursos.path(), [&] {
    dbf::Table::Batch loteCursos(cursos);
    for (cursos.first(); !cursos.eof(); cursos.next()) {
      const long long g = grupos(cursos.row().asString("TNC"));
      cursos.edit();
      cursos.field("NGRUP").setInt(g);
      cursos.field("MAXALUM").setInt(ALUMNOS_POR_GRUPO);
      PonerCapacidades(cursos, g);
      cursos.post();
    }
  });
  ConTabla(asigcur.path(), [&] {
    dbf::Table::Batch loteAsig(asigcur);
    for (asigcur.first(); !asigcur.eof(); asigcur.next()) {
      const std::string tnc = asigcur.row().asString("TNC");
      const long long d = plazasAsignatura[{tnc, asigcur.row().asString("ASIG")}] / ALUMNOS_POR_GRUPO + 1;
      asigcur.edit();
      asigcur.field("NDIV").setInt(d);
      asigcur.field("MAXALUM").setInt(ALUMNOS_POR_GRUPO);
      asigcur.field("NPROF").setInt(d);
      PonerCapacidades(asigcur, grupos(tnc));
      asigcur.post();
    }
  });
}

}  // namespace vardes::grupos
