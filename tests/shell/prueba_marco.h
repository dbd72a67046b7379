#pragma once
// Test support for the data frame in the main window: texts between the
// tables' Windows-1252 and the test's UTF-8, typing key by key (accented
// letters included), and a window whose frame's pages are chosen with a click
// on their tabs.
#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <QtTest/QTest>
#include <string>
#include <string_view>

#include "entry/ui/marco_datos.h"
#include "platform/text.h"
#include "tests/shell/prueba_ventana.h"

namespace vardes::ui::prueba {

inline std::string Utf8(std::string_view cp1252) {
  return text::cp1252ToUtf8(text::trimRight(cp1252));
}
inline std::string Cp(const char* utf8) {
  return text::utf8ToCp1252(utf8);
}

// Types a text key by key into `w`, accented letters included.
inline void TeclearEn(QWidget* w, const QString& texto) {
  for (const QChar c : texto) {
    QKeyEvent pulsa(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &pulsa);
    QKeyEvent suelta(QEvent::KeyRelease, c.toUpper().unicode(), Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &suelta);
  }
}

// Types a text into the widget with the focus; false when no widget has it.
inline bool Teclear(const QString& texto) {
  QWidget* w = QApplication::focusWidget();
  if (!w) return false;
  TeclearEn(w, texto);
  return true;
}

// The main window with its data frame.
class VentanaMarco : public VentanaPrueba {
 protected:
  TMarcoDatos* Marco() { return qobject_cast<TMarcoDatos*>(ventana->MarcoDatos.data()); }
  template <class T>
  T* Hijo(const char* nombre) {
    T* w = ventana->findChild<T*>(nombre);
    EXPECT_NE(w, nullptr) << nombre;
    return w;
  }
  // A click on the page's tab, and the page shown.
  void Pagina(PaginaDatos p) {
    QTabBar* b = Marco()->Paginas()->tabBar();
    QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(static_cast<int>(p)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Marco()->PaginaActual() == p; }, 2000));
  }
};

}  // namespace vardes::ui::prueba
