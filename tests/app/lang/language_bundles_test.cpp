// The five bundles the build made: complete translations of the English
// set (same ids, every text translated, placeholders and access keys kept),
// the resource key and language name, the pictures and version as built
// in, the Japanese templates' own controls and sizes, and each one kept by
// the start-up's loader. While a translation is unfinished these tests fail:
// they are the gate a translation passes before it ships.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "LanguageFixture.h"
#include "core/AppContext.h"
#include "ui/res/LanguageSources.h"
#include "app/shell/FrameLayout.h"
#include "dialogs/setup/LibraryDialogIds.h"
#include "platform/StringTable.h"
#include "support/TempDir.h"

namespace {

// The placeholders of a text in a form that compares equal exactly when two
// texts take the same arguments: the positional ones (%1..%n) in any order,
// the printf ones (%d, %s, %.3f, %5.2lf ...) in their order, and the number
// of %%. A lone % (as in "0 %") is plain text.
std::string Placeholders(const std::string& text) {
    std::vector<std::string> positional, printfForms;
    int percents = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%' || i + 1 >= text.size())
            continue;
        if (text[i + 1] == '%') {
            ++percents;
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < text.size() && std::strchr("-+ #0", text[j]))
            ++j;
        const size_t digits = j;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
            ++j;
        if (j < text.size() && text[j] == '.')
            for (++j; j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]));)
                ++j;
        while (j < text.size() && std::strchr("hlLzjt", text[j]))
            ++j;
        if (j < text.size() && std::strchr("diouxXeEfFgGcsp", text[j])) {
            printfForms.push_back(text.substr(i, j - i + 1));
            i = j;
        } else if (digits == i + 1 && digits < text.size() && text[digits] >= '1' && text[digits] <= '9') {
            size_t end = digits;
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
                ++end;
            positional.push_back(text.substr(i, end - i));
            i = end - 1;
        }
    }
    std::sort(positional.begin(), positional.end());
    std::string form;
    for (const std::string& p : positional)
        form += p + " ";
    form += "|";
    for (const std::string& p : printfForms)
        form += " " + p;
    return form + " | %% x" + std::to_string(percents);
}

// The access keys of a text: the character after each single & ("&&" is
// a plain ampersand), ASCII letters in lower case.
std::vector<std::string> AccessKeys(const std::string& text) {
    std::vector<std::string> keys;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        const auto lead = static_cast<unsigned char>(text[i + 1]);
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        std::string key = text.substr(i + 1, length);
        if (length == 1)
            key[0] = static_cast<char>(std::tolower(lead));
        keys.push_back(key);
    }
    return keys;
}

// One text and its translation: translated, same placeholders, as many
// access keys.
void CheckText(const std::string& what, const std::string& english, const std::string& translation,
               std::vector<std::string>& faults) {
    if (english.empty())
        return;
    if (translation.empty()) {
        faults.push_back(what + ": empty");
        return;
    }
    if (Placeholders(english) != Placeholders(translation))
        faults.push_back(what + ": placeholders \"" + Placeholders(translation) + "\", English \"" +
                         Placeholders(english) + "\"");
    const size_t keys = AccessKeys(translation).size(), englishKeys = AccessKeys(english).size();
    if (keys != englishKeys)
        faults.push_back(what + ": " + std::to_string(keys) + " & markers, English " +
                         std::to_string(englishKeys));
}

// Items sharing an access key in the translation that do not share it in
// the English too (the English templates repeat some keys, as "&X:" in both
// corners of an area; a translation may keep those, not add others).
void CheckUniqueKeys(const std::string& where, const std::vector<std::string>& english,
                     const std::vector<std::string>& translated, std::vector<std::string>& faults) {
    std::map<std::string, std::vector<size_t>> byKey;
    for (size_t i = 0; i < translated.size(); ++i)
        for (const std::string& key : AccessKeys(translated[i]))
            byKey[key].push_back(i);
    for (const auto& entry : byKey)
        for (size_t a = 0; a < entry.second.size(); ++a)
            for (size_t b = a + 1; b < entry.second.size(); ++b) {
                const size_t i = entry.second[a], j = entry.second[b];
                const std::vector<std::string> ki = AccessKeys(english[i]), kj = AccessKeys(english[j]);
                const bool sharedInEnglish = !ki.empty() && !kj.empty() && ki.front() == kj.front();
                if (!sharedInEnglish)
                    faults.push_back(where + ": \"" + translated[i] + "\" and \"" + translated[j] +
                                     "\" share &" + entry.first);
            }
}

// The texts of a template's caption and controls, string-table texts
// resolved in strings.
std::vector<std::string> TemplateTexts(const CDialogTemplate& t,
                                       const std::map<unsigned, std::string>& strings) {
    auto resolve = [&](unsigned id, const std::string& text) {
        if (!id)
            return text;
        auto it = strings.find(id);
        return it == strings.end() ? std::string() : it->second;
    };
    std::vector<std::string> texts{resolve(t.captionId, t.caption)};
    for (const CDialogControl& c : t.controls)
        texts.push_back(resolve(c.textId, c.text));
    return texts;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    const size_t shown = std::min<size_t>(lines.size(), 60);
    for (size_t i = 0; i < shown; ++i)
        text += "  " + lines[i] + "\n";
    if (shown < lines.size())
        text += "  ... and " + std::to_string(lines.size() - shown) + " more\n";
    return text;
}

class LanguageBundles : public ::testing::Test {
protected:
    void TearDown() override { UseBuiltInResources(); }
    const CResourceSet& english = ExportedEnglish();
};

TEST_F(LanguageBundles, EveryTranslationSourceIsComplete) {
    // The gate: a source row without its translation. The build makes a
    // draft bundle of such a language only when asked to (KV4_LANG_DRAFT).
    for (const CLanguage& language : Languages()) {
        for (SourceFile file : {SourceFile::Strings, SourceFile::Menus, SourceFile::Dialogs}) {
            const std::string path =
                std::string(KV4_LANG_SOURCES) + "/" + language.code + "/" + SourceFileName(file);
            const CSourceRows rows = ParseSourceText(TempDir::Read(path), path);
            std::vector<std::string> untranslated;
            for (const CSourceRow& row : rows)
                if (row.translation.empty())
                    untranslated.push_back("line " + std::to_string(row.line) + " " + row.key);
            // The rows the export tool makes today, in its order: the
            // sources follow the English texts.
            const CSourceRows englishRows = EnglishSourceRows(english, file);
            std::vector<std::string> stale;
            for (size_t i = 0; i < std::max(rows.size(), englishRows.size()); ++i) {
                const std::string have = i < rows.size() ? rows[i].key + "\t" + rows[i].english : "(none)";
                const std::string want =
                    i < englishRows.size() ? englishRows[i].key + "\t" + englishRows[i].english : "(none)";
                if (have != want)
                    stale.push_back("line " + std::to_string(i + 1) + ": " + have + " instead of " + want);
            }
            EXPECT_TRUE(stale.empty())
                << path << " differs from the English texts (kv4_export_lang --sources)\n"
                << Joined(stale);
            EXPECT_TRUE(untranslated.empty())
                << path << ": " << untranslated.size() << " of " << rows.size() << " rows untranslated\n"
                << Joined(untranslated);
        }
    }
}

TEST_F(LanguageBundles, HoldTheEnglishIdsWithEveryTextTranslatedAndItsPlaceholdersAndKeysKept) {
    for (const CLanguage& language : Languages()) {
        SCOPED_TRACE(language.code);
        CResourceSet bundle;
        ASSERT_NO_THROW(bundle = ReadLanguageBundle(BuiltBundlePath(language.code)));
        EXPECT_EQ(std::vector<std::string>{}, BundleIdDifferences(english, bundle));

        std::vector<std::string> faults;
        for (const auto& entry : english.strings) {
            auto it = bundle.strings.find(entry.first);
            if (it != bundle.strings.end())
                CheckText("string " + std::to_string(entry.first), entry.second, it->second, faults);
        }
        for (const auto& entry : english.menus) {
            auto it = bundle.menus.find(entry.first);
            if (it != bundle.menus.end())
                CheckText("menu text " + std::to_string(entry.first), entry.second, it->second, faults);
        }
        for (const auto& entry : english.templates) {
            auto it = bundle.templates.find(entry.first);
            if (it == bundle.templates.end())
                continue;
            const std::string where = "dialog " + std::to_string(entry.first);
            if (it->second.controls.size() != entry.second.controls.size()) {
                faults.push_back(where + ": another number of controls");
                continue;
            }
            const std::vector<std::string> englishTexts = TemplateTexts(entry.second, english.strings);
            const std::vector<std::string> texts = TemplateTexts(it->second, bundle.strings);
            for (size_t i = 0; i < texts.size(); ++i) {
                if (i > 0 && it->second.controls[i - 1].id != entry.second.controls[i - 1].id)
                    faults.push_back(where + ":" + std::to_string(i) + ": another control");
                CheckText(where + ":" + std::to_string(i), englishTexts[i], texts[i], faults);
            }
            CheckUniqueKeys(where, englishTexts, texts, faults);
        }
        // Each pop-up menu's items, and the menu bar's titles.
        std::vector<std::string> englishTitles, titles;
        for (const CMenuDef& menu : MainMenuLayout()) {
            englishTitles.push_back(english.strings.at(menu.title));
            titles.push_back(bundle.strings[menu.title]);
            std::vector<std::string> englishItems, items;
            for (int command : menu.commands)
                if (command) {
                    englishItems.push_back(english.menus.at(command));
                    items.push_back(bundle.menus[command]);
                }
            CheckUniqueKeys("menu " + english.strings.at(menu.title), englishItems, items, faults);
        }
        CheckUniqueKeys("menu bar", englishTitles, titles, faults);
        EXPECT_TRUE(faults.empty()) << faults.size() << " faults\n" << Joined(faults);

        EXPECT_EQ("KV4 Resource #0", bundle.strings[IDS_RESOURCE_KEY]);
        EXPECT_EQ(language.name, bundle.strings[IDS_LANGUAGE_NAME]);
        // Pictures and version as built in.
        for (const auto& picture : english.pictures) {
            const CResourcePicture* own = bundle.FindPicture(picture.first.first, picture.first.second);
            EXPECT_TRUE(own && own->image == picture.second.image && own->hotX == picture.second.hotX &&
                        own->hotY == picture.second.hotY)
                << "picture " << picture.first.second;
        }
        EXPECT_EQ(english.version.fileVersionMS, bundle.version.fileVersionMS);
        EXPECT_EQ(english.version.fileVersionLS, bundle.version.fileVersionLS);
        EXPECT_EQ(english.version.legalCopyright, bundle.version.legalCopyright);
    }
}

TEST_F(LanguageBundles, OnlyTheJapaneseTemplatesShowTheNcCodeControls) {
    const struct {
        unsigned dialog;
        std::vector<int> controls;
    } ncOnly[] = {
        {IDD_SEL_MACHINE, {IDC_SEL_QPL1, IDC_SEL_NC}},
        {IDD_REG_TOOL, {IDC_TOOL_OFFSET_LABEL, IDC_TOOL_OFFSET}},
        {IDD_SET_MAGAZINE,
         {IDC_MAG_HEAD_OFFSET, IDC_MAG_ROW_OFFSET + 1, IDC_MAG_ROW_OFFSET + 2, IDC_MAG_ROW_OFFSET + 3,
          IDC_MAG_ROW_OFFSET + 4, IDC_MAG_ROW_OFFSET + 5, IDC_MAG_ROW_OFFSET + 6, IDC_MAG_ROW_OFFSET + 7,
          IDC_MAG_ROW_OFFSET + 8}},
    };
    const unsigned hiddenAndDisabled = CS_HIDDEN | CS_DISABLED;
    for (const CLanguage& language : Languages()) {
        SCOPED_TRACE(language.code);
        const int japanese = std::string(language.code) == "ja";
        CResourceSet bundle;
        ASSERT_NO_THROW(bundle = ReadLanguageBundle(BuiltBundlePath(language.code)));
        for (const auto& dialog : ncOnly) {
            const CDialogTemplate& t = bundle.templates[dialog.dialog];
            for (int id : dialog.controls) {
                const CDialogControl* control = t.FindControl(id);
                ASSERT_NE(nullptr, control) << dialog.dialog << ":" << id;
                EXPECT_EQ(japanese ? 0u : hiddenAndDisabled, control->style & hiddenAndDisabled)
                    << dialog.dialog << ":" << id;
            }
        }
        // The fixed "QPL-1" stands where the radios are hidden.
        EXPECT_EQ(japanese ? unsigned(CS_HIDDEN) : 0u,
                  bundle.templates[IDD_SEL_MACHINE].FindControl(IDC_SEL_QPL1_TEXT)->style & CS_HIDDEN);
        // The pickers' Japanese sizes.
        const struct {
            unsigned dialog;
            int cx, cy, japaneseCx, japaneseCy;
        } sizes[] = {{197, 15, 44, 15, 50}, {400, 16, 75, 13, 80}};
        for (const auto& s : sizes) {
            EXPECT_EQ(japanese ? s.japaneseCx : s.cx, bundle.templates[s.dialog].cx) << s.dialog;
            EXPECT_EQ(japanese ? s.japaneseCy : s.cy, bundle.templates[s.dialog].cy) << s.dialog;
        }
    }
}

// Whether two controls' rectangles share any area (dialog units; a drop-down
// counts with its closed height).
bool Overlap(const CDialogControl& a, const CDialogControl& b) {
    auto height = [](const CDialogControl& c) {
        return c.kind == ControlKind::ComboBox ? std::min(c.cy, 13) : c.cy;
    };
    return a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + height(b) && b.y < a.y + height(a);
}

TEST_F(LanguageBundles, TheirLayoutsMakeNoControlsOverlapOrLeaveTheDialog) {
    // Controls widened for longer texts may not run into others (shown or
    // not: dialogs show some at run time) nor past the dialog's edge,
    // unless the English template already has them so.
    for (const CLanguage& language : Languages()) {
        SCOPED_TRACE(language.code);
        CResourceSet bundle;
        ASSERT_NO_THROW(bundle = ReadLanguageBundle(BuiltBundlePath(language.code)));
        std::vector<std::string> faults;
        for (const auto& entry : english.templates) {
            const CDialogTemplate& en = entry.second;
            const CDialogTemplate& own = bundle.templates[entry.first];
            if (own.controls.size() != en.controls.size())
                continue;  // reported by the test of ids and texts
            const std::string where = "dialog " + std::to_string(entry.first) + ":";
            for (size_t i = 0; i < own.controls.size(); ++i) {
                const CDialogControl& c = own.controls[i];
                const CDialogControl& e = en.controls[i];
                if (c.x + c.cx > own.cx && !(e.x + e.cx > en.cx))
                    faults.push_back(where + std::to_string(i + 1) + " ends past the dialog's width");
                for (size_t j = i + 1; j < own.controls.size(); ++j)
                    if (Overlap(c, own.controls[j]) && !Overlap(e, en.controls[j]))
                        faults.push_back(where + std::to_string(i + 1) + " and " + std::to_string(j + 1) +
                                         " overlap");
            }
        }
        EXPECT_TRUE(faults.empty()) << Joined(faults);
    }
}

TEST_F(LanguageBundles, EachIsKeptByTheStartUpLoaderAndOnlyJapaneseSetsTheFlag) {
    for (const CLanguage& language : Languages()) {
        SCOPED_TRACE(language.code);
        TempDir dir;
        dir.Write("kv4.lang", TempDir::Read(BuiltBundlePath(language.code)));
        CAppContext context;
        context.SetJapanese(1);
        EXPECT_EQ(1, LoadLanguageResources(dir.File("kv4"), context));
        EXPECT_NE(nullptr, ActiveLanguageBundle());
        EXPECT_EQ(std::string(language.code) == "ja" ? 1 : 0, context.IsJapanese());
        EXPECT_EQ(language.name, LoadString(IDS_LANGUAGE_NAME));
        UseBuiltInResources();
    }
}

TEST(PlaceholdersTest, CompareByKindAndNumber) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"Between %1 and %2.", "Zwischen %2 und %1.", true},  // positional: any order
        {"Between %1 and %2.", "Zwischen %1 und %1.", false},
        {"%d of %s", "%s von %d", false},  // printf: in order
        {"%.3f mm", "%.3f mm", true},
        {"%.3f mm", "%.2f mm", false},
        {"%5.2lf%%", "%5.2lf %%", true},
        {"%5.2lf%%", "%5.2lf %", false},
        {"0 %", "0%", true},  // a lone % is text
        {"%1]", "%1 ]", true},
        {"%10 items", "%10 Teile", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.same, Placeholders(c.a) == Placeholders(c.b)) << c.a << " / " << c.b;
    EXPECT_EQ((std::vector<std::string>{"o", "\xE3\x83\x95"}),
              AccessKeys("&Open && \xE3\x83\x95&\xE3\x83\x95"));
}

}  // namespace
