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

exe="$top/$build/apps/vardes/vardes"
if [ ! -x "$exe" ]; then
  echo "The generator is not built in $top/$build." >&2
  exit 1
fi
exec "$exe" "${@:2}"
