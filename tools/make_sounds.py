#!/usr/bin/env python3
"""Writes the sample's sounds, short synthesised tones, into sample/content/@sound as 16-bit mono WAV files.

    tools/make_sounds.py [FOLDER]

The output is committed; run this again after changing a sound. The same script always writes the same bytes: the
noise comes from a fixed sequence, not from the clock. The ids under which the sample's module registers each file
are in sample/module/game/sounds.lua.
"""

import math
import pathlib
import struct
import sys
import wave

RATE = 22050
# The loudest sample of each sound that is not at full level: the music and the beam's hum go on under the rest.
PEAKS = {"music_battle": 0.5, "music_boss": 0.5, "beam": 0.3}


class Noise:
    """White noise in -1..1 from a fixed linear congruential sequence."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def note(semitones_from_a4):
    return 440.0 * 2 ** (semitones_from_a4 / 12)


def envelope(t, length, attack=0.005, release=None):
    """Rises over `attack` seconds and falls away exponentially, or linearly over the last `release` seconds."""
    if t < attack:
        return t / attack
    if release is None:
        return math.exp(-5 * (t - attack) / max(length - attack, 1e-6))
    return max(0.0, min(1.0, (length - t) / release))


def tone(length, frequency, shape="sine", attack=0.005, release=None, glide=0.0):
    """A tone whose frequency moves by `glide` times itself over its length."""
    samples = []
    phase = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        frequency_now = frequency * (1 + glide * t / length)
        phase += 2 * math.pi * frequency_now / RATE
        if shape == "square":
            value = 1.0 if math.sin(phase) >= 0 else -1.0
            value *= 0.5
        elif shape == "triangle":
            value = 2 / math.pi * math.asin(math.sin(phase))
        else:
            value = math.sin(phase)
        samples.append(value * envelope(t, length, attack, release))
    return samples


def noise(length, seed, attack=0.002, smooth=0.0):
    """Noise with a decaying envelope; `smooth` near 1 makes it duller."""
    source = Noise(seed)
    samples = []
    last = 0.0
    for i in range(int(length * RATE)):
        last = smooth * last + (1 - smooth) * source.next()
        samples.append(last * envelope(i / RATE, length, attack))
    return samples


def mix(*parts):
    """Adds (start seconds, gain, samples) parts into one."""
    end = max(int(start * RATE) + len(samples) for start, _, samples in parts)
    out = [0.0] * end
    for start, gain, samples in parts:
        offset = int(start * RATE)
        for i, value in enumerate(samples):
            out[offset + i] += gain * value
    return out


def normalised(samples, peak=0.8):
    top = max(abs(value) for value in samples) or 1.0
    return [value * peak / top for value in samples]


def loop(length, bpm, melody, bass, seed):
    """A loop of `length` seconds: eighth notes of the melody over quarter notes of the bass, with a soft hi-hat.
    Every note ends within the loop, so that it joins itself without a click."""
    eighth = 30 / bpm
    parts = []
    for index, step in enumerate(melody):
        if step is not None:
            parts.append((index * eighth, 0.35, tone(eighth * 0.95, note(step), "triangle", release=eighth * 0.5)))
    for index, step in enumerate(bass):
        parts.append((index * 2 * eighth, 0.45, tone(2 * eighth * 0.95, note(step - 24), "sine", release=eighth)))
    for index in range(int(length / eighth)):
        parts.append((index * eighth, 0.06 if index % 2 else 0.1, noise(0.04, seed + index, smooth=0.2)))
    samples = mix(*parts)
    total = int(length * RATE)
    return (samples + [0.0] * total)[:total]


def sounds():
    """Name -> samples, for every sound of the sample."""
    return {
        # A tower's shot: a short plucked twang that falls in pitch.
        "shot": mix((0, 0.7, tone(0.12, note(10), "triangle", glide=-0.5)), (0, 0.3, noise(0.03, 1, smooth=0.5))),
        # A hit on a monster: a dull tick.
        "hit": mix((0, 0.8, noise(0.07, 2, smooth=0.7)), (0, 0.4, tone(0.07, note(-12), glide=-0.4))),
        # A cannon's shot and a trap's blast: a low thump with a rumble.
        "blast": mix((0, 0.9, tone(0.3, note(-27), glide=-0.6)), (0, 0.6, noise(0.3, 3, smooth=0.85))),
        # A magic tower's shot: a rising zap.
        "zap": mix((0, 0.6, tone(0.18, note(5), "square", glide=1.5)), (0, 0.2, noise(0.05, 4, smooth=0.3))),
        # A beam's hum while it burns, a whole number of periods long so that it loops cleanly.
        "beam": [0.35 * math.sin(2 * math.pi * 110 * i / RATE) + 0.15 * math.sin(2 * math.pi * 330 * i / RATE) +
                 0.1 * math.sin(2 * math.pi * 550 * i / RATE) for i in range(RATE)],
        # A tower put on a slot: two notes up.
        "build": mix((0, 0.6, tone(0.1, note(0), "triangle")), (0.08, 0.6, tone(0.16, note(7), "triangle"))),
        # Two towers merged: a bright rising chord.
        "merge": mix(*[(i * 0.06, 0.4, tone(0.35, note(step), "triangle")) for i, step in enumerate((3, 7, 10, 15))]),
        # An item equipped: a short click and chime.
        "equip": mix((0, 0.5, noise(0.02, 5, smooth=0.4)), (0.01, 0.5, tone(0.2, note(14)))),
        # A relic upgraded: a climbing arpeggio.
        "upgrade": mix(*[(i * 0.08, 0.4, tone(0.3, note(step), "triangle")) for i, step in enumerate((0, 4, 7, 12, 16))]),
        # A boss enters: a low horn that swells and dies away.
        "boss": mix((0, 0.6, tone(1.2, note(-29), "square", attack=0.3, release=0.5)),
                    (0, 0.4, tone(1.2, note(-22), "triangle", attack=0.3, release=0.5))),
        # The battle's music: eight seconds in A major at 120 beats a minute.
        "music_battle": loop(8, 120, [0, 4, 7, 4, 9, 7, 4, None, 2, 5, 9, 5, 7, 5, 4, None,
                                      0, 4, 7, 12, 11, 7, 4, None, 2, 5, 4, 2, 0, None, None, None],
                             [0] * 4 + [5] * 4 + [2] * 4 + [7] * 4, 100),
        # The boss fight's music: four seconds in A minor, faster.
        "music_boss": loop(4, 150, [0, 3, 7, 3, 8, 7, 3, 0, -2, 2, 5, 2, 7, 5, 3, None, 0, 3, 7, 12],
                           [0] * 4 + [-4] * 4 + [-2] * 2, 200),
    }


def write(path, samples):
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, value)) * 32767)) for value in samples)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def main():
    folder = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                          pathlib.Path(__file__).resolve().parent.parent / "sample" / "content" / "@sound")
    folder.mkdir(parents=True, exist_ok=True)
    for name, samples in sounds().items():
        write(folder / (name + ".wav"), normalised(samples, PEAKS.get(name, 0.8)))


if __name__ == "__main__":
    main()
