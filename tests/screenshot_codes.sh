#!/usr/bin/env bash
# Takes screenshots under Xvfb of the code guards of the data frame, the group
# template over an existing group, the jump from the error list and the open of
# a file with a connection number out of range, and the import of the
# organizer's result with two subjects alike but for letter case, on a school
# with long accented codes.
#   tests/screenshot_codes.sh [PREFIX] [DATA.DAT] [BUILD_DIR]
# Without DATA.DAT a school of 1500 sessions over six days of nine periods,
# with long codes and real names, is written with bench_generation.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
prefijo=${1:-$top/codigos}
datos=${2:-}
build=${3:-$top/build}
if [ -z "$datos" ]; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  datos=$tmp/CENTRO.DAT
  "$build/bench/bench_generation" --write "$datos" 1500 1 --days 6 --periods 9 --break 3 --long-codes --real-names
fi
"$top/tests/captura_shell.sh" "CapturaCodigos.*" 1500 "$prefijo" "$datos" "$build"
