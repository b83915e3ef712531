#pragma once
// The translation files a user can choose from: every "*.xml" file of the
// resource folder "language" whose opening bytes name a language. Only the
// first kTranslationHeaderBytes bytes of a file are read, and the three values
// are found there by plain text search (lang=", name=" and oname=", each value
// running to the next double quote), so a file need not be well-formed to be
// listed; a value without its closing quote reads as empty, and nothing is read
// beyond those bytes. A file whose lang value is not exactly two bytes long is
// left out. Because name=" is also found at the end of oname=", files write
// name before oname.
//
// The choice itself: entry 0 of the language list is "Automatic" (the system
// language), entry i + 1 is file i. Deciding what the list preselects and what
// pressing OK stores lives here too, so it is tested without a window.
#include <vector>
#include "core/kelString.h"
#include "core/kelTypes.h"

constexpr kel::u32 kTranslationHeaderBytes = 1024;

struct TranslationFileInfo {
    kel::core::stringw code;         // lang: two bytes, read as UTF-8
    kel::core::stringw name;         // name: the language's name in English
    kel::core::stringw originalName; // oname: its name in itself
    kel::core::stringc fileName;     // without the folder
};

// Reads the three values of a zero-terminated header text; false (out partly
// filled) when lang is not exactly two bytes long.
bool parseTranslationHeader(const char* text, TranslationFileInfo& out);

// Opens the file and parses at most its first kTranslationHeaderBytes bytes;
// false when it cannot be opened or is not listed.
bool readTranslationFileHeader(const char* pathUtf8, TranslationFileInfo& out);

// The listed files of a folder (UTF-8 path, with or without a trailing '/'),
// regular "*.xml" files only, in byte order of their names.
std::vector<TranslationFileInfo> listTranslationFiles(const char* folderUtf8);

// The same for the resource folder "language"; empty when it does not exist.
std::vector<TranslationFileInfo> listInstalledTranslationFiles();

// "lang - oname (name)", as the language list shows a file.
kel::core::stringw languageEntryText(const TranslationFileInfo& file);

// The list entry to preselect for the stored language (at most two
// characters): 0 for empty, else the first file whose code begins with the
// stored two characters; -1 when none matches or a single character is stored.
int findLanguageEntry(const std::vector<TranslationFileInfo>& files, const kel::core::stringw& stored);

// What OK stores for the list entry selected (-1 for none). True, with the
// code in out ("" for automatic), when it differs (case-sensitively) from the
// stored language. No selection keeps the stored value whatever it is: a
// language whose file went missing is only replaced when the user picks
// another entry.
bool languageToStore(int selection, const std::vector<TranslationFileInfo>& files, const kel::core::stringw& stored,
                     kel::core::stringw& out);
