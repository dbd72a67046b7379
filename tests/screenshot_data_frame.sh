#!/usr/bin/env bash
# Takes screenshots of the data-entry frame under Xvfb on a real-size data set:
# one per page, one with lines selected and the search dialog, one of the
# error list.
#   tests/screenshot_data_frame.sh [PREFIX] [DATA.DAT] [BUILD_DIR]
# Without DATA.DAT a school of 3000 sessions is written with bench_generation.
# VARDES_CAPTURA_FILTRO picks another screenshot test (default CapturaMarco.*).
top=$(cd "$(dirname "$0")/.." && pwd)
exec "$top/tests/captura_shell.sh" "${VARDES_CAPTURA_FILTRO:-CapturaMarco.*}" 3000 "${1:-$top/data_frame}" "${2:-}" "${3:-$top/build}"
