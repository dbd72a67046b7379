#!/usr/bin/env bash
# Takes screenshots of the list pages of the solution frame under Xvfb on a
# real-size data set placed by a short generation run.
#   tests/screenshot_solution_lists.sh [PREFIX] [DATA.DAT] [BUILD_DIR]
# Without DATA.DAT a school of 3000 sessions is written with bench_generation.
top=$(cd "$(dirname "$0")/.." && pwd)
exec "$top/tests/captura_shell.sh" 'CapturaListas.*' 3000 "${1:-$top/solution_lists}" "${2:-}" "${3:-$top/build}"
