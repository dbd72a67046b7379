#pragma once
// The data side of the main window handing over to a solution frame.

class QWidget;

namespace vardes::ui {

// While the data frame `marcoDatos` (null while closed) is the active side,
// its tool buttons `botonesDatos` not hidden: it leaves its page (committing
// it) and steps back, and its tool buttons hide. Nothing otherwise.
void DejarLadoDatos(QWidget* marcoDatos, QWidget& botonesDatos);

}  // namespace vardes::ui
