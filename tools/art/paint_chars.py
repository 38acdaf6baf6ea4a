"""Characters: the heroine, the four enemy families, the cones and the faces."""
import math

import svg
from svg import INK, LW, shade, limb, circle, ellipse, poly, path, rect, group, line
from painters import painter

TAU = 2 * math.pi


def at(p, ang, length):
    """The point `length` away from p at `ang` degrees from straight down, forward = +x."""
    a = math.radians(ang)
    return (p[0] + length * math.sin(a), p[1] + length * math.cos(a))


def rot(pt, centre, ang):
    """Rotates pt about centre by ang degrees (positive tips forward, like a lean)."""
    a = math.radians(ang)
    dx, dy = pt[0] - centre[0], pt[1] - centre[1]
    return (centre[0] + dx * math.cos(a) - dy * math.sin(a),
            centre[1] + dx * math.sin(a) + dy * math.cos(a))


class Pose:
    """Joint angles of a two-legged figure facing right (degrees from straight down)."""

    def __init__(self, lean=0.0, legs=((0, 0), (0, 0)), arms=((10, 20), (-10, 20)),
                 hip=None, tilt=0.0, ground=None, face="calm", extra=None):
        self.lean, self.legs, self.arms = lean, legs, arms
        self.hip, self.tilt, self.ground, self.face = hip, tilt, ground, face
        self.extra = extra or {}


class Body:
    """Proportions and palette of a figure; `draw` turns a pose into SVG."""

    def __init__(self, **k):
        self.thigh, self.shin, self.torso = 22, 22, 32
        self.upper, self.fore = 17, 16
        self.head_r = 17
        self.limb_w = 9
        self.arm_w = 7
        self.skin = "#f6c39b"
        self.top = "#ff4f9a"
        self.bottom = "#1fc2c2"
        self.shoe = "#ffd23f"
        self.hair = "#6b3416"
        self.sleeve = 0.45
        self.legwear = None     # colour of the whole leg (trousers) or None for bare legs
        self.shoulder_w, self.waist_w, self.hip_w = 22, 15, 19
        self.__dict__.update(k)

    # The hip point: given, or low enough that the lowest foot stands on the ground.
    def hip_point(self, pose, cx, ground):
        if pose.hip is not None:
            return pose.hip
        drop = 0
        for thigh_a, bend in pose.legs:
            knee = at((0, 0), thigh_a, self.thigh)
            foot = at(knee, thigh_a - bend, self.shin)
            drop = max(drop, foot[1])
        return (cx, ground - drop - 5)

    def leg(self, hip, thigh_a, bend, front):
        knee = at(hip, thigh_a, self.thigh)
        ankle = at(knee, thigh_a - bend, self.shin)
        col = self.legwear or self.skin
        out = [limb([hip, knee, ankle], col, self.limb_w)]
        if not self.legwear:
            mid = (hip[0] + (knee[0] - hip[0]) * self.sleeve, hip[1] + (knee[1] - hip[1]) * self.sleeve)
            out.append(svg.polyline([hip, mid], stroke=self.bottom, sw=self.limb_w + 4))
        shoe = self.shoe if front else shade(self.shoe, 0.85)
        out.append(ellipse(ankle[0] + 4, ankle[1] + 2, 8, 5, shoe))
        return "".join(out)

    def arm(self, shoulder, upper_a, bend, front, hand_extra=""):
        elbow = at(shoulder, upper_a, self.upper)
        hand = at(elbow, upper_a + bend, self.fore)
        skin = self.skin if front else shade(self.skin, 0.88)
        out = [limb([shoulder, elbow, hand], skin, self.arm_w)]
        sl = (shoulder[0] + (elbow[0] - shoulder[0]) * 0.4, shoulder[1] + (elbow[1] - shoulder[1]) * 0.4)
        top = self.top if front else shade(self.top, 0.85)
        out.append(svg.polyline([shoulder, sl], stroke=INK, sw=self.arm_w + 2 + 2 * LW))
        out.append(svg.polyline([shoulder, sl], stroke=top, sw=self.arm_w + 2))
        out.append(circle(hand[0], hand[1], self.arm_w * 0.62, skin, sw=2))
        return "".join(out), hand, upper_a + bend

    def torso_shape(self, hip, lean):
        neck = at(hip, 180 + lean, self.torso)
        pts = [(-self.hip_w / 2, 0), (self.hip_w / 2, 0), (self.waist_w / 2, -self.torso * 0.45),
               (self.shoulder_w / 2, -self.torso + 3), (-self.shoulder_w / 2, -self.torso + 3),
               (-self.waist_w / 2, -self.torso * 0.45)]
        pts = [rot((hip[0] + x, hip[1] + y), hip, lean) for x, y in pts]
        return pts, neck

    def draw(self, pose, cx=48, ground=127, head_fn=None, hand_fn=None, back_fn=None):
        hip = self.hip_point(pose, cx, ground)
        body_pts, neck = self.torso_shape(hip, pose.lean)
        shoulder = at(neck, pose.lean, 3)
        parts = []
        if back_fn:
            parts.append(back_fn(hip, neck, pose))
        a_back, h_back, ang_back = self.arm(shoulder, pose.arms[1][0], pose.arms[1][1], False)
        parts.append(a_back)
        parts.append(self.leg(hip, pose.legs[1][0], pose.legs[1][1], False))
        parts.append(self.leg(hip, pose.legs[0][0], pose.legs[0][1], True))
        parts.append(poly(body_pts, self.top))
        # one shade down the back of the torso
        shade_pts = [body_pts[0], body_pts[5], body_pts[4]]
        parts.append(poly(shade_pts, shade(self.top, 0.8), stroke=None))
        parts.append(self.hips(hip, pose))
        head = at(neck, 180 + pose.lean + pose.tilt, self.head_r - 2)
        parts.append((head_fn or self.head)(head, pose))
        a_front, h_front, ang_front = self.arm(shoulder, pose.arms[0][0], pose.arms[0][1], True)
        if hand_fn:
            parts.append(hand_fn(h_front, ang_front, pose, back=False))
        parts.append(a_front)
        if hand_fn:
            parts.append(hand_fn(h_front, ang_front, pose, back=True))
        return "".join(parts)

    def hips(self, hip, pose):
        w = self.hip_w / 2 + 2
        pts = [(-w, -7), (w, -7), (w + 1, 5), (-w - 1, 5)]
        pts = [rot((hip[0] + x, hip[1] + y), hip, pose.lean) for x, y in pts]
        return poly(pts, self.bottom)

    def head(self, c, pose):
        return circle(c[0], c[1], self.head_r, self.skin)


# ------------------------------------------------------------------ the heroine

HERO = Body()
HERO_EYE = "#1b3a6b"


def hero_head(c, pose):
    x, y = c
    r = HERO.head_r
    sway = pose.extra.get("hair", 0)
    out = []
    # ponytail behind the head, swinging with the motion
    tail = [(x - r + 4, y - 7), (x - r - 5 + sway * 0.3, y - 1 + sway * 0.1), (x - r - 7 + sway * 0.6, y + 10)]
    out.append(limb(tail, HERO.hair, 8))
    out.append(circle(x - r - 7 + sway * 0.6, y + 12, 4.5, HERO.hair))
    out.append(circle(x, y, r, HERO.skin))
    # hair cap over the back and top, fringe forward
    out.append(path("M %s %s A %s %s 0 0 1 %s %s Q %s %s %s %s Q %s %s %s %s Z" % (
        svg.f2(x - r - 1), svg.f2(y + 5), r + 1, r + 1, svg.f2(x + r + 1), svg.f2(y - 2),
        svg.f2(x + 8), svg.f2(y - 9), svg.f2(x + 1), svg.f2(y - 6),
        svg.f2(x - 6), svg.f2(y - 2), svg.f2(x - r + 2), svg.f2(y + 6)), HERO.hair))
    # headband
    out.append(path("M %s %s Q %s %s %s %s" % (svg.f2(x - r + 1), svg.f2(y - 3), svg.f2(x), svg.f2(y - 15),
                                              svg.f2(x + r - 1), svg.f2(y - 8)), None, stroke="#ffd23f", sw=4))
    face = pose.face
    ex, ey = x + 8, y + 1
    if face == "hurt":
        out.append(svg.polyline([(ex - 3, ey - 3), (ex + 3, ey + 3)], sw=2.5))
        out.append(svg.polyline([(ex - 3, ey + 3), (ex + 3, ey - 3)], sw=2.5))
        out.append(ellipse(x + 10, y + 9, 3, 4, "#7a1f2b", sw=2))
    elif face == "blink":
        out.append(svg.polyline([(ex - 3, ey + 1), (ex + 3, ey + 1)], sw=2.5))
        out.append(path("M %s %s q 3 3 6 0" % (svg.f2(x + 6), svg.f2(y + 8)), None, sw=2))
    else:
        out.append(ellipse(ex, ey, 2.6, 3.6, HERO_EYE, stroke=None))
        out.append(circle(ex + 0.8, ey - 1.4, 1, "#ffffff", stroke=None))
        if face == "shout":
            out.append(ellipse(x + 9, y + 9, 3, 3.5, "#7a1f2b", sw=2))
        else:
            out.append(path("M %s %s q 3 3 6 0" % (svg.f2(x + 6), svg.f2(y + 8)), None, sw=2))
    out.append(circle(x + 3, y + 6, 2.6, "#ff8fa8", stroke=None, opacity=0.8))
    return "".join(out)


def paint_gun(hand, ang, pose, back):
    """The paint blaster held in her front hand (drawn behind the hand)."""
    if back or not pose.extra.get("gun"):
        return ""
    x, y = hand
    g = [rect(x - 4, y - 6, 16, 10, "#7ed957", r=3),
         rect(x + 11, y - 4, 5, 6, "#ff8c1a", r=1, sw=2),
         rect(x - 2, y + 2, 6, 8, shade("#7ed957", 0.7), r=2, sw=2),
         circle(x + 6, y - 8, 4, "#ff4f9a", sw=2)]
    if pose.extra.get("flash"):
        g.append(poly(svg.star(x + 20, y - 1, 7, 3, 6), "#fff36b", sw=2))
    return group(g, transform="rotate(%s %s %s)" % (svg.f2(90 - ang), svg.f2(x), svg.f2(y)))


def hero_pose(pose, f, n):
    p = 2 * math.pi * f / n
    if pose == "idle":
        b = math.sin(p)
        return Pose(lean=1 + b, legs=((4, 4), (-4, 2)), arms=((8 + 4 * b, 24), (-10 - 4 * b, 22)),
                    tilt=b * 2, extra={"hair": 2 * b}, face="blink" if f == 3 else "calm")
    if pose == "run":
        s, c = math.sin(p), math.cos(p)
        front = (38 * s, 18 + 40 * max(0.0, -c))
        back = (-38 * s, 18 + 40 * max(0.0, c))
        return Pose(lean=12, legs=(front, back), arms=((-40 * s + 5, 80), (40 * s + 5, 80)),
                    extra={"hair": -6 + 4 * c})
    if pose == "jumpup":
        t = f / (n - 1)
        return Pose(lean=6, legs=((40 + 30 * t, 60 + 40 * t), (10 + 20 * t, 30 + 60 * t)),
                    arms=((100 + 25 * t, 10), (130 + 40 * t, 20)), hip=(48, 83 - 6 * t),
                    extra={"hair": -8}, face="shout" if f == 0 else "calm")
    if pose == "jumpup01":
        k = f * 6
        return Pose(lean=4, legs=((75 + k, 100), (20, 70 + k)), arms=((125 - k, 10), (165 + k, 20)),
                    hip=(48, 78), extra={"hair": -9 - k / 2})
    if pose == "jumpdown":
        t = f / (n - 1)
        return Pose(lean=2, legs=((50 - 30 * t, 80 - 50 * t), (10, 60 - 30 * t)),
                    arms=((120 - 30 * t, 20), (150 - 30 * t, 30)), hip=(48, 74 + 3 * t),
                    extra={"hair": 6 + 4 * t})
    if pose == "jumpdown01":
        k = f * 10
        return Pose(lean=0, legs=((18, 25), (-10, 20)), arms=((105 + k, 30), (95 - k, 30)),
                    hip=(48, 77), extra={"hair": 12 + f * 3}, face="shout")
    if pose == "arma":
        kick = [0, 6, 3, 0][f]
        return Pose(lean=-2 - kick / 3, legs=((12, 6), (-12, 4)),
                    arms=((38 - kick, 52), (-20, 40)), extra={"gun": True, "flash": f == 1, "hair": -2})
    if pose == "melee":
        k = [(30, 95, 0), (70, 40, 1), (92, 2, 2), (88, 8, 2), (40, 60, 1)][f]
        return Pose(lean=-14 if k[2] else -6, legs=((k[0], k[1]), (-8, 6)),
                    arms=((-40 + 10 * k[2], 50), (70 - 20 * k[2], 60)), face="shout",
                    extra={"swoosh": k[2], "hair": -4 + 3 * k[2]})
    if pose == "muerte":
        return Pose(lean=-8, legs=((8, 10), (-6, 6)), arms=((150, 30), (160, 20)), face="hurt",
                    extra={"hair": 8})
    return Pose()


def swoosh(pose, hip):
    k = pose.extra.get("swoosh", 0)
    if not k:
        return ""
    x, y = hip
    a = 0.5 + 0.25 * k
    pts = svg.arc_pts(x + 14, y + 4, 36, -40, 75)
    return (svg.polyline(pts, stroke="#ffffff", sw=9, opacity=a) +
            svg.polyline(pts, stroke="#ffd23f", sw=4, opacity=a))


def draw_hero(pose_name, f, n):
    pose = hero_pose(pose_name, f, n)
    body = HERO.draw(pose, head_fn=hero_head, hand_fn=paint_gun)
    if pose_name == "melee":
        hip = HERO.hip_point(pose, 48, 127)
        body = swoosh(pose, hip) + body
    if pose_name == "muerte":
        # recoil, fall on her back, lie still, fade away
        steps = [(0, 1.0), (-20, 1.0), (-50, 1.0), (-80, 1.0), (-90, 1.0), (-90, 0.75),
                 (-90, 0.45), (-90, 0.2)]
        ang, alpha = steps[f]
        t = min(1.0, -ang / 90.0)
        sc = 1 - 0.22 * t
        body = group(body, transform="translate(%s %s) rotate(%s) scale(%s) translate(-48 -77)" % (
            svg.f2(48 + 6 * t), svg.f2(77 + 36 * t), svg.f2(ang), svg.f2(sc)), opacity=alpha)
        if f >= 4:
            stars = "".join(poly(svg.star(20 + 14 * i, 90 - 4 * (i % 2), 5, 2.2), "#fff36b", sw=1.5)
                            for i in range(3))
            body += group(stars, opacity=alpha)
    return body


@painter("hero")
def paint_hero(p, f):
    return draw_hero(p.pose, f, p.frames)


@painter("bala")
def paint_bala(p, f):
    return (ellipse(14, 8, 11, 5.5, "#ff4f9a", sw=2) + ellipse(12, 6.5, 5, 2, "#ffb3d1", stroke=None) +
            svg.polyline([(1, 5), (-6, 5)], stroke="#ff4f9a", sw=2, opacity=0.6) +
            svg.polyline([(1, 11), (-4, 11)], stroke="#ff4f9a", sw=2, opacity=0.6))


@painter("haz_melee")
def paint_haz(p, f):
    outer = svg.arc_pts(10, 55, 70, -55, 55)
    inner = list(reversed(svg.arc_pts(10, 55, 50, -45, 45)))
    return (poly(outer + inner, "#ffffff", sw=2, opacity=0.55) +
            svg.polyline(svg.arc_pts(10, 55, 62, -50, 50), stroke="#ffd23f", sw=5, opacity=0.7))


@painter("splash")
def paint_splash(p, f):
    t = (f + 1) / p.frames
    r = 12 + 30 * t
    alpha = 1.0 if f < p.frames - 2 else (0.7 if f == p.frames - 2 else 0.4)
    out = [circle(48, 48, r * 0.7, "#ffffff", sw=2)]
    for i in range(8):
        a = math.radians(i * 45 + 20 * (i % 2))
        d = r * (0.9 + 0.25 * (i % 3))
        out.append(circle(48 + d * math.cos(a), 48 + d * math.sin(a), 3 + 5 * (1 - t) + 2 * (i % 2),
                          "#ffffff", sw=2))
    out.append(circle(44, 44, r * 0.25, "#e0e0e0", stroke=None))
    return group(out, opacity=alpha)


# ------------------------------------------------------------------ enemies

ZOMBIE = Body(skin="#9ccc65", top="#7e57c2", bottom="#5d4037", legwear="#5d4037", shoe="#4e342e",
              shoulder_w=26, waist_w=18, hip_w=20, head_r=17)
EXPLORER = Body(skin="#e8b48a", top="#a9a35a", bottom="#7a5c3a", legwear=None, shoe="#5d4037",
                shoulder_w=24, waist_w=18, hip_w=20)
NINJA = Body(skin="#263238", top="#263238", bottom="#37474f", legwear="#263238", shoe="#1c262b",
             shoulder_w=22, waist_w=14, hip_w=18, head_r=15)


def zombie_head(c, pose):
    x, y = c
    r = ZOMBIE.head_r
    mouth = pose.extra.get("mouth", 0)
    out = [circle(x, y, r, ZOMBIE.skin),
           path("M %s %s A %s %s 0 0 1 %s %s Z" % (svg.f2(x - r), svg.f2(y), r, r, svg.f2(x - 4), svg.f2(y - r + 1)),
                shade(ZOMBIE.skin, 0.8), stroke=None),
           # messy hair tufts
           poly([(x - 12, y - 10), (x - 6, y - 22), (x - 2, y - 13), (x + 4, y - 21), (x + 6, y - 12),
                 (x + 12, y - 18), (x + 12, y - 8)], "#3e2723", sw=2),
           circle(x + 8, y - 1, 5.5, "#fffde7", sw=2), circle(x + 9, y - 1, 1.8, "#c62828", stroke=None),
           circle(x - 1, y + 1, 3.5, "#fffde7", sw=2), circle(x - 0.5, y + 1.3, 1.2, "#c62828", stroke=None)]
    if pose.face == "hurt":
        out = out[:3] + [svg.polyline([(x + 4, y - 4), (x + 11, y + 3)], sw=2.5),
                         svg.polyline([(x + 4, y + 3), (x + 11, y - 4)], sw=2.5)]
    out.append(rect(x + 1, y + 7, 13, 4 + mouth, "#4a148c", r=2, sw=2))
    out.append(svg.polyline([(x + 4, y + 7), (x + 4, y + 11 + mouth)], sw=1.5))
    out.append(svg.polyline([(x + 9, y + 7), (x + 9, y + 11 + mouth)], sw=1.5))
    # stitches on the cheek
    out.append(svg.polyline([(x - 10, y + 6), (x - 4, y + 10)], sw=1.5))
    out.append(svg.polyline([(x - 9, y + 10), (x - 7, y + 6)], sw=1.5))
    return "".join(out)


def explorer_head(c, pose):
    x, y = c
    r = EXPLORER.head_r
    out = [circle(x, y, r, EXPLORER.skin),
           # pith helmet: dome and wide brim
           path("M %s %s A %s %s 0 0 1 %s %s Z" % (svg.f2(x - r - 1), svg.f2(y - 4), r + 1, r - 2,
                                                     svg.f2(x + r + 1), svg.f2(y - 4)), "#efe1b5"),
           ellipse(x + 1, y - 4, r + 9, 4, "#d9c48f"),
           rect(x - r, y - 9, 2 * r, 4, "#8d6e63", sw=2),
           ellipse(x + 8, y + 1, 2.3, 3.2, INK, stroke=None),
           # big moustache
           path("M %s %s q 5 -5 10 0 q 5 -5 10 0 q -5 6 -10 1 q -5 5 -10 -1 Z" % (svg.f2(x - 1), svg.f2(y + 8)),
                "#6d4c41", sw=2),
           circle(x + 14, y + 3, 3, shade(EXPLORER.skin, 0.9), sw=2)]
    if pose.face == "hurt":
        out[4] = (svg.polyline([(x + 5, y - 2), (x + 11, y + 4)], sw=2.5) +
                  svg.polyline([(x + 5, y + 4), (x + 11, y - 2)], sw=2.5))
    elif pose.face == "shout":
        out.append(ellipse(x + 9, y + 12, 3, 3, "#7a1f2b", sw=2))
    return "".join(out)


def ninja_head(c, pose):
    x, y = c
    r = NINJA.head_r
    tail = pose.extra.get("hair", 0)
    out = [limb([(x - r + 2, y - 6), (x - r - 12, y - 6 + tail * 0.4), (x - r - 22, y - 2 + tail)], "#e53935", 5),
           circle(x, y, r, NINJA.skin),
           ellipse(x + 4, y - 1, r - 2, 5.5, "#f1c27d", stroke=None),
           rect(x - r + 1, y - 10, 2 * r - 2, 5, "#e53935", r=2, sw=2)]
    if pose.face == "hurt":
        out.append(svg.polyline([(x + 4, y - 4), (x + 10, y + 2)], sw=2.5))
        out.append(svg.polyline([(x + 4, y + 2), (x + 10, y - 4)], sw=2.5))
    else:
        out.append(path("M %s %s l 7 -2 l -1 4 Z" % (svg.f2(x + 4), svg.f2(y)), INK, sw=1.5))
        out.append(path("M %s %s l -5 -1 l 1 3 Z" % (svg.f2(x - 2), svg.f2(y)), INK, sw=1.5))
    return "".join(out)


def zombie_hand(hand, ang, pose, back):
    return ""


def explorer_hand(hand, ang, pose, back):
    if back:
        return ""
    x, y = hand
    blade = [rect(x - 3, y - 4, 8, 8, "#5d4037", r=2, sw=2),
             path("M %s %s l 26 -3 q 6 3 0 8 l -26 1 Z" % (svg.f2(x + 4), svg.f2(y - 3)), "#cfd8dc", sw=2)]
    return group(blade, transform="rotate(%s %s %s)" % (svg.f2(90 - ang), svg.f2(x), svg.f2(y)))


def ninja_hand(hand, ang, pose, back):
    x, y = hand
    if pose.extra.get("kunai") and not back:
        return group(kunai_shape(x + 4, y), transform="rotate(%s %s %s)" % (svg.f2(90 - ang), svg.f2(x), svg.f2(y)))
    if pose.extra.get("sword") and not back:
        blade = [rect(x - 3, y - 3, 10, 6, "#e53935", r=2, sw=2),
                 rect(x + 6, y - 2.5, 36, 5, "#eceff1", r=2, sw=2)]
        return group(blade, transform="rotate(%s %s %s)" % (svg.f2(90 - ang), svg.f2(x), svg.f2(y)))
    return ""


def ninja_back(hip, neck, pose):
    # the sheathed sword across the back
    if pose.extra.get("sword"):
        return ""
    a = rot((neck[0] - 14, neck[1] - 6), neck, pose.lean)
    b = rot((neck[0] + 8, neck[1] + 30), neck, pose.lean)
    return svg.limb([a, b], "#5d4037", 4)


def enemy_pose(fam, pose, f, n):
    p = TAU * f / n
    s, c = math.sin(p), math.cos(p)
    if fam == "zombie01":
        if pose == "run":
            return Pose(lean=16, legs=((22 * s, 14 + 20 * max(0.0, -c)), (-22 * s, 14 + 20 * max(0.0, c))),
                        arms=((82 + 6 * s, 6), (76 - 6 * s, 8)), tilt=10 + 4 * s)
        if pose == "ataque":
            k = [0, 1, 2, 2, 1, 0][f]
            return Pose(lean=18 + 6 * k, legs=((18, 10), (-14, 8)),
                        arms=((110 - 30 * k, 10 + 20 * k), (125 - 40 * k, 10)), tilt=12, extra={"mouth": 2 * k + 1})
        if pose == "normal":
            return Pose(lean=10 + 3 * s, legs=((6, 6), (-6, 4)), arms=((55 + 8 * s, 8), (45 - 8 * s, 8)),
                        tilt=14 + 5 * s)
    if fam == "explorador01":
        if pose == "run":
            return Pose(lean=10, legs=((36 * s, 18 + 40 * max(0.0, -c)), (-36 * s, 18 + 40 * max(0.0, c))),
                        arms=((-30 * s + 30, 70), (30 * s, 70)))
        if pose == "ataque":
            k = [(150, 20), (165, 10), (110, 0), (70, 0), (60, 10), (100, 20)][f]
            return Pose(lean=-4 if f < 2 else 10, legs=((24, 10), (-16, 6)), arms=(k, (-20, 40)), face="shout")
        if pose == "normal":
            return Pose(lean=2 * s, legs=((6, 4), (-6, 4)), arms=((15, 30 + 10 * s), (-8, 20)))
    if fam == "ninja01":
        if pose == "run":
            return Pose(lean=26, legs=((44 * s, 20 + 50 * max(0.0, -c)), (-44 * s, 20 + 50 * max(0.0, c))),
                        arms=((-55, 10), (-65, 15)), extra={"hair": -6 + 6 * c})
        if pose == "ataque":
            k = [(160, 10), (170, 0), (120, 0), (80, -10), (60, 0), (110, 10)][f]
            return Pose(lean=6 if f < 2 else 20, legs=((34, 14), (-26, 10)), arms=(k, (-30, 30)),
                        extra={"sword": True, "hair": 4 - f})
        if pose == "throw":
            k = [(150, 40), (170, 30), (110, 10), (85, 0), (80, 0), (100, 20)][f]
            return Pose(lean=4 + 3 * f, legs=((22, 10), (-20, 8)), arms=(k, (-40, 40)),
                        extra={"kunai": f < 3, "hair": 2})
        if pose == "normal":
            return Pose(lean=6, legs=((16, 24), (-18, 22)), arms=((30 + 6 * s, 70), (-10, 60)),
                        extra={"hair": 4 * s})
    return Pose()


FAMILY = {"zombie01": (ZOMBIE, zombie_head, zombie_hand, None),
          "explorador01": (EXPLORER, explorer_head, explorer_hand, None),
          "ninja01": (NINJA, ninja_head, ninja_hand, ninja_back)}


def death_wrap(body, f, n, w=96, h=128):
    steps = [(0, 1.0), (20, 1.0), (50, 1.0), (80, 1.0), (90, 1.0), (90, 0.7), (90, 0.4), (90, 0.15)]
    ang, alpha = steps[min(f, len(steps) - 1)]
    t = ang / 90.0
    sc = 1 - 0.28 * t
    return group(body, transform="translate(%s %s) rotate(%s) scale(%s) translate(-48 -77)" % (
        svg.f2(w / 2 - 8 * t), svg.f2(77 + 36 * t), svg.f2(ang), svg.f2(sc)), opacity=alpha)


def draw_cat(pose, f, n):
    """The candy-land cat: a round violet cat on four legs, 128 x 96, feet on the bottom."""
    fur, belly, dark = "#b07cd8", "#f7d9ff", "#7e4fa8"
    p = TAU * f / n
    s, c = math.sin(p), math.cos(p)
    body_y, legs, tail, mouth, crouch = 58, [0, 0, 0, 0], 0, 0, 0
    if pose == "run":
        legs = [35 * s, -35 * s, -35 * s, 35 * s]
        body_y = 58 - 3 * abs(c)
        tail = 15 * c
    elif pose == "ataque":
        k = [0, 1, 2, 2, 1, 0][f]
        legs = [60 * (k > 0), 60 * (k > 0), -20, -25]
        body_y = 58 - 8 * k
        mouth = k
        crouch = k
    elif pose == "normal":
        legs = [4, -4, 4, -4]
        body_y = 60 + 1.5 * s
        tail = 10 * s
    elif pose == "death":
        legs = [10, -10, 10, -10]
    out = []
    # tail
    out.append(limb([(28, body_y - 4), (16, body_y - 18 - tail * 0.3), (14 + tail * 0.4, body_y - 36)], fur, 8))
    out.append(circle(14 + tail * 0.4, body_y - 38, 5, "#ff7eb6"))
    # legs: back pair, then body, then front pair
    def leg(x, a, front):
        top = (x, body_y + 8)
        foot = at(top, a, 28 - (0 if front else 2))
        col = fur if front else dark
        return limb([top, foot], col, 9) + ellipse(foot[0] + 3, foot[1] + 1, 6, 4, belly if front else shade(belly, 0.8))
    out.append(leg(42, legs[2], False))
    out.append(leg(86, legs[1], False))
    out.append(ellipse(64, body_y, 38, 20, fur))
    out.append(ellipse(68, body_y + 8, 24, 9, belly, stroke=None))
    for sx in (52, 64, 76):
        out.append(path("M %s %s q 3 8 0 14" % (svg.f2(sx), svg.f2(body_y - 19)), None, stroke=dark, sw=3))
    out.append(leg(48, legs[3], True))
    out.append(leg(92, legs[0], True))
    # head
    hx, hy = 100, body_y - 18 - crouch * 2
    out.append(poly([(hx - 15, hy - 8), (hx - 12, hy - 28), (hx - 2, hy - 14)], fur))
    out.append(poly([(hx + 3, hy - 14), (hx + 12, hy - 28), (hx + 16, hy - 6)], fur))
    out.append(poly([(hx - 11, hy - 12), (hx - 10, hy - 22), (hx - 5, hy - 14)], "#ff7eb6", stroke=None))
    out.append(ellipse(hx, hy, 19, 16, fur))
    out.append(ellipse(hx + 4, hy + 6, 10, 7, belly, stroke=None))
    if pose == "death" and f >= 1:
        for ex in (hx - 6, hx + 8):
            out.append(svg.polyline([(ex - 3, hy - 5), (ex + 3, hy + 1)], sw=2.5))
            out.append(svg.polyline([(ex - 3, hy + 1), (ex + 3, hy - 5)], sw=2.5))
    else:
        for ex in (hx - 6, hx + 8):
            out.append(ellipse(ex, hy - 2, 4, 5, "#d4ff3a", sw=2))
            out.append(ellipse(ex + 1, hy - 2, 1.3, 3.8, INK, stroke=None))
    out.append(poly([(hx + 2, hy + 3), (hx + 7, hy + 3), (hx + 4.5, hy + 6)], "#ff7eb6", sw=1.5))
    if mouth:
        out.append(ellipse(hx + 5, hy + 10, 5, 2 + 2 * mouth, "#7a1f2b", sw=2))
        out.append(poly([(hx + 1, hy + 8), (hx + 3, hy + 12), (hx + 4, hy + 8)], "#ffffff", stroke=None))
    else:
        out.append(path("M %s %s q 2.5 3 5 0 q 2.5 3 5 0" % (svg.f2(hx), svg.f2(hy + 8)), None, sw=1.8))
    for d in (-1, 1):
        out.append(line(hx + 10, hy + 6 + d * 2, hx + 22, hy + 4 + d * 5, sw=1.2))
    if pose == "ataque" and mouth:
        for i in range(3):
            out.append(line(112 + i * 4, 70 - i * 6, 122 + i * 3, 64 - i * 7, stroke="#ffffff", sw=2.5))
    body = "".join(out)
    if pose == "death":
        steps = [(0, 1.0), (30, 1.0), (90, 1.0), (160, 1.0), (180, 1.0), (180, 0.7), (180, 0.4), (180, 0.15)]
        ang, alpha = steps[f]
        body = group(body, transform="rotate(%s 64 62)" % svg.f2(ang), opacity=alpha)
    return body


@painter("enemy")
def paint_enemy(p, f):
    fam, pose = p.family, p.pose
    if fam == "gato01":
        return draw_cat(pose, f, p.frames)
    body_t, head, hand, back = FAMILY[fam]
    if pose == "death":
        base = enemy_pose(fam, "normal", 0, 4)
        base.face = "hurt"
        return death_wrap(body_t.draw(base, head_fn=head, hand_fn=hand, back_fn=back), f, p.frames)
    return body_t.draw(enemy_pose(fam, pose, f, p.frames), head_fn=head, hand_fn=hand, back_fn=back)


def kunai_shape(x, y):
    return [rect(x - 10, y - 2, 10, 4, "#5d4037", r=1, sw=1.5),
            circle(x - 12, y, 3, None, sw=1.5),
            poly([(x, y - 4), (x + 18, y), (x, y + 4)], "#cfd8dc", sw=1.5)]


@painter("kunai")
def paint_kunai(p, f):
    return "".join(kunai_shape(20, 6))


@painter("enemy_face")
def paint_enemy_face(p, f):
    body_t, head, hand, back = FAMILY.get(p.family, (None, None, None, None))
    bg = {"zombie01": "#c5e1a5", "gato01": "#e1bee7", "explorador01": "#ffe0b2", "ninja01": "#ffcdd2"}[p.family]
    # The face is cut to the round plate, so no body or headband tail ends in a straight cut
    # at the picture's edge; the plate's outline is drawn over the cut.
    clip = "face_" + p.family
    out = ['<defs><clipPath id="%s"><circle cx="45" cy="45" r="42"/></clipPath></defs>' % clip,
           circle(45, 45, 42, bg, stroke=None)]
    if p.family == "gato01":
        face = group(draw_cat("normal", 0, 4), transform="translate(45 50) scale(1.6) translate(-100 -42)")
    else:
        face = group(head((0, 0), Pose()), transform="translate(42 50) scale(1.6)")
    out.append('<g clip-path="url(#%s)">%s</g>' % (clip, face))
    out.append(circle(45, 45, 42, None, sw=3))
    return "".join(out)


# ------------------------------------------------------------------ cones

CONE_WHITE, CONE_SHADE, CONE_STRIPE = "#ffffff", "#d9d9d9", "#8f8f8f"
CONE_ORANGE = "#ff7a1a"


def cone_body(cx, bottom, w, h, body=CONE_WHITE, shade_col=CONE_SHADE, stripe=CONE_STRIPE,
              base="#4a4a4a", squash=1.0, lean=0.0):
    """A traffic cone standing on `bottom`: square foot, tapered body, two bands."""
    h = h * squash
    w = w / math.sqrt(squash)
    top = bottom - h
    foot_h = h * 0.14
    bw, tw = w * 0.42, w * 0.1
    out = [rect(cx - w / 2, bottom - foot_h, w, foot_h, base, r=3)]
    b = bottom - foot_h
    pts = [(cx - bw, b), (cx + bw, b), (cx + tw + lean, top + 3), (cx - tw + lean, top + 3)]
    out.append(poly(pts, body))
    out.append(poly([(cx + bw * 0.35, b), (cx + bw, b), (cx + tw + lean, top + 3), (cx + lean + tw * 0.3, top + 3)],
                    shade_col, stroke=None))
    for t0, t1 in ((0.1, 0.22), (0.68, 0.78)):
        def edge(t, side):
            x0 = cx + side * bw
            x1 = cx + lean + side * tw
            return (x0 + (x1 - x0) * t, b + (top + 3 - b) * t)
        out.append(poly([edge(t0, -1), edge(t0, 1), edge(t1, 1), edge(t1, -1)], stripe, sw=2))
    out.append(ellipse(cx + lean, top + 3, tw + 1.5, 3, body, sw=2))
    return "".join(out)


def cone_anim(f):
    """Hop of a cone over four frames: (squash, lift)."""
    return [(1.0, 0), (0.9, 0), (1.06, 5), (1.0, 2)][f % 4]


def cone_eyes(cx, y, scale=1.0, look=0.0, blink=False):
    out = []
    for dx in (-7, 7):
        ex = cx + dx * scale
        if blink:
            out.append(svg.polyline([(ex - 4 * scale, y), (ex + 4 * scale, y)], sw=2.5 * scale))
        else:
            out.append(ellipse(ex, y, 5 * scale, 6.5 * scale, "#ffffff", sw=2 * scale))
            out.append(circle(ex + look * scale, y + 1 * scale, 2.6 * scale, INK, stroke=None))
            out.append(circle(ex + look * scale + 1 * scale, y - 0.5 * scale, 0.9 * scale, "#ffffff", stroke=None))
    return "".join(out)


@painter("cone")
def paint_cone(p, f):
    sq, lift = cone_anim(f)
    return cone_body(32, 79 - lift, 60, 72, squash=sq)


@painter("cone_eyes")
def paint_cone_eyes(p, f):
    sq, lift = cone_anim(f)
    h = 72 * sq
    y = 79 - lift - h * 0.5
    return cone_eyes(32, y, 1.3, look=[0, 1, 0, -1][f], blink=(f == 1))


@painter("cone_icon")
def paint_cone_icon(p, f):
    return cone_body(24, 59, 44, 56, body=CONE_ORANGE, shade_col=shade(CONE_ORANGE, 0.8),
                     stripe="#ffffff") + cone_eyes(24, 32, 0.8)


@painter("cone_statue")
def paint_cone_statue(p, f):
    gold = "#f2c14e"
    out = [rect(20, 200, 120, 38, "#9e9e9e", r=4), rect(10, 226, 140, 12, "#757575", r=3),
           rect(34, 190, 92, 14, "#bdbdbd", r=3),
           cone_body(80, 192, 110, 170, body=gold, shade_col=shade(gold, 0.78), stripe="#fff3c4", base="#b8860b"),
           cone_eyes(80, 110, 1.6)]
    out.append(svg.text(80, 213, "CONO", 16, fill="#424242"))  # on the pedestal's face above its base
    return "".join(out)


@painter("cone_flying")
def paint_cone_flying(p, f):
    flap = [0, 14, 24, 10][f]
    wing = "#e3f2fd"
    out = [ellipse(22, 52 - flap * 0.5, 22, 10, wing, rot=-20 - flap),
           ellipse(74, 52 - flap * 0.5, 22, 10, wing, rot=20 + flap),
           cone_body(48, 104, 60, 84, body=CONE_ORANGE, shade_col=shade(CONE_ORANGE, 0.8), stripe="#ffffff"),
           cone_eyes(48, 62, 1.0, look=1),
           path("M 42 76 q 6 6 12 0", None, sw=2)]
    out.append(svg.polyline([(30, 112), (34, 118)], stroke="#ffffff", sw=3, opacity=0.6))
    out.append(svg.polyline([(66, 112), (62, 118)], stroke="#ffffff", sw=3, opacity=0.6))
    return "".join(out)


# ------------------------------------------------------------------ faces (200 x 200)

def talk(f):
    return [0, 1, 2, 1][f % 4]


@painter("cone_face")
def paint_cone_face(p, f):
    # a close-up cone, white-faced so the game's tint colours it
    s = p.w / 200.0
    body = cone_body(100, 196, 170, 190, squash=1.0)
    return group(body, transform="scale(%s)" % svg.f2(s)) if s != 1 else body


@painter("cone_face_eyes")
def paint_cone_face_eyes(p, f):
    m = talk(f)
    out = [cone_eyes(100, 92, 3.0, look=[0, 1, 0, -1][f], blink=(f == 2))]
    out.append(ellipse(100, 128, 14, 4 + 5 * m, "#7a1f2b", sw=3))
    if m:
        out.append(ellipse(100, 132 + 2 * m, 7, 2 + m, "#ff8fa8", stroke=None))
    return "".join(out)


@painter("hero_face")
def paint_hero_face(p, f):
    """The heroine's portrait: head and shoulders, blinking and talking."""
    s = p.w / 200.0
    m = talk(f)
    out = []
    # shoulders and top
    out.append(path("M 30 200 Q 36 150 100 146 Q 164 150 170 200 Z", HERO.top))
    out.append(path("M 100 146 Q 164 150 170 200 L 128 200 Q 124 160 100 156 Z", shade(HERO.top, 0.82), stroke=None))
    out.append(rect(86, 128, 28, 26, HERO.skin, r=8))
    # ponytail
    out.append(limb([(56, 70), (30, 92), (26, 130)], HERO.hair, 22))
    out.append(circle(26, 136, 13, HERO.hair))
    out.append(ellipse(100, 88, 52, 56, HERO.skin))
    out.append(ellipse(132, 104, 12, 8, "#ff8fa8", stroke=None, opacity=0.7))
    out.append(ellipse(68, 104, 12, 8, "#ff8fa8", stroke=None, opacity=0.7))
    # hair
    out.append(path("M 46 96 Q 40 30 100 28 Q 160 30 154 92 Q 146 58 120 52 Q 112 66 92 64 Q 70 66 58 60 Q 50 76 46 96 Z",
                    HERO.hair))
    out.append(path("M 52 60 Q 100 16 150 56", None, stroke="#ffd23f", sw=8))
    # eyes
    for ex in (80, 120):
        if f == 2:
            out.append(path("M %d 88 q 9 6 18 0" % (ex - 9), None, sw=3.5))
        else:
            out.append(ellipse(ex, 88, 9, 12, "#ffffff", sw=2.5))
            out.append(ellipse(ex + 1, 90, 5.5, 8, HERO_EYE, stroke=None))
            out.append(circle(ex + 3, 86, 2.2, "#ffffff", stroke=None))
            out.append(path("M %d 74 q 9 -5 18 0" % (ex - 9), None, sw=3))
    # mouth
    if m:
        out.append(ellipse(100, 118, 10, 3 + 4 * m, "#a52a3a", sw=2.5))
        out.append(ellipse(100, 121 + m, 6, 1.5 + m, "#ff8fa8", stroke=None))
    else:
        out.append(path("M 88 116 Q 100 126 112 116", None, sw=3))
    out.append(circle(146, 112, 5, "#ffd23f", sw=2))
    body = "".join(out)
    ring = p.get("ring")
    if ring:
        # Framed by a ring: the bust ends on the ring's inner edge, about the frame's centre.
        clip = "bust%d" % f
        body = ('<clipPath id="%s"><circle cx="100" cy="100" r="%s"/></clipPath><g clip-path="url(#%s)">%s</g>'
                % (clip, svg.f2(ring / s), clip, body))
    return group(body, transform="scale(%s)" % svg.f2(s)) if s != 1 else body


@painter("hero_portrait")
def paint_hero_portrait(p, f):
    """The full-figure character card of the profile page, 300 x 480."""
    p2 = TAU * f / p.frames
    b = math.sin(p2)
    pose = Pose(lean=1 + b, legs=((5, 4), (-5, 2)), arms=((20 + 6 * b, 40), (-15, 30)),
                tilt=2 * b, extra={"hair": 3 * b, "gun": True}, face="blink" if f == 5 else "calm")
    fig = HERO.draw(pose, head_fn=hero_head, hand_fn=paint_gun)
    out = [ellipse(150, 446, 90, 14, "#000000", stroke=None, opacity=0.2),
           group(fig, transform="translate(150 448) scale(3.4) translate(-48 -127)")]
    return "".join(out)
