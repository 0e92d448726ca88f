// The setup's refusals of a file, looked at without writing.
#include "mailsetup/LeftAlone.h"

#include <algorithm>
#include <optional>

#include "mailsetup/ApplyChanges.h"
#include "mailsetup/EditedText.h"
#include "mailsetup/EvolutionSignature.h"
#include "mailsetup/OutlookAccounts.h"
#include "mailsetup/SetupRecord.h"
#include "mailsetup/SetupTexts.h"
#include "mailsetup/WholeFile.h"
#include "platform/System.h"

namespace mailsetup {
namespace {

std::string FileLeftAlone(const std::string& file, const std::vector<mailcheck::ClientChange>& changes) {
    platform::ErrorNumber error = platform::kNoError;
    const std::optional<std::string> before = ReadWholeFile(file, error);
    std::optional<std::string> after = before.value_or("");
    for (const mailcheck::ClientChange& change : changes) {
        if (change.file == file && after) {
            after = Edited(*after, change);
        }
    }
    return FileRefusal(file, before, error, after);
}

}  // namespace

std::string FileRefusal(const std::string& file, const std::optional<std::string>& before,
                        platform::ErrorNumber readError, const std::optional<std::string>& after) {
    if (readError != platform::kNoError || platform::FolderExists(file)) {
        return CannotChange(file, readError);
    }
    // A file replaced whole would lose its other names, and the user's other copy would no longer follow it.
    if (before && platform::NameCountOf(file) > 1) {
        return std::string(kHardLinked) + file;
    }
    return after && RecordHolds(file) ? "" : std::string(kNotSure) + file;
}

std::string LeftAlone(const std::vector<mailcheck::ClientChange>& changes) {
    const std::vector<mailcheck::ClientChange> plain = EvolutionFileChanges(changes);
    for (auto change = plain.begin(); change != plain.end(); ++change) {
        // The registry's keys and the links the setup makes have refusals of their own, known only in the step.
        const bool seen = std::any_of(plain.begin(), change, [&](const auto& c) { return c.file == change->file; });
        if (seen || IsRegistryKey(change->file) || change->kind == mailcheck::ChangeKind::kLink) {
            continue;
        }
        if (std::string refused = FileLeftAlone(change->file, plain); !refused.empty()) {
            return refused;
        }
    }
    return "";
}

}  // namespace mailsetup
