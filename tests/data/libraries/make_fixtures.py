#!/usr/bin/env python3
"""Writes the library-file fixtures of this folder from the file layouts.

The files are the reference the tests compare with byte for byte, so they
are built here independently of the C++ code. Run it only on purpose
(python3 make_fixtures.py) after a deliberate format change and review the
difference before committing it.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def header(version):
    text = b"Veltor KS Corporation CutLibrary"
    assert len(text) == 32
    return text + b"\0" * 16 + b"\x49" * 4 + struct.pack("<d", version)


def i32(*values):
    return b"".join(struct.pack("<i", v) for v in values)


def f64(*values):
    return b"".join(struct.pack("<d", v) for v in values)


def s(text):
    data = text.encode("utf-8")
    assert len(data) < 255
    return bytes([len(data)]) + data


def raw(text, size):
    data = text.encode("utf-8")
    assert len(data) <= size
    return data + b"\0" * (size - len(data))


def machine_v3(mid, series, name, work, res, speeds, flags, cpm, modes, spindles, rotaries, atcs):
    out = header(3.0) + i32(mid, series) + s(name) + f64(*work) + f64(res) + f64(*speeds)
    out += i32(*flags) + s(cpm)
    out += i32(len(modes)) + i32(*modes)
    out += i32(len(spindles))
    for sid, sname, dmin, dmax, rmin, rmax in spindles:
        out += i32(sid) + s(sname) + f64(dmin, dmax) + i32(rmin, rmax)
    out += i32(len(rotaries))
    for rid, rname, axis, mandrel, maxwork, centering, autorot in rotaries:
        out += i32(rid) + s(rname) + i32(axis) + f64(mandrel, maxwork) + i32(centering, autorot)
    out += i32(len(atcs))
    for aid, aname, stocker, offsets in atcs:
        out += i32(aid) + s(aname) + i32(stocker, offsets)
    return out


BUILTIN_SPINDLES = [(1, "Standard", 1.0, 6.0, 3000, 12000), (2, "TCU-420T", 3.0, 10.0, 3200, 12000)]


def files():
    f = {}
    # The built-in machine as a new record holds it.
    f["builtin_v3.mcn"] = machine_v3(
        121, 11, "KRX-420", (650.0, 450.0, 155.0), 0.01, (0.5, 85.0, 0.5, 85.0), (1, 0, 1, 1), "krx420.cpm",
        [1, 11], BUILTIN_SPINDLES, [(0, "", 0, 0.0, 155.0, 0, 1), (1, "RTU-420", 1, 0.0, 155.0, 0, 1)], [])

    # A machine of the second format: no direct-revolution and speed-limit
    # fields, rotary units end after their axis.
    v2 = header(2.0) + i32(101, 11) + s("KRX-300") + f64(400.0, 300.0, 100.0) + f64(0.02)
    v2 += f64(0.25, 60.0, 0.5, 30.0) + i32(1) + i32(0) + s("krx300.cpm")
    v2 += i32(1) + i32(1)
    v2 += i32(1) + i32(1) + s("Standard") + f64(0.5, 6.0) + i32(2000, 10000)
    v2 += i32(1) + i32(1) + s("RTU-300") + i32(2)
    v2 += i32(1) + i32(3) + s("ATC-4") + i32(4, 5)
    f["machine_v2.mcn"] = v2
    f["machine_v2_as_v3.mcn"] = machine_v3(
        101, 11, "KRX-300", (400.0, 300.0, 100.0), 0.02, (0.25, 60.0, 0.5, 30.0), (1, 0, 1, 0), "krx300.cpm",
        [1], [(1, "Standard", 0.5, 6.0, 2000, 10000)], [(1, "RTU-300", 2, 0.0, 100.0, 0, 1)], [(3, "ATC-4", 4, 5)])

    # The first format: raw fixed-size names, no series.
    v1 = header(1.0) + i32(12) + raw("MX-12", 32) + f64(200.0, 150.0, 60.0) + f64(0.01)
    v1 += f64(0.5, 15.0, 0.5, 15.0) + i32(0) + i32(1) + raw("mx12.cpm", 256)
    v1 += i32(2) + i32(1, 2)
    v1 += i32(1) + i32(1) + raw("Spindle A", 32) + i32(0) + f64(1.0, 3.175) + i32(5000, 15000)
    v1 += i32(1) + i32(1) + raw("Rotary A", 32) + i32(0) + f64(9.0, 99.0) + i32(1, 0, 3) + i32(0)
    v1 += i32(1) + i32(2) + raw("Changer", 32) + i32(6, 7)
    f["machine_v1.mcn"] = v1
    f["machine_v1_as_v3.mcn"] = machine_v3(
        12, 1, "MX-12", (200.0, 150.0, 60.0), 0.01, (0.5, 15.0, 0.5, 15.0), (0, 0, 1, 1), "mx12.cpm",
        [1, 2], [(1, "Spindle A", 1.0, 3.175, 5000, 15000)], [(1, "Rotary A", 3, 0.0, 60.0, 0, 1)],
        [(2, "Changer", 6, 7)])
    # A model the first format never described: only its id is read.
    f["machine_v1_id50.mcn"] = header(1.0) + i32(50)

    f["material_v2.mtl"] = header(2.0) + i32(2, 1, 2002) + s("") + s("grain light")
    f["user_material_v2.mtl"] = header(2.0) + i32(1500, 21, 2004) + s("My Board") + s("")
    old = header(0.1) + i32(22, 2001) + raw("Old Board", 256) + raw("grey", 260)
    f["material_v01.mtl"] = old
    f["material_v01_as_v2.mtl"] = header(2.0) + i32(22, 11, 2001) + s("Old Board") + s("grey")

    f["tool_v2.tol"] = header(2.0) + i32(3503) + s("3mm Square") + i32(1, 2) + f64(3.0, 0.0, 0.0, 0.0) + i32(1)
    f["tool_v1.tol"] = header(1.0) + i32(3601) + raw("6mm Ball", 32) + i32(2, 1) + i32(0) + \
        f64(6.0, 3.0, 0.5, 30.0) + i32(7)
    f["tool_v1_as_v2.tol"] = header(2.0) + i32(3601) + s("6mm Ball") + i32(2, 1) + f64(6.0, 3.0, 0.5, 30.0) + i32(7)

    def cond(xy, z, cut, step, rpm, margin, stay):
        return f64(xy, z, cut, step) + i32(rpm) + f64(margin, stay)

    def old_cond(xy, z, cut, step, rpm, margin, stay):
        return f64(xy, z, cut, step) + i32(rpm) + i32(0) + f64(margin, stay)

    conds_a = [(20.0, 6.0, 2.0, 2.0, 8000, 0.0, 0.0), (20.0, 6.0, 2.0, 2.0, 8000, 0.3, 0.0),
               (18.0, 5.0, 1.0, 0.5, 9000, 0.0, 0.0), (0.0, 4.0, 1.5, 0.0, 7000, 0.0, 0.5)]
    conds_b = [(10.0, 2.5, 0.5, 0.25, 12000, 0.0, 0.0), (10.0, 2.5, 0.5, 0.25, 12000, 0.1, 0.0),
               (9.5, 2.0, 0.25, 0.125, 12000, 0.0, 0.0), (0.0, 1.0, 0.5, 0.0, 11000, 0.0, 1.25)]
    rec_a = f64(2.0) + i32(121, 1, 2) + s("Modeling Board") + i32(3503) + s("3mm Square")
    rec_a += b"".join(cond(*c) for c in conds_a)
    rec_b = f64(2.0) + i32(121, 2, 1501) + s("My Board") + i32(3601) + s("6mm Ball")
    rec_b += b"".join(cond(*c) for c in conds_b)
    f["cutparam_v2.cpr"] = header(2.0) + i32(121) + i32(2) + rec_a + rec_b

    old_rec = i32(2, 22, 3601) + b"".join(old_cond(*c) for c in conds_b) + i32(5) + i32(0) + f64(1.5, 2.5, 3.5)
    assert len(old_rec) == 268
    f["cutparam_v1.cpm"] = header(1.0) + i32(1) + old_rec
    # Saved again: the machine id the array held (101 for a new one), the
    # names a new record holds, no common block.
    new_rec = f64(2.0) + i32(101, 2, 22) + s("Stylenform") + i32(3601) + s("3mm Square")
    new_rec += b"".join(cond(*c) for c in conds_b)
    f["cutparam_v1_as_v2.cpr"] = header(2.0) + i32(101) + i32(1) + new_rec
    return f


if __name__ == "__main__":
    for name, data in sorted(files().items()):
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(data)
        print(f"{name}: {len(data)} bytes")
