/*
 * Builds a small fixed-size box and paints it from within the constructor, since the long task
 * that follows would keep the event loop from doing so.
 */
#include "organizer/ui/espera_form.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "organizer/ui/dialogos_grupos.h"

namespace vardes::grupos::ui {

TEsperaForm::TEsperaForm(QWidget* padre, const QString& texto) : QDialog(padre) {
  setObjectName("TEsperaForm");
  setWindowTitle("Un momento, por favor");
  auto* capa = new QVBoxLayout(this);
  texto_ = new QLabel(texto, this);
  texto_->setObjectName("Texto");
  texto_->setAlignment(Qt::AlignCenter);
  capa->addWidget(texto_);
  setFixedSize(237, 51);
  show();
  AbrirBajoLaBarra(this);
  repaint();
  // User input stays queued, so no click is handled here.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace vardes::grupos::ui
