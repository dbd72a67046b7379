#pragma once
// The launcher's message boxes go through one object, so that tests can take
// the place of the user.
#include <QString>

class QWidget;

namespace vardes::lanzador {

class Avisos {
 public:
  virtual ~Avisos() = default;
  // A message with an OK button.
  virtual void Mensaje(QWidget* padre, const QString& texto, const QString& titulo) = 0;
};

// Qt's message box, its button in Spanish.
class AvisosQt : public Avisos {
 public:
  void Mensaje(QWidget* padre, const QString& texto, const QString& titulo) override;
};

}  // namespace vardes::lanzador
