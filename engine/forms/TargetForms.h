// What each kind of target holds of one drawn signature: the bytes of its files, in the forms its reader reads.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/forms/DrawnText.h"
#include "engine/writing/TargetSettings.h"

namespace engine {

// One drawn signature, its texts 8-bit as the settings file holds them, each line followed by the line end.
struct DrawnSignature {
    std::string header;
    std::string entry;
    bool entryFirst = false;  // the Rev order
};

struct TargetFile {
    std::string path;
    std::string bytes;
};

struct TargetForms {
    std::vector<TargetFile> files;  // empty when the target cannot be written this time
    std::string warning;            // why not, naming the setting; empty when it can
};

// One drawn signature as the forms read it, in pieces; header and entry must outlive every form written from it.
struct DrawnTexts {
    const DrawnText& header;
    const DrawnText& entry;
    bool entryFirst = false;
};

// A file of a target and the writing of its bytes through an output; false where reading a drawn text failed.
struct StreamedFile {
    std::string path;
    std::function<bool(FormOutput& out)> write;
    std::string folder;  // made first where it does not exist (an Outlook signature's files folder); empty: none
};

struct StreamedForms {
    std::vector<StreamedFile> files;  // empty when the target cannot be written this time
    std::string warning;              // why not, naming the setting; empty when it can
};

// The files of target as FormsOf gives them, each written in pieces when asked, with constant memory whatever the
// length of the drawn texts. Every form reads the drawn texts in the one decoding that a first pass over them
// decides.
StreamedForms StreamedFormsOf(const Target& target, const DrawnTexts& drawn);

// The files of target: a text target's one file in its charset; an HTML target's document; an Outlook target's
// NAME.htm (windows-1252, as Word writes it), NAME.rtf and NAME.txt (in PlainTextCharset), and from a template in
// another folder a copy of each image it names in NAME_files, the HTML naming it there. A template that cannot
// frame the signature leaves no file and a warning. Every form reads the drawn text in one decoding, that of the
// header and the entry together, as a text target's file is read.
TargetForms FormsOf(const Target& target, const DrawnSignature& drawn);

// What "launcher --print" writes for target: a text target's text in its charset, an HTML or Outlook target's
// HTML in UTF-8 (with its template); asHtml: HTML whatever the kind. warning as FormsOf gives it.
// Both are written in pieces, the HTML from a template twice: its charset is decided from the whole of it.
StreamedForms PrintedForm(const Target& target, const DrawnTexts& drawn, bool asHtml);

// The charset of target's plain text: a text target's own; an Outlook set's .txt in its charset key's, else in
// the ANSI code page while that holds every letter and in UTF-16 behind its mark where not, which Windows and
// Outlook read as Unicode.
TextCharset PlainTextCharset(const Target& target);

// The files a target is written to: its one file, or an Outlook target's three; none for an Outlook target without
// a name or a folder, nor for a value with a control character.
std::vector<std::string> FilesOf(const Target& target);

// The folder an Outlook target's files go to: the one its value names, else Outlook's own; empty where none is
// known.
std::string OutlookFolderOf(const Target& target);

}  // namespace engine
