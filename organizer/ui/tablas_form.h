#pragma once
// The side windows of the tables not bound to one course: subject names,
// teachers and rooms (renumbered by abbreviation when they open) and the groups
// (rebuilt from the types placed in groups every time, not edited).
#include "organizer/ui/ventana_paso.h"

namespace vardes::grupos::ui {

class TFormaTabla : public VentanaPaso {
  Q_OBJECT

 public:
  struct Forma {
    const char* Clase;  // TNomAsgForm
    const char* Titulo;
    int Ancho, Alto;
    const char* Tabla;
    const char* Rejilla;
    std::vector<ColumnaRejilla> Columnas;
    bool Editable = true;
  };
  TFormaTabla(ControlGrupos& control, const Forma& forma);
  // Renumbers the rows by abbreviation when the user changed the table.
  void Cerrar() override;
  RejillaGrupos* Rejilla() { return rejilla_; }

 protected:
  dbf::Table& tabla_;

 private:
  RejillaGrupos* rejilla_;
  bool cambiada_ = false;
};

class TNomAsgForm : public TFormaTabla {
 public:
  explicit TNomAsgForm(ControlGrupos& control);
};

class TProfesForm : public TFormaTabla {
 public:
  explicit TProfesForm(ControlGrupos& control);
};

class TAulasForm : public TFormaTabla {
 public:
  explicit TAulasForm(ControlGrupos& control);
};

class TGrupForm : public TFormaTabla {
 public:
  explicit TGrupForm(ControlGrupos& control);
};

}  // namespace vardes::grupos::ui
