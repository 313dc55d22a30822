#!/usr/bin/env python3
"""Writes the museum's four ambience loops (assets/Resources/Audio/MuseumAmbience*.wav) from synthesised noise and
voices: an empty hall's room tone, then the murmur of more and more visitors as the player's level grows.

Run again after changing a recipe: python3 scripts/make-museum-ambience.py. Output is deterministic (fixed seeds)."""
import math
import os
import random
import struct
import wave

RATE = 22050
SECONDS = 4.0
OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "Resources", "Audio")


def write(name, samples):
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples))
    print("wrote", os.path.relpath(path), len(samples) / RATE, "s")


def room_tone(rng, n, level):
    # Low rumble of a large hall: noise through two one-pole low-passes.
    out, a, b = [], 0.0, 0.0
    for _ in range(n):
        a = 0.97 * a + 0.03 * rng.uniform(-1, 1)
        b = 0.97 * b + 0.03 * a
        out.append(level * 12 * b)
    return out


def voices(rng, n, count):
    # Distant talk: each voice a low hum whose syllables come and go at a few per second. Every rate is a whole
    # number of cycles over the loop, so the loop has no seam.
    out = [0.0] * n
    for _ in range(count):
        pitch = rng.uniform(110, 240)
        pitch = round(pitch * SECONDS) / SECONDS
        syllables = rng.randint(10, 18)  # per loop
        phrase = rng.randint(1, 3)  # phrases per loop: the voice pauses between them
        phase = rng.uniform(0, 2 * math.pi)
        loudness = rng.uniform(0.4, 1.0)
        for i in range(n):
            t = i / RATE
            syllable = max(0.0, math.sin(2 * math.pi * syllables * t / SECONDS + phase)) ** 2
            talking = max(0.0, math.sin(2 * math.pi * phrase * t / SECONDS + 2 * phase))
            tone = math.sin(2 * math.pi * pitch * t) + 0.45 * math.sin(2 * math.pi * 2 * pitch * t + phase)
            out[i] += loudness * syllable * talking * tone
    return out


def steps(rng, n, count):
    # Footsteps on stone: short soft knocks at random places of the loop.
    out = [0.0] * n
    length = int(0.05 * RATE)
    for _ in range(count):
        at = rng.randrange(n)
        pitch = rng.uniform(140, 220)
        for j in range(length):
            t = j / RATE
            out[(at + j) % n] += 0.5 * math.sin(2 * math.pi * pitch * t) * math.exp(-t * 90)
    return out


def ambience(seed, voice_count, step_count, tone_level):
    rng = random.Random(seed)
    n = int(SECONDS * RATE)
    # The noise is not periodic: a quarter second more is made, and its end fades into the loop's start.
    fade = int(0.25 * RATE)
    tone = room_tone(rng, n + fade, tone_level)
    for i in range(fade):
        w = i / fade
        tone[i] = tone[i] * w + tone[n + i] * (1 - w)
    tone = tone[:n]
    talk = voices(rng, n, voice_count)
    walk = steps(rng, n, step_count)
    scale = 0.5 / max(1.0, math.sqrt(voice_count))
    return [tone[i] + 0.12 * scale * talk[i] + 0.25 * walk[i] for i in range(n)]


if __name__ == "__main__":
    write("MuseumAmbienceEmpty", ambience(41, 0, 1, 0.05))
    write("MuseumAmbienceSoft", ambience(43, 3, 3, 0.06))
    write("MuseumAmbienceMedium", ambience(47, 7, 6, 0.07))
    write("MuseumAmbienceFull", ambience(53, 14, 10, 0.08))
