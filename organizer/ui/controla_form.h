#pragma once
// The organizer's main window: a strip of five buttons kept on top at the top
// left of the screen that leads through the wizard's steps and to the side
// windows, and the owner of the state every other window reads (folders, step,
// current course), of the row commands and of "Salvar datos como". It opens
// every other window of the organizer; they see it as ControlGrupos.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "organizer/ui/control_grupos.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTextEdit;

namespace vardes::grupos::ui {

class VentanaPaso;

class TControlaForm : public ControlGrupos {
  Q_OBJECT

 public:
  struct Opciones {
    std::filesystem::path CarpetaPrograma;     // empty: the program folder (the current folder at start)
    std::filesystem::path CarpetaIntercambio;  // empty: the suite's exchange folder
    std::shared_ptr<DialogosGrupos> Dialogos;  // null: Qt's own
  };
  explicit TControlaForm(Opciones opciones = {});
  ~TControlaForm() override;

  EstadoGrupos& Estado() override { return estado_; }
  OrdenesFila& Ordenes() override { return ordenes_; }
  DialogosGrupos& Dialogos() override { return *dialogos_; }
  const std::filesystem::path& CarpetaIntercambio() const override { return intercambio_; }
  QMenu* MenuFilas() override { return popupMenu1_; }
  // The window of the current step (none for the modal steps and the introduction).
  VentanaPaso* VentanaActual() { return ventana_; }

  // A step's window is made by its factory (the types window of step 5 is
  // registered this way). A step without one shows only the strip.
  using FabricaVentana = std::function<VentanaPaso*(TControlaForm&)>;
  void RegistrarVentana(int paso, FabricaVentana fabrica);

  // Navigation.
  void BSiguienteClick();
  void BAnteriorClick();
  void IrA(int paso);  // the entries of the "Ir a ..." menu
  void CerrarPaso();
  void AbrirPaso();
  bool HayCarpetaDatos();
  bool HayCurso();

  void CambiarCarpeta(const std::filesystem::path& carpeta) override;
  void AbrirCarpetaNueva(const std::filesystem::path& carpeta) override;
  void Salvardatoscomo1Click();
  void EntrarRejilla(RejillaGrupos* rejilla) override;
  void InsertaClick();
  void SuprimeClick();
  void RecuperaClick();
  // "MEMORIA INSUFICIENTE " and where it happened.
  void MemInsuf(const QString& donde);

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void CrearComponentes();
  void CrearMenus();
  void MostrarIntroduccion(bool mostrar);
  // Shows the message of a failed guard and goes to where navigation ends.
  void Navegar(Destino destino);
  void AbrirDatos();
  void AbrirExportar();
  void AbrirListados();
  void AbrirAyuda();
  // Runs a row command on the grid table, then shows the step's tables again.
  void OrdenFila(const std::function<void(dbf::Table&)>& orden);

  Opciones opciones_;
  EstadoGrupos estado_;
  OrdenesFila ordenes_;
  std::shared_ptr<DialogosGrupos> dialogos_;
  std::filesystem::path intercambio_;
  std::map<int, FabricaVentana> fabricas_;
  VentanaPaso* ventana_ = nullptr;
  RejillaGrupos* rejilla_ = nullptr;

  QLabel* labVardewin_ = nullptr;
  QLabel* labVersion_ = nullptr;
  QTextEdit* richEdit1_ = nullptr;
  QPushButton* botones_[5] = {};
  QMenu* popupMenuControla_ = nullptr;
  QMenu* popupMenu1_ = nullptr;
  QAction* recupera_ = nullptr;
};

}  // namespace vardes::grupos::ui
