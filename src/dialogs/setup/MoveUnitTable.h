#pragma once
// The distances one arrow click moves the machine head, by machine series.

class CMoveUnitTable {
public:
    // 1 for a series with a list (1 and 11), else 0; the series is kept.
    int SetSeries(int series);
    int GetSeries() const { return m_series; }
    // 4 for series 1 and 11, else 0.
    int GetCount() const;
    // Entry i in mm; 0.0 outside the list.
    double GetAt(int i) const;

private:
    int m_series = 1;
};
