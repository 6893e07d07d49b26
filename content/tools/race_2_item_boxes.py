#!/usr/bin/env python3
# Puts rows of item boxes into race level 2 (scenes/level_2_art.json) and names the race item manager
# in its flow. The scene is hand-written, so this edits its text in place and leaves every other line as
# it is; run it again after changing the rows below (the boxes it wrote before are replaced).
import json
import pathlib

SCENE = pathlib.Path(__file__).resolve().parent.parent / "scenes" / "level_2_art.json"
MANAGER = '"itemManagerTemplate": "templates/ItemManager_Race"'
# Object ids and network view ids of the boxes; the hand-written scene uses ids below 500 and views 2, 3.
ID_BASE, VIEW_BASE = 2000, 60

# Rows across the bot lanes: the six start lanes before the hurdles, the funnel's two sides, and the lanes
# off the bridges before the final push area. A box is 3 units wide, so a row leaves no lane uncovered.
ROWS = [
    (21.0, [-7.5, -4.5, -1.5, 1.5, 4.5, 7.5]),
    (51.0, [-4.5, -1.5, 1.5, 4.5]),
    (97.0, [-7.5, -4.5, -1.5, 1.5, 4.5, 7.5]),
]


def box_text(index, x, z):
    """One box in the scene's own layout: the race box of scene_writer.item_box."""
    i = ID_BASE + index * 10
    return (
        f'    {{"id": {i}, "name": "ItemBox_{index}", "transform": {{"position": [{x}, 1.0, {z}]}}, "components": [\n'
        f'        {{"type": "CorvidNetworkView", "fields": {{"viewIdField": {VIEW_BASE + index}}}, "id": {i + 1}}},\n'
        f'        {{"type": "ItemBox", "fields": {{"interval": 3.0, "tickInterval": 1.0}}, "id": {i + 2}}},\n'
        f'        {{"type": "BoxCollider", "fields": {{"size": [3.0, 2.0, 2.0], "isTrigger": true}}, "id": {i + 3}}},\n'
        f'        {{"type": "CorvidGearTriggerArea", "fields": {{"gear": {{"ref": {i + 2}}}}}, "id": {i + 4}}}\n'
        f'      ], "children": [\n'
        f'        {{"id": {i + 5}, "name": "PY_root"}},\n'
        f'        {{"id": {i + 6}, "name": "PR_root", "components": [{{"type": "MeshRenderer", "id": {i + 7}}}]}}\n'
        f'      ]}}'
    )


def main():
    lines = SCENE.read_text().split("\n")
    # The boxes sit at the end of the object list; drop those of an earlier run.
    first_box = next((n for n, line in enumerate(lines) if '"name": "ItemBox_' in line), None)
    close = max(n for n, line in enumerate(lines) if line == "  ]")
    if first_box is not None:
        lines = lines[:first_box] + lines[close:]
        lines[first_box - 1] = lines[first_box - 1].rstrip(",")
        close = first_box
    boxes = [box_text(n, x, z) for n, (x, z) in enumerate((x, z) for z, xs in ROWS for x in xs)]
    lines[close - 1] += ","
    lines = lines[:close] + ",\n".join(boxes).split("\n") + lines[close:]
    flow = next(n for n, line in enumerate(lines) if '"type": "CorvidGameFlowManager_Goal"' in line)
    if MANAGER not in lines[flow]:
        lines[flow] = lines[flow].replace('"sweatingPlayerNum": 5}', '"sweatingPlayerNum": 5, ' + MANAGER + "}")
    text = "\n".join(lines)
    scene = json.loads(text)
    ids = []

    def collect(o):
        ids.append(o["id"])
        ids.extend(c["id"] for c in o.get("components", []))
        for child in o.get("children", []):
            collect(child)

    for o in scene["objects"]:
        collect(o)
    assert len(ids) == len(set(ids)), "object and component ids are unique"
    assert MANAGER in text
    SCENE.write_text(text)


if __name__ == "__main__":
    main()
