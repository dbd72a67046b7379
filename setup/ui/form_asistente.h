#pragma once
// "Asistente para entrada de datos": a small floating bar that walks a new
// user through the pages of the data-entry frame in ten steps. Each step shows
// one page (the other tabs hidden) and a one-line instruction; while the bar
// is open the main window shows only the data area, without its tool bar and
// menu. Closing gives everything back. The bar has no caption: it is moved by
// dragging its background or its texts.
#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <vector>

#include "tables/modulo.h"

class QLabel;
class QTabWidget;

namespace vardes::ui {

// What the bar asks of the main window.
struct PantallaAsistente {
  // Data-only layout, no tool bar, no main menu / data and solution layout,
  // tool bar and data menu back.
  std::function<void()> Preparar, Restaurar;
  std::function<void()> ActualizarTitulo;
  // Opens the help topic of a context number.
  std::function<void(int)> Ayuda;
};

class TFormAsistenteEntrarDatos : public QDialog {
  Q_OBJECT

 public:
  // `paginas`: the data-entry frame's page control (its eleven pages).
  TFormAsistenteEntrarDatos(QTabWidget* paginas, TDataMod& dm, PantallaAsistente pantalla, QWidget* padre = nullptr);

  void BAnteriorClick();
  void BSiguienteClick();
  void BCerrarClick();
  void BAyudaClick();
  void PrepararPantalla();
  void RestaurarPantalla();
  void MostrarPaso();

  int Paso() const { return paso_; }
  // The help page (a file of the help folder) of a topic of the guide: one for
  // each step's page and one for the guide itself; "" for any other number.
  static QString PaginaAyuda(int contexto);
  int ContextoAyuda() const { return contexto_; }

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* objeto, QEvent* e) override;

 private:
  void Mover(const QPoint& global);

  QPointer<QTabWidget> paginas_;
  // Which pages the frame showed before the guide hid them.
  std::vector<bool> visiblesAntes_;
  TDataMod& dm_;
  PantallaAsistente pantalla_;
  int paso_ = 1;
  int contexto_ = 0;
  QPoint ancla_;
  QLabel *LTexto = nullptr, *LTitulo = nullptr;
};

}  // namespace vardes::ui
