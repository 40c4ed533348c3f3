#include "output/SimulatorData.h"

int SimulatorToolCode(int toolType) {
    switch (toolType) {
        case 1:   // square
        case 31:  // drill
            return 0;
        case 2:  // ball
            return 1;
        case 21:  // conical
            return 2;
        default:  // radius, oval: the outline follows in the header
            return 3;
    }
}
