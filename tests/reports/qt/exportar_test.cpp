// The exports of a report read back: CSV and the spreadsheets cell by cell (the
// binary ones by readers other than ours), the other text formats for their
// structure and contents, images and metafiles one file per page (the
// metafiles' texts through their converters to SVG).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <QImage>
#include <functional>
#include <map>
#include <set>

#include "platform/text.h"
#include "reports/horarios.h"
#include "reports/listas_datos.h"
#include "reports/render/exportar.h"
#include "reports/render/horario_pdf.h"
#include "reports/render/metricas_qt.h"
#include "reports/render/salida.h"
#include "solution/conf_celda.h"
#include "solution/vistas.h"
#include "testing/synthetic_school.h"
#include "tests/reports/entorno_informes.h"
#include "tests/reports/qt/leer_hojas.h"

namespace vardes::prueba {
namespace {

using informes::Documento;
using informes::FilaDatos;
using informes::FormatoExport;
using informes::TipoFila;

// A document with every kind of row and the awkward cells, on a page (a
// document that printed nothing exports nothing).
Documento Muestra() {
  Documento d;
  d.Paginas.resize(1);
  d.Titulo = "Lista de profesores";
  d.Filas = {
      {TipoFila::Titulo, {"Lista de profesores"}},
      {TipoFila::Encabezado, {"Nombre", "Abrev", "MAXHDIA", "DEPART"}},
      {TipoFila::Grupo, {"Conexión nº:", "007"}},
      {TipoFila::Detalle, {"Núñez, Ana", "ANU", "5", "Lengua \"B\""}},
      {TipoFila::Detalle, {"Pérez; Bruno", "BPE", "2.5", "línea\nsegunda"}},
      {TipoFila::Detalle, {"", " con blancos ", "-3", "€ y ½"}},
  };
  return d;
}

class Exportar : public EntornoInformes {
 protected:
  informes::MetricasQt medidor;

  std::filesystem::path Exporta(const Documento& d, FormatoExport f, const std::string& nombre) {
    std::filesystem::path p = dir / nombre;
    std::string error;
    EXPECT_TRUE(informes::Exportar(d, f, p, &error)) << error;
    return p;
  }
};

// The cells of the rows the table kinds write.
std::vector<std::vector<std::string>> CeldasDe(const Documento& d) {
  std::vector<std::vector<std::string>> r;
  for (const FilaDatos& f : informes::FilasDeTabla(d)) r.push_back(f.Celdas);
  return r;
}

// The cells as a spreadsheet holds them: a row ends at its last filled cell.
std::vector<std::vector<std::string>> CeldasDeHoja(const Documento& d) {
  std::vector<std::vector<std::string>> r = CeldasDe(d);
  for (auto& f : r)
    while (!f.empty() && f.back().empty()) f.pop_back();
  return r;
}

// The sample with texts every spreadsheet's code page holds.
Documento MuestraLatina() {
  Documento d = Muestra();
  d.Filas.back().Celdas.back() = "ñ y ½";
  return d;
}

// The cells as Lotus and Quattro Pro keep them: labels of one line.
std::vector<std::vector<std::string>> EnUnaLinea(std::vector<std::vector<std::string>> filas) {
  for (auto& f : filas)
    for (std::string& c : f) std::replace(c.begin(), c.end(), '\n', ' ');
  return filas;
}

// The binary spreadsheets and the readers that check them.
struct LectorHoja {
  FormatoExport formato;
  const char* archivo;
  const char* lector;
  bool unaLinea;
};
constexpr LectorHoja kLectoresHoja[] = {
    {FormatoExport::Excel97, "xlrd.xls", "python3-xlrd", false},
    {FormatoExport::Excel97, "gnumeric.xls", "ssconvert", false},
    {FormatoExport::QuattroPro, "gnumeric.wb1", "ssconvert", true},
    {FormatoExport::Lotus, "gnumeric.wk1", "ssconvert", true},
};

bool HayLector(const LectorHoja& l) {
  return std::string(l.lector) == "python3-xlrd" ? HayXlrd() : HayPrograma(l.lector);
}
std::vector<std::vector<std::string>> Leer(const LectorHoja& l, const std::filesystem::path& p) {
  return std::string(l.lector) == "python3-xlrd" ? LeerXls(p) : LeerConGnumeric(p);
}

TEST_F(Exportar, TheBinarySpreadsheetsReadBackCellByCellInOtherReaders) {
  std::string faltan;
  for (const LectorHoja& l : kLectoresHoja) {
    if (!HayLector(l)) {
      faltan += std::string(" ") + l.lector;
      continue;
    }
    const Documento d = l.unaLinea ? MuestraLatina() : Muestra();
    const std::filesystem::path p = Exporta(d, l.formato, l.archivo);
    EXPECT_EQ(Leer(l, p), l.unaLinea ? EnUnaLinea(CeldasDeHoja(d)) : CeldasDeHoja(d)) << l.archivo;
  }
  // A character Lotus's code page lacks is a question mark.
  if (HayPrograma("ssconvert")) {
    EXPECT_EQ(LeerConGnumeric(Exporta(Muestra(), FormatoExport::Lotus, "euro.wk1"))[5][3], "? y ½");
  }
  if (!faltan.empty()) GTEST_SKIP() << "sin los lectores:" << faltan << " (scripts/install-deps.sh los instala)";
}

TEST_F(Exportar, AnExcel97WorkbookHoldsManyTextsAndLongOnes) {
  // More strings than one record of the string table holds, and a text longer
  // than a record: the table goes on in continuation records.
  if (!HayXlrd()) GTEST_SKIP() << "sin python3-xlrd (scripts/install-deps.sh lo instala)";
  Documento d;
  d.Paginas.resize(1);
  d.Filas.push_back({TipoFila::Encabezado, {"Código", "Nombre"}});
  for (int i = 0; i < 3000; ++i)
    d.Filas.push_back(
        {TipoFila::Detalle, {"PROF" + std::to_string(100000 + i), "Profesora número " + std::to_string(i)}});
  std::string largo;
  for (int i = 0; i < 900; ++i) largo += "Línea ";
  d.Filas.push_back({TipoFila::Detalle, {largo, "1"}});
  EXPECT_EQ(LeerXls(Exporta(d, FormatoExport::Excel97, "muchas.xls")), CeldasDeHoja(d));
}

TEST_F(Exportar, MetafilesDrawEveryTextOfEveryPageForTheirConverters) {
  Documento d;
  d.AnchoPapel = 297;
  d.AltoPapel = 210;
  d.Paginas.resize(2);
  auto texto = [&](std::size_t pagina, const std::string& t, informes::Rect caja, informes::Alineacion a) {
    informes::Texto x;
    x.Caja = caja;
    x.Cadena = t;
    x.Alinear = a;
    d.Paginas[pagina].Elementos.push_back(x);
    return &std::get<informes::Texto>(d.Paginas[pagina].Elementos.back());
  };
  informes::Caja c;
  c.Area = {10, 10, 60, 20};
  c.Fondo = {informes::Color{0, 128, 255}, informes::Trama::Diagonal};
  d.Paginas[0].Elementos.push_back(c);
  informes::Linea l{10, 40, 200, 40, {informes::NEGRO, 0.2, informes::EstiloPluma::Punteada}};
  d.Paginas[0].Elementos.push_back(l);
  texto(0, "Biología y Geología", {12, 12, 56, 5}, informes::Alineacion::Izquierda)->Fuente.Negrita = true;
  texto(0, "LUNES", {10, 50, 40, 5}, informes::Alineacion::Centro);
  texto(0, "PROFESORAA", {10, 60, 40, 5}, informes::Alineacion::Derecha);
  const std::string largo = "Comentario largo que no cabe en una línea de su caja";
  informes::Texto* envuelto = texto(0, largo, {100, 50, 30, 30}, informes::Alineacion::Izquierda);
  envuelto->Ajustar = true;
  envuelto->Opaco = true;
  envuelto->Fondo = informes::PLATA;
  texto(1, "Página 2 - Núñez", {10, 10, 100, 5}, informes::Alineacion::Izquierda);
  for (const bool emf : {true, false}) {
    if (!HayPrograma(emf ? "emf2svg-conv" : "wmf2svg"))
      GTEST_SKIP() << "sin " << (emf ? "emf2svg-conv (emf2svg)" : "wmf2svg (libwmf-bin)")
                   << "; scripts/install-deps.sh los instala";
    const std::string ext = emf ? "emf" : "wmf";
    const std::filesystem::path p = Exporta(d, emf ? FormatoExport::Emf : FormatoExport::Wmf, "hoja." + ext);
    ASSERT_TRUE(std::filesystem::exists(dir / ("hoja-2." + ext))) << ext;
    const std::vector<std::string> textos = TextosMetarchivo(p, emf);
    for (const char* t : {"Biología y Geología", "LUNES", "PROFESORAA"})
      EXPECT_NE(std::find(textos.begin(), textos.end(), t), textos.end()) << ext << " " << t;
    // The long text wraps over lines of its box, every word kept.
    std::string juntos;
    for (const std::string& t : textos) juntos += (juntos.empty() ? "" : " ") + t;
    EXPECT_NE(juntos.find(largo), std::string::npos) << ext << ": " << juntos;
    EXPECT_EQ(std::find(textos.begin(), textos.end(), largo), textos.end()) << ext;
    EXPECT_EQ(TextosMetarchivo(dir / ("hoja-2." + ext), emf), std::vector<std::string>{"Página 2 - Núñez"}) << ext;
  }
}

// A placed school of six days of nine hours whose first teacher has a code of
// ten letters and an accented name.
struct HorarioDeProfesor : Exportar {
  std::unique_ptr<Modelo> m = std::make_unique<Modelo>();
  Configuracion cfg;
  Documento d;
  void SetUp() override {
    Exportar::SetUp();
    ASSERT_TRUE(ReservarMemoria(*m));
    sintetica::OpcionesEscuela op;
    op.Grupos = 6;
    op.Profes = 9;
    op.Aulas = 6;
    op.Dias = 6;
    op.Horas = 9;
    op.HorarioCompleto = true;
    sintetica::ConstruirEscuela(*m, op);
    text::copyToField(m->ListaProfes[0].Abrev, "PROFESORAA");
    text::copyToField(m->ListaProfes[0].Nombre, text::utf8ToCp1252("Begoña Núñez Ibáñez"));
    for (int v = 0; v < NUM_VISTAS_CONF; ++v) ModeloCelda(cfg.ConfCelda[v], v, false, m->Horas);
    informes::EntornoInforme e;
    e.Medidor = &medidor;
    e.NombreCentro = "IES Río Miño";
    d = informes::InformeHorarios(*m, cfg, VISTA_PROFE, e, informes::SeleccionDeUno(*m, cfg, VISTA_PROFE, 0),
                                  FilasDelModelo(*m, TipoRecurso::Profe));
  }
};

TEST_F(HorarioDeProfesor, EveryKindOfTheMenuWritesTheTimetableAndItsReadersFindIt) {
  ASSERT_EQ(d.Paginas.size(), 1u);
  ASSERT_GE(d.Filas.size(), 11u);  // the title, the days and nine hours
  for (const informes::DescripcionFormato& f : informes::FormatosExportacion()) {
    std::string error;
    const std::filesystem::path p = dir / (std::string("horario.") + f.Extension);
    EXPECT_TRUE(informes::Exportar(d, f.Formato, p, &error)) << f.Extension << ": " << error;
    EXPECT_GT(std::filesystem::file_size(p), 0u) << f.Extension;
  }
  // The spreadsheets hold the rows of the timetable, cell by cell.
  for (const LectorHoja& l : kLectoresHoja) {
    if (HayLector(l)) {
      EXPECT_EQ(Leer(l, Exporta(d, l.formato, l.archivo)), EnUnaLinea(CeldasDeHoja(d))) << l.archivo;
    }
  }
  // The metafiles draw every text of the page.
  for (const bool emf : {true, false}) {
    if (!HayPrograma(emf ? "emf2svg-conv" : "wmf2svg")) continue;
    std::vector<std::string> leidos = TextosMetarchivo(dir / (emf ? "horario.emf" : "horario.wmf"), emf);
    for (std::string& t : leidos) t = std::string(text::trim(t));
    for (const informes::Texto* t : informes::TextosEnOrden(d.Paginas[0])) {
      const std::string esperado(text::trim(t->Cadena));
      if (esperado.empty() || t->Ajustar) continue;
      EXPECT_NE(std::find(leidos.begin(), leidos.end(), esperado), leidos.end()) << (emf ? "emf " : "wmf ") << esperado;
    }
  }
}

TEST_F(Exportar, CsvReadsBackCellByCell) {
  Documento d = Muestra();
  EXPECT_EQ(LeerCsv(Exporta(d, FormatoExport::Csv, "lista.csv")), CeldasDe(d));
}

TEST_F(Exportar, ExcelReadsBackCellByCellWithNumbersAsNumbers) {
  Documento d = Muestra();
  std::filesystem::path p = Exporta(d, FormatoExport::Excel, "lista.xlsx");
  std::vector<std::vector<std::string>> leidas = LeerXlsx(p);
  // "007" keeps its zeros as text; " con blancos " keeps its blanks.
  EXPECT_EQ(leidas, CeldasDeHoja(d));
  std::string hoja = test::runCommand("unzip -p '" + p.string() + "' xl/worksheets/sheet1.xml");
  EXPECT_NE(hoja.find("<v>2.5</v>"), std::string::npos);
  // Nothing of the workbook's temporary file is left beside it.
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find(".lista.xlsx.tmp-"), std::string::npos) << e.path();
}

TEST_F(Exportar, AListReportExportsTheSameRowsItPrints) {
  for (int i = 0; i < 60; ++i)
    Fila("prof.dbf", {{"N", std::to_string(i + 1)},
                      {"NOMBRE", "Profesora " + std::to_string(i)},
                      {"ABREV", "P" + std::to_string(i)},
                      {"MAXHDIA", std::to_string(i % 6)}});
  Documento d = informes::TFormListas(Entorno(medidor), {}, *dm, informes::FuenteListas::Prof).Preparar();
  ASSERT_EQ(d.Filas.size(), 62u);
  EXPECT_EQ(LeerCsv(Exporta(d, FormatoExport::Csv, "p.csv")), CeldasDe(d));
  EXPECT_EQ(LeerXlsx(Exporta(d, FormatoExport::Excel, "p.xlsx")), CeldasDeHoja(d));
  // Plain text: the pages on a character grid, a form feed between pages.
  std::string texto = test::readFileBytes(Exporta(d, FormatoExport::Texto, "p.txt"));
  EXPECT_EQ(std::count(texto.begin(), texto.end(), '\f'), static_cast<long>(d.Paginas.size()) - 1);
  std::size_t a = texto.find("Profesora 0 "), b = texto.find("Profesora 59");
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(b, std::string::npos);
  EXPECT_LT(a, b);
  EXPECT_NE(texto.find("Lista de profesores"), std::string::npos);
  std::size_t linea = texto.rfind('\n', a) + 1;
  std::string filaAna = texto.substr(linea, texto.find('\n', a) - linea);
  EXPECT_NE(filaAna.find("P0"), std::string::npos) << filaAna;
}

TEST_F(Exportar, PlainTextShowsOfEachTextWhatThePrintedPageShows) {
  informes::Pagina p;
  auto texto = [&](const std::string& t, double y, double ancho) {
    informes::Texto x;
    x.Caja = {10, y, ancho, 4};
    x.Cadena = t;
    p.Elementos.push_back(x);
  };
  const informes::FuenteInforme f;
  // Boxes just as wide as their texts in the font they print in, and one that
  // the printed page cuts after its first word.
  texto("P.: 1", 10, medidor.Ancho(f, "P.: 1") + 0.1);
  texto("M - ESO - 1 - A", 20, medidor.Ancho(f, "M - ESO - 1 - A") + 0.1);
  texto("Biología y Geología", 30, medidor.Ancho(f, "Biología"));
  Documento d;
  d.Paginas.push_back(p);
  const std::string t = test::readFileBytes(Exporta(d, FormatoExport::Texto, "cortos.txt"));
  EXPECT_NE(t.find("P.: 1\n"), std::string::npos) << t;
  EXPECT_NE(t.find("M - ESO - 1 - A\n"), std::string::npos) << t;
  EXPECT_NE(t.find("Biología\n"), std::string::npos) << t;
}

TEST_F(Exportar, HtmlHeadsEachTimetableOfADocumentWithItsEntity) {
  Documento d;
  d.Paginas.resize(1);
  d.Titulo = "HORARIO - PROFESOR";
  d.Filas = {
      {TipoFila::Titulo, {"HORARIO - PROFESOR", "PEP", "José Pérez"}},
      {TipoFila::Encabezado, {"", "LUNES"}},
      {TipoFila::Detalle, {"1", "MAT 1A"}},
      {TipoFila::Titulo, {"HORARIO - PROFESOR", "ANA", "Ana Gil"}},
      {TipoFila::Encabezado, {"", "LUNES"}},
      {TipoFila::Detalle, {"1", "LEN 1B"}},
  };
  const std::string html = test::readFileBytes(Exporta(d, FormatoExport::Html, "profes.htm"));
  const std::size_t h1 = html.find("<h1>HORARIO - PROFESOR</h1>"),
                    pep = html.find("<h2>HORARIO - PROFESOR - PEP - José Pérez</h2>"), mat = html.find("MAT 1A"),
                    ana = html.find("<h2>HORARIO - PROFESOR - ANA - Ana Gil</h2>"), len = html.find("LEN 1B");
  ASSERT_NE(len, std::string::npos) << html;
  EXPECT_LT(h1, pep);
  EXPECT_LT(pep, mat);
  EXPECT_LT(mat, ana);
  EXPECT_LT(ana, len);
  std::size_t tablas = 0;
  for (std::size_t k = html.find("<table>"); k != std::string::npos; k = html.find("<table>", k + 1)) ++tablas;
  EXPECT_EQ(tablas, 2u);
}

TEST_F(Exportar, HtmlAndXhtmlAreTablesOfTheRows) {
  Documento d = Muestra();
  std::string html = test::readFileBytes(Exporta(d, FormatoExport::Html, "l.htm"));
  EXPECT_NE(html.find("<h1>Lista de profesores</h1>"), std::string::npos);
  EXPECT_NE(html.find("<th>MAXHDIA</th>"), std::string::npos);
  EXPECT_NE(html.find("<td>Lengua &quot;B&quot;</td>"), std::string::npos);
  EXPECT_NE(html.find("<tr class=\"grupo\">"), std::string::npos);
  std::filesystem::path x = Exporta(d, FormatoExport::Xhtml, "l.xhtml");
  // XHTML parses as XML.
  std::string ok = test::runCommand(
      "python3 -c \"import sys,xml.etree.ElementTree as E\nE.parse(sys.argv[1])\nprint('ok')\" '" + x.string() + "'");
  EXPECT_EQ(ok, "ok\n");
}

TEST_F(Exportar, RtfDifAndSylkCarryTheCellsInWindows1252) {
  Documento d = Muestra();
  std::string rtf = test::readFileBytes(Exporta(d, FormatoExport::Rtf, "l.rtf"));
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u);
  EXPECT_NE(rtf.find("N\\'fa\\'f1ez, Ana\\cell"), std::string::npos);
  EXPECT_NE(rtf.find("\\row"), std::string::npos);
  EXPECT_EQ(std::count(rtf.begin(), rtf.end(), '{'), std::count(rtf.begin(), rtf.end(), '}'));
  std::string dif = test::readFileBytes(Exporta(d, FormatoExport::Dif, "l.dif"));
  EXPECT_EQ(dif.rfind("TABLE\r\n", 0), 0u);
  EXPECT_NE(dif.find("TUPLES\r\n0,6\r\n"), std::string::npos);
  EXPECT_NE(dif.find("1,0\r\n\"N\xFA\xF1"
                     "ez, Ana\"\r\n"),
            std::string::npos);
  EXPECT_NE(dif.find("1,0\r\n\"Lengua \"\"B\"\"\"\r\n"), std::string::npos);
  EXPECT_NE(dif.find("0,2.5\r\nV\r\n"), std::string::npos);
  EXPECT_NE(dif.find("\r\nEOD\r\n"), std::string::npos);
  std::string slk = test::readFileBytes(Exporta(d, FormatoExport::Sylk, "l.slk"));
  EXPECT_EQ(slk.rfind("ID;PWXL;N;E\r\n", 0), 0u);
  EXPECT_NE(slk.find("C;Y5;X1;K\"P\xE9rez;; Bruno\""), std::string::npos);
  EXPECT_NE(slk.find("C;Y5;X3;K2.5\r\n"), std::string::npos);
  EXPECT_NE(slk.find("C;Y6;X4;K\"\x80 y \xBD\""), std::string::npos);
}

TEST_F(Exportar, ImagesAreOneFilePerPage) {
  Documento d;
  d.AnchoPapel = 210;
  d.AltoPapel = 297;
  d.Paginas.resize(2);
  informes::Texto t;
  t.Caja = {10, 10, 100, 10};
  t.Cadena = "Página";
  d.Paginas[0].Elementos.push_back(t);
  std::filesystem::path png = Exporta(d, FormatoExport::Png, "hoja.png");
  ASSERT_TRUE(std::filesystem::exists(png));
  ASSERT_TRUE(std::filesystem::exists(dir / "hoja-2.png"));
  QImage img(QString::fromStdString(png.string()));
  EXPECT_EQ(img.width(), 1240);  // 210 mm at 150 dots per inch
  EXPECT_EQ(img.height(), 1754);
  std::string svg = test::readFileBytes(Exporta(d, FormatoExport::Svg, "hoja.svg"));
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("Página"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir / "hoja-2.svg"));
  Exporta(d, FormatoExport::Jpeg, "hoja.jpg");
  EXPECT_FALSE(QImage(QString::fromStdString((dir / "hoja.jpg").string())).isNull());
}

// The files of an export of one file per page, as the folder lists them
// (hidden ones too), with their bytes.
std::map<std::string, std::string> Carpeta(const std::filesystem::path& p) {
  std::map<std::string, std::string> r;
  for (const auto& e : std::filesystem::directory_iterator(p))
    r[e.path().filename().string()] = e.is_regular_file() ? test::readFileBytes(e.path()) : "<carpeta>";
  return r;
}

// An export of one file per page replaces the pages of an earlier one all
// together or not at all: a page that cannot be made, or the program killed
// half-way, leaves the earlier export as it was and nothing half-written
// (what a killed program left goes with the next export there); a shorter
// export takes away the earlier one's pages after its own.
TEST_F(Exportar, ThePagesOfAnExportAreReplacedTogetherOrNotAtAll) {
  Documento d;
  d.Paginas.resize(3);
  const std::filesystem::path carpeta = dir / "paginas";
  std::filesystem::create_directories(carpeta);
  const std::filesystem::path destino = carpeta / "hoja.png";
  auto pagina = [&](const std::string& version) {
    return [&d, version](const informes::Pagina& p) { return version + std::to_string(&p - d.Paginas.data() + 1); };
  };
  std::string error;
  ASSERT_EQ(informes::EscribirArchivosDePaginas(d, destino, pagina("antes "), &error).size(), 3u) << error;
  const auto antes = Carpeta(carpeta);
  ASSERT_EQ(antes.size(), 3u);
  EXPECT_EQ(antes.at("hoja-3.png"), "antes 3");
  const struct {
    const char* caso;
    std::function<void()> exportar;
  } fallos[] = {
      {"una página que no se puede hacer",
       [&] {
         EXPECT_TRUE(informes::EscribirArchivosDePaginas(d, destino, [&](const informes::Pagina& p) {
                       return &p == &d.Paginas[2] ? std::string() : std::string("nueva");
                     }).empty());
       }},
      {"el programa muerto a medias",
       [&] {
         const pid_t hijo = fork();
         if (hijo == 0) {
           informes::EscribirArchivosDePaginas(d, destino, [&](const informes::Pagina& p) {
             if (&p == &d.Paginas[2]) raise(SIGKILL);
             return std::string("nueva");
           });
           _exit(0);
         }
         int estado = 0;
         waitpid(hijo, &estado, 0);
         EXPECT_TRUE(WIFSIGNALED(estado));
       }},
  };
  for (const auto& f : fallos) {
    SCOPED_TRACE(f.caso);
    f.exportar();
    // What the earlier export wrote, as it was.
    auto ahora = Carpeta(carpeta);
    for (const auto& [nombre, bytes] : antes) EXPECT_EQ(ahora[nombre], bytes) << nombre;
    for (const auto& [nombre, bytes] : ahora) {
      if (nombre[0] != '.') {
        EXPECT_TRUE(antes.count(nombre)) << nombre;
      }
    }
  }
  // The next export there: one page, the earlier export's others gone, and
  // nothing the killed one left.
  d.Paginas.resize(1);
  ASSERT_EQ(informes::EscribirArchivosDePaginas(d, destino, pagina("despues "), &error).size(), 1u) << error;
  EXPECT_EQ(Carpeta(carpeta), (std::map<std::string, std::string>{{"hoja.png", "despues 1"}}));
}

TEST_F(Exportar, NothingIsWrittenWhereItCannotBe) {
  Documento d = Muestra();
  d.Paginas.resize(1);
  std::string error;
  for (FormatoExport f :
       {FormatoExport::Pdf, FormatoExport::Csv, FormatoExport::Excel, FormatoExport::Png, FormatoExport::Excel97,
        FormatoExport::QuattroPro, FormatoExport::Lotus, FormatoExport::Emf, FormatoExport::Wmf}) {
    error.clear();
    EXPECT_FALSE(informes::Exportar(d, f, dir / "no" / "existe.x", &error));
    EXPECT_FALSE(error.empty());
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "no"));
  // A document without pages (a report that printed nothing, its titles in
  // its rows all the same) is written in no kind, saying why.
  Documento vacio = Muestra();
  vacio.Paginas.clear();
  for (const informes::DescripcionFormato& f : informes::FormatosExportacion()) {
    const std::filesystem::path p = dir / (std::string("vacio.") + f.Extension);
    error.clear();
    EXPECT_FALSE(informes::Exportar(vacio, f.Formato, p, &error)) << f.Extension;
    EXPECT_EQ(error, informes::kSinPaginas) << f.Extension;
    EXPECT_FALSE(std::filesystem::exists(p)) << f.Extension;
  }
  // Rows beyond what a sheet of the format holds: refused, saying why.
  Documento grande;
  grande.Paginas.resize(1);
  grande.Filas.resize(8193, {TipoFila::Detalle, {"x"}});
  for (FormatoExport f : {FormatoExport::Lotus, FormatoExport::QuattroPro}) {
    error.clear();
    EXPECT_FALSE(informes::Exportar(grande, f, dir / "grande", &error));
    EXPECT_NE(error.find("8193 filas"), std::string::npos) << error;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "grande"));
  EXPECT_TRUE(informes::Exportar(grande, FormatoExport::Excel97, dir / "grande.xls", &error)) << error;
}

TEST(Formatos, TheExportMenuOffersEveryFormat) {
  const auto& f = informes::FormatosExportacion();
  ASSERT_EQ(f.size(), 18u);
  // Each kind under an extension of its own, so that its default file name
  // is its own too ("Página XHTML" is not offered as a second ".htm").
  std::set<std::string> vistas;
  for (const informes::DescripcionFormato& d : f) {
    EXPECT_TRUE(vistas.insert(d.Extension).second) << d.Nombre << ": " << d.Extension;
  }
  EXPECT_STREQ(informes::Descripcion(FormatoExport::Html).Extension, "htm");
  EXPECT_STREQ(informes::Descripcion(FormatoExport::Xhtml).Extension, "xhtml");
  const std::pair<FormatoExport, const char*> extensiones[] = {
      {FormatoExport::Excel, "xlsx"},     {FormatoExport::Excel97, "xls"}, {FormatoExport::Sylk, "slk"},
      {FormatoExport::QuattroPro, "wb1"}, {FormatoExport::Lotus, "wk1"},   {FormatoExport::Emf, "emf"},
      {FormatoExport::Wmf, "wmf"}};
  for (const auto& [formato, extension] : extensiones)
    EXPECT_STREQ(informes::Descripcion(formato).Extension, extension);
  EXPECT_TRUE(informes::EsNumero("12"));
  EXPECT_TRUE(informes::EsNumero("-0.5"));
  EXPECT_FALSE(informes::EsNumero("007"));
  EXPECT_FALSE(informes::EsNumero("1."));
  EXPECT_FALSE(informes::EsNumero("1.0"));  // a sheet would show 1
  EXPECT_FALSE(informes::EsNumero("2.50"));
  EXPECT_FALSE(informes::EsNumero(" 1"));
  EXPECT_FALSE(informes::EsNumero("1e5"));
}

}  // namespace
}  // namespace vardes::prueba
