#pragma once
// The dialog "Parámetros generales": the week grid (days, hours), the cuts of
// the day, the daily limits of new teachers and the seven options.
//
// The dialog edits a copy of the parameters. OK checks the whole input, asks
// before sessions, cell texts or preference clauses fall outside a smaller
// week and before placed blocks are left across a new cut of the day (naming
// them), and only then stores everything into the model at once; a No keeps
// the dialog open with what was typed. Its results: 1 stored, 2 cancelled
// (nothing stored), 3 to be shown again with the values typed (Pendientes),
// after a message about the input.
#include <QDialog>
#include <array>
#include <functional>
#include <optional>

#include "entry/parametros.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace vardes {
struct Configuracion;
}

namespace vardes::ui {

class Dialogos;

class TFormParaGen : public QDialog {
  Q_OBJECT
 public:
  // `config` (may be null) holds the cell layouts whose shown hours follow the
  // week; `pendientes` (may be null) are the values typed before a result 3.
  TFormParaGen(QWidget* padre, Modelo& m, Dialogos& dialogos, Configuracion* config,
               const ParametrosGenerales* pendientes = nullptr);

  // The structure editor of the week (inserting or removing hours and days
  // keeping the solution); its result 1 after a change. Without one the
  // button is disabled. After a change the dialog closes as OK does: what
  // was typed is stored with the new week (a box of the week left as it was
  // takes the new week).
  static std::function<int(QWidget* padre)> EditorEstructura;

  // The values as the boxes hold them (after OK: as checked and forced).
  const ParametrosGenerales& Pendientes() const { return pendientes_; }
  // The structure editor changed the week while the dialog was open.
  bool EstructuraCambiada() const { return estructuraCambiada_; }

  void FormCreate();
  void BOKClick();
  void BEstructHorClick();

 private:
  ParametrosGenerales LeerCajas() const;
  void PonerCajas(const ParametrosGenerales& p);
  // The question before sessions, cell texts or clauses are taken out; true
  // on Yes.
  bool ConfirmarQuitar(const PlanRedimension& plan);
  // The question before blocks are left across a cut; true on Yes.
  bool ConfirmarCortes(const std::vector<int32_t>& bloques);
  // A day as the timetables name it (UTF-8).
  std::string NombreDia(int d) const;
  void HorasDeVistas();

  Modelo& m_;
  Dialogos& dialogos_;
  Configuracion* config_;
  ParametrosGenerales pendientes_;
  bool estructuraCambiada_ = false;

  QSpinBox *EdDias = nullptr, *EdHoras = nullptr, *EdMaxHoras = nullptr, *EdMinHoras = nullptr;
  std::array<QSpinBox*, NUM_CORTES> EdCortes{};
  QCheckBox *CBMediasHoras = nullptr, *CBPrGrAs = nullptr, *CBProfIndet = nullptr, *CBAulaIndet = nullptr,
            *CBConexFlex = nullptr, *CBMacrosPref = nullptr, *CBNoNuevosNomasgProfGrupAula = nullptr;
  QLabel* LExplicaCEH = nullptr;
  QPushButton *BEstructHor = nullptr, *BOK = nullptr, *BCancelar = nullptr;
};

// Shows the dialog as the main window's callers do: again and again while it
// returns 3, each time with the values typed before. Returns the last result,
// or 1 when the structure editor changed the week meanwhile.
int EjecutarParaGen(QWidget* padre, Modelo& m, Dialogos& dialogos, Configuracion* config);

// The dialog for a data set that is not in memory yet (an import): it starts
// from `iniciales`, checks them as for an empty data set and stores nothing.
// The values accepted with OK, or none when the user cancelled.
std::optional<ParametrosGenerales> PedirParametrosNuevos(QWidget* padre, const ParametrosGenerales& iniciales,
                                                         Dialogos& dialogos);

}  // namespace vardes::ui
