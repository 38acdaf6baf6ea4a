"""Writes assets/sprites.json and one SVG strip per picture under assets/sprites/.

    python3 tools/art/build.py            # everything
    python3 tools/art/build.py spr_x ...  # only these pictures (and the manifest)
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import manifest  # noqa: E402
from table import SPRITES  # noqa: E402
from families import PAINTERS, placeholder  # noqa: E402
import svg  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


class Pic:
    """What a painter sees of its picture: frame size, frame count and the table's extras."""

    def __init__(self, entry):
        self.name = entry["name"]
        self.w, self.h, self.frames = entry["w"], entry["h"], entry["frames"]
        self.args = entry["args"]
        self.box = entry["box"]

    def __getattr__(self, key):
        try:
            return self.__dict__["args"][key]
        except KeyError:
            raise AttributeError(key)

    def get(self, key, default=None):
        return self.args.get(key, default)


def render(entry):
    pic = Pic(entry)
    painter = PAINTERS.get(entry["paint"], placeholder)
    bodies = [painter(pic, f) for f in range(pic.frames)]
    return svg.strip(pic.w, pic.h, pic.frames, bodies)


def main(names):
    manifest.write(os.path.join(ROOT, "assets", "sprites.json"))
    out_dir = os.path.join(ROOT, "assets", "sprites")
    os.makedirs(out_dir, exist_ok=True)
    wanted = set(names)
    for entry in SPRITES:
        if wanted and entry["name"] not in wanted:
            continue
        text = render(entry)
        path = os.path.join(out_dir, entry["name"] + ".svg")
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old != text:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    missing = sorted({e["paint"] for e in SPRITES} - set(PAINTERS))
    if missing:
        print("placeholder painters:", " ".join(missing))


if __name__ == "__main__":
    main(sys.argv[1:])
