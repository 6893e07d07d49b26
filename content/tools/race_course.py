# The parts the obstacle races share (levels 29 and 30; the doors and floors races take the level flow):
# a walled course along +z, twelve start points behind a start border, the goal, save-point groups, a
# reset volume under the course, item boxes, the bots' lanes as path sections handed out by a path switch
# at the start of each zone, and hint volumes. Each zone of a course is a stretch of z between two
# switches; its hazards are placed by the level script.
from scene_writer import box, comp, item_box, kinematic, obj, ref, view

FLOOR = 10
WIDTH = 20.0
LANES = [-6.0, -3.0, 0.0, 3.0, 6.0]


def floor(name, z0, z1, x0=-WIDTH / 2, x1=WIDTH / 2, top=0.0, thickness=1.0):
    """A floor slab from z0 to z1 (and x0 to x1) whose top is at `top`."""
    return obj(name, [(x0 + x1) / 2, top - thickness / 2, (z0 + z1) / 2],
               [box([x1 - x0, thickness, z1 - z0])], layer=FLOOR)


def walls(z0, z1, height=5.0):
    middle, length = (z0 + z1) / 2, z1 - z0
    return [obj(f"Wall_{side}_{int(z0)}", [x, height / 2, middle], [box([0.5, height, length])])
            for side, x in (("Left", -WIDTH / 2 - 0.25), ("Right", WIDTH / 2 + 0.25))]


def start_pen(z_border):
    """Twelve start points in three rows behind the start border at z_border, the save-point group 0
    over them, and the border (the flow removes it when play starts)."""
    points = []
    for row, z in enumerate((-7.5, -5.0, -2.5)):
        for column, x in enumerate((-4.5, -1.5, 1.5, 4.5)):
            points.append(obj(f"StartPoint_{row * 4 + column:02d}", [x, 0, z + 5.0],
                              [comp("SavePoint", {"_index": 0}),
                               comp("StartPointRegister", {"isReplacable": True})]))
    centre = z_border - 5.0
    pen = obj("StartPoints", [0, 1, centre], [box([WIDTH, 2, 8], trigger=True),
                                              comp("SavePointGroup", {"index": 0})], points)
    border = obj("StartBorder", [0, 1.5, z_border], [box([WIDTH, 3, 0.5])])
    return pen, border


def save_points(index, z):
    """A save-point group across the course at z: four points and the volume that makes it current."""
    points = [obj(f"Point_{i}", [x, 0.0, 0], [comp("SavePoint", {"_index": index})])
              for i, x in enumerate((-6, -2, 2, 6))]
    return obj(f"SavePointGroup_{index}", [0, 1.0, z], [box([WIDTH, 2.0, 2.0], trigger=True),
                                                        comp("SavePointGroup", {"index": index})], points)


def goal(z, view_id):
    component = comp("Goal")
    return obj("Goal", [0, 1.0, z], [view(view_id), box([WIDTH, 4, 2], trigger=True), component]), component


def reset_volume(z0, z1):
    """Wide and deep: racers knocked over the walls (in the pen, too) fall far before they land in it. Its
    name takes away the ice blocks that fall in as well."""
    return obj("ResetTrigger", [0, -14.0, (z0 + z1) / 2], [box([300, 10.0, z1 - z0 + 300], trigger=True),
                                                            comp("ResetTrigger")])


def item_boxes(z, first_view):
    return [item_box(f"ItemBox_{i}_{int(z)}", [x, 1.0, z], first_view + i) for i, x in enumerate((-6, -2, 2, 6))]


def zone(name, z_switch, lanes, depth=4.0):
    """A path switch across the course at z_switch and the lanes it hands out: each lane is a list of
    (x, z) waypoints (a section), the last one at or past the next zone's switch (the level script ends it
    inside that switch: end_lanes_in_next_switch). Sections with a priority
    above 0 are the ones sped-up bots keep to."""
    objects, sections = [], []
    for i, lane in enumerate(lanes):
        points, priority = (lane, 0) if isinstance(lane, list) else lane
        section = comp("PathSection", {"priority": priority})
        sections.append(section)
        objects.append(obj(f"Section_{name}_{i}", None, [
            comp("WaypointPath", {"waypoints": [{"position": [x, y, z]} for x, y, z in
                                                (p if len(p) == 3 else (p[0], 0.0, p[1]) for p in points)]}),
            section]))
    objects.append(obj(f"PathSwitch_{name}", [0, 1.5, z_switch],
                       [box([WIDTH, 3.0, depth], trigger=True),
                        comp("PathSwitcher", {"childrenPath": [ref(s) for s in sections]})]))
    return objects


def jump_area(name, pos, size, delay=0.0, double=False, stay=False):
    return obj(name, pos, [box(size, trigger=True),
                           comp("JumpArea", {"stayJump": stay, "douleJump": double, "BigJump": False,
                                             "jumpDelay": delay})])


def wait_area(name, pos, size, gear=None, gear2=None, low=0.0, high=1.0, reverse=False):
    fields = {"min": low, "max": high, "reverse": reverse}
    if gear is not None:
        fields["gear"] = ref(gear)
    if gear2 is not None:
        fields["gear2"] = ref(gear2)
    return obj(name, pos, [box(size, trigger=True), comp("WaitArea", fields)])


def dodge_area(name, pos, radius, factor=1.5):
    return obj(name, pos, [comp("SphereCollider", {"radius": radius, "isTrigger": True}),
                           comp("DodgeArea", {"factor": factor})])


def push_area(name, pos, size, force, yaw=0):
    return obj(name, pos, [box(size, trigger=True), comp("ForceArea", {"force": force})], euler=[0, yaw, 0])


def level_flow(level_id, goal_component, border, duration, normal_duration=None):
    return obj("LevelFlow", None, [view(2), comp("CorvidGameFlowManager_Goal", {
        "levelName": f"Level_Name_{1000 + level_id}",
        "levelDesc": f"Level_Desc_{1000 + level_id}",
        "FlowType": 1,
        "predictionEnabled": True,
        "animationDuration": 1.0,
        "countDuration": 3.0,
        "gameDuration": duration,
        "normalGameDuration": duration * 0.6 if normal_duration is None else normal_duration,
        "npcInputType": 0,
        "goal": ref(goal_component),
        "startBorder": ref(border),
        "sweatingPlayerNum": 3,
        "itemManagerTemplate": "templates/ItemManager_Race",
    })])


def gear(name, pos, view_id, components, physics=None, presentation=None, children=None, euler=None):
    """A gear object: its network view and components, the physics root (its components and children)
    and the presentation root."""
    py = obj("PY_root", None, physics[0] if physics else None, physics[1] if physics and len(physics) > 1 else None)
    pr = obj("PR_root", None, presentation or [comp("MeshRenderer")])
    return obj(name, pos, [view(view_id)] + components, [pr, py] + (children or []), euler=euler)


def solid_body(size, center=None, relay=None, relay_type="_CorvidGearTriggerArea", layer_box=None):
    """A kinematic body with a solid box (and the relay to a gear, when given)."""
    comps = [kinematic(), box(size, center=center)]
    if relay is not None:
        comps.append(comp(relay_type, {"gear": ref(relay)}))
    return comps
