# Writes the floors race, content/scenes/Level_17_art.json: a walled course along +z through one station
# per family of floor, fan and gate gear:
#
#   z =   2  a start gate that sinks into the floor two seconds after the game starts
#   z =   8  breaking floors: tiles over a pit that darken and give way, ice tiles, tower tiles
#   z =  40  trap doors on timers over pits: swinging panels, then ring doors the server turns
#   z =  56  fans: a fan switch, a fan button driving a push area, a steady push area, an air stream
#   z =  96  gates: swing gates armed by the first racer, a door that opens at a touch, crates to break
#   z = 116  a round floor of sector doors under a spinning mask
#   z = 128  one of three pillar layouts, picked by the server
#   z = 138  pillars that come and go on a timer, then the goal at z = 144
#
# Bots take lanes from path switches, stand in front of open trap doors (wait volumes), swerve round
# pillars (dodge volumes) and strike the crates in front of them (their behaviour tree). Every networked
# gear object carries its network view, and a networked object where it has packed state or a network
# transform on its physics root.
#
#   /usr/bin/python3 content/tools/level_17_art.py content/scenes/Level_17_art.json
import math
import sys

from race_course import level_flow
import level_intro
from scene_writer import FLOOR, box, comp, end_lanes_in_next_switch, item_box, kinematic, obj, ref, start, view, write

start(17000)

BREAKABLE = 26
COURSE_START = -24.0
COURSE_END = 150.0
WIDTH = 20.0
HALF = WIDTH / 2
WALL_HEIGHT = 10.0
GOAL_Z = 144.0
SECTOR_Z = 116.0
COLUMNS = (-7.5, -2.5, 2.5, 7.5)

objects = []
_views = [1700]


def next_view():
    _views[0] += 1
    return _views[0]


def net(packed=True):
    """The network view of a gear object, and its networked object when it has packed state."""
    made = [view(next_view())]
    if packed:
        made.append(comp("NetObject"))
    return made


def networked_box(name, pos):
    """A race item box whose packed state goes in the state frames."""
    made = item_box(name, pos, next_view())
    made["components"].insert(1, comp("NetObject"))
    return made


def mesh(material):
    return comp("MeshRenderer", {"materials": [material]})


def wall(name, x0, x1, z, height=WALL_HEIGHT, depth=0.5):
    return obj(name, [(x0 + x1) / 2, height / 2, z], [box([x1 - x0, height, depth])])


def lane_switch(name, z, depth, lanes):
    """A path switch across the course at z handing each bot one of the lanes (lists of (x, z))."""
    refs = []
    for i, points in enumerate(lanes):
        section = comp("PathSection", {"priority": 0})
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


def wait_area(name, x, z, depth, gear, first_base=False, width=5.0):
    fields = {"gear2" if first_base else "gear": ref(gear), "min": 0, "max": 0}
    objects.append(obj(f"WaitArea_{name}", [x, 1.0, z], [box([width, 2.0, depth], trigger=True),
                                                         comp("WaitArea", fields)]))


def dodge(name, x, z, radius=1.8):
    return obj(f"DodgeArea_{name}", [x, 1.0, z], [comp("SphereCollider", {"radius": radius, "isTrigger": True}),
                                                  comp("DodgeArea", {"factor": 1.5})])


# ---------------- course ----------------

# Floor pieces (z from, z to, top); the gaps between them are pits over the reset volume.
floors = [(COURSE_START, 8.0, 0.0), (20.0, 28.0, 0.0), (28.0, 34.0, -0.5), (36.0, 40.0, 0.0), (44.0, 46.0, 0.0),
          (50.0, 107.0, 0.0), (125.0, COURSE_END, 0.0)]
for i, (z0, z1, top) in enumerate(floors):
    objects.append(obj(f"Floor_{i}", [0, top - 0.5, (z0 + z1) / 2], [box([WIDTH, 1, z1 - z0])], layer=FLOOR))
# The tower tiles' lowered floor climbs back on a ramp.
rise = math.degrees(math.atan2(0.5, 2.0))
objects.append(obj("Floor_Ramp", [0, -0.35, 35.0], [box([WIDTH, 0.2, 2.1])], layer=FLOOR, euler=[-rise, 0, 0]))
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
lane_switch("Start", -12.5, 21, [[(x, 7.0), (x, 21.0)] for x in COLUMNS])

# ---------------- start gate (z = 2) ----------------

# Its z axis points up: it slides down along it into the floor.
objects.append(obj("StartGate", [0, 0, 2.0], net(packed=False) + [
    comp("InitiationDoorOpen", {"openSpeed": 10.0, "startTime": 2.0}),
    box([WIDTH, 0.5, 3.8], center=[0, 0, 1.9]), mesh("level17_gate")], euler=[-90, 0, 0]))
objects.append(networked_box("ItemBox_L", [-5, 1.0, 4.5]))
objects.append(networked_box("ItemBox_R", [5, 1.0, 4.5]))
save_group(1, 5.5)

# ---------------- breaking floors (z = 8 to 34) ----------------

objects.append(obj("JumpArea_Tiles", [0, 1.0, 7.3], [box([WIDTH, 2.0, 1.0], trigger=True), comp("JumpArea", {
    "stayJump": False, "douleJump": False, "BigJump": False, "jumpDelay": 0.0})]))
# Tiles over the pit: each darkens once per occupied second and gives way after the second step.
for row, z in enumerate((10.0, 14.0, 18.0)):
    for column, x in enumerate(COLUMNS):
        tile = comp("BrokenFloorSeveral", {"brokenTimes": 2, "CDTime": 1.0, "beforeBrokenTime": 0.8,
                                           "resetTime": 4.0, "trembleDistance": 0.2, "trembleTime": 0.4})
        objects.append(obj(f"Tile_{row}{column}", [x, 0, z], net(packed=False) + [tile], [
            obj("PR_root", None, [mesh("level17_tile")]),
            obj("PY_root", None, None, [
                obj("Trigger", [0, 0.5, 0], [box([5.0, 1.0, 4.0], trigger=True),
                                             comp("_CorvidGearTriggerArea", {"gear": ref(tile)})]),
                obj("Solid", None, [box([5.0, 0.4, 4.0], center=[0, -0.2, 0])])])]))

# Ice: slippery while a racer stands on it; bombs and boomerangs shatter it.
for column, x in enumerate(COLUMNS):
    ice = comp("BrokenFloor", {"triggerTimes": 2, "crushingLeadTime": 0.5, "resetTime": 6.0, "inertia": 0.6})
    objects.append(obj(f"Ice_{column}", [x, 0, 24.0], net() + [ice], [
        obj("PR_root", None, [mesh("level17_ice")]),
        obj("PY_root", None, None, [
            obj("Trigger", [0, 0.5, 0], [box([5.0, 1.0, 4.0], trigger=True),
                                         comp("CorvidGearTriggerArea", {"gear": ref(ice)})]),
            obj("Solid", None, [box([5.0, 0.2, 4.0], center=[0, -0.1, 0])])])]))

# Tower tiles over the lowered floor: the first racer on one breaks it, the back row comes back.
storeys = []
for row, (z, repeat) in enumerate(((29.5, False), (32.5, True))):
    tiles = []
    for column, x in enumerate(COLUMNS):
        clip = comp("ClipAnimation")
        if repeat:
            tower = comp("BrokenFloorUseAnim_Repeat", {"ResetTime": 5.0, "animator": ref(clip)})
        else:
            tower = comp("BrokenFloorUseAnim")
        tiles.append(obj(f"Tower_{row}{column}", [x, 0, 0], net(packed=False) + [tower], [
            obj("PR_root", None, [mesh("level17_tower"), clip]),
            obj("PY_root", None, None, [
                obj("Solid", None, [box([5.0, 0.3, 3.0], center=[0, -0.15, 0]),
                                    comp("_CorvidGearTriggerArea", {"gear": ref(tower)})])])]))
    storeys.append(obj(f"Storey_{row + 1}", [0, 0, z], [comp("BrokenFloorLevel", {"CurrentFloor": row + 1})], tiles))
objects.extend(storeys)
objects.append(obj("FloorManager", None, net(packed=False) + [comp("BrokenFloorManager")]))
lane_switch("Floors", 21.0, 2, [[(x, 27.0), (x, 37.0)] for x in COLUMNS])
save_group(2, 37.5)

# ---------------- trap doors (z = 40 to 50) ----------------

for column, x in enumerate(COLUMNS):
    panel = comp("Trap_Rectangle", {"mode": 0, "isLoop": True, "startDelay": 0.8 * column,
                                    "doorStayOpenDuration": 1.2, "doorStayCloseDuration": 2.5,
                                    "doorOpenTime": 0.4, "doorCloseTime": 0.25, "doorMaxAngle": 80.0,
                                    "inverseRotateDirection": True, "gearState": 1})
    objects.append(obj(f"Trap_{column}", [x, 0, 40.0], net() + [panel], [
        obj("PR_root", None, [mesh("level17_trap")]),
        obj("PY_root", None, [comp("RotateBehaviour", {"mode": 0, "isLoop": True}),
                              box([4.9, 0.3, 4.0], center=[0, -0.15, 2.0])])]))
    wait_area(f"Trap_{column}", x, 38.3, 1.2, panel)

for column, x in enumerate(COLUMNS):
    ring = comp("Trap_Ring", {"startDelay": 0.7 * column, "doorStayOpenDuration": 1.0,
                              "doorStayCloseDuration": 3.0, "doorMaxAngle": 80.0, "doorOpenTime": 0.5,
                              "doorCloseTime": 0.5})
    objects.append(obj(f"Ring_{column}", [x, 0, 48.0], net() + [ring], [
        obj("PR_root", None, [mesh("level17_ring")]),
        obj("PY_root", None, [comp("SyncTransform"), box([4.9, 0.3, 4.0], center=[0, -0.15, 0])])]))
    wait_area(f"Ring_{column}", x, 45.0, 1.2, ring, first_base=True)
lane_switch("Traps", 37.0, 1, [[(x, 45.0), (x, 51.0), (x, 54.0)] for x in COLUMNS])
save_group(3, 52.5)
objects.append(networked_box("ItemBox_Fans_L", [-5, 1.0, 54.0]))
objects.append(networked_box("ItemBox_Fans_R", [5, 1.0, 54.0]))

# ---------------- fans (z = 56 to 90) ----------------

fan = obj("Fan", [0, 3.0, 70.0], [mesh("level17_fan")])
objects.append(fan)
minus_pad_mesh = mesh("level17_pad")
plus_pad_mesh = mesh("level17_pad")
fan_switch = obj("FanSwitch", [0, 0.2, 57.0], net(packed=False) + [comp("FanSwitch", {
    "minusMesh": ref(minus_pad_mesh), "plusMesh": ref(plus_pad_mesh), "highlightMaterial": "level17_pressed",
    "fan": ref(fan), "moveSpeed": 1.0, "maxDistance": 5.0})])
objects.append(fan_switch)
for name, x, pad, side in (("FanMinusPad", -5.5, minus_pad_mesh, "Minus"), ("FanPlusPad", 5.5, plus_pad_mesh, "Plus")):
    objects.append(obj(name, [x, 0.5, 57.0], [pad, box([8.0, 1.0, 2.0], trigger=True), comp("TriggerComponent", {
        "triggerEnter": {"listeners": [{"target": ref(fan_switch), "method": f"{side}Enter"}]},
        "triggerExit": {"listeners": [{"target": ref(fan_switch), "method": f"{side}Exit"}]}})]))

fan_area = comp("ForceArea", {"force": 0.0})
fan_look = mesh("level17_wind")
fan_area["fields"]["fanEffect"] = ref(fan_look)
objects.append(obj("FanArea", [0, 1.0, 66.0], [box([WIDTH, 2.0, 8.0], trigger=True), fan_look, fan_area]))
button_mesh = mesh("level17_button")
labels = obj("Labels", None, None, [obj(f"Level{i + 1}", None, active=False) for i in range(3)])
button = comp("FanButton", {"buttonMesh": ref(button_mesh), "highlightMaterial": "level17_pressed",
                            "indexText": ref(labels), "forceArea": ref(fan_area), "rounds": [0.01, 0.02, 0.03]})
objects.append(obj("FanButton", [0, 0.5, 60.0], net(packed=False) + [
    box([6.0, 1.0, 2.0], trigger=True), comp("_CorvidGearTriggerArea", {"gear": ref(button)}), button],
    [obj("ButtonMesh", None, [button_mesh]), labels]))

# A steady wind towards the goal.
objects.append(obj("PushArea_Wind", [0, 1.0, 75.0], [box([WIDTH, 2.0, 6.0], trigger=True), comp("ForceArea", {"force": 0.02})]))

# An air stream along the course: the gear's up axis points forward.
timing = comp("AirBlowBehaviour", {"duration": 1.5, "force": 0.012})
air_volume = box([WIDTH, 8.0, 2.0], trigger=True, center=[0, 4.0, 0])
air = comp("AirBlow", {"Abb": ref(timing), "AirPre": ref(air_volume)})
air_look = obj("AirLook", [0, 4.0, 0], [mesh("level17_air")])
timing["fields"]["Air"] = ref(air_look)
objects.append(obj("AirStream", [0, 1.0, 81.0], net(packed=False) + [timing, air], [
    air_look, obj("AirVolume", None, [air_volume, comp("_CorvidGearTriggerArea", {"gear": ref(air)})])],
    euler=[90, 0, 0]))
# Kickers by the walls push a racer that brushes them back a little.
for side, x in (("L", -9.5), ("R", 9.5)):
    objects.append(obj(f"Kicker_{side}", [x, 0.75, 86.0], [box([1.0, 1.5, 1.0]), comp("ForceBehaviour", {"force": 30.0}),
                                                          mesh("level17_kicker")]))
lane_switch("Fans", 54.5, 1, [[(x, 58.0), (x, 90.0), (x2, 93.0)] for x, x2 in
                              ((-5.5, -5.5), (-1.0, -5.5), (1.0, 5.5), (5.5, 5.5))])
save_group(4, 91.5)

# ---------------- gates and obstacles (z = 96 to 102) ----------------

objects.append(wall("Wall_GateL", -HALF, -8.0, 96.0))
objects.append(wall("Wall_GateM", -3.0, 3.0, 96.0))
objects.append(wall("Wall_GateR", 8.0, HALF, 96.0))
for side, x in (("L", -5.5), ("R", 5.5)):
    gate = comp("Gate_TwoWay", {"doorOpenNumber": 100, "doorStayOpenDuration": 2.5, "doorStayCloseDuration": 0.5,
                                "doorOpenTime": 0.6, "doorCloseTime": 0.6, "doorMaxAngle": 85.0, "isRight": True})
    # The hinge is at the gate's foot: a swing lays it flat away from the racers, towards +z.
    objects.append(obj(f"Gate_{side}", [x, 0, 96.0], net() + [gate], [
        obj("PR_root", None, [mesh("level17_gate")]),
        obj("PY_root", None, [comp("SyncTransform"), box([4.9, 3.0, 0.2], center=[0, 1.5, 0])]),
        obj("Volume", [0, 1.5, -1.0], [box([5.0, 3.0, 3.0], trigger=True), comp("CorvidGearTriggerArea", {"gear": ref(gate)})])]))

door = comp("BrokenDoor", {"IsOpenDoor": True})
objects.append(obj("TouchDoor", [0, 1.5, 99.5], net(packed=False) + [
    box([WIDTH, 3.0, 1.0], trigger=True), comp("_CorvidGearTriggerArea", {"gear": ref(door)}), door],
    [obj("Leaf", None, [comp("ClipAnimation"), mesh("level17_door")])]))

# Crates right across: the racers' attacks break them.
for column, x in enumerate(COLUMNS):
    objects.append(obj(f"Crate_{column}", [x, 0, 102.0], [view(next_view()), box([5.0, 1.6, 1.0], center=[0, 0.8, 0]),
                                                          kinematic(), comp("BreakableObstacle")],
                       [obj("Model", None, [mesh("level17_crate"), comp("Animator")])], layer=BREAKABLE))
lane_switch("Gates", 92.5, 1, [[(gx, 99.0), (x, 101.0), (x, 106.0)] for gx, x in
                               ((-5.5, -7.5), (-5.5, -2.5), (5.5, 2.5), (5.5, 7.5))])
save_group(5, 105.0)

# ---------------- sector trap (z = 116) ----------------

sector_doors = []
for i in range(12):
    angle = 30.0 * i
    x = 6.0 * math.sin(math.radians(angle))
    z = 6.0 * math.cos(math.radians(angle))
    sector_doors.append(obj(f"Sector{i}", [x, 0, z], net() + [comp("Trap_Sector", {
        "gearState": 0, "mode": 0, "isLoop": False, "doorOpenTime": 0.4, "doorCloseTime": 0.4,
        "doorStayOpenDuration": 1.2, "doorStayCloseDuration": 0.0, "doorMaxAngle": 90.0})], [
        obj("PR_root", None, [mesh("level17_sector")]),
        obj("PY_root", None, [comp("RotateBehaviour", {"mode": 0}), comp("SyncTransform"),
                              box([4.4, 0.3, 5.0], center=[0, -0.15, 0])])], euler=[0, angle, 0]))
mask_component = comp("Trap_SectorMask", {"maxRotateAngleSpeed": 360.0, "minimumRotateSpeed": 30.0,
                                          "rotateDelay": 0.3, "speedUpRotateTime": 0.6, "normalRotateTime": 0.6,
                                          "slowDownRotateTime": 1.2, "stopTime": 0.4})
controller = comp("Trap_SectorController", {"startDelay": 2.0, "doorStayOpenDuration": 2.0,
                                            "doorStayCloseDuration": 3.0, "groupOpenList": [2],
                                            "trapMask": ref(mask_component)})
mask_component["fields"]["controller"] = ref(controller)
objects.append(obj("SectorTrap", [0, 0, SECTOR_Z], None, sector_doors + [
    obj("Controller", None, [view(next_view()), controller]),
    obj("Hub", [0, -0.5, 0], [box([7.0, 1.0, 7.0])], layer=FLOOR)]))
objects.append(obj("SectorMask", [0, 4.0, SECTOR_Z], net() + [mask_component], [
    obj("PR_root", None, None, [obj(f"Shade{i}", None, [mesh("level17_shade")]) for i in range(12)]),
    obj("PY_root", None, [comp("SyncTransform")])]))
lane_switch("Sector", 106.0, 1, [[(x, 126.0), (x, 127.0)] for x in (-2.0, 0.0, 2.0)])

# ---------------- stage variants (z = 131) ----------------

variants = []
for i, xs in enumerate(((-5.0, 5.0), (0.0,), (-7.0, 0.0, 7.0))):
    parts = []
    for j, x in enumerate(xs):
        parts.append(obj(f"Pillar{j}", [x, 1.0, 0], [box([1.0, 2.0, 1.0]), mesh("level17_pillar")]))
        parts.append(dodge(f"Pillar{j}", x, 0))
    variants.append(obj(f"Variant{i}", None, None, parts))
stages = obj("Stages", [0, 0, 131.0], None, variants)
objects.append(stages)
objects.append(obj("StageSelector", None, net() + [comp("StageSelector", {"stages": ref(stages)})]))

# ---------------- timed effects (z = 136 to 140) ----------------

balls = [obj(f"Ball{i}", [x, 1.0, 138.0], [box([1.2, 2.0, 1.2]), mesh("level17_ball")]) for i, x in enumerate((-4.0, 4.0))]
objects.append(obj("ElectricBalls", None, [comp("ElectricBallGroup", {
    "delayTime": 0.5, "warningTime": 0.5, "showTime": 3.0, "hideTime": 3.0,
    "gearGroup": [ref(b) for b in balls]})], balls))
objects.extend(dodge(f"Ball{i}", x, 138.0) for i, x in enumerate((-4.0, 4.0)))
objects.append(obj("Laser", [0, 3.0, 136.0], [comp("LasterAnimSelecter")], [obj("Beam", None, [mesh("level17_laser")])]))
indicator = comp("Animator")
objects.append(obj("IndicatorBall", [-8.0, 4.0, 140.0], [indicator, comp("IndicatorBallLightEffect", {
    "waitTimes": [[1, 2], [3, 1]], "animator": ref(indicator)})]))
for i, x in enumerate((6.0, 8.0)):
    objects.append(obj(f"Cake{i}", [x, 4.0, 140.0], [comp("Animator"), comp("CakeOnConveyAnimatiorController", {
        "animatorSpeed": 0.5, "animtorIndex": i, "indexCount": 2})]))
lane_switch("Finish", 127.5, 1, [[(x, GOAL_Z + 2.0)] for x in (-6.0, -2.0, 2.0, 6.0)])

# ---------------- goal, reset volume, level flow ----------------

goal_component = comp("Goal")
objects.append(obj("Goal", [0, 1.0, GOAL_Z], [view(3), box([WIDTH, 4, 2], trigger=True), goal_component]))
objects.append(obj("ResetVolume", [0, -12.0, middle], [box([80, 6.0, 220], trigger=True), comp("ResetTrigger")]))

objects.insert(0, level_flow(17, goal_component, start_border, 180, normal_duration=100.0))

level_intro.add_to_scene(objects)
end_lanes_in_next_switch(objects)
write(sys.argv[1], {"objects": objects})
