#!/usr/bin/env bash
# Regenerates the icons of resources/res/ from the SVG sources here. Names with "png_"
# become PNG files with alpha; every other name a 24-bit BMP with a magenta key.
# Needs rsvg-convert (librsvg2-bin) and python3. The generated files are committed.
set -euo pipefail
cd "$(dirname "$0")"
out=../res
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for svg in *.svg; do
  name=${svg%.svg}
  if [[ $name == *png_* ]]; then
    rsvg-convert -f png -o "$out/$name.png" "$svg"
  else
    rsvg-convert -f png -o "$tmp/$name.png" "$svg"
    python3 png_to_masked_bmp.py "$tmp/$name.png" "$out/$name.bmp"
  fi
done
