/*
 * Checks the defaults of a fresh application context and the rule that scopes decide which context
 * is current. A scope makes its context current and brings back the previous one when it ends, so
 * scopes have to be nested.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/AppContext.h"

namespace {

TEST(AppContext, NewContextHoldsNothingButDefaults) {
    CAppContext context;
    EXPECT_EQ(context.GetAppTitle(), "Carvenna 4");
    EXPECT_EQ(context.GetMachineInfo(), nullptr);
    EXPECT_EQ(context.GetSharedDataFolder(), nullptr);
    EXPECT_EQ(context.GetXvlConverter(), nullptr);
    EXPECT_EQ(context.GetProject(), nullptr);
    EXPECT_EQ(context.IsJapanese(), 0);
    EXPECT_TRUE(context.RhinoFileTypes().empty());
    EXPECT_EQ(context.Settings().MachineType, 121);
    EXPECT_EQ(context.Printer().HasPrinter(), 0);

    context.SetDataFolder("/srv/kv4");
    EXPECT_EQ(context.Settings().DataFolder, "/srv/kv4");
    context.Settings().Name = "Wax";
    context.Settings().BeepFile = "/snd/b.wav";
    EXPECT_EQ(context.GetMaterialName(), "Wax");
    EXPECT_EQ(context.GetBeepFile(), "/snd/b.wav");
    // Any nonzero value is stored as 1.
    context.SetJapanese(5);
    EXPECT_EQ(context.IsJapanese(), 1);
}

TEST(AppContext, ScopesNestAndRestore) {
    ASSERT_EQ(GetAppContext(), nullptr);
    // With no scope open, GetAppContext gives null while AppContext throws.
    EXPECT_THROW(AppContext(), std::logic_error);
    CAppContext outer, inner;
    {
        CAppContextScope a(outer);
        EXPECT_EQ(&AppContext(), &outer);
        {
            CAppContextScope b(inner);
            EXPECT_EQ(&AppContext(), &inner);
            AppContext().Settings().Unit = 1;
        }
        EXPECT_EQ(&AppContext(), &outer);
        // The unit was changed through AppContext while the inner scope was open, so the outer
        // context keeps its 0.
        EXPECT_EQ(outer.Settings().Unit, 0);
    }
    EXPECT_EQ(GetAppContext(), nullptr);
}

}  // namespace
