#!/usr/bin/env bash
# Takes screenshots of the set-up tools' windows under Xvfb: the template
# window (both pages), the group dialog, the teachers' bulk-add dialog, the
# structure dialog, the data-entry guide and the departments page with its
# exchange messages (on a school of ten-letter codes); then the bulk-add and
# group dialogs and the departments page on a real-size school.
#   tests/screenshot_setup.sh [PREFIX] [BUILD_DIR] [DATA.DAT]
# Without DATA.DAT a school of 3000 sessions is written with bench_generation.
top=$(cd "$(dirname "$0")/.." && pwd)
exec "$top/tests/captura_shell.sh" 'Configuracion.*:DepartamentoIdaYVuelta.*' 3000 "${1:-$top/setup}" "${3:-}" "${2:-$top/build}"
