#pragma once
// The run window: the conditions and limits of a run, the buttons that start,
// stop, skip and leave, two clocks, the session counters, the search's memory
// use, the banner of the session being searched and the mini grid of the
// groups' week. It is the host of the generator: the run executes on the
// window thread and the window processes its events whenever the search
// pumps, so the buttons and the one-second timer act within a fraction of a
// second.
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "generation/anfitrion.h"
#include "generation/generador.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vardes {
class TDataMod;
}

namespace vardes::ui {

class Dialogos;
class CuadritosGenerar;

// What the window asks of the program around it; a missing service does
// nothing (the backup is then written directly).
struct ServiciosFormGenerar {
  // Writes the end-of-run backup; false with the reason.
  std::function<bool(const std::filesystem::path&, std::string*)> GuardarRespaldo;
  // Saves the data set under its own name; false when it was not saved.
  std::function<bool()> GuardarDatos;
  std::function<void()> ActualizarTitulo;
  std::function<void()> AbrirMarcoDatos;
  // The current solution window shows the model again (the window closed).
  std::function<void()> RefrescarSolucion;
};

class TFormGenerar : public QDialog, public AnfitrionGeneracion {
  Q_OBJECT

 public:
  // The window over the model `m`; `dialogos` asks the user; `tablas` (may be
  // null) takes the incidents; `filas` are the groups of the mini grid in the
  // groups table's order. The generator is made with `servicios`; the run
  // parameters and weights are the caller's (copied in and read back).
  TFormGenerar(QWidget* padre, Modelo& m, Dialogos& dialogos, TDataMod* tablas, ServiciosNucleo servicios,
               std::vector<int32_t> filas);
  ~TFormGenerar() override;

  // The change dialog over the advanced search's alternatives: 2 cancel, 3
  // stop, otherwise -k for alternative k. Unset: the best one is taken.
  static std::function<int(QWidget* padre, const Generador&)> DialogoCambios;

  Generador& Gen() { return *gen_; }
  ServiciosFormGenerar Servicios;

  // The groups the mini grid shows (their slots; at most 1000).
  const std::vector<int32_t>& FilasVista() const { return filasVista_; }

  // The window's part of the creation, after the generator's own (which the
  // generation entry makes): the controls show the run parameters, the timer
  // and the clocks start, the mini grid takes its place.
  void FormCreate();
  // The window's controls show the generator's window state (after the
  // program changed it: a preset applied, parameters read back).
  void MostrarControles();

  // The buttons' handlers, also for tests.
  void BGenerarClick();
  void BPararClick();
  void BSigSesClick();
  void BSalirClick();
  void BConfGenAvClick();
  void CBGenAvanzadaClick();
  // Whether a walk or the wait before an automatic resume is in progress.
  bool EnMarcha() const { return ejecutando_ > 0; }
  // Whether the run's clock is counting (it stands still while a box waits).
  bool RelojEnMarcha() const { return desdeRun_ >= 0; }

  // The mini grid's geometry: columns, rows, and the grid's rectangle within
  // its 210 x 141 box.
  QRect RectCuadritos() const;
  int ColumnasCuadritos() const;

  // --- AnfitrionGeneracion ---
  double Ahora() override;
  void Bombear(Generador&) override;
  bool Esperar(Generador&, double segundos) override;
  void Progreso(const ProgresoSesion&) override;
  void Banner(const std::string& utf8) override;
  void Niveles(const NivelesBusqueda&) override;
  void Combinaciones(int encontradas) override;
  void Botones(const EstadoBotones&) override;
  void Refrescar() override;
  void Sonar(SonidoGeneracion) override;
  void Mensaje(const std::string& titulo, const std::string& texto, IconoGeneracion) override;
  vardes::Respuesta Preguntar(const char* clave, const std::string& titulo, const std::string& texto, BotonesPregunta b,
                              IconoGeneracion) override;
  int ElegirAlternativa(const Generador&) override;
  void Incidencia(int nasig, const std::string& texto) override;
  void ReposicionFallida(int sesion, const std::string& texto) override;
  void NoColocada(int sesion) override;
  bool GuardarRespaldo(const std::filesystem::path& ruta, std::string* error) override;
  bool GuardarDatos() override;
  void ActualizarTitulo() override;
  void AbrirMarcoDatos() override;
  void Cerrar() override;
  std::string Traducir(const char* clave, const char* defecto) override;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;
  // Closing asked by the user: true when the window may close now.
  bool IntentarCerrar();
  // A run changed the timetable and has not ended.
  bool SinTerminar() const;
  // "Poner desplazadas" before its run: the blocks the hand change displaced,
  // still off the timetable.
  std::vector<int> DesplazadasSinColocar() const;

 private:
  void CrearComponentes();
  void Timer1Timer();
  void MostrarRelojes();
  void MostrarMemoria();
  // Shows what the run reported since the last look (the run reports far
  // more often than a window can be drawn).
  void MostrarEstado();
  void CargarArbol();
  void MostrarMarcas();
  void TreeCondicionesItemChanged(QTreeWidgetItem* item);
  void MostrarConfGen();
  void MoverConfGen(int registro);
  void FormClose();
  // Each unplaced session whose search failed becomes an incident of its
  // line, with the reason the run recorded.
  void AnotarNoColocadas();
  QString T(const char* clave, const char* defecto);

  Modelo& m_;
  Dialogos& dialogos_;
  TDataMod* tablas_;
  std::unique_ptr<Generador> gen_;
  std::vector<int32_t> filasVista_;
  QElapsedTimer reloj_;
  qint64 ultimoBombeo_ = -1000;
  // The run's clock (Ahora): it runs only while a run works, from
  // "&Generar" to the walk's return, and stands still while a box waits for
  // the user, so "Tiempo total" counts the run.
  class PausaReloj;
  void ArrancarReloj();
  void PararReloj();
  qint64 nsRun_ = 0;      // nanoseconds counted before the current stretch
  qint64 desdeRun_ = -1;  // reloj_ at the start of the current stretch; -1 stopped
  int pausas_ = 0;
  int ejecutando_ = 0;
  bool esperando_ = false;
  bool reanudarYa_ = false;
  bool cerrarAlTerminar_ = false;
  bool cerrada_ = false;
  bool mostrando_ = false;
  bool arbolAvanzado_ = false;
  bool arbolCargado_ = false;
  struct {
    ProgresoSesion p{0, -1, 0};
    NivelesBusqueda n;
    QString textoBanner;
    int c = 0;
    bool progreso = false, banner = false, niveles = false, combinaciones = false;
  } pendiente_;

 public:
  // Components with the names of the window definition.
  QPushButton* BGenerar = nullptr;
  QPushButton* BSalir = nullptr;
  QPushButton* BParar = nullptr;
  QPushButton* BSigSes = nullptr;
  QTreeWidget* TreeCondiciones = nullptr;
  QSlider* TrackBarPotencia = nullptr;
  QSpinBox* EdTiempoMaxSesion = nullptr;
  QSpinBox* EdTiempoParada = nullptr;
  QCheckBox* CBGenAvanzada = nullptr;
  QPushButton* BConfGenAv = nullptr;
  QLineEdit* wwDBEditConfGen = nullptr;
  QWidget* wwDBNavigatorConfGen = nullptr;
  QLabel* LCombEncontradas = nullptr;
  QLabel *labTotSes = nullptr, *labActSes = nullptr, *labColSes = nullptr, *labSinColSes = nullptr,
         *labMemDisp = nullptr, *labCombEncontradas = nullptr;
  QLabel *labPond = nullptr, *labAlter = nullptr, *labContig = nullptr, *labPrefer = nullptr, *labProhib = nullptr,
         *labPot = nullptr;
  QLabel* labTextoGen = nullptr;
  // Under the banner: why the session of a failure banner found no place.
  QLabel* labMotivo = nullptr;
  // Under it, while a run that changed the timetable stands paused or
  // stopped before its end: that it is not finished, and how many sessions
  // stay unplaced.
  QLabel* labPausa = nullptr;
  QLabel* OvcClockTotal = nullptr;
  QLabel* OvcClockSesion = nullptr;
  QTimer* Timer1 = nullptr;
  CuadritosGenerar* DGCuadritos = nullptr;
};

}  // namespace vardes::ui
