#pragma once
// Language bundles for the tests: the built-in set exported and edited,
// written beside a fake program path in a private folder.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/AppContext.h"
#include "ui/res/LanguageBundle.h"
#include "support/TempDir.h"

class BundleTest : public ::testing::Test {
protected:
    void TearDown() override { UseBuiltInResources(); }

    // The exported built-in set with the given language name (102).
    static CResourceSet Language(const std::string& name) {
        CResourceSet set = BuiltInResourceSet();
        set.strings[IDS_LANGUAGE_NAME] = name;
        return set;
    }
    // Writes set as the bundle of the program dir/kv4 and loads it.
    int Load(const CResourceSet& set) {
        WriteLanguageBundle(m_dir.File("kv4.lang"), set);
        return LoadLanguageResources(m_dir.File("kv4"), m_context);
    }

    // Makes set the kept bundle, or the built-in resources active for null.
    void Activate(const CResourceSet* set) {
        if (set)
            ASSERT_EQ(1, Load(*set));
        else
            UseBuiltInResources();
    }

    TempDir m_dir;
    CAppContext m_context;
};
