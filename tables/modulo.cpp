/*
 * Gives the data module its table components and the settings they open with. A component stores
 * its index and filter apart from its cursor, so Open applies whatever was set while it was
 * closed, and a change on an open one takes effect at once. Several components name the same file
 * under different indexes, each with a cursor and settings of its own. The module's constructor
 * lists the components, records their input masks and installs the template rules; the rules that
 * need the model wait for Conectar. The destructor detaches those first and then closes each
 * table.
 */
#include "tables/modulo.h"

#include "platform/paths.h"

namespace vardes {

// ---------------------------------------------------------------- TablaDatos

TablaDatos::TablaDatos(std::string nombre, const BaseDatos& base, std::string archivo, std::string indice)
    : nombre_(std::move(nombre)), base_(&base), archivo_(std::move(archivo)), indice_(std::move(indice)) {}

// Worked out anew on each call, so a folder or file that appears or is renamed later is found at
// the next opening.
fs::path TablaDatos::Ruta() const {
  fs::path carpeta = base_->Carpeta;
  // With an error code, a folder that is missing or cannot be read counts as no directory instead
  // of throwing.
  std::error_code ec;
  // The search restarts from the root, since a parent may be the part spelled differently:
  // "/prog/Plantillas" is looked up as "prog/Plantillas" under "/".
  if (!fs::is_directory(carpeta, ec))  // a folder spelled in another case
    carpeta = paths::resolvePathNoCase(carpeta.root_path(), carpeta.relative_path());
  return paths::resolveNoCase(carpeta, archivo_);
}

void TablaDatos::Open() {
  // A second Open changes nothing: the cursor keeps its row.
  if (tabla_.isOpen()) return;
  tabla_.open(Ruta());
  try {
    if (!indice_.empty()) tabla_.setTag(indice_);
    AplicarFiltro();
  } catch (...) {
    // Left open, a half-prepared cursor would report Active, and the next Open would return early
    // without its index or filter.
    tabla_.close();
    throw;
  }
}

void TablaDatos::Close() {
  tabla_.close();
}

void TablaDatos::SetIndice(const std::string& indice) {
  // The cursor changes first: if setTag throws, the stored index is still the previous one.
  if (tabla_.isOpen()) tabla_.setTag(indice);
  indice_ = indice;
}

void TablaDatos::SetFiltro(dbf::Table::Filter filtro) {
  filtro_ = std::move(filtro);
  AplicarFiltro();
}

// The switch starts off, so SetFiltro alone hides no rows until this is called with true.
void TablaDatos::SetFiltrado(bool filtrado) {
  filtrado_ = filtrado;
  AplicarFiltro();
}

void TablaDatos::AplicarFiltro() {
  if (!tabla_.isOpen()) return;
  // Both the switch and a filter are needed; switched on with an empty filter, the cursor is
  // cleared like one switched off.
  if (filtrado_ && filtro_)
    tabla_.setFilter(filtro_);
  else if (tabla_.filter())
    tabla_.clearFilter();
}

// ---------------------------------------------------------------- TDataMod

namespace {

// Masks of the subject-line cursors ("\xBD" is "½" in Windows-1252).
const char* const kMascaraNumero = "#[#][#]";
// A hex escape takes in every hex digit that follows it, so "\xBD" must be followed by something
// else, as "]" or "," here.
const char* const kMascaraHoras = "*3[#,\xBD]";
const char* const kMascaraSesi28 = "*28[#,\xBD,.]";
const char* const kMascaraSesiCon28 = "*28[#,(,),\xBD,.]";
const char* const kMascaraSesi14 = "*14[#,\xBD,.]";
const char* const kMascaraSesiCon14 = "*14[#,(,),\xBD,.]";
const char* const kMascaraNivelCon = "{ ,#}";

}  // namespace

// Each component keeps a pointer to its database, so the three databases are declared before the
// components and must stay where they are while the module lives.
TDataMod::TDataMod(const fs::path& carpetaPrograma)
    : CarpetaPrograma(carpetaPrograma),
      Database{"Vardes", carpetaPrograma},
      DatabasePlanti{"VardesPl", paths::resolvePathNoCase(carpetaPrograma, "plantillas/general")},
      DatabaseDepart{"VardesDepart", paths::resolveNoCase(carpetaPrograma, "Departamentos")},
      TablaNomAsg("TablaNomAsg", Database, "Nomasg.dbf", "N"),
      TablaNomAsgList("TablaNomAsgList", Database, "Nomasg.dbf", "ABREV"),
      TablaProf("TablaProf", Database, "prof.dbf", "N"),
      TablaProfList("TablaProfList", Database, "prof.dbf", "ABREV"),
      TablaGrup("TablaGrup", Database, "grup.DBF", "N"),
      TablaGrupList("TablaGrupList", Database, "grup.DBF", "ABREV"),
      TablaAula("TablaAula", Database, "aula.DBF", "N"),
      TablaAulaList("TablaAulaList", Database, "aula.DBF", "ABREV"),
      TablaAsig("TablaAsig", Database, "asig.dbf", "ASIG"),
      TablaAsigEstruct("TablaAsigEstruct", Database, "asig.DBF", "PROF"),
      TablaAsigEditSes("TablaAsigEditSes", Database, "asig.DBF", "N"),
      TablaAsigProf("TablaAsigProf", Database, "AsigProf.DBF", "N"),
      TablaConex("TablaConex", Database, "conex.dbf", "ABREV"),
      TablaTextosCelda("TablaTextosCelda", Database, "textocel.dbf", "TEXTO"),
      TablaErrores("TablaErrores", Database, "errores.dbf", ""),
      TablaDepart("TablaDepart", Database, "Depart.dbf", "DEP"),
      TablaAsigDepart("TablaAsigDepart", Database, "AsigDepart.DBF", "N"),
      TablaSoluc("TablaSoluc", Database, "soluc.DBF", ""),
      TablaSinColocar("TablaSinColocar", Database, "SinColoc.DBF", "NUM"),
      TablaColocadas("TablaColocadas", Database, "Coloc.DBF", "NUM"),
      TablaFijas("TablaFijas", Database, "Fijas.DBF", "NUM"),
      TablaMarcadas("TablaMarcadas", Database, "Marcadas.DBF", "NUM"),
      TablaReasig("TablaReasig", Database, "Reasig.DBF", "NUM"),
      TablaNoPref("TablaNoPref", Database, "noprefer.DBF", "NUM"),
      TablaNoProhib("TablaNoProhib", Database, "noprohib.DBF", "NUM"),
      TablaNoAlter("TablaNoAlter", Database, "noalter.DBF", "NUM"),
      TablaInfoProf("TablaInfoProf", Database, "infoprof.DBF", "NUM"),
      TablaProfDisp("TablaProfDisp", Database, "profdisp.DBF", "NUM"),
      TablaSTOcup("TablaSTOcup", Database, "stocup.DBF", "OCUP"),
      TablaConfGen("TablaConfGen", Database, "confgen.DBF", ""),
      TablaProfTemp("TablaProfTemp", Database, "proftemp.dbf", "ABREV"),
      TablaGrupTemp("TablaGrupTemp", Database, "gruptemp.dbf", "ABREV"),
      TablaAulaTemp("TablaAulaTemp", Database, "aulatemp.dbf", "ABREV"),
      TablaAsigTemp("TablaAsigTemp", Database, "asigtemp.dbf", "N"),
      TablaNomAsgPl("TablaNomAsgPl", DatabasePlanti, "NomAsgpl.dbf", "N"),
      TablaNomAsgPlList("TablaNomAsgPlList", DatabasePlanti, "NomAsgpl.dbf", "ABREV"),
      TablaNivCurPl("TablaNivCurPl", DatabasePlanti, "NivCurPl.dbf", "NIVCUR"),
      TablaNivCurPlList("TablaNivCurPlList", DatabasePlanti, "NivCurPl.dbf", "NIVCUR"),
      TablaAsigCurPl("TablaAsigCurPl", DatabasePlanti, "AsigCurPl.DBF", "NIVCUR") {
  // CerrarTablas and the destructor reach the components only through this list; a new component
  // must be added here too.
  tablas_ = {&TablaNomAsg,       &TablaNomAsgList, &TablaProf,         &TablaProfList,    &TablaGrup,
             &TablaGrupList,     &TablaAula,       &TablaAulaList,     &TablaAsig,        &TablaAsigEstruct,
             &TablaAsigEditSes,  &TablaAsigProf,   &TablaConex,        &TablaTextosCelda, &TablaErrores,
             &TablaDepart,       &TablaAsigDepart, &TablaSoluc,        &TablaSinColocar,  &TablaColocadas,
             &TablaFijas,        &TablaMarcadas,   &TablaReasig,       &TablaNoPref,      &TablaNoProhib,
             &TablaNoAlter,      &TablaInfoProf,   &TablaProfDisp,     &TablaSTOcup,      &TablaConfGen,
             &TablaProfTemp,     &TablaGrupTemp,   &TablaAulaTemp,     &TablaAsigTemp,    &TablaNomAsgPl,
             &TablaNomAsgPlList, &TablaNivCurPl,   &TablaNivCurPlList, &TablaAsigCurPl};

  const std::map<std::string, std::string> lineas{{"NALUM", kMascaraNumero},    {"NCON", kMascaraNumero},
                                                  {"NCONFLEX", kMascaraNumero}, {"NHORAS", kMascaraHoras},
                                                  {"SESI", kMascaraSesi28},     {"SESICON", kMascaraSesiCon28}};
  std::map<std::string, std::string> estruct = lineas;
  // The cross-table cursor has the masks of TablaAsig except the one for NCONFLEX.
  estruct.erase("NCONFLEX");
  const std::map<std::string, std::string> cortas{
      {"SESI", kMascaraSesi14}, {"SESICON", kMascaraSesiCon14}, {"NIVELCON", kMascaraNivelCon}};
  // Keyed by component name, not by file: on the same subject-lines file, SESI takes 28 characters
  // through TablaAsig but 14 through TablaAsigEditSes.
  mascaras_ = {{TablaAsig.Nombre(), lineas},
               {TablaAsigEstruct.Nombre(), estruct},
               {TablaAsigEditSes.Nombre(), cortas},
               {TablaAsigTemp.Nombre(), cortas},
               {TablaAsigCurPl.Nombre(), {{"SESIONES", kMascaraSesi14}, {"NHORAS", kMascaraHoras}}}};
  // Desconectar does not reset the events of these template tables, so their rules last as long as
  // the module.
  InstalarReglasPlantilla();
  CerrarTablas();
}

TDataMod::~TDataMod() {
  // The row rules go first, so none of them can reach the frame or its model while the tables
  // close.
  Desconectar();
  for (TablaDatos* t : tablas_) {
    // Caught table by table, so one failure does not keep the rest from closing; an exception
    // leaving a destructor would end the program.
    try {
      t->Close();
    } catch (...) {
      // Nothing can be reported while the program ends.
    }
  }
}

// Unlike the destructor, this lets an exception out, and the tables after the failing one are then
// not closed.
void TDataMod::CerrarTablas() {
  for (TablaDatos* t : tablas_) t->Close();
}

const std::map<std::string, std::string>& TDataMod::Mascaras(const TablaDatos& t) const {
  // Static, because the function returns a reference: a component without masks gets this empty
  // map, and looking it up adds no entry.
  static const std::map<std::string, std::string> ninguna;
  auto it = mascaras_.find(t.Nombre());
  return it == mascaras_.end() ? ninguna : it->second;
}

void TDataMod::VaciarTabla(TablaDatos& tabla) {
  // Works on the path alone, so the component need not be open; VaciarIncidencias passes one that
  // never was.
  dbf::Table::emptyFile(tabla.Ruta());
}

AvisosTablas& TDataMod::Av() {
  // Stands in when Avisos is null, so the row rules can send messages and ask questions without
  // testing for it; a question then gets No.
  static AvisosTablas ninguno;
  return Avisos ? *Avisos : ninguno;
}

}  // namespace vardes
