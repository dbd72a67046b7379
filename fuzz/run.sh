#!/usr/bin/env bash
# Runs one fuzz target, seeded from the fixtures (and the delivered files).
#   fuzz/run.sh TARGET [seconds] [build folder] [libFuzzer options...]
# TARGET: archivo_datos archivo_legado configuracion dbf idioma organizador
#         xade yedra soluc. organizador needs build/bench/bench_organizer (the
#         normal build) to write its sound data folder; BENCH_ORGANIZER names
#         another one.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
target="$1"
seconds="${2:-600}"
out="$(cd "${3:-$root/build-fuzz}" && pwd)"
shift $(($# < 3 ? $# : 3))
corpus="$out/corpus-$target"
seeds="$out/semillas-$target"
mkdir -p "$corpus" "$seeds"
case "$target" in
  archivo_datos) seeds="$root/tests/fixtures/datos/dat" ;;
  archivo_legado) seeds="$root/tests/fixtures/datos/legado" ;;
  configuracion) seeds="$root/tests/fixtures/datos/cfg" ;;
  dbf) cp "$root"/data/*.DBF "$seeds/" ;;
  idioma) cp "$root"/data/*.IDI "$seeds/" ;;
  yedra) seeds="$root/tests/fixtures/transfer/yedra" ;;
  xade)
    # The fixture's eight files in one input, in the order the target reads them.
    f="$root/tests/fixtures/transfer/xade"
    first=1
    for n in convocatoriasCentro gruposCentro subgruposCentro materiasHorarioOfertaCentro \
             materiasHorarioOfertaXeral actividadesProfesor aulasCentro profesoresGrupoCentro; do
      [ $first = 1 ] || printf '\n--CSV--\n'
      cat "$f/$n.csv"
      first=0
    done > "$seeds/exportacion" ;;
  soluc) export FUZZ_SEMILLA="$seeds/SOLUC.DBF" ;;
  organizador)
    carpeta="$out/carpeta-organizador"
    if [ ! -f "$carpeta/alum.dbf" ]; then
      "${BENCH_ORGANIZER:-$root/build/bench/bench_organizer}" --write "$carpeta" 60 6 1 > /dev/null
    fi
    export FUZZ_CARPETA="$carpeta" FUZZ_SEMILLAS="$seeds" ;;
  *) echo "unknown target $target" >&2; exit 2 ;;
esac
cd "$out"
exec "./fuzz_$target" "$corpus" "$seeds" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
  -max_len=200000 -print_final_stats=1 "$@"
