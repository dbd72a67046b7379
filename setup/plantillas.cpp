/*
 * Defines the layouts of the three template tables, finds, checks and creates template folders,
 * and turns a whole Curriculo into tables and back. The layout functions are the single source for
 * creating, opening and checking the tables, so reader and writer agree on file names. Writers
 * create empty tables in a staged folder, fill them, let them close and only then move them into
 * place; the reader walks the same tables in tag order to rebuild the lists. Text is UTF-8 in
 * memory and Windows-1252 in the tables, so each text column passes through Cp or Utf at that
 * border.
 */
#include "setup/plantillas.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "core/modelo.h"
#include "platform/dbf/table.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/staged_folder.h"
#include "platform/text.h"
#include "tables/campos.h"
#include "tables/modulo.h"

namespace vardes::setup {

using namespace campos;
using dbf::charField;
using dbf::floatField;
using dbf::intField;
using dbf::tag;

// Built on the first call and shared by later ones, so the returned reference stays valid while
// the program runs. The strings used as field names here are repeated in EscribirPlantilla and
// LeerPlantilla; a renamed field must change in all three places.
const tablas::DefinicionTabla& NomAsgPl() {
  static const tablas::DefinicionTabla d{
      "NomAsgpl.dbf",
      {floatField("N"), charField("ABREV", 4), charField("ABREV8", 8), charField("NOMBRE", 40), floatField("POND"),
       charField("COLORFUENT", 10), charField("COLORFONDO", 10), floatField("ESTILOFOND")},
      {tag("N"), tag("ABREV"), tag("ABREV8"), tag("NOMBRE")}};
  return d;
}

// NIVCUR is the key that joins a course to its lines in AsigCurPl. Its width of 8 is exactly NIVEL
// (5) plus CURSO (3), because EscribirPlantilla fills it by joining the two.
const tablas::DefinicionTabla& NivCurPl() {
  static const tablas::DefinicionTabla d{
      "NivCurPl.dbf", {charField("NIVCUR", 8), charField("NIVEL", 5), charField("CURSO", 3)}, {tag("NIVCUR")}};
  return d;
}

// NIVCUR has the same width as in NivCurPl so that the keys compare equal. N is the position
// within one course, not a number unique in the table.
const tablas::DefinicionTabla& AsigCurPl() {
  static const tablas::DefinicionTabla d{
      "AsigCurPl.DBF",
      {intField("N"), charField("NIVCUR", 8), charField("ABREV", 4), charField("BLOQUE", 1), charField("NHORAS", 3),
       charField("SESIONES", 28)},
      {tag("ABREV"), tag("NIVCUR"), tag("N"), tag("BLOQUE"), tag("NHORAS"), tag("SESIONES")}};
  return d;
}

fs::path CarpetaPlantillas(const fs::path& programa) {
  return paths::resolveNoCase(programa, "Plantillas");
}

// When the folder cannot be opened, ec is set, the loop does not run and the list comes back empty
// instead of an exception being thrown.
std::vector<std::string> ListarPlantillas(const fs::path& programa) {
  std::vector<std::string> v;
  std::error_code ec;
  const fs::path base = CarpetaPlantillas(programa);
  for (fs::directory_iterator it(base, ec), fin; !ec && it != fin; it.increment(ec)) {
    // A separate code for the checks on one entry: a failure there skips that entry, while an
    // error in ec would end the whole walk.
    std::error_code ec2;
    // Only plain folders: no links, nothing hidden, nothing read-only.
    if (!it->is_directory(ec2) || it->is_symlink(ec2)) continue;
    const std::string nombre = it->path().filename().string();
    if (nombre.empty() || nombre[0] == '.') continue;
    if (::access(it->path().c_str(), W_OK) != 0) continue;
    v.push_back(nombre);
  }
  // Directory order is unspecified, and PlantillaElegida falls back on the first name, so sorting
  // makes that choice repeatable. The order is by bytes: "Zeta" comes before "alfa".
  std::sort(v.begin(), v.end());
  return v;
}

// Both names are converted because the comparison works on Windows-1252. The result has the
// spelling of the list, which is that of the folder: with {"ESO", "general"}, "GENERAL" gives
// "general" and "otra" gives "ESO".
std::string PlantillaElegida(const std::vector<std::string>& lista, const std::string& actual) {
  for (const std::string& n : lista)
    if (text::equalsNoCase1252(text::utf8ToCp1252(n), text::utf8ToCp1252(actual))) return n;
  return lista.empty() ? std::string() : lista.front();
}

// The tables are closed before Carpeta changes, so that none stays open on the previous template's
// files.
void ApuntarPlantilla(TDataMod& dm, const std::string& nombre) {
  for (TablaDatos* t :
       {&dm.TablaNomAsgPl, &dm.TablaNomAsgPlList, &dm.TablaNivCurPl, &dm.TablaNivCurPlList, &dm.TablaAsigCurPl})
    t->Close();
  dm.DatabasePlanti.Carpeta = paths::resolveNoCase(CarpetaPlantillas(dm.CarpetaPrograma), nombre);
}

// The first rule broken decides the message. UTF-8 validity is checked before the length, which
// needs the converted text: "Educación" counts 9 bytes in Windows-1252, though it takes 10 in
// UTF-8. Trimming serves only the blank test; the name itself is not altered.
std::string ProblemaNombrePlantilla(const std::string& nombre) {
  if (text::trim(nombre).empty()) return "El nombre de la plantilla está vacío.";
  if (nombre.find_first_of("/\\") != std::string::npos || nombre == "." || nombre == ".." || nombre[0] == '.' ||
      text::firstInvalidUtf8(nombre) != std::string::npos || nombre.find('\0') != std::string::npos)
    return "El nombre de la plantilla no puede usarse como nombre de carpeta.";
  if (text::utf8ToCp1252(nombre).size() > LON_NOMBRE_PLANTILLA)
    return "El nombre de la plantilla es demasiado largo (máximo 40 caracteres).";
  return {};
}

// The name is resolved without regard to case, so a template already there under another spelling
// is completed rather than doubled.
bool CrearPlantilla(const fs::path& programa, const std::string& nombre, std::string* error) {
  const std::string problema = ProblemaNombrePlantilla(nombre);
  if (!problema.empty()) {
    if (error) *error = problema;
    return false;
  }
  const fs::path base = CarpetaPlantillas(programa);
  const fs::path carpeta = paths::resolveNoCase(base, nombre);
  std::error_code ec;
  fs::create_directories(carpeta, ec);
  // An existing folder is no error for create_directories, so the call goes on to copy whatever
  // that template lacks.
  if (ec || !fs::is_directory(carpeta)) {
    if (error) *error = "No se puede crear la carpeta " + carpeta.string() + ": " + ec.message();
    return false;
  }
  // The base tables that the new template lacks; a file already there stays.
  for (const char* ext : {".dbf", ".mdx"}) {
    for (fs::directory_iterator it(base, ec), fin; !ec && it != fin; it.increment(ec)) {
      std::error_code ec2;
      if (!it->is_regular_file(ec2)) continue;
      const std::string archivo = it->path().filename().string();
      // The length test protects the substr below: with a 3-character name, size() - 4 would wrap
      // around to a huge unsigned position.
      if (archivo.empty() || archivo[0] == '.' || archivo.size() < 4) continue;
      if (!text::equalsNoCase1252(archivo.substr(archivo.size() - 4), ext)) continue;
      // Looked up without case, so a "NOMASGPL.DBF" already in the template keeps "NomAsgpl.dbf"
      // from being put beside it.
      if (paths::findNoCase(carpeta, archivo)) continue;
      std::string e;
      // The first failed copy ends the work. Files copied before it stay, and a later call skips
      // them and carries on with the rest.
      if (!files::copyFile(it->path(), carpeta / archivo, false, &e)) {
        if (error) *error = e;
        return false;
      }
    }
  }
  return true;
}

namespace {

std::string Cp(std::string_view utf8) {
  return text::utf8ToCp1252(utf8);
}
std::string Utf(std::string_view cp) {
  return text::cp1252ToUtf8(cp);
}

// The three tables, each with its production index file holding its tags
// (kept up to date whenever the table is written).
void CrearVacias(const fs::path& carpeta) {
  for (const tablas::DefinicionTabla* d : {&NomAsgPl(), &NivCurPl(), &AsigCurPl()})
    dbf::Table::create(carpeta / d->Archivo, d->Campos, d->Tags, dbf::IndexFile::Production);
}

// Turns a failed commit into dbf::Error, so the writers report it by exception and need no return
// value.
void Mover(files::StagedFolder& s) {
  std::string error;
  if (!s.commit(&error)) throw dbf::Error(error);
}

}  // namespace

void EscribirTablasBase(const fs::path& carpeta) {
  fs::create_directories(carpeta);
  files::StagedFolder s(carpeta);
  CrearVacias(s.path());
  Mover(s);
}

// Fills the staged tables in two blocks, names first and then courses with their subjects, and
// commits at the end. An exception on the way leaves before Mover, so a half-filled set is not
// moved into the template.
void EscribirPlantilla(const fs::path& carpeta, const Curriculo& c) {
  fs::create_directories(carpeta);
  files::StagedFolder s(carpeta);
  CrearVacias(s.path());
  {
    // The braces matter: the batch ends first and then the table, both before Mover moves the
    // files.
    dbf::Table t(s.path() / NomAsgPl().Archivo, dbf::OpenMode::Exclusive);
    dbf::Table::Batch lote(t);
    int n = 0;
    for (const AsignaturaPlantilla& a : c.Nombres) {
      ++n;
      t.append();
      PonerEntero(t, "N", n);
      Poner(t, "ABREV", Cp(a.Abrev));
      Poner(t, "ABREV8", Cp(a.Abrev8));
      Poner(t, "NOMBRE", Cp(a.Nombre));
      PonerEntero(t, "POND", a.Pond);
      Poner(t, "COLORFUENT", "0");
      // A negative colour takes the palette entry of the subject's number, counted from 1: the
      // third subject with -1 gets ColorPaleta(3), while 255 is stored as "255". The field is a
      // character one, hence the conversion to text.
      Poner(t, "COLORFONDO", std::to_string(a.ColorFondo >= 0 ? a.ColorFondo : ColorPaleta(n)));
      PonerEntero(t, "ESTILOFOND", 4);
      t.post();
    }
  }
  {
    dbf::Table nc(s.path() / NivCurPl().Archivo, dbf::OpenMode::Exclusive);
    dbf::Table ac(s.path() / AsigCurPl().Archivo, dbf::OpenMode::Exclusive);
    dbf::Table::Batch loteNc(nc), loteAc(ac);
    for (const CursoPlantilla& k : c.Cursos) {
      // Joined without padding, so level "ESO" and course "1" give "ESO1". The same string goes
      // into both tables, and LeerPlantilla matches on it exactly.
      const std::string nivcur = Cp(k.Nivel) + Cp(k.Curso);
      nc.append();
      Poner(nc, "NIVCUR", nivcur);
      Poner(nc, "NIVEL", Cp(k.Nivel));
      Poner(nc, "CURSO", Cp(k.Curso));
      nc.post();
      // Numbering restarts in each course, so the first subject of every course gets N = 1.
      int n = 0;
      for (const MateriaCurso& mc : k.Materias) {
        ac.append();
        PonerEntero(ac, "N", ++n);
        Poner(ac, "NIVCUR", nivcur);
        Poner(ac, "ABREV", Cp(mc.Abrev));
        PonerCaracter(ac, "BLOQUE", mc.Bloque);
        Poner(ac, "NHORAS", Cp(mc.NHoras));
        Poner(ac, "SESIONES", Cp(mc.Sesiones));
        ac.post();
      }
    }
  }
  Mover(s);
}

// All three tables are checked before any is opened, so an absent one is reported by name and no
// partial curriculum is returned.
Curriculo LeerPlantilla(const fs::path& carpeta) {
  Curriculo c;
  for (const tablas::DefinicionTabla* d : {&NomAsgPl(), &NivCurPl(), &AsigCurPl()})
    if (!dbf::Table::exists(paths::resolveNoCase(carpeta, d->Archivo)))
      throw dbf::Error("Falta la tabla " + d->Archivo + " en " + carpeta.string());
  dbf::Table n(paths::resolveNoCase(carpeta, NomAsgPl().Archivo));
  // Order by N restores the order of Nombres, which is what the subjects are numbered from when
  // the template is written again.
  n.setTag("N");
  for (n.first(); !n.eof(); n.next()) {
    const dbf::RowView r = n.row();
    AsignaturaPlantilla a;
    a.Abrev = Utf(r.asString("ABREV"));
    a.Abrev8 = Utf(r.asString("ABREV8"));
    a.Nombre = Utf(r.asString("NOMBRE"));
    a.Pond = static_cast<int>(r.asInt("POND"));
    a.ColorFondo = static_cast<int>(NumeroInicial(r.asString("COLORFONDO")));
    c.Nombres.push_back(std::move(a));
  }
  dbf::Table nc(paths::resolveNoCase(carpeta, NivCurPl().Archivo));
  dbf::Table ac(paths::resolveNoCase(carpeta, AsigCurPl().Archivo));
  nc.setTag("NIVCUR");
  // N repeats from course to course, so this order is meaningful only together with the filter set
  // below.
  ac.setTag("N");
  for (nc.first(); !nc.eof(); nc.next()) {
    CursoPlantilla k{Utf(nc.row().asString("NIVEL")), Utf(nc.row().asString("CURSO")), {}};
    const std::string nivcur = nc.row().asString("NIVCUR");
    // The filter holds a reference to nivcur, which lives for one turn of the loop. Each turn must
    // set its own filter before moving through ac, and ac must not be walked after the loop with
    // this one.
    ac.setFilter([&nivcur](const dbf::RowView& r) { return r.asString("NIVCUR") == nivcur; });
    for (ac.first(); !ac.eof(); ac.next()) {
      const dbf::RowView r = ac.row();
      const std::string bloque = r.asString("BLOQUE");
      // An empty BLOQUE has no first character to take, so it is read as a space.
      k.Materias.push_back({Utf(r.asString("ABREV")), bloque.empty() ? ' ' : bloque[0], Utf(r.asString("NHORAS")),
                            Utf(r.asString("SESIONES"))});
    }
    c.Cursos.push_back(std::move(k));
  }
  return c;
}

}  // namespace vardes::setup
