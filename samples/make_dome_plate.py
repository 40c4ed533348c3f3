#!/usr/bin/env python3
"""Writes dome_plate.stl: a hemisphere of radius 15 mm standing on a
60 x 40 x 5 mm plate, centred on it (binary STL, millimetres). The sample
model of the README and the fixture of the windowed road test."""
import math
import struct
import sys

R, STEP = 15.0, 10.0
PLATE = (60.0, 40.0, 5.0)
CX, CY, CZ = PLATE[0] / 2, PLATE[1] / 2, PLATE[2]


def dome():
    rings, around = round(90 / STEP), round(360 / STEP)

    def at(ring, i):
        lat, lon = math.radians(ring * STEP), math.radians((i % around) * STEP)
        return (CX + R * math.cos(lat) * math.cos(lon), CY + R * math.cos(lat) * math.sin(lon),
                CZ + R * math.sin(lat))

    pole, centre = (CX, CY, CZ + R), (CX, CY, CZ)
    for j in range(rings):
        for i in range(around):
            if j + 1 < rings:
                yield at(j, i), at(j, i + 1), at(j + 1, i + 1)
                yield at(j, i), at(j + 1, i + 1), at(j + 1, i)
            else:
                yield at(j, i), at(j, i + 1), pole
    for i in range(around):
        yield centre, at(0, i + 1), at(0, i)


def plate():
    x, y, z = PLATE
    v = [(x if k & 1 else 0.0, y if k & 2 else 0.0, z if k & 4 else 0.0) for k in range(8)]
    for a, b, c in ((0, 2, 1), (1, 2, 3), (4, 5, 6), (5, 7, 6), (0, 1, 4), (1, 5, 4),
                    (2, 6, 3), (3, 6, 7), (0, 4, 2), (2, 4, 6), (1, 3, 5), (3, 7, 5)):
        yield v[a], v[b], v[c]


def normal(a, b, c):
    u = [b[k] - a[k] for k in range(3)]
    w = [c[k] - a[k] for k in range(3)]
    n = (u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0])
    length = math.sqrt(sum(t * t for t in n)) or 1.0
    return tuple(t / length for t in n)


facets = list(plate()) + list(dome())
out = sys.argv[1] if len(sys.argv) > 1 else "dome_plate.stl"
with open(out, "wb") as f:
    f.write(b"KV4 sample: hemisphere R15 on a 60 x 40 x 5 plate".ljust(80, b" "))
    f.write(struct.pack("<I", len(facets)))
    for a, b, c in facets:
        f.write(struct.pack("<12fH", *normal(a, b, c), *a, *b, *c, 0))
