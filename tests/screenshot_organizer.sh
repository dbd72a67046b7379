#!/usr/bin/env bash
# Screenshots of the organizer's windows under Xvfb on a school year of real size.
#   tests/screenshot_organizer.sh [OUTPUT_FOLDER] [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/capturas_grupos}
build=${2:-$top/build}
exe=$(find "$build" -type f -name test_organizer_ui -perm -u+x | head -n 1)
if [ -z "$exe" ]; then
  echo "test_organizer_ui is not built in $build (cmake --build $build --target test_organizer_ui)" >&2
  exit 1
fi
mkdir -p "$out"
case "$out" in /*) ;; *) out=$PWD/$out ;; esac
VARDES_CAPTURAS="$out" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x800x24" \
  "$exe" --gtest_also_run_disabled_tests --gtest_filter='CapturaTest.*'
echo "Screenshots: $out"
