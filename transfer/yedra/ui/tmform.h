#pragma once
// The Yedra tool's main window: both directions, or the one the generator
// asked for, run at once inside its wizard.
#include <filesystem>

#include "transfer/common/ui/ventana_herramienta.h"

namespace vardes::transfer::yedra::ui {

class TMForm : public transfer::ui::VentanaHerramienta {
  Q_OBJECT
 public:
  TMForm(const LineaOrdenes& linea, transfer::ui::Dialogos& dialogos, QWidget* padre = nullptr);

  // Shows the window (inside the wizard when the generator started the tool)
  // and runs the direction the verb names.
  void Mostrar();
  const std::filesystem::path& ArchivoXml() const { return archivoXml_; }

  void BExportarClick();
  void BImportarClick();

 private:
  void ElegirArchivo();

  std::filesystem::path archivoXml_;
};

}  // namespace vardes::transfer::yedra::ui
