#pragma once
// The print command of the timetable views and the subject timetable as the
// user meets them: the print selection dialog, then the timetables in the print
// preview (from which they are printed or exported); and the dialog that picks
// a subject and previews its week timetable.
#include <QDialog>
#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "core/configuracion.h"
#include "core/modelo.h"
#include "solution/filas.h"

class QComboBox;

namespace vardes::ui {

class Dialogos;

// What a timetable print needs of the program.
struct ContextoImpresion {
  Modelo* M = nullptr;
  Configuracion* Cfg = nullptr;
  std::string NombreCentro;                // UTF-8
  std::vector<std::string> Departamentos;  // Windows-1252, for the department choice
};

// The print command of a timetable view (1 one teacher ... 6 all rooms):
// `filas` the rows of the view's entity table in their order, `abrevActual`
// the current entity (one-entity views). The colour choice of the dialog holds
// for this run only. False when the dialog was cancelled or nothing printed.
bool ImprimirHorarios(QWidget* padre, Dialogos& dialogos, const ContextoImpresion& c, int vista,
                      const std::vector<FilaEntidad>& filas, const std::string& abrevActual);

// "Imprimir horario de asignatura": a subject chosen by abbreviation; OK
// writes horarioasig.dbf in the program folder and previews the timetable.
class TFormSelecAsig : public QDialog {
  Q_OBJECT
 public:
  TFormSelecAsig(QWidget* padre, Dialogos& dialogos, const ContextoImpresion& c,
                 const std::filesystem::path& carpetaPrograma);
  QComboBox* wwDBLookupComboDlgNomAsg = nullptr;
  void BOKClick();

 private:
  Dialogos& dialogos_;
  ContextoImpresion c_;
  std::filesystem::path carpeta_;
};

}  // namespace vardes::ui
