// Every timetable export that keeps positions (the plain text, the table
// kinds: CSV, HTML, XHTML, RTF, the spreadsheets, DIF, SYLK) read back as a
// reader of it finds it, cell by cell: the words each cell holds, found at its
// day and hour (and, on the overview sheets, in the row of its teacher, group
// or room), are those of the classes the school has there. The plain text is
// read by the columns its day and hour headings stand in and the rows its hour
// labels or names begin; the tables by their heading rows and the first cell
// of each row.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/colocacion.h"
#include "core/configuracion.h"
#include "platform/text.h"
#include "reports/horarios.h"
#include "reports/horarios_generales.h"
#include "reports/render/exportar.h"
#include "reports/render/metricas_qt.h"
#include "solution/conf_celda.h"
#include "solution/elementos.h"
#include "solution/filas.h"
#include "solution/vista.h"
#include "solution/vistas.h"
#include "testing/synthetic_school.h"
#include "tests/reports/qt/leer_hojas.h"
#include "tests/support/temp_dir.h"

namespace vardes::prueba {
namespace {

using informes::Documento;
using informes::FormatoExport;
namespace fs = std::filesystem;

using Bolsa = std::map<std::string, int>;  // words and how often

std::vector<std::string> Palabras(const std::string& t) {
  std::vector<std::string> r;
  std::istringstream in(t);
  for (std::string w; in >> w;) r.push_back(w);
  return r;
}

void Meter(Bolsa& b, const std::string& t) {
  for (const std::string& w : Palabras(t)) ++b[w];
}

// Whether every word of `a` is in `b` at least as often.
bool Dentro(const Bolsa& a, const Bolsa& b) {
  return std::all_of(a.begin(), a.end(), [&](const auto& p) {
    const auto it = b.find(p.first);
    return it != b.end() && it->second >= p.second;
  });
}

std::string Mostrar(const Bolsa& b) {
  std::string r;
  for (const auto& [w, n] : b)
    for (int k = 0; k < n; ++k) r += (r.empty() ? "" : " ") + w;
  return "«" + r + "»";
}

// ------------------------------------------------------------------ the school

struct Caso {
  const char* nombre;
  int vista;
  int dias, horas;
  bool medias;  // half hours, some classes in the second half of an hour
  bool apaisada;
  int columnas;    // timetables a sheet
  bool partes;     // the week goes in parts, one under the other
  int grupos = 4;  // of the school: six teachers and four rooms to four groups
};

void PrintTo(const Caso& c, std::ostream* os) {
  *os << c.nombre;
}

// A placed school of long accented codes and real names, with the program's
// cell layouts.
struct Escuela {
  std::unique_ptr<Modelo> m = std::make_unique<Modelo>();
  Configuracion cfg;

  explicit Escuela(const Caso& c) {
    EXPECT_TRUE(ReservarMemoria(*m));
    sintetica::OpcionesEscuela op;
    op.Grupos = c.grupos;
    op.Profes = c.grupos * 3 / 2;
    op.Aulas = c.grupos;
    op.Dias = c.dias;
    op.Horas = c.horas;
    op.Recreo = c.horas > 6 ? 3 : 0;
    op.HorarioCompleto = true;
    op.NombresReales = true;
    op.CodigosLargos = true;
    sintetica::ConstruirEscuela(*m, op);
    for (int v = 0; v < NUM_VISTAS_CONF; ++v) ModeloCelda(cfg.ConfCelda[v], v, false, m->Horas);
    if (c.medias) {
      // Every third class alone in its ring goes to the second half of its
      // hour, half an hour long.
      m->MediasHoras = 1;
      int movidas = 0;
      for (int s = 0, k = 0; s <= m->UltimaSesion; ++s) {
        TSesion& x = m->ListaSesiones[s];
        if (!SesionReal(x) || x.Siguiente != s || x.Inicio < 0 || x.Duracion != 2 || ++k % 3 != 0) continue;
        const int inicio = QuitarSesion(*m, s);
        x.Duracion = 1;
        if (PonerSesion(*m, s, inicio + 1) == 1) {
          ++movidas;
        } else {
          x.Duracion = 2;
          EXPECT_EQ(PonerSesion(*m, s, inicio), 1);
        }
      }
      EXPECT_GT(movidas, 3);
    }
  }
};

// ------------------------------------------------------------------ what is read

// The words read at one cell: of an entity's timetable, a day and the
// half-slot of the day its row (or column) begins at.
struct Lectura {
  int entidad, dia, franja;
  Bolsa palabras;
  // The plain text: the words on the line of the row's label, where the
  // cell's first line stands.
  bool porLineas = false;
  Bolsa primera;
};

// What a reader needs to know of the report: the kind, the day names, the
// labels of the rows of hours, and how each entity is named.
struct Claves {
  const Modelo& m;
  const Configuracion& cfg;
  TipoRecurso tipo;
  bool general;

  // The day a heading names (cut short when its column is narrow); -1 none.
  int Dia(const std::string& w) const {
    for (int d = 0; d < m.Dias; ++d) {
      const std::string nombre = text::cp1252ToUtf8(text::trimRight(text::fieldView(cfg.NombresDias[d])));
      if (!w.empty() && nombre.rfind(w, 0) == 0) return d;
    }
    return -1;
  }
  // The half-slot an hour label heads; -1 none.
  int Franja(const std::string& w) const {
    const int paso = m.MediasHoras && !general ? 1 : 2;
    for (int s = 0; s < m.CeldasDia(); s += paso)
      if (text::cp1252ToUtf8(text::trimRight(text::fieldView(cfg.TextosHoras[s].Etiqueta))) == w) return s;
    return -1;
  }
  // The entity a row of the overview sheets is labelled with, or a one-entity
  // timetable's header names by its code; -1 none.
  int Entidad(const std::string& t, bool etiqueta) const {
    for (int i = 0; i < m.NumRecursos(tipo); ++i) {
      const TRecurso& r = m.Lista(tipo)[i];
      const std::string nombre = text::cp1252ToUtf8(text::trimRight(
          etiqueta && tipo == TipoRecurso::Profe ? text::fieldView(r.Nombre) : text::fieldView(r.Abrev)));
      if (t == nombre) return i;
    }
    return -1;
  }
};

// ---- tables

// The cells of the rows of a table export. A one-entity timetable: a row of
// day names heads the rows of hours, each labelled in its first cell; the row
// naming the entity (its title) comes before. The overview sheets: a row of
// "DAY hour" heads the rows of the entities, each labelled in its first cell.
std::vector<Lectura> LeerTabla(const Claves& k, const std::vector<std::vector<std::string>>& filas) {
  std::vector<Lectura> r;
  std::vector<std::pair<int, int>> columnas;  // day and half-slot of each cell after the first
  int entidad = -1;
  for (const std::vector<std::string>& f : filas) {
    auto celda = [&](std::size_t c) { return c < f.size() ? f[c] : std::string(); };
    // A heading row.
    std::vector<std::pair<int, int>> cabeza;
    bool esCabeza = f.size() > 1 && celda(0).empty();
    for (std::size_t c = 1; c < f.size() && esCabeza; ++c) {
      const std::vector<std::string> w = Palabras(f[c]);
      const int dia = w.empty() ? -1 : k.Dia(w[0]);
      const int franja = k.general ? (w.size() == 2 ? k.Franja(w[1]) : -1) : (w.size() == 1 ? 0 : -1);
      esCabeza = dia >= 0 && franja >= 0;
      cabeza.emplace_back(dia, franja);
    }
    if (esCabeza) {
      columnas = cabeza;
      continue;
    }
    if (!columnas.empty() && !f.empty()) {
      const int franja = k.general ? 0 : k.Franja(celda(0));
      const int quien = k.general ? k.Entidad(celda(0), true) : entidad;
      if (franja >= 0 && quien >= 0) {
        for (std::size_t c = 0; c < columnas.size(); ++c) {
          Lectura l{quien, columnas[c].first, k.general ? columnas[c].second : franja, {}, false, {}};
          Meter(l.palabras, celda(c + 1));
          r.push_back(std::move(l));
        }
        continue;
      }
    }
    // Any other row ends the table; one that names an entity by its code
    // begins its timetable.
    columnas.clear();
    for (const std::string& c : f)
      for (const std::string& w : Palabras(c))
        if (const int e = k.Entidad(w, false); e >= 0 && !k.general) entidad = e;
  }
  return r;
}

// ---- plain text

struct PalabraEn {
  std::string texto;
  std::size_t columna;  // in characters from the line's start
};

std::vector<PalabraEn> PalabrasDeLinea(const std::string& linea) {
  std::vector<PalabraEn> r;
  std::size_t columna = 0;
  bool dentro = false;
  for (std::size_t i = 0; i < linea.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(linea[i]);
    if ((c & 0xC0) == 0x80) {
      r.back().texto += linea[i];
      continue;
    }
    if (c == ' ') {
      dentro = false;
    } else {
      if (!dentro) r.push_back({"", columna});
      r.back().texto += linea[i];
      dentro = true;
    }
    ++columna;
  }
  return r;
}

// The plain text, line by line. A line of day names (and, on the overview
// sheets, the line of hour labels under it) gives the columns: a word belongs
// to the column whose heading begins at or before it. A line that begins
// left of the first column with an hour label (a name on the overview
// sheets) begins a row, which runs on over the lines after it until a line
// begins left of the first column again, or the page ends; a timetable
// that runs on over a page keeps its columns there, the days' headings
// printed only above its first rows. Other lines beginning on the left are
// the header of a timetable, which names it by its code.
std::vector<Lectura> LeerTexto(const Claves& k, const std::string& texto) {
  std::vector<Lectura> r;
  struct Columna {
    std::size_t desde;
    int dia, franja;
  };
  std::vector<Columna> columnas;
  std::vector<std::pair<std::size_t, int>> dias;  // overview: where each day's heading begins
  int entidad = -1;
  std::vector<Lectura> fila;  // the row being read, one reading per column
  auto cerrar = [&] {
    for (Lectura& l : fila) r.push_back(std::move(l));
    fila.clear();
  };
  auto anadir = [&](const PalabraEn& w, bool primera) {
    std::size_t c = columnas.size();
    while (c > 0 && columnas[c - 1].desde > w.columna) --c;
    if (c == 0 || fila.empty()) {
      ADD_FAILURE() << "«" << w.texto << "» fuera de las columnas";
      return;
    }
    ++fila[c - 1].palabras[w.texto];
    if (primera) ++fila[c - 1].primera[w.texto];
  };
  std::istringstream in(texto);
  for (std::string linea; std::getline(in, linea);) {
    std::size_t pagina = linea.find('\f');
    if (pagina != std::string::npos) {
      cerrar();
      linea = linea.substr(pagina + 1);
    }
    const std::vector<PalabraEn> w = PalabrasDeLinea(linea);
    if (w.empty()) continue;
    // A line of headings.
    const bool deDias = std::all_of(w.begin(), w.end(), [&](const PalabraEn& p) { return k.Dia(p.texto) >= 0; });
    if (deDias) {
      cerrar();
      columnas.clear();
      dias.clear();
      for (const PalabraEn& p : w) {
        if (k.general)
          dias.emplace_back(p.columna, k.Dia(p.texto));
        else
          columnas.push_back({p.columna, k.Dia(p.texto), 0});
      }
      continue;
    }
    if (k.general && !dias.empty() && columnas.empty() &&
        std::all_of(w.begin(), w.end(), [&](const PalabraEn& p) { return k.Franja(p.texto) >= 0; })) {
      for (const PalabraEn& p : w) {
        std::size_t d = dias.size();
        while (d > 0 && dias[d - 1].first > p.columna) --d;
        EXPECT_GT(d, 0u) << "la hora «" << p.texto << "» antes del primer día:\n" << linea;
        columnas.push_back({p.columna, d > 0 ? dias[d - 1].second : -1, k.Franja(p.texto)});
      }
      continue;
    }
    const bool izquierda = columnas.empty() || w[0].columna < columnas[0].desde;
    if (!izquierda) {
      if (fila.empty()) {
        for (const PalabraEn& p : w)
          if (const int e = k.Entidad(p.texto, false); e >= 0 && !k.general) entidad = e;
      } else {
        for (const PalabraEn& p : w) anadir(p, false);
      }
      continue;
    }
    cerrar();
    // A row's label: an hour, or a name of several words.
    std::size_t n = 0;
    std::string etiqueta;
    while (n < w.size() && !columnas.empty() && w[n].columna < columnas[0].desde)
      etiqueta += (etiqueta.empty() ? "" : " ") + w[n++].texto;
    const int franja = k.general ? 0 : k.Franja(etiqueta);
    const int quien = k.general ? k.Entidad(etiqueta, true) : entidad;
    if (!columnas.empty() && franja >= 0 && quien >= 0) {
      for (const Columna& c : columnas) fila.push_back({quien, c.dia, k.general ? c.franja : franja, {}, true, {}});
      for (; n < w.size(); ++n) anadir(w[n], true);
      continue;
    }
    // A header line.
    columnas.clear();
    for (const PalabraEn& p : w)
      if (const int e = k.Entidad(p.texto, false); e >= 0 && !k.general) entidad = e;
  }
  cerrar();
  return r;
}

// ------------------------------------------------------------------ what the school has

// The words each class prints: the texts of the layout's elements.
class Clases {
 public:
  Clases(const Modelo& m, Configuracion& cfg, int vista)
      : m_(m), vista_(m, cfg, vista), tipo_(vista_.Tipo()), general_(VistaGeneral(vista)) {
    const TConfCelda& conf = vista_.Conf();
    for (int s = 0; s <= m.UltimaSesion; ++s) {
      const TSesion& x = m.ListaSesiones[s];
      if (x.IndAsig < 0 || x.IndAsig >= MaxAsig || x.Inicio < 0) continue;
      const int e = EntidadDeSesion(x, tipo_);
      if (e < 0) continue;
      ContextoElemento ctx;
      ctx.M = &m;
      ctx.Cfg = &cfg;
      ctx.Tipo = tipo_;
      ctx.Entidad = e;
      ctx.Dia = x.Inicio / m.CeldasDia();
      ctx.Franja = x.Inicio % m.CeldasDia();
      ctx.Marcas = vista_.Marcas(e);
      Bolsa b;
      for (int i = 0; i < NUM_ELEMENTOS_CELDA; ++i) {
        std::string t;
        if (ClaveEnUso(conf.ClavesCelda[i]) &&
            TextoElementoCelda(ctx, CodigoElemento(text::fieldView(conf.ClavesCelda[i])), s, t))
          Meter(b, text::cp1252ToUtf8(t));
      }
      clases_.push_back({e, x.Inicio, x.Inicio + std::max<int>(1, x.Duracion), b});
    }
  }

  // The words of the classes of entity `e` that begin (`empiezan`) or run
  // (else) in the half-slots of a cell: one a row of a one-entity timetable
  // (half-slot `franja`, or its hour without half hours), an hour on the
  // overview sheets.
  // `primera`: only those that begin at the cell's first half-slot.
  Bolsa En(int e, int dia, int franja, bool empiezan, bool primera = false) const {
    const int desde = dia * m_.CeldasDia() + franja;
    const int hasta = primera ? desde + 1 : desde + (general_ || !m_.MediasHoras ? 2 : 1);
    Bolsa b;
    for (const Clase& c : clases_) {
      if (c.entidad != e) continue;
      const bool dentro = empiezan ? c.inicio >= desde && c.inicio < hasta : c.inicio < hasta && c.fin > desde;
      if (dentro)
        for (const auto& [w, n] : c.palabras) b[w] += n;
    }
    return b;
  }
  // Rows of a one-entity timetable a half-slot apart with half hours.
  int Paso() const { return m_.MediasHoras && !general_ ? 1 : 2; }

 private:
  struct Clase {
    int entidad, inicio, fin;
    Bolsa palabras;
  };
  const Modelo& m_;
  VistaSolucion vista_;
  TipoRecurso tipo_;
  bool general_;
  std::vector<Clase> clases_;
};

// Every cell of every entity, day and row read once; each holds the words of
// the classes that begin there (a block's later hours, drawn as one box with
// the first, may leave them to it) and none of another cell.
void Comprobar(const Modelo& m, const Clases& clases, const std::vector<Lectura>& lecturas, int entidades,
               const std::string& texto) {
  std::map<std::tuple<int, int, int>, int> vistas;
  int fallos = 0;
  for (const Lectura& l : lecturas) {
    if (fallos > 8) break;
    const std::string donde = "entidad " + std::to_string(l.entidad) + ", día " + std::to_string(l.dia + 1) +
                              ", media hora " + std::to_string(l.franja);
    ++vistas[{l.entidad, l.dia, l.franja}];
    const Bolsa empiezan = clases.En(l.entidad, l.dia, l.franja, true);
    const Bolsa estan = clases.En(l.entidad, l.dia, l.franja, false);
    if (!Dentro(l.palabras, estan)) {
      ADD_FAILURE() << donde << ": se lee " << Mostrar(l.palabras) << " donde hay " << Mostrar(estan);
      ++fallos;
    }
    const bool sigue = l.franja >= clases.Paso() &&
                       clases.En(l.entidad, l.dia, l.franja - clases.Paso(), true) == empiezan && l.palabras.empty();
    if (!Dentro(empiezan, l.palabras) && !sigue) {
      ADD_FAILURE() << donde << ": se lee " << Mostrar(l.palabras) << " donde empiezan " << Mostrar(empiezan);
      ++fallos;
    }
    // The first line of a cell that holds a class from its first half-slot
    // on stands on the line of its row's label.
    const Bolsa alPrincipio = clases.En(l.entidad, l.dia, l.franja, true, true);
    if (l.porLineas && !alPrincipio.empty() && !sigue && (l.primera.empty() || !Dentro(l.primera, alPrincipio))) {
      ADD_FAILURE() << donde << ": la línea de la fila lee " << Mostrar(l.primera) << " donde empiezan "
                    << Mostrar(alPrincipio);
      ++fallos;
    }
  }
  const int filas = m.CeldasDia() / clases.Paso();
  const bool todas = vistas.size() == static_cast<std::size_t>(entidades * m.Dias * filas);
  EXPECT_TRUE(todas) << vistas.size() << " celdas leídas de " << entidades * m.Dias * filas;
  const bool unaVez = std::all_of(vistas.begin(), vistas.end(), [](const auto& v) { return v.second == 1; });
  EXPECT_TRUE(unaVez) << "celdas leídas más de una vez";
  if (fallos > 0 || !todas || !unaVez) ADD_FAILURE() << (texto.size() > 6000 ? texto.substr(0, 6000) + "..." : texto);
}

// ------------------------------------------------------------------ the cases

constexpr Caso kCasos[] = {
    {"profesores_6dias_codigos_largos", VISTA_PROFE, 6, 9, false, false, 1, false},
    {"grupos_medias_horas", VISTA_GRUPO, 5, 6, true, false, 1, false},
    {"aulas_2_por_hoja_semana_en_partes", VISTA_AULA, 6, 9, false, true, 2, true},
    {"sabana_profesores_6dias", VISTA_PROFES, 6, 9, false, true, 1, false, 16},
    {"sabana_grupos_medias_horas", VISTA_GRUPOS, 5, 6, true, false, 1, false},
    {"sabana_aulas_5dias", VISTA_AULAS, 5, 6, false, true, 1, false},
};

// The kinds that keep positions, and what must be installed to read each.
struct Lector {
  FormatoExport formato;
  const char* programa;
};
constexpr Lector kLectores[] = {
    {FormatoExport::Texto, ""},
    {FormatoExport::Csv, "python3"},
    {FormatoExport::Html, "python3"},
    {FormatoExport::Xhtml, "python3"},
    {FormatoExport::Rtf, "unrtf"},
    {FormatoExport::Excel, "ssconvert"},
    {FormatoExport::Excel97, "ssconvert"},
    {FormatoExport::QuattroPro, "ssconvert"},
    {FormatoExport::Lotus, "ssconvert"},
    {FormatoExport::Dif, "ssconvert"},
    {FormatoExport::Sylk, "ssconvert"},
};

std::vector<std::vector<std::string>> LeerFilas(FormatoExport f, const fs::path& p) {
  switch (f) {
    case FormatoExport::Csv:
      return LeerCsv(p);
    case FormatoExport::Html:
    case FormatoExport::Xhtml:
      return LeerHtml(p);
    case FormatoExport::Rtf: {
      // unrtf 0.21 writes an escaped letter that opens a table cell before
      // the cell's tags: it is put back in its cell.
      const fs::path html = p.string() + ".html";
      const std::regex kFuera(R"(((?:&[A-Za-z0-9#]+;)+)(\s*(?:<tr>\s*)?<td>))");
      test::writeFileBytes(
          html, std::regex_replace(test::runCommand("unrtf --html '" + p.string() + "' 2>/dev/null"), kFuera, "$2$1"));
      return LeerHtml(html);
    }
    default:
      return LeerConGnumeric(p);
  }
}

class TextoEnSuCelda : public ::testing::TestWithParam<Caso> {
 protected:
  test::TempDir dir;
};

TEST_P(TextoEnSuCelda, EveryCellReadsAtItsDayAndHour) {
  const Caso& c = GetParam();
  Escuela s(c);
  Modelo& m = *s.m;
  TConfCelda& conf = s.cfg.ConfCelda[ConfDeVista(c.vista)];
  conf.Orientacion = c.apaisada ? 1 : 0;
  conf.AnchoPapel = c.apaisada ? 297 : 210;
  conf.AltoPapel = c.apaisada ? 210 : 297;
  conf.ColumnasHoja = c.columnas;
  conf.UnHorarioPorHoja = 0;
  informes::SeleccionImpresion sel;
  informes::PapelDeConf(conf, sel);
  informes::MetricasQt medidor;
  informes::EntornoInforme e;
  e.Medidor = &medidor;
  e.NombreCentro = "IES Río Miño";
  e.FechaHora = "01/02/2024  09:30";
  const TipoRecurso tipo = TipoDeVista(c.vista);
  const std::vector<FilaEntidad> filas = FilasDelModelo(m, tipo);
  std::string error;
  const Documento d = VistaGeneral(c.vista)
                          ? informes::InformeHorariosGenerales(m, s.cfg, c.vista, e, sel, filas, &error)
                          : informes::InformeHorarios(m, s.cfg, c.vista, e, sel, filas, &error);
  ASSERT_EQ(error, "");
  ASSERT_FALSE(d.Paginas.empty());
  if (c.partes) {
    // The week does go in parts: a second row of day headings in the table.
    int cabezas = 0;
    for (const informes::FilaDatos& f : d.Filas) cabezas += f.Tipo == informes::TipoFila::Encabezado;
    ASSERT_GT(cabezas, m.NumRecursos(tipo));
  }
  const Claves claves{m, s.cfg, tipo, VistaGeneral(c.vista)};
  const Clases clases(m, s.cfg, c.vista);
  std::string faltan;
  for (const Lector& l : kLectores) {
    const informes::DescripcionFormato& f = informes::Descripcion(l.formato);
    SCOPED_TRACE(f.Extension);
    if (*l.programa && !HayPrograma(l.programa)) {
      faltan += std::string(" ") + l.programa;
      continue;
    }
    const fs::path archivo = dir.path() / (std::string("horario.") + f.Extension);
    ASSERT_TRUE(informes::Exportar(d, l.formato, archivo, &error)) << error;
    if (l.formato == FormatoExport::Texto) {
      const std::string texto = test::readFileBytes(archivo);
      Comprobar(m, clases, LeerTexto(claves, texto), m.NumRecursos(tipo), texto);
    } else {
      const std::vector<std::vector<std::string>> leidas = LeerFilas(l.formato, archivo);
      std::string texto;
      for (const auto& fila : leidas) {
        for (const std::string& x : fila) texto += x + " | ";
        texto += "\n";
      }
      Comprobar(m, clases, LeerTabla(claves, leidas), m.NumRecursos(tipo), texto);
    }
  }
  if (!faltan.empty()) GTEST_SKIP() << "sin los lectores:" << faltan << " (scripts/install-deps.sh los instala)";
}

INSTANTIATE_TEST_SUITE_P(Impresos, TextoEnSuCelda, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& p) { return std::string(p.param.nombre); });

}  // namespace
}  // namespace vardes::prueba
