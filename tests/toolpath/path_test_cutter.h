#pragma once
// A cutter of chosen size for the tests of the generator frame: the radius
// clips the area, the reference height and the allowance set the final
// lowering. It builds no primitives.

#include <memory>

#include "toolpath/ToolShape.h"

class TestCutter : public CToolShape {
public:
    explicit TestCutter(double radius, double centerHeight = 0.0, double allowanceValue = 0.0,
                        double ballRunout = 0.0)
        : m_radius(radius), m_centerHeight(centerHeight) {
        allowance = allowanceValue;
        ballRunoutOffset = ballRunout;
    }

    double GetRadius() const override { return m_radius; }
    double GetCenterHeight() const override { return m_centerHeight; }
    std::unique_ptr<CToolShape> Clone() const override {
        auto copy = std::make_unique<TestCutter>(m_radius, m_centerHeight, allowance, ballRunoutOffset);
        copy->angleStep = angleStep;
        return copy;
    }
    double AngleStep() const { return angleStep; }

private:
    double m_radius;
    double m_centerHeight;
};
