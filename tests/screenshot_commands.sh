#!/usr/bin/env bash
# Takes screenshots under Xvfb of the windows the main window's commands open,
# on a school of 6 days and 11 periods with ten-letter codes and accented names
# made by the test itself: the cross-table page, the question of "Reemplazar
# todo" over the find window, the lines after "Suprimir línea", the session
# inspector on a list page, the generation wizard's first step and the lines
# after a "Reemplazar todo" that empties a pattern.
#   tests/screenshot_commands.sh [PREFIX] [BUILD_DIR]
# VARDES_CAPTURA_HORAS sets another number of periods a day.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
prefijo=${1:-$top/commands}
build=${2:-$top/build}
exe=$(find "$build" -type f -name test_shell -perm -u+x | head -n 1)
if [ -z "$exe" ]; then
  echo "test_shell is not built in $build (cmake --build $build --target test_shell)" >&2
  exit 1
fi
case "$prefijo" in /*) ;; *) prefijo=$PWD/$prefijo ;; esac
VARDES_CAPTURA="$prefijo" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x800x24" \
  "$exe" --gtest_also_run_disabled_tests --gtest_filter='CapturaOrdenes.*'
echo "Screenshots: ${prefijo}_*.png"
