#pragma once
// The launcher window: starts the timetable generator or the group organizer
// in the user's working folder, and offers and downloads an update when the
// version service publishes a newer version.
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include <thread>

#include "launcher/ajustes.h"
#include "launcher/comprobacion.h"
#include "launcher/descarga.h"
#include "launcher/ui/avisos.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace vardes::lanzador {

struct OpcionesLanzador {
  // The working folder: settings file, vi.txt and the downloaded installer live
  // here, and the programs are started here.
  std::filesystem::path carpeta;
  Avisos* avisos = nullptr;        // null: Qt's message boxes
  std::function<int()> numeroEco;  // null: NumeroEco
};

class TFormVInter : public QWidget {
  Q_OBJECT

 public:
  // Builds the window and starts the online check in the background: the
  // window shows and its buttons work while the version service is asked.
  explicit TFormVInter(OpcionesLanzador opciones, QWidget* parent = nullptr);
  ~TFormVInter() override;

  void BHorariosClick();
  void BGruposClick();
  void BSalirClick();
  void BActualizaClick();
  // Progress of the download: moves the bar when the size is known.
  void IdFTP1Work(long long recibidos);

  const QString& NombreActualizacion() const { return nombreActualizacion_; }
  // Whether the online check is still waiting for the version service.
  bool Comprobando() const { return comprobacion_.joinable(); }
  long long TamanoActualizacion() const { return tamanoActualizacion_; }

  // Wait between starting a program and closing the launcher.
  static constexpr int kEsperaCierreMs = 2000;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void CrearComponentes();
  void ComprobacionEnLinea();
  // The check's outcome, shown once it arrives (in the window's thread).
  void MostrarComprobacion(const Comprobacion& c);
  // Ends a check still waiting and releases the version service's connection.
  void TerminarComprobacion();
  // Starts a program of the suite by its command name, minimising the launcher
  // and closing it after the wait; a program that cannot start is reported.
  void Lanzar(const char* programa);
  void ActivarBotones(bool activos);
  void AcabarDescarga();
  void Avisar(const QString& texto);

  OpcionesLanzador opciones_;
  AvisosQt avisosQt_;
  Ajustes ajustes_;
  std::unique_ptr<SesionWeb> sesion_;  // the version service's connection, kept until closing
  std::thread comprobacion_;           // the online check, while it runs
  Esperado esperado_;                  // what the version page published of the installer

  QPushButton* BHorarios = nullptr;
  QPushButton* BGrupos = nullptr;
  QPushButton* BSalir = nullptr;
  QLabel* LActualiza = nullptr;
  QPushButton* BActualiza = nullptr;
  QProgressBar* ProgressBar1 = nullptr;

  QString nombreActualizacion_;
  long long tamanoActualizacion_ = 0;
  bool descargando_ = false;
  bool cancelarDescarga_ = false;  // set by closing the window during a download
  bool cerrarTrasDescarga_ = false;
};

}  // namespace vardes::lanzador
