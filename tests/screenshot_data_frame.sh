#!/usr/bin/env bash
# Takes screenshots of the data-entry frame under Xvfb on a real-size data set:
# one per page, one with lines selected and the search dialog, one of the
# error list.
#   tests/screenshot_data_frame.sh [PREFIX] [DATA.DAT] [BUILD_DIR]
# Without DATA.DAT a school of 3000 sessions is written with bench_generation.
# VARDES_CAPTURA_PRUEBAS picks other screenshot tests of test_shell (default
# CapturaMarco.*).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
prefijo=${1:-$top/data_frame}
datos=${2:-}
build=${3:-$top/build}
exe=$(find "$build" -type f -name test_shell -perm -u+x | head -n 1)
if [ -z "$exe" ]; then
  echo "test_shell is not built in $build (cmake --build $build --target test_shell)" >&2
  exit 1
fi
case "$prefijo" in /*) ;; *) prefijo=$PWD/$prefijo ;; esac
if [ -z "$datos" ]; then
  generador=$(find "$build" -type f -name bench_generation -perm -u+x | head -n 1)
  if [ -z "$generador" ]; then
    echo "bench_generation is not built in $build (cmake --build $build --target bench_generation)" >&2
    exit 1
  fi
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  datos=$tmp/CENTRO.DAT
  "$generador" --write "$datos" 3000 7
fi
case "$datos" in /*) ;; *) datos=$PWD/$datos ;; esac
VARDES_CAPTURA="$prefijo" VARDES_CAPTURA_DATOS="$datos" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x800x24" \
  "$exe" --gtest_also_run_disabled_tests --gtest_filter="${VARDES_CAPTURA_PRUEBAS:-CapturaMarco.*}"
echo "Screenshots: ${prefijo}_*.png"
