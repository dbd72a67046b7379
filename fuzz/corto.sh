#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each a short, seeded while over
# its corpus, so that a change that breaks their build or makes a reader
# crash on its seeds fails here. Called by `make test`.
#   fuzz/corto.sh [fuzz build folder] [normal build folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build-fuzz}"
normal="$(cd "${2:-$root/build}" && pwd)"
mkdir -p "$out"
bash "$root/fuzz/build.sh" "$out" > "$out/compilar.log" 2>&1 || { tail -40 "$out/compilar.log"; exit 1; }
for t in archivo_datos archivo_legado configuracion dbf idioma organizador xade yedra soluc; do
  log="$out/corto-$t.log"
  if ! BENCH_ORGANIZER="$normal/bench/bench_organizer" bash "$root/fuzz/run.sh" "$t" 20 "$out" -seed=1 -runs=300 \
    > "$log" 2>&1; then
    echo "fuzz_$t falló (registro completo: $log):"
    tail -40 "$log"
    exit 1
  fi
done
echo "fuzz: los nueve objetivos compilan con clang y pasan una pasada corta"
