/*
 * Builds a fixed row of four push buttons whose clicks all end the dialog through done(), so the
 * caller learns the choice from the dialog's result code alone.
 */
#include "solution/ui/form_permutar.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace vardes::ui {

TFormPermutar::TFormPermutar(QWidget* padre) : QDialog(padre) {
  setObjectName("FormPermutar");
  setWindowTitle("Permutar");
  auto* capa = new QHBoxLayout(this);
  const struct {
    const char* nombre;
    const char* texto;
    int resultado;
  } botones[] = {
      {"BMarcar", "&Marcar", 6}, {"BPermutar", "&Permutar", 1}, {"BLimpiar", "&Limpiar", 7}, {"BCerrar", "&Cerrar", 2}};
  for (const auto& b : botones) {
    auto* boton = new QPushButton(b.texto, this);
    boton->setObjectName(b.nombre);
    capa->addWidget(boton);
    // The code is copied into the lambda because the array is gone once the constructor returns.
    connect(boton, &QPushButton::clicked, this, [this, r = b.resultado] { done(r); });
  }
  setFixedSize(sizeHint());
}

}  // namespace vardes::ui
