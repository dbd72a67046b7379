#pragma once
// The language change dialog: switch the program to another language file of
// the program folder, and edit the texts of the current one section by section.
#include <QDialog>
#include <string>

class QComboBox;
class QLabel;
class QTableWidget;

namespace vardes::ui {

class VentanaPrincipal;

class TFormCambioIdioma2 : public QDialog {
  Q_OBJECT
 public:
  // `seccionActual` is the section whose texts the editor shows, empty until
  // one is picked; the caller keeps it from one opening to the next.
  TFormCambioIdioma2(VentanaPrincipal& principal, std::string& seccionActual);

  // Writes the grid into the current section of the language file and
  // translates the open windows again.
  void AplicarTextos();

 public slots:
  void ComboBoxSeccionesChange();
  void ComboBoxIdiomasChange();
  void BRecuperarClick();
  void BSalirClick();

 private:
  void FormCreate();
  void LlenarSecciones();
  void TitularColumnas();

  VentanaPrincipal& principal_;
  std::string& SeccionActual;
  QLabel* labIdioma;
  QComboBox* ComboBoxIdiomas;
  QComboBox* ComboBoxSecciones;
  QTableWidget* ValueListEditor1;
};

}  // namespace vardes::ui
