#pragma once
// The data side of the main window handing over to a solution frame.

namespace vardes::ui {

class TMainForm;

// While the data frame is the active side: it leaves its page (committing it)
// and steps back, and its tool buttons hide. Nothing otherwise.
void DejarLadoDatos(TMainForm& v);

}  // namespace vardes::ui
