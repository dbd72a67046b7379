#!/usr/bin/env bash
# Takes screenshots under Xvfb on a real-size data set: the general parameters
# dialog and the cross-table page (teachers by groups, then by subjects).
#   tests/screenshot_parameters.sh [PREFIX] [DATA.DAT] [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
VARDES_CAPTURA_FILTRO='CapturaParametros.*' exec "$top/tests/screenshot_data_frame.sh" "${1:-$top/parameters}" "${2:-}" "${3:-$top/build}"
