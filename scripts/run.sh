#!/usr/bin/env bash
# Starts the generator in the user's working folder ($VARDES_HOME, default
# ~/Vardes), creating the folder and filling it from data/ on first use.
set -euo pipefail
build=${1:-build}
top=$(cd "$(dirname "$0")/.." && pwd)
home=${VARDES_HOME:-$HOME/Vardes}
mkdir -p "$home"
if [ -d "$top/data" ]; then
  # Delivered files are copied once; the user's own edits are never overwritten.
  cp -rn "$top/data/." "$home/" 2>/dev/null || true
fi
cd "$home"

for prog in vardes vardes-gen; do
  exe=$(find "$top/$build/apps" -maxdepth 2 -type f -name "$prog" -perm -u+x 2>/dev/null | head -n 1)
  if [ -n "$exe" ]; then
    if [ "$prog" != vardes ]; then
      echo "The generator's window is not built yet; starting $prog instead."
    fi
    exec "$exe" "${@:2}"
  fi
done
echo "The generator's window is not built yet: so far the suite has its platform"
echo "layer and timetable model, exercised by 'make test' and the programs in bench/."
echo "Working folder prepared: $home"
