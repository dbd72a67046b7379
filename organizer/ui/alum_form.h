#pragma once
// Steps 3 and 6 of the wizard: the students of the current course, with the
// buttons that clear groups and divisions and annul students.
#include "organizer/ui/ventana_paso.h"

class QLineEdit;

namespace vardes::grupos::ui {

class TAlumForm : public VentanaPaso {
  Q_OBJECT

 public:
  explicit TAlumForm(ControlGrupos& control);
  void Cerrar() override;
  void FilaRecuperada(dbf::Table& t) override;

  void BLimpiarGyDClick();
  void BLimpiarAnularClick();
  void BInvertirAnularClick();
  void BAnularClick();
  // Orders the grid by the tag of the clicked column's field, when there is one.
  void DBGridAlumTitleButtonClick(const QString& campo);

 protected:
  void FormActivate() override { Colocar(true); }

 private:
  QWidget* CrearBotones();
  void Boton(const std::function<void(dbf::Table&)>& cambio);

  dbf::Table& alum_;
  RejillaGrupos* rejilla_;
  QLineEdit* edAsig_ = nullptr;
};

}  // namespace vardes::grupos::ui
