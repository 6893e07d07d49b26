"""Writes the objective widgets of the battle screen, one template per level kind, and the item battle's
pick-up tip (content/templates/hud/), registers their addresses in content/catalog.json and names each
level row's widget in content/tables/relaxlevels.json and competitionlevels.json.

Laid out for the 1920 x 1080 screen: each widget is a full-screen root (so the interface's transform
places it) with its panel under the clock; the root's scale tween shows and hides it.
Run from the repository root: python3 tools/ui_art/make_level_target_templates.py
"""
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_battle_hud_templates import Builder, comp, ref  # noqa: E402

OUT = pathlib.Path("content/templates/hud")
CATALOG = pathlib.Path("content/catalog.json")
TABLES = pathlib.Path("content/tables")
WHITE = (1, 1, 1, 1)
PANEL = (0.08, 0.1, 0.2, 0.6)
CENTRE = (0.5, 0.5)

# Level id -> widget kind, by the flow each level's scene runs; a level without a kind of its own keeps
# the race banner.
KINDS = {1: "Goal", 2: "Goal", 4: "Ball", 5: "Hunt", 8: "Survive", 9: "Survive", 11: "TeamScore",
         19: "Survive", 21: "TeamScore", 23: "TeamScore", 24: "Survive", 25: "TeamScore", 26: "Fly",
         27: "Goal", 31: "Fly", 32: "TrafficLight", 33: "Snow", 34: "Hunt", 37: "TeamScore", 38: "Hunt"}
FALLBACK = "LevelTarget_Race"
# Below the clock and its second line.
PANEL_Y = 820


def text(b, name, pos, size, value="", font=30, colour=WHITE, alignment=4):
    return b.obj(name, list(CENTRE), pos, size,
                 [("Text", {"text": value, "fontSize": font, "color": list(colour), "alignment": alignment,
                            "raycastTarget": False})])


def image(b, name, pos, size, colour=WHITE, sprite="", active=True):
    fields = {"color": list(colour), "raycastTarget": False}
    if sprite:
        fields["sprite"] = sprite
    return b.obj(name, list(CENTRE), pos, size, [("Image", fields)], active=active)


def widget(b, kind, panel_children, fields, panel_size=(420, 80), extra=()):
    panel = b.obj("bg", [0, 0], [960, PANEL_Y], list(panel_size),
                  [("Image", {"color": list(PANEL), "raycastTarget": False})] + list(extra), panel_children)
    # Centred on the interface's own full-screen rect, so its panel lands where it is laid out.
    root = b.obj(f"LevelTarget_{kind}", list(CENTRE), [0, 0], [1920, 1080],
                 [(f"LevelTarget{kind}", fields)], [panel])
    # The toolkit's scale tween (method 2 eases out), played in at game start and out at level over.
    root["components"].append({"type": "TweenScale", "id": next(b.ids), "enabled": False, "fields": {
        "From": [0, 0, 1], "To": [1, 1, 1], "Duration": 0.3, "method": 2, "IgnoreTimeScale": True}})
    return root, panel


def counter(kind, title, count_field, quota_field, anim_field):
    # Title, count and "/N" with the heartbeat clip player on the panel.
    b = Builder()
    label = text(b, "Title", [-90, 0], [220, 60], title, 28, alignment=5)
    count = text(b, "Count", [60, 0], [80, 60], "0", 40)
    quota = text(b, "Quota", [130, 0], [80, 60], "/0", 32)
    root, panel = widget(b, kind, [label, count, quota], {}, extra=[("ClipAnimation", {})])
    root["components"][1]["fields"] = {count_field: ref(comp(count, "Text")), quota_field: ref(comp(quota, "Text")),
                                       anim_field: ref(comp(panel, "ClipAnimation"))}
    return root


def ball():
    b = Builder()
    red = text(b, "Group0Score", [-120, 0], [80, 60], "0", 40, (1, 0.45, 0.45, 1))
    blue = text(b, "Group1Score", [120, 0], [80, 60], "0", 40, (0.45, 0.7, 1, 1))
    clock = text(b, "GameTime", [0, 0], [120, 60], "00:00", 32)
    adds = [b.obj(f"Group{k}Add", list(CENTRE), [x, 60], [80, 40],
                  [("Text", {"text": "", "fontSize": 26, "color": list(WHITE), "alignment": 4,
                             "raycastTarget": False}), ("Animator", {})]) for k, x in ((0, -120), (1, 120))]
    root, _ = widget(b, "Ball", [red, clock, blue] + adds, {})
    root["components"][1]["fields"] = {
        "group0Score": ref(comp(red, "Text")), "group1Score": ref(comp(blue, "Text")),
        "gameTime": ref(comp(clock, "Text")), "group0AddPointText": ref(comp(adds[0], "Text")),
        "group1AddPointText": ref(comp(adds[1], "Text")), "group0AddPointAnimator": ref(comp(adds[0], "Animator")),
        "group1AddPointAnimator": ref(comp(adds[1], "Animator"))}
    return root


def snow():
    b = Builder()
    label = text(b, "Title", [-110, 0], [160, 60], "Points", 28, alignment=5)
    score = text(b, "Score", [-10, 0], [80, 60], "0", 40)
    clock = text(b, "GameTime", [120, 0], [120, 60], "00:00", 32)
    root, _ = widget(b, "Snow", [label, score, clock], {})
    root["components"][1]["fields"] = {"playerScoreText": ref(comp(score, "Text")),
                                       "gameTime": ref(comp(clock, "Text"))}
    return root


def fly():
    b = Builder()
    icon = image(b, "ItemIcon", [-60, 0], [56, 56], sprite="icon_prop")
    count = text(b, "ItemNum", [30, 0], [100, 60], "0", 40)
    root, _ = widget(b, "Fly", [icon, count], {}, panel_size=(240, 80))
    root["components"][1]["fields"] = {"ItemNumText": ref(comp(count, "Text"))}
    return root


TEAM_COLOURS = [(0.95, 0.35, 0.35, 1), (0.35, 0.6, 1, 1), (0.35, 0.85, 0.45, 1), (0.95, 0.8, 0.25, 1)]


def team_score():
    b = Builder()
    items, fields = [], {k: [] for k in ("_groupScore", "_groupAddScore", "_scoreItems", "_team1TextAnimator",
                                         "_teamAnimator", "_scoreBgItems", "_scoreBg1")}
    for k in range(4):
        pulse = image(b, "ScoreBg", [0, 0], [96, 72], TEAM_COLOURS[k][:3] + (0.35,))
        mine = image(b, "Mine", [0, -40], [80, 6], WHITE, active=False)
        score = text(b, "Score", [0, 0], [96, 60], "0", 36, TEAM_COLOURS[k])
        add = b.obj("Add", list(CENTRE), [0, 56], [96, 40],
                    [("Text", {"text": "", "fontSize": 24, "color": list(WHITE), "alignment": 4,
                               "raycastTarget": False}), ("Animator", {})])
        item = b.obj(f"Team{k}", list(CENTRE), [-165 + 110 * k, 0], [100, 76], [("Animator", {})],
                     [pulse, mine, score, add])
        items.append(item)
        fields["_groupScore"].append(ref(comp(score, "Text")))
        fields["_groupAddScore"].append(ref(comp(add, "Text")))
        fields["_scoreItems"].append(ref(item["id"]))
        fields["_team1TextAnimator"].append(ref(comp(add, "Animator")))
        fields["_teamAnimator"].append(ref(comp(item, "Animator")))
        fields["_scoreBgItems"].append(ref(pulse["id"]))
        fields["_scoreBg1"].append(ref(mine["id"]))
    fields["TeamColors"] = [list(c) for c in TEAM_COLOURS]
    root, _ = widget(b, "TeamScore", items, {}, panel_size=(460, 90))
    root["components"][1]["fields"] = fields
    return root


def traffic_light():
    b = Builder()
    lights = [image(b, name, [x, 0], [56, 56], colour, active=name == "Green")
              for name, x, colour in (("Green", -70, (0.2, 0.85, 0.3, 1)), ("Yellow", 0, (0.95, 0.8, 0.2, 1)),
                                      ("Red", 70, (0.95, 0.25, 0.25, 1)))]
    root, _ = widget(b, "TrafficLight", lights, {}, panel_size=(240, 80))
    root["components"][1]["fields"] = {"GreenImageGO": ref(lights[0]["id"]), "YellowImageGO": ref(lights[1]["id"]),
                                       "RedImageGO": ref(lights[2]["id"])}
    return root


def unltd():
    b = Builder()
    health = text(b, "Health", [0, 0], [120, 60], "", 32)
    root, _ = widget(b, "Unltd", [health], {}, panel_size=(160, 80))
    root["components"][1]["fields"] = {"PlayerHealthText": ref(comp(health, "Text"))}
    return root


def props_tips():
    # A world-space canvas over the character's head, hidden until a pick-up.
    b = Builder()
    icon = image(b, "PropIcon", [0, 0], [96, 96])
    root = {"id": next(b.ids), "name": "PropsTips", "active": False,
            "transform": {"position": [0, 2.6, 0], "scale": [0.01, 0.01, 0.01]},
            "components": [{"type": "Canvas", "id": next(b.ids), "fields": {"renderMode": 2}}], "children": [icon]}
    root["components"].append({"type": "PropsTips", "id": next(b.ids), "fields": {
        "_propIconImg": ref(comp(icon, "Image")), "PowerSprite": "effect_score1", "CDSprite": "effect_score2",
        "SpeedSprite": "effect_score3", "ShieldSprite": "effect_score5"}})
    return root


def templates():
    return {
        "LevelTarget_Goal": counter("Goal", "Qualified", "GoalNumText", "GoalNum", "GoalNumAnimation"),
        "LevelTarget_Survive": counter("Survive", "Out", "killNumText", "killNum", "SurviveNumAnimation"),
        "LevelTarget_Hunt": counter("Hunt", "Humans", "humanNum", "humanNumtext", "HumanNumAnimation"),
        "LevelTarget_Ball": ball(), "LevelTarget_Snow": snow(), "LevelTarget_Fly": fly(),
        "LevelTarget_TeamScore": team_score(), "LevelTarget_TrafficLight": traffic_light(),
        "LevelTarget_Unltd": unltd(), "PropsTips": props_tips(),
    }


def write_json(path, data, indent):
    path.write_text(json.dumps(data, ensure_ascii=False, indent=indent) + "\n")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    catalog = json.loads(CATALOG.read_text())
    for name, root in templates().items():
        write_json(OUT / f"{name}.json", {"root": root}, 1)
        catalog["addresses"][name] = f"templates/hud/{name}.json"
    write_json(CATALOG, catalog, 2)
    for table in ("relaxlevels", "competitionlevels"):
        path = TABLES / f"{table}.json"
        rows = json.loads(path.read_text())
        for row in rows:
            kind = KINDS.get(row["LevelId"])
            row["LevelTargetUI"] = f"LevelTarget_{kind}" if kind else FALLBACK
        write_json(path, rows, 2)


if __name__ == "__main__":
    main()
