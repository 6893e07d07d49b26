#!/usr/bin/python3
"""Reference values of the simple tweens' easing functions, written from their formulas in double
precision. Prints one line per case: type index, start, end, t, value."""
import math
import struct


def clamp01(v):
    return min(max(v, 0.0), 1.0)


def out_bounce(s, e, t):
    c = e - s
    if t < 0.3636364:
        b = 7.5625 * t * t
    elif t < 0.7272727:
        b = 7.5625 * (t - 0.5454546) ** 2 + 0.75
    elif t < 0.9090909:
        b = 7.5625 * (t - 0.8181818) ** 2 + 0.9375
    else:
        b = 7.5625 * (t - 0.9545454) ** 2 + 0.984375
    return c * b + s


def in_bounce(s, e, t):
    c = e - s
    return c - out_bounce(0, c, 1 - t) + s


def in_out(s, e, t, inner, outer):
    c = e - s
    u = 2 * t
    return inner(c, u, s) if u < 1 else outer(c, u, s)


def elastic_in(s, e, t):
    c = e - s
    if t == 0:
        return s
    if t == 1:
        return e
    return -c * 2 ** (10 * (t - 1)) * math.sin((t - 1 - 0.075) * 6.283185 / 0.3) + s


def elastic_out(s, e, t):
    c = e - s
    if t == 0:
        return s
    if t == 1:
        return e
    return c * 2 ** (-10 * t) * math.sin((t - 0.075) * 6.283185 / 0.3) + c + s


def elastic_in_out(s, e, t):
    c = e - s
    if t == 0:
        return s
    if 2 * t == 2:
        return e
    u = 2 * t - 1
    if 2 * t < 1:
        return -c / 2 * 2 ** (10 * u) * math.sin((u - 0.075) * 6.283185 / 0.3) + s
    return c / 2 * 2 ** (-10 * u) * math.sin((u - 0.075) * 6.283185 / 0.3) + c + s


def spring(s, e, t):
    c = e - s
    v = clamp01(t)
    return c * (v + math.sin(3.141593 * v * (0.2 + 2.5 * v ** 3)) * (1 - v) ** 2.2) * (1 + 1.2 * (1 - v)) + s


F = [
    lambda s, e, t: (e - s) * t * t + s,
    lambda s, e, t: -(e - s) * t * (t - 2) + s,
    lambda s, e, t: in_out(s, e, t, lambda c, u, s: c / 2 * u * u + s,
                           lambda c, u, s: -c / 2 * ((u - 1) * (u - 3) - 1) + s),
    lambda s, e, t: (e - s) * t ** 3 + s,
    lambda s, e, t: (e - s) * ((t - 1) ** 3 + 1) + s,
    lambda s, e, t: in_out(s, e, t, lambda c, u, s: c / 2 * u ** 3 + s,
                           lambda c, u, s: c / 2 * ((u - 2) ** 3 + 2) + s),
    lambda s, e, t: (e - s) * t ** 4 + s,
    lambda s, e, t: -(e - s) * ((t - 1) ** 4 - 1) + s,
    lambda s, e, t: in_out(s, e, t, lambda c, u, s: c / 2 * u ** 4 + s,
                           lambda c, u, s: -c / 2 * ((u - 2) ** 4 - 2) + s),
    lambda s, e, t: (e - s) * t ** 5 + s,
    lambda s, e, t: (e - s) * ((t - 1) ** 5 + 1) + s,
    lambda s, e, t: in_out(s, e, t, lambda c, u, s: c / 2 * u ** 5 + s,
                           lambda c, u, s: c / 2 * ((u - 2) ** 5 + 2) + s),
    lambda s, e, t: -(e - s) * math.cos(t * 1.570796) + (e - s) + s,
    lambda s, e, t: (e - s) * math.sin(t * 1.570796) + s,
    lambda s, e, t: -(e - s) / 2 * (math.cos(3.141593 * t) - 1) + s,
    lambda s, e, t: (e - s) * 2 ** (10 * (t - 1)) + s,
    lambda s, e, t: (e - s) * (1 - 2 ** (-10 * t)) + s,
    lambda s, e, t: in_out(s, e, t, lambda c, u, s: c / 2 * 2 ** (10 * (u - 1)) + s,
                           lambda c, u, s: c / 2 * (2 - 2 ** (-10 * (u - 1))) + s),
    lambda s, e, t: -(e - s) * (math.sqrt(1 - t * t) - 1) + s,
    lambda s, e, t: (e - s) * math.sqrt(1 - (t - 1) ** 2) + s,
    lambda s, e, t: in_out(s, e, t, lambda c, u, s: -c / 2 * (math.sqrt(1 - u * u) - 1) + s,
                           lambda c, u, s: c / 2 * (math.sqrt(1 - (u - 2) ** 2) + 1) + s),
    lambda s, e, t: s + (e - s) * clamp01(t),
    spring,
    in_bounce,
    out_bounce,
    lambda s, e, t: in_bounce(0, e - s, 2 * t) / 2 + s if t < 0.5 else out_bounce(0, e - s, 2 * t - 1) / 2 + (e - s) / 2 + s,
    lambda s, e, t: (e - s) * t * t * (2.70158 * t - 1.70158) + s,
    lambda s, e, t: (e - s) * ((t - 1) ** 2 * (2.70158 * (t - 1) + 1.70158) + 1) + s,
    lambda s, e, t: in_out(s, e, t, lambda c, u, s: c / 2 * u * u * (3.5949094 * u - 2.5949094) + s,
                           lambda c, u, s: c / 2 * ((u - 2) ** 2 * (3.5949094 * (u - 2) + 2.5949094) + 2) + s),
    elastic_in,
    elastic_out,
    elastic_in_out,
]

for index, f in enumerate(F):
    for s, e in ((0.0, 1.0), (2.0, -3.0)):
        for t in (0.1, 0.25, 0.4, 0.55, 0.7, 0.85, 0.95):
            # The value as the single-precision argument the functions receive.
            t = struct.unpack("f", struct.pack("f", t))[0]
            print(index, s, e, repr(t), repr(f(s, e, t)))
