"""Writes the small battle assets that phones ask for by name and lists each in content/catalog.json:

- the own character's team marker "MainArrow" (a camera-facing arrow over its head);
- the effect templates of item hits ("ThunderHitFloor", "BombExplodeEffect", "DashBump") and the
  hidden look of a character ("HideMaterial");
- the skill icons of the jump and attack buttons and the neutral attack icon of the feed (role 0, the
  tutorial's guides);
- the clock's warning font materials "TeamFontMaterial_yellowteam" and "TeamFontMaterial_wornning";
- the sound clips played by name: the characters' attack, jump, shout and end sounds per kind, the ice
  block's burst and the thunder cloud's storm.

Plain shapes and colours. Run from the repository root: python3 tools/ui_art/make_battle_assets.py
"""
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from make_battle_hud_art import arrow, draw, png, star  # noqa: E402

CONTENT = pathlib.Path("content")
CATALOG = CONTENT / "catalog.json"
# The role table's kinds (EquipmentPreName): their sounds are "<sound>_<kind>".
KINDS = ("dinosaur", "cloud", "fish", "duckling")


def write_json(relative, value):
    path = CONTENT / relative
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(value, indent=1) + "\n")
    return relative


def effect(name, duration):
    # A burst of particles that ends itself.
    return {"root": {"id": 1, "name": name, "components": [
        {"type": "ParticleSystem", "id": 2},
        {"type": "ParticleSystemRenderer", "id": 3},
        {"type": "EffectAutoDestroy", "id": 4, "fields": {"duration": duration}}]}}


def main_arrow():
    # Over the own character for its life: faces the camera, in the marker's yellow.
    return {"root": {"id": 1, "name": "MainArrow", "components": [
        {"type": "SpriteRenderer", "id": 2, "fields": {"color": [1.0, 0.85, 0.2, 1.0], "size": [0.6, 0.6],
                                                        "sortingOrder": 5}},
        {"type": "ObjectLookAtCamera", "id": 3}]}}


def font_material(name, face, outline):
    return {"name": name, "faceColor": face, "outlineColor": outline, "outlineWidth": 0.2}


def main():
    written = {}
    written["MainArrow"] = write_json("templates/MainArrow.json", main_arrow())
    for name, duration in (("ThunderHitFloor", 1.0), ("BombExplodeEffect", 1.5), ("DashBump", 0.6)):
        written[name] = write_json(f"effects/{name}.json", effect(name, duration))
    written["HideMaterial"] = write_json("effects/HideMaterial.json", {
        "name": "HideMaterial", "shader": "Standard", "colors": [{"name": "_Color", "value": [1, 1, 1, 0.25]}]})

    hud = CONTENT / "ui" / "hud"
    for name, shape, colour in (("icon_skill_jump", arrow, (250, 230, 120)), ("icon_skill_attack", star, (250, 150, 90)),
                                ("icon_attack0", arrow, (200, 200, 200))):
        png(hud / f"{name}.png", draw(shape, colour))
        written[name] = f"ui/hud/{name}.png"
    written["TeamFontMaterial_yellowteam"] = write_json(
        "ui/hud/TeamFontMaterial_yellowteam.json",
        font_material("TeamFontMaterial_yellowteam", [1.0, 0.85, 0.2, 1.0], [0.45, 0.25, 0.0, 1.0]))
    written["TeamFontMaterial_wornning"] = write_json(
        "ui/hud/TeamFontMaterial_wornning.json",
        font_material("TeamFontMaterial_wornning", [1.0, 0.25, 0.2, 1.0], [0.35, 0.0, 0.0, 1.0]))

    sounds = {"IceCycle_Explode": 0.8, "Thunderstorm": 1.5}
    for kind in KINDS:
        for sound, length in (("Attack", 0.4), ("Jump", 0.3), ("Jump_Shout", 0.5), ("Death", 1.0)):
            sounds[f"{sound}_{kind}"] = length
    for name, length in sounds.items():
        written[name] = write_json(f"audio/{name.lower()}.json", {"name": name, "length": length})

    catalog = json.loads(CATALOG.read_text())
    for name, path in written.items():
        catalog["addresses"].setdefault(name, path)
    CATALOG.write_text(json.dumps(catalog, indent=2, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
