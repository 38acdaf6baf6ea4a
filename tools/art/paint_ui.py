"""The interface: HUD, touch controls, map panel, character screens, cards and icons."""
import math

import svg
from svg import INK, shade, circle, ellipse, poly, path, rect, group, line, limb, text, star
from painters import painter
import paint_chars

TAU = 2 * math.pi


def ring_rect(w, h, col, width=10, r=14, inset=0):
    """A frame border only: the game fills the inside itself."""
    i = inset + width / 2 + 1.5
    return (rect(i, i, w - 2 * i, h - 2 * i, None, r=r, stroke=INK, sw=width + 5) +
            rect(i, i, w - 2 * i, h - 2 * i, None, r=r, stroke=col, sw=width) +
            rect(i - width / 4, i - width / 4, w - 2 * i + width / 2, h - 2 * i + width / 2, None, r=r,
                 stroke=shade(col, 1.35), sw=2))


def bevel_button(w, h, col, label, size=None, r=None, press=0.0):
    r = h / 2.5 if r is None else r
    size = size or min(h * 0.36, (w - 28) / (0.68 * max(1, len(label or "x"))))
    out = [rect(2, 5, w - 4, h - 7, shade(col, 0.65), r=r),
           rect(2, 2, w - 4, h - 8, col, r=r),
           rect(8, 6, w - 16, (h - 8) * 0.32, shade(col, 1.3), r=r * 0.6, stroke=None, opacity=0.7)]
    if label:  # on the middle of the face, above its lip
        out.append(text(w / 2, h / 2 - 2, label, size, fill="#ffffff", stroke=INK, sw=max(3, size / 6)))
    return "".join(out)


@painter("button")
def paint_button(p, f):
    body = bevel_button(p.w, p.h, p.colour, p.text)
    if p.frames > 1:
        glow = [0.0, 0.25, 0.45, 0.25][f % 4]
        body += rect(2, 2, p.w - 4, p.h - 8, "#ffffff", r=p.h / 2.5, stroke=None, opacity=glow * 0.5)
    return body


def action_icon(icon, c):
    if icon == "strike":
        skin = "#f6c39b"
        out = [line(c - 34, c - 12 + 12 * k, c - 12, c - 12 + 12 * k, stroke="#ffffff", sw=5) for k in range(3)]
        out.append(rect(c - 10, c - 18, 36, 36, skin, r=12, sw=3))
        for k in range(3):
            out.append(line(c + 14, c - 8 + 10 * k, c + 24, c - 8 + 10 * k, sw=2.5))
        out.append(rect(c - 14, c - 4, 12, 14, skin, r=5, sw=3))
        return "".join(out)
    if icon == "shoot":
        return (rect(c - 26, c - 12, 40, 18, "#7ed957", r=4) + rect(c - 20, c + 4, 11, 18, shade("#7ed957", 0.7), r=3) +
                circle(c - 6, c - 16, 7, "#ff4f9a", sw=2.5) + ellipse(c + 26, c - 3, 9, 6, "#ff4f9a", sw=2.5))
    if icon == "jump":
        return arrow(c, c - 4, -90, 30, "#ffffff") + line(c - 20, c + 26, c + 20, c + 26, stroke="#ffffff", sw=6)
    return ""


@painter("round_button")
def paint_round_button(p, f):
    w = p.w
    c = w / 2
    r = c - 4
    col = p.colour
    out = [circle(c, c + 3, r, shade(col, 0.65)), circle(c, c, r, col),
           ellipse(c - r * 0.2, c - r * 0.45, r * 0.55, r * 0.3, shade(col, 1.35), stroke=None, opacity=0.8)]
    icon = p.get("icon")
    if icon:
        out.append(action_icon(icon, c))
        # the keyboard key in a small corner badge
        out.append(circle(w - 18, w - 18, 14, "#ffffff", sw=2.5))
        out.append(text(w - 18, w - 17, p.text, 17, fill=INK))
    elif p.get("glyph"):
        out.append(sign_glyph(p.glyph, c, c, r))
    else:
        out.append(text(c, c + 1, p.text, r * 1.05, fill="#ffffff", stroke=INK, sw=max(3, r / 8)))
    return "".join(out)


def sign_glyph(kind, cx, cy, r):
    """A plus or minus drawn as bars centred on the circle's face (a font's + and - sit on
    its own axis, off the face's middle)."""
    half, bar = r * 0.48, r * 0.26
    bars = [((cx - half, cy), (cx + half, cy))]
    if kind == "plus":
        bars.append(((cx, cy - half), (cx, cy + half)))
    out = [line(a[0], a[1], b[0], b[1], sw=bar + 5) for a, b in bars]
    out += [line(a[0], a[1], b[0], b[1], stroke="#ffffff", sw=bar) for a, b in bars]
    return "".join(out)


@painter("pixel")
def paint_pixel(p, f):
    return rect(0, 0, 1, 1, p.colour, stroke=None)


@painter("cell")
def paint_cell(p, f):
    return rect(4, 4, 92, 92, "#ffffff", r=16, sw=3, opacity=0.25)


def arrow(cx, cy, ang, size, col="#ffffff"):
    a = math.radians(ang)
    pts = [(size, 0), (-size * 0.6, -size * 0.7), (-size * 0.3, 0), (-size * 0.6, size * 0.7)]
    pts = [(cx + x * math.cos(a) - y * math.sin(a), cy + x * math.sin(a) + y * math.cos(a)) for x, y in pts]
    return poly(pts, col, sw=2.5)


@painter("pad")
def paint_pad(p, f):
    out = [circle(100, 100, 96, "#2a1f33", stroke=None, opacity=0.35),
           circle(100, 100, 92, "#ffffff", sw=4, opacity=0.55),
           circle(100, 100, 60, None, stroke="#ffffff", sw=3, opacity=0.7)]
    for k in range(8):
        ang = k * 45
        a = math.radians(ang)
        out.append(arrow(100 + 76 * math.cos(a), 100 + 76 * math.sin(a), ang, 11 if k % 2 == 0 else 7))
    return "".join(out)


@painter("zone")
def paint_zone(p, f):
    return circle(180, 180, 176, None, stroke="#ffffff", sw=3, opacity=0.2)


@painter("knob")
def paint_knob(p, f):
    return (circle(40, 43, 34, "#3d2f4a") + circle(40, 40, 34, "#f1f1f1") +
            circle(40, 40, 24, "#d6d6d6", stroke=None) + ellipse(32, 28, 12, 6, "#ffffff", stroke=None))


@painter("knob_arrow")
def paint_knob_arrow(p, f):
    # the knob held back on the pad, pointing right (the game turns it toward the finger)
    return (poly([(118, 80), (150, 80), (132, 62)], "#ffd23f", sw=0, stroke=None) +
            arrow(136, 80, 0, 20, "#ffd23f") + line(112, 80, 124, 80, stroke="#ffd23f", sw=8) +
            circle(80, 83, 34, "#3d2f4a") + circle(80, 80, 34, "#f1f1f1") +
            circle(80, 80, 24, "#d6d6d6", stroke=None) + ellipse(72, 68, 12, 6, "#ffffff", stroke=None))


@painter("close_button")
def paint_close(p, f):
    return (circle(40, 43, 34, shade("#e74c3c", 0.65)) + circle(40, 40, 34, "#e74c3c") +
            ellipse(34, 26, 16, 7, shade("#e74c3c", 1.4), stroke=None, opacity=0.8) +
            line(27, 27, 53, 53, sw=14) + line(53, 27, 27, 53, sw=14) +
            line(27, 27, 53, 53, stroke="#ffffff", sw=8) + line(53, 27, 27, 53, stroke="#ffffff", sw=8))


@painter("switch")
def paint_switch(p, f):
    return (rect(10, 14, 80, 80, shade("#3498db", 0.65), r=16) + rect(10, 10, 80, 80, "#3498db", r=16) +
            rect(22, 22, 56, 56, "#ffffff", r=10, sw=3))


@painter("tick")
def paint_tick(p, f):
    pts = [(38, 54), (54, 72), (86, 30)]
    return svg.polyline(pts, stroke=INK, sw=20) + svg.polyline(pts, stroke="#2ecc71", sw=12)


@painter("setting_label")
def paint_setting_label(p, f):
    """The name of a settings switch on a plate, with its icon."""
    out = [rect(4, 8, 232, 58, "#000000", r=18, stroke=None, opacity=0.3),
           rect(4, 4, 232, 58, "#ffd23f", r=18, sw=4)]
    if p.args.get("icon") == "note":
        out += [circle(30, 48, 9, INK, stroke=None), line(38, 48, 38, 16, sw=5), line(38, 16, 54, 22, sw=5)]
    else:
        out += [rect(16, 26, 14, 18, INK, r=2, stroke=None), poly([(30, 26), (46, 14), (46, 56), (30, 44)], INK, sw=0),
                line(52, 26, 58, 20, sw=4), line(52, 44, 58, 50, sw=4)]
    out.append(svg.text(140, 33, p.args["label"], 30, fill=INK, stroke=None))  # the plate's middle
    return "".join(out)


@painter("panel")
def paint_panel(p, f):
    w, h = p.w, p.h
    out = [rect(6, 10, w - 12, h - 14, "#000000", r=26, stroke=None, opacity=0.3),
           rect(4, 4, w - 8, h - 12, "#23395d", r=24, sw=5),
           rect(14, 14, w - 28, h - 32, None, r=18, stroke="#4a6fa5", sw=4),
           rect(60, 18, w - 120, 60, "#ff9f1a", r=16, sw=4),
           rect(66, 56, w - 132, 16, shade("#ff9f1a", 0.8), r=8, stroke=None)]
    out.append(poly(star(34, 48, 14, 6), "#ffd23f", sw=2.5))
    return "".join(out)


@painter("money_plate")
def paint_money_plate(p, f):
    return (rect(4, 6, 292, 48, "#000000", r=24, stroke=None, opacity=0.35) +
            rect(2, 4, 292, 48, "#2a1f33", r=24, sw=0, stroke=None, opacity=0.55) +
            rect(2, 4, 292, 48, None, r=24, stroke="#ffffff", sw=3, opacity=0.8))


BADGE_PLATE = "#9fdcff"        # the portrait badge's plate: a clear sky
BADGE_PLATE_LOW = "#86cdf5"    # and its lower, deeper part


@painter("badge_frame")
def paint_badge_frame(p, f):
    shine = [0, 30, 60, 90][f % 4]
    c, r = p.w / 2, p.ring
    # An opaque plate fills the ring, so the scenery behind never shows through her face.
    out = [circle(c, c, r, BADGE_PLATE, stroke=None), circle(c, c + 12, r - 14, BADGE_PLATE_LOW, stroke=None),
           circle(c, c, r, None, stroke=INK, sw=p.ink), circle(c, c, r, None, stroke="#ffd23f", sw=p.ink - 6),
           circle(c, c, r - 4, None, stroke="#fff3b0", sw=2)]
    a = math.radians(200 + shine)
    out.append(circle(c + r * math.cos(a), c + r * math.sin(a), 4, "#ffffff", stroke=None))
    out.append(poly(star(85, 12, 14, 6), "#ff4f9a", sw=2.5))
    return "".join(out)


@painter("bar_back")
def paint_bar_back(p, f):
    return rect(2, 4, p.w - 4, p.h - 8, "#2a1f33", r=10, stroke=None, opacity=0.75)


@painter("bar_fill")
def paint_bar_fill(p, f):
    col = p.colour
    return (rect(5, 7, p.w - 10, p.h - 14, col, r=7, stroke=None) +
            rect(5, p.h / 2, p.w - 10, p.h / 2 - 7, shade(col, 0.75), r=4, stroke=None) +
            rect(9, 9, p.w - 18, 4, shade(col, 1.45), r=2, stroke=None))


@painter("bar_frame")
def paint_bar_frame(p, f):
    return (rect(2, 4, p.w - 4, p.h - 8, None, r=10, stroke=INK, sw=4) +
            rect(4, 6, p.w - 8, p.h - 12, None, r=8, stroke="#ffffff", sw=1.5, opacity=0.6))


@painter("banner")
def paint_banner(p, f):
    w, h = p.w, p.h
    col = p.colour
    out = [poly([(0, h * 0.3), (60, h * 0.3), (60, h * 0.8), (0, h * 0.8), (24, h * 0.55)], shade(col, 0.7)),
           poly([(w, h * 0.3), (w - 60, h * 0.3), (w - 60, h * 0.8), (w, h * 0.8), (w - 24, h * 0.55)], shade(col, 0.7)),
           rect(40, h * 0.18, w - 80, h * 0.56, col, r=18, sw=5),
           rect(48, h * 0.56, w - 96, h * 0.14, shade(col, 0.8), r=8, stroke=None)]
    size = min(h * 0.24 if h > 150 else h * 0.34, (w - 140) / (0.68 * len(p.text)))
    out.append(text(w / 2, h * 0.46, p.text, size, fill="#ffffff", stroke=INK, sw=6))  # the body's middle
    if h > 150:
        for x in (110, w - 110):
            out.append(poly(star(x, h * 0.9, 18, 8), "#ffd23f", sw=3))
    return "".join(out)


@painter("title")
def paint_title(p, f):
    w, h = p.w, p.h
    out = [ellipse(w / 2, h * 0.55, w * 0.48, h * 0.4, "#ffd23f", sw=6),
           ellipse(w / 2, h * 0.62, w * 0.44, h * 0.28, shade("#ffd23f", 0.85), stroke=None),
           # the name stands on the ellipse's middle line, its motto low in the shaded part
           text(w / 2 + 4, h * 0.5 + 6, "MiraVela", h * 0.3, fill=INK, on_baseline=True),
           text(w / 2, h * 0.5, "MiraVela", h * 0.3, fill="#ff4f9a", stroke=INK, sw=10, on_baseline=True),
           text(w / 2, h * 0.78, "¡al rescate de los conos!", h * 0.08, fill="#ffffff", stroke=INK, sw=5,
                on_baseline=True)]
    out.append(group(paint_chars.cone_body(0, 0, 56, 72, body=paint_chars.CONE_ORANGE,
                                           shade_col=shade(paint_chars.CONE_ORANGE, 0.8), stripe="#ffffff") +
                     paint_chars.cone_eyes(0, -36), transform="translate(%s %s) scale(1.4) rotate(-12)" % (
                         svg.f2(w * 0.1), svg.f2(h * 0.9))))
    out.append(group(paint_chars.cone_body(0, 0, 56, 72, body=paint_chars.CONE_ORANGE,
                                           shade_col=shade(paint_chars.CONE_ORANGE, 0.8), stripe="#ffffff") +
                     paint_chars.cone_eyes(0, -36, look=-1), transform="translate(%s %s) scale(1.2) rotate(14)" % (
                         svg.f2(w * 0.9), svg.f2(h * 0.92))))
    return "".join(out)


# ------------------------------------------------------------------ character screens

def rrect_d(x, y, w, h, r):
    """The outline of a rounded rectangle as path data (clockwise)."""
    r = min(r, w / 2, h / 2)
    return ("M %s %s H %s Q %s %s %s %s V %s Q %s %s %s %s H %s Q %s %s %s %s V %s Q %s %s %s %s Z" % tuple(
        svg.f2(v) for v in (x + r, y, x + w - r, x + w, y, x + w, y + r, y + h - r, x + w, y + h, x + w - r, y + h,
                            x + r, x, y + h, x, y + h - r, y + r, x, y, x + r, y)))


# What a frame lays over the bright fill that the game draws inside it: a cream wash, so the
# fill shows through as a soft tint.
WASH, WASH_ALPHA = "#fdf6e3", 0.72


@painter("field_frame")
def paint_field_frame(p, f):
    """A frame whose border lies wholly outside the box the game fills: the border's inner edge
    is the box's own rounded outline (radius 10), so neither a corner of the fill nor a text
    inside the box meets it. A wash may soften the fill; `hole` leaves a round window for an
    icon drawn beneath the frame."""
    w, h, m = p.w, p.h, p.margin
    inner = rrect_d(m, m, w - 2 * m, h - 2 * m, 10)
    out = []
    if p.get("wash"):
        wash = inner
        if p.get("hole"):
            r = p.hole
            wash += " M %s %s a %s %s 0 1 0 %s 0 a %s %s 0 1 0 %s 0 Z" % (
                svg.f2(w / 2 - r), svg.f2(h / 2), svg.f2(r), svg.f2(r), svg.f2(2 * r), svg.f2(r), svg.f2(r),
                svg.f2(-2 * r))
        out.append('<path d="%s" fill="%s" fill-rule="evenodd" opacity="%s"/>' % (wash, WASH, svg.f2(WASH_ALPHA)))
    ring = rrect_d(0.5, 0.5, w - 1, h - 1, p.get("outer_r", 10 + m)) + " " + inner
    out.append('<path d="%s" fill="#ffd23f" fill-rule="evenodd" stroke="%s" stroke-width="1.5"/>' % (ring, INK))
    out.append('<path d="%s" fill="none" stroke="%s" stroke-width="2"/>' % (
        rrect_d(m - 1, m - 1, w - 2 * m + 2, h - 2 * m + 2, 11), INK))
    out.append('<path d="%s" fill="none" stroke="#fff3b0" stroke-width="1.5"/>' % rrect_d(
        m * 0.3, m * 0.3, w - m * 0.6, h - m * 0.6, p.get("outer_r", 10 + m) * 0.9))
    return "".join(out)


SCREEN_VEIL, SCREEN_VEIL_ALPHA = "#0b1226", 0.35  # dims the tabs behind the page
SCREEN_STAR = 10  # the corner stars' radius, on the corners of the inner gold line
# The gold line runs inlaid in the navy border, so what stands near the panel's edge (the step
# selectors, the buttons and the boxes of the bottom row) stays off it.
SCREEN_GOLD_INSET, SCREEN_GOLD_W = 6, 4


@painter("screen_frame")
def paint_screen_frame(p, f):
    """The page's frame, on the panel's rectangle (`panel`: x, y, w, h in the picture). The
    picture reaches up over the tab strip: a veil round the panel dims the tabs that the page
    covers (every tab but the open page's, which is drawn in front of it)."""
    px, py, w, h = p.panel
    # A deep navy wash over the panel's blue fill, so it reads as a calm dark blue.
    out = [rect(0, 0, w, h, "#33446e", r=10, stroke=None, opacity=0.85),
           ring_rect(w, h, "#1e3a8a", width=12, r=14),
           ring_rect(w, h, "#ffd23f", width=SCREEN_GOLD_W, r=10, inset=SCREEN_GOLD_INSET)]
    # The stars sit on the gold line's corners, within the border.
    gold = SCREEN_GOLD_INSET + SCREEN_GOLD_W / 2 + 1.5
    for x, y in ((gold, gold), (w - gold, gold), (gold, h - gold), (w - gold, h - gold)):
        out.append(poly(star(x, y, SCREEN_STAR, SCREEN_STAR * 0.44), "#ffd23f", sw=2))
    veil = '<path d="%s %s" fill="%s" fill-rule="evenodd" opacity="%s"/>' % (
        rrect_d(0, 0, p.w, p.h, 0), rrect_d(px, py, w, h, 10), SCREEN_VEIL, svg.f2(SCREEN_VEIL_ALPHA))
    return veil + group("".join(out), transform="translate(%s %s)" % (svg.f2(px), svg.f2(py)))


TAB_FACE, TAB_RIM = "#3b63c4", "#1e3a8a"
PAGE_FACE = "#2b3983"  # the page's blue as drawn: its fill under the frame's navy wash


@painter("tab_back")
def paint_tab_back(p, f):
    """A tab wider than the tabs' spacing, so neighbours overlap and the tab drawn in front (the
    open page's) shows whole, casting a shadow on both of its neighbours. Below its body
    (`body` px tall, down to the page's top edge) it runs on over the page's top border, its
    face fading into the page's blue: the page covers that part of every tab behind it, and the
    open page's tab, drawn in front of the page, flows into it."""
    w, h, s, body = p.w, p.h, p.shadow, p.body
    a, b = s, w - s
    grad = "tabflow%d" % f
    fade = (body - 10) / (h - 10)  # where the face starts to fade, on the face's height
    sides = "M %d %d L %d 18 Q %d 4 %d 4 L %d 4 Q %d 4 %d 18 L %d %d" % (
        a + 4, h, a + 4, a + 4, a + 18, b - 18, b - 4, b - 4, b - 4, h)
    face = "M %d %d L %d 20 Q %d 10 %d 10 L %d 10 Q %d 10 %d 20 L %d %d Z" % (
        a + 10, h, a + 10, a + 10, a + 20, b - 20, b - 10, b - 10, b - 10, h)
    return ('<defs><linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="%s" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient></defs>'
            % (grad, svg.f2(fade), TAB_FACE, PAGE_FACE) +
            rect(a - s + 2, 6, b - a + 2 * s - 4, body - 4, "#000000", r=20, stroke=None, opacity=0.35) +
            path(sides + " Z", TAB_RIM, stroke=None) + path(sides, None, sw=3) +
            path(face, "url(#%s)" % grad, stroke=None) +
            rect(a + 14, 14, b - a - 28, 10, "#6f8fe0", r=5, stroke=None))


def tab_icon(icon, x, y, s=1.0):
    if icon == "perfil":
        return circle(x, y - 4 * s, 6 * s, "#ffd23f", sw=2) + path("M %s %s a %s %s 0 0 1 %s 0 Z" % (
            svg.f2(x - 10 * s), svg.f2(y + 10 * s), svg.f2(10 * s), svg.f2(9 * s), svg.f2(20 * s)), "#ffd23f", sw=2)
    if icon == "vidaescudo":
        return heart(x, y + 3 * s, 9 * s, "#ff5252")
    if icon == "poder":
        return poly([(x + 3 * s, y - 12 * s), (x - 7 * s, y + 2 * s), (x, y + 2 * s), (x - 3 * s, y + 12 * s),
                     (x + 8 * s, y - 3 * s), (x + 1 * s, y - 3 * s)], "#ffd23f", sw=2)
    if icon == "reliquias":
        return poly([(x, y - 11 * s), (x + 10 * s, y), (x, y + 11 * s), (x - 10 * s, y)], "#7ee8fa", sw=2)
    if icon == "artefactos":
        return shield(x, y - 1.5 * s, 10 * s, "#b388ff")
    if icon == "estadisticas":
        return (rect(x - 10 * s, y, 5 * s, 10 * s, "#2ecc71", sw=1.5) + rect(x - 3 * s, y - 6 * s, 5 * s, 16 * s, "#ffd23f", sw=1.5) +
                rect(x + 4 * s, y - 11 * s, 5 * s, 21 * s, "#ff5252", sw=1.5))
    if icon == "trofeos":
        return trophy(x, y + 0.3 * s, 0.14 * s)
    if icon == "ajustes":
        return gear(x, y, 10 * s)
    return ""


TAB_NAME_SIZE = 16                   # one size for every tab's name
TAB_ICON_Y, TAB_NAME_BASE = 40, 70   # the icon's middle and the name's baseline, in the label


@painter("tab_label")
def paint_tab_label(p, f):
    """The icon above the tab's name, both centred on the tab's face. `lift` raises the label
    within its picture where the game draws the picture lower."""
    w, up = p.w, p.get("lift", 0)
    return (tab_icon(p.icon, w / 2, TAB_ICON_Y - up, 1.0) +
            text(w / 2, TAB_NAME_BASE - up, p.text, TAB_NAME_SIZE, fill="#ffffff", stroke=INK, sw=4,
                 on_baseline=True))


def heart(x, y, r, col):
    return path("M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z" % (
        svg.f2(x), svg.f2(y + r), svg.f2(x - 2.2 * r), svg.f2(y - 0.2 * r), svg.f2(x - 1.0 * r), svg.f2(y - 1.6 * r),
        svg.f2(x), svg.f2(y - 0.6 * r), svg.f2(x + 1.0 * r), svg.f2(y - 1.6 * r), svg.f2(x + 2.2 * r), svg.f2(y - 0.2 * r),
        svg.f2(x), svg.f2(y + r)), col, sw=max(2, r / 6))


def shield(x, y, r, col):
    return path("M %s %s L %s %s Q %s %s %s %s Q %s %s %s %s Z" % (
        svg.f2(x - r), svg.f2(y - r), svg.f2(x + r), svg.f2(y - r), svg.f2(x + r), svg.f2(y + 0.6 * r),
        svg.f2(x), svg.f2(y + 1.3 * r), svg.f2(x - r), svg.f2(y + 0.6 * r), svg.f2(x - r), svg.f2(y - r)),
        col, sw=max(2, r / 6))


def gear(x, y, r):
    pts = []
    for k in range(16):
        a = math.radians(k * 22.5)
        rr = r if k % 2 == 0 else r * 0.72
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    return poly(pts, "#cfd8dc", sw=2) + circle(x, y, r * 0.3, "#2a1f33", stroke=None)


def trophy(x, y, s):
    return group([path("M -60 -90 L 60 -90 L 50 -10 Q 0 40 -50 -10 Z", "#ffd23f", sw=8),
                  path("M -60 -70 Q -110 -70 -90 -30 Q -75 -5 -45 -15", None, sw=10),
                  path("M 60 -70 Q 110 -70 90 -30 Q 75 -5 45 -15", None, sw=10),
                  rect(-12, 20, 24, 40, "#e0a800", sw=6), rect(-50, 58, 100, 28, "#8d5a36", r=6, sw=6),
                  poly(star(0, -50, 26, 11), "#fff3b0", sw=4)],
                 transform="translate(%s %s) scale(%s)" % (svg.f2(x), svg.f2(y), svg.f2(s)))


SKILL_COL = {"vida": "#ff5252", "escudo": "#42a5f5", "vidaregen": "#ff8a80", "escudoregen": "#90caf9",
             "melee": "#ffa726", "arma": "#7ed957", "velocidad": "#ffd23f", "salto": "#b388ff"}


def skill_symbol(skill, x, y, s=1.0):
    if skill in ("vida", "vidaregen"):
        out = heart(x, y + 2 * s, 14 * s, "#ff5252")
    elif skill in ("escudo", "escudoregen"):
        out = shield(x, y - 2 * s, 15 * s, "#42a5f5")
    elif skill == "melee":
        out = (limb([(x - 14 * s, y + 14 * s), (x + 14 * s, y - 14 * s)], "#eceff1", 7 * s) +
               line(x - 10 * s, y + 2 * s, x + 2 * s, y + 14 * s, sw=6 * s) +
               line(x - 10 * s, y + 2 * s, x + 2 * s, y + 14 * s, stroke="#8d5a36", sw=3 * s))
    elif skill == "arma":
        out = (rect(x - 18 * s, y - 8 * s, 30 * s, 12 * s, "#7ed957", r=3 * s, sw=2.5) +
               rect(x - 14 * s, y + 2 * s, 8 * s, 14 * s, shade("#7ed957", 0.7), r=2, sw=2.5) +
               circle(x + 18 * s, y - 2 * s, 5 * s, "#ff4f9a", sw=2))
    elif skill == "velocidad":
        out = poly([(x + 4 * s, y - 18 * s), (x - 10 * s, y + 2 * s), (x, y + 2 * s), (x - 4 * s, y + 18 * s),
                    (x + 12 * s, y - 4 * s), (x + 2 * s, y - 4 * s)], "#ffd23f", sw=2.5)
    else:
        out = arrow(x, y - 2 * s, -90, 16 * s, "#b388ff") + line(x - 12 * s, y + 16 * s, x + 12 * s, y + 16 * s, sw=4)
    if skill.endswith("regen"):
        out += (circle(x + 14 * s, y + 12 * s, 8 * s, "#2ecc71", sw=2) +
                line(x + 10 * s, y + 12 * s, x + 18 * s, y + 12 * s, stroke="#ffffff", sw=2.5) +
                line(x + 14 * s, y + 8 * s, x + 14 * s, y + 16 * s, stroke="#ffffff", sw=2.5))
    return out


@painter("skill_icon")
def paint_skill_icon(p, f):
    col = SKILL_COL[p.skill]
    return (circle(40, 42, 36, shade(col, 0.6)) + circle(40, 40, 36, "#ffffff") +
            circle(40, 40, 30, shade(col, 1.6), stroke=None) + skill_symbol(p.skill, 40, 40, 1.2))


@painter("card_frame")
def paint_card_frame(p, f):
    # The border's outer edge is the card box's own outline (radius 10), so none of the card's
    # colour shows beyond it at the corners.
    w, h = p.w, p.h
    ring = rrect_d(0.5, 0.5, w - 1, h - 1, 10) + " " + rrect_d(9, 9, w - 18, h - 18, 6)
    out = ['<path d="%s" fill="#ffffff" fill-rule="evenodd" stroke="%s" stroke-width="2"/>' % (ring, INK)]
    for x, y in ((12, 12), (w - 12, 12), (12, h - 12), (w - 12, h - 12)):
        out.append(poly(star(x, y, 10, 4), "#ffd23f", sw=2))
    return "".join(out)


RIBBON_END = 18  # the ribbon ends that show beyond the banner's body, each side


@painter("ribbon")
def paint_ribbon(p, f):
    w, h, e = p.w, p.h, RIBBON_END
    return (poly([(0, 10), (e + 12, 10), (e + 12, h - 4), (0, h - 4), (12, h / 2 + 3)], "#922b21") +
            poly([(w, 10), (w - e - 12, 10), (w - e - 12, h - 4), (w, h - 4), (w - 12, h / 2 + 3)], "#922b21") +
            rect(e, 4, w - 2 * e, h - 10, "#c0392b", r=8) + rect(e + 4, h - 18, w - 2 * e - 8, 6, shade("#c0392b", 0.8), stroke=None))


@painter("value_badge")
def paint_value_badge(p, f):
    w, h = p.w, p.h
    sx = w * [0.13, 0.4, 0.67, 0.93][f % 4]
    return (rect(3, 3, w - 6, h - 6, "#ffd23f", r=h / 2 - 3) + rect(8, h / 2, w - 16, h / 2 - 8, shade("#ffd23f", 0.85), r=6, stroke=None) +
            line(sx - 6, h - 8, sx + 6, 8, stroke="#ffffff", sw=5, opacity=0.7) +
            rect(3, 3, w - 6, h - 6, None, r=h / 2 - 3))


@painter("mystery")
def paint_mystery(p, f):
    return (circle(80, 80, 60, "#424242", sw=4) + circle(80, 80, 48, "#616161", stroke=None) +
            text(80, 80, "?", 80, fill="#ffffff", stroke=INK, sw=6))


@painter("relic")
def paint_relic(p, f):
    item = p.item
    out = [ellipse(80, 146, 50, 8, "#000000", stroke=None, opacity=0.2)]
    if item == "zombie":      # a mysterious brew
        out += [rect(66, 20, 28, 16, "#8d5a36", r=3), rect(68, 34, 24, 24, "#e0f7fa", sw=3),
                path("M 68 56 Q 20 80 40 130 Q 80 150 120 130 Q 140 80 92 56 Z", "#e0f7fa"),
                path("M 36 100 Q 80 92 124 100 Q 130 126 116 134 Q 80 148 44 134 Q 30 126 36 100 Z", "#9ccc65", stroke=None),
                circle(64, 112, 6, "#c5e1a5", sw=2), circle(94, 104, 4, "#c5e1a5", sw=2),
                path("M 68 56 Q 20 80 40 130 Q 80 150 120 130 Q 140 80 92 56 Z", None)]
    elif item == "gatos":     # a mystic cookie
        out += [circle(80, 80, 56, "#d9a066"), circle(80, 80, 46, "#e8b57a", stroke=None)]
        for x, y in ((60, 62), (98, 58), (70, 100), (104, 96), (84, 80)):
            out.append(circle(x, y, 7, "#5d4037", sw=2))
        out.append(poly([(52, 44), (60, 18), (74, 38)], "#d9a066") + poly([(86, 38), (100, 18), (108, 44)], "#d9a066"))
    elif item == "explorador":  # a winged ankh
        out += [ellipse(40, 70, 30, 14, "#ffffff", rot=-25), ellipse(120, 70, 30, 14, "#ffffff", rot=25),
                ellipse(80, 46, 16, 22, None, stroke=INK, sw=14), ellipse(80, 46, 16, 22, None, stroke="#ffd23f", sw=8),
                limb([(80, 66), (80, 140)], "#ffd23f", 12), limb([(54, 76), (106, 76)], "#ffd23f", 12)]
    else:                     # an old scroll
        out += [rect(40, 40, 80, 80, "#f5e6c4"), rect(40, 40, 80, 14, shade("#f5e6c4", 0.85), stroke=None),
                rect(30, 30, 100, 16, "#c98b4f", r=8), rect(30, 114, 100, 16, "#c98b4f", r=8)]
        for y in (64, 78, 92, 104):
            out.append(line(52, y, 108, y, stroke="#8d6e63", sw=3))
        out.append(circle(100, 100, 10, "#e53935", sw=2))
    return "".join(out)


@painter("artifact")
def paint_artifact(p, f):
    item = p.item
    out = [ellipse(80, 146, 50, 8, "#000000", stroke=None, opacity=0.2)]
    glow = circle(80, 80, 66, "#fff9c4", stroke=None, opacity=0.6)
    out.append(glow)
    if item == "vida":        # ancestral armour
        out += [path("M 40 40 Q 80 24 120 40 L 126 70 L 112 74 L 110 136 Q 80 146 50 136 L 48 74 L 34 70 Z", "#ffb74d"),
                path("M 80 34 L 80 140", None, sw=3), heart(80, 80, 14, "#ff5252")]
    elif item == "distancia":  # magic paint
        out += [path("M 44 60 L 116 60 L 108 136 L 52 136 Z", "#b0bec5"), ellipse(80, 60, 36, 10, "#ff4f9a"),
                path("M 60 60 Q 58 90 66 96 Q 74 90 70 60 Z", "#ff4f9a", sw=2),
                poly(star(110, 40, 14, 6), "#ffd23f", sw=2), poly(star(48, 36, 9, 4), "#7ee8fa", sw=2)]
    elif item == "melee":     # blessed blade
        out += [poly([(80, 14), (94, 40), (90, 110), (70, 110), (66, 40)], "#eceff1"),
                line(80, 26, 80, 104, stroke="#b0bec5", sw=4),
                rect(50, 108, 60, 12, "#ffd23f", r=4), rect(72, 120, 16, 26, "#8d5a36", r=3),
                poly(star(80, 150, 8, 3), "#ffd23f", sw=2)]
    else:                     # celestial shield
        out += [shield(80, 70, 46, "#64b5f6"), shield(80, 70, 32, "#e3f2fd"), poly(star(80, 72, 20, 9), "#ffd23f", sw=3)]
    return "".join(out)


@painter("trophy_icon")
def paint_trophy_icon(p, f):
    if p.icon == "logros":
        return circle(180, 180, 150, "#fff3b0", sw=6) + trophy(180, 196, 1.35)
    out = [circle(180, 180, 150, "#d1f2ff", sw=6)]
    for i, (h, col, label) in enumerate(((120, "#c0c0c0", "2"), (170, "#ffd23f", "1"), (90, "#cd7f32", "3"))):
        x = 80 + i * 70
        out.append(rect(x, 270 - h, 64, h, col, r=4, sw=5))
        out.append(text(x + 32, 270 - h + 30, label, 34, fill="#ffffff", stroke=INK, sw=5))
    out.append(line(60, 272, 300, 272, sw=8))
    return "".join(out)
