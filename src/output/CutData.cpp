/*
 * Drives the output of a tool path: opens the chosen channel, writes a head, walks the path and
 * writes a tail. OutputCutData enters through RunOutput, which stores the path, frame and progress
 * pointers for the run, adjusts the cutting box and clearance height in the settings, and calls
 * Begin, WalkByProcessKind and End in that order. The walks reduce a process to MoveTo, CutTo and
 * Dwell calls, which derived writers can override to put commands into the stream. Steps return 1
 * to go on and 0 to stop, and a cancel by the user travels up the same way.
 */
#include "output/CutData.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <memory>
#include <new>

#include "geometry/GeoMemory.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "geometry/Tolerance.h"
#include "output/FormClearing.h"
#include "output/PrintSpool.h"
#include "output/PrintStream.h"
#include "output/PrintToFile.h"
#include "output/PrintToVKarvex.h"
#include "platform/File.h"
#include "platform/IProgress.h"
#include "platform/Messages.h"

CCutData::CCutData() {
    m_simulatorData.machineName = "KRX-420";
}

CCutData::~CCutData() = default;

int CCutData::Begin() {
    return 1;
}

int CCutData::WriteLine(const std::string& text) {
    if (!m_stream)
        return 0;
    return m_stream->WriteString(text);
}

int CCutData::MoveTo(const CVector&) {
    return 1;
}

int CCutData::CutTo(const CVector&) {
    return 1;
}

int CCutData::Dwell(int) {
    return 1;
}

int CCutData::End() {
    return 1;
}

void CCutData::SetProgressRange(int n) {
    if (m_progress)
        m_progress->SetRange(0, n);
}

// Without a progress object the walk cannot be cancelled. A cancel sets m_abort and returns 0,
// which the walks treat like a failed step.
int CCutData::ReportProgress(int pos) {
    if (!m_progress)
        return 1;
    m_progress->SetPos(pos);
    if (m_progress->IsCancelled() == 1) {
        m_abort = 1;
        return 0;
    }
    return 1;
}

// Rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3. Results run from INT_MIN to
// INT_MAX - 1; outside that range it returns 0 and leaves out untouched.
int CCutData::RoundToInt(double v, int& out) {
    const double t = v >= 0.0 ? v + 0.5 : v - 0.5;
    if (!(t > -2147483649.0 && t < 2147483647.0))
        return 0;  // also NaN
    out = static_cast<int>(t);
    return out == INT_MAX ? 0 : 1;
}

int CCutData::SpindleLevel() const {
    const double range = static_cast<double>(m_settings.spindleMax) - m_settings.spindleMin;
    if (range == 0.0)
        return 0;
    // Maps the speed range to levels 0 to 15 with rounding. With a minimum of 4000 and a maximum
    // of 19000, a speed of 9500 gives 5500 * 15 / 15000 + 0.5 = 6. Speeds outside that range end
    // at 0 or 15 through the tests below.
    const double q =
        (static_cast<double>(m_settings.spindleSpeed) - m_settings.spindleMin) * 15.0 / range + 0.5;
    if (!(q > 0.0))
        return 0;
    if (q >= 15.0)
        return 15;
    return static_cast<int>(q);
}

// Takes a path point to machine coordinates. Surfacing, which sets its own layer heights, adds the
// origin offset without zShift instead.
CVector CCutData::Placed(const CVector& p) const {
    const CVector& o = m_settings.originOffset;
    return CVector(p.x + o.x, p.y + o.y, p.z + o.z + m_settings.zShift);
}

void ReportOutputException(const std::exception& e) {
    const unsigned type = MB_OK | MB_ICONEXCLAMATION;
    if (dynamic_cast<const std::bad_alloc*>(&e))
        ReportMemoryException();
    else if (const auto* file = dynamic_cast<const CFileException*>(&e))
        ShowMessageText(ExceptionText(*file), type);
    else if (const auto* archive = dynamic_cast<const CArchiveException*>(&e))
        ShowMessageText(ExceptionText(*archive), type);
    else
        ShowMessageText(e.what(), type);
}

int CCutData::IsScanPathType(int pathType) {
    switch (pathType) {
        case 1:
        case 2:
        case 3:
        case 11:
        case 12:
        case 13:
        case 14:
        case 21:
        case 22:
            return 1;
        default:
            return 0;
    }
}

int CCutData::IsReversedPathType(int pathType) {
    return pathType == 12 || pathType == 14 || pathType == 22 || pathType == 32 ? 1 : 0;
}

// Indexes the corner array of OutputAreaRectangle so that a start corner means the same physical
// corner in both directions. Corner 2 is max x, min y: entry 1 in forward order, and entry 2 once
// the array is reversed.
int CCutData::StartCornerIndex(int startCorner, int reversed) {
    switch (startCorner) {
        case 1:
            return reversed ? 3 : 0;
        case 2:
            return reversed ? 2 : 1;
        case 3:
            return reversed ? 0 : 3;
        case 4:
            return reversed ? 1 : 2;
        default:
            return 0;
    }
}

namespace {

// The box of every polyline point of g; used when the tool path carries no
// measured display box.
TBox<double> MeasurePoints(const CGeometry& g) {
    TBox<double> box;
    box.MakeEmpty();
    for (int i = 0; i < g.GetCount(); ++i) {
        const auto* poly = dynamic_cast<const CGeoPolyline*>(g.GetAt(i));
        // Other entries are merely skipped when measuring, while a walk such as OutputPaths fails
        // on them.
        if (!poly)
            continue;
        for (int k = 0; k < poly->GetCount(); ++k)
            box.Extend(poly->GetPoint(k));
    }
    return box;
}

// Heights of a layered walk: top, top - step, top - 2 step, ... down to the
// first height at or below bottom (tolerance rule), which is replaced by
// bottom and ends the series. Each height is computed from the top rather
// than by repeated subtraction, so no rounding accumulates over the layers.
class CLayerSeries {
public:
    CLayerSeries(double top, double bottom, double step) : m_top(top), m_bottom(bottom), m_step(step) {
        // Heights that are not numbers, or more layers than a progress range
        // can count, are no cutting box a machine has: the walk fails rather
        // than loop through them.
        const double estimate = (top - bottom) / step;
        // The negated comparison also catches a NaN estimate. Returning here leaves the count at
        // 0, which the callers take as failure. The limit keeps the count within an int.
        if (!std::isfinite(top) || !std::isfinite(bottom) || !(estimate < kMaxLayers))
            return;
        // Needs a positive step, or the loop would not end; the callers check that. With top 10,
        // bottom 3 and step 3 it passes 10, 7 and 4 and stops at 1; the increment after it makes 4
        // layers, at 10, 7, 4 and 3.
        while (IsGreaterTol(Raw(m_count), m_bottom))
            ++m_count;
        ++m_count;
    }
    // 0 when the series cannot be walked.
    int Count() const { return m_count; }
    // The unclamped height of layer k.
    double Raw(int k) const { return m_top - static_cast<double>(k) * m_step; }
    double At(int k) const { return k + 1 >= m_count ? m_bottom : Raw(k); }

private:
    static constexpr double kMaxLayers = 1.0e9;
    double m_top;
    double m_bottom;
    double m_step;
    int m_count = 0;
};

}  // namespace

// Returns a channel that is not yet open, or null for an unknown destination, which RunOutput
// turns into a result of 0.
std::unique_ptr<CPrintStream> CCutData::CreateChannel() const {
    switch (m_settings.destination) {
        case OUTPUT_TO_PRINTER: {
            auto spool = std::make_unique<CPrintSpool>();
            spool->SetPrinterName(m_settings.printerName);
            return spool;
        }
        case OUTPUT_TO_FILE:
            return std::make_unique<CPrintToFile>();
        case OUTPUT_TO_SIMULATOR: {
            auto file = std::make_unique<CPrintToVKarvex>();
            file->SimulatorData() = m_simulatorData;
            return file;
        }
        default:
            return nullptr;
    }
}

IFormClearing& CCutData::FormClearing() const {
    return m_formClearing ? *m_formClearing : DefaultFormClearing();
}

int CCutData::ClearFormLayer(double z, int allowRotaryCutting) {
    // No frame means nothing to clear, which counts as success.
    if (!m_frameGeometry)
        return 1;
    IFormClearing& clearing = FormClearing();
    // Rotary cutting takes precedence over a rotary part. Layered roughing passes
    // allowRotaryCutting as 1, roughing along given paths passes 0.
    if (allowRotaryCutting && m_settings.rotaryCutting == 1)
        return clearing.ClearRotaryLayer(*this, z);
    if (m_settings.partRotary == 1)
        return clearing.ClearCylinderLayer(*this, z);
    return clearing.ClearFrameLayer(*this, z);
}

int CCutData::OutputCutData(CGeometry* path, CGeometry* frameGeometry, IProgress* progress) {
    try {
        return RunOutput(path, frameGeometry, progress);
    } catch (const std::exception& e) {
        // Opening, the head or the tail threw: the channel is gone unclosed.
        ReportOutputException(e);
        return 0;
    }
}

int CCutData::RunOutput(CGeometry* path, CGeometry* frameGeometry, IProgress* progress) {
    if (!path)
        return 0;
    // Nothing to cut: no file is created and no print job started.
    if (path->GetCount() <= 0)
        return 1;

    m_toolPath = path;
    m_frameGeometry = frameGeometry;
    m_progress = progress;
    m_abort = 0;

    m_pathBox = path->displayBox.valid ? path->displayBox : MeasurePoints(*path);
    // Only X and Y follow the path; the Z range of the cutting box stays as set, since the layered
    // walks take their heights from it.
    if (m_pathBox.valid) {
        m_settings.cutBox.min.x = m_pathBox.min.x;
        m_settings.cutBox.min.y = m_pathBox.min.y;
        m_settings.cutBox.max.x = m_pathBox.max.x;
        m_settings.cutBox.max.y = m_pathBox.max.y;
    }

    // The clearance setting is a height above the higher of the cutting box
    // top and the model top. On the rotary unit it is a distance from the
    // axis and stays as it is.
    if (m_settings.partRotary == 0) {
        // With a box top of 0, no zShift, a model top of 2, an origin offset of 5 in Z and a
        // clearance of 3, the height becomes 5 + 2 + 3 = 10. The sum overwrites the setting, so
        // code called from Begin on reads an absolute height.
        const double top = std::max(m_settings.cutBox.max.z + m_settings.zShift, m_settings.modelTop);
        m_settings.clearanceHeight = m_settings.originOffset.z + top + m_settings.clearanceHeight;
    }

    std::unique_ptr<CPrintStream> channel;
    try {
        channel = CreateChannel();
    } catch (const std::exception& e) {
        ReportOutputException(e);
        return 0;
    }
    if (!channel)
        return 0;

    // Declared after channel and so destroyed first, it drops the borrowed pointers on every
    // return or exception from here on, before the channel goes away.
    struct StreamReset {
        CCutData* writer;
        ~StreamReset() {
            writer->m_stream = nullptr;
            writer->m_toolPath = nullptr;
            writer->m_frameGeometry = nullptr;
            writer->m_progress = nullptr;
        }
    } reset{this};

    if (!channel->Open(m_settings.outputName.c_str()))
        return 0;
    m_stream = channel.get();
    if (!Begin())
        return 0;  // the channel goes unclosed: a print job is cancelled

    int result = 0;
    try {
        result = WalkByProcessKind();
    } catch (const std::exception& e) {
        // A walk broken off is not a complete program, whatever was written.
        ReportOutputException(e);
        result = 0;
    }

    // The tail is written even after a failed or cancelled walk, so that the
    // machine ends with the spindle off and the head raised.
    if (!End())
        return 0;
    // Closing also follows a walk that failed or was cancelled; result then still tells the caller
    // that the program is incomplete.
    if (!channel->Close())
        return 0;
    return result;
}

int CCutData::WalkByProcessKind() {
    switch (m_settings.processKind) {
        case 1:
            return OutputSurfacing();
        case 2:
            return IsScanPathType(m_settings.pathType) ? OutputRoughingByLayers() : OutputRoughingPaths();
        case 3:
            return IsScanPathType(m_settings.pathType) ? OutputFinishingScan() : OutputPaths();
        case 4:
            return OutputDrilling();
        default:
            return 1;  // head and tail only
    }
}

int CCutData::OutputAreaRectangle(double z) {
    const TBox<double>& b = m_settings.cutBox;
    CVector corners[4] = {CVector(b.min.x, b.min.y, z), CVector(b.max.x, b.min.y, z),
                          CVector(b.max.x, b.max.y, z), CVector(b.min.x, b.max.y, z)};
    const int reversed = IsReversedPathType(m_settings.pathType);
    if (reversed)
        std::reverse(corners, corners + 4);
    const int start = StartCornerIndex(m_settings.startCorner, reversed);
    const CVector& o = m_settings.originOffset;
    // Five points close the rectangle: starting at entry 2 the corners are 2, 3, 0, 1 and 2 again.
    for (int i = 0; i < 5; ++i) {
        const CVector p = corners[(start + i) % 4] + o;  // no zShift: the layer is a machine height
        if (!(i == 0 ? MoveTo(p) : CutTo(p)))
            return 0;
    }
    return 1;
}

int CCutData::OutputSurfacing() {
    const int count = m_toolPath ? m_toolPath->GetCount() : 0;
    if (count <= 0)
        return 1;
    const TBox<double>& box = m_settings.cutBox;
    if (IsGreaterTol(box.min.z, box.max.z))
        return 0;
    if (!IsGreaterTol(m_settings.zStep, 0.0))
        return 0;

    const CLayerSeries layers(box.max.z, box.min.z, m_settings.zStep);
    const int n = layers.Count();
    if (n <= 0)
        return 0;
    SetProgressRange(n);
    if (!ReportProgress(1))
        return 0;
    const CVector& o = m_settings.originOffset;
    for (int k = 0; k < n; ++k) {
        const double z = layers.At(k);
        if (!OutputAreaRectangle(z))
            return 0;
        for (int i = 0; i < count; ++i) {
            const auto* poly = dynamic_cast<const CGeoPolyline*>(m_toolPath->GetAt(i));
            if (!poly)
                return 0;
            for (int j = 0; j < poly->GetCount(); ++j) {
                const CVector p = poly->GetPoint(j);
                // Each layer repeats the whole path at the layer height, the same as the
                // rectangle's; the path's own Z is ignored.
                const CVector q(p.x + o.x, p.y + o.y, z + o.z);
                if (!(j == 0 ? MoveTo(q) : CutTo(q)))
                    return 0;
            }
        }
        // Layer k runs at position k + 1, so four layers show 1, 2, 3 and 4. After the last one no
        // cancel is asked for, since the work is complete.
        if (k + 1 < n && !ReportProgress(k + 2))
            return 0;
    }
    return 1;
}

int CCutData::OutputRoughingByLayers() {
    if (!m_toolPath || m_toolPath->GetCount() <= 0)
        return 1;
    const TBox<double>& box = m_settings.cutBox;
    if (IsGreaterTol(box.min.z, box.max.z))
        return 0;
    if (!IsGreaterTol(m_settings.zStep, 0.0))
        return 0;

    // Layer f reaches from lower + step down to lower; the first one thus
    // ends at the box top, the last at the bottom left for finishing.
    const double bottom = box.min.z + m_settings.finishMargin;
    const CLayerSeries layers(box.max.z, bottom, m_settings.zStep);
    const int n = layers.Count();
    if (n <= 0)
        return 0;
    SetProgressRange(n);
    if (!ReportProgress(1))
        return 0;
    for (int k = 0; k < n; ++k) {
        // Taken from the unclamped height so that the bands join: with top 10, bottom 3 and step 3
        // they are 13 to 10, 10 to 7, 7 to 4 and 4 to 3, the last one thinner than a step.
        const double upper = layers.Raw(k) + m_settings.zStep;
        const double lower = layers.At(k);
        if (!ClearFormLayer(lower, 1))
            return 0;
        if (!OutputLayerPath(upper, lower))
            return 0;
        if (k + 1 < n && !ReportProgress(k + 2))
            return 0;
    }
    return 1;
}

int CCutData::OutputRoughingPaths() {
    const int count = m_toolPath ? m_toolPath->GetCount() : 0;
    if (count <= 0)
        return 1;
    SetProgressRange(count);

    const auto* first = dynamic_cast<const CGeoPolyline*>(m_toolPath->GetAt(0));
    if (!first || first->GetCount() < 1)
        return 0;
    // A path starting below the box top leaves the stock above it to the
    // pre-pass.
    if (IsGreaterTol(m_settings.cutBox.max.z, first->GetPoint(0).z) && !FormClearing().OutputPrePass(*this))
        return 0;

    // No real height comes near this start value, so the first path with points triggers a
    // clearing.
    double lastZ = DBL_MAX;
    for (int i = 0; i < count; ++i) {
        if (!ReportProgress(i + 1))
            return 0;
        const auto* poly = dynamic_cast<const CGeoPolyline*>(m_toolPath->GetAt(i));
        if (!poly)
            return 0;
        const int points = poly->GetCount();
        if (points > 0) {
            const double z = poly->GetPoint(0).z;
            // Compares with the height last cleared: paths starting at -1, -1 and -2 clear twice.
            // The height is passed on as it stands in the path, without offset or shift.
            if (!IsEqualTol(z, lastZ)) {
                lastZ = z;
                if (!ClearFormLayer(z, 0))
                    return 0;
            }
        }
        for (int j = 0; j < points; ++j) {
            const CVector p = Placed(poly->GetPoint(j));
            if (!(j == 0 ? MoveTo(p) : CutTo(p)))
                return 0;
        }
    }
    return 1;
}

int CCutData::OutputFinishingScan() {
    // The path can rise above the cutting box because RunOutput fits the box to it in X and Y
    // only. Such a path is clipped at the box top; otherwise it is written whole.
    if (m_toolPath && m_pathBox.valid && IsGreaterTol(m_pathBox.max.z, m_settings.cutBox.max.z))
        return OutputClippedAtTop(m_settings.cutBox.max.z);
    return OutputPaths();
}

int CCutData::OutputPaths() {
    const int count = m_toolPath ? m_toolPath->GetCount() : 0;
    if (count <= 0)
        return 1;
    SetProgressRange(count);
    for (int i = 0; i < count; ++i) {
        if (!ReportProgress(i + 1))
            return 0;
        const auto* poly = dynamic_cast<const CGeoPolyline*>(m_toolPath->GetAt(i));
        if (!poly)
            return 0;
        // The first point of each path is approached with MoveTo and the rest are cut, so separate
        // paths are never joined by a cut.
        for (int j = 0; j < poly->GetCount(); ++j) {
            const CVector p = Placed(poly->GetPoint(j));
            if (!(j == 0 ? MoveTo(p) : CutTo(p)))
                return 0;
        }
    }
    return 1;
}

int CCutData::OutputDrilling() {
    const int count = m_toolPath ? m_toolPath->GetCount() : 0;
    if (count <= 0)
        return 1;
    SetProgressRange(count);
    for (int i = 0; i < count; ++i) {
        if (!ReportProgress(i + 1))
            return 0;
        const auto* poly = dynamic_cast<const CGeoPolyline*>(m_toolPath->GetAt(i));
        if (!poly)
            return 0;
        const int points = poly->GetCount();
        double bottom = DBL_MAX;
        for (int j = 0; j < points; ++j)
            bottom = std::min(bottom, poly->GetPoint(j).z);
        for (int j = 0; j < points; ++j) {
            const CVector raw = poly->GetPoint(j);
            const CVector p = Placed(raw);
            if (!(j == 0 ? MoveTo(p) : CutTo(p)))
                return 0;
            // Compares the unplaced height, since bottom was measured that way. For heights 2, -5,
            // 2, -10 and 2 the Dwell(1) follows only the point at -10, and Dwell(0) comes once
            // after the whole path.
            if (IsEqualTol(raw.z, bottom) && !Dwell(1))
                return 0;
        }
        if (points > 0 && !Dwell(0))
            return 0;
    }
    return 1;
}
