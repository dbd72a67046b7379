#pragma once
// The preference clause wizard ("Asistente de preferencias"): composes clauses
// from a kind, an hour range and days, appended to a sample text that is
// normalised through the preference grammar after each "Añadir".
#include <QDialog>
#include <array>
#include <optional>
#include <string>

#include "core/modelo.h"
#include "entry/asistente_pref.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vardes::ui {

class TFormPrefAsist : public QDialog {
  Q_OBJECT
 public:
  TFormPrefAsist(const Modelo& m, QWidget* padre);
  // Created, translated, filled with `texto` (Windows-1252), shown modally:
  // the sample on OK.
  static std::optional<std::string> Ejecutar(QWidget* padre, const Modelo& m, const std::string& texto);
  // The sample text (Windows-1252).
  std::string Muestra() const;
  void PonerMuestra(const std::string& texto);
  OpcionesAsistente Opciones() const;

  void CBTodosDiasClick();
  void CBNumDiasClick();
  void CBLunesClick(QCheckBox* caja);
  void BAnadirClick();
  void BBorrarClick();

 private:
  const Modelo& m_;
  std::array<QRadioButton*, 6> tipos_{};
  QLineEdit *EdDesde = nullptr, *EdHasta = nullptr, *EdNumDias = nullptr, *EdMuestra = nullptr;
  QCheckBox *CBTodosDias = nullptr, *CBNumDias = nullptr;
  std::array<QCheckBox*, 7> dias_{};
  QLabel* LAviso = nullptr;
  QPushButton *BAnadir = nullptr, *BBorrar = nullptr, *BOK = nullptr, *BCancelar = nullptr;
};

}  // namespace vardes::ui
