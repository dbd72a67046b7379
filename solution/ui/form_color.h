#pragma once
// "Color de la asignatura en el horario" (TFormColor): the background colour,
// the letter colour and the printing brush style of a subject, with a live
// sample. A picker only: the caller sets the three values, shows it and, on
// OK, reads them back.
//
//   TFormColor f(this);
//   f.ColorFondo = fondo; f.ColorLetra = letra; f.EstiloFondo = estilo;
//   if (dialogos.ejecutar(&f) == QDialog::Accepted) { fondo = f.ColorFondo; ... }
//
// or in one call, ElegirColorAsignatura below.
#include <QDialog>
#include <cstdint>

#include "core/ui/dialogos.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace vardes::ui {

// Brush styles of the printed background, in the order of the style list.
inline constexpr int NUM_ESTILOS_FONDO = 8;

class TFormColor : public QDialog {
  Q_OBJECT
 public:
  explicit TFormColor(QWidget* padre);

  // Colours 0x00BBGGRR; style 0 solid ... 7 diagonal cross.
  int32_t ColorFondo = 0;
  int32_t ColorLetra = 0;
  int32_t EstiloFondo = 0;

  QListWidget* fcColorListFondo = nullptr;
  QListWidget* fcColorListLetra = nullptr;
  QComboBox* ComboBoxEstilo = nullptr;
  QWidget* ShapeMuestra = nullptr;        // the sample in the chosen style
  QWidget* ShapeMuestraSolido = nullptr;  // the sample always solid
  QPushButton* BOtrosColores = nullptr;

  // The controls show the three values (also run when the dialog shows).
  void FormActivate();
  void fcColorListFondoDblClick();
  void fcColorListLetraDblClick();
  void ComboBoxEstiloChange();
  void BOtrosColoresClick();

 private:
  // The values and both samples take a background and a letter colour.
  void PonerMuestras(int32_t fondo, int32_t letra);

 protected:
  void showEvent(QShowEvent* e) override;
};

// Shows the dialog titled "Color de la asignatura en el horario" (translated),
// or `titulo` when one is given, with the three values; on OK they take the
// user's choice and it returns true; on Cancel they stay as they were.
bool ElegirColorAsignatura(QWidget* padre, Dialogos& dialogos, int32_t& fondo, int32_t& letra, int32_t& estilo,
                           const QString& titulo = {});

}  // namespace vardes::ui
