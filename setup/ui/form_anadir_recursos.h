#pragma once
// "Añadir profesores" and "Añadir aulas": the existing teachers (rooms) in a
// work copy, blocks of numbered rows appended to it from the panel on the
// left, rows typed one by one in the grid, and "&OK" writing the work copy
// back (refused with a message when a row is wrong: nothing is written then).
#include <QDialog>
#include <memory>

#include "core/ui/dialogos.h"
#include "setup/anadir_recursos.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace vardes::ui {

class RejillaTabla;

class TFormAnadirRecursos : public QDialog {
  Q_OBJECT

 public:
  // tipo: TipoRecurso::Profe ("FormAnadirProfes") or TipoRecurso::Aula ("FormAnadirAulas").
  TFormAnadirRecursos(TDataMod& dm, const Modelo& m, TipoRecurso tipo, Dialogos& dialogos, QWidget* padre = nullptr);
  ~TFormAnadirRecursos() override;

  void BAnadirBloqueClick();
  void wwDBLookupDepartProfChange();
  void BOKClick();

  setup::AnadirRecursos& Logica() { return *logica_; }

 private:
  TDataMod& dm_;
  TipoRecurso tipo_;
  Dialogos& dialogos_;
  std::unique_ptr<setup::AnadirRecursos> logica_;
  QSpinBox* EdNumProf = nullptr;
  QComboBox* wwDBLookupDepartProf = nullptr;
  QLineEdit *EdAbrevEmpieza = nullptr, *EdNombreEmpieza = nullptr, *EdEdificio = nullptr;
  QSpinBox* EdMaxAlumAula = nullptr;
  RejillaTabla* rejilla_ = nullptr;
};

}  // namespace vardes::ui
