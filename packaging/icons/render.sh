#!/usr/bin/env bash
# Renders the program's icon (ondaline-plugin-rds.svg) into the PNG sizes of the hicolor theme, next to it.
# Run after editing the SVG; the PNGs are kept in the repository so that building needs no renderer.
set -euo pipefail
cd "$(dirname "$0")"
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is missing: sudo apt install librsvg2-bin" >&2; exit 1; }
for size in 16 32 48 256; do
    mkdir -p "${size}x${size}"
    rsvg-convert -w "$size" -h "$size" ondaline-plugin-rds.svg -o "${size}x${size}/ondaline-plugin-rds.png"
done
