"""Writes the battle interface's plain message icons and team flags (content/ui/hud/*.png).

Own art: flat discs, rings, bars and crosses in the team colours, drawn pixel by pixel so that the
files are reproducible. Run from the repository root: python3 tools/ui_art/make_battle_hud_art.py
"""
import math
import pathlib
import struct
import zlib

OUT = pathlib.Path("content/ui/hud")
SIZE = 64


def png(path, pixels, size=SIZE):
    rows = b"".join(b"\x00" + bytes(c for px in pixels[y * size:(y + 1) * size] for c in px)
                    for y in range(size))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    path.write_bytes(data)


def draw(shape, colour, size=SIZE):
    out = []
    for y in range(size):
        for x in range(size):
            u, v = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
            out.append(colour + (255,) if shape(u, v) else (0, 0, 0, 0))
    return out


disc = lambda u, v: u * u + v * v <= 0.8
ring = lambda u, v: 0.45 <= u * u + v * v <= 0.8
cross = lambda u, v: abs(u - v) < 0.25 or abs(u + v) < 0.25
bar = lambda u, v: abs(v) < 0.3 and abs(u) < 0.85
star = lambda u, v: math.hypot(u, v) <= 0.45 + 0.35 * abs(math.cos(2.5 * math.atan2(v, u)))
flag = lambda u, v: (-0.7 <= u <= -0.55 and abs(v) <= 0.85) or (-0.55 <= u <= 0.7 and 0.1 <= v <= 0.85)
arrow = lambda u, v: (abs(v) < 0.2 and -0.8 < u < 0.2) or (u >= 0.2 and abs(v) < 0.8 - (u - 0.2) * 1.3)

ROLES = {10: (110, 190, 80), 20: (120, 180, 240), 30: (250, 140, 60), 40: (250, 210, 70)}
ICONS = {
    "icon_prop": (star, (170, 90, 230)),
    "icon_break": (cross, (220, 70, 70)),
    "effect_attack": (ring, (230, 80, 60)),
    "effect_prop": (disc, (170, 90, 230)),
    "effect_break": (bar, (220, 70, 70)),
    "effect_dead": (cross, (70, 70, 70)),
    "effect_drop": (arrow, (60, 110, 220)),
    "effect_goal": (flag, (60, 180, 90)),
    "Icon_Result_finishing_line": (bar, (40, 40, 40)),
    "icon_flag1": (flag, (60, 180, 90)),
    "icon_flag2": (flag, (150, 150, 150)),
}


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for role, colour in ROLES.items():
        png(OUT / f"icon_attack{role}.png", draw(arrow, colour))
    for points in (1, 2, 3, 5):
        png(OUT / f"effect_score{points}.png", draw(star, (250, 200, 40 * points)))
    for name, (shape, colour) in ICONS.items():
        png(OUT / f"{name}.png", draw(shape, colour))


if __name__ == "__main__":
    main()
