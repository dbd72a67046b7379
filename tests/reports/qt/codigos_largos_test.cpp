// Codes of ten letters that begin alike, on every printed road: the subject
// timetable, the subject list under a timetable, the session lists, the
// timetables of one entity on a portrait sheet, the spreadsheets' title and
// a list with nothing to print. Each road is read back from its exports as a
// reader of them finds it: the plain text, the PDF's words with their boxes
// (pdftotext), the spreadsheet's column widths.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text.h"
#include "reports/horario_asignatura.h"
#include "reports/horarios.h"
#include "reports/listas_soluc.h"
#include "reports/render/exportar.h"
#include "reports/render/metricas_qt.h"
#include "reports/render/pintor.h"
#include "reports/render/salida.h"
#include "reports/ui/form_vista_previa.h"
#include "reports/ui/listados_ui.h"
#include "solution/conf_celda.h"
#include "solution/vistas.h"
#include "tests/generation/apoyo_generacion.h"
#include "tests/reports/entorno_informes.h"
#include "tests/reports/qt/leer_hojas.h"
#include "tests/reports/qt/poppler.h"
#include "tests/reports/qt/ventanas.h"

namespace vardes::prueba {
namespace {

using informes::Documento;
using informes::EleccionPapel;
using informes::FormatoExport;

// The codes of the school, two by two alike in their first seven or eight
// letters.
const std::vector<std::string> kCodigos{"4ºCURSESOA", "4ºCURSESOB", "MATEMÁTICA", "MATEMÁTIC2",
                                        "PROFÉSORA1", "PROFÉSORA2", "SALÓN2.003", "SALÓN2.004"};
const std::vector<std::string> kComienzos{"4ºCURSE", "MATEMÁT", "PROFÉSO", "SALÓN2."};

// A placed school of `dias` days of nine hours whose groups, subjects,
// teachers and rooms have those codes, the teachers long names: Monday hour
// 1 holds both groups; Wednesday hour 2 two classes of MATEMÁTICA at once
// and hour 3 another; the last day's hour 5 two of MATEMÁTIC2.
struct EscuelaLarga {
  Escenario e;
  Modelo& m = e.m;
  Configuracion cfg;
  int ga, gb, ma, m2, pa, pb, sa, sb;

  explicit EscuelaLarga(int dias) : e(dias, 9) {
    auto c = [](const char* s) { return text::utf8ToCp1252(s); };
    ga = e.Grupo(c("4ºCURSESOA").c_str());
    gb = e.Grupo(c("4ºCURSESOB").c_str());
    ma = e.Materia(c("MATEMÁTICA").c_str());
    m2 = e.Materia(c("MATEMÁTIC2").c_str());
    text::copyToField(m.ListaNomAsg[ma].Nombre, c("Matemáticas académicas"));
    text::copyToField(m.ListaNomAsg[m2].Nombre, c("Matemáticas aplicadas"));
    pa = e.Profe(c("PROFÉSORA1").c_str());
    pb = e.Profe(c("PROFÉSORA2").c_str());
    text::copyToField(m.ListaProfes[pa].Nombre, c("Profesora Uno de los Ángeles Álvarez-Villaverde"));
    text::copyToField(m.ListaProfes[pb].Nombre, c("Profesora Dos Núñez de Arco y Castañeda"));
    sa = e.Aula(c("SALÓN2.003").c_str());
    sb = e.Aula(c("SALÓN2.004").c_str());
    const int ultimo = dias - 1;
    Clase(ma, ga, pa, sa, 0, 0);
    Clase(m2, gb, pb, sb, 0, 0);
    Clase(ma, gb, pa, sa, 2, 1);
    Clase(ma, ga, pb, sb, 2, 1);
    Clase(ma, ga, pa, sa, 2, 2);
    Clase(m2, ga, pb, sb, ultimo, 4);
    Clase(m2, gb, pa, sa, ultimo, 4);
    for (int v = 0; v < NUM_VISTAS_CONF; ++v) ModeloCelda(cfg.ConfCelda[v], v, false, m.Horas);
  }
  void Clase(int materia, int grupo, int profe, int aula, int dia, int hora) {
    e.Poner(e.Bloque(e.Linea(materia, grupo, profe, aula)), dia, hora);
  }
};

// A word of a PDF page as pdftotext finds it, with its box in points.
struct Palabra {
  int pagina = 0;
  std::string texto;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

std::vector<Palabra> PalabrasPdf(const std::filesystem::path& pdf) {
  const std::string html = test::runCommand("pdftotext -bbox '" + pdf.string() + "' - 2>/dev/null");
  std::vector<Palabra> r;
  int pagina = 0;
  static const std::regex kPalabra(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::istringstream in(html);
  for (std::string l; std::getline(in, l);) {
    if (l.find("<page ") != std::string::npos) ++pagina;
    std::smatch s;
    if (!std::regex_search(l, s, kPalabra)) continue;
    std::string t = s[5];
    for (const auto& [entidad, letra] : {std::pair{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}})
      for (std::size_t p; (p = t.find(entidad)) != std::string::npos;) t.replace(p, std::string(entidad).size(), letra);
    r.push_back({pagina, t, std::stod(s[1]), std::stod(s[2]), std::stod(s[3]), std::stod(s[4])});
  }
  return r;
}

// The pieces of a word or a line that may be codes: split at blanks and at
// the signs the entries put around them.
std::vector<std::string> Piezas(const std::string& s) {
  std::vector<std::string> r;
  std::string p;
  for (char c : s + " ") {
    if (c == ' ' || c == '(' || c == ')' || c == ',' || c == '-' || c == '\t' || c == '\n' || c == '\f' || c == '\r') {
      if (!p.empty()) r.push_back(p);
      p.clear();
    } else {
      p += c;
    }
  }
  return r;
}

// Whole and distinct: every piece that begins as a code of the school is one
// of them, whole; and every code of `esperados` is there.
void EnterosYDistintos(const std::vector<std::string>& piezas, const std::vector<std::string>& esperados,
                       const std::string& donde) {
  for (const std::string& p : piezas)
    for (const std::string& comienzo : kComienzos)
      if (p.rfind(comienzo, 0) == 0) {
        EXPECT_NE(std::find(kCodigos.begin(), kCodigos.end(), p), kCodigos.end()) << donde << ": «" << p << "»";
      }
  for (const std::string& c : esperados)
    EXPECT_NE(std::find(piezas.begin(), piezas.end(), c), piezas.end()) << donde << ": falta " << c;
}

// What the plain text shows.
void EnElTexto(const Documento& d, const std::vector<std::string>& esperados) {
  const std::string texto = informes::TextoPlano(d);
  EnterosYDistintos(Piezas(texto), esperados, "texto\n" + texto);
}

// What the PDF draws: the codes, and each of them clear of every other word
// (a code drawn past its box runs under the next text, where the page hides it).
// `renglon`: only the lines holding a word of that text, when given.
void EnElPdf(const Documento& d, const std::filesystem::path& pdf, const std::vector<std::string>& esperados,
             const std::string& renglon = {}) {
  std::string error;
  ASSERT_TRUE(informes::EscribirPdf(d, pdf, &error)) << error;
  std::vector<Palabra> palabras = PalabrasPdf(pdf);
  if (!renglon.empty()) {
    std::vector<Palabra> marcas, elegidas;
    for (const Palabra& p : palabras)
      if (p.texto == renglon) marcas.push_back(p);
    for (const Palabra& p : palabras)
      for (const Palabra& m : marcas)
        if (p.pagina == m.pagina && std::abs(p.y0 - m.y0) < 1.5) {
          elegidas.push_back(p);
          break;
        }
    palabras = elegidas;
  }
  std::vector<std::string> piezas;
  for (const Palabra& p : palabras)
    for (const std::string& x : Piezas(p.texto)) piezas.push_back(x);
  EnterosYDistintos(piezas, esperados, "pdf " + pdf.filename().string());
  constexpr double kRoce = 0.3;  // points: letters of two words may touch
  for (const Palabra& a : palabras) {
    bool codigo = false;
    for (const std::string& c : kComienzos) codigo = codigo || a.texto.find(c) != std::string::npos;
    if (!codigo) continue;
    for (const Palabra& b : palabras) {
      if (&a == &b || a.pagina != b.pagina) continue;
      const bool tapa = a.x0 + kRoce < b.x1 && b.x0 + kRoce < a.x1 && a.y0 + kRoce < b.y1 && b.y0 + kRoce < a.y1;
      EXPECT_FALSE(tapa) << pdf.filename().string() << ": «" << a.texto << "» y «" << b.texto << "» en la página "
                         << a.pagina;
    }
  }
}

enum class Salida { Texto, Pdf };
const char* Nombre(Salida s) {
  return s == Salida::Texto ? "texto" : "pdf";
}

class CodigosLargosEnTodo : public EntornoInformes {
 protected:
  informes::MetricasQt medidor;

  informes::EntornoInforme EntornoQt() const { return Entorno(medidor); }
  void Leer(Salida s, const Documento& d, const std::string& nombre, const std::vector<std::string>& esperados,
            const std::string& renglon = {}) {
    ASSERT_FALSE(d.Paginas.empty()) << nombre;
    if (s == Salida::Texto)
      EnElTexto(d, esperados);
    else
      EnElPdf(d, dir / (nombre + ".pdf"), esperados, renglon);
  }
};

// The subject timetable ("Horario por asignatura"): a cell of two long
// entries, each over two lines, keeps both; the last day keeps its room.
TEST_F(CodigosLargosEnTodo, HorarioPorAsignatura) {
  for (const int dias : {5, 6}) {
    EscuelaLarga s(dias);
    for (const int materia : {s.ma, s.m2}) {
      SCOPED_TRACE(testing::Message() << dias << " días, asignatura " << materia);
      const informes::HorarioAsignatura h = informes::ConstruirHorarioAsignatura(s.m, s.cfg, materia);
      const Documento d = informes::InformeHorarioAsignatura(s.cfg, EntornoQt(), h, dias);
      // What the CSV holds of each entry is on the page.
      std::vector<std::string> esperados;
      for (const informes::FilaDatos& f : d.Filas)
        if (f.Tipo == informes::TipoFila::Detalle)
          for (std::size_t c = 1; c < f.Celdas.size(); ++c)
            for (const std::string& p : Piezas(f.Celdas[c]))
              if (std::find(kCodigos.begin(), kCodigos.end(), p) != kCodigos.end()) esperados.push_back(p);
      EXPECT_GE(esperados.size(), 4u);
      EXPECT_NE(informes::TextoCsv(d).find("(4ºCURSESOA-SALÓN2.004)"), std::string::npos);
      Leer(Salida::Pdf, d, "asignatura" + std::to_string(dias) + "_" + std::to_string(materia), esperados);
    }
  }
}

// The list of subjects under a timetable: the subject's and the group's codes
// whole beside the names (the grid itself on a landscape sheet, where it is
// whole).
TEST_F(CodigosLargosEnTodo, ListaDeAsignaturasBajoElHorario) {
  struct Caso {
    int vista;
    std::vector<std::string> esperados;
  };
  const Caso casos[] = {{VISTA_GRUPO, {"MATEMÁTICA", "MATEMÁTIC2"}},
                        {VISTA_PROFE, {"MATEMÁTICA", "MATEMÁTIC2", "4ºCURSESOA", "4ºCURSESOB"}},
                        {VISTA_AULA, {"MATEMÁTICA", "MATEMÁTIC2", "4ºCURSESOA", "4ºCURSESOB"}}};
  for (const Salida salida : {Salida::Texto, Salida::Pdf})
    for (const Caso& c : casos) {
      SCOPED_TRACE(testing::Message() << Nombre(salida) << " vista " << c.vista);
      EscuelaLarga s(6);
      TConfCelda& conf = s.cfg.ConfCelda[ConfDeVista(c.vista)];
      conf.ListaProfesores = 1;
      conf.Orientacion = 1;
      conf.AnchoPapel = 297;
      conf.AltoPapel = 210;
      informes::SeleccionImpresion sel;
      informes::PapelDeConf(conf, sel);
      const Documento d =
          informes::InformeHorarios(s.m, s.cfg, c.vista, EntornoQt(), sel, FilasDelModelo(s.m, TipoDeVista(c.vista)));
      // Only the list's lines: those that name a subject in full.
      if (salida == Salida::Texto) {
        std::vector<std::string> piezas;
        std::istringstream in(informes::TextoPlano(d));
        for (std::string l; std::getline(in, l);)
          if (l.find("Matemáticas") != std::string::npos)
            for (const std::string& p : Piezas(l)) piezas.push_back(p);
        EnterosYDistintos(piezas, c.esperados, "lista de asignaturas");
      } else {
        Leer(salida, d, "lista" + std::to_string(c.vista), c.esperados, "Matemáticas");
      }
    }
}

// Every session list printed on the default sheet (A4 portrait): each code
// in its column whole, apart from the next.
TEST_F(CodigosLargosEnTodo, ListasDeSesiones) {
  const struct {
    const char* lista;
    const char* archivo;
  } listas[] = {{"sincolocar", "SinColoc.dbf"}, {"colocadas", "Coloc.dbf"}, {"libres", "Reasig.dbf"},
                {"marcadas", "Marcadas.dbf"},   {"fijas", "Fijas.dbf"},     {"nopref", "noprefer.dbf"},
                {"noprohib", "noprohib.dbf"},   {"noalter", "noalter.dbf"}};
  for (const auto& l : listas) {
    Fila(l.archivo, {{"NUM", "1"},
                     {"ASIG", "MATEMÁTICA"},
                     {"PROF", "PROFÉSORA1"},
                     {"PROFR", "PROFÉSORA2"},
                     {"GRUP", "4ºCURSESOA"},
                     {"GRUPR", "4ºCURSESOB"},
                     {"AULA", "SALÓN2.003"},
                     {"AULAR", "SALÓN2.004"},
                     {"SESION", "1"},
                     {"DIAHORA", "MIERCOLES (2.0)"}});
    Fila(l.archivo, {{"NUM", "2"},
                     {"ASIG", "MATEMÁTIC2"},
                     {"PROF", "PROFÉSORA2"},
                     {"GRUP", "4ºCURSESOB"},
                     {"AULA", "SALÓN2.004"},
                     {"SESION", "2"},
                     {"DIAHORA", "SABADO (5.0)"}});
  }
  for (const Salida salida : {Salida::Texto, Salida::Pdf})
    for (const auto& l : listas) {
      SCOPED_TRACE(testing::Message() << Nombre(salida) << " " << l.lista);
      informes::TFormListasd r(EntornoQt(), EleccionPapel{}, *dm, l.lista);
      Leer(salida, r.Preparar(), std::string("sesiones_") + l.lista, kCodigos);
    }
}

// The column titles of a session list: each its own word, apart from the
// next, with no grid line-break sign printed ("Prof.~Reasig").
TEST_F(CodigosLargosEnTodo, TitulosDeLasListasDeSesiones) {
  Fila("Coloc.dbf", {{"NUM", "1"},
                     {"ASIG", "MATEMÁTICA"},
                     {"PROF", "PROFÉSORA1"},
                     {"GRUP", "4ºCURSESOA"},
                     {"AULA", "SALÓN2.003"},
                     {"SESION", "1"},
                     {"DIAHORA", "MIERCOLES (2.0)"}});
  informes::TFormListasd r(EntornoQt(), EleccionPapel{}, *dm, "colocadas");
  const std::filesystem::path pdf = dir / "titulos_colocadas.pdf";
  std::string error;
  ASSERT_TRUE(informes::EscribirPdf(r.Preparar(), pdf, &error)) << error;
  const std::vector<Palabra> palabras = PalabrasPdf(pdf);
  std::vector<Palabra> titulos;
  for (const Palabra& p : palabras) {
    EXPECT_EQ(p.texto.find('~'), std::string::npos) << p.texto;
    if (p.texto == "Sesiones" || p.texto == "Tipo" || p.texto == "Conexión" || p.texto == "ConFlex" ||
        p.texto == "Nivel" || p.texto == "Reasig")
      titulos.push_back(p);
  }
  // On the titles' line (the list's own title also says "Sesiones"): three
  // reassignment columns and one each of the others.
  const auto nivel = std::find_if(titulos.begin(), titulos.end(), [](const Palabra& p) { return p.texto == "Nivel"; });
  ASSERT_NE(nivel, titulos.end());
  const double renglon = nivel->y0;
  std::erase_if(titulos, [&](const Palabra& p) { return std::abs(p.y0 - renglon) > 1.5; });
  EXPECT_EQ(titulos.size(), 8u);
  for (const Palabra& a : titulos)
    for (const Palabra& b : titulos)
      if (&a != &b) {
        EXPECT_FALSE(a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1) << a.texto << " " << b.texto;
      }
}

// The timetables of one teacher, group or room on the default sheet of the
// layout (A4 portrait), five days and six: the codes in the cells whole and
// apart, where they used to share the room cut to seven letters.
TEST_F(CodigosLargosEnTodo, HorarioVerticalPorDefecto) {
  struct Caso {
    int vista;
    std::vector<std::string> esperados;  // the codes the cells show
  };
  const Caso casos[] = {
      {VISTA_GRUPO, {"MATEMÁTICA", "MATEMÁTIC2", "PROFÉSORA1", "PROFÉSORA2"}},
      {VISTA_PROFE, {"MATEMÁTICA", "MATEMÁTIC2", "4ºCURSESOA", "4ºCURSESOB"}},
      {VISTA_AULA, {"MATEMÁTICA", "MATEMÁTIC2", "PROFÉSORA1", "PROFÉSORA2", "4ºCURSESOA", "4ºCURSESOB"}}};
  for (const Salida salida : {Salida::Texto, Salida::Pdf})
    for (const int dias : {5, 6})
      for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << Nombre(salida) << " " << dias << " días, vista " << c.vista);
        EscuelaLarga s(dias);
        const TConfCelda& conf = s.cfg.ConfCelda[ConfDeVista(c.vista)];
        ASSERT_EQ(conf.Orientacion, 0);
        ASSERT_LT(conf.AnchoPapel, conf.AltoPapel);
        informes::SeleccionImpresion sel;
        informes::PapelDeConf(conf, sel);
        const Documento d =
            informes::InformeHorarios(s.m, s.cfg, c.vista, EntornoQt(), sel, FilasDelModelo(s.m, TipoDeVista(c.vista)));
        Leer(salida, d, "vertical" + std::to_string(dias) + "_" + std::to_string(c.vista), c.esperados);
      }
}

// The width of each column of the first sheet, in widths of the sheet font's
// "0", as the spreadsheet keeps it.
std::vector<double> AnchosHoja(const std::filesystem::path& p, bool xlsx) {
  const char* programa = xlsx ? R"PY(
import sys, zipfile, re
x = zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml').decode()
out = []
for m in re.finditer(r'<col min="(\d+)" max="(\d+)" width="([0-9.]+)"', x):
    while len(out) < int(m.group(2)): out.append(float(m.group(3)))
sys.stdout.write(' '.join(str(w) for w in out))
)PY"
                              : R"PY(
import sys, xlrd
s = xlrd.open_workbook(sys.argv[1], formatting_info=True).sheet_by_index(0)
out = [s.colinfo_map[c].width / 256.0 if c in s.colinfo_map else 0 for c in range(s.ncols)]
sys.stdout.write(' '.join(str(w) for w in out))
)PY";
  const std::filesystem::path py = p.parent_path() / "anchos.py";
  test::writeFileBytes(py, programa);
  std::istringstream in(test::runCommand("/usr/bin/python3 '" + py.string() + "' '" + p.string() + "'"));
  std::vector<double> r;
  for (double w; in >> w;) r.push_back(w);
  return r;
}

// The title of a timetable in a spreadsheet: its cell is followed by the
// entity's, so it shows only in its column, which must hold it whole (in
// LibreOffice it read "HOR").
TEST_F(CodigosLargosEnTodo, TituloDeLaHojaDeCalculo) {
  if (!HayXlrd()) GTEST_SKIP() << "sin python3-xlrd (scripts/install-deps.sh lo instala)";
  EscuelaLarga s(6);
  const struct {
    FormatoExport formato;
    const char* extension;
    const char* fuente;  // the sheet's font
    double puntos;
  } hojas[] = {{FormatoExport::Excel97, "xls", "Arial", 10}, {FormatoExport::Excel, "xlsx", "Calibri", 11}};
  for (const auto& h : hojas)
    for (const int vista : {VISTA_PROFE, VISTA_GRUPO, VISTA_AULA}) {
      SCOPED_TRACE(testing::Message() << h.extension << " vista " << vista);
      const int entidad = vista == VISTA_PROFE ? s.pa : vista == VISTA_GRUPO ? s.ga : s.sa;
      const Documento d = informes::InformeHorarios(s.m, s.cfg, vista, EntornoQt(),
                                                    informes::SeleccionDeUno(s.m, s.cfg, vista, entidad),
                                                    FilasDelModelo(s.m, TipoDeVista(vista)));
      ASSERT_FALSE(d.Filas.empty());
      const informes::FilaDatos& titulo = d.Filas.front();
      ASSERT_EQ(titulo.Tipo, informes::TipoFila::Titulo);
      ASSERT_GE(titulo.Celdas.size(), 2u);
      ASSERT_FALSE(titulo.Celdas[1].empty());
      const std::filesystem::path p = dir / (std::string("horario") + std::to_string(vista) + "." + h.extension);
      std::string error;
      ASSERT_TRUE(informes::Exportar(d, h.formato, p, &error)) << error;
      const std::vector<double> anchos = AnchosHoja(p, h.formato == FormatoExport::Excel);
      ASSERT_FALSE(anchos.empty());
      informes::FuenteInforme f;
      f.Familia = h.fuente;
      f.Puntos = h.puntos;
      const QFontMetricsF normal(informes::FuenteQt(f));
      f.Negrita = true;
      const QFontMetricsF negrita(informes::FuenteQt(f));
      const double ceros = negrita.horizontalAdvance(QString::fromStdString(titulo.Celdas[0])) /
                           normal.horizontalAdvance(QStringLiteral("0"));
      EXPECT_GE(anchos[0], ceros) << titulo.Celdas[0];
    }
}

// An empty list previews no page: "Página 0 de 0", also after a page button.
TEST_F(CodigosLargosEnTodo, ListaVaciaSinPaginas) {
  ui::prueba::DialogosGuion dialogos;
  QString etiqueta, tras;
  dialogos.alEjecutar = [&](QDialog* d) {
    if (auto* vista = qobject_cast<ui::TFormVistaPrevia*>(d)) {
      etiqueta = vista->findChild<QLabel*>("LPagina")->text();
      vista->findChild<QAction*>("AUltima")->trigger();
      tras = vista->findChild<QLabel*>("LPagina")->text();
    }
    return int(QDialog::Accepted);
  };
  for (const char* lista : {"fijas", "colocadas"}) {
    SCOPED_TRACE(lista);
    etiqueta.clear();
    EXPECT_TRUE(ui::PrevisualizarListado(nullptr, dialogos, [&](const EleccionPapel& p) {
      return informes::TFormListasd(EntornoQt(), p, *dm, lista).Preparar();
    }));
    EXPECT_EQ(etiqueta, QString::fromUtf8("Página 0 de 0"));
    EXPECT_EQ(tras, QString::fromUtf8("Página 0 de 0"));
  }
}

}  // namespace
}  // namespace vardes::prueba
