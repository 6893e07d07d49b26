# Writes the throwers-and-fields race: its scene content/scenes/Level_30_art.json, the templates its gear
# spawns (content/templates/hazards/Level30_*.json: shells, logs, ice, walls, bubbles) and the animations
# of its catapult and cannons (content/anim/level30/: controllers and clips whose events drive the gear).
# A walled course along +z through eight zones, each entered through a path switch that hands the bots
# their lanes:
#   fields     a slowing patch, a booster, bouncy posts, a fountain and a launch pad on a moving border;
#   ice        an ice floor, an ice maker whose blocks slide back down the course, curve in a trajectory
#              volume and break an ice wall, and an ice block that breaks pearls;
#   gravity    two tilting cubes and a small planet, a ball held in a sphere of gravity above them;
#   throwers   a catapult (its bots wait in the spoon to be thrown) and an ejector plate;
#   spawners   simple logs rolling back down the left lanes to a cleaner, a boomerang launcher, a bomb
#              dropper with its warning decal;
#   cannons    a mortar shelling the middle, a path cannon fired by a floor button, electric stones;
#   walls      bubbles, cake cream that slows the middle, walls a creator sends across the course;
#   and the goal.
#
#   /usr/bin/python3 content/tools/level_30_art.py content
import pathlib
import sys

import race_course as rc
import level_intro
from scene_writer import box, comp, end_lanes_in_next_switch, kinematic, obj, ref, start, view, write

start(30000)

COURSE_START, COURSE_END, GOAL_Z = -12.0, 118.0, 112.0
FLOOR_MASK = 1 << rc.FLOOR
objects = []
templates = {}
views = iter(range(3001, 3099))


def vid():
    return next(views)


def relay(gear, second=True):
    return comp("_CorvidGearTriggerArea" if second else "CorvidGearTriggerArea", {"gear": ref(gear)})


# ---------------- animations ----------------
# Clip events reach a gear through its animation relay: "OnAnimationEvent" with BS_READY 0, BS_TRIGGER 1,
# BS_RESET 2; the path cannon's shot is "OnShootAnimationEvent".
def gear_event(time, which):
    return {"time": time, "functionName": "OnAnimationEvent", "intParameter": which}


anim = {
    # The spoon idles, ready once a second; fired, it throws 0.3 s in and is back 0.8 s in.
    "CatapultIdle.json": {"name": "CatapultIdle", "length": 1.0, "loop": True, "events": [gear_event(0.5, 0)]},
    "CatapultFire.json": {"name": "CatapultFire", "length": 1.2, "loop": False,
                          "events": [gear_event(0.3, 1), gear_event(0.8, 2)]},
    "Catapult.json": {"layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
        {"name": "Idle", "clip": "anim/level30/CatapultIdle.json"},
        {"name": "Fire", "clip": "anim/level30/CatapultFire.json"}],
        "transitions": [{"from": "Fire", "to": "Idle", "hasExitTime": True, "exitTime": 1}]}]},
    # The mortar shoots 0.3 s into its fire clip and aims again at its end.
    "MortarFire.json": {"name": "MortarFire", "length": 1.0, "loop": False,
                        "events": [gear_event(0.3, 1), gear_event(0.95, 0)]},
    "Mortar.json": {"layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
        {"name": "Idle", "length": 1, "loop": True},
        {"name": "Fire", "clip": "anim/level30/MortarFire.json"}],
        "transitions": [{"from": "Fire", "to": "Idle", "hasExitTime": True, "exitTime": 1}]}]},
    # The path cannon rises, shoots once per 0.5 s loop of its shot clip, and lowers.
    "PathCannonShoot.json": {"name": "PathCannonShoot", "length": 0.5, "loop": True,
                             "events": [{"time": 0.25, "functionName": "OnShootAnimationEvent"}]},
    "PathCannon.json": {"parameters": [{"name": "Up", "type": 9}, {"name": "Shoot", "type": 9},
                                       {"name": "Down", "type": 9}, {"name": "ShootSpeed", "type": 1}],
                        "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
                            {"name": "Idle", "length": 1, "loop": True},
                            {"name": "Up", "length": 0.2, "loop": True},
                            {"name": "Shoot", "clip": "anim/level30/PathCannonShoot.json"},
                            {"name": "Down", "length": 0.2}],
                            "transitions": [
                                {"from": "Any", "to": "Up", "conditions": [{"parameter": "Up", "mode": 1}]},
                                {"from": "Up", "to": "Shoot", "conditions": [{"parameter": "Shoot", "mode": 1}]},
                                {"from": "Any", "to": "Down", "conditions": [{"parameter": "Down", "mode": 1}]},
                                {"from": "Down", "to": "Idle", "hasExitTime": True, "exitTime": 1}]}]},
}


# ---------------- templates ----------------
def template(name, root_components, children=None, euler=None):
    templates[name] = {"root": obj(name, None, root_components, children, euler=euler)}


# The shell flies on its own bezier mover, its three points set by the mortar at each shot.
template("Level30_MortarShell", [view(), comp("CannonBullet", {"liveTime": 1.4, "BoomAreaTemplate": "BoomArea"}),
                                 comp("BezierMover")],
         [obj("PR_root", None, [comp("MeshRenderer")]), obj("PY_root", None, [comp("SyncTransform")])])
template("Level30_PathShell", [comp("CannonBulletDolly", {"lifeTime": 1.6, "BoomAreaTemplate": "BoomArea",
                                                           "floorLayer": FLOOR_MASK})],
         [obj("PR_root", None, [comp("MeshRenderer")]), obj("PY_root")])
# A log lying across two lanes; it rolls the way its template faces (back down the course).
log_gear = comp("WoodLogSimple", {"rotationSpeed": 200, "rollSpeed": 4, "flySpeed": 4, "fallSpeed": 3,
                                  "setBackPower": 7})
log_whole = obj("Complete", None, [comp("MeshRenderer")])
log_pieces = obj("Broken", None, None, [obj("Piece", None, [comp("Rigidbody", {"useGravity": False}),
                                                             comp("SphereCollider", {"radius": 0.2})])],
                 active=False)
template("Level30_Log", [view(), log_gear], [
    obj("PR_root", None, [comp("MeshRenderer")]),
    obj("PY_root", [0, 0.55, 0], [
        comp("Rigidbody", {"isKinematic": True, "useGravity": False, "mass": 3.0}),
        comp("CapsuleCollider", {"radius": 0.5, "height": 5.0, "direction": 0}),
        relay(log_gear),
        comp("WoodBroken", {"CompleteWall": ref(log_whole), "BrokenWall": ref(log_pieces)})],
        [log_whole, log_pieces]),
], euler=[0, 180, 0])
# An ice block; its name says "Obstacle", so placed ice breaks under it.
ice_block = comp("IceObject", {"Impactforce": 1.2, "X_axisSpeed": 1, "Y_axisSpeed": 1, "Z_axisSpeed": 1,
                               "forceType": 3})
template("Level30_IceObstacleBlock", [view(), ice_block], [
    obj("PR_root", None, [comp("MeshRenderer")]),
    obj("PY_root"),
    obj("Body", [0, 0.85, 0], [comp("Rigidbody", {"useGravity": False, "mass": 4.0, "constraints": 112}),
                               box([1.5, 1.5, 1.5]), relay(ice_block, second=False), comp("SyncTransform")]),
])
template("Level30_IcePieces", [view()], [obj("Shard", [0, 0.3, 0], [comp("MeshRenderer")])])
# A wall the creator sends across the course (its mover on the physics root, as statues have).
wall_gear = comp("MoveableBorderForStatue", {"isLoop": False})
wall_whole = obj("Complete", None, [comp("MeshRenderer")])
wall_pieces = obj("Broken", None, None, [obj("Piece", None, [comp("Rigidbody", {"useGravity": False}),
                                                              comp("SphereCollider", {"radius": 0.3})])],
                  active=False)
template("Level30_Wall", [view(), wall_gear, comp("WallBroken", {"CompleteWall": ref(wall_whole),
                                                                 "BrokenWall": ref(wall_pieces)})], [
    obj("PR_root", None, [comp("MeshRenderer")], [wall_whole, wall_pieces]),
    obj("PY_root", None, [comp("MoveBehaviour"), kinematic(), box([3, 1.2, 0.6]), relay(wall_gear)]),
])
template("Level30_Bubble", [comp("Bubble")], [obj("BubbleEffect", None, [comp("MeshRenderer")], active=False)])
templates["Level30_Bubble"]["root"]["components"][0]["fields"] = {
    "effect": ref(templates["Level30_Bubble"]["root"]["children"][0])}

# ---------------- course, start and goal ----------------
objects.append(rc.floor("Floor", COURSE_START, COURSE_END))
objects += rc.walls(COURSE_START, COURSE_END)
objects.append(obj("Wall_Back", [0, 2.5, COURSE_START - 0.25], [box([rc.WIDTH, 5, 0.5])]))
objects.append(obj("Wall_End", [0, 2.5, COURSE_END + 0.25], [box([rc.WIDTH, 5, 0.5])]))
pen, border = rc.start_pen(0.0)
objects += [pen, border]
goal, goal_component = rc.goal(GOAL_Z, 3)
objects.append(goal)
objects.append(rc.reset_volume(COURSE_START, COURSE_END))
objects += rc.item_boxes(5.0, 3090)

ZONES = {"fields": 9.0, "ice": 22.0, "gravity": 36.0, "throwers": 48.0, "spawners": 60.0, "cannons": 76.0,
         "walls": 92.0}
for i, name in enumerate(["ice", "gravity", "throwers", "spawners", "cannons", "walls"]):
    objects.append(rc.save_points(i + 1, ZONES[name]))


def lanes_to(z_next, xs=rc.LANES, via=()):
    return [[(x + dx, z) for dx, z in via] + [(x, z_next + 2.5)] for x in xs]


objects += rc.zone("Start", -5.0, [[(x, 4.0), (x, ZONES["fields"] + 2.5)] for x in rc.LANES], depth=8)

# ---------------- fields ----------------
bump = comp("SpeedBump", {"slowDown": 0.6, "jumpSlowDown": 0.7})
objects.append(obj("SpeedBump", [-7.0, 0.5, 14.0], [view(vid()), bump, box([6, 1, 5], trigger=True),
                                                    relay(bump, second=False)]))
booster = comp("AcceleratorBox", {"accDir": [0, 0, 1], "accelerator": 12})
objects.append(obj("Booster", [7.0, 0.5, 14.0], [view(vid()), booster, box([6, 1, 5], trigger=True),
                                                 relay(booster, second=False)]))
for i, x in enumerate((-2.0, 2.0)):
    post = comp("ElasticBehaviour", {"power": 6})
    objects.append(obj(f"BouncyPost_{i}", [x, 0.75, 13.0], [view(vid()), post, box([1, 1.5, 1]),
                                                            relay(post, second=False)]))
for i, x in enumerate((-4.5, 4.5)):
    post = comp("_ElasticBehaviour", {"power": 5, "LateralElasticity": True})
    objects.append(obj(f"Bumper_{i}", [x, 0.75, 17.5], [view(vid()), post, box([1, 1.5, 1]), relay(post)]))
fountain = comp("FountainGear", {"force": 3})
objects.append(obj("Fountain", [0, 0.75, 18.0], [view(vid()), fountain, box([4, 1.5, 4], trigger=True),
                                                 relay(fountain)], [obj("PR_root"), obj("PY_root")]))
# The pad launches while it rises (its first segment), a little over half of its cycle.
pad_border = comp("MoveableBorder", {"startDelay": 0.3, "wayPointList": [
    {"position": [0, 0.25, 0], "ease": 1, "stayTime": 0.3, "moveDuration": 1.2},
    {"position": [0, 0, 0], "ease": 1, "stayTime": 0.3, "moveDuration": 0.4}]})
pad = comp("ElasticArea", {"startElasticIndex": 0, "dir": [0, 0.8, 0.6], "power": 0.5})
objects.append(obj("LaunchPad", [5.0, 0.1, 20.0], [view(vid()), pad_border, pad], [
    obj("PR_root", None, [comp("MeshRenderer")]),
    obj("PY_root", None, [kinematic(), box([6, 0.2, 2.5]), relay(pad_border)], [
        obj("LaunchVolume", [0, 0.7, 0], [box([6, 1.2, 2.5], trigger=True), relay(pad)])]),
]))
objects += rc.zone("Fields", ZONES["fields"], lanes_to(ZONES["ice"]))

# ---------------- ice ----------------
ice_floor = comp("IceSurface")
objects.append(obj("IceFloor", [-5.0, 0.5, 29.0], [view(vid()), ice_floor, box([10, 1, 10], trigger=True),
                                                   relay(ice_floor)], [obj("PR_root"), obj("PY_root")]))
points = [obj(f"IcePoint_{i}", [x, 0, 0]) for i, x in enumerate((-3.0, 0.0, 3.0))]
maker = comp("IceMaker", {"iceModel": ["Level30_IceObstacleBlock"], "startTime": 1.0, "iceState": 0,
                          "generateIcePos": [ref(p) for p in points], "IceInitialVelocity": 5, "timeOne": 1.5})
objects.append(obj("IceMaker", [6.0, 0.0, 36.5], [view(vid()), maker], [obj("PR_root"), obj("PY_root")] + points))
# Blocks that slide back to the zone's start are taken away there.
objects.append(obj("IceResetTrigger", [6.0, 1.0, 23.0], [box([8, 2, 1], trigger=True)]))
trajectory = comp("SimulatedTrajectory", {"maxSlideVelocity": 6, "useCurve": True, "bezier": {
    "controlPoints": [[6, 0.8, 35], [8, 0.8, 33], [5, 0.8, 31]], "_segmentNum": 12}})
objects.append(obj("IceCurve", [6.0, 0.8, 33.0], [view(vid()), trajectory, box([8, 2, 4], trigger=True),
                                                  relay(trajectory, second=False)]))
ice_wall = comp("Ice", {"brokenIce": "Level30_IcePieces"})
objects.append(obj("IceWall", [6.0, 0.4, 28.0], [view(vid()), ice_wall, box([8, 0.8, 0.5]),
                                                 relay(ice_wall, second=False)], [obj("PR_root"), obj("PY_root")]))
objects.append(rc.jump_area("Jump_IceWall", [6.0, 1.0, 26.6], [8, 2, 1.4]))
pearl_breaker = comp("IceObstacle", {"IceBrokenEffect": "Level30_IcePieces"})
objects.append(obj("PearlBreaker", [-9.0, 0.5, 34.0], [view(vid()), pearl_breaker, box([1.5, 1, 1.5]),
                                                       relay(pearl_breaker, second=False)]))
objects += rc.zone("Ice", ZONES["ice"], lanes_to(ZONES["gravity"]))

# ---------------- gravity ----------------
GRAVITY_Z = 42.0
cube = comp("BalanceCube", {"rotateSpeed": 0.6, "maxRotateSpeed": 6, "maxRevertAngle": 6})
objects.append(obj("BalanceCube", [-6.5, -0.4, GRAVITY_Z], [view(vid()), comp("SyncTransform"), cube, kinematic(),
                                                           box([6, 1, 7]), relay(cube, second=False)],
                   [obj("PR_root"), obj("PY_root")]))
second_cube = comp("_BalanceCube", {"rotateSpeed": 0.3})
objects.append(obj("SecondBalanceCube", [6.5, -0.4, GRAVITY_Z], [view(vid()), comp("SyncTransform"), second_cube,
                                                                 kinematic(), box([6, 1, 7]), relay(second_cube)],
                   [obj("PR_root"), obj("PY_root")]))
planet = comp("Planet")
objects.append(obj("Planet", [0, -1.6, GRAVITY_Z], [view(vid()), planet,
                                                    comp("SphereCollider", {"radius": 2.2}),
                                                    comp("SphereCollider", {"radius": 3.4, "isTrigger": True}),
                                                    relay(planet, second=False)]))
objects.append(obj("GravityWell", [0, 3.2, GRAVITY_Z + 4.5], [comp("SphereCollider", {"radius": 1.2, "isTrigger": True}),
                                                            comp("SphereGravity", {"gravity": 6})]))
objects.append(obj("OrbitBall", [0.6, 3.2, GRAVITY_Z + 4.5], [comp("Rigidbody", {"mass": 0.3, "useGravity": True}),
                                                             comp("SphereCollider", {"radius": 0.2})]))
objects += rc.zone("Gravity", ZONES["gravity"], lanes_to(ZONES["throwers"]))

# ---------------- throwers ----------------
THROW_Z = 53.0
catapult = comp("Catapult", {"throwInterval": 1.0, "throwForce": 10.5, "forceAngle": 50, "horizontalAngle": 0,
                             "startDelay": 0.5, "Radius": 3.0, "maxOffsetAngleX": 20, "minOffsetAngleZ": 40,
                             "maxOffsetAngleZ": 60})
centre = obj("Center", [0, 0.5, 0])
catapult["fields"]["Center"] = ref(centre)
spoon_colliders = obj("Colliders", [0, 0.1, 0], [box([6, 0.2, 4])])
objects.append(obj("Catapult", [-5.0, 0.0, THROW_Z], [view(vid()), catapult,
                                                      box([6, 2, 4], trigger=True, center=[0, 1, 0]),
                                                      relay(catapult, second=False)], [
    obj("PR_root", None, [comp("Animator", {"controller": "anim/level30/Catapult.json"}),
                          comp("AnimationAgent", {"gear": ref(catapult)})],
        [obj("Spoon", None, None, [spoon_colliders])]),
    obj("PY_root"), centre]))
objects.append(rc.wait_area("Wait_Catapult", [-5.0, 1.0, THROW_Z], [5.5, 2, 3.5], gear2=catapult))
ejector = comp("Ejector", {"ActiveTime": 0.4, "ResetTime": 1.0, "RotateAngle": 35, "EjectAngle": 20, "Speed": 9})
objects.append(obj("Ejector", [5.0, 0.1, THROW_Z], [view(vid()), comp("SyncTransform"), ejector, kinematic(),
                                                    box([6, 0.2, 3]), box([6, 1.2, 3], trigger=True, center=[0, 0.7, 0]),
                                                    relay(ejector, second=False)],
                   [obj("PR_root"), obj("PY_root")]))
# The catapult's two lanes are handed out three times as often as the others: a racer that crosses the
# spoon while it is being reset runs on unthrown, and with few racers on those lanes a race could pass
# without a throw.
objects += rc.zone("Throwers", ZONES["throwers"], lanes_to(ZONES["spawners"], xs=rc.LANES + [-6.0, -3.0] * 2))

# ---------------- spawners ----------------
logs = comp("WoodLogSpawnerSimple", {"woodLogSimple": "Level30_Log", "startDelay": 2.0, "startInterval": 3.5,
                                     "minInterval": 2.5, "speedUpTime": 0.25, "speedUpInterval": 6.0,
                                     "maxLiveObjects": 5})
objects.append(obj("LogSpawner", [-4.5, 0.0, 74.0], [view(vid()), logs], [obj("PR_root"), obj("PY_root")]))
objects.append(obj("LogCleaner", [-4.5, 1.0, 61.0], [box([7, 3, 1], trigger=True), comp("WoodLogCleaner")]))
objects.append(rc.jump_area("Jump_Logs", [-4.5, 1.0, 68.0], [6, 2, 4], double=False))
boomerangs = comp("BoomerangTransmitterGear", {"startDelay": 2.0, "IntervalTime": 4.0, "boomerang": "Boomerang",
                                               "spawnForward": 1.0})
objects.append(obj("BoomerangLauncher", [9.5, 1.0, 70.0], [view(vid()), boomerangs],
                   [obj("PR_root"), obj("PY_root")], euler=[0, -90, 0]))
objects.append(obj("BombDropper", [8.0, 4.0, 64.0], [view(vid()), comp("BoomGenerator", {"boom": "Bomb",
                                                                                        "maxLiveObjects": 2})]))
warning = comp("Point_warningQuad", {"size": 1.0})
objects.append(obj("BombWarning", [8.0, 0.02, 64.0], [view(vid()), warning], [obj("PR_root"), obj("PY_root")],
                   scale=[1, 1, 1]))
objects.append(obj("MarkerStone", [9.3, 0.3, 62.0], [comp("Stone"), box([0.6, 0.6, 0.6])]))
objects += rc.zone("Spawners", ZONES["spawners"], lanes_to(ZONES["cannons"]))

# ---------------- cannons ----------------
target = obj("MortarTarget", [0, 0.5, 84.0], [box([10, 1, 6], trigger=True)])
target["components"].append(comp("DropBoomArea", {"m_Collider": ref(target["components"][0])}))
objects.append(target)
muzzle = obj("Muzzle", [0, 1.5, 1.0])
mortar = comp("Cannon", {"interval": 0.8, "bulletList": ["Level30_MortarShell"], "startDelay": 1.0,
                         "cannonMouth": ref(muzzle), "Area": ref(target["components"][1]), "MaxFar": 12,
                         "TopFar": 6, "TopHeight": 7})
objects.append(obj("Mortar", [13.0, 0.0, 84.0], [view(vid()), mortar], [
    obj("PR_root", None, [comp("Animator", {"controller": "anim/level30/Mortar.json"}),
                          comp("AnimationAgent", {"gear": ref(mortar)})]),
    obj("PY_root", None, [comp("SyncTransform")], [muzzle])], euler=[0, -90, 0]))
paths = []
for i, (x, z) in enumerate(((-1.0, 88.0), (3.0, 90.0))):
    path = comp("SmoothPath", {"m_Waypoints": [{"position": [0, 1.5, 0]}, {"position": [(x + 13) / 2, 7, z - 90]},
                                               {"position": [x + 13, 0.5, z - 90]},
                                               {"position": [x + 13, -1.0, z - 90]}]})
    paths.append(obj(f"ShellPath_{i}", None, [path]))
path_cannon = comp("_Cannon", {"triggerMode": 1, "bulletTemplate": "Level30_PathShell",
                               "cannonPathArr": [ref(p["components"][0]) for p in paths], "interval": 0.6,
                               "startDelay": 1.0, "_isPlaySound": True})
objects.append(obj("PathCannon", [-13.0, 0.0, 90.0], [view(vid()), path_cannon], [
    obj("PR_root", None, [comp("Animator", {"controller": "anim/level30/PathCannon.json"}),
                          comp("CannonAnimationAgent", {"cannon": ref(path_cannon)})]),
    obj("PY_root")] + paths))
button = comp("CannonSwitch", {"cannon": ref(path_cannon), "bulletCount": 3, "CDTime": 4.0, "distance": 0.1})
objects.append(obj("CannonButton", [-6.0, 0.1, 80.0], [view(vid()), button, box([3, 1, 2], trigger=True),
                                                       relay(button)],
                   [obj("PR_root", None, [comp("MeshRenderer")]), obj("PY_root")]))
for i, (x, z) in enumerate(((3.0, 80.0), (-3.0, 88.5))):
    objects.append(obj(f"ShockStone_{i}", [x, 0.5, z], [box([1.2, 1, 1.2]),
                                                        comp("ElectricStonePlain", {"effectTime": 0.6,
                                                                                    "immuneTime": 1.0})]))
stone = comp("ElectricStone", {"effectTime": 0.6, "immuneTime": 1.0})
objects.append(obj("PhoneShockStone", [7.5, 0.5, 88.5], [view(vid()), stone, box([1.2, 1, 1.2]),
                                                         relay(stone, second=False)]))
objects.append(rc.dodge_area("Dodge_Stone", [3.0, 1.0, 80.0], 2.0))
objects += rc.zone("Cannons", ZONES["cannons"], lanes_to(ZONES["walls"]))

# ---------------- walls ----------------
WALLS_Z = 100.0
bubbles = comp("BubbleGenerator", {"innerRadius": 1.5, "outerRadius": 8.0, "bubbleTemplate": "Level30_Bubble",
                                   "bubbleRadius": 1.0, "boomRadius": 2.0, "boomForce": 7, "boomDelay": 0.3,
                                   "bubbleCount": 4, "CDTime": 0.8})
objects.append(obj("Bubbles", [0, -4.0, WALLS_Z - 2.0], [view(vid()), bubbles], [obj("PR_root"), obj("PY_root")]))
objects.append(obj("CakeCream", [0, 0, WALLS_Z], [view(vid()), comp("CakeCream", {"disConfigList": [
    {"Status": 3, "Dis": 3.0}, {"Status": 0, "Dis": 6.0}]})]))
born = obj("WallBorn", [-13.0, 0.6, WALLS_Z + 5.0])
pusher = comp("MoveableBorder", {"wayPointList": []})
creator = comp("WallCreator", {"startDelay": 1.0, "interval": 3.0, "probabilityOfEachTemplate": [1.0],
                               "maxLiveObjects": 4, "templateAndRandomWayPoint": [{
                                   "wallTemplate": "Level30_Wall", "bornPlace": ref(born), "waypointList": [
                                       {"probabilityOfEachWaypointList": 1, "wayPointListGroup": [
                                           {"position": [2, 0, 0], "ease": 1, "stayTime": 0.2, "moveDuration": 0.5,
                                            "isPushMoveableBorder": True},
                                           {"position": [26, 0, 0], "ease": 1, "stayTime": 0.0,
                                            "moveDuration": 5.0}]},
                                       {"probabilityOfEachWaypointList": 1, "wayPointListGroup": [
                                           {"position": [26, 0, 2], "ease": 1, "stayTime": 0.5,
                                            "moveDuration": 6.0}]}]}]})
objects.append(obj("WallCreator", [-13.0, 0.0, WALLS_Z + 5.0], [view(vid()), creator], [
    obj("Pusher", [0.5, 0.6, 0], [view(vid()), pusher], [obj("PR_root"), obj("PY_root", None, [
        kinematic(), box([0.5, 1.2, 2])])]),
]))
objects.append(born)
objects += rc.zone("Walls", ZONES["walls"], [[(x, GOAL_Z + 2.0)] for x in rc.LANES])
objects.append(rc.push_area("Push_Finish", [0, 1.0, GOAL_Z - 4.0], [rc.WIDTH, 2, 4], 0.02))

objects.insert(0, rc.level_flow(30, goal_component, border, 150))

content = pathlib.Path(sys.argv[1])
level_intro.add_to_scene(objects)
end_lanes_in_next_switch(objects)
write(content / "scenes/Level_30_art.json", {"objects": objects})
for name, data in templates.items():
    write(content / f"templates/hazards/{name}.json", data)
for name, data in anim.items():
    write(content / f"anim/level30/{name}", data)
