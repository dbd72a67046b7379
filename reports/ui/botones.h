#pragma once
// The OK and Cancel buttons of the report dialogs, named as the windows expect.
#include <QDialogButtonBox>

class QDialog;
class QPushButton;

namespace vardes::ui {

// A button box with "OK" (object name BOK, default) and "Cancelar" (object name
// `nombreCancelar`), which rejects the dialog. OK accepts it unless
// `aceptarConOk` is false (the caller connects BOK then).
QDialogButtonBox* BotonesOkCancelar(QDialog* dialogo, const char* nombreCancelar, bool aceptarConOk = true);

}  // namespace vardes::ui
