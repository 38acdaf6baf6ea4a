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


STORY_FLOOR = 640
STORY_SEA = 520                # the wave strips' top: the surf line behind the beach
# The story's palms stand on the beach in front of the wave strips (x, size). None stands
# where the portal opens (x 0..200) or where the boat stops (x 445..765).
STORY_PALMS = [(300, 0.8), (925, 1.0), (1215, 0.85)]


def story():
    r = room("room_intro", 1280, 720)
    put(r, "intro_controlador", 0, 0)
    put(r, "fondo01", 0, 0, sprite="spr_fondo_historia")
    put(r, "intro_agua", 0, STORY_SEA)    # each strip makes the next one
    floor(r, 0, STORY_FLOOR, 1280)
    for x, size in STORY_PALMS:
        put(r, "intro_decorado", x, STORY_FLOOR + 2, xscale=size, yscale=size)
    # She stands right of the conversation box (14..906), facing the boat as it comes in.
    put(r, "miravela_intro", 1080, STORY_FLOOR - HERO_FEET, xscale=-1)
    write(r)


GUIDE_FEET = 40                # the guide cone's figure stands 40 px above its feet
GUIDE_X = 980
GROUND = 960


# The first cone of a field: a few steps ahead of her, clear of the jump button (x 960..1060
# on the screen) that would hide it while the view stands at the room's left end.
FIRST_CONE = 880

BLOCK = "block"                # a ledge's depth: down to the ground, a block standing on it

# Each field: its ledges (x, height of the top above the ground, width, depth in tiles) and
# its cones, each on the ground at an x or on a ledge (by index). A ledge that floats has its
# underside above her head (108 px tall, so at least 172 px up for a one-tile ledge), so she
# walks under it; a lower one is a block standing on the ground, which she plainly jumps onto. The first cone stands alone
# on open ground a few steps ahead of her, in view from the start: the first thing to reach.
FIELD_ONE = dict(
    width=4160,
    ledges=[(1300, 120, 320, BLOCK), (1700, 230, 256, 1), (2400, 120, 320, BLOCK), (2800, 230, 256, 1)],
    cones=[FIRST_CONE, 1150, ("ledge", 0), ("ledge", 1), 2040, 2170, 2300, ("ledge", 2), ("ledge", 3), 3130,
           3260, 3390],
)
# The second field is longer and climbs: a block to clear with a double jump, a stair from a
# block up to a high shelf, a second block, and a step up to shelves that float high.
FIELD_TWO = dict(
    width=4800,
    ledges=[(1250, 200, 128, BLOCK), (1700, 120, 192, BLOCK), (1950, 240, 192, 1), (2200, 360, 320, 1),
            (2800, 220, 128, BLOCK), (3150, 150, 192, BLOCK), (3450, 280, 192, 1), (3700, 230, 240, 1)],
    cones=[FIRST_CONE - 40, ("ledge", 0), 1550, ("ledge", 1), ("ledge", 2), ("ledge", 3), 2650, ("ledge", 4),
           ("ledge", 5), ("ledge", 6), ("ledge", 7), 4050],
)


# The way out: with the view clamped at the room's right end the sign stands at x 700 on the
# screen, left of the shoot button (x 880..980), so neither it nor she, touching it, is under
# a button. The right wall stands one tile inside the room, in view, so that she stops wholly
# on the screen.
SIGN_FROM_END = 1280 - 700
RIGHT_WALL_IN = TILE


def field(name, controller, sign, layout, guide=False):
    width = layout["width"]
    r = room(name, width, 1080, follow="miravela_intro_play")
    put(r, controller, 0, 0)
    put(r, "fondo01", 0, 0)
    put(r, "miravela_intro_play", TUTORIAL_START, GROUND - HERO_FEET)
    if guide:  # right of the conversation box (x 14..906), in view while it talks
        put(r, "intro_cono", GUIDE_X, GROUND - GUIDE_FEET)
    floor(r, 0, GROUND, width)
    floor(r, -TILE, 0, TILE, depth=17)            # walls at both ends
    floor(r, width - RIGHT_WALL_IN, 0, TILE, depth=17)
    ledges = layout["ledges"]
    for lx, height, w, depth in ledges:
        floor(r, lx, GROUND - height, w, depth=round(height / TILE, 4) if depth == BLOCK else depth)
    sign_x = width - SIGN_FROM_END
    spots = []
    for c in layout["cones"]:
        if isinstance(c, tuple):
            lx, height, w, _ = ledges[c[1]]
            spots.append((lx + w / 2, GROUND - height))
        else:
            # Ground cones keep clear of the ledges' ends, so that no ledge hides them.
            assert not any(lx - CONE_CLEAR <= c <= lx + w + CONE_CLEAR for lx, _, w, _ in ledges), (name, c)
            assert TUTORIAL_START < c < sign_x - 150, (name, c)
            spots.append((c, GROUND))
    for cx, top in sorted(spots):
        put(r, "intro_cono_salvar", round(cx), top - CONE_FEET)
    put(r, sign, sign_x, GROUND - CONE_FEET)
    write(r)


# The sign stands in view from her start, so the way on is plain at once, and clear of the
# jump button (x 960..1060 on the screen); the guide cone waits just right of that button.
CITY_SITE_SIGN = 880
CITY_SITE_GUIDE = 1120


def city_site():
    width = 2560
    r = room("room_campo_entrada", width, 1080, follow="miravela_intro_play")
    put(r, "intro_campo03_controlador", 0, 0)
    put(r, "fondo01", 0, 0)
    put(r, "miravela_intro_play", TUTORIAL_START, GROUND - HERO_FEET)
    floor(r, 0, GROUND, width)
    floor(r, -TILE, 0, TILE, depth=17)
    floor(r, width, 0, TILE, depth=17)
    put(r, "intro_cartelciudad", CITY_SITE_SIGN, GROUND - CONE_FEET, sprite="spr_intro_cartel_ciudad")
    # The guide cone waits beside the sign, where it will tell her about the city.
    put(r, "intro_cono", CITY_SITE_GUIDE, GROUND - GUIDE_FEET)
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
    field("room_campo01", "intro_campo01_controlador", "intro_cartel01", FIELD_ONE, guide=True)
    field("room_campo02", "intro_campo02_controlador", "intro_cartel02", FIELD_TWO)
    city_site()
    city()
