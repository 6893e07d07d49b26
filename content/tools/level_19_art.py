# Writes the obstacle-group level 19: its scene content/scenes/Level_19_art.json, the spawner's group and
# carrier templates (content/templates/survive/Level19_*.json) and the carrier's animation
# (content/anim/level19/: the controller and its clip).
#
# The course runs along +z on a floor whose top is at y = 4, walled on both sides. Twelve racers start
# near its back; behind them the monster creeps forward and eats whoever falls 3 units behind it. The
# spawner "gate" sends walls down the course toward the racers, one block at a time, each on a carrier
# whose clip brings it in fast and then lets it pass the racers slowly. A wall fills the course but for
# one gap; a racer that does not pass through the gap is pushed back into the monster. Each wall carries
# a pass point in its gap; when the wall crosses the volume "Enter" the point is handed to every bot,
# which heads for it (its input's target stands 5 units short of the point, at the point's x).
#
#   /usr/bin/python3 content/tools/level_19_art.py content
import pathlib
import sys

import level_intro
from scene_writer import FLOOR, GEAR, IGNORE_RAYCAST, box, comp, kinematic, nid, obj, ref, start, view, write

start(19000)
TOP = 4.0                      # the floor's top
WIDTH = 16.0                   # the course, x from -8 to 8
BACK, FRONT = -8.0, 104.0      # the floor's ends; the monster starts behind the back wall
ENTER_Z = 36.0                 # a wall's pass point reaches the bots here
WALL_HEIGHT, GAP = 5.0, 6.0
# The carrier's clip: z over clip time at 4 units per clip second; fast to SLOW_Z, slow from there.
CLIP_FROM, CLIP_TO, CLIP_LENGTH, SLOW_Z = 80.0, -24.0, 26.0, 55.0
FAST, SLOW = 2.5, 0.75         # animator speeds: 10 and 3 units per second

names = {"carrier": "templates/survive/Level19_Carrier", "controller": "anim/level19/Carrier",
         "clip": "anim/level19/CarrierRun"}


def wall(name, gap_centre, interval, fast=False, last=False):
    """One block: a wall across the course but for a gap, its pass point in the gap. The spawner enables
    the first box collider when the block goes into its carrier; the others are on already (the group
    waits far below the course)."""
    half = WIDTH / 2
    gap_low, gap_high = gap_centre - GAP / 2, gap_centre + GAP / 2
    pieces = [(lo, hi) for lo, hi in ((-half, gap_low), (gap_high, half)) if hi - lo > 0.01]
    tuning = comp("JudgeAnimSpeed", {"Interval": interval, "IsFast": fast, "FastSpeed": 1.5, "IsLast": last})
    (lo, hi), rest = pieces[0], pieces[1:]
    children = [obj(f"Slab_{i + 1}", [(a + b) / 2, 0, 0], [box([b - a, WALL_HEIGHT, 1])], layer=GEAR)
                for i, (a, b) in enumerate(rest)]
    children.append(obj("PassPoint", [gap_centre, 0, 0],
                        [box([GAP, WALL_HEIGHT, 1], trigger=True), comp("AIPathPointLevel19")],
                        layer=IGNORE_RAYCAST))
    first = obj("Slab_0", [(lo + hi) / 2, 0, 0], [box([hi - lo, WALL_HEIGHT, 1], enabled=False)], layer=GEAR)
    return obj(name, None, [kinematic(), tuning], [first] + children, layer=GEAR)


def group(name, blocks):
    return {"root": obj(name, None, [view()], blocks)}


groups = {
    "Level19_Group_A": group("Level19_Group_A", [wall("Wall_Left", -5.0, 5.0), wall("Wall_Centre", 0.0, 5.0),
                                                 wall("Wall_Right", 5.0, 5.0, last=True)]),
    "Level19_Group_B": group("Level19_Group_B", [wall("Wall_Right", 5.0, 6.0, fast=True), wall("Wall_Left", -5.0, 5.0),
                                                 wall("Wall_Centre", 0.0, 5.0, last=True)]),
    "Level19_Group_C": group("Level19_Group_C", [wall("Wall_Centre", 0.0, 6.0, fast=True),
                                                 wall("Wall_Right", 5.0, 5.0), wall("Wall_Left", -5.0, 5.0, last=True)]),
}

carrier = {"root": obj("Level19_Carrier", None, [
    view(), comp("SyncTransform"), comp("Animator"),
    comp("AnimEvents", {"fastMoveSpeed": FAST, "slowMoveSpeed": SLOW}),
    comp("CarrierAnimation", {"controller": names["controller"]})],
    [obj("Object", [0, TOP + WALL_HEIGHT / 2, 0])])}

slow_at = (CLIP_FROM - SLOW_Z) / (CLIP_FROM - CLIP_TO) * CLIP_LENGTH
rate = (CLIP_TO - CLIP_FROM) / CLIP_LENGTH
clip = {"length": CLIP_LENGTH,
        "curves": [{"path": "", "property": "localPosition.z", "curve": {"keys": [
            {"time": 0, "value": CLIP_FROM, "outTangent": rate},
            {"time": CLIP_LENGTH, "value": CLIP_TO, "inTangent": rate}]}}],
        "events": [{"time": 0.01, "functionName": "FastMoveSpeed"},
                   {"time": round(slow_at, 3), "functionName": "SlowMoveSpeed"},
                   {"time": CLIP_LENGTH, "functionName": "EndDestroy"}]}
controller = {"parameters": [], "layers": [{"name": "Base Layer", "defaultState": "Run", "defaultWeight": 1,
                                            "states": [{"name": "Run", "clip": names["clip"], "speed": 1}],
                                            "transitions": []}]}

# ---------------- the scene ----------------

objects = []
length = FRONT - BACK
middle = (BACK + FRONT) / 2
objects.append(obj("Floor", [0, TOP - 0.5, middle], [box([WIDTH, 1, length])], layer=FLOOR))
for side, x in (("Left", -WIDTH / 2 - 0.25), ("Right", WIDTH / 2 + 0.25)):
    objects.append(obj(f"Wall_{side}", [x, TOP + 4, middle], [box([0.5, 8, length])]))
objects.append(obj("Wall_Back", [0, TOP + 4, BACK - 0.25], [box([WIDTH, 8, 0.5])]))

start_points = []
for row, z in enumerate((-6.0, -4.0, -2.0)):
    for column, x in enumerate((-4.5, -1.5, 1.5, 4.5)):
        start_points.append(obj(f"StartPoint_{row * 4 + column:02d}", [x, 0, z + 4.0],
                                [comp("SavePoint", {"_index": 0}), comp("StartPointRegister", {"isReplacable": True})]))
objects.append(obj("StartPoints", [0, TOP + 1, -4.0],
                   [box([WIDTH, 2, 6], trigger=True), comp("SavePointGroup", {"index": 0})], start_points))
# High enough to keep the racers in the pen while they jostle before the start.
start_border = obj("StartBorder", [0, TOP + 4, 0.0], [box([WIDTH, 8, 0.5])])
objects.append(start_border)

monster = comp("Monster", {"beforeStart": 3, "speed": 0.5})
monster_area = obj("ColliderArea", None, [box([WIDTH, 6, 4], trigger=True)], active=False)
objects.append(obj("Monster", [0, TOP, -16.0], [view(9102), comp("SyncTransform"), monster], [
    obj("PR_root"), obj("PY_root", active=False), monster_area,
    obj("MonsterVolume", [0, 4.5, 0], [box([WIDTH - 0.4, 8, 2], trigger=True), kinematic(),
                                     comp("MonsterTrigger", {"monster": ref(monster)})], layer=GEAR)]))
monster["fields"]["ColliderArea"] = {"ref": monster_area["id"]}

block_root = obj("BlockRoot", [0, 0, 0])
objects.append(block_root)
objects.append(obj("gate", None, [
    view(9101),
    comp("ObstacleGroup", {"groups": [
        {"group": [{"Go": f"templates/survive/{name}", "Probability": 1} for name in ("Level19_Group_A", "Level19_Group_B")]},
        {"group": [{"Go": "templates/survive/Level19_Group_C", "Probability": 1}]}]}),
    comp("ObstacleDevelop", {"creatObj": names["carrier"], "Interval": 0.5, "initInterval": 5.0,
                             "blockRoot": {"ref": block_root["id"]}})]))

objects.append(obj("Enter", [0, TOP + 1.5, ENTER_Z], [box([WIDTH, 3, 1], trigger=True)], layer=IGNORE_RAYCAST))
objects.append(obj("AIPathPointManager", [0, 0, 0], [comp("AIPathPointManager")]))
objects.append(obj("ResetTrigger", [0, -10, middle], [box([200, 2, 300], trigger=True), comp("ResetTrigger")]))
objects.append(obj("NavMesh", None, [comp("NavMeshSurface", {"collectStaticColliders": True, "layerMask": 1 << FLOOR})]))

objects.insert(0, obj("LevelFlow", None, [view(2), comp("CorvidGameFlowManager_Survive", {
    "animationDuration": 1.0,
    "countDuration": 3.0,
    "gameDuration": 0,
    "normalGameDuration": 40.0,
    "npcInputType": 0,
    "levelName": "Level_Name_1019",
    "levelDesc": "Level_Desc_1019",
    "FlowType": 64,
    "startBorder": {"ref": start_border["id"]},
    "monster": ref(monster),
    "predictionEnabled": True,
})]))


content = pathlib.Path(sys.argv[1])
level_intro.add_to_scene(objects)
write(content / "scenes/Level_19_art.json", {"objects": objects})
for name, template in groups.items():
    write(content / f"templates/survive/{name}.json", template)
write(content / "templates/survive/Level19_Carrier.json", carrier)
write(content / "anim/level19/Carrier.json", controller)
write(content / "anim/level19/CarrierRun.json", clip)
