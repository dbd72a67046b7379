#pragma once
// A text box whose text the data set keeps in a fixed number of bytes
// (Windows-1252: one byte a character, a line break as CR LF): the typing
// stops at what is kept, and a paste takes what fits, with a beep, instead
// of the save cutting the text without a word.
class QPlainTextEdit;
class QString;

namespace vardes::ui {

void LimitarBytes(QPlainTextEdit* memo, int maximo);
// The bytes a text of the box takes in the data set.
int BytesGuardados(const QString& texto);

}  // namespace vardes::ui
