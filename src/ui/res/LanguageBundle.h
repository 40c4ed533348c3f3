#pragma once
// The active resources of the run. The program starts with its built-in
// English set; a language bundle beside the program (a zip of data files,
// see ResourceSet.h) replaces it when its string 101 matches the program's
// own. Once chosen at start-up, every lookup goes to the active set only:
// a text the bundle lacks is empty, a picture it lacks is missing. Dialog
// templates are the exception: a bundle's template replaces the built-in
// one of the same id and the others stay.

#include <cstdint>
#include <string>

#include "ui/res/ResourceSet.h"

class CAppContext;

enum : unsigned {
    IDS_RESOURCE_KEY = 101,   // "KV4 Resource #0": a bundle must carry the same
    IDS_LANGUAGE_NAME = 102,  // "English", "Japanese", ...
};

// Where the program looks for its bundle: its own path with the extension
// of the file name, if any, replaced by ".lang" (".../kv4" -> ".../kv4.lang").
std::string LanguageBundlePath(const std::string& programPath);

// Reads a bundle zip into a set; throws CBundleError when the file is not
// a readable zip or any of its files is faulty.
CResourceSet ReadLanguageBundle(const std::string& path);
// Writes set as a bundle zip at path (replacing it); throws CBundleError.
void WriteLanguageBundle(const std::string& path, const CResourceSet& set);
// Writes files (name -> bytes) as a zip at path; throws CBundleError.
void WriteBundleZip(const std::string& path, const std::map<std::string, std::string>& files);

// The start-up choice: reads the bundle beside programPath and keeps it as
// the active resources when it is sound and its string 101 equals the
// built-in one; otherwise (no file, damage, another key) it is dropped
// silently and the built-in resources are active. Then sets the context's
// Japanese flag from string 102 of the active resources ("Japanese",
// exactly). Answers 1 when the bundle was kept.
int LoadLanguageResources(const std::string& programPath, CAppContext& context);
// Makes the built-in resources active again.
void UseBuiltInResources();
// The kept bundle, null while the built-in resources are active.
const CResourceSet* ActiveLanguageBundle();

// Lookups in the active resources.
const CResourcePicture* FindResourcePicture(PictureKind kind, unsigned id);
std::string LoadMenuText(unsigned id);
// The built-in English menu and tool-bar texts by command id.
const std::map<unsigned, std::string>& BuiltInMenuTexts();
// The version record of the active resources: the bundle's version.txt,
// or the program's own record. Same results as GetModuleVersion.
int GetActiveResourceVersion(std::uint32_t* majorMinor, std::uint32_t* revision, std::string* text);

// The built-in set as a whole (texts, the templates registered so far,
// pictures and the program's version record): what the export writes.
CResourceSet BuiltInResourceSet();
// The built-in pictures, drawn on first use.
const CResourceSet& BuiltInPictureSet();
