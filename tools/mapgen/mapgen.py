#!/usr/bin/env python3
"""Lays out the world map room_mapa: 200 level nodes along a winding road through nine zones,
the four special sites beside the levels that open them with a temple next to each, the castle
by the start, and each zone's own landscape around its stretch of road.

Writes assets/rooms/room_mapa.json. Standard library only; the output is deterministic.
Run: python3 tools/mapgen/mapgen.py [--out PATH]
"""
import json
import math
import os
import random
import sys

WIDTH, HEIGHT = 4800, 4080
HALF_VIEW_W, HALF_VIEW_H = 640, 360     # the map pointer's clamp: a site must lie inside it
ROW_LEFT, ROW_RIGHT = 920, WIDTH - 920  # straight stretches of the road
FIRST_ROW_Y = 780
ROW_GAP = 480                           # the road turns in half circles of half this
NODE_SPACING = 118                      # along the road
NODE_MIN_GAP = 90
SITE_OFFSET = 240                       # special sites stand off the road, halfway to the next row
TEMPLE_OFFSET = 190                     # temple beside its special site
CASTLE = (720, 600)
FIRST_NODE_X = 920
BACKGROUND = (60 << 16) | (150 << 8) | 95   # grass green (blue in the high byte)

ZONES = [  # last level of each zone, and its landscape pictures
    (30, ["spr_mapa_terreno_costa", "spr_mapa_granja2"]),              # coast and farms
    (40, ["spr_mapa_granja2", "spr_mapa_terreno_arena"]),              # fields
    (75, ["spr_mapa_terreno_rocon"]),                                  # rocky hills, the mines
    (100, ["spr_mapa_terreno_arena", "spr_mapa_terreno_desiertorocas"]),  # dunes
    (125, ["spr_mapa_terreno_piedra"]),                                # stone flats
    (140, ["spr_mapa_terreno_desiertorocas"]),                         # rock desert, the pyramid
    (170, ["spr_mapa_terreno_arena", "spr_mapa_terreno_piedra"]),      # sand and stone
    (190, ["spr_mapa_terreno_pantano"]),                               # swamp
    (200, ["spr_mapa_terreno_pantano4", "spr_mapa_terreno_rocon"]),    # swamp hills
]
PICTURES = {  # size and origin of the landscape pictures (assets/sprites.json)
    "spr_mapa_terreno_costa": (320, 200, 160, 100),
    "spr_mapa_granja2": (200, 160, 100, 80),
}
for name in ["arena", "rocon", "piedra", "desiertorocas", "pantano", "pantano4"]:
    PICTURES["spr_mapa_terreno_" + name] = (160, 160, 80, 80)

SPECIALS = [  # (level that opens it, site kind, temple kind)
    (75, "mapa_nivelespecial01", "mapa_artefactovida"),
    (100, "mapa_nivelespecial02", "mapa_artefactodistancia"),
    (140, "mapa_nivelespecial03", "mapa_artefactomelee"),
    (190, "mapa_nivelespecial04", "mapa_artefactoescudo"),
]
DECOR_PIECES = 330          # landscape pieces over the whole map
DECOR_CLEARANCE = 105       # from any node, site or the castle
SCENERY_KINDS = {"spr_mapa_terreno_costa": "mapa_terreno_costa", "spr_mapa_granja2": "mapa_granja2"}


def road():
    """The road as a function of distance: straight rows joined by half circles, alternating."""
    radius = ROW_GAP / 2
    straight = ROW_RIGHT - ROW_LEFT
    turn = math.pi * radius
    def at(s):
        row = 0
        while True:
            y = FIRST_ROW_Y + row * ROW_GAP
            rightward = row % 2 == 0
            if s <= straight:
                x = ROW_LEFT + s if rightward else ROW_RIGHT - s
                return x, y, (1, 0) if rightward else (-1, 0)
            s -= straight
            if s <= turn:
                a = s / radius
                if rightward:  # turning down on the right
                    cx, cy = ROW_RIGHT, y + radius
                    return cx + radius * math.sin(a), cy - radius * math.cos(a), (math.cos(a), math.sin(a))
                cx, cy = ROW_LEFT, y + radius
                return cx - radius * math.sin(a), cy - radius * math.cos(a), (-math.cos(a), math.sin(a))
            s -= turn
            row += 1
    return at


def zone_of(level):
    for i, (last, _) in enumerate(ZONES):
        if level <= last:
            return i
    return len(ZONES) - 1


def inside_clamp(x, y):
    return HALF_VIEW_W <= x <= WIDTH - HALF_VIEW_W and HALF_VIEW_H <= y <= HEIGHT - HALF_VIEW_H


def layout():
    at = road()
    start = FIRST_NODE_X - ROW_LEFT
    nodes = []
    for i in range(200):
        x, y, d = at(start + i * NODE_SPACING)
        nodes.append((round(x), round(y), d))
    sites = []
    taken = [(n[0], n[1]) for n in nodes] + [CASTLE]
    for level, kind, temple in SPECIALS:
        nx, ny, (dx, dy) = nodes[level - 1]
        px, py = -dy, dx  # perpendicular to the road
        best = None
        for side in (1, -1):
            sx, sy = nx + side * px * SITE_OFFSET, ny + side * py * SITE_OFFSET
            tx, ty = sx + dx * TEMPLE_OFFSET, sy + dy * TEMPLE_OFFSET
            if not (inside_clamp(sx, sy) and inside_clamp(tx, ty)):
                continue
            gap = min(math.dist(p, q) for p in [(sx, sy), (tx, ty)] for q in taken)
            if best is None or gap > best[0]:
                best = (gap, (round(sx), round(sy)), (round(tx), round(ty)))
        assert best, kind
        sites.append((kind, best[1]))
        sites.append((temple, best[2]))
        taken += [best[1], best[2]]
    return nodes, sites


def decor(nodes, sites):
    """Each zone's landscape pieces, scattered over the part of the map nearest its road."""
    rng = random.Random(20261227)
    points = [(n[0], n[1]) for n in nodes] + [p for _, p in sites] + [CASTLE]
    pieces = []
    tries = 0
    while len(pieces) < DECOR_PIECES and tries < 40000:
        tries += 1
        x, y = rng.uniform(0, WIDTH), rng.uniform(0, HEIGHT)
        near = min(range(len(nodes)), key=lambda i: math.dist((x, y), nodes[i][:2]))
        pic = rng.choice(ZONES[zone_of(near + 1)][1])
        w, h, ox, oy = PICTURES[pic]
        if x - ox < 0 or y - oy < 0 or x - ox + w > WIDTH or y - oy + h > HEIGHT:
            continue
        half = max(w, h) / 2
        if any(math.dist((x, y), p) < DECOR_CLEARANCE + half - 40 for p in points):
            continue
        if any(math.dist((x, y), (qx, qy)) < half + max(PICTURES[q][0], PICTURES[q][1]) / 2 - 30
               for q, qx, qy in pieces):
            continue
        pieces.append((pic, round(x), round(y)))
    return pieces


def main():
    nodes, sites = layout()
    for i, a in enumerate(nodes):
        assert inside_clamp(a[0], a[1]), i + 1
        for b in nodes[i + 1:]:
            assert math.dist(a[:2], b[:2]) >= NODE_MIN_GAP
    for _, p in sites:
        assert inside_clamp(*p)
    assert inside_clamp(*CASTLE)
    pieces = decor(nodes, sites)

    layers = [{"name": "suelo_mapa", "sprite": "spr_fondo_mapa", "x": 0, "y": 0, "tilex": True, "tiley": True,
               "alpha": 1}]
    instances = [{"kind": "mapa_controlador", "x": 0, "y": 0}, {"kind": "mapa_puntero", "x": 640, "y": 728}]
    for pic, x, y in pieces:
        if pic in SCENERY_KINDS:
            instances.append({"kind": SCENERY_KINDS[pic], "x": x, "y": y})
        else:
            w, h, ox, oy = PICTURES[pic]
            layers.append({"sprite": pic, "x": x - ox, "y": y - oy, "tilex": False, "tiley": False, "alpha": 1})
    instances.append({"kind": "mapa_castillo", "x": CASTLE[0], "y": CASTLE[1]})
    for i, (x, y, _) in enumerate(nodes):
        instances.append({"kind": "mapa_nivel%03d" % (i + 1), "x": x, "y": y})
    for kind, (x, y) in sites:
        instances.append({"kind": kind, "x": x, "y": y})

    room = {"name": "room_mapa", "width": WIDTH, "height": HEIGHT, "background": BACKGROUND,
            "view": {"follow": "mapa_puntero"}, "layers": layers, "instances": instances}
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "..", "assets", "rooms", "room_mapa.json")
    if len(sys.argv) == 3 and sys.argv[1] == "--out":
        out = sys.argv[2]
    with open(out, "w", encoding="utf-8") as f:
        f.write("{")
        head = ", ".join('"%s": %s' % (k, json.dumps(room[k])) for k in ["name", "width", "height", "background", "view"])
        f.write(head + ",\n \"layers\": [\n")
        f.write(",\n".join("  " + json.dumps(l) for l in layers))
        f.write("\n ],\n \"instances\": [\n")
        f.write(",\n".join("  " + json.dumps(i) for i in instances))
        f.write("\n ]}\n")
    print("nodes", len(nodes), "sites", len(sites), "landscape pieces", len(pieces),
          "last node", nodes[-1][:2])


if __name__ == "__main__":
    main()
