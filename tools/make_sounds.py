#!/usr/bin/env python3
"""Writes the event sounds of data/Sounds: short two-tone chimes, 16-bit mono PCM."""
import math
import struct
import sys
import wave
from pathlib import Path

RATE = 22050


def chime(freqs, note=0.12, gap=0.02, volume=0.35):
    samples = []
    for f in freqs:
        n = int(RATE * note)
        for i in range(n):
            env = min(1.0, i / 200) * math.exp(-3.0 * i / n)
            samples.append(volume * env * math.sin(2 * math.pi * f * i / RATE))
        samples.extend([0.0] * int(RATE * gap))
    return samples


def write(path, samples):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(s * 32767)) for s in samples))


def main(folder):
    out = Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    write(out / "Connect.wav", chime([660, 880]))
    write(out / "Exit.wav", chime([880, 587]))
    write(out / "Ring.wav", chime([1200, 950, 1200, 950], note=0.08, gap=0.01))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "data" / "Sounds")
