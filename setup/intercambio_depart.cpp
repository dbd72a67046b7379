#include "setup/intercambio_depart.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <system_error>

#include "core/preferencias.h"
#include "platform/codigos_guardados.h"
#include "platform/dbf/header.h"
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

// The table beside the exchange tables that keeps the whole abbreviation
// behind each teacher key the export gave (rows of TABLA "PROFE"), so that the
// import reads the keys back to the teachers they were given to, whoever has
// joined or left the department since.
const tablas::DefinicionTabla& CodigosDepart() {
  static const tablas::DefinicionTabla d{"codigos.dbf", codigos::CamposCodigosGuardados(), {}};
  return d;
}
constexpr const char* TABLA_PROFES = "PROFE";

// A teacher of the department.
struct ProfeDepart {
  std::string Abrev;   // Windows-1252
  dbf::Bookmark Fila;  // in the cursor it was read from
};

// The department's teachers in abbreviation order.
std::vector<ProfeDepart> ProfesDepart(dbf::Table& profes, const std::string& depart) {
  std::vector<ProfeDepart> v;
  profes.setTag("ABREV");
  for (profes.first(); !profes.eof(); profes.next())
    if (Texto(profes.row(), "DEPART") == depart) v.push_back({Texto(profes.row(), "ABREV"), profes.bookmark()});
  return v;
}

std::vector<std::string> Abreviaturas(const std::vector<ProfeDepart>& v) {
  std::vector<std::string> abrevs;
  for (const ProfeDepart& p : v) abrevs.push_back(p.Abrev);
  return abrevs;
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

// Refuses (dbf::Error) an AsigDeProf, Profe or codigos table without the
// fields the import reads; other tables pass.
void ComprobarCampos(dbf::Table& t) {
  const std::string nombre = t.path().filename().string();
  std::vector<const char*> campos;
  if (text::equalsNoCase1252(nombre, AsigDeProf().Archivo))
    campos = {"PROF", "ASIG", "NIVEL", "CURSO", "NGRUPOSPROF"};
  else if (text::equalsNoCase1252(nombre, ProfeIntercambio().Archivo))
    campos = {"ABREV", "DEPART", "CUAD1", "CUAD2"};
  else if (text::equalsNoCase1252(nombre, CodigosDepart().Archivo))
    campos = {"TABLA", "CORTO", "CODIGO"};
  for (const char* c : campos)
    if (t.fieldIndex(c) < 0) throw dbf::Error(t.path().string() + ": falta el campo " + c);
}

// The teacher keys the export kept in the exchange folder; none from an export
// that kept none.
codigos::ParesCodigos ClavesGuardadas(const fs::path& carpeta) {
  const auto ruta = paths::findNoCase(carpeta, CodigosDepart().Archivo);
  if (!ruta) return {};
  dbf::Table t(*ruta);
  ComprobarCampos(t);
  auto guardadas = codigos::LeerCodigosGuardados(t);
  return std::move(guardadas[TABLA_PROFES]);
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

// The record count in a table's header, deleted rows included: an index's
// record numbers run up to it.
std::uint32_t FilasCabecera(const fs::path& tabla) {
  std::string bytes, error;
  if (const int causa = files::readFileLimited(tabla, bytes, files::LIMITE_LECTURA, &error))
    throw dbf::Error(dbf::Error::Causa::Sistema, tabla.string(), error, "read", causa);
  return dbf::detail::parseHeader(bytes, bytes.size(), tabla.string()).recordCount;
}

// Checks a folder's files before anything is copied: every table must open
// (the ones the import reads with their fields; dbf::Error) and every index
// file must be whole for its table (a damaged one: its message, in Spanish).
void ComprobarCarpeta(const fs::path& carpeta) {
  const std::vector<fs::path> archivos = Tablas(carpeta);
  std::map<std::string, std::uint32_t> filas;  // by the table's name without extension, lower case
  for (const fs::path& p : archivos)
    if (text::toLower1252(p.extension().string()) == ".dbf") {
      dbf::Table probar(p);
      ComprobarCampos(probar);
      filas[text::toLower1252(p.stem().string())] = FilasCabecera(p);
    }
  for (const fs::path& p : archivos) {
    if (text::toLower1252(p.extension().string()) != ".mdx") continue;
    const auto tabla = filas.find(text::toLower1252(p.stem().string()));
    try {
      dbf::detail::checkProductionIndex(p, tabla == filas.end() ? UINT32_MAX : tabla->second);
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
    // Each teacher gets a key of at most four characters, no two alike, kept
    // with the teacher's abbreviation for the import.
    const codigos::ParesCodigos claves = codigos::ParesCortos(Abreviaturas(depart));
    {
      Crear(s.path(), CodigosDepart());
      dbf::Table t(s.path() / CodigosDepart().Archivo, dbf::OpenMode::Exclusive);
      codigos::EscribirCodigosGuardados(t, {{TABLA_PROFES, claves}});
    }
    dbf::Table pe(s.path() / ProfeIntercambio().Archivo, dbf::OpenMode::Exclusive);
    dbf::Table ap(s.path() / AsigDeProf().Archivo, dbf::OpenMode::Exclusive);
    dbf::Table::Batch lotePe(pe), loteAp(ap);
    for (std::size_t i = 0; i < depart.size(); ++i) {
      const std::string& clave = claves[i].first;
      profes.gotoBookmark(depart[i].Fila);
      pe.append();
      Poner(pe, "NOMBRE", profes.row().asString("NOMBRE"));
      Poner(pe, "ABREV", clave);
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
        Poner(ap, "PROF", clave);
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
        ComprobarCarpeta(*origen);
        fs::create_directories(carpeta);
        // Keys kept by an earlier export are not those of a folder without any.
        if (!paths::findNoCase(*origen, CodigosDepart().Archivo))
          if (auto viejo = paths::findNoCase(carpeta, CodigosDepart().Archivo)) fs::remove(*viejo);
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
    const codigos::ParesCodigos guardadas = ClavesGuardadas(carpeta);
    auto copiando = dm.Copiando();
    dbf::Table profes(dm.TablaProf.Ruta());
    // The keys the export gave the department's teachers, read back to them:
    // by the abbreviations it kept, else (an export that kept none) by the
    // keys the department's teachers as they are now get.
    const std::vector<ProfeDepart> profesDepart = ProfesDepart(profes, depart);
    const codigos::CodigosDeClaves claves(guardadas, Abreviaturas(profesDepart));
    auto porClave = [&](const std::string& clave) -> const ProfeDepart* {
      if (const auto abrev = claves.Codigo(clave))
        for (const ProfeDepart& p : profesDepart)
          if (p.Abrev == *abrev) return &p;
      return nullptr;
    };
    dbf::Table plan(dm.TablaAsigDepart.Ruta());
    plan.setTag("N");

    // Group counts of the teachers in the active planning lines.
    for (asignaciones.first(); !asignaciones.eof(); asignaciones.next()) {
      const dbf::RowView a = asignaciones.row();
      const std::string clave = Texto(a, "PROF");
      const long long ngr = a.asInt("NGRUPOSPROF");
      if (clave.empty() || ngr == 0) continue;
      const ProfeDepart* p = porClave(clave);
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
      const ProfeDepart* profe = porClave(clave);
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
