#!/usr/bin/python3
"""Draws the sprites that come in families: blocks, buttons, ribbons, digits, the logo, flowers, curtains and the
power-ups.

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


def nested(name, x, y, scale):
    """Another SVG of this folder, drawn at that place and scale, with its ids kept apart."""
    inner = (ART / f"{name}.svg").read_text().split(">", 1)[1].rsplit("</svg>", 1)[0]
    key = name.replace("/", "-")
    inner = inner.replace('id="', f'id="{key}-').replace("url(#", f"url(#{key}-")
    return f'<g transform="translate({x} {y}) scale({scale})">{inner}</g>'


def gem_blocks():
    """A gem set in a pale block of its colour; lit, on a pearl block with a halo, while its line is shown clearing."""
    for name, (face, light, lip) in COLORS.items():
        pale = Paint(mix(face, "#FFFFFF", 0.62), "#FFFFFF", mix(lip, "#FFFFFF", 0.35))
        save(f"blocks/gem_{name}", 128, 128, block(pale, cushion=False) + [nested(f"gems/gem_{name}", 17, 15, 0.73)])
        save(f"blocks/gem_{name}_lit", 128, 128, block(PEARL, cushion=False) + [
            f'<circle cx="64" cy="60" r="46" fill="{light}" opacity=".7"/>',
            nested(f"gems/gem_{name}", 14, 10, 0.78), sparkle(100, 24, 14, "#FFF")])


WOOD = [Paint("#D89A5B", "#F5C98E", "#8E5A2B"), Paint("#B97A44", "#E2AD72", "#6E421C"),
        Paint("#8C95B8", "#CBD2EE", "#4D5476")]


def boxes():
    """Crates of one to three layers: wood, banded wood, then steel-strapped; and the pieces they burst into."""
    for layers, (face, light, lip) in enumerate(WOOD, 1):
        parts = [rect(3, 6, 122, 119, 14, lip), rect(3, 3, 122, 114, 14, face),
                 rect(13, 13, 102, 94, 8, mix(face, lip, 0.35)),
                 *(rect(19, 19 + 22 * i, 90, 17, 4, mix(face, light, 0.25)) for i in range(4)),
                 f'<path d="M20 100L108 20" stroke="{light}" stroke-width="14" stroke-linecap="round"/>',
                 f'<path d="M20 100L108 20" stroke="{lip}" stroke-width="3" stroke-linecap="round" opacity=".5"/>']
        if layers >= 2:  # Metal corners.
            parts += [f'<path d="M{x} {y}h{dx}M{x} {y}v{dy}" stroke="#E6E9F5" stroke-width="10" stroke-linecap="round"/>'
                      for x, y, dx, dy in ((12, 12, 22, 22), (116, 12, -22, 22), (12, 108, 22, -22), (116, 108, -22, -22))]
        if layers == 3:  # Straps and rivets.
            parts += [rect(3, 44, 122, 14, 3, "#5A6080"), rect(3, 44, 122, 6, 3, "#B9C0DE")]
            parts += [f'<circle cx="{x}" cy="51" r="4" fill="#FFF"/>' for x in (22, 64, 106)]
        save(f"boxes/box_{layers}", 128, 128, parts + [glint("M12 30V24Q12 12 24 12H34", 5, 0.7)])
        save(f"boxes/piece_{layers}", 56, 28, [
            f'<path d="M4 8L50 4L52 20L8 24Z" fill="{lip}" stroke="{lip}" stroke-width="5" stroke-linejoin="round"/>',
            f'<path d="M4 6L50 3L51 15L6 19Z" fill="{face}" stroke="{face}" stroke-width="4" stroke-linejoin="round"/>',
            f'<path d="M10 9L44 7" stroke="{light}" stroke-width="3" stroke-linecap="round"/>'])


def fireworks():
    """The crate that a firework waits in on the board, and the firework that flies from it."""
    red = COLORS["red"]
    save("fireworks/rocket", 64, 128, [
        f'<path d="M18 92L4 118L22 108ZM46 92L60 118L42 108Z" fill="{COLORS["blue"].lip}"/>',
        gradient("body", (0, red.light), (0.5, red.face), (1, red.lip), x2=1),
        rect(16, 38, 32, 74, 10, "url(#body)"),
        rect(16, 60, 32, 10, 2, "#FFF3C4"), rect(16, 84, 32, 6, 2, "#FFF3C4"),
        f'<path d="M16 42Q16 12 32 4Q48 12 48 42Z" fill="{COLORS["yellow"].face}" stroke="{COLORS["yellow"].lip}" '
        'stroke-width="3" stroke-linejoin="round"/>',
        rect(27, 110, 10, 14, 3, "#5A6080"), glint("M23 50V96", 4, 0.6)])
    wood = WOOD[0]
    save("fireworks/crate", 128, 128, [
        nested("fireworks/rocket", 20, 2, 0.62), nested("fireworks/rocket", 66, -6, 0.62),
        rect(8, 56, 112, 66, 12, wood.lip), rect(8, 52, 112, 62, 12, wood.face),
        rect(8, 70, 112, 14, 2, COLORS["red"].face), rect(8, 70, 112, 5, 2, COLORS["red"].light),
        sparkle(64, 95, 12, "#FFF3C4"), glint("M18 68V64Q18 58 26 58H34", 4, 0.7)])


# Each balloon kind has its own outline as well as its colour.
BALLOONS = {
    "red": "M32 4C50 4 60 18 60 34C60 54 42 70 32 72C22 70 4 54 4 34C4 18 14 4 32 4Z",
    "green": "M32 20C38 4 62 4 62 26C62 46 40 62 32 72C24 62 2 46 2 26C2 4 26 4 32 20Z",
    "blue": "M32 2L40 22L62 24L46 40L52 62L32 52L12 62L18 40L2 24L24 22Z",
    "orange": "M32 2C46 2 52 20 52 38C52 58 40 72 32 72C24 72 12 58 12 38C12 20 18 2 32 2Z",
    "violet": "M14 6H50Q60 6 60 16V46Q60 60 46 66L32 72L18 66Q4 60 4 46V16Q4 6 14 6Z",
}


def balloons():
    for name, outline in BALLOONS.items():
        face, light, lip = COLORS[name]
        save(f"balloons/balloon_{name}", 64, 112, [
            f'<path d="M32 72Q26 84 34 94Q40 102 32 110" fill="none" stroke="#EDEBFA" stroke-width="3"/>',
            gradient("face", (0, light), (0.45, face), (1, lip)),
            f'<path d="{outline}" fill="{lip}" transform="translate(0 3)"/>',
            f'<path d="{outline}" fill="url(#face)" stroke="{lip}" stroke-width="2" stroke-linejoin="round"/>',
            f'<path d="M27 71L37 71L34 77H30Z" fill="{lip}"/>', glint("M16 26Q18 16 26 12", 5, 0.8)])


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


# Each flower kind has its own outline as well as its own colour: round petals, many thin ones, or a cup.
FLOWERS = {
    "rose": Paint("#F5484F", "#FF9A9A", "#B3232F"),
    "daisy": Paint("#FFFFFF", "#FFFFFF", "#B7B1F0"),
    "tulip": Paint("#9B6BFF", "#CBB0FF", "#6339C8"),
}
LEAF = Paint("#3ECF7A", "#94F0B6", "#1E9450")


def petals(count, radius, length, width, fill, stroke, cx=64, cy=64, turn=0):
    return "".join(f'<ellipse cx="{cx}" cy="{cy - radius:.1f}" rx="{width}" ry="{length}" fill="{fill}" '
                   f'stroke="{stroke}" stroke-width="4" transform="rotate({turn + i * 360 / count:.1f} {cx} {cy})"/>'
                   for i in range(count))


def leaf(x, y, angle, size, paint=LEAF):
    return (f'<path d="M0 0Q{size * .5:.0f} {-size * .45:.0f} {size} 0Q{size * .5:.0f} {size * .45:.0f} 0 0Z" '
            f'fill="{paint.face}" stroke="{INK}" stroke-width="4" stroke-linejoin="round" '
            f'transform="translate({x} {y}) rotate({angle})"/>'
            f'<path d="M4 0H{size * .7:.0f}" stroke="{paint.light}" stroke-width="3" stroke-linecap="round" '
            f'transform="translate({x} {y}) rotate({angle})"/>')


def bloom(kind, paint):
    face, light, lip = paint
    if kind == "rose":
        return [f'<circle cx="64" cy="66" r="46" fill="{INK}"/>',
                petals(5, 22, 24, 22, face, INK, turn=18),
                petals(5, 10, 17, 15, light, lip),
                f'<circle cx="64" cy="64" r="11" fill="{lip}"/>',
                f'<path d="M57 60Q64 52 71 60" stroke="{light}" stroke-width="4" fill="none" stroke-linecap="round"/>']
    if kind == "daisy":
        return [petals(12, 28, 24, 9, face, INK),
                f'<circle cx="64" cy="64" r="19" fill="#FFD23F" stroke="{INK}" stroke-width="4"/>',
                '<circle cx="58" cy="58" r="6" fill="#FFF0A0"/>']
    return [f'<path d="M28 44Q30 104 64 108Q98 104 100 44L82 60L64 30L46 60Z" fill="{face}" stroke="{INK}" '
            'stroke-width="5" stroke-linejoin="round"/>',
            f'<path d="M46 60L64 30L82 60Q74 92 64 96Q54 92 46 60Z" fill="{light}" opacity=".7"/>',
            glint("M38 58Q40 84 52 94", 4, 0.7)]


def flowers():
    for kind, paint in FLOWERS.items():
        save(f"flowers/flower_{kind}", 128, 128, [leaf(18, 96, -30, 40), leaf(110, 96, 210, 40), *bloom(kind, paint)])
        face, light, lip = paint
        save(f"flowers/bud_{kind}", 128, 128, [
            f'<path d="M64 118V70" stroke="{INK}" stroke-width="12" stroke-linecap="round"/>',
            f'<path d="M64 118V70" stroke="{LEAF.face}" stroke-width="6" stroke-linecap="round"/>',
            leaf(64, 100, -40, 34), leaf(64, 100, 220, 34),
            f'<path d="M64 22Q92 44 84 66Q74 80 64 80Q54 80 44 66Q36 44 64 22Z" fill="{face}" stroke="{INK}" '
            'stroke-width="5" stroke-linejoin="round"/>',
            f'<path d="M64 30Q76 48 70 72" stroke="{light}" stroke-width="4" fill="none" stroke-linecap="round"/>',
            f'<path d="M44 66Q54 58 64 80Q74 58 84 66Q78 84 64 86Q50 84 44 66Z" fill="{LEAF.face}" stroke="{INK}" '
            'stroke-width="4" stroke-linejoin="round"/>'])
        # A vine curls over an empty cell; its tip already shows the colour and outline of the flower to come.
        tip = {"rose": f'<circle cx="98" cy="32" r="19" fill="{face}" stroke="{INK}" stroke-width="5"/>'
               f'<path d="M90 30Q98 22 106 30" stroke="{light}" stroke-width="4" fill="none"/>',
               "daisy": petals(8, 12, 10, 5, face, INK, 98, 32) +
               f'<circle cx="98" cy="32" r="8" fill="#FFD23F" stroke="{INK}" stroke-width="3"/>',
               "tulip": f'<path d="M82 20Q84 52 98 52Q112 52 114 20L104 30L98 14L92 30Z" fill="{face}" '
               f'stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'}[kind]
        stem = "M16 110Q16 70 50 72Q80 76 72 48Q66 30 88 34"
        save(f"flowers/vine_{kind}", 128, 128, [
            f'<path d="{stem}" stroke="{INK}" stroke-width="19" fill="none" stroke-linecap="round"/>',
            f'<path d="{stem}" stroke="{LEAF.face}" stroke-width="11" fill="none" stroke-linecap="round"/>',
            f'<path d="M22 96Q26 82 40 78" stroke="{LEAF.light}" stroke-width="4" fill="none" '
            'stroke-linecap="round"/>',
            leaf(32, 76, -125, 38), leaf(62, 72, 25, 38), leaf(70, 46, -150, 32), tip])
    save("flowers/seed", 48, 48, [
        f'<path d="M24 4Q40 20 34 36Q30 44 24 44Q18 44 14 36Q8 20 24 4Z" fill="#C4820C" stroke="{INK}" '
        'stroke-width="4" stroke-linejoin="round"/>', glint("M20 16Q16 26 18 34", 3, 0.7)])
    save("flowers/leaf", 64, 32, [leaf(6, 16, 0, 52)])


CLOTH = Paint("#C23B6E", "#F07AA3", "#7A1E48")
BRASS = Paint("#E9B44C", "#FFF3C4", "#9C6B14")


def curtains():
    face, light, lip = CLOTH
    # Pleats that repeat across the cloth, lit from the left of each fold.
    save("curtain/cloth", 64, 64, [
        gradient("pleat", (0, lip), (0.3, face), (0.55, light), (0.8, face), (1, lip), x2=1),
        '<rect width="64" height="64" fill="url(#pleat)"/>',
        f'<path d="M36 0V64" stroke="{mix(light, "#FFFFFF", 0.4)}" stroke-width="3" opacity=".6"/>'])
    save("curtain/roll", 128, 56, [
        gradient("roll", (0, light), (0.45, face), (1, lip)),
        rect(2, 2, 124, 52, 26, INK), rect(5, 5, 118, 46, 23, "url(#roll)"),
        glint("M24 16H104", 5, 0.6)], "28 0 28 0")
    bface, blight, blip = BRASS
    save("curtain/bar", 128, 48, [
        gradient("rod", (0, blight), (0.4, bface), (1, blip)),
        rect(1, 3, 126, 42, 21, INK), rect(4, 6, 120, 36, 18, "url(#rod)"),
        glint("M22 15H106", 5, 0.75)], "28 0 28 0")
    save("curtain/frame", 96, 96, [
        gradient("brass", (0, blight), (0.5, bface), (1, blip)),
        f'<path d="M6 6H90V90H6Z M26 26V70H70V26Z" fill="url(#brass)" fill-rule="evenodd" stroke="{INK}" '
        'stroke-width="5" stroke-linejoin="round"/>',
        f'<path d="M14 14H82" stroke="{blight}" stroke-width="3" opacity=".8"/>'], "30 30 30 30")
    save("curtain/sign", 144, 160, [
        gradient("plate", (0, blight), (0.35, bface), (1, blip)),
        rect(4, 20, 136, 136, 32, INK), rect(9, 24, 126, 124, 28, "url(#plate)"),
        rect(20, 34, 104, 104, 22, "#3A1030", 'opacity=".85"'),
        f'<circle cx="72" cy="14" r="11" fill="none" stroke="{INK}" stroke-width="9"/>',
        f'<circle cx="72" cy="14" r="11" fill="none" stroke="{bface}" stroke-width="4"/>',
        glint("M20 52V46Q20 32 34 32H44", 5, 0.7)])
    for name, (width, height) in {"link_main": (28, 44), "link_alt": (12, 44)}.items():
        save(f"curtain/{name}", width, height, [
            rect(2, 2, width - 4, height - 4, (width - 4) / 2, "none", f'stroke="{INK}" stroke-width="8"'),
            rect(2, 2, width - 4, height - 4, (width - 4) / 2, "none", f'stroke="{bface}" stroke-width="4"')])
    save("curtain/link_fixed", 40, 40, [
        f'<circle cx="20" cy="20" r="16" fill="{bface}" stroke="{INK}" stroke-width="5"/>',
        f'<circle cx="20" cy="20" r="6" fill="{blip}"/>', glint("M10 16Q12 10 18 8", 3, 0.8)])
    # Takes a block of any colour: a block of all of them.
    stripes = [COLORS[name].face for name in ("red", "orange", "yellow", "green", "blue", "violet")]
    bands = "".join(f'<rect x="{8 + i * 18.7:.1f}" y="6" width="19.7" height="112" fill="{color}"/>'
                    for i, color in enumerate(stripes))
    save("curtain/any_block", 128, 128, [
        '<clipPath id="shape"><rect x="3" y="3" width="122" height="119" rx="24"/></clipPath>',
        rect(3, 6, 122, 119, 24, INK, 'opacity=".6"'),
        f'<g clip-path="url(#shape)">{bands}</g>',
        rect(3, 3, 122, 119, 24, "none", 'stroke="#FFF" stroke-width="4" opacity=".5"'),
        glint("M13 38V31Q13 13 31 13H42", 6.5)])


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
    # Bank tornado: a whirlwind funnel of swirling bands, wide at the top and twisting down to its tip, that whirls
    # blocks about it.
    bands = []
    for i, (cx, half) in enumerate([(62, 50), (68, 41), (60, 32), (67, 24), (61, 16), (65, 9)]):
        y = 16 + i * 18
        bands.append(rect(cx - half - 3, y - 3, 2 * half + 6, 22, 11, INK))
        bands.append(rect(cx - half, y, 2 * half, 16, 8, "url(#wind)"))
        bands.append(glint(f"M{cx - half + 8} {y + 5}H{cx - half / 3:g}", 3.5, 0.8))
    save("powerups/tornado", 128, 128, [
        gradient("wind", (0, "#FFFFFF"), (0.4, "#8CC8FF"), (1, "#3D9BFF")),
        *bands,
        mini(COLORS["green"], 0, 62, 26, "f"), mini(COLORS["red"], 100, 74, 26, "g"),
        mini(COLORS["yellow"], 98, 20, 22, "h"),
    ])
    # The spinning top that the tornado brings to the bank: it leans about its tip, and its band sweeps as it spins.
    body = "M88 218L12 120Q38 66 88 66Q138 66 164 120Z"
    save("powerups/spinning_top", 176, 224, [
        gradient("body", (0, "#CBB0FF"), (0.45, "#9B6BFF"), (1, "#6339C8"), x2=1),
        f'<path d="{body}" fill="{INK}" transform="translate(0 6)"/>',
        f'<path d="{body}" fill="url(#body)" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>',
        f'<path d="M12 120Q88 150 164 120" fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>',
        rect(74, 10, 28, 60, 10, INK),
        rect(78, 14, 20, 52, 7, "#FFD23F"),
        glint("M40 108Q56 82 86 78", 8, 0.75),
        glint("M86 196L60 162", 5, 0.5),
    ])
    save("powerups/spinning_top_band", 120, 40, [
        gradient("band", (0, "#FFF0A0"), (0.5, "#FFD23F"), (1, "#D19A12"), x2=1),
        rect(2, 2, 116, 36, 18, INK),
        rect(7, 7, 106, 26, 13, "url(#band)"),
        glint("M20 14H52", 5, 0.8),
    ])
    # The shuffle's cube: one face of a small block, white so that each block tints it with its colour, lit from the
    # top-left like the board's blocks, with a rim that keeps neighbouring blocks apart.
    save("powerups/cube_face", 64, 64, [
        gradient("face", (0, "#FFFFFF"), (0.55, "#F2F0FF"), (1, "#C9C4EE")),
        rect(0, 0, 64, 64, 12, "#8E88C8"),
        rect(3, 3, 58, 58, 10, "url(#face)"),
        glint("M10 22V18Q10 10 18 10H24", 4, 0.9),
    ])
    # The magnet's anvil: steel, dark outlined, with a lit top edge; its foot is flat to land on the board.
    anvil = "M16 30H218Q266 30 280 62H214Q204 98 172 112V150H220V186H64V150H112V112Q62 98 54 62H16Z"
    save("powerups/anvil", 300, 212, [
        gradient("steel", (0, "#E6E4F8"), (0.4, "#A9A6D4"), (1, "#5B578F")),
        f'<path d="{anvil}" fill="{INK}" stroke="{INK}" stroke-width="16" stroke-linejoin="round" '
        'transform="translate(0 10)"/>',
        f'<path d="{anvil}" fill="url(#steel)" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>',
        '<path d="M64 150H220V186H64Z" fill="#4B4972" opacity=".45"/>',
        glint("M30 42H206", 8, 0.75),
        glint("M122 120V142", 6, 0.35),
    ])
    # The pulled column: one tile of it, a soft strip of gold light with a chevron pointing down, that repeats along it.
    save("powerups/arrow_column", 128, 96, [
        '<linearGradient id="across" x2="1"><stop offset="0" stop-color="#FFD23F" stop-opacity="0"/>'
        '<stop offset="0.5" stop-color="#FFD23F" stop-opacity=".42"/><stop offset="1" stop-color="#FFD23F" '
        'stop-opacity="0"/></linearGradient>',
        '<rect width="128" height="96" fill="url(#across)"/>',
        f'<path d="M36 30L64 58L92 30" fill="none" stroke="{INK}" stroke-width="22" stroke-linecap="round" '
        'stroke-linejoin="round" opacity=".45"/>',
        '<path d="M36 30L64 58L92 30" fill="none" stroke="#FFF0A0" stroke-width="12" stroke-linecap="round" '
        'stroke-linejoin="round"/>',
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
    for family in (blocks, gem_blocks, boxes, fireworks, balloons, buttons, ribbons, digits, brand, flowers, curtains,
                   powerups):
        if not chosen or family.__name__ in chosen:
            family()
