#!/usr/bin/env bash
# Takes screenshots of the set-up tools' windows under Xvfb: the template
# window (both pages), the group dialog, the teachers' bulk-add dialog, the
# structure dialog, the data-entry guide and the departments page; then the
# bulk-add and group dialogs and the departments page on a real-size school.
#   tests/screenshot_setup.sh [PREFIX] [BUILD_DIR] [DATA.DAT]
# Without DATA.DAT a school of 3000 sessions is written with bench_generation.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
prefijo=${1:-$top/setup}
build=${2:-$top/build}
datos=${3:-}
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
  "$exe" --gtest_also_run_disabled_tests --gtest_filter='Configuracion.*'
echo "Screenshots: ${prefijo}_*.png"
