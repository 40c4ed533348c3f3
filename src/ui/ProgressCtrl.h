#pragma once
// The progress bar control as the progress windows drive it: range,
// position and step kept here with the control's rules (a position is held
// inside the range; stepping past the maximum wraps to the minimum), and
// shown through the dialog's host.

#include <string>

class CDialog;

class CProgressCtrl {
public:
    void Attach(CDialog* dialog, int id);
    void Detach() { m_dialog = nullptr; }
    int IsAttached() const { return m_dialog != nullptr; }

    // 16-bit range message: each bound cut to 16 bits (0..65535).
    int SetRange16(int lower, int upper);
    // Both return the previous range, minimum in the low word, maximum in the high word.
    int SetRange32(int lower, int upper);
    int SetPos(int position);  // previous position
    int SetStep(int step);     // previous step
    int StepIt();              // previous position
    int GetPos() const { return m_pos; }
    int GetStep() const { return m_step; }
    int GetLower() const { return m_lower; }
    int GetUpper() const { return m_upper; }

private:
    int SetRangeValues(int lower, int upper);
    void Show() const;

    CDialog* m_dialog = nullptr;
    int m_id = 0;
    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
    int m_step = 10;
};

// The percent label of a progress window for position in lower..upper:
// the rounded percentage, shown modulo 100 except 100 itself ("37%";
// "-1%" for an empty range).
std::string ProgressPercentText(int position, int lower, int upper);
