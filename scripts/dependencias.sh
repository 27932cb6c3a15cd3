#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs to build, test and run.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends \
  build-essential cmake ninja-build ccache pkg-config git clang-format \
  qt6-base-dev qt6-base-dev-tools libgl-dev libxkbcommon-dev \
  libsqlite3-dev libsqlitecpp-dev sqlite3 libzip-dev zip unzip libcurl4-openssl-dev \
  libgtest-dev libgmock-dev libbenchmark-dev universal-ctags \
  python3 python3-pyftpdlib \
  qt6-translations-l10n \
  xvfb xauth x11-utils x11-apps xdotool fonts-dejavu-core poppler-utils
