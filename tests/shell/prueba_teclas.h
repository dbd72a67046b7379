#pragma once
// Test support for the data frame in the main window: texts between the
// tables' Windows-1252 and the test's UTF-8, and typing into the widget with
// the focus key by key, accented letters included.
#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>
#include <string>
#include <string_view>

#include "platform/text.h"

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

}  // namespace vardes::ui::prueba
