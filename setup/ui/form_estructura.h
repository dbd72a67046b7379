#pragma once
// "Modificar la estructura del horario": inserts or deletes one hour of every
// day or one whole day of the week grid of the open data set. Each action
// button performs its operation on the number chosen beside it and closes the
// dialog with OK; "Cancelar" changes nothing.
#include <QDialog>
#include <string>
#include <vector>

#include "core/configuracion.h"
#include "core/ui/dialogos.h"
#include "setup/estructura.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace vardes::ui {

class TFormModifEstructHorario : public QDialog {
  Q_OBJECT

 public:
  // `c`, when given, holds the hour labels and day names that follow the edit.
  TFormModifEstructHorario(Modelo& m, Preparacion& p, QWidget* padre = nullptr, Configuracion* c = nullptr);

  void BInsertarHoraClick();
  void BEliminarHoraClick();
  void BInsertarDiaClick();
  void BEliminarDiaClick();

  // What the operation did (after an OK).
  const setup::ResultadoEstructura& Resultado() const { return resultado_; }
  // Asks before an hour is inserted between the hours of placed blocks of
  // several hours, and before an hour or a day is deleted from under placed
  // classes, free cell texts or preference clauses, naming them (unset: the
  // edit goes on without asking). What the edit took out is named afterwards.
  Dialogos* Preguntas = nullptr;

 private:
  using Operacion = setup::ResultadoEstructura (*)(Modelo&, Preparacion&, TrabajoNumeracion&, int, Configuracion*);
  void Ejecutar(Operacion op, QComboBox* combo);
  // The blocks the hour inserted would split are named and the user asked:
  // true to go on.
  bool SeguirConPartidos();
  // After an hour is inserted: names what the pieces of the split classes
  // break (unset Preguntas: nothing is shown).
  void AvisarPartidos(const std::vector<setup::BloquePartido>& partidos);
  // What deleting takes out is named and the user asked: true to go on.
  bool SeguirEliminando(const setup::PlanEliminar& plan);
  // A day as the timetables name it (UTF-8).
  std::string NombreDia(int d) const;

  Modelo& m_;
  Preparacion& p_;
  Configuracion* c_;
  TrabajoNumeracion t_;
  setup::ResultadoEstructura resultado_;
  QComboBox *CBHora = nullptr, *CBDia = nullptr;
};

// What an edit took out, after it: the lines whose sessions were freed and
// the preference clauses taken out, each in a list of its own that scrolls,
// in a dialog that fits the screen.
class TFormQuitadoEstructura : public QDialog {
  Q_OBJECT

 public:
  TFormQuitadoEstructura(const std::vector<std::string>& liberadas, const std::vector<std::string>& clausulas,
                         QWidget* padre = nullptr);
};

// What the general parameters dialog does with the structure dialog: shows it
// modally, and after an OK sets the hour range of the six cell layouts to the
// hours 1 to Horas and tells what the edit took out. True after OK.
bool EjecutarModifEstructHorario(QWidget* padre, Modelo& m, Preparacion& p, Configuracion& c, Dialogos& d);

}  // namespace vardes::ui
