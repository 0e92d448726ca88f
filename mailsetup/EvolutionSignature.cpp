// Evolution's signature entry: [Data Source] and [Mail Signature] in sources/UID.source, and signatures/UID, which
// Evolution's registry of sources reads again when a file there changes.
#include "mailsetup/EvolutionSignature.h"

#include "mailsetup/Md5.h"
#include "platform/PathParts.h"

namespace mailsetup {

std::vector<mailcheck::ClientChange> EvolutionFileChanges(const std::vector<mailcheck::ClientChange>& changes) {
    using mailcheck::ChangeKind;
    std::vector<mailcheck::ClientChange> files;
    for (const mailcheck::ClientChange& change : changes) {
        if (change.kind != ChangeKind::kEvolutionScript) {
            files.push_back(change);
            continue;
        }
        const std::string sources = platform::FolderOf(change.section);
        const std::string signatures = platform::PathInFolder(platform::FolderOf(sources), "signatures");
        const std::string uid = "orvo95-" + Md5Hex(change.file);
        // Evolution takes what the script prints as the type its source names.
        const std::string source = "[Data Source]\nDisplayName=Orvo95 " + change.file +
                                   "\nEnabled=true\nParent=\n\n[Mail Signature]\nMimeType=text/html\n";
        files.push_back({ChangeKind::kWholeFile, change.file, "", change.values, true});
        files.push_back({ChangeKind::kWholeFile, platform::PathInFolder(sources, uid + ".source"), "", {{"", source}}});
        files.push_back({ChangeKind::kLink, platform::PathInFolder(signatures, uid), "", {{"", change.file}}});
        files.push_back({ChangeKind::kIniKeys, change.section, "Mail Identity", {{"SignatureUid", uid}}});
    }
    return files;
}

}  // namespace mailsetup
