#!/usr/bin/env bash
# Screenshots of the launcher window under Xvfb: with an update offered by a
# version service on the loopback interface, and during its download.
#   tests/launcher/captura_lanzador.sh [OUTPUT.png] [BUILD_DIR]
# writes OUTPUT.png and OUTPUT-descarga.png.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$top/lanzador.png}
build=${2:-$top/build}
exe=$(find "$build" -type f -name test_launcher_ui -perm -u+x | head -n 1)
if [ -z "$exe" ]; then
  echo "test_launcher_ui is not built in $build (cmake --build $build --target test_launcher_ui)" >&2
  exit 1
fi
case "$out" in /*) ;; *) out=$PWD/$out ;; esac
VARDES_CAPTURA="$out" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 800x500x24" \
  "$exe" --gtest_also_run_disabled_tests --gtest_filter='CapturaLanzador.*'
echo "Screenshots: $out ${out%.png}-descarga.png"
