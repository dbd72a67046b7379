#!/usr/bin/env bash
# Screenshots of the transfer tools' windows under Xvfb, on the benchmark's
# school of 2,000 students (80 groups, 150 teachers), also shown inside a
# stand-in of the generator's wizard window.
#   tests/transfer/capturas.sh [OUTPUT_DIR] [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$top/capturas-transfer}
build=${2:-$top/build}
mkdir -p "$out"
case "$out" in /*) ;; *) out=$PWD/$out ;; esac
datos=$(mktemp -d)
trap 'rm -rf "$datos"' EXIT
"$build/bench/bench_transfer" --escribir "$datos" >/dev/null
VARDES_CAPTURA_DIR="$out" VARDES_CAPTURA_DATOS="$datos" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1024x768x24" \
  "$build/tests/test_transfer_ventanas" --gtest_also_run_disabled_tests --gtest_filter='CapturaTest.*'
echo "Screenshots in $out"
