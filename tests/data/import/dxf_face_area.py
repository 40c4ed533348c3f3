# Independent count of the surface faces of a DXF drawing and their total
# area, read with Debian's python3-ezdxf (not with the program's reader).
# 3DFACE/SOLID count one face each, polyface meshes one per face record,
# INSERTs are expanded by ezdxf itself. Areas by Newell's formula.
import sys
import ezdxf
from ezdxf import recover


def area(points):
    nx = ny = nz = 0.0
    for i, a in enumerate(points):
        b = points[(i + 1) % len(points)]
        nx += (a[1] - b[1]) * (a[2] + b[2])
        ny += (a[2] - b[2]) * (a[0] + b[0])
        nz += (a[0] - b[0]) * (a[1] + b[1])
    return 0.5 * (nx * nx + ny * ny + nz * nz) ** 0.5


def faces(entity):
    kind = entity.dxftype()
    if kind in ("3DFACE", "SOLID"):
        v = [tuple(entity.dxf.get("vtx%d" % i)) for i in range(4)]
        yield v[:3] if v[3] == v[2] else v
    elif kind == "POLYLINE" and entity.is_poly_face_mesh:
        for face in entity.faces():
            yield [tuple(vertex.dxf.location) for vertex in face[:-1]]
    elif kind == "INSERT":
        for sub in entity.virtual_entities():
            yield from faces(sub)


doc, _ = recover.readfile(sys.argv[1])
count = 0
total = 0.0
for e in doc.modelspace():
    for f in faces(e):
        count += 1
        total += area(f)
print("faces %d area %.9f" % (count, total))
