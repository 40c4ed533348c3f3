#pragma once
// The cutting-data writer: turns the moves of a tool-path walk into machine
// commands and hands them, one text at a time, to its channel. The concrete
// writers are CQpl1 (QPL-1 commands) and CNcCode (NC code).
//
// One writer serves one output: construct, fill the settings and the
// simulator record, set the channel (opened by the caller), Begin, any
// sequence of MoveTo, CutTo and Dwell, End. Every operation returns 1 on
// success and 0 as soon as a write failed or a value cannot be written; a 0
// stops the walk. What was written stays written.
//
// OutputCutData runs a whole output: it creates and opens the channel by the
// settings' destination, writes the head, walks the tool path the way the
// process kind and path type call for, writes the tail and closes the
// channel.

#include <exception>
#include <memory>
#include <string>

#include "geometry/Box.h"
#include "geometry/Vector.h"
#include "output/OutputSettings.h"
#include "output/SimulatorData.h"

class CGeoPolyline;
class CGeometry;
class CPrintStream;
class IFormClearing;
class IProgress;

class CCutData {
public:
    CCutData();
    virtual ~CCutData();
    CCutData(const CCutData&) = delete;
    CCutData& operator=(const CCutData&) = delete;

    // The program head; the base writes nothing.
    virtual int Begin();
    // Hands text to the channel; 0 without a channel.
    virtual int WriteLine(const std::string& text);
    // Non-cutting move to p (machine coordinates, mm; for rotary cutting y is
    // the axis angle in degrees). The base writes nothing.
    virtual int MoveTo(const CVector& p);
    // Cutting move to p. The base writes nothing.
    virtual int CutTo(const CVector& p);
    // Pause at a hole bottom (atBottom 1) or mark a hole's end (atBottom 0).
    virtual int Dwell(int atBottom);
    // The program tail; the base writes nothing.
    virtual int End();

    // Range of the progress display (0..n), when there is one.
    void SetProgressRange(int n);
    // Moves the progress display to pos; 0, with the abort flag set, when
    // the user cancelled. 1 without a progress interface.
    int ReportProgress(int pos);

    OutputSettings& Settings() { return m_settings; }
    const OutputSettings& Settings() const { return m_settings; }
    tagSIMULATORDATA& SimulatorData() { return m_simulatorData; }
    const tagSIMULATORDATA& SimulatorData() const { return m_simulatorData; }

    // The channel is borrowed: its creator opens, closes and deletes it.
    void SetStream(CPrintStream* stream) { m_stream = stream; }
    CPrintStream* GetStream() const { return m_stream; }
    void SetProgress(IProgress* progress) { m_progress = progress; }
    IProgress* GetProgress() const { return m_progress; }
    // Both borrowed for the duration of one output; frame may be null.
    void SetGeometry(CGeometry* toolPath, CGeometry* frameGeometry) {
        m_toolPath = toolPath;
        m_frameGeometry = frameGeometry;
    }
    CGeometry* GetToolPath() const { return m_toolPath; }
    CGeometry* GetFrameGeometry() const { return m_frameGeometry; }
    int IsAborted() const { return m_abort; }
    void ClearAbort() { m_abort = 0; }
    // The modeling-form clearing of the walk (borrowed); null: the default.
    void SetFormClearing(IFormClearing* clearing) { m_formClearing = clearing; }

    // The whole output of one tool path (frameGeometry: the modeling form of
    // the cutting surface, or null). 1 on success; a path without entities
    // succeeds without creating a channel. Any failure of a write, a cancel
    // or an exception during the walk gives 0; the tail is still written
    // and, only when it was, the channel is closed (a print job that is not
    // closed is cancelled).
    int OutputCutData(CGeometry* path, CGeometry* frameGeometry, IProgress* progress);

    // A new channel for the settings' destination (not yet open): the
    // printer queue named by printerName, a file, or the simulator file with
    // a copy of the simulator record; null for an unknown destination.
    std::unique_ptr<CPrintStream> CreateChannel() const;

    // The walks by process kind and path type, over the tool path and its
    // box as OutputCutData set them. Each returns 1, or 0 at the first
    // failed write, a cancel or a path it cannot write.
    int OutputSurfacing();
    int OutputRoughingByLayers();
    int OutputRoughingPaths();
    int OutputFinishingScan();
    int OutputPaths();
    int OutputDrilling();
    // The closed outline of the cutting box's XY at height z, from the start
    // corner, counter-clockwise (clockwise for the reversed path types).
    int OutputAreaRectangle(double z);

    // Every polyline clipped to the slab between the heights upper and
    // lower: parts above are skipped and re-entered with a move, parts below
    // are flattened onto the lower plane, where sharp corners are visited.
    int OutputLayerPath(double upper, double lower);
    // Every polyline with everything above the height top cut off.
    int OutputClippedAtTop(double top);
    // 1 when the path turns by more than 89 degrees in XY at point index;
    // the first and the last point always count as corners.
    static int IsCorner(const CGeoPolyline& polyline, int index);

    // Path types whose rows are scan lines (written layer by layer when
    // roughing), and those that run the area the other way round.
    static int IsScanPathType(int pathType);
    static int IsReversedPathType(int pathType);
    // Index of the first corner in the list (min.x, min.y), (max.x, min.y),
    // (max.x, max.y), (min.x, max.y), or in that list reversed: the named
    // start corner (1 lower left, 2 lower right, 3 upper left, 4 upper
    // right); 0 for any other corner.
    static int StartCornerIndex(int startCorner, int reversed);

protected:
    // v rounded half away from zero into out: v + 0.5 for v >= 0, v - 0.5
    // below, truncated. 0 when the result is not a finite number that fits
    // an int below INT_MAX (INT_MAX marks "no position written yet").
    static int RoundToInt(double v, int& out);
    // The spindle speed as one of the 16 levels 0..15 of the spindle unit's
    // range; a range of zero width gives 0.
    int SpindleLevel() const;
    // A tool-path point in machine coordinates: plus the origin offset, and
    // zShift added to its height.
    CVector Placed(const CVector& p) const;

    OutputSettings m_settings;
    tagSIMULATORDATA m_simulatorData;
    int m_abort = 0;
    CGeometry* m_toolPath = nullptr;
    CGeometry* m_frameGeometry = nullptr;
    CPrintStream* m_stream = nullptr;
    IProgress* m_progress = nullptr;
    IFormClearing* m_formClearing = nullptr;
    TBox<double> m_pathBox;  // box of the tool path being walked

private:
    int RunOutput(CGeometry* path, CGeometry* frameGeometry, IProgress* progress);
    int WalkByProcessKind();
    IFormClearing& FormClearing() const;
    // The form clearing before the layer or path at height z, by the kind
    // of set-up; rotary cutting has a clearing of its own only when layered.
    int ClearFormLayer(double z, int allowRotaryCutting);
};

// Reports an exception caught at the boundary of an output through the
// message sink (out of memory, file errors, anything else by its text).
void ReportOutputException(const std::exception& e);
