// The data-entry frame on the largest data set the capacities allow: a
// synthetic school of 1000 groups, teachers and rooms filled up to 10,000
// subject lines. Prints the time to open the frame (tables filled from the
// model, first page shown), to go to the subject-lines page and back (commit
// with its checks), and the rate of cells read through the grid's table model
// (text alone, and text with the cell colours the frame computes), and the time
// to move to the next teacher on the teacher page.
//
// Usage: bench_entry [repetitions]   (default 3; the best time of each is shown)
#include <QApplication>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "core/claves.h"
#include "core/preparacion.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/rejilla_datos.h"
#include "tables/crear_tablas.h"
#include "testing/synthetic_school.h"

using namespace vardes;
using namespace vardes::ui;
namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;

namespace {

double Segundos(Reloj::time_point desde) {
  return std::chrono::duration<double>(Reloj::now() - desde).count();
}

// The school's lines copied over until the array is full.
void LlenarLineas(Modelo& m) {
  const int base = m.NumAsig;
  for (int i = base; i < MaxAsig; ++i) {
    std::memcpy(&m.ListaAsig[i], &m.ListaAsig[i % base], sizeof(TAsig));
    m.ListaAsig[i].Id = i;
  }
  m.NumAsig = MaxAsig;
}

// What the frame asks of a main window, answered quietly.
class VentanaBanco : public VentanaDatos, public VentanaPrincipal {
 public:
  VentanaBanco(Modelo& m, TDataMod& dm, fs::path carpeta) : m_(m), dm_(dm), carpeta_(std::move(carpeta)) {}
  VentanaPrincipal& Principal() override { return *this; }
  Dialogos& Preguntas() override { return dialogos_; }
  Modelo& Datos() override { return m_; }
  TDataMod& DataMod() override { return dm_; }
  Preparacion& Prep() override { return prep_; }
  int TagImportacion() override { return 0; }
  QFont FuenteRejillas() override { return QFont(); }
  void TextoEstado(const QString&) override {}
  void HabilitarOrden(ui::Orden, bool) override {}
  void MostrarFuentes(bool) override {}
  void MostrarLadoDatos() override {}
  void AjustarPaneles() override {}
  void ActualizarTitulo() override {}
  void Sincronizar() override {}
  bool HayMarcosSolucionFlotantes() override { return false; }
  void Ayuda(const QString&) override {}
  QWidget* Ventana() override { return nullptr; }
  const fs::path& CarpetaDelPrograma() const override { return carpeta_; }
  Configuracion& ConfiguracionActual() override { return config_; }
  ui::Respuesta Atencion(const QString&, Botones, Icono) override { return ui::Respuesta::Aceptar; }
  ui::Respuesta AtencionSobre(QWidget*, const QString&, Botones, Icono) override { return ui::Respuesta::Aceptar; }
  void GuardarConfiguraciones() override {}
  void Retraducir() override {}

 private:
  Modelo& m_;
  TDataMod& dm_;
  fs::path carpeta_;
  Preparacion prep_;
  Configuracion config_;
  DialogosQt dialogos_;
};

// Cells read through a grid's model per second, over every row and column.
double CeldasPorSegundo(RejillaDatos* r, bool colores) {
  ModeloTabla& modelo = r->Modelo();
  modelo.Refrescar();
  const int filas = modelo.rowCount(), columnas = modelo.columnCount();
  long long celdas = 0;
  std::size_t suma = 0;
  const auto t0 = Reloj::now();
  for (int f = 0; f < filas; ++f)
    for (int c = 0; c < columnas; ++c) {
      const QModelIndex i = modelo.index(f, c);
      suma += static_cast<std::size_t>(modelo.data(i, Qt::DisplayRole).toString().size());
      if (colores) suma += modelo.data(i, Qt::BackgroundRole).isValid() ? 1 : 0;
      ++celdas;
    }
  const double s = Segundos(t0);
  if (suma == 0) std::printf("  (no text read)\n");
  return static_cast<double>(celdas) / s;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

  std::string plantilla = (fs::temp_directory_path() / "bench-entry-XXXXXX").string();
  if (!mkdtemp(plantilla.data())) return 1;
  const fs::path programa = plantilla;
  fs::create_directories(programa / "raiz");
  setenv("VARDES_ROOT", (programa / "raiz").c_str(), 1);

  auto m = sintetica::NuevoModeloOSalir();
  sintetica::OpcionesEscuela o;
  o.Grupos = 1000;
  o.Profes = 1000;
  o.Aulas = 1000;
  sintetica::ConstruirEscuela(*m, o);
  const int lineasEscuela = m->NumAsig;
  LlenarLineas(*m);
  {
    Preparacion p;
    m->ClavesPendientes = 1;
    AsignaClav(*m, p);
  }
  std::printf("data set: %d subject names, %d groups, %d teachers, %d rooms, %d lines (%d of the school)\n",
              m->NumNomAsg, m->NumGrupos, m->NumProfes, m->NumAulas, m->NumAsig, lineasEscuela);

  double abrir = 1e9, paginaLineas = 1e9, volver = 1e9, profe = 1e9, texto = 0, conColores = 0;
  for (int v = 0; v < veces; ++v) {
    TDataMod dm(programa);
    if (!CrearTablas(dm)) return 1;
    VentanaBanco ventana(*m, dm, programa);
    auto t0 = Reloj::now();
    TMarcoDatos marco(ventana);
    marco.resize(1200, 800);
    marco.show();
    QApplication::processEvents();
    abrir = std::min(abrir, Segundos(t0));

    t0 = Reloj::now();
    marco.IrAPagina(PaginaDatos::Asig);
    QApplication::processEvents();
    paginaLineas = std::min(paginaLineas, Segundos(t0));
    auto* rejilla = marco.findChild<RejillaDatos*>("DBGridAsig");
    texto = std::max(texto, CeldasPorSegundo(rejilla, false));
    conColores = std::max(conColores, CeldasPorSegundo(rejilla, true));

    t0 = Reloj::now();
    marco.IrAPagina(PaginaDatos::NomAsg);
    QApplication::processEvents();
    volver = std::min(volver, Segundos(t0));

    // The teacher page: each move filters the 10,000 lines to the teacher's.
    marco.IrAPagina(PaginaDatos::Profes);
    QApplication::processEvents();
    auto* siguiente = marco.findChild<QToolButton*>("wwDBNavigator1Next");
    t0 = Reloj::now();
    for (int k = 0; k < 20; ++k) {
      siguiente->click();
      QApplication::processEvents();
    }
    profe = std::min(profe, Segundos(t0) / 20);
  }
  std::printf("open the frame (tables from the model, first page): %.3f s\n", abrir);
  std::printf("go to the subject-lines page (commit of the names, renumbering): %.3f s\n", paginaLineas);
  std::printf("leave the subject-lines page (commit: renumbering, keys, checks): %.3f s\n", volver);
  std::printf("next teacher on the teacher page (lower grid filtered and numbered): %.4f s\n", profe);
  std::printf("grid model data(): %.2f M cells/s (text), %.2f M cells/s (text and colours)\n", texto / 1e6,
              conColores / 1e6);
  fs::remove_all(programa);
  return 0;
}
