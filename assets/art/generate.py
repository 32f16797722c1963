#!/usr/bin/python3
"""Draws the sprites that come in families: blocks, buttons, ribbons, digits, the logo and the power-ups.

With names of families as arguments, it draws only those.

The output is committed, so only somebody who changes this script needs python3-fonttools. Every other SVG in this
folder is edited by hand.
"""

from collections import namedtuple
from pathlib import Path

from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.ttLib import TTFont

ART = Path(__file__).parent
FONT = TTFont("/usr/share/fonts/opentype/mplus/Mplus2-Black.otf")
INK = "#1B1848"

Paint = namedtuple("Paint", "face light lip")
COLORS = {
    "blue": Paint("#3D9BFF", "#8CC8FF", "#1F63C9"),
    "green": Paint("#3ECF7A", "#94F0B6", "#1E9450"),
    "violet": Paint("#9B6BFF", "#CBB0FF", "#6339C8"),
    "yellow": Paint("#FFD23F", "#FFF0A0", "#D19A12"),
    "orange": Paint("#FF8F3D", "#FFC48F", "#CC5C12"),
    "indigo": Paint("#FF6FB5", "#FFB4D9", "#C93A84"),
    "red": Paint("#F5484F", "#FF9A9A", "#B3232F"),
    "gold": Paint("#E9B44C", "#FFF3C4", "#9C6B14"),
}
GREY = Paint("#77759E", "#A9A7C9", "#4B4972")
WHITE = Paint("#EDEBFA", "#FFFFFF", "#B4B0D6")
PEARL = Paint("#FFF8E4", "#FFFFFF", "#E8CFA0")
SLATE = Paint("#4A44A3", "#7770D2", "#2E2A75")
AMBER = Paint("#FFBE2E", "#FFE98A", "#C4820C")


def mix(a, b, t):
    channels = (round(int(a[i:i + 2], 16) * (1 - t) + int(b[i:i + 2], 16) * t) for i in (1, 3, 5))
    return "#" + "".join(f"{channel:02X}" for channel in channels)


def gradient(name, *stops, x2=0):
    inner = "".join(f'<stop offset="{offset}" stop-color="{color}"/>' for offset, color in stops)
    return f'<linearGradient id="{name}" x2="{x2}" y2="1">{inner}</linearGradient>'


def rect(x, y, width, height, radius, fill, extra=""):
    return f'<rect x="{x}" y="{y}" width="{width}" height="{height}" rx="{radius}" fill="{fill}" {extra}'.strip() + "/>"


def glint(path, width, opacity=0.85):
    return (f'<path d="{path}" fill="none" stroke="#FFF" stroke-width="{width}" stroke-linecap="round" '
            f'opacity="{opacity}"/>')


def save(name, width, height, parts, border=None):
    path = ART / f"{name}.svg"
    path.parent.mkdir(exist_ok=True)
    slices = f' data-border="{border}"' if border else ""
    head = f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}"{slices}>'
    path.write_text("\n  ".join([head, *parts]) + "\n</svg>\n")


def glyph(char, x, y, size, fill, outline, weight, drop):
    """A character as an outlined shape with a lip, centred on x and y."""
    glyphs = FONT.getGlyphSet()
    shape = glyphs[FONT.getBestCmap()[ord(char)]]
    pen, bounds = SVGPathPen(glyphs, lambda value: str(round(value))), BoundsPen(glyphs)
    shape.draw(pen)
    shape.draw(bounds)
    left, bottom, right, top = bounds.bounds
    if char == "Q":  # Its tail hangs below the line that the other letters stand on.
        bottom = -60
    scale = size / FONT["head"].unitsPerEm
    name = f"glyph{ord(char)}"

    def use(down, paint):
        origin = f"{x - (left + right) / 2 * scale:.1f} {y + down + (bottom + top) / 2 * scale:.1f}"
        return f'<use href="#{name}" transform="translate({origin}) scale({scale:g} -{scale:g})" {paint}/>'

    edge = f'fill="{outline}" stroke="{outline}" stroke-width="{2 * weight / scale:.0f}" stroke-linejoin="round"'
    return [f'<defs><path id="{name}" d="{pen.getCommands()}"/></defs>', use(drop, edge), use(0, edge),
            use(0, f'fill="{fill}"')]


def block(paint, cushion=True):
    face, light, lip = paint
    parts = [
        gradient("lip", (0.8, lip), (1, mix(lip, INK, 0.2))),
        gradient("face", (0, light), (0.3, face), (0.75, face), (1, mix(face, lip, 0.3))),
        rect(3, 6, 122, 119, 24, "url(#lip)"),
        rect(3, 3, 122, 112, 24, "url(#face)"),
    ]
    if cushion:
        parts += [
            gradient("cushion", (0, mix(face, light, 0.5)), (0.6, mix(face, light, 0.1)), (1, face)),
            rect(24, 27, 80, 73, 17, lip, 'opacity=".38"'),
            rect(25, 23, 78, 72, 16, mix(face, light, 0.85)),
            rect(25, 25.5, 78, 69.5, 16, "url(#cushion)"),
        ]
    return parts + [glint("M13 38V31Q13 13 31 13H42", 6.5)]


def sparkle(x, y, r, fill):
    return (f'<path d="M{x} {y - r}Q{x + r / 6:.1f} {y - r / 6:.1f} {x + r} {y}Q{x + r / 6:.1f} {y + r / 6:.1f} '
            f'{x} {y + r}Q{x - r / 6:.1f} {y + r / 6:.1f} {x - r} {y}Q{x - r / 6:.1f} {y - r / 6:.1f} {x} {y - r}Z" '
            f'fill="{fill}"/>')


def blocks():
    for name, paint in {**COLORS, "grey": GREY, "white": WHITE}.items():
        parts = block(paint)
        if name == "gold":  # A polished band tells it from yellow.
            parts += ['<path d="M62 26H84L34 94Q26 91 25 80V77ZM90 27L97 31L50 95H40Z" fill="#FFF8DC" opacity=".6"/>',
                      sparkle(92, 82, 15, "#FFF")]
        save(f"blocks/{name}", 128, 128, parts)
    save("blocks/special", 128, 128, block(SLATE))
    save("blocks/clear_preview", 128, 128, block(PEARL))
    save("blocks/x2", 128, 128, glyph("x", 41, 67, 62, "#FFF", INK, 6, 4) + glyph("2", 82, 58, 76, "#FFF", INK, 6, 4))


def buttons():
    paints = {name: COLORS[name] for name in ("green", "blue", "violet", "red")} | {"gold": AMBER, "disabled": GREY}
    for name, (face, light, lip) in paints.items():
        save(f"ui/button_{name}", 176, 176, [
            gradient("face", (0, light), (0.36, face), (0.7, face), (1, mix(face, lip, 0.25))),
            gradient("rim", (0, mix(light, "#FFFFFF", 0.55)), (0.35, face), (1, mix(face, light, 0.3))),
            rect(2, 24, 172, 151, 54, "#0E0C2E", 'opacity=".35"'),
            rect(1, 12, 174, 154, 54, lip),
            rect(1, 1, 174, 151, 54, "url(#rim)"),
            rect(4, 4.5, 168, 144.5, 51, "url(#face)"),
            glint("M18 50Q21 21 52 17", 8, 0.75),
        ], "62 74 62 58")
    for name, (face, light, lip) in {"round": SLATE, "round_red": COLORS["red"]}.items():
        save(f"ui/button_{name}", 112, 112, [
            gradient("face", (0, mix(face, light, 0.8)), (0.5, face), (1, mix(face, lip, 0.2))),
            gradient("rim", (0, mix(light, "#FFFFFF", 0.3)), (0.6, face)),
            '<circle cx="56" cy="62" r="50" fill="#0E0C2E" opacity=".3"/>',
            f'<circle cx="56" cy="58" r="50" fill="{lip}"/>',
            '<circle cx="56" cy="51" r="50" fill="url(#rim)"/>',
            '<circle cx="56" cy="51.5" r="47" fill="url(#face)"/>',
        ])


def ribbons():
    paints = {name: COLORS[name] for name in ("green", "blue", "violet", "red")} | {"gold": AMBER}
    for name, (face, light, lip) in paints.items():
        tail = mix(face, lip, 0.65)
        save(f"ui/ribbon_{name}", 280, 160, [
            gradient("face", (0, light), (0.3, face), (1, mix(face, lip, 0.2))),
            f'<g id="tail"><path d="M8 44H96V152H8L36 98Z" fill="{tail}" stroke="{tail}" stroke-width="12" '
            f'stroke-linejoin="round"/><path d="M58 124H102V158Z" fill="{mix(lip, INK, 0.45)}"/></g>',
            '<use href="#tail" transform="translate(280) scale(-1 1)"/>',
            rect(54, 10, 172, 124, 20, lip),
            rect(54, 2, 172, 123, 20, "url(#face)"),
            glint("M66 38V32Q66 14 84 14H98", 6, 0.75),
        ], "110 0 110 0")


def digits():
    # A glyph's own y points up, so its gradient runs from the bottom.
    fill = gradient("gold", (0, "#FF9A2E"), (0.5, "#FFD23F"), (1, "#FFF6BE"))
    for name, char in {**{digit: digit for digit in "0123456789"}, "plus": "+", "times": "×"}.items():
        save(f"digits/{name}", 104, 136, [fill, *glyph(char, 52, 64, 136, "url(#gold)", INK, 8, 7)])


def brand():
    colors = ("red", "orange", "yellow", "green", "blue", "violet", "indigo", "red")
    for index, (letter, color) in enumerate(zip("QUENDRIX", colors)):
        paint = COLORS[color]
        save(f"brand/letter_{index}", 128, 128,
             block(paint, cushion=False) + glyph(letter, 65, 60, 88, "#FFF", paint.lip, 3.5, 4))

    parts = [gradient("sky", (0, "#1B1848"), (0.5, "#33307F"), (1, "#7A4A9A")), rect(4, 4, 248, 248, 56, "url(#sky)")]
    # A Q of blocks: a ring of eight and a tail.
    cells = {(0, 0): "red", (1, 0): "orange", (2, 0): "yellow", (0, 1): "indigo", (2, 1): "green",
             (0, 2): "violet", (1, 2): "blue", (2, 2): "blue", (2.55, 2.55): "yellow"}
    for color in dict.fromkeys(cells.values()):
        shapes = "".join(block(COLORS[color])).replace('id="', f'id="{color}-').replace("url(#", f"url(#{color}-")
        parts.append(f'<defs><g id="{color}">{shapes}</g></defs>')
    for (column, row), color in cells.items():
        parts.append(f'<use href="#{color}" transform="translate({30 + column * 56:g} {30 + row * 56:g}) scale(.445)"/>')
    save("brand/icon", 256, 256, parts + [sparkle(114, 114, 20, "#FFF3C4")])


def mini(paint, x, y, size, name):
    """A small block, for the power-ups' icons."""
    shapes = "".join(block(paint, cushion=False)).replace('id="', f'id="{name}-').replace("url(#", f"url(#{name}-")
    return f'<g transform="translate({x:g} {y:g}) scale({size / 128:g})">{shapes}</g>'


def arrow(path, head, color):
    """A thick curved arrow with an outline, its head a filled triangle."""
    return (f'<path d="{path}" fill="none" stroke="{INK}" stroke-width="19" stroke-linecap="round"/>'
            f'<path d="{head}" fill="{INK}" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>'
            f'<path d="{path}" fill="none" stroke="{color}" stroke-width="10" stroke-linecap="round"/>'
            f'<path d="{head}" fill="{color}"/>')


def powerups():
    # Shuffle: four blocks trading places, with arrows around them.
    save("powerups/shuffle", 128, 128, [
        mini(COLORS["blue"], 26, 26, 36, "a"), mini(COLORS["yellow"], 66, 26, 36, "b"),
        mini(COLORS["red"], 26, 66, 36, "c"), mini(COLORS["green"], 66, 66, 36, "d"),
        arrow("M22 40Q24 14 54 12", "M50 2L64 12L50 22Z", "#FFF"),
        arrow("M106 88Q104 114 74 116", "M78 106L64 116L78 126Z", "#FFF"),
    ])
    # Magnet: an anvil over a column of blocks that falls, with a lit trail.
    anvil = ("M18 22H96Q112 22 114 36H90Q84 48 72 52V64H88V76H30V64H46V52Q30 46 26 34H18Z")
    save("powerups/magnet", 128, 128, [
        gradient("steel", (0, "#CFCDEB"), (0.5, "#8F8CBE"), (1, "#5B578F")),
        '<path d="M58 84V122" stroke="#FFD23F" stroke-width="12" stroke-linecap="round" opacity=".55"/>',
        mini(COLORS["orange"], 44, 84, 30, "e"),
        f'<path d="{anvil}" fill="{INK}" stroke="{INK}" stroke-width="10" stroke-linejoin="round" '
        'transform="translate(0 4)"/>',
        f'<path d="{anvil}" fill="url(#steel)" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>',
        glint("M28 28H80", 5, 0.8),
    ])
    # Bank tornado: a spinning top with blocks whirling around it.
    save("powerups/tornado", 128, 128, [
        gradient("top", (0, "#CBB0FF"), (0.5, "#9B6BFF"), (1, "#6339C8")),
        arrow("M18 56Q64 34 110 56", "M104 44L116 58L100 66Z", "#8CC8FF"),
        f'<path d="M64 118L30 66Q46 44 64 44Q82 44 98 66Z" fill="{INK}" transform="translate(0 4)"/>',
        f'<path d="M64 118L30 66Q46 44 64 44Q82 44 98 66Z" fill="url(#top)" stroke="{INK}" stroke-width="4" '
        'stroke-linejoin="round"/>',
        f'<path d="M58 44V30H70V44" fill="#D19A12" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>',
        glint("M42 66Q52 54 64 52", 5, 0.8),
        mini(COLORS["green"], 4, 74, 28, "f"), mini(COLORS["red"], 96, 80, 28, "g"),
        mini(COLORS["yellow"], 82, 14, 24, "h"),
    ])
    # The button: a slate tile with a lip, and its pressed look comes from sinking.
    face, light, lip = SLATE
    save("powerups/button", 176, 176, [
        gradient("face", (0, light), (0.35, face), (1, mix(face, lip, 0.3))),
        rect(2, 24, 172, 151, 44, "#0E0C2E", 'opacity=".35"'),
        rect(1, 12, 174, 154, 44, lip),
        rect(1, 1, 174, 151, 44, "url(#face)"),
        rect(14, 14, 148, 124, 34, "#232059", 'opacity=".55"'),
        glint("M16 46Q18 18 46 15", 7, 0.6),
    ])
    # The padlock over a locked button, with room below for the level.
    save("powerups/padlock", 96, 96, [
        gradient("gold", (0, "#FFF0A0"), (0.5, "#FFD23F"), (1, "#D19A12")),
        f'<path d="M30 44V30C30 6 66 6 66 30V44" fill="none" stroke="{INK}" stroke-width="17" '
        'stroke-linecap="round"/>',
        '<path d="M30 44V30C30 6 66 6 66 30V44" fill="none" stroke="#E8E6F8" stroke-width="9" '
        'stroke-linecap="round"/>',
        rect(12, 38, 72, 54, 14, INK),
        rect(16, 42, 64, 46, 11, "url(#gold)"),
        f'<circle cx="48" cy="60" r="7" fill="{INK}"/><path d="M48 62V74" stroke="{INK}" stroke-width="7" '
        'stroke-linecap="round"/>',
    ])
    # The count: a green pill that stretches with its digits.
    face, light, lip = COLORS["green"]
    save("powerups/badge_count", 64, 60, [
        gradient("face", (0, light), (0.45, face), (1, lip)),
        rect(1, 1, 62, 58, 29, INK),
        rect(5, 5, 54, 50, 25, "url(#face)"),
    ], "30 0 30 0")
    # The video badge: a gold pill with a play sign.
    save("powerups/badge_video", 84, 60, [
        gradient("face", (0, "#FFF0A0"), (0.45, "#FFD23F"), (1, "#D19A12")),
        rect(1, 1, 82, 58, 29, INK),
        rect(5, 5, 74, 50, 25, "url(#face)"),
        rect(22, 16, 40, 28, 8, INK),
        '<path d="M38 23L49 30L38 37Z" fill="#FFD23F"/>',
    ])


if __name__ == "__main__":
    import sys
    chosen = sys.argv[1:]
    for family in (blocks, buttons, ribbons, digits, brand, powerups):
        if not chosen or family.__name__ in chosen:
            family()
