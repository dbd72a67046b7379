#!/usr/bin/env bash
# Walks a school's settings in the main window under Xvfb on a real-size
# school of seven days of nine periods with ten-letter accented codes (a
# weekday deleted on the way), with screenshots; then starts the program
# itself on it, kills it after its backup and starts it again.
#   tests/screenshot_settings.sh [PREFIX] [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
prefijo=${1:-$top/settings}
build=${2:-$top/build}
exe=$(find "$build" -type f -name test_shell -perm -u+x | head -n 1)
generador=$(find "$build" -type f -name bench_generation -perm -u+x | head -n 1)
if [ -z "$exe" ] || [ -z "$generador" ]; then
  echo "test_shell and bench_generation must be built in $build" >&2
  exit 1
fi
case "$prefijo" in /*) ;; *) prefijo=$PWD/$prefijo ;; esac
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$generador" --write "$tmp/CENTRO.DAT" 1500 1 --days 7 --periods 9 --break 3 --long-codes --real-names
VARDES_CAPTURA="$prefijo" VARDES_CAPTURA_DATOS="$tmp/CENTRO.DAT" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x800x24" \
  "$exe" --gtest_also_run_disabled_tests --gtest_filter='CapturaAjustes.*'
echo "Screenshots: ${prefijo}_*.png"
