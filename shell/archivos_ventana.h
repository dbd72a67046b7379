#pragma once
// The file commands of the main window: new and open data sets (also the
// recent ones), save, save as, a new solution, and the kept states.
#include <QObject>
#include <QString>

#include "core/ui/dialogos.h"
#include "shell/ordenes.h"

class QAction;
class QWidget;

namespace vardes {
class ComprobacionDatos;
struct Modelo;
class SesionArchivos;
class TDataMod;
}  // namespace vardes

namespace vardes::ui {

class Preparador;

// A command in progress: the backup waits until it ends.
class Ocupado {
 public:
  explicit Ocupado(int& n) : n_(n) { ++n_; }
  ~Ocupado() { --n_; }
  Ocupado(const Ocupado&) = delete;
  Ocupado& operator=(const Ocupado&) = delete;

 private:
  int& n_;
};

// What the file commands ask of the main window.
class VentanaArchivos {
 public:
  virtual ~VentanaArchivos() = default;
  // The window the dialogs sit on.
  virtual QWidget* Ventana() = 0;
  virtual Dialogos& Preguntas() = 0;
  virtual Modelo& Datos() = 0;
  virtual SesionArchivos& Sesion() = 0;
  virtual Preparador& Preparacion() = 0;
  // Commands in progress (no backup meanwhile).
  virtual int& Ocupado() = 0;
  // A message box under the title "Advertencia".
  virtual Respuesta Advertencia(const QString& texto, Botones botones, Icono icono) = 0;
  virtual void ActualizarTitulo() = 0;
  virtual void CerrarVentanasSolucion() = 0;
  // The data-entry frame's checks (opening it when there is none) and its
  // error pane brought up to date.
  virtual ComprobacionDatos* ComprobacionMarco() = 0;
  virtual void MostrarErroresMarco() = 0;
  virtual void AbrirMarcoDatos() = 0;
  virtual void AbrirMarcoSoluc() = 0;
  // The working tables (null before they are made).
  virtual TDataMod* DataMod() = 0;
};

class OrdenesArchivos : public QObject {
 public:
  // Connects the file commands of `registro`.
  OrdenesArchivos(RegistroOrdenes& registro, VentanaArchivos& ventana);
  ~OrdenesArchivos() override;

  void Nuevo();
  void Abrir();
  // The recent data set the history item `item` holds.
  void AbrirReciente(const QAction& item);
  void Guardar();
  void GuardarComo();
  void NuevaSolucion();
  void SalvarEstado();
  void RecuperarEstados();

 private:
  VentanaArchivos& v_;
};

}  // namespace vardes::ui
