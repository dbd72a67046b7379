#!/usr/bin/env bash
# Takes screenshots of the run window under Xvfb during a full run on a
# real-size data set: at the start, half-way through and at the end.
#   tests/screenshot_generation.sh [PREFIX] [DATA.DAT] [BUILD_DIR]
# Without DATA.DAT a school of 1200 sessions is written with bench_generation.
top=$(cd "$(dirname "$0")/.." && pwd)
exec "$top/tests/captura_shell.sh" 'CapturaGenerar.*' 1200 "${1:-$top/generation}" "${2:-}" "${3:-$top/build}"
