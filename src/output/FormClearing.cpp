#include "output/FormClearing.h"

namespace {

// Until the clearing passes are built, the walk writes the tool path alone:
// every clearing succeeds without writing anything.
class CNoFormClearing : public IFormClearing {
public:
    int ClearFrameLayer(CCutData&, double) override { return 1; }
    int ClearCylinderLayer(CCutData&, double) override { return 1; }
    int ClearRotaryLayer(CCutData&, double) override { return 1; }
    int OutputPrePass(CCutData&) override { return 1; }
};

}  // namespace

IFormClearing& DefaultFormClearing() {
    static CNoFormClearing instance;
    return instance;
}
