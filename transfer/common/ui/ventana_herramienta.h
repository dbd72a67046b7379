#pragma once
// The main window both tools build on: the command line it was started with,
// the transfer flag, what a direction's outcome does to the window, and the
// answer written for the generator when the window closes.
#include <QWidget>

#include "transfer/common/marco.h"
#include "transfer/common/ui/dialogos.h"

class QPushButton;

namespace vardes::transfer::ui {

class VentanaHerramienta : public QWidget {
  Q_OBJECT
 public:
  VentanaHerramienta(const LineaOrdenes& linea, Dialogos& dialogos, QWidget* padre = nullptr);
  int Bandera() const { return bandera_; }

 protected:
  // The buttons of the two directions (`BExportar`, `BImportar`) and the
  // bottom strip with the version label, "F1 Ayuda" and "&Salir".
  void CrearBotonesDirecciones();
  QWidget* CrearPie(const QString& version, const QString& ayuda);
  // Sets the flag, disables the direction buttons and closes the window as
  // the outcome says.
  void Concluir(Resultado r);
  void closeEvent(QCloseEvent* e) override;

  LineaOrdenes linea_;
  Dialogos& dialogos_;
  QPushButton* BExportar = nullptr;
  QPushButton* BImportar = nullptr;

 private:
  int bandera_ = 0;
  bool respuestaEscrita_ = false;
};

}  // namespace vardes::transfer::ui
