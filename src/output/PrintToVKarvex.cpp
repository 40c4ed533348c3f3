/*
 * Puts a descriptive header in front of the program in a simulator file. Open lets the file
 * channel create the file and then writes the header through the same channel, so its line ends
 * are converted like those of the program. The simulator record must therefore be filled before
 * Open is called.
 */
#include "output/PrintToVKarvex.h"

#include <string>

#include "geometry/Tolerance.h"
#include "platform/NumText.h"

namespace {

// The simulator reads the header's names into fields of 31 characters, and
// reads the header line by line: a name is cut to that length (at a whole
// UTF-8 character) and may not break its line.
constexpr size_t kHeaderNameLength = 31;

std::string HeaderName(const std::string& text) {
    std::string out = text.substr(0, kHeaderNameLength);
    if (text.size() > kHeaderNameLength) {
        // Drop a character cut in the middle.
        size_t end = out.size();
        size_t start = end;
        // Steps back over UTF-8 continuation bytes to reach the byte that starts the last
        // character.
        while (start > 0 && (static_cast<unsigned char>(out[start - 1]) & 0xC0) == 0x80)
            --start;
        if (start > 0) {
            const unsigned char lead = static_cast<unsigned char>(out[start - 1]);
            // The lead byte tells how long the character should be. If a three-byte character
            // begins at the 30th byte, two of its bytes fit within 31; 2 is less than 3, so the
            // name is cut to 29 bytes.
            const size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (end - (start - 1) < need)
                out.resize(start - 1);
        }
    }
    // Control characters become blanks, since a line feed inside a name would start a new header
    // line.
    for (char& c : out) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            c = ' ';
    }
    return out;
}

}  // namespace

int CPrintToVKarvex::Open(const char* path) {
    if (!CPrintToFile::Open(path))
        return 0;
    if (!WriteSimulatorHeader()) {
        Close();
        return 0;
    }
    return 1;
}

int CPrintToVKarvex::WriteSimulatorHeader() {
    const tagSIMULATORDATA& d = m_data;
    // The resolution is a divisor below, so zero or a negative value fails the header and with it
    // Open.
    if (!IsGreaterTol(d.resolution, 0.0))
        return 0;
    const int toolCode = SimulatorToolCode(d.toolType);
    const CVector origin = d.origin + d.originShift;
    // Rounded to the nearest whole number by the cast further down: 0.01 mm per step gives 2540.5
    // and so 2540. The limit is tested first because a larger value does not fit an int.
    const double stepsPerInch = 25.4 / d.resolution + 0.5;
    if (!(stepsPerInch < 2147483647.0))
        return 0;

    std::string header;
    header += "Veltor integrated tool path data\n";
    header += "APP_NAME = " + HeaderName(d.appName) + "\n";
    header += "DOC_NAME = " + HeaderName(d.docName) + "\n";
    header += FormatC("TOOL = %d\n", toolCode);
    header += FormatC("TOOL_DIA = %.3f\n", d.toolDiameter);
    header += FormatC("TIP_DIA = %.3f\n", d.tipDiameter);
    header += FormatC("TIP_ANGLE = %.2f\n", d.tipAngle);
    header += "MATERIAL = " + HeaderName(d.materialName) + "\n";
    header += FormatC("SIZE = %.3f,%.3f,%.3f\n", d.size.x, d.size.y, d.size.z);
    header += FormatC("ORIGIN = %.3f,%.3f,%.3f\n", origin.x, origin.y, origin.z);
    header += "MACHINE = " + HeaderName(d.machineName) + "\n";
    header += FormatC("RESO = %d\n", static_cast<int>(stepsPerInch));
    header += FormatC("ACCEL = %.2f\n", d.acceleration);
    header += FormatC("VSMAX = %.2f\n", d.maxSpeed);
    header += FormatC("NEWWORKPIECE = %d\n", d.newWorkpiece == 1 ? 1 : 0);
    // This tool code alone carries an outline, written as pairs of x and z; the y of the points is
    // not used.
    if (toolCode == 3) {
        header += "BEGIN_TOOL = 4\n";
        for (const CVector& p : d.toolOutline)
            header += FormatC("%.3f,%.3f;\n", p.x, p.z);
        header += "END_TOOL\n";
    }
    header += "End of Header\n";
    return WriteString(header);
}
