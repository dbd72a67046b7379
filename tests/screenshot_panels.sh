#!/usr/bin/env bash
# Takes screenshots of the data frame's side panels under Xvfb on a real-size
# data set: preferences of a teacher and of a line, the clause wizard, the
# subject colours, the connection distribution and the preference summary.
#   tests/screenshot_panels.sh [PREFIX] [DATA.DAT] [BUILD_DIR]
# Without DATA.DAT a school of 3000 sessions is written with bench_generation.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
prefijo=${1:-$top/panels}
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
  "$exe" --gtest_also_run_disabled_tests --gtest_filter='CapturaPaneles.*'
echo "Screenshots: ${prefijo}_*.png"
