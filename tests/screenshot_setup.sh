#!/usr/bin/env bash
# Takes screenshots of the set-up tools' windows under Xvfb: the template
# window (both pages), the group dialog, the teachers' bulk-add dialog, the
# structure dialog and the data-entry guide.
#   tests/screenshot_setup.sh [PREFIX] [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
prefijo=${1:-$top/setup}
build=${2:-$top/build}
exe=$(find "$build" -type f -name test_shell -perm -u+x | head -n 1)
if [ -z "$exe" ]; then
  echo "test_shell is not built in $build (cmake --build $build --target test_shell)" >&2
  exit 1
fi
case "$prefijo" in /*) ;; *) prefijo=$PWD/$prefijo ;; esac
VARDES_CAPTURA="$prefijo" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x800x24" \
  "$exe" --gtest_filter='Configuracion.*'
echo "Screenshots: ${prefijo}_*.png"
