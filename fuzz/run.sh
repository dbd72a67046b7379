#!/usr/bin/env bash
# Runs one fuzz target from the fixtures as seeds.
#   fuzz/run.sh archivo_datos|archivo_legado|configuracion [seconds] [build folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
target="$1"
seconds="${2:-600}"
out="${3:-$root/build-fuzz}"
corpus="$out/corpus-$target"
mkdir -p "$corpus"
case "$target" in
  archivo_datos) seeds="$root/tests/fixtures/datos/dat" ;;
  archivo_legado) seeds="$root/tests/fixtures/datos/legado" ;;
  configuracion) seeds="$root/tests/fixtures/datos/cfg" ;;
  *) echo "unknown target $target" >&2; exit 2 ;;
esac
cd "$out"
exec "./fuzz_$target" "$corpus" "$seeds" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
  -max_len=200000 -print_final_stats=1
