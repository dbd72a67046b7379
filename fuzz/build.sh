#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer + sanitizers) into build-fuzz/.
#   fuzz/build.sh [build folder]        (JOBS=N sets the parallel jobs)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build-fuzz}"
cmake -S "$root/fuzz" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ > /dev/null
cmake --build "$out" ${JOBS:+-j "$JOBS"}
echo "Fuzz targets in $out: fuzz_archivo_datos fuzz_archivo_legado fuzz_configuracion fuzz_dbf fuzz_idioma"
echo "  fuzz_organizador fuzz_xade fuzz_yedra fuzz_soluc"
