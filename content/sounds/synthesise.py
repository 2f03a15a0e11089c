#!/usr/bin/env python3
"""Writes the game's short sound clips (16-bit mono WAV, 22050 Hz) into this folder.

Each clip is made from a few enveloped tones and filtered noise, so the folder needs nothing
from outside. Run it again after changing a recipe; the files are committed.
"""
import math
import random
import struct
import wave
from pathlib import Path

RATE = 22050


def envelope(i, n, attack=0.005, release=0.6):
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = max(0.0, 1.0 - (i / n)) ** (1.0 / max(release, 1e-3))
    return a * r


def tone(seconds, f0, f1=None, volume=0.5, shape="sine", release=0.6):
    n = int(seconds * RATE)
    f1 = f0 if f1 is None else f1
    out, phase = [], 0.0
    for i in range(n):
        f = f0 + (f1 - f0) * i / n
        phase += 2 * math.pi * f / RATE
        if shape == "square":
            s = 1.0 if math.sin(phase) > 0 else -1.0
        elif shape == "triangle":
            s = 2 / math.pi * math.asin(math.sin(phase))
        else:
            s = math.sin(phase)
        out.append(s * volume * envelope(i, n, release=release))
    return out


def noise(seconds, volume=0.4, smooth=0.0, release=0.5, seed=1):
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out, last = [], 0.0
    for i in range(n):
        last = last * smooth + rng.uniform(-1, 1) * (1 - smooth)
        out.append(last * volume * envelope(i, n, release=release))
    return out


def mix(*parts, offsets=None):
    offsets = offsets or [0.0] * len(parts)
    length = max(int(o * RATE) + len(p) for p, o in zip(parts, offsets))
    out = [0.0] * length
    for p, o in zip(parts, offsets):
        start = int(o * RATE)
        for i, s in enumerate(p):
            out[start + i] += s
    return out


CLIPS = {
    "BlowingSound": lambda: noise(0.6, 0.35, smooth=0.85, release=1.2),
    "Aaaahhh": lambda: mix(tone(0.7, 520, 380, 0.35, "triangle", 1.5), tone(0.7, 1040, 760, 0.1, "sine", 1.5)),
    "Catch": lambda: mix(tone(0.09, 880, 1320, 0.4), tone(0.12, 1320, 1760, 0.3), offsets=[0, 0.06]),
    "SlicedBot": lambda: mix(noise(0.12, 0.35, smooth=0.2, seed=3), tone(0.1, 2400, 1200, 0.15)),
    "ArrowRelease": lambda: mix(noise(0.18, 0.3, smooth=0.6, seed=4), tone(0.18, 300, 900, 0.15)),
    "ArrowHit": lambda: mix(tone(0.15, 180, 90, 0.5, "triangle"), noise(0.06, 0.3, seed=5)),
    "GunShot": lambda: mix(noise(0.3, 0.6, smooth=0.3, release=0.3, seed=6), tone(0.2, 120, 50, 0.4)),
    "CrateBreak": lambda: mix(noise(0.35, 0.45, smooth=0.5, release=0.4, seed=7), tone(0.2, 220, 110, 0.25, "square")),
    "GoldChestBreak": lambda: mix(tone(0.12, 1046, None, 0.3), tone(0.12, 1318, None, 0.3), tone(0.3, 1568, None, 0.3),
                                  offsets=[0, 0.08, 0.16]),
    "GameOver": lambda: mix(tone(0.25, 392, None, 0.35, "triangle"), tone(0.25, 330, None, 0.35, "triangle"),
                            tone(0.5, 262, None, 0.35, "triangle", 1.2), offsets=[0, 0.22, 0.44]),
}


def write(path, samples):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32000)) for s in samples))


if __name__ == "__main__":
    here = Path(__file__).resolve().parent
    for name, make in CLIPS.items():
        write(here / f"{name}.wav", make())
