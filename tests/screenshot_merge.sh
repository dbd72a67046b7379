#!/usr/bin/env bash
# Takes screenshots under Xvfb of "Combinar horarios" in the main window on a
# real-size placed data set merged with itself after Monday was deleted: the
# wizard's steps, what the merge names and the merged timetable.
#   tests/screenshot_merge.sh [PREFIX] [DATA.DAT] [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
exec "$top/tests/captura_shell.sh" 'CapturaCombinar.*' 1500 "${1:-$top/merge}" "${2:-}" "${3:-$top/build}"
