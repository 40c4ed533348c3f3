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

#include <string>

#include "geometry/Vector.h"
#include "output/OutputSettings.h"
#include "output/SimulatorData.h"

class CGeometry;
class CPrintStream;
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
    int IsAborted() const { return m_abort; }
    void ClearAbort() { m_abort = 0; }

protected:
    // v rounded half away from zero into out: v + 0.5 for v >= 0, v - 0.5
    // below, truncated. 0 when the result is not a finite number that fits
    // an int below INT_MAX (INT_MAX marks "no position written yet").
    static int RoundToInt(double v, int& out);
    // The spindle speed as one of the 16 levels 0..15 of the spindle unit's
    // range; a range of zero width gives 0.
    int SpindleLevel() const;

    OutputSettings m_settings;
    tagSIMULATORDATA m_simulatorData;
    int m_abort = 0;
    CGeometry* m_toolPath = nullptr;
    CGeometry* m_frameGeometry = nullptr;
    CPrintStream* m_stream = nullptr;
    IProgress* m_progress = nullptr;
};
