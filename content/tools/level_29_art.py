# Writes the movers-and-platforms race, content/scenes/Level_29_art.json: a walled course along +z
# through eight zones of moving gear, each entered through a path switch that hands the bots their lanes:
#   belts      a forward belt with a statue riding it, a sideways belt and a plain belt running back;
#   borders    a plate sliding sideways under the racers and a wall sweeping across the right lanes;
#   train      a flatcar crossing the course with a deck that carries its riders, wait volumes before it;
#   rotators   a sweeping arm in the middle lanes and two turntables beside it;
#   plates     a ring of turning plates, a plate turned by its own rotation mover, a drum under the
#              floor that rolls the racers, a turnstile they push round;
#   platforms  a seesaw, a raft that slides on when racers land on it together, a sliding platform and a
#              pendulum hammer;
#   walls      a gate that rises when the first racer reaches it, blocks that take turns, a stone pusher;
#   slide      a chute down the middle that throws its sliders forward, then the goal.
#
#   /usr/bin/python3 content/tools/level_29_art.py content/scenes/Level_29_art.json
import sys

import race_course as rc
import level_intro
from scene_writer import box, comp, end_lanes_in_next_switch, kinematic, obj, ref, start, view, write

start(29000)

COURSE_START, COURSE_END, GOAL_Z = -12.0, 118.0, 112.0
objects = []
views = iter(range(2901, 2999))


def vid():
    return next(views)


# ---------------- course, start and goal ----------------
objects.append(rc.floor("Floor", COURSE_START, COURSE_END))
objects += rc.walls(COURSE_START, COURSE_END)
objects.append(obj("Wall_Back", [0, 1.5, COURSE_START - 0.25], [box([rc.WIDTH, 3, 0.5])]))
objects.append(obj("Wall_End", [0, 1.5, COURSE_END + 0.25], [box([rc.WIDTH, 3, 0.5])]))
pen, border = rc.start_pen(0.0)
objects += [pen, border]
goal, goal_component = rc.goal(GOAL_Z, 3)
objects.append(goal)
objects.append(rc.reset_volume(COURSE_START, COURSE_END))
objects += rc.item_boxes(5.0, 2990)

# Save points where each zone begins (its path switch stands over them, so a racer put back there
# gets a lane again).
ZONES = {"belts": 9.0, "borders": 22.0, "train": 33.0, "rotators": 44.0, "plates": 56.0,
         "platforms": 68.0, "walls": 80.0, "slide": 94.0}
for i, name in enumerate(["borders", "train", "rotators", "plates", "platforms", "walls", "slide"]):
    objects.append(rc.save_points(i + 1, ZONES[name]))


def lanes_to(z_next, xs=rc.LANES, via=()):
    """Straight lanes to just past the next switch, through extra (dx, z) points."""
    return [[(x + dx, z) for dx, z in via] + [(x, z_next + 2.5)] for x in xs]


# Start: the pen's switch hands out the lanes through the item boxes to the belts.
objects += rc.zone("Start", -5.0, [[(x, 4.0), (x, ZONES["belts"] + 2.5)] for x in rc.LANES], depth=8)

# ---------------- belts ----------------
# Forward belt on the left lanes (faster racers), a sideways belt in the middle, a plain belt running
# back on the right. Belts carry characters through the feet sensor the character templates carry.
forward = comp("RollConveyorBelt", {"scrollSpeed_U": 0.5, "forceSpeed_U": 3.0, "startDelay": 1.0})
objects.append(obj("Belt_Forward", [-7.0, 0.5, 16.0], [view(vid()), forward, box([6, 1, 12], trigger=True),
                                                       comp("CorvidGearTriggerArea", {"gear": ref(forward)})],
                   [obj("PR_root", None, [comp("MeshRenderer")])]))
# A statue on the forward belt: carried to the belt's end, then gone 12 s later.
statue = comp("MoveableBorderForStatue", {"isLoop": False, "wayPointList": [
    {"position": [0, 0, 0], "ease": 1, "stayTime": 0.0, "moveDuration": 0.2}]})
objects.append(obj("Statue", [-9.2, 0.75, 11.0], [view(vid()), statue], [
    obj("PR_root", None, [comp("MeshRenderer")]),
    obj("PY_root", None, [comp("MoveBehaviour"), kinematic(), box([1.2, 1.5, 1.2]),
                          comp("_CorvidGearTriggerArea", {"gear": ref(statue)})]),
]))
# Its volume sits on a child turned back to the world's axes: a turned static trigger misses the
# characters' feet sensors (bodies of their own, moved with the character).
side = comp("_RollConveyorBelt", {"scrollSpeed_U": 0.5, "forceSpeed_U": 1.5})
objects.append(obj("Belt_Side", [0.0, 0.5, 16.0], [view(vid()), side], [
    obj("PR_root", None, [comp("MeshRenderer")]),
    obj("Volume", None, [box([8, 1, 8], trigger=True), comp("_CorvidGearTriggerArea", {"gear": ref(side)})],
        euler=[0, -90, 0])], euler=[0, 90, 0]))
# The plain belt's speed and direction come from its root two levels up (facing back down the course).
objects.append(obj("Belt_Back", [7.0, 0.5, 16.0], None, [obj("Frame", None, None, [
    obj("Surface", None, [comp("RollConveyorBeltPlain", {"scrollSpeed_U": 0.5, "forceSpeed_U": 1.5}),
                          box([6, 1, 12], trigger=True), comp("MeshRenderer")], euler=[0, -180, 0])])],
                   euler=[0, 180, 0]))
objects += rc.zone("Belts", ZONES["belts"], lanes_to(ZONES["borders"]))

# ---------------- borders ----------------
# A plate sliding across the left lanes, low enough to step on; a wall sweeping across the right lanes.
plate = comp("MoveableBorder", {"startDelay": 0.5, "wayPointList": [
    {"position": [4, 0, 0], "ease": 1, "stayTime": 0.8, "moveDuration": 2.0},
    {"position": [0, 0, 0], "ease": 1, "stayTime": 0.8, "moveDuration": 2.0}]})
objects.append(obj("Border_Plate", [-6.5, 0.1, 27.5], [view(vid()), plate], [
    obj("PR_root", None, [comp("MeshRenderer")]),
    obj("PY_root", None, [kinematic(), box([5, 0.2, 5]), box([5, 1.2, 5], trigger=True, center=[0, 0.7, 0]),
                          comp("_CorvidGearTriggerArea", {"gear": ref(plate)})]),
]))
sweep = comp("MoveableBorderPlain", {"startDelay": 0.0, "wayPointList": [
    {"position": [2.5, 0, 0], "ease": 1, "stayTime": 0.5, "moveDuration": 1.5},
    {"position": [-2.5, 0, 0], "ease": 1, "stayTime": 0.5, "moveDuration": 1.5}]})
objects.append(obj("Border_Sweep", [5.0, 0.75, 28.0], [view(vid()), sweep], [
    obj("PR_root", None, [comp("MeshRenderer")]),
    obj("PY_root", None, [comp("MoveBehaviour"), kinematic(), box([2.5, 1.5, 0.5])]),
]))
objects.append(rc.dodge_area("Dodge_Sweep", [5.0, 1.0, 26.5], 2.5))
objects += rc.zone("Borders", ZONES["borders"], lanes_to(ZONES["train"], via=[(0, 27.5)]))

# ---------------- train ----------------
# A flatcar runs across the course and back; its deck carries whoever stands on it. Bots wait before
# the track while the car crosses their way out (first volume) and back (second volume).
TRAIN_Z = 39.0
train_mover = comp("MoveBehaviour")
train = comp("TrainMove", {"startDelay": 0.5, "wayPointList": [
    {"position": [28, 0, 0], "ease": 1, "stayTime": 3.0, "moveDuration": 4.0},
    {"position": [0, 0, 0], "ease": 1, "stayTime": 3.0, "moveDuration": 4.0}]})
deck = comp("_MoveableBorder", {"_moveBehaviour": ref(train_mover)})
wheel = comp("RotateBehaviour", {"isLoop": True, "rotateMode": 1, "wayPointList": [
    {"targetV3": [90, 0, 0], "ease": 1, "stayTime": 0.0, "moveDuration": 0.5}]})
train["fields"]["rotateBehaviour"] = ref(wheel)
objects.append(obj("Train", [-14.0, 0.2, TRAIN_Z], [view(vid()), train], [
    obj("PR_root", None, [comp("MeshRenderer")], [obj("Wheel", [0, -0.1, 0], [wheel])]),
    obj("PY_root", None, [train_mover, kinematic(), box([4, 0.4, 3]),
                          comp("_CorvidGearTriggerArea", {"gear": ref(train)})], [
        obj("Deck", [0, 0.2, 0], [view(vid()), deck, box([4, 1.5, 3], trigger=True, center=[0, 0.75, 0]),
                                  comp("_CorvidGearTriggerArea", {"gear": ref(deck)})],
            [obj("PY_root"), obj("PR_root")]),
    ]),
]))
objects.append(rc.wait_area("Wait_TrainOut", [0, 1.0, TRAIN_Z - 4.0], [rc.WIDTH, 2, 1.5], gear=train,
                            low=0.55, high=0.93))
objects.append(rc.wait_area("Wait_TrainBack", [0, 1.0, TRAIN_Z - 2.6], [rc.WIDTH, 2, 1.2], gear=train,
                            low=0.07, high=0.45))
objects += rc.zone("Train", ZONES["train"], lanes_to(ZONES["rotators"]))

# ---------------- rotators ----------------
ARM_Z = 50.0
arm = comp("RotationPointer", {"angle": 90, "interval": 0.0, "duration": 1.2, "ease": 1})
objects.append(obj("Arm_Sweep", [0.0, 0.0, ARM_Z], [view(vid()), arm], [
    obj("PR_root", None, [comp("MeshRenderer")]),
    obj("PY_root", None, [comp("RotateBehaviour"), kinematic(), box([8, 0.6, 0.6], center=[0, 0.5, 0]),
                          comp("_CorvidGearTriggerArea", {"gear": ref(arm)})]),
]))
for name, x, kind, extra in (("Turntable_Left", -6.5, "SpinningWheelArea", {"interval": 0.0}),
                             ("Turntable_Right", 6.5, "SpinningWheelAreaForMutipleTrigger",
                              {"interval": 0.8, "reverse": True})):
    fields = {"angle": 90, "duration": 2.0, "ease": 1}
    fields.update(extra)
    table = comp(kind, fields)
    rim = obj("Rim", [2.5, 0, 0])
    table["fields"]["radiusTransform"] = ref(rim)
    objects.append(obj(name, [x, 0.1, ARM_Z], [view(vid()), table], [
        obj("PR_root", None, [comp("MeshRenderer")]),
        obj("PY_root", None, [comp("RotateBehaviour"), kinematic(), box([5, 0.2, 5]),
                              comp("_CorvidGearTriggerArea", {"gear": ref(table)})]),
        rim,
    ]))
objects += rc.zone("Rotators", ZONES["rotators"], lanes_to(ZONES["plates"]))

# ---------------- plates ----------------
RING_Z = 62.0
ring_plates = []
for name, dz in (("RingPlate_A", 2.2), ("RingPlate_B", -2.2)):
    ring_plates.append(obj(name, [0, 0.1, RING_Z], [view(vid()), comp("SyncTransform")], [
        obj("Plate", [0, 0, dz], [kinematic(), box([2.5, 0.2, 2.0])])]))
ring = comp("SpinningWheelRing", {"angle": 60, "interval": 0.6, "duration": 1.2, "ease": 1,
                                  "childGears": [ref(p) for p in ring_plates]})
objects.append(obj("Ring", [0, 0.0, RING_Z], [view(vid()), comp("SyncTransform"), ring,
                                               box([7.5, 1.5, 6], trigger=True, center=[0, 0.75, 0]),
                                               comp("CorvidGearTriggerArea", {"gear": ref(ring)})],
                   [obj("PR_root", None, [comp("MeshRenderer")]), obj("PY_root")]))
objects += ring_plates
# A hop onto the turning plates. (None before the arm: racers that jump it are never swept.)
objects.append(rc.jump_area("Jump_Ring", [0, 1.0, RING_Z - 4.5], [9, 2, 1.5]))
# A plate that its own rotation mover turns (on every peer), riders parented to it.
spinner = comp("_SpinningWheelArea")
marker = obj("Marker", [0, 0.3, 1.8], [comp("MeshRenderer")])
spinner["fields"] = {"childs": [ref(marker)]}
objects.append(obj("Spinner", [-6.5, 0.1, RING_Z], [view(vid()), spinner], [
    obj("PR_root", None, [comp("MeshRenderer")]),
    obj("PY_root", None, [comp("RotateBehaviour", {"isLoop": True, "rotateMode": 1, "wayPointList": [
        {"targetV3": [0, 90, 0], "ease": 1, "stayTime": 0.5, "moveDuration": 1.5}]}),
                          kinematic(), box([4.5, 0.2, 4.5]), box([4.5, 1.2, 4.5], trigger=True, center=[0, 0.7, 0]),
                          comp("_CorvidGearTriggerArea", {"gear": ref(spinner)})], [marker]),
]))
# A drum under the floor whose top rolls the racers back a little; it starts with the game.
drum = comp("ScrollWheel", {"readyRoll": False, "angle": 12, "duration": 1.0, "ease": 1, "rotateAxi": 0})
objects.append(obj("Drum", [7.0, -3.0, RING_Z], [view(vid()), drum,
                                                  box([6, 1.5, 5], trigger=True, center=[0, 3.75, 0]),
                                                  comp("_CorvidGearTriggerArea", {"gear": ref(drum)})],
                   [obj("PR_root", None, [comp("MeshRenderer")]), obj("PY_root", None, [comp("RotateBehaviour")])]))
objects += rc.zone("Plates", ZONES["plates"], lanes_to(ZONES["platforms"]))
# A turnstile in the middle lanes after the ring: its arms turn on a hinge when racers push them.
cross = comp("_SpinningCrossManual")
objects.append(obj("Turnstile", [0.0, 0.0, 66.0], [view(vid()), cross], [
    obj("PR_root", None, [comp("MeshRenderer")]),
    obj("PY_root", [0, 0.6, 0], [comp("Rigidbody", {"mass": 2.0, "useGravity": False, "angularDrag": 2.0}),
                                 box([5, 0.8, 0.3]), box([0.3, 0.8, 5]),
                                 comp("HingeJoint", {"axis": [0, 1, 0]})]),
]))

# ---------------- platforms ----------------
PLAT_Z = 74.0
seesaw = comp("SeesawGear", {"rotateSpeed": 1.0, "rotateMaxSpeed": 0.3, "maxRotateAngle": 12.0,
                             "rotateByForward": True})
objects.append(obj("Seesaw", [-6.0, 0.35, PLAT_Z], [view(vid()), comp("SyncTransform"), seesaw, kinematic(),
                                                     box([7, 0.3, 8]),
                                                     comp("CorvidGearTriggerArea", {"gear": ref(seesaw)})],
                   [obj("PR_root", None, [comp("MeshRenderer")]), obj("PY_root")]))
raft = comp("SameFrequency", {"SameFrequencyTime": 0.2, "ChangeSpeedTime": 0.6,
                              "PlaneMoveSpeed": [[0, 0], [0.4, 2], [0.6, 2], [0.8, 2], [1.0, 2]]})
# The raft spans the two right lanes, so that bots the switch sends either way land on it.
objects.append(obj("Raft", [5.5, 0.1, PLAT_Z - 2.0], [view(vid()), raft, kinematic(), box([8, 0.2, 4]),
                                                      comp("_CorvidGearTriggerArea", {"gear": ref(raft)})],
                   [obj("PR_root", None, [comp("MeshRenderer")]), obj("PY_root")]))
slider = comp("MovingPlatform", {"movementSpeed": 1.5, "startDelay": 1.0,
                                 "wayPointList": [{"position": [-1.5, 0.1, PLAT_Z - 2.0]},
                                                  {"position": [0.0, 0.1, PLAT_Z - 2.0]}]})
objects.append(obj("Slider", [-1.5, 0.1, PLAT_Z - 2.0], [view(vid()), comp("SyncTransform"), slider, kinematic(),
                                                          box([3, 0.2, 3])],
                   [obj("PR_root", None, [comp("MeshRenderer")]), obj("PY_root")]))
pivot = obj("HammerPivot", [0, 6.0, PLAT_Z + 3.0])
hammer = comp("RollingHammer", {"firstMoveDelay": 2.0, "extraForce": 1.5, "m_anchor": ref(pivot)})
objects.append(obj("Hammer", [3.0, 2.0, PLAT_Z + 3.0], [view(vid()), comp("SyncTransform"), hammer, kinematic(),
                                                        box([1.2, 1.2, 1.2]),
                                                        comp("CorvidGearTriggerArea", {"gear": ref(hammer)})],
                   [obj("PR_root", None, [comp("MeshRenderer")]), obj("PY_root")]))
objects.append(pivot)
objects.append(rc.dodge_area("Dodge_Hammer", [0, 1.0, PLAT_Z + 3.0], 2.0))
objects += rc.zone("Platforms", ZONES["platforms"], lanes_to(ZONES["walls"]))

# ---------------- walls ----------------
GATE_Z = 86.0
gate = comp("MoveWall", {"MoveSpeed": 2.5, "Broken": True})
objects.append(obj("Gate", [0, 1.5, GATE_Z], [view(vid()), comp("SyncTransform"), gate, kinematic(),
                                               box([rc.WIDTH, 3, 0.5])],
                   [obj("PR_root", None, [comp("MeshRenderer")]), obj("PY_root")]))
gate_object = objects[-1]
objects.append(obj("GateTrigger", [0, 1.0, GATE_Z - 3.5], [box([rc.WIDTH, 2, 4], trigger=True), comp(
    "TriggerComponent", {"triggerEnter": {"listeners": [{"target": ref(gate_object), "method": "Move"}]}})]))
# Three blocks that take turns standing in the way.
objects.append(obj("Swap_Blocks", [0, 0.75, GATE_Z + 3.0], [comp("Swap", {"swapTime": 1.5})], [
    obj(f"Block_{i}", [x, 0, 0], [box([3, 1.5, 1])]) for i, x in enumerate((-5, 0, 5))]))
stone = comp("Stone")
objects.append(obj("Stone", [8.5, 0.5, GATE_Z + 6.0], [stone, box([1, 1, 1])]))
pusher = comp("PushStone", {"stonePool": [{"stone": ref(stone), "ratio": 1.0}],
                            "rounds": [{"time": 4.0, "distance": 2.0}]})
objects.append(obj("StonePusher", [8.5, 0.5, GATE_Z + 4.0], [view(vid()), pusher],
                   [obj("PR_root"), obj("PY_root", None, [comp("MoveBehaviour")])]))
objects += rc.zone("Walls", ZONES["walls"], lanes_to(ZONES["slide"]))

# ---------------- slide ----------------
# The chute runs down the middle lanes; its entry frees the sliders (ragdolls held between the slide's
# speeds), its exit pushes them out to the side and its check gives their limits back.
SLIDE_Z0, SLIDE_Z1 = 97.0, 106.0
slide = comp("SlideFloor", {"SlideMinSpeed": 9.0, "SlideMaxSpeed": 14.0})
objects.append(obj("Slide", [0, 0, (SLIDE_Z0 + SLIDE_Z1) / 2], [view(vid()), slide],
                   [obj("PR_root", None, [comp("MeshRenderer")]), obj("PY_root")], euler=[0, 90, 0]))
entry = comp("CameraTargetRadiusInside", {"ownerSlider": ref(slide)})
objects.append(obj("SlideEntry", [0, 1.0, SLIDE_Z0], [view(vid()), box([8, 2, 1.5], trigger=True), entry,
                                                      comp("_CorvidGearTriggerArea", {"gear": ref(entry)})]))
exit_ = comp("CameraTargetRadiusOutside", {"ownerSlider": ref(slide), "outSideForce": 4.0})
objects.append(obj("SlideExit", [0, 1.0, SLIDE_Z1], [view(vid()), box([9, 3, 1.5], trigger=True), exit_,
                                                     comp("_CorvidGearTriggerArea", {"gear": ref(exit_)})]))
check = comp("CameraTargetRadiusCheck")
objects.append(obj("SlideCheck", [0, 1.0, SLIDE_Z1 + 1.5], [view(vid()), box([14, 4, 6], trigger=True), check,
                                                            comp("CorvidGearTriggerArea", {"gear": ref(check)})]))
for x in (-4.5, 4.5):
    objects.append(obj(f"Chute_{x:+.0f}", [x, 0.5, (SLIDE_Z0 + SLIDE_Z1) / 2], [box([0.3, 1, SLIDE_Z1 - SLIDE_Z0])]))
objects.append(rc.push_area("Push_Finish", [0, 1.0, GOAL_Z - 4.0], [rc.WIDTH, 2, 4], 0.02))
objects += rc.zone("Slide", ZONES["slide"], [[(x, GOAL_Z + 2.0)] for x in rc.LANES])

objects.insert(0, rc.level_flow(29, goal_component, border, 150))
level_intro.add_to_scene(objects)
end_lanes_in_next_switch(objects)
write(sys.argv[1], {"objects": objects})
