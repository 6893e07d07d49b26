"""Writes the battle screen's templates (content/templates/hud/): "Gameplayui" with the stick, the jump,
attack and item buttons (their named children and event triggers), the aiming ring, knob and cancel
mark, the clock with its labels and clip players, the waiting panel, the black mask, the system group
with the exit button, the tip, the medal popup and the item bar; the count-down display and the
interface's event dispatcher. Plain shapes and colours, laid out for the 1920 x 1080 screen.
Run from the repository root: python3 tools/ui_art/make_gameplayui.py
"""
import itertools
import json
import pathlib

OUT = pathlib.Path("content/templates/hud")
BL = [0, 0]  # anchors at the parent's bottom left: positions are screen pixels on the root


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


def comp(o, type_):
    return next(c["id"] for c in o["components"] if c["type"] == type_)


def ref(i):
    return {"ref": i}


def colour(r, g, b, a=1.0):
    return [r, g, b, a]


WHITE = colour(1, 1, 1)
INK = colour(0.12, 0.12, 0.16)


def label(b, name, pos, size, value="", font=30, col=WHITE, kind="Text", anchor=BL, active=True):
    fields = {"text": value, "fontSize": font, "color": col, "alignment": 4, "raycastTarget": False}
    return b.obj(name, pos, size, [(kind, fields)], anchor=anchor, active=active)


def shape(b, name, pos, size, col, kind="Image", raycast=False, anchor=BL, active=True, children=(),
          extra=()):
    return b.obj(name, pos, size, [(kind, {"color": col, "raycastTarget": raycast})] + list(extra),
                 anchor=anchor, active=active, children=children)


# The toolkit's curve tweeners: method 2 eases out; each starts disabled and is played forward to show
# its panel and backward to hide it (0.3 s on unscaled time).
EASE_OUT = 2
BOUNCE = 4


# A curve that comes in fast, holds and goes out: the factor of a tween that shows something for a while.
HOLD = {"keys": [{"time": 0, "value": 0}, {"time": 0.1, "value": 1}, {"time": 0.85, "value": 1},
                 {"time": 1, "value": 0}]}


def panel_tween(hidden_scale=(0, 0, 1)):
    # Grows from nothing to full size.
    return ("TweenScale", {"From": list(hidden_scale), "To": [1, 1, 1], "Duration": 0.3, "method": EASE_OUT,
                           "IgnoreTimeScale": True}, False)


def panel_fade():
    # Fades the object's canvas group in.
    return ("UITweenAlpha", {"From": 0, "To": 1, "Duration": 0.3, "IgnoreTimeScale": True}, False)


def panel_slide(hidden, shown):
    # Slides the anchored position in from off the screen.
    return ("UITweenAnchorPosition", {"From": list(hidden) + [0], "To": list(shown) + [0], "Duration": 0.3,
                                      "method": EASE_OUT, "IgnoreTimeScale": True}, False)


def button(b, name, pos, size, col, icon_col, double_jump=False, group=False, item=False, skill_sprite=""):
    centre = [0.5, 0.5]
    skill_children = []
    if double_jump:
        skill_children.append(shape(b, "doubleJumpCD", [0, 0], [size[0] * 0.45, size[1] * 0.45],
                                    colour(0, 0, 0, 0.5), kind="Image", anchor=centre, active=True))
    inner = [size[0] * 0.45, size[1] * 0.45]
    # The skill icon's own sprite is the one the character restores after a special skill.
    skill_fields = {"color": WHITE, "raycastTarget": False}
    if skill_sprite:
        skill_fields["sprite"] = skill_sprite
    skill = b.obj("skillicon", [0, 0], inner, [("Image", skill_fields)], anchor=centre, active=False,
                  children=skill_children)
    icon = shape(b, "icon", [0, 0], inner, icon_col, anchor=centre, children=[skill])
    effect = shape(b, "SlideOveref", [0, 0], [size[0] + 20, size[1] + 20], colour(1, 1, 1, 0.35),
                   kind="CircleUIImage", anchor=centre, active=False)
    kinds = [("CircleUIImage", {"color": col, "raycastTarget": True}),
             ("UIButton" if item else "Button", {}), ("EventTrigger", {})]
    if group:
        kinds.append(("CanvasGroup", {}))
    return b.obj(name, pos, size, kinds, children=[icon, effect])


def gameplayui():
    b = Builder()
    centre = [0.5, 0.5]

    # The see-through overlay, drawn behind everything else.
    perspective = shape(b, "PerspectiveUI", [960, 540], [1920, 1080], colour(0.4, 0.7, 1.0, 0.15),
                        active=False, extra=[("ClipAnimation", {})])

    # The stick on the left half: the base follows the finger inside the lower-left area.
    stick_base = b.obj("Background", [0, 0], [220, 220],
                       [("CircleUIImage", {"color": colour(1, 1, 1, 0.23), "raycastTarget": False})],
                       anchor=centre, children=[])
    knob = shape(b, "Handle", [0, 0], [96, 96], colour(1, 1, 1, 0.85), kind="CircleUIImage", anchor=centre)
    light = shape(b, "MoveLight", [0, 0], [240, 240], colour(1, 0.9, 0.4, 0.3), kind="CircleUIImage",
                  anchor=centre, active=False)
    stick_base["children"] += [knob, light]
    stick = b.obj("Joystick", [480, 540], [960, 1080],
                  [("Image", {"color": colour(0, 0, 0, 0), "raycastTarget": True}), ("Joystick", None),
                   ("CanvasGroup", {}), panel_fade()], children=[stick_base])
    stick_fields = {"background": ref(comp(stick_base, "RectTransform")), "handle": ref(comp(knob, "RectTransform")),
                    "movelight": ref(comp(light, "RectTransform")), "deadZone": 0.1,
                    "customMoveSize_X": 50, "customMoveSize_Y": 75}
    next(c for c in stick["components"] if c["type"] == "Joystick")["fields"] = stick_fields
    stick_base["components"][0]["fields"]["anchoredPosition"] = [-200, -280]

    # Jump and attack in their background group, bottom right.
    jump = button(b, "JumpButton", [380, 110], [200, 200], colour(0.25, 0.6, 0.95), colour(0.85, 0.95, 1),
                  double_jump=True, skill_sprite="icon_skill_jump")
    attack = button(b, "AttackButton", [140, 250], [170, 170], colour(0.95, 0.4, 0.3), colour(1, 0.9, 0.85),
                    group=True, skill_sprite="icon_skill_attack")
    buttons = b.obj("AttackAndJump", [1440, 230], [520, 420], [("Animator", {}), panel_tween()],
                    children=[jump, attack])
    attack_cd = b.obj("AttackCdImage", [1580, 500], [170, 170],
                      [("Image", {"color": colour(0, 0, 0, 0.55), "raycastTarget": False, "type": 3, "fillMethod": 4})],
                      active=False)

    # The item button with its icon holder; the ring, knob and cancel mark of aiming beside it.
    item_icon = shape(b, "ItemImage", [0, 0], [110, 110], colour(1, 0.85, 0.3), anchor=centre)
    holder = b.obj("IconHolder", [0, 0], [110, 110], anchor=centre, children=[item_icon])
    item = button(b, "ItemButton", [1560, 560], [150, 150], colour(0.55, 0.45, 0.9), colour(0, 0, 0, 0),
                  group=True, item=True)
    item["children"].insert(0, holder)
    tween = panel_tween()
    item["components"].append({"type": tween[0], "id": next(b.ids), "fields": tween[1], "enabled": False})
    ring = shape(b, "Ring", [0, 0], [300, 300], colour(1, 1, 1, 0.18), kind="CircleUIImage", anchor=centre)
    ring_centre = shape(b, "ItemImageBg", [0, 0], [90, 90], colour(1, 0.85, 0.3), anchor=centre)
    aim = b.obj("ItemButtonBg", [1560, 560], [300, 300], active=False, children=[ring, ring_centre])
    move = shape(b, "MoveButton", [1560, 560], [80, 80], colour(1, 1, 1, 0.9), kind="CircleUIImage", active=False)
    cancel = shape(b, "Cancel", [1330, 800], [90, 90], colour(0.9, 0.2, 0.2, 0.85), kind="CircleUIImage",
                   active=False, children=[label(b, "X", [0, 0], [90, 90], "X", 44, anchor=centre)])
    item_cd = b.obj("ItemCdImage", [1560, 560], [150, 150],
                    [("Image", {"color": colour(0, 0, 0, 0.55), "raycastTarget": True, "type": 3, "fillMethod": 4})],
                    active=False)
    ink = shape(b, "InkImage", [960, 540], [1920, 1080], colour(0.05, 0.05, 0.1, 0.6), active=False)

    # The item-count bar of the item modes, over the item button.
    bar_num = label(b, "Num", [40, 30], [60, 50], "0", 34)
    bar_slash = label(b, "Slash", [80, 30], [30, 50], "/", 34)
    bar_max = label(b, "Max", [120, 30], [60, 50], "0", 34)
    bar_bg = shape(b, "Background", [260, 30], [200, 22], colour(0, 0, 0, 0.45))
    bar_fill = b.obj("Bar", [260, 30], [200, 22],
                     [("Image", {"color": colour(0.3, 0.9, 0.4), "raycastTarget": False, "type": 3,
                                 "fillMethod": 0, "fillAmount": 0.06})])
    bar = b.obj("ItemProgress", [1420, 700], [380, 60], [("GameUIItemProgress", None), ("ClipAnimation", {})],
                children=[bar_bg, bar_fill, bar_num, bar_slash, bar_max])
    next(c for c in bar["components"] if c["type"] == "GameUIItemProgress")["fields"] = {
        "_textPropNum": ref(comp(bar_num, "Text")), "_textPropTmp": ref(comp(bar_slash, "Text")),
        "_textPropMaxNum": ref(comp(bar_max, "Text")), "_progressBg": ref(comp(bar_bg, "Image")),
        "_progressBar": ref(comp(bar_fill, "Image")),
        "TextmoleculeAnimation": ref(comp(bar, "ClipAnimation"))}

    # The game clock, top centre: main text, digits, ring and hand; the last-seconds number below it.
    digits = [label(b, n, [x, 50], [40, 70], "0", 52, kind="RichText") for n, x in
              (("TenMin", 130), ("Min", 170), ("TenSec", 230), ("Sec", 270))]
    doc = label(b, "Doc", [200, 50], [20, 70], ":", 52, kind="RichText")
    # The digits are the clock's one time: the plain "mm:ss" text and the count of seconds are kept up to
    # date for whoever reads them but not shown.
    main_text = label(b, "CountDownText", [200, -10], [200, 40], "00:00", 26, kind="RichText", active=False)
    seconds = label(b, "Seconds", [360, 50], [80, 40], "0", 22, col=colour(1, 1, 1, 0.6), active=False)
    clock_ring = b.obj("TimeRing", [50, 50], [80, 80],
                       [("Image", {"color": colour(1, 0.8, 0.2, 0.9), "raycastTarget": False, "type": 3,
                                           "fillMethod": 4, "fillAmount": 1})])
    hand = shape(b, "Hand", [50, 50], [6, 36], WHITE)
    gate = shape(b, "Gate", [50, 50], [24, 24], colour(0.1, 0.1, 0.1, 0.8), kind="CircleUIImage")
    clock_bg = shape(b, "ClockBg", [200, 50], [400, 100], colour(0.08, 0.1, 0.2, 0.65))
    # The clock fades in at game start and out at level over (its own tween; it keeps out of the
    # interface's show and hide).
    clock = b.obj("GameTime", [960, 960], [400, 100],
                  [("ClipAnimation", {}), ("GameTime", None), ("CanvasGroup", {"alpha": 0}), panel_fade()],
                  children=[clock_bg, clock_ring, hand, gate, doc, main_text, seconds] + digits)
    end_number = b.obj(
        "GameEndTimeText", [960, 720], [240, 200],
        [("Text", {"text": "", "fontSize": 160, "color": colour(1, 0.3, 0.25), "alignment": 4,
                   "raycastTarget": False}), ("ClipAnimation", {})], active=False)

    # The waiting panel with the matching count, and the tip line.
    waiting = label(b, "WaitingText", [200, 40], [360, 60], "", 34)
    matching = label(b, "MatchingNum", [460, 40], [160, 60], "0/0", 34, col=colour(1, 0.9, 0.4))
    match = shape(b, "MatchObject", [960, 820], [620, 80], colour(0.08, 0.1, 0.2, 0.7), active=False,
                  children=[waiting, matching])
    tip_text = label(b, "TipText", [0, 0], [700, 50], "", 28, anchor=centre)
    tip_popup_text = label(b, "TipPopupText", [0, 0], [700, 50], "", 28, anchor=centre)
    tip_popup = shape(b, "TipPopup", [960, 860], [720, 60], colour(0.08, 0.1, 0.2, 0.7), active=False,
                      children=[tip_popup_text])
    tip = b.obj("PlayerTipUI", [960, 880], [720, 60], [("PlayerTipUI", None)], children=[tip_text, tip_popup])
    next(c for c in tip["components"] if c["type"] == "PlayerTipUI")["fields"] = {
        "TipText": ref(comp(tip_text, "Text")), "TipPopupText": ref(comp(tip_popup_text, "Text")),
        "TipPopup": ref(tip_popup["id"])}

    # The system group (top left) with the exit button.
    exit_label = label(b, "Label", [0, 0], [140, 60], "Exit", 30, anchor=centre)
    exit_button = b.obj("ExitButton", [100, 50], [140, 60],
                        [("Image", {"color": colour(0.3, 0.3, 0.35, 0.9), "raycastTarget": True}), ("Button", {})],
                        children=[exit_label])
    system = b.obj("SystemGroup", [120, 1010], [240, 100], [panel_slide([120, 1140], [120, 1010])],
                   children=[exit_button])

    # The medal popup.
    medal_image = shape(b, "MedalImage", [150, 90], [120, 120], colour(1, 0.8, 0.2))
    medal_text = label(b, "MedalText", [150, 20], [300, 40], "", 26)
    # It pops up and stays for two seconds: the popup stays open while its tweens run.
    medal = b.obj("MedalUI", [960, 600], [300, 180],
                  [("MedalUI", None), ("ClipAnimation", {}), ("CanvasGroup", {}), ("PanelTweenContainer", None),
                   ("TweenScale", {"From": [0.3, 0.3, 1], "To": [1, 1, 1], "Duration": 0.4, "method": BOUNCE}, False),
                   ("UITweenAlpha", {"From": 0, "To": 1, "Duration": 2.0, "AnimationCurve": HOLD}, False)],
                  active=False, children=[medal_image, medal_text])
    next(c for c in medal["components"] if c["type"] == "MedalUI")["fields"] = {
        "MedalImage": ref(comp(medal_image, "Image")), "tmp": ref(comp(medal_text, "Text")),
        "Anim": ref(comp(medal, "ClipAnimation"))}

    # The black mask over the camera intro.
    mask = b.obj("BlackMask", [960, 540], [1920, 1080],
                 [("Image", {"color": colour(0, 0, 0, 0.85), "raycastTarget": False}), ("Animator", {})],
                 active=False)

    root = b.obj("Gameplayui", [960, 540], [1920, 1080],
                 [("Canvas", {"sortingOrder": 10}), ("GraphicRaycaster", {}), ("GameUIManager", None)],
                 anchor=centre,
                 # The mask dims the level behind the widgets, not the widgets.
                 children=[perspective, mask, stick, buttons, attack_cd, item, aim, move, cancel, item_cd, bar, clock,
                           end_number, match, tip, system, medal, ink])
    ui = next(c for c in root["components"] if c["type"] == "GameUIManager")
    ui["fields"] = {
        "JumpButton": ref(comp(jump, "Button")), "AttackButton": ref(comp(attack, "Button")),
        "ItemButton": ref(comp(item, "UIButton")), "MoveButton": ref(move["id"]), "ItemButtonBg": ref(aim["id"]),
        "BtnsAnimator": ref(comp(buttons, "Animator")), "Cancel": ref(cancel["id"]), "BlackMask": ref(mask["id"]),
        "MedalUI": ref(medal["id"]), "ItemCdImage": ref(comp(item_cd, "Image")),
        "AttackCdImage": ref(comp(attack_cd, "Image")), "ItemImage": ref(comp(item_icon, "Image")),
        "ItemImageBg": ref(comp(ring_centre, "Image")), "InkImage": ref(comp(ink, "Image")),
        "countTemplate": "hud/GameCountDown", "matchingNumText": ref(comp(matching, "Text")),
        "MatchObject": ref(match["id"]), "PlayerTipUI": ref(comp(tip, "PlayerTipUI")),
        "TimeCountTenDigitsMinAnimation": ref(comp(clock, "ClipAnimation")),
        "clockg1Animation": ref(comp(clock, "ClipAnimation")), "zzallAnimation": ref(comp(clock, "ClipAnimation")),
        "GameTimeGo": ref(clock["id"]), "_systemGo": ref(system["id"]), "_exitGame": ref(comp(exit_button, "Button")),
        "_waitingText": ref(comp(waiting, "Text")), "_gameCountingDownText": ref(comp(main_text, "RichText")),
        "_gameCountingTenDigitsSecond": ref(comp(digits[0], "RichText")),
        "_gameCountingSingleDigitSecond": ref(comp(digits[1], "RichText")),
        "_gameCountingDoc": ref(comp(doc, "RichText")),
        "_gameCountingSingleDigitMin": ref(comp(digits[2], "RichText")),
        "_gameCountingTenDigitsMin": ref(comp(digits[3], "RichText")),
        "_gameCountingTimeText": ref(comp(seconds, "Text")), "_gateTime": ref(gate["id"]),
        "_gameEndTimeText": ref(comp(end_number, "Text")),
        "_gameEndTimeTextAnimation": ref(comp(end_number, "ClipAnimation")),
        "_gameEndTimeImage": ref(comp(clock_ring, "Image")), "_pointerImage": ref(comp(hand, "Image")),
        "perspectiveUI": ref(perspective["id"]), "perspectiveAnim": ref(comp(perspective, "ClipAnimation")),
        "m_GameUIBattleMessageRef": "hud/BattleMessageFeed", "_gameUIItemProgress": ref(comp(bar, "GameUIItemProgress")),
        "_itemButtonOffsetLimitMax": [0, 150], "_itemButtonOffsetLimitMin": [0, -50],
    }
    return {"root": root}


def count_down():
    # One number a second: each pops from large to its size and fades out at the end of its second,
    # its tweens running by themselves from the display's creation (delays 0, 1 and 2 s).
    b = Builder()
    numbers = []
    for k, value in enumerate(("3", "2", "1")):
        number = b.obj(f"Number{value}", [0, 0], [300, 300],
                       [("Text", {"text": value, "fontSize": 200, "color": colour(1, 0.85, 0.2), "alignment": 4,
                                  "raycastTarget": False}),
                        ("CanvasGroup", {"alpha": 0}),
                        ("TweenScale", {"From": [1.8, 1.8, 1], "To": [1, 1, 1], "Duration": 0.35, "Delay": k,
                                        "method": EASE_OUT}),
                        ("UITweenAlpha", {"From": 0, "To": 1, "Duration": 1.0, "Delay": k,
                                          "AnimationCurve": {"keys": [{"time": 0, "value": 1}, {"time": 0.8, "value": 1},
                                                                      {"time": 1, "value": 0}]}})],
                       anchor=[0.5, 0.5])
        numbers.append(number)
    root = b.obj("GameCountDown", [960, 540], [1920, 1080],
                 [("Canvas", {"sortingOrder": 20}), ("EffectAutoDestroy", {"duration": 3.0})], anchor=[0.5, 0.5],
                 children=numbers)
    return {"root": root}


def race_target():
    # The race's level goal under the clock: shown at game start, gone after the level.
    b = Builder()
    text = label(b, "Target", [0, 0], [520, 50], "Reach the finish line!", 30, anchor=[0.5, 0.5])
    bg = shape(b, "bg", [960, 820], [560, 60], colour(0.08, 0.1, 0.2, 0.6), children=[text])
    tween = panel_tween()
    # Centred on the interface's own full-screen rect, so its panel lands where it is laid out.
    root = b.obj("LevelTarget_Race", [0, 0], [1920, 1080], [("LevelTargetBase", None), tween], anchor=[0.5, 0.5],
                 children=[bg])
    return {"root": root}


def event_system():
    b = Builder()
    o = {"id": next(b.ids), "name": "EventSystem", "components": [{"type": "EventSystem", "id": next(b.ids)}],
         "children": []}
    return {"root": o}


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, make in (("Gameplayui", gameplayui), ("GameCountDown", count_down), ("EventSystem", event_system),
                       ("LevelTarget_Race", race_target)):
        (OUT / f"{name}.json").write_text(json.dumps(make(), indent=1) + "\n")


if __name__ == "__main__":
    main()
