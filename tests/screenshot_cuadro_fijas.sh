#!/usr/bin/env bash
# Takes screenshots under Xvfb, on a real-size placed data set, of a line
# edited in the cross table's editors and the question on closing, a teacher
# of fixed sessions deleted, a run paused with its counters, and a data set
# opened beside settings written for another one; the texts of the boxes go
# to PREFIX_cajas.txt.
#   tests/screenshot_cuadro_fijas.sh [PREFIX] [DATA.DAT] [BUILD_DIR]
# Without DATA.DAT a school of 1500 sessions is written with bench_generation
# (place it first with vardes-gen ... --mode PonerTodas -o for a timetable).
top=$(cd "$(dirname "$0")/.." && pwd)
exec "$top/tests/captura_shell.sh" 'CapturaCuadroYFijas.*' 1500 "${1:-$top/cuadro_fijas}" "${2:-}" "${3:-$top/build}"
