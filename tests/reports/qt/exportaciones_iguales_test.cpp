// Every printout of a school (timetables of each kind, one and two a sheet,
// portrait and landscape, five and six days; overview sheets; lists)
// exported to every kind of the export menu and read back by readers other
// than ours, each compared with what the printout's PDF shows as pdftotext
// reads it: every word of the PDF (the headings, every session, every day) is
// in the export as often as the PDF prints it, page by page in the kinds of
// pages. A sheet of several timetables reads, in plain text, one timetable
// after the other.
//
// One case a printout: it is laid out and drawn to PDF once, and every kind
// is written and read back from it.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/archivo_datos.h"
#include "core/claves.h"
#include "core/configuracion.h"
#include "core/preparacion.h"
#include "entry/cruce_pga.h"
#include "platform/text.h"
#include "reports/horario_asignatura.h"
#include "reports/horarios.h"
#include "reports/horarios_generales.h"
#include "reports/listas_datos.h"
#include "reports/listas_soluc.h"
#include "reports/render/exportar.h"
#include "reports/render/metricas_qt.h"
#include "reports/render/salida.h"
#include "solution/conf_celda.h"
#include "solution/filas.h"
#include "solution/listas.h"
#include "solution/vistas.h"
#include "tables/crear_tablas.h"
#include "tables/marco_tablas.h"
#include "tables/modulo.h"
#include "testing/synthetic_school.h"
#include "tests/reports/qt/leer_hojas.h"
#include "tests/support/temp_dir.h"

namespace vardes::prueba {
namespace {

using informes::Documento;
using informes::FormatoExport;
namespace fs = std::filesystem;

// ------------------------------------------------------------------ words

// The words of a text: what lies between blanks (the no-break space too).
std::vector<std::string> Palabras(std::string t) {
  for (std::size_t p; (p = t.find("\xC2\xA0")) != std::string::npos;) t.replace(p, 2, " ");
  std::vector<std::string> r;
  std::istringstream in(t);
  for (std::string w; in >> w;) r.push_back(w);
  return r;
}

using Cuenta = std::map<std::string, int>;

// The beginning of a long text, for a message.
std::string Inicio(const std::string& t) {
  return t.size() <= 1500 ? t : t.substr(0, 1500) + "...";
}

Cuenta Contar(const std::string& texto) {
  Cuenta c;
  for (const std::string& w : Palabras(texto)) ++c[w];
  return c;
}

// The words the PDF prints more often than the export holds them, with both
// counts; empty when the export holds them all.
std::string Faltan(const Cuenta& pdf, const Cuenta& otro) {
  std::string r;
  for (const auto& [w, n] : pdf) {
    const auto it = otro.find(w);
    const int k = it == otro.end() ? 0 : it->second;
    if (k < n) r += " «" + w + "» " + std::to_string(k) + " de " + std::to_string(n);
  }
  return r;
}

// ------------------------------------------------------------------ readers

std::string Ejecutar(const std::string& orden) {
  return test::runCommand(orden + " 2>/dev/null");
}

std::string Citado(const fs::path& p) {
  return "'" + p.string() + "'";
}

// A Python program of the test, written beside the file it reads.
std::string Python(const fs::path& archivo, const char* programa, const std::string& argumentos = {}) {
  const fs::path py = archivo.parent_path() / "leer.py";
  test::writeFileBytes(py, programa);
  return Ejecutar("/usr/bin/python3 " + Citado(py) + " " + Citado(archivo) + " " + argumentos);
}

// Pages of a text split at form feeds (pdftotext ends each page with one).
std::vector<std::string> Paginas(const std::string& texto, bool finalCadaPagina) {
  std::vector<std::string> r;
  std::size_t i = 0;
  for (std::size_t f; (f = texto.find('\f', i)) != std::string::npos; i = f + 1) r.push_back(texto.substr(i, f - i));
  if (!finalCadaPagina || i < texto.size()) r.push_back(texto.substr(i));
  return r;
}

// The pages of a PDF as pdftotext lays their lines out.
std::vector<std::string> LeerPdf(const fs::path& p) {
  return Paginas(Ejecutar("pdftotext -layout -enc UTF-8 " + Citado(p) + " -"), true);
}

std::vector<std::string> Lineas(const std::string& t) {
  std::vector<std::string> r;
  std::istringstream in(t);
  for (std::string l; std::getline(in, l);) r.push_back(l);
  return r;
}

// The words of a whole document that a table of its rows must hold: every
// page's, less the lines a page begins with as the first one does, word for
// word (the page header a list or a sheet repeats on every page, which a
// table writes once).
Cuenta ContarSinCabeceras(const std::vector<std::string>& paginas) {
  Cuenta c;
  const std::vector<std::string> primera = paginas.empty() ? std::vector<std::string>{} : Lineas(paginas[0]);
  for (std::size_t p = 0; p < paginas.size(); ++p) {
    const std::vector<std::string> lineas = Lineas(paginas[p]);
    std::size_t k = 0;
    if (p > 0)
      while (k < lineas.size() && k < primera.size() && Palabras(lineas[k]) == Palabras(primera[k])) ++k;
    for (; k < lineas.size(); ++k)
      for (const std::string& w : Palabras(lineas[k])) ++c[w];
  }
  return c;
}

// Gnumeric reads the texts of a DIF file as typed into a sheet: "001" and
// "1.0" become the number 1, "01/02/2024 09:30" a date and a time it writes
// its own way. For a DIF file a number counts by its value, a date by its
// parts and a time by its hours and minutes.
std::string ComoGnumeric(const std::string& w) {
  static const std::regex kNumero(R"(-?[0-9]+(\.[0-9]+)?)"), kFecha(R"(([0-9]+)/([0-9]+)/([0-9]+))"),
      kHora(R"(([0-9]+):([0-9]+)(:00)?)");
  std::smatch m;
  if (std::regex_match(w, m, kNumero)) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", std::stod(w));
    return b;
  }
  if (std::regex_match(w, m, kFecha)) {
    std::vector<int> partes{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])};
    std::sort(partes.begin(), partes.end());
    return "fecha " + std::to_string(partes[0]) + " " + std::to_string(partes[1]) + " " + std::to_string(partes[2]);
  }
  if (std::regex_match(w, m, kHora)) return "hora " + std::to_string(std::stoi(m[1])) + ":" + m[2].str();
  return w;
}

Cuenta ComoGnumeric(const Cuenta& c) {
  Cuenta r;
  for (const auto& [w, n] : c) r[ComoGnumeric(w)] += n;
  return r;
}

// The texts of an SVG drawing, each <text> element whole.
std::string TextosSvg(const fs::path& p) {
  return Python(p, R"PY(
import sys, xml.etree.ElementTree as ET
t = ET.parse(sys.argv[1]).getroot()
print('\n'.join(''.join(e.itertext()) for e in t.iter() if e.tag.split('}')[-1] == 'text'))
)PY");
}

std::string TextoHtml(const fs::path& p, bool xhtml) {
  return xhtml ? Python(p, R"PY(
import sys, xml.etree.ElementTree as ET
print('\n'.join(ET.parse(sys.argv[1]).getroot().itertext()))
)PY")
               : Python(p, R"PY(
import sys
from html.parser import HTMLParser
class P(HTMLParser):
    def __init__(self):
        super().__init__(); self.out = []; self.fuera = 0
    def handle_starttag(self, tag, attrs):
        if tag in ('title', 'style'): self.fuera += 1
        self.out.append(' ')
    def handle_endtag(self, tag):
        if tag in ('title', 'style'): self.fuera -= 1
        self.out.append(' ')
    def handle_data(self, d):
        if not self.fuera: self.out.append(d)
p = P(); p.feed(open(sys.argv[1], encoding='utf-8').read()); print(''.join(p.out))
)PY");
}

// What unrtf reads of a document, through its HTML (whose characters it
// writes as entities, where its text is in its own code page). unrtf 0.21
// writes an escaped letter that opens a table cell before the cell's tags:
// it is put back in its cell.
std::string TextoRtf(const fs::path& p) {
  const fs::path html = p.string() + ".html";
  const std::regex kFuera(R"(((?:&[A-Za-z0-9#]+;)+)(\s*(?:<tr>\s*)?<td>))");
  test::writeFileBytes(html, std::regex_replace(Ejecutar("unrtf --html " + Citado(p)), kFuera, "$2$1"));
  return TextoHtml(html, false);
}

std::string Celdas(const std::vector<std::vector<std::string>>& filas) {
  std::string r;
  for (const auto& f : filas)
    for (const std::string& c : f) r += c + "\n";
  return r;
}

// The readers of each kind, by the program that reads it.
struct Lector {
  FormatoExport formato;
  const char* programa;  // what must be installed; the case says it when missing
};
constexpr Lector kLectores[] = {
    {FormatoExport::Rtf, "unrtf"},        {FormatoExport::Html, "python3"},         {FormatoExport::Xhtml, "python3"},
    {FormatoExport::Excel, "ssconvert"},  {FormatoExport::Excel97, "ssconvert"},    {FormatoExport::Texto, ""},
    {FormatoExport::Csv, "python3"},      {FormatoExport::QuattroPro, "ssconvert"}, {FormatoExport::Lotus, "ssconvert"},
    {FormatoExport::Dif, "ssconvert"},    {FormatoExport::Sylk, "ssconvert"},       {FormatoExport::Jpeg, "pdftoppm"},
    {FormatoExport::Bmp, "pdftoppm"},     {FormatoExport::Png, "pdftoppm"},         {FormatoExport::Svg, "python3"},
    {FormatoExport::Emf, "emf2svg-conv"}, {FormatoExport::Wmf, "wmf2svg"},
};

bool DePaginas(FormatoExport f) {
  return f == FormatoExport::Texto || f == FormatoExport::Svg || f == FormatoExport::Emf || f == FormatoExport::Wmf;
}
bool Imagen(FormatoExport f) {
  return f == FormatoExport::Jpeg || f == FormatoExport::Bmp || f == FormatoExport::Png;
}

// What a reader finds in an export: one text a page, or the whole table.
std::vector<std::string> Leer(FormatoExport f, const fs::path& p, std::size_t paginas) {
  switch (f) {
    case FormatoExport::Rtf:
      return {TextoRtf(p)};
    case FormatoExport::Html:
    case FormatoExport::Xhtml:
      return {TextoHtml(p, f == FormatoExport::Xhtml)};
    case FormatoExport::Csv:
      return {Celdas(LeerCsv(p))};
    case FormatoExport::Texto:
      return Paginas(test::readFileBytes(p), false);
    case FormatoExport::Svg:
    case FormatoExport::Emf:
    case FormatoExport::Wmf: {
      std::vector<std::string> r;
      for (std::size_t n = 1; n <= paginas; ++n) {
        const fs::path pagina = informes::ArchivoDePagina(p, static_cast<int>(n));
        if (!fs::exists(pagina)) break;
        if (f == FormatoExport::Svg) {
          r.push_back(TextosSvg(pagina));
        } else {
          std::string t;
          for (const std::string& x : TextosMetarchivo(pagina, f == FormatoExport::Emf)) t += x + "\n";
          r.push_back(t);
        }
      }
      return r;
    }
    default:
      return {Celdas(LeerConGnumeric(p))};
  }
}

// A picture brought down to a coarse grid of grey levels, so that the edges
// of the letters weigh little.
QImage Rejilla(const QImage& img) {
  return img.convertToFormat(QImage::Format_Grayscale8)
      .scaled(img.width() / 8, img.height() / 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The mean difference of two grids' grey levels, 0 to 255.
double Distancia(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.isNull()) return 255;
  double suma = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) suma += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
  return suma / (a.width() * a.height());
}

// The first pages of a PDF as poppler draws them at the pictures'
// resolution.
std::vector<QImage> PaginasPoppler(const fs::path& pdf, std::size_t paginas) {
  std::vector<QImage> r;
  const fs::path base = pdf.parent_path() / "poppler";
  for (std::size_t p = 1; p <= paginas; ++p) {
    Ejecutar("pdftoppm -png -gray -singlefile -r 150 -f " + std::to_string(p) + " -l " + std::to_string(p) + " " +
             Citado(pdf) + " " + Citado(base));
    r.push_back(Rejilla(QImage(QString::fromStdString(base.string() + ".png"))));
  }
  return r;
}

// The pages of a printout whose pictures are compared with the PDF's: the
// first ones (the pictures of every page are made alike).
constexpr std::size_t kPaginasImagen = 3;

// ------------------------------------------------------------------ the school

// A placed school of long accented codes and real names, its groups tutored
// by its teachers, with the program's cell layouts.
struct Escuela {
  std::unique_ptr<Modelo> m = std::make_unique<Modelo>();
  Configuracion cfg;

  Escuela(int dias, int horas) {
    EXPECT_TRUE(ReservarMemoria(*m));
    sintetica::OpcionesEscuela op;
    op.Grupos = 4;
    op.Profes = 6;
    op.Aulas = 4;
    op.Dias = dias;
    op.Horas = horas;
    op.Recreo = horas > 6 ? 3 : 0;
    op.HorarioCompleto = true;
    op.NombresReales = true;
    op.CodigosLargos = true;
    sintetica::ConstruirEscuela(*m, op);
    for (int g = 0; g < m->NumGrupos; ++g)
      text::copyToField(m->ListaGrupos[g].Tutor(), TRecurso::LON_TUTOR,
                        text::fieldView(m->ListaProfes[g % m->NumProfes].Abrev));
    for (int v = 0; v < NUM_VISTAS_CONF; ++v) ModeloCelda(cfg.ConfCelda[v], v, false, m->Horas);
  }
};

// The example school the program ships, with its settings.
struct EscuelaEjemplo {
  std::unique_ptr<Modelo> m = std::make_unique<Modelo>();
  Configuracion cfg;
  EscuelaEjemplo() {
    EXPECT_TRUE(ReservarMemoria(*m));
    const fs::path datos = fs::path(VARDES_DATA) / "Ejemplo.DAT";
    const ResultadoLectura r = LeerArchivoDatos(datos, *m);
    EXPECT_TRUE(r.ok()) << r.detalle;
    for (int v = 0; v < NUM_VISTAS_CONF; ++v) ModeloCelda(cfg.ConfCelda[v], v, false, m->Horas);
    LeerConfig(cfg, 2, RutaConfigDatos(datos), {});
  }
};

// ------------------------------------------------------------------ the printouts

// What a printout needs: the measures, the header's date and school, a
// program folder for the lists' working tables.
struct Taller {
  informes::MetricasQt medidor;
  informes::EntornoInforme e;
  fs::path carpeta;
  Taller(const fs::path& c) : carpeta(c) {
    e.Medidor = &medidor;
    e.NombreCentro = "IES Río Miño";
    e.FechaHora = "01/02/2024  09:30";
  }
  // The working tables of a school, as after it was opened.
  std::unique_ptr<TDataMod> Tablas(Modelo& m) {
    const fs::path programa = carpeta / "programa";
    fs::create_directories(programa);
    fs::create_directories(carpeta / "raiz");
    ::setenv("VARDES_ROOT", (carpeta / "raiz").c_str(), 1);
    auto dm = std::make_unique<TDataMod>(programa);
    EXPECT_TRUE(CrearTablas(*dm));
    MarcoDatosTablas(*dm, m).CargarTablas();
    return dm;
  }
};

// The sheet of a timetable printout: A4 either way, timetables a sheet.
struct Hoja {
  bool apaisada;
  int columnas;
};

struct Impreso {
  const char* nombre;
  int dias;   // of the school: 5 (six hours) or 6 (nine); 0 the example school
  int vista;  // timetables: the view; 0 a list
  Hoja hoja;
  std::function<Documento(Taller&, Escuela&)> lista;  // the list reports
  bool listaAsignaturas = false;
};

Documento Horarios(Taller& t, Modelo& m, Configuracion& cfg, const Impreso& i, bool soloPrimero = false) {
  TConfCelda& c = cfg.ConfCelda[ConfDeVista(i.vista)];
  c.Orientacion = i.hoja.apaisada ? 1 : 0;
  c.AnchoPapel = i.hoja.apaisada ? 297 : 210;
  c.AltoPapel = i.hoja.apaisada ? 210 : 297;
  c.ColumnasHoja = i.hoja.columnas;
  c.UnHorarioPorHoja = i.hoja.columnas == 1 && !i.hoja.apaisada;
  c.ListaProfesores = i.listaAsignaturas;
  informes::SeleccionImpresion sel =
      soloPrimero ? informes::SeleccionDeUno(m, cfg, i.vista, 0) : informes::SeleccionImpresion{};
  informes::PapelDeConf(c, sel);
  const std::vector<FilaEntidad> filas = FilasDelModelo(m, TipoDeVista(i.vista));
  std::string error;
  Documento d = VistaGeneral(i.vista) ? informes::InformeHorariosGenerales(m, cfg, i.vista, t.e, sel, filas, &error)
                                      : informes::InformeHorarios(m, cfg, i.vista, t.e, sel, filas, &error);
  EXPECT_EQ(error, "");
  return d;
}

const Impreso kImpresos[] = {
    {"profesores_1_vertical_5dias", 5, VISTA_PROFE, {false, 1}, {}},
    {"profesores_2_apaisado_6dias", 6, VISTA_PROFE, {true, 2}, {}},
    {"profesores_1_apaisado_6dias", 6, VISTA_PROFE, {true, 1}, {}, true},
    {"grupos_2_vertical_6dias", 6, VISTA_GRUPO, {false, 2}, {}},
    {"grupos_1_apaisado_5dias", 5, VISTA_GRUPO, {true, 1}, {}, true},
    {"aulas_1_vertical_6dias", 6, VISTA_AULA, {false, 1}, {}, true},
    {"aulas_2_apaisado_5dias", 5, VISTA_AULA, {true, 2}, {}},
    {"aulas_3_vertical_6dias", 6, VISTA_AULA, {false, 3}, {}},
    {"sabana_profesores_6dias", 6, VISTA_PROFES, {true, 1}, {}},
    {"sabana_grupos_5dias", 5, VISTA_GRUPOS, {false, 1}, {}},
    {"sabana_aulas_6dias", 6, VISTA_AULAS, {true, 1}, {}},
    {"ejemplo_primer_profesor", 0, VISTA_PROFE, {false, 1}, {}},
    {"lista_profesores",
     6,
     0,
     {},
     [](Taller& t, Escuela& s) {
       auto dm = t.Tablas(*s.m);
       return informes::TFormListas(t.e, {}, *dm, informes::FuenteListas::Prof).Preparar();
     }},
    {"lista_conexiones",
     6,
     0,
     {},
     [](Taller& t, Escuela& s) {
       // The connections as the keys give them, before a run.
       s.m->ClavesPendientes = 1;
       Preparacion p;
       EXPECT_EQ(AsignaClav(*s.m, p), 1);
       auto dm = t.Tablas(*s.m);
       return informes::TFormConexPrint(t.e, {}, *dm, *s.m).Preparar();
     }},
    {"grupos_con_sus_lineas",
     5,
     0,
     {},
     [](Taller& t, Escuela& s) {
       auto dm = t.Tablas(*s.m);
       return informes::TFormEstructPr(t.e, {true, informes::Orientacion::Apaisada}, *dm,
                                       informes::PaginaEstruct::Grupos)
           .Preparar();
     }},
    {"cuadro_profesores_grupos",
     6,
     0,
     {},
     [](Taller& t, Escuela& s) {
       CuadroPGA c;
       for (char k : {'P', 'G', 'A'}) {
         std::vector<int32_t> ids;
         const int n = k == 'P' ? s.m->NumProfes : k == 'G' ? s.m->NumGrupos : s.m->NumNomAsg;
         for (int i = 0; i < n; ++i) ids.push_back(i);
         c.PonerLista(k, ids);
       }
       c.Llenar(*s.m);
       return informes::TFormListasc(t.e, {}, *s.m, c).Preparar();
     }},
    {"sesiones_colocadas",
     6,
     0,
     {},
     [](Taller& t, Escuela& s) {
       auto dm = t.Tablas(*s.m);
       NombresSemana dias;
       for (int d = 0; d < MAX_DIAS; ++d) dias[d] = std::string(text::trimRight(text::fieldView(s.cfg.NombresDias[d])));
       EscribirListaSoluc(*dm, ListaSoluc::Colocadas,
                          FilasListaSoluc(*s.m, ListaSoluc::Colocadas, dias, [](int, int) { return 0; }));
       return informes::TFormListasd(t.e, {}, *dm, "colocadas").Preparar();
     }},
    {"horario_de_asignatura",
     6,
     0,
     {},
     [](Taller& t, Escuela& s) {
       return informes::InformeHorarioAsignatura(s.cfg, t.e, informes::ConstruirHorarioAsignatura(*s.m, s.cfg, 0),
                                                 s.m->Dias);
     }},
};

void PrintTo(const Impreso& i, std::ostream* os) {
  *os << i.nombre;
}

class ExportacionesIguales : public ::testing::TestWithParam<Impreso> {
 protected:
  test::TempDir dir;
};

// The entity whose timetable a block of plain text is: the first code of
// the view's kind in it.
int EntidadDelBloque(const Modelo& m, TipoRecurso tipo, const std::vector<std::string>& palabras) {
  for (const std::string& w : palabras)
    for (int i = 0; i < m.NumRecursos(tipo); ++i)
      if (w == text::cp1252ToUtf8(text::trimRight(text::fieldView(m.Lista(tipo)[i].Abrev)))) return i;
  return -1;
}

TEST_P(ExportacionesIguales, EveryKindHoldsWhatThePdfShows) {
  const Impreso& i = GetParam();
  Taller taller(dir.path());
  std::unique_ptr<Escuela> escuela;
  std::unique_ptr<EscuelaEjemplo> ejemplo;
  Modelo* m = nullptr;
  Configuracion* cfg = nullptr;
  if (i.dias == 0) {
    ejemplo = std::make_unique<EscuelaEjemplo>();
    m = ejemplo->m.get();
    cfg = &ejemplo->cfg;
  } else {
    escuela = std::make_unique<Escuela>(i.dias, i.dias == 5 ? 6 : 9);
    m = escuela->m.get();
    cfg = &escuela->cfg;
  }
  const Documento d = i.lista ? i.lista(taller, *escuela) : Horarios(taller, *m, *cfg, i, i.dias == 0);
  ASSERT_FALSE(d.Paginas.empty());
  const fs::path pdf = dir.path() / "informe.pdf";
  std::string error;
  ASSERT_TRUE(informes::Exportar(d, FormatoExport::Pdf, pdf, &error)) << error;
  const std::vector<std::string> paginasPdf = LeerPdf(pdf);
  ASSERT_EQ(paginasPdf.size(), d.Paginas.size()) << "pdftotext (poppler-utils)";
  std::string todoPdf;
  for (const std::string& p : paginasPdf) todoPdf += p + "\n";
  const Cuenta cuentaPdf = ContarSinCabeceras(paginasPdf);
  std::vector<QImage> poppler;
  // A six-day week shows its Saturday.
  if (i.vista != 0 && m->Dias == 6) {
    EXPECT_GT(cuentaPdf.count("SABADO"), 0u) << Inicio(todoPdf);
  }
  std::string faltan;
  for (const Lector& l : kLectores) {
    const informes::DescripcionFormato& f = informes::Descripcion(l.formato);
    SCOPED_TRACE(f.Extension);
    if (*l.programa && !HayPrograma(l.programa)) {
      faltan += std::string(" ") + l.programa;
      continue;
    }
    const fs::path archivo = dir.path() / (std::string("informe.") + f.Extension);
    ASSERT_TRUE(informes::Exportar(d, l.formato, archivo, &error)) << error;
    if (Imagen(l.formato)) {
      // A picture of each page, near poppler's drawing of that page of the
      // PDF (their letters are not drawn alike), nearer than a blank sheet.
      if (poppler.empty()) poppler = PaginasPoppler(pdf, std::min(d.Paginas.size(), kPaginasImagen));
      for (std::size_t p = 0; p < poppler.size(); ++p) {
        const fs::path pagina = informes::ArchivoDePagina(archivo, static_cast<int>(p) + 1);
        const QImage img = Rejilla(QImage(QString::fromStdString(pagina.string())));
        QImage blanca(img.size(), QImage::Format_Grayscale8);
        blanca.fill(Qt::white);
        const double suya = Distancia(img, poppler[p]);
        EXPECT_LT(suya, Distancia(img, blanca)) << pagina.filename();
        EXPECT_LT(suya, 12) << pagina.filename();
      }
      EXPECT_FALSE(fs::exists(informes::ArchivoDePagina(archivo, static_cast<int>(d.Paginas.size()) + 1)));
      continue;
    }
    const std::vector<std::string> leido = Leer(l.formato, archivo, d.Paginas.size());
    if (DePaginas(l.formato)) {
      ASSERT_EQ(leido.size(), paginasPdf.size());
      for (std::size_t p = 0; p < leido.size(); ++p)
        EXPECT_EQ(Faltan(Contar(paginasPdf[p]), Contar(leido[p])), "") << "página " << p + 1 << ":\n"
                                                                       << Inicio(leido[p]);
    } else {
      ASSERT_EQ(leido.size(), 1u);
      if (l.formato == FormatoExport::Dif) {
        EXPECT_EQ(Faltan(ComoGnumeric(cuentaPdf), ComoGnumeric(Contar(leido[0]))), "") << Inicio(leido[0]);
      } else {
        EXPECT_EQ(Faltan(cuentaPdf, Contar(leido[0])), "") << Inicio(leido[0]);
      }
    }
    // Several timetables a sheet: each block of the plain text (from its
    // product label on) holds only what its timetable alone prints.
    if (l.formato == FormatoExport::Texto && i.vista != 0 && !VistaGeneral(i.vista) && i.hoja.columnas > 1) {
      const TipoRecurso tipo = TipoDeVista(i.vista);
      std::map<int, Cuenta> solos;
      std::string texto;
      for (const std::string& p : leido) texto += p + "\n";
      std::vector<std::string> bloques;
      for (std::size_t a = texto.find("VardeWin T12"); a != std::string::npos;) {
        const std::size_t b = texto.find("VardeWin T12", a + 1);
        bloques.push_back(texto.substr(a, b == std::string::npos ? std::string::npos : b - a));
        a = b;
      }
      EXPECT_EQ(bloques.size(), static_cast<std::size_t>(m->NumRecursos(tipo)));
      for (const std::string& bloque : bloques) {
        const std::vector<std::string> palabras = Palabras(bloque);
        const int entidad = EntidadDelBloque(*m, tipo, palabras);
        ASSERT_GE(entidad, 0) << bloque;
        if (!solos.count(entidad)) {
          Configuracion otra = *cfg;
          informes::SeleccionImpresion sel = informes::SeleccionDeUno(*m, otra, i.vista, entidad);
          const Documento solo = informes::InformeHorarios(*m, otra, i.vista, taller.e, sel, FilasDelModelo(*m, tipo));
          const fs::path p = dir.path() / "solo.pdf";
          ASSERT_TRUE(informes::Exportar(solo, FormatoExport::Pdf, p, &error)) << error;
          std::string t;
          for (const std::string& x : LeerPdf(p)) t += x + "\n";
          solos[entidad] = Contar(t);
        }
        for (const std::string& w : palabras) {
          const bool numero = w.find_first_not_of("0123456789") == std::string::npos;
          EXPECT_TRUE(numero || solos[entidad].count(w))
              << "«" << w << "» no es del horario de la entidad " << entidad << ":\n"
              << bloque;
        }
      }
    }
  }
  if (!faltan.empty()) GTEST_SKIP() << "sin los lectores:" << faltan << " (scripts/install-deps.sh los instala)";
}

INSTANTIATE_TEST_SUITE_P(Impresos, ExportacionesIguales, ::testing::ValuesIn(kImpresos),
                         [](const ::testing::TestParamInfo<Impreso>& p) { return std::string(p.param.nombre); });

}  // namespace
}  // namespace vardes::prueba
