#!/usr/bin/env bash
# Takes screenshots of the data frame's side panels under Xvfb on a real-size
# data set: preferences of a teacher and of a line, the clause wizard, the
# subject colours, the connection distribution and the preference summary.
#   tests/screenshot_panels.sh [PREFIX] [DATA.DAT] [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
VARDES_CAPTURA_FILTRO='CapturaPaneles.*' exec "$top/tests/screenshot_data_frame.sh" "${1:-$top/panels}" "${2:-}" "${3:-$top/build}"
