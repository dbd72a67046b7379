#!/usr/bin/env bash
# Shows that a change to the generator leaves its results as they were: the
# same schools, modes, seeds, presets and powers give the same output data sets
# byte for byte, the same JSON line (the run time aside) and the same
# diagnoses of a cell.
#
#   bench/compare_generation.sh record DIR [SCHOOLS]
#       Runs every case below with $VARDES_GEN (default
#       build/apps/vardes-gen/vardes-gen) and keeps in DIR, for each case,
#       CASE.DAT (the data set written with -o), CASE.json (the run's JSON line
#       without "seconds", keys sorted), CASE.status (its exit status) and, for
#       the diagnoses, CASE.txt. The schools are written into DIR/schools with
#       $BENCH_GENERATION (default build/bench/bench_generation) --write, or
#       copied from the folder SCHOOLS when given (reuse the "before" schools
#       for the "after" run, so that a change to the school writer does not
#       show as a change of the generator).
#   bench/compare_generation.sh compare BEFORE AFTER
#       cmp's every kept file of BEFORE against AFTER; exit status 0 when all
#       are the same, 1 otherwise (the differing files are listed).
#
# Typical use: build the unchanged tree and copy its vardes-gen and
# bench_generation aside (or record at once); make the change, build, then
#   VARDES_GEN=OLD/vardes-gen BENCH_GENERATION=OLD/bench_generation record /tmp/before
#   record /tmp/after /tmp/before/schools
#   compare /tmp/before /tmp/after
# No case sets --time-limit and every case sets --session-minutes 0, so that
# no clock decides anything and the results depend only on the seed. The whole
# record takes about a minute on an idle machine (the full-week cases at
# preset Alta most). Needs jq.
set -euo pipefail

raiz=$(cd "$(dirname "$0")/.." && pwd)
VARDES_GEN=${VARDES_GEN:-$raiz/build/apps/vardes-gen/vardes-gen}
BENCH_GENERATION=${BENCH_GENERATION:-$raiz/build/bench/bench_generation}

# School name, sessions, seed, hours of each group a week (30: full weeks).
ESCUELAS=(
  "s300 300 1 25"
  "s1200 1200 2 25"
  "s3000 3000 3 25"
  "h300 300 5 30"
  "h1200 1200 4 30"
)

# Case name, input (a school, or an earlier case's output), mode, options.
CASOS=(
  "s300.todas1   s300        PonerTodas --seed 1"
  "s300.todas2   s300        PonerTodas --seed 2 --preset Media1 --power 2"
  "s300.alta     s300        PonerTodas --seed 3 --preset Alta --power 6"
  "s300.adv      s300        PonerTodas --seed 4 --advanced"
  "s300.conds    s300        PonerTodas --seed 5 --condition building-cuts=1 --condition minimum-sessions=1"
  "s300.mover    s300.todas1 MoverNoCondic --seed 6"
  "s300.moveradv s300.todas1 MoverNoCondic --seed 7 --advanced"
  "s1200.todas1  s1200       PonerTodas --seed 1"
  "s1200.todas2  s1200       PonerTodas --seed 2 --preset Media2 --power 3"
  "s1200.adv     s1200       PonerTodas --seed 3 --advanced"
  "s1200.mover   s1200.todas1 MoverNoCondic --seed 4 --power 2"
  "s1200.p5      s1200       PonerTodas --seed 6 --power 5"
  "s3000.todas1  s3000       PonerTodas --seed 1"
  "s3000.todas2  s3000       PonerTodas --seed 2 --preset Prueba --power 1"
  "s3000.mover   s3000.todas1 MoverNoCondic --seed 3"
  "s3000.p6      s3000       PonerTodas --seed 4 --power 6"
  "h300.todas1   h300        PonerTodas --seed 1"
  "h300.alta     h300        PonerTodas --seed 2 --preset Alta --power 5"
  "h300.nocol    h300.todas1 PonerNoColocadas --seed 3 --power 4"
  "h1200.todas1  h1200       PonerTodas --seed 1"
  "h1200.alta    h1200       PonerTodas --seed 2 --preset Alta --power 4"
  "h1200.adv     h1200       PonerTodas --seed 3 --advanced"
  "h1200.mover   h1200.todas1 MoverNoCondic --seed 4"
  "h1200.nocol   h1200.mover PonerNoColocadas --seed 5 --power 3"
)

# Diagnoses: input, then session/day/hour triples (day and hour from 1).
DIAGNOSTICOS=(
  "s300.todas1 0/1/1 5/2/3 17/3/4 42/4/2 99/5/6 150/1/5 230/3/1 299/5/5"
  "h1200.todas1 3/1/2 77/2/4 310/3/3 555/4/5 801/5/1 1000/1/6 1199/4/4"
  "h1200.nocol 12/2/2 400/3/6 640/5/3 900/1/4"
)

registrar() {
  local dir=$1 escuelas=${2:-}
  mkdir -p "$dir/schools"
  if [[ -n $escuelas ]]; then
    cp "$escuelas"/*.DAT "$dir/schools/"
  else
    for e in "${ESCUELAS[@]}"; do
      read -r nombre n semilla horas <<<"$e"
      "$BENCH_GENERATION" --write "$dir/schools/$nombre.DAT" "$n" "$semilla" "$horas"
    done
  fi
  for c in "${CASOS[@]}"; do
    read -r nombre entrada modo opciones <<<"$c"
    local archivo="$dir/schools/$entrada.DAT"
    [[ -f $archivo ]] || archivo="$dir/$entrada.DAT"
    local estado=0
    # shellcheck disable=SC2086
    "$VARDES_GEN" "$archivo" --mode "$modo" $opciones --session-minutes 0 -o "$dir/$nombre.DAT" \
      >"$dir/$nombre.log" 2>&1 || estado=$?
    echo "$estado" >"$dir/$nombre.status"
    # The last line is the JSON line; kept as it is when it is not JSON.
    if ! tail -n 1 "$dir/$nombre.log" | jq -S 'del(.seconds)' >"$dir/$nombre.json" 2>/dev/null; then
      tail -n 1 "$dir/$nombre.log" >"$dir/$nombre.json"
    fi
    printf '%-14s exit %s %s\n' "$nombre" "$estado" \
      "$(jq -c '{placed, unplaced, searches, feasibility_tests}' "$dir/$nombre.json" 2>/dev/null || true)"
  done
  for d in "${DIAGNOSTICOS[@]}"; do
    read -r entrada celdas <<<"$d"
    for t in $celdas; do
      IFS=/ read -r s dia hora <<<"$t"
      "$VARDES_GEN" diagnose "$dir/$entrada.DAT" --session "$s" --day "$dia" --hour "$hora" \
        >"$dir/diag.$entrada.$s.$dia.$hora.txt" 2>&1 || true
    done
  done
}

comparar() {
  local antes=$1 despues=$2 distintos=0 n=0
  for f in "$antes"/*.DAT "$antes"/*.json "$antes"/*.status "$antes"/*.txt "$antes"/schools/*.DAT; do
    [[ -e $f ]] || continue
    local rel=${f#"$antes"/}
    n=$((n + 1))
    if ! cmp -s "$f" "$despues/$rel"; then
      echo "differs: $rel"
      distintos=$((distintos + 1))
    fi
  done
  echo "$n files compared, $distintos differ"
  [[ $distintos -eq 0 ]]
}

case ${1:-} in
  record) registrar "${2:?DIR}" "${3:-}" ;;
  compare) comparar "${2:?BEFORE}" "${3:?AFTER}" ;;
  *)
    sed -n '2,/^set /p' "$0" | sed '$d' >&2
    exit 2
    ;;
esac
