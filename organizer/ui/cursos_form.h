#pragma once
// Step 2 of the wizard: the courses. Closing the window makes its current row the
// current course every later step works on.
#include "organizer/ui/ventana_paso.h"

namespace vardes::grupos::ui {

class TCursosForm : public VentanaPaso {
  Q_OBJECT

 public:
  explicit TCursosForm(ControlGrupos& control);
  void Cerrar() override;
  void FilaRecuperada(dbf::Table& t) override;
  RejillaGrupos* Rejilla() { return rejilla_; }

 protected:
  void FormActivate() override;

 private:
  void PonerTitulo(const std::string& tnc);

  dbf::Table& cursos_;
  RejillaGrupos* rejilla_;
};

// "G1".."G30" under a common heading: the capacities of the groups of a course.
void AnadirColumnasCapacidad(std::vector<ColumnaRejilla>& columnas);
// The help text below a grid, with the closing line every window shares.
QWidget* TextoAyuda(QWidget* padre, const QStringList& lineas);

}  // namespace vardes::grupos::ui
