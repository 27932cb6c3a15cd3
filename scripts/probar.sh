#!/usr/bin/env bash
# Builds every target under AddressSanitizer and UndefinedBehaviorSanitizer and runs every
# test through CTest. Tests use their own temporary registry files and data folders.
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
"$RAIZ/scripts/dependencias.sh"

CONSTRUCCION="$RAIZ/build-pruebas"
cmake -S "$RAIZ" -B "$CONSTRUCCION" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON -DVORN_BENCH=OFF
cmake --build "$CONSTRUCCION"
export QT_QPA_PLATFORM=offscreen
# Programs the tests start (vorn, presupuestos) carry the sanitizers too; leak checking is off.
export ASAN_OPTIONS=detect_leaks=0
cd "$CONSTRUCCION"
ctest --output-on-failure -j "$(nproc)" --timeout 300
