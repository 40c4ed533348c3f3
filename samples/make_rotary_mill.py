#!/usr/bin/env python3
"""Writes the library files of an example machine whose rotary unit centres
the work, for cylindrical and indexed work (see the README, "Rotary work"):

- rotary_mill.csv: the machine (work area, speeds, one spindle, a rotary
  unit that centres the work and turns about X, no tool changer);
- rotary_mill_cutting.csv: its cutting parameters for the sample library's
  three tools and every built-in material on its spindle, with the record
  defaults (sample data, not tested cutting data).

Open the machine's file first (File > Open), choose it in Set > Select
Machine with its rotary unit, then open the cutting parameters."""
import os
import sys

HEADER = "HEADER,Veltor KS Corporation CutLibrary,\n"
MACHINE_ID = 901
SPINDLE_ID = 1
MATERIALS = range(1, 20)            # the built-in materials
TOOLS = (3503, 2503, 3003)          # the sample square end mill, drill, ball end mill
# Key, XY speed, Z speed, spindle, cutting-in, interval, finish margin, dwell.
CONDITIONS = (
    ("SURFACE", 15.0, 5.0, 6500, 3.0, 3.0, 0.0, 0.0),
    ("ROUGH", 15.0, 5.0, 6500, 3.0, 3.0, 0.2, 0.0),
    ("FINISH", 15.0, 5.0, 6500, 1.5, 1.5, 0.0, 0.0),
    ("DRILL", 0.0, 5.0, 6500, 2.0, 0.0, 0.0, 0.0),
)


def machine():
    lines = [
        HEADER, "LIBRARYTYPE,mcn,\n", "VERSION,3,\n",
        f"MACHINEID,{MACHINE_ID},\n", "MACHINESERIES,11,\n", "MACHINENAME,Rotary Mill,\n",
        "WORKAREAX,400,\n", "WORKAREAY,300,\n", "WORKAREAZ,155,\n", "RESOLUTION,0.01,\n",
        "MINXYSPEED,0.5,\n", "MAXXYSPEED,60,\n", "MINZSPEED,0.5,\n", "MAXZSPEED,30,\n",
        "COMMANDMODECOUNT,2,\n", "COMMANDMODE,1,\n", "COMMANDMODE,11,\n",
        "SPINDLECOUNT,1,\n", f"SPINDLEID,{SPINDLE_ID},\n", "SPINDLENAME,Standard,\n",
        "MINDIAMETER,1,\n", "MAXDIAMETER,6,\n", "MINSPINDLEREV,3000,\n", "MAXSPINDLEREV,12000,\n",
        # The rotary unit holds the work on its axis (work centering).
        "ROTARYCOUNT,1,\n",
        "ROTARYID,1,\n", "ROTARYNAME,Centring Rotary,\n", "MANDRELDIA,0,\n", "MAXWORKDIA,80,\n",
        "WORKCENTERING,1,\n", "AUTOROTATE,1,\n", "ROTARYAXIS,1,\n",
        "ATCCOUNT,0,\n", "ATCID,0,\n", "ATCNAME,,\n", "STOCKER,0,\n", "TOOLLENOFFSET,0,\n",
    ]
    return "".join(lines)


def cutting():
    lines = [HEADER, "LIBRARYTYPE,cpr,\n", "VERSION,2,\n", f"MACHINEID,{MACHINE_ID},\n",
             f"SPINDLEID,{SPINDLE_ID},\n"]
    for material in MATERIALS:
        lines.append(f"MATERIALID,{material},\n")
        for tool in TOOLS:
            lines.append(f"TOOLID,{tool},\n")
            for key, *values in CONDITIONS:
                lines.append(key + "," + "".join(f"{v:g}," for v in values) + "\n")
    lines.append("END,\n")
    return "".join(lines)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, text in (("rotary_mill.csv", machine()), ("rotary_mill_cutting.csv", cutting())):
        with open(os.path.join(folder, name), "w", newline="\r\n") as out:
            out.write(text)


if __name__ == "__main__":
    main()
