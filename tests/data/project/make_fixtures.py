#!/usr/bin/env python3
"""Writes the hand-made process-list and modeling-form fixtures.

Every byte is laid out here from the record descriptions, independently of
the C++ readers and writers: little-endian numbers, archive strings with a
one-byte length, the 56-byte cutting condition with four zero bytes after
the spindle speed and the 32-byte common block with four zero bytes after
its number.
"""
import struct
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def i32(v):
    return struct.pack('<i', v)


def f64(v):
    return struct.pack('<d', v)


def s(text):
    data = text.encode('utf-8')
    assert len(data) <= 254
    return bytes([len(data)]) + data


def vec(x, y, z):
    return f64(x) + f64(y) + f64(z)


def cutparam(xy, z, cut_in, interval, spindle, margin, stay):
    return f64(xy) + f64(z) + f64(cut_in) + f64(interval) + i32(spindle) + i32(0) + f64(margin) + f64(stay)


def common(number, v1, v2, v3):
    return i32(number) + i32(0) + f64(v1) + f64(v2) + f64(v3)


def tool_record(tool_id, name, ttype, material, d, r, w, a, offset):
    header = b'Veltor KS Corporation CutLibrary' + bytes(16) + b'IIII'
    return (header + f64(2.0) + i32(tool_id) + s(name) + i32(ttype) + i32(material) +
            f64(d) + f64(r) + f64(w) + f64(a) + i32(offset))


def lib_block(xy, z, cut_in, interval, spindle, margin, stay):
    return f64(xy) + f64(z) + f64(cut_in) + f64(interval) + i32(spindle) + f64(margin) + f64(stay)


def cutparam_record(machine, spindle, material_id, material, tool_id, tool, blocks):
    out = f64(2.0) + i32(machine) + i32(spindle) + i32(material_id) + s(material) + i32(tool_id) + s(tool)
    for b in blocks:
        out += lib_block(*b)
    return out


# What a record without its own tool and cutting-parameter records carries
# once it is written again: an empty tool and the library's default record.
EMPTY_TOOL = tool_record(0, '', 0, 2, 0.0, 0.0, 0.0, 0.0, 0)
DEFAULT_CUTPARAM = cutparam_record(101, 1, 1, 'Stylenform', 3503, '3mm Square', [
    (15.0, 5.0, 3.0, 3.0, 6500, 0.0, 0.0),
    (15.0, 5.0, 3.0, 3.0, 6500, 0.2, 0.0),
    (15.0, 5.0, 1.5, 1.5, 6500, 0.0, 0.0),
    (0.0, 5.0, 2.0, 0.0, 6500, 0.0, 0.0),
])


def process(version, kind, name, *, enabled=1, side=1, c1=(0, 0, 0), c2=(0, 0, 0), area_set=0,
            tool_id=0, tool_name='', runout=0.0, path_type=1, start_corner=1,
            cond=(15.0, 5.0, 1.0, 1.0, 6500, 0.0, 0.0), comm=(0, 0.0, 0.0, 0.0),
            tool=None, record=None, cylindrical=0, index=0.0, tool_up=1.0, tail=b''):
    out = i32(version) + i32(kind) + s(name) + i32(enabled) + i32(side) + vec(*c1) + vec(*c2)
    out += i32(area_set) + i32(tool_id) + s(tool_name) + f64(runout) + i32(path_type)
    out += i32(0)  # no tool path
    out += i32(start_corner) + cutparam(*cond) + common(*comm)
    if version >= 200:
        out += tool + record
    if version >= 220:
        out += i32(cylindrical) + f64(index)
    if version >= 230:
        out += f64(tool_up)
    return out + tail


BALL = tool_record(3610, '6mm Ball', 2, 2, 6.0, 3.0, 0.0, 0.0, 4)
SQUARE = tool_record(3503, '3mm Square', 1, 2, 3.0, 0.0, 0.0, 0.0, 2)
DRILL = tool_record(2503, '3mm Drill', 31, 1, 3.0, 0.0, 0.0, 118.0, 1)
WAX = cutparam_record(121, 1, 5, 'Modeling Wax', 3610, '6mm Ball', [
    (20.0, 6.0, 2.0, 2.5, 7000, 0.0, 0.0),
    (18.0, 5.5, 1.5, 2.0, 7200, 0.25, 0.0),
    (16.0, 5.0, 1.0, 0.5, 7400, 0.0, 0.0),
    (0.0, 4.0, 1.0, 0.0, 7600, 0.0, 0.5),
])


def surf_tail(kind, set_z0, c1, c2, area_set):
    return i32(kind) + i32(set_z0) + vec(*c1) + vec(*c2) + i32(area_set)


def finish_tail(partial, outline, reserved, pitch):
    return i32(partial) + i32(outline) + f64(reserved) + i32(pitch)


def drill_tail(holes):
    out = i32(len(holes))
    for (x, y, z, depth) in holes:
        out += vec(x, y, z) + f64(depth)
    return out


def write(name, data):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(data)


def current_list():
    surf = process(230, 1, 'Level top', side=1, c1=(-4.0, -3.0, -1.5), c2=(44.0, 33.0, 0.0), area_set=1,
                   tool_id=3503, tool_name='3mm Square', path_type=3, start_corner=2,
                   cond=(25.0, 7.5, 1.0, 2.0, 8000, 0.0, 0.0), comm=(7, 1.25, 2.5, 3.75),
                   tool=SQUARE, record=WAX, tool_up=1.0,
                   tail=surf_tail(1, 0, (-4.0, -3.0, -1.5), (44.0, 33.0, 0.0), 1))
    rough = process(230, 2, 'Rough top', enabled=0, side=2, c1=(0.0, 0.0, -10.0), c2=(40.0, 30.0, 0.5),
                    area_set=1, tool_id=3610, tool_name='6mm Ball', runout=0.05, path_type=11, start_corner=4,
                    cond=(18.0, 5.5, 1.5, 2.0, 7200, 0.25, 0.0), tool=BALL, record=WAX,
                    cylindrical=0, index=90.0, tool_up=2.5,
                    tail=finish_tail(1, 0, 15.0, 1) + i32(1) + i32(1))
    finish = process(230, 3, 'Finish all', side=1, tool_id=3610, tool_name='6mm Ball', path_type=31,
                     cond=(16.0, 5.0, 1.0, 0.5, 7400, 0.0, 0.0), tool=BALL, record=WAX,
                     cylindrical=1, index=0.0, tool_up=1.0, tail=finish_tail(0, 1, 12.5, 0))
    drill = process(230, 4, 'Holes', side=1, tool_id=2503, tool_name='3mm Drill', path_type=0,
                    cond=(0.0, 4.0, 1.0, 0.0, 7600, 0.0, 0.5), tool=DRILL, record=WAX,
                    tail=drill_tail([(10.0, 10.0, 0.0, 5.0), (30.0, 20.0, -1.0, 7.5)]))
    return i32(4) + surf + rough + finish + drill


def old_list():
    finish100 = process(100, 3, 'Old finish', c1=(1.0, 2.0, -3.0), c2=(4.0, 5.0, 6.0), area_set=1,
                        tool_id=17, tool_name='Old tool', cond=(12.0, 4.0, 0.0, 0.5, 6000, 0.0, 0.0),
                        tail=i32(1))
    surf150 = process(150, 1, 'Old level', c1=(-1.0, -2.0, -0.5), c2=(9.0, 8.0, 0.0), area_set=1,
                      tool_id=3503, tool_name='3mm Square', tail=i32(1) + i32(1))
    # Version 200: outline flag and reserved value, no optimized-pitch flag.
    rough200 = process(200, 2, 'Rough 200', tool_id=3610, tool_name='6mm Ball',
                       cond=(18.0, 5.5, 1.5, 2.0, 7200, 0.25, 0.0), tool=BALL, record=WAX,
                       tail=i32(0) + i32(0) + f64(15.0) + i32(0) + i32(1))
    drill220 = process(220, 4, 'Drill 220', tool_id=2503, tool_name='3mm Drill', tool=DRILL, record=WAX,
                       cylindrical=0, index=45.0, tail=drill_tail([(1.0, 2.0, 3.0, 4.0)]))
    return i32(4) + finish100 + surf150 + rough200 + drill220


def old_list_as_current():
    finish = process(230, 3, 'Old finish', c1=(1.0, 2.0, -3.0), c2=(4.0, 5.0, 6.0), area_set=1,
                     tool_id=17, tool_name='Old tool', cond=(12.0, 4.0, 0.5, 0.5, 6000, 0.0, 0.0),
                     tool=EMPTY_TOOL, record=DEFAULT_CUTPARAM, tool_up=1.0,
                     tail=finish_tail(1, 1, 15.0, 0))
    surf = process(230, 1, 'Old level', c1=(-1.0, -2.0, -0.5), c2=(9.0, 8.0, 0.0), area_set=1,
                   tool_id=3503, tool_name='3mm Square', tool=EMPTY_TOOL, record=DEFAULT_CUTPARAM,
                   tail=surf_tail(1, 1, (-1.0, -2.0, -0.5), (9.0, 8.0, 0.0), 1))
    rough = process(230, 2, 'Rough 200', tool_id=3610, tool_name='6mm Ball',
                    cond=(18.0, 5.5, 1.5, 2.0, 7200, 0.25, 0.0), tool=BALL, record=WAX,
                    cylindrical=0, index=0.0, tool_up=1.0,
                    tail=finish_tail(0, 0, 15.0, 1) + i32(0) + i32(1))
    drill = process(230, 4, 'Drill 220', tool_id=2503, tool_name='3mm Drill', tool=DRILL, record=WAX,
                    cylindrical=0, index=45.0, tool_up=1.0, tail=drill_tail([(1.0, 2.0, 3.0, 4.0)]))
    return i32(4) + finish + surf + rough + drill


def frames():
    top = i32(1) + vec(-5.0, -5.0, 0.0) + vec(50.0, 40.0, 10.0) + f64(0.0) + f64(10.0)
    bottom = i32(2) + vec(-5.0, -7.0, 0.0) + vec(50.0, 44.0, 4.0) + f64(0.0) + f64(0.0)
    assert len(top) == 68 and len(bottom) == 68
    return top + bottom


if __name__ == '__main__':
    write('procs_v230.bin', current_list())
    write('procs_old.bin', old_list())
    write('procs_old_as_v230.bin', old_list_as_current())
    write('frames.bin', frames())
