#!/usr/bin/env python3
"""Writes the terrains the large-model benchmarks read: binary STL height
fields over 0..100 mm in x and y, heights between 0 and 100 mm, two
triangles per grid cell.

    bench/make_terrains.py [folder]     (default: $KV4_BENCH_DATA or /tmp/kv4-bench)

terrain_100k.stl has a 224 x 224 grid (100,352 facets), terrain_1m.stl a
708 x 708 grid (1,002,528 facets). The files are written once; an existing
file of the right size is kept.
"""
import math
import os
import struct
import sys

SIDE = 100.0
GRIDS = {"terrain_100k.stl": 224, "terrain_1m.stl": 708}


def height(x, y):
    # Rolling hills with a ridge across, scaled into 0..100 mm.
    h = 0.5 + 0.25 * math.sin(x / 7.0) * math.cos(y / 9.0) + 0.15 * math.sin((x + y) / 13.0)
    h += 0.1 * math.cos(math.hypot(x - 60.0, y - 40.0) / 5.0)
    return 100.0 * min(1.0, max(0.0, h))


def write(path, n):
    facets = 2 * n * n
    size = 84 + 50 * facets
    if os.path.exists(path) and os.path.getsize(path) == size:
        return
    z = [[height(SIDE * i / n, SIDE * j / n) for i in range(n + 1)] for j in range(n + 1)]
    record = struct.Struct("<12fH")
    tmp = path + ".part"
    with open(tmp, "wb") as out:
        out.write(b"kv4 benchmark terrain".ljust(80, b" "))
        out.write(struct.pack("<I", facets))
        for j in range(n):
            y0 = SIDE * j / n
            y1 = SIDE * (j + 1) / n
            row = []
            for i in range(n):
                x0 = SIDE * i / n
                x1 = SIDE * (i + 1) / n
                a = (x0, y0, z[j][i])
                b = (x1, y0, z[j][i + 1])
                c = (x1, y1, z[j + 1][i + 1])
                d = (x0, y1, z[j + 1][i])
                # The readers compute their own normals.
                row.append(record.pack(0.0, 0.0, 0.0, *a, *b, *c, 0))
                row.append(record.pack(0.0, 0.0, 0.0, *a, *c, *d, 0))
            out.write(b"".join(row))
    os.replace(tmp, path)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.environ.get("KV4_BENCH_DATA", "/tmp/kv4-bench")
    os.makedirs(folder, exist_ok=True)
    for name, n in GRIDS.items():
        write(os.path.join(folder, name), n)
        print(os.path.join(folder, name))


if __name__ == "__main__":
    main()
