#!/usr/bin/env python3
"""Checks that the generator's messages are catalogued in its language file.

Every message of the generator is looked up by key ("S" and a CamelCase word)
in section "Otros" of the language file, with its Spanish text in the code as
the default. The delivered file, data/Castellano.IDI, is the catalogue a
translator starts from: a key the code uses and the file lacks cannot be
translated. data/Castellano.INI holds the same delivered texts, from which the
language change dialog restores an edited line.

The check: every key the code uses with a default has an entry in section
"Otros" of both files, but for the keys listed in scripts/mensajes_sin_entrada.txt
(those that lacked one when the check was written); a key of that list that
has an entry now is to be struck from it, so that the list only shrinks. The
two files hold the same entries of "Otros".

A key is used where a string literal "S..." is the first argument of a call
(or the first member of a braced pair) whose second argument is a string
literal; a call whose name holds "Seccion" names a section first and is left
out.

Usage: check_mensajes.py [ROOT]       prints each fault, exits 1
       check_mensajes.py --self-test  checks the scanner on tables of cases
"""
import os
import re
import sys

CARPETAS = ["core", "tables", "entry", "generation", "solution", "reports", "setup", "exchange", "shell"]
USO = re.compile(r'(\w*)\s*[({]\s*"(S[A-Z][a-z][A-Za-z0-9_]*)"\s*,\s*"')


def claves_en_texto(texto):
    """The keys a source text uses with a default."""
    return {m.group(2) for m in USO.finditer(texto) if "Seccion" not in m.group(1)}


def claves_usadas(raiz):
    usadas = {}
    for carpeta in CARPETAS:
        for base, _, archivos in os.walk(os.path.join(raiz, carpeta)):
            for nombre in sorted(archivos):
                if not nombre.endswith((".cpp", ".h")):
                    continue
                ruta = os.path.join(base, nombre)
                with open(ruta, encoding="utf-8", errors="replace") as f:
                    for clave in claves_en_texto(f.read()):
                        usadas.setdefault(clave, os.path.relpath(ruta, raiz))
    return usadas


def seccion_otros(ruta):
    """Section "Otros" of an INI file in Windows-1252: {key in lower case: (key, value)}."""
    entradas = {}
    seccion = None
    with open(ruta, encoding="cp1252") as f:
        for linea in f.read().splitlines():
            linea = linea.strip()
            if linea.startswith("[") and linea.endswith("]"):
                seccion = linea[1:-1].strip().lower()
            elif seccion == "otros" and "=" in linea:
                clave, valor = linea.split("=", 1)
                entradas[clave.strip().lower()] = (clave.strip(), valor)
    return entradas


def sin_entrada_conocidas(ruta):
    with open(ruta, encoding="utf-8") as f:
        return {l.strip() for l in f if l.strip() and not l.startswith("#")}


def comprobar(raiz):
    fallos = []
    idi = seccion_otros(os.path.join(raiz, "data", "Castellano.IDI"))
    ini = seccion_otros(os.path.join(raiz, "data", "Castellano.INI"))
    for clave in sorted(set(idi) | set(ini)):
        if idi.get(clave) != ini.get(clave):
            fallos.append(f"data/Castellano.IDI and data/Castellano.INI differ in [Otros] {clave}")
    conocidas = sin_entrada_conocidas(os.path.join(raiz, "scripts", "mensajes_sin_entrada.txt"))
    usadas = claves_usadas(raiz)
    for clave, ruta in sorted(usadas.items()):
        if clave.lower() not in idi and clave not in conocidas:
            fallos.append(f"{ruta}: {clave} has no entry in [Otros] of data/Castellano.IDI and .INI")
    for clave in sorted(conocidas):
        if clave.lower() in idi:
            fallos.append(f"scripts/mensajes_sin_entrada.txt: {clave} has an entry now; strike it from the list")
        elif clave not in usadas:
            fallos.append(f"scripts/mensajes_sin_entrada.txt: {clave} is used no more; strike it from the list")
    return fallos


def prueba_propia():
    casos = [
        ('Tr("SAtencion", "Atención")', {"SAtencion"}),
        ('Mensaje(\n    "SFueraDeLaSemana",\n    "Estas sesiones "\n "vuelven")', {"SFueraDeLaSemana"}),
        ('{"SLunes", "Lunes"}', {"SLunes"}),
        ('TraducirSeccion("SelecImprimir", "BDepartamento", "Departamento:")', set()),
        ('charField("SESICON", 3)', set()),
        ('Tr("SPond", texto)', set()),
        ('t.fieldIndex("SESI")', set()),
    ]
    fallos = 0
    for texto, esperado in casos:
        obtenido = claves_en_texto(texto)
        if obtenido != esperado:
            print(f"{texto!r}: {sorted(obtenido)} instead of {sorted(esperado)}")
            fallos += 1
    return fallos


def main(argv):
    if len(argv) > 1 and argv[1] == "--self-test":
        return 1 if prueba_propia() else 0
    raiz = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    fallos = comprobar(raiz)
    for f in fallos:
        print(f)
    return 1 if fallos else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
