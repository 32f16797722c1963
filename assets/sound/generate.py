#!/usr/bin/python3
"""Synthesises every sound of the game into this folder, from the table at the end of this file.

    generate.py [NAME ...]    the named sounds, or all of them; prints what each measures once encoded

Needs python3-numpy and vorbis-tools. The output is committed, so a build never runs this, and the same table always
gives the same files. Everything is in C major pentatonic, so that any cues may overlap each other and the music.
"""

import subprocess
import sys
import zlib
from pathlib import Path

import numpy as np

RATE = 44100
PEAK_LIMIT_DB = -3
TAU = 2 * np.pi
SCALE = {"C": 0, "D": 2, "E": 4, "G": 7, "A": 9}
random = np.random.RandomState()  # Seeded from each sound's name.


def step(degree):
    """The note that many degrees of the scale above middle C."""
    return f"{'CDEGA'[degree % 5]}{4 + degree // 5}"


def hertz(note):
    return 440 * 2 ** ((SCALE[note[0]] - 9) / 12 + int(note[1:]) - 4)


def clock(seconds):
    return np.arange(round(seconds * RATE)) / RATE


def rise(x):
    return np.sin(np.pi / 2 * np.clip(x, 0, 1)) ** 2


def shaped(wave, attack=0.002, release=0.02):
    t = np.arange(len(wave)) / RATE
    return wave * rise(t / attack) * rise(t[::-1] / release)


def filtered(wave, response):
    return np.fft.irfft(np.fft.rfft(wave) * response(np.fft.rfftfreq(len(wave), 1 / RATE) + 1e-9), len(wave))


def noise(seconds, centre, octaves=0.6):
    band = filtered(random.randn(len(clock(seconds))), lambda f: np.exp(-0.5 * (np.log2(f / centre) / octaves) ** 2))
    return band / band.std()


# Instruments: each turns a frequency into a mono wave.


def struck(partials, decay, attack, knock=0.0):
    """A bar or a bell. A partial is (frequency ratio, level, share of the decay time); low notes ring longer."""

    def play(frequency):
        ring = decay * (523 / frequency) ** 0.4
        t = clock(7 * ring)
        wave = np.zeros_like(t)
        for ratio, level, share in partials:
            if frequency * ratio < 16000:
                mellow = 1 / (1 + (frequency * ratio / 4500) ** 2)
                wave += level * mellow * np.sin(TAU * frequency * ratio * t) * np.exp(-t / (ring * share))
        if knock:
            wave += knock * noise(7 * ring, min(2.5 * frequency, 2400)) * np.exp(-t / 0.005)
        return shaped(wave, attack, ring)

    return play


marimba = struck([(1, 1, 1), (2, 0.06, 0.5), (4, 0.3, 0.22), (9.9, 0.07, 0.07)], 0.2, 0.002, knock=0.04)
kalimba = struck([(1, 1, 1), (2, 0.2, 0.5), (3, 0.08, 0.3), (5.9, 0.14, 0.06)], 0.36, 0.003, knock=0.02)
bell = struck([(1, 1, 1), (1.003, 0.25, 1), (2, 0.3, 0.6), (3, 0.13, 0.35), (4.07, 0.1, 0.18)], 0.5, 0.002)
chime = struck([(1, 1, 1), (2.76, 0.12, 0.25)], 0.24, 0.002)
wood = struck([(1, 1, 1), (2.3, 0.45, 0.55), (3.9, 0.22, 0.3)], 0.026, 0.001, knock=0.16)
felt = struck([(1, 1, 1), (2, 0.28, 0.6), (3, 0.09, 0.35), (4, 0.03, 0.2)], 0.6, 0.012)


def bent(start, bend_time, decay):
    """A tone that slides to its pitch from `start` times that."""

    def play(frequency):
        t = clock(7 * decay)
        phase = TAU * np.cumsum(frequency * (1 + (start - 1) * np.exp(-t / bend_time))) / RATE
        return shaped((np.sin(phase) + 0.15 * np.sin(2 * phase)) * np.exp(-t / decay), 0.003, decay)

    return play


bubble = bent(0.55, 0.014, 0.035)
thud = bent(1.7, 0.012, 0.04)
drum = bent(1.9, 0.02, 0.13)


def pad(seconds):
    def play(frequency):
        t = clock(seconds)
        wave = sum(
            level * weight * np.sin(TAU * (frequency * harmonic * detune * t + random.rand()))
            for harmonic, level in [(1, 1), (2, 0.3), (3, 0.1), (4, 0.03)]
            for detune, weight in [(0.998, 0.15), (1, 0.6), (1.0023, 0.15)]
        )
        return shaped(wave, 0.3 * seconds, 0.45 * seconds)

    return play


# Layers: each is a list of (start in seconds, mono wave, pan from -1 to 1).


def notes(instrument, text, gap=0.08, at=0.0, gain=1.0, fade=1.0):
    """Notes `gap` seconds apart, each `fade` times as loud as the last. "+" joins a chord and "." is a rest."""
    return [
        (at + i * gap + 0.006 * strum, gain * fade**i * instrument(hertz(note)), 0.2 * np.log2(hertz(note) / 600))
        for i, chord in enumerate(text.split())
        for strum, note in enumerate(chord.split("+"))
        if note != "."
    ]


def run(first, last):
    direction = 1 if last > first else -1
    return " ".join(step(degree) for degree in range(first, last + direction, direction))


def air(seconds, start, end, at=0.0, gain=1.0, attack=0.45):
    """A breath of noise that sweeps from one frequency to another."""
    position = clock(seconds) / seconds
    bands = np.linspace(0, 1, 7)
    wave = sum(noise(seconds, start * (end / start) ** b, 0.35) * np.exp(-((6 * (position - b)) ** 2)) for b in bands)
    return [(at, 0.2 * gain * shaped(wave, attack * seconds, (1 - attack) * seconds), 0)]


def sparkle(count, seconds, at=0.0, gain=0.15, lowest=10):
    """High chimes, scattered across the stereo field and dying away."""
    return [
        (
            at + seconds * (i + 0.6 * random.rand()) / count,
            gain * (1 - 0.7 * i / count) * chime(hertz(step(lowest + random.randint(6)))),
            0.7 * (-1) ** i,
        )
        for i in range(count)
    ]


def streak(level):
    """A run up to a bell, one degree higher at each level, and richer as the streak grows."""
    top = level + 2
    layers = notes(marimba, f"{step(top - 3)} {step(top - 2)} {step(top - 1)}", 0.04, gain=0.42)
    layers += notes(bell, step(top), at=0.12) + notes(thud, "C3", gain=0.4) + air(0.35, 700, 3000, gain=0.3, attack=0.2)
    # The octave above brightens the low levels, and those below keep the high ones warm.
    layers += notes(chime, step(top + 5), at=0.12, gain=0.5 - level / 16) if level < 8 else []
    layers += notes(kalimba, step(top - 5), at=0.12, gain=0.15 + level / 30)
    layers += notes(felt, step(top - 10), at=0.12, gain=0.3) if level >= 9 else []
    return layers + sparkle(3 + level // 3, 0.35, at=0.16, gain=0.13)


def praise(melody, chord, sparks):
    end = 0.095 * (len(melody.split()) - 1)
    return (
        notes(kalimba, melody, 0.095, gain=0.7, fade=1.06)
        + notes(bell, melody.split()[-1], at=end, gain=0.4)
        + notes(pad(1.0), chord, at=max(0, end - 0.2), gain=0.16)
        + sparkle(sparks, 0.5, at=end, gain=0.12)
    )


def fanfare(melody, gap, chord, sparks):
    end = gap * (len(melody.split()) - 1)
    return (
        notes(marimba, melody, gap, gain=0.7)
        + notes(bell, melody, gap, gain=0.3)
        + notes(felt, chord, at=end, gain=0.3)
        + notes(pad(1.5), chord, at=max(0, end - 0.3), gain=0.12)
        + notes(drum, "C2", at=end, gain=0.4)
        + sparkle(sparks, 0.9, at=end, gain=0.16)
    )


# A chord is its bass note and then the tones above it.
CHORDS = {
    "C": "C3 G3 C4 E4 G4",
    "C9": "C3 G3 D4 E4 G4",
    "Am": "A2 A3 C4 E4 G4",
    "Dsus": "D3 A3 C4 D4 A4",
    "Gsus": "G2 G3 A3 D4 G4",
    "Em": "E3 G3 D4 E4 A4",
}


def song(tempo, chords, figure, lead, melody, pulse):
    """Two bars of eight half-beats to each chord. `figure` picks the chord's tones; "|" parts the melody's chords."""
    gap = 30 / tempo
    layers = []
    for i, (name, phrase) in enumerate(zip(chords.split(), melody.split("|"), strict=True)):
        assert len(phrase.split()) == 16, phrase
        at, tones = 16 * gap * i, CHORDS[name].split()
        layers += notes(pad(22 * gap), "+".join(tones[1:4]), at=at - 2 * gap, gain=0.075)
        played = notes(felt, f"{tones[0]} {tones[0]}", 8 * gap, at, 0.36, fade=0.7)
        played += notes(marimba, " ".join(c if c == "." else tones[int(c)] for c in figure), gap, at, 0.19)
        played += notes(lead, phrase, gap, at, 0.3) + notes(lead, phrase, gap, at + 3 * gap, 0.05)
        played += notes(wood, "G5 " * 4, 4 * gap, at + 2 * gap, pulse) if pulse else []
        # No player strikes twice alike.
        layers += [(t + 0.008 * random.rand(), wave * random.uniform(0.78, 1), pan) for t, wave, pan in played]
    return layers, 16 * gap * len(chords.split())


# Mixing and measuring. Stereo sound is an array of two rows.


def mixed(layers, length):
    """What runs past the end comes round to the start."""
    sound = np.zeros((2, length))
    for at, wave, pan in layers:
        angle = (np.clip(pan, -0.7, 0.7) + 1) * np.pi / 4
        panned, start = np.outer([np.cos(angle), np.sin(angle)], wave), round(at * RATE) % length
        fits = min(len(wave), length - start)
        sound[:, start : start + fits] += panned[:, :fits]
        sound[:, : len(wave) - fits] += panned[:, fits:]
    return sound


def in_room(sound, wet, seconds):
    """Adds reverberation whose highs die first. The convolution is circular, which is what leaves a loop no seam."""
    t = clock(seconds)
    room = np.random.RandomState(1)
    for side in sound:
        echo = sum(
            filtered(room.randn(len(t)), lambda f: np.exp(-0.5 * np.log2(f / centre) ** 2) * level)
            * np.exp(-6.9 * t / (seconds * share))
            for centre, level, share in [(500, 1, 1), (1500, 0.7, 0.8), (4000, 0.3, 0.45)]
        ) * rise((t - 0.012) / 0.02)
        response = np.fft.rfft(echo, len(side))
        side += np.fft.irfft(np.fft.rfft(side) * response * wet / np.percentile(abs(response), 95), len(side))
    return sound


def loudness(sound, window=None):
    """In LUFS, near enough: over the whole sound, or over its loudest `window` seconds."""

    def ear(f):
        return f**2 / (f**2 + 38**2) * np.sqrt((1 + 2.51 * (f / 1680) ** 4) / (1 + (f / 1680) ** 4))

    power = sum(filtered(side, ear) ** 2 for side in sound)
    if window:
        width = round(window * RATE)
        energy = np.cumsum(np.pad(power, width))
        power = (energy[width:] - energy[:-width]).max() / width
    return 10 * np.log10(np.mean(power)) - 0.691


def decibels(level):
    return 20 * np.log10(max(level, 1e-6))


def levelled(sound, target, window=None):
    return sound * 10 ** (min(target - loudness(sound, window), PEAK_LIMIT_DB - decibels(abs(sound).max())) / 20)


CUE_WINDOW = 0.2
LEAD_IN = 192  # Samples. The encoder smears an attack backwards, and a cue must still begin at zero.


def cue(target, wet, describe, tail=1.3):
    """A sound that plays once, at `target` LUFS in its loudest moment. The game's rules wait for a cue to end, so it
    is faded out within `tail` seconds of its last note."""

    def render():
        layers = describe()
        length = RATE * int(2.5 + max(at + len(wave) / RATE for at, wave, _ in layers))
        sound = in_room(mixed(layers, length), wet, 1.3)
        level = abs(sound).max(axis=0)
        end = np.flatnonzero(level > 0.008 * level.max())[-1] + RATE // 50
        end = min(end, round((max(at for at, _, _ in layers) + tail) * RATE))
        sound = np.array([shaped(side[:end], 0.0005, min(0.4 * end / RATE, tail)) for side in sound])
        return levelled(np.pad(sound, [(0, 0), (LEAD_IN, 0)]), target, CUE_WINDOW)

    return render


def music(target, describe):
    def render():
        layers, seconds = describe()
        return levelled(in_room(mixed(layers, round(seconds * RATE)), 0.55, 2.8), target)

    return render


def write(name, sound):
    """Encodes the sound, and reports on it as the game will hear it."""
    file = Path(__file__).with_name(f"{name}.ogg")
    encode = ["oggenc", "--quiet", "--raw", "--quality=2", "--serial=1", "--discard-comments", "-o", file, "-"]
    subprocess.run(encode, input=np.round(sound.T * 32767).astype("<i2").tobytes(), check=True)
    decoded = subprocess.run(["oggdec", "--quiet", "--raw", "-o", "-", file], capture_output=True, check=True).stdout
    heard = np.frombuffer(decoded, "<i2").reshape(-1, 2).T / 32768
    if name.startswith("music"):
        level, jump = loudness(heard), abs(heard[:, 0] - heard[:, -1]).max()
    else:
        level, jump = loudness(heard, CUE_WINDOW), abs(heard[:, [0, -1]]).max()
    print(
        f"{name:18} {heard.shape[1] / RATE:5.2f} s {level:6.1f} LUFS  peak {decibels(abs(heard).max()):5.1f} dB"
        f"  step at the ends {decibels(jump):6.1f} dB {file.stat().st_size / 1024:5.0f} KB"
    )


# How loud each kind of cue is: the more often it is heard, the quieter.
TICK, TOUCH, EVENT, REWARD, MUSIC = -28, -23, -19, -16, -27
DRY, ROOM, HALL = 0.05, 0.25, 0.45

SOUNDS = {
    "button": cue(TOUCH, DRY, lambda: notes(bubble, "G5") + notes(wood, "G4", gain=0.5)),
    "pick-up": cue(TOUCH - 1, DRY, lambda: notes(bubble, "C5 G5", 0.04, gain=0.7, fade=1.2)),
    "drop": cue(TOUCH + 2, DRY, lambda: notes(wood, "G4") + notes(thud, "G3", gain=0.9) + notes(marimba, "C4", gain=0.15)),
    "drop-in-bank": cue(TOUCH - 1, DRY, lambda: notes(thud, "E4 C4", 0.07, fade=0.8) + air(0.16, 1200, 500, gain=0.4)),
    "bank-refill": cue(TOUCH - 2, ROOM, lambda: notes(bubble, "E5 G5 C6", 0.06) + air(0.22, 600, 1800, gain=0.3)),
    "tick": cue(TICK - 2, DRY, lambda: notes(wood, "C6")),
    "countdown": cue(TOUCH, ROOM, lambda: notes(wood, "A5") + notes(marimba, "A4", gain=0.5)),
    "wipe": cue(TOUCH, ROOM, lambda: air(0.7, 400, 2600) + notes(marimba, run(0, 10), 0.05, gain=0.2)),
    "screen-open": cue(TOUCH, ROOM, lambda: air(0.3, 400, 1800) + notes(kalimba, "G4 D5", 0.07, 0.08, 0.3)),
    "multiplier": cue(EVENT, HALL, lambda: notes(bell, "G5 G6", 0.09, fade=0.8) + notes(bubble, "G4 G5", 0.09)),
    "powerup-unlock": cue(REWARD - 1, HALL, lambda: notes(bell, "C5 G5 C6", 0.07, gain=0.5) + notes(chime, run(8, 15), 0.035, at=0.2, gain=0.4) + notes(pad(1.2), "C3+G3+E4", gain=0.22) + sparkle(8, 0.7, 0.3)),
    "unlock": cue(EVENT + 1, HALL, lambda: notes(chime, run(5, 12), 0.045, gain=0.5) + notes(bell, "C5+G5+E6", at=0.36, gain=0.5) + sparkle(6, 0.6, 0.4)),
    "tornado-spin": cue(TOUCH, ROOM, lambda: air(0.8, 300, 2600, attack=0.3) + notes(marimba, run(0, 7) + " " + run(6, 0), 0.04, gain=0.25)),
    "tornado-tick": cue(TICK - 8, DRY, lambda: notes(wood, "E6", gain=0.5), tail=0.03),
    "losing-move": cue(EVENT, ROOM, lambda: notes(marimba, "D4 A3", 0.12) + notes(thud, "D3 A2", 0.12, gain=0.7)),
    "no-space": cue(EVENT, HALL, lambda: notes(marimba, "A4 G4 E4 D4 . A3+E4", 0.13) + notes(felt, "A2", at=0.65, gain=0.5), tail=1.1),
    "game-over": cue(EVENT, HALL, lambda: notes(kalimba, "E5 D5 C5 A4 . G4 . C5", 0.15) + notes(felt, "A2+E4 C3+G3+E4", 1.05, gain=0.4)),
    "game-start": cue(EVENT, HALL, lambda: notes(marimba, "C4 G4 C5 D5 G5", 0.085) + notes(chime, "C6", at=0.425, gain=0.8) + air(0.5, 400, 2400, gain=0.5)),
    "revive": cue(REWARD - 1, HALL, lambda: notes(kalimba, run(-2, 10), 0.045, gain=0.4, fade=1.04) + notes(bell, "G5+E6", at=0.6, gain=0.6) + notes(pad(1.4), "C3+G3+E4", gain=0.25) + sparkle(7, 0.7, 0.6)),
    "high-score": cue(REWARD, HALL, lambda: fanfare("G4 C5 E5 G5+C6", 0.1, "C3+G3+E4", 6)),
    "success": cue(REWARD, HALL, lambda: fanfare("C5 E5 G5 . A5 G5 . E5+C6", 0.1, "C3+G3+E4", 8)),
    "best-ever": cue(REWARD + 1, HALL, lambda: fanfare("G4 C5 E5 C5+G5 . E5 G5 A5 E5+C6 . A5 D6 G5+C6+E6", 0.105, "C3+G3+C4+E4", 14) + notes(felt, "C3+G3 A2+E4", 0.525, 0.315, 0.4)),
    "board-clear": cue(REWARD, HALL, lambda: fanfare(run(3, 12) + " C6+G6", 0.05, "C3+G3+D4+E4", 14) + air(0.7, 500, 4000)),
    **{f"streak-{level:02}": cue(EVENT + level / 6, HALL, lambda level=level: streak(level), tail=0.8) for level in range(16)},
    "praise-1": cue(EVENT - 1, HALL, lambda: praise("E5 G5", "C4+G4", 0)),
    "praise-2": cue(EVENT - 1, HALL, lambda: praise("E5 G5 A5", "A3+E4", 2)),
    "praise-3": cue(EVENT, HALL, lambda: praise("G5 E5 G5 C6", "C4+E4+G4", 3)),
    "praise-4": cue(EVENT, HALL, lambda: praise("D5 G5 A5 . D6", "G3+D4+A4", 5)),
    "praise-5": cue(EVENT + 1, HALL, lambda: praise("E5 G5 C6 A5 C6 E6", "A3+E4+C5", 7)),
    "praise-6": cue(EVENT + 1, HALL, lambda: praise("C5 E5 G5 C6 . D6 E6 G6", "C3+G3+E4+C5", 10)),
    **{f"firework-launch-{i}": cue(TICK, ROOM, lambda i=i: air(0.4 + 0.06 * i, 500, 2000 + 400 * i, attack=0.25)) for i in (1, 2, 3)},
    **{f"firework-burst-{i}": cue(TOUCH + 1, HALL, lambda i=i: notes(drum, step(i - 9)) + air(0.4, 1300, 300, gain=1.2, attack=0.02) + sparkle(8, 0.55, 0.06, 0.2, 11 + i)) for i in (1, 2, 3)},
    **{f"pop-{i}": cue(TOUCH, ROOM, lambda i=i: notes(bubble, step(6 + i))) for i in (1, 2, 3)},
    **{f"crack-{i}": cue(TOUCH, DRY, lambda i=i: notes(wood, f"{step(i)} {step(i + 5)} {step(i + 2)}", 0.028, fade=0.65) + air(0.12, 2200, 900, attack=0.05)) for i in (1, 2, 3)},
    "collect": cue(TOUCH + 1, ROOM, lambda: notes(chime, "G5 C6", 0.055)),
    "curtain-sign": cue(TICK, DRY, lambda: notes(wood, "G5") + notes(bell, "C6", gain=0.25)),
    "curtain-break": cue(EVENT, ROOM, lambda: air(0.45, 300, 2400, attack=0.04) + notes(thud, "C3") + notes(marimba, run(3, 10), 0.035, gain=0.5)),
    "frame-break": cue(TOUCH + 1, ROOM, lambda: notes(wood, "A4 E4 C5 G4 D5", 0.03, fade=0.75) + notes(drum, "C3", gain=0.6) + air(0.18, 2400, 900, attack=0.03)),
    **{f"seed-spit-{i}": cue(TICK, DRY, lambda i=i: notes(bubble, f"{step(8 + i)} {step(10 + i)}", 0.035, fade=0.6)) for i in (1, 2, 3)},
    **{f"vine-sprout-{i}": cue(TOUCH - 1, ROOM, lambda i=i: notes(kalimba, f"{step(4 + i)} {step(6 + i)}", 0.06) + air(0.2, 500, 1500, gain=0.25)) for i in (1, 2, 3)},
    **{f"flower-sprout-{i}": cue(TOUCH, ROOM, lambda i=i: notes(bubble, step(5 + i)) + notes(chime, f"{step(9 + i)} {step(11 + i)}", 0.05, at=0.04, gain=0.6)) for i in (1, 2, 3)},
    "sheen": cue(TOUCH, HALL, lambda: notes(chime, run(10, 15), 0.04, fade=0.88)),
    "whoosh": cue(TICK + 2, ROOM, lambda: air(0.35, 450, 2200)),
    "butterfly-launch": cue(TICK + 1, ROOM, lambda: air(0.28, 900, 2600, attack=0.1) + notes(bubble, "A5 D6", 0.05, gain=0.35)),
    "butterfly-land": cue(TICK, DRY, lambda: notes(kalimba, "G5", gain=0.6) + air(0.12, 1800, 700, gain=0.3)),
    "butterfly-collect": cue(TOUCH + 1, HALL, lambda: notes(chime, "E5 G5 C6", 0.045) + sparkle(5, 0.4, 0.2)),
    "rise": cue(TOUCH + 1, ROOM, lambda: notes(marimba, run(2, 8), 0.045)),
    "fall": cue(TOUCH, ROOM, lambda: notes(marimba, run(5, -1), 0.055, fade=0.92)),
    "bounce": cue(TOUCH, DRY, lambda: notes(bubble, "G3 . C4", 0.06, fade=0.7)),
    "rattle": cue(TOUCH - 1, DRY, lambda: notes(wood, "E5 C5 G5 D5 A5", 0.04, fade=0.9)),
    "thump": cue(EVENT, ROOM, lambda: notes(drum, "G2") + notes(wood, "C4", gain=0.7)),
    "anvil": cue(EVENT + 1, ROOM, lambda: notes(drum, "C2") + notes(thud, "G2", gain=0.8) + notes(bell, "G4+C5", gain=0.45, fade=0.8)),
    **{f"twist-{i}": cue(TOUCH - 1, DRY, lambda i=i: notes(wood, f"{step(i + 4)} {step(i + 2)}", 0.04, fade=0.8) + air(0.18, 800, 2200, gain=0.35, attack=0.3)) for i in (1, 2, 3)},
    "chest-wobble": cue(TOUCH - 1, DRY, lambda: notes(wood, "G4 E4 G4", 0.07, fade=0.8) + notes(thud, "C3", gain=0.4)),
    "chest-unlock": cue(EVENT, ROOM, lambda: notes(wood, "D5 A5", 0.05) + notes(bell, "G5", at=0.12, gain=0.5) + air(0.15, 2400, 1200, gain=0.3, attack=0.05)),
    "chest-open": cue(REWARD - 1, HALL, lambda: notes(thud, "C3") + air(0.5, 400, 3000, gain=0.6, attack=0.1) + notes(chime, run(5, 13), 0.04, at=0.08, gain=0.45) + notes(pad(1.0), "C3+G3+E4", at=0.1, gain=0.2) + sparkle(7, 0.7, 0.25)),
    "card-fly-up": cue(TICK + 2, ROOM, lambda: air(0.3, 600, 2400, attack=0.15) + notes(bubble, "G5", at=0.05, gain=0.4)),
    **{f"card-land-{i}": cue(TOUCH, ROOM, lambda i=i: notes(kalimba, step(7 + i)) + notes(chime, step(12 + i), at=0.03, gain=0.5)) for i in (1, 2, 3)},
    # The picture puzzles: a piece lands, brighter for a rarer one; chests that climb with their tier; pictures done.
    "piece-land-common": cue(TOUCH, ROOM, lambda: notes(marimba, "E5") + notes(wood, "C5", gain=0.4)),
    "piece-land-rare": cue(TOUCH, ROOM, lambda: notes(kalimba, "G5 C6", 0.05) + notes(chime, "E6", at=0.06, gain=0.4)),
    "piece-land-legendary": cue(TOUCH + 1, HALL, lambda: notes(kalimba, "C6 E6", 0.05) + notes(bell, "G6", at=0.08, gain=0.5) + sparkle(4, 0.35, 0.08)),
    "piece-land-grand-prize": cue(EVENT, HALL, lambda: notes(bell, "G5 C6 E6", 0.05, gain=0.6) + notes(pad(0.8), "C4+G4", gain=0.15) + sparkle(6, 0.5, 0.1)),
    **{f"puzzle-chest-{tier}": cue(REWARD - 3 + tier, HALL, lambda tier=tier: notes(thud, "C3") + notes(marimba, run(3 + tier, 8 + 2 * tier), 0.05, at=0.05, gain=0.55) + notes(bell, f"{step(8 + 2 * tier)}+{step(10 + 2 * tier)}", at=0.1 + 0.05 * (5 + tier), gain=0.45) + notes(pad(0.9 + 0.2 * tier), "C3+G3+E4", at=0.2, gain=0.15) + sparkle(3 + 2 * tier, 0.6, 0.3)) for tier in (1, 2, 3, 4)},
    "puzzle-complete": cue(REWARD, HALL, lambda: fanfare("E5 G5 A5 . C6 A5 . G5+C6", 0.09, "A3+E4+C5", 9)),
    "grand-prize-complete": cue(REWARD + 1, HALL, lambda: fanfare("C5 E5 G5 C6 . A5 C6 . E6 D6 . C6+E6+G6", 0.1, "C3+G3+C4+E4", 16)),
    "lobby-block": cue(TICK + 1, DRY, lambda: notes(kalimba, "G5") + notes(wood, "C5", gain=0.4)),
    "lobby-line": cue(TOUCH - 1, ROOM, lambda: air(0.7, 500, 3200, gain=0.7) + notes(marimba, run(5, 12), 0.09, gain=0.35)),
    "lobby-reveal": cue(EVENT + 1, HALL, lambda: notes(chime, run(8, 16), 0.05, gain=0.5) + notes(bell, "C5+E5+G5+C6", at=0.4, gain=0.6) + notes(pad(1.2), "C3+G3+E4", at=0.4, gain=0.2) + sparkle(8, 0.8, 0.45)),
    "music-menu": music(MUSIC + 1, lambda: song(
        75, "C Am Dsus Gsus C9 Em Am Gsus Am Dsus Gsus C9", "1.2.3.4.2..3..2.", bell, pulse=0, melody="""
        E5 . . G5 . . A5 . G5 . . . . . . .   | E5 . . D5 . . C5 . A4 . . . . . . .   |
        D5 . . E5 . . A5 . . . G5 . E5 . . .  | D5 . . . . . . . . . . . G4 . A4 .    |
        E5 . . G5 . . A5 . C6 . . . . . A5 .  | G5 . . E5 . . D5 . E5 . . . . . . .   |
        C5 . . D5 . . E5 . A5 . . . G5 . E5 . | D5 . . . . . . . . . . . . . . .      |
        C6 . . . A5 . . . E5 . . . . . G5 .   | A5 . . . . . E5 . D5 . . . . . . .    |
        G5 . . E5 . . D5 . . . A4 . D5 . . .  | C5 . . . . . . . . . . . . . . .""")),
    "music-game": music(MUSIC, lambda: song(
        90, "C9 Am Dsus Gsus C9 Am Gsus C Am Em Dsus Gsus Am Em Dsus Gsus C9 Gsus", "1..2..3.1..2.43.", kalimba,
        pulse=0.03, melody="""
        . . . . . . . . . . . . . . . .       | . . . . . . . . . . . . E4 . G4 .     |
        A4 . . C5 . . D5 . . . . . . . . .    | . . D5 . C5 . A4 . G4 . . . . . . .   |
        E5 . . D5 . . C5 . . . G4 . . . . .   | . . A4 . C5 . E5 . . . . . . . . .    |
        D5 . . E5 . . D5 . . . A4 . G4 . . .  | C5 . . . . . . . . . . . . . . .      |
        . . . . . . . . . . . . . . . .       | . . . . G5 . E5 . D5 . . E5 . . . .   |
        . . . . A5 . G5 . E5 . . D5 . . . .   | . . . . . . . . . . G4 . A4 . D5 .    |
        E5 . . . . . C5 . A4 . . . . . . .    | G5 . . . . . E5 . D5 . . . . . . .    |
        A4 . . C5 . . D5 . . . E5 . A5 . . .  | G5 . . . . . D5 . . . . . . . . .     |
        E5 . . D5 . . C5 . . . . . . . . .    | . . . . A4 . . . G4 . . . . . . .""")),
}

if __name__ == "__main__":
    for name in sys.argv[1:] or SOUNDS:
        random.seed(zlib.crc32(name.encode()))
        write(name, SOUNDS[name]())
