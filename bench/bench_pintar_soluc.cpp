// Paints the "all groups" view of a solution window offscreen over a large
// school whose every session is placed (testing/, the made-up timetable):
// the grid is a full-HD window scrolled page by page through every group, and
// each page is one paint event into an image. Prints paint events per second
// and the time to paint every group once; with --png FILE also writes the
// first page as an image.
//
// Usage: bench_pintar_soluc [sessions] [repeats] [--png FILE]   (defaults 20000, 5)
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/configuracion.h"
#include "core/modelo.h"
#include "core/ui/dialogos.h"
#include "solution/ui/contexto.h"
#include "solution/ui/marco_soluc.h"
#include "solution/ui/rejilla_horario.h"
#include "testing/synthetic_school.h"

using namespace vardes;
using Reloj = std::chrono::steady_clock;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int sesiones = 20000, repeticiones = 5;
  std::string png;
  for (int i = 1, n = 0; i < argc; ++i) {
    if (std::string(argv[i]) == "--png" && i + 1 < argc)
      png = argv[++i];
    else if (n++ == 0)
      sesiones = std::atoi(argv[i]);
    else
      repeticiones = std::max(1, std::atoi(argv[i]));
  }
  auto mp = sintetica::NuevoModeloOSalir();
  sintetica::OpcionesEscuela o = sintetica::OpcionesPorSesiones(sesiones);
  o.HorarioCompleto = true;
  sintetica::ConstruirEscuela(*mp, o);
  mp->HaySolucion = 1;
  Configuracion cfg;
  cfg.Dias = mp->Dias;
  cfg.Horas = mp->Horas;
  ui::DialogosQt dialogos;
  ui::ContextoSoluciones c(*mp, cfg, dialogos, nullptr);
  ui::TMarcoSoluc marco(c);
  marco.resize(1920, 1080);
  marco.show();
  marco.MostrarVista(VISTA_GRUPOS);
  QApplication::processEvents();
  ui::RejillaHorario& r = *marco.RejillaActual();
  QWidget* vp = r.viewport();
  QImage imagen(vp->size(), QImage::Format_RGB32);
  const int paginas = r.verticalScrollBar()->maximum() / std::max(1, r.verticalScrollBar()->pageStep()) + 1;
  std::printf("all-groups view: %d groups, %d rows x %d columns, %d x %d pixels shown, %d pages\n", mp->NumGrupos,
              r.Geometria().Filas, r.Geometria().Columnas, vp->width(), vp->height(), paginas);
  double mejor = 1e9, total = 0;
  int pinturas = 0;
  for (int k = 0; k < repeticiones; ++k) {
    const auto t0 = Reloj::now();
    for (int p = 0; p < paginas; ++p) {
      r.verticalScrollBar()->setValue(p * r.verticalScrollBar()->pageStep());
      vp->render(&imagen);
      ++pinturas;
      if (k == 0 && p == 0 && !png.empty()) imagen.save(QString::fromStdString(png));
    }
    const double s = std::chrono::duration<double>(Reloj::now() - t0).count();
    mejor = std::min(mejor, s);
    total += s;
  }
  std::printf("  every group painted once: best %.1f ms, mean %.1f ms\n", mejor * 1000, total / repeticiones * 1000);
  std::printf("  %.1f paint events per second (%d events)\n", pinturas / total, pinturas);
  return 0;
}
