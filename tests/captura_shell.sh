#!/usr/bin/env bash
# Runs one of the main window's disabled screenshot tests under Xvfb on a
# real-size data set.
#   tests/captura_shell.sh FILTER SESSIONS PREFIX [DATA.DAT] [BUILD_DIR]
# Without DATA.DAT a school of SESSIONS sessions is written with bench_generation.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
filtro=$1
sesiones=$2
prefijo=$3
datos=${4:-}
build=${5:-$top/build}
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
  "$generador" --write "$datos" "$sesiones" 7
fi
case "$datos" in /*) ;; *) datos=$PWD/$datos ;; esac
VARDES_CAPTURA="$prefijo" VARDES_CAPTURA_DATOS="$datos" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x800x24" \
  "$exe" --gtest_also_run_disabled_tests --gtest_filter="$filtro"
echo "Screenshots: ${prefijo}_*.png"
