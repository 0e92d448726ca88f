// The rotator's fixed texts: application title, help file, editor, window captions and menu items.
#pragma once

#include <string_view>

#include "orvo/Version.h"

namespace rotator {

constexpr std::string_view kApplicationTitle = "Orvo95+ v" ORVO_VERSION;
constexpr std::string_view kHelpFile = "Orvo.hlp";
// The documentation as the packages carry it, in the program's folder; shown where the help file is missing.
constexpr std::string_view kHtmlHelp = "docs\\index.html";
// Where no program opens web pages (a fresh profile, a locked-down machine): the folder of the documentation goes
// between the two.
constexpr std::string_view kDocumentationIn = "No program is set to open web pages. The documentation is in ";
constexpr std::string_view kDocumentationOpenWith = ":\ropen index.html there with a web browser.";
constexpr std::string_view kEditor = "Editor.exe";
// The class of the hidden window whose title is a running rotator's settings folder; the installer, which ends
// every rotator before it replaces the programs, reads it to start each again in its own folder.
constexpr std::string_view kFolderSignClass = "Orvo95RotatorFolder";
constexpr std::string_view kTrayHint = "Orvo95+";
constexpr std::string_view kAboutLabel = "Orvo95+ version " ORVO_VERSION;
constexpr std::string_view kAboutButton = "Ok!";

constexpr std::string_view kViewerCaption = "Orvo95 Signatures";
constexpr std::string_view kPrimaryLabel = "Primary signature:";
constexpr std::string_view kAlternateLabel = "Alternate signature:";
constexpr std::string_view kNewerTargetsLabel = "Sig3File to Sig9File:";
constexpr std::string_view kViewerButton = "&OK!";

constexpr std::string_view kHelpItem = "Help";
constexpr std::string_view kAboutItem = "About";
constexpr std::string_view kExitItem = "Exit";
constexpr std::string_view kSeparatorItem = "-";
constexpr std::string_view kViewSigsItem = "View Sigs";
constexpr std::string_view kChangeSigItem = "Change Sig";
constexpr std::string_view kRunMailClientItem = "Run Mail Client";
constexpr std::string_view kRunEditorItem = "Run Editor";
constexpr std::string_view kAutoItem = "Auto";

}  // namespace rotator
