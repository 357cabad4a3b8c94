#!/usr/bin/env bash
# Renders resources/kelvane.svg to the icon sizes above 32 pixels; the 16 and 32 pixel icons
# are drawn by hand. Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../resources"
for size in 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" kelvane.svg -o "icon$size.png"
done
