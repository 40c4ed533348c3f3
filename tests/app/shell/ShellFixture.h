#pragma once
// A test of whole program runs on private ground: empty settings and data
// folders (KV4_CONFIG_DIR, KV4_DATA_ROOT, no machine-wide settings), a
// profile, the in-memory printer system and a context of its own, all put
// back at the end.

#include <filesystem>

#include <gtest/gtest.h>

#include "core/AppContext.h"
#include "platform/PrinterSystem.h"
#include "platform/Profile.h"
#include "support/FakePrinterSystem.h"
#include "support/TempDir.h"

class ShellFixture : public ::testing::Test {
protected:
    ShellFixture() {
        std::filesystem::create_directories(dir.File("data"));
        SetAppProfile(&profile);
    }
    ~ShellFixture() override {
        SetAppProfile(nullptr);
        SetPrinterSystem(previousPrinters);
    }

    TempDir dir;
    ScopedEnv config{"KV4_CONFIG_DIR", dir.File("config")};
    ScopedEnv data{"KV4_DATA_ROOT", dir.File("data")};
    ScopedEnv machineConfig{"XDG_CONFIG_DIRS", dir.File("etc")};
    CProfile profile;
    FakePrinterSystem printers;
    IPrinterSystem* previousPrinters = SetPrinterSystem(&printers);
    CAppContext context;
    CAppContextScope scope{context};
};
