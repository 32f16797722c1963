#!/usr/bin/env python3
"""Renders the game's own video ads, and the tiny clips that the tests play.

The ads are silent VP9 in WebM at 540x960 and 30 frames a second, drawn from the project's art over the dusk sky:
    assets/generate_videos.py            # writes backend/content/public/videos/*.webm
    assets/generate_videos.py --fixtures # writes tests/fixtures/video/*.webm
Needs ffmpeg, rsvg-convert and numpy.
"""
import math
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np

ROOT = Path(__file__).resolve().parent.parent
ART = ROOT / "assets" / "art"
ADS = ROOT / "backend" / "content" / "public" / "videos"
FIXTURES = ROOT / "tests" / "fixtures" / "video"

WIDTH, HEIGHT, FPS = 540, 960, 30
SKY = ["#1B1848", "#33307F", "#7A4A9A", "#E58A7B"]
PANEL, PANEL_EDGE, EMPTY = "#171543", "#5A53B8", "#232059"
BLOCKS = ["blue", "green", "violet", "yellow", "orange", "indigo", "red", "gold"]


def rgb(hex_colour):
    return np.array([int(hex_colour[i:i + 2], 16) for i in (1, 3, 5)], dtype=np.float32)


def encode(frames, size, path, lossless=False):
    """Pipes RGB frames to ffmpeg as VP9 in WebM."""
    path.parent.mkdir(parents=True, exist_ok=True)
    quality = ["-lossless", "1"] if lossless else ["-crf", "34", "-b:v", "0", "-row-mt", "1", "-deadline", "good"]
    command = ["ffmpeg", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", f"{size[0]}x{size[1]}",
               "-r", str(FPS), "-i", "-", "-an", "-c:v", "libvpx-vp9", *quality, "-pix_fmt", "yuv420p",
               "-g", str(FPS * 2), "-fflags", "+bitexact", "-flags:v", "+bitexact", path.as_posix()]
    with subprocess.Popen(command, stdin=subprocess.PIPE) as ffmpeg:
        for frame in frames:
            ffmpeg.stdin.write(np.clip(frame, 0, 255).astype(np.uint8).tobytes())
        ffmpeg.stdin.close()
        if ffmpeg.wait():
            sys.exit(f"ffmpeg failed on {path}")


def fixtures():
    """Plain frames of 32x32 whose red tells their index: eight at 30 * index, and two seconds' worth at 4 * index."""
    def frames(count, step):
        for index in range(count):
            frame = np.zeros((32, 32, 3), dtype=np.float32)
            frame[:, :] = (step * index, 200, 60)
            frame[:16, :, 2] = 220  # The top half is bluer, so a test sees which way up a frame lands.
            yield frame
    encode(frames(8, 30), (32, 32), FIXTURES / "eight_frames.webm", lossless=True)
    encode(frames(60, 4), (32, 32), FIXTURES / "two_seconds.webm", lossless=True)


class Art:
    """The project's SVG art, rasterised once at each size it is drawn at."""

    def __init__(self, folder):
        self.folder = Path(folder)
        self.cache = {}

    def get(self, name, size):
        key = (name, size)
        if key not in self.cache:
            png = self.folder / f"{name.replace('/', '_')}_{size}.png"
            subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", png, ART / f"{name}.svg"],
                           check=True)
            raw = subprocess.run(["ffmpeg", "-loglevel", "error", "-i", png, "-f", "rawvideo", "-pix_fmt", "rgba",
                                  "-"], check=True, capture_output=True).stdout
            self.cache[key] = np.frombuffer(raw, dtype=np.uint8).reshape(size, size, 4).astype(np.float32)
        return self.cache[key]


def sky():
    stops = [rgb(c) for c in SKY]
    t = np.linspace(0, 1, HEIGHT, dtype=np.float32)[:, None] * (len(stops) - 1)
    low = np.minimum(t.astype(int), len(stops) - 2)
    f = t - low
    column = np.array(stops)[low[:, 0]] * (1 - f) + np.array(stops)[low[:, 0] + 1] * f
    frame = np.repeat(column[:, None, :], WIDTH, axis=1)
    rng = np.random.default_rng(7)
    for x, y in zip(rng.integers(0, WIDTH, 40), rng.integers(0, HEIGHT // 2, 40)):
        frame[y:y + 3, x:x + 3] = frame[y:y + 3, x:x + 3] * 0.3 + 255 * 0.7
    return frame


def paste(frame, picture, x, y, alpha=1.0):
    """Draws an RGBA picture with its top-left corner at (x, y), clipped to the frame."""
    h, w = picture.shape[:2]
    x0, y0, x1, y1 = max(x, 0), max(y, 0), min(x + w, WIDTH), min(y + h, HEIGHT)
    if x0 >= x1 or y0 >= y1:
        return
    part = picture[y0 - y:y1 - y, x0 - x:x1 - x]
    a = part[:, :, 3:4] / 255 * alpha
    frame[y0:y1, x0:x1] = frame[y0:y1, x0:x1] * (1 - a) + part[:, :, :3] * a


def rect(frame, x, y, w, h, colour, alpha=1.0):
    frame[max(y, 0):y + h, max(x, 0):x + w] = frame[max(y, 0):y + h, max(x, 0):x + w] * (1 - alpha) + rgb(colour) * alpha


def board(frame, cells, x, y, cell, art):
    """An 8x8 board panel; `cells` maps (row, col) to a block colour index."""
    rect(frame, x - 12, y - 12, cell * 8 + 24, cell * 8 + 24, PANEL_EDGE)
    rect(frame, x - 8, y - 8, cell * 8 + 16, cell * 8 + 16, PANEL)
    for row in range(8):
        for col in range(8):
            rect(frame, x + col * cell + 2, y + row * cell + 2, cell - 4, cell - 4, EMPTY)
    for (row, col), colour in cells.items():
        paste(frame, art.get(f"blocks/{BLOCKS[colour]}", cell), x + col * cell, y + row * cell)


def ease(t):
    t = min(max(t, 0.0), 1.0)
    return 1 - (1 - t) ** 3


def line_clear(art, seconds):
    """A row fills block by block, flashes and clears; then the next row, in another colour."""
    background = sky()
    cell, bx, by = 56, (WIDTH - 56 * 8) // 2, 300
    crown = art.get("brand/crown", 160)
    for index in range(seconds * FPS):
        t = index / FPS
        frame = background.copy()
        paste(frame, crown, (WIDTH - 160) // 2, 90 + int(6 * math.sin(t * 2)))
        cycle, phase = divmod(t, 2.5)
        cells = {(r, c): (r + c) % 7 for r in range(5, 8) for c in range(8) if (r * 3 + c) % 4}
        row = 4
        colour = int(cycle) % 7
        filled = min(8, int(phase / 0.2))
        for c in range(filled):
            cells[(row, c)] = colour
        flashing = phase > 1.8
        if flashing:
            cells = {k: v for k, v in cells.items() if k[0] != row}
        board(frame, cells, bx, by, cell, art)
        if flashing:
            glow = max(0.0, 1 - (phase - 1.8) / 0.7)
            rect(frame, bx, by + row * cell, cell * 8, cell, "#FFD23F", 0.8 * glow)
        yield frame


def falling_blocks(art, seconds):
    """Blocks of every colour rain down and stack into a full board."""
    background = sky()
    cell, bx, by = 56, (WIDTH - 56 * 8) // 2, 320
    order = [(r, c) for r in range(7, -1, -1) for c in range(8)]
    for index in range(seconds * FPS):
        t = index / FPS
        frame = background.copy()
        landed = {}
        for n, (r, c) in enumerate(order):
            start = n * 0.1
            if t < start:
                break
            progress = ease((t - start) / 0.5)
            colour = (r * 5 + c * 3) % 8
            if progress >= 1:
                landed[(r, c)] = colour
        board(frame, landed, bx, by, cell, art)
        for n, (r, c) in enumerate(order):
            start = n * 0.1
            progress = (t - start) / 0.5
            if 0 <= progress < 1:
                y = int(-cell + (by + r * cell + cell) * ease(progress))
                paste(frame, art.get(f"blocks/{BLOCKS[(r * 5 + c * 3) % 8]}", cell), bx + c * cell, y)
        paste(frame, art.get("brand/crown", 120), (WIDTH - 120) // 2, 120)
        yield frame


def gem_shower(art, seconds):
    """Gems spring up from the bottom edge and fall back, over a board with a gold block at its heart."""
    background = sky()
    rng = np.random.default_rng(3)
    gems = [(rng.uniform(0, WIDTH - 64), rng.uniform(0, seconds), rng.uniform(500, 800), rng.uniform(-80, 80),
             BLOCKS[int(rng.integers(0, 7))]) for _ in range(60)]
    names = {"indigo": "indigo", "gold": "gold"}
    cell, bx, by = 48, (WIDTH - 48 * 8) // 2, 240
    for index in range(seconds * FPS):
        t = index / FPS
        frame = background.copy()
        cells = {(3, 3): 7, (3, 4): 7, (4, 3): 7, (4, 4): 7}
        for step in range(int(t * 2) % 12):
            cells[(step % 8, (step * 3) % 8)] = step % 7
        board(frame, cells, bx, by, cell, art)
        for x, start, speed, drift, colour in gems:
            age = t - start
            if 0 <= age < 2:
                y = HEIGHT - (speed * age - 400 * age * age)
                paste(frame, art.get(f"blocks/gem_{names.get(colour, colour)}", 64), int(x + drift * age), int(y))
        yield frame


CREATIVES = [("line_clear", line_clear, 10), ("falling_blocks", falling_blocks, 8), ("gem_shower", gem_shower, 6)]


def ads():
    with tempfile.TemporaryDirectory() as scratch:
        art = Art(scratch)
        for name, scene, seconds in CREATIVES:
            encode(scene(art, seconds), (WIDTH, HEIGHT), ADS / f"{name}.webm")
            print("wrote", (ADS / f"{name}.webm").relative_to(ROOT))


if __name__ == "__main__":
    fixtures() if "--fixtures" in sys.argv[1:] else ads()
