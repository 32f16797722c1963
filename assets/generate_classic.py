#!/usr/bin/env python3
"""Writes data/OfflineData/Classic.json: the boards that a classic game may start on, and the special shapes."""

import json
from pathlib import Path

DATA = Path(__file__).parent / "data"
CELLS = ".bgvyopr"  # Empty, blue, green, violet, yellow, orange, pink, red.

# Each is a small picture that leaves room for any shape and has lines that a move or two will finish.
BOARDS = {
    "Corners": "bbb..ggg/bb....gg/b......g/......../......../o......p/oo....pp/ooo..ppp",
    "Valley": "......../......../......../......../v......v/bb....bb/ggg..ggg/yyy..yyy",
    "Towers": "......../......../.r....b./.r....b./.r....b./.r....b./orr..bbv/ooo..vvv",
    "Frame": "yyo..oyy/y......y/o......o/......../......../o......o/y......y/yyo..oyy",
    "Steps": "......../......../r......./oo....../yyy...../gggg..../bbbbb.../vvvvvv..",
    "Pinwheel": "...rr.../...rr.../...rr.../bbb..yyy/bbb..yyy/...gg.../...gg.../...gg...",
    "Heart": "......../.pp..pp./.prrrrp./.prrrrp./..prrp../...pp.../......../........",
    "Sailboat": "....r.../...yr.../..yyr.../......../.oooooo./..oooo../......../bbb..bbb",
    "Smile": "......../.yy..yy./.yy..yy./......../o......o/.oooooo./......../........",
    "Sprout": "......../.gg..gg./.ggg.gg./...gg.../....g.../....g.../......../.oooooo.",
    "Hourglass": ".vvvvvv./..bbbb../...yy.../......../......../...yy.../..bbbb../.vvvvvv.",
    "Rainbow": "......../..rrrr../.roooor./roy..yor/oy....yo/y......y/......../........",
}

# From the commonest to the rarest, with the chance for each bank once a game is well under way. A bank that wins the
# draw unlocks a family only if one of its shapes also fits the board snugly.
TIERS = [("Cup", 0.012), ("Hammer", 0.008), ("Stairs", 0.005), ("Cross", 0.003)]


def curve(*points):
    return {"keys": [{"time": time, "value": value, "inTangent": 0, "outTangent": 0} for time, value in points]}


def board(name, picture):
    rows = picture.split("/")
    assert len(rows) == 8 and all(len(row) == 8 for row in rows), name
    assert all("." in line for line in rows + list(zip(*rows))), f"{name} has a full line"
    return {"id": name.lower(), "name": name, "gridData": [CELLS.index(cell) for cell in "".join(rows)]}


def family(name):
    catalogue = (DATA / "JsonData/ShapeDatabases/ShapeDatabase-All.json").read_text()
    return [guid for guid in (f"{name}_{turn}" for turn in range(8)) if f'"{guid}"' in catalogue]


config = {
    "id": "classic",
    "name": "Classic",
    "version": "1",
    "preSeedConfig": {
        "enabled": True,
        "classicGamesBeforePreSeedMin": 1,
        "classicGamesBeforePreSeedMax": 5,
        "preSeedProbabilities": curve((0, 0.2), (1, 1)),
        "totalClassicGamesRequiredForPreSeededGrids": 3,
        "gridDataModels": [board(name, picture) for name, picture in BOARDS.items()],
    },
    "specialShapesConfig": {
        "enabled": True,
        "canUnlockShapesInClassic": True,
        "canUnlockShapesInJourney": False,
        "useUnlockedShapesInClassic": True,
        "useUnlockedShapesInJourney": False,
        "minimumPerfectFitPercentage": 0.8,
        "popupDisplayLength": 2.5,
        "popupScaleModifier": 0.06,
        "popupScaleFrequency": 4,
        "popupRotationModifier": 5,
        "popupRotationFrequency": 3,
        "probabilities": [curve((0.08, 0), (0.2, chance)) for _, chance in TIERS],
        "specialShapesPairs": [
            {"rarityTier": tier, "shapeGuids": family(name)} for tier, (name, _) in enumerate(TIERS, 1)
        ],
    },
}

text = json.dumps(config, separators=(",", ":"))
for opening in ('{"id"', '"preSeedConfig"', '"specialShapesConfig"', '{"keys"', '{"rarityTier"'):
    text = text.replace(opening, "\n" + opening)
(DATA / "OfflineData/Classic.json").write_text(text.strip() + "\n")
