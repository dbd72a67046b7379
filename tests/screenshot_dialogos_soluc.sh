#!/usr/bin/env bash
# Takes screenshots of the solution frames' small dialogs under Xvfb on a
# real-size data set placed by a generation run.
#   tests/screenshot_dialogos_soluc.sh [PREFIX] [DATA.DAT] [BUILD_DIR]
# Without DATA.DAT a school of 3000 sessions is written with bench_generation.
top=$(cd "$(dirname "$0")/.." && pwd)
exec "$top/tests/captura_shell.sh" 'CapturaDialogosSoluc.*' 3000 "${1:-$top/dialogos_soluc}" "${2:-}" "${3:-$top/build}"
