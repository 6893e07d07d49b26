#!/usr/bin/env python3
# The camera intro of a race or mode level: a timeline object ("LevelIntro") that the level flow names
# as its timeline, which the phone's intro player (CameraAnimationManager, on its main camera) plays
# when the level's intro starts. Its level camera track looks over the level from high behind the start,
# then comes down behind the start points, where the follow camera takes over; its last frame signals
# its own object, whose TimeLineEnd removes it. Shots are virtual cameras of priority 0 under the
# timeline, so the follow camera stays the live one beneath the track.
#
# The level scripts call add_to_scene() on the scene they write. Run alone, it adds the intro to the
# scenes that no script writes (each given on the command line, or all of them), in place: a scene
# written by json.dumps keeps that form, a hand-formatted one keeps its text and gets the intro object on
# a line of its own at the start of its object list. Running it again replaces the intro of an earlier
# run.
#
#   /usr/bin/python3 content/tools/level_intro.py [content/scenes/<scene>.json ...]
import json
import math
import pathlib
import re
import sys

SCENES = pathlib.Path(__file__).resolve().parent.parent / "scenes"
# The level scenes that no level script writes.
HAND_SCENES = [
    "level_1_art", "level_2_art", "level_4_art", "level_5_art", "Level_8_art", "Level_9_art",
    "Level_10_art", "Level_11_art", "Level_21_art", "Level_23_art", "Level_24_art", "Level_25_art",
    "Level_31_art", "Level_CannonHunt_art", "Level_GrabTarget_art", "Level_Guard_art", "Level_Snow_art",
    "Level_TeamBump_art",
]

INTRO = "LevelIntro"
# Object ids of the intro; the levels use ids below this.
ID_BASE = 90000
# The intro ends before the count-down of a dedicated server (1.5 s of intro and 1 s of ready).
DURATION = 2.4
# The intro shows every layer but the interface's.
UI_LAYER = 5
CULLING_MASK = -1 & ~(1 << UI_LAYER)


# ---------------- poses ----------------

def _quat_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


def _quat_euler(e):
    """Degrees, applied in Z, X, Y order."""
    def axis(v, deg):
        h = math.radians(deg) / 2
        s = math.sin(h)
        return (v[0] * s, v[1] * s, v[2] * s, math.cos(h))
    qx = axis((1, 0, 0), e[0])
    qy = axis((0, 1, 0), e[1])
    qz = axis((0, 0, 1), e[2])
    return _quat_mul(qy, _quat_mul(qx, qz))


def _rotate(q, v):
    x, y, z, w = q
    p = _quat_mul(_quat_mul(q, (v[0], v[1], v[2], 0.0)), (-x, -y, -z, w))
    return p[:3]


def _walk(objects, pos=(0.0, 0.0, 0.0), rot=(0.0, 0.0, 0.0, 1.0), scale=(1.0, 1.0, 1.0)):
    """Each object with its world position."""
    for o in objects:
        t = o.get("transform", {})
        local = t.get("position", [0, 0, 0])
        s = t.get("scale", [1, 1, 1])
        lp = _rotate(rot, [local[i] * scale[i] for i in range(3)])
        wpos = tuple(pos[i] + lp[i] for i in range(3))
        if "rotation" in t:
            lrot = tuple(t["rotation"])
        else:
            lrot = _quat_euler(t.get("euler", [0, 0, 0]))
        wrot = _quat_mul(rot, lrot)
        wscale = tuple(scale[i] * s[i] for i in range(3))
        yield o, wpos
        yield from _walk(o.get("children", []), wpos, wrot, wscale)


def look_euler(at, target):
    """Euler angles (degrees) of a camera at `at` looking at `target`: pitch down positive, then yaw."""
    dx, dy, dz = (target[i] - at[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [round(pitch, 3), round(yaw, 3), 0]


def shot(object_id, name, at, target, parent=(0.0, 0.0, 0.0)):
    """A virtual camera of priority 0 at `at` (world) looking at `target`, under an object at `parent`."""
    local = [round(at[i] - parent[i], 3) for i in range(3)]
    return {"id": object_id, "name": name, "transform": {"position": local, "euler": look_euler(at, target)},
            "components": [{"type": "VirtualCamera", "id": object_id + 1, "fields": {"priority": 0}}]}


def timeline_player(component_id, duration, clips, shots, signals=(), wrap=0):
    """A timeline player with one level camera track; clips are (start, length, ease in, ease out, shot),
    signals (time, name) go to the player's own object."""
    timeline = {"duration": duration,
                "shotTracks": [{"name": "Camera", "type": "LevelVCamTrack", "cullingMask": CULLING_MASK,
                                "clips": [{"start": s, "duration": d, "easeIn": i, "easeOut": o, "camera": c}
                                          for s, d, i, o, c in clips]}]}
    if signals:
        timeline["tracks"] = [{"name": "Signals", "signals": [{"time": t, "name": n} for t, n in signals]}]
    fields = {"extrapolationMode": wrap, "timeline": timeline,
              "bindings": [{"track": s["name"], "target": {"ref": s["id"]}} for s in shots]}
    return {"type": "TimelinePlayer", "id": component_id, "fields": fields}


# ---------------- the level intro ----------------

def _is_flow(component):
    return re.match(r"(Corvid)?GameFlowManager", component.get("type", "")) is not None


def _types(o):
    return {c.get("type") for c in o.get("components", [])}


def intro_points(objects):
    """The start points' centre, the goal (or None) and the level's ground centre and size."""
    starts, goal, solid = [], None, []
    for o, at in _walk(objects):
        types = _types(o)
        if "StartPointRegister" in types:
            starts.append(at)
        if "Goal" in types and goal is None:
            goal = at
        for c in o.get("components", []):
            if c.get("type") == "BoxCollider" and not c.get("fields", {}).get("isTrigger", False):
                solid.append(at)
    if not starts:
        # Levels whose start points are placed by their flow: the children of "StartPoints".
        for o, at in _walk(objects):
            if o.get("name") == "StartPoints":
                starts = [p for child in o.get("children", []) for _, p in _walk([child])]
                break
    points = starts + solid
    if not points:
        points = [(0.0, 0.0, 0.0)]
    if not starts:
        starts = points
    centre = tuple(sum(p[i] for p in starts) / len(starts) for i in range(3))
    xs = [p[0] for p in points]
    zs = [p[2] for p in points]
    ground = ((min(xs) + max(xs)) / 2, min(p[1] for p in starts), (min(zs) + max(zs)) / 2)
    size = max(max(xs) - min(xs), max(zs) - min(zs), 10.0)
    return centre, goal, ground, size


def intro_objects(objects, base=ID_BASE):
    start, goal, ground, size = intro_points(objects)
    if goal is not None:
        # A course: over the start towards the goal, then behind the start points along the course.
        back = (0.0, -1.0)
        over_at = (start[0], start[1] + 18, start[2] - 16)
        over_look = ((start[0] + goal[0]) / 2, goal[1], (start[2] + goal[2]) / 2)
    else:
        # An arena: over its middle, then behind the start points, facing the middle.
        dx, dz = start[0] - ground[0], start[2] - ground[2]
        length = math.hypot(dx, dz)
        back = (dx / length, dz / length) if length > 2.0 else (0.0, -1.0)
        over_at = (ground[0] + back[0] * size * 0.5, ground[1] + size * 0.5 + 8, ground[2] + back[1] * size * 0.5)
        over_look = ground
    start_at = (start[0] + back[0] * 10, start[1] + 5, start[2] + back[1] * 10)
    start_look = (start[0] - back[0] * 8, start[1] + 1, start[2] - back[1] * 8)
    shots = [shot(base + 10, "Overview", over_at, over_look), shot(base + 20, "StartView", start_at, start_look)]
    player = timeline_player(base + 2, DURATION,
                             [(0.0, 1.6, 0.0, 0.8, "Overview"), (0.8, 1.6, 0.8, 0.0, "StartView")],
                             shots, signals=[(DURATION, "OnEnd")])
    return {"id": base + 1, "name": INTRO, "active": False,
            "components": [player, {"type": "TimeLineEnd", "id": base + 3}], "children": shots}


def add(objects, flow_fields, base=ID_BASE):
    """Puts the intro into a scene's object list (replacing an earlier one) and names it in the flow."""
    objects[:] = [o for o in objects if o.get("name") != INTRO]
    intro = intro_objects(objects, base)
    objects.append(intro)
    flow_fields["hasTimeline"] = True
    flow_fields["timeLine"] = {"ref": intro["id"]}
    return intro


def _flow_of(objects):
    for o, _ in _walk(objects):
        for c in o.get("components", []):
            if _is_flow(c):
                return c
    raise SystemExit("no level flow")


def add_to_scene(objects):
    """add() with the fields of the scene's own level flow."""
    return add(objects, _flow_of(objects).setdefault("fields", {}))


# ---------------- scenes in place ----------------

def _edit_text(text, scene):
    """A hand-formatted scene: drop the intro line of an earlier run, put the new one first."""
    lines = [line for line in text.split("\n")
             if f'"name": "{INTRO}"' not in line]
    text = "\n".join(lines)
    text = re.sub(r'"hasTimeline": true, "timeLine": \{"ref": \d+\}, ', "", text)
    intro = intro_objects([o for o in scene["objects"] if o.get("name") != INTRO])
    flow = _flow_of(scene["objects"])["type"]
    at = text.index(f'"type": "{flow}"')
    fields = text.index('"fields": {', at) + len('"fields": {')
    text = text[:fields] + f'"hasTimeline": true, "timeLine": {{"ref": {intro["id"]}}}, ' + text[fields:]
    opening = text.index('"objects": [') + len('"objects": [')
    indent = "    "
    inserted = f"\n{indent}{json.dumps(intro)},"
    return text[:opening] + inserted + text[opening:]


def edit(path):
    path = pathlib.Path(path)
    text = path.read_text()
    scene = json.loads(text)
    newline = text.endswith("\n")
    body = text[:-1] if newline else text
    indent = next((i for i in (1, 2) if json.dumps(scene, indent=i) == body), None)
    if indent is not None:
        add_to_scene(scene["objects"])
        out = json.dumps(scene, indent=indent) + ("\n" if newline else "")
    else:
        out = _edit_text(text, scene)
    check = json.loads(out)
    ids = []
    for o, _ in _walk(check["objects"]):
        ids.append(o["id"])
        ids.extend(c["id"] for c in o.get("components", []) if "id" in c)
    assert len(ids) == len(set(ids)), f"{path}: object and component ids are unique"
    path.write_text(out)


def main():
    paths = sys.argv[1:] or [SCENES / (name + ".json") for name in HAND_SCENES]
    for p in paths:
        edit(p)


if __name__ == "__main__":
    main()
