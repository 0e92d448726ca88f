// Windows' own profile reader against the project's, over generated settings files: the native answers come from
// a table that the build makes with the host's compiler, the Windows answers from GetPrivateProfileStringA here, and
// the project's reader as the Windows build has it must give the native answers too.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/System.h"
#include "profile/ProfileCases.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

constexpr int kDifferencesShown = 20;
constexpr std::size_t kValueRoom = 1023;

// Known difference: Wine's reader drops the last character of a quoted value whose text fills the buffer exactly
// (1023 characters), a slip at the buffer's end; the project's reader keeps the whole text, as for any shorter value.
bool KnownDifference(const std::string& posix, const std::string& windows) {
    return posix.size() == kValueRoom && windows == posix.substr(0, kValueRoom - 1);
}

std::string WindowsProfileString(const char* key, const std::string& path) {
    char buffer[kValueRoom + 1] = {};
    DWORD length = GetPrivateProfileStringA(profile_cases::kSection, key, profile_cases::kDefault, buffer,
                                            sizeof buffer, path.c_str());
    return std::string(buffer, length);
}

TEST(ProfileDifferential, BothBuildsAndWindowsReadEveryGeneratedFileAlike) {
    std::ifstream tableFile(testing_support::ProgramPath(ORVO_NATIVE_PROFILE_TABLE), std::ios::binary);
    ASSERT_TRUE(tableFile) << "no table of POSIX answers at " << ORVO_NATIVE_PROFILE_TABLE;
    std::vector<std::string> posixAnswers;
    for (std::string line; std::getline(tableFile, line);) {
        posixAnswers.push_back(line);
    }
    const std::vector<std::string> files = profile_cases::Generate(ORVO_PROFILE_SEED, ORVO_PROFILE_FILES);
    ASSERT_EQ(posixAnswers.size(), files.size() * profile_cases::kKeys.size());

    testing_support::TempDir dir;
    int differences = 0;
    std::size_t row = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // A name of its own for each file: Windows' reader keeps recently read files.
        const std::string name = "case" + std::to_string(i) + ".ini";
        dir.Write(name, files[i]);
        // The Windows build reads every key in one walk over the file; the native table comes from one walk a key.
        std::vector<platform::ProfileKey> keys;
        for (const char* key : profile_cases::kKeys) {
            keys.push_back({key, profile_cases::kDefault});
        }
        const std::vector<std::string> ownValues =
            platform::ProfileStrings(profile_cases::kSection, keys, dir.Path(name));
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const char* key = profile_cases::kKeys[k];
            const std::string windows = profile_cases::Escape(WindowsProfileString(key, dir.Path(name)));
            const std::string own = profile_cases::Escape(ownValues[k]);
            const bool differs = (windows != posixAnswers[row] && !KnownDifference(posixAnswers[row], windows)) ||
                                 own != posixAnswers[row];
            if (differs && ++differences <= kDifferencesShown) {
                ADD_FAILURE() << "file " << i << ": " << profile_cases::Shorten(profile_cases::Escape(files[i]))
                              << "\n key " << key << "\n native:  " << profile_cases::Shorten(posixAnswers[row])
                              << "\n Windows: " << profile_cases::Shorten(windows)
                              << "\n own reader on Windows: " << profile_cases::Shorten(own);
            }
            ++row;
        }
    }
    EXPECT_EQ(differences, 0);
}

}  // namespace
