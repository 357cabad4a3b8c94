#!/usr/bin/env bash
# Installs what is missing, builds and starts kelvane.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target kelvane
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display. Start kelvane under a virtual X server:"
  echo "  xvfb-run -a -s '-screen 0 1024x768x24' build/kelvane"
  exit 0
fi
exec build/kelvane
