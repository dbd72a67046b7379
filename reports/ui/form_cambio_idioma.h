#pragma once
// The printed-words editor ("Cambio de textos en impresión de horarios"): the four
// title words, the day names, the labels of the hour rows and the labels of the
// week's cells, edited in three tables. OK keeps them (settings and language
// file); closing otherwise changes nothing.
#include <QDialog>
#include <memory>

#include "core/configuracion.h"
#include "reports/palabras.h"

class QLabel;
class QLineEdit;
class QTableWidget;
class QTableWidgetItem;

namespace vardes::ui {

class Dialogos;

class TFormCambioIdioma : public QDialog {
  Q_OBJECT
 public:
  // `mediasHoras`: the data set uses half hours (else only whole hours are shown).
  TFormCambioIdioma(QWidget* padre, Configuracion& config, bool mediasHoras, Dialogos& dialogos);
  ~TFormCambioIdioma() override;

  const informes::PalabrasImpresion& Palabras() const { return *palabras_; }

 public slots:
  void BOKClick();

 private:
  void FormCreate();
  void MostrarDias();
  void OvcTableDiasDoneEdit(QTableWidgetItem* item);
  void OvcTableHorasDoneEdit(QTableWidgetItem* item);
  void OvcTableDiasHorasDoneEdit(QTableWidgetItem* item);

  std::unique_ptr<informes::PalabrasImpresion> palabras_;
  Dialogos& dialogos_;
  bool mediasHoras_;
  QLineEdit *EdHorario, *EdProf, *EdGrup, *EdAula;
  QTableWidget *OvcTableDias, *OvcTableHoras, *OvcTableDiasHoras;
  QLabel* LDias[7];
  bool llenando_ = false;
};

// Opens the editor modally (translated); the caller redraws its windows after.
void AbrirCambioTextosImpresion(QWidget* padre, Configuracion& config, bool mediasHoras, Dialogos& dialogos);

}  // namespace vardes::ui
