#pragma once
// The translation sources of one language (resources/lang/<code>/), plain
// text that reviewers read and the build turns into the language's bundle:
//
//   strings.tsv   id <tab> English <tab> translation
//   menus.tsv     command id <tab> English <tab> translation
//   dialogs.tsv   <dialog id>:<n> <tab> English <tab> translation
//                 (n is the line of dialogs/<id>.txt: 0 the caption, 1.. the
//                 controls in order; only texts the template holds itself)
//   layout.tsv    the language's own sizes and styles (optional):
//                   <dialog id>:0 <tab> DIALOG <tab> <w> <h>
//                   <dialog id>:<n> <tab> <control id> <tab> <x> <y> <w> <h> <tab> <styles>
//                 where "=" keeps the English place or styles, styles are
//                 named as in the bundle ("GROUP|HIDDEN", "-" for none), and
//                 blank lines and lines starting with # are comments.
//
// Texts use the escapes of the bundle (\n \t \\). The English column is the
// built-in text the translation was made from: when it no longer matches,
// the translation is out of date and the build says so.

#include <string>
#include <vector>

#include "ui/res/ResourceSet.h"

enum class SourceFile { Strings, Menus, Dialogs };

struct CSourceRow {
    std::string key;  // "3032", "57601", "166:4"
    std::string english;
    std::string translation;  // empty while untranslated
    int line = 0;             // line in its file (from 1), 0 for made rows
};
using CSourceRows = std::vector<CSourceRow>;

// "strings.tsv", "menus.tsv", "dialogs.tsv".
const char* SourceFileName(SourceFile file);
extern const char* const kLayoutFileName;  // "layout.tsv"

// The rows of english in file order (ids ascending, template lines in
// order), translations empty.
CSourceRows EnglishSourceRows(const CResourceSet& english, SourceFile file);
std::string SourceText(const CSourceRows& rows);
// Throws CBundleError "<file> line <n>: ...".
CSourceRows ParseSourceText(const std::string& bytes, const std::string& file);
// fresh with the translations of old kept where key and English are equal.
CSourceRows UpdateSourceRows(const CSourceRows& fresh, const CSourceRows& old);

// Puts the translations of rows into set, which holds the English texts.
// Throws CBundleError naming file and line on an unknown or repeated key,
// an English column that differs from the built-in text, and a built-in
// text without a row or with an empty translation (draft 1: such a text
// stays English).
void ApplySourceRows(CResourceSet& set, SourceFile kind, const CSourceRows& rows, const std::string& file,
                     int draft);
// Applies layout.tsv text to set's templates; throws CBundleError naming
// file and line.
void ApplyLayout(CResourceSet& set, const std::string& bytes, const std::string& file);

// The language of folder made from english: its three sources applied,
// then its layout when there is one. Throws CBundleError (also for a file
// that cannot be read).
CResourceSet BuildLanguageSet(const CResourceSet& english, const std::string& folder, int draft);
// Writes folder's three sources from english (the folder is created when
// missing), keeping translations whose English is unchanged. Throws
// CBundleError.
void UpdateLanguageSources(const CResourceSet& english, const std::string& folder);
