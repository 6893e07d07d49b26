# Writes the doors race, content/scenes/Level_16_art.json: a walled course along +z through one station
# per door family, each closing the whole width so that every racer crosses it:
#
#   z =   3  a start-line barrier that opens a second after the game starts
#   z =  12  a fast switch gate (a row of panels that wipe open and closed, faster as the race goes on)
#   z =  20  switch doors on movers: a sliding door, a speeding slider, a flattening door, a turning bar
#   z =  52  door leaves: a pair on a rhythm and a pair that opens by chance
#   z =  66  polarity doors: the bar in front of the two doorways is their handle; a strike swaps them
#   z =  76  a floor button that opens a sliding door and a swing door further on
#   z =  96  a lever with two pads: standing on one drops the trap panels of the other lane into a pit
#   z = 114  a one-way door, then a push area toward the goal at z = 130
#
# Bots take lanes from path switches at each station, wait in front of the doors while they are shut
# (wait volumes on the gear), hop the polarity handle (jump volume) and swerve round the turning bar's
# pivot (dodge volume); their behaviour tree strikes the handle when it stands right in front of them.
# Every networked gear object carries its network view and a networked object (its packed state goes
# in the server's state frames); roots the server moves carry a network transform.
#
#   /usr/bin/python3 content/tools/level_16_art.py content/scenes/Level_16_art.json
import sys

from race_course import level_flow
import level_intro
from scene_writer import FLOOR, GEAR, box, comp, end_lanes_in_next_switch, item_box, kinematic, obj, ref, start, view, write

start(16000)

BREAKABLE = 26
COURSE_START = -24.0
COURSE_END = 136.0
WIDTH = 20.0
HALF = WIDTH / 2
WALL_HEIGHT = 10.0
GOAL_Z = 130.0
PIT = (100.0, 106.0)

objects = []
sections = []
_views = [1600]


def next_view():
    _views[0] += 1
    return _views[0]


def net(view_id=None):
    """The network view and the networked object of a gear object."""
    return [view(view_id if view_id is not None else next_view()), comp("NetObject")]


def networked_box(name, pos):
    """A race item box whose packed state goes in the state frames."""
    made = item_box(name, pos, next_view())
    made["components"].insert(1, comp("NetObject"))
    return made


def mesh(material):
    return comp("MeshRenderer", {"materials": [material]})


def wall(name, x0, x1, z, height=WALL_HEIGHT, depth=0.5):
    return obj(name, [(x0 + x1) / 2, height / 2, z], [box([x1 - x0, height, depth])])


def lane_switch(name, z, depth, lanes, priorities=None):
    """A path switch across the course at z handing each bot one of the lanes (lists of (x, z))."""
    refs = []
    for i, points in enumerate(lanes):
        section = comp("PathSection", {"priority": (priorities or [0] * len(lanes))[i]})
        refs.append(ref(section))
        objects.append(obj(f"Section_{name}_{i}", None, [
            comp("WaypointPath", {"waypoints": [{"position": [x, 0.0, pz]} for x, pz in points]}), section]))
    objects.append(obj(f"PathSwitch_{name}", [0, 1.5, z], [box([WIDTH, 3, depth], trigger=True),
                                                          comp("PathSwitcher", {"childrenPath": refs})]))


def save_group(index, z):
    points = [obj(f"Point_{i}", [x, 0.0, 0], [comp("SavePoint", {"_index": index})])
              for i, x in enumerate((-6.0, -2.0, 2.0, 6.0))]
    objects.append(obj(f"SavePointGroup_{index}", [0, 1.0, z],
                       [box([WIDTH, 2.0, 2.0], trigger=True), comp("SavePointGroup", {"index": index})], points))


def wait_area(name, z, depth, gear, lo, hi, reverse=False, x=0.0, width=WIDTH, first_base=False):
    fields = {"gear2" if first_base else "gear": ref(gear), "min": lo, "max": hi, "reverse": reverse}
    objects.append(obj(f"WaitArea_{name}", [x, 1.0, z], [box([width, 2.0, depth], trigger=True),
                                                         comp("WaitArea", fields)]))


# ---------------- course ----------------

floor_parts = [(COURSE_START, PIT[0]), (PIT[1], COURSE_END)]
for i, (z0, z1) in enumerate(floor_parts):
    objects.append(obj(f"Floor_{i}", [0, -0.5, (z0 + z1) / 2], [box([WIDTH, 1, z1 - z0])], layer=FLOOR))
middle = (COURSE_START + COURSE_END) / 2
length = COURSE_END - COURSE_START
for side, x in (("Left", -HALF - 0.25), ("Right", HALF + 0.25)):
    objects.append(obj(f"Wall_{side}", [x, WALL_HEIGHT / 2, middle], [box([0.5, WALL_HEIGHT, length])]))
objects.append(obj("Wall_Back", [0, WALL_HEIGHT / 2, COURSE_START - 0.25], [box([WIDTH, WALL_HEIGHT, 0.5])]))
objects.append(obj("Wall_End", [0, WALL_HEIGHT / 2, COURSE_END + 0.25], [box([WIDTH, WALL_HEIGHT, 0.5])]))

# Start: sixty points, ten rows of six from the front (a battle of fewer places takes the front rows),
# over the first save-point group, and the level's border ahead.
start_points = []
for row in range(10):
    for column, x in enumerate((-7.5, -4.5, -1.5, 1.5, 4.5, 7.5)):
        start_points.append(obj(f"StartPoint_{row * 6 + column:02d}", [x, 0, 9.5 - 2.0 * row],
                                [comp("SavePoint", {"_index": 0}),
                                 comp("StartPointRegister", {"isReplacable": True})]))
objects.append(obj("StartPoints", [0, 1, -12.5], [box([WIDTH, 2, 21], trigger=True),
                                                  comp("SavePointGroup", {"index": 0})], start_points))
start_border = obj("StartBorder", [0, 1.5, -1.0], [box([WIDTH, 3, 0.5])])
objects.append(start_border)
lane_switch("Start", -12.5, 21, [[(x, 7.0), (x, 16.0)] for x in (-7.5, -2.5, 2.5, 7.5)])

# ---------------- start-line barrier (z = 3) ----------------

border = comp("SwitchDoorStartBorder", {"startDelay": 1.0, "openingTime": 0.8, "totalDistance": 0.0})
slots = []
panels = []
for i, x in enumerate((-7.5, -2.5, 2.5, 7.5)):
    panel = obj(f"Panel{i}", None, [mesh("level16_border"), box([5.0, 3.0, 0.4], center=[0, 1.5, 0])])
    panels.append(panel)
    slots.append(obj(f"Slot{i}", [x, 3.0, 0], None, [panel]))
border["fields"]["doorTransformList"] = [ref(p) for p in panels]
objects.append(obj("StartLineBarrier", [0, 0, 3.0], net() + [border],
                   [obj("PR_root", None, None, slots), obj("PY_root")]))

objects.append(networked_box("ItemBox_L", [-5, 1.0, 7.5]))
objects.append(networked_box("ItemBox_R", [5, 1.0, 7.5]))
save_group(1, 6.0)

# ---------------- fast switch gate (z = 12) ----------------

fast = comp("SwitchDoorFast", {"startDelay": 0.5, "openingTime": 0.6, "closingTime": 0.6, "openStayTime": 3.5,
                               "closeStayTime": 2.0, "interval": 20.0, "movingDeltaTime": 0.1,
                               "stayDeltaTime": 0.3, "maxSpeed": 0.4, "minStayTime": 2.0,
                               "totalDistance": 4.0})
slots = []
panels = []
for i, x in enumerate((-7.5, -2.5, 2.5, 7.5)):
    panel = obj(f"Panel{i}", None, [mesh("level16_gate"), box([5.0, 4.0, 0.4], center=[0, -2.0, 0])])
    panels.append(panel)
    slots.append(obj(f"Slot{i}", [x, 0, 0], None, [panel]))
fast["fields"]["doorTransformList"] = [ref(p) for p in panels]
objects.append(obj("FastGate", [0, 0, 12.0], net() + [fast], [obj("PR_root", None, None, slots), obj("PY_root")]))
# Bots stand while the gate is shut or moving, and run while it is open.
wait_area("FastGate", 10.0, 2.5, fast, 0.05, 1.5)

# ---------------- switch doors on movers (z = 20 to 41) ----------------

# A door that lifts out of the way and comes back down.
slider = comp("SwitchDoor", {"doorType": 1, "doorState": 1, "offset": 3.6, "startDelay": 0.0,
                             "openingTime": 0.6, "closingTime": 0.6, "openStayTime": 3.0, "closeStayTime": 2.0})
objects.append(obj("SlidingDoor", [0, 0, 20.0], net() + [slider], [
    obj("PR_root", None, [mesh("level16_door")]),
    obj("PY_root", None, [comp("MoveBehaviour", {"moveMode": 0}), box([WIDTH, 4.0, 0.4], center=[0, 2.0, 0])])]))
# Its mover runs towards the closed end in [0.5, 1) and towards the open end in [0, 0.5): bots go only
# while it is nearly or fully open.
wait_area("SlidingDoor", 18.0, 2.5, slider, 0.35, 0.55, reverse=True)

# The same on a mover that speeds up during the race.
fast_mover = comp("MoveBehaviour", {"moveMode": 0})
speeding = comp("SwitchDoorFastOriginal", {
    "doorType": 0, "offset": 4.2, "startDelay": 0.5, "openingTime": 0.6, "closingTime": 0.6,
    "openStayTime": 3.0, "closeStayTime": 2.0, "moveBehaviour": ref(fast_mover), "interval": 25.0,
    "movingDeltaTime": 0.05, "stayDeltaTime": 0.2, "maxSpeed": 0.4, "minStayTime": 2.0, "squzzePower": 2.0})
squeeze = obj("Squeeze", [0, 1.0, 0])
speeding["fields"]["squzzeArea"] = ref(squeeze)
objects.append(obj("SpeedingDoor", [0, 0, 27.0], net() + [speeding], [
    obj("PR_root", None, [mesh("level16_door")]),
    obj("PY_root", None, [fast_mover, box([WIDTH, 4.0, 0.4], center=[0, 2.0, 0])],
        [obj("Volume", None, [box([WIDTH, 4.0, 1.2], trigger=True, center=[0, 2.0, 0]),
                              comp("_GearTriggerArea", {"gear": ref(speeding)})])]),
    squeeze]))
# Placed closed and opening first, its mover runs towards the open end in [0.5, 1) and back in [0, 0.5):
# bots stand while it is shut and through most of its opening.
wait_area("SpeedingDoor", 25.0, 2.5, speeding, 0.1, 0.8)

# A door that flattens into the floor.
scale_door = comp("SwitchDoorByScale", {"DoorState": 1, "startDelay": 0.3, "openingTime": 0.6,
                                        "closingTime": 0.6, "openStayTime": 3.0, "closeStayTime": 2.0})
objects.append(obj("FlatteningDoor", [0, 0, 34.0], net() + [scale_door], [
    obj("PR_root", None, [mesh("level16_door")]),
    obj("PY_root", None, [comp("ScaleBehaviour"), box([WIDTH, 4.0, 0.4], center=[0, 2.0, 0])])]))

# A bar in a doorway that turns a quarter round every second and a half.
objects.append(wall("Wall_TurnL", -HALF, -5.0, 41.0))
objects.append(wall("Wall_TurnR", 5.0, HALF, 41.0))
objects.append(obj("TurningBar", [0, 0, 41.0], net() + [comp("RotatingSwitchDoor", {
    "angle": 90.0, "interval": 1.5, "duration": 0.5})], [
    obj("PR_root", None, [mesh("level16_bar")]),
    obj("PY_root", None, [comp("RotateBehaviour"), box([10.0, 3.0, 0.5], center=[0, 1.5, 0])])]))
objects.append(obj("DodgeArea_TurningBar", [0, 1.0, 41.0], [comp("SphereCollider", {"radius": 2.5, "isTrigger": True}),
                                                            comp("DodgeArea", {"factor": 1.5})]))
lane_switch("Movers", 16.5, 2, [[(x, 22.0), (x, 29.0), (x, 36.0), (x2, 39.0), (x2, 44.0), (x2, 50.0)]
                                for x, x2 in ((-6.0, -3.0), (-2.0, -3.0), (2.0, 3.0), (6.0, 3.0))])
save_group(2, 47.0)

# ---------------- door leaves (z = 52 and 58) ----------------


def leaf_pair(name, z, kind, fields):
    objects.append(wall(f"Wall_{name}L", -HALF, -5.0, z))
    objects.append(wall(f"Wall_{name}R", 5.0, HALF, z))
    left = obj("LeftLeaf", [-2.5, 0, 0], [comp("Door"), comp("SyncTransform"), mesh("level16_leaf"),
                                          box([5.0, 4.0, 0.4], center=[0, 2.0, 0])])
    right = obj("RightLeaf", [2.5, 0, 0], [comp("Door"), comp("SyncTransform"), mesh("level16_leaf"),
                                           box([5.0, 4.0, 0.4], center=[0, 2.0, 0])])
    pair = comp(kind, dict(fields, moveDistance=5.0, switchSpeed=0.1,
                           leftDoor=ref(left["components"][0]), rightDoor=ref(right["components"][0])))
    objects.append(obj(name, [0, 0, z], net() + [pair], [left, right]))


leaf_pair("RhythmDoor", 52.0, "RythmedDoor", {"openDuration": 3.0, "closeDuration": 2.0, "firstOpenDelay": 0.5})
leaf_pair("ChanceDoor", 58.0, "RandomDoor", {"randomCycle": 1.0, "switchProbability": 0.7, "firstOpenDelay": 0.5})
lane_switch("Leaves", 48.5, 2, [[(x, 54.0), (x, 60.0), (x, 62.0)] for x in (-2.5, 0.0, 2.5)])

# ---------------- polarity doors (z = 66) ----------------

DOOR_Z = 66.0
# The outer walls reach 3 m in front of the doors: a bot pressed beside a doorway stands against the
# bar in front of the door, where its strike reaches the bar, and not in a corner before the wall.
objects.append(wall("Wall_PolarityL", -HALF, -8.0, DOOR_Z - 1.5, depth=3.5))
objects.append(wall("Wall_PolarityM", -2.0, 2.0, DOOR_Z))
objects.append(wall("Wall_PolarityR", 8.0, HALF, DOOR_Z - 1.5, depth=3.5))


def polarity_group(name, x):
    door = obj(f"{name}Door", [0, 0, 0], net() + [
        comp("PolarityDoor", {"duration": 1.0, "moveDisplacement": [0, -8.2, 0]}), comp("SyncTransform"),
        mesh("level16_polarity"), box([6.0, 8.0, 0.4], center=[0, 4.0, 0])])
    group = obj(name, [x, 0, DOOR_Z], None, [door])
    objects.append(group)
    return group


positive = polarity_group("Positive", -5.0)
negative = polarity_group("Negative", 5.0)
stick = obj("Stick", [0, 1.8, 0], [comp("SyncTransform"), mesh("level16_stick")])
# The bar is the handle's body: solid, on the breakable layer, so that an attack that reaches it strikes
# the handle. It stands in the doorways, so a bot that hops it lands in an open doorway; a closed door
# covers it, so a bot pressed against that door has it within its strike's reach and no ledge to stand
# on above its strike.
bar = obj("Bar", [0, 0.75, 0.55], [box([WIDTH, 0.6, 0.3]), kinematic(), mesh("level16_handle")], layer=BREAKABLE)
handle = comp("PolarityDoorsHandle", {"stick": ref(stick), "coolDown": 3.0})
objects.append(obj("PolarityHandle", [0, 0, DOOR_Z - 0.55], net() + [handle, box([WIDTH, 2.0, 1.2], trigger=True,
                                                                                  center=[0, 1.0, 0])],
                   [stick, bar]))
objects.append(obj("PolaritySystem", None, net() + [comp("PolarityDoorsSystem", {
    "positiveDoorsGroup": ref(positive), "negetiveDoorsGroup": ref(negative), "handle": ref(handle)})]))
# Close to the bar: by then the bot's tree has struck it, and the jump comes a moment later.
objects.append(obj("JumpArea_PolarityHandle", [0, 1.0, DOOR_Z - 1.2],
                   [box([WIDTH, 2.0, 0.6], trigger=True),
                    comp("JumpArea", {"stayJump": False, "douleJump": False, "BigJump": False, "jumpDelay": 0.4})]))
lane_switch("Polarity", 62.0, 2, [[(x, 68.0), (x, 74.0)] for x in (-5.0, 5.0)])

save_group(3, 71.0)
objects.append(networked_box("ItemBox_Button_L", [-5, 1.0, 73.5]))
objects.append(networked_box("ItemBox_Button_R", [5, 1.0, 73.5]))

# ---------------- button and room doors (z = 76 to 88) ----------------

slide_left = obj("SlideLeafLeft", [2.0, 0, 0], [comp("SyncTransform"), mesh("level16_room"),
                                                box([4.0, 4.0, 0.4], center=[0, 2.0, 0])])
slide_right = obj("SlideLeafRight", [-2.0, 0, 0], [comp("SyncTransform"), mesh("level16_room"),
                                                   box([4.0, 4.0, 0.4], center=[0, 2.0, 0])])
# The left leaf slides towards +x and the right one towards -x: the leaf on the +x side is the left one.
slide = comp("SlideDoor", {"speed": 4.0, "distance": 4.0, "leftDoor": ref(slide_left), "rightDoor": ref(slide_right)})
objects.append(wall("Wall_SlideL", -HALF, -4.0, 82.0))
objects.append(wall("Wall_SlideR", 4.0, HALF, 82.0))
slide_door = obj("SlideDoor", [0, 0, 82.0], net() + [slide], [slide_left, slide_right])
objects.append(slide_door)

# Swing leaves hinged at the doorway's edges, under a frame whose z axis points up, so that their local
# z angle swings them.
swing_left = obj("SwingLeafLeft", [-4.0, 0, 0], [comp("SyncTransform"), mesh("level16_room"),
                                                 box([4.0, 0.4, 4.0], center=[2.0, 0, 2.0])])
swing_right = obj("SwingLeafRight", [4.0, 0, 0], [comp("SyncTransform"), mesh("level16_room"),
                                                  box([4.0, 0.4, 4.0], center=[-2.0, 0, 2.0])])
swing = comp("OpenDoor", {"speed": 90.0, "maxAngle": 90.0, "innerOpen": True,
                          "leftDoor": ref(swing_left), "rightDoor": ref(swing_right)})
objects.append(wall("Wall_SwingL", -HALF, -4.0, 88.0))
objects.append(wall("Wall_SwingR", 4.0, HALF, 88.0))
swing_door = obj("SwingDoor", [0, 0, 88.0], net() + [swing],
                 [obj("Frame", None, None, [swing_left, swing_right], euler=[-90, 0, 0])])
objects.append(swing_door)

button = comp("SimpleButton", {"highlightMaterial": "level16_pressed", "distance": 0.3, "onPush": {"listeners": [
    {"target": ref(slide_door), "method": "Open"}, {"target": ref(swing_door), "method": "Open"}]}})
cap = obj("Cap", None, [mesh("level16_button")])
button["fields"]["buttonMesh"] = ref(cap["components"][0])
objects.append(obj("Button", [0, 0.5, 76.0], net() + [box([WIDTH, 1.0, 2.0], trigger=True), button,
                                                      comp("_CorvidGearTriggerArea", {"gear": ref(button)})],
                   [cap]))
lane_switch("Rooms", 73.0, 2, [[(x, 78.0), (x, 84.0), (x, 90.0), (x2, 93.0)] for x, x2 in
                               ((-1.5, -5.0), (0.0, -5.0), (0.0, 5.0), (1.5, 5.0))])
save_group(4, 92.0)

# ---------------- lever and trap panels (z = 96 to 108) ----------------

objects.append(wall("Wall_LeverMiddle", -0.5, 0.5, 102.0, depth=12.0))


def trap_lane(name, x):
    """Three panels over the pit, hinged at their near edges; they drop when their side opens."""
    panels = []
    for i in range(3):
        z = PIT[0] + 2.0 * i
        panels.append(obj(f"{name}Panel{i}", [x, 0, z], net() + [comp("Trap_Rectangle", {
            "mode": 1, "isLoop": True, "doorOpenTime": 0.3, "doorCloseTime": 0.4, "doorStayOpenDuration": 0.0,
            "doorStayCloseDuration": 0.0, "doorMaxAngle": 80.0, "inverseRotateDirection": True,
            "gearState": 1})], [
            obj("PR_root", None, [mesh("level16_panel")]),
            obj("PY_root", None, [comp("RotateBehaviour", {"mode": 1, "isLoop": True}),
                                  box([9.4, 0.3, 2.0], center=[0, -0.15, 1.0])])]))
    group = obj(f"{name}Group", None, None, panels)
    objects.append(group)
    return group, panels


# The minus pad is in the left lane and drops the right lane's panels; the plus pad the other way round.
minus_group, minus_panels = trap_lane("Minus", 5.0)
plus_group, plus_panels = trap_lane("Plus", -5.0)
minus_pad_mesh = mesh("level16_pad")
plus_pad_mesh = mesh("level16_pad")
lever = comp("DoorSwitch", {"minusMesh": ref(minus_pad_mesh), "plusMesh": ref(plus_pad_mesh),
                            "highlightMaterial": "level16_pressed", "warningMaterial": "level16_warning",
                            "minusGroup": ref(minus_group), "plusGroup": ref(plus_group), "resetTime": 1.0})
lever_object = obj("Lever", [0, 2.5, 95.5], net() + [lever, mesh("level16_lever")])
objects.append(lever_object)
for name, x, pad_mesh, side in (("MinusPad", -5.0, minus_pad_mesh, "Minus"), ("PlusPad", 5.0, plus_pad_mesh, "Plus")):
    objects.append(obj(name, [x, 0.5, 97.5], [pad_mesh, box([9.0, 1.0, 2.0], trigger=True), comp("TriggerComponent", {
        "triggerEnter": {"listeners": [{"target": ref(lever_object), "method": f"Trigger{side}Enter"}]},
        "triggerExit": {"listeners": [{"target": ref(lever_object), "method": f"Trigger{side}Exit"}]}})]))
# Bots stand at the edge while their lane's panels hang open.
wait_area("MinusLane", 99.2, 1.2, minus_panels[0]["components"][2], 0, 0, x=5.0, width=9.0)
wait_area("PlusLane", 99.2, 1.2, plus_panels[0]["components"][2], 0, 0, x=-5.0, width=9.0)
lane_switch("Lever", 93.5, 2, [[(x, 97.5), (x, 107.0), (x2, 110.0), (x2, 118.0)] for x, x2 in
                               ((-5.0, -3.0), (-3.0, -3.0), (3.0, 3.0), (5.0, 3.0))])
save_group(5, 110.0)

# ---------------- one-way door and push area (z = 114 to 126) ----------------

solid = obj("Solid", None, [box([WIDTH, 4.0, 0.5], center=[0, 2.0, 0])], active=False)
one_way_trigger = obj("Trigger", None, [box([WIDTH, 4.0, 2.0], trigger=True, center=[0, 2.0, 0]), kinematic()],
                      [solid])
one_way_trigger["components"].append(comp("SingleWayDoorTrigger", {"collider": ref(solid["components"][0]),
                                                                   "trigger": ref(one_way_trigger["components"][0])}))
objects.append(obj("OneWayDoor", [0, 0, 114.0], net() + [comp("SingleWayDoor")], [one_way_trigger]))
objects.append(obj("PushArea_Finish", [0, 1.0, 122.0], [box([WIDTH, 2.0, 8.0], trigger=True), comp("ForceArea", {"force": 0.02})]))
lane_switch("Finish", 116.0, 2, [[(x, GOAL_Z + 2.0)] for x in (-6.0, -2.0, 2.0, 6.0)])

# ---------------- goal, reset volume, level flow ----------------

goal_component = comp("Goal")
objects.append(obj("Goal", [0, 1.0, GOAL_Z], [view(3), box([WIDTH, 4, 2], trigger=True), goal_component]))
objects.append(obj("ResetVolume", [0, -12.0, middle], [box([80, 6.0, 200], trigger=True), comp("ResetTrigger")]))

objects.insert(0, level_flow(16, goal_component, start_border, 180, normal_duration=100.0))

level_intro.add_to_scene(objects)
end_lanes_in_next_switch(objects)
write(sys.argv[1], {"objects": objects})
