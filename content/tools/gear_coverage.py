# Checks that every component class the gear, hazard and item libraries register for scenes is placed by
# a level the battle server lists, and writes the table of which level places which class.
#
# Registered: the `ComponentRegistry::Register<T>("Name")` and `RegisterItem<T>("Name")` calls in the
# sources of gear/core, gear/hazards, gear/modes and items (tests and test support left out).
# Placed: the component types of the scenes that content/config/server.json, elimination.json and
# competition.json name (every "sceneName"), and of the templates those scenes name, followed through
# every template they name in turn (a string field that is a catalogue address, "templates/<name>" or a
# template's bare name).
#
#   /usr/bin/python3 content/tools/gear_coverage.py                 check; exit 1 naming each class no level places
#   /usr/bin/python3 content/tools/gear_coverage.py --table FILE    write the table (content/LEVELS.md)
#   /usr/bin/python3 content/tools/gear_coverage.py --check-table   check, and that content/LEVELS.md is current
import argparse
import json
import pathlib
import re
import sys

LIBRARIES = ("gear/core", "gear/hazards", "gear/modes", "items")
CONFIGS = ("config/server.json", "config/elimination.json", "config/competition.json")
TABLE = "content/LEVELS.md"
SCRIPT = "content/tools/gear_coverage.py"

# Registered classes that no level places on purpose, grouped by the reason.
_EXCEPTION_GROUPS = {
    "an authoring or tuning tool, no part of a battle": [
        "ModifySwitchDoor", "PointGroup", "StageClock", "ItemTrailerMaker"],
    "added at run time by the gear that needs it (SwitchDoor, the cannons)": ["ScaleConstraint"],
    "the first-base trigger relay under its second name; levels place CorvidGearTriggerArea":
        ["CorvidGearTriggerAreaWrap"],
    "the base of the capture points; the capture and bulb levels place OccupyPoints and Bulb": ["OccupyGearBase"],
    "acts for this peer's own player only, never on the battle server (phone-side)": [
        "SelfCollider", "IgnoreAirWall", "AttackableGearRecorder"],
    "presentation only (looks, not play), not networked": [
        "Level_25TimeLineTrigger", "FloorMaterialPropertyBlock", "AnimSyncLevel19", "TrafficLight",
        "TeleportPointEffect", "MagnetLine"],
    "placed only by the tutorial level (Level_20_art, played by the host, not a listed level)": [
        "SelfTrigger", "_ItemBox"],
    "does nothing in a battle: its game-start handler is empty and nothing sends its call": ["CreatePropPoint"],
    "the plain variant; the ball level plays the predicted SpeedBallCmd and SpeedBallGateCmd":
        ["SpeedBall", "SpeedBallGate"],
    "a pearl variant of another pearl level; the pearl level 10 drops Pearl": ["Pearllevel10", "Pearltree"],
    "the lane bulls of another bumper level; the bumper level 8 runs the arena bulls":
        ["MinatairBumpper", "MinatairBumpperGenerator"],
    "the fixed-timer obstacle spawner; the obstacle-group level 19 paces its blocks with ObstacleDevelop":
        ["_Obstacle"],
    "the plain gate; the bulb and capture levels place the team gate TeleportGate_Team": ["TeleportGate"],
    "gear of a level number this project has no scene for (levels 14, 22; 31 here is the item battle, "
    "not the survive course these belong to; 19 here is the obstacle-group level, not the door course)": [
        "BulbMgr_Level14", "ObstacleLevel22", "MonsterLevel31", "MonsterTriggerLevel31", "ModelLevel19"],
    "a survive-level mover that only a level's own driver steps (it flies while something calls it); no "
    "listed survive level has a ghost": ["GhostFlyToDoor"],
    "the one-team wall of the team levels; no listed team level has a one-team passage": ["TeamOnlyArea"],
    "no behaviour of its own: a marker or data holder": [
        "AnimatorEvent", "LogPoint", "StrikeBehaviour", "SwitchDoorNav"],
    "a small level utility no listed course needs (turning, holding still, delayed or one-time placement, "
    "trigger relays, the fast gate's squeeze volume); tested on its own scenes": [
        "AutoRotateBehaviour", "KeepPosition", "OpenPyRoot", "SetPositionOnce", "SetTransformOnce",
        "TriggerBehaviour", "SquzzeArea"],
    "the running dash of the second dash template; the race table hands out the dash of Item_Dash": ["Dash"],
    "the rank-weighted item manager: its race template weighs attacking items 0, so the races roll evenly "
    "with ItemManager": ["ItemManagerRank"],
    "item boxes of levels this project has no scene for (assigned boxes, box groups and fields, random "
    "spawners, flying boxes); tested on their own scenes": [
        "ItemBoxAssigned", "ItemBoxGroup", "ItemBoxManager", "RandomCreatItem", "_AirItemBox"],
}
EXCEPTIONS = {name: reason for reason, names in _EXCEPTION_GROUPS.items() for name in names}

# Classes a level on another branch is about to place (kept empty on main).
_PENDING_GROUPS = {}
PENDING = {name: reason for reason, names in _PENDING_GROUPS.items() for name in names}

REGISTRATION = re.compile(r'\b(?:ComponentRegistry::Register|RegisterItem)\s*<\s*([\w:]+)\s*>\s*\(\s*"([^"]+)"\s*\)')


def registered(root):
    """Registered name -> (library, source file), from the libraries' registration calls."""
    found = {}
    for library in LIBRARIES:
        for source in sorted((root / library).rglob("*.cpp")):
            if source.name.endswith("_test.cpp") or "TestSupport" in source.name:
                continue
            for match in REGISTRATION.finditer(source.read_text()):
                found.setdefault(match.group(2), (library, source.relative_to(root).as_posix()))
    return found


def listed_scenes(content):
    """Scene name -> sorted level ids, for every scene the configurations name."""
    scenes = {}

    def walk(node):
        if isinstance(node, dict):
            name = node.get("sceneName")
            if isinstance(name, str):
                ids = scenes.setdefault(name, set())
                if isinstance(node.get("levelId"), int):
                    ids.add(node["levelId"])
            for value in node.values():
                walk(value)
        elif isinstance(node, list):
            for value in node:
                walk(value)

    for config in CONFIGS:
        walk(json.loads((content / config).read_text()))
    return {name: sorted(ids) for name, ids in scenes.items()}


class Content:
    def __init__(self, content):
        self.content = content
        self.catalog = json.loads((content / "catalog.json").read_text()).get("addresses", {})
        self.cache = {}

    def template_file(self, text):
        """The template file a string field names, or None."""
        candidates = []
        if text in self.catalog:
            candidates.append(self.catalog[text])
        if text.startswith("templates/"):
            candidates.append(text if text.endswith(".json") else text + ".json")
        elif re.fullmatch(r"[\w./-]+", text):
            candidates.append(f"templates/{text}.json")
        for candidate in candidates:
            path = self.content / candidate
            if candidate.endswith(".json") and path.is_file():
                return path
        return None

    def read(self, path):
        """(component types, names of the strings in its fields) of a scene or template file."""
        if path not in self.cache:
            data = json.loads(path.read_text())
            types, strings = set(), set()

            def walk(node):
                if isinstance(node, dict):
                    if isinstance(node.get("type"), str) and "id" in node:
                        types.add(node["type"])
                    for value in node.values():
                        walk(value)
                elif isinstance(node, list):
                    for value in node:
                        walk(value)
                elif isinstance(node, str):
                    strings.add(node)

            walk(data)
            self.cache[path] = (types, strings)
        return self.cache[path]

    def placed(self, scene):
        """Component types of the scene and of every template it reaches."""
        path = self.content / "scenes" / f"{scene}.json"
        if not path.is_file():
            return None
        types, seen, todo = set(), {path}, [path]
        while todo:
            own, strings = self.read(todo.pop())
            types |= own
            for text in strings:
                template = self.template_file(text)
                if template is not None and template not in seen:
                    seen.add(template)
                    todo.append(template)
        return types


def level_label(scene, ids):
    return f"{'/'.join(str(i) for i in ids)} `{scene}`" if ids else f"`{scene}`"


def item_rows(content, scenes):
    """(item id, template, class, scenes whose item managers list it) for every item template."""
    listed = {}
    for scene in scenes:
        path = content.content / "scenes" / f"{scene}.json"
        if not path.is_file():
            continue
        seen, todo = {path}, [path]
        while todo:
            current = todo.pop()
            data = json.loads(current.read_text())
            for manager in _components(data, ("ItemManager", "ItemManagerRank")):
                for item in manager.get("fields", {}).get("items", []):
                    listed.setdefault(item, set()).add(scene)
            for text in content.read(current)[1]:
                template = content.template_file(text)
                if template is not None and template not in seen:
                    seen.add(template)
                    todo.append(template)
    rows = []
    for path in sorted((content.content / "templates").glob("Item_*.json")):
        for component in _components(json.loads(path.read_text())):
            item_id = component.get("fields", {}).get("type")
            if isinstance(item_id, int):
                rows.append((item_id, path.stem, component["type"], sorted(listed.get(path.stem, []))))
    return sorted(rows)


def _components(node, types=None):
    if isinstance(node, dict):
        if isinstance(node.get("type"), str) and "id" in node and (types is None or node["type"] in types):
            yield node
        for value in node.values():
            yield from _components(value, types)
    elif isinstance(node, list):
        for value in node:
            yield from _components(value, types)


def table(classes, places, items, scenes):
    lines = [
        "# Gear classes and the levels that place them",
        "",
        f"Written by `{SCRIPT} --table {TABLE}`; the CTest test `gear_coverage` fails when it is out of date",
        "or when a class below is placed by no listed level and is not an exception. Listed levels: the",
        "scenes of `config/server.json`, `config/elimination.json` and `config/competition.json`, with the",
        "templates they name.",
        "",
        "| class | library | placed by (level id, scene) |",
        "|---|---|---|",
    ]
    for name in sorted(classes, key=lambda n: (classes[n][0], n.lower())):
        library = classes[name][0]
        placing = places.get(name, [])
        if placing:
            where = ", ".join(level_label(scene, ids) for scene, ids in placing)
        elif name in EXCEPTIONS:
            where = f"none: {EXCEPTIONS[name]}"
        elif name in PENDING:
            where = f"none yet: {PENDING[name]}"
        else:
            where = "**none**"
        lines.append(f"| `{name}` | {library} | {where} |")
    lines += [
        "",
        "## Items and the levels whose item manager hands them out",
        "",
        "Flows may hand out an item of their own besides (the flight race gives its humans item 1019).",
        "",
        "| item id | template | class | in the item manager of |",
        "|---|---|---|---|",
    ]
    for item_id, template, class_name, where in items:
        ordered = sorted(where, key=lambda scene: (scenes[scene] or [0], scene))
        levels = ", ".join(level_label(scene, scenes[scene]) for scene in ordered) or "none"
        lines.append(f"| {item_id} | `{template}` | `{class_name}` | {levels} |")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=str(pathlib.Path(__file__).resolve().parents[2]))
    parser.add_argument("--table", metavar="FILE", help="write the table of classes and levels")
    parser.add_argument("--check-table", action="store_true", help=f"also fail when {TABLE} is not current")
    args = parser.parse_args()
    root = pathlib.Path(args.root)
    content = Content(root / "content")

    classes = registered(root)
    scenes = listed_scenes(root / "content")
    problems = []
    places = {}
    for scene, ids in sorted(scenes.items(), key=lambda item: (item[1] or [0], item[0])):
        types = content.placed(scene)
        if types is None:
            problems.append(f"listed scene {scene} has no file content/scenes/{scene}.json")
            continue
        for name in types & classes.keys():
            places.setdefault(name, []).append((scene, ids))

    for name in sorted(set(EXCEPTIONS) | set(PENDING)):
        if name not in classes:
            problems.append(f"exception {name} is not a registered class (remove it from {SCRIPT})")
        elif name in places:
            problems.append(f"exception {name} is placed by {places[name][0][0]} (remove it from {SCRIPT})")
    for name in sorted(classes):
        if name not in places and name not in EXCEPTIONS and name not in PENDING:
            problems.append(f"{name} ({classes[name][1]}) is placed by no listed level")

    text = table(classes, places, item_rows(content, scenes), scenes)
    if args.table:
        pathlib.Path(args.table).write_text(text)
    if args.check_table:
        current = root / TABLE
        if not current.is_file() or current.read_text() != text:
            problems.append(f"{TABLE} is not current: run /usr/bin/python3 {SCRIPT} --table {TABLE}")

    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} problem(s); {len(classes)} registered classes, {len(places)} placed")
        return 1
    print(f"every one of {len(classes)} registered classes is placed or an exception")
    return 0


if __name__ == "__main__":
    sys.exit(main())
