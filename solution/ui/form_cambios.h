#pragma once
// The change dialog "Cambios" (TFormVerCambios): a proposed change of the
// timetable before it is made. Mode 1, a manual change: the lines of the
// diagnosis and the change drawn in small timetables of every teacher, group
// and room it touches, with "&Poner", "&No poner" and "Poner desplazadas
// (&Generar)". Mode 2, the alternatives of the advanced search: their moves
// and scores beside the current timetable's, browsed with "&Primera" ...
// "&Última", with "&Poner", "&No poner" and "&Alto".
//
// The dialog's result code is the button's modal result: 1 "&Poner", 2 "&No
// poner" (or closed), 3 "&Alto", 6 "Poner desplazadas (&Generar)". In mode 2
// the alternative shown is EdicionManual::CombinacionActual, and the
// alternatives are those of the generator the dialog is given (the solution
// windows' own, or a run's).
#include <QColor>
#include <QDialog>
#include <array>
#include <functional>
#include <vector>

#include "core/configuracion.h"
#include "generation/manual.h"

class QBoxLayout;
class QPainter;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTableWidget;

namespace vardes::ui {

class ServicioSoluciones;

// One small timetable of the change: the entity's week (kind 0 teachers,
// 1 groups, 2 rooms) with what the change puts into it (aqua), takes from it
// (lime) or both (yellow). Each half-slot shows the availability code in a
// strip and the subject's code beside it, the day columns as wide as the
// longest subject code (`anchoCodigos` pixels, AnchoCodigos) needs.
class HorarioCambio : public QWidget {
  Q_OBJECT
 public:
  HorarioCambio(QWidget* padre, const Modelo& m, const Configuracion& cfg, const Combinacion& comb, int kind,
                int entidad, int anchoCodigos);
  // The width of the longest subject code of the data set in the font of the
  // small timetables.
  static int AnchoCodigos(const Modelo& m);
  // What half-slot `celda` of the week shows beside its strip: the subject's
  // code of the session there, or the first four letters of a cell text.
  QString Texto(int celda) const;
  // The pixels a half-slot's text has.
  int AnchoTexto() const;
  // The heading of day `d`'s column: its name, or its place when the name
  // was emptied.
  QString Cabecera(int d) const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  // The text starts this far into its cell, past the strip.
  static constexpr int MARGEN_TEXTO = 12;
  // The session shown at a cell: the one the change puts there, else none
  // when the change takes the entity's session away, else the timetable's.
  int Sesion(int celda) const;
  // Lime where a class leaves, aqua where one arrives, yellow for both.
  QColor Color(int celda) const;
  void Mitad(QPainter& p, const QRect& cr, int celda) const;

  const Modelo& m_;
  const Configuracion& cfg_;
  // Width of a day's column and of the hour column, height of the day row and of an hour.
  int kind_, e_, ancho_ = 32, columna0_ = 18, cabecera_ = 16, alto_ = 12;
  std::vector<int> llega_;
  std::vector<char> sale_;
};

class TFormVerCambios : public QDialog {
  Q_OBJECT
 public:
  TFormVerCambios(QWidget* padre, ServicioSoluciones& c);
  TFormVerCambios(QWidget* padre, ServicioSoluciones& c, const Generador& g);

  // Sets the mode (1 or 2) and, in mode 1, the diagnosis' lines; then fills
  // the window for the change shown (Actualiza).
  void Preparar(int modo, const MensajesCambios* mensajes);
  void Actualiza();
  // Lays the small timetables out in rows as wide as their page allows
  // (none when not even one fits).
  void FormResize();

  QLabel* LCombinaciones = nullptr;
  QLabel* LActual = nullptr;
  QPushButton* BPoner = nullptr;
  QPushButton* BNoPoner = nullptr;
  QPushButton* BAlto = nullptr;
  QPushButton* BPonerDesplazadas = nullptr;
  QPushButton* BPrimera = nullptr;
  QPushButton* BAnterior = nullptr;
  QPushButton* BSiguiente = nullptr;
  QPushButton* BUltima = nullptr;
  QPushButton* BSalvarEstado = nullptr;
  QTabWidget* PageControl1 = nullptr;
  std::array<QWidget*, 3> Paginas{};  // ScrollBoxProfes, ScrollBoxGrupos, ScrollBoxAulas (contents)
  QListWidget* ListBox = nullptr;
  QTableWidget* StringGridCambios = nullptr;
  // Score labels: proposal and current timetable.
  std::array<QLabel*, 7> ValoresPropuesta{};
  std::array<QLabel*, 7> ValoresActual{};

  // The entities drawn in small timetables, by kind (teachers, groups, rooms).
  std::array<std::vector<int>, 3> Entidades;
  // "Salvar &estado actual".
  std::function<void()> SalvarEstado;

 protected:
  // Closing the window (close box, Escape) refuses the change: result 2.
  void reject() override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void Mover(int combinacion);
  // The window sized to what it shows, within the screen.
  void AjustarAlContenido();
  QBoxLayout* panel2_ = nullptr;
  ServicioSoluciones& c_;
  const Generador& g_;
  int modo_ = 1;
  // The small timetables (caption and grid) of each kind.
  std::array<std::vector<QWidget*>, 3> horarios_;
  QString textoCombinaciones_, textoActual_;
};

}  // namespace vardes::ui
