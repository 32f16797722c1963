#!/usr/bin/python3
"""Draws the league avatars: friendly block characters, one colour and one face each, so that no two look alike
at 96 px. The output is committed; run it again after changing a character."""

from pathlib import Path

HERE = Path(__file__).parent
INK = "#1B1848"
PAINTS = {
    "blue": ("#3D9BFF", "#8CC8FF", "#1F63C9"),
    "green": ("#3ECF7A", "#94F0B6", "#1E9450"),
    "violet": ("#9B6BFF", "#CBB0FF", "#6339C8"),
    "yellow": ("#FFD23F", "#FFF0A0", "#D19A12"),
    "orange": ("#FF8F3D", "#FFC48F", "#CC5C12"),
    "pink": ("#FF6FB5", "#FFB4D9", "#C93A84"),
    "red": ("#F5484F", "#FF9A9A", "#B3232F"),
    "gold": ("#E9B44C", "#FFF3C4", "#9C6B14"),
}


def eyes(kind):
    if kind == "round":
        return "".join(f'<circle cx="{x}" cy="58" r="9" fill="{INK}"/><circle cx="{x + 3}" cy="55" r="3" fill="#FFF"/>'
                       for x in (44, 84))
    if kind == "happy":
        return "".join(f'<path d="M{x - 9} 60 Q{x} 48 {x + 9} 60" fill="none" stroke="{INK}" stroke-width="6" '
                       'stroke-linecap="round"/>' for x in (44, 84))
    if kind == "wink":
        return (f'<circle cx="44" cy="58" r="9" fill="{INK}"/><circle cx="47" cy="55" r="3" fill="#FFF"/>'
                f'<path d="M75 58 H93" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>')
    if kind == "glasses":
        return (f'<circle cx="44" cy="58" r="13" fill="#FFF" stroke="{INK}" stroke-width="5"/>'
                f'<circle cx="84" cy="58" r="13" fill="#FFF" stroke="{INK}" stroke-width="5"/>'
                f'<path d="M57 58 H71" stroke="{INK}" stroke-width="5"/>'
                f'<circle cx="46" cy="59" r="5" fill="{INK}"/><circle cx="86" cy="59" r="5" fill="{INK}"/>')
    if kind == "sleepy":
        return "".join(f'<path d="M{x - 9} 56 Q{x} 66 {x + 9} 56" fill="none" stroke="{INK}" stroke-width="6" '
                       'stroke-linecap="round"/>' for x in (44, 84))
    raise ValueError(kind)


def mouth(kind):
    if kind == "smile":
        return f'<path d="M50 80 Q64 94 78 80" fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>'
    if kind == "open":
        return f'<path d="M50 78 Q64 100 78 78 Z" fill="{INK}"/><path d="M56 86 Q64 94 72 86" fill="#FF6F7D"/>'
    if kind == "o":
        return f'<ellipse cx="64" cy="84" rx="7" ry="8" fill="{INK}"/>'
    if kind == "grin":
        return (f'<rect x="48" y="76" width="32" height="14" rx="7" fill="#FFF" stroke="{INK}" stroke-width="5"/>'
                f'<path d="M64 77 V89" stroke="{INK}" stroke-width="3"/>')
    raise ValueError(kind)


def extra(kind, paint):
    face, light, lip = paint
    if kind == "none":
        return ""
    if kind == "cheeks":
        return '<ellipse cx="32" cy="76" rx="8" ry="5" fill="#FF6F7D" opacity=".6"/>' \
               '<ellipse cx="96" cy="76" rx="8" ry="5" fill="#FF6F7D" opacity=".6"/>'
    if kind == "antenna":
        return f'<path d="M64 14 V2" stroke="{INK}" stroke-width="5"/><circle cx="64" cy="6" r="7" fill="#FFD23F" ' \
               f'stroke="{INK}" stroke-width="3"/>'
    if kind == "crown":
        return f'<path d="M40 20 L46 2 L56 14 L64 0 L72 14 L82 2 L88 20 Z" fill="#FFD23F" stroke="{INK}" ' \
               'stroke-width="3" stroke-linejoin="round"/>'
    if kind == "bow":
        return f'<path d="M92 12 L108 4 L108 24 Z M92 12 L76 4 L76 24 Z" fill="#FF6FB5" stroke="{INK}" ' \
               f'stroke-width="3" stroke-linejoin="round"/><circle cx="92" cy="14" r="5" fill="#FFB4D9" ' \
               f'stroke="{INK}" stroke-width="3"/>'
    if kind == "cap":
        return f'<path d="M22 26 Q64 -10 106 26 Z" fill="{INK}"/><path d="M96 24 H122" stroke="{INK}" ' \
               'stroke-width="7" stroke-linecap="round"/>'
    if kind == "freckles":
        return "".join(f'<circle cx="{x}" cy="{y}" r="2.5" fill="{lip}"/>'
                       for x, y in ((30, 72), (36, 78), (26, 79), (98, 72), (92, 78), (102, 79)))
    raise ValueError(kind)


# Colour, eyes, mouth and extra: no two share a colour and a face.
CHARACTERS = [
    ("blue", "round", "smile", "none"),
    ("green", "happy", "open", "cheeks"),
    ("violet", "glasses", "smile", "none"),
    ("yellow", "wink", "grin", "antenna"),
    ("orange", "round", "o", "freckles"),
    ("pink", "happy", "smile", "bow"),
    ("red", "round", "grin", "cap"),
    ("gold", "happy", "open", "crown"),
    ("blue", "sleepy", "o", "cheeks"),
    ("green", "glasses", "grin", "cap"),
    ("violet", "wink", "open", "bow"),
    ("yellow", "round", "smile", "freckles"),
    ("orange", "happy", "grin", "antenna"),
    ("pink", "sleepy", "smile", "crown"),
]


def character(colour, eye, mouth_kind, extra_kind):
    face, light, lip = PAINTS[colour]
    return "\n".join([
        '<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128">',
        f'  <linearGradient id="face" x2="0" y2="1"><stop offset="0" stop-color="{light}"/>'
        f'<stop offset="0.35" stop-color="{face}"/><stop offset="1" stop-color="{face}"/></linearGradient>',
        f'  <rect x="8" y="18" width="112" height="106" rx="26" fill="{lip}"/>',
        '  <rect x="8" y="14" width="112" height="100" rx="26" fill="url(#face)"/>',
        '  <path d="M20 44V38Q20 24 34 24H46" fill="none" stroke="#FFF" stroke-width="6" stroke-linecap="round" '
        'opacity="0.8"/>',
        f"  {eyes(eye)}",
        f"  {mouth(mouth_kind)}",
        f"  {extra(extra_kind, PAINTS[colour])}",
        "</svg>",
        "",
    ])


def main():
    seen = set()
    for index, (colour, eye, mouth_kind, extra_kind) in enumerate(CHARACTERS):
        assert (colour, eye, mouth_kind) not in seen, (colour, eye, mouth_kind)
        seen.add((colour, eye, mouth_kind))
        (HERE / f"avatar_{index:02}.svg").write_text(character(colour, eye, mouth_kind, extra_kind))


if __name__ == "__main__":
    main()
