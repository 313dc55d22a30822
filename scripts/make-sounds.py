#!/usr/bin/env python3
"""Writes the game's sound clips (assets/Resources/Audio/*.wav) from synthesised tones and noise.

Run again after changing a recipe: python3 scripts/make-sounds.py. Output is deterministic (fixed seed)."""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "Resources", "Audio")


def envelope(i, n, attack, release):
    t = i / RATE
    total = n / RATE
    if t < attack:
        return t / attack
    if t > total - release:
        return max(0.0, (total - t) / release)
    return 1.0


def write(name, samples):
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples))
    print("wrote", os.path.relpath(path), len(samples) / RATE, "s")


def open_modal():
    # A rising two-note chime: the popup arrives.
    n = int(0.28 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        f = 660 if t < 0.12 else 990
        tone = math.sin(2 * math.pi * f * t) + 0.3 * math.sin(2 * math.pi * 2 * f * t)
        out.append(0.35 * tone * envelope(i, n, 0.005, 0.12))
    return out


def button_click():
    # A short wooden tick: filtered noise with a fast decay.
    rng = random.Random(7)
    n = int(0.06 * RATE)
    out, last = [], 0.0
    for i in range(n):
        last = 0.6 * last + 0.4 * rng.uniform(-1, 1)
        out.append(0.8 * last * math.exp(-i / (0.012 * RATE)))
    return out


def museum_music():
    # A calm loop of eight bars: a pentatonic arpeggio over a soft drone, ending where it starts.
    notes = [261.63, 293.66, 329.63, 392.00, 440.00, 392.00, 329.63, 293.66]
    beat = 0.5
    n = int(len(notes) * 2 * beat * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        step = int(t / beat) % len(notes)
        local = t - int(t / beat) * beat
        f = notes[step]
        note = math.sin(2 * math.pi * f * t) * math.exp(-local * 4)
        drone = 0.25 * math.sin(2 * math.pi * 130.81 * t) + 0.15 * math.sin(2 * math.pi * 196.0 * t)
        out.append(0.22 * (note + drone))
    return out


def reveal_fossil():
    # Earth crumbling off a find: a low thud under a rattle of falling grit.
    rng = random.Random(11)
    n = int(0.45 * RATE)
    out, last = [], 0.0
    for i in range(n):
        t = i / RATE
        last = 0.85 * last + 0.15 * rng.uniform(-1, 1)
        grit = last * (0.6 + 0.4 * math.sin(2 * math.pi * 23 * t)) * math.exp(-t * 6)
        thud = math.sin(2 * math.pi * (90 - 40 * t) * t) * math.exp(-t * 14)
        out.append(0.7 * (grit * 1.6 + 0.6 * thud) * envelope(i, n, 0.003, 0.1))
    return out


def collect_fossil():
    # A bright rising arpeggio: the find is boxed for the lab.
    n = int(0.42 * RATE)
    notes = [(0.0, 784.0), (0.09, 987.8), (0.18, 1318.5)]
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.0
        for start, f in notes:
            if t >= start:
                local = t - start
                v += math.sin(2 * math.pi * f * local) * math.exp(-local * 9)
        out.append(0.28 * v * envelope(i, n, 0.004, 0.08))
    return out


def get_currency():
    # Coins poured into the purse: a quick shimmer of high chimes over a soft clink.
    rng = random.Random(7)
    n = int(0.5 * RATE)
    chimes = [(0.0, 1568.0), (0.05, 2093.0), (0.11, 1760.0), (0.17, 2349.3), (0.24, 2637.0)]
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.0
        for start, f in chimes:
            if t >= start:
                local = t - start
                v += math.sin(2 * math.pi * f * local) * math.exp(-local * 14)
        clink = rng.uniform(-1, 1) * math.exp(-t * 40)
        out.append(0.22 * (v + 0.5 * clink) * envelope(i, n, 0.002, 0.1))
    return out


def dig_hit(seed, pitch):
    # A pick striking packed earth: a short knock with a burst of grit.
    rng = random.Random(seed)
    n = int(0.14 * RATE)
    out, last = [], 0.0
    for i in range(n):
        t = i / RATE
        last = 0.6 * last + 0.4 * rng.uniform(-1, 1)
        knock = math.sin(2 * math.pi * pitch * t) * math.exp(-t * 45)
        grit = last * math.exp(-t * 30)
        out.append(0.55 * (knock + 0.8 * grit) * envelope(i, n, 0.001, 0.03))
    return out


def block_break():
    # A block giving way: a dull crunch that tumbles into falling pebbles.
    rng = random.Random(23)
    n = int(0.38 * RATE)
    out, last = [], 0.0
    for i in range(n):
        t = i / RATE
        last = 0.75 * last + 0.25 * rng.uniform(-1, 1)
        crunch = last * math.exp(-t * 9)
        thump = math.sin(2 * math.pi * (120 - 70 * t) * t) * math.exp(-t * 20)
        pebbles = (rng.random() < 0.004) * rng.uniform(0.3, 0.8)
        out.append(0.6 * (1.4 * crunch + 0.7 * thump + pebbles) * envelope(i, n, 0.002, 0.08))
    return out


if __name__ == "__main__":
    write("OpenModal", open_modal())
    write("ButtonClick", button_click())
    write("MuseumMusic", museum_music())
    write("RevealFossil", reveal_fossil())
    write("CollectFossil", collect_fossil())
    write("GetCurrency", get_currency())
    write("DigHit1", dig_hit(31, 180.0))
    write("DigHit2", dig_hit(37, 150.0))
    write("BlockBreak", block_break())
