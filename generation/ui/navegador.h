/*
 * Builds a row of tool buttons that all report to one callback, each click passing its own
 * BotonNavegador value; moving through the records is left to that callback.
 */
#pragma once
// The record navigator of the presets: a row of small buttons named after the
// navigator ("<nombre>First", "<nombre>Prior", ...), each with its hint.
#include <QHBoxLayout>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <string>

namespace vardes::ui {

// The values index kBotones in CrearNavegador, so both must keep the same order: Delete is 5 and
// takes the sixth entry.
enum class BotonNavegador { First, Prior, Next, Last, Insert, Delete };

inline QWidget* CrearNavegador(QWidget* padre, const char* nombre, std::initializer_list<BotonNavegador> botones,
                               std::function<void(BotonNavegador)> accion) {
  static const struct {
    const char* sufijo;
    const char* texto;
    const char* pista;
  } kBotones[] = {{"First", "|◀", "Ir a primer registro"},    {"Prior", "◀", "Ir al registro anterior"},
                  {"Next", "▶", "Ir a siguiente registro"},   {"Last", "▶|", "Ir a último registro"},
                  {"Insert", "+", "Insertar registro nuevo"}, {"Delete", "−", "Borrar registro actual"}};
  auto* nav = new QWidget(padre);
  nav->setObjectName(nombre);
  auto* capa = new QHBoxLayout(nav);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->setSpacing(1);
  for (BotonNavegador b : botones) {
    const auto& d = kBotones[static_cast<int>(b)];
    auto* t = new QToolButton(nav);
    t->setObjectName(QString(nombre) + d.sufijo);
    t->setText(d.texto);
    t->setToolTip(d.pista);
    // Captured by value, since the clicks come after this function has returned; whatever accion
    // refers to must still be alive then.
    QObject::connect(t, &QToolButton::clicked, nav, [accion, b] { accion(b); });
    capa->addWidget(t);
  }
  // The trailing stretch takes the spare width and keeps the buttons together.
  capa->addStretch();
  return nav;
}

}  // namespace vardes::ui
