/*
 * Reads a zip of resource files into a set, writes one back, and answers lookups from whichever
 * set is active. One owning pointer, null while the built-in resources are in use, decides where
 * pictures, menu texts and the version record come from. LoadLanguageResources fills it at
 * start-up and also hands the bundle's strings and dialog templates to the string table code as
 * raw pointers. Those pointers must be cleared before the set is destroyed, an order
 * UseBuiltInResources keeps.
 */
#include "ui/res/LanguageBundle.h"

#include <zip.h>

#include <memory>

#include "core/AppContext.h"
#include "core/FileUtil.h"
#include "platform/StringTable.h"

// The program's own version record, read by GetModuleVersion through the
// program's exported symbols.
extern "C" {
// A const object at namespace scope has internal linkage in C++; this extern declaration makes the
// definition below an exported symbol.
extern const KV4VersionResource kv4_version_resource;
const KV4VersionResource kv4_version_resource = {0x00040000u, 0x00000000u,
                                                 "Copyright (C) Veltor KS Corporation. All rights reserved."};
}

namespace {

// Limits of what a bundle may hold: texts and small pictures only.
constexpr zip_int64_t kMaxEntries = 20000;
// 16 << 20 is 16,777,216 bytes, the uncompressed size allowed for one entry; the total below
// allows eight entries of that size.
constexpr zip_uint64_t kMaxEntrySize = 16u << 20;
constexpr zip_uint64_t kMaxTotalSize = 128u << 20;

// A function-local static is built on first use, so the pointer is ready whichever function asks
// for it first.
std::unique_ptr<CResourceSet>& ActiveBundle() {
    static std::unique_ptr<CResourceSet> bundle;
    return bundle;
}

CResourceVersion BuiltInVersion() {
    CResourceVersion version;
    version.present = 1;
    version.fileVersionMS = kv4_version_resource.fileVersionMS;
    version.fileVersionLS = kv4_version_resource.fileVersionLS;
    version.legalCopyright = kv4_version_resource.legalCopyright;
    return version;
}

// Each output pointer may be null and is then skipped. When the version is not present the answer
// is 0 and the outputs keep their old values.
int ReadVersion(const CResourceVersion& version, std::uint32_t* majorMinor, std::uint32_t* revision,
                std::string* text) {
    if (!version.present)
        return 0;
    if (majorMinor)
        *majorMinor = version.fileVersionMS;
    if (revision)
        *revision = version.fileVersionLS;
    if (text)
        *text = version.legalCopyright;
    return 1;
}

// Discarding closes the archive without writing anything, which suits one opened read-only.
struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

// Both searches run from the end, so a dot in a folder name lies before nameStart and is ignored:
// "/opt/app.d/kv4" becomes "/opt/app.d/kv4.lang", while "/opt/kv4.bin" becomes "/opt/kv4.lang".
std::string LanguageBundlePath(const std::string& programPath) {
    const size_t slash = programPath.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = programPath.rfind('.');
    // A leading dot names a hidden file, not an extension.
    if (dot != std::string::npos && dot > nameStart)
        return programPath.substr(0, dot) + ".lang";
    return programPath + ".lang";
}

CResourceSet ReadLanguageBundle(const std::string& path) {
    int error = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive)
        throw CBundleError(path + ": not a readable zip file");
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0 || count > kMaxEntries)
        throw CBundleError(path + ": too many entries");
    std::map<std::string, std::string> files;
    zip_uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        // libzip sets a bit in valid for each field it filled in, so name and size may be used
        // only after both bits are checked.
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
            throw CBundleError(path + ": unreadable entry");
        const std::string name = st.name;
        if (!name.empty() && name.back() == '/')
            continue;  // folder entry
        // Both limits are tested on the declared size before memory is allocated. The sum cannot
        // overflow, because each addend is at most 16 MiB and the loop ends once the total passes
        // 128 MiB.
        if (st.size > kMaxEntrySize || (total += st.size) > kMaxTotalSize)
            throw CBundleError(path + ": " + name + " is too large");
        std::unique_ptr<zip_file_t, ZipFileCloser> file(
            zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0));
        if (!file)
            throw CBundleError(path + ": cannot open " + name);
        std::string bytes(static_cast<size_t>(st.size), '\0');
        // A short read counts as a failure too. An empty entry passes: zero bytes are asked for
        // and zero are returned.
        if (zip_fread(file.get(), &bytes[0], st.size) != static_cast<zip_int64_t>(st.size))
            throw CBundleError(path + ": cannot read " + name);
        if (!files.emplace(name, std::move(bytes)).second)
            throw CBundleError(path + ": " + name + " appears twice");
    }
    return ParseBundleFiles(files);
}

void WriteLanguageBundle(const std::string& path, const CResourceSet& set) {
    WriteBundleZip(path, BundleFiles(set));
}

// libzip only records the additions here and writes the file in zip_close, so the map must stay
// alive and unchanged until then.
void WriteBundleZip(const std::string& path, const std::map<std::string, std::string>& files) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw CBundleError(path + ": cannot create the zip file");
    for (const auto& file : files) {
        // The buffers live in files until zip_close has written them.
        zip_source_t* source = zip_source_buffer(archive, file.second.data(), file.second.size(), 0);
        if (!source ||
            zip_file_add(archive, file.first.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // The archive takes over the source only when zip_file_add succeeds; after a failure
            // it still belongs to this function and must be freed here.
            if (source)
                zip_source_free(source);
            zip_discard(archive);
            throw CBundleError(path + ": cannot add " + file.first);
        }
    }
    // A failed zip_close leaves the archive open, so it still has to be discarded.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw CBundleError(path + ": cannot write the zip file");
    }
}

int LoadLanguageResources(const std::string& programPath, CAppContext& context) {
    // Starting from the built-in state means that every path that drops the bundle below needs no
    // further clean-up. It also detaches an earlier bundle before a new one is read.
    UseBuiltInResources();
    std::unique_ptr<CResourceSet> bundle;
    try {
        bundle = std::make_unique<CResourceSet>(ReadLanguageBundle(LanguageBundlePath(programPath)));
    } catch (const CBundleError&) {
        bundle.reset();  // missing or damaged: the built-in resources stay
    }
    if (bundle) {
        auto key = bundle->strings.find(IDS_RESOURCE_KEY);
        if (key != bundle->strings.end() && key->second == LoadBuiltInString(IDS_RESOURCE_KEY)) {
            // The two raw pointers stay valid after the move, since moving a unique_ptr hands over
            // the same heap object without relocating it.
            SetActiveStringTable(&bundle->strings);
            SetDialogTemplateOverrides(&bundle->templates);
            ActiveBundle() = std::move(bundle);
        }
    }
    // This has to follow the choice above, because LoadString answers from the string table that
    // is active now.
    context.SetJapanese(LoadString(IDS_LANGUAGE_NAME) == "Japanese" ? 1 : 0);
    return ActiveBundle() ? 1 : 0;
}

// The borrowed pointers are cleared first, so nothing refers to the bundle's maps when reset
// destroys them.
void UseBuiltInResources() {
    SetActiveStringTable(nullptr);
    SetDialogTemplateOverrides(nullptr);
    ActiveBundle().reset();
}

// The pointer is borrowed: it dies with the bundle at the next UseBuiltInResources or
// LoadLanguageResources.
const CResourceSet* ActiveLanguageBundle() {
    return ActiveBundle().get();
}

const CResourcePicture* FindResourcePicture(PictureKind kind, unsigned id) {
    if (const CResourceSet* bundle = ActiveBundle().get())
        return bundle->FindPicture(kind, id);
    return BuiltInPictureSet().FindPicture(kind, id);
}

// An active bundle decides alone: an id it lacks gives an empty text, without a second look in the
// built-in menus.
std::string LoadMenuText(unsigned id) {
    if (const CResourceSet* bundle = ActiveBundle().get()) {
        auto it = bundle->menus.find(id);
        return it == bundle->menus.end() ? std::string() : it->second;
    }
    const auto& builtIn = BuiltInMenuTexts();
    auto it = builtIn.find(id);
    return it == builtIn.end() ? std::string() : it->second;
}

int GetActiveResourceVersion(std::uint32_t* majorMinor, std::uint32_t* revision, std::string* text) {
    const CResourceSet* bundle = ActiveBundle().get();
    if (!bundle)
        return ReadVersion(BuiltInVersion(), majorMinor, revision, text);
    return ReadVersion(bundle->version, majorMinor, revision, text);
}

// Starts from a copy of the picture set and adds the other parts to it, so the caller may change
// the result without touching the built-in pictures. Every id listed must have a template, as the
// lookup result is dereferenced directly.
CResourceSet BuiltInResourceSet() {
    CResourceSet set = BuiltInPictureSet();
    for (auto& entry : BuiltInStrings())
        set.strings.emplace(entry.first, std::move(entry.second));
    for (unsigned id : BuiltInDialogTemplateIds())
        set.templates[id] = *FindBuiltInDialogTemplate(id);
    set.menus = BuiltInMenuTexts();
    set.version = BuiltInVersion();
    return set;
}
