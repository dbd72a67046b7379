/*
 * Gives the transfer tests a temporary root to work in, input tables to feed the conversions and
 * ways to read back what they wrote. An Entorno redirects process-wide settings, the VARDES_ROOT
 * variable and the program folder, so it must outlive the code that relies on them, and nested
 * ones must end in reverse order. The writers fill tables through a callback per row, while Filas
 * and Instantanea turn results into plain containers that tests can compare.
 */
#include "tests/transfer/apoyo.h"

#include <cstdlib>

#include "platform/dbf/table.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "transfer/common/tablas.h"

namespace vardes::transfer::prueba {

Entorno::Entorno() {
  fs::create_directories(Vtemp());
  fs::create_directories(Programa());
  // A failed copy throws here, before any process-wide setting has changed; the destructor would
  // not run to restore one.
  fs::copy_file(kDatos / "NIVELCAN.DBF", Programa() / "NIVELCAN.DBF");
  if (const char* r = std::getenv("VARDES_ROOT")) {
    habiaRoot_ = true;
    // Copied now, because the setenv below may invalidate the pointer from getenv.
    rootPrevio_ = r;
  }
  ::setenv("VARDES_ROOT", dir_.path().c_str(), 1);
  programaPrevio_ = paths::programFolder();
  paths::setProgramFolder(Programa());
}

Entorno::~Entorno() {
  // The flag tells a variable that was unset from one set to an empty string.
  if (habiaRoot_)
    ::setenv("VARDES_ROOT", rootPrevio_.c_str(), 1);
  else
    ::unsetenv("VARDES_ROOT");
  paths::setProgramFolder(programaPrevio_);
}

void EscribirSoluc(const fs::path& carpeta, const std::vector<Sesion>& sesiones) {
  EscribirTabla(carpeta, TablaSoluc(), sesiones.size(), [&](dbf::Table& t, std::size_t i) {
    const Sesion& s = sesiones[i];
    // Text goes in as CP1252; Filas converts it back to UTF-8.
    t.field("ASIG").setString(text::utf8ToCp1252(s.asig));
    t.field("PROF").setString(text::utf8ToCp1252(s.prof));
    t.field("CODGRUPO").setString(text::utf8ToCp1252(s.grupo));
    t.field("AULA").setString(text::utf8ToCp1252(s.aula));
    t.field("TAREA").setString(text::utf8ToCp1252(s.tarea));
    t.field("DIA").setInt(s.dia);
    t.field("HORA").setDouble(s.hora);
    t.field("SESIONES").setDouble(s.sesiones);
  });
}

std::vector<std::vector<std::string>> Filas(const fs::path& tabla, const std::vector<std::string>& campos) {
  std::vector<std::vector<std::string>> filas;
  dbf::Table t(tabla);
  for (t.first(); !t.eof(); t.next()) {
    std::vector<std::string> f;
    for (const auto& c : campos) f.push_back(text::cp1252ToUtf8(t.field(c).asString()));
    filas.push_back(std::move(f));
  }
  return filas;
}

// Keys are relative paths, and a folder's ends in "/" with empty content, so an added or removed
// empty folder also shows in a comparison.
std::map<std::string, std::string> Instantanea(const fs::path& carpeta) {
  std::map<std::string, std::string> r;
  for (const auto& e : fs::recursive_directory_iterator(carpeta))
    if (e.is_regular_file())
      r[fs::relative(e.path(), carpeta).string()] = test::readFileBytes(e.path());
    else
      r[fs::relative(e.path(), carpeta).string() + "/"] = "";
  return r;
}

void SembrarIntercambio(const fs::path& vtemp) {
  EscribirTabla(vtemp, TablaAsignomt(Herramienta::Yedra), 1,
                [](dbf::Table& t, std::size_t) { t.field("COD").setString("VIEJA"); });
  EscribirTabla(vtemp, TablaGrupost(Herramienta::Xade), 1,
                [](dbf::Table& t, std::size_t) { t.field("ABREV").setString("VIEJO"); });
  test::writeFileBytes(vtemp / "ASIGNOMT.MDX", "índice viejo");
}

void PonerNiveles(const fs::path& cursost, const std::map<std::string, std::vector<std::string>>& niveles) {
  dbf::Table t(cursost);
  for (t.first(); !t.eof(); t.next()) {
    // Courses without an entry stay untouched; an entry needs three strings, in the order TURNO,
    // NIVEL, CURSO.
    auto it = niveles.find(t.field("CODCURSO").asString());
    if (it == niveles.end()) continue;
    t.edit();
    t.field("TURNO").setString(it->second[0]);
    t.field("NIVEL").setString(it->second[1]);
    t.field("CURSO").setString(it->second[2]);
    t.post();
  }
}

Resultado ExportarXadeFixture(RespuestasXade& io, const fs::path& carpeta, const std::string& convocatoria) {
  xade::ExportacionXade x(io);
  Resultado r = x.Empezar(carpeta);
  if (r != Resultado::EnCurso) return r;
  x.Continuar(convocatoria);
  // Levels must be in the table before Aceptar runs: a row 30003 gets T, BAC and 1.
  PonerNiveles(x.TablaCursos(),
               {{"30001", {"M", "ESO", "1"}}, {"30002", {"M", "ESO", "2"}}, {"30003", {"T", "BAC", "1"}}});
  return x.Aceptar();
}

}  // namespace vardes::transfer::prueba
