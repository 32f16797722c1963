#!/usr/bin/python3
"""Draws the five chests, from wooden to platinum, into chests/: for each its base, the back of its inside, its lid
closed and open, and a small icon for the journey's pages; and the god ray that rises from an open chest.

Every piece of a chest is 400 wide and shares one frame: the box's front spans y 170 to 400 of a 400 × 400 square, the
back stands behind it, and each lid sits on the box's top edge. So the pieces line up when they are drawn at one
position. A rarer chest gets richer metal, more studs and, from silver on, gems.

The chest bundles of the stand-in server link to these files. It needs nothing but python3.
"""

from collections import namedtuple
from pathlib import Path

ART = Path(__file__).parent / "chests"
INK = "#1B1848"

Metal = namedtuple("Metal", "light face dark")
Chest = namedtuple("Chest", "wood wood_light wood_dark metal studs gem")

IRON = Metal("#B9B6D6", "#77759E", "#4B4972")
BRONZE = Metal("#FFC48F", "#D9863F", "#8F4E1C")
SILVER = Metal("#FFFFFF", "#C9CCE6", "#7D80A8")
GOLD = Metal("#FFF3C4", "#E9B44C", "#9C6B14")
PLATINUM = Metal("#FFFFFF", "#DCEBFF", "#8CA3C9")

CHESTS = {
    "wooden": Chest("#B97A3E", "#E0A766", "#7A4620", IRON, 0, None),
    "bronze": Chest("#A8642F", "#D9935A", "#6B3A17", BRONZE, 2, None),
    "silver": Chest("#3D6FD9", "#8CB4FF", "#22408F", SILVER, 2, ("#8CC8FF", "#3D9BFF", "#1F63C9")),
    "gold": Chest("#C93A52", "#F57A8A", "#7F1D33", GOLD, 3, ("#94F0B6", "#3ECF7A", "#1E9450")),
    "platinum": Chest("#6339C8", "#A98BFF", "#35207A", PLATINUM, 4, ("#FFB4D9", "#FF6FB5", "#C93A84")),
}


def gradient(name, *stops, x2=0, y2=1):
    inner = "".join(f'<stop offset="{offset}" stop-color="{color}"/>' for offset, color in stops)
    return f'<linearGradient id="{name}" x2="{x2}" y2="{y2}">{inner}</linearGradient>'


def save(name, width, height, parts, scale=None):
    ART.mkdir(exist_ok=True)
    attribute = f' data-scale="{scale}"' if scale else ""
    body = "\n  ".join(parts)
    (ART / f"{name}.svg").write_text(
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}"{attribute}>\n  {body}\n</svg>\n')


def paints(chest):
    m = chest.metal
    return [
        gradient("wood", (0, chest.wood_light), (0.35, chest.wood), (1, chest.wood_dark)),
        gradient("metal", (0, m.light), (0.45, m.face), (1, m.dark)),
        gradient("metal-across", (0, m.dark), (0.3, m.face), (0.5, m.light), (0.7, m.face), (1, m.dark), x2=1, y2=0),
    ]


def planks(x0, x1, ys, colour):
    return "".join(f'<path d="M{x0} {y}H{x1}" stroke="{colour}" stroke-width="4" stroke-linecap="round" opacity=".55"/>'
                   for y in ys)


def studs(chest, points):
    m = chest.metal
    return "".join(f'<circle cx="{x}" cy="{y}" r="9" fill="{m.face}" stroke="{m.dark}" stroke-width="3"/>'
                   f'<circle cx="{x - 3}" cy="{y - 3}" r="3" fill="{m.light}"/>' for x, y in points)


def gem(chest, cx, cy, r):
    if not chest.gem:
        return ""
    light, face, dark = chest.gem
    top, left, right, bottom = (cx, cy - r), (cx - r, cy), (cx + r, cy), (cx, cy + r)
    return (f'<path d="M{top[0]} {top[1]}L{right[0]} {right[1]}L{bottom[0]} {bottom[1]}L{left[0]} {left[1]}Z" '
            f'fill="{face}" stroke="{dark}" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M{top[0]} {top[1]}L{right[0]} {right[1]}L{cx} {cy}Z" fill="{light}" opacity=".9"/>'
            f'<path d="M{left[0]} {left[1]}L{bottom[0]} {bottom[1]}L{cx} {cy}Z" fill="{dark}" opacity=".6"/>')


def band(x, y0, y1, width=34):
    return (f'<rect x="{x - width / 2}" y="{y0}" width="{width}" height="{y1 - y0}" rx="8" fill="url(#metal-across)" '
            f'stroke="{INK}" stroke-width="4" stroke-opacity=".5"/>')


def base(name, chest):
    m = chest.metal
    rich = chest.studs
    parts = paints(chest) + [
        # The lip below, then the front.
        f'<rect x="22" y="186" width="356" height="206" rx="30" fill="{chest.wood_dark}"/>',
        f'<rect x="22" y="172" width="356" height="206" rx="30" fill="url(#wood)" stroke="{INK}" stroke-width="6"/>',
        planks(40, 360, (240, 305), chest.wood_dark),
        f'<rect x="22" y="172" width="356" height="30" rx="12" fill="url(#metal)" stroke="{INK}" stroke-width="4" '
        f'stroke-opacity=".6"/>',
        band(92, 172, 378), band(308, 172, 378),
        f'<rect x="24" y="350" width="352" height="28" rx="12" fill="url(#metal)" opacity=".9"/>',
        # The lock plate, hanging from the rim.
        f'<path d="M164 190H236V262Q236 290 200 300Q164 290 164 262Z" fill="url(#metal)" stroke="{INK}" '
        f'stroke-width="5" stroke-linejoin="round"/>',
        f'<circle cx="200" cy="236" r="11" fill="{INK}"/><path d="M194 238L190 268H210L206 238Z" fill="{INK}"/>',
        studs(chest, [(92, 214), (308, 214), (92, 330), (308, 330)][:rich] if rich else []),
        studs(chest, [(50, 364), (350, 364)] if rich >= 3 else []),
        f'<path d="M40 236V214Q40 204 52 204H84" fill="none" stroke="#FFF" stroke-width="7" stroke-linecap="round" '
        f'opacity=".5"/>',
    ]
    save(f"{name}_base", 400, 400, parts, 0.75)


def back(name, chest):
    parts = paints(chest) + [
        f'<rect x="30" y="120" width="340" height="90" rx="24" fill="{chest.wood_dark}" stroke="{INK}" stroke-width="6"/>',
        f'<rect x="46" y="134" width="308" height="60" rx="16" fill="{INK}" opacity=".55"/>',
        f'<path d="M60 150H340" stroke="{chest.wood}" stroke-width="4" stroke-linecap="round" opacity=".4"/>',
    ]
    save(f"{name}_back", 400, 400, parts, 0.75)


def lid_closed(name, chest):
    parts = paints(chest) + [
        f'<path d="M22 182V120Q22 52 110 42H290Q378 52 378 120V182Z" fill="{chest.wood_dark}" transform="translate(0 8)"/>',
        f'<path d="M22 182V120Q22 52 110 42H290Q378 52 378 120V182Z" fill="url(#wood)" stroke="{INK}" stroke-width="6" '
        f'stroke-linejoin="round"/>',
        planks(36, 364, (92, 136), chest.wood_dark),
        f'<path d="M75 48Q75 46 92 44H110V182H75Z" fill="url(#metal-across)" stroke="{INK}" stroke-width="4" '
        f'stroke-opacity=".5"/>',
        f'<path d="M290 44H308Q325 46 325 48V182H290Z" fill="url(#metal-across)" stroke="{INK}" stroke-width="4" '
        f'stroke-opacity=".5"/>',
        f'<rect x="22" y="160" width="356" height="24" rx="10" fill="url(#metal)" stroke="{INK}" stroke-width="4" '
        f'stroke-opacity=".6"/>',
        # The hasp, which falls over the lock plate.
        f'<path d="M176 150H224V196Q224 208 200 212Q176 208 176 196Z" fill="url(#metal)" stroke="{INK}" '
        f'stroke-width="5" stroke-linejoin="round"/>',
        gem(chest, 200, 104, 26 if chest.studs >= 3 else 20),
        studs(chest, [(92, 70), (308, 70)] if chest.studs >= 2 else []),
        gem(chest, 140, 112, 12) if chest.studs >= 4 else "",
        gem(chest, 260, 112, 12) if chest.studs >= 4 else "",
        f'<path d="M46 128V112Q50 70 100 60" fill="none" stroke="#FFF" stroke-width="8" stroke-linecap="round" '
        f'opacity=".55"/>',
    ]
    save(f"{name}_lid_closed", 400, 400, parts, 0.75)


def lid_open(name, chest):
    # Tipped back: the inside of the lid faces the player, above the back of the box.
    parts = paints(chest) + [
        f'<path d="M30 112L60 6H340L370 112Z" fill="{chest.wood_dark}" stroke="{INK}" stroke-width="6" '
        f'stroke-linejoin="round"/>',
        f'<path d="M58 104L78 22H322L342 104Z" fill="{INK}" opacity=".45"/>',
        f'<path d="M76 46H324M68 78H332" stroke="{chest.wood}" stroke-width="4" opacity=".45"/>',
        f'<path d="M22 110H378L370 138H30Z" fill="url(#metal)" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>',
        studs(chest, [(100, 124), (300, 124)] if chest.studs else []),
    ]
    save(f"{name}_lid_open", 400, 400, parts, 0.75)


def icon(name, chest):
    """The chest closed, shrunk and outlined more boldly, to read on a page's cell."""
    m = chest.metal
    parts = paints(chest) + [
        f'<rect x="10" y="56" width="108" height="62" rx="12" fill="url(#wood)" stroke="{INK}" stroke-width="6"/>',
        f'<path d="M10 62V40Q10 14 40 12H88Q118 14 118 40V62Z" fill="url(#wood)" stroke="{INK}" stroke-width="6" '
        f'stroke-linejoin="round"/>',
        f'<rect x="8" y="54" width="112" height="12" rx="5" fill="url(#metal)" stroke="{INK}" stroke-width="4"/>',
        f'<rect x="30" y="14" width="12" height="102" fill="url(#metal-across)" opacity=".95"/>',
        f'<rect x="86" y="14" width="12" height="102" fill="url(#metal-across)" opacity=".95"/>',
        f'<path d="M52 50H76V78Q76 86 64 88Q52 86 52 78Z" fill="{m.face}" stroke="{INK}" stroke-width="4" '
        f'stroke-linejoin="round"/>',
        gem(chest, 64, 32, 11),
        f'<path d="M20 44V36Q22 22 36 20" fill="none" stroke="#FFF" stroke-width="5" stroke-linecap="round" '
        f'opacity=".6"/>',
    ]
    save(f"icon_{name}", 128, 128, parts)


def card():
    """A reward card: a pale face on a violet lip, for a power-up's icon and its count."""
    parts = [
        gradient("face", (0, "#FFFFFF"), (0.6, "#EDEBFA"), (1, "#D6D2F2")),
        '<rect x="6" y="14" width="228" height="292" rx="30" fill="#6339C8"/>',
        '<rect x="6" y="6" width="228" height="286" rx="30" fill="url(#face)" stroke="#5A53B8" stroke-width="6"/>',
        '<rect x="22" y="206" width="196" height="70" rx="22" fill="#232059"/>',
        '<path d="M24 80V46Q24 24 46 24H90" fill="none" stroke="#FFF" stroke-width="8" stroke-linecap="round"/>',
    ]
    save("card", 240, 312, parts)


def tooltip():
    """The bubble that tells what a chest holds; its tail points down at the chest."""
    parts = [
        '<path d="M30 6H330Q354 6 354 30V146Q354 170 330 170H204L180 196L156 170H30Q6 170 6 146V30Q6 6 30 6Z" '
        'fill="#171543" stroke="#5A53B8" stroke-width="6" stroke-linejoin="round"/>',
        '<path d="M22 54V34Q22 22 34 22H80" fill="none" stroke="#B7B1F0" stroke-width="5" stroke-linecap="round" '
        'opacity=".5"/>',
    ]
    save("tooltip", 360, 202, parts)


if __name__ == "__main__":
    for name, chest in CHESTS.items():
        base(name, chest)
        back(name, chest)
        lid_closed(name, chest)
        lid_open(name, chest)
        icon(name, chest)
    card()
    tooltip()
