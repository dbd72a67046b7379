#pragma once
// The generation commands of the main window: the generation entry (the run
// window, then the solution window and the incidents dialog), the Generate
// menu's items, the system reorganisation and the generation wizard.
#include <QObject>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ui/dialogos.h"
#include "generation/parametros.h"
#include "shell/estado_generacion.h"
#include "shell/ordenes.h"

class QWidget;

namespace vardes {
class ComprobacionDatos;
struct Configuracion;
struct Modelo;
struct Preparacion;
class SesionArchivos;
class TDataMod;
}  // namespace vardes

namespace vardes::ui {

class Preparador;

// What the generation commands ask of the main window.
class VentanaGeneracion {
 public:
  virtual ~VentanaGeneracion() = default;
  // The window the run window and the dialogs sit on.
  virtual QWidget* Ventana() = 0;
  virtual Dialogos& Preguntas() = 0;
  virtual Modelo& Datos() = 0;
  virtual Configuracion& Config() = 0;
  virtual const std::filesystem::path& CarpetaPrograma() = 0;
  // The data module (null before it exists) and the file commands.
  virtual TDataMod* DataMod() = 0;
  virtual SesionArchivos& Sesion() = 0;
  // The preparation steps and the state key assignment keeps.
  virtual Preparador& Preparacion() = 0;
  virtual vardes::Preparacion& PreparacionClaves() = 0;
  // The data-entry frame (null while closed), its checks (opening it when
  // there is none) and its error pane brought up to date.
  virtual QWidget* MarcoDatos() = 0;
  virtual ComprobacionDatos* ComprobacionMarco() = 0;
  virtual void MostrarErroresMarco() = 0;
  virtual void AbrirMarcoDatos() = 0;
  // The solution frames' slots (null where none is open), and a new frame.
  virtual std::vector<QWidget*> MarcosSoluc() = 0;
  virtual void AbrirMarcoSoluc() = 0;
  virtual void ActualizarTitulo() = 0;
  virtual void AbrirAyuda(const QString& pagina) = 0;
  // Commands in progress (no backup meanwhile), and the wizard's flag.
  virtual int& Ocupado() = 0;
  virtual int& DesdeAsistente() = 0;
};

class OrdenesGeneracion : public QObject {
 public:
  // Connects the generation commands of `registro`.
  OrdenesGeneracion(RegistroOrdenes& registro, VentanaGeneracion& ventana);
  ~OrdenesGeneracion() override;

  // The generation entry: a request of mode `modo` ("PonerTodas", ...) in
  // the run window, then the solution window and the incidents dialog.
  // `desplazadas` are the blocks the last manual change displaced, which
  // the mode "PonerDesplazadas" places (-1 ends the list).
  void Ejecutar(const std::string& modo, const std::vector<int32_t>& desplazadas = {});
  // The generation wizard, opened on the first choice `inicio` sets (the
  // solution lists' items choose the current session).
  void Asistente(InicioAsistente inicio);
  // The generation items on the solution side, and after a run: all of
  // them, but only the wizard and the full run while no session is placed.
  void Habilitar();

 private:
  RegistroOrdenes& ordenes_;
  VentanaGeneracion& v_;
  EstadoGeneracion estado_;
};

}  // namespace vardes::ui
