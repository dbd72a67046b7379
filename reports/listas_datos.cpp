/*
 * Builds three kinds of printed list over the data tables: one source as a plain list, the
 * connections with their subject lines, and the teachers, groups or rooms with theirs. Each
 * constructor creates a Listado and gives it columns of provisional width; Preparar then reads the
 * rows, fits the columns to the texts and prints, so fitting has to come before the first row. The
 * two master and detail reports first group the rows of asig.dbf in a map by key, then walk the
 * masters and look up the lines of each. Static tables of field names, message keys and default
 * titles drive the layout.
 */
#include "reports/listas_datos.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/traduccion.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "reports/campos.h"
#include "reports/fuentes.h"

namespace vardes::informes {

namespace {

// The file behind a component, or a file of the program folder.
fs::path RutaVardes(TDataMod& dm, const char* archivo) {
  return dm.Database.Carpeta / archivo;
}

// Only the blanks at the end are trimmed, so padding inside the text survives; NombreMaestro
// counts on this to keep its parts aligned.
std::string Texto1252(std::string_view s) {
  return text::cp1252ToUtf8(text::trimRight(s));
}

// Column width in report pixels for a field `caracteres` wide: the run-time-column
// reports give a character the width of "O" less two pixels.
double AnchoCaracteres(const Listado& l, int caracteres) {
  // With an "O" 9 pixels wide, a field of 10 characters takes 10 * (9 - 2) = 70 pixels.
  return caracteres * (l.AnchoO() - 2);
}

// ------------------------------------------------------------------ TFormListas

struct DefinicionListas {
  FuenteListas fuente;
  const char* clave;
  const char* titulo;
  std::vector<const char*> campos;  // in the source's order
  // Fields named in campos that get no column. They stay in campos so that it still shows the full
  // field order.
  std::set<std::string> omitidos;
};

std::vector<const char*> CamposAsigProf() {
  // Callers receive bare pointers into these strings, so the strings are static and do not change
  // once built. The list is the six leading names followed by PR1, NGR1 up to PR10, NGR10, 26
  // names in all.
  static std::vector<std::string> nombres = [] {
    std::vector<std::string> n{"N", "N2", "ID", "ASIG", "NIVEL", "CURSO"};
    for (int k = 1; k <= 10; ++k) {
      n.push_back("PR" + std::to_string(k));
      n.push_back("NGR" + std::to_string(k));
    }
    return n;
  }();
  std::vector<const char*> r;
  for (const std::string& s : nombres) r.push_back(s.c_str());
  return r;
}

const std::vector<DefinicionListas>& DefinicionesListas() {
  // Shared by the teacher, group and room lists. It is declared before the table below because the
  // table copies it while being initialised.
  static const std::set<std::string> kEntidades{"ID", "N", "CUAD1", "CUAD2", "PREF"};
  static const std::vector<DefinicionListas> d{
      {FuenteListas::Incidencias, "SListaInciden", "Lista de incidencias", {"NASIG", "TEXTO"}, {"NASIG"}},
      {FuenteListas::Errores, "SListaErrores", "Errores", {"TEXTO", "TABLA", "LINEA", "ITEM"}, {}},
      {FuenteListas::NomAsg,
       "SListaNomAsig",
       "Lista de nombres de asignaturas",
       {"N", "N2", "ABREV", "ABREV8", "NOMBRE", "POND", "COLORFUENT", "COLORFONDO", "ESTILOFOND", "ID", "ACTIV"},
       {"COLORFUENT", "COLORFONDO", "ESTILOFOND", "ID", "N2"}},
      {FuenteListas::Asig,
       "SListaAsig",
       "Lista de asignaturas",
       {"N",        "ASIG",     "GRUP",  "PROF",   "AULA0", "AULA1", "AULA2", "AULA3",   "AULA4",
        "ACTIV",    "EDIFICIO", "NALUM", "NHORAS", "SESI",  "TIPO",  "NCON",  "SESICON", "NCONFLEX",
        "NIVELCON", "AULAN",    "N2",    "ID",     "PREF",  "PROFN", "GRUPN", "CUAD1",   "CUAD2"},
       {"PREF", "ID", "N2", "PROFN", "GRUPN", "AULAN", "CUAD1", "CUAD2"}},
      {FuenteListas::Prof,
       "SListaProf",
       "Lista de profesores",
       {"N", "ID", "NOMBRE", "ABREV", "MAXHDIA", "MINHDIA", "DEPART", "PREF", "CUAD1", "CUAD2"},
       kEntidades},
      {FuenteListas::Grup,
       "SListaGrup",
       "Lista de grupos",
       {"N", "ID", "ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "MAXALUM", "DESCRIP", "TUTOR", "PREF", "CUAD1",
        "CUAD2"},
       kEntidades},
      {FuenteListas::Aula,
       "SListaAulas",
       "Lista de aulas",
       {"N", "ID", "ABREV", "NOMBRE", "MAXALUM", "EDIFICIO", "PREF", "CUAD1", "CUAD2"},
       kEntidades},
      {FuenteListas::AsigProf, "SListaAsigProf", "Lista de asignaturas de profesores", CamposAsigProf(), {}},
  };
  return d;
}

const DefinicionListas& Definicion(FuenteListas f) {
  // A linear search is enough for this short table. A source without an entry gets the first one,
  // the incidents; the reference stays valid because the table is static.
  for (const DefinicionListas& d : DefinicionesListas())
    if (d.fuente == f) return d;
  return DefinicionesListas().front();
}

// The translated title of a column, by field name; other fields keep their name.
std::string TituloColumna(const std::string& campo) {
  // Field name to message key and default text. The fields whose titles are joined from several
  // messages or carry a number are handled after the lookup.
  static const std::map<std::string, std::pair<const char*, const char*>> kTitulos{
      {"N", {"SNum", "Nº"}},
      {"ABREV", {"SAbrev", "Abrev"}},
      {"ABREV8", {"SAbrevLarga", "Abrev.2"}},
      {"NOMBRE", {"SNombre", "Nombre"}},
      {"POND", {"SPond", "Pond."}},
      {"ASIG", {"SAsig", "Asig."}},
      {"GRUP", {"SGrupo", "Grupo"}},
      {"PROF", {"SProf", "Prof."}},
      {"ACTIV", {"SActiv", "Activ"}},
      {"NALUM", {"SAlum", "Alum"}},
      {"NHORAS", {"SHoras", "Horas"}},
      {"SESI", {"SSesiones", "Sesiones"}},
      {"TIPO", {"STipo", "Tipo"}},
      {"NCON", {"SConex", "Conex"}},
      {"NIVEL", {"SNivel", "Nivel"}},
      {"EDIFICIO", {"SEdif", "Edif"}},
      {"CURSO", {"SCurso", "Curso"}},
  };
  if (auto it = kTitulos.find(campo); it != kTitulos.end()) return Mensaje(it->second.first, it->second.second);
  // The fields count rooms from 0 and the titles from 1: AULA0 becomes "Aula1" and AULA4 "Aula5"
  // with the default text. The range check keeps the result to a single digit.
  if (campo.size() == 5 && campo.compare(0, 4, "AULA") == 0 && campo[4] >= '0' && campo[4] <= '4')
    return Mensaje("SAula", "Aula") + static_cast<char>(campo[4] + 1);
  if (campo == "SESICON") return Mensaje("SSesiones", "Sesiones") + Mensaje("SCon", "Con");
  if (campo == "NCONFLEX") return Mensaje("SConex", "Conex") + Mensaje("SFlex", "Flex");
  // The parts are joined with nothing between them, giving "NivelConFlex" with the default texts.
  if (campo == "NIVELCON") return Mensaje("SNivel", "Nivel") + Mensaje("SCon", "Con") + Mensaje("SFlex", "Flex");
  return campo;
}

TablaDatos& Componente(TDataMod& dm, FuenteListas f) {
  switch (f) {
    case FuenteListas::Errores:
      return dm.TablaErrores;
    case FuenteListas::NomAsg:
      return dm.TablaNomAsg;
    case FuenteListas::Asig:
      return dm.TablaAsig;
    case FuenteListas::Prof:
      return dm.TablaProf;
    case FuenteListas::Grup:
      return dm.TablaGrup;
    case FuenteListas::Aula:
      return dm.TablaAula;
    case FuenteListas::AsigProf:
      return dm.TablaAsigProf;
    case FuenteListas::Incidencias:
      break;
  }
  return dm.TablaErrores;
}

}  // namespace

TFormListas::TFormListas(const EntornoInforme& e, const EleccionPapel& papel, TDataMod& dm, FuenteListas fuente)
    : dm_(dm), fuente_(fuente) {
  const DefinicionListas& d = Definicion(fuente);
  titulo_ = Mensaje(d.clave, d.titulo);
  // The list must exist before the loop below, because the column widths are measured with its
  // font.
  listado_ = std::make_unique<Listado>(e, GeometriaListado(papel), titulo_);
  // The layout of the source's fields: its file gives the widths.
  std::unique_ptr<dbf::Table> propia;
  // Points into whichever of the two owners is filled: propia for the incidents, prestado for a
  // component. Both are declared outside the branches so that the table stays open until the
  // columns are laid out.
  dbf::Table* t = nullptr;
  std::unique_ptr<CursorPrestado> prestado;
  if (fuente == FuenteListas::Incidencias) {
    propia = std::make_unique<dbf::Table>(RutaVardes(dm, "inciden.dbf"));
    t = propia.get();
  } else {
    prestado = std::make_unique<CursorPrestado>(Componente(dm, fuente));
    t = &prestado->T();
  }
  bool entidad = fuente == FuenteListas::Prof || fuente == FuenteListas::Grup || fuente == FuenteListas::Aula;
  double izquierda = 5;
  for (const char* nombre : d.campos) {
    int i = t->fieldIndex(nombre);
    // A field that the table lacks is passed over like an omitted one, so a table with fewer
    // fields still gives a list, only with fewer columns.
    if (i < 0 || d.omitidos.count(nombre)) continue;
    const dbf::FieldInfo& f = t->fieldInfo(i);
    // In the teacher, group and room lists the abbreviation gets ten characters whatever its field
    // width.
    int caracteres = entidad && f.name == "ABREV" ? 10 : f.width;
    // Narrow fields get at least three characters: with 7 pixels per character, a field of width 1
    // takes 21 pixels instead of 7.
    double ancho = AnchoCaracteres(*listado_, std::max(caracteres, 3));
    listado_->AnadirColumna(TituloColumna(f.name), izquierda, ancho);
    // Pushed together with its column, so campos_[k] is the field printed in column k. Preparar
    // builds its cells in this order.
    campos_.push_back(i);
    izquierda += ancho;
  }
}

TFormListas::~TFormListas() = default;

Documento TFormListas::Preparar() {
  // The columns take the width of what they print, then the rows print.
  auto imprimir = [this](dbf::Table& t) {
    // All the texts are gathered before anything prints, since the widths depend on every row and
    // must be settled before the first band.
    std::vector<std::vector<std::string>> filas;
    for (t.first(); !t.eof(); t.next()) {
      std::vector<std::string>& celdas = filas.emplace_back();
      for (int i : campos_) celdas.push_back(TextoCampo(t, i));
    }
    listado_->AjustarColumnas(filas);
    for (const auto& celdas : filas) listado_->Fila(celdas);
  };
  if (fuente_ == FuenteListas::Incidencias) {
    // The incidents come from their own table, in the incidents window's order.
    dbf::Table t(RutaVardes(dm_, "inciden.dbf"));
    t.setTag("NASIG");
    imprimir(t);
  } else {
    // The cursor is borrowed again because the constructor's one ended with it. The indexes in
    // campos_ still apply, as both come from the same component.
    CursorPrestado c(Componente(dm_, fuente_));
    imprimir(c.T());
  }
  return listado_->Terminar();
}

Documento ListaIncidencias(const EntornoInforme& e, const EleccionPapel& papel, TDataMod& dm) {
  return TFormListas(e, papel, dm, FuenteListas::Incidencias).Preparar();
}

// ------------------------------------------------------------------ master and detail

namespace {

// A column of a master-detail report: the field, its title (a message key and its
// default, or a fixed title when the key is null) and its width in characters.
// A title joined from a second key follows the first with nothing between.
struct ColumnaFija {
  const char* campo;
  int caracteres;
  const char* clave;
  const char* titulo;
  // Left null for a title made of one message.
  const char* clave2 = nullptr;
  const char* titulo2 = nullptr;

  std::string Titulo() const {
    // Without a key the title is printed as written, with no translation. The second part is
    // always a message: "Con" and "Flex" give "ConFlex".
    std::string t = clave ? Mensaje(clave, titulo) : std::string(titulo);
    if (clave2) t += Mensaje(clave2, titulo2);
    return t;
  }
};

// Places the columns edge to edge from pixel 5: at 7 pixels per character, a first column of 6
// characters spans 5 to 47 and the next starts at 47. The flag enCabecera goes unchanged to each
// column.
void AnadirColumnas(Listado& l, const std::vector<ColumnaFija>& columnas, bool enCabecera) {
  double izquierda = 5;
  for (const ColumnaFija& c : columnas) {
    double ancho = AnchoCaracteres(l, c.caracteres);
    l.AnadirColumna(c.Titulo(), izquierda, ancho, enCabecera);
    izquierda += ancho;
  }
}

// The rows of asig.dbf (field texts in the columns' order) grouped by a key.
template <typename Clave>
std::map<Clave, std::vector<std::vector<std::string>>> LineasPor(
    dbf::Table& asig, const std::vector<ColumnaFija>& columnas,
    const std::function<std::vector<Clave>(dbf::Table&)>& claves,
    const std::function<std::string(dbf::Table&, const char*)>& texto) {
  // One pass over the table. Lines under one key keep the order in which the table gives them, and
  // the map holds no entry for a key without lines, so callers must use find.
  std::map<Clave, std::vector<std::vector<std::string>>> r;
  for (asig.first(); !asig.eof(); asig.next()) {
    // The keys come first so that no text is built for a row that belongs to no group.
    std::vector<Clave> ks = claves(asig);
    if (ks.empty()) continue;
    std::vector<std::string> celdas;
    for (const ColumnaFija& c : columnas) celdas.push_back(texto(asig, c.campo));
    // A row with several keys is copied under each of them.
    for (const Clave& k : ks) r[k].push_back(celdas);
  }
  return r;
}

// A connection number as conex.dbf and asig.dbf keep it (three digits); -1 when
// the text is not a whole number.
int NumeroConexion(const std::string& s) {
  long long n = 0;
  // The range is checked while the value is still a long long, so the conversion to int below
  // cannot lose digits. Empty text, a negative number or one above 1000000 all give -1.
  if (s.empty() || !text::parseInt(s, n) || n < 0 || n > 1000000) return -1;
  return static_cast<int>(n);
}

const std::vector<ColumnaFija>& ColumnasConexion() {
  static const std::vector<ColumnaFija> c{
      {"N", 6, "SNum", "Nº"},
      {"ASIG", 10, "SAsig", "Asig"},
      {"GRUP", 10, "SGrup", "Grup"},
      {"PROF", 10, "SProf", "Prof"},
      {"AULA0", 10, "SAula", "Aula"},
      {"NALUM", 5, nullptr, "NALUM"},
      {"NHORAS", 3, nullptr, "NºH"},
      {"SESI", 14, "SSesiones", "Sesiones"},
      {"TIPO", 4, nullptr, "TIPO"},
      {"NCON", 4, "SCon", "Con"},
      {"NCONFLEX", 7, "SCon", "Con", "SFlex", "Flex"},
      {"NIVELCON", 6, "SNiv", "Niv", "SCon", "Con"},
      {"SESICON", 14, "SSesiones", "Sesiones"},
  };
  return c;
}

}  // namespace

TFormConexPrint::TFormConexPrint(const EntornoInforme& e, const EleccionPapel& papel, TDataMod& dm, const Modelo& m)
    : dm_(dm), m_(m) {
  listado_ = std::make_unique<Listado>(e, GeometriaListado(papel), Mensaje("SConexiones", "Conexiónes"));
  // The titles are kept out of the page heading because Preparar prints them again under each
  // connection.
  AnadirColumnas(*listado_, ColumnasConexion(), false);
}

TFormConexPrint::~TFormConexPrint() = default;

Documento TFormConexPrint::Preparar() {
  Listado& l = *listado_;
  dbf::Table asig(RutaVardes(dm_, "asig.dbf"));
  // A row without a valid number yields no key and drops out of the map. Neither map therefore
  // holds a negative key.
  std::function<std::vector<int>(dbf::Table&)> ordinaria = [](dbf::Table& t) {
    int n = NumeroConexion(Campo(t, "NCON"));
    return n < 0 ? std::vector<int>{} : std::vector<int>{n};
  };
  std::function<std::vector<int>(dbf::Table&)> flexible = [](dbf::Table& t) {
    int n = NumeroConexion(Campo(t, "NCONFLEX"));
    return n < 0 ? std::vector<int>{} : std::vector<int>{n};
  };
  // The table is walked twice, once per kind of number. A row with NCON 5 and NCONFLEX 12 is in
  // both maps: it prints under 5 if that connection is ordinary and under 12 if that one is
  // flexible.
  auto porNCon = LineasPor<int>(asig, ColumnasConexion(), ordinaria, Campo);
  auto porNConFlex = LineasPor<int>(asig, ColumnasConexion(), flexible, Campo);

  dbf::Table conex(RutaVardes(dm_, "conex.dbf"));
  conex.setTag("ABREV");
  // Only a number of the connection array has a kind; any other is ordinary.
  auto esFlexible = [this](int n) {
    // The order of the tests matters: the range and the null check come before the array is
    // indexed. With no array loaded, every connection counts as ordinary.
    return n >= 0 && n < MAX_CONEXIONES && m_.ListaConexiones && m_.ListaConexiones[n].TipoDistrib != 0;
  };
  // The columns take the width of what the connections print under them.
  std::vector<std::vector<std::string>> impresas;
  // This pass picks the lines exactly as the printing pass below does. The two must stay in step,
  // or the widths would be fitted to lines other than those printed.
  for (conex.first(); !conex.eof(); conex.next()) {
    const int n = NumeroConexion(Campo(conex, "ABREV"));
    const auto& lineas = esFlexible(n) ? porNConFlex : porNCon;
    if (auto it = lineas.find(n); it != lineas.end())
      impresas.insert(impresas.end(), it->second.begin(), it->second.end());
  }
  l.AjustarColumnas(impresas, true);
  double alto = l.AltoTexto() + 6;
  for (conex.first(); !conex.eof(); conex.next()) {
    std::string numero = Campo(conex, "ABREV");
    int n = NumeroConexion(numero);
    bool flex = esFlexible(n);
    std::string encabezado =
        (flex ? Mensaje("SConexionFlex", "Conexión flexible") : Mensaje("SConexion", "Conexión")) + " nº:";
    Banda b;
    // Room for two text lines, the heading at 4 and the column titles at 4 + alto. With text 14
    // pixels high alto is 20, so the titles start at 24 and the band ends at 44.
    b.Alto = MmDePx(2 * alto + 4);
    // Measured in bold because the label prints in bold. The number follows 6 pixels after it: a
    // heading 100 pixels wide gives a label of 104 and a number at 5 + 104 + 6 = 115.
    double anchoEnc = l.Entorno().Medidor->AnchoPx(EnNegrita(l.Fuente()), encabezado) + 4;
    b.Anadir(l.Etiqueta(encabezado, 5, 4, anchoEnc, true));
    b.Anadir(l.Etiqueta(numero, 5 + anchoEnc + 6, 4, 60, true));
    // The titles are used twice, as labels in the band and as the cells of this data row. The row
    // is handed over after the group row and before the lines, which keeps the data in the printed
    // order.
    FilaDatos titulos{TipoFila::Encabezado, {}};
    for (std::size_t c = 0; c < l.Columnas().size(); ++c) {
      b.Anadir(l.EtiquetaColumna(c, 4 + alto));
      titulos.Celdas.push_back(l.Columnas()[c].Titulo);
    }
    l.OtraBanda(b, {TipoFila::Grupo, {encabezado, numero}});
    l.SoloDatos(std::move(titulos));
    const auto& lineas = flex ? porNConFlex : porNCon;
    // A connection without lines, or whose number did not parse and is -1, prints its heading
    // alone.
    if (auto it = lineas.find(n); it != lineas.end())
      for (const auto& celdas : it->second) l.Fila(celdas);
  }
  return l.Terminar();
}

// ------------------------------------------------------------------ TFormEstructPr

namespace {

// The level title stands over the connection level (the layout's "NivCon").
const std::vector<ColumnaFija>& ColumnasEstruct() {
  // NOMBRE and AULAS are not read straight from asig.dbf: the text function in Preparar works them
  // out, so a new computed column needs a case there too.
  static const std::vector<ColumnaFija> c{
      {"N", 5, "SNum", "Nº"},
      {"NOMBRE", 19, "SAsig", "Asig."},
      {"GRUP", 8, "SGrupo", "Grupo"},
      {"PROF", 8, "SProf", "Prof."},
      {"AULAS", 16, "SAula", "Aula"},
      {"NHORAS", 4, nullptr, "NºH"},
      {"SESI", 10, "SSesiones", "Sesiones"},
      {"NALUM", 7, nullptr, "NALUM"},
      {"TIPO", 5, nullptr, "TIPO"},
      {"NCON", 5, nullptr, "NCon"},
      {"NCONFLEX", 8, nullptr, "NConFlex"},
      {"NIVELCON", 5, "SNivel", "Nivel"},
      {"SESICON", 12, "SSesiones", "Sesiones", "SCon", "Con"},
  };
  return c;
}

struct MaestroEstruct {
  TablaDatos* componente;
  // Field of asig.dbf whose text must equal the master's ABREV for a line to print under it.
  const char* campoDetalle;
  const char* clave;
  const char* titulo;
};

MaestroEstruct Maestro(TDataMod& dm, PaginaEstruct p) {
  switch (p) {
    case PaginaEstruct::Grupos:
      return {&dm.TablaGrup, "GRUP", "SListaGrup", "Lista de grupos"};
    case PaginaEstruct::Aulas:
      // A line is placed by its first room alone. Rooms in AULA1 to AULA4 appear in its room
      // column but do not put it under those rooms.
      return {&dm.TablaAula, "AULA0", "SListaAulas", "Lista de aulas"};
    case PaginaEstruct::Profes:
      break;
  }
  return {&dm.TablaProf, "PROF", "SListaProf", "Lista de profesores"};
}

// The name printed beside a master's abbreviation: a group's turn, level, course
// and letter in their field widths, two blanks apart; a teacher's or room's name.
std::string NombreMaestro(dbf::Table& t, PaginaEstruct p) {
  if (p != PaginaEstruct::Grupos) return Campo(t, "NOMBRE");
  std::string s;
  for (const char* c : {"TURNO", "NIVEL", "CURSO", "GRUPO"}) {
    if (!s.empty()) s += "  ";
    // The raw field keeps its padding, so equal parts line up from one group to the next. Trimming
    // waits until the parts are joined and so touches only the end.
    s += t.row().raw(t.fieldIndex(c));
  }
  return Texto1252(s);
}

}  // namespace

TFormEstructPr::TFormEstructPr(const EntornoInforme& e, const EleccionPapel& papel, TDataMod& dm, PaginaEstruct pagina)
    : dm_(dm), pagina_(pagina) {
  MaestroEstruct m = Maestro(dm, pagina);
  listado_ = std::make_unique<Listado>(e, GeometriaListado(papel), Mensaje(m.clave, m.titulo));
  AnadirColumnas(*listado_, ColumnasEstruct(), true);
}

TFormEstructPr::~TFormEstructPr() = default;

Documento TFormEstructPr::Preparar() {
  Listado& l = *listado_;
  MaestroEstruct m = Maestro(dm_, pagina_);
  // The subjects' full names by abbreviation.
  std::map<std::string, std::string> nombres;
  {
    dbf::Table nomasg(RutaVardes(dm_, "nomasg.dbf"));
    // For a repeated abbreviation emplace keeps the first name found. The enclosing block closes
    // the table once the map is filled.
    for (nomasg.first(); !nomasg.eof(); nomasg.next()) nombres.emplace(Campo(nomasg, "ABREV"), Campo(nomasg, "NOMBRE"));
  }
  std::function<std::string(dbf::Table&, const char*)> texto = [&nombres](dbf::Table& t, const char* c) {
    std::string campo = c;
    if (campo == "NOMBRE") {
      // The subject's abbreviation is looked up in the map; one that is not there leaves the cell
      // empty.
      auto it = nombres.find(Campo(t, "ASIG"));
      return it == nombres.end() ? std::string() : it->second;
    }
    if (campo != "AULAS") return Campo(t, c);
    // The rooms of the line one blank apart.
    std::string s;
    for (const char* a : {"AULA0", "AULA1", "AULA2", "AULA3", "AULA4"}) {
      std::string aula = Campo(t, a);
      // Empty rooms add no blank: "A1", nothing and "B3" give "A1 B3".
      if (aula.empty()) continue;
      if (!s.empty()) s += ' ';
      s += aula;
    }
    return s;
  };
  const char* campoDetalle = m.campoDetalle;
  std::function<std::vector<std::string>(dbf::Table&)> clave = [campoDetalle](dbf::Table& t) {
    std::string k = Campo(t, campoDetalle);
    // A line with an empty field belongs to no master and is left out, so a master with an empty
    // abbreviation finds no lines either.
    return k.empty() ? std::vector<std::string>{} : std::vector<std::string>{k};
  };
  dbf::Table asig(RutaVardes(dm_, "asig.dbf"));
  auto lineas = LineasPor<std::string>(asig, ColumnasEstruct(), clave, texto);

  // The masters in the order of their data page.
  dbf::Table maestro(m.componente->Ruta());
  // With no index name the rows come in the table's own order. This is a separate table opened
  // from the component's path, so the component's row does not move.
  if (!m.componente->Indice().empty()) maestro.setTag(m.componente->Indice());
  // Kept in memory because the masters are gone through twice, first to measure and then to print.
  std::vector<std::pair<std::string, std::string>> maestros;
  for (maestro.first(); !maestro.eof(); maestro.next())
    maestros.emplace_back(Campo(maestro, "ABREV"), NombreMaestro(maestro, pagina_));
  // The columns take the width of the lines they print; the names stand clear
  // of the widest abbreviation.
  std::vector<std::vector<std::string>> impresas;
  double anchoAbrev = AnchoCaracteres(l, 10);
  for (const auto& [abrev, nombre] : maestros) {
    anchoAbrev = std::max(anchoAbrev, std::ceil(l.Entorno().Medidor->AnchoPx(EnNegrita(l.Fuente()), abrev)));
    if (auto it = lineas.find(abrev); it != lineas.end())
      impresas.insert(impresas.end(), it->second.begin(), it->second.end());
  }
  l.AjustarColumnas(impresas);
  // With 7 pixels per character the abbreviations get at least 70. If the widest measures 82.3 it
  // is rounded up to 83 and the names start at 5 + 83 + 10 = 98.
  const double x = 5 + anchoAbrev + 10;
  for (const auto& [abrev, nombre] : maestros) {
    Banda b;
    b.Alto = MmDePx(Listado::kAltoDetallePx);
    b.Anadir(l.Etiqueta(abrev, 5, 2, x - 10, true));
    // The name takes what is left of the usable page width to the right of x.
    b.Anadir(l.Etiqueta(nombre, x, 2, PxDeMm(l.Pag().Geo().AnchoUtil()) - x, true));
    l.OtraBanda(b, {TipoFila::Grupo, {abrev, nombre}});
    // A master without lines still prints its band.
    if (auto it = lineas.find(abrev); it != lineas.end())
      for (const auto& celdas : it->second) l.Fila(celdas);
  }
  return l.Terminar();
}

}  // namespace vardes::informes
