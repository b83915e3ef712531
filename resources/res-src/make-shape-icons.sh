#!/usr/bin/env bash
# Regenerates the palette icons of the shape sets in resources/shapes/: each
# drawing there, name.svg, gives name.png, fitted into 32 x 24 pixels with its
# proportions kept (the palette shows icons in a 24-pixel-high area and draws
# icons narrower than 64 pixels unscaled). computer.png also tells the program
# where the shape sets are. Needs rsvg-convert (librsvg2-bin); the icons are
# committed.
set -euo pipefail
cd "$(dirname "$0")/../shapes"
for svg in *.svg; do
  rsvg-convert -a -w 32 -h 24 -f png -o "${svg%.svg}.png" "$svg"
done
