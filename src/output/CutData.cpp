#include "output/CutData.h"

#include <climits>
#include <cmath>

#include "output/PrintStream.h"
#include "platform/IProgress.h"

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
    const double q =
        (static_cast<double>(m_settings.spindleSpeed) - m_settings.spindleMin) * 15.0 / range + 0.5;
    if (!(q > 0.0))
        return 0;
    if (q >= 15.0)
        return 15;
    return static_cast<int>(q);
}
