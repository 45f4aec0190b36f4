#!/usr/bin/env python3
"""Draws the sample show's pictures and sounds (a ball, a star, a four-cell sprite sheet,
a chime and a short loop of music) and the picture of the editor's template. Standard
library only; the files are committed, this script says how they were made."""
import math
import os
import struct
import wave
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "samples", "media")
EDITOR_RESOURCES = os.path.join(os.path.dirname(__file__), "..", "editor", "resources")


def png(path, width, height, pixel):
    rows = b"".join(
        b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        f.write(chunk(b"IEND", b""))


def ball(x, y, size=64):
    r = size / 2
    d = math.hypot(x + 0.5 - r, y + 0.5 - r)
    if d > r:
        return (0, 0, 0, 0)
    shade = 1 - d / r * 0.6
    return (int(40 * shade), int(120 * shade), int(255 * shade), 255)


def star(x, y, size=64):
    c = size / 2
    angle = math.atan2(y + 0.5 - c, x + 0.5 - c)
    d = math.hypot(x + 0.5 - c, y + 0.5 - c)
    edge = c * (0.55 + 0.45 * abs(math.cos(2.5 * angle)))
    return (255, 210, 40, 255) if d < edge else (0, 0, 0, 0)


def sheet(x, y, cell=32):
    # Four cells side by side: a dot that grows from cell to cell.
    index = x // cell
    cx, cy = x % cell + 0.5 - cell / 2, y + 0.5 - cell / 2
    radius = 5 + index * 3
    return (255, 80 + 40 * index, 60, 255) if math.hypot(cx, cy) < radius else (0, 0, 0, 0)


def template_sprite(x, y, size=128):
    # A sun: an orange disc lit from the top left, with a ring of rays around it.
    c = size / 2
    dx, dy = x + 0.5 - c, y + 0.5 - c
    d = math.hypot(dx, dy)
    if d < c * 0.55:
        light = max(0.0, 1 - math.hypot(dx + c * 0.2, dy + c * 0.2) / (c * 0.8))
        return (255, int(150 + 100 * light), int(30 + 180 * light), 255)
    ray = abs(math.cos(6 * math.atan2(dy, dx)))
    if d < c * (0.62 + 0.36 * ray ** 4):
        return (255, 200, 40, 255)
    return (0, 0, 0, 0)


def tone(path, seconds, notes, volume=0.3, rate=22050):
    frames = bytearray()
    total = int(seconds * rate)
    for i in range(total):
        t = i / rate
        freq = notes[int(t / seconds * len(notes)) % len(notes)]
        fade = min(1.0, (total - i) / (rate * 0.05))
        value = int(32767 * volume * fade * math.sin(2 * math.pi * freq * t))
        frames += struct.pack("<h", value)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


os.makedirs(OUT, exist_ok=True)
png(os.path.join(OUT, "ball.png"), 64, 64, ball)
png(os.path.join(OUT, "star.png"), 64, 64, star)
png(os.path.join(OUT, "sheet.png"), 128, 32, sheet)
tone(os.path.join(OUT, "chime.wav"), 0.4, [880, 1320])
tone(os.path.join(OUT, "music.wav"), 4.0, [262, 330, 392, 523, 392, 330, 294, 247], volume=0.15)
# New in the editor opens "defaultAnimated.scc", whose sprite shows this picture from the
# program folder.
png(os.path.join(EDITOR_RESOURCES, "defaultSprite.png"), 128, 128, template_sprite)
