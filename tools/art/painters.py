"""The painter registry: each painter draws one frame of a picture family.

The families register themselves here when imported; families.py imports them all.
"""
import svg

PAINTERS = {}


def painter(name):
    def reg(fn):
        PAINTERS[name] = fn
        return fn
    return reg


def placeholder(p, f):
    return (svg.rect(1, 1, p.w - 2, p.h - 2, "#ff00ff", r=6, sw=2) +
            svg.text(p.w / 2, p.h / 2, p.name[4:], min(p.h / 3, p.w / 8), fill="#ffffff"))

