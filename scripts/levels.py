#!/usr/bin/env python3
"""Writes chapter 1's levels (content/scenes/Level 2.json .. Level 15.json) from the short descriptions below.

Every level is a list of pieces in world units (the view is 22.5 x 40, the play area inside the walls runs
from x -10.5 to 10.5 and from the floor at y -10.5 up to the ceiling at y 12.3, clear of the heads-up display
above and the Play button below). A level's hint is the solver's best placement: `hint` lists
(slot, item) pairs, and `lumeko-solve --all` fails when they stop winning.

    python3 scripts/levels.py          # rewrite every level
    python3 scripts/levels.py 4 5      # only these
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


def slot(name, x, y, items, rot=0, size=(4, 1), necessary=False):
    """A slot whose marker is size (the items put in it take that size; springs keep their own)."""
    o = {"name": name, "position": [x, y],
         "components": [
             {"type": "SpriteRenderer", "sprite": "Slot", "sortingOrder": 2},
             {"type": "BoxCollider2D", "isTrigger": true_, "size": [4.6, 1 + 1.2 / size[1]]},
             {"type": "ButtonAddController", "isNecessary": necessary,
              "elements": [{"template": "Prefabs/Items/" + ITEMS[i]} for i in items]}]}
    if tuple(size) != (4, 1):
        o["scale"] = [round(size[0] / 4, 4), round(size[1], 4)]
    if rot:
        o["rotation"] = rot
    return o


true_ = True


def piece(kind, name, x, y, rot=0, **extra):
    o = {"template": "Prefabs/Pieces/" + kind, "name": name, "position": [x, y]}
    if rot:
        o["rotation"] = rot
    o.update(extra)
    return o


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
    """The floor, the two side walls and a ceiling just under the heads-up display."""
    out = [quad("Floor", 0, -11.25, 22.5, 1.5), quad("Left Wall", -10.9, 1, 0.7, 25),
           quad("Right Wall", 10.9, 1, 0.7, 25)]
    if ceiling:
        out.append(quad("Ceiling", 0, 12.65, 22.5, 0.7))
    return out


def hint_panel(answer):
    """The hint panel's overrides: one spot over each answer line, the lines filled by HintAnswer."""
    n = len(answer)
    spots, lines = [], []
    for i in range(n):
        rect = {"type": "RectTransform", "anchorMin": [i / n, 0], "anchorMax": [(i + 1) / n, 1],
                "sizeDelta": [-6, -6]}
        spots.append({"template": "Prefabs/HintSpot", "name": "Spot%d" % i, "components": [rect]})
        lines.append({"name": "Answer%d" % i, "components": [
            dict(rect),
            {"type": "Text", "text": "", "fontSize": 30, "fontStyle": "Bold", "alignment": "MiddleCenter",
             "color": "#FFE98A", "raycastTarget": False}]})
    fill = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    answers = {"name": "Answers", "children": lines, "components": [fill, {
        "type": "HintAnswer", "slots": ["World/" + s for s, _ in answer], "items": [ITEMS[i] for _, i in answer],
        "labels": [LABELS.get(i, "") for _, i in answer],
        "texts": ["Level/Canvas/HintPanel/Card/Picture/Answers/Answer%d:Text" % i for i in range(n)]}]}
    return {"Canvas/HintPanel/Card/Picture": {"children": [answers]},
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


def write_manifest(numbers):
    """Lists the levels in order right after Level 1, one scene a line as the manifest is kept."""
    path = os.path.join(ROOT, "content", "manifest.json")
    with open(path) as f:
        scenes = json.load(f)["scenes"]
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
    """Blocks: a gap in the road; the plank bridges it, the block is too short."""
    return {"time": 15, "coins": 150, "hint": [("Gap Slot", "plank")], "world": frame() + [
        ramp("Slide", -10.5, 7, -3, 2),
        ledge("Left Road", -2.5, 1.6, 2),
        ledge("Right Road", 7.5, 1.6, 6),
        slot("Gap Slot", 0.5, 1.6, ["block", "wedge", "plank"], size=(4, 0.7), necessary=True),
        ball("Ball", -9, 10),
        key("Key 1", 0.5, 4.4), key("Key 2", 5, 4.4),
        box(9, 3.2)]}


@level(7)
def spring_over_wall():
    """Spring or plank: the road has a gap and ends at a wall; the box waits on top of the wall."""
    return {"time": 15, "coins": 200, "hint": [("Gap Slot", "spring")], "world": frame() + [
        ramp("Slide", -10.5, 6, -5, 2.5),
        ledge("Left Road", -4.85, 2.2, 0.6),
        quad("Gap Left", -4.5, -1.2, 0.7, 6.1), quad("Gap Right", 1, -1.2, 0.7, 6.1),
        quad("Gap Floor", -1.75, -4.6, 6.2, 0.7),
        ledge("Right Road", 3.2, 2.2, 3.6),
        quad("Wall", 5.35, 5, 0.7, 6.2),
        ledge("Top Shelf", 8, 7.8, 5),
        slot("Gap Slot", -2.2, -3.6, ["block", "plank", "spring"], rot=-15, necessary=True),
        ball("Ball", -9, 10),
        key("Key 1", -1.65, 1), key("Key 2", 2, 8),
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
        quad("Divider Low", 6.5, -3.7, 0.7, 13.6), quad("Divider High", 6.5, 8.4, 0.7, 7.8),
        piece("BreakableGlass", "Glass", 7.9, 4.6),
        slot("Upper Slot", -8, 5, ["accelerator", "cannon"], rot=-5, size=(2.6, 1.8)),
        slot("Lower Slot", 4.6, -9.6, ["accelerator", "cannon"], rot=180, size=(2.6, 1.8)),
        ball("Ball", -7.8, 11.2),
        key("Key 1", -8.2, -9.3), key("Key 2", 8.85, -2),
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
        ramp("Road 1", -10.5, road(-10.5), -6, road(-6)),
        slot("Narrow Gap", -4.5, road(-4.5), ["block", "plank"], rot=-5.7, size=(2, 0.7)),
        ramp("Road 2", -3, road(-3), -1, road(-1)),
        slot("Hop Slot", -2, road(-2) + 0.9, ["spring", "accelerator"], rot=-5.7, size=(2, 1)),
        slot("Wide Gap", 2, road(2), ["block", "plank"], rot=-5.7, size=(4, 0.7)),
        ramp("Road 3", 5, road(5), 10.5, road(10.5)),
        ball("Ball", -9.6, 7.5),
        key("Key 1", -4.5, road(-4.5) + 2.7), key("Key 2", -2.3, 9.6),
        box(9, road(9) + 1.4)]}


@level(11)
def bridge_then_boost():
    """Plank and accelerator: bridge the gap, then send the ball over the chasm to the box's shelf. A block or
    plank in the chasm catches the ball that drops off the road and rolls it in for less, under the key that
    only the flight takes."""
    return {"time": 15, "coins": 230, "hint": [("Gap Slot", "plank"), ("End Slot", "accelerator")],
            "world": frame() + [
        ramp("Road 1", -10.5, 5.6, -4.5, 5.3),
        slot("Gap Slot", -1.5, 5.15, ["block", "plank"], rot=-2.9, size=(4, 0.8)),
        ramp("Road 2", 1.5, 5.0, 4, 4.875),
        slot("End Slot", 2.75, 6.2, ["block", "accelerator"], size=(3, 1.6)),
        slot("Chasm Slot", 6, 3, ["block", "plank"], rot=-15, size=(4, 0.7)),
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
        slot("Pit Slot", 9.4, -8.0, ["bomb", "block"], size=(1.8, 1.9)),
        slot("Drop Slot", 5.5, 0, ["block", "ramp"], rot=30),
        quad("Wall", -6.5, -7.5, 0.7, 5.3),
        slot("Wall Slot", -3.5, -9.6, ["block", "spring"], rot=35, necessary=True),
        ball("Ball", 5.5, 6),
        key("Key 1", 2.5, -5.5), key("Key 2", -8, -2),
        box(-8.9, -9.25)]}


def well(x, half=1.15, name="Well"):
    """A narrow well on the floor around x, 2 * half - 0.7 wide inside: a crate fits in, a ball does not."""
    return [quad(name + " Left", x - half, -8.9, 0.7, 3.2), quad(name + " Right", x + half, -8.9, 0.7, 3.2)]


@level(13)
def knock_the_crate():
    """Cannon or accelerator: the ball cannot get into the narrow well, the crate can. The cannon's shot
    knocks it in; the cheaper accelerator sends the ball itself along the shelf, past the key, into it."""
    return {"time": 15, "coins": 250, "hint": [("Shelf Slot", "accelerator")], "world": frame() + well(8.8, 1.45) + [
        ledge("Shelf", -3.5, 0, 14),
        slot("Shelf Slot", -8, 1.25, ["spring", "cannon", "accelerator"], size=(2.6, 1.8), necessary=True),
        crate("Crate", 2.5, 1.05),
        ball("Ball", -7.8, 9),
        key("Key 1", -2.5, 2), key("Key 2", 8.8, -4),
        box(8.8, -9.25)]}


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


# Chapter 2, levels 16 to 20: two bodies at once.
# CHAPTER2-A-END


# Chapter 2, levels 21 to 25: chain reactions.
# CHAPTER2-B-END


# Chapter 2, levels 26 to 30: the budget and the order; the chapter's finale.
# CHAPTER2-C-END


# Chapter 3, levels 31 to 35: the items turned around.
# CHAPTER3-A-END


# Chapter 3, levels 36 to 40: timing and precision.
@level(36)
def c3b_crate_first():
    """The crate first: the ball breaks the glass, and the crate it drops fills the pit for the ball to roll
    over. A plank over the pit looks safer but catches the crate, which then blocks the road; trusting the
    crate leaves the coins for the spring that throws the ball past the high key into the box."""
    return {"time": 15, "coins": 200, "hint": [("Start Slot", "wedge"), ("Box Slot", "spring")], "world": frame() + [
        ledge("Start Shelf", -8, 5.5, 5),
        slot("Start Slot", -8.5, 6.65, ["block", "accelerator", "wedge"], size=(3, 1.6), necessary=True),
        ramp("Road", -6, 3, 3, 1.2),
        quad("Hanger", 0, 7.6, 1.4, 0.5),
        piece("BreakableGlass", "Glass", 0, 5.3),
        quad("Pit Left", 3.1, 0.75, 0.4, 1.5), quad("Pit Right", 5.7, 0.75, 0.4, 1.5),
        quad("Pit Floor", 4.4, -0.1, 3, 0.4),
        slot("Pit Slot", 4.4, 1.6, ["block", "plank"], size=(4, 0.5)),
        ledge("Box Road", 8.2, 1.15, 4.6),
        slot("Box Slot", 7.5, 2.1, ["block", "spring"], rot=-20),
        ball("Ball", -8.5, 10.5),
        key("Key 1", 4.4, 0.55), key("Key 2", 8.5, 8),
        box(9.4, 2.5)]}


@level(37)
def c3b_who_goes_first():
    """Who goes first: the crate, fallen into the pit, makes a bridge for the ball; the ball, fallen in first,
    makes none. The ball is nearer, so the crate must be shot off its shelf; the ball, sent fast too, hits the
    screen and still comes second, but only rolled off slowly does it pass the key by its shelf."""
    return {"time": 15, "coins": 300, "hint": [("Ball Slot", "wedge"), ("Crate Slot", "accelerator")],
            "world": frame() + [
        ledge("Ball Shelf", -8, 5, 5),
        slot("Ball Slot", -8.5, 6.15, ["block", "wedge", "accelerator"], size=(3, 1.6), necessary=True),
        ledge("Crate Shelf", -6, 9, 5),
        slot("Crate Slot", -6.5, 10.15, ["spring", "accelerator"], size=(3, 1.6), necessary=True),
        quad("Screen", 1.5, 7.9, 0.5, 8.8),
        ramp("Road", -10.5, 2, 3, -0.5),
        quad("Pit Left", 3.1, -1.25, 0.4, 1.5), quad("Pit Right", 5.9, -1.25, 0.4, 1.5),
        quad("Pit Floor", 4.5, -2.1, 3.2, 0.4),
        ledge("Box Road", 8.2, -0.85, 4.6),
        ball("Ball", -8.5, 8),
        crate("Crate", -6.5, 11.5),
        key("Key 1", 4.5, -1.4), key("Key 2", -4.5, 5.5),
        box(9, 0.5)]}


@level(38)
def c3b_through_the_window():
    """Through the window: a wall with one window stands between the ball and the box, and only the arc of
    the spring at the foot of the slope threads it; the shelf only has to send the ball down there. Its
    spring does so the long way, up past the key under the ceiling."""
    return {"time": 15, "coins": 250, "hint": [("Shelf Slot", "spring"), ("Floor Slot", "spring")],
            "world": frame() + [
        ledge("Shelf", -7.5, 0, 6),
        slot("Shelf Slot", -8.5, 1.15, ["spring", "accelerator", "wedge"], rot=-18, size=(3, 1.6)),
        ramp("Floor Ramp", 2.65, -8.2, -4.5, -10.4),
        slot("Floor Slot", -6.8, -9.6, ["spring", "accelerator"], rot=-22),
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
    return {"time": 15, "coins": 400, "hint": [("Top Slot", "cannon"), ("Low Slot", "cannon")],
            "world": frame() + [
        ledge("Top Shelf", -8, 5.5, 5),
        slot("Top Slot", -8.5, 6.7, ["wedge", "accelerator", "cannon"], rot=-5, size=(2.6, 1.8)),
        ledge("Low Shelf", -3.5, -2, 6),
        slot("Low Slot", -2.9, -0.8, ["cannon", "accelerator", "spring"], rot=-4, size=(2.6, 1.8)),
        quad("Backstop", -1, 3.8, 0.5, 1.8),
        quad("Divider", 6.4, -8.5, 0.5, 3.5),
        ledge("Ledge", 6.5, -2, 3.5),
        piece("BreakableGlass", "Glass", 6, 6.2),
        piece("FreezeBorder", "Ice", 7.2, 1.2, scale=[0.5, 1]),
        ball("Ball", -8.5, 10.5), ball("Other Ball", 6, -0.75),
        key("Key 1", 9.3, -5), key("Key 2", 6.95, 3.6),
        box(2.5, -9.25, "Box 1"), box(8.8, -9.25, "Box 2")]}


@level(40)
def c3b_which_slot():
    """One spring, two places: low on the slope it throws the rolling ball up the right wall and down onto the
    box; high on the slope its throw passes the key under the ceiling, but the ball comes down on the slope
    and rolls off its end. With both, the high throw comes down just above the low spring, which throws on."""
    return {"time": 15, "coins": 200, "hint": [("Upper Slot", "spring"), ("Lower Slot", "spring")], "world": frame() + [
        ramp("Slope", -10.5, 5, 6, -3),
        slot("Upper Slot", -8, 4.16, ["spring", "block"], rot=-25.9),
        slot("Lower Slot", 2.5, -0.93, ["spring", "block"], rot=-25.9),
        ledge("Box Shelf", 8.5, 2, 4), ledge("Shelf Lip", 6.7, 2.7, 0.4),
        ball("Ball", -9.6, 7.5),
        key("Key 1", -6.2, 10.8), key("Key 2", 7.8, 10.3),
        box(9, 3.6)]}


# CHAPTER3-B-END


# Chapter 3, levels 41 to 45: everything at once; the finale.
# CHAPTER3-C-END


# LEVELS-END


def main(argv):
    which = [int(a) for a in argv] or sorted(LEVELS)
    for n in which:
        data = scene(LEVELS[n]())
        with open(os.path.join(SCENES, "Level %d.json" % n), "w") as f:
            f.write(dump(data))
        print("Level %d" % n)
    write_manifest(sorted(LEVELS))


if __name__ == "__main__":
    main(sys.argv[1:])
