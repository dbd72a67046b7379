#pragma once
// "Control de Plantilla Horaria": the school's class-hour template, checked
// and corrected by the user before the timetable file is written.
#include <QDialog>
#include <filesystem>

namespace vardes::transfer::ui {
class ModeloTabla;
class Rejilla;
}  // namespace vardes::transfer::ui

namespace vardes::transfer::xade::ui {

class TControlPlantilla : public QDialog {
  Q_OBJECT
 public:
  TControlPlantilla(const std::filesystem::path& plantilla, QWidget* padre = nullptr);

 private:
  transfer::ui::ModeloTabla* modelo_;
  transfer::ui::Rejilla* PlantiHorDBGrid;
};

}  // namespace vardes::transfer::xade::ui
