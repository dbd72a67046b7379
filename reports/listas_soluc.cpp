/*
 * Prints the session lists of a solution and two reports on teachers' hours. TFormListasd finds
 * its table and title by the name of the list on show and uses a fixed set of columns in a small
 * font; TFormListasE takes its columns from the fields of the table itself. Both lay out the
 * columns on construction. Their Preparar borrows the table's cursor, collects the text of every
 * row and hands all of them to the Listado at once.
 */
#include "reports/listas_soluc.h"

#include <algorithm>
#include <cstring>

#include "core/traduccion.h"
#include "reports/campos.h"
#include "reports/fuentes.h"

namespace vardes::informes {

namespace {

struct ListaSoluc {
  const char* nombre;
  // A pointer to member, so the table of lists can be constant and is joined to a data module only
  // when a report is built.
  TablaDatos TDataMod::*tabla;
  const char* clave;
  const char* titulo;
};

constexpr ListaSoluc kListas[] = {
    {"sincolocar", &TDataMod::TablaSinColocar, "SSesSinColoc", "Sesiones sin colocar"},
    {"colocadas", &TDataMod::TablaColocadas, "SSesColocadas", "Sesiones colocadas"},
    {"libres", &TDataMod::TablaReasig, "SSesReasig", "Sesiones reasignadas"},
    {"marcadas", &TDataMod::TablaMarcadas, "SSesMarcadas", "Sesiones marcadas"},
    {"fijas", &TDataMod::TablaFijas, "SSesFijadas", "Sesiones fijadas"},
    {"nopref", &TDataMod::TablaNoPref, "SSesNoPref", "Sesiones que no cumplen preferencias"},
    {"noprohib", &TDataMod::TablaNoProhib, "SSesNoProhib", "Sesiones que no cumplen prohibiciones"},
    {"noalter", &TDataMod::TablaNoAlter, "SSesNoAlter", "Sesiones que no cumplen alternancia"},
    {"infoprof", &TDataMod::TablaInfoProf, "SInfoProf", "Informe de horarios de profesores"},
    {"profdisp", &TDataMod::TablaProfDisp, "SProfDisp", "Disponibilidad de horas de profesores"},
};

// The fourteen columns of a session list: field, width in characters, title.
struct ColumnaSesion {
  const char* campo;
  int caracteres;
};
constexpr ColumnaSesion kColumnasSesion[] = {
    {"NUM", 5},    {"ASIG", 8},   {"PROF", 8}, {"PROFR", 12}, {"GRUP", 8},    {"GRUPR", 12},   {"AULA", 8},
    {"AULAR", 12}, {"SESION", 6}, {"TIPO", 4}, {"CON", 8},    {"CONFLEX", 7}, {"NIVELCON", 5}, {"DIAHORA", 15},
};

std::string TituloSesion(const std::string& campo) {
  // A title is printed on one line: the grid's line-break sign between the
  // two words becomes a space.
  std::string reasig = " " + Mensaje("SReasig", "Reasig");
  if (campo == "NUM") return Mensaje("SNum", "Nº");
  if (campo == "ASIG") return Mensaje("SAsig", "Asig.");
  if (campo == "PROF") return Mensaje("SProf", "Prof.");
  if (campo == "PROFR") return Mensaje("SProf", "Prof.") + reasig;
  if (campo == "GRUP") return Mensaje("SGrup", "Grup.");
  if (campo == "GRUPR") return Mensaje("SGrup", "Grup.") + reasig;
  if (campo == "AULA") return Mensaje("SAula", "Aula");
  if (campo == "AULAR") return Mensaje("SAula", "Aula") + reasig;
  if (campo == "SESION") return Mensaje("SSesiones", "Sesiones");
  if (campo == "TIPO") return Mensaje("STipo", "Tipo");
  if (campo == "CON") return Mensaje("SConexion", "Conexión");
  if (campo == "CONFLEX") return Mensaje("SCon", "Con") + Mensaje("SFlex", "Flex");
  if (campo == "NIVELCON") return Mensaje("SNivel", "Nivel");
  // Reached by DIAHORA, and by any field without a branch above, so a new column needs its own
  // line here. The default texts give "Dia (Hora)".
  return Mensaje("SDia", "Dia") + " (" + Mensaje("SHora", "Hora") + ")";
}

// The small font of the session lists' layout (9 pixels high).
FuenteInforme FuentePequena(const FuenteInforme& general) {
  return ConPuntos(general, PuntosDeAltoPx(9));
}

}  // namespace

TFormListasd::TFormListasd(const EntornoInforme& e, const EleccionPapel& papel, TDataMod& dm,
                           std::string_view listaMostrada) {
  const ListaSoluc* lista = nullptr;
  // The names must match exactly. For an unknown name lista stays null, the title stays empty and
  // no table is chosen.
  for (const ListaSoluc& l : kListas)
    if (listaMostrada == l.nombre) lista = &l;
  if (lista) {
    tabla_ = &(dm.*(lista->tabla));
    titulo_ = Mensaje(lista->clave, lista->titulo);
  }
  listado_ = std::make_unique<Listado>(e, GeometriaListado(papel), titulo_);
  FuenteInforme pequena = FuentePequena(e.FuenteGeneral);
  listado_->FuentesColumnas(EnNegrita(pequena), pequena);
  // Measured in the small font, not with the list's AnchoO. If its "O" is 6 pixels wide a
  // character counts 4, so NUM spans 5 to 25 and the 118 characters of all the columns take 472
  // pixels.
  double caracter = e.Medidor->AnchoPx(pequena, "O") - 2;
  double izquierda = 5;
  for (const ColumnaSesion& c : kColumnasSesion) {
    double ancho = c.caracteres * caracter;
    listado_->AnadirColumna(TituloSesion(c.campo), izquierda, ancho);
    izquierda += ancho;
  }
}

TFormListasd::~TFormListasd() = default;

Documento TFormListasd::Preparar() {
  // Without a table the report is finished with no rows.
  if (!tabla_) return listado_->Terminar();
  CursorPrestado c(*tabla_);
  dbf::Table& t = c.T();
  std::vector<std::vector<std::string>> filas;
  for (t.first(); !t.eof(); t.next()) {
    std::vector<std::string>& celdas = filas.emplace_back();
    // The cells follow the order of kColumnasSesion, the same array that laid out the columns.
    for (const ColumnaSesion& col : kColumnasSesion) celdas.push_back(Campo(t, col.campo));
  }
  return listado_->Imprimir(filas);
}

// ------------------------------------------------------------------ TFormListasE

namespace {

// Whether a free-hour column (day letter and hour number, "L1" ... "D20") lies in
// the week grid.
bool ColumnaEnSemana(const std::string& nombre, int dias, int horas) {
  // The position of the letter is the day's index from 0. With 5 days and 6 hours, "X3" is day 2,
  // hour 3 and stays; "S1" is day 5 and goes; "L7" goes because of its hour.
  static const std::string kDias = "LMXJVSD";
  if (nombre.size() < 2) return true;
  std::size_t dia = kDias.find(nombre[0]);
  // A name with no digits after its first letter gives 0 and passes the hour test. With a first
  // letter that is no day it is kept, as not being an hour column.
  int hora = std::atoi(nombre.c_str() + 1);
  if (hora > horas) return false;
  return dia == std::string::npos || static_cast<int>(dia) < dias;
}

}  // namespace

TFormListasE::TFormListasE(const EntornoInforme& e, const EleccionPapel& papel, TDataMod& dm, InformeProfes informe,
                           int dias, int horas)
    : tabla_(informe == InformeProfes::InfoProf ? dm.TablaInfoProf : dm.TablaProfDisp) {
  bool disp = informe == InformeProfes::ProfDisp;
  std::string titulo = disp ? Mensaje("SProfDisp", "Disponibilidad de horas de profesores")
                            : Mensaje("SInfoProf", "Informe de horarios de profesores");
  listado_ = std::make_unique<Listado>(e, GeometriaListado(papel), titulo);
  CursorPrestado c(tabla_);
  dbf::Table& t = c.T();
  double izquierda = 5;
  for (int i = 0; i < t.fieldCount(); ++i) {
    const dbf::FieldInfo& f = t.fieldInfo(i);
    // The first three fields are kept whatever their names. From the fourth on, the availability
    // report drops the hours outside the week; the other report keeps every field.
    if (disp && i >= 3 && !ColumnaEnSemana(f.name, dias, horas)) continue;
    // From the fourth field on the width is fixed, 2 characters for availability and 7 for the
    // other report; only the first three use their field width.
    int caracteres = i >= 3 ? (disp ? 2 : 7) : f.width;
    // Capped at 20 characters, each a full "O" wide here. With an "O" of 9 pixels, a field of 30
    // characters gets 180 pixels and an availability hour 18.
    double ancho = std::min(caracteres, 20) * listado_->AnchoO();
    listado_->AnadirColumna(f.name == "NOMPROF" ? Mensaje("SNombre", "Nombre") : f.name, izquierda, ancho);
    // Since fields can be dropped, the column number may differ from the field index; Preparar
    // reads the cells through this list.
    campos_.push_back(i);
    izquierda += ancho;
  }
}

TFormListasE::~TFormListasE() = default;

Documento TFormListasE::Preparar() {
  CursorPrestado c(tabla_);
  dbf::Table& t = c.T();
  std::vector<std::vector<std::string>> filas;
  for (t.first(); !t.eof(); t.next()) {
    std::vector<std::string>& celdas = filas.emplace_back();
    for (int i : campos_) celdas.push_back(TextoCampo(t, i));
  }
  return listado_->Imprimir(filas);
}

}  // namespace vardes::informes
