#include "setup/intercambio_depart.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "core/preferencias.h"
#include "platform/codigos.h"
#include "platform/dbf/production_index.h"
#include "platform/errores.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/staged_folder.h"
#include "platform/text.h"
#include "tables/campos.h"

namespace vardes::setup {

using namespace campos;
using dbf::charField;
using dbf::floatField;
using dbf::smallIntField;
using dbf::tag;

const tablas::DefinicionTabla& DepartIntercambio() {
  static const tablas::DefinicionTabla d = [] {
    tablas::DefinicionTabla t{
        "depart.dbf",
        {charField("DEPART", 40), smallIntField("NDIAS"), smallIntField("NHORAS"), smallIntField("USARMH")},
        {}};
    for (int k = 1; k <= 20; ++k) t.Campos.push_back(charField("HORA" + std::to_string(k), 20));
    return t;
  }();
  return d;
}

const tablas::DefinicionTabla& ProfeIntercambio() {
  static const tablas::DefinicionTabla d{"profe.dbf",
                                         {charField("NOMBRE", 40), charField("ABREV", 4), floatField("THORAS"),
                                          charField("DEPART", 40), charField("CUAD1", 200), charField("CUAD2", 200)},
                                         {tag("NOMBRE"), tag("ABREV")}};
  return d;
}

const tablas::DefinicionTabla& AsigDepartIntercambio() {
  static const tablas::DefinicionTabla d{
      "asigdepart.dbf",
      {charField("ASIG", 4), charField("ASIGTEXT", 100), charField("NIVEL", 5), charField("CURSO", 3),
       smallIntField("NGRUPOS"), floatField("NHORAS"), smallIntField("NGRUPOSUSADOS"), floatField("THORAS")},
      {tag("ASIGTEXT")}};
  return d;
}

const tablas::DefinicionTabla& AsigDeProf() {
  static const tablas::DefinicionTabla d{
      "asigdeprof.dbf",
      {charField("PROF", 4), charField("ASIG", 4), charField("ASIGTEXT", 100), charField("NIVEL", 5),
       charField("CURSO", 3), smallIntField("NGRUPOSPROF"), floatField("THORASPROF"), smallIntField("NGRUPOSSIN")},
      {tag("PROF"), tag("ASIGTEXT")}};
  return d;
}

namespace {

std::string Texto(const dbf::RowView& r, const char* campo) {
  return std::string(text::trim(r.asString(campo)));
}

// An active planning line of the department, as the exchange tables need it.
struct LineaPlan {
  std::string Asig, AsigText, Nivel, Curso;
  int NGrupos;
  double NHoras;
};

std::vector<LineaPlan> LineasActivas(TDataMod& dm, const std::string& depart) {
  std::vector<LineaPlan> v;
  dbf::Table plan(dm.TablaAsigDepart.Ruta());
  dbf::Table nombres(dm.TablaNomAsg.Ruta());
  nombres.setTag("ABREV");
  plan.setTag("N");
  for (plan.first(); !plan.eof(); plan.next()) {
    const dbf::RowView r = plan.row();
    if (Texto(r, "DEPART") != depart || !r.asBool("MARCA")) continue;
    const std::string asig = Texto(r, "ASIG");
    std::string nombre = asig;
    if (nombres.findKey({asig}) && Texto(nombres.row(), "ABREV") == asig) nombre = Texto(nombres.row(), "NOMBRE");
    const std::string nivel = Texto(r, "NIVEL"), curso = Texto(r, "CURSO");
    v.push_back({asig, nombre + " (" + nivel + " - " + curso + " )", nivel, curso, static_cast<int>(r.asInt("NGRUPOS")),
                 LeerHoras(r.asString("NHORAS")) * 0.5});
  }
  return v;
}

// A table with tags gets them in its production index (.mdx), which the
// department program reads.
void Crear(const fs::path& carpeta, const tablas::DefinicionTabla& d) {
  dbf::Table::create(carpeta / d.Archivo, d.Campos, d.Tags,
                     d.Tags.empty() ? dbf::IndexFile::None : dbf::IndexFile::Production);
}

// Width of the teacher key in the exchange tables.
constexpr std::size_t ANCHO_PROF = 4;

// A teacher of the department with the key it has in the exchange tables.
struct ProfeDepart {
  std::string Abrev, Clave;  // Windows-1252
  dbf::Bookmark Fila;        // in the cursor it was read from
};

// The department's teachers in abbreviation order, each with a key of at most
// four characters, no two alike: the same teachers always get the same keys,
// so the keys the department program sends back name their teachers again.
std::vector<ProfeDepart> ProfesDepart(dbf::Table& profes, const std::string& depart) {
  std::vector<ProfeDepart> v;
  profes.setTag("ABREV");
  for (profes.first(); !profes.eof(); profes.next())
    if (Texto(profes.row(), "DEPART") == depart) v.push_back({Texto(profes.row(), "ABREV"), {}, profes.bookmark()});
  std::vector<std::string> abrevs;
  for (const ProfeDepart& p : v) abrevs.push_back(p.Abrev);
  const std::vector<std::string> claves = codigos::ClavesCortas(abrevs, ANCHO_PROF);
  for (std::size_t i = 0; i < v.size(); ++i) v[i].Clave = claves[i];
  return v;
}

const ProfeDepart* PorClave(const std::vector<ProfeDepart>& v, const std::string& clave) {
  for (const ProfeDepart& p : v)
    if (!clave.empty() && p.Clave == clave) return &p;
  return nullptr;
}

// The tables and index files of a folder (".dbf", ".mdx"), by name.
std::vector<fs::path> Tablas(const fs::path& carpeta) {
  std::vector<fs::path> v;
  std::error_code ec;
  for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
    std::error_code ec2;
    if (!it->is_regular_file(ec2)) continue;
    const std::string ext = text::toLower1252(it->path().extension().string());
    if (ext == ".dbf" || ext == ".mdx") v.push_back(it->path());
  }
  return v;
}

bool MismaCarpeta(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

// Refuses (dbf::Error) an AsigDeProf or Profe table without the fields the
// import reads; other tables pass.
void ComprobarCampos(dbf::Table& t) {
  const std::string nombre = t.path().filename().string();
  std::vector<const char*> campos;
  if (text::equalsNoCase1252(nombre, AsigDeProf().Archivo))
    campos = {"PROF", "ASIG", "NIVEL", "CURSO", "NGRUPOSPROF"};
  else if (text::equalsNoCase1252(nombre, ProfeIntercambio().Archivo))
    campos = {"ABREV", "DEPART", "CUAD1", "CUAD2"};
  for (const char* c : campos)
    if (t.fieldIndex(c) < 0) throw dbf::Error(t.path().string() + ": falta el campo " + c);
}

// Copies a table file into `carpeta` under its name in lower case, replacing a
// file of that name in any spelling. Empty on success, else the message.
std::string CopiarMinusculas(const fs::path& p, const fs::path& carpeta) {
  const std::string nombre = text::toLower1252(p.filename().string());
  std::error_code ec;
  for (const fs::path& q : Tablas(carpeta))
    if (text::equalsNoCase1252(q.filename().string(), nombre) && q.filename() != nombre) fs::remove(q, ec);
  std::string error;
  if (!files::copyFile(p, carpeta / nombre, true, &error))
    return error.empty() ? "No se puede copiar " + p.string() : error;
  return {};
}

// Checks the index files of a folder against their tables before anything is
// copied: a damaged one refuses the import (its message, in Spanish).
void ComprobarIndices(const fs::path& carpeta) {
  for (const fs::path& p : Tablas(carpeta)) {
    if (text::toLower1252(p.extension().string()) != ".mdx") continue;
    // Record numbers run up to the count in the table's header, deleted rows included.
    std::uint32_t filas = UINT32_MAX;
    if (auto t = paths::findNoCase(carpeta, p.stem().string() + ".dbf")) {
      unsigned char cabecera[8] = {};
      std::ifstream(*t, std::ios::binary).read(reinterpret_cast<char*>(cabecera), sizeof cabecera);
      filas = static_cast<std::uint32_t>(cabecera[4] | cabecera[5] << 8 | cabecera[6] << 16) |
              static_cast<std::uint32_t>(cabecera[7]) << 24;
    }
    try {
      dbf::detail::checkProductionIndex(p, filas);
    } catch (const dbf::Error& e) {
      throw std::runtime_error("El índice " + text::cp1252ToUtf8(p.filename().string()) +
                               " está dañado; no se ha importado nada [" + e.detalle() + "]");
    }
  }
}

// A teacher of the exchange tables that the data set lacks, named once.
void Desconocido(ResultadoImportacion& r, const std::string& abrev) {
  const std::string nombre = text::cp1252ToUtf8(abrev);
  if (std::find(r.ProfesDesconocidos.begin(), r.ProfesDesconocidos.end(), nombre) == r.ProfesDesconocidos.end())
    r.ProfesDesconocidos.push_back(nombre);
}

}  // namespace

ResultadoExportacion EscribirIntercambio(TDataMod& dm, const DatosExportacion& d) {
  ResultadoExportacion r;
  const fs::path carpeta = dm.DatabaseDepart.Carpeta;
  const std::vector<LineaPlan> lineas = LineasActivas(dm, d.Depart);
  // Without an active line there is nothing to plan: nothing is written.
  if (lineas.empty()) return r;
  fs::create_directories(carpeta);
  files::StagedFolder s(carpeta);
  for (const auto* def : {&DepartIntercambio(), &ProfeIntercambio(), &AsigDepartIntercambio(), &AsigDeProf()})
    Crear(s.path(), *def);
  {
    dbf::Table t(s.path() / DepartIntercambio().Archivo, dbf::OpenMode::Exclusive);
    t.append();
    Poner(t, "DEPART", d.Depart);
    PonerEntero(t, "NDIAS", d.Dias);
    PonerEntero(t, "NHORAS", d.Horas);
    PonerEntero(t, "USARMH", d.MediasHoras ? 1 : 0);
    for (int k = 0; k < 20; ++k)
      Poner(t, "HORA" + std::to_string(k + 1), d.EtiquetasHoras[static_cast<std::size_t>(k)]);
    t.post();
  }
  {
    dbf::Table t(s.path() / AsigDepartIntercambio().Archivo, dbf::OpenMode::Exclusive);
    dbf::Table::Batch lote(t);
    for (const LineaPlan& l : lineas) {
      t.append();
      Poner(t, "ASIG", l.Asig);
      Poner(t, "ASIGTEXT", l.AsigText);
      Poner(t, "NIVEL", l.Nivel);
      Poner(t, "CURSO", l.Curso);
      PonerEntero(t, "NGRUPOS", l.NGrupos);
      t.setDouble(t.fieldIndex("NHORAS"), l.NHoras);
      PonerEntero(t, "NGRUPOSUSADOS", 0);
      t.setDouble(t.fieldIndex("THORAS"), l.NGrupos * l.NHoras);
      t.post();
      ++r.Lineas;
    }
  }
  {
    dbf::Table profes(dm.TablaProf.Ruta());
    const std::vector<ProfeDepart> depart = ProfesDepart(profes, d.Depart);
    dbf::Table pe(s.path() / ProfeIntercambio().Archivo, dbf::OpenMode::Exclusive);
    dbf::Table ap(s.path() / AsigDeProf().Archivo, dbf::OpenMode::Exclusive);
    dbf::Table::Batch lotePe(pe), loteAp(ap);
    for (const ProfeDepart& p : depart) {
      profes.gotoBookmark(p.Fila);
      pe.append();
      Poner(pe, "NOMBRE", profes.row().asString("NOMBRE"));
      Poner(pe, "ABREV", p.Clave);
      pe.setDouble(pe.fieldIndex("THORAS"), 0);
      Poner(pe, "DEPART", d.Depart);
      // The teacher's availability as the data set has it: the department
      // changes what it must and the import takes back only that.
      Poner(pe, "CUAD1", profes.row().asString("CUAD1"));
      Poner(pe, "CUAD2", profes.row().asString("CUAD2"));
      pe.post();
      ++r.Profesores;
      for (const LineaPlan& l : lineas) {
        ap.append();
        Poner(ap, "PROF", p.Clave);
        Poner(ap, "ASIG", l.Asig);
        Poner(ap, "ASIGTEXT", l.AsigText);
        Poner(ap, "NIVEL", l.Nivel);
        Poner(ap, "CURSO", l.Curso);
        PonerEntero(ap, "NGRUPOSPROF", 0);
        ap.setDouble(ap.fieldIndex("THORASPROF"), 0);
        PonerEntero(ap, "NGRUPOSSIN", 0);
        ap.post();
        ++r.Asignaciones;
      }
    }
  }
  std::string error;
  // The tables and their index files replace their namesakes of any letter case together.
  if (!s.commit(&error)) throw dbf::Error(error);
  // Depart.dbf has no index: one left by an earlier import would not match it.
  std::error_code ec;
  if (auto viejo = paths::findNoCase(carpeta, "depart.mdx")) fs::remove(*viejo, ec);
  return r;
}

std::string CopiarIntercambio(TDataMod& dm, const fs::path& destino) {
  const fs::path carpeta = dm.DatabaseDepart.Carpeta;
  if (MismaCarpeta(carpeta, destino)) return dm.Av().Traducir("SNoExpCarpeta", "No se puede exportar a esta carpeta.");
  std::error_code ec;
  fs::create_directories(destino, ec);
  for (const fs::path& p : Tablas(carpeta))
    if (std::string error = CopiarMinusculas(p, destino); !error.empty()) return error;
  return {};
}

ResultadoImportacion ImportarIntercambio(TDataMod& dm, const std::string& depart,
                                         const std::optional<fs::path>& origen) {
  ResultadoImportacion r;
  const fs::path carpeta = dm.DatabaseDepart.Carpeta;
  try {
    if (origen) {
      if (!paths::findNoCase(*origen, AsigDeProf().Archivo)) {
        r.Error = dm.Av().Traducir("SNoDatosImport", "No hay datos para importar");
        return r;
      }
      if (!MismaCarpeta(*origen, carpeta)) {
        // Every table of the folder must open, the two that are read must have
        // their fields and every index file must be whole, before any is copied.
        for (const fs::path& p : Tablas(*origen))
          if (text::toLower1252(p.extension().string()) == ".dbf") {
            dbf::Table probar(p);
            ComprobarCampos(probar);
          }
        ComprobarIndices(*origen);
        fs::create_directories(carpeta);
        for (const fs::path& p : Tablas(*origen)) {
          r.Error = CopiarMinusculas(p, carpeta);
          if (!r.Error.empty()) return r;
        }
      }
    }
    dbf::Table asignaciones(paths::resolveNoCase(carpeta, AsigDeProf().Archivo));
    dbf::Table profesEx(paths::resolveNoCase(carpeta, ProfeIntercambio().Archivo));
    ComprobarCampos(asignaciones);
    ComprobarCampos(profesEx);
    auto copiando = dm.Copiando();
    dbf::Table profes(dm.TablaProf.Ruta());
    // The keys the export gave the department's teachers, read back to them.
    const std::vector<ProfeDepart> claves = ProfesDepart(profes, depart);
    dbf::Table plan(dm.TablaAsigDepart.Ruta());
    plan.setTag("N");

    // Group counts of the teachers in the active planning lines.
    for (asignaciones.first(); !asignaciones.eof(); asignaciones.next()) {
      const dbf::RowView a = asignaciones.row();
      const std::string clave = Texto(a, "PROF");
      const long long ngr = a.asInt("NGRUPOSPROF");
      if (clave.empty() || ngr == 0) continue;
      const ProfeDepart* p = PorClave(claves, clave);
      if (!p) {
        Desconocido(r, clave);
        continue;
      }
      const std::string& prof = p->Abrev;
      for (plan.first(); !plan.eof(); plan.next()) {
        const dbf::RowView l = plan.row();
        if (!l.asBool("MARCA") || Texto(l, "DEPART") != depart || Texto(l, "ASIG") != Texto(a, "ASIG") ||
            Texto(l, "NIVEL") != Texto(a, "NIVEL") || Texto(l, "CURSO") != Texto(a, "CURSO"))
          continue;
        int k = 0;
        for (int j = 1; j <= 10 && k == 0; ++j)
          if (Texto(l, ("PR" + std::to_string(j)).c_str()) == prof) k = j;
        for (int j = 1; j <= 10 && k == 0; ++j)
          if (Texto(l, ("PR" + std::to_string(j)).c_str()).empty()) k = j;
        if (k == 0) continue;  // ten other teachers: the next matching line
        plan.edit();
        Poner(plan, "PR" + std::to_string(k), prof);
        Poner(plan, "NGR" + std::to_string(k), std::to_string(ngr));
        plan.post();
        ++r.Tomados;
        break;
      }
    }
    // The teachers' availability: the export wrote each teacher's own, so a
    // teacher whose strings come back as the data set has them was not
    // changed by the department and keeps everything.
    for (profesEx.first(); !profesEx.eof(); profesEx.next()) {
      const dbf::RowView p = profesEx.row();
      if (Texto(p, "DEPART") != depart) continue;
      const std::string clave = Texto(p, "ABREV");
      if (clave.empty()) continue;
      const ProfeDepart* profe = PorClave(claves, clave);
      if (!profe) {
        Desconocido(r, clave);
        continue;
      }
      profes.gotoBookmark(profe->Fila);
      const std::string cuad1 = p.asString("CUAD1"), cuad2 = p.asString("CUAD2");
      if (text::trimRight(cuad1) == text::trimRight(profes.row().asString("CUAD1")) &&
          text::trimRight(cuad2) == text::trimRight(profes.row().asString("CUAD2")))
        continue;
      profes.edit();
      Poner(profes, "CUAD1", cuad1);
      Poner(profes, "CUAD2", cuad2);
      profes.post();
      ++r.Tomados;
    }
  } catch (const std::exception& e) {
    r.Error = TextoError(e);
  }
  return r;
}

}  // namespace vardes::setup
