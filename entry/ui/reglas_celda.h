#pragma once
// The cell rules of the frame's line grids: when the user leaves the subject
// cell of a row for another cell of it, a subject typed there as "." becomes
// "-"; in the subject-line grids, leaving the subject, hours or pattern cell
// with hours but no session pattern fills in the default pattern. The
// subject-line grids also keep the preference panel on the current row.

class QWidget;

namespace vardes {
class MarcoDatosTablas;
}

namespace vardes::ui {

// Connects the rules to the grids inside `marco` (called once they exist);
// `tablas` is the frame's table side: its current table, its data module and
// its link to the preference panel.
void ConectarReglasCelda(QWidget& marco, MarcoDatosTablas& tablas);

}  // namespace vardes::ui
