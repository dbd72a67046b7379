#!/bin/sh
# grupos-org on a full disk: a small file system (its own mount namespace)
# with a course's data folder and little room left. With no room for the
# copies of the tables, or room for the copies but not for what the run
# writes into them, the run says "no queda espacio" with the table's name,
# ends with the status of a result not written (3), and the data folder is as
# it was, with no work folder left. Skipped (77) where namespaces are not
# allowed.
#   grupos_org_disco_lleno.sh GRUPOS_ORG BENCH_ORGANIZER
set -u
if [ "${DENTRO:-}" != 1 ]; then
  unshare -rm true 2>/dev/null || { echo "sin espacios de nombres de montaje: se omite"; exit 77; }
  DENTRO=1 exec unshare -rm sh "$0" "$@"
fi
org=$1
bench=$2
m=$(mktemp -d)
trap 'umount "$m" 2>/dev/null; rm -rf "$m"' EXIT
mount -t tmpfs -o size=1M tmpfs "$m" || { echo "no se puede montar: se omite"; exit 77; }
"$bench" --write "$m/c" 300 15 3 >/dev/null || exit 1
fallos=0
# Kilobytes left free: not enough for the copies; enough for the copies only.
for libre in 8 160; do
  rm -f "$m/relleno"
  disponible=$(df -k --output=avail "$m" | tail -1)
  dd if=/dev/zero of="$m/relleno" bs=1k count=$((disponible - libre)) 2>/dev/null
  antes=$(cd "$m/c" && ls -A && md5sum ./*)
  "$org" "$m/c" --course DBAC1 --calculate-types >"$m/salida" 2>"$m/errores"
  estado=$?
  despues=$(cd "$m/c" && ls -A && md5sum ./*)
  if [ $estado -ne 3 ]; then echo "libre $libre: estado $estado, se esperaba 3"; fallos=1; fi
  if ! grep -q "«[a-zA-Z0-9]*\.dbf».*no queda espacio" "$m/errores"; then
    echo "libre $libre: no dice que no queda espacio:"; cat "$m/errores"; fallos=1
  fi
  if [ "$antes" != "$despues" ]; then echo "libre $libre: la carpeta de datos ha cambiado"; fallos=1; fi
  echo "libre $libre: $(cat "$m/errores")"
done
exit $fallos
