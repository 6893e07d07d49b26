"""Writes the battle interface's plain message icons, team flags, item icons and the attack and jump
buttons' art per character kind (content/ui/hud/*.png), and lists each in content/catalog.json.

Own art: flat discs, rings, bars and crosses in the team colours, drawn pixel by pixel so that the
files are reproducible. Run from the repository root: python3 tools/ui_art/make_battle_hud_art.py
"""
import json
import math
import pathlib
import struct
import zlib

OUT = pathlib.Path("content/ui/hud")
CATALOG = pathlib.Path("content/catalog.json")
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
crescent = lambda u, v: u * u + v * v <= 0.8 and (u - 0.35) ** 2 + (v + 0.2) ** 2 > 0.45
diamond = lambda u, v: abs(u) + abs(v) <= 0.85
square = lambda u, v: abs(u) < 0.65 and abs(v) < 0.65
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

# The item button's icons, by the address each item's template names.
ITEMS = {
    "icon_boomerang": (crescent, (230, 150, 40)),
    "icon_bomb": (disc, (60, 60, 60)),
    "icon_unltdbomb": (disc, (200, 60, 40)),
    "icon_bananapeel": (crescent, (240, 220, 60)),
    "icon_shoe": (arrow, (90, 160, 240)),
    "icon_dash": (arrow, (240, 120, 60)),
    "icon_helicap": (ring, (120, 200, 120)),
    "icon_wind": (bar, (150, 210, 240)),
    "icon_thundercloud": (star, (120, 120, 200)),
    "icon_electric": (star, (250, 230, 60)),
    "icon_tankcannon": (square, (90, 110, 70)),
    "icon_sticky": (disc, (150, 220, 80)),
    "icon_smoke": (disc, (170, 170, 170)),
    "icon_seethrough": (ring, (90, 200, 220)),
    "icon_magnet": (crescent, (220, 60, 60)),
    "icon_invincible": (diamond, (250, 200, 40)),
    "icon_inkbottle": (square, (40, 40, 120)),
    "icon_ice": (diamond, (170, 220, 250)),
    "icon_hide": (ring, (110, 110, 110)),
    "icon_attack": (arrow, (230, 80, 60)),
}
# The attack button's normal ("btnhit_") and run ("btnskill_") art, per character kind by its button name.
KINDS = {"dinosaur": (110, 190, 80), "cloud": (120, 180, 240), "duck": (250, 210, 70), "fish": (250, 140, 60)}


def register(names):
    catalog = json.loads(CATALOG.read_text())
    for name in names:
        catalog["addresses"].setdefault(name, f"ui/hud/{name}.png")
    CATALOG.write_text(json.dumps(catalog, indent=2, ensure_ascii=False) + "\n")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for role, colour in ROLES.items():
        png(OUT / f"icon_attack{role}.png", draw(arrow, colour))
    for points in (1, 2, 3, 5):
        png(OUT / f"effect_score{points}.png", draw(star, (250, 200, 40 * points)))
    for name, (shape, colour) in ICONS.items():
        png(OUT / f"{name}.png", draw(shape, colour))
    written = []
    for name, (shape, colour) in ITEMS.items():
        png(OUT / f"{name}.png", draw(shape, colour))
        written.append(name)
    for kind, colour in KINDS.items():
        png(OUT / f"btnhit_{kind}.png", draw(disc, colour))
        png(OUT / f"btnskill_{kind}.png", draw(arrow, colour))
        written += [f"btnhit_{kind}", f"btnskill_{kind}"]
    register(written)


if __name__ == "__main__":
    main()
