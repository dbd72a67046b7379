#pragma once
// Step 4 of the wizard: the subjects of the current course in three grids,
// optional, common and not used, classified again from the students every time
// the window opens; the common ones are completed when it closes.
#include "organizer/asignaturas_curso.h"
#include "organizer/ui/ventana_paso.h"

namespace vardes::grupos::ui {

class TAsigCurForm : public VentanaPaso {
  Q_OBJECT

 public:
  explicit TAsigCurForm(ControlGrupos& control);
  void Cerrar() override;

 protected:
  void FormActivate() override;

 private:
  RejillaGrupos* CrearRejilla(dbf::Table& t, TipoAsignatura tipo, const QString& nombre);
  // A new row of a grid: the course, the next number, the grid's kind.
  void ReglaNuevaFila(dbf::Table& t, TipoAsignatura tipo);

  dbf::Table &opt_, &com_, &noUs_;
  RejillaGrupos *rejillaOpt_, *rejillaCom_, *rejillaNoUs_;
  int ultimoN_ = 0;
  int numeroGrupos_ = 0;
};

}  // namespace vardes::grupos::ui
