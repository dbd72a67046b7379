#pragma once
// Step 1 of the wizard: the dialog "Datos", from which a data folder is selected
// (converting one of the older format on request) or a new one is imported from
// the exchange folder; and the list of folders to select from.
#include <QDialog>

class QListWidget;

namespace vardes::grupos::ui {

class ControlGrupos;

class TSelecDatosForm : public QDialog {
  Q_OBJECT

 public:
  explicit TSelecDatosForm(ControlGrupos& control);
  // The highlighted folder's name; empty when none is.
  QString Elegida() const;

 private:
  QListWidget* lista_;
};

class TDatosForm : public QDialog {
  Q_OBJECT

 public:
  explicit TDatosForm(ControlGrupos& control);

  void BSelecClick();
  void BImportarClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  // Opens a selected folder: recognises its format, checks its tables, creates
  // the missing ones or converts an old one. False (no folder open) when refused.
  bool SeleccionarCarpeta(const QString& nombre);
  void PonerTitulo(const std::string& cola);

  ControlGrupos& control_;
};

}  // namespace vardes::grupos::ui
