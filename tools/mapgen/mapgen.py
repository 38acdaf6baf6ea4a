#!/usr/bin/env python3
"""Lays out the world map room_mapa as a journey: 200 level nodes along a winding road that
runs in waves from side to side and turns in half circles, through nine zones, each zone on
its own ground with its own scenery and a sign where the road enters it; the four special
sites beside the levels that open them with a temple next to each; the castle by the start.

The road itself is drawn by the `mapa_camino` entity through the nodes' positions, with a side
path from the castle, each special site and each temple to its nearest node; this generator
keeps the scenery off those paths.

Writes assets/rooms/room_mapa.json. Standard library only; the output is deterministic.
Run: python3 tools/mapgen/mapgen.py [--out PATH]
"""
import bisect
import json
import math
import os
import random
import sys

WIDTH, HEIGHT = 4800, 3840
HALF_VIEW_W, HALF_VIEW_H = 640, 360     # the map pointer's clamp: a site must lie inside it
ROW_LEFT, ROW_RIGHT = 920, WIDTH - 920  # the ends of each row of the road
FIRST_ROW_Y = 780
ROWS = 6
ROW_GAP = 480                           # the road turns in half circles of half this
FLAT_START = 760                        # the first row runs straight past the first nodes
WAVE = 80                               # each row dips twice this below its ends, in waves
WAVES_PER_ROW = 5
NODE_SPACING = 118                      # along the road
NODE_MIN_GAP = 90
BORDER_GAP_MAX = 200                    # extra road allowed where a zone ends
BORDER_MARGIN = 48                      # from a node to the edge of its zone's ground
GROUND_STEP = 16                        # between the road points that share out the ground
GROUND_TAIL = 500                       # the last zone's ground goes on past node 200
PLOT_REACH = 170                        # the ground around a site keeps the site's zone
SITE_OFFSET = 205                       # special sites stand off the road, nearer it than the next row
TEMPLE_OFFSET = 190                     # temple beside its special site, along the road
SITE_ROAD_GAP = 170                     # from a site or temple to every node
CASTLE = (720, 560)
CITY_FARMS = [(420, 700), (480, 960), (300, 1180)]  # the city's fields by the castle
POINTER_START = (640, 728)

CELL = 160                      # the ground's patches: one per cell, each reaching past it
CELL_X0 = 0
CELL_Y0 = (FIRST_ROW_Y + WAVE - ROW_GAP // 2) % CELL - CELL  # cell edges on the bands' edges
BLOB, BLOB_MARGIN = 224, 32
SEA = "spr_mapa_mar"             # the sea along the top edge, above the first row

ZONE_LAST = [30, 40, 75, 100, 125, 140, 170, 190, 200]  # the site table's zones
BEACH_GROUND = 0xf8e3a8         # the first zone's ground (spr_mapa_suelo1a), the room's colour
# Each zone's scenery: the pieces that stand on its ground and how often each comes up.
ZONE_DECO = [
    [("palmera", 7), ("sombrilla", 2), ("castillo_arena", 1), ("costa", 2)],                   # beach
    [("arbol_muerto", 5), ("tumbas", 4), ("calabazas", 2), ("pino_oscuro", 2)],                # zombie woods
    [("pino_oscuro", 5), ("arbol_muerto", 3), ("rocas_gris", 3), ("vagoneta", 1), ("tumbas", 1)],  # deep woods
    [("piruleta_rosa", 3), ("piruleta_azul", 3), ("baston", 3), ("magdalena", 2), ("gominolas", 3)],  # candy
    [("arbol_pantano", 4), ("juncos", 4), ("charca", 3), ("setas", 2)],                        # swamp
    [("cactus", 5), ("calavera", 1), ("dunas", 3), ("rocas_arena", 3)],                        # desert
    [("piramide", 3), ("obelisco", 2), ("oasis", 1), ("columnas", 2), ("dunas", 1)],           # pyramids
    [("bambu", 5), ("colina", 2), ("farol", 2), ("torii", 1)],                                 # ninja hills
    [("cerezo", 5), ("torii", 2), ("farol", 2), ("colina", 1), ("bambu", 1)],                  # ninja heights
]
DECO_TRIES = 30000
DECO_DENSITY = 1 / 30000        # pieces per square pixel of free ground
MARK_DENSITY = 1 / 42000
ROAD_CLEAR = 34                 # from a piece's frame to the middle of the road
SIDE_CLEAR = 20                 # ... of a side path
SHORE_CLEAR = 12                # from the sea's edge to the middle of a piece
SITE_CLEAR = 14                 # between a piece's frame and a node's, site's or the castle's

SPECIALS = [  # (level that opens it, site kind, temple kind)
    (75, "mapa_nivelespecial01", "mapa_artefactovida"),
    (100, "mapa_nivelespecial02", "mapa_artefactodistancia"),
    (140, "mapa_nivelespecial03", "mapa_artefactomelee"),
    (190, "mapa_nivelespecial04", "mapa_artefactoescudo"),
]
HALF_SIZE = {"node": 40, "site": 80, "castle": 100}   # half the pictures of the tap sites
SIGN = (170, 140, 85, 130)      # size and origin of the zone sign
SIGN_LIFTS = (62, 80, 100, 125)  # from the road to the sign's frame
SIGN_SHIFTS = (0, 40, -40, 80)   # along the road from the zone's border


def load_pictures():
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "..", "assets", "sprites.json"), encoding="utf-8") as f:
        sprites = json.load(f)["sprites"]
    return {k: (v["size"][0], v["size"][1], v["origin"][0], v["origin"][1]) for k, v in sprites.items()}


PICTURES = load_pictures()


def deco_picture(name):
    if name == "costa":
        return "spr_mapa_terreno_costa"
    if name == "granja":
        return "spr_mapa_granja2"
    return "spr_mapa_deco_" + name


def deco_kind(name):
    if name == "costa":
        return "mapa_terreno_costa"
    if name == "granja":
        return "mapa_granja2"
    return "mapa_deco_" + name


# ------------------------------------------------------------------ the road

def road_polyline():
    """The whole road as points one pixel or so apart: ROWS rows joined by half circles. The
    first row runs straight past the first nodes before its waves begin."""
    pts = []
    radius = ROW_GAP / 2
    for row in range(ROWS):
        y0 = FIRST_ROW_Y + row * ROW_GAP
        rightward = row % 2 == 0
        flat = FLAT_START if row == 0 else 0
        half = (ROW_RIGHT - ROW_LEFT - flat) / (2 * (WAVES_PER_ROW - (1 if row == 0 else 0)))
        for k in range(ROW_RIGHT - ROW_LEFT):
            u = k if rightward else ROW_RIGHT - ROW_LEFT - k
            wave = 0 if u < flat else WAVE * (1 - math.cos(math.pi * (u - flat) / half))
            pts.append((ROW_LEFT + u, y0 + wave))
        if row == ROWS - 1:
            pts.append((ROW_RIGHT if rightward else ROW_LEFT, y0))
            break
        cx = ROW_RIGHT if rightward else ROW_LEFT
        steps = int(math.pi * radius)
        for k in range(steps):
            a = math.pi * k / steps
            pts.append((cx + (1 if rightward else -1) * radius * math.sin(a), y0 + radius - radius * math.cos(a)))
    lengths = [0.0]
    for a, b in zip(pts, pts[1:]):
        lengths.append(lengths[-1] + math.dist(a, b))
    return pts, lengths


class Road:
    def __init__(self):
        self.pts, self.lengths = road_polyline()

    def at(self, s):
        i = min(max(bisect.bisect_right(self.lengths, s) - 1, 0), len(self.pts) - 2)
        a, b = self.pts[i], self.pts[i + 1]
        seg = self.lengths[i + 1] - self.lengths[i]
        t = (s - self.lengths[i]) / seg if seg else 0
        d = ((b[0] - a[0]) / seg, (b[1] - a[1]) / seg) if seg else (1, 0)
        return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t), d


def cell_index(p, d):
    """Which column (on a row of the road) or cell row (on a turn) the point lies in."""
    if abs(d[0]) >= 0.7:
        return "x", math.floor((p[0] - CELL_X0) / CELL)
    return "y", math.floor((p[1] - CELL_Y0) / CELL)


def place_nodes(road):
    """Nodes every NODE_SPACING along the road; where a zone ends, the road goes on past the
    next edge of the ground's cells before the next zone's first node, so the ground can
    change between the two nodes. Returns the nodes and where along the road each zone begins."""
    s = 0.0
    nodes = []
    borders = []   # (distance along the road, first level of the zone)
    for level in range(1, 201):
        p, _ = road.at(s)
        nodes.append((round(p[0]), round(p[1])))
        if level == 200:
            break
        gap = NODE_SPACING
        if level in ZONE_LAST:
            c = s + BORDER_MARGIN
            last = cell_index(*road.at(c))
            while True:
                c += 1
                now = cell_index(*road.at(c))
                if now != last:
                    break
                last = now
                if c > s + NODE_SPACING + BORDER_GAP_MAX:
                    raise SystemExit("no zone border near level %d" % level)
            gap = max(NODE_SPACING, c + BORDER_MARGIN - s)
            borders.append((c, level + 1))
        s += gap
    assert s < road.lengths[-1], "the road is too short for 200 nodes"
    return nodes, borders, s


def zone_of(level):
    for i, last in enumerate(ZONE_LAST):
        if level <= last:
            return i + 1
    return len(ZONE_LAST)


def inside_clamp(x, y):
    return HALF_VIEW_W <= x <= WIDTH - HALF_VIEW_W and HALF_VIEW_H <= y <= HEIGHT - HALF_VIEW_H


def place_sites(nodes):
    """Each special site off the road beside its level, on the side away from the other zones'
    nodes, its temple beside it; both clear of every node."""
    sites = []
    taken = list(nodes) + [CASTLE]
    for level, kind, temple in SPECIALS:
        nx, ny = nodes[level - 1]
        others = [q for i, q in enumerate(nodes) if zone_of(i + 1) != zone_of(level)]
        best = None
        for a in range(0, 360, 15):
            sx = nx + SITE_OFFSET * math.cos(math.radians(a))
            sy = ny + SITE_OFFSET * math.sin(math.radians(a))
            for b in range(0, 360, 30):
                tx = sx + TEMPLE_OFFSET * math.cos(math.radians(b))
                ty = sy + TEMPLE_OFFSET * math.sin(math.radians(b))
                pair = [(sx, sy), (tx, ty)]
                if not all(inside_clamp(*p) for p in pair):
                    continue
                if min(math.dist(p, q) for p in pair for q in taken) < SITE_ROAD_GAP:
                    continue
                gap = min(math.dist(p, q) for p in pair for q in others)
                if best is None or gap > best[0]:
                    best = (gap, (round(sx), round(sy)), (round(tx), round(ty)))
        assert best, kind
        sites.append((kind, best[1], zone_of(level)))
        sites.append((temple, best[2], zone_of(level)))
        taken += [best[1], best[2]]
    return sites


def side_paths(nodes, sites):
    """The straight paths the road entity draws from each landmark to the nearest node of
    the landmark's own zone."""
    paths = []
    for p, zone in [(CASTLE, 1)] + [(q, z) for _, q, z in sites]:
        near = min((n for i, n in enumerate(nodes) if zone_of(i + 1) == zone), key=lambda n: math.dist(n, p))
        paths.append((p, near))
    return paths


# ------------------------------------------------------------------ ground

def band_of(y):
    """The band of the map around one row of the road, edges halfway between the rows."""
    b = math.floor((y - (FIRST_ROW_Y + WAVE - ROW_GAP / 2)) / ROW_GAP)
    return min(max(b, 0), ROWS - 1)


class Ground:
    """Which zone each cell of the ground belongs to: that of the nearest point of the road
    (each zone's stretch of it) within the cell's band, so the zones of two rows meet on a
    straight line; a site, the castle and the city's fields keep their own zone around them."""

    def __init__(self, road, borders, end, sites):
        bands = {}
        s = 0.0
        while s <= min(end + GROUND_TAIL, road.lengths[-1]):
            (x, y), _ = road.at(s)
            bands.setdefault(band_of(y), []).append((x, y, 1 + sum(1 for b, _ in borders if b <= s)))
            s += GROUND_STEP
        plots = [(x, y, z) for _, (x, y), z in sites] + [(x, y, 1) for x, y in [CASTLE] + CITY_FARMS]
        self.cols = math.ceil((WIDTH - CELL_X0) / CELL)
        self.rows = math.ceil((HEIGHT - CELL_Y0) / CELL)
        self.zone = {}
        for j in range(self.rows):
            for i in range(self.cols):
                cx, cy = self.centre(i, j)
                near = [p for p in plots if math.dist(p[:2], (cx, cy)) <= PLOT_REACH]
                points = near or bands.get(band_of(cy)) or [q for b in bands.values() for q in b]
                self.zone[i, j] = min(points, key=lambda p: (p[0] - cx) ** 2 + (p[1] - cy) ** 2)[2]

    def centre(self, i, j):
        return CELL_X0 + i * CELL + CELL / 2, CELL_Y0 + j * CELL + CELL / 2

    def cell(self, x, y):
        i = min(max(int((x - CELL_X0) // CELL), 0), self.cols - 1)
        j = min(max(int((y - CELL_Y0) // CELL), 0), self.rows - 1)
        return i, j

    def zone_at(self, x, y):
        return self.zone[self.cell(x, y)]

    def zone_of_rect(self, x0, y0, x1, y1):
        """The zone under the whole rectangle, or 0 when it straddles a border."""
        zones = {self.zone_at(x, y) for x in (x0, (x0 + x1) / 2, x1) for y in (y0, (y0 + y1) / 2, y1)}
        return zones.pop() if len(zones) == 1 else 0

    def patches(self, rng):
        """One patch layer per cell, zone after zone, so a later zone's patches lap over the
        border; the first zone's ground is the room's colour, so its inner cells need none."""
        out = []
        for zone in range(1, 10):
            for j in range(self.rows):
                for i in range(self.cols):
                    if self.zone[i, j] != zone:
                        continue
                    variant = rng.choice("ab")
                    if zone == 1 and all(self.zone.get((i + a, j + b), 1) == 1
                                         for a in (-1, 0, 1) for b in (-1, 0, 1)):
                        continue
                    cx, cy = self.centre(i, j)
                    out.append(("spr_mapa_suelo%d%s" % (zone, variant), round(cx - BLOB / 2), round(cy - BLOB / 2)))
        return out


# ------------------------------------------------------------------ scenery

class Clearance:
    """Road points in buckets, to find quickly whether a frame comes near the road."""
    BUCKET = 64

    def __init__(self):
        self.buckets = {}

    def add(self, x, y, clear):
        self.buckets.setdefault((int(x // self.BUCKET), int(y // self.BUCKET)), []).append((x, y, clear))

    def add_segment(self, a, b, clear, step=6):
        n = max(1, int(math.dist(a, b) / step))
        for k in range(n + 1):
            self.add(a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n, clear)

    def hits(self, x0, y0, x1, y1, reach=ROAD_CLEAR):
        B = self.BUCKET
        for bi in range(int((x0 - reach) // B), int((x1 + reach) // B) + 1):
            for bj in range(int((y0 - reach) // B), int((y1 + reach) // B) + 1):
                for px, py, clear in self.buckets.get((bi, bj), ()):
                    dx = max(x0 - px, 0, px - x1)
                    dy = max(y0 - py, 0, py - y1)
                    if dx * dx + dy * dy < clear * clear:
                        return True
        return False


def frame_of(pic, x, y):
    w, h, ox, oy = PICTURES[pic]
    return x - ox, y - oy, x - ox + w, y - oy + h


def overlaps(a, b, shrink=0):
    return (a[0] + shrink < b[2] - shrink and b[0] + shrink < a[2] - shrink and
            a[1] + shrink < b[3] - shrink and b[1] + shrink < a[3] - shrink)


def inside_map(f):
    return f[0] >= 0 and f[1] >= 0 and f[2] <= WIDTH and f[3] <= HEIGHT


class Scenery:
    def __init__(self, nodes, sites, paths, ground):
        self.ground = ground
        self.clear = Clearance()
        for a, b in zip(nodes, nodes[1:]):
            self.clear.add_segment(a, b, ROAD_CLEAR)
        for a, b in paths:
            self.clear.add_segment(a, b, SIDE_CLEAR)
        self.blocked = []
        for x, y in nodes:
            self.blocked.append(self.square(x, y, HALF_SIZE["node"]))
        for _, (x, y), _ in sites:
            self.blocked.append(self.square(x, y, HALF_SIZE["site"]))
        self.blocked.append(self.square(CASTLE[0], CASTLE[1], HALF_SIZE["castle"]))
        self.pieces = []   # (kind, x, y, xscale, frame)

    @staticmethod
    def square(x, y, half):
        h = half + SITE_CLEAR
        return (x - h, y - h, x + h, y + h)

    def fits(self, frame, shrink):
        if not inside_map(frame) or any(overlaps(frame, b) for b in self.blocked):
            return False
        if any(overlaps(frame, p[4], shrink) for p in self.pieces):
            return False
        return not self.clear.hits(*frame)

    def put(self, kind, x, y, xscale, frame):
        self.pieces.append((kind, x, y, xscale, frame))

    def signs(self, road, borders):
        """A sign beside the road where each zone begins (zone 1's just after the first node)."""
        for s, level in [(NODE_SPACING / 2, 1)] + borders:
            w, h, ox, oy = SIGN
            spots = []
            for shift in SIGN_SHIFTS:
                (x, y), _ = road.at(s + shift)
                for lift in SIGN_LIFTS:
                    spots += [(x, y - lift), (x, y + lift + oy), (x - lift - ox, y + oy / 2),
                              (x + lift + ox, y + oy / 2)]
            for fx, fy in spots:
                frame = frame_of("spr_mapa_cartel_zona", round(fx), round(fy))
                if self.fits(frame, 0):
                    self.put("mapa_cartel_zona%d" % zone_of(level), round(fx), round(fy), 1, frame)
                    break
            else:
                raise SystemExit("no room for the sign of zone %d" % zone_of(level))

    def farms(self):
        for x, y in CITY_FARMS:
            frame = frame_of("spr_mapa_granja2", x, y)
            assert self.fits(frame, 0), (x, y)
            self.put("mapa_granja2", x, y, 1, frame)

    def scatter(self, rng):
        free = WIDTH * HEIGHT
        want = int(free * DECO_DENSITY)
        for _ in range(DECO_TRIES):
            if len(self.pieces) >= want:
                break
            x, y = round(rng.uniform(0, WIDTH)), round(rng.uniform(0, HEIGHT))
            zone = self.ground.zone_at(x, y)
            names, weights = zip(*ZONE_DECO[zone - 1])
            name = rng.choices(names, weights)[0]
            pic = deco_picture(name)
            frame = frame_of(pic, x, y)
            x0, y0, x1, y1 = frame
            if (y0 + y1) / 2 < PICTURES[SEA][1] + SHORE_CLEAR:
                continue  # it stands on the beach, not in the sea
            if self.ground.zone_of_rect(x0, (y0 + y1) / 2, x1, y1) != zone or not self.fits(frame, 10):
                continue
            xscale = rng.choice([1, -1]) if name not in ("costa",) else 1
            self.put(deco_kind(name), x, y, xscale, frame)


def marks(ground, rng):
    """Small marks on the ground, each wholly on its zone's ground."""
    out = []
    want = int(WIDTH * HEIGHT * MARK_DENSITY)
    w, h = PICTURES["spr_mapa_marcas1a"][:2]
    for _ in range(want * 4):
        if len(out) >= want:
            break
        x, y = round(rng.uniform(0, WIDTH - w)), round(rng.uniform(PICTURES[SEA][1], HEIGHT - h))
        zone = ground.zone_of_rect(x, y, x + w, y + h)
        if zone:
            out.append(("spr_mapa_marcas%d%s" % (zone, rng.choice("abc")), x, y))
    return out


# ------------------------------------------------------------------ the room

def check(nodes, sites):
    for i, a in enumerate(nodes):
        assert inside_clamp(*a), i + 1
        for b in nodes[i + 1:]:
            assert math.dist(a, b) >= NODE_MIN_GAP, (a, b)
    every = list(nodes) + [p for _, p, _ in sites] + [CASTLE]
    for i, a in enumerate(every):
        assert inside_clamp(*a), a
        for b in every[i + 1:]:
            assert math.dist(a, b) >= NODE_MIN_GAP, (a, b)
    # the first visit's view shows the castle and node 1
    vx = min(max(POINTER_START[0] - HALF_VIEW_W, 0), WIDTH - 2 * HALF_VIEW_W)
    vy = min(max(POINTER_START[1] - HALF_VIEW_H, 0), HEIGHT - 2 * HALF_VIEW_H)
    for x, y in (CASTLE, nodes[0]):
        assert vx < x < vx + 2 * HALF_VIEW_W and vy < y < vy + 2 * HALF_VIEW_H, (x, y)


def main():
    road = Road()
    nodes, borders, end = place_nodes(road)
    sites = place_sites(nodes)
    check(nodes, sites)
    paths = side_paths(nodes, sites)
    ground = Ground(road, borders, end, sites)
    rng = random.Random(20261227)
    patches = ground.patches(rng)
    scenery = Scenery(nodes, sites, paths, ground)
    scenery.signs(road, borders)
    scenery.farms()
    scenery.scatter(rng)
    ground_marks = marks(ground, rng)
    # the layers are drawn in order and a piece stands in front of those above it
    pieces = sorted(scenery.pieces, key=lambda p: (p[2], p[1]))
    taken = set(nodes)
    assert not any((x, y) in taken for _, x, y, _, _ in pieces), "a piece stands on a node's point"

    layers = [{"sprite": pic, "x": x, "y": y} for pic, x, y in patches]
    layers += [{"sprite": SEA, "x": 0, "y": 0, "tilex": True}]
    layers += [{"sprite": pic, "x": x, "y": y} for pic, x, y in ground_marks]
    instances = [{"kind": "mapa_controlador", "x": 0, "y": 0},
                 {"kind": "mapa_puntero", "x": POINTER_START[0], "y": POINTER_START[1]}]
    for kind, x, y, xscale, _ in pieces:
        inst = {"kind": kind, "x": x, "y": y}
        if xscale != 1:
            inst["xscale"] = xscale
        instances.append(inst)
    instances.append({"kind": "mapa_castillo", "x": CASTLE[0], "y": CASTLE[1]})
    for i, (x, y) in enumerate(nodes):
        instances.append({"kind": "mapa_nivel%03d" % (i + 1), "x": x, "y": y})
    for kind, (x, y), _ in sites:
        instances.append({"kind": kind, "x": x, "y": y})
    instances.append({"kind": "mapa_camino", "x": 0, "y": 0})

    background = BEACH_GROUND
    room = {"name": "room_mapa", "width": WIDTH, "height": HEIGHT,
            "background": ((background & 0xFF) << 16) | (background & 0xFF00) | (background >> 16),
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
    print("nodes", len(nodes), "sites", len(sites), "ground patches", len(patches), "marks", len(ground_marks),
          "scenery", len(pieces), "last node", nodes[-1])


if __name__ == "__main__":
    main()
