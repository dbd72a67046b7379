/*
 * Describes the exchange tables of both tools and writes them to disk. The builders in yedra and
 * xade pair each field with a member of a row struct, and the Tabla functions reduce them through
 * Definicion() to file name, fields and index tags, choosing by Herramienta where both tools have
 * the table. CrearTabla makes an empty file from such a definition and EscribirTabla fills it row
 * by row. ConfirmarTablas comes last: it checks that the files to be replaced can be written and
 * then commits the staging folder to its target.
 */
#include "transfer/common/tablas.h"

#include "platform/dbf/table.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/staged_folder.h"
#include "transfer/common/codigos.h"
#include "transfer/common/parada.h"

namespace vardes::transfer {

using dbf::charField;
using dbf::floatField;
using dbf::intField;
using dbf::logicalField;
using dbf::tag;

namespace yedra {

// Each entry pairs a field's name, type and width with the member of F that holds its value; the
// closing {} is the list of index tags, here none. The other builders follow the same pattern.
TablaFilas<FilaAsignomt> FilasAsignomt() {
  using F = FilaAsignomt;
  return {"ASIGNOMT.DBF",
          {{charField("COD", 10), &F::cod},
           {charField("CODLARGO", 10), &F::codlargo},
           {charField("NOMBRE", 80), &F::nombre},
           {charField("CODTAREA", kAnchoClave), &F::codtarea},
           {logicalField("ESTAREA"), &F::estarea}},
          {}};
}

// Here CODTAREA has no member behind it and a width of its own, unlike in ASIGNOMT.DBF; the
// key-wide columns are MATERIA and OFERTAMATRI.
TablaFilas<FilaAsignomt2> FilasAsignomt2() {
  using F = FilaAsignomt2;
  return {"ASIGNOMT2.DBF",
          {{charField("COD", 10), &F::cod},
           {charField("CODLARGO", 10), &F::codlargo},
           {charField("NOMBRE", 80), &F::nombre},
           {charField("MATERIA", kAnchoClave), &F::materia},
           {charField("OFERTAMATRI", kAnchoClave), &F::ofertamatri},
           {charField("CODTAREA", 12), {}},
           {logicalField("ESTAREA"), &F::estarea}},
          {}};
}

// DNI is an integer field with no member in the row, while the xade table of the same name
// declares it as text.
TablaFilas<FilaProft> FilasProft() {
  using F = FilaProft;
  return {"PROFT.DBF",
          {{charField("ABREV", 10), &F::abrev},
           {charField("NOMBRE", 80), &F::nombre},
           {charField("DEPART", 40), &F::depart},
           {intField("DNI"), {}},
           {charField("X_EMPLEADO", kAnchoClave), &F::xEmpleado},
           {charField("F_TOMAPOS", 10), &F::fTomapos}},
          {}};
}

TablaFilas<FilaAulat> FilasAulat() {
  using F = FilaAulat;
  return {"AULAT.DBF",
          {{charField("ABREV", 10), &F::abrev},
           {charField("NOMBRE", 80), &F::nombre},
           {charField("EDIFICIO", 1), {}},
           {intField("MAXALUM"), {}},
           {charField("DEPCENTRO", kAnchoClave), &F::depcentro}},
          {}};
}

TablaFilas<FilaCursost> FilasCursost() {
  using F = FilaCursost;
  return {"CURSOST.DBF",
          {{charField("ABREV", 3), &F::abrev},
           {charField("TURNO", 1), {}},
           {charField("NIVEL", 5), &F::nivel},
           {charField("CURSO", 3), &F::curso},
           {charField("CLAVE", kAnchoClave), &F::clave},
           {charField("ESTUD", 80), &F::estud}},
          {}};
}

// CLAVE and CLAVECURSO share kAnchoClave with CLAVE of CURSOST.DBF, so a key that fits there fits
// here uncut. Keep the widths together when changing one.
TablaFilas<FilaGrupost> FilasGrupost() {
  using F = FilaGrupost;
  return {"GRUPOST.DBF",
          {{charField("ABREV", 10), &F::abrev},
           {charField("TURNO", 1), {}},
           {charField("NIVEL", 5), &F::nivel},
           {charField("CURSO", 3), &F::curso},
           {charField("GRUPO", 2), &F::grupo},
           {charField("CLAVE", kAnchoClave), &F::clave},
           {charField("CLAVECURSO", kAnchoClave), &F::claveCurso},
           {charField("DESCRIP", 80), &F::descrip}},
          {}};
}

// CPROF, CAULA and TURNO have no member in the row. CLAVE and CLAVECURSO are as wide as in
// GRUPOST.DBF, so the same keys fit both tables.
TablaFilas<FilaAsigt> FilasAsigt() {
  using F = FilaAsigt;
  return {"ASIGT.DBF",
          {{charField("CASIG", 10), &F::casig},
           {charField("CPROF", 10), {}},
           {charField("CGRUP", 10), &F::cgrup},
           {charField("CAULA", 10), {}},
           {charField("TURNO", 10), {}},
           {charField("NIVEL", 5), &F::nivel},
           {charField("CURSO", 3), &F::curso},
           {charField("GRUPO", 2), &F::grupo},
           {floatField("HORAS"), &F::horas},
           {charField("SESIONES", 20), &F::sesiones},
           {charField("CLAVE", kAnchoClave), &F::clave},
           {charField("CLAVECURSO", kAnchoClave), &F::claveCurso},
           {charField("CTAREA", 10), &F::ctarea}},
          {}};
}

// Also the base of FilasDiashorast2: a column added or changed here changes both tables. The row
// struct has an orden member too, which this table does not write.
TablaFilas<FilaDiasHoras> FilasDiashorast() {
  using F = FilaDiasHoras;
  return {"DIASHORAST.DBF",
          {{charField("DIHO", 10), &F::diho},
           {charField("CODDIHO", kAnchoClave), &F::coddiho},
           {charField("DIA", 20), &F::dia},
           {charField("TEXTODIA", 20), {}},
           {charField("HORA", 8), &F::hora},
           {charField("TEXTOHOR", 15), &F::textohor},
           {charField("HORADESDE", 8), &F::horadesde},
           {charField("HORAHASTA", 8), &F::horahasta},
           {charField("MINUTOS", 8), &F::minutos}},
          {}};
}

TablaFilas<FilaDiasHoras> FilasDiashorast2() {
  // Works on a copy of the first table's description, so the two share their columns and row type
  // and differ only in what follows.
  TablaFilas<FilaDiasHoras> t = FilasDiashorast();
  t.archivo = "DIASHORAST2.DBF";
  t.columnas.push_back({intField("ORDEN"), &FilaDiasHoras::orden});
  // The tag names the ORDEN field added just above; without that field the index would have
  // nothing to refer to.
  t.etiquetas = {tag("ORDEN")};
  return t;
}

TablaFilas<FilaPeriodos> FilasPeriodos() {
  using F = FilaPeriodos;
  return {"PERIODOS.DBF",
          {{charField("CJORNADA", 10), &F::cjornada},
           {charField("JORNADA", 40), &F::jornada},
           {charField("FECINI", 10), &F::fecini},
           {charField("FECFIN", 10), &F::fecfin}},
          {}};
}

}  // namespace yedra

namespace xade {

// Shares its file name with the yedra table but not its layout: TURNO has a member here, there are
// no CLAVE columns, and the group, subgroup and course codes and names have columns of their own.
// Code that reads GRUPOST.DBF by field name must know which tool wrote it.
TablaFilas<FilaGrupost> FilasGrupost() {
  using F = FilaGrupost;
  return {"GRUPOST.DBF",
          {{charField("ABREV", 10), &F::abrev},
           {charField("TURNO", 1), &F::turno},
           {charField("NIVEL", 5), &F::nivel},
           {charField("CURSO", 3), &F::curso},
           {charField("GRUPO", 2), &F::grupo},
           {charField("NUMALUMN", 2), {}},
           {charField("DESCRIP", 80), &F::descrip},
           {charField("TUTOR", 10), {}},
           {charField("CODGRUXADE", 15), &F::codgru},
           {charField("CODSUBGRUXADE", 15), &F::codsubgru},
           {charField("CODCURSOXADE", 15), &F::codcurso},
           {charField("NOMEGRUPOXADE", 100), &F::nomegrupo},
           {charField("NOMEABREVGRUPXADE", 100), &F::nomeabrevgrup},
           {charField("NOMESUBGRUXADE", 100), &F::nomesubgru},
           {charField("NOMEABREVSUBGRUXADE", 100), &F::nomeabrevsubgru},
           {charField("NOMECURSOXADE", 100), &F::nomecurso}},
          {}};
}

// CODTAREA is 10 wide here and not kAnchoClave as in yedra, and CODLARGO2 exists only in this
// layout.
TablaFilas<FilaAsignomt> FilasAsignomt() {
  using F = FilaAsignomt;
  return {"ASIGNOMT.DBF",
          {{charField("COD", 10), &F::cod},
           {charField("CODLARGO", 10), &F::codlargo},
           {charField("NOMBRE", 80), &F::nombre},
           {logicalField("ESTAREA"), &F::estarea},
           {charField("CODTAREA", 10), &F::codtarea},
           {charField("CODLARGO2", 50), &F::codlargo2}},
          {}};
}

TablaFilas<FilaAsignomt2> FilasAsignomt2() {
  using F = FilaAsignomt2;
  return {"ASIGNOMT2.DBF",
          {{charField("COD", 10), &F::cod},
           {charField("CODLARGO", 10), &F::codlargo},
           {charField("NOMBRE", 80), &F::nombre},
           {charField("CODMATERIA", 20), &F::codmateria},
           {charField("CODCURSO", 20), &F::codcurso},
           {logicalField("ESTAREA"), &F::estarea},
           {charField("CODTAREA", 10), &F::codtarea},
           {charField("ABREVXADE", 100), &F::abrevxade}},
          {}};
}

// Unlike the yedra table this one asks for an index, on ABREV.
TablaFilas<FilaProft> FilasProft() {
  using F = FilaProft;
  return {"PROFT.DBF",
          {{charField("ABREV", 10), &F::abrev},
           {charField("NOMBRE", 80), &F::nombre},
           {charField("DEPART", 40), {}},
           {charField("DNI", 15), {}},
           {charField("X_EMPLEADO", 10), &F::xEmpleado}},
          {tag("ABREV")}};
}

TablaFilas<FilaAulat> FilasAulat() {
  using F = FilaAulat;
  return {"AULAT.DBF",
          {{charField("ABREV", 10), &F::abrev},
           {charField("NOMBRE", 80), &F::nombre},
           {charField("EDIFICIO", 1), {}},
           {intField("MAXALUM"), {}},
           {charField("CODAULA", 10), &F::codaula}},
          {}};
}

// TURNO is one character and has a member, where the yedra table has ten and none; both key
// columns are 10 wide instead of kAnchoClave.
TablaFilas<FilaAsigt> FilasAsigt() {
  using F = FilaAsigt;
  return {"ASIGT.DBF",
          {{charField("CASIG", 10), &F::casig},
           {charField("CPROF", 10), {}},
           {charField("CGRUP", 10), &F::cgrup},
           {charField("CAULA", 10), {}},
           {charField("TURNO", 1), &F::turno},
           {charField("NIVEL", 5), &F::nivel},
           {charField("CURSO", 3), &F::curso},
           {charField("GRUPO", 2), &F::grupo},
           {floatField("HORAS"), &F::horas},
           {charField("SESIONES", 20), &F::sesiones},
           {charField("CLAVE", 10), &F::clave},
           {charField("CLAVECURSO", 10), &F::claveCurso},
           {charField("CTAREA", 10), &F::ctarea}},
          {}};
}

// RESERVADO keeps its place among the columns without a member in the row. HORAINI has the width
// it has in PLANTILLA.DBF.
TablaFilas<FilaHorario> FilasHorarioxadecsv() {
  using F = FilaHorario;
  return {"HORARIOXADECSV.DBF",
          {{intField("NLIN"), &F::nlin},
           {charField("DIASEM", 10), &F::dia},
           {charField("HORAINI", 5), &F::horaIni},
           {charField("GRUPO_SUBGRU", 200), &F::grupo},
           {charField("MATERIA", 200), &F::materia},
           {charField("PROFESOR", 200), &F::profesor},
           {charField("RESERVADO", 50), {}},
           {charField("AULA", 100), &F::aula}},
          {}};
}

}  // namespace xade

// Only name, fields and tags are passed on; the links to row members stay with the builder. A
// value other than Yedra takes the XADE layout, here and in the functions alike below.
DefinicionTabla TablaAsignomt(Herramienta h) {
  return h == Herramienta::Yedra ? yedra::FilasAsignomt().Definicion() : xade::FilasAsignomt().Definicion();
}

DefinicionTabla TablaAsignomt2(Herramienta h) {
  return h == Herramienta::Yedra ? yedra::FilasAsignomt2().Definicion() : xade::FilasAsignomt2().Definicion();
}

DefinicionTabla TablaProft(Herramienta h) {
  return h == Herramienta::Yedra ? yedra::FilasProft().Definicion() : xade::FilasProft().Definicion();
}

DefinicionTabla TablaAulat(Herramienta h) {
  return h == Herramienta::Yedra ? yedra::FilasAulat().Definicion() : xade::FilasAulat().Definicion();
}

// The two layouts share only their first four fields; code that needs CODCURSO or its tag can
// count on them only for XADE, and CLAVE only for Yedra.
DefinicionTabla TablaCursost(Herramienta h) {
  if (h == Herramienta::Yedra) return yedra::FilasCursost().Definicion();
  // The XADE tool fills its courses row by row (the level grid edits them).
  return {"CURSOST.DBF",
          {charField("ABREV", 3), charField("TURNO", 1), charField("NIVEL", 5), charField("CURSO", 3),
           charField("NOMECURSO", 50), charField("CODCURSO", 10)},
          {tag("CODCURSO")}};
}

DefinicionTabla TablaGrupost(Herramienta h) {
  return h == Herramienta::Yedra ? yedra::FilasGrupost().Definicion() : xade::FilasGrupost().Definicion();
}

DefinicionTabla TablaAsigt(Herramienta h) {
  return h == Herramienta::Yedra ? yedra::FilasAsigt().Definicion() : xade::FilasAsigt().Definicion();
}

// Takes no Herramienta because only yedra has a builder for this table; the same holds for
// DIASHORAST2.DBF and PERIODOS.DBF.
DefinicionTabla TablaDiashorast() {
  return yedra::FilasDiashorast().Definicion();
}

DefinicionTabla TablaDiashorast2() {
  return yedra::FilasDiashorast2().Definicion();
}

DefinicionTabla TablaPeriodos() {
  return yedra::FilasPeriodos().Definicion();
}

DefinicionTabla TablaConvocaxade() {
  return {"CONVOCAXADE.DBF", {charField("CONVOCATORIA", 10), charField("DESCRIPCION", 60)}, {}};
}

DefinicionTabla TablaPlantilla() {
  return {"PLANTILLA.DBF", {intField("HORA"), charField("HORAINI", 5), charField("HORAFIN", 5)}, {tag("HORA")}};
}

DefinicionTabla TablaHorarioxadecsv() {
  return xade::FilasHorarioxadecsv().Definicion();
}

// HORA and SESIONES are floating because they hold halves, such as a start at 2.5 or a length of
// 1.5 hours; DIA is a whole number. The other fields are text, and LeerPosicion depends on the
// names of these three.
DefinicionTabla TablaSoluc() {
  return {"SOLUC.DBF",
          {charField("ASIG", 10), charField("PROF", 10), charField("CODGRUPO", 10), charField("TURNO", 1),
           charField("NIVEL", 5), charField("CURSO", 3), charField("GRUPO", 1), charField("AULA", 10),
           charField("TAREA", 4), dbf::smallIntField("DIA"), floatField("HORA"), floatField("SESIONES")},
          {tag("ASIG"), tag("PROF")}};
}

// Gives SOLUC.DBF, SOLUC.MDX, HORARIOXADECSV.DBF and HORARIOXADECSV.MDX. The names come from the
// definitions, so a renamed table is followed here. An index is listed even for a table without
// tags, which does no harm in ComprobarReemplazables: it passes over names that are not in the
// folder.
std::vector<std::string> ArchivosDeLaSolucion() {
  std::vector<std::string> r;
  for (const auto& def : {TablaSoluc(), TablaHorarioxadecsv()}) {
    r.push_back(def.archivo);
    r.push_back(ArchivoIndice(def.archivo));
  }
  return r;
}

// These tables have no definition here, so their names are written out, each followed by that of
// its index.
std::vector<std::string> ArchivosDelOrganizador() {
  std::vector<std::string> r;
  for (const char* tabla : {"TIPGRUP.DBF", "CONEX.DBF", "CODIGOS.DBF"}) {
    r.push_back(tabla);
    r.push_back(ArchivoIndice(tabla));
  }
  return r;
}

// Returns the resolved path and not the plain join, so that EscribirTabla opens the very file that
// was created, however its name is spelled on disk.
std::filesystem::path CrearTabla(const std::filesystem::path& carpeta, const DefinicionTabla& definicion) {
  std::filesystem::path ruta = dbf::Table::resolve(carpeta / definicion.archivo);
  dbf::Table::create(ruta, definicion.campos, definicion.etiquetas);
  return ruta;
}

// Calls rellenar once for each index from 0 to filas - 1, between append and post, so it should
// only set fields of the current row. With filas 0 the result is a table with its fields and no
// rows.
void EscribirTabla(const std::filesystem::path& carpeta, const DefinicionTabla& definicion, std::size_t filas,
                   const std::function<void(dbf::Table&, std::size_t)>& rellenar) {
  dbf::Table t(CrearTabla(carpeta, definicion), dbf::OpenMode::Exclusive);
  {
    // The inner block exists for this object: the batch refers to t and has to end before t is
    // closed.
    dbf::Table::Batch lote(t);
    for (std::size_t i = 0; i < filas; ++i) {
      // Checked before the row is appended, so a stop never falls between append and post. The
      // Parada leaves through the destructors of the batch and the table.
      ComprobarParada();
      t.append();
      rellenar(t, i);
      t.post();
    }
  }
  t.close();
}

// Pass a std::string to this overload: between these four, a bare literal would pick the bool one,
// since pointer to bool is a built-in conversion and ranks above building a string. A plain int
// matches none of them best and does not compile, so convert it to long long first.
void PonerCampo(dbf::Table& t, const char* campo, const std::string& valor) {
  t.field(campo).setString(valor);
}
void PonerCampo(dbf::Table& t, const char* campo, bool valor) {
  t.field(campo).setBool(valor);
}
void PonerCampo(dbf::Table& t, const char* campo, double valor) {
  t.field(campo).setDouble(valor);
}
void PonerCampo(dbf::Table& t, const char* campo, long long valor) {
  t.field(campo).setInt(valor);
}

// Throws at the first existing file that cannot be written. A name that is not found has nothing
// to replace and is skipped.
void ComprobarReemplazables(const std::filesystem::path& carpeta, const std::vector<std::string>& nombres) {
  for (const std::string& nombre : nombres) {
    const auto ruta = paths::findNoCase(carpeta, nombre);
    int causa = 0;
    if (ruta && !files::checkWritable(*ruta, nullptr, &causa))
      throw std::runtime_error("«" + ruta->filename().string() +
                               "» de la carpeta de intercambio: " + files::systemErrorText(causa) + ".");
  }
}

// sobran goes both to the check and to the commit, along with the files staged so far, so all the
// tables must be written and closed before this call.
void ConfirmarTablas(files::StagedFolder& staged, const std::vector<std::string>& sobran) {
  std::vector<std::string> nombres = sobran;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(staged.path(), ec), fin; !ec && it != fin; it.increment(ec))
    nombres.push_back(it->path().filename().string());
  // Must come before the commit: a file that cannot be replaced is then reported while the target
  // folder still has its old files.
  ComprobarReemplazables(staged.target(), nombres);
  std::string error;
  // A failed commit returns its reason as text; it is thrown so that callers meet both kinds of
  // failure as a runtime_error.
  if (!staged.commit(sobran, &error)) throw std::runtime_error(error);
}

// Replaces what follows the last dot: "SOLUC.DBF" becomes "SOLUC.MDX". Without a dot rfind gives
// npos, substr keeps the whole name and the extension is simply added.
std::string ArchivoIndice(const std::string& archivo) {
  auto punto = archivo.rfind('.');
  return archivo.substr(0, punto) + ".MDX";
}

}  // namespace vardes::transfer
