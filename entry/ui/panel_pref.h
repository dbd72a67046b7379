#pragma once
// The preference panel (caption "Preferencias"): up to four sections (subject
// line, teacher, group, room), each with a title, its counts, its preference
// text and a grid of the week (hours down, two half-hour columns per day).
// Cells are edited by typing a code, by clicking and dragging with the code
// chosen in the legend (the right button paints "."), and by the text and the
// clause wizard; every edit goes straight into the model records through
// EdicionPref.
#include <QFrame>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "core/configuracion.h"
#include "entry/edicion_pref.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vardes::ui {

class TFormPref;

// The legend strip of the cell codes; clicking a code chooses the code the
// mouse paints with.
class LeyendaPref : public QWidget {
  Q_OBJECT
 public:
  explicit LeyendaPref(QWidget* padre);
  void PonerAncho(int ancho);
  char Pincel = 'x';
 signals:
  void PincelElegido(char codigo);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
};

// The week grid of one section.
class RejillaPref : public QWidget {
  Q_OBJECT
 public:
  RejillaPref(TFormPref& panel, SeccionPref seccion, const QString& nombre, QWidget* padre);
  // Lays the grid out for the week (hidden columns, rows); done at creation.
  void Ajustar();
  SeccionPref Seccion() const { return seccion_; }
  int Fila = 1, Columna = 1;  // the active cell
  static constexpr int kLado = 18;
  // Column c (1..14) shown.
  bool ColumnaVisible(int c) const;
  // Cell under a point (row, column); false outside the body.
  bool CeldaEn(QPoint p, int& fila, int& columna) const;
  QRect Rectangulo(int fila, int columna) const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void PintarEn(QPoint p);
  void Avanzar();
  TFormPref& panel_;
  SeccionPref seccion_;
  char pintando_ = 0;  // the code a drag paints, 0 when none
  int ultimaCelda_ = -1;
};

class TFormPref : public QFrame {
  Q_OBJECT
 public:
  // `dias`, when given, names the days of the week whose initials head the
  // grids' columns (the week as the data set names it, after any edit).
  TFormPref(Modelo& m, QWidget* padre, const char (*dias)[LON_NOMBRE_DIA] = nullptr);
  EdicionPref& Edicion() { return edicion_; }
  // The heading of column c (1..14): the first letter of its day's name over
  // the day's first half, the second over its second half.
  QString Cabecera(int c) const;
  Modelo& Datos() { return m_; }
  // Refresh (Actualizar): everything shown from the buffers.
  void Actualizar();
  // A grid or a text box took the focus.
  void SeccionActiva(SeccionPref s, bool rejilla);
  void RejillaSalida();
  // The section the buttons act on: the one the focus went into last while
  // it is still shown (-1 none).
  int SeccionBotones();
  // A cell changed: every grid is drawn again (the line's view follows).
  void RepintarRejillas();
  // Text commit of the active section from its box.
  void EditPrefExit();
  void BCopiarClick();
  void BCortarClick();
  void BPegarClick();
  void BAsistenteClick();
  char Pincel() const;
  RejillaPref* Rejilla(SeccionPref s) { return rejillas_[static_cast<std::size_t>(s)]; }
  QPlainTextEdit* Texto(SeccionPref s) { return textos_[static_cast<std::size_t>(s)]; }
  // Opens the clause wizard on a text; the text on OK, or nothing. Tests
  // replace it to act as the user.
  static std::function<std::optional<std::string>(QWidget*, const std::string&)> AbrirAsistente;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  Modelo& m_;
  const char (*dias_)[LON_NOMBRE_DIA];
  EdicionPref edicion_;
  int seccionBotones_ = -1;
  QString titulo_;
  LeyendaPref* ImagePref = nullptr;
  QPushButton *BCortar = nullptr, *BCopiar = nullptr, *BPegar = nullptr, *BAsistente = nullptr;
  std::array<QFrame*, 4> marcos_{};
  std::array<QLabel*, 4> titulos_{}, recuentos_{};
  std::array<QPlainTextEdit*, 4> textos_{};
  std::array<RejillaPref*, 4> rejillas_{};
};

}  // namespace vardes::ui
