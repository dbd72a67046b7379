#!/usr/bin/env bash
# Takes screenshots under Xvfb of what the window says of a placed timetable:
# the run window paused and the question on leaving it, a teacher's cell
# marked where his class stands, his daily maximum lowered and an hour
# inserted inside placed classes, each with the message naming the sessions.
#   tests/screenshot_restricciones.sh [PREFIX] [DATA.DAT] [BUILD_DIR]
# Without DATA.DAT a school of 1200 sessions is written with bench_generation.
top=$(cd "$(dirname "$0")/.." && pwd)
exec "$top/tests/captura_shell.sh" 'CapturaRestricciones.*' 1200 "${1:-$top/restricciones}" "${2:-}" "${3:-$top/build}"
