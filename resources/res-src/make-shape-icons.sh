#!/usr/bin/env bash
# Regenerates the palette icons of the shape sets in resources/shapes/: each
# drawing there, name.svg, gives name.png, fitted into 32 x 24 pixels with its
# proportions kept (the palette shows icons in a 24-pixel-high area and draws
# icons narrower than 64 pixels unscaled). computer.png also tells the program
# where the shape sets are. Needs rsvg-convert (librsvg2-bin) and python3; the
# icons are committed.
#
# The drawings' outlines are one unit wide, which at icon size is a quarter of
# a pixel: with their pale fills the icons all but vanished in the palette's
# grey idle cells. The icons are therefore drawn with the outline of the other
# palette icons, 2 pixels of ink (#2a4f86) at icon size, the view widened by
# half of it so that nothing is cut off. The drawings themselves stay as they
# are: a placed shape keeps its thin grey outline.
set -euo pipefail
cd "$(dirname "$0")/../shapes"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for svg in *.svg; do
  python3 - "$svg" "$tmp/icon.svg" <<'EOF'
import re, sys
source, target = sys.argv[1], sys.argv[2]
text = open(source, encoding="utf-8").read()
box = re.search(r'viewBox="0 0 ([0-9.]+) ([0-9.]+)"', text)
w, h = float(box.group(1)), float(box.group(2))
# The stroke, in drawing units, that is 2 pixels once the widened view is
# fitted into 32 x 24.
stroke = max(w / 15.0, h / 11.0)
pad = stroke / 2.0
text = text.replace(box.group(0), 'viewBox="%g %g %g %g"' % (-pad, -pad, w + 2 * pad, h + 2 * pad))
text = re.sub(r'width="%s" height="%s"' % (box.group(1), box.group(2)),
              'width="%g" height="%g"' % (w + 2 * pad, h + 2 * pad), text, count=1)
text = re.sub(r'stroke:#[0-9a-fA-F]{6};stroke-width:[0-9.]+',
              'stroke:#2a4f86;stroke-width:%g;stroke-linejoin:round' % stroke, text)
open(target, "w", encoding="utf-8").write(text)
EOF
  rsvg-convert -a -w 32 -h 24 -f png -o "${svg%.svg}.png" "$tmp/icon.svg"
done
