"""Writes the battle interface's object templates of messages and panels (content/templates/hud/).

The message feed with four cells, a four-entry team-mate panel, the flip score board, the revive
count-down, the medal popup and the survival distance strip, laid out for the 1920 x 1080 screen.
Run from the repository root: python3 tools/ui_art/make_battle_hud_templates.py
"""
import itertools
import json
import pathlib

OUT = pathlib.Path("content/templates/hud")


class Builder:
    def __init__(self):
        self.ids = itertools.count(1)

    def obj(self, name, anchor, pos, size, components=(), children=(), active=True):
        o = {"id": next(self.ids), "name": name, "components": [], "children": list(children)}
        if not active:
            o["active"] = False
        o["components"].append({"type": "RectTransform", "id": next(self.ids),
                                "fields": {"anchorMin": anchor, "anchorMax": anchor, "anchoredPosition": pos,
                                           "sizeDelta": size}})
        for type_, fields in components:
            o["components"].append({"type": type_, "id": next(self.ids), "fields": fields})
        return o


def comp(o, type_):
    return next(c["id"] for c in o["components"] if c["type"] == type_)


def ref(i):
    return {"ref": i}


def text(b, name, pos, size, value="", font=26, colour=(0.1, 0.1, 0.1, 1), anchor=(0, 0.5)):
    return b.obj(name, list(anchor), pos, size,
                 [("Text", {"text": value, "fontSize": font, "color": list(colour), "raycastTarget": False})])


def image(b, name, pos, size, sprite="", colour=(1, 1, 1, 1), anchor=(0, 0.5), active=True):
    fields = {"color": list(colour), "raycastTarget": False}
    if sprite:
        fields["sprite"] = sprite
    return b.obj(name, list(anchor), pos, size, [("Image", fields)], active=active)


def feed():
    b = Builder()
    cells = []
    for i in range(4):
        name1, name2 = text(b, "Name1", [150, 0], [220, 56]), text(b, "Name2", [500, 0], [260, 56])
        score = text(b, "Score", [650, 0], [60, 56], font=28)
        action = image(b, "ActionIcon", [290, 0], [48, 48])
        result = image(b, "ResultIcon", [630, 0], [48, 48])
        flags = []
        for x in (20, 360):
            num = text(b, "Num", [0, 0], [28, 28], font=16, colour=(1, 1, 1, 1), anchor=(0.5, 0.5))
            badge = b.obj("Flag", [0, 0.5], [x, 0], [28, 28],
                          [("Image", {"color": [0.95, 0.55, 0.1, 1]}), ("CommonFlagCom", {"m_NumText": ref(comp(num, "Text"))})],
                          [num])
            flags.append(badge)
        cell = b.obj(f"Cell{i}", [0.5, 1], [0, -73 * (i + 1)], [680, 64],
                     [("Image", {"color": [0, 0, 0, 1], "raycastTarget": False})],
                     [name1, action, name2, result, score] + flags, active=False)
        cell["components"].append({"type": "GameUIBattleMessageCellView", "id": next(b.ids), "fields": {
            "m_BgIcon": ref(comp(cell, "Image")), "m_Name1": ref(comp(name1, "Text")),
            "m_Name2": ref(comp(name2, "Text")), "m_ScoreText": ref(comp(score, "Text")),
            "m_ActionIcon": ref(comp(action, "Image")), "m_ResultIcon": ref(comp(result, "Image")),
            "m_Flag1": ref(comp(flags[0], "CommonFlagCom")), "m_Flag2": ref(comp(flags[1], "CommonFlagCom")),
            "_hideTime": 2.0}})
        cells.append(cell)
    return b.obj("GameUIBattleMessage", [0, 1], [380, -170], [700, 300], [("GameUIBattleMessage", {"_dir": 0})], cells)


def team_panel():
    b = Builder()
    entries = []
    for i in range(4):
        mine = image(b, "BgMine", [0, 0], [280, 60], colour=(1, 0.85, 0.6, 1), anchor=(0.5, 0.5), active=False)
        flag = image(b, "Flag", [30, 0], [40, 40], sprite="icon_flag1")
        name = text(b, "Name", [150, 0], [180, 50])
        offline = image(b, "Offline", [-50, 0], [30, 30], colour=(0.3, 0.3, 0.3, 1), anchor=(1, 0.5), active=False)
        mic = image(b, "Mic", [-20, 0], [20, 30], colour=(0.1, 0.7, 0.2, 1), anchor=(1, 0.5), active=False)
        entry = b.obj(f"Entry{i}", [0.5, 1], [0, -40 - 70 * i], [280, 60],
                      [("Image", {"color": [1, 1, 1, 0.9], "raycastTarget": False})],
                      [mine, flag, name, offline, mic], active=False)
        entry["components"].append({"type": "ItemTeamList", "id": next(b.ids), "fields": {
            "_playerName": ref(comp(name, "Text")), "_icon": ref(offline["id"]), "_flagImage": ref(comp(flag, "Image")),
            "_iconMic": ref(mic["id"]), "_bgMine": ref(mine["id"])}})
        entries.append(entry)
    panel = b.obj("PlayerTeamInfo", [0, 0.5], [170, 0], [300, 300], [], entries)
    panel["components"].append({"type": "PlayerTeamInfo", "id": next(b.ids),
                                "fields": {"_items": [ref(comp(e, "ItemTeamList")) for e in entries]}})
    return panel


def score_board():
    b = Builder()
    cards, lists = [], {}
    for key, x in (("redTens", -130), ("redOnes", -70), ("blueTens", 70), ("blueOnes", 130)):
        faces = [text(b, f"Face{k}", [0, 0], [50, 70], "0", 48, (1, 1, 1, 1), (0.5, 0.5)) for k in range(2)]
        colour = [0.9, 0.3, 0.35, 1] if key.startswith("red") else [0.1, 0.6, 1, 1]
        cards.append(b.obj(key, [0.5, 0.5], [x, 0], [50, 70], [("Image", {"color": colour})], faces))
        lists[key] = [ref(comp(f, "Text")) for f in faces]
    lists["rotationTime"] = 0.5
    return b.obj("ScoreBoard", [0.5, 1], [0, -60], [320, 90], [("ScoreBoard", lists)], cards)


def revive():
    b = Builder()
    number = image(b, "Number", [0, 0], [120, 120], anchor=(0.5, 0.5))
    return b.obj("CountDownToDeathUI", [0.5, 0.5], [0, 120], [160, 160], [("CountDownToDeathUI", {
        "deathCountImage": ref(comp(number, "Image")),
        "DeathCountSprites": ["effect_score1", "effect_score2", "effect_score3"]})], [number])


def medal():
    b = Builder()
    picture = image(b, "MedalImage", [0, 30], [160, 160], anchor=(0.5, 0.5))
    words = text(b, "MedalText", [0, -80], [360, 50], font=30, anchor=(0.5, 0.5))
    popup = b.obj("MedalUI", [0.5, 0.5], [0, 0], [400, 300], [("MedalUI", {
        "MedalImage": ref(comp(picture, "Image")), "tmp": ref(comp(words, "Text")), "LevelAnimations": []}),
        ("CanvasGroup", {}), ("PanelTweenContainer", {})], [picture, words], active=False)
    # Its entrance, played for every medal; the popup stays open while the tweens run (two seconds).
    hold = {"keys": [{"time": 0, "value": 0}, {"time": 0.1, "value": 1}, {"time": 0.85, "value": 1},
                     {"time": 1, "value": 0}]}
    for type_, fields in (("TweenScale", {"From": [0.3, 0.3, 1], "To": [1, 1, 1], "Duration": 0.4, "method": 4}),
                          ("UITweenAlpha", {"From": 0, "To": 1, "Duration": 2.0, "AnimationCurve": hold})):
        popup["components"].append({"type": type_, "id": next(b.ids), "fields": fields, "enabled": False})
    return popup


def distance():
    b = Builder()
    warn = image(b, "Warning", [0, 0], [600, 40], colour=(1, 1, 1, 0), anchor=(0.5, 0.5))
    monster = image(b, "Monster", [0, 0], [30, 30], colour=(0.8, 0.1, 0.1, 1), anchor=(0, 0.5))
    me = image(b, "Me", [200, 0], [30, 30], colour=(1, 0.4, 0, 1), anchor=(0, 0.5))
    others = b.obj("Others", [0, 0.5], [0, 0], [0, 0])
    return b.obj("StageDistanceUI", [0.5, 0], [0, 80], [600, 40], [("Image", {"color": [0, 0, 0, 0.4]}),
        ("StageDistanceUI", {"monsterIndicator": ref(comp(monster, "RectTransform")),
                             "meIndicator": ref(comp(me, "RectTransform")), "otherIndicatorParent": ref(others["id"]),
                             "otherIndicatorTemplate": "hud/OtherIndicator", "warnings": [ref(comp(warn, "Image"))],
                             "warningDistance": 15.0})], [warn, monster, me, others])


def marker():
    return Builder().obj("OtherIndicator", [0, 0.5], [0, 0], [16, 16], [("Image", {"color": [0.2, 0.2, 0.2, 1]})])


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, root in (("BattleMessageFeed", feed()), ("TeamMatePanel", team_panel()), ("ScoreBoard", score_board()),
                       ("CountDownToDeathUI", revive()), ("MedalUI", medal()), ("StageDistanceUI", distance()),
                       ("OtherIndicator", marker())):
        (OUT / f"{name}.json").write_text(json.dumps({"root": root}, ensure_ascii=False, indent=1) + "\n")


if __name__ == "__main__":
    main()
