#!/usr/bin/env bash
# Screenshots of the exchange wizards (import list, import with the XADE tool
# inside the wizard, export list, merge of two data sets of a real school's
# size made by bench_generation, six days, one without Wednesday) under Xvfb.
#   tests/screenshot_exchange.sh [OUTPUT_DIR] [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/capturas_intercambio}
build=${2:-$top/build}
exe=$(find "$build" -type f -name test_exchange_ui -perm -u+x | head -n 1)
gen=$(find "$build" -type f -name bench_generation -perm -u+x | head -n 1)
xade=$(find "$build" -type f -name transvardesxadecsv -perm -u+x | head -n 1)
if [ -z "$exe" ] || [ -z "$gen" ] || [ -z "$xade" ]; then
  echo "build test_exchange_ui, bench_generation and transvardesxadecsv in $build first" >&2
  exit 1
fi
mkdir -p "$out"
case "$out" in /*) ;; *) out=$PWD/$out ;; esac
tmp=$(mktemp -d)
"$gen" --write "$tmp/manana.DAT" 1500 7 --days 6 --periods 9 --break 3 --long-codes --real-names >/dev/null
"$gen" --write "$tmp/tarde.DAT" 1000 11 --days 6 --periods 9 --break 3 --long-codes --real-names >/dev/null
VARDES_CAPTURA_DIR="$out" VARDES_CAPTURA_DATOS="$tmp/manana.DAT" VARDES_CAPTURA_DATOS2="$tmp/tarde.DAT" \
  VARDES_CAPTURA_HERRAMIENTAS="$(dirname "$xade")" VARDES_ROOT="$tmp" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x800x24" \
  "$exe" --gtest_also_run_disabled_tests --gtest_filter='CapturaIntercambio.*'
rm -rf "$tmp"
echo "Screenshots in $out"
