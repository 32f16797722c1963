#!/usr/bin/env python3
"""Writes the shape catalogue and the classic difficulty configuration into data/.

docs/difficulty.md explains the numbers and how to measure a change to them.
"""
import json
from pathlib import Path

DATA = Path(__file__).parent / "data"

# Family, drawing (rows split by "/"), score, and the first bank that may hold it. Every distinct rotation becomes a
# shape "Family_N". No family's name may end another's: rotations are recognised by that text.
FAMILIES = [
    ("Dot", "#", 9, 4),
    ("Domino", "##", 12, 1),
    ("BarThree", "###", 20, 0),
    ("BarFour", "####", 26, 0),
    ("BarFive", "#####", 24, 1),
    ("SquareTwo", "##/##", 34, 0),
    ("SquareThree", "###/###/###", 22, 0),
    ("Slab", "###/###", 26, 0),
    ("CornerSmall", "##/#.", 14, 0),
    ("CornerBig", "###/#../#..", 12, 3),
    ("HookLeft", "#./#./##", 15, 0),
    ("HookRight", ".#/.#/##", 15, 0),
    ("Tee", "###/.#.", 15, 0),
    ("SkewLeft", "##./.##", 14, 2),
    ("SkewRight", ".##/##.", 14, 2),
    ("DiagonalTwo", "#./.#", 6, 8),
    ("DiagonalThree", "#../.#./..#", 4, 16),
    # The special shapes; the classic configuration gives their tiers.
    ("Cup", "#.#/###", 6, 5),
    ("Hammer", "###/.#./.#.", 6, 5),
    ("Stairs", "#../##./.##", 5, 5),
    ("Cross", ".#./###/.#.", 8, 5),
]
DEBUG_GOOD = ["Dot_0", "Domino_0", "Domino_1"]
DEBUG_BAD = ["SquareThree_0", "BarFive_0", "DiagonalThree_0"]
COLOURS = 7


def curve(*points):
    """Straight lines through (share of maxBrc, value) points."""
    slopes = [0] + [round((b[1] - a[1]) / (b[0] - a[0]), 6) for a, b in zip(points, points[1:])] + [0]
    keys = [{"time": t, "value": v, "inSlope": slopes[i], "outSlope": slopes[i + 1]} for i, (t, v) in enumerate(points)]
    return {"m_Curve": keys, "m_PreInfinity": 2, "m_PostInfinity": 2}


DIFFICULTY = {
    "version": "1.0 (BakedIn)",
    "maxBrc": 100,
    "brcValueOnClear": 0.5,
    "clearBankRefreshCountOnRevive": True,
    "emptyBoardMod": 40,
    "emptyBoardCurve": curve((0, 1), (1, 0.5)),
    "inBankModValue": -100,
    "alreadyInBankCurve": curve((0, 1)),
    "canBePlacedMod": 10,
    "canBePlacedCurve": curve((0, 1), (1, 0.2)),
    "bigShapeMultiplier": 4,
    "bigShapeCurve": curve((0, 0), (0.3, 0.1), (1, 1)),
    "complexShapeMultiplier": 2,
    "complexShapeCurve": curve((0, 0), (0.3, 0.1), (1, 1)),
    "mercyMod": 10000,
    "terminatorMod": 1000,
    "sequentialTerminator": True,
    "terminatorCurve": curve((0, 0), (0.12, 0), (0.4, 0.25), (1, 0.9), (2, 2)),
    "complementaryFitCurve": curve((0, 1), (0.3, 1), (1, 0.4), (2, 0)),
    "boardStartingPosition": 1,
    "perfectFitModValue": 1000,
    "minimumPerfectFitPercentage": 0.6,
    "minimumCellsFilledPercentage": 0.3,
    "perfectFitWeightedRandomness": False,
    "perfectFitCurve": curve((0, 0.9), (0.3, 0.6), (1, 0.2), (2, 0)),
    "seenBeforeModValue": -60,
    "clearSeenBeforeModValueAfterBanks": 5,
    "seenBeforeExactCurve": curve((0, 1)),
    "seenBeforeRotModValue": -8,
    "clearSeenBeforeRotModValueAfterBanks": 5,
    "seenBeforeRotatedCurve": curve((0, 1)),
    "rngStrategy": 2,
    "cherryPickRange": 100,
    "horizontalLineClearCurve": curve((0, 0.35), (0.3, 0.15), (1, 0)),
    "verticalLineClearCurve": curve((0, 0)),
}


def rotations(drawing):
    rows, found = drawing.split("/"), []
    while rows not in found:
        found.append(rows)
        rows = ["".join(column) for column in zip(*reversed(rows))]
    return found


def edges(rows):
    """The sides of the outline, counted by their corners."""
    cells = {(r, c) for r, row in enumerate(rows) for c, cell in enumerate(row) if cell == "#"}
    total = 0
    for r in range(len(rows) + 1):
        for c in range(len(rows[0]) + 1):
            around = [(r - 1, c - 1) in cells, (r - 1, c) in cells, (r, c) in cells, (r, c - 1) in cells]
            total += sum(around) % 2 + 2 * (sum(around) == 2 and around[0] == around[2])
    return total


def write(name, text):
    path = DATA / f"{name}.json"
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text + "\n")


def write_shapes(name, shapes):
    write(name, '{"shapes": [\n' + ",\n".join("  " + json.dumps(shape) for shape in shapes) + "\n]}")


def main():
    shapes, overrides = {}, []
    for family, drawing, score, first_bank in FAMILIES:
        for index, rows in enumerate(rotations(drawing)):
            guid, colour = f"{family}_{index}", len(shapes) % COLOURS + 1
            cells = [colour * (cell == "#") for cell in "".join(rows)]
            shapes[guid] = {"shapeGuid": guid, "shapeColor": colour, "edges": edges(rows), "rows": len(rows),
                            "cols": len(rows[0]), "modifier": 1, "shapeData": cells}
            overrides.append({"shapeGuid": guid, "shapeScore": score, "onlyShowShapeAfterBrcValue": first_bank})

    write_shapes("ShapeDatabases/ShapeDatabase-All", shapes.values())
    write_shapes("ShapeDatabases/ShapeDatabase-Debug-Good", [shapes[guid] for guid in DEBUG_GOOD])
    write_shapes("ShapeDatabases/ShapeDatabase-Debug-Bad", [shapes[guid] for guid in DEBUG_BAD])
    write_shapes("JsonData/ShapeDatabases/ShapeDatabase-All", overrides)

    # The origin prefix is inserted after the exact text {"version":", so that must open the file.
    members = (json.dumps({key: value}, separators=(",", ":"))[1:-1] for key, value in DIFFICULTY.items())
    difficulty = "{" + ",\n".join(members) + "}"
    write("OfflineData/ClassicInvHand", difficulty)
    write("Data/DefaultInvisibleHandConfigData", difficulty.replace("(BakedIn)", "(Default)"))


if __name__ == "__main__":
    main()
