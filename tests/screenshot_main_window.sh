#!/usr/bin/env bash
# Takes a screenshot of the generator's main window under Xvfb, after opening a
# fixture data set through the open command, and one of its kept-states dialog
# (OUTPUT with "-estados" before ".png").
#   tests/screenshot_main_window.sh [OUTPUT.png] [DATA.DAT] [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/main_window.png}
datos=${2:-$top/tests/fixtures/datos/dat/actual_O.dat}
build=${3:-$top/build}
exe=$(find "$build" -type f -name test_shell -perm -u+x | head -n 1)
if [ -z "$exe" ]; then
  echo "test_shell is not built in $build (cmake --build $build --target test_shell)" >&2
  exit 1
fi
case "$out" in /*) ;; *) out=$PWD/$out ;; esac
case "$datos" in /*) ;; *) datos=$PWD/$datos ;; esac
VARDES_CAPTURA="$out" VARDES_CAPTURA_ESTADOS="${out%.png}-estados.png" VARDES_CAPTURA_DATOS="$datos" \
  QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x800x24" \
  "$exe" --gtest_also_run_disabled_tests --gtest_filter='CapturaTest.*'
echo "Screenshots: $out ${out%.png}-estados.png"
