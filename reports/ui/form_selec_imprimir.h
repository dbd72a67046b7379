#pragma once
// The print selection dialog shown before the timetables of a solution window
// print: which timetables (only the current one, a range of numbers, a list of
// abbreviations, the teachers of one department), the header band above every
// timetable (which items, where, in which font), the paper, orientation,
// columns and margins, the fonts of the grid and lists, and the print options.
//
// OK stores the layout, paper and options in the print half of the view's cell
// layout record; "Borrar elemento" and the defaults button change the record at
// once. The choice of timetables is not stored: Seleccion() gives it for the run.
// Numbers are checked before anything is stored: a box that holds no number,
// or one the sheet cannot hold (core/hoja.h), or a range of timetables that
// selects nothing keeps the dialog open with the reason.
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <array>
#include <string>
#include <vector>

#include "core/configuracion.h"
#include "reports/seleccion.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLineEdit;
class QPushButton;
class QButtonGroup;

namespace vardes::ui {

class Dialogos;
class BandaCabecera;

class TFormSelecImprimir : public QDialog {
  Q_OBJECT
 public:
  // `vista`: the view number (1 one teacher ... 6 all rooms); `conf` its record.
  TFormSelecImprimir(QWidget* padre, Dialogos& dialogos, TConfCelda& conf, int vista, const Configuracion& cfg,
                     const std::string& nombreCentro, const std::vector<std::string>& departamentos = {});

  // The run's selection from the boxes (after OK); `abrevActual` the current
  // entity's abbreviation (Windows-1252).
  informes::SeleccionImpresion Seleccion(const std::string& abrevActual) const;

  // Header items: place the item of `codigo` (3 to 10) at a point of the band,
  // as a button press and a click on the band do; select the label of a slot.
  void ColocarElemento(int codigo, const QPoint& p);
  void SeleccionarSlot(int slot);
  int SlotSeleccionado() const { return seleccion_; }
  QLabel* EtiquetaSlot(int slot) const { return etiquetas_[static_cast<std::size_t>(slot)]; }

  void BOKClick();
  void BBorrarClick();
  void BDefectoClick();
  void CBTamPapelChange();

 private:
  friend class BandaCabecera;
  void MostrarElementos();
  void ElementoPulsado(int codigo);
  void PanelCeldaMouseDown(const QPoint& p);
  void ActualizarFuentes();
  QString Muestra(int codigo) const;
  bool Numero(QLineEdit* e, double& v);
  // The range of timetable numbers: false, with the reason shown, when it
  // cannot select (not a number, one end only, ending before it starts).
  bool Intervalo();
  void Rechazar(QLineEdit* e, const QString& motivo);

  Dialogos& dialogos_;
  TConfCelda& conf_;
  int vista_;
  const Configuracion& cfg_;
  std::string centro_;
  int pendiente_ = 0;  // code of an item waiting to be placed, 0 none
  int seleccion_ = -1;
  std::array<QLabel*, NUM_ELEMENTOS_CELDA> etiquetas_{};
  std::array<int, NUM_ELEMENTOS_CELDA> codigos_{};

 public:
  // Components with the names of the window definition.
  BandaCabecera* PanelCelda = nullptr;
  QPushButton *BFuente = nullptr, *BBorrar = nullptr, *BDefecto = nullptr;
  QFontComboBox* FontCombo = nullptr;
  QComboBox* FontSizeCombo = nullptr;
  QPushButton *BFuenteFila0 = nullptr, *BFuenteColum0 = nullptr, *BFuenteListados = nullptr;
  QComboBox* CBTamPapel = nullptr;
  QLineEdit *EditAncho = nullptr, *EditAlto = nullptr, *EditColumnas = nullptr;
  QButtonGroup* RGOrienta = nullptr;
  QLineEdit *EditMargenSup = nullptr, *EditMargenInf = nullptr, *EditMargenDer = nullptr, *EditMargenIzq = nullptr;
  QCheckBox *CBBorrador = nullptr, *CBColor = nullptr, *CBLineas = nullptr, *CBComentarios = nullptr,
            *CBListaProf = nullptr, *CBUnoSolo = nullptr, *CBAjustarCeldas = nullptr, *CBHorActual = nullptr;
  QLineEdit *EdDesde = nullptr, *EdHasta = nullptr, *EdAbrevHorarios = nullptr;
  QComboBox* EdDepart = nullptr;
  std::array<QPushButton*, 8> BotonesElemento{};  // BTitulo ... BTutor
};

}  // namespace vardes::ui
