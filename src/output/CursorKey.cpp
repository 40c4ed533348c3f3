/*
 * Writes one positioning move as a complete small program and sends it through a channel. Move
 * picks a writer class by command mode, and MoveWith builds a fresh writer, hands it the settings
 * and both flags and calls MoveHead. MoveHead opens the channel and then calls Begin, MoveTo and
 * End. That order matters: the QPL-1 Begin sets the step scale and the NC Begin the feed that
 * their MoveTo relies on.
 */
#include "output/CursorKey.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "geometry/Tolerance.h"
#include "output/NcCode.h"
#include "output/PrintStream.h"
#include "platform/NumText.h"

namespace {

constexpr double kJogApproachDistance = 1.0;

template <class Writer>
int MoveWith(const CCursorKey& key, const CVector& target) {
    // Catches what MoveHead lets through: exceptions while the channel is created or opened, in
    // Begin, in End and on closing.
    try {
        auto writer = std::make_unique<Writer>();
        writer->Settings() = key.settings;
        writer->raiseTool = key.raiseTool;
        writer->spindleOn = key.spindleOn;
        return writer->MoveHead(target);
    } catch (const std::exception& e) {
        ReportOutputException(e);
        return 0;
    }
}

}  // namespace

CCursorKey::CCursorKey() {
    settings.approachDistance = kJogApproachDistance;
}

CCursorKey::~CCursorKey() = default;

int CCursorKey::Move(const CVector& target) {
    switch (settings.commandMode) {
        case OUTPUT_MODE_QPL1:
        case OUTPUT_MODE_QPL1_2:
            return MoveByQpl1(target);
        case OUTPUT_MODE_NC:
            return MoveByNcCode(target);
        default:
            return 0;
    }
}

int CCursorKey::MoveByQpl1(const CVector& target) {
    return MoveWith<CCsrKeyQpl1>(*this, target);
}

int CCursorKey::MoveByNcCode(const CVector& target) {
    return MoveWith<CCsrKeyNcCode>(*this, target);
}

int CCsrKeyWriter::MoveHead(const CVector& target) {
    std::unique_ptr<CPrintStream> channel = CreateChannel();
    if (!channel || !channel->Open(m_settings.outputName.c_str()))
        return 0;
    // Declared after channel and so destroyed before it: the writer's stream pointer is cleared on
    // every way out while the channel still exists.
    struct StreamReset {
        CCutData* writer;
        ~StreamReset() { writer->SetStream(nullptr); }
    } reset{this};
    SetStream(channel.get());

    if (!Begin())
        return 0;
    // Stays 0 when MoveTo throws, so the tail is written and the channel closed but the move still
    // counts as failed.
    int moved = 0;
    try {
        moved = MoveTo(target);
        if (!moved)
            return 0;
    } catch (const std::exception& e) {
        ReportOutputException(e);
    }
    if (!End() || !channel->Close())
        return 0;
    return moved;
}

int CCsrKeyQpl1::Begin() {
    const OutputSettings& s = m_settings;
    if (!IsGreaterTol(s.resolution, 0.0))
        return 0;
    // Must precede every ToSteps call. A resolution of 0.01 mm gives 100 steps per mm, so 12.5 mm
    // becomes 1250.
    m_stepsPerMm = 1.0 / s.resolution;
    int top = 0;
    if (!ToSteps(s.workArea.z, top))
        return 0;
    const bool legacy = s.legacyCommands == 1;

    if (!legacy && !WriteLine("^DF;"))
        return 0;
    if (spindleOn == 1) {
        // The speed level goes out before the start command, and only when spindleControl is 1 and
        // the command set is not the legacy one.
        if (s.spindleControl == 1 && !legacy && !WriteLine(FormatC("!RC%d;", SpindleLevel())))
            return 0;
        if (!WriteLine(legacy ? "!1;" : "!MC1;"))
            return 0;
    } else if (!WriteLine(legacy ? "!0;" : "!MC0;")) {
        return 0;
    }
    if (raiseTool == 1) {
        // Legacy commands take precedence over the rotary axis. With moveSpeed 15 and top 6000 the
        // forms are V15.0;Z0,0,6000; for legacy, V15.0;^PA;!ZM0; with a rotary axis and
        // V15.0;^PR;Z0,0,6000;^PA; otherwise.
        const std::string up = legacy              ? FormatC("V%.1f;Z0,0,%d;", s.moveSpeed, top)
                               : s.rotaryAxis != 0 ? FormatC("V%.1f;^PA;!ZM0;", s.moveSpeed)
                                                   : FormatC("V%.1f;^PR;Z0,0,%d;^PA;", s.moveSpeed, top);
        if (!WriteLine(up))
            return 0;
    }
    return WriteLine("!PZ0,0;");
}

int CCsrKeyQpl1::MoveTo(const CVector& p) {
    const OutputSettings& s = m_settings;
    int x = 0, y = 0, z = 0, top = 0, approach = 0;
    if (!ToSteps(p.x, x) || !ToSteps(p.y, y) || !ToSteps(p.z, z) || !ToSteps(s.workArea.z, top) ||
        !ToSteps(s.approachDistance, approach))
        return 0;
    if (raiseTool != 1)
        return WriteLine(FormatC("V%.1f;Z%d,%d,%d;", s.moveSpeed, x, y, z));
    // Summed in 64 bits because z and approach may each be near the int limit.
    const long long above = static_cast<long long>(z) + approach;
    return WriteLine(FormatC("V%.1f;Z%d,%d,%d;", s.moveSpeed, x, y, top)) &&
                   WriteLine(FormatC("Z%d,%d,%lld;", x, y, above)) &&
                   WriteLine(FormatC("V%.1f;Z%d,%d,%d;", s.zSpeed, x, y, z))
               ? 1
               : 0;
}

int CCsrKeyQpl1::End() {
    if (spindleOn != 1)
        return 1;
    return WriteLine(m_settings.legacyCommands == 1 ? "!0;" : "!MC0;");
}

int CCsrKeyNcCode::Begin() {
    const OutputSettings& s = m_settings;
    if (!CNcCode::IsWorkCoordinate(s.workCoordinate))
        return 0;
    int top = 0;
    if (!ToMicrons(s.workArea.z, top))
        return 0;
    if (!CNcCode::WriteProgramStart(*this))
        return 0;
    if (!WriteLine(spindleOn == 1 ? FormatC("M03S%d\n", s.spindleSpeed) : std::string("M05\n")))
        return 0;
    // This feed also governs the first two lines of a raised MoveTo, which carry no F of their
    // own.
    if (raiseTool == 1 && !WriteLine(FormatC("F%.1f\nZ%d\n", s.moveSpeed * CNcCode::kSecondsPerMinute, top)))
        return 0;
    return 1;
}

int CCsrKeyNcCode::MoveTo(const CVector& p) {
    const OutputSettings& s = m_settings;
    int x = 0, y = 0, z = 0, top = 0, approach = 0;
    if (!ToMicrons(p.x, x) || !ToMicrons(p.y, y) || !ToMicrons(p.z, z) || !ToMicrons(s.workArea.z, top) ||
        !ToMicrons(s.approachDistance, approach))
        return 0;
    if (raiseTool != 1)
        return WriteLine(FormatC("F%.1f\nX%dY%dZ%d\n", s.moveSpeed * CNcCode::kSecondsPerMinute, x, y, z));
    // In microns with an approach of 1000, a target at -3000 gives max(1000, -2000) = 1000, and
    // one at 5000 gives 6000.
    const long long above = std::max(static_cast<long long>(approach), static_cast<long long>(z) + approach);
    return WriteLine(FormatC("X%dY%dZ%d\n", x, y, top)) && WriteLine(FormatC("Z%lld\n", above)) &&
                   WriteLine(FormatC("F%.1f\nZ%d\n", s.zSpeed * CNcCode::kSecondsPerMinute, z))
               ? 1
               : 0;
}

int CCsrKeyNcCode::End() {
    if (spindleOn == 1 && !WriteLine("M05\n"))
        return 0;
    return WriteLine("%\n");
}
