#!/usr/bin/env bash
# Takes screenshots of the main window switching between the data frame and
# the docked solution frame under Xvfb on a real-size data set.
#   tests/screenshot_activation.sh [PREFIX] [DATA.DAT] [BUILD_DIR]
# Without DATA.DAT a school of 3000 sessions is written with bench_generation.
top=$(cd "$(dirname "$0")/.." && pwd)
exec "$top/tests/captura_shell.sh" 'CapturaActivacion.*' 3000 "${1:-$top/activation}" "${2:-}" "${3:-$top/build}"
