"""Writes assets/sprites.json from the picture table."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from table import SPRITES  # noqa: E402


def origin_of(s):
    o = s["origin"]
    if o == "c":
        return [s["w"] // 2, s["h"] // 2]
    if o == "tl":
        return [0, 0]
    return list(o)


def entry(s):
    e = {"size": [s["w"], s["h"]], "frames": s["frames"], "origin": origin_of(s)}
    if s["box"] is None:
        e["box"] = None
    elif s["box"] != "full":
        e["box"] = s["box"]
    if s["speed"] is not None:
        e["speed"] = s["speed"]
    return e


def write(path):
    lines = []
    for s in SPRITES:
        lines.append("  %s: %s" % (json.dumps(s["name"]),
                                   json.dumps(entry(s), ensure_ascii=False)))
    with open(path, "w", encoding="utf-8") as f:
        f.write('{"sprites": {\n' + ",\n".join(lines) + "\n}}\n")


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    write(os.path.join(root, "assets", "sprites.json"))
