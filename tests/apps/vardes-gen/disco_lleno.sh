#!/bin/sh
# vardes-gen with a temporary folder that fills up: it says "no queda espacio"
# naming the file, ends with status 3 (no output written), keeps the output
# file as it was and leaves no folder behind. The folder is a small tmpfs
# mounted in a mount namespace of the test's own; where that is not allowed
# the test is skipped (status 77).
# disco_lleno.sh VARDES_GEN SCHOOL.DAT WORK_FOLDER SIZE
set -u
gen=$1
escuela=$2
dir=$3
tam=$4
rm -rf "$dir"
mkdir -p "$dir/tmp"
printf 'viejo' > "$dir/salida.dat"
unshare -m sh -c '
  mount -t tmpfs -o size="$4" tmpfs "$1/tmp" 2>/dev/null || exit 77
  TMPDIR="$1/tmp" "$2" "$3" --mode PonerTodas --seed 1 -o "$1/salida.dat" > "$1/salida.txt" 2> "$1/errores.txt"
  echo $? > "$1/estado"
  ls -A "$1/tmp" > "$1/quedan"
' sh "$dir" "$gen" "$escuela" "$tam" 2>/dev/null
r=$?
[ $r -eq 77 ] && exit 77
[ -f "$dir/estado" ] || exit 77
fallo=0
estado=$(cat "$dir/estado")
[ "$estado" = 3 ] || { echo "estado $estado, se esperaba 3"; fallo=1; }
grep -q "no queda espacio (" "$dir/errores.txt" || { echo "no dice 'no queda espacio' con el archivo"; fallo=1; }
[ "$(cat "$dir/salida.dat")" = viejo ] || { echo "la salida cambió"; fallo=1; }
[ -s "$dir/quedan" ] && { echo "quedan en la carpeta temporal:"; cat "$dir/quedan"; fallo=1; }
cat "$dir/errores.txt"
exit $fallo
