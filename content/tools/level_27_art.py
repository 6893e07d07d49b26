# Writes the shared-gait race, level 27: its scene content/scenes/Level_27_art.json and its bots' tree
# content/bots/trees/Level_27.json.
#
# A walled course along +z: twelve start points behind a start border, two rows of item boxes, two
# hurdles that each close half of the course (a jump volume in front of each, a dodge volume at its
# open end), a side push across the middle and the goal at z = 70. At the start of play the flow gives
# every racer the same walking configuration, so the course, not the role, decides the race. Bots take
# one of the lanes the path switches hand out: the start, the first hurdle and the second hurdle each
# switch to lanes that run to the next switch; a racer that falls off the course goes back to its last
# save point.
#
#   /usr/bin/python3 content/tools/level_27_art.py content
import pathlib
import sys

import level_intro
from scene_writer import FLOOR, box, comp, end_lanes_in_next_switch, item_box, obj, ref, start, view, write

start(27000)

COURSE_START = -12.0
COURSE_END = 84.0
WIDTH = 20.0
GOAL_Z = 70.0
HURDLE_1_Z = 18.0       # closes the left half (x < 0)
HURDLE_2_Z = 40.0       # closes the right half (x > 0)
PUSH_Z = 52.0
# Walls well above a jump's height: a racer thrown sideways in the air stays on the course.
WALL_HEIGHT = 8.0

objects = []

length = COURSE_END - COURSE_START
middle = (COURSE_START + COURSE_END) / 2
objects.append(obj("Floor", [0, -0.5, middle], [box([WIDTH, 1, length])], layer=FLOOR))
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
def save_points(index, z):
    points = [obj(f"Point_{i}", [x, 0.0, 0], [comp("SavePoint", {"_index": index})])
              for i, x in enumerate((-6.0, -2.0, 2.0, 6.0))]
    volume = box([WIDTH, 8.0, 2.0], trigger=True, center=[0, 3.0, 0])
    return obj(f"SavePointGroup_{index}", [0, 1.0, z], [volume, comp("SavePointGroup", {"index": index})], points)


objects.append(save_points(1, 30.0))
objects.append(save_points(2, 48.0))

# Item boxes: a row before each hurdle, across the whole course.
view_id = 2701
for z in (10.0, 32.0):
    for x in (-7.5, -2.5, 2.5, 7.5):
        objects.append(item_box(f"ItemBox_{int(x)}_{int(z)}", [x, 1.0, z], view_id))
        view_id += 1

# Hurdles: half the course each, low enough to jump; the bots' jump volume stands in front of each and
# a dodge volume at its open end keeps the runners in the gap off its corner.
for name, x, z in (("Hurdle_1", -5.0, HURDLE_1_Z), ("Hurdle_2", 5.0, HURDLE_2_Z)):
    objects.append(obj(name, [x, 0.2, z], [box([10, 0.4, 0.5])]))
    objects.append(obj(f"JumpArea_{name}", [x, 1.0, z - 1.3],
                       [box([10, 2.0, 2.0], trigger=True),
                        comp("JumpArea", {"stayJump": False, "douleJump": False, "BigJump": False, "jumpDelay": 0.0})]))
    objects.append(obj(f"DodgeArea_{name}", [0, 1.0, z], [comp("SphereCollider", {"radius": 1.5, "isTrigger": True}),
                                                          comp("DodgeArea", {"factor": 1.5})]))

# A push toward the right wall across the middle of the course (the volume is turned: its z is world x).
objects.append(obj("PushArea", [0, 1.0, PUSH_Z], [box([6.0, 2.0, WIDTH], trigger=True),
                                                  comp("ForceArea", {"force": 0.03})], euler=[0, 90, 0]))

# A racer that falls off the course goes back to its last save point; the volume reaches far to each
# side, for one thrown off before play starts.
objects.append(obj("ResetVolume", [0, -12.0, middle], [box([600, 6.0, 600], trigger=True), comp("ResetTrigger")]))

goal_component = comp("Goal")
goal = obj("Goal", [0, 1.0, GOAL_Z], [view(3), box([WIDTH, 4, 2], trigger=True), goal_component])
objects.append(goal)


# Bot lanes: each switch hands a bot one lane that runs on to the volume of the next switch.
def lanes(name, xs, through, switch_z, switch_depth):
    sections = []
    for i, x in enumerate(xs):
        section = comp("PathSection", {"priority": 1 if abs(x) < 4 else 0})
        sections.append(section)
        objects.append(obj(f"Section_{name}_{i}", None, [
            comp("WaypointPath", {"waypoints": [{"position": [px if px is not None else x, 0.0, pz]}
                                                for px, pz in through(x)]}),
            section]))
    objects.append(obj(f"PathSwitch_{name}", [0, 1.5, switch_z],
                       [box([WIDTH, 8, switch_depth], trigger=True, center=[0, 2.5, 0]),
                        comp("PathSwitcher", {"childrenPath": [ref(s) for s in sections]})]))


# Start to the first hurdle: the lanes of its open (right) half.
lanes("Start", [1.5, 3.5, 5.5, 7.5], lambda x: [(None, 8.0), (None, HURDLE_1_Z + 4.0)], -5.5, 12.0)
# Past the first hurdle to the second: the lanes of the second hurdle's open (left) half.
lanes("Middle", [-1.5, -3.5, -5.5, -7.5], lambda x: [(None, HURDLE_2_Z - 6.0), (None, HURDLE_2_Z + 4.0)],
      HURDLE_1_Z + 4.0, 4.0)
# Past the second hurdle straight to the goal, through the push, which carries the bots sideways.
lanes("Final", [-6.0, -3.0, 0.0, 3.0, 6.0], lambda x: [(None, GOAL_Z + 2.0)], HURDLE_2_Z + 4.0, 4.0)

objects.insert(0, obj("LevelFlow", None, [view(2), comp("CorvidGameFlowManager_SameFrequency", {
    "levelName": "Level_Name_1027",
    "levelDesc": "Level_Desc_1027",
    "FlowType": 1,
    "predictionEnabled": True,
    "animationDuration": 1.0,
    "countDuration": 3.0,
    "gameDuration": 90,
    "normalGameDuration": 50.0,
    "npcInputType": 0,
    "goal": ref(goal_component),
    "startBorder": {"ref": start_border["id"]},
    "sweatingPlayerNum": 3,
    "itemManagerTemplate": "templates/ItemManager_Race",
})]))

content = pathlib.Path(sys.argv[1])
level_intro.add_to_scene(objects)
end_lanes_in_next_switch(objects)
write(content / "scenes/Level_27_art.json", {"objects": objects})
# The bots run the lanes with the generic input; their tree only waits for the start.
write(content / "bots/trees/Level_27.json", {"variables": [], "root": {"task": "Sequence", "children": [
    {"task": "IsGameStart"}, {"task": "Wait", "fields": {"waitTime": 1}}]}})
