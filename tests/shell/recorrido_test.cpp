// The whole generator as a user goes through it, in its windows: a data set
// with no solution opened from the File menu, generated in the run window, a
// teacher's timetable opened in the solution window, one session moved there
// by drag and drop, and that teacher's timetable printed to PDF through the
// print command, its selection dialog and the preview's export; the PDF holds
// the session at its new day and hour.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QtTest/QTest>
#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "platform/text.h"
#include "solution/ui/form_cambios.h"
#include "solution/ui/marco_soluc.h"
#include "solution/ui/rejilla_horario.h"
#include "solution/vistas.h"
#include "tests/reports/qt/poppler.h"
#include "tests/shell/prueba_generacion.h"
#include "tests/shell/prueba_impresion.h"

namespace vardes::ui::prueba {
namespace {

using Recorrido = VentanaGeneracion;

// A session of one hour, alone in its ring and not fixed, with the cells it
// could move to: free for its teacher, group and room and not forbidden or
// avoided for any of them, those of its own day first.
struct Candidato {
  int sesion = -1, profe = -1, dia0 = -1, hora0 = -1;
  std::vector<std::pair<int, int>> destinos;
};

bool Libre(const TRecurso& r, int celda) {
  for (int k : {celda, celda + 1})
    if (r.Ocupacion[k] != -1 || r.Cuadro[k] == 'x' || r.Cuadro[k] == 'p') return false;
  return true;
}

Candidato ElegirMovimiento(const Modelo& m) {
  const int cd = m.CeldasDia();
  for (int i = 0; i <= m.UltimaSesion; ++i) {
    const TSesion& x = m.ListaSesiones[i];
    const int t = ProfeSesion(x), g = GrupoSesion(x), a = AulaSesion(x);
    if (!SesionReal(x) || x.Inicio < 0 || x.Inicio % 2 || x.Duracion != 2 || x.IdBloque != VACIO || x.Siguiente != i ||
        (x.Marcas & MARCA_FIJA) || t >= m.NumRecursos(TipoRecurso::Profe) || g >= m.NumRecursos(TipoRecurso::Grupo))
      continue;
    Candidato c{i, t, x.Inicio / cd, x.Inicio % cd / 2, {}};
    for (int d = 0; d < m.Dias; ++d)
      for (int h = 0; h < m.Horas; ++h) {
        const int celda = d * cd + 2 * h;
        if (Libre(m.ListaProfes[t], celda) && Libre(m.ListaGrupos[g], celda) &&
            (a >= m.NumRecursos(TipoRecurso::Aula) || Libre(m.ListaAulas[a], celda)))
          c.destinos.emplace_back(d, h);
      }
    std::stable_partition(c.destinos.begin(), c.destinos.end(), [&](const auto& p) { return p.first == c.dia0; });
    if (!c.destinos.empty()) return c;
  }
  return {};
}

// The words of a one-page timetable PDF laid into its grid, as pdftotext
// places them: the day headings (from "LUNES" on their line) begin the
// columns, the hour numbers at the left begin the rows; celdas[hora][dia]
// holds the words of a cell in reading order.
std::vector<std::vector<std::string>> CeldasPdf(const std::filesystem::path& pdf, int dias, int horas) {
  struct Palabra {
    double x, y;
    std::string texto;
  };
  std::vector<Palabra> palabras;
  const std::string html = test::runCommand("pdftotext -bbox '" + pdf.string() + "' - 2>/dev/null");
  static const std::regex patron(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), patron); it != std::sregex_iterator(); ++it)
    palabras.push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3]});
  std::sort(palabras.begin(), palabras.end(),
            [](const Palabra& a, const Palabra& b) { return std::abs(a.y - b.y) > 1 ? a.y < b.y : a.x < b.x; });
  std::vector<std::vector<std::string>> celdas;
  // Monday's heading, as the language or the program's defaults spell it.
  const auto lunes = std::find_if(palabras.begin(), palabras.end(),
                                  [](const Palabra& p) { return p.texto == "LUNES" || p.texto == "Lunes"; });
  if (lunes == palabras.end()) return celdas;
  std::vector<double> columnas, filas;
  for (const Palabra& p : palabras)
    if (std::abs(p.y - lunes->y) < 1 && p.x >= lunes->x) columnas.push_back(p.x);
  for (int h = 1; h <= horas; ++h)
    for (const Palabra& p : palabras)
      if (p.x < lunes->x && p.y > lunes->y && p.texto == std::to_string(h)) {
        filas.push_back(p.y);
        break;
      }
  if (static_cast<int>(columnas.size()) != dias || static_cast<int>(filas.size()) != horas) return celdas;
  // Where a cell's text starts: a little right of its heading and below its number.
  const double margen = 2;
  const double alto = horas > 1 ? filas[1] - filas[0] : 40;
  auto indice = [&](const std::vector<double>& inicios, double v) {
    int i = -1;
    while (i + 1 < static_cast<int>(inicios.size()) && inicios[std::size_t(i + 1)] <= v + margen) ++i;
    return i;
  };
  celdas.assign(std::size_t(horas), std::vector<std::string>(std::size_t(dias)));
  for (const Palabra& p : palabras) {
    const int h = indice(filas, p.y), d = indice(columnas, p.x);
    if (h < 0 || d < 0 || p.y > filas.back() + alto || (std::abs(p.y - lunes->y) < 1)) continue;
    std::string& c = celdas[std::size_t(h)][std::size_t(d)];
    c += (c.empty() ? "" : " ") + p.texto;
  }
  return celdas;
}

TEST_F(Recorrido, OpenGenerateMoveASessionAndPrintTheTeachersTimetable) {
  // 1. The data set, opened from the File menu: nothing placed yet.
  const std::filesystem::path archivo = EscribirEscuela(50);
  Abrir();
  dialogos->archivosAbrir.push_back(QString::fromStdString(archivo.string()));
  Accion("MAbrirDatos0")->trigger();
  QApplication::processEvents();
  Modelo& m = ventana->Datos;
  ASSERT_EQ(m.DatosAbiertos, 1);
  int reales = 0;
  for (int i = 0; i <= m.UltimaSesion; ++i) reales += SesionReal(m.ListaSesiones[i]);
  ASSERT_GT(reales, 0);
  ASSERT_EQ(NoColocadas(), reales);

  // 2. "Poner todas" opens the run window; "Generar" runs to the end.
  int ventanasGenerar = 0;
  dialogos->alEjecutar = [&](QDialog* d) {
    if (auto* f = qobject_cast<TFormGenerar*>(d)) {
      ++ventanasGenerar;
      GenerarYSalir(*f);
    }
    return int(QDialog::Rejected);
  };
  ASSERT_TRUE(Accion("MPonerTodas")->isEnabled());
  Accion("MPonerTodas")->trigger();
  ASSERT_EQ(ventanasGenerar, 1);
  ASSERT_EQ(NoColocadas(), 0);

  // 3. The solution window, opened with the data set: its teacher page, on
  // the teacher of a session that can move, found with the navigator.
  auto* marco = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data());
  ASSERT_NE(marco, nullptr);
  ventana->resize(1200, 900);
  ventana->show();
  QTabBar* pestanas = marco->PageControl->tabBar();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !pestanas->tabRect(VISTA_PROFE - 1).isEmpty(); }, 2000));
  QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(VISTA_PROFE - 1).center());
  ASSERT_EQ(marco->VistaActual, VISTA_PROFE);

  const Candidato c = ElegirMovimiento(m);
  ASSERT_GE(c.sesion, 0) << "no session of one hour can move";
  VistaSolucion& vista = marco->Vista(VISTA_PROFE);
  marco->findChild<QToolButton*>("NavegadorTabProfe0")->click();  // the first teacher
  for (int paso = 0; vista.EntidadActual != c.profe && paso < m.NumRecursos(TipoRecurso::Profe); ++paso)
    marco->findChild<QToolButton*>("NavegadorTabProfe3")->click();  // the next one
  ASSERT_EQ(vista.EntidadActual, c.profe);
  const std::string abrev = text::cp1252ToUtf8(text::fieldView(m.ListaProfes[c.profe].Abrev));
  EXPECT_TRUE(marco->findChild<QLabel*>("labEntidadTabProfe")->text().startsWith(QString::fromStdString(abrev)));

  // 4. The session dragged to a free hour; a change that needs the change
  // dialog is placed when the dialog offers it.
  RejillaHorario& rejilla = *marco->RejillaActual();
  auto centro = [&](int d, int h) { return rejilla.RectCelda(d + 1, h + 1).center(); };
  std::vector<QString> cambios;
  dialogos->alEjecutar = [&](QDialog* d) {
    if (auto* f = qobject_cast<TFormVerCambios*>(d)) {
      for (int i = 0; i < f->ListBox->count(); ++i) cambios.push_back(f->ListBox->item(i)->text());
      return f->BPoner->isHidden() ? 2 : 1;
    }
    return int(QDialog::Rejected);
  };
  int dia = -1, hora = -1;
  for (const auto& [d, h] : c.destinos) {
    QTest::mousePress(rejilla.viewport(), Qt::LeftButton, {}, centro(c.dia0, c.hora0));
    QTest::mouseRelease(rejilla.viewport(), Qt::LeftButton, {}, centro(d, h));
    if (m.ListaSesiones[c.sesion].Inicio != c.dia0 * m.CeldasDia() + 2 * c.hora0) {
      dia = d;
      hora = h;
      break;
    }
  }
  ASSERT_GE(dia, 0) << "no drop moved the session";
  const int celda = dia * m.CeldasDia() + 2 * hora;
  EXPECT_EQ(m.ListaSesiones[c.sesion].Inicio, celda);
  EXPECT_EQ(m.ListaProfes[c.profe].Ocupacion[celda], c.sesion);
  EXPECT_EQ(m.ListaProfes[c.profe].Ocupacion[c.dia0 * m.CeldasDia() + 2 * c.hora0], -1);
  EXPECT_EQ(m.SolucionModificada, 1);

  // 5. "Imprimir" on the teacher's page: only the current timetable, then
  // the preview exports it to PDF.
  const std::filesystem::path pdf = datos.path() / "horario.pdf";
  std::vector<std::string> vistos;
  dialogos->alEjecutar = SoloHorarioActual(vistos, [&](TFormVistaPrevia& p) {
    dialogos->archivosGuardar.push_back(QString::fromStdString(pdf.string()));
    p.findChild<QAction*>("AExportar_pdf")->trigger();
  });
  Accion("MImprimir")->trigger();
  TFormVistaPrevia::CarpetaExportacion.clear();
  EXPECT_EQ(vistos, (std::vector<std::string>{"FormSelecImprimir", "FormVistaPrevia"}));
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_EQ(vardes::prueba::PaginasPdf(pdf), 1);

  // 6. The PDF: the teacher's timetable, the session's subject and group in
  // the cell of its new day and hour, its old cell empty.
  const std::string texto = vardes::prueba::TextoPdf(pdf);
  EXPECT_NE(texto.find("HORARIO - PROFESOR"), std::string::npos) << texto;
  EXPECT_NE(texto.find(abrev), std::string::npos) << texto;
  const TSesion& x = m.ListaSesiones[c.sesion];
  const std::string asignatura = text::cp1252ToUtf8(text::fieldView(m.ListaNomAsg[x.IndNomAsg].Abrev));
  const std::string grupo = text::cp1252ToUtf8(text::fieldView(m.ListaGrupos[GrupoSesion(x)].Abrev));
  const auto celdas = CeldasPdf(pdf, m.Dias, m.Horas);
  ASSERT_EQ(celdas.size(), std::size_t(m.Horas)) << texto;
  const std::string& nueva = celdas[std::size_t(hora)][std::size_t(dia)];
  EXPECT_NE(nueva.find(asignatura), std::string::npos) << nueva << "\n" << texto;
  EXPECT_NE(nueva.find(grupo), std::string::npos) << nueva << "\n" << texto;
  EXPECT_EQ(celdas[std::size_t(c.hora0)][std::size_t(c.dia0)], "") << texto;
  // The rest of the teacher's timetable is printed as the model has it: a
  // block's text in its first hour, nothing in a free hour.
  int impresas = 0;
  for (int h = 0; h < m.Horas; ++h)
    for (int d = 0; d < m.Dias; ++d) {
      const int32_t s = m.ListaProfes[c.profe].Ocupacion[d * m.CeldasDia() + 2 * h];
      const std::string& impresa = celdas[std::size_t(h)][std::size_t(d)];
      if (s < 0) {
        EXPECT_EQ(impresa, "") << d << " " << h << "\n" << texto;
      } else if (m.ListaSesiones[s].PosBloque == 0) {
        EXPECT_NE(impresa, "") << d << " " << h << "\n" << texto;
        ++impresas;
      }
    }
  EXPECT_GT(impresas, 1);
}

}  // namespace
}  // namespace vardes::ui::prueba
