// The cost of the run window: a full run of a synthetic school headless and
// through the run window (offscreen), same school, same seed.
//   bench_run_window [sessions...]     (default 300 1200 3000)
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/ui/dialogos.h"
#include "generation/nucleo.h"
#include "generation/ui/form_generar.h"
#include "testing/anfitrion_reloj.h"
#include "testing/escuela_factible.h"

using namespace vardes;
using Reloj = std::chrono::steady_clock;

namespace {

// Answers each message at once instead of opening a box, so the timed run never waits for a user:
// a box with just Aceptar gets Aceptar, any other set of buttons gets No.
struct Callados : ui::DialogosQt {
  ui::Respuesta mensaje(QWidget*, const QString&, const QString&, ui::Botones b, ui::Icono) override {
    return b == ui::Botones::Aceptar ? ui::Respuesta::Aceptar : ui::Respuesta::No;
  }
};

// Shared by both runs, so that the headless generator and the window's own start with equal
// settings and the same random seed, 1.
void Preparar(Generador& g) {
  g.Ajustes.Parametros.TiempoParada = 0;
  g.Ajustes.CarpetaRespaldo = "/nonexistent";
  g.IniciarAzar(1);
  g.Ajustes.ModoGeneracion = "PonerTodas";
  g.FormCreate();
}

double Segundos(Reloj::time_point t0) {
  return std::chrono::duration<double>(Reloj::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before the QApplication, which picks its platform plugin when constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::vector<int> tamanos;
  for (int k = 1; k < argc; ++k) tamanos.push_back(std::atoi(argv[k]));
  if (tamanos.empty()) tamanos = {300, 1200, 3000};
  for (int n : tamanos) {
    auto a = sintetica::EscuelaFactible(n, 1, 25);
    PreparacionGeneracion pa;
    sintetica::AnfitrionReloj anfitrion;
    Generador g(*a, anfitrion, ServiciosDelNucleo(pa));
    Preparar(g);
    auto t0 = Reloj::now();
    g.Ejecutar();
    const double headless = Segundos(t0);

    // Built anew with the same arguments, because the headless run has already worked on the first
    // school.
    auto b = sintetica::EscuelaFactible(n, 1, 25);
    PreparacionGeneracion pb;
    Callados dialogos;
    std::vector<int32_t> filas;
    for (int i = 0; i < b->NumGrupos; ++i) filas.push_back(i);
    ui::TFormGenerar f(nullptr, *b, dialogos, nullptr, ServiciosDelNucleo(pb), filas);
    Preparar(f.Gen());
    f.FormCreate();
    f.show();
    // The clock restarts here, leaving the window's construction and show() out of its time, as
    // the headless time leaves out Preparar.
    t0 = Reloj::now();
    // Called directly, with no app.exec(), so the time ends when the handler returns.
    f.BGenerarClick();
    const double ventana = Segundos(t0);
    std::printf("%5d sessions: headless %.3f s, run window %.3f s (%llu pumps), ended %s\n", n, headless, ventana,
                static_cast<unsigned long long>(f.Gen().Estado.Metricas.Bombeos),
                f.Gen().Estado.Terminada ? "yes" : "no");
  }
  return 0;
}
