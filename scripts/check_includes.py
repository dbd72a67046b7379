#!/usr/bin/env python3
"""Checks that every #include of the tree runs the way the layers allow.

  platform < core < tables < entry < generation < solution < reports | setup | exchange < shell

A folder includes its own files and folders below it, never one above; reports/,
setup/ and exchange/ are siblings (none includes another). A ui/ folder (and
reports/render/) may include its own subsystem and anything below it, lower
ui/ folders too; headless code includes no ui/ folder and no Qt Widgets header.
organizer/, transfer/ and launcher/ include only platform/ and themselves.
Only apps/ (and the tests) include shell/; apps/ may include anything.
testing/ (what tests and benchmarks share) may include product code but not
apps/, tests/, bench/ or fuzz/. tests/, bench/ and fuzz/ are exempt, but
product code never includes them nor testing/.

The files of a folder form no cycle: a unit (a file's stem: x.h with x.cpp)
depends on another of its folder when one of its files includes one of the
other's, and no unit may depend on itself through others.

Usage: check_includes.py [ROOT]       prints each bad include as FILE:LINE and
                                      each cycle as FOLDER: UNITS, exits 1
       check_includes.py --self-test  checks the rules on tables of cases
"""
import glob
import os
import re
import sys

ORDEN = {
    "platform": 0,
    "core": 1,
    "tables": 2,
    "entry": 3,
    "generation": 4,
    "solution": 5,
    "reports": 6,
    "setup": 6,
    "exchange": 6,
    "shell": 7,
}
ISLAS = {"organizer", "transfer", "launcher"}
EXENTAS = {"tests", "bench", "fuzz"}
CARPETAS = set(ORDEN) | ISLAS | EXENTAS | {"apps", "testing"}
EXTENSIONES = (".h", ".hpp", ".cpp", ".cc", ".c", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def lugar(ruta):
    """(top folder, whether the file sits in a window folder) of a path from the root."""
    partes = ruta.split("/")
    ventana = "ui" in partes[1:-1] or partes[:2] == ["reports", "render"]
    return partes[0], ventana


def ventanas(carpeta):
    """True for code that may use windows: ui/ folders, reports/render/, shell/, apps/, tests."""
    top, ui = lugar(carpeta)
    return ui or top in {"shell", "apps"} | EXENTAS


def motivo(origen, destino):
    """Why a file at `origen` may not include the tree's file `destino`; None when it may."""
    a, ua = lugar(origen)
    b, ub = lugar(destino)
    if a in EXENTAS:
        return None
    if b == "testing":
        return None if a == "testing" else "product code includes testing/"
    if a == "testing":
        return f"testing/ includes {b}/" if b in EXENTAS | {"apps"} else None
    if b in EXENTAS:
        return f"product code includes {b}/"
    if a == "apps":
        return None
    if b == "apps":
        return "only apps/ includes apps/"
    if b == "shell" and a != "shell":
        return "nothing below the shell includes shell/"
    if ub and not ventanas(origen):
        return "headless code includes a window folder"
    if a in ISLAS or b in ISLAS:
        if b == a or b == "platform":
            return None
        if a in ISLAS:
            return f"{a}/ includes only platform/ and itself"
        return f"{b}/ is included only by itself"
    if a not in ORDEN or b not in ORDEN:
        return None
    if ORDEN[b] > ORDEN[a]:
        return f"{b}/ is above {a}/"
    if ORDEN[b] == ORDEN[a] and a != b:
        return f"{a}/ and {b}/ are siblings"
    return None


def cabeceras_widgets():
    """Names of the Qt Widgets headers (QWidget, QtWidgets/QWidget, ...); empty when Qt is not found."""
    for base in ["/usr/include/x86_64-linux-gnu/qt6", "/usr/include/qt6"] + glob.glob("/usr/include/*/qt6"):
        carpeta = os.path.join(base, "QtWidgets")
        if os.path.isdir(carpeta):
            nombres = set(os.listdir(carpeta))
            return nombres | {"QtWidgets/" + n for n in nombres} | {"QtWidgets"}
    return set()


def destino_en_arbol(raiz, archivo, comillas, nombre):
    """The path from the root of the tree's file an include names, or None for a library header."""
    if comillas == '"':
        junto = os.path.normpath(os.path.join(os.path.dirname(archivo), nombre))
        if os.path.exists(os.path.join(raiz, junto)) and not junto.startswith(".."):
            return junto.replace(os.sep, "/")
    nombre = os.path.normpath(nombre).replace(os.sep, "/")
    if nombre.split("/")[0] in CARPETAS and (comillas == '"' or os.path.exists(os.path.join(raiz, nombre))):
        return nombre
    return None


def fuentes(raiz):
    for top in sorted(CARPETAS):
        for carpeta, subcarpetas, archivos in os.walk(os.path.join(raiz, top)):
            subcarpetas[:] = sorted(d for d in subcarpetas if not d.startswith((".", "build")))
            for a in sorted(archivos):
                if a.endswith(EXTENSIONES):
                    yield os.path.relpath(os.path.join(carpeta, a), raiz).replace(os.sep, "/")


def revisar(raiz):
    """The bad includes (FILE:LINE: why) and the includes between files of one folder."""
    widgets = cabeceras_widgets()
    faltas, vecinas = [], []
    for archivo in fuentes(raiz):
        with open(os.path.join(raiz, archivo), encoding="utf-8", errors="replace") as f:
            for n, linea in enumerate(f, 1):
                m = INCLUDE.match(linea)
                if not m:
                    continue
                comillas, nombre = m.groups()
                destino = destino_en_arbol(raiz, archivo, comillas, nombre)
                if destino is not None:
                    por_que = motivo(archivo, destino)
                    if os.path.dirname(destino) == os.path.dirname(archivo):
                        vecinas.append((archivo, destino))
                elif nombre in widgets and not ventanas(archivo):
                    por_que = "headless code includes Qt Widgets"
                else:
                    por_que = None
                if por_que:
                    faltas.append(f'{archivo}:{n}: #include {comillas}{nombre}{">" if comillas == "<" else comillas}: {por_que}')
    return faltas, vecinas


def ciclos(includes):
    """The groups of units (folder/stem, sorted) that depend on each other in a
    cycle, given (including file, included file) pairs of the tree."""
    unidad = lambda ruta: os.path.splitext(ruta)[0]
    arcos = {}
    for origen, destino in includes:
        a, b = unidad(origen), unidad(destino)
        arcos.setdefault(b, set())
        if os.path.dirname(a) == os.path.dirname(b) and a != b:
            arcos.setdefault(a, set()).add(b)
    # Tarjan's strongly connected components.
    orden, bajo, pila, en_pila, grupos = {}, {}, [], set(), []

    def visitar(v):
        orden[v] = bajo[v] = len(orden)
        pila.append(v)
        en_pila.add(v)
        for w in sorted(arcos[v]):
            if w not in orden:
                visitar(w)
                bajo[v] = min(bajo[v], bajo[w])
            elif w in en_pila:
                bajo[v] = min(bajo[v], orden[w])
        if bajo[v] == orden[v]:
            grupo = []
            while not grupo or grupo[-1] != v:
                grupo.append(pila.pop())
                en_pila.discard(grupo[-1])
            if len(grupo) > 1:
                grupos.append(sorted(grupo))

    for v in sorted(arcos):
        if v not in orden:
            visitar(v)
    return sorted(grupos)


CASOS = [
    # (including file, included file, allowed)
    ("core/claves.cpp", "platform/text.h", True),
    ("core/claves.cpp", "core/conexiones.h", True),
    ("core/claves.cpp", "tables/modulo.h", False),
    ("tables/reglas.cpp", "core/modelo.h", True),
    ("entry/errores.cpp", "generation/generador.h", False),
    ("generation/coloca.cpp", "entry/errores.h", True),
    ("solution/x.cpp", "reports/pagina.h", False),
    ("reports/x.cpp", "setup/y.h", False),
    ("setup/x.cpp", "exchange/y.h", False),
    ("exchange/x.cpp", "solution/y.h", True),
    ("shell/main_form.cpp", "exchange/ui/x.h", True),
    ("shell/main_form.cpp", "tables/modulo.h", True),
    ("core/ui/form_buscar.cpp", "core/traduccion.h", True),
    ("core/ui/form_buscar.cpp", "tables/modulo.h", False),
    ("core/ui/form_buscar.cpp", "shell/main_form.h", False),
    ("entry/ui/marco_datos.cpp", "core/ui/dialogos.h", True),
    ("entry/ui/marco_datos.cpp", "entry/errores.h", True),
    ("entry/ui/marco_datos.cpp", "solution/ui/colores.h", False),
    ("entry/errores.cpp", "entry/ui/marco_datos.h", False),
    ("generation/generador.cpp", "core/ui/dialogos.h", False),
    ("reports/ui/vista.cpp", "reports/render/pdf.h", True),
    ("reports/pagina.cpp", "reports/render/pdf.h", False),
    ("reports/render/pdf.cpp", "reports/pagina.h", True),
    ("organizer/grupos.cpp", "platform/ini.h", True),
    ("organizer/ui/ventana.cpp", "organizer/grupos.h", True),
    ("organizer/grupos.cpp", "core/modelo.h", False),
    ("transfer/yedra/ui/x.cpp", "transfer/common/y.h", True),
    ("launcher/x.cpp", "transfer/common/y.h", False),
    ("core/modelo.cpp", "organizer/grupos.h", False),
    ("apps/vardes/main.cpp", "shell/main_form.h", True),
    ("apps/vardes-gen/main.cpp", "generation/generador.h", True),
    ("apps/vardes-gen/main.cpp", "bench/support/synthetic_school.h", False),
    ("generation/x.cpp", "apps/vardes-gen/y.h", False),
    ("core/modelo.cpp", "tests/support/temp_dir.h", False),
    ("tests/shell/prueba_ventana.h", "shell/main_form.h", True),
    ("tests/core/x.cpp", "bench/support/synthetic_school.h", True),
    ("bench/bench_generation.cpp", "generation/generador.h", True),
    ("testing/synthetic_school.cpp", "core/modelo.h", True),
    ("testing/anfitrion_reloj.h", "generation/anfitrion.h", True),
    ("testing/escuela_factible.h", "testing/synthetic_school.h", True),
    ("testing/x.cpp", "tests/support/temp_dir.h", False),
    ("testing/x.cpp", "apps/vardes-gen/orden.h", False),
    ("core/modelo.cpp", "testing/synthetic_school.h", False),
    ("generation/generador.cpp", "testing/anfitrion_reloj.h", False),
    ("apps/vardes-gen/main.cpp", "testing/synthetic_school.h", False),
    ("tests/core/x.cpp", "testing/synthetic_school.h", True),
    ("bench/bench_generation.cpp", "testing/escuela_factible.h", True),
]

CASOS_CICLOS = [
    # (includes between files of the tree, the cycle groups expected)
    ([("g/a.cpp", "g/b.h"), ("g/b.h", "g/a.h")], [["g/a", "g/b"]]),
    ([("g/a.h", "g/b.h"), ("g/b.cpp", "g/a.h")], [["g/a", "g/b"]]),
    ([("g/a.cpp", "g/b.h"), ("g/b.cpp", "g/c.h")], []),
    ([("g/a.cpp", "g/a.h"), ("g/a.h", "g/b.h")], []),
    ([("g/a.cpp", "g/b.h"), ("g/b.cpp", "g/c.h"), ("g/c.h", "g/a.h"), ("g/d.cpp", "g/a.h")], [["g/a", "g/b", "g/c"]]),
    ([("g/a.cpp", "g/b.h"), ("g/b.cpp", "g/a.h"), ("g/c.cpp", "g/d.h"), ("g/d.h", "g/c.h")],
     [["g/a", "g/b"], ["g/c", "g/d"]]),
    ([("g/a.cpp", "h/b.h"), ("h/b.cpp", "g/a.h")], []),
    ([("g/a.cpp", "g/ui/b.h"), ("g/ui/b.cpp", "g/a.h")], []),
    ([("g/ui/a.cpp", "g/ui/b.h"), ("g/ui/b.cpp", "g/ui/a.h")], [["g/ui/a", "g/ui/b"]]),
]


def autoprueba():
    mal = [(o, d, ok) for o, d, ok in CASOS if (motivo(o, d) is None) != ok]
    for o, d, ok in mal:
        print(f"{o} -> {d}: expected {'allowed' if ok else 'refused'}, got {motivo(o, d) or 'allowed'}")
    mal_ciclos = [(i, g) for i, g in CASOS_CICLOS if ciclos(i) != g]
    for i, g in mal_ciclos:
        print(f"{i}: expected cycles {g}, got {ciclos(i)}")
    total = len(CASOS) + len(CASOS_CICLOS)
    print(f"{total - len(mal) - len(mal_ciclos)} of {total} cases right")
    return 1 if mal or mal_ciclos else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return autoprueba()
    raiz = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    faltas, vecinas = revisar(os.path.abspath(raiz))
    for f in faltas:
        print(f)
    grupos = ciclos(vecinas)
    con_ciclos = {os.path.dirname(g[0]) for g in grupos}
    for g in grupos:
        print(f"{os.path.dirname(g[0])}: files in a cycle: " + ", ".join(os.path.basename(u) for u in g))
    print(f"{len(grupos)} cycle group(s) of {sum(len(g) for g in grupos)} units in "
          f"{len(con_ciclos)} folder(s)", file=sys.stderr)
    if faltas:
        print(f"{len(faltas)} include(s) against the layering", file=sys.stderr)
    if faltas or grupos:
        return 1
    print("includes follow the layering; no folder has a cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
