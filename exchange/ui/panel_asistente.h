#pragma once
// The strip along the foot of the exchange wizards: a gradient panel with the
// wizard's title and the buttons Anterior, Siguiente, Ayuda and Cerrar.
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace vardes::intercambio::ui {

struct PanelAsistente {
  QFrame* panel = nullptr;
  QLabel* LTitulo = nullptr;
  QPushButton *BAnterior = nullptr, *BSiguiente = nullptr, *BAyuda = nullptr, *BCerrar = nullptr;
};

// `cerrar`: the caption of the close button ("Cerrar" or "&Cerrar"). A narrow
// wizard (`dosFilas`) puts the title above the buttons.
PanelAsistente CrearPanelAsistente(QWidget* ventana, const QString& titulo, const char* cerrar, int alto,
                                   bool dosFilas = false);

}  // namespace vardes::intercambio::ui
