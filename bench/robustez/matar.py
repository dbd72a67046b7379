#!/usr/bin/env python3
"""Kills the suite's headless writers mid-run and looks at what they left.

For each writer a fixture is made, its files before the run kept ("old") and
the files of an uninterrupted run kept ("new"). Then, many times: the old files
are put back, the writer started, and after a random moment it is sent SIGKILL
(or SIGINT / SIGTERM, and then waited for). What it left is classed, file by
file, as old, new, torn (neither) or missing, and the whole as "old", "new",
"mixed" (some old, some new) or "torn". The next run is then started on what
was left, run to its end, and the folders it works in are searched for what
runs leave behind (hidden staging and work folders, locks, temporary files).

  matar.py BUILD_DIR [--kills N] [--signals N] [--writers a,b] [--seed S]

Prints one line per writer and signal with the counts, and a JSON line per
writer at the end. Exit status 1 when a run left a torn or mixed state, or
leftovers after the next run.
"""
import argparse
import hashlib
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path


def digest(p):
    return hashlib.sha256(p.read_bytes()).hexdigest()


def snapshot(folder, pattern="*"):
    """Regular, non-hidden files of a folder by name (upper case) -> digest."""
    return {p.name.upper(): digest(p) for p in folder.glob(pattern) if p.is_file() and not p.name.startswith(".")}


def whole(w, path):
    """Whether a file reads as a whole one of its kind."""
    name = path.name.upper()
    data = path.read_bytes()
    if name.endswith(".DAT"):
        return subprocess.run([w.prog("apps/vardes-dat/vardes-dat"), "info", str(path)], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0
    if name.endswith(".DBF"):
        if len(data) < 32:
            return False
        rows = int.from_bytes(data[4:8], "little")
        header = int.from_bytes(data[8:10], "little")
        size = int.from_bytes(data[10:12], "little")
        return len(data) in (header + rows * size, header + rows * size + 1)
    if name.endswith(".XML"):
        import xml.etree.ElementTree as ET
        try:
            ET.fromstring(data)
            return True
        except ET.ParseError:
            return False
    if name.endswith(".CSV"):
        return data.endswith(b"\n") or not data
    return True


def leftovers(folders, expected=()):
    """Hidden entries, temporary and lock files left in the folders."""
    out = []
    for f in folders:
        if not f.exists():
            continue
        for p in f.iterdir():
            n = p.name
            if n in expected:
                continue
            if n.startswith(".") or n.endswith((".tmp", ".lock", ".lck")) or "~" in n:
                out.append(str(p.relative_to(f.parent)))
    return out


class Writer:
    """One writer: how to make its fixture, run it and see its files."""

    def __init__(self, name, build, root):
        self.name, self.build, self.root = name, Path(build), Path(root) / name
        self.env = dict(os.environ, QT_QPA_PLATFORM="offscreen", VARDES_ROOT=str(self.root),
                        TMPDIR=str(self.root / "tmp"))

    def prog(self, rel):
        return str(self.build / rel)

    # To be filled by each writer.
    cmd = None            # command line (list)
    cwd = None            # folder the command runs in
    watched = None        # folders whose files are compared (list of (folder, glob))
    work = None           # folders searched for leftovers

    def state(self):
        s = {}
        for folder, pattern in self.watched:
            for k, v in snapshot(folder, pattern).items():
                s[f"{folder.name}/{k}"] = v
        return s

    def save_old(self, where=None):
        self.old_copy = Path(where or self.root.parent) / (self.name + ".old")
        shutil.rmtree(self.old_copy, ignore_errors=True)
        shutil.copytree(self.root, self.old_copy, symlinks=True)

    def restore_old(self):
        shutil.rmtree(self.root, ignore_errors=True)
        shutil.copytree(self.old_copy, self.root, symlinks=True)

    def run(self):
        return subprocess.run(self.cmd, cwd=self.cwd, env=self.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE).returncode

    def start(self):
        return subprocess.Popen(self.cmd, cwd=self.cwd, env=self.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, start_new_session=True)


def make_writers(build, root, which):
    root = Path(root)
    ws = []

    def add(name, setup):
        if which and name not in which:
            return
        w = Writer(name, build, root)
        w.root.mkdir(parents=True)
        (w.root / "tmp").mkdir()
        setup(w)
        ws.append(w)

    def gen(w):
        school = w.root / "escuela.DAT"
        subprocess.run([w.prog("bench/bench_generation"), "--write", str(school), "60", "3"], check=True,
                       stdout=subprocess.DEVNULL)
        shutil.copy(school, w.root / "salida.DAT")  # the old output: the unplaced school
        w.cmd = [w.prog("apps/vardes-gen/vardes-gen"), str(school), "--mode", "PonerTodas", "--seed", "1",
                 "--no-warnings", "-o", str(w.root / "salida.DAT")]
        w.cwd = w.root
        w.watched = [(w.root, "salida.DAT")]
        w.work = [w.root, w.root / "tmp"]

    def dat(w):
        subprocess.run([w.prog("bench/bench_generation"), "--write", str(w.root / "entrada.DAT"), "200", "5"],
                       check=True, stdout=subprocess.DEVNULL)
        (w.root / "salida.DAT").write_bytes(b"viejo")
        w.cmd = [w.prog("apps/vardes-dat/vardes-dat"), "resave", str(w.root / "entrada.DAT"),
                 str(w.root / "salida.DAT")]
        w.cwd = w.root
        w.watched = [(w.root, "salida.DAT")]
        w.work = [w.root, w.root / "tmp"]

    def org(w):
        d = w.root / "datos"
        subprocess.run([w.prog("bench/bench_organizer"), "--write", str(d), "400", "25", "1"], check=True,
                       stdout=subprocess.DEVNULL)
        w.cmd = [w.prog("apps/grupos-org/grupos-org"), str(d), "--course", "DBAC1", "--calculate-types"]
        w.cwd = w.root
        w.watched = [(d, "*")]
        w.work = [d, w.root / "tmp"]

    def transfer(tool, verb):
        def setup(w):
            subprocess.run([w.prog("bench/bench_transfer"), "--escribir", str(w.root)], check=True,
                           stdout=subprocess.DEVNULL)
            (w.root / "VTEMP").mkdir()
            (w.root / "prog").mkdir()
            (w.root / "yedra.ini").write_text("[Yedra]\nArchivo=horario.xml\nPlan=JOR1\n")
            y = [w.prog("apps/transvardesyedra/transvardesyedra")]
            x = [w.prog("apps/transvardesxadecsv/transvardesxadecsv")]
            ini = {"yedra": str(w.root / "yedra.ini"), "xade": str(w.root / "xade.ini")}
            other = "xade" if tool == "yedra" else "yedra"
            env = w.env
            # Old exchange tables: the other tool's export (for exportar), this
            # tool's export with its solution (for importar).
            first = other if verb == "exportar" else tool
            exe = {"yedra": y, "xade": x}
            subprocess.run(exe[first] + ["exportar", "--respuestas", ini[first]], cwd=w.root / "prog", env=env,
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if verb == "importar":
                subprocess.run([w.prog("bench/bench_transfer"), "--solucion", str(w.root / "VTEMP")], check=True,
                               stdout=subprocess.DEVNULL)
                (w.root / "ResultadoVardeshorario.xml").write_bytes(b"viejo")
                (w.root / "xade" / "HORARIO.CSV").write_bytes(b"viejo")
            w.cmd = exe[tool] + [verb, "--respuestas", ini[tool]]
            w.cwd = w.root / "prog"
            w.watched = [(w.root / "VTEMP", "*")]
            if verb == "importar":
                w.watched += [(w.root, "ResultadoVardes*.xml"), (w.root / "xade", "HORARIO.CSV")]
            w.work = [w.root / "VTEMP", w.root, w.root / "xade", w.root / "tmp", w.root / "prog"]
        return setup

    add("vardes-gen", gen)
    add("vardes-dat", dat)
    add("grupos-org", org)
    for tool in ("yedra", "xade"):
        for verb in ("exportar", "importar"):
            add(f"{tool}-{verb}", transfer(tool, verb))
    return ws


def classify(w, old, new):
    now = w.state()
    kinds = {}
    for k in set(old) | set(new) | set(now):
        v = now.get(k)
        if v is None:
            kinds[k] = "missing" if (k in old or k in new) else "ok"
        elif v == new.get(k) and v == old.get(k):
            kinds[k] = "same"
        elif v == new.get(k):
            kinds[k] = "new"
        elif v == old.get(k):
            kinds[k] = "old"
        else:
            kinds[k] = "torn"
    vals = set(kinds.values()) - {"same", "ok"}
    # A file missing now that was missing before (or after) counts with that side.
    for k, kind in list(kinds.items()):
        if kind == "missing":
            kinds[k] = "old" if k not in old else ("new" if k not in new else "torn")
    vals = set(kinds.values()) - {"same", "ok"}
    if "torn" in vals:
        torn = [k for k, v in kinds.items() if v == "torn"]
        # Files of a third content, each whole: what a stopped run saves.
        paths = {f"{f.name}/{p.name.upper()}": p for f, pat in w.watched for p in f.glob(pat) if p.is_file()}
        if all(k in paths and whole(w, paths[k]) for k in torn):
            return "partial", torn
        return "torn", torn
    if vals == {"old", "new"}:
        return "mixed", sorted(k for k, v in kinds.items() if v in ("old", "new"))
    if vals == {"new"}:
        return "new", []
    return "old", []


def trial(w, old, new, duration, sig, rng):
    w.restore_old()
    # Half the moments anywhere in the run, half in its last third, where the writing is.
    t = rng.uniform(0, duration) if rng.random() < 0.5 else rng.uniform(duration * 0.66, duration)
    p = w.start()
    time.sleep(t)
    status = None
    if p.poll() is None:
        os.killpg(p.pid, sig) if sig == signal.SIGKILL else p.send_signal(sig)
    try:
        status = p.wait(timeout=120)
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, signal.SIGKILL)
        status = "hang"
        p.wait()
    err = p.stderr.read().decode("utf-8", "replace").strip().splitlines()
    verdict, files = classify(w, old, new)
    # The next run on what was left: it must end well and leave nothing behind.
    after = w.run()
    left = leftovers(w.work)
    again, _ = classify(w, old, new)
    return {"moment": round(t, 3), "status": status, "verdict": verdict, "files": files,
            "message": err[-1] if err else "", "next_status": after, "next_verdict": again, "leftovers": left}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build")
    ap.add_argument("--kills", type=int, default=40)
    ap.add_argument("--signals", type=int, default=8, help="SIGINT and SIGTERM runs each")
    ap.add_argument("--writers", default="")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--keep", action="store_true")
    a = ap.parse_args()
    rng = random.Random(a.seed)
    root = Path(tempfile.mkdtemp(prefix="robustez-"))
    bad = 0
    try:
        for w in make_writers(Path(a.build).resolve(), root, set(filter(None, a.writers.split(",")))):
            w.save_old()
            old = w.state()
            t0 = time.monotonic()
            st = w.run()
            duration = time.monotonic() - t0
            new = w.state()
            if st != 0 or new == old:
                print(f"{w.name}: the uninterrupted run ended {st} and changed {'nothing' if new == old else 'files'}")
                bad += 1
                continue
            # Is the writer's output the same run after run? Else "torn" would mean nothing.
            # The shortest of three runs: the moments must fall inside a run.
            for _ in range(2):
                w.restore_old()
                t0 = time.monotonic()
                w.run()
                duration = min(duration, time.monotonic() - t0)
            if w.state() != new:
                print(f"{w.name}: two uninterrupted runs differ; comparison not possible")
                bad += 1
                continue
            summary = {"writer": w.name, "run_seconds": round(duration, 3), "files": len(new)}
            for sig, n in ((signal.SIGKILL, a.kills), (signal.SIGINT, a.signals), (signal.SIGTERM, a.signals)):
                counts, statuses, messages, left, nexts = {}, {}, {}, 0, {}
                for _ in range(n):
                    r = trial(w, old, new, duration, sig, rng)
                    counts[r["verdict"]] = counts.get(r["verdict"], 0) + 1
                    statuses[str(r["status"])] = statuses.get(str(r["status"]), 0) + 1
                    nexts[f'{r["next_status"]}/{r["next_verdict"]}'] = nexts.get(
                        f'{r["next_status"]}/{r["next_verdict"]}', 0) + 1
                    if sig != signal.SIGKILL and r["message"]:
                        messages[r["message"]] = messages.get(r["message"], 0) + 1
                    if r["leftovers"]:
                        left += 1
                        print(f"  {w.name} {sig.name} at {r['moment']} s: left {r['leftovers']}")
                    if r["verdict"] in ("torn", "mixed"):
                        print(f"  {w.name} {sig.name} at {r['moment']} s: {r['verdict']} {r['files'][:6]}")
                    if (r["verdict"] in ("torn", "mixed") or (sig == signal.SIGKILL and r["verdict"] == "partial")
                            or r["leftovers"] or r["next_verdict"] != "new"):
                        bad += 1
                summary[sig.name] = {"runs": n, "left": counts, "status": statuses, "next_run": nexts,
                                     "leftovers_after_next": left}
                if messages:
                    summary[sig.name]["messages"] = messages
                print(f"{w.name:16} {sig.name:7} runs {n:3}  left {counts}  status {statuses}  "
                      f"next {nexts}  leftovers {left}")
            print(json.dumps(summary, ensure_ascii=False))
            sys.stdout.flush()
    finally:
        if not a.keep:
            shutil.rmtree(root, ignore_errors=True)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
