#pragma once
// The find and replace dialog of the data-entry frame: searches the selected
// column of the active grid row by row, forward or backward, and overwrites
// that column in the current row or in every match of the column. It floats
// on top of the main window and lives between uses (closing only hides it);
// its messages come up over it.
#include <QDialog>
#include <QString>
#include <any>
#include <vector>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace vardes::ui {

class VentanaPrincipal;

// What the dialog works on: the data-entry frame's active table and grid.
// Moving past the last row sets Fin (the cursor stays on the last row), moving
// before the first sets Principio, as table cursors do.
class TablaBusqueda {
 public:
  virtual ~TablaBusqueda() = default;
  // The field name of the grid's selected column.
  virtual QString CampoSeleccionado() = 0;
  // The grid selects the column of this field (letter case ignored); a
  // field it does not show leaves the selection as it is.
  virtual void SeleccionarCampo(const QString& campo) = 0;
  virtual void Primero() = 0;
  virtual void Siguiente() = 0;
  virtual void Anterior() = 0;
  virtual bool Fin() = 0;
  virtual bool Principio() = 0;
  // The grid stops (and starts again) following the table's moves.
  virtual void DesactivarControles() = 0;
  virtual void ActivarControles() = 0;
  virtual QString Texto(const QString& campo) = 0;
  // Puts the current row into editing and sets a field; the row is posted
  // by the table's own rules when it moves on. Returns why the text was
  // refused (the row then keeps its own), or nothing when it was taken.
  virtual QString PonerTexto(const QString& campo, const QString& texto) = 0;
  // The current row, and the way back to it after a walk over the table.
  virtual std::any Marca() = 0;
  virtual void IrAMarca(const std::any& marca) = 0;
};

class TFormBuscar : public QDialog {
  Q_OBJECT
 public:
  TFormBuscar(VentanaPrincipal& principal, TablaBusqueda& tabla);

  // One search step: 1 when a matching row was found (it is then the
  // current row), 0 when the search ran off the end of the table.
  int BuscarSiguiente();
  // 1 when the field text matches the searched text under the options.
  int CoincideTexto(const QString& campo, const QString& buscado) const;
  // The rows "Reemplazar todo" overwrites: every row of the table whose
  // field of the selected column matches, in the table's order; the current
  // row stays where it is.
  std::vector<std::any> Coincidencias();

 public slots:
  void BBuscaClick();
  void BReemplazarClick();
  void ReemplazaTodo0Click();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  VentanaPrincipal& principal_;
  TablaBusqueda& tabla_;
  QLineEdit* TextoBuscar;
  QLineEdit* TextoReemplazar;
  QRadioButton* adelante_;
  QRadioButton* atras_;
  QCheckBox* CBPalabraCompleta;
  QCheckBox* CBMayoMin;
};

}  // namespace vardes::ui
