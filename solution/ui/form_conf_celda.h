#pragma once
// "Configuración de celda de ..." (TFormConfCelda): the cell layout of one
// timetable view. The band (PanelCelda) is one line of a cell; up to ten
// element boxes are placed on it with the element buttons and a press on the
// band, then moved and resized with the handle (ManejadorCaja); the line
// count, the hours shown, the options and the fonts go with them. OK stores
// the cell half of the view's record; "Borrar elemento" and the defaults
// change the record at once (Cancel does not undo them).
#include <QDialog>
#include <QFont>
#include <array>

#include "core/configuracion.h"
#include "core/ui/dialogos.h"
#include "solution/ui/manejador_caja.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace vardes::ui {

class TFormConfCelda : public QDialog {
  Q_OBJECT
 public:
  // `vistaConf`: the record's index among the six (VistaGrupo ...); `horas`
  // the hours of the day.
  TFormConfCelda(QWidget* padre, Configuracion& cfg, int vistaConf, int horas, Dialogos& dialogos);

  TConfCelda& Conf() { return cfg_.ConfCelda[vistaConf_]; }

  QScrollArea* ScrollBox1 = nullptr;
  QFrame* PanelCelda = nullptr;
  std::array<QLabel*, NUM_ELEMENTOS_CELDA> CajasElemento{};
  std::array<QPushButton*, 21> BotonesElemento{};
  ManejadorCaja* SizeControl1 = nullptr;
  QPushButton* BFuente = nullptr;
  QFontComboBox* FontCombo = nullptr;
  QComboBox* FontSizeCombo = nullptr;
  QPushButton* BBorrar = nullptr;
  QPushButton* BDefecto = nullptr;
  QPushButton* BDefecto2 = nullptr;
  QSpinBox* SpinNLin = nullptr;
  QSpinBox* SpinDesde = nullptr;
  QSpinBox* SpinHasta = nullptr;
  QCheckBox* CBColor = nullptr;
  QCheckBox* CBAcumularGrupos = nullptr;
  QCheckBox* CBRepEnCadaCelda = nullptr;
  QCheckBox* CBOcultarColumnaHoras = nullptr;
  QCheckBox* CBLineas = nullptr;
  QCheckBox* CBBorrador = nullptr;
  QCheckBox* CBComentarios = nullptr;
  QCheckBox* CBListaProf = nullptr;
  QCheckBox* CBUnoSolo = nullptr;
  QPushButton* BFuenteTextos = nullptr;

  // The slot of the box waiting to be placed (-1 none) and the code last placed or selected.
  int SlotPendiente = -1;
  int CodigoActual = 0;

  void MostrarElementos(bool crear);
  void ElementoClick(int codigo);
  void PanelCeldaMouseDown(const QPoint& p);
  void FormClick();
  void BFuente0Click();
  void FontComboChange();
  void FontSizeComboChange();
  void BBorrarClick();
  void BDefectoClick(bool grande);
  void BFuenteTextosClick();
  void BOKClick();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  QLabel* CajaObjetivo() const;
  Configuracion& cfg_;
  int vistaConf_;
  int horas_;
  Dialogos& dialogos_;
};

}  // namespace vardes::ui
