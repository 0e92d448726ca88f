// Where Outlook keeps this user's signatures: the folder the Office settings name, else the one every English
// install has.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Outlook's Signatures folder: SignaturesFolderIn the user's application data folder. None where the system has no
// Outlook's folder to name (natively, and where the application data folder is unknown); the folder need not exist.
std::optional<std::string> OutlookSignaturesFolder();

// The Signatures folder of a user whose application data folder is appData: the value "Signatures" under
// HKCU\Software\Microsoft\Office\<version>\Common\General of the newest version that has it, else
// appData\Microsoft\Signatures. The one rule for the folder the programs write into and the one the check reads.
std::string SignaturesFolderIn(const std::string& appData);

// Of the names of the keys under Office's key, those that are versions ("16.0"), the newest first.
std::vector<std::string> OfficeVersionsNewestFirst(const std::vector<std::string>& keyNames);

// The folder that the value "Signatures" names: a full path as it is, a folder name (as localized installs write
// it) inside appData's "Microsoft" folder.
std::string SignaturesFolderOf(const std::string& value, const std::string& appData);

}  // namespace platform
