# Writes the tutorial level's scene, content/scenes/Level_20_art.json: its five rooms side by side (room r
# at x = 40 r), each with its floor and borders, model, point-group start point, guide road, guard points,
# markers, air walls and end wall, door, arrows, camera points and level events (SelfTrigger volumes whose
# listeners call the flow with an authored step); room 3's item boxes, room 4's boxes, bulbs on its road
# points 4 and 10, its guards on pillars over a pit, and the gate there with two save-point groups; the
# pilot's route of the headless host ("PilotRoute", see apps/host/TutorialPilot.h), the start point the
# battle controller places the character at, the item manager (boomerangs only) and the flow.
#
# The camera points hold the rooms' timelines, each a level camera track over shots of their own: the in
# timeline (rooms 1 to 4; room 0 is entered without one) looks over the room and comes down behind the
# player's start, the out timeline looks at the opened door, and room 2's middle timelines show its
# guards: the first holds its last frame, the second sways between the two guards and loops on its last
# frame's signal until the script ends it.
#
#   /usr/bin/python3 content/tools/level_20_art.py content/scenes/Level_20_art.json
import json, sys

import level_intro

ids = [20000]
def nid():
    ids[0] += 1
    return ids[0]

def obj(name, pos=None, comps=None, children=None, layer=None, active=None, euler=None, tag=None):
    o = {"id": nid(), "name": name}
    if layer is not None: o["layer"] = layer
    if tag is not None: o["tag"] = tag
    if active is not None: o["active"] = active
    t = {}
    if pos is not None: t["position"] = [round(v, 3) for v in pos]
    if euler is not None: t["euler"] = euler
    if t: o["transform"] = t
    if comps: o["components"] = comps
    if children: o["children"] = children
    return o

def comp(type_, fields=None):
    c = {"type": type_, "id": nid()}
    if fields: c["fields"] = fields
    return c

def ref(x):
    return {"ref": x["id"]}

def box(size, trigger=False, center=None):
    f = {"size": size}
    if trigger: f["isTrigger"] = True
    if center: f["center"] = center
    return comp("BoxCollider", f)

def solid(name, pos, size, active=None):
    return obj(name, pos, [box(size)], layer=10, active=active)

def renderer(name, pos=None, active=None):
    return obj(name, pos, [comp("MeshRenderer")], active=active)

def shot(name, at, look, point):
    i = nid()
    nid()
    return level_intro.shot(i, name, at, look, point)

def camera_point(name, pos, duration, clips, shots, signals=(), wrap=0, extra=()):
    """An inactive camera point with its timeline player (and `extra` components) and its shots."""
    o = obj(name, pos, active=False, children=shots)
    o["components"] = [level_intro.timeline_player(nid(), duration, clips, shots, signals, wrap)] + list(extra)
    return o

objects = []
flow_obj = {"id": nid(), "name": "LevelFlow"}   # filled at the end

def listener(method, argument=None):
    l = {"target": {"ref": flow_obj["id"]}, "method": method}
    if argument is not None:
        l["hasArgument"] = True
        l["argument"] = argument
    return l

def event(name, pos, size, listeners):
    return obj(name, pos, [box(size, trigger=True), comp("SelfTrigger", {"triggerEnter": {"listeners": listeners}})])

view_ids = [2000]
def view():
    view_ids[0] += 1
    return comp("CorvidNetworkView", {"viewIdField": view_ids[0]})

def item_box(name, pos):
    box_id = nid()
    o = obj(name, pos, [view(), {"type": "_ItemBox", "id": box_id, "fields": {"interval": 3.0}},
                        box([2.0, 2.0, 2.0], trigger=True), comp("_CorvidGearTriggerArea", {"gear": {"ref": box_id}})],
            children=[obj("PY_root"), renderer("PR_root")])
    return o

def bulb(name, pos):
    bulb_id = nid()
    ring = obj("Ring", comps=[comp("MeshRenderer", {"materials": ["capture_ring"]})])
    body = obj("Body", comps=[comp("MeshRenderer", {"materials": ["capture_bulb_off"]})])
    light = obj("Light", comps=[comp("MeshRenderer", {"materials": ["capture_light"]})])
    return obj(name, pos, [view(), box([3, 3, 3], trigger=True), comp("CorvidGearTriggerArea", {"gear": {"ref": bulb_id}}),
                           {"type": "Bulb", "id": bulb_id, "fields": {
                               "occupyTime": 1.0,
                               "occupyRenderer": {"ref": ring["components"][0]["id"]},
                               "bulbRenderer": {"ref": body["components"][0]["id"]},
                               "bulbLight": {"ref": light["id"]},
                               "defaultBulbMaterial": "capture_bulb_off",
                               "bulbMaterialGroup": ["capture_bulb_red", "capture_bulb_blue"],
                               "progressMaterialGroup": ["capture_ring_red", "capture_ring_blue"]}}],
               children=[ring, body, light])

# ---------------- the rooms ----------------
# Per room: player start (x, z), guide road [(x, z)], guard points [(x, z, yaw)], air walls [z], events
# [(name, z, x, listeners)], pilot route [(name, x, z)], item boxes, bulbs, jump and item areas.
Y = 1.0
rooms = [
    dict(start=(0, 2), road=[(2, 3), (2, 14)], guards=[], walls=[], length=32,
         events=[("Event_11012", 0, 22, [listener("Process", 11012)])],
         route=[("WaitGuide1", 0, 2.5), ("Walk", 0, 10), ("Walk", 0, 22.5)]),
    dict(start=(-2, 2), road=[(3, 3), (3, 9), (3, 17), (3, 25)], guards=[], walls=[], length=32,
         events=[("Event_12006", 0, 4.5, [listener("Process", 12006)]),
                 ("Event_12008", 0, 15, [listener("Process", 12008)]),
                 ("Event_12012", 0, 23, [listener("Process", 12012)]),
                 ("Event_12015", 0, 28, [listener("Process", 12015)])],
         route=[("WaitGuide1", -2, 2.5), ("Walk", -2, 4.5), ("Jump", -2, 6), ("Walk", -2, 15),
                ("WaitGuide2", -2, 15.5), ("Walk", -2, 23), ("WaitGuide3", -2, 23.5),
                ("Walk", -2, 28.5)]),
    dict(start=(0, 2), road=[(2, 3), (2, 6), (2, 10), (2, 23), (2, 26)],
         guards=[(-3, 12, -90), (4, 12, 90)], walls=[16], length=32,
         events=[("Event_13009", 0, 10, [listener("Process", 13009)]),
                 ("Event_13016", 0, 29.5, [listener("Process", 13016)])],
         jump_areas=[(0, 20)],
         route=[("WaitGuide2", 0, 2.5), ("Walk", 0, 10), ("Walk", -2, 20), ("WaitGuide4", -2, 20.5),
                ("Walk", -2, 30)]),
    dict(start=(0, 2), road=[(2, 3), (2, 22)], guards=[], walls=[], length=32,
         boxes=[(-1, 12), (4, 10)], item_areas=[(3, 16)],
         events=[("Event_88001", 0, 7, [listener("ForceProcess", 88001)]),
                 ("Event_14009", 0, 24, [listener("Process", 14009)])],
         route=[("Walk", 0, 2.5), ("Walk", -1, 12), ("WaitGuide1", 0, 13), ("Walk", 0, 24.5)]),
    dict(start=(-2, 2),
         road=[(2, 2), (2, 5), (3.5, 8), (2, 10), (2, 12), (2, 14), (3, 15), (3.5, 16), (2, 22), (2, 26),
               (2, 30), (2, 34), (2, 38)],
         guards=[(8.5, 8, 90), (8.5, 16, 90)], walls=[20], length=44, pit=(4, 20),
         boxes=[(-3, 10), (1, 8), (1, 16)], bulbs=[4, 10],
         events=[("Event_15003", -2, 6, [listener("Process", 15003)]),
                 ("Event_LastStage", -2, 36, [listener("CharacterEnterLastStage"), listener("ForceProcess", 88002)])],
         route=[("WaitGuide1", -2, 2.5), ("Walk", -2, 6), ("Walk", -3, 10), ("Walk", -2, 24), ("Walk", -2, 36.5)]),
]

room_components = []
pilot_rooms = []
gate_obj = None
for r, spec in enumerate(rooms):
    X = 40.0 * r
    L = spec["length"]
    name = "Room%d" % r
    parts = []
    # Floor and borders (the pit of room 4 opens the right border over its length).
    parts.append(solid("Floor", (X, -0.5, L / 2 - 1), [14, 1, L + 2]))
    parts.append(solid("BorderLeft", (X - 8.5, 5, L / 2 - 1), [3, 10, L + 2]))
    if "pit" in spec:
        z0, z1 = spec["pit"]
        parts.append(solid("BorderRightNear", (X + 8.5, 5, (z0 - 2) / 2), [3, 10, z0 + 2]))
        parts.append(solid("BorderRightFar", (X + 8.5, 5, (z1 + L + 1) / 2), [3, 10, L + 1 - z1]))
        parts.append(solid("LedgeDrop", (X + 10, -5.5, (z0 + z1) / 2), [6, 1, z1 - z0]))
        parts.append(solid("PitOuter", (X + 13.5, 0, (z0 + z1) / 2), [1, 12, z1 - z0]))
        parts.append(solid("PitNear", (X + 10, -2, z0 - 0.5), [6, 8, 1]))
        parts.append(solid("PitFar", (X + 10, -2, z1 + 0.5), [6, 8, 1]))
        # Each guard stands on a pillar of its own in the pit: a strike from any side sends it down.
        for i, (gx, gz, _) in enumerate(spec["guards"]):
            parts.append(solid("GuardPillar_%d" % i, (X + gx, -2.5, gz), [0.8, 5, 0.8]))
    else:
        parts.append(solid("BorderRight", (X + 8.5, 5, L / 2 - 1), [3, 10, L + 2]))
    parts.append(solid("BorderBack", (X, 5, -2.5), [20, 10, 3]))
    parts.append(solid("BorderFront", (X, 5, L + 1.5), [20, 10, 3]))
    model = obj("Model", children=[renderer("FloorMesh", (X, -0.5, L / 2 - 1)), renderer("WallMesh", (X, 1.5, L))])
    parts.append(model)
    start = obj("PlayerStart", (X + spec["start"][0], Y, spec["start"][1]), [comp("PointGroup")],
                children=[obj("Point")])
    parts.append(start)
    road = [obj("Road_%d" % i, (X + x, Y, z)) for i, (x, z) in enumerate(spec["road"])]
    parts.append(obj("GuidePoints", children=road))
    markers = obj("RoadMarkers", children=[renderer("Marker_%d" % i, (X + x, 0.05, z)) for i, (x, z) in enumerate(spec["road"])])
    parts.append(markers)
    guards = [obj("GuardPoint_%d" % i, (X + x, Y, z), euler=[0, yaw, 0]) for i, (x, z, yaw) in enumerate(spec["guards"])]
    if guards:
        parts.append(obj("GuardPoints", children=guards))
    player_points = [renderer("PlayerPoint_%d" % i, (X, 0.05, z), active=False) for i, z in enumerate([L * 0.4, L * 0.8])]
    parts.append(obj("PlayerPoints", children=player_points))
    walls = [solid("AirWall_%d" % i, (X, 5, z), [14, 10, 3]) for i, z in enumerate(spec["walls"])]
    if walls:
        parts.append(obj("AirWalls", children=walls))
    end_wall = solid("EndWall", (X, 1.5, L - 3), [14, 3, 0.5], active=False)
    parts.append(end_wall)
    left = renderer("LeftLeaf", (-1.5, 1.5, 0))
    right = renderer("RightLeaf", (1.5, 1.5, 0))
    door_comp = comp("OpenDoor", {"leftDoor": ref(left), "rightDoor": ref(right), "speed": 90.0, "maxAngle": 90.0})
    door = obj("Door", (X, 0, L - 1), [door_comp], children=[left, right])
    parts.append(door)
    arrows = obj("Arrows", children=[renderer("Arrow_%d" % i, (X, 0.05, z)) for i, z in enumerate([L * 0.3, L * 0.6])])
    parts.append(arrows)
    sx, sz = X + spec["start"][0], spec["start"][1]
    at_in, at_out, at_middle = (X, 6, -4), (X, 6, L - 4), (X + 6, 5, 10)
    if r == 0:
        cam_in = obj("CameraIn", at_in, active=False)
    else:
        cam_in = camera_point("CameraIn", at_in, 2.5, [(0.0, 1.7, 0.0, 0.8, "RoomView"), (0.9, 1.6, 0.8, 0.0, "StartView")],
                              [shot("RoomView", (X, 14, -8), (X, 0, L * 0.5), at_in),
                               shot("StartView", (sx, 4.5, sz - 8), (sx, 1.5, sz + 6), at_in)])
    cam_out = camera_point("CameraOut", at_out, 1.5, [(0.0, 1.5, 0.0, 0.0, "DoorView")],
                           [shot("DoorView", (X - 4, 5, L - 12), (X, 1.5, L - 1), at_out)])
    middles = []
    if r == 2:
        guards_at = [(X + x, 1.5, z) for x, z, _ in spec["guards"]]
        centre = tuple((a + b) / 2 for a, b in zip(*guards_at))
        middles.append(camera_point("CameraMiddle_0", at_middle, 3.0, [(0.0, 3.0, 0.5, 0.0, "GuardsView")],
                                    [shot("GuardsView", (X, 6, 2), centre, at_middle)], wrap=1))
        # Left, right and left again; the last frame's signal loops back to the first.
        sway = [shot("GuardLeft", (X - 1, 3, 7), guards_at[0], at_middle),
                shot("GuardRight", (X + 2, 3, 7), guards_at[1], at_middle)]
        middles.append(camera_point("CameraMiddle_1", at_middle, 3.4,
                                    [(0.0, 1.6, 0.0, 0.6, "GuardLeft"), (1.0, 1.6, 0.6, 0.6, "GuardRight"),
                                     (2.0, 1.4, 0.6, 0.0, "GuardLeft")],
                                    sway, signals=[(3.4, "OnEnd")],
                                    extra=[comp("TimelineLoopSignal", {"totalFrame": 204.0, "loopStartFrame": 0.0})]))
    parts += [cam_in, cam_out] + middles
    for ev_name, ex, ez, ls in spec["events"]:
        parts.append(event(ev_name, (X + ex, 4, ez), [12, 10, 2] if ev_name != "Event_LastStage" else [12, 10, 4], ls))
    for i, (x, z) in enumerate(spec.get("jump_areas", [])):
        # Across the room, so that the guide's way to its next point always crosses it.
        parts.append(obj("GuideJumpArea_%d" % i, (X + x, 1.5, z), [box([14, 3, 3], trigger=True),
                                                                      comp("GuideJumpArea", {"jumpReleaseDelay": 0.5})]))
    for i, (x, z) in enumerate(spec.get("item_areas", [])):
        parts.append(obj("GuideItemArea_%d" % i, (X + x, 1.5, z), [box([3, 3, 2], trigger=True), comp("GuideItemArea")]))
    for i, (x, z) in enumerate(spec.get("boxes", [])):
        parts.append(item_box("ItemBox_%d" % i, (X + x, Y, z)))
    for i, index in enumerate(spec.get("bulbs", [])):
        x, z = spec["road"][index]
        parts.append(bulb("Bulb_%d" % i, (X + x, Y, z)))
    gate = None
    if "pit" in spec:
        z0, z1 = spec["pit"]
        back_points = [obj("Point_%d" % i, (-2 + 2 * i, 0, 0), [comp("SavePoint", {"_index": 41})]) for i in range(2)]
        on_points = [obj("Point_%d" % i, (-2 + 2 * i, 0, 0), [comp("SavePoint", {"_index": 42})]) for i in range(2)]
        back = obj("SaveGroupBack", (X, Y, 3), [comp("SavePointGroup", {"index": 41})], children=back_points)
        on = obj("SaveGroupLastStage", (X, Y, 36), [comp("SavePointGroup", {"index": 42})], children=on_points)
        parts += [back, on]
        gate = obj("TeleportGate", (X + 10, -4, (z0 + z1) / 2),
                   [view(), box([6, 2, z1 - z0], trigger=True),
                    comp("TeleportGate_Newbie", {"teleportTime": 2, "lastPointGroup": ref(back), "nextPointGroup": ref(on),
                                                 "teleportEvent": {"listeners": [listener("ForceProcess", 88003)]}})])
        parts.append(gate)
    room_fields = {"roomModel": ref(model), "roadPoints": ref(markers), "playerStartPoint": ref(start),
                   "guidePoints": [ref(p) for p in road], "guardPoints": [ref(p) for p in guards],
                   "guardTemplate": "Player_Guard" if guards else "",
                   "playerPoints": [ref(p) for p in player_points], "airWalls": [ref(w) for w in walls],
                   "endWall": ref(end_wall), "door": {"ref": door_comp["id"]}, "arrows": ref(arrows),
                   "inCameraPoint": ref(cam_in), "outCameraPoint": ref(cam_out),
                   "middleCameraPoints": [ref(m) for m in middles]}
    if gate is not None:
        room_fields["lastTeleportGate"] = ref(gate)
    room_comp = comp("NewbieRoom", room_fields)
    room_components.append(room_comp)
    objects.append(obj(name, comps=[room_comp], children=parts))
    pilot_rooms.append(obj("Room%d" % r, children=[obj("%s_%d" % (n, i), (X + x, Y, z)) for i, (n, x, z) in enumerate(spec["route"])]))

objects.append(obj("PilotRoute", children=pilot_rooms))
# The battle controller places the character at a registered start point: room 0's.
objects.append(obj("StartPoints", children=[obj("Start_0", (rooms[0]["start"][0], Y, rooms[0]["start"][1]),
                                               [box([1.2, 1.0, 1.2], trigger=True, center=[0, -0.5, 0]),
                                                comp("StartPointRegister"), comp("SavePoint", {"_index": 0})])]))
objects.append(obj("ItemManager", comps=[comp("ItemManager", {"items": ["Item_Boomerang"]})]))
flow_obj["components"] = [comp("CorvidNetworkView", {"viewIdField": 2}),
                          comp("CorvidGameFlowManager_Newbie", {
                              "animationDuration": 0.5, "countDuration": 0.5, "gameDuration": 900,
                              "normalGameDuration": 900.0, "FlowType": 256, "npcInputType": 0,
                              "levelName": "Level_Name_1020", "levelDesc": "Level_Desc_1020",
                              "startRoomIndex": 0, "rooms": [{"ref": c["id"]} for c in room_components],
                              "cameraInitRotation": 0.0, "bubbleCleanDelay": 2.0, "fallHeight": 3.0})]
objects.append(flow_obj)

json.dump({"objects": objects}, open(sys.argv[1], "w"), indent=1)
