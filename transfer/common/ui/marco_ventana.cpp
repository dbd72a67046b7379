/*
 * Places a tool's window inside another program's X11 window, closes it on a stop request and
 * paints the gradient panel. MostrarVentana first asks the X server for the size of the window
 * behind the handle; an empty size, or a platform other than xcb, leads to an ordinary top-level
 * window. A stop request arrives as bytes in a pipe, which the Qt event loop turns into a normal
 * close of the window.
 */
#include "transfer/common/ui/marco_ventana.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>

#include <unistd.h>

#include "transfer/common/parada.h"

namespace vardes::transfer::ui {

namespace {

// Size of another program's window on the X server; empty when the handle
// names no window.
QSize TamanoVentanaX11(WId id) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return {};
  xcb_connection_t* c = x11->connection();
  // With no error pointer given, xcb drops the error and returns null, as for a handle of no
  // window; a reply that does come is malloc'd and has to be freed here.
  xcb_get_geometry_reply_t* r =
      xcb_get_geometry_reply(c, xcb_get_geometry(c, static_cast<xcb_drawable_t>(id)), nullptr);
  if (!r) return {};
  QSize s(r->width, r->height);
  std::free(r);
  return s;
}

// The wizard keeps its own buttons on a strip along its bottom edge: the
// tool leaves that strip uncovered.
constexpr int kFranjaBotonesAsistente = 60;

}  // namespace

bool MostrarVentana(QWidget* ventana, const LineaOrdenes& linea, QPoint posicion) {
  if (linea.delGenerador && linea.ventana && QGuiApplication::platformName() == "xcb") {
    WId id = static_cast<WId>(*linea.ventana);
    QSize asistente = TamanoVentanaX11(id);
    if (QWindow* padre = asistente.isEmpty() ? nullptr : QWindow::fromWinId(id)) {
      ventana->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
      ventana->winId();  // the native window, to be given its new parent
      // windowHandle() is null until winId() has created the native window, so that call has to
      // come first.
      ventana->windowHandle()->setParent(padre);
      ventana->move(posicion);
      ventana->resize(TamanoEnAsistente(ventana, asistente, posicion));
      ventana->show();
      return true;
    }
  }
  ventana->show();
  return false;
}

QSize TamanoEnAsistente(const QWidget* ventana, QSize asistente, QPoint posicion) {
  // For a wizard of 800x600 and a position of (10, 20) this gives 780 wide and 600 - 20 - 60 = 520
  // high, unless the minimum is larger.
  return {std::max(asistente.width() - 2 * posicion.x(), ventana->minimumSizeHint().width()),
          std::max(asistente.height() - posicion.y() - kFranjaBotonesAsistente, ventana->minimumSizeHint().height())};
}

void ConectarParada(QWidget* ventana) {
  const int fd = TuberiaParada();
  if (fd < 0) return;
  auto* aviso = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read, ventana);
  QObject::connect(aviso, &QSocketNotifier::activated, ventana, [ventana, fd] {
    char bytes[16];
    // The notifier fires for as long as the pipe has bytes, so they are read out before anything
    // is closed.
    while (::read(fd, bytes, sizeof bytes) > 0) {
    }
    // Nested dialogs close from the innermost outwards; one that refuses to close ends the loop,
    // which would otherwise spin on it.
    while (QWidget* modal = QApplication::activeModalWidget()) {
      if (modal == ventana || !modal->close()) break;
    }
    ventana->close();
  });
}

PanelDegradado::PanelDegradado(QWidget* padre) : QFrame(padre) {
  setObjectName("PanelDegradado");
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  QPalette p = palette();
  QLinearGradient degradado(0, 0, 0, 1);
  // Coordinates from 0 to 1 are fractions of the panel, so the gradient stretches with its size.
  degradado.setCoordinateMode(QGradient::ObjectBoundingMode);
  degradado.setColorAt(0, QColor(255, 255, 255));
  degradado.setColorAt(1, QColor(176, 196, 222));
  p.setBrush(QPalette::Window, QBrush(degradado));
  setPalette(p);
}

}  // namespace vardes::transfer::ui
