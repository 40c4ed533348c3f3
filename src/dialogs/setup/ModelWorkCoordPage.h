#pragma once
// "Workpiece Coordinate System" of the Model sheet, present only for NC
// code: the work coordinate system 1..6 (G54..G59).

#include "ui/PropertyPage.h"

class CModelWorkCoordPage : public CPropertyPage {
public:
    CModelWorkCoordPage();

    // io. A number outside 1..6 shows G54 and stays as it is unless the
    // user picks an item.
    int m_workCoordinate = 1;

protected:
    int OnInitDialog() override;

private:
    void OnWorkCoordSelect();
};
