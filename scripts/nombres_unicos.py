#!/usr/bin/env python3
"""One name, one thing: fails when a namespace-scope name is defined in two headers of one
namespace (two constants, types or functions that a file including both would confuse, and that
the linker may silently merge into one when they have the same size).

Usage: nombres_unicos.py [FOLDER...]
Without folders it reads the headers git tracks in the repository; with folders, every *.h file
under them. Definitions are read with Universal Ctags: classes, structs, unions, enums, typedefs
and aliases, variables and function bodies directly in a namespace (or in the global one).
Names in an unnamed namespace belong to their file and are left out, as are operators
(overloaded by design) and specialisations in namespace std.
"""

import collections
import json
import pathlib
import subprocess
import sys

RAIZ = pathlib.Path(__file__).resolve().parent.parent


def cabeceras(carpetas):
    if not carpetas:
        salida = subprocess.run(["git", "-C", str(RAIZ), "ls-files", "-z", "*.h"],
                                check=True, capture_output=True).stdout
        return [str(RAIZ / f) for f in salida.decode().split("\0") if f]
    ficheros = []
    for carpeta in carpetas:
        ficheros += sorted(str(f) for f in pathlib.Path(carpeta).rglob("*.h"))
    return ficheros


def definiciones(ficheros):
    """(namespace, name) -> {file: line} of every namespace-scope definition."""
    orden = ["ctags", "-L", "-", "--language-force=C++", "--kinds-C++=cfgstuv",
             "--fields=+nKZ", "--extras=-q", "--output-format=json", "-f", "-"]
    salida = subprocess.run(orden, input="\n".join(ficheros), check=True, capture_output=True,
                            text=True).stdout
    nombres = collections.defaultdict(dict)
    for linea in salida.splitlines():
        etiqueta = json.loads(linea)
        if etiqueta.get("_type") != "tag":
            continue
        ambito = etiqueta.get("scope", "")
        if etiqueta.get("scopeKind", "namespace") != "namespace":
            continue
        if "__anon" in ambito or ambito == "std" or ambito.startswith("std::"):
            continue
        if etiqueta["name"].startswith("operator"):
            continue
        nombres[(ambito, etiqueta["name"])].setdefault(etiqueta["path"], etiqueta.get("line", 0))
    return nombres


def main(argumentos):
    ficheros = cabeceras(argumentos)
    repetidos = 0
    for (ambito, nombre), sitios in sorted(definiciones(ficheros).items()):
        if len(sitios) < 2:
            continue
        repetidos += 1
        donde = ", ".join(f"{f}:{n}" for f, n in sorted(sitios.items()))
        print(f"{ambito or '(global)'}::{nombre} is defined in {len(sitios)} headers: {donde}")
    if repetidos:
        print(f"{repetidos} namespace-scope name(s) defined in more than one header",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
