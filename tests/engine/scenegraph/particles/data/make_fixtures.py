#!/usr/bin/env python3
"""Writes the particle property lists the particle tests read, with Python's
own plist, gzip and zlib writers (run from this folder; the output is committed)."""
import base64
import gzip
import plistlib
import struct
import zlib


def png(width, height, rgba):
    """A non-interlaced 8-bit RGBA PNG of one colour."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    row = b"\x00" + bytes(rgba) * width
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(row * height)) + chunk(b"IEND", b""))


common = {
    "angle": 90.0, "angleVariance": 0.0, "duration": -1.0,
    "blendFuncSource": 770, "blendFuncDestination": 771,
    "startColorRed": 1.0, "startColorGreen": 0.0, "startColorBlue": 0.0, "startColorAlpha": 1.0,
    "startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.0,
    "startColorVarianceBlue": 0.0, "startColorVarianceAlpha": 0.0,
    "finishColorRed": 1.0, "finishColorGreen": 0.0, "finishColorBlue": 0.0, "finishColorAlpha": 1.0,
    "finishColorVarianceRed": 0.0, "finishColorVarianceGreen": 0.0,
    "finishColorVarianceBlue": 0.0, "finishColorVarianceAlpha": 0.0,
    "startParticleSize": 32.0, "startParticleSizeVariance": 0.0,
    "finishParticleSize": -1.0, "finishParticleSizeVariance": 0.0,
    "sourcePositionx": 480.0, "sourcePositiony": 320.0,
    "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
    "rotationStart": 0.0, "rotationStartVariance": 0.0, "rotationEnd": 0.0, "rotationEndVariance": 0.0,
    "particleLifespan": 2.0, "particleLifespanVariance": 0.0,
}

gravity = dict(common)
gravity.update({
    "configName": "plistlib_smoke", "maxParticles": 20, "emitterType": 0,
    "gravityx": 0.0, "gravityy": 0.0, "speed": 0.0, "speedVariance": 0.0,
    "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0, "rotationIsDir": False,
    "textureFileName": "no_such_smoke.png",
    "textureImageData": base64.b64encode(gzip.compress(png(4, 4, (255, 0, 0, 255)), mtime=0)).decode("ascii"),
})

radius = dict(common)
radius.update({
    "configName": "plistlib_ring", "maxParticles": 12, "emitterType": 1,
    "maxRadius": 12.9, "maxRadiusVariance": 1.5, "minRadius": 3.7, "rotatePerSecond": 45.6,
    "rotatePerSecondVariance": 2.0, "yCoordFlipped": -1,
})

with open("plistlib_gravity_embedded.plist", "wb") as out:
    plistlib.dump(gravity, out, fmt=plistlib.FMT_XML)
with open("plistlib_radius.plist", "wb") as out:
    plistlib.dump(radius, out, fmt=plistlib.FMT_XML)
