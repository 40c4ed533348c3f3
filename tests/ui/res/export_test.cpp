// The built-in resources exported as a bundle and loaded back, a bundle's
// own dialog templates, and the built-in pictures at their cell sizes.

#include <cstdlib>
#include <string>
#include <vector>

#include "ui/res/AboutDlg.h"
#include "ui/res/LanguageBundle.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "platform/StringTable.h"
#include "BundleFixture.h"

namespace {

// Ids of a template that exists only for these tests. They are used when it is registered, when
// the bundles' copies are edited and when the running dialog is inspected.
enum : int { kNcDlg = 9611, kNcOnly = 1001, kName = 1002 };

// Adds the test template to the registered ones. It must run before Language() is called, because
// the exported set takes in the templates registered by then, and the bundles below edit their
// copy of this one.
void RegisterNcTemplate() {
    CDialogTemplate t;
    t.id = kNcDlg;
    t.caption = "Machine";
    t.cx = 160;
    t.cy = 60;
    t.controls = {
        {kName, ControlKind::Edit, 0, "", 7, 7, 80, 12, 0},
        // Serves NC-code output only: every language carries it, only the
        // Japanese templates show it.
        {kNcOnly, ControlKind::CheckBox, 0, "NC code", 7, 24, 80, 10, CS_HIDDEN | CS_DISABLED},
        {IDOK, ControlKind::DefButton, 0, "OK", 50, 40, 50, 14, 0},
    };
    RegisterDialogTemplate(t);
}

TEST_F(BundleTest, ExportThenLoadGivesTheSameTextsTemplatesAndPictures) {
    // Registered before the set is built, so that the About template is part of the export.
    RegisterAboutTemplate();
    const CResourceSet builtIn = BuiltInResourceSet();
    ASSERT_EQ(1, Load(builtIn));
    // Reads the file a second time into a plain set, apart from the active bundle, to compare ids
    // and version fields.
    const CResourceSet loaded = ReadLanguageBundle(m_dir.File("kv4.lang"));
    // An empty list only says that both sides have the same ids; the loops below compare the
    // contents.
    EXPECT_EQ(std::vector<std::string>{}, BundleIdDifferences(builtIn, loaded));

    for (const auto& entry : BuiltInStrings())
        EXPECT_EQ(entry.second, LoadString(entry.first)) << entry.first;
    for (unsigned id : BuiltInDialogTemplateIds()) {
        // Compares addresses. If both lookups gave the same object, the text comparison below
        // would compare a template with itself and prove nothing.
        ASSERT_NE(FindBuiltInDialogTemplate(id), FindDialogTemplate(id)) << "the bundle's own copy, " << id;
        EXPECT_EQ(DialogTemplateText(*FindBuiltInDialogTemplate(id)),
                  DialogTemplateText(*FindDialogTemplate(id)));
    }
    for (const auto& p : builtIn.pictures) {
        // The map key is a pair of kind and id, since a bitmap and a cursor may share a number.
        const CResourcePicture* back = FindResourcePicture(p.first.first, p.first.second);
        ASSERT_NE(nullptr, back) << p.first.second;
        EXPECT_TRUE(p.second.image == back->image) << p.first.second;
        EXPECT_EQ(p.second.hotX, back->hotX);
        EXPECT_EQ(p.second.hotY, back->hotY);
    }
    EXPECT_EQ(builtIn.version.fileVersionMS, loaded.version.fileVersionMS);
    EXPECT_EQ(builtIn.version.legalCopyright, loaded.version.legalCopyright);
}

TEST_F(BundleTest, IdDifferencesNameWhatATranslationLacksOrAdds) {
    const CResourceSet english = BuiltInResourceSet();
    CResourceSet other = english;
    other.strings.erase(3032);
    other.strings[20599] = "extra";
    other.pictures.erase({PictureKind::Cursor, 205});
    other.version.present = 0;
    // The first argument is the reference: 3032 is in english only, so it is missing, and 20599 is
    // in other only, so it is extra. The order is part of the expectation: strings, then pictures,
    // then the version record.
    EXPECT_EQ((std::vector<std::string>{"missing string 3032", "extra string 20599", "missing cursor 205",
                                        "missing version record"}),
              BundleIdDifferences(english, other));
}

TEST_F(BundleTest, TheExportToolWritesEveryRegisteredTemplate) {
    const std::string out = m_dir.File("en.lang");
    // The macro is a string literal with the tool's path. The quotes around both paths keep them
    // whole in the shell if a folder name has a blank.
    ASSERT_EQ(0, std::system(("\"" KV4_EXPORT_LANG "\" \"" + out + "\"").c_str()));
    const CResourceSet exported = ReadLanguageBundle(out);
    // The tool registers the templates of every subsystem, among them the
    // About box and the dialog layer's own.
    for (unsigned id : {100u, 206u, 294u, 403u, 406u})
        EXPECT_EQ(1u, exported.templates.count(id)) << id;
    EXPECT_EQ(BuiltInStrings().size(), exported.strings.size());
    EXPECT_EQ(BuiltInPictureSet().pictures.size(), exported.pictures.size());
    // Without an output path the tool must exit with a non-zero code; its error text is discarded
    // to keep the test log readable.
    EXPECT_NE(0, std::system(("\"" KV4_EXPORT_LANG "\" 2>/dev/null")));
}

TEST_F(BundleTest, ABundleTemplateReplacesTheBuiltInOneOfItsId) {
    RegisterNcTemplate();
    CResourceSet german = Language("German");
    german.templates[kNcDlg].caption = "Maschine";
    CResourceSet japanese = Language("Japanese");
    // A reference, so the edits below change the template inside the Japanese set.
    CDialogTemplate& t = japanese.templates[kNcDlg];
    t.cx = 200;  // Japanese templates have sizes of their own
    // Only the NC check box is changed. Both flags have to go, because visibility and enabling are
    // checked separately.
    for (CDialogControl& control : t.controls)
        if (control.id == kNcOnly)
            control.style &= ~(CS_HIDDEN | CS_DISABLED);

    const struct {
        const char* what;
        const CResourceSet* set;
        const char* caption;
        int width;
        int ncShown;
    } cases[] = {
        {"built-in", nullptr, "Machine", 160, 0},
        {"German", &german, "Maschine", 160, 0},
        {"Japanese", &japanese, "Machine", 200, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Activate has an ASSERT of its own, which only leaves Activate. This wrapper ends the
        // test as well; otherwise the case would run on with the resources of the case before.
        ASSERT_NO_FATAL_FAILURE(Activate(c.set));
        EXPECT_EQ(c.width, FindDialogTemplate(kNcDlg)->cx);
        // The -1 values match neither expected state, so a script that never ran fails the checks.
        int visible = -1, enabled = -1;
        std::string caption;
        // The script is queued first because DoModal does not return until the dialog ends. It
        // reads the controls while the dialog is up, and its click on OK is what ends it.
        DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
            visible = host.IsControlVisible(kNcOnly);
            enabled = host.IsControlEnabled(kNcOnly);
            caption = host.GetCaption();
            host.Click(IDOK);
        });
        CDialog dlg(kNcDlg);
        EXPECT_EQ(IDOK, dlg.DoModal());
        EXPECT_EQ(c.ncShown, visible);
        EXPECT_EQ(c.ncShown, enabled);
        EXPECT_EQ(c.caption, caption);
    }
}

TEST(BuiltInPicturesTest, RowsHaveTheirCellSizesAndMaskColours) {
    enum : std::uint32_t { kMagenta = 0xFF00FF, kWhite = 0xFFFFFF, kTeal = 0x008080 };
    // Each bitmap is a strip of equal cells side by side, so its width is cell width times count:
    // 18 * 15 = 270 for id 128. The mask is the background colour as 0xRRGGBB.
    const struct {
        unsigned id;
        int cellWidth;
        int cells;
        std::uint32_t mask;
    } rows[] = {
        {128, 18, 15, kMagenta}, {140, 24, 1, kWhite},   {141, 23, 8, kMagenta}, {143, 15, 1, kWhite},
        {144, 100, 1, kWhite},   {146, 31, 1, kWhite},   {147, 20, 1, kWhite},   {148, 15, 1, kTeal},
        {149, 15, 1, kTeal},     {150, 17, 1, kTeal},    {151, 17, 1, kTeal},    {152, 19, 1, kTeal},
        {171, 18, 11, kMagenta}, {172, 18, 8, kMagenta}, {252, 24, 1, kMagenta}, {259, 18, 4, kMagenta},
        {265, 19, 3, kMagenta},  {298, 18, 1, kWhite},   {300, 18, 1, kWhite},   {338, 24, 1, kWhite},
        {368, 26, 1, kMagenta},  {371, 18, 4, kMagenta}, {398, 23, 5, kMagenta},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        const CResourcePicture* picture = FindResourcePicture(PictureKind::Bitmap, row.id);
        ASSERT_NE(nullptr, picture);
        const CResourceImage& image = picture->image;
        EXPECT_EQ(row.cellWidth * row.cells, image.width);
        for (int cell = 0; cell < row.cells; ++cell) {
            // Every cell's corner is background, and something is drawn in
            // every cell but the state list's empty image 0.
            const int x0 = cell * row.cellWidth;
            EXPECT_EQ(row.mask, image.Rgb(x0, 0)) << "cell " << cell;
            // Counts the pixels of this cell that differ from the mask colour.
            int drawn = 0;
            for (int y = 0; y < image.height; ++y)
                for (int x = x0; x < x0 + row.cellWidth; ++x)
                    drawn += image.Rgb(x, y) != row.mask;
            // Both sides are truth values. Only cell 0 of bitmap 171 must have no drawn pixel; for
            // any other cell the left side is false, so at least one pixel is required.
            EXPECT_EQ(row.id == 171 && cell == 0, drawn == 0) << "cell " << cell;
        }
    }
    // The list marks are 18 x 18 (the list's item height is their width).
    EXPECT_EQ(18, FindResourcePicture(PictureKind::Bitmap, 298)->image.height);
    // Cursors: transparent around the figure, hot spot inside.
    for (unsigned id : {203u, 204u, 205u, 206u}) {
        const CResourcePicture* cursor = FindResourcePicture(PictureKind::Cursor, id);
        ASSERT_NE(nullptr, cursor) << id;
        EXPECT_EQ(0, cursor->image.Alpha(31, 0)) << id;
        // Hot spots count from 0, so the width itself would already be outside.
        EXPECT_LT(cursor->hotX, cursor->image.width);
        EXPECT_LT(cursor->hotY, cursor->image.height);
    }
    // For these only existence is checked; they are not in the table of cell sizes.
    for (unsigned id : {337u, 353u, 404u, 405u})
        EXPECT_NE(nullptr, FindResourcePicture(PictureKind::Bitmap, id)) << id;
}

TEST_F(BundleTest, AboutShowsTheVersionOfTheActiveResources) {
    CResourceSet noVersion = Language("German");
    noVersion.version = CResourceVersion();
    CResourceSet versioned = Language("German");
    // Each value packs two 16-bit numbers: 1 and 2 here, 3 and 4 in the next. The label is the
    // first, a dot, then the second and third run together: "1.23".
    versioned.version.fileVersionMS = 0x00010002;
    versioned.version.fileVersionLS = 0x00030004;
    versioned.version.legalCopyright = "(C) Test";
    const struct {
        const char* what;
        const CResourceSet* set;
        const char* version;
        const char* legal;
    } cases[] = {
        {"built-in", nullptr, "Ver. 4.00", "Copyright (C) Veltor KS Corporation. All rights reserved."},
        {"bundle 1.2.3.4", &versioned, "Ver. 1.23", "(C) Test"},
        {"bundle without a version record", &noVersion, "Ver. 0.00", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Activate(c.set));
        std::string version, legal;
        DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
            version = host.GetText(IDC_ABOUT_VERSION);
            legal = host.GetText(IDC_ABOUT_LEGAL);
            host.Click(IDOK);
        });
        CAboutDlg dlg;
        EXPECT_EQ(IDOK, dlg.DoModal());
        EXPECT_EQ(c.version, version);
        EXPECT_EQ(c.legal, legal);
    }
    // The fourth number is not shown; a minor of two digits runs on.
    EXPECT_EQ("Ver. 2.105", FormatAboutVersion(0x0002000A, 0x00050009));
}

}  // namespace
