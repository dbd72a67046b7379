#pragma once
// Waiting in window tests. A test waits for the state it checks; `Esperar`
// (a fixed time) is only for screenshots, where a window on a real display
// draws itself some time after it was shown.
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <QtTest/QTest>

namespace vardes::test {

inline void Esperar(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
}

// Shows `w` and makes it the active window, waiting until it is exposed and
// active (each within five seconds, however busy the machine).
inline void MostrarActiva(QWidget& w) {
  w.show();
  (void)QTest::qWaitForWindowExposed(&w, 5000);
  w.activateWindow();
  (void)QTest::qWaitFor([&w] { return w.isActiveWindow(); }, 5000);
}

}  // namespace vardes::test
