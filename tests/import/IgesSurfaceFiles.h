#pragma once
// IGES entity lists of trimmed surfaces for the surface tests, the damaged-
// file test and the benchmark, written from the record layouts.

#include <cstdio>
#include <string>
#include <vector>

#include "IgesFiles.h"

inline std::string IgesNum(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    std::string s = buf;
    if (s.find_first_of(".eE") == std::string::npos)
        s += ".";
    return s;
}

// A flat plate [x0, x0 + w] x [0, h] at z = 0 as a B-spline surface whose
// parameters are its millimetres, trimmed by its own rectangle (a composite
// of four lines) and a circular hole of radius r around (cx, cy). The
// records are appended to out; the trimmed surface is the last one. The
// plate's area is w h - pi r^2.
inline void AppendTrimmedPlate(std::vector<IgesTestEntity>& out, double x0, double w, double h, double cx,
                               double cy, double r) {
    const int base = static_cast<int>(out.size());
    auto de = [&](int k) { return std::to_string(IgesTestFile::DE(base + k)); };
    const std::string dependent = "00010000";
    const std::string param = "00010500";
    std::string s = "128,1,1,1,1,0,0,1,0,0,0.,0.," + IgesNum(w) + "," + IgesNum(w) + ",0.,0.," + IgesNum(h) +
                    "," + IgesNum(h) + ",1.,1.,1.,1.,";
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            s += IgesNum(x0 + i * w) + "," + IgesNum(j * h) + ",0.,";
    s += "0.," + IgesNum(w) + ",0.," + IgesNum(h) + ";";
    out.push_back({128, s, 0, 0, dependent});
    const double cu[5] = {0, w, w, 0, 0}, cv[5] = {0, 0, h, h, 0};
    for (int k = 0; k < 4; ++k)
        out.push_back({110,
                       "110," + IgesNum(cu[k]) + "," + IgesNum(cv[k]) + ",0.," + IgesNum(cu[k + 1]) + "," +
                           IgesNum(cv[k + 1]) + ",0.;",
                       0, 0, param});
    out.push_back({102, "102,4," + de(1) + "," + de(2) + "," + de(3) + "," + de(4) + ";", 0, 0, param});
    out.push_back({142, "142,1," + de(0) + "," + de(5) + ",0,1;", 0, 0, dependent});
    out.push_back({100,
                   "100,0.," + IgesNum(cx) + "," + IgesNum(cy) + "," + IgesNum(cx + r) + "," + IgesNum(cy) +
                       "," + IgesNum(cx + r) + "," + IgesNum(cy) + ";",
                   0, 0, param});
    out.push_back({142, "142,1," + de(0) + "," + de(7) + ",0,1;", 0, 0, dependent});
    out.push_back({144, "144," + de(0) + ",1,1," + de(6) + "," + de(8) + ";"});
}

// A file of count plates of 100 x 60 with a hole of radius 15, side by side.
inline std::string TrimmedPlatesFile(int count) {
    IgesTestFile f;
    for (int i = 0; i < count; ++i)
        AppendTrimmedPlate(f.entities, 120.0 * i, 100.0, 60.0, 40.0, 30.0, 15.0);
    return f.Text();
}
