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


def item_box(name, pos, view_id):
    """A race item box: a trigger that hands its toucher a roll of the level's item manager."""
    item = comp("ItemBox", {"interval": 3.0, "tickInterval": 1.0})
    return obj(name, pos, [view(view_id), item, box([3.0, 2.0, 2.0], trigger=True),
                           comp("CorvidGearTriggerArea", {"gear": ref(item)})],
               [obj("PY_root"), obj("PR_root", None, [comp("MeshRenderer")])])
