#!/usr/bin/env bash
# Takes screenshots under Xvfb on a real-size placed data set: the structure
# dialog, the list of what a deleted day took out, and the day headings after
# a day is deleted and one inserted.
#   tests/screenshot_structure.sh [PREFIX] [DATA.DAT] [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
VARDES_CAPTURA_FILTRO='CapturaEstructura.*' exec "$top/tests/screenshot_data_frame.sh" "${1:-$top/structure}" "${2:-}" "${3:-$top/build}"
