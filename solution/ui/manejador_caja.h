#pragma once
// The move and resize handle of the cell layout editor. It holds one target
// control at a time and draws a dotted frame with eight square grips round it
// on a transparent layer over the editing area (only the frame and the grips
// take the mouse, so the controls below stay reachable). A press on a watched
// control chooses it as target (a control whose "Tag" property is 0 is
// refused) and, when moving is allowed, a drag of its body moves it; a drag of
// a grip resizes it from that side or corner. Moves and resizes snap to a grid
// of 8 pixels, never below 5 x 5, with either mouse button. With size only
// (the band) just the right, bottom and bottom-right grips are drawn.
#include <QWidget>
#include <functional>

namespace vardes::ui {

class ManejadorCaja : public QWidget {
  Q_OBJECT
 public:
  static constexpr int REJILLA = 8;
  static constexpr int MINIMO = 5;
  static constexpr int ASA = 7;  // side of a grip

  // The grips, clockwise from the top-left corner.
  enum Asa { ArribaIzq, Arriba, ArribaDer, Derecha, AbajoDer, Abajo, AbajoIzq, Izquierda, NUM_ASAS };

  // `lienzo`: the widget the handle is drawn on; every target lies inside it.
  explicit ManejadorCaja(QWidget* lienzo);

  QWidget* Objetivo() const { return objetivo_; }
  // Sets the target (nullptr clears it) unless AntesDeCambiar refuses it.
  void PonerObjetivo(QWidget* w);
  // Fits the frame and the grips to the target's bounds again.
  void Ajustar();
  // Move and resize (true) or resize only (false).
  void PonerMover(bool mover);
  bool Mover() const { return mover_; }
  // A change of target: the new one may be refused (return false).
  std::function<bool(QWidget*)> AntesDeCambiar;
  std::function<void(QWidget*)> TrasCambiar;
  // Controls a press on which chooses them as target.
  void Vigilar(QWidget* w);

  // Whether grip `a` is offered now, and its centre in this widget.
  bool AsaActiva(int a) const;
  QPoint CentroAsa(int a) const;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  static constexpr int MODO_NADA = -2, MODO_MOVER = -1;  // otherwise the grip dragged
  QRect RectAsa(int a) const;
  void Empezar(int modo, const QPoint& global);
  void Arrastrar(const QPoint& global);
  void PonerCursor(int modo);

  QWidget* objetivo_ = nullptr;
  bool mover_ = true;
  int modo_ = MODO_NADA;
  QPoint inicio_;
  QRect geometriaInicio_;
};

}  // namespace vardes::ui
