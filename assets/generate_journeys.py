#!/usr/bin/env python3
"""Writes the journeys: their activation events, their levels files, their page pictures and medals, the journey's
difficulty files and the journeys' texts. The same seed writes the same files.

docs/journey-levels.md explains the levels and how to measure a change to them.
"""

import json
import math
import re
import random
from collections import namedtuple
from pathlib import Path

from generate_shapes import DIFFICULTY, curve

ROOT = Path(__file__).parent
DATA = ROOT / "data"
SHIPPED_BUNDLES = ROOT / "bundles/OfflineJourney"
SERVER = ROOT.parent / "backend"
PUBLIC = SERVER / "content/public"
SEED = 14
SHIPPED_HOST = "http://server.quendrix.invalid"  # The embedded server's, as the shipped settings name it.

Journey = namedtuple("Journey", "id slug stem title subtitle banner scenes emblem")
JOURNEYS = [
    Journey(1, "harbour-lights", "HarbourLights", "Harbour Lights", "Sail from the lighthouse to the sleeping town",
            ("#1F63C9", "#3D9BFF"), ("lighthouse", "boats", "cliffs", "town"), "anchor"),
    Journey(2, "meadow-trail", "MeadowTrail", "Meadow Trail", "Follow the path through fields in bloom",
            ("#1E9450", "#3ECF7A"), ("windmill", "sunflowers", "cottage", "balloons"), "flower"),
    Journey(3, "starlit-peaks", "StarlitPeaks", "Starlit Peaks", "Climb under the stars to the top of the world",
            ("#6339C8", "#9B6BFF"), ("lake", "pines", "observatory", "aurora"), "peak"),
]
PAGE_LEVELS = (8, 10, 10, 12)
LEVELS = sum(PAGE_LEVELS)
DURATION = 30 * 24 * 3600

# A level's rating and the share of the saga's score curve that it asks for. A journey opens on a level that any
# player wins.
Rating = namedtuple("Rating", "number weight")
RATINGS = {
    "SuperEasy": Rating(1, None),
    "Easy": Rating(2, 0.8),
    "Medium": Rating(3, 1.0),
    "Hard": Rating(4, 1.2),
    "SuperHard": Rating(5, 1.35),
}
# Each page ends on a hard level and has another in its middle; an easy one follows each.
PAGE_RATINGS = {
    8: "Easy Medium Medium Hard Easy Medium Medium Hard",
    10: "Easy Medium Medium Hard Easy Medium Medium Medium Medium Hard",
    12: "Easy Medium Medium Hard Easy Medium Medium Hard Easy Medium Medium SuperHard",
}
FIRST_TARGET = 150
# The attempts that the competent bot took to reach a score on these boards with the journey's difficulty, from the
# benchmark (docs/journey-levels.md). A level expects what its target measured.
MEASURED_ATTEMPTS = [(0, 1.0), (800, 1.03), (1200, 1.09), (1600, 1.15), (2000, 1.39), (2400, 1.8), (2800, 2.03)]
COLOURS = ["Blue", "Green", "Violet", "Yellow", "Orange", "Indigo", "Red"]


def target(general_level, rating, ease=1.0):
    """The score to reach: a line that rises along the whole saga, scaled by the level's rating."""
    if rating == "SuperEasy":
        return FIRST_TARGET
    base = 1250 + 650 * (general_level - 1) / (len(JOURNEYS) * LEVELS - 2)
    return int(round(base * RATINGS[rating].weight * ease / 10) * 10)


def attempts(score):
    for (x0, y0), (x1, y1) in zip(MEASURED_ATTEMPTS, MEASURED_ATTEMPTS[1:]):
        if score <= x1:
            return round(y0 + (y1 - y0) * (score - x0) / (x1 - x0), 2)
    return MEASURED_ATTEMPTS[-1][1]


def ratings():
    names = [name for count in PAGE_LEVELS for name in PAGE_RATINGS[count].split()]
    names[0] = "SuperEasy"
    return names


# Starting boards: a few small pieces, often mirrored, that fill no line and leave room for any first bank.
PIECES = ["##", "#/#", "###", "#/#/#", "##/##", "##/#.", "#./##", "###/#..", "#", "####"]


def has_room(filled):
    def free(cells):
        return not any((r, c) in filled for r, c in cells)

    square = any(free([(r + i, c + j) for i in range(3) for j in range(3)]) for r in range(6) for c in range(6))
    row = any(free([(r, c + i) for i in range(5)]) for r in range(8) for c in range(4))
    column = any(free([(r + i, c) for i in range(5)]) for r in range(4) for c in range(8))
    return square and row and column


def no_full_line(filled):
    return all(any((r, c) not in filled for c in range(8)) for r in range(8)) and all(
        any((r, c) not in filled for r in range(8)) for c in range(8))


def board(rng, blocks):
    """64 grid codes; a blue block is "aa", an empty cell "0"."""
    cells = {}
    mirrored = rng.random() < 0.6
    for _ in range(400):
        if len(cells) >= blocks:
            break
        rows = rng.choice(PIECES).split("/")
        top, left = rng.randrange(9 - len(rows)), rng.randrange(9 - len(rows[0]))
        colour = rng.randrange(len(COLOURS)) + 1
        piece = {(top + r, left + c) for r, row in enumerate(rows) for c, cell in enumerate(row) if cell == "#"}
        if mirrored:
            piece |= {(r, 7 - c) for r, c in piece}
        if piece & cells.keys():
            continue
        trial = cells.keys() | piece
        if no_full_line(trial) and has_room(trial):
            cells.update({cell: colour for cell in piece})
    return ["a" + chr(96 + cells[(r, c)]) if (r, c) in cells else "0" for r in range(8) for c in range(8)]


# The path over each page's picture, from the top row: the cells that its levels uncover trace the scene's subject.
PATHS = {
    "lighthouse": """
        .......... .......... .......#.. .......#.. .......#.. .##....#.. ..##...##. ..##..###. .....##### ....######""",
    "boats": """
        .......... .......##. .......##. .......... .......... ........#. ..#....### .###.#.... .....###.. ...######.""",
    "cliffs": """
        .......... .......... .......##. #......##. ###....... ###....... ###.....## ###.....## ###.....## ###.....##""",
    "town": """
        .......... .......... .......... #.#.#.#.#. ########## ########## ########## .#.#.#.#.# .......... ..........""",
    "windmill": """
        .......... .......... .......#.. .....#.#.. ......##.. ......###. ......##.. ......##.. ##..####.. ###.####.#""",
    "sunflowers": """
        .......... .......##. .......##. .......... .......... .......... .#.#.#.#.# #.#.#.#.#. ########## #.#.#.#.#.""",
    "cottage": """
        .......... .......... .......... ....##.... ...####... .#.####.#. ##.####.## .#.####.#. ....##.... ....##....""",
    "balloons": """
        .......... .....###.. .###.###.. .###.###.. ..#..#.##. ..#.#..##. ....#...#. ..#.#...#. .########. ..........""",
    "lake": """
        .......... .##....... .##....... ......#... ..#..###.. .###.####. ########## ..######.. ....##.... ..........""",
    "pines": """
        .......... .......... .......... .....#.... ....###... #.#..#.#.# ###.###.## .##.####.. .#..####.. .....##...""",
    "observatory": """
        .......... .......... .......##. .......... .......... ....##.... ....##.... ...####... ..######.. .########.""",
    "aurora": """
        .......... .......... ##......## ..######.. .......... .......#.. ..#...###. .###.##### ########## ..........""",
}


def page_grid(scene, count):
    grid = [int(ch == "#") for ch in "".join(PATHS[scene].split())]
    assert len(grid) == 100 and 2 * count <= sum(grid) <= 5 * count, scene
    return grid


def former_patch_draws(rng, count):
    """The draws of the random patches that the pages once had. The levels that follow were measured on the draws
    after these (docs/journey-levels.md), so they are still made and the levels stay as measured."""
    size = min(100, count * 5)
    path = {(9, rng.randrange(10))}
    while len(path) < size:
        r, c = rng.choice(sorted(path))
        dr, dc = rng.choice([(-1, 0), (0, 1), (0, -1), (-1, 0), (1, 0)])
        if 0 <= r + dr < 10 and 0 <= c + dc < 10:
            path.add((r + dr, c + dc))


def level(journey, index, general_level, rating, rng, ease):
    codes = board(rng, rng.randint(6, 10) + 2 * RATINGS[rating].number)
    goal = target(general_level, rating, ease if rating in ("Hard", "SuperHard") else 1.0)
    record = {
        "id": f"{journey.slug}-{index + 1:02}",
        "name": f"Level {index + 1}",
        "levelDifficulty": RATINGS[rating].number,
        "goals": {"targets": [{"enabled": True, "targetType": "score", "targetValue": goal}], "grid": codes},
        "goalDataModelType": "levelScoreGoal",
        "goalDataModel": {"$type": "Kestrel.GameServerScoreGoalDataModel, Quendrix", "targetScore": goal},
        "gridDataModel": {"id": f"{journey.slug}-{index + 1:02}", "grid": codes},
    }
    if index % 4 == 2:  # One level in four paints its banks from a few colours.
        count = rng.choice((2, 3))
        record["colourConfig"] = {"enabled": True, "setStartingGridToBankColor": index % 8 == 2,
                                  "numberOfColours": count, "colours": rng.sample(COLOURS, count + 1)}
    if rating == "SuperHard":
        record["invisibleHandOverrideKey"] = "journey-finale"
    return record


def keys(*points):
    return {"keys": [{"time": time, "value": value, "inTangent": 0, "outTangent": 0} for time, value in points]}


# The mechanics. Every journey file carries the same settings as the server's mechanics file, so that a game that has
# not reached the server plays a level as one that has. Spawn curves are read at how full the board already is of that
# mechanic, the x2 chance at how far the level has gone; curve i is the chance of i + 1 more.
MECHANICS = {
    "x2Config": {"enabled": True, "maxMultiplierCellsOnBoard": 3, "probability": keys((0, 0.3), (1, 0.12))},
    "butterflyConfig": {"butterflyMoveDelayInMoves": 4, "butterflyMoveDelayInBanks": -1, "maxButterfliesOnScreen": 6,
                        "probabilities": [keys((0, 0.45), (1, 0)), keys((0, 0.15), (1, 0))],
                        "noMoreButterfliesThanGoal": True, "butterflySpeed": 600, "flightScale": 1.75,
                        "flyToHudSpeed": 1200, "moveToHudScale": 1.85},
    "boxMechanicConfig": {"enabled": True, "boxOnAppleConfigEnabled": True, "maxBoxesOnScreen": 8,
                          "probabilities": [keys((0, 0.5), (1, 0)), keys((0, 0.2), (1, 0))],
                          "boxOnGemProbabilities": [{"name": "probability1Gem", "value": 0.25},
                                                    {"name": "probability2Gem", "value": 0.1},
                                                    {"name": "probability3Gem", "value": 0.05}],
                          "boxOnAppleProbabilities": [{"name": "probability1Apple", "value": 0.4},
                                                      {"name": "probability2Apple", "value": 0.2},
                                                      {"name": "probability3Apple", "value": 0.1}],
                          "probability1Layer": 0.55, "probability2Layer": 0.3},
    "gemSpawningConfig": {"enabled": True, "probabilities": [keys((0, 0.5), (1, 0.45)), keys((0, 0.35), (1, 0.35)),
                                                             keys((0, 0.15), (1, 0.2))]},
    "flowerConfig": {"enabled": True, "vineSpawnRadius": 2, "maxOnScreen": 8,
                     "vineSpawnProbabilities": [keys((0, 0.55), (1, 0)), keys((0, 0.3), (1, 0))]},
    "appleSpawningConfig": {"enabled": True, "maxOnScreen": 6,
                            "probabilities": [keys((0, 0.4), (1, 0)), keys((0, 0.15), (1, 0))]},
    "appleCrateSpawningConfig": {"enabled": True, "minimumApplesToSpawn": 1, "appleSpawnRadius": 3, "maxOnScreen": 8,
                                 "delayBeforeBoardEvaluation": 0.2, "delayBetweenBoardEvaluations": 0.5,
                                 "applesSpawnInBank": False,
                                 "appleSpawnProbabilities": [keys((0, 0.5), (1, 0.1)), keys((0, 0.3), (1, 0))]},
    # Curtains keep their lines from clearing; they take blocks, gems, balloons, fireworks and x2 blocks, never what a
    # box holds or an apple.
    "mechanicsConfig": {"curtainsBlockLineClears": True, "curtainInteractionConfigs": [
        {"enabled": enabled, "mechanic": mechanic} for mechanic, enabled in (
            ("normal", True), ("gem", True), ("balloon", True), ("fireworks", True), ("multiplier", True),
            ("box", False), ("apple", False))]},
}
MECHANICS_VERSION = "1"
# Over the bank count: the first colour of a bank's window grows rarer as the level goes on.
JOURNEY_COLOURS = {"enabled": True, "coloursReturnAfterColourCurtainsCleared": True,
                   "probabilities": [keys((0, 0.6), (1, 0.45)), keys((0, 0.3), (1, 0.35)), keys((0, 0.1), (1, 0.2))]}

# The levels that play with mechanics, by journey and place; the rest ask for a score. A row is eight codes
# (grid_codes.h): "." is an empty cell and "#" a block of the level's colour. Each mechanic that a level has is one
# that a goal asks for. `attempts` is what the competent bot measured (docs/journey-levels.md).
Mechanic = namedtuple("Mechanic", "about goals rows x2 colours attempts", defaults=(False, None, 1.0))
MECHANIC_LEVELS = {
    (1, 4): Mechanic("gems", [("gem_red", 12)], [
        ". . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". . . . . . . .",
        ". . . . . . . .", "# . . . . . . #", "# # bg . . # # .", "# bg # # . # # ."]),
    (1, 6): Mechanic("fireworks", [("fireworks", 8)], [
        "da . . . . . . .", ". . . . . . . .", ". . da . . . da .", ". . # . da . # .",
        ". da # . . . # .", ". # # . . da # .", "# # # # . # # #", "# da # . # # # #"]),
    (1, 9): Mechanic("boxes", [("box", 14)], [
        ". . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". . . . . . . .",
        ". . . . . . . .", ". . #|ga1 . . . . .", "# #|ga1 # . . # #|ga2 #", "# # #|ga1 # . #|ga1 # #"]),
    (1, 10): Mechanic("balloons", [("balloon_red", 6)], [
        ". . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". . . . . . . .",
        ". ca2 . . . . . .", ". # . . . . ca2 .", "# # # . ca1 # # .", "ca1 # # . # # # #"]),
    (1, 12): Mechanic("butterflies", [("butterfly_yellow", 8)], [
        ". . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". . . . . . #|fb .",
        ". . . . . . # .", ". #|fb . . . . . .", "# # # . . #|fb # .", "# # #|fb . # # # #"]),
    (1, 14): Mechanic("flowers", [("flower_daisy", 4)], [
        ". . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". . . hb hb . . .",
        ". . . . . . . .", ". . . . . . . .", "# #|ib . . . . # #", "# # # hb . # #|ib #"]),
    (1, 16): Mechanic("apples", [("apple_red", 5)], [
        ". . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". . . . . . . .",
        ". ma . . . . . .", ". # . . . ma . .", "# # . . . # # .", "# # # . # # # ma"]),
    (1, 18): Mechanic("two gem kinds", [("gem_blue", 8), ("gem_green", 8)], [
        ". . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". . . . . . . .",
        ". . . . . . . .", "ba . . . . . . bb", "# # ba . . bb # #", "# bb # # . # ba #"]),
    (1, 20): Mechanic("balloons where lines cross", [("balloon_blue", 6), ("gem_yellow", 3)], [
        ". . . . . . . .", ". cc2 . . . . cc2 .", ". . . . . . . .", ". . . . . . . .",
        ". . . . . . . .", ". # . . . . # .", "# cc1 # . . # cc1 .", "# # bd # . # # #"], attempts=1.05),
    (1, 23): Mechanic("fireworks under a curtain", [("fireworks", 3), ("gem_orange", 6)], [
        "da|na8 da|na8 na8 . . . . .", "na8 na8 da|na8 . . . . .", ". . . . . . . .", ". . . . . . . .",
        ". . . . . . . .", ". . . . . . . .", "# # # . . be # .", "# # be # . # # #"]),
    (1, 25): Mechanic("three-layer boxes with x2 blocks", [("box", 16)], [
        ". . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". . . . . . . .",
        ". . . . . . . .", ". #|ea . . . . . .", "# #|ga3 # . . #|ea #|ga2 .", "# # #|ga3 # . # # #"],
        x2=True, attempts=1.05),
    (1, 27): Mechanic("two curtains of one colour and one of any", [("gem_violet", 5), ("gem_blue", 5)], [
        "na5a na5a . . . . nb5a nb5a", "na5a na5a . . . . nb5a nb5a", ". . . . . . . .", ". . . . . . . .",
        ". . . nc6 nc6 . . .", ". . . nc6 nc6 . . .", "# # bc . . # # #", "# ba # . . # bc #"],
        colours=["Blue", "Violet", "Yellow"]),
    (1, 29): Mechanic("flowers that replant", [("flower_rose", 7)], [
        ". . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". . . . . . . .",
        ". . . . . . . .", ". . ha . . ha . .", "# #|ia # . . # # .", "# # # . # #|ia # #"]),
    (1, 31): Mechanic("apples falling into a full row", [("apple_green", 10)], [
        ". . . . . . . .", ". mb . . . . mb .", ". . . mb mb . . .", ". . . . . . . .",
        "mb . . . . . . mb", ". . . . . . . .", "# # . . . . # #", "# # # . . # # #"]),
    (1, 33): Mechanic("a lidded crate", [("apple_red", 4)], [
        ". . . . . . . .", ". . . . . . . .", ". . . oa4 oa4 . . .", ". . . oa4 oa4 . . .",
        ". . . . . . . .", ". . . . . . . .", "# # . . . # # .", "# # # . . # # #"]),
    (1, 37): Mechanic("butterflies among flowers", [("butterfly_blue", 4), ("flower_tulip", 3)], [
        ". . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". . hc . . hc . .",
        ". . . . . . . .", ". #|fa . . . . . #|fa", "# #|fa # . . # #|ic .", "# # # . . #|fa # #"]),
    (2, 4): Mechanic("boxes over gems", [("box", 8), ("gem_indigo", 4)], [
        ". . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". . . . . . . .",
        ". . . . . . . .", ". bf|ga1 . . . . . .", "# # bf|ga2 . . # #|ga1 .", "# # # # . bf # #"]),
    (2, 12): Mechanic("balloons and butterflies", [("balloon_orange", 5), ("butterfly_pink", 3)], [
        ". . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". cd2 . . . . . .",
        ". . . . . . cd2 .", ". #|fc . . . . # .", "# #|fc # . . # cd1 .", "# # # . #|fc # # #"]),
    (2, 20): Mechanic("apples under boxes", [("apple_yellow", 3), ("box", 6)], [
        ". . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". . mc . . . . .",
        ". . # . . mc . .", ". # # . . # . .", "# #|ga1 # . . #|ga2 # .", "# # #|ga1 . # # # mc"]),
    (2, 30): Mechanic("fireworks and gems under a curtain", [("fireworks", 4), ("gem_gold", 7)], [
        ". . . . . da|na10 na10 da|na10", ". . . . . na10 bh|na10 na10", ". . . . . . . .", ". . . . . . . .",
        ". . . . . . . .", ". da . . . . . .", "# # bh . . # # .", "# # # da . # bh #"]),
    (3, 6): Mechanic("a crate among the flowers", [("apple_green", 4), ("flower_daisy", 3)], [
        ". . . . . . . .", ". . . . . . . .", ". . . . . ob4 ob4 .", ". . hb . . ob4 ob4 .",
        ". . . . . . . .", ". . . . . . . .", "# #|ib # . . # # .", "# # # hb . # # #"]),
    (3, 16): Mechanic("gems, balloons and boxes", [("gem_green", 4), ("balloon_violet", 4), ("box", 6)], [
        ". . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". . ce2 . . . . .",
        ". . . . . ce2 . .", ". bb . . . . . .", "# #|ga2 # . . bb # .", "# # bb # . #|ga1 # #"]),
    (3, 26): Mechanic("butterflies behind a curtain", [("butterfly_green", 5), ("gem_red", 3)], [
        ". . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". . . . . . #|fd .",
        "#|fd|nd8 nd8 nd8 . . . . .", "nd8 nd8 #|fd|nd8 . . . . .", "# # # . . bg # .", "# bg # # . # # #"]),
}


def mechanic_grid(rows, colour):
    codes = [token if token not in (".", "#") else ("0" if token == "." else "a" + chr(96 + colour))
             for row in rows for token in row.replace("#|", f"a{chr(96 + colour)}|").split()]
    assert len(codes) == 64, rows
    filled = {(i // 8, i % 8) for i, code in enumerate(codes) if code != "0"}
    assert no_full_line(filled) and has_room(filled), rows
    return codes


def mechanic_level(record, spec, rng):
    """The level's place and rating stay; its board and goals become the mechanic's."""
    codes = mechanic_grid(spec.rows, rng.randrange(len(COLOURS)) + 1)
    targets = [{"enabled": True, "targetType": kind, "targetValue": count} for kind, count in spec.goals]
    record.update(goals={"targets": targets, "grid": codes}, gridDataModel={"id": record["id"], "grid": codes})
    for single in ("goalDataModelType", "goalDataModel"):
        record.pop(single)
    if spec.colours:
        record["colourConfig"] = {"enabled": True, "setStartingGridToBankColor": False,
                                  "numberOfColours": len(spec.colours) - 1, "colours": spec.colours}
    if spec.x2:
        record["x2Config"] = {"enabled": True}
    return record


def mechanics_file():
    return {"id": "mechanics", "name": "Board mechanics", "description": "The settings of every board mechanic",
            "version": MECHANICS_VERSION, **MECHANICS, "colourConfig": JOURNEY_COLOURS}


DDA = {"currentLevelWeight": 2, "reviveWeight": 0.5, "modifierForHarderTerminator": 0.5,
       "modifierForEasierTerminator": 0.5, "modifierForAbsoluteDeltaAdjustment": 1, "minTerminatorMultiplier": 0.5,
       "maxTerminatorMultiplier": 1.5, "numberOfPreviousGames": 4, "modifierForEasierPerfectFit": 0.5,
       "modifierForHarderPerfectFit": 0.5, "minPerfectFitMultiplier": 0.5, "maxPerfectFitMultiplier": 1.5}


def server_dda():
    return {"".join("_" + ch.lower() if ch.isupper() else ch for ch in key): value for key, value in DDA.items()}


def expected_attempts(journey, file):
    return [MECHANIC_LEVELS[(journey.id, i)].attempts if (journey.id, i) in MECHANIC_LEVELS
            else attempts(level["goals"]["targets"][0]["targetValue"]) for i, level in enumerate(file["levels"])]


def levels_file(journey, version, ease=1.0):
    rng = random.Random(SEED * 100 + journey.id)
    names = ratings()
    offset = (journey.id - 1) * LEVELS
    pages = []
    for page, (count, scene) in enumerate(zip(PAGE_LEVELS, journey.scenes), 1):
        former_patch_draws(rng, count)
        pages.append({"journeyImageName": f"{journey.stem}_{page}",
                      "awardImageName": f"{journey.slug}-medal-{page}",
                      "levelCount": count, "grid": page_grid(scene, count)})
    file = {
        "id": journey.slug,
        "name": journey.title,
        "version": version,
        "levels": [level(journey, i, offset + i, name, rng, ease) for i, name in enumerate(names)],
        "lobbyPaginationGridData": pages,
        "journeyBannerColors": {"mainColor": journey.banner[0], "highlightColor": journey.banner[1]},
        "invHandDdaConfig": DDA,
        **MECHANICS,
        "colourConfig": JOURNEY_COLOURS,
    }
    # The mechanic levels draw their colours after the rest, so that the score levels stay as measured.
    mechanic_rng = random.Random(SEED * 10 + journey.id)
    for i, record in enumerate(file["levels"]):
        if (journey.id, i) in MECHANIC_LEVELS:
            mechanic_level(record, MECHANIC_LEVELS[(journey.id, i)], mechanic_rng)
    file["expectedAttempts"] = expected_attempts(journey, file)
    return file


def event(journey, levels_file_id, url, file):
    ranges = [{"min_level": i, "max_level": i, "value": value} for i, value in enumerate(file["expectedAttempts"])]
    ranges[-1]["max_level"] = None
    return {
        "id": journey.id,
        "priority": 10,
        "sequence_number": journey.id,
        "duration": DURATION,
        "config": {"levels_file_id": levels_file_id, "journey_levels_url": url},
        "asset_bundle_main": f"{journey.slug}-main",
        "asset_bundle_rewards": f"{journey.slug}-awards",
        "title_translation_key": f"Journey/{journey.slug}",
        "subtitle_translation_key": f"Journey/{journey.slug}/Subtitle",
        "expected_attempts": ranges,
        "inv_hand_dda_config": server_dda(),
    }


# The journey's difficulty: the classic one, with terminators that come sooner, as a level is short.
JOURNEY_DIFFICULTY = {**DIFFICULTY, "version": "1.0 (Journey)", "maxBrc": 40,
                      "terminatorCurve": curve((0, 0), (0.2, 0), (0.5, 0.3), (1, 0.9), (2, 2))}
FINALE_DIFFICULTY = {**JOURNEY_DIFFICULTY, "version": "1.0 (Journey finale)",
                     "perfectFitCurve": curve((0, 1), (0.5, 0.7), (1, 0.3), (2, 0))}


def difficulty_text(config):
    # The origin prefix is inserted after the exact text {"version":", so that must open the file.
    return "{" + ",\n".join(json.dumps({k: v}, separators=(",", ":"))[1:-1] for k, v in config.items()) + "}\n"


# Pictures: 800 pixels square, ten cells of 80, in the sky and block colours.
INK = "#1B1848"
SIDE = 800


def gradient(name, *stops, x2=0, y2=1):
    inner = "".join(f'<stop offset="{offset}" stop-color="{color}"/>' for offset, color in stops)
    return f'<linearGradient id="{name}" x2="{x2}" y2="{y2}">{inner}</linearGradient>'


def sky(*stops):
    step = 1 / (len(stops) - 1)
    return [gradient("sky", *((round(i * step, 3), c) for i, c in enumerate(stops))),
            f'<rect width="{SIDE}" height="{SIDE}" fill="url(#sky)"/>']


def stars(rng, count, bottom):
    return [f'<circle cx="{rng.randrange(SIDE)}" cy="{rng.randrange(bottom)}" r="{rng.choice((2, 2.5, 3, 4))}" '
            f'fill="#FFF3C4" opacity="{rng.choice((0.5, 0.7, 0.9))}"/>' for _ in range(count)]


def glow(cx, cy, r, color):
    return [f'<radialGradient id="glow{cx}"><stop offset="0.4" stop-color="{color}" stop-opacity=".5"/>'
            f'<stop offset="1" stop-color="{color}" stop-opacity="0"/></radialGradient>',
            f'<circle cx="{cx}" cy="{cy}" r="{r * 2.2}" fill="url(#glow{cx})"/>',
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{color}"/>']


# A crescent: the disc with a smaller one taken out of it, so that the halo and the sky show through the bite, with no
# disc of another blue over them.
def moon(cx, cy, r):
    bite = f"moon{cx}"
    return glow(cx, cy, r, "#FFF3C4")[:2] + [
        f'<mask id="{bite}"><circle cx="{cx}" cy="{cy}" r="{r}" fill="#FFFFFF"/>'
        f'<circle cx="{cx + r * 0.45}" cy="{cy - r * 0.3}" r="{r * 0.85}" fill="#000000"/></mask>',
        f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#FFF3C4" mask="url(#{bite})"/>']


def hill(y, amplitude, color, phase, waves=2):
    points = [f"M0 {SIDE}", f"L0 {y}"]
    for i in range(waves * 2):
        x0, x1 = SIDE * i / (waves * 2), SIDE * (i + 1) / (waves * 2)
        lift = amplitude if (i + phase) % 2 == 0 else -amplitude * 0.4
        points.append(f"Q{(x0 + x1) / 2:.0f} {y - lift:.0f} {x1:.0f} {y}")
    return f'<path d="{" ".join(points)} L{SIDE} {SIDE}Z" fill="{color}"/>'


def sea(y, top, bottom, rng):
    parts = [gradient("sea", (0, top), (1, bottom)),
             f'<rect y="{y}" width="{SIDE}" height="{SIDE - y}" fill="url(#sea)"/>']
    for row in range(5):
        wy = y + 30 + row * (SIDE - y) / 5
        x = rng.randrange(-60, 0)
        while x < SIDE:
            parts.append(f'<path d="M{x} {wy:.0f}q20 -12 40 0t40 0" fill="none" stroke="#8CC8FF" stroke-width="5" '
                         f'stroke-linecap="round" opacity=".55"/>')
            x += rng.randrange(140, 260)
    return parts


def lighthouse(x, base, height):
    top, w0, w1 = base - height, 70, 46
    parts = [f'<path d="M{x - w0} {base}L{x - w1} {top}H{x + w1}L{x + w0} {base}Z" fill="#FFFFFF"/>']
    for band in range(3):
        y0 = base - height * (0.18 + band * 0.3)
        y1 = y0 - height * 0.13
        half0 = w0 - (w0 - w1) * (base - y0) / height
        half1 = w0 - (w0 - w1) * (base - y1) / height
        parts.append(f'<path d="M{x - half0:.0f} {y0:.0f}L{x - half1:.0f} {y1:.0f}H{x + half1:.0f}L{x + half0:.0f} '
                     f'{y0:.0f}Z" fill="#F5484F"/>')
    parts += [f'<rect x="{x - 40}" y="{top - 60}" width="80" height="60" rx="8" fill="#FFD23F"/>',
              f'<path d="M{x - 56} {top - 60}L{x} {top - 110}L{x + 56} {top - 60}Z" fill="#B3232F"/>',
              f'<rect x="{x - 60}" y="{top - 6}" width="120" height="14" rx="6" fill="#171543"/>']
    return parts


def boat(x, y, scale, sail="#FFFFFF", lantern=False):
    s = scale
    parts = [f'<path d="M{x - 60 * s} {y}H{x + 60 * s}L{x + 40 * s} {y + 26 * s}H{x - 40 * s}Z" fill="#FFFFFF"/>',
             f'<path d="M{x} {y - 6 * s}V{y - 120 * s}L{x + 50 * s} {y - 14 * s}Z" fill="{sail}"/>',
             f'<path d="M{x - 6 * s} {y - 10 * s}V{y - 96 * s}L{x - 44 * s} {y - 14 * s}Z" fill="{sail}" '
             'opacity=".8"/>']
    if lantern:
        parts += glow(round(x + 30 * s), round(y - 8 * s), 9 * s, "#FFD23F")
    return parts


def gull(x, y, s):
    return (f'<path d="M{x - 24 * s} {y}q12 -14 24 0q12 -14 24 0" fill="none" stroke="#FFFFFF" '
            f'stroke-width="{5 * s}" stroke-linecap="round" stroke-linejoin="round"/>')


def house(x, base, w, h, wall, roof, lit):
    window = "#FFD23F" if lit else "#8CC8FF"
    return [f'<rect x="{x}" y="{base - h}" width="{w}" height="{h}" fill="{wall}"/>',
            f'<path d="M{x - 10} {base - h}L{x + w / 2} {base - h - w * 0.55}L{x + w + 10} {base - h}Z" '
            f'fill="{roof}"/>',
            f'<rect x="{x + w * 0.2}" y="{base - h * 0.7}" width="{w * 0.22}" height="{w * 0.22}" rx="4" '
            f'fill="{window}"/>',
            f'<rect x="{x + w * 0.58}" y="{base - h * 0.7}" width="{w * 0.22}" height="{w * 0.22}" rx="4" '
            f'fill="{window}"/>',
            f'<rect x="{x + w * 0.38}" y="{base - h * 0.38}" width="{w * 0.24}" height="{h * 0.38}" rx="4" '
            f'fill="{roof}"/>']


def windmill(x, base, angle):
    parts = [f'<path d="M{x - 55} {base}L{x - 32} {base - 230}H{x + 32}L{x + 55} {base}Z" fill="#FFF0A0"/>',
             f'<path d="M{x - 44} {base - 230}Q{x} {base - 300} {x + 44} {base - 230}Z" fill="#CC5C12"/>',
             f'<rect x="{x - 16}" y="{base - 60}" width="32" height="60" rx="14" fill="#CC5C12"/>']
    hub = base - 235
    for blade in range(4):
        # A spar with a latticed sail on its leading side.
        lattice = "".join(f'M{x + 8} {hub - 60 - 30 * k}H{x + 48}' for k in range(4))
        lattice += f"M{x + 28} {hub - 170}V{hub - 50}"
        parts.append(f'<g transform="rotate({angle + blade * 90} {x} {hub})">'
                     f'<rect x="{x - 6}" y="{hub - 185}" width="12" height="185" rx="5" fill="#CC5C12"/>'
                     f'<rect x="{x + 8}" y="{hub - 175}" width="40" height="130" rx="4" fill="#FFFFFF" opacity=".9"/>'
                     f'<path d="{lattice}" stroke="#FFC48F" stroke-width="4"/></g>')
    return parts + [f'<circle cx="{x}" cy="{hub}" r="14" fill="#9C6B14"/>']


def flower(x, y, r, petal):
    parts = [f'<path d="M{x} {y}V{y + r * 3.5}" stroke="#1E9450" stroke-width="{r * 0.5:.1f}" stroke-linecap="round"/>']
    for k in range(6):
        a = math.radians(k * 60)
        parts.append(f'<circle cx="{x + r * math.cos(a):.1f}" cy="{y + r * math.sin(a):.1f}" r="{r * 0.7:.1f}" '
                     f'fill="{petal}"/>')
    return parts + [f'<circle cx="{x}" cy="{y}" r="{r * 0.6:.1f}" fill="#CC5C12"/>']


def tree(x, base, r, color):
    return [f'<rect x="{x - r * 0.18:.0f}" y="{base - r * 1.2:.0f}" width="{r * 0.36:.0f}" height="{r * 1.2:.0f}" '
            f'fill="#6B3E1F"/>', f'<circle cx="{x}" cy="{base - r * 1.6:.0f}" r="{r}" fill="{color}"/>',
            f'<circle cx="{x - r * 0.3:.0f}" cy="{base - r * 1.95:.0f}" r="{r * 0.35:.0f}" fill="#94F0B6" '
            f'opacity=".5"/>']


def pine(x, base, h, color):
    w = h * 0.42
    tiers = "".join(f'M{x - w * (1 - t * 0.25):.0f} {base - h * (0.15 + t * 0.25):.0f}'
                    f'L{x} {base - h * (0.55 + t * 0.22):.0f}'
                    f'L{x + w * (1 - t * 0.25):.0f} {base - h * (0.15 + t * 0.25):.0f}Z' for t in range(3))
    return [f'<rect x="{x - h * 0.05:.0f}" y="{base - h * 0.2:.0f}" width="{h * 0.1:.0f}" height="{h * 0.2:.0f}" '
            f'fill="#3B2A1A"/>', f'<path d="{tiers}" fill="{color}"/>']


def balloon(x, y, r, face, lip):
    return [f'<path d="M{x - r * 0.3:.0f} {y + r * 0.95:.0f}L{x - r * 0.18:.0f} {y + r * 1.45:.0f}M{x + r * 0.3:.0f} '
            f'{y + r * 0.95:.0f}L{x + r * 0.18:.0f} {y + r * 1.45:.0f}" stroke="#FFFFFF" stroke-width="3"/>',
            f'<ellipse cx="{x}" cy="{y}" rx="{r}" ry="{r * 1.1:.0f}" fill="{face}"/>',
            f'<ellipse cx="{x}" cy="{y}" rx="{r * 0.35:.0f}" ry="{r * 1.1:.0f}" fill="{lip}" opacity=".6"/>',
            f'<rect x="{x - r * 0.22:.0f}" y="{y + r * 1.42:.0f}" width="{r * 0.44:.0f}" height="{r * 0.3:.0f}" rx="4" '
            f'fill="#9C6B14"/>']


def mountain(x0, x1, peak_x, peak_y, base, color, snow=True):
    parts = [f'<path d="M{x0} {base}L{peak_x} {peak_y}L{x1} {base}Z" fill="{color}"/>']
    if snow:
        left = peak_x - (peak_x - x0) * 0.25
        right = peak_x + (x1 - peak_x) * 0.25
        cap_y = peak_y + (base - peak_y) * 0.25
        parts.append(f'<path d="M{left:.0f} {cap_y:.0f}L{peak_x} {peak_y}L{right:.0f} {cap_y:.0f}L{peak_x + 18} '
                     f'{cap_y - 18:.0f}L{peak_x - 10} {cap_y + 6:.0f}Z" fill="#FFFFFF"/>')
    return parts


# The pictures are lit as the blocks are: the block faces and lights, so that a won cell, which shows its piece of the
# picture, stands clear of the violet cells still to win, and a night is a deep blue with a bright moon, never black.
def scene(name, rng):
    night = "#1F63C9"
    if name == "lighthouse":
        return (sky("#8CC8FF", "#CBE6FF", "#FFF0A0") + glow(200, 470, 80, "#FFF3C4")
                + sea(500, "#3D9BFF", "#1F63C9", rng)
                + [f'<path d="M360 {SIDE}Q420 630 600 610Q740 605 {SIDE} 650V{SIDE}Z" fill="#3ECF7A"/>']
                + lighthouse(600, 560, 300) + boat(230, 610, 0.9))
    if name == "boats":
        parts = sky(night, "#3D9BFF", "#8CC8FF") + stars(rng, 40, 380) + moon(620, 160, 60)
        parts += sea(430, "#3D9BFF", "#1F63C9", rng)
        for i, (x, y, s) in enumerate(((170, 540, 0.9), (420, 620, 1.2), (650, 520, 0.8))):
            parts += boat(x, y, s, ("#FFF0A0", "#FFFFFF", "#FFC48F")[i], lantern=True)
        return parts
    if name == "cliffs":
        parts = sky("#8CC8FF", "#CBB0FF", "#FFC48F") + glow(620, 220, 70, "#FFF3C4")
        parts += sea(520, "#3D9BFF", "#1F63C9", rng)
        parts += [f'<path d="M0 {SIDE}V300Q90 280 150 330L260 420Q300 470 290 {SIDE}Z" fill="#6339C8"/>',
                  f'<path d="M0 330Q80 310 140 350L230 430L0 440Z" fill="#3ECF7A"/>',
                  f'<path d="M{SIDE} {SIDE}V460Q700 440 640 500L600 {SIDE}Z" fill="#9B6BFF"/>']
        return parts + [gull(x, y, s) for x, y, s in ((420, 200, 1.6), (520, 260, 1.1), (360, 300, 0.9), (600, 150, 1))]
    if name == "town":
        parts = sky("#9B6BFF", "#FF6FB5", "#FFC48F") + stars(rng, 25, 260) + sea(560, "#3D9BFF", "#1F63C9", rng)
        walls = ("#FF8F3D", "#FFD23F", "#FF6FB5", "#8CC8FF", "#3ECF7A", "#FFF0A0")
        x = 20
        for i, wall in enumerate(walls):
            w = rng.randrange(100, 130)
            parts += house(x, 560, w, rng.randrange(150, 260), wall, ("#B3232F", "#1F63C9", "#6339C8")[i % 3], True)
            parts.append(f'<rect x="{x + w * 0.2:.0f}" y="600" width="{w * 0.6:.0f}" height="12" rx="6" fill="#FFD23F" '
                         f'opacity=".45"/>')
            x += w + 12
        return parts + [f'<rect y="556" width="{SIDE}" height="16" fill="#1F63C9"/>']
    if name == "windmill":
        parts = sky("#8CC8FF", "#CBB0FF", "#FFC48F") + glow(150, 160, 60, "#FFF0A0")
        parts += [hill(520, 90, "#94F0B6", 1), hill(620, 70, "#3ECF7A", 0, 3)] + windmill(540, 600, 20)
        for _ in range(14):
            parts += flower(rng.randrange(30, 770), rng.randrange(660, 760), rng.choice((12, 14, 16)),
                            rng.choice(("#FF6FB5", "#FFD23F", "#FFFFFF", "#F5484F")))
        return parts
    if name == "sunflowers":
        parts = sky("#3D9BFF", "#8CC8FF", "#FFF0A0") + glow(600, 170, 80, "#FFD23F") + [hill(500, 60, "#3ECF7A", 1, 3)]
        for row, (y, r) in enumerate(((520, 14), (600, 20), (700, 28))):
            for i in range(10 - row * 2):
                parts += flower(40 + i * (760 / (10 - row * 2)) + rng.randrange(-10, 10), y, r, "#FFD23F")
        return parts
    if name == "cottage":
        parts = sky("#8CC8FF", "#FFC48F") + [hill(560, 50, "#3ECF7A", 0, 2)]
        parts += house(280, 600, 240, 180, "#FFF0A0", "#F5484F", False) + tree(140, 620, 70, "#1E9450")
        parts += tree(660, 610, 80, "#3ECF7A") + [f'<path d="M370 {SIDE}Q400 700 400 600H440Q430 700 470 {SIDE}Z" '
                                                 f'fill="#E9B44C"/>']
        return parts + [gull(x, y, 0.8).replace("#FFFFFF", INK) for x, y in ((200, 180), (260, 140), (560, 200))]
    if name == "balloons":
        parts = sky("#8CC8FF", "#FFC48F") + [hill(640, 80, "#1E9450", 1, 2), hill(700, 60, "#3ECF7A", 0, 3)]
        for x, y, r, (face, lip) in ((190, 260, 80, ("#F5484F", "#FFD23F")), (480, 180, 100, ("#3D9BFF", "#FFFFFF")),
                                     (660, 420, 60, ("#FFD23F", "#FF8F3D")), (330, 470, 50, ("#9B6BFF", "#FF6FB5"))):
            parts += balloon(x, y, r, face, lip)
        return parts
    if name == "lake":
        parts = sky(night, "#3D9BFF", "#8CC8FF") + stars(rng, 50, 300) + moon(160, 150, 50)
        parts += mountain(120, 800, 470, 200, 520, "#6339C8") + mountain(-100, 460, 200, 290, 520, "#9B6BFF")
        parts += sea(520, "#3D9BFF", "#1F63C9", rng)
        return parts + [f'<path d="M120 520L470 760L800 520Z" fill="#9B6BFF" opacity=".25"/>']
    if name == "pines":
        parts = sky(night, "#3D9BFF", "#FFC48F", "#FF8F3D") + stars(rng, 30, 260)
        parts += mountain(-50, 850, 400, 240, 560, "#9B6BFF")
        for layer, (base, h, color) in enumerate(((560, 200, "#1E9450"), (680, 260, "#3ECF7A"), (820, 320, "#1E9450"))):
            for i in range(7 - layer * 2):
                parts += pine(rng.randrange(0, 800), base, h + rng.randrange(-30, 30), color)
        return parts
    if name == "observatory":
        parts = sky(night, "#3D9BFF") + stars(rng, 90, 560)
        parts += [f'<circle cx="640" cy="170" r="40" fill="#FF8F3D"/>',
                  '<ellipse cx="640" cy="170" rx="75" ry="16" fill="none" stroke="#FFC48F" stroke-width="8"/>']
        parts += mountain(0, 800, 380, 430, SIDE, "#6339C8", False)
        return parts + [f'<path d="M300 470A80 80 0 0 1 460 470Z" fill="#FFFFFF"/>',
                        f'<rect x="290" y="466" width="180" height="70" fill="#CBB0FF"/>',
                        f'<path d="M368 470L392 394L410 400L392 470Z" fill="#171543"/>',
                        f'<rect x="300" y="486" width="40" height="30" rx="6" fill="#FFD23F"/>']
    if name == "aurora":
        parts = sky(night, "#1F63C9", "#3D9BFF") + stars(rng, 60, 500)
        for i, color in enumerate(("#3ECF7A", "#94F0B6", "#FF6FB5")):
            y = 200 + i * 70
            parts += [gradient(f"band{i}", (0, color), (1, color), y2=1),
                      f'<path d="M-20 {y}Q200 {y - 120} 400 {y}T820 {y - 40}V{y + 60}Q620 {y - 60} 400 {y + 80}T-20 '
                      f'{y + 70}Z" fill="{color}" opacity=".6"/>']
        return parts + mountain(-80, 520, 220, 420, SIDE, "#6339C8") + mountain(300, 900, 600, 380, SIDE, "#9B6BFF")
    raise ValueError(name)


def picture(name, rng):
    head = f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIDE}" height="{SIDE}" viewBox="0 0 {SIDE} {SIDE}">'
    return "\n  ".join([head, *scene(name, rng)]) + "\n</svg>\n"


def emblem(kind):
    if kind == "anchor":
        return ('<path d="M128 78V168M100 100H156M84 144Q90 186 128 188Q166 186 172 144" fill="none" stroke="#9C6B14" '
                'stroke-width="14" stroke-linecap="round"/>'
                '<circle cx="128" cy="72" r="13" fill="none" stroke="#9C6B14" stroke-width="10"/>')
    if kind == "flower":
        petals = "".join(f'<circle cx="{128 + 30 * math.cos(math.radians(a)):.1f}" '
                         f'cy="{132 + 30 * math.sin(math.radians(a)):.1f}" r="20" fill="#9C6B14"/>'
                         for a in range(0, 360, 60))
        return petals + '<circle cx="128" cy="132" r="18" fill="#FFF3C4"/>'
    return ('<path d="M64 180L112 96L136 134L152 112L192 180Z" fill="#9C6B14"/>'
            '<path d="M112 96L98 122L112 116L124 128Z" fill="#FFF3C4"/>')


def medal(journey, page):
    ribbon = ("#3D9BFF", "#3ECF7A", "#9B6BFF", "#F5484F")[page - 1]
    pips = "".join(f'<circle cx="{128 + (i - (page - 1) / 2) * 22:.0f}" cy="206" r="7" fill="#FFF3C4"/>'
                   for i in range(page))
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256">',
        f'<path d="M70 0H118L128 70L96 96Z" fill="{ribbon}"/><path d="M186 0H138L128 70L160 96Z" fill="{ribbon}"/>',
        gradient("gold", (0, "#FFF3C4"), (0.35, "#E9B44C"), (1, "#9C6B14")),
        '<circle cx="128" cy="144" r="100" fill="#9C6B14"/>',
        '<circle cx="128" cy="138" r="100" fill="url(#gold)"/>',
        '<circle cx="128" cy="138" r="78" fill="#E9B44C" stroke="#FFF3C4" stroke-width="6"/>',
        emblem(journey.emblem),
        pips,
        '<path d="M56 100Q64 62 100 48" fill="none" stroke="#FFFFFF" stroke-width="9" stroke-linecap="round" '
        'opacity=".7"/>',
        "</svg>",
    ]
    return "\n  ".join(parts) + "\n"


def write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)


def dump(record):
    """One level or page a line, so that a change shows as a change of that line."""
    text = json.dumps(record, separators=(",", ":"))
    text = re.sub(r'(\{"id":"[a-z-]+-\d\d","name")', "\n\\1", text)
    for opening in ('{"journeyImageName"', '"lobbyPaginationGridData"', '"journeyBannerColors"',
                    '"expectedAttempts"', '"invHandDdaConfig"', '"colourConfig":{"enabled":true,"coloursReturn',
                    '"x2Config":{"enabled":true,"maxMultiplier', *(f'"{key}"' for key in list(MECHANICS)[1:]),
                    '{"min_level"', '"inv_hand_dda_config"'):
        text = text.replace(opening, "\n" + opening)
    return text.strip() + "\n"


def draw_bundles(journey, main, rewards):
    rng = random.Random(SEED * 1000 + journey.id)
    for page, name in enumerate(journey.scenes, 1):
        # Each picture is an atlas of its own, so that its texture holds it alone.
        write(main / f"{journey.stem}_{page}" / f"{journey.stem}_{page}.svg", picture(name, rng))
        write(rewards / "Awards" / f"{journey.slug}-medal-{page}.svg", medal(journey, page))


def link(path, target):
    if path.is_symlink() or path.exists():
        path.unlink()
    path.parent.mkdir(parents=True, exist_ok=True)
    path.symlink_to(target)


def main():
    first = JOURNEYS[0]
    files = {journey: f"{journey.slug}-levels-1" for journey in JOURNEYS}
    newer = f"{first.slug}-levels-2"
    contents = {journey: levels_file(journey, "1") for journey in JOURNEYS}
    for journey in JOURNEYS:
        write(PUBLIC / "journeys" / f"{files[journey]}.json", dump(contents[journey]))
    # The newer file of the first journey eases its hard levels a little.
    eased = levels_file(first, "2", ease=0.95)
    write(PUBLIC / "journeys" / f"{newer}.json", dump(eased))
    write(DATA / "OfflineData/offline-journey-levels.json", dump(contents[first]))

    shipped = event(first, 1, f"{SHIPPED_HOST}/journeys/{files[first]}.json", contents[first])
    write(DATA / "OfflineData/activation_events.json", dump({"events": [shipped]}))
    served = [event(first, 2, f"{{server}}/journeys/{newer}.json", eased)]
    served += [event(journey, 1, f"{{server}}/journeys/{files[journey]}.json", contents[journey])
               for journey in JOURNEYS[1:]]
    write(PUBLIC / "configs/activation_events.json", dump({"events": served}))

    write(PUBLIC / "configs/mechanic_configs.json", json.dumps(mechanics_file(), indent=1) + "\n")
    write(PUBLIC / "configs/invisible_hand_config_journey.json", difficulty_text(JOURNEY_DIFFICULTY))
    write(PUBLIC / "invisible-hand/journey-finale.json", difficulty_text(FINALE_DIFFICULTY))

    texts = {}
    for journey in JOURNEYS:
        texts[f"Journey/{journey.slug}"] = journey.title
        texts[f"Journey/{journey.slug}/Subtitle"] = journey.subtitle
    write(ROOT / "text/en/journey.json", json.dumps(texts, indent=2) + "\n")

    # The first journey ships its bundles and the server serves the same; the others are only served.
    draw_bundles(first, SHIPPED_BUNDLES / f"{first.slug}-main-v3", SHIPPED_BUNDLES / f"{first.slug}-rewards-v3")
    shipped_folder = Path("../../assets/bundles/OfflineJourney")
    link(SERVER / "bundles" / f"{first.slug}-main", shipped_folder / f"{first.slug}-main-v3")
    link(SERVER / "bundles" / f"{first.slug}-awards", shipped_folder / f"{first.slug}-rewards-v3")
    # While the tutorial runs, the first journey's rewards are asked for under their download name.
    link(SERVER / "bundles" / f"{first.slug}-rewards-v3", shipped_folder / f"{first.slug}-rewards-v3")
    for journey in JOURNEYS[1:]:
        served = SERVER / "bundles"
        draw_bundles(journey, served / f"{journey.slug}-main", served / f"{journey.slug}-awards")


if __name__ == "__main__":
    main()
