# Writes the red-light level's scene, content/scenes/Level_32_art.json: a walled course along +z with
# twelve start points behind a start border, the goal across the course at z = 70 and the doll beyond it,
# looking back down the course. The doll's watch volume covers the course from the start border to the
# goal, so a racer that walks or jumps in it while the red light is on is frozen. Bots take one of five
# lanes at the start (path sections) and run them to the goal; a volume under the course resets a
# racer that falls off to the start.
#
#   /usr/bin/python3 content/tools/level_32_art.py content/scenes/Level_32_art.json
import sys

import level_intro
from scene_writer import box, comp, obj, ref, start, view, write

start(32000)

FLOOR = 10
COURSE_START = -12.0
COURSE_END = 84.0
WIDTH = 20.0
GOAL_Z = 70.0
DOLL_Z = 80.0
LANES = [-6.0, -3.0, 0.0, 3.0, 6.0]

objects = []

# Course: one floor and its walls.
length = COURSE_END - COURSE_START
middle = (COURSE_START + COURSE_END) / 2
objects.append(obj("Floor", [0, -0.5, middle], [box([WIDTH, 1, length])], layer=FLOOR))
for side, x in (("Left", -WIDTH / 2 - 0.25), ("Right", WIDTH / 2 + 0.25)):
    objects.append(obj(f"Wall_{side}", [x, 1.5, middle], [box([0.5, 3, length])]))
objects.append(obj("Wall_Back", [0, 1.5, COURSE_START - 0.25], [box([WIDTH, 3, 0.5])]))
objects.append(obj("Wall_End", [0, 1.5, COURSE_END + 0.25], [box([WIDTH, 3, 0.5])]))

# Start: twelve points in three rows, a save-point group over them, and the border ahead of them.
start_points = []
for row, z in enumerate((-9.0, -6.5, -4.0)):
    for column, x in enumerate((-4.5, -1.5, 1.5, 4.5)):
        start_points.append(obj(f"StartPoint_{row * 4 + column:02d}", [x, 0, z - -6.5],
                                [comp("SavePoint", {"_index": 0}),
                                 comp("StartPointRegister", {"isReplacable": True})]))
objects.append(obj("StartPoints", [0, 1, -6.5], [box([WIDTH, 2, 8], trigger=True),
                                                 comp("SavePointGroup", {"index": 0})], start_points))
start_border = obj("StartBorder", [0, 1.5, -1.0], [box([WIDTH, 3, 0.5])])
objects.append(start_border)

# Goal.
goal_component = comp("Goal")
goal = obj("Goal", [0, 1.0, GOAL_Z], [view(3), box([WIDTH, 4, 2], trigger=True), goal_component])
objects.append(goal)

# The doll: its body under the physics root, the head that turns (five waypoints: the cycle restarts at
# the turn that leaves waypoint 3), the presentation root and the watch volume over the course.
doll = comp("WoodenMan", {"effectTime": 3.0, "minGreenLightStayTime": 1.5, "maxGreenLightStayTime": 3.5,
                          "minRedLightStayTime": 1.5, "maxRedLightStayTime": 3.0})
turn = [{"targetV3": [0, 180 if i % 2 == 0 else -180, 0], "ease": 1, "stayTime": 0.5, "moveDuration": 0.6}
        for i in range(5)]
head = obj("Head", [0, 3, 0], [comp("RotateBehaviour", {"isLoop": True, "rotateMode": 1, "wayPointList": turn})])
watch_near = -1.0
watch_far = GOAL_Z + 1.0
watch = obj("WatchVolume", [0, 1.5, (watch_near + watch_far) / 2 - DOLL_Z],
            [box([WIDTH, 3, watch_far - watch_near], trigger=True), comp("_CorvidGearTriggerArea", {"gear": ref(doll)})])
objects.append(obj("WoodenMan", [0, 0, DOLL_Z], [view(3201), doll], [
    obj("PY_root", None, [box([2, 4, 2], center=[0, 2, 0])], [head]),
    obj("PR_root", None, [comp("MeshRenderer", {"materials": ["level32_doll"]})]),
    watch,
]))

# A racer that falls off the course goes back to the start.
objects.append(obj("ResetTrigger", [0, -10, middle],
                   [box([200, 2, 300], trigger=True), comp("ResetTriggerForLevel32", {"woodenMan": ref(doll)})]))

# Bot lanes: the start hands each bot one lane, which runs straight to just past the goal.
sections = []
for i, x in enumerate(LANES):
    section = comp("PathSection", {"priority": 1 if abs(x) < 4 else 0})
    sections.append(section)
    objects.append(obj(f"Section_Lane_{i}", None, [
        comp("WaypointPath", {"waypoints": [{"position": [x, 0.0, 25.0]}, {"position": [x, 0.0, 50.0]},
                                            {"position": [x, 0.0, GOAL_Z + 2.0]}]}),
        section]))
objects.append(obj("PathSwitch_Start", [0, 1.5, -6.5],
                   [box([WIDTH, 3, 10], trigger=True), comp("PathSwitcher", {"childrenPath": [ref(s) for s in sections]})]))

objects.insert(0, obj("LevelFlow", None, [view(2), comp("CorvidGameFlowManager_WoodenMan", {
    "levelName": "Level_Name_1032",
    "levelDesc": "Level_Desc_1032",
    "FlowType": 1,
    "predictionEnabled": True,
    "animationDuration": 1.0,
    "countDuration": 3.0,
    "gameDuration": 0,
    "normalGameDuration": 40.0,
    "npcInputType": 0,
    "goal": ref(goal_component),
    "startBorder": {"ref": start_border["id"]},
    "UFOTemplate": "templates/UFOLevel32",
})]))

level_intro.add_to_scene(objects)
write(sys.argv[1], {"objects": objects})
