#!/usr/bin/env bash
# Takes screenshots of line edits and a room deletion under Xvfb on a
# real-size placed data set: the messages naming the sessions taken off, the
# cross table after a cut and paste, the timetable after the deletion.
#   tests/screenshot_edicion.sh [PREFIX] [DATA.DAT] [BUILD_DIR]
# Without DATA.DAT a school of 1500 sessions is written with bench_generation
# (its sessions are placed as the data set keeps them: place them first with
# vardes-gen ... --mode PonerTodas -o for a timetable to edit).
top=$(cd "$(dirname "$0")/.." && pwd)
exec "$top/tests/captura_shell.sh" 'CapturaEdicion.*' 1500 "${1:-$top/edicion}" "${2:-}" "${3:-$top/build}"
