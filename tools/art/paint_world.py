"""The world: floors, platforms, coins, signs, the city's buildings, the sea, the boat, the
portal, the world-map sites and the backdrops of the areas."""
import math
import random

import svg
from svg import INK, shade, mix, circle, ellipse, poly, path, rect, group, line, limb, text
from painters import painter

TAU = 2 * math.pi

# One palette per area: sky, sky shade, far, near, ground, accent.
AREA = {
    "beach":   dict(sky="#7fd6ff", sky2="#b8ecff", far="#5cc2a8", near="#2e9e7e", ground="#f5d58a", accent="#ff8c42"),
    "desert":  dict(sky="#ffb86b", sky2="#ffe0a3", far="#e8a25a", near="#c97b3a", ground="#f0c27a", accent="#3d9c5a"),
    "woods":   dict(sky="#3b2f5c", sky2="#5e4b8a", far="#2c3e50", near="#1e2b38", ground="#4e5d3a", accent="#b6ff5c"),
    "candy":   dict(sky="#ffc2e2", sky2="#ffe3f1", far="#c9a0ff", near="#ff8fc8", ground="#fff0a8", accent="#7ee8fa"),
    "swamp":   dict(sky="#9fbf8f", sky2="#c9dcb8", far="#5f7f5a", near="#3f5f45", ground="#5a6b3a", accent="#c2e05a"),
    "pyramid": dict(sky="#f6a35c", sky2="#ffd39a", far="#d9a35f", near="#b7793e", ground="#e9b872", accent="#ffe066"),
    "hills":   dict(sky="#ffd7c2", sky2="#fff1e6", far="#a3c9a8", near="#5e9c76", ground="#8cbf6a", accent="#e53935"),
    "city":    dict(sky="#8ecbff", sky2="#cfe9ff", far="#9fb4d9", near="#6f86b8", ground="#bfa37a", accent="#ffcc33"),
}


# ------------------------------------------------------------------ floors and platforms

@painter("suelo")
def paint_suelo(p, f):
    # earth under a grass top, in horizontal bands only, since rooms stretch it freely
    return (rect(0, 0, 64, 64, "#a8714a", stroke=None) + rect(0, 34, 64, 12, "#96633f", stroke=None) +
            rect(0, 46, 64, 18, "#8d5a36", stroke=None) +
            rect(0, 0, 64, 14, "#6fcf4a", stroke=None) + rect(0, 10, 64, 4, "#4fa83a", stroke=None) +
            rect(0, 14, 64, 2, INK, stroke=None) + rect(0, 0, 64, 2, INK, stroke=None))


# Each area's floor as bands from the top: (top, height, colour). The top layer ends in an
# ink line like the grass of spr_suelo, so every floor reads the same way: the walkable top,
# then what it is made of. Only full-width bands, since rooms stretch a floor freely.
FLOOR_BANDS = {
    # dry sand with a sunlit rim over damp and wet sand
    "beach": [(0, 64, "#f5d58a"), (0, 13, "#fbe6ae"), (3, 3, "#fff4d1"), (10, 3, "#e9c676"),
              (15, 3, "#efcb7c"), (34, 12, "#e3bd6f"), (46, 18, "#d4a95c"), (52, 2, "#c4974c")],
    # dead grass over dark earth, purple in the shade like the night woods
    "woods": [(0, 64, "#4a3b3e"), (0, 13, "#7d7648"), (3, 3, "#9a925a"), (10, 3, "#5e5a38"),
              (34, 12, "#3d3036"), (46, 18, "#30262f"), (40, 2, "#56454a")],
    # pink icing over a biscuit with a cream filling
    "candy": [(0, 64, "#e2a86a"), (0, 15, "#ff8fc8"), (3, 4, "#ffc2e2"), (12, 3, "#ff5fa8"),
              (17, 3, "#efbd82"), (32, 8, "#fff0a8"), (33, 2, "#ffffff"), (38, 2, "#f0d880"),
              (40, 24, "#d3955a"), (54, 2, "#bf8049")],
    # mossy mud: a green mat over wet black-brown mud with a murky seam
    "swamp": [(0, 64, "#5a4a36"), (0, 13, "#6f8f4a"), (3, 3, "#c2e05a"), (10, 3, "#4f6f3a"),
              (30, 3, "#4f6f4a"), (34, 12, "#4b3d2d"), (46, 18, "#3c3124"), (50, 2, "#55473a")],
    # wind-rippled desert sand over a red rock stripe and deep sand
    "desert": [(0, 64, "#e0a860"), (0, 13, "#f6d08e"), (3, 2, "#fde6b8"), (7, 2, "#ebbd76"),
               (10, 3, "#dba565"), (15, 3, "#e8b46d"), (30, 4, "#c96a3a"), (34, 12, "#d09050"),
               (46, 18, "#b97a40")],
    # sandstone: a capstone over courses of blocks with their mortar
    "pyramid": [(0, 64, "#e2b05e"), (0, 12, "#f2d08a"), (3, 2, "#fff0b8"), (9, 3, "#d8a453"),
                (14, 15, "#e6b665"), (29, 3, "#a86e35"), (32, 14, "#d8a453"), (46, 3, "#a86e35"),
                (49, 15, "#cf9a4a"), (14, 2, "#f4cf88"), (32, 2, "#e9bc6c"), (49, 2, "#dfae5e")],
    # a bamboo rail on lacquered red over grey stone courses
    "hills": [(0, 64, "#8a9098"), (0, 11, "#7cb342"), (2, 3, "#c5e1a5"), (8, 3, "#558b2f"),
              (13, 4, "#e53935"), (16, 1, "#b71c1c"), (19, 12, "#9aa0a8"), (31, 2, "#5f656c"),
              (33, 13, "#858b93"), (46, 2, "#5f656c"), (48, 16, "#737981"), (19, 2, "#b4bac2")],
}
# Where each area's walkable top ends in its ink line.
FLOOR_RIM = {"beach": 13, "woods": 13, "candy": 15, "swamp": 13, "desert": 13, "pyramid": 12, "hills": 11}


@painter("suelo_skin")
def paint_suelo_skin(p, f):
    out = [rect(0, y, p.w, h, col, stroke=None) for y, h, col in FLOOR_BANDS[p.area]]
    rim = FLOOR_RIM[p.area]
    out.append(rect(0, rim, p.w, 2, INK, stroke=None))
    out.append(rect(0, 0, p.w, 2, INK, stroke=None))
    return "".join(out)


# Each area's one-way floor: a board on three legs, in the colours of its floor.
SHELF = {  # board, legs
    "beach": ("#e9c676", "#a0703d"), "woods": ("#7d7648", "#3d3036"), "candy": ("#ff8fc8", "#d3955a"),
    "swamp": ("#6f8f4a", "#4b3d2d"), "desert": ("#dba565", "#b97a40"), "pyramid": ("#e6b665", "#a86e35"),
    "hills": ("#7cb342", "#737981"),
}


def shelf(board, legs):
    out = [rect(1.5, 1.5, 125, 12, board, r=3), rect(3, 9, 122, 4, shade(board, 0.8), stroke=None)]
    for x in (10, 64, 118):
        out.append(rect(x - 4, 13, 8, 10, legs, r=1, sw=2))
    for x in (32, 96):
        out.append(line(x, 3, x, 12, sw=1.5))
    return "".join(out)


@painter("suelo2_skin")
def paint_suelo2_skin(p, f):
    return shelf(*SHELF[p.area])


@painter("suelo2")
def paint_suelo2(p, f):
    return shelf("#c98b4f", "#8d5a36")


@painter("platform")
def paint_platform(p, f):
    w, h = p.w, p.h
    style = p.style
    if style == "wood":
        top, side = "#c98b4f", "#8d5a36"
    elif style == "candy":
        top, side = "#ff8fc8", "#ffffff"
    else:
        top, side = "#9aa5b1", "#6b7682"
    out = [rect(1.5, 1.5, w - 3, h - 3, side, r=8), rect(1.5, 1.5, w - 3, 12, top, r=6)]
    if style == "candy":
        for i in range(0, w, 24):
            out.append(poly([(i + 4, 14), (i + 16, 14), (i + 8, h - 3), (i - 4, h - 3)], "#ff5fa8", stroke=None))
        out.append(rect(1.5, 1.5, w - 3, h - 3, None, r=8))
    elif style == "wood":
        for x in range(32, w, 32):
            out.append(line(x, 14, x, h - 4, sw=1.5))
        out.append(rect(6, 18, w - 12, 3, shade(side, 0.8), stroke=None))
    else:
        for x in range(0, w, 32):
            out.append(rect(x + 3, 16, 26, 11, shade(side, 1.15), r=2, sw=1.5))
    # little arrows: it moves
    out.append(poly([(10, 7), (16, 4), (16, 10)], "#ffffff", stroke=None, opacity=0.8))
    out.append(poly([(w - 10, 7), (w - 16, 4), (w - 16, 10)], "#ffffff", stroke=None, opacity=0.8))
    return "".join(out)


@painter("tope")
def paint_tope(p, f):
    return rect(2, 2, 28, 28, "#ff5252", r=4, sw=2, opacity=0.5) + line(8, 8, 24, 24, sw=3) + line(24, 8, 8, 24, sw=3)


# ------------------------------------------------------------------ props

@painter("sign")
def paint_sign(p, f):
    wave = [0, 2][f % 2]
    label = p.get("label", "SALIDA")
    out = [rect(44, 40, 8, 40, "#8d5a36", sw=2.5),
           rect(8, 6, 80, 40, "#ffd23f", r=6),
           rect(8, 36, 80, 10, shade("#ffd23f", 0.8), stroke=None),
           rect(8, 6, 80, 40, None, r=6)]
    if p.get("arrow", True):  # the way out: the label and an arrow that beckons on
        out += [text(42, 26, label, 14, fill=INK),
                poly([(70 + wave, 18), (80 + wave, 26), (70 + wave, 34)], "#2ecc71", sw=2)]
    else:                     # a place's name, with a star that twinkles
        out += [text(48, 20, label, 12, fill=INK),
                poly(svg.star(48, 35, 6 + wave / 2, 3), "#ff8c42", sw=1.5)]
    return "".join(out)


@painter("prompt_e")
def paint_prompt(p, f):
    bob = [0, -2, -3, -2][f]
    return group([circle(28, 26, 22, "#f1c40f", sw=3), circle(28, 30, 18, shade("#f1c40f", 0.85), stroke=None),
                  circle(28, 26, 18, "#f1c40f", stroke=None),
                  text(28, 27, "E", 26, fill="#ffffff", stroke=INK, sw=4),
                  poly([(22, 47), (34, 47), (28, 54)], "#f1c40f", sw=2.5)],
                 transform="translate(0 %d)" % bob)


def coin(cx, cy, r, f, frames):
    t = math.cos(TAU * f / frames)
    rx = max(1.5, abs(t) * r)
    gold, dark = "#ffcf3a", "#d99a14"
    out = [ellipse(cx, cy, rx, r, dark if t < 0 else gold, sw=2.5)]
    if rx > 4:
        out.append(ellipse(cx, cy, rx * 0.65, r * 0.65, None, stroke=dark, sw=2))
    if abs(t) > 0.7:
        out.append(text(cx, cy + 1, "$", r * 0.95, fill=dark if t > 0 else gold))
    out.append(ellipse(cx - rx * 0.4, cy - r * 0.45, max(1, rx * 0.2), r * 0.15, "#fff6c9", stroke=None))
    return "".join(out)


@painter("coin")
def paint_coin(p, f):
    return coin(p.w / 2, p.h / 2, p.w / 2 - 3, f, p.frames)


# ------------------------------------------------------------------ city buildings (70-pixel tiles)

BRICK, BRICK2, ROOF, ROOF2 = "#e8b07a", "#c98d5a", "#c0392b", "#922b21"


@painter("tile")
def paint_tile(p, f):
    i = p.tile
    row = (i - 1) // 3        # 0 ground, 1 wall, 2 roof
    col = (i - 1) % 3         # 0 left end, 1 middle, 2 right end
    out = []
    if row < 2:
        out.append(rect(0, 0, 70, 70, BRICK, stroke=None))
        for y in range(0, 70, 14):
            off = 0 if (y // 14) % 2 == 0 else 17
            out.append(line(0, y, 70, y, stroke=BRICK2, sw=2))
            for x in range(off, 70, 35):
                out.append(line(x, y, x, y + 14, stroke=BRICK2, sw=2))
        if row == 0:
            out.append(rect(0, 56, 70, 14, "#9e9e9e", stroke=None))
            out.append(line(0, 56, 70, 56, sw=2))
        else:
            out.append(rect(0, 0, 70, 6, "#f5d0a9", stroke=None))
        if col == 0:
            out.append(line(1.5, 0, 1.5, 70, sw=3))
        if col == 2:
            out.append(line(68.5, 0, 68.5, 70, sw=3))
    else:
        # roof: tiles sloping at the ends
        x0 = 20 if col == 0 else 0
        x1 = 50 if col == 2 else 70
        pts = [(0, 70), (70, 70)]
        if col == 0:
            pts = [(0, 70), (70, 70), (70, 20), (30, 20)]
        elif col == 2:
            pts = [(0, 70), (70, 70), (40, 20), (0, 20)]
        else:
            pts = [(0, 70), (70, 70), (70, 20), (0, 20)]
        out.append(poly(pts, ROOF, stroke=None))
        for y in range(30, 70, 12):
            out.append(line(0, y, 70, y, stroke=ROOF2, sw=2))
        out.append(rect(0, 16, 70, 8, ROOF2, stroke=None))
        out.append(svg.polyline([pts[3], pts[2]] if col != 1 else [(0, 20), (70, 20)], sw=3))
        if col == 0:
            out.append(line(30, 20, 0, 70, sw=3))
        if col == 2:
            out.append(line(40, 20, 70, 70, sw=3))
        if col == 1:
            out.append(rect(26, 0, 18, 22, "#8d6e63", sw=2.5))
        del x0, x1
    return "".join(out)


@painter("door")
def paint_door(p, f):
    if p.part == "lower":
        return (rect(14, 8, 42, 62, "#8d5a36", r=0) + path("M 14 20 A 21 14 0 0 1 56 20", "#8d5a36") +
                rect(18, 14, 34, 56, shade("#8d5a36", 0.8), stroke=None) + circle(46, 42, 3, "#ffd23f", sw=1.5) +
                line(35, 14, 35, 70, sw=2))
    return (rect(10, 18, 50, 40, "#7fd6ff", r=4) + line(35, 18, 35, 58, sw=2) + line(10, 38, 60, 38, sw=2) +
            rect(6, 56, 58, 8, "#8d5a36", r=2, sw=2))


@painter("window")
def paint_window(p, f):
    glass = {2: "#ffe27a", 3: "#7fd6ff", 4: "#ffe27a", 5: "#a5e1ff"}[p.style]
    out = [rect(6, 6, 38, 38, glass, r=4 if p.style in (3, 5) else 19)]
    out.append(line(25, 6, 25, 44, sw=2))
    out.append(line(6, 25, 44, 25, sw=2))
    if p.style in (3, 4):
        out.append(rect(3, 40, 44, 7, "#8d5a36", r=2, sw=2))
    out.append(rect(10, 10, 8, 8, "#ffffff", stroke=None, opacity=0.6))
    return "".join(out)


@painter("tavern_sign")
def paint_tavern_sign(p, f):
    return (line(45, 0, 45, 8, sw=3) + rect(4, 8, 82, 48, "#6d4c41", r=6) +
            rect(9, 13, 72, 38, "#a1887f", r=4, sw=2) + text(45, 32, "TABERNA", 12, fill="#fff3e0", stroke=INK, sw=3))


@painter("city_sign")
def paint_city_sign(p, f):
    return (rect(20, 50, 10, 50, "#8d5a36", sw=2.5) + rect(110, 50, 10, 50, "#8d5a36", sw=2.5) +
            rect(6, 8, 128, 56, "#ffe0b2", r=6) + rect(6, 52, 128, 12, shade("#ffe0b2", 0.85), stroke=None) +
            rect(6, 8, 128, 56, None, r=6) + text(70, 21, "PRÓXIMA", 13, fill=INK) +
            text(70, 39, "APERTURA", 13, fill="#c0392b"))  # about the board's face above its band


@painter("city_gate")
def paint_city_gate(p, f):
    stone, dark = "#b0a58f", "#8c8170"
    out = [rect(4, 20, 132, 140, stone), rect(4, 20, 132, 16, dark, stroke=None), rect(4, 20, 132, 140, None),
           path("M 30 160 L 30 70 A 40 40 0 0 1 110 70 L 110 160 Z", "#5d4037"),
           path("M 40 160 L 40 74 A 30 30 0 0 1 100 74 L 100 160 Z", "#3e2723", stroke=None)]
    for x in (46, 58, 70, 82, 94):
        out.append(line(x, 60 if x in (58, 70, 82) else 72, x, 160, stroke="#795548", sw=3))
    for x in range(4, 136, 22):
        out.append(rect(x, 4, 14, 18, stone, sw=2.5))
    out.append(circle(70, 44, 10, "#ffcc33", sw=2.5))
    return "".join(out)


@painter("fence")
def paint_fence(p, f):
    wob = [0, 1, 0, -1][f]
    out = [rect(0, 34, 180, 10, "#c98b4f", sw=2.5), rect(0, 58, 180, 10, "#c98b4f", sw=2.5)]
    for i, x in enumerate(range(8, 180, 28)):
        dx = wob * (1 if i % 2 else -1)
        out.append(poly([(x + dx, 14), (x + 8 + dx, 6), (x + 16 + dx, 14), (x + 16, 78), (x, 78)], "#e0a96d", sw=2.5))
        out.append(rect(x + 10, 16, 4, 60, shade("#e0a96d", 0.85), stroke=None))
    out.append(rect(60, 26, 60, 26, "#ffffff", r=3, sw=2))
    out.append(text(90, 39, "OBRAS", 12, fill="#c0392b"))
    return "".join(out)


# ------------------------------------------------------------------ sea, boat, portal

WATER_REPEAT = 253   # strips stand 3 px less than their width apart (they overlap by 3 px)
WATER_WAVES = 4      # whole waves in one repeat


def water_crest(x):
    return 16 + 6 * math.sin(TAU * WATER_WAVES * x / WATER_REPEAT)


@painter("water")
def paint_water(p, f):
    # Neighbouring strips show different frames, so everything that crosses a strip's ends is
    # the same in every frame and repeats every WATER_REPEAT px: the crest, its line and the
    # bands. Only the glints, well inside the strip, move from frame to frame.
    w, h = p.w, p.h
    out = [rect(0, 18, w, h - 18, "#2e86de", stroke=None), rect(0, 60, w, h - 60, "#1b6bb8", stroke=None)]
    xs = [x / 2 for x in range(-16, 2 * w + 17)]
    out.append(poly([(-8, h)] + [(x, water_crest(x)) for x in xs] + [(w + 8, h)], "#54a0ff", stroke=None))
    out.append(svg.polyline([(x, water_crest(x)) for x in xs], stroke="#ffffff", sw=3))
    step = WATER_REPEAT / WATER_WAVES
    drift = [0, 6, 12, 6][f % 4]
    for i in range(WATER_WAVES):
        x0 = i * step
        out.append(line(x0 + 14 + drift, 44, x0 + 32 + drift, 44, stroke="#a5d8ff", sw=3))
        out.append(line(x0 + 40 - drift / 2, 74, x0 + 52 - drift / 2, 74, stroke="#a5d8ff", sw=2))
    return "".join(out)


@painter("boat")
def paint_boat(p, f):
    # Everything that tells a boat (mast, flag, sails, the wheelhouse at the stern) stands above
    # the rail at y 118, which the boat's point puts level with the conversation box's top, so
    # the box that the guide cone talks in from the deck hides only the hull.
    out = [rect(26, 84, 62, 36, "#fdf2e0", r=4, sw=2.5), rect(36, 92, 16, 14, "#7fd6ff", sw=2),
           rect(60, 92, 16, 14, "#7fd6ff", sw=2), rect(20, 78, 74, 8, "#c0392b", r=3, sw=2.5),
           line(150, 20, 150, 130, sw=6), line(150, 20, 150, 130, stroke="#8d5a36", sw=3),
           poly([(156, 26), (156, 114), (222, 114)], "#ffffff"),
           poly([(144, 34), (144, 114), (100, 114)], "#f5f5f5"),
           poly([(150, 14), (176, 20), (150, 26)], "#e74c3c", sw=2),
           path("M 12 124 L 308 124 L 270 186 L 52 186 Z", "#c0392b"),
           path("M 30 150 L 290 150 L 278 170 L 42 170 Z", shade("#c0392b", 0.8), stroke=None),
           rect(12, 118, 296, 12, "#ffffff", r=3)]
    for x in (90, 150, 210):
        out.append(circle(x, 150, 7, "#7fd6ff", sw=2.5))
    return "".join(out)


@painter("portal")
def paint_portal(p, f):
    n = p.frames
    cx, cy = 100, 130
    if f < 7:
        t = (f + 1) / 7.0
    else:
        t = 1.0
    spin = f * 40
    out = [ellipse(cx, 250, 70 * t, 9 * t, "#000000", stroke=None, opacity=0.2)]
    out.append(ellipse(cx, cy, 84 * t, 118 * t, "#7b2ff7", sw=4))
    out.append(ellipse(cx, cy, 70 * t, 102 * t, "#b388ff", stroke=None))
    out.append(ellipse(cx, cy, 52 * t, 80 * t, "#e1bee7", stroke=None))
    for i in range(3):
        a0 = spin + i * 120
        pts = []
        for k in range(18):
            a = math.radians(a0 + k * 14)
            r = (0.15 + 0.85 * k / 17.0)
            pts.append((cx + 60 * t * r * math.cos(a), cy + 90 * t * r * math.sin(a)))
        out.append(svg.polyline(pts, stroke="#ffffff", sw=4, opacity=0.85))
    if f >= 7:
        for i in range(4):
            a = math.radians(spin * 1.5 + i * 90)
            out.append(poly(svg.star(cx + 92 * math.cos(a), cy + 122 * math.sin(a), 7, 3), "#fff36b", sw=1.5))
    return "".join(out)


# ------------------------------------------------------------------ backdrops

def hills(w, base, amp, period, phase, col, h=720, step=16, jag=0.0, seed=0, top_only=False):
    rnd = random.Random(seed)
    pts = [(0, h)]
    for x in range(0, w + step, step):
        y = base - amp * (0.6 * math.sin(TAU * x / period + phase) + 0.4 * math.sin(TAU * x / (period * 0.37) + phase * 2))
        if jag:
            y += rnd.uniform(-jag, jag)
        pts.append((x, y))
    pts.append((w, h))
    if top_only:  # a screen-wide backdrop: no stroke down the screen's sides or along its bottom
        return poly(pts, col, stroke=None) + svg.polyline(pts[1:-1], stroke=INK, sw=3)
    return poly(pts, col, stroke=INK, sw=3)


def palm(x, y, s=1.0):
    trunk = [(x, y), (x + 6 * s, y - 60 * s), (x + 18 * s, y - 120 * s)]
    out = [limb(trunk, "#a0703d", 12 * s)]
    tx, ty = trunk[-1]
    for a in (-150, -110, -60, -20, 20):
        r = math.radians(a)
        ex, ey = tx + 60 * s * math.cos(r), ty + 40 * s * math.sin(r) + 20 * s
        out.append(path("M %s %s Q %s %s %s %s" % (svg.f2(tx), svg.f2(ty), svg.f2((tx + ex) / 2), svg.f2(ty - 25 * s),
                                                     svg.f2(ex), svg.f2(ey)), None, stroke=INK, sw=16 * s))
        out.append(path("M %s %s Q %s %s %s %s" % (svg.f2(tx), svg.f2(ty), svg.f2((tx + ex) / 2), svg.f2(ty - 25 * s),
                                                     svg.f2(ex), svg.f2(ey)), None, stroke="#3fbf5f", sw=10 * s))
    out.append(circle(tx - 4, ty + 6, 7 * s, "#8d5a36", sw=2))
    out.append(circle(tx + 8, ty + 8, 7 * s, "#8d5a36", sw=2))
    return "".join(out)


def cactus(x, y, s=1.0, col="#3d9c5a"):
    out = [rect(x - 10 * s, y - 90 * s, 20 * s, 90 * s, col, r=10 * s),
           limb([(x - 8 * s, y - 40 * s), (x - 28 * s, y - 40 * s), (x - 28 * s, y - 66 * s)], col, 14 * s),
           limb([(x + 8 * s, y - 56 * s), (x + 26 * s, y - 56 * s), (x + 26 * s, y - 80 * s)], col, 14 * s),
           rect(x - 3 * s, y - 84 * s, 4 * s, 70 * s, shade(col, 1.25), stroke=None, r=2)]
    return "".join(out)


def dead_tree(x, y, s=1.0, col="#2b2233"):
    out = [limb([(x, y), (x + 4 * s, y - 80 * s), (x - 6 * s, y - 150 * s)], col, 16 * s, ink=col)]
    for (a, b, c) in ((-60, 40, 90), (70, 30, 120), (-30, 60, 140)):
        bx, by = x + a * 0.2 * s, y - c * s
        out.append(limb([(bx, by), (bx + a * s, by - b * s)], col, 6 * s, ink=col))
    return "".join(out)


def tombstone(x, y, s=1.0):
    return (path("M %s %s L %s %s A %s %s 0 0 1 %s %s L %s %s Z" % (
        svg.f2(x - 18 * s), svg.f2(y), svg.f2(x - 18 * s), svg.f2(y - 34 * s), svg.f2(18 * s), svg.f2(18 * s),
        svg.f2(x + 18 * s), svg.f2(y - 34 * s), svg.f2(x + 18 * s), svg.f2(y)), "#8a8fa3") +
        line(x, y - 40 * s, x, y - 18 * s, sw=3) + line(x - 8 * s, y - 32 * s, x + 8 * s, y - 32 * s, sw=3))


def lollipop(x, y, s, col):
    out = [line(x, y, x, y - 110 * s, stroke=INK, sw=10 * s), line(x, y, x, y - 110 * s, stroke="#ffffff", sw=6 * s),
           circle(x, y - 140 * s, 38 * s, col)]
    pts = [(x + 30 * s * (k / 30.0) * math.cos(k * 0.5), y - 140 * s + 30 * s * (k / 30.0) * math.sin(k * 0.5)) for k in range(31)]
    out.append(svg.polyline(pts, stroke="#ffffff", sw=6 * s))
    return "".join(out)


def pyramid(x, y, s, col):
    return (poly([(x - 160 * s, y), (x, y - 150 * s), (x + 160 * s, y)], col) +
            poly([(x, y - 150 * s), (x + 160 * s, y), (x + 40 * s, y)], shade(col, 0.82), stroke=None) +
            poly([(x - 160 * s, y), (x, y - 150 * s), (x + 160 * s, y)], None))


def pagoda(x, y, s, col="#e53935"):
    out = [rect(x - 30 * s, y - 110 * s, 60 * s, 110 * s, "#fbe9e7")]
    for k in range(3):
        yy = y - 40 * s - k * 42 * s
        ww = (80 - k * 14) * s
        out.append(path("M %s %s Q %s %s %s %s L %s %s Q %s %s %s %s Z" % (
            svg.f2(x - ww), svg.f2(yy), svg.f2(x - ww * 0.5), svg.f2(yy - 6 * s), svg.f2(x - ww * 0.4), svg.f2(yy - 20 * s),
            svg.f2(x + ww * 0.4), svg.f2(yy - 20 * s), svg.f2(x + ww * 0.5), svg.f2(yy - 6 * s), svg.f2(x + ww), svg.f2(yy)), col))
    out.append(line(x, y - 170 * s, x, y - 150 * s, sw=4 * s))
    return "".join(out)


def clouds(w, n, y0, col="#ffffff", seed=1):
    rnd = random.Random(seed)
    out = []
    for i in range(n):
        x = rnd.uniform(0, w)
        y = y0 + rnd.uniform(-40, 40)
        s = rnd.uniform(0.7, 1.3)
        out.append(group([ellipse(x, y, 60 * s, 22 * s, col, sw=3), ellipse(x - 30 * s, y - 10 * s, 30 * s, 22 * s, col, sw=3),
                          ellipse(x + 20 * s, y - 18 * s, 34 * s, 26 * s, col, sw=3),
                          ellipse(x, y + 4 * s, 58 * s, 16 * s, col, stroke=None)]))
    return "".join(out)


def sky(c, w=1280, h=720):
    return (rect(0, 0, w, h, c["sky"], stroke=None) + rect(0, h * 0.42, w, h * 0.58, c["sky2"], stroke=None))


def backdrop_hills(*args, **kw):
    """A ridge of a screen-wide backdrop."""
    return hills(*args, top_only=True, **kw)


def sun_rays(cx=640, cy=360, n=16, reach=1400):
    """Rays of light fanned out from a point; drawn in the sky, behind everything else."""
    out = []
    for i in range(n):
        a = math.radians(i * 360 / n)
        out.append(poly([(cx, cy), (cx + reach * math.cos(a), cy + reach * math.sin(a)),
                         (cx + reach * math.cos(a + 0.18), cy + reach * math.sin(a + 0.18))], "#fff3b0",
                        stroke=None, opacity=0.45))
    return "".join(out)


BEACH_PALMS = ((120, 1.1), (330, 0.8), (980, 1.2), (1180, 0.9))


def backdrop(area, w=1280, h=720, rays=False, palms=True):
    """The menu's and the story's beach: palms on the sand in front of the sea."""
    hills = backdrop_hills  # every ridge of a backdrop is outlined along its top only
    c = AREA[area]
    out = [sky(c, w, h)]
    if rays:
        out.append(sun_rays())
    rnd = random.Random(area)
    out.append(circle(1040, 150, 70, "#fff36b", sw=4))
    out.append(clouds(w, 5, 160, seed=3))
    out.append(rect(0, 400, w, 200, "#2e86de", stroke=None))
    out.append(rect(0, 400, w, 12, "#54a0ff", stroke=None))
    out.append(line(0, 400, w, 400, sw=3))
    out.append(path("M 560 402 Q 640 340 760 402 Z", c["far"]))
    out.append(palm(660, 395, 0.35))
    for i in range(10):
        x = rnd.uniform(0, w)
        y = rnd.uniform(430, 540)
        out.append(line(x, y, x + 40, y, stroke="#a5d8ff", sw=3))
    out.append(hills(w, 560, 10, 600, 1.0, c["ground"], step=32))
    # The sand runs on to the bottom edge, speckled, with no band across it.
    for i in range(40):
        x, y = rnd.uniform(0, w), rnd.uniform(590, 712)
        out.append(ellipse(x, y, rnd.uniform(3, 7), 2, shade(c["ground"], 0.82), stroke=None))
    if palms:
        for x, s in BEACH_PALMS:
            out.append(palm(x, 600, s))
    return "".join(out)


# The level rooms' backdrops are seen from the heights the floors stand on: the area's scenery
# stands on its horizon, above the height her feet take on the screen (y 424 with the view
# centred on her, lower only where the view stops at the room's bottom), and below the horizon
# lies the area's depth: the sea, mist, murky water or a canyon, darker the deeper it goes.
# So the gap between two floors shows a drop, never ground at the floors' height.
HORIZON = 400
# Each area's depth: the colour just under the horizon and at the bottom, the shape of the
# bands' tops between them (see band_top), and what streaks the upper bands (waves on the
# water, drifting mist), with its opacity.
DEPTH = {
    "beach":   ("#2e86de", "#1a5a9e", "waves", "#a5d8ff", 1.0),
    "woods":   ("#282c40", "#101119", "clouds", "#c6f0ff", 0.12),
    "candy":   ("#8a44a2", "#4e2064", "clouds", "#ffc2e2", 0.35),
    "swamp":   ("#2c4a36", "#131f17", "waves", "#9fbf8f", 0.25),
    "desert":  ("#a65f3c", "#4e2a20", "crags", "#c97b3a", 0.6),
    "pyramid": ("#9a5a48", "#42262c", "crags", "#b7793e", 0.5),
    "hills":   ("#34604e", "#16302a", "canopy", "#fff1e6", 0.12),
}
DEPTH_TOPS = [HORIZON, 438, 484, 540, 606, 672]  # the bands, further apart the deeper they lie


BUMPS = {"clouds": (40, 90), "canopy": (18, 40)}  # the radii of a band's bulges


def band_top(style, w, base, rnd, step=16):
    """The top edge of one band of the depth, left to right: rolling waves, jagged crags, or
    a row of bulges (banks of fog or candy floss, the crowns of a forest far below)."""
    if style == "crags":
        return [(x, base + rnd.uniform(-10, 10)) for x in range(0, w + 2 * step, 2 * step)]
    if style == "waves":
        period, phase = rnd.uniform(160, 320), rnd.uniform(0, TAU)
        return [(x, base - 5 * math.sin(TAU * x / period + phase)) for x in range(0, w + step, step)]
    lo, hi = BUMPS[style]
    pts, x = [], -rnd.uniform(0, lo)
    while x < w:
        r = rnd.uniform(lo, hi)
        for k in range(9):  # a half ellipse, flatter than it is wide
            a = math.pi * (1 - k / 8)
            pts.append((x + r + r * math.cos(a), base - 0.45 * r * math.sin(a)))
        x += 2 * r
    return pts


def depth(area, w, h, seed):
    """The area's depth below the horizon: bands darker the deeper they lie, each drawn over the
    one above it with a line of shadow along its top, and the horizon outlined in ink."""
    top, bottom, style, streak, alpha = DEPTH[area]
    rnd = random.Random(seed)
    out = []
    for k, base in enumerate(DEPTH_TOPS):
        col = mix(top, bottom, k / (len(DEPTH_TOPS) - 1))
        edge = [(0, base), (w, base)] if k == 0 else band_top(style, w, base, rnd)
        out.append(poly([(0, h)] + edge + [(w, h)], col, stroke=None))
        if k:
            out.append(svg.polyline(edge, stroke=shade(col, 0.7), sw=3))
    out.append(line(0, HORIZON, w, HORIZON, sw=3))
    for i in range(14):  # short streaks over the upper depth: waves on the water, drifting mist
        x, y = rnd.uniform(-40, w), rnd.uniform(HORIZON + 24, 560)
        length = rnd.uniform(20, 44)
        out.append(line(x, y, x + length, y, stroke=streak, sw=3 if alpha >= 1 else 6, opacity=alpha))
    return "".join(out)


def heights(area, w=1280, h=720):
    hills = backdrop_hills
    c = AREA[area]
    out = [sky(c, w, h)]
    rnd = random.Random(area)
    if area == "beach":
        out.append(circle(1040, 150, 70, "#fff36b", sw=4))
        out.append(clouds(w, 5, 160, seed=3))
        out.append(path("M 560 %d Q 640 %d 760 %d Z" % (HORIZON + 2, HORIZON - 62, HORIZON + 2), c["far"]))
        out.append(palm(660, HORIZON - 5, 0.35))
        out.append(path("M 90 %d Q 150 %d 230 %d Z" % (HORIZON + 2, HORIZON - 30, HORIZON + 2), c["far"]))
        out.append(palm(160, HORIZON - 12, 0.22))
    elif area == "desert":
        out.append(circle(300, 170, 80, "#fff3b0", sw=4))
        out.append(hills(w, 320, 40, 1100, 0.0, c["far"], seed=2))
        out.append(hills(w, 372, 22, 700, 2.0, c["near"], seed=3))
        for x, s in ((160, 0.7), (700, 0.55), (1100, 0.75)):
            out.append(cactus(x, 384 + 6 * s, s))
    elif area == "woods":
        out.append(circle(1000, 140, 70, "#f4f1c9", sw=4))
        out.append(circle(975, 125, 60, c["sky"], stroke=None))
        out.append(hills(w, 310, 36, 800, 0.3, c["far"], seed=4))
        for x in range(40, w, 150):
            out.append(dead_tree(x + rnd.uniform(-30, 30), 385, rnd.uniform(0.7, 1.0), col="#1b1428"))
        out.append(hills(w, 384, 10, 600, 1.5, c["near"]))
        for x in (200, 520, 860, 1150):
            out.append(tombstone(x, 392, 0.9))
    elif area == "candy":
        out.append(clouds(w, 6, 130, col="#ffffff", seed=6))
        out.append(hills(w, 330, 50, 700, 1.0, c["far"], seed=5))
        for x, col in ((140, "#ff5fa8"), (420, "#7ee8fa"), (760, "#ffd23f"), (1080, "#a0ff7e")):
            out.append(lollipop(x, 388, rnd.uniform(0.6, 0.8), col))
        out.append(hills(w, 386, 9, 500, 0.0, c["near"]))
    elif area == "swamp":
        out.append(circle(960, 170, 60, "#f0f4c3", sw=4))
        out.append(hills(w, 330, 28, 900, 0.8, c["far"], seed=7))
        for x in range(60, w, 190):
            out.append(dead_tree(x, 392, rnd.uniform(0.6, 0.8), col="#2f3d2c"))
        out.append(hills(w, 388, 6, 500, 0.4, c["near"]))
    elif area == "pyramid":
        out.append(circle(980, 160, 90, "#fff3b0", sw=4))
        out.append(hills(w, 368, 16, 1200, 0.0, c["far"], seed=8))
        out.append(pyramid(380, 386, 1.2, "#e2b05e"))
        out.append(pyramid(780, 390, 0.8, "#d8a453"))
        out.append(pyramid(1120, 388, 0.55, "#cf9a4a"))
    elif area == "hills":
        out.append(circle(300, 190, 80, "#ff7043", stroke=None))
        out.append(hills(w, 300, 60, 900, 0.2, c["far"], seed=9))
        out.append(pagoda(900, 372, 0.9))
        out.append(hills(w, 372, 22, 600, 1.2, c["near"], seed=10))
        for x in range(30, w, 70):
            top = 330 + 20 * math.sin(x)
            out.append(line(x, HORIZON, x + 4, top, stroke=INK, sw=8))
            out.append(line(x, HORIZON, x + 4, top, stroke="#7cb342", sw=4))
    out.append(depth(area, w, h, seed=area))
    if area == "swamp":  # reeds and a few pads where the far bank meets the water
        for x in range(20, w, 90):
            out.append(line(x, HORIZON + 6, x + 5, HORIZON - 40, stroke="#2f3d2c", sw=5))
            out.append(ellipse(x + 5, HORIZON - 40, 4, 11, "#8d5a36", sw=2))
        for i in range(6):
            out.append(ellipse(rnd.uniform(0, w), rnd.uniform(HORIZON + 20, HORIZON + 90), 16, 5, "#3a5a40", sw=2))
    return "".join(out)


@painter("backdrop")
def paint_backdrop(p, f):
    return backdrop(p.area, p.w, p.h, rays=p.get("rays", False), palms=p.get("palms", True))


@painter("heights")
def paint_heights(p, f):
    return heights(p.area, p.w, p.h)


@painter("palm")
def paint_palm(p, f):
    """One beach palm standing on the middle of the picture's bottom edge."""
    return palm(p.w / 2 - 8, p.h - 4, p.get("scale", 1.0))


@painter("city_layer")
def paint_city_layer(p, f):
    c = AREA["city"]
    w, h = p.w, p.h
    rnd = random.Random(p.layer)
    if p.layer == "sky":
        return sky(c, w, h) + circle(1050, 150, 70, "#fff36b", sw=4) + clouds(w, 5, 150, seed=11)
    out = []
    if p.layer == "far":
        for x in range(0, w, 90):
            bh = rnd.uniform(140, 300)
            out.append(rect(x, 560 - bh, 80, bh + 200, c["far"], sw=3))
            for wy in range(int(580 - bh), 540, 40):
                out.append(rect(x + 14, wy, 16, 20, "#dfe9ff", stroke=None))
                out.append(rect(x + 48, wy, 16, 20, "#dfe9ff", stroke=None))
    elif p.layer == "mid":
        for x in range(-40, w, 160):
            bh = rnd.uniform(120, 220)
            out.append(rect(x, 600 - bh, 140, bh + 200, c["near"], sw=3))
            out.append(poly([(x - 6, 600 - bh), (x + 70, 560 - bh), (x + 146, 600 - bh)], "#c0392b"))
    else:
        out.append(hills(w, 640, 12, 500, 0.0, "#7cc36a"))
        for x in range(40, w, 240):
            out.append(rect(x, 560, 12, 100, "#6d4c41", sw=2.5))
            out.append(circle(x + 6, 550, 34, "#5bb85b"))
    return "".join(out)


@painter("menu_glow")
def paint_menu_glow(p, f):
    # The menu's scene again, with the sun's rays in its sky behind the sea, the isle and the
    # palms: fading in over the plain scene, the rays light up the sky alone.
    return backdrop("beach", p.w, p.h, rays=True)


@painter("map_ground")
def paint_map_ground(p, f):
    rnd = random.Random(5)
    out = [rect(0, 0, p.w, p.h, "#8fd16a", stroke=None)]
    for i in range(p.w * p.h // 15000):
        x, y = rnd.uniform(10, p.w - 20), rnd.uniform(14, p.h - 4)
        out.append(path("M %s %s l 4 -10 l 4 10 m -2 0 l 6 -8 l 2 8" % (svg.f2(x), svg.f2(y)), None, stroke="#5fae4a", sw=2.5))
    for i in range(p.w * p.h // 60000):
        x, y = rnd.uniform(8, p.w - 8), rnd.uniform(8, p.h - 8)
        out.append(circle(x, y, 4, rnd.choice(["#ffffff", "#ffd23f", "#ff8fc8"]), sw=1.5))
    return "".join(out)


# ------------------------------------------------------------------ world-map sites

def node(p, f, state):
    cx = cy = 40
    if state == "locked":
        return (circle(cx, cy + 3, 32, "#5f6b73", stroke=None) + circle(cx, cy, 32, "#9aa5b1") +
                circle(cx, cy, 24, "#7f8a94", stroke=None) +
                rect(cx + 10, cy + 8, 18, 16, "#ffd23f", r=3, sw=2) +
                path("M %d %d v -5 a 5 5 0 0 1 10 0 v 5" % (cx + 14, cy + 8), None, sw=2.5))
    if state == "won":
        return (circle(cx, cy + 3, 32, shade("#2ecc71", 0.7), stroke=None) + circle(cx, cy, 32, "#2ecc71") +
                circle(cx, cy, 24, "#8ff0b0", stroke=None) +
                poly(svg.star(cx + 22, cy + 20, 12, 5), "#ffd23f", sw=2))
    pulse = [0, 2, 3, 2][f % 4]
    return (circle(cx, cy, 34 + pulse * 0.5, "#ffffff", stroke=None, opacity=0.5) +
            circle(cx, cy + 3, 31, shade("#ff9f1a", 0.7), stroke=None) + circle(cx, cy, 31, "#ff9f1a") +
            circle(cx, cy, 23, "#ffd27a", stroke=None))


@painter("node")
def paint_node(p, f):
    return node(p, f, p.state)


@painter("plate")
def paint_plate(p, f):
    return rect(2, 2, p.w - 4, 30, "#fff3e0", r=10) + rect(6, 22, p.w - 12, 6, "#ffe0b2", stroke=None)


def ground_disc(col, cx=80, cy=120, rx=70, ry=30):
    return ellipse(cx, cy, rx, ry, col, sw=3) + ellipse(cx, cy - 4, rx - 8, ry - 8, shade(col, 1.15), stroke=None)


# What sets every special site and temple apart from the scenery around it: a glowing ring in
# the site's own colour under it, a few sparkles and a pennant. The decorations never wear them.
SITE_GLOW = {"mine": "#ffb300", "portal": "#e040fb", "pyramid": "#00e5ff", "pagoda": "#ff1744",
             "temple": "#ffd23f"}


def site_glow(site, f):
    col = SITE_GLOW[site]
    pulse = [0.0, 0.5, 1.0, 0.5][f % 4] if site != "portal" else 0.5
    out = [ellipse(80, 124, 78, 30, col, stroke=None, opacity=0.35 + 0.15 * pulse),
           ellipse(80, 124, 74, 27, None, stroke="#ffffff", sw=3, opacity=0.9),
           ellipse(80, 124, 78, 30, None, stroke=INK, sw=2)]
    return "".join(out)


def site_sparkles(site, f):
    col = SITE_GLOW[site]
    out = []
    for k, (x, y, r) in enumerate(((16, 40, 9), (146, 30, 8), (140, 100, 6), (22, 100, 6))):
        rr = r * (1.2 if (k + f) % 2 == 0 else 0.8)
        out.append(poly(svg.star(x, y, rr, rr * 0.35, n=4), "#ffffff", stroke=col, sw=1.5))
    return "".join(out)


def pennant(x, top, col):
    return (line(x, top, x, top + 34, sw=3) +
            poly([(x, top), (x + 26, top + 7), (x, top + 14)], col, sw=2))


@painter("site")
def paint_site(p, f):
    site = p.site
    out = [site_glow(site, f)]
    if site == "mine":
        out.append(ground_disc("#8d7b68"))
        out.append(path("M 20 130 L 50 50 L 80 30 L 120 60 L 145 130 Z", "#7d6b5a"))
        out.append(path("M 55 130 L 55 95 A 25 25 0 0 1 105 95 L 105 130 Z", "#2b2233"))
        out.append(rect(50, 86, 60, 8, "#a0703d", sw=2))
        out.append(line(56, 94, 56, 130, stroke="#a0703d", sw=6))
        out.append(line(104, 94, 104, 130, stroke="#a0703d", sw=6))
        out.append(rect(62, 112, 34, 14, "#757575", r=3, sw=2))
        out.append(circle(68, 128, 4, "#424242", sw=1.5) + circle(90, 128, 4, "#424242", sw=1.5))
    elif site == "portal":
        out.append(ground_disc("#9575cd"))
        t = f / max(1, p.frames)
        out.append(ellipse(80, 80, 42, 56, "#7b2ff7", sw=3))
        out.append(ellipse(80, 80, 32, 46, "#e1bee7", stroke=None))
        pts = [(80 + 28 * (k / 20.0) * math.cos(k * 0.6 + t * TAU), 80 + 40 * (k / 20.0) * math.sin(k * 0.6 + t * TAU)) for k in range(21)]
        out.append(svg.polyline(pts, stroke="#7b2ff7", sw=3))
    elif site == "pyramid":
        # Not a sandstone pyramid like the desert's many: a dark stepped one of lapis and gold
        # with a shining capstone and an eye over a lit gate.
        out.append(ground_disc("#e9b872"))
        out.append(pyramid(80, 128, 0.45, "#3949ab"))
        for k in range(1, 4):
            y = 128 - k * 16
            half = 72 * (y - 60.5) / 67.5 - 3
            out.append(line(80 - half, y, 80 + half, y, stroke="#ffd23f", sw=3))
        out.append(poly([(80, 60.5), (93, 72.6), (67, 72.6)], "#fff59d", sw=2))
        out.append(ellipse(80, 92, 10, 6, "#ffffff", sw=2) + circle(80, 92, 3.2, INK, stroke=None))
        out.append(rect(71, 108, 18, 20, "#ffb300", r=3, sw=2))
        out.append(pennant(80, 28, "#00e5ff"))
    elif site == "pagoda":
        out.append(ground_disc("#8cbf6a"))
        out.append(pagoda(80, 128, 0.62))
    elif site == "temple":
        out.append(ground_disc("#bdbdbd"))
        out.append(poly([(26, 56), (80, 26), (134, 56)], "#ffd23f"))
        out.append(rect(30, 56, 100, 10, "#eeeeee", sw=2.5))
        for x in (38, 62, 86, 110):
            out.append(rect(x, 66, 12, 52, "#f5f5f5", sw=2.5))
        out.append(rect(24, 118, 112, 12, "#e0e0e0", sw=2.5))
        out.append(circle(80, 44, 6, "#ff5252", sw=2))
    out.append(site_sparkles(site, f))
    return "".join(out)


@painter("land")
def paint_land(p, f):
    land = p.land
    rnd = random.Random(land)
    cols = {"rocon": "#9e9080", "desiertorocas": "#e0b070", "pantano4": "#5f7f5a", "piedra": "#a0a0a0",
            "arena": "#f0d08a", "pantano": "#6b8f5a"}
    c = cols[land]
    out = [ground_disc(shade(c, 0.9))]
    if land in ("rocon", "piedra", "desiertorocas"):
        for x, y, r in ((50, 100, 26), (100, 96, 32), (78, 118, 20)):
            out.append(path("M %d %d L %d %d L %d %d L %d %d L %d %d Z" % (
                x - r, y + r * 0.5, x - r * 0.6, y - r * 0.6, x + r * 0.2, y - r, x + r, y - r * 0.2, x + r * 0.8, y + r * 0.5), c))
            out.append(path("M %d %d L %d %d L %d %d Z" % (x + r * 0.2, y - r, x + r, y - r * 0.2, x + r * 0.1, y + r * 0.4),
                            shade(c, 0.8), stroke=None))
    elif land == "arena":
        out.append(hills(160, 110, 12, 120, 0.0, c, h=150, step=8))
        out.append(cactus(110, 120, 0.45))
    else:
        out.append(ellipse(80, 118, 50, 14, "#3f6f6a", sw=2.5))
        for x in (40, 60, 110, 126):
            out.append(line(x, 120, x + 3, 80 + rnd.uniform(-8, 8), stroke="#2f3d2c", sw=4))
            out.append(ellipse(x + 3, 80, 4, 10, "#8d5a36", sw=2))
    return "".join(out)


@painter("castle")
def paint_castle(p, f):
    stone, dark = "#d7ccc8", "#a1887f"
    out = [ground_disc("#8fd16a", cx=100, cy=182, rx=96, ry=18)]
    for x in (20, 140):
        out.append(rect(x, 60, 40, 124, stone))
        out.append(poly([(x - 6, 62), (x + 20, 16), (x + 46, 62)], "#5c6bc0"))
    out.append(rect(50, 90, 100, 94, stone))
    for x in range(50, 150, 20):
        out.append(rect(x, 78, 12, 14, stone, sw=2.5))
    out.append(rect(50, 160, 100, 24, dark, stroke=None))
    out.append(rect(50, 90, 100, 94, None))
    out.append(path("M 80 184 L 80 140 A 20 20 0 0 1 120 140 L 120 184 Z", "#6d4c41"))
    out.append(line(100, 130, 100, 184, sw=2))
    out.append(line(100, 40, 100, 90, sw=3))
    out.append(poly([(100, 40), (130, 48), (100, 56)], "#ff5252", sw=2))
    out.append(rect(30, 90, 12, 18, "#2b2233", r=6, stroke=None) + rect(150, 90, 12, 18, "#2b2233", r=6, stroke=None))
    return "".join(out)


@painter("coast")
def paint_coast(p, f):
    out = [ellipse(160, 104, 154, 92, "#f5d58a", sw=3),
           ellipse(176, 96, 120, 66, "#2e86de", sw=3),
           ellipse(176, 90, 100, 48, "#54a0ff", stroke=None),
           path("M 90 104 Q 130 92 170 104 Q 210 116 250 104", None, stroke="#ffffff", sw=4),
           palm(56, 150, 0.5)]
    return "".join(out)


@painter("farm")
def paint_farm(p, f):
    out = [ground_disc("#c5a56a", cx=100, cy=140, rx=96, ry=18)]
    for i in range(5):
        out.append(line(14 + i * 10, 150, 60 + i * 10, 128, stroke="#8d6e3a", sw=3))
    out.append(rect(90, 70, 90, 70, "#e53935"))
    out.append(poly([(84, 72), (135, 30), (186, 72)], "#8d6e63"))
    out.append(rect(120, 100, 30, 40, "#ffffff", sw=2.5))
    out.append(line(120, 100, 150, 140, sw=2) + line(150, 100, 120, 140, sw=2))
    return "".join(out)


@painter("pointer")
def paint_pointer(p, f):
    return (circle(20, 20, 16, None, stroke="#ffffff", sw=6) + circle(20, 20, 16, None, stroke="#ff5252", sw=3) +
            circle(20, 20, 3, "#ff5252", stroke=None))
