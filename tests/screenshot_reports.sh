#!/usr/bin/env bash
# Screenshots of the report windows (paper dialog, previews of the teacher list,
# the teachers with their lines, the connections and the subject lines,
# printed-words editor, timetables) under Xvfb, on a data set of a real
# school's size made by bench_generation.
#   tests/screenshot_reports.sh [OUTPUT_DIR] [BUILD_DIR] [DATA.DAT]
# DATA.DAT (its settings file beside it, when it has one) instead of the
# school written by bench_generation; a placed one prints its timetables.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/capturas_informes}
build=${2:-$top/build}
exe=$(find "$build" -type f -name test_reports_qt -perm -u+x | head -n 1)
gen=$(find "$build" -type f -name bench_generation -perm -u+x | head -n 1)
if [ -z "$exe" ] || [ -z "$gen" ]; then
  echo "build test_reports_qt and bench_generation in $build first" >&2
  exit 1
fi
mkdir -p "$out"
case "$out" in /*) ;; *) out=$PWD/$out ;; esac
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
datos=${3:-}
if [ -z "$datos" ]; then
  datos=$tmp/escuela.DAT
  "$gen" --write "$datos" 2000 7 >/dev/null
fi
case "$datos" in /*) ;; *) datos=$PWD/$datos ;; esac
VARDES_CAPTURA_DIR="$out" VARDES_CAPTURA_DATOS="$datos" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x800x24" \
  "$exe" --gtest_also_run_disabled_tests --gtest_filter='CapturaInformes.*'
echo "Screenshots in $out"
