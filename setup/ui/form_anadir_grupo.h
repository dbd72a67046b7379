#pragma once
// "Añadir grupo": a group and its subject lines from the current curriculum
// template. The level/course, turn and letter propose the abbreviation; the
// common subjects fill the group's lines on the right and the optional ones
// the list on the left, with arrows to move them; "3 - Crear grupo" writes the
// group. Picking a group under "Grupos creados" loads its lines instead.
#include <QDialog>
#include <memory>
#include <string>

#include "core/ui/dialogos.h"
#include "entry/ui/ficha_registro.h"
#include "setup/grupo_plantilla.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace vardes::ui {

class RejillaTabla;

class TFormAnadirGrupo : public QDialog {
  Q_OBJECT

 public:
  // `plantillaActual`: the saved current template (UTF-8).
  TFormAnadirGrupo(TDataMod& dm, const Modelo& m, const std::string& plantillaActual, Dialogos& dialogos,
                   QWidget* padre = nullptr);
  ~TFormAnadirGrupo() override;

  void wwDBLookupComboNivCurChange();
  void EdGrupoChange();
  void EdAbrevChange();
  void SBDerClick();
  void SBDerTodoClick();
  void SBIzqClick();
  void SIzqTodoClick();
  void BCrearGrupoClick();
  void wwDBGridGruposRowChanged();
  void BBorrarGrupoClick();
  // The navigator of the group's lines (the work table): moves, insert, delete.
  void NavegadorAsigGrupClick(AccionNavegador a);

  setup::GrupoDesdePlantilla& Logica() { return *logica_; }

 private:
  void MostrarListas();
  std::string NivCurActual() const;

  TDataMod& dm_;
  Dialogos& dialogos_;
  std::unique_ptr<setup::GrupoDesdePlantilla> logica_;
  std::vector<setup::GrupoDesdePlantilla::NivelCurso> cursos_;
  bool cargando_ = false;
  QComboBox *cbPlantillas = nullptr, *wwDBLookupComboNivCur = nullptr;
  QLabel* lnivelcur = nullptr;
  QLineEdit *EdTurno = nullptr, *EdGrupo = nullptr, *EdAbrev = nullptr;
  QTableWidget* SGOptativas = nullptr;
  RejillaTabla* DBGridAsigGrup = nullptr;
  QTableWidget* wwDBGridGrupos = nullptr;
};

}  // namespace vardes::ui
