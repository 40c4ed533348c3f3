#pragma once
// One complete set of resources by number: texts, dialog templates, menu
// texts, pictures (bitmaps, icons, cursors) and the version record. The
// program has its built-in English set; a language bundle is another set,
// kept as files in a zip (see LanguageBundle.h):
//
//   strings.txt        id <tab> text            (escapes \n \t \\)
//   menus.txt          command id <tab> text
//   dialogs/<id>.txt   DIALOG line, then one line per control
//   bitmaps/<id>.png, icons/<id>.png, cursors/<id>.png
//   cursors.txt        id <tab> hot-spot x <tab> hot-spot y
//   version.txt        FileVersion <tab> a.b.c.d, LegalCopyright <tab> text
//
// All text is UTF-8. The set is data only: nothing in it is run.

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ui/res/ResourceImage.h"
#include "ui/DialogTemplate.h"

enum class PictureKind { Bitmap, Icon, Cursor };

struct CResourcePicture {
    CResourceImage image;
    int hotX = 0, hotY = 0;  // cursors only
};

struct CResourceVersion {
    std::uint32_t fileVersionMS = 0;  // major << 16 | minor
    std::uint32_t fileVersionLS = 0;  // third << 16 | fourth
    std::string legalCopyright;
    int present = 0;  // 1 when the set has a version record
};

class CResourceSet {
public:
    std::map<unsigned, std::string> strings;
    std::map<unsigned, CDialogTemplate> templates;
    std::map<unsigned, std::string> menus;
    std::map<std::pair<PictureKind, unsigned>, CResourcePicture> pictures;
    CResourceVersion version;

    const CResourcePicture* FindPicture(PictureKind kind, unsigned id) const;
};

// A fault of a bundle's contents; the text names the file and line.
class CBundleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The set a bundle's files (name -> bytes) describe; throws CBundleError on
// any fault (an unknown file, a bad line, a duplicate id, a picture that
// does not decode), so a bundle is taken whole or not at all.
CResourceSet ParseBundleFiles(const std::map<std::string, std::string>& files);
// The files of a set, as ParseBundleFiles reads them back.
std::map<std::string, std::string> BundleFiles(const CResourceSet& set);

// What other lacks or has beyond reference, one line per id ("missing
// string 3032", "extra bitmap 999"); empty when both hold the same ids. A
// translation must hold the ids of the exported English set.
std::vector<std::string> BundleIdDifferences(const CResourceSet& reference, const CResourceSet& other);

// The escapes of the bundle's text files (\n \t \\), both ways; the
// unescape throws CBundleError naming where.
std::string EscapeBundleText(const std::string& text);
std::string UnescapeBundleText(const std::string& text, const std::string& where);
// Control styles by name ("GROUP|HIDDEN", "-" for none), both ways.
std::string ControlStyleText(unsigned style);
unsigned ParseControlStyle(const std::string& text, const std::string& where);

// One dialog template as the text of dialogs/<id>.txt, and back (throws
// CBundleError naming where).
std::string DialogTemplateText(const CDialogTemplate& dialogTemplate);
CDialogTemplate ParseDialogTemplateText(unsigned id, const std::string& text, const std::string& where);
