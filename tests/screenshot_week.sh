#!/usr/bin/env bash
# Walks the week's roads in the main window under Xvfb on a real-size school
# of seven days of nine periods with ten-letter accented codes (weekdays
# deleted and inserted on the way), with screenshots: the printed-words
# dialog's days, the department's change after hours were inserted and
# deleted, a school imported anew, and a merge of two files whose hours do not
# coincide by the clock.
#   tests/screenshot_week.sh [PREFIX] [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$top/build}
generador=$(find "$build" -type f -name bench_generation -perm -u+x | head -n 1)
[ -n "$generador" ] || { echo "bench_generation is not built in $build" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$generador" --write "$tmp/CENTRO.DAT" 1500 1 --days 7 --periods 9 --break 3 --long-codes --real-names
"$top/tests/captura_shell.sh" 'CapturaSemana.*' 1500 "${1:-$top/week}" "$tmp/CENTRO.DAT" "$build"
