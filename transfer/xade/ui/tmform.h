#pragma once
// The XADE tool's main window: the folder of the CSV files, the two
// directions, and the panels of the exportar steps (convocatoria, levels).
#include <filesystem>
#include <memory>

#include "transfer/common/ui/ventana_herramienta.h"
#include "transfer/xade/xade.h"

class QComboBox;
class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

namespace vardes::transfer::ui {
class ModeloTabla;
class Rejilla;
}  // namespace vardes::transfer::ui

namespace vardes::transfer::xade::ui {

class InterlocutorVentanas;

class TMForm : public transfer::ui::VentanaHerramienta {
  Q_OBJECT
 public:
  TMForm(const LineaOrdenes& linea, transfer::ui::Dialogos& dialogos, QWidget* padre = nullptr);
  ~TMForm() override;

  void Mostrar();
  // The folder of the CSV files: the folder list's current folder.
  std::filesystem::path CarpetaElegida() const;
  void ElegirCarpeta(const QString& carpeta);

  void BExportarClick();
  void BImportarClick();
  void BitBtn1Click();   // "Continuar"
  void FinalRecogida();  // "Aceptar"
  void Button2Click();   // "Volver a los Datos"

 private:
  QWidget* CrearPanelCarpeta();
  QWidget* CrearPanelConvocatoria();
  QWidget* CrearPanelNiveles();
  void DatosNivel();
  // The panels of the two directions; started by the generator, only the
  // direction it asked for is ever shown.
  void MostrarDirecciones(bool si);
  // The exportar run refused at its first or second step.
  void Rehusada(Resultado r);

  std::unique_ptr<InterlocutorVentanas> io_;
  std::unique_ptr<ExportacionXade> exportacion_;
  bool nivelesIncompletos_ = false;

  QWidget *Draw3D2, *Draw3D3, *PanelCarpeta, *PanelConvocatoria, *PanelNiveles;
  QPushButton *BitBtn1, *BAceptar, *Button2;
  QLabel *LRutaActual, *LAviso;
  QComboBox* Unidades;
  QTreeView* Directorios;
  QFileSystemModel* carpetas_;
  QWidget* huecoConvocatorias_;
  QWidget* huecoNiveles_;
  transfer::ui::Rejilla* rejillaConvocatorias_ = nullptr;
  transfer::ui::Rejilla* wwDBGridNIVIMP = nullptr;
};

}  // namespace vardes::transfer::xade::ui
