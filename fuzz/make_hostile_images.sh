#!/bin/sh
# Writes the two hostile images of the image loader's decoded-size budget into
# the folder $1 (once; kept there afterwards), made with Python's zlib and gzip:
#   dxt1-16384.dds.gz  a gzip-wrapped 16384 x 16384 DXT1 DDS of zeros (about 130 KB)
#   zeros-16384.png    a 16384 x 16384 RGBA PNG of zeros (about 1 MB)
set -eu
OUT=$1
[ -f "$OUT/dxt1-16384.dds.gz" ] && [ -f "$OUT/zeros-16384.png" ] && exit 0
mkdir -p "$OUT"
python3 - "$OUT" <<'PY'
import gzip, os, struct, sys, zlib

out = sys.argv[1]
side = 16384

# DDS: magic, 124-byte header (caps, height, width, linear size, one level), DXT1 pixel format.
header = struct.pack("<4s7I44x", b"DDS ", 124, 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000, side, side,
                     side * side // 2, 0, 1)
header += struct.pack("<2I4s5I", 32, 0x4, b"DXT1", 0, 0, 0, 0, 0)
header += struct.pack("<5I", 0x1000, 0, 0, 0, 0)
assert len(header) == 128
with gzip.open(os.path.join(out, "dxt1-16384.dds.gz"), "wb", compresslevel=9) as dds:
    dds.write(header)
    block = bytes(1 << 20)
    for _ in range(side * side // 2 // len(block)):
        dds.write(block)

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

stream = zlib.compressobj(9)
row = bytes(1 + side * 4)
idat = b"".join(stream.compress(row) for _ in range(side)) + stream.flush()
with open(os.path.join(out, "zeros-16384.png"), "wb") as png:
    png.write(b"\x89PNG\r\n\x1a\n")
    png.write(chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0)))
    png.write(chunk(b"IDAT", idat))
    png.write(chunk(b"IEND", b""))
PY
