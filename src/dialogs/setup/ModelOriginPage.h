#pragma once
// "Origin" of the Model sheet for flat work: the origin as one of the
// points of the model's top face (codes 0..4; 5..9 exist only in older data).

#include "ui/PropertyPage.h"

class CModelOriginPage : public CPropertyPage {
public:
    CModelOriginPage();

    int m_originCode = 0;  // io

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnOriginRadio(int id);
};
