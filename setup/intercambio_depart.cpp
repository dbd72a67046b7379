#include "setup/intercambio_depart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>
#include <tuple>

#include "core/busquedas.h"
#include "core/comprobaciones_previas.h"
#include "core/incumplimientos.h"
#include "core/preferencias.h"
#include "core/semana.h"
#include "entry/edicion_pref.h"
#include "platform/codigos_guardados.h"
#include "platform/dbf/header.h"
#include "platform/dbf/production_index.h"
#include "platform/errores.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/staged_folder.h"
#include "platform/text.h"
#include "setup/planificacion_depart.h"
#include "tables/campos.h"

namespace vardes::setup {

using namespace campos;
using dbf::charField;
using dbf::floatField;
using dbf::intField;
using dbf::smallIntField;
using dbf::tag;

namespace {

// Widths of the keys the exchange tables carry, and of the whole codes kept.
constexpr int ANCHO_PROF = 4, ANCHO_ASIG = 4, ANCHO_NIVEL = 5, ANCHO_CURSO = 3;
constexpr int ANCHO_CODIGO = LON_ABREV - 1;
// The width of each of the two columns of an availability string.
constexpr std::size_t ANCHO_CUAD = static_cast<std::size_t>(tablas::ANCHO_CUAD);
// The group count each teacher's assignment goes out with: the department fills them in.
constexpr long long NGRUPOSPROF_ENVIADO = 0;

std::string Col(const char* base, int k) {
  return base + std::to_string(k);
}

}  // namespace

const tablas::DefinicionTabla& DepartIntercambio() {
  static const tablas::DefinicionTabla d = [] {
    tablas::DefinicionTabla t{
        "depart.dbf",
        {charField("DEPART", 40), smallIntField("NDIAS"), smallIntField("NHORAS"), smallIntField("USARMH")},
        {}};
    for (int k = 1; k <= 20; ++k) t.Campos.push_back(charField(Col("HORA", k), 20));
    return t;
  }();
  return d;
}

const tablas::DefinicionTabla& ProfeIntercambio() {
  static const tablas::DefinicionTabla d{"profe.dbf",
                                         {charField("NOMBRE", 40), charField("ABREV", ANCHO_PROF), floatField("THORAS"),
                                          charField("DEPART", 40), charField("CUAD1", 200), charField("CUAD2", 200)},
                                         {tag("NOMBRE"), tag("ABREV")}};
  return d;
}

const tablas::DefinicionTabla& AsigDepartIntercambio() {
  static const tablas::DefinicionTabla d{
      "asigdepart.dbf",
      {charField("ASIG", ANCHO_ASIG), charField("ASIGTEXT", 100), charField("NIVEL", ANCHO_NIVEL),
       charField("CURSO", ANCHO_CURSO), smallIntField("NGRUPOS"), floatField("NHORAS"), smallIntField("NGRUPOSUSADOS"),
       floatField("THORAS")},
      {tag("ASIGTEXT")}};
  return d;
}

const tablas::DefinicionTabla& AsigDeProf() {
  static const tablas::DefinicionTabla d{
      "asigdeprof.dbf",
      {charField("PROF", ANCHO_PROF), charField("ASIG", ANCHO_ASIG), charField("ASIGTEXT", 100),
       charField("NIVEL", ANCHO_NIVEL), charField("CURSO", ANCHO_CURSO), smallIntField("NGRUPOSPROF"),
       floatField("THORASPROF"), smallIntField("NGRUPOSSIN")},
      {tag("PROF"), tag("ASIGTEXT")}};
  return d;
}

const tablas::DefinicionTabla& ProfesEnviados() {
  static const tablas::DefinicionTabla d{
      "enviadoprof.dbf", {charField("ABREV", ANCHO_CODIGO), charField("CUAD1", 200), charField("CUAD2", 200)}, {}};
  return d;
}

const tablas::DefinicionTabla& LineasEnviadas() {
  static const tablas::DefinicionTabla d = [] {
    tablas::DefinicionTabla t{"enviadoasig.dbf",
                              {smallIntField("ID"), charField("ASIG", ANCHO_CODIGO), charField("NIVEL", ANCHO_NIVEL),
                               charField("CURSO", ANCHO_CURSO), smallIntField("NGRUPOS"), charField("NHORAS", 3)},
                              {}};
    for (int k = 1; k <= NUM_PR; ++k) t.Campos.push_back(charField(Col("PR", k), ANCHO_CODIGO));
    for (int k = 1; k <= NUM_PR; ++k) t.Campos.push_back(charField(Col("NGR", k), 2));
    return t;
  }();
  return d;
}

const tablas::DefinicionTabla& SemanaEnviada() {
  static const tablas::DefinicionTabla d{"enviadosemana.dbf",
                                         {smallIntField("NUM"), charField("TIPO", 1), smallIntField("DIASEM"),
                                          charField("NOMBRE", 20), smallIntField("INICIO"), intField("IDHORA")},
                                         {}};
  return d;
}

namespace {

std::string Texto(const dbf::RowView& r, std::string_view campo) {
  return std::string(text::trim(r.asString(campo)));
}

// The table beside the exchange tables that keeps the whole code behind each
// key the export gave, by column (TABLA): teachers, subjects, levels, courses.
const tablas::DefinicionTabla& CodigosDepart() {
  static const tablas::DefinicionTabla d{
      "codigos.dbf", codigos::CamposCodigosGuardados(static_cast<std::size_t>(ANCHO_NIVEL)), {}};
  return d;
}
constexpr const char* TABLA_PROFES = "PROFE";
constexpr const char* TABLA_ASIG = "ASIG";
constexpr const char* TABLA_NIVEL = "NIVEL";
constexpr const char* TABLA_CURSO = "CURSO";

// A planning line as the exchange needs it: the whole codes that key it and
// the values that go out and may come back (texts as typed, Windows-1252).
struct Linea {
  int Id = -1;
  std::string Depart;
  bool Activa = false;
  std::string Asig, Nivel, Curso;
  int NGrupos = 0;
  std::string NHoras;
  std::array<std::string, NUM_PR> Pr, NGr, Gr;
  std::set<std::string> Cambiados;  // fields the import changed

  std::tuple<std::string, std::string, std::string> Clave() const { return {Asig, Nivel, Curso}; }
  // The column of a teacher, -1 when the line does not name it.
  int Columna(const std::string& prof) const {
    for (int k = 0; k < NUM_PR; ++k)
      if (Pr[static_cast<std::size_t>(k)] == prof) return k;
    return -1;
  }
  long long GruposDe(const std::string& prof) const {
    const int k = Columna(prof);
    return k < 0 ? 0 : NumeroInicial(NGr[static_cast<std::size_t>(k)]);
  }
};
using ClaveLinea = std::tuple<std::string, std::string, std::string>;

// A line of the working planning table or of the kept lines (the same
// fields; the working table's with the teachers' group letters too).
Linea LeerLinea(const dbf::RowView& r, bool conLetras = false) {
  Linea l;
  l.Id = static_cast<int>(r.asInt("ID"));
  l.Asig = Texto(r, "ASIG");
  l.Nivel = Texto(r, "NIVEL");
  l.Curso = Texto(r, "CURSO");
  l.NGrupos = static_cast<int>(r.asInt("NGRUPOS"));
  l.NHoras = Texto(r, "NHORAS");
  for (int k = 0; k < NUM_PR; ++k) {
    l.Pr[static_cast<std::size_t>(k)] = Texto(r, Col("PR", k + 1));
    l.NGr[static_cast<std::size_t>(k)] = Texto(r, Col("NGR", k + 1));
    if (conLetras) l.Gr[static_cast<std::size_t>(k)] = Texto(r, Col("GR", k + 1));
  }
  return l;
}

// Every planning line of the working table, in display order.
std::vector<Linea> LineasPlan(TDataMod& dm) {
  std::vector<Linea> v;
  dbf::Table plan(dm.TablaAsigDepart.Ruta());
  plan.setTag("N");
  for (plan.first(); !plan.eof(); plan.next()) {
    Linea l = LeerLinea(plan.row(), true);
    l.Depart = Texto(plan.row(), "DEPART");
    l.Activa = plan.row().asBool("MARCA");
    v.push_back(std::move(l));
  }
  return v;
}

std::vector<Linea> LineasActivas(TDataMod& dm, const std::string& depart) {
  std::vector<Linea> v = LineasPlan(dm);
  std::erase_if(v, [&](const Linea& l) { return !l.Activa || l.Depart != depart; });
  return v;
}

// The subject's name + " (" + level + " - " + course + " )", the abbreviation
// standing for a name the subject names lack.
std::string TextoAsig(dbf::Table& nombres, const Linea& l) {
  std::string nombre = l.Asig;
  if (nombres.findKey({l.Asig}) && Texto(nombres.row(), "ABREV") == l.Asig) nombre = Texto(nombres.row(), "NOMBRE");
  return nombre + " (" + l.Nivel + " - " + l.Curso + " )";
}

// Hours per group from half-hours: "3", "2½", "½".
std::string TextoHoras(long long medias) {
  std::string t = medias >= 2 ? std::to_string(medias / 2) : "";
  if (medias % 2 != 0) t += kMedio;
  return t;
}

// A table with tags gets them in its production index (.mdx), which the
// department program reads.
void Crear(const fs::path& carpeta, const tablas::DefinicionTabla& d) {
  dbf::Table::create(carpeta / d.Archivo, d.Campos, d.Tags,
                     d.Tags.empty() ? dbf::IndexFile::None : dbf::IndexFile::Production);
}

// A teacher of the department.
struct ProfeDepart {
  std::string Abrev;   // Windows-1252
  int Id = -1;         // its slot, as prof.dbf names it
  dbf::Bookmark Fila;  // in the cursor it was read from
};

// The department's teachers in abbreviation order.
std::vector<ProfeDepart> ProfesDepart(dbf::Table& profes, const std::string& depart) {
  std::vector<ProfeDepart> v;
  profes.setTag("ABREV");
  for (profes.first(); !profes.eof(); profes.next())
    if (Texto(profes.row(), "DEPART") == depart)
      v.push_back({Texto(profes.row(), "ABREV"), static_cast<int>(profes.row().asInt("ID")), profes.bookmark()});
  return v;
}

// The model's slot of a teacher: the one its row names, else the one of its abbreviation.
int SlotProfe(const Modelo& m, const ProfeDepart& p) {
  if (p.Id >= 0 && p.Id < m.NumProfes && m.ListaProfes[p.Id].Id == p.Id &&
      text::fieldView(m.ListaProfes[p.Id].Abrev) == p.Abrev)
    return p.Id;
  const int i = BuscarRecurso(m, TipoRecurso::Profe, p.Abrev, -1);
  return i >= 0 && i < m.NumProfes ? i : -1;
}

// An availability string of the week's cells, each a teacher's code ("." for
// anything else), from its two columns.
std::string Celdas(std::string cuad1, std::string_view cuad2, int n) {
  cuad1.resize(ANCHO_CUAD, ' ');
  std::string c = (cuad1 + std::string(cuad2)).substr(0, static_cast<std::size_t>(std::max(n, 0)));
  c.resize(static_cast<std::size_t>(std::max(n, 0)), '.');
  for (char& x : c) {
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (!CodigoValido(SeccionPref::Prof, x)) x = '.';
  }
  return c;
}

// A teacher's availability as the data set has it.
std::string CeldasModelo(const Modelo& m, int slot) {
  const TRecurso& p = m.ListaProfes[slot];
  const int n = m.CeldasSemana();
  const std::string_view s(p.Cuadro, static_cast<std::size_t>(n));
  return Celdas(std::string(s.substr(0, std::min<std::size_t>(s.size(), ANCHO_CUAD))),
                s.size() > ANCHO_CUAD ? s.substr(ANCHO_CUAD) : std::string_view(), n);
}

// A week as the exchange tells its cells apart: the weekday of each day (-1
// for a name of the school's own) and its name, the minute each hour starts
// at when the school gave it one, and each hour's identity (which the
// structure editor moves with it; IdentHora).
struct Semana {
  int Dias = 0, Horas = 0;
  std::array<int, MAX_DIAS> DiaSemana{};
  std::array<std::string, MAX_DIAS> Nombres;  // Windows-1252
  std::array<std::optional<int>, MAX_HORAS> Inicio;
  std::array<int, MAX_HORAS> Ident{};
  // The last identity the week has given an hour (the data set's week only).
  int UltimaIdent = MAX_HORAS;
  int Celdas() const { return Dias * Horas * 2; }
  bool ConHoras() const {
    return std::any_of(Inicio.begin(), Inicio.begin() + std::clamp(Horas, 0, MAX_HORAS),
                       [](const std::optional<int>& i) { return i.has_value(); });
  }
};

Semana SemanaDe(int dias, int horas, const Configuracion& c) {
  Semana s;
  s.Dias = std::clamp(dias, 0, MAX_DIAS);
  s.Horas = std::clamp(horas, 0, MAX_HORAS);
  const std::array<int, 7> semana = DiasDeLaSemana(c, s.Dias);
  for (int d = 0; d < s.Dias; ++d) {
    s.DiaSemana[static_cast<std::size_t>(d)] = semana[static_cast<std::size_t>(d)];
    s.Nombres[static_cast<std::size_t>(d)] = std::string(text::trim(text::fieldView(c.NombresDias[d])));
  }
  for (int h = 0; h < s.Horas; ++h) {
    s.Inicio[static_cast<std::size_t>(h)] = InicioPropio(c, 2 * h);
    s.Ident[static_cast<std::size_t>(h)] = IdentHora(c, h);
  }
  s.UltimaIdent = std::max<int>(c.UltimaIdentHora, MAX_HORAS);
  return s;
}

// The week kept in enviadosemana.dbf: a row "D" per day, "H" per hour.
void EscribirSemana(dbf::Table& t, const Semana& s) {
  for (int d = 0; d < s.Dias; ++d) {
    t.append();
    PonerEntero(t, "NUM", d + 1);
    Poner(t, "TIPO", "D");
    PonerEntero(t, "DIASEM", s.DiaSemana[static_cast<std::size_t>(d)] + 1);
    Poner(t, "NOMBRE", s.Nombres[static_cast<std::size_t>(d)]);
    t.post();
  }
  for (int h = 0; h < s.Horas; ++h) {
    t.append();
    PonerEntero(t, "NUM", h + 1);
    Poner(t, "TIPO", "H");
    PonerEntero(t, "INICIO", s.Inicio[static_cast<std::size_t>(h)].value_or(-1));
    PonerEntero(t, "IDHORA", s.Ident[static_cast<std::size_t>(h)]);
    t.post();
  }
}

Semana LeerSemana(dbf::Table& t) {
  Semana s;
  s.DiaSemana.fill(-1);
  // An export written before the hours had identities sent each hour under
  // its number.
  for (int h = 0; h < MAX_HORAS; ++h) s.Ident[static_cast<std::size_t>(h)] = h + 1;
  const bool conIdent = t.fieldIndex("IDHORA") >= 0;
  for (t.first(); !t.eof(); t.next()) {
    const dbf::RowView f = t.row();
    const long long n = f.asInt("NUM");
    const std::string tipo = Texto(f, "TIPO");
    if (tipo == "D" && n >= 1 && n <= MAX_DIAS) {
      const auto d = static_cast<std::size_t>(n - 1);
      const long long w = f.asInt("DIASEM");
      s.DiaSemana[d] = w >= 1 && w <= 7 ? static_cast<int>(w - 1) : -1;
      s.Nombres[d] = Texto(f, "NOMBRE");
      s.Dias = std::max(s.Dias, static_cast<int>(n));
    } else if (tipo == "H" && n >= 1 && n <= MAX_HORAS) {
      const long long i = f.asInt("INICIO");
      if (i >= 0 && i < 24 * 60) s.Inicio[static_cast<std::size_t>(n - 1)] = static_cast<int>(i);
      if (const long long id = conIdent ? f.asInt("IDHORA") : 0; id > 0 && id <= UINT16_MAX)
        s.Ident[static_cast<std::size_t>(n - 1)] = static_cast<int>(id);
      s.Horas = std::max(s.Horas, static_cast<int>(n));
    }
  }
  return s;
}

// Where each cell of the week `enviada` is in the week `actual` (-1 where
// its day or hour is gone): a day goes to the day of the same weekday (a name
// of the school's own, to the day of that name); an hour to the one that
// starts at the same time when both weeks give their hours times, else to
// the one of the same identity (the structure editor moves an hour's with
// it; a deleted hour's is given to no other). None when the hours cannot be
// told apart: an hour was sent under an identity that the week as it is now
// never gave (its settings are not the ones it was exported with).
std::optional<std::vector<int>> MapaCeldas(const Semana& enviada, const Semana& actual) {
  std::array<int, MAX_DIAS> dias;
  dias.fill(-1);
  for (int d = 0; d < enviada.Dias; ++d) {
    const auto i = static_cast<std::size_t>(d);
    for (int e = 0; e < actual.Dias && dias[i] < 0; ++e) {
      const auto j = static_cast<std::size_t>(e);
      if (enviada.DiaSemana[i] >= 0
              ? actual.DiaSemana[j] == enviada.DiaSemana[i]
              : actual.DiaSemana[j] < 0 && text::equalsNoCase1252(actual.Nombres[j], enviada.Nombres[i]))
        dias[i] = e;
    }
  }
  std::array<int, MAX_HORAS> horas;
  horas.fill(-1);
  const bool porInicio = enviada.ConHoras() && actual.ConHoras();
  for (int h = 0; h < enviada.Horas; ++h) {
    const auto i = static_cast<std::size_t>(h);
    if (!porInicio && enviada.Ident[i] > actual.UltimaIdent) return std::nullopt;
    for (int k = 0; k < actual.Horas && horas[i] < 0; ++k) {
      const auto j = static_cast<std::size_t>(k);
      if (porInicio ? enviada.Inicio[i] && actual.Inicio[j] == enviada.Inicio[i] : actual.Ident[j] == enviada.Ident[i])
        horas[i] = k;
    }
  }
  std::vector<int> mapa(static_cast<std::size_t>(enviada.Celdas()), -1);
  for (int c = 0; c < enviada.Celdas(); ++c) {
    const int d = dias[static_cast<std::size_t>(c / (2 * enviada.Horas))];
    const int h = horas[static_cast<std::size_t>(c % (2 * enviada.Horas) / 2)];
    if (d >= 0 && h >= 0) mapa[static_cast<std::size_t>(c)] = d * 2 * actual.Horas + 2 * h + c % 2;
  }
  return mapa;
}

// The distinct codes of a column, in the order first met.
std::vector<std::string> Distintos(const std::vector<std::string>& v) {
  std::vector<std::string> d;
  for (const std::string& s : v)
    if (std::find(d.begin(), d.end(), s) == d.end()) d.push_back(s);
  return d;
}

// The keys the export gives the codes of each column, kept in codigos.dbf.
class ClavesDadas {
 public:
  ClavesDadas(const std::vector<ProfeDepart>& profes, const std::vector<Linea>& lineas) {
    std::vector<std::string> abrevs, asigs, niveles, cursos;
    for (const ProfeDepart& p : profes) abrevs.push_back(p.Abrev);
    for (const Linea& l : lineas) {
      asigs.push_back(l.Asig);
      niveles.push_back(l.Nivel);
      cursos.push_back(l.Curso);
    }
    Dar(TABLA_PROFES, abrevs, ANCHO_PROF);
    Dar(TABLA_ASIG, asigs, ANCHO_ASIG);
    Dar(TABLA_NIVEL, niveles, ANCHO_NIVEL);
    Dar(TABLA_CURSO, cursos, ANCHO_CURSO);
  }
  const std::string& Clave(const char* tabla, const std::string& codigo) const { return claves_.at(tabla).at(codigo); }
  void Escribir(dbf::Table& t) const { codigos::EscribirCodigosGuardados(t, pares_); }

 private:
  void Dar(const char* tabla, const std::vector<std::string>& codigos, int ancho) {
    const codigos::ParesCodigos p = codigos::ParesCortos(Distintos(codigos), static_cast<std::size_t>(ancho));
    for (const auto& [clave, codigo] : p) claves_[tabla][codigo] = clave;
    pares_.emplace_back(tabla, p);
  }
  std::vector<std::pair<std::string, codigos::ParesCodigos>> pares_;
  std::map<std::string, std::map<std::string, std::string>> claves_;
};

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

// The tables of a whole export, in the order a missing one is reported.
std::vector<const tablas::DefinicionTabla*> TablasExportacion() {
  return {&AsigDeProf(),    &DepartIntercambio(), &ProfeIntercambio(), &AsigDepartIntercambio(),
          &CodigosDepart(), &ProfesEnviados(),    &LineasEnviadas(),   &SemanaEnviada()};
}

// Refuses (dbf::Error) a table of an export without the fields the import
// reads; other tables pass.
void ComprobarCampos(dbf::Table& t) {
  const std::string nombre = t.path().filename().string();
  static const std::vector<std::pair<const tablas::DefinicionTabla*, std::vector<std::string>>> leidos = {
      {&AsigDeProf(), {"PROF", "ASIG", "NIVEL", "CURSO", "NGRUPOSPROF"}},
      {&ProfeIntercambio(), {"ABREV", "DEPART", "CUAD1", "CUAD2"}},
      {&AsigDepartIntercambio(), {"ASIG", "NIVEL", "CURSO", "NGRUPOS", "NHORAS"}},
      {&DepartIntercambio(), {"DEPART", "NDIAS", "NHORAS"}},
      {&CodigosDepart(), {"TABLA", "CORTO", "CODIGO"}}};
  std::vector<std::string> campos;
  for (const auto& [def, c] : leidos)
    if (text::equalsNoCase1252(nombre, def->Archivo)) campos = c;
  // What the export kept is read whole; the hours' identities came later
  // (an export without them sent each hour under its number).
  for (const auto* def : {&ProfesEnviados(), &LineasEnviadas(), &SemanaEnviada()})
    if (text::equalsNoCase1252(nombre, def->Archivo))
      for (const dbf::FieldDef& f : def->Campos)
        if (f.name != "IDHORA") campos.push_back(f.name);
  for (const std::string& c : campos)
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

std::string Utf8(std::string_view s) {
  return text::cp1252ToUtf8(s);
}

// What the department sent back, set against what the export sent and the data
// set as it is now: the fields to take, worked out before anything changes.
class Importacion {
 public:
  Importacion(MarcoDatosTablas& tablas, const std::string& depart, const fs::path& origen, const Configuracion& ajustes)
      : dm_(tablas.DM()), m_(tablas.Datos()), depart_(depart), origen_(origen), ajustes_(ajustes) {}

  // Empty when the folder is an export of this department for this week;
  // else why not (UTF-8).
  std::string ComprobarDepartamento() {
    dbf::Table d(paths::resolveNoCase(origen_, DepartIntercambio().Archivo));
    d.first();
    const std::string suyo = d.eof() ? std::string() : Texto(d.row(), "DEPART");
    if (suyo != depart_)
      return Tr("SNoDatosDepart", "No hay datos de este departamento.") + " " +
             FormatearMensaje(Tr("SOtroDepart", "La carpeta «%s» es del departamento «%s», no de «%s»."),
                              {origen_.string(), Utf8(suyo), Utf8(depart_)});
    // Each cell sent goes to the day and hour it is in the week as it is now.
    dbf::Table semana(paths::resolveNoCase(origen_, SemanaEnviada().Archivo));
    enviada_ = LeerSemana(semana);
    const Semana actual = SemanaDe(m_.Dias, m_.Horas, ajustes_);
    const std::optional<std::vector<int>> mapa = MapaCeldas(enviada_, actual);
    if (!mapa)
      return FormatearMensaje(Tr("SSemanaDepart",
                                 "La carpeta se exportó para una semana de %d días de %d horas cuyas horas no se "
                                 "reconocen en la de los datos (%d días de %d horas), sin horas de comienzo que "
                                 "digan qué hora es cada una: no se ha importado nada."),
                              {enviada_.Dias, enviada_.Horas, m_.Dias, m_.Horas});
    mapa_ = *mapa;
    // The hours were inserted or deleted since the export: a sent hour is now
    // another, or gone.
    for (int h = 0; h < enviada_.Horas; ++h) {
      int ahora = -1;
      for (int c = 0; c < enviada_.Celdas() && ahora < 0; ++c)
        if (c % (2 * enviada_.Horas) / 2 == h && mapa_[static_cast<std::size_t>(c)] >= 0)
          ahora = mapa_[static_cast<std::size_t>(c)] % (2 * actual.Horas) / 2;
      horasEditadas_ = horasEditadas_ || ahora != h;
    }
    horasEditadas_ = horasEditadas_ || enviada_.Horas != actual.Horas;
    return {};
  }

  // After Leer: the week's hours were inserted or deleted since the export
  // and the department changed availability in hours that are now others, or
  // gone: the question that names each, before anything is taken (UTF-8);
  // empty when there is nothing to ask.
  std::string PreguntaSemana() {
    if (!horasEditadas_ || (movidas_.empty() && sinHora_.empty())) return {};
    std::string t = Tr("SHorasCambiadasDepart",
                       "Las horas de la semana han cambiado desde que se exportó esta carpeta (se han insertado "
                       "o borrado horas).");
    auto lista = [&t](const std::vector<std::string>& v) {
      for (const std::string& x : v) t += "\n- " + x;
    };
    if (!movidas_.empty()) {
      t += "\n\n" + Tr("SHorasMovidasDepart", "Lo que el departamento cambió irá a la hora que es ahora:");
      lista(movidas_);
    }
    if (!sinHora_.empty()) {
      t += "\n\n" + Tr("SHorasSinSitioDepart", "No tiene hora en la semana de ahora y no se tomará:");
      lista(sinHora_);
    }
    return t + "\n\n" + Tr("SImportarDepart", "¿Importar?");
  }

  void Leer(ResultadoImportacion& r) {
    r_ = &r;
    lineas_ = LineasPlan(dm_);
    dbf::Table profes(dm_.TablaProf.Ruta());
    profes_ = ProfesDepart(profes, depart_);
    {
      dbf::Table t(paths::resolveNoCase(origen_, CodigosDepart().Archivo));
      for (auto& [tabla, pares] : codigos::LeerCodigosGuardados(t))
        claves_.emplace(tabla, codigos::CodigosDeClaves(pares, {}));
    }
    {
      dbf::Table t(paths::resolveNoCase(origen_, ProfesEnviados().Archivo));
      for (t.first(); !t.eof(); t.next())
        cuadrosEnviados_[Texto(t.row(), "ABREV")] =
            Celdas(t.row().asString("CUAD1"), t.row().asString("CUAD2"), enviada_.Celdas());
    }
    {
      dbf::Table t(paths::resolveNoCase(origen_, LineasEnviadas().Archivo));
      for (t.first(); !t.eof(); t.next()) enviadas_.push_back(LeerLinea(t.row()));
    }
    GruposDeProfesores();
    ValoresDeLineas();
    Descuadradas();
    Disponibilidad();
  }

  // Takes what was worked out, the way typing takes it.
  void Tomar(MarcoDatosTablas& tablas) {
    if (r_->Tomados > 0) m_.DatosModificados = 1;
    bool lineas = false;
    for (const Linea& l : lineas_) lineas = lineas || !l.Cambiados.empty();
    if (lineas) {
      TablaDatos& c = dm_.TablaAsigDepart;
      if (!c.Active()) c.Open();
      dbf::Table& t = c.T();
      SinControles controles(tablas.Enlace(), c);
      const bool filtrada = c.Filtrado();
      const dbf::Bookmark marca = t.bookmark();
      c.SetFiltrado(false);
      for (t.first(); !t.eof(); t.next()) {
        const int id = static_cast<int>(t.row().asInt("ID"));
        const auto l = std::find_if(lineas_.begin(), lineas_.end(), [&](const Linea& x) { return x.Id == id; });
        if (l == lineas_.end() || l->Cambiados.empty()) continue;
        t.edit();
        for (const std::string& campo : l->Cambiados) {
          if (campo == "NGRUPOS") PonerEntero(t, campo, l->NGrupos);
          if (campo == "NHORAS") Poner(t, campo, l->NHoras);
          // The line's total follows its groups and hours.
          if (campo == "NGRUPOS" || campo == "NHORAS")
            t.setDouble(t.fieldIndex("THORAS"), TotalHorasLinea(l->NGrupos, l->NHoras));
          for (int k = 0; k < NUM_PR; ++k) {
            if (campo == Col("PR", k + 1)) Poner(t, campo, l->Pr[static_cast<std::size_t>(k)]);
            if (campo == Col("NGR", k + 1)) Poner(t, campo, l->NGr[static_cast<std::size_t>(k)]);
            if (campo == Col("GR", k + 1)) Poner(t, campo, l->Gr[static_cast<std::size_t>(k)]);
          }
        }
        t.post();
        tablas.LeerRegAsigDepart(id);
        l->Cambiados.clear();
      }
      c.SetFiltrado(filtrada);
      t.gotoBookmark(marca);
    }
    if (!cuadros_.empty()) {
      const int n = m_.CeldasSemana();
      // A cell made forbidden under a class the timetable places there is
      // named, as typing it on the teacher's grid names it.
      const std::vector<Incumplimiento> antes = Incumplimientos(m_);
      auto copiando = dm_.Copiando();
      dbf::Table profes(dm_.TablaProf.Ruta());
      for (const auto& [slot, celdas] : cuadros_) {
        TRecurso& p = m_.ListaProfes[slot];
        std::memcpy(p.Cuadro, celdas.data(), static_cast<std::size_t>(n));
        // prof.dbf mirrors the model's string.
        for (profes.first(); !profes.eof(); profes.next())
          if (profes.row().asInt("ID") == slot) {
            profes.edit();
            PonerCuadro(profes, p.Cuadro, n);
            profes.post();
            break;
          }
      }
      r_->Incumplidas = NuevosIncumplimientos(antes, Incumplimientos(m_));
    }
  }

 private:
  // The whole code behind a key of a column; an empty key stands for an empty code.
  std::optional<std::string> Codigo(const char* tabla, const std::string& clave) const {
    if (clave.empty()) return std::string();
    const auto t = claves_.find(tabla);
    if (t == claves_.end()) return std::nullopt;
    return t->second.Codigo(clave);
  }
  const ProfeDepart* Profe(const std::string& clave) const {
    if (const auto abrev = Codigo(TABLA_PROFES, clave); abrev && !abrev->empty())
      for (const ProfeDepart& p : profes_)
        if (p.Abrev == *abrev) return &p;
    return nullptr;
  }
  // The line a row of asigdepart.dbf or AsigDeProf.dbf names, by whole codes.
  std::optional<ClaveLinea> LineaDe(const dbf::RowView& r) const {
    const auto a = Codigo(TABLA_ASIG, Texto(r, "ASIG")), n = Codigo(TABLA_NIVEL, Texto(r, "NIVEL")),
               c = Codigo(TABLA_CURSO, Texto(r, "CURSO"));
    if (!a || !n || !c) return std::nullopt;
    return ClaveLinea{*a, *n, *c};
  }
  // A line as the messages name it (UTF-8).
  static std::string Nombre(const ClaveLinea& c) {
    return Utf8(std::get<0>(c) + " (" + std::get<1>(c) + " - " + std::get<2>(c) + ")");
  }
  std::string NombreFila(const dbf::RowView& r, const std::optional<ClaveLinea>& c) const {
    return Nombre(c ? *c : ClaveLinea{Texto(r, "ASIG"), Texto(r, "NIVEL"), Texto(r, "CURSO")});
  }
  // The `vez`-th line sent under these codes (lines of equal codes go in the order sent).
  const Linea* Enviada(const ClaveLinea& c, int vez) const {
    for (const Linea& l : enviadas_)
      if (l.Clave() == c && vez-- == 0) return &l;
    return nullptr;
  }
  // The line of the data set a line sent is now: the same slot while it keeps
  // its codes and stays an active line of the department, else the first such
  // line of those codes.
  Linea* Actual(const Linea& enviada) {
    auto suya = [&](const Linea& l) { return l.Activa && l.Depart == depart_ && l.Clave() == enviada.Clave(); };
    for (Linea& l : lineas_)
      if (l.Id == enviada.Id && suya(l)) return &l;
    for (Linea& l : lineas_)
      if (suya(l)) return &l;
    return nullptr;
  }

  // A teacher of the exchange tables who is no teacher of the department
  // now: named by the code the key stands for, and where the teacher is.
  void Desconocido(const std::string& clave) {
    const std::optional<std::string> codigo = Codigo(TABLA_PROFES, clave);
    const std::string abrev = codigo && !codigo->empty() ? *codigo : clave;
    std::string donde = Tr("SProfNoEnDatosDepart", "no está en los datos");
    for (int i = 0; i < m_.NumProfes; ++i) {
      const TRecurso& p = m_.ListaProfes[i];
      if (p.Id != VACIO && text::trim(text::fieldView(p.Abrev)) == abrev)
        donde = FormatearMensaje(Tr("SProfOtroDepart", "ahora del departamento «%s»"),
                                 {Utf8(text::trim(text::fieldView(p.Depart)))});
    }
    const std::string nombre = Utf8(abrev) + " (" + donde + ")";
    auto& v = r_->ProfesDesconocidos;
    if (std::find(v.begin(), v.end(), nombre) == v.end()) v.push_back(nombre);
  }
  void NoTomado(const std::string& que) {
    auto& v = r_->NoTomados;
    if (std::find(v.begin(), v.end(), que) == v.end()) v.push_back(que);
  }
  std::string Tr(const char* clave, const char* defecto) { return dm_.Av().Traducir(clave, defecto); }
  std::string NoActiva(const std::string& linea) {
    return linea + ": " + Tr("SNoActivaDepart", "no está entre las líneas activas del departamento");
  }
  std::string NoCabe(const std::string& que, const std::string& valor) {
    return que + " «" + Utf8(valor) + "»: " + Tr("SNoCabeDepart", "no es un valor posible");
  }
  // One field taken: counted, and named when the school had changed it too.
  void Tomado(Linea& l, std::initializer_list<std::string> campos, bool tambienCentro, const std::string& que) {
    for (const std::string& c : campos) l.Cambiados.insert(c);
    ++r_->Tomados;
    if (tambienCentro) r_->CambiadosEnAmbos.push_back(que);
  }

  // The teachers' group counts of the lines (AsigDeProf.dbf). The export
  // sends every count as 0: a line where the department gave some teacher
  // groups is one it filled in, and there a 0 takes off the line a teacher
  // who had groups on it when it was sent; elsewhere a 0 is a count left as
  // it went.
  void GruposDeProfesores() {
    dbf::Table a(paths::resolveNoCase(origen_, AsigDeProf().Archivo));
    std::map<std::pair<std::string, ClaveLinea>, int> veces;
    struct Cero {
      const ProfeDepart* profe;
      const Linea* enviada;
      Linea* linea;
      std::string que;
    };
    std::vector<Cero> ceros;
    std::set<const Linea*> rellenas;  // lines sent that the department filled in
    for (a.first(); !a.eof(); a.next()) {
      const dbf::RowView f = a.row();
      const std::string clave = Texto(f, "PROF");
      const std::optional<ClaveLinea> c = LineaDe(f);
      // A teacher's rows of lines of equal codes go in the order of the lines
      // sent, whether the department changed them or not.
      const int vez = c ? veces[{clave, *c}]++ : 0;
      const long long n = f.asInt("NGRUPOSPROF");
      if (clave.empty()) continue;
      if (n == NGRUPOSPROF_ENVIADO) {
        const ProfeDepart* p = Profe(clave);
        const Linea* enviada = c ? Enviada(*c, vez) : nullptr;
        if (p && enviada && enviada->GruposDe(p->Abrev) > 0)
          if (Linea* l = Actual(*enviada))
            ceros.push_back({p, enviada, l,
                             NombreFila(f, c) + ": " +
                                 FormatearMensaje(Tr("SGruposDeProfDepart", "grupos de %s"), {Utf8(p->Abrev)})});
        continue;
      }
      const ProfeDepart* p = Profe(clave);
      if (!p) {
        Desconocido(clave);
        continue;
      }
      const Linea* enviada = c ? Enviada(*c, vez) : nullptr;
      Linea* l = enviada ? Actual(*enviada) : nullptr;
      const std::string linea = NombreFila(f, c);
      if (!l) {
        NoTomado(NoActiva(linea));
        continue;
      }
      const std::string que =
          linea + ": " + FormatearMensaje(Tr("SGruposDeProfDepart", "grupos de %s"), {Utf8(p->Abrev)});
      if (n < 0 || n > 99) {
        NoTomado(NoCabe(que, std::to_string(n)));
        continue;
      }
      rellenas.insert(enviada);
      const long long ahora = l->GruposDe(p->Abrev);
      if (n == ahora) continue;
      int k = l->Columna(p->Abrev);
      for (int j = 0; j < NUM_PR && k < 0; ++j)
        if (l->Pr[static_cast<std::size_t>(j)].empty()) k = j;
      if (k < 0) {
        NoTomado(que + ": " + Tr("SSinSitioProfDepart", "la línea ya tiene diez profesores"));
        continue;
      }
      l->Pr[static_cast<std::size_t>(k)] = p->Abrev;
      l->NGr[static_cast<std::size_t>(k)] = std::to_string(n);
      Tomado(*l, {Col("PR", k + 1), Col("NGR", k + 1)}, ahora != enviada->GruposDe(p->Abrev), que);
    }
    // On the lines it filled in, the department took off the teachers it
    // gave no group.
    for (const Cero& z : ceros) {
      if (!rellenas.count(z.enviada)) continue;
      Linea& l = *z.linea;
      const int k = l.Columna(z.profe->Abrev);
      if (k < 0 || l.GruposDe(z.profe->Abrev) == 0) continue;
      const bool centro = l.GruposDe(z.profe->Abrev) != z.enviada->GruposDe(z.profe->Abrev);
      const auto i = static_cast<std::size_t>(k);
      l.Pr[i].clear();
      l.NGr[i].clear();
      l.Gr[i].clear();
      Tomado(l, {Col("PR", k + 1), Col("NGR", k + 1), Col("GR", k + 1)}, centro, z.que);
    }
  }

  // The lines whose teachers or group counts the import changed, and whose
  // teachers' groups now add up to other than theirs.
  void Descuadradas() {
    for (const Linea& l : lineas_) {
      if (std::none_of(l.Cambiados.begin(), l.Cambiados.end(),
                       [](const std::string& c) { return c.starts_with("PR") || c.starts_with("NGR"); }))
        continue;
      long long suma = 0;
      for (int k = 0; k < NUM_PR; ++k)
        if (!l.Pr[static_cast<std::size_t>(k)].empty()) suma += NumeroInicial(l.NGr[static_cast<std::size_t>(k)]);
      if (suma != l.NGrupos)
        r_->Descuadradas.push_back(
            Nombre(l.Clave()) + ": " +
            FormatearMensaje(Tr("SDescuadradaDepart", "sus profesores tienen %s grupos y la línea tiene %s"),
                             {std::to_string(suma), std::to_string(l.NGrupos)}));
    }
  }

  // The lines' group counts and hours (asigdepart.dbf).
  void ValoresDeLineas() {
    dbf::Table a(paths::resolveNoCase(origen_, AsigDepartIntercambio().Archivo));
    std::map<ClaveLinea, int> veces;
    for (a.first(); !a.eof(); a.next()) {
      const dbf::RowView f = a.row();
      const std::optional<ClaveLinea> c = LineaDe(f);
      const Linea* enviada = c ? Enviada(*c, veces[*c]++) : nullptr;
      const std::string linea = NombreFila(f, c);
      const long long ngrupos = f.asInt("NGRUPOS");
      const double horas = f.asDouble("NHORAS") * 2;
      const long long medias = std::llround(horas);
      // Hours are whole half-hours.
      const bool entera = std::abs(horas - std::round(horas)) <= 1e-6;
      const bool grupos = !enviada || ngrupos != enviada->NGrupos;
      const bool horasCambiadas = !enviada || medias != LeerHoras(enviada->NHoras) || !entera;
      if (!grupos && !horasCambiadas) continue;
      Linea* l = enviada ? Actual(*enviada) : nullptr;
      if (!l) {
        NoTomado(NoActiva(linea));
        continue;
      }
      if (grupos) {
        const std::string que = linea + ": " + Tr("SNumGruposDepart", "nº de grupos");
        if (ngrupos < 0 || ngrupos > 9999)
          NoTomado(NoCabe(que, std::to_string(ngrupos)));
        else if (ngrupos != l->NGrupos) {
          const bool centro = l->NGrupos != enviada->NGrupos;
          l->NGrupos = static_cast<int>(ngrupos);
          Tomado(*l, {"NGRUPOS"}, centro, que);
        }
      }
      if (horasCambiadas) {
        const std::string que = linea + ": " + Tr("SHorasDepart", "horas por grupo");
        const std::string texto = TextoHoras(medias);
        if (!entera || medias < 1 || texto.size() > 3)
          NoTomado(NoCabe(que, TextoNumero(f.asDouble("NHORAS"))));
        else if (medias != LeerHoras(l->NHoras)) {
          const bool centro = LeerHoras(l->NHoras) != LeerHoras(enviada->NHoras);
          l->NHoras = texto;
          Tomado(*l, {"NHORAS"}, centro, que);
        }
      }
    }
  }

  // The teachers' availability (Profe.dbf): each cell the department changed
  // goes to its day and hour of the week as it is now, named when the school
  // had changed that cell too, or when the week no longer has it.
  void Disponibilidad() {
    dbf::Table t(paths::resolveNoCase(origen_, ProfeIntercambio().Archivo));
    for (t.first(); !t.eof(); t.next()) {
      const dbf::RowView f = t.row();
      if (Texto(f, "DEPART") != depart_) continue;
      const std::string clave = Texto(f, "ABREV");
      if (clave.empty()) continue;
      const std::string suyas = Celdas(f.asString("CUAD1"), f.asString("CUAD2"), enviada_.Celdas());
      const auto abrev = Codigo(TABLA_PROFES, clave);
      const auto enviadas = abrev ? cuadrosEnviados_.find(*abrev) : cuadrosEnviados_.end();
      if (enviadas != cuadrosEnviados_.end() && enviadas->second == suyas) continue;  // left as sent
      const ProfeDepart* p = Profe(clave);
      const int slot = p ? SlotProfe(m_, *p) : -1;
      if (enviadas == cuadrosEnviados_.end() || slot < 0) {
        Desconocido(clave);
        continue;
      }
      const std::string ahora = CeldasModelo(m_, slot);
      std::string nueva = ahora;
      std::vector<std::string> ambos, fuera;
      const std::string quien = Utf8(p->Abrev) + ": ";
      for (std::size_t c = 0; c < suyas.size(); ++c) {
        if (suyas[c] == enviadas->second[c]) continue;
        const int a = mapa_[c];
        if (a < 0) {
          Anotar(fuera, NombreEnviada(static_cast<int>(c)));
          Anotar(sinHora_, quien + NombreEnviada(static_cast<int>(c)));
          continue;
        }
        if (a % (2 * m_.Horas) / 2 != static_cast<int>(c) % (2 * enviada_.Horas) / 2)
          Anotar(movidas_, quien + NombreEnviada(static_cast<int>(c)) + " → " + NombreActual(a));
        const auto i = static_cast<std::size_t>(a);
        if (i >= nueva.size() || nueva[i] == suyas[c]) continue;
        if (ahora[i] != enviadas->second[c]) Anotar(ambos, NombreActual(a));
        nueva[i] = suyas[c];
      }
      const std::string que = Utf8(p->Abrev) + ": " + Tr("SDisponibilidadDepart", "disponibilidad");
      if (!fuera.empty())
        NoTomado(que + " (" + Unir(fuera) + "): " + Tr("SFueraSemanaDepart", "la semana ya no tiene ese día u hora"));
      if (nueva == ahora) continue;
      cuadros_.emplace_back(slot, nueva);
      ++r_->Tomados;
      if (!ambos.empty()) r_->CambiadosEnAmbos.push_back(que + " (" + Unir(ambos) + ")");
    }
  }

  // The day and hour of cell `c` of the week as it is now, and of the week
  // sent (UTF-8).
  std::string NombreActual(int c) const {
    const int porDia = 2 * m_.Horas;
    return NombreDiaHora(ajustes_, c / porDia, c % porDia / 2);
  }
  std::string NombreEnviada(int c) const {
    const int porDia = 2 * enviada_.Horas;
    return Utf8(enviada_.Nombres[static_cast<std::size_t>(c / porDia)]) + ", hora " +
           std::to_string(c % porDia / 2 + 1);
  }
  static void Anotar(std::vector<std::string>& v, const std::string& s) {
    if (std::find(v.begin(), v.end(), s) == v.end()) v.push_back(s);
  }
  static std::string Unir(const std::vector<std::string>& v) {
    std::string r;
    for (const std::string& s : v) r += (r.empty() ? "" : "; ") + s;
    return r;
  }

  static std::string TextoNumero(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
  }

  TDataMod& dm_;
  Modelo& m_;
  const std::string& depart_;
  fs::path origen_;
  ResultadoImportacion* r_ = nullptr;
  std::vector<Linea> lineas_;        // the planning table as it is
  std::vector<ProfeDepart> profes_;  // the department's teachers as they are
  std::map<std::string, codigos::CodigosDeClaves> claves_;
  std::map<std::string, std::string> cuadrosEnviados_;  // by whole abbreviation
  std::vector<Linea> enviadas_;
  std::vector<std::pair<int, std::string>> cuadros_;  // teacher slot, availability to take
  const Configuracion& ajustes_;
  Semana enviada_;              // the week the department was sent
  std::vector<int> mapa_;       // cell of the week sent -> cell of the data set's week; -1 gone
  bool horasEditadas_ = false;  // a sent hour is now another, or gone
  // The department's changed cells of an hour that is now another, and of
  // one gone (UTF-8, each once).
  std::vector<std::string> movidas_, sinHora_;
};

}  // namespace

ResultadoExportacion EscribirIntercambio(TDataMod& dm, const Modelo& m, const DatosExportacion& d) {
  ResultadoExportacion r;
  const fs::path carpeta = dm.DatabaseDepart.Carpeta;
  const std::vector<Linea> lineas = LineasActivas(dm, d.Depart);
  // Without an active line there is nothing to plan: nothing is written.
  if (lineas.empty()) return r;
  dbf::Table profes(dm.TablaProf.Ruta());
  const std::vector<ProfeDepart> depart = ProfesDepart(profes, d.Depart);
  // Each code gets a key as wide as its column, no two alike, kept with the code.
  const ClavesDadas claves(depart, lineas);
  fs::create_directories(carpeta);
  files::StagedFolder s(carpeta);
  for (const auto* def : {&DepartIntercambio(), &ProfeIntercambio(), &AsigDepartIntercambio(), &AsigDeProf(),
                          &CodigosDepart(), &ProfesEnviados(), &LineasEnviadas(), &SemanaEnviada()})
    Crear(s.path(), *def);
  {
    // The week the department is sent, so that its changes come back to the
    // days and hours they were made in whatever the week becomes.
    const Configuracion porDefecto;
    dbf::Table t(s.path() / SemanaEnviada().Archivo, dbf::OpenMode::Exclusive);
    EscribirSemana(t, SemanaDe(d.Dias, d.Horas, d.Ajustes ? *d.Ajustes : porDefecto));
  }
  {
    dbf::Table t(s.path() / DepartIntercambio().Archivo, dbf::OpenMode::Exclusive);
    t.append();
    Poner(t, "DEPART", d.Depart);
    PonerEntero(t, "NDIAS", d.Dias);
    PonerEntero(t, "NHORAS", d.Horas);
    PonerEntero(t, "USARMH", d.MediasHoras ? 1 : 0);
    for (int k = 0; k < 20; ++k) Poner(t, Col("HORA", k + 1), d.EtiquetasHoras[static_cast<std::size_t>(k)]);
    t.post();
  }
  {
    dbf::Table t(s.path() / CodigosDepart().Archivo, dbf::OpenMode::Exclusive);
    claves.Escribir(t);
  }
  std::vector<std::string> textos;
  {
    dbf::Table nombres(dm.TablaNomAsg.Ruta());
    nombres.setTag("ABREV");
    for (const Linea& l : lineas) textos.push_back(TextoAsig(nombres, l));
  }
  // A line's codes as the exchange tables carry them.
  auto ponerLinea = [&](dbf::Table& t, const Linea& l) {
    Poner(t, "ASIG", claves.Clave(TABLA_ASIG, l.Asig));
    Poner(t, "NIVEL", claves.Clave(TABLA_NIVEL, l.Nivel));
    Poner(t, "CURSO", claves.Clave(TABLA_CURSO, l.Curso));
  };
  {
    dbf::Table t(s.path() / AsigDepartIntercambio().Archivo, dbf::OpenMode::Exclusive);
    dbf::Table::Batch lote(t);
    for (std::size_t i = 0; i < lineas.size(); ++i) {
      const Linea& l = lineas[i];
      const double horas = LeerHoras(l.NHoras) * 0.5;
      t.append();
      ponerLinea(t, l);
      Poner(t, "ASIGTEXT", textos[i]);
      PonerEntero(t, "NGRUPOS", l.NGrupos);
      t.setDouble(t.fieldIndex("NHORAS"), horas);
      PonerEntero(t, "NGRUPOSUSADOS", 0);
      t.setDouble(t.fieldIndex("THORAS"), l.NGrupos * horas);
      t.post();
      ++r.Lineas;
    }
  }
  {
    // What was sent of each line, by whole codes, with the teachers' counts
    // the data set had: what the import sets the department's values against.
    dbf::Table t(s.path() / LineasEnviadas().Archivo, dbf::OpenMode::Exclusive);
    dbf::Table::Batch lote(t);
    for (const Linea& l : lineas) {
      t.append();
      PonerEntero(t, "ID", l.Id);
      Poner(t, "ASIG", l.Asig);
      Poner(t, "NIVEL", l.Nivel);
      Poner(t, "CURSO", l.Curso);
      PonerEntero(t, "NGRUPOS", l.NGrupos);
      Poner(t, "NHORAS", l.NHoras);
      for (int k = 0; k < NUM_PR; ++k) {
        Poner(t, Col("PR", k + 1), l.Pr[static_cast<std::size_t>(k)]);
        Poner(t, Col("NGR", k + 1), l.NGr[static_cast<std::size_t>(k)]);
      }
      t.post();
    }
  }
  {
    dbf::Table pe(s.path() / ProfeIntercambio().Archivo, dbf::OpenMode::Exclusive);
    dbf::Table ap(s.path() / AsigDeProf().Archivo, dbf::OpenMode::Exclusive);
    dbf::Table en(s.path() / ProfesEnviados().Archivo, dbf::OpenMode::Exclusive);
    dbf::Table::Batch lotePe(pe), loteAp(ap), loteEn(en);
    for (const ProfeDepart& p : depart) {
      const std::string& clave = claves.Clave(TABLA_PROFES, p.Abrev);
      profes.gotoBookmark(p.Fila);
      // The teacher's availability as the data set has it (the model is its
      // master; prof.dbf only mirrors it): the department changes what it must.
      const int slot = SlotProfe(m, p);
      std::string cuad1 = profes.row().asString("CUAD1"), cuad2 = profes.row().asString("CUAD2");
      if (slot >= 0) {
        const std::string c = CeldasModelo(m, slot);
        cuad1 = c.substr(0, std::min<std::size_t>(c.size(), ANCHO_CUAD));
        cuad2 = c.size() > ANCHO_CUAD ? c.substr(ANCHO_CUAD) : std::string();
      }
      pe.append();
      Poner(pe, "NOMBRE", profes.row().asString("NOMBRE"));
      Poner(pe, "ABREV", clave);
      pe.setDouble(pe.fieldIndex("THORAS"), 0);
      Poner(pe, "DEPART", d.Depart);
      Poner(pe, "CUAD1", cuad1);
      Poner(pe, "CUAD2", cuad2);
      pe.post();
      en.append();
      Poner(en, "ABREV", p.Abrev);
      Poner(en, "CUAD1", cuad1);
      Poner(en, "CUAD2", cuad2);
      en.post();
      ++r.Profesores;
      for (std::size_t i = 0; i < lineas.size(); ++i) {
        ap.append();
        Poner(ap, "PROF", clave);
        ponerLinea(ap, lineas[i]);
        Poner(ap, "ASIGTEXT", textos[i]);
        PonerEntero(ap, "NGRUPOSPROF", NGRUPOSPROF_ENVIADO);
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

ResultadoImportacion ImportarIntercambio(MarcoDatosTablas& tablas, const std::string& depart, const fs::path& origen,
                                         const Configuracion* ajustes,
                                         const std::function<bool(const std::string&)>& preguntar) {
  ResultadoImportacion r;
  const Configuracion porDefecto;
  TDataMod& dm = tablas.DM();
  const fs::path carpeta = dm.DatabaseDepart.Carpeta;
  try {
    // A whole export of this department, or nothing.
    for (const auto* def : TablasExportacion())
      if (!paths::findNoCase(origen, def->Archivo)) {
        r.Error = dm.Av().Traducir("SNoDatosImport", "No hay datos para importar") + ": " +
                  FormatearMensaje(dm.Av().Traducir("SFaltaTablaDepart", "falta %s en «%s»."),
                                   {def->Archivo, origen.string()});
        return r;
      }
    ComprobarCarpeta(origen);
    Importacion imp(tablas, depart, origen, ajustes ? *ajustes : porDefecto);
    r.Error = imp.ComprobarDepartamento();
    if (!r.Error.empty()) return r;
    imp.Leer(r);
    // Hours inserted or deleted since the export: what moves, and what has
    // no hour, is asked about before anything changes.
    if (const std::string pregunta = imp.PreguntaSemana(); !pregunta.empty() && preguntar && !preguntar(pregunta)) {
      r = ResultadoImportacion{};
      r.Cancelado = true;
      return r;
    }
    // The folder's tables become the exchange folder's, all together.
    if (!MismaCarpeta(origen, carpeta)) {
      fs::create_directories(carpeta);
      files::StagedFolder s(carpeta);
      for (const fs::path& p : Tablas(origen)) {
        std::string error;
        if (!files::copyFile(p, s.path() / text::toLower1252(p.filename().string()), true, &error))
          throw std::runtime_error(error.empty() ? "No se puede copiar " + p.string() : error);
      }
      std::string error;
      if (!s.commit(&error)) throw std::runtime_error(error);
    }
    imp.Tomar(tablas);
  } catch (const std::exception& e) {
    r = ResultadoImportacion{};
    r.Error = TextoError(e);
  }
  return r;
}

}  // namespace vardes::setup
