"""Reads every WAV soundgen wrote with Python's wave module: mono 16-bit PCM, not empty, not silent."""
import array
import pathlib
import sys
import wave

folder = pathlib.Path(sys.argv[1])
files = sorted(folder.glob("*.wav"))
if not files:
    sys.exit(f"no WAV files in {folder}")
for path in files:
    with wave.open(str(path)) as sound:
        frames = sound.readframes(sound.getnframes())
        if (sound.getnchannels(), sound.getsampwidth()) != (1, 2) or sound.getnframes() == 0:
            sys.exit(f"{path.name}: {sound.getnchannels()} channels, {sound.getsampwidth()} bytes, {sound.getnframes()} frames")
        if not any(array.array("h", frames)):
            sys.exit(f"{path.name} is silent")
print(f"{len(files)} WAV files read back with Python's wave module")
