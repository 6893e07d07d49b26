# Small helpers the level scripts share to write scene JSON: objects, components, references and
# colliders with ids unique within one scene (start() sets the scene's id base).
import json
import pathlib

_ids = [0]

FLOOR, GEAR, IGNORE_RAYCAST = 10, 11, 2


def start(base):
    _ids[0] = base


def nid():
    _ids[0] += 1
    return _ids[0]


def obj(name, pos=None, comps=None, children=None, layer=None, active=None, euler=None, tag=None, scale=None):
    o = {"id": nid(), "name": name}
    if layer is not None:
        o["layer"] = layer
    if tag is not None:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    t = {}
    if pos is not None:
        t["position"] = [round(v, 3) for v in pos]
    if euler is not None:
        t["euler"] = euler
    if scale is not None:
        t["scale"] = scale
    if t:
        o["transform"] = t
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def comp(type_, fields=None, enabled=None):
    c = {"type": type_, "id": nid()}
    if fields:
        c["fields"] = fields
    if enabled is not None:
        c["enabled"] = enabled
    return c


def ref(x):
    return {"ref": x["id"]}


def box(size, trigger=False, center=None, enabled=None):
    f = {"size": size}
    if trigger:
        f["isTrigger"] = True
    if center:
        f["center"] = center
    return comp("BoxCollider", f, enabled)


def kinematic():
    return comp("Rigidbody", {"isKinematic": True, "useGravity": False})


def view(number=None):
    return comp("CorvidNetworkView", {"viewIdField": number} if number is not None else None)


def write(path, data):
    path = pathlib.Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(data, indent=1) + "\n")


def end_lanes_in_next_switch(objects, reach=3.0):
    """A bot keeps steering onto the last waypoint of its lane, and only a path switch hands it the next
    one: a bot thrown past the next switch before it crossed it walks back to that waypoint and stays
    there when it lies beyond the switch. Moves the last waypoint of every lane a switch hands out onto
    the middle of the nearest other switch or goal within `reach` of it (the lane's end), unless it is
    inside one already. Positions add up the objects' positions (the levels turn no such object)."""
    placed, by_component = [], {}

    def walk(o, parent):
        p = [a + b for a, b in zip(parent, o.get("transform", {}).get("position", [0, 0, 0]))]
        placed.append((o, p))
        for c in o.get("components", []):
            by_component[c["id"]] = (o, p)
        for child in o.get("children", []):
            walk(child, p)

    for o in objects:
        walk(o, [0.0, 0.0, 0.0])

    def volume(o, p):
        for c in o.get("components", []):
            if c["type"] == "BoxCollider":
                f = c.get("fields", {})
                size, centre = f.get("size", [1, 1, 1]), f.get("center", [0, 0, 0])
                return p[0] + centre[0], p[2] + centre[2], size[0] / 2, size[2] / 2
        return None

    switches, ends = [], []
    for o, p in placed:
        box_ = volume(o, p)
        if box_ is None:
            continue
        switcher = next((c for c in o.get("components", []) if c["type"] == "PathSwitcher"), None)
        if switcher is not None:
            switches.append((o["id"], box_, [r["ref"] for r in switcher["fields"]["childrenPath"]]))
        elif any(c["type"] == "Goal" for c in o.get("components", [])):
            ends.append(box_)

    def gap(b, x, z):
        return max(0.0, abs(x - b[0]) - b[2]) ** 2 + max(0.0, abs(z - b[1]) - b[3]) ** 2

    for own, _, lanes in switches:
        targets = [b for i, b, _ in switches if i != own] + ends
        if not targets:
            continue
        for lane in lanes:
            o, p = by_component[lane]
            path = next(c for c in o["components"] if c["type"] == "WaypointPath")["fields"]["waypoints"]
            last = path[-1]["position"]
            x, z = last[0] + p[0], last[2] + p[2]
            b = min(targets, key=lambda t: gap(t, x, z))
            if not 0.0 < gap(b, x, z) <= reach * reach:
                continue
            last[0] = round(min(max(x, b[0] - b[2] + 0.5), b[0] + b[2] - 0.5) - p[0], 3)
            last[2] = round(b[1] - p[2], 3)


def item_box(name, pos, view_id):
    """A race item box: a trigger that hands its toucher a roll of the level's item manager."""
    item = comp("ItemBox", {"interval": 3.0, "tickInterval": 1.0})
    return obj(name, pos, [view(view_id), item, box([3.0, 2.0, 2.0], trigger=True),
                           comp("CorvidGearTriggerArea", {"gear": ref(item)})],
               [obj("PY_root"), obj("PR_root", None, [comp("MeshRenderer")])])
