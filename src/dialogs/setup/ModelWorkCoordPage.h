#pragma once
// "Workpiece Coordinate System" of the Model sheet, present only for NC
// code: the work coordinate system 1..6 (G54..G59).

#include "app/ui/PropertyPage.h"

class CModelWorkCoordPage : public CPropertyPage {
public:
    CModelWorkCoordPage();

    int m_workCoordinate = 1;  // io
};
