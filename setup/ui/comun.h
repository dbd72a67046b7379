#pragma once
// Small helpers shared by the set-up windows.
#include <QLabel>

namespace vardes::ui::setupui {

// A label with its component name.
inline QLabel* Etiqueta(QWidget* padre, const char* nombre, const char* texto) {
  auto* l = new QLabel(QString::fromUtf8(texto), padre);
  l->setObjectName(nombre);
  return l;
}

}  // namespace vardes::ui::setupui
