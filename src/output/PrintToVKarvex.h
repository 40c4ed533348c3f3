#pragma once
// The simulator file: a file channel whose first lines are a header block
// describing tool, workpiece and machine; the writer's lines follow.

#include "output/PrintToFile.h"
#include "output/SimulatorData.h"

class CPrintToVKarvex : public CPrintToFile {
public:
    CPrintToVKarvex() = default;

    // Opens the file and writes the header; 0 when either fails (the file
    // is then closed again).
    int Open(const char* path) override;
    int WriteSimulatorHeader();

    tagSIMULATORDATA& SimulatorData() { return m_data; }
    const tagSIMULATORDATA& SimulatorData() const { return m_data; }

private:
    tagSIMULATORDATA m_data;
};
