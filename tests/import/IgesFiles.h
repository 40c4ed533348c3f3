#pragma once
// A writer of small IGES files for the reader tests, written from the file
// layout (80-column lines, section letter in column 73, sequence number in
// 74-80; D entries of two lines of 8-column fields; P data in columns 1-64
// with the DE pointer in 65-72), independent of the reader.

#include <cstdio>
#include <string>
#include <vector>

struct IgesTestEntity {
    int type = 0;
    std::string params;  // the whole parameter text, record delimiter included
    int form = 0;
    int matrix = 0;
    std::string status = "00000000";
};

inline std::string IgesField(const std::string& text) {
    std::string f = text.size() >= 8 ? text.substr(0, 8) : std::string(8 - text.size(), ' ') + text;
    return f;
}

inline std::string IgesLine(const std::string& data, char letter, int seq) {
    std::string line = data.substr(0, 72);
    line.resize(72, ' ');
    line.push_back(letter);
    char num[16];
    std::snprintf(num, sizeof num, "%7d", seq);
    return line + num;
}

struct IgesTestFile {
    std::string start = "KV4 reader test";
    std::string global =
        "1H,,1H;,4Htest,8Htest.igs,,,32,38,6,308,15,,1.0,2,2HMM,1,0.01,,0.001,100.0,,,11,0,;";
    std::vector<IgesTestEntity> entities;
    char delimiter = ',';  // where P data may be wrapped

    // DE number of entity i.
    static int DE(int i) { return 2 * i + 1; }

    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        out.push_back(IgesLine(start, 'S', 1));
        int seq = 1;
        for (size_t i = 0; i < global.size(); i += 72)
            out.push_back(IgesLine(global.substr(i, 72), 'G', seq++));
        const int gCount = seq - 1;
        std::vector<std::vector<std::string>> pLines;
        int pSeq = 1;
        for (size_t i = 0; i < entities.size(); ++i) {
            std::vector<std::string> chunks;
            std::string rest = entities[i].params;
            while (!rest.empty()) {
                size_t cut = rest.size() <= 64 ? rest.size() : rest.rfind(delimiter, 63) + 1;
                if (cut == 0)
                    cut = 64;
                chunks.push_back(rest.substr(0, cut));
                rest.erase(0, cut);
            }
            std::vector<std::string> lines;
            for (const std::string& c : chunks) {
                std::string data = c;
                data.resize(64, ' ');
                data += IgesField(std::to_string(DE(static_cast<int>(i))));
                lines.push_back(IgesLine(data, 'P', 0));
            }
            pLines.push_back(lines);
        }
        int dSeq = 1;
        for (size_t i = 0; i < entities.size(); ++i) {
            const IgesTestEntity& e = entities[i];
            std::string first = IgesField(std::to_string(e.type)) + IgesField(std::to_string(pSeq)) +
                                IgesField("0") + IgesField("0") + IgesField("0") + IgesField("0") +
                                IgesField(std::to_string(e.matrix)) + IgesField("0") + IgesField(e.status);
            out.push_back(IgesLine(first, 'D', dSeq++));
            std::string second = IgesField(std::to_string(e.type)) + IgesField("0") + IgesField("0") +
                                 IgesField(std::to_string(pLines[i].size())) +
                                 IgesField(std::to_string(e.form));
            out.push_back(IgesLine(second, 'D', dSeq++));
            pSeq += static_cast<int>(pLines[i].size());
        }
        int p = 1;
        for (const auto& lines : pLines)
            for (const std::string& l : lines)
                out.push_back(IgesLine(l.substr(0, 72), 'P', p++));
        char t[80];
        std::snprintf(t, sizeof t, "S%07dG%07dD%07dP%07d", 1, gCount, dSeq - 1, p - 1);
        out.push_back(IgesLine(t, 'T', 1));
        return out;
    }

    static std::string Join(const std::vector<std::string>& lines, const std::string& eol = "\n") {
        std::string text;
        for (const std::string& l : lines)
            text += l + eol;
        return text;
    }

    std::string Text(const std::string& eol = "\n") const { return Join(Lines(), eol); }
};

// Subfigures nested `levels` deep over one member (kept out of the drawing
// as a dependent entity): the definition (308) of each level lists its one
// instance (408) of the level below `copies` times, and one drawn instance,
// moved by `at` (IGES text "x,y,z"), places the top: copies^levels copies
// of the member in a file of a few kB.
inline IgesTestFile IgesNestedSubfigures(IgesTestEntity member, int levels, int copies,
                                         const std::string& at = "0.,0.,0.") {
    const std::string dependent = "00010000";
    IgesTestFile f;
    member.status = dependent;
    f.entities.push_back(member);
    f.entities.push_back(
        {308, "308,0,3HSUB,1," + std::to_string(IgesTestFile::DE(0)) + ";", 0, 0, dependent});
    for (int level = 1; level <= levels; ++level) {
        const int instance = static_cast<int>(f.entities.size());
        f.entities.push_back({408, "408," + std::to_string(IgesTestFile::DE(instance - 1)) + ",0.,0.,0.,1.;",
                              0, 0, dependent});
        std::string members;
        for (int i = 0; i < copies; ++i)
            members += "," + std::to_string(IgesTestFile::DE(instance));
        f.entities.push_back({308, "308,0,3HSUB," + std::to_string(copies) + members + ";", 0, 0, dependent});
    }
    const int top = static_cast<int>(f.entities.size()) - 1;
    f.entities.push_back({408, "408," + std::to_string(IgesTestFile::DE(top)) + "," + at + ",1.;"});
    return f;
}
