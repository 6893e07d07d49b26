"""Writes the phone's result screens: the two panels (content/templates/hud/) and the results scenes of
the relax and elimination battles (content/scenes/; the team battle's is TeamResults). The panels lie
above the battle screen and the tutorial's presenter.

- "hud/LevelResultPanel": after a level, its round, the own place ("3" "rd", "/20" or a team's points)
  and what became of the player (Qualified, Eliminated, Out, Winner, Lost); it grows and fades in.
- "hud/GameOverStandings": after the battle, the same for the whole battle and the first eight rows of
  the standings, the own row marked; it slides up and fades in.
- "RelaxResults": the solo stage (win or lose platform, fireworks).
- "EliminationResults": twelve seats with name plates and a camera each, an overview camera and
  fireworks, and the solo stage of the final.

Plain shapes and colours for the 1920 x 1080 screen; the stages stand above the levels' box.
Run from the repository root: python3 tools/ui_art/make_result_screens.py
"""
import itertools
import json
import pathlib

CONTENT = pathlib.Path("content")
BL = [0, 0]
CENTRE = [0.5, 0.5]
EASE_OUT = 2
# Where the stages stand: above every level.
STAGE_AT = [0, 500, 0]


def colour(r, g, b, a=1.0):
    return [r, g, b, a]


WHITE = colour(1, 1, 1)
PANEL = colour(0.08, 0.1, 0.2, 1.0)


class Builder:
    def __init__(self):
        self.ids = itertools.count(1)

    def obj(self, name, pos, size, components=(), children=(), active=True, anchor=BL):
        o = {"id": next(self.ids), "name": name, "components": [], "children": list(children)}
        if not active:
            o["active"] = False
        o["components"].append({"type": "RectTransform", "id": next(self.ids),
                                "fields": {"anchorMin": list(anchor), "anchorMax": list(anchor),
                                           "anchoredPosition": list(pos), "sizeDelta": list(size)}})
        for entry in components:
            type_, fields = entry[0], entry[1]
            c = {"type": type_, "id": next(self.ids)}
            if fields:
                c["fields"] = fields
            if len(entry) > 2 and entry[2] is False:
                c["enabled"] = False
            o["components"].append(c)
        return o

    def node(self, name, components=(), children=(), position=None):
        # A scene object without a rectangle.
        o = {"id": next(self.ids), "name": name, "components": [], "children": list(children)}
        for type_, fields in components:
            c = {"type": type_, "id": next(self.ids)}
            if fields:
                c["fields"] = fields
            o["components"].append(c)
        if position is not None:
            o["transform"] = {"position": list(position)}
        return o


def comp(o, type_):
    return next(c["id"] for c in o["components"] if c["type"] == type_)


def ref(i):
    return {"ref": i}


def label(b, name, pos, size, value="", font=32, col=WHITE, active=True, alignment=4):
    return b.obj(name, pos, size, [("Text", {"text": value, "fontSize": font, "color": col, "alignment": alignment,
                                            "raycastTarget": False})], active=active)


def outcomes(b, pos, font, alignment=4):
    # One shown at a time.
    words = (("Qualified", "Qualified!", colour(0.4, 1, 0.5)), ("Eliminated", "Eliminated", colour(1, 0.35, 0.3)),
             ("Out", "Out", colour(0.7, 0.7, 0.7)), ("Winner", "Winner!", colour(1, 0.85, 0.2)),
             ("Lost", "Lost", colour(0.7, 0.7, 0.7)))
    return {key: label(b, key, pos, [420, 70], text, font, col, active=False, alignment=alignment)
            for key, text, col in words}


def show_tweens(hidden_pos=None, shown_pos=None):
    # Played from the start each time the panel shows: it grows (or slides) in and fades in.
    tweens = [("UITweenAlpha", {"From": 0, "To": 1, "Duration": 0.3, "IgnoreTimeScale": True}, False)]
    if hidden_pos is None:
        tweens.append(("TweenScale", {"From": [0.6, 0.6, 1], "To": [1, 1, 1], "Duration": 0.3, "method": EASE_OUT,
                                      "IgnoreTimeScale": True}, False))
    else:
        tweens.append(("UITweenAnchorPosition", {"From": hidden_pos + [0], "To": shown_pos + [0], "Duration": 0.4,
                                                 "method": EASE_OUT, "IgnoreTimeScale": True}, False))
    return [("CanvasGroup", {}), ("PanelTweenContainer", None)] + tweens


def panel_fields(panel, level, rank, suffix, detail, words, rows=()):
    fields = {"Panel": ref(panel["id"]), "Level": ref(comp(level, "Text")), "Rank": ref(comp(rank, "Text")),
              "RankSuffix": ref(comp(suffix, "Text")), "Detail": ref(comp(detail, "Text"))}
    for key, o in words.items():
        fields[key] = ref(o["id"])
    if rows:
        fields["Rows"] = [ref(comp(r, "ResultRow")) for r in rows]
    return fields


def level_panel():
    b = Builder()
    title = label(b, "Title", [320, 320], [600, 60], "Level over", 40)
    round_word = label(b, "RoundLabel", [270, 262], [160, 40], "Round", 28, colour(1, 1, 1, 0.7), alignment=5)
    level = label(b, "Level", [388, 262], [60, 40], "1", 28, colour(1, 1, 1, 0.7), alignment=3)
    rank_word = label(b, "RankLabel", [120, 170], [160, 50], "Rank", 32, alignment=5)
    # The place ends where its suffix begins, whatever its digits.
    rank = label(b, "Rank", [290, 170], [160, 140], "-", 120, colour(1, 0.85, 0.2), alignment=5)
    suffix = label(b, "RankSuffix", [412, 195], [80, 60], "", 44, colour(1, 0.85, 0.2), alignment=3)
    detail = label(b, "Detail", [520, 165], [200, 60], "", 36, colour(1, 1, 1, 0.8), alignment=3)
    words = outcomes(b, [320, 60], 52)
    panel = b.obj("Panel", [960, 620], [640, 360], [("Image", {"color": PANEL, "raycastTarget": False})] + show_tweens(),
                  children=[title, round_word, level, rank_word, rank, suffix, detail] + list(words.values()))
    root = b.obj("LevelResultPanel", [0, 0], [1920, 1080], [("Canvas", {"sortingOrder": 32}), ("ResultPanel", None)],
                 anchor=CENTRE, children=[panel])
    next(c for c in root["components"] if c["type"] == "ResultPanel")["fields"] = panel_fields(
        panel, level, rank, suffix, detail, words)
    return {"root": root}


def standings_panel():
    b = Builder()
    title = label(b, "Title", [380, 760], [700, 60], "Final standings", 44)
    rows = []
    for i in range(8):
        y = 600 - 62 * i
        mine = b.obj("Mine", [0, 0], [720, 56], [("Image", {"color": colour(1, 0.85, 0.2, 0.3), "raycastTarget": False})],
                     active=False, anchor=CENTRE)
        cells = [label(b, "Rank", [60, 28], [80, 56], "", 32), label(b, "Name", [330, 28], [420, 56], "", 32,
                                                                     alignment=3),
                 label(b, "Score", [640, 28], [140, 56], "", 32, alignment=5)]
        row = b.obj(f"Row{i + 1}", [380, y], [720, 56], [("ResultRow", None)], children=[mine] + cells, active=False)
        next(c for c in row["components"] if c["type"] == "ResultRow")["fields"] = {
            "Rank": ref(comp(cells[0], "Text")), "Name": ref(comp(cells[1], "Text")),
            "Score": ref(comp(cells[2], "Text")), "Mine": ref(mine["id"])}
        rows.append(row)
    you = label(b, "You", [90, 690], [120, 60], "You", 34, alignment=5)
    rank = label(b, "Rank", [210, 690], [100, 80], "-", 60, colour(1, 0.85, 0.2), alignment=5)
    suffix = label(b, "RankSuffix", [292, 700], [60, 50], "", 30, colour(1, 0.85, 0.2), alignment=3)
    detail = label(b, "Detail", [430, 690], [220, 60], "", 30, colour(1, 1, 1, 0.8), alignment=3)
    words = outcomes(b, [520, 690], 40, alignment=5)
    level = label(b, "Level", [700, 760], [60, 40], "", 24, colour(1, 1, 1, 0.5), active=False)
    panel = b.obj("Panel", [960, 540], [760, 820],
                  [("Image", {"color": PANEL, "raycastTarget": False})] + show_tweens([960, -420], [960, 540]),
                  children=[title, you, rank, suffix, detail, level] + list(words.values()) + rows)
    root = b.obj("GameOverStandings", [0, 0], [1920, 1080], [("Canvas", {"sortingOrder": 33}), ("ResultPanel", None)],
                 anchor=CENTRE, children=[panel])
    next(c for c in root["components"] if c["type"] == "ResultPanel")["fields"] = panel_fields(
        panel, level, rank, suffix, detail, words, rows)
    return {"root": root}


def alone_stage(b):
    # The solo stage of EliminationAdapter: a win and a lose platform and fireworks (no team stage).
    point = b.node("AloneRolePoint")
    lose = b.node("AloneLosePlatform", position=[0, -1, 0])
    win = b.node("AloneWinPlatform", position=[0, 1, 0])
    fireworks = b.node("AloneFireworkGroup", position=[0, 6, 0])
    stage = b.node("AloneStage", children=[point, lose, win, fireworks])
    team = b.node("TeamStage")
    root = b.node("EliminationStage", [("EliminationAdapter", {
        "AloneStage": ref(stage["id"]), "AloneRolePoint": ref(point["id"]), "AloneLosePlatform": ref(lose["id"]),
        "AloneWinPlatform": ref(win["id"]), "AloneFireworkGroup": ref(fireworks["id"]), "TeamStage": ref(team["id"]),
        "TeamRolePoints": [], "TeamPlatforms": [], "FireWorkDelay": 0.5, "FireWorkDuration": 1.0,
        "FireWorkTimes": 3})], [stage, team], position=STAGE_AT)
    return root


def relax_results():
    b = Builder()
    return {"objects": [alone_stage(b)]}


def elimination_results():
    b = Builder()
    seats = []
    for i in range(12):
        plate = b.node("Name", [("RectTransform", {"sizeDelta": [2, 0.5]}),
                                ("Text", {"text": "", "fontSize": 24, "color": WHITE, "alignment": 4})])
        camera = b.node("SeatCamera", [("VirtualCamera", {"priority": 1})], position=[0, 1.5, -4])
        seats.append(b.node(f"Seat{i + 1}", children=[plate, camera], position=[(i % 6) * 2.0 - 5.0, 0, (i // 6) * 3.0]))
    role_point = b.node("RolePoint", children=seats)
    overview = b.node("Overview", [("VirtualCamera", {"priority": 1})], position=[0, 6, -12])
    fireworks = b.node("FireWorkGroup", position=[0, 8, 3])
    disuse = b.node("DisuseStage", [("DisuseAdapter", {
        "RolePoint": ref(role_point["id"]), "EliminationEffectTemplate": "Elimination_Effect",
        "MainVCam": None, "FireWorkGroup": ref(fireworks["id"]), "ShowOwnTime": 1.5, "fade2AllTime": 1.0,
        "delay2WeedOut": 0.5, "roleDelayDisappear": 0.4, "FireWorkDuration": 1.0, "FireWorkTimes": 2})],
        [role_point, overview, fireworks], position=STAGE_AT)
    disuse["components"][0]["fields"]["MainVCam"] = ref(comp(overview, "VirtualCamera"))
    final = alone_stage(b)
    final["transform"] = {"position": [STAGE_AT[0] + 30, STAGE_AT[1], STAGE_AT[2]]}
    return {"objects": [disuse, final]}


def elimination_effect():
    # Where a seat empties: a burst of particles that ends itself.
    return {"root": {"id": 1, "name": "Elimination_Effect", "components": [
        {"type": "ParticleSystem", "id": 2}, {"type": "ParticleSystemRenderer", "id": 3},
        {"type": "EffectAutoDestroy", "id": 4, "fields": {"duration": 1.0}}]}}


def write(relative, value):
    path = CONTENT / relative
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(value, indent=1, ensure_ascii=False) + "\n")


def main():
    write("templates/hud/LevelResultPanel.json", level_panel())
    write("templates/hud/GameOverStandings.json", standings_panel())
    write("effects/Elimination_Effect.json", elimination_effect())
    write("scenes/RelaxResults.json", relax_results())
    write("scenes/EliminationResults.json", elimination_results())
    catalog_path = CONTENT / "catalog.json"
    catalog = json.loads(catalog_path.read_text())
    for name, path in (("hud/LevelResultPanel", "templates/hud/LevelResultPanel.json"),
                       ("hud/GameOverStandings", "templates/hud/GameOverStandings.json"),
                       ("Elimination_Effect", "effects/Elimination_Effect.json")):
        catalog["addresses"].setdefault(name, path)
    catalog_path.write_text(json.dumps(catalog, indent=2, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
