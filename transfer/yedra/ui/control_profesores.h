#pragma once
// "Control de Profesores": the teachers of PROFT, for the user to give each
// one its Yedra employee key and date of taking up the post.
#include <QDialog>
#include <filesystem>

namespace vardes::transfer::ui {
class ModeloTabla;
class Rejilla;
}  // namespace vardes::transfer::ui

namespace vardes::transfer::yedra::ui {

class TControlProfesores : public QDialog {
  Q_OBJECT
 public:
  TControlProfesores(const std::filesystem::path& proft, QWidget* padre = nullptr);
  // True only when the dialog was left with "Salir" and every teacher had
  // both identifiers.
  bool Resultado() const { return resultado_; }

 private:
  void BitBtn1Click();

  transfer::ui::ModeloTabla* modelo_;
  transfer::ui::Rejilla* ProftDBGrid;
  bool resultado_ = false;
};

}  // namespace vardes::transfer::yedra::ui
