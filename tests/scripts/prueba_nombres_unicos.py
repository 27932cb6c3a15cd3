#!/usr/bin/env python3
"""Runs scripts/nombres_unicos.py on small header trees, one per case: each case gives the
headers, whether the check must fail and the names its report must give."""

import pathlib
import subprocess
import sys
import tempfile

GUION = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "nombres_unicos.py"

CASOS = [
    # Two same-length texts of one name in one namespace, written nested in one header.
    ("constante_repetida",
     {"A.h": 'namespace a::b {\nconstexpr const char* kNombre = "uno";\n}\n',
      "otra/B.h": 'namespace a {\nnamespace b {\ninline constexpr const char* kNombre = "dos";\n}\n}\n'},
     True, ["a::b::kNombre", "A.h:2", "otra/B.h:3"]),
    ("tipo_y_funcion_repetidos",
     {"A.h": "namespace a {\nstruct Punto {\n    int x;\n};\ninline int Doble(int v) { return 2 * v; }\n}\n",
      "B.h": "namespace a {\nusing Punto = int;\n}\n",
      "C.h": "namespace a {\ninline int Doble(int v) { return v + v; }\n}\n"},
     True, ["a::Punto", "a::Doble", "B.h:2", "C.h:2"]),
    ("global_repetido",
     {"A.h": "const int kTope = 1;\n", "B.h": "const int kTope = 2;\n"},
     True, ["(global)::kTope"]),
    ("espacios_distintos",
     {"A.h": "namespace a {\nconstexpr int kTope = 1;\n}\n",
      "B.h": "namespace b {\nconstexpr int kTope = 1;\n}\n"},
     False, []),
    # Members, declarations, operators, unnamed namespaces and std specialisations are no
    # namespace-scope definitions of a name of ours.
    ("no_son_definiciones",
     {"A.h": "namespace a {\nstruct S {\n    int n;\n};\nint Contar();\n"
             "inline bool operator==(S, S) { return true; }\nnamespace {\nint oculto = 1;\n}\n}\n"
             "namespace std {\ntemplate <> struct hash<a::S> {};\n}\n",
      "B.h": "namespace a {\nstruct T {\n    int n;\n};\nint Contar();\n"
             "inline bool operator==(T, T) { return true; }\nnamespace {\nint oculto = 2;\n}\n}\n"
             "namespace std {\ntemplate <> struct hash<a::T> {};\n}\n"},
     False, []),
]


def main():
    fallos = 0
    for nombre, ficheros, debeFallar, esperados in CASOS:
        with tempfile.TemporaryDirectory() as carpeta:
            for ruta, texto in ficheros.items():
                fichero = pathlib.Path(carpeta) / ruta
                fichero.parent.mkdir(parents=True, exist_ok=True)
                fichero.write_text(texto)
            r = subprocess.run([sys.executable, str(GUION), carpeta], capture_output=True,
                               text=True)
        informe = r.stdout + r.stderr
        faltan = [e for e in esperados if e not in informe]
        if (r.returncode != 0) != debeFallar or faltan:
            fallos += 1
            print(f"{nombre}: exit {r.returncode}, missing {faltan}\n{informe}")
    # The project's own headers pass.
    r = subprocess.run([sys.executable, str(GUION)], capture_output=True, text=True)
    if r.returncode != 0:
        fallos += 1
        print(f"project headers: exit {r.returncode}\n{r.stdout}{r.stderr}")
    return 1 if fallos else 0


if __name__ == "__main__":
    sys.exit(main())
