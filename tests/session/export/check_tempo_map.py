#!/usr/bin/env python3
"""Reads Spanmark's tempo maps with mido, a MIDI reader independent of JUCE, and checks each
against what it must hold: every hit's marker within 1 ms of the hit (times through mido's own
tick-to-second conversion along the file's tempo map), the meters at their bar lines, the marker names, the SMPTE
offset bytes, the two tracks and a note on every hit.

    check_tempo_map.py <folder with name.mid and name.json pairs>
    check_tempo_map.py <file.mid> <expected.json>

Exits 77 (skipped) when mido is not installed.
"""

import json
import pathlib
import sys

try:
    import mido
except ImportError:
    print("check_tempo_map: python3-mido is missing (scripts/install-deps.sh installs it)")
    sys.exit(77)

ONE_MS = 0.001
RATE_CODES = {24: 0, 25: 1, 29.97: 2, 30: 3}


def check(mid_path, expected):
    problems = []
    mid = mido.MidiFile(str(mid_path), charset="utf-8")

    if mid.type != 1 or mid.ticks_per_beat != 960 or len(mid.tracks) != 2:
        return [f"format {mid.type}, {mid.ticks_per_beat} ticks per quarter, {len(mid.tracks)} tracks"]

    if [track.name for track in mid.tracks] != ["Tempo Map", "Hits"]:
        problems.append(f"track names {[track.name for track in mid.tracks]}")

    hits = expected["hits"]
    markers, meters, smpte, note_ons = [], [], [], []
    now = 0.0

    # Iterating the file merges its tracks and gives each message's time in seconds since the
    # one before, through the tempos met on the way.
    for msg in mid:
        now += msg.time

        if msg.type == "marker":
            markers.append((msg.text, now))
        elif msg.type == "time_signature":
            meters.append((now, msg.numerator, msg.denominator, msg.clocks_per_click, msg.notated_32nd_notes_per_beat))
        elif msg.type == "smpte_offset":
            smpte.append((now, msg))
        elif msg.type == "note_on" and msg.velocity > 0:
            note_ons.append((now, msg))

    names = [name for name, _ in markers]
    if names != expected["markers"]:
        problems.append(f"markers {names}, expected {expected['markers']}")

    for i, (name, time) in enumerate(markers[: len(hits)]):
        if abs(time - hits[i]) > ONE_MS:
            problems.append(f"marker {i} ({name}) at {time:.6f} s, the hit is at {hits[i]:.6f} s")

    expected_meters = expected["meters"]
    if len(meters) != len(expected_meters):
        problems.append(f"{len(meters)} time signatures, expected {len(expected_meters)}")
    for (time, numerator, denominator, clocks, thirty_seconds), want in zip(meters, expected_meters):
        if abs(time - want["seconds"]) > ONE_MS or (numerator, denominator) != (want["numerator"], want["denominator"]):
            problems.append(f"time signature {numerator}/{denominator} at {time:.6f} s, expected {want}")
        if clocks != 96 // denominator or thirty_seconds != 8:
            problems.append(f"time signature {numerator}/{denominator} with {clocks} clocks and {thirty_seconds} 32nds")

    if len(smpte) != 1:
        problems.append(f"{len(smpte)} SMPTE offsets")
    else:
        time, msg = smpte[0]
        # mido 1.2 splits the hour byte as rate in bits 6-7 and hours in bits 0-5 (the file
        # format has the rate in bits 5-6): put the byte back together as it split it.
        written = [(RATE_CODES[msg.frame_rate] << 6) | msg.hours, msg.minutes, msg.seconds, msg.frames, msg.sub_frames]
        if written != expected["smpte"] or time != 0.0:
            problems.append(f"SMPTE offset {written} at {time} s, expected {expected['smpte']}")

    # The SMPTE offset comes before anything that takes time in the tempo track.
    tick = 0
    for msg in mid.tracks[0]:
        tick += msg.time
        if msg.type == "smpte_offset" and tick != 0:
            problems.append("the SMPTE offset is not at the start of the tempo track")
        if msg.type == "end_of_track":
            marker_ticks = [t for t in _ticks_of(mid.tracks[0], "marker")]
            if marker_ticks and tick != marker_ticks[-1]:
                problems.append(f"the tempo track ends at tick {tick}, the last hit is at {marker_ticks[-1]}")

    distinct_hits = sorted(set(hits))
    if len(note_ons) != len(distinct_hits):
        problems.append(f"{len(note_ons)} hit notes for {len(distinct_hits)} hits")
    for (time, msg), hit in zip(note_ons, distinct_hits):
        if abs(time - hit) > ONE_MS or msg.note != 60 or msg.velocity != 100 or msg.channel != 0:
            problems.append(f"hit note {msg} at {time:.6f} s, the hit is at {hit:.6f} s")

    return problems


def _ticks_of(track, kind):
    tick = 0
    for msg in track:
        tick += msg.time
        if msg.type == kind:
            yield tick


def main(argv):
    if len(argv) == 3:
        pairs = [(pathlib.Path(argv[1]), pathlib.Path(argv[2]))]
    elif len(argv) == 2:
        folder = pathlib.Path(argv[1])
        pairs = [(mid, mid.with_suffix(".json")) for mid in sorted(folder.glob("*.mid"))]
        if not pairs:
            print(f"check_tempo_map: no .mid files in {folder}")
            return 1
    else:
        print(__doc__)
        return 2

    failed = False
    for mid_path, json_path in pairs:
        problems = check(mid_path, json.loads(json_path.read_text(encoding="utf-8")))
        print(f"{mid_path.name}: {'ok' if not problems else 'FAILED'}")
        for problem in problems:
            print(f"    {problem}")
        failed = failed or bool(problems)

    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
