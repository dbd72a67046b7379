#!/usr/bin/env python3
"""Gives each headless writer of matar.py damaged input files.

Each input of a writer is replaced in turn by an empty file, its first half,
random bytes of its size, a copy with its header bytes scrambled, a folder, a
pipe and a link to nothing. Prints, per writer, input and damage, the exit
status, the last line of its messages, and whether its other files were left
as they were.

  malos.py BUILD_DIR [--writers a,b]

Exit status 1 when a damaged input ended 0 (unless the whole new files were
written), changed a file, left something behind, said nothing, crashed or hung.
"""
import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import matar  # noqa: E402

INPUTS = {
    "vardes-gen": ["escuela.DAT"],
    "vardes-dat": ["entrada.DAT"],
    "grupos-org": ["datos/alum.dbf", "datos/tipos.dbf", "datos/cursos.dbf"],
    "yedra-exportar": ["horario.xml"],
    "yedra-importar": ["VTEMP/SOLUC.DBF", "VTEMP/PROFT.DBF"],
    "xade-exportar": ["xade/gruposCentro.csv", "xade/materiasHorarioOfertaCentro.csv"],
    "xade-importar": ["VTEMP/SOLUC.DBF", "VTEMP/ASIGT.DBF"],
}


def damage(path, kind, rng):
    data = path.read_bytes() if path.is_file() else b""
    path.unlink()
    if kind == "vacío":
        path.write_bytes(b"")
    elif kind == "mitad":
        path.write_bytes(data[: len(data) // 2])
    elif kind == "azar":
        path.write_bytes(bytes(rng.getrandbits(8) for _ in range(len(data))))
    elif kind == "cabecera":
        head = bytearray(data[:32])
        for i in range(0, len(head), 3):
            head[i] = rng.getrandbits(8)
        path.write_bytes(bytes(head) + data[32:])
    elif kind == "carpeta":
        path.mkdir()
    elif kind == "tubería":
        os.mkfifo(path)
    elif kind == "enlace roto":
        path.symlink_to(path.parent / "no-existe")


KINDS = ["vacío", "mitad", "azar", "cabecera", "carpeta", "tubería", "enlace roto"]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build")
    ap.add_argument("--writers", default="")
    a = ap.parse_args()
    rng = random.Random(1)
    root = Path(tempfile.mkdtemp(prefix="malos-"))
    bad = total = 0
    try:
        for w in matar.make_writers(Path(a.build).resolve(), root, set(filter(None, a.writers.split(",")))):
            w.save_old()
            old = w.state()
            w.run()
            new = w.state()
            for rel in INPUTS[w.name]:
                for kind in KINDS:
                    w.restore_old()
                    target = w.root / rel
                    damage(target, kind, rng)
                    key = f"{target.parent.name}/{target.name.upper()}"
                    try:
                        r = subprocess.run(w.cmd, cwd=w.cwd, env=w.env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.PIPE, timeout=20)
                        status, err = r.returncode, r.stderr.decode("utf-8", "replace").strip().splitlines()
                    except subprocess.TimeoutExpired:
                        status, err = "hang", []
                    now = w.state()
                    changed = sorted(k for k in set(old) | set(now) if k != key and old.get(k) != now.get(k))
                    done_whole = status == 0 and all(now.get(k) == new.get(k) for k in new if k != key)
                    left = matar.leftovers(w.work)
                    line = {"writer": w.name, "input": rel, "damage": kind, "status": status,
                            "message": err[-1] if err else "", "changed": changed[:6], "leftovers": left}
                    total += 1
                    sound = (not left and status != "hang" and (isinstance(status, int) and status >= 0)
                             and (done_whole or (status != 0 and not changed and err)))
                    if not sound:
                        bad += 1
                        line["fault"] = True
                    print(json.dumps(line, ensure_ascii=False))
                    sys.stdout.flush()
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print(f"{total} damaged inputs, {bad} not refused soundly")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
