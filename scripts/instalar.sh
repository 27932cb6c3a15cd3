#!/usr/bin/env bash
# Builds vorn, presupuestos and Setup in release mode, installs them into the installation
# folder, writes the first-run settings that are missing, and starts vorn.
#   VORN_DIR       installation folder (default: $HOME/Vorn)
#   VORN_REGISTRO  registry file (default: ${XDG_CONFIG_HOME:-$HOME/.config}/vorn/registro.reg)
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
"$RAIZ/scripts/dependencias.sh"

VORN_DIR="${VORN_DIR:-$HOME/Vorn}"
CONSTRUCCION="$RAIZ/build-release"
cmake -S "$RAIZ" -B "$CONSTRUCCION" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=OFF -DVORN_BENCH=OFF
cmake --build "$CONSTRUCCION"
cmake --install "$CONSTRUCCION" --prefix "$VORN_DIR"

# First run: tables, catalogue and registry values, each written only where missing.
"$VORN_DIR/Bin/vorn-instalacion" --dir "$VORN_DIR" --datos "$RAIZ/data"

# vorn needs a display; without one it runs on a virtual screen.
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:77
  if ! xdpyinfo >/dev/null 2>&1; then
    nohup Xvfb "$DISPLAY" -screen 0 1280x1024x24 >/dev/null 2>&1 &
    sleep 1
  fi
fi
cd "$VORN_DIR/Bin"
nohup ./vorn >/dev/null 2>&1 &
echo "vorn instalado en $VORN_DIR y arrancado (DISPLAY=$DISPLAY)."
