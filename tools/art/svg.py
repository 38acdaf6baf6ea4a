"""Small SVG writing kit for the game's pictures: one cartoon style, a dark outline,
flat colours with one shade."""
import math

INK = "#2a1f33"          # the outline colour of every picture
LW = 3                   # outline width of characters and props


def clamp(v, lo=0, hi=255):
    return max(lo, min(hi, v))


def rgb(col):
    col = col.lstrip("#")
    return tuple(int(col[i:i + 2], 16) for i in (0, 2, 4))


def hexc(r, g, b):
    return "#%02x%02x%02x" % (clamp(int(round(r))), clamp(int(round(g))), clamp(int(round(b))))


def shade(col, f=0.75):
    """The one shade of a flat colour: darker (f < 1) or lighter (f > 1)."""
    r, g, b = rgb(col)
    if f <= 1:
        return hexc(r * f, g * f, b * f)
    t = f - 1
    return hexc(r + (255 - r) * t, g + (255 - g) * t, b + (255 - b) * t)


def mix(a, b, t):
    ra, ga, ba = rgb(a)
    rb, gb, bb = rgb(b)
    return hexc(ra + (rb - ra) * t, ga + (gb - ga) * t, ba + (bb - ba) * t)


def hsv(h, s, v):
    r, g, b = _hsv_to_rgb(h % 1.0, s, v)
    return hexc(r * 255, g * 255, b * 255)


def _hsv_to_rgb(h, s, v):
    i = int(h * 6)
    f = h * 6 - i
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    return [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i % 6]


def f2(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def attrs(fill=None, stroke=INK, sw=LW, opacity=None, extra=""):
    a = []
    a.append('fill="%s"' % (fill if fill else "none"))
    if stroke:
        a.append('stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"'
                 % (stroke, f2(sw)))
    if opacity is not None:
        a.append('opacity="%s"' % f2(opacity))
    if extra:
        a.append(extra)
    return " ".join(a)


def rect(x, y, w, h, fill, r=0, **k):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>' % (
        f2(x), f2(y), f2(w), f2(h), f2(r), attrs(fill, **k))


def circle(x, y, r, fill, **k):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (f2(x), f2(y), f2(r), attrs(fill, **k))


def ellipse(x, y, rx, ry, fill, rot=0, **k):
    t = ' transform="rotate(%s %s %s)"' % (f2(rot), f2(x), f2(y)) if rot else ""
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s%s/>' % (
        f2(x), f2(y), f2(rx), f2(ry), attrs(fill, **k), t)


def poly(points, fill, **k):
    pts = " ".join("%s,%s" % (f2(x), f2(y)) for x, y in points)
    return '<polygon points="%s" %s/>' % (pts, attrs(fill, **k))


def polyline(points, stroke=INK, sw=LW, **k):
    pts = " ".join("%s,%s" % (f2(x), f2(y)) for x, y in points)
    return '<polyline points="%s" %s/>' % (pts, attrs(None, stroke=stroke, sw=sw, **k))


def path(d, fill, **k):
    return '<path d="%s" %s/>' % (d, attrs(fill, **k))


def line(x1, y1, x2, y2, stroke=INK, sw=LW, **k):
    return '<line x1="%s" y1="%s" x2="%s" y2="%s" %s/>' % (
        f2(x1), f2(y1), f2(x2), f2(y2), attrs(None, stroke=stroke, sw=sw, **k))


def limb(points, col, width, ink=INK, lw=LW):
    """A thick rounded limb with an outline: an ink stroke under a colour stroke."""
    return (polyline(points, stroke=ink, sw=width + 2 * lw) +
            polyline(points, stroke=col, sw=width))


# The middle of DejaVu Sans's capitals and figures above its baseline, in ems (the same in book
# and bold): their ink, rendered at 200 px, runs from 146 px above the baseline to it. A text is
# set on its baseline, lowered by this much of its size, so that its letters stand centred on y
# whatever a renderer makes of a font's box.
CAP_MIDDLE = 0.365


def text(x, y, s, size, fill="#ffffff", weight="bold", anchor="middle", stroke=INK, sw=0,
         family="DejaVu Sans", extra="", on_baseline=False):
    """A text whose capitals and figures are centred on y, or which stands on y as its baseline."""
    s = s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    st = ''
    if sw:
        st = ' stroke="%s" stroke-width="%s" stroke-linejoin="round" paint-order="stroke"' % (
            stroke, f2(sw))
    baseline = y if on_baseline else y + CAP_MIDDLE * size
    return ('<text x="%s" y="%s" font-family="%s" font-size="%s" font-weight="%s" '
            'text-anchor="%s" fill="%s"%s %s>%s</text>') % (
        f2(x), f2(baseline), family, f2(size), weight, anchor, fill, st, extra, s)


def group(content, transform=None, opacity=None):
    a = ""
    if transform:
        a += ' transform="%s"' % transform
    if opacity is not None:
        a += ' opacity="%s"' % f2(opacity)
    return "<g%s>%s</g>" % (a, "".join(content) if isinstance(content, list) else content)


def star(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def arc_pts(cx, cy, r, a0, a1, n=16):
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def strip(w, h, frames, frame_bodies, defs=""):
    """An SVG strip: frame i drawn in its own clipped viewport at x = i * w."""
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
           % (w * frames, h, w * frames, h)]
    if defs:
        out.append("<defs>%s</defs>" % defs)
    for i, body in enumerate(frame_bodies):
        out.append('<svg x="%d" y="0" width="%d" height="%d" viewBox="0 0 %d %d" overflow="hidden">'
                   % (i * w, w, h, w, h))
        out.append(body)
        out.append("</svg>")
    out.append("</svg>\n")
    return "\n".join(out)
