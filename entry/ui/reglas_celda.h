#pragma once
// The cell rules of the frame's line grids: when the user leaves the subject
// cell of a row for another cell of it, a subject typed there as "." becomes
// "-"; in the subject-line grids, leaving the subject, hours or pattern cell
// with hours but no session pattern fills in the default pattern. The
// subject-line grids also keep the preference panel on the current row.

namespace vardes::ui {

class TMarcoDatos;

// Connects the rules to the grids of the frame (called once they exist).
void ConectarReglasCelda(TMarcoDatos& marco);

}  // namespace vardes::ui
