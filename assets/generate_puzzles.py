#!/usr/bin/python3
"""Writes the picture puzzles: each picture's illustration and outline, the block colour of each of its cells, the
pieces cut from it, and the configuration that lists them with the chests and their rules. The same seed writes the
same files.

    generate_puzzles.py [SEED]

A picture is drawn on a square of 1000 units: a calm backdrop, and a subject in the blocks' colours. The subject alone
is drawn small to measure it: a cell belongs to the picture when the subject covers a fifth of it, and its block is
the colour that most of the subject's pixels there are nearest to. The outline ("puzzle-image") is the subject's own
shape within those cells, so a piece's edge follows the drawing and not the grid. Pieces are grown from seeds spread
over the cells; a cut is kept only when every piece is connected, has two cells or more, is not a plain rectangle and
has a shape no other piece of its picture has.

It writes the bundles of the stand-in server (puzzle-N, grandprize-N and the chests' gacha-RARITY, which link to the
saga chests' art), the configuration that the server names "iq_puzzle_config" and the game ships, the bank's default
layout and the table of block sprites that the game cuts pieces from. Needs python3, python3-numpy and rsvg-convert.
"""

import json
import random
import subprocess
import sys
import tempfile
import zlib
from collections import namedtuple
from pathlib import Path

import numpy as np

ROOT = Path(__file__).parent
DATA = ROOT / "data"
SERVER = ROOT.parent / "backend"
BUNDLES = SERVER / "bundles"
SEED = 2026
UNIT = 1000  # The side of every drawing.
REVEAL_SIDE = 1024  # Pixels of the finished picture.
CELL = 128  # Pixels of one cell of the outline, as of a block.
MEASURE = 24  # Pixels of one cell when the subject is measured.
COVERAGE = 0.15
PIECE_CELLS = 6  # The cells of a piece, on average.
FILL = 0.96  # Of the square's side, that the subject's larger side spans.

Paint = namedtuple("Paint", "code face light lip")
PAINTS = {
    "blue": Paint("aa", "#3D9BFF", "#8CC8FF", "#1F63C9"),
    "green": Paint("ab", "#3ECF7A", "#94F0B6", "#1E9450"),
    "violet": Paint("ac", "#9B6BFF", "#CBB0FF", "#6339C8"),
    "yellow": Paint("ad", "#FFD23F", "#FFF0A0", "#D19A12"),
    "orange": Paint("ae", "#FF8F3D", "#FFC48F", "#CC5C12"),
    "pink": Paint("af", "#FF6FB5", "#FFB4D9", "#C93A84"),
    "red": Paint("ag", "#F5484F", "#FF9A9A", "#B3232F"),
    "gold": Paint("ah", "#E9B44C", "#FFF3C4", "#9C6B14"),
}
INK = "#1B1848"

# Drawing. A paint name fills a shape lit from above; any other text is a flat colour.


def fill(paint):
    return f"url(#{paint})" if paint in PAINTS else paint


def attrs(paint, extra):
    return f'fill="{fill(paint)}"{" " + extra if extra else ""}'


def circle(cx, cy, r, paint, extra=""):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" {attrs(paint, extra)}/>'


def ellipse(cx, cy, rx, ry, paint, extra=""):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" {attrs(paint, extra)}/>'


def rect(x, y, w, h, paint, rx=0, extra=""):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" {attrs(paint, extra)}/>'


def poly(points, paint, extra=""):
    text = " ".join(f"{x},{y}" for x, y in points)
    return f'<polygon points="{text}" {attrs(paint, extra)}/>'


def path(d, paint, extra=""):
    return f'<path d="{d}" {attrs(paint, extra)}/>'


def shine(cx, cy, rx, ry, angle=-25):
    return ellipse(cx, cy, rx, ry, "#FFFFFF", f'opacity=".38" transform="rotate({angle} {cx} {cy})"')


def mirror(points):
    return [(UNIT - x, y) for x, y in points]


def lit_paints():
    stops = "".join(
        f'<linearGradient id="{name}" x2="0" y2="1"><stop offset="0" stop-color="{p.light}"/>'
        f'<stop offset=".35" stop-color="{p.face}"/><stop offset=".8" stop-color="{p.face}"/>'
        f'<stop offset="1" stop-color="{p.lip}"/></linearGradient>' for name, p in PAINTS.items())
    return f"<defs>{stops}</defs>"


def backdrop(top, bottom, sun=None, ground=None, extras=()):
    parts = [f'<linearGradient id="sky" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
             f'<stop offset="1" stop-color="{bottom}"/></linearGradient>', rect(0, 0, UNIT, UNIT, "url(#sky)")]
    if sun:
        x, y, r, colour = sun
        parts += [circle(x, y, r * 1.5, colour, 'opacity=".25"'), circle(x, y, r, colour, 'opacity=".8"')]
    parts += list(extras)
    if ground:
        parts.append(path(f"M0 {ground[0]} Q500 {ground[0] - 90} 1000 {ground[0]} V1000 H0Z", ground[1]))
    return parts


def cloud(x, y, s, colour="#FFFFFF"):
    return (f'<g opacity=".7">{ellipse(x, y, 90 * s, 34 * s, colour)}{circle(x - 30 * s, y - 24 * s, 36 * s, colour)}'
            f'{circle(x + 24 * s, y - 30 * s, 44 * s, colour)}</g>')


# The pictures: a backdrop and a subject each.


def apple():
    return backdrop("#CFEFFF", "#FFF3D6", sun=(820, 170, 80, "#FFF0A0"), ground=(900, "#BDE8C5")), [
        rect(478, 150, 44, 170, "gold", 18, 'transform="rotate(12 500 235)"'),
        ellipse(640, 225, 120, 56, "green", 'transform="rotate(-28 640 225)"'),
        path("M500 330 C330 230 130 330 150 560 C170 790 330 900 500 860 C670 900 830 790 850 560 "
             "C870 330 670 230 500 330Z", "red"),
        shine(330, 470, 70, 120, 20)]


def sailboat():
    return backdrop("#BFE6FF", "#FFE3C9", sun=(180, 200, 90, "#FFE08A"), extras=[cloud(760, 200, 1.1)]), [
        rect(486, 130, 28, 540, "gold", 10),
        poly([(526, 160), (526, 640), (850, 640)], "yellow"),
        poly([(474, 220), (474, 640), (190, 640)], "orange"),
        poly([(514, 130), (610, 160), (514, 190)], "pink"),
        poly([(120, 660), (880, 660), (760, 810), (240, 810)], "red"),
        path("M90 800 Q190 760 290 800 T490 800 T690 800 T910 800 V910 H90Z", "blue"),
        shine(600, 470, 40, 110, 30)]


def cottage():
    return backdrop("#FFE7C2", "#FFF6E8", sun=(160, 170, 80, "#FFD07A"), ground=(870, "#BDE8C5"),
                    extras=[cloud(780, 160, 0.9)]), [
        rect(620, 200, 90, 200, "orange", 10),
        rect(220, 460, 560, 400, "yellow", 16),
        poly([(150, 500), (500, 170), (850, 500)], "red"),
        rect(435, 640, 130, 220, "blue", 40),
        rect(275, 560, 120, 110, "blue", 18),
        rect(605, 560, 120, 110, "blue", 18),
        circle(500, 370, 55, "violet"),
        shine(330, 360, 40, 90, 45)]


def cat():
    ear = [(330, 300), (350, 110), (470, 220)]
    return backdrop("#E4D9FF", "#FFE9F3", ground=(900, "#CBB0FF")), [
        path("M700 800 C880 790 900 620 830 520 C800 480 760 500 780 540 C830 620 800 720 690 730Z", "orange"),
        ellipse(500, 660, 260, 230, "orange"),
        ellipse(500, 700, 140, 170, "yellow"),
        poly(ear, "orange"), poly(mirror(ear), "orange"),
        poly([(360, 270), (370, 170), (430, 235)], "pink"), poly(mirror([(360, 270), (370, 170), (430, 235)]), "pink"),
        circle(500, 380, 200, "orange"),
        ellipse(425, 370, 42, 54, "green"), ellipse(575, 370, 42, 54, "green"),
        ellipse(425, 375, 14, 34, INK), ellipse(575, 375, 14, 34, INK),
        poly([(470, 450), (530, 450), (500, 485)], "pink"),
        path("M380 240 L420 290 M500 190 L500 250 M620 240 L580 290", "none",
             'stroke="#CC5C12" stroke-width="22" stroke-linecap="round"'),
        shine(385, 255, 28, 50, 40)]


def fish():
    return backdrop("#BFEFFF", "#7FD0F0", extras=[circle(820, 220, 34, "#FFFFFF", 'opacity=".5"'),
                                                 circle(870, 150, 22, "#FFFFFF", 'opacity=".5"'),
                                                 path("M0 880 Q250 840 500 880 T1000 880 V1000 H0Z", "#F3D9A4")]), [
        poly([(700, 500), (910, 330), (880, 500), (910, 670)], "orange"),
        poly([(380, 330), (520, 200), (600, 340)], "violet"),
        poly([(420, 660), (520, 790), (580, 660)], "violet"),
        ellipse(450, 500, 330, 260, "blue"),
        path("M430 300 Q380 500 430 700 L500 700 Q450 500 500 300Z", "yellow"),
        path("M590 320 Q540 500 590 680 L650 660 Q600 500 650 340Z", "yellow"),
        circle(260, 450, 52, "#FFFFFF"), circle(250, 455, 26, INK),
        path("M150 540 Q190 580 240 560", "none", f'stroke="{INK}" stroke-width="14" stroke-linecap="round"'),
        shine(330, 370, 90, 36, -10)]


def owl():
    wing = "M260 420 C150 520 160 720 280 800 C300 680 300 540 260 420Z"
    return backdrop("#2E2A75", "#7A4A9A", sun=(820, 180, 90, "#FFF0A0"),
                    extras=[circle(x, y, r, "#FFFFFF", 'opacity=".8"')
                            for x, y, r in ((150, 160, 8), (300, 90, 6), (120, 420, 7), (880, 420, 7), (640, 80, 5))]), [
        path("M80 860 Q500 800 920 840", "none", 'stroke="#9C6B14" stroke-width="60" stroke-linecap="round"'),
        ellipse(840, 810, 80, 36, "green", 'transform="rotate(-15 840 810)"'),
        poly([(260, 260), (300, 90), (420, 210)], "violet"), poly(mirror([(260, 260), (300, 90), (420, 210)]), "violet"),
        path("M500 170 C740 170 800 380 790 560 C780 760 660 860 500 860 C340 860 220 760 210 560 C200 380 260 170 "
             "500 170Z", "violet"),
        path(wing, "blue"), path(wing, "blue", 'transform="translate(1000 0) scale(-1 1)"'),
        ellipse(500, 640, 190, 200, "pink"),
        *[path(f"M{x - 30} {y} Q{x} {y + 34} {x + 30} {y}", "none", 'stroke="#C93A84" stroke-width="14" '
               'stroke-linecap="round"') for x, y in ((440, 580), (560, 580), (500, 650), (440, 720), (560, 720))],
        circle(390, 390, 110, "yellow"), circle(610, 390, 110, "yellow"),
        circle(395, 395, 46, INK), circle(605, 395, 46, INK),
        circle(380, 378, 14, "#FFFFFF"), circle(590, 378, 14, "#FFFFFF"),
        poly([(460, 470), (540, 470), (500, 550)], "orange"),
        *[ellipse(x, 860, 34, 22, "orange") for x in (430, 570)],
        shine(330, 250, 40, 80, 40)]


def mushroom():
    return backdrop("#D6F5E3", "#FFF6D8", sun=(820, 180, 70, "#FFF0A0"), extras=[cloud(200, 180, 0.8)]), [
        path("M390 500 C370 650 360 760 330 850 H670 C640 760 630 650 610 500Z", "gold"),
        path("M110 560 C110 300 300 150 500 150 C700 150 890 300 890 560 C760 600 240 600 110 560Z", "red"),
        circle(330, 350, 62, "yellow"), circle(560, 260, 54, "yellow"), circle(700, 440, 58, "yellow"),
        circle(470, 460, 46, "yellow"),
        path("M120 900 Q180 780 240 900 Q300 790 360 900 H640 Q700 790 760 900 Q820 780 880 900 V940 H120Z", "green"),
        shine(250, 330, 40, 100, 35)]


def flower():
    petals = [circle(500 + 190 * c, 400 + 190 * s, 130, "pink")
              for c, s in ((1, 0), (0.5, 0.87), (-0.5, 0.87), (-1, 0), (-0.5, -0.87), (0.5, -0.87))]
    return backdrop("#FFE6F1", "#FFF7E0", ground=(910, "#BDE8C5"), extras=[cloud(800, 760, 0.8)]), [
        rect(470, 480, 60, 450, "green", 24),
        ellipse(340, 760, 140, 56, "green", 'transform="rotate(-30 340 760)"'),
        ellipse(660, 690, 140, 56, "green", 'transform="rotate(30 660 690)"'),
        *petals,
        circle(500, 400, 130, "yellow"),
        circle(460, 370, 18, "orange"), circle(540, 370, 18, "orange"), circle(500, 440, 18, "orange"),
        shine(330, 230, 40, 80, 40)]


def cupcake():
    return backdrop("#D9F2FF", "#FFE8F2", extras=[cloud(180, 160, 0.9), cloud(840, 220, 0.8)]), [
        poly([(170, 540), (830, 540), (720, 930), (280, 930)], "gold"),
        *[path(f"M{x} 560 L{x + (500 - x) * 0.17:.0f} 910", "none", 'stroke="#C4820C" stroke-width="16" '
               'stroke-linecap="round"') for x in (260, 380, 500, 620, 740)],
        path("M120 560 C90 420 230 380 290 400 C290 260 430 220 500 250 C570 220 710 260 710 400 C770 380 910 420 880 "
             "560 C760 620 240 620 120 560Z", "pink"),
        path("M300 400 C380 360 620 360 700 400", "none", 'stroke="#FFB4D9" stroke-width="26" stroke-linecap="round"'),
        *[rect(x, y, 44, 16, paint, 8, f'transform="rotate({angle} {x + 22} {y + 8})"')
          for x, y, paint, angle in ((260, 470, "yellow", 30), (420, 330, "blue", -20), (580, 470, "green", 15),
                                     (680, 430, "yellow", -35), (380, 500, "blue", 60), (520, 400, "violet", -50))],
        circle(500, 170, 90, "red"),
        path("M500 90 Q520 30 580 10", "none", 'stroke="#1E9450" stroke-width="16" stroke-linecap="round"'),
        shine(300, 450, 60, 30, -20)]


def bird():
    return backdrop("#CFEAFF", "#FFF0DA", sun=(150, 160, 70, "#FFE08A"), extras=[cloud(820, 160, 0.9)]), [
        path("M100 800 Q500 740 900 780", "none", 'stroke="#9C6B14" stroke-width="46" stroke-linecap="round"'),
        ellipse(720, 740, 70, 36, "green", 'transform="rotate(-20 720 740)"'),
        poly([(700, 520), (900, 430), (870, 560)], "violet"),
        ellipse(500, 530, 270, 230, "blue"),
        ellipse(470, 620, 170, 130, "yellow"),
        path("M420 430 C560 390 700 440 720 560 C620 560 520 520 420 430Z", "violet"),
        poly([(240, 440), (130, 490), (240, 530)], "orange"),
        circle(330, 440, 40, "#FFFFFF"), circle(320, 445, 20, INK),
        path("M430 750 L410 810 M530 750 L550 810", "none", 'stroke="#CC5C12" stroke-width="20" stroke-linecap="round"'),
        shine(420, 380, 70, 34, -15)]


def tree():
    return backdrop("#D8F0FF", "#FFF1D6", sun=(840, 160, 70, "#FFE08A"), ground=(900, "#BDE8C5")), [
        path("M450 900 L470 560 H530 L550 900Z", "gold"),
        path("M500 700 L380 600 M505 650 L640 560", "none", 'stroke="#C4820C" stroke-width="34" stroke-linecap="round"'),
        circle(330, 440, 170, "green"), circle(670, 440, 170, "green"), circle(500, 300, 210, "green"),
        circle(500, 520, 170, "green"),
        *[circle(x, y, 40, "red") for x, y in ((360, 340), (600, 260), (700, 470), (460, 520), (280, 520), (560, 420))],
        shine(420, 190, 80, 40, -20)]


def balloon():
    stripes = ["red", "yellow", "blue", "yellow", "red"]
    clip = '<clipPath id="envelope"><path d="M500 80 C760 80 880 280 840 460 C800 620 620 700 560 760 H440 ' \
           'C380 700 200 620 160 460 C120 280 240 80 500 80Z"/></clipPath>'
    bands = "".join(rect(140 + 144 * i, 60, 146, 720, paint) for i, paint in enumerate(stripes))
    return backdrop("#BEE3FF", "#FFE1C8", sun=(160, 820, 90, "#FFD07A"), extras=[cloud(820, 700, 1), cloud(160, 200, 0.8)]), [
        clip, f'<g clip-path="url(#envelope)">{bands}</g>',
        path("M440 760 L420 840 M560 760 L580 840 M500 760 V840", "none",
             'stroke="#9C6B14" stroke-width="12" stroke-linecap="round"'),
        rect(400, 830, 200, 120, "gold", 22),
        rect(390, 830, 220, 34, "orange", 14),
        shine(330, 280, 60, 130, 25)]


def lighthouse():
    bands = [("red", 330), ("yellow", 430), ("red", 530), ("yellow", 630), ("red", 730)]
    return backdrop("#BFE2FF", "#FFD9C2", sun=(820, 200, 90, "#FFE08A")), [
        path("M0 840 Q250 790 500 840 T1000 840 V1000 H0Z", "blue"),
        poly([(700, 250), (980, 160), (980, 340)], "yellow", 'opacity=".9"'),
        path("M120 940 C160 800 300 760 500 760 C700 760 840 800 880 940Z", "green"),
        *[poly([(400 - (y - 250) * 0.12, y), (600 + (y - 250) * 0.12, y), (600 + (y + 100 - 250) * 0.12, y + 100),
                (400 - (y + 100 - 250) * 0.12, y + 100)], paint) for paint, y in bands],
        rect(340, 300, 320, 40, "violet", 12),
        rect(400, 190, 200, 110, "yellow", 16),
        poly([(370, 200), (500, 90), (630, 200)], "red"),
        rect(460, 740, 80, 90, "blue", 30),
        shine(440, 470, 30, 160, 6)]


def castle():
    tower = lambda x: [rect(x - 70, 300, 140, 560, "violet", 10), poly([(x - 95, 310), (x, 110), (x + 95, 310)], "blue"),
                       rect(x - 28, 420, 56, 90, INK, 26), poly([(x, 110), (x + 70, 130), (x, 150)], "pink")]
    return backdrop("#FFE3F0", "#E4EEFF", sun=(500, 180, 80, "#FFF0A0"), ground=(900, "#BDE8C5"),
                    extras=[cloud(170, 170, 0.9), cloud(840, 140, 0.8)]), [
        rect(250, 480, 500, 380, "violet", 10),
        *[rect(250 + 100 * i, 430, 60, 70, "violet", 6) for i in range(5)],
        *tower(220), *tower(780),
        rect(430, 260, 140, 260, "violet", 8), poly([(410, 270), (500, 120), (590, 270)], "red"),
        path("M420 860 V700 A80 80 0 0 1 580 700 V860Z", "gold"),
        rect(470, 330, 60, 80, INK, 28),
        shine(180, 420, 18, 80, 0)]


def whale():
    return backdrop("#CDEFFF", "#8FD3F5", sun=(820, 170, 70, "#FFF0A0"), extras=[cloud(200, 150, 0.8)]), [
        path("M470 300 C430 220 440 160 470 120 M470 300 C500 220 540 170 600 150", "none",
             'stroke="#8CC8FF" stroke-width="34" stroke-linecap="round"'),
        path("M130 560 C130 380 330 300 520 320 C700 340 780 430 800 520 C840 470 900 400 940 420 C920 500 900 560 "
             "860 600 C900 650 930 700 920 760 C860 740 820 700 800 660 C760 760 620 820 440 820 C250 820 130 720 "
             "130 560Z", "blue"),
        path("M180 640 C260 760 480 800 640 740 C560 700 300 700 180 640Z", "yellow"),
        circle(330, 520, 30, INK),
        ellipse(480, 690, 90, 40, "violet", 'transform="rotate(20 480 690)"'),
        path("M60 880 Q190 830 320 880 T580 880 T840 880 T1000 880 V980 H60Z", "blue", 'opacity=".9"'),
        shine(380, 400, 110, 40, -12)]


Picture = namedtuple("Picture", "id title draw side rarity unlock")
PUZZLES = [
    Picture("apple", "Orchard Apple", apple, 6, "common", 0),
    Picture("sailboat", "Little Sailboat", sailboat, 7, "common", 0),
    Picture("cottage", "Sunny Cottage", cottage, 8, "rare", 0),
    Picture("cat", "Marmalade Cat", cat, 7, "common", 2),
    Picture("fish", "Reef Fish", fish, 8, "rare", 2),
    Picture("owl", "Night Owl", owl, 9, "legendary", 2),
    Picture("mushroom", "Spotted Mushroom", mushroom, 7, "common", 4),
    Picture("flower", "Garden Flower", flower, 8, "rare", 4),
    Picture("cupcake", "Cherry Cupcake", cupcake, 8, "rare", 4),
    Picture("bird", "Bluebird", bird, 8, "common", 7),
    Picture("tree", "Apple Tree", tree, 9, "rare", 7),
    Picture("balloon", "Hot-Air Balloon", balloon, 10, "legendary", 7),
]
GRAND_PRIZES = [
    Picture("lighthouse", "Harbour Lighthouse", lighthouse, 9, "grand_prize", 0),
    Picture("castle", "Cloud Castle", castle, 10, "grand_prize", 0),
    Picture("whale", "Gentle Whale", whale, 10, "grand_prize", 0),
]


def svg(side, parts, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{side}" height="{side}" viewBox="0 0 {UNIT} {UNIT}">\n'
            f"  {lit_paints()}{defs}\n  " + "\n  ".join(parts) + "\n</svg>\n")


# Measuring: a PNG from rsvg-convert is 8-bit RGBA, not interlaced.


def decode_png(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, chunks, width = 8, b"", 0
    while at < len(data):
        length = int.from_bytes(data[at:at + 4], "big")
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = int.from_bytes(body[:4], "big"), int.from_bytes(body[4:8], "big"), body[8], body[9]
            assert depth == 8 and colour == 6 and body[12] == 0
        elif kind == b"IDAT":
            chunks += body
        at += 12 + length
    raw = np.frombuffer(zlib.decompress(chunks), np.uint8).reshape(height, 1 + width * 4)
    out = np.zeros((height, width * 4), np.int32)
    for y in range(height):
        kind, line = raw[y, 0], raw[y, 1:].astype(np.int32)
        above = out[y - 1] if y else np.zeros_like(line)
        if kind in (0, 2):
            out[y] = (line + (above if kind == 2 else 0)) & 255
            continue
        row = np.zeros_like(line)
        for x in range(len(line)):
            left = row[x - 4] if x >= 4 else 0
            corner = above[x - 4] if x >= 4 else 0
            if kind == 1:
                guess = left
            elif kind == 3:
                guess = (left + above[x]) // 2
            else:
                p = left + above[x] - corner
                pa, pb, pc = abs(p - left), abs(p - above[x]), abs(p - corner)
                guess = left if pa <= pb and pa <= pc else above[x] if pb <= pc else corner
            row[x] = (line[x] + guess) & 255
        out[y] = row
    return out.reshape(height, width, 4)


def rasterise(text, side):
    with tempfile.TemporaryDirectory() as folder:
        source, target = Path(folder) / "in.svg", Path(folder) / "out.png"
        source.write_text(text)
        subprocess.run(["rsvg-convert", "--width", str(side), "--height", str(side), "-o", target, source], check=True)
        return decode_png(target.read_bytes())


def hex_rgb(colour):
    return [int(colour[i:i + 2], 16) for i in (1, 3, 5)]


SHADES = [(name, hex_rgb(colour)) for name, p in PAINTS.items() for colour in (p.face, p.light, p.lip)]


def measure(subject, side):
    """The subject's cover of each cell, and the block colour that most of its pixels there come nearest to."""
    pixels = rasterise(svg(side * MEASURE, subject), side * MEASURE)
    rgb, alpha = pixels[..., :3].reshape(-1, 3), pixels[..., 3].reshape(-1)
    shades = np.array([s for _, s in SHADES])
    nearest = np.argmin(((rgb[:, None, :] - shades[None]) ** 2).sum(-1), axis=1) // 3
    nearest = nearest.reshape(side * MEASURE, side * MEASURE)
    solid = (alpha > 128).reshape(side * MEASURE, side * MEASURE)
    cover, colours = {}, {}
    names = list(PAINTS)
    for row in range(side):
        for col in range(side):
            window = np.s_[row * MEASURE:(row + 1) * MEASURE, col * MEASURE:(col + 1) * MEASURE]
            cell = row * side + col
            cover[cell] = solid[window].mean()
            if cover[cell] > 0:
                counts = np.bincount(nearest[window][solid[window]], minlength=len(names))
                colours[cell] = names[int(np.argmax(counts))]
    return cover, colours


# Cutting.


def neighbours(cell, side):
    row, col = divmod(cell, side)
    if row > 0: yield cell - side
    if row < side - 1: yield cell + side
    if col > 0: yield cell - 1
    if col < side - 1: yield cell + 1


def largest_part(cells, side):
    left, parts = set(cells), []
    while left:
        part, todo = set(), [left.pop()]
        while todo:
            cell = todo.pop()
            part.add(cell)
            for other in neighbours(cell, side):
                if other in left:
                    left.remove(other)
                    todo.append(other)
        parts.append(part)
    return max(parts, key=len)


def shape_key(cells, side):
    """The same for pieces that are one another turned or flipped."""
    points = [divmod(c, side) for c in cells]
    keys = []
    for turn in range(8):
        moved = []
        for r, c in points:
            for _ in range(turn % 4):
                r, c = c, -r
            moved.append((r, -c) if turn >= 4 else (r, c))
        top, left = min(r for r, _ in moved), min(c for _, c in moved)
        keys.append(tuple(sorted((r - top, c - left) for r, c in moved)))
    return min(keys)


def is_rectangle(cells, side):
    rows, cols = {c // side for c in cells}, {c % side for c in cells}
    return len(cells) == (max(rows) - min(rows) + 1) * (max(cols) - min(cols) + 1)


def distances(start, cells, side):
    seen, todo = {start: 0}, [start]
    for cell in todo:
        for other in neighbours(cell, side):
            if other in cells and other not in seen:
                seen[other] = seen[cell] + 1
                todo.append(other)
    return seen


def cut(cells, side, count, rng):
    apart = {c: distances(c, cells, side) for c in cells}
    for _ in range(6000):
        seeds = [rng.choice(sorted(cells))]
        while len(seeds) < count:
            near = [min(apart[s][c] for s in seeds) for c in sorted(cells)]
            far = max(near)
            seeds.append(rng.choice([c for c, d in zip(sorted(cells), near) if d >= far - 1 and c not in seeds]))
        owner = {s: i for i, s in enumerate(seeds)}
        pieces = [[s] for s in seeds]
        # Pieces of a picture differ in size too, so that they can all differ in shape.
        wanted = [rng.uniform(0.6, 1.6) for _ in seeds]
        while len(owner) < len(cells):
            open_pieces = [i for i, p in enumerate(pieces)
                           if any(o in cells and o not in owner for c in p for o in neighbours(c, side))]
            grow = min(open_pieces, key=lambda i: (len(pieces[i]) / wanted[i], rng.random()))
            frontier = sorted({o for c in pieces[grow] for o in neighbours(c, side) if o in cells and o not in owner})
            cell = rng.choice(frontier)
            owner[cell] = grow
            pieces[grow].append(cell)
        sizes = [len(p) for p in pieces]
        keys = {shape_key(p, side) for p in pieces}
        if (min(sizes) >= 2 and max(sizes) <= 3 * min(sizes) and len(keys) == len(pieces)
                and not any(is_rectangle(p, side) for p in pieces)):
            return [sorted(p) for p in pieces]
    raise SystemExit(f"no cut of {len(cells)} cells into {count} pieces")


# Writing.


def fitted(subject):
    """The subject scaled about its middle to fill the square, less a margin."""
    alpha = rasterise(svg(200, subject), 200)[..., 3] > 0
    rows, cols = np.nonzero(alpha.any(1))[0], np.nonzero(alpha.any(0))[0]
    top, bottom, left, right = (v * UNIT / 200 for v in (rows[0], rows[-1] + 1, cols[0], cols[-1] + 1))
    scale = FILL * UNIT / max(bottom - top, right - left)
    x, y = (UNIT - scale * (left + right)) / 2, (UNIT - scale * (top + bottom)) / 2
    return [f'<g transform="translate({x:.1f} {y:.1f}) scale({scale:.4f})">' + "".join(subject) + "</g>"]


def write_picture(folder, picture, rng):
    background, subject = picture.draw()
    subject = fitted(subject)
    cover, colours = measure(subject, picture.side)
    cells = largest_part([c for c, share in cover.items() if share >= COVERAGE], picture.side)
    pieces = cut(cells, picture.side, min(max(round(len(cells) / PIECE_CELLS), 6), 16), rng)
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.iterdir():
        old.unlink()
    (folder / "puzzle-reveal-image.svg").write_text(svg(REVEAL_SIDE, background + subject))
    step = UNIT / picture.side
    kept = "".join(f'<rect x="{c % picture.side * step:g}" y="{c // picture.side * step:g}" width="{step:g}" '
                   f'height="{step:g}"/>' for c in sorted(cells))
    white = ('<filter id="white"><feColorMatrix values="0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 0 0 0 1 0"/></filter>'
             f'<clipPath id="cells">{kept}</clipPath>')
    outline = [f'<g clip-path="url(#cells)"><g filter="url(#white)">' + "".join(subject) + "</g></g>"]
    (folder / "puzzle-image.svg").write_text(svg(picture.side * CELL, outline, white))
    grid = [PAINTS[colours[c]].code if c in cells else "" for c in range(picture.side ** 2)]
    return grid, pieces


def puzzle_record(picture, index, bundle, grid, pieces):
    return {
        "id": picture.id, "name": picture.title, "description": "",
        "visualDataID": picture.rarity, "rarity": picture.rarity, "UnlockValue": picture.unlock,
        "completionRewardAmount": 0, "collectionSortOrder": index,
        "loweredProbabilityPieces": 2, "loweredProbabilityMultiplier": 0.5,
        "pieces": [{"id": f"{picture.id}-{n + 1}", "cells": cells} for n, cells in enumerate(pieces)],
        "titleLocalizationKey": f"Puzzles/Title/{picture.id}", "assetBundleId": bundle,
        "gridSize": {"rows": picture.side, "cols": picture.side}, "grid": grid,
    }


def curve(*points):
    return {"keys": [{"time": t, "value": v, "inTangent": 0, "outTangent": 0} for t, v in points]}


def schedule(period, entries):
    return {"maxScheduleIndex": period,
            "rewardSchedule": [{"gachaRarity": rarity, "scheduleIndex": at} for at, rarity in entries]}


def odds(common, rare, legendary):
    return [{"puzzleRarity": r, "probability": p}
            for r, p in (("common", common), ("rare", rare), ("legendary", legendary)) if p]


CHESTS = [  # rarity, pieces, odds, video pieces on offer
    ("wooden", 2, odds(0.8, 0.2, 0), 0),
    ("bronze", 3, odds(0.6, 0.35, 0.05), 0),
    ("silver", 4, odds(0.45, 0.4, 0.15), 1),
    ("gold", 5, odds(0.3, 0.45, 0.25), 2),
    ("platinum", 6, odds(0.15, 0.45, 0.4), 2),
]
# The bank's sockets: rows for each number of pieces.
BANK = {"cellSpacing": {"x": 24, "y": 24}, "gridConfigRanges": [
    {"minPiecesInc": 1, "maxPiecesInc": 5, "rows": 1, "cellSize": 180},
    {"minPiecesInc": 6, "maxPiecesInc": 10, "rows": 2, "cellSize": 170},
    {"minPiecesInc": 11, "maxPiecesInc": 18, "rows": 3, "cellSize": 140},
    {"minPiecesInc": 19, "maxPiecesInc": 32, "rows": 4, "cellSize": 110},
]}


def configuration(puzzles, grand_prizes):
    first = puzzles[0]
    return {
        "enabled": True,
        "puzzleConfigDataModel": {"lockedTextShowsRemainingChests": True, "maxIndicators": 6,
                                  "grandPrizePuzzles": grand_prizes, "puzzles": puzzles},
        "gachaConfigDataModel": {
            "chestsBeforeRvEnabled": 2,
            "gachaDataModels": [{
                "rarity": rarity, "assetBundleId": f"gacha-{rarity}", "rewardAmount": amount,
                "pieceProbabilities": chances,
                "rewardedVideoConfig": {"enabled": video > 0, "rewardedVideoAvailablePieces": video,
                                        "piecesToRewardPerVideoWatched": 1,
                                        "rewardedVideoPieceProbabilities": odds(0.3, 0.45, 0.25) if video else []},
            } for rarity, amount, chances, video in CHESTS],
            # A win of the first level brings a chest; then one every few levels, richer further on.
            "journeyGachaConfig": {
                "canObtainGacha": True, "returnToLobbyAfterGacha": False, "gachaProgressBarTextEnabled": True,
                "useJourneyLevelForGachaBarDisplay": False,
                "startingGachaRewardSchedule": schedule(10, [(1, "wooden"), (3, "bronze"), (6, "silver"), (10, "gold")]),
                "repeatingGachaRewardSchedule": schedule(12, [(3, "bronze"), (6, "silver"), (9, "gold"), (12, "platinum")]),
            },
            # The first stage is certain once two games have scored 400 in all; later chests ask for more.
            "classicGachaConfig": {
                "canObtainGacha": True, "returnToLobbyAfterGacha": False, "gachaProgressBarTextEnabled": True,
                "probabilities": [
                    {"maxChests": 1, "maxCumulativeScore": 400, "minimumScoreRequiredForGachaChance": 50,
                     "probability": curve((0, 0.3), (1, 1))},
                    {"maxChests": 3, "maxCumulativeScore": 1500, "minimumScoreRequiredForGachaChance": 100,
                     "probability": curve((0, 0.05), (1, 1))},
                    {"maxChests": 1000, "maxCumulativeScore": 3000, "minimumScoreRequiredForGachaChance": 200,
                     "probability": curve((0, 0.02), (0.5, 0.3), (1, 1))},
                ],
                "startingGachaSchedule": schedule(3, [(0, "wooden"), (1, "bronze"), (2, "silver"), (3, "bronze")]),
                "repeatingGachaSchedule": schedule(5, [(0, "bronze"), (1, "silver"), (2, "bronze"), (3, "gold"),
                                                       (4, "platinum")]),
            },
        },
        "puzzleGameConfig": {"dragOffset": {"x": 0, "y": 160}, "maxDragOffset": {"x": 0, "y": 1000},
                             "useMaxDragOffset": False, "minOverlapNormalizedPercentage": 0.5,
                             "puzzlePiecesBankConfig": BANK},
        # The first chest holds the whole first picture, so a new player finishes one at once.
        "ftueConfigDataModel": {
            "enabled": True, "ftueShowProgressBar": True, "showProgressBarAtJourneyLevel": 1,
            "ftueProgressBarShowsChest": True, "returnToLobbyAfterFtueGacha": True,
            "ftuePuzzleId": first["id"], "ftuePieceId": first["pieces"][0]["id"],
            "ftueFirstGachaForcedResults": {"gachaRarity": "wooden", "gachaSource": 0, "journeyLevelRewardedAt": 0,
                                            "piecesAwarded": [p["id"] for p in first["pieces"]],
                                            "rewardedVideoPieces": []},
            "puzzleFtueHandMovement": {
                "ftuePicksUpPiece": True, "ftueRepeatsUntilInput": False, "delayBetweenFtueRepeats": 1.0,
                "delayBeforeFade": 0.5, "ftueFadeTime": 0.25, "delayBeforeMovingToPiece": 0.2,
                "delayBeforePickingUp": 0.3, "delayAfterPickingUp": 0.2, "delayBeforeDropping": 0.2,
                "handMoveTime": 0.8, "handMoveEase": 3},  # InOutQuad, in the engine's numbering of eases.
        },
        "breadcrumbConfigDataModel": {
            "settingsBreadcrumb": True, "homeBreadcrumb": True, "newPieceBreadcrumb": True,
            "newPieceBreadcrumbClearOnCollectionClosed": True, "newPuzzleBreadcrumb": True,
            "newPuzzleBreadcrumbClearOnCollectionClosed": True, "allPuzzlePiecesBreadcrumb": True,
            "allPuzzlePiecesBreadcrumbRemainsUntilPuzzleCompleted": True},
    }


TEXTS = {
    "Puzzles/Button": "Puzzles",
    "Puzzles/Collection": "Collection",
    "Puzzles/GrandPrize": "Grand prize",
    "Puzzles/Rarity/common": "Common",
    "Puzzles/Rarity/rare": "Rare",
    "Puzzles/Rarity/legendary": "Legendary",
    "Puzzles/Rarity/grand_prize": "Grand prize",
    "Puzzles/Locked": "Opens after more chests",
    "Puzzles/Progress": "{COUNT}/{TOTAL}",
    "Puzzles/PieceCount": "x{COUNT}",
    "Puzzles/PiecesAdded": "+{COUNT}",
    "Puzzles/TitleFallback": "Puzzle Title",
    "Puzzles/Reset": "Reset",
    "Puzzles/Complete": "Picture complete!",
    "Puzzles/TapToContinue": "Tap to continue",
    "Puzzles/NextChest": "Next chest",
    "Puzzles/NewPieces": "New pieces!",
    "Puzzles/VideoPiece": "Watch a video for another piece",
    "Puzzles/Ftue/Collection": "Your pieces wait in the collection",
    "Puzzles/Ftue/OpenPuzzle": "Tap the picture to start it",
    "Puzzles/Ftue/PlacePiece": "Drag each piece to its place",
    "Puzzles/Ftue/ExitCollection": "Play on to win more chests",
}


# How each rarity looks and sounds: of a puzzle, with its icon and landing cue, and of a chest, in the colours of its
# wood, with its god ray as high above the chest's middle as the chest-open pop-up shows it.
CHEST_WOOD = {"wooden": ("#E0A766", "#B97A3E", "#7A4620"), "bronze": ("#D9935A", "#A8642F", "#6B3A17"),
              "silver": ("#8CB4FF", "#3D6FD9", "#22408F"), "gold": ("#F57A8A", "#C93A52", "#7F1D33"),
              "platinum": ("#A98BFF", "#6339C8", "#35207A")}


def visual_databases():
    puzzles = [{"VisualID": rarity, "baseColor": PAINTS[paint].face, "highlightColor": PAINTS[paint].light,
                "shadowColor": PAINTS[paint].lip, "raritySprite": f"puzzles/rarity_{rarity}",
                "puzzlePieceLandedSfx": f"piece-land-{rarity.replace('_', '-')}"}
               for rarity, paint in RARITY_PAINTS.items()]
    chests = [{"VisualID": rarity, "highlightColor": light, "baseColor": face, "shadowColor": dark,
               "chestEdgeOffsetFromBase": 180} for rarity, (light, face, dark) in CHEST_WOOD.items()]
    for name, key, entries in (("IQPuzzleRarityVisualDatabase", "iq-puzzle-puzzle-rarity", puzzles),
                               ("IQPuzzleGachaRarityVisualDatabase", "iq-puzzle-gacha-rarity", chests)):
        (DATA / f"{name}.json").write_text(json.dumps({"visualDatabaseID": key, "visualDataModels": entries},
                                                      indent=2) + "\n")


def link(target, name):
    if name.is_symlink() or name.exists():
        name.unlink()
    name.symlink_to(target)


# The feature's own art, into the shipped atlas as puzzles/NAME.

ART = ROOT / "art/puzzles"
PIECE = ("M22 34 H46 C40 22 45 10 60 10 C75 10 80 22 74 34 H98 V58 C110 52 122 57 122 70 C122 83 110 88 98 82 "
         "V110 H22Z")
RARITY_PAINTS = {"common": "green", "rare": "blue", "legendary": "violet", "grand_prize": "gold"}


def art_svg(name, width, height, parts, border=None):
    extra = f' data-border="{border}"' if border else ""
    ART.mkdir(parents=True, exist_ok=True)
    (ART / f"{name}.svg").write_text(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}"{extra}>'
                                      f"\n  {lit_paints()}\n  " + "\n  ".join(parts) + "\n</svg>\n")


def sparkle_at(x, y, r, colour="#FFFFFF"):
    return path(f"M{x} {y - r} Q{x} {y} {x + r} {y} Q{x} {y} {x} {y + r} Q{x} {y} {x - r} {y} Q{x} {y} {x} {y - r}Z",
                colour)


def draw_art():
    for rarity, paint in RARITY_PAINTS.items():
        lip = PAINTS[paint].lip
        parts = [path(PIECE, lip, 'transform="translate(0 6)"'), path(PIECE, paint),
                 path("M32 52 V44 H52", "none", 'stroke="#FFFFFF" stroke-width="7" stroke-linecap="round" opacity=".8"')]
        if rarity == "legendary":
            parts += [sparkle_at(106, 26, 14), sparkle_at(30, 100, 9)]
        if rarity == "grand_prize":
            parts.append(path("M34 96 L38 62 L52 76 L60 56 L68 76 L82 62 L86 96Z", "yellow",
                              f'stroke="{PAINTS["gold"].lip}" stroke-width="5" stroke-linejoin="round"'))
        art_svg(f"rarity_{rarity}", 128, 128, parts)
    # The lobby's button: a picture with its last piece on the way.
    art_svg("icon", 160, 160, [
        rect(14, 22, 118, 118, "#1F63C9", 22), rect(14, 16, 118, 118, "#FFF6E8", 22),
        rect(24, 26, 98, 98, "#8CC8FF", 14), path("M24 96 Q70 70 122 92 V110 Q122 124 108 124 H38 Q24 124 24 110Z", "green"),
        circle(96, 54, 14, "#FFD23F"),
        '<g transform="translate(78 70) scale(.62) rotate(12 60 60)">' + path(PIECE, "#C93A84", 'transform="translate(0 6)"')
        + path(PIECE, "pink") + "</g>"])
    # The cards' frames are tinted by their rarity's colour, so they are drawn in greys: white gives the colour itself.
    art_svg("card", 160, 160, [
        rect(0, 0, 160, 160, "#FFFFFF", 40), rect(4, 4, 152, 152, "#C4C4C4", 36), rect(10, 10, 140, 140, "#2A2A3A", 30)],
        "56 56 56 56")
    art_svg("card_grand_prize", 160, 160, [
        rect(0, 0, 160, 160, "#FFFFFF", 40), rect(6, 6, 148, 148, "#B4B4B4", 34), rect(12, 12, 136, 136, "#2A2A3A", 28)],
        "56 56 56 56")
    # A socket of the bank: empty, and locked with its padlock.
    art_svg("socket", 160, 160, [rect(0, 4, 160, 156, "#2E2A75", 34), rect(0, 0, 160, 152, "#232059", 34),
                                 rect(8, 8, 144, 136, "#1B1848", 28, 'opacity=".6"')], "50 50 50 50")
    lock = [rect(46, 70, 68, 56, "gold", 14),
            path("M58 72 V56 Q58 34 80 34 Q102 34 102 56 V72", "none",
                 'stroke="#B7B1F0" stroke-width="11" stroke-linecap="round"'),
            circle(80, 94, 9, INK), rect(76, 96, 8, 16, INK, 4)]
    art_svg("socket_locked", 160, 160, [rect(0, 4, 160, 156, "#2E2A75", 34), rect(0, 0, 160, 152, "#232059", 34)] + lock)
    art_svg("lock", 160, 160, [circle(80, 84, 70, "#171543", 'opacity=".75"')] + lock)
    # The puzzle window behind the picture: a tile of faint cells, coloured twice over by the window.
    art_svg("window_pattern", 128, 128, [rect(0, 0, 128, 128, "#000000", 0, 'opacity="0"'),
                                         rect(6, 6, 116, 116, "#FFFFFF", 22, 'opacity=".55"'),
                                         rect(20, 20, 88, 88, "#FFFFFF", 14, 'opacity=".25"')])
    art_svg("reveal_glow", 512, 512, [
        '<radialGradient id="glow"><stop offset="0" stop-color="#FFFFFF"/><stop offset=".35" stop-color="#FFF0A0" '
        'stop-opacity=".85"/><stop offset=".7" stop-color="#FFD23F" stop-opacity=".3"/><stop offset="1" '
        'stop-color="#FFD23F" stop-opacity="0"/></radialGradient>', circle(256, 256, 256, "url(#glow)")])
    # A finished picture's rosette.
    points = " ".join(f"{64 + (58 if i % 2 == 0 else 48) * np.cos(np.pi * i / 12):.1f},"
                      f"{64 + (58 if i % 2 == 0 else 48) * np.sin(np.pi * i / 12):.1f}" for i in range(24))
    art_svg("badge", 128, 128, [
        f'<polygon points="{points}" fill="{PAINTS["gold"].lip}" transform="translate(0 4)"/>',
        f'<polygon points="{points}" fill="url(#gold)"/>', circle(64, 64, 38, "yellow"),
        path("M46 66 L58 78 L82 52", "none", 'stroke="#FFFFFF" stroke-width="12" stroke-linecap="round" '
             'stroke-linejoin="round"')])


def main():
    rng = random.Random(int(sys.argv[1]) if len(sys.argv) > 1 else SEED)
    draw_art()
    visual_databases()
    titles, puzzles, grand_prizes = {}, [], []
    for group, folder, out in ((PUZZLES, "puzzle", puzzles), (GRAND_PRIZES, "grandprize", grand_prizes)):
        for index, picture in enumerate(group):
            bundle = f"{folder}-{index + 1}"
            grid, pieces = write_picture(BUNDLES / bundle, picture, rng)
            out.append(puzzle_record(picture, index, bundle, grid, pieces))
            titles[f"Puzzles/Title/{picture.id}"] = picture.title
            print(f"{bundle:13} {picture.id:11} {picture.side}x{picture.side} {sum(c != '' for c in grid):3} cells "
                  f"{len(pieces):2} pieces")
    # Completing a puzzle gives pieces of the current grand prize: over all puzzles, just enough for all of them.
    prizes = sum(len(p["pieces"]) for p in grand_prizes)
    for index, puzzle in enumerate(puzzles):
        puzzle["completionRewardAmount"] = prizes * (index + 1) // len(puzzles) - prizes * index // len(puzzles)
    for rarity, *_ in CHESTS:
        folder = BUNDLES / f"gacha-{rarity}"
        folder.mkdir(exist_ok=True)
        for part, art in (("base", "base"), ("base-back", "back"), ("lid-open", "lid_open"), ("lid-closed", "lid_closed")):
            link(f"../../../assets/art/chests/{rarity}_{art}.svg", folder / f"chest-{part}-image.svg")

    shipped = DATA / "OfflineData/IQPuzzle.json"
    shipped.write_text(json.dumps(configuration(puzzles, grand_prizes), indent=1) + "\n")
    link("../../../../assets/data/OfflineData/IQPuzzle.json", SERVER / "content/public/configs/iq_puzzle_config.json")
    bank = DATA / "JsonData/Puzzles/DefaultPuzzlePiecesBankConfig.json"
    bank.parent.mkdir(parents=True, exist_ok=True)
    bank.write_text(json.dumps(BANK, indent=1) + "\n")
    # Block sprites by block value: the empty cell, then the eight colours in the order of their codes.
    lut = {"sprites": ["blocks/empty"] + [f"blocks/{'indigo' if n == 'pink' else n}" for n in PAINTS]}
    (DATA / "Data/ShapeImagesLut.json").write_text(json.dumps(lut, indent=1) + "\n")
    (ROOT / "text/en/puzzles.json").write_text(json.dumps(TEXTS | titles, indent=2, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
