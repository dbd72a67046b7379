#!/usr/bin/env bash
# Takes screenshots of the solution frames under Xvfb on a real-size data set
# placed by a generation run: views, change dialog, cell layout, colours.
#   tests/screenshot_solution.sh [PREFIX] [DATA.DAT] [BUILD_DIR]
# Without DATA.DAT a school of 3000 sessions is written with bench_generation.
top=$(cd "$(dirname "$0")/.." && pwd)
exec "$top/tests/captura_shell.sh" 'CapturaSoluciones.*' 3000 "${1:-$top/solution}" "${2:-}" "${3:-$top/build}"
