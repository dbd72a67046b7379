#pragma once
// The solution commands of the main window: the shared solution state, the
// maker of the frames, the solution tool buttons and menu items that act on
// the current frame, and the frames following the data frame's teacher,
// group or room.
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/dialogos.h"
#include "shell/ordenes.h"

class QWidget;

namespace vardes {
struct Configuracion;
struct Modelo;
struct Preparacion;
class TDataMod;
}  // namespace vardes

namespace vardes::ui {

class EstadoSoluciones;
class OrdenesGeneracion;

// What the solution commands ask of the main window.
class VentanaSoluciones {
 public:
  virtual ~VentanaSoluciones() = default;
  // The window the frames' dialogs sit on.
  virtual QWidget* Ventana() = 0;
  virtual Dialogos& Preguntas() = 0;
  virtual Modelo& Datos() = 0;
  virtual Configuracion& Config() = 0;
  virtual TDataMod* DataMod() = 0;
  virtual vardes::Preparacion& PreparacionClaves() = 0;
  // The current data set's file (empty before any).
  virtual std::string ArchivoDatos() = 0;
  // The data-entry frame (null while closed).
  virtual QWidget* MarcoDatos() = 0;
  // The current solution frame, the frames' slots (null where none is open)
  // and a new frame.
  virtual QPointer<QWidget>& MarcoSoluc() = 0;
  virtual std::vector<QWidget*> MarcosSoluc() = 0;
  virtual void AbrirMarcoSoluc() = 0;
  virtual void ActualizarTitulo() = 0;
  // The status line's first panel, and the edited session's panel.
  virtual void TextoEstado(const QString& texto) = 0;
  virtual void LineaSesion(const QString& texto) = 0;
  // "Salvar estado actual".
  virtual void SalvarEstado() = 0;
  // The tool-bar panels, the "Sincro" box and the menu bars.
  virtual QWidget& Parte(Pieza p) = 0;
  // The information panel, shown `ancho` wide (hidden with none), its kept
  // width and the width the data side leaves it.
  virtual QWidget& PanelInfo() = 0;
  virtual void MostrarPanelInfo(int ancho) = 0;
  virtual int AnchoPanelInfo() = 0;
  virtual int AnchoLibreInfo() = 0;
};

class OrdenesSoluciones : public QObject {
 public:
  // Connects the solution commands of `registro`; the frames' generation
  // requests go to `generacion`.
  OrdenesSoluciones(RegistroOrdenes& registro, VentanaSoluciones& ventana, OrdenesGeneracion& generacion);
  ~OrdenesSoluciones() override;

  // A new solution frame on the shared state.
  QWidget* NuevoMarco();
  // The current frame's single-entity page follows the data frame's row.
  void Sincronizar();
  // The sessions were built again on the data side (their numbers changed):
  // the frames, the inspector and the search caches start from them.
  void SesionesRehechas();

 private:
  RegistroOrdenes& ordenes_;
  VentanaSoluciones& v_;
  OrdenesGeneracion& generacion_;
  // Shared with the run window's change dialog, which outlives no window.
  std::shared_ptr<EstadoSoluciones> estado_;
};

}  // namespace vardes::ui
