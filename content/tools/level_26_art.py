# Writes the item-flight race, level 26: its scene content/scenes/Level_26_art.json and its bots' tree
# content/bots/trees/Level_26.json.
#
# A walled course along +z: twelve start points behind a start border, a hurdle across the course, a pit
# that a narrow bridge crosses, a side push on the far side and the goal at z = 80. At the start of play
# every human racer gets the flight item and its charges: a flier can hop the hurdle and cross the pit
# anywhere, a walker takes the bridge. Two rows of count boxes, one before the pit and one after it, add
# charges for the humans who touch them (a bot only hides a box for a while); the far row is a box field
# that shows two of its boxes at a time in timed rounds. The race's item boxes would take the flight
# item out of a holder's slot, so this course has count boxes and no item boxes.
# Bots take one of the lanes the path switches hand out: the start lanes run to the funnel, whose lanes
# cross the bridge, and the far switch hands out the lanes to the goal. A racer that falls into the pit
# goes back to its last save point.
#
#   /usr/bin/python3 content/tools/level_26_art.py content
import pathlib
import sys

import level_intro
from scene_writer import FLOOR, box, comp, end_lanes_in_next_switch, obj, ref, start, view, write

start(26000)

COURSE_START = -12.0
WIDTH = 20.0
COURSE_END = 94.0
GOAL_Z = 80.0
HURDLE_Z = 10.0
PIT_NEAR, PIT_FAR = 40.0, 48.0
BRIDGE_WIDTH = 8.0
PUSH_Z = 66.0
# Walls well above a jump's height: a racer thrown sideways in the air stays on the course.
WALL_HEIGHT = 8.0

objects = []

# Course: one floor down the middle that is also the bridge, the floors beside it before and after the
# pit, and the walls.
side_width = (WIDTH - BRIDGE_WIDTH) / 2
objects.append(obj("Floor_Middle", [0, -0.5, (COURSE_START + COURSE_END) / 2],
                   [box([BRIDGE_WIDTH, 1, COURSE_END - COURSE_START])], layer=FLOOR))
for side, sign in (("Left", -1), ("Right", 1)):
    x = sign * (BRIDGE_WIDTH + side_width) / 2
    objects.append(obj(f"Floor_{side}_Near", [x, -0.5, (COURSE_START + PIT_NEAR) / 2],
                       [box([side_width, 1, PIT_NEAR - COURSE_START])], layer=FLOOR))
    objects.append(obj(f"Floor_{side}_Far", [x, -0.5, (PIT_FAR + COURSE_END) / 2],
                       [box([side_width, 1, COURSE_END - PIT_FAR])], layer=FLOOR))
length = COURSE_END - COURSE_START
middle = (COURSE_START + COURSE_END) / 2
for side, x in (("Left", -WIDTH / 2 - 0.25), ("Right", WIDTH / 2 + 0.25)):
    objects.append(obj(f"Wall_{side}", [x, WALL_HEIGHT / 2, middle], [box([0.5, WALL_HEIGHT, length])]))
objects.append(obj("Wall_Back", [0, WALL_HEIGHT / 2, COURSE_START - 0.25], [box([WIDTH, WALL_HEIGHT, 0.5])]))
objects.append(obj("Wall_End", [0, WALL_HEIGHT / 2, COURSE_END + 0.25], [box([WIDTH, WALL_HEIGHT, 0.5])]))

# Start: twelve points in three rows, their save-point group, and the border ahead of them.
start_points = []
for row, z in enumerate((-9.0, -6.5, -4.0)):
    for column, x in enumerate((-4.5, -1.5, 1.5, 4.5)):
        start_points.append(obj(f"StartPoint_{row * 4 + column:02d}", [x, 0, z + 6.5],
                                [comp("SavePoint", {"_index": 0}),
                                 comp("StartPointRegister", {"isReplacable": True})]))
objects.append(obj("StartPoints", [0, 1, -6.5], [box([WIDTH, 2, 8], trigger=True),
                                                 comp("SavePointGroup", {"index": 0})], start_points))
start_border = obj("StartBorder", [0, WALL_HEIGHT / 2, -1.0], [box([WIDTH, WALL_HEIGHT, 0.5])])
objects.append(start_border)


# The volumes of save points, path switches and count boxes reach well above the floor: a racer still in
# the air from a jump counts too.
def save_points(index, z, xs):
    points = [obj(f"Point_{i}", [x, 0.0, 0], [comp("SavePoint", {"_index": index})]) for i, x in enumerate(xs)]
    volume = box([WIDTH, 8.0, 2.0], trigger=True, center=[0, 3.0, 0])
    return obj(f"SavePointGroup_{index}", [0, 1.0, z], [volume, comp("SavePointGroup", {"index": index})], points)


objects.append(save_points(1, 30.0, (-6.0, -2.0, 2.0, 6.0)))
objects.append(save_points(2, PIT_FAR + 4.0, (-6.0, -2.0, 2.0, 6.0)))

# The hurdle across the course, with the bots' jump volume in front of it.
objects.append(obj("Hurdle", [0, 0.2, HURDLE_Z], [box([WIDTH, 0.4, 0.5])]))
objects.append(obj("JumpArea_Hurdle", [0, 1.0, HURDLE_Z - 1.3],
                   [box([WIDTH, 2.0, 2.0], trigger=True),
                    comp("JumpArea", {"stayJump": False, "douleJump": False, "BigJump": False, "jumpDelay": 0.0})]))


# Count boxes: the networked box, its trigger and the visual that rises with it.
def count_box(name, pos, view_id):
    counter = comp("SetItemNum", {"itemNum": 2, "interval": 4.0})
    return obj(name, pos, [view(view_id), counter, box([4.5, 6.0, 2.0], trigger=True, center=[0, 2.0, 0]),
                           comp("_CorvidGearTriggerArea", {"gear": ref(counter)})],
               [obj("PY_root"), obj("PR_root", None, [comp("MeshRenderer")])])


# Before the pit the boxes come back on their own a while after each take; after it a box field shows
# two of its four boxes at a time, in timed rounds.
for i, x in enumerate((-7.5, -2.5, 2.5, 7.5)):
    objects.append(count_box(f"CountBox_Near_{i}", [x, 1.0, 26.0], 2601 + i))
FIELD_Z = 58.0
field_boxes = [count_box(f"CountBox_Far_{i}", [x, 0.0, 0.0], 2611 + i) for i, x in enumerate((-7.5, -2.5, 2.5, 7.5))]
objects.append(obj("CountBoxField", [0, 1.0, FIELD_Z], [view(2610), comp("ItemBoxAddManager", {
    "itemBoxNumber": 2, "beforeStartDelay": 1.0, "appearingTime": 1.0, "stayTime": [8.0, 8.0, 8.0, 8.0, 8.0],
    "disappearingTime": 1.0, "CDTime": 2.0})], field_boxes))

# A push toward the right wall on the far side (the volume is turned: its z is world x).
objects.append(obj("PushArea", [0, 1.0, PUSH_Z], [box([6.0, 2.0, WIDTH], trigger=True),
                                                  comp("ForceArea", {"force": 0.03})], euler=[0, 90, 0]))
# The pit's corners beside the bridge: a bot coming in wide swerves around them onto the bridge.
for side, x in (("Left", -BRIDGE_WIDTH / 2 - 2.0), ("Right", BRIDGE_WIDTH / 2 + 2.0)):
    objects.append(obj(f"DodgeArea_Pit{side}", [x, 1.0, PIT_NEAR - 1.0],
                       [comp("SphereCollider", {"radius": 2.5, "isTrigger": True}), comp("DodgeArea", {"factor": 1.5})]))

# A racer that falls into the pit or off the course goes back to its last save point; the volume reaches
# far to each side, for one thrown off before play starts.
objects.append(obj("ResetVolume", [0, -12.0, middle], [box([600, 6.0, 600], trigger=True), comp("ResetTrigger")]))

goal_component = comp("Goal")
goal = obj("Goal", [0, 1.0, GOAL_Z], [view(3), box([WIDTH, 4, 2], trigger=True), goal_component])
objects.append(goal)


# Bot lanes: each switch hands a bot one lane that runs on to the volume of the next switch.
def lanes(name, paths, switch_z, switch_depth):
    sections = []
    for i, points in enumerate(paths):
        section = comp("PathSection", {"priority": 1 if abs(points[-1][0]) < 1 else 0})
        sections.append(section)
        objects.append(obj(f"Section_{name}_{i}", None, [
            comp("WaypointPath", {"waypoints": [{"position": [x, 0.0, z]} for x, z in points]}), section]))
    objects.append(obj(f"PathSwitch_{name}", [0, 1.5, switch_z],
                       [box([WIDTH, 8, switch_depth], trigger=True, center=[0, 2.5, 0]),
                        comp("PathSwitcher", {"childrenPath": [ref(s) for s in sections]})]))


# Lanes turn gently and end inside the next switch's volume: a bot at full run turns wide and can circle
# a waypoint it came at too steeply, but not one the next switch replaces.
FUNNEL_Z = 26.0
# Start to the funnel: sideways to the lane before the hurdle, then straight over it, so that the jump
# carries no sideways run.
lanes("Start", [[(x, HURDLE_Z - 6.0), (x, FUNNEL_Z)] for x in (-5.0, -2.0, 2.0, 5.0)], -5.5, 12.0)
# The funnel to the bridge and across it to the far switch.
lanes("Bridge", [[(x, PIT_NEAR - 2.0), (x, PIT_FAR + 1.0), (x, PIT_FAR + 4.0)] for x in (-2.0, 0.0, 2.0)],
      FUNNEL_Z, 4.0)
# The far side straight to the goal, through the push, which carries the bots sideways.
lanes("Final", [[(x, GOAL_Z + 2.0)] for x in (-3.0, -1.5, 0.0, 1.5, 3.0)], PIT_FAR + 4.0, 4.0)

objects.insert(0, obj("LevelFlow", None, [view(2), comp("CorvidGameFlowManager_Fly", {
    "levelName": "Level_Name_1026",
    "levelDesc": "Level_Desc_1026",
    "FlowType": 2048,
    "predictionEnabled": True,
    "animationDuration": 1.0,
    "countDuration": 3.0,
    "gameDuration": 90,
    "normalGameDuration": 50.0,
    "npcInputType": 0,
    "goal": ref(goal_component),
    "startBorder": {"ref": start_border["id"]},
    "sweatingPlayerNum": 3,
    "itemManagerTemplate": "templates/ItemManager_Fly",
    "ItemNum": 3,
    "ItemMaxNum": 10,
})]))

content = pathlib.Path(sys.argv[1])
level_intro.add_to_scene(objects)
end_lanes_in_next_switch(objects)
write(content / "scenes/Level_26_art.json", {"objects": objects})
# The bots run the lanes with the generic input; their tree only waits for the start.
write(content / "bots/trees/Level_26.json", {"variables": [], "root": {"task": "Sequence", "children": [
    {"task": "IsGameStart"}, {"task": "Wait", "fields": {"waitTime": 1}}]}})
