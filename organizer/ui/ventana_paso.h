#pragma once
// What the windows of the wizard's steps and its side windows share: they belong
// to the main window, place themselves below its strip, hand their grids'
// focus to the row commands, and do their closing work when their step is left.
#include <QWidget>
#include <deque>
#include <memory>

#include "organizer/ui/rejilla.h"

namespace vardes::grupos::ui {

class ControlGrupos;

class VentanaPaso : public QWidget {
  Q_OBJECT

 public:
  // `nombre` is the window class's name (TCursosForm), its object name.
  VentanaPaso(ControlGrupos& control, const QString& nombre, const QString& titulo);
  ~VentanaPaso() override;

  // The window's closing work (the current course, the completion of the common
  // subjects, ...); its tables close with it.
  virtual void Cerrar() {}
  // Shows every grid's table as it is now (after a row command).
  virtual void Refrescar();
  // A row put back by "Recuperar línea" into `t` (the grid's table), before the grids are refreshed.
  virtual void FilaRecuperada(dbf::Table& t) { (void)t; }

 protected:
  // Below the main window's strip: top 60 (lower when the strip and its title
  // reach further), left 0, the screen's height less 85; the screen's width too
  // when asked.
  void Colocar(bool anchoPantalla = false);
  // The grid carries the row commands and becomes their table when it gets the focus.
  void PrepararRejilla(RejillaGrupos* rejilla);
  // Runs every time the window is shown or activated.
  virtual void FormActivate() { Colocar(); }
  bool event(QEvent* e) override;
  // A cursor owned by the window, closed after its grids are gone.
  dbf::Table& NuevaTabla();

  ControlGrupos& control_;

 private:
  std::deque<std::unique_ptr<dbf::Table>> tablas_;
};

}  // namespace vardes::grupos::ui
