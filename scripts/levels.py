#!/usr/bin/env python3
"""Writes the levels of chapters 1 to 3 (content/scenes/Level 2.json .. Level 45.json) from the short descriptions
below.

Every level is a list of pieces in world units (the view is 22.5 x 40, the play area inside the walls runs
from x -10.5 to 10.5 and from the floor at y -10.5 up to the ceiling at y 12.3, clear of the heads-up display
above and the Play button below). A level's hint is the solver's best placement: `hint` lists
(slot, item) pairs, and `lumeko-solve --all` fails when they stop winning.

    python3 scripts/levels.py          # rewrite every level
    python3 scripts/levels.py 4 5      # only these
    python3 scripts/levels.py --out DIR    # write DIR/scenes/ and DIR/manifest.json instead (the check
                                           # that the committed scenes are what this writes does so)
"""
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = os.path.join(ROOT, "content", "scenes")

SCENERY = ("#3B4A8F", "#6C8FD6")  # bottom and top colours of fixed walls and floors
LEDGE = ("#D88A12", "#FFD166")  # ramps and ledges a body rolls along


def quad(name, x, y, w, h, rot=0, colors=SCENERY, friction=None):
    """A fixed box centred on (x, y), w x h, turned rot degrees."""
    lo, hi = colors
    collider = {"type": "BoxCollider2D", "size": [w, h]}
    if friction is not None:
        collider["friction"] = friction
    o = {"name": name, "position": [x, y],
         "components": [
             {"type": "MeshFilter", "mesh": {
                 "vertices": [[-w / 2, -h / 2], [w / 2, -h / 2], [w / 2, h / 2], [-w / 2, h / 2]],
                 "triangles": [0, 1, 2, 0, 2, 3], "colors": [lo, lo, hi, hi]}},
             {"type": "MeshRenderer"}, collider]}
    if rot:
        o["rotation"] = rot
    return o


def ledge(name, x, y, w, rot=0, h=0.7, friction=None):
    return quad(name, x, y, w, h, rot, LEDGE, friction)


def ramp(name, x0, y0, x1, y1, h=0.7, friction=None):
    """A ledge from (x0, y0) to (x1, y1), the points being the middle of its ends."""
    dx, dy = x1 - x0, y1 - y0
    return ledge(name, round((x0 + x1) / 2, 3), round((y0 + y1) / 2, 3), round(math.hypot(dx, dy), 3),
                 round(math.degrees(math.atan2(dy, dx)), 2), h, friction)


LABELS = {"block": "Block", "plank": "Plank", "wedge": "Wedge"}  # what a hint calls an item, if not its name
ITEMS = {"spring": "Spring", "accelerator": "Accelerator", "bomb": "Bomb", "cannon": "Cannon",
         "block": "rectangleBlock", "plank": "rectanglePlank", "wedge": "RampBlock", "ramp": "Ramp", "cup": "Cup"}


# A rectangle item keeps its proportions and takes its slot's height: a slot that offers one is outlined in
# that item's proportions (an outline picture of its shape, scaled alike both ways), so that the outline is
# exactly the box the item fills, at any turn. A slot cannot fit two rectangles of different proportions.
RECTANGLES = {"block": ("SlotBlock", 2), "plank": ("SlotPlank", 8)}


def slot(name, x, y, items, rot=0, size=(4, 1), necessary=False):
    """A slot whose marker is size (the items put in it take that size; springs keep their own). A slot that
    offers a rectangle item is as high as size and as wide as that item comes out."""
    shapes = {RECTANGLES[i] for i in items if i in RECTANGLES}
    if len(shapes) > 1:
        raise ValueError("%s: two rectangle items of different proportions cannot both fit one outline" % name)
    marker, width, scale = "Slot", 4, [round(size[0] / 4, 4), round(size[1], 4)]
    if shapes:
        marker, width = shapes.pop()
        scale = [round(size[1], 4), round(size[1], 4)]
    o = {"name": name, "position": [x, y],
         "components": [
             {"type": "SpriteRenderer", "sprite": marker, "sortingOrder": 2, "sliced": true_},
             {"type": "BoxCollider2D", "isTrigger": true_,
              "size": [round(width + 0.6 / scale[0], 4), round(1 + 1.2 / scale[1], 4)]},
             {"type": "ButtonAddController", "isNecessary": necessary,
              "elements": [{"template": "Prefabs/Items/" + ITEMS[i]} for i in items]}]}
    # The plus undoes the outline's stretch: as high as the outline (its sprite is one unit square), or as wide
    # when the outline is narrower than high, and never squashed.
    k = min(width * scale[0], scale[1])
    plus = {"name": "Plus", "components": [{"type": "SpriteRenderer", "sprite": "SlotPlus", "sortingOrder": 2}]}
    if scale != [k, k]:
        plus["scale"] = [round(k / scale[0], 4), round(k / scale[1], 4)]
    o["children"] = [plus]
    if scale != [1, 1]:
        o["scale"] = scale
    if rot:
        o["rotation"] = rot
    return o


true_ = True


def copy(template, name, x, y, rot=0, **extra):
    """A copy of a template resource placed at (x, y), turned rot degrees."""
    o = {"template": template, "name": name, "position": [x, y]}
    if rot:
        o["rotation"] = rot
    o.update(extra)
    return o


def piece(kind, name, x, y, rot=0, **extra):
    return copy("Prefabs/Pieces/" + kind, name, x, y, rot, **extra)


def conveyor(name, x, y, length=6, speed=8, rot=0):
    """A belt `length` long centred on (x, y); a positive speed runs its top to the right."""
    o = piece("Conveyor", name, x, y, rot, components=[{"type": "Conveyor", "speed": speed}])
    if length != 6:
        o["scale"] = [round(length / 6, 4), 1]
    return o


def portal(name, x, y, rot, exit, violet=False):
    """One mouth of a pair, open along its up (rot 0: a floor mouth facing up); `exit` names the other."""
    components = [{"type": "Portal", "exit": "World/%s:Portal" % exit}]
    if violet:
        components.insert(0, {"type": "SpriteRenderer", "sprite": "PortalViolet"})
    return piece("Portal", name, x, y, rot, components=components)


def ball(name, x, y):
    return piece("Ball", name, x, y, scale=1.5)


def crate(name, x, y):
    return piece("Crate", name, x, y)


def key(name, x, y):
    return piece("Key", name, x, y)


def box(x, y, name="Treasure Box"):
    return piece("TreasureBox", name, x, y)


def item(kind, name, x, y, rot=0):
    """An item placed by the designer (not by the player), as a fixed part of the level."""
    o = {"template": "Prefabs/Items/" + ITEMS[kind], "name": name, "position": [x, y]}
    if rot:
        o["rotation"] = rot
    return o


def frame(ceiling=True):
    """The floor, the two side walls and a ceiling just under the heads-up display: copies of the templates
    in Prefabs/Frame/, which hold their meshes and colliders, placed here."""
    out = [copy("Prefabs/Frame/Floor", "Floor", 0, -11.25), copy("Prefabs/Frame/Wall", "Left Wall", -10.9, 1),
           copy("Prefabs/Frame/Wall", "Right Wall", 10.9, 1)]
    if ceiling:
        out.append(copy("Prefabs/Frame/Ceiling", "Ceiling", 0, 12.65))
    return out


def hint_panel(answer):
    """The hint panel's overrides: one spot a row on the card, and the answers, which HintAnswer draws on the
    level itself (the item in its slot, its name beside it) once their spots are uncovered."""
    n = len(answer)
    spots, lines = [], []
    for i in range(n):
        rect = {"type": "RectTransform", "anchorMin": [0, 1 - (i + 1) / 3], "anchorMax": [1, 1 - i / 3],
                "sizeDelta": [0, -8]}
        spots.append({"template": "Prefabs/HintSpot", "name": "Spot%d" % i, "components": [rect]})
        # One answer line a spot, its look in Prefabs/HintLine.
        lines.append({"template": "Prefabs/HintLine", "name": "Answer%d" % i})
    fill = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    answers = {"name": "Answers", "children": lines, "components": [fill, {
        "type": "HintAnswer", "slots": ["World/" + s for s, _ in answer], "items": [ITEMS[i] for _, i in answer],
        "labels": [LABELS.get(i, "") for _, i in answer],
        "texts": ["Level/Canvas/HintPanel/Answers/Answer%d/Label:Text" % i for i in range(n)],
        "spots": "Level/Canvas/HintPanel/Card/Picture/Spots", "card": "Level/Canvas/HintPanel/Card:RectTransform"}]}
    return {"Canvas/HintPanel": {"children": [answers]},
            "Canvas/HintPanel/Card/Picture/Spots": {"children": spots}}


def scene(level):
    overrides = {"GameControl": {"components": [
        {"type": "GameControl", "GameTime": level["time"], "levelCoin": level["coins"]}]}}
    overrides.update(hint_panel(level["hint"]))
    return {"objects": [{"template": "Prefabs/Level", "name": "Level", "overrides": overrides},
                        {"name": "World", "children": level["world"]}]}


def dump(data):
    """One override and one world object a line: a level reads on one screen."""
    head, world = data["objects"][0], data["objects"][1]["children"]
    overrides = ",\n".join("    %s: %s" % (json.dumps(k), json.dumps(v)) for k, v in head["overrides"].items())
    return ('{"objects": [\n  {"template": %s, "name": %s, "overrides": {\n%s\n  }},\n'
            '  {"name": "World", "children": [\n%s\n  ]}\n]}\n') % (
        json.dumps(head["template"]), json.dumps(head["name"]), overrides,
        ",\n".join("    " + json.dumps(o) for o in world))


def write_manifest(numbers, out=None):
    """Lists the levels in order right after Level 1, one scene a line as the manifest is kept; into
    `out`/manifest.json when given, else over the content's own."""
    path = os.path.join(ROOT, "content", "manifest.json")
    with open(path) as f:
        scenes = json.load(f)["scenes"]
    if out:
        path = os.path.join(out, "manifest.json")
    names = [s["name"] for s in scenes]
    at = names.index("Level 1")
    for n in sorted(numbers):
        name = "Level %d" % n
        if name not in names:
            at += 1
            scenes.insert(at, {"name": name, "file": "scenes/%s.json" % name})
            names.insert(at, name)
        else:
            at = names.index(name)
    with open(path, "w") as f:
        f.write('{\n  "scenes": [\n' + ",\n".join("    " + json.dumps(s) for s in scenes) + "\n  ]\n}\n")


# ---------------------------------------------------------------------------------------------------------
# The levels. Each: time (s), coins (the budget), world (pieces), hint ((slot name, item) pairs).

LEVELS = {}


def level(n):
    def register(fn):
        LEVELS[n] = fn
        return fn
    return register


# LEVELS-BEGIN
@level(2)
def spring_teach():
    """Spring: the only way up to the box is to be thrown there."""
    return {"time": 15, "coins": 250, "hint": [("Floor Slot", "spring")], "world": frame() + [
        ledge("Shelf", 7.75, 0, 5.5),
        slot("Floor Slot", -7, -9.6, ["ramp", "block", "spring"], rot=-30, necessary=True),
        ball("Ball", -7.3, 6),
        key("Key 1", -1, -1.4), key("Key 2", 4, 2.5),
        box(8.2, 1.6)]}


@level(3)
def accelerator_teach():
    """Accelerator: the ball lands on a high shelf and must be sent across to the far side."""
    return {"time": 15, "coins": 300, "hint": [("Shelf Slot", "accelerator")], "world": frame() + [
        ledge("High Shelf", -7.25, 4, 6.5),
        ledge("Box Shelf", 8.25, -4, 4.5),
        slot("Shelf Slot", -6, 5.15, ["spring", "wedge", "accelerator"], size=(3, 1.6), necessary=True),
        ball("Ball", -6, 10),
        key("Key 1", -0.5, 5.5), key("Key 2", 6, 3),
        box(8.5, -2.5)]}


@level(4)
def bomb_teach():
    """Bomb: the ball rolls into a pit; only a blast throws it out and over to the box."""
    return {"time": 15, "coins": 300, "hint": [("Pit Slot", "bomb")], "world": frame() + [
        ramp("Pit Slope", -10.5, -9.5, -3, -7.2),
        slot("Pit Slot", -9.4, -8.0, ["spring", "bomb", "block"], size=(1.8, 1.9), necessary=True),
        ball("Ball", -5.5, 6),
        key("Key 1", -1, -5), key("Key 2", 3, -8),
        box(8.5, -9.25)]}


@level(5)
def cannon_teach():
    """Cannon: the ball presses the cannon's button; its shot breaks the glass that holds the crate."""
    return {"time": 15, "coins": 350, "hint": [("Cannon Slot", "cannon")], "world": frame() + [
        ledge("Cannon Shelf", -7.5, 1, 6),
        slot("Cannon Slot", -8, 2.25, ["spring", "block", "cannon"], size=(2.6, 1.8), necessary=True),
        piece("BreakableGlass", "Glass", 7.3, 2.3),
        ball("Ball", -7.8, 10.5),
        key("Key 1", -7.8, 6.6), key("Key 2", 8.3, -5),
        box(8.3, -9.25)]}


@level(6)
def plank_teach():
    """Blocks: two gaps in the road, a narrow one and a wide one. The block fills the narrow gap, only the plank
    bridges the wide one; the wedge leaves a step the ball stops at, the spring throws it straight up."""
    return {"time": 15, "coins": 200, "hint": [("Narrow Gap", "block"), ("Wide Gap", "plank")], "world": frame() + [
        ramp("Slide", -10.5, 3.6, -6, 1.9),
        ledge("Start Road", -5.5, 1.6, 1),
        slot("Narrow Gap", -4, 1.45, ["block", "wedge", "spring"], size=(2, 1), necessary=True),
        ledge("Middle Road", -1.5, 1.6, 3),
        slot("Wide Gap", 2, 1.6, ["wedge", "plank"], size=(4, 0.7), necessary=True),
        ledge("Right Road", 7.5, 1.6, 6),
        ball("Ball", -9.5, 6),
        key("Key 1", 2, 3.4),
        box(9.3, 3.2)]}


@level(7)
def spring_over_wall():
    """Spring or plank: the road has a pit and ends at a wall; the box waits on top of the wall. A plank bridges
    the pit and a spring at the wall's foot throws the ball over; one spring at the bottom of the pit does both
    at once, for less, through the keys in the pit."""
    return {"time": 15, "coins": 230, "hint": [("Pit Slot", "spring")], "world": frame() + [
        ramp("Slide", -10.5, 6, -5, 2.5),
        ledge("Left Road", -4.85, 2.2, 0.6),
        quad("Gap Left", -4.5, -1.2, 0.7, 6.1), quad("Gap Right", 1, -1.2, 0.7, 6.1),
        quad("Gap Floor", -1.75, -4.6, 6.2, 0.7),
        ledge("Right Road", 3.2, 2.2, 3.6),
        quad("Wall", 5.35, 5, 0.7, 6.2),
        ledge("Top Shelf", 8, 7.8, 5),
        slot("Bridge Slot", -1.75, 2.2, ["wedge", "plank"], size=(5.5, 0.7)),
        slot("Pit Slot", -2.2, -3.6, ["block", "spring"], rot=-17),
        slot("Wall Slot", 3.6, 3.05, ["block", "spring"], rot=-18),
        ball("Ball", -9, 10),
        key("Key 1", -1.65, 0.2), key("Key 2", 2, 8),
        box(8.5, 9.4)]}


@level(8)
def accelerator_then_spring():
    """Accelerator and spring: sent along the floor into the corner spring, the ball is thrown onto the shelf.
    The floor spring, tilted, throws it to the corner as well and costs less, but over the key on the floor; its
    longer throw comes back off the wall into the box, and the lip keeps it from rolling off the shelf."""
    return {"time": 15, "coins": 300, "hint": [("Floor Slot", "accelerator"), ("Corner Slot", "spring")],
            "world": frame() + [
        ledge("Box Shelf", -7.75, -1.5, 5.5), ledge("Shelf Lip", -5.2, -0.8, 0.4),
        slot("Floor Slot", -3, -9.5, ["spring", "accelerator"], rot=-10, size=(3, 1.6)),
        slot("Corner Slot", 8.8, -9.6, ["block", "spring"], rot=30),
        ball("Ball", -3, 4),
        key("Key 1", 3, -9.3), key("Key 2", -8.5, 3.5),
        box(-8.2, 0.1)]}


@level(9)
def cannon_which_slot():
    """Cannon, where: two slots on the ball's way down; only the upper one fires through the slit. The upper
    cannon leans so that the ball rolls on after its press; the accelerator in the lower slot then sends it
    back under the slope to the key in the corner."""
    return {"time": 15, "coins": 350, "hint": [("Upper Slot", "cannon"), ("Lower Slot", "accelerator")],
            "world": frame() + [
        ramp("Slope", -10.5, 0.5, -1, -4),
        quad("Divider Low", 6.5, -3.95, 0.7, 13.1), quad("Divider High", 6.5, 8.7, 0.7, 7.2),
        piece("BreakableGlass", "Glass", 7.9, 4.6),
        slot("Upper Slot", -8, 5, ["accelerator", "cannon"], rot=-6, size=(2.6, 1.8)),
        slot("Lower Slot", 4.6, -9.6, ["accelerator", "cannon"], rot=180, size=(2.6, 1.8)),
        ball("Ball", -7.8, 11.2),
        key("Key 1", -8.2, -9.3),
        box(8.85, -9.25)]}


def road(x):
    """Level 10's road falls 1 in 10 to the right."""
    return round(6 - 0.1 * (x + 10.5), 3)


@level(10)
def two_gaps_one_plank():
    """Blocks and budget: two gaps to bridge, or an accelerator to leap the wide one. The key up high takes a
    spring between the gaps, which leaves coins for the block in the narrow gap and the plank in the wide."""
    return {"time": 20, "coins": 230, "hint": [("Narrow Gap", "block"), ("Hop Slot", "spring"), ("Wide Gap", "plank")],
            "world": frame() + [
        ramp("Road 1", -10.5, road(-10.5), -5.6, road(-5.6)),
        slot("Narrow Gap", -4.5, road(-4.5) - 0.05, ["block", "wedge"], rot=-5.7, size=(2, 0.7)),
        ramp("Road 2", -3.4, road(-3.4), -1, road(-1)),
        slot("Hop Slot", -2, road(-2) + 0.9, ["spring", "block"], rot=-5.7, size=(2, 1)),
        slot("Wide Gap", 2, road(2), ["wedge", "plank"], rot=-5.7, size=(4, 0.7)),
        ramp("Road 3", 5, road(5), 10.5, road(10.5)),
        ball("Ball", -9.5, 7.5),
        key("Key 1", -4.5, road(-4.5) + 2.7), key("Key 2", -2.3, 9.6),
        box(9, road(9) + 1.4)]}


@level(11)
def bridge_then_boost():
    """Plank and accelerator: bridge the gap, then send the ball over the chasm to the box's shelf. A block or
    plank in the chasm catches the ball that drops off the road and rolls it in for less, under the key that
    only the flight takes."""
    return {"time": 15, "coins": 230, "hint": [("Gap Slot", "plank"), ("End Slot", "accelerator")],
            "world": frame() + [
        ramp("Road 1", -10.5, 5.9, -4.5, 5.6),
        slot("Gap Slot", -1.5, 5.15, ["wedge", "plank"], rot=-2.9, size=(4, 0.8)),
        ramp("Road 2", 1.5, 5.0, 4, 4.875),
        slot("End Slot", 2.75, 6.2, ["block", "accelerator"], size=(3, 1.6)),
        slot("Chasm Slot", 6, 3, ["wedge", "plank"], rot=-15, size=(4, 0.7)),
        ledge("Box Shelf", 9.25, 1, 2.5),
        ball("Ball", -9.5, 7.2),
        key("Key 1", -1.5, 7.8), key("Key 2", 9.4, 6.6),
        box(9.3, 2.6)]}


@level(12)
def blast_and_spring():
    """Bomb and spring: blasted out of the pit, the ball races left to the wall; one spring throw sends it over.
    A block or ramp over the slope keeps the ball out of the pit and drops it onto the spring for less, wide of
    the key on the blast's way."""
    return {"time": 15, "coins": 250, "hint": [("Pit Slot", "bomb"), ("Wall Slot", "spring")],
            "world": frame() + [
        ramp("Pit Slope", 10.5, -9.5, 3, -7.2),
        slot("Pit Slot", 9.6, -8.0, ["bomb", "spring"], size=(1.8, 1.9)),
        slot("Drop Slot", 5.5, 0, ["block", "ramp"], rot=30),
        quad("Wall", -6.5, -7.5, 0.7, 5.3),
        slot("Wall Slot", -3.5, -9.6, ["block", "spring"], rot=35, necessary=True),
        ball("Ball", 5.5, 6),
        key("Key 1", 2.5, -5.5), key("Key 2", -8, -2), key("Key 3", -3.5, -6),
        box(-8.9, -9.25)]}


def well(x, half=1.15, name="Well"):
    """A narrow well on the floor around x, 2 * half - 0.7 wide inside: a crate fits in, a ball does not."""
    return [quad(name + " Left", x - half, -8.9, 0.7, 3.2), quad(name + " Right", x + half, -8.9, 0.7, 3.2)]


@level(13)
def against_the_clock():
    """Against the clock: the wedge starts the ball down the long zig-zag, which would take it to the box, but
    in about eight seconds, and the clock gives four: the slow way loses on time. The accelerator shoots it over
    the divider and down to the box in time; a spring where the ball lands on the first leg throws it there
    as fast and for more coins, through the key high over the divider that the flat shot passes under."""
    legs = [ramp("Leg 1", 0, 4.8, -7, 3.4), ramp("Leg 2", -10.5, 1.0, -3, -0.4),
            ramp("Leg 3", 0, -2.4, -7, -3.8), ramp("Leg 4", -10.5, -5.8, 1.5, -8.6)]
    return {"time": 4, "coins": 240, "hint": [("Start Slot", "wedge"), ("Leg Slot", "spring")],
            "world": frame() + legs + [
        ledge("Top Shelf", -7.75, 7, 5.5),
        quad("Divider", 0.35, 0.4, 0.7, 11.6),
        slot("Start Slot", -8.5, 8.15, ["wedge", "spring", "accelerator"], size=(3, 1.6), necessary=True),
        slot("Leg Slot", -2.6, 5.1, ["block", "wedge", "spring"], rot=-30),
        ball("Ball", -8.5, 10.5),
        key("Key 1", 0.5, 10.5),
        box(8, -9.25)]}


@level(14)
def which_spring():
    """Which spring: the corner spring throws the ball low onto the shelf, under the high key; the near spring's
    steep arc takes it. The floor item only has to get the ball rolling right: the wedge does it cheaper."""
    return {"time": 15, "coins": 250, "hint": [("Floor Slot", "wedge"), ("Near Slot", "spring")],
            "world": frame() + [
        ledge("Box Shelf", -7.75, -1.5, 5.5),
        slot("Floor Slot", 0, -9.7, ["spring", "wedge", "accelerator"], size=(3, 1.6), necessary=True),
        slot("Near Slot", 6, -9.6, ["block", "spring"], rot=15),
        slot("Right Corner", 8.8, -9.6, ["block", "spring"], rot=30),
        ball("Ball", 0, 10),
        key("Key 1", 2.5, -9.3), key("Key 2", -4.4, 5),
        box(-9, 0.1)]}


@level(15)
def the_long_way():
    """Finale: sent across the top, the ball must come back to the glass that holds the crate over the well.
    A spring on the floor throws it there (one key); the perfect way sends it back along the top with a
    second accelerator turned round, past the other key, for all the coins."""
    return {"time": 20, "coins": 300, "hint": [("Top Slot", "accelerator"), ("Wall Slot", "accelerator")],
            "world": frame() + well(-8.6) + [
        ledge("Top Shelf", -7.25, 7, 6.5),
        piece("BreakableGlass", "Glass", -7.65, 1.6, rot=180),  # turned round: the crate hangs on the left
        slot("Top Slot", -6, 8.15, ["spring", "accelerator"], size=(3, 1.6), necessary=True),
        slot("Wall Slot", 8.9, 5, ["block", "accelerator"], rot=180, size=(3, 1.6)),
        slot("Floor Slot", 6.3, -9.6, ["block", "spring", "bomb"], rot=30),
        ball("Ball", -6, 11),
        key("Key 1", 3, 8), key("Key 2", 0, 3.6),
        box(-8.6, -9.25)]}


# Chapter 2, levels 16 to 20: the belt, then two bodies at once.
@level(16)
def a_belt_brings_it_back():
    """The belt: whatever lands on it rides back to the left, where the box waits under the shelf. Rolled off the
    shelf, the ball lands on the belt and rides straight home. Shot across the room it flies through the high
    key and drops off the far wall onto the belt's far end, which carries it back over the low key: the wall
    needs nothing (a spring there throws the ball past that key). Anything put on the belt itself stands in
    the way of what it carries: the ball stops against a block or is thrown off by a spring."""
    return {"time": 15, "coins": 300, "hint": [("Start Slot", "accelerator")],
            "world": frame() + [
        ledge("High Shelf", -7.25, 5, 6.5),
        slot("Start Slot", -8, 6.15, ["spring", "wedge", "accelerator"], size=(3, 1.6), necessary=True),
        conveyor("Belt", 3.4, -2, length=13.8, speed=-8),
        slot("Belt Slot", -1.5, -1.2, ["block", "wedge", "spring"], size=(2, 1)),
        slot("Wall Slot", 9.6, 2.5, ["block", "spring", "bomb"], rot=90),
        ball("Ball", -8, 10),
        key("Key 1", 5, -0.6), key("Key 2", 1, 7.5),
        box(-6.8, -9.25)]}


@level(17)
def a_blast_apart():
    """One bomb, two boxes on opposite sides: set off between the ball and the right crate, it blasts them
    apart, one into each box. The ball falls too far from the crate: a wedge rolls it over, and throws it up
    past the high key, and the left crate it knocks off tumbles through the low key. A plank in the air drops
    the ball onto the bomb itself: the blast throws both crates and leaves the ball on the shelf."""
    return {"time": 15, "coins": 300, "hint": [("Drop Slot", "wedge"), ("Middle Slot", "bomb")],
            "world": frame() + [
        ledge("Shelf", 1.25, -3, 12.5),
        quad("Left Pen", -7.3, -8.5, 0.7, 3.3), quad("Right Pen", 7.3, -8.5, 0.7, 3.3),
        slot("Air Slot", -2.8, 2.6, ["plank"], rot=-13, size=(4, 0.6)),
        slot("Drop Slot", -1.2, -1.9, ["block", "wedge", "bomb"], size=(3, 1.5)),
        slot("Middle Slot", 2.3, -1.7, ["block", "spring", "bomb"], size=(1.8, 1.9), necessary=True),
        crate("Left Crate", -3.8, -1.95), crate("Right Crate", 4.6, -1.95),
        ball("Ball", -1.5, 9),
        key("Key 1", -3.6, 0.4), key("Key 2", 8, -1.5), key("Key 3", -6.9, -4.6),
        box(-9, -9.25, name="Left Box"), box(9, -9.25, name="Right Box")]}


@level(18)
def a_break_on_the_way():
    """Shot into the glass, the ball breaks it: the crate it held drops into the well's box, and the ball
    drops in front of the glass into the box beside the well. Shot from up high it comes down on the glass
    past the high key and falls short; shot low from the shelf, it hits the glass head on and bounces back
    past its box. A plank or a wedge over the well catches the crate short of its box."""
    return {"time": 15, "coins": 230, "hint": [("High Slot", "accelerator")], "world": frame() + well(1.5) + [
        ledge("Left Shelf", -8, 0, 5),
        slot("High Slot", -7, 4.1, ["block", "accelerator"], rot=-20, size=(3, 1.6)),
        slot("Shelf Slot", -7, 1.15, ["spring", "wedge", "accelerator"], size=(3, 1.6)),
        piece("BreakableGlass", "Glass", 0.5, 1),
        slot("Well Slot", 1.5, -6.8, ["wedge", "plank"], size=(4, 0.5)),
        ball("Ball", -7, 10),
        key("Key 1", -1.8, 1.3), key("Key 2", -3.5, 3.6),
        box(1.5, -9.25, name="Well Box"), box(-1.4, -9.25, name="Ball Box")]}


def a_road19(x):
    """Level 19's road falls 1 in 12 to the right from the foot of the slide."""
    return round(-0.083 * (x + 5), 3)


@level(19)
def a_clear_the_way():
    """One ball must clear the way for the other: shot into the glass, it drops the crate into the pit's box,
    and the crate fills the pit before the other ball rolls over it to the end box. Either ball can be the
    one; only the high one's shot passes the high key. The key over the end box is a second throw: a spring
    at the end of the road sends the arriving ball up through it and back down into the box."""
    r = a_road19
    return {"time": 15, "coins": 280, "hint": [("High Slot", "accelerator"), ("End Slot", "spring")],
            "world": frame() + [
        ramp("Slide", -10.5, 1.5, -5, r(-5)),
        ramp("Road", -5, r(-5), 1.5, r(1.5)),
        quad("Pit Left", 1.15, r(1.5) - 0.7, 0.7, 1.4), quad("Pit Right", 4.05, r(3.7) - 0.7, 0.7, 1.4),
        quad("Pit Floor", 2.6, r(2.6) - 1.4, 3.6, 0.7),
        ramp("End Road", 3.7, r(3.7), 10.5, r(10.5)),
        ledge("High Shelf", -7.75, 4.5, 5.5),
        slot("High Slot", -7.5, 5.65, ["spring", "accelerator"], size=(3, 1.6)),
        slot("Road Slot", -2.5, r(-2.5) + 1.15, ["block", "accelerator"], rot=35, size=(3, 1.6)),
        piece("BreakableGlass", "Glass", 1.65, 4.5),
        slot("End Slot", 6.5, r(6.5) + 0.9, ["block", "spring"], rot=-5),
        ball("Ball 1", -7.5, 9.5), ball("Ball 2", -9.8, 2.5),
        key("Key 1", -4.5, 6.1), key("Key 2", 2.6, 2.8), key("Key 3", 7, 6),
        box(2.6, r(2.6) - 0.9, name="Pit Box"), box(9.3, r(9.3) + 1.35, name="End Box")]}


@level(20)
def a_one_shot_two_boxes():
    """Finale: one shot frees both. Pressed by the ball, the cannon breaks the glass far to the right and the
    crate drops into the well's box, while the ball rolls off to the left, where a spring throws it over the
    pen wall into its box, through the key by the wall. A wedge or a spring on the shelf sends the ball off
    with nothing to break the glass; a bomb on the floor blasts it anywhere but over the wall."""
    return {"time": 20, "coins": 350, "hint": [("Cannon Slot", "cannon"), ("Floor Slot", "spring")],
            "world": frame() + well(8.45, 1.3) + [
        ledge("Middle Shelf", -1, 2, 5),
        quad("Pen Wall", -7.3, -8.6, 0.7, 3.8),
        slot("Cannon Slot", -1, 3.25, ["spring", "wedge", "cannon"], rot=8, size=(2.6, 1.8),
             necessary=True),
        slot("Floor Slot", -5, -9.7, ["block", "spring", "bomb"], rot=20),
        piece("BreakableGlass", "Glass", 7.5, 4),
        ball("Ball", -0.8, 10),
        key("Key 1", -9.2, 3.3), key("Key 2", -5, -2),
        box(8.45, -9.25, name="Well Box"), box(-9.1, -9.25, name="Pen Box")]}


# CHAPTER2-A-END


# Chapter 2, levels 21 to 25: chain reactions.
@level(21)
def b_the_belt_climbs():
    """The belt as a lift: it runs up its slope, and a ball that reaches its foot rides up, through the key on the
    way, to the shelf and rolls into the box. Dropped on the floor the ball goes nowhere: a wedge rolls it to the
    foot of the belt (an accelerator too, for more). A spring at the top of the lift throws the arriving ball
    up through the box and back down through the high key; the budget has no room for it after an
    accelerator. The floor slot under the belt's top end only ever catches a ball that has already lost its
    way."""
    return {"time": 15, "coins": 230, "hint": [("Drop Slot", "wedge"), ("Shelf Slot", "spring")], "world": frame() + [
        slot("Drop Slot", -8, -9.6, ["spring", "wedge", "accelerator"], size=(3, 1.6), necessary=True),
        conveyor("Lift", -0.5, -7.55, length=11.4, speed=8, rot=30),
        ledge("Box Shelf", 7.6, -4.9, 5.8),
        slot("Floor Slot", 4, -9.6, ["spring", "accelerator"]),
        slot("Shelf Slot", 6.4, -3.85, ["block", "spring", "wedge"], rot=-25),
        ball("Ball", -8, 8),
        key("Key 1", 0.5, -5.9), key("Key 2", 7, -1.5),
        box(9.2, -3.3)]}


@level(22)
def b_crate_on_the_button():
    """Chain of three bodies: the ball breaks the glass, the crate it held drops onto the cannon's button, and the
    shot knocks the other crate off the shelf into the well. A cannon up top frees the crate as well, for more
    and without the key the accelerator's run along the shelf takes. A block in the well's mouth stops the
    shot crate short of the box."""
    return {"time": 15, "coins": 450, "hint": [("Top Slot", "accelerator"), ("Button Slot", "cannon")],
            "world": frame() + well(8.8, 1.45) + [
        ledge("Top Shelf", -6, 6, 9),
        slot("Top Slot", -8, 7.25, ["spring", "cannon", "accelerator"], size=(2.6, 1.8), necessary=True),
        piece("BreakableGlass", "Glass", 1.55, 7.3),
        ledge("Low Shelf", 2.95, 0, 8.9),
        slot("Button Slot", 2.2, 1.25, ["spring", "wedge", "cannon"], size=(2.6, 1.8)),
        crate("Crate", 6.3, 1.05),
        slot("Well Slot", 8.8, -6.7, ["wedge", "block"], size=(2, 0.8)),
        ball("Ball", -7.8, 11),
        key("Key 1", -3, 7.3),
        box(8.8, -9.25)]}


@level(23)
def b_blast_into_glass():
    """Bomb, then glass: the blast throws the ball out of the pit into the glass, and the crate it frees drops
    into the well. The ledge under the ball's fall tilts too little: a cannon there shoots over the glass, a
    spring throws the ball over it."""
    return {"time": 15, "coins": 350, "hint": [("Pit Slot", "bomb")],
            "world": frame() + well(1.95) + [
        ramp("Pit Slope", -10.5, -9.5, -3, -7.2),
        slot("Pit Slot", -9.4, -8.0, ["spring", "wedge", "bomb"], size=(1.8, 1.9)),
        slot("Ledge Slot", -5.5, 0, ["spring", "cannon"], rot=-17, size=(2.6, 1.8)),
        piece("BreakableGlass", "Glass", 1, -5.2),
        ball("Ball", -5.5, 6),
        key("Key 1", -3.5, -5.9), key("Key 2", -2, -9.4),
        box(1.95, -9.25)]}


@level(24)
def b_not_too_soon():
    """Too soon: shot by the accelerator, the ball breaks the glass itself and bounces off to the floor, with
    nothing left to do the rest. The upper cannon breaks it instead and lets the ball roll on: dropped off the
    shelf, it pushes the freed crate down the chute (whose roof stops the ball) into the well, but too slowly
    for the three seconds on the clock. Pressing the lower cannon on its way, it has the crate shot across,
    past the key by the wall, in time."""
    return {"time": 3, "coins": 450, "hint": [("Top Slot", "cannon"), ("Low Slot", "cannon")],
            "world": frame() + [
        ledge("Top Shelf", -5.5, 5, 10),
        slot("Top Slot", -8, 6.25, ["spring", "cannon", "accelerator"], rot=-8, size=(2.6, 1.8), necessary=True),
        piece("BreakableGlass", "Glass", 4.1, 6.3),
        ledge("Low Shelf", 2.45, 0, 5.9),
        ramp("Chute", 4, -3, 7.1, -5.6),
        quad("Gate", 7.73, -3.12, 2.23, 0.7, rot=-40),
        quad("Well Wall", 7.6, -8.9, 0.7, 3.2),
        slot("Low Slot", 0.8, 1.25, ["block", "spring", "cannon"], size=(2.6, 1.8)),
        ball("Ball", -7.8, 11),
        key("Key 1", -3.5, 6.2), key("Key 2", 9.6, -2),
        box(9.3, -9.25)]}


@level(25)
def b_shot_crate_blast():
    """Finale, a chain of three: the cannon's shot breaks the glass, the freed crate drops onto what waits below,
    and that sends the other crate across to the well. A second cannon there shoots it straight along the
    ledge; the cheaper bomb throws both crates, the falling one over the key above the ledge."""
    return {"time": 20, "coins": 400, "hint": [("Top Slot", "cannon"), ("Bomb Slot", "bomb")],
            "world": frame() + well(8.8, 1.45) + [
        ledge("Top Shelf", -5.5, 6, 10),
        slot("Top Slot", -8, 7.25, ["spring", "block", "cannon"], size=(2.6, 1.8), necessary=True),
        piece("BreakableGlass", "Glass", 3, 7.3),
        ledge("Bomb Ledge", 4.75, -2.2, 6.5),
        slot("Bomb Slot", 3.5, -0.9, ["spring", "cannon", "bomb"], size=(2.2, 1.9)),
        crate("Crate", 7, -1.15),
        ball("Ball", -7.8, 11),
        key("Key 1", 3.95, 3), key("Key 2", 6, 1),
        box(8.8, -9.25)]}


# CHAPTER2-B-END


# Chapter 2, levels 26 to 30: the budget and the order; the chapter's finale.
@level(26)
def c_leap_or_bridge():
    """Budget: the cheapest item is the answer. A spring before the gap or in it, the item that looks like the
    answer, throws the ball over everything and misses the key in the gap; the accelerator where the ball drops
    shoots it straight across, over the key on the slide; the plank bridges the gap and rolls the ball through
    all three."""
    return {"time": 15, "coins": 180, "hint": [("Gap Slot", "plank")], "world": frame() + [
        ramp("Slide", -10.5, -1, -5, -5),
        slot("Drop Slot", -9, 0.6, ["block", "accelerator"], size=(3, 1.6)),
        ramp("Left Road", -5, -5, -2, -5.3),
        slot("Hop Slot", -3.5, -4.3, ["block", "spring"], rot=-20),
        slot("Gap Slot", 0, -5.45, ["spring", "plank"], rot=-5, size=(4, 0.7)),
        ramp("Right Road", 2, -5.6, 10.5, -6.2),
        ball("Ball", -9.3, 3),
        key("Key 1", -6.5, -2.5), key("Key 2", 1.5, -4.7), key("Key 3", 5.5, -4.8),
        box(8.8, -4.8)]}


@level(27)
def c_one_dear_or_two_cheap():
    """Budget: the accelerator alone shoots the ball across the room to the box. The plank and the spring,
    cheaper each and useless alone, take it the long way down over the ice and back up, past both keys."""
    return {"time": 15, "coins": 180, "hint": [("Catch Slot", "plank"), ("Floor Slot", "spring")],
            "world": frame() + [
        ramp("Top Shelf", -10.5, 7.5, -6.5, 6.8),
        slot("Shelf Slot", -8.5, 8.15, ["block", "accelerator"], rot=-10, size=(3, 1.6)),
        slot("Catch Slot", -3.8, -3, ["wedge", "plank"], rot=-10, size=(4, 0.7)),
        piece("FreezeBorder", "Ice", -2, -10.25),
        slot("Floor Slot", 4.5, -9.6, ["block", "spring"], rot=-12),
        ledge("Box Shelf", 9.5, -1.85, 2), ledge("Shelf Lip", 8.7, -1.15, 0.4),
        ball("Ball", -8.5, 11),
        key("Key 1", -3.3, -1.4), key("Key 2", 6.8, -2),
        box(9.6, -0.25)]}


@level(28)
def c_no_bridge_needed():
    """Budget: the gap in the road asks for a plank, and the wedge rolls the ball down and over it, for every
    coin but ten. The accelerator alone, cheaper than the two, shoots the ball over the gap and through the key
    in the air: the bridge was never needed. The road slot before the box tempts the player who cannot
    see how the ball gets there."""
    return {"time": 15, "coins": 190, "hint": [("Start Slot", "accelerator")], "world": frame() + [
        ledge("Top Shelf", -7.75, 4, 5.5),
        slot("Start Slot", -8, 5.15, ["spring", "wedge", "accelerator"], size=(3, 1.6)),
        ramp("Road 1", -6, 0.6, -2, 0.4),
        slot("Gap Slot", 0.6, 0.3, ["wedge", "plank"], rot=-3, size=(4, 0.75)),
        ramp("Road 2", 3.2, 0.2, 10.5, -0.3),
        slot("Road Slot", 6.5, 0.9, ["block", "spring"], rot=-4),
        ball("Ball", -8, 9),
        key("Key 1", 0.6, 4),
        box(9, 1.2)]}


@level(29)
def c_one_blast_two_boxes():
    """Two bodies, two boxes: the bomb between the ball and the crate throws them apart into both boxes at
    once, cheaply and past no key. The perfect win sends each on its own way: a spring under the crate and
    another where the ball lands, each arc through a key."""
    return {"time": 15, "coins": 240, "hint": [("Left Slot", "spring"), ("Crate Slot", "spring")],
            "world": frame() + [
        ramp("Left Slope", -6, -3, -1.2, -4.7),
        slot("Left Slot", -4.3, -3.1, ["accelerator", "spring"], rot=40, size=(3, 1.6)),
        ledge("Middle Shelf", 1.5, -5, 5.4),
        slot("Middle Slot", 0, -3.8, ["block", "bomb"], size=(1.8, 1.9)),
        slot("Crate Slot", 2.4, -4.0, ["block", "spring"], rot=-20),
        crate("Crate", 2.4, -2.6),
        quad("Divider", 0, -9.5, 0.7, 2),
        ball("Ball", -4.5, 3),
        key("Key 1", -8.3, 1), key("Key 2", 7, 6),
        box(-9, -9.25, "Left Box"), box(9, -9.25, "Right Box")]}


@level(30)
def c_finale():
    """Finale: the clock is too short for the long way down. Rolled down the four ramps, the ball reaches the
    box seconds after the time is up, and an accelerator halfway down does not win them back; shot along the
    top ramp, it flies over the wall and drops down the shaft straight into the box. Put at the start, the
    accelerator shoots the ball off at once, short of the key that it rolls through on its way to the ramp's
    far end: there, the same accelerator shoots it back along the whole ramp."""
    return {"time": 8, "coins": 190, "hint": [("Edge Slot", "accelerator")],
            "world": frame() + [
        ramp("Ramp 1", -8, 6.6, 6.9, 8.0),
        quad("Shaft Wall", 6.9, 3.3, 0.7, 8.6),
        ramp("Ramp 2", -10.5, 4.2, 4.2, 2.6),
        ramp("Ramp 3", 6.55, 0.0, -8.2, -1.6),
        ramp("Ramp 4", -10.5, -4.2, 6.55, -5.8),
        slot("Top Slot", -3.6, 8.0, ["spring", "wedge", "accelerator"], rot=5.4, size=(3, 1.6)),
        slot("Edge Slot", -6.9, 7.65, ["block", "accelerator"], rot=5.4, size=(3, 1.6)),
        slot("Middle Slot", -1, 4.2, ["block", "accelerator"], rot=-6, size=(3, 1.6)),
        ball("Ball", -3.6, 11.2),
        key("Key 1", 8.8, 5), key("Key 2", -5.3, 7.8),
        box(8.9, -9.25, "Ball Box")]}


# CHAPTER2-C-END


# Chapter 3, levels 31 to 35: the portals, then the items turned around.
def ch3_ghost(name, x, y, rot=0):
    """A faint accelerator under a slot that is turned: the way its arrows would point shows before anything
    is placed (an item put in the slot covers it)."""
    return {"name": name, "position": [x, y], "rotation": rot, "components": [
        {"type": "SpriteRenderer", "sprite": "Accelerator", "color": "#FFFFFF45", "sortingOrder": 0}]}


@level(31)
def c3a_through_the_mouths():
    """Portals: the box is walled in, and the only way in is the orange pair of mouths: what goes up into the
    hanging mouth comes out of the one in the room's wall as fast as it went in. Rolled off the shelf, the ball
    lands by the floor slot; only a spring there throws it up into the mouth, through a key. Shot across the
    room it lands on the roof, where neither a spring nor an accelerator gets it in; it rolls back off the
    roof and finds the floor spring only after the timer has run out."""
    return {"time": 9, "coins": 250, "hint": [("Start Slot", "wedge"), ("Floor Slot", "spring")],
            "world": frame() + [
        ledge("High Shelf", -7.25, 4, 6.5),
        slot("Start Slot", -8, 5.15, ["spring", "wedge", "accelerator"], size=(3, 1.6)),
        slot("Floor Slot", 0.3, -9.6, ["block", "spring", "accelerator"]),
        slot("Roof Slot", 5.5, 3.9, ["spring", "accelerator"]),
        portal("Ceiling Mouth", 1.0, 7.4, 180, "Room Mouth"),
        quad("Room Wall", 3, -4.1, 0.7, 12.8), quad("Room Roof", 6.75, 2.65, 8.2, 0.7),
        portal("Room Mouth", 3.68, -4, -60, "Ceiling Mouth"),
        quad("Low Wall", 6.6, -9.3, 0.5, 2.4),
        ball("Ball", -8, 10),
        key("Key 1", 7.5, -1.5), key("Key 2", 1.0, 0.5),
        box(9, -9.25)]}


@level(32)
def c3a_accelerators_turned():
    """The accelerator turned around: shot across the room, the ball flies over the box; an accelerator pointing
    down stops it in mid-air and drives it in. The perfect way turns it back off the far wall first and catches
    it lower down, on its way home past the second key."""
    return {"time": 15, "coins": 350, "hint": [("Wall Slot", "accelerator"), ("Low Slot", "accelerator")],
            "world": frame() + [
        ledge("Launch Shelf", -7.25, 4, 6.5),
        item("accelerator", "Launcher", -8, 5.15),
        ch3_ghost("High Arrows", 2, 5.2, -90), slot("High Slot", 2, 5.2, ["block", "accelerator"], rot=-90, size=(3, 1.6)),
        ch3_ghost("Low Arrows", 2, 1.2, -90), slot("Low Slot", 2, 1.2, ["block", "accelerator"], rot=-90, size=(3, 1.6)),
        ch3_ghost("Wall Arrows", 9, 1.7, 180), slot("Wall Slot", 9, 1.7, ["spring", "accelerator"], rot=180, size=(3, 1.6)),
        ball("Ball", -8, 10),
        ledge("Box Shelf", 2, -6.5, 3),
        key("Key 1", 2, -2.2), key("Key 2", 5.5, 1.3),
        box(2, -4.9)]}


@level(33)
def c3a_block_as_a_wall():
    """The block turned around: not a bridge but a wall standing in the ball's flight. Stopped near, the ball drops
    straight into the box; stopped early or far, it falls short or to the floor. A spring stood up at the far
    wall does more than stop it: it throws the ball back through the high key to the catapult, whose second,
    shorter throw drops it into the box past the other key."""
    return {"time": 15, "coins": 250, "hint": [("Far Slot", "spring")], "world": frame() + [
        item("spring", "Catapult", -8.5, -9.7, rot=-30),
        slot("Early Slot", -4.0, -3, ["spring", "block"], rot=90, size=(4, 0.7)),
        slot("Near Slot", 5.5, 3, ["spring", "block"], rot=90, size=(4, 0.7)),
        slot("Far Slot", 8.5, 2.9, ["spring", "block"], rot=90, size=(4, 0.7)),
        ramp("Box Shelf", 3.3, -4.3, -2.3, -4.8), ledge("Shelf Lip", -2.1, -4.1, 0.4),
        quad("Floor Stop", 0, -9.5, 0.7, 2),
        ball("Ball", -8.5, 6),
        key("Key 1", 0, 0.8), key("Key 2", 6.8, 4.6),
        box(-0.8, -3.3)]}


@level(34)
def c3a_shot_that_frees():
    """The cannon turned around: its shot must not chase the ball but fly the other way, into the glass across
    the room that holds the crate plugging the ball's way down. A spring below can throw the ball itself into
    the glass, and the crate drops into the box, but the ball never takes the road. On the road, a spring
    throws the ball up through the high key on its way to the corner; a block there only stops it."""
    glass, plug = (9, 7), (-8.5, 4.6)
    return {"time": 15, "coins": 350, "hint": [("High Slot", "cannon"), ("Road Slot", "spring")], "world": frame() + [
        piece("BreakableGlass", "Glass", *glass, overrides={"Crate": {
            "position": [plug[0] - glass[0], plug[1] - glass[1]]}}),
        ramp("Left Road", -1.1, 5.6, -7.5, 4.3), ledge("Corner Shelf", -10.05, 4.3, 1.1),
        slot("High Slot", 0.3, 7, ["block", "wedge", "cannon"], rot=8, size=(2.6, 1.8)),
        slot("Low Slot", 0.3, -3, ["wedge", "spring"], rot=-35),
        slot("Road Slot", -5.2, 5.55, ["block", "spring"], rot=11),
        ball("Ball", 0.3, 11),
        key("Key 1", -5.2, 9.5), key("Key 2", -8.5, -3),
        box(-8.5, -9.25)]}


@level(35)
def c3a_bomb_clears_the_way():
    """The bomb turned around: not the ball but the big crate dropping over the hole in the road sets it off, and
    the blast throws the crate clear, so the ball rolls on into the hole and down to the box. A second bomb on
    the slope, the old way, throws the ball back up to the high key first; a spring where the crate lands on
    the far road throws the crate itself up through the third."""
    return {"time": 15, "coins": 450, "hint": [("Slope Slot", "bomb"), ("Hole Slot", "bomb"), ("Road Slot", "spring")],
            "world": frame() + [
        ramp("Slope", -10.5, 4, -1, 0), ledge("Far Road", 5.75, 0, 9.5), quad("Post", 1.6, 0.75, 0.5, 0.8),
        piece("Crate", "Plug", 0, 2.4, scale=1.7),
        slot("Slope Slot", -6.3, 3.41, ["spring", "wedge", "bomb"], rot=-23, size=(1.8, 1.9)),
        slot("Hole Slot", -0.5, 0.0, ["block", "spring", "bomb"], size=(1.8, 1.9)),
        slot("Road Slot", 5.4, 0.95, ["block", "spring"]),
        ball("Ball", -7.3, 7),
        key("Key 1", -9.7, 5.8), key("Key 2", 0, -4.5), key("Key 3", 5.4, 6.5),
        box(0, -9.25)]}


# CHAPTER3-A-END


# Chapter 3, levels 36 to 40: timing and precision.
@level(36)
def c3b_crate_first():
    """The crate first: the ball breaks the glass, and the crate it drops fills the pit for the ball to roll
    over. A plank over the pit looks safer but catches the crate, which then blocks the road; a cannon on the
    shelf frees the crate as well, but leaves the ball sitting on it. Trusting the crate leaves the coins for
    the spring that throws the ball past the high key into the box."""
    return {"time": 15, "coins": 400, "hint": [("Start Slot", "wedge"), ("Box Slot", "spring")], "world": frame() + [
        ledge("Start Shelf", -8, 5.5, 5),
        slot("Start Slot", -8.5, 6.65, ["block", "cannon", "wedge"], size=(3, 1.6), necessary=True),
        ramp("Road", -6, 3, 3, 1.2),
        quad("Hanger", 0, 7.6, 1.4, 0.5),
        piece("BreakableGlass", "Glass", 0, 5.3),
        quad("Pit Left", 3.1, 0.75, 0.4, 1.5), quad("Pit Right", 5.7, 0.75, 0.4, 1.5),
        quad("Pit Floor", 4.4, -0.1, 3, 0.4),
        slot("Pit Slot", 4.4, 1.6, ["wedge", "plank"], size=(4, 0.5)),
        ledge("Box Road", 8.2, 1.15, 4.6),
        slot("Box Slot", 7.5, 2.1, ["block", "spring"], rot=-20),
        ball("Ball", -8.5, 10.5),
        key("Key 1", 4.4, 0.55), key("Key 2", 8.5, 8),
        box(9.4, 2.5)]}


@level(37)
def c3b_two_pairs():
    """Two pairs of mouths, told apart by colour, one feeding the other: the box is walled in, and only the orange
    pair reaches it. Rolled off the shelf, the ball rolls on into the orange floor mouth and drops into the box
    from the room's roof. A spring where it lands throws it back instead, into the violet mouth in the corner,
    and out of the violet one hanging over the orange mouth, through the key on the way down. Shot off the
    shelf, the ball finds both keys too, but only after a long roll about the roof, where a wedge or an
    accelerator does not help it: the timer is short."""
    return {"time": 7, "coins": 250, "hint": [("Top Slot", "wedge"), ("Floor Slot", "spring")], "world": frame() + [
        ledge("Top Shelf", -7.25, 6, 6.5),
        slot("Top Slot", -8, 7.15, ["block", "wedge", "accelerator"], size=(3, 1.6)),
        slot("Floor Slot", 1.4, -9.6, ["block", "spring", "accelerator"], rot=25),
        slot("Roof Slot", 8.3, 3.9, ["wedge", "accelerator"]),
        portal("Violet Floor", -9.3, -10.32, 0, "Violet Hanging", violet=True),
        quad("Hanger", 4.8, 1.6, 2.2, 0.5),
        portal("Violet Hanging", 4.8, 1.0, 180, "Violet Floor", violet=True),
        portal("Orange Floor", 3.3, -10.32, 0, "Room Mouth"),
        quad("Room Wall", 6.0, -4.1, 0.7, 12.8), quad("Room Roof", 8.3, 2.65, 5.0, 0.7),
        portal("Room Mouth", 8.6, 2.28, 180, "Orange Floor"),
        ball("Ball", -8, 10),
        key("Key 1", 8.6, -3), key("Key 2", 3.3, -4),
        box(8.6, -9.25)]}


@level(38)
def c3b_through_the_window():
    """Through the window: a wall with one window stands between the ball and the box, and the sill under the
    window is in the way of any throw from the floor. Only the shelf's spring throws the ball high enough, past
    the key under the ceiling, to land on the sill, which slopes back; an accelerator there shoots it through
    the window and the second key. A spring on the sill throws it against the wall above."""
    return {"time": 15, "coins": 300, "hint": [("Shelf Slot", "spring"), ("Sill Slot", "accelerator")],
            "world": frame() + [
        ledge("Shelf", -7.5, 0, 6),
        slot("Shelf Slot", -8.5, 1.15, ["spring", "accelerator", "wedge"], rot=-22, size=(3, 1.6)),
        ramp("Floor Ramp", 2.65, -8.2, -4.5, -10.4),
        slot("Floor Slot", -6.8, -9.6, ["spring", "accelerator", "wedge"], rot=-22),
        ramp("Sill", -1.5, 0.7, 2.65, 1.4),
        slot("Sill Slot", 1.0, 2.25, ["block", "spring", "accelerator"], rot=9.6, size=(3, 1.6)),
        quad("Wall Low", 3, -4.9, 0.7, 11.7), quad("Wall High", 3, 9.3, 0.7, 6.6),
        ball("Ball", -8.5, 6),
        key("Key 1", -4.6, 10.5), key("Key 2", 6.3, 4.4),
        box(7.5, -9.25)]}


@level(39)
def c3b_the_shot_for_the_other():
    """The shot for the other: on its way down the ball presses the low cannon, whose shot knocks the other
    ball off its ledge into the box by the wall, and rolls on into its own box. A cannon on the top shelf as
    well does two jobs: it rolls the ball off, and its shot breaks the glass and drops the crate through the
    key onto the ice."""
    return {"time": 15, "coins": 450, "hint": [("Top Slot", "cannon"), ("Low Slot", "cannon")],
            "world": frame() + [
        ledge("Top Shelf", -8, 5.5, 5),
        slot("Top Slot", -8.5, 6.7, ["wedge", "accelerator", "cannon"], rot=-5, size=(2.6, 1.8)),
        ledge("Low Shelf", -3.5, -2, 6),
        slot("Low Slot", -2.9, -0.8, ["spring", "accelerator", "cannon"], rot=-4, size=(2.6, 1.8)),
        quad("Backstop", -1, 3.8, 0.5, 1.8),
        quad("Divider", 6.4, -8.5, 0.5, 3.5),
        ledge("Ledge", 6.5, -2, 3.5),
        slot("Ledge Slot", 7.6, -0.85, ["block", "spring", "wedge"], size=(2.6, 1.5)),
        piece("BreakableGlass", "Glass", 6, 6.2),
        piece("FreezeBorder", "Ice", 7.2, 1.2, scale=[0.5, 1]),
        ball("Ball", -8.5, 10.5), ball("Other Ball", 6, -0.75),
        key("Key 1", 9.3, -5), key("Key 2", 6.95, 3.6),
        box(2.5, -9.25, "Box 1"), box(8.8, -9.25, "Box 2")]}


@level(40)
def c3b_the_slow_belt():
    """The slow belt: it carries the ball rolled off the shelf all the way to the box, through the key, but too
    slowly for the timer: the slow way loses on time. Only an accelerator where the ball lands on the belt
    shoots it along in time (the belt's grip slows it again before the end); a wedge or a block there gives
    the ball a little speed, not enough, and a block or a spring at the belt's end only stops or throws it."""
    return {"time": 3.5, "coins": 300, "hint": [("Start Slot", "wedge"), ("Belt Slot", "accelerator")],
            "world": frame() + [
        ledge("Top Shelf", -8, 5, 5),
        slot("Start Slot", -8.5, 6.15, ["block", "spring", "wedge"], size=(3, 1.6), necessary=True),
        conveyor("Long Belt", 0.75, -1, length=14.5, speed=2.5),
        slot("Belt Slot", -1.2, 0.2, ["block", "wedge", "accelerator"], size=(3, 1.6)),
        slot("End Slot", 6.8, 0.2, ["block", "spring"]),
        ball("Ball", -8.5, 10),
        key("Key", 4.5, 0.2),
        box(9.4, -9.25)]}


# CHAPTER3-B-END


# Chapter 3, levels 41 to 45: everything at once; the finale.
@level(41)
def c3c_shot_or_ball():
    """A breather: the glass over the well holds the crate the box wants. The cannon's shot breaks it and leaves
    the ball on the shelf; the cheaper accelerator sends the ball itself through the glass and back along the
    floor, where only a spring throws it up through the key. A wedge or an accelerator in its way back turns
    it off that road."""
    return {"time": 15, "coins": 350, "hint": [("Shelf Slot", "accelerator"), ("Floor Slot", "spring")],
            "world": frame() + well(8.8, 1.45) + [
        ledge("Top Shelf", -7.25, 4, 6.5),
        slot("Shelf Slot", -6.5, 5.25, ["wedge", "cannon", "accelerator"], size=(2.6, 1.8)),
        piece("BreakableGlass", "Glass", 7.85, 5),
        slot("Floor Slot", -3, -9.6, ["block", "wedge", "spring"]),
        slot("Return Slot", 3.5, -9.6, ["wedge", "accelerator"]),
        ball("Ball", -6.5, 10),
        key("Key", -1, -3),
        box(8.8, -9.25)]}


@level(42)
def c3c_crate_on_the_spring():
    """The box is on the left and only the crate can be thrown there: once the glass breaks it drops onto the
    floor spring, which throws it back over to the box through two keys. The cannon breaks the glass but
    leaves too few coins for the spring; rolled off by a wedge, the ball breaks it too, and only the
    accelerator's shot is high enough for the third key on its way. A block, a wedge or a spring at the
    shelf's edge only gets in the shot's way."""
    return {"time": 20, "coins": 280, "hint": [("Shelf Slot", "accelerator"), ("Floor Slot", "spring")],
            "world": frame() + [
        ledge("Shelf", -7.5, 5, 6),
        slot("Shelf Slot", -8, 6.25, ["wedge", "accelerator", "cannon"], size=(2.6, 1.8)),
        piece("BreakableGlass", "Glass", 3, 6),
        slot("Floor Slot", 4, -9.6, ["block", "wedge", "spring"], rot=22),
        slot("Edge Slot", -5.6, 5.85, ["block", "wedge", "spring"], size=(2, 1)),
        ledge("Box Shelf", -7.75, -2, 5.5), ledge("Shelf Lip", -5.2, -1.3, 0.4),
        ball("Ball", -7.8, 11),
        key("Key 1", 0, 3), key("Key 2", -4, 4), key("Key 3", 0.5, 7.1),
        box(-8.2, -0.4)]}


@level(43)
def c3c_bridge_blast_throw():
    """Bridge, blast and throw: over the gap, down the far wall into the pit, blasted back along the floor, and
    thrown over the wall into the box. The plank bridges the gap, but the ball crosses it too slowly, and the
    blast only rolls it back; a spring in its place hops the ball over the gap, high enough for the key under
    the ceiling, and fast enough for the blast to send it all the way back to the wall's spring."""
    return {"time": 20, "coins": 400, "hint": [("Gap Slot", "spring"), ("Pit Slot", "bomb"), ("Wall Slot", "spring")],
            "world": frame() + [
        ramp("Slide", -10.5, 9, -6, 6),
        ramp("Road 1", -6, 6, -3, 5.6),
        quad("Gap Left", -3.2, 3.3, 0.7, 4), quad("Gap Right", 1.2, 3.1, 0.7, 4),
        quad("Gap Floor", -1, 1.6, 5.1, 0.7),
        slot("Gap Slot", -1, 5.35, ["spring", "plank"], rot=-7.4, size=(4, 0.7)),
        ramp("Road 2", 1, 5.1, 5, 4.6), quad("Road End", 7.6, 8.65, 0.7, 7.3),
        ramp("Pit Slope", 10.5, -9.5, 3, -7.2),
        slot("Pit Slot", 9.8, -8.0, ["spring", "bomb", "wedge"], size=(1.8, 1.9)),
        quad("Wall", -6.5, -7.5, 0.7, 5.3),
        slot("Wall Slot", -3.8, -9.6, ["block", "spring"], rot=30),
        ball("Ball", -9.5, 10.5),
        key("Key 1", -0.4, 10.2), key("Key 2", -8, -2),
        box(-8.9, -9.25)]}


@level(44)
def c3c_cannon_clears_the_crate():
    """Two boxes: the crate's in the well, the ball's high on the right. The glass hangs above the ball's way, so
    only the cannon frees the crate, and the ball has to reach its box as well. The accelerator flies it
    straight there; left to roll off the shelf, it drops onto a spring that throws it up there for less,
    through both keys."""
    return {"time": 20, "coins": 350, "hint": [("Cannon Slot", "cannon"), ("Floor Slot", "spring")],
            "world": frame() + well(6.75) + [
        ledge("Top Shelf", -6, 5, 9), quad("Step", -8.75, 6.4, 3.5, 2.1),
        slot("Cannon Slot", -8.5, 8.35, ["block", "cannon"], rot=-5, size=(2.6, 1.8)),  # leans: the ball rolls on
        slot("Shelf Slot", -2.9, 6.15, ["spring", "accelerator"], size=(3, 1.6)),
        piece("BreakableGlass", "Glass", 5.8, 8.4),
        ledge("Box Shelf", 9.55, 1, 1.9),
        slot("Floor Slot", 3, -9.6, ["block", "wedge", "spring"], rot=-16),
        ball("Ball", -8.3, 11),
        key("Key 1", 0.9, -1.5), key("Key 2", 4.8, -5),
        box(6.75, -9.25, "Crate Box"), box(9.5, 2.6, "Ball Box")]}


@level(45)
def c3c_two_glasses():
    """Finale, a chain: the ball breaks the first glass, its crate drops onto the middle shelf and breaks the
    second, whose crate drops into the orange floor mouth and out of the one in the roof of the walled-in
    box. Two cannons do it, and take no key; each body can be the shot itself, sent by an accelerator, and
    with both the ball and the first crate fly back through a key each, for less. The first crate then
    falls by the floor slot, where a spring throws it up again through the last key."""
    return {"time": 20, "coins": 450, "hint": [("Top Slot", "accelerator"), ("Middle Slot", "accelerator"), ("Floor Slot", "spring")],
            "world": frame() + [
        ledge("Top Shelf", -7.5, 7, 6),
        slot("Top Slot", -8, 8.25, ["spring", "accelerator", "cannon"], size=(2.6, 1.8)),
        piece("BreakableGlass", "Glass 1", -1, 8),
        ledge("Middle Shelf", 0.5, 1, 5),
        slot("Middle Slot", 0, 2.25, ["bomb", "accelerator", "cannon"], size=(2.6, 1.8)),
        piece("BreakableGlass", "Glass 2", 7.65, 1.5),
        quad("Room Left", -2.6, -7.6, 0.7, 6.5), quad("Room Right", 3.6, -7.6, 0.7, 6.5),
        quad("Room Roof", 0.5, -4.7, 6.9, 0.7),
        portal("Orange Floor", 8.6, -10.32, 0, "Room Mouth"),
        slot("Floor Slot", 6.2, -9.6, ["block", "spring"], rot=25),
        portal("Room Mouth", 0.5, -5.4, 180, "Orange Floor"),
        ball("Ball", -8, 11.2),
        key("Key 1", -4, 4), key("Key 2", 6.2, -7.5), key("Key 3", 5.0, -5),
        box(0.5, -9.25)]}


# CHAPTER3-C-END


# LEVELS-END


def main(argv):
    out = None
    if argv[:1] == ["--out"]:
        out, argv = argv[1], argv[2:]
        os.makedirs(os.path.join(out, "scenes"), exist_ok=True)
    scenes = os.path.join(out, "scenes") if out else SCENES
    which = [int(a) for a in argv] or sorted(LEVELS)
    for n in which:
        data = scene(LEVELS[n]())
        with open(os.path.join(scenes, "Level %d.json" % n), "w") as f:
            f.write(dump(data))
        print("Level %d" % n)
    write_manifest(sorted(LEVELS), out)


if __name__ == "__main__":
    main(sys.argv[1:])
