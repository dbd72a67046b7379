#!/usr/bin/env python3
"""Runs the suite's headless writers with their files on a full disk.

Each writer of matar.py gets its fixture on a tmpfs of its own (a private
mount namespace: run as root, or where `unshare -m` is allowed), and is run
with the tmpfs full ("lleno") and with room for about half of what it writes
("a medias"). Prints, per writer and case, the exit status, the last line of
its messages, whether its files were kept (all old), and what it left behind.

  disco_lleno.py BUILD_DIR [--writers a,b]

Exit status 1 when a case neither kept the old files (with a failure status)
nor wrote the whole new ones (with status 0), or left something behind.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import matar  # noqa: E402


def fill(mount, free_kb):
    """Fills the tmpfs but `free_kb` kilobytes."""
    filler = mount / "relleno"
    filler.unlink(missing_ok=True)
    st = os.statvfs(mount)
    avail = st.f_bavail * st.f_frsize // 1024
    if avail > free_kb:
        subprocess.run(["dd", "if=/dev/zero", f"of={filler}", "bs=1k", f"count={avail - free_kb}"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return filler


def main():
    if os.environ.get("DISCO_LLENO_DENTRO") != "1":
        env = dict(os.environ, DISCO_LLENO_DENTRO="1")
        return subprocess.run(["unshare", "-m", "--propagation", "private", sys.executable, *sys.argv], env=env).returncode
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build")
    ap.add_argument("--writers", default="")
    a = ap.parse_args()
    mount = Path(tempfile.mkdtemp(prefix="disco-"))
    keep = Path(tempfile.mkdtemp(prefix="disco-viejo-"))
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256M", "tmpfs", str(mount)], check=True)
    bad = 0
    try:
        for w in matar.make_writers(Path(a.build).resolve(), mount, set(filter(None, a.writers.split(",")))):
            w.save_old(keep)
            old = w.state()
            w.run()
            new = w.state()
            written = sum(p.stat().st_size for f, pat in w.watched for p in f.glob(pat) if p.is_file())
            for case, free_kb in (("lleno", 0), ("a medias", max(4, written // 2048))):
                w.restore_old()
                filler = fill(mount, free_kb)
                r = subprocess.run(w.cmd, cwd=w.cwd, env=w.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                filler.unlink(missing_ok=True)
                err = r.stderr.decode("utf-8", "replace").strip().splitlines()
                verdict, files = matar.classify(w, old, new)
                kept = w.state() == old
                left = matar.leftovers(w.work)
                line = {"writer": w.name, "case": case, "free_kb": free_kb, "status": r.returncode,
                        "message": err[-1] if err else "", "kept": kept, "leftovers": left}
                if not kept:
                    line["left"] = verdict
                    if files:
                        line["files"] = files[:6]
                print(json.dumps(line, ensure_ascii=False))
                sys.stdout.flush()
                # Sound: refused with the old files kept, or done whole.
                if left or not ((r.returncode != 0 and kept) or (r.returncode == 0 and verdict == "new")):
                    bad += 1
            shutil.rmtree(w.root, ignore_errors=True)
    finally:
        subprocess.run(["umount", str(mount)])
        shutil.rmtree(mount, ignore_errors=True)
        shutil.rmtree(keep, ignore_errors=True)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
