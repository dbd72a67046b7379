#!/usr/bin/env bash
# Takes screenshots of the session inspector and editor under Xvfb on a
# real-size data set placed by a generation run.
#   tests/screenshot_session.sh [PREFIX] [DATA.DAT] [BUILD_DIR]
# Without DATA.DAT a school of 3000 sessions is written with bench_generation.
top=$(cd "$(dirname "$0")/.." && pwd)
exec "$top/tests/captura_shell.sh" 'CapturaSesion.*' 3000 "${1:-$top/session}" "${2:-}" "${3:-$top/build}"
