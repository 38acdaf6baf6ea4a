"""The world map's journey: the road, each zone's ground and small ground marks, the upright
scenery of the seven areas and the zone signs."""
import math
import random

import svg
from svg import INK, shade, circle, ellipse, poly, path, rect, line, limb, f2
from painters import painter
from paint_world import palm, cactus, dead_tree, tombstone, lollipop, pyramid, pagoda

TAU = 2 * math.pi

# One ground per zone of the map: base colour and the colours of its small marks.
ZONE_GROUND = {
    1: dict(base="#f8e3a8", marks=["#e3bf78", "#ffffff", "#ff9e80"]),    # beach
    2: dict(base="#66784c", marks=["#4d5c39", "#8a6a42", "#7f9159"]),    # zombie woods
    3: dict(base="#5a5468", marks=["#47425a", "#8a8f98", "#7a6a8a"]),    # the deep woods by the mines
    4: dict(base="#ffc6e4", marks=["#ffffff", "#7ee8fa", "#ffd23f", "#a0ff7e", "#c77dff"]),  # candy land
    5: dict(base="#7b9561", marks=["#5c7a66", "#4f6b3f", "#a4b86a"]),    # swamp
    6: dict(base="#eba35c", marks=["#cf8c45", "#f8d09a", "#a86b34"]),    # desert
    7: dict(base="#e3c27e", marks=["#c9a060", "#f6e0b0", "#a87c48"]),    # pyramids
    8: dict(base="#93c970", marks=["#6ea84f", "#ffffff", "#ffd23f"]),    # ninja hills
    9: dict(base="#82b37a", marks=["#5f9a5c", "#ffb7d0", "#ffffff"]),    # ninja heights, cherry trees
}


def shadow(cx, cy, rx, ry):
    return ellipse(cx, cy, rx, ry, "#000000", stroke=None, opacity=0.18)


# ------------------------------------------------------------------ road and ground

@painter("map_road")
def paint_map_road(p, f):
    # a soft white disc; the road tints it per zone and strings it along the way
    r = p.w / 2
    return circle(r, r, r - 0.5, "#ffffff", stroke=None)


@painter("map_blob")
def paint_map_blob(p, f):
    """A zone's ground over one 160-pixel cell: a flat rounded patch that reaches past the
    cell on every side, so that neighbours overlap and a zone's edge wobbles."""
    rnd = random.Random(p.zone * 31 + p.variant)
    c = p.w / 2
    ph = [rnd.uniform(0, TAU) for _ in range(3)]
    pts = []
    for k in range(96):
        a = TAU * k / 96
        h = 104 + 5 * math.sin(5 * a + ph[0]) + 3 * math.sin(9 * a + ph[1]) + 2 * math.sin(13 * a + ph[2])
        ca, sa = abs(math.cos(a)), abs(math.sin(a))
        r = h / (ca ** 4 + sa ** 4) ** 0.25
        pts.append((c + r * math.cos(a), c + r * math.sin(a)))
    return poly(pts, ZONE_GROUND[p.zone]["base"], stroke=None)


def tuft(x, y, s, col):
    return path("M %s %s l %s %s l %s %s m %s 0 l %s %s l %s %s" % (
        f2(x), f2(y), f2(4 * s), f2(-11 * s), f2(4 * s), f2(11 * s), f2(-2 * s), f2(6 * s), f2(-9 * s),
        f2(2 * s), f2(9 * s)), None, stroke=col, sw=2.5 * s)


@painter("map_marks")
def paint_map_marks(p, f):
    """A few small marks on a zone's ground, scattered over the map between the scenery."""
    z = p.zone
    rnd = random.Random(z * 101 + p.variant)
    cols = ZONE_GROUND[z]["marks"]
    out = []
    n = 6
    for i in range(n):
        x, y = rnd.uniform(14, p.w - 14), rnd.uniform(16, p.h - 10)
        col = rnd.choice(cols)
        if z == 1:
            if i % 3 == 0:
                out.append(poly(svg.star(x, y, 8, 3.5), "#ff9e80", sw=1.5))
            elif i % 3 == 1:
                out.append(path("M %s %s a 6 6 0 0 1 12 0 z" % (f2(x - 6), f2(y)), "#fff3e0", sw=1.5))
            else:
                out.append(path("M %s %s q 10 -5 20 0" % (f2(x - 10), f2(y)), None, stroke="#e3bf78", sw=2.5))
        elif z in (2, 3):
            if i % 2 == 0:
                out.append(tuft(x, y, 1.0, cols[0]))
            elif z == 2:
                out.append(ellipse(x, y, 6, 3.5, cols[1], rot=rnd.uniform(0, 180), sw=1.2))
            else:
                out.append(ellipse(x, y, 6, 4, "#8a8f98", sw=1.5))
        elif z == 4:
            out.append(rect(x - 7, y - 3, 14, 6, col, r=3, sw=1.5))
        elif z == 5:
            if i % 2 == 0:
                out.append(ellipse(x, y, 14, 5, "#5c7a66", stroke=None))
            else:
                out.append(tuft(x, y, 1.1, "#4f6b3f"))
        elif z == 6:
            if i % 2 == 0:
                out.append(svg.polyline([(x - 10, y), (x - 3, y - 3), (x + 2, y + 2), (x + 10, y - 1)],
                                        stroke=cols[0], sw=2))
            else:
                out.append(ellipse(x, y, 4, 3, cols[2], sw=1.2))
        elif z == 7:
            out.append(path("M %s %s q 9 -5 18 0 q 9 5 18 0" % (f2(x - 18), f2(y)), None, stroke=cols[0], sw=2.5))
        else:
            if i % 2 == 0:
                out.append(tuft(x, y, 1.0, cols[0]))
            else:
                for k in range(5):
                    a = TAU * k / 5
                    out.append(circle(x + 3.5 * math.cos(a), y + 3.5 * math.sin(a), 2.6, cols[1], stroke=None))
                out.append(circle(x, y, 2, "#ffd23f", stroke=None))
    return "".join(out)


# ------------------------------------------------------------------ upright scenery
# Every piece stands on its origin, a little above the frame's bottom edge.

def foot(p):
    return p.w / 2, p.h - 10


@painter("map_deco")
def paint_map_deco(p, f):
    x, y = foot(p)
    d = p.deco
    out = []
    if d == "palmera":
        out += [shadow(x, y, 36, 9), ellipse(x, y - 2, 30, 8, "#fbe9bb", stroke=None), palm(x - 12, y, 0.95)]
    elif d == "sombrilla":
        out += [shadow(x, y, 44, 10), rect(x - 40, y - 14, 50, 16, "#4fc3f7", r=3, sw=2),
                rect(x - 40, y - 9, 50, 4, "#ffffff", stroke=None),
                line(x + 10, y, x + 2, y - 80, sw=5), line(x + 10, y, x + 2, y - 80, stroke="#ffffff", sw=2.5)]
        pts = svg.arc_pts(x + 2, y - 70, 48, 190, 350, 12)
        out.append(poly(pts, "#ff5252"))
        for k in (1, 3):
            a0, a1 = 190 + 32 * k, 190 + 32 * (k + 1)
            out.append(poly([(x + 2, y - 70)] + svg.arc_pts(x + 2, y - 70, 48, a0, a1, 4), "#ffffff", sw=2))
        out.append(poly(pts, None))
    elif d == "castillo_arena":
        s = "#f3cf7e"
        out += [shadow(x, y, 46, 9), rect(x - 40, y - 36, 80, 36, s, sw=2.5)]
        for tx in (x - 40, x + 14):
            out.append(rect(tx, y - 62, 26, 30, s, sw=2.5))
            out.append(poly([(tx - 2, y - 62), (tx + 13, y - 80), (tx + 28, y - 62)], shade(s, 0.9), sw=2.5))
        out.append(path("M %s %s v -14 a 8 8 0 0 1 16 0 v 14 z" % (f2(x - 8), f2(y)), shade(s, 0.7), sw=2))
        out.append(line(x + 27, y - 80, x + 27, y - 98, sw=2) + poly([(x + 27, y - 98), (x + 42, y - 93), (x + 27, y - 88)], "#ff5252", sw=1.5))
    elif d == "arbol_muerto":
        out += [shadow(x, y, 34, 8), dead_tree(x, y, 0.95, col="#3b3340")]
        out.append(circle(x - 24, y - 112, 5, "#b6ff5c", stroke=None, opacity=0.8))
    elif d == "pino_oscuro":
        out += [shadow(x, y, 34, 8), rect(x - 6, y - 26, 12, 26, "#4e3b30", sw=2.5)]
        for k, (ww, yy) in enumerate(((44, 22), (36, 62), (26, 98))):
            out.append(poly([(x - ww, y - yy), (x, y - yy - 56), (x + ww, y - yy)], shade("#2f4a3a", 1 + 0.08 * k)))
    elif d == "tumbas":
        out += [shadow(x, y, 52, 9), tombstone(x - 28, y - 2, 1.0), tombstone(x + 6, y + 2, 1.2),
                tombstone(x + 38, y - 4, 0.85)]
        out.append(ellipse(x + 6, y + 3, 22, 5, "#4d5c39", stroke=None))
    elif d == "calabazas":
        out.append(shadow(x, y, 40, 8))
        for cx, r in ((x - 18, 18), (x + 16, 22)):
            out.append(ellipse(cx, y - r, r * 1.15, r, "#ff8f2d", sw=2.5))
            out.append(path("M %s %s q -6 %s 0 %s" % (f2(cx), f2(y - 2 * r + 2), f2(r), f2(2 * r - 4)), None, sw=1.8))
            out.append(rect(cx - 2, y - 2 * r - 8, 5, 10, "#4d5c39", sw=1.8))
        out.append(poly([(x + 8, y - 26), (x + 13, y - 32), (x + 18, y - 26)], "#ffe066", stroke=None))
        out.append(poly([(x + 20, y - 26), (x + 25, y - 32), (x + 30, y - 26)], "#ffe066", stroke=None))
    elif d == "vagoneta":
        out += [shadow(x, y, 54, 8), line(x - 56, y - 4, x + 56, y - 4, stroke="#6d4c41", sw=4)]
        for k in range(-48, 56, 16):
            out.append(rect(x + k - 3, y - 8, 6, 8, "#8d6e63", stroke=None))
        out.append(poly([(x - 34, y - 48), (x + 34, y - 48), (x + 26, y - 14), (x - 26, y - 14)], "#8a8f98"))
        for k in (-14, 4, 20):
            out.append(ellipse(x + k, y - 50, 12, 8, "#4a4a5a", sw=2))
        out.append(ellipse(x - 2, y - 54, 6, 4, "#ffd23f", sw=1.5))
        out.append(circle(x - 18, y - 12, 7, "#424242", sw=2) + circle(x + 18, y - 12, 7, "#424242", sw=2))
    elif d == "piruleta":
        out += [shadow(x, y, 22, 6), lollipop(x, y, 0.85, p.col)]
    elif d == "baston":
        out.append(shadow(x, y, 20, 6))
        cane = "M %s %s L %s %s A 22 22 0 0 0 %s %s" % (f2(x + 10), f2(y), f2(x + 10), f2(y - 100), f2(x - 34), f2(y - 100))
        out.append(path(cane, None, stroke=INK, sw=20))
        out.append(path(cane, None, stroke="#ffffff", sw=14))
        out.append(path(cane, None, stroke="#ff3d6e", sw=14, extra='stroke-dasharray="12 12"'))
    elif d == "magdalena":
        out += [shadow(x, y, 44, 9), poly([(x - 34, y - 44), (x + 34, y - 44), (x + 26, y), (x - 26, y)], "#ffb74d")]
        for k in range(-24, 30, 12):
            out.append(line(x + k, y - 42, x + k * 0.8, y - 2, stroke=shade("#ffb74d", 0.8), sw=2))
        out.append(path("M %s %s q -6 -30 20 -34 q 14 -26 28 0 q 26 4 20 34 z" % (f2(x - 40), f2(y - 44)), p.col))
        out.append(circle(x + 2, y - 88, 9, "#e53935", sw=2))
        rnd = random.Random(5)
        for i in range(7):
            out.append(rect(x + rnd.uniform(-26, 22), y - rnd.uniform(52, 74), 8, 3.5,
                            rnd.choice(["#ffffff", "#7ee8fa", "#ffd23f", "#a0ff7e"]), r=2, stroke=None))
    elif d == "gominolas":
        out.append(shadow(x, y, 48, 8))
        for cx, cy, r, col in ((x - 28, y, 20, "#ff5c8a"), (x + 26, y, 18, "#7ee8fa"), (x, y + 2, 24, "#a0ff7e")):
            out.append(path("M %s %s q 0 %s %s %s q %s 0 %s %s z" % (f2(cx - r), f2(cy), f2(-2 * r), f2(r), f2(-2 * r),
                                                                  f2(r), f2(r), f2(2 * r)), col))
            out.append(ellipse(cx - r * 0.3, cy - r * 1.3, r * 0.25, r * 0.15, "#ffffff", stroke=None, opacity=0.8))
    elif d == "arbol_pantano":
        out += [shadow(x, y, 46, 9), limb([(x - 30, y), (x - 10, y - 30), (x, y - 90)], "#5d4a3a", 9),
                limb([(x + 30, y), (x + 10, y - 30), (x, y - 90)], "#5d4a3a", 9),
                limb([(x, y), (x, y - 100)], "#5d4a3a", 14)]
        out.append(ellipse(x, y - 112, 62, 34, "#4f6f3a"))
        out.append(ellipse(x - 10, y - 122, 40, 18, "#6a8f4a", stroke=None))
        for k in (-44, -20, 6, 34):
            out.append(line(x + k, y - 90, x + k + 2, y - 44, stroke="#4f6f3a", sw=4))
    elif d == "juncos":
        out.append(ellipse(x, y, 40, 10, "#5c7a66", sw=2))
        for k, hh in ((-26, 60), (-12, 80), (2, 66), (16, 88), (28, 58)):
            out.append(line(x + k, y - 2, x + k + 3, y - hh, stroke="#3f5f35", sw=4))
            out.append(ellipse(x + k + 3, y - hh, 4.5, 11, "#8d5a36", sw=2))
    elif d == "charca":
        out += [ellipse(x, y - 26, 70, 26, "#4f7f76", sw=3), ellipse(x + 6, y - 28, 56, 18, "#6fa39a", stroke=None)]
        for cx, cy in ((x - 30, y - 28), (x + 24, y - 20), (x + 6, y - 38)):
            out.append(path("M %s %s a 11 7 0 1 1 4 -6 z" % (f2(cx), f2(cy)), "#7cb342", sw=2))
        out.append(circle(x + 24, y - 24, 4, "#ff8fc8", sw=1.5))
    elif d == "setas":
        out.append(shadow(x, y, 34, 6))
        for cx, s in ((x - 16, 1.0), (x + 14, 0.75)):
            out.append(rect(cx - 6 * s, y - 26 * s, 12 * s, 26 * s, "#fff3e0", r=4, sw=2))
            out.append(path("M %s %s a %s %s 0 0 1 %s 0 z" % (f2(cx - 22 * s), f2(y - 24 * s), f2(22 * s), f2(18 * s),
                                                              f2(44 * s)), "#c0392b", sw=2.5))
            out.append(circle(cx - 8 * s, y - 34 * s, 4 * s, "#ffffff", stroke=None))
            out.append(circle(cx + 7 * s, y - 30 * s, 3 * s, "#ffffff", stroke=None))
    elif d == "cactus":
        out += [shadow(x, y, 30, 7), cactus(x, y, 1.0)]
    elif d == "calavera":
        out += [shadow(x, y, 36, 6), ellipse(x, y - 16, 20, 16, "#f5f0e6", sw=2.5)]
        for sgn in (-1, 1):
            out.append(path("M %s %s q %s -16 %s -26" % (f2(x + sgn * 16), f2(y - 22), f2(sgn * 18), f2(sgn * 30)),
                            None, stroke=INK, sw=8))
            out.append(path("M %s %s q %s -16 %s -26" % (f2(x + sgn * 16), f2(y - 22), f2(sgn * 18), f2(sgn * 30)),
                            None, stroke="#f5f0e6", sw=4))
            out.append(circle(x + sgn * 8, y - 18, 4, INK, stroke=None))
        out.append(ellipse(x + 34, y - 4, 14, 6, "#cf8c45", sw=2))
    elif d == "dunas":
        out.append(path("M %s %s q 40 -50 80 -10 q 30 -30 70 10 z" % (f2(x - 80), f2(y)), "#f6c27c", sw=3))
        out.append(path("M %s %s q 30 -24 60 -4" % (f2(x - 50), f2(y - 12)), None, stroke="#d0904a", sw=2.5))
    elif d == "piramide":
        out += [shadow(x, y, 80, 10), pyramid(x, y, 0.45, "#e2b05e")]
        out.append(rect(x - 8, y - 18, 16, 18, "#2b2233", r=2, sw=2))
    elif d == "obelisco":
        out += [shadow(x, y, 26, 6), rect(x - 22, y - 12, 44, 12, "#d9b27a", sw=2.5),
                poly([(x - 14, y - 12), (x - 10, y - 118), (x, y - 134), (x + 10, y - 118), (x + 14, y - 12)], "#e8c58a"),
                poly([(x, y - 134), (x + 10, y - 118), (x + 14, y - 12), (x + 3, y - 12)], "#cfa86a", stroke=None),
                line(x - 4, y - 100, x + 4, y - 100, sw=2) + circle(x, y - 84, 4, None, sw=2)]
    elif d == "oasis":
        out += [ellipse(x, y - 22, 70, 22, "#f8d8a0", stroke=None), ellipse(x + 4, y - 22, 52, 15, "#2e86de", sw=2.5),
                ellipse(x + 4, y - 25, 40, 9, "#54a0ff", stroke=None), palm(x - 48, y - 16, 0.72)]
    elif d == "columnas":
        out.append(shadow(x, y, 50, 8))
        for cx, hh in ((x - 34, 84), (x - 6, 56), (x + 24, 92)):
            out.append(rect(cx - 10, y - hh, 20, hh, "#ecd9b0", sw=2.5))
            out.append(rect(cx - 14, y - hh - 8, 28, 8, "#d9c08a", sw=2))
        out.append(rect(x + 4, y - 12, 40, 12, "#d9c08a", r=2, sw=2))
    elif d == "bambu":
        out.append(shadow(x, y, 34, 7))
        for k, hh in ((-22, 130), (-6, 150), (10, 120), (24, 140)):
            out.append(rect(x + k - 5, y - hh, 10, hh, "#7cb342", sw=2))
            for yy in range(int(y - hh + 24), int(y), 28):
                out.append(line(x + k - 5, yy, x + k + 5, yy, sw=2))
            out.append(ellipse(x + k + 12, y - hh + 14, 12, 4, "#558b2f", rot=-25, sw=1.5))
    elif d == "cerezo":
        out += [shadow(x, y, 46, 9), limb([(x, y), (x + 4, y - 50), (x - 8, y - 80)], "#6d4c41", 12),
                limb([(x + 3, y - 46), (x + 28, y - 74)], "#6d4c41", 7)]
        for cx, cy, r in ((x - 30, y - 96, 30), (x + 20, y - 100, 34), (x - 4, y - 126, 32), (x + 40, y - 76, 22)):
            out.append(circle(cx, cy, r, "#ffb7d0"))
        out.append(circle(x - 8, y - 118, 18, "#ffd6e5", stroke=None))
        for k in range(5):
            out.append(circle(x - 40 + k * 20, y - 2 - (k % 2) * 4, 3, "#ff8fb8", stroke=None))
    elif d == "colina":
        out += [path("M %s %s q 40 -110 110 -70 q 50 -30 70 70 z" % (f2(x - 90), f2(y)), "#6fae56", sw=3),
                path("M %s %s q 30 -60 70 -50" % (f2(x - 60), f2(y - 30)), None, stroke="#8fd16a", sw=6)]
    elif d == "farol":
        out += [shadow(x, y, 24, 6), rect(x - 18, y - 12, 36, 12, "#9e9e9e", sw=2.5),
                rect(x - 7, y - 50, 14, 38, "#bdbdbd", sw=2.5), rect(x - 16, y - 76, 32, 26, "#bdbdbd", sw=2.5),
                rect(x - 8, y - 70, 16, 14, "#ffe082", stroke=None),
                poly([(x - 26, y - 76), (x, y - 98), (x + 26, y - 76)], "#8d8d8d")]
    elif d == "torii":
        red = "#e53935"
        out += [shadow(x, y, 56, 8), rect(x - 40, y - 104, 12, 104, red, sw=2.5), rect(x + 28, y - 104, 12, 104, red, sw=2.5),
                rect(x - 50, y - 86, 100, 10, red, sw=2.5),
                path("M %s %s q 60 10 120 0 l -6 -14 q -54 8 -108 0 z" % (f2(x - 60), f2(y - 108)), "#2b2233", sw=2)]
    elif d == "rocas":
        out.append(shadow(x, y, 52, 8))
        for cx, cy, r in ((x - 26, y, 24), (x + 18, y, 30), (x - 2, y + 2, 18)):
            out.append(path("M %s %s L %s %s L %s %s L %s %s L %s %s Z" % (
                f2(cx - r), f2(cy), f2(cx - r * 0.7), f2(cy - r * 1.1), f2(cx + r * 0.1), f2(cy - r * 1.5),
                f2(cx + r), f2(cy - r * 0.8), f2(cx + r * 0.9), f2(cy)), p.col))
            out.append(path("M %s %s L %s %s L %s %s Z" % (f2(cx + r * 0.1), f2(cy - r * 1.5), f2(cx + r), f2(cy - r * 0.8),
                                                           f2(cx + r * 0.3), f2(cy)), shade(p.col, 0.8), stroke=None))
    return "".join(out)


@painter("map_sign")
def paint_map_sign(p, f):
    # a wooden board on two posts; the game writes the zone's name on the board
    x, y = foot(p)
    wood, dark = "#c98b4f", "#8d5a36"
    out = [shadow(x, y, 70, 8)]
    for px in (x - 60, x + 52):
        out.append(rect(px, y - 50, 10, 50, dark, sw=2.5))
    out.append(rect(6, 8, p.w - 12, 76, wood, r=10, sw=3.5))
    out.append(rect(14, 16, p.w - 28, 60, shade(wood, 1.25), r=7, stroke=None))
    out.append(rect(14, 64, p.w - 28, 12, shade(wood, 1.1), r=4, stroke=None))
    for px in (18, p.w - 18):
        out.append(circle(px, 20, 3, dark, stroke=None))
    return "".join(out)


@painter("map_sea")
def paint_map_sea(p, f):
    # the sea along the top of the map: deep water, then a foamy shore that tiles sideways
    w, h = p.w, p.h
    shore = h - 40

    def edge(base, amp):
        return [(x, base + amp * math.sin(TAU * x / 80.0)) for x in range(0, w + 1, 8)]
    out = [poly([(0, 0), (w, 0)] + edge(shore, 8)[::-1], "#2e86de", stroke=None),
           poly([(0, shore - 70)] + edge(shore - 60, 5) + [(w, shore + 20), (0, shore + 20)], "#54a0ff", stroke=None),
           poly(edge(shore, 8) + [(w, shore + 14), (0, shore + 14)], "#ffffff", stroke=None),
           svg.polyline(edge(shore + 14, 0), stroke="#e3bf78", sw=3)]
    rnd = random.Random(3)
    for i in range(5):
        x, y = rnd.uniform(20, w - 40), rnd.uniform(30, shore - 90)
        out.append(path("M %s %s q 10 -8 20 0" % (f2(x), f2(y)), None, stroke="#ffffff", sw=3))
    return "".join(out)
