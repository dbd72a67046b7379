#!/usr/bin/env bash
# Installs what is missing, builds the student-group organizer and starts it in
# the user's working folder ($VARDES_HOME, default ~/Vardes), whose sub-folders
# are its data folders (one per school year).
#   scripts/grupos.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case "$build" in /*) ;; *) build=$top/$build ;; esac
bash "$top/scripts/install-deps.sh"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$build" --target grupos -j "$(nproc)"
home=${VARDES_HOME:-$HOME/Vardes}
mkdir -p "$home"
cd "$home"
exec "$build/apps/grupos/grupos"
