#!/usr/bin/env python3
"""Writes the rooms of the opening story, the tutorial fields, the city site and the city.

Run from the repository root: python3 tools/roomgen/hub_rooms.py
"""
import json
import os

TILE = 64                      # side of the floor picture, scaled by xscale / yscale
HERO_FEET = 64                 # the heroine's origin is 64 px above her feet
TUTORIAL_START = 640           # far enough from the left wall that the view centres her,
                               # clear of the touch pad in the lower left corner
CONE_FEET = 40                 # cones and signs stand 40 px above their feet
CONE_CLEAR = 60                # ground cones stand this far from the ends of a ledge
OUT = os.path.join("assets", "rooms")


def room(name, width, height, follow=None, layers=None, background=0x6a4a2a):
    r = {"name": name, "width": width, "height": height, "background": background,
         "view": {"follow": follow} if follow else {"x": 0, "y": 0},
         "layers": layers or [], "instances": []}
    return r


def put(r, kind, x, y, **extra):
    inst = {"kind": kind, "x": x, "y": y}
    inst.update(extra)
    r["instances"].append(inst)


def floor(r, x, top, width, depth=2, kind="suelo"):
    """A solid floor from x, its top at `top`, `width` px wide, `depth` tiles deep."""
    put(r, kind, x, top, xscale=round(width / TILE, 4), yscale=depth)


ONEWAY_PIECE = 256             # one-way floors are laid in pieces at most this wide, so
                               # that their picture (128 px) is never stretched further


def oneway(r, x, top, width):
    pieces = -(-width // ONEWAY_PIECE)
    for i in range(pieces):
        px = x + round(i * width / pieces)
        pw = x + round((i + 1) * width / pieces) - px
        put(r, "suelo_atravesar_ciudad", px, top, xscale=round(pw / 128, 4))


def beach_layers():
    return []


def write(r):
    with open(os.path.join(OUT, r["name"] + ".json"), "w") as f:
        json.dump(r, f, indent=1)
        f.write("\n")


def story():
    r = room("room_intro", 1280, 720)
    put(r, "intro_controlador", 0, 0)
    put(r, "fondo01", 0, 0)
    put(r, "intro_agua", 0, 520)          # each strip makes the next one
    floor(r, 0, 640, 1280)
    # She stands right of the conversation box (14..906), facing the boat as it comes in.
    put(r, "miravela_intro", 1080, 640 - HERO_FEET, xscale=-1)
    write(r)


def field(name, controller, sign, width, cones, guide=False):
    ground = 960
    r = room(name, width, 1080, follow="miravela_intro_play")
    put(r, controller, 0, 0)
    put(r, "fondo01", 0, 0)
    put(r, "miravela_intro_play", TUTORIAL_START, ground - HERO_FEET)
    if guide:
        put(r, "intro_cono", TUTORIAL_START + 130, ground - 30)
    floor(r, 0, ground, width)
    floor(r, -TILE, 0, TILE, depth=17)            # walls at both ends
    floor(r, width, 0, TILE, depth=17)
    # Ledges to climb, each within one jump of the ground.
    ledges = []
    x = 700
    while x < width - 900:
        ledges.append((x, ground - 120, 320))
        ledges.append((x + 360, ground - 230, 256))
        x += 1100
    for lx, top, w in ledges:
        floor(r, lx, top, w, depth=1)
    # Cones: alternately on the ground and on the ledges.
    spots = []
    for lx, top, w in ledges:
        spots.append((lx + w / 2, top))
    # Ground cones keep clear of the ledges: under a low ledge she could not reach them,
    # and the ledge would hide them.
    def under_ledge(x):
        return any(lx - CONE_CLEAR <= x <= lx + w + CONE_CLEAR for lx, _, w in ledges)

    sign_x = width - 250
    free = [gx for gx in range(520, sign_x - 150, 10) if not under_ledge(gx)]
    needed = cones - len(spots)
    for i in range(needed):       # spread evenly over the open ground
        spots.append((free[round(i * (len(free) - 1) / max(needed - 1, 1))], ground))
    assert len(spots) >= cones, name
    for cx, top in sorted(spots[:cones]):
        put(r, "intro_cono_salvar", round(cx), top - CONE_FEET)
    put(r, sign, sign_x, ground - CONE_FEET)
    write(r)


def city_site():
    ground = 960
    width = 2560
    r = room("room_campo_entrada", width, 1080, follow="miravela_intro_play")
    put(r, "intro_campo03_controlador", 0, 0)
    put(r, "fondo01", 0, 0)
    put(r, "miravela_intro_play", TUTORIAL_START, ground - HERO_FEET)
    floor(r, 0, ground, width)
    floor(r, -TILE, 0, TILE, depth=17)
    floor(r, width, 0, TILE, depth=17)
    put(r, "intro_cartelciudad", 1500, ground - CONE_FEET)
    write(r)


def city():
    width, height = 6720, 3520
    layers = [{"name": "fondo%d" % i, "sprite": "spr_fondo_ciudad0%d" % i, "x": 0, "y": 0,
               "tilex": True, "tiley": False, "alpha": 1} for i in range(4)]
    r = room("room_ciudad", width, height, follow="miravela", layers=layers, background=0xd8b070)
    put(r, "ciudad_controlador", 0, 0)
    put(r, "fondo_ciudad", 0, 0)
    put(r, "miravela", 280, 2458)
    put(r, "ciudad_edificio_taberna", 1900, 2485)
    # Main street (feet at 2522) with one-way gaps down to the lower streets; each gap
    # holds a ladder of one-way floors for the way back up.
    main = 2522
    gaps = [(1100, [3230, 3100, 2960, 2800, 2660]),   # (x, tops of its ladder)
            (2956, [2880, 2750, 2630]), (4512, [2880, 2750, 2630])]
    x = 0
    for gx, _ in gaps:
        floor(r, x, main, gx - x)
        oneway(r, gx, main, 256)
        x = gx + 256
    floor(r, x, main, width - x)
    for gx, tops in gaps:
        for top in tops:
            oneway(r, gx, top, 256)
    # Lower street (feet at 3010) and the bottom street by the sea (feet at 3360).
    floor(r, 1900, 3010, 4100)
    floor(r, 0, 3360, 3600, depth=3)
    oneway(r, 1416, 2940, 256)      # a ledge with a citizen
    # Upper terraces, climbed by one-way steps from the main street.
    terraces = [(2860, 2380, 300), (3180, 2240, 260), (3380, 2170, 240), (3620, 2100, 1700),
                (5500, 2065, 300), (5850, 1941, 280), (6120, 2060, 240), (6360, 2100, 300)]
    for x, top, w in terraces:
        oneway(r, x, top, w)
    for x, top in [(2700, 2420), (4300, 2400), (4450, 2260), (5380, 2400), (5300, 2240),
                   (5760, 2180), (6020, 2280), (6250, 2300)]:
        oneway(r, x, top, 200)
    # Walls at both ends.
    floor(r, -TILE, 0, TILE, depth=56)
    floor(r, width, 0, TILE, depth=56)
    # The sea beyond the bottom street.
    put(r, "agua_ciudad", 3500, 3404)     # each strip makes the next one
    write(r)


if __name__ == "__main__":
    story()
    field("room_campo01", "intro_campo01_controlador", "intro_cartel01", 3840, 12, guide=True)
    field("room_campo02", "intro_campo02_controlador", "intro_cartel02", 4480, 12)
    city_site()
    city()
