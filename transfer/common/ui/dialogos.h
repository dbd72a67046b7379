#pragma once
// Everything a tool's windows ask the user goes through one object: message
// boxes, the file dialog and the modal showing of a dialog. The programs use
// the Qt implementation; tests put a scripted one in its place.
#include <QString>

class QDialog;
class QWidget;

namespace vardes::transfer::ui {

class Dialogos {
 public:
  virtual ~Dialogos() = default;
  virtual void Informacion(QWidget* padre, const QString& texto) = 0;
  virtual void Advertencia(QWidget* padre, const QString& texto) = 0;
  // The file chosen, or an empty string when the user cancelled.
  virtual QString AbrirArchivo(QWidget* padre, const QString& titulo, const QString& filtro,
                               const QString& extension) = 0;
  // Shows a dialog modally; its result code.
  virtual int Ejecutar(QDialog* dialogo) = 0;
};

class DialogosQt : public Dialogos {
 public:
  void Informacion(QWidget* padre, const QString& texto) override;
  void Advertencia(QWidget* padre, const QString& texto) override;
  QString AbrirArchivo(QWidget* padre, const QString& titulo, const QString& filtro, const QString& extension) override;
  int Ejecutar(QDialog* dialogo) override;
};

}  // namespace vardes::transfer::ui
