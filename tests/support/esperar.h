#pragma once
// Lets the event loop run for `ms` milliseconds, so that a window on a real
// display has drawn itself before a screenshot is taken.
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

namespace vardes::test {

inline void Esperar(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
}

}  // namespace vardes::test
