"""Writes assets/icons/miravela.svg, the game's window and menu icon: the heroine's portrait
on a sky-blue tile with an orange cone beside her, drawn with the pictures' own painters.
The build rasterises it at every icon size.

    python3 tools/art/icon.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import svg  # noqa: E402
from families import PAINTERS  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SIZE = 256
SKY, SEA = "#6ec6ff", "#2f8fd8"


class Frame:
    """What a painter reads of its picture."""

    def __init__(self, w, h):
        self.w, self.h = w, h

    def get(self, key, default=None):
        return default


def icon():
    face = PAINTERS["hero_face"](Frame(200, 200), 0)
    cone = PAINTERS["cone_icon"](Frame(48, 60), 0)
    body = [
        svg.rect(6, 6, SIZE - 12, SIZE - 12, SKY, r=44, sw=8),
        '<g clip-path="url(#tile)">',
        svg.path("M 0 190 Q 128 154 256 190 L 256 256 L 0 256 Z", SEA, stroke=None),
        svg.group(face, transform="translate(-2 16) scale(1.15)"),
        "</g>",
        svg.group(cone, transform="translate(164 120) scale(1.75)"),
        svg.rect(6, 6, SIZE - 12, SIZE - 12, None, r=44, sw=8),
    ]
    tile = '<clipPath id="tile"><rect x="10" y="10" width="236" height="236" rx="40"/></clipPath>'
    return svg.strip(SIZE, SIZE, 1, ["".join(body)], defs=tile)


def main():
    out_dir = os.path.join(ROOT, "assets", "icons")
    os.makedirs(out_dir, exist_ok=True)
    path = os.path.join(out_dir, "miravela.svg")
    text = icon()
    old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
    if old != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
