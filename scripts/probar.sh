#!/usr/bin/env bash
# Builds every target under AddressSanitizer and UndefinedBehaviorSanitizer and runs every
# test through CTest. Tests use their own temporary registry files and data folders.
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
"$RAIZ/scripts/dependencias.sh"

# Every C++ file must stand as clang-format writes it (.clang-format); the whole-tree formatting
# commit is listed in .git-blame-ignore-revs.
git -C "$RAIZ" ls-files -z '*.cpp' '*.h' | (cd "$RAIZ" && xargs -0 clang-format --dry-run --Werror)
# One name, one thing: no namespace-scope name defined in two headers of one namespace.
"$RAIZ/scripts/nombres_unicos.py"

CONSTRUCCION="$RAIZ/build-pruebas"
# The configuration takes seconds; a limit makes a check that never ends fail CI instead of
# holding it. The benchmarks are built too: each runs once among the tests (bench/CMakeLists.txt).
# A warning in our own code fails the build (VORN_WERROR, cmake/VornTargets.cmake).
timeout 300 cmake -S "$RAIZ" -B "$CONSTRUCCION" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON \
  -DVORN_BENCH=ON -DVORN_WERROR=ON
timeout 3600 cmake --build "$CONSTRUCCION"
export QT_QPA_PLATFORM=offscreen
# Test programs check for leaks; the programs they start (vorn, presupuestos) carry the other
# sanitizers but not the leak check (cmake/asan_opciones_programa.cpp).
cd "$CONSTRUCCION"
ctest --output-on-failure -j "$(nproc)" --timeout 300
